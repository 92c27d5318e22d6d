// A seeded random walk of a user over the business library window: clicks and
// Ctrl+clicks, keys, type-ahead, input-method commits, drags, tab switches,
// names typed into the field grid, 保存, 刷新 (now and then failing: no reply,
// an HTML page, a refusal) and changes by another user straight to the store.
// After every step it checks that the page shows the fields of the function
// the tree selects (or is hidden), that its 代码 tab writes that function's
// table, that a save goes to that function with its own fields, that a move
// the store took is shown where the store has it, that a good 刷新 shows the
// store's library and a failed one keeps the tree and the page and says so.
//
// Every write the window sends (moves, saves, creates, renames, deletes) may
// meet a fault: the store takes it and the reply is lost, or says "ok"
// without the id or place, or the write is refused; the read that follows
// may fail too. Another user creates, deletes, renames and moves between
// steps, and names typed into the grid are followed by switches and closes,
// answered Yes or No. Further checks: the tree equals the store after a read,
// no write the store took is told as failed, a delete removes from the store
// only what the tree showed under the chosen item when the user answered,
// and no typed field is dropped unless the user agreed. A violation prints
// the seed and the steps that led to it.
//
// PELLMORA_WALK_SEEDS (a count, or a list "7,8,9") and PELLMORA_WALK_STEPS run
// a longer walk than the fixed seeds; PELLMORA_WALK_IGNORE (a regular
// expression) passes over the violations it matches.
#include "business/BusinessFields.h"
#include "business/BusinessTree.h"
#include "business/BusinessWindowFixture.h"
#include "business/WriteFaults.h"
#include "platform/HttpTransport.h"
#include "testservice/HostileReplies.h"

#include <QLineEdit>
#include <QPushButton>

#include <QApplication>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QUrlQuery>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace {

using WalkJson = nlohmann::ordered_json;

// A node of the store's library: its level and parent.
struct StoredNode {
    int level = -1;
    QString parent;
    QString main;
};

using businessfaults::Fault;

// The messages that tell a write failed.
const QStringList kWriteFailed { QStringLiteral("移动节点失败"), QStringLiteral("建表失败"),
    QStringLiteral("删除数据库失败"), QStringLiteral("建字段失败"), QStringLiteral("读写数据库错误！"),
    QStringLiteral("代码重复！"), QStringLiteral("名称重复！") };
// The questions that give typed fields up.
const QStringList kDropQuestions { QStringLiteral("确定要放弃修改吗？"),
    QStringLiteral("字段的修改尚未保存，刷新后该功能不在树中，修改将丢失。确定要刷新吗？") };

