// The interface dialogs against the demo project: the parameter editor, the
// interface and folder dialogs, the description and value editors and the
// mock reply dialog: what they send, what they patch, their messages, and
// that nothing is sent for a folder taken as an interface.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FormEditDescs.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/FormInterfacesFolder.h"
#include "dialogs/FormNewInterfaces.h"
#include "dialogs/FormNewInterfacesDebug.h"
#include "dialogs/FormParamEdit.h"
#include "dialogs/InterfaceDialogRules.h"
#include "service/JsonText.h"
#include "testservice/EchoServer.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QUrl>
#include <atomic>
#include <memory>

using testservice::Listener;
using testservice::Reply;

namespace {

// Opens the interface dialogs over the demo project, works their controls and compares requests,
// page, cached JSON and messages with what is expected. The usual path is openOn to select and
// load an item, a modal step queued before launch, held to get the dialog that stayed open, then
// lastSent or sent to look into the service's request log. Failures come from replies scripted for
// one path or from a replaced backend. These have to be removed before a test relies on the
// store's own answers again. The log grows through a test, so counts are compared with one taken
// earlier.
class InterfaceDialogTest : public DialogTest {
protected:
    // The demo project open on its interface page, `id` selected and shown.
    TFormMain& openOn(int id, int page = 1)
    {
        TFormMain& w = openDemoProject();
        w.initInterfaces();
        select(w, id);
        // The parameter editor takes its kind from this page: the tests expect "get" for index 0,
        // "post" for 1 and "headers" for 2.
        w.PageControlParam->setCurrentIndex(page);
        w.autoChangeParamTabindex = false;
        w.loadGridInterfaces();
        return w;
    }

    // Folders and interfaces are looked up alike by their id, such as 21 and 201. The first match
    // wins, and an unknown id gives nullptr.
    static QTreeWidgetItem* node(TFormMain& w, int id)
    {
        for (QTreeWidgetItem* n : w.TreeViewInterface->allNodes())
            if (TProjectTree::nodeData(n) == id)
                return n;
        return nullptr;
    }
    // Changes the selection only. Tests that need the page to follow call loadGridInterfaces or
    // emit Click afterwards.
    static void select(TFormMain& w, int id) { w.TreeViewInterface->setSelected(node(w, id)); }

    // Matches the end of the path with its slash, so "InterfacesUpdate" does not pick up
    // "InterfacesUpdateSingle". The bodies keep the log's order, which makes back() the latest
    // one.
    std::vector<QByteArray> bodies(const char* op) const
    {
        std::vector<QByteArray> out;
        for (const auto& r : service.requests(Listener::Project))
            if (r.path().endsWith(QByteArray("/") + op))
                out.push_back(r.body);
        return out;
    }
    // Counts from the start of the test, including what openOn and earlier steps sent.
    int sent(const char* op) const { return int(bodies(op).size()); }
    // Form member `key` of `body`, decoded as the service decodes it.
    static QString formValue(const QByteArray& body, const char* key)
    {
        // The body is split before decoding, so an encoded ampersand inside a value does not cut
        // it. A plus turns into %20 first, because percent decoding leaves it alone: "a+b%2Bc"
        // becomes "a b+c".
        for (const QByteArray& pair : body.split('&'))
            if (pair.startsWith(QByteArray(key) + "="))
                return QUrl::fromPercentEncoding(pair.mid(int(qstrlen(key)) + 1).replace('+', "%20"));
        return QStringLiteral("<none>");
    }
    QString lastSent(const char* op, const char* key) const
    {
        const auto b = bodies(op);
        return b.empty() ? QStringLiteral("<not sent>") : formValue(b.back(), key);
    }

    static QStringList column(const TJStringDataGrid& g, int col)
    {
        QStringList out;
        // Starts below the fixed rows, so the headings are not part of the result.
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            out << g.Cells(col, r);
        return out;
    }

    TFormParamEdit* openParamEdit()
    {
        // The hold step is queued first, since launch is what brings the dialog up. The caller
        // gets the dialog still open, and a test that opens several deletes each before the next.
        modal.then(hold());
        launch("TFormParamEdit");
        return held<TFormParamEdit>();
    }

    static void setCodes(TJStringDataGrid& g, const QStringList& codes)
    {
        // One row more than there are codes, for the heading in row 0. Code number 0 therefore
        // lands in row 1, and the expected rows of the duplicate test are counted that way.
        g.setRowCount(int(codes.size()) + 1);
        for (int r = 0; r < codes.size(); ++r) {
            // Blanks the whole row first, so values left from the loaded parameters cannot travel
            // along with the new codes.
            for (int c = 0; c < g.ColCount(); ++c)
                g.setCells(c, r + 1, QString());
            g.setCells(1, r + 1, codes[r]);
        }
    }
};

// A newline ends a line and does not open another one. "a\n\n" is therefore two lines, "a" and a
// blank one, and gives "a\r\n\r\n", while "a" without a newline still gets its ending. Empty text
// has no line and stays empty.
TEST(InterfaceDialogRules, MemoLinesEndInCrLfAndSurviveARoundTrip)
{
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },
        { "a", "a\r\n" },
        { "a\nb", "a\r\nb\r\n" },
        { "a\nb\n", "a\r\nb\r\n" },
        { "\n", "\r\n" },
        { "a\n\n", "a\r\n\r\n" },
    };
    for (const auto& [memo, stored] : cases) {
        SCOPED_TRACE(memo);
        const QString text = interfacedialogs::memoLines(QString::fromUtf8(memo));
        EXPECT_EQ(text, QString::fromUtf8(stored));
        // Showing stored text and saving it again has to give the same text; otherwise each save
        // of an untouched text would change it.
        EXPECT_EQ(interfacedialogs::memoLines(interfacedialogs::memoShownLines(text)), text);
    }
}

