#include "dialogs/FormDbTestDataEdit.h"

#include "controls/GridClipboard.h"
#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/SimpleListEditor.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/main.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Random.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidgetItem>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

// Rows a single run may add: more would only freeze the window.
constexpr int MaxRows = 100000;

QString dataFolder()
{
    return FormMain ? FormMain->gSystemPath + QStringLiteral("/createcode/data/") : QString();
}

QString tempFolder()
{
    return FormMain ? FormMain->gSystemPath + QStringLiteral("/createcode/datatemp/") : QString();
}

// The selected node of the database tree when it is a table, else null.
QTreeWidgetItem* tableForTestData()
{
    if (!FormMain || !FormMain->TreeViewDb)
        return nullptr;
    QTreeWidgetItem* node = FormMain->TreeViewDb->Selected();
    return node && TProjectTree::nodeLevel(node) == 1 ? node : nullptr;
}

QStringList readLines(const QString& path)
{
    QStringList lines;
    // A missing or unreadable list gives empty cells, not a stopped run.
    try {
        if (FormFunction && QFile::exists(path))
            FormFunction->readFileToList(lines, path);
    } catch (const std::exception&) {
        lines.clear();
    }
    return lines;
}

// One value a line, UTF-8, CR LF.
void writeLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    file.write(bytes);
}

// The decoded member `key` of every element of a pool reply's "data".
QStringList poolLines(const JsonRef& reply, const char* key)
{
    QStringList lines;
    if (const auto* data = itemrules::dataOf(reply))
        for (const auto& e : *data)
            lines << jsonDecoded(e, key);
    return lines;
}

} // namespace

TFormDbTestDataEdit::TFormDbTestDataEdit(QWidget* parent)
    : GridBatchEditor(parent, QStringLiteral("测试数据"), QStringLiteral("建字段失败"))
{
    setObjectName(QStringLiteral("TFormDbTestDataEdit"));
    initgrid({});
    // 剪切 and 粘贴 run the grid's own command first, then move the records
    // whose cells moved.
    const auto afterCut = [this] { recordsCut(); };
    const auto afterPaste = [this] { recordsPasted(); };
    addToolCommand(GridOp::addRow, QStringLiteral("增加"));
    addToolCommands({ GridOp::insertRow, GridOp::deleteRow });
    connect(addToolCommand(GridOp::cutCell), &QAction::triggered, this, afterCut);
    addToolCommand(GridOp::copyCellEditing);
    connect(addToolCommand(GridOp::pasteCell), &QAction::triggered, this, afterPaste);
    addToolCommands({ GridOp::selectAll, GridOp::moveUp, GridOp::moveDown });
    addToolButton(QStringLiteral("编辑"), [this] { generateRows(); });
    addPopupCommands(
        { GridOp::addRow, GridOp::insertRow, GridOp::deleteRow, GridOp::moveUp, GridOp::moveDown });
    connect(addPopupCommand(GridOp::cutCell), &QAction::triggered, this, afterCut);
    addPopupCommand(GridOp::copyCellEditing);
    connect(addPopupCommand(GridOp::pasteCell), &QAction::triggered, this, afterPaste);
    addPopupCommand(GridOp::selectAll);
    // The same after the grid's Ctrl+X and Ctrl+V. Ctrl+X in an open cell
    // editor cuts text of that cell only.
    grid->OnKeyDown = [this, keys = grid->OnKeyDown](int& key, Qt::KeyboardModifiers modifiers) {
        const int pressed = key;
        const bool cellEditor = grid->EditorMode();
        if (keys)
            keys(key, modifiers);
        if (!(modifiers & Qt::ControlModifier))
            return;
        if (pressed == Qt::Key_X && !cellEditor)
            recordsCut();
        else if (pressed == Qt::Key_V)
            recordsPasted();
    };
    // The page "内容" holds the tool bar above the grid.
    PageControl = putOnPage(mainLayout(), ToolBar, PanelGrid, QStringLiteral("内容"));
    strListVarcharChinese = readLines(dataFolder() + QStringLiteral("varcharchinese.txt"));
    strListVarchar = readLines(dataFolder() + QStringLiteral("varchar.txt"));
    copyMainGrid();
    // The sheet may still show a table while a database is selected; its id
    // must not go out as the table's.
    const bool table = tableForTestData() != nullptr;
    ButtonOk->setEnabled(table);
    ButtonApplcation->setEnabled(table);
    if (!FormMain || FormMain->isReadonly(QStringLiteral("test"), QStringLiteral("u")))
        setReadonly();
    resize(748, 549);
}

