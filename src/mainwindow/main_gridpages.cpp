// The main window's grid pages: the ten grids' layouts, popup menus and click
// actions, the field grid with its memos and check layout, the database and
// interface test-data sheets, the interface parameters and mock replies, the
// dictionary, error-code and prompt lists, and the menu rules by rights.
#include "controls/ProjectTree.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/PageRows.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <functional>

using namespace gridpages;

namespace {

// Shown in the empty description view when the interface could not be read.
const QString kDescsUnread = QStringLiteral("读取接口说明失败");
const QString kU = QStringLiteral("u");
constexpr int kDbTestSubPage = 2;
constexpr int kParamTestSubPage = 4;
constexpr int kParamMockSubPage = 6;
constexpr int kMockRowHeight = 120;
constexpr int kTestDataWidth = 80;

// Runs `onResize` whenever the watched widget changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QObject* parent, std::function<void()> onResize)
        : QObject(parent)
        , m_onResize(std::move(onResize))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Resize)
            m_onResize();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_onResize;
};

void fillRows(MainGrid* grid, const Json& rows, QStringList (*rowOf)(const Json&))
{
    grid->setRowCount(std::max<int>(2, int(rows.size()) + 1));
    grid->setFixedRows(1);
    int r = 1;
    for (const Json& row : rows) {
        const QStringList cells = rowOf(row);
        for (int c = 0; c < cells.size() && c < grid->ColCount(); ++c)
            grid->setCells(c, r, cells[c]);
        ++r;
    }
}

// The grid's caption row and one empty row, as for an empty list: no row is
// left that a command could take for an item.
void showNoRow(MainGrid* grid)
{
    grid->ClearData();
    grid->setRowCount(2);
}

QTreeWidgetItem* selectedNode(const QTreeWidget* tree)
{
    return tree ? treeSelectedNode(*tree) : nullptr;
}

// The decoded description of an interface row; false when the row holds none
// that can be read: no object, no text, or a text that does not decode.
bool readDescs(const Json& item, QString& out)
{
    if (!item.is_object())
        return false;
    const auto it = item.find("descs");
    QString raw;
    if (it == item.end() || !jsonTextOf(&*it, raw))
        return false;
    out = FormFunction->decodeChineseStr(raw);
    return out.isEmpty() == raw.isEmpty();
}

QString nodeIdText(const QTreeWidgetItem* node)
{
    return QString::number(TProjectTree::nodeData(node));
}

void showItems(QObject* window, std::initializer_list<const char*> names, bool visible)
{
    for (const char* name : names)
        if (auto* a = window->findChild<QAction*>(QString::fromLatin1(name)))
            a->setVisible(visible);
}

// The grid menus' items that act on the current row or on the rows selected
// (删除, 属性, 编辑, 打开字典 and the copies); the others act on no row (增加,
// 批量编辑, 编辑参数值, 复制为子表定义, 全选).
bool actsOnRow(const QString& item)
{
    static const QStringList names { "NDeleteGridDb", "NPropertyGridDb", "NCopyGridDb", "NCopyJsonGridDb",
        "NCopySqlGridDb", "NCopyGridDbTest", "NDeleteGridDictionary", "NPropertyGridDictionary",
        "NCopyGridDictionary", "NCoyJsonGridDictionary", "NDeleteGridErrorCode", "NPropertyGridErrorCode",
        "NCopyGridErrorCode", "NCopyJsonGridErrorCode", "NDeleteGridPrompt", "NPropertyGridPrompt",
        "NCopyGridPrompt", "NCopyJsonGridPrompt", "NEditIteface", "N24", "NCopyIteface", "NCopyJsonInterface",
        "MenuItem49", "MenuItem54" };
    return names.contains(item);
}

// After a right press that hit no row of the grid, its menu offers no item
// that would act on the row that happened to be current.
void offerByRightPress(QMenu& menu, const MainGrid& grid)
{
    for (QAction* a : menu.actions())
        if (!a->isSeparator())
            a->setEnabled(grid.rightPressReaches(
                actsOnRow(a->objectName()) ? MainGrid::PressTarget::row : MainGrid::PressTarget::nothing));
}

} // namespace

// ---- the ten grids ----

