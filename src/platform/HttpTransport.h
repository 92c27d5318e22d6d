#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <deque>
#include <vector>

// One HTTP exchange as the program sees it. The program sends through libcurl;
// unit tests install a recording transport that answers from a script.
struct HttpRequest {
    QByteArray method = "GET";        // GET, POST or PUT
    QByteArray url;                   // sent exactly as given
    QList<QPair<QByteArray, QByteArray>> headers; // extra headers, in order; an empty value is sent
    QList<QByteArray> headerLines;    // further lines sent byte for byte after `headers`
    QByteArray body;                  // POST or PUT body
    int readTimeoutMs = 5000;         // longest wait for data, not for the whole transfer
    int connectTimeoutMs = 5000;
};

struct HttpResponse {
    bool transportOk = false;         // a reply arrived at all (any status)
    int status = 0;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QString error;                    // why transportOk is false

    bool success() const { return transportOk && status >= 200 && status < 300; }
    // The value of the first header named `name` (case-insensitive), or empty.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& h : headers)
            if (h.first.compare(name, Qt::CaseInsensitive) == 0)
                return h.second;
        return {};
    }
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse send(const HttpRequest& request) = 0;

    // The transport in use: libcurl unless a test installed another.
    static HttpTransport& instance();
    // Installs `transport` (not owned); nullptr restores libcurl.
    static void setInstance(HttpTransport* transport);
};

// Records every request and answers from a queue of replies (a failed
// transfer once the queue is empty); for unit tests.
class RecordingTransport : public HttpTransport {
public:
    std::vector<HttpRequest> requests;
    std::deque<HttpResponse> replies;

    HttpResponse send(const HttpRequest& request) override
    {
        requests.push_back(request);
        if (replies.empty()) {
            HttpResponse none;
            none.error = QStringLiteral("no scripted reply");
            return none;
        }
        HttpResponse r = replies.front();
        replies.pop_front();
        return r;
    }

    // Queues a 200 reply with `body` and the given content type.
    void reply(const QByteArray& body, const QByteArray& contentType = "application/json;charset=UTF-8")
    {
        HttpResponse r;
        r.transportOk = true;
        r.status = 200;
        r.headers.append({"Content-Type", contentType});
        r.body = body;
        replies.push_back(r);
    }
};
