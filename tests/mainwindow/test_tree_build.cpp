/*
 * Turns canned service replies into project trees and compares the result, written out as text,
 * with the expected picture. The builders are tested first, on nesting, ids, images and replies
 * with odd parents; then the relabelling functions, which must change the texts in place and end
 * up where a fresh build would. The last test selects nodes and asks the query functions about
 * them. Replies are parsed from literals, so no service is involved, but the trees are real
 * widgets.
 */
#include "common/TestSupport.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeQueries.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QTreeWidgetItemIterator>
#include <functional>
#include <gtest/gtest.h>

using treebuild::Json;

namespace {

// "name:id:image" per node in display order, children indented by one blank
// per level; a readable picture of the whole tree.
QString shape(QTreeWidget& tree)
{
    QStringList lines;
    // The iterator visits a parent before its children and siblings from top to bottom, so
    // together with the indent the lines show the nesting and the order.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        lines << QString(TProjectTree::nodeLevel(*it), QLatin1Char(' ')) + (*it)->text(0) + QLatin1Char(':')
                + QString::number(TProjectTree::nodeData(*it)) + QLatin1Char(':')
                + QString::number(TProjectTree::nodeImage(*it));
    return lines.join(QLatin1Char('\n'));
}

// Finds a node at any depth by its full text, which must fit the label mode the tree was built in.
// Gives nullptr when nothing matches and the first hit when several do.
QTreeWidgetItem* byText(QTreeWidget& tree, const QString& text)
{
    const auto found = tree.findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

// Names are percent-encoded as the service sends them, and table 12 has its id as a number while
// the others are strings; both forms must be read. t_user was updated a day after its basetime and
// t_role was not, which gives them the images 6 and 1 below.
const Json dbReply = Json::parse(R"({"code":"ok","data":[
 {"databaseid":"1","databasename":"%E4%B8%BB%E5%BA%93","tables":[
   {"tableid":"11","tablecode":"t_user","tablename":"%E7%94%A8%E6%88%B7","base":"1","updatetime":"2024-05-02 08:00:00","basetime":"2024-05-01 08:00:00"},
   {"tableid":12,"tablecode":"t_role","tablename":"role","base":"1","updatetime":"2024-05-01 08:00:00","basetime":"2024-05-01 08:00:00"}]},
 {"databaseid":"2","databasename":"log","tables":[]}]})");

} // namespace

TEST(TreeBuild, DatabaseTree)
{
    TProjectTree tree;
    treebuild::buildDbTree(tree, dbReply, QStringLiteral("codename"));
    // Mode "codename" puts the code before the name. A database without tables still gets its
    // node.
    EXPECT_EQ(shape(tree), "主库:1:0\n t_user 用户:11:6\n t_role role:12:1\nlog:2:0");

    tree.clear();
    treebuild::buildDbTree(tree, Json::parse(R"({"code":"ok","data":[]})"), QStringLiteral("code"));
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// Builds the same reply once per id range. A node whose id does not fit is left out, since a
// cut-off or zero id would point at some other record.
TEST(TreeBuild, IdsBeyondTheTreesRangeAreRefusedNeverReadAsZero)
{
    // The ids lie around two limits: 2147483647 is the largest signed 32-bit number, and the one
    // with twenty digits is too big for 64 bits as well. There is also a text, a missing id and a
    // number without quotes.
    const Json reply = Json::parse(R"({"code":"ok","data":[
     {"databaseid":"1","databasename":"a","tables":[
       {"tableid":"2147483647","tablecode":"t_max","tablename":"max"},
       {"tableid":"4000000001","tablecode":"t_big","tablename":"big"},
       {"tableid":"99999999999999999999","tablecode":"t_huge","tablename":"huge"},
       {"tableid":"x","tablecode":"t_text","tablename":"text"},
       {"tablecode":"t_none","tablename":"none"},
       {"tableid":4000000002,"tablecode":"t_num","tablename":"num"}]},
     {"databaseid":"6000000001","databasename":"b","tables":[{"tableid":"5","tablecode":"t_in","tablename":"in"}]},
     {"databasename":"c","tables":[{"tableid":"7","tablecode":"t_c","tablename":"c"}]}]})");
    struct Case {
        treebuild::NodeIds ids;
        QStringList nodes; // "code:whole id"
    };
    // With Int32, t_big, t_huge and t_num are dropped, and database b goes together with its
    // small-numbered table 5; unreadable or missing ids show as 0. With Whole, the large ids are
    // kept but t_huge still is not, and tables without a usable id are dropped, while database c
    // stays with 0.
    const Case cases[] = {
        { treebuild::NodeIds::Int32, { "a:1", "t_max:2147483647", "t_text:0", "t_none:0", "c:0", "t_c:7" } },
        { treebuild::NodeIds::Whole,
            // An import sends a table's id back, never a database's.
            { "a:1", "t_max:2147483647", "t_big:4000000001", "t_num:4000000002", "b:6000000001", "t_in:5",
                "c:0", "t_c:7" } },
    };
    for (const Case& c : cases) {
        TProjectTree tree;
        treebuild::buildDbTree(tree, reply, QStringLiteral("code"), c.ids);
        QStringList nodes;
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            nodes << (*it)->text(0) + QLatin1Char(':') + QString::number(TProjectTree::nodeId64(*it));
        // nodeId64 gives the whole id, so 4000000001 can be compared without being cut to 32 bits.
        EXPECT_EQ(nodes, c.nodes);
    }
}

