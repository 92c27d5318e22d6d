// The client against the test service on a large project, end to end: 20
// databases of 1,000 tables (20,000 tables), 5,000 interfaces in 100
// folders, 2,000 dictionaries, 1,000 error codes, prompts, requirements and
// notes, and the 30 fields of every table of the first database. The store
// is filled through its own code; the window logs in, opens the project on
// the database page and then loads every other page once as the user does
// (clicking its tab), shows the relation diagram of the first database's
// 1,000 tables and reloads the database page.
//
// For each step: the client's time (the step's wall time minus the time spent
// inside the transport, which holds the service's own work and the loopback
// transfer) against parsing the same reply bodies with nlohmann::json in the
// same run, and the client's peak resident memory during the step (the
// service runs in a process of its own). Freeing a replaced reply, which the
// client leaves to the idle loop after the new view is shown, is timed and
// shown apart, and so is showing each page again once it is loaded (no
// request, no reply: what showing the page costs by itself). Each figure is
// the median of three rounds, each round a fresh window in a fresh process,
// as the user starts the program. The reply bodies are kept on disk and
// parsed for the yardstick by the benchmark's parent process, outside the
// client's memory and heap.
//
// Limits: every page's first load and the project's opening at most 3 times
// the parse; the diagram of 1,000 tables at most 3 times; the reload at most
// 3 times. Memory: the opening peaks at no more than 100 MB and the diagram at
// no more than 270 MB.
#include "mainwindow/UnitLogin.h"
#include "mainwindow/UnitOpenProject.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "platform/IniFile.h"
#include "platform/ModalRunner.h"
#include "platform/UserSettings.h"
#include "service/ReleaseLater.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"
#include "testservice/DemoProject.h"
#include "testservice/Store.h"
#include "testservice/TestService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;
using SteadyClock = std::chrono::steady_clock;

constexpr int kDatabases = 20;
constexpr int kTablesPerDatabase = 1000;
constexpr int kFieldsPerTable = 30;
constexpr int kInterfaceFolders = 100;
constexpr int kInterfacesPerFolder = 50;
constexpr int kDictionaries = 2000;
constexpr int kOthers = 1000;
constexpr int kRounds = 3;

std::string num(long long v)
{
    return std::to_string(v);
}

// A prefix and a number ("t_table_17").
std::string num(const char* prefix, long long v)
{
    std::string s(prefix);
    s += std::to_string(v);
    return s;
}

std::string enc(const QString& text)
{
    return testservice::Store::encode(text).toStdString();
}

// ---- the project, through the store's own lists ----

Json databases()
{
    Json data = Json::array();
    int id = 1;
    for (int d = 1; d <= kDatabases; ++d) {
        Json tables = Json::array();
        for (int t = 0; t < kTablesPerDatabase; ++t, ++id)
            tables.push_back({ { "tableid", num(id) }, { "tablecode", num("t_table_", id) },
                { "tablename", enc(QStringLiteral("用户表%1").arg(id)) }, { "maintable", "" },
                { "descs", enc(QStringLiteral("说明")) }, { "updatetime", "2024-05-02 08:00:00" },
                { "basetime", "" }, { "base", t % 2 ? "1" : "0" }, { "position", "" } });
        data.push_back({ { "databaseid", num(d) }, { "databasename", enc(QStringLiteral("业务库%1").arg(d)) },
            { "descs", "" }, { "tables", std::move(tables) } });
    }
    return data;
}

Json fieldsOf(int tableId)
{
    Json fields = Json::array();
    for (int f = 1; f <= kFieldsPerTable; ++f)
        fields.push_back({ { "id", num(tableId * 100 + f) }, { "tableid", num(tableId) },
            { "code", num("field_", f) }, { "name", enc(QStringLiteral("字段%1").arg(f)) },
            { "datatype", f % 3 ? "varchar" : "decimal" }, { "length", f % 2 ? "32" : "0" },
            { "precisions", f % 3 ? "0" : "2" }, { "primarykey", f == 1 ? "Y" : "N" }, { "notnull", "N" },
            { "defaultvalue", "" }, { "comment", enc(QStringLiteral("注释")) }, { "isaddone", "N" },
            { "dictionarycode", "" }, { "ischinese", "N" } });
    return fields;
}

