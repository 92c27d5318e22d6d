/*
 * Holds ProjectNode to the behaviour of a plain QTreeWidgetItem carrying the same text, id and
 * picture. The first test puts one of each in its own tree, applies the same change to both and
 * compares what readers, the model and its listeners get, then checks a clone. The second renames
 * a node in a shown tree, once for each kind, and compares the resulting column widths. The plain
 * item is the reference, so expected values are mostly not written out.
 */
#include "controls/ProjectNode.h"
#include "controls/ProjectTree.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

// A generic item given the id and picture the way any item can carry them.
QTreeWidgetItem* genericNode(const QString& text, int image, qint64 id)
{
    auto* node = new QTreeWidgetItem(QStringList { text });
    // The id is stored as an int where it fits, such as 11, and as a 64-bit value otherwise.
    if (id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max())
        node->setData(0, TProjectTree::IdRole, int(id));
    else
        node->setData(0, TProjectTree::IdRole, id);
    TProjectTree::setNodeImage(node, image);
    return node;
}

constexpr int kOtherRole = Qt::UserRole + 7;

// What a reader of the node sees, picture by its pixels' key.
struct Seen {
    QString text;
    QVariant id;
    QVariant image;
    // QIcon::cacheKey is equal for copies of one icon, so two nodes match only if their pictures
    // come from the same source, not merely if they look alike.
    qint64 picture;
    QVariant other;
    Qt::ItemFlags flags;
    bool operator==(const Seen&) const = default;
};

Seen seen(const QTreeWidgetItem* node)
{
    return { node->text(0), node->data(0, TProjectTree::IdRole), node->data(0, TProjectTree::ImageRole),
        node->icon(0).cacheKey(), node->data(0, kOtherRole), node->flags() };
}

// GoogleTest finds this through the namespace of Seen, so the two must stay together; without it a
// mismatch would be printed as raw bytes.
void PrintTo(const Seen& s, std::ostream* os)
{
    *os << s.text.toStdString() << " id " << s.id.toString().toStdString() << " image " << s.image.toInt()
        << " picture " << s.picture;
}

} // namespace

TEST(ProjectNode, AnswersEveryRoleAsAGenericItemAfterTheSameChangesAndTellsTheViewAsOften)
{
    // One icon shared by both nodes, so that their cache keys can be equal after the change.
    const QIcon own = TProjectTree::treeImage(8);
    struct Case {
        const char* name;
        std::function<void(QTreeWidgetItem*)> change;
    } cases[] = {
        { "as built", [](QTreeWidgetItem*) {} },
        { "renamed", [](QTreeWidgetItem* n) { n->setText(0, QStringLiteral("t_new 新表")); } },
        { "renamed to the same", [](QTreeWidgetItem* n) { n->setText(0, QStringLiteral("t_user 用户")); } },
        { "published", [](QTreeWidgetItem* n) { TProjectTree::setNodeImage(n, 6); } },
        { "picture index alone", [](QTreeWidgetItem* n) { n->setData(0, TProjectTree::ImageRole, 2); } },
        { "own picture", [&](QTreeWidgetItem* n) { n->setIcon(0, own); } },
        { "own picture, then index",
            [&](QTreeWidgetItem* n) {
                n->setIcon(0, own);
                n->setData(0, TProjectTree::ImageRole, 4);
            } },
        { "id of 64 bits", [](QTreeWidgetItem* n) { n->setData(0, TProjectTree::IdRole, qint64(1) << 40); } },
        { "same id", [](QTreeWidgetItem* n) { n->setData(0, TProjectTree::IdRole, 11); } },
        { "other role", [](QTreeWidgetItem* n) { n->setData(0, kOtherRole, QStringLiteral("x")); } },
        { "flags", [](QTreeWidgetItem* n) { n->setFlags(Qt::ItemIsEnabled); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TProjectTree mine, generic;
        QTreeWidgetItem* db = mine.addNode(nullptr, QStringLiteral("db1"), 0, 1);
        QTreeWidgetItem* node = TProjectTree::newNode(db, QStringLiteral("t_user 用户"), 1, 11);
        QTreeWidgetItem* genericDb = genericNode(QStringLiteral("db1"), 0, 1);
        generic.addTopLevelItem(genericDb);
        QTreeWidgetItem* reference = genericNode(QStringLiteral("t_user 用户"), 1, 11);
        genericDb->addChild(reference);
        // Without this the test could compare one plain item with another and still pass.
        ASSERT_NE(dynamic_cast<ProjectNode*>(node), nullptr);

        // The spies start once both trees are built, so they record the change under test and not
        // the building.
        QSignalSpy mineChanged(mine.model(), &QAbstractItemModel::dataChanged);
        QSignalSpy genericChanged(generic.model(), &QAbstractItemModel::dataChanged);
        c.change(node);
        c.change(reference);
        EXPECT_EQ(seen(node), seen(reference));
        EXPECT_EQ(mine.model()->data(mine.model()->index(0, 0, mine.model()->index(0, 0))),
            QVariant(reference->text(0)));
        // A plain item reports nothing when renamed to the text it already has, so a node that
        // signalled on every call would fail here.
        EXPECT_EQ(mineChanged.isEmpty(), genericChanged.isEmpty());
        EXPECT_EQ(TProjectTree::nodeId64(node), TProjectTree::nodeId64(reference));
        EXPECT_EQ(TProjectTree::nodeData(node), TProjectTree::nodeData(reference));
        EXPECT_EQ(TProjectTree::isContainer(node), TProjectTree::isContainer(reference));

        // A copy carries all of it, and the node's children.
        TProjectTree::newNode(node, QStringLiteral("field"), 5, 12);
        std::unique_ptr<QTreeWidgetItem> copy(node->clone());
        EXPECT_EQ(seen(copy.get()), seen(node));
        // Stops the test if the child is missing, since seen would then be given a null node.
        ASSERT_EQ(copy->childCount(), 1);
        EXPECT_EQ(seen(copy->child(0)), seen(node->child(0)));
    }
}

TEST(ProjectNode, RenamedInAShownTreeWidensTheColumnToItsLabelAsAGenericItem)
{
    // The user renames a table to a long name: the column sized to its
    // labels grows so the whole name can be scrolled to.
    const QString longName = QStringLiteral("t_customer_order_history_archive 客户订单历史归档表");
    // Indexed by the loop's bool: 0 is the project node, 1 the generic item.
    int widths[2] = {};
    for (const bool generic : { false, true }) {
        SCOPED_TRACE(generic ? "generic" : "project node");
        TProjectTree tree;
        tree.resize(200, 300);
        QTreeWidgetItem* db = tree.addNode(nullptr, QStringLiteral("db1"), 0, 1);
        QTreeWidgetItem* node = generic ? genericNode(QStringLiteral("t_a"), 1, 11)
                                        : TProjectTree::newNode(nullptr, QStringLiteral("t_a"), 1, 11);
        db->addChild(node);
        tree.expandAll();
        tree.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
        // The view lays out with a delay, so pending events are run before each measurement;
        // otherwise the width read could be out of date.
        QCoreApplication::processEvents();
        const int before = tree.header()->sectionSize(0);
        node->setText(0, longName);
        QCoreApplication::processEvents();
        widths[generic] = tree.header()->sectionSize(0);
        // The column should grow by about the long name less the short one, so half the long name
        // is a bound that leaves room for the font. It also keeps the equality below from passing
        // when neither column grew.
        EXPECT_GT(widths[generic], before + tree.fontMetrics().horizontalAdvance(longName) / 2);
    }
    EXPECT_EQ(widths[0], widths[1]);
}
