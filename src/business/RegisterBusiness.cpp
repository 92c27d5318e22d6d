/*
 * Makes six business windows available through the dialog factory, each added by its type. Nothing
 * here registers itself at start-up, so none of them is added until the function below is called.
 */
#include "business/RegisterBusiness.h"

#include "business/FormBusinessDb.h"
#include "business/FormBusinessDbFieldAdd.h"
#include "business/FormBusinessDirction.h"
#include "business/FormBusinessItems.h"
#include "business/FormCreatePage.h"
#include "mainwindow/DialogFactory.h"

void registerBusinessDialogs()
{
    DialogFactory::add<TFormBusinessDb>();
    DialogFactory::add<TFormBusinessNewClass>();
    DialogFactory::add<TFormBusinessNewFunc>();
    DialogFactory::add<TFormBusinessDbFieldAdd>();
    DialogFactory::add<TFormBusinessDirction>();
    DialogFactory::add<TFormCreatePage>();
}
