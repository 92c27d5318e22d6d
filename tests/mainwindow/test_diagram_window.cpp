// The relation diagram of the demo project's shop database against the test
// service: building and placing the boxes, saving places, the single-box
// drag and resize, Esc, the rubber band, the group move and read-only users.
#include "DiagramFixture.h"
#include "controls/ProjectTree.h"

#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>
#include <array>

namespace {

using testservice::Listener;
using testservice::Reply;
namespace demo = testservice::demo;

constexpr int kShopDb = 13;

class DiagramTest : public DiagramFixture {
protected:
    // The demo project's database page, the diagram tab showing the shop
    // database after a click on it in the tree. A valid `fixedSize` is the
    // window's size from before it is shown, so that no window manager has to
    // grant it.
    TFormMain& openDiagram(bool readOnly = false, QSize fixedSize = QSize())
    {
        writeConfig();
        TFormMain& w = start();
        if (fixedSize.isValid())
            w.setFixedSize(fixedSize);
        else
            w.resize(1200, 800);
        w.show();
        modal.then(readOnly ? loginWith(demo::kTrialUser, demo::kTrialUser)
                            : loginWith(demo::kUser, demo::kPassword));
        modal.then(openProject(demo::kProjectName));
        w.FormActivate();
        EXPECT_EQ(w.gProjectId, demo::kProjectCode);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.PageControl->setCurrentIndex(1);
        w.PageControlTable->setCurrentIndex(1);
        clickDatabase(w, kShopDb);
        return w;
    }

    static void clickDatabase(TFormMain& w, int id)
    {
        for (int i = 0; i < w.TreeViewDb->topLevelItemCount(); ++i)
            if (TProjectTree::nodeData(w.TreeViewDb->topLevelItem(i)) == id)
                w.TreeViewDb->setSelected(w.TreeViewDb->topLevelItem(i));
        emit w.TreeViewDb->Click();
    }

    static QList<TJTableView*> boxes(const TFormMain& w)
    {
        return w.jForm ? w.jForm->findChildren<TJTableView*>(Qt::FindDirectChildrenOnly)
                       : QList<TJTableView*>();
    }

    static QRect bounds(int l, int t, int w, int h) { return QRect(l, t, w, h); }

    // The place the service holds for a table.
    QString storedPosition(int tableId)
    {
        for (const auto& db : store.project(demo::kProjectCode)->lists[QStringLiteral("DatabaseList")])
            for (const auto& t : db["tables"])
                if (t["tableid"] == std::to_string(tableId))
                    return QString::fromStdString(t["position"].get<std::string>());
        return QStringLiteral("<none>");
    }

    int saves() const { return hits("/tarnwick/TablePosition"); }

    static QWidget* component(const TFormMain& w, const QString& name)
    {
        return qobject_cast<QWidget*>(w.getComponent(name));
    }
};

TEST_F(DiagramTest, TheShopDatabaseShowsEveryTableOnTheGridOrOnItsStoredPlace)
{
    // A table without fields besides the demo's business tables.
    store.project(demo::kProjectCode)
        ->lists[QStringLiteral("DatabaseList")][0]["tables"]
        .push_back({ { "tableid", "105" }, { "tablecode", "t_draft" },
            { "tablename", testservice::Store::encode(QStringLiteral("草稿")).toStdString() },
            { "position", "" } });
    TFormMain& w = openDiagram();
    ASSERT_TRUE(w.jForm);
    EXPECT_EQ(w.jForm->objectName(), "jform_DatabaseView");
    EXPECT_EQ(w.jForm->geometry(), bounds(-3000, -3000, 6000, 6000));
    EXPECT_TRUE(w.hasLoadView);
    EXPECT_EQ(w.databaseid_view, kShopDb);
    ASSERT_EQ(boxes(w).size(), 12);

    const std::pair<int, QRect> places[] = {
        { 0, bounds(3030, 3030, 180, 220) }, { 4, bounds(3790, 3030, 180, 220) },
        { 5, bounds(3030, 3280, 180, 220) }, { 7, bounds(3410, 3280, 180, 220) },
        { 8, bounds(4020, 3030, 200, 150) }, // stored
        { 9, bounds(4020, 3200, 200, 130) }, // stored
        { 10, bounds(3030, 3530, 180, 220) }, // "a,b": the grid slot it took
        { 11, bounds(4020, 3350, 220, 150) }, // stored
    };
    for (const auto& [k, place] : places)
        EXPECT_EQ(box(w, k)->geometry(), place) << k;

    TJTableView* product = box(w, 2);
    EXPECT_EQ(product->TableId(), 133);
    EXPECT_EQ(product->TableCode(), "t_product");
    EXPECT_EQ(product->TableName(), "商品");
    ASSERT_EQ(product->list.size(), 5u);
    EXPECT_EQ(product->list[0].name, "编号");
    EXPECT_EQ(product->list[0].type, "bigint");
    EXPECT_EQ(product->list[0].key, "<p>");
    EXPECT_EQ(product->list[3].name, "价格");
    EXPECT_EQ(product->list[3].type, "decimal(10,2)");
    EXPECT_EQ(product->list[3].key, "");
    EXPECT_EQ(w.jTableView, box(w, 11));

    // The picture: blue frame and title bar on the box colour.
    const QImage picture = product->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(90, 20), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(179, 219), QColor(Qt::blue));
    EXPECT_EQ(picture.pixelColor(175, 215), TJTableView::boxColor());

