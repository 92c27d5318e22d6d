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
    QString told;
};

inline std::vector<Case> replies()
{
    using testservice::Reply;
    Reply html;
    html.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    html.contentType = "text/html";
    Reply empty;
    empty.body = "";
    Reply closed;
    closed.closeWithoutReply = true;
    return {
        { "html", html, kListUnloaded },
        { "empty", empty, kListUnloaded },
        { "truncated", Reply::json(R"({"code":"ok","data":[{"id":"1","co)"), kListUnloaded },
        { "500", Reply::json(R"({"code":"ok","data":[]})", 500), kListUnloaded },
        { "closed", closed, kUnreachable },
    };
}

} // namespace hostile
