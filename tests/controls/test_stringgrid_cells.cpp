#include "common/TestSupport.h"
#include "controls/StringGrid.h"
#include "controls/StringGridCells.h"

#include <algorithm>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

QStringList contents(const GridCells& cells)
{
    QStringList out;
    for (qsizetype i = 0; i < cells.size(); ++i)
        out << cells.at(i);
    return out;
}

// Every text held is held by some cell (none is kept after its last cell
// let go of it), and the empty cells hold none.
qsizetype textsInCells(const GridCells& cells)
{
    std::set<GridCells::TextId> ids;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (cells.at(i).isEmpty()) {
            EXPECT_EQ(cells.idAt(i), 0u) << i;
        }
        if (cells.idAt(i))
            ids.insert(cells.idAt(i));
    }
    return qsizetype(ids.size());
}

} // namespace

TEST(GridCells, OperationsKeepTextsAndLetGoOfThemWhenNoCellHoldsThem)
{
    struct Case {
        const char* name;
        std::function<void(GridCells&)> act;
        QStringList expected;
    } cases[] = {
        { "set and clear",
            [](GridCells& c) {
                c.set(1, "x");
                c.clear(0);
            },
            { "", "x", "c", "d", "e", "f" } },
        { "move", [](GridCells& c) { c.move(0, 3); }, { "", "b", "c", "a", "e", "f" } },
        { "move onto itself", [](GridCells& c) { c.move(2, 2); }, { "a", "b", "c", "d", "e", "f" } },
        { "swap", [](GridCells& c) { c.swap(0, 5); }, { "f", "b", "c", "d", "e", "a" } },
        { "rotate", [](GridCells& c) { c.rotate(1, 3, 5); }, { "a", "d", "e", "b", "c", "f" } },
        { "towards end", [](GridCells& c) { c.shiftTowardsEnd(2, 2); }, { "a", "b", "", "", "c", "d" } },
        { "towards end, too many", [](GridCells& c) { c.shiftTowardsEnd(4, 9); },
            { "a", "b", "c", "d", "", "" } },
        { "towards start", [](GridCells& c) { c.shiftTowardsStart(1, 2); }, { "a", "d", "e", "f", "", "" } },
        { "shrink and grow",
            [](GridCells& c) {
                c.resize(2);
                c.resize(4);
            },
            { "a", "b", "", "" } },
        { "narrower rows", [](GridCells& c) { c.reshape(2, 3, 2); }, { "a", "b", "d", "e" } },
        { "wider rows", [](GridCells& c) { c.reshape(2, 3, 4); }, { "a", "b", "c", "", "d", "e", "f", "" } },
        { "a cell's own text",
            [](GridCells& c) {
                c.set(0, c.at(0));
                c.set(1, c.at(2));
            },
            { "a", "c", "c", "d", "e", "f" } },
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GridCells cells;
        cells.resize(6);
        const char* start[] = { "a", "b", "c", "d", "e", "f" };
        for (int i = 0; i < 6; ++i)
            cells.set(i, QString::fromLatin1(start[i]));
        k.act(cells);
        EXPECT_EQ(contents(cells), k.expected);
        EXPECT_EQ(cells.textCount(), textsInCells(cells));
    }
}

