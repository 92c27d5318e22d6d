// The main window's launcher of the business library editor.
#include "mainwindow/DialogFactory.h"
#include "mainwindow/main.h"

void TFormMain::NBussnisManagerClick()
{
    DialogFactory::launch(QStringLiteral("TFormBusinessDb"), this);
}
