// The relation diagram of the database chosen in the database tree: the inner
// form with one box per table, placed from the stored places or the default
// grid, the places saved back to the service, the single-box selection, drag
// and resize, the rubber band, the group move and the scrolling.
#include "controls/DiagramWidgets.h"
#include "mainwindow/DiagramRules.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QWheelEvent>
#include <cstdlib>
#include <exception>
#include <functional>

using diagram::Bounds;
using Json = nlohmann::ordered_json;

namespace {

// openView returns unless this tab of PageControlTable is the current one, and initDiagram's tab
// handler opens the diagram when the tab is entered and nothing has been loaded yet.
constexpr int kViewSubPage = 1;
// These object names are lookup keys. initPageScrollBars registers the bars and panels under them
// once, and placeScrollBars and Axis find them again through getComponent, so the bars outlive the
// inner form that dropDiagram frees.
const QString kBarV = QStringLiteral("PanelPage_VScrollBar");
const QString kBarH = QStringLiteral("PanelPage_HScrollBar");
const QString kHPanel = QStringLiteral("PanelPage_HPanel");
const QString kHPanelRight = QStringLiteral("PanelPage_HPanelRight");
// The suffix joins a box to its group controls: jTableView_3 has the overlay jTableView_3_MoMulti
// and the marks jTableView_3_MoMulti_1 to _4. moMultiMouseDown cuts the suffix off again to get
// back to the box, so names must keep this form.
const QString kOverlay = QStringLiteral("_MoMulti");

Bounds boundsOf(const QWidget* w)
{
    return { w->x(), w->y(), w->width(), w->height() };
}

void setBounds(QWidget* w, const Bounds& b)
{
    w->setGeometry(b.left, b.top, b.width, b.height);
}

// The diagram's handlers end silently on any error.
template <typename F> void quietly(F&& f)
{
    // An exception must not leave a Qt slot or event handler, and the JSON library reports its
    // errors with types derived from std::exception. Work done before the throw stays done, and
    // anything of another type still passes through.
    try {
        f();
    } catch (const std::exception&) {
    }
}

// Runs a hook on chosen events of a watched object, leaving them to it.
class EventHook : public QObject {
public:
    EventHook(QObject* parent, std::function<void(QEvent*)> hook)
        : QObject(parent)
        , m_hook(std::move(hook))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The hook runs before the watched object handles the event, and the base class then
        // returns false, so the object still gets it.
        m_hook(e);
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void(QEvent*)> m_hook;
};

// Takes every wheel turn over the window while the diagram's key catcher has
// the focus and hands it to the window's wheel event.
class WheelHook : public QObject {
public:
    explicit WheelHook(TFormMain* window)
        : QObject(window)
        , m_window(window)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // The filter sits on the application and sees the events of its objects, so the event type
        // is tested first. Without an open diagram, or with the focus elsewhere, the wheel goes
        // its normal way.
        if (e->type() != QEvent::Wheel || !m_window->jForm
            || m_window->focusWidget() != m_window->EditPageKeyDown)
            return false;
        // Qt delivers a wheel turn to the native window object before the widget. That object is
        // no QWidget and is let through here, so one turn moves the diagram once, when it reaches
        // the widget.
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        const auto* wheel = static_cast<QWheelEvent*>(e);
        m_window->FormMouseWheel(wheel->angleDelta().y(), wheel->globalPosition().toPoint());
        return true;
    }

private:
    TFormMain* m_window;
};

// Returns the "data" array inside the reply, or null if the reply is missing, is no object or has
// no such array. The pointer is borrowed: it lasts as long as the reply does. It is not const
// because savePosition patches a table's place through it.
Json* dataOf(const JsonRef& reply)
{
    if (!reply || !reply->is_object())
        return nullptr;
    const auto it = reply->find("data");
    return it != reply->end() && it->is_array() ? &*it : nullptr;
}

// Without the blocker, setSliderPosition would raise actionTriggered, and the handler from
// initPageScrollBars would move the form again while the bar is merely being brought in line with
// it. A null bar is ignored.
void setBarPosition(QScrollBar* bar, int position)
{
    if (!bar)
        return;
    // Showing the offset is no scroll event of its own.
    const QSignalBlocker quiet(bar);
    bar->setSliderPosition(position);
    bar->setValue(position);
}

// Binds a panel's press, move and release to the window's handlers of its
// kind; each ends silently on an error.
template <typename P>
void bindMouse(TFormMain* w, P* panel,
    void (TFormMain::*down)(P*, Qt::MouseButton, Qt::KeyboardModifiers, int, int),
    std::function<void(Qt::KeyboardModifiers, int, int)> move,
    void (TFormMain::*up)(P*, Qt::MouseButton, Qt::KeyboardModifiers, int, int))
{
    // Press and release handlers share one signature, so one generic lambda wraps both. The move
    // handler comes as a ready function because the resize handles must bind an extra argument,
    // which handle they are.
    auto press = [w, panel](auto handler) {
        return [w, panel, handler](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
            quietly([&] { (w->*handler)(panel, b, s, x, y); });
        };
    };
    QObject::connect(panel, &TDiagramPanel::MouseDown, w, press(down));
    QObject::connect(panel, &TDiagramPanel::MouseUp, w, press(up));
    QObject::connect(panel, &TDiagramPanel::MouseMove, w,
        [move](Qt::KeyboardModifiers s, int x, int y) { quietly([&] { move(s, x, y); }); });
}

diagram::ScrollCode scrollCode(int action)
{
    using diagram::ScrollCode;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return ScrollCode::LineUp;
    case QAbstractSlider::SliderSingleStepAdd: return ScrollCode::LineDown;
    case QAbstractSlider::SliderPageStepSub: return ScrollCode::PageUp;
    case QAbstractSlider::SliderPageStepAdd: return ScrollCode::PageDown;
    case QAbstractSlider::SliderMove: return ScrollCode::Track;
    default: return ScrollCode::Other;
    }
}

} // namespace

// ---- components by name ----

