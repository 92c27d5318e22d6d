/*
 * Creates or renames a requirement, a note or a folder of either, with one dialog class that
 * branches on its kind. Saving checks the name, fixes the target ids, looks whether the item is
 * already stored, sends the request and judges the reply. After a normal success the tree node and
 * the cached JSON list are changed together, because later lookups go from a node's id to the
 * cached element. New documents end by opening the content editor, while folders and renames just
 * finish.
 */
#include "dialogs/DocumentItemDialog.h"

#include "controls/ProjectTree.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/WriteFollow.h"
#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>

using namespace documentdialogs;
using Json = nlohmann::ordered_json;

DocumentItemDialog::DocumentItemDialog(QWidget* parent, const QString& caption, Kind kind)
    : ItemDialog(parent, caption, isNotes(kind) ? QStringLiteral("notes") : QStringLiteral("requirement"))
    , m_kind(kind)
{
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    EditName->setMinimumWidth(300);
    if (isFolder(kind))
        setFirstInput(EditName);
}

TProjectTree* DocumentItemDialog::tree() const
{
    return isNotes(m_kind) ? FormMain->TreeViewNotes : FormMain->TreeViewRequirement;
}

QTreeWidgetItem* DocumentItemDialog::selected() const
{
    return treeSelectedNode(*tree());
}

Json* DocumentItemDialog::folders() const
{
    if (!isNotes(m_kind))
        return itemrules::dataOf(FormMain->gJsonRequirementFolder);
    // Each note space has its own cached list.
    switch (FormMain->getCurrentNotesRootId()) {
    case treerules::NotesPublicRoot: return itemrules::dataOf(FormMain->gJsonNotesFolderPublic);
    case treerules::NotesPrivateRoot: return itemrules::dataOf(FormMain->gJsonNotesFolderPrivate);
    default: return itemrules::dataOf(FormMain->gJsonNotesFolder);
    }
}

// Makes the same choice as folders(), but by a root the caller fixed earlier. save() looks items
// up again after its request, and this keeps the lookup in the note space it began with even if
// the current one has changed.
Json* DocumentItemDialog::heldFolders(int root) const
{
    if (!isNotes(m_kind))
        return itemrules::dataOf(FormMain->gJsonRequirementFolder);
    switch (root) {
    case treerules::NotesPublicRoot: return itemrules::dataOf(FormMain->gJsonNotesFolderPublic);
    case treerules::NotesPrivateRoot: return itemrules::dataOf(FormMain->gJsonNotesFolderPrivate);
    default: return itemrules::dataOf(FormMain->gJsonNotesFolder);
    }
}

// The result points into the cached list, and rename() writes through it. Appending to that list
// can move its elements, so don't keep the pointer across a push_back.
Json* DocumentItemDialog::folder(int id) const
{
    return itemrules::findById(folders(), keysOf(m_kind).folderId, id);
}

// Searches one folder only, so the caller must pass the folder that holds the document; an id that
// lies in another folder is not found.
Json* DocumentItemDialog::document(int folderId, int id) const
{
    const Keys& k = keysOf(m_kind);
    return itemrules::findById(itemrules::arrayOf(folder(folderId), k.items), k.itemId, id);
}

treerules::TreeKind DocumentItemDialog::treeKind() const
{
    return isNotes(m_kind) ? treerules::TreeKind::Notes : treerules::TreeKind::Requirement;
}

int DocumentItemDialog::rootId() const
{
    // A negative current root counts as 0, and requirements, which have a single list, use 0
    // throughout.
    return isNotes(m_kind) ? std::max(FormMain->getCurrentNotesRootId(), 0) : 0;
}

int DocumentItemDialog::currentFolderId() const
{
    return isNotes(m_kind) ? FormMain->getCurrentNotesFolderId() : FormMain->getCurrentRequirementFolderId();
}

void DocumentItemDialog::showEvent(QShowEvent* event)
{
    ItemDialog::showEvent(event);
    // These dialogs open over the main window, not in the middle of the screen.
    if (!m_centred) {
        // Only the first show centres the dialog here; later shows skip it.
        m_centred = true;
        framesupport::centreOnParent(*this);
    }
    // Renaming needs a node; a new document needs a folder node to hold it.
    if (!selected() && (isEdit() || (isNew() && !isFolder(m_kind))))
        ButtonOk->setEnabled(false);
}

void DocumentItemDialog::loadData()
{
    QTreeWidgetItem* node = selected();
    if (!node)
        return;
    if (isNotes(m_kind)) {
        EditName->setText(node->text(0));
        return;
    }
    // Requirement names are read from the cached element and decoded, not taken from the node. If
    // the element is not in the list, the field keeps what it had.
    const int id = TProjectTree::nodeData(node);
    const Keys& k = keysOf(m_kind);
    if (isFolder(m_kind)) {
        if (const Json* f = folder(id))
            EditName->setText(jsonDecoded(*f, k.folderName));
    } else if (const Json* d = document(currentFolderId(), id)) {
        EditName->setText(jsonDecoded(*d, k.itemName));
    }
}