Json interfaceFolders()
{
    Json data = Json::array();
    int id = 1;
    for (int f = 1; f <= kInterfaceFolders; ++f) {
        Json list = Json::array();
        for (int i = 0; i < kInterfacesPerFolder; ++i, ++id)
            list.push_back({ { "interfaceid", num(id) }, { "interfacecode", num("api_", id) },
                { "interfacename", enc(QStringLiteral("接口%1").arg(id)) }, { "interfactype", "POST" },
                { "path", "api/" }, { "modelName", "" }, { "base", id % 3 ? "0" : "1" },
                { "ordernumber", num(i) }, { "createtime", "2024-04-20 10:00:00" },
                { "updatetime", "2024-04-20 10:00:00" }, { "basetime", "" } });
        data.push_back({ { "folderid", num(f) }, { "pareantid", f % 5 == 1 ? "0" : num(f - f % 5 + 1) },
            { "foldername", enc(QStringLiteral("目录%1").arg(f)) }, { "interfaces", std::move(list) } });
    }
    return data;
}

Json dictionaries()
{
    Json data = Json::array();
    for (int i = 1; i <= kDictionaries; ++i)
        data.push_back({ { "datadictionaryid", num(i) }, { "code", num("dict_", i) },
            { "name", enc(QStringLiteral("字典%1").arg(i)) }, { "type", i % 4 ? "0" : "1" },
            { "base", i % 2 ? "0" : "1" } });
    return data;
}

Json errorCodes()
{
    Json data = Json::array();
    for (int i = 1; i <= kOthers; ++i)
        data.push_back({ { "id", num(i) }, { "code", num("E", 10000 + i) },
            { "descs", enc(QStringLiteral("错误说明%1").arg(i)) } });
    return data;
}

Json prompts()
{
    Json data = Json::array();
    for (int i = 1; i <= kOthers; ++i)
        data.push_back({ { "id", num(i) }, { "code", num("P", 10000 + i) },
            { "name", enc(QStringLiteral("提示%1").arg(i)) },
            { "descs", enc(QStringLiteral("提示内容%1").arg(i)) } });
    return data;
}

// 100 folders in chains of five, ten documents each.
template <typename Item> Json folders(const char* idKey, const char* nameKey, const char* listKey, Item item)
{
    Json data = Json::array();
    int id = 1;
    for (int f = 1; f <= kOthers / 10; ++f) {
        Json list = Json::array();
        for (int i = 0; i < 10; ++i, ++id)
            list.push_back(item(id));
        data.push_back({ { idKey, num(f) }, { "pareantid", f % 5 == 1 ? "0" : num(f - 1) },
            { nameKey, enc(QStringLiteral("文件夹%1").arg(f)) }, { listKey, std::move(list) } });
    }
    return data;
}

void fillProject(testservice::Store& store)
{
    using testservice::demo::kProjectCode;
    testservice::demo::seed(store);
    store.setList(kProjectCode, QStringLiteral("DatabaseList"), databases());
    store.setList(kProjectCode, QStringLiteral("InterfacesFolderList"), interfaceFolders());
    store.setList(kProjectCode, QStringLiteral("DataDictionaryList"), dictionaries());
    store.setList(kProjectCode, QStringLiteral("ErrorCodeList"), errorCodes());
    store.setList(kProjectCode, QStringLiteral("PromptList"), prompts());
    store.setList(kProjectCode, QStringLiteral("RequirementFolderList"),
        folders("requirementfolderid", "requirementfoldername", "requirements", [](int id) {
            return Json { { "requirementid", num(id) }, { "requirementcode", num("R", id) },
                { "requirementname", enc(QStringLiteral("需求%1").arg(id)) }, { "content", "" },
                { "version", "1" }, { "base", "0" }, { "basetime", "" } };
        }));
    store.setList(kProjectCode, QStringLiteral("NotesFolderList"),
        folders("notesfolderid", "notesfoldername", "notess", [](int id) {
            return Json { { "notesid", num(id) }, { "notesname", enc(QStringLiteral("笔记%1").arg(id)) },
                { "content", "" } };
        }));
    // Only the diagram asks for fields: those of the first database's tables.
    for (int t = 1; t <= kTablesPerDatabase; ++t)
        store.setList(kProjectCode, QStringLiteral("FieldsList/%1").arg(t), fieldsOf(t));
}

// ---- measuring ----

