// The dialogs of one page row (a dictionary value, a dynamic dictionary's
// definition, an error code, a prompt, a mock reply) and the baselines of
// the trees, whose write is answered with a lost reply, a plain "ok" or a
// refusal, and the list read after it good or failing: the user is told only
// what the read shows, and the page or tree shows what is stored.
#include "MainWindowFixture.h"
#include "UnreadWriteSupport.h"

#include "controls/ProjectTree.h"
#include "dialogs/FormNewDictionary.h"
#include "dialogs/FormNewDictionaryOther.h"
#include "dialogs/FormNewErrorCode.h"
#include "dialogs/FormNewInterfacesDebug.h"
#include "dialogs/FormNewPrompt.h"
#include "mainwindow/DialogFactory.h"
#include "service/LoadFailure.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <atomic>
#include <functional>

using treerules::TreeKind;

namespace {

// The text a failed list read tells.
QString pageReadFailureText(unreadwrites::Read r)
{
    // Only a missing reply counts as the service being out of reach. A reply that came but could
    // not be used, be it a page of HTML or a refusal, gives the text about the list.
    return r == unreadwrites::Read::NoReply ? kServiceUnreachable : loadfailure::kListUnloaded;
}

// ---- the page-row dialogs ----

// One dialog on one page, in one mode.
struct RowDialogCase {
    const char* name;
    const char* writeOp;
    const char* listOp;
    const char* storeList; // the store's list the write lands in
    const char* storedKey; // the member the test's write sets
    // Has to be the same text that `fill` types, because the stored row, the text left in the
    // dialog and the grid cell are all compared with it.
    QString storedValue; // what it sets it to, as typed
    const char* idKey; // the member naming the row ("" for a definition)
    // Compared with the grid's first column, so for a definition it is what that column shows,
    // "1", and not an id known to the store.
    QString editedId; // the row an edit starts from; empty for a new row
    QString failure; // what a save that did not take says
    // A pointer to a member, since the table is built before there is a window; the test applies
    // it to the window it has opened.
    MainGrid* TFormMain::*grid;
    // Shows the page and makes the edited row current.
    std::function<void(TFormMain&, const RowDialogCase&)> prepare;
    std::function<void(TFormMain&)> launch;
    std::function<void(QDialog&)> fill;
    // The grid cell (column) holding `storedValue` once shown.
    int shownColumn;
};

// A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
// reports its later checks too.
void typeInLine(QDialog& d, const char* name, const QString& text)
{
    auto* edit = d.findChild<QLineEdit*>(QLatin1String(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->setText(text);
}

// The counterpart for the multi-line fields, which are QPlainTextEdit and would not be found by a
// search for QLineEdit.
void typeInMemo(QDialog& d, const char* name, const QString& text)
{
    auto* memo = d.findChild<QPlainTextEdit*>(QLatin1String(name));
    ASSERT_NE(memo, nullptr) << name;
    memo->setPlainText(text);
}

// Container nodes are passed over, because a folder may carry the same number as the item wanted.
// The first match is selected, and no match is reported as a failure.
void selectPageItem(TProjectTree* tree, int id)
{
    for (QTreeWidgetItem* node : tree->allNodes())
        if (TProjectTree::nodeData(node) == id && !TProjectTree::isContainer(node)) {
            tree->setSelected(node);
            return;
        }
    ADD_FAILURE() << "no item " << id;
}

// The id is looked for in column 0, starting below the fixed heading rows.
void makeRowCurrent(MainGrid& grid, const QString& id)
{
    for (int r = grid.FixedRows(); r < grid.RowCount(); ++r)
        if (grid.Cells(0, r) == id) {
            grid.setRow(r);
            return;
        }
    ADD_FAILURE() << "no row " << id.toStdString();
}

// Builds a new table on every call and returns it by value, so a caller has to copy the entry it
// wants. RowCase and ResendCase hold positions in it, and the position also decides which failing
// read a dialog is tested with.
std::vector<RowDialogCase> rowDialogs()
{
    // A case for a new row has no editedId, so the current row is left where the page put it.
    const auto selectRow = [](TFormMain& w, const RowDialogCase& c) {
        if (!c.editedId.isEmpty())
            makeRowCurrent(*(w.*c.grid), c.editedId);
    };
    // Returns the prepare step for one dictionary. The inner function outlives this call, so it
    // holds its own copies of the id and of selectRow.
    const auto dictionaryPage = [selectRow](int dictionary) {
        return [selectRow, dictionary](TFormMain& w, const RowDialogCase& c) {
            selectPageItem(w.TreeViewDictionary, dictionary);
            w.showTreeSelection(TreeKind::Dictionary);
            QCoreApplication::processEvents();
            // The page is checked under the kind that fits the dictionary: 3 for number 33, the
            // dynamic one, and 2 for number 31. A zero would mean the grid shows something else
            // and the row to edit could not be found.
            ASSERT_NE(w.shownDictionaryId(dictionary == 33 ? 3 : 2), 0);
            selectRow(w, c);
        };
    };
    // Selecting the interface is not enough here: the mock replies are loaded by the extra
    // initInterfacesDebug() call, and only then is there a row to make current.
    const auto mockPage = [selectRow](TFormMain& w, const RowDialogCase& c) {
        selectPageItem(w.TreeViewInterface, 201);
        w.showTreeSelection(TreeKind::Interface);
        w.initInterfacesDebug();
        QCoreApplication::processEvents();
        ASSERT_EQ(w.shownMockInterfaceId(), QStringLiteral("201"));
        selectRow(w, c);
    };
    // The mode words passed to the launch calls. They are captured by value because the functions
    // are called after this one has returned.
    const QString n = QStringLiteral("new");
    const QString e = QStringLiteral("edit");
    return {
        { "NewErrorCode", "ErrorCodeNew", "ErrorCodeList", "ErrorCodeList", "code", QStringLiteral("E100"),
            "id", {}, QStringLiteral("建错误码失败"), &TFormMain::gridErrorCode, selectRow,
            [n](TFormMain& w) { w.newGridErrorCode(n); },
            [](QDialog& d) {
                // The code typed is the storedValue of this entry; the description only fills the
                // form and is not compared later.
                typeInLine(d, "EditCode", QStringLiteral("E100"));
                typeInMemo(d, "memoDesc", QStringLiteral("库存不足"));
            },
            1 },
        { "EditErrorCode", "ErrorCodeUpdate", "ErrorCodeList", "ErrorCodeList", "code", QStringLiteral("211"),
            "id", QStringLiteral("42"), QStringLiteral("建错误码失败"), &TFormMain::gridErrorCode, selectRow,
            [e](TFormMain& w) { w.newGridErrorCode(e); },
            [](QDialog& d) { typeInLine(d, "EditCode", QStringLiteral("211")); }, 1 },
        { "NewPrompt", "PromptNew", "PromptList", "PromptList", "code", QStringLiteral("P003"), "id", {},
            QStringLiteral("建提示信息失败"), &TFormMain::gridPrompt, selectRow,
            [n](TFormMain& w) { w.newGridPrompt(n); },
            [](QDialog& d) {
                // A new prompt is recognised by its code, shown in column 1, while the edit case
                // below changes the name and so looks in column 2.
                typeInLine(d, "EditCode", QStringLiteral("P003"));
                typeInLine(d, "EditName", QStringLiteral("已提交"));
                typeInMemo(d, "memoDesc", QStringLiteral("申请已提交。"));
            },
            1 },
        { "EditPrompt", "PromptUpdate", "PromptList", "PromptList", "name", QStringLiteral("删除确认"), "id",
            QStringLiteral("52"), QStringLiteral("建提示信息失败"), &TFormMain::gridPrompt, selectRow,
            [e](TFormMain& w) { w.newGridPrompt(e); },
            [](QDialog& d) { typeInLine(d, "EditName", QStringLiteral("删除确认")); }, 2 },
        { "NewDictionaryValue", "DataDictionaryValueNew", "DataDictionaryValueList",
            "DataDictionaryValueList/31", "code", QStringLiteral("9"), "id", {},
            QStringLiteral("建字典值失败"), &TFormMain::gridDataDictionary, dictionaryPage(31),
            [n](TFormMain& w) { w.newGridDictionary(n); },
            [](QDialog& d) {
                // The code is what storedRow() searches for in the list of dictionary 31, so it
                // has to be one that dictionary does not hold yet.
                typeInLine(d, "EditCode", QStringLiteral("9"));
                typeInLine(d, "EditName", QStringLiteral("未知"));
            },
            1 },
        { "EditDictionaryValue", "DataDictionaryValueUpdate", "DataDictionaryValueList",
            "DataDictionaryValueList/31", "name", QStringLiteral("女性"), "id", QStringLiteral("3102"),
            QStringLiteral("建字典值失败"), &TFormMain::gridDataDictionary, dictionaryPage(31),
            [e](TFormMain& w) { w.newGridDictionary(e); },
            [](QDialog& d) { typeInLine(d, "EditName", QStringLiteral("女性")); }, 2 },
        // A dynamic dictionary's definition: its one row is written anew.
        { "EditDefinition", "DataDictionaryValueNewOther", "DataDictionaryValueListOther",
            "DataDictionaryValueListOther/33", "tablecode", QStringLiteral("t_member"), "",
            QStringLiteral("1"), QStringLiteral("建字典值失败"), &TFormMain::gridDataDictionary,
            dictionaryPage(33), [e](TFormMain& w) { w.newGridDictionary(e); },
            [](QDialog& d) { typeInLine(d, "EditTablecode", QStringLiteral("t_member")); }, 1 },
        { "NewMockReply", "InterfacesDebugNew", "InterfacesDebugList", "InterfacesDebugList/201", "name",
            QStringLiteral("账号锁定"), "id", {}, QStringLiteral("建模拟失败"),
            &TFormMain::gridInterfacesMoni, mockPage, [n](TFormMain& w) { w.InterfaceEditMoni(n); },
            [](QDialog& d) {
                // The name is both the stored key and the cell in column 1 here. The reply typed
                // below contains quotes and braces, so it has to pass through the form encoding as
                // well.
                typeInLine(d, "EditName", QStringLiteral("账号锁定"));
                typeInLine(d, "EditExpressions", QStringLiteral("username=locked"));
                typeInMemo(d, "memoDesc", QStringLiteral("{\"code\":\"003\"}"));
            },
            1 },
        { "EditMockReply", "InterfacesDebugUpdate", "InterfacesDebugList", "InterfacesDebugList/201", "name",
            QStringLiteral("密码不对"), "id", QStringLiteral("2012"), QStringLiteral("建模拟失败"),
            &TFormMain::gridInterfacesMoni, mockPage, [e](TFormMain& w) { w.InterfaceEditMoni(e); },
            [](QDialog& d) { typeInLine(d, "EditName", QStringLiteral("密码不对")); }, 1 },
    };
}

struct RowCase {
    int dialog; // index into rowDialogs()
    unreadwrites::Answer answer;
    unreadwrites::Read read;
};

// Six cases for each of the 9 dialogs, 54 in all: four answers with a good read, then a stored and
// an unstored loss with a failing one.
std::vector<RowCase> rowCases()
{
    std::vector<RowCase> all;
    const int dialogs = int(rowDialogs().size());
    for (int d = 0; d < dialogs; ++d) {
        all.push_back({ d, unreadwrites::Answer::LostStored, unreadwrites::Read::Good });
        all.push_back({ d, unreadwrites::Answer::LostUnstored, unreadwrites::Read::Good });
        all.push_back({ d, unreadwrites::Answer::OkWithoutId, unreadwrites::Read::Good });
        all.push_back({ d, unreadwrites::Answer::Refused, unreadwrites::Read::Good });
        // Each failing read on some dialog, both sides of the store.
        const unreadwrites::Read failing = d % 3 == 0 ? unreadwrites::Read::NoReply
            : d % 3 == 1                              ? unreadwrites::Read::Html
                                                      : unreadwrites::Read::Refusal;
        // Paired with both sides of the store, as the user must be told the same whether or not
        // the write was stored: the failed read cannot tell them apart.
        all.push_back({ d, unreadwrites::Answer::LostStored, failing });
        all.push_back({ d, unreadwrites::Answer::LostUnstored, failing });
    }
    return all;
}

// Shared by the single save and the repeated save: it compares the store with the grid and presses
// the dialog's button, while each test decides what to expect.
class PageRowWriteFixture : public unreadwrites::LostWriteTest {
protected:
    void SetUp() override
    {
        LostWriteTest::SetUp();
        // The five dialogs the launch calls open are registered with the factory for each test,
        // after the base has been set up.
        DialogFactory::add<TFormNewDictionary>();
        DialogFactory::add<TFormNewDictionaryOther>();
        DialogFactory::add<TFormNewErrorCode>();
        DialogFactory::add<TFormNewPrompt>();
        DialogFactory::add<TFormNewInterfacesDebug>();
    }

    // Gives the store's own list and not a copy, so a call made after the write sees its result. A
    // page that belongs to one item has a name with its id, such as "InterfacesDebugList/201".
    const nlohmann::ordered_json& storedList(const char* name)
    {
        return store.project(testservice::demo::kProjectCode)->lists[QString::fromLatin1(name)];
    }

    // The stored row the write would make or change, or null.
    const nlohmann::ordered_json* storedRow(const RowDialogCase& c)
    {
        // Stored values are encoded and so are decoded before they are compared. An edit must
        // match on its id too: EditPrompt needs the new name in row 52. With an empty idKey, as
        // for a definition, the value alone decides. The pointer leads into the store and is good
        // only until that list changes.
        for (const auto& row : storedList(c.storeList))
            if (testservice::Store::decode(QString::fromStdString(row.value(c.storedKey, "")))
                    == c.storedValue
                && (c.editedId.isEmpty() || !*c.idKey
                    || QString::fromStdString(row.value(c.idKey, "")) == c.editedId))
                return &row;
        return nullptr;
    }

    // Presses 确定 on the dialog: whether that closed it.
    static bool pressRowOk(QDialog& d)
    {
        auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk"));
        EXPECT_NE(ok, nullptr);
        // The click may close and delete the dialog, so it is asked for its result only while this
        // pointer still finds it.
        QPointer<QDialog> alive(&d);
        if (ok)
            ok->click();
        // A deleted dialog counts as closed by the save. One still there counts only if it was
        // accepted, so a dialog left open after a failed save gives false.
        return !alive || alive->result() == QDialog::Accepted;
    }

    // Rows without any text are left out, so a grid that keeps one blank line when it has no data
    // gives an empty list and its size can be compared with the store's.
    static QStringList gridRows(const MainGrid& grid)
    {
        QStringList rows;
        for (int r = grid.FixedRows(); r < grid.RowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.ColCount(); ++c)
                cells << grid.Cells(c, r);
            if (!cells.join(QString()).isEmpty())
                rows << cells.join(u'|');
        }
        return rows;
    }

};

class UnreadPageRowWriteTest : public PageRowWriteFixture, public ::testing::WithParamInterface<RowCase> { };

// A save sent again from the dialog left open after a lost reply whose read
// failed: the page is read first, and the save is sent only when the first
// did not take.
struct ResendCase {
    int dialog; // index into rowDialogs()
    // Decides whether the lost first save is in the store, and so whether the second press of the
    // button may send anything.
    bool firstStored;
};

class PageRowResendTest : public PageRowWriteFixture, public ::testing::WithParamInterface<ResendCase> { };

} // namespace

TEST_P(UnreadPageRowWriteTest, ToldByWhatTheReadShows)
{
    const RowCase k = GetParam();
    // A copy, because the table is a temporary; a reference to its entry would be left dangling
    // after this line.
    const RowDialogCase c = rowDialogs()[std::size_t(k.dialog)];
    TFormMain& w = openDemoProjectLoaded();
    c.prepare(w, c);
    MainGrid& grid = *(w.*c.grid);
    dialogs.clear();
    const QStringList rowsBefore = gridRows(grid);
    // An empty grid would make the later comparison with rowsBefore say nothing about rows being
    // kept.
    ASSERT_FALSE(rowsBefore.isEmpty());
    // If the value were there beforehand, storedRow() would find it after the write too, and an
    // unsent write would look stored.
    ASSERT_EQ(storedRow(c), nullptr) << "the store holds the write before it is sent";

    // Taken after the page was prepared, so the reads that filled it are not counted as the read
    // that follows the write.
    const int readsBefore = requestsTo(c.listOp);
    m_write.arm(c.writeOp, c.listOp, k.answer, k.read);
    bool closed = false;
    QString left;
    // Queued before the launch, because the dialog runs inside that call and returns only when it
    // is done. For the same reason the local variables can be captured by reference.
    modal.then([&](QDialog& d) {
        c.fill(d);
        QPointer<QDialog> alive(&d);
        closed = pressRowOk(d);
        if (alive && !closed) {
            // Finds the field this case typed its value into. The keys are compared as std::string
            // because two char pointers would be compared by address. The text has to be read
            // before the reject below.
            auto* edit = d.findChild<QLineEdit*>(
                QLatin1String(c.storedKey == std::string("tablecode") ? "EditTablecode"
                        : c.storedKey == std::string("code")          ? "EditCode"
                                                                      : "EditName"));
            left = edit ? edit->text() : QString();
            alive->reject();
        }
        return int(closed ? QDialog::Accepted : QDialog::Rejected);
    });
    c.launch(w);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_write.armed) << "the write was never sent";
    // A driver still waiting would mean that no dialog was opened, and `closed` would be false
    // only because nothing had set it.
    EXPECT_EQ(modal.pendingDrivers(), 0u);
    const nlohmann::ordered_json* stored = storedRow(c);
    // Checks the test's own footing before the window is judged: the store must have kept or
    // dropped the write as the answer says.
    ASSERT_EQ(stored != nullptr, unreadwrites::isStored(k.answer)) << "the store's side of the case";

