// The grid pages of the main window against the test service's demo project:
// the grids as created, the field grid and its memos in both layouts, the
// test-data sheets, the interface parameters and mock replies, the dictionary
// layouts, the list pages' load flags and the menu items by rights.
#include "MainWindowFixture.h"
#include "controls/ProjectTree.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/TreeRules.h"

#include "platform/ChineseInterface.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>

namespace {

using testservice::Listener;
using testservice::Reply;
namespace demo = testservice::demo;

// The interface font for the lifetime of the object, as the program sets it.
class ScopedInterfaceFont {
public:
    ScopedInterfaceFont()
        : m_old(QApplication::font())
    {
        QApplication::setFont(chineseinterface::interfaceFont(m_old));
    }
    ~ScopedInterfaceFont() { QApplication::setFont(m_old); }

private:
    QFont m_old;
};

// Pixel columns from the first to the last one holding ink (a dark pixel)
// inside `rect`; 0 when there is none.
int inkWidth(const QImage& image, const QRect& rect)
{
    int first = -1;
    int last = -1;
    for (int x = rect.left(); x <= rect.right(); ++x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return first < 0 ? 0 : last - first + 1;
}

// Whether the cell shows its whole text: the ink painted in the grid is as
// wide as the text's ink drawn without limits in the grid's font. Saves the
// grab into $PELLMORA_SHOT_DIR when that is set, for a look by eye.
::testing::AssertionResult showsWhole(const MainGrid* grid, int col, int row, const char* shot)
{
    const QImage image = grid->viewport()->grab().toImage();
    if (const QString dir = qEnvironmentVariable("PELLMORA_SHOT_DIR"); !dir.isEmpty())
        image.save(dir + "/" + shot + ".png");
    const QString text = grid->Cells(col, row);
    QImage free(600, 60, QImage::Format_RGB32);
    free.fill(Qt::white);
    {
        QPainter painter(&free);
        painter.setFont(grid->font());
        painter.setPen(Qt::black);
        painter.drawText(QPoint(2, 40), text);
    }
    const int whole = inkWidth(free, free.rect());
    const int shown = inkWidth(image, grid->CellRect(col, row));
    if (whole > 0 && shown == whole)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text.toStdString() << " shows " << shown << " of " << whole
                                         << " pixels in a column of " << grid->ColWidths(col);
}

class GridPagesTest : public MainWindowTest {
protected:
    TFormMain& openDemo()
    {
        TFormMain& w = startLoggedIn();
        modal.then(openProject(demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        EXPECT_EQ(w.gProjectId, demo::kProjectCode);
        return w;
    }

    static QTreeWidgetItem* addNode(QTreeWidget* tree, QTreeWidgetItem* parent, int image, int id)
    {
        QTreeWidgetItem* n = TProjectTree::newNode(parent, QString::number(id), image, id);
        if (!parent)
            tree->addTopLevelItem(n);
        return n;
    }

    static void select(QTreeWidget* tree, QTreeWidgetItem* node)
    {
        tree->clearSelection();
        node->setSelected(true);
    }

    // The database tree of the demo project: database 11 with tables 101 and
    // 102, after the database list was fetched.
    void dbTree(TFormMain& w)
    {
        ASSERT_EQ(FormHttp->DatabaseList(), "ok");
        database = addNode(w.TreeViewDb, nullptr, 0, 11);
        users = addNode(w.TreeViewDb, database, 1, 101);
        orders = addNode(w.TreeViewDb, database, 1, 102);
    }

    static QStringList row(const MainGrid* g, int r)
    {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c)
            cells << g->Cells(c, r);
        return cells;
    }

    QTreeWidgetItem* database = nullptr;
    QTreeWidgetItem* users = nullptr;
    QTreeWidgetItem* orders = nullptr;
};

TEST_F(GridPagesTest, TheTenGridsAreLaidOutInTheirPanels)
{
    TFormMain& w = start();
    for (const gridpages::GridLayout& l : gridpages::mainGridLayouts()) {
        SCOPED_TRACE(l.grid);
        auto* g = w.findChild<MainGrid*>(QString::fromLatin1(l.grid));
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->parentWidget()->objectName(), QString::fromLatin1(l.panel));
        EXPECT_EQ(g->RowCount(), 2);
        EXPECT_EQ(g->ColCount(), int(l.columns.size()));
        EXPECT_EQ(g->RowHeights(0), 18);
        EXPECT_FALSE(g->Editing());
        for (int c = 0; c < g->ColCount(); ++c) {
            EXPECT_EQ(g->Cells(c, 0), QString::fromUtf8(l.columns[c].caption));
            // A column meant to show a time stamp or a type name is wider
            // where this font needs more for it.
            if (l.columns[c].width >= 0 && !l.columns[c].shows) {
                EXPECT_EQ(g->ColWidths(c), l.columns[c].width) << c;
            } else if (l.columns[c].width >= 0) {
                EXPECT_EQ(g->ColWidths(c),
                    std::max(l.columns[c].width, g->widthToShow(QString::fromUtf8(l.columns[c].shows))))
                    << c;
            }
        }
    }
    EXPECT_EQ(w.currentGridDataDictionary, "dict");

    // The fitted columns take the panel's width less the others and a margin.
    w.findChild<QWidget*>("PanelErrorCode")->resize(1000, 300);
    w.findChild<QWidget*>("PanelPrompt")->resize(150, 300);
    w.changeGridWidth();
    EXPECT_EQ(w.gridErrorCode->ColWidths(2), 1000 - 120 - 84);
    EXPECT_EQ(w.gridPrompt->ColWidths(3), gridpages::kMinFittedWidth);
}

TEST_F(GridPagesTest, FieldGridMemosAndCheckLayout)
{
    TFormMain& w = openDemo();
    dbTree(w);
    select(w.TreeViewDb, users);
    w.loadGridDb();

    EXPECT_EQ(w.gridDb->RowCount(), 5);
    EXPECT_EQ(row(w.gridDb, 1),
        QStringList(
            { "1001", "id", "编号", "bigint", "", "", "Y", "Y", "", "主键", "", "2024-04-20 10:00:00" }));
    EXPECT_EQ(row(w.gridDb, 3)[6], "") << "a primary-key flag N shows empty";
    EXPECT_EQ(row(w.gridDb, 2)[4], "32");
    EXPECT_EQ(w.Memodesc->toPlainText(), "系统用户");
    EXPECT_EQ(w.MemoTableInfo->toPlainText(), "用户 t_user\n复制字段列表：id, user_name, sex, dept_id");

    // The check layout: 18 columns with the same fields; twice returns.
    w.NCheckClick();
    EXPECT_EQ(w.gridDb->ColCount(), 18);
    EXPECT_EQ(w.gridDb->Cells(2, 0), "取值");
    EXPECT_EQ(row(w.gridDb, 1).mid(0, 7), QStringList({ "1001", "id", "", "bigint", "编号", "", "bigint" }));
    EXPECT_EQ(
        row(w.gridDb, 2).mid(0, 7), QStringList({ "1002", "user_name", "", "", "用户名", "", "varchar" }));
    w.NCheckClick();
    EXPECT_EQ(w.gridDb->ColCount(), 12);
    EXPECT_EQ(row(w.gridDb, 1)[2], "编号");

    // A database after a table: the rows are emptied, not removed.
    select(w.TreeViewDb, database);
    w.loadGridDb();
    EXPECT_EQ(w.gridDb->RowCount(), 5);
    EXPECT_EQ(row(w.gridDb, 1), QStringList(12, QString()));
    EXPECT_EQ(w.MemoTableInfo->toPlainText(), "核心业务数据");
    EXPECT_TRUE(w.Memodesc->toPlainText().isEmpty());

    // A refused field list leaves the grid emptied and adds no field line.
    service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", Reply::json(R"({"code":"212"})"));
    select(w.TreeViewDb, orders);
    w.loadGridDb();
    EXPECT_EQ(w.MemoTableInfo->toPlainText(), "订单 t_order");
    EXPECT_EQ(row(w.gridDb, 1), QStringList(12, QString()));
}

TEST_F(GridPagesTest, ClickedFieldShowsCommentOrDictionaryValues)
{
    TFormMain& w = openDemo();
    dbTree(w);
    select(w.TreeViewDb, users);
    w.loadGridDb();

    const struct {
        int row;
        const char* script; // a reply for the dictionary lookup, or none
        const char* memo;
    } cases[] = {
        { 2, nullptr, "登录名" }, // no value source
        { 4, nullptr, "所属部门" }, // a table and a field
        { 3, nullptr, "对应的字典值：\n1 男\n2 女" },
        { 3, R"({"code":"212"})", "" },
    };
    for (const auto& c : cases) {
        if (c.script)
            service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryValueListByCode",
                Reply::json(QByteArray(c.script)));
        w.gridDb->setRow(c.row);
        w.MemoComment->setPlainText("stale");
        w.gridClick_db();
        EXPECT_EQ(w.MemoComment->toPlainText(), QString::fromUtf8(c.memo)) << c.row;
    }
}

TEST_F(GridPagesTest, DatabaseTestDataSheet)
{
    TFormMain& w = openDemo();
    dbTree(w);
    select(w.TreeViewDb, users);
    emit w.TreeViewDb->Click();
    EXPECT_EQ(w.gridDb->Cells(1, 4), "dept_id");
    EXPECT_EQ(hits("/tarnwick/DbTestDataList"), 0) << "only while its sub-page shows";

    w.PageControlTable->setCurrentIndex(2);
    const MainGrid* g = w.gridDbTestData;
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->ColCount(), 5);
    EXPECT_EQ(row(g, 0), QStringList({ "id", "编号", "用户名", "性别", "部门" }));
    EXPECT_EQ(row(g, 1), QStringList({ "", "id", "user_name", "sex", "dept_id" }));
    EXPECT_EQ(row(g, 2), QStringList({ "", "1", "张三", "1", "10" }));
    EXPECT_EQ(row(g, 3), QStringList({ "", "2", "李四", "2", "20" }));
    EXPECT_EQ(g->ColWidths(0), 0);
    EXPECT_EQ(g->ColWidths(4), 80);

