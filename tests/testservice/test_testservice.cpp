#include "common/TestSupport.h"
#include "testservice/EchoServer.h"
#include "testservice/TestService.h"

#include <QElapsedTimer>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace testservice;

namespace {

struct Fetched {
    CURLcode result = CURLE_OK;
    long status = 0;
    QByteArray body;
    QByteArray contentType;
};

size_t collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    return size * count;
}

// A bare libcurl exchange, so these tests depend on nothing of the client.
Fetched fetch(const QByteArray& method, const QString& url, const QByteArray& body = {},
    const QList<QByteArray>& headers = {}, long timeoutMs = 10000)
{
    Fetched f;
    CURL* curl = curl_easy_init();
    const QByteArray u = url.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, u.constData());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &f.body);
    curl_slist* list = nullptr;
    for (const QByteArray& h : headers)
        list = curl_slist_append(list, h.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    }
    if (method != "GET" && method != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
    f.result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    f.contentType = type ? QByteArray(type) : QByteArray();
    curl_slist_free_all(list);
    curl_easy_cleanup(curl);
    return f;
}

QString address(const TestService& service, Listener listener, const QString& rest)
{
    return service.baseAddress(listener) + rest;
}

} // namespace

TEST(TestService, ListenersHaveTheirOwnPortsAndPrefixes)
{
    TestService service;
    const struct {
        Listener listener;
        const char* prefix;
    } cases[] = { { Listener::UserCentre, "/qzucenter/" }, { Listener::Manage, "/qzmanage/" },
        { Listener::Project, "/tarnwick/" }, { Listener::Import, "/tarnwick/" } };
    QSet<int> ports;
    for (const auto& c : cases) {
        const int port = service.port(c.listener);
        ports.insert(port);
        EXPECT_EQ(service.baseAddress(c.listener),
            QStringLiteral("http://localhost:%1%2").arg(port).arg(QLatin1String(c.prefix)));
    }
    EXPECT_EQ(ports.size(), 4);
}

