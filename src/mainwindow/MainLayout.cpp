// The main window's controls: menu bar, tool bars, the seven pages with their
// sub-pages, trees, grids, viewers and memos, and the popup menus. Each
// control's object name is the name the rest of the program knows it by.
#include "controls/SafeTextBrowser.h"
#include "mainwindow/main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Returns the same typed pointer, so a control can be created, named and stored in a member in one
// expression. The name matters beyond display: createGrids, buildPopupMenus and the window's
// constructor find panels and actions by it through findChild.
template <typename T> T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// The parent may be null. Such a panel belongs to nobody until a splitter, layout or tab widget
// takes it, so the caller must hand it on.
QWidget* panel(QWidget* parent, const char* name)
{
    auto* p = named(new QWidget(parent), name);
    return p;
}

// The menu owns the returned action. A null or empty name leaves the action unnamed, which the
// popup tables use for entries such as "全选"; findChild cannot reach those by name, only by walking
// the menu's actions.
QAction* addItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    if (name && *name)
        a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The returned button is a child of parent, but in a tool bar it gets a place only once the caller
// passes it to addWidget.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text, const QString& hint)
{
    auto* b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    // Tool buttons leave the keyboard focus where the user left it.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Created without a parent: leftPanel takes the tree over when it builds the panel around it.
TProjectTree* tree(const char* name)
{
    return named(new TProjectTree, name);
}

// Read-only and without a parent; buildDbPage moves the memos into the bottom panel itself,
// because no layout holds them.
QPlainTextEdit* memo(const char* name)
{
    auto* m = named(new QPlainTextEdit, name);
    m->setReadOnly(true);
    return m;
}

// The left panel of a page: a search edit and button above the page's tree.
QWidget* leftPanel(const char* name, const char* editName, const char* buttonName, QTreeWidget* t)
{
    // The panel starts without a parent and passes to the page's splitter in splitPage. The search
    // edit and button are reached later by their object names, since no pointer to them is
    // returned.
    auto* p = named(new QWidget, name);
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* row = new QHBoxLayout;
    row->addWidget(named(new QLineEdit(p), editName));
    auto* b = named(new QToolButton(p), buttonName);
    b->setText(QStringLiteral("查找"));
    b->setFocusPolicy(Qt::NoFocus);
    row->addWidget(b);
    v->addLayout(row);
    // The tree arrives without a parent, so from here on the panel owns and deletes it.
    t->setParent(p);
    v->addWidget(t);
    // Dragging the splitter handle cannot squeeze the panel below 120 pixels; it can only collapse
    // it altogether.
    p->setMinimumWidth(120);
    return p;
}

// Takes ownership of both widgets. The splitter itself has no parent yet: the caller must add it
// to the page's layout.
QSplitter* splitPage(QWidget* left, QWidget* right)
{
    auto* s = new QSplitter(Qt::Horizontal);
    s->addWidget(left);
    s->addWidget(right);
    // With stretch 0 on the left and 1 on the right, widening the window widens the content and
    // leaves the tree at its width.
    s->setStretchFactor(0, 0);
    s->setStretchFactor(1, 1);
    // These are proportions as much as pixels: Qt spreads any missing or additional space over the
    // two by these weights once the real width is known.
    s->setSizes({ 260, 900 });
    return s;
}

// One row of a popup menu table. The name is read as Latin-1 and may be empty for an action nobody
// looks up; the caption is read as UTF-8, so this source must stay UTF-8 encoded.
struct MenuItemSpec {
    const char* name;
    const char* caption;
};

} // namespace

// Accepts null, so closeProject can run it over its list of grids without testing each one.
void clearGridData(MainGrid* grid)
{
    if (grid)
        grid->ClearData();
}

// Must run before anything that looks controls up by name or uses the page members. The
// constructor calls it before it connects currentChanged, so the signal sent when the first tab is
// added loads no page.
void TFormMain::buildLayout()
{
    buildMenus();
    buildToolBar();

    // The order of the tabs is a contract. currentTab turns the index into a page name (0
    // Requirement, 1 Db, up to 6 Notes), the view menu's handlers select pages by the same index,
    // and FormClose stores it as the last tab. Inserting or moving a page means changing those
    // places too, and shifts the meaning of an index already stored.
    PageControl = named(new QTabWidget(this), "PageControl");
    PageControl->addTab(buildRequirementPage(), QStringLiteral("需求"));
    PageControl->addTab(buildDbPage(), QStringLiteral("数据库"));
    PageControl->addTab(buildInterfacePage(), QStringLiteral("接口"));
    PageControl->addTab(buildDictionaryPage(), QStringLiteral("数据字典"));
    PageControl->addTab(buildErrorCodePage(), QStringLiteral("错误码"));
    PageControl->addTab(buildPromptPage(), QStringLiteral("用户提示"));
    PageControl->addTab(buildNotesPage(), QStringLiteral("笔记"));
    setCentralWidget(PageControl);

    buildPopupMenus();
}

