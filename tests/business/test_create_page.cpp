// The page generator window against the test service's demo library, with
// our own models and a copy of the page project fixture.
#include "CreatePageFixture.h"

#include "business/FormCreatePage.h"
#include "business/PageXml.h"
#include "business/RegisterBusiness.h"
#include "mainwindow/DialogFactory.h"
#include "platform/Clock.h"
#include "platform/Random.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <map>

using testservice::Listener;
using testservice::Reply;

namespace createpagetest {

TEST_F(CreatePage, OpensThroughTheFactoryWithTargetTreeAndListModels)
{
    openDemoProject();
    // The target path is stored before the window is created, because the form takes it from the
    // configuration into EditTarget as it opens.
    IniFile(configPath()).writeString(QStringLiteral("System"), QStringLiteral("createpagepath"), project());
    QString tree, target;
    QStringList styles;
    // The form is looked at while it is shown; tree, target and styles are copied out because it
    // is deleted before they are compared below.
    modal.then([&](QDialog& d) {
        auto& f = static_cast<TFormCreatePage&>(d);
        EXPECT_EQ(FormCreatePage, &f);
        tree = treeOutline(*f.TreeViewLeft);
        target = f.EditTarget->text();
        for (int i = 0; i < f.ListViewStyle->count(); ++i)
            styles << f.ListViewStyle->item(i)->text();
        EXPECT_EQ(f.ListViewStyle->currentRow(), 0);
        EXPECT_EQ(f.size(), QSize(1050, 638));
        // Single mode is the starting state: the tree of chosen functions is visible and both pair
        // lists are hidden. The open mode stays disabled until the custom box is ticked.
        EXPECT_TRUE(f.treeview->isVisible());
        EXPECT_FALSE(f.ListView->isVisible());
        EXPECT_FALSE(f.ListViewId->isVisible());
        EXPECT_FALSE(f.ComboBoxOpenEdit->isEnabled());
        d.close();
        return int(QDialog::Rejected);
    });
    QDialog* d = DialogFactory::create(QStringLiteral("TFormCreatePage"), window.get());
    ASSERT_NE(d, nullptr);
    ModalRunner::exec(*d);
    // Runs the pending deletion that would otherwise wait for an event loop; only after it can the
    // global pointer be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormCreatePage, nullptr);
    // Industries are left out; sub functions are not listed.
    EXPECT_EQ(tree,
        QStringLiteral(
            "门店管理\r\n\t销售管理\r\n\t\t销售单\r\n\t库存管理\r\n\t\t盘点\r\n网店系统\r\n\t商品管理\r\n"
            "协同办公\r\n\t请假管理\r\n\t\t请假申请\r\n"));
    EXPECT_EQ(target, project());
    EXPECT_EQ(
        styles, QStringList({ QStringLiteral("列表页（筛选在右）"), QStringLiteral("列表页（筛选在左）") }));
}

// Level 0 and level 4 lines are passed over, so 行 and X are missing. The line whose id is x ends
// the reading, and C after it is not taken.
TEST_F(CreatePage, LoadTreeTakesLevelsOneToThreeAndStopsAtABadLine)
{
    TFormCreatePage& f = open(
        "\r\n7,%E8%A1%8C,0\r\n1,A,1\r\n2,M,2\r\n3,F,3\r\n4,X,4\r\n5,B,1\r\n6,G,3\r\nx,Bad,1\r\n8,C,1\r\n");
    // G, a function read after the new application B, goes under the last
    // module read (M), as in the library window's own tree.
    EXPECT_EQ(treeOutline(*f.TreeViewLeft), QStringLiteral("A\r\n\tM\r\n\t\tF\r\n\t\tG\r\nB\r\n"));
    EXPECT_EQ(TFormCreatePage::nodeId(node(f.TreeViewLeft, QStringLiteral("F"))), 3);
    // The first node is made current after loading, so the tree has a selection from the start.
    EXPECT_EQ(f.TreeViewLeft->currentItem()->text(0), QStringLiteral("A"));

    Reply broken;
    broken.status = 500;
    // An answer with status 500 must leave an empty tree. The nodes of the load before are gone,
    // so an old listing cannot be taken for the current one.
    service.scriptOnce(Listener::Project, "/tarnwick/TreeList", broken);
    f.loadTree();
    EXPECT_EQ(f.TreeViewLeft->topLevelItemCount(), 0);
}

// A library listing nobody answers is told as the service being out of
// reach, once the window has opened; the tree stays empty.
TEST_F(CreatePage, ALibraryListingWithoutReplyIsToldAsTheServiceOutOfReach)
{
    openDemoProject();
    // Messages that came up while the project was opened are dropped here, so the comparison below
    // sees those of this window alone.
    dialogs.clear();
    Reply closed;
    closed.closeWithoutReply = true;
    // The window asks for the listing while it opens, so the reply that closes the connection has
    // to be in place before open().
    service.scriptOnce(Listener::Project, "/tarnwick/TreeList", closed);
    TFormCreatePage& f = open();
    // The message is put off until the window has opened. Handling the waiting events brings it up
    // before the texts are compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogs.texts(),
        QStringList { QStringLiteral("无法连接服务器，请检查网络或服务是否已启动，稍后再试！") });
    EXPECT_EQ(f.TreeViewLeft->topLevelItemCount(), 0);
}

// Choosing a node copies it with the application and module above it, and with all that lies below
// it. Parents already chosen are used again, which is why the second choice of F adds nothing.
TEST_F(CreatePage, SingleModeChoosesFunctionsModulesAndOrder)
{
    open("1,A,1\r\n2,M,2\r\n3,F,3\r\n4,G,3\r\n5,N,2\r\n6,H,3\r\n7,B,1\r\n8,P,2\r\n");
    choose(QStringLiteral("F"));
    choose(QStringLiteral("F"));
    EXPECT_EQ(chosen(), QStringLiteral("A\r\n\tM\r\n\t\tF\r\n"));
    // The module's whole branch replaces the one function.
    choose(QStringLiteral("M"));
    EXPECT_EQ(chosen(), QStringLiteral("A\r\n\tM\r\n\t\tF\r\n\t\tG\r\n"));
    // The application is there, the module not: it goes under that application.
    choose(QStringLiteral("H"));
    EXPECT_EQ(chosen(), QStringLiteral("A\r\n\tM\r\n\t\tF\r\n\t\tG\r\n\tN\r\n\t\tH\r\n"));
    // The first argument is the depth in the chosen tree, counted from zero, and the second the
    // id. H has id 6 and lies at depth 2, so the same id at depth 1 is not found.
    EXPECT_TRUE(form->hasSelect(2, 6));
    EXPECT_FALSE(form->hasSelect(1, 6));
    // Choosing an application takes its whole branch: B comes with its module P, as the outlines
    // further down show.
    choose(QStringLiteral("B"));
    EXPECT_EQ(form->treeview->topLevelItemCount(), 2);

    // ^ moves the selected node before its previous sibling; V back.
    form->treeview->setCurrentItem(node(form->treeview, QStringLiteral("G")));
    form->Button1->click();
    EXPECT_EQ(chosen(), QStringLiteral("A\r\n\tM\r\n\t\tG\r\n\t\tF\r\n\tN\r\n\t\tH\r\nB\r\n\tP\r\n"));
    EXPECT_EQ(form->treeview->currentItem()->text(0), QStringLiteral("G"));
    // G is the first child of M by now, so a further move up must change nothing; the next outline
    // still has G before F.
    form->Button1->click(); // first already
    form->treeview->setCurrentItem(node(form->treeview, QStringLiteral("A")));
    // Moving an application takes its whole branch along. A goes behind B with M, N and their
    // functions in the same order.
    form->Button2->click();
    EXPECT_EQ(chosen(), QStringLiteral("B\r\n\tP\r\nA\r\n\tM\r\n\t\tG\r\n\t\tF\r\n\tN\r\n\t\tH\r\n"));
    form->treeview->setCurrentItem(node(form->treeview, QStringLiteral("M")));
    // Removing M also removes G and F. Its application stays, since N is still under it.
    form->ButtonLeft->click();
    EXPECT_EQ(chosen(), QStringLiteral("B\r\n\tP\r\nA\r\n\tN\r\n\t\tH\r\n"));

    // Either radio, clicked in any order, shows exactly one of the two.
    for (QRadioButton* r : { form->RadioButtonMore, form->RadioButtonOne, form->RadioButtonMore }) {
        r->click();
        EXPECT_EQ(form->treeview->isVisible(), r == form->RadioButtonOne);
        EXPECT_EQ(form->ListView->isVisible(), r == form->RadioButtonMore);
    }
}

// Multiple mode collects rows of two functions. ListView shows the names and ListViewId holds the
// ids in the same row and column, so "F|M" stands beside "3|2".
TEST_F(CreatePage, MultipleModePairsFunctionsWithIds)
{
    open("1,A,1\r\n2,M,2\r\n3,F,3\r\n4,G,3\r\n");
    form->RadioButtonMore->click();
    choose(QStringLiteral("M")); // a module starts no pair
    EXPECT_EQ(form->ListView->topLevelItemCount(), 0);
    choose(QStringLiteral("F"));
    choose(QStringLiteral("M")); // fills the selected row's empty slot, any level
    choose(QStringLiteral("G")); // the row is full: a new pair
    auto rows = [this](QTreeWidget* list) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
        return out;
    };
    EXPECT_EQ(rows(form->ListView), QStringList({ "F|M", "G|" }));
    EXPECT_EQ(rows(form->ListViewId), QStringList({ "3|2", "4|" }));
    form->ListView->setCurrentItem(form->ListView->topLevelItem(0));
    // The row has to leave both lists at once. If the ids stayed behind, the name G would be
    // paired with the ids of F and M.
    form->ButtonLeft->click();
    EXPECT_EQ(rows(form->ListView), QStringList({ "G|" }));
    EXPECT_EQ(rows(form->ListViewId), QStringList({ "4|" }));
}

