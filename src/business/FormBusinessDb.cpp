/*
 * Runs a dialog over a four-level tree read from the service; for a selected function it also
 * loads that function's fields into an editable grid and can build code text from them. Selection
 * changes go through followTreeSelection and showTreeSelection, which settle typed edits before
 * loadData replaces the grid. m_shownLevel and m_shownId name the node the page belongs to and can
 * lag behind the tree's selection until the page follows. m_loadedCells and m_agreedCells are the
 * snapshots that tell typed edits from loaded ones. After a failed listing m_treeUnsure makes the
 * next tree change read the tree first.
 */
#include "business/FormBusinessDb.h"

#include "business/BusinessFields.h"
#include "business/BusinessTree.h"
#include "controls/ProjectTree.h"
#include "controls/TreePlacement.h"
#include "controls/UnitDataGrid.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSet>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Points to the dialog constructed last; the destructor sets it back to null, so it must be tested
// before use.
TFormBusinessDb* FormBusinessDb = nullptr;

namespace {

// The level indexes both tables below without a check, so it must lie in 0 to 3. It needs a
// running application object, because it paints on a QPixmap.
QIcon drawLevelIcon(int level)
{
    // Read in parallel with the letters by the same index: level 2 takes the orange square and the
    // letter 模. A new level needs an entry in both, and one more icon in levelIcon.
    static const QColor colours[] = { QColor(0x2e, 0x7d, 0x32), QColor(0x15, 0x65, 0xc0),
        QColor(0xef, 0x6c, 0x00), QColor(0x6a, 0x1b, 0x9a) };
    static const char16_t letters[] = { u'业', u'应', u'模', u'功' };
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colours[level]);
    painter.setPen(Qt::NoPen);
    // The half-pixel inset leaves room for the antialiased edge inside the 16-pixel picture, which
    // would otherwise be cut off at the border.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    // Sized in pixels, not points, so that the letter fits the 16-pixel square whatever the
    // screen's resolution.
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(QChar(letters[level])));
    return QIcon(pixmap);
}

// Our own pictures of the four levels: a coloured square with the level's
// first character, drawn once and kept for the run (never destroyed after
// the application object).
const QIcon& levelIcon(int level)
{
    // Filled on the first call, not at program start: a QPixmap cannot be made before the
    // application object exists.
    static const QIcon* icons
        = new QIcon[4] { drawLevelIcon(0), drawLevelIcon(1), drawLevelIcon(2), drawLevelIcon(3) };
    return icons[level];
}

// A node of the library tree. It keeps its text, level and id itself and
// answers the tree's roles from them, with the level's picture: a library of
// tens of thousands of nodes is built noticeably faster than from generic
// items that store each role separately.
class LevelNode : public QTreeWidgetItem {
public:
    // Made without a parent, so it belongs to the caller until it is added to a node or to the
    // tree. The type lies above UserType, the lowest value Qt leaves to custom items.
    LevelNode(const QString& text, int level, int id)
        : QTreeWidgetItem(UserType + 1)
        , m_text(text)
        , m_level(level)
        , m_id(id)
    {
    }

    // Column 0 is answered from the three members; other columns, and roles not listed here, go to
    // the base class. The level doubles as the value of ImageRole, which is how nodeImage comes to
    // be used as a node's level throughout this file.
    QVariant data(int column, int role) const override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: return m_text;
            case TProjectTree::IdRole: return m_id;
            case TProjectTree::ImageRole: return m_level;
            case Qt::DecorationRole:
                // A level outside the four falls through to the base class, since levelIcon would
                // read past its array.
                if (hasOwnPicture())
                    return levelIcon(m_level);
                break;
            default: break;
            }
        }
        return QTreeWidgetItem::data(column, role);
    }

    // The counterpart of data: what that method answers from a member must be stored in the member
    // here, or the base class would keep a value that is never read back. The base class does not
    // see these changes, so emitDataChanged has to be called by hand for the view to repaint.
    void setData(int column, int role, const QVariant& value) override
    {
        if (column == 0) {
            switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: m_text = value.toString(); return emitDataChanged();
            case TProjectTree::IdRole: m_id = value.toInt(); return emitDataChanged();
            // A new level changes the picture too, as the decoration is looked up from m_level
            // when asked for.
            case TProjectTree::ImageRole: m_level = value.toInt(); return emitDataChanged();
            case Qt::DecorationRole:
                if (hasOwnPicture())
                    return; // the level's picture stays
                break;
            default: break;
            }
        }
        QTreeWidgetItem::setData(column, role, value);
    }

    // The base version would build a plain item without the three members. The copy takes the
    // whole subtree along and belongs to the caller; values the base class holds for other roles
    // or columns are not carried over.
    QTreeWidgetItem* clone() const override
    {
        auto* copy = new LevelNode(m_text, m_level, m_id);
        for (int i = 0; i < childCount(); ++i)
            copy->addChild(child(i)->clone());
        return copy;
    }

private:
    // This range check is what makes m_level a valid index for levelIcon.
    bool hasOwnPicture() const { return m_level >= LevelIndustry && m_level <= LevelFunction; }

    QString m_text;
    int m_level;
    int m_id;
};

// The parent owns the button. The name is read as Latin-1, so it has to stay plain ASCII, while
// the visible text may be Chinese; it serves as the tooltip as well.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setText(text);
    b->setToolTip(text);
    return b;
}

// The level and id of a node and of everything below it, sorted.
QStringList subtreeOf(const QTreeWidgetItem* node)
{
    QStringList out;
    // Held in a std::function because the lambda calls itself, which a plain auto lambda cannot do
    // by name.
    std::function<void(const QTreeWidgetItem*)> walk = [&](const QTreeWidgetItem* n) {
        // A node of level 2 with id 17 becomes "2:17". The level is part of the entry because a
        // node is identified by level and id together, as in findNode.
        out << QStringLiteral("%1:%2").arg(TProjectTree::nodeImage(n)).arg(TProjectTree::nodeData(n));
        for (int i = 0; i < n->childCount(); ++i)
            walk(n->child(i));
    };
    walk(node);
    // Sorting makes the comparison in readyToDelete blind to order: siblings that merely changed
    // places compare equal, while a node added or removed below makes the lists differ. Names are
    // not part of the entries, so a renamed node makes no difference either.
    out.sort();
    return out;
}

// Offered in ComboBoxType after "all" and "mainAndSub". The chosen text goes to TreeList
// unchanged, so these are values the service receives and not captions to translate.
const char* const kFunctionTypes[] = { "default", "main", "main_process", "sub", "tree_list", "tree_view",
    "process", "view", "pagefile", "other" };

} // namespace

// buildLayout has to run before initgrid, which fills the two grids created there. Nothing is read
// from the service yet; that waits for the first showEvent.
TFormBusinessDb::TFormBusinessDb(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormBusinessDb"));
    setWindowTitle(QStringLiteral("业务库管理"));
    // Closing destroys the object, so it has to be created with new, and a pointer kept to it
    // dangles afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    FormBusinessDb = this;
    buildLayout();
    buildPopup();
    initgrid();
}

TFormBusinessDb::~TFormBusinessDb()
{
    // If a second dialog was constructed meanwhile, the global already points to that one and must
    // be left alone.
    if (FormBusinessDb == this)
        FormBusinessDb = nullptr;
}