template <typename T> T* TFormMain::own(T* component, const QString& name)
{
    // Each control of the diagram is registered here to be found by name or freed by type. The
    // list holds QPointers because the Qt parent may delete a control first: when the form goes,
    // its boxes' entries turn null instead of dangling.
    component->setObjectName(name);
    m_diagramOwned.emplace_back(component);
    return component;
}

// A snapshot of the live controls in order of creation. freeAll needs the copy, since freeObject
// erases from m_diagramOwned during the loop.
std::vector<QObject*> TFormMain::ownedComponents() const
{
    std::vector<QObject*> out;
    out.reserve(m_diagramOwned.size());
    for (const QPointer<QObject>& p : m_diagramOwned)
        if (p)
            out.push_back(p.data());
    return out;
}

// The snapshot holds raw pointers, so the controls freed in one run must not be children of one
// another. The handles, marks, overlays and ghosts freed this way are siblings on the inner form.
template <typename T> void TFormMain::freeAll()
{
    for (QObject* o : ownedComponents())
        if (qobject_cast<T*>(o))
            freeObject(o);
}

QObject* TFormMain::getComponent(const QString& name) const
{
    for (const QPointer<QObject>& p : m_diagramOwned)
        if (p && p->objectName() == name)
            return p.data();
    return nullptr;
}

// A blank name counts as absent even when a control without a name is registered, which
// getComponent alone would return.
bool TFormMain::isExist(const QString& name) const
{
    return !name.trimmed().isEmpty() && getComponent(name);
}

void TFormMain::freeObject(QObject* object)
{
    // Takes the object off the register, along with entries already dead, and clears the window's
    // pointers to it before deleting, so later null tests on jForm, DragMoveMo and the others
    // hold. Null is accepted, so callers can pass a getComponent result straight in.
    if (!object)
        return;
    std::erase_if(m_diagramOwned, [object](const QPointer<QObject>& p) { return !p || p == object; });
    if (object == jTableView)
        jTableView = nullptr;
    if (object == DragMoveMo)
        DragMoveMo = nullptr;
    if (object == multiSelectShape)
        multiSelectShape = nullptr;
    if (object == jForm)
        jForm = nullptr;
    // A control retired while it reports its own event goes once the event
    // is over; until then it is hidden and nameless.
    if (TDiagramPanel::isReporting(object)) {
        if (auto* w = qobject_cast<QWidget*>(object))
            w->hide();
        object->setObjectName(QString());
        object->deleteLater();
    } else {
        delete object;
    }
}

// The inner form is kept square, so one number serves both directions. Before a form exists, the
// starting size stands in.
int TFormMain::formSide() const
{
    return jForm ? jForm->width() : pageFormSize;
}

// Null means that no control has the name or that the one that has it is not a table box; callers
// must test for it.
TJTableView* TFormMain::boxNamed(const QString& name) const
{
    return qobject_cast<TJTableView*>(getComponent(name));
}

// ---- binding at start ----

void TFormMain::initDiagram()
{
    // The key catcher is an ordinary edit control whose key presses are watched. Qt's Escape value
    // is not 27, the code pageKeyDown compares with, so it is translated here; other keys pass
    // unchanged and are ignored there.
    EditPageKeyDown->installEventFilter(new EventHook(EditPageKeyDown, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress)
            return;
        const int key = static_cast<QKeyEvent*>(e)->key();
        quietly([&] { pageKeyDown(key == Qt::Key_Escape ? 27 : key); });
    }));
    PanelPage->installEventFilter(new EventHook(PanelPage, [this](QEvent* e) {
        if (e->type() == QEvent::Resize)
            placeScrollBars();
    }));
    // The wheel is the window's: while the diagram's key catcher has the
    // focus it scrolls the diagram wherever the pointer is, over the tree
    // too, and nothing else scrolls with it.
    qApp->installEventFilter(new WheelHook(this));
    if (auto* refresh = findChild<QToolButton*>(QStringLiteral("ToolButton7")))
        connect(refresh, &QToolButton::clicked, this, [this] {
            // A list that cannot be read leaves the diagram as it is.
            const JsonRef before = gJsonDb;
            // A good reply code is not enough: the list must also have readable rows. If either
            // fails, the earlier list is put back, because loadView and savePosition go on using
            // gJsonDb.
            if (FormHttp->DatabaseList() != kReplyOk || !gridpages::listRows(gJsonDb.get())) {
                gJsonDb = before;
                noticeLoadFailed(kTablesUnloaded);
                return;
            }
            // The tree is built from the list just read, so that no command
            // acts on a place the list no longer holds.
            rebuildDbTree();
            // The database may be the same as before, and openView skips a diagram it takes for
            // loaded, so the flag is cleared to force the rebuild.
            hasLoadView = false;
            openView();
        });
    // Tab changes made while m_switchingSubPage is set do not open the diagram, and one already
    // loaded is shown again without a new request.
    connect(PageControlTable, &QTabWidget::currentChanged, this, [this](int index) {
        if (!m_switchingSubPage && index == kViewSubPage && !hasLoadView)
            openView();
    });
    if (auto* menu = findChild<QMenu*>(QStringLiteral("PopupMenuTableView")))
        connect(menu, &QMenu::aboutToShow, this, &TFormMain::enableMenuTableView);
    // The empty sign of NViewConvert matches neither "edit" nor "view" in openTableEdit, so that
    // command ends on the table-structure tab.
    const std::pair<const char*, const char*> items[]
        = { { "NViewView", "view" }, { "NViewEdit", "edit" }, { "NViewConvert", "" } };
    for (const auto& [action, sign] : items)
        if (auto* a = findChild<QAction*>(QString::fromLatin1(action)))
            connect(a, &QAction::triggered, this,
                [this, sign = QString::fromLatin1(sign)] { openTableEdit(sign); });
}

// ---- building the view ----

