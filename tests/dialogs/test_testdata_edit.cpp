// The test-data editor on the demo order items: generated rows, the pool
// files, the input box, and the saved sheet.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/ItemRules.h"
#include "platform/Random.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrlQuery>

using testservice::Listener;
using testservice::Reply;

namespace {

// Makes generated rows predictable: draws come from a scripted Random, and the system folder lies
// in a temporary directory. With draws of 0 the generator picks the lowest value of a range or the
// first pool entry, with -1 the highest or last, so tests can compare exact cells. A test calls
// openOrderItems, then open, queues an answer in dialogs and calls generateRows.
class TestDataEditTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        random.draws = { 0 };
        Random::setInstance(&random);
    }
    void TearDown() override
    {
        // Random holds a pointer to a member of this fixture, so it is reset before the fixture is
        // destroyed.
        Random::setInstance(nullptr);
        DialogTest::TearDown();
    }

    // The parent folders are made first, as QFile does not create them. A failed ASSERT here
    // leaves this helper but not the calling test.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QString temp(const char* name) const { return root.path() + "/sys/createcode/datatemp/" + name; }

    // The demo project with t_order_item selected and its sheet shown.
    TFormMain& openOrderItems(int tableId = 103)
    {
        TFormMain& w = openDemoProject();
        // Set before the editor is opened, so that the word lists are read from, and the pools
        // written to, the temporary directory.
        w.gSystemPath = root.path() + "/sys";
        // Two words per list are enough to tell the draws apart: 0 gives 张三 and alpha, -1 gives 李四
        // and beta.
        write(w.gSystemPath + "/createcode/data/varcharchinese.txt", "张三\r\n李四\r\n");
        write(w.gSystemPath + "/createcode/data/varchar.txt", "alpha\r\nbeta\r\n");
        showTableTestData(w, tableId);
        return w;
    }
    TFormDbTestDataEdit* open()
    {
        // The hold step is queued before the launch, so that it is in place when the dialog comes
        // up and held() can return it.
        modal.then(hold());
        launch(QStringLiteral("TFormDbTestDataEdit"));
        return held<TFormDbTestDataEdit>();
    }
    // Skips the fixed column 0, so index i of the result is grid column i + 1.
    static QStringList row(const TJStringDataGrid* g, int r)
    {
        QStringList cells;
        for (int c = 1; c < g->ColCount(); ++c)
            cells << g->Cells(c, r);
        return cells;
    }
    // Counts requests whose path ends in "/" plus op, whatever project comes before it.
    int sent(const char* op) const
    {
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            n += r.path().endsWith(QByteArray("/") + op) ? 1 : 0;
        return n;
    }

    ScriptedRandom random;
    QTemporaryDir root;
};

