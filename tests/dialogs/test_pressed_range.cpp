// In every grid, whatever its mode, a press of either button on a cell makes
// that cell the current cell and the range the commands act on (Shift
// extends it from the anchor, as Shift with an arrow key does): Delete,
// Ctrl+X, Ctrl+V and the popup's 复制 act on the cells the user pointed at
// last and that the grid shows highlighted, never on a cell pressed before.
#include "ListDialogFixture.h"
#include "controls/GridPressSupport.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <functional>

using nlohmann::ordered_json;

namespace {

using gridtest::chooseOffered;
using gridtest::leftClick;
using gridtest::rightPressForPopup;

// The stored test data of the four-field t_user as records "v1|v2|v3|v4".
QStringList storedRecords(const ordered_json& list)
{
    QStringList values;
    if (list.is_array())
        for (const ordered_json& e : list)
            values << QUrl::fromPercentEncoding(
                QByteArray::fromStdString(e.value("fieldvalue", std::string())));
    QStringList out;
    for (int i = 0; i + 3 < values.size(); i += 4)
        out << values.mid(i, 4).join('|');
    return out;
}

QStringList rowOf(const TJStringDataGrid& g, int r)
{
    QStringList cells;
    for (int c = 1; c < g.ColCount(); ++c)
        cells << g.Cells(c, r);
    return cells;
}

class PressedRangeTest : public ListDialogTest {
protected:
    TFormMain& openAsReadOnlyUser()
    {
        TFormMain& w = startLoggedIn(testservice::demo::kTrialUser, testservice::demo::kTrialUser);
        modal.then(openProject(testservice::demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        EXPECT_EQ(w.gProjectId, testservice::demo::kProjectCode);
        return w;
    }
};

} // namespace

// t_user's 测试数据 sheet: rows 2 and 3 hold 张三 and 李四, column 2 is 用户名
// and column 4 部门. Each gesture, then a key: only the cells the last press
// or key pointed at change, and a cut puts exactly them on the clipboard.
TEST_F(PressedRangeTest, TheSheetsKeysActOnTheCellsTheLastPressPointedAt)
{
    const QString held = QStringLiteral("王七");
    enum class Gesture { rightPressLiSi, shiftClickLiSi, shiftDown };
    const struct {
        const char* name;
        Gesture gesture;
        std::pair<int, Qt::KeyboardModifiers> command;
        QStringList zhangSan, liSi; // rows 2 and 3 after the command
        QString clipboard;
    } cases[] = {
        { "click 张三, right press 李四, Esc, Delete", Gesture::rightPressLiSi, { Qt::Key_Delete, {} },
            { "1", "张三", "1", "10" }, { "2", "", "2", "20" }, held },
        { "click 张三, right press 李四, Esc, Ctrl+X", Gesture::rightPressLiSi,
            { Qt::Key_X, Qt::ControlModifier }, { "1", "张三", "1", "10" }, { "2", "", "2", "20" },
            "李四\r" },
        { "click 张三, right press 李四, Esc, Ctrl+V", Gesture::rightPressLiSi,
            { Qt::Key_V, Qt::ControlModifier }, { "1", "张三", "1", "10" }, { "2", "王七", "2", "20" },
            held },
        { "click 张三, Shift+click 李四, Ctrl+X", Gesture::shiftClickLiSi, { Qt::Key_X, Qt::ControlModifier },
            { "1", "", "1", "10" }, { "2", "", "2", "20" }, "张三\r李四\r" },
        { "click 张三, Shift+click 李四, Delete", Gesture::shiftClickLiSi, { Qt::Key_Delete, {} },
            { "1", "", "1", "10" }, { "2", "", "2", "20" }, held },
        { "click 张三, Shift+Down, Ctrl+X", Gesture::shiftDown, { Qt::Key_X, Qt::ControlModifier },
            { "1", "", "1", "10" }, { "2", "", "2", "20" }, "张三\r李四\r" },
    };
    TFormMain& w = openDemoProject();
    ASSERT_TRUE(testsupport::showActive(w));
    showTableTestData(w, 101);
    TJStringDataGrid& page = *w.gridDbTestData;
    auto* menu = w.findChild<QMenu*>(QStringLiteral("PopupMenuGridDbTest"));
    ASSERT_NE(menu, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.findChild<QToolButton*>(QStringLiteral("ToolButton8"))->click(); // 刷新
        ASSERT_EQ(rowOf(page, 2), QStringList({ "1", "张三", "1", "10" }));
        ASSERT_EQ(rowOf(page, 3), QStringList({ "2", "李四", "2", "20" }));
        QApplication::clipboard()->setText(held);
        page.setFocus();
        leftClick(page, page.CellRect(2, 2).center());
        switch (c.gesture) {
        case Gesture::rightPressLiSi:
            rightPressForPopup(page, page.CellRect(2, 3).center());
            ASSERT_TRUE(menu->isVisible());
            QTest::keyClick(menu, Qt::Key_Escape);
            ASSERT_FALSE(menu->isVisible());
            break;
        case Gesture::shiftClickLiSi: leftClick(page, page.CellRect(2, 3).center(), Qt::ShiftModifier); break;
        case Gesture::shiftDown: QTest::keyClick(&page, Qt::Key_Down, Qt::ShiftModifier); break;
        }
        ASSERT_EQ(QPoint(page.Col(), page.Row()), QPoint(2, 3));
        QTest::keyClick(&page, Qt::Key(c.command.first), c.command.second);
        EXPECT_EQ(rowOf(page, 2), c.zhangSan);
        EXPECT_EQ(rowOf(page, 3), c.liSi);
        EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard);
    }
}

// The user cuts both names with a Shift+click block, pastes them on 张三's
// 部门 and saves the sheet through 编辑: the names are stored where they
// were pasted and nowhere else.
TEST_F(PressedRangeTest, ABlockCutOnTheSheetIsStoredWhereItWasPasted)
{
    TFormMain& w = openDemoProject();
    ASSERT_TRUE(testsupport::showActive(w));
    showTableTestData(w, 101);
    TJStringDataGrid& page = *w.gridDbTestData;
    page.setFocus();
    leftClick(page, page.CellRect(2, 2).center());
    leftClick(page, page.CellRect(2, 3).center(), Qt::ShiftModifier);
    QTest::keyClick(&page, Qt::Key_X, Qt::ControlModifier);
    leftClick(page, page.CellRect(4, 2).center());
    QTest::keyClick(&page, Qt::Key_V, Qt::ControlModifier);
    modal.then(hold());
    w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click(); // 编辑
    auto* e = held<TFormDbTestDataEdit>();
    ASSERT_NE(e, nullptr);
    QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
    EXPECT_TRUE(closed());
    EXPECT_EQ(storedRecords(storeList("DbTestDataList/101")), QStringList({ "1||1|张三", "2||2|李四" }));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The popup's 复制 in the grids that show and do not edit: after a click on
// one cell, a right press on another copies the cell pressed.
TEST_F(PressedRangeTest, ThePopupsCopyInAViewingGridCopiesTheCellPressed)
{
    struct Case {
        const char* name;
        std::function<TJStringDataGrid*()> open;
        QPoint clicked, pressed;
        QString copied;
    };
    const auto grid = [this]() { return dialog ? dialog->findChild<TJStringDataGrid*>("grid") : nullptr; };
    const Case cases[] = {
        { "the dictionary viewer on sex: 男 clicked, 女 pressed",
            [&] {
                openDemoProject();
                modal.then(hold());
                launch("TFormShowDictionary", { { "sSelDictCode", "sex" } });
                return grid();
            },
            { 2, 1 }, { 2, 2 }, "女" },
        { "the field viewer on t_user: sex clicked, user_name pressed",
            [&] {
                TFormMain& w = openDemoProject();
                showTableTestData(w, 101);
                modal.then(hold());
                launch("TFormFieldEdit", { { "sign", "view" } });
                return grid();
            },
            { 1, 3 }, { 1, 2 }, "user_name" },
        { "the read-only user's test-data editor: 张三 clicked, 李四 pressed",
            [&] {
                TFormMain& w = openAsReadOnlyUser();
                showTableTestData(w, 101);
                modal.then(hold());
                w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
                return grid();
            },
            { 2, 2 }, { 2, 3 }, "李四" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TJStringDataGrid* g = c.open();
        ASSERT_NE(g, nullptr);
        ASSERT_TRUE(testsupport::showActive(*dialog));
        // The field editor's grid has a popup of its own.
        QMenu* menu = dialog->findChild<QMenu*>(QStringLiteral("PopupMenuFieldGrid"));
        if (!menu)
            menu = dialog->findChild<QMenu*>(QStringLiteral("PopupMenuGrid"));
        ASSERT_NE(menu, nullptr);
        ASSERT_FALSE(g->CellRect(c.clicked.x(), c.clicked.y()).isEmpty());
        ASSERT_FALSE(g->CellRect(c.pressed.x(), c.pressed.y()).isEmpty());
        ASSERT_EQ(g->Cells(c.pressed.x(), c.pressed.y()).toLower(), c.copied.toLower());
        leftClick(*g, g->CellRect(c.clicked.x(), c.clicked.y()).center());
        QApplication::clipboard()->setText(QStringLiteral("held"));
        rightPressForPopup(*g, g->CellRect(c.pressed.x(), c.pressed.y()).center());
        ASSERT_TRUE(chooseOffered(menu, QStringLiteral("复制")));
        EXPECT_EQ(QApplication::clipboard()->text().toLower(), c.copied.toLower() + '\r');
        // Shift with the press extends the block from the cell clicked, and
        // 复制 copies the block.
        rightPressForPopup(*g, g->CellRect(c.clicked.x(), c.clicked.y()).center());
        leftClick(*g, g->CellRect(c.pressed.x(), c.pressed.y()).center(), Qt::ShiftModifier);
        rightPressForPopup(*g, g->CellRect(c.pressed.x(), c.pressed.y()).center());
        ASSERT_TRUE(chooseOffered(menu, QStringLiteral("复制")));
        const TGridRect block = g->Selection();
        QString expected;
        for (int r = block.Top; r <= block.Bottom; ++r) {
            QStringList line;
            for (int col = block.Left; col <= block.Right; ++col)
                line << g->Cells(col, r);
            expected += line.join('\t') + '\r';
        }
        EXPECT_EQ(block.Bottom - block.Top + 1, 2);
        EXPECT_EQ(QApplication::clipboard()->text(), expected);
        dialog->reject();
        ASSERT_TRUE(closed());
        window.reset();
    }
}
