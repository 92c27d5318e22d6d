#pragma once

#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"

#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// What a dialog's save does when the service's reply to its create or edit
// could not be read: the service may hold the write, so the tree is read
// again and the user is told only what the read shows.
namespace writefollow {

using Json = nlohmann::ordered_json;
using Find = std::function<std::optional<TFormMain::StoredNode>()>;

// nullopt when the reply `code` decides the save (an answer that was read,
// or a read that shows nothing stored: the failure is told as for any
// failed reply); otherwise whether the save is over. A stored item is
// selected and shown; a read that failed keeps the dialog open and tells
// the load failure. A reply "212" (the item or its container gone) reads the
// tree too, then leaves the reply to decide the save.
std::optional<bool> afterUnread(
    const QString& code, treerules::TreeKind kind, int notesRoot, const Find& find);

// Before the send, on a tree marked as possibly out of date (a save left
// open after a reply that could not be read, sent again): nullopt when the
// save is to be sent; otherwise whether the save is over, as afterUnread.
std::optional<bool> beforeSend(treerules::TreeKind kind, int notesRoot, const Find& find);

// A create the service answered but the held list could not take: the tree
// is read again and shows the new node selected, so the tree and its list
// stay one. A failed read keeps both as they were, marked and told.
void showStored(treerules::TreeKind kind, int notesRoot, const TFormMain::StoredNode& node);

// The first element of `array` whose member `key` reads as `text` (decoded
// as the service keeps user texts when `decoded`) and, when `parentKey` is
// given, whose `parentKey` is `parentId`.
Json* findByText(Json* array, const char* key, const QString& text, bool decoded,
    const char* parentKey = nullptr, int parentId = 0);

// The element's id member; -1 when it holds no number.
int idOf(const Json& element, const char* key);

} // namespace writefollow
