// The main window's project trees: building them from the service, label
// modes, selection queries, search, outline copy, deletes, baselines, and the
// trees' own events (keys, right button, double-click, drag and drop).
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeOps.h"
#include "mainwindow/TreeQueries.h"
#include "mainwindow/main.h"
#include "platform/Trim.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

using treerules::DeleteOp;
using treerules::TreeKind;

void TFormMain::initRequirement()
{
    treeops::initRequirement(*this, *FormHttp, *TreeViewRequirement);
}

void TFormMain::initDb()
{
    treeops::initDb(*this, *FormHttp, *TreeViewDb);
}

void TFormMain::initInterfaces()
{
    treeops::initInterfaces(*this, *FormHttp, *TreeViewInterface);
}

void TFormMain::initDataDictionary()
{
    treeops::initDataDictionary(*this, *FormHttp, *TreeViewDictionary);
}

void TFormMain::initNotes()
{
    treeops::initNotes(*this, *FormHttp, *TreeViewNotes);
}

void TFormMain::loadNotesTreeProject()
{
    treeops::loadNotesRoot(*this, *FormHttp, *TreeViewNotes, treerules::NotesProjectRoot);
}

void TFormMain::loadNotesTreePublic()
{
    treeops::loadNotesRoot(*this, *FormHttp, *TreeViewNotes, treerules::NotesPublicRoot);
}

void TFormMain::loadNotesTreePrivate()
{
    treeops::loadNotesRoot(*this, *FormHttp, *TreeViewNotes, treerules::NotesPrivateRoot);
}

void TFormMain::inittree()
{
    const QString tab = currentTab();
    if (tab == QLatin1String("Db"))
        initDb();
    else if (tab == QLatin1String("Interface"))
        initInterfaces();
    else if (tab == QLatin1String("Dictionary"))
        initDataDictionary();
    else if (tab == QLatin1String("Requirement"))
        initRequirement();
    else if (tab == QLatin1String("Notes"))
        initNotes();
}

void TFormMain::showTreeTypeDb(const QString& sSign)
{
    gTreeDbShowSign = sSign;
    refreshTreeNameDb();
}

void TFormMain::showTreeTypeInterface(const QString& sSign)
{
    gTreeInterfacesShowSign = sSign;
    refreshTreeNameInterface();
}

void TFormMain::showTreeTypeDictionary(const QString& sSign)
{
    gTreeDictionaryShowSign = sSign;
    refreshTreeNameDictionary();
}

void TFormMain::showTreeTypeRequirement(const QString& sSign)
{
    gTreeRequirementShowSign = sSign;
    refreshTreeNameRequirement();
}

void TFormMain::refreshTreeNameDb()
{
    if (gJsonDb)
        treebuild::relabelDbTree(*TreeViewDb, *gJsonDb, gTreeDbShowSign);
}

void TFormMain::refreshTreeNameInterface()
{
    if (gJsonInterfacesFolder)
        treebuild::relabelInterfaceTree(*TreeViewInterface, *gJsonInterfacesFolder, gTreeInterfacesShowSign);
}

void TFormMain::refreshTreeNameDictionary()
{
    if (gJsonDataDictionary)
        treebuild::relabelDictionaryTree(*TreeViewDictionary, *gJsonDataDictionary, gTreeDictionaryShowSign);
}

void TFormMain::refreshTreeNameRequirement()
{
    if (gJsonRequirementFolder)
        treebuild::relabelRequirementTree(
            *TreeViewRequirement, *gJsonRequirementFolder, gTreeRequirementShowSign);
}

void TFormMain::changeTreeName(QTreeWidget* TreeView, int id, const QString& sName)
{
    if (TreeView)
        treebuild::changeTreeName(*TreeView, id, sName);
}

void TFormMain::changeTreeName2(QTreeWidget* TreeView, int pareantId, int id, const QString& sName)
{
    if (TreeView)
        treebuild::changeTreeName2(*TreeView, pareantId, id, sName);
}

int TFormMain::getSelectId(QTreeWidget* treeView) const
{
    return treeView ? treequery::getSelectId(*treeView) : treequery::NoSelection;
}

int TFormMain::getSelectParentId(QTreeWidget* treeView) const
{
    return treeView ? treequery::getSelectParentId(*treeView) : treequery::NoSelection;
}

int TFormMain::getCurrentDatabaseId() const
{
    return treequery::getCurrentContainerId(*TreeViewDb);
}

int TFormMain::getCurrentFolderId() const
{
    return treequery::getCurrentContainerId(*TreeViewInterface);
}

int TFormMain::getCurrentRequirementFolderId() const
{
    return treequery::getCurrentContainerId(*TreeViewRequirement);
}

