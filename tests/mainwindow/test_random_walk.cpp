// A seeded random walk of a user over the database, interface and dictionary
// pages: clicks, keys, type-ahead, input-method commits, page and tab
// switches, items made, deleted, renamed and dragged through the real
// dialogs, refreshes, a project switch, the page commands, a request sent to
// an echo server, reads that fail while the tree changes, moves whose reply
// says not where the item went, and writes by another user straight to the
// store. After every step it checks that the page shows what the tree selects
// (or nothing, after its read failed), that each write goes to that item,
// that a reply shows only beside its interface, that an unplaced move is read
// again, and that the store lost nothing nobody edited. A violation prints the seed and
// the steps that led to it.
//
// PELLMORA_WALK_SEEDS (a count, or a list "7,8,9") and PELLMORA_WALK_STEPS
// run a longer walk than the fixed seeds; PELLMORA_WALK_IGNORE (a regular
// expression) passes over the violations it matches, PELLMORA_WALK_LEAVE_OUT
// the kinds of step it names (see stepKind).
#include "MainWindowFixture.h"

#include "controls/ProjectTree.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/FormInterfacesFolder.h"
#include "dialogs/FormNewDataDictionary.h"
#include "dialogs/FormNewDatabase.h"
#include "dialogs/FormNewDictionary.h"
#include "dialogs/FormNewDictionaryOther.h"
#include "dialogs/FormNewFields.h"
#include "dialogs/FormNewInterfaces.h"
#include "dialogs/FormNewInterfacesDebug.h"
#include "dialogs/FormNewTable.h"
#include "mainwindow/DialogFactory.h"
#include "testservice/EchoServer.h"
#include "testservice/HostileReplies.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QUrlQuery>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>

namespace {

using WalkJson = nlohmann::ordered_json;
namespace walkdemo = testservice::demo;

constexpr int kDbPage = 1;
constexpr int kInterfacePage = 2;
constexpr int kDictionaryPage = 3;

const char* const kDialogClasses[] = { "TFormNewDatabase", "TFormNewTable", "TFormInterfacesFolder",
    "TFormNewInterfaces", "TFormNewDataDictionary", "TFormNewFields", "TFormNewDictionary",
    "TFormNewDictionaryOther", "TFormNewInterfacesDebug", "TFormInterfaceValue", "TFormDbTestDataEdit" };

// The store as items and their fields: "table/101" -> {"name" -> "...", ...}.
// Lists that belong to one item (a table's fields, a dictionary's values, an
// interface's mock replies) are a field "list:<operation>" of that item.
using Snapshot = std::map<QString, std::map<QString, QString>>;

QString walkText(const WalkJson& o, const char* key)
{
    return testservice::Store::member(o, key);
}

Snapshot snapshotOf(const testservice::StoreProject& p)
{
    Snapshot s;
    const QString pre = p.code.right(2) + QLatin1Char(':');
    auto list = [&](const char* path) -> const WalkJson* {
        const auto it = p.lists.find(QString::fromLatin1(path));
        return it == p.lists.end() || !it->second.is_array() ? nullptr : &it->second;
    };
    if (const WalkJson* dbs = list("DatabaseList"))
        for (const WalkJson& db : *dbs) {
            const QString id = walkText(db, "databaseid");
            s[pre + "db/" + id]
                = { { "name", walkText(db, "databasename") }, { "descs", walkText(db, "descs") } };
            if (db.contains("tables") && db["tables"].is_array())
                for (const WalkJson& t : db["tables"])
                    s[pre + "table/" + walkText(t, "tableid")] = { { "parent", id },
                        { "code", walkText(t, "tablecode") }, { "name", walkText(t, "tablename") },
                        { "descs", walkText(t, "descs") }, { "maintable", walkText(t, "maintable") } };
        }
    if (const WalkJson* folders = list("InterfacesFolderList"))
        for (const WalkJson& f : *folders) {
            const QString id = walkText(f, "folderid");
            s[pre + "folder/" + id]
                = { { "parent", walkText(f, "pareantid") }, { "name", walkText(f, "foldername") } };
            if (f.contains("interfaces") && f["interfaces"].is_array())
                for (const WalkJson& i : f["interfaces"])
                    s[pre + "iface/" + walkText(i, "interfaceid")] = { { "parent", id },
                        { "code", walkText(i, "interfacecode") }, { "name", walkText(i, "interfacename") },
                        { "type", walkText(i, "interfactype") }, { "path", walkText(i, "path") } };
        }
    if (const WalkJson* dicts = list("DataDictionaryList"))
        for (const WalkJson& d : *dicts)
            s[pre + "dict/" + walkText(d, "datadictionaryid")] = { { "code", walkText(d, "code") },
                { "name", walkText(d, "name") }, { "type", walkText(d, "type") } };
    static const std::pair<const char*, const char*> owned[] = {
        { "FieldsList/", "table/" },
        { "DbTestDataList/", "table/" },
        { "InterfacesList/", "iface/" },
        { "InterfacesDebugList/", "iface/" },
        { "DataDictionaryValueList/", "dict/" },
        { "DataDictionaryValueListOther/", "dict/" },
    };
    for (const auto& [path, data] : p.lists)
        for (const auto& [prefix, kind] : owned)
            if (path.startsWith(QLatin1String(prefix)) && !(data.is_array() && data.empty()))
                s[pre + kind + path.mid(int(qstrlen(prefix)))]
                 [QStringLiteral("list:") + QString::fromLatin1(prefix).chopped(1)]
                    = QString::fromStdString(data.dump());
    return s;
}

// A request's form parameters, decoded.
QString formParam(const QByteArray& body, const char* key)
{
    const QUrlQuery q(QString::fromUtf8(body));
    return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

class WalkFixture : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        DialogFactory::add<TFormNewDatabase>();
        DialogFactory::add<TFormNewTable>();
        DialogFactory::add<TFormInterfacesFolder>();
        DialogFactory::add<TFormNewInterfaces>();
        DialogFactory::add<TFormNewDataDictionary>();
        DialogFactory::add<TFormNewFields>();
        DialogFactory::add<TFormNewDictionary>();
        DialogFactory::add<TFormNewDictionaryOther>();
        DialogFactory::add<TFormNewInterfacesDebug>();
        DialogFactory::add<TFormInterfaceValue>();
        DialogFactory::add<TFormDbTestDataEdit>();
        // Every dialog goes to the driver the step named; one the step did not
        // expect is closed unsaved and noted.
        m_previous = ModalRunner::setHook([this](QDialog& d) {
            m_dialog = &d;
            if (!m_driver) {
                m_unexpected << d.objectName();
                d.reject();
                return int(QDialog::Rejected);
            }
            const auto driver = std::move(m_driver);
            m_driver = nullptr;
            return driver(d);
        });
        // Messages and questions are part of the walk: a question without
        // an answer gets No, as a user who cancels.
        dialogs.onFailure = [](const QString&) {};
        modal.onFailure = [](const QString&) {};
    }

