// The dictionary entry editor filling its grid from a large dictionary, beside
// the bare parse of the same list reply: the editor's load (the request, the
// parse, decoding every name and description, filling the grid, which is
// shown and repainted) should stay within three times the parse.
#include "BenchWindow.h"
#include "dialogs/FormDataDictionaryEdit.h"
#include "mainwindow/TreeRules.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// `count` entries with percent-encoded names and descriptions.
QByteArray valuesReply(int count)
{
    Json data = Json::array();
    for (int i = 1; i <= count; ++i) {
        const std::string k = std::to_string(i);
        data.push_back({ { "id", k }, { "code", "V" + k }, { "name", "%E5%80%BC" + k },
            { "descs", "%E8%AF%B4%E6%98%8E%E6%96%87%E5%AD%97+" + k },
            { "updatetime", "2024-05-02 08:00:00" } });
    }
    return QByteArray::fromStdString(Json { { "code", "ok" }, { "data", data } }.dump());
}

// The editor with its load callable from the benchmark.
class Editor : public TFormDataDictionaryEdit {
public:
    using TFormDataDictionaryEdit::loadData;
    using TFormDataDictionaryEdit::TFormDataDictionaryEdit;
};

void BM_ParseValueList(benchmark::State& state)
{
    const QByteArray body = valuesReply(int(state.range(0)));
    for (auto _ : state) {
        Json parsed = Json::parse(body.constData(), body.constData() + body.size());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void BM_DictionaryEditorLoad(benchmark::State& state)
{
    Bench b;
    // The dictionary page with a static dictionary selected.
    b.window->selectPage(3);
    TProjectTree* tree = b.window->TreeViewDictionary;
    QTreeWidgetItem* root
        = tree->addNode(nullptr, QStringLiteral("字典"), 0, treerules::DictionaryStaticRoot);
    tree->setSelected(tree->addNode(root, QStringLiteral("大字典"), 3, 31));
    const QByteArray body = valuesReply(int(state.range(0)));
    Editor editor(b.window.get());
    editor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        b.reply(body);
        editor.loadData();
        QApplication::processEvents();
    }
    if (editor.grid->RowCount() != int(state.range(0)) + 1)
        state.SkipWithError("the editor did not fill its grid");
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(BM_ParseValueList)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionaryEditorLoad)->Arg(10000)->Unit(benchmark::kMillisecond);
