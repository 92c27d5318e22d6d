// The main window's controls are all there under their names, on the right
// pages, and the resize rules of the interface bar and the memos hold.
#include "MainWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// The table maps a page to the object names it must hold. findChildren() searches all levels below
// the page, so a control that moved to another page counts 0 and a name given twice on one page
// counts 2; both fail.
TEST_F(MainWindowTest, EveryNamedControlIsLaidOutOnItsPage)
{
    TFormMain& w = start();
    struct Place {
        const char* page; // the page the control sits on; empty for the frame
        std::vector<const char*> names;
    };
    const Place places[] = {
        { "TabSheetRequirement",
            { "PanelRequirementLeft", "TreeViewRequirement", "EditRequirementSearch",
                "SpeedButtonRequirement", "RichViewEditRequirement" } },
        { "TabSheetDb",
            { "PanelDbLeft", "TreeViewDb", "EditDbSearch", "SpeedButtonDbSearch", "PageControlTable",
                "PanelDb", "gridDb", "PanelDbBottom", "MemoTableInfo", "Memodesc", "MemoComment",
                "PanelTableView", "ToolBar2", "ToolButton7", "ToolButton6", "PanelPage", "EditPageKeyDown",
                "ToolBar3", "ToolButton8", "ToolButton9", "ToolButton10", "PanelDbTestData",
                "gridDbTestData" } },
        { "TabSheetInterface",
            { "PanelInterfaceLeft", "TreeViewInterface", "EditInterfaceSearch", "SpeedButtonInterfaceSearch",
                "Panel3", "PanelInterfaceTop", "ComboBoxInterfactype", "ComboBoxIp", "SpeedButton2",
                "EditUrl", "ButtonSend", "CheckBoxApp", "PageControlParam", "PanelParamGet", "gridParamGet",
                "PanelParamPost", "gridParamPost", "PanelHeaders", "gridHeaders", "RichEditDescs",
                "PanelTest", "gridInterfacesTestData", "ComboBoxSelType", "RichEditSel", "PanelWebBrowser",
                "WebBrowser", "PanelInterfacesDebug", "gridInterfacesMoni" } },
        { "TabSheetDictionary",
            { "PanelDictionaryLeft", "TreeViewDictionary", "EditInterface", "SpeedButton4", "Panel",
                "PanelDictionary", "gridDataDictionary" } },
        { "TabSheetErrorCode", { "PanelErrorCode", "gridErrorCode" } },
        { "TabSheetPrompt", { "PanelPrompt", "gridPrompt" } },
        { "TabSheetNotes",
            { "PanelNotesLeft", "TreeViewNotes", "EditNotesSearch", "SpeedButtonNote",
                "RichViewEditNotes" } },
        { "",
            { "MainMenu1", "ToolBar", "SpeedButtonRefreshPage", "SpeedButtonCut", "SpeedButtonCopy",
                "SpeedButtonPaste", "SpeedButtonTreeviewPage", "PageControl" } },
    };
    for (const Place& p : places) {
        // An empty page name starts the search at the window itself, so those names must be unique
        // in the whole window. Names listed under a page are only counted within that page.
        QObject* page = *p.page ? w.findChild<QWidget*>(p.page) : static_cast<QObject*>(&w);
        // An assertion that ends the test, because the page pointer is dereferenced for each name
        // below.
        ASSERT_NE(page, nullptr) << p.page;
        for (const char* name : p.names)
            EXPECT_EQ(page->findChildren<QObject*>(name).size(), 1) << p.page << " / " << name;
    }

    const QStringList pages = { "需求", "数据库", "接口", "数据字典", "错误码", "用户提示", "笔记" };
    // The order matters beyond the captions: the resize test reaches the database and interface
    // pages as selectPage(1) and selectPage(2).
    ASSERT_EQ(w.PageControl->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.PageControl->tabText(i), pages[i]);
    const QStringList tableTabs = { "表结构", "关联图", "测试数据" };
    // tabText() gives an empty string for an index without a tab, so a missing tab fails here as a
    // wrong caption.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(w.PageControlTable->tabText(i), tableTabs[i]);
    const QStringList paramTabs = { "get", "post", "headers", "说明", "测试数据", "返回值", "模拟返回" };
    ASSERT_EQ(w.PageControlParam->count(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(w.PageControlParam->tabText(i), paramTabs[i]);
    // isVisibleTo() asks whether the button would show if its tool bar did. isVisible() would be
    // false for every child of a window not yet shown and would prove nothing.
    EXPECT_EQ(w.findChild<QWidget*>("ToolButton10")->isVisibleTo(w.findChild<QWidget*>("ToolBar3")), false);
    // The edit has to exist, as the table above asks, but takes up no width.
    EXPECT_EQ(w.EditPageKeyDown->width(), 0);
}

// Items are looked up by object name, not caption, because captions repeat: three items read
// 添加子文件夹. The visible column is the action's own flag, so it can be read while the menus are
// closed.
TEST_F(MainWindowTest, MenusCarryTheirItemsAndStartAsDocumented)
{
    TFormMain& w = start();
    struct Item {
        const char* name;
        const char* caption;
        bool visible;
    };
    const Item items[] = {
        { "N36", "新建项目", true },
        { "N2", "打开项目", true },
        { "N5", "退出", true },
        { "N7", "剪切", true },
        { "N8", "复制", true },
        { "N9", "粘贴", true },
        { "N11", "全选", true },
        { "N18", "需求", true },
        { "N13", "数据库", true },
        { "N14", "接口", true },
        { "N15", "数据字典", true },
        { "N16", "错误码", true },
        { "N17", "用户提示", true },
        { "N19", "笔记", true },
        { "NCreateCodeByDb", "根据数据库生成", false },
        { "NCreateCodeByInterface", "根据接口生成", false },
        { "NNultiSetup", "批量配置", true },
        { "N28", "关于", true },
        { "NBussnisManager", "业务库管理", true },
        { "NCreatePage", "生成页面", true },
        { "NCheck", "检查", true },
        { "NNewSubInterfaceFolder", "添加子文件夹", false },
        { "NNewSubRequirementFolder", "添加子文件夹", false },
        { "NNewSubNotesFolder", "添加子文件夹", false },
        { "NDeleteTabel", "删除表", true },
        { "NpopRichViewEditNotesEdit", "编辑", true },
        { "NEditValueIteface", "编辑参数值", true },
        { "N20", "生成全部建库脚本", true },
        { "NCoyJsonGridDictionary", "复制为json串", true },
        { "MenuItem54", "复制", true },
    };
    for (const Item& i : items) {
        auto* a = w.findChild<QAction*>(i.name);
        ASSERT_NE(a, nullptr) << i.name;
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption)) << i.name;
        EXPECT_EQ(a->isVisible(), i.visible) << i.name;
    }
    // Whether a submenu shows in its parent is a property of its menuAction(). The QMenu itself is
    // a popup, hidden until opened, so asking it would give false in any case.
    EXPECT_FALSE(w.NCreate->menuAction()->isVisible());
    EXPECT_FALSE(w.NBusiness->menuAction()->isVisible());
    // findChild() only sees descendants of the window, so a popup menu created without a parent in
    // the window's object tree fails here.
    for (const char* menu : { "PopupMenuTreeDb", "PopupMenuTreeInterface", "PopupMenuTreeDictionary",
             "PopupMenuRequirement", "PopupMenuNotes", "PopupMenuGridDb", "PopupMenuGridDbTest",
             "PopupMenuGridDictionary", "PopupMenuGridErrorCode", "PopupMenuGridPrompt", "PopupMenuTableView",
             "PopupMenuRichViewEditRequirement", "PopupMenuRichViewEditNotes", "PopupMenuInterfaceParam",
             "PopupMenuInterfaceDesc", "PopupMenuInterfaceSel", "PopupMenuInterfaceMoni" })
        EXPECT_NE(w.findChild<QMenu*>(menu), nullptr) << menu;
    // actions() returns separators too, so the 14 includes them, and adding either an item or a
    // separator changes it.
    EXPECT_EQ(w.findChild<QMenu*>("PopupMenuTreeDb")->actions().size(), 14);
}