    void TearDown() override
    {
        ModalRunner::setHook(m_previous);
        closeDialog();
        window.reset();
        for (const char* name : kDialogClasses)
            DialogFactory::add(QString::fromLatin1(name), nullptr);
        MainWindowTest::TearDown();
    }

    // One walk; false with `report` filled on the first violation.
    bool walk(unsigned seed, int steps, QString& report);

private:
    using Fill = std::vector<std::pair<const char*, QString>>;

    TProjectTree* treeOf(int page) const
    {
        return page == kDbPage       ? window->TreeViewDb
            : page == kInterfacePage ? window->TreeViewInterface
                                     : window->TreeViewDictionary;
    }
    int page() const { return window->PageControl->currentIndex(); }
    TProjectTree* tree() const { return treeOf(page()); }

    // The driver that fills the named inputs and presses 确定; a dialog that
    // stays open (its save refused) is closed unsaved.
    static ModalRunner::Hook fillAndOk(Fill values)
    {
        return [values = std::move(values)](QDialog& d) {
            for (const auto& [name, value] : values) {
                // "Name?": typed only where the dialog shows the input empty.
                QString control = QString::fromLatin1(name);
                const bool ifEmpty = control.endsWith(QLatin1Char('?'));
                if (ifEmpty)
                    control.chop(1);
                QWidget* c = d.findChild<QWidget*>(control);
                if (auto* e = qobject_cast<QLineEdit*>(c);
                    e && !e->isReadOnly() && (!ifEmpty || e->text().isEmpty()))
                    e->setText(value);
                else if (auto* m = qobject_cast<QPlainTextEdit*>(c); m && !m->isReadOnly())
                    m->setPlainText(value);
            }
            QPointer<QDialog> alive(&d);
            if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk")))
                ok->click();
            if (alive && alive->isVisible())
                alive->reject();
            return alive ? alive->result() : int(QDialog::Accepted);
        };
    }

    void closeDialog()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_dialog)
            delete m_dialog.data();
    }

    void clickTab(QTabWidget* tabs, int index)
    {
        QTabBar* bar = tabs->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    void clickNode(TProjectTree* t, QTreeWidgetItem* n)
    {
        t->scrollToItem(n);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->labelRect(n).center());
    }

    // Runs a menu item as the user reaches it: the menu's rule first, then
    // the item only when the menu shows it.
    bool menuItem(const std::function<void()>& rule, const char* name)
    {
        rule();
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(name));
        if (!a || !a->isVisible() || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }

    void triggerWith(const char* name, ModalRunner::Hook driver)
    {
        m_driver = std::move(driver);
        window->findChild<QAction*>(QString::fromLatin1(name))->trigger();
        m_driver = nullptr;
    }

    std::function<void()> treeMenuRule(int p)
    {
        TFormMain* w = window.get();
        return p == kDbPage       ? std::function<void()>([w] { w->showPopMenuDatabase(); })
            : p == kInterfacePage ? std::function<void()>([w] { w->showPopMenuInterface(); })
                                  : std::function<void()>([w] { w->showPopMenuDictionary(); });
    }

    // What the page of each tree records it shows, against the selection.
    QStringList pageViolations();
    // Writes of the last step that went to another item than the one the
    // tree selected and the page showed before it.
    QStringList writeViolations(const std::vector<testservice::LoggedRequest>& requests);

    // The trees' selections and what the pages recorded, before the step
    // (empty: none).
    struct Before {
        QString table, shownTable, shownTestData;
        QString iface, shownIface, shownMock;
        int dictionaryType = -1;
        QString dictionary, shownStatic, shownDynamic;
    } m_before;
    void recordBefore();

    // Allowed changes of the step: item key -> its fields that may change
    // ("*": any, or its removal).
    std::map<QString, std::set<QString>> m_allowed;
    void allowItem(const QString& key, std::set<QString> fields) { m_allowed[key].merge(fields); }
    // The store key of a tree node of the open project.
    QString keyOf(int p, const QTreeWidgetItem* n) const;
    // The node and everything below it may go.
    void allowRemoval(int p, QTreeWidgetItem* n);
    Snapshot snapshot()
    {
        Snapshot all;
        for (const auto& project : store.projects())
            all.merge(snapshotOf(project));
        return all;
    }
    QStringList storeViolations(const Snapshot& before, const Snapshot& after) const;

    // The steps.
    void stepClick(std::mt19937& rng, QString& what);
    void stepKey(std::mt19937& rng, QString& what);
    void stepLetter(std::mt19937& rng, QString& what, bool inputMethod);
    void stepNewItem(std::mt19937& rng, QString& what);
    void stepDelete(std::mt19937& rng, QString& what);
    void stepRename(QString& what);
    void stepDrag(std::mt19937& rng, QString& what);
    void stepPageCommand(std::mt19937& rng, QString& what);
    void stepOtherUser(std::mt19937& rng, QString& what);
    void stepSend(QString& what);
    void stepFailedRead(std::mt19937& rng, QString& what);

    // The reply views show a reply only of the interface it came from.
    QStringList replyViolations();
    std::unique_ptr<testservice::EchoServer> m_echo;
    QString m_replyFrom;
    // A node of page p whose read failed, while the tree still selects it:
    // the page may then record none (it shows nothing and nothing writes).
    std::map<int, QString> m_unread;
    QString selectionKey(int p);
    bool unreadSelected(int p)
    {
        const auto it = m_unread.find(p);
        return it != m_unread.end() && !it->second.isEmpty() && it->second == selectionKey(p);
    }
    // The drag's move reply was sent without its place: the tree reads again.
    bool m_moveUnplaced = false;
    QStringList moveViolations(const std::vector<testservice::LoggedRequest>& requests);

    ModalRunner::Hook m_previous;
    ModalRunner::Hook m_driver;
    QPointer<QDialog> m_dialog;
    QStringList m_unexpected;
    int m_counter = 0;
};