class BusinessWalk : public BusinessWindow {
protected:
    void SetUp() override
    {
        BusinessWindow::SetUp();
        m_faults.attach(service, store);
    }
    bool walk(unsigned seed, int steps, QString& report);

private:
    std::map<QString, StoredNode> stored()
    {
        std::map<QString, StoredNode> out;
        const auto it = store.sharedLists.find(QStringLiteral("BusinessTree"));
        if (it == store.sharedLists.end() || !it->second.is_array())
            return out;
        for (const WalkJson& n : it->second)
            out[testservice::Store::member(n, "id")] = { n.value("level", -1),
                testservice::Store::member(n, "parent"), testservice::Store::member(n, "main") };
        return out;
    }
    QStringList storedCodes(const QString& function, const char* member = "code")
    {
        QStringList codes;
        const auto it = store.sharedLists.find(QStringLiteral("FieldList/") + function);
        if (it != store.sharedLists.end() && it->second.is_array())
            for (const WalkJson& f : it->second)
                codes << testservice::Store::member(f, member);
        return codes;
    }
    // The tree as "<level>:<id>:<parent id>" lines, in order.
    QStringList shownTree() const
    {
        QStringList out;
        for (QTreeWidgetItem* n : form->TreeViewDb->allNodes())
            out << QStringLiteral("%1:%2:%3")
                       .arg(TProjectTree::nodeImage(n))
                       .arg(TProjectTree::nodeData(n))
                       .arg(n->parent() ? TProjectTree::nodeData(n->parent()) : 0);
        return out;
    }
    QStringList gridCodes() const
    {
        QStringList codes;
        for (int r = 1; r < form->grid->RowCount(); ++r)
            if (!form->grid->Cells(1, r).isEmpty() || !form->grid->Cells(kColName, r).isEmpty())
                codes << form->grid->Cells(1, r);
        return codes;
    }
    QStringList gridCells() const
    {
        QStringList cells;
        for (int r = 0; r < form->grid->RowCount(); ++r)
            for (int c = 0; c < 4; ++c)
                cells << form->grid->Cells(c, r);
        return cells;
    }
    int selectedFunction() const
    {
        const QTreeWidgetItem* n = form->TreeViewDb->Selected();
        return n && TProjectTree::nodeImage(n) == LevelFunction ? TProjectTree::nodeData(n) : 0;
    }
    void clickNode(QTreeWidgetItem* n, Qt::KeyboardModifiers modifiers = {})
    {
        TProjectTree* t = form->TreeViewDb;
        t->scrollToItem(n);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, modifiers, t->labelRect(n).center());
    }

    // The ids of a node and everything below it.
    static QSet<QString> subtreeIds(const QTreeWidgetItem* n)
    {
        QSet<QString> out { QString::number(TProjectTree::nodeData(n)) };
        for (int i = 0; i < n->childCount(); ++i)
            out.unite(subtreeIds(n->child(i)));
        return out;
    }
    // The library as the store lists it, in the form of shownTree().
    QStringList storedTree()
    {
        QStringList expected;
        const auto list = store.sharedLists[QStringLiteral("BusinessTree")];
        std::function<void(const QString&)> below = [&](const QString& parent) {
            for (const WalkJson& n : list)
                if (testservice::Store::member(n, "parent") == parent) {
                    const QString id = testservice::Store::member(n, "id");
                    expected << QStringLiteral("%1:%2:%3").arg(n.value("level", -1)).arg(id).arg(parent);
                    below(id);
                }
        };
        below(QStringLiteral("0"));
        return expected;
    }
    // The names in the grid's rows, and in the store's list of `function`.
    QStringList gridNames() const
    {
        QStringList names;
        for (int r = 1; r < form->grid->RowCount(); ++r)
            names << form->grid->Cells(kColName, r);
        return names;
    }
    QStringList storedNames(const QString& function)
    {
        QStringList names;
        for (const QString& n : storedCodes(function, "name"))
            names << functions.decodeChineseStr(n);
        return names;
    }
    bool typedUnsaved()
    {
        if (!form->isVisible() || form->PageControl->isHidden() || form->shownLevel() != LevelFunction)
            return false;
        QStringList shown = gridNames();
        shown.removeAll(QString());
        return shown != storedNames(QString::number(form->shownId()));
    }
    // Another user's change straight to the store.
    QString otherUser(std::mt19937& rng, int& counter);
    // An item command of the popup, its dialog given a new name.
    QString itemCommand(std::mt19937& rng, int& counter);

    QStringList violations(unsigned step);
    // Before the step.
    QStringList m_treeBefore, m_cellsBefore;
    bool m_pageBefore = false;
    int m_selectedBefore = 0;
    // The stored fields' types of the function selected before (a save
    // numbers the codes anew).
    QStringList m_codesBefore;
    // What the step did that the checks need.
    enum class Refresh { None, Good, Failed } m_refresh = Refresh::None;
    QString m_dragged;
    // The user's answer to every question of the step.
    bool m_agree = true;
    // A read of the tree was made to fail this step.
    bool m_readFailed = false;
    // The step typed into the grid.
    bool m_typing = false;
    // The step was another user's change.
    bool m_otherUser = false;
    // The store's node ids before the step.
    QSet<QString> m_storedBefore;
    // What the tree showed under the item whose delete the user answered.
    std::optional<QSet<QString>> m_deleteShown;
    // Typed fields before the step: the function and the names.
    QString m_typedFunction;
    QStringList m_typedNames;
    int m_takenBefore = 0, m_refusedBefore = 0;
    // The walk's own modal driver for the item dialogs of one step.
    std::function<int(QDialog&)> m_driver;
    businessfaults::WriteFaults m_faults;
};

// Passes every request on, first telling `before` (on the window's thread,
// while nothing of the window can change).
class WatchedTransport : public HttpTransport {
public:
    WatchedTransport(HttpTransport& inner, std::function<void(const HttpRequest&)> before)
        : m_inner(inner)
        , m_before(std::move(before))
    {
    }
    HttpResponse send(const HttpRequest& request) override
    {
        m_before(request);
        return m_inner.send(request);
    }

private:
    HttpTransport& m_inner;
    std::function<void(const HttpRequest&)> m_before;
};

