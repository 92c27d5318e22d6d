// Page loaders: each asks the service for its page's list, which the service
// client keeps in the workspace, and marks the page loaded on success so that
// showing it again asks nothing until the next project switch.
#include "mainwindow/main.h"
#include "service/UnitHttp.h"

#include <QTreeWidget>

namespace {
const QString kOk = QStringLiteral("ok");
}

void TFormMain::loadGridErrorCode()
{
    clearGridData(gridErrorCode);
    if (FormHttp->ErrorCodeList() == kOk)
        hasLoadErrorCode = true;
}

void TFormMain::loadGridPrompt()
{
    clearGridData(gridPrompt);
    if (FormHttp->PromptList() == kOk)
        hasLoadPrompt = true;
}

