#pragma once

#include "testservice/Store.h"

#include <map>
#include <optional>
#include <vector>

// The store answers each area of the service (the relation diagram, the item
// dialogs, the business library, ...) from a file of its own. An area is a
// handler for the operations it knows and, optionally, the demo data it adds.
// Adding an area: a file with its handler and seed in a namespace named after
// the area (the files compile in batches, where private names would clash),
// and one line in StoreAreas.cpp.
namespace testservice {

struct AreaRequest {
    Listener listener;
    QString op; // the operation's path after the listener's prefix ("ViewList")
    const std::map<QString, QString>& params; // decoded form or raw query values
};

// Answers a request of the area, or nullopt for an operation it does not know.
// Runs on a listener's thread with the store's lock held: use the store's
// unlocked accessors only.
using AreaHandler = std::optional<Reply> (*)(Store& store, const AreaRequest& request);
// Adds the area's demo data; runs once the base demo is seeded, before the
// store answers anything (no lock needed).
using AreaSeed = void (*)(Store& store);

struct StoreArea {
    const char* name;
    AreaHandler handle = nullptr;
    AreaSeed seed = nullptr;
};

// Every area, in the order they are asked and seeded.
const std::vector<StoreArea>& storeAreas();

} // namespace testservice
