// Every grid against a plain model of its rows: a seeded run of random
// gestures, drawn from one table (presses of either button on cells, off the
// cells and on headers, Shift with a press or an arrow, arrows, the keys,
// the popup's commands, and in the editors typing, the tool bar and the row
// commands), goes to the grid and to the model; after each step the grid
// must show what the model holds, the range the commands act on and the
// block it shows must be the model's, and the clipboard must hold what the
// model copied. The grids: the seven batch editors and 编辑参数值, whose
// 提交 must store the model's rows, the members no column shows included,
// and nothing else; the page's 测试数据 sheet, whose 编辑 then edits what it
// shows; the main window's page grids, the dictionary viewer, the field
// viewer and the read-only user's editors. On the page grids the popup also
// opens the dialog of the row pressed, where one field is typed and saved or
// given up, and deletes the row answered 是 or 否: the store must then hold
// its rows as they were, with only what was typed changed or only the row
// pressed gone, whatever the keys did to the cells shown. A violation prints
// the seed and the steps.
//
// PELLMORA_MODEL_SEEDS ("40", "7-90" or "3,5,8") and PELLMORA_MODEL_STEPS
// run more; PELLMORA_MODEL_AVOID names gestures to leave out while a known
// fault is open: those of the gesture table ("click", "shiftclick",
// "offpress", "rightpress", "arrow", "shiftarrow", "selectall", "delete",
// "cut", "copy", "paste", "anywhere", "type", "typeselectall",
// "rowcommand", "moverecord", "edgerow", "freeze", "generate", "rowdialog",
// "rowdelete"), and
// "popup", "toolselect", "firstup", "firstclick", and of the right presses
// "offrow" (below the rows, right of a row, on a header) and "frozenpress";
// PELLMORA_MODEL_TRACE prints the grid and the model after every step.
#include "EditorModel.h"
#include "ListDialogFixture.h"

#include "controls/GridPressSupport.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/GridBatchEditor.h"
#include "platform/Random.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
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
    int freezeFixed = 0; // the fixed columns 冻结 gives (the id column included); 0 without 冻结
    // 编辑参数值: the values of one kind of parameter, each changed one
    // sent by a call of its own under its stored code.
    bool valueEditor = false;
    // Typed words may hold "," or "&", which the parameter editors refuse.
    bool separators = false;
    // Steps on the database page's own 测试数据 sheet before its 批量编辑
    // opens the test-data editor on what the sheet shows.
    int pageSteps = 0;
};

// The one table of gestures every grid is stepped through: presses of either
// button on cells, off the cells and on headers, Shift with a press or an
// arrow, arrows, the keys, every popup command, and in the editors typing
// and their row and tool commands. A run draws from the rows its grid takes;
// PELLMORA_MODEL_AVOID leaves a row out by its name.
enum class Gesture {
    click,
    shiftClick,
    offPress,
    rightPress,
    arrow,
    shiftArrow,
    selectAll,
    del,
    cut,
    copy,
    paste,
    popup,
    type,
    typeSelectAll,
    rowCommand,
    moveRecord,
    edgeRow,
    freeze,
    generate,
    rowDialog,
    rowDelete,
};

struct GestureKind {
    Gesture id;
    const char* name;
    int weight;
    bool editGrids; // the batch editors and 编辑参数值
    bool viewGrids; // grids without edit mode: the page grids, the viewers
};

constexpr GestureKind kGestures[] = {
    { Gesture::click, "click", 10, true, true },
    { Gesture::shiftClick, "shiftclick", 6, true, true },
    { Gesture::offPress, "offpress", 3, true, true },
    { Gesture::rightPress, "rightpress", 4, true, true },
    { Gesture::arrow, "arrow", 5, true, true },
    { Gesture::shiftArrow, "shiftarrow", 5, true, true },
    { Gesture::selectAll, "selectall", 4, true, true },
    { Gesture::del, "delete", 6, true, true },
    { Gesture::cut, "cut", 7, true, true },
    { Gesture::copy, "copy", 9, true, true },
    { Gesture::paste, "paste", 9, true, true },
    { Gesture::popup, "anywhere", 8, true, true },
    { Gesture::type, "type", 16, true, false },
    { Gesture::typeSelectAll, "typeselectall", 6, true, false },
    { Gesture::rowCommand, "rowcommand", 25, true, false },
    { Gesture::moveRecord, "moverecord", 4, true, false },
    { Gesture::edgeRow, "edgerow", 3, true, false },
    { Gesture::freeze, "freeze", 3, true, false },
    { Gesture::generate, "generate", 3, true, false },
    // The page grids' commands on the row pressed: its dialog, and 删除.
    { Gesture::rowDialog, "rowdialog", 7, false, true },
    { Gesture::rowDelete, "rowdelete", 3, false, true },
};

enum class Arrow { up, down, left, right };

// The popup of a dialog's grid: the field editor's grid has one of its own.
QMenu* popupOf(const QDialog& d)
{
    if (auto* menu = d.findChild<QMenu*>(QStringLiteral("PopupMenuFieldGrid")))
        return menu;
    return d.findChild<QMenu*>(QStringLiteral("PopupMenuGrid"));
}

// A page grid whose popup opens the dialog of the row pressed and deletes
// it: the list that stores its rows, one stored row a shown row in order.
struct PageRowCommands {
    struct Field {
        const char* control;
        const char* key;
        bool memo; // a memo ends each of its lines with CR LF when saved
    };
    QString list;
    QString item; // the popup item that opens the row's dialog
    bool deletes; // 删除 is offered
    std::vector<Field> fields; // every member the dialog shows and sends
};

// One grid without edit mode under the gestures: where it is, its popup, and
// how its commands copy.
struct ViewGrid {
    TJStringDataGrid* grid = nullptr;
    QMenu* popup = nullptr;
    // Delete, Ctrl+X and Ctrl+V change nothing: a grid the user may not
    // change.
    bool refused = false;
    // The popup's 复制 copies the selection in the read-only form (the main
    // window's grids) rather than the range in the edit form (the viewers).
    bool popupCopiesReadOnly = false;
    // A page grid with row commands that write.
    std::optional<PageRowCommands> rows = std::nullopt;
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

