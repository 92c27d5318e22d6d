#pragma once

#include "service/Workspace.h"

#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// Which item of a tree the user is working on. The id queries answer 0 when
// nothing is selected, so that an item made then lands at the top with the
// "pareantid" 0 of top folders, and no "-1" ever goes out as an id; they treat
// the parent of a top-level node as 0 too. 0 is also a real id (the project
// notes root): a caller that must tell "nothing selected" apart asks the tree
// for its selected node (treeSelectedNode, TProjectTree::Selected).
namespace treequery {

int getSelectId(const QTreeWidget& tree);
int getSelectParentId(const QTreeWidget& tree);
// The selected container's own id, or the parent's id of a selected item
// (getCurrentDatabaseId, getCurrentFolderId, getCurrentRequirementFolderId,
// getCurrentNotesFolderId).
int getCurrentContainerId(const QTreeWidget& tree);
// The data of the selected node's top-level ancestor (the node itself at the
// top); -1 when nothing is selected, as 0 is the project notes root.
int getCurrentNotesRootId(const QTreeWidget& notes);
// The project code of the notes root above the selection, or `gProjectId`.
QString getCurrentNotesProjectId(const QTreeWidget& notes, const QString& gProjectId);
// The "tablecode" of the table of `gJsonDb` whose id is the selected node's data.
QString getCurrentTablecode(const QTreeWidget& db, const JsonRef& gJsonDb);

QTreeWidgetItem* topAncestor(QTreeWidgetItem* node);

// What is selected in the dictionary tree: -1 nothing (or a node under
// neither root), 0 the static root, 1 another root, 2 a static dictionary,
// 3 a dynamic one.
int getDictionaryType(const QTreeWidget& dictionary);

} // namespace treequery