// Actions whose pointers are not kept in members, such as those of the edit and view menus, can be
// connected later only through their object names. Renaming one breaks its lookup without a
// compile error.
void TFormMain::buildMenus()
{
    MainMenu1 = named(new QMenuBar(this), "MainMenu1");
    setMenuBar(MainMenu1);

    QMenu* file = MainMenu1->addMenu(QStringLiteral("文件"));
    addItem(file, "N36", QStringLiteral("新建项目"));
    N2 = addItem(file, "N2", QStringLiteral("打开项目"));
    file->addSeparator();
    N5 = addItem(file, "N5", QStringLiteral("退出"));

    QMenu* edit = MainMenu1->addMenu(QStringLiteral("编辑"));
    addItem(edit, "N7", QStringLiteral("剪切"));
    addItem(edit, "N8", QStringLiteral("复制"));
    addItem(edit, "N9", QStringLiteral("粘贴"));
    edit->addSeparator();
    addItem(edit, "N11", QStringLiteral("全选"));

    QMenu* view = MainMenu1->addMenu(QStringLiteral("查看"));
    // The names do not run in order, so the constructor lists them by page: N18, N13, N14, N15,
    // N16, N17, N19 for pages 0 to 6. It uses each lookup result directly, so all seven must
    // exist.
    addItem(view, "N18", QStringLiteral("需求"));
    addItem(view, "N13", QStringLiteral("数据库"));
    addItem(view, "N14", QStringLiteral("接口"));
    addItem(view, "N15", QStringLiteral("数据字典"));
    addItem(view, "N16", QStringLiteral("错误码"));
    addItem(view, "N17", QStringLiteral("用户提示"));
    addItem(view, "N19", QStringLiteral("笔记"));

    NCreate = named(MainMenu1->addMenu(QStringLiteral("生成代码")), "NCreate");
    NCreateCodeByDb = addItem(NCreate, "NCreateCodeByDb", QStringLiteral("根据数据库生成"));
    NCreateCodeByInterface = addItem(NCreate, "NCreateCodeByInterface", QStringLiteral("根据接口生成"));
    NCreateCodeByInterface->setVisible(false);
    NCreate->addSeparator();
    NNultiSetup = addItem(NCreate, "NNultiSetup", QStringLiteral("批量配置"));
    // A menu in the menu bar is shown or hidden through its menuAction, not through the QMenu
    // itself. This menu and its database entry start hidden, and closeProject returns them to that
    // state.
    NCreate->menuAction()->setVisible(false);
    NCreateCodeByDb->setVisible(false);

    QMenu* help = MainMenu1->addMenu(QStringLiteral("帮助"));
    N28 = addItem(help, "N28", QStringLiteral("关于"));

    NBusiness = named(MainMenu1->addMenu(QStringLiteral("业务库")), "NBusiness");
    NBussnisManager = addItem(NBusiness, "NBussnisManager", QStringLiteral("业务库管理"));
    NCreatePage = addItem(NBusiness, "NCreatePage", QStringLiteral("生成页面"));
    // Hidden through its action for the same reason as the code generation menu; its entries exist
    // and can be connected while it is out of sight.
    NBusiness->menuAction()->setVisible(false);

    QMenu* other = MainMenu1->addMenu(QStringLiteral("其它"));
    addItem(other, "NCheck", QStringLiteral("检查"));
}

// The buttons are not kept in members; other code has to find them by object name.
void TFormMain::buildToolBar()
{
    ToolBar = named(new QToolBar(this), "ToolBar");
    // A fixed bar cannot be dragged or docked elsewhere. As createPopupMenu returns null, there is
    // no context menu to hide it with either.
    ToolBar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar);
    ToolBar->addWidget(
        toolButton(ToolBar, "SpeedButtonRefreshPage", QStringLiteral("刷新"), QStringLiteral("刷新")));
    ToolBar->addWidget(toolButton(ToolBar, "SpeedButtonCut", QStringLiteral("剪切"), QStringLiteral("剪切")));
    ToolBar->addWidget(
        toolButton(ToolBar, "SpeedButtonCopy", QStringLiteral("复制"), QStringLiteral("复制")));
    ToolBar->addWidget(
        toolButton(ToolBar, "SpeedButtonPaste", QStringLiteral("粘贴"), QStringLiteral("粘贴")));
    ToolBar->addSeparator()->setObjectName(QStringLiteral("ToolButton5"));
    ToolBar->addWidget(toolButton(
        ToolBar, "SpeedButtonTreeviewPage", QStringLiteral("显示或隐藏树"), QStringLiteral("显示或隐藏树")));
}