TEST_F(CreatePage, StyleListByTypeAndModelSettings)
{
    TFormCreatePage& f = open();
    // Sets the page type and calls the handler for it directly, then returns the style names
    // listed for that type.
    auto show = [&](const char* type) {
        f.ComboBoxPageModel->setCurrentText(QString::fromUtf8(type));
        f.ComboBoxPageModelClick();
        QStringList out;
        for (int i = 0; i < f.ListViewStyle->count(); ++i)
            out << f.ListViewStyle->item(i)->text();
        return out;
    };
    EXPECT_EQ(show("主从表"), QStringList({ QStringLiteral("主从表") }));
    // An empty argument reads the settings of the first function on a page, and "2" those of the
    // second. The component names change accordingly, from _jDataGrid1 to _jDataGrid2 for the
    // grid.
    ASSERT_TRUE(f.getSetupValue(QString()));
    EXPECT_EQ(f.gXmlFile, QStringLiteral("pagemainsub.xml"));
    EXPECT_EQ(f.gXmlFileNoFix, QStringLiteral("pagemainsub"));
    EXPECT_EQ(f.gModelPath, dir.path() + QStringLiteral("/createpage/models/mainsub/"));
    EXPECT_EQ(f.gDataGrid, QStringLiteral("_jDataGrid1"));
    EXPECT_EQ(f.gEditParent, QStringLiteral("_jHtmlForm1"));
    EXPECT_EQ(f.gEditFormColCount, 2);
    ASSERT_TRUE(f.getSetupValue(QStringLiteral("2")));
    EXPECT_EQ(f.gDataGrid, QStringLiteral("_jDataGrid2"));
    EXPECT_EQ(f.gFilterParent, QStringLiteral("_jPanel4"));
    EXPECT_EQ(f.gEditParent, QString());
    // The settings differ in what a second reading does to them: the edit parent becomes empty,
    // while the dialog, which has no key of its own for the second function, is still the first
    // one's.
    EXPECT_EQ(f.gEditDialog, QStringLiteral("_jDialog1")); // no second key
    EXPECT_EQ(f.gEditFormColCount, 1);
    EXPECT_EQ(f.gTableNumber, QStringLiteral("2"));

    EXPECT_TRUE(show("表单页").isEmpty());
    // With no style listed there is no model to read, and the call says so by returning false.
    EXPECT_FALSE(f.getSetupValue(QString()));

    // The left-filter model: empty counts are automatic; "3列" wins, "自动"
    // keeps the model's.
    EXPECT_EQ(show("列表页").size(), 2);
    f.ListViewStyle->setCurrentRow(1);
    ASSERT_TRUE(f.getSetupValue(QString()));
    EXPECT_EQ(f.gFilterAlign, QStringLiteral("left"));
    // Zero stands for an automatic column count; it is what an empty entry in the catalogue gives.
    EXPECT_EQ(f.gEditFormColCount, 0);
    f.CheckBoxCustom->click();
    EXPECT_TRUE(f.ComboBoxOpenEdit->isEnabled());
    // takeOptions() lays the user's choices over the model's settings. The edit form gets 3 from
    // "3列", while the detail form, left on "自动", keeps the model's 2.
    f.ComboBoxColNumEdit->setCurrentText(QStringLiteral("3列"));
    f.ListViewStyle->setCurrentRow(0);
    f.takeOptions();
    EXPECT_EQ(f.gEditFormColCount, 3);
    EXPECT_EQ(f.gInfoFormColCount, 2);
}

// The catalogue is changed before open(), because the window reads it while opening. replace()
// changes each occurrence, so all column counts written that way become unreadable at once.
TEST_F(CreatePage, CatalogueFaults)
{
    const QString models = dir.path() + QStringLiteral("/createpage/models/");
    // A missing picture keeps its place; a model naming a path is left out;
    // a column count that is no number is automatic.
    QFile::remove(models + QStringLiteral("preview/list_right.bmp"));
    QByteArray catalogue = readAll(models + QStringLiteral("models.xml"));
    catalogue.replace("<formColCount>2</formColCount>", "<formColCount>zwei</formColCount>");
    // A folder with ".." would lead out of the models folder, so this entry is the one naming a
    // path.
    catalogue.replace("<folder>mainsub</folder>", "<folder>../mainsub</folder>");
    QFile out(models + QStringLiteral("models.xml"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(catalogue);
    out.close();

    TFormCreatePage& f = open();
    EXPECT_EQ(f.ImageList.size(), 2);
    EXPECT_EQ(f.ListViewStyle->count(), 2);
    EXPECT_EQ(f.ImageList[0].size(), QSize(256, 241));
    ASSERT_TRUE(f.getSetupValue(QString()));
    EXPECT_EQ(f.gEditFormColCount, 0);
    f.ListViewStyle->setCurrentRow(1);
    ASSERT_TRUE(f.getSetupValue(QString()));
    // The second row still leads to the left-filter model, although the picture before it is
    // missing.
    EXPECT_EQ(f.gFilterAlign, QStringLiteral("left"));

    // The catalogue is read again on each call of loadModelStyle(). Without the file the list is
    // emptied and the user is told, so no style of the earlier reading can be chosen.
    QFile::remove(models + QStringLiteral("models.xml"));
    f.loadModelStyle(QStringLiteral("list"));
    EXPECT_EQ(f.ListViewStyle->count(), 0);
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("风格模板文件不存在！"));
}

// The checks come in a fixed order: content, target, then style. Messages pile up over the test,
// so each step looks at the next position in the list. Each refusal also opens the tab where the
// missing choice is made.
TEST_F(CreatePage, StartChecks)
{
    open("1,A,1\r\n2,M,2\r\n3,F,3\r\n");
    // Nothing chosen.
    form->PageControl->setCurrentWidget(form->TabSheet3);
    form->ButtonOk->click();
    EXPECT_EQ(dialogs.texts().value(0), QStringLiteral("请选择要生成的业务内容！"));
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabSheetFields);
    choose(QStringLiteral("F"));
    // No target.
    form->EditTarget->setText(QStringLiteral("   "));
    form->ButtonOk->click();
    EXPECT_EQ(dialogs.texts().value(1), QStringLiteral("请设置目标位置！"));
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabSheet1);
    // Without "/": completed and shown; on "内容" the press only moves on to "选项".
    form->EditTarget->setText(QStringLiteral(" ") + project() + QStringLiteral(" "));
    form->PageControl->setCurrentWidget(form->TabSheetFields);
    form->ButtonOk->click();
    EXPECT_EQ(dialogs.texts().value(2), project() + QLatin1Char('/'));
    EXPECT_EQ(form->gTargetPath, project() + QLatin1Char('/'));
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabSheet3);
    // The work folder has no main.xml yet, so this press has not begun a run.
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/createpage/page/main.xml")));
    // With "/" no message; no style chosen.
    form->EditTarget->setText(project() + QLatin1Char('/'));
    form->ListViewStyle->clearSelection();
    form->ButtonOk->click();
    // mid(3) holds one message, so a target that already ends in "/" was taken without the notice
    // about completing it.
    EXPECT_EQ(dialogs.texts().mid(3), QStringList({ QStringLiteral("请选择风格！") }));
    EXPECT_EQ(form->PageControl->currentWidget(), form->TabSheet3);
    EXPECT_TRUE(form->isVisible());
}