// Creates the widgets and connects them. The lambdas may name PopupMenuTree although buildPopup
// makes it later, because they run only after construction.
void TFormBusinessDb::buildLayout()
{
    resize(1000, 640);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto* bar = new QToolBar(this);
    SpeedButtonRefreshPage = toolButton(bar, "SpeedButtonRefreshPage", QStringLiteral("刷新"));
    bar->addWidget(SpeedButtonRefreshPage);
    bar->addSeparator();
    QToolButton* cut = toolButton(bar, "SpeedButtonCut", QStringLiteral("剪切"));
    QToolButton* copy = toolButton(bar, "SpeedButtonCopy", QStringLiteral("复制"));
    QToolButton* paste = toolButton(bar, "SpeedButtonPaste", QStringLiteral("粘贴"));
    bar->addWidget(cut);
    bar->addWidget(copy);
    bar->addWidget(paste);
    bar->addSeparator();
    bar->addWidget(toolButton(bar, "SpeedButtonTree", QStringLiteral("树")));
    ComboBoxType = new QComboBox(bar);
    ComboBoxType->setObjectName(QStringLiteral("ComboBoxType"));
    // The box accepts free text, so readTree may be given a value that is not in the list.
    ComboBoxType->setEditable(true);
    ComboBoxType->addItem(QStringLiteral("all"));
    ComboBoxType->addItem(QStringLiteral("mainAndSub"));
    for (const char* type : kFunctionTypes)
        ComboBoxType->addItem(QLatin1String(type));
    ComboBoxType->setMinimumWidth(140);
    bar->addWidget(ComboBoxType);
    root->addWidget(bar);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(2, 2, 2, 2);
    auto* searchRow = new QHBoxLayout;
    EditDbSearch = new QLineEdit(left);
    EditDbSearch->setObjectName(QStringLiteral("EditDbSearch"));
    SpeedButtonDbSearch = toolButton(left, "SpeedButtonDbSearch", QStringLiteral("查找"));
    searchRow->addWidget(EditDbSearch);
    searchRow->addWidget(SpeedButtonDbSearch);
    leftLayout->addLayout(searchRow);
    TreeViewDb = new TProjectTree(left);
    TreeViewDb->setObjectName(QStringLiteral("TreeViewDb"));
    TreeViewDb->setContextMenuPolicy(Qt::CustomContextMenu);
    leftLayout->addWidget(TreeViewDb);

    PageControl = new QTabWidget(splitter);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabSheetFields = new QWidget;
    TabSheetFields->setObjectName(QStringLiteral("TabSheetFields"));
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl->addTab(TabSheetFields, QStringLiteral("字段"));
    PageControl->addTab(TabSheet2, QStringLiteral("索引"));
    PageControl->addTab(TabSheet3, QStringLiteral("代码"));
    // Hidden until a function is selected. Other methods ask isHidden to learn whether a
    // function's page is up; that reports the explicit hide and not whether the dialog itself is
    // on screen.
    PageControl->hide();
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ 260, 740 });
    root->addWidget(splitter, 1);

    auto* fieldsLayout = new QVBoxLayout(TabSheetFields);
    auto* fieldBar = new QToolBar(TabSheetFields);
    fieldBar->setObjectName(QStringLiteral("ToolBarFields"));
    fieldsLayout->addWidget(fieldBar);
    grid = new TJStringDataGrid(TabSheetFields);
    grid->setObjectName(QStringLiteral("grid"));
    fieldsLayout->addWidget(grid);
    // Each command with what it acts on: nothing (添加, 全选), the current
    // row (插入, 删除, 上移, 下移) or the current cell and its column (the
    // clipboard and check-column commands).
    using Target = TStringGrid::PressTarget;
    // One table feeds both the tool bar and the popup menu, so a command added here appears in
    // both. The last member matters to the menu alone, where it decides whether the item is
    // enabled.
    const struct {
        const char* caption;
        void (TJStringDataGrid::*command)();
        Target needs;
    } gridCommands[] = {
        { "添加", &TJStringDataGrid::addRow, Target::nothing },
        { "插入", &TJStringDataGrid::insertRow, Target::row },
        { "删除", &TJStringDataGrid::deleteRow, Target::row },
        { "上移", &TJStringDataGrid::moveUp, Target::row },
        { "下移", &TJStringDataGrid::moveDown, Target::row },
        { "剪切", &TJStringDataGrid::cutCell, Target::cell },
        { "复制", &TJStringDataGrid::copyCellEditing, Target::cell },
        { "粘贴", &TJStringDataGrid::pasteCell, Target::cell },
        { "全选", &TJStringDataGrid::selectAll, Target::nothing },
        { "本列全选", &TJStringDataGrid::colChecked, Target::cell },
        { "本列不选", &TJStringDataGrid::colNoChecked, Target::cell },
        { "本列反选", &TJStringDataGrid::colReverseChecked, Target::cell },
    };
    auto* gridMenu = new QMenu(this);
    gridMenu->setObjectName(QStringLiteral("PopupMenuFieldGrid"));
    // Pairs each menu item with what it needs. The context-menu handler takes a copy, as this list
    // ends with the method.
    QList<std::pair<QAction*, Target>> menuNeeds;
    for (const auto& [caption, command, needs] : gridCommands) {
        QAction* a = fieldBar->addAction(QString::fromUtf8(caption));
        // The init-capture makes a real variable of the structured binding, which a C++17 lambda
        // cannot capture directly.
        connect(a, &QAction::triggered, this, [this, command = command] { (grid->*command)(); });
        // The menu says 本列选中 where the tool bar says 本列全选.
        const QString menuCaption = QString::fromUtf8(caption) == QStringLiteral("本列全选")
            ? QStringLiteral("本列选中")
            : QString::fromUtf8(caption);
        QAction* item = gridMenu->addAction(menuCaption);
        connect(item, &QAction::triggered, this, [g = grid, command = command] { (g->*command)(); });
        menuNeeds.append({ item, needs });
        // The JSON copy exists in the menu alone and is put in right after 复制, which is why it is
        // added inside the loop. Like 复制 it needs a cell.
        if (command == &TJStringDataGrid::copyCellEditing) {
            QAction* json = gridMenu->addAction(QStringLiteral("复制为json串"));
            connect(json, &QAction::triggered, this, [this] { grid->copyCellAsJsonEditing(); });
            menuNeeds.append({ json, Target::cell });
        }
    }
    fieldBar->addSeparator();
    // Kept in a member, like the batch-add and value-source actions below, so that setFieldsLoaded
    // can disable the three after a failed load. 折叠 is not among them, since it changes nothing
    // but column widths.
    QAction* saveAction = m_saveAction = fieldBar->addAction(QStringLiteral("保存"));
    saveAction->setObjectName(QStringLiteral("ToolButtonSave"));
    // The empty sign leaves the dialog open after saving; "close" would shut it.
    connect(saveAction, &QAction::triggered, this, [this] { save(QString()); });
    QAction* batchAction = m_batchAddAction = fieldBar->addAction(QStringLiteral("批量添加"));
    batchAction->setObjectName(QStringLiteral("ToolButtonBatchAdd"));
    connect(batchAction, &QAction::triggered, this, [this] { ToolButtonBatchAddClick(); });
    QAction* shrinkAction = fieldBar->addAction(QStringLiteral("折叠"));
    shrinkAction->setObjectName(QStringLiteral("ToolButtonShrink"));
    connect(shrinkAction, &QAction::triggered, this, [this] { shrink(); });
    QAction* sourceAction = m_sourceAction = fieldBar->addAction(QStringLiteral("取值"));
    sourceAction->setObjectName(QStringLiteral("ToolButtonDirction"));
    connect(sourceAction, &QAction::triggered, this, [this] { ToolButtonDirctionClick(); });
    auto* indexLayout = new QVBoxLayout(TabSheet2);
    auto* indexBar = new QToolBar(TabSheet2);
    indexBar->setObjectName(QStringLiteral("ToolBarIndex"));
    // The index page has no function yet: its buttons do nothing.
    for (const char* caption : { "添加", "删除", "上移", "下移" })
        indexBar->addAction(QString::fromUtf8(caption));
    indexLayout->addWidget(indexBar);
    gridIndex = new TJStringDataGrid(TabSheet2);
    gridIndex->setObjectName(QStringLiteral("gridIndex"));
    indexLayout->addWidget(gridIndex);
    auto* codeLayout = new QVBoxLayout(TabSheet3);
    auto* codeBar = new QToolBar(TabSheet3);
    codeBar->setObjectName(QStringLiteral("ToolBarCode"));
    codeLayout->addWidget(codeBar);
    RichEditCopyCode = new QPlainTextEdit(TabSheet3);
    RichEditCopyCode->setObjectName(QStringLiteral("RichEditCopyCode"));
    RichEditCopyCode->setReadOnly(true);
    RichEditCopyCode->setLineWrapMode(QPlainTextEdit::NoWrap);
    RichEditCopyCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEditCopyCode->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    codeLayout->addWidget(RichEditCopyCode);
    connect(codeBar->addAction(QStringLiteral("复制")), &QAction::triggered, RichEditCopyCode,
        &QPlainTextEdit::copy);
    connect(codeBar->addAction(QStringLiteral("全选")), &QAction::triggered, RichEditCopyCode,
        &QPlainTextEdit::selectAll);
    // The menu's commands act on the field grid: after a right press on it
    // that hit no row, or on the index grid, it offers only those that act on
    // no row; after a press on a row off its cells, none acting on a cell.
    // The press point is the viewport's.
    for (TJStringDataGrid* g : { grid, gridIndex }) {
        g->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(
            g, &QWidget::customContextMenuRequested, this, [this, g, gridMenu, menuNeeds](const QPoint& pos) {
                for (const auto& [item, needs] : menuNeeds)
                    item->setEnabled(g == grid ? grid->rightPressReaches(needs) : needs == Target::nothing);
                gridMenu->popup(g->viewport()->mapToGlobal(pos));
            });
    }
    // The text of the code page, index 2, is built on entering it and not on each edit. Cells
    // typed later show up when the page is entered again.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 2)
            createCode();
    });

    connect(SpeedButtonRefreshPage, &QToolButton::clicked, this, [this] { refresh(); });
    connect(SpeedButtonDbSearch, &QToolButton::clicked, this, [this] { SpeedButtonDbSearchClick(); });
    connect(EditDbSearch, &QLineEdit::returnPressed, this, [this] { EditKeywordKeyDown(Qt::Key_Return); });
    connect(cut, &QToolButton::clicked, this, [this] { grid->cutCell(); });
    connect(copy, &QToolButton::clicked, this, [this] { grid->copyCellEditing(); });
    connect(paste, &QToolButton::clicked, this, [this] { grid->pasteCell(); });
    connect(TreeViewDb, &TProjectTree::Click, this, [this] { TreeViewDbClick(); });
    // Keys, type-ahead, an input method's text and the press of a drag move
    // the selection without a click: the page follows, so that the grid never
    // holds one function's fields under another.
    connect(TreeViewDb, &TProjectTree::KeyMoved, this, [this] { followTreeSelection(); });
    connect(TreeViewDb, &TProjectTree::KeyUp, this, [this](int) { followTreeSelection(); });
    connect(TreeViewDb, &TProjectTree::TextCommitted, this, [this] { followTreeSelection(); });
    connect(TreeViewDb, &TProjectTree::DragEnd, this, [this] { followTreeSelection(); });
    // A right press selects the node under the pointer first, so that the menu is captioned for
    // that node. It counts as a full click: even on the function already shown it asks about typed
    // edits and reads the fields again. A press on empty space leaves the selection alone.
    connect(TreeViewDb, &TProjectTree::MouseDownRight, this, [this](const QPoint& pos) {
        if (QTreeWidgetItem* node = TreeViewDb->itemAt(pos)) {
            TreeViewDb->setSelected(node);
            TreeViewDbClick();
        }
    });
    // Captions and visibility are set just before the menu opens, because they depend on the
    // selection at that moment.
    connect(TreeViewDb, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PopupMenuTreePopup();
        PopupMenuTree->popup(TreeViewDb->viewport()->mapToGlobal(pos));
    });
    // The two drag hooks share dropType: the drag-over handler works out where the node would
    // land, and the drop handler acts on that value.
    TreeViewDb->onDragOver = [this](QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor) {
        return TreeViewDbDragOver(target, pos, cursor);
    };
    TreeViewDb->onDragDrop
        = [this](QTreeWidgetItem* target, const QPoint& pos) { TreeViewDbDragDrop(target, pos); };
}

