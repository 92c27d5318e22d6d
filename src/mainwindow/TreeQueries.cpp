/*
 * Answers questions about what is selected in the project trees, reading the selected node and its
 * ancestors afresh on each call and changing nothing. The notes project id is derived from the
 * notes root id, and the table code comes from looking up the selected id in the cached database
 * list.
 */
#include "mainwindow/TreeQueries.h"

#include "controls/ProjectTree.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeRules.h"

namespace treequery {

// 0 stands for no selection, but a node may carry 0 itself, as one notes root does.
int getSelectId(const QTreeWidget& tree)
{
    const QTreeWidgetItem* node = treeSelectedNode(tree);
    return node ? TProjectTree::nodeData(node) : 0;
}

int getSelectParentId(const QTreeWidget& tree)
{
    const QTreeWidgetItem* node = treeSelectedNode(tree);
    if (!node)
        return 0;
    return node->parent() ? TProjectTree::nodeData(node->parent()) : 0;
}

int getCurrentContainerId(const QTreeWidget& tree)
{
    const QTreeWidgetItem* node = treeSelectedNode(tree);
    if (!node)
        return 0;
    if (TProjectTree::isContainer(node))
        return TProjectTree::nodeData(node);
    // An item answers with its direct parent's id, or 0 at top level.
    return node->parent() ? TProjectTree::nodeData(node->parent()) : 0;
}

QTreeWidgetItem* topAncestor(QTreeWidgetItem* node)
{
    while (node && node->parent())
        node = node->parent();
    return node;
}

int getCurrentNotesRootId(const QTreeWidget& notes)
{
    QTreeWidgetItem* node = treeSelectedNode(notes);
    // -1 keeps "nothing selected" apart from the notes root whose id is 0.
    return node ? TProjectTree::nodeData(topAncestor(node)) : -1;
}

QString getCurrentNotesProjectId(const QTreeWidget& notes, const QString& gProjectId)
{
    switch (getCurrentNotesRootId(notes)) {
    case treerules::NotesPublicRoot: return QStringLiteral("pm000000000000000001");
    case treerules::NotesPrivateRoot: return QStringLiteral("pm000000000000000000");
    // Taken for the project's own root and also for -1, so no selection falls back to the given
    // project.
    default: return gProjectId;
    }
}

QString getCurrentTablecode(const QTreeWidget& db, const JsonRef& gJsonDb)
{
    if (!gJsonDb || !gJsonDb->is_object() || !treeSelectedNode(db))
        return {};
    const int id = getSelectId(db);
    const auto data = gJsonDb->find("data");
    if (data == gJsonDb->end() || !data->is_array())
        return {};
    for (const auto& database : *data) {
        // A malformed entry is skipped so that the databases after it are still searched.
        if (!database.is_object() || !database.contains("tables") || !database["tables"].is_array())
            continue;
        for (const auto& table : database["tables"])
            if (treebuild::jsonId(table, "tableid") == id)
                return treebuild::jsonText(table, "tablecode");
    }
    return {};
}

// Containers give 0 (static) or 1 (any other), items 2 or 3 by their direct parent; an item
// directly under the dynamic root gives 3, one nested deeper -1.
int getDictionaryType(const QTreeWidget& dictionary)
{
    const QTreeWidgetItem* node = treeSelectedNode(dictionary);
    if (!node)
        return -1;
    // The kind is the node's place: under the static root or the dynamic one.
    if (TProjectTree::isContainer(node))
        return TProjectTree::nodeData(node) == treerules::DictionaryStaticRoot ? 0 : 1;
    switch (node->parent() ? TProjectTree::nodeData(node->parent()) : 0) {
    case treerules::DictionaryStaticRoot: return 2;
    case treerules::DictionaryDynamicRoot: return 3;
    default: return -1;
    }
}

} // namespace treequery
