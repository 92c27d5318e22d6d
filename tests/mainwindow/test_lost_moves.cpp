// Moves from the main window's trees whose reply is lost: the tree is read
// again, and the user is told the move failed exactly when the read shows the
// item elsewhere than the drop put it, a mere reorder among the same siblings
// included.
#include "MainWindowFixture.h"

#include "controls/ProjectTree.h"

#include <atomic>

using testservice::Reply;

namespace {

struct LostMoveCase {
    const char* name;
    bool stored; // the store took the move before the connection closed
};

void PrintTo(const LostMoveCase& c, std::ostream* os)
{
    *os << c.name;
}

class LostMoveTest : public MainWindowTest, public ::testing::WithParamInterface<LostMoveCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        service.setBackend([this](const testservice::LoggedRequest& r) -> std::optional<Reply> {
            if (m_armed && r.path().endsWith("/DatabaseChangeParent")) {
                m_armed = false;
                Reply closed;
                closed.closeWithoutReply = true;
                if (m_store)
                    store.handle(r);
                return closed;
            }
            return store.handle(r);
        });
    }

    static QStringList topIds(const QTreeWidget& tree)
    {
        QStringList out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            out << QString::number(TProjectTree::nodeData(tree.topLevelItem(i)));
        return out;
    }

    std::atomic<bool> m_armed { false };
    std::atomic<bool> m_store { false };
};

} // namespace

// 日志库 (12) dragged above 业务库 (11): both stay at the top level, so only
// their order tells whether the store took the move.
TEST_P(LostMoveTest, AReorderIsToldFailedOnlyWhenTheStoreKeptTheOldOrder)
{
    const LostMoveCase& c = GetParam();
    TFormMain& w = openDemoProjectLoaded();
    QCoreApplication::processEvents();
    ASSERT_EQ(topIds(*w.TreeViewDb), (QStringList { "11", "12", "13" }));
    selectNode(w.TreeViewDb, 12, true);
    QTreeWidgetItem* target = w.TreeViewDb->topLevelItem(0);
    dialogs.clear();
    m_store = c.stored;
    m_armed = true;
    w.dropType = QStringLiteral("up");
    w.TreeViewDb->onDragDrop(target, QPoint());
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_armed) << "the move was never sent";
    const QStringList order = topIds(*w.TreeViewDb);
    if (c.stored) {
        EXPECT_EQ(order, (QStringList { "12", "11", "13" }));
        EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    } else {
        EXPECT_EQ(order, (QStringList { "11", "12", "13" }));
        EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("移动节点失败") });
    }
    ASSERT_TRUE(w.TreeViewDb->Selected());
    EXPECT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()), 12);
}

INSTANTIATE_TEST_SUITE_P(Db, LostMoveTest,
    ::testing::Values(LostMoveCase { "stored", true }, LostMoveCase { "not_stored", false }),
    [](const ::testing::TestParamInfo<LostMoveCase>& i) { return std::string(i.param.name); });