void TFormDbTestDataEdit::copyMainGrid()
{
    const TJStringDataGrid* source = FormMain ? FormMain->gridDbTestData : nullptr;
    if (!source)
        return;
    grid->setRowColCount(std::max(source->RowCount(), 3), source->ColCount());
    for (int c = 0; c < source->ColCount(); ++c) {
        grid->setColWidths(c, source->ColWidths(c));
        for (int r = 0; r < source->RowCount(); ++r)
            grid->setCells(c, r, source->Cells(c, r));
    }
    grid->setFixedRows(2);
    grid->setRowHeights(0, 18);
    grid->setRowHeights(1, 18);
    // Column 0 of a data row names the stored record it holds; whatever the
    // page's keys left there names none.
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        grid->setCells(0, r, QString());
    keepUnshownMembers();
}

void TFormDbTestDataEdit::keepUnshownMembers()
{
    // Only the page's read of the selected table is what the sheet shows.
    const QTreeWidgetItem* table = tableForTestData();
    if (!table || !FormFunction || FormMain->testDataShownFor() != TProjectTree::nodeData(table))
        return;
    const auto* data = gridpages::listRows(FormMain->gDbTestData.get());
    if (!data)
        return;
    std::vector<gridpages::TestDataItem> items;
    items.reserve(data->size());
    for (const auto& item : *data)
        items.push_back(
            { jsonText(item, "fieldname"), FormFunction->decodeChineseStr(jsonText(item, "fieldvalue")) });
    const gridpages::TestDataSheet sheet = gridpages::placeTestData(shownCodes(), items);
    // Stored records all share the first one's shape.
    if (sheet.unshown.empty())
        return;
    for (const gridpages::TestDataItem& item : sheet.unshown.front())
        m_keptCodes.push_back(item.fieldName.toStdString());
    if (m_keptCodes.empty())
        return;
    // The page placed record k on row 2 + k, and its keys never move a row
    // (a paste only overwrites cells or adds rows below), so each record is
    // found on its row whatever else the sheet shows. A sheet with fewer
    // rows is no layout of this read: saving it would drop records.
    if (grid->RowCount() < sheet.rowCount) {
        m_keptUnplaced = true;
        return;
    }
    for (std::size_t k = 0; k < sheet.unshown.size(); ++k) {
        std::vector<QString> values;
        for (const gridpages::TestDataItem& item : sheet.unshown[k])
            values.push_back(item.value);
        m_kept.push_back(std::move(values));
        grid->setCells(0, 2 + int(k), QString::number(k + 1));
    }
}

void TFormDbTestDataEdit::generateRows()
{
    QString answer = QStringLiteral("22");
    if (!Dialogs::inputQuery(QStringLiteral("生成测试数据"), QStringLiteral("输入要生成的记录数"), answer))
        return;
    bool ok = false;
    const int count = answer.toInt(&ok);
    if (!FormFunction || !FormFunction->IsNumeric(answer) || !ok || count < 0 || count > MaxRows) {
        Dialogs::message(QStringLiteral("请输入数字！"));
        return;
    }
    generate(count);
}