// The prefix of the store keys of the project the window has open.
QString storeKeyPrefix(const TFormMain& w)
{
    return w.gProjectId.right(2) + QLatin1Char(':');
}

QString WalkFixture::keyOf(int p, const QTreeWidgetItem* n) const
{
    if (!n)
        return {};
    const QString pre = storeKeyPrefix(*window);
    const QString id = QString::number(TProjectTree::nodeData(n));
    const bool container = TProjectTree::nodeImage(n) == 0;
    if (p == kDbPage)
        return pre + (TProjectTree::nodeLevel(n) == 0 ? "db/" : "table/") + id;
    if (p == kInterfacePage)
        return pre + (container ? "folder/" : "iface/") + id;
    return TProjectTree::nodeLevel(n) == 0 ? QString() : pre + "dict/" + id;
}

void WalkFixture::allowRemoval(int p, QTreeWidgetItem* n)
{
    if (!n)
        return;
    if (const QString k = keyOf(p, n); !k.isEmpty())
        allowItem(k, { QStringLiteral("*") });
    for (int i = 0; i < n->childCount(); ++i)
        allowRemoval(p, n->child(i));
}

void WalkFixture::recordBefore()
{
    TFormMain& w = *window;
    auto nz = [](int v) { return v ? QString::number(v) : QString(); };
    m_before = {};
    const QTreeWidgetItem* db = w.TreeViewDb->Selected();
    if (db && TProjectTree::nodeLevel(db) == 1)
        m_before.table = QString::number(TProjectTree::nodeData(db));
    m_before.shownTable = nz(w.shownTableId());
    m_before.shownTestData = nz(w.testDataShownFor());
    const QTreeWidgetItem* i = w.TreeViewInterface->Selected();
    if (i && TProjectTree::nodeImage(i) != 0)
        m_before.iface = QString::number(TProjectTree::nodeData(i));
    m_before.shownIface = w.shownInterfaceId();
    m_before.shownMock = w.shownMockInterfaceId();
    m_before.dictionaryType = w.getDictionaryType();
    if (const QTreeWidgetItem* d = w.TreeViewDictionary->Selected(); d && m_before.dictionaryType >= 2)
        m_before.dictionary = QString::number(TProjectTree::nodeData(d));
    m_before.shownStatic = nz(w.shownDictionaryId(2));
    m_before.shownDynamic = nz(w.shownDictionaryId(3));
}

QStringList WalkFixture::pageViolations()
{
    TFormMain& w = *window;
    QStringList out;
    const QTreeWidgetItem* db = w.TreeViewDb->Selected();
    const int table = db && TProjectTree::nodeLevel(db) == 1 ? TProjectTree::nodeData(db) : 0;
    if (w.shownTableId() != table && !(w.shownTableId() == 0 && unreadSelected(kDbPage)))
        out << QStringLiteral("database page records table %1, the tree selects %2")
                   .arg(w.shownTableId())
                   .arg(table);
    if (w.testDataShownFor() != 0 && w.testDataShownFor() != table)
        out << QStringLiteral("test data of table %1 shown, the tree selects %2")
                   .arg(w.testDataShownFor())
                   .arg(table);

    const QTreeWidgetItem* i = w.TreeViewInterface->Selected();
    const QString iface
        = i && TProjectTree::nodeImage(i) != 0 ? QString::number(TProjectTree::nodeData(i)) : QString();
    if (w.shownInterfaceId() != iface && !(w.shownInterfaceId().isEmpty() && unreadSelected(kInterfacePage)))
        out << QStringLiteral("interface page records interface '%1', the tree selects '%2'")
                   .arg(w.shownInterfaceId(), iface);
    if (!w.shownMockInterfaceId().isEmpty() && w.shownMockInterfaceId() != iface)
        out << QStringLiteral("mock tab records interface '%1', the tree selects '%2'")
                   .arg(w.shownMockInterfaceId(), iface);
    // The mock grid shows rows of the interface it records, or none.
    const QString mock = w.shownMockInterfaceId();
    std::set<QString> mockIds;
    if (const auto* p = store.project(w.gProjectId); p && !mock.isEmpty())
        if (const auto it = p->lists.find(QStringLiteral("InterfacesDebugList/") + mock);
            it != p->lists.end())
            for (const WalkJson& r : it->second)
                mockIds.insert(walkText(r, "id"));
    for (int r = 1; r < w.gridInterfacesMoni->RowCount(); ++r) {
        const QString id = w.gridInterfacesMoni->Cells(0, r);
        if (!id.isEmpty() && !mockIds.count(id))
            out << QStringLiteral("mock grid shows reply %1, not one of interface '%2'").arg(id, mock);
    }

    const int type = w.getDictionaryType();
    const QTreeWidgetItem* d = w.TreeViewDictionary->Selected();
    const int dict = d ? TProjectTree::nodeData(d) : 0;
    const bool noneShown = w.shownDictionaryId(2) == 0 && w.shownDictionaryId(3) == 0;
    if ((w.shownDictionaryId(2) != (type == 2 ? dict : 0) || w.shownDictionaryId(3) != (type == 3 ? dict : 0))
        && !(noneShown && unreadSelected(kDictionaryPage)))
        out << QStringLiteral(
            "dictionary page records static %1 / dynamic %2, the tree selects %3 of type %4")
                   .arg(w.shownDictionaryId(2))
                   .arg(w.shownDictionaryId(3))
                   .arg(dict)
                   .arg(type);
    if (type != 2 && type != 3 && !w.gridDataDictionary->Cells(0, 1).isEmpty())
        out << QStringLiteral("dictionary grid shows rows for a root or nothing");
    return out;
}

