// The business library window shows the function its tree selects, whatever
// moved the selection, and a tree listing it cannot read changes nothing.
#include "business/BusinessWindowFixture.h"
#include "testservice/HostileReplies.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

const QString kSalesOrder = QStringLiteral("销售单");
const QString kStockCheck = QStringLiteral("盘点");

// A text an input method commits into the tree, as when a label is typed in
// Chinese.
void commit(TProjectTree* tree, const QString& text)
{
    tree->setFocus();
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(tree, &e);
}

// A drag of one node's caption onto another's, by the mouse.
void drag(TProjectTree* tree, QTreeWidgetItem* from, QTreeWidgetItem* onto)
{
    tree->scrollToItem(onto);
    const QPoint to = tree->labelRect(onto).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, tree->labelRect(from).center());
    QTest::mouseMove(tree->viewport(), to);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
}

} // namespace

// With 销售单 shown, a gesture that selects 盘点 without a click: the grid,
// the 代码 tab and 保存 all belong to 盘点 afterwards.
TEST_F(BusinessWindow, EveryGestureThatMovesTheSelectionShowsTheFunctionItReaches)
{
    TFormBusinessDb& f = open();
    f.treeExpanded(4);
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* parentAfter;
    };
    const Case cases[] = {
        // Characters typed without a key of their own, or a key whose
        // release went elsewhere: only the press comes to the tree.
        { "typed 盘, press only",
            [&] {
                f.TreeViewDb->setFocus();
                QTest::sendKeyEvent(
                    QTest::Press, f.TreeViewDb, Qt::Key_unknown, QStringLiteral("盘"), Qt::NoModifier);
            },
            "库存管理" },
        { "input-method commit", [&] { commit(f.TreeViewDb, QStringLiteral("盘")); }, "库存管理" },
        { "drag refused (another application)",
            [&] { drag(f.TreeViewDb, node(kStockCheck), node(QStringLiteral("商品管理"))); }, "库存管理" },
        { "drag into another module",
            [&] { drag(f.TreeViewDb, node(kStockCheck), node(QStringLiteral("销售管理"))); }, "销售管理" },
    };
    const QString checkId = QString::number(TProjectTree::nodeData(node(kStockCheck)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.PageControl->setCurrentIndex(0);
        click(kSalesOrder);
        ASSERT_EQ(f.grid->Cells(2, 2), QStringLiteral("单号"));

        c.act();
        ASSERT_EQ(f.TreeViewDb->Selected(), node(kStockCheck));
        EXPECT_EQ(node(kStockCheck)->parent()->text(0), QString::fromUtf8(c.parentAfter));
        EXPECT_EQ(f.shownId(), TProjectTree::nodeData(node(kStockCheck)));
        EXPECT_FALSE(f.PageControl->isHidden());
        EXPECT_EQ(f.grid->RowCount(), 4);
        EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral("盘点时间"));

        f.PageControl->setCurrentIndex(2);
        const QString code = f.RichEditCopyCode->toPlainText();
        EXPECT_TRUE(code.contains(QStringLiteral("create table stock_check"))) << code.toStdString();
        // 盘点's columns (a datetime among them), none of 销售单's.
        EXPECT_TRUE(code.contains(QStringLiteral(" datetime,"))) << code.toStdString();
        EXPECT_FALSE(code.contains(QStringLiteral("decimal"))) << code.toStdString();
        EXPECT_FALSE(code.contains(QStringLiteral("orderno"))) << code.toStdString();

        f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
        const QByteArray body = lastBody("FieldNewMuti");
        EXPECT_TRUE(body.contains("FunctionId=" + checkId.toUtf8())) << body.toStdString();
        EXPECT_FALSE(body.contains("orderno")) << body.toStdString();
        EXPECT_EQ(dialogs.texts(), QStringList());
        dialogs.clear();
    }
    EXPECT_EQ(outline(), storedOutline());
}

