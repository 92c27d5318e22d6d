// Whatever changes a tree (a new item, a delete, the diagram's read of the
// database list, a text an input method commits, a move the list cannot
// follow), the page shows the tree's selection and its commands write to that
// item, or to none. Each case is a user's sequence through the real windows,
// checked on the wire and in the store.
#include "ShownItemFixture.h"

#include "controls/ProjectTree.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "testservice/EchoServer.h"
#include "testservice/HostileReplies.h"

#include <QInputMethodEvent>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <functional>

namespace {

using testservice::Listener;
using testservice::Reply;
using Json = nlohmann::ordered_json;

// The ways a read at the step that changes the tree fails.
struct Failure {
    const char* name;
    Reply reply;
};

std::vector<Failure> failures()
{
    Reply closed;
    closed.closeWithoutReply = true;
    return { { "no reply", closed }, { "html", hostile::htmlPage() },
        { "refused", Reply::json(R"({"code":"999"})") } };
}

class PageFollowsTreeTest : public ShownItemFixture {
protected:
    // The command `action` with its dialog filled and confirmed.
    void run(const char* action, std::vector<Fill> values)
    {
        modal.then(fillAndOk(std::move(values)));
        trigger(action);
        if (dialog)
            delete dialog.data();
    }

    void failNext(const char* path, const Reply& reply)
    {
        service.scriptOnce(Listener::Project, QByteArray("/tarnwick/") + path, reply);
    }

    Json stored(const QString& list) { return store.project(testservice::demo::kProjectCode)->lists[list]; }

    // 删除 of 用户列表 (33), the only dynamic dictionary or one of two, then
    // 增加 on what the page shows.
    void deleteTheDynamicDictionary(bool second);
};

struct NewDictionaryCase {
    const char* name;
    int shown; // the dictionary the page shows when 添加字典 runs
    bool dynamic;
};

const NewDictionaryCase kNewDictionaryCases[] = {
    { "beside a static one", 31, false },
    { "beside a dynamic one", 33, true },
};

} // namespace

// A dictionary made from the tree is what the page shows: 增加 stores the
// value, or the definition, in it, and the dictionary shown before keeps its
// own. When the new one's rows cannot be read, the page shows none and 增加
// writes nowhere.
TEST_F(PageFollowsTreeTest, ANewDictionaryIsWhatThePageShowsAndWritesTo)
{
    int made = 0; // the store keeps what each round made: codes differ
    for (const NewDictionaryCase& c : kNewDictionaryCases) {
        std::vector<Failure> reads { { "read", Reply() } };
        for (const Failure& f : failures())
            reads.push_back(f);
        for (const Failure& read : reads) {
            SCOPED_TRACE(std::string(c.name) + ", " + read.name);
            const bool fails = std::string(read.name) != "read";
            TFormMain& w = openOn(3, &TFormMain::TreeViewDictionary, c.shown);
            const QString valuesOf31 = QStringLiteral("DataDictionaryValueList/31");
            const QString definitionOf33 = QStringLiteral("DataDictionaryValueListOther/33");
            const Json before31 = stored(valuesOf31);
            const Json before33 = stored(definitionOf33);
            if (fails)
                failNext(c.dynamic ? "DataDictionaryValueListOther" : "DataDictionaryValueList", read.reply);
            ++made;
            run("NNewDictionary",
                { { "EditCode", QStringLiteral("paytype%1").arg(made) }, { "EditName", "支付方式" } });
            const int id = w.newDictionaryId;
            ASSERT_GT(id, 0);
            ASSERT_EQ(TProjectTree::nodeData(w.TreeViewDictionary->Selected()), id);
            EXPECT_EQ(w.shownDictionaryId(2), !fails && !c.dynamic ? id : 0);
            EXPECT_EQ(w.shownDictionaryId(3), !fails && c.dynamic ? id : 0);
            dialogs.clear();
            service.clearLog();

            if (c.dynamic)
                run("NNewGridDictionary",
                    { { "EditTablecode", "t_order" }, { "EditTableid", "id" },
                        { "EditTablename", "order_no" } });
            else
                run("NNewGridDictionary", { { "EditCode", "9" }, { "EditName", "其他" } });
            const auto values = sent("DataDictionaryValueNew");
            const auto definitions = sent("DataDictionaryValueNewOther");
            EXPECT_EQ(values.size(), !fails && !c.dynamic ? 1u : 0u);
            EXPECT_EQ(definitions.size(), !fails && c.dynamic ? 1u : 0u);
            for (const QString& body : values)
                EXPECT_TRUE(body.contains(QStringLiteral("&datadictionaryid=%1&code=9&").arg(id)))
                    << body.toStdString();
            for (const QString& body : definitions)
                EXPECT_TRUE(body.contains(QStringLiteral("&datadictionaryid=%1&tablecode=t_order&").arg(id)))
                    << body.toStdString();
            EXPECT_EQ(stored(valuesOf31), before31);
            EXPECT_EQ(stored(definitionOf33), before33);
            dialogs.clear();
            window.reset();
        }
    }
}