QWidget* TFormMain::buildRequirementPage()
{
    // The page has no parent until buildLayout passes it to addTab, which takes ownership. The
    // other page builders return their pages the same way.
    auto* page = named(new QWidget, "TabSheetRequirement");
    TreeViewRequirement = tree("TreeViewRequirement");
    PanelRequirementLeft = leftPanel(
        "PanelRequirementLeft", "EditRequirementSearch", "SpeedButtonRequirement", TreeViewRequirement);
    RichViewEditRequirement = named(new TSafeTextBrowser, "RichViewEditRequirement");
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(splitPage(PanelRequirementLeft, RichViewEditRequirement));
    return page;
}

QWidget* TFormMain::buildDbPage()
{
    auto* page = named(new QWidget, "TabSheetDb");
    TreeViewDb = tree("TreeViewDb");
    PanelDbLeft = leftPanel("PanelDbLeft", "EditDbSearch", "SpeedButtonDbSearch", TreeViewDb);

    PageControlTable = named(new QTabWidget, "PageControlTable");

    // Sub-page 0: the fields above the table information.
    auto* tableTab = named(new QWidget, "TabSheetTable");
    auto* tableSplit = new QSplitter(Qt::Vertical, tableTab);
    // The panel gets an empty layout and nothing else: createGrids later finds it by name and puts
    // gridDb into that layout. Without the layout that step would have nothing to add to.
    auto* panelDb = panel(tableSplit, "PanelDb");
    (new QVBoxLayout(panelDb))->setContentsMargins(0, 0, 0, 0);
    // Unlike PanelDb, this panel has no layout on purpose: placeTableInfoMemos sets the geometry
    // of its three memos by hand, and a layout would compete with it.
    auto* bottom = panel(tableSplit, "PanelDbBottom");
    MemoTableInfo = memo("MemoTableInfo");
    Memodesc = memo("Memodesc");
    MemoComment = memo("MemoComment");
    for (QWidget* m : { static_cast<QWidget*>(MemoTableInfo), static_cast<QWidget*>(Memodesc),
             static_cast<QWidget*>(MemoComment) })
        m->setParent(bottom);
    // Has the window's eventFilter see the panel's resizes, which is what places the memos. The
    // filter recognises the panel as the parent of MemoTableInfo, so the memos must stay direct
    // children of it.
    bottom->installEventFilter(this);
    // The two addWidget calls settle the order, grid above and memos below, and so which of the
    // sizes set next belongs to which.
    tableSplit->addWidget(panelDb);
    tableSplit->addWidget(bottom);
    tableSplit->setSizes({ 500, 160 });
    auto* tl = new QVBoxLayout(tableTab);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(tableSplit);
    PageControlTable->addTab(tableTab, QStringLiteral("表结构"));

    // Sub-page 1: the relation diagram.
    auto* viewTab = named(new QWidget, "TabSheetView");
    auto* panelTableView = panel(viewTab, "PanelTableView");
    auto* toolBar2 = named(new QToolBar(panelTableView), "ToolBar2");
    toolBar2->addWidget(toolButton(toolBar2, "ToolButton7", QStringLiteral("刷新"), QStringLiteral("刷新")));
    toolBar2->addWidget(toolButton(toolBar2, "ToolButton6", QStringLiteral("编辑"), QStringLiteral("编辑")));
    // The diagram's area gets no layout here, and its key edit keeps whatever geometry it is
    // given: FormCreate shrinks it to zero size so that it takes keys without showing.
    PanelPage = panel(panelTableView, "PanelPage");
    PanelPage->setAutoFillBackground(true);
    EditPageKeyDown = named(new QLineEdit(PanelPage), "EditPageKeyDown");
    auto* vl = new QVBoxLayout(panelTableView);
    vl->setContentsMargins(0, 0, 0, 0);
    vl->addWidget(toolBar2);
    // The stretch of 1 gives the diagram the height the tool bar does not need.
    vl->addWidget(PanelPage, 1);
    (new QVBoxLayout(viewTab))->addWidget(panelTableView);
    viewTab->layout()->setContentsMargins(0, 0, 0, 0);
    PageControlTable->addTab(viewTab, QStringLiteral("关联图"));

    // Sub-page 2: the test data.
    auto* testTab = named(new QWidget, "TabSheetDbTest");
    auto* toolBar3 = named(new QToolBar(testTab), "ToolBar3");
    toolBar3->addWidget(toolButton(toolBar3, "ToolButton8", QStringLiteral("刷新"), QStringLiteral("刷新")));
    toolBar3->addWidget(toolButton(toolBar3, "ToolButton9", QStringLiteral("编辑"), QStringLiteral("编辑")));
    // addWidget returns the action that stands for the button in the tool bar. Visibility has to
    // be set on that action, because the tool bar shows and hides its widgets by their actions and
    // would override a change made on the button.
    toolBar3->addWidget(toolButton(toolBar3, "ToolButton10", QStringLiteral("收缩"), QStringLiteral("收缩")))
        ->setVisible(false);
    // Empty host for gridDbTestData, which createGrids adds to this panel's layout.
    auto* panelTest = panel(testTab, "PanelDbTestData");
    (new QVBoxLayout(panelTest))->setContentsMargins(0, 0, 0, 0);
    auto* dl = new QVBoxLayout(testTab);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->addWidget(toolBar3);
    dl->addWidget(panelTest, 1);
    PageControlTable->addTab(testTab, QStringLiteral("测试数据"));

    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(splitPage(PanelDbLeft, PageControlTable));
    return page;
}

