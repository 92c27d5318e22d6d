// The field picker and the value-source picker, opened from the field grid
// editor on the demo project's t_user: what they copy or write into the
// editor's grid, what they send, and how the kept value picker behaves
// across uses and projects.
#include "FieldEditFixture.h"

#include "dialogs/FormFieldValue.h"
#include "dialogs/FormSelectField.h"
#include "service/JsonText.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using testservice::Listener;
using testservice::Reply;

namespace {

class FieldPickerTest : public FieldEditTest {
protected:
    // The editor on t_user, held open.
    TFormFieldEdit* editorOnUser()
    {
        openOn(101);
        return openEditor();
    }

    // Closes `e`, turns to the shop project and opens the editor on its
    // table 101; null when the project did not open.
    TFormFieldEdit* editorInTheShopProject(TFormFieldEdit* e)
    {
        delete e;
        dialog = nullptr;
        modal.then(openProject(testservice::demo::kShopName));
        window->findChild<QAction*>("N2")->trigger();
        if (window->gProjectId != testservice::demo::kShopCode) {
            ADD_FAILURE() << "the shop project did not open";
            return nullptr;
        }
        window->selectPage(1);
        window->initDb();
        window->TreeViewDb->setSelected(node(*window, 101));
        window->TreeViewDbClick();
        return openEditor();
    }

    // Runs `drive` on the field picker the editor's "批量添加" opens.
    void batchAdd(TFormFieldEdit& e, std::function<void(TFormSelectField&)> drive)
    {
        modal.then([drive](QDialog& d) {
            auto* p = qobject_cast<TFormSelectField*>(&d);
            EXPECT_NE(p, nullptr);
            if (p)
                drive(*p);
            return int(QDialog::Rejected);
        });
        e.batchAdd();
    }

    static QTreeWidgetItem* treeNode(QTreeWidget& tree, const QString& text)
    {
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem* db = tree.topLevelItem(i);
            if (db->text(0) == text)
                return db;
            for (int j = 0; j < db->childCount(); ++j)
                if (db->child(j)->text(0) == text)
                    return db->child(j);
        }
        return nullptr;
    }

    // Picker rows `top` to `bottom` of table `table` selected.
    static void pick(TFormSelectField& p, const char* table, int top, int bottom)
    {
        p.TreeViewDbClick(treeNode(*p.TreeViewDb, QString::fromUtf8(table)));
        p.grid->setRow(top);
        p.grid->setSelection({ 1, top, 30, bottom });
    }

    // Runs `drive` on the value picker the editor's "取值" shows.
    void valueSource(TFormFieldEdit& e, std::function<void(TFormFieldValue&)> drive)
    {
        modal.then([drive](QDialog& d) {
            auto* v = qobject_cast<TFormFieldValue*>(&d);
            EXPECT_NE(v, nullptr);
            if (v)
                drive(*v);
            return d.result();
        });
        e.pickValueSource();
    }

    static QStringList items(const QTreeWidget& list, int col)
    {
        QStringList out;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            out << list.topLevelItem(i)->text(col);
        return out;
    }
    static QString selected(const QTreeWidget& list)
    {
        const auto s = list.selectedItems();
        return s.isEmpty() ? QStringLiteral("<none>") : s.front()->text(0);
    }
};

