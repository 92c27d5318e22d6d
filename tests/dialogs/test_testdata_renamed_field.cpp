// A field's code renamed through 属性 while the table has test data: the
// stored records still hold their values under the old code, which no column
// of the sheet shows. The next 提交 of the test data sends and keeps them.
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormNewFields.h"

#include <QAction>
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
        // Another field's code, also in other letters: refused, nothing
        // renamed.
        { "user_name", "字段重复：user_name", { "id", "user_name", "sex", "dept_id" },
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

} // namespace