void TFormMain::openView()
{
    // Can be called at any time: it does nothing without a selected node and a positive database
    // id, nothing while another tab is shown, and nothing when this database is already loaded.
    // Callers that want a fresh diagram clear hasLoadView first.
    const int databaseId = getCurrentDatabaseId();
    if (!TreeViewDb->Selected() || databaseId <= 0)
        return;
    if (databaseId != databaseid_view)
        hasLoadView = false;
    if (hasLoadView || PageControlTable->currentIndex() != kViewSubPage)
        return;

    // The list first: a failed reload of the database shown leaves its
    // diagram; a failed load of another one shows an empty form.
    const JsonRef before = gJsonView;
    const bool listed
        = FormHttp->ViewList(QString::number(databaseId)) == kReplyOk && gridpages::listRows(gJsonView.get());
    if (!listed) {
        noticeLoadFailed(kTablesUnloaded);
        // The early return keeps the old reply together with the old boxes. In the other failing
        // case the code goes on to build an empty form but skips loadView, so hasLoadView stays
        // false and the next opening tries again.
        if (jForm && databaseId == databaseid_view) {
            gJsonView = before;
            return;
        }
    }
    dropDiagram();

    auto* form = own(new TDiagramPanel(PanelPage), QStringLiteral("jform_DatabaseView"));
    jForm = form;
    form->setAutoFillBackground(true);
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, Qt::white);
    form->setPalette(pal);
    form->resize(pageFormSize, pageFormSize);
    connect(form, &TDiagramPanel::MouseDown, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
            quietly([&] { pageMouseDown(b, s, x, y); });
        });
    connect(form, &TDiagramPanel::MouseMove, this,
        [this](Qt::KeyboardModifiers s, int x, int y) { quietly([&] { pageMouseMove(s, x, y); }); });
    connect(form, &TDiagramPanel::MouseUp, this,
        [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) {
            quietly([&] { pageMouseUp(b, s, x, y); });
        });
    connect(form, &TDiagramPanel::Click, this, [this] { quietly([&] { pageClick(); }); });
    form->show();

    if (listed)
        loadView();

    // The form starts shifted left and up by half the starting size, not half the size loadView
    // may have grown it to, so a large diagram opens at the same place as a small one. The scroll
    // bars come after the move because they show this offset.
    const int offset = -diagram::half(pageFormSize);
    form->move(offset, offset);
    initPageScrollBars();
}

void TFormMain::dropDiagram()
{
    // Deleting the form deletes the boxes, handles and overlays on it, as they are its children.
    // If the form is reporting an event at that moment, freeObject puts the deletion off.
    freeObject(getComponent(QStringLiteral("jform_DatabaseView")));
    jForm = nullptr;
    // The boxes the selection named and the gesture's controls went with the
    // old form.
    strListSelectName.clear();
    strListMultiSelectNameTop.clear();
    strListMultiSelectNameLeft.clear();
    mouseDownState = EscDownState = false;
    startDragMove = startDragResize = startDragMultiSelect = startDragMultiSelectMove = false;
    hasLoadView = false;
    // Zero stands for no database shown. openView refuses ids of zero or less, so no database it
    // accepts can match this value and be taken for loaded.
    databaseid_view = 0;
}

void TFormMain::loadView()
{
    // Joins two replies: the tables come from gJsonDb and their field rows from gJsonView. The
    // early returns leave hasLoadView false, so a missing list does not count as loaded.
    const int databaseId = getCurrentDatabaseId();
    if (!gJsonDb)
        return;
    const Json* databases = dataOf(gJsonDb);
    if (!databases)
        return;

    // The field rows by table, in the reply's order.
    QHash<QString, std::vector<const Json*>> fieldsByTable;
    if (const Json* rows = dataOf(gJsonView))
        for (const Json& row : *rows)
            fieldsByTable[jsonText(row, "tableid")].push_back(&row);

    const bool readOnly = isReadonly(QStringLiteral("db"), QStringLiteral("u"));
    auto* popup = findChild<QMenu*>(QStringLiteral("PopupMenuTableView"));
    const TFormFunction f;
    diagram::GridSlots grid(pageFormSize);
    std::vector<Bounds> placed;
    for (const Json& database : *databases) {
        if (jsonText(database, "databaseid").toInt() != databaseId)
            continue;
        // Set as soon as the database is found, even if it has no table array. If the list lacks
        // the database, this stays 0 and openView loads again next time, although hasLoadView is
        // set below.
        databaseid_view = databaseId;
        const auto tables = database.find("tables");
        if (tables == database.end() || !tables->is_array())
            continue;
        // Box names count from jTableView_0 in list order and say nothing of the table's id. The
        // next diagram uses the same names for other tables, which is why dropDiagram must clear
        // the selection lists.
        int k = 0;
        for (const Json& table : *tables) {
            const QString tableId = jsonText(table, "tableid");
            auto* box = own(new TJTableView(jForm), QStringLiteral("jTableView_") + QString::number(k++));
            jTableView = box;
            box->setTableId(tableId.toInt());
            box->setTableCode(jsonText(table, "tablecode"));
            box->setTableName(f.decodeChineseStr(jsonText(table, "tablename")));
            box->setPopupMenu(popup);
            bindMouse(
                this, box, &TFormMain::tableViewMouseDown,
                [this, box](Qt::KeyboardModifiers s, int x, int y) { tableViewMouseMove(box, s, x, y); },
                &TFormMain::tableViewMouseUp);
            // Double-click opens the read-only view for users who may not update. Other users
            // reach the table through the context menu.
            if (readOnly)
                connect(box, &TDiagramPanel::DblClick, this,
                    [this, box] { quietly([&] { tableViewDblClick(box); }); });

            // One grid object serves the whole loop and is given each table's stored place in list
            // order. The results are collected because the form's final size depends on all of
            // them.
            placed.push_back(grid.next(diagram::storedPlace(jsonText(table, "position"), pageFormSize)));
            setBounds(box, placed.back());

            // A table without field rows yields an empty list here, so its box is still made and
            // placed, with no rows.
            for (const Json* field : fieldsByTable.value(tableId))
                box->list.push_back({ f.decodeChineseStr(jsonText(*field, "name")),
                    diagram::typeText(jsonText(*field, "datatype"), jsonText(*field, "length"),
                        jsonText(*field, "precisions")),
                    diagram::keyMark(jsonText(*field, "primarykey")) });
            box->bChangeBackground = true;
            box->refreshList();
            box->show();
        }
    }
    // The form grows to hold the last box, so every box can be scrolled to.
    const int side = diagram::formSideFor(placed, pageFormSize);
    if (jForm)
        jForm->resize(side, side);
    hasLoadView = true;
}

