// The page generator window: the business functions to generate, the style
// model, the options and the target project.
#include "business/FormCreatePage.h"

#include "business/BusinessTree.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Trim.h"
#include "service/UnitHttp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// The window now open, or null. The constructor sets it, and the destructor resets it.
TFormCreatePage* FormCreatePage = nullptr;

namespace {

// On tree nodes this role holds the business id; on style items it holds the model's index in the
// catalogue.
constexpr int kIdRole = Qt::UserRole;
// Holds the level from the library's listing, in which industries count as a level. It is
// therefore not the same number as nodeLevel().
constexpr int kImageRole = Qt::UserRole + 1;
const QSize kPreviewSize(256, 241);

// Page types as the options box shows them, with their catalogue keys.
const char* const kPageTypes[][2] = { { "列表页", "list" }, { "左树右列表", "treelist" },
    { "带流程列表页", "listprocess" }, { "左树右编辑", "treeedit" }, { "主从表", "mainsub" },
    { "表单页", "form" }, { "详情页", "info" }, { "综合页", "multipage" } };

// The first entry becomes the start value, which makes "自动" the default in the boxes of the custom
// form.
QComboBox* comboBox(QWidget* parent, const char* name, std::initializer_list<const char*> items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    for (const char* item : items)
        box->addItem(QString::fromUtf8(item));
    box->setCurrentIndex(0);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    // Enter in the keyword box has to start the search. An auto-default button in a QDialog could
    // be pressed by the same key.
    b->setAutoDefault(false);
    return b;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(checked);
    return box;
}

QTreeWidget* listView(QWidget* parent, const char* name, const QString& first, const QString& second)
{
    auto* view = new QTreeWidget(parent);
    view->setObjectName(QLatin1String(name));
    view->setColumnCount(2);
    view->setHeaderLabels({ first, second });
    view->setRootIsDecorated(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->header()->setStretchLastSection(false);
    view->setColumnWidth(0, 150);
    view->setColumnWidth(1, 150);
    return view;
}

QTreeWidget* treeView(QWidget* parent, const char* name)
{
    auto* tree = new QTreeWidget(parent);
    tree->setObjectName(QLatin1String(name));
    tree->setHeaderHidden(true);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

// With a null parent the node belongs to nobody yet, and the caller has to add it to a tree.
QTreeWidgetItem* newNode(QTreeWidgetItem* parent, const QString& text, int id, int image)
{
    auto* node = new QTreeWidgetItem(QStringList { text });
    node->setData(0, kIdRole, id);
    node->setData(0, kImageRole, image);
    if (parent)
        parent->addChild(node);
    return node;
}

// Goes by the selection, not by the current item, and gives null when nothing is selected.
QTreeWidgetItem* selectedNode(const QTreeWidget* tree)
{
    const QList<QTreeWidgetItem*> selected = tree->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

// Every node of the tree in display order.
void allNodes(QTreeWidgetItem* node, QList<QTreeWidgetItem*>& out)
{
    out << node;
    for (int i = 0; i < node->childCount(); ++i)
        allNodes(node->child(i), out);
}

QList<QTreeWidgetItem*> allNodes(const QTreeWidget* tree)
{
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        allNodes(tree->topLevelItem(i), out);
    return out;
}

// A picture of our own for a model whose preview file is missing.
QPixmap blankPreview()
{
    QPixmap pixmap(kPreviewSize);
    pixmap.fill(QColor(0xee, 0xee, 0xee));
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x99, 0x99, 0x99));
    // A rectangle drawn with a one pixel pen is one pixel larger than its given size, so 255 by
    // 240 puts the right and bottom edges just inside the 256 by 241 picture.
    painter.drawRect(0, 0, kPreviewSize.width() - 1, kPreviewSize.height() - 1);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("无预览图"));
    return pixmap;
}

} // namespace

// Dereferences both globals, so the main form and the HTTP form must exist before the window is
// created this way.
TFormCreatePage::TFormCreatePage(QWidget* parent)
    : TFormCreatePage(*FormMain, *FormHttp, parent)
{
}

