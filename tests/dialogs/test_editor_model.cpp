// Every grid batch editor against a plain model of its rows: a seeded run of
// random editing steps, made through the keys, the mouse, the tool bar and
// the popup menu, goes to the editor and to the model; after each step the
// grid must show what the model holds, and after 提交 the store must hold it,
// the members no column shows included, and nothing else may have been
// written. A violation prints the seed and the steps.
//
// PELLMORA_MODEL_SEEDS ("40", "7-90" or "3,5,8") and PELLMORA_MODEL_STEPS
// run more; PELLMORA_MODEL_AVOID names steps to leave out while a known fault
// is open ("popup,toolselect,firstup,generate,selectall,firstclick");
// PELLMORA_MODEL_TRACE prints the grid and the model after every step.
#include "EditorModel.h"
#include "ListDialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/GridBatchEditor.h"
#include "platform/Random.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <optional>
#include <random>

namespace {

using editormodel::Model;
using Json = nlohmann::ordered_json;

// The seeds and the length of a run: a few fixed ones by default.
struct ModelPlan {
    std::vector<unsigned> seeds;
    int steps = 0;
    QStringList avoid;
};

ModelPlan modelPlan(std::vector<unsigned> seeds, int steps)
{
    ModelPlan p { std::move(seeds), steps, {} };
    const QString wanted = qEnvironmentVariable("PELLMORA_MODEL_SEEDS");
    if (!wanted.isEmpty()) {
        p.seeds.clear();
        if (wanted.contains(QLatin1Char('-'))) {
            const unsigned from = wanted.section(QLatin1Char('-'), 0, 0).toUInt();
            const unsigned to = wanted.section(QLatin1Char('-'), 1, 1).toUInt();
            for (unsigned s = from; s <= to; ++s)
                p.seeds.push_back(s);
        } else if (wanted.contains(QLatin1Char(','))) {
            for (const QString& s : wanted.split(QLatin1Char(',')))
                p.seeds.push_back(s.toUInt());
        } else {
            for (unsigned s = 1; s <= wanted.toUInt(); ++s)
                p.seeds.push_back(s);
        }
    }
    if (const int n = qEnvironmentVariableIntValue("PELLMORA_MODEL_STEPS"); n > 0)
        p.steps = n;
    p.avoid = qEnvironmentVariable("PELLMORA_MODEL_AVOID").split(QLatin1Char(','), Qt::SkipEmptyParts);
    return p;
}

// A free text as the editors send it: a double quote goes out as "“".
QString sentText(QString s)
{
    return s.replace(QLatin1Char('"'), QStringLiteral("“"));
}

// What an editor's own check refuses: the message, the cell the user mends
// (a fresh word when `mend` is empty), and whether the refused row becomes
// current, on its first column.
struct Refusal {
    int row = -1;
    int col = 1;
    QString message;
    QString mend;
    bool moves = true;
};

// One editor under test: how it opens, and how its stored list reads as the
// model's rows read.
struct ModelEditor {
    const char* cls;
    int fixedRows;
    bool rowCommands; // 增加, 插入, 删除, 上移, 下移
    bool generates; // 编辑
    QString storePath;
    // The stored list as lines, one per row, members "key=value" decoded.
    std::function<QStringList(const Json&)> stored;
    // The model's row as the same line.
    std::function<QString(const editormodel::Row&)> expected;
    // Where the list is not one line per row: the model's whole list.
    std::function<QStringList(const Model&)> expectedList = {};
    // The editor's own check: the row it refuses (it becomes the current
    // row, on column 1) and its message; row -1 when the save may go.
    std::function<Refusal(const Model&)> refusal = {};
    // The columns that take typing (a check-box column has no text editor);
    // every column when empty.
    std::vector<int> typedCols = {};
    std::vector<int> checkCols = {};
    QString addHint = QStringLiteral("增加"); // the tool button of addRow
};

class EditorModelTest : public ListDialogTest {
protected:
    void SetUp() override
    {
        ListDialogTest::SetUp();
        random.draws = { 0 };
        Random::setInstance(&random);
    }
    void TearDown() override
    {
        Random::setInstance(nullptr);
        ListDialogTest::TearDown();
    }

    // Writes of any kind the project service received.
    int allWrites() const
    {
        int n = 0;
        for (const auto& r : service.requests(testservice::Listener::Project)) {
            const QByteArray op = r.path().mid(r.path().lastIndexOf('/') + 1);
            for (const char* word : { "New", "Update", "Delete", "Muti", "Base", "Position", "Setup" })
                if (op.contains(word)) {
                    ++n;
                    break;
                }
        }
        return n;
    }

    // The flat lists: each stored row as "a|b|c" of the given members, the
    // free texts decoded; a model row the same with the free texts filtered.
    static ModelEditor flatList(const char* cls, const QString& path, std::vector<const char*> keys)
    {
        ModelEditor e { cls, 1, true, false, path, {}, {} };
        e.refusal = [](const Model& m) {
            for (int r = m.fixed; r <= m.last(); ++r)
                if (m.cellOrEmpty(1, r).contains(QLatin1Char('"')))
                    return Refusal { r, 1, QStringLiteral("代码中不允许有双引号！"), QString(), true };
            return Refusal {};
        };
        e.stored = [keys](const Json& list) {
            QStringList lines;
            if (list.is_array())
                for (const Json& row : list) {
                    QStringList members;
                    for (const char* key : keys) {
                        const QString v = testservice::Store::member(row, key);
                        members << (qstrcmp(key, "code") ? testservice::Store::decode(v) : v);
                    }
                    lines << members.join(QLatin1Char('|'));
                }
            return lines;
        };
        e.expected = [](const editormodel::Row& r) {
            QStringList members { r.cells[0] };
            for (int c = 1; c < r.cells.size(); ++c)
                members << sentText(r.cells[c]);
            return members.join(QLatin1Char('|'));
        };
        return e;
    }

