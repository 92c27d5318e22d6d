// The request frame's own work on a large list reply (decoding, parsing,
// reading the code, storing the cache) against a bare parse of the same bytes.
// Limit: the frame at most three times the parse.
#include "platform/HttpTransport.h"
#include "service/UnitHttp.h"

#include <benchmark/benchmark.h>

namespace {

// A database list of about 5 MB: databases with tables of nine members each.
QByteArray databaseListReply()
{
    static const QByteArray body = [] {
        QByteArray b = R"({"code":"ok","data":[)";
        int table = 0;
        for (int db = 0; b.size() < 5 * 1024 * 1024; ++db) {
            if (db > 0)
                b += ',';
            b += R"({"databaseid":")" + QByteArray::number(db) + R"(","databasename":"%E5%BA%93)"
                + QByteArray::number(db) + R"(","descs":"","tables":[)";
            for (int t = 0; t < 40; ++t, ++table) {
                if (t > 0)
                    b += ',';
                b += R"({"tableid":")" + QByteArray::number(table) + R"(","tablecode":"t_)"
                    + QByteArray::number(table) + R"(","tablename":"%E8%A1%A8)" + QByteArray::number(table)
                    + R"(","maintable":"","descs":"%E8%AF%B4%E6%98%8E","updatetime":"2022-08-08 14:05:09",)"
                      R"("basetime":"2022-08-01 10:00:00","base":"1","position":"10,20,200,120"})";
            }
            b += "]}";
        }
        b += "]}";
        return b;
    }();
    return body;
}

void BareParse(benchmark::State& state)
{
    const QByteArray body = databaseListReply();
    for (auto _ : state) {
        auto doc = nlohmann::ordered_json::parse(body.cbegin(), body.cend());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

void FrameDatabaseList(benchmark::State& state)
{
    const QByteArray body = databaseListReply();
    RecordingTransport transport;
    HttpTransport::setInstance(&transport);
    Workspace ws;
    ws.gTarnwickServer = QStringLiteral("http://localhost:1/tarnwick/");
    TFormHttp http(ws);
    for (auto _ : state) {
        state.PauseTiming();
        transport.requests.clear();
        transport.reply(body);
        state.ResumeTiming();
        if (http.DatabaseList() != QLatin1String("ok"))
            state.SkipWithError("the frame did not read the reply");
    }
    HttpTransport::setInstance(nullptr);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameDatabaseList)->Unit(benchmark::kMillisecond);
