#include "platform/HttpTransport.h"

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
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<Received*>(user);
    r->body.append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* r = static_cast<Received*>(user);
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    // A new status line starts a new header block (an interim 100 reply).
    if (line.startsWith("HTTP/"))
        r->headers.clear();
    const int colon = line.indexOf(':');
    if (colon > 0)
        r->headers.append({ line.left(colon).trimmed(), line.mid(colon + 1).trimmed() });
    return size * count;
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
    // A bound on each wait for data, not on the whole transfer: fewer than one
    // byte a second for the whole period ends the call.
    const long readSeconds
        = request.readTimeoutMs <= 0 ? 1L : static_cast<long>((request.readTimeoutMs + 999) / 1000);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, readSeconds);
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

    const CURLcode rc = curl_easy_perform(curl);
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        response.transportOk = true;
        response.status = static_cast<int>(status);
        response.headers = received.headers;
        response.body = received.body;
    } else {
        response.error = QString::fromUtf8(curl_easy_strerror(rc));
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
