/*
 * Turns Qt's mouse events into plain signals for the diagram's owner and paints the table boxes,
 * captions, marks and rubber band. While a handler emits, a guard keeps its panel on a shared
 * stack, which isReporting searches so that callers can tell when deleting an object must wait.
 * Table boxes paint in two stages: a change only raises a flag or schedules a repaint, and the
 * next paint event redraws the off-screen image if it is stale or too small, then copies it. The
 * other controls draw directly or let a child label show their picture.
 */
#include "controls/DiagramWidgets.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <vector>

namespace {

// The panels reporting an event right now, innermost last.
std::vector<const QObject*>& reporting()
{
    static std::vector<const QObject*> panels;
    return panels;
}

// Marks a panel as reporting for the lifetime of a handler's scope. Handlers can nest, for
// instance when a slot runs its own event loop, so entries leave in reverse order of arrival; a
// copy would pop twice, hence no copying.
class Reporting {
public:
    explicit Reporting(const QObject* panel) { reporting().push_back(panel); }
    ~Reporting() { reporting().pop_back(); }
    Reporting(const Reporting&) = delete;
    Reporting& operator=(const Reporting&) = delete;
};

QPoint at(const QMouseEvent* event)
{
    // Rounds to whole pixels, so 184.6 becomes 185, which already lies outside a panel 185 wide.
    return event->position().toPoint();
}

QFont boxFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSize(8);
    return f;
}

} // namespace

// ---- TDiagramPanel ----

TDiagramPanel::TDiagramPanel(QWidget* parent)
    : QWidget(parent)
{
}

// Climbs from each reporting panel through its parents, so the answer is true for the panel itself
// and for whatever contains it. Deleting a container would delete the panel too, while its handler
// still has members to touch after the signal returns.
bool TDiagramPanel::isReporting(const QObject* object)
{
    for (const QObject* panel : reporting())
        for (const QObject* o = panel; o; o = o->parent())
            if (o == object)
                return true;
    return false;
}

void TDiagramPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    Reporting guard(this);
    // Pressing another button while the left one is held clears the flag, so that left press ends
    // without a click.
    m_clickPending = event->button() == Qt::LeftButton;
    emit MouseDown(event->button(), event->modifiers(), at(event).x(), at(event).y());
}

void TDiagramPanel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    Reporting guard(this);
    emit MouseMove(event->modifiers(), at(event).x(), at(event).y());
}

void TDiagramPanel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    Reporting guard(this);
    // The click comes before the release that ends it, and only when the
    // pointer is still over the panel.
    if (event->button() == Qt::LeftButton && m_clickPending) {
        // Cleared before the signal, so a slot that lets further events in cannot get a second
        // click from the same press.
        m_clickPending = false;
        if (rect().contains(at(event)))
            emit Click();
    }
    emit MouseUp(event->button(), event->modifiers(), at(event).x(), at(event).y());
}

void TDiagramPanel::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    Reporting guard(this);
    // The double-click comes before its press, and the release after it
    // makes no click.
    if (event->button() == Qt::LeftButton)
        emit DblClick();
    m_clickPending = false;
    // Qt delivers the second press of a double-click as this event instead of a press event, so
    // MouseDown has to be sent from here.
    emit MouseDown(event->button(), event->modifiers(), at(event).x(), at(event).y());
}

// ---- TJTableView ----

