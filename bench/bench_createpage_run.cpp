// A single-mode generation run of 200 functions of 20 fields (field lists
// from a recording transport) into a project whose main.xml holds 5,000
// pages, against loading and saving that main.xml with pugixml 200 times in
// the same run, with the dialog shown as the user sees it. Limit: the run at
// most three times the pugixml load and save.
#include "business/FormCreatePage.h"
#include "business/PageXml.h"
#include "platform/HttpTransport.h"
#include "service/UnitHttp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

// 10 modules of 20 functions make the 200 functions of a run. The tree listing, the queued
// replies, the final check and the load and save loop all derive their counts from these two
// constants.
constexpr int kModules = 10;
constexpr int kFunctionsPerModule = 20;
constexpr int kFields = 20;
constexpr int kEntries = 5000;

void write(const QString& path, const QByteArray& text)
{
    // QFile does not create missing folders, so the parent path is made first. Truncate then drops
    // whatever an earlier run left in the file.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(text);
}

QByteArray mainXml()
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<project>\n\t<treeView>\n";
    // Ids count up from 1400000000. Every tenth entry is a root with parent 0, and the nine after
    // it hang below it: entry 23 gets parent 1400000020. That makes 500 groups of ten.
    for (int i = 0; i < kEntries; ++i) {
        const QByteArray id = QByteArray::number(1400000000 + i);
        out += "\t\t<tree>\n\t\t\t<id>" + id + "</id>\n\t\t\t<name>页面" + id + "</name>\n\t\t\t<pareantId>"
            + (i % 10 == 0 ? QByteArray("0") : QByteArray::number(1400000000 + i - i % 10))
            + "</pareantId>\n\t\t\t<fliename>page" + id + ".xml</fliename>\n\t\t\t<htmlfile>page" + id
            + ".html</htmlfile>\n\t\t\t<update>2026-03-01T08:00:00Z</update>\n\t\t\t<updateNote></"
              "updateNote>\n"
              "\t\t\t<user>u1</user>\n\t\t\t<object>no</object>\n\t\t\t<objectNote>no</objectNote>\n\t\t</"
              "tree>\n";
    }
    return out + "\t</treeView>\n</project>\n";
}

// A small list template and the fixed templates, enough for every step.
void writeModels(const QString& system)
{
    // Paths are joined by plain concatenation, so the system path must end in a slash.
    const QString models = system + QStringLiteral("createpage/models/");
    // The model refers to its components by suffix, such as _jDataGrid1. Each suffix named here
    // needs a matching component in the page template written below, where it carries the prefix
    // "pagelist".
    write(models + QStringLiteral("models.xml"),
        "<models><Bootstrap><model><name>列表</name><type>list</type><preview>p.bmp</preview>"
        "<folder>list</folder><file>pagelist.xml</file><editDialog>_jDialog1</editDialog>"
        "<infoDialog>_jDialog2</infoDialog><businessLable>_jLabel1</businessLable>"
        "<dataGrid>_jDataGrid1</dataGrid><listParent>_jPanel2</listParent><editParent>_jHtmlForm1</"
        "editParent>"
        "<infoParent>_jHtmlForm2</infoParent><filterParent>_jPanel1</filterParent><filterAlign>right</"
        "filterAlign>"
        "<filterDelete>_jPanel1</filterDelete><pathNav>_jPathNavigation1</pathNav></model></Bootstrap></"
        "models>");
    QByteArray names, components;
    const std::pair<const char*, const char*> parts[] = { { "_jLabel1", "TJLabel" },
        { "_jPathNavigation1", "TJPathNavigation" }, { "_jPanel1", "TJPanel" }, { "_jPanel2", "TJPanel" },
        { "_jDataGrid1", "TJDataGrid" }, { "_jButton1", "TJButton" }, { "_jDialog1", "TJDialog" },
        { "_jHtmlForm1", "TJHtmlForm" }, { "_jDialog2", "TJDialog" }, { "_jHtmlForm2", "TJHtmlForm" } };
    for (const auto& [suffix, type] : parts) {
        // The full name, for example pagelist_jDataGrid1, appears three times: in the name list,
        // as the component's element and in its inner name. Building all three from one variable
        // keeps them in step.
        const QByteArray name = QByteArray("pagelist") + suffix;
        names += "<name>" + name + "</name>";
        QByteArray extra;
        // Two kinds carry more than name, type and parent: the path navigation gets a list of two
        // entries, the button a caption and an html id, here pagelist_jButton1_add.
        if (QByteArray(type) == "TJPathNavigation")
            extra = "<list><name><listname>a</listname><listname>b</listname></name></list>";
        if (QByteArray(type) == "TJButton")
            extra = "<text>新增</text><htmlId>" + name + "_add</htmlId>";
        components += "<" + name + "><name>" + name + "</name><type>" + type + "</type><pareant></pareant>"
            + extra + "</" + name + ">";
    }
    write(models + QStringLiteral("list/pagelist.xml"),
        "<page><nameList>" + names + "</nameList><componet>" + components + "</componet></page>");
    // These three templates are valid pages without a single component.
    for (const char* name : { "pageblank", "pageform", "pageinfo" })
        write(models + QStringLiteral("public/%1.xml").arg(QLatin1String(name)),
            "<page><nameList/><componet/></page>");
    // The menu page has one menu component whose tree parts are all present but empty.
    write(models + QStringLiteral("public/page6666.xml"),
        "<page><nameList><name>page6666_jMenuV1</name></nameList><componet><page6666_jMenuV1>"
        "<name>page6666_jMenuV1</name><type>TJMenuV</type><tree><treeview/><treeId/><treeLinkId/>"
        "<treeTargetId/><treeActionId/><icon/><badge/><buttonColor/><isTitle/></tree>"
        "</page6666_jMenuV1></componet></page>");
}

