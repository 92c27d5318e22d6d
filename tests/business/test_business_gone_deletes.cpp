// The business library window's delete of a node another user deleted after
// the window's read before the delete: the service answers that the object
// does not exist, the tree is read and shows what is stored, and the user is
// told the node is gone. A 刷新 whose read fails leaves the tree to be read
// before its next change.
#include "business/BusinessWindowFixture.h"
#include "testservice/HostileReplies.h"

#include <QTest>
#include <functional>
#include <optional>

namespace {

const QString kGoneNode = QStringLiteral("对象不存在！");
const QString kGoneQuestion = QStringLiteral("确定要删除吗？");

// A read of the tree that fails: no reply, an error page, a refusal.
struct GoneTreeRead {
    const char* name;
    Reply reply;
};

std::vector<GoneTreeRead> goneTreeReads()
{
    Reply none;
    none.closeWithoutReply = true;
    return { { "no reply", none }, { "html", hostile::htmlPage() },
        { "refused", Reply::json(R"({"code":"999"})") } };
}

// A delete of each kind the window has: a function, and a module above it.
struct GoneBusinessCase {
    const char* name;
    const char* node;
    const char* deletePath;
    void (TFormBusinessDb::*command)();
};

const GoneBusinessCase kGoneBusiness[] = {
    { "function", "销售明细", "/tarnwick/FunctionDelete", &TFormBusinessDb::deleteTable },
    { "module", "库存管理", "/tarnwick/ModulesDelete", &TFormBusinessDb::deleteClass },
};

class GoneBusinessDelete : public BusinessWindow {
protected:
    // A fresh window on the library as the demo holds it.
    TFormBusinessDb& fresh()
    {
        if (!m_saved) {
            m_saved = store.sharedLists;
            return open(QStringLiteral("libkeeper"));
        }
        store.sharedLists = *m_saved;
        store.attach(service);
        return showWindow(*window);
    }

    // Another user deletes the node named `name` and what lies below it.
    void eraseStoredNode(const QString& name)
    {
        auto& list = store.sharedLists[QStringLiteral("BusinessTree")];
        QStringList gone;
        for (const auto& n : list)
            if (functions.decodeChineseStr(testservice::Store::member(n, "name")) == name)
                gone << testservice::Store::member(n, "id");
        for (bool more = true; more;) {
            more = false;
            for (const auto& n : list)
                if (gone.contains(testservice::Store::member(n, "parent"))
                    && !gone.contains(testservice::Store::member(n, "id"))) {
                    gone << testservice::Store::member(n, "id");
                    more = true;
                }
        }
        ASSERT_FALSE(gone.isEmpty()) << name.toStdString();
        auto kept = std::decay_t<decltype(list)>::array();
        for (const auto& n : list)
            if (!gone.contains(testservice::Store::member(n, "id")))
                kept.push_back(n);
        list = kept;
    }

    // The delete of `c` reaches the service just after another user deleted
    // the node; the tree's read after it answers `afterRead` when given.
    void deletedOnTheWay(const GoneBusinessCase& c, std::optional<Reply> afterRead = std::nullopt)
    {
        auto deleted = std::make_shared<bool>(false);
        service.setBackend([this, c, afterRead, deleted](const testservice::LoggedRequest& r) {
            if (r.path() == c.deletePath && !*deleted) {
                *deleted = true;
                eraseStoredNode(QString::fromUtf8(c.node));
            } else if (r.path() == "/tarnwick/TreeList" && *deleted && afterRead) {
                return afterRead;
            }
            return store.handle(r);
        });
    }

    bool shown(const QString& text)
    {
        for (QTreeWidgetItem* n : form->TreeViewDb->allNodes())
            if (n->text(0) == text)
                return true;
        return false;
    }

    std::optional<decltype(testservice::Store::sharedLists)> m_saved;
};

} // namespace

// The service answers the delete "212": the tree is read and shows the node
// gone with nothing selected in its place, and the user is told so.
TEST_F(GoneBusinessDelete, ADeleteAnsweredGoneShowsTheTreeAsStoredAndSaysSo)
{
    for (const GoneBusinessCase& c : kGoneBusiness) {
        SCOPED_TRACE(c.name);
        TFormBusinessDb& f = fresh();
        f.treeExpanded(4);
        click(QString::fromUtf8(c.node));
        deletedOnTheWay(c);
        const int deletes = hits(c.deletePath);
        dialogs.clear();
        dialogs.answerYes();
        (f.*c.command)();
        EXPECT_EQ(hits(c.deletePath), deletes + 1);
        EXPECT_EQ(dialogs.texts(), QStringList({ kGoneQuestion, kGoneNode }));
        EXPECT_FALSE(shown(QString::fromUtf8(c.node)));
        EXPECT_EQ(f.TreeViewDb->Selected(), nullptr);
        EXPECT_EQ(outline(), storedOutline());
        EXPECT_FALSE(f.treeUnsure());
    }
}

// The read after the answer fails too: the read's failure is told, the tree
// stays as shown, and it is marked to be read before the next change.
TEST_F(GoneBusinessDelete, AFailedReadAfterTheGoneAnswerKeepsTheTreeMarked)
{
    for (const GoneBusinessCase& c : kGoneBusiness)
        for (const GoneTreeRead& bad : goneTreeReads()) {
            SCOPED_TRACE(std::string(c.name) + ", " + bad.name);
            TFormBusinessDb& f = fresh();
            f.treeExpanded(4);
            click(QString::fromUtf8(c.node));
            const QString before = outline();
            deletedOnTheWay(c, bad.reply);
            dialogs.clear();
            dialogs.answerYes();
            (f.*c.command)();
            const QStringList toldNow = dialogs.texts();
            ASSERT_EQ(toldNow.size(), 2) << toldNow.join(' ').toStdString();
            EXPECT_NE(toldNow[1], kGoneNode);
            EXPECT_EQ(outline(), before);
            EXPECT_TRUE(f.treeUnsure());
        }
}

// 刷新 whose read fails keeps the tree and marks it: a drag then reads the
// tree before it moves.
TEST_F(GoneBusinessDelete, AFailedRefreshMarksTheTreeAndTheNextDragReadsFirst)
{
    for (const GoneTreeRead& bad : goneTreeReads()) {
        SCOPED_TRACE(bad.name);
        TFormBusinessDb& f = fresh();
        f.treeExpanded(4);
        const QString before = outline();
        service.scriptOnce(Listener::Project, "/tarnwick/TreeList", bad.reply);
        dialogs.clear();
        f.SpeedButtonRefreshPage2Click();
        EXPECT_FALSE(dialogs.texts().isEmpty());
        EXPECT_EQ(outline(), before);
        EXPECT_TRUE(f.treeUnsure());

        const QString check = QStringLiteral("盘点");
        const QString sales = QStringLiteral("销售管理");
        f.TreeViewDb->setSelected(node(check));
        const QRect r = f.TreeViewDb->labelRect(node(sales));
        Qt::CursorShape cursor;
        ASSERT_TRUE(f.TreeViewDbDragOver(node(sales), r.center(), cursor));
        const int reads = hits("/tarnwick/TreeList");
        const int moves = hits("/tarnwick/FunctionChangeParent");
        f.TreeViewDbDragDrop(node(sales), r.center());
        EXPECT_GT(hits("/tarnwick/TreeList"), reads);
        EXPECT_EQ(hits("/tarnwick/FunctionChangeParent"), moves + 1);
        EXPECT_FALSE(f.treeUnsure());
    }
}