TFormCreatePage::TFormCreatePage(Workspace& workspace, TFormHttp& http, QWidget* parent)
    : QDialog(parent)
    , PageGenerator(workspace, http)
{
    setObjectName(QStringLiteral("FormCreatePage"));
    setWindowTitle(QStringLiteral("生成页面"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    FormCreatePage = this;
    // The controls have to exist before FormCreate(), which picks a tab and fills TreeViewLeft.
    buildLayout();
    FormCreate();
}

TFormCreatePage::~TFormCreatePage()
{
    // A second window may have taken over the pointer in the meantime; it is then left as it is.
    if (FormCreatePage == this)
        FormCreatePage = nullptr;
}

int TFormCreatePage::nodeId(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kIdRole).toInt() : 0;
}

// Counts the ancestors: in both trees an application is 0, a module 1 and a function 2. A null
// node gives 0 as well, so callers test for null first.
int TFormCreatePage::nodeLevel(const QTreeWidgetItem* node)
{
    int level = 0;
    for (const QTreeWidgetItem* p = node ? node->parent() : nullptr; p; p = p->parent())
        ++level;
    return level;
}

void TFormCreatePage::buildLayout()
{
    resize(1050, 638);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // The pages are built without a parent, and addTab() below hands them to the tab widget, which
    // then owns them.
    TabSheetFields = buildContentTab();
    TabSheet3 = buildOptionsTab();
    TabSheet1 = buildSetupTab();
    PageControl->addTab(TabSheetFields, QStringLiteral("内容"));
    PageControl->addTab(TabSheet3, QStringLiteral("选项"));
    PageControl->addTab(TabSheet1, QStringLiteral("高级设置"));
    root->addWidget(PageControl, 1);

    auto* bar = new QHBoxLayout;
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->hide();
    bar->addWidget(ProgressBar, 1);
    // Keeps the buttons at the right edge while the progress bar is hidden and takes no room.
    bar->addStretch();
    CheckBoxCreateInterface = checkBox(this, "CheckBoxCreateInterface", QStringLiteral("生成数据库"), false);
    ButtonOk = button(this, "ButtonOk", QStringLiteral("生成"));
    ButtonApplcation = button(this, "ButtonApplcation", QStringLiteral("保存为模板"));
    ButtonCancel = button(this, "ButtonCancel", QStringLiteral("退出"));
    bar->addWidget(CheckBoxCreateInterface);
    bar->addWidget(ButtonOk);
    bar->addWidget(ButtonApplcation);
    bar->addWidget(ButtonCancel);
    root->addLayout(bar);

    // Kept with the window; no control opens it and its items do nothing.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    for (const char* item : { "本列选中", "本列不选", "本列反选", "-", "全选", "全不选" }) {
        if (QByteArray(item) == "-")
            PopupMenu->addSeparator();
        else
            PopupMenu->addAction(QString::fromUtf8(item));
    }

    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
}

