// Page runs whose field lists cannot be read: a page is made with all its
// content or not at all, and what a run could not make stays as it was.
#include "CreatePageFixture.h"

#include "testservice/HostileReplies.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>

namespace createpagetest {

namespace {

const QString kFieldsUnread = QStringLiteral("获取详情失败");
const QString kNothingMade = QStringLiteral("没有生成任何页面，原有文件未改动。");

// Every reply a field list can get that gives no fields: the hostile ones
// and a refusal.
std::vector<hostile::Case> unreadableFieldLists(bool silence)
{
    std::vector<hostile::Case> cases = hostile::replies({ .shapes = false, .silence = silence });
    cases.push_back({ "refused", Reply::json(R"({"code":"999"})"), hostile::kListUnloaded });
    return cases;
}

// How the user chooses the pages of a run.
struct Choice {
    const char* what;
    // Multiple mode: pairs of the library's functions; single mode: items
    // of the library.
    bool combined;
    std::vector<std::vector<const char*>> rows;
};

class UnreadFields : public CreatePage {
protected:
    // Opens the window and chooses as `choice` says, every form on a page
    // of its own.
    void choose(const Choice& choice)
    {
        open(twoModules());
        setOpenModes(QStringLiteral("新页面"), QStringLiteral("新页面"));
        if (choice.combined) {
            form->RadioButtonMore->click();
            form->ComboBoxPageModel->setCurrentText(QStringLiteral("主从表"));
            form->ComboBoxPageModelClick();
        }
        for (const auto& row : choice.rows) {
            form->ListView->clearSelection();
            for (const char* item : row)
                CreatePage::choose(QLatin1String(item));
        }
    }
    // The user's edit of a generated page in the page designer.
    void retitle(const QString& id, const QString& title)
    {
        PageDocument doc = page(id.toInt());
        doc.setProperty(QStringLiteral("page%1_jLabel1").arg(id), "text", title);
        ASSERT_TRUE(doc.save(project() + QStringLiteral("/pages/page%1.xml").arg(id)));
    }
    // Ten minutes later than the run before, so that any entry the next run
    // writes shows it.
    void later() { clock.local = clock.local.addSecs(600); }
    // The first run of `choice` into a fresh project, which goes through.
    bool firstRun(const Choice& choice)
    {
        freshProject();
        dialogs.clear();
        choose(choice);
        run();
        return dialogs.texts() == QStringList({ done() });
    }
    // The id of the first page of the page tree called `name`.
    QString idOf(const QString& name)
    {
        for (const QString& line : pageTree(mainXml()))
            if (line.section(' ', 1, 1) == name)
                return line.section(' ', 0, 0);
        ADD_FAILURE() << name.toStdString();
        return QString();
    }
};

} // namespace

TEST_F(UnreadFields, ARunThatCanReadNoFieldListWritesNothingAndSaysSo)
{
    // One page per function of a module of two; one page combining them.
    const struct {
        Choice choice;
        int reads;
    } cases[] = {
        { { "one page per function", false, { { "M1" } } }, 2 },
        { { "combined", true, { { "F1", "F2" } } }, 1 },
    };
    for (const auto& [choice, reads] : cases) {
        SCOPED_TRACE(choice.what);
        ASSERT_TRUE(firstRun(choice)) << dialogs.texts().join('|').toStdString();
        // The user works on the page the run made.
        retitle(idOf(QStringLiteral("F1")), QStringLiteral("我的页面"));
        const std::map<QString, QByteArray> before = filesOf(project());

        for (const hostile::Case& c : unreadableFieldLists(true)) {
            SCOPED_TRACE(c.name);
            later();
            dialogs.clear();
            choose(choice);
            service.script(Listener::Project, "/tarnwick/FieldList", c.reply);
            const QList<int> progress = run();
            service.clearScripts();
            QStringList told(reads, kFieldsUnread);
            told << kNothingMade;
            EXPECT_EQ(dialogs.texts(), told);
            // The project as it was, byte for byte: pages, separate pages,
            // menu, page tree, new-page list and the record of runs.
            EXPECT_TRUE(filesOf(project()) == before) << namesOf(filesOf(project())).join(' ').toStdString();
            // The window stays for another try; the bar does not claim a
            // finished run.
            EXPECT_TRUE(form->isVisible());
            EXPECT_FALSE(progress.contains(100));
            EXPECT_TRUE(form->ButtonOk->isEnabled());
        }
    }
}

TEST_F(UnreadFields, APageWhoseFieldsCannotBeReadStaysAsItWasAndTheRunSaysItWasNotMade)
{
    // 销售单's fields cannot be read (the run's first read); those of the
    // others can.
    const struct {
        Choice choice;
        QString notMade;
        // A page the run makes.
        const char* made;
    } cases[] = {
        { { "one page per function", false, { { "M1" } } }, QStringLiteral("F1"), "F2" },
        { { "combined", true, { { "F1", "F2" }, { "F3" } } }, QStringLiteral("F1+F2"), "F3" },
    };
    for (const auto& [choice, notMade, made] : cases) {
        SCOPED_TRACE(choice.what);
        ASSERT_TRUE(firstRun(choice)) << dialogs.texts().join('|').toStdString();
        // The user works on both pages.
        const QString kept = idOf(QStringLiteral("F1")), remade = idOf(QLatin1String(made));
        const QString keptFile = QStringLiteral("pages/page%1.xml").arg(kept);
        const QString remadeFile = QStringLiteral("pages/page%1.xml").arg(remade);
        retitle(kept, QStringLiteral("我的页面"));
        retitle(remade, QStringLiteral("我的页面"));
        const std::map<QString, QByteArray> before = filesOf(project());
        const QStringList tree = pageTree(mainXml());
        std::map<QString, QStringList> entries;
        for (const QString& line : tree)
            entries[line.section(' ', 0, 0)] = entryOf(mainXml(), line.section(' ', 0, 0));

        for (const hostile::Case& c : unreadableFieldLists(false)) {
            SCOPED_TRACE(c.name);
            later();
            dialogs.clear();
            choose(choice);
            service.scriptOnce(Listener::Project, "/tarnwick/FieldList", c.reply);
            run();
            EXPECT_EQ(dialogs.texts(),
                QStringList({ kFieldsUnread,
                    QStringLiteral("以下页面未生成：") + notMade + QStringLiteral("\n其余文件已生成到：\n")
                        + QDir::toNativeSeparators(project() + QLatin1Char('/')) }));
            EXPECT_FALSE(form->isVisible());
            // The page made again has its title back and the time of this
            // run.
            const PageDocument again = page(remade.toInt());
            EXPECT_NE(PageDocument::property(
                          again.findByName(QStringLiteral("page%1_jLabel1").arg(remade)), "text"),
                QStringLiteral("我的页面"));
            EXPECT_NE(entryOf(mainXml(), remade), entries[remade]);
            // Every other file as it was: the page that was not made and
            // its separate pages, the menu, the record; every other entry
            // keeps the time of its last change, the module's page too.
            EXPECT_EQ(pageTree(mainXml()), tree);
            for (const auto& [id, entry] : entries) {
                if (id != remade) {
                    EXPECT_EQ(entryOf(mainXml(), id), entry) << id.toStdString();
                }
            }
            std::map<QString, QByteArray> now = filesOf(project());
            EXPECT_EQ(now[keptFile], before.at(keptFile));
            std::map<QString, QByteArray> was = before;
            for (const QString& changed : { remadeFile, QStringLiteral("main.xml") }) {
                now.erase(changed);
                was.erase(changed);
            }
            EXPECT_TRUE(now == was) << namesOf(now).join(' ').toStdString();
            // The user's title again, for the next reply.
            retitle(remade, QStringLiteral("我的页面"));
            editEntry(mainXml(), remade,
                { { "update", entries[remade].filter(QRegularExpression("^update=")).value(0).mid(7) } });
        }
    }
}

} // namespace createpagetest
