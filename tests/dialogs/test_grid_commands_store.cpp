// What the grid commands store, as a user reaches them: a popup acts on the
// row the right press pointed at, 全选 with a cell being edited selects that
// cell's text, the range an editor opens with is its current cell, no command
// reaches the test-data sheet's row of field codes, and a refused save points
// at a cell that opens an editor. Each sequence ends in 提交 and is judged by
// what the service stored; a refused or unanswered save stores nothing and
// keeps the editor open with what was typed.
#include "FieldEditFixture.h"
#include "ListDialogFixture.h"
#include "StoredListSupport.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormParamEdit.h"
#include "dialogs/GridBatchEditor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <functional>

using nlohmann::ordered_json;

namespace {

// A right press on a cell and the popup it asks for, as the mouse gives them.
void rightPressForPopup(TJStringDataGrid& g, int col, int row)
{
    const QPoint pos = g.CellRect(col, row).center();
    const QPoint global = g.viewport()->mapToGlobal(pos);
    QMouseEvent press(
        QEvent::MouseButtonPress, pos, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &press);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, global);
    QApplication::sendEvent(g.viewport(), &menu);
    QMouseEvent release(
        QEvent::MouseButtonRelease, pos, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(g.viewport(), &release);
}





using storedlists::choose;
using storedlists::commandOf;
using storedlists::kDemoCodes;
using storedlists::storedCodes;
using storedlists::storedMembers;

// How a save ends: stored, refused by the service, or never answered.
enum class SaveEnd { stored, refused, none };

class GridCommandsStoreTest : public ListDialogTest {
protected:
    GridBatchEditor* openErrorCodes()
    {
        TFormMain& w = openOn(kErrorCodePage);
        w.loadGridErrorCode();
        modal.then(hold());
        launch(QStringLiteral("TFormErrorCodeEdit"));
        auto* e = held<GridBatchEditor>();
        if (e) {
            EXPECT_TRUE(testsupport::showActive(*e));
        }
        return e;
    }
    GridBatchEditor* openTestData()
    {
        TFormMain& w = openDemoProject();
        showTableTestData(w, 101);
        modal.then(hold());
        launch(QStringLiteral("TFormDbTestDataEdit"));
        auto* e = held<GridBatchEditor>();
        if (e) {
            EXPECT_TRUE(testsupport::showActive(*e));
        }
        return e;
    }
    // 提交 with the reply `how`; true when the editor closed.
    bool submit(GridBatchEditor& e, SaveEnd how, const char* op)
    {
        if (how == SaveEnd::refused)
            replyOnce(op, R"({"code":"999"})");
        else if (how == SaveEnd::none)
            dropOnce(op);
        QTest::mouseClick(e.ButtonOk, Qt::LeftButton);
        return closed();
    }
    static QStringList dataRows(const TJStringDataGrid& g, int firstCol = 1)
    {
        QStringList rows;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r) {
            QStringList cells;
            for (int c = firstCol; c < g.ColCount(); ++c)
                cells << g.Cells(c, r);
            rows << cells.join('|');
        }
        return rows;
    }
};

TEST_F(GridCommandsStoreTest, ThePopupDeletesTheRowTheRightPressPointedAt)
{
    // The main window's field grid: 删除 asks, then deletes on the service.
    TFormMain& w = openDemoProject();
    w.selectPage(1);
    w.initDb();
    selectNode(w.TreeViewDb, 101, false);
    w.TreeViewDbClick();
    ASSERT_TRUE(testsupport::showActive(w));
    ASSERT_EQ(w.gridDb->Cells(1, 3), "sex");
    w.gridDb->setRow(1);
    rightPressForPopup(*w.gridDb, 1, 3);
    EXPECT_EQ(w.gridDb->Row(), 3);
    dialogs.answerYes();
    choose(w.findChild<QMenu*>(QStringLiteral("PopupMenuGridDb")), "删除");
    EXPECT_EQ(dialogs.texts(), QStringList { "确定要删除吗？" });
    EXPECT_EQ(
        storedMembers(storeList("FieldsList/101"), "code"), QStringList({ "id", "user_name", "dept_id" }));
    window.reset();

    // A batch editor's popup, with the save stored, refused and unanswered.
    for (SaveEnd how : { SaveEnd::refused, SaveEnd::none, SaveEnd::stored }) {
        SCOPED_TRACE(int(how));
        dialogs.clear();
        GridBatchEditor* e = openErrorCodes();
        ASSERT_NE(e, nullptr);
        TJStringDataGrid& g = *e->grid;
        ASSERT_EQ(QPoint(g.Col(), g.Row()), QPoint(1, 1));
        rightPressForPopup(g, 1, 3);
        choose(e->PopupMenuGrid, "删除");
        const QStringList kept { "ok|成功", "210|代码重复" };
        EXPECT_EQ(dataRows(g), kept);
        const bool closedNow = submit(*e, how, "ErrorCodeNewMuti");
        const QStringList stored = storedCodes(storeList("ErrorCodeList"));
        if (how == SaveEnd::stored) {
            EXPECT_TRUE(closedNow);
            EXPECT_EQ(stored, kept);
        } else {
            EXPECT_FALSE(closedNow);
            EXPECT_EQ(stored, kDemoCodes);
            EXPECT_EQ(dataRows(g), kept);
            delete e;
        }
        window.reset();
    }
}

