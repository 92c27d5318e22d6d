#pragma once

// The replies a load can meet that it cannot use, or no reply at all, and
// what the user is told of each.
#include "testservice/TestService.h"

#include <QString>
#include <vector>

namespace hostile {

inline const QString kListUnloaded = QStringLiteral("加载列表失败！");
inline const QString kFieldsUnloaded = QStringLiteral("加载字段失败！");
inline const QString kUnreachable = QStringLiteral("无法连接服务器，请检查网络或服务是否已启动，稍后再试！");

struct Case {
    const char* name;
    testservice::Reply reply;
    // What a list's load says of it.
    QString told;
    // Whether the client finds any reply in it.
    bool answered() const { return told != kUnreachable; }
};

// Which replies a test meets besides the common ones.
struct Include {
    // A refusal and the wrong shapes of "data".
    bool shapes = false;
    // A reply withheld longer than the read time-out of 5 s, which costs a
    // test that time.
    bool silence = false;
};

// A gateway's error page in place of the service's JSON.
inline testservice::Reply htmlPage()
{
    testservice::Reply html;
    html.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    html.contentType = "text/html";
    return html;
}

// An error status, no JSON, a cut-off text and a connection closed without a
// reply; with `more`, also the replies it names.
inline std::vector<Case> replies(Include more = {})
{
    using testservice::Reply;
    Reply empty;
    empty.body = "";
    Reply closed;
    closed.closeWithoutReply = true;
    std::vector<Case> cases {
        { "html", htmlPage(), kListUnloaded },
        { "empty", empty, kListUnloaded },
        { "truncated", Reply::json(R"({"code":"ok","data":[{"id":"1","co)"), kListUnloaded },
        { "500", Reply::json(R"({"code":"ok","data":[]})", 500), kListUnloaded },
    };
    if (more.shapes) {
        cases.push_back({ "refused", Reply::json(R"({"code":"999"})"), kListUnloaded });
        cases.push_back(
            { "data not an array", Reply::json(R"({"code":"ok","data":{"id":"1"}})"), kListUnloaded });
        cases.push_back({ "a row not an object", Reply::json(R"({"code":"ok","data":[7]})"), kListUnloaded });
    }
    cases.push_back({ "closed", closed, kUnreachable });
    if (more.silence) {
        Reply silent;
        silent.delayMs = 6500;
        cases.push_back({ "silence", silent, kUnreachable });
    }
    return cases;
}

} // namespace hostile