// Builds the choosing page: TreeViewLeft is the source on the left, the arrow buttons stand in the
// middle, and the result is on the right, as a tree in single mode or as a list of pairs in the
// other.
QWidget* TFormCreatePage::buildContentTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheetFields"));
    auto* layout = new QVBoxLayout(tab);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("关键字："), tab));
    EditKeyword = new QLineEdit(tab);
    EditKeyword->setObjectName(QStringLiteral("EditKeyword"));
    EditKeyword->setFixedWidth(220);
    Button3 = button(tab, "Button3", QStringLiteral("搜索"));
    RadioButtonOne = new QRadioButton(QStringLiteral("单业务模式"), tab);
    RadioButtonOne->setObjectName(QStringLiteral("RadioButtonOne"));
    RadioButtonOne->setChecked(true);
    RadioButtonMore = new QRadioButton(QStringLiteral("多业务模式"), tab);
    RadioButtonMore->setObjectName(QStringLiteral("RadioButtonMore"));
    top->addWidget(EditKeyword);
    top->addWidget(Button3);
    top->addSpacing(40);
    top->addWidget(RadioButtonOne);
    top->addWidget(RadioButtonMore);
    top->addStretch();
    layout->addLayout(top);

    auto* body = new QHBoxLayout;
    TreeViewLeft = treeView(tab, "TreeViewLeft");
    body->addWidget(TreeViewLeft, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    ButtonRight = button(tab, "ButtonRight", QStringLiteral(">>"));
    ButtonLeft = button(tab, "ButtonLeft", QStringLiteral("<<"));
    Button2 = button(tab, "Button2", QStringLiteral("V"));
    Button1 = button(tab, "Button1", QStringLiteral("^"));
    for (QPushButton* b : { ButtonRight, ButtonLeft, Button2, Button1 }) {
        b->setFixedWidth(48);
        middle->addWidget(b);
    }
    middle->addStretch();
    body->addLayout(middle);
    treeview = treeView(tab, "treeview");
    // The chosen tree and the pair list share the right side; the mode shows one.
    ListView = listView(tab, "ListView", QStringLiteral("业务1"), QStringLiteral("业务2"));
    ListView->hide();
    // Put in no layout and kept hidden, as it serves only as storage: its row k holds the two ids
    // for row k of ListView. addList() and unSelectList() change both lists together to keep that
    // match.
    ListViewId = listView(tab, "ListViewId", QStringLiteral("业务1的id"), QStringLiteral("业务2的id"));
    ListViewId->hide();
    body->addWidget(treeview, 1);
    body->addWidget(ListView, 1);
    layout->addLayout(body, 1);

    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(EditKeyword, &QLineEdit::returnPressed, this, [this] { Button3Click(); });
    connect(ButtonRight, &QPushButton::clicked, this, [this] { ButtonRightClick(); });
    connect(ButtonLeft, &QPushButton::clicked, this, [this] { ButtonLeftClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    // The clicked signal comes from the user's action, not from setChecked(), so code that sets a
    // mode has to call the handler itself, as FormShow() does.
    connect(RadioButtonOne, &QRadioButton::clicked, this, [this] { RadioButtonOneClick(); });
    connect(RadioButtonMore, &QRadioButton::clicked, this, [this] { RadioButtonMoreClick(); });
    return tab;
}

QWidget* TFormCreatePage::buildOptionsTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet3"));
    auto* layout = new QVBoxLayout(tab);
    auto* boxes = new QHBoxLayout;
    ComboBoxPageModel = new QComboBox(tab);
    ComboBoxPageModel->setObjectName(QStringLiteral("ComboBoxPageModel"));
    // The entries follow kPageTypes row by row, because ComboBoxPageModelClick() uses the chosen
    // index to find the key in the same table.
    for (const auto& type : kPageTypes)
        ComboBoxPageModel->addItem(QString::fromUtf8(type[0]));
    ComboBoxShowButtonIcon
        = comboBox(tab, "ComboBoxShowButtonIcon", { "图标和文字", "只显示文字", "只显示图标" });
    ComboBoxListData = comboBox(tab, "ComboBoxListData", { "数据表格", "表格", "面板块" });
    const std::pair<const char*, QComboBox*> labelled[] = { { "页面类型：", ComboBoxPageModel },
        { "按钮显示：", ComboBoxShowButtonIcon }, { "列表数据：", ComboBoxListData } };
    for (const auto& [label, box] : labelled) {
        boxes->addWidget(new QLabel(QString::fromUtf8(label), tab));
        box->setMinimumWidth(130);
        boxes->addWidget(box);
        boxes->addSpacing(16);
    }
    boxes->addStretch();
    layout->addLayout(boxes);

    auto* checks = new QHBoxLayout;
    CheckBoxShowPathNav = checkBox(tab, "CheckBoxShowPathNav", QStringLiteral("显示路径导航"), true);
    CheckBoxShowFilter = checkBox(tab, "CheckBoxShowFilter", QStringLiteral("显示筛选区"), true);
    CheckBoxShowFilterLable
        = checkBox(tab, "CheckBoxShowFilterLable", QStringLiteral("筛选条件显示label"), true);
    CheckBoxCustom = checkBox(tab, "CheckBoxCustom", QStringLiteral("自定义表单"), false);
    for (QCheckBox* box :
        { CheckBoxShowPathNav, CheckBoxShowFilter, CheckBoxShowFilterLable, CheckBoxCustom })
        checks->addWidget(box);
    checks->addStretch();
    layout->addLayout(checks);

    auto* custom = new QGridLayout;
    // Each label is also noted in customLabels, so that enableCustomForm() can grey it together
    // with the boxes.
    auto label = [&](const char* text, int row, int column) {
        auto* l = new QLabel(QString::fromUtf8(text), tab);
        customLabels << l;
        custom->addWidget(l, row, column);
    };
    label("打开方式", 0, 1);
    label("列数", 0, 2);
    label("标签位置", 0, 3);
    label("标签对齐", 0, 4);
    label("编辑页：", 1, 0);
    label("详情页：", 2, 0);
    // Each of the four lists serves both rows, so the edit page and the info page offer the same
    // choices at the same indexes.
    const auto openModes = { "自动", "dialog窗口", "右侧停靠", "左侧停靠", "铺满", "新页面" };
    const auto columns = { "自动", "1列", "2列", "3列" };
    const auto positions = { "自动", "左右", "上下" };
    const auto aligns = { "自动", "右对齐", "左对齐" };
    ComboBoxOpenEdit = comboBox(tab, "ComboBoxOpenEdit", openModes);
    ComboBoxColNumEdit = comboBox(tab, "ComboBoxColNumEdit", columns);
    ComboBoxPosEdit = comboBox(tab, "ComboBoxPosEdit", positions);
    ComboBoxAlignEdit = comboBox(tab, "ComboBoxAlignEdit", aligns);
    ComboBoxOpenInfo = comboBox(tab, "ComboBoxOpenInfo", openModes);
    ComboBoxColNumInfo = comboBox(tab, "ComboBoxColNumInfo", columns);
    ComboBoxPosInfo = comboBox(tab, "ComboBoxPosInfo", positions);
    ComboBoxAlignInfo = comboBox(tab, "ComboBoxAlignInfo", aligns);
    const QComboBox* rows[2][4]
        = { { ComboBoxOpenEdit, ComboBoxColNumEdit, ComboBoxPosEdit, ComboBoxAlignEdit },
              { ComboBoxOpenInfo, ComboBoxColNumInfo, ComboBoxPosInfo, ComboBoxAlignInfo } };
    // Row 0 and column 0 hold the titles, so box [r][c] goes one cell further each way.
    // ComboBoxPosInfo at [1][2] lands in row 2, column 3, under 标签位置 and beside 详情页.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            auto* box = const_cast<QComboBox*>(rows[r][c]);
            box->setMinimumWidth(120);
            custom->addWidget(box, r + 1, c + 1);
        }
    // The empty column 5 takes the spare width, which keeps the boxes together at the left.
    custom->setColumnStretch(5, 1);
    layout->addLayout(custom);
    // Matches the unchecked start of CheckBoxCustom. It has to come after the labels and boxes,
    // since it walks over all of them.
    enableCustomForm(false);

    layout->addWidget(new QLabel(QStringLiteral("选择风格："), tab));
    ListViewStyle = new QListWidget(tab);
    ListViewStyle->setObjectName(QStringLiteral("ListViewStyle"));
    ListViewStyle->setViewMode(QListView::IconMode);
    ListViewStyle->setIconSize(kPreviewSize);
    ListViewStyle->setResizeMode(QListView::Adjust);
    // Items in icon mode can be dragged about by default; Static pins them to the grid, which is
    // laid out again when the list is resized.
    ListViewStyle->setMovement(QListView::Static);
    ListViewStyle->setSpacing(8);
    ListViewStyle->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(ListViewStyle, 1);

    // activated also fires when the same type is picked again, which reloads the styles, and stays
    // silent when code sets the index.
    connect(ComboBoxPageModel, &QComboBox::activated, this, [this] { ComboBoxPageModelClick(); });
    connect(CheckBoxCustom, &QCheckBox::clicked, this, [this] { CheckBoxCustomClick(); });
    return tab;
}

