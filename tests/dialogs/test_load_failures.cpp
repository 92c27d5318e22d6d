// Loads a dialog makes for the user that meet a reply they cannot use, or
// none: each says so once, and an editor never saves a list it did not read.
#include "FieldEditFixture.h"
#include "ListDialogFixture.h"
#include "LoadFailureNames.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormFieldValue.h"
#include "dialogs/FormSelectField.h"
#include "dialogs/GridBatchEditor.h"
#include "mainwindow/UnitOpenProject.h"

#include <QCoreApplication>
#include <QPushButton>

using testservice::Listener;
using testservice::Reply;

namespace {

class LoadFailureTest : public ListDialogTest {
protected:
    void script(const char* op, const Reply& reply)
    {
        service.script(Listener::Project, QByteArray("/tarnwick/") + op, reply);
    }

    // The demo project on the database tab's test-data sheet.
    TFormMain& openTestData()
    {
        TFormMain& w = openDemoProject();
        w.initDb();
        w.selectPage(1);
        w.PageControlTable->setCurrentIndex(2);
        return w;
    }
    // Clicks the table with id `id` in the database tree.
    static void showTable(TFormMain& w, int id)
    {
        for (QTreeWidgetItem* n : w.TreeViewDb->allNodes())
            if (TProjectTree::nodeData(n) == id)
                w.TreeViewDb->setSelected(n);
        w.TreeViewDbClick();
    }

    nlohmann::ordered_json storedTestData()
    {
        return store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("DbTestDataList/103")];
    }
};

// The sheet's rows or fields that failed to load, whatever the reply: the
// editor says so once, its 提交 is off and refuses, and nothing is sent. Once
// the service answers again and the page reloads, the editor opened anew
// shows the stored rows and saves them as they are. The editor reads no rows
// of its own: it starts from the page's sheet.
TEST_F(LoadFailureTest, TheTestDataEditorSavesNoSheetWhoseRowsOrFieldsItNeverRead)
{
    const auto stored = storedTestData();
    ASSERT_EQ(stored.size(), 2u * 19u);
    TFormMain& w = openTestData();
    for (const char* failing : { "DbTestDataList", "FieldsList" })
        for (const Hostile& h : hostile::replies()) {
            SCOPED_TRACE(std::string(failing) + " " + h.name);
            // From another table, t_order_item (two stored records) whose
            // rows or fields do not load.
            showTable(w, 101);
            script(failing, h.reply);
            showTable(w, 103);
            told();
            dialogs.clear();
            const int saves = sent("DbTestDataNewMuti");
            const int reads = sent("DbTestDataList");

            modal.then(hold());
            launch(QStringLiteral("TFormDbTestDataEdit"));
            auto* e = held<TFormDbTestDataEdit>();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(sent("DbTestDataList"), reads);
            // The editor reads neither: it tells what the page lacks.
            const QString expected = std::string(failing) == "FieldsList" ? kFieldsUnloaded : kListUnloaded;
            EXPECT_EQ(told(), QStringList { expected });
            EXPECT_FALSE(e->ButtonOk->isEnabled());
            EXPECT_FALSE(e->ButtonApplcation->isEnabled());
            e->ButtonOk->click();
            EXPECT_FALSE(e->save(QStringLiteral("close")));
            EXPECT_FALSE(closed());
            delete dialog.data();
            EXPECT_EQ(sent("DbTestDataNewMuti"), saves);
            EXPECT_EQ(storedTestData(), stored);

            service.clearScripts();
            showTable(w, 103);
            told();
            dialogs.clear();
            const int readsAfter = sent("DbTestDataList");
            modal.then(hold());
            launch(QStringLiteral("TFormDbTestDataEdit"));
            e = held<TFormDbTestDataEdit>();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(sent("DbTestDataList"), readsAfter);
            EXPECT_EQ(told(), QStringList());
            ASSERT_TRUE(e->ButtonOk->isEnabled());
            ASSERT_EQ(e->grid->RowCount(), 4);
            EXPECT_EQ(e->grid->Cells(12, 2), "苹果");
            EXPECT_EQ(e->grid->Cells(12, 3), "香蕉");
            e->ButtonOk->click();
            EXPECT_TRUE(closed());
            EXPECT_EQ(sent("DbTestDataNewMuti"), saves + 1);
            EXPECT_EQ(storedTestData(), stored);
        }
}