int TFormMain::getCurrentNotesFolderId() const
{
    return treequery::getCurrentContainerId(*TreeViewNotes);
}

int TFormMain::getCurrentNotesRootId() const
{
    return treequery::getCurrentNotesRootId(*TreeViewNotes);
}

QString TFormMain::getCurrentNotesProjectId() const
{
    return treequery::getCurrentNotesProjectId(*TreeViewNotes, gProjectId);
}

QString TFormMain::getCurrentTablecode() const
{
    return treequery::getCurrentTablecode(*TreeViewDb, gJsonDb);
}

bool TFormMain::hasNotesPublicAuthor() const
{
    return !(TreeViewNotes->Selected() && getCurrentNotesRootId() == treerules::NotesPublicRoot
        && gNotesPublic != QLatin1String("1"));
}

void TFormMain::findTree(const QString& sSearch, QTreeWidget* treeViewSearch)
{
    if (!treeViewSearch)
        return;
    QTreeWidgetItem* node = findTreeSelect(*treeViewSearch, sSearch);
    if (!node)
        return;
    // The page shows the found item as after a click.
    if (auto* tree = qobject_cast<TProjectTree*>(treeViewSearch))
        emit tree->Click();
    else
        emit treeViewSearch->itemClicked(node, 0);
}

void TFormMain::copyTreeName(QTreeWidget* TreeViewcc)
{
    if (TreeViewcc)
        QGuiApplication::clipboard()->setText(treeOutline(*TreeViewcc));
}

int TFormMain::getDictionaryType() const
{
    return treequery::getDictionaryType(*TreeViewDictionary);
}

void TFormMain::TreeViewDictionaryClick()
{
    switch (getDictionaryType()) {
    case 2: loadGridDataDictionary(); break;
    case 3: loadGridDataDictionaryOther(); break;
    default: clearGridData(gridDataDictionary); break;
    }
}

// What a key move or a right press onto a node shows, as a click would.
void TFormMain::showTreeSelection(treerules::TreeKind kind)
{
    switch (kind) {
    case TreeKind::Db: TreeViewDbClick(); break;
    case TreeKind::Interface:
        hasLoadInterfacesDebugGrid = false;
        loadGridInterfaces();
        loadInterfacesTestData();
        break;
    case TreeKind::Dictionary: TreeViewDictionaryClick(); break;
    // The requirement and note viewers show their documents with the
    // rich-content pages.
    case TreeKind::Requirement:
    case TreeKind::Notes: break;
    }
}

void TFormMain::deleteDb()
{
    treeops::runDelete(
        DeleteOp::Db, *this, *FormHttp, *TreeViewDb,
        [this] {
            MemoTableInfo->clear();
            Memodesc->clear();
            MemoComment->clear();
        },
        [this] { loadGridDb(); });
}

void TFormMain::deleteTable()
{
    treeops::runDelete(DeleteOp::Table, *this, *FormHttp, *TreeViewDb, nullptr, [this] { loadGridDb(); });
}

void TFormMain::deleteInterfaceFolder()
{
    treeops::runDelete(DeleteOp::InterfaceFolder, *this, *FormHttp, *TreeViewInterface, nullptr, [this] {
        loadGridInterfaces();
        loadInterfacesTestData();
    });
}

void TFormMain::deleteInterface()
{
    treeops::runDelete(DeleteOp::Interface, *this, *FormHttp, *TreeViewInterface, nullptr, [this] {
        loadGridInterfaces();
        loadInterfacesTestData();
    });
}

void TFormMain::deleteDictionary()
{
    treeops::runDelete(DeleteOp::Dictionary, *this, *FormHttp, *TreeViewDictionary, nullptr,
        [this] { loadGridDataDictionary(); });
}

void TFormMain::deleteRequirementFolder()
{
    treeops::runDelete(DeleteOp::RequirementFolder, *this, *FormHttp, *TreeViewRequirement, nullptr, nullptr);
}

void TFormMain::deleteRequirement()
{
    treeops::runDelete(DeleteOp::Requirement, *this, *FormHttp, *TreeViewRequirement, nullptr, nullptr);
}

void TFormMain::deleteNotesFolder()
{
    treeops::runDelete(DeleteOp::NotesFolder, *this, *FormHttp, *TreeViewNotes, nullptr, nullptr);
}

void TFormMain::deleteNotes()
{
    treeops::runDelete(DeleteOp::Notes, *this, *FormHttp, *TreeViewNotes, nullptr, nullptr);
}

