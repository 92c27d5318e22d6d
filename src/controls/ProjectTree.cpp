#include "controls/ProjectTree.h"

#include "controls/ProjectNode.h"
#include "service/UnitFunction.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSet>
#include <QSignalBlocker>
#include <QStyleHints>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

static void initTreeImages()
{
    Q_INIT_RESOURCE(ProjectTree);
}

namespace {

// The timer that runs while auto-repeats have moved a tree's selection
// without a report (KeyMoved): a held key repeats faster than a page can be
// read for each node it passes, so the burst is reported once, when it ends.
const QString kRepeatedMove = QStringLiteral("repeatedMove");

QTimer* repeatedMoveTimer(const TProjectTree& tree)
{
    return tree.findChild<QTimer*>(kRepeatedMove, Qt::FindDirectChildrenOnly);
}

// Reports a move that auto-repeats made and that is not reported yet: at the
// key's release, at the next key or mouse press, at the loss of the focus.
void reportRepeatedMove(TProjectTree& tree)
{
    QTimer* timer = repeatedMoveTimer(tree);
    if (!timer || !timer->isActive())
        return;
    timer->stop();
    emit tree.KeyMoved();
}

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

// Whether a character's advance bounds what it takes in the laid-out
// label. Not so for a TAB, which the layout widens to the next tab stop,
// nor for marks, joiners and the scripts whose characters are shaped
// together (a conjunct such as क्ष): a label holding one is measured as
// the view lays it out.
bool advanceBoundsLayout(char16_t c)
{
    if (c < 0x80)
        return c >= 0x20 && c != 0x7f;
    if (QChar::isSurrogate(c))
        return true;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format: return false;
    default: break;
    }
    switch (QChar::script(c)) {
    case QChar::Script_Common:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Bopomofo:
    case QChar::Script_Hangul: return true;
    default: return false;
    }
}

// The view lays out a shown tree's labels more than once in one pass: the
// rows' heights, then the column sized to its contents, which the header may
// size again while the same pass paints. Each measure shapes the label's
// text, the bulk of relabelling a small tree. A label measured once is
// remembered by everything its size depends on until control returns to the
// event loop, so the next pass measures afresh.
class LabelSizeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (const QVariant hint = index.data(Qt::SizeHintRole); hint.isValid())
            return qvariant_cast<QSize>(hint);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        Key key { opt.text, opt.font, opt.icon.cacheKey(), opt.decorationSize, int(opt.features),
            int(opt.checkState), int(opt.decorationPosition), int(opt.displayAlignment), int(opt.direction),
            opt.features & QStyleOptionViewItem::WrapText ? opt.rect.width() : -1, style };
        if (const auto it = m_sizes.constFind(key); it != m_sizes.constEnd())
            return *it;
        const QSize size = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), widget);
        if (m_sizes.isEmpty())
            QTimer::singleShot(0, this, [this] { m_sizes.clear(); });
        m_sizes.insert(std::move(key), size);
        return size;
    }

private:
    struct Key {
        QString text;
        QFont font;
        qint64 icon;
        QSize decoration;
        int features, check, position, alignment, direction, wrapWidth;
        const QStyle* style;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.text, k.icon, k.features); }

    mutable QHash<Key, QSize> m_sizes;
};

