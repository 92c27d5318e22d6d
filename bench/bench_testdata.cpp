// The test-data generator: 5,000 rows for a table of 30 fields of every kind
// (pools of 1,000 lines from tables and dictionaries, ranges, dates, word
// lists of 1,000 lines) against filling the same 150,000 cells with one fixed
// text. Limit: generating the rows at most three times the plain fill. The
// editor is shown and repaints after each fill, as the user sees it. The
// whole "编辑" run, which first fetches and writes the six pools, is measured
// beside them.
#include "BenchWindow.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int Rows = 5000;
constexpr int PoolLines = 1000;

struct Field {
    const char* code;
    const char* type;
    const char* source;
    bool addone = false;
    bool chinese = false;
};

// 30 fields; the six pools are asked for in this order.
const Field kFields[] = {
    { "id", "bigint", "", true },
    { "flowstatus", "int", "" },
    { "orgid", "varchar", "" },
    { "user_id", "bigint", "t_user.id" },
    { "goods_id", "bigint", "t_goods.id" },
    { "shop_name", "varchar", "t_shop.name" },
    { "state", "int", "orderstate" },
    { "pay_type", "int", "paytype" },
    { "level", "int", "userlevel" },
    { "unit", "int", "3" },
    { "quantity", "int", "1-100" },
    { "price", "decimal", "5-500" },
    { "ship_time", "datetime", "1-30" },
    { "code_range", "varchar", "1-9" },
    { "create_time", "datetime", "" },
    { "update_time", "datetime", "" },
    { "deliver_date", "date", "" },
    { "pay_date", "date", "" },
    { "goods_name", "varchar", "", false, true },
    { "receiver", "varchar", "", false, true },
    { "address", "varchar", "", false, true },
    { "remark_cn", "varchar", "", false, true },
    { "sku", "varchar", "" },
    { "email", "varchar", "" },
    { "barcode", "varchar", "" },
    { "stock", "int", "" },
    { "weight", "int", "" },
    { "points", "bigint", "" },
    { "amount", "decimal", "" },
    { "memo", "text", "" },
};
constexpr int FieldCount = int(std::size(kFields));
static_assert(FieldCount == 30);

QByteArray lines(const QString& prefix)
{
    QByteArray bytes;
    for (int i = 1; i <= PoolLines; ++i)
        bytes += (prefix + QString::number(i)).toUtf8() + "\r\n";
    return bytes;
}

QByteArray poolReply(const char* key, const QString& prefix)
{
    Json data = Json::array();
    for (int i = 1; i <= PoolLines; ++i)
        data.push_back({ { key, QUrl::toPercentEncoding(prefix + QString::number(i)).toStdString() } });
    return QByteArray::fromStdString(Json { { "code", "ok" }, { "data", data } }.dump());
}

