/*
 * Drives the HTTP test service, the echo server and the fault switch over real connections to
 * localhost and checks both ends of each exchange. A test sets up replies, sends requests through
 * libcurl, then compares what came back with what the server logged. Transport result and HTTP
 * status are kept apart, so a dropped connection, a timeout and an error reply can be told from
 * each other. Each test builds its own server, so ports, scripts and logs are not shared between
 * tests; within a test the log and the armed replies carry over from request to request, and the
 * order of calls matters.
 */
#include "common/TestSupport.h"
#include "testservice/EchoServer.h"
#include "testservice/FaultSwitch.h"
#include "testservice/TestService.h"

#include <QElapsedTimer>
#include <atomic>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>

using namespace testservice;

namespace {

// Outcome of one exchange. When the transport fails before any reply, result holds the error while
// status stays 0 and body and contentType stay empty, so result has to be checked before the rest
// means anything.
struct Fetched {
    CURLcode result = CURLE_OK;
    long status = 0;
    QByteArray body;
    QByteArray contentType;
};

// Write callback for libcurl, which may deliver one reply in several pieces; each is appended to
// the QByteArray passed as the data pointer. It also serves as the header callback, which has the
// same signature.
size_t collect(char* data, size_t size, size_t count, void* out)
{
    static_cast<QByteArray*>(out)->append(data, qsizetype(size * count));
    // Any other return value makes libcurl abort the transfer with a write error.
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
    // A null list is a valid start: the first append creates it. With no headers it stays null,
    // and libcurl sends just its own defaults.
    curl_slist* list = nullptr;
    for (const QByteArray& h : headers)
        list = curl_slist_append(list, h.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    // Setting the post fields turns the request into a POST. PUT and DELETE take the same path and
    // have only their verb replaced further down, so they carry a body in the same way. Without a
    // Content-Type among the headers libcurl labels the body application/x-www-form-urlencoded.
    if (method != "GET") {
        // libcurl keeps this pointer and does not copy the bytes, so body must stay alive until
        // the transfer is done.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.constData());
        // The explicit size lets a body contain zero bytes. Measured as a C string, the four bytes
        // 01 00 ff 00 would be sent as one.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(body.size()));
    }
    if (method != "GET" && method != "POST")
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
    f.result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &f.status);
    // The string belongs to the curl handle and is null when the reply had no Content-Type, so it
    // is copied before the cleanup below.
    char* type = nullptr;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    f.contentType = type ? QByteArray(type) : QByteArray();
    // The handle refers to this list during the transfer, so it is freed only after the perform
    // call.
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
    // A set drops duplicates, so a size of 4 at the end proves that no two listeners share a port.
    // Project and Import have the same prefix, which leaves the port as their only difference.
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
    // The escapes show whether anything was decoded on the way to the log: one decoding would turn
    // %25E4 into %E4, and both + and %20 into a space. The body below mixes single and double
    // escapes for the same reason.
    const QByteArray target = "/tarnwick/DatabaseList?Token=t%25E4&TerminalSource=client&x=a+b%20c";
    const QByteArray body = "Token=tok&name=%25E4%25B8%25AD+a&code=%E4%B8%AD%2Bx&empty=";
    for (Listener listener : allListeners()) {
        SCOPED_TRACE(listenerName(listener).toStdString());
        // Emptied for each listener, so the total over all listeners must equal this listener's
        // three requests. A request logged under a second listener as well would raise the total.
        service.clearLog();
        const QString origin = QStringLiteral("http://localhost:%1").arg(service.port(listener));
        ASSERT_EQ(fetch("GET", origin + QString::fromLatin1(target)).result, CURLE_OK);
        ASSERT_EQ(fetch("POST", origin + "/qzmanage/NotesNew", body,
                      { "Content-Type: application/x-www-form-urlencoded", "X-Probe: 1" })
                      .result,
            CURLE_OK);
        // The length is given because the literal holds zero bytes; without it the array would end
        // after the first byte.
        ASSERT_EQ(fetch("PUT", origin + "/object/a.rvf", QByteArray("\x01\x00\xff\x00", 4)).status, 200);

        const std::vector<LoggedRequest> log = service.requests(listener);
        // Stops the test here on a wrong count, as the indexing below would otherwise run past the
        // end.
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
        // Sent as X-Probe and Content-Type, looked up in another case: header names match without
        // regard to case.
        EXPECT_EQ(log[1].header("X-PROBE"), "1");
        // The client sent no such header, so the log must not show one added on the server side.
        EXPECT_TRUE(log[1].header("REMOTE_ADDR").isEmpty());
        EXPECT_EQ(log[2].method, "PUT");
        EXPECT_EQ(log[2].body, QByteArray("\x01\x00\xff\x00", 4));
        EXPECT_EQ(log[2].listener, listener);
    }
    EXPECT_EQ(service.lastRequest()->method, "PUT");
    service.clearLog();
    EXPECT_FALSE(service.lastRequest().has_value());
}

// Checks the order in which reply sources are asked: a one-time script, a lasting script, the
// backend, then the default reply.
TEST(TestService, AnswersFromScriptsThenBackendThenDefault)
{
    TestService service;
    Reply lasting = Reply::json(R"({"code":"210"})");
    Reply once = Reply::json("busy", 503);
    once.contentType = "text/plain;charset=GBK";
    // The lasting script is set before the one-time reply for the same path, so the 503 coming
    // first below is due to its kind and not to the order of registration.
    service.script(Listener::Project, "/tarnwick/TableNew", lasting);
    service.scriptOnce(Listener::Project, "/tarnwick/TableNew", once);
    service.setBackend([](const LoggedRequest& r) -> std::optional<Reply> {
        if (r.path() == "/tarnwick/DatabaseList")
            return Reply::json(R"({"code":"ok","data":[{"id":"1"}]})");
        // An empty optional means the backend has no answer, and the request falls through to the
        // default reply, as GetAuth does below.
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
    // The rows must run in order, since the first one uses up the queued 503. The second adds ?x=1
    // and still gets the lasting script, because scripts match on the path without the query.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rest);
        const Fetched f = fetch("GET", address(service, c.listener, QString::fromLatin1(c.rest)));
        ASSERT_EQ(f.result, CURLE_OK);
        EXPECT_EQ(f.status, c.status);
        EXPECT_EQ(f.body, c.body);
        EXPECT_EQ(f.contentType, c.contentType);
    }

    // With scripts and backend both gone, TableNew, which was scripted until now, can be answered
    // only by the new default: status 404 and code 999.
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
    // libcurl hands over each header line with its line ending, so the check below can look for
    // the complete line, CRLF included.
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
    // libcurl reports this when the connection closes before a single byte of reply, which sets it
    // apart from a refused connection or an empty 200.
    EXPECT_EQ(f.result, CURLE_GOT_NOTHING);
    // The request is logged even though it got no reply.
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
    // Started before the request, so connection time counts too; only the lower bound of 400 ms is
    // checked, and a slow machine cannot fail it.
    timer.start();
    const Fetched waited = fetch("GET", address(service, Listener::Manage, "GetAuth"));
    EXPECT_EQ(waited.result, CURLE_OK);
    EXPECT_EQ(waited.body, R"({"code":"ok"})");
    EXPECT_GE(timer.elapsed(), 400);

    slow.delayMs = 3000;
    service.script(Listener::Manage, "/qzmanage/GetAuth", slow);
    // The client gives up after 200 ms of a 3000 ms delay, so the service is destroyed while that
    // reply is still pending.
    EXPECT_EQ(fetch("GET", address(service, Listener::Manage, "GetAuth"), {}, {}, 200).result,
        CURLE_OPERATION_TIMEDOUT);
    // Stopping the service does not wait for the remaining silence.
}

// The inner block puts the service's destructor inside the measured time. The client leaves after
// 300 ms with nearly 60 s of delay remaining, so a destructor that sat out the delay would overrun
// the 30 s limit.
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
    // Among the rows are a boundary that does not occur in the body, a multipart type with no
    // boundary and a body that is no form at all. A server that parsed forms would reject or alter
    // these; the echo has to return them byte for byte.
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
        // With exceptions turned off, malformed JSON gives a discarded value that is no object, so
        // the next line fails with the body in its message instead of throwing.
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

// Each mode armed by hand applies to the next request of its operation alone:
// the store is asked or not as the mode says, the reply is what the mode
// makes of it, the log tells the fault, and the request after it is answered
// as usual.
TEST(FaultSwitch, EachArmedModeAppliesOnceToItsOperation)
{
    TestService service;
    // Guards logged: the line callback runs while the service handles a request, apart from the
    // thread of the test that reads and clears the list. The counter below is atomic for the same
    // reason.
    std::mutex mutex;
    QStringList logged;
    FaultSwitch faults([&](const QString& line) {
        std::lock_guard lock(mutex);
        logged << line;
    });
    std::atomic<int> taken { 0 };
    service.setBackend(faults.wrap([&](const LoggedRequest& r) -> std::optional<Reply> {
        if (!r.path().endsWith("/TableNew"))
            return Reply::json(R"({"code":"ok","data":[]})");
        // Counts only TableNew requests that reach the backend, whatever the switch then does to
        // the reply. This is how the test tells a write that was stored from one that was not.
        ++taken;
        return Reply::json(R"({"code":"ok","id":"900100"})");
    }));
    const QString write = address(service, Listener::Project, QStringLiteral("TableNew"));
    const QString read = address(service, Listener::Project, QStringLiteral("DatabaseList?projectid=p1"));
    // The control path follows the port directly, without a listener prefix. It is called on the
    // Manage listener, yet the faults it arms hit TableNew on Project.
    const QString control = QStringLiteral("http://localhost:%1%2").arg(service.port(Listener::Manage))
        .arg(QLatin1String(FaultSwitch::kPath));

    // To the client lost and noreply look the same, a connection closed without reply; only stored
    // separates them. body and type are compared as prefixes, so the empty ones match anything and
    // those rows rest on result and the counter.
    const struct {
        const char* mode;
        bool stored;
        CURLcode result;
        QByteArray body;
        QByteArray type;
    } cases[] = {
        { "lost", true, CURLE_GOT_NOTHING, "", "" },
        { "bareok", true, CURLE_OK, R"({"code":"ok"})", "application/json" },
        { "refused", false, CURLE_OK, R"({"code":"999"})", "application/json" },
        { "noreply", false, CURLE_GOT_NOTHING, "", "" },
        { "html", false, CURLE_OK, "<html>", "text/html" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        {
            // The lock is held only for the clearing. Kept during the requests below, it would
            // block the line callback, and with it the reply being waited for.
            std::lock_guard lock(mutex);
            logged.clear();
        }
        const Fetched armed
            = fetch("GET", control + QStringLiteral("?op=TableNew&mode=%1").arg(QLatin1String(c.mode)));
        ASSERT_EQ(armed.result, CURLE_OK);
        EXPECT_EQ(armed.body, R"({"code":"ok"})");

        // Another operation passes untouched.
        EXPECT_EQ(fetch("GET", read).body, R"({"code":"ok","data":[]})");
        // Taken anew in each round, since the counter runs on through all modes. For lost it rises
        // by 1 at the faulted request and by 2 after the next; for refused it rises by 0 and then
        // by 1.
        const int before = taken;
        const Fetched hit
            = fetch("POST", write, "projectid=p1&tablecode=t_audit&tablename=%E5%AE%A1%E8%AE%A1");
        EXPECT_EQ(hit.result, c.result);
        EXPECT_EQ(taken - before, c.stored ? 1 : 0);
        EXPECT_TRUE(hit.body.startsWith(c.body)) << hit.body.constData();
        EXPECT_TRUE(hit.contentType.startsWith(c.type)) << hit.contentType.constData();

        const Fetched next = fetch("POST", write, "projectid=p1&tablecode=t_audit2");
        EXPECT_EQ(next.result, CURLE_OK);
        EXPECT_EQ(next.body, R"({"code":"ok","id":"900100"})");
        EXPECT_EQ(taken - before, c.stored ? 2 : 1);

        std::lock_guard lock(mutex);
        const QString all = logged.join(QLatin1Char('\n'));
        // Counts faults of any mode, and the next check counts those of this mode. Both being 1
        // means that exactly one fault was applied and that it was the armed one, though two
        // TableNew requests were sent.
        EXPECT_EQ(logged.filter(QStringLiteral("fault applied: TableNew ")).size(), 1) << qPrintable(all);
        EXPECT_EQ(
            logged.filter(QStringLiteral("fault applied: TableNew %1 ").arg(QLatin1String(c.mode))).size(), 1);
        // Compares a whole line, not a part of one. The name was sent as %E5%AE%A1%E8%AE%A1 and
        // must appear decoded in the log.
        EXPECT_TRUE(
            logged.contains(QStringLiteral("project TableNew projectid=p1 tablecode=t_audit tablename=审计")))
            << qPrintable(all);
    }

    // A count arms as many requests; a mode it does not know arms nothing.
    EXPECT_EQ(fetch("GET", control + QStringLiteral("?op=TableNew&mode=refused&count=2")).result, CURLE_OK);
    // With a count of 2, a=1 and a=2 are refused and a=3 is answered as usual.
    EXPECT_EQ(fetch("POST", write, "a=1").body, R"({"code":"999"})");
    EXPECT_EQ(fetch("POST", write, "a=2").body, R"({"code":"999"})");
    EXPECT_EQ(fetch("POST", write, "a=3").body, R"({"code":"ok","id":"900100"})");
    EXPECT_EQ(fetch("GET", control + QStringLiteral("?op=TableNew&mode=slow")).status, 400);
    // The usual answer here shows that the rejected mode left nothing armed.
    EXPECT_EQ(fetch("POST", write, "a=4").body, R"({"code":"ok","id":"900100"})");
}
