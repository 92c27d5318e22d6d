/*
 * Runs one HTTP server per kind of listener inside the test process, each accepting on its own
 * thread and loopback port. A request is turned into a log entry, appended to the log, matched to
 * a reply, and then answered, delayed or cut off. The log, scripts, backend and default reply are
 * shared by all listeners and guarded by one mutex, so tests may change or read them while
 * requests are running. Construction binds all ports before it starts any thread, and destruction
 * wakes delayed replies before it stops and joins the servers.
 */
#include "testservice/TestService.h"
#include "testservice/RawRequest.h"

#include <httplib.h>

#include <QDir>
#include <arpa/inet.h>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>

namespace testservice {

namespace {

struct ListenerKind {
    Listener listener;
    const char* name;
    const char* prefix;
};

// The row order is also the order of allListeners() and of binding. Project and import share a
// prefix, so only the port a request arrives on tells them apart.
const ListenerKind kKinds[] = {
    { Listener::UserCentre, "user-centre", "/qzucenter/" },
    { Listener::Manage, "manage", "/qzmanage/" },
    { Listener::Project, "project", "/tarnwick/" },
    { Listener::Import, "import", "/tarnwick/" },
};

const ListenerKind& kindOf(Listener listener)
{
    for (const auto& k : kKinds)
        if (k.listener == listener)
            return k;
    // Reached only for a value without a row in the table.
    throw std::invalid_argument("unknown listener");
}

// The size is passed along so that a body with zero bytes in it is not cut at the first one.
std::string stdString(const QByteArray& b)
{
    return std::string(b.constData(), size_t(b.size()));
}

// Ports are stored in network byte order and must be converted before comparing. Other address
// families give -1, which matches no real port.
int portOf(const sockaddr_storage& a)
{
    if (a.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(a).sin_port);
    if (a.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(a).sin6_port);
    return -1;
}

// The library offers no way to drop a connection from a handler. The server's
// end of this request's connection is the one socket of the process whose own
// port is the listener's and whose peer port is the client's (the client's
// end, in this same process, has the two the other way round). Shutting it
// down makes the client see the connection closed with nothing sent; the
// library then fails to write its reply and closes the socket itself.
void dropConnection(int localPort, int remotePort)
{
    // System entries must be included, since Qt counts sockets among them and not among plain
    // files.
    const QStringList fds = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : fds) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        if (!ok)
            continue;
        sockaddr_storage self {}, peer {};
        socklen_t selfLen = sizeof self, peerLen = sizeof peer;
        // Files and pipes fail the first call. The listening socket has the right local port but
        // no peer, so it fails the second and is not shut down.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&self), &selfLen) != 0
            || getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue;
        if (portOf(self) == localPort && portOf(peer) == remotePort) {
            // Shut down, not closed: the library still owns the descriptor, and closing it here
            // would let its number be reused before the library closes it again.
            shutdown(fd, SHUT_RDWR);
            return;
        }
    }
}

} // namespace

const std::vector<Listener>& allListeners()
{
    static const std::vector<Listener> all = [] {
        std::vector<Listener> v;
        for (const auto& k : kKinds)
            v.push_back(k.listener);
        return v;
    }();
    return all;
}

QString listenerName(Listener listener)
{
    return QString::fromLatin1(kindOf(listener).name);
}

QByteArray listenerPrefix(Listener listener)
{
    return kindOf(listener).prefix;
}

QByteArray LoggedRequest::path() const
{
    // Only the first "?" divides the target; later ones belong to the query. "/a?b=1?c" has the
    // path "/a" and the query "b=1?c".
    const qsizetype q = target.indexOf('?');
    return q < 0 ? target : target.left(q);
}

QByteArray LoggedRequest::query() const
{
    const qsizetype q = target.indexOf('?');
    return q < 0 ? QByteArray() : target.mid(q + 1);
}

