#include "controls/ProjectTree.h"

#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

TEST(ProjectTreeFit, ColumnSizedOnceCountsTheShownRowsAtEveryDepthAndNoHiddenOne)
{
    // root        (open)
    //   folder    (open)
    //     sub     (open)
    //       deep label, three levels in
    //   closed    (closed)
    //     a label far longer than any shown
    TProjectTree tree;
    tree.resize(300, 300);
    QTreeWidgetItem* root = tree.addNode(nullptr, QStringLiteral("root"), 0, 1);
    QTreeWidgetItem* folder = tree.addNode(root, QStringLiteral("folder"), 0, 2);
    QTreeWidgetItem* sub = tree.addNode(folder, QStringLiteral("sub"), 0, 3);
    QTreeWidgetItem* deep = tree.addNode(sub, QStringLiteral("deep_label 深层的名字"), 1, 4);
    QTreeWidgetItem* closed = tree.addNode(root, QStringLiteral("closed"), 0, 5);
    const QString hiddenText = QStringLiteral("hidden ") + QString(80, QChar(0x540D));
    tree.addNode(closed, hiddenText, 1, 6);
    for (QTreeWidgetItem* open : { root, folder, sub })
        open->setExpanded(true);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    const int measured = tree.header()->sectionSize(0); // the view's own sizing of the shown rows

    tree.fitColumnOnce();
    QCoreApplication::processEvents();
    const int fitted = tree.header()->sectionSize(0);
    EXPECT_EQ(fitted, measured);
    EXPECT_GE(fitted, tree.visualItemRect(deep).left() + tree.fontMetrics().horizontalAdvance(deep->text(0)));
    EXPECT_LT(fitted, tree.fontMetrics().horizontalAdvance(hiddenText));
}
