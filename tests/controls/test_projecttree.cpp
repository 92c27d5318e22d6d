#include "common/TestSupport.h"
#include "controls/ProjectTree.h"
#include "controls/TreeBatch.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// db1
//   user_table 用户
//   Role
// db2
//   log
//     deep
class ProjectTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.resize(300, 300);
        db1 = tree.addNode(nullptr, "db1", 0, 1);
        user = tree.addNode(db1, "user_table 用户", 1, 11);
        role = tree.addNode(db1, "Role", 6, 12);
        db2 = tree.addNode(nullptr, "db2", 0, 2);
        log = tree.addNode(db2, "log", 0, 21);
        deep = tree.addNode(log, "deep", 5, 22);
    }
    void show()
    {
        tree.expandAll();
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }
    QPoint labelPoint(QTreeWidgetItem* node) { return tree.labelRect(node).center(); }
    // Shows the tree, lets the view size its column, then sizes it once;
    // gives the width the view chose.
    int viewWidthThenFitOnce()
    {
        show();
        QCoreApplication::processEvents();
        const int measured = tree.header()->sectionSize(0);
        tree.fitColumnOnce();
        QCoreApplication::processEvents();
        return measured;
    }

    TProjectTree tree;
    QTreeWidgetItem *db1, *user, *role, *db2, *log, *deep;
};

} // namespace

TEST_F(ProjectTreeTest, NodesCarryIdAndPicture)
{
    EXPECT_EQ(TProjectTree::nodeData(role), 12);
    EXPECT_EQ(TProjectTree::nodeImage(role), 6);
    EXPECT_FALSE(role->icon(0).isNull());
    EXPECT_TRUE(TProjectTree::isContainer(log));
    EXPECT_EQ(TProjectTree::nodeLevel(deep), 2);
    for (int i = 0; i < TProjectTree::ImageCount; ++i)
        EXPECT_EQ(TProjectTree::treeImage(i).pixmap(16, 16).size(), QSize(16, 16)) << i;
    EXPECT_TRUE(TProjectTree::treeImage(9).isNull());
    TProjectTree::setNodeImage(user, 6);
    EXPECT_EQ(TProjectTree::nodeImage(user), 6);
    const QPalette p = tree.palette();
    EXPECT_EQ(
        p.color(QPalette::Inactive, QPalette::Highlight), p.color(QPalette::Active, QPalette::Highlight));
}

TEST_F(ProjectTreeTest, LongLabelScrollsInsteadOfBeingCut)
{
    const QString name = QString(80, QChar(0x540D));
    QTreeWidgetItem* wide = tree.addNode(db2, "t_long " + name, 1, 23);
    show();
    QCoreApplication::processEvents();
    EXPECT_GE(tree.visualItemRect(wide).width(), tree.fontMetrics().horizontalAdvance(wide->text(0)));
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);
}

