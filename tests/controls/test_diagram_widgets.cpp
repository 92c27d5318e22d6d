// The diagram's widgets: the order in which a panel reports clicks and
// double-clicks, presses kept from the parent, and a table box that draws its
// picture again only when it changed.
#include "common/TestSupport.h"
#include "controls/DiagramWidgets.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// A parent that records the presses reaching it.
class Parent : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST(DiagramPanel, ClickComesBeforeReleaseAndDoubleClickBeforeItsPress)
{
    Parent parent;
    parent.resize(200, 200);
    auto* panel = new TDiagramPanel(&parent);
    panel->setGeometry(10, 10, 50, 50);
    QStringList events;
    QObject::connect(
        panel, &TDiagramPanel::MouseDown, [&](Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
            events
                << QStringLiteral("down %1 %2,%3").arg(b == Qt::LeftButton ? "left" : "other").arg(x).arg(y);
        });
    QObject::connect(
        panel, &TDiagramPanel::MouseUp, [&](Qt::MouseButton, Qt::KeyboardModifiers, int x, int y) {
            events << QStringLiteral("up %1,%2").arg(x).arg(y);
        });
    QObject::connect(panel, &TDiagramPanel::Click, [&] { events << "click"; });
    QObject::connect(panel, &TDiagramPanel::DblClick, [&] { events << "dblclick"; });

    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(5, 6));
    // A double-click: a click, then the second press as a double-click.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(7, 8));
    QTest::mouseDClick(panel, Qt::LeftButton, {}, QPoint(7, 8));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(7, 8));
    // Released outside the panel: no click; the right button makes none.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(80, 5));
    QTest::mouseClick(panel, Qt::RightButton, {}, QPoint(5, 5));

    const QStringList expected { "down left 5,6", "click", "up 5,6", // a click
        "down left 7,8", "click", "up 7,8", "dblclick", "down left 7,8", "up 7,8", // a double-click
        "down left 5,5", "up 80,5", "down other 5,5", "up 5,5" };
    EXPECT_EQ(events, expected);
    EXPECT_EQ(parent.presses, 0);
}

TEST(DiagramTableBox, ThePictureIsDrawnAgainOnlyWhenItChanged)
{
    TJTableView box;
    box.resize(180, 120);
    box.setTableName(QStringLiteral("用户"));
    box.setTableCode(QStringLiteral("t_user"));
    box.list.push_back({ QStringLiteral("编号"), QStringLiteral("bigint"), QStringLiteral("<p>") });
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    const QImage first = box.grab().toImage();
    EXPECT_FALSE(box.bChangeBackground);
    EXPECT_EQ(box.leftList2, 82);
    EXPECT_EQ(box.leftList3, 154);

    // A new line without the change flag: the buffer is only copied again.
    box.list.push_back({ QStringLiteral("名称"), QStringLiteral("decimal(10,2)"), QString() });
    EXPECT_EQ(box.grab().toImage(), first);
    box.bChangeBackground = true;
    box.refreshList();
    const QImage second = box.grab().toImage();
    EXPECT_NE(second, first);

    // A resize draws the picture at the new size, columns moved with the
    // right edge; a box narrower than the type column still paints.
    box.resize(60, 40);
    EXPECT_TRUE(box.bChangeBackground);
    const QImage narrow = box.grab().toImage();
    EXPECT_EQ(box.Buffer.size(), QSize(60, 40));
    EXPECT_EQ(box.leftList2, -38);
    EXPECT_EQ(narrow.pixelColor(59, 39), QColor(Qt::blue));
    EXPECT_EQ(narrow.pixelColor(56, 22), TJTableView::boxColor());
}

// A box far larger than the window that shows it: the buffer holds the part
// that shows, and the part that scrolls into view is painted when it comes.
TEST(DiagramTableBox, ABoxLargerThanItsWindowBuffersOnlyWhatShows)
{
    QWidget window;
    window.resize(300, 200);
    auto* box = new TJTableView(&window);
    box->setTableName(QStringLiteral("用户"));
    box->setTableCode(QStringLiteral("t_user"));
    box->setGeometry(20, 10, 5000, 5000);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(testsupport::waitFor([&] { return !box->Buffer.isNull(); }));
    EXPECT_LE(box->Buffer.width(), 300);
    EXPECT_LE(box->Buffer.height(), 200);
    QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(20, 100), QColor(Qt::blue)); // the left edge
    EXPECT_EQ(shown.pixelColor(150, 100), TJTableView::boxColor());

    // Scrolled to its far corner: the right and bottom edges show there.
    box->move(300 - 5000, 200 - 5000);
    shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(299, 100), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(150, 199), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(150, 100), TJTableView::boxColor());
    EXPECT_LE(box->Buffer.width(), 300);
    EXPECT_LE(box->Buffer.height(), 200);
}

} // namespace
