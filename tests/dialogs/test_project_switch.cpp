// Another project opened through 打开项目 leaves nothing of the one before:
// the pickers opened first in the next project read its own databases and
// dictionaries and never offer the lists the project before left behind; the
// project choice offers no row of a list the service refused.
#include "FieldEditFixture.h"
#include "LoadFailureNames.h"

#include "dialogs/FormFieldValue.h"
#include "dialogs/FormNewDataDictionary.h"
#include "dialogs/FormParamEdit.h"
#include "dialogs/FormSelectField.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <optional>

using testservice::Listener;
using testservice::Reply;
namespace demo = testservice::demo;

namespace {

class ProjectSwitchTest : public FieldEditTest {
protected:
    static constexpr int kDatabasePage = 1;
    static constexpr int kInterfacePage = 2;
    static constexpr int kDictionaryPage = 3;

    // The demo project after the user has looked at its dictionaries and its
    // databases (电商库 among them), ending on the database page.
    TFormMain& openDemoWithItsListsRead()
    {
        TFormMain& w = openDemoProject();
        w.PageControl->setCurrentIndex(kDictionaryPage);
        w.PageControl->setCurrentIndex(kDatabasePage);
        EXPECT_TRUE(texts(*w.TreeViewDb).contains(QStringLiteral("电商库")));
        EXPECT_GT(w.TreeViewDictionary->topLevelItemCount(), 0);
        return w;
    }

    // 打开项目, 网上商城, 打开: from the page shown.
    void openTheShop(TFormMain& w)
    {
        modal.then(openProject(demo::kShopName));
        w.findChild<QAction*>("N2")->trigger();
        ASSERT_EQ(w.gProjectId, demo::kShopCode);
    }

    // Each top-level text of `tree`, and with `children` each child's text
    // after its parent's.
    static QStringList texts(const QTreeWidget& tree, bool children = false)
    {
        QStringList out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = tree.topLevelItem(i);
            out << top->text(0);
            for (int j = 0; children && j < top->childCount(); ++j)
                out << top->child(j)->text(0);
        }
        return out;
    }

    static QTreeWidgetItem* nodeNamed(QTreeWidget& tree, const QString& text)
    {
        for (QTreeWidgetItemIterator it(&tree); *it; ++it)
            if ((*it)->text(0) == text)
                return *it;
        return nullptr;
    }

    // Whatever the user was told came in the window's warning box.
    void expectWarningsOnly()
    {
        for (const DialogCall& call : dialogs.calls())
            EXPECT_EQ(call.kind, Dialogs::Kind::Warning) << call.text.toStdString();
    }

    static Reply closedConnection()
    {
        Reply closed;
        closed.closeWithoutReply = true;
        return closed;
    }
};

