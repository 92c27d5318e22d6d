#pragma once

// A dialog test on the demo project's window, shown, with the trees clicked
// as a user clicks them and the writes sent read back by path.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"

#include <QAction>
#include <QTest>
#include <QTreeWidgetItem>
#include <vector>

class ShownItemFixture : public DialogTest {
protected:
    // The demo project, the window shown, `page` active with its tree loaded
    // and expanded, and the node `id` clicked as a user clicks it.
    TFormMain& openOn(int page, TProjectTree* TFormMain::*tree, int id)
    {
        TFormMain& w = openDemoProjectLoaded();
        w.selectPage(page);
        firstActivationDismissed(w);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        TProjectTree* t = w.*tree;
        t->expandAll();
        clickNode(t, id);
        return w;
    }

    static QTreeWidgetItem* item(TProjectTree* tree, int id)
    {
        for (QTreeWidgetItem* n : tree->allNodes())
            if (TProjectTree::nodeData(n) == id && TProjectTree::nodeImage(n) != 0)
                return n;
        return nullptr;
    }

    static void clickNode(TProjectTree* tree, int id)
    {
        QTreeWidgetItem* n = item(tree, id);
        ASSERT_NE(n, nullptr) << id;
        tree->scrollToItem(n);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->labelRect(n).center());
        ASSERT_EQ(tree->Selected(), n);
    }

    // The requests sent to `path` since the log was last cleared.
    std::vector<QString> sent(const char* path) const
    {
        std::vector<QString> out;
        for (const auto& r : service.requests())
            if (r.path() == QByteArray("/tarnwick/") + path)
                out.push_back(QString::fromUtf8(r.body));
        return out;
    }

    void trigger(const char* action)
    {
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
};
