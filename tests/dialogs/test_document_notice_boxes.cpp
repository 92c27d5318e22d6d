// What the document windows say when a document cannot be saved, loaded or
// stepped to: the same warning box the main window's notices use, and one
// box for one step.
#include "DocumentDialogFixture.h"

#include "dialogs/FormRichEdit.h"
#include "dialogs/FormRichViewHistory.h"
#include "platform/RichDoc.h"

#include <QFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>

using testservice::CloudListener;
using testservice::CloudReply;

namespace {

class DocumentNoticeTest : public DocumentCloudTest {
protected:
    // The boxes shown, as "kind:text".
    QStringList boxes()
    {
        QCoreApplication::processEvents();
        return testsupport::noticeBoxes(dialogs);
    }
};

// 保存 in the editor with the store or the service refusing, and the editor
// opened on a shown file it cannot read.
TEST_F(DocumentNoticeTest, FailedSavesAndLoadsOfADocumentAreToldInTheWarningBox)
{
    const struct {
        const char* what;
        const char* told;
    } saves[] = { { "upload", "warning:保存失败！" }, { "999", "warning:保存失败！" },
        { "212", "other:对象不存在！" } };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.what);
        TFormMain& w = open();
        w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 601));
        QTextDocument shownDocument;
        shownDocument.setHtml(QStringLiteral("<p>原文</p>"));
        w.gCurrentRequirementFileName = dir.path() + QStringLiteral("/shown");
        ASSERT_TRUE(RichDoc::save(shownDocument, w.gCurrentRequirementFileName));
        modal.then(hold());
        launch("TFormRichEdit", { { "signType", "Requirement" }, { "sEditSign", "edit" } });
        auto* editor = held<TFormRichEdit>();
        ASSERT_NE(editor, nullptr);
        failRequirementSave(c.what);
        editor->RichViewEdit->setPlainText(QStringLiteral("改过的"));
        dialogs.clear();
        editor->ButtonOk->click();
        service.clearScripts();
        // The last word is the save's (an upload may have said why first).
        const QStringList shown = boxes();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.last(), QString::fromUtf8(c.told));
        EXPECT_EQ(editor->RichViewEdit->toPlainText(), "改过的");
        delete editor;
        window.reset();
    }

    TFormMain& w = open();
    w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 603));
    w.gCurrentRequirementFileName = dir.path() + QStringLiteral("/older");
    QFile older(w.gCurrentRequirementFileName);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("-8 1 3\r\n\x01\x02 older");
    older.close();
    dialogs.clear();
    modal.then(hold());
    launch("TFormRichEdit", { { "signType", "Requirement" }, { "sEditSign", "edit" } });
    EXPECT_EQ(boxes(), QStringList { "warning:加载文件失败！" });
}

// A click on a requirement whose document the store will not give: the page
// says why the download failed, then that the file did not load, in the
// window's warning box.
TEST_F(DocumentNoticeTest, ADocumentThePageCannotLoadIsToldInTheWarningBox)
{
    TFormMain& w = open();
    cloud.scriptOnce(CloudListener::Store, CloudReply { 404, "NoSuchKey" });
    dialogs.clear();
    w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 601));
    w.loadGridRequirement();
    const QStringList shown = boxes();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), "warning:加载文件失败！");
}

// ◀ and ▶ in the history window when the store does not give the version:
// one box says so, whatever the store answered.
TEST_F(DocumentNoticeTest, AVersionThatCannotBeFetchedIsToldInOneBox)
{
    const struct {
        const char* what;
        CloudReply reply;
    } cases[] = {
        { "missing", { 404, "NoSuchKey" } },
        { "unavailable", { 503, "unavailable" } },
        { "a page", { 200, "<html><body>sign in</body></html>", "text/html" } },
    };
    TFormMain& w = open();
    w.TreeViewNotes->setSelected(node(w.TreeViewNotes, 701));
    modal.then(hold());
    launch("TFormRichViewHistory", { { "signType", "Notes" } });
    auto* h = held<TFormRichViewHistory>();
    ASSERT_NE(h, nullptr);
    ASSERT_FALSE(h->RichViewEdit->toPlainText().isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (QToolButton* step : { h->SpeedButtonUndo, h->SpeedButtonRedo }) {
            dialogs.clear();
            cloud.scriptOnce(CloudListener::Store, c.reply);
            step->click();
            const QStringList shown = boxes();
            ASSERT_EQ(shown.size(), 1) << shown.join(" | ").toStdString();
            EXPECT_TRUE(shown[0].contains(QStringLiteral("下载文件出错："))) << shown[0].toStdString();
            EXPECT_TRUE(h->RichViewEdit->toPlainText().isEmpty());
        }
    }
    delete h;
}

} // namespace
