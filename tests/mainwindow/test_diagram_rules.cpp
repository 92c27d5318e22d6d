// The relation diagram's arithmetic, without widgets: placement, the texts of
// a box, handles and marks, resizing, the rubber band, group offsets and
// scrolling.
#include "mainwindow/DiagramRules.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using diagram::Bounds;
using diagram::Handle;

// GridSlots hands out places in call order, so the loop index is also the slot number. Columns
// step by 190, a box's width plus 10, and rows by 250, its height plus 30. The sixth box therefore
// returns to x 3030 at y 3280.
TEST(DiagramPlacement, SevenBoxesWithoutPlacesFillFiveToARowFromTheMiddleOfTheForm)
{
    diagram::GridSlots grid(6000);
    std::vector<Bounds> placed;
    for (int i = 0; i < 7; ++i)
        placed.push_back(grid.next(std::nullopt));
    const std::vector<Bounds> expected { { 3030, 3030, 180, 220 }, { 3220, 3030, 180, 220 },
        { 3410, 3030, 180, 220 }, { 3600, 3030, 180, 220 }, { 3790, 3030, 180, 220 },
        { 3030, 3280, 180, 220 }, { 3220, 3280, 180, 220 } };
    EXPECT_EQ(placed, expected);
}

// The grid advances by the width of the box it was last asked about, not by a fixed column step. A
// database that mixes stored and unplaced boxes thus gives the same slots again as long as the
// tables come in the same order.
TEST(DiagramPlacement, AStoredBoxTakesASlotAndTheNextBoxFollowsItsStoredWidth)
{
    diagram::GridSlots grid(6000);
    EXPECT_EQ(grid.next(std::nullopt), (Bounds { 3030, 3030, 180, 220 }));
    // The stored place comes back unchanged, yet the call still uses up the slot at x 3220.
    EXPECT_EQ(grid.next(Bounds { 100, 200, 300, 50 }), (Bounds { 100, 200, 300, 50 }));
    // 3220 + 300 + 10 = 3530: the stored width counts, while the stored left, top and height leave
    // the next slot alone.
    EXPECT_EQ(grid.next(std::nullopt), (Bounds { 3530, 3030, 180, 220 }));
    // An odd form size starts the grid at its rounded half.
    EXPECT_EQ(diagram::gridStart(6001), 3030);
    // The start is half the side, rounded to even, plus 30. 3000.5 goes down to 3000 and gives
    // 3030, while 3001.5 goes up to 3002 and gives 3032.
    EXPECT_EQ(diagram::gridStart(6003), 3032);
}

// formSideFor gives one side for a square form: the starting side while every box fits, otherwise
// the furthest right or bottom edge plus 30.
TEST(DiagramPlacement, TheFormGrowsToHoldTheLastBoxOfALargeDatabase)
{
    struct Case {
        int tables;
        int side;
    };
    // Twelve rows of five end exactly on the form's edge; a thirteenth row
    // (y 6030) grows the form by its box and the grid's margin.
    const Case cases[] = { { 0, 6000 }, { 7, 6000 }, { 60, 6000 }, { 61, 6280 }, { 200, 13030 } };
    // For 200 tables the last row is the fortieth, at y 3030 + 39 * 250 = 12780. Its bottom edge
    // is 13000, and the margin of 30 makes the side 13030.
    for (const Case& c : cases) {
        diagram::GridSlots grid(6000);
        std::vector<Bounds> placed;
        for (int i = 0; i < c.tables; ++i)
            placed.push_back(grid.next(std::nullopt));
        // With no tables the list is empty, and the starting side is the answer.
        const int side = diagram::formSideFor(placed, 6000);
        EXPECT_EQ(side, c.side) << c.tables << " tables";
        // The side alone could match while a box in another row or column stuck out, so each box
        // is checked in both directions. An edge equal to the side still fits, as with 60 tables.
        for (const Bounds& b : placed) {
            EXPECT_LE(b.left + b.width, side) << c.tables << " tables";
            EXPECT_LE(b.top + b.height, side) << c.tables << " tables";
        }
    }
    // A place stored beyond the form, where a drag on a grown form put it,
    // grows the form the same way, so it comes back where it was left.
    const auto dragged = diagram::storedPlace("3690,12810,180,220", 6000);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(*dragged, (Bounds { 3690, 12810, 180, 220 }));
    // 12810 + 220 + 30 = 13060; the right edge at 3870 lies within the starting form and has no
    // say.
    EXPECT_EQ(diagram::formSideFor({ *dragged }, 6000), 13060);
    // The two boxes pass the form in different directions, and the larger need wins: 9000 + 180 +
    // 30 = 9210 against 7000 + 50 + 30 = 7080.
    EXPECT_EQ(diagram::formSideFor({ { 9000, 100, 180, 220 }, { 100, 7000, 50, 50 } }, 6000), 9210);
    // No form grows past Qt's widget limit.
    EXPECT_EQ(diagram::formSideFor({ *diagram::storedPlace("2147483000,0,180,220", 6000) }, 6000),
        diagram::kMaxFormSide);
}