// With the 代码 tab open, a commit that moves the tree rewrites the text for
// the function reached; a key onto a module leaves no text behind.
TEST_F(BusinessWindow, TheCodeTabFollowsTheTreeWhileItIsOpen)
{
    TFormBusinessDb& f = open();
    f.treeExpanded(4);
    click(kSalesOrder);
    f.PageControl->setCurrentIndex(2);
    ASSERT_TRUE(f.RichEditCopyCode->toPlainText().contains(QStringLiteral("create table sale_order")));
    commit(f.TreeViewDb, QStringLiteral("盘"));
    EXPECT_TRUE(f.RichEditCopyCode->toPlainText().contains(QStringLiteral("create table stock_check")))
        << f.RichEditCopyCode->toPlainText().toStdString();
    QTest::keyClick(f.TreeViewDb, Qt::Key_Up);
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("库存管理")));
    EXPECT_TRUE(f.PageControl->isHidden());
    EXPECT_EQ(f.RichEditCopyCode->toPlainText(), QString());
    EXPECT_EQ(f.shownLevel(), 2);
}

// 刷新 whose listing cannot be read: the tree, the selection and the typed
// edits stay, nothing is asked, the failure is told once, and 保存 still
// writes the edits to the function they were typed for.
TEST_F(BusinessWindow, AFailedRefreshKeepsTheTreeAndThePageAndSaysSo)
{
    const std::vector<hostile::Case> cases = hostile::replies({ .shapes = true });
    TFormBusinessDb& f = open();
    f.treeExpanded(4);
    click(kSalesOrder);
    const QString orderId = QString::number(TProjectTree::nodeData(node(kSalesOrder)));
    const QString before = outline();
    for (const hostile::Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // Were the question asked, Yes would give the edits up.
        dialogs.answerYes();
        f.grid->setCells(2, 2, QStringLiteral("订单号 ") + QLatin1String(c.name));
        f.ComboBoxType->setEditText(QStringLiteral("sub"));
        service.scriptOnce(Listener::Project, "/tarnwick/TreeList", c.reply);
        f.SpeedButtonRefreshPage->click();
        QCoreApplication::processEvents();
        // No reply at all is told as the service being out of reach.
        EXPECT_EQ(dialogs.texts(), QStringList { c.told });
        EXPECT_EQ(dialogs.pendingAnswers(), 1u);
        EXPECT_EQ(outline(), before);
        EXPECT_EQ(f.TreeViewDb->Selected(), node(kSalesOrder));
        EXPECT_FALSE(f.PageControl->isHidden());
        EXPECT_EQ(f.shownId(), TProjectTree::nodeData(node(kSalesOrder)));
        EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral("订单号 ") + QLatin1String(c.name));
        dialogs.clear();
        f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
        const QByteArray body = lastBody("FieldNewMuti");
        EXPECT_TRUE(body.contains("FunctionId=" + orderId.toUtf8())) << body.toStdString();
        EXPECT_EQ(dialogs.texts(), QStringList());
    }
    // A good listing afterwards reads as before, the saved name included.
    f.ComboBoxType->setEditText(QStringLiteral("all"));
    f.SpeedButtonRefreshPage->click();
    EXPECT_EQ(outline(), before);
    EXPECT_EQ(f.TreeViewDb->Selected(), node(kSalesOrder));
    EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral("订单号 closed"));
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// The question before 刷新 comes only when typed edits would go: the shown
// function is missing from the new listing and the grid differs from what
// was loaded. A listing that keeps the function keeps its edits unasked.
TEST_F(BusinessWindow, RefreshAsksOnlyWhenTypedEditsWouldBeLost)
{
    const QString question
        = QStringLiteral("字段的修改尚未保存，刷新后该功能不在树中，修改将丢失。确定要刷新吗？");
    struct Case {
        const char* name;
        const char* filter;
        bool edit;
        bool asked;
    } cases[] = {
        { "kept, edited", "mainAndSub", true, false },
        { "gone, untouched", "sub", false, false },
        { "gone, edited", "sub", true, true },
    };
    TFormBusinessDb& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.ComboBoxType->setEditText(QStringLiteral("all"));
        f.SpeedButtonRefreshPage->click();
        // The edit a case kept is given up when the fields are read again.
        if (f.grid->Cells(2, 3) == QStringLiteral("日期"))
            dialogs.answerYes();
        click(kSalesOrder);
        dialogs.clear();
        if (c.edit)
            f.grid->setCells(2, 3, QStringLiteral("日期"));
        if (c.asked)
            dialogs.answerNo();
        f.ComboBoxType->setEditText(QLatin1String(c.filter));
        const QString before = outline();
        f.SpeedButtonRefreshPage->click();
        EXPECT_EQ(dialogs.texts(), c.asked ? QStringList { question } : QStringList());
        if (c.asked) {
            // No keeps everything as it was.
            EXPECT_EQ(outline(), before);
            EXPECT_EQ(f.TreeViewDb->Selected(), node(kSalesOrder));
            EXPECT_EQ(f.grid->Cells(2, 3), QStringLiteral("日期"));
        } else if (QLatin1String(c.filter) == QLatin1String("mainAndSub")) {
            EXPECT_EQ(f.TreeViewDb->Selected(), node(kSalesOrder));
            EXPECT_EQ(f.grid->Cells(2, 3), QStringLiteral("日期"));
        } else {
            EXPECT_EQ(f.TreeViewDb->Selected(), nullptr);
            EXPECT_TRUE(f.PageControl->isHidden());
            EXPECT_EQ(f.shownId(), -1);
        }
        if (!c.asked) {
            EXPECT_EQ(outline(), storedOutline());
        }
        dialogs.clear();
    }
}

