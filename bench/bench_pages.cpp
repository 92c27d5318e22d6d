// The main window's page loaders on large projects, and switching a loaded
// tree's label mode, fed by the recording transport: each run queues the
// service's reply, calls the loader and lets the window repaint, so the time
// is the client's whole work after the reply arrived (decoding, parsing,
// building, filling, painting). Limits: no loader grows faster than its
// reply (at the larger size at most 1.5 times the smaller's time scaled by
// the sizes), and the tree search over four times the nodes at most six
// times as long.
#include "BenchWindow.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "platform/ModalRunner.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QApplication>
#include <QDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// Ids and counts go into the replies as JSON strings, not numbers, hence the conversion everywhere
// below.
std::string n(long long v)
{
    return std::to_string(v);
}

// A prefix and a number, e.g. "t_table_17".
std::string n(const char* prefix, long long v)
{
    std::string s(prefix);
    s += std::to_string(v);
    return s;
}

// Takes the data by value and moves it into the reply, so a caller passing a named list pays for
// one copy, outside the timed loops.
QByteArray okReply(Json data)
{
    return QByteArray::fromStdString(Json { { "code", "ok" }, { "data", std::move(data) } }.dump());
}

// Databases of tables, with percent-encoded names as the service sends them.
QByteArray dbReply(int databases, int tables)
{
    Json data = Json::array();
    // The table id runs on across the databases, so table codes stay unique: with 50 tables each,
    // the second database starts at t_table_51. The table name is numbered by t and repeats in
    // each database.
    int id = 1;
    for (int d = 0; d < databases; ++d) {
        Json list = Json::array();
        for (int t = 0; t < tables; ++t, ++id)
            list.push_back({ { "tableid", n(id) }, { "tablecode", n("t_table_", id) },
                { "tablename", n("%E7%94%A8%E6%88%B7", t) }, { "maintable", "" },
                { "updatetime", "2024-05-02 08:00:00" }, { "base", t % 2 ? "1" : "0" },
                { "basetime", "2024-05-01 08:00:00" }, { "descs", "%E8%AF%B4%E6%98%8E" },
                { "position", "" } });
        // Database ids start at 100000 to stay apart from the table ids. The largest tree here,
        // 2,000 databases of 49 tables, reaches table id 98000, just below them.
        data.push_back({ { "databaseid", n(100000 + d) }, { "databasename", n("%E4%B8%BB%E5%BA%93", d) },
            { "descs", "" }, { "tables", list } });
    }
    return okReply(data);
}

// Top folders with sub-folders, every folder holding interfaces.
QByteArray interfaceReply(int tops, int subs, int perFolder)
{
    Json data = Json::array();
    int folder = 1;
    int item = 1;
    // Makes the list for one folder. It captures item by reference, so interface ids run on from
    // folder to folder and none is used twice.
    auto interfaces = [&] {
        Json list = Json::array();
        for (int i = 0; i < perFolder; ++i, ++item)
            list.push_back({ { "interfaceid", n(item) }, { "interfacecode", n("api_", item) },
                { "interfacename", n("%E6%8E%A5%E5%8F%A3", item) }, { "base", item % 3 ? "0" : "1" } });
        return list;
    };
    for (int t = 0; t < tops; ++t) {
        // The top folder's id is kept because folder moves on with each sub-folder, and the
        // sub-folders need it as their parent. With 9 sub-folders the first top folder is 1, its
        // children are 2 to 10, and the next top folder is 11.
        const int top = folder++;
        data.push_back({ { "folderid", n(top) }, { "pareantid", "0" }, { "foldername", n("%E7%9B%AE", t) },
            { "interfaces", interfaces() } });
        for (int s = 0; s < subs; ++s)
            data.push_back({ { "folderid", n(folder++) }, { "pareantid", n(top) },
                { "foldername", n("%E5%AD%90", s) }, { "interfaces", interfaces() } });
    }
    return okReply(data);
}

QByteArray dictionaryReply(int count)
{
    Json data = Json::array();
    // Every fourth dictionary has type 1 and every second one base 1, so both values of each occur
    // in the list.
    for (int i = 1; i <= count; ++i)
        data.push_back(
            { { "datadictionaryid", n(i) }, { "code", n("dict_", i) }, { "name", n("%E5%AD%97%E5%85%B8", i) },
                { "type", i % 4 ? "0" : "1" }, { "base", i % 2 ? "0" : "1" } });
    return okReply(data);
}