TEST_F(FieldPickerTest, AddTwiceCopiesTheFieldsTwiceAndTheEditorFindsTheTwins)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    const JsonRef userFields = window->gJsonFields;
    e->grid->setCells(31, 4, QStringLiteral("Y"));
    batchAdd(*e, [](TFormSelectField& p) {
        EXPECT_EQ(p.windowTitle(), "选择字段");
        EXPECT_EQ(p.grid->ColCount(), 31);
        EXPECT_EQ(p.grid->Cells(17, 0), "汉字");
        EXPECT_EQ(p.grid->Cells(30, 0), "字典");
        pick(p, "订单", 1, 2);
        EXPECT_EQ(p.current_tablecode, "t_order");
        EXPECT_EQ(p.current_databaseid, 11);
        EXPECT_EQ(p.current_tableid, 102);
        p.ButtonAdd->click();
        p.ButtonAdd->click();
    });
    EXPECT_EQ(column(*e->grid, 1),
        QStringList({ "id", "user_name", "sex", "dept_id", "id", "user_id", "id", "user_id" }));
    EXPECT_EQ(column(*e->grid, 2).mid(4), QStringList({ "编号", "用户", "编号", "用户" }));
    EXPECT_EQ(column(*e->grid, 30).mid(4), QStringList({ "", "t_user.id", "", "t_user.id" }));
    EXPECT_EQ(column(*e->grid, 0).mid(4), QStringList({ "", "", "", "" }));
    EXPECT_EQ(column(*e->grid, 31), QStringList({ "", "", "", "Y", "", "", "", "" }));
    // The main window's cache stays the selected table's.
    EXPECT_EQ(window->gJsonFields, userFields);
    EXPECT_EQ(jsonText((*window->gJsonFields)["data"][1], "code"), "user_name");

    e->ButtonApplcation->click();
    EXPECT_EQ(dialogs.texts(), QStringList({ "字段重复：id" }));
    EXPECT_EQ(e->grid->Row(), 5);
}

TEST_F(FieldPickerTest, AddReusesOnlyAnEntirelyEmptyLastRow)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    e->grid->addRow();
    const int rows = e->grid->RowCount();
    batchAdd(*e, [](TFormSelectField& p) {
        pick(p, "订单", 3, 3);
        p.ButtonAdd->click();
    });
    EXPECT_EQ(e->grid->RowCount(), rows);
    EXPECT_EQ(e->grid->Cells(1, rows - 1), "state");

    // A last row holding only a comment is kept and the field appended.
    e->grid->addRow();
    e->grid->setCells(9, rows, QStringLiteral("说明"));
    batchAdd(*e, [](TFormSelectField& p) {
        pick(p, "订单", 1, 1);
        p.ButtonAdd->click();
    });
    EXPECT_EQ(e->grid->RowCount(), rows + 2);
    EXPECT_EQ(e->grid->Cells(9, rows), "说明");
    EXPECT_EQ(e->grid->Cells(1, rows + 1), "id");
}

TEST_F(FieldPickerTest, InsertKeepsThePickedOrderAtTheCurrentRow)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    e->grid->setRow(2);
    batchAdd(*e, [](TFormSelectField& p) {
        pick(p, "订单", 1, 3);
        p.ButtonInsert->click();
    });
    EXPECT_EQ(
        column(*e->grid, 1), QStringList({ "id", "id", "user_id", "state", "user_name", "sex", "dept_id" }));
    EXPECT_EQ(e->grid->Cells(0, 5), "1002"); // the former row 2 keeps its id
    EXPECT_EQ(e->grid->Row(), 5);
}

TEST_F(FieldPickerTest, ADatabaseClickEmptiesTheGridAndFailedListsLeaveItEmpty)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    batchAdd(*e, [this](TFormSelectField& p) {
        // The first database is selected and the grid empty until a click.
        EXPECT_EQ(treeSelectedNode(*p.TreeViewDb), p.TreeViewDb->topLevelItem(0));
        EXPECT_EQ(p.grid->Cells(1, 1), "");
        pick(p, "订单", 1, 1);
        EXPECT_EQ(p.grid->RowCount(), 4);
        p.TreeViewDbClick(treeNode(*p.TreeViewDb, "日志库"));
        EXPECT_EQ(p.current_databaseid, 12);
        EXPECT_EQ(p.grid->RowCount(), 2);
        EXPECT_EQ(p.grid->Cells(1, 1), "");

        service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", Reply::json(R"({"code":"999"})"));
        pick(p, "用户", 1, 1);
        EXPECT_EQ(p.grid->Cells(1, 1), "");
    });

    // No cached database list and a failed fetch: an empty tree.
    window->gJsonDb.reset();
    service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", Reply::json(R"({"code":"999"})"));
    const int rows = e->grid->RowCount();
    batchAdd(*e, [](TFormSelectField& p) {
        EXPECT_EQ(p.TreeViewDb->topLevelItemCount(), 0);
        p.ButtonAdd->click();
    });
    EXPECT_EQ(dialogs.texts(), QStringList({ "加载字段失败！", "加载数据表失败！" }));
    EXPECT_EQ(e->grid->RowCount(), rows + 1); // an empty picked row is copied as an empty row
}