    w.shrink();
    EXPECT_EQ(g->ColWidths(3), 34);
    EXPECT_EQ(g->ColWidths(2), 80);
    w.shrink();
    EXPECT_EQ(g->ColWidths(3), 80);

    // A click on a database node shows no table's rows: the sheet is laid
    // out empty and no records are asked for.
    const int before = hits("/tarnwick/DbTestDataList");
    select(w.TreeViewDb, database);
    emit w.TreeViewDb->Click();
    EXPECT_EQ(hits("/tarnwick/DbTestDataList"), before);
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(g->ColCount(), 2);
    EXPECT_EQ(row(g, 0), QStringList({ "id", "" }));
    EXPECT_EQ(row(g, 1), QStringList(2, QString()));
    EXPECT_EQ(row(g, 2), QStringList(2, QString()));

    // A table without records: one empty record row.
    select(w.TreeViewDb, orders);
    w.TreeViewDbClick();
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(row(g, 1), QStringList({ "", "id", "user_id", "state" }));
    EXPECT_EQ(row(g, 2), QStringList(4, QString()));
}

TEST_F(GridPagesTest, InterfaceParametersSubPagesAndMockReplies)
{
    TFormMain& w = openDemo();
    w.ComboBoxIp->setEditText("http://localhost:9090/demo/");
    QTreeWidgetItem* folder = addNode(w.TreeViewInterface, nullptr, 0, 21);
    QTreeWidgetItem* login = addNode(w.TreeViewInterface, folder, 2, 201);
    QTreeWidgetItem* getUser = addNode(w.TreeViewInterface, folder, 2, 202);

    w.PageControlParam->setCurrentIndex(0);
    select(w.TreeViewInterface, login);
    w.loadGridInterfaces();
    EXPECT_EQ(w.PageControlParam->currentIndex(), 1) << "POST parameters only";
    EXPECT_EQ(w.ComboBoxInterfactype->currentText(), "POST");
    EXPECT_EQ(w.gridParamPost->RowCount(), 3);
    EXPECT_EQ(row(w.gridParamPost, 1),
        QStringList({ "1", "username", "demo", "用户名", "varchar", "", "", "2024-04-20" }));
    EXPECT_EQ(row(w.gridParamPost, 2)[6], "Y");
    EXPECT_EQ(w.gridParamGet->RowCount(), 2);
    EXPECT_EQ(row(w.gridParamGet, 1), QStringList({ "1", "", "", "", "", "", "", "" }));
    EXPECT_EQ(w.RichEditDescs->toPlainText(), "用户登录，返回令牌。");
    EXPECT_EQ(w.EditUrl->text(), "http://localhost:9090/demo/user/login");

    select(w.TreeViewInterface, getUser);
    emit w.TreeViewInterface->Click();
    EXPECT_EQ(w.PageControlParam->currentIndex(), 0) << "GET parameters switch back";
    EXPECT_EQ(w.EditUrl->text(), "http://localhost:9090/demo/user/getUser?userid=1");

    // The test-data sheet: headers, then get, then post parameters.
    w.PageControlParam->setCurrentIndex(4);
    EXPECT_EQ(row(w.gridInterfacesTestData, 0), QStringList({ "id", "TerminalSource", "userid" }));
    EXPECT_EQ(row(w.gridInterfacesTestData, 1), QStringList({ "", "终端", "用户编号" }));
    EXPECT_EQ(w.gridInterfacesTestData->RowCount(), 3);

    // Right after the parameter dialog saved, the sub-page stays.
    w.PageControlParam->setCurrentIndex(0);
    select(w.TreeViewInterface, login);
    w.autoChangeParamTabindex = false;
    w.loadGridInterfaces();
    EXPECT_EQ(w.PageControlParam->currentIndex(), 0);
    EXPECT_TRUE(w.autoChangeParamTabindex);

    // Mock replies, loaded on the first switch to their sub-page.
    w.hasLoadInterfacesDebugGrid = false;
    w.PageControlParam->setCurrentIndex(6);
    EXPECT_TRUE(w.hasLoadInterfacesDebugGrid);
    EXPECT_EQ(w.gridInterfacesMoni->RowCount(), 3);
    EXPECT_EQ(row(w.gridInterfacesMoni, 1),
        QStringList({ "2011", "登录成功", "username=demo", R"({"code":"001","token":"t1"})" }));
    EXPECT_EQ(w.gridInterfacesMoni->RowHeights(2), 120);
    // Only mock-reply rows are made high; the empty row of an interface
    // without mock replies keeps its height.
    w.gridInterfacesMoni->setRowHeights(1, 30);
    select(w.TreeViewInterface, getUser);
    w.loadGridInterfaces();
    EXPECT_EQ(w.gridInterfacesMoni->RowCount(), 2);
    EXPECT_EQ(w.gridInterfacesMoni->RowHeights(1), 30);

    // A folder empties the grids and the address.
    select(w.TreeViewInterface, folder);
    w.loadGridInterfaces();
    EXPECT_TRUE(w.EditUrl->text().isEmpty());
    EXPECT_EQ(row(w.gridInterfacesMoni, 1), QStringList(4, QString()));
    EXPECT_EQ(row(w.gridParamPost, 1), QStringList(8, QString()));
}