    if (k.answer == unreadwrites::Answer::Refused) {
        // An answer that was read decides: no read, the failure told.
        EXPECT_EQ(requestsTo(c.listOp), readsBefore);
        EXPECT_EQ(dialogs.texts(), QStringList { c.failure });
        EXPECT_FALSE(closed);
        EXPECT_EQ(left, c.storedValue);
        EXPECT_EQ(gridRows(grid), rowsBefore);
        return;
    }
    // Holds for a plain "ok" as well as for a lost reply, since neither gives the page what it
    // needs to show the row.
    EXPECT_EQ(requestsTo(c.listOp), readsBefore + 1) << "the write is followed by one read of the list";
    if (k.read != unreadwrites::Read::Good) {
        // Not known stored: only the failed read is told; the dialog keeps
        // what was typed and the page what it showed.
        EXPECT_EQ(dialogs.texts(), QStringList { pageReadFailureText(k.read) });
        EXPECT_FALSE(closed);
        EXPECT_EQ(left, c.storedValue);
        EXPECT_EQ(gridRows(grid), rowsBefore);
        return;
    }
    // The list was read and the row is not in it, so the save's own failure can be told, and the
    // dialog stays open for another try.
    if (!stored) {
        EXPECT_EQ(dialogs.texts(), QStringList { c.failure });
        EXPECT_FALSE(closed);
        EXPECT_EQ(left, c.storedValue);
        EXPECT_EQ(gridRows(grid), rowsBefore);
        return;
    }
    // Stored: nothing said, the dialog closed, the page shows the store with
    // the written row current.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
    EXPECT_TRUE(closed);
    // The grid must hold as many rows as the store: one more than before after a new row, the same
    // number after an edit.
    EXPECT_EQ(gridRows(grid).size(), int(storedList(c.storeList).size()));
    // The current row must be a data row before its cells are read; a heading row would give its
    // title instead.
    ASSERT_GE(grid.Row(), grid.FixedRows());
    EXPECT_EQ(grid.Cells(c.shownColumn, grid.Row()), c.storedValue);
    if (!c.editedId.isEmpty()) {
        // After the page is filled again the edited row has to be current once more, and not the
        // first row or one that happens to hold the same text.
        EXPECT_EQ(grid.Cells(0, grid.Row()), c.editedId);
    }
}

