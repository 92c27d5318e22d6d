// Whatever moves a tree's selection (a key, type-ahead, the press of a drag
// that drops nothing), the page shows what it moved onto before a command can
// run, and the page's commands write to the item whose rows the page shows.
// Each case is a user's sequence through the real windows, checked on the wire.
#include "ShownItemFixture.h"

#include "controls/ProjectTree.h"

#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <QTest>
#include <functional>

namespace {

using testservice::Listener;

class ShownItemTest : public ShownItemFixture { };

// The ways a user moves a selection without a click: each takes the tree
// from the node it starts on to another.
struct Move {
    const char* name;
    std::function<void(TProjectTree*)> run;
};

const Move kMoves[] = {
    { "End", [](TProjectTree* t) { QTest::keyClick(t, Qt::Key_End); } },
    { "Home", [](TProjectTree* t) { QTest::keyClick(t, Qt::Key_Home); } },
    { "PageDown", [](TProjectTree* t) { QTest::keyClick(t, Qt::Key_PageDown); } },
    { "PageUp", [](TProjectTree* t) { QTest::keyClick(t, Qt::Key_PageUp); } },
    // A letter selects the next node whose label starts with it.
    { "type-ahead",
        [](TProjectTree* t) {
            const auto nodes = t->allNodes();
            const auto at = std::find(nodes.begin(), nodes.end(), t->Selected());
            QChar letter;
            for (auto it = at + 1; it != nodes.end() && letter.isNull(); ++it)
                if (const QString text = (*it)->text(0);
                    !text.isEmpty() && text.at(0).isLetter() && text.at(0).unicode() < 0x80)
                    letter = text.at(0);
            ASSERT_FALSE(letter.isNull());
            t->setFocus();
            QTest::keyClicks(t, QString(letter));
        } },
    // The press selects the node under it; the drag over itself drops nothing.
    { "a short drag without a drop",
        [](TProjectTree* t) {
            const auto nodes = t->allNodes();
            const auto at = std::find(nodes.begin(), nodes.end(), t->Selected());
            QTreeWidgetItem* onto = at + 1 != nodes.end() ? *(at + 1) : nodes.front();
            const QPoint from = t->labelRect(onto).center();
            const QPoint to = from + QPoint(QApplication::startDragDistance() + 4, 0);
            QTest::mousePress(t->viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(t->viewport(), to);
            QTest::mouseMove(t->viewport(), to + QPoint(1, 0));
            QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, to);
            ASSERT_EQ(t->Selected(), onto);
        } },
};

} // namespace

// The field grid: 新建, 属性, 删除 and 复制SQL act on the table whose fields
// the grid shows, after any move of the selection.
TEST_F(ShownItemTest, FieldCommandsWriteToTheTableTheGridShowsAfterAnyMove)
{
    for (const Move& m : kMoves) {
        SCOPED_TRACE(m.name);
        TFormMain& w = openOn(1, &TFormMain::TreeViewDb, 102);
        m.run(w.TreeViewDb);
        QTreeWidgetItem* selected = w.TreeViewDb->Selected();
        ASSERT_NE(selected, nullptr);
        ASSERT_NE(TProjectTree::nodeData(selected), 102);
        const bool table = TProjectTree::nodeLevel(selected) == 1;
        const int id = TProjectTree::nodeData(selected);
        // The page follows the selection: a table's fields, or none at all.
        EXPECT_EQ(w.shownTableId(), table ? id : 0);
        const QString firstField = w.gridDb->Cells(0, 1);
        if (!table) {
            EXPECT_TRUE(firstField.isEmpty());
        }
        service.clearLog();

        // 新建, under a code and a name of its own: a table refuses a second
        // "nick" or "昵称" added by an earlier move.
        modal.then(fillAndOk({ { "EditCode", QStringLiteral("nick%1").arg(&m - kMoves) },
            { "EditName", QStringLiteral("昵称%1").arg(&m - kMoves) } }));
        trigger("NNewGridDb");
        if (dialog)
            delete dialog.data();
        const auto news = sent("FieldsNew");
        if (table) {
            ASSERT_EQ(news.size(), 1u);
            EXPECT_TRUE(news[0].contains(QStringLiteral("tableid=%1&").arg(id))) << news[0].toStdString();
        } else {
            EXPECT_TRUE(news.empty());
        }

        // 属性 of the first row, renamed
        w.gridDb->setRow(1);
        const QString rowId = w.gridDb->Cells(0, 1);
        service.clearLog();
        if (!rowId.isEmpty()) {
            modal.then(fillAndOk({ { "EditName", "改名" } }));
            trigger("NPropertyGridDb");
            if (dialog)
                delete dialog.data();
        }
        for (const QString& body : sent("FieldsUpdate"))
            EXPECT_TRUE(table && body.contains(QStringLiteral("tableid=%1&id=%2&").arg(id).arg(rowId)))
                << body.toStdString();
        EXPECT_EQ(sent("FieldsUpdate").size(), rowId.isEmpty() ? 0u : 1u);

        // 复制SQL names the table shown, and no other.
        w.gridDb->setRow(1);
        QApplication::clipboard()->clear();
        trigger("NCopySqlGridDb");
        const QString sql = QApplication::clipboard()->text();
        for (const char* code : { "t_user", "t_order", "t_order_item", "t_log" })
            EXPECT_EQ(sql.contains(QStringLiteral("alter table %1 ").arg(QLatin1String(code))),
                table && w.shownTablecode() == QLatin1String(code) && !firstField.isEmpty())
                << sql.toStdString();

        // 删除
        w.gridDb->setRow(1);
        const QString deleted = w.gridDb->Cells(0, 1);
        service.clearLog();
        dialogs.answerYes();
        trigger("NDeleteGridDb");
        for (const QString& body : sent("FieldsDelete"))
            EXPECT_TRUE(table && body.contains(QStringLiteral("tableid=%1&id=%2").arg(id).arg(deleted)))
                << body.toStdString();
        dialogs.clear();
        window.reset();
    }
}