// The mock replies' tab shows the replies of the interface the page shows,
// or none: after 添加接口 or 删除 of the interface shown while another tab is
// on show, 增加 on that tab never stores a reply for the interface of before.
TEST_F(PageFollowsTreeTest, TheMockTabFollowsANewOrDeletedInterface)
{
    const std::pair<const char*, std::function<void(TFormMain&)>> steps[] = {
        { "添加接口",
            [this](TFormMain&) {
                run("NNewInterface",
                    { { "EditCode", "logout" }, { "EditName", "退出" }, { "EditPath", "user/" } });
            } },
        { "删除",
            [this](TFormMain&) {
                dialogs.answerYes();
                trigger("NDeleteInterface");
            } },
    };
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        TFormMain& w = openOn(2, &TFormMain::TreeViewInterface, 201);
        w.PageControlParam->setCurrentIndex(6);
        ASSERT_EQ(w.shownMockInterfaceId(), "201");
        w.PageControlParam->setCurrentIndex(3);
        step(w);
        QTreeWidgetItem* selected = w.TreeViewInterface->Selected();
        const bool interfaceSelected = selected && !TProjectTree::isContainer(selected);
        const QString id = interfaceSelected ? QString::number(TProjectTree::nodeData(selected)) : QString();
        ASSERT_NE(id, "201");
        EXPECT_EQ(w.shownInterfaceId(), id);
        // Nothing of login's replies is left for the tab to show.
        EXPECT_TRUE(w.shownMockInterfaceId().isEmpty());

        w.PageControlParam->setCurrentIndex(6);
        EXPECT_EQ(w.shownMockInterfaceId(), id);
        const Json login = stored(QStringLiteral("InterfacesDebugList/201"));
        service.clearLog();
        run("MenuItem47", { { "EditName", "新回复" }, { "EditExpressions", "a=1" } });
        const auto news = sent("InterfacesDebugNew");
        EXPECT_EQ(news.size(), id.isEmpty() ? 0u : 1u);
        for (const QString& body : news)
            EXPECT_TRUE(body.contains(QStringLiteral("interfaceid=%1&").arg(id))) << body.toStdString();
        EXPECT_EQ(stored(QStringLiteral("InterfacesDebugList/201")), login);
        dialogs.clear();
        window.reset();
    }
}

// A new interface whose definition cannot be read: the page shows no
// interface, the mock tab no replies, and 增加 stores nothing.
TEST_F(PageFollowsTreeTest, ANewInterfaceThatCannotBeReadShowsNothing)
{
    int made = 0; // the store keeps what each round made: codes differ
    for (const Failure& f : failures()) {
        SCOPED_TRACE(f.name);
        TFormMain& w = openOn(2, &TFormMain::TreeViewInterface, 201);
        w.PageControlParam->setCurrentIndex(6);
        failNext("InterfacesList", f.reply);
        run("NNewInterface",
            { { "EditCode", QStringLiteral("logout%1").arg(++made) }, { "EditName", "退出" },
                { "EditPath", "user/" } });
        ASSERT_EQ(TProjectTree::nodeData(w.TreeViewInterface->Selected()), w.newInterfaceId);
        EXPECT_TRUE(w.shownInterfaceId().isEmpty());
        EXPECT_TRUE(w.shownMockInterfaceId().isEmpty());
        dialogs.clear();
        service.clearLog();
        run("MenuItem47", { { "EditName", "新回复" }, { "EditExpressions", "a=1" } });
        for (const QString& body : sent("InterfacesDebugNew"))
            EXPECT_FALSE(body.contains("interfaceid=201&")) << body.toStdString();
        dialogs.clear();
        window.reset();
    }
}