    // Every seed starts from the demo project as seeded.
    void resetStore()
    {
        auto& lists = store.project(testservice::demo::kProjectCode)->lists;
        if (!m_seeded)
            m_seeded = lists;
        else
            lists = *m_seeded;
        if (dialog)
            delete dialog.data();
        window.reset();
        dialogs.clear();
    }

public:
    // One seeded run on one editor; false after a divergence was reported.
    bool run(const ModelEditor& e, unsigned seed, int steps, const QStringList& avoid);
    // One seeded run of the gestures on a grid that only shows, which
    // `open` opens.
    bool runView(const char* name, const std::function<ViewGrid()>& open, unsigned seed, int steps,
        const QStringList& avoid);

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
    QDialog* dlg = nullptr;
    QToolBar* toolBar = nullptr; // none in the value editor
    QMenu* popup = nullptr; // the grid's popup; none in the value editor
    QPushButton* ok = nullptr;
    TJStringDataGrid* g = nullptr;
    QStringList log;
    QString failure;
    ModelTestData testData;
    int typedCount = 0;
    // The value editor: the kind of parameter, and the store as it opened.
    QString valueKind;
    QStringList openedStore;
    // The page's sheet as its steps left it, when the editor starts there.
    std::optional<Model> sheet;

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
        for (QAction* a : toolBar->actions())
            if (a->toolTip() == hint)
                found = a;
        if (!found) {
            fail(QStringLiteral("harness: no tool button ") + hint);
            return;
        }
        QWidget* button = toolBar->widgetForAction(found);
        if (button && button->isVisible())
            QTest::mouseClick(button, Qt::LeftButton);
        else
            found->trigger();
    }
    // The popup `menu` as the platform opens it: a right press, the menu
    // request, the release (the request alone from the keyboard). False,
    // failing the run, when it did not open.
    bool openPopup(QMenu* menu, QPoint pos, bool byKeyboard = false)
    {
        QWidget* vp = g->viewport();
        if (!byKeyboard)
            QTest::mousePress(vp, Qt::RightButton, {}, pos);
        QContextMenuEvent request(
            byKeyboard ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse, pos, vp->mapToGlobal(pos));
        QApplication::sendEvent(vp, &request);
        if (!byKeyboard)
            QTest::mouseRelease(vp, Qt::RightButton, {}, pos);
        if (!menu->isVisible()) {
            fail(QStringLiteral("no popup menu opened"));
            return false;
        }
        return true;
    }
    // The popup opened as the platform opens it, then the item. True when
    // the item was offered (shown and enabled) and so ran; an item the menu
    // does not offer is not run.
    bool popupAt(QPoint pos, const QString& item, bool byKeyboard = false)
    {
        if (!openPopup(popup, pos, byKeyboard))
            return false;
        QAction* chosen = nullptr;
        for (QAction* a : popup->actions())
            if (a->text() == item)
                chosen = a;
        if (!chosen) {
            popup->hide();
            fail(QStringLiteral("harness: no popup item ") + item);
            return false;
        }
        const bool offered = chosen->isVisible() && chosen->isEnabled();
        // As a click on it: an item not offered does nothing.
        if (offered)
            chosen->trigger();
        popup->hide();
        return offered;
    }

    // A column a press can land on, from `from` on: one the grid shows (a
    // width of 0 hides a column).
    int shownCol(int from = 1)
    {
        std::vector<int> cols;
        for (int c = std::max(from, 1); c <= model.cols; ++c)
            if (g->ColWidths(c) > 0)
                cols.push_back(c);
        return cols.empty() ? from : cols[std::size_t(pick(int(cols.size())))];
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
        if (e.separators && chance(10))
            s.insert(1 + pick(int(s.size())), QLatin1Char(chance(50) ? ',' : '&'));
        return s;
    }
    // A cell a click can make current: none of a frozen column.
    QPoint anyCell()
    {
        return QPoint(between(model.frozen + 1, model.cols), between(model.fixed, model.last()));
    }
    QPoint typedCell()
    {
        QPoint p = anyCell();
        std::vector<int> cols;
        for (int c : e.typedCols)
            if (c > model.frozen)
                cols.push_back(c);
        if (!cols.empty())
            p.setX(cols[std::size_t(pick(int(cols.size())))]);
        return p;
    }
    QPoint otherCell()
    {
        QPoint p = anyCell();
        const int free = model.cols - model.frozen;
        if (p == model.current && free > 1)
            p.setX((p.x() - model.frozen) % free + model.frozen + 1);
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
        checkBlock(g, model);
    }
    static QString rectText(const TGridRect& r)
    {
        return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
    }
    // The range the commands act on is the model's, and so is the block the
    // grid shows: both run from their anchor to the current cell.
    void checkBlock(const TJStringDataGrid* grid, const Model& m)
    {
        if (!failure.isEmpty())
            return;
        int l, t, r, b;
        m.range(l, t, r, b);
        const TGridRect range = gridtest::mouseRange(*grid);
        if (range != TGridRect { l, t, r, b })
            fail(QStringLiteral("range %1, model %2").arg(rectText(range), rectText({ l, t, r, b })));
        const TGridRect block { std::min(m.selAnchor.x(), m.current.x()),
            std::min(m.selAnchor.y(), m.current.y()), std::max(m.selAnchor.x(), m.current.x()),
            std::max(m.selAnchor.y(), m.current.y()) };
        if (grid->Selection() != block)
            fail(QStringLiteral("block %1, model %2").arg(rectText(grid->Selection()), rectText(block)));
    }

    // ---- steps ----

    // The weight of a gesture in this editor: 0 where it has nothing to
    // act on or is avoided.
    int weightOf(const GestureKind& k) const
    {
        if (!k.editGrids)
            return 0;
        const bool frozen = model.frozen > 0;
        switch (k.id) {
        case Gesture::selectAll: return e.generates && avoiding("selectall") ? 0 : k.weight;
        case Gesture::popup: return avoiding("anywhere") || !popup ? 0 : k.weight;
        case Gesture::edgeRow: return avoiding("edgerow") || frozen ? 0 : k.weight;
        case Gesture::rowCommand: return e.rowCommands ? k.weight : 0;
        case Gesture::moveRecord: return e.rowCommands && !avoiding("moverecord") && !frozen ? k.weight : 0;
        case Gesture::freeze: return e.freezeFixed > 0 && !avoiding("freeze") ? k.weight : 0;
        case Gesture::generate:
            return e.generates && !avoiding("generate") && model.rows.size() <= 12 ? k.weight : 0;
        default: return avoiding(k.name) ? 0 : k.weight;
        }
    }

    void step()
    {
        int total = 0;
        for (const GestureKind& k : kGestures)
            total += weightOf(k);
        int p = pick(total);
        for (const GestureKind& k : kGestures) {
            const int w = weightOf(k);
            if (p < w) {
                run(k.id);
                return;
            }
            p -= w;
        }
    }

    void run(Gesture g)
    {
        switch (g) {
        case Gesture::click: stepClick(); break;
        case Gesture::shiftClick: stepShiftClick(); break;
        case Gesture::offPress: stepOffPress(); break;
        case Gesture::rightPress: stepRightPressGivenUp(); break;
        case Gesture::arrow: stepArrow(false); break;
        case Gesture::shiftArrow: stepArrow(true); break;
        case Gesture::selectAll: stepSelectAll(); break;
        case Gesture::del: stepDelete(); break;
        case Gesture::cut: stepClipboard(QStringLiteral("剪切")); break;
        case Gesture::copy: stepClipboard(QStringLiteral("复制")); break;
        case Gesture::paste: stepClipboard(QStringLiteral("粘贴")); break;
        case Gesture::popup: stepPopupAnywhere(); break;
        case Gesture::type: stepType(); break;
        case Gesture::typeSelectAll: stepTypeSelectAll(); break;
        case Gesture::rowCommand: {
            const bool many = model.rows.size() > 12;
            const std::pair<int, const char*> ops[] = { { many ? 1 : 5, "添加" }, { many ? 1 : 5, "插入" },
                { many ? 12 : 5, "删除" }, { 5, "上移" }, { 5, "下移" } };
            int p = pick(many ? 24 : 25);
            for (const auto& [w, op] : ops) {
                if (p < w) {
                    stepRow(QString::fromUtf8(op));
                    break;
                }
                p -= w;
            }
            break;
        }
        case Gesture::moveRecord: stepMoveRecord(); break;
        case Gesture::edgeRow: stepEdgeRow(); break;
        case Gesture::freeze: stepFreeze(); break;
        case Gesture::generate: stepGenerate(); break;
        default: break;
        }
    }

    // A point off the data cells: on a header row, below the last row or
    // right of a row's last column; false when the grid fills its view there.
    bool offPoint(TJStringDataGrid* grid, const Model& m, QPoint& pos, QString& where)
    {
        QWidget* vp = grid->viewport();
        const int what = pick(3);
        const int col = shownCol(m.frozen + 1);
        if (what == 0) {
            const int header = between(0, m.fixed - 1);
            showCell(grid, col, m.fixed);
            const QRect cell = grid->CellRect(col, header);
            if (cell.isEmpty())
                return false;
            pos = cell.center();
            where = QStringLiteral("header row %1, column %2").arg(header).arg(col);
            return true;
        }
        if (what == 1) {
            showCell(grid, col, m.last());
            const QRect last = grid->CellRect(col, m.last());
            if (last.isEmpty() || last.top() + last.height() + 10 >= vp->height())
                return false;
            pos = QPoint(last.center().x(), (last.top() + last.height() + vp->height()) / 2);
            where = QStringLiteral("below the last row");
            return true;
        }
        const int row = between(m.fixed, m.last());
        showCell(grid, m.cols, row);
        const QRect last = grid->CellRect(m.cols, row);
        const int edge = last.left() + last.width() + 1;
        if (last.isEmpty() || edge + 6 >= vp->width())
            return false;
        pos = QPoint((edge + vp->width()) / 2, last.center().y());
        where = QStringLiteral("right of row %1").arg(row);
        return true;
    }
    // Scrolls cell (col, row) into view as the user drags the scroll bars.
    static void showCell(TJStringDataGrid* grid, int col, int row)
    {
        const QRect r = grid->CellRect(col, row);
        if (r.isEmpty() || !grid->viewport()->rect().contains(r.center())) {
            grid->verticalScrollBar()->setValue(row);
            grid->horizontalScrollBar()->setValue(col);
        }
    }
    // A left press off the cells: the edit grid's handlers make the current
    // cell the range and the block.
    void stepOffPress()
    {
        QPoint pos;
        QString where;
        if (!offPoint(g, model, pos, where))
            return;
        log << QStringLiteral("click ") + where;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, pos);
        model.offPress(true);
        compare();
    }
    // A right press anywhere, and the popup given up by Esc (the value
    // editor has no popup: the press alone).
    void stepRightPressGivenUp()
    {
        log << QStringLiteral("right press, Esc");
        QPoint pos;
        const Press press = rightPress(false, pos);
        QWidget* vp = g->viewport();
        QTest::mousePress(vp, Qt::RightButton, {}, pos);
        if (popup) {
            QContextMenuEvent request(QContextMenuEvent::Mouse, pos, vp->mapToGlobal(pos));
            QApplication::sendEvent(vp, &request);
        }
        QTest::mouseRelease(vp, Qt::RightButton, {}, pos);
        if (popup) {
            if (!popup->isVisible())
                fail(QStringLiteral("no popup menu opened"));
            QTest::keyClick(popup, Qt::Key_Escape);
            popup->hide();
        }
        if (press.reach != Press::Nothing)
            model.rightPress(press.cell);
        compare();
    }
    void stepArrow(bool shift)
    {
        static const Qt::Key keys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right };
        static const char* const names[] = { "Up", "Down", "Left", "Right" };
        const int a = pick(4);
        log << (shift ? QStringLiteral("Shift+") : QString()) + QString::fromUtf8(names[a]);
        const QPoint to = model.arrowTarget(a, g->FixedCols());
        key(keys[a], shift ? Qt::ShiftModifier : Qt::NoModifier);
        model.arrowTo(to, shift);
        compare();
    }

    void stepClick()
    {
        // No other cell to click (a press on the current one opens its
        // editor).
        const QPoint p = otherCell();
        if (p == model.current)
            return;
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
    // A word typed into a cell; with `separator`, one holding "," or "&",
    // ended by Enter.
    void stepType(bool separator = false)
    {
        QPoint p = typedCell();
        if (separator && !e.valueEditor) {
            // A member of the parameter text, on a row that has a code, or
            // is given one first.
            static const int textCols[] = { 2, 3, 4, 33 };
            p.setX(textCols[pick(4)]);
            if (model.cellOrEmpty(1, p.y()).trimmed().isEmpty()) {
                const QPoint codeCell(1, p.y());
                const QString code = QStringLiteral("c%1").arg(++typedCount);
                log << QStringLiteral("type \"%1\" in (1,%2), Enter").arg(code).arg(p.y());
                goTo(codeCell);
                keys(code);
                key(Qt::Key_Return);
                model.cell(1, p.y()) = code;
                compare();
            }
        }
        QString text = word();
        if (separator && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('&')))
            text.insert(1, QLatin1Char(chance(50) ? ',' : '&'));
        const bool escape = !separator && chance(15);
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
        int way = this->way(); // 0 key, 1 tool bar, 2 popup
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
    // ---- the popup ----

    // What a right press hit, in rising order: no row (a header row, below
    // the last row), a data row off its cells (right of its last column), a
    // data cell (a frozen one included). `cell` is where the current cell
    // goes.
    struct Press {
        enum Reach { Nothing, Row, Cell } reach = Nothing;
        QPoint cell;
    };

    // What a popup command needs to act on: 添加 and 全选 nothing, the row
    // commands a row, the others the current cell or its column.
    static Press::Reach needs(const QString& op)
    {
        if (op == QStringLiteral("添加") || op == QStringLiteral("全选"))
            return Press::Nothing;
        static const QStringList rowOps { QStringLiteral("插入"), QStringLiteral("删除"),
            QStringLiteral("上移"), QStringLiteral("下移") };
        return rowOps.contains(op) ? Press::Row : Press::Cell;
    }

    // A right press somewhere in the viewport (on the current cell only when
    // `onCurrent`): on a data cell, a frozen cell, the blank right of a row's
    // last column, below the last row, or on a header row. Inside a range
    // of several cells it lands on its current cell only, so that the range
    // the commands use stays the model's. Returns the press and its point.
    Press rightPress(bool onCurrent, QPoint& pos)
    {
        QWidget* vp = g->viewport();
        int where = onCurrent ? 0 : pick(100);
        if (where >= 55 && avoiding("offrow"))
            where = 0;
        const auto rowFor = [this](int row) {
            // A row inside the range of several cells: its current row.
            if (!model.rangeIsOneCell() && model.inRange(QPoint(model.current.x(), row)))
                return model.current.y();
            return row;
        };
        if (where >= 55 && where < 70) {
            const int row = rowFor(between(model.fixed, model.last()));
            at(model.cols, row);
            const QRect last = g->CellRect(model.cols, row);
            const int edge = last.left() + last.width() + 1;
            if (!last.isEmpty() && edge + 6 < vp->width()) {
                log.last() += QStringLiteral(" (right press right of row %1)").arg(row);
                pos = QPoint((edge + vp->width()) / 2, last.center().y());
                return { Press::Row, QPoint(model.current.x(), row) };
            }
        } else if (where >= 70 && where < 85) {
            const int col = shownCol();
            at(std::max(col, model.frozen + 1), model.last());
            const QRect last = g->CellRect(col, model.last());
            if (!last.isEmpty() && last.top() + last.height() + 10 < vp->height()) {
                log.last() += QStringLiteral(" (right press below the last row)");
                pos = QPoint(last.center().x(), (last.top() + last.height() + vp->height()) / 2);
                return { Press::Nothing, {} };
            }
        } else if (where >= 85) {
            const int col = shownCol();
            const int header = between(0, model.fixed - 1);
            at(std::max(col, model.frozen + 1), model.fixed);
            const QRect cell = g->CellRect(col, header);
            if (!cell.isEmpty()) {
                log.last()
                    += QStringLiteral(" (right press on header row %1, column %2)").arg(header).arg(col);
                pos = cell.center();
                return { Press::Nothing, {} };
            }
        }
        QPoint p = onCurrent ? model.current : QPoint(shownCol(), between(model.fixed, model.last()));
        // With columns frozen, often on one of them.
        if (!onCurrent && model.frozen > 0 && chance(40))
            p.setX(between(1, model.frozen));
        if (model.isFrozen(p.x()) && avoiding("frozenpress"))
            p.setX(model.frozen + 1);
        if (!model.rangeIsOneCell() && model.inRange(p))
            p = model.current;
        if (p.x() <= model.locked) {
            // A label column holds no cell a press makes current: the row
            // becomes current in the current column.
            const int row = rowFor(p.y());
            at(model.locked + 1, row);
            pos = g->CellRect(p.x(), row).center();
            log.last() += QStringLiteral(" (right press on label (%1,%2))").arg(p.x()).arg(row);
            return { Press::Row, QPoint(model.current.x(), row) };
        }
        if (g->ColWidths(p.x()) == 0) {
            // The current cell in a hidden column: the press lands on the
            // header row instead.
            const int col = shownCol();
            at(col, model.fixed);
            log.last() += QStringLiteral(" (right press on header row 0, column %1)").arg(col);
            pos = g->CellRect(col, 0).center();
            return { Press::Nothing, {} };
        }
        at(std::max(p.x(), model.frozen + 1), p.y());
        pos = g->CellRect(p.x(), p.y()).center();
        log.last() += QStringLiteral(" (right press on %1(%2,%3))")
                          .arg(model.isFrozen(p.x()) ? QStringLiteral("frozen ") : QString())
                          .arg(p.x())
                          .arg(p.y());
        return { Press::Cell, p };
    }

    // The command `op` of the model, as a tool button or key runs it.
    void runModel(const QString& op)
    {
        static const QString yes = QStringLiteral("Y");
        static const QString no = QStringLiteral("N");
        if (op == QStringLiteral("添加"))
            model.addRow();
        else if (op == QStringLiteral("插入"))
            model.insertRow();
        else if (op == QStringLiteral("删除"))
            model.deleteRow();
        else if (op == QStringLiteral("上移"))
            model.moveUp();
        else if (op == QStringLiteral("下移"))
            model.moveDown();
        else if (op == QStringLiteral("剪切"))
            model.cut();
        else if (op == QStringLiteral("复制"))
            model.copy();
        else if (op == QStringLiteral("复制为json串"))
            model.copyJson();
        else if (op == QStringLiteral("粘贴"))
            model.paste();
        else if (op == QStringLiteral("全选"))
            model.selectAll();
        else if (op == QStringLiteral("本列选中"))
            model.checkColumn(&yes);
        else if (op == QStringLiteral("本列不选"))
            model.checkColumn(&no);
        else if (op == QStringLiteral("本列反选"))
            model.checkColumn(nullptr);
        else
            fail(QStringLiteral("harness: no model of ") + op);
    }

    // A right press, then the popup's item `op`. A press on a data row
    // makes it current, on the pressed cell when it hit one, a frozen one
    // included; the popup offers the commands that have something to act
    // on: after a press that hit no row none that acts on a row or a cell,
    // after one right of a row's cells none that acts on a cell.
    void popupCommand(const QString& op, bool onCurrent = false)
    {
        QPoint pos;
        const Press press = rightPress(onCurrent, pos);
        const bool offered = popupAt(pos, op);
        if (press.reach != Press::Nothing)
            model.rightPress(press.cell);
        const bool reaches = needs(op) <= press.reach;
        if (offered != reaches)
            fail(QStringLiteral("popup item %1 %2")
                     .arg(op,
                         offered ? QStringLiteral("offered with nothing to act on")
                                 : QStringLiteral("not offered")));
        else if (offered)
            runModel(op);
    }
    // 0 the key, 1 the tool button, 2 the popup, of those the editor has.
    int way()
    {
        if (!toolBar)
            return 0;
        return avoiding("popup") || !popup ? pick(2) : pick(3);
    }
    void checkClipboard()
    {
        if (QApplication::clipboard()->text() != model.clipboard)
            fail(QStringLiteral("clipboard \"%1\", model \"%2\"")
                     .arg(QApplication::clipboard()->text(), model.clipboard)
                     .replace(QLatin1Char('\r'), QStringLiteral("\\r"))
                     .replace(QLatin1Char('\n'), QStringLiteral("\\n"))
                     .replace(QLatin1Char('\t'), QStringLiteral("\\t")));
    }
    void stepClipboard(const QString& what, bool onCurrent = false)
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
        // The value editor keeps its rows: a paste past the last one says
        // how many lines it left out.
        QStringList told;
        if (e.valueEditor && what == QStringLiteral("粘贴")) {
            const int over = model.current.y() + model.pastedLines() - 1 - model.last();
            if (over > 0) {
                told << QStringLiteral("粘贴的行数超过了参数个数，多出的%1行未粘贴！").arg(over);
                log.last() += QStringLiteral(" (%1 lines past the last row)").arg(over);
            }
        }
        if (how == 2)
            popupCommand(what, onCurrent);
        else
            runModel(what);
        checkClipboard();
        compare(told);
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
        if (how == 2)
            popupCommand(QStringLiteral("全选"));
        else
            model.selectAll();
        compare();
    }
    // 添加, 插入, 删除, 上移, 下移 from the tool bar or the popup.
    void stepRow(const QString& what)
    {
        if (what == QStringLiteral("上移") && e.fixedRows > 1 && model.current.y() == model.fixed
            && avoiding("firstup"))
            return;
        const bool popup = !avoiding("popup") && chance(50);
        log << what + (popup ? QStringLiteral(" popup") : QStringLiteral(" tool"));
        if (popup) {
            popupCommand(what);
        } else {
            tool(what == QStringLiteral("添加") ? e.addHint : what);
            runModel(what);
        }
        compare();
    }
    // Any item of the popup after a right press anywhere in the viewport.
    void stepPopupAnywhere()
    {
        QStringList items;
        for (QAction* a : popup->actions())
            if (!a->isSeparator() && !a->text().isEmpty())
                items << a->text();
        if (items.isEmpty())
            return;
        const QString op = items[pick(int(items.size()))];
        log << QStringLiteral("popup ") + op;
        popupCommand(op);
        checkClipboard();
        compare();
    }
    void stepFreeze()
    {
        log << (model.frozen ? QStringLiteral("冻结 off") : QStringLiteral("冻结 on"));
        tool(QStringLiteral("冻结"));
        model.freeze(model.frozen ? 0 : e.freezeFixed - 1);
        compare();
    }
    // Whole rows selected by a click on their first cell and a shift-click
    // on the last cell of the last.
    void selectRows(int top, int bottom)
    {
        const QPoint first(1, top);
        log << QStringLiteral("select rows %1 to %2").arg(top).arg(bottom);
        goTo(first);
        const QPoint end(model.cols, bottom);
        if (end != model.current) {
            click(end, Qt::ShiftModifier);
            model.shiftClick(end);
        }
        compare();
    }
    // Onto the first cell of another row, or of a row 添加 adds.
    void goToRowStart()
    {
        if (e.rowCommands && chance(50)) {
            stepRow(QStringLiteral("添加"));
            if (model.current.x() != 1) {
                log << QStringLiteral("click (1,%1)").arg(model.last());
                goTo(QPoint(1, model.last()));
                compare();
            }
            return;
        }
        const QPoint p(1, between(model.fixed, model.last()));
        log << QStringLiteral("click (1,%1)").arg(p.y());
        goTo(p);
        compare();
    }
    // Records moved by 剪切 and 粘贴: whole rows cut, pasted on other rows.
    void stepMoveRecord()
    {
        const int top = between(model.fixed, model.last());
        const int bottom = std::min(model.last(), top + (chance(25) ? 1 : 0));
        selectRows(top, bottom);
        stepClipboard(QStringLiteral("剪切"), true);
        goToRowStart();
        stepClipboard(QStringLiteral("粘贴"), true);
    }
    // A row whose first or last cell is empty, copied and pasted on another.
    void stepEdgeRow()
    {
        const int row = between(model.fixed, model.last());
        const QPoint edge(chance(50) ? 1 : model.cols, row);
        log << QStringLiteral("click (%1,%2)").arg(edge.x()).arg(edge.y());
        goTo(edge);
        compare();
        stepDelete();
        selectRows(row, row);
        stepClipboard(QStringLiteral("复制"), true);
        goToRowStart();
        stepClipboard(QStringLiteral("粘贴"), true);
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
        if (e.valueEditor) {
            // Each row's value under its own code; nothing else changes.
            QStringList lines = openedStore;
            std::size_t k = 0;
            for (QString& line : lines)
                if (line.section(QLatin1Char('|'), 0, 0) == valueKind && k < model.rows.size())
                    line = line.section(QLatin1Char('|'), 0, 1) + QLatin1Char('|') + model.rows[k++].cells[2];
            return lines;
        }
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
        if (e.valueEditor) {
            QStringList lines;
            for (const Json& r : list)
                lines << testservice::Store::member(r, "paramType") + QLatin1Char('|')
                        + testservice::Store::member(r, "code") + QLatin1Char('|')
                        + testservice::Store::decode(testservice::Store::member(r, "value"));
            return lines;
        }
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
        if (e.freezeFixed > 0 && model.frozen > 0)
            stepFreeze();
        // Often a "," or "&" typed last, which the parameter editors refuse.
        if (e.separators && chance(60))
            stepType(true);
        if (!failure.isEmpty())
            return;
        const QStringList before = storedNow();
        const int writesBefore = t.allWrites();
        log << QStringLiteral("提交");
        const auto refused = [this] {
            return e.valueEditor ? valueRefusal() : e.refusal ? e.refusal(model) : Refusal {};
        };
        for (int round = 0; refused().row >= 0; ++round) {
            const Refusal refusal = refused();
            const QString& message = refusal.message;
            QTest::mouseClick(ok, Qt::LeftButton);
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
            const QString text = refusal.mend.isEmpty()
                ? word().remove(QLatin1Char('"')).remove(QLatin1Char(',')).remove(QLatin1Char('&'))
                : refusal.mend;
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
        QTest::mouseClick(ok, Qt::LeftButton);
        if (!t.closed()) {
            fail(QStringLiteral("提交 left the editor open; told: ") + t.told().join(QStringLiteral(" · ")));
            return;
        }
        const QStringList told = t.told();
        if (!told.isEmpty())
            fail(QStringLiteral("提交 told: ") + told.join(QStringLiteral(" · ")));
        if (e.valueEditor) {
            // One write per value changed.
            const QStringList expected = expectedStore();
            int changed = 0;
            for (qsizetype i = 0; i < expected.size() && i < openedStore.size(); ++i)
                changed += expected[i] != openedStore[i];
            if (t.allWrites() != writesBefore + changed)
                fail(QStringLiteral("%1 writes sent, %2 expected")
                         .arg(t.allWrites() - writesBefore)
                         .arg(changed));
        } else if (t.allWrites() != writesBefore + 1)
            fail(QStringLiteral("%1 writes sent, one expected").arg(t.allWrites() - writesBefore));
        const QStringList stored = storedNow();
        const QStringList expected = expectedStore();
        if (stored != expected)
            fail(QStringLiteral("stored   %1\n       expected %2")
                     .arg(stored.join(QStringLiteral(" / ")), expected.join(QStringLiteral(" / "))));
    }

    // ---- the page's own 测试数据 sheet and the other grids that only show ----

    // The sheet as shown: names and codes in its two header rows, one
    // record a row below them; no key reaches the header rows. The viewers
    // and the main window's page grids alike: the keys change the shown
    // cells (unless the user may change nothing), the popup copies.
    // The read-only copy of the selection: rows ended by CR LF; one column
    // a CR LF list in which empty cells at the top leave no trace.
    static QString copyReadOnly(const Model& m)
    {
        int l, t, r, b;
        m.range(l, t, r, b);
        QString text;
        if (l == r) {
            for (int row = t; row <= b; ++row)
                text = text.isEmpty() ? m.cellOrEmpty(l, row)
                                      : text + QStringLiteral("\r\n") + m.cellOrEmpty(l, row);
            return text;
        }
        for (int row = t; row <= b; ++row) {
            QStringList line;
            for (int col = l; col <= r; ++col)
                line << m.cellOrEmpty(col, row);
            text += line.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
        }
        return text;
    }
    // ---- grids without edit mode ----

    // What the grid under view steps shows, its header rows included.
    QString viewState() const
    {
        QStringList lines;
        for (int r = 0; r < g->RowCount(); ++r) {
            QStringList cells;
            for (int c = 1; c < g->ColCount(); ++c)
                cells << g->Cells(c, r);
            lines << cells.join(QLatin1Char('|'));
        }
        return lines.join(QStringLiteral(" / ")) + QStringLiteral("  at (%1,%2)").arg(g->Col()).arg(g->Row());
    }
    QString viewModel(const QStringList& header) const
    {
        QStringList lines = header;
        for (const auto& r : model.rows)
            lines << r.cells.join(QLatin1Char('|'));
        return lines.join(QStringLiteral(" / "))
            + QStringLiteral("  at (%1,%2)").arg(model.current.x()).arg(model.current.y());
    }
    void checkView(const QStringList& header)
    {
        if (!failure.isEmpty())
            return;
        if (qEnvironmentVariableIsSet("PELLMORA_MODEL_TRACE"))
            std::printf("%s\n    grid  %s\n    model %s\n", qPrintable(log.value(log.size() - 1)),
                qPrintable(viewState()), qPrintable(viewModel(header)));
        if (viewState() != viewModel(header))
            fail(QStringLiteral("grid  %1\n       model %2").arg(viewState(), viewModel(header)));
        checkBlock(g, model);
        checkClipboard();
    }

    // The popup of a grid without edit mode after a right press anywhere,
    // and its item `op`, which the model runs when the popup offers it.
    void viewPopup(const ViewGrid& v, const QString& op)
    {
        QPoint pos;
        const Press press = rightPress(false, pos);
        if (!openPopup(v.popup, pos))
            return;
        if (op.isEmpty()) {
            // Given up by Esc: the press alone.
            QTest::keyClick(v.popup, Qt::Key_Escape);
            v.popup->hide();
            if (press.reach != Press::Nothing)
                model.rightPress(press.cell);
            return;
        }
        QAction* chosen = nullptr;
        for (QAction* a : v.popup->actions())
            if (a->text() == op)
                chosen = a;
        if (!chosen) {
            v.popup->hide();
            fail(QStringLiteral("harness: no popup item ") + op);
            return;
        }
        const bool offered = chosen->isVisible() && chosen->isEnabled();
        if (offered)
            chosen->trigger();
        v.popup->hide();
        if (press.reach != Press::Nothing)
            model.rightPress(press.cell);
        // The main window's copies act on the rows pressed, the dialogs'
        // on the cells.
        const Press::Reach needed
            = op == QStringLiteral("复制") && v.popupCopiesReadOnly ? Press::Row : needs(op);
        if (offered != (needed <= press.reach))
            fail(QStringLiteral("popup item %1 %2")
                     .arg(op,
                         offered ? QStringLiteral("offered with nothing to act on")
                                 : QStringLiteral("not offered")));
        else if (offered && op == QStringLiteral("全选"))
            model.selectAll();
        else if (offered)
            model.clipboard = v.popupCopiesReadOnly ? copyReadOnly(model) : copyEditing(model);
    }
    static QString copyEditing(const Model& m)
    {
        Model copy = m;
        copy.copy();
        return copy.clipboard;
    }

    // One gesture of the table on the grid without edit mode `g`.
    void viewGesture(const ViewGrid& v, Gesture id)
    {
        const QPoint p(shownCol(), between(model.fixed, model.last()));
        static const Qt::Key arrows[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right };
        static const char* const arrowNames[] = { "Up", "Down", "Left", "Right" };
        switch (id) {
        case Gesture::click:
            log << QStringLiteral("click (%1,%2)").arg(p.x()).arg(p.y());
            gridtest::leftClick(*g, at(p.x(), p.y()));
            model.current = model.anchor = model.selAnchor = p;
            break;
        case Gesture::shiftClick:
            log << QStringLiteral("shift-click (%1,%2)").arg(p.x()).arg(p.y());
            gridtest::leftClick(*g, at(p.x(), p.y()), Qt::ShiftModifier);
            model.extendTo(p);
            break;
        case Gesture::offPress: {
            QPoint pos;
            QString where;
            if (!offPoint(g, model, pos, where))
                return;
            log << QStringLiteral("click ") + where;
            gridtest::leftClick(*g, pos);
            model.offPress(false);
            break;
        }
        case Gesture::rightPress:
            log << QStringLiteral("right press, Esc");
            viewPopup(v, QString());
            break;
        case Gesture::arrow:
        case Gesture::shiftArrow: {
            const bool shift = id == Gesture::shiftArrow;
            const int a = pick(4);
            log << (shift ? QStringLiteral("Shift+") : QString()) + QString::fromUtf8(arrowNames[a]);
            const QPoint to = model.arrowTarget(a, g->FixedCols());
            QTest::keyClick(g, arrows[a], shift ? Qt::ShiftModifier : Qt::NoModifier);
            model.arrowTo(to, shift);
            break;
        }
        case Gesture::selectAll:
            if (chance(50)) {
                log << QStringLiteral("Ctrl+A");
                QTest::keyClick(g, Qt::Key_A, Qt::ControlModifier);
                model.selectAll();
            } else {
                log << QStringLiteral("popup 全选");
                viewPopup(v, QStringLiteral("全选"));
            }
            break;
        case Gesture::del:
            log << QStringLiteral("Delete");
            QTest::keyClick(g, Qt::Key_Delete);
            if (!v.refused)
                model.emptyRange();
            break;
        case Gesture::cut:
            log << QStringLiteral("Ctrl+X");
            QTest::keyClick(g, Qt::Key_X, Qt::ControlModifier);
            if (!v.refused) {
                model.copy();
                model.emptyRange();
            }
            break;
        case Gesture::copy:
            if (chance(50)) {
                log << QStringLiteral("Ctrl+C");
                QTest::keyClick(g, Qt::Key_C, Qt::ControlModifier);
                model.clipboard = copyReadOnly(model);
            } else {
                log << QStringLiteral("popup 复制");
                viewPopup(v, QStringLiteral("复制"));
            }
            break;
        case Gesture::paste:
            log << QStringLiteral("Ctrl+V");
            QTest::keyClick(g, Qt::Key_V, Qt::ControlModifier);
            if (!v.refused)
                model.paste();
            break;
        case Gesture::popup: {
            const QString op = chance(50) ? QStringLiteral("复制") : QStringLiteral("全选");
            log << QStringLiteral("popup ") + op;
            viewPopup(v, op);
            break;
        }
        case Gesture::rowDialog:
        case Gesture::rowDelete:
            if (v.rows)
                rowCommand(v, *v.rows, id == Gesture::rowDelete);
            break;
        default: break;
        }
    }

    // The stored rows of a page grid, one line each, its members decoded; a
    // memo's lines without the CR LF its save ends them with.
    static QStringList storedLines(const Json& list, const PageRowCommands& d)
    {
        QStringList lines;
        if (list.is_array())
            for (const Json& row : list) {
                QStringList members;
                for (const auto& f : d.fields) {
                    QString v = testservice::Store::decode(testservice::Store::member(row, f.key));
                    if (f.memo) {
                        v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                        while (v.endsWith(QLatin1Char('\n')))
                            v.chop(1);
                    }
                    members << QString::fromLatin1(f.key) + QLatin1Char('=') + v;
                }
                lines << members.join(QLatin1Char('|'));
            }
        return lines;
    }

    // A right press on a stored row of the page grid, then from its popup
    // the row's dialog, one field typed and 确定 or 取消; or 删除 answered
    // 是 or 否. What is stored after is the model's stored rows with only
    // what the user typed, or only the row pressed deleted; the page read
    // again starts the model afresh from what it shows.
    void rowCommand(const ViewGrid& v, const PageRowCommands& d, bool deleting)
    {
        if (deleting && !d.deletes)
            return;
        const Json before = t.storeList(d.list);
        const int stored = before.is_array() ? int(before.size()) : 0;
        // A delete leaves one row to go on with.
        if (stored == 0 || (deleting && stored < 2))
            return;
        QPoint p(shownCol(), between(model.fixed, std::min(model.last(), model.fixed + stored - 1)));
        // Inside a range of several cells, as the other right presses: on
        // its current cell.
        if (!model.rangeIsOneCell() && model.inRange(p))
            p = model.current;
        const int col = p.x();
        const int row = p.y();
        const int index = row - model.fixed;
        if (index >= stored)
            return;
        const QPoint pos = at(col, row);
        if (!failure.isEmpty())
            return;
        const bool yes = chance(65);
        const PageRowCommands::Field& field = d.fields[std::size_t(pick(int(d.fields.size())))];
        const QString typed
            = QStringLiteral("m%1%2").arg(++typedCount).arg(chance(50) ? QStringLiteral("值") : QString());
        const QString op = deleting ? QStringLiteral("删除") : d.item;
        log << QStringLiteral("right press (%1,%2), %3").arg(col).arg(row).arg(op)
                + (deleting ? (yes ? QStringLiteral(", 是") : QStringLiteral(", 否"))
                            : QStringLiteral(", %1 \"%2\", %3")
                                  .arg(QLatin1String(field.control), typed,
                                      yes ? QStringLiteral("确定") : QStringLiteral("取消")));
        bool opened = false;
        QString toldThere;
        const qsizetype toldBefore = t.dialogs.texts().size();
        if (deleting)
            yes ? t.dialogs.answerYes() : t.dialogs.answerNo();
        else
            t.modal.then([&, yes](QDialog& dlg) {
                opened = true;
                QPointer<QDialog> held(&dlg);
                EditorModelTest::fill(dlg, { { field.control, typed } });
                auto* button = dlg.findChild<QPushButton*>(
                    yes ? QStringLiteral("ButtonOk") : QStringLiteral("ButtonCancel"));
                if (!button) {
                    fail(QStringLiteral("harness: the dialog has no button"));
                    return int(QDialog::Rejected);
                }
                button->click();
                if (held && held->isVisible()) {
                    // A refused save keeps the dialog: what it said ends
                    // the run.
                    toldThere = t.dialogs.texts().mid(toldBefore).join(QLatin1Char('/'));
                    held->reject();
                }
                return held ? held->result() : int(QDialog::Accepted);
            });
        if (!openPopup(v.popup, pos))
            return;
        QAction* chosen = nullptr;
        for (QAction* a : v.popup->actions())
            if (a->text() == op)
                chosen = a;
        model.rightPress(QPoint(col, row));
        if (qEnvironmentVariableIsSet("PELLMORA_MODEL_TRACE"))
            std::printf("  %s: the grid at (%d,%d), the model at (%d,%d)\n", qPrintable(log.last()), g->Col(),
                g->Row(), model.current.x(), model.current.y());
        if (!chosen || !chosen->isVisible() || !chosen->isEnabled()) {
            v.popup->hide();
            fail(QStringLiteral("%1 not offered on a stored row").arg(op));
            return;
        }
        chosen->trigger();
        v.popup->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!deleting && !opened) {
            fail(QStringLiteral("%1 opened no dialog").arg(op));
            return;
        }
        if (!toldThere.isEmpty()) {
            fail(QStringLiteral("the dialog refused its save: ") + toldThere);
            return;
        }
        if (deleting && t.dialogs.texts().size() != toldBefore + 1) {
            fail(QStringLiteral("删除 asked no question, or told more: ")
                + t.dialogs.texts().mid(toldBefore).join(QLatin1Char('/')));
            return;
        }
        Json expected = before;
        if (yes && deleting)
            expected.erase(expected.begin() + index);
        const QStringList now = storedLines(t.storeList(d.list), d);
        QStringList want = storedLines(expected, d);
        if (yes && !deleting) {
            QStringList members = want[index].split(QLatin1Char('|'));
            for (QString& m : members)
                if (m.section(QLatin1Char('='), 0, 0) == QLatin1String(field.key))
                    m = QString::fromLatin1(field.key) + QLatin1Char('=') + typed;
            want[index] = members.join(QLatin1Char('|'));
        }
        if (now != want) {
            fail(QStringLiteral("stored\n    %1\n  where the model stores\n    %2")
                     .arg(now.join(QStringLiteral("\n    ")), want.join(QStringLiteral("\n    "))));
            return;
        }
        // A write reads the page again: its cells are the stored rows.
        if (yes)
            restartView(false);
    }

    // `count` gestures of the table on the grid without edit mode `v`,
    // whose model starts from what it shows, on its current cell. False
    // after a divergence.
    bool viewSteps(const ViewGrid& v, int count)
    {
        g = v.grid;
        restartView(true);
        QStringList& header = viewHeader;
        for (int i = 0; i < count && failure.isEmpty(); ++i) {
            const auto weight = [&](const GestureKind& k) {
                const bool rowOnly = k.id == Gesture::rowDialog || k.id == Gesture::rowDelete;
                return k.viewGrids && !avoiding(k.name) && (!rowOnly || v.rows) ? k.weight : 0;
            };
            int total = 0;
            for (const GestureKind& k : kGestures)
                total += weight(k);
            int left = pick(total);
            for (const GestureKind& k : kGestures) {
                const int w = weight(k);
                if (left < w) {
                    viewGesture(v, k.id);
                    break;
                }
                left -= w;
            }
            if (failure.isEmpty())
                checkView(header);
        }
        return failure.isEmpty();
    }

    // The model of a grid without edit mode taken from what it shows, the
    // range made one cell by a click on its first cell.
    QStringList viewHeader;
    void restartView(bool first)
    {
        const QString clipboard = model.clipboard;
        model = Model(g->FixedRows(), g->ColCount() - 1);
        QStringList& header = viewHeader;
        header.clear();
        for (int r = 0; r < model.fixed; ++r) {
            QStringList cells;
            for (int c = 1; c < g->ColCount(); ++c)
                cells << g->Cells(c, r);
            header << cells.join(QLatin1Char('|'));
        }
        for (int r = model.fixed; r < g->RowCount(); ++r) {
            editormodel::Row row = model.emptyRow();
            for (int c = 1; c <= model.cols; ++c)
                row.cells[c - 1] = g->Cells(c, r);
            model.rows.push_back(row);
        }
        // The range and the block start as one cell on the current cell.
        log << QStringLiteral("click (%1,%2)").arg(model.frozen + 1).arg(model.fixed);
        g->setFocus();
        gridtest::leftClick(*g, at(1, model.fixed));
        model.start();
        if (first) {
            model.clipboard = QStringLiteral("s0\ts1\r");
            QApplication::clipboard()->setText(model.clipboard);
        } else
            model.clipboard = clipboard;
        checkView(header);
    }

    // Returns the sheet's model after the steps, for the editor to start
    // from; empty after a divergence.
    std::optional<Model> stepsOnSheet(TFormMain& w, int count)
    {
        ViewGrid v { w.gridDbTestData, w.findChild<QMenu*>(QStringLiteral("PopupMenuGridDbTest")), false,
            true };
        if (!v.popup || !viewSteps(v, count))
            return std::nullopt;
        Model sheet = model;
        g = nullptr;
        model = Model(e.fixedRows, 1);
        return sheet;
    }

    // On a page's read-only grid: a paste of a line or two, or 全选 and
    // Delete, or a cut, as a user tries values there before a request.
    void scramblePage(TJStringDataGrid* page)
    {
        const auto cellAt = [page](int col, int row) { return page->CellRect(col, row).center(); };
        for (int n = pick(4); n > 0; --n) {
            const int col = between(1, page->ColCount() - 1);
            const int row = between(page->FixedRows(), page->RowCount() - 1);
            if (page->CellRect(col, row).isEmpty())
                continue;
            const int what = pick(3);
            if (what == 0) {
                QString text = word();
                if (chance(50))
                    text += QLatin1Char('\t') + word();
                if (chance(40))
                    text += QLatin1Char('\r') + word();
                QApplication::clipboard()->setText(text + QLatin1Char('\r'));
                log << QStringLiteral("page: click (%1,%2), Ctrl+V \"%3\"")
                           .arg(col)
                           .arg(row)
                           .arg(QString(text)
                                    .replace(QLatin1Char('\t'), QStringLiteral("\\t"))
                                    .replace(QLatin1Char('\r'), QStringLiteral("\\r")));
                QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, cellAt(col, row));
                QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
            } else if (what == 1) {
                log << QStringLiteral("page: Ctrl+A, Delete");
                QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(page, Qt::Key_Delete);
            } else {
                log << QStringLiteral("page: click (%1,%2), Ctrl+A, Ctrl+X").arg(col).arg(row);
                QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, cellAt(col, row));
                QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(page, Qt::Key_X, Qt::ControlModifier);
            }
        }
    }

    // The parameters of the value editor's kind as stored, as its rows show
    // them: 说明, 参数, 值.
    std::vector<editormodel::Row> storedParameters()
    {
        std::vector<editormodel::Row> rows;
        for (const Json& r : t.storeList(e.storePath))
            if (testservice::Store::member(r, "paramType") == valueKind)
                rows.push_back({ { testservice::Store::decode(testservice::Store::member(r, "name")),
                                     testservice::Store::member(r, "code"),
                                     testservice::Store::decode(testservice::Store::member(r, "value")) },
                    -1 });
        return rows;
    }

    // A changed value holding "," or "&" stops the value editor's save on
    // its row.
    Refusal valueRefusal() const
    {
        std::size_t k = 0;
        for (const QString& line : openedStore) {
            if (line.section(QLatin1Char('|'), 0, 0) != valueKind)
                continue;
            if (k >= model.rows.size())
                break;
            const QString value = model.rows[k].cells[2];
            if (value != line.section(QLatin1Char('|'), 2)
                && (value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('&'))))
                return Refusal { model.fixed + int(k), 3,
                    QStringLiteral("第%1行（%2）的值中不允许有“,”或“&”！")
                        .arg(k + 1)
                        .arg(model.rows[k].cells[1]),
                    QString(), true };
            ++k;
        }
        return Refusal {};
    }

    void readStart()
    {
        model.cols = g->ColCount() - 1;
        model.rows.clear();
        if (sheet) {
            // The editor starts from what the sheet showed, each stored
            // record on its row.
            model.rows = sheet->rows;
            for (std::size_t k = 0; k < model.rows.size(); ++k)
                model.rows[k].record = k < testData.kept.size() ? int(k) : -1;
            model.start();
            model.checkCols = e.checkCols;
            model.clipboard = sheet->clipboard;
            return;
        }
        if (e.valueEditor) {
            // What is stored, whatever the page shows: labels fixed, and a
            // paste adds no row.
            model.frozen = model.locked = 2;
            model.pasteAddsRows = false;
            model.rows = storedParameters();
            openedStore = storedNow();
            model.start();
            // It opens on the parameter last pointed at on the page.
            const TFormMain& w = *t.window;
            const int pointed = (valueKind == QLatin1String("post") ? w.gridParamPost : w.gridHeaders)->Row();
            if (pointed >= 1 && pointed <= int(model.rows.size()))
                model.moveTo(QPoint(model.frozen + 1, model.fixed + pointed - 1));
            model.clipboard = QStringLiteral("c0\tc1\r");
            QApplication::clipboard()->setText(model.clipboard);
            return;
        }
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
    resetStore();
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
        if (e.pageSteps > 0) {
            // The sheet as the user meets it, on the shown window.
            firstActivationDismissed(w);
            EXPECT_TRUE(testsupport::showActive(w));
            r.sheet = r.stepsOnSheet(w, r.between(1, e.pageSteps));
            if (!r.sheet) {
                ADD_FAILURE() << r.report().toStdString();
                return false;
            }
        }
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
    } else if (e.valueEditor) {
        // The post parameters of login, or its one header; the page's grid
        // first takes a few pastes and deletions, which store nothing.
        showLoginPostParameters(w);
        firstActivationDismissed(w);
        EXPECT_TRUE(testsupport::showActive(w));
        const bool headers = r.chance(35);
        r.valueKind = headers ? QStringLiteral("headers") : QStringLiteral("post");
        if (headers)
            w.PageControlParam->setCurrentIndex(2);
        r.scramblePage(headers ? w.gridHeaders : w.gridParamPost);
    }
    modal.then(hold());
    if (cls == QLatin1String("TFormFieldEdit"))
        launch(cls, { { "sign", QString() } });
    else if (e.valueEditor)
        launch(cls, { { "sign", r.valueKind == QLatin1String("post") ? "post" : "header" } });
    else
        launch(cls);
    r.dlg = shownHeld<QDialog>();
    if (!r.dlg) {
        ADD_FAILURE() << e.cls << " did not open";
        return false;
    }
    if (auto* batch = qobject_cast<GridBatchEditor*>(r.dlg)) {
        r.toolBar = batch->ToolBar;
        r.popup = batch->PopupMenuGrid;
    }
    r.g = r.dlg->findChild<TJStringDataGrid*>(QStringLiteral("grid"));
    r.ok = r.dlg->findChild<QPushButton*>(QStringLiteral("ButtonOk"));
    if (!r.g || !r.ok) {
        ADD_FAILURE() << e.cls << " has no grid or no 提交";
        return false;
    }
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

