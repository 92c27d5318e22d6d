// What the page generator tells the user when a run ends, and the window
// while it does.
#include "CreatePageFixture.h"

namespace createpagetest {

TEST_F(CreatePage, AnUnreadableRecordIsToldWithTheLineAndWhatIsWrongThere)
{
    const QString record = project() + QLatin1Char('/') + TFormCreatePage::recordFileName();
    const struct {
        const char* content;
        QString wrong;
    } cases[] = {
        { "", QStringLiteral("文件是空的") },
        { "<html><body>x</body></html>", QStringLiteral("不是页面生成记录") },
        { "<generated>\n\t<page id=\"1515100001\"", QStringLiteral("第2行：开始标记格式错误") },
        { "<generated>\n\t<page id=\"1515100001\" for=\"module:1\">",
            QStringLiteral("第2行：文件不完整，缺少结束标记") },
        { "<generated>\n\t<page id=1515100001 for=\"module:1\"/>\n</generated>",
            QStringLiteral("第2行：属性格式错误") },
        { "<generated>\n\t<page id=\"1515100001\" for=\"module:1\">\n</generated>\n",
            QStringLiteral("第3行：结束标记与开始标记不一致") },
        { "<generated>\n\t<page id=\"1515100001\" for=\"module:1\"/>\n\t<!- note -->\n</generated>",
            QStringLiteral("第3行：注释格式错误") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        QFile f(record);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.content);
        f.close();
        open(twoModules());
        choose(QStringLiteral("F1"));
        dialogs.clear();
        run();
        EXPECT_EQ(dialogs.texts(),
            QStringList(
                { QStringLiteral("页面生成记录无法读取：") + record + QStringLiteral("：") + c.wrong }));
        EXPECT_TRUE(form->isVisible());
    }
}

} // namespace createpagetest
