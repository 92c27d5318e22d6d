#include "dialogs/RegisterDialogs.h"

#include "mainwindow/DialogFactory.h"

void registerDialogs()
{
    // One line per dialog, in any order: DialogFactory::add<TFormNewTable>();
}
