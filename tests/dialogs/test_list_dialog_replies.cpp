/*
 * Drives the dialogs that edit dictionaries, error codes and prompts, both the single-entry ones
 * and the grid editors, from the main window against a scripted test service. A test queues a
 * modal hook, launches a dialog and then works on it while it is held, checking the messages
 * shown, the requests sent and what the main window's grids display afterwards. Hooks and scripted
 * replies must be queued before the launch or click that uses them up. Messages collect across
 * launches, so the loops that compare them clear them for each case.
 */
#include "ListDialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/GridBatchEditor.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

using nlohmann::ordered_json;

// Several cases break more than one rule at once, and the single message expected shows which
// check comes first: with code and name both empty, the code is reported. A code of one space
// counts as filled in, so that case is refused for its empty name instead.
TEST_F(ListDialogTest, TheSingleDialogsCheckTheirInputInOrderAndSendNothingOnAFailure)
{
    TFormMain& w = openOn(kDictionaryPage);
    const struct {
        const char* cls;
        const char* sign;
        // Dictionary to select before the launch; 0 leaves the selection alone.
        int select;
        std::vector<Fill> fills;
        const char* message;
        // Object name of the control that must have the focus after the refusal.
        const char* focus;
    } cases[] = {
        { "TFormNewDataDictionary", "new", 31, { { "EditCode", "" }, { "EditName", "" } }, "请输入代码！",
            "EditCode" },
        { "TFormNewDataDictionary", "new", 31, { { "EditCode", "a\"" }, { "EditName", "" } },
            "代码中不允许有双引号！", "EditCode" },
        { "TFormNewDataDictionary", "edit", 31, { { "EditCode", "c" }, { "EditName", "" } }, "请输入名称！",
            "EditName" },
        { "TFormNewDictionary", "new", 31, { { "EditCode", "" }, { "EditName", "n" } }, "请输入代码！",
            "EditCode" },
        { "TFormNewDictionary", "new", 31, { { "EditCode", "\"" }, { "EditName", "n" } },
            "代码中不允许有双引号！", "EditCode" },
        { "TFormNewDictionary", "new", 31, { { "EditCode", " " }, { "EditName", "" }, { "MemoDesc", "d" } },
            "请输入名称！", "EditName" },
        { "TFormNewDictionaryOther", "edit", 33, { { "EditTablecode", "" } }, "请输入表代码！",
            "EditTablecode" },
        { "TFormNewDictionaryOther", "edit", 33, { { "EditTablecode", "t" }, { "EditTableid", "" } },
            "请输入表id！", "EditTableid" },
        { "TFormNewDictionaryOther", "edit", 33,
            { { "EditTableid", "id" }, { "EditTablename", "" }, { "EditTablewhere", "" } }, "请输入表name！",
            "EditTablename" },
        { "TFormNewErrorCode", "new", 0, { { "EditCode", "" }, { "memoDesc", "" } }, "请输入代码！",
            "EditCode" },
        { "TFormNewErrorCode", "new", 0, { { "EditCode", "E\"1" }, { "memoDesc", "d" } },
            "代码中不允许有双引号！", "EditCode" },
        { "TFormNewErrorCode", "new", 0, { { "EditCode", "E1" }, { "memoDesc", "" } }, "请输入说明！",
            "memoDesc" },
        { "TFormNewPrompt", "new", 0, { { "EditCode", "" }, { "EditName", "t" }, { "memoDesc", "c" } },
            "请输入代码！", "EditCode" },
        { "TFormNewPrompt", "new", 0, { { "EditCode", "P\"" }, { "EditName", "t" }, { "memoDesc", "c" } },
            "代码中不允许有双引号！", "EditCode" },
        { "TFormNewPrompt", "new", 0, { { "EditCode", "P9" }, { "EditName", "" }, { "memoDesc", "c" } },
            "请输入提示标题！", "EditName" },
        { "TFormNewPrompt", "new", 0, { { "EditCode", "P9" }, { "EditName", "t" }, { "memoDesc", "" } },
            "请输入名称！", "memoDesc" },
    };
    for (const auto& c : cases) {
        // The class alone would not identify a case, since each class appears with several
        // messages.
        SCOPED_TRACE(std::string(c.cls) + " " + c.message);
        if (c.select)
            selectDictionary(w, c.select);
        dialogs.clear();
        modal.then(fillAndOk(c.fills));
        launch(c.cls, { { "sEditSign", c.sign } });
        ASSERT_FALSE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList { QString::fromUtf8(c.message) });
        // Asks the dialog for its focus child, which does not depend on the window being active.
        // Without one the name is empty and the comparison fails instead of crashing.
        QWidget* focus = dialog->focusWidget();
        EXPECT_EQ(focus ? focus->objectName() : QString(), c.focus);
        // A refusal must leave the input as it was typed, including values that are wrong.
        for (const auto& [name, value] : c.fills)
            EXPECT_EQ(text(name), value) << name;
        delete dialog.data();
    }
    // Counted once after the loop, so a write sent by one of the cases above would show here.
    EXPECT_EQ(writes(), 0);
}

