// The document history viewer: stepping by creation time, and the demo
// documents' versions downloaded from the object store one by one.
#include "DocumentDialogFixture.h"
#include "LoadFailureNames.h"

#include "dialogs/FormRichViewHistory.h"
#include "dialogs/HistoryRules.h"
#include "platform/HttpTransport.h"
#include "platform/RichDoc.h"
#include "testservice/CloudServers.h"
#include "testservice/DemoDocuments.h"

#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

using testservice::CloudListener;
using testservice::CloudReply;

namespace {

// The lists run newest first, so newer() answers with a smaller index than the current version's
// and older() with a larger one. Either gives -1 when nothing lies in that direction.
TEST(HistoryRules, StepsByCreationTimeNotByIndex)
{
    const QStringList three { "t3", "t2", "t1" };
    const QStringList equal { "t3", "t2", "t2", "t1" };
    struct Case {
        const QStringList* times;
        const char* current;
        int newer;
        int older;
    };
    // With equal times the answer is the nearest index holding a different time. In { t3, t2, t2,
    // t1 }, t2 fills indexes 1 and 2, so from t2 the steps go to 0 and 3, while from t1 the newer
    // step lands on 2, the closer of the pair.
    const Case cases[] = {
        { &three, "t3", -1, 1 },
        { &three, "t2", 0, 2 },
        { &three, "t1", 1, -1 },
        // Versions of equal time are stepped over together.
        { &equal, "t3", -1, 1 },
        { &equal, "t2", 0, 3 },
        { &equal, "t1", 2, -1 },
        { &three, "", 2, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(historyrules::newer(*c.times, c.current), c.newer);
        EXPECT_EQ(historyrules::older(*c.times, c.current), c.older);
    }
}

class HistoryViewerTest : public DocumentCloudTest {
protected:
    // Any signType other than "Requirement" selects in the notes tree. The hold is queued before
    // the launch because the launch is what brings the viewer up. The result can be null, so
    // callers assert on it before use.
    TFormRichViewHistory* openOn(const char* signType, int id)
    {
        TFormMain& w = open();
        TProjectTree* tree = QLatin1String(signType) == QLatin1String("Requirement") ? w.TreeViewRequirement
                                                                                     : w.TreeViewNotes;
        tree->setSelected(node(tree, id));
        modal.then(hold());
        launch("TFormRichViewHistory", { { "signType", signType } });
        return held<TFormRichViewHistory>();
    }
    // The count runs over all requests the store has received so far, so tests take it before an
    // action and compare the difference.
    std::size_t downloads() const { return cloud.requests(CloudListener::Store).size(); }
};

TEST_F(HistoryViewerTest, StepsThroughTheVersionsNewestFirst)
{
    TFormRichViewHistory* h = openOn("Requirement", 601);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->sCurrentCreatetime, "2024-04-20 10:00:00");
    EXPECT_TRUE(h->RichViewEdit->toPlainText().contains("下单响应时间不超过 1 秒"));
    struct Step {
        QToolButton* button;
        const char* time;
        const char* shows; // nullptr: "没有相应的历史文件！" and the view kept
    };
    // The rows depend on their order, since each click starts from the version the previous row
    // ended on. The time is the one expected after the click, so a row that finds no further
    // version repeats the time above it.
    const Step steps[] = {
        { h->SpeedButtonUndo, "2024-04-18 09:00:00", "本项目为演示用的网上下单系统。" },
        { h->SpeedButtonUndo, "2024-04-15 09:00:00", "项目概述（草稿）" },
        { h->SpeedButtonUndo, "2024-04-15 09:00:00", nullptr },
        { h->SpeedButtonRedo, "2024-04-18 09:00:00", "本项目为演示用的网上下单系统。" },
        { h->SpeedButtonRedo, "2024-04-20 10:00:00", "项目概述" },
        { h->SpeedButtonRedo, "2024-04-20 10:00:00", nullptr },
        // The same version shown again is downloaded again.
        { h->SpeedButtonUndo, "2024-04-18 09:00:00", "本项目为演示用的网上下单系统。" },
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.time);
        // Cleared on each step so that the texts checked below come from this click alone.
        dialogs.clear();
        const QString before = h->RichViewEdit->toPlainText();
        const std::size_t fetched = downloads();
        s.button->click();
        EXPECT_EQ(h->sCurrentCreatetime, s.time);
        if (s.shows) {
            EXPECT_EQ(dialogs.texts(), QStringList());
            EXPECT_TRUE(h->RichViewEdit->toPlainText().contains(QString::fromUtf8(s.shows)));
            // Exactly one request per step, also for a version already shown earlier in the table.
            EXPECT_EQ(downloads(), fetched + 1);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList({ "没有相应的历史文件！" }));
            EXPECT_EQ(h->RichViewEdit->toPlainText(), before);
            EXPECT_EQ(downloads(), fetched);
        }
    }
    h->ButtonCancel->click();
    EXPECT_TRUE(closed());
}

