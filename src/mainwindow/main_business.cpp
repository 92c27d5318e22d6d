// The main window's launcher of the business library editor.
#include "mainwindow/DialogFactory.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"

void TFormMain::NBussnisManagerClick()
{
    const QString editor = QStringLiteral("TFormBusinessDb");
    QDialog* dialog = DialogFactory::create(editor, this);
    if (!dialog) {
        Dialogs::message(editor + QStringLiteral(" 尚未提供"));
        return;
    }
    ModalRunner::exec(*dialog);
}