INSTANTIATE_TEST_SUITE_P(PageRowWrites, UnreadPageRowWriteTest, ::testing::ValuesIn(rowCases()),
    [](const ::testing::TestParamInfo<RowCase>& info) {
        // The parts are joined with underscores because a test name may hold only letters, digits
        // and underscores; that is why the dialogs carry plain English names.
        return std::string(rowDialogs()[std::size_t(info.param.dialog)].name) + "_"
            + unreadwrites::answerName(info.param.answer) + "_" + unreadwrites::readName(info.param.read);
    });

// ---- the baselines ----

namespace {

// What differs between the three trees that can be given a baseline; the test itself is the same
// for them. The last two members are applied to the window once it is open.
struct BaselineTree {
    const char* name;
    TreeKind kind;
    int id; // the published item
    const char* writeOp;
    const char* listOp;
    const char* idKey; // the store's member naming the item
    int image; // its node's picture before
    int baseImage; // and once published
    TProjectTree* TFormMain::*tree;
    void (TFormMain::*publish)();
};

// Unlike rowDialogs(), this table is kept after the first call, so the test may hold a reference
// to an entry.
const std::vector<BaselineTree>& baselineTrees()
{
    static const std::vector<BaselineTree> trees {
        { "Table", TreeKind::Db, 104, "TableBase", "DatabaseList", "tableid", 1, 6, &TFormMain::TreeViewDb,
            &TFormMain::baseDb },
        { "Interface", TreeKind::Interface, 201, "InterfacesBase", "InterfacesFolderList", "interfaceid", 2,
            7, &TFormMain::TreeViewInterface, &TFormMain::baseInterface },
        { "Dictionary", TreeKind::Dictionary, 31, "DataDictionaryBase", "DataDictionaryList",
            "datadictionaryid", 3, 8, &TFormMain::TreeViewDictionary, &TFormMain::baseDictionary },
    };
    return trees;
}

struct BaselineCase {
    int tree;
    unreadwrites::Answer answer;
    unreadwrites::Read read;
};

// Six cases for each of the three trees, 18 in all. Each tree is given a different failing read,
// so the three kinds are covered without testing every pair.
std::vector<BaselineCase> baselineCases()
{
    std::vector<BaselineCase> all;
    for (int t = 0; t < int(baselineTrees().size()); ++t) {
        for (const unreadwrites::Answer a :
            { unreadwrites::Answer::LostStored, unreadwrites::Answer::LostUnstored,
                unreadwrites::Answer::OkWithoutId, unreadwrites::Answer::Refused })
            all.push_back({ t, a, unreadwrites::Read::Good });
        const unreadwrites::Read failing = t == 0 ? unreadwrites::Read::NoReply
            : t == 1                              ? unreadwrites::Read::Html
                                                  : unreadwrites::Read::Refusal;
        all.push_back({ t, unreadwrites::Answer::LostStored, failing });
        all.push_back({ t, unreadwrites::Answer::LostUnstored, failing });
    }
    return all;
}

// The object anywhere in `j` whose member `key` is `id`.
const nlohmann::ordered_json* storedItemById(
    const nlohmann::ordered_json& j, const char* key, const std::string& id)
{
    // A parent is tested before its children, so a table is found and not a field inside it that
    // carries the same tableid. The member has to be a string where it exists: value() throws on a
    // number.
    if (j.is_object() && j.value(key, "") == id)
        return &j;
    // Goes into arrays and into the member values of objects alike; a plain value ends the search
    // on its branch.
    if (j.is_structured())
        for (const auto& child : j)
            if (const auto* found = storedItemById(child, key, id))
                return found;
    return nullptr;
}

class UnreadBaselineTest : public unreadwrites::LostWriteTest,
                           public ::testing::WithParamInterface<BaselineCase> {
protected:

    // Looks at the store and not at the tree, so it tells whether the write was kept whatever the
    // window shows. A missing item is reported and counts as not published.
    bool published(const BaselineTree& t)
    {
        const auto& list
            = store.project(testservice::demo::kProjectCode)->lists[QString::fromLatin1(t.listOp)];
        const auto* item = storedItemById(list, t.idKey, std::to_string(t.id));
        EXPECT_NE(item, nullptr);
        return item && item->value("base", "") == "1";
    }

    // Searches the tree as it is now and returns null when the item is gone, so the caller does
    // not rely on a node from before a reload.
    static QTreeWidgetItem* itemNode(TProjectTree& tree, int id)
    {
        for (QTreeWidgetItem* node : tree.allNodes())
            if (!TProjectTree::isContainer(node) && TProjectTree::nodeData(node) == id)
                return node;
        return nullptr;
    }
};

} // namespace

