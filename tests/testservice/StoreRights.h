#pragma once

#include <QString>

// The rights a real service applies to writes: an operation that changes an
// area of a project is refused to a member whose rights text lacks the sign
// "u" on that area.
namespace testservice::rights {

// The area an operation (its path after the listener's prefix) writes to, or
// empty for a read and for operations outside the project areas.
QString writeArea(const QString& op);
// Whether the rights text `funcs` lets its holder change `area`: the first
// entry naming the area (without regard to case and blanks) holds "u".
bool grantsChange(const QString& funcs, const QString& area);

} // namespace testservice::rights