void TFormMain::savePosition()
{
    // Saves the box that jTableView points to, so a caller must set that first. The service is
    // told before the local list is changed; patching gJsonDb then lets a later rebuild from
    // memory put the box in its new place without reading the list again.
    TJTableView* box = jTableView;
    if (!box)
        return;
    const QString position = diagram::positionText(boundsOf(box));
    const QString tableId = QString::number(box->TableId());
    const QString code = FormHttp->TablePosition(tableId, position);
    if (code == kReplyOk) {
        // The box is of the database the diagram shows, whatever the tree
        // selects now.
        const int databaseId = databaseid_view;
        bool patched = false;
        if (Json* databases = dataOf(gJsonDb))
            for (Json& database : *databases) {
                if (!database.is_object() || jsonText(database, "databaseid").toInt() != databaseId)
                    continue;
                const auto tables = database.find("tables");
                if (tables == database.end() || !tables->is_array())
                    break;
                for (Json& table : *tables)
                    if (table.is_object() && jsonText(table, "tableid") == tableId) {
                        table["position"] = position.toStdString();
                        patched = true;
                        break;
                    }
                break;
            }
        // The place is stored, but the list kept here does not hold the box:
        // the tree and its list are read again once the gesture is over (a
        // failed read says so), so the next view places the box where it was
        // put.
        if (!patched)
            QMetaObject::invokeMethod(
                this, [this] { initDb(); }, Qt::QueuedConnection);
    } else if (code == QLatin1String("212")) {
        // On a refused save gJsonDb is left unpatched, so it goes on holding the earlier place;
        // the box on screen is not moved by this method.
        Dialogs::message(QStringLiteral("代码不存在！"));
    } else if (code == QLatin1String("999")) {
        Dialogs::message(QStringLiteral("读写数据库错误！"));
    } else {
        Dialogs::message(QStringLiteral("保存位置失败"));
    }
}

void TFormMain::openTableEdit(const QString& sign)
{
    if (!jTableView)
        return;
    const int tableId = jTableView->TableId();
    // The id alone does not settle the node: a node with the same id but an image index of zero or
    // less is passed over. If no node fits, the command does nothing.
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItem* node : TreeViewDb->allNodes())
        if (TProjectTree::nodeData(node) == tableId && TProjectTree::nodeImage(node) > 0) {
            found = node;
            break;
        }
    if (!found)
        return;
    // The tree is moved to the table and its grid loaded before the sign is looked at, so all
    // three outcomes start from the same selected table.
    TreeViewDb->setSelected(found);
    loadGridDb();
    // "edit" and "view" open the field editor, "view" in its read-only
    // layout; anything else shows the fields on the table-structure tab.
    if (sign == QLatin1String("edit"))
        EditGridDb(QString());
    else if (sign == QLatin1String("view"))
        EditGridDb(sign);
    else
        PageControlTable->setCurrentIndex(0);
}

// ---- one box: selection, drag, resize ----

void TFormMain::tableViewMouseDown(
    TJTableView* box, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    // Clears what an earlier gesture may have left behind before a new one starts. The coordinates
    // are relative to the box, which stays still during a drag while a ghost moves, so the
    // difference from the start point is the full displacement.
    dragObjectsFree();
    jTableView = box;
    const bool readOnly = isReadonly(QStringLiteral("db"), QStringLiteral("u"));
    if (shift & Qt::ShiftModifier) {
        if (readOnly)
            return;
        const QString name = box->objectName();
        if (strListSelectName.contains(name))
            return;
        // The three lists run in parallel: entry i holds a box's name and its top and left at
        // selection time. They must grow, shrink and clear together, because a group move reads
        // them by index.
        strListSelectName << name;
        strListMultiSelectNameTop << QString::number(box->y());
        strListMultiSelectNameLeft << QString::number(box->x());
        // A single box shows resize handles, a group shows overlays and marks. The second
        // Shift-click therefore removes the handles and marks both boxes; from the third on, just
        // the new box needs marking.
        if (strListSelectName.size() == 1) {
            select(box);
        } else if (strListSelectName.size() == 2) {
            SelectImageFree();
            addMultiSelectMark(strListSelectName.first());
            addMultiSelectMark(name);
        } else {
            addMultiSelectMark(name);
        }
        return;
    }
    // A right press shows the handles at once. A left press leaves them to the release, because it
    // may turn into a drag that moves the box they belong to.
    if (button == Qt::RightButton) {
        selectNoImages(box);
        select(box);
        return;
    }
    if (button == Qt::LeftButton && !(shift & Qt::ControlModifier)) {
        mouseDownState = true;
        EscDownState = false;
        xStartMove = x;
        yStartMove = y;
        selectNoImages(box);
        // With read-only rights the box is still selected, but moves find mouseDownState false and
        // start no drag.
        if (readOnly)
            mouseDownState = false;
    }
}

void TFormMain::tableViewMouseMove(TJTableView* box, Qt::KeyboardModifiers shift, int x, int y)
{
    if ((shift & (Qt::ShiftModifier | Qt::ControlModifier)) || !mouseDownState)
        return;
    // A drag starts when the pointer is more than one pixel off in either direction: from (10,
    // 10), a move to (11, 9) is still a click and (12, 10) is a drag. After Esc, EscDownState
    // keeps the held button from starting it again.
    if (!startDragMove && !EscDownState && (std::abs(x - xStartMove) > 1 || std::abs(y - yStartMove) > 1)) {
        startDragMove = true;
        DragMoveMo = own(new TDragMoveMo(box->parentWidget()));
        DragMoveMo->setGeometry(box->geometry());
        DragMoveMo->raise();
        DragMoveMo->show();
    }
    if (startDragMove && DragMoveMo)
        DragMoveMo->move(diagram::dragTo(boundsOf(box), x - xStartMove, y - yStartMove, formSide()));
    autoScrollPage();
}