QWidget* TFormMain::buildInterfacePage()
{
    auto* page = named(new QWidget, "TabSheetInterface");
    TreeViewInterface = tree("TreeViewInterface");
    PanelInterfaceLeft = leftPanel(
        "PanelInterfaceLeft", "EditInterfaceSearch", "SpeedButtonInterfaceSearch", TreeViewInterface);

    auto* right = panel(nullptr, "Panel3");
    PanelInterfaceTop = panel(right, "PanelInterfaceTop");
    // The controls in this bar are placed by coordinates, not by a layout. Fixing the height
    // leaves only the width to vary, which is what placeInterfaceTopBar handles.
    PanelInterfaceTop->setFixedHeight(32);
    ComboBoxInterfactype = named(new QComboBox(PanelInterfaceTop), "ComboBoxInterfactype");
    ComboBoxInterfactype->addItems({ "POST", "GET", "PUT", "DELETE" });
    ComboBoxInterfactype->setGeometry(4, 4, 80, 24);
    ComboBoxIp = named(new QComboBox(PanelInterfaceTop), "ComboBoxIp");
    ComboBoxIp->setEditable(true);
    // Only a first entry: loadIp clears the list and refills it from the project's addresses
    // followed by the local ones.
    ComboBoxIp->addItem(QStringLiteral("http://127.0.0.1:8080/"));
    ComboBoxIp->setGeometry(88, 4, 220, 24);
    SpeedButton2 = named(new QToolButton(PanelInterfaceTop), "SpeedButton2");
    SpeedButton2->setText(QStringLiteral("..."));
    SpeedButton2->setGeometry(310, 4, 24, 24);
    EditUrl = named(new QLineEdit(PanelInterfaceTop), "EditUrl");
    // The x of 338 holds, but the width is provisional: it is recomputed whenever the bar is
    // resized, as are the positions of the send button and the check box.
    EditUrl->setGeometry(338, 4, 300, 24);
    ButtonSend = named(new QPushButton(QStringLiteral("发送"), PanelInterfaceTop), "ButtonSend");
    ButtonSend->setGeometry(650, 3, 75, 26);
    CheckBoxApp = named(new QCheckBox(PanelInterfaceTop), "CheckBoxApp");
    CheckBoxApp->setGeometry(730, 7, 20, 20);
    // Installed after the controls exist, since placeInterfaceTopBar uses the send button, address
    // edit and check box without testing for null.
    PanelInterfaceTop->installEventFilter(this);

    PageControlParam = named(new QTabWidget(right), "PageControlParam");
    // Adds a tab holding an empty panel with a layout, ready for the grid that createGrids looks
    // up by panelName. The names passed here must therefore match the panel column of its table.
    auto addGridTab = [this](const char* panelName, const QString& caption) {
        QWidget* p = panel(nullptr, panelName);
        (new QVBoxLayout(p))->setContentsMargins(0, 0, 0, 0);
        PageControlParam->addTab(p, caption);
    };
    // Tab indexes follow the order of the calls: get 0, post 1, headers 2, the description 3, test
    // data 4, the reply 5, the simulated reply 6. FormShow and FormCreate select index 0 and so
    // rely on get being first.
    addGridTab("PanelParamGet", QStringLiteral("get"));
    addGridTab("PanelParamPost", QStringLiteral("post"));
    addGridTab("PanelHeaders", QStringLiteral("headers"));
    RichEditDescs = named(new QTextEdit, "RichEditDescs");
    RichEditDescs->setReadOnly(true);
    PageControlParam->addTab(RichEditDescs, QStringLiteral("说明"));
    addGridTab("PanelTest", QStringLiteral("测试数据"));

    auto* replyTab = named(new QWidget, "TabSheetSel");
    ComboBoxSelType = named(new QComboBox(replyTab), "ComboBoxSelType");
    // Filling an empty combo box selects its first entry, so json is the initial choice.
    ComboBoxSelType->addItems({ "json", "text", "html", "auto" });
    RichEditSel = named(new QTextEdit(replyTab), "RichEditSel");
    PanelWebBrowser = panel(replyTab, "PanelWebBrowser");
    WebBrowser = named(new TSafeTextBrowser, "WebBrowser");
    (new QVBoxLayout(PanelWebBrowser))->addWidget(WebBrowser);
    PanelWebBrowser->layout()->setContentsMargins(0, 0, 0, 0);
    auto* rl = new QVBoxLayout(replyTab);
    rl->setContentsMargins(0, 0, 0, 0);
    auto* selRow = new QHBoxLayout;
    selRow->addWidget(ComboBoxSelType);
    selRow->addStretch(1);
    rl->addLayout(selRow);
    // The text view and the browser panel have equal stretch and would halve the space if both
    // were visible. FormShow hides the browser panel, and the layout then gives the text view the
    // whole area.
    rl->addWidget(RichEditSel, 1);
    rl->addWidget(PanelWebBrowser, 1);
    PageControlParam->addTab(replyTab, QStringLiteral("返回值"));
    addGridTab("PanelInterfacesDebug", QStringLiteral("模拟返回"));

    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->addWidget(PanelInterfaceTop);
    rightLayout->addWidget(PageControlParam, 1);

    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(splitPage(PanelInterfaceLeft, right));
    return page;
}