// Each case keeps one dialog open through five failed saves and then a good one. The input is
// filled in once, so the last save also proves that the failures left it usable.
TEST_F(ListDialogTest, TheSingleDialogsMapTheirRepliesKeepTheirInputAndReloadOnSuccess)
{
    TFormMain& w = openOn(kDictionaryPage);
    const struct {
        const char* cls;
        const char* sign;
        int page;
        int select; // dictionary to select, 0 none
        std::vector<Fill> fills;
        const char* op;
        const char* taken; // the "210" message
        // Shown for another code, an empty code, a reply that is not JSON and a lost connection
        // alike.
        const char* failure;
    } cases[] = {
        { "TFormNewDataDictionary", "new", kDictionaryPage, kStaticRoot,
            { { "EditCode", "dnew" }, { "EditName", "新字典" } }, "DataDictionaryNew", "代码重复！",
            "建字典失败" },
        { "TFormNewDictionary", "new", kDictionaryPage, 31,
            { { "EditCode", "9" }, { "EditName", "其他" }, { "MemoDesc", "说\"明" } },
            "DataDictionaryValueNew", "代码重复！", "建字典值失败" },
        { "TFormNewDictionaryOther", "edit", kDictionaryPage, 33, { { "EditTablecode", "t_role" } },
            "DataDictionaryValueNewOther", "代码重复！", "建字典值失败" },
        { "TFormNewErrorCode", "new", kErrorCodePage, 0, { { "EditCode", "E9" }, { "memoDesc", "出错" } },
            "ErrorCodeNew", "代码重复！", "建错误码失败" },
        { "TFormNewPrompt", "new", kPromptPage, 0,
            { { "EditCode", "P9" }, { "EditName", "标题" }, { "memoDesc", "内容" } }, "PromptNew",
            "内容重复！", "建提示信息失败" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        w.PageControl->setCurrentIndex(c.page);
        if (c.select)
            selectDictionary(w, c.select);
        dialogs.clear();
        // Queued before the launch because fillAndOk presses the button while the dialog is still
        // starting up inside launch().
        replyOnce(c.op, R"({"code":"210"})");
        modal.then(fillAndOk(c.fills));
        launch(c.cls, { { "sEditSign", c.sign } });
        ASSERT_FALSE(closed());
        auto* ok = control<QPushButton>("ButtonOk");
        replyOnce(c.op, R"({"code":"999"})");
        ok->click();
        replyOnce(c.op, R"({"code":""})");
        ok->click();
        replyOnce(c.op, "no json");
        ok->click();
        dropOnce(c.op);
        ok->click();
        EXPECT_EQ(dialogs.texts(),
            QStringList({ QString::fromUtf8(c.taken), QString::fromUtf8(c.failure),
                QString::fromUtf8(c.failure), QString::fromUtf8(c.failure), QString::fromUtf8(c.failure) }));
        for (const auto& [name, value] : c.fills)
            EXPECT_EQ(text(name), value) << name;

        // The same input saved again goes through, and the main window shows it.
        ok->click();
        ASSERT_TRUE(closed());
        // Still the five failure messages: a successful save closes the dialog without a word.
        EXPECT_EQ(dialogs.texts().size(), 5);
        // One request each for 210, 999, the empty code, the broken reply, the dropped connection
        // and the final success.
        EXPECT_EQ(sent(c.op), 6);
    }
    EXPECT_EQ(dictionaryNode(w, w.newDictionaryId)->text(0), "dnew 新字典");
    // The dictionary grid was last used for 33, so 31 has to be selected again before its new
    // value can be read.
    selectDictionary(w, 31);
    // The new value follows the two stored ones, hence row 3, and mid(1, 3) leaves out the first
    // column. A double quote is refused in a code but allowed in the description, which comes back
    // with a closing line break.
    EXPECT_EQ(row(w.gridDataDictionary, 3).mid(1, 3), QStringList({ "9", "其他", "说\"明\r\n" }));
    selectDictionary(w, 33);
    EXPECT_EQ(w.gridDataDictionary->Cells(1, 1), "t_role");
    EXPECT_EQ(row(w.gridErrorCode, 4).mid(1), QStringList({ "E9", "出错\r\n" }));
    EXPECT_EQ(row(w.gridPrompt, 3).mid(1), QStringList({ "P9", "标题", "内容\r\n" }));
}

TEST_F(ListDialogTest, ErrorCodesAndPromptsAreEditedFromTheirGridsUnderTheirRights)
{
    TFormMain& w = openOn(kPromptPage);
    w.gridPrompt->setRow(2);
    // Written out instead of using fillAndOk alone, because the loaded values must be read before
    // they are overwritten. The dialog is stored first so that text() has something to read from.
    modal.then([this](QDialog& d) {
        dialog = &d;
        EXPECT_EQ(text("EditCode"), "P002");
        EXPECT_EQ(text("EditName"), "确认删除");
        EXPECT_EQ(text("memoDesc"), "确定要删除吗？");
        return fillAndOk({ { "memoDesc", "真的删除吗？" } })(d);
    });
    launch("TFormNewPrompt", { { "sEditSign", "edit" } });
    ASSERT_TRUE(closed());
    EXPECT_EQ(row(w.gridPrompt, 2), QStringList({ "52", "P002", "确认删除", "真的删除吗？\r\n" }));

    // A content already used by another prompt.
    w.gridPrompt->setRow(1);
    // The stored content ends in \r\n and this input in \n, yet the two must count as the same
    // content.
    modal.then(fillAndOk({ { "memoDesc", "真的删除吗？\n" } }));
    launch("TFormNewPrompt", { { "sEditSign", "edit" } });
    EXPECT_FALSE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList { "内容重复！" });
    delete dialog.data();

    // Without "u" for prompts: code and content read-only, the title not, no save.
    w.gFuncs = "errorcode:ru,prompt:r";
    modal.then(hold());
    launch("TFormNewPrompt", { { "sEditSign", "edit" } });
    EXPECT_TRUE(control<QLineEdit>("EditCode")->isReadOnly());
    EXPECT_TRUE(control<QPlainTextEdit>("memoDesc")->isReadOnly());
    EXPECT_FALSE(control<QLineEdit>("EditName")->isReadOnly());
    EXPECT_FALSE(control<QPushButton>("ButtonOk")->isEnabled());
    EXPECT_TRUE(control<QPushButton>("ButtonCancel")->isEnabled());
    delete dialog.data();

    w.PageControl->setCurrentIndex(kErrorCodePage);
    w.gridErrorCode->setRow(2);
    modal.then(fillAndOk({ { "EditCode", "211" } }));
    launch("TFormNewErrorCode", { { "sEditSign", "edit" } });
    ASSERT_TRUE(closed());
    EXPECT_EQ(row(w.gridErrorCode, 2), QStringList({ "42", "211", "代码重复\r\n" }));
    EXPECT_EQ(sent("ErrorCodeUpdate"), 1);
    // The refused duplicate was sent too, so it counts beside the successful save. The opening
    // without the right to update added nothing.
    EXPECT_EQ(sent("PromptUpdate"), 2);
}

