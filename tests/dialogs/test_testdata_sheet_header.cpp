// The page's own 测试数据 sheet: the field names and the field codes head its
// columns. The keys that change the shown cells act on the records only, so
// 批量编辑 always finds the table's codes in the sheet it copies.
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QToolButton>
#include <QUrl>

namespace {

using Json = nlohmann::ordered_json;

class TestDataSheetHeaderTest : public DialogTest {
protected:
    static QStringList row(const TJStringDataGrid* g, int r)
    {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c)
            cells << g->Cells(c, r);
        return cells;
    }
    // Each stored record of t_user as its values joined by "|".
    QStringList storedRecords()
    {
        const Json& items = store.project(testservice::demo::kProjectCode)->lists["DbTestDataList/101"];
        QStringList records;
        QStringList record;
        for (const Json& item : items) {
            record << QUrl::fromPercentEncoding(
                QByteArray::fromStdString(item.value("fieldvalue", std::string())));
            if (record.size() == 4) {
                records << record.join('|');
                record.clear();
            }
        }
        return records;
    }
};

// Right after the sheet shows (first, and again after 刷新) the user presses
// a key that changes cells, then opens 批量编辑 and presses 提交.
TEST_F(TestDataSheetHeaderTest, NoKeyOfThePageReachesTheFieldCodes)
{
    const QStringList names = { "id", "编号", "用户名", "性别", "部门" };
    const QStringList codes = { "", "id", "user_name", "sex", "dept_id" };
    const struct {
        const char* name;
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        QStringList stored; // after 提交 from 批量编辑
    } cases[] = {
        { "Ctrl+V", { { Qt::Key_V, Qt::ControlModifier } }, { "7|王七|1|10", "2|李四|2|20" } },
        // Select-all reaches every record and nothing above them.
        { "Ctrl+A, Delete", { { Qt::Key_A, Qt::ControlModifier }, { Qt::Key_Delete, Qt::NoModifier } },
            { "|||", "|||" } },
        { "Ctrl+A, Ctrl+X", { { Qt::Key_A, Qt::ControlModifier }, { Qt::Key_X, Qt::ControlModifier } },
            { "|||", "|||" } },
    };
    TFormMain& w = openDemoProject();
    Json& stored = store.project(testservice::demo::kProjectCode)->lists["DbTestDataList/101"];
    const Json records = stored;
    showTableTestData(w, 101);
    TJStringDataGrid* page = w.gridDbTestData;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stored = records;
        w.findChild<QToolButton*>(QStringLiteral("ToolButton8"))->click(); // 刷新
        ASSERT_EQ(row(page, 3), QStringList({ "", "2", "李四", "2", "20" }));
        EXPECT_EQ(page->Row(), 2) << "the current cell starts on the first record";
        QApplication::clipboard()->setText(QStringLiteral("7\t王七"));
        page->setFocus();
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(page, Qt::Key(key), modifiers);
        EXPECT_EQ(row(page, 0), names);
        EXPECT_EQ(row(page, 1), codes);

        dialogs.clear();
        modal.then(hold());
        w.findChild<QAction*>(QStringLiteral("NEditGridDbTest"))->trigger(); // 批量编辑
        auto* d = held<TFormDbTestDataEdit>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(told(), QStringList());
        ASSERT_TRUE(d->ButtonOk->isEnabled());
        d->ButtonOk->click();
        ASSERT_TRUE(closed());
        EXPECT_EQ(storedRecords(), c.stored);
        EXPECT_EQ(row(page, 1), codes);
        EXPECT_EQ(page->Row(), 2) << "after the reload that follows the save";
    }
}

} // namespace