QWidget* TFormCreatePage::buildSetupTab()
{
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("TabSheet1"));
    auto* layout = new QVBoxLayout(tab);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("目标位置："), tab));
    // A run uses the text in this box whether or not it was saved; 保存 only keeps it for the next
    // time the window opens.
    EditTarget = new QLineEdit(tab);
    EditTarget->setObjectName(QStringLiteral("EditTarget"));
    ButtonSaveSetup = button(tab, "ButtonSaveSetup", QStringLiteral("保存"));
    row->addWidget(EditTarget, 1);
    row->addWidget(ButtonSaveSetup);
    layout->addLayout(row);
    for (const char* note :
        { "注意：一定不要将页面直接生成到目标项目中。有些特殊情况可能会导致原有项目不能使用。",
            "正确使用方法：先将页面生成到一个中间项目中，然后通过导入导出功能，再将页面导入到目标项目中"
            "。" }) {
        auto* label = new QLabel(QString::fromUtf8(note), tab);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    layout->addStretch();
    connect(ButtonSaveSetup, &QPushButton::clicked, this, [this] { ButtonSaveSetupClick(); });
    return tab;
}

// Runs at the end of construction and prepares what does not depend on the window being visible;
// the ini value, the mode and the styles follow in FormShow().
void TFormCreatePage::FormCreate()
{
    strListMenu.clear();
    strListCreateXml.clear();
    strListPreview.clear();
    PageControl->setCurrentWidget(TabSheetFields);
    loadTree();
    const QString system = workspace().gSystemPath;
    // The parts are joined without a separator, so gSystemPath has to end with one. gModelPath is
    // only a start value, which getSetupValue() replaces by the folder of the chosen model.
    gCodePath = system + QStringLiteral("createpage/page/");
    gModelPath = system + QStringLiteral("createpage/models/default/");
    gModelPublic = system + QStringLiteral("createpage/models/public/");
    gPreviewPath = system + QStringLiteral("createpage/models/preview/");
}

