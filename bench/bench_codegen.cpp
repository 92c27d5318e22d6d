// Building every servlet text of a wide table against parsing the table's
// field list reply: the texts must cost at most three parses.
#include "codegen/ServletTexts.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace {

// A field list reply of `n` fields with every member, most flags set, a
// dictionary code on every third field and all types in turn.
QByteArray fieldsReply(int n)
{
    // Taken as i % 8: field 0 is an int, field 7 a varchar, and field 8 an int again.
    static const char* types[]
        = { "int", "bigint", "decimal", "float", "datetime", "time", "date", "varchar" };
    QByteArray b = R"({"code":"ok","data":[)";
    for (int i = 0; i < n; ++i) {
        // The comma goes before each field but the first, because the strict JSON parser rejects a
        // trailing one.
        if (i > 0)
            b += ',';
        const QByteArray code = "Field" + QByteArray::number(i);
        // Field 0 alone is the real key and the add-one field, and field 1 alone is checked for
        // duplicates. For 2,000 fields, i % 3 gives 667 dictionary codes and i % 4 gives 500
        // filter fields. Names and comments stay percent-encoded, so the parse sees plain ASCII.
        b += R"({"fieldid":")" + QByteArray::number(i) + R"(","code":")" + code
            + R"(","name":"%E5%AD%97%E6%AE%B5)" + QByteArray::number(i) + R"(","datatype":")" + types[i % 8]
            + R"(","length":"50","precisions":"","defaultvalue":"","comment":"%E8%AF%B4%E6%98%8E",)"
              R"("mutiselectcondition":"","filtercondition":"","dictionarycode":")"
            + (i % 3 == 0 ? QByteArray("payType") : QByteArray()) + R"(","primarykey":"N","notnull":"Y",)"
            + R"("isrealkey":")" + (i == 0 ? "Y" : "N") + R"(","isaddone":")" + (i == 0 ? "Y" : "N")
            + R"(","iscreatetime":"N","isupdatetime":"N","checkduplication":")" + (i == 1 ? "Y" : "N")
            + R"(","checkbykey":"N","isstatus":"N","ischinese":"Y","isfilter":")" + (i % 4 == 0 ? "Y" : "N")
            + R"(","isorder":"N","iscreateuser":"N","isupdateuser":"N","isnew":"Y","isupdate":"Y","isdelete":"Y",)"
              R"("islist":"Y","isinfo":"Y","ismutiselect":"N","isnew2":"N","isupdate2":"N","islist2":"N"})";
    }
    b += "]}";
    return b;
}

void BM_ParseFieldsList(benchmark::State& state)
{
    const QByteArray body = fieldsReply(int(state.range(0)));
    for (auto _ : state) {
        // The document is created and destroyed inside the loop, so freeing its nodes counts
        // towards the parse time as well.
        auto doc = nlohmann::ordered_json::parse(body.cbegin(), body.cend());
        benchmark::DoNotOptimize(doc);
    }
    // Lets the library report bytes per second besides the time per parse.
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void BM_BuildServletTexts(benchmark::State& state)
{
    const QByteArray body = fieldsReply(int(state.range(0)));
    // Parsed once, outside the timing. The input keeps only a pointer to this reply, so the reply
    // has to outlive every call that uses the input.
    const auto reply = nlohmann::ordered_json::parse(body.cbegin(), body.cend());
    ServletTableInput input;
    input.jsonFields = &reply;
    input.tableCode_real = QStringLiteral("wide");
    input.tableName = QStringLiteral("宽表");
    // The project's table list holds just this one table, under the same code as tableCode_real.
    input.tableCodeList = { QStringLiteral("wide") };
    input.strListDictionary = servletDictionaryCodes();
    // The same input serves every round; only the texts are built and destroyed anew.
    for (auto _ : state) {
        ServletTexts texts = buildServletTexts(input);
        benchmark::DoNotOptimize(texts);
    }
}

} // namespace

// Both benchmarks take 2,000 fields. The limit compares their times directly, so the two arguments
// must change together.
BENCHMARK(BM_ParseFieldsList)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildServletTexts)->Arg(2000)->Unit(benchmark::kMillisecond);
