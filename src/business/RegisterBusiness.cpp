#include "business/RegisterBusiness.h"

#include "business/FormBusinessDb.h"
#include "mainwindow/DialogFactory.h"

void registerBusinessDialogs()
{
    DialogFactory::add<TFormBusinessDb>();
}
