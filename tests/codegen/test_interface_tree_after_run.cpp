// A generation run that registered interfaces and then stopped (a template
// missing, a file that cannot be written) leaves the interface tree, and the
// list it holds, as the service stores them: the user sees what a new run
// would be refused as "代码重复！".
#include "CodegenTestSupport.h"
#include "CreateCodeFixture.h"
#include "controls/ProjectTree.h"
#include "mainwindow/TreeBuilders.h"

#include <QTemporaryDir>
#include <algorithm>

namespace {

using namespace codegentest;
using treerules::TreeKind;

class InterfaceTreeAfterRunTest : public CreateCodeTest {
protected:
    int interfacesStored()
    {
        int n = 0;
        for (const QString& entry : interfaceTreeStored())
            n += entry.startsWith(QLatin1Char('i'));
        return n;
    }
};

TEST_F(InterfaceTreeAfterRunTest, AServletRunStoppedByAMissingTemplateShowsWhatItRegistered)
{
    TFormMain& w = openDemoProject();
    w.selectPage(2);
    w.initInterfaces();
    const QStringList before = interfaceTreeShown(w);
    ASSERT_EQ(before, interfaceTreeStored());
    scriptCheckTemplateMissing();
    const int storedBefore = interfacesStored();
    launch([](TFormCreateCode& d) { tickAndRun(d, { "t_plain", "t_checked" }, true); });
    ASSERT_FALSE(closed());
    ASSERT_EQ(dialogs.texts().size(), 1);
    EXPECT_TRUE(dialogs.texts()[0].startsWith(QStringLiteral("模板文件不存在：")))
        << dialogs.texts()[0].toStdString();

    // t_plain's five interfaces are stored, and shown, in their folder.
    EXPECT_EQ(interfacesStored(), storedBefore + 5);
    EXPECT_EQ(interfaceTreeShown(w), interfaceTreeStored());
    EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Interface));
    const auto found = w.TreeViewInterface->findItems(QStringLiteral("表"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0]->childCount(), 5);
}

// The Spring runs alike: the folder made for the first table is shown when a
// file of the second cannot be written.
TEST_F(InterfaceTreeAfterRunTest, ASpringRunStoppedByAFileErrorShowsTheFolderItMade)
{
    pointSpringGeneratorsHere();
    TFormMain& w = openDemoProject();
    w.selectPage(2);
    w.initInterfaces();
    ASSERT_EQ(interfaceTreeShown(w), interfaceTreeStored());
    // t_log's copy of baseA.txt cannot take its new name: a folder holds it.
    QTemporaryDir models;
    QDir().mkpath(models.filePath("base/T_logA.txt"));
    QFile(models.filePath("base/T_logA.txt/inner.txt")).open(QIODevice::WriteOnly);
    QFile(models.filePath("base/baseA.txt")).open(QIODevice::WriteOnly);
    for (bool cloud : { true, false }) {
        SCOPED_TRACE(cloud ? "springcloud" : "springboot");
        TSpringManager* m = cloud ? static_cast<TSpringManager*>(SpringCloudManager())
                                  : static_cast<TSpringManager*>(SpringBootManager());
        m->setModelPath(models.path());
        const QStringList before = interfaceTreeStored();
        dialogs.clear();
        launch([cloud](TFormCreateCode& d) {
            QRadioButton* button = cloud ? d.RadioButtonSprinCloud : d.RadioButtonSprinBoot;
            button->setEnabled(true);
            button->setChecked(true);
            tickAndRun(d, { "t_order_item", "t_log" }, true);
        });
        ASSERT_FALSE(closed());
        ASSERT_FALSE(dialogs.calls().empty());
        EXPECT_EQ(dialogs.calls().back().kind, Dialogs::Kind::Error);
        if (cloud) {
            // The first run made the two tables' folders before it stopped.
            EXPECT_NE(interfaceTreeStored(), before);
        }
        EXPECT_EQ(interfaceTreeShown(w), interfaceTreeStored());
        EXPECT_TRUE(w.treeShowsHeldList(TreeKind::Interface));
        delete dialog.data();
    }
}

} // namespace
