// A seeded random walk of a user over the requirement, database, interface,
// dictionary and notes pages: clicks and Ctrl+clicks, keys, type-ahead,
// input-method commits, page and tab switches, items made, deleted, renamed
// and dragged through the real dialogs, refreshes, a project switch, the page
// commands, the document editor, 编辑 of the shown interface and a request
// sent to an echo server on the address the user chose, reads that fail while
// the tree changes, moves whose reply says not where the item went (stored or
// not), list entries that lack a member, and writes by another user straight
// to the store. After every step it checks that each tree shows exactly what
// its held list holds, every item under its own parent; that the page shows
// what the tree selects (or nothing, after its read failed); that each write,
// delete or move goes to that item; that a move the store took is shown where
// the store has it; that a reply shows only beside its interface and a request
// goes to the chosen address as the interface is stored; and that the store
// lost nothing nobody edited. A violation prints the seed and the steps that
// led to it.
//
//
// Writes go through a fault injector: one write in ten (PELLMORA_WALK_FAULTS
// sets N, 0 none) is taken by the store with its reply lost or answered "ok"
// alone, or refused. Other steps make a tree out of date (a read that fails
// after a drop) and then delete or drag on it, now and then after another
// user deleted or moved something of it; delete twice in a row; press the
// right button on the roots and nodes, with and without a selection, and run
// a command of the popup; write as another user (creates, deletes, renames,
// moves) on every list; run 清除垃圾表 on the stored table codes; and open
// the value picker (取值) of the field editor. After every step it also
// checks that a delete removed from the store only what the tree showed under
// the chosen item when the user answered; that nothing new is stored in
// another space or folder than the one pressed; that each tree equals the
// store after a read of it, and after a write whose reply was lost; that no
// write the store took was told as failed; that 清除垃圾表 names no stored
// table; and that the picker offers what the window holds.
//
// PELLMORA_WALK_SEEDS (a count, or a list "7,8,9") and PELLMORA_WALK_STEPS
// run a longer walk than the fixed seeds; PELLMORA_WALK_IGNORE (a regular
// expression) passes over the violations it matches, PELLMORA_WALK_LEAVE_OUT
// the kinds of step it names (see stepKind; "faults" switches the injector
// off, "otherfaults" keeps them to the trees' writes). Without
// PELLMORA_WALK_LEAVE_OUT the walk leaves out kLeftOutByDefault (below);
// PELLMORA_WALK_LEAVE_OUT=none runs every kind.
#include "MainWindowFixture.h"
#include "WalkHeldLists.h"

#include "controls/ProjectTree.h"
#include "dialogs/FormDbTestDataEdit.h"
#include "dialogs/FormDeleteSql.h"
#include "dialogs/FormFieldEdit.h"
#include "dialogs/FormFieldValue.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/FormInterfacesFolder.h"
#include "dialogs/FormNewDataDictionary.h"
#include "dialogs/FormNewDatabase.h"
#include "dialogs/FormNewDictionary.h"
#include "dialogs/FormNewDictionaryOther.h"
#include "dialogs/FormNewFields.h"
#include "dialogs/FormNewInterfaces.h"
#include "dialogs/FormNewInterfacesDebug.h"
#include "dialogs/FormNewNotes.h"
#include "dialogs/FormNewNotesFolder.h"
#include "dialogs/FormNewRequirement.h"
#include "dialogs/FormNewRequirementFolder.h"
#include "dialogs/FormNewTable.h"
#include "dialogs/FormRichEdit.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/TreeRules.h"
#include "platform/HttpTransport.h"
#include "platform/RichDoc.h"
#include "testservice/CloudServers.h"
#include "testservice/DemoDocuments.h"
#include "testservice/EchoServer.h"
#include "testservice/FaultInjector.h"
#include "testservice/HostileReplies.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QMenu>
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
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>