QByteArray LoggedRequest::header(const QByteArray& name) const
{
    // An absent header and one with an empty value give the same result.
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

Reply Reply::json(const QByteArray& body, int status)
{
    Reply r;
    r.body = body;
    r.status = status;
    return r;
}

// The mutex guards everything here but `running`, which is filled by the constructor before the
// threads start and keeps its size afterwards, so find() needs no lock.
struct TestService::Impl {
    struct Scripts {
        std::deque<Reply> once;
        std::optional<Reply> lasting;
    };

    struct Running {
        Listener listener;
        std::unique_ptr<httplib::Server> server;
        int port = 0;
        std::thread thread;
    };

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    std::vector<LoggedRequest> log;
    // Keyed by listener and raw path, compared byte for byte: a percent-encoded path needs a
    // script written the same way, and the query plays no part.
    std::map<std::pair<Listener, QByteArray>, Scripts> scripts;
    Backend backend;
    Reply defaultReply;
    std::vector<Running> running;

    const Running& find(Listener listener) const
    {
        for (const auto& r : running)
            if (r.listener == listener)
                return r;
        throw std::invalid_argument("listener not running");
    }

    Reply choose(const LoggedRequest& request)
    {
        // The backend is copied under the lock and called outside it. It may therefore take long
        // or call back into this service, which would deadlock on the held mutex otherwise.
        Backend b;
        {
            std::lock_guard lock(mutex);
            auto it = scripts.find({ request.listener, request.path() });
            if (it != scripts.end()) {
                // A queued reply is used up by the request that takes it. With two queued and one
                // lasting, the third and later requests get the lasting one.
                if (!it->second.once.empty()) {
                    Reply r = it->second.once.front();
                    it->second.once.pop_front();
                    return r;
                }
                if (it->second.lasting)
                    return *it->second.lasting;
            }
            b = backend;
        }
        if (b) {
            if (std::optional<Reply> r = b(request))
                return *r;
        }
        std::lock_guard lock(mutex);
        return defaultReply;
    }

    void handle(Listener listener, const httplib::Request& req, httplib::Response& res)
    {
        handle(listener, req, req.body, res);
    }

    // Takes the body apart from the request, because the POST handler reads it itself and leaves
    // req.body unused.
    void handle(
        Listener listener, const httplib::Request& req, const std::string& body, httplib::Response& res)
    {
        LoggedRequest logged = rawRequest(listener, req);
        logged.body = QByteArray(body.data(), qsizetype(body.size()));
        {
            // Logged before the reply is chosen, so a test can see a request while its reply is
            // still delayed.
            std::lock_guard lock(mutex);
            log.push_back(logged);
        }

        const Reply reply = choose(logged);
        if (reply.delayMs > 0) {
            std::unique_lock lock(mutex);
            // Waiting releases the mutex, so other requests go on. With a delay of 5000 ms and a
            // destructor running after 100 ms, the wait ends at once and the handler returns
            // without filling in the reply.
            if (stopped.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopping; }))
                return;
        }
        // Tested after the delay, so a reply can combine silence with a dropped connection.
        if (reply.closeWithoutReply) {
            dropConnection(req.local_port, req.remote_port);
            return;
        }
        res.status = reply.status;
        for (const auto& h : reply.headers)
            res.set_header(stdString(h.first), stdString(h.second));
        res.set_content(stdString(reply.body), stdString(reply.contentType));
    }
};

TestService::TestService()
    : TestService(std::map<Listener, int> {})
{
}

