// The requirement import's check tree on a large parent project: 5,000
// folders in chains up to 10 deep holding 20,000 documents. Building the tree
// (clear included, check boxes given, the tree shown and repainted) should
// cost at most three times parsing the folder list reply.
#include "controls/UnitCheckTreeview.h"
#include "mainwindow/TreeBuilders.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kFolders = 5000;
constexpr int kDepth = 10;
constexpr int kDocumentsPerFolder = 4;

// Folder i starts a new chain every kDepth folders, otherwise it sits in
// folder i - 1; the service lists the deepest folders first, so that the
// tree cannot be built in a single pass over the list.
std::string folderReply()
{
    Json data = Json::array();
    int documentId = 1;
    for (int i = kFolders; i >= 1; --i) {
        const int parent = (i - 1) % kDepth == 0 ? 0 : i - 1;
        Json documents = Json::array();
        for (int d = 0; d < kDocumentsPerFolder; ++d, ++documentId)
            documents.push_back({ { "requirementid", std::to_string(documentId) }, { "requirementcode", "" },
                { "requirementname", "%E9%9C%80%E6%B1%82" + std::to_string(documentId) },
                { "base", d == 0 ? "1" : "0" }, { "basetime", "" } });
        data.push_back(
            { { "requirementfolderid", std::to_string(i) }, { "pareantid", std::to_string(parent) },
                { "requirementfoldername", "%E6%96%87%E4%BB%B6%E5%A4%B9" + std::to_string(i) },
                { "requirements", documents } });
    }
    return Json { { "code", "ok" }, { "data", data } }.dump();
}

void BM_ParseRequirementFolderReply(benchmark::State& state)
{
    const std::string text = folderReply();
    for (auto _ : state) {
        Json parsed = Json::parse(text);
        benchmark::DoNotOptimize(parsed);
    }
}

// What the import does with the parsed reply: the emptied check tree filled
// to any depth, every node with its box.
void BM_BuildRequirementImportTree(benchmark::State& state)
{
    const Json reply = Json::parse(folderReply());
    TCheckTreeview tree;
    tree.setChecked(true);
    tree.resize(600, 800);
    tree.show();
    QApplication::processEvents();
    for (auto _ : state) {
        tree.clear();
        treebuild::buildRequirementTree(tree, reply, QString());
        benchmark::DoNotOptimize(tree.topLevelItemCount());
        QApplication::processEvents();
    }
    state.counters["nodes"] = double(kFolders + kFolders * kDocumentsPerFolder);
}

} // namespace

BENCHMARK(BM_ParseRequirementFolderReply)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildRequirementImportTree)->Unit(benchmark::kMillisecond);