    // The scroll bars show where the form stands.
    auto* vertical = qobject_cast<QScrollBar*>(w.getComponent("PanelPage_VScrollBar"));
    ASSERT_TRUE(vertical);
    EXPECT_EQ(vertical->value(), diagram::scrollPercent(-3000, 6017 - w.PanelPage->height()).value_or(-1));

    // The same database again builds nothing; another one rebuilds on the
    // same scroll bars.
    clickDatabase(w, kShopDb);
    EXPECT_EQ(hits("/tarnwick/ViewList"), 1);
    clickDatabase(w, 11);
    EXPECT_EQ(hits("/tarnwick/ViewList"), 2);
    ASSERT_EQ(boxes(w).size(), 4);
    EXPECT_EQ(box(w, 0)->geometry(), bounds(3030, 3030, 200, 160));
    EXPECT_EQ(box(w, 1)->geometry(), bounds(3260, 3030, 180, 220));
    EXPECT_EQ(box(w, 2)->geometry(), bounds(3030, 3220, 180, 220));
    // The fourth slot, after the three stored widths + 10 each.
    EXPECT_EQ(box(w, 3)->geometry(), bounds(3620, 3030, 180, 220));
    // The order items: a length of "0" or none is dropped, one on int kept.
    const std::array<std::array<const char*, 3>, 19> items { {
        { "编号", "bigint", "<p>" },
        { "流程状态", "int", "" },
        { "机构", "varchar(32)", "" },
        { "用户", "bigint", "" },
        { "状态", "int", "" },
        { "单位", "int", "" },
        { "数量", "int", "" },
        { "单价", "decimal(10,2)", "" },
        { "发货时间", "datetime", "" },
        { "创建时间", "datetime", "" },
        { "交付日期", "date", "" },
        { "商品名", "varchar(100)", "" },
        { "货号", "varchar(32)", "" },
        { "库存", "int(11)", "" },
        { "金额", "decimal(12,2)", "" },
        { "备注", "text", "" },
        { "创建人", "varchar(32)", "" },
        { "是否有效", "int", "" },
        { "排序号", "int", "" },
    } };
    TJTableView* orderItems = box(w, 2);
    EXPECT_EQ(orderItems->TableCode(), "t_order_item");
    ASSERT_EQ(orderItems->list.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(orderItems->list[i].name, QString::fromUtf8(items[i][0])) << i;
        EXPECT_EQ(orderItems->list[i].type, QString::fromUtf8(items[i][1])) << i;
        EXPECT_EQ(orderItems->list[i].key, QString::fromUtf8(items[i][2])) << i;
    }
    EXPECT_TRUE(box(w, 3)->list.empty()); // a table without fields: its title alone
    EXPECT_EQ(w.getComponent("PanelPage_VScrollBar"), vertical);
    EXPECT_EQ(w.PanelPage->findChildren<QScrollBar*>().size(), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(' ').toStdString();
}

// A newcomer on a small screen opens the business database's diagram and
// sees every one of its tables whole, without scrolling.
TEST_F(DiagramTest, TheDemoTablesAreInViewWhenTheDiagramOpens)
{
    TFormMain& w = openDiagram(false, QSize(1024, 640));
    ASSERT_EQ(w.size(), QSize(1024, 640));
    clickDatabase(w, 11);
    ASSERT_EQ(boxes(w).size(), 3);
    ASSERT_EQ(w.jForm->pos(), QPoint(-3000, -3000));
    // The part of the form that shows, less the two scroll bars.
    const QRect shown(0, 0, w.PanelPage->width() - 17, w.PanelPage->height() - 17);
    for (const TJTableView* b : boxes(w)) {
        const QRect onScreen = b->geometry().translated(w.jForm->pos());
        EXPECT_TRUE(shown.contains(onScreen))
            << b->TableCode().toStdString() << " at " << onScreen.x() << "," << onScreen.y() << " in "
            << shown.width() << "x" << shown.height();
    }
}

TEST_F(DiagramTest, AFailedFieldListLeavesAnEmptyFormAndIsTriedAgainAtTheNextVisit)
{
    for (const Reply& failure : { Reply::json("no json"), Reply::json(R"({"code":"999"})") }) {
        service.scriptOnce(Listener::Project, "/tarnwick/ViewList", failure);
        TFormMain& w = openDiagram();
        ASSERT_TRUE(w.jForm);
        EXPECT_TRUE(boxes(w).isEmpty());
        EXPECT_FALSE(w.hasLoadView);
        clickDatabase(w, kShopDb);
        EXPECT_TRUE(w.hasLoadView);
        EXPECT_EQ(boxes(w).size(), 12);
        EXPECT_TRUE(dialogs.texts().isEmpty());
        window.reset();
    }
}

TEST_F(DiagramTest, SavingAPlaceReportsFailuresAndPatchesOnlyTheShownDatabasesTable)
{
    TFormMain& w = openDiagram();
    // Another database holding a table of the same id.
    nlohmann::ordered_json other { { "databaseid", "99" },
        { "tables", nlohmann::ordered_json::array({ { { "tableid", "131" }, { "position", "" } } }) } };
    (*w.gJsonDb)["data"].insert((*w.gJsonDb)["data"].begin(), other);
    w.jTableView = box(w, 0);
    box(w, 0)->move(3100, 3150);

    const std::pair<Reply, const char*> failures[] = {
        { Reply::json(R"({"code":"212"})"), "代码不存在！" },
        { Reply::json(R"({"code":"999"})"), "读写数据库错误！" },
        { Reply::json(R"({"code":"210"})"), "保存位置失败" },
        { Reply::json("<html>"), "保存位置失败" },
    };
    for (const auto& [reply, message] : failures) {
        service.scriptOnce(Listener::Project, "/tarnwick/TablePosition", reply);
        w.savePosition();
        EXPECT_EQ(dialogs.texts().value(dialogs.texts().size() - 1), QString::fromUtf8(message));
        EXPECT_EQ(cachedPosition(w, kShopDb, 131), "");
        EXPECT_EQ(box(w, 0)->pos(), QPoint(3100, 3150));
    }
    const int messages = dialogs.texts().size();

    w.savePosition();
    EXPECT_EQ(dialogs.texts().size(), messages);
    EXPECT_EQ(cachedPosition(w, kShopDb, 131), "3100,3150,180,220");
    EXPECT_EQ(cachedPosition(w, 99, 131), "");
    EXPECT_EQ(storedPosition(131), "3100,3150,180,220");

    // The service refuses a table it does not hold.
    box(w, 1)->setTableId(987654);
    w.jTableView = box(w, 1);
    w.savePosition();
    EXPECT_EQ(dialogs.texts().value(dialogs.texts().size() - 1), "代码不存在！");
}

TEST_F(DiagramTest, DraggingABoxMovesAndSavesItAndEscCancelsTheDrag)
{
    TFormMain& w = openDiagram();
    TJTableView* b = box(w, 0);

    // At most one pixel: no drag, handles, nothing saved.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(b, QPoint(51, 49));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(51, 49));
    EXPECT_EQ(b->pos(), QPoint(3030, 3030));
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(w.strListSelectName, QStringList { "jTableView_0" });
    ASSERT_TRUE(component(w, "selectImageLeftUp"));
    EXPECT_EQ(component(w, "selectImageLeftUp")->pos(), QPoint(3027, 3027));
    EXPECT_EQ(component(w, "selectImageRightDown")->pos(), QPoint(3206, 3246));

    // A drag: the ghost follows, the box stays until the release.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(component(w, "selectImageLeftUp"));
    QTest::mouseMove(b, QPoint(150, 90));
    ASSERT_TRUE(w.DragMoveMo);
    EXPECT_EQ(w.DragMoveMo->geometry(), bounds(3130, 3070, 180, 220));
    EXPECT_EQ(b->pos(), QPoint(3030, 3030));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(150, 90));
    EXPECT_FALSE(w.DragMoveMo);
    EXPECT_EQ(b->pos(), QPoint(3130, 3070));
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(storedPosition(131), "3130,3070,180,220");
    EXPECT_EQ(component(w, "selectImageLeftUp")->pos(), QPoint(3127, 3067));