// The editors' own lists under every hostile reply: the grid stays empty,
// saving is off, and the failure is told once; opened again once the service
// answers, each loads its rows and saves.
TEST_F(LoadFailureTest, AGridEditorsListThatFailsSaysSoOnceAndLoadsWhenOpenedAgain)
{
    TFormMain& w = openOn(kDictionaryPage);
    const struct {
        const char* cls;
        int page;
        int select;
        const char* list;
        const char* save;
        int rows;
        // What else shows the editor's rows.
        void (*show)(TFormMain&) = nullptr;
    } editors[] = {
        { "TFormDataDictionaryEdit", kDictionaryPage, 31, "DataDictionaryValueList",
            "DataDictionaryValueNewMuti", 2 },
        { "TFormDataDictionaryEditOther", kDictionaryPage, 33, "DataDictionaryValueListOther",
            "DataDictionaryValueNewOther", 1 },
        { "TFormErrorCodeEdit", kErrorCodePage, 0, "ErrorCodeList", "ErrorCodeNewMuti", 3 },
        { "TFormPromptEdit", kPromptPage, 0, "PromptList", "PromptNewMuti", 2 },
        { "TFormParamEdit", kInterfacePage, 0, "InterfacesDetailList", "InterfacesDetailNewMuti", 2,
            [](TFormMain& w) {
                // The login interface's POST parameters.
                selectNode(w.TreeViewInterface, 201, false);
                w.PageControlParam->setCurrentIndex(1);
                w.loadGridInterfaces();
            } },
    };
    for (const auto& ed : editors)
        for (const Hostile& h : hostile::replies()) {
            SCOPED_TRACE(std::string(ed.cls) + " " + h.name);
            w.PageControl->setCurrentIndex(ed.page);
            if (ed.select)
                selectDictionary(w, ed.select);
            if (ed.show)
                ed.show(w);
            told();
            dialogs.clear();
            script(ed.list, h.reply);
            modal.then(hold());
            launch(ed.cls);
            auto* e = held<GridBatchEditor>();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(told(), QStringList { h.told });
            EXPECT_TRUE(e->loadFailed());
            EXPECT_FALSE(e->ButtonOk->isEnabled());
            delete dialog.data();

            service.clearScripts();
            dialogs.clear();
            const int saves = sent(ed.save);
            modal.then(hold());
            launch(ed.cls);
            e = held<GridBatchEditor>();
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(told(), QStringList());
            EXPECT_EQ(e->grid->RowCount(), ed.rows + 1);
            ASSERT_TRUE(e->ButtonOk->isEnabled());
            e->ButtonOk->click();
            EXPECT_TRUE(closed());
            EXPECT_EQ(sent(ed.save), saves + 1);
        }
}

} // namespace