TEST_F(ProjectTreeTest, SearchFindsTheNextMatchAndWraps)
{
    struct Case {
        QTreeWidgetItem* selected;
        const char* search;
        QTreeWidgetItem* found;
    } cases[] = {
        { nullptr, "db", db1 }, // nothing selected: from the first node
        { db1, "db", db2 },
        { db2, "db", db1 }, // wraps round
        { deep, "DB", db1 },
        { nullptr, "USER", user }, // Latin letters compare without case
        { nullptr, "role", role },
        { nullptr, "用户", user },
        { nullptr, "户用", nullptr },
        { nullptr, " Role", role }, // one blank leads every text
        { role, "Role", role }, // the only match is the selected node itself
        { nullptr, "", nullptr },
        { nullptr, "none", nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        tree.setSelected(c.selected);
        EXPECT_EQ(findTreeNode(tree, QString::fromUtf8(c.search)), c.found);
    }
    EXPECT_EQ(upperLatin("aZ用ä"), "AZ用ä");
}

TEST_F(ProjectTreeTest, SearchSelectsCollapsedNodesAndOpensTheirAncestors)
{
    show();
    tree.collapseAll();
    tree.setSelected(nullptr);
    QSignalSpy clicks(&tree, &TProjectTree::Click);
    EXPECT_EQ(findTreeSelect(tree, "deep"), deep);
    EXPECT_EQ(tree.Selected(), deep);
    EXPECT_TRUE(log->isExpanded());
    EXPECT_TRUE(db2->isExpanded());
    EXPECT_FALSE(db1->isExpanded());
    EXPECT_EQ(clicks.count(), 0); // selecting from code reports no click

    EXPECT_EQ(findTreeSelect(tree, "nothing"), nullptr);
    EXPECT_EQ(tree.Selected(), deep);
}

TEST_F(ProjectTreeTest, OutlineOfAllNodes)
{
    tree.collapseAll();
    EXPECT_EQ(treeOutline(tree), "db1\r\n\tuser_table 用户\r\n\tRole\r\ndb2\r\n\tlog\r\n\t\tdeep\r\n");
    tree.clear();
    EXPECT_EQ(treeOutline(tree), "");
}

TEST_F(ProjectTreeTest, MouseReportsUserActionsOnly)
{
    show();
    QSignalSpy clicks(&tree, &TProjectTree::Click);
    QSignalSpy rights(&tree, &TProjectTree::MouseDownRight);
    QSignalSpy keys(&tree, &TProjectTree::KeyUp);

    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, labelPoint(role));
    EXPECT_EQ(tree.Selected(), role);
    EXPECT_EQ(clicks.count(), 1);

    // The right button leaves the selection to the handler.
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, labelPoint(user));
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, labelPoint(user));
    EXPECT_EQ(rights.count(), 1);
    EXPECT_EQ(tree.Selected(), role);

    // A press beside the nodes keeps the selection.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(150, 290));
    EXPECT_EQ(tree.Selected(), role);

    // A double-click is one click and one double-click, as the user sees it.
    QSignalSpy doubles(&tree, &TProjectTree::DblClick);
    const qsizetype before = clicks.count();
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, labelPoint(role));
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, labelPoint(role));
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, labelPoint(role));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, labelPoint(role));
    EXPECT_EQ(doubles.count(), 1);
    EXPECT_EQ(clicks.count(), before + 1);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, labelPoint(role));
    EXPECT_EQ(clicks.count(), before + 2);

    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_Up);
    EXPECT_EQ(tree.Selected(), user);
    ASSERT_GE(keys.count(), 1);
    EXPECT_EQ(keys.last().at(0).toInt(), int(Qt::Key_Up));
}

TEST_F(ProjectTreeTest, DragGestureAsksAndDrops)
{
    show();
    std::vector<QTreeWidgetItem*> asked;
    std::vector<QTreeWidgetItem*> dropped;
    tree.onDragOver = [&](QTreeWidgetItem* target, const QPoint&, Qt::CursorShape& cursor) {
        asked.push_back(target);
        cursor = Qt::SplitVCursor;
        return target == db2;
    };
    tree.onDragDrop = [&](QTreeWidgetItem* target, const QPoint&) { dropped.push_back(target); };
    QSignalSpy clicks(&tree, &TProjectTree::Click);

    // Onto a refusing node: asked, not dropped, and the forbidden cursor shows.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, labelPoint(user));
    QTest::mouseMove(tree.viewport(), labelPoint(log));
    EXPECT_TRUE(tree.isDragging());
    EXPECT_EQ(tree.viewport()->cursor().shape(), Qt::ForbiddenCursor);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, labelPoint(log));
    EXPECT_TRUE(dropped.empty());
    EXPECT_FALSE(tree.isDragging());
    EXPECT_EQ(tree.Selected(), user);

    // Onto an accepting node: its cursor, then the drop on release, and no click.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, labelPoint(user));
    QTest::mouseMove(tree.viewport(), labelPoint(db2));
    EXPECT_EQ(tree.viewport()->cursor().shape(), Qt::SplitVCursor);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, labelPoint(db2));
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0], db2);
    EXPECT_EQ(tree.Selected(), user);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_NE(std::find(asked.begin(), asked.end(), log), asked.end());
}

