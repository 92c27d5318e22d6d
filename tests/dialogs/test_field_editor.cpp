// The field grid editor against the demo project: what it loads, what it
// sends and how the main window follows, its failures, the read-only layout
// and the create-table preview.
#include "FieldEditFixture.h"

#include "service/JsonText.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

using testservice::Listener;
using testservice::Reply;

// Follows one save through the whole chain: load, edit, the request body, then the main window's
// reload. The editor keeps its cells as typed, so the filtered forms can be seen only in the
// request and in the reloaded main grid.
TEST_F(FieldEditTest, LoadsTheTableAndSendsItsWholeListThenTheMainGridShowsIt)
{
    TFormMain& w = openOn(101);
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), node(w, 101)->text(0));
    EXPECT_FALSE(e->isViewLayout());
    EXPECT_TRUE(e->isMaximized());
    EXPECT_TRUE(e->grid->Editing());
    EXPECT_EQ(e->grid->ColCount(), 34);
    EXPECT_EQ(e->EditTablename->text(), "用户 t_user");
    EXPECT_EQ(column(*e->grid, 1), QStringList({ "id", "user_name", "sex", "dept_id" }));
    EXPECT_EQ(column(*e->grid, 2), QStringList({ "编号", "用户名", "性别", "部门" }));
    EXPECT_EQ(column(*e->grid, 4), QStringList({ "", "32", "2", "" })); // "0" shown blank
    EXPECT_EQ(column(*e->grid, 30), QStringList({ "", "", "sex", "t_user.id" }));

    // A typed row, a row without code and name, and the loaded ones.
    e->grid->addRow();
    // Row 0 is the heading and the data starts at row 1, so the last row is RowCount() - 1. The
    // cells are given values that the send filters must change: blanks in the code, an upper-case
    // type, and a length that datetime does not keep.
    const int typed = e->grid->RowCount() - 1;
    e->grid->setCells(1, typed, QStringLiteral(" my field "));
    e->grid->setCells(2, typed, QStringLiteral("备\t注"));
    e->grid->setCells(3, typed, QStringLiteral("DATETIME"));
    e->grid->setCells(4, typed, QStringLiteral("19"));
    e->grid->setCells(9, typed, QStringLiteral("a \"b\" \\ <c>"));
    e->grid->addRow();
    // Only the type is set, so the row has neither code nor name. It does not stop the save,
    // because its type is valid and blank codes are not duplicates.
    e->grid->setCells(3, e->grid->RowCount() - 1, QStringLiteral("int"));
    e->ButtonOk->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());

    const auto b = bodies("FieldsNewMuti");
    // An ASSERT, since b[0] is read below. Exactly one request also shows that the whole list goes
    // out together and not row by row.
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(
        formKeys(b[0]), QStringList({ "Token", "TerminalSource", "projectid", "tableid", "insertList" }));
    EXPECT_EQ(formValue(b[0], "tableid"), "101");
    const QString list = insertListOf(b[0]);
    // The complete first member. The loaded code id goes out as Id, and the length shown as blank
    // in the grid goes out as "0" again.
    const QString first = QStringLiteral(
        R"({"code":"Id","name":"编号","datatype":"bigint","length":"0","precisions":"0","primarykey":"Y",)"
        R"("notnull":"Y","defaultvalue":"","comment":"主键","isrealkey":"Y","isaddone":"N","iscreatetime":"N",)"
        R"("isupdatetime":"N","checkduplication":"Y","checkbykey":"N","isstatus":"N","ischinese":"N",)"
        R"("isfilter":"N","isorder":"N","iscreateuser":"N","isupdateuser":"N","isnew":"Y","isupdate":"Y",)"
        R"("isdelete":"N","islist":"Y","isinfo":"Y","ismutiselect":"N","mutiselectcondition":"",)"
        R"("filtercondition":"","dictionarycode":"","isnew2":"N","isupdate2":"N","islist2":"N"})");
    // Compared as raw text before parsing, so the member order and the blank after the colon count
    // as well; the parsed checks below would not notice the spacing.
    EXPECT_TRUE(list.startsWith(QStringLiteral("{\"data\": [") + first + ",")) << list.toStdString();
    const auto parsed = nlohmann::ordered_json::parse(list.toStdString(), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded());
    ASSERT_EQ(parsed["data"].size(), 5u); // the row without code and name stays behind
    // Four loaded rows come first, so the typed row is at index 4 of the list.
    const auto& mine = parsed["data"][4];
    EXPECT_EQ(mine["code"], "Myfield");
    EXPECT_EQ(mine["name"], "备\t注");
    EXPECT_EQ(mine["datatype"], "datetime");
    EXPECT_EQ(mine["length"], "0");
    EXPECT_EQ(mine["comment"], "a “b“ \\ <c>");

    // The main window's field grid reloaded from what the service now holds.
    EXPECT_EQ(
        column(*w.gridDb, 1).mid(0, 5), QStringList({ "Id", "User_name", "Sex", "Dept_id", "Myfield" }));
    EXPECT_EQ(w.gridDb->Cells(2, 5), "备\t注");
}