// The dictionary page: values go to the dictionary the grid shows, and a
// dynamic dictionary's definition is never replaced from a static row.
TEST_F(ShownItemTest, DictionaryCommandsWriteToTheDictionaryTheGridShowsAfterAnyMove)
{
    for (const Move& m : kMoves) {
        SCOPED_TRACE(m.name);
        TFormMain& w = openOn(3, &TFormMain::TreeViewDictionary, 32);
        const QString before = w.gridDataDictionary->Cells(1, 1);
        m.run(w.TreeViewDictionary);
        QTreeWidgetItem* selected = w.TreeViewDictionary->Selected();
        ASSERT_NE(selected, nullptr);
        const int type = w.getDictionaryType();
        const int id = TProjectTree::nodeData(selected);
        ASSERT_NE(id, 32);
        // The page shows the dictionary selected, in its layout.
        EXPECT_EQ(w.shownDictionaryId(2), type == 2 ? id : 0);
        EXPECT_EQ(w.shownDictionaryId(3), type == 3 ? id : 0);
        EXPECT_EQ(w.currentGridDataDictionary, type == 3 ? "other" : "dict");
        if (type == 2 || type == 3) {
            EXPECT_NE(w.gridDataDictionary->Cells(1, 1), before);
        }
        service.clearLog();

        // 新建 a value
        if (type == 2)
            modal.then(fillAndOk({ { "EditCode", "9" }, { "EditName", "其他" } }));
        else
            modal.then(fillAndOk({}));
        trigger("NNewGridDictionary");
        if (dialog)
            delete dialog.data();
        for (const QString& body : sent("DataDictionaryValueNew"))
            EXPECT_TRUE(type == 2 && body.contains(QStringLiteral("datadictionaryid=%1&").arg(id)))
                << body.toStdString();
        EXPECT_EQ(sent("DataDictionaryValueNew").size(), type == 2 ? 1u : 0u);

        // 属性 of the first row: a static value stays in its dictionary; a
        // dynamic definition is written from the definition row only.
        w.gridDataDictionary->setRow(1);
        service.clearLog();
        if (!w.gridDataDictionary->Cells(0, 1).isEmpty()) {
            modal.then(fillAndOk({}));
            trigger("NPropertyGridDictionary");
            if (dialog)
                delete dialog.data();
        }
        for (const QString& body : sent("DataDictionaryValueUpdate"))
            EXPECT_TRUE(type == 2 && body.contains(QStringLiteral("datadictionaryid=%1&").arg(id)))
                << body.toStdString();
        for (const QString& body : sent("DataDictionaryValueNewOther"))
            EXPECT_TRUE(type == 3 && body.contains(QStringLiteral("tablecode=t_user&tableid=id")))
                << body.toStdString();

        // 删除 a value
        w.gridDataDictionary->setRow(1);
        const QString value = w.gridDataDictionary->Cells(0, 1);
        service.clearLog();
        dialogs.answerYes();
        trigger("NDeleteGridDictionary");
        for (const QString& body : sent("DataDictionaryValueDelete"))
            EXPECT_TRUE(type == 2 && body.contains(QStringLiteral("=%1&").arg(id)) && body.endsWith(value))
                << body.toStdString();
        dialogs.clear();
        window.reset();
    }
}