// Sheet rows 0 and 1 are headers, so data starts at row 2 and a generated id is its row number
// minus 1: row 4 gets 3, row 25 gets 24, row 28 gets 27.
TEST_F(TestDataEditTest, GeneratesEveryRuleBelowTheFilledRowsAndWritesThePools)
{
    openOrderItems();
    write(temp("stale/old.txt"), "x");
    TFormDbTestDataEdit* d = open();
    ASSERT_NE(d, nullptr);
    const TJStringDataGrid* g = d->grid;
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->FixedRows(), 2);
    EXPECT_EQ(row(g, 3).first(), QStringLiteral("2"));

    dialogs.answerText(QStringLiteral("22"));
    d->generateRows();
    // 4 rows plus the 22 asked for: both filled rows count as taken and generation starts at row
    // 4.
    EXPECT_EQ(g->RowCount(), 26);
    EXPECT_EQ(row(g, 3).first(), QStringLiteral("2")) << "filled rows stay";
    const QStringList lowest = { "3", "0", "1", "1", "0", "", "1", "5", "2026-12-12 09:30:15",
        "2026-12-12 09:30:15", "2026-12-12", "张三", "alpha", "0", "0", "", "alpha", "0", "0" };
    EXPECT_EQ(row(g, 4), lowest);
    EXPECT_EQ(g->Cells(1, 25), QStringLiteral("24"));
    // The pool for t_user.id is named with an underscore in place of the dot, one value to a line,
    // each ended by CRLF.
    EXPECT_EQ(read(temp("t_user_id.txt")), QByteArray("1\r\n2\r\n"));
    EXPECT_EQ(read(temp("orderstate.txt")), QByteArray("0\r\n1\r\n2\r\n"));
    // A run clears leftovers out of datatemp, subfolders included.
    EXPECT_FALSE(QFileInfo::exists(temp("stale")));

    // The highest draws, and 0 rows: nothing added, the pools rebuilt.
    random.draws = { -1 };
    QFile::remove(temp("orderstate.txt"));
    dialogs.answerText(QStringLiteral("3"));
    d->generateRows();
    EXPECT_EQ(g->RowCount(), 29);
    // Against the lowest row, the date in column 9 moves 2 days on and those in columns 10 and 11
    // move 7 days; the time of day stays the same.
    EXPECT_EQ(row(g, 28),
        QStringList({ "27", "2", "1", "2", "2", "", "10", "50", "2026-12-14 09:30:15", "2026-12-19 09:30:15",
            "2026-12-19", "李四", "beta", "200", "2000", "", "beta", "200", "200" }));
    write(temp("stale.txt"), "x");
    dialogs.answerText(QStringLiteral("0"));
    d->generateRows();
    EXPECT_EQ(g->RowCount(), 29);
    EXPECT_FALSE(QFileInfo::exists(temp("stale.txt")));
    EXPECT_EQ(read(temp("orderstate.txt")), QByteArray("0\r\n1\r\n2\r\n"));
    // Three prompts and no complaint: 0 is a valid count.
    EXPECT_EQ(
        dialogs.texts(), QStringList({ "输入要生成的记录数", "输入要生成的记录数", "输入要生成的记录数" }));
}

// The user opens the editor on a new row and types, then takes the text back
// out: the row is empty again, so the generator starts on it, under the open
// editor, and Escape returns to what it wrote, not to the row's text before.
TEST_F(TestDataEditTest, EscapeAfterGeneratingUnderTheOpenEditorKeepsTheGeneratedText)
{
    openOrderItems();
    TFormDbTestDataEdit* d = open();
    ASSERT_NE(d, nullptr);
    // Key presses go to the focus widget, so the dialog has to be shown and active first.
    ASSERT_TRUE(testsupport::showActive(*d));
    auto tool = [d](const QString& hint) -> QAction* {
        for (QAction* a : d->ToolBar->actions())
            if (a->toolTip() == hint)
                return a;
        return nullptr;
    };
    ASSERT_NE(tool(QStringLiteral("增加")), nullptr);
    ASSERT_NE(tool(QStringLiteral("编辑")), nullptr);
    TJStringDataGrid* g = d->grid;
    tool(QStringLiteral("增加"))->trigger();
    // Read after the trigger: 增加 appends, so the new row is the last one.
    const int added = g->RowCount() - 1;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->CellRect(2, added).center());
    QTest::keyClick(d->focusWidget(), Qt::Key_X, Qt::NoModifier);
    ASSERT_TRUE(g->EditorMode());
    ASSERT_EQ(g->Cells(2, added), QStringLiteral("x"));
    // The focus widget is asked for again at each key, as it may have changed when the editor
    // opened.
    QTest::keyClick(d->focusWidget(), Qt::Key_Backspace, Qt::NoModifier);
    ASSERT_TRUE(g->EditorMode());
    ASSERT_EQ(g->Cells(2, added), QString());

    dialogs.answerText(QStringLiteral("1"));
    tool(QStringLiteral("编辑"))->trigger();
    // One row was asked for and none was appended: the emptied row took it.
    EXPECT_EQ(g->RowCount(), added + 1);
    const QString generated = g->Cells(2, added);
    ASSERT_FALSE(generated.isEmpty());
    ASSERT_NE(generated, QStringLiteral("x"));
    ASSERT_TRUE(g->EditorMode());
    // The open editor must take over the new cell text; if it kept its own, closing it could put
    // the old text back.
    EXPECT_EQ(g->InplaceEditor()->text(), generated);

    QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(g->EditorMode());
    EXPECT_EQ(g->Cells(2, added), generated);
}

