/*
 * Turns cached list replies into tree nodes, and later relabels those nodes or reduces them to
 * text for comparison. A builder reads an element's id first, passes the element over when the
 * tree cannot carry that id, and otherwise makes a node from label, picture and id. Folder replies
 * are flat lists, so they go through an index that groups them by parent id and hands each folder
 * out once. Relabelling works from the nodes already in the tree: it indexes them by id and looks
 * up the entries of the reply there.
 */
#include "mainwindow/TreeBuilders.h"

#include "controls/TreeBatch.h"
#include "mainwindow/TreeRules.h"

#include <QHash>
#include <QTreeWidgetItemIterator>
#include <limits>
#include <unordered_map>
#include <vector>

namespace treebuild {

namespace {

// A decimal integer text, with an optional leading "-".
bool isDecimal(const QString& text)
{
    // The sign is skipped by starting one further on, so an empty text and a lone "-" both fail
    // the size check below.
    const qsizetype start = text.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (text.size() <= start)
        return false;
    // QChar::isDigit also accepts the digits of other scripts, which is why the code point is held
    // to ASCII as well.
    for (qsizetype i = start; i < text.size(); ++i)
        if (!text.at(i).isDigit() || text.at(i).unicode() > 0x7f)
            return false;
    return true;
}

// A database's or folder's id. An import never sends it back (it creates
// the container from its name), so there a missing or non-numeric one reads
// as 0, as in the main window's trees, and its items stay in the tree.
std::optional<qint64> containerIdOf(const Json& object, const char* member, NodeIds ids)
{
    // For Int32 the first answer is final, nullopt included, so an out-of-range database or folder
    // is left out. Only Whole goes on to the fallback.
    if (const auto id = nodeIdOf(object, member, ids); id || ids == NodeIds::Int32)
        return id;
    // The text did not convert to 64 bits. If it is decimal it was too large and the container is
    // dropped; a missing id or "abc" becomes 0.
    return isDecimal(jsonText(object, member)) ? std::nullopt : std::optional<qint64>(0);
}

QString decoded(const Json& object, const char* member)
{
    return jsonDecoded(object, member);
}

const Json& array(const Json& object, const char* member)
{
    // The function returns a reference, so the stand-by array has to outlive the call. Callers can
    // loop over the result without a check: a missing or wrongly typed member gives no rounds.
    static const Json empty = Json::array();
    if (!object.is_object())
        return empty;
    const auto it = object.find(member);
    return it != object.end() && it->is_array() ? *it : empty;
}

// The folders of a reply grouped by their parent id, each group in reply
// order, with a mark per folder once it has been placed.
class FolderIndex {
public:
    // Keeps a reference to `data`, so the reply must outlive the index. Elements that are not
    // objects are not indexed. A folder whose parent id is missing or not a number is grouped
    // under 0, because jsonId reads it so.
    FolderIndex(const Json& data, const char* parentMember)
        : m_data(data)
        , m_placed(data.size(), false)
    {
        for (std::size_t i = 0; i < data.size(); ++i)
            if (data[i].is_object())
                m_children[jsonId(data[i], parentMember)].push_back(i);
    }
    // The unplaced folders under `parentId`, marked placed as they are handed out.
    template <typename F> void forEachChild(qint64 parentId, F&& f)
    {
        const auto it = m_children.find(parentId);
        if (it == m_children.end())
            return;
        const std::vector<std::size_t> list = it->second;
        for (std::size_t i : list) {
            if (m_placed[i])
                continue;
            // Marked before `f` runs, because `f` may come back into this index. A requirement
            // folder with id 0 and parent 0 asks for the children of 0 again; it has to find
            // itself placed already, or the recursion would not end.
            m_placed[i] = true;
            f(m_data[i]);
        }
    }

private:
    const Json& m_data;
    // One mark per position in the reply, not per id: two folders that share an id are both
    // placed, each once.
    std::vector<bool> m_placed;
    std::unordered_map<qint64, std::vector<std::size_t>> m_children;
};

void addInterfaces(QTreeWidgetItem* folder, const Json& f, const QString& mode, NodeIds ids)
{
    for (const Json& i : array(f, "interfaces")) {
        if (!i.is_object())
            continue;
        // An item whose id cannot be carried is passed over alone; the other interfaces of the
        // folder still get their nodes.
        const auto id = nodeIdOf(i, "interfaceid", ids);
        if (!id)
            continue;
        const int image = jsonText(i, "base") == QLatin1String("1") ? 7 : 2;
        TProjectTree::newNode(folder,
            treerules::itemLabel(mode, jsonText(i, "interfacecode"), decoded(i, "interfacename")), image,
            *id);
    }
}

void addRequirements(QTreeWidgetItem* folder, const Json& f, const QString& mode, NodeIds ids)
{
    for (const Json& r : array(f, "requirements")) {
        if (!r.is_object())
            continue;
        const auto id = nodeIdOf(r, "requirementid", ids);
        if (!id)
            continue;
        const int image = jsonText(r, "base") == QLatin1String("1") ? 7 : 4;
        TProjectTree::newNode(folder,
            treerules::requirementLabel(mode, jsonText(r, "requirementcode"), decoded(r, "requirementname")),
            image, *id);
    }
}

// Depth first, with the same index handed down through every level, so that the placed marks hold
// for the whole tree and not just for one branch.
void requirementSub(
    FolderIndex& index, qint64 parentId, QTreeWidgetItem* parent, const QString& mode, NodeIds ids)
{
    index.forEachChild(parentId, [&](const Json& f) {
        // On nullopt the folder stays marked as placed. Its own children are looked up only
        // further down, so its requirements and sub-folders are left out with it.
        const auto id = containerIdOf(f, "requirementfolderid", ids);
        if (!id)
            return;
        QTreeWidgetItem* node = TProjectTree::newNode(parent, decoded(f, "requirementfoldername"), 0, *id);
        addRequirements(node, f, mode, ids);
        requirementSub(index, *id, node, mode, ids);
    });
}

void notesSub(FolderIndex& index, qint64 parentId, QTreeWidgetItem* parent)
{
    index.forEachChild(parentId, [&](const Json& f) {
        const auto id = nodeIdOf(f, "notesfolderid", NodeIds::Int32);
        if (!id)
            return;
        QTreeWidgetItem* node = TProjectTree::newNode(parent, decoded(f, "notesfoldername"), 0, *id);
        // Recursing before the notes are added is what puts the sub-folders above them, since each
        // new node goes behind those already under its parent.
        notesSub(index, *id, node);
        for (const Json& n : array(f, "notess"))
            if (n.is_object())
                if (const auto noteId = nodeIdOf(n, "notesid", NodeIds::Int32))
                    TProjectTree::newNode(node, decoded(n, "notesname"), 5, *noteId);
    });
}

} // namespace

qint64 jsonId(const Json& object, const char* member)
{
    // toLongLong fails on an empty text, on "12a" and on a number beyond 64 bits, and all three
    // read as 0 here. A caller that has to tell them apart needs nodeIdOf.
    bool ok = false;
    const qint64 v = jsonText(object, member).toLongLong(&ok);
    return ok ? v : 0;
}

// Separates an id that is no number from one that is too large. With Int32, "abc" gives 0 while
// "3000000000" gives nullopt, being above 2147483647. With Whole, "3000000000" is kept and "abc"
// gives nullopt.
std::optional<qint64> nodeIdOf(const Json& object, const char* member, NodeIds ids)
{
    const QString text = jsonText(object, member);
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok) {
        // The main window's trees read a missing or non-numeric id as 0, as
        // everywhere else; an import's node would send that 0 to the parent
        // project, where it may name another item.
        if (ids == NodeIds::Whole || isDecimal(text))
            return std::nullopt;
        // Only Int32 gets here, with a text that is not decimal. A decimal text too long for 64
        // bits was turned away above, since showing it as 0 would put it under a wrong id.
        return 0;
    }
    if (ids == NodeIds::Int32 && (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()))
        return std::nullopt;
    return v;
}

