#pragma once

#include <QString>
#include <nlohmann/json.hpp>

class QTreeWidgetItem;

// The main window's interface tree and its cached folder list, as the
// interface dialogs read and patch them.
namespace interfacetree {

QTreeWidgetItem* selectedNode();
bool isFolder(const QTreeWidgetItem* node);
// The selected node when it is an interface; else null.
QTreeWidgetItem* selectedInterface();
// The selected interface's id as sent; empty while none is selected.
QString selectedInterfaceId();
// The id of the interface whose parameters and description the page shows;
// empty while it shows none. What the editors copy from the page goes there.
QString shownInterfaceId();
// The id of the interface whose mock replies the page shows; empty for none.
QString shownMockInterfaceId();

// The folder element with id `folderId` in the cached folder list, or null.
nlohmann::ordered_json* folderElement(int folderId);
// The interface element of `node` (an interface node) in its folder's
// "interfaces", or null.
nlohmann::ordered_json* interfaceElementOf(const QTreeWidgetItem* node);

} // namespace interfacetree