void TFormCreatePage::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Showing the window again must not run FormShow() a second time, as that would reset the
    // target path, the tab and the style list.
    if (m_shown)
        return;
    m_shown = true;
    // Subtracting the window's own centre gives the top left corner: on a 1920 wide area starting
    // at 0, a window 1050 wide goes to x = 959 - 524 = 435. Without a primary screen the position
    // is left to the system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TFormCreatePage::FormShow()
{
    EditTarget->setText(IniFile(workspace().gConfigIni)
                            .readString(QStringLiteral("System"), QStringLiteral("createpagepath")));
    PageControl->setCurrentWidget(TabSheetFields);
    RadioButtonOneClick();
    // The box starts at entry 0, the list page, and setting it in code does not reach the handler,
    // so the matching styles are loaded here. gPreviewPath must already be set, which FormCreate()
    // has done.
    loadModelStyle(QStringLiteral("list"));
}

void TFormCreatePage::closeEvent(QCloseEvent* event)
{
    // The run works on this window's documents and lists: it must end first.
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Escape reaches a dialog through reject() without passing closeEvent(), so a running generation
// has to be guarded here as well.
void TFormCreatePage::reject()
{
    if (!m_running)
        QDialog::reject();
}

void TFormCreatePage::loadTree()
{
    TreeViewLeft->clear();
    // The library's own reading of the listing, without the industries: a
    // node whose parent is not shown here (an industry, or none read) is
    // left out with everything below it, except applications, which are
    // this tree's top level.
    const std::vector<BusinessTreeNode> nodes
        = parseBusinessTree(formHttp().TreeList(QStringLiteral("nosub")));
    // Entry i is the tree node made for nodes[i], or null if that one was left out. A child looks
    // up its parent's entry here, so it is shown only if the parent comes earlier in the listing.
    // For an industry, an application under it and a module under that, the entries are null,
    // application, module.
    std::vector<QTreeWidgetItem*> shown(nodes.size(), nullptr);
    QList<QTreeWidgetItem*> top;
    for (size_t i = 0; i < nodes.size(); ++i) {
        const BusinessTreeNode& n = nodes[i];
        if (n.line.level == LevelApplication) {
            shown[i] = newNode(nullptr, n.line.name, n.line.id, n.line.level);
            top << shown[i];
        } else if (n.line.level > LevelApplication && n.parent >= 0 && shown[size_t(n.parent)]) {
            shown[i] = newNode(shown[size_t(n.parent)], n.line.name, n.line.id, n.line.level);
        }
    }
    // Added together after the loop, when the subtrees are already complete.
    TreeViewLeft->addTopLevelItems(top);
    if (TreeViewLeft->topLevelItemCount() > 0)
        TreeViewLeft->setCurrentItem(TreeViewLeft->topLevelItem(0));
}

void TFormCreatePage::Button3Click()
{
    // The second constructor can build the window from a workspace without the main form; the
    // search then does nothing.
    if (FormMain)
        FormMain->findTree(Trim(EditKeyword->text()), TreeViewLeft);
}

void TFormCreatePage::ButtonRightClick()
{
    // The two radio buttons exclude each other, so "not the first" means the pair mode, here and
    // in the other handlers.
    if (RadioButtonOne->isChecked())
        selectTree();
    else
        addList();
}

void TFormCreatePage::ButtonLeftClick()
{
    if (RadioButtonOne->isChecked())
        unSelectTree();
    else
        unSelectList();
}

void TFormCreatePage::Button1Click()
{
    moveUp();
}

void TFormCreatePage::Button2Click()
{
    moveDown();
}

void TFormCreatePage::RadioButtonOneClick()
{
    // Reads the state of both buttons instead of assuming which was clicked, so the same code
    // serves both handlers and the first show.
    treeview->setVisible(RadioButtonOne->isChecked());
    ListView->setVisible(RadioButtonMore->isChecked());
}

void TFormCreatePage::RadioButtonMoreClick()
{
    RadioButtonOneClick();
}

bool TFormCreatePage::hasSelect(int level, int id) const
{
    return getNode(level, id) != nullptr;
}

// Compares the level as well as the id, so a module and a function with equal ids stay apart. If
// several nodes match, the last in display order is returned.
QTreeWidgetItem* TFormCreatePage::getNode(int level, int id) const
{
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItem* node : allNodes(treeview))
        if (nodeLevel(node) == level && nodeId(node) == id)
            found = node;
    return found;
}

// Copies a node with everything below it, under TargetNode or as a new top-level node if that is
// null. It and addNode_Sub() call each other down the branch; the source stays unchanged.
QTreeWidgetItem* TFormCreatePage::addNode(QTreeWidgetItem* sourceNode, QTreeWidgetItem* TargetNode)
{
    QTreeWidgetItem* node = newNode(
        TargetNode, sourceNode->text(0), nodeId(sourceNode), sourceNode->data(0, kImageRole).toInt());
    // newNode() attaches the copy only to a parent it is given, so a top-level copy is handed to
    // the tree here.
    if (!TargetNode)
        treeview->addTopLevelItem(node);
    addNode_Sub(sourceNode, node);
    return node;
}

