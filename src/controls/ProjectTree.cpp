#include "controls/ProjectTree.h"

#include "service/UnitFunction.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionViewItem>
#include <limits>
#include <utility>

static void initTreeImages()
{
    Q_INIT_RESOURCE(ProjectTree);
}

namespace {

constexpr int IdRole = TProjectTree::IdRole;
constexpr int ImageRole = TProjectTree::ImageRole;

const std::vector<QIcon>& images()
{
    static const std::vector<QIcon> list = [] {
        initTreeImages();
        std::vector<QIcon> icons;
        for (int i = 0; i < TProjectTree::ImageCount; ++i)
            icons.emplace_back(QStringLiteral(":/treeimages/tree%1.png").arg(i));
        return icons;
    }();
    return list;
}

void collect(QTreeWidgetItem* node, std::vector<QTreeWidgetItem*>& out)
{
    out.push_back(node);
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), out);
}

std::vector<QTreeWidgetItem*> nodesOf(const QTreeWidget& tree)
{
    std::vector<QTreeWidgetItem*> out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        collect(tree.topLevelItem(i), out);
    return out;
}

} // namespace

TProjectTree::TProjectTree(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setIndentation(19);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setExpandsOnDoubleClick(true);
    // A label longer than the tree is wide scrolls into view instead of being
    // cut off with an ellipsis.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The selection stays visible while another control has the focus.
    QPalette p = palette();
    for (auto role : { QPalette::Highlight, QPalette::HighlightedText })
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    setPalette(p);
}

QIcon TProjectTree::treeImage(int index)
{
    const auto& list = images();
    return index >= 0 && index < int(list.size()) ? list[index] : QIcon();
}

QTreeWidgetItem* TProjectTree::addNode(QTreeWidgetItem* parent, const QString& text, int imageIndex, int id)
{
    QTreeWidgetItem* node = newNode(parent, text, imageIndex, id);
    if (!parent)
        addTopLevelItem(node);
    return node;
}

QTreeWidgetItem* TProjectTree::newNode(
    QTreeWidgetItem* parent, const QString& text, int imageIndex, qint64 id)
{
    auto* node = new QTreeWidgetItem(QStringList { text });
    if (id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max())
        node->setData(0, IdRole, int(id));
    else
        node->setData(0, IdRole, id);
    setNodeImage(node, imageIndex);
    if (parent)
        parent->addChild(node);
    return node;
}

int TProjectTree::nodeData(const QTreeWidgetItem* node)
{
    const qint64 id = nodeId64(node);
    return id >= std::numeric_limits<int>::min() && id <= std::numeric_limits<int>::max() ? int(id) : 0;
}

qint64 TProjectTree::nodeId64(const QTreeWidgetItem* node)
{
    return node ? node->data(0, IdRole).toLongLong() : 0;
}

int TProjectTree::nodeImage(const QTreeWidgetItem* node)
{
    return node ? node->data(0, ImageRole).toInt() : 0;
}

void TProjectTree::setNodeImage(QTreeWidgetItem* node, int imageIndex)
{
    if (!node)
        return;
    node->setData(0, ImageRole, imageIndex);
    node->setIcon(0, treeImage(imageIndex));
}

int TProjectTree::nodeLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

QTreeWidgetItem* TProjectTree::Selected() const
{
    return treeSelectedNode(*this);
}

void TProjectTree::setSelected(QTreeWidgetItem* node)
{
    if (!node) {
        clearSelection();
        return;
    }
    setCurrentItem(node);
    node->setSelected(true);
}

QRect TProjectTree::labelRect(QTreeWidgetItem* node) const
{
    if (!node)
        return {};
    QStyleOptionViewItem option;
    const_cast<TProjectTree*>(this)->initViewItemOption(&option);
    const QModelIndex index = indexFromItem(node);
    option.rect = visualRect(index);
    option.text = node->text(0);
    option.icon = node->icon(0);
    option.features = QStyleOptionViewItem::HasDisplay;
    if (!option.icon.isNull())
        option.features |= QStyleOptionViewItem::HasDecoration;
    option.decorationSize = iconSize();
    const QRect text = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    const int width = option.fontMetrics.horizontalAdvance(option.text) + 2 * 3;
    return QRect(text.left(), option.rect.top(), qMin(width, text.width()), option.rect.height());
}

std::vector<QTreeWidgetItem*> TProjectTree::allNodes() const
{
    return nodesOf(*this);
}

bool TProjectTree::dragOverAt(const QPoint& pos)
{
    Qt::CursorShape shape = Qt::DragMoveCursor;
    QTreeWidgetItem* target = itemAt(pos);
    m_accepted = onDragOver ? onDragOver(target, pos, shape) : false;
    viewport()->setCursor(m_accepted ? shape : Qt::ForbiddenCursor);
    return m_accepted;
}

void TProjectTree::endGesture()
{
    if (m_gesture == Gesture::Dragging)
        viewport()->unsetCursor();
    m_gesture = Gesture::None;
    m_accepted = false;
    setState(NoState);
}

void TProjectTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        emit MouseDownRight(event->position().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        if (!itemAt(event->position().toPoint()))
            return; // a press beside the nodes keeps the selection
        m_gesture = Gesture::Pressed;
        m_pressPos = event->position().toPoint();
        m_doubleClicked = false;
    }
    QTreeWidget::mousePressEvent(event);
}

void TProjectTree::mouseMoveEvent(QMouseEvent* event)
{
    if (m_gesture == Gesture::None || !(event->buttons() & Qt::LeftButton)) {
        QTreeWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (m_gesture == Gesture::Pressed) {
        if ((pos - m_pressPos).manhattanLength() < QApplication::startDragDistance() || !Selected())
            return;
        m_gesture = Gesture::Dragging;
    }
    dragOverAt(pos);
}

void TProjectTree::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_gesture == Gesture::Dragging) {
        const QPoint pos = event->position().toPoint();
        const bool accepted = dragOverAt(pos);
        QTreeWidgetItem* target = itemAt(pos);
        endGesture();
        if (accepted && onDragDrop)
            onDragDrop(target, pos);
        return;
    }
    m_gesture = Gesture::None;
    QTreeWidget::mouseReleaseEvent(event);
    // The release that ends a double-click is not a further click.
    if (event->button() == Qt::LeftButton && !std::exchange(m_doubleClicked, false))
        emit Click();
}

void TProjectTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QTreeWidget::mouseDoubleClickEvent(event);
    m_doubleClicked = true;
    emit DblClick();
}

void TProjectTree::keyPressEvent(QKeyEvent* event)
{
    if (m_gesture == Gesture::Dragging && event->key() == Qt::Key_Escape) {
        endGesture();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void TProjectTree::keyReleaseEvent(QKeyEvent* event)
{
    QTreeWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit KeyUp(event->key());
}

QTreeWidgetItem* treeSelectedNode(const QTreeWidget& tree)
{
    const auto selected = tree.selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

QString upperLatin(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return r;
}

namespace {

char16_t upperLatinChar(char16_t c)
{
    return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c;
}

// Whether `upperNeedle` (Latin letters already upper-cased) occurs in
// " " + `text` with the Latin letters of the text upper-cased. An exact
// occurrence is also one after upper-casing, so this one test covers both.
// Compares in place: the search allocates nothing per node.
bool occursFolded(const QString& text, const QString& upperNeedle)
{
    const qsizetype m = upperNeedle.size();
    const qsizetype len = text.size() + 1; // the leading blank
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* p = reinterpret_cast<const char16_t*>(upperNeedle.constData());
    auto at = [t](qsizetype i) { return i == 0 ? u' ' : upperLatinChar(t[i - 1]); };
    for (qsizetype start = 0; start + m <= len; ++start) {
        qsizetype k = 0;
        while (k < m && at(start + k) == p[k])
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

} // namespace

QTreeWidgetItem* findTreeNode(QTreeWidget& tree, const QString& sSearch)
{
    if (sSearch.isEmpty())
        return nullptr;
    const QString upperSearch = upperLatin(sSearch);
    QTreeWidgetItem* const selected = treeSelectedNode(tree);
    // One walk in display order: the first match after the selected node
    // ends it; otherwise the first match before it, then the node itself.
    bool passed = selected == nullptr;
    bool selectedMatches = false;
    QTreeWidgetItem* firstBefore = nullptr;
    QTreeWidgetItem* found = nullptr;
    auto visit = [&](auto& self, QTreeWidgetItem* node) -> bool {
        if (node == selected) {
            passed = true;
            selectedMatches = occursFolded(node->text(0), upperSearch);
        } else if (passed || !firstBefore) {
            if (occursFolded(node->text(0), upperSearch)) {
                if (passed) {
                    found = node;
                    return true;
                }
                firstBefore = node;
            }
        }
        for (int i = 0; i < node->childCount(); ++i)
            if (self(self, node->child(i)))
                return true;
        return false;
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        if (visit(visit, tree.topLevelItem(i)))
            return found;
    if (firstBefore)
        return firstBefore;
    return selectedMatches ? selected : nullptr;
}

QTreeWidgetItem* findTreeSelect(QTreeWidget& tree, const QString& sSearch)
{
    QTreeWidgetItem* node = findTreeNode(tree, sSearch);
    if (!node)
        return nullptr;
    QTreeWidgetItem* opened = node->parent() ? node->parent() : node;
    opened->setExpanded(false);
    opened->setExpanded(true);
    for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
        p->setExpanded(true);
    tree.setCurrentItem(node);
    node->setSelected(true);
    tree.scrollToItem(node);
    tree.setFocus();
    return node;
}

QString treeOutline(QTreeWidget& tree)
{
    const TFormFunction fn;
    QString text;
    for (QTreeWidgetItem* node : nodesOf(tree))
        text += fn.addTabStr(node->text(0), TProjectTree::nodeLevel(node)) + QLatin1String("\r\n");
    return text;
}