QStringList WalkFixture::writeViolations(const std::vector<testservice::LoggedRequest>& requests)
{
    QStringList out;
    const Before& b = m_before;
    auto check = [&](const QString& op, const QString& sent, const QString& selected, const QString& shown) {
        if (sent != selected || sent != shown)
            out << QStringLiteral("%1 sent for '%2'; the tree selected '%3', the page showed '%4'")
                       .arg(op, sent, selected, shown);
    };
    const QString staticOne = b.dictionaryType == 2 ? b.dictionary : QString();
    const QString dynamicOne = b.dictionaryType == 3 ? b.dictionary : QString();
    for (const auto& r : requests) {
        const QString op = QString::fromLatin1(r.path().mid(r.path().lastIndexOf('/') + 1));
        if (op == QLatin1String("FieldsNew") || op == QLatin1String("FieldsUpdate")
            || op == QLatin1String("FieldsDelete"))
            check(op, formParam(r.body, "tableid"), b.table, b.shownTable);
        else if (op == QLatin1String("DbTestDataNewMuti"))
            check(op, formParam(r.body, "tableid"), b.table, b.shownTestData);
        else if (op == QLatin1String("DataDictionaryValueNew")
            || op == QLatin1String("DataDictionaryValueUpdate"))
            check(op, formParam(r.body, "datadictionaryid"), staticOne, b.shownStatic);
        else if (op == QLatin1String("DataDictionaryValueNewOther"))
            check(op, formParam(r.body, "datadictionaryid"), dynamicOne, b.shownDynamic);
        else if (op == QLatin1String("InterfacesDebugNew") || op == QLatin1String("InterfacesDebugUpdate"))
            check(op, formParam(r.body, "interfaceid"), b.iface, b.shownMock);
        else if (op == QLatin1String("InterfacesDetailUpdateValue"))
            check(op, formParam(r.body, "interfaceid"), b.iface, b.shownIface);
    }
    return out;
}

QStringList WalkFixture::storeViolations(const Snapshot& before, const Snapshot& after) const
{
    QStringList out;
    for (const auto& [key, fields] : before) {
        const auto allowed = m_allowed.find(key);
        const bool anything = allowed != m_allowed.end() && allowed->second.count(QStringLiteral("*"));
        if (anything)
            continue;
        const auto now = after.find(key);
        if (now == after.end()) {
            out << QStringLiteral("%1 is gone from the store").arg(key);
            continue;
        }
        for (const auto& [field, value] : fields) {
            if (allowed != m_allowed.end() && allowed->second.count(field))
                continue;
            const auto v = now->second.find(field);
            const QString was = value;
            const QString is = v == now->second.end() ? QStringLiteral("<none>") : v->second;
            if (was != is)
                out << QStringLiteral("%1 %2 changed from '%3' to '%4'")
                           .arg(key, field, was.left(120), is.left(120));
        }
    }
    return out;
}

void WalkFixture::stepClick(std::mt19937& rng, QString& what)
{
    TProjectTree* t = tree();
    t->expandAll();
    const auto nodes = t->allNodes();
    if (nodes.empty()) {
        what = QStringLiteral("click on an empty tree");
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        return;
    }
    QTreeWidgetItem* n = nodes[rng() % nodes.size()];
    what = QStringLiteral("click '%1'").arg(n->text(0));
    clickNode(t, n);
}

void WalkFixture::stepKey(std::mt19937& rng, QString& what)
{
    static const std::pair<Qt::Key, const char*> keys[] = { { Qt::Key_End, "End" }, { Qt::Key_Home, "Home" },
        { Qt::Key_PageUp, "PageUp" }, { Qt::Key_PageDown, "PageDown" }, { Qt::Key_Up, "Up" },
        { Qt::Key_Down, "Down" }, { Qt::Key_Left, "Left" }, { Qt::Key_Right, "Right" } };
    const auto& [key, name] = keys[rng() % std::size(keys)];
    what = QStringLiteral("key %1").arg(QLatin1String(name));
    tree()->setFocus();
    QTest::keyClick(tree(), key);
}

void WalkFixture::stepLetter(std::mt19937& rng, QString& what, bool inputMethod)
{
    TProjectTree* t = tree();
    const auto nodes = t->allNodes();
    QString letter = QStringLiteral("t");
    if (!nodes.empty()) {
        const QString label = nodes[rng() % nodes.size()]->text(0);
        if (!label.isEmpty())
            letter = label.left(1);
    }
    t->setFocus();
    if (inputMethod) {
        what = QStringLiteral("input method commits '%1'").arg(letter);
        QInputMethodEvent commit;
        commit.setCommitString(letter);
        QApplication::sendEvent(rng() % 2 ? static_cast<QWidget*>(t) : t->viewport(), &commit);
    } else {
        if (letter.at(0).unicode() >= 0x80)
            letter = QStringLiteral("t");
        what = QStringLiteral("type '%1'").arg(letter);
        QTest::keyClicks(t, letter);
    }
}

