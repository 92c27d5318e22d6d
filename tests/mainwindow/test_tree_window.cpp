/*
 * Drives the main window's project trees against a test service and compares what they show with
 * what the service was asked and kept. Each test logs in, opens the demo project, loads the trees
 * it needs and then acts through a menu action, the search box, a key or the mouse. Results are
 * read from the tree items, the service's request log and the recorded dialogs. Tests that loop
 * over users drop the window and clear the log after each round, because the request counts cover
 * the whole log.
 */
#include "MainWindowFixture.h"

#include <QTest>
#include <QToolButton>

namespace {

class TreeWindowTest : public MainWindowTest {
protected:
    // The two dialog drivers are queued, login first and project second, before the activation
    // event is sent, because the dialogs open while events are handled and need their answers
    // waiting. On return the project is open, but the trees these tests use are still loaded by
    // their own init calls.
    TFormMain& openDemo(const QString& user, const QString& password)
    {
        writeConfig();
        TFormMain& w = start();
        modal.then(loginWith(user, password)).then(openProject(testservice::demo::kProjectName));
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        QCoreApplication::processEvents();
        return w;
    }
    // Matches the whole label at any depth, so the text must follow the current label mode:
    // "t_user 用户" is not found once names come first. The first match wins among equal labels, and
    // null means there is none.
    static QTreeWidgetItem* byText(QTreeWidget* tree, const QString& text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // Returns copies, so the result stays valid when the log grows or is cleared. It covers
    // everything logged since the last clearLog, not just the latest action.
    std::vector<testservice::LoggedRequest> requestsTo(const QByteArray& path) const
    {
        std::vector<testservice::LoggedRequest> out;
        for (const auto& r : service.requests())
            if (r.path() == path)
                out.push_back(r);
        return out;
    }
};

} // namespace

TEST_F(TreeWindowTest, TheDemoProjectsTreesShow)
{
    TFormMain& w = openDemo(testservice::demo::kUser, testservice::demo::kPassword);
    w.initDb();
    w.initInterfaces();
    w.initDataDictionary();
    w.initRequirement();
    w.initNotes();
    // The outline gives one line per item, with one tab per level and CRLF at the end, so both
    // order and nesting are compared. In the interface tree below, roleList has two tabs because
    // it sits in 权限 under 用户.
    EXPECT_EQ(treeOutline(*w.TreeViewDb),
        "业务库\r\n\tt_user 用户\r\n\tt_order 订单\r\n\tt_order_item 订单明细\r\n日志库\r\n\tt_log "
        "操作日志\r\n电商库\r\n\tt_customer 客户\r\n\tt_address 收货地址\r\n\tt_product 商品\r\n"
        "\tt_category 商品分类\r\n\tt_sku 库存单位\r\n\tt_cart 购物车\r\n\tt_orders 订单主表\r\n"
        "\tt_order_line 订单行\r\n\tt_payment 支付记录\r\n\tt_shipment 发货单\r\n\tt_coupon 优惠券\r\n"
        "\tt_review 商品评价\r\n");
    EXPECT_EQ(treeOutline(*w.TreeViewInterface),
        "用户\r\n\t权限\r\n\t\troleList 角色列表\r\n\tlogin 登录\r\n\tgetUser 用户详情\r\n订单\r\n");
    EXPECT_EQ(treeOutline(*w.TreeViewDictionary),
        "字典\r\n\tsex 性别\r\n\torderstate 订单状态\r\n动态字典\r\n\tuserlist 用户列表\r\n");
    EXPECT_EQ(TProjectTree::nodeImage(byText(w.TreeViewDictionary, "orderstate 订单状态")), 8);
    EXPECT_EQ(treeOutline(*w.TreeViewRequirement),
        "总体需求\r\n\t项目概述\r\n\t用户角色\r\n\t订单模块\r\n\t\t下单流程\r\n");
    EXPECT_EQ(treeOutline(*w.TreeViewNotes),
        "通用教学（双击加载）\r\n个人笔记（双击加载）\r\n项目笔记\r\n\t会议纪要\r\n\t\t启动会\r\n");
    EXPECT_TRUE(
        w.hasLoadDb && w.hasLoadInterface && w.hasLoadDictionary && w.hasLoadRequirement && w.hasLoadNotes);

    // Label modes relabel items from the cache; the search box finds and selects.
    w.findChild<QAction*>("NShowNameCode")->trigger();
    EXPECT_NE(byText(w.TreeViewDb, "用户 t_user"), nullptr);
    // The blanks and capitals are deliberate: "  T_LOG " has to find t_log, so the search must
    // trim its text and ignore case.
    w.findChild<QLineEdit*>("EditDbSearch")->setText("  T_LOG ");
    w.findChild<QToolButton*>("SpeedButtonDbSearch")->click();
    EXPECT_EQ(w.getSelectId(w.TreeViewDb), 104);
    // The selected node is table 104, while the current database is its parent, 日志库, with id 12.
    EXPECT_EQ(w.getCurrentDatabaseId(), 12);
    EXPECT_EQ(w.getCurrentTablecode(), "t_log");
}

TEST_F(TreeWindowTest, DraggingATableMovesItOnTheServiceAndInTheTree)
{
    TFormMain& w = openDemo(testservice::demo::kUser, testservice::demo::kPassword);
    w.selectPage(1);
    w.initDb();
    w.show();
    // Label rectangles and mouse events need a laid-out, visible tree, so the page is selected and
    // the window exposed before any position is taken.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    TProjectTree* tree = w.TreeViewDb;
    tree->expandAll();
    QTreeWidgetItem* log = byText(tree, "t_log 操作日志");
    QTreeWidgetItem* business = byText(tree, "业务库");
    // Both points are in viewport coordinates, the same widget the mouse events go to, and are
    // taken before the press, while both labels are still in their starting places.
    const QPoint from = tree->labelRect(log).center();
    const QPoint onto = tree->labelRect(business).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(tree->viewport(), onto);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, onto);