void typeCommit(QWidget* target, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(target, &commit);
}

QStringList BusinessWalk::violations(unsigned)
{
    QStringList out;
    const auto nodes = stored();
    const int function = selectedFunction();
    const QStringList said = dialogs.texts();
    const bool agreed = m_agree
        && std::any_of(said.begin(), said.end(), [](const QString& t) { return kDropQuestions.contains(t); });
    // No write the store took is told as failed.
    const int taken = m_faults.takenWrites() - m_takenBefore;
    const int refused = m_faults.refusedWrites() - m_refusedBefore;
    if (taken > 0 && refused == 0)
        for (const QString& t : said)
            if (kWriteFailed.contains(t))
                out << QStringLiteral("a write the store took was told '%1'").arg(t);
    // A delete removes only what the tree showed under the chosen item.
    QSet<QString> now;
    for (const auto& [id, n] : nodes)
        now.insert(id);
    const QSet<QString> removed = QSet<QString>(m_storedBefore).subtract(now);
    if (!removed.isEmpty() && !m_otherUser) {
        QSet<QString> unseen = removed;
        if (m_deleteShown)
            unseen.subtract(*m_deleteShown);
        if (!unseen.isEmpty())
            out << QStringLiteral("a delete removed %1 node(s) the tree did not show under the chosen item")
                       .arg(unseen.size());
    }
    // No typed field is dropped unless the user agreed: the function (still
    // stored) shows them, or the store holds them. (A step that types
    // changes them itself.)
    if (!m_typedFunction.isEmpty() && nodes.count(m_typedFunction) && !agreed && !m_typing) {
        QStringList shown = form->isVisible() && QString::number(form->shownId()) == m_typedFunction
                && !form->PageControl->isHidden()
            ? gridNames()
            : QStringList();
        shown.removeAll(QString());
        QStringList kept = m_typedNames;
        kept.removeAll(QString());
        if (shown != kept && storedNames(m_typedFunction) != kept)
            out << QStringLiteral("typed fields of function %1 were dropped unasked").arg(m_typedFunction);
    }
    // After a good read the tree is the store's library.
    int reads = 0;
    for (const auto& r : service.requests(Listener::Project))
        if (r.path().endsWith("/TreeList"))
            ++reads;
    const bool refreshDeclined
        = m_refresh != Refresh::None && !m_agree && said.contains(kDropQuestions.last());
    // (An empty listing cannot be told from a failed one: a library emptied
    // whole keeps its last tree, marked.)
    if (form->isVisible() && reads > (m_readFailed ? 1 : 0) && !refreshDeclined && !storedTree().isEmpty()
        && form->ComboBoxType->currentText() == QLatin1String("all") && shownTree() != storedTree())
        out << QStringLiteral("after a good read the tree is not the store's library: [%1], stored [%2]")
                   .arg(shownTree().join(QLatin1Char(' ')), storedTree().join(QLatin1Char(' ')));
    // The page: hidden, or the fields of the selected function (while it is
    // stored: another user may have deleted it since the tree was read).
    if (!form->PageControl->isHidden() && !(function && !nodes.count(QString::number(function)))) {
        if (!function)
            out << QStringLiteral("the field page shows while the tree selects no function");
        else if (gridCodes() != storedCodes(QString::number(function)))
            out << QStringLiteral("the grid shows fields [%1]; function %2 holds [%3]")
                       .arg(gridCodes().join(QLatin1Char(' ')))
                       .arg(function)
                       .arg(storedCodes(QString::number(function)).join(QLatin1Char(' ')));
        if (form->PageControl->currentIndex() == 2 && function) {
            const auto it = nodes.find(QString::number(function));
            const QString table = it == nodes.end() ? QString() : it->second.main;
            const QString text = form->RichEditCopyCode->toPlainText();
            if (!text.contains(QStringLiteral("create table ") + table + QLatin1Char('\n')))
                out << QStringLiteral("the 代码 tab writes '%1'; the tree selects function %2 of table %3")
                           .arg(text.section(QLatin1Char('\n'), 5, 5).trimmed())
                           .arg(function)
                           .arg(table);
        }
    }
    // Saves: to the function selected and shown before, with its own fields.
    for (const auto& r : service.requests(Listener::Project)) {
        if (!r.path().endsWith("/FieldNewMuti"))
            continue;
        const QUrlQuery q(QString::fromUtf8(r.body));
        const QString to = q.queryItemValue(QStringLiteral("FunctionId"), QUrl::FullyDecoded);
        if (to != QString::number(m_selectedBefore) || !m_pageBefore)
            out << QStringLiteral("保存 sent for function %1; the tree selected %2 and the page %3")
                       .arg(to)
                       .arg(m_selectedBefore)
                       .arg(m_pageBefore ? "showed it" : "was hidden");
        // Only names were typed: the function keeps its own fields.
        if (to == QString::number(m_selectedBefore) && storedCodes(to, "datatype") != m_codesBefore)
            out << QStringLiteral("保存 wrote fields of types [%1] over function %2's [%3]")
                       .arg(storedCodes(to, "datatype").join(QLatin1Char(' ')), to,
                           m_codesBefore.join(QLatin1Char(' ')));
    }
    // A move the store took is shown where the store has it (unless the
    // read after it failed: the tree is then marked; a drag that sent
    // nothing leaves a node another user moved where the tree last read it).
    const auto log = service.requests(Listener::Project);
    const bool moveSent = std::any_of(
        log.begin(), log.end(), [](const auto& r) { return r.path().endsWith("ChangeParent"); });
    if (!m_dragged.isEmpty() && !m_readFailed && moveSent) {
        const auto it = nodes.find(m_dragged);
        for (QTreeWidgetItem* n : form->TreeViewDb->allNodes())
            if (QString::number(TProjectTree::nodeData(n)) == m_dragged && it != nodes.end()) {
                const QString shownParent = n->parent() ? QString::number(TProjectTree::nodeData(n->parent()))
                                                        : QStringLiteral("0");
                if (shownParent != it->second.parent)
                    out << QStringLiteral("node %1 is under %2 in the store, shown under %3")
                               .arg(m_dragged, it->second.parent, shownParent);
            }
    }
    if (m_refresh == Refresh::Good && !refreshDeclined && !storedTree().isEmpty()
        && form->ComboBoxType->currentText() == QLatin1String("all") && shownTree() != storedTree())
        out << QStringLiteral("after 刷新 the tree is not the store's library");
    if (m_refresh == Refresh::Failed) {
        if (shownTree() != m_treeBefore)
            out << QStringLiteral("a failed 刷新 changed the tree (%1 nodes, %2 before)")
                       .arg(shownTree().size())
                       .arg(m_treeBefore.size());
        if (form->PageControl->isHidden() == m_pageBefore || gridCells() != m_cellsBefore)
            out << QStringLiteral("a failed 刷新 changed the page (%1 before, %2 now)")
                       .arg(m_pageBefore ? "shown" : "hidden",
                           form->PageControl->isHidden() ? "hidden" : "shown");
        if (dialogs.texts().isEmpty())
            out << QStringLiteral("a failed 刷新 said nothing");
    }
    return out;
}

