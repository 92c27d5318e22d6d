#pragma once

#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"

#include <QString>
#include <functional>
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

// `find` looks in the list just read for what the create sent.
Follow afterCreate(const QString& code, treerules::TreeKind kind,
    const std::function<std::optional<TFormMain::StoredNode>()>& find);

} // namespace importfollow