TEST_F(GridPagesTest, TimeStampsAndChineseTextsShowWholeInTheInterfaceFont)
{
    ScopedInterfaceFont font;
    TFormMain& w = openDemo();
    EXPECT_EQ(QFontInfo(w.gridDb->font()).family(), "Noto Sans CJK SC");
    // Laid out as on a wide screen, without a window on the platform.
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    w.resize(1600, 900);

    dbTree(w);
    select(w.TreeViewDb, users);
    w.loadGridDb();
    w.selectPage(1);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(w.gridDb->Cells(11, 1), "2024-04-20 10:00:00");
    ASSERT_EQ(w.gridDb->ColWidths(11), 120);
    EXPECT_TRUE(showsWhole(w.gridDb, 11, 1, "field-grid"));
    EXPECT_TRUE(showsWhole(w.gridDb, 2, 2, "field-grid"));
    EXPECT_TRUE(showsWhole(w.gridDb, 11, 0, "field-grid"));

    QTreeWidgetItem* folder = addNode(w.TreeViewInterface, nullptr, 0, 21);
    select(w.TreeViewInterface, addNode(w.TreeViewInterface, folder, 2, 202));
    w.loadGridInterfaces();
    w.selectPage(2);
    w.PageControlParam->setCurrentIndex(4);
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(w.gridInterfacesTestData->Cells(2, 1), "用户编号");
    for (int c = 1; c <= 2; ++c) {
        EXPECT_TRUE(showsWhole(w.gridInterfacesTestData, c, 1, "interface-test-data"));
        EXPECT_TRUE(showsWhole(w.gridInterfacesTestData, c, 0, "interface-test-data"));
    }
    ASSERT_EQ(w.gridInterfacesTestData->Cells(1, 0), "TerminalSource");

    // The check layout's narrow type column shows "bigint" whole, in the
    // current row too.
    w.selectPage(1);
    w.findChild<QAction*>("NCheck")->trigger();
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(w.gridDb->Cells(3, 1), "bigint");
    w.gridDb->setCol(3);
    EXPECT_TRUE(showsWhole(w.gridDb, 3, 1, "check-layout"));
    w.gridDb->setRow(2);
    EXPECT_TRUE(showsWhole(w.gridDb, 3, 1, "check-layout"));
}

