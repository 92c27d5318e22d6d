// Requests through libcurl to the test service on loopback, as they arrive.
#include "common/TestSupport.h"
#include "platform/HttpTransport.h"
#include "service/OperationCalls.h"
#include "service/UnitHttp.h"
#include "service/Workspace.h"
#include "testservice/TestService.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <functional>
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

// Gives the four address members their own listeners of the one service, so a request sent to the
// wrong server shows up in the log. The fixed token and project are what the literal targets and
// bodies below expect as Token=tok and projectid=pm1.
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
    // The address leaves the port at 0, so the kernel picks a free one and getsockname reads it
    // back. If a socket call fails, port() stays 0 and no thread runs; a test has to check port()
    // before using the server.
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
    // Order matters: the thread polls m_listen, so it is stopped and joined before that descriptor
    // is closed. The flag is noticed within one poll round, about 20 ms.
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
    // One thread serves all connections. fds[0] is the listening socket, and the connection at
    // fds[i] has its flag at m_counted[i - 1], so both vectors must grow together.
    void serve()
    {
        std::vector<pollfd> fds { { m_listen, POLLIN, 0 } };
        while (!m_stop) {
            if (poll(fds.data(), fds.size(), 20) <= 0)
                continue;
            for (std::size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) {
                    char buffer[4096];
                    // A request may arrive in several reads, such as head and form body apart. The
                    // flag counts it once per connection, and a read of 0 or an error counts
                    // nothing.
                    if (read(fds[i].fd, buffer, sizeof buffer) > 0 && !m_counted[i - 1]) {
                        m_counted[i - 1] = true;
                        ++m_seen;
                    }
                }
            // New connections are taken after the loop over the old ones, since push_back may move
            // the array and a new entry has no poll result yet.
            if (fds[0].revents & POLLIN) {
                const int c = accept(m_listen, nullptr, nullptr);
                if (c >= 0) {
                    fds.push_back({ c, POLLIN, 0 });
                    m_counted.push_back(false);
                }
            }
        }
        // Accepted connections stay open until the server stops. Closing one earlier would end the
        // client's wait with a dropped connection instead of a time-out.
        for (std::size_t i = 1; i < fds.size(); ++i)
            close(fds[i].fd);
    }

    int m_listen = -1;
    int m_port = 0;
    // These two are shared between threads: the destructor sets m_stop and the test reads m_seen
    // while serve() runs. m_counted needs no guard because only the serving thread touches it.
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_seen { 0 };
    std::vector<bool> m_counted;
    std::thread m_thread;
};

// A server on loopback that takes one connection and hands it to `serve`,
// which talks raw HTTP on it.
class OneConnectionServer {
public:
    // A receiveBuffer of 0 keeps the system's default size. As with SilentServer, a failed socket
    // call leaves port() at 0 and starts no thread.
    explicit OneConnectionServer(std::function<void(int)> serve, int receiveBuffer = 0)
    {
        m_listen = socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0)
            return;
        // Set on the listening socket before listen(), because the accepted connection inherits
        // its buffer size from there.
        if (receiveBuffer > 0)
            setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(m_listen, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(m_listen, 4) != 0
            || getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // The callback is copied into the thread, which outlives the constructor's parameter.
        // Whatever the callback captures by reference must outlive this server.
        m_thread = std::thread([this, serve] {
            pollfd p { m_listen, POLLIN, 0 };
            // Bounded to ten seconds so that the join in the destructor ends even when no client
            // ever connects.
            if (poll(&p, 1, 10000) <= 0)
                return;
            const int c = accept(m_listen, nullptr, nullptr);
            if (c < 0)
                return;
            serve(c);
            close(c);
        });
    }
    // The join waits until the callback has returned, so once the server is destroyed, a test can
    // read what the callback wrote without a lock.
    ~OneConnectionServer()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_listen >= 0)
            close(m_listen);
    }
    QByteArray url() const { return "http://127.0.0.1:" + QByteArray::number(m_port) + "/tarnwick/x"; }
    int port() const { return m_port; }