// The first three failures go through the apply button and the dropped connection through OK, so
// both buttons are shown to keep the editor and its rows after a failed save.
TEST_F(ListDialogTest, TheEditorsMapTheirRepliesKeepTheirRowsAndReloadOnSuccess)
{
    TFormMain& w = openOn(kDictionaryPage);
    const struct {
        const char* cls;
        int page;
        int select;
        const char* op;
        // Stored rows, without the heading that the grid counts as row 0.
        int rows;
        // Message for "210". Only the editor that saves with DataDictionaryValueNewOther reports a
        // duplicate; the others give their general failure.
        const char* taken;
        // Message for "999": a database error from the three operations ending in Muti, the
        // general failure from the fourth.
        const char* database;
        const char* failure;
        MainGrid* main;
    } cases[] = {
        { "TFormDataDictionaryEdit", kDictionaryPage, 31, "DataDictionaryValueNewMuti", 2, "建字典失败",
            "读写数据库错误！", "建字典失败", w.gridDataDictionary },
        { "TFormDataDictionaryEditOther", kDictionaryPage, 33, "DataDictionaryValueNewOther", 1, "代码重复！",
            "建字典值失败", "建字典值失败", w.gridDataDictionary },
        { "TFormErrorCodeEdit", kErrorCodePage, 0, "ErrorCodeNewMuti", 3, "建错误码失败", "读写数据库错误！",
            "建错误码失败", w.gridErrorCode },
        { "TFormPromptEdit", kPromptPage, 0, "PromptNewMuti", 2, "建提示信息失败", "读写数据库错误！",
            "建提示信息失败", w.gridPrompt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        w.PageControl->setCurrentIndex(c.page);
        if (c.select)
            selectDictionary(w, c.select);
        dialogs.clear();
        modal.then(hold());
        launch(c.cls);
        auto* e = held<GridBatchEditor>();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->grid->RowCount(), c.rows + 1);
        // Cells are addressed by column, then row, so this changes the first column after the
        // leading one in the first data row.
        e->grid->setCells(1, 1, "X1");
        for (const char* reply : { R"({"code":"210"})", R"({"code":"999"})", "garbage" }) {
            replyOnce(c.op, reply);
            e->ButtonApplcation->click();
        }
        dropOnce(c.op);
        e->ButtonOk->click();
        EXPECT_EQ(dialogs.texts(),
            QStringList({ QString::fromUtf8(c.taken), QString::fromUtf8(c.database),
                QString::fromUtf8(c.failure), QString::fromUtf8(c.failure) }));
        ASSERT_FALSE(closed());
        EXPECT_EQ(e->grid->RowCount(), c.rows + 1);
        EXPECT_EQ(e->grid->Cells(1, 1), "X1");

        e->ButtonApplcation->click(); // saves, reloads the main grid, stays open
        EXPECT_FALSE(closed());
        // The main grid must already show the change while the editor is still open.
        EXPECT_EQ(c.main->Cells(1, 1), "X1");
        e->ButtonOk->click();
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts().size(), 4);
        // Three failed replies, the dropped connection, the apply and the final OK, which sends
        // the list again although nothing has changed since the apply.
        EXPECT_EQ(sent(c.op), 6);
    }
}