// Applying and submitting send the same request, but only a successful submit closes the window.
// After a failure the user must be able to try again, so the window, the typed rows and the
// enabled button all have to survive.
TEST_F(FieldEditTest, ApplyStaysOpenAndAFailedSaveKeepsTheRows)
{
    openOn(101);
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    e->grid->setCells(2, 1, QStringLiteral("编号改"));
    e->ButtonApplcation->click();
    EXPECT_FALSE(closed());
    EXPECT_EQ(sent("FieldsNewMuti"), 1);
    EXPECT_EQ(dialogs.texts(), QStringList());

    struct Case {
        const char* what;
        Reply reply;
        const char* message;
    };
    // No answer arrives at all, unlike the other cases, where there is a body to judge. It must
    // end in the same message as a refusal.
    Reply dropped;
    dropped.closeWithoutReply = true;
    // Code 999 has a message of its own; the other refusal, the unreadable body and the lost
    // connection share one.
    const Case cases[] = {
        { "999", Reply::json(R"({"code":"999"})"), "读写数据库错误！" },
        { "210", Reply::json(R"({"code":"210"})"), "建字段失败" },
        { "no JSON", Reply::json("<html>"), "建字段失败" },
        { "dropped connection", dropped, "建字段失败" },
    };
    const QStringList codes = column(*e->grid, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the single expected message cannot be one left from the
        // case before.
        dialogs.clear();
        // Rows other than those stored: a reply that cannot be read is
        // judged by the list read again, which then lacks them.
        const QString typed = QStringLiteral("编号改") + QString::fromUtf8(c.what);
        e->grid->setCells(2, 1, typed);
        // Must be set before the click, as it applies to the next save request only.
        service.scriptOnce(Listener::Project, "/tarnwick/FieldsNewMuti", c.reply);
        e->ButtonOk->click();
        EXPECT_FALSE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList({ c.message }));
        EXPECT_EQ(column(*e->grid, 1), codes);
        EXPECT_EQ(e->grid->Cells(2, 1), typed);
        EXPECT_TRUE(e->ButtonOk->isEnabled());
    }
}

