#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <functional>
#include <vector>

// The tree of the project pages. Every node carries its item's integer id as
// its data and its picture index, which is also its kind: 0 a container
// (database, folder, fixed root), 1 table, 2 interface, 3 dictionary,
// 4 requirement, 5 note, 6 a published table, 7 a published interface or
// requirement, 8 a published dictionary.
//
// The tree reports the user's own actions only (Click, DblClick, KeyMoved,
// KeyUp, MouseDownRight, TextCommitted); selecting a node from code reports
// nothing. Dragging a node is a press-move-release gesture on the viewport
// that asks `onDragOver` whether the node under the mouse takes the drop and
// calls `onDragDrop` on release over an accepting node.
class TProjectTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit TProjectTree(QWidget* parent = nullptr);
    ~TProjectTree() override;

    enum { ImageCount = 9 };
    // Where a node keeps its id and its picture index.
    enum NodeRole { IdRole = Qt::UserRole, ImageRole = Qt::UserRole + 1 };
    // The shared pictures (ImageListTree), by index; an empty icon outside 0-8.
    static QIcon treeImage(int index);

    // Adds a node as the last child of `parent`, or at the top level when
    // `parent` is null.
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, int imageIndex, int id);
    // A node as the last child of `parent`, or a free node when `parent` is
    // null (to be added to a tree later, which is faster for large trees).
    // The id is kept whole.
    static QTreeWidgetItem* newNode(QTreeWidgetItem* parent, const QString& text, int imageIndex, qint64 id);
    // The node's id as the main window's handlers read it; 0 for an id wider
    // than 32 bits, which only an import's tree holds.
    static int nodeData(const QTreeWidgetItem* node);
    // The node's id whole.
    static qint64 nodeId64(const QTreeWidgetItem* node);
    static int nodeImage(const QTreeWidgetItem* node);
    static void setNodeImage(QTreeWidgetItem* node, int imageIndex);
    static int nodeLevel(const QTreeWidgetItem* node);
    static bool isContainer(const QTreeWidgetItem* node) { return node && nodeImage(node) == 0; }

    // The selected node, or null.
    QTreeWidgetItem* Selected() const;
    // Selects `node` (null clears the selection) without reporting a click.
    void setSelected(QTreeWidgetItem* node);

    // While KeyUp is reported: whether that key's press moved the selection
    // (and KeyMoved was reported for it).
    bool releasedKeyMoved() const { return m_releasedKeyMoved; }

    // The rectangle of the node's text alone, in viewport coordinates.
    QRect labelRect(QTreeWidgetItem* node) const;

    // Every node in display order, collapsed ones included.
    std::vector<QTreeWidgetItem*> allNodes() const;

    // Sizes the column for its labels once, measuring only the labels that
    // may be the widest, instead of the view measuring its rows at every
    // layout; the first change of the rows or texts after that hands the
    // sizing back to the view, so a longer label is never cut off.
    void fitColumnOnce();
    // Sizes a column the view sizes to its labels now rather than on its
    // next pass, and takes the width at once, so a page that shows the tree
    // paints it once.
    void settleColumn();

    // Whether the node under the mouse (maybe null) takes the dragged node at
    // `pos`; the hook sets the cursor shape to show while it accepts.
    std::function<bool(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor)> onDragOver;
    std::function<void(QTreeWidgetItem* target, const QPoint& pos)> onDragDrop;
    bool isDragging() const { return m_gesture == Gesture::Dragging; }

signals:
    void Click();
    void DblClick();
    // The released key (Qt::Key) whose press the tree took; auto-repeats are
    // not reported, nor a release whose press went elsewhere (the Enter that
    // closed a message box, say).
    void KeyUp(int key);
    // A key press moved the current or selected node; reported at once, as
    // the release may be lost or go elsewhere (a click before it, typed
    // characters without a key of their own). A held key's auto-repeats are
    // reported once for their burst: at the key's release, at the next key
    // or mouse press or loss of focus, or once the repeats stop.
    void KeyMoved();
    // A drag ended by its release, without a click, dropped or not: the press
    // that started it may have moved the selection.
    void DragEnd();
    // The right button pressed at `pos` (viewport coordinates); the tree
    // itself leaves the selection alone.
    void MouseDownRight(const QPoint& pos);
    // An input method committed a text (how Chinese labels are typed); the
    // tree searched its labels for it as for typed letters, which may have
    // moved the selection.
    void TextCommitted();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Gesture { None, Pressed, Dragging };
    bool dragOverAt(const QPoint& pos);
    void endGesture();

    Gesture m_gesture = Gesture::None;
    QPoint m_pressPos;
    bool m_accepted = false;
    bool m_columnStale = true; // rows, texts or what is open changed since the column was sized
    bool m_doubleClicked = false;
    bool m_releasedKeyMoved = false;
    QList<int> m_keysDown; // keys pressed while the tree had the focus
    QList<int> m_keysMoved; // those of them whose press moved the selection
};

// The node that a search for `sSearch` selects: the first match after the
// selected node in display order, wrapping round, the selected node itself
// last. A node matches when `sSearch` occurs in " " + its text, exactly or with
// the Latin letters of both upper-cased. Null when nothing matches or
// `sSearch` is empty.
QTreeWidgetItem* findTreeNode(QTreeWidget& tree, const QString& sSearch);

// Searches as above; on a match expands the node's ancestors, selects it and
// gives the tree the focus. Returns the node found.
QTreeWidgetItem* findTreeSelect(QTreeWidget& tree, const QString& sSearch);

// The tree's outline: each node's text led by one tab per level, every line
// ended by CR LF; empty for an empty tree.
QString treeOutline(QTreeWidget& tree);

// The selected node of any tree, or null.
QTreeWidgetItem* treeSelectedNode(const QTreeWidget& tree);

// Only a to z are upper-cased; every other character stays as it is.
QString upperLatin(const QString& s);
