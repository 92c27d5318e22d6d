// A field's code renamed through 属性 while the table has test data: the
// stored records still hold their values under the old code, which no column
// of the sheet shows. The next 提交 of the test data sends and keeps them.
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormNewFields.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrlQuery>

using testservice::Listener;

namespace {

using Json = nlohmann::ordered_json;

class RenamedFieldTestDataTest : public DialogTest {
protected:
    Json& storedTestData()
    {
        return store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("DbTestDataList/101")];
    }
    // Each stored record as "code=value" items joined by " ".
    QStringList storedRecords()
    {
        QStringList records;
        QStringList record;
        QString first;
        for (const Json& item : storedTestData()) {
            const QString name = QString::fromStdString(item.value("fieldname", std::string()));
            if (!record.isEmpty() && name == first) {
                records << record.join(' ');
                record.clear();
            }
            if (record.isEmpty())
                first = name;
            record << name + '='
                    + QUrl::fromPercentEncoding(
                        QByteArray::fromStdString(item.value("fieldvalue", std::string())));
        }
        if (!record.isEmpty())
            records << record.join(' ');
        return records;
    }
    // The rows of the last insertList sent, each as "code=value" items.
    QStringList sentRecords()
    {
        QByteArray body;
        for (const auto& r : service.requests(Listener::Project))
            if (r.path().endsWith("/DbTestDataNewMuti"))
                body = r.body;
        QString once = QUrlQuery(QString::fromUtf8(body)).queryItemValue("insertList", QUrl::FullyDecoded);
        const QByteArray list = QUrl::fromPercentEncoding(once.replace('+', ' ').toUtf8()).toUtf8();
        QStringList records;
        const Json parsed = Json::parse(list.toStdString(), nullptr, false);
        if (parsed.is_discarded() || !parsed.contains("data"))
            return { QStringLiteral("<no list: ") + QString::fromUtf8(list) + '>' };
        for (const Json& row : parsed["data"]) {
            QStringList items;
            for (const auto& [key, value] : row.items())
                items << QString::fromStdString(key) + '=' + QString::fromStdString(value.get<std::string>());
            records << items.join(' ');
        }
        return records;
    }
    void trigger(TFormMain& w, const char* action)
    {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // 属性 on row `row` of the field grid, a new code typed, 保存.
    void renameField(TFormMain& w, int row, const char* code)
    {
        w.gridDb->setRow(row);
        modal.then(fillAndOk({ { "EditCode", QString::fromUtf8(code) } }));
        trigger(w, "NPropertyGridDb");
        ASSERT_TRUE(closed());
    }
    // The page's 编辑: the test-data editor, held open.
    TFormDbTestDataEdit* openEditor(TFormMain& w)
    {
        modal.then(hold());
        w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
        return held<TFormDbTestDataEdit>();
    }
    static QStringList cells(const TJStringDataGrid* g)
    {
        QStringList all;
        for (int r = 0; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c)
                all << g->Cells(c, r);
        return all;
    }
    int saves() const
    {
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            n += r.path().endsWith("/DbTestDataNewMuti") ? 1 : 0;
        return n;
    }
    // 提交 refused by the service, then unanswered: both reach the service,
    // neither changes what is stored, and the editor stays open with its
    // rows.
    void saveRefusedThenUnanswered(TFormDbTestDataEdit* d)
    {
        const Json stored = storedTestData();
        const QStringList shown = cells(d->grid);
        testservice::Reply silent;
        silent.closeWithoutReply = true;
        for (const testservice::Reply& reply : { testservice::Reply::json(R"({"code":"999"})"), silent }) {
            const int before = saves();
            dialogs.clear();
            service.scriptOnce(Listener::Project, "/tarnwick/DbTestDataNewMuti", reply);
            d->ButtonOk->click();
            EXPECT_EQ(saves(), before + 1);
            EXPECT_EQ(dialogs.texts().size(), 1);
            ASSERT_FALSE(closed());
            EXPECT_EQ(storedTestData(), stored);
            EXPECT_EQ(cells(d->grid), shown);
        }
    }
};

// t_user's records: id, user_name, sex, dept_id. The user renames sex (row 3
// of the field grid) through 属性, opens the test data with the page's 编辑
// and presses 提交 without touching a cell.
TEST_F(RenamedFieldTestDataTest, ASaveAfterACodeRenameKeepsTheValuesStoredUnderTheOldCode)
{
    const QStringList before
        = { "id=1 user_name=张三 sex=1 dept_id=10", "id=2 user_name=李四 sex=2 dept_id=20" };
    const struct {
        const char* code; // typed into 代码
        const char* told; // what the field dialog says; empty when it saved
        QStringList sheetCodes; // the sheet's codes after the rename
        QStringList sent; // the rows 提交 sends
    } cases[] = {
        // The column comes back empty; the old code's values go out after it.
        { "gender", "", { "id", "user_name", "gender", "dept_id" },
            { "id=1 user_name=张三 gender= dept_id=10 sex=1",
                "id=2 user_name=李四 gender= dept_id=20 sex=2" } },
        { "性别代码", "", { "id", "user_name", "性别代码", "dept_id" },
            { "id=1 user_name=张三 性别代码= dept_id=10 sex=1",
                "id=2 user_name=李四 性别代码= dept_id=20 sex=2" } },
        // Letter case only: the column still shows the values and sends them
        // under the new code.
        { "SEX", "", { "id", "user_name", "SEX", "dept_id" },
            { "id=1 user_name=张三 SEX=1 dept_id=10", "id=2 user_name=李四 SEX=2 dept_id=20" } },
        // Another field's code, by the service or, in other letters, here:
        // refused, nothing renamed.
        { "user_name", "代码重复！", { "id", "user_name", "sex", "dept_id" },
            { "id=1 user_name=张三 sex=1 dept_id=10", "id=2 user_name=李四 sex=2 dept_id=20" } },
        { "User_name", "字段重复：User_name", { "id", "user_name", "sex", "dept_id" },
            { "id=1 user_name=张三 sex=1 dept_id=10", "id=2 user_name=李四 sex=2 dept_id=20" } },
    };
    TFormMain& w = openDemoProject();
    testservice::StoreProject* project = store.project(testservice::demo::kProjectCode);
    const Json fields = project->lists[QStringLiteral("FieldsList/101")];
    const Json records = storedTestData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        project->lists[QStringLiteral("FieldsList/101")] = fields;
        storedTestData() = records;
        ASSERT_EQ(storedRecords(), before);
        dialogs.clear();
        showTableTestData(w, 101);
        ASSERT_EQ(w.gridDb->Cells(1, 3), QStringLiteral("sex"));

        w.gridDb->setRow(3);
        modal.then(fillAndOk({ { "EditCode", QString::fromUtf8(c.code) } }));
        trigger(w, "NPropertyGridDb");
        if (*c.told) {
            EXPECT_EQ(dialogs.texts(), QStringList { QString::fromUtf8(c.told) });
            ASSERT_FALSE(closed());
            delete dialog.data();
        } else {
            ASSERT_TRUE(closed());
        }
        QStringList codes;
        for (int col = 1; col < w.gridDbTestData->ColCount(); ++col)
            codes << w.gridDbTestData->Cells(col, 1);
        EXPECT_EQ(codes, c.sheetCodes);

        modal.then(hold());
        w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click(); // the page's 编辑
        auto* d = held<TFormDbTestDataEdit>();
        ASSERT_NE(d, nullptr);
        d->ButtonOk->click();
        ASSERT_TRUE(closed());
        EXPECT_EQ(sentRecords(), c.sent);
        EXPECT_EQ(storedRecords(), c.sent);
    }
}