// Choosing two modules gives six pages, numbered by pageId() in tree order: M1 is 0, F1 and F2 are
// 1 and 2, M2 is 3, F3 and F4 are 4 and 5.
TEST_F(CreatePage, SingleModeRunWritesPagesRegistryAndMenu)
{
    open(twoModules());
    choose(QStringLiteral("M1"));
    choose(QStringLiteral("M2"));
    const QList<int> progress = run();
    EXPECT_EQ(dialogs.texts(), QStringList({ done() }));
    // The functions share the first 80 percent, so four of them give steps of 20. Then come 95,
    // before the files are copied back, and 100 at the end. Modules do not count as steps.
    EXPECT_EQ(progress, QList<int>({ 0, 20, 40, 60, 80, 95, 100 }));
    EXPECT_FALSE(form->isVisible());

    // Module pages at the top, function pages under them, in tree order.
    const QString m1 = QString::number(pageId(0)), m2 = QString::number(pageId(3));
    QStringList expected = { "1515100001 订单管理 0", "1515100004 客户 1515100001", "6666 首页菜单 0",
        m1 + " M1 0", QString::number(pageId(1)) + " F1 " + m1, QString::number(pageId(2)) + " F2 " + m1,
        m2 + " M2 0", QString::number(pageId(4)) + " F3 " + m2, QString::number(pageId(5)) + " F4 " + m2 };
    EXPECT_EQ(pageTree(mainXml()), expected);
    pugi::xml_document process;
    ASSERT_TRUE(pagexml::load(process, project() + QStringLiteral("/process.xml")));
    EXPECT_EQ(texts(process.document_element().child("new"), "page").mid(2),
        QStringList({ m1, QString::number(pageId(1)), QString::number(pageId(2)), m2,
            QString::number(pageId(4)), QString::number(pageId(5)) }));

    // The module page is the blank template as it is; a function page is
    // the model's, renamed and filled.
    EXPECT_EQ(readAll(project() + QStringLiteral("/pages/page%1.xml").arg(m1)),
        readAll(dir.path() + QStringLiteral("/createpage/models/public/pageblank.xml")));
    PageDocument f1 = page(pageId(1));
    const QString p1 = QStringLiteral("page%1").arg(pageId(1));
    // Two names are in play. main.xml lists the page as F1, the name in the library tree, while
    // the label on the page shows 销售单, the name that comes with the field list.
    EXPECT_EQ(PageDocument::property(f1.findByName(p1 + "_jLabel1"), "text"), QStringLiteral("销售单"));
    const pugi::xml_node nav = f1.findByName(p1 + "_jPathNavigation1").child("list").child("name");
    EXPECT_EQ(texts(nav, "listname"), QStringList({ "M1", QStringLiteral("销售单") }));
    EXPECT_EQ(PageDocument::property(f1.findByName(p1 + "_jDataGrid1"), "colCount"), QStringLiteral("8"));
    EXPECT_TRUE(orphans(f1).isEmpty()) << orphans(f1).join(' ').toStdString();

    // The menu: generated items first (ids 3 to 8), then the template's 1 and 2.
    PageDocument menu = page(6666);
    const pugi::xml_node tree = menu.findByName(QStringLiteral("page6666_jMenuV1")).child("tree");
    // The treeview lists the items in the order shown, whereas treeId and the lists beside it go
    // by id. The template already uses 1 and 2, so new items start at 3 although they are shown
    // first.
    QStringList items;
    for (pugi::xml_node n = tree.child("treeview").child("treenode"); n; n = n.next_sibling("treenode"))
        items << pagexml::text(n.child("id")) + ' ' + pagexml::text(n.child("name")) + ' '
                + pagexml::text(n.child("pareantId"));
    EXPECT_EQ(items,
        QStringList({ "3 M1 0", "4 F1 3", "5 F2 3", "6 M2 0", "7 F3 6", "8 F4 6", QStringLiteral("1 首页 0"),
            QStringLiteral("2 关于 0") }));
    EXPECT_EQ(texts(tree.child("treeId")), QStringList({ "1", "2", "3", "4", "5", "6", "7", "8" }));
    // The link list runs parallel to treeId, so mid(2) starts at item 3. A module has an empty
    // link, because its item just opens the branch; a function has the id of its page.
    EXPECT_EQ(texts(tree.child("treeLinkId")).mid(2),
        QStringList({ "", QString::number(pageId(1)), QString::number(pageId(2)), "",
            QString::number(pageId(4)), QString::number(pageId(5)) }));
    EXPECT_EQ(texts(tree.child("icon")).mid(2, 2), QStringList({ "glyphicon-th-list.jpg", "" }));
    // Index 3 is item 4, F1. Its page opens in the frame of the menu page.
    EXPECT_EQ(texts(tree.child("treeTargetId")).value(3), QStringLiteral("page6666_jIframe1"));

    // A second run of F1 replaces its page and menu item where they stand:
    // no second entry, file or menu item.
    open(twoModules());
    // F1 alone is run now, yet M2 and the rest stay in the registry and in the menu. A run
    // replaces what it makes again and leaves the other entries in place.
    choose(QStringLiteral("F1"));
    run();
    EXPECT_EQ(pageTree(mainXml()), expected);
    const PageDocument menuAgain = page(6666);
    const pugi::xml_node rebuilt = menuAgain.findByName(QStringLiteral("page6666_jMenuV1")).child("tree");
    EXPECT_EQ(texts(rebuilt.child("treeview"), "treenode").size(), 8);
    EXPECT_EQ(texts(rebuilt.child("treeId")), QStringList({ "1", "2", "3", "4", "5", "6", "7", "8" }));
}

// With both forms on new pages, a function takes three ids in a row: n for the list, n + 1 for the
// edit page and n + 2 for the detail page. The last two are registered under the list page.
TEST_F(CreatePage, NewPagesForBothFormsAndTheNextPageWithTheModelSettings)
{
    open(twoModules());
    choose(QStringLiteral("F1"));
    choose(QStringLiteral("F2"));
    setOpenModes(QStringLiteral("新页面"), QStringLiteral("新页面"));
    run();
    EXPECT_EQ(dialogs.texts(), QStringList({ done() }));
    const int n = pageId(1);
    const QString nText = QString::number(n);
    const QStringList tree = pageTree(mainXml());
    EXPECT_EQ(tree.mid(4, 3),
        QStringList({ nText + " F1 " + QString::number(pageId(0)),
            QString::number(n + 1) + QStringLiteral(" 销售单（编辑） ") + nText,
            QString::number(n + 2) + QStringLiteral(" 销售单（详情） ") + nText }));

    PageDocument list = page(n);
    const QString p = QStringLiteral("page%1").arg(n);
    // Buttons 1 and 2 lead to the edit page and button 3 to the detail page. The action is emptied
    // along with setting the link, so a click does not also ask for the dialog that is gone.
    for (const char* b : { "_jButton1", "_jButton2", "_jButton3" }) {
        const pugi::xml_node button = list.findByName(p + b);
        EXPECT_EQ(PageDocument::property(button, "link"),
            QString::number(QByteArray(b) == "_jButton3" ? n + 2 : n + 1));
        EXPECT_EQ(PageDocument::property(button, "target"), QStringLiteral("_blank"));
        EXPECT_EQ(PageDocument::property(button, "action"), QString());
    }
    // The forms have moved out, so the dialogs go together with their contents and buttons. A part
    // left behind would have a parent that no longer exists.
    for (const char* gone :
        { "_jDialog1", "_jHtmlForm1", "_jButton5", "_jButton6", "_jDialog2", "_jButton7" })
        EXPECT_FALSE(list.findByName(p + gone)) << gone;
    EXPECT_TRUE(orphans(list).isEmpty()) << orphans(list).join(' ').toStdString();

    // The edit page holds the edit form, titled and navigated; nothing else.
    PageDocument edit = page(n + 1);
    const QString e = QStringLiteral("page%1").arg(n + 1);
    EXPECT_EQ(PageDocument::property(edit.findByName(e + "_jLabel1"), "text"), QStringLiteral("销售单"));
    // Counts the components inside the edit form. The prefix also matches parents that are parts
    // of the form, so fields placed in such a part are counted as well.
    int fields = 0;
    edit.forEachComponent([&](pugi::xml_node c) {
        fields += PageDocument::property(c, "pareant").startsWith(e + "_jHtmlForm2") ? 1 : 0;
        return true;
    });
    EXPECT_GT(fields, 0);
    EXPECT_TRUE(orphans(edit).isEmpty()) << orphans(edit).join(' ').toStdString();
    PageDocument info = page(n + 2);
    EXPECT_TRUE(orphans(info).isEmpty()) << orphans(info).join(' ').toStdString();
    EXPECT_TRUE(info.findByName(QStringLiteral("page%1_jHtmlForm3").arg(n + 2)));

    // The next function's page is built with the model's settings again.
    const int next = pageId(2);
    PageDocument second = page(next);
    const QString s = QStringLiteral("page%1").arg(next);
    EXPECT_EQ(PageDocument::property(second.findByName(s + "_jDataGrid1"), "colCount"), QStringLiteral("3"));
    EXPECT_TRUE(second.findByName(s + "_jPanel2")); // 盘点 has a filter field
    EXPECT_EQ(PageDocument::property(second.findByName(s + "_jButton1"), "link"), QString::number(next + 1));
}

TEST_F(CreatePage, NewPageWithoutADialogInTheModelKeepsTheDialog)
{
    // The left-filter model without dialogs.
    const QString models = dir.path() + QStringLiteral("/createpage/models/models.xml");
    QByteArray catalogue = readAll(models);
    // Both list models hold the same editDialog line. Searching from the picture name of the
    // left-filter model makes sure that its entry is the one emptied.
    const qsizetype left = catalogue.indexOf("list_left.bmp");
    const QByteArray dialog = "<editDialog>_jDialog1</editDialog>";
    catalogue.replace(catalogue.indexOf(dialog, left), dialog.size(), "<editDialog></editDialog>");
    QFile out(models);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(catalogue);
    out.close();
    open(twoModules());
    choose(QStringLiteral("F1"));
    setOpenModes(QStringLiteral("新页面"), QStringLiteral("自动"));
    form->ListViewStyle->setCurrentRow(1);
    run();
    // The three pages of the fixture, the module and F1: no edit page was made. Without a dialog
    // in the model there is no form to move out, so the choice of a new page has no effect.
    EXPECT_EQ(pageTree(mainXml()).size(), 3 + 2);
    PageDocument list = page(pageId(1));
    const QString p = QStringLiteral("page%1").arg(pageId(1));
    // The button gets no link, since there is no page it could lead to.
    EXPECT_EQ(PageDocument::property(list.findByName(p + "_jButton1"), "link"), QString());
    EXPECT_TRUE(list.findByName(p + "_jDialog1"));
    EXPECT_TRUE(orphans(list).isEmpty());
}

TEST_F(CreatePage, RefusedFieldListCostsOnePage)
{
    open(twoModules());
    choose(QStringLiteral("F1"));
    choose(QStringLiteral("F2"));
    // The reply is used once, so it meets the first function, F1, and F2 gets its fields as usual.
    service.scriptOnce(Listener::Project, "/tarnwick/FieldList", Reply::json(R"({"code":"999"})"));
    const QList<int> progress = run();
    // The run names the page it did not make.
    EXPECT_EQ(dialogs.texts(),
        QStringList({ QStringLiteral("获取详情失败"),
            QStringLiteral("以下页面未生成：F1\n其余文件已生成到：\n")
                + QDir::toNativeSeparators(project() + QLatin1Char('/')) }));
    // Two functions make steps of 40. The one that failed still counts, so the bar reaches 80 as
    // in a good run.
    EXPECT_EQ(progress, QList<int>({ 0, 40, 80, 95, 100 }));
    // The module and the second function only.
    const QStringList tree = pageTree(mainXml());
    // F2 has the second id, directly after the module. The failed F1 did not use one up.
    EXPECT_EQ(tree.mid(3),
        QStringList({ QString::number(pageId(0)) + " M1 0",
            QString::number(pageId(1)) + " F2 " + QString::number(pageId(0)) }));
    // Three files were there before; the module and F2 add two. The menu below has four items, two
    // new ones and the template's two.
    EXPECT_EQ(QDir(project() + QStringLiteral("/pages")).entryList(QDir::Files).size(), 3 + 2);
    const PageDocument menu = page(6666);
    const pugi::xml_node tree6666
        = menu.findByName(QStringLiteral("page6666_jMenuV1")).child("tree").child("treeview");
    EXPECT_EQ(texts(tree6666, "treenode").size(), 4);
}

