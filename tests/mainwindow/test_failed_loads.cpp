// Loads the user starts that fail: every cause (no reply, silence, an error
// status, no JSON, a refusal, the wrong shape) is told once for the action,
// and each page keeps what it showed or, for a new selection, shows nothing.
// Rebuilt trees select nothing, and the pages under them follow.
#include "MainWindowFixture.h"
#include "controls/DiagramWidgets.h"
#include "controls/ProjectTree.h"
#include "testservice/HostileReplies.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

namespace {

using testservice::Listener;
using testservice::Reply;
namespace demo = testservice::demo;

// These are told when a reply came but could not be used. Where nothing answered, the tests expect
// kServiceUnreachable instead.
const QString kTablesUnloaded = QStringLiteral("加载数据表失败！");
const QString kFieldsUnloaded = QStringLiteral("加载字段失败！");
const QString kListUnloaded = QStringLiteral("加载列表失败！");

class FailedLoadTest : public MainWindowTest {
protected:
    // Opens the demo and loads its pages before a test acts. The window must be shown and have a
    // real size because click() aims the mouse at item positions in the tree's viewport. The
    // dialogs are cleared last, so messages from opening are not counted against the first action.
    TFormMain& openShown()
    {
        TFormMain& w = openDemoByActivation();
        w.initDb();
        w.initInterfaces();
        w.initDataDictionary();
        w.loadGridErrorCode();
        w.resize(1100, 760);
        EXPECT_TRUE(testsupport::showActive(w));
        QCoreApplication::processEvents();
        dialogs.clear();
        return w;
    }

    // The messages shown once the action's events have run.
    QStringList messagesAfterTheAction()
    {
        // Events run first so that a message still queued by the action is counted. The list is
        // emptied on each call, so a call whose result is ignored serves as a reset before the
        // next action.
        QCoreApplication::processEvents();
        QStringList texts = dialogs.texts();
        dialogs.clear();
        return texts;
    }

    // The id alone is not enough to find a node: the image tells containers (image 0) from the
    // rest, so both must match. When nothing matches, the failure is recorded but the test goes
    // on, so callers have to check for null.
    static QTreeWidgetItem* node(TProjectTree* tree, int id, bool container)
    {
        for (QTreeWidgetItem* n : tree->allNodes())
            if (TProjectTree::nodeData(n) == id && (TProjectTree::nodeImage(n) == 0) == container)
                return n;
        ADD_FAILURE() << "no node " << id;
        return nullptr;
    }

    // A click with the mouse on a node, as the user makes it.
    static void click(TProjectTree* tree, int id, bool container = false)
    {
        QTreeWidgetItem* n = node(tree, id, container);
        ASSERT_TRUE(n);
        // An item under a collapsed parent has an empty rectangle, and the click would miss it.
        // All ancestors are therefore opened before the scroll, and the rectangle is taken only
        // after it.
        for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(n);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(n).center());
        // A failed ASSERT leaves only this helper, not the test that called it; the test then runs
        // on with the old selection.
        ASSERT_TRUE(n->isSelected());
    }

    static QStringList texts(const QTreeWidget* tree)
    {
        // The iterator takes a non-const tree, hence the cast; nothing is changed through it. It
        // walks children as well as top-level items, so a comparison covers the whole tree, by the
        // text of column 0.
        QStringList all;
        for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
            all << (*it)->text(0);
        return all;
    }

    static QStringList row(const MainGrid* g, int r)
    {
        // Cells takes the column first, then the row. Column 0 is included, so index 1 of the
        // result is column 1 of the grid.
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c)
            cells << g->Cells(c, r);
        return cells;
    }

    static void refresh(TFormMain& w) { w.findChild<QToolButton*>("SpeedButtonRefreshPage")->click(); }

    // The requests that reached `path`, scripted ones included.
    int loads(const char* path) const
    {
        // The count covers the whole test so far, so callers take it before and after an action
        // and compare the difference.
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            n += r.path() == path;
        return n;
    }
};