void TFormMain::initDatagrid()
{
    createGrids();
    for (const GridLayout& layout : mainGridLayouts()) {
        auto* grid = findChild<MainGrid*>(QString::fromLatin1(layout.grid));
        applyColumns(*grid, layout.columns);
        if (!*layout.popup)
            continue;
        auto* menu = findChild<QMenu*>(QString::fromLatin1(layout.popup));
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid, menu](const QPoint& pos) {
            const QString name = menu->objectName();
            if (name == QLatin1String("PopupMenuGridDb"))
                enableMenuDb();
            else if (name == QLatin1String("PopupMenuGridDbTest"))
                enableMenuDbTestTest();
            else if (name == QLatin1String("PopupMenuGridDictionary"))
                enableMenuDictionary();
            else if (name == QLatin1String("PopupMenuGridErrorCode"))
                enableMenuErrorCode();
            else if (name == QLatin1String("PopupMenuGridPrompt"))
                enableMenuPrompt();
            else
                enableMenuInterface();
            offerByRightPress(*menu, *grid);
            menu->popup(grid->viewport()->mapToGlobal(pos));
        });
    }
    currentGridDataDictionary = QStringLiteral("dict");

    // A click may leave nothing selected (a Ctrl+click on the selected node):
    // the page then records nothing either.
    connect(TreeViewDb, &TProjectTree::Click, this, [this] { showTreeSelection(treerules::TreeKind::Db); });
    connect(gridDb, &MainGrid::clicked, this, &TFormMain::gridClick_db);
    if (auto* check = findChild<QAction*>(QStringLiteral("NCheck")))
        connect(check, &QAction::triggered, this, &TFormMain::NCheckClick);
    if (auto* refresh = findChild<QToolButton*>(QStringLiteral("ToolButton8")))
        connect(refresh, &QToolButton::clicked, this, &TFormMain::LoadDbTestData);
    if (auto* narrow = findChild<QToolButton*>(QStringLiteral("ToolButton10")))
        connect(narrow, &QToolButton::clicked, this, &TFormMain::shrink);

    connect(PageControlTable, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_switchingSubPage && index == kDbTestSubPage)
            LoadDbTestData();
    });
    connect(PageControlParam, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_switchingSubPage)
            return;
        if (index == kParamTestSubPage)
            loadInterfacesTestData();
        else if (index == kParamMockSubPage && !hasLoadInterfacesDebugGrid)
            initInterfacesDebug();
    });

    auto* watcher = new ResizeWatcher(this, [this] { changeGridWidth(); });
    for (const char* name : { "PanelErrorCode", "PanelPrompt", "PanelInterfacesDebug", "PanelDbTestData",
             "PanelDb", "PanelPage", "Panel3", "PanelDictionary", "PanelTableView", "Panel", "PanelHeaders",
             "PanelParamGet", "PanelParamPost" })
        if (auto* p = findChild<QWidget*>(QString::fromLatin1(name)))
            p->installEventFilter(watcher);
}

void TFormMain::changeGridWidth()
{
    auto width = [](MainGrid* g, int col) { return g->ColWidths(col); };
    auto panelWidth = [this](const char* name) {
        const auto* p = findChild<QWidget*>(QString::fromLatin1(name));
        return p ? p->width() : 0;
    };
    gridErrorCode->setColWidths(2,
        fittedWidth(panelWidth("PanelErrorCode"), { width(gridErrorCode, 0), width(gridErrorCode, 1) }, 84));
    gridPrompt->setColWidths(3,
        fittedWidth(panelWidth("PanelPrompt"),
            { width(gridPrompt, 0), width(gridPrompt, 1), width(gridPrompt, 2) }, 76));
    gridInterfacesMoni->setColWidths(3,
        fittedWidth(panelWidth("PanelInterfacesDebug"),
            { width(gridInterfacesMoni, 0), width(gridInterfacesMoni, 1), width(gridInterfacesMoni, 2) },
            26));
}

void TFormMain::shrink()
{
    if (gridDbTestData->ColCount() <= 3)
        return;
    for (int c = 3; c < gridDbTestData->ColCount(); ++c)
        gridDbTestData->setColWidths(c, shrinkWidth(gridDbTestData->ColWidths(c), bShrinked));
    bShrinked = !bShrinked;
}

void TFormMain::gridClick_db()
{
    MemoComment->clear();
    const int row = gridDb->Row();
    const QString source = gridDb->Cells(gShowCheck ? 2 : 10, row).trimmed();
    if (!valueSourceIsDictionary(source)) {
        MemoComment->setPlainText(gridDb->Cells(9, row));
        return;
    }
    const QString code = FormHttp->DataDictionaryValueListByCode(source);
    if (code == kReplyOk && listRows(gJsonDataDictionaryValueByCode.get()))
        MemoComment->setPlainText(dictionaryValuesText(gJsonDataDictionaryValueByCode.get()));
    else
        noticeLoadFailed(kListUnloaded);
}

// ---- the database page ----

