#pragma once

class QTreeWidgetItem;

namespace treeplacement {

// Where a drop put the dragged node: above or below the target among its
// siblings, or into it.
enum class Side { Above, Below, Into };

// Whether `moved`, as a tree read after a move shows it, stands where the
// move sent it: in the container with id `parentId` (0 for the top level)
// and, beside a target that still shares that container, on the drop's side
// of it. A target gone or moved elsewhere meanwhile (another user) leaves the
// container alone to decide. False for a null `moved`.
bool standsWhereDropped(
    const QTreeWidgetItem* moved, int parentId, const QTreeWidgetItem* target, Side side);

} // namespace treeplacement