QByteArray treeListing()
{
    // One application on level 1, then each module on level 2 followed by its functions on level
    // 3. Ids run on without gaps: module M0 is 100, its functions 101 to 120, and M1 is 121. In
    // all that is 1 + 10 + 200 = 211 lines.
    QByteArray out = "1,App,1\r\n";
    int id = 100;
    for (int m = 0; m < kModules; ++m) {
        out += QByteArray::number(id++) + ",M" + QByteArray::number(m) + ",2\r\n";
        for (int f = 0; f < kFunctionsPerModule; ++f)
            out += QByteArray::number(id++) + ",F" + QByteArray::number(f) + ",3\r\n";
    }
    return out;
}

QByteArray fieldList()
{
    QByteArray data;
    for (int i = 0; i < kFields; ++i) {
        if (i)
            data += ',';
        // Of the 20 fields, 1, 5, 9, 13 and 17 have the date dictionary, and 0, 5, 10 and 15 are
        // filters, so field 5 is both.
        data += "{\"name\":\"%E5%AD%97%E6%AE%B5" + QByteArray::number(i) + "\",\"dictionarycode\":\""
            + (i % 4 == 1 ? "dateSelect" : "") + "\",\"isfilter\":\"" + (i % 5 == 0 ? "Y" : "N") + "\"}";
    }
    return "{\"code\":\"ok\",\"type\":\"default\",\"functionname\":\"%E5%8A%9F%E8%83%BD\",\"data\":[" + data
        + "]}";
}

// Members are initialised in the order they are declared, and some build on earlier ones: system
// on dir, target on system, http on ws. Keep that order. Destruction runs backwards, so the
// temporary folder goes last.
struct Setup {
    QTemporaryDir dir;
    QString system = dir.path() + QLatin1Char('/');
    QString target = system + QStringLiteral("project/");
    QByteArray main = mainXml();
    RecordingTransport transport;
    Workspace ws;
    TFormHttp http { ws };

    Setup()
    {
        // The templates and the workspace settings are filled in here, before a benchmark can
        // construct a dialog on them.
        writeModels(system);
        ws.gSystemPath = system;
        ws.gTarnwickServer = QStringLiteral("http://pj:3/tarnwick/");
        ws.gUserId = QStringLiteral("u1");
        HttpTransport::setInstance(&transport);
        resetProject();
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the transport still exists.
    ~Setup() { HttpTransport::setInstance(nullptr); }

    // Puts the project back to its starting state. Without it a second run would begin with a
    // main.xml already changed by the first, and pages left over would spoil the file count.
    void resetProject()
    {
        write(target + QStringLiteral("main.xml"), main);
        write(target + QStringLiteral("process.xml"), "<process><new/></process>");
        QDir(target + QStringLiteral("pages")).removeRecursively();
    }
};

void BM_SingleModeRun200Functions(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        // Resetting the project, queueing the replies and preparing the dialog stay out of the
        // measured time.
        state.PauseTiming();
        s.resetProject();
        // One tree listing as plain text, then one field list for each of the 200 functions. The
        // replies must be queued before the dialog is created and run.
        s.transport.reply(treeListing(), "text/plain;charset=UTF-8");
        for (int i = 0; i < kModules * kFunctionsPerModule; ++i)
            s.transport.reply(fieldList());
        TFormCreatePage form(s.ws, s.http);
        // The form lives on the stack, so Qt must not delete it when it closes.
        form.setAttribute(Qt::WA_DeleteOnClose, false);
        form.loadModelStyle(QStringLiteral("list"));
        // The top node is the application, which has every module and function below it.
        form.TreeViewLeft->setCurrentItem(form.TreeViewLeft->topLevelItem(0));
        form.selectTree();
        form.gTargetPath = s.target;
        form.show();
        // The first painting is done while the clock is stopped; the repaint after the run is
        // timed.
        QApplication::processEvents();
        state.ResumeTiming();
        form.createPageAll();
        QApplication::processEvents();
        benchmark::DoNotOptimize(form.gPageNumCreate);
        state.PauseTiming();
        // 200 functions must be counted, and 10 × (20 + 1) + 1 = 211 files must lie in the pages
        // folder, as many as the tree listing has lines. This keeps a run that stopped early from
        // passing as a fast one.
        if (form.gPageNumCreate != kModules * kFunctionsPerModule
            || QDir(s.target + QStringLiteral("pages")).entryList(QDir::Files).size()
                != kModules * (kFunctionsPerModule + 1) + 1)
            state.SkipWithError("the run did not write every page");
        // The form is destroyed after this point, at the end of the loop body, so its teardown is
        // timed.
        state.ResumeTiming();
    }
}
// A fixed count of three stops the library from repeating the run until its minimum time is
// reached.
BENCHMARK(BM_SingleModeRun200Functions)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadAndSaveMainXml200Times(benchmark::State& state)
{
    // Provides the same main.xml of 5,000 entries that a generation run starts with.
    Setup s;
    const QString path = s.target + QStringLiteral("main.xml");
    pugi::xml_document doc;
    for (auto _ : state) {
        // One load and one save per function, so an iteration here stands directly against one
        // whole generation run.
        for (int i = 0; i < kModules * kFunctionsPerModule; ++i) {
            pagexml::load(doc, path);
            pagexml::save(doc, path);
        }
        benchmark::DoNotOptimize(doc.document_element());
    }
}
BENCHMARK(BM_LoadAndSaveMainXml200Times)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