private:
    int m_listen = -1;
    int m_port = 0;
    std::thread m_thread;
};

// Reads the request head and `bodyBytes` of body, `chunk` bytes a read with
// `pause` between reads; the bytes of body read.
std::size_t readRequest(int fd, std::size_t bodyBytes, std::size_t chunk = 65536,
    std::chrono::milliseconds pause = std::chrono::milliseconds(0))
{
    // A closed connection or a read error ends the loop early and returns the bytes counted so
    // far, so a caller that expects a body should compare the result with the size it sent.
    std::vector<char> buffer(chunk);
    std::string head;
    std::size_t body = 0;
    for (;;) {
        const ssize_t n = read(fd, buffer.data(), buffer.size());
        if (n <= 0)
            return body;
        // The blank line that ends the head may be split between two reads, so the search covers
        // all of the head gathered so far. Body bytes that came in the same read are counted from
        // there: 100 bytes with the blank line at 80 leave 100 - 80 - 4 = 16 of body.
        if (head.find("\r\n\r\n") == std::string::npos) {
            head.append(buffer.data(), std::size_t(n));
            const std::size_t end = head.find("\r\n\r\n");
            if (end != std::string::npos)
                body = head.size() - end - 4;
        } else {
            body += std::size_t(n);
        }
        // With bodyBytes 0 this returns as soon as the head is complete, which is how the tests
        // without a request body use it.
        if (head.find("\r\n\r\n") != std::string::npos && body >= bodyBytes)
            return body;
        std::this_thread::sleep_for(pause);
    }
}

void writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // send() may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a client that
        // has hung up into an error return; without it SIGPIPE could end the whole test program.
        const ssize_t n = send(fd, bytes.constData() + done, std::size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        done += n;
    }
}

// The length is only announced, not tied to what is sent afterwards; the cut-short case announces
// 1000 bytes and sends 10.
QByteArray okHead(qsizetype length)
{
    return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(length)
        + "\r\nConnection: close\r\n\r\n";
}

double millisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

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
        // Cleared for each case so that log[0] is this case's request. DatabaseList and
        // DatabaseListImport share a path, so only the listener tells them apart.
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
    // The table code is form-encoded once, but the name and description twice: "中 %" becomes
    // %E4%B8%AD+%25 and then %25E4%25B8%25AD%2B%2525. The empty maintable is still sent as a
    // field.
    EXPECT_EQ(log[0].body.toStdString(),
        "Token=tok&TerminalSource=client&projectid=pm1&databaseid=7&tablecode=a+b&"
        "tablename=%25E4%25B8%25AD%2B%2525&maintable=&descs=x%2526y");
    // The reply carries the id as the string "42", and the operation stores it as a number.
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
    // In this operation the space, # and & of the field name are escaped, while % and the UTF-8
    // bytes of 中 go out as they are.
    EXPECT_EQ(log[0].target.toStdString(),
        "/tarnwick/CreateTestFromTable?Token=tok&TerminalSource=client&projectid=pm1&"
        "tablecode=t_user&fieldname=a%20b%23c%26d%\xE4\xB8\xAD");
    // This operation form-encodes its argument once instead, so the space becomes + and the
    // percent sign %25.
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
    // Six seconds lies between the two operations' time-outs, so the same reply succeeds for one
    // and fails for the other.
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
    // The first check shows the cache still points to the same object, the second that the object
    // was not changed in place.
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
    // std::launch::async forces real threads; a deferred run would start only at get() and the
    // waits would add up. Each run has its own Workspace, as operations write to it. The captured
    // references stay valid because base and cases are declared before the futures, whose
    // destructors wait.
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
        // Each run measured its own time, so waiting here for the first does not lengthen the
        // figure of the second.
        const auto [code, waitedMs] = runs[i].get();
        EXPECT_EQ(code, "");
        EXPECT_GE(waitedMs, 4500.0);
        EXPECT_LE(waitedMs, 5500.0);
    }
    // Both requests did reach the server, so the time-outs were spent waiting for a reply and not
    // on connecting. A retry on a new connection would raise the count.
    EXPECT_EQ(server.requestsSeen(), 2);
}