void TFormMain::deleteTreeDb()
{
    QTreeWidgetItem* node = TreeViewDb->Selected();
    switch (treerules::deleteKeyOp(
        TreeKind::Db, node, TProjectTree::nodeLevel(node), TProjectTree::nodeImage(node))) {
    case DeleteOp::Db: deleteDb(); break;
    case DeleteOp::Table: deleteTable(); break;
    default: break;
    }
}

void TFormMain::deleteTreeInterface()
{
    QTreeWidgetItem* node = TreeViewInterface->Selected();
    switch (treerules::deleteKeyOp(
        TreeKind::Interface, node, TProjectTree::nodeLevel(node), TProjectTree::nodeImage(node))) {
    case DeleteOp::InterfaceFolder: deleteInterfaceFolder(); break;
    case DeleteOp::Interface: deleteInterface(); break;
    default: break;
    }
}

void TFormMain::baseDb()
{
    treeops::runBase(TreeKind::Db, *FormHttp, *TreeViewDb);
}

void TFormMain::baseInterface()
{
    treeops::runBase(TreeKind::Interface, *FormHttp, *TreeViewInterface);
}

void TFormMain::baseDictionary()
{
    treeops::runBase(TreeKind::Dictionary, *FormHttp, *TreeViewDictionary);
}

// The Delete key deletes only where the tree's menu would offer the delete.
void TFormMain::treeKeyDelete(TProjectTree* tree)
{
    const TreeKind kind = tree == TreeViewDb ? TreeKind::Db
        : tree == TreeViewInterface          ? TreeKind::Interface
        : tree == TreeViewDictionary         ? TreeKind::Dictionary
        : tree == TreeViewRequirement        ? TreeKind::Requirement
                                             : TreeKind::Notes;
    if (isReadonly(treerules::rightsArea(kind), QStringLiteral("u")))
        return;
    if (kind == TreeKind::Notes && !hasNotesPublicAuthor())
        return;
    QTreeWidgetItem* node = tree->Selected();
    switch (
        treerules::deleteKeyOp(kind, node, TProjectTree::nodeLevel(node), TProjectTree::nodeImage(node))) {
    case DeleteOp::Db: deleteDb(); break;
    case DeleteOp::Table: deleteTable(); break;
    case DeleteOp::InterfaceFolder: deleteInterfaceFolder(); break;
    case DeleteOp::Interface: deleteInterface(); break;
    case DeleteOp::Dictionary: deleteDictionary(); break;
    case DeleteOp::RequirementFolder: deleteRequirementFolder(); break;
    case DeleteOp::Requirement: deleteRequirement(); break;
    case DeleteOp::NotesFolder: deleteNotesFolder(); break;
    case DeleteOp::Notes: deleteNotes(); break;
    case DeleteOp::None: break;
    }
}