void WalkFixture::stepNewItem(std::mt19937& rng, QString& what)
{
    const int n = ++m_counter;
    const int p = page();
    const auto rule = treeMenuRule(p);
    struct Choice {
        const char* item;
        Fill fill;
    };
    std::vector<Choice> choices;
    if (p == kDbPage)
        choices = { { "NNewDatabase", { { "EditName", QStringLiteral("库%1").arg(n) } } },
            { "NNewTable",
                { { "EditCode", QStringLiteral("t_w%1").arg(n) },
                    { "EditName", QStringLiteral("表%1").arg(n) } } } };
    else if (p == kInterfacePage)
        choices = { { "NNewInterfaceFolder", { { "EditName", QStringLiteral("夹%1").arg(n) } } },
            { "NNewSubInterfaceFolder", { { "EditName", QStringLiteral("子夹%1").arg(n) } } },
            { "NNewInterface",
                { { "EditCode", QStringLiteral("if%1").arg(n) },
                    { "EditName", QStringLiteral("接口%1").arg(n) },
                    { "EditPath", QStringLiteral("w/") } } } };
    else
        choices = { { "NNewDictionary",
            { { "EditCode", QStringLiteral("d%1").arg(n) },
                { "EditName", QStringLiteral("字典%1").arg(n) } } } };
    const Choice& c = choices[rng() % choices.size()];
    what = QStringLiteral("新建 %1").arg(QLatin1String(c.item));
    m_driver = fillAndOk(c.fill);
    if (!menuItem(rule, c.item))
        what += QStringLiteral(" (not in the menu)");
    m_driver = nullptr;
}

void WalkFixture::stepDelete(std::mt19937& rng, QString& what)
{
    const int p = page();
    static const char* const db[] = { "NDeleteDatabase", "NDeleteTabel" };
    static const char* const iface[] = { "NDeleteInterfaceFolder", "NDeleteInterface" };
    const char* item = p == kDbPage ? db[rng() % 2]
        : p == kInterfacePage       ? iface[rng() % 2]
                                    : "NDeleteDictionary";
    QTreeWidgetItem* n = tree()->Selected();
    what = QStringLiteral("删除 %1 on '%2'").arg(QLatin1String(item), n ? n->text(0) : QString());
    allowRemoval(p, n);
    // The service deletes what it holds below the item, whether the tree
    // shows it there or not.
    const Snapshot stored = snapshot();
    std::set<QString> gone { keyOf(p, n) };
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [key, fields] : stored) {
            const auto parent = fields.find(QStringLiteral("parent"));
            if (parent == fields.end() || gone.count(key))
                continue;
            const QString pre = key.left(key.indexOf(QLatin1Char('/')) + 1)
                                    .replace(QLatin1String("table/"), "db/")
                                    .replace(QLatin1String("iface/"), "folder/");
            if (gone.count(pre + parent->second)) {
                gone.insert(key);
                allowItem(key, { QStringLiteral("*") });
                grew = true;
            }
        }
    }
    dialogs.answerYes();
    if (!menuItem(treeMenuRule(p), item))
        what += QStringLiteral(" (not in the menu)");
}

void WalkFixture::stepRename(QString& what)
{
    const int n = ++m_counter;
    const int p = page();
    QTreeWidgetItem* node = tree()->Selected();
    const char* item = nullptr;
    if (p == kDbPage)
        item = node && TProjectTree::nodeLevel(node) == 1 ? "NEditTable" : "NEditDatabase";
    else if (p == kInterfacePage)
        item = node && TProjectTree::nodeImage(node) != 0 ? "NEditInterface" : "NEditInterfaceFolder";
    else
        item = "NEditDictionary";
    what = QStringLiteral("重命名 %1 on '%2'").arg(QLatin1String(item), node ? node->text(0) : QString());
    if (const QString k = keyOf(p, node); !k.isEmpty())
        allowItem(k, { QStringLiteral("name") });
    // A user who finds the code empty types it back as the tree shows it.
    const QString code = node ? node->text(0).section(QLatin1Char(' '), 0, 0) : QString();
    m_driver = fillAndOk({ { "EditName", QStringLiteral("名%1").arg(n) }, { "EditCode?", code } });
    if (!menuItem(treeMenuRule(p), item))
        what += QStringLiteral(" (not in the menu)");
    m_driver = nullptr;
}

void WalkFixture::stepDrag(std::mt19937& rng, QString& what)
{
    TProjectTree* t = tree();
    t->expandAll();
    const auto nodes = t->allNodes();
    if (nodes.size() < 2) {
        what = QStringLiteral("drag: too few nodes");
        return;
    }
    QTreeWidgetItem* dragged = nodes[rng() % nodes.size()];
    QTreeWidgetItem* onto = nodes[rng() % nodes.size()];
    static const char* const places[] = { "above", "onto", "below" };
    const int place = int(rng() % 3);
    what = QStringLiteral("drag '%1' %2 '%3'")
               .arg(dragged->text(0), QLatin1String(places[place]), onto->text(0));
    if (const QString k = keyOf(page(), dragged); !k.isEmpty())
        allowItem(k, { QStringLiteral("parent"), QStringLiteral("type") });
    // Now and then the service takes the move but its reply says not where
    // the item went.
    m_moveUnplaced = rng() % 3 == 0;
    if (m_moveUnplaced) {
        what += QStringLiteral(" (the reply without its place)");
        for (const char* op : { "DatabaseChangeParent", "TableChangeParent", "InterfacesFolderChangeParent",
                 "InterfacesChangeParent", "DataDictionaryChangeParent" })
            service.scriptOnce(testservice::Listener::Project, QByteArray("/tarnwick/") + op,
                testservice::Reply::json(R"({"code":"ok"})"));
    }
    t->scrollToItem(onto);
    const QRect r = t->visualItemRect(onto);
    const QPoint to(t->labelRect(onto).center().x(),
        place == 0       ? r.top() + 1
            : place == 1 ? r.center().y()
                         : r.bottom() - 1);
    QTest::mousePress(t->viewport(), Qt::LeftButton, {}, t->labelRect(dragged).center());
    QTest::mouseMove(t->viewport(), to);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    service.clearScripts();
}