void TFormMain::TreeViewDbClick()
{
    // The field load also loads the test data when its sheet is shown.
    loadGridDb();
    openView();
}

void TFormMain::loadGridDb()
{
    const TFormFunction& f = *FormFunction;
    Memodesc->clear();
    MemoTableInfo->clear();
    MemoComment->clear();
    m_treeLoadedFor[int(treerules::TreeKind::Db)] = selectedNodeKey(TreeViewDb);

    if (QTreeWidgetItem* node = selectedNode(TreeViewDb)) {
        const int level = TProjectTree::nodeLevel(node);
        const int id = TProjectTree::nodeData(node);
        if (const Json* databases = dataArray(gJsonDb.get())) {
            for (const Json& database : *databases) {
                const QString databaseId = text(database, "databaseid");
                if (level == 0 && databaseId == QString::number(id)) {
                    MemoTableInfo->setPlainText(f.decodeChineseStr(text(database, "descs")));
                    break;
                }
                if (level != 1 || databaseId != nodeIdText(node->parent()))
                    continue;
                const auto tables = database.find("tables");
                if (tables == database.end() || !tables->is_array())
                    continue;
                for (const Json& table : *tables) {
                    if (text(table, "tableid") != QString::number(id))
                        continue;
                    Memodesc->setPlainText(f.decodeChineseStr(text(table, "descs")));
                    MemoTableInfo->appendPlainText(f.decodeChineseStr(text(table, "tablename"))
                        + QLatin1Char(' ') + text(table, "tablecode"));
                    break;
                }
            }
        }

        const JsonRef fieldsBefore = gJsonFields;
        const Json* fields = nullptr;
        if (level == 1) {
            const QString code = FormHttp->FieldsList(QString::number(id));
            fields = code == kReplyOk ? listRows(gJsonFields.get()) : nullptr;
            if (!fields)
                noticeLoadFailed(kFieldsUnloaded);
        }
        if (level == 1 && !fields && m_fieldsShownFor == id && !reloadFollowsSave()) {
            // The same table again: what the grid shows is still its fields.
            gJsonFields = fieldsBefore;
            MemoTableInfo->appendPlainText(m_fieldsLine);
        } else if (!fields) {
            gridDb->ClearData();
            m_fieldsShownFor = 0;
            m_fieldsLine.clear();
            if (level == 1)
                gJsonFields = nullptr;
        } else {
            const Json& rows = *fields;
            gridDb->ClearData();
            gridDb->setRowCount(std::max<int>(2, int(rows.size()) + 1));
            gridDb->setFixedRows(1);
            int r = 1;
            for (const Json& field : rows) {
                const QStringList cells = dbFieldRow(field, gShowCheck);
                for (int c = 0; c < cells.size() && c < gridDb->ColCount(); ++c)
                    gridDb->setCells(c, r, cells[c]);
                ++r;
            }
            m_fieldsShownFor = id;
            m_fieldsLine = fieldListLine(rows);
            MemoTableInfo->appendPlainText(m_fieldsLine);
        }

        for (QPlainTextEdit* m : { MemoTableInfo, Memodesc, MemoComment })
            m->verticalScrollBar()->setValue(0);
        RichEditSel->clear();
    }
    LoadDbTestData();
}

void TFormMain::NCheckClick()
{
    gShowCheck = !gShowCheck;
    CheckDb();
    loadGridDb();
}

void TFormMain::CheckDb()
{
    // The grid keeps its popup menu and click action across layouts.
    gridDb->ClearData();
    m_fieldsShownFor = 0;
    m_fieldsLine.clear();
    applyColumns(*gridDb, gShowCheck ? dbCheckColumns() : dbNormalColumns());
}

