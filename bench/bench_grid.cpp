// The data grid with many rows: filling against a plain vector of the same
// strings, painting one screenful at few and at many rows, and copying the
// whole grid as text at growing sizes.
#include "controls/UnitDataGrid.h"

#include <QApplication>
#include <QImage>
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

void BM_FillPlainVector(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const auto& source = texts();
    for (auto _ : state) {
        std::vector<QString> cells(size_t(rows) * kCols);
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
    for (auto _ : state) {
        state.PauseTiming();
        grid.setRowColCount(2, kCols);
        QApplication::processEvents();
        state.ResumeTiming();
        grid.setRowCount(rows);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kCols; ++c)
                grid.setCells(c, r, source[(r + c) % source.size()]);
    }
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
BENCHMARK(BM_PaintScreenful)->Arg(100)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CopyWholeGrid)
    ->RangeMultiplier(2)
    ->Range(12500, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