// Follows a new row from the editor to the service and back to the page. The three added cells are
// chosen for the changes they undergo on that way, so the page's grid is compared with the
// converted text and not with what was typed.
TEST_F(InterfaceDialogTest, ParamEditorLoadsTheOpenKindAndSavesItBackToThePage)
{
    TFormMain& w = openOn(201, 1);
    TFormParamEdit* e = openParamEdit();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sParamType, "post");
    EXPECT_EQ(e->grid->ColCount(), 37);
    EXPECT_EQ(column(*e->grid, 1), QStringList({ "username", "password" }));
    EXPECT_EQ(column(*e->grid, 3), QStringList({ "用户名", "密码" }));
    EXPECT_EQ(column(*e->grid, 5), QStringList({ "", "" })); // "0" shown blank

    // The old row count is also the index of the row about to be added: heading plus two
    // parameters is 3, and the grid grows to 4.
    const int row = e->grid->RowCount();
    e->grid->setRowCount(row + 1);
    e->grid->setCells(1, row, QStringLiteral(" page size"));
    e->grid->setCells(2, row, QStringLiteral("值 \\ \"q\""));
    e->grid->setCells(3, row, QStringLiteral("页大小"));
    e->ButtonOk->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(lastSent("InterfacesDetailNewMuti", "paramType"), "post");
    // The page shows the saved rows and stays on the form page.
    EXPECT_EQ(w.PageControlParam->currentIndex(), 1);
    EXPECT_EQ(column(*w.gridParamPost, 1), QStringList({ "username", "password", "pagesize" }));
    // Straight double quotes arrive as “, the closing one included, and the backslash is kept. In
    // the column before, " page size" lost its leading and its inner space.
    EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "demo", "demo123", "值 \\ “q“" }));
    // Saving the post kind must leave the other kinds alone, so the header grid still has its one
    // row.
    EXPECT_EQ(column(*w.gridHeaders, 1), QStringList({ "TerminalSource" }));
}

// Codes are compared in the form in which they are sent, ignoring case. Two cells that look
// different can thus collide, and the message names the later cell's converted code.
TEST_F(InterfaceDialogTest, ParamEditorRefusesDuplicateCodesAsTheyWouldBeSent)
{
    openOn(203, 0);
    struct Case {
        QStringList codes;
        const char* message; // empty: saved
        int currentRow;
        QStringList stored;
    };
    // The current row is the later twin's index plus the heading: "id" is the third code, so row
    // 3. In the second case row 1 pairs with row 4, which is reported although rows 2 and 3 also
    // match. Spaces are dropped and the comma becomes its full-width form before comparing. Blank
    // codes are no duplicates; their rows are left out of what is stored.
    const Case cases[] = {
        { { "Id", "x", "id" }, "代码重复：id", 3, {} },
        // The pair of the first row that has a twin, before any later pair.
        { { "A", "B", "B", "a" }, "代码重复：a", 4, {} },
        { { "a b", "ab" }, "代码重复：ab", 2, {} },
        { { "x,y", "x，y" }, "代码重复：x，y", 2, {} },
        { { "", "  ", "k" }, "", 0, { "k" } },
        { { "", "" }, "", 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.join('|').toStdString());
        dialogs.clear();
        const int before = sent("InterfacesDetailNewMuti");
        TFormParamEdit* e = openParamEdit();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->sParamType, "get");
        setCodes(*e->grid, c.codes);
        // Applies instead of pressing OK, so the dialog remains and its grid can be compared after
        // a save as well as after a refusal.
        e->ButtonApplcation->click();
        if (*c.message) {
            EXPECT_EQ(dialogs.texts(), QStringList({ c.message }));
            EXPECT_EQ(e->grid->Row(), c.currentRow);
            EXPECT_EQ(sent("InterfacesDetailNewMuti"), before);
            // A refusal leaves the cells as typed: the conversion is used for the comparison and
            // is not written back.
            EXPECT_EQ(column(*e->grid, 1), c.codes);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList());
            const auto b = bodies("InterfacesDetailNewMuti");
            ASSERT_EQ(int(b.size()), before + 1);
            // Two layers come off before parsing: formValue undoes the form encoding,
            // decodeChineseStr the service's own text encoding. The rows are then in the "data"
            // array.
            const auto list = nlohmann::ordered_json::parse(
                FormFunction->decodeChineseStr(formValue(b.back(), "insertList")).toStdString());
            QStringList codes;
            for (const auto& r : list["data"])
                codes << jsonText(r, "code");
            EXPECT_EQ(codes, c.stored);
        }
        delete e;
    }
}

// The tool bar and the grid have to be inside the only tab page, while the OK button has to stay
// outside the tab widget.
TEST_F(InterfaceDialogTest, ParamEditorKeepsItsToolBarAndGridOnThePageContent)
{
    openOn(201, 1);
    TFormParamEdit* e = openParamEdit();
    ASSERT_NE(e, nullptr);
    auto* pages = e->findChild<QTabWidget*>(QStringLiteral("PageControl"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 1);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("内容"));
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(e->ToolBar));
    EXPECT_TRUE(pages->widget(0)->isAncestorOf(e->grid));
    EXPECT_FALSE(pages->isAncestorOf(e->ButtonOk));
}

// A refused save has to leave the dialog open with the typed value in place. Code "999" has its
// own message; "210" and an empty code share the general one.
TEST_F(InterfaceDialogTest, ParamEditorFailuresKeepTheRows)
{
    openOn(201, 2);
    const std::pair<const char*, const char*> cases[]
        = { { "999", "读写数据库错误！" }, { "210", "建接口失败" }, { "", "建接口失败" } };
    for (const auto& [code, message] : cases) {
        SCOPED_TRACE(code);
        service.script(Listener::Project, "/tarnwick/InterfacesDetailNewMuti",
            Reply::json(QByteArray(R"({"code":")") + code + R"("})"));
        dialogs.clear();
        TFormParamEdit* e = openParamEdit();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->sParamType, "headers");
        // Changes a value so that the check after the refusal tells typed text from text loaded
        // again.
        e->grid->setCells(2, 1, QStringLiteral("changed"));
        e->ButtonOk->click();
        EXPECT_EQ(dialogs.texts(), QStringList({ message }));
        EXPECT_FALSE(closed());
        EXPECT_EQ(e->grid->Cells(2, 1), "changed");
        delete e;
    }
    // The save replies are removed before the list reply is scripted, so the second half sees a
    // failing load and nothing else.
    service.clearScripts();
    // A failed list says so and saves nothing: the empty grid would wipe the
    // kind.
    service.script(Listener::Project, "/tarnwick/InterfacesDetailList", Reply::json(R"({"code":"999"})"));
    dialogs.clear();
    TFormParamEdit* e = openParamEdit();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(dialogs.texts(), QStringList { "加载列表失败！" });
    EXPECT_FALSE(e->ButtonOk->isEnabled());
    service.clearScripts();
}

