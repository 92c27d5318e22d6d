/*
 * Copies database fields into the grid of another editor. buildTree fills a two-level tree from
 * the main window's database list, a click on a table makes TreeViewDbClick load that table's
 * fields into this dialog's grid, and the buttons hand the selected rows to save. The ids and
 * table code taken at a click stay in the dialog, and save passes the code on for parameter rows.
 * sourceSign decides how a picked row is laid into the target row.
 */
#include "dialogs/FormSelectField.h"

#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FieldEditRules.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/GridBatchEditor.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Returns exactly count cells, so callers may index the result up to count - 1.
QStringList rowCells(const TJStringDataGrid& g, int row, int count)
{
    QStringList cells;
    cells.reserve(count);
    for (int col = 0; col < count; ++col)
        cells << g.Cells(col, row);
    return cells;
}

// Looks at every column, column 0 included, so a single filled cell makes the row count as used.
bool rowEmpty(const TJStringDataGrid& g, int row)
{
    for (int col = 0; col < g.ColCount(); ++col)
        if (!g.Cells(col, row).isEmpty())
            return false;
    return true;
}

} // namespace

TFormSelectField::TFormSelectField(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TFormSelectField"));
    setWindowTitle(QStringLiteral("选择字段"));
    // These flags replace the default set: the title bar gets maximise and close buttons but no
    // minimise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    resize(904, 568);

    auto* layout = new QVBoxLayout(this);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    TreeViewDb = new TProjectTree(splitter);
    TreeViewDb->setObjectName(QStringLiteral("TreeViewDb"));
    TreeViewDb->setHeaderHidden(true);
    grid = new TJStringDataGrid(splitter);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setCheckedCell(fieldedit::pickerCheckedColumns());
    // Two rows are the caption row and one blank row below it.
    grid->setRowColCount(2, fieldedit::kPickerColumns);
    grid->setRowHeights(0, 18);
    for (int col = 0; col < fieldedit::kPickerColumns; ++col) {
        grid->setColWidths(col, fieldedit::pickerWidth(col));
        grid->setCells(col, 0, fieldedit::pickerCaption(col));
    }
    splitter->addWidget(TreeViewDb);
    splitter->addWidget(grid);
    splitter->setStretchFactor(1, 1);
    // 220 and 684 add up to the dialog's width of 904. The stretch factor above gives width gained
    // later to the grid.
    splitter->setSizes({ 220, 684 });
    layout->addWidget(splitter, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonAdd = new QPushButton(QStringLiteral("增加"), this);
    ButtonAdd->setObjectName(QStringLiteral("ButtonAdd"));
    ButtonAdd->setDefault(true);
    ButtonInsert = new QPushButton(QStringLiteral("插入"), this);
    ButtonInsert->setObjectName(QStringLiteral("ButtonInsert"));
    ButtonExit = new QPushButton(QStringLiteral("退出"), this);
    ButtonExit->setObjectName(QStringLiteral("ButtonExit"));
    for (QPushButton* b : { ButtonAdd, ButtonInsert, ButtonExit })
        buttons->addWidget(b);
    layout->addLayout(buttons);

    connect(ButtonAdd, &QPushButton::clicked, this, [this] {
        framesupport::guarded([this] {
            save(QStringLiteral("add"));
            return true;
        });
    });
    connect(ButtonInsert, &QPushButton::clicked, this, [this] {
        framesupport::guarded([this] {
            save(QStringLiteral("insert"));
            return true;
        });
    });
    connect(ButtonExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeViewDb, &TProjectTree::Click, this, [this] {
        framesupport::guarded([this] {
            TreeViewDbClick(TreeViewDb->Selected());
            return true;
        });
    });

    buildTree();
    framesupport::centreOnScreen(*this);
}

// Each node carries its id as data, which TreeViewDbClick reads back to find the database or
// table. Entries that aren't JSON objects are skipped.
void TFormSelectField::buildTree()
{
    TreeViewDb->clear();
    sTreeDbShowSign = QStringLiteral("name");
    if (!FormMain->holdDatabaseList())
        return;
    nlohmann::ordered_json* databases = itemrules::dataOf(FormMain->gJsonDb);
    if (!databases)
        return;
    for (const auto& db : *databases) {
        if (!db.is_object())
            continue;
        QTreeWidgetItem* dbNode = TProjectTree::newNode(
            nullptr, jsonDecoded(db, "databasename"), 0, jsonText(db, "databaseid").toInt());
        // The cast is there because arrayOf takes a non-const pointer; the loop only reads.
        if (const auto* tables = itemrules::arrayOf(const_cast<nlohmann::ordered_json*>(&db), "tables"))
            for (const auto& t : *tables)
                if (t.is_object())
                    TProjectTree::newNode(dbNode,
                        treerules::itemLabel(
                            sTreeDbShowSign, jsonText(t, "tablecode"), jsonDecoded(t, "tablename")),
                        1, jsonText(t, "tableid").toInt());
        // Added after its tables, so the database enters the tree with its whole branch.
        TreeViewDb->addTopLevelItem(dbNode);
    }
    if (TreeViewDb->topLevelItemCount() > 0)
        TreeViewDb->setSelected(TreeViewDb->topLevelItem(0));
}

// Puts the selected node, at first the one buildTree chose, at the top of the tree and gives the
// tree the focus.
void TFormSelectField::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QTreeWidgetItem* node = treeSelectedNode(*TreeViewDb)) {
        TreeViewDb->setFocus();
        TreeViewDb->scrollToItem(node, QAbstractItemView::PositionAtTop);
    }
}

