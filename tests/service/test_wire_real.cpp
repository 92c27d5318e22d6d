// Requests through libcurl to the test service on loopback, as they arrive.
#include "common/TestSupport.h"
#include "service/OperationCalls.h"
#include "service/UnitHttp.h"
#include "service/Workspace.h"
#include "testservice/TestService.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <future>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testservice::Listener;
using testservice::Reply;
using testservice::TestService;

namespace {

void pointAt(Workspace& ws, const TestService& service)
{
    ws.gQzUcenterServer = service.baseAddress(Listener::UserCentre);
    ws.gQzmanageServer = service.baseAddress(Listener::Manage);
    ws.gTarnwickServer = service.baseAddress(Listener::Project);
    ws.gTarnwickImportServer = service.baseAddress(Listener::Import);
    ws.gToken = "tok";
    ws.gProjectId = "pm1";
    ws.gUserId = "li";
}

// A server on loopback that accepts every connection, reads what arrives and
// never answers.
class SilentServer {
public:
    SilentServer()
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_listen < 0 || bind(m_listen, reinterpret_cast<sockaddr*>(&address), size) != 0
            || listen(m_listen, 16) != 0
            || getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~SilentServer()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            close(m_listen);
    }
    int port() const { return m_port; }
    int requestsSeen() const { return m_seen; }

private:
    void serve()
    {
        std::vector<pollfd> fds { { m_listen, POLLIN, 0 } };
        while (!m_stop) {
            if (poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            for (std::size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) {
                    char buffer[4096];
                    if (read(fds[i].fd, buffer, sizeof buffer) > 0 && !m_counted[i - 1]) {
                        m_counted[i - 1] = true;
                        ++m_seen;
                    }
                }
            if (fds[0].revents & POLLIN) {
                const int c = accept(m_listen, nullptr, nullptr);
                if (c >= 0) {
                    fds.push_back({ c, POLLIN, 0 });
                    m_counted.push_back(false);
                }
            }
        }
        for (std::size_t i = 1; i < fds.size(); ++i)
            close(fds[i].fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_seen { 0 };
    std::vector<bool> m_counted;
    std::thread m_thread;
};

} // namespace

TEST(WireReal, EachServerGetsItsOwnRequests)
{
    TestService service;
    testsupport::ScopedUserSettings settings;
    Workspace ws;
    pointAt(ws, service);
    TFormHttp http(ws);
    const struct {
        const char* name;
        QStringList args;
        Listener listener;
        const char* method;
        const char* path;
    } cases[] = {
        { "login", { "li", "pw", "5.3.6" }, Listener::UserCentre, "POST", "/qzucenter/Login" },
        { "GetAuth", {}, Listener::Manage, "GET", "/qzmanage/GetAuth" },
        { "DatabaseList", {}, Listener::Project, "GET", "/tarnwick/DatabaseList" },
        { "DatabaseListImport", { "pm0" }, Listener::Import, "GET", "/tarnwick/DatabaseList" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service.clearLog();
        callOperation(http, QString::fromLatin1(c.name), c.args);
        const auto log = service.requests();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].listener, c.listener);
        EXPECT_EQ(log[0].method.toStdString(), c.method);
        EXPECT_EQ(log[0].path().toStdString(), c.path);
    }
}

TEST(WireReal, PostBodyArrivesByteForByte)
{
    TestService service;
    service.script(Listener::Project, "/tarnwick/TableNew", Reply::json(R"({"code":"ok","id":"42"})"));
    Workspace ws;
    pointAt(ws, service);
    TFormHttp http(ws);

    EXPECT_EQ(callOperation(http, "TableNew", { "7", "a b", "中 %", "", "x&y" }), "ok");
    const auto log = service.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method.toStdString(), "POST");
    EXPECT_EQ(log[0].target.toStdString(), "/tarnwick/TableNew");
    EXPECT_EQ(log[0].header("Content-Type").toStdString(), "application/x-www-form-urlencoded");
    EXPECT_EQ(log[0].body.toStdString(),
        "Token=tok&TerminalSource=client&projectid=pm1&databaseid=7&tablecode=a+b&"
        "tablename=%25E4%25B8%25AD%2B%2525&maintable=&descs=x%2526y");
    EXPECT_EQ(ws.newTableId, 42);
}

TEST(WireReal, GetTargetArrivesRaw)
{
    TestService service;
    Workspace ws;
    pointAt(ws, service);
    TFormHttp http(ws);

    EXPECT_EQ(callOperation(http, "CreateTestFromTable", { "t_user", "a b#c&d%中" }), "ok");
    callOperation(http, "DatabaseGetIdByName", { "中 %" });
    const auto log = service.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method.toStdString(), "GET");
    EXPECT_EQ(log[0].target.toStdString(),
        "/tarnwick/CreateTestFromTable?Token=tok&TerminalSource=client&projectid=pm1&"
        "tablecode=t_user&fieldname=a%20b%23c%26d%\xE4\xB8\xAD");
    EXPECT_EQ(log[1].target.toStdString(),
        "/tarnwick/DatabaseGetIdByName?Token=tok&TerminalSource=client&projectid=pm1&"
        "databasename=%E4%B8%AD+%25");
    EXPECT_TRUE(log[0].body.isEmpty());
}

