// The database, table and single field dialogs against the demo project: what
// they send, how they patch the tree and the cached database list, their
// checks and reply messages, and edit and read-only modes.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"
#include "dialogs/DatabaseDialogRules.h"
#include "dialogs/FormNewDatabase.h"
#include "dialogs/FormNewFields.h"
#include "dialogs/FormNewTable.h"
#include "service/JsonText.h"

#include <QLabel>
#include <QLayout>

using testservice::Listener;
using testservice::Reply;

namespace {

// Shared ground for the tests below. Each opens the project with its tree, selects a node, queues
// with modal.then what is to be done in a dialog, and only then launches the dialog. Results are
// read from three places: the tree, the window's cached JSON and the request log of the service.
class DatabaseDialogTest : public DialogTest {
protected:
    // The returned window has its database tree built. Tests that need the field grid must also
    // select a table and call loadGridDb themselves.
    TFormMain& openWithTree()
    {
        TFormMain& w = openDemoProject();
        w.initDb();
        return w;
    }

    // Compares only the number kept in the node, not whether it is a database or a table, so the
    // first match in allNodes order wins. Gives nullptr when no node has the id.
    static QTreeWidgetItem* node(TFormMain& w, int id)
    {
        for (QTreeWidgetItem* n : w.TreeViewDb->allNodes())
            if (TProjectTree::nodeData(n) == id)
                return n;
        return nullptr;
    }

    // Selects the node as a click does, which shows it on the page.
    static void select(TFormMain& w, int id)
    {
        // The selection has to be set first, because the click handler takes no node and works
        // from what is selected.
        w.TreeViewDb->setSelected(node(w, id));
        w.TreeViewDbClick();
    }

    // The body of the last request to `op` on the project server.
    QByteArray lastBody(const char* op) const
    {
        // Stays empty when no request matches, so a contains check on the result fails instead of
        // passing by accident.
        QByteArray body;
        // Every match overwrites the one before, which leaves the newest. The slash in the suffix
        // makes the whole operation name match: "TableNew" does not pick up a path whose last part
        // merely ends in those letters.
        for (const auto& r : service.requests(Listener::Project))
            if (r.path().endsWith(QByteArray("/") + op))
                body = r.body;
        return body;
    }

    // Counts over the whole request log, which these tests do not clear, so a test that sends
    // several writes has to compare with a count taken earlier.
    int sent(const char* op) const
    {
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            n += r.path().endsWith(QByteArray("/") + op) ? 1 : 0;
        return n;
    }

