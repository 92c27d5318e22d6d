#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// A real HTTP service on 127.0.0.1 that speaks the service's wire protocol, for
// tests that go through libcurl. Every listener runs on its own thread and
// port, logs every request raw and answers from scripts, then from an optional
// backend (a stateful store), then with a default reply.
namespace testservice {

// The kinds of server the client talks to. Adding a kind: a value here and a
// row in the table of TestService.cpp.
enum class Listener { UserCentre, Manage, Project, Import };

// All kinds, in declaration order.
const std::vector<Listener>& allListeners();
// "user-centre", "manage", "project", "import".
QString listenerName(Listener listener);
// The path prefix of the listener's base address ("/qzucenter/", ...).
QByteArray listenerPrefix(Listener listener);

// One request as it arrived on the wire.
struct LoggedRequest {
    Listener listener = Listener::Project;
    QByteArray method; // "GET", "POST", ...
    QByteArray target; // the raw request target, query included
    QList<QPair<QByteArray, QByteArray>> headers; // as received (names in the sender's case)
    QByteArray body; // raw, byte for byte

    // The target before "?" (still raw).
    QByteArray path() const;
    // The raw query after "?", empty when none.
    QByteArray query() const;
    // The first header named `name` (case-insensitive), or empty.
    QByteArray header(const QByteArray& name) const;
};

// A reply the service sends (or withholds).
struct Reply {
    int status = 200;
    QByteArray body = R"({"code":"ok","data":[]})";
    QByteArray contentType = "application/json;charset=UTF-8";
    int delayMs = 0; // silence before replying (or closing)
    bool closeWithoutReply = false; // drop the connection, sending nothing
    QList<QPair<QByteArray, QByteArray>> headers; // extra reply headers

    static Reply json(const QByteArray& body, int status = 200);
};

// Answers a request the scripts did not; nullopt passes it on to the default
// reply. Called on the listener's thread.
using Backend = std::function<std::optional<Reply>(const LoggedRequest&)>;

class TestService {
public:
    // Starts every listener on a free port; throws std::runtime_error when
    // one cannot bind.
    TestService();
    // The same, each listener on the port `preferred` names for it when that
    // port is free (the demo keeps its ports across restarts), else on
    // another free one.
    explicit TestService(const std::map<Listener, int>& preferred);
    // Stops the listeners; replies that are still waiting are cut short.
    ~TestService();
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    int port(Listener listener) const;
    // "localhost" as the tests name the host.
    static QString host() { return QStringLiteral("localhost"); }
    // "http://localhost:<port>" + the listener's prefix: what the client's base
    // address fields hold.
    QString baseAddress(Listener listener) const;

    // Every later request to `path` (the raw target before "?", e.g.
    // "/tarnwick/TableNew") on `listener` gets `reply`.
    void script(Listener listener, const QByteArray& path, const Reply& reply);
    // The next request to `path` gets `reply`; queued ones go before the
    // lasting script of that path.
    void scriptOnce(Listener listener, const QByteArray& path, const Reply& reply);
    // Forgets every script.
    void clearScripts();

    // Answers what no script answers (a stateful store); an empty function
    // removes it.
    void setBackend(Backend backend);
    // The reply when neither a script nor the backend answers.
    void setDefaultReply(const Reply& reply);

    // A copy of the log, in arrival order.
    std::vector<LoggedRequest> requests() const;
    std::vector<LoggedRequest> requests(Listener listener) const;
    // The last request, or nullopt when none arrived.
    std::optional<LoggedRequest> lastRequest() const;
    void clearLog();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace testservice