    const auto moves = requestsTo("/tarnwick/TableChangeParent");
    ASSERT_EQ(moves.size(), 1u);
    // Table 104 goes into database 11. The drop lands on the database itself, so the new parent
    // and the target are the same id, and orderSign=max puts the table last.
    EXPECT_TRUE(moves[0].body.endsWith("sourceId=104&newPareantId=11&targetId=11&orderSign=max"));
    EXPECT_EQ(w.dropType, "child");
    EXPECT_EQ(log->parent(), business);
    // 业务库 had three tables at indexes 0 to 2, so the appended one lands at 3. The cached JSON must
    // grow to 4 entries as well, since labels are rebuilt from that cache.
    EXPECT_EQ(business->indexOfChild(log), 3);
    EXPECT_EQ((*w.gJsonDb)["data"][0]["tables"].size(), 4u);
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // The service kept the move: a rebuild shows the same tree.
    const QString before = treeOutline(*tree);
    w.initDb();
    EXPECT_EQ(treeOutline(*tree), before);
}

// A user who may not change a tree's items drags a node: the drop is refused
// while the node is dragged, nothing is sent, no message comes and the node
// stays; a user with the right moves it.
TEST_F(TreeWindowTest, ADragMovesANodeOnlyForAUserWhoMayChangeTheTree)
{
    struct Case {
        QString user, password;
        int page;
        const char* dragged;
        const char* onto;
        QByteArray request;
        bool moved;
    };
    namespace demo = testservice::demo;
    // Each drag is tried first by the trial user and then by the full user. In this order the
    // refused attempt finds the node in its original place, not already under the target.
    const Case cases[] = {
        { demo::kTrialUser, demo::kTrialUser, 1, "t_log 操作日志", "业务库", "/tarnwick/TableChangeParent",
            false },
        { demo::kUser, demo::kPassword, 1, "t_log 操作日志", "业务库", "/tarnwick/TableChangeParent", true },
        { demo::kTrialUser, demo::kTrialUser, 2, "login 登录", "订单", "/tarnwick/InterfacesChangeParent",
            false },
        { demo::kUser, demo::kPassword, 2, "login 登录", "订单", "/tarnwick/InterfacesChangeParent", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString() + " " + c.dragged);
        TFormMain& w = openDemo(c.user, c.password);
        w.selectPage(c.page);
        TProjectTree* tree = c.page == 1 ? w.TreeViewDb : w.TreeViewInterface;
        if (c.page == 1)
            w.initDb();
        else
            w.initInterfaces();
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        tree->expandAll();
        QTreeWidgetItem* dragged = byText(tree, QString::fromUtf8(c.dragged));
        QTreeWidgetItem* onto = byText(tree, QString::fromUtf8(c.onto));
        ASSERT_TRUE(dragged && onto);
        QTreeWidgetItem* parentBefore = dragged->parent();
        const QPoint from = tree->labelRect(dragged).center();
        const QPoint to = tree->labelRect(onto).center();
        // Counted after login and loading, so the difference later holds just the requests caused
        // by the drag.
        const std::size_t sentBefore = service.requests().size();
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(tree->viewport(), to);
        // The cursor has to be read between move and release, while the drag is still going on. It
        // must be the forbidden one exactly when the case expects no move.
        EXPECT_EQ(tree->viewport()->cursor().shape() == Qt::ForbiddenCursor, !c.moved);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, to);

        EXPECT_EQ(requestsTo(c.request).size(), c.moved ? 1u : 0u);
        if (!c.moved) {
            // Nothing moves; the page shows the node the press selected, with
            // one read.
            const QByteArray read = c.page == 1 ? "/tarnwick/FieldsList" : "/tarnwick/InterfacesList";
            // The one extra request is the read for the pressed node. Asserting the count first
            // also guarantees that back() has an entry to return.
            ASSERT_EQ(service.requests().size(), sentBefore + 1);
            EXPECT_EQ(service.requests().back().path(), read);
        }
        EXPECT_EQ(dragged->parent() == onto, c.moved);
        if (!c.moved) {
            EXPECT_EQ(dragged->parent(), parentBefore);
        }
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(' ').toStdString();
        // Destroying the window also destroys its tree items, so dragged, onto and parentBefore
        // must not be used past this point.
        window.reset();
        service.clearLog();
        dialogs.clear();
    }
}