void TFormMain::LoadDbTestData()
{
    if (PageControlTable->currentIndex() != kDbTestSubPage) {
        // Unseen, the sheet holds no table's rows: showing it loads the
        // table the page then shows, and no command writes to one before.
        gridDbTestData->ClearData();
        m_testDataShownFor = 0;
        return;
    }
    QTreeWidgetItem* node = selectedNode(TreeViewDb);
    const bool table = node && node->parent() && TProjectTree::nodeData(node->parent()) > 0;
    const int tableId = table ? TProjectTree::nodeData(node) : 0;

    const Json* data = nullptr;
    if (table) {
        const JsonRef before = gDbTestData;
        const QString code = FormHttp->DbTestDataList(nodeIdText(node));
        data = code == kReplyOk ? listRows(gDbTestData.get()) : nullptr;
        if (!data) {
            noticeLoadFailed(kListUnloaded);
            // The same table again: the sheet still shows its rows, unless
            // they were just written over.
            if (tableId == m_testDataShownFor && !reloadFollowsSave()) {
                gDbTestData = before;
                return;
            }
        }
    }

    gridDbTestData->ClearData();
    m_testDataShownFor = data ? tableId : 0;
    QStringList codes;
    QStringList names;
    if (const Json* fields = table ? dataArray(gJsonFields.get()) : nullptr)
        for (const Json& field : *fields) {
            codes << text(field, "code");
            names << FormFunction->decodeChineseStr(text(field, "name"));
        }
    gridDbTestData->setRowColCount(3, std::max<int>(1, int(codes.size())) + 1);
    gridDbTestData->setRowHeights(0, kHeaderHeight);
    gridDbTestData->setRowHeights(1, kHeaderHeight);
    // The field codes are a header as the names are: no key or command of
    // the sheet reaches them, and the current cell starts on the first
    // record, not on a code.
    gridDbTestData->setFixedRows(2);
    gridDbTestData->setColWidths(0, 0);
    gridDbTestData->setCells(0, 0, QStringLiteral("id"));
    gridDbTestData->setCells(0, 1, QString());
    for (int c = 1; c < gridDbTestData->ColCount(); ++c) {
        const QString name = c <= names.size() ? names[c - 1] : QString();
        const QString code = c <= codes.size() ? codes[c - 1] : QString();
        // The field's name and code head the column and show whole.
        gridDbTestData->setColWidths(c, widthShowing(*gridDbTestData, kTestDataWidth, { name, code }));
        gridDbTestData->setCells(c, 0, name);
        gridDbTestData->setCells(c, 1, code);
    }
    // Without a table (a database or nothing selected) the sheet stays an
    // empty layout: it never keeps the rows of the table shown before.
    if (data)
        LoadDbTestData_data(*data);
}

void TFormMain::LoadDbTestData_data(const Json& data)
{
    std::vector<TestDataItem> items;
    items.reserve(data.size());
    for (const Json& item : data)
        items.push_back(
            { text(item, "fieldname"), FormFunction->decodeChineseStr(text(item, "fieldvalue")) });
    QStringList codes;
    for (int c = 1; c < gridDbTestData->ColCount(); ++c)
        codes << gridDbTestData->Cells(c, 1);
    const TestDataSheet sheet = placeTestData(codes, items);
    gridDbTestData->setRowCount(sheet.rowCount);
    for (const TestDataCell& cell : sheet.cells)
        gridDbTestData->setCells(cell.col, cell.row, cell.value);
}

QString TFormMain::shownTablecode() const
{
    if (m_fieldsShownFor <= 0)
        return {};
    if (const Json* databases = dataArray(gJsonDb.get()))
        for (const Json& database : *databases) {
            const auto tables = database.find("tables");
            if (tables == database.end() || !tables->is_array())
                continue;
            for (const Json& table : *tables)
                if (text(table, "tableid") == QString::number(m_fieldsShownFor))
                    return text(table, "tablecode");
        }
    return {};
}

int TFormMain::shownDictionaryId(int type) const
{
    const QString layout = type == 2 ? QStringLiteral("dict:") : QStringLiteral("other:");
    if ((type != 2 && type != 3) || !m_dictionaryShownFor.startsWith(layout))
        return 0;
    return m_dictionaryShownFor.mid(layout.size()).toInt();
}

// ---- what a rebuilt tree leaves ----

void TFormMain::followTreeSelection(treerules::TreeKind kind)
{
    using treerules::TreeKind;
    if (const TProjectTree* tree = pageTree(kind); tree && !tree->Selected())
        m_treeLoadedFor[int(kind)].clear();
    switch (kind) {
    case TreeKind::Db:
        if (selectedNode(TreeViewDb))
            return;
        gridDb->ClearData();
        m_fieldsShownFor = 0;
        m_fieldsLine.clear();
        for (QPlainTextEdit* m : { MemoTableInfo, Memodesc, MemoComment })
            m->clear();
        // Without a table the sheet is an empty layout, and the diagram shows
        // no database.
        LoadDbTestData();
        dropDiagram();
        break;
    case TreeKind::Interface:
        if (selectedNode(TreeViewInterface))
            return;
        for (MainGrid* g : { gridParamPost, gridParamGet, gridHeaders })
            g->ClearData();
        RichEditDescs->clear();
        RichEditDescs->setPlaceholderText(QString());
        descsLoadedFor.clear();
        forgetShownInterface();
        loadInterfacesTestData();
        break;
    case TreeKind::Dictionary:
        if (!selectedNode(TreeViewDictionary)) {
            gridDataDictionary->ClearData();
            m_dictionaryShownFor.clear();
            pagerows::hold(*gridDataDictionary, nullptr);
        }
        break;
    default: break;
    }
}

