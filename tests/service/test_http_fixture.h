#pragma once

#include "common/TestSupport.h"
#include "platform/HttpTransport.h"
#include "service/UnitHttp.h"

#include <gtest/gtest.h>

// A service client on a workspace with all four servers set, talking to a
// recording transport, with the user settings in a temporary folder.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.gQzUcenterServer = QStringLiteral("http://uc:1/qzucenter/");
        ws.gQzmanageServer = QStringLiteral("http://mg:2/qzmanage/");
        ws.gTarnwickServer = QStringLiteral("http://pj:3/tarnwick/");
        ws.gTarnwickImportServer = QStringLiteral("http://im:4/tarnwick/");
        ws.gToken = QStringLiteral("TK");
        ws.gProjectId = QStringLiteral("P1");
        ws.gUserId = QStringLiteral("u1");
        HttpTransport::setInstance(&transport);
    }
    void TearDown() override { HttpTransport::setInstance(nullptr); }

    // Queues a reply: a body, or (failed = true) a transfer that never answered.
    void answer(const QByteArray& body, bool failed = false, int status = 200)
    {
        if (failed) {
            transport.replies.push_back(HttpResponse {});
            return;
        }
        transport.reply(body);
        transport.replies.back().status = status;
    }

    testsupport::ScopedUserSettings settings;
    RecordingTransport transport;
    Workspace ws;
    TFormHttp http { ws };
};