void TFormMain::tableViewMouseUp(
    TJTableView* box, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    if (button != Qt::LeftButton || (shift & (Qt::ShiftModifier | Qt::ControlModifier)))
        return;
    mouseDownState = false;
    EscDownState = false;
    // Covers a plain click and a drag cancelled with Esc: the box has not moved, so nothing is
    // saved.
    if (!startDragMove) {
        showSelectImage();
        return;
    }
    freeObject(DragMoveMo);
    // The place is worked out again from the release point, by the same rule that placed the
    // ghost. The box moves before the handles are drawn, since they take their places from its
    // bounds, and before savePosition reads them.
    box->move(diagram::dragTo(boundsOf(box), x - xStartMove, y - yStartMove, formSide()));
    showSelectImage();
    startDragMove = false;
    jTableView = box;
    savePosition();
}

void TFormMain::tableViewDblClick(TJTableView* box)
{
    jTableView = box;
    openTableEdit(QStringLiteral("view"));
}

void TFormMain::pageClick()
{
    selectRelease();
}

void TFormMain::pageKeyDown(int key)
{
    if (key != 27)
        return;
    // Esc works in two stages: it cancels a running move first, and just a press with no gesture
    // under way touches the selection. A resize or rubber band in progress is left running.
    // EscDownState then blocks a restart while the button is still held.
    bool cancelled = false;
    if (startDragMove) {
        EscDownState = true;
        freeObject(DragMoveMo);
        startDragMove = false;
        cancelled = true;
    }
    if (startDragMultiSelectMove) {
        EscDownState = true;
        freeAll<TDragMoveMo>();
        startDragMultiSelectMove = false;
        cancelled = true;
    }
    if (cancelled || startDragResize || startDragMultiSelect)
        return;
    if (strListSelectName.size() == 1)
        selectRelease();
    else if (strListSelectName.size() > 1)
        multiSelectRelease();
}

void TFormMain::select(TJTableView* box)
{
    placeHandles(box);
    // Esc and the wheel reach the diagram through the key catcher, also when
    // the selection began outside the diagram (a Shift-click after the tree).
    EditPageKeyDown->setFocus();
}

void TFormMain::placeHandles(TJTableView* box)
{
    SelectImageFree();
    if (!box)
        return;
    for (diagram::Handle which : diagram::kHandles) {
        // A handle without its picture is deleted before it is registered, and no further handles
        // are tried. Each handle carries its own `which`, which decides the sides that a drag on
        // it changes.
        auto* handle = new TSelectImage(box->parentWidget(), gSystemPath);
        if (!handle->hasPicture()) {
            delete handle;
            return;
        }
        own(handle, diagram::handleName(which));
        handle->move(diagram::handlePos(which, boundsOf(box)));
        handle->setCursor(diagram::handleCursor(which));
        bindMouse(
            this, handle, &TFormMain::selectImageMouseDown,
            [this, handle, which](
                Qt::KeyboardModifiers s, int x, int y) { selectImageMouseMove(which, handle, s, x, y); },
            &TFormMain::selectImageMouseUp);
        handle->show();
    }
}

void TFormMain::showSelectImage()
{
    if (strListSelectName.isEmpty())
        return;
    // Shows handles for the first selected box. If that name no longer finds a box, placeHandles
    // gets null and just removes the old handles.
    placeHandles(boxNamed(strListSelectName.first()));
}

void TFormMain::selectNoImages(TJTableView* box)
{
    // Makes the box the sole selection and records its place, without handles. The old selection
    // must be released first, because that step empties the lists filled below.
    multiSelectRelease();
    SelectImageFree();
    strListSelectName << box->objectName();
    strListMultiSelectNameTop << QString::number(box->y());
    strListMultiSelectNameLeft << QString::number(box->x());
    EditPageKeyDown->setFocus();
}

void TFormMain::selectRelease()
{
    SelectImageFree();
}

void TFormMain::SelectImageFree()
{
    freeAll<TSelectImage>();
}

void TFormMain::dragObjectsFree()
{
    // The press handlers call this first. It ends a single move or resize and removes the ghosts
    // and the rubber band, but leaves mouseDownState and the group-move flag to its callers.
    startDragMove = false;
    startDragResize = false;
    freeAll<TSelectShape>();
    freeAll<TDragMoveMo>();
}

void TFormMain::selectImageMouseDown(TSelectImage*, Qt::MouseButton, Qt::KeyboardModifiers, int x, int y)
{
    dragObjectsFree();
    if (isReadonly(QStringLiteral("db"), QStringLiteral("u")))
        return;
    startDragResize = true;
    xStartResize = x;
    yStartResize = y;
    // The handles stay in place with their pictures hidden rather than being freed, because the
    // pressed one must go on receiving the mouse until the release.
    for (QObject* o : ownedComponents())
        if (auto* handle = qobject_cast<TSelectImage*>(o))
            handle->setPictureShown(false);
}

void TFormMain::selectImageMouseMove(
    diagram::Handle which, TSelectImage* handle, Qt::KeyboardModifiers, int x, int y)
{
    handle->setCursor(diagram::handleCursor(which));
    if (!startDragResize)
        return;
    TJTableView* box = boxNamed(strListSelectName.value(0));
    if (!box)
        return;
    // The handle follows the pointer, so the next coordinates are relative to its new place.
    // Pressed at x 3 and moved to 8, it shifts by 5 and the pointer is at 3 on it again. A box
    // drag differs, as the box stays still there.
    handle->move(handle->x() + x - xStartResize, handle->y() + y - yStartResize);
    setBounds(box, diagram::resizeBy(which, boundsOf(box), handle->pos(), formSide(), pageFormSize));
    autoScrollPage();
}

void TFormMain::selectImageMouseUp(TSelectImage*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    if (startDragResize) {
        if (TJTableView* box = boxNamed(strListSelectName.value(0))) {
            // Selecting again replaces the handles to fit the new size. The handle being released
            // is among those freed, and it survives until its event ends because freeObject defers
            // the deletion.
            select(box);
            jTableView = box;
            box->bChangeBackground = true;
            box->refreshList();
            savePosition();
        }
    }
    startDragResize = false;
}