// A list whose rows are not objects cannot be shown: saving the blank rows it
// would give, untouched, would overwrite the stored list.
TEST_F(ListDialogTest, AListOfRowsThatAreNoObjectsIsAFailedLoadAndNothingIsSaved)
{
    TFormMain& w = openOn(kDictionaryPage);
    const struct {
        const char* cls;
        int page;
        int select;
        const char* list;
    } editors[] = {
        { "TFormDataDictionaryEdit", kDictionaryPage, 31, "DataDictionaryValueList" },
        { "TFormDataDictionaryEditOther", kDictionaryPage, 33, "DataDictionaryValueListOther" },
        { "TFormErrorCodeEdit", kErrorCodePage, 0, "ErrorCodeList" },
        { "TFormPromptEdit", kPromptPage, 0, "PromptList" },
    };
    // All three are well-formed JSON with an ok code, and only the rows are unusable: arrays, an
    // object followed by an array, and plain strings. The second one requires a single bad row to
    // fail the whole list, not just to be skipped.
    const char* replies[] = {
        R"({"code":"ok","data":[["41","E001","x"],["42","E002","y"],["43","E003","z"]]})",
        R"({"code":"ok","data":[{"id":"41","code":"E001","descs":"x"},["42","E002","y"]]})",
        R"({"code":"ok","data":["E001","E002"]})",
    };
    // A copy, not a reference, so that the comparison at the end is with the lists as they were
    // before the editors opened.
    const auto stored = store.project(testservice::demo::kProjectCode)->lists;
    for (const auto& e : editors)
        for (const char* reply : replies) {
            SCOPED_TRACE(std::string(e.cls) + " " + reply);
            w.PageControl->setCurrentIndex(e.page);
            if (e.select)
                selectDictionary(w, e.select);
            dialogs.clear();
            // Queued after the page and dictionary are chosen, so that it meets the editor's own
            // read and not one made by the main window.
            replyOnce(e.list, reply);
            modal.then(hold());
            launch(e.cls);
            auto* editor = held<GridBatchEditor>();
            ASSERT_NE(editor, nullptr);
            EXPECT_TRUE(editor->loadFailed());
            EXPECT_FALSE(editor->ButtonOk->isEnabled());
            EXPECT_FALSE(editor->ButtonApplcation->isEnabled());
            // "提交" untouched.
            editor->ButtonOk->click();
            // A click on a disabled button does nothing, so save() is also called directly to show
            // that it refuses by itself.
            EXPECT_FALSE(editor->save(QStringLiteral("close")));
            ASSERT_FALSE(closed());
            delete editor;
        }
    EXPECT_EQ(writes(), 0);
    EXPECT_EQ(store.project(testservice::demo::kProjectCode)->lists, stored);
}