    ScriptedRandom random;
    QTemporaryDir root;
    std::optional<std::decay_t<decltype(testservice::StoreProject::lists)>> m_seeded;

public:
    // One seeded run on one editor; false after a divergence was reported.
    bool run(const ModelEditor& e, unsigned seed, int steps, const QStringList& avoid);

    friend class ModelRun;
};

// The test data of t_user: its stored records by field code, and the codes
// the sheet does not show (a field renamed since they were stored).
struct ModelTestData {
    QStringList shownCodes;
    QStringList keptCodes;
    std::vector<QStringList> kept; // per stored record, the kept codes' values
};

class ModelRun {
public:
    ModelRun(EditorModelTest& t, const ModelEditor& e, unsigned seed, const QStringList& avoid)
        : t(t)
        , e(e)
        , seed(seed)
        , rng(seed)
        , avoid(avoid)
        , model(e.fixedRows, 1)
    {
    }

    EditorModelTest& t;
    const ModelEditor& e;
    unsigned seed;
    std::mt19937 rng;
    QStringList avoid;
    Model model;
    GridBatchEditor* d = nullptr;
    TJStringDataGrid* g = nullptr;
    QStringList log;
    QString failure;
    ModelTestData testData;
    int typedCount = 0;

    int pick(int n) { return n <= 1 ? 0 : int(rng() % unsigned(n)); }
    int between(int lo, int hi) { return lo + pick(hi - lo + 1); }
    bool chance(int percent) { return pick(100) < percent; }
    bool avoiding(const char* what) const { return avoid.contains(QLatin1String(what)); }

    void fail(const QString& what)
    {
        if (failure.isEmpty())
            failure = what;
    }

    // ---- input ----

    QWidget* focused() const { return g->EditorMode() ? static_cast<QWidget*>(g->InplaceEditor()) : g; }

