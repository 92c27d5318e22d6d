// Documents open and save after the object store stops taking the storage
// credentials the program keeps (it forgets them when it restarts): the
// user's sequences in the main window (click a document, edit, 确定) against
// the demo project, its token server and its object store, with what went
// over the wire read back from the servers' logs.
#include "DocumentDialogFixture.h"

#include "dialogs/FormRichEdit.h"
#include "dialogs/FormRichViewHistory.h"
#include "platform/RichDoc.h"
#include "testservice/CloudServers.h"

#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

using testservice::CloudListener;
using testservice::CloudReply;
using testservice::CloudRequest;

namespace {

const char kOverview[] = "项目概述";
const char kUsers[] = "管理员：维护用户和权限。";

// The store's answers to the credentials it no longer takes.
const CloudReply kUnknownKey { 403,
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>InvalidAccessKeyId</Code></Error>\n",
    "application/xml" };
const CloudReply kHangUp { 0, {}, {}, true };

// How the store meets the first request after the program took its
// credentials.
struct StoreBehaviour {
    const char* name;
    std::function<void(testservice::CloudServers&)> arrange;
    int storeRequests; // requests of the transfer to the store
    int tokenRequests; // fresh credentials taken on the way
    bool succeeds;
};

const StoreBehaviour kBehaviours[] = {
    { "restarted", [](testservice::CloudServers& c) { c.revokeCredentials(); }, 2, 1, true },
    { "refused once", [](testservice::CloudServers& c) { c.scriptOnce(CloudListener::Store, kUnknownKey); },
        2, 1, true },
    { "refused always",
        [](testservice::CloudServers& c) {
            for (int i = 0; i < 3; ++i)
                c.scriptOnce(CloudListener::Store, kUnknownKey);
        },
        2, 1, false },
    { "refused, and the token server refuses too",
        [](testservice::CloudServers& c) {
            c.scriptOnce(CloudListener::Store, kUnknownKey);
            c.scriptOnce(CloudListener::Token, CloudReply { 200, "103\n" });
        },
        1, 1, false },
    { "connection closed", [](testservice::CloudServers& c) { c.scriptOnce(CloudListener::Store, kHangUp); },
        1, 0, false },
    { "refused, then the connection closed",
        [](testservice::CloudServers& c) {
            c.scriptOnce(CloudListener::Store, kUnknownKey);
            c.scriptOnce(CloudListener::Store, kHangUp);
        },
        2, 1, false },
};

class RefusedCredentialsTest : public DocumentCloudTest {
protected:
    // The demo project on show at its requirement page, "项目概述" (601)
    // clicked and shown: the program holds credentials from here on.
    TFormMain& openOverview()
    {
        cloud.clearLog();
        TFormMain& w = open(true);
        w.selectPage(0);
        w.TreeViewRequirement->expandAll();
        clickNode(w, 601);
        EXPECT_TRUE(w.RichViewEditRequirement->toPlainText().contains(kOverview));
        EXPECT_EQ(cloud.requests(CloudListener::Token).size(), 1u);
        cloud.clearLog();
        dialogs.clear();
        return w;
    }

    // A click on the node's label, a second after the last action, so that
    // every load's file has a name of its own.
    void clickNode(TFormMain& w, int id)
    {
        clock.local = clock.local.addSecs(1);
        TProjectTree* tree = w.TreeViewRequirement;
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->labelRect(node(tree, id)).center());
    }

    int count(CloudListener listener) const { return int(cloud.requests(listener).size()); }

    // The access key id that signed a storage request.
    static QByteArray keyOf(const CloudRequest& r)
    {
        const QByteArray auth = r.header("Authorization").value_or(QByteArray());
        return auth.mid(4, auth.lastIndexOf(':') - 4);
    }
};

TEST_F(RefusedCredentialsTest, OpeningADocumentTakesFreshCredentialsOnceWhenTheStoreRefusesTheKeptOnes)
{
    for (const StoreBehaviour& b : kBehaviours) {
        SCOPED_TRACE(b.name);
        TFormMain& w = openOverview();
        b.arrange(cloud);

        clickNode(w, 602);

        const auto gets = cloud.requests(CloudListener::Store);
        EXPECT_EQ(int(gets.size()), b.storeRequests);
        EXPECT_EQ(count(CloudListener::Token), b.tokenRequests);
        for (const CloudRequest& r : gets)
            EXPECT_EQ(r.method, "GET");
        // The repeat asks for the same object with the fresh credentials.
        if (gets.size() == 2) {
            EXPECT_EQ(gets[1].target, gets[0].target);
            EXPECT_NE(keyOf(gets[1]), keyOf(gets[0]));
        }
        if (b.succeeds) {
            EXPECT_EQ(told(), QStringList());
            EXPECT_TRUE(w.RichViewEditRequirement->toPlainText().contains(kUsers));
            EXPECT_FALSE(w.gCurrentRequirementFileName.isEmpty());
        } else {
            const QStringList texts = told();
            ASSERT_EQ(texts.size(), 2);
            EXPECT_TRUE(texts[0].startsWith(QStringLiteral("下载文件出错："))) << texts[0].toStdString();
            EXPECT_EQ(texts[1], "加载文件失败！");
            EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), "");
        }

        // Whatever happened, the next click shows the document, and the
        // credentials taken are kept: no further token request.
        cloud.clearScripts();
        cloud.clearLog();
        dialogs.clear();
        clickNode(w, 601);
        clickNode(w, 602);
        EXPECT_EQ(told(), QStringList());
        EXPECT_TRUE(w.RichViewEditRequirement->toPlainText().contains(kUsers));
        EXPECT_EQ(count(CloudListener::Store), 2);
        EXPECT_EQ(count(CloudListener::Token), 0);
        window.reset();
    }
}