// ---- the interface page ----

void TFormMain::loadGridInterfaces()
{
    m_treeLoadedFor[int(treerules::TreeKind::Interface)] = selectedNodeKey(TreeViewInterface);
    if (QTreeWidgetItem* node = selectedNode(TreeViewInterface)) {
        const QString id = nodeIdText(node);
        const bool folder = TProjectTree::nodeImage(node) == 0;
        const JsonRef before = gJsonInterfaces;
        const Json* data = nullptr;
        if (!folder) {
            data = FormHttp->InterfacesList(id) == kReplyOk ? listRows(gJsonInterfaces.get()) : nullptr;
            if (!data)
                noticeLoadFailed(kListUnloaded);
        }
        if (!folder && !data && id == m_interfaceShownFor && !reloadFollowsSave()) {
            // The same interface again: the page still shows it.
            gJsonInterfaces = before;
        } else {
            showInterface(node, data);
        }
    }
    if (PageControlParam->currentIndex() == kParamMockSubPage) {
        initInterfacesDebug();
    } else {
        // The mock replies' tab loads when it is next shown, for the
        // interface shown then; until then it shows no interface's replies.
        hasLoadInterfacesDebugGrid = false;
        gridInterfacesMoni->ClearData();
        m_mockShownFor.clear();
    }
}

void TFormMain::showInterface(QTreeWidgetItem* node, const Json* data)
{
    // An editor's reload keeps the sub-page once; whatever this show finds,
    // the next interface clicked chooses its own again.
    const auto autoChangeAgain = qScopeGuard([this] { autoChangeParamTabindex = true; });
    for (MainGrid* g : { gridParamPost, gridParamGet, gridHeaders })
        g->ClearData();
    RichEditDescs->clear();
    RichEditDescs->setPlaceholderText(QString());
    descsLoadedFor.clear();
    m_interfaceShownFor.clear();
    if (TProjectTree::nodeImage(node) == 0) {
        forgetShownInterface();
        return;
    }
    if (!data || data->empty()) {
        // Nothing of the interface shown before stays.
        forgetShownInterface();
        RichEditDescs->setPlaceholderText(kDescsUnread);
        return;
    }
    m_interfaceShownFor = nodeIdText(node);
    if (m_replyFor != m_interfaceShownFor)
        forgetReply();
    const Json& item = data->front();
    const TFormFunction& f = *FormFunction;
    current_Interfacecode = text(item, "interfacecode");
    current_InterfacePath = text(item, "path");
    ComboBoxInterfactype->setCurrentIndex(0);
    const int type = ComboBoxInterfactype->findText(text(item, "interfactype"), Qt::MatchExactly);
    if (type >= 0)
        ComboBoxInterfactype->setCurrentIndex(type);
    QString descs;
    if (readDescs(item, descs)) {
        RichEditDescs->setPlainText(descs);
        descsLoadedFor = nodeIdText(node);
    } else {
        RichEditDescs->setPlaceholderText(kDescsUnread);
    }
    PanelWebBrowser->setVisible(false);
    RichEditSel->setVisible(true);

    const QString post = f.decodeChineseStr(text(item, "parameterpost"));
    const QString get = f.decodeChineseStr(text(item, "parameterget"));
    const QString headers = f.decodeChineseStr(text(item, "headers"));
    const std::pair<MainGrid*, const QString*> targets[]
        = { { gridParamPost, &post }, { gridParamGet, &get }, { gridHeaders, &headers } };
    for (const auto& [grid, source] : targets) {
        const std::vector<QStringList> rows = parameterRows(*source);
        grid->setRowCount(int(rows.size()) + 1);
        grid->setFixedRows(1);
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < rows[r].size() && c < grid->ColCount(); ++c)
                grid->setCells(c, r + 1, rows[r][c]);
    }
    EditUrl->setText(changeUrl());

    const int page = parameterSubPage(PageControlParam->currentIndex(), post, get, autoChangeParamTabindex);
    m_switchingSubPage = true;
    PageControlParam->setCurrentIndex(page);
    m_switchingSubPage = false;
}