// The read time-out bounds each wait, not the transfer: a reply that comes in
// pieces, each within the time-out, is read whole however long it takes in
// all, and so is a request body the server reads slowly.
TEST(WireReal, ATransferThatKeepsMovingOutlastsTheReadTimeOut)
{
    const QByteArray piece(1000, 'x');
    OneConnectionServer trickling([&piece](int fd) {
        readRequest(fd, 0);
        writeAll(fd, okHead(piece.size() * 6));
        // Six pauses of 400 ms make about 2400 ms in all, well past the 1000 ms time-out, while
        // each single gap stays below it.
        for (int i = 0; i < 6; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            writeAll(fd, piece);
        }
    });
    HttpRequest get;
    get.url = trickling.url();
    get.readTimeoutMs = 1000;
    auto start = std::chrono::steady_clock::now();
    const HttpResponse slowReply = HttpTransport::instance().send(get);
    EXPECT_GE(millisecondsSince(start), 2300.0);
    EXPECT_TRUE(slowReply.success()) << slowReply.error.toStdString();
    EXPECT_EQ(slowReply.body, piece.repeated(6));

    // A body far larger than the socket buffers, read a little at a time for
    // longer than the time-out before the server answers.
    const QByteArray upload(48 * 1024 * 1024, 'u');
    std::size_t bodyRead = 0;
    HttpResponse slowRead;
    double uploadMs = 0;
    {
        // The inner scope destroys the server, and so joins its thread, before bodyRead is
        // checked. The time is taken inside the scope so that the join is not part of it.
        OneConnectionServer slowReader(
            [&upload, &bodyRead](int fd) {
                // Reads of 262144 bytes would take 192 rounds for 48 MiB, with pauses of just
                // under a second in total. The 65536-byte receive buffer makes reads smaller and
                // more numerous, which carries the upload past the time-out.
                bodyRead = readRequest(fd, std::size_t(upload.size()), 262144, std::chrono::milliseconds(5));
                writeAll(fd, okHead(2) + "ok");
            },
            65536);
        HttpRequest post;
        post.method = "POST";
        post.url = slowReader.url();
        post.body = upload;
        post.readTimeoutMs = 1000;
        start = std::chrono::steady_clock::now();
        slowRead = HttpTransport::instance().send(post);
        uploadMs = millisecondsSince(start);
    }
    EXPECT_TRUE(slowRead.success()) << slowRead.error.toStdString();
    EXPECT_EQ(slowRead.body, "ok");
    EXPECT_EQ(bodyRead, std::size_t(upload.size()));
    // Only meaningful when the upload itself outlasted the time-out.
    EXPECT_GE(uploadMs, 1200.0);
}