    QPoint at(int col, int row)
    {
        const auto shown = [&] {
            // Any cell shown at least in part, check boxes included: a press
            // on one shown in part scrolls it into view and still ticks it.
            const QRect r = g->CellRect(col, row);
            return !r.isEmpty() && g->viewport()->rect().contains(r.center());
        };
        if (!shown()) {
            // As the user drags the scroll bars.
            g->verticalScrollBar()->setValue(row);
            g->horizontalScrollBar()->setValue(col);
        }
        if (!shown())
            fail(QStringLiteral("harness: cell (%1,%2) cannot be shown").arg(col).arg(row));
        return g->CellRect(col, row).center();
    }
    void click(QPoint cell, Qt::KeyboardModifiers mods = {})
    {
        const QPoint pos = at(cell.x(), cell.y());
        if (qEnvironmentVariableIsSet("PELLMORA_MODEL_TRACE"))
            std::printf("  press (%d,%d) at %d,%d: top %d left %d\n", cell.x(), cell.y(), pos.x(), pos.y(),
                g->TopRow(), g->LeftCol());
        QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, pos);
        if (qEnvironmentVariableIsSet("PELLMORA_MODEL_TRACE"))
            std::printf("  after: top %d left %d\n", g->TopRow(), g->LeftCol());
    }
    void keys(const QString& text)
    {
        for (QChar ch : text)
            QTest::keyClick(focused(), ch.toLatin1());
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(focused(), k, mods); }
    // The tool button of that hint; the last of two alike (the parameter
    // editor's first 增加 opens its picker).
    void tool(const QString& hint)
    {
        QAction* found = nullptr;
        for (QAction* a : d->ToolBar->actions())
            if (a->toolTip() == hint)
                found = a;
        if (!found) {
            fail(QStringLiteral("harness: no tool button ") + hint);
            return;
        }
        QWidget* button = d->ToolBar->widgetForAction(found);
        if (button && button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            found->trigger();
    }
    // The popup as the platform opens it: a right press, the menu request,
    // the release; then the item.
    void popupAt(QPoint pos, const QString& item, bool byKeyboard = false)
    {
        QWidget* vp = g->viewport();
        if (!byKeyboard)
            QTest::mousePress(vp, Qt::RightButton, {}, pos);
        QContextMenuEvent request(
            byKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, pos, vp->mapToGlobal(pos));
        QApplication::sendEvent(vp, &request);
        if (!byKeyboard)
            QTest::mouseRelease(vp, Qt::RightButton, {}, pos);
        if (!d->PopupMenuGrid->isVisible()) {
            fail(QStringLiteral("no popup menu opened"));
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* a : d->PopupMenuGrid->actions())
            if (a->text() == item)
                chosen = a;
        if (!chosen) {
            d->PopupMenuGrid->hide();
            fail(QStringLiteral("harness: no popup item ") + item);
            return;
        }
        chosen->trigger();
        d->PopupMenuGrid->hide();
    }

    QString word()
    {
        static const char* const letters = "abcxyz0127";
        QString s = QStringLiteral("w%1").arg(++typedCount);
        const int extra = pick(3);
        for (int i = 0; i < extra; ++i)
            s += QLatin1Char(letters[pick(10)]);
        if (chance(6))
            s += QLatin1Char('"');
        return s;
    }
    QPoint anyCell() { return QPoint(between(1, model.cols), between(model.fixed, model.last())); }
    QPoint typedCell()
    {
        QPoint p = anyCell();
        if (!e.typedCols.empty())
            p.setX(e.typedCols[std::size_t(pick(int(e.typedCols.size())))]);
        return p;
    }
    QPoint otherCell()
    {
        QPoint p = anyCell();
        if (p == model.current && model.cols > 1)
            p.setX(p.x() % model.cols + 1);
        else if (p == model.current && model.rowCount() > model.fixed + 1)
            p.setY(p.y() == model.last() ? model.fixed : p.y() + 1);
        return p;
    }

    // ---- checks ----

    QString gridState() const
    {
        QStringList lines;
        for (int r = model.fixed; r < g->RowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < g->ColCount(); ++c)
                cells << g->Cells(c, r);
            lines << cells.join(QLatin1Char('|'));
        }
        return lines.join(QStringLiteral(" / ")) + QStringLiteral("  at (%1,%2)").arg(g->Col()).arg(g->Row());
    }
    QString modelState() const
    {
        QStringList lines;
        for (const auto& r : model.rows)
            lines << r.cells.join(QLatin1Char('|'));
        return lines.join(QStringLiteral(" / "))
            + QStringLiteral("  at (%1,%2)").arg(model.current.x()).arg(model.current.y());
    }
    void compare(const QStringList& toldExpected = {})
    {
        if (!failure.isEmpty())
            return;
        const QStringList told = t.told();
        if (told != toldExpected)
            fail(QStringLiteral("told: ") + told.join(QStringLiteral(" · ")));
        t.dialogs.clear();
        if (g->EditorMode())
            fail(QStringLiteral("a cell editor is still open"));
        for (int c = 1; model.fixed == 2 && c <= model.cols; ++c)
            if (g->Cells(c, 1) != testData.shownCodes.value(c - 1))
                fail(QStringLiteral("the field-code row changed: %1").arg(g->Cells(c, 1)));
        if (qEnvironmentVariableIsSet("PELLMORA_MODEL_TRACE"))
            std::printf("%s\n    grid  %s\n    model %s  range (%d,%d)\n",
                qPrintable(log.value(log.size() - 1)), qPrintable(gridState()), qPrintable(modelState()),
                model.anchor.x(), model.anchor.y());
        if (gridState() != modelState())
            fail(QStringLiteral("grid  %1\n       model %2").arg(gridState(), modelState()));
    }

    // ---- steps ----

    void step()
    {
        const bool testData = e.generates;
        std::vector<std::pair<int, std::function<void()>>> kinds = {
            { 10, [this] { stepClick(); } },
            { 6, [this] { stepShiftClick(); } },
            { 16, [this] { stepType(); } },
            { 6, [this] { stepTypeSelectAll(); } },
            { 6, [this] { stepDelete(); } },
            { 7, [this] { stepClipboard(QStringLiteral("剪切")); } },
            { 9, [this] { stepClipboard(QStringLiteral("复制")); } },
            { 9, [this] { stepClipboard(QStringLiteral("粘贴")); } },
            { testData && avoiding("selectall") ? 0 : 4, [this] { stepSelectAll(); } },
        };
        if (e.rowCommands) {
            const bool many = model.rows.size() > 12;
            kinds.push_back({ many ? 1 : 5, [this] { stepRow(QStringLiteral("增加")); } });
            kinds.push_back({ many ? 1 : 5, [this] { stepRow(QStringLiteral("插入")); } });
            kinds.push_back({ many ? 12 : 5, [this] { stepRow(QStringLiteral("删除")); } });
            kinds.push_back({ 5, [this] { stepRow(QStringLiteral("上移")); } });
            kinds.push_back({ 5, [this] { stepRow(QStringLiteral("下移")); } });
        }
        if (e.generates && !avoiding("generate"))
            kinds.push_back({ model.rows.size() > 12 ? 0 : 3, [this] { stepGenerate(); } });
        int total = 0;
        for (const auto& k : kinds)
            total += k.first;
        int p = pick(total);
        for (const auto& k : kinds) {
            if (p < k.first) {
                k.second();
                return;
            }
            p -= k.first;
        }
    }