// Rows the user moves, inserts, deletes or generates: a record's kept values
// stay with that record and go with it when it is deleted; a new row sends
// them empty.
TEST_F(RenamedFieldTestDataTest, KeptValuesFollowTheirRecordThroughTheRowCommands)
{
    TFormMain& w = openDemoProject();
    showTableTestData(w, 101);
    w.gridDb->setRow(3);
    modal.then(fillAndOk({ { "EditCode", "gender" } }));
    trigger(w, "NPropertyGridDb");
    ASSERT_TRUE(closed());

    modal.then(hold());
    w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
    auto* d = held<TFormDbTestDataEdit>();
    ASSERT_NE(d, nullptr);
    TJStringDataGrid* g = d->grid;
    auto tool = [d](const char* hint) {
        for (QAction* a : d->ToolBar->actions())
            if (a->toolTip() == QString::fromUtf8(hint))
                return a;
        ADD_FAILURE() << "no tool " << hint;
        return static_cast<QAction*>(nullptr);
    };
    // Record 2 up above record 1, a new row between them, record 1 deleted.
    g->setRow(3);
    tool("上移")->trigger();
    g->setRow(3);
    tool("插入")->trigger();
    g->setCells(1, 3, QStringLiteral("9"));
    g->setRow(4);
    tool("删除")->trigger();
    d->ButtonOk->click();
    ASSERT_TRUE(closed());
    const QStringList kept
        = { "id=2 user_name=李四 gender= dept_id=20 sex=2", "id=9 user_name= gender= dept_id= sex=" };
    EXPECT_EQ(sentRecords(), kept);
    EXPECT_EQ(storedRecords(), kept);
}