// After 删除 of the only dynamic dictionary the page shows no dictionary;
// beside a second dynamic one, what is selected next shows in the layout its
// place says. 增加 writes to the dictionary shown, of its kind, or nowhere.
void PageFollowsTreeTest::deleteTheDynamicDictionary(bool second)
{
    {
        TFormMain& w = openOn(3, &TFormMain::TreeViewDictionary, 33);
        int other = 0;
        if (second) {
            run("NNewDictionary", { { "EditCode", "rolelist" }, { "EditName", "角色列表" } });
            other = w.newDictionaryId;
            ASSERT_GT(other, 0);
            clickNode(w.TreeViewDictionary, 33);
        }
        dialogs.clear();
        dialogs.answerYes();
        trigger("NDeleteDictionary");
        ASSERT_EQ(item(w.TreeViewDictionary, 33), nullptr);
        QTreeWidgetItem* selected = w.TreeViewDictionary->Selected();
        const int type = w.getDictionaryType();
        const int id = selected ? TProjectTree::nodeData(selected) : 0;
        EXPECT_EQ(w.shownDictionaryId(2), type == 2 ? id : 0);
        EXPECT_EQ(w.shownDictionaryId(3), type == 3 ? id : 0);
        if (type == 3) {
            EXPECT_EQ(w.currentGridDataDictionary, "other");
        }
        if (second && selected) {
            EXPECT_EQ(id, other);
        }
        dialogs.clear();
        service.clearLog();
        // 增加 opens the dialog of the kind shown, of the selection's kind
        // when none is.
        if (type == 2)
            run("NNewGridDictionary", { { "EditCode", "9" }, { "EditName", "其他" } });
        else
            run("NNewGridDictionary", { { "EditTablecode", "t_role" }, { "EditTableid", "id" } });
        for (const QString& body : sent("DataDictionaryValueNew"))
            EXPECT_TRUE(type == 2 && body.contains(QStringLiteral("&datadictionaryid=%1&").arg(id)))
                << body.toStdString();
        for (const QString& body : sent("DataDictionaryValueNewOther"))
            EXPECT_TRUE(type == 3 && body.contains(QStringLiteral("&datadictionaryid=%1&").arg(id)))
                << body.toStdString();
        if (other) {
            const Json values = stored(QStringLiteral("DataDictionaryValueList/%1").arg(other));
            EXPECT_TRUE(values.is_null() || values.empty()) << values.dump();
        }
    }
}

TEST_F(PageFollowsTreeTest, AfterDeletingTheOnlyDynamicDictionaryThePageShowsNone)
{
    deleteTheDynamicDictionary(false);
}

TEST_F(PageFollowsTreeTest, AfterDeletingADynamicDictionaryTheNextShowsAsDynamic)
{
    deleteTheDynamicDictionary(true);
}