    void stepClick()
    {
        if (model.rowCount() == model.fixed + 1 && model.cols == 1)
            return;
        const QPoint p = otherCell();
        log << QStringLiteral("click (%1,%2)").arg(p.x()).arg(p.y());
        click(p);
        model.click(p);
        compare();
    }
    void stepShiftClick()
    {
        const QPoint p = otherCell();
        if (p == model.current)
            return;
        log << QStringLiteral("shift-click (%1,%2)").arg(p.x()).arg(p.y());
        click(p, Qt::ShiftModifier);
        model.shiftClick(p);
        compare();
    }
    // Onto a cell by a click unless it is current already (a press on the
    // current cell opens its editor).
    void goTo(QPoint p)
    {
        if (p != model.current) {
            click(p);
            model.click(p);
        }
    }
    void stepType()
    {
        const QPoint p = typedCell();
        const QString text = word();
        const bool escape = chance(15);
        log << QStringLiteral("type \"%1\" in (%2,%3)%4")
                   .arg(text)
                   .arg(p.x())
                   .arg(p.y())
                   .arg(escape ? ", Esc" : ", Enter");
        goTo(p);
        keys(text);
        if (!g->EditorMode())
            fail(QStringLiteral("typing opened no editor"));
        key(escape ? Qt::Key_Escape : Qt::Key_Return);
        if (!escape)
            model.cell(p.x(), p.y()) = text;
        compare();
    }
    void stepTypeSelectAll()
    {
        const QPoint p = typedCell();
        const QString first = word();
        const QString then = word();
        int way = pick(3); // 0 key, 1 tool bar, 2 popup
        if (way > 0 && avoiding("toolselect"))
            way = 0;
        static const char* const ways[] = { "Ctrl+A", "tool 全选", "popup 全选" };
        log << QStringLiteral("type \"%1\" in (%2,%3), %4, type \"%5\", Enter")
                   .arg(first)
                   .arg(p.x())
                   .arg(p.y())
                   .arg(QString::fromUtf8(ways[way]), then);
        goTo(p);
        keys(first);
        if (way == 0)
            key(Qt::Key_A, Qt::ControlModifier);
        else if (way == 1)
            tool(QStringLiteral("全选"));
        else
            popupAt(g->CellRect(p.x(), p.y()).center(), QStringLiteral("全选"), true);
        keys(then);
        key(Qt::Key_Return);
        model.cell(p.x(), p.y()) = then;
        compare();
    }
    void stepDelete()
    {
        log << QStringLiteral("Delete");
        key(Qt::Key_Delete);
        model.emptyRange();
        compare();
    }
    // A popup command after a right press: on the current column of a data
    // row, or below the last row; inside a range of several cells only on
    // its current cell.
    void rightPressThen(const QString& item)
    {
        const QRect lastCell = g->CellRect(model.current.x(), model.last());
        const bool roomBelow = !lastCell.isEmpty() && lastCell.bottom() + 12 < g->viewport()->height();
        if (roomBelow && chance(12)) {
            log.last() += QStringLiteral(" (right press below the last row)");
            popupAt(QPoint(lastCell.center().x(), lastCell.bottom() + 8), item);
            return;
        }
        QPoint p(model.current.x(), between(model.fixed, model.last()));
        if (!model.rangeIsOneCell() && model.inRange(p))
            p = model.current;
        log.last() += QStringLiteral(" (right press (%1,%2))").arg(p.x()).arg(p.y());
        const QPoint pos = at(p.x(), p.y());
        popupAt(pos, item);
        model.rightPress(p);
    }
    int way() { return avoiding("popup") ? pick(2) : pick(3); }
    void stepClipboard(const QString& what)
    {
        const int how = way(); // 0 key, 1 tool bar, 2 popup
        static const char* const ways[] = { "key", "tool", "popup" };
        log << what + QLatin1Char(' ') + QString::fromUtf8(ways[how]);
        if (how == 0)
            key(what == QStringLiteral("剪切")       ? Qt::Key_X
                    : what == QStringLiteral("复制") ? Qt::Key_C
                                                     : Qt::Key_V,
                Qt::ControlModifier);
        else if (how == 1)
            tool(what);
        else
            rightPressThen(what);
        if (what == QStringLiteral("剪切"))
            model.cut();
        else if (what == QStringLiteral("复制"))
            model.copy();
        else
            model.paste();
        if (QApplication::clipboard()->text() != model.clipboard)
            fail(QStringLiteral("clipboard \"%1\", model \"%2\"")
                     .arg(QApplication::clipboard()->text(), model.clipboard)
                     .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                     .replace(QLatin1Char('\t'), QStringLiteral("\\t")));
        compare();
    }
    void stepSelectAll()
    {
        const int how = way();
        static const char* const ways[] = { "Ctrl+A", "tool 全选", "popup 全选" };
        log << QString::fromUtf8(ways[how]);
        if (how == 0)
            key(Qt::Key_A, Qt::ControlModifier);
        else if (how == 1)
            tool(QStringLiteral("全选"));
        else
            rightPressThen(QStringLiteral("全选"));
        model.selectAll();
        compare();
    }
    void stepRow(const QString& what)
    {
        if (what == QStringLiteral("上移") && e.fixedRows > 1 && model.current.y() == model.fixed
            && avoiding("firstup"))
            return;
        const bool popup = !avoiding("popup") && chance(50);
        log << what + (popup ? QStringLiteral(" popup") : QStringLiteral(" tool"));
        if (popup)
            rightPressThen(what == QStringLiteral("增加") ? QStringLiteral("添加") : what);
        else
            tool(what == QStringLiteral("增加") ? e.addHint : what);
        if (what == QStringLiteral("增加"))
            model.addRow();
        else if (what == QStringLiteral("插入"))
            model.insertRow();
        else if (what == QStringLiteral("删除"))
            model.deleteRow();
        else if (what == QStringLiteral("上移"))
            model.moveUp();
        else
            model.moveDown();
        compare();
    }
    void stepGenerate()
    {
        const int n = pick(4);
        log << QStringLiteral("编辑 %1 rows").arg(n);
        t.dialogs.answerText(QString::number(n));
        tool(QStringLiteral("编辑"));
        const int first = model.generate(n, [this](int record) {
            const auto& values = testData.kept[std::size_t(record)];
            return std::any_of(values.begin(), values.end(), [](const QString& v) { return !v.isEmpty(); });
        });
        // The generated values are the generator's; the model says where
        // they go.
        for (int r = first; r < first + n && r < g->RowCount(); ++r)
            for (int c = 1; c <= model.cols; ++c)
                model.cell(c, r) = g->Cells(c, r);
        compare({ QStringLiteral("输入要生成的记录数") });
    }