// Parameters that come as arrays instead of objects cannot be shown: the
// editor saves nothing, and the interface keeps its post parameters.
TEST_F(InterfaceDialogTest, ParamEditorSavesNothingOverRowsThatAreNoObjects)
{
    openOn(201, 1);
    // A copy, since auto drops any reference; a write made later would show up as a difference
    // from it.
    const auto stored = store.project(testservice::demo::kProjectCode)->lists;
    // The reply is valid JSON with code "ok", so only the shape of its rows can make the load
    // fail.
    service.script(Listener::Project, "/tarnwick/InterfacesDetailList",
        Reply::json(R"({"code":"ok","data":[["1","username","demo"],["2","password","demo123"]]})"));
    TFormParamEdit* e = openParamEdit();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->sParamType, "post");
    EXPECT_TRUE(e->loadFailed());
    EXPECT_FALSE(e->ButtonOk->isEnabled());
    EXPECT_FALSE(e->ButtonApplcation->isEnabled());
    e->ButtonOk->click();
    // Called directly as well, because Qt ignores click() on a disabled button. The refusal must
    // be in save itself and not only in the button's state.
    EXPECT_FALSE(e->save(QStringLiteral("close")));
    ASSERT_FALSE(closed());
    delete e;
    service.clearScripts();
    EXPECT_EQ(sent("InterfacesDetailNewMuti"), 0);
    EXPECT_EQ(store.project(testservice::demo::kProjectCode)->lists, stored);
}

// Drives the tool bar through its actions. Freezing and folding are toggles, so each is triggered
// twice and the second time has to bring the original column layout back.
TEST_F(InterfaceDialogTest, FreezeFoldAndMultiAddWithoutThePicker)
{
    openOn(201, 1);
    TFormParamEdit* e = openParamEdit();
    ASSERT_NE(e, nullptr);
    // Returns a list and not one action, because a text can occur twice on the tool bar, as "增加"
    // does. An index into the result picks the one meant.
    auto tool = [e](const QString& text) {
        QList<QAction*> found;
        for (QAction* a : e->ToolBar->actions())
            if (a->text() == text)
                found << a;
        return found;
    };
    ASSERT_EQ(tool("冻结").size(), 1);
    // Freezing raises the fixed columns from 1 to 4 and widens columns 1 to 3, which are then
    // fixed; the second trigger restores both.
    tool("冻结")[0]->trigger();
    EXPECT_EQ(e->grid->FixedCols(), 4);
    EXPECT_EQ((QList<int> { e->grid->ColWidths(1), e->grid->ColWidths(2), e->grid->ColWidths(3) }),
        (QList<int> { 400, 100, 200 }));
    tool("冻结")[0]->trigger();
    EXPECT_EQ(e->grid->FixedCols(), 1);
    EXPECT_EQ((QList<int> { e->grid->ColWidths(1), e->grid->ColWidths(2), e->grid->ColWidths(3) }),
        (QList<int> { 100, 60, 100 }));

    ASSERT_EQ(tool("本列反选").size(), 1);
    tool("本列反选")[0]->trigger();
    EXPECT_EQ(e->grid->ColWidths(4), 29); // 70 folds to 35 - 6
    EXPECT_EQ(e->grid->ColWidths(22), 40); // beyond the fold range
    tool("本列反选")[0]->trigger();
    EXPECT_EQ(e->grid->ColWidths(4), 70);

    // The first "增加" is multi-add: the field picker, aimed at this editor.
    ASSERT_EQ(tool("增加").size(), 2);
    dialogs.clear();
    QString pickerSign;
    // Reads the property while the picker exists and then rejects it, so no field is taken over.
    // The step captures pickerSign by reference, so the variable has to outlive the trigger below.
    modal.then([&pickerSign](QDialog& d) {
        pickerSign = d.property("sourceSign").toString();
        return int(QDialog::Rejected);
    });
    tool("增加")[0]->trigger();
    EXPECT_EQ(pickerSign, "ParamEdit");
    EXPECT_EQ(dialogs.texts(), QStringList());
    const int rows = e->grid->RowCount();
    // The second action adds a row directly, without a dialog, so the count grows by exactly one.
    tool("增加")[1]->trigger();
    EXPECT_EQ(e->grid->RowCount(), rows + 1);
    delete e;
}

// With a folder selected there is no interface to load or save. Each dialog still opens, but its
// OK button, and Apply where the test looks at it, has to be disabled.
TEST_F(InterfaceDialogTest, AFolderSelectedDisablesEverySave)
{
    openOn(21, 1);
    // Counts requests of every operation, taken after openOn, so a read made by one of the dialogs
    // would fail the test just as a write would.
    const int before = int(service.requests(Listener::Project).size());
    modal.then(hold());
    launch("TFormParamEdit");
    auto* p = held<TFormParamEdit>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->ButtonOk->isEnabled());
    EXPECT_FALSE(p->ButtonApplcation->isEnabled());
    delete p;
    modal.then(hold());
    launch("TFormEditDescs");
    auto* d = held<TFormEditDescs>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->ButtonOk->isEnabled());
    EXPECT_FALSE(d->ButtonApplcation->isEnabled());
    delete d;
    modal.then(hold());
    launch("TFormInterfaceValue", { { "sign", "get" } });
    auto* v = held<TFormInterfaceValue>();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->ButtonOk->isEnabled());
    delete v;
    // Both modes are tried, since creating a mock reply needs an interface just as editing one
    // does.
    for (const char* mode : { "new", "edit" }) {
        modal.then(hold());
        launch("TFormNewInterfacesDebug", { { "sEditSign", mode } });
        auto* m = held<TFormNewInterfacesDebug>();
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->ButtonOk->isEnabled());
        delete m;
    }
    modal.then(hold());
    launch("TFormNewInterfaces", { { "sEditSign", "edit" } });
    auto* i = held<TFormNewInterfaces>();
    ASSERT_NE(i, nullptr);
    EXPECT_FALSE(i->ButtonOk->isEnabled());
    delete i;
    EXPECT_EQ(int(service.requests(Listener::Project).size()), before);
}