TJTableView::TJTableView(QWidget* parent)
    : TDiagramPanel(parent)
{
    // Spares Qt the background erase; drawBuffer fills its whole area, so no old pixels remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only schedules a paint. The setters and the public list do not raise bChangeBackground, so a
// caller that changed them must set it first, or the old picture is copied again.
void TJTableView::refreshList()
{
    update();
}

void TJTableView::drawBuffer(const QRect& area)
{
    const int w = width();
    const int h = height();
    bChangeBackground = false;
    BufferRect = area & rect();
    if (BufferRect.isEmpty()) {
        Buffer = QImage();
        BufferRect = QRect();
        return;
    }
    Buffer = QImage(BufferRect.size(), QImage::Format_RGB32);
    QPainter p(&Buffer);
    // From here on drawing uses the box's own coordinates, although the image starts at the corner
    // of BufferRect.
    p.translate(-BufferRect.topLeft());
    p.fillRect(BufferRect, boxColor());
    for (const QRect& bar : { QRect(0, 0, w, 1), QRect(0, 20, w, 1), QRect(0, h - 1, w, 1), QRect(0, 0, 1, h),
             QRect(w - 1, 0, 1, h) })
        p.fillRect(bar & BufferRect, Qt::blue);
    p.setFont(boxFont());
    p.setPen(Qt::black);
    const int ascent = p.fontMetrics().ascent();
    p.drawText(5, 3 + ascent, FTableName + QLatin1Char(' ') + FTableCode);
    // Both columns hang from the right edge and are recomputed at each drawing, so values set from
    // outside do not last. A box 185 wide gets 87 and 159.
    leftList2 = w - 98;
    leftList3 = w - 26;
    // Only the lines that cross the area: the rest are cut off anyway.
    const int first = lineHeight > 0 ? std::max(0, (BufferRect.top() - 24) / lineHeight - 1) : 0;
    for (size_t i = size_t(first); i < list.size(); ++i) {
        const int y = 24 + int(i) * lineHeight;
        if (y >= std::min(h, BufferRect.bottom() + 1))
            break;
        p.drawText(leftList1, y + ascent, list[i].name);
        p.drawText(leftList2, y + ascent, list[i].type);
        p.drawText(leftList3, y + ascent, list[i].key);
    }
}

void TJTableView::paintEvent(QPaintEvent* event)
{
    // What is asked for lies in the part that shows, unless the box is
    // grabbed whole; taking the whole of what shows saves drawing again at
    // each step of a scroll within it.
    const QRect asked = event->rect() & rect();
    if (bChangeBackground || !BufferRect.contains(asked))
        drawBuffer(asked | visibleRegion().boundingRect());
    QPainter p(this);
    if (!Buffer.isNull())
        p.drawImage(BufferRect.topLeft(), Buffer);
}

void TJTableView::resizeEvent(QResizeEvent* event)
{
    // The borders and right-hand columns depend on the size, so the buffer is stale. Flagging it
    // lets several resizes before a paint cost one drawing.
    bChangeBackground = true;
    TDiagramPanel::resizeEvent(event);
}

void TJTableView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_popup)
        return TDiagramPanel::contextMenuEvent(event);
    event->accept();
    // Returns at once, with the menu still open. The box only borrows the menu, which must outlive
    // it or be replaced through setPopupMenu.
    m_popup->popup(event->globalPos());
}

// ---- TTransPanel, TMoMulti, TDragMoveMo ----

TTransPanel::TTransPanel(QWidget* parent)
    : TDiagramPanel(parent)
{
    resize(185, 41);
}

void TTransPanel::setBorder(bool border)
{
    if (border == Fborder)
        return;
    Fborder = border;
    update();
}

void TTransPanel::setAlignment(Qt::Alignment alignment)
{
    FAlignment = alignment;
    update();
}

void TTransPanel::setCaption(const QString& caption)
{
    m_caption = caption;
    update();
}

void TTransPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QRect r = rect();
    if (Fborder) {
        p.setPen(QColor(160, 160, 160));
        // A one-pixel outline extends one pixel beyond the rectangle's size, so without the
        // reduction its right and bottom sides would fall outside the panel.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (m_caption.isEmpty())
        return;
    p.setFont(font());
    const int h = p.fontMetrics().height();
    // Centres the line by hand: a panel 41 high with a font height of 13 gives (0 + 40 + 1 - 13) /
    // 2 = 14.
    const int top = (r.top() + r.bottom() + 1 - h) / 2;
    // The top must be set before the height, because setTop keeps the bottom edge and so changes
    // the height.
    r.setTop(top);
    r.setHeight(h);
    p.drawText(
        r, int(FAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextExpandTabs, m_caption);
}

TMoMulti::TMoMulti(QWidget* parent)
    : TTransPanel(parent)
{
}

TDragMoveMo::TDragMoveMo(QWidget* parent)
    : TDiagramPanel(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(128, 128, 128));
    setPalette(pal);
    resize(0, 0);
}

// ---- the pictures ----

TDiagramPicture::TDiagramPicture(QWidget* parent, int size, const QString& file)
    : TDiagramPanel(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    resize(size, size);
    image = new QLabel(this);
    // The picture's presses are the panel's own.
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    const QPixmap picture(file);
    // A file that cannot be read raises no error here; it just leaves the pixmap null.
    m_loaded = !picture.isNull();
    image->setPixmap(picture);
    image->adjustSize();
}

void TDiagramPicture::setPictureShown(bool shown)
{
    m_shown = shown;
    image->setVisible(shown);
    setAutoFillBackground(shown);
    update();
}

// The path is joined without a separator, so systemPath must end with one.
TSelectImage::TSelectImage(QWidget* parent, const QString& systemPath)
    : TDiagramPicture(parent, 7, systemPath + QStringLiteral("image/select.bmp"))
{
}

TMultiSelectImage::TMultiSelectImage(QWidget* parent, const QString& systemPath)
    : TDiagramPicture(parent, 5, systemPath + QStringLiteral("image/multiSelect.bmp"))
{
}

// ---- TSelectShape ----

TSelectShape::TSelectShape(QWidget* parent)
    : TDiagramPanel(parent)
{
}

void TSelectShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::white);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}
