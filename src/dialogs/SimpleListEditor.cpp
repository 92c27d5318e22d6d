/*
 * A grid editor for plain lists whose column 1 holds a code. The constructor sets up columns and
 * commands and puts the grid panel on a tab page, loadData() fills the rows from fetchList() and
 * cellsOf(), and check() rejects codes with a double quote. An event filter on the panel refits
 * the last column whenever the panel is resized. The two putOnPage() helpers move existing widgets
 * into a tab control that takes over their place in the layout.
 */
#include "dialogs/SimpleListEditor.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/SimpleListRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"

#include <QEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

QTabWidget* putOnPage(QVBoxLayout* layout, QWidget* panel, const QString& page)
{
    // Position and stretch must be read before removeWidget(), after which the layout no longer
    // knows the panel. A panel that was not in the layout gets its tabs appended at the end with
    // stretch 1.
    const int index = layout->indexOf(panel);
    const int stretch = index >= 0 ? layout->stretch(index) : 1;
    layout->removeWidget(panel);
    auto* tabs = new QTabWidget(layout->parentWidget());
    tabs->setObjectName(QStringLiteral("PageControl"));
    tabs->addTab(panel, page);
    layout->insertWidget(index >= 0 ? index : layout->count(), tabs, stretch);
    return tabs;
}

QTabWidget* putOnPage(QVBoxLayout* layout, QToolBar* toolBar, QWidget* panel, const QString& page)
{
    // Tool bar and panel share one wrapper widget because a tab page holds a single widget. The
    // wrapper takes the tool bar's old position with stretch 1, and the call at the end reads both
    // back and hands them to the tab control.
    auto* content = new QWidget(layout->parentWidget());
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    const int index = layout->indexOf(toolBar);
    layout->removeWidget(toolBar);
    layout->removeWidget(panel);
    contentLayout->addWidget(toolBar);
    contentLayout->addWidget(panel, 1);
    layout->insertWidget(index >= 0 ? index : 0, content, 1);
    return putOnPage(layout, content, page);
}

SimpleListEditor::SimpleListEditor(QWidget* parent, const QString& caption, const QString& failureText,
    const QString& page, const QString& tab, const QList<Column>& columns, int margin)
    : GridBatchEditor(parent, caption, failureText)
    , m_tab(tab)
    , m_margin(margin)
{
    initgrid(columns);
    addToolCommand(GridOp::addRow, QStringLiteral("增加"));
    addToolCommands({ GridOp::insertRow, GridOp::deleteRow, GridOp::cutCell, GridOp::copyCellEditing,
        GridOp::pasteCell, GridOp::selectAll, GridOp::moveUp, GridOp::moveDown });
    addPopupCommands({ GridOp::addRow, GridOp::insertRow, GridOp::deleteRow, GridOp::moveUp, GridOp::moveDown,
        GridOp::cutCell, GridOp::copyCellEditing, GridOp::copyCellAsJsonEditing, GridOp::pasteCell,
        GridOp::selectAll });
    putOnPage(mainLayout(), PanelGrid, page);
    PanelGrid->installEventFilter(this);
    // Gives the last column a width for the panel's present size; later sizes arrive through the
    // event filter.
    fitLastColumn();
}

void SimpleListEditor::loadData()
{
    if (!canEdit()) {
        setLoadFailed(QString());
        return;
    }
    // With another tab in front, or no main window, the method returns without fetching anything
    // and without reporting a failed load.
    if (!FormMain || FormMain->currentTab() != m_tab)
        return;
    const auto [code, list] = fetchList();
    fillRows(code, list, loadfailure::kListUnloaded,
        [this](const nlohmann::ordered_json& e) { return cellsOf(e); });
}

bool SimpleListEditor::check()
{
    // Index 0 of `codes` is the first row below the fixed ones, so FixedRows() is added back when
    // pointing at the cell. With one fixed row, index 2 means grid row 3.
    QStringList codes;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        codes << cell(1, row);
    const int quoted = simplelist::firstQuotedCode(codes);
    if (quoted < 0)
        return true;
    // The focus goes back to the offending code, so what the user types
    // next mends it.
    pointAt(1, grid->FixedRows() + quoted);
    Dialogs::message(QStringLiteral("代码中不允许有双引号！"));
    grid->setFocus();
    return false;
}

bool SimpleListEditor::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed, not consumed: the event still goes to the base class. The test
    // on `watched` keeps resizes of other filtered widgets from triggering a refit.
    if (watched == PanelGrid && event->type() == QEvent::Resize)
        fitLastColumn();
    return GridBatchEditor::eventFilter(watched, event);
}

void SimpleListEditor::fitLastColumn()
{
    // The other columns' widths are read afresh on each call, so a column widened in the meantime
    // is taken into account the next time this runs.
    const int last = grid->ColCount() - 1;
    QList<int> others;
    for (int c = 0; c < last; ++c)
        others << grid->ColWidths(c);
    grid->setColWidths(last, simplelist::fillWidth(PanelGrid->width(), others, m_margin));
}