void TFormMain::loadInterfacesTestData()
{
    if (PageControlParam->currentIndex() != kParamTestSubPage)
        return;
    gridInterfacesTestData->ClearData();
    QStringList names;
    QStringList descriptions;
    for (MainGrid* g : { gridHeaders, gridParamGet, gridParamPost })
        for (int r = 1; r < g->RowCount(); ++r)
            if (!g->Cells(1, r).trimmed().isEmpty()) {
                names << g->Cells(1, r);
                descriptions << g->Cells(3, r);
            }
    gridInterfacesTestData->setRowColCount(3, std::max<int>(1, int(names.size())) + 1);
    gridInterfacesTestData->setRowHeights(0, kHeaderHeight);
    gridInterfacesTestData->setColWidths(0, 0);
    gridInterfacesTestData->setCells(0, 0, QStringLiteral("id"));
    for (int c = 1; c < gridInterfacesTestData->ColCount(); ++c) {
        const QString name = c <= names.size() ? names[c - 1] : QString();
        // The parameter's name heads the column and shows whole.
        gridInterfacesTestData->setColWidths(
            c, widthShowing(*gridInterfacesTestData, kTestDataWidth, { name }));
        gridInterfacesTestData->setCells(c, 0, name);
        gridInterfacesTestData->setCells(c, 1, c <= descriptions.size() ? descriptions[c - 1] : QString());
    }
}

void TFormMain::initInterfacesDebug()
{
    hasLoadInterfacesDebugGrid = true;
    QTreeWidgetItem* node = selectedNode(TreeViewInterface);
    const QString id = node ? nodeIdText(node) : QString();
    // Replies only of the interface the page shows: none for a folder, or
    // for an interface whose definition could not be read.
    if (!node || TProjectTree::nodeImage(node) == 0 || id != m_interfaceShownFor) {
        gridInterfacesMoni->ClearData();
        m_mockShownFor.clear();
        pagerows::hold(*gridInterfacesMoni, nullptr);
        return;
    }
    const JsonRef before = gJsonInterfacesDebug;
    const QString code = FormHttp->InterfacesDebugList(id);
    const Json* data = code == kReplyOk ? listRows(gJsonInterfacesDebug.get()) : nullptr;
    if (!data) {
        noticeLoadFailed(kListUnloaded);
        // The same interface again: the grid still shows its replies.
        if (id == m_mockShownFor && !reloadFollowsSave()) {
            gJsonInterfacesDebug = before;
            return;
        }
        gridInterfacesMoni->ClearData();
        m_mockShownFor.clear();
        pagerows::hold(*gridInterfacesMoni, nullptr);
        return;
    }
    gridInterfacesMoni->ClearData();
    m_mockShownFor = id;
    pagerows::hold(*gridInterfacesMoni, gJsonInterfacesDebug);
    const Json& replies = *data;
    fillRows(gridInterfacesMoni, replies, mockReplyRow);
    gridInterfacesMoni->setRowHeightsRange(1, int(replies.size()), kMockRowHeight);
}

QString TFormMain::changeUrl() const
{
    std::vector<std::pair<QString, QString>> rows;
    for (int r = 1; r < gridParamGet->RowCount(); ++r)
        rows.emplace_back(gridParamGet->Cells(1, r), gridParamGet->Cells(2, r));
    return requestUrl(ComboBoxIp->currentText(), ComboBoxInterfactype->currentText(), current_InterfacePath,
        current_Interfacecode, rows);
}

// ---- the dictionary, error-code and prompt pages ----

void TFormMain::changeGridDataDictionary(const QString& sign)
{
    if (currentGridDataDictionary == sign)
        return;
    const bool dict = sign == QLatin1String("dict");
    gridDataDictionary->ClearData();
    m_dictionaryShownFor.clear();
    pagerows::hold(*gridDataDictionary, nullptr);
    applyColumns(*gridDataDictionary, dict ? dictColumns() : dictOtherColumns());
    currentGridDataDictionary = dict ? QStringLiteral("dict") : QStringLiteral("other");
}

bool TFormMain::prepareDictionaryGrid(const Json* data, const QString& id)
{
    // The key names the grid's layout too: the same id under the other layout
    // is another dictionary.
    const QString key = currentGridDataDictionary + QLatin1Char(':') + id;
    if (!data) {
        noticeLoadFailed(kListUnloaded);
        // The same dictionary again: the grid still shows its values.
        if (key == m_dictionaryShownFor && !reloadFollowsSave())
            return false;
    }
    showNoRow(gridDataDictionary);
    m_dictionaryShownFor = data ? key : QString();
    return true;
}

