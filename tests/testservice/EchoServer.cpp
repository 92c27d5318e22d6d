#include "testservice/EchoServer.h"

#include "testservice/RawRequest.h"

#include <QStringEncoder>
#include <algorithm>
#include <atomic>
#include <httplib.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

namespace testservice {
namespace {

const char kPage[] = R"(<html><head><meta charset="utf-8"><title>接口回显</title></head>
<body><h2>接口回显</h2><p>这是测试服务返回的 <b>HTML</b> 页面。</p>
<table border="1"><tr><th>方法</th><th>路径</th></tr><tr><td>%1</td><td>%2</td></tr></table>
<p><a href="http://example.invalid/">链接不会被打开</a></p></body></html>)";

// The longest body taken: as long as the longest reply the request sender
// shows whole, so that a form of that size can be tried in it.
constexpr size_t kLongestBody = 1024 * 1024;

} // namespace

struct EchoServer::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::vector<LoggedRequest> log;
    std::atomic<bool> stopping { false };

    void handle(const httplib::Request& req, httplib::Response& res)
    {
        const LoggedRequest logged = rawRequest(Listener::Project, req);
        {
            std::lock_guard lock(mutex);
            log.push_back(logged);
        }

        const QByteArray path = logged.path();
        if (path.endsWith(".html")) {
            const QString page = QString::fromUtf8(kPage).arg(
                QString::fromUtf8(logged.method), QString::fromUtf8(path).toHtmlEscaped());
            res.set_content(page.toStdString(), "text/html; charset=utf-8");
            return;
        }
        if (const int at = path.indexOf("/status/"); at >= 0) {
            res.status = path.mid(at + 8).toInt();
            res.set_content(
                QStringLiteral("服务器错误 %1").arg(res.status).toStdString(), "text/plain; charset=utf-8");
            return;
        }
        if (path.endsWith("/gbk")) {
            const QByteArray gbk = QStringEncoder("GBK").encode(QStringLiteral("中文回复"));
            res.set_content(std::string(gbk.constData(), size_t(gbk.size())), "text/plain; charset=GBK");
            return;
        }
        if (path.endsWith("/binary")) {
            std::string all;
            for (int i = 0; i < 256; ++i)
                all.push_back(char(i));
            res.set_content(all, "application/octet-stream");
            return;
        }
        if (const int at = path.indexOf("/big/"); at >= 0) {
            // Streamed from one small block: a body of tens of megabytes built
            // first kept the client waiting for its first byte for seconds on
            // a loaded machine, past its read time-out.
            const size_t length = size_t(std::max(0LL, path.mid(at + 5).toLongLong()));
            res.set_content_provider(length, "text/plain", [](size_t, size_t left, httplib::DataSink& sink) {
                static const std::string block(64 * 1024, 'x');
                return sink.write(block.data(), std::min(left, block.size()));
            });
            return;
        }
        if (const int at = path.indexOf("/words/"); at >= 0) {
            // As long as .../big/<n>, but words a view can break lines between.
            const size_t length = size_t(std::max(0LL, path.mid(at + 7).toLongLong()));
            res.set_content_provider(length, "text/plain", [](size_t, size_t left, httplib::DataSink& sink) {
                static const std::string block = [] {
                    std::string b;
                    while (b.size() < 64 * 1024)
                        b += "lorem ipsum dolor sit amet consectetur ";
                    return b.substr(0, 64 * 1024);
                }();
                return sink.write(block.data(), std::min(left, block.size()));
            });
            return;
        }
        if (path.endsWith("/silent")) {
            // Answers only after the sender's read time-out of 5 s.
            for (int i = 0; i < 110 && !stopping; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            res.set_content("late", "text/plain");
            return;
        }
        if (path.endsWith("/empty")) {
            res.set_content("", "application/json;charset=UTF-8");
            return;
        }
        if (const int at = path.indexOf("/cut/"); at >= 0) {
            // Announces n bytes, sends half of them and closes.
            const size_t length = size_t(std::max(2LL, path.mid(at + 5).toLongLong()));
            res.set_content_provider(
                length, "application/json", [length](size_t offset, size_t, httplib::DataSink& sink) {
                    if (offset >= length / 2)
                        return false;
                    const std::string part = "{\"data\":\"" + std::string(length / 2, 'x');
                    return sink.write(part.data(), length / 2);
                });
            return;
        }
        nlohmann::ordered_json echo;
        echo["method"] = req.method;
        echo["target"] = req.target;
        echo["headers"] = nlohmann::ordered_json::object();
        for (const auto& [name, value] : logged.headers)
            echo["headers"][name.toStdString()] = value.toStdString();
        echo["body"] = req.body;
        res.set_content(echo.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
            "application/json;charset=UTF-8");
    }
};

EchoServer::EchoServer(int port)
    : d(std::make_unique<Impl>())
{
    const auto handler = [this](const httplib::Request& req, httplib::Response& res) { d->handle(req, res); };
    // A handler that reads the body itself: before any other handler runs, the
    // library answers 413 to a form of more than 8 KB.
    const auto reading
        = [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
              httplib::Request whole = req;
              // The library splits a multipart/form-data body into parts
              // for this reader (and fails with 500 without a part reader):
              // hidden from it, the body comes as sent, as every other does.
              // The request is the library's own, not a constant.
              // Every Content-Type it was sent goes: the library reads the first left.
              auto& headers = const_cast<httplib::Headers&>(req.headers);
              const auto [from, to] = headers.equal_range("Content-Type");
              const httplib::Headers types(from, to);
              headers.erase(from, to);
              // The library has set the status (413 past kLongestBody) when it fails.
              const bool complete = read([&whole](const char* data, size_t length) {
                  whole.body.append(data, length);
                  return true;
              });
              headers.insert(types.begin(), types.end());
              if (complete)
                  d->handle(whole, res);
          };
    d->server.set_payload_max_length(kLongestBody);
    d->server.Get(".*", handler);
    d->server.Post(".*", reading);
    d->server.Put(".*", reading);
    d->server.Delete(".*", reading);
    // Its port is kept across the demo's restarts (see TestService).
    d->server.set_socket_options([](socket_t sock) {
        const int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    if (port == 0)
        d->port = d->server.bind_to_any_port("127.0.0.1");
    else
        d->port = d->server.bind_to_port("127.0.0.1", port) ? port : -1;
    if (d->port <= 0)
        throw std::runtime_error("echo server: cannot bind a loopback port");
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    while (!d->server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

EchoServer::~EchoServer()
{
    d->stopping = true;
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

int EchoServer::port() const
{
    return d->port;
}

QString EchoServer::baseAddress() const
{
    return QStringLiteral("http://localhost:%1/").arg(d->port);
}

std::vector<LoggedRequest> EchoServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->log;
}

void EchoServer::clearLog()
{
    std::lock_guard lock(d->mutex);
    d->log.clear();
}

} // namespace testservice
