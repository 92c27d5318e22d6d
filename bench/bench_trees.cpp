// The project trees and the check tree on large projects. Building the
// database tree (clear included) against parsing its reply: 2,000 databases of
// 50 tables should cost at most three times the parse. The tree search should
// grow linearly with the nodes: eight times the nodes at most 12 times the
// time (the search repeated, as the user presses it for the next match; the
// first search after a node is renamed, which reads the renamed text again,
// is measured beside it). Relabelling a shown, expanded tree should cost
// at most 1.5 times building it (clear, build, expand, lay out and paint, shown
// alike). The check tree's select-all then select-none should cost at most
// twice building the tree, and ten times the nodes at most twelve times the
// time.
#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "mainwindow/TreeBuilders.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// A database list reply with percent-encoded names, as the service sends it.
std::string dbReply(int databases, int tables)
{
    Json data = Json::array();
    int id = 1;
    for (int d = 0; d < databases; ++d) {
        Json tablesJson = Json::array();
        for (int t = 0; t < tables; ++t, ++id)
            tablesJson.push_back(
                { { "tableid", std::to_string(id) }, { "tablecode", "t_table_" + std::to_string(id) },
                    { "tablename", "%E7%94%A8%E6%88%B7" + std::to_string(t) }, { "maintable", "" },
                    { "updatetime", "2024-05-02 08:00:00" }, { "base", t % 2 ? "1" : "0" },
                    { "basetime", "2024-05-01 08:00:00" }, { "descs", "" }, { "position", "" } });
        data.push_back({ { "databaseid", std::to_string(100000 + d) },
            { "databasename", "%E4%B8%BB%E5%BA%93" + std::to_string(d) }, { "tables", tablesJson } });
    }
    return Json { { "code", "ok" }, { "data", data } }.dump();
}

Json dictionaryReply(int count)
{
    Json data = Json::array();
    for (int i = 1; i <= count; ++i)
        data.push_back({ { "datadictionaryid", std::to_string(i) }, { "code", "dict_" + std::to_string(i) },
            { "name", "%E5%AD%97%E5%85%B8" + std::to_string(i) }, { "type", i % 4 ? "0" : "1" },
            { "base", i % 2 ? "0" : "1" } });
    return Json { { "code", "ok" }, { "data", data } };
}

void showTree(QTreeWidget& tree)
{
    tree.resize(400, 700);
    tree.show();
    QApplication::processEvents();
}

// Everything a page does to show a freshly built tree: clear, build, expand,
// lay out and paint.
template <typename Build> void rebuild(QTreeWidget& tree, Build build)
{
    tree.clear();
    build();
    tree.expandAll();
    QApplication::processEvents();
}