void TFormDbTestDataEdit::buildPools(const QList<FField>& fields, testdata::Pools& pools)
{
    const QString temp = tempFolder();
    QDir().mkpath(temp);
    if (FormFunction)
        FormFunction->DeleteDirFile(temp);
    QDir().mkpath(temp);
    pools.chinese = readLines(dataFolder() + QStringLiteral("varcharchinese.txt"));
    pools.varchar = readLines(dataFolder() + QStringLiteral("varchar.txt"));
    strListVarcharChinese = pools.chinese;
    strListVarchar = pools.varchar;
    for (const FField& f : fields) {
        const QString source = f.sDictionarycode.trimmed();
        const QString name = testdata::poolName(source);
        if (name.isEmpty() || pools.pools.contains(name))
            continue;
        QStringList lines;
        if (testdata::sourceKind(source) == testdata::Source::Table) {
            const qsizetype dot = source.indexOf(QLatin1Char('.'));
            if (FormHttp->CreateTestFromTable(source.left(dot), source.mid(dot + 1)) != QLatin1String("ok"))
                continue;
            lines = poolLines(FormMain->gJsonTestFromTable, "fieldvalue");
        } else {
            if (FormHttp->CreateTestFromDataDictionary(source) != QLatin1String("ok"))
                continue;
            lines = poolLines(FormMain->gJsonTestFromDataDictionary, "code");
        }
        writeLines(temp + name + QStringLiteral(".txt"), lines);
        pools.pools.insert(name, readLines(temp + name + QStringLiteral(".txt")));
    }
}

void TFormDbTestDataEdit::generate(int count)
{
    if (!FormMain || !FormHttp || FormMain->currentTab() != QLatin1String("Db"))
        return;
    const auto* data = itemrules::dataOf(FormMain->gJsonFields);
    if (!data)
        return;
    QList<FField> fields;
    for (const auto& e : *data) {
        FField f;
        FormFunction->asignValue(e, f);
        fields << f;
    }
    testdata::Pools pools;
    buildPools(fields, pools);

    // Generated rows go after the last record, whichever of its cells or
    // kept values is filled.
    int first = grid->FixedRows();
    for (int r = grid->RowCount() - 1; r >= grid->FixedRows(); --r)
        if (holdsRecord(r)) {
            first = r + 1;
            break;
        }
    fillRows(fields, pools, first, count);
}

bool TFormDbTestDataEdit::holdsRecord(int row) const
{
    for (int c = 1; c < grid->ColCount(); ++c)
        if (!grid->Cells(c, row).isEmpty())
            return true;
    if (const std::vector<QString>* values = keptValues(row))
        for (const QString& value : *values)
            if (!value.isEmpty())
                return true;
    return false;
}

void TFormDbTestDataEdit::recordsCut()
{
    m_cut.reset();
    // Without kept values no row carries anything but its cells.
    if (m_kept.empty() || readOnly() || grid->changesRefused())
        return;
    if (grid->CurrentCol1 < 0 || grid->CurrentCol2 < 0 || grid->CurrentRow1 < 0 || grid->CurrentRow2 < 0)
        return;
    const int fixedRows = grid->FixedRows();
    const int left = std::min(grid->CurrentCol1, grid->CurrentCol2);
    const int right = std::max(grid->CurrentCol1, grid->CurrentCol2);
    const int top = std::max(std::min(grid->CurrentRow1, grid->CurrentRow2), fixedRows);
    const int bottom = std::max(grid->CurrentRow1, grid->CurrentRow2);
    // Only whole records: a cut of some of a row's cells moves no record.
    if (left > 1 || right < grid->ColCount() - 1 || top > bottom)
        return;
    CutRecords cut;
    for (int r = top; r <= bottom; ++r) {
        if (r >= grid->RowCount()) {
            cut.tags << QString();
            continue;
        }
        // Cells left filled: nothing was cut.
        for (int c = 1; c < grid->ColCount(); ++c)
            if (!grid->Cells(c, r).isEmpty())
                return;
        cut.tags << grid->Cells(0, r);
    }
    cut.text = QApplication::clipboard()->text();
    if (GridClipboard::pasteLines(cut.text).size() != cut.tags.size())
        return;
    m_cut = std::move(cut);
}