// A listing the window cannot read when it opens is told, once; the tree is
// empty.
TEST_F(BusinessWindow, AnUnreadableListingAtOpeningIsTold)
{
    TFormMain& w = openDemoProject();
    for (const hostile::Case& c : hostile::replies()) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        service.scriptOnce(Listener::Project, "/tarnwick/TreeList", c.reply);
        showWindow(w);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.texts(), QStringList { c.told });
        EXPECT_EQ(outline(), QString());
        EXPECT_TRUE(form->PageControl->isHidden());
    }
}

// The item commands change the tree under an open 代码 tab: its text follows
// a renamed function, and a deleted one leaves nothing of it.
TEST_F(BusinessWindow, TheCodeTabFollowsTheItemCommands)
{
    TFormBusinessDb& f = open(QStringLiteral("libkeeper"));
    f.treeExpanded(4);
    click(kSalesOrder);
    f.PageControl->setCurrentIndex(2);
    ASSERT_TRUE(f.RichEditCopyCode->toPlainText().contains(QStringLiteral("/* Table: sale_order销售单 ")));

    modal.then([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("销售订单"));
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        return d.result();
    });
    f.NEditTable->trigger();
    EXPECT_EQ(f.TreeViewDb->Selected()->text(0), QStringLiteral("销售订单"));
    EXPECT_TRUE(f.RichEditCopyCode->toPlainText().contains(QStringLiteral("/* Table: sale_order销售订单 ")))
        << f.RichEditCopyCode->toPlainText().toStdString();

    dialogs.answerYes();
    f.NDeleteTabel->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("确定要删除吗？") });
    EXPECT_EQ(f.shownId(), f.getCurrentId());
    EXPECT_EQ(f.shownLevel(), f.getCurrentLevel());
    const QString code = f.RichEditCopyCode->toPlainText();
    EXPECT_FALSE(code.contains(QStringLiteral("sale_order;"))) << code.toStdString();
    EXPECT_FALSE(code.contains(QStringLiteral("orderno"))) << code.toStdString();
    EXPECT_EQ(outline(), storedOutline());
}