// The captions given here fit a selected industry; PopupMenuTreePopup rewrites those that vary
// with the level.
void TFormBusinessDb::buildPopup()
{
    PopupMenuTree = new QMenu(this);
    PopupMenuTree->setObjectName(QStringLiteral("PopupMenuTree"));
    // An entry without an action is created but hidden. The action is connected with this dialog
    // as context, so it cannot fire once the dialog is gone.
    auto add = [this](const char* name, const QString& caption, std::function<void()> action) {
        QAction* a = PopupMenuTree->addAction(caption);
        a->setObjectName(QLatin1String(name));
        if (action)
            connect(a, &QAction::triggered, this, action);
        else
            a->setVisible(false);
        return a;
    };
    NNewDatabase = add("NNewDatabase", QStringLiteral("添加行业"), [this] { NNewDatabaseClick(); });
    NNewChild = add("NNewChild", QStringLiteral("添加应用系统"), [this] { NNewChildClick(); });
    NEditDatabase = add("NEditDatabase", QStringLiteral("行业属性"), [this] { NEditDatabaseClick(); });
    NDeleteDatabase = add("NDeleteDatabase", QStringLiteral("删除行业"), [this] { deleteClass(); });
    PopupMenuTree->addSeparator();
    NNewTabel = add("NNewTabel", QStringLiteral("添加表"), [this] { NNewTabelClick(); });
    NEditTable = add("NEditTable", QStringLiteral("表属性"), [this] { NEditTableClick(); });
    NDeleteTabel = add("NDeleteTabel", QStringLiteral("删除表"), [this] { deleteTable(); });
    PopupMenuTree->addSeparator();
    QMenu* expand = PopupMenuTree->addMenu(QStringLiteral("展开"));
    expand->setObjectName(QStringLiteral("NExpand"));
    const char* levels[] = { "一级", "二级", "三级", "四级" };
    for (int i = 0; i < 4; ++i)
        connect(expand->addAction(QString::fromUtf8(levels[i])), &QAction::triggered, this,
            [this, i] { treeExpanded(i + 1); });
    // Kept for the menu's shape; never shown.
    for (const char* caption :
        { "剪切", "复制", "粘贴", "查看代码", "查看名称", "查看代码名称", "查看名称代码" })
        add("", QString::fromUtf8(caption), nullptr);
}

void TFormBusinessDb::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events also arrive when the window comes back after being hidden, and the setup below
    // must not run twice.
    if (m_shown)
        return;
    // Set before the tree is read, so that a show event handled during the read does not start a
    // second setup.
    m_shown = true;
    // A first read that fails says nothing of what is stored: the tree is
    // read again before its first change.
    if (!loadTree(QString()))
        m_treeUnsure = true;
    setWindowState(windowState() | Qt::WindowMaximized);
    grid->setEditing(true);
    PageControl->setCurrentIndex(0);
    // shrink is a toggle: a second call here would undo the first.
    shrink();
}

// Gives -1 when nothing is selected. An id is unique only together with its level, so it should be
// used with getCurrentLevel.
int TFormBusinessDb::getCurrentId() const
{
    const QTreeWidgetItem* node = TreeViewDb->Selected();
    return node ? TProjectTree::nodeData(node) : -1;
}

// Gives -1 when nothing is selected, which is below the real levels; comparisons such as level <
// LevelModule therefore include the empty selection.
int TFormBusinessDb::getCurrentLevel() const
{
    const QTreeWidgetItem* node = TreeViewDb->Selected();
    return node ? TProjectTree::nodeImage(node) : -1;
}

// The id of the selected node's direct parent, whatever level that parent has. A top node and an
// empty selection both give 0, unlike the -1 of getCurrentId.
int TFormBusinessDb::getCurrentApplicationId() const
{
    const QTreeWidgetItem* node = TreeViewDb->Selected();
    return node && node->parent() ? TProjectTree::nodeData(node->parent()) : 0;
}

// On false, nodes may still hold the part that could be parsed. The caller decides about it:
// loadTree shows that part, while refresh and readTreeAgain drop it and keep the old tree. The
// user has been told by then, so callers add no message of their own.
bool TFormBusinessDb::readTree(const QString& sign, std::vector<BusinessTreeNode>& nodes)
{
    loadfailure::Watch watch;
    bool whole = false;
    nodes = parseBusinessTree(FormHttp->TreeList(sign), &whole);
    if (!whole)
        watch.tell(loadfailure::kListUnloaded);
    return whole;
}

bool TFormBusinessDb::loadTree(const QString& sign)
{
    std::vector<BusinessTreeNode> nodes;
    const bool whole = readTree(sign, nodes);
    // What was read before a damaged line is shown.
    addNodes(nodes);
    return whole;
}

// Takes listing text that is already at hand instead of asking the service. The nodes are added to
// those already in the tree.
void TFormBusinessDb::fillTree(const QString& text)
{
    addNodes(parseBusinessTree(text));
}