TEST_F(TestDataEditTest, OnePageHoldsTheToolBarAndTheGridAndEditAsksForTheCount)
{
    openOrderItems();
    TFormDbTestDataEdit* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("测试数据"));
    ASSERT_NE(d->PageControl, nullptr);
    ASSERT_EQ(d->PageControl->count(), 1);
    EXPECT_EQ(d->PageControl->tabText(0), QStringLiteral("内容"));
    QWidget* page = d->PageControl->widget(0);
    EXPECT_TRUE(page->isAncestorOf(d->ToolBar));
    EXPECT_TRUE(page->isAncestorOf(d->grid));
    EXPECT_LT(d->ToolBar->geometry().bottom(), d->PanelGrid->geometry().top());
    QStringList hints;
    QAction* edit = nullptr;
    for (QAction* a : d->ToolBar->actions()) {
        hints << a->toolTip();
        if (a->toolTip() == QStringLiteral("编辑"))
            edit = a;
    }
    // The tool bar and the popup menu differ: the popup says 添加 for 增加, orders the commands
    // another way and has no 编辑.
    EXPECT_EQ(hints,
        QStringList({ "增加", "插入", "删除", "剪切", "复制", "粘贴", "全选", "上移", "下移", "编辑" }));
    QStringList items;
    for (QAction* a : d->PopupMenuGrid->actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({ "添加", "插入", "删除", "上移", "下移", "剪切", "复制", "粘贴", "全选" }));
    ASSERT_NE(edit, nullptr);
    dialogs.answerText(QStringLiteral("1"));
    edit->trigger();
    EXPECT_EQ(d->grid->RowCount(), 5);
    EXPECT_EQ(d->grid->Cells(1, 4), QStringLiteral("3"));
}

TEST_F(TestDataEditTest, BadCountsAndCancelGenerateNothing)
{
    openOrderItems();
    TFormDbTestDataEdit* d = open();
    ASSERT_NE(d, nullptr);
    // A leading blank, an empty answer, a negative number, 100001 and a number too big for 32 bits
    // are all refused with a message, whereas cancelling ends without one.
    for (const char* answer : { " 22", "abc", "", "-5", "100001", "99999999999" }) {
        dialogs.clear();
        dialogs.answerText(QString::fromUtf8(answer));
        d->generateRows();
        EXPECT_EQ(dialogs.texts(), QStringList({ "输入要生成的记录数", "请输入数字！" })) << answer;
    }
    dialogs.clear();
    dialogs.cancelText();
    d->generateRows();
    EXPECT_EQ(dialogs.texts(), QStringList({ "输入要生成的记录数" }));
    EXPECT_EQ(d->grid->RowCount(), 4);
    // The count is checked before pool values are fetched, so a bad answer costs no request.
    EXPECT_EQ(sent("CreateTestFromTable") + sent("CreateTestFromDataDictionary"), 0);
}