    // Gives the member as stored. Names and descriptions are kept percent-encoded and are read
    // with jsonDecoded instead.
    static QString member(const nlohmann::ordered_json& o, const char* key) { return jsonText(o, key); }
};

TEST_F(DatabaseDialogTest, ReplyCodesGiveEachDialogsMessageAndKeepItOpen)
{
    TFormMain& w = openWithTree();
    struct Case {
        const char* code;
        const char* database;
        const char* table;
        const char* field;
    };
    // The same code means different things to each dialog. 210 is a duplicate code for tables and
    // fields but a plain failure for databases, 211 is a duplicate name only for databases, and
    // 999 has its own text only for tables and fields. An empty or unknown code falls back to the
    // general failure message of the dialog.
    const Case cases[] = {
        { "210", "建数据库失败", "代码重复！", "代码重复！" },
        { "211", "名称重复！", "建表失败", "建字段失败" },
        { "212", "建数据库失败", "建表失败", "建字段失败" },
        { "999", "建数据库失败", "读写数据库错误！", "读写数据库错误！" },
        { "", "建数据库失败", "建表失败", "建字段失败" },
        { "xyz", "建数据库失败", "建表失败", "建字段失败" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Reply reply = Reply::json(QByteArray(R"({"code":")") + c.code + R"("})");
        // These replies stay in force until replaced or cleared, unlike scriptOnce, so the next
        // pass overwrites them and the last set is removed after the loop.
        service.script(Listener::Project, "/tarnwick/DatabaseNew", reply);
        service.script(Listener::Project, "/tarnwick/TableNew", reply);
        service.script(Listener::Project, "/tarnwick/FieldsNew", reply);
        // A table is selected because a new field needs one to belong to; the new table goes to
        // the database of that table.
        select(w, 101);
        dialogs.clear();
        modal.then(fillAndOk({ { "EditName", "库" }, { "memoDesc", "说明" } }));
        launch("TFormNewDatabase", { { "sEditSign", "new" } });
        modal.then(fillAndOk({ { "EditCode", "t_x" }, { "EditName", "表" } }));
        launch("TFormNewTable", { { "sEditSign", "new" } });
        modal.then(fillAndOk({ { "EditCode", "f_x" }, { "EditName", "字段" } }));
        launch("TFormNewFields", { { "sEditSign", "new" } });
        // One message per dialog in launch order, which also shows that no dialog reported
        // anything further.
        EXPECT_EQ(dialogs.texts(), QStringList({ c.database, c.table, c.field }));
        auto* open = held<TFormNewFields>();
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->EditCode->text(), "f_x");
        // The refused dialog is still open and has to go before the next pass launches its own.
        delete open;
    }
    service.clearScripts();
}

TEST_F(DatabaseDialogTest, TableChecksStopAtTheFirstFailureAndSendNothing)
{
    TFormMain& w = openWithTree();
    select(w, 11);
    struct Case {
        const char* code;
        const char* name;
        const char* message;
        const char* focus;
    };
    // The rows fix the order of the checks. "Class" with an empty name gets the reserved word
    // message, so that check ignores case and runs before the name check; with both edits empty
    // the code is asked for first.
    const Case cases[] = {
        { "Class", "", "表代码不能为：class", "EditCode" },
        { "", "", "请输入代码！", "EditCode" },
        { "t\"x", "名", "代码中不允许有双引号！", "EditCode" },
        { "t_x", "", "请输入名称！", "EditName" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        dialogs.clear();
        modal.then(fillAndOk({ { "EditCode", c.code }, { "EditName", c.name } }));
        launch("TFormNewTable", { { "sEditSign", "new" } });
        EXPECT_EQ(dialogs.texts(), QStringList({ c.message }));
        auto* open = held<TFormNewTable>();
        ASSERT_NE(open, nullptr);
        // A dialog without a focus widget gives an empty string here, so the comparison fails with
        // a readable value rather than a null access.
        EXPECT_EQ(open->focusWidget() ? open->focusWidget()->objectName() : QString(), c.focus);
        delete open;
    }
    EXPECT_EQ(sent("TableNew"), 0);

    // A blank code passes the checks and is sent as typed.
    modal.then(fillAndOk({ { "EditCode", " " }, { "EditName", "空白" } }));
    launch("TFormNewTable", { { "sEditSign", "new" } });
    // Form encoding writes one blank as "+". A trimmed code would appear as "tablecode=&" and fail
    // this check.
    EXPECT_TRUE(lastBody("TableNew").contains("&tablecode=+&"));
    EXPECT_TRUE(closed());
}

TEST_F(DatabaseDialogTest, ANewTableHangsUnderItsDatabaseLabelledByTheShowSetting)
{
    TFormMain& w = openWithTree();
    struct Case {
        const char* mode;
        int selected;
        const char* label;
    };
    // Selecting a table, 101 or 103, must give the same parent as selecting database 11 itself. An
    // empty mode labels the node with the name alone.
    const Case cases[] = { { "codename", 11, "t_a0 甲 表" }, { "namecode", 101, "甲 表 t_a1" },
        { "code", 11, "t_a2" }, { "", 103, "甲 表" } };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        w.gTreeDbShowSign = c.mode;
        select(w, c.selected);
        // Gives t_a0 to t_a3, a new code for each pass, since the tables of earlier passes remain.
        const QString code = QStringLiteral("t_a%1").arg(i++);
        // The description mixes characters that matter to percent encoding, form encoding and
        // JSON: a percent sign, an ampersand, quotes, a backslash and a line break. The line break
        // is expected back as CR LF.
        modal.then(
            fillAndOk({ { "EditCode", code }, { "EditName", "甲 表" }, { "memoDesc", "50% & \"x\"\n\\y" } }));
        launch("TFormNewTable", { { "sEditSign", "new" } });
        ASSERT_TRUE(closed());
        QTreeWidgetItem* added = treeSelectedNode(*w.TreeViewDb);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->text(0), c.label);
        EXPECT_EQ(TProjectTree::nodeImage(added), 1);
        EXPECT_EQ(TProjectTree::nodeData(added), w.newTableId);
        EXPECT_EQ(TProjectTree::nodeData(added->parent()), 11);
        EXPECT_EQ(added->parent()->indexOfChild(added), added->parent()->childCount() - 1);
        // Index 0 is database 11, the parent checked above, and a new table is appended to its
        // list just as its node is appended to the tree.
        const auto& tables = (*w.gJsonDb)["data"][0]["tables"];
        const auto& element = tables.back();
        EXPECT_EQ(member(element, "tableid"), QString::number(w.newTableId));
        EXPECT_EQ(member(element, "tablecode"), code);
        EXPECT_EQ(jsonDecoded(element, "tablename"), "甲 表");
        EXPECT_EQ(jsonDecoded(element, "descs"), "50% & \"x\"\r\n\\y");
        EXPECT_EQ(member(element, "updatetime"), "2026-12-12 09:30:15");
        std::vector<std::string> keys;
        for (const auto& [k, v] : element.items())
            keys.push_back(k);
        // ordered_json keeps insertion order, so this compares the order of the members as well as
        // their names.
        EXPECT_EQ(keys,
            (std::vector<std::string> { "tableid", "tablecode", "tablename", "maintable", "updatetime",
                "base", "basetime", "descs", "position" }));
    }
    // The name is encoded twice. The first pass turns "甲 表" into %E7%94%B2+%E8%A1%A8; form
    // encoding then turns each % into %25 and the + into %2B. The empty main table is still sent.
    EXPECT_TRUE(lastBody("TableNew")
                    .contains("&databaseid=11&tablecode=t_a3&tablename=%25E7%2594%25B2%2B%25E8%25A1%25A8"
                              "&maintable=&descs="));
}

TEST_F(DatabaseDialogTest, EditingATableLoadsPatchesAndKeepsItsMainTable)
{
    TFormMain& w = openWithTree();
    // This reference is read again after the save, so the test relies on the dialog patching the
    // cached element in place rather than replacing the list.
    auto& t101 = (*w.gJsonDb)["data"][0]["tables"][0];
    // Set in the cache only. The dialog has to carry the value through a hidden edit, or saving
    // would wipe the main table.
    t101["maintable"] = "t_base";
    select(w, 101);
    // Only the first update is refused. The second click on the same open dialog reaches the store
    // and succeeds.
    service.scriptOnce(Listener::Project, "/tarnwick/TableUpdate", Reply::json(R"({"code":"211"})"));
    modal.then(hold());
    launch("TFormNewTable", { { "sEditSign", "edit" } });
    auto* d = held<TFormNewTable>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->EditCode->text(), "t_user");
    EXPECT_EQ(d->EditName->text(), "用户");
    EXPECT_EQ(d->EditMaintable->text(), "t_base");
    // isVisibleTo asks whether the widget itself is hidden within the dialog, so the answer does
    // not depend on the dialog being on screen.
    EXPECT_FALSE(d->EditMaintable->isVisibleTo(d));
    // The label is found by its text. The flag also stays false when no such label exists, so
    // removing the label fails the test too.
    bool hiddenLabel = false;
    for (QLabel* l : d->findChildren<QLabel*>())
        hiddenLabel = hiddenLabel || (l->text() == "主表代码：" && !l->isVisibleTo(d));
    EXPECT_TRUE(hiddenLabel);
    d->EditName->setText("用户表");
    d->ButtonOk->click();
    EXPECT_EQ(dialogs.texts(), QStringList({ "建表失败" }));
    EXPECT_EQ(d->EditName->text(), "用户表");
    d->ButtonOk->click();
    ASSERT_TRUE(closed());
    EXPECT_TRUE(lastBody("TableUpdate").contains("&tableid=101&tablecode=t_user&"));
    EXPECT_TRUE(lastBody("TableUpdate").contains("&maintable=t_base&"));
    EXPECT_EQ(node(w, 101)->text(0), "t_user 用户表");
    EXPECT_EQ(jsonDecoded(t101, "tablename"), "用户表");
    EXPECT_EQ(member(t101, "maintable"), "t_base");