// Appends without clearing, so a rebuild has to empty the tree first. A node's parent is an index
// into the same list, negative for a top node. With parents -1, 0, 0, 2 the fourth node goes under
// the third, and the second and third go under the first.
void TFormBusinessDb::addNodes(const std::vector<BusinessTreeNode>& nodes)
{
    std::vector<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    QList<QTreeWidgetItem*> top;
    for (const BusinessTreeNode& n : nodes) {
        // Looks among the items made so far, so a parent must come before its children in the
        // list.
        QTreeWidgetItem* parent = n.parent < 0 ? nullptr : items[size_t(n.parent)];
        QTreeWidgetItem* item = new LevelNode(n.line.name, n.line.level, n.line.id);
        if (parent)
            parent->addChild(item);
        items.push_back(item);
        if (!parent)
            top << item;
    }
    // The tree receives finished branches in one call, instead of being told of thousands of
    // single insertions.
    TreeViewDb->addTopLevelItems(top);
}

// Puts the node last under its parent, or last among the top nodes when parent is null. The tree
// owns the returned item.
QTreeWidgetItem* TFormBusinessDb::appendNode(QTreeWidgetItem* parent, const QString& text, int level, int id)
{
    QTreeWidgetItem* item = new LevelNode(text, level, id);
    if (parent)
        parent->addChild(item);
    else
        TreeViewDb->addTopLevelItem(item);
    return item;
}

// Reads with the filter typed or chosen in ComboBoxType. A function the filter leaves out counts
// as gone from the tree, even if the service still stores it.
void TFormBusinessDb::refresh()
{
    std::vector<BusinessTreeNode> nodes;
    // A listing that cannot be read says nothing of what is stored: the
    // tree, the page and what was typed stay as they were, and the tree is
    // read again before its next change.
    if (!readTree(ComboBoxType->currentText(), nodes)) {
        m_treeUnsure = true;
        return;
    }
    // Searches the list just read, while the tree on screen is still untouched; a No to the
    // question below can therefore simply return.
    auto listed = [&nodes](int level, int id) {
        return std::any_of(nodes.begin(), nodes.end(),
            [&](const BusinessTreeNode& n) { return n.line.level == level && n.line.id == id; });
    };
    // The function whose fields the grid shows stays selected when the new
    // tree still holds it, so that what was typed into the grid is kept and
    // saved; when it is gone, typed edits are given up only when the user
    // agrees.
    if (fieldsTyped() && !listed(m_shownLevel, m_shownId)) {
        if (!Dialogs::askYesNo(
                QStringLiteral("字段的修改尚未保存，刷新后该功能不在树中，修改将丢失。确定要刷新吗？")))
            return;
        // Marks the edits as given up now, so that the page change during the rebuild does not ask
        // the same question again.
        forgetTypedFields();
    }
    // Cleared only here, where the new listing is certain to be shown; after a No the flag keeps
    // its earlier value.
    m_treeUnsure = false;
    rebuildTree(nodes);
}

// Replaces the tree while keeping what the user had open and selected. Both are remembered by
// level and id, because clear destroys the items and pointers to them would dangle.
void TFormBusinessDb::rebuildTree(const std::vector<BusinessTreeNode>& nodes)
{
    const int selectedLevel = getCurrentLevel();
    const int selectedId = getCurrentId();
    QSet<QPair<int, int>> open;
    for (QTreeWidgetItem* n : TreeViewDb->allNodes())
        if (n->isExpanded())
            open.insert({ TProjectTree::nodeImage(n), TProjectTree::nodeData(n) });
    TreeViewDb->clear();
    addNodes(nodes);
    for (QTreeWidgetItem* n : TreeViewDb->allNodes())
        if (open.contains({ TProjectTree::nodeImage(n), TProjectTree::nodeData(n) }))
            n->setExpanded(true);
    if (QTreeWidgetItem* node = findNode(selectedLevel, selectedId)) {
        // The ancestors are opened even if they were closed before, so that the selected node can
        // be seen.
        for (QTreeWidgetItem* p = node->parent(); p; p = p->parent())
            p->setExpanded(true);
        TreeViewDb->setSelected(node);
        TreeViewDb->scrollToItem(node);
    }
    // A function no longer stored takes its typed fields with it.
    if (m_shownLevel == LevelFunction && !findNode(m_shownLevel, m_shownId))
        forgetTypedFields();
    // If the selection is still the shown function, the grid is not read again, which is what
    // preserves typed cells. The argument has the code text redone, as table names may have
    // changed with the tree.
    followTreeSelection(true);
}

// The form of refresh used in the middle of a change: it asks nothing about typed fields. They
// survive while the tree still holds their function and are given up in rebuildTree when it does
// not. On failure the old tree stays and is marked unsure.
bool TFormBusinessDb::readTreeAgain()
{
    std::vector<BusinessTreeNode> nodes;
    if (!readTree(ComboBoxType->currentText(), nodes)) {
        m_treeUnsure = true;
        return false;
    }
    m_treeUnsure = false;
    rebuildTree(nodes);
    return true;
}

// Called before a command that changes the tree. With a sure tree it costs nothing and returns
// true; otherwise it reads again, and returns false if that fails or if the selected node is gone.
// The user has been told in both cases, so callers just return.
bool TFormBusinessDb::treeReadyForChange()
{
    if (!m_treeUnsure)
        return true;
    // Noted before the read, as the rebuild may leave another node selected or none.
    const int level = getCurrentLevel();
    const int id = getCurrentId();
    if (!readTreeAgain())
        return false;
    if (level >= 0 && !findNode(level, id)) {
        Dialogs::message(QStringLiteral("对象不存在！"));
        return false;
    }
    return true;
}

// Edits are recognised by comparing the whole grid with two snapshots, so typing a value back to
// what was loaded counts as no edit. Suppose a cell was loaded as "a" and changed to "b", and the
// user agreed to drop it: the grid then equals m_agreedCells and the answer is false. Changing it
// to "c" makes it true again.
bool TFormBusinessDb::fieldsTyped() const
{
    // After a failed load the grid holds no function's real fields, so there is nothing worth
    // asking about.
    if (m_shownLevel != LevelFunction || m_fieldsLoadFailed || PageControl->isHidden())
        return false;
    const QStringList cells = gridCells();
    return cells != m_loadedCells && cells != m_agreedCells;
}

// Returns true when the caller may replace or abandon the grid. A Yes is remembered through
// forgetTypedFields, so one action passing several such checks asks once.
bool TFormBusinessDb::mayDropTypedFields()
{
    if (!fieldsTyped())
        return true;
    if (!Dialogs::askYesNo(QStringLiteral("确定要放弃修改吗？")))
        return false;
    forgetTypedFields();
    return true;
}

// Leaves the grid as it is and merely records its present content as given up; a further edit
// makes fieldsTyped true again.
void TFormBusinessDb::forgetTypedFields()
{
    m_agreedCells = gridCells();
}

// In QDialog both Escape and closing the window arrive here, so a No keeps the dialog open in
// either case.
void TFormBusinessDb::reject()
{
    if (!mayDropTypedFields())
        return;
    QDialog::reject();
}

QTreeWidgetItem* TFormBusinessDb::findNode(int level, int id) const
{
    // The level is -1 when nothing was selected or shown, and that must not match a node.
    if (level < 0)
        return nullptr;
    for (QTreeWidgetItem* n : TreeViewDb->allNodes())
        if (TProjectTree::nodeImage(n) == level && TProjectTree::nodeData(n) == id)
            return n;
    return nullptr;
}

// Flattens the grid for comparison: the row count, then the cells row by row without the header.
// Because of the count and the added cells, even a new blank row makes a difference.
QStringList TFormBusinessDb::gridCells() const
{
    QStringList cells;
    cells << QString::number(grid->RowCount());
    for (int row = 1; row < grid->RowCount(); ++row)
        for (int col = 0; col < kBusinessFieldColumnCount; ++col)
            cells << grid->Cells(col, row);
    return cells;
}

void TFormBusinessDb::treeExpanded(int level)
{
    for (QTreeWidgetItem* node : TreeViewDb->allNodes())
        node->setExpanded(TProjectTree::nodeImage(node) < level - 1);
    // If folding moved the selection, the page has to go with it.
    followTreeSelection();
}

// A click loads the fields even if the function is already shown, whereas followTreeSelection does
// nothing when the selection has not changed.
void TFormBusinessDb::TreeViewDbClick()
{
    showTreeSelection();
}

