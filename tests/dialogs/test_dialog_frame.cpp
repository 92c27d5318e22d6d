/*
 * Two small probe dialogs, one for a single record and one for a grid of rows, are built on the
 * shared dialog frame and opened by class name, as real dialogs are. Static members carry the
 * scripted reply codes in and the sent texts out, because the tests set them before a dialog
 * exists and read them after it has closed. The fixture registers both classes and resets those
 * members before each test. The tests then follow the path from loading through checks and filters
 * to sending, and from the reply code to a message, a reload or the closing of the dialog. The
 * rules for codes, widths and cached lists are tested on their own, without a window.
 */
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/GridBatchEditor.h"
#include "dialogs/ItemDialog.h"
#include "dialogs/ItemRules.h"
#include "service/JsonText.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <deque>

using nlohmann::ordered_json;

namespace {

// A single-record dialog of the frame with a code, a name and a memo; its
// "service" answers from a queue and records what was sent.
class TFormProbeItem : public ItemDialog {
    Q_OBJECT
public:
    // The "db" given to the frame names the area of rights the dialog belongs to: in edit mode the
    // fields are writable with "db:ru" but not with "interface:u".
    explicit TFormProbeItem(QWidget* parent)
        : ItemDialog(parent, QStringLiteral("探测"), QStringLiteral("db"))
    {
        EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
        EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
        memoDesc = addField(QStringLiteral("说明："), new QPlainTextEdit, "memoDesc");
        setFirstInput(EditCode);
    }

    QLineEdit* EditCode;
    QLineEdit* EditName;
    QPlainTextEdit* memoDesc;
    // Reply codes are taken from the front, one for each save that passes its checks. The queue is
    // static because the test fills it before the launch creates the dialog.
    static inline std::deque<QString> replies;
    static inline QStringList sent;
    static inline int loads = 0;

protected:
    // Counts its calls, so a test can tell that the frame loads in edit mode and not for a new
    // record.
    void loadData() override
    {
        ++loads;
        EditCode->setText(QStringLiteral("loaded"));
    }
    // The checks run in order and the first failure ends the save, so an empty code is told before
    // an empty name. A refusal returns before anything is recorded in sent.
    bool save() override
    {
        if (const QString m = itemrules::codeCheck(EditCode->text()); !m.isEmpty())
            return refuse(EditCode, m);
        if (EditName->text().isEmpty())
            return refuse(EditName, QStringLiteral("请输入名称！"));
        // Recorded before the reply is looked at, so a save the service turns down shows up here
        // as well.
        sent << sEditSign + "|" + EditCode->text() + "|" + EditName->text() + "|" + memoText(*memoDesc);
        // With no reply queued the code stays empty, which counts as a failure and gives the
        // dialog's general message.
        QString code;
        if (!replies.empty()) {
            code = replies.front();
            replies.pop_front();
        }
        // The frame turns the code into the result: "ok" lets the dialog close, another code shows
        // its message and keeps it open.
        return replyOk(
            code, itemrules::ReplyTexts::standard(QStringLiteral("建探测失败"), { "210", "211", "999" }));
    }
};

// A grid editor of the frame with a free text, a number and a check-box
// column, as the documented filters make them.
class TFormProbeGrid : public GridBatchEditor {
    Q_OBJECT
public:
    // The grid puts an id column of width 0 before the four named here, so the name is column 1
    // and the last one column 4. The column numbers used in this class and its tests count that
    // way.
    explicit TFormProbeGrid(QWidget* parent)
        : GridBatchEditor(parent, QStringLiteral("编辑探测"), QStringLiteral("建探测失败"))
    {
        initgrid({ { QStringLiteral("名称"), 25 }, { QStringLiteral("长度"), 0 },
                     { QStringLiteral("必填"), 100 }, { QStringLiteral("备注"), 27 } },
            QStringLiteral("3"));
        addToolCommands({ GridOp::addRow, GridOp::deleteRow });
        addPopupCommands({ GridOp::addRow, GridOp::copyCellAsJsonEditing });
        // Folding covers columns 1 to 4. Freezing fixes three columns and gives columns 1 and 2
        // the widths 150 and 200; releasing them sets both to 128.
        addFoldButton(1, 4);
        addFreezeButton(3, { 150, 200 }, { 128, 128 });
    }