// storedPlace needs four plain decimal integers that fit an int; blanks around them and a fifth
// value are ignored. Sizes are limited to 0 up to the starting side first, and the place is then
// limited using the reduced size.
TEST(DiagramPlacement, StoredPlacesLieAnywhereOnTheLargestFormAndSizesWithinTheStartingOne)
{
    struct Case {
        const char* text;
        std::optional<Bounds> place;
    };
    // In the last cases the largest form is 16777215, and 30 less is 16777185. Left becomes
    // 16777185 - 180 = 16777005 and top 16777185 - 220 = 16776965. With sizes cut to 6000, both
    // become 16771185.
    const Case cases[] = {
        // No place: the box takes its grid slot.
        { "", std::nullopt },
        { "null", std::nullopt },
        { "a,b", std::nullopt },
        { "1,2,3", std::nullopt },
        { "3030,3030,40000", std::nullopt },
        { "1,2,3,x", std::nullopt },
        { "1,2,,4", std::nullopt },
        { "3030,3030,4e4,40000", std::nullopt },
        { "3030,3030,0x100,200", std::nullopt },
        { "99999999999,1,180,220", std::nullopt },
        { "1,2,180,99999999999", std::nullopt },
        { "10,20,180,220", Bounds { 10, 20, 180, 220 } },
        { " 10, 20 ,180,220", Bounds { 10, 20, 180, 220 } },
        { "10,20,180,220,7", Bounds { 10, 20, 180, 220 } },
        // Negative numbers.
        { "-5,-5,10,10", Bounds { 0, 0, 10, 10 } },
        { "10,10,-4,-2147483648", Bounds { 10, 10, 0, 0 } },
        // A place beyond the starting form stays where a drag left it.
        { "7000,5950,100,100", Bounds { 7000, 5950, 100, 100 } },
        { "3690,12810,6000,6000", Bounds { 3690, 12810, 6000, 6000 } },
        // A size never passes the starting form's.
        { "10,10,-4,9000", Bounds { 10, 10, 0, 6000 } },
        { "3030,3030,40000,40000", Bounds { 3030, 3030, 6000, 6000 } },
        { "0,0,2147483000,5", Bounds { 0, 0, 6000, 5 } },
        { "0,0,16777215,16777215", Bounds { 0, 0, 6000, 6000 } },
        // Past the largest form (less its margin), a box is brought back onto it.
        { "2147483000,16777000,180,220", Bounds { 16777005, 16776965, 180, 220 } },
        { "2147483647,2147483647,2147483647,2147483647", Bounds { 16771185, 16771185, 6000, 6000 } },
    };
    // The failing text is printed because the cases have no other name.
    for (const Case& c : cases)
        EXPECT_EQ(diagram::storedPlace(QString::fromLatin1(c.text), 6000), c.place) << c.text;
}

