// What the page generator tells the user when a run ends, and the window
// while it does.
#include "CreatePageFixture.h"

#include <QCheckBox>
#include <QPushButton>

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

TEST_F(CreatePage, ATemplateThatCannotBeReadIsNamedWithTheLineAndWhatIsWrongThere)
{
    // The model's page, a separate edit page's and the menu page's.
    const char* const templates[] = { "list/pagelist.xml", "public/pageform.xml", "public/page6666.xml" };
    const std::map<QString, QByteArray> before = filesOf(project());
    for (const char* name : templates) {
        SCOPED_TRACE(name);
        const QString file = dir.path() + QStringLiteral("/createpage/models/") + QLatin1String(name);
        const QByteArray good = readAll(file);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("<page>\n\t<x a=1/>\n</page>\n");
        f.close();
        open(twoModules());
        choose(QStringLiteral("F1"));
        setOpenModes(QStringLiteral("新页面"), QStringLiteral("自动"));
        dialogs.clear();
        run();
        EXPECT_EQ(dialogs.texts(),
            QStringList(
                { QStringLiteral("无法读取模板文件") + file + QStringLiteral("：第2行：属性格式错误") }));
        EXPECT_TRUE(form->isVisible());
        EXPECT_TRUE(filesOf(project()) == before);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(good);
        f.close();
    }
}

TEST_F(CreatePage, APageTreeThatCannotBeSavedAfterThePagesAreMadeIsToldWithWhy)
{
    open(twoModules());
    choose(QStringLiteral("M1"));
    run();
    ASSERT_EQ(dialogs.texts(), QStringList({ done() }));
    const std::map<QString, QByteArray> before = filesOf(project());

    // The same pages again, the bytes they had; the work copy of the page
    // tree is taken away before the run keeps their times.
    const QString work = dir.path() + QStringLiteral("/createpage/page/main.xml");
    open(twoModules());
    choose(QStringLiteral("M1"));
    const auto watch = QObject::connect(form->ProgressBar, &QProgressBar::valueChanged, [&work](int v) {
        if (v == 95 && QFile::remove(work))
            QDir().mkpath(work);
    });
    dialogs.clear();
    run();
    QObject::disconnect(watch);
    EXPECT_EQ(dialogs.texts(),
        QStringList({ QStringLiteral("无法保存页面目录") + work + QStringLiteral("：无法写入文件") }));
    EXPECT_TRUE(filesOf(project()) == before);
}

TEST_F(CreatePage, EveryControlIsGreyedWhileTheRunGoesOnUpToTheMessageThatEndsIt)
{
    // Each control as "1" when the user could press it, "0" when greyed.
    auto controls = [this] {
        QString out;
        for (const QWidget* w :
            std::initializer_list<const QWidget*> { form->ButtonOk, form->ButtonApplcation,
                form->ButtonCancel, form->CheckBoxCreateInterface, form->PageControl })
            out += w->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return out;
    };
    QStringList seen;
    dialogs.onCall = [&](const DialogCall& call) {
        seen << call.text.section(QLatin1Char('\n'), 0, 0) + ' ' + controls();
    };
    const QString record = project() + QLatin1Char('/') + TFormCreatePage::recordFileName();

    // A run that cannot read the function's fields: it makes nothing, and
    // the window is the user's again.
    open(twoModules());
    choose(QStringLiteral("F1"));
    service.scriptOnce(Listener::Project, "/tarnwick/FieldList", Reply::json(R"({"code":"999"})"));
    run();
    EXPECT_EQ(seen,
        QStringList({ QStringLiteral("获取详情失败 00000"),
            QStringLiteral("没有生成任何页面，原有文件未改动。 00000") }));
    EXPECT_EQ(controls(), QStringLiteral("11111"));

    // A run that goes through.
    seen.clear();
    run();
    EXPECT_EQ(seen, QStringList({ QStringLiteral("文件已生成到： 00000") }));

    // A run stopped before it writes.
    seen.clear();
    QFile f(record);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.close();
    open(twoModules());
    choose(QStringLiteral("F1"));
    run();
    EXPECT_EQ(seen,
        QStringList(
            { QStringLiteral("页面生成记录无法读取：") + record + QStringLiteral("：文件是空的 00000") }));
    EXPECT_EQ(controls(), QStringLiteral("11111"));
}

} // namespace createpagetest
