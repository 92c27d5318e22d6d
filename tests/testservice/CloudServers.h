#pragma once

#include "platform/HttpTransport.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The token server and the object store of the cloud transfer, on 127.0.0.1.
// They check what the real ones do: the token request's form and pass value,
// and every storage request's credentials, their expiry, its date and its
// signature, recomputed from the headers as they arrived. They read requests
// off the socket themselves, because an empty header
// ("x-oss-meta-last-modified:") counts in the signature and a general HTTP
// library drops it.
namespace testservice {

enum class CloudListener { Token, Store };

struct CloudRequest {
    CloudListener listener = CloudListener::Store;
    QByteArray method;
    QByteArray target; // raw, query included
    QList<QPair<QByteArray, QByteArray>> headers; // as received, empty values kept
    QByteArray body;

    // The first header named `name` (case-insensitive); nullopt when absent.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

struct CloudReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain";
    bool hangUp = false; // the connection is closed without an answer
};

// One set of temporary credentials as the token server issues it: new ones
// with every reply, expiring an hour later.
struct IssuedCredentials {
    QString expiration; // ISO 8601 UTC
    QString accessKeyId;
    QString accessKeySecret;
    QString securityToken;
};

class CloudServers {
public:
    // Port 0 picks a free port; throws std::runtime_error when one cannot bind.
    explicit CloudServers(int tokenPort = 0, int storePort = 0);
    ~CloudServers();
    CloudServers(const CloudServers&) = delete;
    CloudServers& operator=(const CloudServers&) = delete;

    int port(CloudListener listener) const;
    // The bucket's host as configured for the client: "localhost:<port>".
    QString storeHost() const;

    // The pass strings the token server accepts (user id "?" 44 hex digits);
    // by default the client's two.
    void setAcceptedPassStrings(const QStringList& passStrings);
    // Forget every issued credential: the store then refuses them.
    void revokeCredentials();
    // Runs the servers' clock this many seconds ahead of the real one, for
    // tests that move the client's clock: credentials are issued and requests
    // dated by it.
    void setClockOffset(qint64 seconds);
    // The next request to `listener` gets `reply` instead of being served.
    void scriptOnce(CloudListener listener, const CloudReply& reply);
    // Drops the scripted replies not used yet.
    void clearScripts();

    // Objects by name, as stored.
    void putObject(const QString& name, const QByteArray& bytes);
    std::optional<QByteArray> object(const QString& name) const;

    std::vector<CloudRequest> requests() const;
    std::vector<CloudRequest> requests(CloudListener listener) const;
    void clearLog();

    // The storage's signature of one request as it arrived, or nullopt when
    // the request names no known access key.
    std::optional<QByteArray> expectedSignature(const CloudRequest& request) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// A transport that sends through another one but points requests for
// "localhost:<from>" at "localhost:<to>": the client's token server port is
// fixed, the test's listener port is not.
class PortRedirectTransport : public HttpTransport {
public:
    PortRedirectTransport(HttpTransport& inner, int from, int to);
    HttpResponse send(const HttpRequest& request) override;

private:
    HttpTransport& m_inner;
    QByteArray m_from;
    QByteArray m_to;
};

} // namespace testservice
