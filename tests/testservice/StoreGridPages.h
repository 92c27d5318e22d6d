#pragma once

#include "testservice/Store.h"

#include <map>
#include <optional>

namespace testservice {

// The store keeps the lists that belong to one parent item (a table's fields,
// an interface's record, a dictionary's values) under the operation's name and
// the parent's key, e.g. "FieldsList/101". The path for a request of such an
// operation; nullopt for any other operation.
std::optional<QString> gridPagesListPath(const QString& op, const std::map<QString, QString>& params);

namespace demo {
// Fields, test records, interface records with parameters, mock replies and
// dictionary values for the demo project's tables, interfaces and dictionaries.
void seedGridPages(Store& store, const QString& projectCode);
} // namespace demo

} // namespace testservice