    // With a database selected an edit would update the database's id as a table.
    select(w, 11);
    modal.then(hold());
    launch("TFormNewTable", { { "sEditSign", "edit" } });
    ASSERT_NE(held<TFormNewTable>(), nullptr);
    EXPECT_FALSE(held<TFormNewTable>()->ButtonOk->isEnabled());
}

TEST_F(DatabaseDialogTest, ANewDatabaseIsTheLastRootAndARenameRefusedAsTakenCanBeSavedAgain)
{
    TFormMain& w = openWithTree();
    // Clears the selection: a new database is a root and needs no node to hang under.
    w.TreeViewDb->setSelected(nullptr);
    modal.then(fillAndOk({ { "EditName", "新库" }, { "memoDesc", "第一行\n第二行" } }));
    launch("TFormNewDatabase", { { "sEditSign", "new" } });
    ASSERT_TRUE(closed());
    QTreeWidgetItem* added = treeSelectedNode(*w.TreeViewDb);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(w.TreeViewDb->indexOfTopLevelItem(added), w.TreeViewDb->topLevelItemCount() - 1);
    EXPECT_EQ(added->text(0), "新库");
    EXPECT_EQ(TProjectTree::nodeData(added), w.newDatabaseId);
    const auto& element = (*w.gJsonDb)["data"].back();
    EXPECT_EQ(jsonDecoded(element, "descs"), "第一行\r\n第二行");
    EXPECT_TRUE(element["tables"].is_array() && element["tables"].empty());
    EXPECT_TRUE(lastBody("DatabaseNew").contains("&databasecode=&databasename="));

    // Renaming it to a taken name: "名称重复！", focus on the name, then saved.
    modal.then(fillAndOk({ { "EditName", "日志库" } }));
    // The edit opens on the database just created, because saving it left its node selected.
    launch("TFormNewDatabase", { { "sEditSign", "edit" } });
    auto* d = held<TFormNewDatabase>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList({ "名称重复！" }));
    EXPECT_EQ(d->focusWidget(), d->EditName);
    // The cache holds CR LF, but the text edit gives line breaks back as a single newline.
    EXPECT_EQ(d->memoDesc->toPlainText(), "第一行\n第二行");
    d->EditName->setText("归档库");
    d->ButtonOk->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(added->text(0), "归档库");
    EXPECT_EQ(jsonDecoded((*w.gJsonDb)["data"].back(), "databasename"), "归档库");
    // The name was checked in the cache as the dialog patched it. Fetching the list again shows
    // that the service stored the same name.
    ASSERT_EQ(FormHttp->DatabaseList(), "ok");
    EXPECT_EQ(jsonDecoded((*w.gJsonDb)["data"].back(), "databasename"), "归档库");
}

