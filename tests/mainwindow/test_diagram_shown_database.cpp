// A box dragged on the relation diagram keeps its new place in the database
// the diagram shows, whatever the tree selects, and a place the service took
// but the window's list could not hold is read back.
#include "DiagramFixture.h"

#include <QTabWidget>
#include <QTest>

namespace {

using testservice::Listener;
namespace demo = testservice::demo;

constexpr int kDiagramDb = 13;

class DiagramShownDatabaseTest : public DiagramFixture {
protected:
    // The diagram tab showing the shop database after a click on it.
    TFormMain& openDiagram()
    {
        writeConfig();
        TFormMain& w = start();
        w.resize(1200, 800);
        w.show();
        modal.then(loginWith(demo::kUser, demo::kPassword));
        modal.then(openProject(demo::kProjectName));
        w.FormActivate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.PageControl->setCurrentIndex(1);
        w.PageControlTable->setCurrentIndex(1);
        QTreeWidgetItem* shop = database(w, kDiagramDb);
        EXPECT_NE(shop, nullptr);
        QTest::mouseClick(
            w.TreeViewDb->viewport(), Qt::LeftButton, {}, w.TreeViewDb->labelRect(shop).center());
        EXPECT_EQ(w.databaseid_view, kDiagramDb);
        return w;
    }

    static QTreeWidgetItem* database(const TFormMain& w, int id)
    {
        for (int i = 0; i < w.TreeViewDb->topLevelItemCount(); ++i)
            if (TProjectTree::nodeData(w.TreeViewDb->topLevelItem(i)) == id)
                return w.TreeViewDb->topLevelItem(i);
        return nullptr;
    }

    static void drag(TJTableView* b, QPoint by)
    {
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(b, QPoint(50, 50) + by);
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(50, 50) + by);
    }
};

} // namespace

TEST_F(DiagramShownDatabaseTest, ADraggedBoxIsPlacedInTheDatabaseTheDiagramShows)
{
    TFormMain& w = openDiagram();
    TJTableView* b = box(w, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->TableId(), 131);
    // A command put the tree's selection on another database; the diagram
    // still shows the shop's tables.
    w.TreeViewDb->setSelected(database(w, 11));
    service.clearLog();

    drag(b, QPoint(100, 40));

    EXPECT_EQ(hits("/tarnwick/TablePosition"), 1);
    EXPECT_EQ(cachedPosition(w, kDiagramDb, 131), "3130,3070,180,220");
    EXPECT_EQ(w.databaseid_view, kDiagramDb);
    // A later visit builds the diagram from the list kept here.
    w.hasLoadView = false;
    w.TreeViewDb->setSelected(database(w, kDiagramDb));
    w.openView();
    EXPECT_EQ(box(w, 0)->pos(), QPoint(3130, 3070));
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

TEST_F(DiagramShownDatabaseTest, APlaceTheListCannotHoldIsReadBackFromTheService)
{
    TFormMain& w = openDiagram();
    TJTableView* b = box(w, 0);
    ASSERT_NE(b, nullptr);
    // The list kept here lost the shop's tables (read again meanwhile, say).
    for (auto& db : (*w.gJsonDb)["data"])
        if (db["databaseid"] == std::to_string(kDiagramDb))
            db["tables"] = nlohmann::ordered_json::array();
    const int lists = hits("/tarnwick/DatabaseList");

    drag(b, QPoint(100, 40));
    ASSERT_TRUE(QTest::qWaitFor([&] { return hits("/tarnwick/DatabaseList") > lists; }));
    QCoreApplication::processEvents();

    EXPECT_EQ(hits("/tarnwick/TablePosition"), 1);
    EXPECT_EQ(cachedPosition(w, kDiagramDb, 131), "3130,3070,180,220");
    EXPECT_NE(database(w, kDiagramDb), nullptr);
}