bool EditorModelTest::runView(const char* name, const std::function<ViewGrid()>& open, unsigned seed,
    int steps, const QStringList& avoid)
{
    resetStore();
    const ModelEditor e { name, 1, false, false, QString(), {}, {} };
    ModelRun r(*this, e, seed, avoid);
    const ViewGrid v = open();
    if (!v.grid || !v.popup || !v.grid->isVisible()) {
        ADD_FAILURE() << name << " did not open or is not shown";
        return false;
    }
    if (!r.viewSteps(v, steps)) {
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
    // The code rule: quotes and commas full-width, no blank.
    const auto code = [](const QString& cell) {
        return sentText(cell)
            .replace(QLatin1Char(','), QStringLiteral("，"))
            .trimmed()
            .remove(QLatin1Char(' '));
    };
    ModelEditor e { "TFormParamEdit", 1, true, false, QStringLiteral("InterfacesDetail/201"), {}, {} };
    e.freezeFixed = 4;
    e.separators = true;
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
        // A "," or "&" in a member of the interface's parameter text, as
        // sent (the code rule has made a comma full-width), of a row sent.
        static const std::pair<int, const char*> textCols[]
            = { { 1, "参数" }, { 2, "值" }, { 3, "说明" }, { 4, "类型" }, { 33, "取值" } };
        for (int r = m.fixed; r <= m.last(); ++r) {
            if (m.cellOrEmpty(1, r).trimmed().isEmpty())
                continue;
            for (const auto& [col, caption] : textCols) {
                const QString sent = col == 1 ? code(m.cellOrEmpty(1, r)) : m.cellOrEmpty(col, r);
                if (sent.contains(QLatin1Char(',')) || sent.contains(QLatin1Char('&')))
                    return Refusal { r, col,
                        QStringLiteral("第%1行的%2中不允许有“,”或“&”！")
                            .arg(r - m.fixed + 1)
                            .arg(QString::fromUtf8(caption)),
                        QString(), true };
            }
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
    e.freezeFixed = 3;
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

// The database page's own 测试数据 sheet: clicks, copies, pastes and
// deletions there never reach its two header rows, and 批量编辑 then edits
// what the sheet shows, each stored record with its kept members.
TEST_F(EditorModelTest, TestDataSheetThenItsEditorKeepWhatTheModelKeeps)
{
    ModelEditor e { "TFormDbTestDataEdit", 2, true, true, QStringLiteral("DbTestDataList/101"), {}, {} };
    e.pageSteps = 12;
    runSeeds(*this, e, modelPlan({ 1, 2, 3 }, 60));
}

// 编辑参数值 on the post parameters or the header of login, after the page's
// grid took pastes and deletions: the editor shows what is stored, changes
// only values, and each changed value goes out under its own stored code.
TEST_F(EditorModelTest, ValueEditorKeepsWhatTheModelKeeps)
{
    ModelEditor e { "TFormInterfaceValue", 1, false, false, QStringLiteral("InterfacesDetail/201"), {}, {} };
    e.valueEditor = true;
    e.separators = true;
    runSeeds(*this, e, modelPlan({ 1, 2, 3 }, 150));
}

TEST_F(EditorModelTest, TestDataEditorKeepsWhatTheModelKeepsKeptMembersIncluded)
{
    ModelEditor e { "TFormDbTestDataEdit", 2, true, true, QStringLiteral("DbTestDataList/101"), {}, {} };
    runSeeds(*this, e, modelPlan({ 1, 2, 3, 4 }, 250));
}

// Many short walks: the two stored records, moved by 上移, 下移, 剪切 and
// 粘贴 before the walk has deleted or overwritten them, each reach the save
// with their kept members. A 上移 or a 下移 that left a record behind its
// row fails several of these seeds.
TEST_F(EditorModelTest, TestDataEditorShortWalksKeepEachRecordWithItsRow)
{
    ModelEditor e { "TFormDbTestDataEdit", 2, true, true, QStringLiteral("DbTestDataList/101"), {}, {} };
    std::vector<unsigned> seeds;
    for (unsigned s = 1; s <= 30; ++s)
        seeds.push_back(s);
    runSeeds(*this, e, modelPlan(seeds, 40));
}

// The grids that only show, through the gesture table: the page's 测试数据
// sheet, the main window's page grids, the dictionary viewer, the field
// viewer and the read-only user's editors. Whatever the last press or key
// made the block is what Delete, Ctrl+X, Ctrl+V and the popup act on, and
// the clipboard holds it.
TEST_F(EditorModelTest, GridsThatOnlyShowActOnTheBlockTheUserMade)
{
    const auto shown = [this](TFormMain& w) {
        firstActivationDismissed(w);
        EXPECT_TRUE(testsupport::showActive(w));
    };
    const auto menuOf
        = [](TFormMain& w, const char* name) { return w.findChild<QMenu*>(QLatin1String(name)); };
    const auto heldGrid = [this]() {
        auto* d = shownHeld<QDialog>();
        return ViewGrid { d ? d->findChild<TJStringDataGrid*>(QStringLiteral("grid")) : nullptr,
            d ? popupOf(*d) : nullptr, false, false };
    };
    const auto readOnlyUser = [this]() -> TFormMain& {
        TFormMain& w = startLoggedIn(testservice::demo::kTrialUser, testservice::demo::kTrialUser);
        modal.then(openProject(testservice::demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        return w;
    };
    const std::pair<const char*, std::function<ViewGrid()>> grids[] = {
        { "the page's 测试数据 sheet",
            [&] {
                TFormMain& w = openDemoProject();
                showTableTestData(w, 101);
                shown(w);
                return ViewGrid { w.gridDbTestData, menuOf(w, "PopupMenuGridDbTest"), false, true };
            } },
        { "the 数据字典 page's values",
            [&] {
                TFormMain& w = openDemoProject();
                w.PageControl->setCurrentIndex(kDictionaryPage);
                selectDictionary(w, 31);
                shown(w);
                ViewGrid v { w.gridDataDictionary, menuOf(w, "PopupMenuGridDictionary"), false, true };
                v.rows = PageRowCommands { QStringLiteral("DataDictionaryValueList/31"),
                    QStringLiteral("属性"), true,
                    { { "EditCode", "code", false }, { "EditName", "name", false },
                        { "MemoDesc", "descs", true } } };
                return v;
            } },
        { "the 数据字典 page's dynamic definition",
            [&] {
                TFormMain& w = openDemoProject();
                w.PageControl->setCurrentIndex(kDictionaryPage);
                selectDictionary(w, 33);
                shown(w);
                ViewGrid v { w.gridDataDictionary, menuOf(w, "PopupMenuGridDictionary"), false, true };
                v.rows = PageRowCommands { QStringLiteral("DataDictionaryValueListOther/33"),
                    QStringLiteral("属性"), true,
                    { { "EditTablecode", "tablecode", false }, { "EditTableid", "tableid", false },
                        { "EditTablename", "tablename", false }, { "EditTablewhere", "tablewhere", false },
                        { "MemoDesc", "descs", true } } };
                return v;
            } },
        { "the 错误码 page",
            [&] {
                TFormMain& w = openDemoProject();
                w.selectPage(kErrorCodePage);
                w.loadGridErrorCode();
                shown(w);
                ViewGrid v { w.gridErrorCode, menuOf(w, "PopupMenuGridErrorCode"), false, true };
                v.rows = PageRowCommands { QStringLiteral("ErrorCodeList"), QStringLiteral("属性"), true,
                    { { "EditCode", "code", false }, { "memoDesc", "descs", true } } };
                return v;
            } },
        { "the 用户提示 page",
            [&] {
                TFormMain& w = openDemoProject();
                w.selectPage(kPromptPage);
                w.loadGridPrompt();
                shown(w);
                ViewGrid v { w.gridPrompt, menuOf(w, "PopupMenuGridPrompt"), false, true };
                v.rows = PageRowCommands { QStringLiteral("PromptList"), QStringLiteral("属性"), true,
                    { { "EditCode", "code", false }, { "EditName", "name", false },
                        { "memoDesc", "descs", true } } };
                return v;
            } },
        { "login's post parameters",
            [&] {
                TFormMain& w = openDemoProject();
                showLoginPostParameters(w);
                shown(w);
                w.PageControlParam->setCurrentIndex(1);
                return ViewGrid { w.gridParamPost, menuOf(w, "PopupMenuInterfaceParam"), false, true };
            } },
        { "login's 模拟返回",
            [&] {
                TFormMain& w = openDemoProject();
                showLoginPostParameters(w);
                shown(w);
                w.PageControlParam->setCurrentIndex(6);
                ViewGrid v { w.gridInterfacesMoni, menuOf(w, "PopupMenuInterfaceMoni"), false, true };
                v.rows = PageRowCommands { QStringLiteral("InterfacesDebugList/201"), QStringLiteral("编辑"),
                    false,
                    { { "EditName", "name", false }, { "EditExpressions", "expressions", false },
                        { "memoDesc", "returnvalue", true } } };
                return v;
            } },
        { "the dictionary viewer",
            [&] {
                openDemoProject();
                modal.then(hold());
                launch("TFormShowDictionary", { { "sSelDictCode", "sex" } });
                return heldGrid();
            } },
        { "the field viewer",
            [&] {
                TFormMain& w = openDemoProject();
                showTableTestData(w, 101);
                modal.then(hold());
                launch("TFormFieldEdit", { { "sign", "view" } });
                ViewGrid v = heldGrid();
                v.refused = true;
                return v;
            } },
        { "the read-only user's test-data editor",
            [&] {
                TFormMain& w = readOnlyUser();
                showTableTestData(w, 101);
                modal.then(hold());
                w.findChild<QToolButton*>(QStringLiteral("ToolButton9"))->click();
                ViewGrid v = heldGrid();
                v.refused = true;
                return v;
            } },
        { "the read-only user's field editor",
            [&] {
                TFormMain& w = readOnlyUser();
                showTableTestData(w, 101);
                modal.then(hold());
                launch("TFormFieldEdit", { { "sign", QString() } });
                ViewGrid v = heldGrid();
                v.refused = true;
                return v;
            } },
    };
    const ModelPlan p = modelPlan({ 1, 2 }, 40);
    for (const auto& [name, open] : grids) {
        int clean = 0;
        for (unsigned seed : p.seeds) {
            SCOPED_TRACE(std::string(name) + " seed " + std::to_string(seed));
            clean += runView(name, open, seed, p.steps, p.avoid) ? 1 : 0;
        }
        if (p.seeds.size() > 3)
            std::printf("%s: %d of %zu seeds of %d steps clean\n", name, clean, p.seeds.size(), p.steps);
    }
}

} // namespace