// Folder 3 lies below folder 2, which is itself a child, so it is a level too deep and is missing
// together with its interface.
TEST(TreeBuild, InterfaceTreeShowsTwoLevels)
{
    const Json reply = Json::parse(R"({"code":"ok","data":[
     {"folderid":"1","foldername":"user","pareantid":"0","interfaces":[{"interfaceid":"101","interfacecode":"u.get","interfacename":"get","base":"0"}]},
     {"folderid":"2","foldername":"admin","pareantid":"1","interfaces":[{"interfaceid":"201","interfacecode":"a.set","interfacename":"set","base":"1"}]},
     {"folderid":"3","foldername":"deep","pareantid":"2","interfaces":[{"interfaceid":"301","interfacecode":"d.x","interfacename":"x","base":"0"}]},
     {"folderid":"4","foldername":"order","pareantid":0,"interfaces":[]}]})");
    TProjectTree tree;
    treebuild::buildInterfaceTree(tree, reply, QStringLiteral("code"));
    // Subfolders come before their parent's own interfaces: admin stands above u.get. The image is
    // 7 for base "1" and 2 for base "0", and a parent given as the number 0 counts like the string
    // "0".
    EXPECT_EQ(shape(tree), "user:1:0\n admin:2:0\n  a.set:201:7\n u.get:101:2\norder:4:0");
}

TEST(TreeBuild, DictionariesUnderTheirRoots)
{
    const Json reply = Json::parse(R"({"code":"ok","data":[
     {"datadictionaryid":"5","code":"sex","name":"%E6%80%A7%E5%88%AB","type":"0","base":"0"},
     {"datadictionaryid":"6","code":"dept","name":"dept","type":"1","base":"1"},
     {"datadictionaryid":"7","code":"odd","name":"odd","type":"2","base":"0"}]})");
    TProjectTree tree;
    // The two roots are made in a separate step, before the dictionaries are sorted in beneath
    // them.
    treebuild::addDictionaryRoots(tree);
    treebuild::buildDictionaryTree(tree, reply, QStringLiteral("namecode"));
    // Type "1" goes under the second root. The unknown type "2" is not lost: it lands under the
    // first root, next to type "0".
    EXPECT_EQ(
        shape(tree), "字典:999999998:0\n 性别 sex:5:3\n odd odd:7:3\n动态字典:999999999:0\n dept dept:6:8");
}