    static inline QString loadCode = QStringLiteral("ok");
    static inline JsonRef loadList;
    static inline std::deque<QString> replies;
    static inline QStringList sent;
    static inline int reloads = 0;

protected:
    // Each entry becomes the texts for columns 0 to 3, the id first. The name is stored encoded
    // and decoded here, and a length of "0" is shown as an empty cell, which rowAt() turns back
    // into "0".
    void loadData() override
    {
        fillRows(loadCode, loadList, QStringLiteral("加载探测失败"), [](const ordered_json& e) {
            return QStringList { jsonText(e, "id"), jsonDecoded(e, "name"),
                FormFunction->zeroToEmpty(jsonText(e, "length")), jsonText(e, "notnull") };
        });
    }
    // Builds what is sent for one row. The id in column 0 is left out, and so is column 4. An
    // empty length becomes "0" and an empty third column "N", so a row nobody filled in still
    // gives a complete entry.
    BatchRow rowAt(int row) const override
    {
        return { { "name", FormFunction->filterStr_Json(cell(1, row)) },
            { "length", FormFunction->emptyToZero(cell(2, row)) },
            { "notnull", FormFunction->emptyToN(cell(3, row)) } };
    }
    // Gets the finished text of the whole list and returns just the code; the frame chooses the
    // message, the reload and whether to close.
    QString sendList(const QString& insertList) override
    {
        sent << insertList;
        QString code;
        if (!replies.empty()) {
            code = replies.front();
            replies.pop_front();
        }
        return code;
    }
    void reloadMain() override { ++reloads; }
};

class DialogFrameTest : public DialogTest {
protected:
    // The probes must be registered before a launch can find them by name. Their static members
    // outlive a test, so they are reset here, or one test would see the sends and leftover replies
    // of another.
    void SetUp() override
    {
        DialogTest::SetUp();
        DialogFactory::add<TFormProbeItem>();
        DialogFactory::add<TFormProbeGrid>();
        TFormProbeItem::replies.clear();
        TFormProbeItem::sent.clear();
        TFormProbeItem::loads = 0;
        TFormProbeGrid::loadCode = QStringLiteral("ok");
        // An empty list and not a null one: without a list the load would count as failed and the
        // buttons would be disabled.
        TFormProbeGrid::loadList
            = std::make_shared<ordered_json>(ordered_json::parse(R"({"code":"ok","data":[]})"));
        TFormProbeGrid::replies.clear();
        TFormProbeGrid::sent.clear();
        TFormProbeGrid::reloads = 0;
    }

