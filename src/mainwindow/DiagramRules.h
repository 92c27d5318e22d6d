#pragma once

#include <QPoint>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <qnamespace.h>
#include <vector>

// The relation diagram's arithmetic: where boxes go, the texts of a box and of
// its stored place, where handles and marks stand, how a handle resizes a box,
// which boxes a rubber band touches, how far a group may move, and how the
// inner form scrolls. Pure functions; the widgets live in the main window.
namespace diagram {

// A box's place on the inner form: left, top, width, height.
struct Bounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Bounds&) const = default;
};

// n / 2 rounded to the nearest integer, halves to the even one.
int half(int n);
// x rounded to the nearest integer, halves to the even one.
int nearest(double x);

// ---- placement ----

constexpr int kBoxesPerRow = 5;
constexpr int kBoxWidth = 180;
constexpr int kBoxHeight = 220;
constexpr int kBoxGap = 10;
constexpr int kRowStep = kBoxHeight + 30;

// Where the default grid starts on a form of `formSize` (3030 on 6000).
int gridStart(int formSize);

// The largest side the inner form can take: Qt's widget size limit.
constexpr int kMaxFormSide = 16777215;

// A stored place: four comma-separated integers, left, top, width and height.
// Empty, "null", or anything that does not give four integers is no place.
// A place beyond the form's starting size `formSize` is kept as it is, since
// the form grows to hold it (`formSideFor`), as it does for the drags that
// store such places. A box's width and height stay within `formSize`: a box
// is as large as the form that starts empty at most, and a corrupt size would
// otherwise grow the form and every picture of the box with it. What no form
// can hold is brought in: nothing left of or above 0, no negative size, and
// nothing past the largest form with its margin.
std::optional<Bounds> storedPlace(const QString& position, int formSize);

// The default grid: five boxes to a row, each box taking a slot whether it
// stands on its stored place or on the grid.
class GridSlots {
public:
    explicit GridSlots(int formSize);
    // The place of the next box (its stored place, or the next grid slot at
    // the default size), then moves on by that box's width.
    Bounds next(const std::optional<Bounds>& stored);

private:
    int m_start;
    int m_x;
    int m_y;
    int m_counter = 0;
};

// The side of the square inner form that holds every box: the form's own
// size, or more when the boxes reach past it (the default grid of a database
// of more than about 55 tables, or a box stored where a drag on such a grown
// form left it), leaving the grid's margin beyond the last; at most
// `kMaxFormSide`.
int formSideFor(const std::vector<Bounds>& boxes, int formSize);

// ---- texts ----

// The type column of a field line: the type, with "(length)" or
// "(length,precision)" when those are neither empty nor "0".
QString typeText(const QString& datatype, const QString& length, const QString& precisions);
// The key column: "<p>" for "Y", empty for "N", otherwise the text itself.
QString keyMark(const QString& primarykey);
// "left,top,width,height" as stored on the service.
QString positionText(const Bounds& b);

// ---- handles and marks ----

enum class Handle { LeftUp, LeftMiddle, LeftDown, MiddleUp, MiddleDown, RightUp, RightMiddle, RightDown };
constexpr std::array<Handle, 8> kHandles { Handle::LeftUp, Handle::LeftMiddle, Handle::LeftDown,
    Handle::MiddleUp, Handle::MiddleDown, Handle::RightUp, Handle::RightMiddle, Handle::RightDown };

// "selectImageLeftUp" and so on.
QString handleName(Handle h);
// The handle's top-left corner around a box.
QPoint handlePos(Handle h, const Bounds& box);
// The cursor over the handle.
Qt::CursorShape handleCursor(Handle h);
// The box after its handle was dragged to `handleTopLeft`. The moved edges
// stay within the form of side `formSize`; a left or top edge never passes
// the opposite one; the width and height never pass `maxSide`, the bound a
// stored size is read with (`storedPlace`).
Bounds resizeBy(Handle h, const Bounds& box, const QPoint& handleTopLeft, int formSize, int maxSide);

// The top-left corner of corner mark `k` (1 to 4) of a box in a multiple
// selection.
QPoint markPos(int k, const Bounds& box);

// ---- moving ----

// Where a box dragged by (dx, dy) lands: not left of or above 0, not beyond
// the form's right or bottom edge.
QPoint dragTo(const Bounds& box, int dx, int dy, int formSize);

// The extent of a group of boxes: smallest left and top, largest right and
// bottom edges.
struct GroupExtent {
    int minLeft = 99999;
    int minTop = 99999;
    int maxRight = 0;
    int maxBottom = 0;
    void add(const Bounds& b);
};
// The group's offset for a pointer moved by (dx, dy): no box passes the
// form's edges, so the boxes keep their places relative to each other.
QPoint groupOffset(int dx, int dy, const GroupExtent& group, int formSize);

// Whether a box touches the rectangle between two corners (in any order);
// touching edges count.
bool isInSelectRect(const Bounds& box, const QPoint& a, const QPoint& b);

// ---- scrolling ----

// The scroll range of one direction: the form's size plus the 17-pixel bar
// less the visible extent.
int scrollRange(int formSize, int visibleExtent);
// The bar's position, 0 to 100, for an inner form offset; nullopt when the
// range is not positive.
std::optional<int> scrollPercent(int offset, int range);

enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, Track, EndScroll, Other };
// The inner form's offset after a scroll bar event (`position` is the bar's
// position for Track). EndScroll and other codes leave it as it is.
int scrollOffset(ScrollCode code, int offset, int position, int range, int visibleExtent, int formSize);

// The inner form's offset after one wheel step.
int wheelOffset(int offset, int wheelDelta);

// Edge scrolling: the inner form's offset after one pointer move at `cursor`
// (screen) over a visible area at `origin` (screen) of `size`.
QPoint autoScroll(
    const QPoint& cursor, const QPoint& origin, const QSize& size, const QPoint& offset, int formSize);

} // namespace diagram