// The value-source picker opened for the first time after the switch, from
// the field editor of the shop's t_user: it reads the shop's dictionaries,
// whatever they are, and offers none of the demo project's (sex, orderstate,
// userlist). Its table part holds the shop's tables.
TEST_F(ProjectSwitchTest, TheValuePickerOpenedFirstAfterASwitchOffersOnlyTheOpenProjectsDictionaries)
{
    const struct {
        const char* name;
        Reply reply;
        QStringList offered;
        QStringList told;
    } cases[] = {
        { "the shop's own dictionaries",
            Reply::json(R"({"code":"ok","data":[{"datadictionaryid":"91","code":"shopstate",)"
                        R"("name":"%E7%8A%B6%E6%80%81","type":"0","base":"0"}]})"),
            { "shopstate" }, {} },
        { "no dictionary at all", Reply::json(R"({"code":"ok","data":[]})"), {}, {} },
        { "a refusal", Reply::json(R"({"code":"999"})"), {}, { kListUnloaded } },
        { "no reply", closedConnection(), {}, { kUnreachable } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = openDemoWithItsListsRead();
        openTheShop(w);
        selectNode(w.TreeViewDb, 101, false);
        w.TreeViewDbClick();
        modal.then(hold());
        w.EditGridDb(QString());
        auto* e = held<TFormFieldEdit>();
        ASSERT_NE(e, nullptr);
        told();
        dialogs.clear();

        service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryList", c.reply);
        const int reads = sent("DataDictionaryList");
        QStringList offered { "<not shown>" };
        QStringList tables;
        modal.then([&](QDialog& d) {
            auto& v = static_cast<TFormFieldValue&>(d);
            offered.clear();
            for (int i = 0; i < v.ListView->topLevelItemCount(); ++i)
                offered << v.ListView->topLevelItem(i)->text(0);
            tables = texts(*v.TreeViewDb, true);
            v.ButtonCancel->click();
            return d.result();
        });
        e->pickValueSource();
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(sent("DataDictionaryList"), reads + 1);
        EXPECT_EQ(told(), c.told);
        expectWarningsOnly();
        EXPECT_TRUE(tables.contains(QStringLiteral("订单 shop_order")));
        EXPECT_FALSE(tables.contains(QStringLiteral("订单 t_order")));
        EXPECT_FALSE(tables.contains(QStringLiteral("电商库")));

        delete e;
        dialog = nullptr;
        window.reset();
        dialogs.clear();
    }
}

// The field picker that the parameter editor's 增加 opens, after a switch
// made on the interface page (the shop's database page never shown): it
// reads the shop's databases and lists no database or table of the demo
// project (电商库); the table clicked gives the shop's code. A list it
// cannot read is told once, in the warning box, and leaves the tree empty.
TEST_F(ProjectSwitchTest, TheFieldPickerOpenedAfterASwitchListsOnlyTheOpenProjectsDatabases)
{
    const struct {
        const char* name;
        std::optional<Reply> reply; // none: the shop's stored list
        QStringList databases;
        QString orderCode; // of the table 订单, when listed
        QStringList told;
    } cases[] = {
        { "the shop's own databases", std::nullopt, { "业务库", "日志库" }, "shop_order", {} },
        { "no database at all", Reply::json(R"({"code":"ok","data":[]})"), {}, "", {} },
        { "a refusal", Reply::json(R"({"code":"999"})"), {}, "", { "加载数据表失败！" } },
        { "no reply", closedConnection(), {}, "", { kUnreachable } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = openDemoWithItsListsRead();
        w.PageControl->setCurrentIndex(kInterfacePage);
        openTheShop(w);
        // login's POST parameters, in their editor.
        selectNode(w.TreeViewInterface, 201, false);
        emit w.TreeViewInterface->Click();
        w.PageControlParam->setCurrentIndex(1);
        modal.then(hold());
        w.InterfaceEditParam(QString());
        auto* e = held<TFormParamEdit>();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(e->sParamType, "post");
        told();
        dialogs.clear();

        if (c.reply)
            service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", *c.reply);
        const int reads = sent("DatabaseList");
        QStringList databases { "<not shown>" };
        QString orderCode;
        modal.then([&](QDialog& d) {
            auto& p = static_cast<TFormSelectField&>(d);
            databases = texts(*p.TreeViewDb);
            if (QTreeWidgetItem* order = nodeNamed(*p.TreeViewDb, QStringLiteral("订单"))) {
                p.TreeViewDbClick(order);
                orderCode = p.current_tablecode;
            }
            return int(QDialog::Rejected);
        });
        QAction* multiAdd = e->ToolBar->actions().constFirst();
        ASSERT_EQ(multiAdd->text(), "增加");
        multiAdd->trigger();
        EXPECT_EQ(databases, c.databases);
        EXPECT_EQ(sent("DatabaseList"), reads + 1);
        EXPECT_EQ(orderCode, c.orderCode);
        EXPECT_EQ(told(), c.told);
        expectWarningsOnly();

        delete e;
        dialog = nullptr;
        window.reset();
        dialogs.clear();
    }
}

// The two windows over every table of the project, opened after a switch
// before the next project's database page has shown its tables: 批量配置's
// table choice lists the open project's tables (its ids are what it sends),
// and 清除垃圾表 writes no drop statement for a table of the open project.
TEST_F(ProjectSwitchTest, TheTableWindowsOpenedAfterASwitchKnowOnlyTheOpenProjectsTables)
{
    {
        SCOPED_TRACE("批量配置, from the shop to the demo project on the interface page");
        TFormMain& w = startLoggedIn();
        modal.then(openProject(demo::kShopName));
        w.findChild<QAction*>("N2")->trigger();
        ASSERT_EQ(w.gProjectId, demo::kShopCode);
        w.PageControl->setCurrentIndex(kDatabasePage);
        w.PageControl->setCurrentIndex(kInterfacePage);
        modal.then(openProject(demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        ASSERT_EQ(w.gProjectId, demo::kProjectCode);
        ASSERT_TRUE(w.NNultiSetup->isVisible());
        told();
        dialogs.clear();

        const int reads = sent("DatabaseList");
        QStringList tables { "<not shown>" };
        modal.then([&](QDialog& d) {
            d.findChild<QRadioButton*>("RadioButtonPart")->click();
            tables = texts(*d.findChild<QTreeWidget*>("treeview"), true);
            return int(QDialog::Rejected);
        });
        w.NNultiSetup->trigger();
        EXPECT_TRUE(tables.contains(QStringLiteral("t_order 订单")));
        EXPECT_TRUE(tables.contains(QStringLiteral("电商库")));
        EXPECT_FALSE(tables.contains(QStringLiteral("shop_order 订单")));
        EXPECT_EQ(sent("DatabaseList"), reads + 1);
        EXPECT_EQ(told(), QStringList());
        window.reset();
        dialogs.clear();
    }
    {
        SCOPED_TRACE("清除垃圾表, the shop's database page unanswered");
        TFormMain& w = openDemoWithItsListsRead();
        service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", closedConnection());
        openTheShop(w);
        EXPECT_EQ(w.TreeViewDb->topLevelItemCount(), 0);
        EXPECT_EQ(told(), QStringList { kUnreachable });
        dialogs.clear();

        QString statements { "<not shown>" };
        modal.then([&](QDialog& d) {
            d.findChild<QPlainTextEdit*>("MemoSource")->setPlainText("t_user\nshop_order\nt_review\ncoupon");
            d.findChild<QPushButton*>("Button1")->click();
            statements = d.findChild<QPlainTextEdit*>("MemoTarget")->toPlainText();
            return int(QDialog::Rejected);
        });
        w.findChild<QAction*>("NPopDeleteSql")->trigger();
        EXPECT_EQ(statements, "drop table t_review;\ndrop table coupon;");
        EXPECT_EQ(told(), QStringList());
    }
}

// A 刷新 of the value picker whose read fails, whatever the reply, leaves the
// dictionary page's list as it was: 属性 of a dictionary the page shows still
// opens with its code and name.
TEST_F(ProjectSwitchTest, AValuePickersFailedRefreshLeavesTheDictionaryPagesListAsItWas)
{
    TFormMain& w = openDemoWithItsListsRead();
    selectNode(w.TreeViewDb, 101, false);
    w.TreeViewDbClick();
    for (const Hostile& h : hostile::replies({ .shapes = true })) {
        SCOPED_TRACE(h.name);
        w.PageControl->setCurrentIndex(kDatabasePage);
        modal.then(hold());
        w.EditGridDb(QString());
        auto* e = held<TFormFieldEdit>();
        ASSERT_NE(e, nullptr);
        told();
        dialogs.clear();
        int offered = -1;
        modal.then([&](QDialog& d) {
            auto& v = static_cast<TFormFieldValue&>(d);
            service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryList", h.reply);
            v.ButtonRefresh->click();
            offered = v.ListView->topLevelItemCount();
            v.ButtonCancel->click();
            return d.result();
        });
        e->pickValueSource();
        EXPECT_EQ(offered, 0);
        EXPECT_EQ(told(), QStringList { h.told });
        delete e;
        dialog = nullptr;

        w.PageControl->setCurrentIndex(kDictionaryPage);
        selectNode(w.TreeViewDictionary, 31, false); // 性别
        w.TreeViewDictionaryClick();
        QString code { "<not shown>" };
        QString name;
        modal.then([&](QDialog& d) {
            code = d.findChild<QLineEdit*>("EditCode")->text();
            name = d.findChild<QLineEdit*>("EditName")->text();
            return int(QDialog::Rejected);
        });
        w.newDictionary(QStringLiteral("edit"), QString());
        EXPECT_EQ(code, "sex");
        EXPECT_EQ(name, "性别");
        told();
        dialogs.clear();
    }
}

// The project choice's 刷新: a list the service refused with a code of its
// own leaves no row and 打开 off, whatever was listed before; a list that
// could not be read, or never came, keeps the rows shown; each failure is
// told once. An empty list is no failure.
TEST_F(ProjectSwitchTest, TheProjectChoiceOffersNoRowOfAListTheServiceRefused)
{
    const struct {
        const char* name;
        Reply reply;
        bool keepsRows;
        QStringList told;
    } cases[] = {
        { "refused", Reply::json(R"({"code":"999"})"), false, { kListUnloaded } },
        { "refused, token unknown", Reply::json(R"({"code":"403","rows":[]})"), false, { kListUnloaded } },
        { "refused, rows given all the same",
            Reply::json(R"({"code":"002","rows":[{"ProjectName":"x","ProjectCode":"pm9"}]})"), false,
            { kListUnloaded } },
        { "no project", Reply::json(R"({"code":"001","rows":[]})"), false, {} },
        { "rows not a list", Reply::json(R"({"code":"001","rows":{"ProjectName":"x"}})"), true,
            { kListUnloaded } },
        { "html", hostile::htmlPage(), true, { kListUnloaded } },
        { "500", Reply::json(R"({"code":"999"})", 500), true, { kListUnloaded } },
        { "no reply", closedConnection(), true, { kUnreachable } },
    };
    TFormMain& w = openDemoProject();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        told();
        dialogs.clear();
        QStringList before;
        QStringList after { "<not shown>" };
        bool okAfter = true;
        QStringList toldAfter;
        modal.then([&](QDialog& d) {
            auto& open = static_cast<TFormOpenProject&>(d);
            for (int i = 0; i < open.ListView->topLevelItemCount(); ++i)
                before << open.ListView->topLevelItem(i)->text(0);
            service.scriptOnce(Listener::UserCentre, "/qzucenter/GetProjectList", c.reply);
            open.ButtonRefresh->click();
            toldAfter = told();
            after.clear();
            for (int i = 0; i < open.ListView->topLevelItemCount(); ++i)
                after << open.ListView->topLevelItem(i)->text(0);
            okAfter = open.ButtonOk->isEnabled();
            if (!okAfter)
                open.open(); // as a double-click on the empty list: nothing opens
            if (d.isVisible())
                d.reject();
            return d.result();
        });
        w.findChild<QAction*>("N2")->trigger();
        ASSERT_GE(before.size(), 2);
        EXPECT_EQ(after, c.keepsRows ? before : QStringList());
        EXPECT_EQ(okAfter, c.keepsRows);
        EXPECT_EQ(toldAfter, c.told);
        EXPECT_EQ(w.gProjectId, demo::kProjectCode);
    }
}

} // namespace
