/*
 * Fills a grid with one kind of an interface's parameters, lets the user edit them, and sends them
 * back as a complete list. The constructor fixes the kind in sParamType, and each request
 * afterwards uses it together with the id from interfaceId(). Loading turns list elements into
 * cells through cellsOf(), and saving turns rows back through rowAt(), so both must follow the
 * member order of paramrow::kMembers. check() looks for duplicate codes and for characters that
 * would break the parameter text. readStored() and inSentList() give access to what the service
 * holds for the same kind.
 */
#include "dialogs/FormParamEdit.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/InterfaceDialogRules.h"
#include "dialogs/InterfaceTree.h"
#include "dialogs/SimpleListEditor.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/ParamRow.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QTabWidget>

namespace {

// The cells shown decoded: value, name and comment travel percent-encoded.
bool decodedColumn(int col)
{
    // Grid columns are one ahead of the member index, as column 0 holds the id: column 2 here is
    // kMembers[1].
    return col == 2 || col == 3 || col == 10;
}

} // namespace

// Entry i describes grid column i + 1, since the id in column 0 has no entry. check() depends on
// this when it names a column by columns()[col - 1].
const QList<GridBatchEditor::Column>& TFormParamEdit::columns()
{
    static const QList<Column> list { { QStringLiteral("参数"), 100 }, { QStringLiteral("值"), 60 },
        { QStringLiteral("说明"), 100 }, { QStringLiteral("类型"), 70 }, { QStringLiteral("长度"), 40 },
        { QStringLiteral("精度"), 40 }, { QStringLiteral("主键"), 40 }, { QStringLiteral("非空"), 40 },
        { QStringLiteral("默认值"), 60 }, { QStringLiteral("注释"), 40 }, { QStringLiteral("表代码"), 40 },
        { QStringLiteral("子表"), 40 }, { QStringLiteral("真实主键"), 60 }, { QStringLiteral("自增id"), 40 },
        { QStringLiteral("新建时间"), 60 }, { QStringLiteral("修改时间"), 60 },
        { QStringLiteral("校验重复"), 60 }, { QStringLiteral("根据主键校验"), 60 },
        { QStringLiteral("状态"), 40 }, { QStringLiteral("汉字"), 40 }, { QStringLiteral("筛选"), 40 },
        { QStringLiteral("顺序"), 40 }, { QStringLiteral("新建用户"), 60 },
        { QStringLiteral("修改用户"), 60 }, { QStringLiteral("新建"), 40 }, { QStringLiteral("修改"), 40 },
        { QStringLiteral("删除"), 40 }, { QStringLiteral("列表"), 40 }, { QStringLiteral("信息"), 40 },
        { QStringLiteral("多选"), 40 }, { QStringLiteral("多选条件"), 60 },
        { QStringLiteral("过滤区间"), 60 }, { QStringLiteral("取值"), 60 }, { QStringLiteral("新建2"), 40 },
        { QStringLiteral("修改2"), 40 }, { QStringLiteral("列表2"), 40 } };
    return list;
}

// These are grid column numbers, not indexes into columns(): 7 is "主键", which is entry 6 of that
// list. Inserting a column means renumbering this text, decodedColumn() and the text columns in
// check().
QString TFormParamEdit::checkedColumns()
{
    return QStringLiteral("7,8,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,34,35,36");
}

// Yields the id followed by one cell per member, in kMembers order. FormFunction must exist before
// the call, as it is dereferenced at once.
QStringList TFormParamEdit::cellsOf(const nlohmann::ordered_json& element)
{
    const TFormFunction& f = *FormFunction;
    QStringList cells;
    cells.reserve(paramrow::kMemberCount + 1);
    cells << jsonText(element, "id");
    for (int k = 0; k < paramrow::kMemberCount; ++k) {
        const int col = k + 1;
        const char* key = paramrow::kMembers[k];
        // The decoding test comes before the number test, so a column listed in decodedColumn() is
        // decoded whatever its kind. Number members pass through zeroToEmpty(), and the rest are
        // taken as plain text.
        if (decodedColumn(col))
            cells << jsonDecoded(element, key);
        else if (paramrow::kindOf(k) == paramrow::Kind::number)
            cells << f.zeroToEmpty(jsonText(element, key));
        else
            cells << jsonText(element, key);
    }
    return cells;
}

TFormParamEdit::TFormParamEdit(QWidget* parent)
    : GridBatchEditor(parent, QStringLiteral("编辑接口参数"), QStringLiteral("建接口失败"))
{
    setObjectName(QStringLiteral("TFormParamEdit"));
    // The kind is read once, here. Changing the parameter page later does not alter what this
    // editor loads or replaces. Without a main window, page index 0 decides.
    sParamType = interfacedialogs::paramKind(FormMain ? FormMain->PageControlParam->currentIndex() : 0);
    initgrid(columns(), checkedColumns());
    addToolButton(QStringLiteral("增加"), [this] { multiAdd(); });
    addToolCommand(GridOp::addRow, QStringLiteral("增加"));
    addToolCommands({ GridOp::insertRow, GridOp::deleteRow, GridOp::cutCell, GridOp::copyCellEditing,
        GridOp::pasteCell, GridOp::selectAll, GridOp::moveUp, GridOp::moveDown });
    addPopupCommands({ GridOp::addRow, GridOp::insertRow, GridOp::deleteRow, GridOp::cutCell,
        GridOp::copyCellEditing, GridOp::copyCellAsJsonEditing, GridOp::pasteCell, GridOp::selectAll,
        GridOp::moveUp, GridOp::moveDown });
    QAction* fold = addFoldButton(4, 21);
    fold->setText(QStringLiteral("本列反选"));
    fold->setToolTip(QStringLiteral("本列反选"));
    addFreezeButton(4, { 400, 100, 200 }, { 100, 60, 100 });
    // The page "内容" holds the tool bar and the grid panel.
    PageControl = putOnPage(mainLayout(), ToolBar, PanelGrid, QStringLiteral("内容"));
}