TEST_F(DatabaseDialogTest, EditModeIsReadOnlyWithoutTheRight)
{
    for (const char* funcs : { "db:r", "" }) {
        SCOPED_TRACE(funcs);
        TFormMain& w = openWithTree();
        w.gFuncs = funcs;
        select(w, 101);
        for (const char* name : { "TFormNewDatabase", "TFormNewTable" }) {
            modal.then(hold());
            launch(name, { { "sEditSign", "edit" } });
            ASSERT_NE(dialog, nullptr);
            // The controls are looked up by object name, so one loop body serves both dialog
            // classes.
            EXPECT_FALSE(dialog->findChild<QPushButton*>("ButtonOk")->isEnabled());
            EXPECT_TRUE(dialog->findChild<QLineEdit*>("EditName")->isReadOnly());
            delete dialog.data();
        }
        // Drops the window with its altered rights, so the next pass opens a new one; w must not
        // be used after this.
        window.reset();
    }
}

TEST_F(DatabaseDialogTest, TheFieldDialogKeepsTheNotNullFlagAndATypeOutsideTheList)
{
    TFormMain& w = openWithTree();
    select(w, 101);
    // Fills both the grid and gJsonFields, which the loop below reads side by side.
    w.loadGridDb();
    // Each save reloads the field list, so every row is read from the cache
    // as it stands when its dialog opens; row 2's type is one the list lacks.
    for (int row : { 1, 2, 3 }) {
        SCOPED_TRACE(row);
        // Grid row 0 is the header, so grid row 1 is element 0 of the cached list.
        auto& stored = (*w.gJsonFields)["data"][row - 1];
        if (row == 2)
            stored["datatype"] = "geometry";
        // These values are copied before the save, since the reload that follows it replaces the
        // list this element belongs to.
        const QString id = member(stored, "id");
        const QString notnull = member(stored, "notnull");
        const QString type = member(stored, "datatype");
        w.gridDb->setRow(row);
        modal.then(hold());
        launch("TFormNewFields", { { "sEditSign", "edit" } });
        auto* d = held<TFormNewFields>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->current_id, id.toInt());
        // The check box means that nulls are allowed, the opposite of the stored flag: "Y" opens
        // unchecked and is sent back as "Y".
        EXPECT_EQ(d->CheckBoxNotnull->isChecked(), notnull != "Y");
        EXPECT_EQ(d->ComboBoxDatatype->currentText(), type);
        d->ButtonOk->click();
        ASSERT_TRUE(closed());
        const QByteArray body = lastBody("FieldsUpdate");
        EXPECT_TRUE(body.contains("&id=" + id.toUtf8() + "&")) << body.toStdString();
        EXPECT_TRUE(body.contains("&notnull=" + notnull.toUtf8() + "&")) << body.toStdString();
        EXPECT_TRUE(body.contains("&datatype=" + type.toUtf8() + "&")) << body.toStdString();
    }

    // A new field opens allowing nulls and lands in the field grid.
    modal.then(fillAndOk({ { "EditCode", "email" }, { "EditName", "邮箱" }, { "ComboBoxDatatype", "varchar" },
        { "EditLength", "64" } }));
    launch("TFormNewFields", { { "sEditSign", "new" } });
    ASSERT_TRUE(closed());
    EXPECT_TRUE(lastBody("FieldsNew").contains("&tableid=101&code=email&"));
    EXPECT_TRUE(lastBody("FieldsNew").contains("&notnull=N&"));
    bool shown = false;
    for (int r = 0; r < w.gridDb->RowCount(); ++r)
        shown = shown || w.gridDb->Cells(1, r) == "email";
    EXPECT_TRUE(shown);

    // With a database node selected nothing can be saved.
    select(w, 11);
    modal.then(hold());
    launch("TFormNewFields", { { "sEditSign", "new" } });
    ASSERT_NE(held<TFormNewFields>(), nullptr);
    EXPECT_FALSE(held<TFormNewFields>()->ButtonOk->isEnabled());
}