// libcurl, with the time spent in each exchange and the bodies it brought.
// The bodies are written to a folder, "<step>-<n>", and parsed for the
// yardstick by the benchmark's parent process: neither holding them nor
// parsing them touches the client's memory.
class TimedTransport : public HttpTransport {
public:
    TimedTransport(HttpTransport& inner, const QString& folder)
        : m_inner(inner)
        , m_folder(folder)
    {
    }
    HttpResponse send(const HttpRequest& request) override
    {
        const auto start = SteadyClock::now();
        HttpResponse response = m_inner.send(request);
        QFile file(bodyFile(m_folder, step, m_saved++));
        if (file.open(QIODevice::WriteOnly))
            file.write(response.body);
        replyBytes += response.body.size();
        spent += SteadyClock::now() - start;
        return response;
    }
    // Starts the bodies of step `next`.
    void reset(int next)
    {
        spent = {};
        replyBytes = 0;
        step = next;
        m_saved = 0;
    }
    static QString bodyFile(const QString& folder, int step, int n)
    {
        return folder + QStringLiteral("/%1-%2").arg(step).arg(n);
    }

    SteadyClock::duration spent {};
    qsizetype replyBytes = 0;
    int step = 0;

private:
    HttpTransport& m_inner;
    QString m_folder;
    int m_saved = 0;
};

// The bodies a step brought, in the order they came.
std::vector<QByteArray> stepBodies(const QString& folder, int step)
{
    std::vector<QByteArray> read;
    for (int n = 0;; ++n) {
        QFile file(TimedTransport::bodyFile(folder, step, n));
        if (!file.open(QIODevice::ReadOnly))
            return read;
        read.push_back(file.readAll());
    }
}

long statusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return 0;
}