void TFormMain::loadGridDataDictionary()
{
    // A reload after a write names no kind: where the node's place says
    // another (a root, a dynamic dictionary), the place decides.
    if (const int type = getDictionaryType(); type != 2 && type != -1) {
        TreeViewDictionaryClick();
        return;
    }
    changeGridDataDictionary(QStringLiteral("dict"));
    QTreeWidgetItem* node = selectedNode(TreeViewDictionary);
    if (!node)
        return;
    const JsonRef before = gJsonDataDictionaryValue;
    const QString code = FormHttp->DataDictionaryValueList(nodeIdText(node));
    const Json* data = code == kReplyOk ? listRows(gJsonDataDictionaryValue.get()) : nullptr;
    if (!prepareDictionaryGrid(data, nodeIdText(node))) {
        gJsonDataDictionaryValue = before;
        return;
    }
    pagerows::hold(*gridDataDictionary, data ? gJsonDataDictionaryValue : nullptr);
    if (data)
        fillRows(gridDataDictionary, *data, dictionaryValueRow);
}

void TFormMain::loadGridDataDictionaryOther()
{
    if (const int type = getDictionaryType(); type != 3 && type != -1) {
        TreeViewDictionaryClick();
        return;
    }
    changeGridDataDictionary(QStringLiteral("other"));
    QTreeWidgetItem* node = selectedNode(TreeViewDictionary);
    if (!node)
        return;
    const JsonRef before = gJsonDataDictionaryValueOther;
    const QString code = FormHttp->DataDictionaryValueListOther(nodeIdText(node));
    const Json* data = code == kReplyOk ? listRows(gJsonDataDictionaryValueOther.get()) : nullptr;
    if (!prepareDictionaryGrid(data, nodeIdText(node))) {
        gJsonDataDictionaryValueOther = before;
        return;
    }
    pagerows::hold(*gridDataDictionary, data ? gJsonDataDictionaryValueOther : nullptr);
    if (data)
        fillRows(gridDataDictionary, *data, dictionaryOtherRow);
}

void TFormMain::loadGridErrorCode()
{
    // A list that cannot be shown leaves the rows shown before, unless a
    // save has just changed them.
    const JsonRef before = gJsonErrorCode;
    const QString code = FormHttp->ErrorCodeList();
    const Json* data = code == kReplyOk ? listRows(gJsonErrorCode.get()) : nullptr;
    if (!data) {
        noticeLoadFailed(kListUnloaded);
        if (!reloadFollowsSave()) {
            gJsonErrorCode = before;
            return;
        }
        // What was just stored may have replaced every row shown.
        showNoRow(gridErrorCode);
        hasLoadErrorCode = false;
        pagerows::hold(*gridErrorCode, nullptr);
        return;
    }
    pagerows::hold(*gridErrorCode, gJsonErrorCode);
    gridErrorCode->ClearData();
    fillRows(gridErrorCode, *data, errorCodeRow);
    hasLoadErrorCode = true;
}

void TFormMain::loadGridPrompt()
{
    // A list that cannot be shown leaves the rows shown before, unless a
    // save has just changed them.
    const JsonRef before = gJsonPrompt;
    const QString code = FormHttp->PromptList();
    const Json* data = code == kReplyOk ? listRows(gJsonPrompt.get()) : nullptr;
    if (!data) {
        noticeLoadFailed(kListUnloaded);
        if (!reloadFollowsSave()) {
            gJsonPrompt = before;
            return;
        }
        // What was just stored may have replaced every row shown.
        showNoRow(gridPrompt);
        hasLoadPrompt = false;
        pagerows::hold(*gridPrompt, nullptr);
        return;
    }
    pagerows::hold(*gridPrompt, gJsonPrompt);
    gridPrompt->ClearData();
    fillRows(gridPrompt, *data, promptRow);
    hasLoadPrompt = true;
}

// ---- menus by rights ----

void TFormMain::enableMenuDb()
{
    showItems(this, { "NNewGridDb", "NDeleteGridDb", "NEditGridDb", "NPropertyGridDb" },
        !isReadonly(QStringLiteral("db"), kU));
    // These copies read the normal layout's columns.
    showItems(this, { "NCopyJsonGridDb", "NCopyChileTableGridDb", "NCopySqlGridDb" }, !gShowCheck);
}

void TFormMain::enableMenuDbTestTest()
{
    showItems(this, { "NEditGridDbTest" },
        dbTestEditVisible(!isReadonly(QStringLiteral("test"), kU), PageControlTable->currentIndex()));
}

void TFormMain::enableMenuInterface()
{
    const bool hasU = !isReadonly(QStringLiteral("interface"), kU);
    showItems(this, { "NNewIteface", "NEditIteface" }, hasU);
    if (hasU)
        showItems(this, { "NEditValueIteface" }, true);
}