    // ---- the save ----

    QStringList expectedStore() const
    {
        if (e.expectedList)
            return e.expectedList(model);
        QStringList lines;
        for (const auto& r : model.rows)
            lines << expectedLine(r);
        return lines;
    }
    QString expectedLine(const editormodel::Row& r) const
    {
        if (!e.generates)
            return e.expected(r);
        QStringList members;
        for (int c = 0; c < testData.shownCodes.size(); ++c)
            members << testData.shownCodes[c] + QLatin1Char('=') + sentText(r.cells.value(c));
        for (int k = 0; k < testData.keptCodes.size(); ++k)
            members << testData.keptCodes[k] + QLatin1Char('=')
                    + (r.record >= 0 ? sentText(testData.kept[std::size_t(r.record)].value(k)) : QString());
        return members.join(QLatin1Char('|'));
    }
    QStringList storedNow()
    {
        const Json& list = t.storeList(e.storePath);
        if (!e.generates)
            return e.stored(list);
        // Test data: one item per member, record after record.
        QStringList lines;
        QStringList members;
        const int width = int(testData.shownCodes.size() + testData.keptCodes.size());
        if (list.is_array())
            for (const Json& item : list) {
                members << testservice::Store::member(item, "fieldname") + QLatin1Char('=')
                        + testservice::Store::decode(testservice::Store::member(item, "fieldvalue"));
                if (members.size() == width) {
                    lines << members.join(QLatin1Char('|'));
                    members.clear();
                }
            }
        if (!members.isEmpty())
            lines << members.join(QLatin1Char('|'));
        return lines;
    }

    void save()
    {
        const QStringList before = storedNow();
        const int writesBefore = t.allWrites();
        log << QStringLiteral("提交");
        const auto refused = [this] { return e.refusal ? e.refusal(model) : Refusal {}; };
        for (int round = 0; refused().row >= 0; ++round) {
            const Refusal refusal = refused();
            const QString& message = refusal.message;
            QTest::mouseClick(d->ButtonOk, Qt::LeftButton);
            if (t.closed()) {
                fail(QStringLiteral("a save the check refuses went through: ") + message);
                return;
            }
            const QStringList told = t.told();
            t.dialogs.clear();
            if (told != QStringList { message })
                fail(QStringLiteral("refused save told: ") + told.join(QStringLiteral(" · ")));
            if (storedNow() != before || t.allWrites() != writesBefore)
                fail(QStringLiteral("a refused save changed the store"));
            // The refused row becomes current: the user mends the cell.
            if (refusal.moves)
                model.moveTo(QPoint(refusal.col, refusal.row));
            compare();
            const QPoint cell(refusal.col, refusal.row);
            const QString text = refusal.mend.isEmpty() ? word().remove(QLatin1Char('"')) : refusal.mend;
            log << QStringLiteral("refused (%1); type \"%2\" in (%3,%4), Enter")
                       .arg(message, text)
                       .arg(cell.x())
                       .arg(cell.y());
            goTo(cell);
            keys(text);
            key(Qt::Key_Return);
            model.cell(cell.x(), cell.y()) = text;
            compare();
            if (!failure.isEmpty() || round > 50)
                return;
            log << QStringLiteral("提交");
        }
        QTest::mouseClick(d->ButtonOk, Qt::LeftButton);
        if (!t.closed()) {
            fail(QStringLiteral("提交 left the editor open; told: ") + t.told().join(QStringLiteral(" · ")));
            return;
        }
        const QStringList told = t.told();
        if (!told.isEmpty())
            fail(QStringLiteral("提交 told: ") + told.join(QStringLiteral(" · ")));
        if (t.allWrites() != writesBefore + 1)
            fail(QStringLiteral("%1 writes sent, one expected").arg(t.allWrites() - writesBefore));
        const QStringList stored = storedNow();
        const QStringList expected = expectedStore();
        if (stored != expected)
            fail(QStringLiteral("stored   %1\n       expected %2")
                     .arg(stored.join(QStringLiteral(" / ")), expected.join(QStringLiteral(" / "))));
    }

    // ---- the run ----

