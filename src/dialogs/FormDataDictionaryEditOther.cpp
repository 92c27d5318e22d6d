/*
 * Edits the single definition of a dynamic dictionary as one grid row of five values, on top of
 * GridBatchEditor. loadData fills the grid from the held reply, sendList passes the cells as
 * separate arguments instead of a batch list, and storedAsSent rebuilds the same row to compare it
 * with the stored data. The last two read the first data row with the same filter, and have to
 * stay alike for the comparison to hold.
 */
#include "dialogs/FormDataDictionaryEditOther.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/ItemRules.h"
#include "dialogs/SimpleListEditor.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

TFormDataDictionaryEditOther::TFormDataDictionaryEditOther(QWidget* parent)
    : GridBatchEditor(parent, QStringLiteral("编辑动态字典"), QStringLiteral("建字典值失败"))
{
    setObjectName(QStringLiteral("TFormDataDictionaryEditOther"));
    // A fixed dialog border.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    initgrid({ { QStringLiteral("表代码"), 150 }, { QStringLiteral("id字段"), 100 },
        { QStringLiteral("name字段"), 150 }, { QStringLiteral("where"), 200 },
        { QStringLiteral("说明"), 128 } });
    addToolCommands({ GridOp::cutCell, GridOp::copyCellEditing, GridOp::pasteCell, GridOp::selectAll });
    addPopupCommands({ GridOp::cutCell, GridOp::copyCellEditing, GridOp::copyCellAsJsonEditing,
        GridOp::pasteCell, GridOp::selectAll });
    putOnPage(mainLayout(), PanelGrid, QStringLiteral("字典内容"));
    setFixedSize(800, 320);
}

bool TFormDataDictionaryEditOther::canEdit() const
{
    // A definition belongs to a dynamic dictionary; a root or a static one has none.
    return FormMain && FormMain->shownDictionaryId(3) != 0;
}

void TFormDataDictionaryEditOther::loadData()
{
    if (!canEdit()) {
        setLoadFailed(QString());
        return;
    }
    // On another tab nothing is requested, the grid is left untouched and the load is not marked
    // as failed.
    if (FormMain->currentTab() != QLatin1String("Dictionary"))
        return;
    const QString code
        = FormHttp->DataDictionaryValueListOther(QString::number(FormMain->shownDictionaryId(3)));
    fillRows(code, FormMain->gJsonDataDictionaryValueOther, loadfailure::kListUnloaded,
        [](const nlohmann::ordered_json& e) {
            // Cell 0 is a fixed "1"; cells 1 to 5 follow the captions given to initgrid, and
            // sendList and storedAsSent count on that order.
            return QStringList { QStringLiteral("1"), jsonText(e, "tablecode"), jsonText(e, "tableid"),
                itemrules::shownTableName(jsonText(e, "tablename")), jsonDecoded(e, "tablewhere"),
                jsonDecoded(e, "descs") };
        });
}

BatchRow TFormDataDictionaryEditOther::rowAt(int) const
{
    // The definition is sent as the first row's values, not as a list.
    return {};
}

QString TFormDataDictionaryEditOther::sendList(const QString&)
{
    // The dictionary id is read afresh below, so the selection is tested again at sending.
    if (!canEdit())
        return notSent();
    // The first data row comes right after the fixed rows, so its index is FixedRows() itself:
    // with one header row, row 1.
    auto value = [this](int col) { return FormFunction->filterStr_Json(cell(col, grid->FixedRows())); };
    return FormHttp->DataDictionaryValueNewOther(
        QString::number(FormMain->shownDictionaryId(3)), value(1), value(2), value(3), value(4), value(5));
}

void TFormDataDictionaryEditOther::reloadMain()
{
    FormMain->loadGridDataDictionaryOther();
}

bool TFormDataDictionaryEditOther::readStored(const nlohmann::ordered_json*& data)
{
    // The id is handed over as a function, so it is read when that function is called, not at this
    // point.
    return readStoredPage(
        &TFormMain::loadGridDataDictionaryOther, &TFormMain::gJsonDataDictionaryValueOther,
        [] { return QString::number(FormMain->shownDictionaryId(3)); }, data);
}

bool TFormDataDictionaryEditOther::storedAsSent(
    const nlohmann::ordered_json& data, const std::vector<BatchRow>&) const
{
    // The definition went out as the first row's cells, not as a list.
    const int row = grid->FixedRows();
    BatchRow sent;
    const char* const keys[] = { "tablecode", "tableid", "tablename", "tablewhere", "descs" };
    // Columns count from 1 and keys from 0, so column 3 pairs with "tablename". The keys are the
    // members loadData reads.
    for (int col = 1; col <= 5; ++col)
        sent.emplace_back(keys[col - 1], FormFunction->filterStr_Json(cell(col, row)));
    // The base class does the comparing, on a list holding just this row in place of the one
    // passed in. Without the qualifier the function would call itself.
    return GridBatchEditor::storedAsSent(data, { sent });
}

QString TFormDataDictionaryEditOther::replyMessage(const QString& code) const
{
    // Only reply 210 gets the duplicate message; any other code falls back to the general failure
    // text.
    return code == QLatin1String("210") ? QStringLiteral("代码重复！") : QStringLiteral("建字典值失败");
}

void TFormDataDictionaryEditOther::showEvent(QShowEvent* event)
{
    GridBatchEditor::showEvent(event);
    // Centring happens on the first show only, so a dialog hidden and shown again stays where the
    // user moved it.
    if (m_centred)
        return;
    m_centred = true;
    framesupport::centreOnParent(*this);
}