// Makes the page belong to the selected node. For a function the fields are read from the service;
// for another level the page is hidden and the grid emptied, so that no old rows stay behind it.
void TFormBusinessDb::showTreeSelection()
{
    // Leaving (or reading again) a function whose fields were typed into
    // asks first; a No keeps the fields and puts the selection back.
    if (!mayDropTypedFields()) {
        if (QTreeWidgetItem* shown = findNode(m_shownLevel, m_shownId)) {
            TreeViewDb->setSelected(shown);
            TreeViewDb->scrollToItem(shown);
        }
        return;
    }
    // The snapshot belongs to the grid about to be replaced. If it were kept, later edits that
    // happened to match it would go unnoticed.
    m_agreedCells.clear();
    m_shownId = getCurrentId();
    m_shownLevel = getCurrentLevel();
    if (m_shownLevel == LevelFunction) {
        PageControl->show();
        loadData();
    } else {
        PageControl->hide();
        grid->ClearData();
        // Lifts the block left by an earlier failed load. Saving stays impossible here, since save
        // also requires a function to be selected.
        setFieldsLoaded(true);
        m_loadedCells = gridCells();
    }
    codeFollows();
}

// Returns true if the page already showed the selected node. False means that the selection
// differed and a switch was attempted, which the user may have refused. Callers such as save then
// stop, because the grid is no longer the one the command was given for. treeChanged asks for the
// code text to be redone although the selection is the same.
bool TFormBusinessDb::followTreeSelection(bool treeChanged)
{
    if (getCurrentId() != m_shownId || getCurrentLevel() != m_shownLevel) {
        showTreeSelection();
        return false;
    }
    if (treeChanged)
        codeFollows();
    return true;
}

// Building the text costs a request to the service, so it is done at once only while the code page
// is open. Otherwise the old text is cleared, and opening the page writes it anew.
void TFormBusinessDb::codeFollows()
{
    if (!PageControl->isHidden() && PageControl->currentIndex() == 2)
        writeCode();
    else
        RichEditCopyCode->clear();
}

// Declares the grid's present content to be the unedited state of the selected function, without
// reading anything. It does not empty the grid itself: rows still there at the call would be taken
// for loaded ones.
void TFormBusinessDb::fieldsEmptiedForSelected()
{
    m_agreedCells.clear();
    m_shownId = getCurrentId();
    m_shownLevel = getCurrentLevel();
    PageControl->show();
    setFieldsLoaded(true);
    m_loadedCells = gridCells();
    codeFollows();
}

// Fits the menu to the selection: commands for the three upper levels, or for a function. With
// nothing selected, level -1 is treated like an industry through std::max(level, 0).
void TFormBusinessDb::PopupMenuTreePopup()
{
    static const char* const words[] = { "行业", "应用系统", "管理模块" };
    const int level = getCurrentLevel();
    const bool isClass = level < LevelFunction;
    NNewDatabase->setVisible(isClass);
    NDeleteDatabase->setVisible(isClass);
    NEditDatabase->setVisible(isClass);
    if (isClass) {
        const QString word = QString::fromUtf8(words[std::max(level, 0)]);
        NNewDatabase->setText(QStringLiteral("添加") + word);
        NDeleteDatabase->setText(QStringLiteral("删除") + word);
        NEditDatabase->setText(word + QStringLiteral("属性"));
    }
    NNewChild->setVisible(level < LevelModule);
    // The child's word lies one further: an application at level 1 gives words[2], 管理模块. The test
    // for a level below LevelModule keeps the index within the table.
    if (level < LevelModule)
        NNewChild->setText(QStringLiteral("添加") + QString::fromUtf8(words[std::max(level, 0) + 1]));
    NNewTabel->setVisible(level >= LevelModule);
    NDeleteTabel->setVisible(level == LevelFunction);
    NEditTable->setVisible(level == LevelFunction);
    // Comes last, because it has to override the visibility set above: only this one user id sees
    // the delete commands.
    if (FormMain->gUserId != QLatin1String(kBusinessKeeperUserId)) {
        NDeleteDatabase->setVisible(false);
        NDeleteTabel->setVisible(false);
    }
}

namespace {

// The kind of item a class dialog works on, by the selected level.
QString classType(int level)
{
    // An empty selection, level -1, falls into the default and means an industry, in line with the
    // menu's captions.
    switch (level) {
    case LevelApplication: return QStringLiteral("application");
    case LevelModule: return QStringLiteral("modules");
    default: return QStringLiteral("industry");
    }
}

} // namespace

// Creates a dialog by class name and hands it its mode through dynamic properties. True says that
// the dialog was run, not that the user accepted anything; callers then bring the page in line
// with the tree in either case.
bool TFormBusinessDb::showItemDialog(
    const QString& className, const QString& sEditSign, const QString& sTypeSign, const QString& sChildSign)
{
    QDialog* dialog = DialogFactory::create(className, this);
    if (!dialog) {
        Dialogs::message(className + QStringLiteral(" 尚未提供"));
        return false;
    }
    // A null string leaves the property unset, while an empty but non-null one would be set.
    // Callers pass QString() for a sign the dialog should not get.
    if (!sEditSign.isNull())
        dialog->setProperty("sEditSign", sEditSign);
    if (!sTypeSign.isNull())
        dialog->setProperty("sTypeSign", sTypeSign);
    if (!sChildSign.isNull())
        dialog->setProperty("sChildSign", sChildSign);
    ModalRunner::exec(*dialog);
    return true;
}

// A tree that may be out of date is read before an item command. After the
// dialog the page follows what the tree selects: the new item, or the node
// selected before with its grid as it was (the function dialog empties the
// grid only for a function it created and selected).
void TFormBusinessDb::NNewDatabaseClick()
{
    if (!treeReadyForChange())
        return;
    if (showItemDialog(QStringLiteral("TFormBusinessNewClass"), QStringLiteral("new"),
            classType(getCurrentLevel()), QString()))
        followTreeSelection(true);
}

void TFormBusinessDb::NNewChildClick()
{
    if (!treeReadyForChange())
        return;
    // Read after treeReadyForChange, which may have rebuilt the tree. The new item is one level
    // below the selected one: an industry gives "application". With nothing selected the type
    // stays null and the property is left unset.
    const int level = getCurrentLevel();
    const QString type = level < 0 ? QString() : classType(level + 1);
    if (showItemDialog(
            QStringLiteral("TFormBusinessNewClass"), QStringLiteral("new"), type, QStringLiteral("child")))
        followTreeSelection(true);
}

// A property command with nothing selected has no item to show.
void TFormBusinessDb::NEditDatabaseClick()
{
    if (getCurrentLevel() < 0 || !treeReadyForChange())
        return;
    // The dialog may relabel the node, and its 保存新增 add and select others.
    if (showItemDialog(QStringLiteral("TFormBusinessNewClass"), QStringLiteral("edit"),
            classType(getCurrentLevel()), QString()))
        followTreeSelection(true);
}

void TFormBusinessDb::NNewTabelClick()
{
    if (!treeReadyForChange())
        return;
    // With a module selected the new function goes below it; with a function selected the sign is
    // left unset.
    const QString child = getCurrentLevel() == LevelModule ? QStringLiteral("child") : QString();
    if (showItemDialog(QStringLiteral("TFormBusinessNewFunc"), QStringLiteral("new"), QString(), child))
        followTreeSelection(true);
}

void TFormBusinessDb::NEditTableClick()
{
    if (getCurrentLevel() < 0 || !treeReadyForChange())
        return;
    const QString child = getCurrentLevel() == LevelModule ? QStringLiteral("child") : QString();
    if (showItemDialog(QStringLiteral("TFormBusinessNewFunc"), QStringLiteral("edit"), QString(), child))
        followTreeSelection(true);
}

// The batch add and the value source write into the grid and save it as the
// selected function's list: under anything else they would save nowhere.
void TFormBusinessDb::ToolButtonBatchAddClick()
{
    // When the page first had to switch to another node, the click ends there: the user has not
    // yet seen the grid it would act on.
    if (followTreeSelection() && getCurrentLevel() == LevelFunction && !m_fieldsLoadFailed)
        showItemDialog(QStringLiteral("TFormBusinessDbFieldAdd"), QString());
}

