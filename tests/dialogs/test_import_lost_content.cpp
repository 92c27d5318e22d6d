// The requirement import's copy of a document whose record's reply is lost:
// the new requirement is read again, and the user is told only what it shows.
#include "DocumentDialogFixture.h"

#include "controls/UnitCheckTreeview.h"
#include "dialogs/ImportFrame.h"
#include "service/LoadFailure.h"
#include "testservice/DemoParentProject.h"

#include <QPushButton>
#include <atomic>

namespace {

// Runs the import dialog against a backend that closes the connection on the content write, then
// compares the recorded content and the messages shown with the case. A case pairs what became of
// the write with how the read after it is answered. The test body sets both values before it opens
// the window. The handler installed in SetUp consults them per request, and spoils RequirementInfo
// only after it has seen the write.
enum class ImportContentReply { LostStored, LostUnstored };
enum class ImportContentRead { Good, NoReply, Html };

struct ImportContentCase {
    const char* name;
    ImportContentReply reply;
    ImportContentRead read;
    // The messages expected, in order; an empty list means the user is told nothing.
    QStringList told;
};

std::vector<ImportContentCase> importContentCases()
{
    return {
        { "LostStored_ReadGood", ImportContentReply::LostStored, ImportContentRead::Good, {} },
        { "LostUnstored_ReadGood", ImportContentReply::LostUnstored, ImportContentRead::Good,
            { QStringLiteral("保存失败！") } },
        { "LostStored_ReadNoReply", ImportContentReply::LostStored, ImportContentRead::NoReply,
            { loadfailure::kServiceUnreachable } },
        { "LostStored_ReadHtml", ImportContentReply::LostStored, ImportContentRead::Html,
            { QStringLiteral("加载文件失败！") } },
    };
}

class ImportLostContentTest : public DocumentCloudTest,
                              public ::testing::WithParamInterface<ImportContentCase> {
protected:
    void SetUp() override
    {
        DocumentCloudTest::SetUp();
        service.setBackend([this](const testservice::LoggedRequest& r) -> std::optional<testservice::Reply> {
            const QByteArray op = r.path().mid(r.path().lastIndexOf('/') + 1);
            if (op == "RequirementUpdateContent") {
                // Marked before the reply is dropped, so the read that follows already sees it.
                // Reads made before the write go to the store in each case.
                m_written = true;
                std::optional<testservice::Reply> answer;
                if (m_reply == ImportContentReply::LostStored)
                    answer = store.handle(r);
                // Reached in the unstored case, and when the store gives no answer: there has to
                // be a reply object to carry closeWithoutReply.
                if (!answer)
                    answer = testservice::Reply();
                answer->closeWithoutReply = true;
                return answer;
            }
            if (op == "RequirementInfo" && m_written && m_read != ImportContentRead::Good) {
                testservice::Reply failed;
                if (m_read == ImportContentRead::NoReply)
                    failed.closeWithoutReply = true;
                else {
                    failed.body = "<html><body>502 Bad Gateway</body></html>";
                    failed.contentType = "text/html";
                }
                return failed;
            }
            return store.handle(r);
        });
    }

    // The content recorded for the imported requirement 平台概述.
    QString importedContent()
    {
        for (const auto& folder :
            store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("RequirementFolderList")])
            for (const auto& r : folder.value("requirements", nlohmann::ordered_json::array()))
                if (testservice::Store::decode(testservice::Store::member(r, "requirementname"))
                    == "平台概述")
                    return testservice::Store::member(r, "content");
        // A missing requirement gets its own text, apart from the empty string of one that exists
        // without content.
        return QStringLiteral("<none>");
    }

    // Atomic because the backend handler reads these while the test body sets or checks them,
    // whichever thread the handler runs on.
    std::atomic<bool> m_written { false };
    std::atomic<ImportContentReply> m_reply { ImportContentReply::LostStored };
    std::atomic<ImportContentRead> m_read { ImportContentRead::Good };
};

} // namespace

TEST_P(ImportLostContentTest, ToldWhatTheRequirementReadShows)
{
    const ImportContentCase c = GetParam();
    m_reply = c.reply;
    m_read = c.read;
    TFormMain& w = open();
    w.selectPage(0);
    // Queued before launch, because the launched dialog is what consumes the step.
    modal.then(hold());
    launch(QStringLiteral("TFormImportRequirement"));
    auto* f = held<ImportFrame>();
    ASSERT_NE(f, nullptr);
    f->treeview->SelectAllFree();
    for (QTreeWidgetItem* n : f->allNodes())
        if (QStringList({ "层级0", "层级1", "平台概述" }).contains(n->text(0)))
            f->treeview->check(n, true);
    f->ButtonOk->click();
    ASSERT_TRUE(m_written) << "the document's record was never sent";
    // Both sides are booleans: LostStored expects content, so false equals false; LostUnstored
    // expects an empty string, so true equals true.
    EXPECT_EQ(importedContent().isEmpty(), c.reply != ImportContentReply::LostStored)
        << "the store's side of the case";
    EXPECT_EQ(dialogs.texts(), c.told);
}

INSTANTIATE_TEST_SUITE_P(ImportContent, ImportLostContentTest, ::testing::ValuesIn(importContentCases()),
    [](const ::testing::TestParamInfo<ImportContentCase>& info) { return std::string(info.param.name); });