TEST_F(InterfaceDialogTest, NewInterfaceGoesIntoTheSelectedFolderOrBesideTheSelectedInterface)
{
    struct Case {
        int selected;
        const char* folder;
        int parentNode;
    };
    // Folder 22 takes the new interface itself; for interface 202 it goes into the folder that
    // holds it, 21. The id is text in the request and a number in the tree.
    const Case cases[] = { { 22, "22", 22 }, { 202, "21", 21 } };
    TFormMain& w = openOn(21);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        select(w, c.selected);
        // This sign puts the name before the code in the label, which the label check below
        // depends on.
        w.gTreeInterfacesShowSign = QStringLiteral("namecode");
        const QString code = QStringLiteral("api%1").arg(c.selected);
        // Fields are filled by object name and OK is pressed. The name of two spaces has to be
        // accepted and kept as it is.
        modal.then(fillAndOk({ { "EditCode", code }, { "EditName", "  " }, { "EditPath", "p/" },
            { "ComboBoxInterfactype", "PUT" }, { "EditModelName", "m\"1" } }));
        launch("TFormNewInterfaces", { { "sEditSign", "new" } });
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList());
        EXPECT_EQ(lastSent("InterfacesNew", "folderid"), c.folder);
        EXPECT_EQ(lastSent("InterfacesNew", "interfacename"), FormFunction->encodeChineseStr("  "));
        QTreeWidgetItem* added = w.TreeViewInterface->Selected();
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(TProjectTree::nodeData(added), w.newInterfaceId);
        EXPECT_EQ(TProjectTree::nodeImage(added), 2);
        // Three spaces: two are the name, one separates it from the code, so folder 22 gives "
        // api22".
        EXPECT_EQ(added->text(0), "   " + code);
        EXPECT_EQ(TProjectTree::nodeData(added->parent()), c.parentNode);
        const auto& folder
            = *itemrules::findById(itemrules::dataOf(w.gJsonInterfacesFolder), "folderid", c.parentNode);
        const auto& element = folder["interfaces"].back();
        // Comparing the dumps checks the order of the members as well as their values, because
        // ordered_json keeps insertion order. The id serves as the order number too.
        EXPECT_EQ(element.dump(),
            nlohmann::ordered_json(
                { { "interfaceid", std::to_string(w.newInterfaceId) },
                    { "interfacecode", code.toStdString() },
                    { "interfacename", FormFunction->encodeChineseStr("  ").toStdString() },
                    { "interfactype", "PUT" }, { "path", "p/" }, { "modelName", "m\"1" },
                    { "ordernumber", std::to_string(w.newInterfaceId) },
                    { "createtime", "2026-12-12 09:30:15" }, { "updatetime", "2026-12-12 09:30:15" },
                    { "base", "0" }, { "basetime", "" } })
                .dump());
        // The page shows the new interface.
        EXPECT_EQ(w.current_Interfacecode, code);
    }
}

TEST_F(InterfaceDialogTest, EditedInterfaceIsRelabelledAndPatchedWithoutAReload)
{
    // The same edit is saved four times, once for each label style, and only the display sign
    // changes in between. The label has to come from the dialog's input, as the unchanged
    // InterfacesList count shows.
    TFormMain& w = openOn(202);
    const std::pair<const char*, const char*> labels[] = { { "code", "getUser2" },
        { "codename", "getUser2 用户\"" }, { "namecode", "用户\" getUser2" }, { "name", "用户\"" } };
    for (const auto& [sign, label] : labels) {
        SCOPED_TRACE(sign);
        w.gTreeInterfacesShowSign = QString::fromLatin1(sign);
        const int lists = sent("InterfacesList");
        modal.then(fillAndOk({ { "EditCode", "getUser2" }, { "EditName", "用户\"" } }));
        launch("TFormNewInterfaces", { { "sEditSign", "edit" } });
        ASSERT_TRUE(closed());
        EXPECT_EQ(node(w, 202)->text(0), QString::fromUtf8(label));
        EXPECT_EQ(sent("InterfacesList"), lists);
    }
    EXPECT_EQ(lastSent("InterfacesUpdate", "interfaceid"), "202");
    // The method was not among the filled fields, so it goes out as the dialog loaded it.
    EXPECT_EQ(lastSent("InterfacesUpdate", "interfactype"), "GET"); // loaded, kept
    // Looks in two steps, folder 21 in the cached data first and then entry 202 in its
    // "interfaces". The path checked below was not edited and has to survive the patch.
    const auto* e = itemrules::findById(
        itemrules::arrayOf(
            itemrules::findById(itemrules::dataOf(w.gJsonInterfacesFolder), "folderid", 21), "interfaces"),
        "interfaceid", 202);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(jsonText(*e, "interfacecode"), "getUser2");
    EXPECT_EQ(jsonDecoded(*e, "interfacename"), "用户\"");
    EXPECT_EQ(jsonText(*e, "path"), "user/");
}