// 上移 on the first record, and 全选 then Delete or 剪切, leave the sheet's row
// of field codes: the records stay keyed by the table's fields.
TEST_F(GridCommandsStoreTest, NoCommandReachesTheTestDataSheetsRowOfFieldCodes)
{
    const ordered_json before = storeList("DbTestDataList/101");
    const QStringList names = storedMembers(before, "fieldname");
    ASSERT_EQ(
        names, QStringList({ "id", "user_name", "sex", "dept_id", "id", "user_name", "sex", "dept_id" }));
    struct Case {
        const char* what;
        std::function<void(GridBatchEditor&)> steps;
        bool emptied; // every value emptied, else the records unchanged
    };
    auto tool = [](const char* text) {
        return [text](GridBatchEditor& e) {
            QAction* a = commandOf(e.ToolBar, text);
            ASSERT_NE(a, nullptr) << text;
            a->trigger();
        };
    };
    const Case cases[] = {
        { "上移 on the first record", tool("上移"), false },
        { "全选 then Delete",
            [&](GridBatchEditor& e) {
                tool("全选")(e);
                QTest::keyClick(e.grid, Qt::Key_Delete);
            },
            true },
        { "Ctrl+A then 剪切",
            [&](GridBatchEditor& e) {
                QTest::keyClick(e.grid, Qt::Key_A, Qt::ControlModifier);
                tool("剪切")(e);
            },
            true },
    };
    for (const Case& c : cases)
        for (SaveEnd how : { SaveEnd::refused, SaveEnd::none, SaveEnd::stored }) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(int(how)));
            dialogs.clear();
            store.project(testservice::demo::kProjectCode)->lists["DbTestDataList/101"] = before;
            GridBatchEditor* e = openTestData();
            ASSERT_NE(e, nullptr);
            TJStringDataGrid& g = *e->grid;
            ASSERT_EQ(g.FixedRows(), 2);
            ASSERT_EQ(g.Row(), 2);
            e->grid->setFocus();
            c.steps(*e);
            EXPECT_EQ(dataRows(g).first(), c.emptied ? "|||" : "1|张三|1|10");
            const bool closedNow = submit(*e, how, "DbTestDataNewMuti");
            const ordered_json& stored = storeList("DbTestDataList/101");
            // A lost reply is judged by the test data read again: a sheet
            // the store holds as sent (上移 on the first record changes
            // nothing) is a save done.
            if (how == SaveEnd::none && !c.emptied) {
                EXPECT_TRUE(closedNow);
                EXPECT_EQ(stored, before);
            } else if (how != SaveEnd::stored) {
                EXPECT_FALSE(closedNow);
                EXPECT_EQ(stored, before);
                EXPECT_EQ(dataRows(g).first(), c.emptied ? "|||" : "1|张三|1|10");
                delete e;
            } else {
                EXPECT_TRUE(closedNow);
                if (c.emptied) {
                    // Every value is keyed by one of the table's fields.
                    for (const QString& name : storedMembers(stored, "fieldname"))
                        EXPECT_TRUE(!name.isEmpty() && names.contains(name)) << stored.dump();
                    for (const QString& value : storedMembers(stored, "fieldvalue"))
                        EXPECT_EQ(value, "");
                } else {
                    EXPECT_EQ(stored, before);
                }
            }
            window.reset();
        }
}