// The diagram's 刷新 reads the database list; the tree is built again from
// it. Another user moved t_log to 业务库 meanwhile: the tree shows it there,
// 表属性 opens on what is stored and keeps it, and a drag of t_log is shown
// where the store holds it.
TEST_F(PageFollowsTreeTest, TheDiagramRefreshRebuildsTheTreeFromTheListItReads)
{
    TFormMain& w = openOn(1, &TFormMain::TreeViewDb, 104);
    w.PageControlTable->setCurrentIndex(1);
    // Another user moves t_log from 日志库 (12) to 业务库 (11).
    {
        Json& databases
            = store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("DatabaseList")];
        Json log = databases[1]["tables"][0];
        log["descs"] = testservice::Store::encode(std::string("写操作的日志"));
        log["maintable"] = "t_user";
        databases[1]["tables"] = Json::array();
        databases[0]["tables"].push_back(log);
    }
    auto* refresh = w.findChild<QToolButton*>(QStringLiteral("ToolButton7"));
    ASSERT_NE(refresh, nullptr);
    refresh->click();
    QTreeWidgetItem* log = item(w.TreeViewDb, 104);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(TProjectTree::nodeData(log->parent()), 11);
    // t_log stays selected where it now is, and the page shows it; the
    // selection never falls to a database the user did not choose.
    EXPECT_EQ(w.TreeViewDb->Selected(), log);
    EXPECT_EQ(w.shownTableId(), 104);

    // 表属性 on t_log where the tree now shows it.
    clickNode(w.TreeViewDb, 104);
    const Json before = stored(QStringLiteral("DatabaseList"));
    service.clearLog();
    modal.then([this](QDialog& d) {
        dialog = &d;
        auto* code = d.findChild<QLineEdit*>(QStringLiteral("EditCode"));
        EXPECT_TRUE(code && code->text() == "t_log");
        if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk")))
            ok->click();
        return int(QDialog::Accepted);
    });
    trigger("NEditTable");
    if (dialog)
        delete dialog.data();
    const auto updates = sent("TableUpdate");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].contains("&tableid=104&tablecode=t_log&")) << updates[0].toStdString();
    const Json after = stored(QStringLiteral("DatabaseList"));
    EXPECT_EQ(after[0]["tables"].back()["descs"], before[0]["tables"].back()["descs"]);
    EXPECT_EQ(after[0]["tables"].back()["maintable"], "t_user");
}

// An edit opened on a node the held list no longer holds has nothing to show:
// it saves nothing, so no field left empty overwrites what is stored.
TEST_F(PageFollowsTreeTest, AnEditOfAnItemTheHeldListLacksSendsNothing)
{
    const auto eraseFrom = [](Json* array, const char* idKey, const char* id) {
        if (!array || !array->is_array())
            return false;
        for (auto it = array->begin(); it != array->end(); ++it)
            if (it->value(idKey, std::string()) == id) {
                array->erase(it);
                return true;
            }
        return false;
    };
    struct Case {
        const char* command;
        int page;
        TProjectTree* TFormMain::*tree;
        int id;
        const char* update;
        // Takes the item out of the held list the tree was built from.
        std::function<bool(TFormMain&)> forget;
    };
    const Case cases[] = {
        { "NEditTable", 1, &TFormMain::TreeViewDb, 104, "TableUpdate",
            [&](TFormMain& w) { return eraseFrom(&(*w.gJsonDb)["data"][1]["tables"], "tableid", "104"); } },
        // 日志库 (12), t_log's database, clicked below.
        { "NEditDatabase", 1, &TFormMain::TreeViewDb, 104, "DatabaseUpdate",
            [&](TFormMain& w) { return eraseFrom(&(*w.gJsonDb)["data"], "databaseid", "12"); } },
        { "NEditInterface", 2, &TFormMain::TreeViewInterface, 201, "InterfacesUpdate",
            [&](TFormMain& w) {
                for (Json& folder : (*w.gJsonInterfacesFolder)["data"])
                    if (folder.contains("interfaces")
                        && eraseFrom(&folder["interfaces"], "interfaceid", "201"))
                        return true;
                return false;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TFormMain& w = openOn(c.page, c.tree, c.id);
        if (QString::fromUtf8(c.command) == "NEditDatabase") {
            TProjectTree* t = w.TreeViewDb;
            QTreeWidgetItem* db = t->Selected()->parent();
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->labelRect(db).center());
            ASSERT_EQ(TProjectTree::nodeData(t->Selected()), 12);
        }
        ASSERT_TRUE(c.forget(w));
        service.clearLog();
        bool okEnabled = true;
        modal.then([this, &okEnabled](QDialog& d) {
            dialog = &d;
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk"));
            okEnabled = ok && ok->isEnabled();
            if (ok)
                ok->click();
            return int(QDialog::Rejected);
        });
        trigger(c.command);
        if (dialog)
            delete dialog.data();
        EXPECT_FALSE(okEnabled);
        EXPECT_TRUE(sent(c.update).empty());
    }
}

// The diagram's 刷新 whose read fails leaves the tree and the list it was
// built from together.
TEST_F(PageFollowsTreeTest, AFailedDiagramRefreshKeepsTheTreeAndItsList)
{
    for (const Failure& f : failures()) {
        SCOPED_TRACE(f.name);
        TFormMain& w = openOn(1, &TFormMain::TreeViewDb, 104);
        w.PageControlTable->setCurrentIndex(1);
        const JsonRef held = w.gJsonDb;
        failNext("DatabaseList", f.reply);
        w.findChild<QToolButton*>(QStringLiteral("ToolButton7"))->click();
        EXPECT_EQ(w.gJsonDb, held);
        ASSERT_NE(w.TreeViewDb->Selected(), nullptr);
        EXPECT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()), 104);
        EXPECT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()->parent()), 12);
        dialogs.clear();
        window.reset();
    }
}