// A new row above the stored records: every row goes out with the same
// members in the same order, as the page reads records by the first one's
// shape; the page then shows the rows as they were, and a second 提交 from it
// stores the same.
TEST_F(RenamedFieldTestDataTest, ANewRowAboveKeptValuesSendsTheSameMembersAsEveryRecord)
{
    TFormMain& w = openDemoProject();
    showTableTestData(w, 101);
    w.gridDb->setRow(3);
    modal.then(fillAndOk({ { "EditCode", "gender" } }));
    trigger(w, "NPropertyGridDb");
    ASSERT_TRUE(closed());

    const QStringList rows
        = { "id=9 user_name= gender= dept_id= sex=", "id=1 user_name=张三 gender= dept_id=10 sex=1",
              "id=2 user_name=李四 gender= dept_id=20 sex=2" };
    for (const bool insert : { true, false }) {
        SCOPED_TRACE(insert ? "inserted" : "again");
        modal.then(hold());
        w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
        auto* d = held<TFormDbTestDataEdit>();
        ASSERT_NE(d, nullptr);
        if (insert) {
            d->grid->setRow(2);
            QAction* add = nullptr;
            for (QAction* a : d->ToolBar->actions())
                if (a->toolTip() == QStringLiteral("插入"))
                    add = a;
            ASSERT_NE(add, nullptr);
            add->trigger();
            d->grid->setCells(1, 2, QStringLiteral("9"));
        }
        d->ButtonOk->click();
        ASSERT_TRUE(closed());
        EXPECT_EQ(sentRecords(), rows);
        EXPECT_EQ(storedRecords(), rows);
        QStringList shown;
        for (int r = 2; r < w.gridDbTestData->RowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < w.gridDbTestData->ColCount(); ++c)
                cells << w.gridDbTestData->Cells(c, 1) + '=' + w.gridDbTestData->Cells(c, r);
            shown << cells.join(' ');
        }
        EXPECT_EQ(shown,
            QStringList({ "id=9 user_name= gender= dept_id=", "id=1 user_name=张三 gender= dept_id=10",
                "id=2 user_name=李四 gender= dept_id=20" }));
    }
}