QWidget* TFormMain::buildDictionaryPage()
{
    auto* page = named(new QWidget, "TabSheetDictionary");
    TreeViewDictionary = tree("TreeViewDictionary");
    // The search edit and button here are named EditInterface and SpeedButton4, not after the page
    // as on the other tree pages. A lookup has to use these names.
    PanelDictionaryLeft
        = leftPanel("PanelDictionaryLeft", "EditInterface", "SpeedButton4", TreeViewDictionary);
    auto* right = panel(nullptr, "Panel");
    auto* dictionary = panel(right, "PanelDictionary");
    (new QVBoxLayout(dictionary))->setContentsMargins(0, 0, 0, 0);
    auto* rl = new QVBoxLayout(right);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->addWidget(dictionary);
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(splitPage(PanelDictionaryLeft, right));
    return page;
}

QWidget* TFormMain::buildErrorCodePage()
{
    auto* page = named(new QWidget, "TabSheetErrorCode");
    // The panel exists only to host gridErrorCode. This page has no tree, so it needs no splitter.
    auto* p = panel(page, "PanelErrorCode");
    (new QVBoxLayout(p))->setContentsMargins(0, 0, 0, 0);
    (new QVBoxLayout(page))->addWidget(p);
    page->layout()->setContentsMargins(2, 2, 2, 2);
    return page;
}

QWidget* TFormMain::buildPromptPage()
{
    auto* page = named(new QWidget, "TabSheetPrompt");
    // Built like the error code page; createGrids puts gridPrompt into this panel.
    auto* p = panel(page, "PanelPrompt");
    (new QVBoxLayout(p))->setContentsMargins(0, 0, 0, 0);
    (new QVBoxLayout(page))->addWidget(p);
    page->layout()->setContentsMargins(2, 2, 2, 2);
    return page;
}

QWidget* TFormMain::buildNotesPage()
{
    auto* page = named(new QWidget, "TabSheetNotes");
    TreeViewNotes = tree("TreeViewNotes");
    PanelNotesLeft = leftPanel("PanelNotesLeft", "EditNotesSearch", "SpeedButtonNote", TreeViewNotes);
    // Kept in a member because closeProject empties the viewer when the project changes.
    RichViewEditNotes = named(new TSafeTextBrowser, "RichViewEditNotes");
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(splitPage(PanelNotesLeft, RichViewEditNotes));
    return page;
}

