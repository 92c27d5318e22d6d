#pragma once

class QTreeWidget;

// Changes many items of a tree widget at once. While a batch lives, the
// tree's model tells its views nothing, so the view neither re-measures its
// column nor recomputes a row's position for each changed item (each of which
// costs a walk over the rows above it); when the batch ends the view catches
// up once. Only texts, flags and check states may change inside a batch: no
// item is added, removed or moved. Nested batches refresh once, at the end of
// the outermost.
class TreeItemBatch {
public:
    enum Refresh {
        // Sizes and texts stay (check states): repaint. Nothing else is
        // told, so the tree search does not look at its texts again.
        Repaint,
        // Sizes may change (texts, boxes added): lay the rows and the column
        // out again, then repaint.
        Relayout,
    };
    TreeItemBatch(QTreeWidget& tree, Refresh refresh);
    ~TreeItemBatch();
    TreeItemBatch(const TreeItemBatch&) = delete;
    TreeItemBatch& operator=(const TreeItemBatch&) = delete;

private:
    QTreeWidget& m_tree;
    Refresh m_refresh;
    bool m_outermost;
};