// "检查" in the menu "其它" switches the field grid to the check columns,
// each caption once where the layout has it, and back.
TEST_F(GridPagesTest, CheckMenuShowsTheCheckColumns)
{
    TFormMain& w = openDemo();
    dbTree(w);
    select(w.TreeViewDb, users);
    emit w.TreeViewDb->Click();
    auto* check = w.findChild<QAction*>("NCheck");
    ASSERT_TRUE(check);
    ASSERT_EQ(check->text(), "检查");
    check->trigger();
    EXPECT_EQ(row(w.gridDb, 0),
        QStringList({ "id", "代码", "取值", "类型", "名称", "筛选", "类型", "长度", "编码", "验重", "新建",
            "代码", "修改", "名称", "列表2", "列表", "信息", "删除" }));
    EXPECT_EQ(w.gridDb->RowCount(), 5);
    EXPECT_EQ(row(w.gridDb, 4)[11], "dept_id");
    check->trigger();
    EXPECT_EQ(row(w.gridDb, 0),
        QStringList({ "id", "代码", "名称", "类型", "长度", "精度", "主键", "非空", "默认值", "注释", "取值",
            "修改时间" }));
    EXPECT_EQ(w.gridDb->ColCount(), 12);
}

TEST_F(GridPagesTest, DictionaryGridChangesLayoutByKind)
{
    TFormMain& w = openDemo();
    QTreeWidgetItem* root = addNode(w.TreeViewDictionary, nullptr, 0, 0);
    QTreeWidgetItem* sex = addNode(w.TreeViewDictionary, root, 3, 31);
    QTreeWidgetItem* states = addNode(w.TreeViewDictionary, root, 3, 32);
    QTreeWidgetItem* users = addNode(w.TreeViewDictionary, root, 3, 33);

    select(w.TreeViewDictionary, sex);
    w.loadGridDataDictionary();
    EXPECT_EQ(w.gridDataDictionary->ColCount(), 5);
    EXPECT_EQ(row(w.gridDataDictionary, 2), QStringList({ "3102", "2", "女", "", "2024-04-20 10:00:00" }));
    w.gridDataDictionary->setColWidths(2, 99); // the layout stays between static dictionaries
    select(w.TreeViewDictionary, states);
    w.loadGridDataDictionary();
    EXPECT_EQ(w.gridDataDictionary->ColWidths(2), 99);
    EXPECT_EQ(w.gridDataDictionary->RowCount(), 4);

    select(w.TreeViewDictionary, users);
    w.loadGridDataDictionaryOther();
    EXPECT_EQ(w.currentGridDataDictionary, "other");
    EXPECT_EQ(row(w.gridDataDictionary, 0),
        QStringList({ "id", "表代码", "id字段", "name字段", "where", "说明", "修改时间" }));
    EXPECT_EQ(row(w.gridDataDictionary, 1),
        QStringList({ "1", "t_user", "id", "user_name", "state = 1", "在用的用户", "2024-04-20 10:00:00" }));

    select(w.TreeViewDictionary, sex);
    w.loadGridDataDictionary();
    EXPECT_EQ(w.currentGridDataDictionary, "dict");
    EXPECT_EQ(w.gridDataDictionary->ColCount(), 5);
    EXPECT_EQ(w.gridDataDictionary->ColWidths(2), 320);
    EXPECT_EQ(row(w.gridDataDictionary, 1), QStringList({ "3101", "1", "男", "", "2024-04-20 10:00:00" }));
}