// Needs the whole layout in place, since each grid goes into a panel found by name below the
// window. Code that uses the grid members, such as the wiring the constructor does after
// FormCreate, has to come later.
void TFormMain::createGrids()
{
    // One row per grid: field is the address of the window's member that receives the pointer, and
    // panel names the host built earlier. rightsArea is the area passed to isReadonly; null means
    // that no rights check is installed.
    struct GridSpec {
        MainGrid** field;
        const char* name;
        const char* panel;
        const char* rightsArea;
    };
    // In the order the window has always created them.
    const GridSpec specs[] = {
        { &gridDb, "gridDb", "PanelDb", "db" },
        { &gridDataDictionary, "gridDataDictionary", "PanelDictionary", "dictionary" },
        { &gridErrorCode, "gridErrorCode", "PanelErrorCode", "errorcode" },
        { &gridPrompt, "gridPrompt", "PanelPrompt", "prompt" },
        { &gridParamPost, "gridParamPost", "PanelParamPost", "interface" },
        { &gridParamGet, "gridParamGet", "PanelParamGet", "interface" },
        { &gridHeaders, "gridHeaders", "PanelHeaders", "interface" },
        { &gridInterfacesMoni, "gridInterfacesMoni", "PanelInterfacesDebug", "moni" },
        // A scratch sheet that nothing stores: every user fills it.
        { &gridInterfacesTestData, "gridInterfacesTestData", "PanelTest", nullptr },
        { &gridDbTestData, "gridDbTestData", "PanelDbTestData", "test" },
    };
    for (const GridSpec& s : specs) {
        // findChild searches the whole tree below the window and compares complete names, so
        // "Panel" and "PanelDb" do not get mixed up. The result is used without a test: a row must
        // name a panel that has been built and has a layout.
        auto* host = findChild<QWidget*>(QString::fromLatin1(s.panel));
        auto* grid = new MainGrid(host);
        grid->setObjectName(QString::fromLatin1(s.name));
        // A user who may not change the page's items sees no key change its
        // cells: for such a user the grid stays what is stored.
        if (s.rightsArea)
            grid->refuseChangesWhile([this, area = QString::fromLatin1(s.rightsArea)] {
                // Evaluated when the lambda is called, not when the grid is made, so the answer
                // follows the rights held in gFuncs at that moment. closeProject clears them and a
                // later project brings its own, with no need to install the check again.
                return isReadonly(area, QStringLiteral("u"));
            });
        // The layout makes the grid fill its panel, so no code has to size it when the splitter or
        // window changes.
        host->layout()->addWidget(grid);
        *s.field = grid;
    }
}

