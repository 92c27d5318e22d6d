// The batch field setup: the change text, the chosen tables, the tree and the
// failed request.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "dialogs/FormMultiSetup.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/main.h"
#include "service/UnitHttp.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>
#include <QUrlQuery>

using testservice::Listener;
using testservice::Reply;

namespace {

// Each checked option adds a bar and its word, so the text starts with a bar and is empty when
// nothing is checked.
TEST(MultiSetupRules, ChangeTextJoinsCheckedWordsInBoxOrder)
{
    struct Case {
        std::array<bool, multisetup::OptionCount> checked;
        const char* want;
    };
    // Flags left out of a shorter list are false. In the third case positions 0, 1 and 4 are set,
    // which gives ID, New and List.
    const Case cases[] = {
        { {}, "" },
        { { true, false, false, false, false, false, false, true }, "|ID|Upper" },
        { { true, true, false, false, true }, "|ID|New|List" },
        { { false, false, true, true, false, true, true, false, true, true },
            "|Update|Info|Createtime|List2|ClearValue|Note" },
        { { true, true, true, true, true, true, true, true, true, true },
            "|ID|New|Update|Info|List|Createtime|List2|Upper|ClearValue|Note" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(multisetup::changeText(c.checked), QString::fromLatin1(c.want));
}

// A node is an image number, a checked flag and an id. Nodes with image 0 are databases and stay
// out of the list even when checked; images 1 and 6 both count as tables.
TEST(MultiSetupRules, TableListTakesCheckedTablesOnlyInTreeOrder)
{
    using N = multisetup::TreeNode;
    EXPECT_EQ(multisetup::tableList({}), QString());
    // 11 and 12 are databases and 102 is unchecked, which leaves 103, 101 and 104 in the order
    // given, not sorted by id.
    EXPECT_EQ(multisetup::tableList({ N { 0, true, 11 }, N { 1, true, 103 }, N { 6, true, 101 },
                  N { 1, false, 102 }, N { 0, true, 12 }, N { 1, true, 104 } }),
        QStringLiteral("103,101,104"));
    // A checked database does not stand for its tables: with 101 unchecked the list is empty.
    EXPECT_EQ(multisetup::tableList({ N { 0, true, 11 }, N { 1, false, 101 } }), QString());
}

// Opens the dialog over the demo project and reads back the request it sent, so the tests compare
// what went over the wire and not just the state of the controls.
class MultiSetupTest : public DialogTest {
protected:
    TFormMultiSetup* open()
    {
        openDemoProject();
        // The database list is read before the dialog opens, since the dialog's table tree is
        // built from the list the main window holds.
        EXPECT_EQ(FormHttp->DatabaseList(), QStringLiteral("ok"));
        modal.then(hold());
        launch(QStringLiteral("TFormMultiSetup"));
        return held<TFormMultiSetup>();
    }
    // The decoded form members of the last TableMultiSetup request.
    QUrlQuery lastRequest() const
    {
        // A later match overwrites an earlier one, so the last request wins. With no match the
        // body stays empty and the query has no members.
        QByteArray body;
        for (const auto& r : service.requests(Listener::Project))
            if (r.path().endsWith("/TableMultiSetup"))
                body = r.body;
        return QUrlQuery(QString::fromUtf8(body));
    }
    static QString member(const QUrlQuery& q, const char* key)
    {
        // Full decoding turns an escaped bar back into a plain one, so values compare as written.
        // A missing key also gives an empty string; where that matters, test with hasQueryItem.
        return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
    }
};

TEST_F(MultiSetupTest, AllSendsTheChangeTextAndNoTables)
{
    TFormMultiSetup* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->width(), d->GroupBoxCommon->width() + 24);
    EXPECT_FALSE(d->GroupBoxCondition->isEnabled());
    // Upper is checked before ID, yet the request must carry ID first: the order comes from the
    // boxes, not from the clicks.
    d->findChild<QCheckBox*>(QStringLiteral("CheckBoxUpper"))->setChecked(true);
    d->findChild<QCheckBox*>(QStringLiteral("CheckBoxID"))->setChecked(true);
    d->ButtonOk->click();
    const QUrlQuery q = lastRequest();
    EXPECT_EQ(member(q, "type"), QStringLiteral("all"));
    EXPECT_EQ(member(q, "changevar"), QStringLiteral("|ID|Upper"));
    // The member has to be present though empty, which the value comparison after it could not
    // tell from a missing one.
    EXPECT_TRUE(q.hasQueryItem(QStringLiteral("tables")));
    EXPECT_EQ(member(q, "tables"), QString());
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(MultiSetupTest, PartSendsTheCheckedDatabasesTablesAndASecondSwitchClearsChecks)
{
    TFormMultiSetup* d = open();
    ASSERT_NE(d, nullptr);
    // A published table changed since shows image 6.
    auto* dbs = itemrules::dataOf(FormMain->gJsonDb);
    ASSERT_NE(dbs, nullptr);
    auto& table = (*dbs)[0]["tables"][1];
    table["base"] = "1";
    table["basetime"] = "2024-01-01 00:00:00";
    d->RadioButtonPart->click();
    EXPECT_EQ(d->width(), d->GroupBoxCommon->width() + d->GroupBoxTables->width() + 48);
    EXPECT_FALSE(d->GroupBoxTables->isHidden());
    ASSERT_EQ(d->treeview->topLevelItemCount(), int(dbs->size()));
    QTreeWidgetItem* business = d->treeview->topLevelItem(0);
    EXPECT_EQ(business->text(0), QStringLiteral("业务库"));
    ASSERT_EQ(business->childCount(), 3);
    EXPECT_EQ(business->child(0)->text(0), QStringLiteral("t_user 用户"));
    EXPECT_EQ(TProjectTree::nodeImage(business->child(0)), 1);
    EXPECT_EQ(TProjectTree::nodeImage(business->child(1)), 6);

    QTreeWidgetItem* log = d->treeview->topLevelItem(1);
    ASSERT_EQ(log->text(0), QStringLiteral("日志库"));
    // The database and its child table are both meant to end up checked, yet the request below
    // names just table 104, without the database's own id.
    d->treeview->check(log, true);
    d->treeview->selectChild(log, true);
    d->findChild<QCheckBox*>(QStringLiteral("CheckBoxNew"))->setChecked(true);
    // The error code is answered once. The dialog must then stay open with its options kept, and
    // the later press of OK on the same dialog gets the normal answer.
    service.scriptOnce(Listener::Project, "/tarnwick/TableMultiSetup", Reply::json(R"({"code":"999"})"));
    d->ButtonOk->click();
    QUrlQuery q = lastRequest();
    EXPECT_EQ(member(q, "type"), QStringLiteral("part"));
    EXPECT_EQ(member(q, "changevar"), QStringLiteral("|New"));
    EXPECT_EQ(member(q, "tables"), QStringLiteral("104"));
    EXPECT_EQ(dialogs.texts(), QStringList({ "执行错误！" }));
    EXPECT_FALSE(closed());
    EXPECT_TRUE(d->findChild<QCheckBox*>(QStringLiteral("CheckBoxNew"))->isChecked());

    d->RadioButtonAll->click();
    EXPECT_EQ(d->width(), d->GroupBoxCommon->width() + 24);
    d->RadioButtonPart->click();
    // The iterator walks databases and tables alike, so a check left on either level would fail.
    for (QTreeWidgetItemIterator it(d->treeview); *it; ++it)
        EXPECT_FALSE(d->treeview->IsChecked(*it)) << (*it)->text(0).toStdString();
    d->ButtonOk->click();
    // Part with nothing checked is still sent, with an empty table list, and the dialog closes.
    // This reads the second request, as lastRequest keeps the latest.
    EXPECT_EQ(member(lastRequest(), "tables"), QString());
    EXPECT_TRUE(closed());
}

} // namespace
