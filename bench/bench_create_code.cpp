// The code generation dialog's table grid for a project of 5,000 tables:
// parsing the database list reply, against filling the grid from the parsed
// reply with every row ticked and counting the selected rows, with the grid
// shown and repainted. Limit: filling and counting at most three times the
// parse.
#include "codegen/CreateCodeGrid.h"
#include "controls/UnitDataGrid.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

const std::string& replyText()
{
    static const std::string text = [] {
        Json dbs = Json::array();
        int id = 1;
        for (int d = 0; d < 10; ++d) {
            Json tables = Json::array();
            for (int t = 0; t < 500; ++t, ++id)
                tables.push_back(
                    { { "tableid", std::to_string(id) }, { "tablecode", "t_table_" + std::to_string(id) },
                        { "tablename", "%E8%A1%A8%E6%A0%BC" + std::to_string(id) }, { "maintable", "" },
                        { "descs", "" }, { "updatetime", "2024-04-20 10:00:00" } });
            dbs.push_back({ { "databaseid", std::to_string(d) }, { "databasename", "%E5%BA%93" },
                { "tables", tables } });
        }
        return Json { { "code", "ok" }, { "data", dbs } }.dump();
    }();
    return text;
}

void BM_ParseDatabaseList(benchmark::State& state)
{
    const std::string& text = replyText();
    for (auto _ : state) {
        Json parsed = Json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}

void BM_FillGridAndCountSelected(benchmark::State& state)
{
    const Json reply = Json::parse(replyText());
    TJStringDataGrid grid;
    grid.setRowColCount(2, 10);
    grid.resize(1200, 800);
    grid.show();
    QApplication::processEvents();
    for (auto _ : state) {
        fillTableGrid(grid, reply);
        for (int row = 1; row < grid.RowCount(); ++row)
            grid.setCells(4, row, QStringLiteral("Y"));
        QStringList codes;
        benchmark::DoNotOptimize(countSelectedRows(grid, codes));
        QApplication::processEvents();
    }
}

} // namespace

BENCHMARK(BM_ParseDatabaseList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillGridAndCountSelected)->Unit(benchmark::kMillisecond);
