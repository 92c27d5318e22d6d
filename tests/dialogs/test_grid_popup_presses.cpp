// Where a right press lands decides what a grid's popup offers and what its
// commands act on, in the main window's grids and in the batch editors alike:
// a press anywhere on a row (the blank strip right of its last column
// included) makes that row current, a press on a cell (a frozen one included)
// makes that cell current, and a press on a header row or below the last row
// offers no command that acts on a row or a cell. Each sequence is judged by
// what the service stored.
#include "ListDialogFixture.h"
#include "StoredListSupport.h"
#include "controls/GridPressSupport.h"

#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FormFieldEdit.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/GridBatchEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QUrl>

using nlohmann::ordered_json;

namespace {

using gridtest::offered;
using gridtest::rightPressForPopup;

enum class Where { cell, rightOfLastColumn, belowLastRow, headerRow };

// The point of a press on `grid`: on cell (col, row), right of row `row`'s
// last column, below the last row, or on header row `row`.
QPoint pointOf(const TJStringDataGrid& grid, Where where, int col, int row)
{
    const QRect last = grid.CellRect(grid.ColCount() - 1, grid.RowCount() - 1);
    switch (where) {
    case Where::cell: return grid.CellRect(col, row).center();
    case Where::rightOfLastColumn: return { last.right() + 20, grid.CellRect(1, row).center().y() };
    case Where::belowLastRow: return { grid.CellRect(1, 1).center().x(), last.bottom() + 20 };
    case Where::headerRow: return grid.CellRect(col, row).center();
    }
    return {};
}





using storedlists::choose;
using storedlists::kDemoCodes;
using storedlists::storedCodes;
using storedlists::storedMembers;
using storedlists::commandOf;

// The stored test data as records "v1|v2|v3|v4", one value per field of the
// four-field table.
QStringList storedRecords(const ordered_json& list)
{
    QStringList values;
    for (const QString& value : storedMembers(list, "fieldvalue"))
        values << QUrl::fromPercentEncoding(value.toUtf8());
    QStringList out;
    for (int i = 0; i + 3 < values.size(); i += 4)
        out << values.mid(i, 4).join('|');
    return out;
}

class GridPopupPressTest : public ListDialogTest {
protected:
    GridBatchEditor* openHeld(const QString& className)
    {
        modal.then(hold());
        launch(className);
        auto* e = held<GridBatchEditor>();
        if (e) {
            EXPECT_TRUE(testsupport::showActive(*e));
        }
        return e;
    }
};


} // namespace

// The 错误码 page fits its last column to the panel less a margin, so every
// row ends in a blank strip. With `ok` current, a press on 999's row, its
// strip included, then 删除 and 是, deletes 999; a press that hits no row
// offers neither 删除 nor 属性, and nothing is deleted.
TEST_F(GridPopupPressTest, TheErrorCodePagesPopupActsOnTheRowPressed)
{
    struct Case {
        const char* name;
        Where where;
        QPoint cell;
        QStringList offers;
        QStringList stored;
    };
    const QStringList all { "增加", "删除", "批量编辑", "属性", "复制", "复制为json串", "全选" };
    const QStringList noRow { "增加", "批量编辑", "全选" };
    const Case cases[] = {
        { "999's code", Where::cell, { 1, 3 }, all, { "ok|成功", "210|代码重复" } },
        { "right of 999's description", Where::rightOfLastColumn, { -1, 3 }, all,
            { "ok|成功", "210|代码重复" } },
        { "below the last row", Where::belowLastRow, {}, noRow, kDemoCodes },
        { "the header row", Where::headerRow, { 2, 0 }, noRow, kDemoCodes },
    };
    const ordered_json original = storeList("ErrorCodeList");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        storeList("ErrorCodeList") = original;
        TFormMain& w = openOn(kErrorCodePage);
        ASSERT_TRUE(testsupport::showActive(w));
        w.loadGridErrorCode();
        MainGrid& g = *w.gridErrorCode;
        ASSERT_EQ(g.Cells(1, 3), "999");
        ASSERT_LT(g.CellRect(2, 3).right() + 20, g.viewport()->width());
        g.setRow(1);
        rightPressForPopup(g, pointOf(g, c.where, c.cell.x(), c.cell.y()));
        auto* menu = w.findChild<QMenu*>(QStringLiteral("PopupMenuGridErrorCode"));
        EXPECT_EQ(offered(menu), c.offers);
        EXPECT_EQ(g.Row(), c.offers == noRow ? 1 : 3);
        if (c.offers.contains("删除"))
            dialogs.answerYes();
        choose(menu, "删除");
        EXPECT_EQ(dialogs.texts().size(), c.offers.contains("删除") ? 1 : 0);
        EXPECT_EQ(storedCodes(storeList("ErrorCodeList")), c.stored);
        window.reset();
    }
}