// ---- scrolling ----

void TFormMain::initPageScrollBars()
{
    auto bar = [this](const QString& name, Qt::Orientation o, QWidget* parent,
                   void (TFormMain::*scroll)(diagram::ScrollCode, int)) {
        // An existing bar is returned before anything is connected, so opening another diagram
        // does not attach the scroll handlers twice. The range of 0 to 100 is a percentage of the
        // scrollable distance, not pixels.
        if (auto* existing = qobject_cast<QScrollBar*>(getComponent(name)))
            return existing;
        auto* b = own(new QScrollBar(o, parent), name);
        b->setRange(0, 100);
        // Qt sends this signal when sliderPosition has already changed but the value has not
        // followed yet. The handler can therefore set a different position, and the value then
        // follows it.
        connect(b, &QAbstractSlider::actionTriggered, this, [this, b, scroll](int action) {
            quietly([&] {
                const diagram::ScrollCode code = scrollCode(action);
                (this->*scroll)(code, b->sliderPosition());
                // Every step but the thumb's own ends the scroll at once: the
                // bar shows where the form now stands.
                if (code != diagram::ScrollCode::Track)
                    (this->*scroll)(diagram::ScrollCode::EndScroll, b->sliderPosition());
            });
        });
        // While the thumb is dragged just the form moves. The bar is brought in line with the
        // form's real offset here, when the thumb is let go.
        connect(b, &QAbstractSlider::sliderReleased, this, [this, b, scroll] {
            quietly([&] { (this->*scroll)(diagram::ScrollCode::EndScroll, b->sliderPosition()); });
        });
        b->show();
        return b;
    };
    auto panel = [this](const QString& name, QWidget* parent) {
        if (auto* existing = qobject_cast<QWidget*>(getComponent(name)))
            return existing;
        auto* p = own(new QWidget(parent), name);
        p->setAutoFillBackground(true);
        p->show();
        return p;
    };
    QScrollBar* vertical = bar(kBarV, Qt::Vertical, PanelPage, &TFormMain::pageVScroll);
    QWidget* bottom = panel(kHPanel, PanelPage);
    panel(kHPanelRight, bottom);
    bar(kBarH, Qt::Horizontal, bottom, &TFormMain::pageHScroll);
    // Each new form is a later child of PanelPage and so lies above the bars that were kept from
    // before. They must be raised every time a diagram is opened.
    vertical->raise();
    bottom->raise();
    placeScrollBars();
    refreshPageScrollBars();
}

// The vertical bar stands right above the bottom panel, which holds the
// horizontal bar and keeps the corner under the vertical bar free.
void TFormMain::placeScrollBars()
{
    // In a panel of 800 by 600, the bottom panel is at (0, 583) and 17 high, the horizontal bar in
    // it is 783 wide with the corner at 783, and the vertical bar is at (783, 0) and 583 high. A
    // resize can arrive before the bars exist, hence the tests.
    constexpr int bar = 17;
    const int w = PanelPage->width();
    const int h = PanelPage->height();
    if (auto* bottom = qobject_cast<QWidget*>(getComponent(kHPanel)))
        bottom->setGeometry(0, h - bar, w, bar);
    if (auto* corner = qobject_cast<QWidget*>(getComponent(kHPanelRight)))
        corner->setGeometry(w - bar, 0, bar, bar);
    if (auto* horizontal = qobject_cast<QWidget*>(getComponent(kBarH)))
        horizontal->setGeometry(0, 0, w - bar, bar);
    if (auto* vertical = qobject_cast<QWidget*>(getComponent(kBarV)))
        vertical->setGeometry(w - bar, 0, bar, h - bar);
}

namespace {

// One direction of the diagram: the inner form's offset along it, the
// visible extent and the bar that shows it.
struct Axis {
    // jForm must exist before offset, moveTo, showOffset or scroll is used; the callers test it.
    // One type serves both directions, so the two bars cannot drift apart in behaviour.
    TFormMain& w;
    Qt::Orientation o;

    bool vertical() const { return o == Qt::Vertical; }
    int offset() const { return vertical() ? w.jForm->y() : w.jForm->x(); }
    int extent() const { return vertical() ? w.PanelPage->height() : w.PanelPage->width(); }
    int range() const { return diagram::scrollRange(w.formSide(), extent()); }
    void moveTo(int offset) const
    {
        w.jForm->move(vertical() ? w.jForm->x() : offset, vertical() ? offset : w.jForm->y());
    }
    void showOffset() const
    {
        // When no percentage can be given, the bar keeps its position.
        if (const auto p = diagram::scrollPercent(offset(), range()))
            setBarPosition(qobject_cast<QScrollBar*>(w.getComponent(vertical() ? kBarV : kBarH)), *p);
    }
    void scroll(diagram::ScrollCode code, int position) const
    {
        // EndScroll moves the bar to match the form; the other codes move the form and leave the
        // bar alone. Keeping these apart stops the two from driving each other.
        if (code == diagram::ScrollCode::EndScroll)
            showOffset();
        else
            moveTo(diagram::scrollOffset(code, offset(), position, range(), extent(), w.formSide()));
    }
};

} // namespace

void TFormMain::refreshPageScrollBars()
{
    if (!jForm)
        return;
    Axis { *this, Qt::Vertical }.showOffset();
    Axis { *this, Qt::Horizontal }.showOffset();
}

void TFormMain::pageVScroll(diagram::ScrollCode code, int scrollPos)
{
    if (jForm)
        Axis { *this, Qt::Vertical }.scroll(code, scrollPos);
}

void TFormMain::pageHScroll(diagram::ScrollCode code, int scrollPos)
{
    if (jForm)
        Axis { *this, Qt::Horizontal }.scroll(code, scrollPos);
}

void TFormMain::FormMouseWheel(int wheelDelta, const QPoint& mousePos)
{
    quietly([&] { pageMouseWheel(wheelDelta, mousePos); });
}