// The database page of a window holding the fields and a sheet laid out for
// them, with the word lists beside the executable.
void prepare(Bench& b)
{
    b.page(1);
    TFormMain& w = *b.window;
    const QString data = w.gSystemPath + QStringLiteral("/createcode/data/");
    QDir().mkpath(data);
    for (const auto& [name, prefix] : { std::pair { "varcharchinese.txt", QStringLiteral("中文样例") },
             std::pair { "varchar.txt", QStringLiteral("sample") } }) {
        QFile f(data + QLatin1String(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(lines(prefix));
    }
    Json fields = Json::array();
    for (const Field& f : kFields)
        fields.push_back(
            { { "code", f.code }, { "name", f.code }, { "datatype", f.type }, { "dictionarycode", f.source },
                { "isaddone", f.addone ? "Y" : "N" }, { "ischinese", f.chinese ? "Y" : "N" } });
    w.gJsonFields = std::make_shared<Json>(Json { { "code", "ok" }, { "data", fields } });
    TJStringDataGrid* sheet = w.gridDbTestData;
    sheet->setRowColCount(3, FieldCount + 1);
    for (int c = 1; c <= FieldCount; ++c) {
        sheet->setCells(c, 0, QString::fromLatin1(kFields[c - 1].code));
        sheet->setCells(c, 1, QString::fromLatin1(kFields[c - 1].code));
    }
}

// The six pool replies, in the order the generator asks for them.
const QList<QByteArray>& poolReplies()
{
    static const QList<QByteArray> replies = [] {
        QList<QByteArray> out;
        for (const char* table : { "用户", "商品", "店铺" })
            out << poolReply("fieldvalue", QString::fromUtf8(table));
        for (const char* dictionary : { "S", "P", "L" })
            out << poolReply("code", QString::fromLatin1(dictionary));
        return out;
    }();
    return replies;
}

void queuePools(Bench& b)
{
    b.transport.requests.clear();
    for (const QByteArray& body : poolReplies())
        b.transport.reply(body);
}

// The editor with its row filler callable from the benchmark.
class Editor : public TFormDbTestDataEdit {
public:
    using TFormDbTestDataEdit::fillRows;
    using TFormDbTestDataEdit::TFormDbTestDataEdit;
};

// Shown, laid out and painted once, as the dialog opens over the main window.
void showEditor(Editor& editor)
{
    editor.resize(1400, 900);
    editor.show();
    QApplication::processEvents();
}

QStringList poolOf(const QString& prefix)
{
    QStringList out;
    for (int i = 1; i <= PoolLines; ++i)
        out << prefix + QString::number(i);
    return out;
}

void BM_FillFixedText(benchmark::State& state)
{
    Bench b;
    prepare(b);
    Editor editor(b.window.get());
    showEditor(editor);
    TJStringDataGrid* g = editor.grid;
    const QString text = QStringLiteral("固定文字");
    for (auto _ : state) {
        g->setRowCount(2);
        g->setRowCount(2 + Rows);
        for (int r = 2; r < 2 + Rows; ++r)
            for (int c = 1; c <= FieldCount; ++c)
                g->setCells(c, r, text);
        QApplication::processEvents();
    }
    state.counters["cells"] = double(Rows) * FieldCount;
}

void BM_GenerateRows(benchmark::State& state)
{
    Bench b;
    prepare(b);
    Editor editor(b.window.get());
    QList<FField> fields;
    for (const Field& f : kFields) {
        FField ff;
        ff.sCode = QString::fromLatin1(f.code);
        ff.sDatatype = QString::fromLatin1(f.type);
        ff.sDictionarycode = QString::fromLatin1(f.source);
        ff.isaddone = f.addone;
        ff.ischinese = f.chinese;
        fields << ff;
    }
    testdata::Pools pools;
    pools.chinese = poolOf(QStringLiteral("中文样例"));
    pools.varchar = poolOf(QStringLiteral("sample"));
    for (const char* name :
        { "t_user_id", "t_goods_id", "t_shop_name", "orderstate", "paytype", "userlevel" })
        pools.pools.insert(QString::fromLatin1(name), poolOf(QString::fromLatin1(name)));
    showEditor(editor);
    TJStringDataGrid* g = editor.grid;
    for (auto _ : state) {
        g->setRowCount(2);
        editor.fillRows(fields, pools, 2, Rows);
        QApplication::processEvents();
    }
    if (g->RowCount() != 2 + Rows || g->Cells(4, 2).isEmpty() || g->Cells(9, 2).isEmpty()
        || g->Cells(19, 2).isEmpty() || g->Cells(13, 2).isEmpty())
        state.SkipWithError("the rows were not filled from the pools");
    state.counters["cells"] = double(Rows) * FieldCount;
}

void BM_GenerateRun(benchmark::State& state)
{
    Bench b;
    prepare(b);
    Editor editor(b.window.get());
    showEditor(editor);
    TJStringDataGrid* g = editor.grid;
    for (auto _ : state) {
        g->setRowCount(2);
        queuePools(b);
        editor.generate(Rows);
        QApplication::processEvents();
    }
    if (g->RowCount() != 2 + Rows || b.transport.requests.size() != 6u || g->Cells(4, 2).isEmpty()
        || g->Cells(9, 2).isEmpty() || g->Cells(19, 2).isEmpty())
        state.SkipWithError("the generator did not fill the rows from its pools");
    state.counters["cells"] = double(Rows) * FieldCount;
}

} // namespace

BENCHMARK(BM_FillFixedText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateRun)->Unit(benchmark::kMillisecond);
