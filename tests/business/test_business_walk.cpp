// A seeded random walk of a user over the business library window: clicks and
// Ctrl+clicks, keys, type-ahead, input-method commits, drags, tab switches,
// names typed into the field grid, 保存, 刷新 (now and then failing: no reply,
// an HTML page, a refusal) and changes by another user straight to the store.
// After every step it checks that the page shows the fields of the function
// the tree selects (or is hidden), that its 代码 tab writes that function's
// table, that a save goes to that function with its own fields, that a move
// the store took is shown where the store has it, that a good 刷新 shows the
// store's library and a failed one keeps the tree and the page and says so. A
// violation prints the seed and the steps that led to it.
//
// PELLMORA_WALK_SEEDS (a count, or a list "7,8,9") and PELLMORA_WALK_STEPS run
// a longer walk than the fixed seeds; PELLMORA_WALK_IGNORE (a regular
// expression) passes over the violations it matches.
#include "business/BusinessFields.h"
#include "business/BusinessTree.h"
#include "business/BusinessWindowFixture.h"
#include "testservice/HostileReplies.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QUrlQuery>
#include <functional>
#include <map>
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

class BusinessWalk : public BusinessWindow {
protected:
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
    // The page: hidden, or the fields of the selected function.
    if (!form->PageControl->isHidden()) {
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
    // A move the store took is shown where the store has it.
    if (!m_dragged.isEmpty()) {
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
    if (m_refresh == Refresh::Good && form->ComboBoxType->currentText() == QLatin1String("all")) {
        // The tree is the store's library.
        QStringList expected;
        std::function<void(const QString&)> below = [&](const QString& parent) {
            const auto list = store.sharedLists[QStringLiteral("BusinessTree")];
            for (const WalkJson& n : list)
                if (testservice::Store::member(n, "parent") == parent) {
                    const QString id = testservice::Store::member(n, "id");
                    expected << QStringLiteral("%1:%2:%3").arg(n.value("level", -1)).arg(id).arg(parent);
                    below(id);
                }
        };
        below(QStringLiteral("0"));
        if (shownTree() != expected)
            out << QStringLiteral("after 刷新 the tree is not the store's library");
    }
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

bool BusinessWalk::walk(unsigned seed, int steps, QString& report)
{
    std::mt19937 rng(seed);
    TFormBusinessDb& f = open();
    dialogs.onFailure = [](const QString&) {};
    modal.onFailure = [](const QString&) {};
    if (!QTest::qWaitForWindowExposed(&f)) {
        report = QStringLiteral("the window never showed");
        return false;
    }
    TProjectTree* t = f.TreeViewDb;
    QStringList log;
    int counter = 0;
    for (int step = 0; step < steps; ++step) {
        m_treeBefore = shownTree();
        m_cellsBefore = gridCells();
        m_pageBefore = !f.PageControl->isHidden();
        m_selectedBefore = selectedFunction();
        m_codesBefore = storedCodes(QString::number(m_selectedBefore), "datatype");
        m_refresh = Refresh::None;
        m_dragged.clear();
        dialogs.clear();
        service.clearLog();
        t->expandAll();
        const auto nodes = t->allNodes();
        QTreeWidgetItem* any = nodes.empty() ? nullptr : nodes[rng() % nodes.size()];
        const int roll = int(rng() % 100);
        QString what;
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
            if (!f.PageControl->isHidden() && !f.grid->Cells(1, row).isEmpty())
                f.grid->setCells(kColName, row, QStringLiteral("名%1").arg(++counter));
            else
                what += QStringLiteral(" (no field there)");
        } else if (roll < 82) {
            what = QStringLiteral("保存");
            f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
        } else if (roll < 94) {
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
            } else {
                m_refresh = Refresh::Good;
            }
            // Asked whether typed edits may go, the user says yes.
            dialogs.answerYes();
            f.SpeedButtonRefreshPage->click();
            service.clearScripts();
        } else {
            // Another user adds a function to a module.
            WalkJson& list = store.sharedLists[QStringLiteral("BusinessTree")];
            std::vector<QString> modules;
            for (const WalkJson& n : list)
                if (n.value("level", -1) == LevelModule)
                    modules.push_back(testservice::Store::member(n, "id"));
            if (!modules.empty()) {
                const QString id = store.newId();
                const std::string code = "other" + std::to_string(++counter);
                list.push_back({ { "id", id.toStdString() }, { "level", int(LevelFunction) },
                    { "parent", modules[rng() % modules.size()].toStdString() }, { "code", code },
                    { "name", code }, { "descs", "" }, { "tag", "" }, { "type", "main" }, { "main", code },
                    { "process", "" } });
                what = QStringLiteral("another user adds function %1").arg(id);
            }
        }
        QCoreApplication::processEvents();
        log << QStringLiteral("%1. %2").arg(step + 1).arg(what);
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