TEST(TestService, LogsEveryRequestRawOnTheListenerItReached)
{
    TestService service;
    const QByteArray target = "/tarnwick/DatabaseList?Token=t%25E4&TerminalSource=client&x=a+b%20c";
    const QByteArray body = "Token=tok&name=%25E4%25B8%25AD+a&code=%E4%B8%AD%2Bx&empty=";
    for (Listener listener : allListeners()) {
        SCOPED_TRACE(listenerName(listener).toStdString());
        service.clearLog();
        const QString origin = QStringLiteral("http://localhost:%1").arg(service.port(listener));
        ASSERT_EQ(fetch("GET", origin + QString::fromLatin1(target)).result, CURLE_OK);
        ASSERT_EQ(fetch("POST", origin + "/qzmanage/NotesNew", body,
                      { "Content-Type: application/x-www-form-urlencoded", "X-Probe: 1" })
                      .result,
            CURLE_OK);
        ASSERT_EQ(fetch("PUT", origin + "/object/a.rvf", QByteArray("\x01\x00\xff\x00", 4)).status, 200);

        const std::vector<LoggedRequest> log = service.requests(listener);
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(service.requests().size(), 3u);
        EXPECT_EQ(log[0].method, "GET");
        EXPECT_EQ(log[0].target, target);
        EXPECT_EQ(log[0].path(), "/tarnwick/DatabaseList");
        EXPECT_EQ(log[0].query(), "Token=t%25E4&TerminalSource=client&x=a+b%20c");
        EXPECT_TRUE(log[0].body.isEmpty());
        EXPECT_EQ(log[1].method, "POST");
        EXPECT_EQ(log[1].target, "/qzmanage/NotesNew");
        EXPECT_EQ(log[1].body, body);
        EXPECT_EQ(log[1].header("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(log[1].header("X-PROBE"), "1");
        EXPECT_TRUE(log[1].header("REMOTE_ADDR").isEmpty());
        EXPECT_EQ(log[2].method, "PUT");
        EXPECT_EQ(log[2].body, QByteArray("\x01\x00\xff\x00", 4));
        EXPECT_EQ(log[2].listener, listener);
    }
    EXPECT_EQ(service.lastRequest()->method, "PUT");
    service.clearLog();
    EXPECT_FALSE(service.lastRequest().has_value());
}

TEST(TestService, AnswersFromScriptsThenBackendThenDefault)
{
    TestService service;
    Reply lasting = Reply::json(R"({"code":"210"})");
    Reply once = Reply::json("busy", 503);
    once.contentType = "text/plain;charset=GBK";
    service.script(Listener::Project, "/tarnwick/TableNew", lasting);
    service.scriptOnce(Listener::Project, "/tarnwick/TableNew", once);
    service.setBackend([](const LoggedRequest& r) -> std::optional<Reply> {
        if (r.path() == "/tarnwick/DatabaseList")
            return Reply::json(R"({"code":"ok","data":[{"id":"1"}]})");
        return std::nullopt;
    });

    const struct {
        Listener listener;
        const char* rest;
        long status;
        const char* body;
        const char* contentType;
    } cases[] = {
        // the queued reply goes first, once
        { Listener::Project, "TableNew", 503, "busy", "text/plain;charset=GBK" },
        { Listener::Project, "TableNew?x=1", 200, R"({"code":"210"})", "application/json;charset=UTF-8" },
        { Listener::Project, "TableNew", 200, R"({"code":"210"})", "application/json;charset=UTF-8" },
        // a script belongs to its listener
        { Listener::Import, "TableNew", 200, R"({"code":"ok","data":[]})", "application/json;charset=UTF-8" },
        { Listener::Project, "DatabaseList", 200, R"({"code":"ok","data":[{"id":"1"}]})",
            "application/json;charset=UTF-8" },
        { Listener::Manage, "GetAuth", 200, R"({"code":"ok","data":[]})", "application/json;charset=UTF-8" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        const Fetched f = fetch("GET", address(service, c.listener, QString::fromLatin1(c.rest)));
        ASSERT_EQ(f.result, CURLE_OK);
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.body, c.body);
        EXPECT_EQ(f.contentType, c.contentType);
    }

    service.clearScripts();
    service.setBackend({});
    service.setDefaultReply(Reply::json(R"({"code":"999"})", 404));
    const Fetched f = fetch("POST", address(service, Listener::Project, "TableNew"), "a=1");
    EXPECT_EQ(f.status, 404);
    EXPECT_EQ(f.body, R"({"code":"999"})");
}

TEST(TestService, ExtraReplyHeadersAreSent)
{
    TestService service;
    Reply r = Reply::json("x");
    r.headers.append(qMakePair(QByteArray("X-Oss-Request-Id"), QByteArray("abc")));
    service.script(Listener::UserCentre, "/qzucenter/login", r);
    QByteArray seen;
    CURL* curl = curl_easy_init();
    const QByteArray url = address(service, Listener::UserCentre, "login").toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &seen);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    QByteArray body;
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
    curl_easy_cleanup(curl);
    EXPECT_TRUE(seen.contains("X-Oss-Request-Id: abc\r\n")) << seen.toStdString();
}

TEST(TestService, ClosesWithoutReplyWhenScripted)
{
    TestService service;
    Reply closed;
    closed.closeWithoutReply = true;
    service.script(Listener::Project, "/tarnwick/TableNew", closed);
    const Fetched f = fetch("POST", address(service, Listener::Project, "TableNew"), "code=a");
    EXPECT_EQ(f.result, CURLE_GOT_NOTHING);
    ASSERT_EQ(service.requests().size(), 1u);
    EXPECT_EQ(service.requests()[0].body, "code=a");
    // the listener keeps serving
    EXPECT_EQ(fetch("GET", address(service, Listener::Project, "DatabaseList")).status, 200);
}

TEST(TestService, DelaysTheReply)
{
    TestService service;
    Reply slow = Reply::json(R"({"code":"ok"})");
    slow.delayMs = 400;
    service.script(Listener::Manage, "/qzmanage/GetAuth", slow);

    QElapsedTimer timer;
    timer.start();
    const Fetched waited = fetch("GET", address(service, Listener::Manage, "GetAuth"));
    EXPECT_EQ(waited.result, CURLE_OK);
    EXPECT_EQ(waited.body, R"({"code":"ok"})");
    EXPECT_GE(timer.elapsed(), 400);

    slow.delayMs = 3000;
    service.script(Listener::Manage, "/qzmanage/GetAuth", slow);
    EXPECT_EQ(fetch("GET", address(service, Listener::Manage, "GetAuth"), {}, {}, 200).result,
        CURLE_OPERATION_TIMEDOUT);
    // Stopping the service does not wait for the remaining silence.
}

TEST(TestService, StopsWhileARequestWaits)
{
    QElapsedTimer timer;
    timer.start();
    {
        TestService service;
        Reply slow;
        slow.delayMs = 60000;
        service.script(Listener::Project, "/tarnwick/ViewList", slow);
        EXPECT_EQ(fetch("GET", address(service, Listener::Project, "ViewList"), {}, {}, 300).result,
            CURLE_OPERATION_TIMEDOUT);
    }
    EXPECT_LT(timer.elapsed(), 30000);
}

// Whatever body a POST, PUT or DELETE carries comes back in the echo as it
// was sent, multipart forms (well formed or not) among them.
TEST(EchoServer, EchoesEveryBodyItTakesAsSent)
{
    EchoServer echo;
    const QByteArray multipart = "--b0undary\r\n"
                                 "Content-Disposition: form-data; name=\"title\"\r\n\r\n"
                                 "标题\r\n"
                                 "--b0undary\r\n"
                                 "Content-Disposition: form-data; name=\"file\"; filename=\"a.txt\"\r\n"
                                 "Content-Type: text/plain\r\n\r\n"
                                 "line 1\r\nline 2\r\n"
                                 "--b0undary--\r\n";
    const struct {
        const char* method;
        QByteArray type;
        QByteArray body;
        QByteArray secondType = {};
    } cases[] = {
        { "POST", "multipart/form-data; boundary=b0undary", multipart },
        { "PUT", "multipart/form-data; boundary=b0undary", multipart },
        { "POST", "multipart/form-data; boundary=other", multipart },
        { "POST", "multipart/form-data", "a=1" },
        { "POST", "application/x-www-form-urlencoded", "a=1&b=%E4%B8%AD" },
        { "DELETE", "text/plain", "x" },
        // Sent twice, the later one a form.
        { "POST", "text/plain", multipart, "multipart/form-data; boundary=b0undary" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.method + (" " + c.type.toStdString()));
        echo.clearLog();
        QList<QByteArray> headers { "Content-Type: " + c.type };
        if (!c.secondType.isEmpty())
            headers << "Content-Type: " + c.secondType;
        const Fetched f = fetch(c.method, echo.baseAddress() + "form", c.body, headers);
        ASSERT_EQ(f.result, CURLE_OK);
        EXPECT_EQ(f.status, 200) << f.body.toStdString();
        const auto json = nlohmann::ordered_json::parse(f.body.toStdString(), nullptr, false);
        ASSERT_TRUE(json.is_object()) << f.body.toStdString();
        EXPECT_EQ(json.value("body", std::string()), c.body.toStdString());
        // Headers echo as one object: the last of a name stands.
        EXPECT_EQ(json["headers"].value("Content-Type", std::string()),
            (c.secondType.isEmpty() ? c.type : c.secondType).toStdString());
        ASSERT_EQ(echo.requests().size(), 1u);
        EXPECT_EQ(echo.requests()[0].body, c.body);
    }
}