void TFormMain::pageMouseWheel(int wheelDelta, const QPoint&)
{
    // Repeats the focus test of WheelHook, so a call arriving by another way obeys the same rule.
    // The wheel changes the vertical offset alone.
    if (!jForm || focusWidget() != EditPageKeyDown)
        return;
    jForm->move(jForm->x(), diagram::wheelOffset(jForm->y(), wheelDelta));
    refreshPageScrollBars();
}

void TFormMain::autoScrollPage()
{
    if (!jForm)
        return;
    // Screen coordinates are used because a drag's own coordinates are relative to whichever
    // control is being dragged, while the scroll depends on where the pointer is against the
    // visible panel.
    jForm->move(diagram::autoScroll(
        QCursor::pos(), PanelPage->mapToGlobal(QPoint(0, 0)), PanelPage->size(), jForm->pos(), formSide()));
    refreshPageScrollBars();
}

// ---- rubber band and group selection ----

void TFormMain::pageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    dragObjectsFree();
    if (isReadonly(QStringLiteral("db"), QStringLiteral("u")))
        return;
    if (button == Qt::RightButton) {
        selectRelease();
        multiSelectRelease();
    } else if (button == Qt::LeftButton && jForm) {
        jForm->setFocus();
        startDragMultiSelect = true;
        selectRelease();
        multiSelectRelease();
        xStartMultiSelect = x;
        yStartMultiSelect = y;
        multiSelectShape = own(new TSelectShape(jForm));
        multiSelectShape->setGeometry(x, y, 0, 0);
        // The band goes beneath its siblings, so the boxes stay visible above it while it is
        // drawn.
        multiSelectShape->lower();
        multiSelectShape->show();
    }
    // Ends with the focus on the key catcher, which overrides the focus given to the form above.
    // Esc and the wheel then work after a click on empty space.
    EditPageKeyDown->setFocus();
}

void TFormMain::pageMouseMove(Qt::KeyboardModifiers, int x, int y)
{
    if (!startDragMultiSelect)
        return;
    // The band may be drawn in any direction. Started at (200, 150) with the pointer at (120,
    // 180), it gets left 120, top 150, width 80 and height 30.
    if (multiSelectShape)
        multiSelectShape->setGeometry(std::min(x, xStartMultiSelect), std::min(y, yStartMultiSelect),
            std::abs(x - xStartMultiSelect), std::abs(y - yStartMultiSelect));
    autoScrollPage();
}

void TFormMain::pageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button == Qt::LeftButton && startDragMultiSelect) {
        freeObject(multiSelectShape);
        multiSelectByRect(QPoint(xStartMultiSelect, yStartMultiSelect), QPoint(x, y));
        startDragMultiSelect = false;
    }
    EditPageKeyDown->setFocus();
}

bool TFormMain::isInSelectRect(QWidget* control, const QPoint& a, const QPoint& b) const
{
    return control && diagram::isInSelectRect(boundsOf(control), a, b);
}

void TFormMain::multiSelectByRect(const QPoint& a, const QPoint& b)
{
    MultiSelectImageFree();
    strListSelectName.clear();
    strListMultiSelectNameTop.clear();
    strListMultiSelectNameLeft.clear();
    for (QObject* o : ownedComponents()) {
        // The register also holds handles, scroll bars and panels, so it is filtered by type. The
        // test of the parent leaves out any box that does not stand on the current form.
        auto* box = qobject_cast<TJTableView*>(o);
        if (!box || !jForm || box->parentWidget() != jForm || !isInSelectRect(box, a, b))
            continue;
        strListSelectName << box->objectName();
        strListMultiSelectNameTop << QString::number(box->y());
        strListMultiSelectNameLeft << QString::number(box->x());
    }
    // One box caught is treated like a clicked one and can be resized; several form a group. With
    // none caught the selection stays empty.
    if (strListSelectName.size() == 1)
        select(boxNamed(strListSelectName.first()));
    else if (strListSelectName.size() > 1)
        showMultiSelect();
}

void TFormMain::showMultiSelect()
{
    MultiSelectImageFree();
    for (const QString& name : QStringList(strListSelectName))
        addMultiSelectMark(name);
    EditPageKeyDown->setFocus();
}

void TFormMain::addMultiSelectMark(const QString& name)
{
    TJTableView* box = boxNamed(name);
    if (!box)
        return;
    // A box marked again keeps one overlay and one set of marks.
    freeObject(getComponent(name + kOverlay));
    for (int k = 1; k <= 4; ++k)
        freeObject(getComponent(name + kOverlay + QLatin1Char('_') + QString::number(k)));

    QWidget* parent = box->parentWidget();
    auto* overlay = own(new TMoMulti(parent), name + kOverlay);
    overlay->setGeometry(box->geometry());
    overlay->setCaption(QString());
    bindMouse(
        this, overlay, &TFormMain::moMultiMouseDown,
        [this, overlay](Qt::KeyboardModifiers s, int x, int y) { moMultiMouseMove(overlay, s, x, y); },
        &TFormMain::moMultiMouseUp);
    // The overlay covers its box and takes the mouse in its place, so a press starts the group
    // move instead of a drag of the single box.
    overlay->raise();
    overlay->show();
    for (int k = 1; k <= 4; ++k) {
        auto* mark = new TMultiSelectImage(parent, gSystemPath);
        // Without the mark picture the overlay is already in place, so the group can still be
        // moved; just the marks are missing.
        if (!mark->hasPicture()) {
            delete mark;
            return;
        }
        own(mark, name + kOverlay + QLatin1Char('_') + QString::number(k));
        mark->move(diagram::markPos(k, boundsOf(box)));
        mark->show();
    }
}

void TFormMain::multiSelectRelease()
{
    MultiSelectImageFree();
    strListSelectName.clear();
    strListMultiSelectNameTop.clear();
    strListMultiSelectNameLeft.clear();
}

void TFormMain::MultiSelectImageFree()
{
    // Removes the controls but keeps the selection lists, so showMultiSelect can draw the same
    // group again. multiSelectRelease is the one that forgets the selection as well.
    freeAll<TMultiSelectImage>();
    freeAll<TMoMulti>();
    freeAll<TDragMoveMo>();
}

