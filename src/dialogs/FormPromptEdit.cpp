/*
 * Supplies the prompt list's particulars to SimpleListEditor: three captions, how the list is
 * fetched, and how an element becomes cells and a row goes back. Cell 0 holds the id, so code,
 * title and content sit in columns 1 to 3 in both directions.
 */
#include "dialogs/FormPromptEdit.h"

#include "dialogs/SimpleListRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

TFormPromptEdit::TFormPromptEdit(QWidget* parent)
    : SimpleListEditor(parent, QStringLiteral("编辑用户提示"), QStringLiteral("建提示信息失败"),
        QStringLiteral("内容"), QStringLiteral("Prompt"),
        { { QStringLiteral("提示码"), 128 }, { QStringLiteral("提示标题"), 128 },
            { QStringLiteral("提示内容"), 0 } },
        15)
{
    setObjectName(QStringLiteral("TFormPromptEdit"));
}

std::pair<QString, JsonRef> TFormPromptEdit::fetchList()
{
    const QString code = FormHttp->PromptList();
    return { code, FormMain->gJsonPrompt };
}

// Title and content are decoded for display, while id and code are shown as they come. rowAt()
// does not pass the id on.
QStringList TFormPromptEdit::cellsOf(const nlohmann::ordered_json& e) const
{
    return { jsonText(e, "id"), jsonText(e, "code"), jsonDecoded(e, "name"), jsonDecoded(e, "descs") };
}

BatchRow TFormPromptEdit::rowAt(int row) const
{
    return simplelist::promptRow(cell(1, row), cell(2, row), cell(3, row));
}

QString TFormPromptEdit::sendList(const QString& insertList)
{
    return FormHttp->PromptNewMuti(insertList);
}

void TFormPromptEdit::reloadMain()
{
    FormMain->loadGridPrompt();
}

bool TFormPromptEdit::readStored(const nlohmann::ordered_json*& data)
{
    // The member pointers name the reload method and the list it is paired with.
    return readStoredPage(&TFormMain::loadGridPrompt, &TFormMain::gJsonPrompt, nullptr, data);
}