    // Esc during a drag: the ghost goes and the release moves nothing.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(b, QPoint(250, 250));
    ASSERT_TRUE(w.DragMoveMo);
    QTest::keyClick(w.EditPageKeyDown, Qt::Key_Escape);
    EXPECT_FALSE(w.DragMoveMo);
    QTest::mouseMove(b, QPoint(260, 260));
    EXPECT_FALSE(w.DragMoveMo);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(260, 260));
    EXPECT_EQ(b->pos(), QPoint(3130, 3070));
    EXPECT_EQ(saves(), 1);
    EXPECT_TRUE(component(w, "selectImageLeftUp"));

    // Esc while idle removes the handles; the box stays selected.
    QTest::keyClick(w.EditPageKeyDown, Qt::Key_Escape);
    EXPECT_FALSE(component(w, "selectImageLeftUp"));
    EXPECT_EQ(w.strListSelectName, QStringList { "jTableView_0" });

    // Dropped past the form's edges, the box stays on the form.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(b, QPoint(-4000, 9000));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-4000, 9000));
    EXPECT_EQ(b->pos(), QPoint(0, 5780));
    EXPECT_EQ(storedPosition(131), "0,5780,180,220");

    // The refresh button fetches the database list again and rebuilds the
    // diagram from the places the service keeps.
    w.findChild<QToolButton*>("ToolButton7")->click();
    EXPECT_EQ(box(w, 0)->geometry(), bounds(0, 5780, 180, 220));
    EXPECT_EQ(hits("/tarnwick/ViewList"), 2);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(DiagramTest, EachHandleResizesTheBoxAndSavesIt)
{
    TFormMain& w = openDiagram();
    TJTableView* b = box(w, 0);
    struct Case {
        const char* handle;
        QRect after;
    };
    // Each handle dragged 20 right and 10 down.
    const Case cases[] = {
        { "selectImageLeftUp", bounds(3050, 3040, 160, 210) },
        { "selectImageLeftMiddle", bounds(3050, 3030, 160, 220) },
        { "selectImageLeftDown", bounds(3050, 3030, 160, 230) },
        { "selectImageMiddleUp", bounds(3030, 3040, 180, 210) },
        { "selectImageMiddleDown", bounds(3030, 3030, 180, 230) },
        { "selectImageRightUp", bounds(3030, 3040, 200, 210) },
        { "selectImageRightMiddle", bounds(3030, 3030, 200, 220) },
        { "selectImageRightDown", bounds(3030, 3030, 200, 230) },
    };
    int expectedSaves = 0;
    for (const Case& c : cases) {
        b->setGeometry(3030, 3030, 180, 220);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 50));
        auto* handle = qobject_cast<TSelectImage*>(w.getComponent(QString::fromLatin1(c.handle)));
        ASSERT_TRUE(handle) << c.handle;
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 3));
        // Every handle hides while the resize runs, and still takes the moves.
        EXPECT_FALSE(handle->pictureShown());
        QTest::mouseMove(handle, QPoint(23, 13));
        EXPECT_EQ(b->geometry(), c.after) << c.handle;
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(23, 13));
        EXPECT_EQ(saves(), ++expectedSaves) << c.handle;
        EXPECT_EQ(storedPosition(131),
            QStringLiteral("%1,%2,%3,%4")
                .arg(c.after.x())
                .arg(c.after.y())
                .arg(c.after.width())
                .arg(c.after.height()))
            << c.handle;
        auto* fresh = qobject_cast<TSelectImage*>(w.getComponent(QString::fromLatin1(c.handle)));
        ASSERT_TRUE(fresh);
        EXPECT_TRUE(fresh->pictureShown());
        EXPECT_EQ(w.jTableView, b);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(DiagramTest, APressAndReleaseOnAHandleWithoutMovingChangesNothing)
{
    TFormMain& w = openDiagram();
    TJTableView* b = box(w, 0);
    for (const diagram::Handle h : diagram::kHandles) {
        const QString name = diagram::handleName(h);
        for (const QRect place : { bounds(3030, 3030, 180, 220), bounds(3030, 3030, 181, 223) }) {
            b->setGeometry(place);
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 50));
            auto* handle = qobject_cast<TSelectImage*>(w.getComponent(name));
            ASSERT_TRUE(handle) << name.toStdString();
            QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 3));
            QTest::mouseMove(handle, QPoint(3, 3));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(3, 3));
            EXPECT_EQ(b->geometry(), place) << name.toStdString();
        }
    }
}

