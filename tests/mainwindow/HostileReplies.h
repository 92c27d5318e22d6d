#pragma once

// The replies a list can meet from a service that misbehaves, and whether the
// client finds any reply in each.
#include "testservice/TestService.h"

#include <vector>

struct Hostile {
    const char* name;
    testservice::Reply reply;
    bool answered;
};

// With `withSilence`, also a reply withheld longer than the read time-out,
// which costs a test that time.
inline std::vector<Hostile> hostileReplies(bool withSilence)
{
    using testservice::Reply;
    Reply html;
    html.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    html.contentType = "text/html";
    Reply empty;
    empty.body = "";
    Reply status500 = Reply::json(R"({"code":"ok","data":[]})", 500);
    Reply closed;
    closed.closeWithoutReply = true;
    std::vector<Hostile> replies {
        { "html", html, true },
        { "empty", empty, true },
        { "truncated", Reply::json(R"({"code":"ok","data":[{"id":"1","co)"), true },
        { "500", status500, true },
        { "refused", Reply::json(R"({"code":"999"})"), true },
        { "data not an array", Reply::json(R"({"code":"ok","data":{"id":"1"}})"), true },
        { "a row not an object", Reply::json(R"({"code":"ok","data":[7]})"), true },
        { "closed", closed, false },
    };
    if (withSilence) {
        // Longer than the read time-out of 5 s.
        Reply silent;
        silent.delayMs = 6500;
        replies.push_back({ "silence", silent, false });
    }
    return replies;
}