// A move the service took but whose answer lacks the place it gave: the tree
// is read again and shows what is stored, with the user told.
TEST_F(PageFollowsTreeTest, AMoveTheListCannotFollowIsReadAgain)
{
    TFormMain& w = openOn(1, &TFormMain::TreeViewDb, 104);
    const int reads = hits("/tarnwick/DatabaseList");
    failNext("TableChangeParent", Reply::json(R"({"code":"ok"})"));
    QTreeWidgetItem* target = nullptr;
    for (QTreeWidgetItem* n : w.TreeViewDb->allNodes())
        if (TProjectTree::nodeData(n) == 11 && TProjectTree::isContainer(n))
            target = n;
    ASSERT_NE(target, nullptr);
    w.dropType = QStringLiteral("child");
    w.TreeViewDb->onDragDrop(target, QPoint());
    EXPECT_GT(hits("/tarnwick/DatabaseList"), reads);
    EXPECT_FALSE(dialogs.texts().isEmpty());
    QTreeWidgetItem* log = item(w.TreeViewDb, 104);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(TProjectTree::nodeData(log->parent()), 12);
    EXPECT_EQ(w.TreeViewDb->Selected(), log);
    EXPECT_EQ(w.shownTableId(), 104);
}

namespace {

// A text an input method commits into a tree, as when a label is typed in
// Chinese.
void commit(TProjectTree* tree, const QString& text)
{
    tree->setFocus();
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(tree, &e);
}

struct CommitCase {
    const char* name;
    int page;
    TProjectTree* TFormMain::*tree;
    int start;
    const char* text;
};

const CommitCase kCommitCases[] = {
    { "database page", 1, &TFormMain::TreeViewDb, 101, "t" },
    { "interface page", 2, &TFormMain::TreeViewInterface, 201, "g" },
    { "dictionary page", 3, &TFormMain::TreeViewDictionary, 31, "动" },
};

} // namespace

// A committed text moves the selection as typed letters do, and the page
// follows: it shows the node selected, or nothing for a root; a failed read
// of it shows nothing. The field grid's 新建 then stores the field in the
// table selected, or nowhere.
TEST_F(PageFollowsTreeTest, AnInputMethodCommitMovesThePageWithTheSelection)
{
    std::vector<Failure> reads { { "read", Reply() } };
    for (const Failure& f : failures())
        reads.push_back(f);
    for (const CommitCase& c : kCommitCases)
        for (const Failure& read : reads) {
            SCOPED_TRACE(std::string(c.name) + ", " + read.name);
            const bool fails = std::string(read.name) != "read";
            if (fails && c.page == 3)
                continue; // a root reads nothing
            TFormMain& w = openOn(c.page, c.tree, c.start);
            TProjectTree* tree = w.*(c.tree);
            if (fails)
                failNext(c.page == 1 ? "FieldsList" : "InterfacesList", read.reply);
            commit(tree, QString::fromUtf8(c.text));
            QTreeWidgetItem* selected = tree->Selected();
            ASSERT_NE(selected, nullptr);
            ASSERT_NE(TProjectTree::nodeData(selected), c.start);
            const int id = TProjectTree::nodeData(selected);
            const bool item = !TProjectTree::isContainer(selected);
            switch (c.page) {
            case 1: EXPECT_EQ(w.shownTableId(), item && !fails ? id : 0); break;
            case 2: EXPECT_EQ(w.shownInterfaceId(), item && !fails ? QString::number(id) : QString()); break;
            default:
                EXPECT_FALSE(item);
                EXPECT_EQ(w.shownDictionaryId(2), 0);
                EXPECT_EQ(w.shownDictionaryId(3), 0);
                break;
            }
            if (c.page == 1) {
                const Json userFields = stored(QStringLiteral("FieldsList/101"));
                dialogs.clear();
                service.clearLog();
                run("NNewGridDb", { { "EditCode", "nick" }, { "EditName", "昵称" } });
                const auto news = sent("FieldsNew");
                ASSERT_EQ(news.size(), fails ? 0u : 1u);
                for (const QString& body : news)
                    EXPECT_TRUE(body.contains(QStringLiteral("tableid=%1&").arg(id))) << body.toStdString();
                EXPECT_EQ(stored(QStringLiteral("FieldsList/101")), userFields);
            }
            dialogs.clear();
            window.reset();
        }
}

