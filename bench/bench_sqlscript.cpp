// The database script of 2,000 tables of 30 fields: built from the cached
// replies and written to a file. Limit: its CPU time at most three times the
// yardstick's, the same work done plainly (walk the same replies, append each
// table's and each field's members as lines, then write the text to the same
// kind of file). CPU time, because the file is synced to disk when it is
// committed and the wait for the disk says nothing of the code; the wall
// times of the script and of writing its bytes alone are printed beside them.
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

// The yardstick: a text built from the same replies with nothing but
// appends, then written the same way.
void BM_YardstickPlainText(benchmark::State& state)
{
    const Caches& c = caches();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plain.sql"));
    QByteArray out;
    const auto put = [&out](const Json& row, const char* key) {
        const std::string& s = row[key].get_ref<const std::string&>();
        out.append(s.data(), qsizetype(s.size()));
    };
    qsizetype bytes = 0;
    for (auto _ : state) {
        out = QByteArray();
        const Json& database = c.databases["data"][0];
        for (const Json& table : database["tables"]) {
            out += "drop table if exists ";
            put(table, "tablecode");
            out += ";\r\n\r\n";
        }
        for (const Json& table : database["tables"]) {
            out += "create table ";
            put(table, "tablecode");
            out += ' ';
            put(table, "tablename");
            out += "\r\n(\r\n";
        }
        for (const Json& field : c.fields["data"]) {
            out += "   ";
            for (const char* key :
                { "code", "datatype", "length", "precisions", "notnull", "defaultvalue" }) {
                put(field, key);
                out += ' ';
            }
            out += "\r\n";
        }
        if (!sqlscript::writeWhole(path, out).isEmpty())
            state.SkipWithError("write failed");
        bytes = out.size();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_ScriptFromCachesWall(benchmark::State& state)
{
    BM_ScriptFromCaches(state);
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

BENCHMARK(BM_ScriptFromCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YardstickPlainText)->Unit(benchmark::kMillisecond);
// Wall time, for information: the user waits for the disk as well.
BENCHMARK(BM_ScriptFromCachesWall)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteSameBytesFromMemory)->Unit(benchmark::kMillisecond)->UseRealTime();
