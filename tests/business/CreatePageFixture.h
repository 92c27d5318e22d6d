#pragma once

// The page generator window against the test service's demo library, with
// our own models and a copy of the page project fixture: the window, the
// choices and the run as the user makes them, and readers of what the run
// left in the project.
#include "mainwindow/MainWindowFixture.h"

#include "business/FormCreatePage.h"
#include "business/PageXml.h"
#include "business/RegisterBusiness.h"
#include "platform/Clock.h"
#include "platform/Random.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>

#include <map>

namespace createpagetest {

using testservice::Listener;
using testservice::Reply;

inline void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The page tree of main.xml as "id name parent" lines.
inline QStringList pageTree(const QString& mainXml)
{
    pugi::xml_document doc;
    QStringList out;
    if (!pagexml::load(doc, mainXml))
        return { QStringLiteral("<unreadable>") };
    for (pugi::xml_node t = doc.document_element().child("treeView").child("tree"); t;
         t = t.next_sibling("tree"))
        out << QStringLiteral("%1 %2 %3")
                   .arg(pagexml::text(t.child("id")), pagexml::text(t.child("name")),
                       pagexml::text(t.child("pareantId")));
    return out;
}

inline QStringList texts(pugi::xml_node list, const char* item = "id")
{
    QStringList out;
    for (pugi::xml_node n = list.child(item); n; n = n.next_sibling(item))
        out << pagexml::text(n);
    return out;
}

class CreatePage : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        registerBusinessDialogs();
        clock.local = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
        Clock::setInstance(&clock);
        for (int i = 0; i < 60; ++i)
            random.draws.push_back(200000 + 10 * i);
        Random::setInstance(&random);
        copyTree(testsupport::dataDir() + QStringLiteral("/../../resources/createpage"),
            dir.path() + QStringLiteral("/createpage"));
        copyTree(testsupport::dataDir() + QStringLiteral("/pageproject"), project());
    }
    void TearDown() override
    {
        delete form;
        Clock::setInstance(nullptr);
        Random::setInstance(nullptr);
        MainWindowTest::TearDown();
    }

    QString project() const { return dir.path() + QStringLiteral("/project"); }
    QString mainXml() const { return project() + QStringLiteral("/main.xml"); }
    // What a run that went through says.
    QString done() const
    {
        return QStringLiteral("文件已生成到：\n") + QDir::toNativeSeparators(project() + QLatin1Char('/'));
    }

    // The demo project open, "createpagepath" pointing at the project copy,
    // and a window shown. `tree`, when given, is the library's listing.
    TFormCreatePage& open(const QByteArray& tree = QByteArray())
    {
        if (!window)
            openDemoProject();
        IniFile(configPath())
            .writeString(
                QStringLiteral("System"), QStringLiteral("createpagepath"), project() + QLatin1Char('/'));
        if (!tree.isEmpty()) {
            Reply r;
            r.body = tree;
            r.contentType = "text/plain;charset=UTF-8";
            service.scriptOnce(Listener::Project, "/tarnwick/TreeList", r);
        }
        delete form;
        form = new TFormCreatePage(window.get());
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        return *form;
    }

    // The id of the demo library's item called `name`.
    QByteArray demoId(const QString& name)
    {
        if (!window)
            openDemoProject();
        TFormFunction f;
        for (const QString& line : FormHttp->TreeList(QStringLiteral("nosub")).split(QLatin1Char('\n')))
            if (f.decodeChineseStr(f.getStr(line, QStringLiteral(","), 2)) == name)
                return f.getStr(line, QStringLiteral(","), 1).toUtf8();
        ADD_FAILURE() << name.toStdString();
        return "0";
    }

    // One application with modules M1 (销售单, 盘点) and M2 (请假申请, 销售单).
    QByteArray twoModules()
    {
        const QByteArray order = demoId(QStringLiteral("销售单"));
        const QByteArray check = demoId(QStringLiteral("盘点"));
        const QByteArray leave = demoId(QStringLiteral("请假申请"));
        return "9001,App,1\r\n9002,M1,2\r\n" + order + ",F1,3\r\n" + check + ",F2,3\r\n9003,M2,2\r\n" + leave
            + ",F3,3\r\n" + order + ",F4,3\r\n";
    }

    QTreeWidgetItem* node(QTreeWidget* tree, const QString& text)
    {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) {
            ADD_FAILURE() << text.toStdString();
            return nullptr;
        }
        return found.front();
    }
    void choose(const QString& text)
    {
        form->TreeViewLeft->setCurrentItem(node(form->TreeViewLeft, text));
        form->ButtonRight->click();
    }
    // The chosen tree as an indented outline.
    QString chosen() { return treeOutline(*form->treeview); }

    // Presses 生成 on the options tab with the target set; the progress
    // values seen.
    QList<int> run()
    {
        QList<int> seen;
        // Disconnected before `seen` goes out of scope: a later run moves the
        // same progress bar.
        const auto watch
            = QObject::connect(form->ProgressBar, &QProgressBar::valueChanged, [&seen](int v) { seen << v; });
        form->PageControl->setCurrentWidget(form->TabSheet3);
        form->ButtonOk->click();
        QObject::disconnect(watch);
        return seen;
    }
    // Multiple mode: one page combining `first` and `second` on the
    // master-detail model, made by a run that goes through.
    void runPair(const char* first, const char* second)
    {
        dialogs.clear();
        open(twoModules());
        form->RadioButtonMore->click();
        choose(QLatin1String(first));
        choose(QLatin1String(second));
        form->ComboBoxPageModel->setCurrentText(QStringLiteral("主从表"));
        form->ComboBoxPageModelClick();
        run();
        EXPECT_EQ(dialogs.texts(), QStringList({ done() })) << first << '+' << second;
    }
    // The fixture's page project again, as no run has touched it.
    void freshProject()
    {
        ASSERT_TRUE(QDir(project()).removeRecursively());
        copyTree(testsupport::dataDir() + QStringLiteral("/pageproject"), project());
    }
    void setOpenModes(const QString& edit, const QString& info)
    {
        form->CheckBoxCustom->click();
        form->ComboBoxOpenEdit->setCurrentText(edit);
        form->ComboBoxOpenInfo->setCurrentText(info);
    }

    PageDocument page(int id)
    {
        PageDocument doc;
        EXPECT_TRUE(doc.load(project() + QStringLiteral("/pages/page%1.xml").arg(id)));
        return doc;
    }
    // Components whose parent is neither empty nor a component of the page.
    static QStringList orphans(const PageDocument& doc)
    {
        QStringList names;
        doc.forEachComponent([&](pugi::xml_node c) {
            names << PageDocument::property(c, "name");
            return true;
        });
        QStringList out;
        doc.forEachComponent([&](pugi::xml_node c) {
            const QString parent = PageDocument::property(c, "pareant");
            if (!parent.isEmpty() && !names.contains(parent))
                out << PageDocument::property(c, "name");
            return true;
        });
        return out;
    }

    FixedClock clock;
    ScriptedRandom random;
    TFormCreatePage* form = nullptr;
};

