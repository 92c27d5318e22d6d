/*
 * Supplies what is particular to static dictionaries for the list editing in SimpleListEditor:
 * where the entries come from, how they become cells and rows, and how the list is sent and read
 * again. The overrides share the main window's selection, read anew through selectedDictionary at
 * each use, and its held gJsonDataDictionaryValue. selectedDictionary uses FormMain without a null
 * test, so canEdit has to hold first.
 */
#include "dialogs/FormDataDictionaryEdit.h"

#include "dialogs/SimpleListRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

namespace {

QString selectedDictionary()
{
    return QString::number(FormMain->shownDictionaryId(2));
}

} // namespace

TFormDataDictionaryEdit::TFormDataDictionaryEdit(QWidget* parent)
    : SimpleListEditor(parent, QStringLiteral("编辑字典"), QStringLiteral("建字典失败"),
        QStringLiteral("字典内容"), QStringLiteral("Dictionary"),
        { { QStringLiteral("代码"), 128 }, { QStringLiteral("名称"), 128 }, { QStringLiteral("说明"), 0 } },
        15)
{
    setObjectName(QStringLiteral("TFormDataDictionaryEdit"));
}

bool TFormDataDictionaryEdit::canEdit() const
{
    // Entries belong to a static dictionary; a root or a dynamic one has none.
    return FormMain && FormMain->shownDictionaryId(2) != 0;
}

std::pair<QString, JsonRef> TFormDataDictionaryEdit::fetchList()
{
    // The request runs before the held list is read, so the pair carries the list as it stands
    // after the call.
    const QString code = FormHttp->DataDictionaryValueList(selectedDictionary());
    return { code, FormMain->gJsonDataDictionaryValue };
}

QStringList TFormDataDictionaryEdit::cellsOf(const nlohmann::ordered_json& e) const
{
    // The id fills cell 0, which puts the three captioned columns in cells 1 to 3, where rowAt
    // reads them.
    return { jsonText(e, "id"), jsonText(e, "code"), jsonDecoded(e, "name"), jsonDecoded(e, "descs") };
}

BatchRow TFormDataDictionaryEdit::rowAt(int row) const
{
    return simplelist::entryRow(cell(1, row), cell(2, row), cell(3, row));
}

QString TFormDataDictionaryEdit::sendList(const QString& insertList)
{
    // The selection is read again for sending and may differ from the one loaded; this keeps id 0
    // from going out.
    if (!canEdit())
        return notSent();
    return FormHttp->DataDictionaryValueNewMuti(selectedDictionary(), insertList);
}

void TFormDataDictionaryEdit::reloadMain()
{
    FormMain->loadGridDataDictionary();
}

bool TFormDataDictionaryEdit::readStored(const nlohmann::ordered_json*& data)
{
    return readStoredPage(
        &TFormMain::loadGridDataDictionary, &TFormMain::gJsonDataDictionaryValue,
        [] { return selectedDictionary(); }, data);
}
