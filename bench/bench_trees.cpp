// Building the database tree against parsing its reply, and the tree search.
// Building 2,000 databases of 50 tables each should cost at most three times
// the parse of the same reply; the search should grow linearly with the nodes.
#include "controls/ProjectTree.h"
#include "mainwindow/TreeBuilders.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// A database list reply with percent-encoded names, as the service sends it.
std::string dbReply(int databases, int tables)
{
    Json data = Json::array();
    int id = 1;
    for (int d = 0; d < databases; ++d) {
        Json tablesJson = Json::array();
        for (int t = 0; t < tables; ++t, ++id)
            tablesJson.push_back(
                { { "tableid", std::to_string(id) }, { "tablecode", "t_table_" + std::to_string(id) },
                    { "tablename", "%E7%94%A8%E6%88%B7" + std::to_string(t) }, { "maintable", "" },
                    { "updatetime", "2024-05-02 08:00:00" }, { "base", t % 2 ? "1" : "0" },
                    { "basetime", "2024-05-01 08:00:00" }, { "descs", "" }, { "position", "" } });
        data.push_back({ { "databaseid", std::to_string(100000 + d) },
            { "databasename", "%E4%B8%BB%E5%BA%93" + std::to_string(d) }, { "tables", tablesJson } });
    }
    return Json { { "code", "ok" }, { "data", data } }.dump();
}

void BM_ParseDbReply(benchmark::State& state)
{
    const std::string text = dbReply(int(state.range(0)), 50);
    for (auto _ : state) {
        Json parsed = Json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}

void BM_BuildDbTree(benchmark::State& state)
{
    const Json reply = Json::parse(dbReply(int(state.range(0)), 50));
    TProjectTree tree;
    for (auto _ : state) {
        treebuild::buildDbTree(tree, reply, QStringLiteral("codename"));
        state.PauseTiming();
        tree.clear();
        state.ResumeTiming();
    }
}

void BM_FindTreeLastNode(benchmark::State& state)
{
    const Json reply = Json::parse(dbReply(int(state.range(0)), 50));
    TProjectTree tree;
    treebuild::buildDbTree(tree, reply, QStringLiteral("codename"));
    const QString last = QStringLiteral("t_table_%1 ").arg(state.range(0) * 50);
    for (auto _ : state) {
        tree.setSelected(nullptr);
        benchmark::DoNotOptimize(findTreeNode(tree, last));
    }
    state.SetComplexityN(state.range(0) * 51);
}

} // namespace

BENCHMARK(BM_ParseDbReply)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDbTree)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTreeLastNode)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
