#pragma once

#include <QString>
#include <QStringList>

// Stepping through a document's versions by creation time: the list is
// newest first, and the position is the creation time shown, so versions of
// equal time are stepped over together.
namespace historyrules {

// The index of the next newer version: from the last element down, the first
// whose time is greater than `current` (ordinal order); -1 when none.
int newer(const QStringList& createtimes, const QString& current);
// The index of the next older version: from element 0 up, the first whose
// time is less than `current`; -1 when none.
int older(const QStringList& createtimes, const QString& current);

} // namespace historyrules
