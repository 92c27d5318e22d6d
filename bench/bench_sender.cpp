// The request sender's reply view, fed by the recording transport: a reply
// that is one long run with nowhere to break a line (a base64 value, minified
// data) beside a reply of words of the same length, at 128 KiB and 1 MiB, in
// the text box and in the page view. Each run sends, lays the reply out whole
// and repaints the view, as the user waits for it. Limit: the run costs at
// most twice what the words cost (the medians of the repeats).
#include "BenchWindow.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>
#include <benchmark/benchmark.h>

namespace {

// `bytes` of text: one run of "x", or words.
QByteArray replyBody(bool oneRun, qsizetype bytes)
{
    if (oneRun)
        return QByteArray(bytes, 'x');
    QByteArray words;
    while (words.size() < bytes)
        words += "lorem ipsum dolor sit amet consectetur ";
    words.truncate(bytes);
    return words;
}

// Arguments: whether the reply is one run (1) or words (0), its size, and
// the view (0 the text box, 1 the page view).
void BM_ShowReply(benchmark::State& state)
{
    const QByteArray body = replyBody(state.range(0) != 0, qsizetype(state.range(1)));
    const bool page = state.range(2) != 0;
    Bench b;
    b.page(2);
    TFormMain& w = *b.window;
    w.ComboBoxInterfactype->setCurrentText(QStringLiteral("GET"));
    w.ComboBoxSelType->setCurrentText(page ? QStringLiteral("html") : QStringLiteral("text"));
    w.EditUrl->setText(QStringLiteral("http://localhost:1/reply"));
    for (auto _ : state) {
        b.transport.requests.clear();
        b.transport.reply(body, "text/plain; charset=utf-8");
        w.send();
        QTextEdit* view = page ? static_cast<QTextEdit*>(w.WebBrowser) : w.RichEditSel;
        QTextDocument* doc = view->document();
        doc->documentLayout()->blockBoundingRect(doc->lastBlock());
        view->viewport()->repaint();
    }
    if (w.current_sel.size() != body.size())
        state.SkipWithError("the reply was not shown whole");
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

// The first argument varies fastest: words and the run of each size and view
// stand side by side.
BENCHMARK(BM_ShowReply)
    ->ArgNames({ "run", "bytes", "page" })
    ->ArgsProduct({ { 0, 1 }, { 128 * 1024, 1024 * 1024 }, { 0, 1 } })
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