    // Opens the grid editor and leaves it open. The list and load code to use must be set before
    // this call, since loading is done by the time it returns.
    TFormProbeGrid* openGrid()
    {
        modal.then(hold());
        launch("TFormProbeGrid");
        TFormProbeGrid* g = held<TFormProbeGrid>();
        EXPECT_NE(g, nullptr);
        return g;
    }
    // Finds a tool button by its text, or gives nullptr when no button has it.
    static QAction* tool(GridBatchEditor& e, const QString& text)
    {
        for (QAction* a : e.ToolBar->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

} // namespace

TEST(ItemRules, ReplyCodesMapToTheDialogsMessages)
{
    // The listed codes are the ones this dialog maps; "211" is left out on purpose to show that it
    // then gets the general message.
    const auto texts = itemrules::ReplyTexts::standard(QStringLiteral("建表失败"), { "210", "212", "999" });
    const struct {
        const char* code;
        const char* message;
    } cases[] = {
        { "ok", "" },
        { "210", "代码重复！" },
        { "211", "建表失败" }, // not mapped by this dialog
        { "212", "对象不存在！" },
        { "999", "读写数据库错误！" },
        { "", "建表失败" },
        { "xyz", "建表失败" },
        { "OK", "建表失败" },
    };
    // "ok" alone gives an empty message. Codes are compared exactly, so "OK" is a failure, as are
    // an empty and an unknown code.
    for (const auto& c : cases)
        EXPECT_EQ(texts.message(c.code), QString::fromUtf8(c.message)) << c.code;
    // with() leaves the texts it is called on as they are and returns a set with one message
    // replaced or, for "211" below, added.
    const auto prompt = texts.with("210", QStringLiteral("内容重复！"));
    EXPECT_EQ(prompt.message("210"), QStringLiteral("内容重复！"));
    EXPECT_EQ(prompt.message("999"), QStringLiteral("读写数据库错误！"));
    EXPECT_EQ(texts.with("211", QStringLiteral("名称重复！")).message("211"), QStringLiteral("名称重复！"));
}

TEST(ItemRules, CodeChecksFoldWidthsAndCacheLookUps)
{
    EXPECT_EQ(itemrules::codeCheck(""), QStringLiteral("请输入代码！"));
    EXPECT_EQ(itemrules::codeCheck("a\"b"), QStringLiteral("代码中不允许有双引号！"));
    EXPECT_EQ(itemrules::codeCheck("   "), QString()); // blanks pass
    // Just the ASCII quote is refused; the typographic one passes.
    EXPECT_EQ(itemrules::codeCheck(QString::fromUtf8("a“b")), QString());

    // Halves go to the even neighbour; nothing below 0.
    const int folds[][2] = { { 100, 44 }, { 25, 6 }, { 27, 8 }, { 13, 0 }, { 12, 0 }, { 0, 0 }, { 29, 8 } };
    // The widths fit half of what remains after taking off 12: 100 gives 44, 25 gives 6.5 and so
    // 6, 27 gives 7.5 and so 8, and 0 would be negative and stays 0.
    for (const auto& f : folds)
        EXPECT_EQ(itemrules::foldedWidth(f[0]), f[1]) << f[0];

    // The entries before the wanted one are all unusable: one has no id, one an id that is no
    // number. Neither may match a search for 0, and the text "junk" between the databases must not
    // stop the search for 8. Ids match whether stored as the number 7 or the text "8".
    auto cache = std::make_shared<ordered_json>(ordered_json::parse(
        R"({"code":"ok","data":[{"name":"no id"},{"databaseid":"0x"},{"databaseid":7,"tables":[{"tableid":"70"}]},"junk",{"databaseid":"8","tables":{}}]})"));
    EXPECT_EQ(itemrules::findById(itemrules::dataOf(cache), "databaseid", 0), nullptr);
    ordered_json* db7 = itemrules::findById(itemrules::dataOf(cache), "databaseid", 7);
    ASSERT_NE(db7, nullptr);
    EXPECT_NE(itemrules::findById(itemrules::arrayOf(db7, "tables"), "tableid", 70), nullptr);
    ordered_json* db8 = itemrules::findById(itemrules::dataOf(cache), "databaseid", 8);
    ASSERT_NE(db8, nullptr);
    // A "tables" member that is an object and no array counts as missing.
    EXPECT_EQ(itemrules::arrayOf(db8, "tables"), nullptr);
    EXPECT_EQ(itemrules::dataOf(nullptr), nullptr);
    // The look-ups accept the nullptr another look-up returns, so they can be chained without a
    // check at each step.
    EXPECT_EQ(itemrules::findById(nullptr, "databaseid", 7), nullptr);
}

TEST_F(DialogFrameTest, AnItemDialogSavesOnlyWhatPassesItsChecksAndStaysOpenOnAFailedReply)
{
    openDemoProject();
    // The time under test stands still, so texts that contain it can be compared whole.
    EXPECT_EQ(itemrules::nowText(), QStringLiteral("2026-12-12 09:30:15"));

    // Checks stop at the first failure, focus the control and send nothing.
    const struct {
        const char* code;
        const char* name;
        const char* message;
        const char* focus;
    } checks[] = {
        { "", "", "请输入代码！", "EditCode" },
        { "a\"b", "", "代码中不允许有双引号！", "EditCode" },
        { "t1", "", "请输入名称！", "EditName" },
    };
    for (const auto& c : checks) {
        dialogs.clear();
        modal.then(fillAndOk({ { "EditCode", c.code }, { "EditName", c.name } }));
        launch("TFormProbeItem", { { "sEditSign", "new" } });
        ASSERT_FALSE(closed()) << c.message;
        EXPECT_EQ(dialogs.texts(), QStringList { QString::fromUtf8(c.message) });
        // The dialog is asked for its own focus widget, which is known even when the window is not
        // the active one on the screen.
        QWidget* focus = dialog->focusWidget();
        EXPECT_EQ(focus ? focus->objectName() : QString(), c.focus);
        delete dialog.data();
    }
    EXPECT_TRUE(TFormProbeItem::sent.isEmpty());

    // A failed reply keeps the input; the next save of the same dialog goes out.
    dialogs.clear();
    // The first save is answered with "211", which this dialog does map, and the second with "ok".
    TFormProbeItem::replies = { "211", "ok" };
    // Two blanks pass as a code and go out untrimmed. The memo's newline is sent as CR LF.
    modal.then(fillAndOk({ { "EditCode", "  " }, { "EditName", "名" }, { "memoDesc", "a\nb" } }));
    launch("TFormProbeItem", { { "sEditSign", "new" } });
    ASSERT_FALSE(closed());
    auto* probe = held<TFormProbeItem>();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("名称重复！") });
    EXPECT_EQ(probe->EditCode->text(), "  ");
    EXPECT_EQ(TFormProbeItem::loads, 0); // "new" loads nothing
    probe->ButtonOk->click();
    EXPECT_TRUE(closed());
    // Both sends carry the same text, which shows that the failed save changed none of the input.
    EXPECT_EQ(TFormProbeItem::sent, QStringList({ "new|  |名|a\r\nb", "new|  |名|a\r\nb" }));
}

TEST_F(DialogFrameTest, EditModeLoadsOnShowAndTurnsReadOnlyWithoutTheRight)
{
    TFormMain& w = openDemoProject();
    // Just "db:ru" grants the update right for this dialog: "interface:u" has the letter under
    // another area, and "db:r" has the right area without the letter.
    for (const char* funcs : { "db:ru", "", "interface:u", "db:r" }) {
        SCOPED_TRACE(funcs);
        w.gFuncs = funcs;
        TFormProbeItem::loads = 0;
        modal.then(hold());
        launch("TFormProbeItem", { { "sEditSign", "edit" } });
        auto* probe = held<TFormProbeItem>();
        ASSERT_NE(probe, nullptr);
        EXPECT_EQ(TFormProbeItem::loads, 1);
        EXPECT_EQ(probe->EditCode->text(), "loaded");
        const bool readOnly = QString(funcs) != "db:ru";
        EXPECT_EQ(probe->EditCode->isReadOnly(), readOnly);
        EXPECT_EQ(probe->memoDesc->isReadOnly(), readOnly);
        EXPECT_EQ(probe->ButtonOk->isEnabled(), !readOnly);
        EXPECT_TRUE(probe->ButtonCancel->isEnabled());
        probe->ButtonCancel->click();
        EXPECT_TRUE(closed());
    }
    EXPECT_TRUE(TFormProbeItem::sent.isEmpty());
}

TEST_F(DialogFrameTest, AGridEditorSendsEveryRowThroughTheFiltersAndMapsItsReplies)
{
    openDemoProject();
    TFormProbeGrid* g = openGrid();
    ASSERT_NE(g, nullptr);
    // The heading row and one empty row: a list without entries still gives a row to type in.
    EXPECT_EQ(g->grid->RowCount(), 2);
    EXPECT_EQ(g->grid->Cells(0, 0), "id");
    EXPECT_EQ(g->grid->RowHeights(0), 18);
    EXPECT_EQ(g->grid->ColWidths(0), 0);

    // The freshly loaded empty list gives one empty row: "", "0", "N".
    TFormProbeGrid::replies = { "999", "", "ok", "ok" };
    g->ButtonApplcation->click();
    EXPECT_EQ(TFormProbeGrid::sent.value(0), R"({"data": [{"name":"","length":"0","notnull":"N"}]})");
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("读写数据库错误！") });
    g->ButtonApplcation->click();
    EXPECT_EQ(dialogs.texts().value(1), QStringLiteral("建探测失败"));
    EXPECT_EQ(TFormProbeGrid::reloads, 0);

    // Rows top to bottom, the id never sent; "应用" stays open, "提交" closes.
    g->grid->setCells(0, 1, "5");
    // On sending, each ASCII quote becomes “ and the one backslash is doubled, as JSON text needs.
    // The blank in column 2 counts as empty and is sent as "0".
    g->grid->setCells(1, 1, "say \"hi\"\\");
    g->grid->setCells(2, 1, " ");
    g->grid->setCells(3, 1, "Y");
    tool(*g, QStringLiteral("添加"))->trigger();
    ASSERT_EQ(g->grid->RowCount(), 3);
    g->ButtonApplcation->click();
    EXPECT_EQ(TFormProbeGrid::sent.value(2),
        QString::fromUtf8(
            R"({"data": [{"name":"say “hi“\\","length":"0","notnull":"Y"},{"name":"","length":"0","notnull":"N"}]})"));
    // The two failed saves caused no reload of the main window; the first accepted one does.
    EXPECT_EQ(TFormProbeGrid::reloads, 1);
    EXPECT_FALSE(closed());
    g->ButtonOk->click();
    EXPECT_EQ(TFormProbeGrid::reloads, 2);
    EXPECT_TRUE(closed());
    // Still the two messages of the failed saves: a successful one tells nothing.
    EXPECT_EQ(dialogs.texts().size(), 2);
}

