#pragma once

#include <QString>

// Which item the document on a requirement or note page belongs to. The page
// shows one item's document, or nothing: whatever moves the tree's selection
// off that item empties the page, so the editor never takes one item's
// document for another's.
namespace docpages {

// How the last load of the page's item ended.
enum class Load {
    None, // not loaded since the item was selected
    Shown, // its document is on show, from the page's file
    NoContent, // the item has no document yet (never saved)
    Failed, // the service or the storage failed, or the file was unreadable
    OlderFormat, // its document is of the older format (a notice is on show)
};

struct PageDocument {
    QString key; // itemKey() of the item; empty: no item
    Load load = Load::None;
};

// The key of a document node: its id within its space (the notes project of a
// note; empty for requirements). Folders and no node have none.
QString itemKey(bool hasNode, int image, int id, const QString& space);

// Whether the page keeps what it shows when the selection is now the item of
// `selectionKey`: only when that is still the page's item.
bool keepsOnSelection(const PageDocument& page, const QString& selectionKey);

// Whether a key that moves the selection without a load of its own (End,
// Home, the page keys, type-ahead) has left the page unloaded for a document.
bool needsLoad(const PageDocument& page, const QString& selectionKey);

// Where the editor of the selected item starts: from the page's file, empty
// (an item without a document), after loading the item first, or not at all.
enum class EditStart { File, Empty, LoadFirst, Refuse };
// `hasFile`: the page's file is set. `loaded`: the item was just loaded for
// the editor, so a further load is no use.
EditStart editStart(const PageDocument& page, const QString& selectionKey, bool hasFile, bool loaded);

} // namespace docpages
