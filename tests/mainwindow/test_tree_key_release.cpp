// A key reaches a tree's handlers only when the tree took its press: the
// release of the Enter that closed a message box loads nothing again.
#include "MainWindowFixture.h"

#include <QTest>

namespace {

using testservice::Listener;

class TreeKeyReleaseTest : public MainWindowTest {
protected:
    static QTreeWidgetItem* item(TProjectTree* tree, int id)
    {
        for (QTreeWidgetItem* n : tree->allNodes())
            if (TProjectTree::nodeData(n) == id && TProjectTree::nodeImage(n) != 0)
                return n;
        return nullptr;
    }

    int requestsTo(const char* path) const
    {
        int n = 0;
        for (const auto& r : service.requests())
            n += r.path() == QByteArray("/tarnwick/") + path;
        return n;
    }
};

} // namespace

TEST_F(TreeKeyReleaseTest, AReleaseWhosePressWentElsewhereLoadsNothing)
{
    TFormMain& w = openDemoProjectLoaded();
    w.selectPage(1);
    firstActivationDismissed(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct Case {
        const char* name;
        TProjectTree* tree;
        int id;
        const char* list; // the read a load of the selection makes
    } cases[] = {
        { "a table", w.TreeViewDb, 101, "FieldsList" },
        { "an interface", w.TreeViewInterface, 201, "InterfacesList" },
        { "a dictionary", w.TreeViewDictionary, 31, "DataDictionaryValueList" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.tree->expandAll();
        QTreeWidgetItem* n = item(c.tree, c.id);
        ASSERT_NE(n, nullptr);
        // Every read of the item fails, and says so.
        service.script(Listener::Project, QByteArray("/tarnwick/") + c.list,
            testservice::Reply::json(R"({"code":"999"})"));
        service.clearLog();
        dialogs.clear();
        QTest::mouseClick(c.tree->viewport(), Qt::LeftButton, {}, c.tree->labelRect(n).center());
        QCoreApplication::processEvents();
        EXPECT_EQ(requestsTo(c.list), 1);
        EXPECT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join('|').toStdString();

        // The Enter that closed the box: its press went to the box, its
        // release comes to the tree.
        service.clearLog();
        dialogs.clear();
        for (int i = 0; i < 3; ++i) {
            QTest::keyRelease(c.tree, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(requestsTo(c.list), 0);
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

        // A press the tree took, then the focus went elsewhere before the
        // release: nothing either.
        c.tree->setFocus();
        QTest::keyPress(c.tree, Qt::Key_Return);
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(c.tree, &out);
        QTest::keyRelease(c.tree, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(requestsTo(c.list), 0);

        // Enter pressed and released in the tree loads the selection again.
        QTest::keyClick(c.tree, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(requestsTo(c.list), 1);
        service.clearScripts();
    }
}

// The release of a key that moved the selection may never come to the tree
// (the focus left first, or the key had none): the page follows the press,
// and the release then loads nothing again.
TEST_F(TreeKeyReleaseTest, ThePageFollowsAKeyPressThatMovedTheSelection)
{
    TFormMain& w = openDemoProjectLoaded();
    w.selectPage(1);
    firstActivationDismissed(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.TreeViewDb->expandAll();
    QTreeWidgetItem* first = item(w.TreeViewDb, 101);
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(w.TreeViewDb->viewport(), Qt::LeftButton, {}, w.TreeViewDb->labelRect(first).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(w.shownTableId(), 101);

    service.clearLog();
    QTest::sendKeyEvent(QTest::Press, w.TreeViewDb, Qt::Key_Down, QString(), Qt::NoModifier);
    QCoreApplication::processEvents();
    const QTreeWidgetItem* next = w.TreeViewDb->Selected();
    ASSERT_NE(next, first);
    ASSERT_EQ(TProjectTree::nodeImage(next), 1);
    EXPECT_EQ(w.shownTableId(), TProjectTree::nodeData(next));
    EXPECT_EQ(requestsTo("FieldsList"), 1);

    QTest::sendKeyEvent(QTest::Release, w.TreeViewDb, Qt::Key_Down, QString(), Qt::NoModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.shownTableId(), TProjectTree::nodeData(next));
    EXPECT_EQ(requestsTo("FieldsList"), 1);
}