// Folders nested `depth` deep under each top folder, each holding `perFolder`
// items made by `item`; `folder` makes a folder from its id, parent and items.
template <typename Item, typename Folder>
QByteArray nestedFoldersReply(int tops, int depth, int perFolder, Item item, Folder folder)
{
    Json data = Json::array();
    // Both ids run on over the whole reply, so folders and items are unique across the chains.
    int folderId = 1;
    int itemId = 1;
    for (int t = 0; t < tops; ++t) {
        // Parent 0 marks the start of a new chain. With a depth of 10, folders 1 and 11 are at the
        // top and folder 12 sits in folder 11.
        int parent = 0;
        for (int d = 0; d < depth; ++d) {
            Json list = Json::array();
            for (int i = 0; i < perFolder; ++i, ++itemId)
                list.push_back(item(itemId));
            data.push_back(folder(folderId, parent, std::move(list)));
            // The folder just added becomes the parent of the next one. A parent therefore comes
            // before its child in the list.
            parent = folderId++;
        }
    }
    return okReply(data);
}

// The item count is tops * depth * perFolder: 20 chains of 10 folders with 10 documents make 2,000
// documents in 200 folders.
QByteArray requirementReply(int tops, int depth, int perFolder)
{
    return nestedFoldersReply(
        tops, depth, perFolder,
        [](int id) {
            return Json { { "requirementid", n(id) }, { "requirementcode", n("R", id) },
                { "requirementname", n("%E9%9C%80%E6%B1%82", id) }, { "base", "0" } };
        },
        [](int id, int parent, Json list) {
            return Json { { "requirementfolderid", n(id) }, { "pareantid", n(parent) },
                { "requirementfoldername", n("%E5%88%86%E7%B1%BB", id) },
                { "requirements", std::move(list) } };
        });
}

// The same shape as requirementReply, with the notes' own keys; an item here has only an id and a
// name.
QByteArray notesReply(int tops, int depth, int perFolder)
{
    return nestedFoldersReply(
        tops, depth, perFolder,
        [](int id) {
            return Json { { "notesid", n(id) }, { "notesname", n("%E7%AC%94%E8%AE%B0", id) } };
        },
        [](int id, int parent, Json list) {
            return Json { { "notesfolderid", n(id) }, { "pareantid", n(parent) },
                { "notesfoldername", n("%E5%A4%B9", id) }, { "notess", std::move(list) } };
        });
}

QByteArray fieldsReply(int count)
{
    Json data = Json::array();
    // Only the first field is a primary key, every fifth has a dictionary code, and the types
    // alternate. The length is i % 200, so field 200 has length 0 and field 201 length 1.
    for (int i = 1; i <= count; ++i)
        data.push_back({ { "id", n(i) }, { "code", n("field_", i) }, { "name", n("%E5%AD%97%E6%AE%B5", i) },
            { "datatype", i % 2 ? "varchar" : "int" }, { "length", n(i % 200) }, { "precisions", "0" },
            { "primarykey", i == 1 ? "Y" : "N" }, { "notnull", "N" }, { "defaultvalue", "" },
            { "comment", n("%E6%B3%A8%E9%87%8A", i) }, { "dictionarycode", i % 5 ? "" : n("dict_", i) },
            { "updatetime", "2024-05-02 08:00:00" }, { "isfilter", "N" }, { "ischinese", "N" },
            { "checkduplication", "N" }, { "isnew", "Y" }, { "isupdate", "Y" }, { "islist2", "N" },
            { "islist", "Y" }, { "isinfo", "Y" }, { "isdelete", "N" } });
    return okReply(data);
}

// `records` records of `fields` values each, in field order.
QByteArray testDataReply(int records, int fields)
{
    // The list is flat, one entry for each value and nothing to mark where a record ends, so the
    // order of the loops is what holds a record together. Value numbers are unique: with 30
    // fields, the second record's first value is number 31.
    Json data = Json::array();
    for (int r = 0; r < records; ++r)
        for (int f = 1; f <= fields; ++f)
            data.push_back(
                { { "fieldname", n("field_", f) }, { "fieldvalue", n("%E5%80%BC", r * fields + f) } });
    return okReply(data);
}

// Serves three loaders: the values of a dictionary, the error codes and the prompts.
QByteArray valuesReply(int count)
{
    Json data = Json::array();
    for (int i = 1; i <= count; ++i)
        data.push_back({ { "id", n(i) }, { "code", n("V", i) }, { "name", n("%E5%80%BC", i) },
            { "descs", n("%E8%AF%B4%E6%98%8E", i) }, { "updatetime", "2024-05-02 08:00:00" } });
    return okReply(data);
}