QString TFormParamEdit::interfaceId() const
{
    // Never a folder's id: sent as an interface id, it would overwrite the
    // parameters of the interface that has that id.
    return interfacetree::shownInterfaceId();
}

void TFormParamEdit::showEvent(QShowEvent* event)
{
    GridBatchEditor::showEvent(event);
    if (!isMaximized())
        showMaximized();
}

void TFormParamEdit::loadData()
{
    // The grid is emptied before the id is looked up, so rows of an earlier load do not remain
    // when no interface is selected. In that case no request is made either.
    grid->ClearData();
    const QString id = interfaceId();
    if (id.isEmpty()) {
        setLoadFailed(QString());
        return;
    }
    fillFromList(FormHttp->InterfacesDetailList(id, sParamType), FormMain->gJsonInterfacesDetail);
}

bool TFormParamEdit::fillFromList(const QString& code, const JsonRef& list)
{
    // Saving stays off after a failed list, as the empty grid would wipe the
    // kind's parameters on the service.
    return fillRows(code, list, loadfailure::kListUnloaded, &TFormParamEdit::cellsOf);
}

// Runs two passes: first duplicates over the codes of the whole grid, then forbidden characters in
// the rows that keepRow() accepts. Each failure selects the cell, tells the user and returns
// false, so one problem is reported at a time.
bool TFormParamEdit::check()
{
    // Blank codes are collected too, which keeps list index and grid row in step.
    QStringList codes;
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row)
        codes << cell(1, row);
    const auto [first, second] = interfacedialogs::duplicateCodes(codes);
    (void)first;
    // The second of the two equal codes is the one pointed at. Its index counts from the first
    // data row: with one fixed row, index 3 is grid row 4.
    if (second >= 0) {
        const int row = grid->FixedRows() + second;
        pointAt(1, row);
        Dialogs::message(QStringLiteral("代码重复：") + cell(1, row));
        // The focus goes back to the offending code.
        grid->setFocus();
        return false;
    }
    // The members the interface record's parameter text is built from, as
    // they are sent: the code rule has made a comma in a code full-width.
    const int textCols[] = { 1, 2, 3, 4, 33 };
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        if (!keepRow(row))
            continue;
        for (const int col : textCols) {
            // Column 1 is tested after paramCode(), as rowAt() hands its cells to paramRow() for
            // sending, while the other columns are tested as typed. Testing the raw code would
            // reject a comma that the conversion has already replaced.
            const QString sent = col == 1 ? paramrow::paramCode(cell(1, row)) : cell(col, row);
            if (!interfacedialogs::breaksParameterText(sent))
                continue;
            // The message counts data rows from 1: with one fixed row, grid row 3 is reported as
            // row 2. A hit in column 33 is named by entry 32, "取值".
            pointAt(col, row);
            Dialogs::message(QStringLiteral("第%1行的%2中不允许有“,”或“&”！")
                                 .arg(row - grid->FixedRows() + 1)
                                 .arg(columns()[col - 1].caption));
            grid->setFocus();
            return false;
        }
    }
    return true;
}

// A row whose code is empty or only blanks does not count as a parameter, even when other cells
// are filled.
bool TFormParamEdit::keepRow(int row) const
{
    return !cell(1, row).trimmed().isEmpty();
}

// The cells start at column 1, so the id is left out and list index k matches kMembers[k].
BatchRow TFormParamEdit::rowAt(int row) const
{
    QStringList cells;
    cells.reserve(paramrow::kMemberCount);
    for (int col = 1; col <= paramrow::kMemberCount; ++col)
        cells << cell(col, row);
    return paramrow::paramRow(cells);
}

// The id is asked for again at sending time. With no interface shown, nothing goes to the service
// and the result of notSent() is returned instead.
QString TFormParamEdit::sendList(const QString& insertList)
{
    const QString id = interfaceId();
    if (id.isEmpty())
        return notSent();
    return FormHttp->InterfacesDetailNewMuti(id, insertList, sParamType);
}

bool TFormParamEdit::readStored(const nlohmann::ordered_json*& data)
{
    // The kind's list as the editor loads it; the page shows the interface
    // record, which the reload after "ok" reads.
    const QString id = interfaceId();
    // Cleared before the early return, so a caller never finds an old pointer after a failure. On
    // success the pointer refers into gJsonInterfacesDetail and does not own the data.
    data = nullptr;
    if (id.isEmpty() || FormHttp->InterfacesDetailList(id, sParamType) != QLatin1String("ok"))
        return false;
    data = itemrules::dataOf(FormMain->gJsonInterfacesDetail);
    return data != nullptr;
}

bool TFormParamEdit::inSentList(const nlohmann::ordered_json& element) const
{
    // An element without a "paramType" member counts as belonging to this kind. With sParamType
    // "get", an element marked "post" is left out.
    return !element.contains("paramType") || jsonText(element, "paramType") == sParamType;
}

void TFormParamEdit::reloadMain()
{
    // Switched off before loadGridInterfaces(), so that the reload already runs with the new
    // value.
    FormMain->autoChangeParamTabindex = false;
    FormMain->loadGridInterfaces();
}

void TFormParamEdit::multiAdd()
{
    // The picker's parent is this editor: it adds the picked fields to the
    // parent's `grid`.
    DialogFactory::launch(
        QStringLiteral("TFormSelectField"), this, { { "sourceSign", QStringLiteral("ParamEdit") } });
}