TEST_F(DialogFrameTest, AGridEditorFillsFromItsListAndRefusesToSaveAfterAFailedLoad)
{
    openDemoProject();
    // The name is decoded from its percent codes, with the plus as a blank. The second entry has
    // its id as a number and lacks "notnull", which shows as an empty cell instead of failing the
    // load.
    TFormProbeGrid::loadList = std::make_shared<ordered_json>(ordered_json::parse(
        R"({"code":"ok","data":[{"id":"3","name":"%E5%90%8D+1","length":"0","notnull":"Y"},{"id":4,"name":"b","length":"12"}]})"));
    TFormProbeGrid* g = openGrid();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->grid->RowCount(), 3);
    EXPECT_EQ(g->grid->Cells(0, 1), "3");
    EXPECT_EQ(g->grid->Cells(1, 1), QStringLiteral("名 1"));
    EXPECT_EQ(g->grid->Cells(2, 1), "");
    EXPECT_EQ(g->grid->Cells(3, 2), "");
    EXPECT_EQ(g->grid->Cells(2, 2), "12");
    EXPECT_TRUE(g->ButtonOk->isEnabled());
    delete g;

    // Any reply but "ok", or an "ok" without a list: the grid stays empty and
    // saving it, which would wipe the list, is refused.
    for (const char* code : { "999", "", "ok" }) {
        SCOPED_TRACE(code);
        dialogs.clear();
        TFormProbeGrid::loadCode = code;
        // The last round has a good code but no "data" member; the other two have no list object
        // at all.
        TFormProbeGrid::loadList = QString(code) == "ok"
            ? std::make_shared<ordered_json>(ordered_json::parse(R"({"code":"ok"})"))
            : nullptr;
        TFormProbeGrid* failed = openGrid();
        ASSERT_NE(failed, nullptr);
        EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("加载探测失败") });
        EXPECT_TRUE(failed->loadFailed());
        EXPECT_FALSE(failed->ButtonOk->isEnabled());
        EXPECT_FALSE(failed->ButtonApplcation->isEnabled());
        EXPECT_TRUE(failed->ButtonCancel->isEnabled());
        // Called directly, past the disabled buttons, so the refusal is shown to lie in save()
        // itself.
        EXPECT_FALSE(failed->save(QStringLiteral("close")));
        EXPECT_EQ(failed->grid->RowCount(), 2);
        failed->ButtonCancel->click();
        EXPECT_TRUE(closed());
    }
    EXPECT_TRUE(TFormProbeGrid::sent.isEmpty());
}