// A reply belongs to the interface it came from: once the page shows another
// interface, by a click or by type-ahead, the reply views show nothing.
TEST_F(PageFollowsTreeTest, TheReplyViewsShowOnlyTheReplyOfTheInterfaceShown)
{
    const std::pair<const char*, std::function<void(TFormMain&)>> moves[] = {
        { "click", [this](TFormMain& w) { clickNode(w.TreeViewInterface, 202); } },
        { "type-ahead",
            [](TFormMain& w) {
                w.TreeViewInterface->setFocus();
                QTest::keyClicks(w.TreeViewInterface, QStringLiteral("g"));
            } },
        { "input method", [](TFormMain& w) { commit(w.TreeViewInterface, "g"); } },
        { "a failed read of getUser",
            [this](TFormMain& w) {
                failNext("InterfacesList", hostile::htmlPage());
                clickNode(w.TreeViewInterface, 202);
            } },
    };
    testservice::EchoServer echo;
    for (const auto& [name, move] : moves) {
        SCOPED_TRACE(name);
        TFormMain& w = openOn(2, &TFormMain::TreeViewInterface, 201);
        w.EditUrl->setText(echo.baseAddress() + QStringLiteral("user/login"));
        w.ButtonSend->click();
        ASSERT_TRUE(w.RichEditSel->toPlainText().contains("username=demo"))
            << w.RichEditSel->toPlainText().toStdString();
        // The same interface shown again keeps its reply.
        w.TreeViewInterface->setFocus();
        QTest::keyClick(w.TreeViewInterface, Qt::Key_Return);
        EXPECT_TRUE(w.RichEditSel->toPlainText().contains("username=demo"));

        move(w);
        ASSERT_EQ(TProjectTree::nodeData(w.TreeViewInterface->Selected()), 202);
        EXPECT_TRUE(w.RichEditSel->toPlainText().isEmpty()) << w.RichEditSel->toPlainText().toStdString();
        EXPECT_TRUE(w.WebBrowser->toPlainText().isEmpty());
        EXPECT_TRUE(w.current_sel.isEmpty());
        dialogs.clear();
        window.reset();
    }
}

// The value picker's 刷新 reads the dictionary list for its own list: the
// one the dictionary tree was built from stays held, so no command on the
// tree meets a list that lacks its node.
TEST_F(PageFollowsTreeTest, TheValuePickersReadLeavesTheDictionaryTreesList)
{
    TFormMain& w = openOn(3, &TFormMain::TreeViewDictionary, 31);
    const JsonRef list = w.gJsonDataDictionary;
    store.project(testservice::demo::kProjectCode)
        ->lists[QStringLiteral("DataDictionaryList")]
        .push_back(Json { { "datadictionaryid", "34" }, { "code", "paytype" }, { "name", "pay" },
            { "type", "0" }, { "base", "0" } });
    modal.then(hold());
    ASSERT_TRUE(launch(QStringLiteral("TFormFieldValue")));
    QDialog* picker = dialog.data();
    ASSERT_NE(picker, nullptr);
    auto* refresh = picker->findChild<QPushButton*>(QStringLiteral("ButtonRefreshDictionary"));
    ASSERT_NE(refresh, nullptr);
    const int reads = hits("/tarnwick/DataDictionaryList");
    refresh->click();
    EXPECT_GT(hits("/tarnwick/DataDictionaryList"), reads);
    EXPECT_EQ(w.gJsonDataDictionary, list);
}