// Every case opens a fresh editor on the same main window, breaks one cell, clicks submit and then
// types. Typing is the real proof: the current cell could be right while the keys still went to
// the button or to the old cell.
TEST_F(FieldEditTest, ACheckFailureSendsNothingAndPutsTheFocusOnTheOffendingCell)
{
    openOn(101);
    struct Case {
        const char* what;
        int col, row; // the cell the user changes
        const char* text; // empty: the name of row 1
        QString message; // empty: "字段重复：" + that name
        int currentCol;
        const char* typed; // what the user types next, which lands in the offending cell
    };
    const Case cases[] = {
        { "reserved code", 1, 3, "DESC", QStringLiteral("字段代码不能是数据库关键字！关键字有：desc"), 1,
            "dept" },
        { "duplicate name", 2, 3, "", QString(), 2, "bm" },
        { "no type", 3, 3, " ", QStringLiteral("字段类型不能为空！"), 3, "int" },
        { "varchar length", 4, 2, "0", QStringLiteral("varchar类型长度不能为空或0！user_name"), 4, "64" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        TFormFieldEdit* e = openEditor();
        ASSERT_NE(e, nullptr);
        ASSERT_GE(e->grid->RowCount(), 4);
        // Read before the cell is overwritten. For the duplicate-name case it copies the first
        // row's name into row 3, which is also the name the message must give.
        const QString text = *c.text ? QString::fromUtf8(c.text) : e->grid->Cells(2, 1);
        e->grid->setCells(c.col, c.row, text);
        // Parks the current cell at column 5 of row 1, which no case uses as its offending cell,
        // so the move made by the failed check can be seen.
        e->grid->setRow(1);
        e->grid->setCol(5);
        // The user clicks "提交", which takes the focus.
        e->show();
        // A real mouse click and not click(), because click() would leave the focus where it was
        // and the return of the focus to the grid would go untested.
        QTest::mouseClick(e->ButtonOk, Qt::LeftButton);
        EXPECT_FALSE(closed());
        EXPECT_EQ(dialogs.texts(),
            QStringList({ c.message.isEmpty() ? QStringLiteral("字段重复：") + text : c.message }));
        EXPECT_EQ(e->grid->Row(), c.row);
        EXPECT_EQ(e->grid->Col(), c.currentCol);
        EXPECT_EQ(e->focusWidget(), e->grid);
        EXPECT_EQ(e->gFieldKeys, "desc");
        EXPECT_EQ(sent("FieldsNewMuti"), 0);

        // Typing goes into the offending cell, not the one current before.
        const QString before = e->grid->Cells(5, 1);
        // The focus widget is asked for again at each key, so the rest of the text follows if the
        // first key opens a cell editor. The typed texts are plain ASCII, as toLatin1() gives a
        // zero for characters outside Latin-1.
        for (const QChar ch : QString::fromUtf8(c.typed))
            QTest::keyClick(e->focusWidget(), ch.toLatin1());
        // Typing replaces the content instead of adding to it: the length "0" becomes "64", not
        // "064".
        EXPECT_EQ(e->grid->Cells(c.col, c.row), QString::fromUtf8(c.typed));
        EXPECT_EQ(e->grid->Cells(5, 1), before);
        // The fixture's pointer is cleared together with the window, so that it does not keep
        // pointing at a deleted object when the next case opens its own.
        delete e;
        dialog = nullptr;
    }
}

TEST_F(FieldEditTest, ViewLayoutShowsTheLeadingColumnsAndSavesNothing)
{
    struct Case {
        const char* what;
        int node;
        const char* sign;
        bool loads;
        int page = 1;
    };
    // A database node would have its id sent as a table id, and off the
    // database page nothing is loaded: view only.
    const Case cases[] = { { "view sign", 101, "view", true }, { "database node", 11, "", false },
        { "another page", 101, "", false, 3 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TFormMain& w = openOn(c.node);
        w.selectPage(c.page);
        // Counted after the main window is open and on its page, so any requests it made itself
        // are left out and the difference below belongs to the editor.
        const int loads = sent("FieldsList");
        TFormFieldEdit* e = openEditor(QString::fromLatin1(c.sign));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->windowTitle(), node(w, c.node)->text(0));
        EXPECT_TRUE(e->isViewLayout());
        EXPECT_FALSE(e->isMaximized());
        EXPECT_FALSE(e->ButtonOk->isEnabled());
        EXPECT_FALSE(e->ButtonApplcation->isEnabled());
        EXPECT_FALSE(e->grid->Editing());
        EXPECT_EQ(sent("FieldsList"), loads + (c.loads ? 1 : 0));
        QList<int> widths;
        for (int col = 0; col < e->grid->ColCount(); ++col)
            widths << e->grid->ColWidths(col);
        // Width 0 hides a column. Columns 1 to 9 stay visible with their usual widths, 10 to 30
        // are hidden together with column 0, and the last three stay at 40.
        EXPECT_EQ(widths,
            QList<int>({ 0, 128, 128, 70, 40, 40, 40, 40, 60, 500, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                0, 0, 0, 0, 0, 0, 0, 40, 40, 40 }));
        e->ButtonOk->click();
        EXPECT_EQ(sent("FieldsNewMuti"), 0);
        delete e;
        dialog = nullptr;
        // The editor is deleted before the main window it was opened from, and w is not used after
        // this, as the next case opens a new main window.
        window.reset();
    }
}

TEST_F(FieldEditTest, AFailedLoadSaysSoAndTurnsSavingOff)
{
    openOn(101);
    // Scripted once the main window is already open, so that the failure meets the editor's own
    // request for the fields.
    service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", Reply::json(R"({"code":"999"})"));
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList({ "加载数据表失败！" }));
    // The grid is left with a single empty data row. Saving that would send an empty list in place
    // of the stored fields, which is why both buttons go off.
    EXPECT_EQ(column(*e->grid, 1), QStringList({ "" }));
    EXPECT_FALSE(e->ButtonOk->isEnabled());
    EXPECT_FALSE(e->ButtonApplcation->isEnabled());
    // Calls the save directly, past the disabled buttons, to show that save() itself refuses after
    // a failed load.
    e->save(QStringLiteral("close"));
    EXPECT_EQ(sent("FieldsNewMuti"), 0);
}