// The numbers handed to Bench::page to choose the page a benchmark works on.
constexpr int kRequirementPage = 0;
constexpr int kDbPage = 1;
constexpr int kInterfacePage = 2;
constexpr int kDictionaryPage = 3;
constexpr int kErrorCodePage = 4;
constexpr int kPromptPage = 5;
constexpr int kNotesPage = 6;

// Runs `load` with `body` queued each time, then lets the window repaint.
template <typename Load> void runLoader(benchmark::State& state, Bench& b, const QByteArray& body, Load load)
{
    // The caller has built the body before this loop, so making the JSON is not timed, while
    // queueing it is. The reply must be queued before load() asks for it.
    for (auto _ : state) {
        b.reply(body);
        load();
        QApplication::processEvents();
    }
    // Gives a throughput in bytes, which makes sizes comparable: a loader that grows in step with
    // its reply keeps about the same rate at 2,000 and 20,000 items.
    state.SetBytesProcessed(int64_t(state.iterations()) * body.size());
}

void BM_InitDb(benchmark::State& state)
{
    Bench b;
    b.page(kDbPage);
    // The argument counts tables: 2000 gives 40 databases of 50 tables.
    runLoader(state, b, dbReply(int(state.range(0)) / 50, 50), [&] { b.window->initDb(); });
}

void BM_InitInterfaces(benchmark::State& state)
{
    Bench b;
    b.page(kInterfacePage);
    // A top folder and its 9 sub-folders hold 20 interfaces each, 200 together, so the argument
    // 2000 gives 10 top folders. An argument below 200 would give an empty reply.
    runLoader(
        state, b, interfaceReply(int(state.range(0)) / 200, 9, 20), [&] { b.window->initInterfaces(); });
}

void BM_InitDataDictionary(benchmark::State& state)
{
    Bench b;
    b.page(kDictionaryPage);
    runLoader(state, b, dictionaryReply(int(state.range(0))), [&] { b.window->initDataDictionary(); });
}

void BM_InitRequirement(benchmark::State& state)
{
    Bench b;
    b.page(kRequirementPage);
    // One chain of 10 folders with 10 documents each holds 100, so the argument 2000 makes 20
    // chains.
    runLoader(
        state, b, requirementReply(int(state.range(0)) / 100, 10, 10), [&] { b.window->initRequirement(); });
}

void BM_InitNotes(benchmark::State& state)
{
    Bench b;
    b.page(kNotesPage);
    // Divided like the requirements: 100 notes to a chain, so 20000 makes 200 chains.
    runLoader(state, b, notesReply(int(state.range(0)) / 100, 10, 10), [&] { b.window->initNotes(); });
}

// Switching the label mode of a loaded, shown tree, against its loader above
// (the database tree collapsed, the dictionary tree expanded, as loaded).
template <typename Switch> void runModeSwitch(benchmark::State& state, Switch switchTo)
{
    // The two modes take turns, so from the second run on the tree is always asked for a mode
    // other than the one it was just given.
    const QString modes[] = { QStringLiteral("namecode"), QStringLiteral("codename") };
    int i = 0;
    for (auto _ : state) {
        switchTo(modes[i++ % 2]);
        QApplication::processEvents();
    }
}

void BM_ShowTreeTypeDb(benchmark::State& state)
{
    Bench b;
    b.page(kDbPage);
    // Loading happens once, ahead of the timed loop, so that only the switching is measured.
    b.reply(dbReply(int(state.range(0)) / 50, 50));
    b.window->initDb();
    runModeSwitch(state, [&](const QString& mode) { b.window->showTreeTypeDb(mode); });
}

void BM_ShowTreeTypeDictionary(benchmark::State& state)
{
    Bench b;
    b.page(kDictionaryPage);
    b.reply(dictionaryReply(int(state.range(0))));
    b.window->initDataDictionary();
    runModeSwitch(state, [&](const QString& mode) { b.window->showTreeTypeDictionary(mode); });
}

// A database tree of one database with one table, that table selected.
void selectTable(Bench& b)
{
    b.page(kDbPage);
    b.reply(dbReply(1, 1));
    b.window->initDb();
    // The item exists only after initDb() has built the tree. The reply has one database with one
    // table, so this is the only child there is.
    QTreeWidgetItem* table = b.window->TreeViewDb->topLevelItem(0)->child(0);
    b.window->TreeViewDb->setSelected(table);
}

