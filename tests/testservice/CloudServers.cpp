/*
 * Plays a token server and an object storage on two loopback ports, so that a client can be tested
 * over real sockets. Each RawListener thread turns a connection into a CloudRequest and passes it
 * to a handler that, under one mutex, logs it and answers with a queued scripted reply or else
 * through serveToken() or serveStore(). The two sides share the issued credentials: serveToken()
 * creates them and serveStore() demands a signature made with them, so a token request has to come
 * first. Tests change and read this state under the same mutex while the listeners run.
 * PortRedirectTransport works on the client's side and changes the port in a URL before the
 * request is sent.
 */
#include "testservice/CloudServers.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testservice {

namespace {

// The accepted pass strings: the client's download and upload pass texts.
const char* const kDefaultPassStrings[] = {
    "pellmora?9644E70F820BD5A3382521D2D52F2785D8E9F9F8669F",
    "pellmora?74BEA74A912519DAEDB1B0E1C66A2D098170F66634F8",
};

// Where each character of the value in a token request comes from in the
// pass string's 44 hex digits (counted from 1). The client reaches the same
// order in three steps; this is their composition.
const int kValueFromHex[44] = { 20, 34, 30, 5, 19, 41, 15, 25, 28, 4, 44, 16, 18, 29, 8, 31, 43, 14, 42, 23,
    17, 26, 37, 38, 35, 39, 7, 3, 36, 12, 10, 40, 24, 2, 6, 32, 27, 1, 21, 9, 22, 13, 11, 33 };

const char kTokenPath[] = "/pellmoraserver/getTempToken";
// Enters the signed text only. The path of a storage request holds just the object's name.
const char kBucket[] = "pellmoraoss";
// The storage refuses a request dated further than this from its own time.
constexpr qint64 kMaxSkewSecs = 15 * 60;

// A Date header in the one form the storage accepts, e.g.
// "Tue, 09 Aug 2022 07:35:12 GMT" (two-digit day, English names, a weekday
// that fits the date), as UTC; invalid for anything else.
QDateTime requestDate(const QByteArray& text)
{
    // Starts with Monday because QDate::dayOfWeek() counts from 1 for Monday to 7 for Sunday.
    static const char* const days[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
    static const char* const months[]
        = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // Three letters and the closing zero, which is what %3[A-Za-z] writes at most.
    char day[4] = {}, month[4] = {};
    int d = 0, y = 0, h = 0, m = 0, s = 0, used = 0;
    // %n does not count towards the 7 results. It sets `used` only once " GMT" has matched, so a
    // missing zone leaves 0 there, and text behind the zone makes `used` smaller than the size.
    if (std::sscanf(text.constData(), "%3[A-Za-z], %2d %3[A-Za-z] %4d %2d:%2d:%2d GMT%n", day, &d, month, &y,
            &h, &m, &s, &used)
            != 7
        || used != text.size())
        return {};
    int monthNo = 0;
    while (monthNo < 12 && std::strcmp(months[monthNo], month) != 0)
        ++monthNo;
    if (monthNo == 12)
        return {};
    // sscanf() is lenient, so the rest is checked on the result. 31 Feb is invalid, while "Tue, 9
    // Aug 2022 07:35:12 GMT" is read but comes back with "09" and is refused. Validity is tested
    // first, because an invalid date has weekday 0 and would index before the start of `days`.
    const QDateTime t(QDate(y, monthNo + 1, d), QTime(h, m, s), Qt::UTC);
    // Written back in the canonical form, it must be the text received.
    if (!t.isValid()
        || QString::asprintf("%s, %.2d %s %.4d %.2d:%.2d:%.2d GMT", days[t.date().dayOfWeek() - 1], d,
               months[monthNo], y, h, m, s)
                .toLatin1()
            != text)
        return {};
    return t;
}

// The default gives a scripted reply with any other status a complete status line too.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Builds an error in the storage's XML form. The Key element is left out unless a key is passed,
// as it is for NoSuchKey.
CloudReply ossError(int status, const QByteArray& code, const QByteArray& message, const QString& key = {})
{
    CloudReply r;
    r.status = status;
    r.contentType = "application/xml";
    r.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error>\n  <Code>" + code + "</Code>\n  <Message>"
        + message + "</Message>\n  <RequestId>5C3D9175B6FC201293AD4890</RequestId>\n";
    if (!key.isEmpty())
        r.body += "  <Key>" + key.toUtf8() + "</Key>\n";
    r.body += "</Error>\n";
    return r;
}

// The raw HTTP side: one thread accepts connections and serves them one at a
// time (the client blocks while it waits), answering and closing each.
class RawListener {
public:
    using Handler = std::function<CloudReply(const CloudRequest&)>;

    // Binds and listens before it returns, so a client may connect at once; the connection waits
    // in the backlog until the thread accepts it.
    RawListener(CloudListener kind, int port, Handler handler)
        : m_kind(kind)
        , m_handler(std::move(handler))
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_fd < 0)
            throw std::runtime_error("socket failed");
        const int yes = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The descriptor is closed by hand, since the destructor does not run for an object whose
        // constructor throws.
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_fd, 16) != 0) {
            ::close(m_fd);
            throw std::runtime_error("cannot listen on the cloud port");
        }
        // With port 0 the system picks a free port, so the real number has to be read back for
        // port().
        socklen_t len = sizeof addr;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        m_port = ntohs(addr.sin_port);
        // Started last, because run() uses the socket and the handler straight away.
        m_thread = std::thread([this] { run(); });
    }

    ~RawListener()
    {
        // Set before the shutdown, which on Linux wakes the blocked accept(). The thread then
        // finds the flag and leaves instead of trying again.
        m_stopping = true;
        ::shutdown(m_fd, SHUT_RDWR);
        // The socket is closed only after the join, so that its number cannot be reused while the
        // thread may still call accept() on it.
        m_thread.join();
        ::close(m_fd);
    }

    int port() const { return m_port; }

