/*
 * Keeps check marks in step between a node, its descendants and its ancestors. giveBox puts boxes
 * on the existing nodes when the check style is turned on, and the model's rowsInserted signal
 * brings later ones to it. A mouse release first lets the base view flip the box, then reads the
 * result, copies it down the subtree and works out each ancestor in turn. The tree-wide and
 * subtree changes run inside a TreeItemBatch that lasts until the method returns.
 */
#include "controls/UnitCheckTreeview.h"

#include "controls/TreeBatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeWidgetItemIterator>

TCheckTreeview::TCheckTreeview(QWidget* AOwner)
    : QTreeWidget(AOwner)
{
    setHeaderHidden(true);
    connect(model(), &QAbstractItemModel::rowsInserted, this,
        [this](const QModelIndex& parent, int first, int last) {
            if (!m_checkStyle)
                return;
            // An invalid parent index means top-level rows, which are the children of the
            // invisible root.
            QTreeWidgetItem* owner = parent.isValid() ? itemFromIndex(parent) : invisibleRootItem();
            for (int i = first; i <= last && owner; ++i)
                giveBox(owner->child(i));
        });
}

void TCheckTreeview::setChecked(bool value)
{
    FChecked = value;
    SetCheckStyle(value);
}

void TCheckTreeview::SetCheckStyle(bool)
{
    m_checkStyle = true;
    const TreeItemBatch batch(*this, TreeItemBatch::Relayout);
    for (int i = 0; i < topLevelItemCount(); ++i)
        giveBox(topLevelItem(i));
}

// A node and the nodes under it that have no box yet get an empty one.
void TCheckTreeview::giveBox(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // With auto-tristate on, Qt would copy a parent's new state onto its children, so selectParent
    // checking a parent would also check the node's siblings.
    item->setFlags((item->flags() | Qt::ItemIsUserCheckable) & ~Qt::ItemIsAutoTristate);
    // A state already set is kept, so running this again clears no mark.
    if (!item->data(0, Qt::CheckStateRole).isValid())
        item->setCheckState(0, Qt::Unchecked);
    for (int i = 0; i < item->childCount(); ++i)
        giveBox(item->child(i));
}

bool TCheckTreeview::IsChecked(QTreeWidgetItem* Node) const
{
    return Node && Node->checkState(0) == Qt::Checked;
}

void TCheckTreeview::check(QTreeWidgetItem* treeNode, bool checked)
{
    if (!treeNode)
        return;
    treeNode->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

// The bulk commands change the nodes in one batch, so a large shown tree is
// repainted once instead of once per node.
void TCheckTreeview::selectAll()
{
    const TreeItemBatch batch(*this, TreeItemBatch::Repaint);
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        check(*it, true);
}

void TCheckTreeview::SelectAllFree()
{
    const TreeItemBatch batch(*this, TreeItemBatch::Repaint);
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        check(*it, false);
}

void TCheckTreeview::selectChild(QTreeWidgetItem* treeNode, bool checked)
{
    if (!treeNode)
        return;
    const TreeItemBatch batch(*this, TreeItemBatch::Repaint);
    for (int i = 0; i < treeNode->childCount(); ++i)
        selectChild_sub(treeNode->child(i), checked);
}

void TCheckTreeview::selectChild_sub(QTreeWidgetItem* node, bool checked)
{
    if (!node)
        return;
    check(node, checked);
    for (int i = 0; i < node->childCount(); ++i)
        selectChild_sub(node->child(i), checked);
}

void TCheckTreeview::selectParent(QTreeWidgetItem* treeNode, bool checked)
{
    if (!treeNode)
        return;
    const TreeItemBatch batch(*this, TreeItemBatch::Repaint);
    // Works upwards because each level reads the states just set below it. Unchecking the only
    // checked child of a node clears that node, then its parent too unless another child there is
    // checked.
    for (QTreeWidgetItem* p = treeNode->parent(); p; p = p->parent()) {
        bool anyChild = checked;
        for (int i = 0; i < p->childCount() && !anyChild; ++i)
            anyChild = IsChecked(p->child(i));
        check(p, anyChild);
    }
}

void TCheckTreeview::treeMouseUp(const QPoint& position)
{
    // A release on a node's label flips nothing but still spreads its current state.
    QTreeWidgetItem* node = itemAt(position);
    if (!node)
        return;
    const bool checked = IsChecked(node);
    selectChild(node, checked);
    selectParent(node, checked);
}

void TCheckTreeview::mouseReleaseEvent(QMouseEvent* event)
{
    // The view flips a clicked box on release, before the state is carried on.
    QTreeWidget::mouseReleaseEvent(event);
    treeMouseUp(event->position().toPoint());
}

void TCheckTreeview::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        // The base version is named because the override would check every node instead of
        // selecting the items.
        QTreeWidget::selectAll();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
