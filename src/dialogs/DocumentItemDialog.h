#pragma once

#include "dialogs/DocumentDialogRules.h"
#include "dialogs/ItemDialog.h"
#include "mainwindow/TreeRules.h"

class QLineEdit;
class QTreeWidgetItem;
class TProjectTree;

// What the requirement and note folder and document dialogs share: one name
// input, the call for the mode, and the patch of the tree, the cached folder
// list and the viewer after a save. A new document then opens the editor.
class DocumentItemDialog : public ItemDialog {
    Q_OBJECT
public:
    QLineEdit* EditName = nullptr;

protected:
    DocumentItemDialog(QWidget* parent, const QString& caption, documentdialogs::Kind kind);

    void showEvent(QShowEvent* event) override;
    void loadData() override;
    bool save() override;

private:
    TProjectTree* tree() const;
    QTreeWidgetItem* selected() const;
    // The cached folder list of the selection's space.
    nlohmann::ordered_json* folders() const;
    // The held folder list of the notes root `root` (the requirement list
    // for the requirement tree).
    nlohmann::ordered_json* heldFolders(int root) const;
    // The folder element of `id` in the cache, or null.
    nlohmann::ordered_json* folder(int id) const;
    nlohmann::ordered_json* document(int folderId, int id) const;
    int currentFolderId() const;
    treerules::TreeKind treeKind() const;
    // The notes root above the selection (0 for the requirement tree).
    int rootId() const;
    QString send(const QString& name, int parentId) const;
    void addFolder(const QString& name, int parentId);
    void addDocument(const QString& name);
    void rename(const QString& name);
    // A new document, selected in the tree: the editor opens on it.
    void openEditor();

    documentdialogs::Kind m_kind;
    bool m_centred = false;
};