void TFormBusinessDb::ToolButtonDirctionClick()
{
    // Besides a loaded function this needs a current data row; row 0 is the header.
    if (!followTreeSelection() || getCurrentLevel() != LevelFunction || m_fieldsLoadFailed || grid->Row() < 1
        || grid->Row() >= grid->RowCount())
        return;
    // A cell that is blank after trimming means the row has no source yet, so the dialog opens in
    // "new" mode instead of "edit".
    const bool hasSource = !grid->Cells(kColDictionary, grid->Row()).trimmed().isEmpty();
    showItemDialog(
        QStringLiteral("TFormBusinessDirction"), hasSource ? QStringLiteral("edit") : QStringLiteral("new"));
}

// Compares the subtree on screen with a fresh listing, and returns false if the node is gone or
// its subtree differs. The rebuilt tree then shows the new state, and the user can repeat the
// command on it. With nothing selected it returns true and leaves that case to the callers.
bool TFormBusinessDb::readyToDelete()
{
    const QTreeWidgetItem* selected = TreeViewDb->Selected();
    if (!selected)
        return true;
    const int level = TProjectTree::nodeImage(selected);
    const int id = TProjectTree::nodeData(selected);
    // Must be taken before the read: rebuilding the tree destroys the item that selected points
    // to.
    const QStringList shown = subtreeOf(selected);
    if (!readTreeAgain())
        return false;
    const QTreeWidgetItem* now = findNode(level, id);
    if (!now) {
        Dialogs::message(QStringLiteral("对象不存在！"));
        return false;
    }
    if (subtreeOf(now) != shown) {
        Dialogs::message(treerules::kChangedBelow);
        return false;
    }
    return true;
}

// A delete takes the item's whole subtree on the service: it first reads the
// tree, so that it never takes what another user put under the item since
// the tree was read.
void TFormBusinessDb::deleteClass()
{
    // The order matters: the tree is read before the question, so the user confirms the deletion
    // of what is shown now. The id is likewise fetched after the read.
    if (!readyToDelete() || !Dialogs::askYesNo(QStringLiteral("确定要删除吗？")))
        return;
    const QString id = QString::number(getCurrentId());
    switch (getCurrentLevel()) {
    case LevelIndustry: afterDeleteReply(FormHttp->IndustryDelete(id)); break;
    case LevelApplication: afterDeleteReply(FormHttp->ApplicationDelete(id)); break;
    case LevelModule: afterDeleteReply(FormHttp->ModulesDelete(id)); break;
    default: Dialogs::message(QStringLiteral("删除数据库失败")); break;
    }
}

void TFormBusinessDb::deleteTable()
{
    if (!readyToDelete() || !Dialogs::askYesNo(QStringLiteral("确定要删除吗？")))
        return;
    if (getCurrentLevel() < 0) {
        Dialogs::message(QStringLiteral("删除数据库失败"));
        return;
    }
    afterDeleteReply(FormHttp->FunctionDelete(QString::number(getCurrentId())));
}

// Acts on the delete's reply: an empty one or "212" has the tree read again, "ok" removes the node
// here without another read, and the remaining replies give a message and leave the tree alone.
void TFormBusinessDb::afterDeleteReply(const QString& reply)
{
    // Noted first, since the reads below rebuild the tree and may change the selection.
    const int level = getCurrentLevel();
    const int id = getCurrentId();
    if (reply.isEmpty()) {
        // No reply that could be read: the tree shows whether the service
        // took the delete; only a delete it did not take is told failed.
        if (readTreeAgain() && findNode(level, id))
            Dialogs::message(QStringLiteral("删除数据库失败"));
        return;
    }
    if (reply == QLatin1String("212")) {
        // Another user deleted it since the tree was read: the tree shows
        // what is stored, and the user is told it is gone.
        if (readTreeAgain())
            Dialogs::message(
                findNode(level, id) ? QStringLiteral("删除数据库失败") : QStringLiteral("对象不存在！"));
        return;
    }
    if (reply == QLatin1String("ok")) {
        // Deleting the item also removes it from the tree widget, together with the nodes below
        // it.
        delete TreeViewDb->Selected();
        // The fields of a deleted function went with it.
        if (m_shownLevel == LevelFunction && !findNode(m_shownLevel, m_shownId))
            forgetTypedFields();
        // The selection moves: show what is selected now, so that the grid
        // never holds one function's fields under another.
        TreeViewDbClick();
    } else if (reply == QLatin1String("210"))
        Dialogs::message(QStringLiteral("代码重复！"));
    else if (reply == QLatin1String("999"))
        Dialogs::message(QStringLiteral("读写数据库错误！"));
    else
        Dialogs::message(QStringLiteral("删除数据库失败"));
}

// Called while a node is dragged; returns whether it may be dropped here. The dragged node is the
// tree's selected one, as the press selected it.
bool TFormBusinessDb::TreeViewDbDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor)
{
    // Reset first, so that moving off the nodes does not leave the previous position's answer for
    // the drop handler.
    dropType = QStringLiteral("none");
    QTreeWidgetItem* source = TreeViewDb->Selected();
    if (!target || !source)
        return false;
    dropType = businessDropType(TreeViewDb->labelRect(target), pos.x(), pos.y());
    if (!businessDropAllowed(source, target, dropType))
        return false;
    // The split cursor stands for a place between siblings, the move cursor for a drop into the
    // target.
    cursor = dropType == QLatin1String("child") ? Qt::DragMoveCursor : Qt::SplitVCursor;
    return true;
}

// Settles typed edits, reads the tree if it is unsure, sends the move, and moves the item here
// only after the service answered "ok". A refused move therefore has nothing to undo in the tree.
void TFormBusinessDb::TreeViewDbDragDrop(QTreeWidgetItem* target, const QPoint&)
{
    QTreeWidgetItem* source = TreeViewDb->Selected();
    if (!target || !source)
        return;
    // The press that started the drag selected the dragged node: dragging
    // another node than the shown function leaves that function's page.
    const bool leavesPage
        = TProjectTree::nodeImage(source) != m_shownLevel || TProjectTree::nodeData(source) != m_shownId;
    // A No cancels the whole move and selects the shown function again, so that tree and grid
    // still agree.
    if (leavesPage && !mayDropTypedFields()) {
        if (QTreeWidgetItem* shown = findNode(m_shownLevel, m_shownId))
            TreeViewDb->setSelected(shown);
        return;
    }
    if (m_treeUnsure) {
        // Read first; the move is made on what the tree then shows, or the
        // user is told why not.
        const int sourceLevel = TProjectTree::nodeImage(source), sourceKey = TProjectTree::nodeData(source);
        // Levels and ids are noted because the read replaces the items; source and target have to
        // be looked up again afterwards.
        const int targetLevel = TProjectTree::nodeImage(target), targetKey = TProjectTree::nodeData(target);
        // Held in a local and put back below, since a drag event handled during the read would
        // overwrite the member.
        const QString type = dropType;
        if (!readTreeAgain())
            return;
        source = findNode(sourceLevel, sourceKey);
        target = findNode(targetLevel, targetKey);
        if (!source || !target) {
            Dialogs::message(QStringLiteral("对象不存在！"));
            return;
        }
        // A drop the rules now refuse is refused as any other: silently.
        if (!businessDropAllowed(source, target, type))
            return;
        TreeViewDb->setSelected(source);
        followTreeSelection();
        dropType = type;
    }
    const bool child = dropType == QLatin1String("child");
    const QString sourceId = QString::number(TProjectTree::nodeData(source));
    const QString targetId = QString::number(TProjectTree::nodeData(target));
    // A drop into the target makes it the parent; a drop above or below takes the target's own
    // parent, which is null at the top and is sent as 0.
    QTreeWidgetItem* newParent = child ? target : target->parent();
    const QString parentId = QString::number(newParent ? TProjectTree::nodeData(newParent) : 0);
    // Dropping above node 7, whose parent is 3, sends parent 3, target 7 and "dec"; below it,
    // "add". Dropping into node 7 sends 7 as both parent and target, with "max".
    const QString order = dropType == QLatin1String("up") ? QStringLiteral("dec")
        : dropType == QLatin1String("down")               ? QStringLiteral("add")
                                                          : QStringLiteral("max");
    QString reply;
    switch (TProjectTree::nodeImage(source)) {
    case LevelIndustry: reply = FormHttp->IndustryChangeParent(sourceId, parentId, targetId, order); break;
    case LevelApplication:
        reply = FormHttp->ApplicationChangeParent(sourceId, parentId, targetId, order);
        break;
    case LevelModule: reply = FormHttp->ModulesChangeParent(sourceId, parentId, targetId, order); break;
    case LevelFunction: reply = FormHttp->FunctionChangeParent(sourceId, parentId, targetId, order); break;
    // Nothing is sent for another level, and the reply stays empty.
    default: break;
    }
    // An empty reply does not tell whether the move was made, so the stored tree is consulted
    // instead of reporting a failure at once.
    if (reply.isEmpty()) {
        followLostMove(TProjectTree::nodeImage(source), sourceId.toInt(), parentId.toInt(),
            TProjectTree::nodeImage(target), targetId.toInt());
        return;
    }
    if (reply != QLatin1String("ok")) {
        Dialogs::message(QStringLiteral("移动节点失败"));
        // The press that started the drag may have selected the dragged node.
        followTreeSelection();
        return;
    }
    // Painting is off while the item is out of the tree, so the half-done state is not drawn.
    TreeViewDb->setUpdatesEnabled(false);
    // Detaches without deleting: until it is inserted again, the item with its subtree belongs to
    // this method.
    auto take = [this](QTreeWidgetItem* node) {
        if (QTreeWidgetItem* p = node->parent())
            p->takeChild(p->indexOfChild(node));
        else
            TreeViewDb->takeTopLevelItem(TreeViewDb->indexOfTopLevelItem(node));
    };
    take(source);
    if (child)
        target->addChild(source);
    else {
        // Counted after the source was taken out, since its removal shifts later siblings.
        // Dragging A below C in A, B, C leaves C at 1, so A goes in at 2 and gives B, C, A.
        // Counted beforehand the index would be 3, beyond the two nodes left.
        const int at = (newParent ? newParent->indexOfChild(target) : TreeViewDb->indexOfTopLevelItem(target))
            + (dropType == QLatin1String("down") ? 1 : 0);
        if (newParent)
            newParent->insertChild(at, source);
        else
            TreeViewDb->insertTopLevelItem(at, source);
    }
    TreeViewDb->setUpdatesEnabled(true);
    // Taking the item out can move the selection, so it is set again before the page follows.
    TreeViewDb->setSelected(source);
    followTreeSelection(true);
}