// The read time-out bounds the wait for data: a server silent for six seconds
// is waited out by an 8000 ms operation and not by a 5000 ms one.
TEST(WireReal, ReadTimeOutWaitsForDataAsLongAsTheOperationAllows)
{
    TestService service;
    Reply silent = Reply::json(R"({"code":"ok","data":[{"x":"1"}]})");
    silent.delayMs = 6000;
    service.script(Listener::Project, "/tarnwick/DataDictionaryCopy", silent);
    service.script(Listener::Project, "/tarnwick/DataDictionaryList", silent);
    Workspace ws;
    pointAt(ws, service);
    TFormHttp http(ws);

    EXPECT_EQ(callOperation(http, "DataDictionaryCopy", {}), "ok");
    ASSERT_TRUE(ws.gJsonDataDictionaryCopy);
    EXPECT_EQ((*ws.gJsonDataDictionaryCopy)["data"][0]["x"], "1");

    const JsonRef before
        = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json { { "code", "ok" } });
    ws.gJsonDataDictionary = before;
    EXPECT_EQ(callOperation(http, "DataDictionaryList", {}), "");
    EXPECT_EQ(ws.gJsonDataDictionary, before);
    EXPECT_EQ(*ws.gJsonDataDictionary, (nlohmann::ordered_json { { "code", "ok" } }));
}

// A server that takes the request and stays silent is given up on at the
// operation's time-out, for a POST (whose form body goes out first) as for a
// GET. Both run at once to keep the wait short.
TEST(WireReal, ASilentServerIsGivenUpOnAtTheTimeOutForPostAndGet)
{
    SilentServer server;
    ASSERT_GT(server.port(), 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1/tarnwick/").arg(server.port());
    const struct {
        const char* name;
        QStringList args;
    } cases[] = {
        { "TableNew", { "7", "t_user", "用户", "", "说明" } }, // POST, 5000 ms
        { "DatabaseList", {} }, // GET, 5000 ms
    };
    std::vector<std::future<std::pair<QString, double>>> runs;
    for (const auto& c : cases)
        runs.push_back(std::async(std::launch::async, [&base, &c] {
            Workspace ws;
            ws.gTarnwickServer = base;
            ws.gToken = "tok";
            ws.gProjectId = "pm1";
            TFormHttp http(ws);
            const auto start = std::chrono::steady_clock::now();
            const QString code = callOperation(http, QString::fromLatin1(c.name), c.args);
            const std::chrono::duration<double, std::milli> waited = std::chrono::steady_clock::now() - start;
            return std::make_pair(code, waited.count());
        }));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto [code, waitedMs] = runs[i].get();
        EXPECT_EQ(code, "");
        EXPECT_GE(waitedMs, 4500.0);
        EXPECT_LE(waitedMs, 5500.0);
    }
    EXPECT_EQ(server.requestsSeen(), 2);
}

// A redirect is not followed, and an error status or a dropped connection is a
// failure, whatever the body says: the cache stays as it was.
TEST(WireReal, RedirectsErrorStatusesAndDroppedConnectionsFail)
{
    TestService service;
    Reply moved = Reply::json(R"({"code":"ok","data":[]})", 302);
    moved.headers.append(qMakePair(QByteArray("Location"), QByteArray("/tarnwick/DataDictionaryCopy")));
    Reply refused = Reply::json(R"({"code":"ok","data":[]})", 500);
    Reply dropped;
    dropped.closeWithoutReply = true;
    Workspace ws;
    pointAt(ws, service);
    TFormHttp http(ws);
    const JsonRef before = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json { { "old", 1 } });

    for (const Reply& reply : { moved, refused, dropped }) {
        SCOPED_TRACE(reply.status);
        service.clearLog();
        service.script(Listener::Project, "/tarnwick/DatabaseList", reply);
        ws.gJsonDb = before;
        EXPECT_EQ(callOperation(http, "DatabaseList", {}), "");
        EXPECT_EQ(ws.gJsonDb, before);
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_EQ(service.requests()[0].path().toStdString(), "/tarnwick/DatabaseList");
    }
}

TEST(WireReal, ReplyIsReadInItsDeclaredCharset)
{
    TestService service;
    Reply gbk = Reply::json("{\"code\":\"ok\",\"data\":[{\"databasename\":\"\xBF\xE2\"}]}");
    gbk.contentType = "application/json;charset=GBK";
    service.script(Listener::Project, "/tarnwick/DatabaseList", gbk);
    Reply raw = Reply::json("\xBF\xE2 ok");
    raw.contentType = "text/plain; charset=GBK";
    service.script(Listener::Project, "/tarnwick/CheckJson", raw);
    Workspace ws;
    pointAt(ws, service);
    TFormHttp http(ws);

    EXPECT_EQ(callOperation(http, "DatabaseList", {}), "ok");
    ASSERT_TRUE(ws.gJsonDb);
    EXPECT_EQ((*ws.gJsonDb)["data"][0]["databasename"], "库");
    EXPECT_EQ(http.CheckJson("{}"), "库 ok");
}

// An empty configuration file leaves the user-centre address without a host.
TEST(WireReal, LoginWithoutAHostFailsWithTheEmptyCode)
{
    testsupport::ScopedUserSettings settings;
    Workspace ws;
    ws.gQzUcenterServer = "http://:/qzucenter/";
    TFormHttp http(ws);
    EXPECT_EQ(http.login("li", "pw", "5.3.6"), "");
    EXPECT_EQ(ws.gLogin, "1");
    EXPECT_EQ(ws.gToken, "");
}

// The client talks to the service directly: a proxy named in the environment
// would change the request line the service receives.
TEST(WireReal, ProxiesOfTheEnvironmentAreNotUsed)
{
    TestService service;
    Workspace ws;
    pointAt(ws, service);
    TFormHttp http(ws);
    const QByteArray saved = qgetenv("http_proxy");
    const bool had = qEnvironmentVariableIsSet("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:9");
    const QString result = callOperation(http, "DatabaseList", {});
    if (had)
        qputenv("http_proxy", saved);
    else
        qunsetenv("http_proxy");
    EXPECT_EQ(result, "ok");
    const auto log = service.requests();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].target.startsWith("/tarnwick/DatabaseList?"));
}
