// Imports from a parent project whose create reply is lost, or says "ok"
// without the new id: the run goes on from what a read of the tree shows,
// tells the step's own failure only when the read shows nothing stored, and
// stops, keeping the tree, when that read fails.
#include "MainWindowFixture.h"
#include "UnreadWriteSupport.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "dialogs/FormImportDatabase.h"
#include "dialogs/ItemRules.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/TreeBuilders.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"

#include <QPointer>
#include <QPushButton>
#include <QUrlQuery>

using testservice::Listener;
using unreadwrites::Answer;
using unreadwrites::Read;

namespace {

struct ImportLossCase {
    const char* writeOp; // the create whose reply is lost
    Answer answer;
    Read read;
};

std::string importLossName(const testing::TestParamInfo<ImportLossCase>& info)
{
    return std::string(info.param.writeOp) + "_" + unreadwrites::answerName(info.param.answer) + "_"
        + unreadwrites::readName(info.param.read);
}

std::vector<ImportLossCase> importLossCases()
{
    std::vector<ImportLossCase> all;
    for (const char* op : { "DatabaseNew", "TableNew" }) {
        all.push_back({ op, Answer::LostStored, Read::Good });
        all.push_back({ op, Answer::OkWithoutId, Read::Good });
        all.push_back({ op, Answer::LostUnstored, Read::Good });
        all.push_back({ op, Answer::LostStored, Read::NoReply });
        all.push_back({ op, Answer::LostStored, Read::Refusal });
    }
    return all;
}

class UnreadImportDatabaseTest : public unreadwrites::LostWriteTest,
                                 public testing::WithParamInterface<ImportLossCase> {
protected:
    void SetUp() override
    {
        LostWriteTest::SetUp();
        // The parent project's own server answers as the store does; only the
        // open project's writes and reads are armed.
        service.setBackend([this](const testservice::LoggedRequest& r) {
            if (r.listener == Listener::Import)
                return store.handle(r);
            return m_write.reply(r, store);
        });
    }

    // The decoded forms of the open project's requests to `op`.
    std::vector<std::map<QString, QString>> importForms(const char* op) const
    {
        std::vector<std::map<QString, QString>> out;
        for (const auto& r : service.requests(Listener::Project)) {
            if (!r.path().endsWith(QByteArray("/") + op))
                continue;
            std::map<QString, QString> form;
            const QUrlQuery query(QString::fromUtf8(r.body).replace(QLatin1Char('+'), QLatin1Char(' ')));
            for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
                form[key] = testservice::Store::decode(value);
            out.push_back(form);
        }
        return out;
    }

    int projectRequestsTo(const QByteArray& op) const
    {
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            if (r.path().endsWith("/" + op))
                ++n;
        return n;
    }
};

TEST_P(UnreadImportDatabaseTest, RunGoesOnFromWhatTheTreeReadShows)
{
    const ImportLossCase k = GetParam();
    TFormMain& w = openDemoProjectLoaded();
    const QStringList before = treebuild::placement(*w.TreeViewDb);

    QPointer<TFormImportDatabase> f = new TFormImportDatabase(&w);
    f->initParentProjectList();
    f->loadTree();
    f->treeview->SelectAllFree();
    int checked = 0;
    for (QTreeWidgetItem* n : f->allNodes())
        if (n->text(0) == QStringLiteral("基础库") || n->text(0) == QStringLiteral("t_dept 部门")) {
            f->treeview->check(n, true);
            ++checked;
        }
    ASSERT_EQ(checked, 2);
    dialogs.clear();
    m_write.arm(k.writeOp, "DatabaseList", k.answer, k.read);
    const int listsBefore = projectRequestsTo("DatabaseList");
    f->ButtonOk->click();
    ASSERT_TRUE(m_write.written.load());

    const bool database = QByteArray(k.writeOp) == "DatabaseNew";
    const int listReads = projectRequestsTo("DatabaseList") - listsBefore;
    if (k.read != Read::Good) {
        // Told once, the run stopped there, the tree kept as it was.
        const QString told
            = k.read == Read::NoReply ? loadfailure::kServiceUnreachable : QStringLiteral("加载数据表失败！");
        EXPECT_EQ(dialogs.texts(), QStringList { told });
        EXPECT_EQ(listReads, 1) << "no reload after the failed read";
        EXPECT_EQ(projectRequestsTo("TableNew"), database ? 0 : 1);
        EXPECT_EQ(projectRequestsTo("FieldsNewMuti"), 0);
        EXPECT_EQ(treebuild::placement(*w.TreeViewDb), before);
        return;
    }
    if (!unreadwrites::isStored(k.answer)) {
        EXPECT_EQ(dialogs.texts(),
            QStringList { database ? QStringLiteral("建数据库失败") : QStringLiteral("建表失败") });
        EXPECT_EQ(projectRequestsTo("TableNew"), database ? 0 : 1);
        EXPECT_EQ(projectRequestsTo("FieldsNewMuti"), 0);
        return;
    }
    // Stored: nothing told, and the rest goes into what was stored.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    // What the service now holds.
    ASSERT_EQ(w.followUnreadWrite(treerules::TreeKind::Db, 0, [] { return std::optional<TFormMain::StoredNode>(); }),
        TFormMain::WriteSeen::Absent);
    auto* dbs = itemrules::dataOf(w.gJsonDb);
    auto* db = writefollow::findByText(dbs, "databasename", QStringLiteral("基础库"), true);
    ASSERT_NE(db, nullptr);
    auto* table = writefollow::findByText(itemrules::arrayOf(db, "tables"), "tablecode", QStringLiteral("t_dept"), false);
    ASSERT_NE(table, nullptr) << "the table went into the stored database";
    const auto tables = importForms("TableNew");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables.at(0).at("databaseid"), jsonText(*db, "databaseid"));
    const auto fields = importForms("FieldsNewMuti");
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_EQ(fields.at(0).at("tableid"), jsonText(*table, "tableid"));
    EXPECT_TRUE(fields.at(0).at("insertList").contains(QStringLiteral("dept name")));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UnreadImportDatabaseTest, testing::ValuesIn(importLossCases()), importLossName);

} // namespace
