#pragma once

#include <QTreeWidget>

// A tree in which every node carries a check box. Checking or unchecking a
// node with the mouse carries the state down to all its descendants, and a
// parent is then checked exactly when one of its children is. The state lives
// in the nodes' own check state; there is no tri-state.
class TCheckTreeview : public QTreeWidget {
    Q_OBJECT
public:
    explicit TCheckTreeview(QWidget* AOwner = nullptr);

    bool Checked() const { return FChecked; }
    void setChecked(bool value);
    // Gives every node, present and future, a check box.
    void SetCheckStyle(bool checked);

    bool IsChecked(QTreeWidgetItem* Node) const;
    void check(QTreeWidgetItem* treeNode, bool checked);
    // Checks every node. Ctrl+A keeps selecting the items of the view.
    void selectAll() override;
    void SelectAllFree();
    void selectChild(QTreeWidgetItem* treeNode, bool checked);
    void selectChild_sub(QTreeWidgetItem* node, bool checked);
    void selectParent(QTreeWidgetItem* treeNode, bool checked);

    void treeMouseUp(const QPoint& position);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void giveBox(QTreeWidgetItem* item);

    bool FChecked = false;
    bool m_checkStyle = false;
};