TEST_F(DiagramTest, AShiftClickAfterTheTreeGivesEscAndTheWheelToTheDiagram)
{
    TFormMain& w = openDiagram();
    auto wheelOver = [](QWidget* target) {
        const QPointF at(target->width() / 2, target->height() / 2);
        QWheelEvent e(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    };

    // The user worked in the tree, then Shift-clicks a box.
    w.TreeViewDb->setFocus();
    QTest::mouseClick(box(w, 0), Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 50));
    EXPECT_EQ(w.focusWidget(), w.EditPageKeyDown);
    EXPECT_TRUE(component(w, "selectImageLeftUp"));

    // The wheel scrolls the diagram with the pointer over the tree, the grid
    // or the diagram itself.
    wheelOver(w.TreeViewDb->viewport());
    EXPECT_EQ(w.jForm->y(), -3010);
    wheelOver(w.jForm);
    EXPECT_EQ(w.jForm->y(), -3020);
    EXPECT_EQ(w.jForm->x(), -3000);

    // Esc reaches the diagram: the handles go.
    QTest::keyClick(w.EditPageKeyDown, Qt::Key_Escape);
    EXPECT_FALSE(component(w, "selectImageLeftUp"));

    // Back in the tree, the wheel is the tree's again.
    w.TreeViewDb->setFocus();
    wheelOver(w.TreeViewDb->viewport());
    EXPECT_EQ(w.jForm->y(), -3020);
}