TEST_F(ListDialogTest, TheListEditorsRefuseAQuotedCodeAndMakeItsRowCurrent)
{
    TFormMain& w = openOn(kDictionaryPage);
    selectDictionary(w, 31);
    const struct {
        const char* cls;
        int page;
    } cases[] = {
        { "TFormDataDictionaryEdit", kDictionaryPage },
        { "TFormErrorCodeEdit", kErrorCodePage },
        { "TFormPromptEdit", kPromptPage },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        w.PageControl->setCurrentIndex(c.page);
        dialogs.clear();
        modal.then(hold());
        launch(c.cls);
        auto* e = held<GridBatchEditor>();
        ASSERT_NE(e, nullptr);
        // Keyboard focus exists only in an active window, and the checks on focusWidget() and the
        // typed keys below depend on it.
        ASSERT_TRUE(testsupport::showActive(*e));
        // The current cell starts at column 2, row 1, while the bad code goes to column 1, row 2.
        // Both the row and the column must therefore move for the checks to pass.
        e->grid->setRow(1);
        e->grid->setCol(2);
        e->grid->setCells(1, 2, "x\"y");
        const QString name = e->grid->Cells(2, 2);
        // A real mouse click can move the focus to the button, which click() does not, so the
        // editor has to give it back to the grid.
        QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList { "代码中不允许有双引号！" });
        EXPECT_EQ(e->grid->Row(), 2);
        EXPECT_FALSE(closed());
        // The focus is on the offending code: what the user types next
        // replaces it, not the name beside it.
        EXPECT_EQ(e->grid->Col(), 1);
        ASSERT_EQ(QApplication::focusWidget(), e->grid);
        // The focus widget is looked up again for each key, since the first key may open an
        // in-place editor that takes the second.
        for (const char key : { 'x', 'y' })
            QTest::keyClick(QApplication::focusWidget(), key);
        // Typing replaces the whole code: x"y becomes xy, with nothing of the old text kept.
        EXPECT_EQ(e->grid->Cells(1, 2), "xy");
        EXPECT_EQ(e->grid->Cells(2, 2), name);
        delete e;
    }
    EXPECT_EQ(writes(), 0);
}