// Ids drawn by the scripted generator on 5 March: 1515000000 + the draw.
inline int pageId(int draw)
{
    return 1515000000 + 200000 + 10 * draw;
}

// The menu's items as "id name parent" lines and the links by item, in the
// order of the lists.
inline QStringList menuItems(const PageDocument& menu)
{
    const pugi::xml_node tree = menu.findByName(QStringLiteral("page6666_jMenuV1")).child("tree");
    QStringList items;
    for (pugi::xml_node n = tree.child("treeview").child("treenode"); n; n = n.next_sibling("treenode"))
        items << pagexml::text(n.child("id")) + ' ' + pagexml::text(n.child("name")) + ' '
                + pagexml::text(n.child("pareantId"));
    return items;
}

inline QStringList menuLinks(const PageDocument& menu)
{
    const pugi::xml_node tree = menu.findByName(QStringLiteral("page6666_jMenuV1")).child("tree");
    QStringList links;
    const QStringList ids = texts(tree.child("treeId"));
    const QStringList targets = texts(tree.child("treeLinkId"));
    for (int i = 0; i < ids.size(); ++i)
        links << ids[i] + "->" + targets.value(i, QStringLiteral("<none>"));
    return links;
}

// Every file below `folder` (hidden ones included), relative, with its bytes.
inline std::map<QString, QByteArray> filesOf(const QString& folder)
{
    std::map<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        out[QDir(folder).relativeFilePath(file)] = readAll(file);
    }
    return out;
}

