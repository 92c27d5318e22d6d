// The business library tree from a tree listing of 20,000 lines. Building the
// window's tree (clear included) should cost at most three times splitting
// the same text into lines and fields; the window is shown and repainted.
#include "business/FormBusinessDb.h"
#include "controls/ProjectTree.h"
#include "platform/HttpTransport.h"
#include "service/UnitHttp.h"

#include <QApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

namespace {

// "id,encoded name,level" lines in tree order, as the service sends them:
// 10 industries of 10 applications of 10 modules, the rest functions.
QString treeListing(int lines)
{
    QString text;
    int id = 1, written = 0;
    auto line = [&](int level, const QString& encodedName) {
        if (written >= lines)
            return false;
        text += QString::number(id++) + QLatin1Char(',') + encodedName + QLatin1Char(',')
            + QString::number(level) + QStringLiteral("\r\n");
        ++written;
        return true;
    };
    const int functionsPerModule = (lines - 10 - 100 - 1000 + 999) / 1000;
    for (int i = 0; i < 10; ++i) {
        line(0, QStringLiteral("%E8%A1%8C%E4%B8%9A") + QString::number(i));
        for (int a = 0; a < 10; ++a) {
            line(1, QStringLiteral("%E5%BA%94%E7%94%A8") + QString::number(a));
            for (int m = 0; m < 10; ++m) {
                line(2, QStringLiteral("%E6%A8%A1%E5%9D%97") + QString::number(m));
                for (int f = 0; f < functionsPerModule; ++f)
                    line(3, QStringLiteral("%E5%8A%9F%E8%83%BD") + QString::number(f));
            }
        }
    }
    return text;
}

const QString& listing()
{
    static const QString text = treeListing(20000);
    return text;
}

void BM_SplitTreeListing(benchmark::State& state)
{
    const QString& text = listing();
    for (auto _ : state) {
        qsizetype fields = 0;
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            const QStringList pieces = line.split(QLatin1Char(','));
            for (const QString& piece : pieces)
                fields += piece.trimmed().size();
        }
        benchmark::DoNotOptimize(fields);
    }
    state.counters["lines"] = double(text.count(QLatin1Char('\n')));
}
BENCHMARK(BM_SplitTreeListing)->Unit(benchmark::kMillisecond);

void BM_BuildBusinessTree(benchmark::State& state)
{
    const QString& text = listing();
    // Shown, the window asks the service for its tree: an empty listing.
    RecordingTransport transport;
    HttpResponse empty;
    empty.transportOk = true;
    empty.status = 200;
    transport.replies.push_back(empty);
    HttpTransport::setInstance(&transport);
    Workspace ws;
    ws.gTarnwickServer = QStringLiteral("http://pj:3/tarnwick/");
    TFormHttp http { ws };
    FormHttp = &http;
    TFormBusinessDb window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.TreeViewDb->clear();
        window.fillTree(text);
        benchmark::DoNotOptimize(window.TreeViewDb->topLevelItemCount());
        QApplication::processEvents();
    }
    state.counters["nodes"] = double(window.TreeViewDb->allNodes().size());
    FormHttp = nullptr;
    HttpTransport::setInstance(nullptr);
}
BENCHMARK(BM_BuildBusinessTree)->Unit(benchmark::kMillisecond);

} // namespace