TEST_F(FieldPickerTest, FieldsGoIntoAParameterGridWithTheirTableCode)
{
    openOn(101);
    TJStringDataGrid params;
    params.setRowColCount(2, 37);
    params.setCells(2, 1, QStringLiteral("已有说明")); // not an empty row: kept
    params.setCells(35, 1, QStringLiteral("Y"));
    modal.then([&params](QDialog& d) {
        auto& p = static_cast<TFormSelectField&>(d);
        p.setTarget(&params);
        pick(p, "订单", 2, 3);
        p.ButtonAdd->click();
        return int(QDialog::Rejected);
    });
    launch(QStringLiteral("TFormSelectField"), { { "sourceSign", "ParamEdit" } });
    ASSERT_EQ(params.RowCount(), 4);
    EXPECT_EQ(params.Cells(2, 1), "已有说明");
    QStringList row;
    for (int col = 0; col < 37; ++col)
        row << params.Cells(col, 2);
    EXPECT_EQ(row.mid(0, 14),
        QStringList(
            { "", "user_id", "", "用户", "bigint", "", "", "N", "Y", "", "下单用户", "t_order", "N", "" }));
    EXPECT_EQ(row[33], "t_user.id");
    EXPECT_EQ(params.Cells(1, 3), "state");
    EXPECT_EQ(params.Cells(33, 3), "orderstate");
}

TEST_F(FieldPickerTest, ValuePickerPreselectsTheRowsDictionaryAndIsKept)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(window->bLoadFormFieldValue);
    e->grid->setRow(4); // dept_id, valued t_user.id
    valueSource(*e, [this](TFormFieldValue& v) {
        EXPECT_EQ(v.windowTitle(), "字段取值");
        EXPECT_EQ(v.parentWidget(), window.get());
        EXPECT_EQ(items(*v.ListView, 0), QStringList({ "sex", "orderstate", "userlist" }));
        EXPECT_EQ(items(*v.ListView, 1), QStringList({ "性别", "订单状态", "用户列表" }));
        EXPECT_EQ(selected(*v.ListView), "<none>");
        EXPECT_EQ(v.LabelCode->text(), "dept_id");
        EXPECT_EQ(v.EditName->text(), "部门");
        EXPECT_EQ(v.EditDbSearch->text(), "部门");
        v.CheckBoxCode->setChecked(true);
        v.ButtonCancel->click();
    });
    EXPECT_TRUE(window->bLoadFormFieldValue);
    QPointer<TFormFieldValue> kept = FormFieldValue;
    ASSERT_FALSE(kept.isNull());
    EXPECT_FALSE(kept->isVisible());

    e->grid->setRow(3); // sex, valued sex
    valueSource(*e, [&kept](TFormFieldValue& v) {
        EXPECT_EQ(&v, kept.data());
        EXPECT_EQ(selected(*v.ListView), "sex");
        EXPECT_EQ(v.PageControl->currentIndex(), 0);
        EXPECT_FALSE(v.CheckBoxCode->isChecked());
        EXPECT_EQ(v.LabelCode->text(), "sex");
    });
    EXPECT_EQ(sent("DataDictionaryList"), 1);
}