private:
    void run()
    {
        while (!m_stopping) {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0) {
                if (m_stopping)
                    return;
                continue;
            }
            // Each recv() gives up after five seconds of silence. Otherwise a stalled client would
            // block the only thread, and with it the join in the destructor.
            timeval tv { 5, 0 };
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
            serve(c);
            ::close(c);
        }
    }

    static bool sendAll(int c, const QByteArray& data)
    {
        qsizetype sent = 0;
        while (sent < data.size()) {
            // send() may take just a part of the data, hence the loop. MSG_NOSIGNAL turns a
            // connection closed by the client into an error return instead of a SIGPIPE that would
            // end the process.
            const ssize_t n
                = ::send(c, data.constData() + sent, static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += n;
        }
        return true;
    }

    // Reads until `buf` holds at least `want` bytes; false on end or error.
    static bool fill(int c, QByteArray& buf, qsizetype want)
    {
        char chunk[16384];
        // May read past `want`; the surplus stays in `buf` for the next step. Nothing is read when
        // enough bytes are there already.
        while (buf.size() < want) {
            const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
            if (n <= 0)
                return false;
            buf.append(chunk, n);
        }
        return true;
    }

    void serve(int c)
    {
        QByteArray buf;
        qsizetype headEnd = -1;
        char chunk[16384];
        // Reads up to the blank line that ends the head. Body bytes may arrive in the same piece
        // and stay in `buf`. A head that has passed 1 MiB, or a connection that ends early, is
        // dropped without an answer.
        while ((headEnd = buf.indexOf("\r\n\r\n")) < 0) {
            const ssize_t n = ::recv(c, chunk, sizeof chunk, 0);
            if (n <= 0 || buf.size() > 1 << 20)
                return;
            buf.append(chunk, n);
        }
        CloudRequest req;
        req.listener = m_kind;
        const QList<QByteArray> lines = buf.left(headEnd).split('\n');
        const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
        if (start.size() < 3)
            return;
        req.method = start.at(0);
        req.target = start.at(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).endsWith('\r') ? lines.at(i).chopped(1) : lines.at(i);
            // The first colon separates name and value, so the colons in a time such as 07:35:12
            // stay in the value. A line without a name before the colon is skipped.
            const qsizetype colon = line.indexOf(':');
            if (colon > 0)
                req.headers.append({ line.left(colon), line.mid(colon + 1).trimmed() });
        }
        // Drops the head with its four closing bytes, so that `buf` starts with the body from here
        // on.
        buf.remove(0, headEnd + 4);
        // A client that sends this header may hold its body back until it gets the interim reply,
        // so the reply has to go out before the body is read.
        if (req.header("Expect").value_or(QByteArray()).toLower() == "100-continue")
            sendAll(c, "HTTP/1.1 100 Continue\r\n\r\n");
        if (const auto length = req.header("Content-Length")) {
            const qsizetype n = length->toLongLong();
            if (!fill(c, buf, n))
                return;
            req.body = buf.left(n);
        } else if (req.header("Transfer-Encoding").value_or(QByteArray()).toLower() == "chunked") {
            // Each chunk is a hexadecimal size, perhaps with an extension behind ";", then the
            // data and a line end. For "1a" that is 26 bytes of data, and 28 are awaited. Size 0
            // ends the body.
            for (;;) {
                qsizetype eol;
                // Asking for one byte more than is there makes fill() receive at least once.
                while ((eol = buf.indexOf("\r\n")) < 0)
                    if (!fill(c, buf, buf.size() + 1))
                        return;
                const qsizetype size = buf.left(eol).split(';').at(0).trimmed().toLongLong(nullptr, 16);
                buf.remove(0, eol + 2);
                if (!fill(c, buf, size + 2))
                    return;
                req.body += buf.left(size);
                buf.remove(0, size + 2);
                if (size == 0)
                    break;
            }
        }
        const CloudReply reply = m_handler(req);
        // Closes the connection without sending a byte of the reply, so the client sees it break
        // off after its request was taken.
        if (reply.hangUp)
            return;
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status) + "\r\n";
        out += "Content-Type: " + reply.contentType + "\r\n";
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n";
        out += reply.body;
        sendAll(c, out);
    }

    CloudListener m_kind;
    Handler m_handler;
    int m_fd = -1;
    int m_port = 0;
    // Atomic because the destructor sets it in one thread while run() reads it in another.
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};

} // namespace

// Header names are compared without regard to case, as HTTP requires, and the first match wins.
// The optional tells a missing header from an empty one.
std::optional<QByteArray> CloudRequest::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return std::nullopt;
}

struct CloudServers::Impl {
    // Guards everything below except the two listeners. The member functions of Impl do not lock
    // it themselves: their callers already hold it, and locking a std::mutex twice in one thread
    // is not allowed.
    mutable std::mutex mutex;
    std::vector<CloudRequest> log;
    QStringList passStrings;
    QMap<QString, IssuedCredentials> issued; // by access key id
    // Not reset by revokeCredentials(), so an access key id is not given out a second time.
    int issuedCount = 0;
    std::deque<CloudReply> tokenScript;
    std::deque<CloudReply> storeScript;
    QMap<QString, QByteArray> objects;
    // Added to the real time in now(), and so moves both the expiry of credentials and the check
    // of the Date header.
    qint64 clockOffsetSecs = 0;
    std::unique_ptr<RawListener> token;
    std::unique_ptr<RawListener> store;

    QDateTime now() const { return QDateTime::currentDateTimeUtc().addSecs(clockOffsetSecs); }
    CloudReply serveToken(const CloudRequest& req);
    CloudReply serveStore(const CloudRequest& req);
    std::optional<QByteArray> signatureOf(const CloudRequest& req) const;
};

CloudReply CloudServers::Impl::serveToken(const CloudRequest& req)
{
    // Refusals also travel with status 200; the code on the first line of the body tells them from
    // success, which is "0".
    const auto answer = [](const QByteArray& code) { return CloudReply { 200, code + "\n", "text/plain" }; };
    // GET <path>?<user id>?<44-character value>?
    const qsizetype q = req.target.indexOf('?');
    if (req.method != "GET" || q < 0 || req.target.left(q) != kTokenPath)
        return CloudReply { 404, "not found", "text/plain" };
    // The closing "?" yields an empty third part: "user?value?" splits into "user", "value" and
    // "".
    const QList<QByteArray> parts = req.target.mid(q + 1).split('?');
    if (parts.size() != 3 || !parts.at(2).isEmpty() || parts.at(0).isEmpty() || parts.at(1).size() != 44)
        return answer("101");
    const QString user = QString::fromUtf8(parts.at(0));
    bool knownUser = false;
    bool accepted = false;
    // Every pass string of the user is tried, as one user may have several; the two default ones
    // share theirs. An unknown user gets 102, a known one with a wrong value 103.
    for (const QString& pass : passStrings) {
        const qsizetype at = pass.indexOf(QLatin1Char('?'));
        if (pass.left(at) != user)
            continue;
        knownUser = true;
        const QString hex = pass.mid(at + 1);
        // The table below picks positions up to 44, so a shorter text must not reach it.
        if (hex.size() != 44)
            continue;
        // The table counts from 1, hence the - 1: its first entry, 20, takes the character at
        // index 19.
        QByteArray value;
        for (const int from : kValueFromHex)
            value += hex.at(from - 1).toLatin1();
        accepted = accepted || value == parts.at(1);
    }
    if (!knownUser)
        return answer("102");
    if (!accepted)
        return answer("103");

    // Fresh credentials for every reply, valid for an hour.
    IssuedCredentials c;
    ++issuedCount;
    // Uses the shifted clock. Credentials issued at offset 0 are therefore expired as soon as the
    // offset is set to 3600.
    c.expiration = now().addSecs(3600).toString(Qt::ISODate);
    c.accessKeyId = QStringLiteral("STS.NK%1").arg(issuedCount);
    c.accessKeySecret = QStringLiteral("secret%1/+=").arg(issuedCount);
    c.securityToken = QStringLiteral("CAIS%1token==").arg(issuedCount);
    issued.insert(c.accessKeyId, c);
    // Lines end with LF alone, as the server's platform writes them.
    return CloudReply { 200,
        ("0\n" + c.expiration + "\n" + c.accessKeyId + "\n" + c.accessKeySecret + "\n" + c.securityToken
            + "\n")
            .toUtf8(),
        "text/plain" };
}