TEST(TreeBuild, RequirementFoldersNestAndSurviveLoops)
{
    // Folder 3 names itself as parent and folder 2 appears twice: each is placed once.
    const Json reply = Json::parse(R"({"code":"ok","data":[
     {"requirementfolderid":"1","requirementfoldername":"a","pareantid":"0","requirements":[{"requirementid":"10","requirementcode":"R1","requirementname":"r1","base":"1"}]},
     {"requirementfolderid":"2","requirementfoldername":"b","pareantid":"1","requirements":[{"requirementid":"20","requirementcode":"R2","requirementname":"r2","base":"0"}]},
     {"requirementfolderid":"2","requirementfoldername":"b2","pareantid":"2","requirements":[]},
     {"requirementfolderid":"3","requirementfoldername":"self","pareantid":"3","requirements":[]},
     {"requirementfolderid":"4","requirementfoldername":"c","pareantid":"2","requirements":[]}]})");
    TProjectTree tree;
    treebuild::buildRequirementTree(tree, reply, QStringLiteral("namecode"));
    // "self" cannot be reached from parent 0, so it does not appear. The second entry with id 2
    // hangs below the first, and c, whose parent is 2, below that second one. Unlike in the
    // interface tree, a folder's own entries come before its subfolders.
    EXPECT_EQ(shape(tree), "a:1:0\n r1 R1:10:7\n b:2:0\n  r2 R2:20:4\n  b2:2:0\n   c:4:0");
}

TEST(TreeBuild, NotesRootsAndFolders)
{
    const Json reply = Json::parse(R"({"code":"ok","data":[
     {"notesfolderid":"1","notesfoldername":"top","pareantid":"999999999","notess":[{"notesid":"7","notesname":"n7","content":""}]},
     {"notesfolderid":"2","notesfoldername":"sub","pareantid":"1","notess":[{"notesid":"8","notesname":"n8","content":""}]},
     {"notesfolderid":"3","notesfoldername":"zero","pareantid":"0","notess":[]},
     {"notesfolderid":"4","notesfoldername":"orphan","pareantid":"55","notess":[]}]})");
    TProjectTree tree;
    treebuild::addNotesRoots(tree);
    // Looks the root up by its id among the top-level nodes; the filled folders are hung under
    // this one node.
    QTreeWidgetItem* root = treebuild::topNode(tree, 999999999);
    treebuild::fillNotesRoot(root, reply, 999999999);
    treebuild::fillNotesRoot(root, reply, 999999999); // a reload replaces, never adds twice
    // Only folders whose parents lead up to 999999999 are shown, so "zero" with parent 0 and
    // "orphan" with parent 55 are absent. The other two roots stay empty.
    EXPECT_EQ(shape(tree),
        "通用教学（双击加载）:999999999:0\n top:1:0\n  sub:2:0\n   n8:8:5\n  n7:7:5\n"
        "个人笔记（双击加载）:999999998:0\n项目笔记:0:0");
}

TEST(TreeBuild, RelabelKeepsPlacesAndContainers)
{
    TProjectTree tree;
    treebuild::buildDbTree(tree, dbReply, QStringLiteral("codename"));
    // Selected before the relabelling, so that the check of id 12 below shows that the node was
    // kept and not rebuilt.
    tree.setSelected(byText(tree, "t_role role"));
    treebuild::relabelDbTree(tree, dbReply, QStringLiteral("namecode"));
    EXPECT_EQ(shape(tree), "主库:1:0\n 用户 t_user:11:6\n role t_role:12:1\nlog:2:0");
    EXPECT_EQ(treequery::getSelectId(tree), 12);

    // Table 11 belongs to database 1, so with parent 2 nothing may match. The next call aims at a
    // database, which must keep its name as well.
    treebuild::changeTreeName2(tree, 2, 11, "wrong parent");
    treebuild::changeTreeName2(tree, 0, 1, "container");
    // This variant takes the id without a parent and does change the table's text.
    treebuild::changeTreeName(tree, 12, "renamed");
    EXPECT_EQ(shape(tree), "主库:1:0\n 用户 t_user:11:6\n renamed:12:1\nlog:2:0");
}