// The page's own sheet takes a paste that adds a row below the records
// (the keys of a grid without edit mode change the shown cells). 批量编辑
// copies the sheet: every record read still goes out with the values stored
// under the renamed code, the pasted row with them empty.
TEST_F(RenamedFieldTestDataTest, APasteThatGrowsThePagesSheetKeepsEveryRecordsStoredValues)
{
    TFormMain& w = openDemoProject();
    showTableTestData(w, 101);
    renameField(w, 3, "gender");
    TJStringDataGrid* page = w.gridDbTestData;
    ASSERT_EQ(page->RowCount(), 4);
    QApplication::clipboard()->setText(QStringLiteral("2\t李四\r\n3\t王五\r\n"));
    page->setFocus();
    page->setCol(1);
    page->setRow(3);
    QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(page->RowCount(), 5);
    ASSERT_EQ(page->Cells(2, 4), QStringLiteral("王五"));

    TFormDbTestDataEdit* d = openEditor(w);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->grid->RowCount(), 5);
    saveRefusedThenUnanswered(d);
    d->ButtonOk->click();
    ASSERT_TRUE(closed());
    const QStringList kept = { "id=1 user_name=张三 gender= dept_id=10 sex=1",
        "id=2 user_name=李四 gender= dept_id=20 sex=2", "id=3 user_name=王五 gender= dept_id= sex=" };
    EXPECT_EQ(sentRecords(), kept);
    EXPECT_EQ(storedRecords(), kept);
}

// 编辑 generates after the last record, whichever of its cells is filled:
// records whose first column is empty (an auto-numbered id left blank, or
// the first field's code renamed, its values kept under the old code) stay,
// and the generated row follows them.
TEST_F(RenamedFieldTestDataTest, GeneratingAddsRowsAfterRecordsWhoseFirstColumnIsEmpty)
{
    const struct {
        const char* name;
        bool blankIds; // the stored records' ids are empty
        const char* renamedId; // the code the id field is renamed to, or empty
        QStringList kept; // the stored records after generating, as sent
    } cases[] = {
        { "blank ids", true, "",
            { "id= user_name=张三 sex=1 dept_id=10", "id= user_name=李四 sex=2 dept_id=20" } },
        { "id renamed", false, "ident",
            { "ident= user_name=张三 sex=1 dept_id=10 id=1",
                "ident= user_name=李四 sex=2 dept_id=20 id=2" } },
    };
    QTemporaryDir root;
    TFormMain& w = openDemoProject();
    w.gSystemPath = root.path();
    testservice::StoreProject* project = store.project(testservice::demo::kProjectCode);
    const Json fields = project->lists[QStringLiteral("FieldsList/101")];
    const Json records = storedTestData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project->lists[QStringLiteral("FieldsList/101")] = fields;
        storedTestData() = records;
        if (c.blankIds)
            for (Json& item : storedTestData())
                if (item.value("fieldname", std::string()) == "id")
                    item["fieldvalue"] = "";
        showTableTestData(w, 101);
        if (*c.renamedId)
            renameField(w, 1, c.renamedId);
        const QStringList before = storedRecords();

        TFormDbTestDataEdit* d = openEditor(w);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->grid->RowCount(), 4);
        dialogs.answerText(QStringLiteral("1"));
        d->generateRows();
        ASSERT_EQ(d->grid->RowCount(), 5);
        EXPECT_EQ(d->grid->Cells(2, 3), QStringLiteral("李四"));
        saveRefusedThenUnanswered(d);
        EXPECT_EQ(storedRecords(), before);
        d->ButtonOk->click();
        ASSERT_TRUE(closed());
        const QStringList sent = sentRecords();
        ASSERT_EQ(sent.size(), 3);
        EXPECT_EQ(sent.mid(0, 2), c.kept);
        EXPECT_EQ(storedRecords(), sent);
    }
}