// t_user holds id, user_name, sex and dept_id. A code that is another
// field's in other letters, or with blanks the service would drop, is one
// the field grid editor refuses for the whole table: the field dialog
// refuses it first, with the editor's message, and keeps what was typed.
TEST_F(DatabaseDialogTest, TheFieldDialogRefusesAnotherFieldsCodeInOtherLetters)
{
    TFormMain& w = openWithTree();
    select(w, 101);
    w.loadGridDb();
    // The list held by the service's store, not the window's cache. Writing to it changes what the
    // next load returns.
    auto& fields = store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("FieldsList/101")];
    const nlohmann::ordered_json before = fields;
    struct Case {
        const char* sign;
        int row; // the field grid's row the edit opens on
        const char* code;
        const char* told; // empty when it saves
    };
    // Row 3 is sex, the third field. "ID" there collides with id, while "Sex" differs only from
    // its own old code and saves. "dept _id" collides with dept_id once its blank is dropped.
    const Case cases[] = {
        { "new", 1, "User_name", "字段重复：User_name" },
        // The same code exactly is the service's to refuse.
        { "new", 1, "user_name", "代码重复！" },
        { "new", 1, "dept _id", "字段重复：dept _id" },
        { "edit", 3, "USER_NAME", "字段重复：USER_NAME" },
        { "edit", 3, "ID", "字段重复：ID" },
        // Its own code in other letters is no other field's.
        { "edit", 3, "Sex", "" },
        { "new", 1, "email", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // Undoes what the previous case saved, then reloads so that the grid and cache match the
        // store again.
        fields = before;
        w.loadGridDb();
        const int writes = sent("FieldsNew") + sent("FieldsUpdate");
        dialogs.clear();
        w.gridDb->setRow(c.row);
        modal.then(fillAndOk({ { "EditCode", c.code }, { "EditName", "名" } }));
        launch("TFormNewFields", { { "sEditSign", c.sign } });
        if (!*c.told) {
            ASSERT_TRUE(closed());
            EXPECT_EQ(sent("FieldsNew") + sent("FieldsUpdate"), writes + 1);
            continue;
        }
        EXPECT_EQ(dialogs.texts(), QStringList({ QString::fromUtf8(c.told) }));
        // Refused here, nothing is sent; the service refuses what it is sent.
        const bool byService = QString::fromUtf8(c.told) == QStringLiteral("代码重复！");
        EXPECT_EQ(sent("FieldsNew") + sent("FieldsUpdate"), writes + (byService ? 1 : 0));
        // Holds for both kinds of refusal: the stored fields are untouched whether or not a
        // request went out.
        EXPECT_EQ(fields, before);
        auto* d = held<TFormNewFields>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->EditCode->text(), QString::fromUtf8(c.code));
        if (!byService)
            EXPECT_EQ(d->focusWidget(), d->EditCode);
        delete d;
    }
}

