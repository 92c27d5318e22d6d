// The data grid with many rows: filling against a plain vector of the same
// strings (at most 1.5 times), painting one screenful at few and at many rows,
// copying the whole grid as text at growing sizes, the edit-mode hit test of a
// dragging mouse at 100,000 rows against 100 (at most 1.2 times), and
// inserting or deleting one row in the middle (at most 1/20 of the fill).
#include "controls/UnitDataGrid.h"
#include "service/UnitFunction.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <vector>

namespace {
constexpr int kCols = 34;

const std::vector<QString>& texts()
{
    static const std::vector<QString> values = [] {
        std::vector<QString> v;
        for (int i = 0; i < 1000; ++i)
            v.push_back(QStringLiteral("cell text %1").arg(i));
        return v;
    }();
    return values;
}

// Both fills measured alike: the storage of the last run is kept, emptied
// inside the timed region and filled again.
void BM_FillPlainVector(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const auto& source = texts();
    std::vector<QString> cells;
    for (auto _ : state) {
        cells.clear();
        cells.resize(size_t(2) * kCols);
        cells.resize(size_t(rows) * kCols);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                cells[size_t(r) * kCols + c] = source[(r + c) % source.size()];
        benchmark::DoNotOptimize(cells.data());
    }
}

void BM_FillGrid(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const auto& source = texts();
    TJStringDataGrid grid;
    grid.resize(1000, 700);
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        grid.setRowColCount(2, kCols);
        grid.setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid.setCells(c, r, source[(r + c) % source.size()]);
    }
}

// A shown grid of `rows` rows of kCols texts, the id column hidden.
void fillShown(TJStringDataGrid& grid, int rows)
{
    grid.resize(1000, 700);
    grid.setRowColCount(rows, kCols);
    grid.setColWidths(0, 0);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.setCells(c, r, texts()[(r + c) % texts().size()]);
    grid.show();
    QApplication::processEvents();
}

// One mouse move of an edit-mode drag, scrolled to the bottom: the grid finds
// the cell under the pointer and gives the range to the selection.
void BM_DragMoveAtBottom(benchmark::State& state)
{
    TFormFunction functions;
    FormFunction = &functions;
    TJStringDataGrid grid;
    grid.setEditing(true);
    fillShown(grid, int(state.range(0)));
    grid.setTopRow(grid.RowCount() - 1);
    const QPoint from = grid.CellRect(2, grid.TopRow()).center();
    QMouseEvent press(QEvent::MouseButtonPress, from, grid.viewport()->mapToGlobal(from), Qt::LeftButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    const QPoint points[]
        = { grid.CellRect(4, grid.RowCount() - 1).center(), grid.CellRect(5, grid.RowCount() - 2).center() };
    int i = 0;
    for (auto _ : state) {
        const QPoint at = points[i++ % 2];
        QMouseEvent move(QEvent::MouseMove, at, grid.viewport()->mapToGlobal(at), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &move);
    }
    if (!grid.startDragMove)
        state.SkipWithError("no drag");
    FormFunction = nullptr;
}

// One row command in the middle of a full grid, timed, then its opposite,
// untimed, so that every run finds the same grid; against BM_FillGrid of the
// same size.
void runRowCommand(
    benchmark::State& state, void (TJStringDataGrid::*timed)(), void (TJStringDataGrid::*restore)())
{
    TJStringDataGrid grid;
    fillShown(grid, int(state.range(0)));
    grid.setRow(grid.RowCount() / 2);
    for (auto _ : state) {
        (grid.*timed)();
        state.PauseTiming();
        (grid.*restore)();
        state.ResumeTiming();
    }
}

void BM_InsertRowInTheMiddle(benchmark::State& state)
{
    runRowCommand(state, &TJStringDataGrid::insertRow, &TJStringDataGrid::deleteRow);
}

void BM_DeleteRowInTheMiddle(benchmark::State& state)
{
    runRowCommand(state, &TJStringDataGrid::deleteRow, &TJStringDataGrid::insertRow);
}

void BM_PaintScreenful(benchmark::State& state)
{
    const int rows = int(state.range(0));
    TJStringDataGrid grid;
    grid.resize(1000, 700);
    grid.setRowColCount(rows, kCols);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.setCells(c, r, texts()[(r + c) % texts().size()]);
    grid.show();
    QApplication::processEvents();
    QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        grid.viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_CopyWholeGrid(benchmark::State& state)
{
    const int rows = int(state.range(0));
    TJStringDataGrid grid;
    grid.setRowColCount(rows, kCols);
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.setCells(c, r, texts()[(r + c) % texts().size()]);
    grid.selectAll();
    for (auto _ : state)
        grid.copyCellReadOnly();
    state.SetComplexityN(rows);
}
} // namespace

BENCHMARK(BM_FillPlainVector)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillGrid)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragMoveAtBottom)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InsertRowInTheMiddle)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteRowInTheMiddle)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintScreenful)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWholeGrid)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
