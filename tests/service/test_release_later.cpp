#include "service/OperationCalls.h"
#include "service/ReleaseLater.h"
#include "test_http_fixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <memory>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

void drainEvents()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

struct ReloadCase {
    const char* op;
    JsonRef Workspace::*field;
    QByteArray body;
    bool replaced; // the new reply (or none) took the old one's place
};

class ReloadRelease : public HttpTest, public ::testing::WithParamInterface<ReloadCase> { };

// The user reloads a page: the reply it showed stays alive until the event
// loop is idle again, then is freed; the new reply is in place at once.
TEST_P(ReloadRelease, OldReplyOutlivesTheCallAndIsFreedOnIdle)
{
    const ReloadCase& c = GetParam();
    drainEvents();
    ws.*c.field = std::make_shared<Json>(Json { { "code", "ok" }, { "old", true } });
    const std::weak_ptr<Json> old = ws.*c.field;
    answer(c.body);
    callOperation(http, c.op, {});
    const JsonRef& now = ws.*c.field;
    if (!c.replaced) {
        EXPECT_EQ(now, old.lock());
        return;
    }
    EXPECT_NE(now, old.lock());
    ASSERT_FALSE(old.expired());
    EXPECT_EQ(releaselater::pending(), 1);
    drainEvents();
    EXPECT_TRUE(old.expired());
    EXPECT_EQ(releaselater::pending(), 0);
}

using W = Workspace;
INSTANTIATE_TEST_SUITE_P(Lists, ReloadRelease,
    ::testing::Values(ReloadCase { "DatabaseList", &W::gJsonDb, R"({"code":"ok","data":[1]})", true },
        ReloadCase { "DatabaseList", &W::gJsonDb, R"({"code":"999"})", true },
        ReloadCase { "PromptList", &W::gJsonPrompt, R"({"code":"ok","data":[]})", true },
        ReloadCase { "DatabaseList", &W::gJsonDb, "not json", false }));

// A dialog that shares the old reply keeps it as before: nothing waits for
// idle, and the dialog's copy is untouched.
TEST_F(HttpTest, OldReplyHeldByADialogIsNotKeptForIdle)
{
    drainEvents();
    ws.gJsonDb = std::make_shared<Json>(Json { { "code", "ok" }, { "old", true } });
    const JsonRef dialogCopy = ws.gJsonDb;
    answer(R"({"code":"ok","data":[]})");
    EXPECT_EQ(http.DatabaseList(), "ok");
    EXPECT_EQ(releaselater::pending(), 0);
    EXPECT_EQ(dialogCopy.use_count(), 1);
    EXPECT_EQ((*dialogCopy)["old"], true);
    ASSERT_TRUE(ws.gJsonDb);
    EXPECT_EQ((*ws.gJsonDb)["data"], Json::array());
}

// Requests in a row that never return to the event loop (a generation run)
// hold at most one replaced reply: each earlier one is freed as the next is
// replaced, and the last on idle.
TEST_F(HttpTest, OnlyTheLatestReplacedReplyWaitsForIdle)
{
    drainEvents();
    ws.gJsonDb = std::make_shared<Json>(Json { { "code", "ok" }, { "n", 0 } });
    std::vector<std::weak_ptr<Json>> replaced;
    for (int n = 1; n <= 3; ++n) {
        replaced.push_back(ws.gJsonDb);
        answer(QByteArray(R"({"code":"ok","n":)") + QByteArray::number(n) + "}");
        EXPECT_EQ(http.DatabaseList(), "ok");
        EXPECT_EQ(releaselater::pending(), 1);
        for (std::size_t i = 0; i + 1 < replaced.size(); ++i)
            EXPECT_TRUE(replaced[i].expired()) << "pass " << n << ", reply " << i;
        EXPECT_FALSE(replaced.back().expired()) << "pass " << n;
    }
    drainEvents();
    EXPECT_TRUE(replaced.back().expired());
    EXPECT_EQ((*ws.gJsonDb)["n"], 3);
}

} // namespace