// The nodes in display order. A large tree's items lie scattered in memory;
// each node's children are listed first and their memory requested together,
// so the walk waits on many nodes at once instead of on each in turn.
std::vector<QTreeWidgetItem*> nodesOf(const QTreeWidget& tree)
{
    std::vector<QTreeWidgetItem*> out;
    std::vector<QTreeWidgetItem*> pending; // the next node last
    auto request = [](const QTreeWidgetItem* node) {
#if defined(__GNUC__)
        __builtin_prefetch(node);
        __builtin_prefetch(reinterpret_cast<const char*>(node) + 64);
#else
        Q_UNUSED(node);
#endif
    };
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i) {
        pending.push_back(tree.topLevelItem(i));
        request(pending.back());
    }
    while (!pending.empty()) {
        QTreeWidgetItem* node = pending.back();
        pending.pop_back();
        out.push_back(node);
        for (int i = node->childCount() - 1; i >= 0; --i) {
            pending.push_back(node->child(i));
            request(pending.back());
        }
    }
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
    setItemDelegate(new LabelSizeDelegate(this));
    auto* repeatedMove = new QTimer(this);
    repeatedMove->setObjectName(kRepeatedMove);
    repeatedMove->setSingleShot(true);
    connect(repeatedMove, &QTimer::timeout, this, [this] { emit KeyMoved(); });
    // A label longer than the tree is wide scrolls into view instead of being
    // cut off with an ellipsis.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    const auto stale = [this] { m_columnStale = true; };
    QAbstractItemModel* m = model();
    connect(m, &QAbstractItemModel::rowsInserted, this, stale);
    connect(m, &QAbstractItemModel::rowsRemoved, this, stale);
    connect(m, &QAbstractItemModel::rowsMoved, this, stale);
    connect(m, &QAbstractItemModel::dataChanged, this, stale);
    connect(m, &QAbstractItemModel::modelReset, this, stale);
    connect(m, &QAbstractItemModel::layoutChanged, this, stale);
    connect(this, &QTreeView::expanded, this, stale);
    connect(this, &QTreeView::collapsed, this, stale);
    // The selection stays visible while another control has the focus.
    QPalette p = palette();
    for (auto role : { QPalette::Highlight, QPalette::HighlightedText })
        p.setColor(QPalette::Inactive, role, p.color(QPalette::Active, role));
    setPalette(p);
}

