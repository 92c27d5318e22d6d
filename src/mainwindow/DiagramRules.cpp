/*
 * Computes the integer geometry of boxes on a square form: stored or default places, form size,
 * resizing, dragging and scrolling. What storedPlace parses feeds GridSlots::next, formSideFor
 * fits the form round a set of boxes, and positionText writes bounds in the order storedPlace
 * reads. GridSlots and GroupExtent carry state between calls; the other functions depend on their
 * arguments alone. Scroll offsets are zero at the start and negative once scrolled.
 */
#include "mainwindow/DiagramRules.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace diagram {

namespace {
// What the grown form leaves beyond its last box: the grid's own margin.
constexpr int kFormMargin = 30;
} // namespace

// Ties go to the even number: half(5) is 2, but half(7) is 4.
int half(int n)
{
    return nearest(n / 2.0);
}

int nearest(double x)
{
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint(x));
}

int gridStart(int formSize)
{
    return half(formSize) + 30;
}

// Reads "left,top,width,height". Fewer than four parts or a non-integer among the first four gives
// nothing; parts after the fourth are ignored.
std::optional<Bounds> storedPlace(const QString& position, int formSize)
{
    const QString text = position.trimmed();
    if (text.isEmpty() || text == QLatin1String("null"))
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 4)
        return std::nullopt;
    int v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // The margin `formSideFor` leaves beyond the last box must fit too.
    const int reach = kMaxFormSide - kFormMargin;
    Bounds b;
    // Sizes are clamped first, since the limits for left and top are what the size leaves of
    // `reach`. No size exceeds `reach`, so no upper limit turns negative.
    const int side = std::clamp(formSize, 0, reach);
    b.width = std::clamp(v[2], 0, side);
    b.height = std::clamp(v[3], 0, side);
    b.left = std::clamp(v[0], 0, reach - b.width);
    b.top = std::clamp(v[1], 0, reach - b.height);
    return b;
}

GridSlots::GridSlots(int formSize)
    : m_start(gridStart(formSize))
    , m_x(m_start)
    , m_y(m_start)
{
}

// A box with a stored place still uses up a slot, and its own width moves the next one along. Rows
// advance by the fixed kRowStep, whatever the heights.
Bounds GridSlots::next(const std::optional<Bounds>& stored)
{
    const Bounds box = stored ? *stored : Bounds { m_x, m_y, kBoxWidth, kBoxHeight };
    if (++m_counter < kBoxesPerRow) {
        m_x += box.width + kBoxGap;
    } else {
        m_x = m_start;
        m_y += kRowStep;
        m_counter = 0;
    }
    return box;
}

// With formSize 1000 an edge at 1000 changes nothing, while one at 1010 asks for 1040.
// kMaxFormSide caps the result, even when formSize itself is larger.
int formSideFor(const std::vector<Bounds>& boxes, int formSize)
{
    int side = formSize;
    for (const Bounds& b : boxes)
        for (const int edge : { b.left + b.width, b.top + b.height })
            if (edge > formSize)
                side = std::max(side, edge + kFormMargin);
    return std::min(side, kMaxFormSide);
}

// Blank or "0" counts as not given: varchar, 50, 0 gives varchar(50). A precision without a length
// is dropped.
QString typeText(const QString& datatype, const QString& length, const QString& precisions)
{
    auto given = [](const QString& s) {
        const QString t = s.trimmed();
        return !t.isEmpty() && t != QLatin1String("0");
    };
    if (!given(length))
        return datatype;
    if (given(precisions))
        return datatype + QLatin1Char('(') + length + QLatin1Char(',') + precisions + QLatin1Char(')');
    return datatype + QLatin1Char('(') + length + QLatin1Char(')');
}

QString keyMark(const QString& primarykey)
{
    const QString t = primarykey.trimmed();
    if (t == QLatin1String("Y"))
        return QStringLiteral("<p>");
    if (t == QLatin1String("N"))
        return QString();
    return primarykey;
}

QString positionText(const Bounds& b)
{
    return QStringLiteral("%1,%2,%3,%4").arg(b.left).arg(b.top).arg(b.width).arg(b.height);
}