// A static dictionary on show while a dynamic one is selected (the page has
// not followed, as after a failed load of it): 属性 edits the static row as
// the static value it is, and the dynamic definition stays as stored.
TEST_F(ShownItemTest, AStaticRowNeverReplacesADynamicDefinition)
{
    TFormMain& w = openOn(3, &TFormMain::TreeViewDictionary, 31);
    service.scriptOnce(Listener::Project, "/tarnwick/DataDictionaryValueListOther",
        testservice::Reply::json(R"({"code":"999"})"));
    clickNode(w.TreeViewDictionary, 33);
    // The read of 33 failed: the grid shows nothing of it, and nothing of 31.
    EXPECT_EQ(w.shownDictionaryId(3), 0);
    w.TreeViewDictionary->setSelected(item(w.TreeViewDictionary, 31));
    w.TreeViewDictionaryClick();
    w.TreeViewDictionary->setSelected(item(w.TreeViewDictionary, 33));
    ASSERT_EQ(w.shownDictionaryId(2), 31);
    w.gridDataDictionary->setRow(1);
    service.clearLog();
    modal.then(fillAndOk({}));
    trigger("NPropertyGridDictionary");
    if (dialog)
        delete dialog.data();
    EXPECT_TRUE(sent("DataDictionaryValueNewOther").empty());
    const auto updates = sent("DataDictionaryValueUpdate");
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].contains("datadictionaryid=31&id=3101&")) << updates[0].toStdString();
}

// The interface page: 编辑参数值 and the mock replies' 增加 and 编辑 go to the
// interface the page shows, after any move of the selection.
TEST_F(ShownItemTest, InterfaceCommandsWriteToTheInterfaceThePageShowsAfterAnyMove)
{
    for (const Move& m : kMoves) {
        SCOPED_TRACE(m.name);
        TFormMain& w = openOn(2, &TFormMain::TreeViewInterface, 201);
        m.run(w.TreeViewInterface);
        QTreeWidgetItem* selected = w.TreeViewInterface->Selected();
        ASSERT_NE(selected, nullptr);
        const bool folder = TProjectTree::isContainer(selected);
        const QString id = QString::number(TProjectTree::nodeData(selected));
        ASSERT_NE(id, "201");
        EXPECT_EQ(w.shownInterfaceId(), folder ? QString() : id);

        // 编辑参数值 on the post parameters: every changed value goes to the
        // interface whose parameters the page shows.
        w.PageControlParam->setCurrentIndex(1);
        service.clearLog();
        modal.then([this](QDialog& d) {
            dialog = &d;
            auto* grid = d.findChild<MainGrid*>();
            for (int r = 1; grid && r < grid->RowCount(); ++r)
                grid->setCells(3, r, QStringLiteral("zzz"));
            if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk")))
                ok->click();
            return int(QDialog::Accepted);
        });
        trigger("NEditValueIteface");
        if (dialog)
            delete dialog.data();
        for (const QString& body : sent("InterfacesDetailUpdateValue"))
            EXPECT_TRUE(!folder && body.contains(QStringLiteral("interfaceid=%1&").arg(id)))
                << body.toStdString();

        // The mock replies: 增加, then 编辑 of the first row.
        w.PageControlParam->setCurrentIndex(6);
        service.clearLog();
        modal.then(fillAndOk({ { "EditName", "新回复" }, { "EditExpressions", "a=1" } }));
        trigger("MenuItem47");
        if (dialog)
            delete dialog.data();
        for (const QString& body : sent("InterfacesDebugNew"))
            EXPECT_TRUE(!folder && body.contains(QStringLiteral("interfaceid=%1&").arg(id)))
                << body.toStdString();
        w.gridInterfacesMoni->setRow(1);
        const QString reply = w.gridInterfacesMoni->Cells(0, 1);
        service.clearLog();
        if (!reply.isEmpty()) {
            modal.then(fillAndOk({ { "EditName", "改" } }));
            trigger("MenuItem49");
            if (dialog)
                delete dialog.data();
        }
        for (const QString& body : sent("InterfacesDebugUpdate"))
            EXPECT_TRUE(!folder && body.contains(QStringLiteral("interfaceid=%1&id=%2&").arg(id, reply)))
                << body.toStdString();
        window.reset();
    }
}

// After 刷新 finds no tables, the selection is on nothing: no field command
// writes anywhere.
TEST_F(ShownItemTest, AfterARefreshThatEmptiesTheTreeNoFieldCommandWrites)
{
    TFormMain& w = openOn(1, &TFormMain::TreeViewDb, 101);
    service.scriptOnce(
        Listener::Project, "/tarnwick/DatabaseList", testservice::Reply::json(R"({"code":"ok","data":[]})"));
    w.initDb();
    ASSERT_EQ(w.TreeViewDb->topLevelItemCount(), 0);
    QTest::keyClick(w.TreeViewDb, Qt::Key_End);
    EXPECT_EQ(w.shownTableId(), 0);
    service.clearLog();
    modal.then(fillAndOk({ { "EditCode", "nick" }, { "EditName", "昵称" } }));
    trigger("NNewGridDb");
    if (dialog)
        delete dialog.data();
    dialogs.answerYes();
    trigger("NDeleteGridDb");
    EXPECT_TRUE(sent("FieldsNew").empty());
    EXPECT_TRUE(sent("FieldsDelete").empty());
}