void BM_LoadGridDb(benchmark::State& state)
{
    Bench b;
    selectTable(b);
    // The table selected above stays selected, and the same field list is loaded into the grid
    // again in each run.
    runLoader(state, b, fieldsReply(int(state.range(0))), [&] { b.window->loadGridDb(); });
}

void BM_LoadDbTestData(benchmark::State& state)
{
    Bench b;
    selectTable(b);
    // The 30 fields here go with the 30 values per record in the reply below; both use the names
    // field_1 to field_30, so the two numbers must change together.
    b.reply(fieldsReply(30));
    b.window->loadGridDb();
    b.window->PageControlTable->setCurrentIndex(2); // the test-data sheet, loaded once here
    // Empties the queue, so that the first timed load gets the test data and not a reply left over
    // from the setup.
    b.transport.replies.clear();
    // The argument counts records, not entries: 20000 records of 30 fields make a reply of 600,000
    // entries.
    runLoader(state, b, testDataReply(int(state.range(0)), 30), [&] { b.window->LoadDbTestData(); });
}

void BM_LoadInterfacesTestData(benchmark::State& state)
{
    Bench b;
    b.page(kInterfacePage);
    // Many parameters in the three parameter grids give the sheet its columns.
    const int params = int(state.range(0));
    for (MainGrid* g : { b.window->gridParamPost, b.window->gridParamGet, b.window->gridHeaders }) {
        // Rows are filled from 1 to params, so the grid needs one row more than there are
        // parameters. With 30 parameters the three grids have 90 filled rows, and the same names
        // occur in each grid.
        g->setRowCount(params + 1);
        for (int r = 1; r <= params; ++r) {
            g->setCells(1, r, QStringLiteral("param_%1").arg(r));
            g->setCells(3, r, QStringLiteral("说明%1").arg(r));
        }
    }
    b.window->PageControlParam->setCurrentIndex(4);
    // No reply is queued in this loop, which is why it does not go through runLoader.
    for (auto _ : state) {
        b.window->loadInterfacesTestData();
        QApplication::processEvents();
    }
}

// One interface of the tree, selected.
void selectInterface(Bench& b)
{
    b.page(kInterfacePage);
    // One top folder, no sub-folders and one interface, whose id is 1; interfaceDetailReply
    // answers for that same id.
    b.reply(interfaceReply(1, 0, 1));
    b.window->initInterfaces();
    b.window->TreeViewInterface->setSelected(b.window->TreeViewInterface->topLevelItem(0)->child(0));
}

// An interface whose POST, GET and header lists have `params` parameters each.
QByteArray interfaceDetailReply(int params)
{
    const TFormFunction f;
    QString list;
    for (int i = 1; i <= params; ++i) {
        if (i > 1)
            list += QLatin1Char('&');
        // A parameter is seven members separated by commas, and parameters are joined by an
        // ampersand. arg() fills every %1 at once, so the second one starts "param_2,值2,说明
        // 2,varchar,dict_2".
        list += QStringLiteral("param_%1,值%1,说明 %1,varchar,dict_%1,N,2024-05-02 08:00:00").arg(i);
    }
    // The list is encoded as a whole after joining, and the same text then serves as POST, GET and
    // header list.
    const std::string encoded = f.encodeChineseStr(list).toStdString();
    Json item { { "interfaceid", "1" }, { "interfacecode", "api_1" }, { "path", "/api/" },
        { "interfactype", "POST" }, { "descs", "%E8%AF%B4%E6%98%8E" }, { "parameterpost", encoded },
        { "parameterget", encoded }, { "headers", encoded } };
    // The explicit array keeps the single interface inside a list, the form the other replies have
    // too.
    return okReply(Json::array({ item }));
}

void BM_LoadGridInterfaces(benchmark::State& state)
{
    Bench b;
    selectInterface(b);
    // The argument counts the parameters in each of the three lists, so 300 means 900 parameters
    // in one reply.
    runLoader(state, b, interfaceDetailReply(int(state.range(0))), [&] { b.window->loadGridInterfaces(); });
}

void BM_InitInterfacesDebug(benchmark::State& state)
{
    Bench b;
    selectInterface(b);
    // The list is built before runLoader starts, for an interface that is already selected.
    Json data = Json::array();
    for (int i = 1; i <= state.range(0); ++i)
        data.push_back({ { "id", n(i) }, { "name", n("%E5%90%8D", i) }, { "expressions", n("a%3D", i) },
            { "returnvalue", n("%7B%22code%22%3A", i) } });
    runLoader(state, b, okReply(data), [&] { b.window->initInterfacesDebug(); });
}

