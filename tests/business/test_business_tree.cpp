#include "business/BusinessTree.h"
#include "controls/ProjectTree.h"

#include <QTreeWidgetItem>
#include <gtest/gtest.h>
#include <memory>

namespace {

// "id:name@parentIndex" per node, for comparing whole trees at a glance.
QString outline(const std::vector<BusinessTreeNode>& nodes)
{
    QStringList parts;
    for (const BusinessTreeNode& n : nodes)
        parts
            << QStringLiteral("%1:%2:%3@%4").arg(n.line.id).arg(n.line.name).arg(n.line.level).arg(n.parent);
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(BusinessTreeLineParse, ReadsDecodesAndRefuses)
{
    BusinessTreeLine line;
    ASSERT_EQ(
        parseBusinessTreeLine(QStringLiteral(" 12 , %E8%AE%A2%E5%8D%95 , 3 "), line), TreeLineResult::Node);
    EXPECT_EQ(line.id, 12);
    EXPECT_EQ(line.name, QStringLiteral("订单"));
    EXPECT_EQ(line.level, 3);
    ASSERT_EQ(parseBusinessTreeLine(QStringLiteral("7,a%25b%26c,1"), line), TreeLineResult::Node);
    EXPECT_EQ(line.name, QStringLiteral("a%b&c"));

    for (const char* empty : { "", "  ", "\t" })
        EXPECT_EQ(parseBusinessTreeLine(QString::fromLatin1(empty), line), TreeLineResult::Empty) << empty;
    for (const char* bad : { "x,a,1", "1,a,", "1,a,one", "1.5,a,2", "1,a", "a,b,c" })
        EXPECT_EQ(parseBusinessTreeLine(QString::fromLatin1(bad), line), TreeLineResult::Bad) << bad;
}

TEST(BusinessTreeParse, ParentsByLevelSkippingEmptyAndOtherLevels)
{
    const QString withNoise
        = QStringLiteral("\r\n1,I,0\r\n\r\n2,A,1\r\n9,X,5\r\n3,M,2\r\n4,F,3\r\n5,G,3\r\n6,B,1\r\n");
    const QString clean = QStringLiteral("1,I,0\r\n2,A,1\r\n3,M,2\r\n4,F,3\r\n5,G,3\r\n6,B,1");
    EXPECT_EQ(outline(parseBusinessTree(withNoise)), outline(parseBusinessTree(clean)));
    EXPECT_EQ(outline(parseBusinessTree(clean)),
        QStringLiteral("1:I:0@-1 2:A:1@0 3:M:2@1 4:F:3@2 5:G:3@2 6:B:1@0"));

    // A module before any application goes to the top level; a later
    // application's module goes under that application.
    EXPECT_EQ(outline(parseBusinessTree(QStringLiteral("3,M,2\n1,I,0\n2,A,1\n4,N,2"))),
        QStringLiteral("3:M:2@-1 1:I:0@-1 2:A:1@1 4:N:2@2"));
    // A function read after a new application, before any of its modules,
    // goes under the last module read.
    EXPECT_EQ(outline(parseBusinessTree(QStringLiteral("2,A,1\n3,M,2\n6,B,1\n7,G,3"))),
        QStringLiteral("2:A:1@-1 3:M:2@0 6:B:1@-1 7:G:3@1"));
    // A bad line midway ends the reading; the nodes before it stay.
    EXPECT_EQ(outline(parseBusinessTree(QStringLiteral("1,I,0\n2,A,1\nx,B,1\n3,M,2"))),
        QStringLiteral("1:I:0@-1 2:A:1@0"));
    EXPECT_TRUE(parseBusinessTree(QString()).empty());
}

// Whether a reply is a listing read to its end: 刷新 replaces the tree only
// with one that is.
TEST(BusinessTreeParse, TellsAWholeListingFromAReplyItCannotUse)
{
    const struct {
        const char* text;
        bool whole;
        int nodes;
    } cases[] = {
        { "1,I,0\r\n2,A,1\r\n", true, 2 },
        { "\r\n1,I,0\r\n\r\n", true, 1 },
        { "9,X,5", true, 0 },
        { "", false, 0 },
        { "\r\n \r\n", false, 0 },
        { "<html><body><h1>502 Bad Gateway</h1></body></html>", false, 0 },
        { R"({"code":"999"})", false, 0 },
        { "1,I,0\r\n2,A,1\r\n3,M", false, 2 },
    };
    for (const auto& c : cases) {
        bool whole = !c.whole;
        EXPECT_EQ(int(parseBusinessTree(QString::fromUtf8(c.text), &whole).size()), c.nodes) << c.text;
        EXPECT_EQ(whole, c.whole) << c.text;
    }
}

TEST(BusinessDropType, IconBandsAndCaption)
{
    // Caption from x=40, y=10, 18 high: half = 9, up below 19, down above 19.
    const QRect even(40, 10, 60, 18);
    // 17 high: 8.5 rounds to 8, leaving a middle band 18..19.
    const QRect odd(40, 10, 60, 17);
    struct Case {
        QRect rect;
        int x, y;
        const char* type;
    } cases[] = {
        { even, 40, 11, "child" },
        { even, 90, 27, "child" },
        { even, 10, 10, "up" },
        { even, 10, 18, "up" },
        { even, 10, 19, "none" },
        { even, 10, 20, "down" },
        { even, 39, 27, "down" },
        { odd, 10, 17, "up" },
        { odd, 10, 18, "none" },
        { odd, 10, 19, "none" },
        { odd, 10, 20, "down" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(businessDropType(c.rect, c.x, c.y), QString::fromLatin1(c.type)) << c.x << "," << c.y;
}

TEST(BusinessDropRule, LevelsApplicationsAndSubtrees)
{
    // I1 > A1 > {M1 > {F1, F2}, M2}; I1 > A2 > M3 > F3; I2 > A3
    auto i1 = std::unique_ptr<QTreeWidgetItem>(TProjectTree::newNode(nullptr, "I1", 0, 1));
    auto i2 = std::unique_ptr<QTreeWidgetItem>(TProjectTree::newNode(nullptr, "I2", 0, 2));
    QTreeWidgetItem* a1 = TProjectTree::newNode(i1.get(), "A1", 1, 10);
    QTreeWidgetItem* a2 = TProjectTree::newNode(i1.get(), "A2", 1, 11);
    QTreeWidgetItem* a3 = TProjectTree::newNode(i2.get(), "A3", 1, 12);
    QTreeWidgetItem* m1 = TProjectTree::newNode(a1, "M1", 2, 20);
    QTreeWidgetItem* m2 = TProjectTree::newNode(a1, "M2", 2, 21);
    QTreeWidgetItem* m3 = TProjectTree::newNode(a2, "M3", 2, 22);
    QTreeWidgetItem* f1 = TProjectTree::newNode(m1, "F1", 3, 30);
    QTreeWidgetItem* f2 = TProjectTree::newNode(m1, "F2", 3, 31);
    QTreeWidgetItem* f3 = TProjectTree::newNode(m3, "F3", 3, 32);
    struct Case {
        QTreeWidgetItem *source, *target;
        const char* type;
        bool allowed;
    } cases[] = {
        { f1, m2, "child", true }, // another module of its application
        { f1, m1, "child", false }, // its own module
        { f1, m3, "child", false }, // another application's module
        { f1, f2, "down", true },
        { f3, f1, "up", false },
        { f1, f2, "child", false },
        { f1, m2, "up", false },
        { m1, m2, "down", true },
        { m1, m3, "up", false },
        { a1, a3, "up", true }, // applications freely
        { i1.get(), i2.get(), "down", true },
        { i1.get(), i1.get(), "up", false },
        { a1, a1, "down", false },
        { m1, m2, "none", false },
        { f1, nullptr, "child", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(businessDropAllowed(c.source, c.target, QString::fromLatin1(c.type)), c.allowed)
            << c.source->text(0).toStdString() << " " << c.type << " "
            << (c.target ? c.target->text(0).toStdString() : "null");
    EXPECT_EQ(businessApplicationId(f1), 10);
    EXPECT_EQ(businessApplicationId(i1.get()), -1);
}