TEST_F(GridPagesTest, RefusedListKeepsThePageUnloadedUntilTheNextVisit)
{
    TFormMain& w = openDemo();
    service.scriptOnce(Listener::Project, "/tarnwick/ErrorCodeList", Reply::json(R"({"code":"999"})"));
    w.PageControl->setCurrentIndex(4);
    EXPECT_FALSE(w.hasLoadErrorCode);
    EXPECT_EQ(row(w.gridErrorCode, 1), QStringList(3, QString()));

    w.PageControl->setCurrentIndex(5);
    EXPECT_TRUE(w.hasLoadPrompt);
    EXPECT_EQ(row(w.gridPrompt, 2), QStringList({ "52", "P002", "确认删除", "确定要删除吗？" }));

    const int before = hits("/tarnwick/ErrorCodeList");
    w.PageControl->setCurrentIndex(4);
    EXPECT_EQ(hits("/tarnwick/ErrorCodeList"), before + 1);
    EXPECT_TRUE(w.hasLoadErrorCode);
    EXPECT_EQ(row(w.gridErrorCode, 3), QStringList({ "43", "999", "读写数据库错误" }));
}

TEST_F(GridPagesTest, GridMenusShowChangingItemsByRights)
{
    TFormMain& w = start();
    auto visible = [&](const char* name) { return w.findChild<QAction*>(name)->isVisible(); };

    w.gFuncs = "db:r,interface:r,errorcode:u";
    w.enableMenuDb();
    w.enableMenuInterface();
    w.enableMenuErrorCode();
    w.enableMenuPrompt();
    for (const char* hidden : { "NNewGridDb", "NDeleteGridDb", "NEditGridDb", "NPropertyGridDb",
             "NNewIteface", "NEditIteface", "NNewGridPrompt", "NPropertyGridPrompt" })
        EXPECT_FALSE(visible(hidden)) << hidden;
    for (const char* shown : { "NCopyGridDb", "NCopyJsonGridDb", "NEditValueIteface", "NCopyIteface",
             "NNewGridErrorCode", "NPropertyGridErrorCode" })
        EXPECT_TRUE(visible(shown)) << shown;

    // A dictionary folder hides the items even with the right.
    w.gFuncs = "dictionary:u";
    QTreeWidgetItem* root = addNode(w.TreeViewDictionary, nullptr, 0, 0);
    QTreeWidgetItem* sex = addNode(w.TreeViewDictionary, root, 3, 31);
    select(w.TreeViewDictionary, root);
    w.enableMenuDictionary();
    EXPECT_FALSE(visible("NNewGridDictionary"));
    select(w.TreeViewDictionary, sex);
    w.enableMenuDictionary();
    EXPECT_TRUE(visible("NNewGridDictionary"));
    EXPECT_TRUE(visible("NPropertyGridDictionary"));

    // Notes under the public root need the public-notes grant as well.
    w.gFuncs = "notes:u";
    w.gNotesPublic = "0";
    QTreeWidgetItem* publicRoot = addNode(w.TreeViewNotes, nullptr, 0, treerules::NotesPublicRoot);
    QTreeWidgetItem* note = addNode(w.TreeViewNotes, publicRoot, 5, 701);
    select(w.TreeViewNotes, note);
    w.enableMenuEditNotes();
    EXPECT_FALSE(visible("NpopRichViewEditNotesEdit"));
    w.gNotesPublic = "1";
    w.enableMenuEditNotes();
    EXPECT_TRUE(visible("NpopRichViewEditNotesEdit"));
}

} // namespace
