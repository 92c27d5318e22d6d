/*
 * Drives a shown check-box tree through mouse clicks, key presses and direct calls, then compares
 * the names of the ticked nodes with an expected list. The fixture builds a fresh seven-node tree
 * for each test, so ticks do not carry over between tests. Nodes are looked up by their text, so
 * the names must stay unique. The click helpers turn a name into a viewport point, which needs the
 * tree shown and the node's ancestors expanded.
 */
#include "common/TestSupport.h"
#include "controls/UnitCheckTreeview.h"

#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A
//   A1
//   A2
//     A2a
//     A2b
// B
//   B1
class CheckTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree.resize(300, 300);
        tree.setChecked(true);
        auto* a = new QTreeWidgetItem(&tree, { "A" });
        new QTreeWidgetItem(a, { "A1" });
        auto* a2 = new QTreeWidgetItem(a, { "A2" });
        new QTreeWidgetItem(a2, { "A2a" });
        new QTreeWidgetItem(a2, { "A2b" });
        auto* b = new QTreeWidgetItem(&tree, { "B" });
        new QTreeWidgetItem(b, { "B1" });
        // An item under a collapsed parent has an empty visual rectangle, which would leave boxOf
        // and labelOf without a usable point.
        tree.expandAll();
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    QTreeWidgetItem* node(const QString& name) const
    {
        // Without MatchRecursive, findItems looks at top-level items alone and would miss A1 or
        // B1.
        const auto found = tree.findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }
    // The names of the checked nodes in node-list order.
    QString checkedNames() const
    {
        QStringList names;
        // The iterator takes a non-const tree, hence the cast; the walk only reads. A parent comes
        // before its children, so ticking A2a reads "A,A2,A2a".
        for (QTreeWidgetItemIterator it(const_cast<TCheckTreeview*>(&tree)); *it; ++it)
            if (tree.IsChecked(*it))
                names.append((*it)->text(0));
        return names.join(',');
    }
    QPoint boxOf(const QString& name) const
    {
        QStyleOptionViewItem option;
        option.initFrom(&tree);
        option.rect = tree.visualItemRect(node(name));
        // Without the check-indicator feature the style lays out no box, and the rectangle asked
        // for below would be of no use.
        option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = name;
        return tree.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &tree).center();
    }
    QPoint labelOf(const QString& name) const
    {
        const QRect r = tree.visualItemRect(node(name));
        return QPoint(r.right() - 5, r.center().y());
    }
    void clickAt(QPoint pos) { QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, pos); }

    TCheckTreeview tree;
};

TEST_F(CheckTree, EveryNodeHasABox)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        EXPECT_EQ((*it)->data(0, Qt::CheckStateRole), QVariant(int(Qt::Unchecked)))
            << (*it)->text(0).toStdString();
    auto* late = new QTreeWidgetItem(node("B1"), { "late" });
    EXPECT_EQ(late->checkState(0), Qt::Unchecked);
    // With auto-tristate Qt itself would derive a parent's state from its children, including a
    // partly checked one.
    EXPECT_FALSE(late->flags() & Qt::ItemIsAutoTristate);
}

TEST_F(CheckTree, ClicksCarryTheStateDownAndUp)
{
    struct Step {
        const char* what;
        bool onBox;
        const char* node;
        const char* checked;
    };
    // The steps share one tree without a reset, so each expected list builds on the one before:
    // unticking A2 leaves "A,A1", and the click on A's label then ticks A2, A2a and A2b again.
    const Step steps[] = {
        { "check a leaf: every ancestor", true, "A2a", "A,A2,A2a" },
        { "uncheck the only checked child: ancestors follow", true, "A2a", "" },
        { "check a folder: its descendants", true, "A2", "A,A2,A2a,A2b" },
        { "another branch", true, "A1", "A,A1,A2,A2a,A2b" },
        { "uncheck a folder: parent stays for its other child", true, "A2", "A,A1" },
        { "label of a checked folder re-applies its state", false, "A", "A,A1,A2,A2a,A2b" },
        { "label of an unchecked leaf changes nothing", false, "B1", "A,A1,A2,A2a,A2b" },
        { "uncheck the top: the whole branch", true, "A", "" },
    };
    for (const Step& s : steps) {
        clickAt(s.onBox ? boxOf(s.node) : labelOf(s.node));
        EXPECT_EQ(checkedNames(), s.checked) << s.what;
    }
}

TEST_F(CheckTree, MouseUpOverEmptySpaceChangesNothing)
{
    // check() on its own sets a single box, so A stays unticked although its child is ticked.
    tree.check(node("A1"), true);
    clickAt(QPoint(150, 290));
    EXPECT_EQ(checkedNames(), "A1");
}

TEST_F(CheckTree, SelectAllAndFreeButCtrlAOnlySelectsItems)
{
    tree.selectAll();
    EXPECT_EQ(checkedNames(), "A,A1,A2,A2a,A2b,B,B1");
    tree.SelectAllFree();
    EXPECT_EQ(checkedNames(), "");
    // In single-selection mode Ctrl+A could not select all seven items.
    tree.setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(checkedNames(), "");
    EXPECT_EQ(tree.selectedItems().size(), 7);
}

TEST_F(CheckTree, ParentFollowsChildrenWhenUnchecking)
{
    struct Case {
        const char* preset;
        const char* node;
        bool checked;
        const char* expected;
    };
    // Ancestors are worked out from their children, not just cleared. In the first case A2a is
    // unticked while A2b is ticked, so A2 and then A become ticked; in the second no ticked child
    // is left and both end unticked.
    const Case cases[] = {
        { "A1,A2b", "A2a", false, "A,A1,A2,A2b" },
        { "A2b", "A2b", false, "" },
        { "", "B1", true, "B,B1" },
        { "A,A1", "A2", false, "A,A1" },
    };
    for (const Case& c : cases) {
        tree.SelectAllFree();
        for (const QString& name : QString(c.preset).split(',', Qt::SkipEmptyParts))
            tree.check(node(name), true);
        tree.check(node(c.node), c.checked);
        tree.selectChild(node(c.node), c.checked);
        tree.selectParent(node(c.node), c.checked);
        EXPECT_EQ(checkedNames(), c.expected) << c.preset << " / " << c.node;
    }
    // An absent node is no error and changes nothing.
    const QString before = checkedNames();
    tree.check(nullptr, true);
    tree.selectChild(nullptr, true);
    tree.selectChild_sub(nullptr, true);
    tree.selectParent(nullptr, true);
    EXPECT_EQ(checkedNames(), before);
}

} // namespace