// Picks the request by kind and by new or edit, and returns the reply code that save() judges. The
// ids are all gathered first, though each request uses only some: folders send their parent,
// documents their folder, and only updates the selected id. The name goes out as typed; encoding
// is applied just to the cached copies.
QString DocumentItemDialog::send(const QString& name, int parentId) const
{
    TFormHttp& http = *FormHttp;
    const QString selectedId = QString::number(FormMain->getSelectId(tree()));
    const QString parent = QString::number(parentId);
    const QString folderId = QString::number(currentFolderId());
    const QString project = isNotes(m_kind) ? FormMain->getCurrentNotesProjectId() : QString();
    switch (m_kind) {
    case Kind::RequirementFolder:
        return isNew() ? http.RequirementFolderNew(parent, name)
                       : http.RequirementFolderUpdate(parent, selectedId, name);
    case Kind::Requirement:
        return isNew() ? http.RequirementNew(folderId, QString(), name, QString())
                       : http.RequirementUpdate(folderId, selectedId, QString(), name);
    case Kind::NotesFolder:
        return isNew() ? http.NotesFolderNew(project, parent, name)
                       : http.NotesFolderUpdate(project, parent, selectedId, name);
    case Kind::Notes:
        return isNew() ? http.NotesNew(project, folderId, name, QString())
                       : http.NotesUpdate(project, folderId, selectedId, name);
    }
    return {};
}

// Returns true once the item counts as stored. Each refusal returns false before the tree or the
// cache is changed by the steps at the end.
bool DocumentItemDialog::save()
{
    const QString name = EditName->text();
    if (name.isEmpty())
        return refuse(EditName, QStringLiteral("请输入名称！"));
    QTreeWidgetItem* node = selected();
    // New documents go into the selected folder; with nothing selected no node
    // would hold them.
    if (!node && (isEdit() || !isFolder(m_kind)))
        return false;
    // With folder 7 selected inside folder 3, "sub" gives parent 7 and anything else gives 3, a
    // sibling of the selection. A top-level node without "sub", or no selection, leaves 0.
    int parentId = 0;
    if (node && sSubSign == QLatin1String("sub"))
        parentId = TProjectTree::nodeData(node);
    else if (node && node->parent())
        parentId = TProjectTree::nodeData(node->parent());

    // Read before the request and used by the lookup below afterwards, so a selection that changes
    // in between cannot redirect the search.
    const int root = rootId();
    const int folderId = currentFolderId();
    const int selectedId = TProjectTree::nodeData(node);
    // What the save sends, as the list just read holds it: a new folder by
    // its name under its parent, a new document by its name in its folder,
    // an edited one by its id with the name sent, wherever it now lies.
    const auto stored = [&]() -> std::optional<TFormMain::StoredNode> {
        const Keys& k = keysOf(m_kind);
        Json* list = heldFolders(root);
        if (isFolder(m_kind)) {
            const Json* f = isNew()
                ? writefollow::findByText(list, k.folderName, name, true, "pareantid", parentId)
                : itemrules::findById(list, k.folderId, selectedId);
            // An edited folder is found by id whether or not the rename arrived, so only the
            // matching decoded name shows that it was stored.
            if (!f || jsonDecoded(*f, k.folderName) != name)
                return std::nullopt;
            // A new folder carries the parent it was searched under; an edited one carries -1, as
            // its id was matched under any parent.
            return TFormMain::StoredNode { true, writefollow::idOf(*f, k.folderId), isNew() ? parentId : -1 };
        }
        const Json* d = nullptr;
        if (isNew()) {
            Json* items = itemrules::arrayOf(itemrules::findById(list, k.folderId, folderId), k.items);
            d = writefollow::findByText(items, k.itemName, name, true);
        } else if (list && list->is_array()) {
            // The document may have been moved to another folder, so every folder is searched
            // until the first match, after which the remaining passes do nothing.
            for (Json& f : *list)
                if (!d)
                    d = itemrules::findById(itemrules::arrayOf(&f, k.items), k.itemId, selectedId);
        }
        if (!d || jsonDecoded(*d, k.itemName) != name)
            return std::nullopt;
        return TFormMain::StoredNode { false, writefollow::idOf(*d, k.itemId), isNew() ? folderId : -1 };
    };
    // A value ends the save with that result and nothing is sent; an empty optional lets the
    // request go out. On true a new document still needs its editor, since addDocument(), which
    // would open it, is skipped.
    if (const auto done = writefollow::beforeSend(treeKind(), root, stored)) {
        if (*done && isNew() && !isFolder(m_kind))
            openEditor();
        return *done;
    }
    const QString code = send(name, parentId);
    // Works like the check before sending: a value bypasses the reply texts and the local updates
    // below, so nothing is appended to the tree or the cache here.
    if (const auto done = writefollow::afterUnread(code, treeKind(), root, stored)) {
        if (*done && isNew() && !isFolder(m_kind))
            openEditor();
        return *done;
    }
    const QString failure = m_kind == Kind::Requirement ? QStringLiteral("建需求失败")
        : m_kind == Kind::Notes                         ? QStringLiteral("建笔记失败")
                                                        : QStringLiteral("建文件夹失败");
    const auto texts = isFolder(m_kind) ? itemrules::ReplyTexts::standard(failure, { "211" })
                                        : itemrules::ReplyTexts::standard(failure, { "211", "999" });
    // A refused reply leaves tree and cache as they were. Code 211 also puts the focus back on the
    // name field.
    if (!replyOk(code, texts)) {
        if (code == QLatin1String("211"))
            EditName->setFocus();
        return false;
    }
    if (!isNew())
        rename(name);
    else if (isFolder(m_kind))
        addFolder(name, parentId);
    else
        addDocument(name);
    return true;
}

