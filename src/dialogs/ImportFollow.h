#pragma once

#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"

#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// An import's create whose reply could not be read (none came, or "ok"
// without the new id) may have been stored: the tree it goes into is read
// again, and the import goes on only from what that read shows.
namespace importfollow {

enum class Seen {
    Answered, // the reply was read: it decides the step as before
    Stored, // the read shows the item: the import goes on with its id
    Absent, // the read shows it not stored: the step's own failure is told
    Unread, // the read failed: told, the tree kept and marked; the run stops
};

struct Follow {
    Seen seen = Seen::Answered;
    int id = -1; // the stored item's id when Stored
};

using Find = std::function<std::optional<TFormMain::StoredNode>()>;

// One create of an import step, made before it is sent: `find` looks in the
// tree's held list for what the create sends. An item the list held already
// (a name taken before the run) is never taken for the one this create
// stored.
class Create {
public:
    Create(treerules::TreeKind kind, Find find);
    // What the reply `code` leaves: a reply that could not be read (empty)
    // is followed by a read of the tree.
    Follow after(const QString& code) const;

private:
    treerules::TreeKind m_kind;
    Find m_find;
    std::optional<int> m_heldBefore;
};

// Whether `stored`, an item's list read again after a batch write into it
// whose reply could not be read, holds exactly the rows `sent` (by their
// `key` member, in any order); a null `sent` sent none.
bool holdsSent(const nlohmann::ordered_json* sent, const nlohmann::ordered_json& stored, const char* key);

} // namespace importfollow