// The test-data editor opens maximized and its four columns leave most of
// each row blank. 删除 after a press right of 李四's record deletes 李四;
// after a press below the records or on a header row neither 删除 nor 下移 is
// offered and 提交 stores both records as they were.
TEST_F(GridPopupPressTest, TheTestDataEditorsPopupActsOnTheRecordPressed)
{
    struct Case {
        const char* name;
        Where where;
        QPoint cell;
        const char* item;
        QStringList offers;
        QStringList stored;
    };
    const QStringList all { "添加", "插入", "删除", "上移", "下移", "剪切", "复制", "粘贴", "全选" };
    const QStringList rowOnly { "添加", "插入", "删除", "上移", "下移", "全选" };
    const QStringList noRow { "添加", "全选" };
    const QStringList both { "1|张三|1|10", "2|李四|2|20" };
    const Case cases[] = {
        { "right of 李四's record, 删除", Where::rightOfLastColumn, { -1, 3 }, "删除", rowOnly,
            { "1|张三|1|10" } },
        { "李四's name, 删除", Where::cell, { 2, 3 }, "删除", all, { "1|张三|1|10" } },
        { "below the records, 删除", Where::belowLastRow, {}, "删除", noRow, both },
        { "below the records, 下移", Where::belowLastRow, {}, "下移", noRow, both },
        { "the captions, 删除", Where::headerRow, { 2, 0 }, "删除", noRow, both },
        { "the field codes, 下移", Where::headerRow, { 2, 1 }, "下移", noRow, both },
    };
    const ordered_json original = storeList("DbTestDataList/101");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        storeList("DbTestDataList/101") = original;
        TFormMain& w = openDemoProject();
        showTableTestData(w, 101);
        ASSERT_EQ(storedRecords(storeList("DbTestDataList/101")), both);
        GridBatchEditor* e = openHeld(QStringLiteral("TFormDbTestDataEdit"));
        ASSERT_NE(e, nullptr);
        TJStringDataGrid& g = *e->grid;
        ASSERT_EQ(g.FixedRows(), 2);
        ASSERT_EQ(QPoint(g.Col(), g.Row()), QPoint(1, 2));
        ASSERT_LT(g.CellRect(g.ColCount() - 1, 3).right() + 20, g.viewport()->width());
        rightPressForPopup(g, pointOf(g, c.where, c.cell.x(), c.cell.y()));
        EXPECT_EQ(offered(e->PopupMenuGrid), c.offers);
        choose(e->PopupMenuGrid, c.item);
        QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
        EXPECT_TRUE(closed());
        EXPECT_EQ(storedRecords(storeList("DbTestDataList/101")), c.stored);
        EXPECT_EQ(dialogs.texts(), QStringList());
        window.reset();
    }
}