// Starts a new peak of the resident memory from the present. The heap is
// left as the program left it: handing its free pages back to the system
// first, as no run of the program does, would make the step fault them in
// again and time that.
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double ms(SteadyClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Parsing every JSON body of a step once, as the bare yardstick.
double parseMs(const std::vector<QByteArray>& bodies)
{
    const auto start = SteadyClock::now();
    for (const QByteArray& body : bodies) {
        nlohmann::json parsed
            = nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
        if (parsed.is_discarded())
            continue;
    }
    return ms(SteadyClock::now() - start);
}

void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

struct Figures {
    double clientMs = 0;
    double parseMs = 0;
    double peakMb = 0;
    double idleMs = 0; // freeing replaced replies once the view is shown
    double againMs = 0; // a loaded page shown again: no request, no reply
    qsizetype replyBytes = 0;
};

struct Step {
    const char* name;
    double limit; // times the parse
    double peakLimitMb; // 0: none
    std::vector<Figures> rounds;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One round: a fresh window through every step.
class Round {
public:
    Round(const int ports[2], TimedTransport& transport, std::vector<Figures>& figures)
        : m_ports(ports)
        , m_transport(transport)
        , m_figures(figures)
    {
    }

    bool run()
    {
        QTemporaryDir dir;
        TFormMain::setSystemPath(dir.path());
        IniFile ini(dir.path() + QStringLiteral("/configproject.ini"));
        const QString s = QStringLiteral("System");
        ini.writeString(s, QStringLiteral("ip"), testservice::TestService::host());
        ini.writeString(s, QStringLiteral("port"), QString::number(m_ports[0]));
        ini.writeString(s, QStringLiteral("ip2"), testservice::TestService::host());
        ini.writeString(s, QStringLiteral("port2"), QString::number(m_ports[1]));
        // The project opens on the database page.
        ini.writeString(s, QStringLiteral("lasttab"), QStringLiteral("1"));
        ini.writeString(s, QStringLiteral("postipindex"), QStringLiteral("0"));

        TFormFunction functions;
        FormFunction = &functions;
        ModalRunner::setHook([](QDialog& d) {
            if (auto* login = qobject_cast<TFormLogin*>(&d)) {
                login->EditUser->setText(testservice::demo::kUser);
                login->EditPassword->setText(testservice::demo::kPassword);
                login->ButtonLogin->click();
                return d.result();
            }
            if (auto* open = qobject_cast<TFormOpenProject*>(&d)) {
                const auto rows
                    = open->ListView->findItems(testservice::demo::kProjectName, Qt::MatchExactly, 0);
                if (!rows.isEmpty())
                    rows.front()->setSelected(true);
                open->ButtonOk->click();
                return d.result();
            }
            d.reject();
            return int(QDialog::Rejected);
        });
        auto window = std::make_unique<TFormMain>();
        auto http = std::make_unique<TFormHttp>(*window);
        FormHttp = http.get();
        TFormMain& w = *window;
        w.resize(1400, 900);
        bool ok = true;

        auto measure = [&](auto action) {
            m_transport.reset(int(m_figures.size()));
            settle();
            resetPeak();
            const long long idleBefore = releaselater::spentNs();
            const auto start = SteadyClock::now();
            action();
            settle();
            Figures f;
            // Replaced replies are freed once the new view is shown, on idle:
            // the user does not wait for it, so it is reported on its own.
            f.idleMs = double(releaselater::spentNs() - idleBefore) / 1e6;
            f.clientMs = ms(SteadyClock::now() - start - m_transport.spent) - f.idleMs;
            f.peakMb = statusKb("VmHWM") / 1024.0;
            f.replyBytes = m_transport.replyBytes;
            m_figures.push_back(f);
        };

        // Logging in and opening the project on the database page.
        measure([&] {
            w.show();
            QElapsedTimer waited;
            waited.start();
            while (!w.gProjectOpened && waited.elapsed() < 120000)
                QApplication::processEvents(QEventLoop::AllEvents, 50);
        });
        ok = ok && w.gProjectOpened && w.TreeViewDb->topLevelItemCount() == kDatabases;
        // Every other page, clicked once; then, from the database page, once
        // more, when showing it is all there is to do.
        for (int page : { 0, 2, 3, 4, 5, 6 }) {
            measure([&] { w.PageControl->setCurrentIndex(page); });
            w.PageControl->setCurrentIndex(1);
            settle();
            const auto start = SteadyClock::now();
            w.PageControl->setCurrentIndex(page);
            settle();
            m_figures.back().againMs = ms(SteadyClock::now() - start);
        }
        ok = ok && w.TreeViewInterface->topLevelItemCount() > 0
            && w.TreeViewDictionary->topLevelItemCount() > 0;
        // The diagram of the first database.
        w.PageControl->setCurrentIndex(1);
        w.TreeViewDb->setSelected(w.TreeViewDb->topLevelItem(0));
        settle();
        measure([&] { w.PageControlTable->setCurrentIndex(1); });
        ok = ok && w.hasLoadView;
        // The database page loaded again over its cached reply.
        w.PageControlTable->setCurrentIndex(0);
        settle();
        measure([&] { w.inittree(); });
        ok = ok && w.TreeViewDb->topLevelItemCount() == kDatabases;

        window.reset();
        http.reset();
        FormHttp = nullptr;
        FormFunction = nullptr;
        ModalRunner::setHook({});
        TFormMain::setSystemPath(QString());
        settle();
        return ok;
    }

private:
    const int* m_ports; // user centre, manage
    TimedTransport& m_transport;
    std::vector<Figures>& m_figures;
};

// The service in a process of its own, filled and listening; writes the
// user-centre and manage ports to `portsOut` and serves until `stopIn` closes.
[[noreturn]] void serve(int portsOut, int stopIn)
{
    {
        testservice::TestService service;
        testservice::Store store;
        fillProject(store);
        store.attach(service);
        const int ports[2] = { service.port(testservice::Listener::UserCentre),
            service.port(testservice::Listener::Manage) };
        if (write(portsOut, ports, sizeof ports) != sizeof ports)
            _exit(1);
        close(portsOut);
        char c;
        while (read(stopIn, &c, 1) > 0) { }
    }
    _exit(0);
}

// One round in a process of its own, as the user starts the program: no
// memory or cache is left over from an earlier round. The figures of every
// step come back through a pipe; none if a page did not load.
std::vector<Figures> runRound(int argc, char** argv, const int ports[2], std::size_t stepCount)
{
    QTemporaryDir bodies;
    int out[2];
    if (!bodies.isValid() || pipe(out) != 0)
        return {};
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        close(out[0]);
        int code = 1;
        {
            QApplication app(argc, argv);
            QTemporaryDir settingsDir;
            UserSettings::setRoot(settingsDir.path());
            ScriptedDialogs dialogs;
            TimedTransport transport(HttpTransport::instance(), bodies.path());
            HttpTransport::setInstance(&transport);
            std::vector<Figures> figures;
            Round round(ports, transport, figures);
            if (round.run() && figures.size() == stepCount) {
                const auto* bytes = reinterpret_cast<const char*>(figures.data());
                std::size_t left = figures.size() * sizeof(Figures);
                while (left > 0) {
                    const ssize_t n = write(out[1], bytes, left);
                    if (n <= 0)
                        break;
                    bytes += n;
                    left -= std::size_t(n);
                }
                code = left == 0 ? 0 : 1;
            }
            HttpTransport::setInstance(nullptr);
        }
        close(out[1]);
        _exit(code);
    }
    close(out[1]);
    std::vector<Figures> figures(stepCount);
    auto* bytes = reinterpret_cast<char*>(figures.data());
    std::size_t got = 0;
    while (got < stepCount * sizeof(Figures)) {
        const ssize_t n = read(out[0], bytes + got, stepCount * sizeof(Figures) - got);
        if (n <= 0)
            break;
        got += std::size_t(n);
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got != stepCount * sizeof(Figures) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    // The yardstick, here in the parent, on the bodies each step brought.
    for (std::size_t i = 0; i < stepCount; ++i) {
        const std::vector<QByteArray> read = stepBodies(bodies.path(), int(i));
        std::vector<double> parses;
        for (int k = 0; k < 3; ++k)
            parses.push_back(parseMs(read));
        figures[i].parseMs = median(parses);
    }
    return figures;
}

} // namespace

int main(int argc, char** argv)
{
    // The service is forked before any thread starts.
    int portsPipe[2];
    int stopPipe[2];
    if (pipe(portsPipe) != 0 || pipe(stopPipe) != 0)
        return 2;
    const pid_t service = fork();
    if (service < 0)
        return 2;
    if (service == 0) {
        close(portsPipe[0]);
        close(stopPipe[1]);
        serve(portsPipe[1], stopPipe[0]);
    }
    close(portsPipe[1]);
    close(stopPipe[0]);
    int ports[2] = { 0, 0 };
    std::size_t got = 0;
    while (got < sizeof ports) {
        const ssize_t n = read(portsPipe[0], reinterpret_cast<char*>(ports) + got, sizeof ports - got);
        if (n <= 0)
            return 2;
        got += std::size_t(n);
    }
    close(portsPipe[0]);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::vector<Step> steps {
        { "open the project (database page)", 3, 100, {} },
        { "requirement page", 3, 0, {} },
        { "interface page", 3, 0, {} },
        { "dictionary page", 3, 0, {} },
        { "error-code page", 3, 0, {} },
        { "prompt page", 3, 0, {} },
        { "notes page", 3, 0, {} },
        { "diagram of 1,000 tables", 3, 270, {} },
        { "database page reloaded", 3, 0, {} },
    };
    bool ok = true;
    for (int r = 0; r < kRounds; ++r) {
        const std::vector<Figures> figures = runRound(argc, argv, ports, steps.size());
        if (figures.size() != steps.size()) {
            std::printf("round %d: a page did not load\n", r + 1);
            ok = false;
            continue;
        }
        for (std::size_t i = 0; i < steps.size(); ++i)
            steps[i].rounds.push_back(figures[i]);
    }
    close(stopPipe[1]);
    waitpid(service, nullptr, 0);

    std::printf("%-34s %10s %10s %8s %6s %10s %9s %8s %8s  %s\n", "step (median of 3)", "client ms", "parse ms",
        "ratio", "limit", "reply KB", "peak MB", "idle ms", "again ms", "runs (client/parse/peak)");
    for (const Step& s : steps) {
        std::vector<double> client, parse, peak, ratio, idle, again;
        std::string runs;
        qsizetype bytes = 0;
        for (const Figures& f : s.rounds) {
            client.push_back(f.clientMs);
            parse.push_back(f.parseMs);
            peak.push_back(f.peakMb);
            idle.push_back(f.idleMs);
            again.push_back(f.againMs);
            ratio.push_back(f.parseMs > 0 ? f.clientMs / f.parseMs : 0);
            bytes = f.replyBytes;
            char one[64];
            std::snprintf(one, sizeof one, "%s%.1f/%.1f/%.0f", runs.empty() ? "" : " ", f.clientMs, f.parseMs, f.peakMb);
            runs += one;
        }
        const double r = median(ratio);
        const double p = median(peak);
        const bool within = r <= s.limit && (s.peakLimitMb == 0 || p <= s.peakLimitMb);
        ok = ok && within;
        std::printf("%-34s %10.1f %10.1f %8.2f %6.1f %10lld %9.1f %8.1f %8.1f  %s%s\n", s.name, median(client),
            median(parse), r, s.limit, static_cast<long long>(bytes / 1024), p, median(idle), median(again),
            runs.c_str(), within ? "" : "  OVER");
    }
    std::printf("%s\n", ok ? "all steps within their limits" : "some steps over their limits");
    return ok ? 0 : 1;
}