// A code row that is not the table's field codes (a code emptied or
// overwritten): 提交 refuses, says why, sends nothing; the editor keeps
// what was typed, and once the codes are the table's the save goes out.
TEST_F(RenamedFieldTestDataTest, ASaveWhoseCodeRowIsNotTheTablesCodesIsRefused)
{
    const struct {
        const char* name;
        int col;
        const char* code;
    } cases[] = {
        { "emptied", 2, "" },
        { "another code", 3, "gender" },
        { "other letters", 1, "ID" },
        { "a column's code moved", 4, "sex" },
    };
    TFormMain& w = openDemoProject();
    showTableTestData(w, 101);
    const Json stored = storedTestData();
    TFormDbTestDataEdit* d = openEditor(w);
    ASSERT_NE(d, nullptr);
    TJStringDataGrid* g = d->grid;
    g->setCells(2, 3, QStringLiteral("王五"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString code = g->Cells(c.col, 1);
        g->setCells(c.col, 1, QString::fromUtf8(c.code));
        const QStringList shown = cells(g);
        dialogs.clear();
        d->ButtonOk->click();
        EXPECT_EQ(dialogs.texts(), QStringList({ "字段代码行与表的字段不一致，不能提交！" }));
        ASSERT_FALSE(closed());
        EXPECT_EQ(saves(), 0);
        EXPECT_EQ(storedTestData(), stored);
        EXPECT_EQ(cells(g), shown);
        g->setCells(c.col, 1, code);
    }
    d->ButtonOk->click();
    ASSERT_TRUE(closed());
    const QStringList sent
        = { "id=1 user_name=张三 sex=1 dept_id=10", "id=2 user_name=王五 sex=2 dept_id=20" };
    EXPECT_EQ(sentRecords(), sent);
    EXPECT_EQ(storedRecords(), sent);

    // Select-all and Delete, a value typed, 提交: the values never go out
    // under codes that are not the table's.
    d = openEditor(w);
    ASSERT_NE(d, nullptr);
    g = d->grid;
    g->setFocus();
    QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(g, Qt::Key_Delete);
    g->setCells(2, 2, QStringLiteral("赵六"));
    // The code row is a header row: no range command reaches it.
    EXPECT_EQ(g->Cells(1, 1), QStringLiteral("id"));
    EXPECT_EQ(g->Cells(2, 1), QStringLiteral("user_name"));
    d->ButtonOk->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(sentRecords().value(0), QStringLiteral("id= user_name=赵六 sex= dept_id="));
    for (const Json& item : storedTestData())
        EXPECT_TRUE(QStringList({ "id", "user_name", "sex", "dept_id" })
                        .contains(QString::fromStdString(item.value("fieldname", std::string()))))
            << item.dump();
}

// Whole records moved by 剪切 and 粘贴 (tool buttons, popup items or keys):
// a record's kept values go where its cells go, and the row it left, now
// showing nothing, stores nothing of it. Pasted over another record, the
// record replaces it. A copy, and a cut of part of a row, move cells only:
// each row keeps its own record, as if the values were typed. Every case is
// also refused by the service and left unanswered first: nothing stored
// changes and the editor keeps what the user did.
TEST_F(RenamedFieldTestDataTest, CutRecordsTakeTheirKeptValuesWhereTheirCellsGo)
{
    const QString zhang = QStringLiteral("id=1 user_name=张三 gender= dept_id=10 sex=1");
    const QString li = QStringLiteral("id=2 user_name=李四 gender= dept_id=20 sex=2");
    const QString blank = QStringLiteral("id= user_name= gender= dept_id= sex=");
    const struct {
        const char* name;
        // The user's steps, ";" between them: "select c1 r1 c2 r2" (a click
        // and a Shift+click), "click c r", "ctrl+X" / "ctrl+V", "popup 剪切"
        // (the grid's popup item), else a tool button's hint.
        const char* steps;
        QStringList stored;
    } cases[] = {
        { "cut onto a new row", "select 1 3 4 3; 剪切; 增加; click 1 4; 粘贴", { zhang, blank, li } },
        { "cut onto a new row by keys", "select 1 3 4 3; ctrl+X; 增加; click 1 4; ctrl+V",
            { zhang, blank, li } },
        { "cut onto a new row by the popup", "select 1 3 4 3; popup 剪切; 增加; click 1 4; popup 粘贴",
            { zhang, blank, li } },
        { "cut both records onto new rows", "select 4 3 1 2; 剪切; 增加; 增加; click 1 4; 粘贴",
            { blank, blank, zhang, li } },
        { "cut back where it was", "select 1 3 4 3; 剪切; click 1 2; click 1 3; 粘贴", { zhang, li } },
        { "the emptied row deleted before the paste", "select 1 3 4 3; 剪切; 删除; 增加; click 1 3; 粘贴",
            { zhang, li } },
        { "the emptied row moved up before the paste", "select 1 3 4 3; 剪切; 上移; 增加; click 1 4; 粘贴",
            { blank, zhang, li } },
        { "cut over another record", "select 1 3 4 3; 剪切; click 1 2; 粘贴", { li, blank } },
        // A new row cut with a record holds no record: pasted over one, it
        // replaces it as the record does.
        { "a record and a new row cut over two records", "增加; select 1 3 4 4; 剪切; click 1 2; 粘贴",
            { li, blank, blank } },
        // The later cut is what the paste moves; the record cut first stays on
        // its row.
        { "cut again before the paste", "select 1 3 4 3; 剪切; select 1 2 4 2; 剪切; 增加; click 1 4; 粘贴",
            { blank, "id= user_name= gender= dept_id= sex=2", zhang } },
        { "pasted twice: the second is a copy", "select 1 3 4 3; 剪切; 增加; click 1 4; 粘贴; 增加; 粘贴",
            { zhang, blank, li, "id=2 user_name=李四 gender= dept_id=20 sex=" } },
        { "copy onto a new row", "select 1 3 4 3; 复制; 增加; click 1 4; 粘贴",
            { zhang, li, "id=2 user_name=李四 gender= dept_id=20 sex=" } },
        { "copy over another record", "select 1 3 4 3; 复制; click 1 2; 粘贴",
            { "id=2 user_name=李四 gender= dept_id=20 sex=1", li } },
        { "part of a row cut", "select 2 3 4 3; 剪切; 增加; click 2 4; 粘贴",
            { zhang, "id=2 user_name= gender= dept_id= sex=2",
                "id= user_name=李四 gender= dept_id=20 sex=" } },
    };
    TFormMain& w = openDemoProject();
    testservice::StoreProject* project = store.project(testservice::demo::kProjectCode);
    const Json fields = project->lists[QStringLiteral("FieldsList/101")];
    const Json records = storedTestData();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project->lists[QStringLiteral("FieldsList/101")] = fields;
        storedTestData() = records;
        showTableTestData(w, 101);
        renameField(w, 3, "gender");
        modal.then(hold());
        w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
        auto* d = shownHeld<TFormDbTestDataEdit>();
        ASSERT_NE(d, nullptr);
        TJStringDataGrid* g = d->grid;
        const auto press = [g](int col, int row, Qt::KeyboardModifiers modifiers) {
            ASSERT_NE(QPoint(col, row), QPoint(g->Col(), g->Row())) << "a press there would edit the cell";
            QTest::mouseClick(g->viewport(), Qt::LeftButton, modifiers, g->CellRect(col, row).center());
        };
        const auto action = [](const QList<QAction*>& actions, const QString& text) {
            for (QAction* a : actions)
                if (a->toolTip() == text || a->text() == text)
                    return a;
            return static_cast<QAction*>(nullptr);
        };
        for (const QString& step : QString::fromUtf8(c.steps).split(';')) {
            const QStringList words = step.split(' ', Qt::SkipEmptyParts);
            SCOPED_TRACE(step.toStdString());
            QList<int> n;
            for (const QString& word : words.mid(1))
                n << word.toInt();
            if (words[0] == "select") {
                press(n[0], n[1], Qt::NoModifier);
                press(n[2], n[3], Qt::ShiftModifier);
            } else if (words[0] == "click") {
                press(n[0], n[1], Qt::NoModifier);
            } else if (words[0] == "ctrl+X" || words[0] == "ctrl+V") {
                QTest::keyClick(g, words[0] == "ctrl+X" ? Qt::Key_X : Qt::Key_V, Qt::ControlModifier);
            } else if (words[0] == "popup") {
                QAction* a = action(d->PopupMenuGrid->actions(), words[1]);
                ASSERT_NE(a, nullptr);
                a->trigger();
            } else {
                QAction* a = action(d->ToolBar->actions(), words[0]);
                ASSERT_NE(a, nullptr);
                a->trigger();
            }
            ASSERT_FALSE(g->EditorMode());
        }
        saveRefusedThenUnanswered(d);
        d->ButtonOk->click();
        ASSERT_TRUE(closed());
        EXPECT_EQ(sentRecords(), c.stored);
        EXPECT_EQ(storedRecords(), c.stored);
    }
}

} // namespace
