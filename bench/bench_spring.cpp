// A Spring Cloud run against a Spring Boot run over the same 200 tables of 20
// fields and the shipped templates: copying, renaming and filling every
// table's files (the service is not asked; the field list is in the dialog).
// Boot shares one tree among all tables and should stay within three times
// Cloud's cost.
#include "codegen/SpringBootManager.h"
#include "codegen/SpringCloudManager.h"
#include "codegen/UnitCreateCode.h"
#include "service/UnitFunction.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kTables = 200;
constexpr int kFields = 20;

Json fields()
{
    const char* types[] = { "int", "varchar", "datetime", "bigint", "decimal" };
    Json data = Json::array();
    for (int i = 0; i < kFields; ++i) {
        Json f = { { "code", "field" + std::to_string(i) }, { "name", "%E5%AD%97%E6%AE%B5" },
            { "datatype", types[i % 5] }, { "primarykey", i == 0 ? "Y" : "N" },
            { "isfilter", i % 4 == 1 ? "Y" : "N" }, { "islist", i % 3 == 0 ? "Y" : "N" },
            { "dictionarycode", i % 6 == 3 ? "Customer.name" : (i % 6 == 0 ? "status" : "") } };
        data.push_back(f);
    }
    return { { "code", "ok" }, { "data", data } };
}

void run(benchmark::State& state, TSpringManager& manager, const QString& kind)
{
    QTemporaryDir out;
    auto dialog = std::make_unique<TFormCreateCode>();
    dialog->jsonFields = std::make_shared<Json>(fields());
    manager.setModelPath(QStringLiteral(PM_SOURCE_DIR "/resources/createcode/models/") + kind);
    manager.setTargetFilePath(out.path());
    manager.setJava_classPath(QStringLiteral(".oa"));
    for (auto _ : state) {
        TFormFunction().DeleteDirFile(manager.TargetFilePath());
        for (int t = 0; t < kTables; ++t) {
            const QString code = QStringLiteral("t_table%1").arg(t);
            manager.setTableCode_real(code);
            manager.setTableCode_big(QStringLiteral("T_table%1").arg(t));
            manager.setTableCode_low(code);
            manager.setTableName(QStringLiteral("表%1").arg(t));
            manager.PrepareTableFiles();
            manager.FillTableFiles();
        }
    }
}

void BM_SpringCloudRun(benchmark::State& state)
{
    run(state, *SpringCloudManager(), QStringLiteral("springcloud"));
}

void BM_SpringBootRun(benchmark::State& state)
{
    run(state, *SpringBootManager(), QStringLiteral("springboot"));
}

} // namespace

BENCHMARK(BM_SpringCloudRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpringBootRun)->Unit(benchmark::kMillisecond);