// 编辑 of the interface the page shows, then 发送: the page shows, and the
// request goes to, the code, path and method the interface now has; a value
// typed into the page's grids and not sent yet stays.
TEST_F(InterfaceDialogTest, AnEditOfTheShownInterfaceIsWhatTheNextSendCalls)
{
    testservice::EchoServer echo;
    TFormMain& w = openOn(201, 1);
    w.ComboBoxSelType->setCurrentText("text");
    w.ComboBoxIp->lineEdit()->clear();
    // Sent as key events, so whatever reacts to a user's typing runs as it would in use.
    QTest::keyClicks(w.ComboBoxIp->lineEdit(), echo.baseAddress());
    // The URL is address, path and code put together. With path "api/" and code "login" the server
    // is therefore called at "/api/login".
    ASSERT_EQ(w.EditUrl->text(), echo.baseAddress() + "user/login");
    ASSERT_EQ(w.gridParamPost->Cells(1, 1), "username");
    // Typed once, before the first edit, and not sent until the second case. It has to survive the
    // edits in between.
    w.gridParamPost->setCells(2, 1, QStringLiteral("typed"));
    // The cases build on each other, each editing what the one before left. Only the POST case
    // expects a body, made from the grid as "username=typed&password=demo123"; GET and DELETE
    // expect none.
    const struct {
        const char* code;
        const char* method;
        const char* path;
        const char* target;
        const char* body;
    } cases[] = {
        { "login", "GET", "api/", "/api/login", "" },
        { "signin", "POST", "auth/v2/", "/auth/v2/signin", "username=typed&password=demo123" },
        { "signin", "DELETE", "auth/v2/", "/auth/v2/signin", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        modal.then(fillAndOk({ { "EditCode", QString::fromLatin1(c.code) },
            { "ComboBoxInterfactype", QString::fromLatin1(c.method) },
            { "EditPath", QString::fromLatin1(c.path) } }));
        launch("TFormNewInterfaces", { { "sEditSign", "edit" } });
        ASSERT_TRUE(closed());
        EXPECT_EQ(lastSent("InterfacesUpdate", "path"), c.path);
        EXPECT_EQ(w.ComboBoxInterfactype->currentText().toStdString(), c.method);
        EXPECT_EQ(w.current_Interfacecode.toStdString(), c.code);
        EXPECT_EQ(w.current_InterfacePath.toStdString(), c.path);
        EXPECT_EQ(w.EditUrl->text().toStdString(), (echo.baseAddress() + c.path + c.code).toStdString());
        EXPECT_EQ(w.gridParamPost->Cells(2, 1), "typed");

        // The server's log runs through the cases, so the size is taken first. Asserting one more
        // entry also makes sure that back() belongs to this send.
        const std::size_t before = echo.requests().size();
        w.ButtonSend->click();
        const auto got = echo.requests();
        ASSERT_EQ(got.size(), before + 1) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(got.back().method.toStdString(), c.method);
        EXPECT_EQ(got.back().target.toStdString(), c.target);
        EXPECT_EQ(got.back().body.toStdString(), c.body);
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// An edit the service refuses, and an edit of an interface the page does not
// show (its read failed when it was clicked), leave the page and what 发送
// would call as they were.
TEST_F(InterfaceDialogTest, ARefusedEditOrAnEditOfAnInterfaceNotShownLeavesThePage)
{
    TFormMain& w = openOn(201, 1);
    // The four values that say what a send would call. The lambda reads the window anew on each
    // call, so before and after can be compared.
    const auto page = [&w] {
        return QStringList { w.EditUrl->text(), w.ComboBoxInterfactype->currentText(),
            w.current_Interfacecode, w.current_InterfacePath };
    };
    // The URL is left out of this check, because it begins with whatever address the address box
    // holds.
    const QStringList shown = page();
    ASSERT_EQ(shown.mid(1), QStringList({ "POST", "login", "user/" }));

    service.script(Listener::Project, "/tarnwick/InterfacesUpdate", Reply::json(R"({"code":"210"})"));
    modal.then(
        fillAndOk({ { "EditCode", "signin" }, { "ComboBoxInterfactype", "GET" }, { "EditPath", "api/" } }));
    launch("TFormNewInterfaces", { { "sEditSign", "edit" } });
    service.clearScripts();
    // The refused dialog is still open; it is taken and deleted before the next one is launched.
    delete held<TFormNewInterfaces>();
    EXPECT_EQ(dialogs.texts(), QStringList({ "代码重复！" }));
    EXPECT_EQ(page(), shown);

    // Makes the click's read fail. Item 202 is then selected in the tree while the page shows no
    // interface, and selection and page have to differ for the second half.
    service.script(Listener::Project, "/tarnwick/InterfacesList", Reply::json(R"({"code":"999"})"));
    select(w, 202);
    emit w.TreeViewInterface->Click();
    // Removed before the edit, which has to reach the store and succeed.
    service.clearScripts();
    ASSERT_EQ(w.shownInterfaceId(), "");
    const QStringList none = page();
    // The page with nothing shown: the method box falls back to POST and the other values are
    // empty.
    ASSERT_EQ(none, QStringList({ "", "POST", "", "" }));
    modal.then(fillAndOk(
        { { "EditCode", "getUser2" }, { "ComboBoxInterfactype", "DELETE" }, { "EditPath", "api/" } }));
    launch("TFormNewInterfaces", { { "sEditSign", "edit" } });
    ASSERT_TRUE(closed());
    EXPECT_EQ(lastSent("InterfacesUpdate", "interfaceid"), "202");
    EXPECT_EQ(lastSent("InterfacesUpdate", "path"), "api/");
    // The edit went to the selected 202, but the page must not take its values over, since it does
    // not show that interface.
    EXPECT_EQ(page(), none);
}

// One reply code means something different to each dialog, so each round sends the same code to
// four operations and expects four messages.
TEST_F(InterfaceDialogTest, ReplyCodesGiveEachDialogsMessageAndKeepItOpen)
{
    TFormMain& w = openOn(201);
    struct Case {
        const char* code;
        const char* interface;
        const char* folder;
        const char* descs;
        const char* mock;
    };
    // Code "210" is a duplicate code for an interface and a duplicate name for a mock reply, but
    // nothing special for a folder, which uses "211". The empty code matches no special case, so
    // each dialog falls back to its general message.
    const Case cases[] = {
        { "210", "代码重复！", "建文件夹失败", "修改说明失败", "名称重复！" },
        { "211", "建接口失败", "名称重复！", "修改说明失败", "建模拟失败" },
        { "212", "建接口失败", "建文件夹失败", "对象不存在！", "建模拟失败" },
        { "999", "建接口失败", "建文件夹失败", "修改说明失败", "读写数据库错误！" },
        { "", "建接口失败", "建文件夹失败", "修改说明失败", "建模拟失败" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const Reply reply = Reply::json(QByteArray(R"({"code":")") + c.code + R"("})");
        for (const char* op :
            { "InterfacesUpdate", "InterfacesFolderNew", "InterfacesUpdateSingle", "InterfacesDebugNew" })
            service.script(Listener::Project, QByteArray("/tarnwick/") + op, reply);
        // Selected anew in each round, because the folder step of the round before can have
        // rebuilt the tree.
        select(w, 201);
        dialogs.clear();
        modal.then(fillAndOk({ { "EditCode", "c" }, { "EditName", "n" } }));
        launch("TFormNewInterfaces", { { "sEditSign", "edit" } });
        auto* i = held<TFormNewInterfaces>();
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->EditCode->text(), "c");
        delete i;
        modal.then(fillAndOk({ { "EditName", "夹" } }));
        launch("TFormInterfacesFolder", { { "sEditSign", "new" } });
        auto* f = held<TFormInterfacesFolder>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->EditName->text(), "夹");
        delete f;
        modal.then(hold());
        launch("TFormEditDescs");
        auto* d = held<TFormEditDescs>();
        ASSERT_NE(d, nullptr);
        d->RichEditDescs->setPlainText(QStringLiteral("新说明"));
        d->ButtonOk->click();
        EXPECT_FALSE(closed());
        EXPECT_EQ(d->RichEditDescs->toPlainText(), "新说明");
        delete d;
        // A folder create without a readable reply read the tree again,
        // which empties the tabs that load when shown.
        w.initInterfacesDebug(); // its mock replies shown, as their tab does
        modal.then(fillAndOk({ { "EditName", "m" }, { "EditExpressions", "a=1" }, { "memoDesc", "{}" } }));
        launch("TFormNewInterfacesDebug", { { "sEditSign", "new" } });
        auto* m = held<TFormNewInterfacesDebug>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->memoDesc->toPlainText(), "{}");
        delete m;
        // One message from each dialog in the order they were opened, with nothing extra from a
        // retry or a reload.
        EXPECT_EQ(dialogs.texts(), QStringList({ c.interface, c.folder, c.descs, c.mock }));
    }
    service.clearScripts();
}

TEST_F(InterfaceDialogTest, FoldersAreAddedAtTheTopOrUnderTheSelectedFolder)
{
    TFormMain& w = openOn(21);
    struct Case {
        const char* sub;
        const char* name;
        const char* parent;
    };
    // Only "sub" puts the folder under the selected one. An empty sign and an unknown one such as
    // "x" both create it at the top, with parent "0".
    const Case cases[] = { { "", "顶层", "0" }, { "sub", "子", "21" }, { "x", "另一个", "0" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        // Needed in each round: the folder just created becomes the selection, so without this the
        // "sub" case would land under the first new folder.
        select(w, 21);
        modal.then(fillAndOk({ { "EditName", c.name } }));
        launch("TFormInterfacesFolder", { { "sEditSign", "new" }, { "sSubSign", c.sub } });
        ASSERT_TRUE(closed());
        EXPECT_EQ(lastSent("InterfacesFolderNew", "pareantid"), c.parent);
        QTreeWidgetItem* added = w.TreeViewInterface->Selected();
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->text(0), QString::fromUtf8(c.name));
        EXPECT_EQ(TProjectTree::nodeData(added), w.newFolderId);
        // The first character is enough to tell the two parents apart, "0" and "21".
        if (*c.parent == '0') {
            EXPECT_EQ(added->parent(), nullptr);
            EXPECT_EQ(w.TreeViewInterface->topLevelItem(w.TreeViewInterface->topLevelItemCount() - 1), added);
        } else {
            ASSERT_NE(added->parent(), nullptr);
            EXPECT_EQ(added->parent()->child(added->parent()->childCount() - 1), added);
        }
        // The cached folders form one flat list. A subfolder is appended at its end like a top
        // folder, and only "pareantid" records where it belongs.
        const auto& element = itemrules::dataOf(w.gJsonInterfacesFolder)->back();
        EXPECT_EQ(element.dump(),
            nlohmann::ordered_json(
                { { "folderid", std::to_string(w.newFolderId) }, { "pareantid", c.parent },
                    { "foldername", FormFunction->encodeChineseStr(c.name).toStdString() },
                    { "ordernumber", std::to_string(w.newFolderId) }, { "createtime", "2026-12-12 093015" },
                    { "updatetime", "2026-12-12 093015" }, { "userid", w.gUserId.toStdString() },
                    { "interfaces", nlohmann::ordered_json::array() } })
                .dump());
    }
    // A sibling's name is refused; the rename keeps its input and focus.
    select(w, 21);
    modal.then(fillAndOk({ { "EditName", "订单" } }));
    launch("TFormInterfacesFolder", { { "sEditSign", "edit" } });
    auto* f = held<TFormInterfacesFolder>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dialogs.texts().last(), "名称重复！");
    EXPECT_EQ(f->EditName->text(), "订单");
    f->EditName->setText(QStringLiteral("用户2"));
    // Presses OK again in the same dialog, so a refusal must leave it ready for another try.
    f->ButtonOk->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(node(w, 21)->text(0), "用户2");
    EXPECT_EQ(jsonDecoded(*itemrules::findById(itemrules::dataOf(w.gJsonInterfacesFolder), "folderid", 21),
                  "foldername"),
        "用户2");
    // The service has every folder: the tree built anew shows them.
    w.initInterfaces();
    EXPECT_NE(findTreeNode(*w.TreeViewInterface, QStringLiteral("子")), nullptr);
}

TEST_F(InterfaceDialogTest, DescriptionSavesItsLinesAndFormatsSelectedJson)
{
    TFormMain& w = openOn(201);
    modal.then(hold());
    launch("TFormEditDescs");
    auto* d = held<TFormEditDescs>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->RichEditDescs->toPlainText(), "用户登录，返回令牌。");
    // Mixes prose and JSON, so that formatting must touch only the selected part. Quotes,
    // backslash and emoji have to come through the save as well.
    const QString text = QStringLiteral("说明 \"引号\" \\ 😀\n{\"a\":[1,2]}");
    d->RichEditDescs->setPlainText(text);
    // Select the JSON on the second line.
    QTextCursor cursor = d->RichEditDescs->textCursor();
    // Cursor positions and QString indexes both count UTF-16 units, and the line break counts as
    // one in both. The emoji takes two units in each, so indexOf gives the right position.
    cursor.setPosition(int(text.indexOf('{')));
    cursor.setPosition(int(text.size()), QTextCursor::KeepAnchor);
    d->RichEditDescs->setTextCursor(cursor);
    d->checkAndFormat();
    EXPECT_EQ(dialogs.texts(), QStringList());
    const QString formatted = d->RichEditDescs->toPlainText();
    EXPECT_TRUE(formatted.startsWith(QStringLiteral("说明 \"引号\" \\ 😀\n{\n"))) << formatted.toStdString();
    EXPECT_TRUE(formatted.contains(QStringLiteral("\"a\""))) << formatted.toStdString();

    // Not JSON: refused, text untouched.
    d->RichEditDescs->selectAll();
    d->checkAndFormat();
    EXPECT_EQ(dialogs.texts(), QStringList({ "json格式不正确！" }));
    EXPECT_EQ(d->RichEditDescs->toPlainText(), formatted);
    // The formatter silent after a good check: the selection stays.
    Reply silent;
    silent.body = QByteArray();
    silent.contentType = "text/plain";
    service.script(Listener::Project, "/tarnwick/FormatJson", silent);
    d->RichEditDescs->setPlainText(QStringLiteral("[1]"));
    d->RichEditDescs->selectAll();
    d->checkAndFormat();
    EXPECT_EQ(dialogs.texts().last(), "网络错误！");
    // Text of a single line is used because selectedText separates lines with a character of its
    // own and not with a newline.
    EXPECT_EQ(d->RichEditDescs->textCursor().selectedText(), "[1]");
    service.clearScripts();

    d->RichEditDescs->setPlainText(text);
    // Apply saves and leaves the editor open; OK then saves and closes it.
    d->ButtonApplcation->click();
    EXPECT_FALSE(closed());
    EXPECT_EQ(lastSent("InterfacesUpdateSingle", "updateField"), "descs");
    d->ButtonOk->click();
    EXPECT_TRUE(closed());
    // Right after the save the page shows the text as typed. The line ending at its end appears
    // only once the page is read again, as the next check shows.
    EXPECT_EQ(w.RichEditDescs->toPlainText(), text);
    // The service keeps the lines, each ending in CR LF, and the page shows them.
    w.loadGridInterfaces();
    EXPECT_EQ(w.RichEditDescs->toPlainText().replace("\r\n", "\n"), text + "\n");
    // Opened and saved again, the text does not grow.
    modal.then(fillAndOk({}));
    launch("TFormEditDescs");
    ASSERT_TRUE(closed());
    w.loadGridInterfaces();
    EXPECT_EQ(w.RichEditDescs->toPlainText().replace("\r\n", "\n"), text + "\n");
}

