// Two fields of a table may not share a name, by one rule in the single field
// dialog and the field grid editor: a name the dialog stored would otherwise
// make the grid editor refuse every later save of the table.
#include "FieldEditFixture.h"

#include "dialogs/FormNewFields.h"

#include <QLineEdit>

namespace {

using Json = nlohmann::ordered_json;

// t_user holds id 编号, user_name 用户名, sex 性别 and dept_id 部门 (grid
// rows 1 to 4). The user adds or edits a field through the single field
// dialog, then opens 批量编辑 and presses 提交 without touching a cell.
TEST_F(FieldEditTest, TheFieldDialogRefusesANameAnotherFieldHas)
{
    TFormMain& w = openOn(101);
    Json& fields = store.project(testservice::demo::kProjectCode)->lists["FieldsList/101"];
    const Json before = fields;
    const struct {
        const char* sign;
        int row; // the field grid's row the edit opens on
        const char* code;
        const char* name;
        const char* told; // empty when it saves
    } cases[] = {
        { "new", 1, "nick", "用户名", "字段重复：用户名" },
        // Sent trimmed by the grid editor, the two are one name.
        { "new", 1, "nick", "用户名 ", "字段重复：用户名 " },
        { "edit", 3, "sex", "用户名", "字段重复：用户名" },
        // Its own name is no other field's.
        { "edit", 2, "user_name", "用户名", "" },
        { "new", 1, "nick", "昵称", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sign) + " " + c.name);
        fields = before;
        w.loadGridDb();
        const int writes = sent("FieldsNew") + sent("FieldsUpdate");
        dialogs.clear();
        w.gridDb->setRow(c.row);
        modal.then(
            fillAndOk({ { "EditCode", QString::fromUtf8(c.code) }, { "EditName", QString::fromUtf8(c.name) },
                { "ComboBoxDatatype", "varchar" }, { "EditLength", "20" } }));
        launch(QStringLiteral("TFormNewFields"), { { "sEditSign", c.sign } });
        if (!*c.told) {
            ASSERT_TRUE(closed());
            EXPECT_EQ(sent("FieldsNew") + sent("FieldsUpdate"), writes + 1);
            continue;
        }
        EXPECT_EQ(dialogs.texts(), QStringList({ QString::fromUtf8(c.told) }));
        EXPECT_EQ(sent("FieldsNew") + sent("FieldsUpdate"), writes);
        EXPECT_EQ(fields, before);
        auto* d = held<TFormNewFields>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->EditName->text(), QString::fromUtf8(c.name));
        EXPECT_EQ(d->focusWidget(), d->EditName);
        delete d;
    }

    // The table as the dialog left it (nick 昵称 added): the grid editor
    // saves it untouched.
    ASSERT_EQ(fields.size(), before.size() + 1);
    dialogs.clear();
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    e->ButtonOk->click();
    EXPECT_EQ(told(), QStringList());
    EXPECT_TRUE(closed());
    EXPECT_EQ(sent("FieldsNewMuti"), 1);
    EXPECT_EQ(fields.size(), before.size() + 1);
}

} // namespace