// Runs every kind of tree through all label modes and holds the relabelled tree against a new one:
// texts, column width, selection and expansion.
TEST(TreeBuild, RelabelShowsWhatAFreshBuildShows)
{
    // One long name per tree, so that the column's width differs by mode.
    const Json db = Json::parse(R"({"code":"ok","data":[
     {"databaseid":"1","databasename":"main","tables":[
       {"tableid":"11","tablecode":"t_user","tablename":"%E7%94%A8%E6%88%B7%E7%94%A8%E6%88%B7%E7%94%A8%E6%88%B7%E7%94%A8%E6%88%B7","base":"0"},
       {"tableid":"12","tablecode":"t_role","tablename":"role","base":"0"}]},
     {"databaseid":"2","databasename":"log","tables":[{"tableid":"21","tablecode":"t_log_with_a_long_code","tablename":"x","base":"0"}]}]})");
    const Json interfaces = Json::parse(R"({"code":"ok","data":[
     {"folderid":"1","foldername":"user","pareantid":"0","interfaces":[{"interfaceid":"101","interfacecode":"u.get","interfacename":"a+long+interface+name","base":"0"}]},
     {"folderid":"2","foldername":"admin","pareantid":"1","interfaces":[{"interfaceid":"201","interfacecode":"a.set","interfacename":"set","base":"1"}]}]})");
    const Json dictionaries = Json::parse(R"({"code":"ok","data":[
     {"datadictionaryid":"5","code":"sex","name":"%E6%80%A7%E5%88%AB%E6%80%A7%E5%88%AB%E6%80%A7%E5%88%AB","type":"0","base":"0"},
     {"datadictionaryid":"6","code":"department_code","name":"dept","type":"1","base":"1"}]})");
    const Json requirements = Json::parse(R"({"code":"ok","data":[
     {"requirementfolderid":"1","requirementfoldername":"a","pareantid":"0","requirements":[{"requirementid":"10","requirementcode":"R1","requirementname":"r1","base":"1"}]},
     {"requirementfolderid":"2","requirementfoldername":"b","pareantid":"1","requirements":[{"requirementid":"20","requirementcode":"REQ-2024-0002","requirementname":"r2","base":"0"}]}]})");
    using Build = std::function<void(TProjectTree&, const QString&)>;
    using Relabel = std::function<void(QTreeWidget&, const QString&)>;
    // Pairs the two ways to the same labels for one reply. The functions refer to the replies
    // above by reference, so they must not outlive this test.
    struct Kind {
        const char* tree;
        Build build;
        Relabel relabel;
    };
    const Kind kinds[] = {
        { "database", [&](TProjectTree& t, const QString& m) { treebuild::buildDbTree(t, db, m); },
            [&](QTreeWidget& t, const QString& m) { treebuild::relabelDbTree(t, db, m); } },
        { "interface",
            [&](TProjectTree& t, const QString& m) { treebuild::buildInterfaceTree(t, interfaces, m); },
            [&](QTreeWidget& t, const QString& m) { treebuild::relabelInterfaceTree(t, interfaces, m); } },
        { "dictionary",
            [&](TProjectTree& t, const QString& m) {
                // The roots belong to the build here, as buildDictionaryTree does not stand alone;
                // the relabelling works on a tree that already has them.
                treebuild::addDictionaryRoots(t);
                treebuild::buildDictionaryTree(t, dictionaries, m);
            },
            [&](QTreeWidget& t, const QString& m) { treebuild::relabelDictionaryTree(t, dictionaries, m); } },
        { "requirement",
            [&](TProjectTree& t, const QString& m) { treebuild::buildRequirementTree(t, requirements, m); },
            [&](QTreeWidget& t, const QString& m) {
                treebuild::relabelRequirementTree(t, requirements, m);
            } },
    };
    // The last mode is empty and names no label style; both ways have to treat it alike.
    const QString modes[] = { "code", "codename", "namecode", "name", "" };
    // Gives both trees the same size and state and lets the pending layout events run, so that
    // their column widths can be compared.
    auto shown = [](TProjectTree& t) {
        t.resize(200, 300);
        t.expandAll();
        t.show();
        QCoreApplication::processEvents();
    };
    for (const Kind& k : kinds) {
        // The limit 5 is the number of modes and is used again in the modulo below; a mode added
        // to the array needs both changed.
        for (int m = 0; m < 5; ++m) {
            SCOPED_TRACE(std::string(k.tree) + " in mode " + modes[m].toStdString());
            TProjectTree relabelled;
            // Starts two modes further on, so the labels really have to change: for m = 3 the tree
            // is built with index 0, "code", and relabelled to "name".
            k.build(relabelled, modes[(m + 2) % 5]);
            shown(relabelled);
            // Select a child, not a root, since the relabelling has to keep the selection on the
            // nodes it rewrites.
            relabelled.setSelected(relabelled.topLevelItem(0)->child(0));
            k.relabel(relabelled, modes[m]);
            // Column resizing may be put off until events are handled, so they run before the
            // widths are read.
            QCoreApplication::processEvents();

            TProjectTree fresh;
            k.build(fresh, modes[m]);
            shown(fresh);
            EXPECT_EQ(shape(relabelled), shape(fresh));
            // The long names make the width depend on the mode; a relabelling that left the old
            // width would fail here.
            EXPECT_EQ(relabelled.header()->sectionSize(0), fresh.header()->sectionSize(0));
            EXPECT_EQ(relabelled.Selected(), relabelled.topLevelItem(0)->child(0));
            // shown() expanded the tree before the relabelling, and it must not have folded it up.
            EXPECT_TRUE(relabelled.topLevelItem(0)->isExpanded());
        }
    }
}

