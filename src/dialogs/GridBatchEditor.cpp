/*
 * Builds the editor window and carries its list from loading through editing to saving. The first
 * show runs the subclass's loadData, which can fill the grid through fillRows, and markSent then
 * takes the snapshot that hasUnsentChanges compares with. A save turns the kept rows into one
 * list, passes it to sendList and judges the reply code, reading the stored list again when no
 * reply could be read. A failed load and read-only mode both block saving. Tool buttons and popup
 * items for grid operations share one dispatcher, and the actions that change rows are collected
 * so that read-only mode can disable them.
 */
#include "dialogs/GridBatchEditor.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FrameSupport.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string>
#include <utility>

namespace {

using GridOp = GridBatchEditor::GridOp;

// A new GridOp needs a case here, in caption() and in needs(). Without one, the command would do
// nothing here, have an empty caption and count as acting on a cell.
void run(TJStringDataGrid& g, GridOp op)
{
    switch (op) {
    case GridOp::addRow: g.addRow(); break;
    case GridOp::insertRow: g.insertRow(); break;
    case GridOp::deleteRow: g.deleteRow(); break;
    case GridOp::moveUp: g.moveUp(); break;
    case GridOp::moveDown: g.moveDown(); break;
    case GridOp::cutCell: g.cutCell(); break;
    case GridOp::copyCellEditing: g.copyCellEditing(); break;
    case GridOp::copyCellAsJsonEditing: g.copyCellAsJsonEditing(); break;
    case GridOp::pasteCell: g.pasteCell(); break;
    case GridOp::selectAll: g.selectAll(); break;
    case GridOp::colChecked: g.colChecked(); break;
    case GridOp::colNoChecked: g.colNoChecked(); break;
    case GridOp::colReverseChecked: g.colReverseChecked(); break;
    }
}

// Copying and selecting leave the rows as they are.
bool changesRows(GridOp op)
{
    return op != GridOp::copyCellEditing && op != GridOp::copyCellAsJsonEditing && op != GridOp::selectAll;
}

} // namespace

QString GridBatchEditor::caption(GridOp op)
{
    switch (op) {
    case GridOp::addRow: return QStringLiteral("添加");
    case GridOp::insertRow: return QStringLiteral("插入");
    case GridOp::deleteRow: return QStringLiteral("删除");
    case GridOp::moveUp: return QStringLiteral("上移");
    case GridOp::moveDown: return QStringLiteral("下移");
    case GridOp::cutCell: return QStringLiteral("剪切");
    case GridOp::copyCellEditing: return QStringLiteral("复制");
    case GridOp::copyCellAsJsonEditing: return QStringLiteral("复制为json串");
    case GridOp::pasteCell: return QStringLiteral("粘贴");
    case GridOp::selectAll: return QStringLiteral("全选");
    case GridOp::colChecked: return QStringLiteral("本列选中");
    case GridOp::colNoChecked: return QStringLiteral("本列不选");
    case GridOp::colReverseChecked: return QStringLiteral("本列反选");
    }
    return {};
}

TStringGrid::PressTarget GridBatchEditor::needs(GridOp op)
{
    using Target = TStringGrid::PressTarget;
    switch (op) {
    case GridOp::addRow:
    case GridOp::selectAll: return Target::nothing;
    case GridOp::insertRow:
    case GridOp::deleteRow:
    case GridOp::moveUp:
    case GridOp::moveDown: return Target::row;
    case GridOp::cutCell:
    case GridOp::copyCellEditing:
    case GridOp::copyCellAsJsonEditing:
    case GridOp::pasteCell:
    case GridOp::colChecked:
    case GridOp::colNoChecked:
    case GridOp::colReverseChecked: return Target::cell;
    }
    return Target::cell;
}

