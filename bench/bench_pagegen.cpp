// Building one generated page for a function of 500 fields (edit and detail
// forms, data grid, the table list data; no drop-downs, so no service calls),
// against loading and saving the finished page with pugixml in the same run.
// Limit: building at most three times the load and save.
#include "business/PageGenerator.h"
#include "business/PageXml.h"
#include "service/UnitHttp.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;

// The page id 1515234567 is part of every component name here, and build() puts the same id
// together again, so the two must change together. Each component stands twice: in nameList and as
// an element of its own under componet.
const char* const kTemplate
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><page><nameList>"
      "<name>page1515234567_jLabel1</name><name>page1515234567_jPanel1</name>"
      "<name>page1515234567_jDataGrid1</name><name>page1515234567_jDialog1</name>"
      "<name>page1515234567_jHtmlForm1</name><name>page1515234567_jDialog2</name>"
      "<name>page1515234567_jHtmlForm2</name></nameList><componet>"
      "<page1515234567_jLabel1><name>page1515234567_jLabel1</name><type>TJLabel</type>"
      "<text>t</text></page1515234567_jLabel1>"
      "<page1515234567_jPanel1><name>page1515234567_jPanel1</name><type>TJPanel</type>"
      "</page1515234567_jPanel1>"
      "<page1515234567_jDataGrid1><name>page1515234567_jDataGrid1</name><type>TJDataGrid</type>"
      "<pareant>page1515234567_jPanel1</pareant><datatable/></page1515234567_jDataGrid1>"
      "<page1515234567_jDialog1><name>page1515234567_jDialog1</name><type>TJDialog</type>"
      "</page1515234567_jDialog1>"
      "<page1515234567_jHtmlForm1><name>page1515234567_jHtmlForm1</name><type>TJHtmlForm</type>"
      "</page1515234567_jHtmlForm1>"
      "<page1515234567_jDialog2><name>page1515234567_jDialog2</name><type>TJDialog</type>"
      "</page1515234567_jDialog2>"
      "<page1515234567_jHtmlForm2><name>page1515234567_jHtmlForm2</name><type>TJHtmlForm</type>"
      "</page1515234567_jHtmlForm2></componet></page>";

// 500 fields with percent-encoded names, every kind of input but drop-downs.
Json fields()
{
    // The index i % 7 relies on exactly seven entries; adding one means changing the modulus in
    // the loop below. Field 9, for example, takes entry 2, "DateTime".
    static const char* const sources[]
        = { "", "dateSelect", "DateTime", "memo", "popSelect", "dateBetween", "" };
    Json data = Json::array();
    // Every fiftieth field is a filter field, from 0 to 450, which makes ten of the 500.
    for (int i = 0; i < 500; ++i)
        data.push_back({ { "name", "%E5%90%8D%E7%A7%B0" + std::to_string(i) },
            { "dictionarycode", sources[i % 7] }, { "isfilter", i % 50 == 0 ? "Y" : "N" } });
    return Json { { "code", "ok" }, { "data", data } };
}

// The members' order matters: http and gen are built with a reference to ws, and gen with one to
// http, so ws has to come first and go last.
struct Run {
    Workspace ws;
    TFormHttp http { ws };
    PageGenerator gen { ws, http };

    Run()
    {
        // The field list is made here, once, so that the timed build() only reads it.
        ws.gJsonField = std::make_shared<Json>(fields());
        // These are name suffixes without the page id; build() adds the id in front of gDataGrid
        // itself. They have to match the components in kTemplate.
        gen.gDataGrid = QStringLiteral("_jDataGrid1");
        gen.gEditDialog = QStringLiteral("_jDialog1");
        gen.gInfoDialog = QStringLiteral("_jDialog2");
        gen.gListData = QStringLiteral("表格");
    }

    void build()
    {
        const int id = 1515234567;
        const QString P = QStringLiteral("page1515234567");
        // Starting from the template again keeps the runs alike: without it a run would work on
        // the page the last one filled. The template's load is therefore part of the measured
        // time.
        gen.XMLDocumentPage->loadText(kTemplate);
        const Json& json = *ws.gJsonField;
        gen.XMLDocumentPage->setProperty(P + QStringLiteral("_jLabel1"), "text", QStringLiteral("订单"));
        gen.add_DataTableData(json, id, P + gen.gDataGrid);
        gen.add_EditDialog(json, id, P + QStringLiteral("_jHtmlForm1"), 0);
        gen.add_InfoDialog(json, id, P + QStringLiteral("_jHtmlForm2"), 0);
        gen.option_ShowButtonIcon();
        gen.option_ListData(id);
    }
};

void BM_BuildPage500Fields(benchmark::State& state)
{
    Run run;
    for (auto _ : state) {
        run.build();
        benchmark::DoNotOptimize(run.gen.XMLDocumentPage->componentCount());
    }
    state.counters["components"] = run.gen.XMLDocumentPage->componentCount();
}
BENCHMARK(BM_BuildPage500Fields)->Unit(benchmark::kMillisecond);

void BM_LoadAndSaveFinishedPage(benchmark::State& state)
{
    Run run;
    run.build();
    // The page is built and saved once before the loop, so only loading and saving that text is
    // timed.
    const QByteArray finished = pagexml::saveText(run.gen.XMLDocumentPage->xml());
    pugi::xml_document doc;
    for (auto _ : state) {
        pagexml::loadText(doc, finished);
        benchmark::DoNotOptimize(pagexml::saveText(doc).size());
    }
    state.counters["bytes"] = double(finished.size());
}
BENCHMARK(BM_LoadAndSaveFinishedPage)->Unit(benchmark::kMillisecond);

} // namespace