TEST_F(FieldEditTest, TheCodeTabShowsTheRowsAsTheyStand)
{
    openOn(101);
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->PageControl->count(), 3);
    EXPECT_EQ(e->PageControl->tabText(1), "索引");
    EXPECT_EQ(e->gridIndex->ColCount(), 3);
    EXPECT_EQ(e->RichEditCopyCode->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(e->RichEditCopyCode->isReadOnly());
    // Changed but not saved, so the new code can reach the preview only from the grid and not from
    // the stored table.
    e->grid->setCells(1, 4, QStringLiteral("dept"));
    e->PageControl->setCurrentIndex(2);
    // Line breaks are plain \n here although the preview text is built with \r\n, because the text
    // widget turns them into its own line breaks. The key id has no auto_increment, as that flag
    // is N in the loaded row.
    EXPECT_EQ(e->RichEditCopyCode->toPlainText(),
        "drop table if exists t_user;\n\n"
        "/*==============================================================*/\n"
        "/* Table: t_user用户   */\n"
        "/*==============================================================*/\n"
        "create table t_user\n(\n"
        "   id bigint not null,\n"
        "   user_name varchar(32) not null,\n"
        "   sex varchar(2),\n"
        "   dept int,\n"
        "   primary key (id)\n"
        ");");
}

TEST_F(FieldEditTest, FreezeAndFoldActOnTheirColumns)
{
    openOn(101);
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    // A toggle: the first call fixes the code and name columns beside column 0 and widens them,
    // the second restores one fixed column and the widths of 128.
    e->freeze();
    EXPECT_EQ(e->grid->FixedCols(), 3);
    EXPECT_EQ((QList<int> { e->grid->ColWidths(1), e->grid->ColWidths(2) }), (QList<int> { 150, 200 }));
    e->freeze();
    EXPECT_EQ(e->grid->FixedCols(), 1);
    EXPECT_EQ((QList<int> { e->grid->ColWidths(1), e->grid->ColWidths(2) }), (QList<int> { 128, 128 }));
    e->shrink();
    // Columns 4 and 21 are narrowed to 14 and 24 while their neighbours 3 and 22 stand at full
    // width, which marks both ends of the folded range. The second call unfolds it.
    EXPECT_EQ((QList<int> { e->grid->ColWidths(3), e->grid->ColWidths(4), e->grid->ColWidths(21),
                  e->grid->ColWidths(22) }),
        (QList<int> { 70, 14, 24, 40 }));
    e->shrink();
    EXPECT_EQ(e->grid->ColWidths(4), 40);
}

// The current cell shares its row's colour, so it is framed: after a click
// and arrow keys the user sees where typing lands, in a text column and in a
// check-box column alike, and nowhere else in the row.
TEST_F(FieldEditTest, TheCurrentCellIsFramedApartFromItsRow)
{
    openOn(101);
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    // The window has to be shown and active, as the test reads painted pixels and sends real keys.
    ASSERT_TRUE(testsupport::showActive(*e));
    TJStringDataGrid& g = *e->grid;
    QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, g.CellRect(1, 2).center());
    ASSERT_EQ(e->focusWidget(), &g);
    // The top edge of a cell, halfway along, where the frame runs.
    auto edge = [&g](const QImage& image, int col) {
        const QRect r = g.CellRect(col, 2);
        return image.pixelColor(r.center().x(), r.top());
    };
    struct Step {
        Qt::Key key;
        int col; // the current cell after the key
    };
    // Along the row from "代码" to "非空", a check box.
    const Step steps[] = { { Qt::Key_Right, 2 }, { Qt::Key_Right, 3 }, { Qt::Key_Right, 4 },
        { Qt::Key_Right, 5 }, { Qt::Key_Right, 6 }, { Qt::Key_Right, 7 } };
    // Taken from the first step instead of being written down, so the test does not depend on a
    // particular colour, only on the frame being the same in each column.
    QColor frame;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.col);
        QTest::keyClick(e->focusWidget(), s.key);
        ASSERT_EQ(g.Col(), s.col);
        ASSERT_EQ(g.Row(), 2);
        // The arrow keys must move the current cell without opening an editor, so that the image
        // shows the grid's own painting.
        ASSERT_FALSE(g.EditorMode());
        const QImage image = g.viewport()->grab().toImage();
        if (!frame.isValid())
            frame = edge(image, s.col);
        EXPECT_EQ(edge(image, s.col), frame);
        // The negative half of the check. Without it, a row painted in one colour throughout would
        // satisfy the comparison above at every step.
        for (int col = 1; col <= 9; ++col) {
            if (col == s.col)
                continue;
            EXPECT_NE(edge(image, col), frame) << "column " << col;
        }
    }
}