TEST(GridCells, ASharedTextIsKeptOnceForAnyNumberOfCells)
{
    GridCells cells;
    cells.resize(1000);
    const GridCells::TextId word = cells.shareText(QStringLiteral("词"));
    for (int i = 0; i < 1000; i += 2)
        cells.setShared(i, word);
    // A text written cell by cell is kept once too, as long as it repeats.
    for (int i = 1; i < 1000; i += 2)
        cells.set(i, QStringLiteral("same"));
    EXPECT_EQ(cells.textCount(), 2);
    EXPECT_EQ(cells.at(998), "词");
    EXPECT_EQ(cells.at(999), "same");

    // Texts cycled from a list are found again by their shared data.
    const QStringList list { "one", "two", "three" };
    for (int i = 0; i < 300; ++i)
        cells.set(i, list[i % 3]);
    EXPECT_EQ(cells.textCount(), 5);
    EXPECT_EQ(cells.at(298), "two");
    for (int i = 0; i < 300; ++i)
        cells.set(i, i % 2 ? QStringLiteral("same") : QString()); // the cells as they were
    for (int i = 0; i < 1000; i += 2)
        cells.setShared(i, word);
    // The list's texts are let go of; the new "same" is an entry of its own
    // beside the old one, as a literal has no shared data to be found by.
    EXPECT_EQ(cells.textCount(), 3);

    cells.releaseText(word); // the cells still hold it
    EXPECT_EQ(cells.at(0), "词");
    cells.resize(1);
    EXPECT_EQ(cells.at(0), "词");
    cells.clear(0);
    EXPECT_EQ(cells.textCount(), 0);

    // Empty texts are never held; a shared empty text is the empty cell.
    EXPECT_EQ(cells.shareText(QString()), 0u);
    cells.set(0, QStringLiteral(""));
    EXPECT_EQ(cells.idAt(0), 0u);
    EXPECT_EQ(cells.textCount(), 0);
}

TEST(GridCells, TwoTextsCycledInTurnAreFoundAgainWhereverTheyLie)
{
    // Many pairs kept alive at once, so their data lie all over the heap: no
    // pair may push its partner out of the texts found by their shared data.
    std::vector<QString> texts;
    for (int k = 0; k < 10000; ++k)
        texts.push_back(QString::number(k) + QStringLiteral(" text"));
    // Pair texts made far apart, not neighbours.
    QRandomGenerator random(7);
    std::shuffle(texts.begin(), texts.end(), random);
    GridCells cells;
    cells.resize(64);
    for (std::size_t k = 0; k + 1 < texts.size(); k += 2) {
        for (qsizetype i = 0; i < cells.size(); ++i)
            cells.set(i, texts[k + std::size_t(i % 2)]);
        ASSERT_EQ(cells.textCount(), 2) << "pair " << k / 2;
    }
}

TEST(GridCells, ATextSharedByTheCallerOutlivesEmptyingTheStore)
{
    // A bulk writer holds its texts while the store is emptied and grown
    // again: its numbers still stand for its texts, and new texts get others.
    GridCells cells;
    cells.resize(4);
    const GridCells::TextId word = cells.shareText(QString::fromUtf8("词"));
    cells.resize(0);
    cells.resize(3);
    const GridCells::TextId other = cells.shareText(QStringLiteral("other"));
    EXPECT_NE(other, word);
    cells.setShared(0, word);
    cells.setShared(1, other);
    EXPECT_EQ(contents(cells), QStringList({ QString::fromUtf8("词"), "other", "" }));
    cells.releaseText(word);
    cells.releaseText(other);
    EXPECT_EQ(cells.textCount(), 2);
    cells.resize(0);
    EXPECT_EQ(cells.textCount(), 0);
}

