#include "controls/TreeBatch.h"

#include <QAbstractItemModel>
#include <QTreeWidget>

namespace {
// Set on the model by an inner batch whose changes need a new layout.
constexpr char kRelayoutPending[] = "treeItemBatchRelayout";
} // namespace

TreeItemBatch::TreeItemBatch(QTreeWidget& tree, Refresh refresh)
    : m_tree(tree)
    , m_refresh(refresh)
    , m_outermost(!tree.model()->signalsBlocked())
{
    if (m_outermost)
        m_tree.model()->blockSignals(true);
}

TreeItemBatch::~TreeItemBatch()
{
    QAbstractItemModel* model = m_tree.model();
    if (!m_outermost) {
        if (m_refresh == Relayout)
            model->setProperty(kRelayoutPending, true);
        return;
    }
    model->blockSignals(false);
    const bool relayout = m_refresh == Relayout || model->property(kRelayoutPending).toBool();
    model->setProperty(kRelayoutPending, QVariant());
    if (relayout) {
        // No index moved, so every view and the selection keep their state;
        // the views lay themselves out again once, as after a build.
        emit model->layoutAboutToBeChanged();
        emit model->layoutChanged();
    }
    m_tree.viewport()->update();
}