// The interface read failed or gave no description: the page says so, and
// the description editor, opened over the empty view, cannot save it over the
// stored text.
TEST_F(InterfaceDialogTest, ADescriptionThatWasNeverLoadedCannotBeSavedOver)
{
    TFormMain& w = openOn(201);
    EXPECT_EQ(w.RichEditDescs->toPlainText(), "用户登录，返回令牌。");
    // Copied before the failing reads, to show at the end that none of the rounds changed the
    // store.
    const auto stored = store.project(testservice::demo::kProjectCode)->lists;
    // The replies go from plain failure to near success: an error code, a page that is no JSON,
    // data that is absent, null or empty, a row that is an array, a row without "descs", and one
    // whose "descs" is an object. The last text breaks off within a character: %E6 opens a
    // three-byte UTF-8 sequence and nothing follows.
    const QByteArray replies[] = {
        R"({"code":"999"})",
        "<html><body>502 Bad Gateway</body></html>",
        R"({"code":"ok"})",
        R"({"code":"ok","data":null})",
        R"({"code":"ok","data":[]})",
        R"({"code":"ok","data":[["201","login"]]})",
        R"({"code":"ok","data":[{"interfacecode":"login","path":"user/"}]})",
        R"({"code":"ok","data":[{"interfacecode":"login","descs":{"text":"x"}}]})",
        R"({"code":"ok","data":[{"interfacecode":"login","descs":"%E7%94%A8%E6"}]})",
    };
    for (const QByteArray& reply : replies) {
        SCOPED_TRACE(reply.toStdString());
        // Another interface is shown, then this one again, and its read fails:
        // the page keeps nothing of the one shown before.
        select(w, 202);
        w.loadGridInterfaces();
        // The view has to hold the other interface's text here, or the check that it is emptied
        // would show nothing.
        ASSERT_NE(w.RichEditDescs->toPlainText(), "");
        select(w, 201);
        // Scripted after 202 was read and cleared right after the one load, so only the read of
        // 201 gets this reply.
        service.script(Listener::Project, "/tarnwick/InterfacesList", Reply::json(reply));
        w.loadGridInterfaces();
        service.clearScripts();
        EXPECT_EQ(w.RichEditDescs->toPlainText(), "");
        EXPECT_EQ(w.RichEditDescs->placeholderText(), "读取接口说明失败");

        dialogs.clear();
        modal.then(hold());
        launch("TFormEditDescs");
        auto* d = held<TFormEditDescs>();
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->RichEditDescs->isReadOnly());
        EXPECT_EQ(d->RichEditDescs->placeholderText(), "读取接口说明失败");
        EXPECT_FALSE(d->ButtonOk->isEnabled());
        EXPECT_FALSE(d->ButtonApplcation->isEnabled());
        EXPECT_TRUE(d->ButtonCancel->isEnabled());
        // "提交" untouched.
        d->ButtonOk->click();
        // Tried past the disabled button, whose click does nothing: save has to refuse by itself,
        // without a message and without a request.
        EXPECT_FALSE(d->save(QStringLiteral("close")));
        ASSERT_FALSE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList());
        delete d;
    }
    EXPECT_EQ(sent("InterfacesUpdateSingle"), 0);
    EXPECT_EQ(store.project(testservice::demo::kProjectCode)->lists, stored);

    // Read again, the description shows and the editor saves it.
    w.loadGridInterfaces();
    EXPECT_EQ(w.RichEditDescs->toPlainText(), "用户登录，返回令牌。");
    EXPECT_EQ(w.RichEditDescs->placeholderText(), "");
    modal.then(fillAndOk({}));
    launch("TFormEditDescs");
    EXPECT_TRUE(closed());
    // The first and only write of the test, so the rounds above sent none.
    EXPECT_EQ(sent("InterfacesUpdateSingle"), 1);
}