void WalkFixture::stepPageCommand(std::mt19937& rng, QString& what)
{
    TFormMain& w = *window;
    const int n = ++m_counter;
    const int p = page();
    const QString pre = storeKeyPrefix(w);
    if (p == kDbPage && w.PageControlTable->currentIndex() == 2 && rng() % 2) {
        what = QStringLiteral("test data 批量编辑, saved");
        if (!m_before.table.isEmpty())
            allowItem(pre + "table/" + m_before.table, { QStringLiteral("list:DbTestDataList") });
        m_driver = fillAndOk({});
        menuItem([&w] { w.enableMenuDbTestTest(); }, "NEditGridDbTest");
        m_driver = nullptr;
    } else if (p == kDbPage) {
        what = QStringLiteral("field 增加");
        if (!m_before.table.isEmpty())
            allowItem(pre + "table/" + m_before.table, { QStringLiteral("list:FieldsList") });
        m_driver = fillAndOk({ { "EditCode", QStringLiteral("f%1").arg(n) },
            { "EditName", QStringLiteral("字段%1").arg(n) } });
        menuItem([&w] { w.enableMenuDb(); }, "NNewGridDb");
        m_driver = nullptr;
    } else if (p == kInterfacePage) {
        if (!m_before.iface.isEmpty())
            allowItem(pre + "iface/" + m_before.iface,
                { QStringLiteral("list:InterfacesDebugList"), QStringLiteral("list:InterfacesList") });
        if (rng() % 2) {
            what = QStringLiteral("mock 增加");
            triggerWith("MenuItem47",
                fillAndOk({ { "EditName", QStringLiteral("回复%1").arg(n) },
                    { "EditExpressions", QStringLiteral("a=%1").arg(n) } }));
        } else {
            what = QStringLiteral("编辑参数值 on parameter tab %1").arg(w.PageControlParam->currentIndex());
            triggerWith("NEditValueIteface", [n](QDialog& d) {
                QPointer<QDialog> alive(&d);
                if (auto* grid = d.findChild<MainGrid*>())
                    for (int r = 1; r < grid->RowCount(); ++r)
                        grid->setCells(3, r, QStringLiteral("v%1").arg(n));
                if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk")))
                    ok->click();
                if (alive && alive->isVisible())
                    alive->reject();
                return int(QDialog::Accepted);
            });
        }
    } else {
        what = QStringLiteral("dictionary value 增加");
        if (!m_before.dictionary.isEmpty())
            allowItem(pre + "dict/" + m_before.dictionary,
                { QStringLiteral("list:DataDictionaryValueList"),
                    QStringLiteral("list:DataDictionaryValueListOther") });
        m_driver = fillAndOk({ { "EditCode", QStringLiteral("9%1").arg(n) },
            { "EditName", QStringLiteral("其他%1").arg(n) }, { "EditTablecode", QStringLiteral("t_order") },
            { "EditTableid", QStringLiteral("id") }, { "EditTablename", QStringLiteral("code") } });
        menuItem([&w] { w.enableMenuDictionary(); }, "NNewGridDictionary");
        m_driver = nullptr;
    }
}

void WalkFixture::stepOtherUser(std::mt19937& rng, QString& what)
{
    testservice::StoreProject* p = store.project(window->gProjectId);
    if (!p)
        return;
    WalkJson& dbs = p->lists[QStringLiteral("DatabaseList")];
    if (!dbs.is_array() || dbs.size() < 2 || rng() % 2) {
        // A field added to a table.
        std::vector<QString> tables;
        for (const WalkJson& db : dbs)
            if (db.contains("tables") && db["tables"].is_array())
                for (const WalkJson& t : db["tables"])
                    tables.push_back(walkText(t, "tableid"));
        if (tables.empty()) {
            what = QStringLiteral("another user: nothing to write");
            return;
        }
        const QString id = tables[rng() % tables.size()];
        WalkJson& fields = p->lists[QStringLiteral("FieldsList/") + id];
        if (!fields.is_array())
            fields = WalkJson::array();
        const QString fid = store.newId();
        fields.push_back(
            { { "id", fid.toStdString() }, { "code", "other_" + fid.toStdString() }, { "name", "x" },
                { "datatype", "int" }, { "length", "0" }, { "precisions", "0" }, { "primarykey", "N" },
                { "notnull", "N" }, { "defaultvalue", "" }, { "comment", "" }, { "dictionarycode", "" } });
        what = QStringLiteral("another user adds field %1 to table %2").arg(fid, id);
        return;
    }
    // A table moved to another database, as 表 t_log was.
    const std::size_t from = rng() % dbs.size();
    const std::size_t to = (from + 1 + rng() % (dbs.size() - 1)) % dbs.size();
    WalkJson& tables = dbs[from]["tables"];
    if (!tables.is_array() || tables.empty()) {
        what = QStringLiteral("another user: no table to move");
        return;
    }
    const std::size_t i = rng() % tables.size();
    WalkJson moved = tables[i];
    tables.erase(tables.begin() + std::ptrdiff_t(i));
    if (!dbs[to].contains("tables") || !dbs[to]["tables"].is_array())
        dbs[to]["tables"] = WalkJson::array();
    dbs[to]["tables"].push_back(moved);
    what = QStringLiteral("another user moves table %1 to database %2")
               .arg(walkText(moved, "tableid"), walkText(dbs[to], "databaseid"));
}

