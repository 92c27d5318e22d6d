#include "dialogs/RegisterDialogs.h"

#include "dialogs/FormNewDatabase.h"
#include "dialogs/FormNewFields.h"
#include "dialogs/FormNewTable.h"
#include "mainwindow/DialogFactory.h"

void registerDialogs()
{
    // One line per dialog, in any order.
    DialogFactory::add<TFormNewDatabase>();
    DialogFactory::add<TFormNewTable>();
    DialogFactory::add<TFormNewFields>();
}