// 全选 from the tool bar or the popup while a cell is being edited: typing
// then replaces that cell's text, and only that cell is stored changed.
TEST_F(GridCommandsStoreTest, SelectAllWithACellBeingEditedSelectsItsText)
{
    const ordered_json original = storeList("ErrorCodeList");
    const char* ways[] = { "tool bar", "popup" };
    for (const char* way : ways)
        for (SaveEnd how : { SaveEnd::refused, SaveEnd::none, SaveEnd::stored }) {
            SCOPED_TRACE(std::string(way) + " " + std::to_string(int(how)));
            dialogs.clear();
            storeList("ErrorCodeList") = original;
            GridBatchEditor* e = openErrorCodes();
            ASSERT_NE(e, nullptr);
            TJStringDataGrid& g = *e->grid;
            g.setRow(2);
            g.setCol(1);
            QTest::keyClick(&g, Qt::Key_F2);
            ASSERT_TRUE(g.EditorMode());
            g.InplaceEditor()->deselect();
            g.InplaceEditor()->setCursorPosition(0);
            if (QString(way) == "tool bar") {
                commandOf(e->ToolBar, "全选")->trigger();
            } else {
                // A press below the rows leaves the cell being edited.
                const QRect last = g.CellRect(1, g.RowCount() - 1);
                const QPoint pos(last.center().x(), last.bottom() + 20);
                QContextMenuEvent menu(QContextMenuEvent::Mouse, pos, g.viewport()->mapToGlobal(pos));
                QMouseEvent press(QEvent::MouseButtonPress, pos, g.viewport()->mapToGlobal(pos),
                    Qt::RightButton, Qt::RightButton, Qt::NoModifier);
                QApplication::sendEvent(g.viewport(), &press);
                QApplication::sendEvent(g.viewport(), &menu);
                choose(e->PopupMenuGrid, "全选");
            }
            EXPECT_TRUE(g.EditorMode());
            EXPECT_EQ(QPoint(g.Col(), g.Row()), QPoint(1, 2));
            EXPECT_EQ(g.InplaceEditor()->selectedText(), "210");
            QTest::keyClicks(e->focusWidget(), "Q");
            QTest::keyClick(e->focusWidget(), Qt::Key_Return);
            const QStringList typed { "ok|成功", "Q|代码重复", "999|读写数据库错误" };
            EXPECT_EQ(dataRows(g), typed);
            const bool closedNow = submit(*e, how, "ErrorCodeNewMuti");
            const QStringList stored = storedCodes(storeList("ErrorCodeList"));
            if (how == SaveEnd::stored) {
                EXPECT_TRUE(closedNow);
                EXPECT_EQ(stored, typed);
            } else {
                EXPECT_FALSE(closedNow);
                EXPECT_EQ(stored, kDemoCodes);
                EXPECT_EQ(dataRows(g), typed);
                delete e;
            }
            window.reset();
        }
}

// Right after an editor opens, the commands act on the current cell (1, 1):
// copied and pasted a row down, its code is the one stored there.
TEST_F(GridCommandsStoreTest, AnEditorOpensWithItsRangeOnTheCurrentCell)
{
    for (SaveEnd how : { SaveEnd::refused, SaveEnd::none, SaveEnd::stored }) {
        SCOPED_TRACE(int(how));
        dialogs.clear();
        QApplication::clipboard()->clear();
        GridBatchEditor* e = openErrorCodes();
        ASSERT_NE(e, nullptr);
        TJStringDataGrid& g = *e->grid;
        g.setFocus();
        QTest::keyClick(&g, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(&g, Qt::Key_Down);
        QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(&g, Qt::Key_Down);
        QTest::keyClick(&g, Qt::Key_Delete);
        EXPECT_EQ(g.Cells(0, 0), "id");
        const QStringList typed { "ok|成功", "ok|代码重复", "|读写数据库错误" };
        EXPECT_EQ(dataRows(g), typed);
        const bool closedNow = submit(*e, how, "ErrorCodeNewMuti");
        const QStringList stored = storedCodes(storeList("ErrorCodeList"));
        if (how == SaveEnd::stored) {
            EXPECT_TRUE(closedNow);
            EXPECT_EQ(stored, typed);
        } else {
            EXPECT_FALSE(closedNow);
            EXPECT_EQ(stored, kDemoCodes);
            EXPECT_EQ(dataRows(g), typed);
            delete e;
        }
        window.reset();
    }
}

class RefusedSaveFocusTest : public FieldEditTest { };

// With 冻结 on, a save the editor's own check refuses makes the offending
// row's first unfrozen cell current, where typing opens an editor; unfrozen
// again, the user mends the value and the save stores it.
TEST_F(RefusedSaveFocusTest, ARefusedSaveWithFrozenColumnsPointsAtACellThatOpensAnEditor)
{
    openOn(101);
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(testsupport::showActive(*e));
    TJStringDataGrid& g = *e->grid;
    const QString name = g.Cells(2, 1);
    g.setCells(2, 3, name); // sex takes user id's name
    e->freeze();
    ASSERT_EQ(g.FixedCols(), 3);
    g.setRow(1);
    QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("字段重复：") + name });
    EXPECT_FALSE(closed());
    EXPECT_EQ(QPoint(g.Col(), g.Row()), QPoint(3, 3));
    EXPECT_EQ(sent("FieldsNewMuti"), 0);
    QTest::keyClick(e->focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(g.EditorMode());
    QTest::keyClick(e->focusWidget(), Qt::Key_Escape);

    e->freeze();
    QTest::keyClick(&g, Qt::Key_Left);
    QTest::keyClick(&g, Qt::Key_Left);
    EXPECT_EQ(QPoint(g.Col(), g.Row()), QPoint(1, 3));
    QTest::keyClick(&g, Qt::Key_Right);
    for (const char ch : { 'x', 'b' })
        QTest::keyClick(e->focusWidget(), ch);
    QTest::keyClick(e->focusWidget(), Qt::Key_Return);
    QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
    EXPECT_TRUE(closed());
    const auto& fields = store.project(testservice::demo::kProjectCode)->lists["FieldsList/101"];
    // The editor sends codes with a capital first letter.
    EXPECT_EQ(storedMembers(fields, "code"), QStringList({ "Id", "User_name", "Sex", "Dept_id" }));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(QString::fromStdString(fields[2].value("name", std::string())), "xb");
}

