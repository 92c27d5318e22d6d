// The parameter editor filling its grid from a list of 2,000 parameters,
// against parsing the same list reply, with the editor shown and repainted:
// the fill should cost at most three parses.
#include "dialogs/FormParamEdit.h"
#include "service/ParamRow.h"
#include "service/UnitFunction.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kParams = 2000;

const std::string& replyText()
{
    // The text is built on the first call and then kept, so both benchmarks parse exactly the same
    // reply.
    static const std::string text = [] {
        nlohmann::ordered_json data = nlohmann::ordered_json::array();
        for (int i = 0; i < kParams; ++i) {
            nlohmann::ordered_json row { { "id", std::to_string(5000 + i) } };
            // The value follows the member's kind: "N" for a flag, "10" for a number, and
            // otherwise an encoded text, "param%2017" for row 17. A member added to kMembers is
            // covered without a change here.
            for (int k = 0; k < paramrow::kMemberCount; ++k)
                row[paramrow::kMembers[k]] = paramrow::kindOf(k) == paramrow::Kind::flag ? "N"
                    : paramrow::kindOf(k) == paramrow::Kind::number                      ? "10"
                                                                    : "param%20" + std::to_string(i);
            data.push_back(row);
        }
        return nlohmann::ordered_json { { "code", "ok" }, { "data", data } }.dump();
    }();
    return text;
}

void BM_ParseDetailList(benchmark::State& state)
{
    for (auto _ : state) {
        auto list = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(replyText()));
        benchmark::DoNotOptimize(list.get());
    }
}

void BM_ParamEditFill(benchmark::State& state)
{
    TFormFunction functions;
    // The global is set before the editor is created and points to a local object, so it is set
    // back to null below, before that object goes away.
    FormFunction = &functions;
    TFormParamEdit editor(nullptr);
    editor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        // A fresh list is parsed in each run and its parsing is timed too, so the figure is one
        // parse plus the fill and the repaint.
        auto list = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(replyText()));
        const bool filled = editor.fillFromList(QStringLiteral("ok"), list);
        benchmark::DoNotOptimize(filled);
        QApplication::processEvents();
    }
    FormFunction = nullptr;
}

} // namespace

BENCHMARK(BM_ParseDetailList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParamEditFill)->Unit(benchmark::kMillisecond);
