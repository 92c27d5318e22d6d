#pragma once

#include "mainwindow/TreeRules.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

// Rules of the main window's commands that need no widget: which items a tree
// menu shows, when a launcher opens its dialog, the id of a grid row, the
// texts of a failed row delete, and the panels and tabs the commands act on.
namespace commandrules {

// The selected node of a tree as the menu rules see it.
struct TreeSelection {
    bool selected = false;
    int level = 0;
    int image = 0;
};

// An item of a tree menu by name and whether it shows.
using ItemVisibility = std::pair<const char*, bool>;

// The items of the tree's popup menu that change with the selection and the
// rights, with their visibility: the selection rule first, then the rights
// (`hasU`: the user may change the tree's area; `notesPublicAuthor`: the notes
// selection is not under a public root the user may not write). Items not
// listed keep their visibility.
std::vector<ItemVisibility> treeMenuItems(
    treerules::TreeKind tree, const TreeSelection& selection, bool hasU, bool notesPublicAuthor = true);

// The tree menu's "发布基线" item, or nothing for a tree without one. It stays
// in the menu for every user, but publishing changes the item, so it is enabled
// only for a user who may change the tree's area.
const char* baselineItemOf(treerules::TreeKind tree);

// Whether a tree launcher opens its dialog: "new" always, any other sign only
// on a selected node (a property command on nothing does nothing).
bool treeLauncherRuns(const QString& sign, bool hasSelection);

// The item id a grid row holds in its id cell, or nothing when the cell is
// empty or no integer (an empty grid's blank row).
std::optional<int> gridRowId(const QString& idCell);

// Whether a grid launcher opens its dialog: only "edit" needs a row with an id.
bool gridLauncherRuns(const QString& sign, const QString& idCell);

// The message for a failed grid row delete's reply code.
QString gridDeleteFailureText(const QString& code);

// The parameter kind the value editor gets for the interface page's
// parameter tab: "get", "post", any other tab "header".
QString paramValueSign(int paramTab);

// The left panel that "显示或隐藏树" toggles on the page `currentTab`, or
// nothing for the pages without a tree.
const char* treePanelOf(const QString& currentTab);

} // namespace commandrules