TEST_F(DatabaseDialogTest, TheFieldDialogSavesNoFieldItCouldNotLoad)
{
    TFormMain& w = openWithTree();
    select(w, 101);
    w.loadGridDb();
    // The grid row's id no longer in the cached list (another user removed
    // the field), or an id no integer holds.
    struct Case {
        const char* id; // in the grid's row
        bool cached; // also in the cached list
    };
    // The first id is missing from the cached list, so the lookup finds nothing. The second is in
    // both places but exceeds 2147483647, the largest 32-bit int, so it is the conversion that
    // must stop the save.
    for (const Case& c : { Case { "987654", false }, Case { "4000000001", true } }) {
        SCOPED_TRACE(c.id);
        w.gridDb->setRow(1);
        // Column 0 of the grid holds the id of the field. Each pass overwrites row 1, so the id
        // left by the first case does not matter.
        w.gridDb->setCells(0, 1, QString::fromLatin1(c.id));
        if (c.cached)
            (*w.gJsonFields)["data"][0]["id"] = c.id;
        modal.then(fillAndOk({ { "EditCode", "changed" } }));
        launch("TFormNewFields", { { "sEditSign", "edit" } });
        auto* d = held<TFormNewFields>();
        ASSERT_NE(d, nullptr);
        EXPECT_FALSE(d->ButtonOk->isEnabled());
        EXPECT_EQ(sent("FieldsUpdate"), 0);
        delete d;
    }
}

TEST_F(DatabaseDialogTest, EachDialogHasItsCaptionAndClientArea)
{
    openWithTree();
    const struct {
        const char* dialog;
        const char* caption;
        QSize size;
    } cases[] = {
        { "TFormNewDatabase", "数据库", QSize(370, 229) },
        { "TFormNewTable", "数据表", QSize(548, 469) },
        { "TFormNewFields", "字段", QSize(463, 458) },
    };
    for (const auto& c : cases) {
        modal.then(hold());
        launch(c.dialog, { { "sEditSign", "new" } });
        QDialog* d = held<QDialog>();
        ASSERT_NE(d, nullptr) << c.dialog;
        // Applies any pending layout at once, so the sizes read below are final. size() leaves out
        // the window frame.
        d->layout()->activate();
        EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(d->size(), c.size) << c.dialog;
        // The memo takes the room the edits leave.
        auto* memo = d->findChild<QPlainTextEdit*>();
        ASSERT_NE(memo, nullptr);
        EXPECT_GT(memo->height(), 60) << c.dialog;
        delete d;
    }
}

TEST(DatabaseDialogRules, NotNullLoadingAndSavingAreInverses)
{
    // "Y" becomes false and then "Y" again, "N" becomes true and then "N". A swap in only one of
    // the two functions would flip the flag on every save.
    for (const char* stored : { "Y", "N" })
        EXPECT_EQ(databasedialogs::notnullFlag(databasedialogs::nullsAllowed(stored)), stored);
}

} // namespace
