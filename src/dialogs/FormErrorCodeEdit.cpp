/*
 * Supplies the error-code side of SimpleListEditor: where the list is read, how an element becomes
 * cells, how a row is sent back and how the main window is refreshed afterwards.
 */
#include "dialogs/FormErrorCodeEdit.h"

#include "dialogs/SimpleListRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

TFormErrorCodeEdit::TFormErrorCodeEdit(QWidget* parent)
    : SimpleListEditor(parent, QStringLiteral("错误码"), QStringLiteral("建错误码失败"),
        QStringLiteral("内容"), QStringLiteral("ErrorCode"),
        { { QStringLiteral("错误码"), 128 }, { QStringLiteral("说明"), 0 } }, 35)
{
    setObjectName(QStringLiteral("TFormErrorCodeEdit"));
}

std::pair<QString, JsonRef> TFormErrorCodeEdit::fetchList()
{
    const QString code = FormHttp->ErrorCodeList();
    return { code, FormMain->gJsonErrorCode };
}

QStringList TFormErrorCodeEdit::cellsOf(const nlohmann::ordered_json& e) const
{
    // The id takes cell 0, so rowAt() finds the code in column 1 and the description in column 2.
    return { jsonText(e, "id"), jsonText(e, "code"), jsonDecoded(e, "descs") };
}

BatchRow TFormErrorCodeEdit::rowAt(int row) const
{
    return simplelist::errorCodeRow(cell(1, row), cell(2, row));
}

QString TFormErrorCodeEdit::sendList(const QString& insertList)
{
    return FormHttp->ErrorCodeNewMuti(insertList);
}

void TFormErrorCodeEdit::reloadMain()
{
    FormMain->loadGridErrorCode();
}

bool TFormErrorCodeEdit::readStored(const nlohmann::ordered_json*& data)
{
    // No id function is passed, unlike in the field editor, whose list depends on the table shown.
    return readStoredPage(&TFormMain::loadGridErrorCode, &TFormMain::gJsonErrorCode, nullptr, data);
}