// With 冻结 on in the field editor, 粘贴 after a press on sex's frozen code
// writes the code, not the comment of the column that was current; after a
// press on the header row it is not offered and nothing changes. The index
// tab's grid shares the popup, whose commands act on the field grid: a press
// there hits no row of it.
TEST_F(GridPopupPressTest, TheFieldEditorsPasteActsOnTheFrozenCellPressed)
{
    struct Case {
        const char* name;
        Where where;
        QPoint cell;
        QStringList codes;
        QStringList comments;
    };
    const QStringList comments { "主键", "登录名", "", "所属部门" };
    const Case cases[] = {
        { "sex's frozen code", Where::cell, { 1, 3 }, { "Id", "User_name", "Email", "Dept_id" }, comments },
        { "the header over the codes", Where::headerRow, { 1, 0 }, { "Id", "User_name", "Sex", "Dept_id" },
            comments },
    };
    const ordered_json original = storeList("FieldsList/101");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        storeList("FieldsList/101") = original;
        TFormMain& w = openDemoProject();
        w.selectPage(1);
        w.initDb();
        selectNode(w.TreeViewDb, 101, false);
        w.TreeViewDbClick();
        modal.then(hold());
        launch(QStringLiteral("TFormFieldEdit"), { { "sign", QString() } });
        auto* e = held<TFormFieldEdit>();
        ASSERT_NE(e, nullptr);
        ASSERT_TRUE(testsupport::showActive(*e));
        TJStringDataGrid& g = *e->grid;
        ASSERT_EQ(g.Cells(1, 3), "sex");
        commandOf(e->ToolBar, "冻结")->trigger();
        ASSERT_EQ(g.FixedCols(), 3);
        g.setRow(1);
        g.setCol(9); // 注释
        QApplication::clipboard()->setText("email");
        rightPressForPopup(g, pointOf(g, c.where, c.cell.x(), c.cell.y()));
        const bool onCell = c.where == Where::cell;
        EXPECT_EQ(commandOf(e->PopupMenuGrid, "粘贴")->isEnabled(), onCell);
        EXPECT_EQ(commandOf(e->PopupMenuGrid, "剪切")->isEnabled(), onCell);
        choose(e->PopupMenuGrid, "粘贴");
        QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList());
        ASSERT_TRUE(closed());
        const ordered_json& fields = storeList("FieldsList/101");
        EXPECT_EQ(storedMembers(fields, "code"), c.codes);
        QStringList stored;
        for (const QString& comment : storedMembers(fields, "comment"))
            stored << QUrl::fromPercentEncoding(comment.toUtf8());
        EXPECT_EQ(stored, c.comments);
        window.reset();
    }

    TFormMain& w = openDemoProject();
    w.selectPage(1);
    w.initDb();
    selectNode(w.TreeViewDb, 101, false);
    w.TreeViewDbClick();
    modal.then(hold());
    launch(QStringLiteral("TFormFieldEdit"), { { "sign", QString() } });
    auto* e = held<TFormFieldEdit>();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(testsupport::showActive(*e));
    e->PageControl->setCurrentIndex(1);
    rightPressForPopup(*e->gridIndex, e->gridIndex->CellRect(1, 1).center());
    EXPECT_EQ(offered(e->PopupMenuFieldGrid), QStringList({ "添加", "全选" }));
    e->PopupMenuFieldGrid->hide();
}