void TFormCreatePage::addNode_Sub(QTreeWidgetItem* pareantNode, QTreeWidgetItem* TargetNode)
{
    for (int i = 0; i < pareantNode->childCount(); ++i)
        addNode(pareantNode->child(i), TargetNode);
}

// Takes over the node selected on the left. An application or module comes with its whole subtree,
// a function alone, and ancestors not yet chosen are added as bare nodes.
void TFormCreatePage::selectTree()
{
    QTreeWidgetItem* s = selectedNode(TreeViewLeft);
    if (!s)
        return;
    const int level = nodeLevel(s);
    const int id = nodeId(s);
    // Copies one node without its children, so an ancestor added for the path does not bring its
    // other branches along.
    auto copyOf = [](QTreeWidgetItem* source, QTreeWidgetItem* target) {
        return newNode(target, source->text(0), nodeId(source), source->data(0, kImageRole).toInt());
    };
    // Something already chosen is replaced by a full copy, so a module whose functions were partly
    // removed gets them back, now as the last of its siblings. A function already present is left
    // alone.
    if (QTreeWidgetItem* chosen = getNode(level, id)) {
        if (level == 0) {
            delete chosen;
            addNode(s, nullptr);
        } else if (level == 1) {
            // Has to be read before the delete, after which the node can no longer name its
            // parent.
            QTreeWidgetItem* parent = chosen->parent();
            delete chosen;
            addNode(s, parent);
        }
    } else if (level == 0) {
        addNode(s, nullptr);
    } else if (level == 1) {
        QTreeWidgetItem* application = getNode(0, nodeId(s->parent()));
        if (!application) {
            application = copyOf(s->parent(), nullptr);
            treeview->addTopLevelItem(application);
        }
        addNode(s, application);
    } else if (level == 2) {
        // For function F of module M in application A and an empty tree, this adds A, then M under
        // A, then F under M. If A is already there, only M and F are new, and M holds F alone.
        QTreeWidgetItem* module = getNode(1, nodeId(s->parent()));
        if (!module) {
            QTreeWidgetItem* application = getNode(0, nodeId(s->parent()->parent()));
            if (!application) {
                application = copyOf(s->parent()->parent(), nullptr);
                treeview->addTopLevelItem(application);
            }
            module = copyOf(s->parent(), application);
        }
        copyOf(s, module);
    }
    treeview->expandAll();
}

void TFormCreatePage::unSelectTree()
{
    // Deleting an item also takes it and its children out of the tree, and deleting null does
    // nothing. A parent that loses its last child this way stays in the tree.
    delete selectedNode(treeview);
}

namespace {

// Moves `node` to position `index` among its siblings, keeping its subtree
// and the expansion of the moved branch.
void moveTo(QTreeWidget* tree, QTreeWidgetItem* node, int index)
{
    // The index counts the siblings after `node` has been taken out. Moving b from 1 to 2 in a, b,
    // c first leaves a, c; inserting at 2 then gives a, c, b.
    QTreeWidgetItem* parent = node->parent();
    if (parent) {
        parent->removeChild(node);
        parent->insertChild(index, node);
    } else {
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
        tree->insertTopLevelItem(index, node);
    }
    // An item loses its expanded state when it is taken out, so the nodes are opened again,
    // including those the user had closed.
    for (QTreeWidgetItem* n : allNodes(tree))
        n->setExpanded(true);
}

// Qt's lookups want a non-const pointer although they merely search for it; the cast changes
// nothing in the node.
int siblingIndex(const QTreeWidget* tree, const QTreeWidgetItem* node)
{
    return node->parent() ? node->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(node))
                          : tree->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(node));
}

int siblingCount(const QTreeWidget* tree, const QTreeWidgetItem* node)
{
    return node->parent() ? node->parent()->childCount() : tree->topLevelItemCount();
}

} // namespace

void TFormCreatePage::moveUp()
{
    QTreeWidgetItem* node = selectedNode(treeview);
    if (!node)
        return;
    const int index = siblingIndex(treeview, node);
    if (index > 0)
        moveTo(treeview, node, index - 1);
    // Taking the node out can make another one current. Selecting it again lets repeated presses
    // carry the same node further, and focus returns to the tree so that the selection is easy to
    // see.
    treeview->setCurrentItem(node);
    treeview->setFocus();
}

void TFormCreatePage::moveDown()
{
    QTreeWidgetItem* node = selectedNode(treeview);
    if (!node)
        return;
    const int index = siblingIndex(treeview, node);
    // The last sibling stays put: of three, index 1 may go to 2, but index 2 fails the test
    // because 3 is not below 3.
    if (index + 1 < siblingCount(treeview, node))
        moveTo(treeview, node, index + 1);
    treeview->setCurrentItem(node);
    treeview->setFocus();
}