// The menus are only created and named here. They are children of the window, which owns them, and
// belong to no menu bar; whoever opens one finds it by its object name.
void TFormMain::buildPopupMenus()
{
    // The initializer_list does not own its rows: they live exactly as long as the local array
    // below. Copying a MenuSpec out of this function would leave it pointing at dead rows.
    struct MenuSpec {
        const char* name;
        std::initializer_list<MenuItemSpec> items;
    };
    // Rows appear in the menu in the order written. A new item that has to be wired or hidden
    // needs a name of its own, because findChild returns just one match when two actions share a
    // name.
    const MenuSpec menus[] = {
        { "PopupMenuTreeDb",
            { { "NNewDatabase", "添加数据库" }, { "NDeleteDatabase", "删除数据库" },
                { "NEditDatabase", "数据库属性" }, { "NNewTable", "添加表" }, { "NDeleteTabel", "删除表" },
                { "NEditTable", "表属性" }, { "NPopCopyTreeName", "复制目录结构到剪贴板" },
                { "NPopDeleteSql", "清除垃圾表" }, { "NShowCode", "查看代码" }, { "NShowName", "查看名称" },
                { "NShowCodeName", "查看代码名称" }, { "NShowNameCode", "查看名称代码" },
                { "NImportDb", "导入" }, { "NBaseNode", "发布基线" } } },
        { "PopupMenuTreeInterface",
            { { "NNewInterfaceFolder", "添加文件夹" }, { "NNewSubInterfaceFolder", "添加子文件夹" },
                { "NDeleteInterfaceFolder", "删除文件夹" }, { "NEditInterfaceFolder", "文件夹属性" },
                { "NNewInterface", "添加接口" }, { "NDeleteInterface", "删除接口" },
                { "NEditInterface", "接口属性" }, { "NPopCopyTreeNameInterface", "复制目录结构到剪贴板" },
                { "NPopCopyInterfaceDefineInterface", "复制接口定义" }, { "NShowCodeInterface", "查看代码" },
                { "NShowNameInterface", "查看名称" }, { "NShowCodeNameInterface", "查看代码名称" },
                { "NShowNameCodeInterface", "查看名称代码" }, { "NImportInterface", "导入" },
                { "NBaseInterface", "发布基线" } } },
        { "PopupMenuTreeDictionary",
            { { "NNewDictionary", "添加字典" }, { "NDeleteDictionary", "删除字典" },
                { "NEditDictionary", "字典属性" }, { "NPopCopyTreeNameDictionary", "复制目录结构到剪贴板" },
                { "NDatadictionaryvalueCopyDictionary", "复制字典值" }, { "NShowCodeDictionary", "查看代码" },
                { "NShowNameDictionary", "查看名称" }, { "NShowCodeNameDictionary", "查看代码名称" },
                { "NShowNameCodeDictionary", "查看名称代码" }, { "NImportDictionary", "导入" },
                { "NBaseDictionary", "发布基线" } } },
        { "PopupMenuRequirement",
            { { "NNewRequirementFolder", "添加文件夹" }, { "NNewSubRequirementFolder", "添加子文件夹" },
                { "NDeleteRequirementFolder", "删除文件夹" }, { "NEditRequirementFolder", "文件夹属性" },
                { "NNewRequirement", "添加需求" }, { "NDeleteRequirement", "删除需求" },
                { "NEditRequirement", "需求属性" }, { "NPopCopyTreeNameRequirement", "复制目录结构到剪贴板" },
                { "NShowNameRequirement", "查看名称" }, { "NShowNameCodeRequirement", "查看名称编号" },
                { "NImportRequirement", "导入" }, { "NBaseRequirement", "发布基线" } } },
        { "PopupMenuNotes",
            { { "NNewNotesFolder", "添加文件夹" }, { "NNewSubNotesFolder", "添加子文件夹" },
                { "NDeleteNotesFolder", "删除文件夹" }, { "NEditNotesFolder", "文件夹属性" },
                { "NNewNotes", "添加笔记" }, { "NDeleteNotes", "删除笔记" }, { "NEditNotes", "笔记属性" },
                { "NPopCopyTreeNameNotes", "复制目录结构到剪贴板" } } },
        { "PopupMenuGridDb",
            { { "NNewGridDb", "增加" }, { "NDeleteGridDb", "删除" }, { "NEditGridDb", "批量编辑" },
                { "NPropertyGridDb", "属性" }, { "NCopyGridDb", "复制" },
                { "NCopyJsonGridDb", "复制为json串" }, { "NCopyChileTableGridDb", "复制为子表定义" },
                { "NCopySqlGridDb", "复制为SQL增加字段" }, { "", "全选" } } },
        { "PopupMenuGridDbTest",
            { { "NEditGridDbTest", "批量编辑" }, { "NCopyGridDbTest", "复制" }, { "", "全选" } } },
        { "PopupMenuGridDictionary",
            { { "NNewGridDictionary", "增加" }, { "NDeleteGridDictionary", "删除" },
                { "NEditGridDictionary", "批量编辑" }, { "NPropertyGridDictionary", "属性" },
                { "NCopyGridDictionary", "复制" }, { "NCoyJsonGridDictionary", "复制为json串" },
                { "", "全选" } } },
        { "PopupMenuGridErrorCode",
            { { "NNewGridErrorCode", "增加" }, { "NDeleteGridErrorCode", "删除" },
                { "NEditGridErrorCode", "批量编辑" }, { "NPropertyGridErrorCode", "属性" },
                { "NCopyGridErrorCode", "复制" }, { "NCopyJsonGridErrorCode", "复制为json串" },
                { "", "全选" } } },
        { "PopupMenuGridPrompt",
            { { "NNewGridPrompt", "增加" }, { "NDeleteGridPrompt", "删除" },
                { "NEditGridPrompt", "批量编辑" }, { "NPropertyGridPrompt", "属性" },
                { "NCopyGridPrompt", "复制" }, { "NCopyJsonGridPrompt", "复制为json串" }, { "", "全选" } } },
        { "PopupMenuTableView",
            { { "NViewView", "查看" }, { "NViewEdit", "编辑" }, { "NViewConvert", "转到" },
                { "N20", "生成全部建库脚本" } } },
        { "PopupMenuRichViewEditRequirement",
            { { "NPopPopupMenuRichViewEditRequirementEdit", "编辑" },
                { "NPopPopupMenuRichViewEditRequirementHistory", "查看历史" }, { "", "复制" }, { "", "全选" },
                { "", "查找" } } },
        { "PopupMenuRichViewEditNotes",
            { { "NpopRichViewEditNotesEdit", "编辑" },
                { "NPopPopupMenuRichViewEditNotesHistory", "查看历史" }, { "", "复制" }, { "", "全选" },
                { "", "查找" } } },
        { "PopupMenuInterfaceParam",
            { { "NNewIteface", "增加" }, { "NEditIteface", "编辑" }, { "NEditValueIteface", "编辑参数值" },
                { "N24", "打开字典" }, { "NCopyIteface", "复制" }, { "NCopyJsonInterface", "复制为json串" },
                { "", "全选" } } },
        { "PopupMenuInterfaceDesc",
            { { "MenuItem3", "编辑" }, { "NPopOpenDict", "打开字典" }, { "N30", "复制" },
                { "N31", "复制不含注释" }, { "", "全选" }, { "", "查找" } } },
        { "PopupMenuInterfaceSel", { { "MenuItem38", "复制" }, { "", "全选" }, { "", "查找" } } },
        { "PopupMenuInterfaceMoni",
            { { "MenuItem47", "增加" }, { "MenuItem49", "编辑" }, { "MenuItem54", "复制" },
                { "", "全选" } } },
    };
    for (const MenuSpec& m : menus) {
        auto* menu = named(new QMenu(this), m.name);
        // The rows' strings are turned into QStrings here, so nothing in the finished menus refers
        // back to the table.
        for (const MenuItemSpec& item : m.items)
            addItem(menu, item.name, QString::fromUtf8(item.caption));
    }
    // These start hidden; the menus' rules show them where they apply.
    for (const char* hidden : { "NNewSubInterfaceFolder", "NNewSubRequirementFolder", "NNewSubNotesFolder" })
        findChild<QAction*>(QString::fromLatin1(hidden))->setVisible(false);
}