namespace {

// The project choice: a project list or a project's rights that cannot be
// read are told once, by the choice or, when nobody answered, by the window;
// 刷新 lists the projects once the service answers again.
TEST_F(LoadFailureTest, TheProjectChoiceTellsAnUnreadableListOrRightsOnce)
{
    TFormMain& w = openDemoProject();
    for (const Hostile& h : hostile::replies()) {
        SCOPED_TRACE(h.name);
        told();
        dialogs.clear();
        service.script(Listener::UserCentre, "/qzucenter/GetProjectList", h.reply);
        modal.then([&](QDialog& d) {
            auto& open = static_cast<TFormOpenProject&>(d);
            EXPECT_EQ(told(), QStringList { h.told });
            service.clearScripts();
            dialogs.clear();
            open.ButtonRefresh->click();
            EXPECT_EQ(told(), QStringList());
            EXPECT_GT(open.ListView->topLevelItemCount(), 1);
            return openProject(testservice::demo::kShopName)(d);
        });
        w.findChild<QAction*>("N2")->trigger();
        EXPECT_EQ(w.gProjectId, testservice::demo::kShopCode);
        EXPECT_EQ(told(), QStringList());

        service.script(Listener::Manage, "/qzmanage/ProjectDevelopInfo", h.reply);
        modal.then(openProject(testservice::demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        EXPECT_EQ(w.gProjectId, testservice::demo::kProjectCode);
        EXPECT_EQ(told(), QStringList { h.told });
        EXPECT_TRUE(w.gFuncs.isEmpty());
        service.clearScripts();
    }
    // The rights read again with the next opening.
    dialogs.clear();
    modal.then(openProject(testservice::demo::kProjectName));
    w.findChild<QAction*>("N2")->trigger();
    EXPECT_EQ(told(), QStringList());
    EXPECT_FALSE(w.gFuncs.isEmpty());
}

} // namespace

namespace {

class PickerLoadTest : public FieldEditTest {
protected:
    static QTreeWidgetItem* tableNode(QTreeWidget& tree, const QString& text)
    {
        for (QTreeWidgetItem* n : static_cast<TProjectTree&>(tree).allNodes())
            if (n->text(0) == text)
                return n;
        return nullptr;
    }
};

// The pickers an editor opens, over lists that cannot be read: the field
// picker's fields of a table and the value picker's dictionaries are told
// once, in the box the main window tells its lists in, and left empty; the
// value picker offers none of the dictionaries it listed before. The same
// click, 刷新 or the next opening loads them once the service answers again,
// each with one read.
TEST_F(PickerLoadTest, ThePickersOfAnEditorTellAListTheyCannotReadOnce)
{
    openOn(101);
    TFormFieldEdit* e = openEditor();
    ASSERT_NE(e, nullptr);
    const auto dictionaryReads = [this] { return sent("DataDictionaryList"); };
    for (const Hostile& h : hostile::replies()) {
        SCOPED_TRACE(h.name);
        const QString fieldsTold = h.told == kUnreachable ? kUnreachable : kFieldsUnloaded;
        modal.then([&](QDialog& d) {
            auto& p = static_cast<TFormSelectField&>(d);
            told();
            dialogs.clear();
            service.script(Listener::Project, "/tarnwick/FieldsList", h.reply);
            QTreeWidgetItem* order = tableNode(*p.TreeViewDb, QStringLiteral("订单"));
            EXPECT_NE(order, nullptr);
            p.TreeViewDbClick(order);
            EXPECT_EQ(told(), QStringList { fieldsTold });
            EXPECT_EQ(p.grid->Cells(1, 1), "");
            service.clearScripts();
            dialogs.clear();
            p.TreeViewDbClick(order);
            EXPECT_EQ(told(), QStringList());
            EXPECT_EQ(p.grid->Cells(1, 1), "id");
            return int(QDialog::Rejected);
        });
        e->batchAdd();

        // The dictionaries as the user has them, listed once; then 刷新.
        modal.then([&](QDialog& d) {
            auto& v = static_cast<TFormFieldValue&>(d);
            EXPECT_EQ(v.ListView->topLevelItemCount(), 3);
            told();
            dialogs.clear();
            service.script(Listener::Project, "/tarnwick/DataDictionaryList", h.reply);
            const int reads = dictionaryReads();
            v.ButtonRefresh->click();
            EXPECT_EQ(dictionaryReads(), reads + 1);
            EXPECT_EQ(told(), QStringList { h.told });
            for (const DialogCall& call : dialogs.calls())
                EXPECT_EQ(call.kind, Dialogs::Kind::Warning);
            EXPECT_EQ(v.ListView->topLevelItemCount(), 0);

            QTreeWidgetItem* table = v.TreeViewDb->topLevelItem(0)->child(0);
            dialogs.clear();
            service.script(Listener::Project, "/tarnwick/FieldsList", h.reply);
            v.loadTableFields(table);
            EXPECT_EQ(told(), QStringList { fieldsTold });
            EXPECT_EQ(table->childCount(), 0);
            v.ButtonCancel->click();
            return d.result();
        });
        e->pickValueSource();

        // Opened again: the dictionaries are read again, and 刷新 reads once.
        service.clearScripts();
        dialogs.clear();
        const int readsBefore = dictionaryReads();
        modal.then([&](QDialog& d) {
            auto& v = static_cast<TFormFieldValue&>(d);
            EXPECT_EQ(dictionaryReads(), readsBefore + 1);
            EXPECT_EQ(v.ListView->topLevelItemCount(), 3);
            v.ButtonRefresh->click();
            EXPECT_EQ(dictionaryReads(), readsBefore + 2);
            EXPECT_EQ(v.ListView->topLevelItemCount(), 3);
            v.loadTableFields(v.TreeViewDb->topLevelItem(0)->child(0));
            EXPECT_EQ(told(), QStringList());
            EXPECT_GT(v.TreeViewDb->topLevelItem(0)->child(0)->childCount(), 0);
            v.ButtonCancel->click();
            return d.result();
        });
        e->pickValueSource();
    }
}

} // namespace
