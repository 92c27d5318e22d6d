#pragma once

#include "testservice/TestService.h"

#include <QString>
#include <memory>
#include <vector>

// A server the request sender can call, on 127.0.0.1: it logs every request
// raw and answers with what it received, as JSON (method, target, headers,
// body; a body, a form too, of up to 1 MiB, a longer one answered 413),
// except on a few paths that give the replies a sender must cope with:
//   .../page.html       an HTML page
//   .../status/<n>      status n with a short text
//   .../gbk             Chinese text in GBK, named by the Content-Type
//   .../binary          every byte value
//   .../big/<n>         n bytes of text, one run with nowhere to break a line
//   .../words/<n>       n bytes of text in words
//   .../empty           an empty body
//   .../cut/<n>         n bytes announced, half of them sent, then the
//                       connection closed
//   .../silent          an answer only after 5.5 s
namespace testservice {

class EchoServer {
public:
    // Port 0 picks a free port; throws std::runtime_error when it cannot bind.
    explicit EchoServer(int port = 0);
    ~EchoServer();
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;

    int port() const;
    // "http://localhost:<port>/"
    QString baseAddress() const;

    // The requests as they arrived (the listener member means nothing here).
    std::vector<LoggedRequest> requests() const;
    void clearLog();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace testservice