    void readStart()
    {
        model.cols = g->ColCount() - 1;
        model.rows.clear();
        for (int r = model.fixed; r < g->RowCount(); ++r) {
            editormodel::Row row = model.emptyRow();
            for (int c = 1; c <= model.cols; ++c)
                row.cells[c - 1] = g->Cells(c, r);
            if (e.generates && std::size_t(r - model.fixed) < testData.kept.size())
                row.record = r - model.fixed;
            model.rows.push_back(row);
        }
        model.start();
        model.checkCols = e.checkCols;
        model.clipboard = QStringLiteral("c0\tc1\r");
        QApplication::clipboard()->setText(model.clipboard);
    }

    QString report() const
    {
        return QStringLiteral("%1 seed %2 diverged after %3 steps: %4\n  steps: %5")
            .arg(QLatin1String(e.cls))
            .arg(seed)
            .arg(log.size())
            .arg(failure, log.join(QStringLiteral("; ")));
    }
};

bool EditorModelTest::run(const ModelEditor& e, unsigned seed, int steps, const QStringList& avoid)
{
    // Every seed starts from the demo project as seeded.
    auto& lists = store.project(testservice::demo::kProjectCode)->lists;
    if (!m_seeded)
        m_seeded = lists;
    else
        lists = *m_seeded;
    window.reset();
    dialogs.clear();
    ModelRun r(*this, e, seed, avoid);
    TFormMain& w = openDemoProject();
    w.gSystemPath = root.path() + QStringLiteral("/sys");
    const QString cls = QLatin1String(e.cls);
    if (cls == QLatin1String("TFormDbTestDataEdit")) {
        // A field renamed since the records were stored keeps its values
        // under the old code, in no column.
        static const char* const renames[][2]
            = { { "", "" }, { "sex", "gender" }, { "id", "uid" }, { "dept_id", "dept" } };
        const auto& rename = renames[r.pick(4)];
        Json& fields = storeList(QStringLiteral("FieldsList/101"));
        for (Json& f : fields)
            if (testservice::Store::member(f, "code") == QLatin1String(rename[0]))
                f["code"] = rename[1];
        for (const Json& f : fields)
            r.testData.shownCodes << testservice::Store::member(f, "code");
        QStringList record;
        for (const Json& item : storeList(e.storePath)) {
            const QString code = testservice::Store::member(item, "fieldname");
            if (!record.isEmpty() && code == record.first())
                break;
            record << code;
        }
        for (const QString& code : record)
            if (!r.testData.shownCodes.contains(code, Qt::CaseInsensitive))
                r.testData.keptCodes << code;
        const Json& items = storeList(e.storePath);
        for (std::size_t i = 0; i + record.size() <= items.size(); i += std::size_t(record.size())) {
            QStringList values;
            for (const QString& code : r.testData.keptCodes)
                values << testservice::Store::decode(
                    testservice::Store::member(items[i + std::size_t(record.indexOf(code))], "fieldvalue"));
            r.testData.kept.push_back(values);
        }
        showTableTestData(w, 101);
    } else if (cls == QLatin1String("TFormErrorCodeEdit")) {
        w.selectPage(kErrorCodePage);
        w.loadGridErrorCode();
    } else if (cls == QLatin1String("TFormPromptEdit")) {
        w.selectPage(kPromptPage);
        w.loadGridPrompt();
    } else if (cls == QLatin1String("TFormDataDictionaryEdit")) {
        w.PageControl->setCurrentIndex(kDictionaryPage);
        selectDictionary(w, 31);
    } else if (cls == QLatin1String("TFormFieldEdit")) {
        showTableTestData(w, 101);
    } else if (cls == QLatin1String("TFormParamEdit")) {
        showLoginPostParameters(w);
    } else if (cls == QLatin1String("TFormDataDictionaryEditOther")) {
        w.PageControl->setCurrentIndex(kDictionaryPage);
        selectDictionary(w, 33);
    }
    modal.then(hold());
    if (cls == QLatin1String("TFormFieldEdit"))
        launch(cls, { { "sign", QString() } });
    else
        launch(cls);
    r.d = shownHeld<GridBatchEditor>();
    if (!r.d) {
        ADD_FAILURE() << e.cls << " did not open";
        return false;
    }
    r.g = r.d->grid;
    r.readStart();
    r.compare();
    if (avoid.contains(QLatin1String("firstclick")))
        r.stepClick();
    for (int i = 0; i < steps && r.failure.isEmpty(); ++i)
        r.step();
    if (r.failure.isEmpty())
        r.save();
    if (!r.failure.isEmpty()) {
        ADD_FAILURE() << r.report().toStdString();
        return false;
    }
    return true;
}

// Runs every seed of the plan on `e`; the count of clean seeds and steps is
// printed for a long run.
void runSeeds(EditorModelTest& t, const ModelEditor& e, const ModelPlan& p)
{
    int clean = 0;
    for (unsigned seed : p.seeds) {
        SCOPED_TRACE(std::string(e.cls) + " seed " + std::to_string(seed));
        clean += t.run(e, seed, p.steps, p.avoid) ? 1 : 0;
    }
    if (p.seeds.size() > 3)
        std::printf("%s: %d of %zu seeds of %d steps clean\n", e.cls, clean, p.seeds.size(), p.steps);
}

TEST_F(EditorModelTest, ErrorCodeEditorKeepsWhatTheModelKeeps)
{
    runSeeds(*this, flatList("TFormErrorCodeEdit", QStringLiteral("ErrorCodeList"), { "code", "descs" }),
        modelPlan({ 1, 2, 3 }, 250));
}