TEST_F(RefusedCredentialsTest, SavingTakesFreshCredentialsOnceAndNeverLosesTheTypedText)
{
    for (const StoreBehaviour& b : kBehaviours) {
        SCOPED_TRACE(b.name);
        TFormMain& w = openOverview();
        const std::size_t recorded = sentTo("RequirementUpdateContent").size();
        clock.local = clock.local.addSecs(1);
        modal.then([&](QDialog& d) {
            dialog = &d;
            auto& editor = dynamic_cast<TFormRichEdit&>(d);
            editor.RichViewEdit->setFocus();
            editor.RichViewEdit->moveCursor(QTextCursor::End);
            QTest::keyClicks(editor.RichViewEdit, QStringLiteral(" added"));
            b.arrange(cloud);
            editor.ButtonOk->click();

            const auto puts = cloud.requests(CloudListener::Store);
            EXPECT_EQ(int(puts.size()), b.storeRequests);
            EXPECT_EQ(count(CloudListener::Token), b.tokenRequests);
            for (const CloudRequest& r : puts)
                EXPECT_EQ(r.method, "PUT");
            // The repeat stores the same bytes under the same name, signed
            // with the fresh credentials.
            if (puts.size() == 2) {
                EXPECT_EQ(puts[1].target, puts[0].target);
                EXPECT_EQ(puts[1].body, puts[0].body);
                EXPECT_NE(keyOf(puts[1]), keyOf(puts[0]));
            }
            if (b.succeeds)
                return editor.result();

            // The editor stays open with the text, and nothing was recorded.
            EXPECT_FALSE(dialog.isNull());
            EXPECT_TRUE(editor.isVisible());
            EXPECT_TRUE(editor.RichViewEdit->toPlainText().endsWith(QStringLiteral(" added")));
            EXPECT_EQ(sentTo("RequirementUpdateContent").size(), recorded);
            EXPECT_EQ(dialogs.texts(),
                QStringList({ QStringLiteral("上传文件出错：") + editor.gEditFileName, "保存失败！" }));
            // Once the store answers, 确定 stores what was typed.
            cloud.clearScripts();
            dialogs.clear();
            editor.ButtonOk->click();
            return dialog ? dialog->result() : int(QDialog::Accepted);
        });
        QTest::mouseDClick(w.RichViewEditRequirement->viewport(), Qt::LeftButton, {}, QPoint(20, 20));

        EXPECT_TRUE(closed());
        EXPECT_EQ(told(), QStringList());
        const QString stored = storedContent(QStringLiteral("601"));
        EXPECT_TRUE(stored.contains(kOverview)) << stored.toStdString();
        EXPECT_TRUE(stored.endsWith(QStringLiteral(" added"))) << stored.toStdString();
        EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), stored);
        window.reset();
    }
}

// The history viewer fetches each version by itself: a step back after the
// store forgot the credentials shows the older version without a word.
TEST_F(RefusedCredentialsTest, TheHistoryViewerStepsBackAfterTheStoreForgotTheCredentials)
{
    TFormMain& w = open();
    w.TreeViewNotes->setSelected(node(w.TreeViewNotes, 701));
    modal.then(hold());
    launch("TFormRichViewHistory", { { "signType", "Notes" } });
    auto* h = held<TFormRichViewHistory>();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->RichViewEdit->toPlainText().contains("启动会纪要"));
    cloud.revokeCredentials();
    cloud.clearLog();
    dialogs.clear();

    h->SpeedButtonUndo->click();

    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(h->sCurrentCreatetime, "2024-04-19 17:00:00");
    EXPECT_TRUE(h->RichViewEdit->toPlainText().contains("启动会议程"));
    EXPECT_EQ(count(CloudListener::Store), 2);
    EXPECT_EQ(count(CloudListener::Token), 1);
    delete h;
}

} // namespace