void BM_ParseDbReply(benchmark::State& state)
{
    const std::string text = dbReply(int(state.range(0)), 50);
    for (auto _ : state) {
        Json parsed = Json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}

// The tree as the parse above is measured: clear and build, on a shown tree
// that lays itself out and paints.
void BM_BuildDbTree(benchmark::State& state)
{
    const Json reply = Json::parse(dbReply(int(state.range(0)), 50));
    TProjectTree tree;
    showTree(tree);
    for (auto _ : state) {
        tree.clear();
        treebuild::buildDbTree(tree, reply, QStringLiteral("codename"));
        QApplication::processEvents();
    }
}

void BM_BuildDbTreeShown(benchmark::State& state)
{
    const Json reply = Json::parse(dbReply(int(state.range(0)), 50));
    TProjectTree tree;
    showTree(tree);
    for (auto _ : state)
        rebuild(tree, [&] { treebuild::buildDbTree(tree, reply, QStringLiteral("codename")); });
    state.counters["nodes"] = double(state.range(0) * 51);
}

void BM_RelabelDbTreeShown(benchmark::State& state)
{
    const Json reply = Json::parse(dbReply(int(state.range(0)), 50));
    TProjectTree tree;
    showTree(tree);
    rebuild(tree, [&] { treebuild::buildDbTree(tree, reply, QStringLiteral("codename")); });
    const QString modes[] = { QStringLiteral("namecode"), QStringLiteral("codename") };
    int i = 0;
    for (auto _ : state) {
        treebuild::relabelDbTree(tree, reply, modes[i++ % 2]);
        QApplication::processEvents();
    }
}

void BM_BuildDictionaryTreeShown(benchmark::State& state)
{
    const Json reply = dictionaryReply(int(state.range(0)));
    TProjectTree tree;
    showTree(tree);
    for (auto _ : state)
        rebuild(tree, [&] {
            treebuild::addDictionaryRoots(tree);
            treebuild::buildDictionaryTree(tree, reply, QStringLiteral("codename"));
        });
}

void BM_RelabelDictionaryTreeShown(benchmark::State& state)
{
    const Json reply = dictionaryReply(int(state.range(0)));
    TProjectTree tree;
    showTree(tree);
    rebuild(tree, [&] {
        treebuild::addDictionaryRoots(tree);
        treebuild::buildDictionaryTree(tree, reply, QStringLiteral("codename"));
    });
    const QString modes[] = { QStringLiteral("namecode"), QStringLiteral("codename") };
    int i = 0;
    for (auto _ : state) {
        treebuild::relabelDictionaryTree(tree, reply, modes[i++ % 2]);
        QApplication::processEvents();
    }
}

// `folders` folders of 100 items each, added as the dialogs add them: boxes
// on before the nodes come.
void fillCheckTree(TCheckTreeview& tree, int folders)
{
    QList<QTreeWidgetItem*> tops;
    for (int f = 0; f < folders; ++f) {
        auto* folder = new QTreeWidgetItem(QStringList { QStringLiteral("folder %1").arg(f) });
        for (int i = 0; i < 100; ++i)
            new QTreeWidgetItem(folder, QStringList { QStringLiteral("item %1").arg(f * 100 + i) });
        tops.append(folder);
    }
    tree.addTopLevelItems(tops);
}

void BM_BuildCheckTree(benchmark::State& state)
{
    TCheckTreeview tree;
    tree.setChecked(true);
    showTree(tree);
    for (auto _ : state)
        rebuild(tree, [&] { fillCheckTree(tree, int(state.range(0))); });
    state.SetComplexityN(state.range(0) * 101);
}

void BM_CheckTreeSelectAllThenFree(benchmark::State& state)
{
    TCheckTreeview tree;
    tree.setChecked(true);
    showTree(tree);
    rebuild(tree, [&] { fillCheckTree(tree, int(state.range(0))); });
    for (auto _ : state) {
        tree.selectAll();
        tree.SelectAllFree();
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0) * 101);
}

void BM_FindTreeLastNode(benchmark::State& state)
{
    const Json reply = Json::parse(dbReply(int(state.range(0)), 50));
    TProjectTree tree;
    showTree(tree);
    treebuild::buildDbTree(tree, reply, QStringLiteral("codename"));
    QApplication::processEvents();
    const QString last = QStringLiteral("t_table_%1 ").arg(state.range(0) * 50);
    for (auto _ : state) {
        tree.setSelected(nullptr);
        benchmark::DoNotOptimize(findTreeNode(tree, last));
    }
    state.SetComplexityN(state.range(0) * 51);
}

// The first search after the tree changed: one node renamed, then searched.
void BM_FindTreeAfterChange(benchmark::State& state)
{
    const Json reply = Json::parse(dbReply(int(state.range(0)), 50));
    TProjectTree tree;
    showTree(tree);
    treebuild::buildDbTree(tree, reply, QStringLiteral("codename"));
    QApplication::processEvents();
    QTreeWidgetItem* first = tree.topLevelItem(0)->child(0);
    const QString labels[] = { first->text(0), first->text(0) + QStringLiteral(" ") };
    const QString last = QStringLiteral("t_table_%1 ").arg(state.range(0) * 50);
    int i = 0;
    for (auto _ : state) {
        first->setText(0, labels[i++ % 2]);
        tree.setSelected(nullptr);
        benchmark::DoNotOptimize(findTreeNode(tree, last));
    }
    state.SetComplexityN(state.range(0) * 51);
}

} // namespace

BENCHMARK(BM_ParseDbReply)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDbTree)->Arg(2000)->Unit(benchmark::kMillisecond);
// 2,000 databases of 50 tables: 102,000 nodes.
BENCHMARK(BM_BuildDbTreeShown)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelabelDbTreeShown)->Arg(20)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildDictionaryTreeShown)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelabelDictionaryTreeShown)->Arg(200)->Arg(20000)->Unit(benchmark::kMillisecond);
// 100 and 1,000 folders of 100 items: 10,100 and 101,000 nodes.
BENCHMARK(BM_BuildCheckTree)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTreeSelectAllThenFree)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindTreeLastNode)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_FindTreeAfterChange)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