inline QStringList namesOf(const std::map<QString, QByteArray>& files)
{
    QStringList out;
    for (const auto& [name, bytes] : files)
        out << name;
    return out;
}

// The main.xml entry of page `id`, one "tag=text" line per element.
inline QStringList entryOf(const QString& mainXml, const QString& id)
{
    pugi::xml_document doc;
    if (!pagexml::load(doc, mainXml))
        return { QStringLiteral("<unreadable>") };
    for (pugi::xml_node t = doc.document_element().child("treeView").child("tree"); t;
         t = t.next_sibling("tree")) {
        if (pagexml::text(t.child("id")) != id)
            continue;
        QStringList out;
        for (pugi::xml_node e = t.first_child(); e; e = e.next_sibling())
            out << QString::fromUtf8(e.name()) + QLatin1Char('=') + pagexml::text(e);
        return out;
    }
    return { QStringLiteral("<no entry>") };
}

// Sets the texts of page `id`'s main.xml entry, as the page designer's
// settings would.
inline void editEntry(const QString& mainXml, const QString& id, const std::map<const char*, QString>& values)
{
    pugi::xml_document doc;
    ASSERT_TRUE(pagexml::load(doc, mainXml));
    for (pugi::xml_node t = doc.document_element().child("treeView").child("tree"); t;
         t = t.next_sibling("tree"))
        if (pagexml::text(t.child("id")) == id)
            for (const auto& [tag, text] : values)
                pagexml::setText(t.child(tag), text);
    ASSERT_TRUE(pagexml::saveRegistry(doc, mainXml));
}

inline const QString kHandMadeModule = QStringLiteral("1515100001");
inline const QString kHandMadeFunction = QStringLiteral("1515100004");

// A library whose module and function, the demo's 销售单 (`orderId`), bear
// the names of the fixture's hand-made pages 订单管理 and 客户 under it.
inline QByteArray libraryNamedAsTheHandMadePages(const QByteArray& orderId)
{
    return "9001,App,1\r\n9002," + QStringLiteral("订单管理,2\r\n").toUtf8() + orderId
        + QStringLiteral(",客户,3\r\n").toUtf8();
}

// The project's files and the hand-made pages' main.xml entries before a run.
struct HandMadePages {
    std::map<QString, QByteArray> files;
    QStringList module, function;

    explicit HandMadePages(const QString& project)
        : files(filesOf(project))
        , module(entryOf(project + QStringLiteral("/main.xml"), kHandMadeModule))
        , function(entryOf(project + QStringLiteral("/main.xml"), kHandMadeFunction))
    {
    }

    // The hand-made pages' files and entries are as they were.
    void expectKept(const QString& project) const
    {
        for (const char* file : { "pages/page1515100001.xml", "pages/page1515100004.xml" })
            EXPECT_EQ(
                readAll(project + QLatin1Char('/') + QLatin1String(file)), files.at(QLatin1String(file)))
                << file;
        EXPECT_EQ(entryOf(project + QStringLiteral("/main.xml"), kHandMadeModule), module);
        EXPECT_EQ(entryOf(project + QStringLiteral("/main.xml"), kHandMadeFunction), function);
    }
};

} // namespace createpagetest
