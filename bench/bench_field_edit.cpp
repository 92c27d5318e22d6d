// The field grid editor loading a table of 2,000 fields from its list reply
// and running the save checks over them, beside the bare parse of the same
// reply: the load (request, parse, decoding, filling the grid) and the checks
// together should cost at most three parses.
#include "BenchWindow.h"
#include "controls/ProjectTree.h"
#include "dialogs/FormFieldEdit.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kFields = 2000;

// `count` fields of several types, every code and name distinct, so that
// every check runs over every row.
QByteArray fieldsReply(int count)
{
    static const char* const types[] = { "varchar", "int", "bigint", "decimal", "datetime", "text" };
    static const char* const flags[] = { "primarykey", "notnull", "isrealkey", "isaddone", "iscreatetime",
        "isupdatetime", "checkduplication", "checkbykey", "isstatus", "ischinese", "isfilter", "isorder",
        "iscreateuser", "isupdateuser", "isnew", "isupdate", "isdelete", "islist", "isinfo", "ismutiselect",
        "isnew2", "isupdate2", "islist2" };
    Json data = Json::array();
    for (int i = 0; i < count; ++i) {
        const std::string k = std::to_string(i);
        Json f { { "id", std::to_string(100000 + i) }, { "code", "field_" + k },
            { "name", "%E5%AD%97%E6%AE%B5" + k }, { "datatype", types[i % 6] },
            { "length", i % 6 ? "0" : "64" }, { "precisions", "0" }, { "defaultvalue", "" },
            { "comment", "%E8%AF%B4%E6%98%8E+" + k }, { "mutiselectcondition", "" },
            { "filtercondition", "" }, { "dictionarycode", i % 7 ? "" : "sex" } };
        for (const char* flag : flags)
            f[flag] = (i + std::strlen(flag)) % 3 ? "N" : "Y";
        data.push_back(f);
    }
    return QByteArray::fromStdString(Json { { "code", "ok" }, { "data", data } }.dump());
}

class Editor : public TFormFieldEdit {
public:
    using TFormFieldEdit::loadData;
    using TFormFieldEdit::TFormFieldEdit;
};

void BM_ParseFieldsList(benchmark::State& state)
{
    const QByteArray body = fieldsReply(kFields);
    for (auto _ : state) {
        Json parsed = Json::parse(body.constData(), body.constData() + body.size());
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void BM_FieldEditLoadAndCheck(benchmark::State& state)
{
    Bench b;
    // The database page with a table selected.
    b.window->selectPage(1);
    TProjectTree* tree = b.window->TreeViewDb;
    QTreeWidgetItem* db = tree->addNode(nullptr, QStringLiteral("业务库"), 0, 11);
    tree->setSelected(tree->addNode(db, QStringLiteral("大表"), 1, 101));
    const QByteArray body = fieldsReply(kFields);
    Editor editor(b.window.get());
    for (auto _ : state) {
        b.reply(body);
        editor.loadData();
        const bool passed = editor.checkFields();
        if (!passed || editor.grid->RowCount() != kFields + 1)
            state.SkipWithError("the load or the checks failed");
        benchmark::DoNotOptimize(passed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

} // namespace

BENCHMARK(BM_ParseFieldsList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldEditLoadAndCheck)->Unit(benchmark::kMillisecond);
