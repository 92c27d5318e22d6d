// The relation diagram of a large database, fed by the recording transport:
// building it (the field list's reply decoded and parsed, a box per table
// created, placed and filled, the window repainted) against parsing that
// reply alone. Building should cost at most three times the parsing.
#include "BenchWindow.h"

#include <QTabWidget>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kFieldsPerTable = 30;

QByteArray okReply(Json data)
{
    return QByteArray::fromStdString(Json { { "code", "ok" }, { "data", std::move(data) } }.dump());
}

// One database of `tables` tables without stored places.
QByteArray databaseReply(int tables)
{
    Json list = Json::array();
    for (int t = 1; t <= tables; ++t)
        list.push_back({ { "tableid", std::to_string(t) }, { "tablecode", "t_table_" + std::to_string(t) },
            { "tablename", "%E8%A1%A8" + std::to_string(t) }, { "maintable", "" }, { "descs", "" },
            { "updatetime", "2024-05-02 08:00:00" }, { "basetime", "" }, { "base", "0" },
            { "position", t % 10 ? "" : "100,100,200,300" } });
    return okReply(Json::array({ { { "databaseid", "1" }, { "databasename", "%E4%B8%BB%E5%BA%93" },
        { "descs", "" }, { "tables", list } } }));
}

// Every field of every table, as the diagram's field list comes.
QByteArray viewReply(int tables)
{
    Json data = Json::array();
    int id = 1;
    for (int t = 1; t <= tables; ++t)
        for (int f = 1; f <= kFieldsPerTable; ++f, ++id)
            data.push_back({ { "tableid", std::to_string(t) }, { "id", std::to_string(id) },
                { "code", "field_" + std::to_string(f) },
                { "name", "%E5%AD%97%E6%AE%B5" + std::to_string(f) },
                { "datatype", f % 3 ? "varchar" : "decimal" }, { "length", f % 2 ? "32" : "0" },
                { "precisions", f % 3 ? "0" : "2" }, { "primarykey", f == 1 ? "Y" : "N" }, { "notnull", "N" },
                { "defaultvalue", "" }, { "comment", "%E6%B3%A8%E9%87%8A" }, { "isaddone", "N" } });
    return okReply(data);
}

void BM_ParseViewListReply(benchmark::State& state)
{
    const QByteArray body = viewReply(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(body.constData(), body.constData() + body.size()));
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void BM_BuildDiagram(benchmark::State& state)
{
    const int tables = int(state.range(0));
    // The diagram tab, the database selected in the tree.
    Bench b;
    b.page(1);
    b.reply(databaseReply(tables));
    b.window->initDb();
    b.window->TreeViewDb->setSelected(b.window->TreeViewDb->topLevelItem(0));
    b.window->PageControlTable->setCurrentIndex(1);
    QApplication::processEvents();
    const QByteArray body = viewReply(tables);
    for (auto _ : state) {
        b.reply(body);
        b.window->hasLoadView = false;
        b.window->openView();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(BM_ParseViewListReply)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDiagram)->Arg(500)->Unit(benchmark::kMillisecond);
