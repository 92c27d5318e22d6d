/*
 * Edits the fields of the table shown on the main window's database page in one grid and sends
 * them as a whole list. The first showEvent() settles the layout and the user's rights before the
 * base class loads the rows through loadData(). For a save, the overrides check the rows, pick and
 * convert those to send, and refresh the main window. The rules in fieldedit count data rows from
 * 0 while the grid counts its fixed rows too, so row numbers are shifted between the two. The code
 * tab is built from the grid's cells and saves nothing.
 */
#include "dialogs/FormFieldEdit.h"

#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FormFieldValue.h"
#include "dialogs/FormSelectField.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString kLoadFailed = QStringLiteral("加载数据表失败！");

// The tree node of the table whose fields the page shows: the editor loads
// and saves that table, whatever the tree selects now.
QTreeWidgetItem* shownTableNode()
{
    const int id = FormMain ? FormMain->shownTableId() : 0;
    if (id <= 0)
        return nullptr;
    // The level is tested along with the id, because a database node at level 0 may carry the same
    // number as a table.
    for (QTreeWidgetItem* node : FormMain->TreeViewDb->allNodes())
        if (TProjectTree::nodeLevel(node) == 1 && TProjectTree::nodeData(node) == id)
            return node;
    return nullptr;
}

bool tableSelected()
{
    return shownTableNode() != nullptr;
}

} // namespace

TFormFieldEdit::TFormFieldEdit(QWidget* parent)
    : GridBatchEditor(parent, QStringLiteral("编辑字段"), QStringLiteral("建字段失败"))
{
    setObjectName(QStringLiteral("TFormFieldEdit"));
    QList<Column> columns;
    // Starts at 1, so entry 0 of the list describes grid column 1; fieldColumn(0) is not passed
    // on.
    for (int col = 1; col < fieldedit::kFieldColumns; ++col)
        columns.append(
            { QString::fromUtf8(fieldedit::fieldColumn(col).caption), fieldedit::fieldColumn(col).width });
    initgrid(columns, fieldedit::checkedColumns());

    addToolButton(QStringLiteral("批量添加"), [this] { batchAdd(); });
    addToolCommands({ GridOp::addRow, GridOp::insertRow, GridOp::deleteRow, GridOp::cutCell,
        GridOp::copyCellEditing, GridOp::pasteCell, GridOp::selectAll, GridOp::moveUp, GridOp::moveDown,
        GridOp::colChecked, GridOp::colNoChecked, GridOp::colReverseChecked });
    addFoldButton(4, 21);
    addFreezeButton(3, { 150, 200 }, { 128, 128 });
    m_valueSource = addToolButton(QStringLiteral("取值"), [this] { pickValueSource(); });
    addPopupCommands({ GridOp::addRow, GridOp::insertRow, GridOp::deleteRow, GridOp::moveUp, GridOp::moveDown,
        GridOp::cutCell, GridOp::copyCellEditing, GridOp::copyCellAsJsonEditing, GridOp::pasteCell,
        GridOp::colChecked, GridOp::colNoChecked, GridOp::colReverseChecked, GridOp::selectAll });
    PopupMenuFieldGrid = PopupMenuGrid;
    PopupMenuFieldGrid->setObjectName(QStringLiteral("PopupMenuFieldGrid"));

    EditTablename = new QLineEdit(this);
    EditTablename->setObjectName(QStringLiteral("EditTablename"));
    EditTablename->setReadOnly(true);
    EditTablename->setFrame(false);
    EditTablename->setMinimumWidth(240);
    ToolBar->addWidget(EditTablename);

    buildTabs();
    resize(1170, 587);
}