QString BusinessWalk::otherUser(std::mt19937& rng, int& counter)
{
    WalkJson& list = store.sharedLists[QStringLiteral("BusinessTree")];
    auto ofLevel = [&](int level) {
        std::vector<size_t> at;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].value("level", -1) == level)
                at.push_back(i);
        return at;
    };
    const int kind = int(rng() % 5);
    if (kind <= 1) {
        // A function in a module, or a module in an application.
        const int level = kind == 0 ? LevelFunction : LevelModule;
        const auto parents = ofLevel(level - 1);
        if (parents.empty())
            return QStringLiteral("another user finds nowhere to add");
        const QString parent = testservice::Store::member(list[parents[rng() % parents.size()]], "id");
        const QString id = store.newId();
        const std::string code = "other" + std::to_string(++counter);
        list.push_back({ { "id", id.toStdString() }, { "level", level }, { "parent", parent.toStdString() },
            { "code", code }, { "name", code }, { "descs", "" }, { "tag", "" }, { "type", "main" },
            { "main", code }, { "process", "" } });
        return QStringLiteral("another user adds %1 %2 under %3")
            .arg(level == LevelFunction ? "function" : "module", id, parent);
    }
    std::vector<size_t> candidates = ofLevel(LevelFunction);
    if (kind == 2) {
        const auto modules = ofLevel(LevelModule);
        candidates.insert(candidates.end(), modules.begin(), modules.end());
    }
    if (candidates.empty())
        return QStringLiteral("another user finds nothing to change");
    const size_t at = candidates[rng() % candidates.size()];
    const QString id = testservice::Store::member(list[at], "id");
    if (kind == 2) {
        // A delete takes the subtree.
        QSet<QString> gone { id };
        for (bool grew = true; grew;) {
            grew = false;
            for (const WalkJson& n : list)
                if (gone.contains(testservice::Store::member(n, "parent"))
                    && !gone.contains(testservice::Store::member(n, "id"))) {
                    gone.insert(testservice::Store::member(n, "id"));
                    grew = true;
                }
        }
        WalkJson kept = WalkJson::array();
        for (const WalkJson& n : list)
            if (!gone.contains(testservice::Store::member(n, "id")))
                kept.push_back(n);
        list = kept;
        return QStringLiteral("another user deletes %1").arg(id);
    }
    if (kind == 3) {
        const std::string name = "renamed" + std::to_string(++counter);
        list[at]["name"] = name;
        return QStringLiteral("another user renames %1").arg(id);
    }
    // A function moves to the end of a module.
    const auto modules = ofLevel(LevelModule);
    if (modules.empty())
        return QStringLiteral("another user finds no module");
    const QString module = testservice::Store::member(list[modules[rng() % modules.size()]], "id");
    WalkJson node = list[at];
    node["parent"] = module.toStdString();
    list.erase(list.begin() + long(at));
    list.push_back(node);
    return QStringLiteral("another user moves %1 to %2").arg(id, module);
}