void TFormDbTestDataEdit::recordsPasted()
{
    if (!m_cut || QApplication::clipboard()->text() != m_cut->text)
        return;
    const int col = grid->Col();
    const int row = grid->Row();
    // Pasted whole: from the first field column, onto data rows.
    if (col != 1 || row < grid->FixedRows())
        return;
    const QList<QStringList> lines = GridClipboard::pasteLines(m_cut->text);
    if (lines.size() != m_cut->tags.size() || row + int(lines.size()) > grid->RowCount())
        return;
    // Only once the rows show the cut cells: a paste the grid refused moves
    // nothing.
    for (int i = 0; i < int(lines.size()); ++i)
        for (int j = 0; j < int(lines[i].size()) && 1 + j < grid->ColCount(); ++j)
            if (grid->Cells(1 + j, row + i) != lines[i][j])
                return;
    // Each record leaves the row it was cut from, wherever a row command has
    // taken that row since, and lands on its target row; a record the paste
    // covers is replaced.
    for (const QString& tag : m_cut->tags)
        if (!tag.isEmpty())
            for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
                if (grid->Cells(0, r) == tag)
                    grid->setCells(0, r, QString());
    for (int i = 0; i < int(lines.size()); ++i)
        grid->setCells(0, row + i, m_cut->tags[i]);
    // A second paste of the same text copies: the records have moved.
    m_cut.reset();
}

const std::vector<QString>* TFormDbTestDataEdit::keptValues(int row) const
{
    bool tagged = false;
    const std::size_t record = grid->Cells(0, row).toULongLong(&tagged);
    return tagged && record >= 1 && record <= m_kept.size() ? &m_kept[record - 1] : nullptr;
}

void TFormDbTestDataEdit::fillRows(
    const QList<FField>& fields, const testdata::Pools& pools, int first, int count)
{
    // No rows asked, no change: on an empty sheet the count would fall to the
    // two header rows, and the field-code row would become data.
    if (count <= 0)
        return;
    grid->setRowCount(std::max(first + count, grid->FixedRows() + 1));
    Random& random = Random::instance();
    const QDateTime now = Clock::instance().localNow();
    std::vector<testdata::FieldPlan> plans;
    plans.reserve(std::size_t(fields.size()));
    for (const FField& f : fields)
        plans.emplace_back(f, pools, now);
    // A text that a plan hands out again and again (a list line, a kept
    // number) is shared with the grid once and written as a number after
    // that; a text made for one cell is shared for its row's write alone.
    using TextId = TStringGrid::TextId;
    std::vector<std::vector<TextId>> shared(plans.size());
    for (std::size_t k = 0; k < plans.size(); ++k)
        shared[k].assign(std::size_t(plans[k].keyCount()), 0);
    std::vector<TextId> row(plans.size());
    std::vector<TextId> once;
    once.reserve(plans.size());
    for (int r = first; r < first + count; ++r) {
        for (std::size_t k = 0; k < plans.size(); ++k) {
            int key;
            const QString& value = plans[k].value(r, random, key);
            if (key >= 0) {
                TextId& id = shared[k][std::size_t(key)];
                if (!id)
                    id = grid->shareText(value);
                row[k] = id;
            } else {
                row[k] = grid->shareText(value);
                once.push_back(row[k]);
            }
        }
        grid->setRowShared(r, 1, row.data(), int(row.size()));
        // A generated row is a new record: nothing stored goes with it.
        grid->setCells(0, r, QString());
        for (const TextId id : once)
            grid->releaseText(id);
        once.clear();
    }
    for (const std::vector<TextId>& ids : shared)
        for (const TextId id : ids)
            grid->releaseText(id);
}

void TFormDbTestDataEdit::loadData()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    // The sheet goes out as the table's whole list: one whose fields or rows
    // the page never read would overwrite what is stored.
    if (!ButtonOk->isEnabled() || !FormMain)
        return;
    const auto* fields = gridpages::listRows(FormMain->gJsonFields.get());
    const QStringList codes = shownCodes();
    if (!fields || tableCodes() != codes || codes.contains(QString())) {
        // A table without fields has nothing to save, and nothing failed.
        setLoadFailed(fields && fields->empty() ? QString() : loadfailure::kFieldsUnloaded);
        return;
    }
    // The rows copied must be what the page read of this table: after a
    // failed load its sheet is an empty layout.
    if (FormMain->testDataShownFor() != TProjectTree::nodeData(tableForTestData()) || m_keptUnplaced)
        setLoadFailed(loadfailure::kListUnloaded);
}