// Builds pairs press by press: F1 adds the row (F1, empty) and selects it, F2 then completes it to
// (F1, F2), and a third press starts the next row because the selected one is full.
void TFormCreatePage::addList()
{
    QTreeWidgetItem* s = selectedNode(TreeViewLeft);
    if (!s)
        return;
    QTreeWidgetItem* row = selectedNode(ListView);
    if (row && row->text(1).isEmpty()) {
        row->setText(1, s->text(0));
        // The id goes into the row of ListViewId with the same position, where the pair is kept by
        // id.
        if (QTreeWidgetItem* ids = ListViewId->topLevelItem(ListView->indexOfTopLevelItem(row)))
            ids->setText(1, QString::number(nodeId(s)));
    } else if (nodeLevel(s) == 2) {
        // Only a function can start a pair; with an application or module selected on the left, no
        // row is added.
        auto* added = new QTreeWidgetItem(QStringList { s->text(0), QString() });
        ListView->addTopLevelItem(added);
        // This selection is what makes the next press fill the second column instead of adding a
        // row.
        ListView->setCurrentItem(added);
        ListViewId->addTopLevelItem(
            new QTreeWidgetItem(QStringList { QString::number(nodeId(s)), QString() }));
    }
}

void TFormCreatePage::unSelectList()
{
    QTreeWidgetItem* row = selectedNode(ListView);
    if (!row)
        return;
    // The position is read while the row still exists. The same index then removes the partner in
    // ListViewId, and the lists stay in step.
    const int index = ListView->indexOfTopLevelItem(row);
    delete row;
    delete ListViewId->topLevelItem(index);
}

void TFormCreatePage::ComboBoxPageModelClick()
{
    const int index = ComboBoxPageModel->currentIndex();
    // The index is -1 when nothing is chosen, so both ends are tested before it is used on the
    // table.
    if (index >= 0 && index < int(std::size(kPageTypes)))
        loadModelStyle(QString::fromLatin1(kPageTypes[index][1]));
}

// Reads the model catalogue afresh and offers those models whose type equals sCurrentType, with
// their previews as icons.
void TFormCreatePage::loadModelStyle(const QString& sCurrentType)
{
    // Cleared before the load, so a missing catalogue leaves no styles behind and ButtonOkClick()
    // then stops for want of a selection.
    ImageList.clear();
    strListPreview.clear();
    ListViewStyle->clear();
    if (!XMLDocumentModels.load(workspace().gSystemPath + QStringLiteral("createpage/models/models.xml"))) {
        Dialogs::message(QStringLiteral("风格模板文件不存在！"));
        return;
    }
    // Runs over the whole catalogue, whatever the type, so that ImageList and strListPreview share
    // its indexes.
    for (int k = 0; k < XMLDocumentModels.count(); ++k) {
        const QString preview = XMLDocumentModels.value(k, QStringLiteral("preview"));
        strListPreview << preview;
        QPixmap picture(gPreviewPath + preview);
        // A missing picture keeps its place: picture k stays model k's.
        ImageList << (picture.isNull() ? blankPreview() : picture);
    }
    for (int k = 0; k < XMLDocumentModels.count(); ++k) {
        if (XMLDocumentModels.value(k, QStringLiteral("type")) != sCurrentType)
            continue;
        auto* item
            = new QListWidgetItem(QIcon(ImageList[k]), XMLDocumentModels.value(k, QStringLiteral("name")));
        // The row in the list is not the model's index once other types are skipped: if models 0,
        // 1 and 2 are list, form and list, the second row shown carries 2.
        item->setData(kIdRole, k);
        ListViewStyle->addItem(item);
    }
    if (ListViewStyle->count() > 0)
        ListViewStyle->setCurrentRow(0);
}