void TFormMain::wireTrees()
{
    struct TreeSpec {
        TProjectTree* tree;
        TreeKind kind;
        const char* edit;
        const char* button;
    };
    const TreeSpec trees[] = {
        { TreeViewRequirement, TreeKind::Requirement, "EditRequirementSearch", "SpeedButtonRequirement" },
        { TreeViewDb, TreeKind::Db, "EditDbSearch", "SpeedButtonDbSearch" },
        { TreeViewInterface, TreeKind::Interface, "EditInterfaceSearch", "SpeedButtonInterfaceSearch" },
        { TreeViewDictionary, TreeKind::Dictionary, "EditInterface", "SpeedButton4" },
        { TreeViewNotes, TreeKind::Notes, "EditNotesSearch", "SpeedButtonNote" },
    };
    for (const TreeSpec& s : trees) {
        TProjectTree* tree = s.tree;
        const TreeKind kind = s.kind;
        auto* edit = findChild<QLineEdit*>(QString::fromLatin1(s.edit));
        auto search = [this, tree, edit] { findTree(Trim(edit->text()), tree); };
        connect(edit, &QLineEdit::returnPressed, this, search);
        connect(findChild<QToolButton*>(QString::fromLatin1(s.button)), &QToolButton::clicked, this, search);

        connect(tree, &TProjectTree::KeyUp, this, [this, tree, kind](int key) {
            if (key == Qt::Key_Delete)
                treeKeyDelete(tree);
            else if ((key >= Qt::Key_Left && key <= Qt::Key_Down) || key == Qt::Key_Return
                || key == Qt::Key_Enter)
                showTreeSelection(kind);
        });
        connect(tree, &TProjectTree::MouseDownRight, this, [this, tree, kind](const QPoint& pos) {
            QTreeWidgetItem* node = tree->itemAt(pos);
            if (!node || (kind == TreeKind::Notes && !tree->Selected()))
                return;
            tree->setSelected(node);
            showTreeSelection(kind);
        });
        tree->onDragOver
            = [this, tree, kind](QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor) {
                  return treeops::dragOver(kind, *tree, target, pos, dropType, cursor);
              };
        tree->onDragDrop = [this, tree, kind](QTreeWidgetItem* target, const QPoint&) {
            treeops::dragDrop(kind, *this, *FormHttp, *tree, target, dropType);
        };
    }
    connect(TreeViewInterface, &TProjectTree::Click, this, [this] {
        hasLoadInterfacesDebugGrid = false;
        if (TreeViewInterface->Selected()) {
            loadGridInterfaces();
            loadInterfacesTestData();
        }
    });
    connect(TreeViewDictionary, &TProjectTree::Click, this, &TFormMain::TreeViewDictionaryClick);
    connect(TreeViewNotes, &TProjectTree::DblClick, this, [this] {
        QTreeWidgetItem* node = TreeViewNotes->Selected();
        if (!node || node->parent())
            return;
        switch (TProjectTree::nodeData(node)) {
        case treerules::NotesProjectRoot: loadNotesTreeProject(); break;
        case treerules::NotesPublicRoot: loadNotesTreePublic(); break;
        case treerules::NotesPrivateRoot: loadNotesTreePrivate(); break;
        default: break;
        }
    });

    auto on = [this](const char* action, auto handler) {
        if (auto* a = findChild<QAction*>(QString::fromLatin1(action)))
            connect(a, &QAction::triggered, this, handler);
    };
    struct ModeSpec {
        const char* action;
        void (TFormMain::*show)(const QString&);
        const char* mode;
    };
    const ModeSpec modes[] = {
        { "NShowCode", &TFormMain::showTreeTypeDb, "code" },
        { "NShowName", &TFormMain::showTreeTypeDb, "name" },
        { "NShowCodeName", &TFormMain::showTreeTypeDb, "codename" },
        { "NShowNameCode", &TFormMain::showTreeTypeDb, "namecode" },
        { "NShowCodeInterface", &TFormMain::showTreeTypeInterface, "code" },
        { "NShowNameInterface", &TFormMain::showTreeTypeInterface, "name" },
        { "NShowCodeNameInterface", &TFormMain::showTreeTypeInterface, "codename" },
        { "NShowNameCodeInterface", &TFormMain::showTreeTypeInterface, "namecode" },
        { "NShowCodeDictionary", &TFormMain::showTreeTypeDictionary, "code" },
        { "NShowNameDictionary", &TFormMain::showTreeTypeDictionary, "name" },
        { "NShowCodeNameDictionary", &TFormMain::showTreeTypeDictionary, "codename" },
        { "NShowNameCodeDictionary", &TFormMain::showTreeTypeDictionary, "namecode" },
        { "NShowNameRequirement", &TFormMain::showTreeTypeRequirement, "name" },
        { "NShowNameCodeRequirement", &TFormMain::showTreeTypeRequirement, "namecode" },
    };
    for (const ModeSpec& m : modes) {
        const auto show = m.show;
        const QString mode = QString::fromLatin1(m.mode);
        on(m.action, [this, show, mode] { (this->*show)(mode); });
    }
    const std::pair<const char*, QTreeWidget*> copies[] = {
        { "NPopCopyTreeName", TreeViewDb },
        { "NPopCopyTreeNameInterface", TreeViewInterface },
        { "NPopCopyTreeNameDictionary", TreeViewDictionary },
        { "NPopCopyTreeNameRequirement", TreeViewRequirement },
        { "NPopCopyTreeNameNotes", TreeViewNotes },
    };
    for (const auto& [action, tree] : copies)
        on(action, [this, tree = tree] { copyTreeName(tree); });
    const std::pair<const char*, void (TFormMain::*)()> commands[] = {
        { "NDeleteDatabase", &TFormMain::deleteDb },
        { "NDeleteTabel", &TFormMain::deleteTable },
        { "NDeleteInterfaceFolder", &TFormMain::deleteInterfaceFolder },
        { "NDeleteInterface", &TFormMain::deleteInterface },
        { "NDeleteDictionary", &TFormMain::deleteDictionary },
        { "NDeleteRequirementFolder", &TFormMain::deleteRequirementFolder },
        { "NDeleteRequirement", &TFormMain::deleteRequirement },
        { "NDeleteNotesFolder", &TFormMain::deleteNotesFolder },
        { "NDeleteNotes", &TFormMain::deleteNotes },
        { "NBaseNode", &TFormMain::baseDb },
        { "NBaseInterface", &TFormMain::baseInterface },
        { "NBaseDictionary", &TFormMain::baseDictionary },
    };
    for (const auto& [action, command] : commands)
        on(action, [this, command = command] { (this->*command)(); });
}