// Walks through three saves in turn: nothing changed, one header value changed, and two post
// values with the first refused. The request counts show that a save touches only changed rows and
// ends at the first refusal.
TEST_F(InterfaceDialogTest, ValueEditorSendsEachChangedValueAndStopsAtTheFirstFailure)
{
    TFormMain& w = openOn(201, 1);
    // Nothing changed: nothing sent, closed, no reload.
    const int lists = sent("InterfacesList");
    modal.then(fillAndOk({}));
    launch("TFormInterfaceValue", { { "sign", "post" } });
    EXPECT_TRUE(closed());
    EXPECT_EQ(sent("InterfacesDetailUpdateValue"), 0);
    EXPECT_EQ(sent("InterfacesList"), lists);

    // The header page sends the kind "headers".
    modal.then(hold());
    launch("TFormInterfaceValue", { { "sign", "header" } });
    auto* v = held<TFormInterfaceValue>();
    ASSERT_NE(v, nullptr);
    // The columns differ from the page's grids: here 1 is the name, 2 the code and 3 the value,
    // with the first three fixed. On the page 1 is the code and 2 the value.
    EXPECT_EQ(v->grid->FixedCols(), 3);
    EXPECT_EQ(column(*v->grid, 2), QStringList({ "TerminalSource" }));
    EXPECT_EQ(column(*v->grid, 1), QStringList({ "终端" }));
    v->grid->setCells(3, 1, QStringLiteral("web \"x\" 值"));
    v->ButtonOk->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(lastSent("InterfacesDetailUpdateValue", "paramType"), "headers");
    EXPECT_EQ(column(*w.gridHeaders, 2), QStringList({ "web \"x\" 值" }));

    // Two changes, the first refused: nothing is stored, no later row is
    // sent, both are named, the editor stays and the page is not read again.
    w.PageControlParam->setCurrentIndex(1);
    modal.then(hold());
    launch("TFormInterfaceValue", { { "sign", "post" } });
    v = held<TFormInterfaceValue>();
    ASSERT_NE(v, nullptr);
    // Rows 1 and 2 are username and password. Both have to be changed, so that there is a second
    // row which must not be sent.
    v->grid->setCells(3, 1, QStringLiteral("u2"));
    v->grid->setCells(3, 2, QStringLiteral("p2"));
    service.script(
        Listener::Project, "/tarnwick/InterfacesDetailUpdateValue", Reply::json(R"({"code":"999"})"));
    dialogs.clear();
    const int sends = sent("InterfacesDetailUpdateValue");
    const int reads = sent("InterfacesList");
    v->ButtonOk->click();
    // Password is named although it was never tried: the message lists what is not stored,
    // starting with the row that failed.
    EXPECT_EQ(dialogs.texts(), QStringList({ "提交失败！未保存的参数：username、password" }));
    EXPECT_EQ(sent("InterfacesDetailUpdateValue"), sends + 1);
    EXPECT_EQ(sent("InterfacesList"), reads);
    EXPECT_FALSE(closed());
    EXPECT_EQ(column(*v->grid, 3), QStringList({ "u2", "p2" }));
    // The page keeps the stored values, because nothing was stored and so nothing was read again.
    EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "demo", "demo123" }));
    delete v;
    service.clearScripts();
}