TEST_F(EditorModelTest, PromptEditorKeepsWhatTheModelKeeps)
{
    runSeeds(*this, flatList("TFormPromptEdit", QStringLiteral("PromptList"), { "code", "name", "descs" }),
        modelPlan({ 1, 2, 3 }, 250));
}

TEST_F(EditorModelTest, StaticDictionaryEditorKeepsWhatTheModelKeeps)
{
    runSeeds(*this,
        flatList("TFormDataDictionaryEdit", QStringLiteral("DataDictionaryValueList/31"),
            { "code", "name", "descs" }),
        modelPlan({ 1, 2, 3 }, 250));
}

// The dynamic dictionary's one definition: the first row is sent, the rows a
// paste adds below it are not.
TEST_F(EditorModelTest, DynamicDictionaryEditorKeepsWhatTheModelKeeps)
{
    ModelEditor e
        = flatList("TFormDataDictionaryEditOther", QStringLiteral("DataDictionaryValueListOther/33"),
            { "tablecode", "tableid", "tablename", "tablewhere", "descs" });
    e.rowCommands = false;
    e.refusal = {};
    e.stored = [](const Json& list) {
        QStringList lines;
        if (list.is_array())
            for (const Json& row : list) {
                QStringList members;
                for (const char* key : { "tablecode", "tableid" })
                    members << testservice::Store::member(row, key);
                // The name field travels encoded like the condition.
                for (const char* key : { "tablename", "tablewhere", "descs" })
                    members << testservice::Store::decode(testservice::Store::member(row, key));
                lines << members.join(QLatin1Char('|'));
            }
        return lines;
    };
    e.expectedList = [](const Model& m) {
        QStringList members;
        for (const QString& cell : m.rows.front().cells)
            members << sentText(cell);
        return QStringList { members.join(QLatin1Char('|')) };
    };
    runSeeds(*this, e, modelPlan({ 1, 2, 3 }, 200));
}

// The login's post parameters: 36 members a row, of which the check-box
// columns take no typing; a row without a code is not sent, and two codes
// alike refuse the save on the second.
TEST_F(EditorModelTest, ParameterEditorKeepsWhatTheModelKeeps)
{
    static const char* const keys[] = { "code", "value", "name", "datatype", "length", "precisions",
        "primarykey", "notnull", "defaultvalue", "comment", "tableCode", "isChildTable", "isrealkey",
        "isaddone", "iscreatetime", "isupdatetime", "checkduplication", "checkbykey", "isstatus", "ischinese",
        "isfilter", "isorder", "iscreateuser", "isupdateuser", "isnew", "isupdate", "isdelete", "islist",
        "isinfo", "ismutiselect", "mutiselectcondition", "filtercondition", "dictionarycode", "isnew2",
        "isupdate2", "islist2" };
    // Columns 7, 8, 12 to 30 and 34 to 36 are check boxes, 5 and 6 numbers.
    const auto isFlag = [](int col) { return col == 7 || col == 8 || (col >= 12 && col <= 30) || col >= 34; };
    const auto code = [](const QString& cell) { return sentText(cell).trimmed().remove(QLatin1Char(' ')); };
    ModelEditor e { "TFormParamEdit", 1, true, false, QStringLiteral("InterfacesDetail/201"), {}, {} };
    for (int c = 1; c <= 36; ++c)
        (isFlag(c) ? e.checkCols : e.typedCols).push_back(c);
    e.stored = [](const Json& list) {
        QStringList lines;
        if (list.is_array())
            for (const Json& row : list) {
                if (testservice::Store::member(row, "paramType") != QLatin1String("post"))
                    continue;
                QStringList members;
                for (const char* key : keys)
                    members << testservice::Store::decode(testservice::Store::member(row, key));
                lines << members.join(QLatin1Char('|'));
            }
        return lines;
    };
    e.expectedList = [isFlag, code](const Model& m) {
        QStringList lines;
        for (const auto& r : m.rows) {
            if (r.cells[0].trimmed().isEmpty())
                continue;
            QStringList members;
            for (int c = 1; c <= 36; ++c) {
                const QString cell = r.cells.value(c - 1);
                const bool blank = cell.trimmed().isEmpty();
                if (c == 1)
                    members << code(cell);
                else if (c == 5 || c == 6)
                    members << (blank ? QStringLiteral("0") : cell);
                else if (isFlag(c))
                    members << (blank ? QStringLiteral("N") : cell);
                else
                    members << sentText(cell);
            }
            lines << members.join(QLatin1Char('|'));
        }
        return lines;
    };
    e.refusal = [code](const Model& m) {
        // The first pair met row by row names its second row.
        for (int i = m.fixed; i <= m.last(); ++i) {
            const QString c = code(m.cellOrEmpty(1, i)).toLower();
            for (int j = i + 1; !c.isEmpty() && j <= m.last(); ++j)
                if (code(m.cellOrEmpty(1, j)).toLower() == c)
                    return Refusal { j, 1, QStringLiteral("代码重复：") + m.cellOrEmpty(1, j), QString(),
                        true };
        }
        return Refusal {};
    };
    runSeeds(*this, e, modelPlan({ 1, 2, 3 }, 200));
}