// 编辑参数值 shows each parameter's 说明 and 参数 as labels in fixed columns
// and the value beside them. A right press on password's 参数 makes its row
// current in the value column, so Ctrl+V gives password the new value and
// the labels stay.
TEST_F(GridPopupPressTest, TheValueEditorsLabelsAreNoCellAPressMakesCurrent)
{
    TFormMain& w = openDemoProject();
    w.initInterfaces();
    for (QTreeWidgetItem* n : w.TreeViewInterface->allNodes())
        if (TProjectTree::nodeData(n) == 201)
            w.TreeViewInterface->setSelected(n);
    w.PageControlParam->setCurrentIndex(1);
    w.autoChangeParamTabindex = false;
    w.loadGridInterfaces();
    modal.then(hold());
    launch(QStringLiteral("TFormInterfaceValue"), { { "sign", "post" } });
    auto* v = held<TFormInterfaceValue>();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(testsupport::showActive(*v));
    TJStringDataGrid& g = *v->grid;
    ASSERT_EQ(g.FixedCols(), 3);
    ASSERT_EQ(g.Cells(2, 2), "password");
    const QString label = g.Cells(1, 2);
    const int before = sent("InterfacesDetailUpdateValue");
    for (int col : { 1, 2 }) {
        SCOPED_TRACE(col);
        g.setRow(1);
        rightPressForPopup(g, g.CellRect(col, 2).center());
        EXPECT_EQ(QPoint(g.Col(), g.Row()), QPoint(3, 2));
        EXPECT_EQ(g.rightPressTarget(), TStringGrid::PressTarget::row);
    }
    QApplication::clipboard()->setText(QStringLiteral("newsecret"));
    QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.Cells(2, 2), "password");
    EXPECT_EQ(g.Cells(1, 2), label);
    QTest::mouseClick(v->ButtonOk, Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_EQ(sent("InterfacesDetailUpdateValue"), before + 1);
    QByteArray body;
    for (const auto& r : service.requests(testservice::Listener::Project))
        if (r.path().endsWith("/InterfacesDetailUpdateValue"))
            body = r.body;
    EXPECT_TRUE(body.contains("code=password")) << body.constData();
    EXPECT_TRUE(body.contains("value=newsecret")) << body.constData();
}

// A record copied in the test-data editor pastes into the columns it came
// from: an empty id copied onto a new row leaves the id empty and moves no
// value a column to the left; an empty last value copied over another
// record empties that record's last value.
TEST_F(GridPopupPressTest, ACopiedRecordWithAnEmptyEdgeCellPastesIntoItsOwnColumns)
{
    struct Case {
        const char* name;
        QPoint emptied; // the cell Delete empties, where the copied range starts
        QPoint to; // where it ends, Shift+clicked
        bool addRow; // 增加 before the paste
        QPoint target; // the cell clicked before 粘贴
        QStringList stored;
    };
    const Case cases[] = {
        { "张三 with its id empty, onto a new row", { 1, 2 }, { 4, 2 }, true, { 1, 4 },
            { "|张三|1|10", "2|李四|2|20", "|张三|1|10" } },
        { "李四 with its dept empty, over 张三", { 4, 3 }, { 1, 3 }, false, { 1, 2 },
            { "2|李四|2|", "2|李四|2|" } },
    };
    const ordered_json original = storeList("DbTestDataList/101");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        storeList("DbTestDataList/101") = original;
        TFormMain& w = openDemoProject();
        showTableTestData(w, 101);
        GridBatchEditor* e = openHeld(QStringLiteral("TFormDbTestDataEdit"));
        ASSERT_NE(e, nullptr);
        TJStringDataGrid& g = *e->grid;
        QWidget* vp = g.viewport();
        auto click = [&](QPoint cell, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::mouseClick(vp, Qt::LeftButton, modifiers, g.CellRect(cell.x(), cell.y()).center());
        };
        ASSERT_EQ(QPoint(g.Col(), g.Row()), QPoint(1, 2));
        if (c.emptied != QPoint(g.Col(), g.Row()))
            click(c.emptied);
        QTest::keyClick(&g, Qt::Key_Delete);
        click(c.to, Qt::ShiftModifier);
        commandOf(e->ToolBar, "复制")->trigger();
        if (c.addRow)
            commandOf(e->ToolBar, "增加")->trigger();
        click(c.target);
        ASSERT_EQ(QPoint(g.Col(), g.Row()), c.target);
        commandOf(e->ToolBar, "粘贴")->trigger();
        QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList());
        EXPECT_EQ(storedRecords(storeList("DbTestDataList/101")), c.stored);
        window.reset();
    }
}
