// The viewers and imports that load lists for the user, and a document
// download, under replies they cannot use or none: each failed load is told
// once and shows nothing; opened again once the service answers, they load.
#include "DocumentDialogFixture.h"
#include "LoadFailureNames.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormRichViewHistory.h"
#include "dialogs/ImportFrame.h"
#include "platform/RichDoc.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QTextBrowser>
#include <functional>

using testservice::CloudListener;
using testservice::Listener;
using testservice::Reply;

namespace {

// Adds one step to the document fixture: opening a dialog and keeping it up so a test can read its
// contents. A test scripts a bad reply, opens the dialog, checks what was told and shown, deletes
// it, then opens it again with the real answer.
class DocumentLoadFailureTest : public DocumentCloudTest {
protected:
    QDialog* openHeld(const char* cls, const std::vector<std::pair<const char*, QString>>& properties = {})
    {
        // The hold has to be queued before launch, since it is launch that opens the dialog. The
        // callers check the returned pointer for null, as a dialog may not have come up.
        modal.then(hold());
        launch(QString::fromLatin1(cls), properties);
        return dialog.data();
    }
};

TEST_F(DocumentLoadFailureTest, TheViewersAndImportsTellAListTheyCannotReadOnce)
{
    TFormMain& w = open();
    // The selection is made once and stays for the openings below. The history row passes just a
    // signType and no item id, so the requirement has to be selected beforehand.
    w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 601));
    using Check = std::function<bool(QDialog&)>;
    // The cast is unchecked, so this may be used just in rows whose class is an ImportFrame.
    const auto treeNodes = [](QDialog& d) { return static_cast<ImportFrame&>(d).allNodes().size(); };
    // One row per list that can fail. TFormImportDatabase stands in two rows because it loads two
    // lists, from different listeners; scripting one path at a time shows that either failure is
    // told by itself. In the dictionary import two nodes remain without the list, so its checks
    // compare with 2 where the other trees compare with 0.
    const struct {
        const char* what;
        Listener listener;
        const char* path;
        const char* cls;
        std::vector<std::pair<const char*, QString>> properties;
        // Holds after the failed load; the check below it holds after the good one. A new row
        // needs a pair that cannot both be true, or the reopening proves nothing.
        Check empty;
        Check loaded;
    } loads[] = {
        { "dictionary viewer", Listener::Project, "/tarnwick/DataDictionaryValueListByCode",
            "TFormShowDictionary", { { "sSelDictCode", "sex" } },
            [](QDialog& d) { return d.findChild<TJStringDataGrid*>("grid")->Cells(1, 1).isEmpty(); },
            [](QDialog& d) { return d.findChild<TJStringDataGrid*>("grid")->RowCount() > 2; } },
        { "import parents", Listener::Manage, "/qzmanage/ProjectParentList2", "TFormImportDatabase", {},
            [](QDialog& d) { return static_cast<ImportFrame&>(d).ComboBoxParentProject->count() == 0; },
            [](QDialog& d) { return static_cast<ImportFrame&>(d).ComboBoxParentProject->count() > 0; } },
        { "database import", Listener::Import, "/tarnwick/DatabaseList", "TFormImportDatabase", {},
            [&](QDialog& d) { return treeNodes(d) == 0; }, [&](QDialog& d) { return treeNodes(d) > 0; } },
        { "dictionary import", Listener::Project, "/tarnwick/DataDictionaryList", "TFormImportDictionary", {},
            [&](QDialog& d) { return treeNodes(d) == 2; }, [&](QDialog& d) { return treeNodes(d) > 2; } },
        { "interface import", Listener::Import, "/tarnwick/InterfacesFolderList", "TFormImportInterface", {},
            [&](QDialog& d) { return treeNodes(d) == 0; }, [&](QDialog& d) { return treeNodes(d) > 0; } },
        { "requirement import", Listener::Import, "/tarnwick/RequirementFolderList", "TFormImportRequirement",
            {}, [&](QDialog& d) { return treeNodes(d) == 0; }, [&](QDialog& d) { return treeNodes(d) > 0; } },
        { "document history", Listener::Project, "/tarnwick/RequirementHistoryList", "TFormRichViewHistory",
            { { "signType", "Requirement" } },
            [](QDialog& d) {
                return static_cast<TFormRichViewHistory&>(d).RichViewEdit->toPlainText().isEmpty();
            },
            [](QDialog& d) {
                return static_cast<TFormRichViewHistory&>(d).RichViewEdit->toPlainText().contains(
                    QStringLiteral("下单响应时间不超过 1 秒"));
            } },
    };
    // Seven rows run against every hostile reply, and each pair opens its dialog twice: once under
    // the bad reply, once after it is removed. An ASSERT that fails here ends the whole test, not
    // just that pair.
    for (const auto& load : loads)
        for (const Hostile& h : hostile::replies()) {
            SCOPED_TRACE(std::string(load.what) + " " + h.name);
            // Messages left from the previous round are dropped first, because the comparison
            // below is with an exact list.
            told();
            dialogs.clear();
            // This script stays in force until clearScripts, so a repeated request during the
            // opening would meet the same bad reply.
            service.script(load.listener, load.path, h.reply);
            QDialog* d = openHeld(load.cls, load.properties);
            ASSERT_NE(d, nullptr);
            // Comparing the whole list catches a second box for the same failure as well as a
            // missing or wrongly worded one.
            EXPECT_EQ(told(), QStringList { h.told });
            EXPECT_TRUE(load.empty(*d));
            // The test deletes the held dialog itself, so the second opening is a new instance and
            // has to load the list again.
            delete d;

            service.clearScripts();
            dialogs.clear();
            d = openHeld(load.cls, load.properties);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(told(), QStringList());
            EXPECT_TRUE(load.loaded(*d));
            delete d;
        }
}

// A page in place of a stored document (a proxy's answer) is no document:
// the download says so, and the history viewer shows no version, not a
// notice of an older format.
TEST_F(DocumentLoadFailureTest, APageInPlaceOfADocumentIsAFailedDownload)
{
    TFormMain& w = open();
    w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 601));
    // The status is 200, so success has to be judged by more than the status code. The reply is
    // scripted once, which leaves the second opening below to the real store.
    cloud.scriptOnce(CloudListener::Store,
        { 200, "<html><body><h1>Sign in to the network</h1></body></html>", "text/html" });
    auto* h = static_cast<TFormRichViewHistory*>(
        openHeld("TFormRichViewHistory", { { "signType", "Requirement" } }));
    ASSERT_NE(h, nullptr);
    const QStringList texts = told();
    // One box: the download says why, the viewer adds nothing.
    ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
    // The size assertion above is fatal, so index 0 exists here. Just the prefix is compared, as
    // the reason follows it.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("下载文件出错："))) << texts[0].toStdString();
    EXPECT_NE(h->RichViewEdit->toPlainText(), RichDoc::oldFormatNotice());
    EXPECT_TRUE(h->RichViewEdit->toPlainText().isEmpty());
    delete h;

    // The one scripted page is used up, so no clearing of scripts is needed: the same viewer now
    // downloads the stored document and says nothing.
    dialogs.clear();
    h = static_cast<TFormRichViewHistory*>(
        openHeld("TFormRichViewHistory", { { "signType", "Requirement" } }));
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(told(), QStringList());
    EXPECT_TRUE(h->RichViewEdit->toPlainText().contains(QStringLiteral("下单响应时间不超过 1 秒")));
}

} // namespace