TEST_F(FieldPickerTest, ATableFieldIsBuiltFromCodesAndAppliedOnlyWhenAsked)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    // A table name with a blank would spoil a value read from the label.
    (*window->gJsonDb)["data"][0]["tables"][0]["tablename"] = "%E7%94%A8%E6%88%B7+%E8%A1%A8";
    e->grid->setRow(2);
    valueSource(*e, [](TFormFieldValue& v) {
        v.PageControl->setCurrentIndex(1);
        QTreeWidgetItem* table = v.TreeViewDb->topLevelItem(0)->child(0);
        EXPECT_EQ(table->text(0), "用户 表 t_user");
        v.loadTableFields(table);
        ASSERT_EQ(table->childCount(), 4);
        EXPECT_EQ(table->child(3)->text(0), "部门 dept_id");
        EXPECT_TRUE(table->isExpanded());
        // "确定" on a table node does nothing.
        v.TreeViewDb->setCurrentItem(table);
        v.ButtonOk->click();
        EXPECT_TRUE(v.isVisible());
        v.TreeViewDb->setCurrentItem(table->child(3));
        v.ButtonOk->click();
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(e->grid->Cells(30, 2), "t_user.dept_id");
    EXPECT_EQ(sent("MultiSetupFieldValue"), 0); // no box checked

    // A blank name with its box checked sends nothing either.
    valueSource(*e, [](TFormFieldValue& v) {
        v.PageControl->setCurrentIndex(0);
        v.ListView->setCurrentItem(v.ListView->topLevelItem(2));
        v.CheckBoxName->setChecked(true);
        v.EditName->setText(QStringLiteral("  "));
        v.ButtonOk->click();
    });
    EXPECT_EQ(e->grid->Cells(30, 2), "userlist");
    EXPECT_EQ(sent("MultiSetupFieldValue"), 0);
}

TEST_F(FieldPickerTest, TheCodeBoxAppliesTheValueOnTheServiceAndAFailureIsReported)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    e->grid->setRow(3); // sex
    valueSource(*e, [](TFormFieldValue& v) {
        v.ListView->setCurrentItem(v.ListView->topLevelItem(1));
        v.CheckBoxCode->setChecked(true);
        // A double click on a dictionary takes it as "确定" does.
        emit v.ListView->itemDoubleClicked(v.ListView->topLevelItem(1), 0);
    });
    const auto b = bodies("MultiSetupFieldValue");
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(
        formKeys(b[0]), QStringList({ "Token", "TerminalSource", "projectid", "code", "name", "value" }));
    EXPECT_EQ(formValue(b[0], "code"), "sex");
    EXPECT_EQ(formValue(b[0], "name"), "");
    EXPECT_EQ(formValue(b[0], "value"), "orderstate");
    EXPECT_EQ(e->grid->Cells(30, 3), "orderstate");
    EXPECT_EQ(dialogs.texts(), QStringList());
    // The service set it on the stored field.
    ASSERT_EQ(FormHttp->FieldsList(QStringLiteral("101")), "ok");
    EXPECT_EQ(jsonText((*window->gJsonFields)["data"][2], "dictionarycode"), "orderstate");

    // The name box: the name as typed, percent-encoded; a failure still
    // leaves the cell written and the picker closed.
    service.scriptOnce(Listener::Project, "/tarnwick/MultiSetupFieldValue", Reply::json(R"({"code":"999"})"));
    valueSource(*e, [](TFormFieldValue& v) {
        v.ListView->setCurrentItem(v.ListView->topLevelItem(0));
        v.CheckBoxName->setChecked(true);
        v.EditName->setText(QStringLiteral("性 别"));
        v.ButtonOk->click();
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(dialogs.texts(), QStringList({ "批量修改失败！" }));
    EXPECT_EQ(e->grid->Cells(30, 3), "sex");
    const auto b2 = bodies("MultiSetupFieldValue");
    ASSERT_EQ(b2.size(), 2u);
    EXPECT_EQ(formValue(b2[1], "code"), "");
    EXPECT_EQ(formValue(b2[1], "name"), "%E6%80%A7+%E5%88%AB");
}

TEST_F(FieldPickerTest, ASourceAppliedByNameSurvivesTheEditorsNextSave)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->grid->Cells(1, 4), "dept_id");
    ASSERT_EQ(e->grid->Cells(30, 4), "t_user.id");
    // On user_name the user picks "userlist" and applies it to every field
    // whose name holds 部门, which takes in dept_id.
    e->grid->setRow(2);
    valueSource(*e, [](TFormFieldValue& v) {
        v.PageControl->setCurrentIndex(0);
        v.ListView->setCurrentItem(v.ListView->topLevelItem(2));
        v.CheckBoxName->setChecked(true);
        v.EditName->setText(QStringLiteral("部门"));
        v.ButtonOk->click();
    });
    EXPECT_EQ(sent("MultiSetupFieldValue"), 1);
    EXPECT_EQ(e->grid->Cells(30, 2), "userlist");
    EXPECT_EQ(e->grid->Cells(30, 4), "userlist");
    EXPECT_EQ(e->grid->Cells(30, 3), "sex"); // not reached by the apply

    e->ButtonOk->click();
    EXPECT_TRUE(closed());
    ASSERT_EQ(FormHttp->FieldsList(QStringLiteral("101")), "ok");
    EXPECT_EQ(jsonText((*window->gJsonFields)["data"][3], "dictionarycode"), "userlist");
}

