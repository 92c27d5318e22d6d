// The dictionary entry editor filling its grid from a large dictionary, beside
// the bare parse of the same list reply: the editor's load (the request, the
// parse, decoding every name and description, filling the grid) should stay
// within a small multiple of the parse.
#include "dialogs/FormDataDictionaryEdit.h"
#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "platform/ModalRunner.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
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

// A main window on the dictionary page with a static dictionary selected,
// talking to the recording transport.
class Bench {
public:
    Bench()
    {
        TFormMain::setSystemPath(m_dir.path());
        ModalRunner::setHook([](QDialog&) { return int(QDialog::Rejected); });
        FormFunction = &m_functions;
        HttpTransport::setInstance(&transport);
        window = std::make_unique<TFormMain>();
        m_http = std::make_unique<TFormHttp>(*window);
        FormHttp = m_http.get();
        window->gTarnwickServer = QStringLiteral("http://localhost:1/tarnwick/");
        window->gProjectId = QStringLiteral("pm000000000000000042");
        window->selectPage(3);
        TProjectTree* tree = window->TreeViewDictionary;
        QTreeWidgetItem* root
            = tree->addNode(nullptr, QStringLiteral("字典"), 0, treerules::DictionaryStaticRoot);
        tree->setSelected(tree->addNode(root, QStringLiteral("大字典"), 3, 31));
    }
    ~Bench()
    {
        window.reset();
        FormHttp = nullptr;
        FormFunction = nullptr;
        HttpTransport::setInstance(nullptr);
        ModalRunner::setHook({});
        TFormMain::setSystemPath(QString());
    }

    RecordingTransport transport;
    std::unique_ptr<TFormMain> window;

private:
    QTemporaryDir m_dir;
    ScriptedDialogs m_dialogs;
    TFormFunction m_functions;
    std::unique_ptr<TFormHttp> m_http;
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
    const QByteArray body = valuesReply(int(state.range(0)));
    Editor editor(b.window.get());
    for (auto _ : state) {
        b.transport.requests.clear();
        b.transport.reply(body);
        editor.loadData();
    }
    if (editor.grid->RowCount() != int(state.range(0)) + 1)
        state.SkipWithError("the editor did not fill its grid");
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(BM_ParseValueList)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DictionaryEditorLoad)->Arg(10000)->Unit(benchmark::kMillisecond);