TEST_F(CreatePage, MultipleModeCombinesAPairAndTakesAHalfRow)
{
    open(twoModules());
    form->RadioButtonMore->click();
    choose(QStringLiteral("F1"));
    choose(QStringLiteral("F3"));
    // With no row selected, F2 starts a new pair, which stays half empty on purpose.
    form->ListView->clearSelection();
    choose(QStringLiteral("F2"));
    form->ComboBoxPageModel->setCurrentText(QStringLiteral("主从表"));
    form->ComboBoxPageModelClick();
    // While the run goes on, nothing starts a second one or closes the window.
    QStringList during;
    // The value 40 is reached between the two rows, when the run is halfway. The attempts to
    // disturb it are made from inside the run, on the same thread.
    QObject::connect(form->ProgressBar, &QProgressBar::valueChanged, [this, &during](int v) {
        if (v != 40)
            return;
        // Four zeros: both buttons and the tabs are disabled, and close() was refused. After that
        // reject() and a click on the start button are tried as well.
        during << QString::number(form->ButtonOk->isEnabled())
                + QString::number(form->ButtonCancel->isEnabled())
                + QString::number(form->PageControl->isEnabled()) + QString::number(form->close());
        form->reject();
        QMetaObject::invokeMethod(form->ButtonOk, "click");
    });
    const QList<int> progress = run();
    EXPECT_EQ(during, QStringList({ "0000" }));
    EXPECT_EQ(dialogs.texts(), QStringList({ done() }));
    // The values appear once each, so the click in the middle did not begin another run.
    EXPECT_EQ(progress, QList<int>({ 0, 40, 80, 95, 100 }));
    EXPECT_EQ(pageTree(mainXml()).mid(3),
        QStringList({ QString::number(pageId(0)) + " F1 0", QString::number(pageId(1)) + " F2 0" }));

    PageDocument both = page(pageId(0));
    const QString p = QStringLiteral("page%1").arg(pageId(0));
    EXPECT_EQ(PageDocument::property(both.findByName(p + "_jLabel1"), "text"), QStringLiteral("F1"));
    EXPECT_EQ(PageDocument::property(both.findByName(p + "_jLabel2"), "text"), QStringLiteral("F3"));
    // Each grid is built from its own function: eight columns from 销售单 for the first, four from
    // the second. The half row below keeps the template's three columns in its second grid.
    EXPECT_EQ(PageDocument::property(both.findByName(p + "_jDataGrid1"), "colCount"), QStringLiteral("8"));
    EXPECT_EQ(PageDocument::property(both.findByName(p + "_jDataGrid2"), "colCount"), QStringLiteral("4"));
    const pugi::xml_node nav = both.findByName(p + "_jPathNavigation1").child("list").child("name");
    EXPECT_EQ(texts(nav, "listname"), QStringList({ QStringLiteral("管理"), QStringLiteral("F1") }));

    // The half row: the first function alone, the second slot's template left.
    PageDocument half = page(pageId(1));
    const QString h = QStringLiteral("page%1").arg(pageId(1));
    EXPECT_EQ(PageDocument::property(half.findByName(h + "_jLabel1"), "text"), QStringLiteral("F2"));
    EXPECT_EQ(PageDocument::property(half.findByName(h + "_jLabel2"), "text"), QStringLiteral("从表"));
    EXPECT_EQ(PageDocument::property(half.findByName(h + "_jDataGrid2"), "colCount"), QStringLiteral("3"));
    // Each combined page is a top-level item of the menu, ahead of the
    // template's own.
    EXPECT_EQ(texts(page(6666).findByName(QStringLiteral("page6666_jMenuV1")).child("tree").child("treeview"),
                  "treenode")
                  .size(),
        4);
}

// Four causes are tried one after the other in the same window, from a target without main.xml to
// a missing template. Each must leave both registry files as they were, so the next step starts
// from the same project.
TEST_F(CreatePage, ATargetThatIsNoProjectOrCannotTakeThePagesStaysUnchanged)
{
    open(twoModules());
    choose(QStringLiteral("F1"));
    // No main.xml: nothing written, the window stays.
    QFile::rename(mainXml(), mainXml() + QStringLiteral(".away"));
    const QByteArray process = readAll(project() + QStringLiteral("/process.xml"));
    run();
    EXPECT_EQ(dialogs.texts(), QStringList({ QStringLiteral("目标位置不是页面项目！") }));
    // The run must not create the missing main.xml either, as that would turn a folder chosen by
    // mistake into a project.
    EXPECT_FALSE(QFile::exists(mainXml()));
    EXPECT_EQ(readAll(project() + QStringLiteral("/process.xml")), process);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->ButtonOk->isEnabled());

    // A page file cannot be written (a folder stands in its place): the
    // registry stays.
    QFile::rename(mainXml() + QStringLiteral(".away"), mainXml());
    const QByteArray main = readAll(mainXml());
    // A folder with the name of the page file makes writing that file fail on any platform,
    // without changing permissions.
    const QString blocked = project() + QStringLiteral("/pages/page%1.xml").arg(pageId(1));
    ASSERT_TRUE(QDir().mkpath(blocked));
    dialogs.clear();
    run();
    EXPECT_EQ(
        dialogs.texts(), QStringList({ QStringLiteral("以下文件复制失败：page%1.xml").arg(pageId(1)) }));
    EXPECT_EQ(readAll(mainXml()), main);
    EXPECT_EQ(readAll(project() + QStringLiteral("/process.xml")), process);
    EXPECT_TRUE(form->isVisible());

    // process.xml turned into a folder before the copy back: main.xml is
    // not replaced alone.
    QDir(blocked).removeRecursively();
    // At 95 the files are finished in the work folder but not yet copied back, so the project
    // changes under the run at the last moment. The checks made at the start have already passed
    // by then.
    QObject::connect(form->ProgressBar, &QProgressBar::valueChanged, [this](int v) {
        if (v != 95)
            return;
        QFile::remove(project() + QStringLiteral("/process.xml"));
        QDir().mkpath(project() + QStringLiteral("/process.xml"));
    });
    dialogs.clear();
    run();
    EXPECT_EQ(dialogs.texts(), QStringList({ QStringLiteral("以下文件复制失败：process.xml") }));
    // main.xml and process.xml name the same pages, so replacing one without the other would leave
    // them disagreeing.
    EXPECT_EQ(readAll(mainXml()), main);
    QDir(project() + QStringLiteral("/process.xml")).removeRecursively();
    QFile restored(project() + QStringLiteral("/process.xml"));
    ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
    restored.write(process);
    restored.close();

    // A missing template is named.
    QFile::remove(dir.path() + QStringLiteral("/createpage/models/public/pageform.xml"));
    dialogs.clear();
    run();
    EXPECT_EQ(dialogs.texts(),
        QStringList({ QStringLiteral("模板文件不存在：") + dir.path()
            + QStringLiteral("/createpage/models/public/pageform.xml") }));
    EXPECT_EQ(readAll(mainXml()), main);
}