namespace {

// The selected boxes' extent at the places recorded when they were selected,
// which are the base of a group move.
diagram::GroupExtent recordedExtent(const TFormMain& w)
{
    // The recorded places are used rather than the present ones, and a box that no longer exists
    // is left out.
    diagram::GroupExtent extent;
    for (int i = 0; i < w.strListSelectName.size(); ++i)
        if (const auto* box = qobject_cast<const TJTableView*>(w.getComponent(w.strListSelectName[i])))
            extent.add({ w.strListMultiSelectNameLeft.value(i).toInt(),
                w.strListMultiSelectNameTop.value(i).toInt(), box->width(), box->height() });
    return extent;
}

} // namespace

void TFormMain::moMultiMouseDown(
    TMoMulti* overlay, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    dragObjectsFree();
    if (isReadonly(QStringLiteral("db"), QStringLiteral("u")))
        return;
    if (shift & Qt::ShiftModifier) {
        const QString overlayName = overlay->objectName();
        // Cutting the 8 characters of _MoMulti from jTableView_3_MoMulti gives jTableView_3. The
        // lower bound of 0 matters because QString::left returns the whole text for a negative
        // length.
        const QString name = overlayName.left(std::max(0, int(overlayName.size()) - int(kOverlay.size())));
        const int index = strListSelectName.indexOf(name);
        if (index < 0)
            return;
        strListSelectName.removeAt(index);
        strListMultiSelectNameTop.removeAt(index);
        strListMultiSelectNameLeft.removeAt(index);
        // This is the overlay whose press is being handled, so freeObject hides it now and deletes
        // it after the event.
        freeObject(getComponent(name + kOverlay));
        for (int k = 1; k <= 4; ++k)
            freeObject(getComponent(name + kOverlay + QLatin1Char('_') + QString::number(k)));
        if (strListSelectName.size() == 1)
            select(boxNamed(strListSelectName.first()));
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // The marks go for the length of the drag, but the overlays stay, because the pressed one must
    // receive the moves and the release. The release draws the marks again.
    freeAll<TMultiSelectImage>();
    mouseDownState = true;
    EscDownState = false;
    xStartMultiSelectMove = x;
    yStartMultiSelectMove = y;
    multiSelectMoveStartLeft = overlay->x();
    multiSelectMoveStartTop = overlay->y();
    const diagram::GroupExtent extent = recordedExtent(*this);
    multiSelectMoveMinLeft = extent.minLeft;
    multiSelectMoveMinTop = extent.minTop;
}

void TFormMain::moMultiMouseMove(TMoMulti*, Qt::KeyboardModifiers, int x, int y)
{
    if (!mouseDownState)
        return;
    if (!startDragMultiSelectMove && !EscDownState
        && (std::abs(x - xStartMultiSelectMove) > 1 || std::abs(y - yStartMultiSelectMove) > 1)) {
        startDragMultiSelectMove = true;
        for (const QString& name : QStringList(strListSelectName))
            if (TJTableView* box = boxNamed(name)) {
                // The ghost's name is built from the box's name, which is how the later moves and
                // the loop below find the ghost that belongs to each box.
                auto* ghost = own(new TDragMoveMo(box->parentWidget()), QStringLiteral("DragMoveMo_") + name);
                ghost->setGeometry(box->geometry());
                ghost->raise();
                ghost->show();
            }
    }
    if (EscDownState)
        startDragMultiSelectMove = false;
    if (!startDragMultiSelectMove)
        return;
    // One offset is worked out for the whole group from its joint extent, so the boxes keep their
    // distances to each other. Each ghost is placed from its box's unmoved position, so the steps
    // do not add up.
    const QPoint offset = diagram::groupOffset(
        x - xStartMultiSelectMove, y - yStartMultiSelectMove, recordedExtent(*this), formSide());
    for (const QString& name : QStringList(strListSelectName)) {
        TJTableView* box = boxNamed(name);
        auto* ghost = qobject_cast<QWidget*>(getComponent(QStringLiteral("DragMoveMo_") + name));
        if (box && ghost)
            ghost->move(box->pos() + offset);
    }
    autoScrollPage();
}

void TFormMain::moMultiMouseUp(TMoMulti*, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    mouseDownState = false;
    EscDownState = false;
    // Takes away the ghosts and the old overlays, including the one reporting this release, whose
    // deletion is deferred. The selection lists survive and are needed below.
    MultiSelectImageFree();
    if (startDragMultiSelectMove) {
        const QPoint offset = diagram::groupOffset(
            x - xStartMultiSelectMove, y - yStartMultiSelectMove, recordedExtent(*this), formSide());
        const QStringList names = strListSelectName;
        // Each box moves from its recorded place: a left of 40 with an offset of 25 becomes 65.
        // The overlays are rebuilt after this loop, because they copy the boxes' new bounds.
        for (int i = 0; i < names.size(); ++i)
            if (TJTableView* box = boxNamed(names[i]))
                box->move(offset.x() + strListMultiSelectNameLeft.value(i).toInt(),
                    offset.y() + strListMultiSelectNameTop.value(i).toInt());
        showMultiSelect();
        strListMultiSelectNameTop.clear();
        strListMultiSelectNameLeft.clear();
        // The new places become the base of the next group move. A box not found gets 0 rather
        // than being skipped, so the three lists stay equally long.
        for (const QString& name : names) {
            TJTableView* box = boxNamed(name);
            strListMultiSelectNameTop << QString::number(box ? box->y() : 0);
            strListMultiSelectNameLeft << QString::number(box ? box->x() : 0);
        }
        // savePosition works on jTableView, so each box is made current before its own request.
        // Saving starts once all boxes have moved and the lists are renewed, so a failure message
        // does not interrupt the move halfway.
        for (const QString& name : names)
            if (TJTableView* box = boxNamed(name)) {
                jTableView = box;
                savePosition();
            }
    } else {
        // A click without a drag, or one cancelled with Esc, moves nothing; the marks taken away
        // at the press are put back.
        showMultiSelect();
    }
    startDragMultiSelectMove = false;
}