void buildDbTree(QTreeWidget& tree, const Json& reply, const QString& mode, NodeIds ids)
{
    QList<QTreeWidgetItem*> tops;
    for (const Json& db : array(reply, "data")) {
        if (!db.is_object())
            continue;
        const auto dbId = containerIdOf(db, "databaseid", ids);
        if (!dbId)
            continue;
        // Made without a parent, so the database collects its tables before it is part of the
        // tree.
        QTreeWidgetItem* node = TProjectTree::newNode(nullptr, decoded(db, "databasename"), 0, *dbId);
        for (const Json& t : array(db, "tables")) {
            if (!t.is_object())
                continue;
            const auto id = nodeIdOf(t, "tableid", ids);
            if (!id)
                continue;
            const int image = treerules::tableImage(
                jsonText(t, "base"), jsonText(t, "updatetime"), jsonText(t, "basetime"));
            TProjectTree::newNode(node,
                treerules::itemLabel(mode, jsonText(t, "tablecode"), decoded(t, "tablename")), image, *id);
        }
        tops.append(node);
    }
    // The finished databases go in with one call, in reply order, behind whatever the tree already
    // holds.
    tree.addTopLevelItems(tops);
}

void buildInterfaceTree(
    QTreeWidget& tree, const Json& reply, const QString& mode, bool interfacesFirst, NodeIds ids)
{
    const Json& data = array(reply, "data");
    FolderIndex index(data, "pareantid");
    QList<QTreeWidgetItem*> tops;
    // Parent 0 stands for the top level, so folders whose parent id cannot be read as a number
    // come up here too.
    index.forEachChild(0, [&](const Json& f) {
        const auto id = containerIdOf(f, "folderid", ids);
        if (!id)
            return;
        QTreeWidgetItem* top = TProjectTree::newNode(nullptr, decoded(f, "foldername"), 0, *id);
        // New nodes go behind their siblings, so the order of the top folder's content is decided
        // by whether this runs before or after the loop over its sub-folders.
        if (interfacesFirst)
            addInterfaces(top, f, mode, ids);
        index.forEachChild(*id, [&](const Json& sub) {
            const auto subId = containerIdOf(sub, "folderid", ids);
            if (!subId)
                return;
            QTreeWidgetItem* node = TProjectTree::newNode(top, decoded(sub, "foldername"), 0, *subId);
            addInterfaces(node, sub, mode, ids);
        });
        if (!interfacesFirst)
            addInterfaces(top, f, mode, ids);
        tops.append(top);
    });
    tree.addTopLevelItems(tops);
}

