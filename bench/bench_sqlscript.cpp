// The database script of 2,000 tables of 30 fields: built from the cached
// replies and written to a file, against writing the same bytes from memory
// to the same kind of file. The script should reach at least a third of the
// plain write's byte rate.
#include "mainwindow/SqlScript.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
constexpr int kTables = 2000;
constexpr int kFields = 30;
constexpr int kDatabase = 7;

struct Caches {
    Json databases;
    Json fields;
};

const Caches& caches()
{
    static const Caches c = [] {
        const char* const types[] = { "int", "varchar", "decimal", "datetime", "bigint", "text" };
        Caches out;
        Json tables = Json::array();
        Json fields = Json::array();
        for (int t = 1; t <= kTables; ++t) {
            const std::string id = std::to_string(t);
            tables.push_back({ { "tableid", id }, { "tablecode", "t_table_" + id },
                { "tablename", "%E8%A1%A8" + id }, { "maintable", "" }, { "descs", "" } });
            for (int f = 0; f < kFields; ++f) {
                const char* type = types[f % 6];
                fields.push_back({ { "id", std::to_string(t * 100 + f) }, { "tableid", id },
                    { "code", "field_" + std::to_string(f) }, { "name", "%E5%AD%97%E6%AE%B5" },
                    { "datatype", type }, { "length", f % 3 ? "32" : "" },
                    { "precisions", f % 6 == 2 ? "2" : "0" }, { "primarykey", f == 0 ? "Y" : "N" },
                    { "notnull", f % 2 ? "Y" : "N" }, { "defaultvalue", f % 5 ? "" : "0" },
                    { "comment", "%E6%B3%A8%E9%87%8A" }, { "isaddone", f == 0 ? "Y" : "N" } });
            }
        }
        out.databases = { { "code", "ok" },
            { "data",
                Json::array({ { { "databaseid", std::to_string(kDatabase) }, { "tables", tables } } }) } };
        out.fields = { { "code", "ok" }, { "data", fields } };
        return out;
    }();
    return c;
}

void BM_ScriptFromCaches(benchmark::State& state)
{
    const Caches& c = caches();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sql"));
    qsizetype bytes = 0;
    for (auto _ : state) {
        const QByteArray script = sqlscript::createAllSqlText(c.databases, c.fields, kDatabase);
        if (!sqlscript::writeWhole(path, script).isEmpty())
            state.SkipWithError("write failed");
        bytes = script.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_WriteSameBytesFromMemory(benchmark::State& state)
{
    const Caches& c = caches();
    const QByteArray script = sqlscript::createAllSqlText(c.databases, c.fields, kDatabase);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.sql"));
    for (auto _ : state)
        if (!sqlscript::writeWhole(path, script).isEmpty())
            state.SkipWithError("write failed");
    state.SetBytesProcessed(int64_t(state.iterations()) * script.size());
}

} // namespace

// Wall time: the file is synced to disk when it is committed, and the user
// waits for that as much as for the text.
BENCHMARK(BM_ScriptFromCaches)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteSameBytesFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