TEST(DiagramTexts, TypeTextKeyMarkAndPositionText)
{
    struct Case {
        const char* type;
        const char* length;
        const char* precisions;
        const char* text;
    };
    // Length and precision are trimmed before they are compared with "0" or empty. A dropped
    // length takes the precision with it, so decimal with no length and precision 2 stays plain
    // "decimal" and never shows a precision on its own.
    const Case cases[] = {
        { "varchar", "32", "0", "varchar(32)" },
        { "int", "0", "0", "int" },
        { "int", "11", "", "int(11)" },
        { "bigint", "20", "0", "bigint(20)" },
        { "decimal", "10", "2", "decimal(10,2)" },
        { "decimal", " 0 ", "2", "decimal" },
        { "decimal", "", "2", "decimal" },
        { "float", "8", " 0", "float(8)" },
        { "text", "", "", "text" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(diagram::typeText(QString::fromLatin1(c.type), QString::fromLatin1(c.length),
                      QString::fromLatin1(c.precisions)),
            QString::fromLatin1(c.text))
            << c.type << " " << c.length << " " << c.precisions;

    // Y becomes the primary key mark and N becomes nothing, both after trimming; another text such
    // as FK passes through as it is.
    EXPECT_EQ(diagram::keyMark(QStringLiteral("Y")), QStringLiteral("<p>"));
    EXPECT_EQ(diagram::keyMark(QStringLiteral(" Y")), QStringLiteral("<p>"));
    EXPECT_EQ(diagram::keyMark(QStringLiteral("N ")), QString());
    EXPECT_EQ(diagram::keyMark(QStringLiteral("FK")), QStringLiteral("FK"));
    EXPECT_EQ(diagram::keyMark(QString()), QString());

    // The order is left, top, width, height without blanks, the same form storedPlace reads, so a
    // saved place can be read back.
    EXPECT_EQ(diagram::positionText({ 3030, 0, 181, 7 }), QStringLiteral("3030,0,181,7"));
}

// Halves go to the even neighbour: 90.5 to 90 but 91.5 to 92. Plain integer division would give 91
// for 183 and shift the middle handles.
TEST(DiagramHandles, HandlesStandAroundTheBoxWithHalvesRoundedToEven)
{
    EXPECT_EQ(diagram::half(181), 90);
    EXPECT_EQ(diagram::half(183), 92);
    EXPECT_EQ(diagram::half(5), 2);
    EXPECT_EQ(diagram::half(7), 4);

    const Bounds box { 100, 200, 181, 223 }; // half(181) = 90, half(223) = 112
    struct Case {
        Handle h;
        const char* name;
        QPoint pos;
    };
    // Left and upper handles start 3 before their edge, right and lower ones 4 before theirs: 100
    // - 3 = 97 and 100 + 181 - 4 = 277. The middle ones use the rounded halves: 100 + 90 - 3 = 187
    // and 200 + 112 - 4 = 308.
    const Case cases[] = {
        { Handle::LeftUp, "selectImageLeftUp", { 97, 197 } },
        { Handle::LeftMiddle, "selectImageLeftMiddle", { 97, 308 } },
        { Handle::LeftDown, "selectImageLeftDown", { 97, 419 } },
        { Handle::MiddleUp, "selectImageMiddleUp", { 187, 197 } },
        { Handle::MiddleDown, "selectImageMiddleDown", { 187, 419 } },
        { Handle::RightUp, "selectImageRightUp", { 277, 197 } },
        { Handle::RightMiddle, "selectImageRightMiddle", { 277, 308 } },
        { Handle::RightDown, "selectImageRightDown", { 277, 419 } },
    };
    for (const Case& c : cases) {
        // The window looks its handle widgets up by these names, so a changed name breaks that
        // lookup.
        EXPECT_EQ(diagram::handleName(c.h), QString::fromLatin1(c.name));
        EXPECT_EQ(diagram::handlePos(c.h, box), c.pos) << c.name;
    }
    // One handle is checked for each of the four cursor shapes; the diagonal ones follow the line
    // from the handle's corner to the opposite corner.
    EXPECT_EQ(diagram::handleCursor(Handle::LeftUp), Qt::SizeFDiagCursor);
    EXPECT_EQ(diagram::handleCursor(Handle::RightUp), Qt::SizeBDiagCursor);
    EXPECT_EQ(diagram::handleCursor(Handle::MiddleDown), Qt::SizeVerCursor);
    EXPECT_EQ(diagram::handleCursor(Handle::LeftMiddle), Qt::SizeHorCursor);

    // Marks are numbered down the left side, then down the right. They start 2 before the left or
    // top edge and 3 before the right or bottom one: 100 + 181 - 3 = 278.
    EXPECT_EQ(diagram::markPos(1, box), QPoint(98, 198));
    EXPECT_EQ(diagram::markPos(2, box), QPoint(98, 420));
    EXPECT_EQ(diagram::markPos(3, box), QPoint(278, 198));
    EXPECT_EQ(diagram::markPos(4, box), QPoint(278, 420));
}

// resizeBy takes the handle's new position, not a distance, and the edges opposite the handle stay
// put. LeftUp moves left to 120 and cuts the width to 160, so the right edge remains 280.
TEST(DiagramHandles, EachHandleMovesItsOwnEdges)
{
    const Bounds box { 100, 200, 180, 220 };
    // Every handle dragged 20 right and 10 down from where it stands.
    struct Case {
        Handle h;
        Bounds after;
    };
    const Case cases[] = {
        { Handle::LeftUp, { 120, 210, 160, 210 } },
        { Handle::LeftMiddle, { 120, 200, 160, 220 } },
        { Handle::LeftDown, { 120, 200, 160, 230 } },
        { Handle::MiddleUp, { 100, 210, 180, 210 } },
        { Handle::MiddleDown, { 100, 200, 180, 230 } },
        { Handle::RightUp, { 100, 210, 200, 210 } },
        { Handle::RightMiddle, { 100, 200, 200, 220 } },
        { Handle::RightDown, { 100, 200, 200, 230 } },
    };
    // The target is built from handlePos, so the expected boxes depend on the distance dragged and
    // not on the handle's own inset.
    for (const Case& c : cases)
        EXPECT_EQ(
            diagram::resizeBy(c.h, box, diagram::handlePos(c.h, box) + QPoint(20, 10), 6000, 6000), c.after)
            << diagram::handleName(c.h).toStdString();
}

// resizeBy must undo exactly the inset and rounding that handlePos applies. If the two differed by
// one pixel, a press and release without a move would change the box.
TEST(DiagramHandles, AHandleThatDidNotMoveKeepsTheBox)
{
    // Odd and even sizes: the middle handles stand on rounded halves.
    for (const Bounds box : { Bounds { 100, 200, 180, 220 }, Bounds { 3030, 3280, 181, 223 } })
        for (const Handle h : diagram::kHandles)
            EXPECT_EQ(diagram::resizeBy(h, box, diagram::handlePos(h, box), 6000, 6000), box)
                << diagram::handleName(h).toStdString() << " on " << box.width << "x" << box.height;
}

TEST(DiagramHandles, EdgesStopAtTheOppositeEdgeAndAtTheForm)
{
    const Bounds box { 100, 200, 180, 220 };
    // The left handle past the right edge: width 0 on the old right edge.
    EXPECT_EQ(
        diagram::resizeBy(Handle::LeftMiddle, box, { 500, 305 }, 6000, 6000), (Bounds { 280, 200, 0, 220 }));
    // The handle stands at y 197, so 900 asks for 703 down; the top stops at the bottom edge, 200
    // + 220 = 420, and the height ends at 0 rather than negative.
    EXPECT_EQ(
        diagram::resizeBy(Handle::MiddleUp, box, { 187, 900 }, 6000, 6000), (Bounds { 100, 420, 180, 0 }));
    // The drag would put left and top at -47. Both stop at 0 and the far edges stay at 280 and
    // 420, which become the new size.
    EXPECT_EQ(diagram::resizeBy(Handle::LeftUp, box, { -50, -50 }, 6000, 6000), (Bounds { 0, 0, 280, 420 }));
    EXPECT_EQ(diagram::resizeBy(Handle::RightDown, box, { 0, 0 }, 6000, 6000), (Bounds { 100, 200, 0, 0 }));
    // The room left on the form sets the size: 6000 - 100 = 5900 and 6000 - 200 = 5800.
    EXPECT_EQ(diagram::resizeBy(Handle::RightDown, box, { 9000, 9000 }, 6000, 6000),
        (Bounds { 100, 200, 5900, 5800 }));
}

// On a form grown to hold a far box, a handle still makes no box larger than
// the starting form, the bound its size is read back with.
TEST(DiagramHandles, OnAGrownFormNoBoxGrowsPastTheStartingFormsSide)
{
    struct Case {
        Bounds box;
        Handle h;
        QPoint to;
        Bounds after;
    };
    // When LeftUp meets the size limit, the fixed corner decides the place: 7180 - 6000 = 1180 and
    // 7220 - 6000 = 1220. In the last case the drag asks for a height of 1504, but the form leaves
    // 13060 - 12000 = 1060.
    const Case cases[] = {
        { { 100, 200, 180, 220 }, Handle::RightDown, { 9000, 9000 }, { 100, 200, 6000, 6000 } },
        { { 100, 200, 180, 220 }, Handle::RightMiddle, { 6050, 305 }, { 100, 200, 5954, 220 } },
        { { 7000, 7000, 180, 220 }, Handle::LeftUp, { -50, -50 }, { 1180, 1220, 6000, 6000 } },
        { { 7000, 12000, 180, 220 }, Handle::MiddleDown, { 7087, 12900 }, { 7000, 12000, 180, 904 } },
        // The grown form's edge still stops it.
        { { 7000, 12000, 180, 220 }, Handle::MiddleDown, { 7087, 13500 }, { 7000, 12000, 180, 1060 } },
    };
    // The form's side and the largest box size are separate arguments, here 13060 and 6000; on a
    // form that has not grown they are equal.
    for (const Case& c : cases)
        EXPECT_EQ(diagram::resizeBy(c.h, c.box, c.to, 13060, 6000), c.after)
            << diagram::handleName(c.h).toStdString() << " to " << c.to.x() << "," << c.to.y();
}

TEST(DiagramMoves, DropsAndGroupOffsetsStayOnTheForm)
{
    const Bounds box { 100, 200, 180, 220 };
    // dragTo takes a distance and returns the new top left corner, limited so that the whole box
    // fits: at most 6000 - 180 = 5820 and 6000 - 220 = 5780.
    EXPECT_EQ(diagram::dragTo(box, 30, -20, 6000), QPoint(130, 180));
    EXPECT_EQ(diagram::dragTo(box, -500, -500, 6000), QPoint(0, 0));
    EXPECT_EQ(diagram::dragTo(box, 9000, 9000, 6000), QPoint(5820, 5780));

    // The extent is the rectangle around all boxes added so far, and its edges may come from
    // different boxes: here the right edge is the second box's and the bottom the first's.
    diagram::GroupExtent group;
    group.add({ 0, 300, 180, 220 });
    group.add({ 400, 100, 100, 100 });
    EXPECT_EQ(group.minLeft, 0);
    EXPECT_EQ(group.minTop, 100);
    EXPECT_EQ(group.maxRight, 500);
    EXPECT_EQ(group.maxBottom, 520);
    // groupOffset returns a distance that is applied to every box, so limiting it once for the
    // whole extent keeps the boxes' relative places. A box already at left 0 stops the group's
    // move to the left, while the 25 down still applies.
    EXPECT_EQ(diagram::groupOffset(-40, 25, group, 6000), QPoint(0, 25));
    EXPECT_EQ(diagram::groupOffset(30, -150, group, 6000), QPoint(30, -100));
    // The extent's far edges set the limit: 6000 - 500 = 5500 and 6000 - 520 = 5480.
    EXPECT_EQ(diagram::groupOffset(9000, 9000, group, 6000), QPoint(5500, 5480));
}

// The two corners may come in any order, and edges count as touching. The right edge is left plus
// width, 280, one more than QRect::right() would give.
TEST(DiagramRubberBand, TouchingCountsInEitherDirection)
{
    const Bounds box { 100, 200, 180, 220 }; // right edge 280, bottom 420
    struct Case {
        QPoint a;
        QPoint b;
        bool in;
    };
    // The misses are one pixel off: 99 against left 100, 281 against right 280, 421 against bottom
    // 420. A band wholly inside the box selects it too.
    const Case cases[] = {
        { { 0, 0 }, { 99, 500 }, false },
        { { 0, 0 }, { 100, 200 }, true },
        { { 100, 200 }, { 0, 0 }, true },
        { { 280, 420 }, { 300, 500 }, true },
        { { 281, 0 }, { 300, 500 }, false },
        { { 150, 250 }, { 160, 260 }, true },
        { { 0, 421 }, { 900, 900 }, false },
        { { 900, 0 }, { 0, 300 }, true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(diagram::isInSelectRect(box, c.a, c.b), c.in)
            << c.a.x() << "," << c.a.y() << " " << c.b.x() << "," << c.b.y();
}

TEST(DiagramScrolling, PercentagesStepsTrackingAndWheel)
{
    using diagram::ScrollCode;
    // A 600-pixel high visible area: the range is 6000 + 17 - 600 = 5417.
    const int range = diagram::scrollRange(6000, 600);
    EXPECT_EQ(range, 5417);
    EXPECT_EQ(diagram::scrollPercent(-3000, range), 55); // 55.38
    EXPECT_EQ(diagram::scrollPercent(0, range), 0);
    EXPECT_EQ(diagram::scrollPercent(-5417, range), 100);
    // 6000 / 5417 would be 110 percent; the result is capped at 100.
    EXPECT_EQ(diagram::scrollPercent(-6000, range), 100);
    EXPECT_EQ(diagram::scrollPercent(50, range), 1); // stepped past the top: 0.92
    EXPECT_EQ(diagram::scrollPercent(-25, 1000), 2); // 2.5 to even
    EXPECT_EQ(diagram::scrollPercent(-35, 1000), 4); // 3.5 to even
    // A range of zero or less means there is nothing to scroll, so no percentage is given and no
    // division by zero takes place.
    EXPECT_EQ(diagram::scrollPercent(-10, 0), std::nullopt);
    EXPECT_EQ(diagram::scrollPercent(-10, -5), std::nullopt);

    // Line steps are 50 and are not limited at the top, which is how an offset of 50 can arise.
    // Page steps are 200, whatever the visible height.
    EXPECT_EQ(diagram::scrollOffset(ScrollCode::LineUp, 0, 0, range, 600, 6000), 50);
    EXPECT_EQ(diagram::scrollOffset(ScrollCode::LineDown, 0, 0, range, 600, 6000), -50);
    EXPECT_EQ(diagram::scrollOffset(ScrollCode::PageUp, -3000, 0, range, 600, 6000), -2800);
    EXPECT_EQ(diagram::scrollOffset(ScrollCode::PageDown, -3000, 0, range, 600, 6000), -3200);
    // Tracking works from the percentage alone and discards the current offset.
    EXPECT_EQ(diagram::scrollOffset(ScrollCode::Track, 50, 0, range, 600, 6000), 0);
    EXPECT_EQ(diagram::scrollOffset(ScrollCode::Track, 0, 50, range, 600, 6000), -2708); // 2708.5 to even
    // The last part of the range would show beyond the form: the form's end
    // stays at the visible area's end.
    EXPECT_EQ(diagram::scrollOffset(ScrollCode::Track, 0, 100, range, 600, 6000), -5400);
    // The end of a scroll keeps the offset and ignores the percentage passed with it.
    EXPECT_EQ(diagram::scrollOffset(ScrollCode::EndScroll, -123, 40, range, 600, 6000), -123);

    // The wheel moves 10 pixels by the sign of the delta; its size does not matter, so 480 moves
    // as far as 120.
    EXPECT_EQ(diagram::wheelOffset(-3000, 120), -2990);
    EXPECT_EQ(diagram::wheelOffset(-3000, -1), -3010);
    EXPECT_EQ(diagram::wheelOffset(0, 480), 10);
    EXPECT_EQ(diagram::wheelOffset(-3000, 0), -3000);
}

TEST(DiagramScrolling, EdgeBandsScrollThreePixelsWithinTheForm)
{
    // The cursor is in the same coordinates as this origin, so the area spans x 100 to 900 and y
    // 50 to 650. The 17-pixel scroll bars take the last part, from 883 and 633.
    const QPoint origin(100, 50);
    const QSize size(800, 600);
    const QPoint mid(-3000, -3000);
    struct Case {
        QPoint cursor;
        QPoint offset;
        QPoint after;
    };
    // Each direction is limited on its own: -1 + 3 stops at 0, and -5399 - 3 stops at 600 - 6000 =
    // -5400.
    const Case cases[] = {
        { { 500, 55 }, mid, { -3000, -2997 } }, // top band
        { { 500, 55 }, { -3000, -1 }, { -3000, 0 } }, { { 500, 55 }, { -3000, 0 }, { -3000, 0 } },
        { { 500, 50 }, mid, mid }, // on the edge itself
        { { 500, 630 }, mid, { -3000, -3003 } }, // bottom band, above the bar
        { { 500, 630 }, { -3000, -5399 }, { -3000, -5400 } }, { { 500, 640 }, mid, mid }, // over the bar
        { { 105, 300 }, mid, { -2997, -3000 } }, // left band
        { { 880, 300 }, mid, { -3003, -3000 } }, // right band
        { { 880, 55 }, mid, { -3003, -2997 } }, // a corner scrolls both ways
        { { 500, 300 }, mid, mid }, { { 50, 55 }, mid, mid }, // beside the area
    };
    for (const Case& c : cases)
        EXPECT_EQ(diagram::autoScroll(c.cursor, origin, size, c.offset, 6000), c.after)
            << c.cursor.x() << "," << c.cursor.y();
}

} // namespace