TEST_F(DialogFrameTest, FoldingTwiceGivesBackEveryWidthAndFreezeToggles)
{
    openDemoProject();
    TFormProbeGrid* g = openGrid();
    ASSERT_NE(g, nullptr);
    // Column 0 is the hidden id; the others have the widths given to initgrid().
    const int before[] = { 0, 25, 0, 100, 27 };
    for (int c = 0; c < 5; ++c)
        ASSERT_EQ(g->grid->ColWidths(c), before[c]);

    QAction* fold = tool(*g, QStringLiteral("折叠或展开"));
    ASSERT_NE(fold, nullptr);
    fold->trigger();
    EXPECT_TRUE(g->bShrinked);
    const int folded[] = { 0, 6, 0, 44, 8 };
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g->grid->ColWidths(c), folded[c]) << c;
    fold->trigger();
    EXPECT_FALSE(g->bShrinked);
    // The old widths have to be remembered and cannot be worked out: a folded width of 6 comes
    // from 24 as well as from 25.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g->grid->ColWidths(c), before[c]) << c;

    QAction* freeze = tool(*g, QStringLiteral("冻结"));
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(g->grid->FixedCols(), 1);
    freeze->trigger();
    EXPECT_EQ(g->grid->FixedCols(), 3);
    EXPECT_EQ(g->grid->ColWidths(1), 150);
    EXPECT_EQ(g->grid->ColWidths(2), 200);
    freeze->trigger();
    EXPECT_EQ(g->grid->FixedCols(), 1);
    // Releasing does not bring back the earlier widths 25 and 0, unlike unfolding.
    EXPECT_EQ(g->grid->ColWidths(1), 128);
    EXPECT_EQ(g->grid->ColWidths(2), 128);

    // Tool buttons and popup items call the grid's operations.
    QStringList popup;
    for (QAction* a : g->PopupMenuGrid->actions())
        popup << a->text();
    EXPECT_EQ(popup, QStringList({ "添加", "复制为json串" }));
    tool(*g, QStringLiteral("添加"))->trigger();
    g->PopupMenuGrid->actions().front()->trigger();
    // From the heading and one row, the tool button and the popup item add one row each, which
    // makes four.
    EXPECT_EQ(g->grid->RowCount(), 4);
    tool(*g, QStringLiteral("删除"))->trigger();
    EXPECT_EQ(g->grid->RowCount(), 3);
}

#include "test_dialog_frame.moc"