TestService::TestService(const std::map<Listener, int>& preferred)
    : d(std::make_unique<Impl>())
{
    // A client that gives up early leaves the server writing to a closed socket.
    std::signal(SIGPIPE, SIG_IGN);
    for (const auto& kind : kKinds) {
        Impl::Running r;
        r.listener = kind.listener;
        r.server = std::make_unique<httplib::Server>();
        const Listener listener = kind.listener;
        // The handlers keep `this`, which stays valid because the service can be neither copied
        // nor moved.
        auto handler = [this, listener](const httplib::Request& req, httplib::Response& res) {
            d->handle(listener, req, res);
        };
        r.server->Get(".*", handler);
        // Bodies are read here rather than by the library, which refuses form
        // bodies over 8 KiB (batch lists of thousands of rows are larger).
        r.server->Post(".*",
            [this, listener](
                const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                std::string body;
                // The reader delivers the body in pieces; returning true asks for the next one.
                reader([&body](const char* data, size_t length) {
                    body.append(data, length);
                    return true;
                });
                d->handle(listener, req, body, res);
            });
        r.server->Put(".*", handler);
        r.server->Delete(".*", handler);
        r.server->Patch(".*", handler);
        r.server->Options(".*", handler);
        // A port kept across restarts is bound again while the last run's
        // closed connections still wait out their time; only one listener may
        // hold it (no SO_REUSEPORT).
        r.server->set_socket_options([](socket_t sock) {
            const int yes = 1;
            ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        });
        // A missing, zero or negative preference, or a port that is taken, falls back to any free
        // port, so callers must ask port() for the real one.
        const auto wanted = preferred.find(kind.listener);
        if (wanted != preferred.end() && wanted->second > 0
            && r.server->bind_to_port("127.0.0.1", wanted->second))
            r.port = wanted->second;
        else
            r.port = r.server->bind_to_any_port("127.0.0.1");
        // No thread runs yet at this point, so the servers already bound can simply be destroyed
        // as the exception leaves.
        if (r.port <= 0)
            throw std::runtime_error("test service: cannot bind a loopback port");
        d->running.push_back(std::move(r));
    }
    for (auto& r : d->running) {
        // The thread takes the server's own address, which does not depend on where its entry lies
        // in the vector.
        httplib::Server* server = r.server.get();
        r.thread = std::thread([server] { server->listen_after_bind(); });
    }
    // A stop() that comes before the accept loop runs would be lost.
    for (auto& r : d->running)
        while (!r.server->is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestService::~TestService()
{
    {
        // Set under the lock, so a handler about to wait cannot check the flag too early and then
        // miss the notification.
        std::lock_guard lock(d->mutex);
        d->stopping = true;
    }
    d->stopped.notify_all();
    // All servers are told to stop before the first join, so none goes on accepting while another
    // is waited for. The joins must end before the state the handlers use is destroyed.
    for (auto& r : d->running)
        r.server->stop();
    for (auto& r : d->running)
        if (r.thread.joinable())
            r.thread.join();
}

int TestService::port(Listener listener) const
{
    return d->find(listener).port;
}

QString TestService::baseAddress(Listener listener) const
{
    return QStringLiteral("http://%1:%2%3")
        .arg(host())
        .arg(port(listener))
        .arg(QString::fromLatin1(listenerPrefix(listener)));
}

void TestService::script(Listener listener, const QByteArray& path, const Reply& reply)
{
    std::lock_guard lock(d->mutex);
    // Replaces the lasting reply of this path and leaves its queued ones in place.
    d->scripts[{ listener, path }].lasting = reply;
}

void TestService::scriptOnce(Listener listener, const QByteArray& path, const Reply& reply)
{
    std::lock_guard lock(d->mutex);
    // Replies are handed out in the order they were queued.
    d->scripts[{ listener, path }].once.push_back(reply);
}

void TestService::clearScripts()
{
    std::lock_guard lock(d->mutex);
    // Drops queued and lasting replies alike; the backend and the default reply stay.
    d->scripts.clear();
}

// A request that has already copied the old backend may still be running it after this returns, so
// what that backend refers to must live on until then.
void TestService::setBackend(Backend backend)
{
    std::lock_guard lock(d->mutex);
    d->backend = std::move(backend);
}

void TestService::setDefaultReply(const Reply& reply)
{
    std::lock_guard lock(d->mutex);
    d->defaultReply = reply;
}

std::vector<LoggedRequest> TestService::requests() const
{
    std::lock_guard lock(d->mutex);
    // Returned by value, since other threads may append to the log as soon as the lock is
    // released.
    return d->log;
}

std::vector<LoggedRequest> TestService::requests(Listener listener) const
{
    std::lock_guard lock(d->mutex);
    std::vector<LoggedRequest> out;
    for (const auto& r : d->log)
        if (r.listener == listener)
            out.push_back(r);
    return out;
}

// Looks across all listeners, so a request to another one can be the last.
std::optional<LoggedRequest> TestService::lastRequest() const
{
    std::lock_guard lock(d->mutex);
    if (d->log.empty())
        return std::nullopt;
    return d->log.back();
}

void TestService::clearLog()
{
    std::lock_guard lock(d->mutex);
    d->log.clear();
}

} // namespace testservice
