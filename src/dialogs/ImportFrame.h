#pragma once

#include "service/BatchInsertList.h"
#include "service/Workspace.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QTreeWidgetItem;
class QWidget;
class TCheckTreeview;

// The frame of the four imports from a parent project: the parent project
// list, a check tree of the chosen parent's items read from the parent's own
// server, and a run over the checked nodes in tree order that creates each in
// the open project, attached to what this run created for the node above it.
//
// A subclass fills the tree (loadNodes) and gives the step of a container
// node (image 0) and of an item node.
class ImportFrame : public QDialog {
    Q_OBJECT
public:
    QComboBox* ComboBoxParentProject = nullptr;
    QCheckBox* CheckBoxSelectAll = nullptr;
    QWidget* Panel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The parent project ids, entry i belonging to entry i of the combo box.
    QStringList strListParentProjectId;
    TCheckTreeview* treeview = nullptr;

    void initParentProjectList();
    void loadTree();
    // The import run ("导入"): every checked node in tree order, then the main
    // window's tree is reloaded and the window closes.
    void save();

    bool running() const { return m_running; }
    // Escape and "取消" during a run wait for its end, which closes the window.
    void reject() override;

    // Every node of the tree in index order (each node before its children).
    QList<QTreeWidgetItem*> allNodes() const;

protected:
    ImportFrame(QWidget* parent, const QString& caption, bool resizable);

    // The parent project whose tree is shown; its id for the list calls.
    const QString& parentProjectId() const { return m_parentProjectId; }

    // Fills the emptied tree from the import's list call; false when the
    // list could not be read.
    virtual bool loadNodes() = 0;
    // Resets the run state before the first node.
    virtual void beginRun() { }
    // Creates a container node's item; its new id, or nullopt when nothing
    // was created (which passes over everything below it).
    virtual std::optional<int> containerStep(QTreeWidgetItem* node) = 0;
    virtual void itemStep(QTreeWidgetItem* node) = 0;
    // Whether the node has what it goes into: by default its container node
    // was created in this run (a top-level node always has).
    virtual bool hasParent(QTreeWidgetItem* node) const;

    // Ends the run after the current step. A tree that could not be read
    // after a write is kept as it was (marked), not reloaded; after a failed
    // read of an item's own list the trees are reloaded as after any run.
    void stopRun(bool treeUnread = true)
    {
        m_stopped = true;
        m_treeUnread = m_treeUnread || treeUnread;
    }

    // The id this run created for a container node, or nullopt.
    std::optional<int> createdId(QTreeWidgetItem* node) const;

    // The node's id in the parent project, whole, as the detail calls send it.
    static QString nodeId(QTreeWidgetItem* node);
    // The "data" array of a cached reply, or null.
    static const nlohmann::ordered_json* rowsOf(const JsonRef& cache);
    // The last object of a cached reply's "data" (a detail read), or null when
    // it holds none.
    static const nlohmann::ordered_json* lastRow(const JsonRef& cache);
    // The list text of a batch operation: one row per object of the cache's
    // "data", in order; {"data": []} when there are none.
    static QString insertList(const JsonRef& cache, BatchRow (*row)(const nlohmann::ordered_json& element));
    // The workspace the service client writes into (new ids, caches).
    static Workspace& workspace();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setRunning(bool running);

    QString m_parentProjectId;
    QHash<QTreeWidgetItem*, int> m_created;
    bool m_running = false;
    bool m_stopped = false;
    bool m_treeUnread = false;
    bool m_shown = false;
};
