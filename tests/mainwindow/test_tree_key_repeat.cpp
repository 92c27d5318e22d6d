// A held arrow key repeats faster than the page can be read for each node it
// passes: the page follows the key's press at once, and reads once for the
// burst of repeats that follows it (at the release, or once the repeats stop
// when the release is lost), not at every repeat.
#include "MainWindowFixture.h"

#include <QKeyEvent>
#include <QTest>

namespace {

class TreeKeyRepeatTest : public MainWindowTest {
protected:
    // The database page shown, its tree open, table 101 clicked.
    TFormMain& openOnFirstTable()
    {
        TFormMain& w = openDemoProjectLoaded();
        w.selectPage(1);
        firstActivationDismissed(w);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.TreeViewDb->expandAll();
        QTreeWidgetItem* first = nullptr;
        for (QTreeWidgetItem* n : w.TreeViewDb->allNodes())
            if (TProjectTree::nodeData(n) == 101 && !TProjectTree::isContainer(n))
                first = n;
        EXPECT_NE(first, nullptr);
        if (first) {
            QTest::mouseClick(
                w.TreeViewDb->viewport(), Qt::LeftButton, {}, w.TreeViewDb->labelRect(first).center());
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(w.shownTableId(), 101);
        w.TreeViewDb->setFocus();
        return w;
    }
    static void key(QWidget* tree, QEvent::Type type, bool autoRepeat)
    {
        QKeyEvent e(type, Qt::Key_Down, Qt::NoModifier, QString(), autoRepeat);
        QCoreApplication::sendEvent(tree, &e);
    }
    int fieldReads() const
    {
        int n = 0;
        for (const auto& r : service.requests(testservice::Listener::Project))
            n += r.path() == "/tarnwick/FieldsList";
        return n;
    }
    int projectReads() const { return int(service.requests(testservice::Listener::Project).size()); }
};

} // namespace

// Down held from t_user: the press shows t_order at once; three repeats pass
// t_order_item and the second database onto t_log without a read; the
// release reads t_log once.
TEST_F(TreeKeyRepeatTest, AHeldArrowReadsAtItsPressAndOnceForItsRepeats)
{
    TFormMain& w = openOnFirstTable();
    service.clearLog();
    key(w.TreeViewDb, QEvent::KeyPress, false);
    EXPECT_EQ(w.shownTableId(), 102);
    EXPECT_EQ(fieldReads(), 1);

    const int before = projectReads();
    for (int i = 0; i < 3; ++i)
        key(w.TreeViewDb, QEvent::KeyPress, true);
    QTreeWidgetItem* last = w.TreeViewDb->Selected();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(TProjectTree::nodeData(last), 104);
    // Nothing is read while the key repeats.
    EXPECT_EQ(projectReads(), before);
    EXPECT_EQ(w.shownTableId(), 102);

    key(w.TreeViewDb, QEvent::KeyRelease, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(w.shownTableId(), 104);
    EXPECT_EQ(fieldReads(), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// The release never comes to the tree: the page still follows the burst,
// once, when the repeats stop.
TEST_F(TreeKeyRepeatTest, ABurstWhoseReleaseIsLostIsReadOnceTheRepeatsStop)
{
    TFormMain& w = openOnFirstTable();
    service.clearLog();
    key(w.TreeViewDb, QEvent::KeyPress, false);
    ASSERT_EQ(w.shownTableId(), 102);
    key(w.TreeViewDb, QEvent::KeyPress, true);
    ASSERT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()), 103);
    EXPECT_EQ(w.shownTableId(), 102);
    ASSERT_TRUE(testsupport::waitFor([&] { return w.shownTableId() == 103; }));
    EXPECT_EQ(fieldReads(), 2);
    // Read once: later events read nothing more.
    QCoreApplication::processEvents();
    EXPECT_EQ(fieldReads(), 2);

    // Another key pressed after a burst: the burst is followed before that
    // key acts (Delete, say, then deletes what the page shows).
    key(w.TreeViewDb, QEvent::KeyPress, false); // the second database
    key(w.TreeViewDb, QEvent::KeyPress, true);
    ASSERT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()), 104);
    ASSERT_NE(w.shownTableId(), 104);
    QTest::sendKeyEvent(QTest::Press, w.TreeViewDb, Qt::Key_Right, QString(), Qt::NoModifier);
    EXPECT_EQ(w.shownTableId(), 104);
    QTest::sendKeyEvent(QTest::Release, w.TreeViewDb, Qt::Key_Right, QString(), Qt::NoModifier);
}
