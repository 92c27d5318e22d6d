/*
 * Settles a save whose outcome is in doubt by having the main window read the tree again. Each
 * WriteSeen result becomes a decision for the dialog: true for stored, false for an unread tree,
 * nullopt for going on with the normal path. FormMain is used directly, so the main window must
 * exist before any of the follow functions is called.
 */
#include "dialogs/WriteFollow.h"

#include "service/JsonText.h"

namespace writefollow {

std::optional<bool> afterUnread(
    const QString& code, treerules::TreeKind kind, int notesRoot, const Find& find)
{
    if (code == QLatin1String("212")) {
        // The item, or the container it goes into, is gone from the store:
        // the tree shows what is stored, and the dialog tells its own text.
        const auto none = [] { return std::optional<TFormMain::StoredNode>(); };
        if (FormMain->followUnreadWrite(kind, notesRoot, none) == TFormMain::WriteSeen::Unread)
            return false;
        return std::nullopt;
    }
    // Any other code came from a reply that was read, so the tree need not be.
    if (!code.isEmpty())
        return std::nullopt;
    switch (FormMain->followUnreadWrite(kind, notesRoot, find)) {
    case TFormMain::WriteSeen::Stored: return true;
    case TFormMain::WriteSeen::Unread: return false;
    case TFormMain::WriteSeen::Absent: break;
    }
    return std::nullopt;
}

std::optional<bool> beforeSend(treerules::TreeKind kind, int notesRoot, const Find& find)
{
    switch (FormMain->followBeforeSend(kind, notesRoot, find)) {
    case TFormMain::WriteSeen::Stored: return true;
    case TFormMain::WriteSeen::Unread: return false;
    case TFormMain::WriteSeen::Absent: break;
    }
    return std::nullopt;
}

void showStored(treerules::TreeKind kind, int notesRoot, const TFormMain::StoredNode& node)
{
    // The node is captured by value, so the finder does not depend on the caller's reference.
    FormMain->followUnreadWrite(kind, notesRoot, [node] { return std::optional(node); });
}

// Returns a pointer into `array`, not a copy, so it must not be used after the array is changed.
// Elements that are not objects are passed over, and the first match wins.
Json* findByText(
    Json* array, const char* key, const QString& text, bool decoded, const char* parentKey, int parentId)
{
    if (!array || !array->is_array())
        return nullptr;
    for (Json& e : *array)
        if (e.is_object() && (decoded ? jsonDecoded(e, key) : jsonText(e, key)) == text
            && (!parentKey || idOf(e, parentKey) == parentId))
            return &e;
    return nullptr;
}

int idOf(const Json& element, const char* key)
{
    bool ok = false;
    const int id = jsonText(element, key).toInt(&ok);
    return ok ? id : -1;
}

} // namespace writefollow