// Settles a move whose reply was lost by reading the tree and testing whether the node stands
// where it was dropped. The failure message comes only if it does not; a failed read ends here,
// having told the user already.
void TFormBusinessDb::followLostMove(int level, int id, int newParentId, int targetLevel, int targetId)
{
    // Copied before the read, for the same reason as in TreeViewDbDragDrop.
    const QString type = dropType;
    // The read keeps the dragged node selected where the service has it.
    if (!readTreeAgain())
        return;
    QTreeWidgetItem* moved = findNode(level, id);
    bool placed = false;
    if (moved) {
        for (QTreeWidgetItem* p = moved->parent(); p; p = p->parent())
            p->setExpanded(true);
        TreeViewDb->setSelected(moved);
        TreeViewDb->scrollToItem(moved);
        followTreeSelection(true);
        const treeplacement::Side side = type == QLatin1String("up") ? treeplacement::Side::Above
            : type == QLatin1String("down")                          ? treeplacement::Side::Below
                                                                     : treeplacement::Side::Into;
        // The target is looked up anew, as the read replaced its item. If the dragged node itself
        // was not found, placed stays false and the move is reported as failed.
        placed = treeplacement::standsWhereDropped(moved, newParentId, findNode(targetLevel, targetId), side);
    }
    if (!placed)
        Dialogs::message(QStringLiteral("移动节点失败"));
}

void TFormBusinessDb::SpeedButtonDbSearchClick()
{
    // The search is done by the main form's findTree on this dialog's tree, not by the findTree of
    // this class.
    FormMain->findTree(EditDbSearch->text().trimmed(), TreeViewDb);
}

void TFormBusinessDb::EditKeywordKeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        SpeedButtonDbSearchClick();
}

void TFormBusinessDb::SpeedButtonRefreshPage2Click()
{
    refresh();
}

void TFormBusinessDb::SpeedButton19Click() { }

void TFormBusinessDb::ToolButton19Click()
{
    grid->addRow();
}

void TFormBusinessDb::ToolButton22Click()
{
    grid->deleteRow();
}

void TFormBusinessDb::ToolButton26Click()
{
    grid->insertRow();
}

// Steps from hit to hit: currentSearchTree holds the position of the last one in allNodes, and the
// search goes on behind it. With hits at 4 and 9, and a start at -1, the calls stop at 4 and then
// 9; the third finds nothing, clears the selection and resets, so the fourth is back at 4. The
// position is not tied to a node, so after a rebuild it may stand for another one.
void TFormBusinessDb::findTree(const QString& sSearch)
{
    const std::vector<QTreeWidgetItem*> nodes = TreeViewDb->allNodes();
    for (int i = 0; i < int(nodes.size()); ++i) {
        // The space put before the name lets a search text with a leading space match at its
        // start: " ab" finds "abc" but not "xab". An empty text matches each node in turn.
        if (i <= currentSearchTree || !(QLatin1Char(' ') + nodes[size_t(i)]->text(0)).contains(sSearch))
            continue;
        QTreeWidgetItem* hit = nodes[size_t(i)];
        QTreeWidgetItem* open = hit->parent() ? hit->parent() : hit;
        open->setExpanded(false);
        open->setExpanded(true);
        TreeViewDb->setSelected(hit);
        TreeViewDb->setFocus();
        currentSearchTree = i;
        followTreeSelection();
        return;
    }
    currentSearchTree = -1;
    TreeViewDb->setSelected(nullptr);
    followTreeSelection();
}

void TFormBusinessDb::initgrid()
{
    grid->setCheckedCell(QString::fromLatin1(kBusinessFieldChecks));
    // One header row and one blank data row, the same minimum that loadData keeps.
    grid->setRowColCount(2, kBusinessFieldColumnCount);
    grid->setRowHeights(0, 18);
    // Grid column and table index are the same number; loadData relies on this when it picks the
    // JSON member for a column.
    for (int col = 0; col < kBusinessFieldColumnCount; ++col) {
        grid->setColWidths(col, kBusinessFieldColumns[col].width);
        grid->setCells(col, 0, QString::fromUtf8(kBusinessFieldColumns[col].caption));
    }
    gridIndex->setRowColCount(2, 3);
    gridIndex->setRowHeights(0, 18);
    // The id column is given width 0, which keeps it in the grid but out of sight.
    const std::pair<const char*, int> indexColumns[] = { { "id", 0 }, { "代码", 188 }, { "名称", 328 } };
    for (int col = 0; col < 3; ++col) {
        gridIndex->setColWidths(col, indexColumns[col].second);
        gridIndex->setCells(col, 0, QString::fromUtf8(indexColumns[col].first));
    }
}

// Besides disabling the three actions that lead to a save, the flag is tested again in their
// handlers and in fieldsTyped, so a call that does not come from a button is stopped too.
void TFormBusinessDb::setFieldsLoaded(bool loaded)
{
    m_fieldsLoadFailed = !loaded;
    for (QAction* a : { m_saveAction, m_batchAddAction, m_sourceAction })
        if (a)
            a->setEnabled(loaded);
}

// Reads the selected function's fields into the grid and takes the snapshot for fieldsTyped. The
// grid is emptied first, so after a failure it shows no rows of the function before. Typed edits
// must be settled by the caller, as nothing is asked here.
void TFormBusinessDb::loadData()
{
    grid->ClearData();
    // The shared gJsonField is assigned further down, once the list has proved usable.
    JsonRef reply = FormMain->gJsonField;
    loadfailure::Watch watch;
    const bool ok
        = FormHttp->FieldList(QString::number(getCurrentId()), QString(), reply) == QLatin1String("ok");
    const nlohmann::ordered_json* data = ok ? jsonArray(reply.get(), "data") : nullptr;
    // Rows that are no field objects cannot be shown.
    if (data)
        for (const auto& field : *data)
            if (!field.is_object()) {
                // One bad entry rejects the whole list: a grid holding just the good ones could be
                // saved back and lose the rest.
                data = nullptr;
                break;
            }
    if (!data) {
        // An empty grid saved over a list that was never read would delete
        // the function's stored fields: saving waits for a good load.
        setFieldsLoaded(false);
        m_loadedCells = gridCells();
        watch.tell(loadfailure::kFieldsUnloaded);
        return;
    }
    FormMain->gJsonField = reply;
    setFieldsLoaded(true);
    const TFormFunction f;
    // The header plus one row per field, so 5 fields make 6 rows. An empty list still gets 2,
    // which leaves a blank row to type into.
    grid->setRowCount(std::max<int>(2, int(data->size()) + 1));
    grid->setFixedRows(1);
    for (size_t i = 0; i < data->size(); ++i) {
        const nlohmann::ordered_json& field = (*data)[i];
        const int row = int(i) + 1;
        for (int col = 0; col < kBusinessFieldColumnCount; ++col) {
            const char* member = kBusinessFieldColumns[col].member;
            QString value = jsonText(field, member);
            // These conversions go by column position, so a changed order in kBusinessFieldColumns
            // has to be followed here.
            if (col == kColName || col == 9)
                value = f.decodeChineseStr(value);
            else if (col == 4 || col == 5)
                value = f.zeroToEmpty(value);
            grid->setCells(col, row, value);
        }
    }
    // Taken from the grid after the conversions above and not from the reply, so that the loaded
    // text itself does not pass for an edit.
    m_loadedCells = gridCells();
}