QStringList TFormDbTestDataEdit::shownCodes() const
{
    QStringList codes;
    for (int c = 1; c < grid->ColCount(); ++c)
        codes << grid->Cells(c, 1);
    return codes;
}

QStringList TFormDbTestDataEdit::tableCodes()
{
    QStringList codes;
    if (const auto* fields = FormMain ? gridpages::listRows(FormMain->gJsonFields.get()) : nullptr)
        for (const auto& f : *fields)
            codes << jsonText(f, "code");
    return codes;
}

bool TFormDbTestDataEdit::check()
{
    // Each value goes out under the code above it: a code row emptied or
    // overwritten would store the values under no field, or the wrong one.
    const QStringList codes = shownCodes();
    if (codes != tableCodes()) {
        Dialogs::message(QStringLiteral("字段代码行与表的字段不一致，不能提交！"));
        return false;
    }
    m_keys.clear();
    for (const QString& code : codes)
        m_keys.push_back(code.toStdString());
    return true;
}

bool TFormDbTestDataEdit::keepRow(int row) const
{
    // Rows 0 and 1 hold the field names and codes, never a record.
    return row >= 2;
}

BatchRow TFormDbTestDataEdit::rowAt(int row) const
{
    BatchRow cells;
    for (int c = 1; c < grid->ColCount() && std::size_t(c - 1) < m_keys.size(); ++c)
        cells.emplace_back(m_keys[std::size_t(c - 1)], FormFunction->filterStr_Json(cell(c, row)));
    const std::vector<QString>* values = keptValues(row);
    for (std::size_t k = 0; k < m_keptCodes.size(); ++k)
        cells.emplace_back(m_keptCodes[k],
            values && k < values->size() ? FormFunction->filterStr_Json((*values)[k]) : QString());
    return cells;
}

QString TFormDbTestDataEdit::sendList(const QString& insertList)
{
    // The sheet goes to the table the page read it from, and only while the
    // tree still selects that table.
    const QTreeWidgetItem* table = tableForTestData();
    const int shown = FormMain ? FormMain->testDataShownFor() : 0;
    if (!FormHttp || !table || shown == 0 || TProjectTree::nodeData(table) != shown)
        return notSent();
    return FormHttp->DbTestDataNewMuti(QString::number(shown), insertList);
}

bool TFormDbTestDataEdit::readStored(const nlohmann::ordered_json*& data)
{
    return readStoredPage(
        &TFormMain::LoadDbTestData, &TFormMain::gDbTestData,
        [] { return QString::number(FormMain->testDataShownFor()); }, data);
}

bool TFormDbTestDataEdit::storedAsSent(
    const nlohmann::ordered_json& data, const std::vector<BatchRow>& rows) const
{
    // The sent records, each as its members in order.
    std::vector<QStringList> sent;
    for (const BatchRow& row : rows) {
        QStringList record;
        for (const auto& [key, value] : row)
            record << QString::fromUtf8(key.data(), qsizetype(key.size())) << value;
        sent.push_back(record);
    }
    std::vector<QStringList> stored;
    const std::size_t width = sent.empty() ? 0 : std::size_t(sent.front().size() / 2);
    if (!data.is_array() || (width == 0 ? !data.empty() : data.size() % width != 0))
        return false;
    for (std::size_t i = 0; width > 0 && i < data.size(); i += width) {
        QStringList record;
        for (std::size_t k = i; k < i + width; ++k)
            record << jsonText(data[k], "fieldname")
                   << FormFunction->decodeChineseStr(jsonText(data[k], "fieldvalue"));
        stored.push_back(record);
    }
    // Stored as sent: every record, whatever order the service lists them in.
    std::sort(sent.begin(), sent.end());
    std::sort(stored.begin(), stored.end());
    return sent == stored;
}

void TFormDbTestDataEdit::reloadMain()
{
    if (FormMain)
        FormMain->LoadDbTestData();
}