TEST_F(DiagramTest, EveryBoxOfATwoHundredTableDatabaseCanBeScrolledTo)
{
    auto& databases = store.project(demo::kProjectCode)->lists[QStringLiteral("DatabaseList")];
    auto shop = std::find_if(databases.begin(), databases.end(),
        [](const auto& db) { return db["databaseid"] == std::to_string(kShopDb); });
    ASSERT_NE(shop, databases.end());
    auto& tables = (*shop)["tables"];
    tables = nlohmann::ordered_json::array();
    for (int i = 0; i < 200; ++i)
        tables.push_back({ { "tableid", std::to_string(5000 + i) }, { "tablecode", "t_" + std::to_string(i) },
            { "tablename", "t" }, { "position", "" } });
    TFormMain& w = openDiagram();
    ASSERT_EQ(boxes(w).size(), 200);
    // The documented grid still places the boxes that fit.
    EXPECT_EQ(box(w, 0)->geometry(), bounds(3030, 3030, 180, 220));
    EXPECT_EQ(box(w, 59)->geometry(), bounds(3790, 5780, 180, 220));
    EXPECT_EQ(box(w, 199)->geometry(), bounds(3790, 12780, 180, 220));
    for (const TJTableView* b : boxes(w))
        EXPECT_TRUE(QRect(QPoint(0, 0), w.jForm->size()).contains(b->geometry()))
            << b->objectName().toStdString();

    // The bars reach the last box.
    auto* vertical = qobject_cast<QScrollBar*>(w.getComponent("PanelPage_VScrollBar"));
    ASSERT_TRUE(vertical);
    vertical->setSliderDown(true);
    vertical->setSliderPosition(100);
    vertical->setSliderDown(false);
    const QRect shown = box(w, 199)->geometry().translated(w.jForm->pos());
    EXPECT_GE(shown.top(), 0);
    EXPECT_LE(shown.bottom(), w.PanelPage->height());
}