TEST_F(TestDataEditTest, UnsafeOrRefusedPoolsWriteNothingAndLeaveCellsEmpty)
{
    TFormMain& w = openOrderItems();
    // A reference into the main form's own field list: codes changed through it, even while the
    // editor is open, count at the next generateRows.
    auto& fields = *itemrules::dataOf(w.gJsonFields);
    fields[3]["dictionarycode"] = "..%2Fx"; // user_id: "../x"
    fields[4]["dictionarycode"] = "a%2Fb"; // state: "a/b"
    fields[5]["dictionarycode"] = "a%2Fb.c"; // unit: "a/b.c"
    TFormDbTestDataEdit* d = open();
    ASSERT_NE(d, nullptr);
    dialogs.answerText(QStringLiteral("1"));
    d->generateRows();
    // Fields 3 to 5 sit in columns 4 to 6, which are indexes 3 to 5 of row().
    EXPECT_EQ(row(d->grid, 4).mid(3, 3), QStringList({ "", "", "" }));
    QStringList files;
    // Walks the whole temporary root, hidden files included, so a pool written outside datatemp,
    // as "../x" would ask for, shows up too.
    for (QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        files << QDir(root.path()).relativeFilePath(it.next());
    // QDirIterator promises no order.
    files.sort();
    EXPECT_EQ(
        files, QStringList({ "sys/createcode/data/varchar.txt", "sys/createcode/data/varcharchinese.txt" }));
    EXPECT_EQ(sent("CreateTestFromTable") + sent("CreateTestFromDataDictionary"), 0);

    // A refused request: no pool file, empty cells, the run completes.
    fields[3]["dictionarycode"] = "t_user.id";
    // This reply stays in force until clearScripts, unlike scriptOnce.
    service.script(Listener::Project, "/tarnwick/CreateTestFromTable", Reply::json(R"({"code":"999"})"));
    dialogs.answerText(QStringLiteral("1"));
    d->generateRows();
    // The refused pool costs its cell but not the row: 5 + 1 = 6, and the id still counts on to 4.
    EXPECT_EQ(d->grid->RowCount(), 6);
    EXPECT_EQ(d->grid->Cells(4, 5), QString());
    EXPECT_EQ(d->grid->Cells(1, 5), QStringLiteral("4"));
    EXPECT_FALSE(QFileInfo::exists(temp("t_user_id.txt")));

    // Pool values are decoded and written as UTF-8.
    service.clearScripts();
    fields[3]["dictionarycode"] = "t_user.user_name";
    dialogs.answerText(QStringLiteral("1"));
    d->generateRows();
    EXPECT_EQ(read(temp("t_user_user_name.txt")), QStringLiteral("张三\r\n李四\r\n").toUtf8());
    EXPECT_EQ(d->grid->Cells(4, 6), QStringLiteral("张三"));
}

TEST_F(TestDataEditTest, SavesTheSheetAndReloadsTheMainGrid)
{
    TFormMain& w = openOrderItems(101);
    TFormDbTestDataEdit* d = open();
    ASSERT_NE(d, nullptr);
    TJStringDataGrid* g = d->grid;
    ASSERT_EQ(g->ColCount(), 5);
    // Adds row 4 below the two records; the values typed there hold a quote, a backslash and an
    // empty cell.
    g->setRowCount(5);
    const QStringList third = { "3", "王\"五\\", "", "30" };
    for (int c = 0; c < 4; ++c)
        g->setCells(c + 1, 4, third[c]);

    // Answers one request, so the later click on ButtonOk reaches the demo service and is stored.
    service.scriptOnce(Listener::Project, "/tarnwick/DbTestDataNewMuti", Reply::json(R"({"code":"999"})"));
    d->ButtonApplcation->click();
    EXPECT_EQ(dialogs.texts(), QStringList({ "读写数据库错误！" }));
    // The refused save leaves the plain quote in the cell; the change to “ shows in the list that
    // is sent.
    EXPECT_EQ(g->Cells(2, 4), QStringLiteral("王\"五\\"));
    service.scriptOnce(Listener::Project, "/tarnwick/DbTestDataNewMuti", Reply::json(R"({"code":"212"})"));
    d->ButtonApplcation->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("建字段失败"));

    d->ButtonOk->click();
    QByteArray body;
    // Three saves were sent by now; the loop keeps the last body, the accepted one.
    for (const auto& r : service.requests(Listener::Project))
        if (r.path().endsWith("/DbTestDataNewMuti"))
            body = r.body;
    const QUrlQuery q(QString::fromUtf8(body));
    EXPECT_EQ(q.queryItemValue("tableid"), QStringLiteral("101"));
    // The list is percent-encoded once more inside the form (a blank as "+").
    QString once = q.queryItemValue("insertList", QUrl::FullyDecoded);
    // "+" becomes a blank before the percent-decoding; the other way round, a real plus sent as
    // %2B would be lost.
    EXPECT_EQ(QUrl::fromPercentEncoding(once.replace('+', ' ').toUtf8()),
        QStringLiteral("{\"data\": [{\"id\":\"1\",\"user_name\":\"张三\",\"sex\":\"1\",\"dept_id\":\"10\"},"
                       "{\"id\":\"2\",\"user_name\":\"李四\",\"sex\":\"2\",\"dept_id\":\"20\"},"
                       "{\"id\":\"3\",\"user_name\":\"王“五\\\\\",\"sex\":\"\",\"dept_id\":\"30\"}]}"));
    EXPECT_TRUE(closed());
    EXPECT_EQ(w.gridDbTestData->RowCount(), 5);
    // The main grid shows “ where the user typed a plain quote: it holds the record as stored.
    EXPECT_EQ(row(w.gridDbTestData, 4), QStringList({ "3", "王“五\\", "", "30" }));
}