QString BusinessWalk::itemCommand(std::mt19937& rng, int& counter)
{
    TFormBusinessDb& f = *form;
    f.PopupMenuTreePopup();
    std::vector<QAction*> offered;
    for (QAction* a : { f.NNewDatabase, f.NNewChild, f.NEditDatabase, f.NNewTabel, f.NEditTable })
        if (a->isVisible())
            offered.push_back(a);
    if (offered.empty())
        return QStringLiteral("no item command offered");
    QAction* a = offered[rng() % offered.size()];
    const QString name = QStringLiteral("W%1").arg(++counter);
    m_driver = [name](QDialog& d) {
        if (auto* e = d.findChild<QLineEdit*>(QStringLiteral("EditName")))
            e->setText(name);
        if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk")))
            ok->click();
        // A save that failed keeps the dialog: the user gives up.
        if (d.isVisible())
            d.reject();
        return d.result();
    };
    a->trigger();
    m_driver = nullptr;
    return QStringLiteral("%1 '%2'").arg(a->text(), name);
}

bool BusinessWalk::walk(unsigned seed, int steps, QString& report)
{
    std::mt19937 rng(seed);
    open(QStringLiteral("libkeeper"));
    dialogs.onFailure = [](const QString&) {};
    modal.onFailure = [](const QString&) {};
    if (!QTest::qWaitForWindowExposed(form)) {
        report = QStringLiteral("the window never showed");
        return false;
    }
    // The item dialogs go to the step's driver; any other is closed unsaved.
    const ModalRunner::Hook previous = ModalRunner::setHook([this](QDialog& d) {
        if (!m_driver) {
            d.reject();
            return int(QDialog::Rejected);
        }
        const auto driver = std::move(m_driver);
        m_driver = nullptr;
        return driver(d);
    });
    const auto restore = qScopeGuard([&] { ModalRunner::setHook(previous); });
    // A delete is sent right after the user answered its question: what the
    // tree shows under the chosen item then is what the user agreed to.
    HttpTransport& inner = HttpTransport::instance();
    WatchedTransport watched(inner, [this](const HttpRequest& r) {
        if (r.url.endsWith("Delete") && form->TreeViewDb->Selected())
            m_deleteShown = subtreeIds(form->TreeViewDb->Selected());
    });
    HttpTransport::setInstance(&watched);
    const auto unwatch = qScopeGuard([&] { HttpTransport::setInstance(&inner); });
    QStringList log;
    int counter = 0;
    for (int step = 0; step < steps; ++step) {
        // A window the user closed is opened again.
        if (!form->isVisible()) {
            showWindow(*window);
            if (!QTest::qWaitForWindowExposed(form)) {
                report = QStringLiteral("the window never showed again");
                return false;
            }
        }
        TFormBusinessDb& f = *form;
        TProjectTree* t = f.TreeViewDb;
        m_treeBefore = shownTree();
        m_cellsBefore = gridCells();
        m_pageBefore = !f.PageControl->isHidden();
        m_selectedBefore = selectedFunction();
        m_codesBefore = storedCodes(QString::number(m_selectedBefore), "datatype");
        m_refresh = Refresh::None;
        m_dragged.clear();
        m_readFailed = false;
        m_otherUser = false;
        m_typing = false;
        m_deleteShown.reset();
        m_storedBefore.clear();
        for (const auto& [id, n] : stored())
            m_storedBefore.insert(id);
        m_typedFunction.clear();
        m_typedNames.clear();
        if (typedUnsaved()) {
            m_typedFunction = QString::number(f.shownId());
            m_typedNames = gridNames();
        }
        m_takenBefore = m_faults.takenWrites();
        m_refusedBefore = m_faults.refusedWrites();
        m_agree = rng() % 2;
        dialogs.clear();
        for (int i = 0; i < 6; ++i)
            m_agree ? dialogs.answerYes() : dialogs.answerNo();
        service.clearLog();
        t->expandAll();
        const auto nodes = t->allNodes();
        QTreeWidgetItem* any = nodes.empty() ? nullptr : nodes[rng() % nodes.size()];
        const int roll = int(rng() % 120);
        QString what;
        // A write of the step may meet a fault, and the read after it fail.
        const bool writes
            = (roll >= 50 && roll < 60) || (roll >= 76 && roll < 82) || (roll >= 100 && roll < 114);
        QString faultText;
        if (writes && rng() % 10 < 4) {
            const Fault fault = Fault(1 + rng() % 3);
            m_faults.arm(fault);
            faultText = QStringLiteral(" [%1").arg(QLatin1String(businessfaults::faultName(fault)));
            if (fault != Fault::Refused && rng() % 3 == 0) {
                testservice::Reply failed = hostile::htmlPage();
                failed.closeWithoutReply = rng() % 2;
                service.scriptOnce(Listener::Project, "/tarnwick/TreeList", failed);
                m_readFailed = true;
                faultText += QStringLiteral(", the read after it failing");
            }
            faultText += QLatin1Char(']');
        }
        if (roll < 20 && any) {
            what = QStringLiteral("click '%1'").arg(any->text(0));
            clickNode(any);
        } else if (roll < 25 && any) {
            QTreeWidgetItem* n = t->Selected() && rng() % 2 ? t->Selected() : any;
            what = QStringLiteral("Ctrl+click '%1'").arg(n->text(0));
            clickNode(n, Qt::ControlModifier);
        } else if (roll < 40) {
            static const std::pair<Qt::Key, const char*> keys[]
                = { { Qt::Key_End, "End" }, { Qt::Key_Home, "Home" }, { Qt::Key_PageUp, "PageUp" },
                      { Qt::Key_PageDown, "PageDown" }, { Qt::Key_Up, "Up" }, { Qt::Key_Down, "Down" },
                      { Qt::Key_Left, "Left" }, { Qt::Key_Right, "Right" } };
            const auto& [key, name] = keys[rng() % std::size(keys)];
            what = QStringLiteral("key %1").arg(QLatin1String(name));
            t->setFocus();
            QTest::keyClick(t, key);
        } else if (roll < 50 && any) {
            const QString letter = any->text(0).left(1);
            what = QStringLiteral("input method commits '%1'").arg(letter);
            t->setFocus();
            typeCommit(rng() % 2 ? static_cast<QWidget*>(t) : t->viewport(), letter);
        } else if (roll < 60 && nodes.size() > 1) {
            QTreeWidgetItem* dragged = nodes[rng() % nodes.size()];
            QTreeWidgetItem* onto = nodes[rng() % nodes.size()];
            static const char* const places[] = { "above", "onto", "below" };
            const int place = int(rng() % 3);
            what = QStringLiteral("drag '%1' %2 '%3'")
                       .arg(dragged->text(0), QLatin1String(places[place]), onto->text(0));
            m_dragged = QString::number(TProjectTree::nodeData(dragged));
            t->scrollToItem(onto);
            const QRect r = t->visualItemRect(onto);
            const QRect label = t->labelRect(onto);
            // Above and below are offered left of the label, onto over it.
            const QPoint to(place == 1 ? label.center().x() : label.left() - 4,
                place == 0       ? r.top() + 1
                    : place == 1 ? r.center().y()
                                 : r.bottom() - 1);
            t->scrollToItem(dragged);
            QTest::mousePress(t->viewport(), Qt::LeftButton, {}, t->labelRect(dragged).center());
            QTest::mouseMove(t->viewport(), to);
            QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, to);
        } else if (roll < 68) {
            const int tab = int(rng() % 3);
            what = QStringLiteral("tab '%1'").arg(f.PageControl->tabText(tab));
            QTabBar* bar = f.PageControl->tabBar();
            if (f.PageControl->isHidden())
                what += QStringLiteral(" (hidden)");
            else
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
        } else if (roll < 76) {
            // A name typed into the grid.
            const int row = 1 + int(rng() % unsigned(std::max(1, f.grid->RowCount() - 1)));
            what = QStringLiteral("type a name into row %1").arg(row);
            m_typing = true;
            if (!f.PageControl->isHidden() && !f.grid->Cells(1, row).isEmpty())
                f.grid->setCells(kColName, row, QStringLiteral("名%1").arg(++counter));
            else
                what += QStringLiteral(" (no field there)");
        } else if (roll < 82) {
            what = QStringLiteral("保存");
            f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
        } else if (roll < 92) {
            static const char* const names[] = { "no reply", "html", "refused", "" };
            const int how = int(rng() % 4);
            what = QStringLiteral("刷新");
            if (how < 3) {
                testservice::Reply failed = how == 1 ? hostile::htmlPage()
                    : how == 2                       ? testservice::Reply::json(R"({"code":"999"})")
                                                     : testservice::Reply();
                failed.closeWithoutReply = how == 0;
                service.scriptOnce(Listener::Project, "/tarnwick/TreeList", failed);
                what += QStringLiteral(" failing (%1)").arg(QLatin1String(names[how]));
                m_refresh = Refresh::Failed;
                m_readFailed = true;
            } else {
                m_refresh = Refresh::Good;
            }
            f.SpeedButtonRefreshPage->click();
        } else if (roll < 100) {
            what = otherUser(rng, counter);
            m_otherUser = true;
        } else if (roll < 107) {
            what = itemCommand(rng, counter);
        } else if (roll < 114) {
            if (any && rng() % 2)
                clickNode(any);
            QTreeWidgetItem* n = t->Selected();
            what = QStringLiteral("delete '%1'").arg(n ? n->text(0) : QStringLiteral("nothing"));
            if (n && TProjectTree::nodeImage(n) == LevelFunction)
                f.deleteTable();
            else
                f.deleteClass();
        } else {
            what = rng() % 2 ? QStringLiteral("close") : QStringLiteral("Esc");
            if (what == QLatin1String("close"))
                f.close();
            else
                QTest::keyClick(&f, Qt::Key_Escape);
        }
        QCoreApplication::processEvents();
        service.clearScripts();
        m_faults.arm(Fault::None);
        log << QStringLiteral("%1. %2%3 (answers %4)")
                   .arg(step + 1)
                   .arg(what, faultText, m_agree ? QStringLiteral("yes") : QStringLiteral("no"));
        QStringList found = violations(unsigned(step));
        static const QRegularExpression known(qEnvironmentVariable("PELLMORA_WALK_IGNORE"));
        if (!known.pattern().isEmpty())
            found.removeIf([](const QString& v) { return known.match(v).hasMatch(); });
        if (!found.isEmpty()) {
            report = QStringLiteral("seed %1, step %2:\n  %3\nsteps:\n%4")
                         .arg(seed)
                         .arg(step + 1)
                         .arg(found.join(QStringLiteral("\n  ")), log.join(QLatin1Char('\n')));
            return false;
        }
    }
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

class BusinessWalkTest : public BusinessWalk, public ::testing::WithParamInterface<unsigned> { };

} // namespace

TEST_P(BusinessWalkTest, ThePageFollowsTheTreeAndSavesGoWhereItShows)
{
    const int steps = qEnvironmentVariableIsSet("PELLMORA_WALK_STEPS")
        ? qEnvironmentVariableIntValue("PELLMORA_WALK_STEPS")
        : 300;
    QString report;
    EXPECT_TRUE(walk(GetParam(), steps, report)) << report.toStdString();
}

// One test per seed, named BusinessWalkTest.<name>/seed<n>.
INSTANTIATE_TEST_SUITE_P(, BusinessWalkTest, ::testing::ValuesIn(seedsToRun()),
    [](const ::testing::TestParamInfo<unsigned>& info) { return "seed" + std::to_string(info.param); });