QString handleName(Handle h)
{
    // Indexed by the enum's value, so the order must follow the declaration of Handle.
    static const char* const names[] = { "selectImageLeftUp", "selectImageLeftMiddle", "selectImageLeftDown",
        "selectImageMiddleUp", "selectImageMiddleDown", "selectImageRightUp", "selectImageRightMiddle",
        "selectImageRightDown" };
    return QString::fromLatin1(names[static_cast<int>(h)]);
}

// For left 100 and width 200 the right handles stand at x 296, and resizeBy adds the 4 back: 296 -
// 100 + 4 = 200. Change the offsets in both, or a resize starts with a jump.
QPoint handlePos(Handle h, const Bounds& box)
{
    const int l = box.left;
    const int t = box.top;
    const int w = box.width;
    const int hh = box.height;
    switch (h) {
    case Handle::LeftUp: return { l - 3, t - 3 };
    case Handle::LeftMiddle: return { l - 3, t + half(hh) - 4 };
    case Handle::LeftDown: return { l - 3, t + hh - 4 };
    case Handle::MiddleUp: return { l + half(w) - 3, t - 3 };
    case Handle::MiddleDown: return { l + half(w) - 3, t + hh - 4 };
    case Handle::RightUp: return { l + w - 4, t - 3 };
    case Handle::RightMiddle: return { l + w - 4, t + half(hh) - 4 };
    case Handle::RightDown: return { l + w - 4, t + hh - 4 };
    }
    return {};
}

Qt::CursorShape handleCursor(Handle h)
{
    switch (h) {
    case Handle::LeftUp:
    case Handle::RightDown: return Qt::SizeFDiagCursor;
    case Handle::LeftDown:
    case Handle::RightUp: return Qt::SizeBDiagCursor;
    case Handle::LeftMiddle:
    case Handle::RightMiddle: return Qt::SizeHorCursor;
    case Handle::MiddleUp:
    case Handle::MiddleDown: return Qt::SizeVerCursor;
    }
    return Qt::ArrowCursor;
}

Bounds resizeBy(Handle h, const Bounds& box, const QPoint& handleTopLeft, int formSize, int maxSide)
{
    const bool left = h == Handle::LeftUp || h == Handle::LeftMiddle || h == Handle::LeftDown;
    const bool right = h == Handle::RightUp || h == Handle::RightMiddle || h == Handle::RightDown;
    const bool top = h == Handle::LeftUp || h == Handle::MiddleUp || h == Handle::RightUp;
    const bool bottom = h == Handle::LeftDown || h == Handle::MiddleDown || h == Handle::RightDown;
    const int most = std::max(0, maxSide);
    Bounds b = box;
    if (left) {
        const int rightEdge = box.left + box.width;
        // The range keeps the width between 0 and `most`. With left 100, width 200 and `most` 250,
        // a handle at x 20 asks for 23 but gets 50, so the width ends at 250.
        b.left = std::clamp(handleTopLeft.x() + 3, std::max(0, rightEdge - most), std::max(0, rightEdge));
        b.width = rightEdge - b.left;
    }
    if (top) {
        const int bottomEdge = box.top + box.height;
        b.top = std::clamp(handleTopLeft.y() + 3, std::max(0, bottomEdge - most), std::max(0, bottomEdge));
        b.height = bottomEdge - b.top;
    }
    // A right or bottom handle stands 4 pixels inside its edge: a handle
    // that has not moved keeps the box as it was.
    if (right)
        b.width = std::clamp(handleTopLeft.x() - box.left + 4, 0, std::clamp(formSize - box.left, 0, most));
    if (bottom)
        b.height = std::clamp(handleTopLeft.y() - box.top + 4, 0, std::clamp(formSize - box.top, 0, most));
    return b;
}

// k runs from 1 to 4: left top, left bottom, right top, right bottom.
QPoint markPos(int k, const Bounds& box)
{
    const int x = k <= 2 ? box.left - 2 : box.left + box.width - 3;
    const int y = k % 2 == 1 ? box.top - 2 : box.top + box.height - 3;
    return { x, y };
}