QString WalkFixture::selectionKey(int p)
{
    TFormMain& w = *window;
    const TProjectTree* t = p == kDbPage ? w.TreeViewDb
        : p == kInterfacePage            ? w.TreeViewInterface
                                         : w.TreeViewDictionary;
    const QTreeWidgetItem* n = t->Selected();
    if (!n)
        return {};
    return QStringLiteral("%1|%2|%3")
        .arg(keyOf(p, n))
        .arg(TProjectTree::nodeImage(n))
        .arg(TProjectTree::nodeData(n->parent()));
}

void WalkFixture::stepSend(QString& what)
{
    TFormMain& w = *window;
    if (page() != kInterfacePage)
        clickTab(w.PageControl, kInterfacePage);
    if (!m_echo)
        m_echo = std::make_unique<testservice::EchoServer>();
    w.EditUrl->setText(m_echo->baseAddress() + QStringLiteral("walk"));
    what = QStringLiteral("发送 on interface '%1'").arg(w.shownInterfaceId());
    w.ButtonSend->click();
    m_replyFrom = w.shownInterfaceId();
}

QStringList WalkFixture::replyViolations()
{
    TFormMain& w = *window;
    const bool shown = !w.RichEditSel->toPlainText().isEmpty() || !w.WebBrowser->toPlainText().isEmpty()
        || !w.current_sel.isEmpty();
    if (shown && w.shownInterfaceId() != m_replyFrom)
        return { QStringLiteral("the reply views show the reply of interface '%1', the page shows '%2'")
                     .arg(m_replyFrom, w.shownInterfaceId()) };
    return {};
}

// The page's reads fail once (no reply, an html page, a refusal) while a
// click, 刷新 or 新建 changes the tree.
void WalkFixture::stepFailedRead(std::mt19937& rng, QString& what)
{
    static const char* const reads[][3] = { { "FieldsList", "DbTestDataList", "DatabaseList" },
        { "InterfacesList", "InterfacesDebugList", "InterfacesFolderList" },
        { "DataDictionaryValueList", "DataDictionaryValueListOther", "DataDictionaryList" } };
    testservice::Reply closed;
    closed.closeWithoutReply = true;
    const std::pair<const char*, testservice::Reply> failures[] = { { "no reply", closed },
        { "html", hostile::htmlPage() }, { "refused", testservice::Reply::json(R"({"code":"999"})") } };
    const auto& [name, reply] = failures[rng() % std::size(failures)];
    const int p = page();
    for (const char* path : reads[p - kDbPage])
        service.scriptOnce(testservice::Listener::Project, QByteArray("/tarnwick/") + path, reply);
    QString inner;
    const int how = int(rng() % 3);
    if (how == 0)
        stepClick(rng, inner);
    else if (how == 1) {
        inner = QStringLiteral("刷新");
        window->findChild<QToolButton*>(QStringLiteral("SpeedButtonRefreshPage"))->click();
    } else
        stepNewItem(rng, inner);
    QCoreApplication::processEvents();
    service.clearScripts();
    m_unread[p] = selectionKey(p);
    what = QStringLiteral("%1, the page's reads failing (%2)").arg(inner, QLatin1String(name));
}

QStringList WalkFixture::moveViolations(const std::vector<testservice::LoggedRequest>& requests)
{
    if (!m_moveUnplaced)
        return {};
    bool moved = false;
    bool reread = false;
    for (const auto& r : requests) {
        const QByteArray op = r.path().mid(r.path().lastIndexOf('/') + 1);
        if (op.endsWith("ChangeParent"))
            moved = true;
        else if (moved
            && (op == "DatabaseList" || op == "InterfacesFolderList" || op == "DataDictionaryList"))
            reread = true;
    }
    if (moved && !reread)
        return { QStringLiteral("a move the reply did not place was not read again") };
    return {};
}