TEST_F(TreeWindowTest, DeleteKeyFollowsTheRights)
{
    struct Case {
        QString user, password;
        bool deleted;
    } cases[] = {
        { testservice::demo::kTrialUser, testservice::demo::kTrialUser, false },
        { testservice::demo::kUser, testservice::demo::kPassword, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        TFormMain& w = openDemo(c.user, c.password);
        w.initDb();
        TProjectTree* tree = w.TreeViewDb;
        tree->setSelected(byText(tree, "t_user 用户"));
        // A yes is queued just for the user who should be asked. The trial user's key press must
        // raise no question at all, which the call count below checks.
        if (c.deleted)
            dialogs.answerYes();
        // The dialog record is not cleared between rounds, so the check compares against this
        // starting count.
        const std::size_t asked = dialogs.calls().size();
        QTest::keyClick(tree, Qt::Key_Delete);
        EXPECT_EQ(requestsTo("/tarnwick/TableDelete").size(), c.deleted ? 1u : 0u);
        EXPECT_EQ(dialogs.calls().size(), asked + (c.deleted ? 1 : 0));
        EXPECT_EQ(byText(tree, "t_user 用户") == nullptr, c.deleted);
        // Reloading from the service tells a real deletion from an item merely removed from the
        // tree, and shows that a refused one left the table stored.
        w.initDb();
        EXPECT_EQ(byText(tree, "t_user 用户") == nullptr, c.deleted);
        window.reset();
        service.clearLog();
    }
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_F(TreeWindowTest, KeysAndRightPressShowTheNodeAsAClickDoes)
{
    TFormMain& w = openDemo(testservice::demo::kUser, testservice::demo::kPassword);
    w.initDataDictionary();
    w.initDb();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    // Walking down the dictionary tree: values of a static dictionary, an
    // emptied grid on a root, the definition of a dynamic dictionary.
    TProjectTree* dict = w.TreeViewDictionary;
    dict->expandAll();
    dict->setFocus();
    // Starting on the root lets every Down key land on the next entry of steps, so that array must
    // keep the visible order of the expanded tree.
    dict->setCurrentItem(byText(dict, "字典"));
    struct Step {
        const char* node;
        int type;
        const char* layout;
        bool filled;
    } steps[] = {
        { "sex 性别", 2, "dict", true },
        { "orderstate 订单状态", 2, "dict", true },
        { "动态字典", 1, "dict", false },
        { "userlist 用户列表", 3, "other", true },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.node);
        QTest::keyClick(dict, Qt::Key_Down);
        ASSERT_EQ(dict->currentItem(), byText(dict, s.node));
        EXPECT_EQ(w.getDictionaryType(), s.type);
        EXPECT_EQ(w.currentGridDataDictionary, s.layout);
        // Cell (1, 1) is the first data cell. The 动态字典 root comes right after a filled dictionary,
        // so an empty cell there proves the old values were cleared.
        EXPECT_EQ(!w.gridDataDictionary->Cells(1, 1).isEmpty(), s.filled);
    }

    // A right press selects the table under the mouse and shows its fields.
    TProjectTree* db = w.TreeViewDb;
    db->expandAll();
    QTreeWidgetItem* users = byText(db, "t_user 用户");
    // There is no release: the press alone must select the table and load its fields.
    QTest::mousePress(db->viewport(), Qt::RightButton, {}, db->labelRect(users).center());
    EXPECT_EQ(w.getSelectId(db), TProjectTree::nodeData(users));
    EXPECT_FALSE(w.gridDb->Cells(1, 1).isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty());
}