// The fields of t_user: 33 members a row; the checks refuse codes or names
// alike, a type not in the list and a varchar without a length, and the user
// mends the cell each names; rows without code and name are not sent.
TEST_F(EditorModelTest, FieldEditorKeepsWhatTheModelKeeps)
{
    static const char* const keys[] = { "code", "name", "datatype", "length", "precisions", "primarykey",
        "notnull", "defaultvalue", "comment", "isrealkey", "isaddone", "iscreatetime", "isupdatetime",
        "checkduplication", "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser",
        "isupdateuser", "isnew", "isupdate", "isdelete", "islist", "isinfo", "ismutiselect",
        "mutiselectcondition", "filtercondition", "dictionarycode", "isnew2", "isupdate2", "islist2" };
    const auto isFlag = [](int col) { return col == 6 || col == 7 || (col >= 10 && col <= 27) || col >= 31; };
    const auto blank = [](const QString& s) { return s.trimmed().isEmpty(); };
    const auto type = [](const QString& cell) { return sentText(cell).toLower().trimmed(); };
    ModelEditor e { "TFormFieldEdit", 1, true, false, QStringLiteral("FieldsList/101"), {}, {} };
    e.addHint = QStringLiteral("添加");
    for (int c = 1; c <= 33; ++c)
        (isFlag(c) ? e.checkCols : e.typedCols).push_back(c);
    e.stored = [](const Json& list) {
        QStringList lines;
        if (list.is_array())
            for (const Json& row : list) {
                QStringList members;
                for (const char* key : keys)
                    members << testservice::Store::decode(testservice::Store::member(row, key));
                lines << members.join(QLatin1Char('|'));
            }
        return lines;
    };
    e.expectedList = [isFlag, blank, type](const Model& m) {
        QStringList lines;
        for (const auto& r : m.rows) {
            if (blank(r.cells[0]) && blank(r.cells[1]))
                continue;
            const QString t = type(r.cells[2]);
            const bool dated
                = t == QLatin1String("date") || t == QLatin1String("datetime") || t == QLatin1String("time");
            QStringList members;
            for (int c = 1; c <= 33; ++c) {
                const QString cell = r.cells.value(c - 1);
                if (c == 1) {
                    QString code = sentText(cell).trimmed().remove(QLatin1Char(' '));
                    if (!code.isEmpty())
                        code[0] = code[0].toUpper();
                    members << code;
                } else if (c == 2)
                    members << sentText(cell).trimmed();
                else if (c == 3)
                    members << t;
                else if (c == 4)
                    members << (dated || blank(cell) ? QStringLiteral("0") : cell);
                else if (c == 5)
                    members << (dated || t == QLatin1String("varchar") || blank(cell) ? QStringLiteral("0")
                                                                                      : cell);
                else if (isFlag(c))
                    members << (blank(cell) ? QStringLiteral("N") : cell);
                else
                    members << sentText(cell);
            }
            lines << members.join(QLatin1Char('|'));
        }
        return lines;
    };
    e.refusal = [blank, type](const Model& m) {
        for (int col : { 1, 2 })
            for (int i = m.fixed; i <= m.last(); ++i) {
                const QString a = m.cellOrEmpty(col, i);
                for (int j = i + 1; !blank(a) && j <= m.last(); ++j)
                    if (m.cellOrEmpty(col, j).toLower() == a.toLower())
                        return Refusal { j, col, QStringLiteral("字段重复：") + m.cellOrEmpty(col, j),
                            QString(), true };
            }
        const QString types = FormMain->gAllFieldTypes;
        QStringList allowed;
        for (const QString& t : types.split(QLatin1Char(',')))
            allowed << t.trimmed();
        for (int r = m.fixed; r <= m.last(); ++r) {
            const QString t = type(m.cellOrEmpty(3, r));
            if (t.isEmpty())
                return Refusal { r, 3, QStringLiteral("字段类型不能为空！"), QStringLiteral("int"), true };
            if (!allowed.contains(t))
                return Refusal { r, 3, QStringLiteral("字段类型只能为：") + types, QStringLiteral("int"),
                    true };
        }
        for (int r = m.fixed; r <= m.last(); ++r) {
            if (type(m.cellOrEmpty(3, r)) != QLatin1String("varchar"))
                continue;
            const QString length = m.cellOrEmpty(4, r);
            const QString code = sentText(m.cellOrEmpty(1, r)).trimmed();
            static const QRegularExpression number(QStringLiteral("^-?[0-9]+$"));
            if (blank(length) || length.trimmed() == QLatin1String("0"))
                return Refusal { r, 4, QStringLiteral("varchar类型长度不能为空或0！") + code,
                    QStringLiteral("8"), true };
            if (!number.match(length).hasMatch())
                return Refusal { r, 4, QStringLiteral("varchar类型长度只能是数字！") + code,
                    QStringLiteral("8"), true };
        }
        return Refusal {};
    };
    runSeeds(*this, e, modelPlan({ 1, 2, 3 }, 200));
}

TEST_F(EditorModelTest, TestDataEditorKeepsWhatTheModelKeepsKeptMembersIncluded)
{
    ModelEditor e { "TFormDbTestDataEdit", 2, true, true, QStringLiteral("DbTestDataList/101"), {}, {} };
    runSeeds(*this, e, modelPlan({ 1, 2, 3, 4 }, 250));
}

} // namespace