TEST_F(ProjectTreeTest, SearchSeesEveryChangeOfTheTreeSinceTheLastSearch)
{
    // The user searches, the tree changes, the user searches again.
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* search;
        std::function<QTreeWidgetItem*()> found;
    } cases[] = {
        { "renamed", [&] { deep->setText(0, "renamed_node"); }, "RENAMED", [&] { return deep; } },
        { "relabelled in a batch",
            [&] {
                const TreeItemBatch batch(tree, TreeItemBatch::Relayout);
                deep->setText(0, "batch_label");
            },
            "BATCH_", [&] { return deep; } },
        { "renamed away", [&] { user->setText(0, "other"); }, "user_", [] { return nullptr; } },
        { "added", [&] { tree.addNode(db1, "fresh", 1, 13); }, "fresh",
            [&] { return db1->child(db1->childCount() - 1); } },
        { "removed", [&] { delete role; }, "role", [] { return nullptr; } },
        { "moved", [&] { db2->addChild(db1->takeChild(0)); }, "用户",
            [&] { return db2->child(db2->childCount() - 1); } },
        { "cleared", [&] { tree.clear(); }, "db", [] { return nullptr; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.setSelected(nullptr);
        ASSERT_NE(findTreeNode(tree, "db1"), nullptr); // searched once before the change
        c.change();
        tree.setSelected(nullptr);
        EXPECT_EQ(findTreeNode(tree, QString::fromUtf8(c.search)), c.found());
        TearDown();
        tree.clear();
        SetUp();
    }
}

TEST_F(ProjectTreeTest, SearchIgnoresAMatchAcrossTwoNodesAndKeepsItsOrderInBigTrees)
{
    // "db1" then "user_table": a search for "1 USER" spans both texts.
    tree.setSelected(nullptr);
    EXPECT_EQ(findTreeNode(tree, "1 USER"), nullptr);
    EXPECT_EQ(findTreeNode(tree, "db1 "), nullptr);
    QList<QTreeWidgetItem*> added;
    for (int i = 0; i < 2000; ++i)
        added << tree.addNode(log, QStringLiteral("t_%1").arg(i), 1, 100 + i);
    tree.setSelected(added[1500]);
    EXPECT_EQ(findTreeNode(tree, "t_1"), added[1501]); // after the selected node
    tree.setSelected(added[1999]);
    EXPECT_EQ(findTreeNode(tree, "t_1"), added[1]); // wraps round
    tree.setSelected(added[1999]);
    EXPECT_EQ(findTreeNode(tree, "T_1999"), added[1999]); // itself last
}

TEST_F(ProjectTreeTest, ColumnSizedOnceFitsTheWidestLabelAndFollowsLaterChanges)
{
    const QString longName = "t_long " + QString(60, QChar(0x540D));
    QTreeWidgetItem* wide = tree.addNode(log, longName, 1, 24);
    const int measured = viewWidthThenFitOnce();
    EXPECT_EQ(tree.header()->sectionSize(0), measured);
    EXPECT_GE(tree.visualItemRect(wide).width(), tree.fontMetrics().horizontalAdvance(wide->text(0)));
    EXPECT_GT(tree.horizontalScrollBar()->maximum(), 0);

    // The user adds a longer label: the column grows with it.
    QTreeWidgetItem* longer = tree.addNode(db1, longName + longName, 1, 25);
    QCoreApplication::processEvents();
    EXPECT_GT(tree.header()->sectionSize(0), measured);
    EXPECT_GE(tree.visualItemRect(longer).width(), tree.fontMetrics().horizontalAdvance(longer->text(0)));
}

TEST_F(ProjectTreeTest, ColumnSizedOnceShowsAWideLabelAmongManyLongerNarrowOnes)
{
    // Many labels of more but narrower characters than the widest one: the
    // count of characters alone would leave the wide label cut.
    struct Case {
        const char* name;
        QString narrow;
        QString wide;
    } cases[] = {
        { "Latin", QString(30, QLatin1Char('i')), QString(24, QLatin1Char('W')) },
        { "digits and marks", QString(40, QLatin1Char('.')), QStringLiteral("WWWWMMMMWWWWMMMMWWWW") },
        // The text layout widens a TAB to the next tab stop and shapes a
        // conjunct as a whole, beyond the advances of the characters alone.
        { "a TAB", QString(30, QLatin1Char('i')), QStringLiteral("W\tW\tW\tW") },
        { "a complex-script conjunct", QString(30, QLatin1Char('i')), QStringLiteral("क्ष").repeated(8) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree.clear();
        QTreeWidgetItem* root = tree.addNode(nullptr, "root", 0, 1);
        for (int i = 0; i < 40; ++i)
            tree.addNode(root, c.narrow, 1, 100 + i);
        QTreeWidgetItem* wide = tree.addNode(root, c.wide, 1, 99);
        ASSERT_GT(
            tree.fontMetrics().horizontalAdvance(c.wide), tree.fontMetrics().horizontalAdvance(c.narrow));
        const int measured = viewWidthThenFitOnce();
        EXPECT_EQ(tree.header()->sectionSize(0), measured);
        EXPECT_GE(tree.header()->sectionSize(0),
            tree.visualItemRect(wide).left() + tree.fontMetrics().horizontalAdvance(c.wide));
    }
}

TEST_F(ProjectTreeTest, ColumnSizedOnceOverManyLabelsOfOnePatternShowsEachWhole)
{
    // Two thousand labels of one pattern share their bound: the column is
    // sized without laying each out, yet cuts none and, where the font's
    // digits are of one width, is the view's own fit.
    tree.clear();
    QTreeWidgetItem* root = tree.addNode(nullptr, "root", 0, 1);
    QList<QTreeWidgetItem*> added;
    for (int i = 0; i < 2000; ++i)
        added << tree.addNode(root, QStringLiteral("dict_%1 字典%1").arg(i), 1, 100 + i);
    root->setExpanded(true);
    const int measured = viewWidthThenFitOnce();
    const int fitted = tree.header()->sectionSize(0);
    const int left = tree.visualItemRect(added.front()).left();
    int widest = 0;
    for (QTreeWidgetItem* node : added)
        widest = std::max(widest, left + tree.fontMetrics().horizontalAdvance(node->text(0)));
    EXPECT_GE(fitted, widest);
    EXPECT_GE(fitted, measured);
    // The view's own sizing reads the first thousand rows only; with even
    // digits the fit is the widest label and its margins, nothing more.
    bool evenDigits = true;
    for (char c = '1'; c <= '9'; ++c)
        evenDigits = evenDigits
            && tree.fontMetrics().horizontalAdvance(QChar(c))
                == tree.fontMetrics().horizontalAdvance(QChar('0'));
    const int margins = measured - (left + tree.fontMetrics().horizontalAdvance(added[999]->text(0)));
    if (evenDigits) {
        EXPECT_NEAR(fitted, widest + margins, 1); // a label's width rounds apart from the sum of its parts
    }
}

TEST_F(ProjectTreeTest, RelabelledTreeLaysOutAsTheStandardMeasureWould)
{
    // The same tree measured by the view's standard delegate: the user
    // switches the label mode back and forth, then enlarges the font.
    TProjectTree plain;
    plain.setItemDelegate(new QStyledItemDelegate(&plain));
    QList<QTreeWidgetItem*> ours, theirs;
    tree.clear();
    for (TProjectTree* t : { &tree, &plain }) {
        QList<QTreeWidgetItem*>& nodes = t == &tree ? ours : theirs;
        for (int d = 0; d < 3; ++d) {
            nodes << t->addNode(nullptr, QStringLiteral("db%1").arg(d), 0, d + 1);
            for (int i = 0; i < 30; ++i)
                nodes << t->addNode(nodes[d * 31], QStringLiteral("t_%1").arg(i), 1, 100 + i);
        }
        t->resize(300, 300);
        t->expandAll();
        t->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
    }
    const std::function<QString(int)> modes[] = {
        [](int i) { return QStringLiteral("用户表%1 t_%1").arg(i * 37); },
        [](int i) { return QStringLiteral("t_%1 W").arg(i); },
        [](int i) { return QStringLiteral("t_%1 用户表").arg(i) + QString(i % 7, QLatin1Char('M')); },
    };
    auto compare = [&] {
        QCoreApplication::processEvents();
        EXPECT_EQ(tree.header()->sectionSize(0), plain.header()->sectionSize(0));
        for (int k = 0; k < ours.size(); ++k)
            ASSERT_EQ(tree.visualItemRect(ours[k]), plain.visualItemRect(theirs[k])) << k;
    };
    for (const auto& label : modes) {
        for (const auto& nodes : { ours, theirs }) {
            const TreeItemBatch batch(*nodes.front()->treeWidget(), TreeItemBatch::Relayout);
            for (int k = 0; k < nodes.size(); ++k)
                if (k % 31)
                    nodes[k]->setText(0, label(k));
        }
        compare();
    }
    const int rowHeight = tree.visualItemRect(ours[1]).height();
    auto labelSize
        = [](TProjectTree& t) { return t.sizeHintForIndex(t.model()->index(0, 0, t.model()->index(0, 0))); };
    const QSize size = labelSize(tree); // measured just before
    for (TProjectTree* t : { &tree, &plain }) {
        QFont font = t->font();
        font.setPointSize(font.pointSize() * 2);
        t->setFont(font);
    }
    EXPECT_GT(labelSize(tree).width(), size.width());
    EXPECT_EQ(labelSize(tree), labelSize(plain));
    compare();
    EXPECT_GT(tree.visualItemRect(ours[1]).height(), rowHeight);
}

TEST_F(ProjectTreeTest, SearchAfterRenamesFindsWhatAFreshTreeFinds)
{
    // The user renames nodes one by one, some back to an earlier name, and
    // searches between renames, sometimes after many at once. Every search
    // must find what it finds in the same tree searched for the first time.
    tree.clear();
    QList<QTreeWidgetItem*> nodes;
    for (int d = 0; d < 4; ++d) {
        QTreeWidgetItem* db = tree.addNode(nullptr, QStringLiteral("db_%1").arg(d), 0, d + 1);
        nodes << db;
        for (int i = 0; i < 15; ++i)
            nodes << tree.addNode(db, QStringLiteral("t_%1 表%1").arg(d * 15 + i), 1, 100 + i);
    }
    const QStringList names = { "renamed", "Renamed_x", "t_7 表7", "alpha beta", "db_2", "用户 t_9" };
    const QStringList searches = { "RENAMED", "renamed_X", "t_7", "表7", "ALPHA", "db_2", "t_9", "a b" };
    auto check = [&](int step) {
        TProjectTree fresh;
        for (QTreeWidgetItem* db : tree.allNodes())
            if (!db->parent()) {
                QTreeWidgetItem* copy = fresh.addNode(nullptr, db->text(0), 0, 1);
                for (int i = 0; i < db->childCount(); ++i)
                    fresh.addNode(copy, db->child(i)->text(0), 1, 2);
            }
        const std::vector<QTreeWidgetItem*> ours = tree.allNodes(), theirs = fresh.allNodes();
        ASSERT_EQ(ours.size(), theirs.size());
        auto position = [](const std::vector<QTreeWidgetItem*>& all, QTreeWidgetItem* node) {
            return node ? std::find(all.begin(), all.end(), node) - all.begin() : -1;
        };
        const int selected = (step * 11) % int(ours.size());
        for (const QString& search : searches) {
            SCOPED_TRACE(search.toStdString());
            tree.setSelected(ours[std::size_t(selected)]);
            fresh.setSelected(theirs[std::size_t(selected)]);
            EXPECT_EQ(
                position(ours, findTreeNode(tree, search)), position(theirs, findTreeNode(fresh, search)));
        }
    };
    int step = 0;
    for (int round = 0; round < 3; ++round) {
        // Two renames between searches, then a burst of many.
        for (int k = 0; k < 12; ++k, ++step) {
            SCOPED_TRACE(step);
            for (int r = 0; r < 2; ++r)
                nodes[(step * 7 + r * 13) % nodes.size()]->setText(0, names[(step + r) % names.size()]);
            tree.allNodes().back()->setIcon(0, TProjectTree::treeImage(step % 9)); // no text changes
            check(step);
        }
        for (int k = 0; k < 20; ++k)
            nodes[(round * 5 + k * 3) % nodes.size()]->setText(
                0, names[k % names.size()] + QString::number(k));
        check(step++);
    }
}

// A key press that moves the selection is reported at once, before (and
// without) its release; a press that moves nothing and a selection from code
// are not.
TEST_F(ProjectTreeTest, AKeyPressThatMovesTheSelectionIsReportedAtOnce)
{
    show();
    QSignalSpy moved(&tree, &TProjectTree::KeyMoved);
    tree.setSelected(role);
    EXPECT_EQ(moved.count(), 0);
    tree.setFocus();

    QTest::sendKeyEvent(QTest::Press, &tree, Qt::Key_Up, QString(), Qt::NoModifier);
    EXPECT_EQ(tree.Selected(), user);
    EXPECT_EQ(moved.count(), 1);
    bool movedAtRelease = false;
    QObject::connect(
        &tree, &TProjectTree::KeyUp, &tree, [&](int) { movedAtRelease = tree.releasedKeyMoved(); });
    QTest::sendKeyEvent(QTest::Release, &tree, Qt::Key_Up, QString(), Qt::NoModifier);
    EXPECT_TRUE(movedAtRelease);
    EXPECT_EQ(moved.count(), 1);

    // Typed letters search the labels: "l" moves onto log.
    QTest::sendKeyEvent(QTest::Press, &tree, Qt::Key_L, QStringLiteral("l"), Qt::NoModifier);
    EXPECT_EQ(tree.Selected(), log);
    EXPECT_EQ(moved.count(), 2);

    // Enter moves nothing: its release reports KeyUp alone.
    QTest::keyClick(&tree, Qt::Key_Return);
    EXPECT_EQ(tree.Selected(), log);
    EXPECT_EQ(moved.count(), 2);
    EXPECT_FALSE(movedAtRelease);
}