TEST_F(FailedLoadTest, ARefreshThatFailsForAnyCauseSaysSoOnceAndKeepsTheTreeAndItsList)
{
    TFormMain& w = openShown();
    struct Page {
        int index;
        QTreeWidget* tree;
        const char* path;
        // A pointer to the window's own member, so that its value can be read before and after
        // each refresh.
        JsonRef* cache;
        QString text;
    };
    const Page pages[] = {
        { 1, w.TreeViewDb, "/tarnwick/DatabaseList", &w.gJsonDb, kTablesUnloaded },
        { 2, w.TreeViewInterface, "/tarnwick/InterfacesFolderList", &w.gJsonInterfacesFolder, kListUnloaded },
        { 3, w.TreeViewDictionary, "/tarnwick/DataDictionaryList", &w.gJsonDataDictionary, kListUnloaded },
    };
    for (const Page& page : pages) {
        w.PageControl->setCurrentIndex(page.index);
        messagesAfterTheAction();
        const QStringList shown = texts(page.tree);
        // Without a filled tree, "unchanged" would also hold for a page that never loaded.
        ASSERT_GT(shown.size(), 2) << page.path;
        // Only the database refresh meets silence: each costs the time-out.
        for (const hostile::Case& h : hostile::replies({ .shapes = true, .silence = page.index == 1 })) {
            const JsonRef before = *page.cache;
            // The scripted reply serves one request only. The refresh after the loop is therefore
            // answered by the demo data again.
            service.scriptOnce(Listener::Project, page.path, h.reply);
            refresh(w);
            // Comparing with a list of one text fails on a missing message, a repeated one and a
            // wrong one alike.
            EXPECT_EQ(
                messagesAfterTheAction(), QStringList { h.answered() ? page.text : kServiceUnreachable })
                << page.path << " " << h.name;
            EXPECT_EQ(texts(page.tree), shown) << page.path << " " << h.name;
            // The cached JSON has to stay along with the tree, or the two would no longer describe
            // the same data.
            EXPECT_EQ(*page.cache, before) << page.path << " " << h.name;
        }
        // A good reply loads without a word.
        refresh(w);
        EXPECT_TRUE(messagesAfterTheAction().isEmpty()) << page.path;
        EXPECT_EQ(texts(page.tree), shown) << page.path;
    }

    // The error codes: a failed reload keeps the rows shown.
    w.PageControl->setCurrentIndex(4);
    const QStringList codes = row(w.gridErrorCode, 1);
    ASSERT_FALSE(codes[1].isEmpty());
    // This reply is sound JSON that carries a refusal code, so the answered text is expected
    // rather than kServiceUnreachable.
    service.scriptOnce(Listener::Project, "/tarnwick/ErrorCodeList", Reply::json(R"({"code":"999"})"));
    w.loadGridErrorCode();
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kListUnloaded });
    EXPECT_EQ(row(w.gridErrorCode, 1), codes);
}

TEST_F(FailedLoadTest, AClickOnATableWhoseFieldsFailSaysSoOnceAndShowsOnlyThatTable)
{
    TFormMain& w = openShown();
    w.PageControl->setCurrentIndex(1);
    messagesAfterTheAction();
    for (const hostile::Case& h : hostile::replies({ .shapes = true, .silence = true })) {
        // Another table: its own information, no fields of the one before.
        click(w.TreeViewDb, 101);
        // Each round starts from table 101 with its fields loaded, so there is something of
        // another table that the failing click must clear.
        ASSERT_EQ(row(w.gridDb, 1)[1], "id") << h.name;
        ASSERT_TRUE(messagesAfterTheAction().isEmpty()) << h.name;
        service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", h.reply);
        click(w.TreeViewDb, 102);
        const QString said = h.answered() ? kFieldsUnloaded : kServiceUnreachable;
        EXPECT_EQ(messagesAfterTheAction(), QStringList { said }) << h.name;
        // The table's name and description do not depend on the fields request, so they appear
        // although it failed. The list of fields that normally follows the name is absent.
        EXPECT_EQ(w.MemoTableInfo->toPlainText(), "订单 t_order") << h.name;
        EXPECT_EQ(w.Memodesc->toPlainText(), "用户的订单") << h.name;
        // The grid has twelve columns, and the row must be empty in all of them, column 0
        // included.
        EXPECT_EQ(row(w.gridDb, 1), QStringList(12, QString())) << h.name;

        // The same table again: the fields it shows stay.
        click(w.TreeViewDb, 102);
        // The click just made had no scripted reply, so it loaded the fields. This is the state
        // the next failure has to leave alone.
        const QStringList fields = row(w.gridDb, 1);
        const QString info = w.MemoTableInfo->toPlainText();
        ASSERT_FALSE(fields[1].isEmpty()) << h.name;
        // This heading is in the text only once fields have loaded, so it shows that the kept text
        // is more than the table's name.
        ASSERT_TRUE(info.contains("复制字段列表：")) << h.name;
        service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", h.reply);
        click(w.TreeViewDb, 102);
        EXPECT_EQ(messagesAfterTheAction(), QStringList { said }) << h.name;
        EXPECT_EQ(row(w.gridDb, 1), fields) << h.name;
        EXPECT_EQ(w.MemoTableInfo->toPlainText(), info) << h.name;
    }
}

TEST_F(FailedLoadTest, EachClickWhileTheServiceIsDownSaysSoOnceAndARefreshAfterItsReturnClearsThePage)
{
    TFormMain& w = openShown();
    w.PageControl->setCurrentIndex(1);
    click(w.TreeViewDb, 101);
    messagesAfterTheAction();
    // With the backend taken away, requests fall to the default reply, which closes the
    // connection. Unlike scriptOnce, this lasts until it is undone below.
    service.setBackend({});
    Reply dropped;
    dropped.closeWithoutReply = true;
    service.setDefaultReply(dropped);

    click(w.TreeViewDb, 102);
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kServiceUnreachable });
    EXPECT_EQ(w.MemoTableInfo->toPlainText(), "订单 t_order");
    // A second failure in a row must be told as well; the first message does not silence later
    // ones.
    click(w.TreeViewDb, 103);
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kServiceUnreachable });

    // An interface, a dictionary: each click, one message.
    w.PageControl->setCurrentIndex(2);
    messagesAfterTheAction();
    click(w.TreeViewInterface, 201);
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kServiceUnreachable });
    EXPECT_EQ(w.RichEditDescs->placeholderText(), "读取接口说明失败");

    // The service is back: the interface loads, and 刷新 leaves nothing of it.
    service.setDefaultReply(Reply {});
    // The default reply is reset before the demo data is attached again, so nothing of the outage
    // remains for the next click.
    store.attach(service);
    click(w.TreeViewInterface, 202);
    // The GET grid must hold a parameter here, or finding it empty after the refresh would prove
    // nothing.
    ASSERT_EQ(row(w.gridParamGet, 1)[1], "userid");
    refresh(w);
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
    EXPECT_EQ(row(w.gridParamGet, 1), QStringList(8, QString()));
    // The placeholder set by the failed read has to go too, not only the loaded values.
    EXPECT_TRUE(w.RichEditDescs->placeholderText().isEmpty());
}

TEST_F(FailedLoadTest, AClickOnAnInterfaceOrADictionaryWhoseListFailsSaysSo)
{
    TFormMain& w = openShown();
    w.PageControl->setCurrentIndex(2);
    messagesAfterTheAction();
    for (const hostile::Case& h : hostile::replies({ .shapes = true })) {
        click(w.TreeViewInterface, 201);
        // Interface 201 fills the POST grid first, so the empty row expected below means that its
        // parameters were removed.
        ASSERT_EQ(row(w.gridParamPost, 1)[1], "username") << h.name;
        messagesAfterTheAction();
        service.scriptOnce(Listener::Project, "/tarnwick/InterfacesList", h.reply);
        click(w.TreeViewInterface, 202);
        EXPECT_EQ(
            messagesAfterTheAction(), QStringList { h.answered() ? kListUnloaded : kServiceUnreachable })
            << h.name;
        EXPECT_EQ(row(w.gridParamPost, 1), QStringList(8, QString())) << h.name;
        // Interface 202 has its parameter in this grid when it loads, as the test above sees with
        // "userid". An empty row here shows that the failed reply filled nothing in.
        EXPECT_EQ(row(w.gridParamGet, 1), QStringList(8, QString())) << h.name;
        EXPECT_TRUE(w.EditUrl->text().isEmpty()) << h.name;
    }

    // A dictionary: no value of the one shown before stays.
    w.PageControl->setCurrentIndex(3);
    messagesAfterTheAction();
    for (const hostile::Case& h : hostile::replies({ .shapes = true })) {
        click(w.TreeViewDictionary, 31);
        ASSERT_EQ(row(w.gridDataDictionary, 1)[1], "1") << h.name;
        messagesAfterTheAction();
        service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryValueList", h.reply);
        click(w.TreeViewDictionary, 32);
        EXPECT_EQ(
            messagesAfterTheAction(), QStringList { h.answered() ? kListUnloaded : kServiceUnreachable })
            << h.name;
        // The width comes from the grid itself, so the expected row stays right if columns are
        // added.
        EXPECT_EQ(row(w.gridDataDictionary, 1), QStringList(w.gridDataDictionary->ColCount(), QString()))
            << h.name;
    }
}

TEST_F(FailedLoadTest, AClickOnAFieldWhoseDictionaryValuesFailSaysSo)
{
    TFormMain& w = openShown();
    w.PageControl->setCurrentIndex(1);
    click(w.TreeViewDb, 102);
    // The order's state takes its values from the dictionary orderstate.
    ASSERT_EQ(w.gridDb->Cells(1, 3), "state");
    // The row is set first because gridClick_db is called directly, without a mouse click that
    // would choose the field.
    w.gridDb->setRow(3);
    w.gridClick_db();
    // A good load comes first: it shows that this field does read dictionary values and leaves
    // text for the failure to clear.
    ASSERT_TRUE(w.MemoComment->toPlainText().startsWith("对应的字典值："));
    messagesAfterTheAction();
    for (const hostile::Case& h : hostile::replies({ .shapes = true })) {
        service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryValueListByCode", h.reply);
        w.gridClick_db();
        EXPECT_EQ(
            messagesAfterTheAction(), QStringList { h.answered() ? kListUnloaded : kServiceUnreachable })
            << h.name;
        // The memo is emptied although the same field is clicked again. This differs from the
        // grids in the next test, which keep their content when the item shown fails to reload.
        EXPECT_TRUE(w.MemoComment->toPlainText().isEmpty()) << h.name;
    }
}

TEST_F(FailedLoadTest, AFailedReloadOfTheItemShownKeepsWhatItsGridShows)
{
    TFormMain& w = openShown();
    struct Case {
        const char* path;
        int page;
        QTabWidget* subPages;
        int subPage;
        TProjectTree* tree;
        int id;
        const MainGrid* grid;
    };
    // Each row pairs a request with the page, sub-page and node whose click sends it. Dictionaries
    // 31 and 33 share a grid but load from different paths, and interface 201 appears twice
    // because its sub-pages 1 and 6 read different lists. A null subPages means there is no inner
    // tab to set.
    const Case cases[] = {
        { "/tarnwick/DataDictionaryValueList", 3, nullptr, 0, w.TreeViewDictionary, 31,
            w.gridDataDictionary },
        { "/tarnwick/DataDictionaryValueListOther", 3, nullptr, 0, w.TreeViewDictionary, 33,
            w.gridDataDictionary },
        { "/tarnwick/InterfacesList", 2, w.PageControlParam, 1, w.TreeViewInterface, 201, w.gridParamPost },
        { "/tarnwick/InterfacesDebugList", 2, w.PageControlParam, 6, w.TreeViewInterface, 201,
            w.gridInterfacesMoni },
        { "/tarnwick/DbTestDataList", 1, w.PageControlTable, 2, w.TreeViewDb, 101, w.gridDbTestData },
    };
    for (const Case& c : cases) {
        // The tabs are set before the click because the sheet in view decides which list the click
        // reads. Switching afterwards could send the request at the wrong moment.
        w.PageControl->setCurrentIndex(c.page);
        if (c.subPages)
            c.subPages->setCurrentIndex(c.subPage);
        click(c.tree, c.id);
        messagesAfterTheAction();
        QList<QStringList> shown;
        // All rows are copied, so a row added or lost by the failed reload shows up as well as a
        // changed cell.
        for (int r = 0; r < c.grid->RowCount(); ++r)
            shown << row(c.grid, r);
        ASSERT_GE(shown.size(), 2) << c.path;
        ASSERT_FALSE(shown[1].join(QString()).isEmpty()) << c.path;
        const QString url = w.EditUrl->text();
        for (const hostile::Case& h : hostile::replies({ .shapes = true })) {
            service.scriptOnce(Listener::Project, c.path, h.reply);
            const int loadsBefore = loads(c.path);
            click(c.tree, c.id);
            // One load per click: a second would read past the failed one.
            EXPECT_EQ(loads(c.path) - loadsBefore, 1) << c.path << " " << h.name;
            EXPECT_EQ(
                messagesAfterTheAction(), QStringList { h.answered() ? kListUnloaded : kServiceUnreachable })
                << c.path << " " << h.name;
            QList<QStringList> now;
            for (int r = 0; r < c.grid->RowCount(); ++r)
                now << row(c.grid, r);
            // The item stays selected through all the failures, so the copy taken before the loop
            // holds for every round.
            EXPECT_EQ(now, shown) << c.path << " " << h.name;
            EXPECT_EQ(w.EditUrl->text(), url) << c.path << " " << h.name;
        }
    }
}

TEST_F(FailedLoadTest, TheCheckLayoutSwitchReadsTheTestDataOnce)
{
    TFormMain& w = openShown();
    w.PageControl->setCurrentIndex(1);
    w.PageControlTable->setCurrentIndex(2);
    click(w.TreeViewDb, 103);
    // Column 12, row 2 holds a value of the loaded test data; seeing it again after each switch
    // shows that the grid was filled anew or kept.
    ASSERT_EQ(w.gridDbTestData->Cells(12, 2), "苹果");
    auto* check = w.findChild<QAction*>("NCheck");
    ASSERT_TRUE(check);
    // Two rounds, so that the switch is tried there and back.
    for (int i = 0; i < 2; ++i) {
        // Taken inside the loop, so neither the click's own load nor the previous round is
        // counted.
        const int before = loads("/tarnwick/DbTestDataList");
        check->trigger();
        // No events are run between the trigger and this check, so the request must have been made
        // by the time trigger() returns.
        EXPECT_EQ(loads("/tarnwick/DbTestDataList") - before, 1);
        EXPECT_EQ(w.gridDbTestData->Cells(12, 2), "苹果");
    }
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
}

TEST_F(FailedLoadTest, TheDiagramKeepsItsDatabaseWhenAReloadFailsAndShowsNoneWhenNothingIsSelected)
{
    TFormMain& w = openShown();
    w.PageControl->setCurrentIndex(1);
    w.PageControlTable->setCurrentIndex(1);
    click(w.TreeViewDb, 101);
    auto boxes = [&w] {
        // jForm is read afresh on each call and may be null, which counts as no boxes. Only direct
        // children are counted, so nothing nested inside a box adds to the number.
        return w.jForm ? int(w.jForm->findChildren<TJTableView*>(Qt::FindDirectChildrenOnly).size()) : 0;
    };
    ASSERT_GT(boxes(), 1);
    const int shown = boxes();
    messagesAfterTheAction();

    // The diagram's own 刷新: the list of tables, then the database's boxes.
    for (const char* path : { "/tarnwick/DatabaseList", "/tarnwick/ViewList" })
        for (const hostile::Case& h : hostile::replies({ .shapes = true })) {
            // When /tarnwick/ViewList is scripted, the list of tables before it loads normally.
            // The diagram must then survive a failure halfway through the reload, not only one at
            // its start.
            service.scriptOnce(Listener::Project, path, h.reply);
            w.findChild<QToolButton*>("ToolButton7")->click();
            EXPECT_EQ(messagesAfterTheAction(),
                QStringList { h.answered() ? kTablesUnloaded : kServiceUnreachable })
                << path << " " << h.name;
            EXPECT_EQ(boxes(), shown) << path << " " << h.name;
        }

    // The tree's 刷新 selects nothing: no database, no diagram.
    refresh(w);
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
    // A tree can have a current item that is not selected, so both are asked.
    ASSERT_FALSE(w.TreeViewDb->currentItem() && w.TreeViewDb->currentItem()->isSelected());
    EXPECT_EQ(boxes(), 0);
    // No boxes could also mean an empty diagram still standing; this checks that the view itself
    // is gone.
    EXPECT_FALSE(w.findChild<QWidget*>("jform_DatabaseView"));
}

TEST_F(FailedLoadTest, AfterARefreshThePagesShowNothingOfTheSelectionBefore)
{
    TFormMain& w = openShown();
    w.ComboBoxIp->setEditText("http://localhost:9090/demo/");

    // The database page: t_order's fields and information, then 刷新.
    w.PageControl->setCurrentIndex(1);
    click(w.TreeViewDb, 102);
    // The first ten characters are the name part: two for 订单, one space and seven for t_order. The
    // fields follow it, so the whole text is not compared.
    ASSERT_EQ(w.MemoTableInfo->toPlainText().left(10), "订单 t_order");
    ASSERT_FALSE(row(w.gridDb, 1)[1].isEmpty());
    w.gridDb->setRow(1);
    w.gridClick_db();
    ASSERT_FALSE(w.MemoComment->toPlainText().isEmpty());
    refresh(w);
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
    EXPECT_FALSE(w.TreeViewDb->currentItem() && w.TreeViewDb->currentItem()->isSelected());
    for (const QPlainTextEdit* m : { w.MemoTableInfo, w.Memodesc, w.MemoComment })
        EXPECT_TRUE(m->toPlainText().isEmpty()) << m->objectName().toStdString();
    EXPECT_EQ(row(w.gridDb, 1), QStringList(12, QString()));
    // A failed refresh keeps the tree, its selection and what belongs to it.
    click(w.TreeViewDb, 102);
    // The good refresh above left nothing selected, so the table was clicked again to give the
    // failing refresh a selection to keep.
    const QString info = w.MemoTableInfo->toPlainText();
    service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", Reply::json(R"({"code":"999"})"));
    refresh(w);
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kTablesUnloaded });
    EXPECT_TRUE(node(w.TreeViewDb, 102, false)->isSelected());
    EXPECT_EQ(w.MemoTableInfo->toPlainText(), info);

    // The interface page: the login interface's POST parameters, then 刷新.
    w.PageControl->setCurrentIndex(2);
    w.PageControlParam->setCurrentIndex(0);
    click(w.TreeViewInterface, 201);
    // The sub-page was set to 0 before the click, so index 1 here shows that the click itself
    // moved to the POST sheet.
    ASSERT_EQ(w.PageControlParam->currentIndex(), 1);
    ASSERT_EQ(row(w.gridParamPost, 1)[1], "username");
    ASSERT_FALSE(w.RichEditDescs->toPlainText().isEmpty());
    refresh(w);
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
    for (const MainGrid* g : { w.gridParamPost, w.gridParamGet, w.gridHeaders })
        EXPECT_EQ(row(g, 1), QStringList(8, QString())) << g->objectName().toStdString();
    EXPECT_TRUE(w.RichEditDescs->toPlainText().isEmpty());
    EXPECT_TRUE(w.EditUrl->text().isEmpty());
    // The test-data sheet shown next has no parameter of it either.
    w.PageControlParam->setCurrentIndex(4);
    // Two columns and an empty cell at column 1, row 0 are what the sheet shows when it has no
    // parameter to list.
    EXPECT_EQ(w.gridInterfacesTestData->ColCount(), 2);
    EXPECT_TRUE(w.gridInterfacesTestData->Cells(1, 0).isEmpty());
}

} // namespace
