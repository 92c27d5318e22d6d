// A service that stops answering while the program runs: each user action
// whose reads find no reply says so once, the window keeps what it showed,
// and the same actions work again once the service is back.
#include "MainWindowFixture.h"

#include <QCoreApplication>
#include <QToolButton>

namespace {

using testservice::Reply;
namespace demo = testservice::demo;

class UnreachableTest : public MainWindowTest {
protected:
    // Every connection is dropped before a byte of reply: the client finds
    // no reply at all, as with a stopped service.
    void stopService()
    {
        service.setBackend({});
        Reply dropped;
        dropped.closeWithoutReply = true;
        service.setDefaultReply(dropped);
    }

    void restartService()
    {
        service.setDefaultReply(Reply {});
        store.attach(service);
    }

    // The messages shown once the action's events have run.
    QStringList messagesAfterTheAction()
    {
        QCoreApplication::processEvents();
        QStringList texts = dialogs.texts();
        dialogs.clear();
        return texts;
    }

    static QStringList topLevelTexts(const QTreeWidget* tree)
    {
        QStringList texts;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(0);
        return texts;
    }

    static void refresh(TFormMain& w) { w.findChild<QToolButton*>("SpeedButtonRefreshPage")->click(); }
};

TEST_F(UnreachableTest, RefreshWithTheServiceStoppedSaysSoOnceAndKeepsEveryTree)
{
    TFormMain& w = openDemoProjectLoaded();
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
    const std::pair<int, QTreeWidget*> pages[] = { { 0, w.TreeViewRequirement }, { 1, w.TreeViewDb },
        { 2, w.TreeViewInterface }, { 3, w.TreeViewDictionary }, { 6, w.TreeViewNotes } };
    std::vector<QStringList> shown;
    std::vector<int> children;
    for (const auto& [page, tree] : pages) {
        shown.push_back(topLevelTexts(tree));
        ASSERT_FALSE(shown.back().isEmpty()) << page;
        children.push_back(tree->topLevelItem(0)->childCount());
    }

    stopService();
    for (std::size_t i = 0; i < std::size(pages); ++i) {
        const auto& [page, tree] = pages[i];
        w.PageControl->setCurrentIndex(page);
        refresh(w);
        EXPECT_EQ(messagesAfterTheAction(), QStringList { kServiceUnreachable }) << page;
        EXPECT_EQ(topLevelTexts(tree), shown[i]) << page;
        EXPECT_EQ(tree->topLevelItem(0)->childCount(), children[i]) << page;
    }

    // The service is back: the same button reloads without a word.
    restartService();
    w.PageControl->setCurrentIndex(1);
    w.TreeViewDb->clear();
    refresh(w);
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
    EXPECT_EQ(topLevelTexts(w.TreeViewDb), shown[1]);
}

TEST_F(UnreachableTest, TheProjectListKeepsItsRowsAndAProjectSwitchSaysSoOnce)
{
    TFormMain& w = openDemoProject();
    dialogs.clear();
    int rowsBefore = -1;
    QStringList afterRefresh;
    int rowsAfterRefresh = -1;
    modal.then([&](QDialog& d) {
        auto& open = static_cast<TFormOpenProject&>(d);
        rowsBefore = open.ListView->topLevelItemCount();
        stopService();
        open.ButtonRefresh->click();
        afterRefresh = messagesAfterTheAction();
        rowsAfterRefresh = open.ListView->topLevelItemCount();
        // Opening another project reads its rights and its active page:
        // several reads, one message.
        select(open, demo::kShopName);
        open.ButtonOk->click();
        return d.result();
    });
    w.findChild<QAction*>("N2")->trigger();
    EXPECT_GE(rowsBefore, 2);
    EXPECT_EQ(rowsAfterRefresh, rowsBefore);
    EXPECT_EQ(afterRefresh, QStringList { kServiceUnreachable });
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kServiceUnreachable });

    // The list comes back with the service.
    restartService();
    QStringList afterReturn { QStringLiteral("<not shown>") };
    int rowsAfterReturn = -1;
    modal.then([&](QDialog& d) {
        auto& open = static_cast<TFormOpenProject&>(d);
        afterReturn = messagesAfterTheAction();
        rowsAfterReturn = open.ListView->topLevelItemCount();
        d.reject();
        return int(QDialog::Rejected);
    });
    w.findChild<QAction*>("N2")->trigger();
    EXPECT_TRUE(afterReturn.isEmpty());
    EXPECT_EQ(rowsAfterReturn, rowsBefore);
}

TEST_F(UnreachableTest, AFirstListWithTheServiceStoppedIsEmptyAndSaysSo)
{
    startLoggedIn();
    stopService();
    int rows = -1;
    QStringList shown;
    modal.then([&](QDialog& d) {
        auto& open = static_cast<TFormOpenProject&>(d);
        shown = messagesAfterTheAction();
        rows = open.ListView->topLevelItemCount();
        d.reject();
        return int(QDialog::Rejected);
    });
    window->findChild<QAction*>("N2")->trigger();
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(shown, QStringList { kServiceUnreachable });
}

TEST_F(UnreachableTest, ASaveWithoutReplyLeavesTheWordToItsOwnFailureText)
{
    TFormMain& w = openDemoProjectLoaded();
    dialogs.clear();
    stopService();
    EXPECT_EQ(FormHttp->TablePosition(QStringLiteral("131"), QStringLiteral("1,2,3,4")), QString());
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
    // A read in the same state is told, and keeps the list it had.
    EXPECT_EQ(FormHttp->DatabaseList(), QString());
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kServiceUnreachable });
    EXPECT_TRUE(w.gJsonDb);
}

} // namespace