// The user changes both post values of login; the second write is refused,
// or gets no reply. The first is stored and the page, read again, shows it;
// the message names the one not stored. The user gives the edit up, opens
// the editor again and sets the first value back: that goes out, and so
// does the second.
TEST_F(InterfaceDialogTest, AValueSaveThatStoredPartShowsWhatIsStoredAndNamesTheRest)
{
    Reply silent;
    silent.closeWithoutReply = true;
    const struct {
        // The second round types another password on purpose. The first leaves "p2" in the store,
        // so typing it again would be no change and would not be sent.
        const char* name;
        Reply refusal;
        const char* password; // typed as the second value
    } cases[] = { { "refused", Reply::json(R"({"code":"999"})"), "p2" }, { "no reply", silent, "p3" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = openOn(201, 1);
        // Taken from the page and not written out, since it differs by round: "demo123" first,
        // then "p2".
        const QString password = w.gridParamPost->Cells(2, 2);
        ASSERT_EQ(column(*w.gridParamPost, 2), QStringList({ "demo", password }));
        // The second write of the value editor is answered by the refusal.
        // Shared: a test that stops early leaves the backend holding it.
        const auto writesSeen = std::make_shared<std::atomic<int>>(0);
        std::atomic<int>& writes = *writesSeen;
        // The refusal is copied into the handler, so the handler does not depend on the loop's
        // variables.
        service.setBackend([this, writesSeen, refusal = c.refusal](
                               const testservice::LoggedRequest& r) -> std::optional<Reply> {
            // The path is tested first, so only value writes raise the count. The first goes to
            // the store, the second gets the refusal, and the third and fourth, sent after the
            // editor is opened again, are stored.
            if (r.path().endsWith("/InterfacesDetailUpdateValue") && ++*writesSeen == 2)
                return refusal;
            return store.handle(r);
        });
        modal.then(hold());
        launch("TFormInterfaceValue", { { "sign", "post" } });
        auto* v = held<TFormInterfaceValue>();
        ASSERT_NE(v, nullptr);
        v->grid->setCells(3, 1, QStringLiteral("u2"));
        v->grid->setCells(3, 2, QString::fromUtf8(c.password));
        dialogs.clear();
        v->ButtonOk->click();
        EXPECT_EQ(dialogs.texts(), QStringList({ "提交失败！未保存的参数：password" }));
        EXPECT_EQ(writes, 2);
        ASSERT_FALSE(closed());
        EXPECT_EQ(column(*v->grid, 3), QStringList({ "u2", c.password }));
        // Unlike a save whose first row is refused, this one stored something, so the page has
        // been read again and shows "u2" beside the old password.
        EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "u2", password }));

        // The editor still holds the unsaved password, so cancelling asks first. The answer has to
        // be set before the click.
        dialogs.answerYes();
        v->ButtonCancel->click();
        ASSERT_TRUE(closed());
        modal.then(hold());
        launch("TFormInterfaceValue", { { "sign", "post" } });
        v = held<TFormInterfaceValue>();
        ASSERT_NE(v, nullptr);
        // The editor opened anew starts from the stored values, not from what was typed and given
        // up.
        EXPECT_EQ(column(*v->grid, 3), QStringList({ "u2", password }));
        v->grid->setCells(3, 1, QStringLiteral("demo"));
        v->grid->setCells(3, 2, QString::fromUtf8(c.password));
        v->ButtonOk->click();
        ASSERT_TRUE(closed());
        // Two writes more than before. Setting "demo" back counts as a change because the store
        // now has "u2".
        EXPECT_EQ(writes, 4);
        EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "demo", c.password }));
        w.loadGridInterfaces();
        EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "demo", c.password }));
        // Gives the service the plain store again, so the next round opens without the counting
        // handler.
        store.attach(service);
    }
}

TEST_F(InterfaceDialogTest, MockRepliesAreCheckedCreatedAndEditedFromTheMockGrid)
{
    TFormMain& w = openOn(201, 6);
    w.initInterfacesDebug();
    struct Case {
        const char* name;
        const char* expressions;
        const char* message;
        const char* focus;
    };
    // The order of the checks shows in the cases: the expression is looked at before the name, so
    // the second case complains about the quotes although its name is empty too. An expression of
    // two spaces is accepted, which is why the third case reaches the name. The fourth passes
    // these checks and is refused by the service.
    const Case cases[] = {
        { "n", "", "请输入条件表达式！", "EditExpressions" },
        { "", "a=\"1\"", "条件表达式中不允许有双引号！", "EditExpressions" },
        { "", "  ", "请输入名称！", "EditName" },
        { "登录成功", "b=2", "名称重复！", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        modal.then(fillAndOk({ { "EditName", c.name }, { "EditExpressions", c.expressions } }));
        launch("TFormNewInterfacesDebug", { { "sEditSign", "new" } });
        EXPECT_EQ(dialogs.texts(), QStringList({ c.message }));
        auto* m = held<TFormNewInterfacesDebug>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->EditExpressions->text(), c.expressions);
        // An empty focus means it is not checked for this case.
        if (*c.focus) {
            EXPECT_EQ(m->focusWidget() ? m->focusWidget()->objectName() : QString(), c.focus);
        }
        delete m;
    }
    // Only the duplicate name was sent; the first three cases ended in the dialog.
    EXPECT_EQ(sent("InterfacesDebugNew"), 1);

    dialogs.clear();
    // The value has quotes, an escaped backslash, a line break and a final newline. The edit below
    // must load it with exactly the same text.
    modal.then(fillAndOk({ { "EditName", "新 \"模拟\"" }, { "EditExpressions", "  " },
        { "memoDesc", "{\"code\":\"003\",\n\"msg\":\"a\\\\b\"}\n" } }));
    launch("TFormNewInterfacesDebug", { { "sEditSign", "new" } });
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(column(*w.gridInterfacesMoni, 1), QStringList({ "登录成功", "密码错误", "新 \"模拟\"" }));

    // Edit mode loads the current row; its value keeps its lines.
    w.gridInterfacesMoni->setRow(3);
    modal.then(hold());
    launch("TFormNewInterfacesDebug", { { "sEditSign", "edit" } });
    auto* m = held<TFormNewInterfacesDebug>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->EditName->text(), "新 \"模拟\"");
    EXPECT_EQ(m->EditExpressions->text(), "  ");
    EXPECT_EQ(m->memoDesc->toPlainText(), "{\"code\":\"003\",\n\"msg\":\"a\\\\b\"}\n");
    m->EditName->setText(QStringLiteral("改名"));
    m->ButtonOk->click();
    EXPECT_TRUE(closed());
    // Column 0 holds the reply's id, so the update has to address the row that was current when
    // the dialog opened.
    EXPECT_EQ(lastSent("InterfacesDebugUpdate", "id"), w.gridInterfacesMoni->Cells(0, 3));
    EXPECT_EQ(column(*w.gridInterfacesMoni, 1), QStringList({ "登录成功", "密码错误", "改名" }));
}

} // namespace