// The kind of step a roll of 0..99 makes. PELLMORA_WALK_LEAVE_OUT names kinds
// (comma-separated) that become clicks, to see what the others meet.
QString stepKind(int roll)
{
    static const std::pair<int, const char*> kinds[] = { { 3, "other" }, { 18, "click" }, { 34, "key" },
        { 39, "letter" }, { 45, "ime" }, { 50, "page" }, { 59, "subtab" }, { 66, "new" }, { 70, "delete" },
        { 74, "rename" }, { 78, "drag" }, { 81, "refresh" }, { 84, "diagram" }, { 85, "project" },
        { 88, "send" }, { 92, "fail" }, { 100, "command" } };
    static const QStringList leftOut
        = qEnvironmentVariable("PELLMORA_WALK_LEAVE_OUT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto& [below, name] : kinds)
        if (roll < below)
            return leftOut.contains(QLatin1String(name)) ? QStringLiteral("click")
                                                         : QString::fromLatin1(name);
    return QStringLiteral("command");
}

bool WalkFixture::walk(unsigned seed, int steps, QString& report)
{
    std::mt19937 rng(seed);
    TFormMain& w = startLoggedIn();
    triggerWith("N2", openProject(walkdemo::kProjectName));
    // The first activation's login and project choice, dismissed.
    m_driver = [](QDialog& d) {
        d.reject();
        return int(QDialog::Rejected);
    };
    w.FormActivate();
    m_driver = nullptr;
    w.resize(1000, 700);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) {
        report = QStringLiteral("the window never showed");
        return false;
    }
    clickTab(w.PageControl, kDbPage);
    QStringList log;
    m_counter = 0;
    m_replyFrom.clear();
    m_unread.clear();
    for (int step = 0; step < steps; ++step) {
        recordBefore();
        m_allowed.clear();
        m_unexpected.clear();
        dialogs.clear();
        service.clearLog();
        m_moveUnplaced = false;
        const int roll = int(rng() % 100);
        QString what;
        const QString onPage = QStringLiteral("[%1] ").arg(page() == kDbPage ? "库"
                : page() == kInterfacePage                                   ? "接口"
                                                                             : "字典");
        const QString kind = stepKind(roll);
        Snapshot before;
        if (kind == QLatin1String("other")) {
            stepOtherUser(rng, what);
            before = snapshot();
        } else {
            before = snapshot();
            if (kind == QLatin1String("click"))
                stepClick(rng, what);
            else if (kind == QLatin1String("key"))
                stepKey(rng, what);
            else if (kind == QLatin1String("letter") || kind == QLatin1String("ime"))
                stepLetter(rng, what, kind == QLatin1String("ime"));
            else if (kind == QLatin1String("page")) {
                const int p = kDbPage + int(rng() % 3);
                what = QStringLiteral("page %1").arg(p);
                clickTab(w.PageControl, p);
            } else if (kind == QLatin1String("subtab")) {
                QTabWidget* tabs = page() == kDbPage ? w.PageControlTable
                    : page() == kInterfacePage       ? w.PageControlParam
                                                     : nullptr;
                if (tabs) {
                    const int i = int(rng() % unsigned(tabs->count()));
                    what = QStringLiteral("sub-tab '%1'").arg(tabs->tabText(i));
                    clickTab(tabs, i);
                } else {
                    what = QStringLiteral("sub-tab: none on this page");
                }
            } else if (kind == QLatin1String("new"))
                stepNewItem(rng, what);
            else if (kind == QLatin1String("delete"))
                stepDelete(rng, what);
            else if (kind == QLatin1String("rename"))
                stepRename(what);
            else if (kind == QLatin1String("drag"))
                stepDrag(rng, what);
            else if (kind == QLatin1String("refresh")) {
                what = QStringLiteral("刷新");
                w.findChild<QToolButton*>(QStringLiteral("SpeedButtonRefreshPage"))->click();
            } else if (kind == QLatin1String("diagram")) {
                what = QStringLiteral("the diagram's 刷新");
                if (page() != kDbPage)
                    clickTab(w.PageControl, kDbPage);
                clickTab(w.PageControlTable, 1);
                w.findChild<QToolButton*>(QStringLiteral("ToolButton7"))->click();
            } else if (kind == QLatin1String("project")) {
                const QString other
                    = w.gProjectId == walkdemo::kProjectCode ? walkdemo::kShopName : walkdemo::kProjectName;
                what = QStringLiteral("open project %1").arg(other);
                triggerWith("N2", openProject(other));
            } else if (kind == QLatin1String("send"))
                stepSend(what);
            else if (kind == QLatin1String("fail"))
                stepFailedRead(rng, what);
            else
                stepPageCommand(rng, what);
        }
        QCoreApplication::processEvents();
        closeDialog();
        log << QStringLiteral("%1. %2%3").arg(step + 1).arg(onPage, what);

        QStringList violations = writeViolations(service.requests(testservice::Listener::Project));
        violations << pageViolations();
        violations << replyViolations();
        violations << moveViolations(service.requests(testservice::Listener::Project));
        violations << storeViolations(before, snapshot());
        for (const QString& d : m_unexpected)
            violations << QStringLiteral("a dialog the step did not open: %1").arg(d);
        // For a longer run: faults already known can be passed over to see
        // what else the walk meets.
        static const QRegularExpression known(qEnvironmentVariable("PELLMORA_WALK_IGNORE"));
        if (!known.pattern().isEmpty())
            violations.removeIf([](const QString& v) { return known.match(v).hasMatch(); });
        if (!violations.isEmpty()) {
            report = QStringLiteral("seed %1, step %2:\n  %3\nsteps:\n%4")
                         .arg(seed)
                         .arg(step + 1)
                         .arg(violations.join(QStringLiteral("\n  ")), log.join(QLatin1Char('\n')));
            window.reset();
            return false;
        }
    }
    window.reset();
    return true;
}

std::vector<unsigned> seedsToRun()
{
    const QString env = qEnvironmentVariable("PELLMORA_WALK_SEEDS");
    std::vector<unsigned> seeds;
    if (env.contains(QLatin1Char(','))) {
        for (const QString& s : env.split(QLatin1Char(',')))
            seeds.push_back(s.trimmed().toUInt());
        return seeds;
    }
    const unsigned count = env.isEmpty() ? 0 : env.toUInt();
    if (count == 0)
        return { 1, 2, 3 };
    for (unsigned s = 1; s <= count; ++s)
        seeds.push_back(s);
    return seeds;
}

class RandomWalkTest : public WalkFixture, public ::testing::WithParamInterface<unsigned> { };

} // namespace

TEST_P(RandomWalkTest, ThePagesFollowTheTreesAndWritesGoWhereTheyShow)
{
    const int steps = qEnvironmentVariableIsSet("PELLMORA_WALK_STEPS")
        ? qEnvironmentVariableIntValue("PELLMORA_WALK_STEPS")
        : 300;
    QString report;
    EXPECT_TRUE(walk(GetParam(), steps, report)) << report.toStdString();
}

// One test per seed, named RandomWalkTest.<name>/seed<n>.
INSTANTIATE_TEST_SUITE_P(, RandomWalkTest, ::testing::ValuesIn(seedsToRun()),
    [](const ::testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });
