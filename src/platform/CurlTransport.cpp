#include "platform/HttpTransport.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <mutex>

namespace {

// The program's transport: one easy handle per call, so no connection, DNS
// cache or cookie outlives a request.
class CurlTransport : public HttpTransport {
public:
    HttpResponse send(const HttpRequest& request) override;
};

struct Received {
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    qint64 bytes = 0; // everything received, status lines and headers included
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<Received*>(user);
    r->body.append(data, static_cast<qsizetype>(size * count));
    r->bytes += static_cast<qint64>(size * count);
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<Received*>(user);
    r->bytes += static_cast<qint64>(size * count);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    // A new status line starts a new header block (an interim 100 reply).
    if (line.startsWith("HTTP/"))
        r->headers.clear();
    const int colon = line.indexOf(':');
    if (colon > 0) {
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        // A large reply announced by its length is received into one buffer
        // of that size, not one grown by doubling past it.
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0 && r->body.isEmpty()) {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            constexpr qint64 kReserveAtMost = qint64(64) << 20;
            if (ok && length > 0 && length <= kReserveAtMost)
                r->body.reserve(qsizetype(length));
        }
        r->headers.append({ name, value });
    }
    return size * count;
}

using Clock = std::chrono::steady_clock;

// Runs the transfer, giving up when no byte has come or gone for the read
// time-out once the connection stands. Curl's low-speed rule cannot say this:
// it averages the speed over the last five seconds with the bytes sent
// counted, so a silent server kept a POST waiting five seconds more than a
// GET.
CURLcode perform(CURL* curl, const Received& received, const HttpRequest& request, bool& readTimedOut)
{
    readTimedOut = false;
    const auto readTimeout
        = std::chrono::milliseconds(request.readTimeoutMs > 0 ? request.readTimeoutMs : 1000);
    // Curl gives up connecting by then; the read clock runs from there at the
    // latest.
    const auto connectLimit = std::chrono::milliseconds(std::max(request.connectTimeoutMs, 0));
    CURLM* multi = curl_multi_init();
    if (!multi)
        return CURLE_OUT_OF_MEMORY;
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        curl_multi_cleanup(multi);
        return CURLE_FAILED_INIT;
    }
    const Clock::time_point start = Clock::now();
    Clock::time_point lastActivity = start;
    bool connected = false;
    curl_off_t lastSent = 0;
    qint64 lastReceived = 0;
    CURLcode rc = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            rc = CURLE_GOT_NOTHING;
            while (CURLMsg* msg = curl_multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
                    rc = msg->data.result;
            break;
        }
        const Clock::time_point now = Clock::now();
        curl_off_t ready = 0;
        curl_easy_getinfo(curl, CURLINFO_PRETRANSFER_TIME_T, &ready);
        curl_off_t sent = 0;
        curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &sent);
        const bool nowConnected = ready > 0 || now - start >= connectLimit;
        if (!connected || sent != lastSent || received.bytes != lastReceived) {
            lastActivity = now;
            lastSent = sent;
            lastReceived = received.bytes;
            connected = nowConnected;
        }
        const Clock::time_point deadline = lastActivity + readTimeout;
        if (connected && now >= deadline) {
            readTimedOut = true;
            rc = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        auto wait = std::chrono::ceil<std::chrono::milliseconds>(deadline - now).count();
        long curlWait = -1;
        curl_multi_timeout(multi, &curlWait);
        if (curlWait >= 0)
            wait = std::min<long long>(wait, curlWait);
        if (curl_multi_poll(multi, nullptr, 0, static_cast<int>(std::max<long long>(wait, 0)), nullptr)
            != CURLM_OK) {
            rc = CURLE_FAILED_INIT;
            break;
        }
    }
    curl_multi_remove_handle(multi, curl);
    curl_multi_cleanup(multi);
    return rc;
}

void initCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse CurlTransport::send(const HttpRequest& request)
{
    initCurlOnce();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = QStringLiteral("cannot create an HTTP client");
        return response;
    }
    Received received;
    const QByteArray url = request.url;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Straight to the server: a proxy from the environment would change the
    // request line and route loopback traffic away.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    // HTTP alone: an address typed by the user must not read local files or
    // speak another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);

    curl_slist* headers = curl_slist_append(nullptr, "Expect:");
    for (const auto& h : request.headers) {
        // Curl drops "Name:" but sends "Name;" as a header with an empty value.
        const QByteArray line = h.second.isEmpty() ? h.first + ';' : h.first + ": " + h.second;
        headers = curl_slist_append(headers, line.constData());
    }
    for (const QByteArray& line : request.headerLines)
        headers = curl_slist_append(headers, line.constData());

    const QByteArray method = request.method.toUpper();
    if (method == "POST") {
        bool hasType = false;
        for (const auto& h : request.headers)
            hasType = hasType || h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        if (!hasType)
            headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    } else if (method == "PUT") {
        // Curl would label the body as a form; a PUT names its own type or none.
        bool hasType = false;
        for (const auto& h : request.headers)
            hasType = hasType || h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
        if (!hasType)
            headers = curl_slist_append(headers, "Content-Type:");
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    } else if (method != "GET") {
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    bool readTimedOut = false;
    const CURLcode rc = perform(curl, received, request, readTimedOut);
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.transportOk = true;
        response.status = static_cast<int>(status);
        response.headers = received.headers;
        response.body = received.body;
    } else {
        response.error = readTimedOut ? QStringLiteral("no data for %1 ms").arg(request.readTimeoutMs)
                                      : QString::fromUtf8(curl_easy_strerror(rc));
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

CurlTransport g_curl;
HttpTransport* g_transport = nullptr;

} // namespace

HttpTransport& HttpTransport::instance()
{
    return g_transport ? *g_transport : g_curl;
}

void HttpTransport::setInstance(HttpTransport* transport)
{
    g_transport = transport;
}