void addDictionaryRoots(TProjectTree& tree)
{
    tree.addNode(nullptr, QStringLiteral("字典"), 0, treerules::DictionaryStaticRoot);
    tree.addNode(nullptr, QStringLiteral("动态字典"), 0, treerules::DictionaryDynamicRoot);
}

void buildDictionaryTree(TProjectTree& tree, const Json& reply, const QString& mode)
{
    QTreeWidgetItem* fixed = topNode(tree, treerules::DictionaryStaticRoot);
    QTreeWidgetItem* dynamic = topNode(tree, treerules::DictionaryDynamicRoot);
    // addDictionaryRoots has to run first. Without both roots nothing is added, since a dictionary
    // has no other place to go.
    if (!fixed || !dynamic)
        return;
    QList<QTreeWidgetItem*> fixedItems, dynamicItems;
    for (const Json& d : array(reply, "data")) {
        if (!d.is_object())
            continue;
        const auto id = nodeIdOf(d, "datadictionaryid", NodeIds::Int32);
        if (!id)
            continue;
        const int image = jsonText(d, "base") == QLatin1String("1") ? 8 : 3;
        // No parent yet: the nodes are gathered in two lists by "type" and each list is added to
        // its root in one call, which keeps the reply order within a root.
        QTreeWidgetItem* node = TProjectTree::newNode(
            nullptr, treerules::itemLabel(mode, jsonText(d, "code"), decoded(d, "name")), image, *id);
        (jsonText(d, "type") == QLatin1String("1") ? dynamicItems : fixedItems).append(node);
    }
    fixed->addChildren(fixedItems);
    dynamic->addChildren(dynamicItems);
}