namespace {

// The kinds of step, and "faults", that the CI default leaves out while the
// mends they wait for are missing (PELLMORA_WALK_LEAVE_OUT replaces the list);
// today every kind runs, faults on every write included.
const char* const kLeftOutByDefault[] = { "" };

using WalkJson = nlohmann::ordered_json;
namespace walkdemo = testservice::demo;

constexpr int kRequirementPage = 0;
constexpr int kDbPage = 1;
constexpr int kInterfacePage = 2;
constexpr int kDictionaryPage = 3;
constexpr int kNotesPage = 6;
// The pages with a tree, as the page step picks them.
constexpr int kTreePages[] = { kRequirementPage, kDbPage, kInterfacePage, kDictionaryPage, kNotesPage };

constexpr int kPublicNotesRoot = 999999999;
constexpr int kPrivateNotesRoot = 999999998;
// The store key prefix of a notes root's items: the project's own, or a space's.
QString notesSpacePrefix(int root, const QString& projectPrefix)
{
    return root == kPublicNotesRoot ? QStringLiteral("S1:")
        : root == kPrivateNotesRoot ? QStringLiteral("S0:")
                                    : projectPrefix;
}

const char* const kDialogClasses[] = { "TFormNewDatabase", "TFormNewTable", "TFormInterfacesFolder",
    "TFormNewInterfaces", "TFormNewDataDictionary", "TFormNewFields", "TFormNewDictionary",
    "TFormNewDictionaryOther", "TFormNewInterfacesDebug", "TFormInterfaceValue", "TFormDbTestDataEdit",
    "TFormNewRequirementFolder", "TFormNewRequirement", "TFormNewNotesFolder", "TFormNewNotes",
    "TFormRichEdit", "TFormDeleteSql", "TFormFieldEdit" };

// The store as items and their fields: "table/101" -> {"name" -> "...", ...}.
// Lists that belong to one item (a table's fields, a dictionary's values, an
// interface's mock replies) are a field "list:<operation>" of that item.
using Snapshot = std::map<QString, std::map<QString, QString>>;

QString walkText(const WalkJson& o, const char* key)
{
    return testservice::Store::member(o, key);
}

// Requirement folders "rf/", requirements "req/", notes folders "nf/" and
// notes "note/", each with its parent and name (and its document).
void snapshotDocuments(Snapshot& s, const QString& pre, const WalkJson* requirements, const WalkJson* notes)
{
    struct Shape {
        const WalkJson* list;
        const char *folder, *folderId, *folderName, *items, *item, *itemId, *itemName;
    };
    const Shape shapes[] = {
        { requirements, "rf/", "requirementfolderid", "requirementfoldername", "requirements", "req/",
            "requirementid", "requirementname" },
        { notes, "nf/", "notesfolderid", "notesfoldername", "notess", "note/", "notesid", "notesname" },
    };
    for (const Shape& k : shapes) {
        if (!k.list)
            continue;
        for (const WalkJson& f : *k.list) {
            const QString id = walkText(f, k.folderId);
            s[pre + k.folder + id]
                = { { "parent", walkText(f, "pareantid") }, { "name", walkText(f, k.folderName) } };
            if (f.contains(k.items) && f[k.items].is_array())
                for (const WalkJson& i : f[k.items]) {
                    auto& item = s[pre + k.item + walkText(i, k.itemId)];
                    item = { { "parent", id }, { "name", walkText(i, k.itemName) } };
                    // An entry that lacks its document's member holds no known document.
                    if (i.contains("content"))
                        item[QStringLiteral("content")] = walkText(i, "content");
                }
        }
    }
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
    snapshotDocuments(s, pre, list("RequirementFolderList"), list("NotesFolderList"));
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

// A parameter of a request, from its form body or its query.
QString requestParam(const testservice::LoggedRequest& r, const char* key)
{
    if (r.method == "POST")
        return formParam(r.body, key);
    const QUrlQuery q(QString::fromUtf8(r.query()));
    return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// The operation a request names: the last part of its path.
QByteArray opOf(const testservice::LoggedRequest& r)
{
    return r.path().mid(r.path().lastIndexOf('/') + 1);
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
        DialogFactory::add<TFormNewRequirementFolder>();
        DialogFactory::add<TFormNewRequirement>();
        DialogFactory::add<TFormNewNotesFolder>();
        DialogFactory::add<TFormNewNotes>();
        DialogFactory::add<TFormRichEdit>();
        DialogFactory::add<TFormDeleteSql>();
        DialogFactory::add<TFormFieldEdit>();
        // The documents go to and come from the demo's token server and
        // object store.
        testservice::demo::putDocuments(m_cloud);
        HttpTransport::setInstance(&m_redirect);
        // A move the store takes may be answered without its place, or not
        // at all, as the step says.
        // Any write may meet a fault first (see m_faults); what the store
        // itself answered is noted for the checks.
        service.setBackend(m_faults.wrap([this](const testservice::LoggedRequest& r) {
            std::optional<testservice::Reply> answer = store.handle(r);
            const int how = m_movesAnswered.load();
            if (answer && how != 0 && r.path().endsWith("ChangeParent")
                && answer->body.contains(R"("code":"ok")")) {
                if (how == 1)
                    *answer = testservice::Reply::json(R"({"code":"ok"})");
                else
                    answer->closeWithoutReply = true;
            }
            if (answer) {
                Answered a { r.path().mid(r.path().lastIndexOf('/') + 1), requestParam(r, "projectid"),
                    testservice::FaultInjector::isWrite(r), answer->body.contains(R"("code":"ok")") };
                std::lock_guard lock(m_answeredMutex);
                m_answered.push_back(a);
            }
            return answer;
        }));
        // Every dialog goes to the driver the step named; one the step did not
        // expect is closed unsaved and noted.
        m_previous = ModalRunner::setHook([this](QDialog& d) {
            // The value picker is kept for the run, as the program keeps it.
            if (d.objectName() != QLatin1String("TFormFieldValue"))
                m_dialogs << QPointer<QDialog>(&d);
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
        // What a delete may remove is what the tree shows under the chosen
        // item while the question is asked.
        dialogs.onCall = [this](const DialogCall& c) {
            if (m_deleting && c.text == QStringLiteral("确定要删除吗？"))
                noteDeleteAsked();
        };
    }

    void TearDown() override
    {
        ModalRunner::setHook(m_previous);
        closeDialog();
        window.reset();
        HttpTransport::setInstance(nullptr);
        store.attach(service);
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
        return page == kDbPage         ? window->TreeViewDb
            : page == kInterfacePage   ? window->TreeViewInterface
            : page == kRequirementPage ? window->TreeViewRequirement
            : page == kNotesPage       ? window->TreeViewNotes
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
        for (const QPointer<QDialog>& d : std::as_const(m_dialogs))
            if (d)
                delete d.data();
        m_dialogs.clear();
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
        return p == kDbPage         ? std::function<void()>([w] { w->showPopMenuDatabase(); })
            : p == kInterfacePage   ? std::function<void()>([w] { w->showPopMenuInterface(); })
            : p == kRequirementPage ? std::function<void()>([w] { w->showPopMenuRequirement(); })
            : p == kNotesPage       ? std::function<void()>([w] { w->showPopMenuNotes(); })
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
        // The public and private note spaces.
        for (const auto& [space, prefix] :
            { std::pair { "pm000000000000000001", "S1:" }, std::pair { "pm000000000000000000", "S0:" } }) {
            const auto it = store.sharedLists.find(QLatin1String(space) + QStringLiteral("/NotesFolderList"));
            if (it != store.sharedLists.end() && it->second.is_array())
                snapshotDocuments(all, QLatin1String(prefix), nullptr, &it->second);
        }
        return all;
    }
    QStringList storeViolations(const Snapshot& before, const Snapshot& after) const;

    // The steps.
    void stepClick(std::mt19937& rng, QString& what);
    void stepKey(std::mt19937& rng, QString& what);
    void stepLetter(std::mt19937& rng, QString& what, bool inputMethod);
    void stepNewItem(std::mt19937& rng, QString& what);
    // False when the command was not there to run.
    bool stepDelete(std::mt19937& rng, QString& what);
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
        return (it != m_unread.end() && !it->second.isEmpty() && it->second == selectionKey(p))
            || selectedGone(p);
    }
    // The tree, not read since another user removed the selected item, still
    // shows it: the page's read finds nothing of it, and shows nothing.
    bool selectedGone(int p)
    {
        const QString k = selectionKey(p).section(QLatin1Char('|'), 0, 0);
        return !k.isEmpty() && !snapshot().count(k);
    }
    // The drag's move reply was sent without its place: the tree reads again.
    bool m_moveUnplaced = false;
    QStringList moveViolations(const std::vector<testservice::LoggedRequest>& requests);

    // The document trees.
    static bool isDocumentPage(int p) { return p == kRequirementPage || p == kNotesPage; }
    // Each tree against its held list, every item under its own parent.
    QStringList heldViolations();
    // The document pages show the document of the selected item, or nothing.
    QStringList documentPageViolations();
    // The text of a stored document object, empty when there is none.
    QString documentText(const QString& object);
    std::map<QString, QString> m_documentTexts;
    // The editor's driver: types a line and saves with 确定.
    ModalRunner::Hook editorDriver(int n);
    void stepDocumentEdit(QString& what);
    void stepDoubleClickRoot(std::mt19937& rng, QString& what);
    // A list entry of the open project loses a member, in the store and in
    // the list the window holds (as the last read brought it).
    void stepLackMember(std::mt19937& rng, QString& what);
    // The sender: the user chooses an address; 编辑 of the shown interface.
    void stepChooseAddress(std::mt19937& rng, QString& what);
    void stepEditInterfaceAndSend(std::mt19937& rng, QString& what);
    QStringList sendViolations();
    std::unique_ptr<testservice::EchoServer> m_echoOther;
    QString m_chosenAddress;
    bool m_sent = false;
    QString m_sentInterface;
    // How the store's answer to a move is given (0 as stored, 1 without its
    // place, 2 no answer); read on the service's thread.
    std::atomic<int> m_movesAnswered { 0 };
    // The dragged node's store key and the store's parent of it before the step.
    QString m_dragKey;
    // A move the store took is shown where the store has it, still selected.
    QStringList storedMoveViolations(const Snapshot& before, const Snapshot& after);
    // The step made the page's reads fail.
    bool m_readsFailing = false;
    // Selected document nodes before the step (store keys).
    QString m_requirementBefore, m_notesBefore;
    QStringList documentWriteViolations(
        const std::vector<testservice::LoggedRequest>& requests, const Snapshot& before);
    // The store key of the node of tree page p whose kind and id a request names.
    testservice::CloudServers m_cloud;
    testservice::PortRedirectTransport m_redirect { HttpTransport::instance(), 8024,
        m_cloud.port(testservice::CloudListener::Token) };

    ModalRunner::Hook m_previous;
    ModalRunner::Hook m_driver;
    QList<QPointer<QDialog>> m_dialogs;
    QStringList m_unexpected;
    int m_counter = 0;

    // Faults on the writes; reseeded by each walk.
    testservice::FaultInjector m_faults;
    // What the store itself answered during the step, in order (written on
    // the service's threads).
    struct Answered {
        QByteArray op;
        QString project;
        bool write = false;
        bool ok = false;
    };
    std::mutex m_answeredMutex;
    std::vector<Answered> m_answered;
    std::vector<Answered> answered()
    {
        std::lock_guard lock(m_answeredMutex);
        return m_answered;
    }
    void clearAnswered()
    {
        std::lock_guard lock(m_answeredMutex);
        m_answered.clear();
    }
    // Violations a step finds itself, at the moment it can see them.
    QStringList m_stepViolations;

    // A tree delete is under way: its question records what the tree shows.
    bool m_deleting = false;
    QStringList m_deleteAsked;
    void noteDeleteAsked();
    // Runs a tree delete (the menu's item, or the Delete key) on page p.
    bool runDelete(const std::function<void()>& command);

    // The node a command was given for: the one pressed with the right
    // button, or the selection of a menu step.
    struct Pressed {
        bool valid = false;
        int page = -1;
        QString key; // its store key (empty for a root)
        QString id;
        bool container = false;
        QString parent; // its parent's id ("0" at the top)
        QString root; // its top-level node's id
        QString space; // the store key prefix of its space
    } m_pressed;
    void notePressed(int p, QTreeWidgetItem* n);
    QStringList placeViolations(const Snapshot& before, const Snapshot& after) const;
    // Store keys another user made during the step.
    std::set<QString> m_otherMade;
    // Lists a window other than the trees read during the step (清除垃圾表,
    // the value picker): such a read does not rebuild a tree.
    std::set<QByteArray> m_otherReads;

    // The extended checks.
    QStringList toldFailedViolations();
    QStringList treeStoreViolations();
    QStringList treeAgainstStore(int p, const QTreeWidgetItem* notesRoot, const QString& why);

    // Another user's create, delete, rename or move on a list of page p (any
    // tree page when -1); the keys it touched.
    std::set<QString> otherUserChange(std::mt19937& rng, int p, bool deleteOrMove, QString& what);
    // The tree of page p reads nothing once: its list read fails as the
    // roll says; the name of the failure.
    QString failTreeRead(std::mt19937& rng, int p);
    void stepStale(std::mt19937& rng, QString& what);
    void stepRightPress(std::mt19937& rng, QString& what);
    void runPopupCommand(QAction* a, QString& what);
    void stepDeleteSql(QString& what);
    ModalRunner::Hook deleteSqlDriver();
    void stepPicker(QString& what);
    // The drag of the last stepDrag was dropped (the drop went to the window).
    bool m_dropped = false;
    int m_forcedMoveAnswer = -1;
    // Every item dragged in the step (a step may drag twice), and every item
    // a command of the step was given for.
    std::set<QString> m_draggedKeys;
    std::set<QString> m_pointedKeys;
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
    if (p == kRequirementPage)
        return pre + (container ? "rf/" : "req/") + id;
    if (p == kNotesPage) {
        const QTreeWidgetItem* root = n;
        while (root->parent())
            root = root->parent();
        if (root == n)
            return {};
        return notesSpacePrefix(TProjectTree::nodeData(root), pre) + (container ? "nf/" : "note/") + id;
    }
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
    m_requirementBefore = keyOf(kRequirementPage, w.TreeViewRequirement->Selected());
    m_notesBefore = keyOf(kNotesPage, w.TreeViewNotes->Selected());
}

QStringList WalkFixture::heldViolations()
{
    TFormMain& w = *window;
    QStringList out;
    auto compare = [&](const char* name, const QStringList& shown, const QStringList& held) {
        if (const QString d = walkheld::difference(shown, held); !d.isEmpty())
            out << QStringLiteral("the %1 tree is not its held list: %2").arg(QLatin1String(name), d);
    };
    compare("database", walkheld::shownBelow(*w.TreeViewDb, nullptr), walkheld::heldDb(w.gJsonDb));
    compare("interface", walkheld::shownBelow(*w.TreeViewInterface, nullptr),
        walkheld::heldFolders(
            walkheld::dataOf(w.gJsonInterfacesFolder), 0, "folderid", "interfaces", "interfaceid", 2));
    if (w.TreeViewDictionary->topLevelItemCount() > 0)
        compare("dictionary", walkheld::shownBelow(*w.TreeViewDictionary, nullptr),
            walkheld::heldDictionary(w.gJsonDataDictionary));
    compare("requirement", walkheld::shownBelow(*w.TreeViewRequirement, nullptr),
        walkheld::heldFolders(walkheld::dataOf(w.gJsonRequirementFolder), 0, "requirementfolderid",
            "requirements", "requirementid"));
    // Each notes root against its own held list.
    for (int i = 0; i < w.TreeViewNotes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* root = w.TreeViewNotes->topLevelItem(i);
        const int id = TProjectTree::nodeData(root);
        const JsonRef& held = id == kPublicNotesRoot ? w.gJsonNotesFolderPublic
            : id == kPrivateNotesRoot                ? w.gJsonNotesFolderPrivate
                                                     : w.gJsonNotesFolder;
        const QString d = walkheld::difference(walkheld::shownBelow(*w.TreeViewNotes, root),
            walkheld::heldFolders(walkheld::dataOf(held), id, "notesfolderid", "notess", "notesid"));
        if (!d.isEmpty())
            out << QStringLiteral("the notes root %1 is not its held list: %2").arg(id).arg(d);
    }
    return out;
}

QString WalkFixture::documentText(const QString& object)
{
    if (object.isEmpty())
        return {};
    const auto known = m_documentTexts.find(object);
    if (known != m_documentTexts.end())
        return known->second;
    QString text;
    if (const auto bytes = m_cloud.object(object)) {
        QTextDocument doc;
        if (RichDoc::loadBytes(*bytes, doc) == RichDoc::LoadResult::Loaded)
            text = doc.toPlainText();
    }
    m_documentTexts[object] = text;
    return text;
}

QStringList WalkFixture::documentPageViolations()
{
    TFormMain& w = *window;
    QStringList out;
    const Snapshot now = snapshot();
    for (const int p : { kRequirementPage, kNotesPage }) {
        const QString shown
            = (p == kRequirementPage ? w.RichViewEditRequirement : w.RichViewEditNotes)->toPlainText();
        if (shown.isEmpty())
            continue;
        const QTreeWidgetItem* n = treeOf(p)->Selected();
        const QString key = keyOf(p, n);
        const auto item = now.find(key);
        // An item another user deleted meanwhile: the window cannot know.
        if (n && !key.isEmpty() && item == now.end())
            continue;
        if (item != now.end() && !TProjectTree::isContainer(n)
            && !item->second.count(QStringLiteral("content")))
            continue;
        const QString stored = n && !TProjectTree::isContainer(n) && item != now.end()
            ? documentText(item->second.at(QStringLiteral("content")))
            : QString();
        // A document of the older format shows a notice instead.
        if (shown != stored && shown != RichDoc::oldFormatNotice())
            out << QStringLiteral("the %1 page shows '%2', the tree selects '%3' whose document is '%4'")
                       .arg(p == kRequirementPage ? "requirement" : "notes", shown.left(40), key,
                           stored.left(40));
    }
    return out;
}

QStringList WalkFixture::documentWriteViolations(
    const std::vector<testservice::LoggedRequest>& requests, const Snapshot& before)
{
    struct Op {
        const char* path;
        bool notes;
        const char* kind; // the store key's kind
        const char* key; // the id's parameter
    };
    static const Op ops[] = {
        { "RequirementFolderDelete", false, "rf/", "requirementfolderid" },
        { "RequirementDelete", false, "req/", "requirementid" },
        { "RequirementFolderUpdate", false, "rf/", "requirementfolderid" },
        { "RequirementUpdate", false, "req/", "requirementid" },
        { "RequirementUpdateContent", false, "req/", "requirementid" },
        { "RequirementFolderChangeParent", false, "rf/", "sourceId" },
        { "RequirementChangeParent", false, "req/", "sourceId" },
        { "NotesFolderDelete", true, "nf/", "notesfolderid" },
        { "NotesDelete", true, "note/", "notesid" },
        { "NotesFolderUpdate", true, "nf/", "notesfolderid" },
        { "NotesUpdate", true, "note/", "notesid" },
        { "NotesUpdateContent", true, "note/", "notesid" },
        { "NotesFolderChangeParent", true, "nf/", "sourceId" },
        { "NotesChangeParent", true, "note/", "sourceId" },
    };
    QStringList out;
    const QString pre = storeKeyPrefix(*window);
    for (const auto& r : requests) {
        const QByteArray path = r.path().mid(r.path().lastIndexOf('/') + 1);
        for (const Op& op : ops) {
            if (path != op.path)
                continue;
            const QString project = formParam(r.body, "projectid");
            const QString space = !op.notes                        ? pre
                : project == QLatin1String("pm000000000000000001") ? QStringLiteral("S1:")
                : project == QLatin1String("pm000000000000000000") ? QStringLiteral("S0:")
                                                                   : pre;
            const QString sent = space + op.kind + formParam(r.body, op.key);
            // The content of an item made in this step is its own.
            if (!before.count(sent))
                continue;
            const bool move = QByteArray(op.path).endsWith("ChangeParent");
            const QString shown = move ? m_dragKey : op.notes ? m_notesBefore : m_requirementBefore;
            if (sent != shown && !(move ? m_draggedKeys.count(sent) : m_pointedKeys.count(sent)))
                out << QStringLiteral("%1 sent for '%2'; the tree %3 '%4'")
                           .arg(QLatin1String(op.path), sent, move ? "dragged" : "selected", shown);
        }
    }
    return out;
}

QStringList WalkFixture::storedMoveViolations(const Snapshot& before, const Snapshot& after)
{
    if (m_dragKey.isEmpty())
        return {};
    const auto was = before.find(m_dragKey);
    const auto is = after.find(m_dragKey);
    if (was == before.end() || is == after.end() || !is->second.count(QStringLiteral("name")))
        return {};
    const auto parentOf = [](const std::map<QString, QString>& fields) {
        const auto it = fields.find(QStringLiteral("parent"));
        return it == fields.end() ? QString() : it->second;
    };
    const QString parent = parentOf(is->second);
    if (parentOf(was->second) == parent)
        return {};
    // The store took the move: the tree shows it there, still selected, and
    // nobody is told it failed.
    QStringList out;
    const int p = page();
    const QTreeWidgetItem* shown = nullptr;
    for (QTreeWidgetItem* n : tree()->allNodes())
        if (keyOf(p, n) == m_dragKey)
            shown = n;
    const QString shownParent = shown ? QString::number(TProjectTree::nodeData(shown->parent())) : QString();
    // With the read after the move failing, the tree stays as it was and the
    // user is told.
    const bool keptAndTold
        = m_readsFailing && shownParent == parentOf(was->second) && !dialogs.texts().isEmpty();
    if (!shown)
        out << QStringLiteral("%1, moved under %2 in the store, is not in the tree").arg(m_dragKey, parent);
    else if (shownParent != parent && !keptAndTold)
        out << QStringLiteral("%1, moved under %2 in the store, is shown under %3")
                   .arg(m_dragKey, parent)
                   .arg(TProjectTree::nodeData(shown->parent()));
    else if (keyOf(p, tree()->Selected()) != m_dragKey)
        out << QStringLiteral("%1, moved in the store, is no longer selected ('%2' is)")
                   .arg(m_dragKey, keyOf(p, tree()->Selected()));
    if (!m_readsFailing && dialogs.texts().contains(QStringLiteral("移动节点失败")))
        out << QStringLiteral("%1 was moved in the store, the user was told \"移动节点失败\"").arg(m_dragKey);
    return out;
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
        // An item whose own fields are gone (a list of it may stay) is gone.
        const bool emptied = now != after.end() && fields.count(QStringLiteral("name"))
            && !now->second.count(QStringLiteral("name"));
        if (now == after.end() || emptied) {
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
    // Now and then a Ctrl+click, most often on the selected node, which
    // takes the selection away.
    if (rng() % 5 == 0) {
        QTreeWidgetItem* n = t->Selected() && rng() % 3 ? t->Selected() : nodes[rng() % nodes.size()];
        what = QStringLiteral("Ctrl+click '%1'").arg(n->text(0));
        t->scrollToItem(n);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, t->labelRect(n).center());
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
    else if (p == kRequirementPage)
        choices = { { "NNewRequirementFolder", { { "EditName", QStringLiteral("需夹%1").arg(n) } } },
            { "NNewSubRequirementFolder", { { "EditName", QStringLiteral("子需夹%1").arg(n) } } },
            { "NNewRequirement", { { "EditName", QStringLiteral("需求%1").arg(n) } } } };
    else if (p == kNotesPage)
        choices = { { "NNewNotesFolder", { { "EditName", QStringLiteral("笔夹%1").arg(n) } } },
            { "NNewSubNotesFolder", { { "EditName", QStringLiteral("子笔夹%1").arg(n) } } },
            { "NNewNotes", { { "EditName", QStringLiteral("笔记%1").arg(n) } } } };
    else
        choices = { { "NNewDictionary",
            { { "EditCode", QStringLiteral("d%1").arg(n) },
                { "EditName", QStringLiteral("字典%1").arg(n) } } } };
    const Choice& c = choices[rng() % choices.size()];
    what = QStringLiteral("新建 %1").arg(QLatin1String(c.item));
    notePressed(p, tree()->Selected());
    m_driver = fillAndOk(c.fill);
    // A new document opens the editor: a line typed and saved.
    if (isDocumentPage(p) && !QByteArray(c.item).contains("Folder"))
        m_driver = [this, fill = c.fill, n](QDialog& d) {
            m_driver = editorDriver(n);
            const int result = fillAndOk(fill)(d);
            m_driver = nullptr;
            return result;
        };
    if (!menuItem(rule, c.item))
        what += QStringLiteral(" (not in the menu)");
    m_driver = nullptr;
}

bool WalkFixture::stepDelete(std::mt19937& rng, QString& what)
{
    const int p = page();
    static const char* const db[] = { "NDeleteDatabase", "NDeleteTabel" };
    static const char* const iface[] = { "NDeleteInterfaceFolder", "NDeleteInterface" };
    static const char* const requirement[] = { "NDeleteRequirementFolder", "NDeleteRequirement" };
    static const char* const notes[] = { "NDeleteNotesFolder", "NDeleteNotes" };
    const char* item = p == kDbPage ? db[rng() % 2]
        : p == kInterfacePage       ? iface[rng() % 2]
        : p == kRequirementPage     ? requirement[rng() % 2]
        : p == kNotesPage           ? notes[rng() % 2]
                                    : "NDeleteDictionary";
    QTreeWidgetItem* n = tree()->Selected();
    // Now and then the Delete key, which asks the same question.
    const bool key = rng() % 4 == 0;
    what = QStringLiteral("%1 on '%2'")
               .arg(key ? QStringLiteral("the Delete key") : QStringLiteral("删除 ") + QLatin1String(item),
                   n ? n->text(0) : QString());
    notePressed(p, n);
    // The document delete goes to what the tree selects as the command runs.
    m_pointedKeys.insert(keyOf(p, n));
    // What may go is what the tree shows under the item when the question
    // is answered (noteDeleteAsked).
    bool ran = true;
    runDelete([&] {
        if (key) {
            // The key deletes only what its rule lets it (not an interface
            // two levels down, for one).
            using treerules::TreeKind;
            const TreeKind kind = p == kDbPage ? TreeKind::Db
                : p == kInterfacePage         ? TreeKind::Interface
                : p == kRequirementPage       ? TreeKind::Requirement
                : p == kNotesPage             ? TreeKind::Notes
                                              : TreeKind::Dictionary;
            // Nor where the user may not change the tree.
            const bool mayChange = !window->isReadonly(treerules::rightsArea(kind), QStringLiteral("u"))
                && (kind != TreeKind::Notes || window->hasNotesPublicAuthor());
            ran = mayChange
                && treerules::deleteKeyOp(kind, n != nullptr, TProjectTree::nodeLevel(n), TProjectTree::nodeImage(n))
                    != treerules::DeleteOp::None;
            tree()->setFocus();
            QTest::keyClick(tree(), Qt::Key_Delete);
        } else if (!menuItem(treeMenuRule(p), item)) {
            what += QStringLiteral(" (not in the menu)");
            ran = false;
        }
    });
    return ran;
}

bool WalkFixture::runDelete(const std::function<void()>& command)
{
    const qsizetype asked = m_deleteAsked.size();
    dialogs.answerYes();
    m_deleting = true;
    command();
    m_deleting = false;
    return m_deleteAsked.size() > asked;
}

void WalkFixture::noteDeleteAsked()
{
    const int p = page();
    QTreeWidgetItem* n = tree()->Selected();
    allowRemoval(p, n);
    m_deleteAsked << (n ? QStringLiteral("%1 '%2'").arg(keyOf(p, n), n->text(0)) : QStringLiteral("nothing"));
}

void WalkFixture::notePressed(int p, QTreeWidgetItem* n)
{
    m_pressed = {};
    if (!n)
        return;
    const QTreeWidgetItem* top = n;
    while (top->parent())
        top = top->parent();
    m_pressed.valid = true;
    m_pressed.page = p;
    m_pressed.key = keyOf(p, n);
    m_pressed.id = QString::number(TProjectTree::nodeData(n));
    m_pressed.container = TProjectTree::isContainer(n);
    m_pressed.parent = n->parent() ? QString::number(TProjectTree::nodeData(n->parent())) : QStringLiteral("0");
    m_pressed.root = QString::number(TProjectTree::nodeData(top));
    const QString pre = storeKeyPrefix(*window);
    m_pressed.space = p == kNotesPage ? notesSpacePrefix(TProjectTree::nodeData(top), pre) : pre;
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
    else if (p == kRequirementPage)
        item = node && TProjectTree::nodeImage(node) != 0 ? "NEditRequirement" : "NEditRequirementFolder";
    else if (p == kNotesPage)
        item = node && TProjectTree::nodeImage(node) != 0 ? "NEditNotes" : "NEditNotesFolder";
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
    m_dragKey = keyOf(page(), dragged);
    m_draggedKeys.insert(m_dragKey);
    if (!m_dragKey.isEmpty())
        allowItem(m_dragKey, { QStringLiteral("parent"), QStringLiteral("type") });
    // Now and then the reply says not where the item went: with the move
    // not stored, or stored (answered without its place, or not at all).
    const int roll = int(rng() % 6);
    const int answer = m_forcedMoveAnswer >= 0 ? m_forcedMoveAnswer : roll;
    m_moveUnplaced = answer < 3;
    if (answer == 0) {
        what += QStringLiteral(" (the reply without its place, not stored)");
        for (const char* op : { "DatabaseChangeParent", "TableChangeParent", "InterfacesFolderChangeParent",
                 "InterfacesChangeParent", "DataDictionaryChangeParent", "RequirementFolderChangeParent",
                 "RequirementChangeParent" })
            service.scriptOnce(testservice::Listener::Project, QByteArray("/tarnwick/") + op,
                testservice::Reply::json(R"({"code":"ok"})"));
        for (const char* op : { "NotesFolderChangeParent", "NotesChangeParent" })
            service.scriptOnce(testservice::Listener::Manage, QByteArray("/qzmanage/") + op,
                testservice::Reply::json(R"({"code":"ok"})"));
    } else if (answer <= 2) {
        what += answer == 1 ? QStringLiteral(" (stored, the reply without its place)")
                            : QStringLiteral(" (stored, no reply)");
        m_movesAnswered = answer;
    }
    const std::size_t answersBefore = answered().size();
    const std::size_t requestsBefore = service.requests().size();
    t->scrollToItem(onto);
    const QRect r = t->visualItemRect(onto);
    // Above and below are offered left of the label (over the indent or the
    // picture), onto over the label.
    const QRect label = t->labelRect(onto);
    const QPoint to(place == 1 ? label.center().x() : std::max(r.left(), label.left() - 4),
        place == 0       ? r.top() + 1
            : place == 1 ? r.center().y()
                         : r.bottom() - 1);
    // Whether the tree took the drop (the window's drop handler ran).
    bool dropped = false;
    const auto drop = t->onDragDrop;
    t->onDragDrop = [&dropped, drop](QTreeWidgetItem* target, const QPoint& pos) {
        dropped = true;
        if (drop)
            drop(target, pos);
    };
    QTest::mousePress(t->viewport(), Qt::LeftButton, {}, t->labelRect(dragged).center());
    QTest::mouseMove(t->viewport(), to);
    QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, to);
    t->onDragDrop = drop;
    m_dropped = dropped;
    if (dropped)
        what += QStringLiteral(" (dropped)");
    QCoreApplication::processEvents();
    bool refused = false;
    const auto storeAnswers = answered();
    for (std::size_t i = answersBefore; i < storeAnswers.size(); ++i)
        if (storeAnswers[i].op.endsWith("ChangeParent") && !storeAnswers[i].ok) {
            refused = true;
            what += QStringLiteral(" (the store refused %1)").arg(QString::fromLatin1(storeAnswers[i].op));
        }
    // A drop of an item another user removed is not kept in the tree, unless
    // the read of the tree after it failed.
    static const char* const treeLists[] = { "RequirementFolderList", "DatabaseList", "InterfacesFolderList",
        "DataDictionaryList", "", "", "NotesFolderList" };
    const QByteArray listOp = treeLists[page()];
    int listReads = 0;
    int listAnswers = 0;
    const auto requests = service.requests();
    for (std::size_t i = requestsBefore; i < requests.size(); ++i)
        listReads += opOf(requests[i]) == listOp;
    for (std::size_t i = answersBefore; i < storeAnswers.size(); ++i)
        listAnswers += storeAnswers[i].op == listOp && storeAnswers[i].ok;
    if (refused && listReads == listAnswers && !m_dragKey.isEmpty() && !snapshot().count(m_dragKey))
        for (QTreeWidgetItem* n : t->allNodes())
            if (keyOf(page(), n) == m_dragKey) {
                m_stepViolations << QStringLiteral("%1, gone from the store, was dropped and is still shown")
                                        .arg(m_dragKey);
                break;
            }
    service.clearScripts();
    m_movesAnswered = 0;
}

ModalRunner::Hook WalkFixture::editorDriver(int n)
{
    return [this, n](QDialog& d) {
        QPointer<QDialog> alive(&d);
        if (auto* edit = d.findChild<QTextEdit*>(QStringLiteral("RichViewEdit"))) {
            edit->moveCursor(QTextCursor::End);
            edit->insertPlainText(QStringLiteral("第%1行").arg(n));
        }
        if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk")))
            ok->click();
        // A save that failed asks before what was typed is given up.
        if (alive && alive->isVisible()) {
            dialogs.answerYes();
            alive->reject();
        }
        return alive ? alive->result() : int(QDialog::Accepted);
    };
}

// 编辑 of the shown document, saved.
void WalkFixture::stepDocumentEdit(QString& what)
{
    TFormMain& w = *window;
    const int n = ++m_counter;
    const bool requirement = page() == kRequirementPage;
    const QTreeWidgetItem* node = tree()->Selected();
    what = QStringLiteral("编辑 the document of '%1'").arg(node ? node->text(0) : QString());
    if (const QString k = keyOf(page(), node); !k.isEmpty())
        allowItem(k, { QStringLiteral("content") });
    m_driver = editorDriver(n);
    const bool run = requirement
        ? menuItem([&w] { w.enableMenuEditRequirement(); }, "NPopPopupMenuRichViewEditRequirementEdit")
        : menuItem([&w] { w.enableMenuEditNotes(); }, "NpopRichViewEditNotesEdit");
    if (!run)
        what += QStringLiteral(" (not in the menu)");
    m_driver = nullptr;
}

void WalkFixture::stepDoubleClickRoot(std::mt19937& rng, QString& what)
{
    TProjectTree* t = window->TreeViewNotes;
    if (t->topLevelItemCount() == 0) {
        what = QStringLiteral("double-click: no notes root");
        return;
    }
    QTreeWidgetItem* root = t->topLevelItem(int(rng() % unsigned(t->topLevelItemCount())));
    what = QStringLiteral("double-click '%1'").arg(root->text(0));
    t->scrollToItem(root);
    const QPoint at = t->labelRect(root).center();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, at);
}

void WalkFixture::stepLackMember(std::mt19937& rng, QString& what)
{
    TFormMain& w = *window;
    testservice::StoreProject* p = store.project(w.gProjectId);
    if (!p)
        return;
    struct Shape {
        const char* list;
        const char* items;
        const char* itemId;
        const char* member; // one the tree's build does not need
        JsonRef* held;
    };
    const Shape shapes[] = {
        { "RequirementFolderList", "requirements", "requirementid", "basetime", &w.gJsonRequirementFolder },
        { "RequirementFolderList", "requirements", "requirementid", "version", &w.gJsonRequirementFolder },
        { "NotesFolderList", "notess", "notesid", "content", &w.gJsonNotesFolder },
        { "DatabaseList", "tables", "tableid", "position", &w.gJsonDb },
        { "InterfacesFolderList", "interfaces", "interfaceid", "basetime", &w.gJsonInterfacesFolder },
    };
    const Shape& k = shapes[rng() % std::size(shapes)];
    WalkJson& folders = p->lists[QString::fromLatin1(k.list)];
    std::vector<WalkJson*> entries;
    if (folders.is_array())
        for (WalkJson& f : folders)
            if (f.contains(k.items) && f[k.items].is_array())
                for (WalkJson& i : f[k.items])
                    if (i.is_object())
                        entries.push_back(&i);
    if (entries.empty()) {
        what = QStringLiteral("a list entry lacks a member: none in %1").arg(QLatin1String(k.list));
        return;
    }
    WalkJson& entry = *entries[rng() % entries.size()];
    const QString id = walkText(entry, k.itemId);
    entry.erase(k.member);
    // The list the window holds, as the last read brought it.
    if (const WalkJson* data = walkheld::dataOf(*k.held))
        for (WalkJson& f : const_cast<WalkJson&>(*data))
            if (f.contains(k.items) && f[k.items].is_array())
                for (WalkJson& i : f[k.items])
                    if (walkText(i, k.itemId) == id)
                        i.erase(k.member);
    what = QStringLiteral("%1 entry %2 lacks \"%3\"").arg(QLatin1String(k.list), id, QLatin1String(k.member));
}

void WalkFixture::stepChooseAddress(std::mt19937& rng, QString& what)
{
    TFormMain& w = *window;
    if (page() != kInterfacePage)
        clickTab(w.PageControl, kInterfacePage);
    if (w.ComboBoxIp->count() == 0) {
        what = QStringLiteral("choose an address: none listed");
        return;
    }
    const int i = int(rng() % unsigned(w.ComboBoxIp->count()));
    w.ComboBoxIp->setCurrentIndex(i);
    emit w.ComboBoxIp->activated(i);
    m_chosenAddress = w.ComboBoxIp->itemText(i);
    what = QStringLiteral("choose the address %1").arg(i);
}

void WalkFixture::stepEditInterfaceAndSend(std::mt19937& rng, QString& what)
{
    TFormMain& w = *window;
    if (page() != kInterfacePage)
        clickTab(w.PageControl, kInterfacePage);
    const QString shown = w.shownInterfaceId();
    const QTreeWidgetItem* node = w.TreeViewInterface->Selected();
    if (shown.isEmpty() || !node) {
        what = QStringLiteral("编辑 the shown interface: none shown");
        return;
    }
    static const char* const paths[] = { "api/", "user/", "v2/x/" };
    static const char* const methods[] = { "GET", "POST" };
    const QString path = QLatin1String(paths[rng() % std::size(paths)]);
    const QString method = QLatin1String(methods[rng() % std::size(methods)]);
    allowItem(keyOf(kInterfacePage, node),
        { QStringLiteral("name"), QStringLiteral("path"), QStringLiteral("type"), QStringLiteral("code") });
    m_driver = [path, method](QDialog& d) {
        if (auto* e = d.findChild<QLineEdit*>(QStringLiteral("EditPath")))
            e->setText(path);
        if (auto* c = d.findChild<QComboBox*>(QStringLiteral("ComboBoxInterfactype"))) {
            const int i = c->findText(method);
            if (i >= 0) {
                c->setCurrentIndex(i);
                emit c->activated(i);
            }
        }
        return fillAndOk({})(d);
    };
    const bool run = menuItem(treeMenuRule(kInterfacePage), "NEditInterface");
    m_driver = nullptr;
    QString sent;
    stepSend(sent);
    what = QStringLiteral("编辑 interface '%1' (path %2, %3)%4, then %5")
               .arg(shown, path, method, run ? QString() : QStringLiteral(" (not in the menu)"), sent);
}

// The request of the last 发送 went to the address the box shows (the one
// the user chose), with the shown interface's method and address as stored.
QStringList WalkFixture::sendViolations()
{
    if (!m_sent)
        return {};
    TFormMain& w = *window;
    QStringList out;
    const QString box = w.ComboBoxIp->currentText();
    std::vector<std::pair<QString, testservice::LoggedRequest>> arrived;
    for (const auto* echo : { m_echo.get(), m_echoOther.get() })
        for (const auto& r : echo->requests())
            arrived.emplace_back(echo->baseAddress(), r);
    const bool known = box == m_echo->baseAddress() || box == m_echoOther->baseAddress();
    if (!known || m_sentInterface.isEmpty())
        return out;
    if (arrived.size() != 1) {
        out << QStringLiteral("发送 made %1 requests").arg(arrived.size());
        return out;
    }
    const auto& [to, r] = arrived.front();
    if (to != box)
        out << QStringLiteral("发送 went to '%1', the box shows '%2'").arg(to, box);
    const Snapshot now = snapshot();
    const auto item = now.find(storeKeyPrefix(w) + QStringLiteral("iface/") + m_sentInterface);
    // Gone from the store (another user's delete), its lists perhaps kept.
    if (item == now.end() || !item->second.count(QStringLiteral("type")))
        return out;
    const QString method = item->second.at(QStringLiteral("type"));
    const QString path = QLatin1Char('/') + item->second.at(QStringLiteral("path"))
        + item->second.at(QStringLiteral("code"));
    const QString target = QString::fromUtf8(r.path());
    if (QString::fromLatin1(r.method) != method || target != path)
        out << QStringLiteral("发送 for interface %1 sent %2 %3; it is stored as %4 %5")
                   .arg(m_sentInterface, QString::fromLatin1(r.method), target, method, path);
    return out;
}

void WalkFixture::stepPageCommand(std::mt19937& rng, QString& what)
{
    TFormMain& w = *window;
    const int p = page();
    if (isDocumentPage(p))
        return stepDocumentEdit(what);
    const int n = ++m_counter;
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
    // Creates, deletes, renames and moves on every tree's list, most often
    // on the page's own.
    if (rng() % 3) {
        otherUserChange(rng, rng() % 2 ? page() : -1, false, what);
        return;
    }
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
    // A user who finds no address chooses one first.
    QString chosen;
    if (w.ComboBoxIp->currentText().isEmpty() && w.ComboBoxIp->count() > 0) {
        std::mt19937 first { unsigned(m_counter) };
        stepChooseAddress(first, chosen);
        chosen += QStringLiteral(", ");
    }
    m_echo->clearLog();
    m_echoOther->clearLog();
    what = QStringLiteral("%1发送 on interface '%2'").arg(chosen, w.shownInterfaceId());
    m_sent = true;
    m_sentInterface = w.shownInterfaceId();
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
    if (p == kRequirementPage)
        for (const char* path : { "RequirementFolderList", "RequirementInfo" })
            service.scriptOnce(testservice::Listener::Project, QByteArray("/tarnwick/") + path, reply);
    else if (p == kNotesPage)
        for (const char* path : { "NotesFolderList", "NotesInfo" })
            service.scriptOnce(testservice::Listener::Manage, QByteArray("/qzmanage/") + path, reply);
    else
        for (const char* path : reads[p - kDbPage])
            service.scriptOnce(testservice::Listener::Project, QByteArray("/tarnwick/") + path, reply);
    m_readsFailing = true;
    QString inner;
    const int how = int(rng() % (p == kNotesPage ? 5 : 4));
    if (how == 0)
        stepClick(rng, inner);
    else if (how == 1) {
        inner = QStringLiteral("刷新");
        window->findChild<QToolButton*>(QStringLiteral("SpeedButtonRefreshPage"))->click();
    } else if (how == 2)
        stepNewItem(rng, inner);
    else if (how == 3)
        stepDrag(rng, inner);
    else
        stepDoubleClickRoot(rng, inner);
    QCoreApplication::processEvents();
    service.clearScripts();
    if (!isDocumentPage(p))
        m_unread[p] = selectionKey(p);
    what = QStringLiteral("%1, the page's reads failing (%2)").arg(inner, QLatin1String(name));
}

QStringList WalkFixture::moveViolations(const std::vector<testservice::LoggedRequest>& requests)
{
    if (!m_moveUnplaced)
        return {};
    // A move refused by a fault is answered: nothing to read.
    for (const auto& f : m_faults.injected())
        if (f.fault == testservice::FaultInjector::Fault::Refused && opOf(f.request).endsWith("ChangeParent"))
            return {};
    // So is one the store itself refused (the item or its target gone): the
    // reply carries the store's code, whatever the step makes of an "ok".
    bool taken = false;
    bool refused = false;
    for (const Answered& a : answered())
        if (a.op.endsWith("ChangeParent"))
            (a.ok ? taken : refused) = true;
    if (refused && !taken)
        return {};
    bool moved = false;
    bool reread = false;
    for (const auto& r : requests) {
        const QByteArray op = r.path().mid(r.path().lastIndexOf('/') + 1);
        // A requirement's move answers no place: "ok" is its whole answer.
        if (op.endsWith("ChangeParent") && op != "RequirementChangeParent")
            moved = true;
        else if (moved
            && (op == "DatabaseList" || op == "InterfacesFolderList" || op == "DataDictionaryList"
                || op == "RequirementFolderList" || op == "NotesFolderList"))
            reread = true;
    }
    if (moved && !reread)
        return { QStringLiteral("a move the reply did not place was not read again") };
    return {};
}

// The trees' lists and the store keys of their containers and items.
struct TreeListShape {
    int page;
    const char* list;
    const char *folderId, *folderName, *items, *itemId, *itemName, *itemCode;
    const char *folderKind, *itemKind;
    bool nested; // folders hold folders by "pareantid"
};
const TreeListShape kTreeLists[] = {
    { kDbPage, "DatabaseList", "databaseid", "databasename", "tables", "tableid", "tablename", "tablecode", "db/",
        "table/", false },
    { kInterfacePage, "InterfacesFolderList", "folderid", "foldername", "interfaces", "interfaceid",
        "interfacename", "interfacecode", "folder/", "iface/", true },
    { kRequirementPage, "RequirementFolderList", "requirementfolderid", "requirementfoldername", "requirements",
        "requirementid", "requirementname", "requirementcode", "rf/", "req/", true },
    { kNotesPage, "NotesFolderList", "notesfolderid", "notesfoldername", "notess", "notesid", "notesname",
        nullptr, "nf/", "note/", true },
};

std::string storedName(const QString& text)
{
    return testservice::Store::encode(text).toStdString();
}

std::set<QString> WalkFixture::otherUserChange(std::mt19937& rng, int p, bool deleteOrMove, QString& what)
{
    TFormMain& w = *window;
    testservice::StoreProject* proj = store.project(w.gProjectId);
    std::set<QString> touched;
    if (!proj) {
        what = QStringLiteral("another user: no project open");
        return touched;
    }
    if (p < 0 || std::find(std::begin(kTreePages), std::end(kTreePages), p) == std::end(kTreePages))
        p = kTreePages[rng() % std::size(kTreePages)];
    const QString pre = storeKeyPrefix(w);
    const int n = ++m_counter;
    // The selected item is the one another user takes now and then.
    const QString selected = keyOf(p, treeOf(p)->Selected());
    auto prefer = [&](std::size_t count, auto keyAt) {
        if (rng() % 2)
            for (std::size_t i = 0; i < count; ++i)
                if (keyAt(i) == selected)
                    return i;
        return std::size_t(rng() % count);
    };

    if (p == kDictionaryPage) {
        WalkJson& list = proj->lists[QStringLiteral("DataDictionaryList")];
        if (!list.is_array() || list.empty()) {
            what = QStringLiteral("another user: no dictionary");
            return touched;
        }
        const int op = deleteOrMove ? (rng() % 2 ? 1 : 3) : int(rng() % 4);
        const std::size_t i
            = prefer(list.size(), [&](std::size_t j) { return pre + "dict/" + walkText(list[j], "datadictionaryid"); });
        const QString id = walkText(list[i], "datadictionaryid");
        if (op == 0) {
            WalkJson made = list[i];
            const QString nid = store.newId();
            made["datadictionaryid"] = nid.toStdString();
            made["code"] = "od" + nid.toStdString();
            made["name"] = storedName(QStringLiteral("他字典%1").arg(n));
            list.push_back(made);
            touched.insert(pre + "dict/" + nid);
            m_otherMade.insert(pre + "dict/" + nid);
            what = QStringLiteral("another user adds dictionary %1").arg(nid);
        } else if (op == 1) {
            list.erase(list.begin() + std::ptrdiff_t(i));
            touched.insert(pre + "dict/" + id);
            what = QStringLiteral("another user deletes dictionary %1").arg(id);
        } else if (op == 2) {
            list[i]["name"] = storedName(QStringLiteral("他名%1").arg(n));
            touched.insert(pre + "dict/" + id);
            what = QStringLiteral("another user renames dictionary %1").arg(id);
        } else {
            WalkJson moved = list[i];
            list.erase(list.begin() + std::ptrdiff_t(i));
            list.push_back(moved);
            touched.insert(pre + "dict/" + id);
            what = QStringLiteral("another user moves dictionary %1 last").arg(id);
        }
        return touched;
    }

    const TreeListShape& k = *std::find_if(
        std::begin(kTreeLists), std::end(kTreeLists), [p](const TreeListShape& s) { return s.page == p; });
    WalkJson* listPtr = &proj->lists[QString::fromLatin1(k.list)];
    QString space = pre;
    std::string rootValue = "0";
    // The notes of the shared and the personal space too.
    if (p == kNotesPage && rng() % 3 == 0) {
        const bool shared = rng() % 2;
        const QString code
            = QLatin1String(shared ? "pm000000000000000001" : "pm000000000000000000") + QStringLiteral("/NotesFolderList");
        if (store.sharedLists.count(code)) {
            listPtr = &store.sharedLists[code];
            space = QLatin1String(shared ? "S1:" : "S0:");
            rootValue = shared ? "999999999" : "999999998";
        }
    }
    WalkJson& folders = *listPtr;
    if (!folders.is_array() || folders.empty()) {
        what = QStringLiteral("another user: %1 is empty").arg(QLatin1String(k.list));
        return touched;
    }
    const QString folderKind = space + QLatin1String(k.folderKind);
    const QString itemKind = space + QLatin1String(k.itemKind);
    std::vector<std::pair<std::size_t, std::size_t>> items;
    for (std::size_t f = 0; f < folders.size(); ++f)
        if (folders[f].contains(k.items) && folders[f][k.items].is_array())
            for (std::size_t i = 0; i < folders[f][k.items].size(); ++i)
                items.emplace_back(f, i);
    auto folderKey = [&](std::size_t f) { return folderKind + walkText(folders[f], k.folderId); };
    auto itemKey = [&](const std::pair<std::size_t, std::size_t>& at) {
        return itemKind + walkText(folders[at.first][k.items][at.second], k.itemId);
    };
    auto hasChildFolder = [&](std::size_t f) {
        const QString id = walkText(folders[f], k.folderId);
        for (const WalkJson& g : folders)
            if (k.nested && walkText(g, "pareantid") == id)
                return true;
        return false;
    };
    // 0 new folder, 1 new item, 2 delete item, 3 delete folder, 4 rename a
    // folder, 5 rename an item, 6 move an item, 7 move a folder.
    static const int moves[] = { 2, 3, 6, 7 };
    int op = deleteOrMove ? moves[rng() % std::size(moves)] : int(rng() % 8);
    if (items.empty() && (op == 1 || op == 2 || op == 5 || op == 6))
        op = op == 2 || op == 6 ? 3 : 0;
    if (op == 7 && !k.nested)
        op = 6;
    if (op == 6 && (items.empty() || folders.size() < 2))
        op = 3;
    switch (op) {
    case 0: {
        WalkJson made = folders[rng() % folders.size()];
        const QString nid = store.newId();
        made[k.folderId] = nid.toStdString();
        made[k.folderName] = storedName(QStringLiteral("他夹%1").arg(n));
        made[k.items] = WalkJson::array();
        folders.push_back(made);
        touched.insert(folderKind + nid);
        what = QStringLiteral("another user adds %1%2").arg(folderKind, nid);
        break;
    }
    case 1: {
        const auto& from = items[rng() % items.size()];
        WalkJson made = folders[from.first][k.items][from.second];
        const QString nid = store.newId();
        made[k.itemId] = nid.toStdString();
        made[k.itemName] = storedName(QStringLiteral("他项%1").arg(n));
        if (k.itemCode)
            made[k.itemCode] = "o" + nid.toStdString();
        const std::size_t f = prefer(folders.size(), folderKey);
        if (!folders[f].contains(k.items) || !folders[f][k.items].is_array())
            folders[f][k.items] = WalkJson::array();
        folders[f][k.items].push_back(made);
        touched.insert(itemKind + nid);
        what = QStringLiteral("another user adds %1%2 to %3").arg(itemKind, nid, folderKey(f));
        break;
    }
    case 2: {
        const auto at = items[prefer(items.size(), [&](std::size_t j) { return itemKey(items[j]); })];
        const QString key = itemKey(at);
        WalkJson& list = folders[at.first][k.items];
        list.erase(list.begin() + std::ptrdiff_t(at.second));
        touched.insert(key);
        what = QStringLiteral("another user deletes %1").arg(key);
        break;
    }
    case 3: {
        std::vector<std::size_t> leaves;
        for (std::size_t f = 0; f < folders.size(); ++f)
            if (!hasChildFolder(f))
                leaves.push_back(f);
        if (leaves.empty()) {
            what = QStringLiteral("another user: no folder to delete");
            break;
        }
        const std::size_t f = leaves[prefer(leaves.size(), [&](std::size_t j) { return folderKey(leaves[j]); })];
        touched.insert(folderKey(f));
        if (folders[f].contains(k.items) && folders[f][k.items].is_array())
            for (const WalkJson& i : folders[f][k.items])
                touched.insert(itemKind + walkText(i, k.itemId));
        what = QStringLiteral("another user deletes %1 with what it holds").arg(folderKey(f));
        folders.erase(folders.begin() + std::ptrdiff_t(f));
        break;
    }
    case 4: {
        const std::size_t f = prefer(folders.size(), folderKey);
        folders[f][k.folderName] = storedName(QStringLiteral("他名%1").arg(n));
        touched.insert(folderKey(f));
        what = QStringLiteral("another user renames %1").arg(folderKey(f));
        break;
    }
    case 5: {
        const auto at = items[prefer(items.size(), [&](std::size_t j) { return itemKey(items[j]); })];
        folders[at.first][k.items][at.second][k.itemName] = storedName(QStringLiteral("他名%1").arg(n));
        touched.insert(itemKey(at));
        what = QStringLiteral("another user renames %1").arg(itemKey(at));
        break;
    }
    case 6: {
        const auto at = items[prefer(items.size(), [&](std::size_t j) { return itemKey(items[j]); })];
        std::size_t to = rng() % folders.size();
        if (to == at.first)
            to = (to + 1) % folders.size();
        const QString key = itemKey(at);
        WalkJson moved = folders[at.first][k.items][at.second];
        WalkJson& list = folders[at.first][k.items];
        list.erase(list.begin() + std::ptrdiff_t(at.second));
        if (!folders[to].contains(k.items) || !folders[to][k.items].is_array())
            folders[to][k.items] = WalkJson::array();
        folders[to][k.items].push_back(moved);
        touched.insert(key);
        what = QStringLiteral("another user moves %1 to %2").arg(key, folderKey(to));
        break;
    }
    default: {
        std::vector<std::size_t> leaves;
        for (std::size_t f = 0; f < folders.size(); ++f)
            if (!hasChildFolder(f))
                leaves.push_back(f);
        if (leaves.empty()) {
            what = QStringLiteral("another user: no folder to move");
            break;
        }
        const std::size_t f = leaves[prefer(leaves.size(), [&](std::size_t j) { return folderKey(leaves[j]); })];
        const std::size_t g = rng() % folders.size();
        const std::string parent = g == f ? rootValue : walkText(folders[g], k.folderId).toStdString();
        folders[f]["pareantid"] = parent;
        touched.insert(folderKey(f));
        what = QStringLiteral("another user moves %1 under %2")
                   .arg(folderKey(f), QString::fromStdString(parent));
        break;
    }
    }
    for (const QString& key : touched)
        if (what.contains(QLatin1String(" adds ")))
            m_otherMade.insert(key);
    return touched;
}

QString WalkFixture::failTreeRead(std::mt19937& rng, int p)
{
    testservice::Reply closed;
    closed.closeWithoutReply = true;
    const std::pair<const char*, testservice::Reply> failures[] = { { "no reply", closed },
        { "html", hostile::htmlPage() }, { "refused", testservice::Reply::json(R"({"code":"999"})") } };
    const auto& [name, reply] = failures[rng() % std::size(failures)];
    static const char* const lists[] = { "RequirementFolderList", "DatabaseList", "InterfacesFolderList",
        "DataDictionaryList" };
    if (p == kNotesPage)
        service.scriptOnce(testservice::Listener::Manage, QByteArrayLiteral("/qzmanage/NotesFolderList"), reply);
    else if (p >= 0 && p < int(std::size(lists)))
        service.scriptOnce(testservice::Listener::Project, QByteArray("/tarnwick/") + lists[p], reply);
    return QLatin1String(name);
}

// A tree marked out of date (a read that failed after a drop or a refresh),
// another user's delete or move of something in it now and then, then a
// delete or a drag on it, now and then with the read before it failing again.
void WalkFixture::stepStale(std::mt19937& rng, QString& what)
{
    TFormMain& w = *window;
    if (std::find(std::begin(kTreePages), std::end(kTreePages), page()) == std::end(kTreePages))
        clickTab(w.PageControl, kTreePages[rng() % std::size(kTreePages)]);
    const int p = page();
    static const char* const lists[] = { "RequirementFolderList", "DatabaseList", "InterfacesFolderList",
        "DataDictionaryList", "", "", "NotesFolderList" };
    const QByteArray listOp = lists[p];
    QStringList parts;
    m_readsFailing = true;
    const QString failure = failTreeRead(rng, p);
    QString first;
    // Whether the tree is marked now: a drop was made, or 刷新 read.
    bool marked = true;
    if (rng() % 3) {
        m_forcedMoveAnswer = 1 + int(rng() % 2);
        stepDrag(rng, first);
        m_forcedMoveAnswer = -1;
        marked = m_dropped;
    } else {
        first = QStringLiteral("刷新");
        w.findChild<QToolButton*>(QStringLiteral("SpeedButtonRefreshPage"))->click();
    }
    QCoreApplication::processEvents();
    service.clearScripts();
    parts << QStringLiteral("%1, the read after it failing (%2)").arg(first, failure);
    std::set<QString> otherChanged;
    if (rng() % 2) {
        QString other;
        for (const QString& k : otherUserChange(rng, p, true, other)) {
            allowItem(k, { QStringLiteral("*") });
            otherChanged.insert(k);
            // A move of the dragged item by another user is not the drag's.
            if (k == m_dragKey)
                m_dragKey.clear();
        }
        parts << other;
    }
    const bool failAgain = rng() % 4 == 0;
    const QString again = failAgain ? failTreeRead(rng, p) : QString();
    const std::size_t told = dialogs.calls().size();
    const std::size_t sent = service.requests().size();
    QTreeWidgetItem* selected = tree()->Selected();
    const QString selectedKey = keyOf(p, selected);
    const bool gone = !selectedKey.isEmpty() && !snapshot().count(selectedKey);
    const bool drag = rng() % 2;
    QString change;
    bool deleted = false;
    if (drag) {
        stepDrag(rng, change);
        // Nor is it the drag's when the tree took no drop of the item.
        if (!m_dropped && otherChanged.count(m_dragKey))
            m_dragKey.clear();
    } else {
        deleted = stepDelete(rng, change);
    }
    QCoreApplication::processEvents();
    service.clearScripts();
    parts << change + (failAgain ? QStringLiteral(" (the read before it failing: %1)").arg(again) : QString());
    what = parts.join(QStringLiteral("; then "));

    const bool toldSomething = dialogs.calls().size() > told;
    const auto requests = service.requests();
    int readAt = -1;
    int changeAt = -1;
    for (std::size_t i = sent; i < requests.size(); ++i) {
        const QByteArray op = opOf(requests[i]);
        if (op == listOp && readAt < 0)
            readAt = int(i);
        if ((op.endsWith("ChangeParent") || op.endsWith("Delete")) && changeAt < 0)
            changeAt = int(i);
    }
    const bool acted = drag ? m_dropped : deleted && selected;
    if (!marked)
        return;
    if (drag && m_dropped && changeAt < 0 && !toldSomething)
        m_stepViolations << QStringLiteral("a drop on the tree marked out of date sent nothing and said nothing");
    if (failAgain && readAt >= 0 && changeAt > readAt)
        m_stepViolations << QStringLiteral("%1 was sent after the read before it failed")
                                .arg(QString::fromLatin1(opOf(requests[std::size_t(changeAt)])));
    if (failAgain && readAt >= 0 && acted && !toldSomething)
        m_stepViolations << QStringLiteral("the read before the change failed; the user was not told");
    if (deleted && gone && !toldSomething)
        m_stepViolations << QStringLiteral("the delete of %1, gone from the store, said nothing (the tree selects '%2')")
                                .arg(selectedKey, keyOf(p, tree()->Selected()));
}

// A right press on a node (a root most often), with or without a selection
// before it, then one command of the popup.
void WalkFixture::stepRightPress(std::mt19937& rng, QString& what)
{
    TProjectTree* t = tree();
    const int p = page();
    t->expandAll();
    const auto nodes = t->allNodes();
    if (nodes.empty()) {
        what = QStringLiteral("right press: an empty tree");
        return;
    }
    QStringList parts;
    if (QTreeWidgetItem* s = t->Selected(); s && rng() % 2) {
        parts << QStringLiteral("Ctrl+click '%1'").arg(s->text(0));
        t->scrollToItem(s);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::ControlModifier, t->labelRect(s).center());
    }
    std::vector<QTreeWidgetItem*> roots;
    for (int i = 0; i < t->topLevelItemCount(); ++i)
        roots.push_back(t->topLevelItem(i));
    QTreeWidgetItem* n = rng() % 3 ? roots[rng() % roots.size()] : nodes[rng() % nodes.size()];
    const bool none = !t->Selected();
    t->scrollToItem(n);
    const QPoint at = t->labelRect(n).center();
    QTest::mousePress(t->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, t->viewport()->mapToGlobal(at));
    QApplication::sendEvent(t->viewport(), &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    parts << QStringLiteral("right press on '%1'%2").arg(n->text(0), none ? QStringLiteral(" (nothing selected)") : QString());
    std::vector<QAction*> items;
    if (menu) {
        for (QAction* a : menu->actions())
            if (a->isVisible() && a->isEnabled() && !a->isSeparator() && !a->menu() && !a->objectName().isEmpty())
                items.push_back(a);
        menu->hide();
    }
    QTest::mouseRelease(t->viewport(), Qt::RightButton, {}, at);
    if (items.empty()) {
        what = parts.join(QStringLiteral(", ")) + (menu ? QStringLiteral(", a popup with nothing") : QStringLiteral(", no popup"));
        return;
    }
    QAction* a = items[rng() % items.size()];
    notePressed(p, n);
    // A right press makes the pressed node the target of the popup's
    // commands: a document write goes to it.
    m_pointedKeys.insert(keyOf(p, n));
    QString command;
    runPopupCommand(a, command);
    parts << command;
    what = parts.join(QStringLiteral(", "));
}

void WalkFixture::runPopupCommand(QAction* a, QString& what)
{
    const QString name = a->objectName();
    const int n = ++m_counter;
    what = QStringLiteral("%1 (%2)").arg(a->text(), name);
    if (name.startsWith(QLatin1String("NDelete"))) {
        runDelete([a] { a->trigger(); });
        return;
    }
    if (name.startsWith(QLatin1String("NBase"))) {
        dialogs.answerYes();
        a->trigger();
        return;
    }
    if (name == QLatin1String("NPopDeleteSql")) {
        m_driver = deleteSqlDriver();
        a->trigger();
        m_driver = nullptr;
        return;
    }
    if (name.startsWith(QLatin1String("NNew")) || name.startsWith(QLatin1String("NEdit"))) {
        if (name.startsWith(QLatin1String("NEdit")) && !m_pressed.key.isEmpty())
            allowItem(m_pressed.key,
                { QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("path"), QStringLiteral("type"),
                    QStringLiteral("descs"), QStringLiteral("maintable") });
        const Fill fill { { "EditName", QStringLiteral("名%1").arg(n) }, { "EditCode?", QStringLiteral("c%1").arg(n) },
            { "EditPath?", QStringLiteral("w/") } };
        if (name == QLatin1String("NNewRequirement") || name == QLatin1String("NNewNotes"))
            m_driver = [this, fill, n](QDialog& d) {
                m_driver = editorDriver(n);
                const int result = fillAndOk(fill)(d);
                m_driver = nullptr;
                return result;
            };
        else
            m_driver = fillAndOk(fill);
        a->trigger();
        m_driver = nullptr;
        return;
    }
    // Label modes, copies, imports: a dialog one opens is closed unsaved.
    if (!m_pressed.key.isEmpty())
        allowItem(m_pressed.key,
            { QStringLiteral("list:DataDictionaryValueList"), QStringLiteral("list:DataDictionaryValueListOther") });
    m_driver = [](QDialog& d) {
        d.reject();
        return int(QDialog::Rejected);
    };
    a->trigger();
    m_driver = nullptr;
}

// The user pastes every table the project stores and one of their own.
ModalRunner::Hook WalkFixture::deleteSqlDriver()
{
    return [this](QDialog& d) {
        auto* sql = qobject_cast<TFormDeleteSql*>(&d);
        m_otherReads.insert("DatabaseList");
        if (!sql) {
            d.reject();
            return int(QDialog::Rejected);
        }
        QSet<QString> stored;
        QStringList pasted;
        if (testservice::StoreProject* proj = store.project(window->gProjectId)) {
            const WalkJson& dbs = proj->lists[QStringLiteral("DatabaseList")];
            if (dbs.is_array())
                for (const WalkJson& db : dbs)
                    if (db.contains("tables") && db["tables"].is_array())
                        for (const WalkJson& t : db["tables"]) {
                            const QString code = walkText(t, "tablecode");
                            pasted << code;
                            stored.insert(code.toUpper());
                        }
        }
        pasted << QStringLiteral("t_junk%1").arg(++m_counter);
        sql->MemoSource->setPlainText(pasted.join(QLatin1Char('\n')));
        sql->Button1->click();
        for (const QString& line : sql->MemoTarget->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            QString t = line.trimmed();
            if (!t.startsWith(QLatin1String("drop table "), Qt::CaseInsensitive))
                continue;
            t = t.mid(11).trimmed();
            if (t.endsWith(QLatin1Char(';')))
                t.chop(1);
            if (stored.contains(t.trimmed().toUpper()))
                m_stepViolations << QStringLiteral("清除垃圾表 wrote \"%1\" for a table the project stores").arg(line.trimmed());
        }
        d.reject();
        return int(QDialog::Rejected);
    };
}

void WalkFixture::stepDeleteSql(QString& what)
{
    TFormMain& w = *window;
    if (page() != kDbPage)
        clickTab(w.PageControl, kDbPage);
    what = QStringLiteral("清除垃圾表 on the stored table codes");
    m_driver = deleteSqlDriver();
    if (!menuItem(treeMenuRule(kDbPage), "NPopDeleteSql"))
        what += QStringLiteral(" (not in the menu)");
    m_driver = nullptr;
}

// 批量编辑 of the fields, then its 取值: the picker's tables and dictionaries
// are the ones the window holds.
void WalkFixture::stepPicker(QString& what)
{
    TFormMain& w = *window;
    if (page() != kDbPage)
        clickTab(w.PageControl, kDbPage);
    what = QStringLiteral("批量编辑 of the fields, 取值");
    m_otherReads.insert("DataDictionaryList");
    m_otherReads.insert("DatabaseList");
    QStringList seen;
    bool opened = false;
    auto inspect = [this, &seen, &opened](QDialog& d) {
        opened = true;
        if (auto* v = qobject_cast<TFormFieldValue*>(&d)) {
            TFormMain& m = *window;
            QStringList offered;
            for (int i = 0; i < v->TreeViewDb->topLevelItemCount(); ++i) {
                const QTreeWidgetItem* db = v->TreeViewDb->topLevelItem(i);
                const qint64 dbId = db->data(0, TFormFieldValue::IdRole).toString().toLongLong();
                offered << walkheld::entry(true, dbId, 0);
                for (int j = 0; j < db->childCount(); ++j)
                    offered << walkheld::entry(
                        false, db->child(j)->data(0, TFormFieldValue::IdRole).toString().toLongLong(), dbId);
            }
            if (const QString diff = walkheld::difference(offered, walkheld::heldDb(m.gJsonDb)); !diff.isEmpty())
                seen << QStringLiteral("the picker's tables are not the window's: %1").arg(diff);
            QStringList codes;
            for (int i = 0; i < v->ListView->topLevelItemCount(); ++i)
                codes << v->ListView->topLevelItem(i)->text(0);
            QStringList held;
            if (const WalkJson* data = walkheld::dataOf(m.gJsonDataDictionary))
                for (const WalkJson& e : *data)
                    held << walkText(e, "code");
            if (const QString diff = walkheld::difference(codes, held); !diff.isEmpty())
                seen << QStringLiteral("the picker's dictionaries are not the window's: %1").arg(diff);
        }
        d.reject();
        return int(QDialog::Rejected);
    };
    m_driver = [this, inspect, &what](QDialog& d) {
        QPointer<QDialog> alive(&d);
        m_driver = inspect;
        bool pressed = false;
        for (QToolButton* b : d.findChildren<QToolButton*>())
            if (!pressed && b->text() == QStringLiteral("取值") && b->isEnabled()) {
                b->click();
                pressed = true;
            }
        if (!pressed)
            for (QAction* a : d.findChildren<QAction*>())
                if (!pressed && a->text() == QStringLiteral("取值") && a->isEnabled()) {
                    a->trigger();
                    pressed = true;
                }
        m_driver = nullptr;
        if (!pressed)
            what += QStringLiteral(" (no 取值)");
        if (alive)
            alive->reject();
        return int(QDialog::Rejected);
    };
    if (!menuItem([&w] { w.enableMenuDb(); }, "NEditGridDb"))
        what += QStringLiteral(" (not in the menu)");
    m_driver = nullptr;
    if (!opened)
        what += QStringLiteral(" (no picker)");
    m_stepViolations << seen;
}

// Which tree the write of `op` changes, or -1.
int treePageOfWrite(const QByteArray& op)
{
    static const std::pair<QRegularExpression, int> rules[] = {
        { QRegularExpression(QStringLiteral("^(Database|Table)(New|Update|Delete|ChangeParent)$")), kDbPage },
        { QRegularExpression(QStringLiteral(
              "^Interfaces(Folder)?(New|Update|Delete|ChangeParent|NewMuti|NewForCreateCode|NewCreateCode|UpdateSingle)$")),
            kInterfacePage },
        { QRegularExpression(QStringLiteral("^DataDictionary(New|Update|Delete|ChangeParent|NewMuti)$")),
            kDictionaryPage },
        { QRegularExpression(QStringLiteral("^Requirement(Folder)?(New|Update|Delete|ChangeParent)$")),
            kRequirementPage },
        { QRegularExpression(QStringLiteral("^Notes(Folder)?(New|Update|Delete|ChangeParent)$")), kNotesPage },
    };
    const QString text = QString::fromLatin1(op);
    for (const auto& [rule, p] : rules)
        if (rule.match(text).hasMatch())
            return p;
    return -1;
}

int notesRootOf(const QString& project)
{
    return project == QLatin1String("pm000000000000000001") ? kPublicNotesRoot
        : project == QLatin1String("pm000000000000000000")  ? kPrivateNotesRoot
                                                            : 0;
}

QStringList WalkFixture::treeAgainstStore(int p, const QTreeWidgetItem* notesRoot, const QString& why)
{
    TFormMain& w = *window;
    testservice::StoreProject* proj = store.project(w.gProjectId);
    if (!proj)
        return {};
    auto stored = [&](const char* name) -> const WalkJson* {
        const auto it = proj->lists.find(QString::fromLatin1(name));
        return it == proj->lists.end() || !it->second.is_array() ? nullptr : &it->second;
    };
    QStringList shown;
    QStringList held;
    QString name;
    if (p == kDbPage) {
        name = QStringLiteral("database");
        shown = walkheld::shownBelow(*w.TreeViewDb, nullptr);
        held = walkheld::heldDb(stored("DatabaseList"));
    } else if (p == kInterfacePage) {
        name = QStringLiteral("interface");
        shown = walkheld::shownBelow(*w.TreeViewInterface, nullptr);
        held = walkheld::heldFolders(stored("InterfacesFolderList"), 0, "folderid", "interfaces", "interfaceid", 2);
    } else if (p == kDictionaryPage) {
        if (w.TreeViewDictionary->topLevelItemCount() == 0)
            return {};
        name = QStringLiteral("dictionary");
        shown = walkheld::shownBelow(*w.TreeViewDictionary, nullptr);
        held = walkheld::heldDictionary(stored("DataDictionaryList"));
    } else if (p == kRequirementPage) {
        name = QStringLiteral("requirement");
        shown = walkheld::shownBelow(*w.TreeViewRequirement, nullptr);
        held = walkheld::heldFolders(
            stored("RequirementFolderList"), 0, "requirementfolderid", "requirements", "requirementid");
    } else if (p == kNotesPage && notesRoot) {
        const int root = TProjectTree::nodeData(notesRoot);
        name = QStringLiteral("notes root %1").arg(root);
        const WalkJson* data = nullptr;
        if (root == 0) {
            data = stored("NotesFolderList");
        } else {
            const auto it = store.sharedLists.find(
                QLatin1String(root == kPublicNotesRoot ? "pm000000000000000001" : "pm000000000000000000")
                + QStringLiteral("/NotesFolderList"));
            data = it == store.sharedLists.end() || !it->second.is_array() ? nullptr : &it->second;
        }
        shown = walkheld::shownBelow(*w.TreeViewNotes, notesRoot);
        held = walkheld::heldFolders(data, root, "notesfolderid", "notess", "notesid");
    } else {
        return {};
    }
    if (const QString d = walkheld::difference(shown, held); !d.isEmpty())
        return { QStringLiteral("the %1 tree is not the store %2: %3").arg(name, why, d) };
    return {};
}

// Each tree read in the step (and not written after its read) shows what the
// store holds; so does a tree after a write the store took whose reply was
// lost or bare.
QStringList WalkFixture::treeStoreViolations()
{
    TFormMain& w = *window;
    std::map<std::pair<int, int>, QString> compare;
    std::map<std::pair<int, int>, bool> readClean;
    for (const Answered& a : answered()) {
        int p = -1;
        int root = 0;
        if (a.write) {
            if (!a.ok)
                continue;
            const int wp = treePageOfWrite(a.op);
            for (auto& [at, clean] : readClean)
                if (at.first == wp)
                    clean = false;
            continue;
        }
        if (!a.ok)
            continue;
        if (a.op == "NotesFolderList") {
            p = kNotesPage;
            root = notesRootOf(a.project);
        } else if (a.project == w.gProjectId) {
            p = a.op == "DatabaseList"   ? kDbPage
                : a.op == "InterfacesFolderList" ? kInterfacePage
                : a.op == "DataDictionaryList"   ? kDictionaryPage
                : a.op == "RequirementFolderList" ? kRequirementPage
                                                  : -1;
        }
        if (p >= 0 && !m_otherReads.count(a.op))
            readClean[{ p, root }] = true;
    }
    for (const auto& [at, clean] : readClean)
        if (clean)
            compare[at] = QStringLiteral("after its read");
    if (!m_readsFailing)
        for (const auto& f : m_faults.injected()) {
            const int wp = treePageOfWrite(opOf(f.request));
            if (!f.stored || wp < 0)
                continue;
            // A bare "ok" is the whole answer of an update or a delete; a
            // create lacks its id, a move its place.
            const QByteArray op = opOf(f.request);
            if (f.fault == testservice::FaultInjector::Fault::BareOk && !op.contains("New")
                && !op.endsWith("ChangeParent"))
                continue;
            const int root = wp == kNotesPage ? notesRootOf(requestParam(f.request, "projectid")) : 0;
            compare[{ wp, root }] = QStringLiteral("after %1 was %2")
                                        .arg(QString::fromLatin1(opOf(f.request)),
                                            QLatin1String(testservice::FaultInjector::name(f.fault)));
        }
    QStringList out;
    for (const auto& [at, why] : compare) {
        const QTreeWidgetItem* root = nullptr;
        if (at.first == kNotesPage) {
            for (int i = 0; i < w.TreeViewNotes->topLevelItemCount(); ++i)
                if (TProjectTree::nodeData(w.TreeViewNotes->topLevelItem(i)) == at.second)
                    root = w.TreeViewNotes->topLevelItem(i);
            if (!root)
                continue;
        }
        out << treeAgainstStore(at.first, root, why);
    }
    return out;
}

// No write the store took is told as failed, unless another write of the
// step was refused or a read failed.
QStringList WalkFixture::toldFailedViolations()
{
    if (m_readsFailing)
        return {};
    for (const auto& f : m_faults.injected())
        if (f.fault == testservice::FaultInjector::Fault::Refused)
            return {};
    QStringList taken;
    for (const Answered& a : answered()) {
        if (!a.write)
            continue;
        if (!a.ok)
            return {};
        taken << QString::fromLatin1(a.op);
    }
    if (taken.isEmpty())
        return {};
    static const QRegularExpression failure(QStringLiteral("失败|错误|重复|不存在|无法连接"));
    QStringList out;
    for (const QString& t : dialogs.texts())
        if (failure.match(t).hasMatch())
            out << QStringLiteral("the store took %1; the user was told \"%2\"").arg(taken.join(QStringLiteral(", ")), t);
    return out;
}

// What a command made is stored in the space and under the folder the user
// pressed (or selected).
QStringList WalkFixture::placeViolations(const Snapshot& before, const Snapshot& after) const
{
    if (!m_pressed.valid)
        return {};
    const TreeListShape* shape = nullptr;
    for (const TreeListShape& k : kTreeLists)
        if (k.page == m_pressed.page)
            shape = &k;
    if (!shape)
        return {};
    QStringList out;
    for (const auto& [key, fields] : after) {
        if (before.count(key) || m_otherMade.count(key))
            continue;
        const int colon = key.indexOf(QLatin1Char(':'));
        const QString space = key.left(colon + 1);
        const QString kind = key.mid(colon + 1).section(QLatin1Char('/'), 0, 0) + QLatin1Char('/');
        if (kind != QLatin1String(shape->folderKind) && kind != QLatin1String(shape->itemKind))
            continue;
        const auto parentIt = fields.find(QStringLiteral("parent"));
        const QString parent = parentIt == fields.end() ? QString() : parentIt->second;
        if (space != m_pressed.space) {
            out << QStringLiteral("%1 is stored in the space %2; the user pressed '%3' in the space %4")
                       .arg(key, space, m_pressed.key.isEmpty() ? m_pressed.id : m_pressed.key, m_pressed.space);
            continue;
        }
        if (parent.isEmpty())
            continue;
        QStringList allowed { m_pressed.parent, m_pressed.root, QStringLiteral("0") };
        if (m_pressed.container)
            allowed << m_pressed.id;
        if (!allowed.contains(parent))
            out << QStringLiteral("%1 is stored under %2; the user pressed '%3' (under %4)")
                       .arg(key, parent, m_pressed.key.isEmpty() ? m_pressed.id : m_pressed.key, m_pressed.parent);
    }
    return out;
}

// The kinds PELLMORA_WALK_LEAVE_OUT names (comma-separated), or the CI
// default's; "none" leaves out nothing.
const QStringList& leftOutKinds()
{
    static const QStringList kinds = [] {
        if (!qEnvironmentVariableIsSet("PELLMORA_WALK_LEAVE_OUT")) {
            QStringList out;
            for (const char* k : kLeftOutByDefault)
                if (*k)
                    out << QLatin1String(k);
            return out;
        }
        return qEnvironmentVariable("PELLMORA_WALK_LEAVE_OUT").split(QLatin1Char(','), Qt::SkipEmptyParts);
    }();
    return kinds;
}

// One write in this many meets a fault; 0 none.
int faultsOneIn()
{
    if (leftOutKinds().contains(QStringLiteral("faults")))
        return 0;
    return qEnvironmentVariableIsSet("PELLMORA_WALK_FAULTS") ? qEnvironmentVariableIntValue("PELLMORA_WALK_FAULTS")
                                                             : 10;
}

// The kind of step a roll of 0..119 makes. The kinds left out become clicks,
// to see what the others meet.
QString stepKind(int roll)
{
    static const std::pair<int, const char*> kinds[] = { { 6, "other" }, { 19, "click" }, { 31, "key" },
        { 35, "letter" }, { 39, "ime" }, { 45, "page" }, { 51, "subtab" }, { 58, "new" }, { 62, "delete" },
        { 64, "delete2" }, { 68, "rename" }, { 73, "drag" }, { 76, "refresh" }, { 78, "diagram" }, { 80, "project" },
        { 82, "send" }, { 85, "editsend" }, { 87, "address" }, { 89, "lack" }, { 91, "dblroot" }, { 95, "fail" },
        { 101, "stale" }, { 109, "right" }, { 111, "junk" }, { 113, "picker" }, { 120, "command" } };
    const QStringList& leftOut = leftOutKinds();
    for (const auto& [below, name] : kinds)
        if (roll < below)
            return leftOut.contains(QLatin1String(name)) ? QStringLiteral("click")
                                                         : QString::fromLatin1(name);
    return QStringLiteral("command");
}

bool WalkFixture::walk(unsigned seed, int steps, QString& report)
{
    std::mt19937 rng(seed);
    // No faults while the window starts and opens the project.
    m_faults.setOneIn(0);
    // Both projects list the same two echo servers as their develop addresses.
    m_echo = std::make_unique<testservice::EchoServer>();
    m_echoOther = std::make_unique<testservice::EchoServer>();
    for (const QString& code : { walkdemo::kProjectCode, walkdemo::kShopCode })
        if (testservice::StoreProject* p = store.project(code))
            p->developIps = m_echo->baseAddress() + QLatin1Char(',') + m_echoOther->baseAddress();
    TFormMain& w = startLoggedIn();
    {
        IniFile ini(configPath());
        ini.writeString(QStringLiteral("System"), QStringLiteral("tokenip"), QStringLiteral("localhost"));
        ini.writeString(QStringLiteral("System"), QStringLiteral("osshost"), m_cloud.storeHost());
    }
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
    // The writes meet faults from here on, drawn from the walk's seed.
    m_faults.reseed(seed);
    m_faults.setOneIn(faultsOneIn());
    // "otherfaults" left out: only the trees' own writes meet faults.
    if (leftOutKinds().contains(QStringLiteral("otherfaults")))
        m_faults.setFilter([](const testservice::LoggedRequest& r) {
            const QByteArray op = opOf(r);
            return treePageOfWrite(op) >= 0;
        });
    else
        m_faults.setFilter(nullptr);
    QStringList log;
    m_counter = 0;
    m_replyFrom.clear();
    m_unread.clear();
    m_chosenAddress.clear();
    for (int step = 0; step < steps; ++step) {
        recordBefore();
        m_allowed.clear();
        m_unexpected.clear();
        dialogs.clear();
        service.clearLog();
        m_moveUnplaced = false;
        m_dragKey.clear();
        m_sent = false;
        m_readsFailing = false;
        clearAnswered();
        m_faults.clearInjected();
        m_stepViolations.clear();
        m_pressed = {};
        m_deleteAsked.clear();
        m_otherMade.clear();
        m_otherReads.clear();
        m_draggedKeys.clear();
        m_pointedKeys.clear();
        m_dropped = false;
        const int roll = int(rng() % 120);
        QString what;
        const QString onPage = QStringLiteral("[%1] ").arg(page() == kDbPage ? "库"
                : page() == kInterfacePage                                   ? "接口"
                : page() == kRequirementPage                                 ? "需求"
                : page() == kNotesPage                                       ? "笔记"
                                                                             : "字典");
        const QString kind = stepKind(roll);
        Snapshot before;
        if (kind == QLatin1String("other")) {
            stepOtherUser(rng, what);
            before = snapshot();
        } else if (kind == QLatin1String("lack")) {
            stepLackMember(rng, what);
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
                const int p = kTreePages[rng() % std::size(kTreePages)];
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
            else if (kind == QLatin1String("editsend"))
                stepEditInterfaceAndSend(rng, what);
            else if (kind == QLatin1String("address"))
                stepChooseAddress(rng, what);
            else if (kind == QLatin1String("dblroot")) {
                if (page() != kNotesPage)
                    clickTab(w.PageControl, kNotesPage);
                stepDoubleClickRoot(rng, what);
            } else if (kind == QLatin1String("fail"))
                stepFailedRead(rng, what);
            else if (kind == QLatin1String("delete2")) {
                QString first;
                QString second;
                stepDelete(rng, first);
                QCoreApplication::processEvents();
                stepDelete(rng, second);
                what = first + QStringLiteral(", then ") + second;
            } else if (kind == QLatin1String("stale"))
                stepStale(rng, what);
            else if (kind == QLatin1String("right"))
                stepRightPress(rng, what);
            else if (kind == QLatin1String("junk"))
                stepDeleteSql(what);
            else if (kind == QLatin1String("picker"))
                stepPicker(what);
            else
                stepPageCommand(rng, what);
        }
        QCoreApplication::processEvents();
        closeDialog();
        // Where the faults fell.
        QStringList faults;
        for (const auto& f : m_faults.injected())
            faults << QStringLiteral("%1 %2").arg(QString::fromLatin1(opOf(f.request)),
                QLatin1String(testservice::FaultInjector::name(f.fault)));
        if (!faults.isEmpty())
            what += QStringLiteral(" [%1]").arg(faults.join(QStringLiteral("; ")));
        log << QStringLiteral("%1. %2%3").arg(step + 1).arg(onPage, what);

        QStringList violations = writeViolations(service.requests(testservice::Listener::Project));
        violations << pageViolations();
        violations << replyViolations();
        violations << moveViolations(service.requests());
        const Snapshot after = snapshot();
        violations << storeViolations(before, after);
        violations << heldViolations();
        violations << documentPageViolations();
        violations << documentWriteViolations(service.requests(), before);
        violations << storedMoveViolations(before, after);
        violations << sendViolations();
        violations << m_stepViolations;
        violations << toldFailedViolations();
        violations << treeStoreViolations();
        violations << placeViolations(before, after);
        // A delete reaches only what the tree showed when the user answered.
        if (!m_deleteAsked.isEmpty())
            for (QString& v : violations)
                if (v.endsWith(QLatin1String(" is gone from the store")))
                    v += QStringLiteral(" (the delete was answered on %1, whose tree did not show it there)")
                             .arg(m_deleteAsked.join(QStringLiteral(", ")));
        if (!m_chosenAddress.isEmpty() && w.ComboBoxIp->currentText() != m_chosenAddress)
            violations << QStringLiteral("the sender's box shows '%1', the user chose '%2'")
                              .arg(w.ComboBoxIp->currentText(), m_chosenAddress);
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

namespace {

testservice::LoggedRequest requestTo(testservice::Listener listener, const char* path)
{
    testservice::LoggedRequest r;
    r.listener = listener;
    r.method = "POST";
    r.target = path;
    return r;
}

} // namespace

// The walk's faults fall on the writes of the project and manage servers
// only, and do what their names say to the store behind them.
TEST(FaultInjectorTest, FaultsFallOnWritesAndDoWhatTheySay)
{
    using testservice::FaultInjector;
    using testservice::Listener;
    const std::pair<testservice::LoggedRequest, bool> writes[] = {
        { requestTo(Listener::Project, "/tarnwick/TableNew"), true },
        { requestTo(Listener::Project, "/tarnwick/InterfacesFolderNewForCreateCode"), true },
        { requestTo(Listener::Project, "/tarnwick/DataDictionaryValueNewMuti"), true },
        { requestTo(Listener::Project, "/tarnwick/TableMultiSetup"), true },
        { requestTo(Listener::Project, "/tarnwick/TablePosition"), true },
        { requestTo(Listener::Project, "/tarnwick/DataDictionaryBase"), true },
        { requestTo(Listener::Project, "/tarnwick/IndustryChangeParent"), true },
        { requestTo(Listener::Manage, "/qzmanage/NotesUpdateContent"), true },
        { requestTo(Listener::Project, "/tarnwick/DatabaseList"), false },
        { requestTo(Listener::Project, "/tarnwick/InterfacesFolderGetIdCreateCode"), false },
        { requestTo(Listener::Project, "/tarnwick/FieldsListForCreate"), false },
        { requestTo(Listener::Manage, "/qzmanage/GetAuth"), false },
        { requestTo(Listener::UserCentre, "/qzucenter/UpdateOpenProjectTime"), false },
    };
    for (const auto& [request, write] : writes)
        EXPECT_EQ(FaultInjector::isWrite(request), write) << request.target.constData();

    int storeCalls = 0;
    FaultInjector faults(7, 0);
    const testservice::Backend backend = faults.wrap([&storeCalls](const testservice::LoggedRequest&) {
        ++storeCalls;
        return std::optional(testservice::Reply::json(R"({"code":"ok","id":"7"})"));
    });
    const auto write = requestTo(Listener::Project, "/tarnwick/TableNew");
    const auto read = requestTo(Listener::Project, "/tarnwick/DatabaseList");
    struct Case {
        FaultInjector::Fault fault;
        bool stored;
        bool closed;
        QByteArray body;
    };
    const Case cases[] = {
        { FaultInjector::Fault::LostReply, true, true, {} },
        { FaultInjector::Fault::BareOk, true, false, R"({"code":"ok"})" },
        { FaultInjector::Fault::Refused, false, false, R"({"code":"999"})" },
    };
    for (const Case& c : cases) {
        storeCalls = 0;
        faults.clearInjected();
        faults.forceNext(c.fault);
        // A read before the write passes untouched and keeps the fault for the write.
        EXPECT_EQ(backend(read)->body, R"({"code":"ok","id":"7"})");
        const auto reply = backend(write);
        ASSERT_TRUE(reply);
        EXPECT_EQ(storeCalls, c.stored ? 2 : 1) << FaultInjector::name(c.fault);
        EXPECT_EQ(reply->closeWithoutReply, c.closed) << FaultInjector::name(c.fault);
        if (!c.closed) {
            EXPECT_EQ(reply->body, c.body);
        }
        ASSERT_EQ(faults.injected().size(), 1u);
        EXPECT_EQ(faults.injected()[0].stored, c.stored);
        // The next write goes through.
        EXPECT_EQ(backend(write)->body, R"({"code":"ok","id":"7"})");
    }
    // One write in one: every write meets a fault; switched off, none.
    faults.setOneIn(1);
    faults.clearInjected();
    for (int i = 0; i < 20; ++i)
        backend(write);
    EXPECT_EQ(faults.injected().size(), 20u);
    faults.setOneIn(0);
    faults.clearInjected();
    for (int i = 0; i < 20; ++i)
        backend(write);
    EXPECT_TRUE(faults.injected().empty());
}

// The walk reads the tree while a delete's question is asked.
TEST(WalkDialogSeamTest, AQuestionIsSeenWhileItIsAsked)
{
    ScriptedDialogs d;
    d.onFailure = [](const QString&) {};
    QStringList seen;
    d.onCall = [&seen](const DialogCall& c) { seen << c.text; };
    d.answerYes();
    EXPECT_TRUE(Dialogs::askYesNo(QStringLiteral("确定要删除吗？")));
    EXPECT_FALSE(Dialogs::askYesNo(QStringLiteral("确定要发布基线吗？")));
    EXPECT_EQ(seen, QStringList({ QStringLiteral("确定要删除吗？"), QStringLiteral("确定要发布基线吗？") }));
}