namespace {

// Whether any cell of the sheet below its two heading rows holds `text`.
bool sheetHolds(const MainGrid& g, const QString& text)
{
    for (int r = 2; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            if (g.Cells(c, r) == text)
                return true;
    return false;
}

} // namespace

// The test-data sheet, left on another sub-page while the tree moves, keeps
// no table's rows: shown again it holds the rows of the table the page shows,
// or none for a database or a deleted table, and its editor saves nothing to
// the table it read before.
TEST_F(PageFollowsTreeTest, TheTestDataSheetShowsTheTablesRowsOrNone)
{
    constexpr int kStructure = 0;
    constexpr int kTestData = 2;
    TFormMain& w = openOn(1, &TFormMain::TreeViewDb, 101);
    w.PageControlTable->setCurrentIndex(kTestData);
    ASSERT_EQ(w.testDataShownFor(), 101);
    ASSERT_TRUE(sheetHolds(*w.gridDbTestData, "张三"));
    const Json users = stored(QStringLiteral("DbTestDataList/101"));

    w.PageControlTable->setCurrentIndex(kStructure);
    clickNode(w.TreeViewDb, 103);
    EXPECT_EQ(w.testDataShownFor(), 0);
    EXPECT_FALSE(sheetHolds(*w.gridDbTestData, "张三"));
    // The editor opened now has no sheet of t_order_item to save.
    service.clearLog();
    modal.then(hold());
    w.ToolButton9Click();
    auto* e = held<TFormDbTestDataEdit>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->ButtonOk->isEnabled());
    EXPECT_FALSE(e->save(QStringLiteral("close")));
    delete dialog.data();
    EXPECT_TRUE(sent("DbTestDataNewMuti").empty());
    EXPECT_EQ(stored(QStringLiteral("DbTestDataList/101")), users);

    w.PageControlTable->setCurrentIndex(kTestData);
    EXPECT_EQ(w.testDataShownFor(), 103);
    EXPECT_TRUE(sheetHolds(*w.gridDbTestData, "苹果"));
    EXPECT_FALSE(sheetHolds(*w.gridDbTestData, "张三"));

    // A database: no table's rows, on the sheet or off it.
    w.PageControlTable->setCurrentIndex(kStructure);
    QTreeWidgetItem* database = item(w.TreeViewDb, 103)->parent();
    QTest::mouseClick(
        w.TreeViewDb->viewport(), Qt::LeftButton, {}, w.TreeViewDb->labelRect(database).center());
    ASSERT_EQ(w.TreeViewDb->Selected(), database);
    EXPECT_EQ(w.testDataShownFor(), 0);
    w.PageControlTable->setCurrentIndex(kTestData);
    EXPECT_EQ(w.testDataShownFor(), 0);
    EXPECT_FALSE(sheetHolds(*w.gridDbTestData, "苹果"));

    // The table shown deleted from another sub-page: the sheet follows what
    // the tree selects after it.
    clickNode(w.TreeViewDb, 103);
    ASSERT_EQ(w.testDataShownFor(), 103);
    w.PageControlTable->setCurrentIndex(kStructure);
    dialogs.answerYes();
    trigger("NDeleteTabel");
    ASSERT_EQ(item(w.TreeViewDb, 103), nullptr);
    EXPECT_EQ(w.testDataShownFor(), 0);
    EXPECT_FALSE(sheetHolds(*w.gridDbTestData, "苹果"));
    w.PageControlTable->setCurrentIndex(kTestData);
    EXPECT_NE(w.testDataShownFor(), 103);
    EXPECT_EQ(w.testDataShownFor(), w.shownTableId());
    EXPECT_FALSE(sheetHolds(*w.gridDbTestData, "苹果"));
}