void buildRequirementTree(QTreeWidget& tree, const Json& reply, const QString& mode, NodeIds ids)
{
    const Json& data = array(reply, "data");
    FolderIndex index(data, "pareantid");
    QList<QTreeWidgetItem*> tops;
    index.forEachChild(0, [&](const Json& f) {
        const auto id = containerIdOf(f, "requirementfolderid", ids);
        if (!id)
            return;
        QTreeWidgetItem* top = TProjectTree::newNode(nullptr, decoded(f, "requirementfoldername"), 0, *id);
        addRequirements(top, f, mode, ids);
        requirementSub(index, *id, top, mode, ids);
        tops.append(top);
    });
    tree.addTopLevelItems(tops);
}

void addNotesRoots(TProjectTree& tree)
{
    tree.addNode(nullptr, QStringLiteral("通用教学（双击加载）"), 0, treerules::NotesPublicRoot);
    tree.addNode(nullptr, QStringLiteral("个人笔记（双击加载）"), 0, treerules::NotesPrivateRoot);
    tree.addNode(nullptr, QStringLiteral("项目笔记"), 0, treerules::NotesProjectRoot);
}

QTreeWidgetItem* topNode(QTreeWidget& tree, int rootId)
{
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (TProjectTree::nodeData(tree.topLevelItem(i)) == rootId)
            return tree.topLevelItem(i);
    return nullptr;
}

void fillNotesRoot(QTreeWidgetItem* root, const Json& reply, int rootId)
{
    if (!root)
        return;
    // takeChildren only detaches the nodes and leaves them to the caller, so they are deleted
    // here. Pointers to nodes formerly below this root are dangling afterwards.
    qDeleteAll(root->takeChildren());
    FolderIndex index(array(reply, "data"), "pareantid");
    notesSub(index, rootId, root);
}

void changeTreeName(QTreeWidget& tree, int id, const QString& sName)
{
    // Only ids are compared, and containers count as well. Where a database and a table share an
    // id, the one met first from the top down gets the label; changeTreeName2 is the one that
    // tells them apart.
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (TProjectTree::nodeData(*it) == id) {
            (*it)->setText(0, sName);
            return;
        }
}

void changeTreeName2(QTreeWidget& tree, int pareantId, int id, const QString& sName)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        QTreeWidgetItem* node = *it;
        // Sub-folders and items under one parent can carry the same id, so containers are passed
        // over and the parent's id is part of the match.
        if (!TProjectTree::isContainer(node) && node->parent()
            && TProjectTree::nodeData(node->parent()) == pareantId && TProjectTree::nodeData(node) == id) {
            node->setText(0, sName);
            return;
        }
    }
}

namespace {

template <typename Label>
void relabelNested(QTreeWidget& tree, const Json& reply, const char* folderId, const char* items,
    const char* itemId, Label&& label)
{
    const TreeItemBatch batch(tree, TreeItemBatch::Relayout);
    // One index for the whole pass; nodes are looked up by their parent's id and their own.
    QHash<QPair<qint64, qint64>, QTreeWidgetItem*> first;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        QTreeWidgetItem* node = *it;
        if (TProjectTree::isContainer(node) || !node->parent())
            continue;
        // Key of parent id and own id, both at full 64-bit width: item 7 in folder 3 is (3, 7) and
        // differs from item 7 in folder 4.
        const auto key = qMakePair(TProjectTree::nodeId64(node->parent()), TProjectTree::nodeId64(node));
        // A repeated key keeps the node met first, the same one changeTreeName2 would pick.
        if (!first.contains(key))
            first.insert(key, node);
    }
    // Folders lie side by side in the reply however deep they stand in the tree, so this single
    // loop reaches the items of every level.
    for (const Json& f : array(reply, "data")) {
        const qint64 parentId = jsonId(f, folderId);
        for (const Json& i : array(f, items)) {
            // QHash::value gives null for an unknown key, so an entry of the reply that has no
            // node is passed over.
            if (QTreeWidgetItem* node = first.value(qMakePair(parentId, jsonId(i, itemId))))
                node->setText(0, label(i));
        }
    }
}

} // namespace

void relabelDbTree(QTreeWidget& tree, const Json& reply, const QString& mode)
{
    relabelNested(tree, reply, "databaseid", "tables", "tableid", [&](const Json& t) {
        return treerules::itemLabel(mode, jsonText(t, "tablecode"), decoded(t, "tablename"));
    });
}