TEST_F(TestDataEditTest, NoRowsAskedOnAnEmptySheetKeepsTheHeaderRowsOutOfTheSave)
{
    // t_log has fields but no test data: the sheet is the two header rows
    // and one blank row.
    openOrderItems(104);
    TFormDbTestDataEdit* d = open();
    ASSERT_NE(d, nullptr);
    TJStringDataGrid* g = d->grid;
    ASSERT_GT(g->ColCount(), 1);
    const QString firstCode = g->Cells(1, 1);
    ASSERT_FALSE(firstCode.isEmpty());
    ASSERT_EQ(g->RowCount(), 3);

    dialogs.answerText(QStringLiteral("0"));
    d->generateRows();
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->FixedRows(), 2);
    // A generator that counted the header rows as free would have overwritten the codes here.
    EXPECT_EQ(g->Cells(1, 1), firstCode);

    d->ButtonOk->click();
    QByteArray body;
    for (const auto& r : service.requests(Listener::Project))
        if (r.path().endsWith("/DbTestDataNewMuti"))
            body = r.body;
    // The save is sent even though the sheet holds nothing but a blank row.
    ASSERT_FALSE(body.isEmpty());
    QString once = QUrlQuery(QString::fromUtf8(body)).queryItemValue("insertList", QUrl::FullyDecoded);
    const auto list = nlohmann::ordered_json::parse(
        QUrl::fromPercentEncoding(once.replace('+', ' ').toUtf8()).toStdString());
    // The blank row alone: the field codes never go out as a record.
    ASSERT_EQ(list["data"].size(), 1u);
    for (const auto& [key, value] : list["data"][0].items())
        EXPECT_EQ(value, "") << key;
}

TEST_F(TestDataEditTest, ADatabaseNodeSelectedDisablesSaving)
{
    TFormMain& w = openOrderItems();
    // Selecting the database node after the table's sheet was shown leaves the sheet in place: the
    // editor still opens with its codes, but neither button can save.
    for (QTreeWidgetItem* n : w.TreeViewDb->allNodes())
        if (TProjectTree::nodeData(n) == 11 && TProjectTree::nodeLevel(n) == 0)
            w.TreeViewDb->setSelected(n);
    TFormDbTestDataEdit* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->ButtonOk->isEnabled());
    EXPECT_FALSE(d->ButtonApplcation->isEnabled());
    EXPECT_EQ(d->grid->Cells(2, 1), QStringLiteral("flowstatus"));
}

} // namespace