void BM_LoadGridDataDictionary(benchmark::State& state)
{
    Bench b;
    b.page(kDictionaryPage);
    b.reply(dictionaryReply(10));
    b.window->initDataDictionary();
    // Dictionaries are children of a top-level node, so the first one is reached through child(0).
    // It has to be selected after the tree is loaded and before the values are asked for.
    b.window->TreeViewDictionary->setSelected(b.window->TreeViewDictionary->topLevelItem(0)->child(0));
    runLoader(state, b, valuesReply(int(state.range(0))), [&] { b.window->loadGridDataDictionary(); });
}

void BM_LoadGridErrorCode(benchmark::State& state)
{
    Bench b;
    b.page(kErrorCodePage);
    runLoader(state, b, valuesReply(int(state.range(0))), [&] { b.window->loadGridErrorCode(); });
}

void BM_LoadGridPrompt(benchmark::State& state)
{
    Bench b;
    b.page(kPromptPage);
    runLoader(state, b, valuesReply(int(state.range(0))), [&] { b.window->loadGridPrompt(); });
}

// Searching for the last table of a database tree of `range` nodes, from
// no selection, as the search box does.
void BM_FindTree(benchmark::State& state)
{
    Bench b;
    b.page(kDbPage);
    // A database and its 49 tables are 50 nodes, so the tree has exactly as many nodes as the
    // argument says.
    b.reply(dbReply(int(state.range(0)) / 50, 49));
    b.window->initDb();
    // Works out the id of the last table as dbReply numbers it: 25000 / 50 * 49 is 24500. It must
    // follow the 50 and 49 used above, or the search would look for another table or for none.
    const QString last = QStringLiteral("t_table_%1 ").arg(int(state.range(0)) / 50 * 49);
    for (auto _ : state) {
        // The previous run left its find selected. Clearing the selection gives each search the
        // same starting point.
        b.window->TreeViewDb->setSelected(nullptr);
        b.window->findTree(last, b.window->TreeViewDb);
        QApplication::processEvents();
    }
    // Hands the node count to the library, which needs it to fit the times to the linear growth
    // asked for at the registration.
    state.SetComplexityN(state.range(0));
}

// Switching projects with every tree and grid full.
void BM_CloseProject(benchmark::State& state)
{
    Bench b;
    const int items = int(state.range(0));
    // The bodies are made once and queued again in each round, since closing the project means
    // that the pages have to be filled anew.
    const QByteArray db = dbReply(items / 50, 50);
    const QByteArray interfaces = interfaceReply(items / 200, 9, 20);
    const QByteArray dictionaries = dictionaryReply(items);
    const QByteArray requirements = requirementReply(items / 100, 10, 10);
    const QByteArray notes = notesReply(items / 100, 10, 10);
    const QByteArray values = valuesReply(items);
    for (auto _ : state) {
        // Filling the pages takes place with the clock stopped, so only closing is counted.
        state.PauseTiming();
        b.page(kDbPage);
        b.reply(db);
        b.window->initDb();
        b.reply(interfaces);
        b.window->initInterfaces();
        b.reply(dictionaries);
        b.window->initDataDictionary();
        b.reply(requirements);
        b.window->initRequirement();
        b.reply(notes);
        b.window->initNotes();
        b.reply(values);
        b.window->loadGridErrorCode();
        b.reply(values);
        b.window->loadGridPrompt();
        // The repaints caused by the filling are worked off before the clock starts; otherwise
        // they would be charged to closeProject().
        QApplication::processEvents();
        state.ResumeTiming();
        b.window->closeProject();
        QApplication::processEvents();
    }
}

} // namespace

// Most loaders run at two sizes ten times apart, which shows how their time grows with the reply.
BENCHMARK(BM_InitDb)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitInterfaces)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitDataDictionary)->Arg(2000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowTreeTypeDb)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowTreeTypeDictionary)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitRequirement)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitNotes)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridDb)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDbTestData)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadInterfacesTestData)->Arg(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridInterfaces)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InitInterfacesDebug)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridDataDictionary)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridErrorCode)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGridPrompt)->Arg(10000)->Unit(benchmark::kMillisecond);
// The larger tree has four times the nodes of the smaller, the step that the limit for the search
// refers to.
BENCHMARK(BM_FindTree)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(BM_CloseProject)->Arg(20000)->Unit(benchmark::kMillisecond);