std::optional<QByteArray> CloudServers::Impl::signatureOf(const CloudRequest& req) const
{
    const QByteArray auth = req.header("Authorization").value_or(QByteArray());
    if (!auth.startsWith("OSS "))
        return std::nullopt;
    // Base64 has no colon, so the last one separates key id and signature. In "OSS STS.NK1:abc="
    // it is at index 11, and the 7 characters from index 4 are the key id.
    const qsizetype colon = auth.lastIndexOf(':');
    const QString keyId = QString::fromUtf8(auth.mid(4, colon - 4));
    const auto it = issued.find(keyId);
    if (colon < 4 || it == issued.end())
        return std::nullopt;

    // Canonical storage headers: every x-oss- header, lower-case name, sorted.
    QList<QPair<QByteArray, QByteArray>> oss;
    for (const auto& h : req.headers) {
        const QByteArray name = h.first.toLower();
        if (name.startsWith("x-oss-"))
            oss.append({ name, h.second });
    }
    // Stable, so that headers with the same name keep the order in which they were sent.
    std::stable_sort(oss.begin(), oss.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // A missing header still leaves its empty line. A GET with just a Date gives "GET", two empty
    // lines and the date.
    QByteArray text = req.method + '\n' + req.header("Content-MD5").value_or(QByteArray()) + '\n'
        + req.header("Content-Type").value_or(QByteArray()) + '\n' + req.header("Date").value_or(QByteArray())
        + '\n';
    for (const auto& h : oss)
        text += h.first + ':' + h.second + '\n';
    // The query is left out of the signed text, and the path is signed decoded: "/a%20b" enters as
    // "/pellmoraoss/a b".
    const QByteArray path
        = req.target.left(req.target.indexOf('?') < 0 ? req.target.size() : req.target.indexOf('?'));
    text += '/' + QByteArray(kBucket) + QByteArray::fromPercentEncoding(path);
    return QMessageAuthenticationCode::hash(text, it->accessKeySecret.toUtf8(), QCryptographicHash::Sha1)
        .toBase64();
}

CloudReply CloudServers::Impl::serveStore(const CloudRequest& req)
{
    const qsizetype q = req.target.indexOf('?');
    const QByteArray path = q < 0 ? req.target : req.target.left(q);
    const QString key = QString::fromUtf8(QByteArray::fromPercentEncoding(path.mid(1)));

    const QByteArray auth = req.header("Authorization").value_or(QByteArray());
    const qsizetype colon = auth.lastIndexOf(':');
    const QString keyId = QString::fromUtf8(auth.mid(4, colon - 4));
    // Comes before the other checks, because they look up the credentials by this id. A revoked id
    // is no longer in the map and ends here as well.
    if (!auth.startsWith("OSS ") || colon < 4 || !issued.contains(keyId))
        return ossError(
            403, "InvalidAccessKeyId", "The OSS Access Key Id you provided does not exist in our records.");
    if (req.header("x-oss-security-token").value_or(QByteArray())
        != issued.value(keyId).securityToken.toUtf8())
        return ossError(403, "InvalidSecurityToken", "The security token you provided is invalid.");
    // Taken once, so that the expiry and the skew are judged by the same moment.
    const QDateTime serverTime = now();
    if (QDateTime::fromString(issued.value(keyId).expiration, Qt::ISODate) <= serverTime)
        return ossError(403, "SecurityTokenExpired", "The security token you provided has expired.");
    const QDateTime date = requestDate(req.header("Date").value_or(QByteArray()));
    if (!date.isValid())
        return ossError(403, "AccessDenied", "OSS authentication requires a valid Date.");
    // Counts in both directions, and a difference of exactly 900 seconds still passes.
    if (qAbs(date.secsTo(serverTime)) > kMaxSkewSecs)
        return ossError(403, "RequestTimeTooSkewed",
            "The difference between the request time and the current time is too large.");
    // Tested after the dates, so a request that is both too old and wrongly signed is reported as
    // too old.
    if (signatureOf(req).value_or(QByteArray()) != auth.mid(colon + 1))
        return ossError(403, "SignatureDoesNotMatch",
            "The request signature we calculated does not match the signature you provided.");

    if (req.method == "GET") {
        const auto it = objects.find(key);
        if (it == objects.end())
            return ossError(404, "NoSuchKey", "The specified key does not exist.", key);
        return CloudReply { 200, *it, "application/octet-stream" };
    }
    if (req.method == "PUT") {
        // Replaces an object already stored under this name.
        objects.insert(key, req.body);
        return CloudReply { 200, {}, "text/plain" };
    }
    return ossError(405, "MethodNotAllowed", "The specified method is not allowed against this resource.");
}

CloudServers::CloudServers(int tokenPort, int storePort)
    : d(std::make_unique<Impl>())
{
    for (const char* pass : kDefaultPassStrings)
        d->passStrings << QString::fromLatin1(pass);
    const auto serve = [this](CloudListener kind) {
        return [this, kind](const CloudRequest& req) {
            // Held for the whole answer, so requests to the two listeners are handled one after
            // the other and a test does not see a half-finished change.
            std::lock_guard lock(d->mutex);
            // Logged before the answer is chosen, so scripted and refused requests appear in the
            // log too.
            d->log.push_back(req);
            auto& script = kind == CloudListener::Token ? d->tokenScript : d->storeScript;
            if (!script.empty()) {
                const CloudReply r = script.front();
                script.pop_front();
                return r;
            }
            return kind == CloudListener::Token ? d->serveToken(req) : d->serveStore(req);
        };
    };
    // The listeners start after the pass strings are set, since a request may arrive while the
    // constructor is still running.
    d->token = std::make_unique<RawListener>(CloudListener::Token, tokenPort, serve(CloudListener::Token));
    d->store = std::make_unique<RawListener>(CloudListener::Store, storePort, serve(CloudListener::Store));
}

CloudServers::~CloudServers()
{
    // Joins both threads while `d` is still whole, because their handlers reach the mutex, the log
    // and the scripts through it.
    d->token.reset();
    d->store.reset();
}

int CloudServers::port(CloudListener listener) const
{
    // Needs no lock: the listeners are set in the constructor and stay the same until the
    // destructor.
    return listener == CloudListener::Token ? d->token->port() : d->store->port();
}

QString CloudServers::storeHost() const
{
    return QStringLiteral("localhost:%1").arg(d->store->port());
}

void CloudServers::setAcceptedPassStrings(const QStringList& passStrings)
{
    std::lock_guard lock(d->mutex);
    // Affects later token requests only; credentials already issued keep working.
    d->passStrings = passStrings;
}

void CloudServers::revokeCredentials()
{
    std::lock_guard lock(d->mutex);
    // A client that goes on using its old credentials now gets InvalidAccessKeyId and has to ask
    // for new ones.
    d->issued.clear();
}

void CloudServers::setClockOffset(qint64 seconds)
{
    std::lock_guard lock(d->mutex);
    // Replaces the earlier offset rather than adding to it; 0 goes back to the real time.
    d->clockOffsetSecs = seconds;
}

// Replies queue up per listener, and each answers one request in the order given. The request
// itself is not checked then, and a scripted token reply does not register credentials with the
// storage.
void CloudServers::scriptOnce(CloudListener listener, const CloudReply& reply)
{
    std::lock_guard lock(d->mutex);
    (listener == CloudListener::Token ? d->tokenScript : d->storeScript).push_back(reply);
}

void CloudServers::clearScripts()
{
    std::lock_guard lock(d->mutex);
    d->tokenScript.clear();
    d->storeScript.clear();
}

void CloudServers::putObject(const QString& name, const QByteArray& bytes)
{
    std::lock_guard lock(d->mutex);
    // The name is the decoded path without its leading slash, as serveStore() looks it up.
    d->objects.insert(name, bytes);
}

std::optional<QByteArray> CloudServers::object(const QString& name) const
{
    std::lock_guard lock(d->mutex);
    const auto it = d->objects.find(name);
    if (it == d->objects.end())
        return std::nullopt;
    return *it;
}

std::vector<CloudRequest> CloudServers::requests() const
{
    std::lock_guard lock(d->mutex);
    // Returns a copy made under the lock, so the caller can go through it while the listeners add
    // more.
    return d->log;
}

std::vector<CloudRequest> CloudServers::requests(CloudListener listener) const
{
    std::lock_guard lock(d->mutex);
    std::vector<CloudRequest> out;
    for (const CloudRequest& r : d->log)
        if (r.listener == listener)
            out.push_back(r);
    return out;
}

void CloudServers::clearLog()
{
    std::lock_guard lock(d->mutex);
    d->log.clear();
}

// Works with the credentials known at the time of the call, so a request logged earlier has no
// expected signature once they are revoked.
std::optional<QByteArray> CloudServers::expectedSignature(const CloudRequest& request) const
{
    std::lock_guard lock(d->mutex);
    return d->signatureOf(request);
}

// Keeps a reference to `inner`, which has to outlive this object. The slash behind the port ends
// the match: port 80 does not match a URL with port 8080.
PortRedirectTransport::PortRedirectTransport(HttpTransport& inner, int from, int to)
    : m_inner(inner)
    , m_from("://localhost:" + QByteArray::number(from) + '/')
    , m_to("://localhost:" + QByteArray::number(to) + '/')
{
}

HttpResponse PortRedirectTransport::send(const HttpRequest& request)
{
    HttpRequest r = request;
    const qsizetype at = r.url.indexOf(m_from);
    // The match must sit at the first "://", so the same text further on, for example inside a
    // query, is left as it is.
    if (at >= 0 && at == r.url.indexOf("://"))
        r.url.replace(at, m_from.size(), m_to);
    return m_inner.send(r);
}

} // namespace testservice