TEST(GridCells, RandomEditsAgreeWithAPlainArrayOfTexts)
{
    QRandomGenerator random(7);
    GridCells cells;
    QStringList plain;
    auto resize = [&](qsizetype n) {
        cells.resize(n);
        while (plain.size() > n)
            plain.removeLast();
        while (plain.size() < n)
            plain << QString();
    };
    resize(40);
    const QString words[] = { "", "a", "b", "长文字", "a" + QString(30, 'x') };
    for (int step = 0; step < 20000; ++step) {
        const qsizetype n = cells.size();
        const qsizetype i = random.bounded(int(n));
        const qsizetype j = random.bounded(int(n));
        switch (random.bounded(8)) {
        case 0:
        case 1: {
            const QString& w = words[random.bounded(5)];
            cells.set(i, random.bounded(2) ? w : QString(w)); // shared or separate copies
            plain[i] = w;
            break;
        }
        case 2: {
            const GridCells::TextId id = cells.shareText(QString::number(step % 7));
            cells.setShared(i, id);
            cells.setShared(j, id);
            cells.releaseText(id);
            plain[i] = plain[j] = QString::number(step % 7);
            break;
        }
        case 3:
            cells.move(i, j);
            if (i != j) {
                plain[j] = plain[i];
                plain[i].clear();
            }
            break;
        case 4:
            cells.swap(i, j);
            plain.swapItemsAt(i, j);
            break;
        case 5: {
            const qsizetype a = std::min(i, j), b = std::max(i, j);
            const qsizetype m = a + (b > a ? random.bounded(int(b - a)) : 0);
            cells.rotate(a, m, b);
            std::rotate(plain.begin() + a, plain.begin() + m, plain.begin() + b);
            break;
        }
        case 6: {
            const qsizetype count = random.bounded(5);
            if (random.bounded(2)) {
                cells.shiftTowardsEnd(i, count);
                const qsizetype k = std::min(count, n - i);
                std::move_backward(plain.begin() + i, plain.end() - k, plain.end());
                std::fill(plain.begin() + i, plain.begin() + i + k, QString());
            } else {
                cells.shiftTowardsStart(i, count);
                const qsizetype k = std::min(count, n - i);
                std::move(plain.begin() + i + k, plain.end(), plain.begin() + i);
                std::fill(plain.end() - k, plain.end(), QString());
            }
            break;
        }
        default: resize(20 + random.bounded(40)); break;
        }
        ASSERT_EQ(contents(cells), plain) << "step " << step;
        ASSERT_EQ(cells.textCount(), textsInCells(cells)) << "step " << step;
    }
}

TEST(StringGridBulk, RowWriteOfSharedTextsFillsTheRowInsideTheGrid)
{
    TStringGrid grid;
    grid.setColCount(4);
    grid.setRowCount(3);
    const TStringGrid::TextId a = grid.shareText(QStringLiteral("甲"));
    const TStringGrid::TextId b = grid.shareText(QStringLiteral("乙"));
    const TStringGrid::TextId ids[] = { a, b, a, b, a };
    grid.setRowShared(1, 1, ids, 5); // the last two fall outside the grid
    grid.setRowShared(2, -1, ids, 3); // starts left of the grid: ids[1] goes to column 0
    grid.setRowShared(7, 0, ids, 5); // no such row
    grid.releaseText(a);
    grid.releaseText(b);
    const QStringList rows[] = { { "", "", "", "" }, { "", "甲", "乙", "甲" }, { "乙", "甲", "", "" } };
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(grid.Cells(c, r), rows[r][c]) << c << "," << r;
}

TEST(StringGridBulk, RowWriteUnderTheOpenEditorShowsTheNewText)
{
    TStringGrid grid;
    grid.setOptions(grid.Options() | goEditing);
    grid.resize(400, 300);
    grid.show();
    grid.setCol(2);
    grid.setRow(1);
    grid.setCells(2, 1, QStringLiteral("old"));
    grid.setEditorMode(true);
    ASSERT_TRUE(grid.InplaceEditor()->isVisible());
    const TStringGrid::TextId id = grid.shareText(QStringLiteral("new"));
    const TStringGrid::TextId ids[] = { id, id };
    grid.setRowShared(1, 1, ids, 2);
    grid.releaseText(id);
    EXPECT_EQ(grid.InplaceEditor()->text(), "new");
    EXPECT_EQ(grid.Cells(2, 1), "new");

    // Escape returns to the rewritten text, not to the one before the write.
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cells(2, 1), "new");

    // So it does when the write gives the cell the very text being typed.
    grid.setEditorMode(true);
    QTest::keyClicks(grid.InplaceEditor(), QStringLiteral("same"));
    ASSERT_EQ(grid.Cells(2, 1), "same");
    const TStringGrid::TextId same = grid.shareText(QStringLiteral("same"));
    const TStringGrid::TextId sames[] = { same, same };
    grid.setRowShared(1, 1, sames, 2);
    grid.releaseText(same);
    QTest::keyClick(grid.InplaceEditor(), Qt::Key_Escape);
    EXPECT_EQ(grid.Cells(2, 1), "same");
}