// Qt holds back the resize event of a hidden widget until it is shown, so each part selects its
// page before it resizes a panel there, and the window is shown first.
TEST_F(MainWindowTest, ResizingPlacesTheSendBarAndTheTableMemos)
{
    TFormMain& w = start();
    // Comes before show(), since the first activation of the window brings up the login dialog.
    firstActivationDismissed(w);
    w.selectPage(2);
    w.resize(1200, 800);
    w.show();
    for (int width : { 900, 640 }) {
        // The panel is resized directly with its height kept, so only the width can move the
        // controls. The second width shows that positions are worked out anew and not left over
        // from the first.
        w.PanelInterfaceTop->resize(width, w.PanelInterfaceTop->height());
        const int buttonLeft = width - w.ButtonSend->width() - 25;
        EXPECT_EQ(w.ButtonSend->x(), buttonLeft);
        EXPECT_EQ(w.EditUrl->x() + w.EditUrl->width(), buttonLeft - 10);
        // The button's width cancels out here: the box starts at width - 20, which is 880 for 900
        // and 620 for 640, however wide the button is.
        EXPECT_EQ(w.CheckBoxApp->x(), buttonLeft + w.ButtonSend->width() + 5);
    }
    // PanelDbBottom lies on the database page, which has to be the current one for its resize
    // events to arrive at once.
    w.selectPage(1);
    QWidget* bottom = w.findChild<QWidget*>("PanelDbBottom");
    // 301 / 3 rounds to 100, 302 / 3 to 101; 1.5 thirds round to the even side.
    for (const auto& [width, third] :
        std::vector<std::pair<int, int>> { { 301, 100 }, { 302, 101 }, { 300, 100 } }) {
        bottom->resize(width, 120);
        EXPECT_EQ(w.MemoTableInfo->width(), third);
        EXPECT_EQ(w.MemoComment->width(), third);
        // Memodesc takes what the two rounded thirds leave, so no pixel is lost: 301 splits into
        // 100, 101 and 100, and 302 into 101, 100 and 101.
        EXPECT_EQ(w.Memodesc->width(), width - 2 * third);
        // The right edge of MemoComment meets the edge of the panel exactly.
        EXPECT_EQ(w.MemoComment->x() + third, width);
    }
    // A picture of the window, for a look at the layout.
    if (qEnvironmentVariableIsSet("PM_SCREENSHOT"))
        w.grab().save(qEnvironmentVariable("PM_SCREENSHOT"));
}

} // namespace
