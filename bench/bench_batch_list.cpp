// The batch insert list of a large field grid (5,000 rows of 33 members, the
// field editor's row) against dumping the same rows held as one ordered_json.
// Limit: the list at most once the dump, with the same text.
#include "service/BatchInsertList.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {
// Both benchmarks draw on the same 5,000 × 33 = 165,000 key and value pairs, so a change to either
// constant resizes both sides alike.
constexpr int kRows = 5000;
constexpr int kMembers = 33;

const std::vector<std::string>& keys()
{
    // The keys sit in static storage and stay put until the program ends, so a row's key can refer
    // to them without a copy of its own.
    static const std::vector<std::string> k = [] {
        std::vector<std::string> v;
        for (int m = 0; m < kMembers; ++m)
            v.push_back("member" + std::to_string(m));
        return v;
    }();
    return k;
}

QString valueOf(int row, int member)
{
    // Row 7 gives "field_7" for member 0, a Chinese text ending in 7 for member 1 and "Y" for
    // member 2, as 7 + 2 is odd. The 33 members split into 11 of each kind.
    switch (member % 3) {
    case 0: return QStringLiteral("field_%1").arg(row);
    case 1: return QStringLiteral("字段说明 %1").arg(row);
    default: return (row + member) % 2 ? QStringLiteral("Y") : QStringLiteral("N");
    }
}

const std::vector<BatchRow>& rows()
{
    static const std::vector<BatchRow> r = [] {
        std::vector<BatchRow> all(kRows);
        for (int i = 0; i < kRows; ++i)
            for (int m = 0; m < kMembers; ++m)
                all[size_t(i)].emplace_back(keys()[size_t(m)], valueOf(i, m));
        return all;
    }();
    return r;
}

void BM_BatchInsertList(benchmark::State& state)
{
    // Fetched before the loop, so building the rows on first use is not timed.
    const auto& source = rows();
    for (auto _ : state) {
        QString text = BatchInsertList::build(source);
        benchmark::DoNotOptimize(text.data());
    }
}

void BM_OrderedJsonDump(benchmark::State& state)
{
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    for (const BatchRow& row : rows()) {
        nlohmann::ordered_json o = nlohmann::ordered_json::object();
        // The change from QString to UTF-8 happens here, ahead of the timing, which leaves the
        // loop with the dump alone.
        for (const auto& [key, value] : row)
            o[std::string(key)] = value.toStdString();
        data.push_back(std::move(o));
    }
    // The nested braces make an object with the single member "data", not an array.
    const nlohmann::ordered_json all { { "data", std::move(data) } };
    for (auto _ : state) {
        std::string text = all.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        benchmark::DoNotOptimize(text.data());
    }
}

} // namespace

BENCHMARK(BM_BatchInsertList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderedJsonDump)->Unit(benchmark::kMillisecond);