void relabelInterfaceTree(QTreeWidget& tree, const Json& reply, const QString& mode)
{
    relabelNested(tree, reply, "folderid", "interfaces", "interfaceid", [&](const Json& i) {
        return treerules::itemLabel(mode, jsonText(i, "interfacecode"), decoded(i, "interfacename"));
    });
}

void relabelDictionaryTree(QTreeWidget& tree, const Json& reply, const QString& mode)
{
    const TreeItemBatch batch(tree, TreeItemBatch::Relayout);
    // Keyed by the node's own id alone, because a dictionary entry names no folder it belongs to.
    // The two roots are in the hash as well, under their root ids.
    QHash<qint64, QTreeWidgetItem*> first;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it)
        if (!first.contains(TProjectTree::nodeId64(*it)))
            first.insert(TProjectTree::nodeId64(*it), *it);
    for (const Json& d : array(reply, "data"))
        if (QTreeWidgetItem* node = first.value(jsonId(d, "datadictionaryid")))
            node->setText(0, treerules::itemLabel(mode, jsonText(d, "code"), decoded(d, "name")));
}

void relabelRequirementTree(QTreeWidget& tree, const Json& reply, const QString& mode)
{
    relabelNested(tree, reply, "requirementfolderid", "requirements", "requirementid", [&](const Json& r) {
        return treerules::requirementLabel(
            mode, jsonText(r, "requirementcode"), decoded(r, "requirementname"));
    });
}

namespace {

QString placeOf(const QTreeWidgetItem* node)
{
    // The letter keeps folder 3 and item 3 apart: item 7 in folder 3 reads "i:7 in c:3", and
    // folder 3 at the top reads "c:3 in top".
    const auto mark = [](const QTreeWidgetItem* n) {
        return (TProjectTree::isContainer(n) ? QStringLiteral("c:") : QStringLiteral("i:"))
            + QString::number(TProjectTree::nodeData(n));
    };
    return mark(node) + QStringLiteral(" in ")
        + (node->parent() ? mark(node->parent()) : QStringLiteral("top"));
}

// Leaves out `node` itself and lists everything below it, at any depth.
void placeBelow(const QTreeWidgetItem* node, QStringList& out)
{
    for (int i = 0; i < node->childCount(); ++i) {
        out << placeOf(node->child(i));
        placeBelow(node->child(i), out);
    }
}

} // namespace

QStringList placement(const QTreeWidget& tree, const QTreeWidgetItem* under)
{
    QStringList out;
    if (under) {
        placeBelow(under, out);
    } else {
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            out << placeOf(tree.topLevelItem(i));
            placeBelow(tree.topLevelItem(i), out);
        }
    }
    // Sorting takes the order of siblings out of the comparison. Repeated lines stay, so a node
    // that stands twice in only one of two trees still makes the lists differ.
    out.sort();
    return out;
}

QStringList heldPlacement(treerules::TreeKind kind, const Json& list, int notesRoot)
{
    using treerules::TreeKind;
    // The list goes through the same builders as the shown tree, so elements that those leave out
    // are missing on both sides and do not count as a difference.
    TProjectTree scratch;
    // The mode only shapes labels, which placement ignores, so the caller's mode is not needed.
    const QString mode;
    switch (kind) {
    case TreeKind::Db: buildDbTree(scratch, list, mode); break;
    case TreeKind::Interface: buildInterfaceTree(scratch, list, mode); break;
    case TreeKind::Dictionary:
        addDictionaryRoots(scratch);
        buildDictionaryTree(scratch, list, mode);
        break;
    case TreeKind::Requirement: buildRequirementTree(scratch, list, mode); break;
    case TreeKind::Notes: {
        // The scratch root carries the real root's id: fillNotesRoot looks up the first folders by
        // it, and the lines of direct children name it as their parent.
        QTreeWidgetItem* root = scratch.addNode(nullptr, QString(), 0, notesRoot);
        fillNotesRoot(root, list, notesRoot);
        return placement(scratch, root);
    }
    }
    return placement(scratch);
}

} // namespace treebuild