// Frozen columns only stay in view: with 冻结 on, 全选 and 复制 take the codes
// and names as without it, and 全选 with Delete empties them.
TEST_F(RefusedSaveFocusTest, WithFrozenColumnsSelectAllTakesTheCodesAndNames)
{
    openOn(101);
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(testsupport::showActive(*e));
    TJStringDataGrid& g = *e->grid;
    e->freeze();
    ASSERT_EQ(g.FixedCols(), 3);
    QApplication::clipboard()->clear();
    auto tool = [e](const char* text) {
        QAction* a = commandOf(e->ToolBar, text);
        ASSERT_NE(a, nullptr) << text;
        a->trigger();
    };
    tool("全选");
    EXPECT_GE(g.Col(), g.FixedCols());
    tool("复制");
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\r'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), g.RowCount() - 1);
    for (int r = 1; r < g.RowCount(); ++r) {
        const QStringList cells = lines[r - 1].split(QLatin1Char('\t'));
        ASSERT_GE(cells.size(), 2);
        EXPECT_FALSE(g.Cells(1, r).isEmpty());
        EXPECT_EQ(cells[0], g.Cells(1, r));
        EXPECT_EQ(cells[1], g.Cells(2, r));
    }
    tool("全选");
    QTest::keyClick(&g, Qt::Key_Delete);
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 1; c < g.ColCount(); ++c)
            EXPECT_EQ(g.Cells(c, r), "") << c << "," << r;
    EXPECT_GE(g.Col(), g.FixedCols());
}

// The parameter editor's own check, with 冻结 on, likewise.
TEST_F(GridCommandsStoreTest, ARefusedParameterSaveWithFrozenColumnsPointsAtACellThatOpensAnEditor)
{
    TFormMain& w = openDemoProject();
    showLoginPostParameters(w);
    modal.then(hold());
    launch(QStringLiteral("TFormParamEdit"));
    auto* e = held<TFormParamEdit>();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(testsupport::showActive(*e));
    TJStringDataGrid& g = *e->grid;
    ASSERT_EQ(g.Cells(1, 2), "password");
    g.setCells(1, 1, "password");
    e->freeze();
    ASSERT_EQ(g.FixedCols(), 4);
    const auto stored = store.project(testservice::demo::kProjectCode)->lists;
    QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList { "代码重复：password" });
    EXPECT_FALSE(closed());
    EXPECT_EQ(QPoint(g.Col(), g.Row()), QPoint(4, 2));
    QTest::keyClick(e->focusWidget(), Qt::Key_F2);
    EXPECT_TRUE(g.EditorMode());
    EXPECT_EQ(store.project(testservice::demo::kProjectCode)->lists, stored);
}

} // namespace
