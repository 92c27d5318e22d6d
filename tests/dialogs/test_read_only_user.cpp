// A user whose rights lack the sign "u" (the demo's read-only user) opens the
// test-data editor and the parameter value editor read-only: nothing in them
// edits a row and nothing saves.
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormInterfaceValue.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace {

class ReadOnlyUserTest : public DialogTest {
protected:
    TFormMain& openAsReadOnlyUser()
    {
        TFormMain& w = startLoggedIn(testservice::demo::kTrialUser, testservice::demo::kTrialUser);
        modal.then(openProject(testservice::demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        EXPECT_EQ(w.gProjectId, testservice::demo::kProjectCode);
        return w;
    }

    // What a user can do to cell (col, row) with the keys: type into it,
    // open its editor, delete, cut or paste over it. The changed ones.
    static QStringList edits(TJStringDataGrid& g, int col, int row)
    {
        QStringList changed;
        const QString before = g.Cells(col, row);
        QApplication::clipboard()->setText(QStringLiteral("pasted"));
        const std::pair<const char*, std::function<void()>> tries[] = {
            { "typing", [&g] { QTest::keyClicks(&g, QStringLiteral("Z")); } },
            { "F2", [&g] { QTest::keyClick(&g, Qt::Key_F2); } },
            { "Delete", [&g] { QTest::keyClick(&g, Qt::Key_Delete); } },
            { "Ctrl+X", [&g] { QTest::keyClick(&g, Qt::Key_X, Qt::ControlModifier); } },
            { "Ctrl+V", [&g] { QTest::keyClick(&g, Qt::Key_V, Qt::ControlModifier); } },
        };
        for (const auto& [name, key] : tries) {
            g.setFocus();
            g.setCol(col);
            g.setRow(row);
            key();
            if (g.EditorMode()) {
                QTest::keyClicks(g.InplaceEditor(), QStringLiteral("Z"));
                QTest::keyClick(g.InplaceEditor(), Qt::Key_Return);
            }
            if (g.Cells(col, row) != before)
                changed << QString::fromLatin1(name);
            g.setCells(col, row, before);
        }
        return changed;
    }

    int sent(const char* op) const
    {
        int n = 0;
        for (const auto& r : service.requests(testservice::Listener::Project))
            n += r.path().endsWith(QByteArray("/") + op);
        return n;
    }
};

TEST_F(ReadOnlyUserTest, TheTestDataEditorOpensReadOnly)
{
    TFormMain& w = openAsReadOnlyUser();
    showTableTestData(w, 103);
    ASSERT_GT(w.gridDbTestData->RowCount(), 2);

    modal.then(hold());
    w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click(); // the page's 编辑
    auto* e = held<TFormDbTestDataEdit>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->ButtonOk->isEnabled());
    EXPECT_FALSE(e->ButtonApplcation->isEnabled());
    EXPECT_EQ(edits(*e->grid, 1, 2), QStringList());
    QStringList enabled;
    for (QAction* a : e->ToolBar->actions() + e->PopupMenuGrid->actions())
        if (a->isEnabled() && !a->isSeparator())
            enabled << a->text();
    EXPECT_EQ(enabled, QStringList({ "复制", "全选", "复制", "全选" }));
    EXPECT_FALSE(e->save(QStringLiteral("close")));
    EXPECT_FALSE(e->hasUnsentChanges());
    delete e;
    EXPECT_EQ(sent("DbTestDataNewMuti"), 0);
}

TEST_F(ReadOnlyUserTest, TheParameterValueEditorOpensReadOnlyFromItsVisibleMenuItem)
{
    TFormMain& w = openAsReadOnlyUser();
    w.selectPage(2);
    w.initInterfaces();
    selectNode(w.TreeViewInterface, 201, false);
    w.PageControlParam->setCurrentIndex(1);
    w.autoChangeParamTabindex = false;
    w.loadGridInterfaces();
    w.enableMenuInterface();
    QAction* item = w.findChild<QAction*>(QStringLiteral("NEditValueIteface"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isVisible());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("NEditIteface"))->isVisible());

    modal.then(hold());
    item->trigger();
    auto* v = held<TFormInterfaceValue>();
    ASSERT_NE(v, nullptr);
    ASSERT_GT(v->grid->RowCount(), 1);
    EXPECT_FALSE(v->ButtonOk->isEnabled());
    EXPECT_EQ(edits(*v->grid, 3, 1), QStringList());
    v->grid->setCells(3, 1, QStringLiteral("changed"));
    EXPECT_FALSE(v->save());
    delete v;
    EXPECT_EQ(sent("InterfacesDetailUpdateValue"), 0);
}

} // namespace