// The user types into the value-source cell, then picks a source with the
// editor still open over it: the editor shows the pick, and Escape returns
// to it rather than to the text before the typing.
TEST_F(FieldPickerTest, EscapeAfterAPickUnderTheOpenEditorKeepsThePick)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(testsupport::showActive(*e));
    ASSERT_EQ(e->grid->Cells(30, 3), "sex");
    e->grid->setRow(3);
    e->grid->setCol(30);
    QTest::keyClick(e->grid, Qt::Key_A);
    ASSERT_TRUE(e->grid->EditorMode());
    ASSERT_EQ(e->grid->Cells(30, 3), "a");
    valueSource(*e, [](TFormFieldValue& v) {
        v.PageControl->setCurrentIndex(0);
        v.ListView->setCurrentItem(v.ListView->topLevelItem(1));
        v.ButtonOk->click();
    });
    ASSERT_TRUE(e->grid->EditorMode());
    EXPECT_EQ(e->grid->InplaceEditor()->text(), "orderstate");
    QTest::keyClick(e->grid->InplaceEditor(), Qt::Key_Escape);
    EXPECT_FALSE(e->grid->EditorMode());
    EXPECT_EQ(e->grid->Cells(30, 3), "orderstate");
}

TEST_F(FieldPickerTest, TheReadOnlyLayoutsPickerSendsAndWritesNothing)
{
    openOn(101);
    TFormFieldEdit* e = openEditor(QStringLiteral("view"));
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(e->isViewLayout());
    e->grid->setRow(3); // sex
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_FALSE(v.CheckBoxCode->isEnabled());
        EXPECT_FALSE(v.CheckBoxName->isEnabled());
        v.ListView->setCurrentItem(v.ListView->topLevelItem(1));
        // Even with a box ticked, as a script could.
        v.CheckBoxCode->setChecked(true);
        v.ButtonOk->click();
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(sent("MultiSetupFieldValue"), 0);
    EXPECT_EQ(e->grid->Cells(30, 3), "sex");

    // The same picker used from an editing layout applies again.
    delete e;
    dialog = nullptr;
    TFormFieldEdit* edit = openEditor();
    ASSERT_NE(edit, nullptr);
    edit->grid->setRow(3);
    valueSource(*edit, [](TFormFieldValue& v) {
        EXPECT_TRUE(v.CheckBoxCode->isEnabled());
        v.ListView->setCurrentItem(v.ListView->topLevelItem(1));
        v.CheckBoxCode->setChecked(true);
        v.ButtonOk->click();
    });
    EXPECT_EQ(sent("MultiSetupFieldValue"), 1);
}