void TFormFieldEdit::buildTabs()
{
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));

    // "字段": the frame's tool bar and grid panel.
    auto* fields = new QWidget;
    auto* fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(0, 0, 0, 0);
    // removeWidget() takes a widget out of the layout without deleting it; adding it to the page's
    // layout then makes the page its parent, so it shows and hides with the tab.
    mainLayout()->removeWidget(ToolBar);
    mainLayout()->removeWidget(PanelGrid);
    fieldsLayout->addWidget(ToolBar);
    fieldsLayout->addWidget(PanelGrid, 1);
    PageControl->addTab(fields, QStringLiteral("字段"));

    // "索引": laid out only; nothing fills or saves it.
    PanelIndex = new QWidget;
    PanelIndex->setObjectName(QStringLiteral("PanelIndex"));
    auto* indexLayout = new QVBoxLayout(PanelIndex);
    indexLayout->setContentsMargins(0, 0, 0, 0);
    auto* indexBar = new QToolBar(PanelIndex);
    indexBar->setObjectName(QStringLiteral("ToolBarIndex"));
    for (const char* text : { "添加", "插入", "删除", "上移" }) {
        m_indexCommands << indexBar->addAction(QString::fromUtf8(text));
        m_indexCommands.back()->setToolTip(QString::fromUtf8(text));
    }
    indexLayout->addWidget(indexBar);
    gridIndex = new TJStringDataGrid(PanelIndex);
    gridIndex->setObjectName(QStringLiteral("gridIndex"));
    gridIndex->setRowColCount(2, 3);
    gridIndex->setRowHeights(0, 18);
    gridIndex->setColWidths(0, 0);
    gridIndex->setColWidths(1, 188);
    gridIndex->setColWidths(2, 328);
    gridIndex->setCells(0, 0, QStringLiteral("id"));
    gridIndex->setCells(1, 0, QStringLiteral("代码"));
    gridIndex->setCells(2, 0, QStringLiteral("名称"));
    // The shared popup; its items act on the field grid.
    gridIndex->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(gridIndex, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PopupMenuFieldGrid->popup(gridIndex->viewport()->mapToGlobal(pos)); });
    indexLayout->addWidget(gridIndex, 1);
    PageControl->addTab(PanelIndex, QStringLiteral("索引"));

    // "代码": the create-table preview.
    auto* code = new QWidget;
    auto* codeLayout = new QVBoxLayout(code);
    codeLayout->setContentsMargins(0, 0, 0, 0);
    auto* codeBar = new QToolBar(code);
    codeBar->setObjectName(QStringLiteral("ToolBarCode"));
    RichEditCopyCode = new QPlainTextEdit(code);
    RichEditCopyCode->setObjectName(QStringLiteral("RichEditCopyCode"));
    RichEditCopyCode->setReadOnly(true);
    RichEditCopyCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEditCopyCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEditCopyCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QAction* copy = codeBar->addAction(QStringLiteral("复制"), this, [this] {
        // The selection with the line breaks the script files use.
        QString text = RichEditCopyCode->textCursor().selectedText();
        text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
        if (!text.isEmpty())
            QApplication::clipboard()->setText(text);
    });
    copy->setToolTip(QStringLiteral("复制"));
    codeBar->addAction(QStringLiteral("全选"), RichEditCopyCode, &QPlainTextEdit::selectAll)
        ->setToolTip(QStringLiteral("全选"));
    codeLayout->addWidget(codeBar);
    codeLayout->addWidget(RichEditCopyCode, 1);
    PageControl->addTab(code, QStringLiteral("代码"));

    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        // Index 2 is the code tab by the order of the addTab() calls above, so a tab put before it
        // shifts the number. The text is rebuilt at every entry, which keeps it in step with edits
        // made in between.
        if (index == 2)
            createCode();
    });
    mainLayout()->insertWidget(0, PageControl, 1);
}

fieldedit::CellAt TFormFieldEdit::dataCells() const
{
    // With one fixed row, data row 0 is grid row 1. The offset is taken once, but the cells are
    // read from the grid at each call, so the function sees later edits.
    const int first = grid->FixedRows();
    return [this, first](int col, int row) { return grid->Cells(col, row + first); };
}

int TFormFieldEdit::dataRowCount() const
{
    return grid->RowCount() - grid->FixedRows();
}

QString TFormFieldEdit::tableId() const
{
    // Asked anew at each call, not stored. It does not test that a table is shown: loadData() does
    // so first, and sendList() relies on m_view.
    return QString::number(FormMain->shownTableId());
}

void TFormFieldEdit::showEvent(QShowEvent* event)
{
    // The layout is settled once, at the first show, so `sign` must be set before that; a later
    // change of it has no effect.
    if (!m_laidOut) {
        m_laidOut = true;
        // Off the database page nothing is loaded, and saving the empty grid
        // would wipe the selected table's fields.
        m_view = sign == QLatin1String("view") || !tableSelected()
            || FormMain->currentTab() != QLatin1String("Db");
        // Kept apart from m_view: a user without the right still gets the full columns, but
        // setReadonly() below stops the changes.
        m_mayChange = !FormMain->isReadonly(QStringLiteral("db"), QStringLiteral("u"));
        // Titled by the table it edits; with none shown (a database node),
        // by the node the tree selects.
        QTreeWidgetItem* node = shownTableNode();
        if (!node)
            node = treeSelectedNode(*FormMain->TreeViewDb);
        if (node)
            setWindowTitle(node->text(0));
    }
    const bool first = !m_view && !isMaximized();
    GridBatchEditor::showEvent(event); // loads on the first show
    if (m_view) {
        ButtonOk->setEnabled(false);
        ButtonApplcation->setEnabled(false);
        // Column 9 takes the room of columns 10 to 30. Hidden at width 0, those keep their cells,
        // so the code tab can still read them.
        grid->setColWidths(9, 500);
        for (int col = 10; col <= 30; ++col)
            grid->setColWidths(col, 0);
        grid->setEditing(false);
        grid->setOptions(grid->Options() & ~TGridOptions(goEditing));
    } else if (first) {
        showMaximized();
    }
    if ((m_view || !m_mayChange) && !readOnly()) {
        // The view layout saves nothing, and a user without the design
        // rights changes nothing: nothing changes the rows or the indexes,
        // and the value sources can still be looked at.
        setReadonly();
        m_valueSource->setEnabled(true);
        gridIndex->refuseChanges();
        for (QAction* a : m_indexCommands)
            a->setEnabled(false);
    }
    // currentChanged fires only on a change of tab, so starting from the first one makes the next
    // visit to the code tab rebuild its text.
    PageControl->setCurrentIndex(0);
    grid->setFocus();
}