TEST_F(CreatePage, AProjectInTheWorkFolderIsRefusedAndKept)
{
    // The work folder, or a folder in it, holding a page project: emptying
    // the work folder would delete it.
    const QString work = dir.path() + QStringLiteral("/createpage/page");
    // Both the work folder itself and a folder below it are tried, since comparing just the two
    // paths for equality would miss the second.
    for (const QString& target : { work, work + QStringLiteral("/sub") }) {
        copyTree(project(), target);
        open(twoModules());
        choose(QStringLiteral("F1"));
        form->EditTarget->setText(target + QLatin1Char('/'));
        dialogs.clear();
        run();
        EXPECT_EQ(dialogs.texts(), QStringList({ QStringLiteral("目标位置不是页面项目！") }));
        // The copy must still match the project it was made from; the message alone would not show
        // that nothing had been deleted.
        EXPECT_EQ(readAll(target + QStringLiteral("/main.xml")), readAll(mainXml()));
        EXPECT_EQ(readAll(target + QStringLiteral("/process.xml")),
            readAll(project() + QStringLiteral("/process.xml")));
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(CreatePage, SearchFindsInTheLibraryAndSaveKeepsTheTarget)
{
    TFormCreatePage& f = open();
    // The keyword is trimmed and may stand anywhere in the name: 假申 is found inside 请假申请.
    f.EditKeyword->setText(QStringLiteral("  假申 "));
    f.Button3->click();
    EXPECT_EQ(f.TreeViewLeft->currentItem()->text(0), QStringLiteral("请假申请"));
    f.EditKeyword->setText(QStringLiteral("  "));
    // A keyword of blanks is empty after trimming. It must leave the selection alone, although an
    // empty text would match any name.
    f.Button3->click();
    EXPECT_EQ(f.TreeViewLeft->currentItem()->text(0), QStringLiteral("请假申请"));

    f.EditTarget->setText(QStringLiteral(" /srv/页面项目/ "));
    f.ButtonSaveSetup->click();
    // The stored path is trimmed like the keyword, and the Chinese folder name comes back whole
    // from the configuration.
    EXPECT_EQ(config(QStringLiteral("createpagepath")), QStringLiteral("/srv/页面项目/"));
}

TEST_F(CreatePage, MenuNamesHoldingCommasStayWhole)
{
    // A comma inside a name arrives as %2C, so the line is split first and decoded afterwards. The
    // function has the real id of 盘点, so the service can answer for its fields.
    open("1,A,1\r\n2,M%2Cx,2\r\n" + demoId(QStringLiteral("盘点")) + ",F%2Cy,3\r\n");
    choose(QStringLiteral("M,x"));
    run();
    const PageDocument menu = page(6666);
    const pugi::xml_node tree = menu.findByName(QStringLiteral("page6666_jMenuV1")).child("tree");
    QStringList names;
    for (pugi::xml_node n = tree.child("treeview").child("treenode"); n; n = n.next_sibling("treenode"))
        names << pagexml::text(n.child("name"));
    EXPECT_EQ(names.mid(0, 2), QStringList({ "M,x", "F,y" }));
    // Index 3 is the function's item. A name broken at its comma would add an entry and shift the
    // links away from their items.
    EXPECT_EQ(texts(tree.child("treeLinkId")).value(3), QString::number(pageId(1)));
    EXPECT_EQ(
        pageTree(mainXml()).value(4), QString::number(pageId(1)) + " F,y " + QString::number(pageId(0)));
}

TEST(CreatePageProgress, RoundsHalvesToEven)
{
    // The share is 80 times done by total. 1 of 32 is 2.5 and rounds down to 2, 3 of 32 is 7.5 and
    // rounds up to 8, and 5 of 32 is 12.5 and gives 12: a half goes to the even neighbour. A total
    // of zero gives 0 and is not divided by.
    const int cases[][3] = { { 1, 32, 2 }, { 3, 32, 8 }, { 5, 32, 12 }, { 1, 3, 27 }, { 2, 3, 53 },
        { 4, 4, 80 }, { 0, 0, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(TFormCreatePage::runProgress(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

TEST_F(CreatePage, OddFieldRepliesMakeAPageWithoutFields)
{
    // Members of other types, or missing, in a reply that says "ok".
    const QByteArray replies[]
        = { R"({"code":"ok"})", R"({"code":"ok","data":"x","functionname":5,"type":[]})",
              R"({"code":"ok","data":[5,null,"a",{"fieldname":7,"showlist":{}}],"functionname":null})" };
    // In contrast to a refused or unreadable reply, these say "ok", so the page is made with
    // whatever can be used, here no fields at all. The project is kept between the rounds, so
    // rounds two and three replace the first one's pages.
    for (const QByteArray& reply : replies) {
        open(twoModules());
        choose(QStringLiteral("F1"));
        setOpenModes(QStringLiteral("新页面"), QStringLiteral("新页面"));
        service.scriptOnce(Listener::Project, "/tarnwick/FieldList", Reply::json(reply));
        dialogs.clear();
        run();
        EXPECT_EQ(dialogs.texts(), QStringList({ done() })) << reply.toStdString();
        EXPECT_FALSE(form->isVisible()) << reply.toStdString();
    }
    // Each run made F1's page again, in place, and its edit page: the page of
    // the same function, whatever name the reply gave it.
    EXPECT_EQ(pageTree(mainXml()).filter(QStringLiteral(" F1 ")).size(), 1);
    EXPECT_EQ(pageTree(mainXml()).filter(QStringLiteral("（编辑）")).size(), 1);
}

TEST_F(CreatePage, ASingleThenAMultipleRunLeaveAMenuThatReachesEveryGeneratedPage)
{
    open(twoModules());
    choose(QStringLiteral("M1"));
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    // The first run took the ids 0 to 2 in pageId() order, which makes 3 the combined page of the
    // second run.
    const QString m1 = QString::number(pageId(0)), f1 = QString::number(pageId(1)),
                  f2 = QString::number(pageId(2));

    // In the page designer the user retitles the menu page and adds a
    // button; F2's page file is deleted by hand (main.xml still names it).
    const QString menuFile = project() + QStringLiteral("/pages/page6666.xml");
    {
        PageDocument edited;
        ASSERT_TRUE(edited.load(menuFile));
        // Changes of the kind a user makes on the menu page. They have to survive the second run,
        // which therefore works on the project's own menu page and not on a fresh template.
        edited.setProperty(QStringLiteral("page6666_jLabel1"), "text", QStringLiteral("我的系统"));
        pugi::xml_node button = edited.appendComponent(QStringLiteral("page6666_jButton1"));
        edited.setProperty(button, "type", QStringLiteral("TJButton"));
        ASSERT_TRUE(edited.save(menuFile));
    }
    // The file is gone but the registry entry stays, so the next run has to look at the disk to
    // learn that the item of F2 leads nowhere.
    QFile::remove(project() + QStringLiteral("/pages/page%1.xml").arg(f2));

    dialogs.clear();
    open(twoModules());
    form->RadioButtonMore->click();
    choose(QStringLiteral("F1"));
    choose(QStringLiteral("F3"));
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    const QString both = QString::number(pageId(3));
    EXPECT_EQ(pageTree(mainXml()).last(), both + " F1 0");

    PageDocument menu = page(6666);
    // Earlier items in their order, then this run's, then the template's.
    EXPECT_EQ(menuItems(menu),
        QStringList(
            { "3 M1 0", "4 F1 3", "5 F1 0", QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") }));
    // The item of F2 had id 5 and was dropped with its page; the combined page now has that id. M1
    // keeps an empty link and F1 its page.
    EXPECT_EQ(menuLinks(menu), QStringList({ "1->", "2->", "3->", "4->" + f1, "5->" + both }));
    // Every generated page on disk and in main.xml is reached.
    for (const QString& id : { f1, both }) {
        EXPECT_TRUE(QFile::exists(project() + QStringLiteral("/pages/page%1.xml").arg(id)));
        EXPECT_EQ(pageTree(mainXml()).filter(QRegularExpression(QLatin1Char('^') + id + ' ')).size(), 1);
    }
    EXPECT_EQ(PageDocument::property(menu.findByName(QStringLiteral("page6666_jLabel1")), "text"),
        QStringLiteral("我的系统"));
    EXPECT_TRUE(menu.findByName(QStringLiteral("page6666_jButton1")));
    // The menu page is registered once, so the second run did not add it anew.
    EXPECT_EQ(pageTree(mainXml()).filter(QStringLiteral("首页菜单")).size(), 1);
    EXPECT_FALSE(pageTree(mainXml()).filter(m1 + " M1 0").isEmpty());
}

TEST_F(CreatePage, AMenuPageThatIsMissingOrUnreadableStopsTheRunBeforeAnythingIsWritten)
{
    const QString menuFile = project() + QStringLiteral("/pages/page6666.xml");
    struct Case {
        const char* menu; // null: the file is gone
        QString message;
    } cases[] = {
        { "<page><nameList>", QStringLiteral("首页菜单页面无法读取：") + menuFile },
        { "", QStringLiteral("首页菜单页面无法读取：") + menuFile },
        { "<html><body>首页</body></html>", QStringLiteral("首页菜单页面无法读取：") + menuFile },
        { nullptr, QStringLiteral("首页菜单页面不存在：") + menuFile },
    };
    const QByteArray main = readAll(mainXml());
    const QByteArray process = readAll(project() + QStringLiteral("/process.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu ? c.menu : "missing");
        // The file is removed first in each round, so the last case finds it missing and the
        // others write it from nothing.
        QFile::remove(menuFile);
        if (c.menu) {
            QFile f(menuFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.menu);
        }
        // The listing is taken after the menu file was prepared, so it already shows the file as
        // present or missing for this case.
        const QStringList files = QDir(project() + QStringLiteral("/pages")).entryList(QDir::Files);
        open(twoModules());
        choose(QStringLiteral("F1"));
        dialogs.clear();
        run();
        ASSERT_EQ(dialogs.texts().size(), 1);
        // Just the beginning is compared, because more text may follow the path.
        EXPECT_TRUE(dialogs.texts()[0].startsWith(c.message)) << dialogs.texts()[0].toStdString();
        EXPECT_EQ(readAll(mainXml()), main);
        EXPECT_EQ(readAll(project() + QStringLiteral("/process.xml")), process);
        EXPECT_EQ(QDir(project() + QStringLiteral("/pages")).entryList(QDir::Files), files);
        // The broken file itself must stay as it is too; "<missing>" is what the helper returns
        // when there is no file.
        EXPECT_EQ(readAll(menuFile), c.menu ? QByteArray(c.menu) : QByteArray("<missing>"));
        EXPECT_TRUE(form->isVisible());
    }
}

TEST_F(CreatePage, SeparatePagesTitleTheirOwnLabelAndCreateNoBareComponent)
{
    open(twoModules());
    form->RadioButtonMore->click();
    choose(QStringLiteral("F1"));
    choose(QStringLiteral("F3"));
    form->ComboBoxPageModel->setCurrentText(QStringLiteral("主从表"));
    form->ComboBoxPageModelClick();
    setOpenModes(QStringLiteral("新页面"), QStringLiteral("新页面"));
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    int separate = 0;
    for (const QString& line : pageTree(mainXml())) {
        // A line holds id, name and parent separated by blanks. Lines whose name does not end in
        // one of the two suffixes are other pages and are passed over.
        const QStringList parts = line.split(' ');
        const QString name = parts.value(1);
        if (!name.endsWith(QStringLiteral("（编辑）")) && !name.endsWith(QStringLiteral("（详情）")))
            continue;
        SCOPED_TRACE(line.toStdString());
        ++separate;
        PageDocument doc = page(parts[0].toInt());
        const QString p = QStringLiteral("page") + parts[0];
        // Either suffix is four characters long with its brackets, so cutting four leaves the
        // function's name, which the label has to show.
        EXPECT_EQ(PageDocument::property(doc.findByName(p + "_jLabel1"), "text"), name.chopped(4));
        QStringList bare;
        doc.forEachComponent([&](pugi::xml_node c) {
            // Setting a property on a name the page does not have would create a component with
            // nothing but that property. A missing type gives such a component away.
            if (QByteArray(c.child("type").child_value()).isEmpty())
                bare << QString::fromUtf8(c.name());
            return true;
        });
        EXPECT_EQ(bare, QStringList());
    }
    EXPECT_EQ(separate, 4); // edit and detail pages of F1 and F3
}

// A combined page has two list areas. Both kinds of list data are tried, and each must put its
// replacement where the grid it replaces stood.
TEST_F(CreatePage, EachGridOfACombinedPageIsReplacedInItsOwnContainer)
{
    for (const QString& listData : { QStringLiteral("表格"), QStringLiteral("面板块") }) {
        SCOPED_TRACE(listData.toStdString());
        open(twoModules());
        form->RadioButtonMore->click();
        choose(QStringLiteral("F1"));
        choose(QStringLiteral("F3"));
        form->ComboBoxPageModel->setCurrentText(QStringLiteral("主从表"));
        form->ComboBoxPageModelClick();
        form->ComboBoxListData->setCurrentText(listData);
        dialogs.clear();
        run();
        ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
        // The combined page is the last entry of the registry, so its id is the first part of the
        // last line.
        const QString id = pageTree(mainXml()).last().section(' ', 0, 0);
        PageDocument doc = page(id.toInt());
        const QString p = QStringLiteral("page") + id;
        EXPECT_FALSE(doc.findByName(p + "_jDataGrid1"));
        EXPECT_FALSE(doc.findByName(p + "_jDataGrid2"));
        // (The panel blocks fill their ext panels' title and body areas,
        // which are no components.)
        if (listData == QStringLiteral("表格")) {
            EXPECT_TRUE(orphans(doc).isEmpty()) << orphans(doc).join(' ').toStdString();
        }
        // One replacement under each function's list area, none at the top
        // beside the template's own.
        auto panelsBy = [](const PageDocument& d, const QString& prefix) {
            QStringList panels;
            d.forEachComponent([&](pugi::xml_node c) {
                const QString parent = QString::fromUtf8(c.child("pareant").child_value());
                if (QByteArray(c.child("type").child_value()) == "TJPanel")
                    panels << (parent.isEmpty() ? QStringLiteral("<top>") : parent.mid(prefix.size()));
                return true;
            });
            return panels;
        };
        PageDocument model;
        ASSERT_TRUE(model.load(dir.path() + QStringLiteral("/createpage/models/mainsub/pagemainsub.xml")));
        const QStringList panels = panelsBy(doc, p);
        EXPECT_EQ(panels.count(QStringLiteral("_jPanel3")), 1) << panels.join(' ').toStdString();
        EXPECT_EQ(panels.count(QStringLiteral("_jPanel5")), 1) << panels.join(' ').toStdString();
        // The template may have panels at the top of its own. An equal count shows that no
        // replacement ended up beside them for lack of a parent.
        EXPECT_EQ(panels.count(QStringLiteral("<top>")),
            panelsBy(model, QStringLiteral("pagemainsub")).count(QStringLiteral("<top>")))
            << panels.join(' ').toStdString();
    }
}

TEST_F(CreatePage, AFilterRowHasOneQueryButton)
{
    // The list model on 销售单, and the combined model with two filter rows.
    open(twoModules());
    choose(QStringLiteral("F1"));
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    dialogs.clear();
    open(twoModules());
    form->RadioButtonMore->click();
    choose(QStringLiteral("F1"));
    choose(QStringLiteral("F3"));
    form->ComboBoxPageModel->setCurrentText(QStringLiteral("主从表"));
    form->ComboBoxPageModelClick();
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    const struct {
        int id;
        QStringList rows;
    } pages[] = { { pageId(1), { "_jPanel2" } }, { pageId(2), { "_jPanel2", "_jPanel4" } } };
    // The first page comes from the list model with one filter row, the second from the combined
    // model with two. Each row should have one query button, whether it comes from the template or
    // was added.
    for (const auto& pg : pages) {
        PageDocument doc = page(pg.id);
        const QString p = QStringLiteral("page%1").arg(pg.id);
        // Query buttons by the filter row that holds them.
        QMap<QString, int> queries;
        // A button may lie several levels below its filter row, so the parents are collected first
        // and then followed upwards.
        QMap<QString, QString> parentOf;
        doc.forEachComponent([&](pugi::xml_node c) {
            parentOf[QString::fromUtf8(c.child("name").child_value())]
                = QString::fromUtf8(c.child("pareant").child_value());
            return true;
        });
        doc.forEachComponent([&](pugi::xml_node c) {
            if (QByteArray(c.child("text").child_value()) != "查询")
                return true;
            // Climbs from the button until a filter row or the top is reached. A button outside
            // both rows is counted under an empty name, which the expected map does not hold, so
            // it fails the comparison too.
            QString row = QString::fromUtf8(c.child("pareant").child_value());
            while (!row.isEmpty() && !pg.rows.contains(row.mid(p.size())))
                row = parentOf.value(row);
            ++queries[row.mid(p.size())];
            return true;
        });
        QMap<QString, int> expected;
        for (const QString& r : pg.rows)
            expected[r] = 1;
        EXPECT_EQ(queries, expected) << pg.id;
    }
}

TEST_F(CreatePage, ACombinedPageOnAOneListModelReplacesOnlyTheFirstFunctionsGrid)
{
    // 多业务模式 with the list model, whose second function has no list area.
    for (const QString& listData : { QStringLiteral("表格"), QStringLiteral("面板块") }) {
        SCOPED_TRACE(listData.toStdString());
        open(twoModules());
        form->RadioButtonMore->click();
        choose(QStringLiteral("F1"));
        choose(QStringLiteral("F3"));
        form->ComboBoxListData->setCurrentText(listData);
        dialogs.clear();
        run();
        ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
        const QString id = pageTree(mainXml()).last().section(' ', 0, 0);
        const PageDocument doc = page(id.toInt());
        PageDocument model;
        ASSERT_TRUE(model.load(dir.path() + QStringLiteral("/createpage/models/list/pagelist.xml")));
        // Gives the names of components without a parent, with the page prefix cut off at the
        // first underscore so that page and model compare directly.
        auto topLevel = [](const PageDocument& d) {
            QStringList top;
            d.forEachComponent([&](pugi::xml_node c) {
                if (!*c.child("pareant").child_value())
                    top << QString::fromUtf8(c.name()).section(QLatin1Char('_'), 1);
                return true;
            });
            return top;
        };
        // Nothing lands beside the template's own top-level components.
        EXPECT_EQ(topLevel(doc), topLevel(model));
        int tables = 0;
        doc.forEachComponent([&](pugi::xml_node c) {
            tables += QByteArray(c.child("type").child_value()) == "TJTable";
            return true;
        });
        // One table is the replacement for the first function's grid. Panel blocks use no table,
        // so there the count is zero.
        EXPECT_EQ(tables, listData == QStringLiteral("表格") ? 1 : 0);
    }
}

TEST_F(CreatePage, ACopyThatFailsLeavesTheProjectAsItWasAndTheNextRunWritesItOnce)
{
    // Taken before any run: this is what the project must look like again after the failed copy.
    const std::map<QString, QByteArray> before = filesOf(project());
    open(twoModules());
    choose(QStringLiteral("M1"));
    // F2's new page file cannot be written: a folder has its name.
    const QString blocked = project() + QStringLiteral("/pages/page%1.xml").arg(pageId(2));
    ASSERT_TRUE(QDir().mkpath(blocked));
    run();
    EXPECT_EQ(
        dialogs.texts(), QStringList({ QStringLiteral("以下文件复制失败：page%1.xml").arg(pageId(2)) }));
    EXPECT_TRUE(form->isVisible());
    // The blocking folder is the test's own and is removed before the comparison, so what is left
    // is the work of the run.
    ASSERT_TRUE(QDir(blocked).removeRecursively());
    // M1, F1 and the registry must be gone or restored as well, not just the page that failed.
    // Names and contents are both compared.
    EXPECT_TRUE(filesOf(project()) == before) << namesOf(filesOf(project())).join(' ').toStdString();

    // The cause gone, the same choice again: the files of one good run.
    dialogs.clear();
    run();
    EXPECT_EQ(dialogs.texts(), QStringList({ done() }));
    EXPECT_FALSE(form->isVisible());
    // The failed run used up the first three ids, so the pages of the good run have the next
    // three.
    const QString m1 = QString::number(pageId(3)), f1 = QString::number(pageId(4)),
                  f2 = QString::number(pageId(5));
    QStringList expectedFiles = namesOf(before);
    for (const QString& id : { m1, f1, f2 })
        expectedFiles << QStringLiteral("pages/page%1.xml").arg(id);
    // The record of what the run wrote, for the next run to know its own.
    expectedFiles << TFormCreatePage::recordFileName();
    expectedFiles.sort();
    EXPECT_EQ(namesOf(filesOf(project())), expectedFiles);
    EXPECT_EQ(pageTree(mainXml()),
        QStringList({ "1515100001 订单管理 0", "1515100004 客户 1515100001", "6666 首页菜单 0", m1 + " M1 0",
            f1 + " F1 " + m1, f2 + " F2 " + m1 }));
    const PageDocument menu = page(6666);
    EXPECT_EQ(menuItems(menu),
        QStringList(
            { "3 M1 0", "4 F1 3", "5 F2 3", QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") }));
    EXPECT_EQ(menuLinks(menu), QStringList({ "1->", "2->", "3->", "4->" + f1, "5->" + f2 }));
}

TEST_F(CreatePage, RunningAChoiceAgainReplacesItsPagesAndMenuItemsOnce)
{
    // 销售单, then 盘点, then 销售单 again, each with its edit and detail pages.
    const QString menuFile = project() + QStringLiteral("/pages/page6666.xml");
    const char* const runs[] = { "F1", "F2", "F1" };
    // The second run adds to the module left by the first, and the third meets pages of its own
    // from the first. The user's change comes between the second and the third.
    for (int i = 0; i < 3; ++i) {
        dialogs.clear();
        open(twoModules());
        setOpenModes(QStringLiteral("新页面"), QStringLiteral("新页面"));
        choose(QLatin1String(runs[i]));
        run();
        ASSERT_EQ(dialogs.texts(), QStringList({ done() })) << i;
        if (i != 1)
            continue;
        // In the page designer the user renames 盘点's menu item.
        PageDocument edited;
        ASSERT_TRUE(edited.load(menuFile));
        pugi::xml_node nodes
            = edited.findByName(QStringLiteral("page6666_jMenuV1")).child("tree").child("treeview");
        pugi::xml_node item;
        for (pugi::xml_node n = nodes.child("treenode"); n; n = n.next_sibling("treenode"))
            if (pagexml::text(n.child("name")) == QLatin1String("F2"))
                item = n;
        ASSERT_TRUE(item);
        // The item now has a name the library does not know, so the next run can connect it with
        // 盘点 by its link alone.
        pagexml::setText(item.child("name"), QStringLiteral("库存盘点"));
        ASSERT_TRUE(edited.save(menuFile));
    }

    const QString m1 = QString::number(pageId(0)), f1 = QString::number(pageId(1)),
                  f2 = QString::number(pageId(2));
    auto plus = [](const QString& id, int n) { return QString::number(id.toInt() + n); };
    const QStringList tree = { "1515100001 订单管理 0", "1515100004 客户 1515100001", "6666 首页菜单 0",
        m1 + " M1 0", f1 + " F1 " + m1, plus(f1, 1) + QStringLiteral(" 销售单（编辑） ") + f1,
        plus(f1, 2) + QStringLiteral(" 销售单（详情） ") + f1, f2 + " F2 " + m1,
        plus(f2, 1) + QStringLiteral(" 盘点（编辑） ") + f2,
        plus(f2, 2) + QStringLiteral(" 盘点（详情） ") + f2 };
    // F1 was run twice, yet it has one entry, with its edit and detail pages still behind it and
    // ahead of F2.
    EXPECT_EQ(pageTree(mainXml()), tree);
    // Each page once in the new-page list and once on disk.
    pugi::xml_document process;
    ASSERT_TRUE(pagexml::load(process, project() + QStringLiteral("/process.xml")));
    const QStringList listed = texts(process.document_element().child("new"), "page");
    EXPECT_EQ(listed.mid(2), QStringList({ m1, f1, plus(f1, 1), plus(f1, 2), f2, plus(f2, 1), plus(f2, 2) }));
    QStringList onDisk = QDir(project() + QStringLiteral("/pages")).entryList(QDir::Files);
    QStringList registered;
    for (const QString& line : tree)
        registered << QStringLiteral("page%1.xml").arg(line.section(' ', 0, 0));
    registered.sort();
    onDisk.sort();
    // Files and entries are compared as sorted names, so a page without a file and a file without
    // an entry both show up.
    EXPECT_EQ(onDisk, registered);

    // Each menu item once, the user's name for 盘点 kept.
    const PageDocument menu = page(6666);
    // Item 5 kept its id, its place and the name the user gave it, although the items of F1 were
    // made again in the third run.
    EXPECT_EQ(menuItems(menu),
        QStringList({ "3 M1 0", "4 F1 3", QStringLiteral("5 库存盘点 3"), QStringLiteral("1 首页 0"),
            QStringLiteral("2 关于 0") }));
    EXPECT_EQ(menuLinks(menu), QStringList({ "1->", "2->", "3->", "4->" + f1, "5->" + f2 }));
}

// Pages made in one run must not be taken for earlier versions of each other because their names
// agree. What tells them apart is the pair of functions behind them.
TEST_F(CreatePage, TwoCombinedPagesOfOneNameInOneRunStayTwo)
{
    // 销售单 with 盘点, and 销售单 with 请假申请: both pages are named 销售单.
    open(twoModules());
    form->RadioButtonMore->click();
    choose(QStringLiteral("F1"));
    choose(QStringLiteral("F2"));
    form->ListView->clearSelection();
    choose(QStringLiteral("F1"));
    choose(QStringLiteral("F3"));
    form->ComboBoxPageModel->setCurrentText(QStringLiteral("主从表"));
    form->ComboBoxPageModelClick();
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    const QString first = QString::number(pageId(0)), second = QString::number(pageId(1));
    EXPECT_EQ(pageTree(mainXml()).mid(3), QStringList({ first + " F1 0", second + " F1 0" }));
    const struct {
        QString id;
        const char* other;
    } pages[] = { { first, "F2" }, { second, "F3" } };
    for (const auto& [id, other] : pages) {
        const PageDocument doc = page(id.toInt());
        // The second label names the other function of the pair. If one page had replaced the
        // other, both would show the same name here.
        EXPECT_EQ(PageDocument::property(doc.findByName(QStringLiteral("page") + id + "_jLabel2"), "text"),
            QLatin1String(other))
            << id.toStdString();
    }
}

TEST_F(CreatePage, TwoModulesOfOneNameInOneRunKeepTheirOwnPagesAndMenuItems)
{
    // Two applications, each with a module called M.
    const QByteArray order = demoId(QStringLiteral("销售单"));
    const QByteArray check = demoId(QStringLiteral("盘点"));
    // The two modules share the name M but have the ids 9002 and 9004. The functions use ids of
    // the demo library, so their field lists can be fetched.
    open("9001,A1,1\r\n9002,M,2\r\n" + order + ",F1,3\r\n9003,A2,1\r\n9004,M,2\r\n" + check + ",F2,3\r\n");
    choose(QStringLiteral("A1"));
    choose(QStringLiteral("A2"));
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    const QString m1 = QString::number(pageId(0)), f1 = QString::number(pageId(1)),
                  m2 = QString::number(pageId(2)), f2 = QString::number(pageId(3));
    // F2 must be registered under the second M. A search by name would have put it under the
    // first, which is already there when F2 is made.
    EXPECT_EQ(pageTree(mainXml()).mid(3),
        QStringList({ m1 + " M 0", f1 + " F1 " + m1, m2 + " M 0", f2 + " F2 " + m2 }));
    const PageDocument menu = page(6666);
    // The same holds for the menu: F2 has parent 5, the second M, and not 3.
    EXPECT_EQ(menuItems(menu).mid(0, 4), QStringList({ "3 M 0", "4 F1 3", "5 M 0", "6 F2 5" }));
}

TEST_F(CreatePage, ARunOverPagesTheUserMadeUnderTheSameNamesLeavesThemAndFindsOnlyItsOwnAgain)
{
    // The library's module and function bear the names of the fixture's
    // hand-made pages 订单管理 and 客户 under it.
    const QByteArray library = libraryNamedAsTheHandMadePages(demoId(QStringLiteral("销售单")));
    // The hand-made pages are recorded before the first run, to be compared after each of the two
    // runs.
    const HandMadePages handMade(project());
    const std::map<QString, QByteArray>& before = handMade.files;
    open(library);
    choose(QStringLiteral("订单管理"));
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    const QString module = QString::number(pageId(0)), function = QString::number(pageId(1));
    const QStringList tree = { QStringLiteral("1515100001 订单管理 0"),
        QStringLiteral("1515100004 客户 1515100001"), QStringLiteral("6666 首页菜单 0"),
        module + QStringLiteral(" 订单管理 0"), function + QStringLiteral(" 客户 ") + module };
    EXPECT_EQ(pageTree(mainXml()), tree);
    auto handMadeStays = [&] {
        handMade.expectKept(project());
        // The registry files keep the entries the run does not own byte for
        // byte: the run's own come after them.
        for (const char* file : { "main.xml", "process.xml" }) {
            const QByteArray was = before.at(QLatin1String(file));
            // Cuts the old file before its last closing tag. New entries go in at that point, so
            // the new file has to begin with all that stood before it.
            const QByteArray kept = was.left(was.lastIndexOf("\t</"));
            EXPECT_TRUE(readAll(project() + QLatin1Char('/') + QLatin1String(file)).startsWith(kept))
                << file << '\n'
                << readAll(project() + QLatin1Char('/') + QLatin1String(file)).toStdString();
        }
    };
    handMadeStays();

    // In the page designer the user changes the generated page and sets its
    // note, user and object.
    const QString functionFile = project() + QStringLiteral("/pages/page%1.xml").arg(function);
    // The generated page gets the contents of the hand-made one. It now looks like a user's page,
    // so the record of earlier runs is what identifies it.
    const QByteArray designed = before.at(QStringLiteral("pages/page1515100004.xml"));
    {
        QFile f(functionFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(designed);
    }
    const std::map<const char*, QString> settings
        = { { "updateNote", QStringLiteral("加了审核") }, { "user", QStringLiteral("u7") },
              { "object", QStringLiteral("t_order") }, { "objectNote", QStringLiteral("订单表") } };
    // These four values belong to the entry in main.xml, not to the page file. The run writes the
    // page anew but has to carry them over.
    editEntry(mainXml(), function, settings);

    // The same choice again replaces the run's own pages where they stand.
    dialogs.clear();
    open(library);
    choose(QStringLiteral("订单管理"));
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    EXPECT_EQ(pageTree(mainXml()), tree);
    handMadeStays();
    // The page was generated again and the copied design is gone, since this page is the run's own
    // to replace.
    EXPECT_NE(readAll(functionFile), designed);
    EXPECT_EQ(PageDocument::property(
                  page(function.toInt()).findByName(QStringLiteral("page%1_jLabel1").arg(function)), "text"),
        QStringLiteral("销售单"));
    const QStringList entry = entryOf(mainXml(), function);
    for (const auto& [tag, text] : settings)
        EXPECT_TRUE(entry.contains(QLatin1String(tag) + QLatin1Char('=') + text))
            << entry.join(' ').toStdString();
    // The entry keeps the library's name 客户, while the label on the page shows the function's own
    // name.
    EXPECT_TRUE(entry.contains(QStringLiteral("name=客户"))) << entry.join(' ').toStdString();
}

TEST_F(CreatePage, ARefusedFieldListLeavesThePagesTheUserMadeUnderTheSameNames)
{
    const QByteArray library = libraryNamedAsTheHandMadePages(demoId(QStringLiteral("销售单")));
    const HandMadePages handMade(project());
    Reply html;
    html.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
    html.contentType = "text/html";
    Reply closed;
    closed.closeWithoutReply = true;
    // Longer than the field list's read time-out.
    Reply silent;
    silent.delayMs = 6500;
    // Seven ways in which a field list can fail, from a page in HTML to no answer at all. All of
    // them must end with the same two messages and an untouched project.
    const std::pair<const char*, Reply> replies[] = { { "html", html }, { "empty", Reply::json("") },
        { "truncated", Reply::json(R"({"code":"ok","data":[{"fieldid":"1","na)") },
        { "500", Reply::json(R"({"code":"ok","data":[]})", 500) },
        { "refused", Reply::json(R"({"code":"999"})") }, { "closed", closed }, { "silence", silent } };
    for (const auto& [what, reply] : replies) {
        SCOPED_TRACE(what);
        dialogs.clear();
        open(library);
        choose(QStringLiteral("订单管理"));
        service.scriptOnce(Listener::Project, "/tarnwick/FieldList", reply);
        run();
        // The first message is for the function and the second for the run, which ended with no
        // page made and therefore copies nothing back.
        EXPECT_EQ(dialogs.texts(),
            QStringList(
                { QStringLiteral("获取详情失败"), QStringLiteral("没有生成任何页面，原有文件未改动。") }));
        handMade.expectKept(project());
        // No page for 客户, nor for the module that would hold it alone.
        EXPECT_EQ(pageTree(mainXml()).mid(3), QStringList());
    }
}

TEST_F(CreatePage, ACombinedPageIsReplacedOnlyByARunOfTheSameFunctions)
{
    // 销售单 with 盘点; the user then edits the page in the page designer.
    runPair("F1", "F2");
    const QString first = QString::number(pageId(0));
    const QString file = project() + QStringLiteral("/pages/page%1.xml").arg(first);
    {
        PageDocument doc = page(first.toInt());
        doc.setProperty(QStringLiteral("page%1_jLabel1").arg(first), "text", QStringLiteral("我的销售单"));
        ASSERT_TRUE(doc.save(file));
    }
    // Read after the user's change, so the comparison shows whether the run for the other pair has
    // touched the file.
    const QByteArray edited = readAll(file);

    // 销售单 with 请假申请 is another page: the first stays as the user left it.
    runPair("F1", "F3");
    const QStringList two = pageTree(mainXml()).mid(3);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0], first + " F1 0");
    // The second page has the same name and must have another id, so a run for a new pair adds a
    // page where one for a known pair would replace.
    EXPECT_TRUE(two[1].endsWith(QStringLiteral(" F1 0")) && !two[1].startsWith(first))
        << two[1].toStdString();
    EXPECT_EQ(readAll(file), edited);
    const QString second = two[1].section(' ', 0, 0);
    EXPECT_EQ(PageDocument::property(
                  page(second.toInt()).findByName(QStringLiteral("page%1_jLabel2").arg(second)), "text"),
        QStringLiteral("F3"));

    // 销售单 with 盘点 again is the first page again.
    runPair("F1", "F2");
    EXPECT_EQ(pageTree(mainXml()).mid(3), two);
    // The entries are the same two, but the file has changed: the page was made again and the
    // user's label went with it, as for any page generated anew.
    EXPECT_NE(readAll(file), edited);
}

// A module's item has no link by which it could be recognised. What remains after a change of name
// is the items under it, which lead to pages the runs made.
TEST_F(CreatePage, AModuleMenuItemTheUserRenamedIsFoundAgainByWhatItHolds)
{
    const QString menuFile = project() + QStringLiteral("/pages/page6666.xml");
    auto runChoice = [this](const char* name) {
        dialogs.clear();
        open(twoModules());
        choose(QLatin1String(name));
        run();
        EXPECT_EQ(dialogs.texts(), QStringList({ done() })) << name;
    };
    runChoice("M1");
    // In the page designer the user renames the module's item.
    {
        PageDocument edited;
        ASSERT_TRUE(edited.load(menuFile));
        pugi::xml_node nodes
            = edited.findByName(QStringLiteral("page6666_jMenuV1")).child("tree").child("treeview");
        for (pugi::xml_node n = nodes.child("treenode"); n; n = n.next_sibling("treenode"))
            if (pagexml::text(n.child("name")) == QLatin1String("M1"))
                pagexml::setText(n.child("name"), QStringLiteral("销售模块"));
        ASSERT_TRUE(edited.save(menuFile));
    }
    const QStringList renamed = { QStringLiteral("3 销售模块 0"), "4 F1 3", "5 F2 3",
        QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") };
    ASSERT_EQ(menuItems(page(6666)), renamed);
    // A run of the module alone, then of one of its functions.
    runChoice("M1");
    // M1 holds both functions again. A failed search would have added a second item called M1
    // here.
    EXPECT_EQ(menuItems(page(6666)), renamed);
    runChoice("F2");
    // F2 alone is enough to find the renamed item, and F1 stays under it although it is not part
    // of this run.
    EXPECT_EQ(menuItems(page(6666)), renamed);
}

TEST_F(CreatePage, APlacementThatFailsAfterOthersAreInPutsTheProjectBackAndNeverDropsAnOriginal)
{
    // Opens and chooses without starting. The fresh form can then be given its own renameFile
    // before run() is called.
    auto runF1 = [this] {
        dialogs.clear();
        open(twoModules());
        choose(QStringLiteral("F1"));
    };
    runF1();
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    const std::map<QString, QByteArray> after = filesOf(project());
    const QString f1 = QStringLiteral("pages/page%1.xml").arg(pageId(1));
    ASSERT_EQ(after.count(f1), 1u);

    // main.xml, placed after the pages, cannot be put in.
    runF1();
    // Only main.xml's own placement fails; its restore goes through.
    auto mainXmlIn = [this](const QString& from, const QString& to) {
        // Matches the step that puts the new main.xml in place. Moving the original back has the
        // same target but another source name, so it is not caught.
        return to == mainXml() && from.endsWith(QLatin1String(".pellmora-new"));
    };
    form->renameFile = [&](const QString& from, const QString& to) {
        // A blocked step returns false without touching the file; all others are real renames, so
        // the project on disk shows what the run did.
        return !mainXmlIn(from, to) && QFile::rename(from, to);
    };
    run();
    EXPECT_EQ(dialogs.texts(), QStringList({ QStringLiteral("以下文件复制失败：main.xml") }));
    EXPECT_TRUE(form->isVisible());
    // The pages were already in place when main.xml failed. They have to be taken back too, until
    // the project equals the state after the first run.
    EXPECT_TRUE(filesOf(project()) == after) << namesOf(filesOf(project())).join(' ').toStdString();

    // Nor can F1's page be put back: the user learns where its original lies.
    const QString f1Path = project() + QLatin1Char('/') + f1;
    const QString backup = project() + QStringLiteral("/pages/.page%1.xml.pellmora-old").arg(pageId(1));
    runF1();
    form->renameFile = [&](const QString& from, const QString& to) {
        // Two steps fail now: putting in main.xml, and returning the original of F1's page from
        // its backup.
        return !mainXmlIn(from, to) && !(to == f1Path && from == backup) && QFile::rename(from, to);
    };
    run();
    EXPECT_EQ(dialogs.texts(),
        QStringList(
            { QStringLiteral("以下文件复制失败：main.xml\n无法恢复文件：") + QDir::toNativeSeparators(f1Path)
                + QStringLiteral("\n原文件保存在：") + QDir::toNativeSeparators(backup) }));
    // The expected state is the earlier one with F1's page missing under its own name and its
    // original under the backup name. All other files are back.
    std::map<QString, QByteArray> expected = after;
    expected.erase(f1);
    expected[QDir(project()).relativeFilePath(backup)] = after.at(f1);
    EXPECT_TRUE(filesOf(project()) == expected) << namesOf(filesOf(project())).join(' ').toStdString();

    // The next runs go through, the second replacing F1's page again, and
    // leave that original where it was said to be.
    for (int i = 0; i < 2; ++i) {
        runF1();
        run();
        EXPECT_EQ(dialogs.texts(), QStringList({ done() })) << i;
        EXPECT_EQ(readAll(backup), after.at(f1)) << i;
        EXPECT_TRUE(QFileInfo::exists(f1Path)) << i;
    }
}

TEST_F(CreatePage, AnUnreadableRecordOfEarlierRunsStopsTheRunBeforeAnythingIsWritten)
{
    // Without it the run could not tell its own pages from the user's.
    const QString record = project() + QLatin1Char('/') + TFormCreatePage::recordFileName();
    // Three kinds of bad record: cut off in the middle, empty, and well formed but something else.
    // None may be treated like a missing record, which is normal for a first run.
    const char* const contents[]
        = { "<generated><page id=\"1515100001\"", "", "<html><body>x</body></html>" };
    // Taken before a record exists, so the record is removed from the later listing before the two
    // are compared.
    const std::map<QString, QByteArray> before = filesOf(project());
    for (const char* content : contents) {
        SCOPED_TRACE(content);
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
        f.close();
        open(twoModules());
        choose(QStringLiteral("F1"));
        dialogs.clear();
        run();
        ASSERT_EQ(dialogs.texts().size(), 1);
        EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("页面生成记录无法读取：") + record))
            << dialogs.texts()[0].toStdString();
        std::map<QString, QByteArray> now = filesOf(project());
        // The record is kept as found and not replaced by an empty one, which would lose the
        // knowledge of which pages the runs had made.
        EXPECT_EQ(now[TFormCreatePage::recordFileName()], QByteArray(content));
        now.erase(TFormCreatePage::recordFileName());
        EXPECT_TRUE(now == before) << namesOf(now).join(' ').toStdString();
        EXPECT_TRUE(form->isVisible());
    }
}

} // namespace createpagetest