// The interface page's top bar keeps the send button near the right edge and
// lets the address edit take the width up to it.
void TFormMain::placeInterfaceTopBar()
{
    // The 25 pixels hold a gap of 5 and the check box's 20. In a bar 900 wide with a button of 75,
    // the button starts at 800 and ends at 875, and the check box runs from 880 to the right edge.
    const int buttonLeft = PanelInterfaceTop->width() - ButtonSend->width() - 25;
    ButtonSend->move(buttonLeft, ButtonSend->y());
    // Keeps 10 pixels free before the button: with the button at 800 and the edit at 338, the edit
    // becomes 452 wide and ends at 790. In a very narrow bar the result is negative, and Qt raises
    // it to the edit's minimum size.
    EditUrl->resize(buttonLeft - EditUrl->x() - 10, EditUrl->height());
    CheckBoxApp->move(buttonLeft + ButtonSend->width() + 5, CheckBoxApp->y());
}

// The table information, description and comment memos share the bottom
// panel: a third each for the outer two, the rest for the middle one.
void TFormMain::placeTableInfoMemos()
{
    // The size comes from the memos' shared parent, so this works only while they are direct
    // children of the bottom panel.
    QWidget* bottom = MemoTableInfo->parentWidget();
    const int w = bottom->width();
    const int h = bottom->height();
    // Rounded to the nearest pixel: a width of 1000 gives 333, a width of 1001 gives 334.
    const int third = static_cast<int>(std::nearbyint(w / 3.0));
    MemoTableInfo->setGeometry(0, 0, third, h);
    MemoComment->setGeometry(w - third, 0, third, h);
    // The middle memo takes what the outer two leave, so rounding opens no gap and no overlap. At
    // 1000 the widths are 333, 334 and 333; at 1001 they are 334, 333 and 334.
    Memodesc->setGeometry(third, 0, w - 2 * third, h);
}

// Serves the two panels that are placed by hand. A resize event arrives after the widget has its
// new size, so the placing methods can read width and height directly, and as they move only
// children they do not trigger the same event again.
bool TFormMain::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::Resize) {
        if (watched == PanelInterfaceTop)
            placeInterfaceTopBar();
        else if (MemoTableInfo && watched == MemoTableInfo->parentWidget())
            placeTableInfoMemos();
    }
    // The event is passed on, not consumed, so the watched panel still handles its own resize.
    return QMainWindow::eventFilter(watched, e);
}