TEST_F(FieldPickerTest, SearchSortAndNothingSelectedDoNothingElse)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    window->gJsonDataDictionary = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(
        R"({"code":"ok","data":[{"code":"sex","name":"%E6%80%A7%E5%88%AB"},)"
        R"({"code":"Orderstate","name":"%E8%AE%A2%E5%8D%95%E7%8A%B6%E6%80%81"},)"
        R"({"code":"userstate","name":"%E7%94%A8%E6%88%B7%E7%8A%B6%E6%80%81"}]})"));
    e->grid->setRow(1);
    valueSource(*e, [](TFormFieldValue& v) {
        v.EditDbSearch->setText(QStringLiteral(" 状态"));
        QStringList found;
        for (int i = 0; i < 4; ++i) {
            v.search();
            found << selected(*v.ListView) + "@" + QString::number(v.currentSearchListview);
        }
        EXPECT_EQ(found, QStringList({ "Orderstate@1", "userstate@2", "userstate@-1", "Orderstate@1" }));

        v.sortBy(0);
        EXPECT_EQ(items(*v.ListView, 0), QStringList({ "userstate", "sex", "Orderstate" }));
        v.sortBy(0);
        EXPECT_EQ(items(*v.ListView, 0), QStringList({ "Orderstate", "sex", "userstate" }));

        // Nothing selected on the tab in view: the picker stays open.
        v.ListView->clearSelection();
        v.ButtonOk->click();
        v.PageControl->setCurrentIndex(2);
        v.ButtonOk->click();
        EXPECT_TRUE(v.isVisible());
        v.ButtonCancel->click();
    });
    EXPECT_EQ(e->grid->Cells(30, 1), "");
    EXPECT_EQ(sent("MultiSetupFieldValue"), 0);
}

TEST_F(FieldPickerTest, TheKeptValuePickerRebuildsInAnotherProjectAndOnRefresh)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_EQ(v.TreeViewDb->topLevelItem(0)->child(1)->text(0), "订单 t_order");
        v.ButtonCancel->click();
    });
    e = editorInTheShopProject(e);
    ASSERT_NE(e, nullptr);
    // The cached dictionaries are still the first project's: fetched anew.
    const int fetches = sent("DataDictionaryList");
    service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryList",
        Reply::json(R"({"code":"ok","data":[{"code":"shopstate","name":"%E7%8A%B6%E6%80%81"}]})"));
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_EQ(v.TreeViewDb->topLevelItem(0)->child(1)->text(0), "订单 shop_order");
        EXPECT_EQ(items(*v.ListView, 0), QStringList({ "shopstate" }));
        v.TreeViewDb->clear();
        v.ButtonRefresh->click();
        EXPECT_EQ(v.TreeViewDb->topLevelItem(0)->child(1)->text(0), "订单 shop_order");
        v.ButtonCancel->click();
    });
    EXPECT_EQ(sent("DataDictionaryList"), fetches + 2);
    EXPECT_TRUE(window->bLoadFormFieldValue);
}

// In another project the dictionaries cached for the first are no choice:
// a read that fails offers none of them (their codes are not this project's).
TEST_F(FieldPickerTest, InAnotherProjectAnUnreadableListOffersNoDictionaryOfTheProjectBefore)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_EQ(items(*v.ListView, 0), QStringList({ "sex", "orderstate", "userlist" }));
        v.ButtonCancel->click();
    });
    e = editorInTheShopProject(e);
    ASSERT_NE(e, nullptr);
    QCoreApplication::processEvents();
    dialogs.clear();
    Reply html;
    html.body = "<html><body>502</body></html>";
    html.contentType = "text/html";
    service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryList", html);
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_EQ(v.ListView->topLevelItemCount(), 0);
        v.ButtonCancel->click();
    });
    EXPECT_EQ(dialogs.texts(), QStringList { "加载列表失败！" });

    service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryList",
        Reply::json(R"({"code":"ok","data":[{"code":"shopstate","name":"%E7%8A%B6%E6%80%81"}]})"));
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_EQ(items(*v.ListView, 0), QStringList({ "shopstate" }));
        v.ButtonCancel->click();
    });
}