TEST_F(DiagramTest, ABoxDraggedBeyondTheFormsStartingSizeComesBackWhereItWasLeft)
{
    auto& databases = store.project(demo::kProjectCode)->lists[QStringLiteral("DatabaseList")];
    auto shop = std::find_if(databases.begin(), databases.end(),
        [](const auto& db) { return db["databaseid"] == std::to_string(kShopDb); });
    ASSERT_NE(shop, databases.end());
    auto& tables = (*shop)["tables"];
    tables = nlohmann::ordered_json::array();
    for (int i = 0; i < 200; ++i)
        tables.push_back({ { "tableid", std::to_string(5000 + i) }, { "tablecode", "t_" + std::to_string(i) },
            { "tablename", "t" }, { "position", "" } });
    TFormMain& w = openDiagram();
    // Drags the bars until the last box shows, as a user would.
    const auto showLastBox = [&] {
        // Where the point pressed below lies on the panel, along x or y.
        const auto pressed = [&](bool vertical) {
            const QPoint p = box(w, 199)->pos() + w.jForm->pos() + QPoint(50, 50);
            return vertical ? p.y() >= 0 && p.y() < w.PanelPage->height()
                            : p.x() >= 0 && p.x() < w.PanelPage->width();
        };
        for (const bool vertical : { true, false }) {
            auto* bar = qobject_cast<QScrollBar*>(
                w.getComponent(vertical ? "PanelPage_VScrollBar" : "PanelPage_HScrollBar"));
            ASSERT_TRUE(bar);
            bar->setSliderDown(true);
            for (int p = 100; p >= 0 && !pressed(vertical); --p)
                bar->setSliderPosition(p);
            bar->setSliderDown(false);
            ASSERT_TRUE(pressed(vertical)) << vertical;
        }
    };
    ASSERT_NO_FATAL_FAILURE(showLastBox());
    ASSERT_EQ(box(w, 199)->geometry(), bounds(3790, 12780, 180, 220));

    // The last box, dragged 100 to the left and 30 down, to the form's edge.
    QTest::mousePress(box(w, 199), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(box(w, 199), QPoint(-50, 80));
    QTest::mouseRelease(box(w, 199), Qt::LeftButton, {}, QPoint(-50, 80));
    EXPECT_EQ(box(w, 199)->geometry(), bounds(3690, 12810, 180, 220));
    EXPECT_EQ(storedPosition(5199), "3690,12810,180,220");

    // After the refresh it stands where it was left, not over the boxes of
    // the form's first 6,000 pixels, and the form still holds it.
    w.findChild<QToolButton*>("ToolButton7")->click();
    ASSERT_EQ(boxes(w).size(), 200);
    EXPECT_EQ(box(w, 199)->geometry(), bounds(3690, 12810, 180, 220));
    EXPECT_EQ(w.jForm->size(), QSize(13060, 13060));

    // Touching it saves nothing, and a small drag saves the place it shows.
    ASSERT_NO_FATAL_FAILURE(showLastBox());
    const int before = saves();
    QTest::mousePress(box(w, 199), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(box(w, 199), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(saves(), before);
    QTest::mousePress(box(w, 199), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(box(w, 199), QPoint(60, 45));
    QTest::mouseRelease(box(w, 199), Qt::LeftButton, {}, QPoint(60, 45));
    EXPECT_EQ(storedPosition(5199), "3700,12805,180,220");
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

// Stored places a user cannot have made: a box keeps a place beyond the
// starting form but never a size beyond it, and a box larger than the page
// is painted only where it shows.
TEST_F(DiagramTest, StoredSizesStayWithinTheStartingFormAndOnlyWhatShowsIsPainted)
{
    auto& databases = store.project(demo::kProjectCode)->lists[QStringLiteral("DatabaseList")];
    auto shop = std::find_if(databases.begin(), databases.end(),
        [](const auto& db) { return db["databaseid"] == std::to_string(kShopDb); });
    ASSERT_NE(shop, databases.end());
    const std::pair<const char*, QRect> cases[] = {
        { "abc,3030,180,220", bounds(3030, 3030, 180, 220) }, // not a number: its grid slot
        { "3100,3100,200", bounds(3220, 3030, 180, 220) }, // three numbers: its grid slot
        { "99999999999,1,180,220", bounds(3410, 3030, 180, 220) }, // no integer: its grid slot
        { "3030,3260,8000,6500", bounds(3030, 3260, 6000, 6000) },
        { "-50,-40,7000,-3", bounds(0, 0, 6000, 0) },
        { "7000,12000,180,220", bounds(7000, 12000, 180, 220) },
    };
    auto& tables = (*shop)["tables"];
    tables = nlohmann::ordered_json::array();
    for (int i = 0; i < int(std::size(cases)); ++i)
        tables.push_back({ { "tableid", std::to_string(5000 + i) }, { "tablecode", "t_" + std::to_string(i) },
            { "tablename", "t" }, { "position", cases[i].first } });
    TFormMain& w = openDiagram();
    ASSERT_EQ(boxes(w).size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(box(w, i)->geometry(), cases[i].second) << cases[i].first;
    // The form grows to hold the place beyond it, not the sizes.
    EXPECT_EQ(w.jForm->size(), QSize(12250, 12250));

    // The large box fills the page: what shows of it is painted, and no more.
    TJTableView* large = box(w, 3);
    ASSERT_TRUE(testsupport::waitFor([&] { return !large->Buffer.isNull(); }));
    const QImage page = w.PanelPage->grab().toImage();
    EXPECT_EQ(page.pixelColor(400, 400), TJTableView::boxColor());
    // Its left edge, 30 pixels into the page.
    EXPECT_EQ(page.pixelColor(30, 400), QColor(Qt::blue));
    for (const TJTableView* b : boxes(w)) {
        EXPECT_LE(b->Buffer.width(), w.PanelPage->width()) << b->TableCode().toStdString();
        EXPECT_LE(b->Buffer.height(), w.PanelPage->height()) << b->TableCode().toStdString();
    }
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(DiagramTest, TheRubberBandSelectsTheBoxesItTouches)
{
    TFormMain& w = openDiagram();
    auto band = [&](QPoint from, QPoint to) {
        QTest::mousePress(w.jForm, Qt::LeftButton, {}, from);
        EXPECT_TRUE(w.multiSelectShape);
        QTest::mouseMove(w.jForm, to);
        if (w.multiSelectShape) {
            EXPECT_EQ(w.multiSelectShape->geometry(),
                QRect(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::abs(to.x() - from.x()),
                    std::abs(to.y() - from.y())));
        }
        QTest::mouseRelease(w.jForm, Qt::LeftButton, {}, to);
        EXPECT_FALSE(w.multiSelectShape);
    };

    band({ 3010, 3010 }, { 3020, 3020 });
    EXPECT_TRUE(w.strListSelectName.isEmpty());
    EXPECT_FALSE(component(w, "selectImageLeftUp"));

    // Ending exactly on a box's corner selects it, with its handles, though
    // the click on the empty diagram comes before the release.
    band({ 3010, 3010 }, { 3030, 3030 });
    EXPECT_EQ(w.strListSelectName, QStringList { "jTableView_0" });
    EXPECT_TRUE(component(w, "selectImageLeftUp"));

    // Dragged up and to the left: two boxes, each marked, no handles.
    band({ 3230, 3100 }, { 3010, 3010 });
    EXPECT_EQ(w.strListSelectName, (QStringList { "jTableView_0", "jTableView_1" }));
    EXPECT_EQ(w.strListMultiSelectNameLeft, (QStringList { "3030", "3220" }));
    EXPECT_FALSE(component(w, "selectImageLeftUp"));
    ASSERT_TRUE(component(w, "jTableView_1_MoMulti"));
    EXPECT_EQ(component(w, "jTableView_1_MoMulti")->geometry(), box(w, 1)->geometry());
    EXPECT_EQ(component(w, "jTableView_1_MoMulti_4")->geometry(), bounds(3397, 3247, 5, 5));

    // Esc while idle leaves the multiple selection.
    QTest::keyClick(w.EditPageKeyDown, Qt::Key_Escape);
    EXPECT_TRUE(w.strListSelectName.isEmpty());
    EXPECT_FALSE(component(w, "jTableView_1_MoMulti"));
}

TEST_F(DiagramTest, AGroupMoveKeepsTheBoxesRelativePlacesAtTheLeftEdge)
{
    TFormMain& w = openDiagram();
    box(w, 0)->move(0, 3100);
    box(w, 1)->move(200, 3050);
    w.multiSelectByRect({ 0, 3000 }, { 250, 3110 });
    ASSERT_EQ(w.strListSelectName, (QStringList { "jTableView_0", "jTableView_1" }));

    // Shift-clicking a selected box again adds nothing.
    w.tableViewMouseDown(box(w, 1), Qt::LeftButton, Qt::ShiftModifier, 5, 5);
    EXPECT_EQ(w.strListSelectName.size(), 2);

    auto* overlay = qobject_cast<TMoMulti*>(w.getComponent("jTableView_1_MoMulti"));
    ASSERT_TRUE(overlay);
    w.moMultiMouseDown(overlay, Qt::LeftButton, {}, 10, 10);
    EXPECT_FALSE(component(w, "jTableView_1_MoMulti_1"));
    w.moMultiMouseMove(overlay, {}, -30, 40);
    ASSERT_TRUE(component(w, "DragMoveMo_jTableView_0"));
    EXPECT_EQ(component(w, "DragMoveMo_jTableView_0")->pos(), QPoint(0, 3130));
    EXPECT_EQ(component(w, "DragMoveMo_jTableView_1")->pos(), QPoint(200, 3080));
    w.moMultiMouseUp(overlay, Qt::LeftButton, {}, -30, 40);
    EXPECT_EQ(box(w, 0)->pos(), QPoint(0, 3130));
    EXPECT_EQ(box(w, 1)->pos(), QPoint(200, 3080));
    EXPECT_FALSE(component(w, "DragMoveMo_jTableView_0"));
    EXPECT_TRUE(component(w, "jTableView_0_MoMulti_1"));
    EXPECT_EQ(w.strListMultiSelectNameTop, (QStringList { "3130", "3080" }));
    EXPECT_EQ(saves(), 2);
    EXPECT_EQ(storedPosition(131), "0,3130,180,220");
    EXPECT_EQ(storedPosition(132), "200,3080,180,220");

    // Released within one pixel: the marks come back and nothing is saved.
    overlay = qobject_cast<TMoMulti*>(w.getComponent("jTableView_0_MoMulti"));
    w.moMultiMouseDown(overlay, Qt::LeftButton, {}, 10, 10);
    w.moMultiMouseMove(overlay, {}, 11, 9);
    w.moMultiMouseUp(overlay, Qt::LeftButton, {}, 11, 9);
    EXPECT_EQ(saves(), 2);
    EXPECT_TRUE(component(w, "jTableView_1_MoMulti_4"));

    // Esc during a group move: the ghosts go, the release moves nothing.
    overlay = qobject_cast<TMoMulti*>(w.getComponent("jTableView_0_MoMulti"));
    w.moMultiMouseDown(overlay, Qt::LeftButton, {}, 10, 10);
    w.moMultiMouseMove(overlay, {}, 100, 100);
    ASSERT_TRUE(component(w, "DragMoveMo_jTableView_1"));
    w.pageKeyDown(27);
    EXPECT_FALSE(component(w, "DragMoveMo_jTableView_1"));
    w.moMultiMouseMove(overlay, {}, 120, 120);
    EXPECT_FALSE(component(w, "DragMoveMo_jTableView_1"));
    w.moMultiMouseUp(overlay, Qt::LeftButton, {}, 120, 120);
    EXPECT_EQ(box(w, 0)->pos(), QPoint(0, 3130));
    EXPECT_EQ(saves(), 2);

    // A right press on a box outside makes it the only selection.
    w.tableViewMouseDown(box(w, 3), Qt::RightButton, {}, 1, 1);
    EXPECT_EQ(w.strListSelectName, QStringList { "jTableView_3" });
    EXPECT_TRUE(component(w, "selectImageLeftUp"));
    EXPECT_FALSE(component(w, "jTableView_0_MoMulti"));
    w.multiSelectByRect({ 0, 3000 }, { 250, 3200 });
    ASSERT_EQ(w.strListSelectName.size(), 2);

    // Shift-clicking one overlay away leaves the other box with its handles;
    // marking it again with a new box does not stack its marks.
    overlay = qobject_cast<TMoMulti*>(w.getComponent("jTableView_1_MoMulti"));
    w.moMultiMouseDown(overlay, Qt::LeftButton, Qt::ShiftModifier, 1, 1);
    EXPECT_EQ(w.strListSelectName, QStringList { "jTableView_0" });
    EXPECT_TRUE(component(w, "selectImageLeftUp"));
    EXPECT_FALSE(component(w, "jTableView_1_MoMulti"));
    w.tableViewMouseDown(box(w, 2), Qt::LeftButton, Qt::ShiftModifier, 1, 1);
    EXPECT_EQ(w.strListSelectName, (QStringList { "jTableView_0", "jTableView_2" }));
    int overlays = 0;
    for (auto* o : w.jForm->findChildren<TMoMulti*>())
        overlays += o->objectName() == "jTableView_0_MoMulti";
    EXPECT_EQ(overlays, 1);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(DiagramTest, AReadOnlyUserSelectsAndOpensBoxesButMovesNothing)
{
    TFormMain& w = openDiagram(true);
    ASSERT_EQ(boxes(w).size(), 12);
    TJTableView* b = box(w, 3);
    const QPoint place = b->pos();
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(b, QPoint(150, 150));
    EXPECT_FALSE(w.DragMoveMo);
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(150, 150));
    EXPECT_EQ(b->pos(), place);
    ASSERT_TRUE(component(w, "selectImageRightDown"));

    auto* handle = qobject_cast<TSelectImage*>(w.getComponent("selectImageRightDown"));
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(w.startDragResize);
    QTest::mouseMove(handle, QPoint(40, 40));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(b->size(), QSize(180, 220));

    // The rubber band and Shift-clicks do nothing either.
    QTest::mousePress(w.jForm, Qt::LeftButton, {}, QPoint(3010, 3010));
    EXPECT_FALSE(w.multiSelectShape);
    QTest::mouseRelease(w.jForm, Qt::LeftButton, {}, QPoint(3010, 3010));
    w.tableViewMouseDown(box(w, 4), Qt::LeftButton, Qt::ShiftModifier, 1, 1);
    EXPECT_EQ(w.strListSelectName, QStringList { "jTableView_3" });
    EXPECT_EQ(saves(), 0);

    // A double-click shows the table's fields: its node is selected in the
    // tree and the field grid is filled.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseDClick(b, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(w.TreeViewDb->Selected());
    EXPECT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()), 134);
    EXPECT_EQ(w.gridDb->Cells(1, 3), "name");
}

TEST_F(DiagramTest, TheWheelAndTheBarsScrollTheForm)
{
    TFormMain& w = openDiagram();
    auto* vertical = qobject_cast<QScrollBar*>(w.getComponent("PanelPage_VScrollBar"));
    ASSERT_TRUE(vertical);
    const int range = 6017 - w.PanelPage->height();
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(40, 40), QPointF(40, 40), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        // What a box leaves of the wheel reaches the panel beneath the form.
        QApplication::sendEvent(w.PanelPage, &e);
    };

    // The wheel scrolls only while the diagram has the keyboard focus.
    w.gridDb->setFocus();
    wheel(-120);
    EXPECT_EQ(w.jForm->y(), -3000);
    QTest::mouseClick(box(w, 0), Qt::LeftButton, {}, QPoint(50, 50));
    wheel(-120);
    EXPECT_EQ(w.jForm->y(), -3010);
    wheel(360);
    wheel(1);
    EXPECT_EQ(w.jForm->y(), -2990);
    EXPECT_EQ(vertical->value(), diagram::scrollPercent(-2990, range).value_or(-1));

    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(w.jForm->y(), -3190);
    EXPECT_EQ(vertical->value(), diagram::scrollPercent(-3190, range).value_or(-1));

    // Dragging the thumb to the top, then a line up past it.
    vertical->setSliderDown(true);
    vertical->setSliderPosition(0);
    vertical->setSliderDown(false);
    EXPECT_EQ(w.jForm->y(), 0);
    EXPECT_EQ(vertical->value(), 0);
    vertical->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(w.jForm->y(), 50);
    EXPECT_EQ(vertical->value(), 1);
    EXPECT_EQ(w.jForm->x(), -3000);
}

TEST_F(DiagramTest, GoingToABoxsTableShowsItsStructure)
{
    TFormMain& w = openDiagram();
    w.jTableView = box(w, 2);
    w.findChild<QAction*>("NViewConvert")->trigger();
    EXPECT_EQ(w.PageControlTable->currentIndex(), 0);
    ASSERT_TRUE(w.TreeViewDb->Selected());
    EXPECT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()), 133);
    EXPECT_EQ(TProjectTree::nodeImage(w.TreeViewDb->Selected()), 1);
    EXPECT_EQ(w.gridDb->Cells(1, 4), "price");

    // A box whose table the tree does not hold opens nothing.
    w.PageControlTable->setCurrentIndex(1);
    box(w, 5)->setTableId(13); // the shop database's own id
    w.jTableView = box(w, 5);
    w.openTableEdit(QString());
    EXPECT_EQ(w.PageControlTable->currentIndex(), 1);
    EXPECT_EQ(TProjectTree::nodeData(w.TreeViewDb->Selected()), 133);
}

} // namespace