void TFormFieldEdit::loadData()
{
    if (FormMain->currentTab() != QLatin1String("Db"))
        return;
    // Cleared before the table is looked up, so that no rows of an earlier load stay when none is
    // shown.
    grid->ClearData();
    QTreeWidgetItem* node = shownTableNode();
    // The list goes by reference, so fillFromList() sees gJsonFields as the request left it,
    // whichever argument is evaluated first; a parameter by value could hold the list from before
    // the request.
    if (node)
        fillFromList(FormHttp->FieldsList(tableId()), FormMain->gJsonFields);

    const int databaseId = node ? TProjectTree::nodeData(node->parent()) : 0;
    const int id = node ? TProjectTree::nodeData(node) : 0;
    nlohmann::ordered_json* database
        = itemrules::findById(itemrules::dataOf(FormMain->gJsonDb), "databaseid", databaseId);
    // Without a match the code and name keep their last values, empty until a load has found the
    // table.
    if (const nlohmann::ordered_json* table
        = itemrules::findById(itemrules::arrayOf(database, "tables"), "tableid", id)) {
        current_tableCode = jsonText(*table, "tablecode");
        current_tableName = jsonDecoded(*table, "tablename");
    }
    EditTablename->setText(current_tableName + QLatin1Char(' ') + current_tableCode);
}

bool TFormFieldEdit::fillFromList(const QString& code, const JsonRef& list)
{
    return fillRows(code, list, kLoadFailed, &fieldedit::cellsOf);
}

bool TFormFieldEdit::checkFields()
{
    gFieldKeys = QStringLiteral("desc");
    // checkRows() reports a data row counted from 0, so with one fixed row its row 2 is grid row
    // 3.
    const std::optional<fieldedit::CheckFailure> failure
        = fieldedit::checkRows(dataCells(), dataRowCount(), FormMain->gAllFieldTypes);
    if (!failure)
        return true;
    // The focus goes back to the grid on the offending cell, so what the user
    // types next mends it.
    pointAt(failure->col, failure->row + grid->FixedRows());
    Dialogs::message(failure->message);
    grid->setFocus();
    return false;
}

bool TFormFieldEdit::check()
{
    return checkFields();
}

bool TFormFieldEdit::keepRow(int row) const
{
    // The base class passes grid rows; the offset that dataCells() adds is taken off first, or the
    // rule would read a row further down.
    return fieldedit::sendsRow(dataCells(), row - grid->FixedRows());
}

BatchRow TFormFieldEdit::rowAt(int row) const
{
    return fieldedit::fieldRow(dataCells(), row - grid->FixedRows());
}

QString TFormFieldEdit::sendList(const QString& insertList)
{
    // The list replaces the table's fields, so this second barrier behind the disabled buttons
    // keeps a view layout, perhaps with an empty grid, from wiping them.
    if (m_view)
        return notSent();
    return FormHttp->FieldsNewMuti(tableId(), insertList);
}

void TFormFieldEdit::reloadMain()
{
    FormMain->loadGridDb();
}

bool TFormFieldEdit::readStored(const nlohmann::ordered_json*& data)
{
    return readStoredPage(
        &TFormMain::loadGridDb, &TFormMain::gJsonFields,
        [] { return QString::number(FormMain->shownTableId()); }, data);
}

void TFormFieldEdit::createCode()
{
    const QString text
        = fieldedit::createTableText(current_tableCode, current_tableName, dataCells(), dataRowCount());
    // The memo is given plain \n breaks; the tab's copy command puts \r\n on the clipboard again.
    RichEditCopyCode->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TFormFieldEdit::batchAdd()
{
    auto* picker = new TFormSelectField(this);
    picker->sourceSign = QStringLiteral("FieldEdit");
    picker->setTarget(grid);
    ModalRunner::exec(*picker);
}

void TFormFieldEdit::pickValueSource()
{
    // One picker serves every use, so its target and view-only state are set anew each time, and
    // before exec: its show sequence reads the target's current row and enables the apply options
    // by that state.
    TFormFieldValue* picker = TFormFieldValue::forEditor();
    picker->setTarget(grid);
    // The read-only layout changes nothing, here or on the service.
    picker->setViewOnly(m_view || !m_mayChange);
    ModalRunner::exec(*picker);
}