TEST_F(FieldPickerTest, FailedListsLeaveTheValuePickerEmpty)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    window->gJsonDataDictionary.reset();
    service.script(Listener::Project, "/tarnwick/DataDictionaryList", Reply::json(R"({"code":"999"})"));
    service.script(Listener::Project, "/tarnwick/FieldsList", Reply::json(R"({"code":"999"})"));
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_EQ(v.ListView->topLevelItemCount(), 0);
        QTreeWidgetItem* table = v.TreeViewDb->topLevelItem(0)->child(0);
        v.loadTableFields(table);
        EXPECT_EQ(table->childCount(), 0);
        EXPECT_TRUE(table->isExpanded());
        v.ButtonOk->click(); // nothing to take
        EXPECT_TRUE(v.isVisible());
        v.ButtonCancel->click();
    });
    // Each failed list said so.
    EXPECT_EQ(dialogs.texts(), QStringList({ "加载列表失败！", "加载字段失败！" }));
    EXPECT_EQ(e->grid->Cells(30, 1), "");
}

// The kept picker offers what the window holds at each opening: a table
// renamed by 表属性 under its new code, a dictionary another user added (and
// the dictionary page read) offered, one deleted no more.
TEST_F(FieldPickerTest, TheValuePickerOffersTheHeldListsAsTheyAreAtEachOpening)
{
    TFormFieldEdit* e = editorOnUser();
    ASSERT_NE(e, nullptr);
    TFormMain& w = *window;
    w.initDataDictionary();
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_EQ(v.TreeViewDb->topLevelItem(0)->child(1)->text(0), "订单 t_order");
        EXPECT_EQ(items(*v.ListView, 0), QStringList({ "sex", "orderstate", "userlist" }));
        v.ButtonCancel->click();
    });
    delete e;
    dialog = nullptr;

    // 表属性 of t_order: its code becomes t_purchase.
    w.TreeViewDb->setSelected(node(w, 102));
    modal.then(fillAndOk({ { "EditCode", "t_purchase" } }));
    launch(QStringLiteral("TFormNewTable"), { { "sEditSign", "edit" } });
    ASSERT_TRUE(closed()) << dialogs.texts().join('|').toStdString();
    // Another user adds paystate and deletes userlist; the dictionary page
    // reads its list again.
    testservice::StoreProject* p = store.project(testservice::demo::kProjectCode);
    ASSERT_NE(p, nullptr);
    nlohmann::ordered_json& dictionaries = p->lists[QStringLiteral("DataDictionaryList")];
    ASSERT_TRUE(dictionaries.is_array());
    for (auto it = dictionaries.begin(); it != dictionaries.end(); ++it)
        if (jsonText(*it, "code") == QLatin1String("userlist")) {
            dictionaries.erase(it);
            break;
        }
    dictionaries.push_back(
        { { "datadictionaryid", "39" }, { "code", "paystate" }, { "name", "pay" }, { "type", "0" } });
    w.initDataDictionary();

    w.TreeViewDb->setSelected(node(w, 101));
    w.TreeViewDbClick();
    e = openEditor();
    ASSERT_NE(e, nullptr);
    e->grid->setRow(2);
    valueSource(*e, [](TFormFieldValue& v) {
        EXPECT_EQ(items(*v.ListView, 0), QStringList({ "sex", "orderstate", "paystate" }));
        v.PageControl->setCurrentIndex(1);
        QTreeWidgetItem* table = v.TreeViewDb->topLevelItem(0)->child(1);
        EXPECT_EQ(table->text(0), "订单 t_purchase");
        v.loadTableFields(table);
        QTreeWidgetItem* userId = nullptr;
        for (int i = 0; i < table->childCount(); ++i)
            if (table->child(i)->text(0).endsWith(QStringLiteral(" user_id")))
                userId = table->child(i);
        ASSERT_NE(userId, nullptr);
        v.TreeViewDb->setCurrentItem(userId);
        v.ButtonOk->click();
    });
    EXPECT_EQ(e->grid->Cells(30, 2), "t_purchase.user_id");
}

} // namespace