TEST_F(ListDialogTest, AListEditorOpenedOnAnotherPageStartsEmptyAndSendsOneEmptyObject)
{
    TFormMain& w = openOn(kPromptPage);
    // Taken before the launch, so the comparison below shows that the editor makes no read of its
    // own when another page is in front.
    const int lists = sent("ErrorCodeList");
    modal.then(hold());
    launch("TFormErrorCodeEdit");
    auto* e = held<GridBatchEditor>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "错误码");
    // The heading and one blank row.
    EXPECT_EQ(e->grid->RowCount(), 2);
    EXPECT_EQ(sent("ErrorCodeList"), lists);
    e->ButtonOk->click();
    EXPECT_TRUE(closed());
    // The blank row is not dropped on saving. It replaces the stored list with a single object
    // whose members are empty strings.
    const ordered_json& stored = storeList("ErrorCodeList");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(testservice::Store::member(stored[0], "code"), "");
    EXPECT_EQ(testservice::Store::member(stored[0], "descs"), "");
    (void)w;
}

TEST_F(ListDialogTest, TheLastColumnFillsThePanelOnEveryResize)
{
    openOn(kPromptPage);
    const struct {
        const char* cls;
        int lastCol;
        // Pixels the last column leaves to the rest of the panel. With 128 + 128 + 15 = 271, a
        // panel 700 wide gives it 429.
        int others;
    } cases[] = {
        { "TFormDataDictionaryEdit", 3, 128 + 128 + 15 },
        { "TFormErrorCodeEdit", 2, 128 + 35 },
        { "TFormPromptEdit", 3, 128 + 128 + 15 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        modal.then(hold());
        launch(c.cls);
        auto* e = held<GridBatchEditor>();
        ASSERT_NE(e, nullptr);
        // The widths go down and then up, so the column must shrink as well as grow.
        for (int width : { 1000, 700, 1300 }) {
            e->resize(width, 500);
            // Lets the resize reach the panel and the grid before they are measured.
            QApplication::processEvents();
            // Measured against the panel, since the window's width need not be the same. A panel
            // narrower than the other columns gives 0, not a negative width.
            EXPECT_EQ(e->grid->ColWidths(c.lastCol), std::max(e->PanelGrid->width() - c.others, 0)) << width;
        }
        delete e;
    }
}

TEST_F(ListDialogTest, TenThousandPromptsGoOutInOneListAndComeBackInTheGrid)
{
    TFormMain& w = openOn(kPromptPage);
    modal.then(hold());
    launch("TFormPromptEdit");
    auto* e = held<GridBatchEditor>();
    ASSERT_NE(e, nullptr);
    const int n = 10000;
    e->grid->setRowCount(n + 1);
    // Every row carries characters that need care in JSON or in the grid: a quote in the title,
    // and a backslash, a line break and an emoji in the content.
    for (int r = 1; r <= n; ++r) {
        e->grid->setCells(1, r, QStringLiteral("P%1").arg(r));
        e->grid->setCells(2, r, QStringLiteral("标题\"%1").arg(r));
        e->grid->setCells(3, r, QStringLiteral("内容\\%1\r\n😀").arg(r));
    }
    e->ButtonOk->click();
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_TRUE(closed());
    EXPECT_EQ(storeList("PromptList").size(), std::size_t(n));
    ASSERT_EQ(w.gridPrompt->RowCount(), n + 1);
    // The title's straight quote comes back as a curly one, while the content returns exactly as
    // set. It ends in an emoji and gains no closing line break, unlike text saved from the single
    // dialogs.
    EXPECT_EQ(row(w.gridPrompt, n).mid(1), QStringList({ "P10000", "标题“10000", "内容\\10000\r\n😀" }));
}