QPoint dragTo(const Bounds& box, int dx, int dy, int formSize)
{
    return { std::clamp(box.left + dx, 0, std::max(0, formSize - box.width)),
        std::clamp(box.top + dy, 0, std::max(0, formSize - box.height)) };
}

void GroupExtent::add(const Bounds& b)
{
    minLeft = std::min(minLeft, b.left);
    minTop = std::min(minTop, b.top);
    maxRight = std::max(maxRight, b.left + b.width);
    maxBottom = std::max(maxBottom, b.top + b.height);
}

// One shift serves the whole group, so the boxes keep their distances. With formSize 1000,
// maxRight 950 and minLeft 20, dx 80 becomes 50 and dx -30 becomes -20.
QPoint groupOffset(int dx, int dy, const GroupExtent& group, int formSize)
{
    // The lower bound wins: no box ever passes left of or above 0.
    return { std::max(std::min(dx, formSize - group.maxRight), -group.minLeft),
        std::max(std::min(dy, formSize - group.maxBottom), -group.minTop) };
}

bool isInSelectRect(const Bounds& box, const QPoint& a, const QPoint& b)
{
    const int xMin = std::min(a.x(), b.x());
    const int xMax = std::max(a.x(), b.x());
    const int yMin = std::min(a.y(), b.y());
    const int yMax = std::max(a.y(), b.y());
    return std::max(xMin, box.left) <= std::min(xMax, box.left + box.width)
        && std::max(yMin, box.top) <= std::min(yMax, box.top + box.height);
}

int scrollRange(int formSize, int visibleExtent)
{
    return formSize + 17 - visibleExtent;
}

// Offset -200 in a range of 400 gives 50. A range of 0 or less has nothing to scroll and would
// spoil the division.
std::optional<int> scrollPercent(int offset, int range)
{
    if (range <= 0)
        return std::nullopt;
    return std::clamp(nearest(std::abs(offset) / double(range) * 100), 0, 100);
}

// Line and page steps are returned without limits; only Track is bounded here.
int scrollOffset(ScrollCode code, int offset, int position, int range, int visibleExtent, int formSize)
{
    switch (code) {
    case ScrollCode::LineUp: return offset + 50;
    case ScrollCode::LineDown: return offset - 50;
    case ScrollCode::PageUp: return offset + 200;
    case ScrollCode::PageDown: return offset - 200;
    case ScrollCode::Track: {
        int t = -nearest(position / 100.0 * range);
        // First the form's far edge is held at the view's end, then the offset is capped at 0; in
        // this order a form smaller than the view stays at 0.
        if (t + formSize < visibleExtent)
            t = visibleExtent - formSize;
        return std::min(t, 0);
    }
    case ScrollCode::EndScroll:
    case ScrollCode::Other: break;
    }
    return offset;
}

int wheelOffset(int offset, int wheelDelta)
{
    if (wheelDelta > 0)
        return offset + 10;
    if (wheelDelta < 0)
        return offset - 10;
    return offset;
}

// Each call makes one step of 3 pixels per axis, limits aside, so scrolling goes on only while
// calls repeat. Cursor and origin must share one coordinate system.
QPoint autoScroll(
    const QPoint& cursor, const QPoint& origin, const QSize& size, const QPoint& offset, int formSize)
{
    const int cx = cursor.x();
    const int cy = cursor.y();
    const int px = origin.x();
    const int py = origin.y();
    const int w = size.width();
    const int h = size.height();
    int left = offset.x();
    int top = offset.y();
    const bool inWidth = px < cx && cx < px + w;
    const bool inHeight = py < cy && cy < py + h;
    if (py < cy && cy < py + 12 && inWidth && top < 0)
        top = std::min(top + 3, 0);
    // The far band lies between 29 and 17 pixels before the view's end. With h 600 and formSize
    // 1000, top stops at -400, where the form's edge meets that end.
    if (py + h - 29 < cy && cy < py + h - 17 && inWidth)
        top = std::max(top - 3, h - formSize);
    if (px < cx && cx < px + 12 && inHeight && left < 0)
        left = std::min(left + 3, 0);
    if (px + w - 29 < cx && cx < px + w - 17 && inHeight)
        left = std::max(left - 3, w - formSize);
    return { left, top };
}

} // namespace diagram