TEST_F(HistoryViewerTest, EnterInTheViewDoesNotLeave)
{
    TFormRichViewHistory* h = openOn("Requirement", 601);
    ASSERT_NE(h, nullptr);
    // The isVisible() check after the key presses can hold only if the viewer was shown first.
    h->show();
    h->RichViewEdit->setFocus();
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter })
        QTest::keyClick(h->RichViewEdit, key);
    EXPECT_FALSE(closed());
    EXPECT_TRUE(h->isVisible());
    // In a Qt dialog an Enter that the focused widget leaves unhandled clicks the default button,
    // so a default ButtonCancel would let the key close the viewer.
    EXPECT_FALSE(h->ButtonCancel->isDefault());
    h->ButtonCancel->click();
    EXPECT_TRUE(closed());
}

TEST_F(HistoryViewerTest, FailedDownloadClearsTheViewAndMovesThePosition)
{
    TFormRichViewHistory* h = openOn("Notes", 701);
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->RichViewEdit->toPlainText().contains("启动会纪要"));
    // Scripted after the opening, so the newest version loads normally and the 404 meets the first
    // step back. It serves one request, which leaves the later step forward a normal reply.
    cloud.scriptOnce(CloudListener::Store, CloudReply { 404, "NoSuchKey" });
    dialogs.clear();
    h->SpeedButtonUndo->click();
    EXPECT_EQ(h->sCurrentCreatetime, "2024-04-19 17:00:00");
    // The text of the newer version must not stay on view under the older version's time.
    EXPECT_EQ(h->RichViewEdit->toPlainText(), QString());
    // One box: the download's own word, nothing after it.
    ASSERT_EQ(dialogs.texts().size(), 1) << dialogs.texts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.texts()[0].startsWith("下载文件出错：")) << dialogs.texts()[0].toStdString();
    // The position moved: back up is the newest version again.
    h->SpeedButtonRedo->click();
    EXPECT_TRUE(h->RichViewEdit->toPlainText().contains("启动会纪要"));
    delete h;
}

TEST_F(HistoryViewerTest, OlderFormatShowsTheNoticeAndAnUnknownItemNothing)
{
    // The old-format object has to be in the store before the viewer opens, because opening
    // already downloads the newest version.
    testservice::demo::putOlderFormat(cloud, QStringLiteral("603"));
    TFormRichViewHistory* h = openOn("Requirement", 603);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->RichViewEdit->toPlainText(), RichDoc::oldFormatNotice());
    delete h;
    window.reset();

    // A list the service refuses shows nothing, without a message.
    service.script(testservice::Listener::Project, "/tarnwick/RequirementHistoryList",
        testservice::Reply::json(R"({"code":"212"})"));
    dialogs.clear();
    h = openOn("Requirement", 602);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->RichViewEdit->toPlainText(), QString());
    EXPECT_EQ(dialogs.texts(), QStringList());
    // With no list read there is no current version, so the position stays empty too.
    EXPECT_EQ(h->sCurrentCreatetime, QString());
    delete h;
}

// 601's history read, then 602's fails: the viewer on 602 shows nothing of
// 601, neither at its opening nor at 上一个 and 下一个.
TEST_F(HistoryViewerTest, AFailedReadShowsNothingOfTheDocumentReadBefore)
{
    testservice::Reply noReply;
    noReply.closeWithoutReply = true;
    // The first two failures each bring one message at the opening; a reply with a refusing code
    // brings none.
    const struct {
        const char* name;
        testservice::Reply reply;
        QStringList told; // at the opening
    } cases[] = {
        { "no reply", noReply, { hostile::kUnreachable } },
        { "html", hostile::htmlPage(), { hostile::kListUnloaded } },
        { "refused", testservice::Reply::json(R"({"code":"999"})"), {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormRichViewHistory* h = openOn("Requirement", 601);
        ASSERT_NE(h, nullptr);
        ASSERT_TRUE(h->RichViewEdit->toPlainText().contains("下单响应时间不超过 1 秒"));
        delete h;
        dialog = nullptr;

        // The main window that served 601 is kept instead of calling openOn() again, so anything
        // the first read left behind in it could still show up for 602.
        TFormMain& w = *window;
        w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 602));
        // Scripted only now, since 601's own list comes from the same path and would have used up
        // the single reply.
        service.scriptOnce(testservice::Listener::Project, "/tarnwick/RequirementHistoryList", c.reply);
        dialogs.clear();
        const std::size_t fetched = downloads();
        modal.then(hold());
        launch("TFormRichViewHistory", { { "signType", "Requirement" } });
        h = held<TFormRichViewHistory>();
        ASSERT_NE(h, nullptr);
        // Handles events still pending from the opening, so that a message raised late is counted
        // too.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.texts(), c.told);
        // Both directions are tried, and the first one again after the other, as a leftover list
        // could give a version on either side.
        for (QToolButton* step : { h->SpeedButtonUndo, h->SpeedButtonRedo, h->SpeedButtonUndo }) {
            step->click();
            EXPECT_EQ(h->RichViewEdit->toPlainText(), QString());
            EXPECT_EQ(h->sCurrentCreatetime, QString());
        }
        // The count was taken before the launch, so this covers the opening as well as the three
        // clicks.
        EXPECT_EQ(downloads(), fetched);
        delete h;
        dialog = nullptr;
        window.reset();
        dialogs.clear();
    }
}

} // namespace