TEST_P(UnreadBaselineTest, ToldByWhatTheListHolds)
{
    const BaselineCase k = GetParam();
    const BaselineTree& t = baselineTrees()[std::size_t(k.tree)];
    TFormMain& w = openDemoProjectLoaded();
    TProjectTree& tree = *(w.*t.tree);
    // The publish call takes no argument and works on the tree's selection, so the item has to be
    // selected first.
    selectNode(&tree, t.id, false);
    // The picture is how a published item is told apart later, so it has to be the unpublished one
    // at the start; otherwise a change to baseImage would prove nothing.
    ASSERT_EQ(TProjectTree::nodeImage(tree.Selected()), t.image);
    ASSERT_FALSE(published(t));
    dialogs.clear();
    const QString question = QStringLiteral("确定要发布基线吗？");
    const int readsBefore = requestsTo(t.listOp);
    m_write.arm(t.writeOp, t.listOp, k.answer, k.read);
    // The confirmation is asked inside the publish call, so its answer has to be ready beforehand.
    // The question itself is recorded and therefore leads each expected list of messages below.
    dialogs.answerYes();
    (w.*t.publish)();
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_write.armed) << "the baseline was never sent";
    ASSERT_EQ(published(t), unreadwrites::isStored(k.answer)) << "the store's side of the case";
    // Looked up after the publish, as a read of the list may have built the nodes anew.
    QTreeWidgetItem* node = itemNode(tree, t.id);
    ASSERT_NE(node, nullptr);
    // A plain "ok" is not counted as lost here, unlike for a page row: a baseline creates no item,
    // so there is no id to miss and the answer decides without a read.
    const bool lost
        = k.answer == unreadwrites::Answer::LostStored || k.answer == unreadwrites::Answer::LostUnstored;
    EXPECT_EQ(requestsTo(t.listOp), readsBefore + (lost ? 1 : 0))
        << "only a reply that cannot be read is followed by a read";

    if (lost && k.read != unreadwrites::Read::Good) {
        // Only the failed read is told; the tree stays as it was, and the
        // next change on it reads it first.
        const QString told = k.read == unreadwrites::Read::NoReply ? kServiceUnreachable
            : t.kind == TreeKind::Db ? QStringLiteral("加载数据表失败！")
                                     : loadfailure::kListUnloaded;
        EXPECT_EQ(dialogs.texts(), (QStringList { question, told }));
        EXPECT_EQ(TProjectTree::nodeImage(node), t.image);
        EXPECT_EQ(tree.Selected(), node);
        m_write.read = unreadwrites::Read::Good;
        // The second baseline is answered with a plain "ok", which by itself calls for no read.
        // The one read counted below can therefore only come from the tree being marked after the
        // failed one.
        m_write.arm(t.writeOp, t.listOp, unreadwrites::Answer::OkWithoutId, unreadwrites::Read::Good);
        const int readsThen = requestsTo(t.listOp);
        dialogs.clear();
        dialogs.answerYes();
        (w.*t.publish)();
        EXPECT_EQ(requestsTo(t.listOp), readsThen + 1) << "the marked tree is read before the next baseline";
        EXPECT_FALSE(m_write.armed);
        EXPECT_EQ(dialogs.texts(), QStringList { question });
        // The read before the second baseline may have replaced the nodes, so the earlier pointer
        // must not be used again.
        node = itemNode(tree, t.id);
        ASSERT_NE(node, nullptr);
        // Published in both cases by now: when the first write was stored it already was, and
        // otherwise the second one did it.
        EXPECT_EQ(TProjectTree::nodeImage(node), t.baseImage);
        return;
    }
    if (unreadwrites::isStored(k.answer)) {
        // Published: said as a read answer says it, by the node's picture.
        EXPECT_EQ(dialogs.texts(), QStringList { question });
        EXPECT_EQ(tree.Selected(), node);
        EXPECT_EQ(TProjectTree::nodeImage(node), t.baseImage);
        return;
    }
    // Left are the refusal and the lost write that a good read did not find. All three trees use
    // the same failure text, so it speaks of a table for an interface or a dictionary as well.
    EXPECT_EQ(dialogs.texts(), (QStringList { question, QStringLiteral("建表失败") }));
    EXPECT_EQ(TProjectTree::nodeImage(node), t.image);
    EXPECT_EQ(tree.Selected(), node);
}