TEST(TreeQuery, SelectionQueries)
{
    TProjectTree db;
    treebuild::buildDbTree(db, dbReply, QStringLiteral("code"));
    // getCurrentTablecode takes the reply through a pointer, which may also be null, as the last
    // check shows.
    auto tablecode = std::make_shared<Json>(dbReply);

    TProjectTree notes;
    treebuild::addNotesRoots(notes);
    // Three nested folders, so that a note's direct parent and its root are far apart. The last
    // two arguments are image and id.
    QTreeWidgetItem* f1 = notes.addNode(treebuild::topNode(notes, 999999999), "f1", 0, 31);
    QTreeWidgetItem* f2 = notes.addNode(f1, "f2", 0, 32);
    QTreeWidgetItem* f3 = notes.addNode(f2, "f3", 0, 33);
    notes.addNode(f3, "deep note", 5, 34);
    notes.addNode(treebuild::topNode(notes, 0), "pf", 0, 41);
    // The third root is the project's own notes with id 0, and its first child is the folder "pf"
    // added just above.
    notes.addNode(notes.topLevelItem(2)->child(0), "pnote", 5, 42);

    struct Case {
        QTreeWidget* tree;
        const char* select; // nullptr: no selection
        // The container is the selected folder itself, or the parent when a note or table is
        // selected: "f1" gives 31, "deep note" gives 33. A missing selection gives 0 for the first
        // three, but -1 as the root, because 0 is a real notes root.
        int id, parent, container, root;
        // Under root 0 the project handed in is returned, here "P9"; the two shared roots have
        // fixed project ids of their own.
        const char* project;
        const char* code;
    } cases[] = {
        { &db, "t_user", 11, 1, 1, 1, "P9", "t_user" },
        { &db, "主库", 1, 0, 1, 1, "P9", "" },
        { &db, nullptr, 0, 0, 0, -1, "P9", "" },
        { &notes, "个人笔记（双击加载）", 999999998, 0, 999999998, 999999998, "pm000000000000000000", "" },
        { &notes, "deep note", 34, 33, 33, 999999999, "pm000000000000000001", "" },
        { &notes, "f1", 31, 999999999, 31, 999999999, "pm000000000000000001", "" },
        { &notes, "pnote", 42, 41, 41, 0, "P9", "" },
        { &notes, "项目笔记", 0, 0, 0, 0, "P9", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select ? c.select : "(none)");
        // Drops the selection left by the previous case, without which the row with nullptr would
        // still see it.
        c.tree->clearSelection();
        // The field holds a plain QTreeWidget, but both trees are TProjectTree objects, so the
        // cast back is valid.
        if (c.select)
            static_cast<TProjectTree*>(c.tree)->setSelected(byText(*c.tree, QString::fromUtf8(c.select)));
        EXPECT_EQ(treequery::getSelectId(*c.tree), c.id);
        EXPECT_EQ(treequery::getSelectParentId(*c.tree), c.parent);
        EXPECT_EQ(treequery::getCurrentContainerId(*c.tree), c.container);
        EXPECT_EQ(treequery::getCurrentNotesRootId(*c.tree), c.root);
        EXPECT_EQ(treequery::getCurrentNotesProjectId(*c.tree, "P9"), c.project);
        EXPECT_EQ(treequery::getCurrentTablecode(*c.tree, tablecode), c.code);
    }
    db.setSelected(byText(db, "t_user"));
    // A table is selected, but without a reply there is no code to look up: the answer is an empty
    // text.
    EXPECT_EQ(treequery::getCurrentTablecode(db, nullptr), "");
}