GridBatchEditor::GridBatchEditor(QWidget* parent, const QString& caption, const QString& failureText)
    : QDialog(parent)
    , m_failureText(failureText)
{
    // Qt deletes the window after it closes, so it must be created with new, and a pointer to it
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    // Resizable, with a system menu and a maximize box.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(900, 560);

    m_layout = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_layout->addWidget(ToolBar);

    PanelGrid = new QWidget(this);
    PanelGrid->setObjectName(QStringLiteral("PanelGrid"));
    auto* panel = new QVBoxLayout(PanelGrid);
    panel->setContentsMargins(0, 0, 0, 0);
    grid = new TJStringDataGrid(PanelGrid);
    grid->setObjectName(QStringLiteral("grid"));
    panel->addWidget(grid);
    // The stretch of 1 gives the grid the spare height when the window grows.
    m_layout->addWidget(PanelGrid, 1);

    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (PopupMenuGrid->isEmpty())
            return;
        // popup() emits aboutToShow before it returns, so offerPopupCommands sees the flag set. It
        // does not wait for the menu to close, so the flag can be cleared right after and a popup
        // opened in another way finds it false.
        m_popupFromGrid = true;
        PopupMenuGrid->popup(grid->viewport()->mapToGlobal(pos));
        m_popupFromGrid = false;
    });
    connect(PopupMenuGrid, &QMenu::aboutToShow, this, [this] { offerPopupCommands(); });

    // Fills the three button pointers by reference, so it has to come before the connects below.
    m_layout->addLayout(framesupport::saveButtonRow(this, ButtonOk, ButtonApplcation, ButtonCancel));

    connect(ButtonOk, &QPushButton::clicked, this, [this] { runSave(QStringLiteral("close")); });
    connect(ButtonApplcation, &QPushButton::clicked, this, [this] { runSave(QString()); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void GridBatchEditor::initgrid(const QList<Column>& columns, const QString& checkedCells)
{
    grid->setCheckedCell(checkedCells);
    grid->setRowColCount(2, int(columns.size()) + 1);
    grid->setRowHeights(0, 18);
    grid->setColWidths(0, 0);
    grid->setCells(0, 0, QStringLiteral("id"));
    for (int c = 0; c < columns.size(); ++c) {
        grid->setColWidths(c + 1, columns[c].width);
        grid->setCells(c + 1, 0, columns[c].caption);
    }
    grid->setEditing(true);
}

QAction* GridBatchEditor::addToolCommand(GridOp op, const QString& hint)
{
    const QString text = hint.isEmpty() ? caption(op) : hint;
    QAction* a = ToolBar->addAction(text, this, [this, op] { run(*grid, op); });
    a->setToolTip(text);
    if (changesRows(op))
        m_changing.append(a);
    return a;
}

void GridBatchEditor::addToolCommands(std::initializer_list<GridOp> ops)
{
    for (GridOp op : ops)
        addToolCommand(op);
}

QAction* GridBatchEditor::addPopupCommand(GridOp op)
{
    QAction* a = PopupMenuGrid->addAction(caption(op), this, [this, op] { run(*grid, op); });
    if (changesRows(op))
        m_changing.append(a);
    // Remembered so that offerPopupCommands can work out the item's enabled state anew each time
    // the menu opens.
    m_popupOps[a] = op;
    return a;
}

void GridBatchEditor::addPopupCommands(std::initializer_list<GridOp> ops)
{
    for (GridOp op : ops)
        addPopupCommand(op);
}

// The frame cannot tell what `run` does, so the button is taken to change rows and read-only mode
// disables it. Freezing and folding take their buttons off that list again.
QAction* GridBatchEditor::addToolButton(const QString& hint, std::function<void()> run)
{
    QAction* a = ToolBar->addAction(hint, this, std::move(run));
    a->setToolTip(hint);
    m_changing.append(a);
    return a;
}

QAction* GridBatchEditor::addFreezeButton(
    int frozenCols, const QList<int>& frozenWidths, const QList<int>& normalWidths)
{
    m_frozenCols = frozenCols;
    m_frozenWidths = frozenWidths;
    m_normalWidths = normalWidths;
    QAction* a = addToolButton(QStringLiteral("冻结"), [this] { freeze(); });
    m_changing.removeOne(a); // widths only
    return a;
}

QAction* GridBatchEditor::addFoldButton(int firstCol, int lastCol)
{
    m_foldFirst = firstCol;
    m_foldLast = lastCol;
    QAction* a = addToolButton(QStringLiteral("折叠或展开"), [this] { shrink(); });
    m_changing.removeOne(a); // widths only
    return a;
}

void GridBatchEditor::freeze()
{
    // The state is read from the grid rather than kept in a flag: one fixed column means not
    // frozen yet.
    const bool freezing = grid->FixedCols() == 1;
    const QList<int>& widths = freezing ? m_frozenWidths : m_normalWidths;
    // Entry 0 belongs to column 1, since column 0 is the hidden id. Widths beyond the last column
    // are ignored.
    for (int i = 0; i < widths.size() && i + 1 < grid->ColCount(); ++i)
        grid->setColWidths(i + 1, widths[i]);
    // The frozen columns are the rows' own data, not labels.
    grid->setFixedColsHoldData(freezing);
    // At least one column stays unfrozen. Freezing 3 of 10 columns gives min(3, 9) = 3, but in a
    // grid of 3 columns it gives min(3, 2) = 2.
    grid->setFixedCols(freezing ? std::min(m_frozenCols, grid->ColCount() - 1) : 1);
}

void GridBatchEditor::shrink()
{
    // The range is cut to the columns that exist. Without addFoldButton it is 0 to -1, so nothing
    // folds.
    const int last = std::min(m_foldLast, grid->ColCount() - 1);
    if (!bShrinked) {
        m_foldedFrom.clear();
        for (int c = m_foldFirst; c <= last; ++c) {
            // The width has to be stored before the next line overwrites it, as unfolding relies
            // on this map alone.
            m_foldedFrom[c] = grid->ColWidths(c);
            grid->setColWidths(c, itemrules::foldedWidth(grid->ColWidths(c)));
        }
    } else {
        // The widths from before folding, not the formula's inverse, which
        // misses odd widths by one and small ones by more.
        for (const auto& [c, w] : m_foldedFrom)
            if (c < grid->ColCount())
                grid->setColWidths(c, w);
        m_foldedFrom.clear();
    }
    bShrinked = !bShrinked;
}

bool GridBatchEditor::fillRows(
    const QString& code, const JsonRef& list, const QString& failureText, const CellsOf& cellsOf)
{
    const nlohmann::ordered_json* data = itemrules::dataOf(list);
    // A row that is no object cannot be read: shown blank, it would be saved
    // blank over the stored one.
    const auto unreadable = [](const nlohmann::ordered_json& element) { return !element.is_object(); };
    // Every element is checked before the first cell is written, so a refused reply leaves the
    // grid untouched instead of half filled. The null test has to stand before the scan, which
    // dereferences `data`.
    if (code != QLatin1String("ok") || !data || std::any_of(data->begin(), data->end(), unreadable)) {
        setLoadFailed(failureText);
        return false;
    }
    grid->ClearData();
    const int n = int(data->size());
    // With one fixed row, an empty list gives 2 rows, caption and one blank row, and five elements
    // give 6.
    grid->setRowCount(std::max(n, 1) + grid->FixedRows());
    int row = grid->FixedRows();
    for (const auto& element : *data) {
        const QStringList cells = cellsOf(element);
        for (int c = 0; c < cells.size() && c < grid->ColCount(); ++c)
            grid->setCells(c, row, cells[c]);
        ++row;
    }
    return true;
}

void GridBatchEditor::setLoadFailed(const QString& text)
{
    // Nothing sets this back to false, so the window refuses to save for the rest of its life,
    // even if a later fillRows succeeds.
    m_loadFailed = true;
    ButtonOk->setEnabled(false);
    ButtonApplcation->setEnabled(false);
    if (!text.isEmpty())
        m_loadWatch.tell(text);
}

QString GridBatchEditor::cell(int col, int row) const
{
    return grid->Cells(col, row);
}

void GridBatchEditor::pointAt(int col, int row)
{
    grid->setRow(row);
    // With three fixed columns, column 1 becomes 3, the first one not frozen, while column 5 stays
    // 5.
    grid->setCol(std::max(col, grid->FixedCols()));
}

bool GridBatchEditor::save(const QString& closeSign)
{
    // check() comes last, so a save that is refused anyway shows no message about its rows.
    if (m_loadFailed || m_readOnly || !check())
        return false;
    BatchInsertList list;
    std::vector<BatchRow> rows;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        if (keepRow(row)) {
            // The rows are kept next to the list because followUnread compares them member by
            // member with what the service holds.
            rows.push_back(rowAt(row));
            list.addRow(rows.back());
        }
    // All three are cleared before sending, because sendList and the read after it may set them. A
    // value left from an earlier save would hide a lost reply, show an old message or skip a
    // reload.
    m_notSent = false;
    m_unreadText.clear();
    m_pageJustRead = false;
    QString code = sendList(list.text());
    // No reply that could be read: the service may hold the list, and only
    // the list read again tells.
    if (code.isEmpty() && !m_notSent)
        code = followUnread(rows);
    if (code == QLatin1String("ok")) {
        // Done before the reload, so that the rows count as sent even when reloading throws. They
        // are stored by then, and closing need not ask about them.
        markSent();
        // The page shows what was just stored, or, when that read fails,
        // nothing it showed before; the read that judged the save has shown
        // it already.
        if (!std::exchange(m_pageJustRead, false)) {
            if (FormMain)
                FormMain->reloadAfterWrite([this] { reloadMain(); });
            else
                reloadMain();
        }
        if (closeSign == QLatin1String("close"))
            accept();
        return true;
    }
    Dialogs::message(m_unreadText.isEmpty() ? replyMessage(code) : m_unreadText);
    return false;
}

// A refusal and a lost reply both give an empty code. The flag tells them apart, so save() does
// not look for a list that was never sent.
QString GridBatchEditor::notSent()
{
    m_notSent = true;
    return QString();
}

QString GridBatchEditor::followUnread(const std::vector<BatchRow>& sent)
{
    const loadfailure::Watch watch;
    const nlohmann::ordered_json* data = nullptr;
    // Cleared first, because only the default readStored sets it. After the call it tells an
    // editor that has nothing to read from a read that failed.
    m_nothingRead = false;
    if (!readStored(data) || !data) {
        // An editor with no list to read tells its failure text.
        if (!m_nothingRead)
            m_unreadText = watch.text();
        return QString();
    }
    // An empty result with no m_unreadText means the stored list differs from the one sent, and
    // save() then shows the text replyMessage gives for an empty code.
    return storedAsSent(*data, sent) ? QStringLiteral("ok") : QString();
}

bool GridBatchEditor::readStored(const nlohmann::ordered_json*& data)
{
    data = nullptr;
    m_nothingRead = true;
    return false;
}

bool GridBatchEditor::readStoredPage(void (TFormMain::*load)(), JsonRef TFormMain::*list,
    const std::function<QString()>& shownFor, const nlohmann::ordered_json*& data)
{
    data = nullptr;
    if (!FormMain)
        return false;
    // The key is taken before the read and compared after it. If the page has moved on to
    // something else meanwhile, its rows say nothing about the list that was sent.
    const QString shown = shownFor ? shownFor() : QString();
    if (!FormMain->readPageAfterUnreadWrite(load, list) || (shownFor && shownFor() != shown))
        return false;
    // Set even if the rows then turn out not to match. That does no harm, as save() looks at it
    // only on success and clears it before the next send.
    m_pageJustRead = true;
    data = gridpages::listRows((FormMain->*list).get());
    return data != nullptr;
}

bool GridBatchEditor::storedAsSent(
    const nlohmann::ordered_json& data, const std::vector<BatchRow>& sent) const
{
    if (!data.is_array())
        return false;
    std::vector<const nlohmann::ordered_json*> left;
    for (const auto& element : data)
        if (element.is_object() && inSentList(element))
            left.push_back(&element);
    // Equal counts here, together with one element removed per match below, mean that no stored
    // element is left over at the end.
    if (left.size() != sent.size())
        return false;
    // Only the members that were sent are compared, so an element may hold more of them. A missing
    // member fails even if the value sent was empty.
    const auto holds = [](const nlohmann::ordered_json& element, const BatchRow& row) {
        for (const auto& [key, value] : row) {
            const std::string name(key);
            if (!element.contains(name))
                return false;
            if (jsonText(element, name.c_str()) != value && jsonDecoded(element, name.c_str()) != value)
                return false;
        }
        return true;
    };
    for (const BatchRow& row : sent) {
        const auto found = std::find_if(
            left.begin(), left.end(), [&](const nlohmann::ordered_json* e) { return holds(*e, row); });
        if (found == left.end())
            return false;
        // Each element answers for one row only. If A, A was sent and A, B is stored, the first A
        // uses up the stored A, the second finds only B, and the result is false.
        left.erase(found);
    }
    return true;
}

QString GridBatchEditor::replyMessage(const QString& code) const
{
    return code == QLatin1String("999") ? QStringLiteral("读写数据库错误！") : m_failureText;
}

bool GridBatchEditor::hasUnsentChanges() const
{
    // Compares contents, not keystrokes: a cell changed and then typed back to its old text counts
    // as unchanged, while an added blank row counts as a change.
    return framesupport::gridTexts(*grid) != m_sent;
}

void GridBatchEditor::markSent()
{
    m_sent = framesupport::gridTexts(*grid);
}

// Call it after the tool buttons are added, since it disables only those already collected. Popup
// items are checked again whenever the menu opens.
void GridBatchEditor::setReadonly()
{
    m_readOnly = true;
    framesupport::readOnlyGrid(*grid);
    ButtonOk->setEnabled(false);
    ButtonApplcation->setEnabled(false);
    for (QAction* a : m_changing)
        a->setEnabled(false);
}

void GridBatchEditor::offerPopupCommands()
{
    for (const auto& [action, op] : m_popupOps) {
        const TStringGrid::PressTarget target = needs(op);
        // A right press below the last row reaches no row, so 删除 is greyed while 添加 stays
        // available. When the popup was not opened from the grid, only 添加 and 全选 can be offered.
        const bool reached
            = m_popupFromGrid ? grid->rightPressReaches(target) : target == TStringGrid::PressTarget::nothing;
        action->setEnabled(reached && !(m_readOnly && m_changing.contains(action)));
    }
}

// Returning without calling QDialog::done keeps the window open with its rows. An accepted result
// skips the question, because save() has marked the rows as sent before it accepts.
void GridBatchEditor::done(int result)
{
    // 取消, Esc and the close box all end here. A window nobody may change
    // has no changes to give up.
    if (result != QDialog::Accepted && !m_readOnly && !framesupport::mayDiscard(hasUnsentChanges()))
        return;
    QDialog::done(result);
}

void GridBatchEditor::runSave(const QString& closeSign)
{
    // The result is dropped on purpose, since save() itself closes the window or reports the
    // failure. Capturing by reference works because guarded runs the step before it returns.
    framesupport::guarded([this, &closeSign] { return save(closeSign); });
}

void GridBatchEditor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    // Show events can come again, for instance when a minimized window is restored, and a second
    // load would overwrite the user's edits. The flag is set before loading, so a show event
    // during the load starts no other.
    m_shownOnce = true;
    framesupport::centreOnScreen(*this);
    m_loadWatch = loadfailure::Watch();
    framesupport::guarded([this] {
        loadData();
        return true;
    });
    // Runs after a failed load too, so closing a window whose rows never arrived does not ask
    // about changes.
    markSent();
    grid->setFocus();
}