void TFormMain::enableMenuDictionary()
{
    QTreeWidgetItem* node = selectedNode(TreeViewDictionary);
    showItems(this,
        { "NNewGridDictionary", "NDeleteGridDictionary", "NEditGridDictionary", "NPropertyGridDictionary" },
        dictionaryItemsVisible(
            !isReadonly(QStringLiteral("dictionary"), kU), node != nullptr, TProjectTree::nodeImage(node)));
}

void TFormMain::enableMenuErrorCode()
{
    showItems(this,
        { "NNewGridErrorCode", "NDeleteGridErrorCode", "NEditGridErrorCode", "NPropertyGridErrorCode" },
        !isReadonly(QStringLiteral("errorcode"), kU));
}

void TFormMain::enableMenuPrompt()
{
    showItems(this, { "NNewGridPrompt", "NDeleteGridPrompt", "NEditGridPrompt", "NPropertyGridPrompt" },
        !isReadonly(QStringLiteral("prompt"), kU));
}

void TFormMain::enableMenuTableView()
{
    showItems(this, { "NViewEdit" },
        tableViewEditVisible(!isReadonly(QStringLiteral("db"), kU), PageControlTable->currentIndex()));
}

void TFormMain::enableMenuEditRequirement()
{
    QTreeWidgetItem* node = selectedNode(TreeViewRequirement);
    showItems(this, { "NPopPopupMenuRichViewEditRequirementEdit" },
        documentEditVisible(
            !isReadonly(QStringLiteral("requirement"), kU), node != nullptr, TProjectTree::nodeImage(node)));
}

void TFormMain::enableMenuEditNotes()
{
    QTreeWidgetItem* node = selectedNode(TreeViewNotes);
    showItems(this, { "NpopRichViewEditNotesEdit" },
        documentEditVisible(
            !isReadonly(QStringLiteral("notes"), kU), node != nullptr, TProjectTree::nodeImage(node))
            && hasNotesPublicAuthor());
}

// ---- the stored rows behind the page grids ----

namespace {

// The list reply a page grid was last filled from, carried by the grid.
class HeldReply : public QObject {
public:
    explicit HeldReply(QObject* grid)
        : QObject(grid)
    {
        setObjectName(QStringLiteral("HeldReply"));
    }
    std::shared_ptr<const Json> reply;
};

HeldReply* heldOn(const TJStringDataGrid& grid)
{
    return grid.findChild<HeldReply*>(QStringLiteral("HeldReply"), Qt::FindDirectChildrenOnly);
}

} // namespace

void pagerows::hold(TJStringDataGrid& grid, std::shared_ptr<const Json> reply)
{
    HeldReply* held = heldOn(grid);
    if (!held)
        held = new HeldReply(&grid);
    held->reply = std::move(reply);
}

StoredRow pagerows::storedRow(const TFormMain& w, const TJStringDataGrid* grid, int dictionaryType)
{
    using State = StoredRow::State;
    // No list held: unread when the page read one for what it shows and
    // failed, missing when it shows nothing that has one (a folder, a root).
    const auto noList = [](bool readFailed) {
        StoredRow out;
        out.state = readFailed ? State::unread : State::missing;
        return out;
    };
    if (!grid)
        return noList(false);
    const int row = grid->Row();
    const QString id = row >= grid->FixedRows() && row < grid->RowCount() ? grid->Cells(0, row) : QString();
    const HeldReply* held = heldOn(*grid);
    const Json* reply = held ? held->reply.get() : nullptr;
    if (grid == w.gridInterfacesMoni) {
        if (w.shownMockInterfaceId().isEmpty()) {
            const QTreeWidgetItem* node = selectedNode(w.TreeViewInterface);
            return noList(node && TProjectTree::nodeImage(node) != 0);
        }
        return gridpages::storedRow(reply, row, id, mockReplyRow);
    }
    if (grid == w.gridDataDictionary) {
        if (w.shownDictionaryId(dictionaryType) == 0) {
            const bool shownNone = w.shownDictionaryId(2) == 0 && w.shownDictionaryId(3) == 0;
            return noList(shownNone && w.getDictionaryType() == dictionaryType);
        }
        return gridpages::storedRow(
            reply, row, id, dictionaryType == 2 ? dictionaryValueRow : dictionaryOtherRow);
    }
    if (grid == w.gridErrorCode)
        return w.hasLoadErrorCode ? gridpages::storedRow(reply, row, id, errorCodeRow) : noList(true);
    if (grid == w.gridPrompt)
        return w.hasLoadPrompt ? gridpages::storedRow(reply, row, id, promptRow) : noList(true);
    return noList(false);
}