// Copies the chosen model's catalogue values into the generator's fields. False means that no
// style is selected or its preview is not in the catalogue, and the fields then keep their values.
bool TFormCreatePage::getSetupValue(const QString& tableStr)
{
    const QList<QListWidgetItem*> selected = ListViewStyle->selectedItems();
    if (selected.isEmpty())
        return false;
    // The item's index leads to the preview name, and the catalogue is searched by that name, so
    // strListPreview must come from the same load as the list.
    const int model
        = XMLDocumentModels.indexOfPreview(strListPreview.value(selected.front()->data(kIdRole).toInt()));
    if (model < 0)
        return false;
    const ModelCatalog& m = XMLDocumentModels;
    auto value = [&](const char* key) { return m.value(model, QString::fromLatin1(key)); };
    // Appends tableStr to the key, so one model can hold separate values for several tables: with
    // "2", "dataGrid" is looked up as "dataGrid2". Keys read through value() apply to the model as
    // a whole.
    auto keyed = [&](const char* key) { return m.value(model, QString::fromLatin1(key) + tableStr); };
    gXmlFile = value("file");
    // Keeps the text before the first dot, so "a.b.xml" would give "a".
    gXmlFileNoFix = gXmlFile.section(QLatin1Char('.'), 0, 0);
    gModelPath
        = workspace().gSystemPath + QStringLiteral("createpage/models/") + value("folder") + QLatin1Char('/');
    gTableNumber = value("tableNumber");
    gBusinessLable = keyed("businessLable");
    gDataGrid = keyed("dataGrid");
    gListParent = keyed("listParent");
    gEditParent = keyed("editParent");
    gInfoParent = keyed("infoParent");
    gFilterParent = keyed("filterParent");
    gFilterAlign = keyed("filterAlign");
    gFilterDelete = keyed("filterDelete");
    gPathNav = keyed("pathNav");
    gEditDialog = value("editDialog");
    gInfoDialog = value("infoDialog");
    gEditFormColCount = m.number(model, QStringLiteral("formColCount") + tableStr);
    gInfoFormColCount = m.number(model, QStringLiteral("infoColCount") + tableStr);
    gEditDialogDelete = keyed("editDialogDelete");
    gInfoDialogDelete = keyed("infoDialogDelete");
    // A catalogue without these two values means a filter aligned left and a single table.
    if (gFilterAlign.isEmpty())
        gFilterAlign = QStringLiteral("left");
    if (gTableNumber.isEmpty())
        gTableNumber = QStringLiteral("1");
    return true;
}

void TFormCreatePage::CheckBoxCustomClick()
{
    enableCustomForm(CheckBoxCustom->isChecked());
}

// Only switches the controls on or off; choices made earlier stay in the greyed boxes.
void TFormCreatePage::enableCustomForm(bool enabled)
{
    for (QLabel* label : customLabels)
        label->setEnabled(enabled);
    for (QComboBox* box : { ComboBoxOpenEdit, ComboBoxColNumEdit, ComboBoxPosEdit, ComboBoxAlignEdit,
             ComboBoxOpenInfo, ComboBoxColNumInfo, ComboBoxPosInfo, ComboBoxAlignInfo })
        box->setEnabled(enabled);
}

void TFormCreatePage::ButtonSaveSetupClick()
{
    SaveSetup();
}

void TFormCreatePage::SaveSetup()
{
    // Uses the section and key that FormShow() reads. The text is stored trimmed, without the
    // slash that ButtonOkClick() may append.
    IniFile(workspace().gConfigIni)
        .writeString(QStringLiteral("System"), QStringLiteral("createpagepath"), Trim(EditTarget->text()));
}

void TFormCreatePage::ButtonCancelClick()
{
    // Goes through closeEvent(), so the button cannot end the window during a run either.
    close();
}

// Checks content, target and style in turn, and each failed check opens the tab where the user can
// supply what is lacking. The generation starts only when all three are there.
void TFormCreatePage::ButtonOkClick()
{
    // A second press during a run would start another one on the same documents and lists.
    if (m_running)
        return;
    const bool single = RadioButtonOne->isChecked();
    if ((single && treeview->topLevelItemCount() == 0) || (!single && ListView->topLevelItemCount() == 0)) {
        Dialogs::message(QStringLiteral("请选择要生成的业务内容！"));
        PageControl->setCurrentWidget(TabSheetFields);
        return;
    }
    const QString target = Trim(EditTarget->text());
    if (target.isEmpty()) {
        Dialogs::message(QStringLiteral("请设置目标位置！"));
        PageControl->setCurrentWidget(TabSheet1);
        EditTarget->setFocus();
        return;
    }
    gTargetPath = target;
    // "D:/out" becomes "D:/out/" in gTargetPath alone; the box keeps what was typed.
    if (!gTargetPath.endsWith(QLatin1Char('/'))) {
        gTargetPath += QLatin1Char('/');
        Dialogs::message(gTargetPath);
    }
    // From the 内容 tab a press only leads on to the options, and the next press starts the run.
    // From another tab the run starts at once.
    if (PageControl->currentWidget() == TabSheetFields) {
        PageControl->setCurrentWidget(TabSheet3);
        return;
    }
    // The list is empty when the catalogue could not be loaded or has no model of the chosen page
    // type.
    if (ListViewStyle->selectedItems().isEmpty()) {
        Dialogs::message(QStringLiteral("请选择风格！"));
        PageControl->setCurrentWidget(TabSheet3);
        return;
    }
    createPageAll();
}