// Needs a selected node, which save() has checked for edits. The node gets the plain name and the
// cached element the encoded one, which loadData() decodes again; without a cached element only
// the node changes.
void DocumentItemDialog::rename(const QString& name)
{
    QTreeWidgetItem* node = selected();
    const int id = TProjectTree::nodeData(node);
    node->setText(0, name);
    const Keys& k = keysOf(m_kind);
    Json* element = isFolder(m_kind) ? folder(id) : document(currentFolderId(), id);
    if (element)
        (*element)[isFolder(m_kind) ? k.folderName : k.itemName]
            = FormFunction->encodeChineseStr(name).toStdString();
}

void DocumentItemDialog::addFolder(const QString& name, int parentId)
{
    QTreeWidgetItem* node = selected();
    QTreeWidgetItem* parent = nullptr;
    if (node)
        parent = sSubSign == QLatin1String("sub") ? node : node->parent();
    // The note spaces are the top-level nodes: a folder without a parent
    // belongs to the project's space, where its parent 0 puts it on reload.
    if (!parent && isNotes(m_kind))
        parent = treebuild::topNode(*tree(), treerules::NotesProjectRoot);
    // Taken before the new node is selected, so the element goes into the list that was current
    // when the folder was created.
    Json* cache = folders();
    const int id = isNotes(m_kind) ? FormMain->newNotesFolderId : FormMain->newRequirementFolderId;
    if (!cache) {
        // No list is held for where it went (a notes root never read): the
        // tree shows it once it is read.
        FormMain->showStoredDocumentItem(treeKind(), rootId(), true, id);
        return;
    }
    tree()->setSelected(tree()->addNode(parent, name, 0, id));
    // Appended before the grid is loaded, so that a grid filled from the cached list can include
    // the new folder.
    cache->push_back(folderElement(m_kind, id, parentId, FormFunction->encodeChineseStr(name)));
    if (isNotes(m_kind))
        FormMain->loadGridNotes();
    else
        FormMain->loadGridRequirement();
}

void DocumentItemDialog::addDocument(const QString& name)
{
    QTreeWidgetItem* node = selected();
    // A selected folder holds the new document itself; a selected document passes it to its own
    // parent. The node cannot be null here, as save() refuses a new document without a selection.
    QTreeWidgetItem* parent = TProjectTree::isContainer(node) ? node : node->parent();
    const bool notes = isNotes(m_kind);
    const int id = notes ? FormMain->newNotesId : FormMain->newRequirementId;
    if (Json* items = itemrules::arrayOf(folder(currentFolderId()), keysOf(m_kind).items)) {
        tree()->setSelected(tree()->addNode(parent, name, notes ? 5 : 4, id));
        items->push_back(documentElement(m_kind, id, FormFunction->encodeChineseStr(name)));
    } else {
        // The held list lacks the folder: the tree shows the document once
        // it is read, and the editor opens only on it.
        FormMain->showStoredDocumentItem(treeKind(), rootId(), false, id);
        // The id alone is not enough: with new document 12, a selected folder that also has id 12
        // must not open the editor.
        QTreeWidgetItem* shown = selected();
        if (!shown || TProjectTree::isContainer(shown) || TProjectTree::nodeData(shown) != id)
            return;
    }
    openEditor();
}

// Reached from addDocument() and from both early exits of save(), so a new document gets its
// editor however it was found to be stored. The viewer is emptied first because a new document has
// no content yet.
void DocumentItemDialog::openEditor()
{
    const bool notes = isNotes(m_kind);
    QTextBrowser* viewer = notes ? FormMain->RichViewEditNotes : FormMain->RichViewEditRequirement;
    viewer->clear();
    // The editor opens while this dialog waits hidden; it closes after it.
    hide();
    if (notes)
        FormMain->EditNotesContent(QStringLiteral("new"));
    else
        FormMain->EditRequirementContent(QStringLiteral("new"));
}