// Level 0 is a database, level 1 a table; deeper nodes are ignored. A database click takes its id
// and empties the grid, and only a table click goes on to request fields.
void TFormSelectField::TreeViewDbClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const int level = TProjectTree::nodeLevel(node);
    if (level == 0) {
        current_databaseid = TProjectTree::nodeData(node);
    } else if (level == 1) {
        current_databaseid = TProjectTree::nodeData(node->parent());
        current_tableid = TProjectTree::nodeData(node);
        // The node holds just a label and an id, so the table code is looked up in the main
        // window's list by database id and then table id.
        nlohmann::ordered_json* db
            = itemrules::findById(itemrules::dataOf(FormMain->gJsonDb), "databaseid", current_databaseid);
        if (const auto* table
            = itemrules::findById(itemrules::arrayOf(db, "tables"), "tableid", current_tableid))
            current_tablecode = jsonText(*table, "tablecode");
    } else {
        return;
    }

    // Cleared before the request, so a failed load leaves one blank row and not the fields of the
    // table clicked before.
    grid->ClearData();
    grid->setRowCount(grid->FixedRows() + 1);
    if (level != 1)
        return;
    loadfailure::Watch watch;
    const nlohmann::ordered_json* data
        = FormHttp->FieldsList2(QString::number(current_tableid), m_fields) == QLatin1String("ok")
        ? itemrules::dataOf(m_fields.gJsonFields)
        : nullptr;
    if (!data) {
        watch.tell(loadfailure::kFieldsUnloaded);
        return;
    }
    // At least one data row is kept. With one fixed row, 5 fields make 6 rows and an empty list
    // makes 2.
    grid->setRowCount(grid->FixedRows() + std::max<int>(int(data->size()), 1));
    int row = grid->FixedRows();
    for (const auto& element : *data) {
        if (element.is_object()) {
            const QStringList cells = fieldedit::cellsOf(element);
            for (int col = 0; col < fieldedit::kPickerColumns; ++col)
                grid->setCells(col, row, cells[col]);
        }
        // Advances for an element that isn't an object too, leaving its row blank, so rows stay in
        // step with the positions in the list.
        ++row;
    }
}

// A grid given to setTarget wins. The QPointer turns null when that grid is destroyed, and the
// parent editor's grid is then tried; null means there is nowhere to copy to, and save does
// nothing.
TJStringDataGrid* TFormSelectField::targetGrid() const
{
    if (m_target)
        return m_target;
    // Opened by an editor that names no grid: the editor's own.
    auto* editor = qobject_cast<GridBatchEditor*>(parentWidget());
    return editor ? editor->grid : nullptr;
}

void TFormSelectField::save(const QString& how)
{
    TJStringDataGrid* target = targetGrid();
    if (!target)
        return;
    const bool fieldEdit = sourceSign == QLatin1String("FieldEdit");
    const bool insert = how == QLatin1String("insert");
    // The selected run of rows, or the current row when it lies outside it.
    const TGridRect sel = grid->Selection();
    int top = sel.Top;
    int bottom = sel.Bottom;
    // With rows 3 to 5 selected, a current row of 4 copies all three, while a current row of 8
    // copies row 8 alone.
    if (grid->Row() < top || grid->Row() > bottom)
        top = bottom = grid->Row();
    // Keeps the caption row and rows past the end out of the copy. If that leaves top above
    // bottom, the loop doesn't run.
    top = std::max(top, grid->FixedRows());
    bottom = std::min(bottom, grid->RowCount() - 1);
    for (int r = top; r <= bottom; ++r) {
        const QStringList picked = rowCells(*grid, r, fieldedit::kPickerColumns);
        int targetRow;
        if (insert) {
            // A current row among the fixed rows is moved to the first data row, so that nothing
            // is inserted into the captions.
            if (target->Row() < target->FixedRows())
                target->setRow(target->FixedRows());
            target->insertRow();
            targetRow = target->Row();
        } else {
            const int last = target->RowCount() - 1;
            // The last row is reused only when it holds nothing at all: a
            // typed description in it would be overwritten.
            if (last < target->FixedRows() || !rowEmpty(*target, last))
                target->addRow();
            targetRow = target->RowCount() - 1;
        }
        // Starts from what the target row already holds, so cells the pick doesn't set are written
        // back unchanged.
        QStringList cells = rowCells(*target, targetRow, target->ColCount());
        // Only the parameter row is given the table code, which comes from the last table click
        // and not from the picked row.
        if (fieldEdit)
            fieldedit::pickIntoFieldRow(picked, cells);
        else
            fieldedit::pickIntoParamRow(picked, current_tablecode, cells);
        // Column 0 is left alone. The second bound guards the index, as the pick functions receive
        // cells by reference.
        for (int col = 1; col < target->ColCount() && col < cells.size(); ++col)
            target->setCells(col, targetRow, cells[col]);
        // Keeps the picked order: three rows inserted at row 4 land in 4, 5 and 6. Without the
        // move each would go in at the place of the one before and they would end up reversed.
        if (insert)
            target->setRow(targetRow + 1);
    }
}