TProjectTree::~TProjectTree()
{
    // The base class empties the model as it goes; this part is gone by then.
    disconnect(model(), nullptr, this, nullptr);
    disconnect(this, &QTreeView::expanded, this, nullptr);
    disconnect(this, &QTreeView::collapsed, this, nullptr);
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
    auto* node = new ProjectNode(text, imageIndex, id);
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

void TProjectTree::fitColumnOnce()
{
    // Each shown label gets a bound on its width from the advances of its
    // characters, read from a small table; labels are measured widest bound
    // first, until no bound left can beat the widest label measured. Only a
    // few labels are laid out, and a label of few wide letters among many of
    // more but narrow ones is measured all the same.
    const QFontMetrics metrics = fontMetrics();
    // Read as they come: a character the font lacks, a control character
    // say, sends the font engine looking through every font on the system.
    int ascii[128];
    std::fill(std::begin(ascii), std::end(ascii), -1);
    QHash<char16_t, int> others;
    // A surrogate stands for half of a character drawn at most two ideographs wide.
    const int surrogateHalf = metrics.horizontalAdvance(QChar(0x6587));
    auto advance = [&](char16_t c) {
        if (c < 128) {
            if (ascii[c] < 0)
                ascii[c] = metrics.horizontalAdvance(QChar(c));
            return ascii[c];
        }
        if (QChar::isSurrogate(c))
            return surrogateHalf;
        auto it = others.find(c);
        if (it == others.end())
            it = others.insert(c, metrics.horizontalAdvance(QChar(c)));
        return *it;
    };
    const int decoration = indentation();
    const int rootIndent = rootIsDecorated() ? 1 : 0;
    struct Label {
        int bound;
        QTreeWidgetItem* node;
        int indent;
        QModelIndex index;
    };
    std::vector<Label> labels;
    // A node's own index is found by a search of its siblings, so each row's
    // index is built from its parent's as the walk goes down.
    auto visit = [&](auto& self, QTreeWidgetItem* node, const QModelIndex& index, int depth) -> void {
        const QString text = node->text(0);
        // Rounded advances and kerning: half a pixel per character of slack.
        int bound = int(text.size() / 2) + 1;
        bool exact = false;
        for (const QChar c : text) {
            bound += advance(c.unicode());
            exact = exact || !advanceBoundsLayout(c.unicode());
        }
        // The view's own measure, which also counts the picture and margins,
        // so it still bounds the label's whole row.
        if (exact)
            bound = sizeHintForIndex(index).width();
        const int indent = decoration * (depth + rootIndent);
        labels.push_back({ bound + indent, node, indent, index });
        if (node->childCount() > 0 && isExpanded(index))
            for (int i = 0; i < node->childCount(); ++i)
                self(self, node->child(i), model()->index(i, 0, index), depth + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        visit(visit, topLevelItem(i), model()->index(i, 0), 0);
    std::sort(labels.begin(), labels.end(), [](const Label& a, const Label& b) { return a.bound > b.bound; });
    // Labels of one pattern ("dict_1234 字典1234", "dict_1235 字典1235") share
    // their bound; where the font's digits are all one width they share
    // their width too, so one of them is laid out for all. Past a few hundred
    // laid out, the next bound, which no label left can exceed, stands for
    // the rest.
    bool evenDigits = true;
    for (char16_t c = u'1'; c <= u'9'; ++c)
        evenDigits = evenDigits && advance(c) == advance(u'0');
    constexpr std::size_t kMeasuredAtMost = 256;
    // A label's shape: its characters with every digit read as 0, and its
    // indent, hashed without building the text.
    auto shapeOf = [](const QString& text, int indent) {
        quint64 h = 1469598103934665603ULL ^ quint64(indent);
        for (const QChar c : text) {
            const char16_t u = c.unicode() >= u'1' && c.unicode() <= u'9' ? u'0' : c.unicode();
            h = (h ^ u) * 1099511628211ULL;
        }
        return (h ^ quint64(text.size())) * 1099511628211ULL;
    };
    QSet<quint64> shapes;
    std::size_t measured = 0;
    int width = 0;
    int beside = 0; // what a row shows besides its text: picture and margins
    for (const Label& k : labels) {
        if (measured > 0 && k.bound + beside < width)
            break;
        const QString text = k.node->text(0);
        if (evenDigits) {
            const quint64 shape = shapeOf(text, k.indent);
            if (shapes.contains(shape))
                continue;
            shapes.insert(shape);
        }
        if (measured == kMeasuredAtMost) {
            width = std::max(width, k.bound + beside);
            break;
        }
        const int hint = sizeHintForIndex(k.index).width();
        width = std::max(width, hint + k.indent);
        beside = std::max(beside, hint - metrics.horizontalAdvance(text));
        ++measured;
    }
    QHeaderView* const h = header();
    h->setSectionResizeMode(0, QHeaderView::Interactive);
    {
        // Told of the resize, the view would repaint its rows once more on a
        // timer, after the page's paint; it learns of the new width now.
        const QSignalBlocker quiet(h);
        h->resizeSection(0, width);
    }
    updateGeometries();
    viewport()->update();
    // The next change hands the sizing back to the view. The connections
    // live with the header, so a tree taken down (its model cleared as it
    // goes) reaches no header that is gone.
    auto* back = new QObject(h);
    QAbstractItemModel* m = model();
    // Only the model's signals reach `back`, and the one calling is alive.
    auto handBack = [h, m, back] {
        QObject::disconnect(m, nullptr, back, nullptr);
        h->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        back->deleteLater();
    };
    connect(m, &QAbstractItemModel::rowsInserted, back, handBack);
    connect(m, &QAbstractItemModel::rowsRemoved, back, handBack);
    connect(m, &QAbstractItemModel::dataChanged, back, handBack);
    connect(m, &QAbstractItemModel::modelReset, back, handBack);
    connect(m, &QAbstractItemModel::layoutChanged, back, handBack);
}

void TProjectTree::settleColumn()
{
    QHeaderView* const h = header();
    // Unchanged since it was last sized, the column has nothing pending; a
    // change this misses is still sized by the view, on its next pass.
    if (!m_columnStale || h->sectionResizeMode(0) != QHeaderView::ResizeToContents)
        return;
    m_columnStale = false;
    {
        const QSignalBlocker quiet(h);
        h->resizeSections(QHeaderView::ResizeToContents);
    }
    updateGeometries();
    viewport()->update();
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
    reportRepeatedMove(*this);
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
        emit DragEnd();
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
    // What a burst of repeats left unreported goes before the new key.
    if (!event->isAutoRepeat())
        reportRepeatedMove(*this);
    if (!m_keysDown.contains(event->key()))
        m_keysDown.append(event->key());
    if (m_gesture == Gesture::Dragging && event->key() == Qt::Key_Escape) {
        endGesture();
        return;
    }
    const QTreeWidgetItem* current = currentItem();
    const QTreeWidgetItem* selected = Selected();
    QTreeWidget::keyPressEvent(event);
    if (currentItem() != current || Selected() != selected) {
        if (m_keysDown.contains(event->key()) && !m_keysMoved.contains(event->key()))
            m_keysMoved.append(event->key());
        if (!event->isAutoRepeat()) {
            emit KeyMoved();
        } else {
            // A held key repeats faster than a page can be read for each
            // node it passes: the burst is reported once, when it ends. Its
            // release may be lost, so a pause longer than a few repeats ends
            // it too.
            const int rate = QGuiApplication::styleHints()->keyboardAutoRepeatRate();
            if (QTimer* timer = repeatedMoveTimer(*this))
                timer->start(std::max(100, 3 * 1000 / std::max(rate, 1)));
        }
    }
}

void TProjectTree::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        reportRepeatedMove(*this);
    QTreeWidget::keyReleaseEvent(event);
    if (!event->isAutoRepeat() && m_keysDown.removeAll(event->key()) > 0) {
        m_releasedKeyMoved = m_keysMoved.removeAll(event->key()) > 0;
        emit KeyUp(event->key());
        m_releasedKeyMoved = false;
    }
}

void TProjectTree::inputMethodEvent(QInputMethodEvent* event)
{
    // The view searches the labels for a committed text, as for typed keys.
    QTreeWidget::inputMethodEvent(event);
    if (!event->commitString().isEmpty())
        emit TextCommitted();
}

void TProjectTree::focusOutEvent(QFocusEvent* event)
{
    // A key still down goes on to whatever took the focus; its release is
    // not the tree's.
    m_keysDown.clear();
    m_keysMoved.clear();
    reportRepeatedMove(*this);
    QTreeWidget::focusOutEvent(event);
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

// The texts a search reads, kept beside the tree: every node's " " + text
// with its Latin letters upper-cased, in display order, in one buffer. A
// search then runs over contiguous memory instead of visiting every item and
// converting its data to text; a large tree searched again and again (the
// user pressing search for the next match) costs one pass over the buffer.
// A change of the tree's rows drops the buffer; the next search builds it
// again. A few texts changed one by one (a node renamed) are only noted; the
// next search reads the changed items alone instead of every item of the
// tree, and keeps their texts beside the buffer.
class TreeSearchIndex : public QObject {
public:
    static constexpr const char* Name = "treeSearchIndex";

    static TreeSearchIndex& of(QTreeWidget& tree)
    {
        QObject* found = tree.findChild<QObject*>(QLatin1String(Name), Qt::FindDirectChildrenOnly);
        return found ? *static_cast<TreeSearchIndex*>(found) : *new TreeSearchIndex(tree);
    }

    void ensureBuilt()
    {
        if (m_built) {
            applyChanged();
            return;
        }
        m_nodes = nodesOf(m_tree);
        m_starts.clear();
        m_starts.reserve(m_nodes.size() + 1);
        m_text.clear();
        for (QTreeWidgetItem* node : m_nodes) {
            m_starts.push_back(m_text.size());
            appendText(m_text, node);
        }
        m_starts.push_back(m_text.size());
        fold(m_text, 0);
        m_built = true;
    }

    // The position of `node` in display order, or -1.
    qsizetype position(const QTreeWidgetItem* node) const
    {
        if (!node)
            return -1;
        const auto it = std::find(m_nodes.begin(), m_nodes.end(), node);
        return it == m_nodes.end() ? -1 : it - m_nodes.begin();
    }

    // The first node from `first` up to (without) `end` whose folded text
    // holds `needle`, or -1.
    qsizetype firstMatch(const QString& needle, qsizetype first, qsizetype end) const
    {
        if (first >= end)
            return -1;
        qsizetype found = -1;
        const qsizetype rangeEnd = m_starts[std::size_t(end)];
        const QStringView all(m_text);
        qsizetype from = m_starts[std::size_t(first)];
        while (from < rangeEnd) {
            const qsizetype at = all.first(rangeEnd).indexOf(QStringView(needle), from);
            if (at < 0)
                break;
            // The node whose text holds the start of the match.
            const auto next = std::upper_bound(m_starts.begin(), m_starts.end(), at);
            const qsizetype node = next - m_starts.begin() - 1;
            if (at + needle.size() <= *next && !rewritten(node)) {
                found = node;
                break;
            }
            // The match runs into the next node's text, or this node's text
            // has changed since.
            from = *next;
        }
        for (const auto& [node, text] : m_rewritten)
            if (node >= first && node < end && (found < 0 || node < found) && text.contains(needle))
                found = node;
        return found;
    }

    bool matches(qsizetype node, const QString& needle) const
    {
        if (const QString* text = rewritten(node))
            return text->contains(needle);
        const qsizetype start = m_starts[std::size_t(node)];
        return QStringView(m_text).sliced(start, m_starts[std::size_t(node) + 1] - start).contains(needle);
    }

    QTreeWidgetItem* node(qsizetype position) const { return m_nodes[std::size_t(position)]; }
    qsizetype count() const { return qsizetype(m_nodes.size()); }

private:
    // More texts changed than this since the last search: the buffer is
    // built again, which costs no more than finding each of them. More
    // changed texts kept beside the buffer than this: they are written into it.
    static constexpr std::size_t kChangedAtMost = 16;

    // " " + the node's text, as the item holds it, without a converted copy.
    static void appendText(QString& out, const QTreeWidgetItem* node)
    {
        out += QLatin1Char(' ');
        const QVariant display = node->data(0, Qt::DisplayRole);
        if (display.typeId() == QMetaType::QString)
            out += *static_cast<const QString*>(display.constData());
        else
            out += display.toString();
    }

    // Upper-cases the Latin letters of `text` from `from` on.
    static void fold(QString& text, qsizetype from)
    {
        QChar* const end = text.data() + text.size();
        for (QChar* c = text.data() + from; c != end; ++c)
            if (*c >= QLatin1Char('a') && *c <= QLatin1Char('z'))
                *c = QChar(c->unicode() - 'a' + 'A');
    }

    // The node behind a model index of the tree, found by its rows.
    QTreeWidgetItem* itemOf(const QModelIndex& index) const
    {
        std::vector<int> rows;
        for (QModelIndex i = index; i.isValid(); i = i.parent())
            rows.push_back(i.row());
        if (rows.empty())
            return nullptr;
        QTreeWidgetItem* item = m_tree.topLevelItem(rows.back());
        for (auto row = rows.rbegin() + 1; item && row != rows.rend(); ++row)
            item = item->child(*row);
        return item;
    }

    void textsChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
    {
        if (!m_built)
            return;
        if (!roles.isEmpty() && !roles.contains(Qt::DisplayRole) && !roles.contains(Qt::EditRole))
            return; // a picture, an id or a box: the texts stay
        if (topLeft.column() > 0)
            return;
        const QModelIndex parent = topLeft.parent();
        if (!topLeft.isValid() || bottomRight.parent() != parent
            || std::size_t(bottomRight.row() - topLeft.row()) + m_changed.size() >= kChangedAtMost) {
            drop();
            return;
        }
        for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
            QTreeWidgetItem* item = itemOf(topLeft.siblingAtRow(row));
            if (!item) {
                drop();
                return;
            }
            m_changed.push_back(item);
        }
    }

    // The changed text of the node at `position` that the buffer does not
    // hold yet, or null.
    const QString* rewritten(qsizetype position) const
    {
        for (const auto& [node, text] : m_rewritten)
            if (node == position)
                return &text;
        return nullptr;
    }

    // Reads the texts changed since the last search. They are kept beside
    // the buffer, which a search then reads as it is; once there are many,
    // they are written into it in one pass.
    void applyChanged()
    {
        for (const QTreeWidgetItem* item : m_changed) {
            const auto it = std::find(m_nodes.begin(), m_nodes.end(), item);
            if (it == m_nodes.end()) { // not a node the buffer knows: read everything
                drop();
                ensureBuilt();
                return;
            }
            QString text;
            appendText(text, item);
            fold(text, 0);
            const qsizetype position = it - m_nodes.begin();
            const auto known = std::find_if(m_rewritten.begin(), m_rewritten.end(),
                [position](const auto& entry) { return entry.first == position; });
            if (known != m_rewritten.end())
                known->second = std::move(text);
            else
                m_rewritten.emplace_back(position, std::move(text));
        }
        m_changed.clear();
        if (m_rewritten.size() > kChangedAtMost)
            mergeRewritten();
    }

    void mergeRewritten()
    {
        std::sort(m_rewritten.begin(), m_rewritten.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
        QString text;
        text.reserve(m_text.size() + 64);
        qsizetype shift = 0;
        std::size_t copied = 0; // the nodes whose text is in `text`
        for (const auto& [position, changed] : m_rewritten) {
            const auto node = std::size_t(position);
            text += QStringView(m_text).sliced(m_starts[copied], m_starts[node] - m_starts[copied]);
            for (std::size_t k = copied; k <= node; ++k)
                m_starts[k] += shift;
            text += changed;
            shift = text.size() - m_starts[node + 1];
            copied = node + 1;
        }
        text += QStringView(m_text).sliced(m_starts[copied]);
        for (std::size_t k = copied; k < m_starts.size(); ++k)
            m_starts[k] += shift;
        m_text = std::move(text);
        m_rewritten.clear();
    }

    explicit TreeSearchIndex(QTreeWidget& tree)
        : QObject(&tree)
        , m_tree(tree)
    {
        setObjectName(QLatin1String(Name));
        QAbstractItemModel* model = tree.model();
        for (auto signal : { &QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved })
            connect(model, signal, this, &TreeSearchIndex::drop);
        connect(model, &QAbstractItemModel::rowsMoved, this, &TreeSearchIndex::drop);
        connect(model, &QAbstractItemModel::dataChanged, this, &TreeSearchIndex::textsChanged);
        connect(model, &QAbstractItemModel::modelReset, this, &TreeSearchIndex::drop);
        connect(model, &QAbstractItemModel::layoutChanged, this, &TreeSearchIndex::drop);
    }

    void drop()
    {
        if (!m_built)
            return;
        m_built = false;
        m_changed = {};
        m_rewritten = {};
        m_nodes = {};
        m_starts = {};
        m_text = QString();
    }

    QTreeWidget& m_tree;
    bool m_built = false;
    std::vector<QTreeWidgetItem*> m_nodes;
    std::vector<qsizetype> m_starts; // one more than the nodes: the end
    std::vector<QTreeWidgetItem*> m_changed; // texts changed since the last search
    std::vector<std::pair<qsizetype, QString>> m_rewritten; // texts newer than the buffer's
    QString m_text;
};

} // namespace

QTreeWidgetItem* findTreeNode(QTreeWidget& tree, const QString& sSearch)
{
    if (sSearch.isEmpty())
        return nullptr;
    const QString needle = upperLatin(sSearch);
    TreeSearchIndex& index = TreeSearchIndex::of(tree);
    index.ensureBuilt();
    // An exact occurrence is also one after upper-casing both, so the one
    // folded comparison covers both. The first match after the selected node,
    // then the first before it, then the node itself.
    const qsizetype selected = index.position(treeSelectedNode(tree));
    qsizetype found = index.firstMatch(needle, selected + 1, index.count());
    if (found < 0 && selected >= 0) {
        found = index.firstMatch(needle, 0, selected);
        if (found < 0 && index.matches(selected, needle))
            found = selected;
    }
    return found < 0 ? nullptr : index.node(found);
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
