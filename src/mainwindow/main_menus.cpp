// The popup menus of the main window's trees, document viewers and interface
// boxes: each is attached to its control, and its items that change with the
// selection and the user's rights are shown or hidden each time it opens. Also
// the copy, select-all and find items that the menus share.
#include "controls/FindDialog.h"
#include "mainwindow/CommandRules.h"
#include "mainwindow/main.h"

#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>

using treerules::TreeKind;

namespace {

// Sets the managed items of the tree's menu by the tree's selection and the
// user's rights of the tree's area.
void applyTreeMenu(TFormMain& w, TreeKind kind, const TProjectTree* tree)
{
    const QTreeWidgetItem* node = tree->Selected();
    const commandrules::TreeSelection selection { node != nullptr, TProjectTree::nodeLevel(node),
        TProjectTree::nodeImage(node) };
    const bool hasU = !w.isReadonly(treerules::rightsArea(kind), QStringLiteral("u"));
    const bool publicAuthor = kind != TreeKind::Notes || w.hasNotesPublicAuthor();
    for (const auto& [name, visible] : commandrules::treeMenuItems(kind, selection, hasU, publicAuthor))
        if (auto* item = w.findChild<QAction*>(QString::fromLatin1(name)))
            item->setVisible(visible);
    if (const char* baseline = commandrules::baselineItemOf(kind))
        if (auto* item = w.findChild<QAction*>(QString::fromLatin1(baseline)))
            item->setEnabled(hasU);
}

// The item of `menu` captioned `caption`; the form names only some of them.
QAction* itemOf(const QMenu* menu, const char* caption)
{
    const QString text = QString::fromUtf8(caption);
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Gives `control` the menu `menu`, its rule run before every opening.
template <typename Rule> void attachMenu(TFormMain& w, QAbstractScrollArea* control, QMenu* menu, Rule rule)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
        [control, menu](const QPoint& pos) { menu->popup(control->viewport()->mapToGlobal(pos)); });
    QObject::connect(menu, &QMenu::aboutToShow, &w, rule);
}

} // namespace

void TFormMain::showPopMenuDatabase()
{
    applyTreeMenu(*this, TreeKind::Db, TreeViewDb);
}

void TFormMain::showPopMenuInterface()
{
    applyTreeMenu(*this, TreeKind::Interface, TreeViewInterface);
}

void TFormMain::showPopMenuDictionary()
{
    applyTreeMenu(*this, TreeKind::Dictionary, TreeViewDictionary);
}

void TFormMain::showPopMenuRequirement()
{
    applyTreeMenu(*this, TreeKind::Requirement, TreeViewRequirement);
}

void TFormMain::showPopMenuNotes()
{
    applyTreeMenu(*this, TreeKind::Notes, TreeViewNotes);
}

void TFormMain::wireMenus()
{
    auto menu = [this](const char* name) { return findChild<QMenu*>(QString::fromLatin1(name)); };
    auto on = [this](QAction* item, auto handler) {
        if (item)
            connect(item, &QAction::triggered, this, handler);
    };

    attachMenu(*this, TreeViewDb, menu("PopupMenuTreeDb"), [this] { showPopMenuDatabase(); });
    attachMenu(*this, TreeViewInterface, menu("PopupMenuTreeInterface"), [this] { showPopMenuInterface(); });
    attachMenu(
        *this, TreeViewDictionary, menu("PopupMenuTreeDictionary"), [this] { showPopMenuDictionary(); });
    attachMenu(
        *this, TreeViewRequirement, menu("PopupMenuRequirement"), [this] { showPopMenuRequirement(); });
    attachMenu(*this, TreeViewNotes, menu("PopupMenuNotes"), [this] { showPopMenuNotes(); });

    // The document viewers: edit, history, copy, select all, find.
    const std::pair<const char*, QTextBrowser*> viewers[] = {
        { "PopupMenuRichViewEditRequirement", RichViewEditRequirement },
        { "PopupMenuRichViewEditNotes", RichViewEditNotes },
    };
    for (const auto& [name, view] : viewers) {
        QMenu* m = menu(name);
        const bool requirement = view == RichViewEditRequirement;
        attachMenu(*this, view, m, [this, requirement] {
            if (requirement)
                enableMenuEditRequirement();
            else
                enableMenuEditNotes();
        });
        on(itemOf(m, "复制"), [view = view] { view->copy(); });
        on(itemOf(m, "全选"), [view = view] {
            view->selectAll();
            view->setFocus();
            view->viewport()->update();
        });
        on(itemOf(m, "查找"), [this, requirement] {
            (requirement ? FindDialogRichViewRequirement : FindDialogRichViewNotes)->Execute();
        });
    }

    // The interface description and reply boxes.
    QMenu* desc = menu("PopupMenuInterfaceDesc");
    QMenu* sel = menu("PopupMenuInterfaceSel");
    attachMenu(*this, RichEditDescs, desc, [this] { enableMenuInterface(); });
    attachMenu(*this, RichEditSel, sel, [this] { enableMenuInterface(); });
    on(itemOf(desc, "全选"), [this] { RichEditDescs->selectAll(); });
    on(itemOf(desc, "查找"), [this] { research(RichEditDescs); });
    on(itemOf(sel, "全选"), [this] { RichEditSel->selectAll(); });
    on(itemOf(sel, "查找"), [this] { research(RichEditSel); });

    // The grid menus' "全选" selects every cell of their grid.
    const std::pair<const char*, MainGrid*> grids[] = {
        { "PopupMenuGridDb", gridDb },
        { "PopupMenuGridDbTest", gridDbTestData },
        { "PopupMenuGridDictionary", gridDataDictionary },
        { "PopupMenuGridErrorCode", gridErrorCode },
        { "PopupMenuGridPrompt", gridPrompt },
        { "PopupMenuInterfaceMoni", gridInterfacesMoni },
    };
    for (const auto& [name, grid] : grids)
        on(itemOf(menu(name), "全选"), [grid = grid] { grid->selectAll(); });
    // The parameter grids share one menu: it selects in the grid of the tab.
    on(itemOf(menu("PopupMenuInterfaceParam"), "全选"), [this] {
        MainGrid* const grids[] = { gridParamGet, gridParamPost, gridHeaders };
        const int tab = PageControlParam->currentIndex();
        if (tab >= 0 && tab <= 2)
            grids[tab]->selectAll();
    });
}