// Sends the grid as the function's whole field list. True is returned only when the service
// answered "ok" or the stored list turned out to match what was sent.
bool TFormBusinessDb::save(const QString& closeSign)
{
    // A grid shown under anything but a function belongs to no function; one
    // left from another function (a drag or a key moved the selection) is
    // replaced by the selected function's fields instead of saved over them.
    if (!followTreeSelection() || getCurrentLevel() != LevelFunction || m_fieldsLoadFailed)
        return false;
    if (check() == QLatin1String("-1"))
        return false;
    const TFormFunction f;
    BatchInsertList list;
    std::vector<BatchRow> rows;
    for (int row = 1; row < grid->RowCount(); ++row) {
        // Rows without a name are left out, such as the blank one shown for a function that has no
        // fields.
        if (Trim(f.filterStrSql(grid->Cells(kColName, row))).isEmpty())
            continue;
        QStringList cells;
        for (int col = 0; col < kBusinessFieldColumnCount; ++col)
            cells << grid->Cells(col, row);
        // The number passed is the grid row, so skipped rows leave gaps: with row 2 blank, rows 1
        // and 3 go as 1 and 3.
        rows.push_back(businessFieldJson(cells, row));
        // The text goes to the service, while rows keeps the same values for storedFieldsAre in
        // case the reply is lost.
        list.addRow(rows.back());
    }
    const QString id = QString::number(getCurrentId());
    QString reply = FormHttp->FieldNewMuti(id, list.text());
    if (reply.isEmpty()) {
        // No reply that could be read: the stored list tells whether the
        // service took the fields. One that cannot be read keeps the grid.
        switch (storedFieldsAre(id, rows)) {
        case StoredFields::Same: reply = QStringLiteral("ok"); break;
        // Returns without a message of its own, because storedFieldsAre has already reported the
        // failed read.
        case StoredFields::Unread: return false;
        // The reply stays empty and ends in the failure message below.
        case StoredFields::Other: break;
        }
    }
    if (reply == QLatin1String("ok")) {
        // Must come before close: it renews the snapshot, so closing does not ask about edits that
        // were just saved. It also brings in the codes as the service numbered them.
        loadData();
        if (closeSign == QLatin1String("close"))
            close();
        return true;
    }
    Dialogs::message(
        reply == QLatin1String("999") ? QStringLiteral("读写数据库错误！") : QStringLiteral("建字段失败"));
    return false;
}

// Compares what was sent with what is stored, regardless of order. Unread means that nothing can
// be said; Other means that the stored list was read and differs.
TFormBusinessDb::StoredFields TFormBusinessDb::storedFieldsAre(
    const QString& functionId, const std::vector<BatchRow>& rows)
{
    loadfailure::Watch watch;
    // A local reply, so that this check does not replace gJsonField.
    JsonRef reply;
    const nlohmann::ordered_json* data
        = FormHttp->FieldList(functionId, QString(), reply) == QLatin1String("ok") ? jsonArray(reply.get(), "data")
                                                                                    : nullptr;
    if (!data) {
        watch.tell(loadfailure::kFieldsUnloaded);
        return StoredFields::Unread;
    }
    // Checked first, because the loop below uses one index for both lists.
    if (data->size() != rows.size())
        return StoredFields::Other;
    // Each field as its members read, the code left out: the service numbers
    // the codes itself, and lists the fields in an order of its own.
    const TFormFunction f;
    QStringList sent;
    QStringList stored;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The stored field at position i need not be the counterpart of row i. It is merely read
        // with that row's member names, which works because the rows are built alike by
        // businessFieldJson; the matching is done by the sorted comparison at the end.
        const nlohmann::ordered_json& field = (*data)[i];
        if (!field.is_object())
            return StoredFields::Other;
        QStringList sentMembers;
        QStringList storedMembers;
        for (const auto& [member, value] : rows[i]) {
            if (member == "code")
                continue;
            QString text = jsonText(field, std::string(member).c_str());
            // Only the stored side is decoded, as loadData does for display; the sent value is
            // compared as it stands in the row.
            if (member == "name" || member == "comment")
                text = f.decodeChineseStr(text);
            sentMembers << value;
            storedMembers << text;
        }
        // Joined with a control character that is not expected in typed text, so that "a", "bc"
        // and "ab", "c" do not become the same string.
        sent << sentMembers.join(QChar(0x1f));
        stored << storedMembers.join(QChar(0x1f));
    }
    // After sorting, two equal fields on one side need two on the other, so duplicates are counted
    // as well.
    sent.sort();
    stored.sort();
    return sent == stored ? StoredFields::Same : StoredFields::Other;
}

QString TFormBusinessDb::check() const
{
    return QStringLiteral("0");
}

// Toggles columns 4 to 21 between narrow and normal. The widths are recorded just before
// narrowing, so widths the user had dragged come back on the next call.
void TFormBusinessDb::shrink()
{
    if (!bShrinked) {
        m_wideWidths.clear();
        for (int col = 4; col <= 21; ++col) {
            // Stored from index 0: column 4 is entry 0 and column 21 is entry 17, hence col - 4
            // when they are read back. A missing entry leaves the column as it is.
            m_wideWidths << grid->ColWidths(col);
            grid->setColWidths(col, businessNarrowWidth(grid->ColWidths(col)));
        }
    } else {
        for (int col = 4; col <= 21; ++col)
            grid->setColWidths(col, m_wideWidths.value(col - 4, grid->ColWidths(col)));
    }
    bShrinked = !bShrinked;
}

// If the page had to switch while the code page is open, codeFollows wrote the text as part of
// that switch, and writing it again would only repeat the request.
void TFormBusinessDb::createCode()
{
    // The text is of the function whose fields the grid holds: the one the
    // tree selects, which the page follows first when something moved it.
    if (!followTreeSelection() && PageControl->currentIndex() == 2 && !PageControl->isHidden())
        return;
    writeCode();
}

// Builds the text from the grid's present cells, so edits not yet saved are included. Relies on
// m_shownId and the grid belonging together, which is why createCode lets the page follow first.
void TFormBusinessDb::writeCode()
{
    // The table is the function's main table, named after the function.
    current_tableCode.clear();
    // Emptied before the request, so that after a failure the text does not carry the previous
    // function's table. The rows are still written then, with both names empty.
    current_tableName.clear();
    if (m_shownLevel == LevelFunction
        && FormHttp->FunctionInfo(QString::number(m_shownId)) == QLatin1String("ok")
        && FormMain->gJsonFunction) {
        // FunctionInfo leaves its reply in gJsonFunction. Its shape is checked step by step, since
        // front on an empty array is undefined behaviour.
        const nlohmann::ordered_json& reply = *FormMain->gJsonFunction;
        if (reply.is_object()) {
            auto data = reply.find("data");
            if (data != reply.end() && data->is_array() && !data->empty()) {
                current_tableCode = jsonText(data->front(), "main");
                current_tableName = jsonDecoded(data->front(), "name");
            }
        }
    }
    QList<QStringList> rows;
    // Passes on the data rows including those without a name, which save would leave out; the
    // header row is skipped.
    for (int row = 1; row < grid->RowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < kBusinessFieldColumnCount; ++col)
            cells << grid->Cells(col, row);
        rows << cells;
    }
    RichEditCopyCode->setPlainText(businessCreateCode(current_tableCode, current_tableName, rows));
}