// A large reply arrives whole; a reply cut short by a closed connection, and a
// connection the server never takes, are failures, the latter at the
// connection time-out rather than the read time-out.
TEST(WireReal, LargeCutShortAndUnacceptedTransfers)
{
    const QByteArray large(40 * 1024 * 1024, 'L');
    OneConnectionServer whole([&large](int fd) {
        readRequest(fd, 0);
        writeAll(fd, okHead(large.size()) + large);
    });
    HttpRequest request;
    request.url = whole.url();
    const HttpResponse big = HttpTransport::instance().send(request);
    EXPECT_TRUE(big.success()) << big.error.toStdString();
    EXPECT_EQ(big.body.size(), large.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print 40 MiB of text.
    EXPECT_TRUE(big.body == large);
    // Its announced length sized the buffer once: no doubling past it.
    EXPECT_EQ(big.body.capacity(), large.size());

    OneConnectionServer cut([](int fd) {
        readRequest(fd, 0);
        // The connection closes when the callback returns, 990 bytes short of the announced
        // length.
        writeAll(fd, okHead(1000) + QByteArray(10, 'c'));
    });
    request.url = cut.url();
    const HttpResponse cutShort = HttpTransport::instance().send(request);
    EXPECT_FALSE(cutShort.transportOk);
    EXPECT_FALSE(cutShort.error.isEmpty());

    // A listener whose queue is full drops new connection attempts.
    const int full = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(full, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(full, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(listen(full, 0), 0);
    ASSERT_EQ(getsockname(full, reinterpret_cast<sockaddr*>(&address), &size), 0);
    std::vector<int> waiting;
    // These connections fill the queue, since nothing ever calls accept(). They are non-blocking,
    // so connect() returns at once and its result is not needed. They must stay open until the
    // timed request has finished.
    for (int i = 0; i < 4; ++i) {
        const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        connect(c, reinterpret_cast<sockaddr*>(&address), sizeof address);
        waiting.push_back(c);
    }
    request.url = "http://127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)) + "/tarnwick/x";
    // The two time-outs are set far apart so that the measured wait, between 700 and 1500 ms,
    // shows which of them ended the attempt.
    request.connectTimeoutMs = 800;
    request.readTimeoutMs = 5000;
    const auto start = std::chrono::steady_clock::now();
    const HttpResponse unaccepted = HttpTransport::instance().send(request);
    const double waited = millisecondsSince(start);
    for (const int c : waiting)
        close(c);
    close(full);
    EXPECT_FALSE(unaccepted.transportOk);
    EXPECT_GE(waited, 700.0);
    EXPECT_LE(waited, 1500.0);
}

// A redirect is not followed, and an error status or a dropped connection is a
// failure, whatever the body says: the cache stays as it was.
TEST(WireReal, RedirectsErrorStatusesAndDroppedConnectionsFail)
{
    TestService service;
    // The redirect and the error status both carry a body that would count as a success, so only
    // the status can make them fail.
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
        // Put back for each reply, so that one case cannot hide a change made by the one before.
        ws.gJsonDb = before;
        EXPECT_EQ(callOperation(http, "DatabaseList", {}), "");
        EXPECT_EQ(ws.gJsonDb, before);
        // A followed redirect would add a second request, for DataDictionaryCopy, to the log.
        ASSERT_EQ(service.requests().size(), 1u);
        EXPECT_EQ(service.requests()[0].path().toStdString(), "/tarnwick/DatabaseList");
    }
}

TEST(WireReal, ReplyIsReadInItsDeclaredCharset)
{
    TestService service;
    // The bytes BF E2 are 库 in GBK and not valid UTF-8, so reading the reply in the wrong charset
    // cannot give the expected text. The two content types also differ in the space before
    // "charset".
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
    // CheckJson returns the reply's text itself and not a code, so the charset is checked for
    // plain text as well as for JSON.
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
    // qgetenv gives an empty value both for an unset and for an empty variable; this flag lets the
    // restore below tell them apart.
    const bool had = qEnvironmentVariableIsSet("http_proxy");
    qputenv("http_proxy", "http://127.0.0.1:9");
    const QString result = callOperation(http, "DatabaseList", {});
    // Restored before the first check, so that a failed assertion cannot leave the proxy set for
    // later tests.
    if (had)
        qputenv("http_proxy", saved);
    else
        qunsetenv("http_proxy");
    EXPECT_EQ(result, "ok");
    const auto log = service.requests();
    ASSERT_EQ(log.size(), 1u);
    // A request sent through a proxy would name the full address in its request line; a direct one
    // starts with the path.
    EXPECT_TRUE(log[0].target.startsWith("/tarnwick/DatabaseList?"));
}
