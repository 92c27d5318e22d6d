// A drag of an item another user removed meanwhile, on a tree not marked out
// of date: the service answers "212". The tree is read, so that neither the
// tree nor the page keeps what is gone, and the user is told; a read that
// fails leaves the tree marked, so the next drag reads first. Each case is
// the user's gesture on the real window, checked on the wire and in the store.
#include "TreeChangeFixture.h"

#include "controls/ProjectTree.h"
#include "mainwindow/TreeBuilders.h"

#include <QTest>

namespace {

using testservice::Listener;
using treerules::TreeKind;

const QString kGoneDropText = QStringLiteral("对象不存在！");

// The interface or database tree, with the item another user deletes, the
// item shown on the page before, and the container each is dragged onto.
struct GoneDropCase {
    const char* name;
    int page;
    TProjectTree* TFormMain::*tree;
    TreeKind kind;
    const char* list;
    const char* move;
    const char* containerKey;
    const char* itemsKey;
    const char* itemKey;
    int gone; // deleted by another user, then dragged
    int shown; // shown on the page before the drag
    int target; // the container the item is dragged onto
};

const GoneDropCase kGoneDropCases[] = {
    { "interface", 2, &TFormMain::TreeViewInterface, TreeKind::Interface, "InterfacesFolderList",
        "InterfacesChangeParent", "folderid", "interfaces", "interfaceid", 203, 201, 23 },
    { "database", 1, &TFormMain::TreeViewDb, TreeKind::Db, "DatabaseList", "TableChangeParent", "databaseid",
        "tables", "tableid", 102, 101, 12 },
};

void PrintTo(const GoneDropCase& c, std::ostream* os)
{
    *os << c.name;
}

class GoneDropTest : public TreeChangeFixture, public ::testing::WithParamInterface<GoneDropCase> {
protected:
    // Where the stored list keeps the case's tree.
    static StoredTree storedTree(const GoneDropCase& c) { return { c.list, c.containerKey, c.itemsKey, c.itemKey }; }

    // The user's drag: a press on the item's label, a move onto the
    // container's label, the release there.
    static void dragOnto(TProjectTree* tree, QTreeWidgetItem* dragged, QTreeWidgetItem* target)
    {
        ASSERT_NE(dragged, nullptr);
        ASSERT_NE(target, nullptr);
        tree->scrollToItem(target);
        const QPoint to = tree->labelRect(target).center();
        tree->scrollToItem(dragged);
        QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, tree->labelRect(dragged).center());
        QTest::mouseMove(tree->viewport(), to);
        QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, to);
    }

    // What the page records it shows: the interface or the table, or "".
    static QString pageShows(const TFormMain& w, const GoneDropCase& c)
    {
        if (c.kind == TreeKind::Interface)
            return w.shownInterfaceId();
        return w.shownTableId() ? QString::number(w.shownTableId()) : QString();
    }
};

} // namespace

// The page shows another item; another user deletes the dragged one; the
// drag is answered "212": the tree is read and no longer shows it, nothing
// is selected, the page shows nothing, and the user is told it is gone.
TEST_P(GoneDropTest, ADragOfAnItemGoneIsToldGoneAndNeitherTreeNorPageKeepsIt)
{
    const GoneDropCase& c = GetParam();
    TFormMain& w = openOn(c.page, c.tree, c.shown);
    TProjectTree* tree = w.*(c.tree);
    ASSERT_EQ(pageShows(w, c), QString::number(c.shown));
    deleteInStore(storedTree(c), c.gone);
    const QStringList before = storedTreePlacement(c.kind, c.list);

    dragOnto(tree, item(tree, c.gone), node(tree, true, c.target));
    ASSERT_EQ(sent(c.move).size(), 1u);
    EXPECT_EQ(told(), QStringList { kGoneDropText });
    EXPECT_EQ(item(tree, c.gone), nullptr);
    EXPECT_EQ(tree->Selected(), nullptr);
    EXPECT_EQ(pageShows(w, c), QString());
    EXPECT_EQ(treebuild::placement(*tree), before);
    EXPECT_EQ(storedTreePlacement(c.kind, c.list), before);
}

// The container dropped onto is gone: the tree is read, the dragged item
// stays where it is stored, selected and shown, and the user is told.
TEST_P(GoneDropTest, ADragOntoAContainerGoneIsToldGoneAndTheItemStaysShown)
{
    const GoneDropCase& c = GetParam();
    TFormMain& w = openOn(c.page, c.tree, c.shown);
    TProjectTree* tree = w.*(c.tree);
    deleteContainerInStore(storedTree(c), c.target);
    const QStringList before = storedTreePlacement(c.kind, c.list);

    dragOnto(tree, item(tree, c.gone), node(tree, true, c.target));
    ASSERT_EQ(sent(c.move).size(), 1u);
    EXPECT_EQ(told(), QStringList { kGoneDropText });
    EXPECT_EQ(node(tree, true, c.target), nullptr);
    EXPECT_EQ(tree->Selected(), item(tree, c.gone));
    EXPECT_EQ(pageShows(w, c), QString::number(c.gone));
    EXPECT_EQ(treebuild::placement(*tree), before);
}

// The read after the "212" fails (no reply, an error page, a refusal): the
// failure is told, the tree stays as shown, and the next drag on it reads
// first, then moves what the read shows.
TEST_P(GoneDropTest, AFailedReadAfterTheGoneDropKeepsTheTreeMarked)
{
    const GoneDropCase& c = GetParam();
    for (const FailedRead& bad : failedReads()) {
        SCOPED_TRACE(bad.name);
        restoreLists();
        TFormMain& w = openOn(c.page, c.tree, c.shown);
        TProjectTree* tree = w.*(c.tree);
        deleteInStore(storedTree(c), c.gone);
        const QStringList shown = treebuild::placement(*tree);
        const QByteArray listPath = QByteArray("/tarnwick/") + c.list;
        service.scriptOnce(Listener::Project, listPath, bad.reply);
        dragOnto(tree, item(tree, c.gone), node(tree, true, c.target));
        EXPECT_FALSE(told().isEmpty());
        EXPECT_FALSE(told().contains(kGoneDropText));
        EXPECT_EQ(treebuild::placement(*tree), shown);

        // The next drag reads before it sends: the shown item goes where
        // the user dropped it, on the tree as stored.
        dialogs.clear();
        service.clearLog();
        const int reads = hits(listPath.constData());
        dragOnto(tree, item(tree, c.shown), node(tree, true, c.target));
        EXPECT_GT(hits(listPath.constData()), reads);
        EXPECT_EQ(sent(c.move).size(), 1u);
        EXPECT_TRUE(told().isEmpty()) << told().join(' ').toStdString();
        EXPECT_EQ(treebuild::placement(*tree), storedTreePlacement(c.kind, c.list));
        ASSERT_NE(item(tree, c.shown), nullptr);
        EXPECT_EQ(TProjectTree::nodeData(item(tree, c.shown)->parent()), c.target);
        window.reset();
        service.clearScripts();
        service.clearLog();
        dialogs.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Trees, GoneDropTest, ::testing::ValuesIn(kGoneDropCases),
    [](const ::testing::TestParamInfo<GoneDropCase>& i) { return std::string(i.param.name); });
