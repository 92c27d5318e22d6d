// A generation run (the servlets, stopped or finished, or a Spring project)
// whose read of the interface tree after it fails: the tree is kept and
// marked as one that may not show the store, so the next change on it reads
// it first.
#include "CodegenTestSupport.h"
#include "CreateCodeFixture.h"
#include "controls/ProjectTree.h"
#include "mainwindow/TreeBuilders.h"
#include "service/LoadFailure.h"

namespace {

using namespace codegentest;
using treerules::TreeKind;

enum class MarkedRun { ServletStopped, ServletFinished, SpringBoot };

class TreeMarkedAfterRunTest : public CreateCodeTest, public ::testing::WithParamInterface<MarkedRun> {
protected:
    // The place in the log of the first request to `op` from `from` on; -1
    // when none came.
    int requestAt(const char* op, int from) const
    {
        const auto log = service.requests();
        for (int i = from; i < int(log.size()); ++i)
            if (log[std::size_t(i)].path().endsWith(QByteArray("/") + op))
                return i;
        return -1;
    }
};

} // namespace

TEST_P(TreeMarkedAfterRunTest, TheNextDeleteReadsTheTreeFirst)
{
    const MarkedRun run = GetParam();
    const bool stops = run == MarkedRun::ServletStopped;
    const bool spring = run == MarkedRun::SpringBoot;
    if (spring)
        pointSpringGeneratorsHere();
    TFormMain& w = openDemoProject();
    w.selectPage(2);
    w.initInterfaces();
    ASSERT_EQ(interfaceTreeShown(w), interfaceTreeStored());
    const QStringList tables = stops ? QStringList { "t_plain", "t_checked" } : QStringList { "t_plain" };
    scriptTables(tables);
    if (stops) {
        // Only a table that checks for duplicates needs the Check template.
        QFile::remove(dir.path() + QStringLiteral("/createcode/models/BugNewCheck.java"));
        store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/501"),
            Json::array({ fieldJson("id", "int", { "isrealkey" }),
                fieldJson("code", "varchar", { "isnew", "checkduplication" }) }));
    }
    const QStringList shownBefore = interfaceTreeShown(w);
    // The tree's read after the run is refused.
    service.scriptOnce(Listener::Project, "/tarnwick/InterfacesFolderList", Reply::json(R"({"code":"999"})"));
    dialogs.clear();
    launch([tables, spring](TFormCreateCode& d) {
        if (spring) {
            d.RadioButtonSprinBoot->setEnabled(true);
            d.RadioButtonSprinBoot->setChecked(true);
        }
        tickAndRun(d, tables, !spring);
    });
    EXPECT_EQ(closed(), !stops);
    // A failed read is told once the action is over, back in the event loop.
    QCoreApplication::processEvents();
    // The failed read is told, unless the run's stop was told already.
    const QStringList told = dialogs.texts();
    ASSERT_FALSE(told.isEmpty());
    if (stops) {
        EXPECT_TRUE(told.last().startsWith(QStringLiteral("模板文件不存在：")))
            << told.join(u'|').toStdString();
    } else {
        EXPECT_TRUE(told.contains(loadfailure::kListUnloaded)) << told.join(u'|').toStdString();
    }
    // The servlet run registered t_plain's interfaces; the tree could not
    // show them.
    if (!spring) {
        EXPECT_NE(interfaceTreeStored(), shownBefore);
    }
    EXPECT_EQ(interfaceTreeShown(w), shownBefore);

    // 删除接口 on getUser: the tree is read before the delete is sent, and
    // then shows the store.
    selectNode(w.TreeViewInterface, 202, false);
    dialogs.clear();
    dialogs.answerYes();
    const int from = int(service.requests().size());
    w.deleteInterface();
    const int read = requestAt("InterfacesFolderList", from);
    const int deleted = requestAt("InterfacesDelete", from);
    EXPECT_GE(read, 0) << "the marked tree was not read before the delete";
    ASSERT_GE(deleted, 0) << dialogs.texts().join(u'|').toStdString();
    EXPECT_LT(read, deleted);
    EXPECT_EQ(interfaceTreeShown(w), interfaceTreeStored());
    EXPECT_FALSE(interfaceTreeStored().join(u'|').contains(QStringLiteral("i:202 ")));
}

INSTANTIATE_TEST_SUITE_P(Runs, TreeMarkedAfterRunTest,
    ::testing::Values(MarkedRun::ServletStopped, MarkedRun::ServletFinished, MarkedRun::SpringBoot),
    [](const ::testing::TestParamInfo<MarkedRun>& info) {
        switch (info.param) {
        case MarkedRun::ServletStopped: return std::string("ServletStopped");
        case MarkedRun::ServletFinished: return std::string("ServletFinished");
        case MarkedRun::SpringBoot: break;
        }
        return std::string("SpringBoot");
    });