INSTANTIATE_TEST_SUITE_P(Baselines, UnreadBaselineTest, ::testing::ValuesIn(baselineCases()),
    [](const ::testing::TestParamInfo<BaselineCase>& info) {
        return std::string(baselineTrees()[std::size_t(info.param.tree)].name) + "_"
            + unreadwrites::answerName(info.param.answer) + "_" + unreadwrites::readName(info.param.read);
    });

// The first save loses its reply and its read fails, which leaves the dialog open; the second
// press happens in the same dialog, with the typed text still in it.
TEST_P(PageRowResendTest, ReadsThePageBeforeItSendsAgain)
{
    const ResendCase k = GetParam();
    const RowDialogCase c = rowDialogs()[std::size_t(k.dialog)];
    TFormMain& w = openDemoProjectLoaded();
    c.prepare(w, c);
    dialogs.clear();
    m_write.arm(c.writeOp, c.listOp,
        k.firstStored ? unreadwrites::Answer::LostStored : unreadwrites::Answer::LostUnstored,
        unreadwrites::Read::Html);
    // Starts as true so that a driver that never runs fails the check after the launch; `closed`
    // starts as false for the same reason.
    bool closedFirst = true;
    bool closed = false;
    int readsBetween = 0;
    int writesBetween = 0;
    modal.then([&](QDialog& d) {
        c.fill(d);
        QPointer<QDialog> alive(&d);
        closedFirst = pressRowOk(d);
        // Without an open dialog there is nothing to press again; the check on closedFirst after
        // the launch reports it.
        if (!alive || closedFirst)
            return int(QDialog::Accepted);
        // The service answers again; the user presses 确定 once more.
        m_write.read = unreadwrites::Read::Good;
        // Both counts are taken between the two presses, so what is added to them later belongs to
        // the second save alone.
        readsBetween = requestsTo(c.listOp);
        writesBetween = requestsTo(c.writeOp);
        closed = pressRowOk(*alive);
        if (alive && !closed)
            alive->reject();
        return int(closed ? QDialog::Accepted : QDialog::Rejected);
    });
    c.launch(w);
    QCoreApplication::processEvents();
    ASSERT_FALSE(closedFirst) << "a save whose read failed closed its dialog";
    EXPECT_TRUE(closed);
    // At least one and not exactly one: when the save has to be sent again, its own reply may call
    // for another read.
    EXPECT_GE(requestsTo(c.listOp), readsBetween + 1) << "the page was not read before the second save";
    // Sent again only when the first did not take.
    EXPECT_EQ(requestsTo(c.writeOp), writesBetween + (k.firstStored ? 0 : 1));
    // The failed read, and nothing after it.
    EXPECT_EQ(dialogs.texts(), QStringList { loadfailure::kListUnloaded });
    // The row must be in the store either way, from the first save or the second. Sending a stored
    // new row again could have added it twice, which is why the page is read first.
    ASSERT_NE(storedRow(c), nullptr);
    MainGrid& grid = *(w.*c.grid);
    ASSERT_GE(grid.Row(), grid.FixedRows());
    EXPECT_EQ(grid.Cells(c.shownColumn, grid.Row()), c.storedValue);
}

namespace {

// Only the dialogs for new rows are taken, those without an editedId: four dialogs with both
// outcomes of the first save, so 8 cases.
std::vector<ResendCase> resendCases()
{
    std::vector<ResendCase> all;
    const std::vector<RowDialogCase> dialogs = rowDialogs();
    for (int d = 0; d < int(dialogs.size()); ++d)
        if (dialogs[std::size_t(d)].editedId.isEmpty())
            for (const bool stored : { true, false })
                all.push_back({ d, stored });
    return all;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(PageRowWrites, PageRowResendTest, ::testing::ValuesIn(resendCases()),
    [](const ::testing::TestParamInfo<ResendCase>& info) {
        // The read is not part of the name, because the first read fails in the same way in each
        // of these cases.
        return std::string(rowDialogs()[std::size_t(info.param.dialog)].name)
            + (info.param.firstStored ? "_FirstStored" : "_FirstNotStored");
    });
