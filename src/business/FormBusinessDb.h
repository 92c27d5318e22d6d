#pragma once

#include "service/BatchInsertList.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;
class QWidget;
class TJStringDataGrid;
class TProjectTree;
struct BusinessTreeNode;

// The one user who may delete items of the business library (a build setting).
inline constexpr const char* kBusinessKeeperUserId = PELLMORA_BUSINESS_KEEPER;

// The business library editor: the four-level tree of industries,
// applications, modules and functions, and the field grid of the selected
// function.
class TFormBusinessDb : public QDialog {
    Q_OBJECT
public:
    explicit TFormBusinessDb(QWidget* parent = nullptr);
    ~TFormBusinessDb() override;

    QString sign;

    QToolButton* SpeedButtonRefreshPage = nullptr;
    QComboBox* ComboBoxType = nullptr;
    QLineEdit* EditDbSearch = nullptr;
    QToolButton* SpeedButtonDbSearch = nullptr;
    TProjectTree* TreeViewDb = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* TabSheetFields = nullptr;
    QWidget* TabSheet2 = nullptr;
    QWidget* TabSheet3 = nullptr;
    TJStringDataGrid* grid = nullptr;
    TJStringDataGrid* gridIndex = nullptr;
    QPlainTextEdit* RichEditCopyCode = nullptr;

    QMenu* PopupMenuTree = nullptr;
    QAction* NNewDatabase = nullptr;
    QAction* NDeleteDatabase = nullptr;
    QAction* NEditDatabase = nullptr;
    QAction* NNewChild = nullptr;
    QAction* NNewTabel = nullptr;
    QAction* NDeleteTabel = nullptr;
    QAction* NEditTable = nullptr;

    QString dropType = QStringLiteral("none");
    QString current_tableCode;
    QString current_tableName;
    int currentSearchTree = -1;
    bool bShrinked = false;

    int getCurrentId() const;
    int getCurrentLevel() const;
    int getCurrentApplicationId() const;
    // The node (id and level) whose page is shown: the grid holds that
    // function's fields; -1 for none.
    int shownId() const { return m_shownId; }
    int shownLevel() const { return m_shownLevel; }

    // Appends the nodes of the listing read with `sign`; false, after telling
    // the user, when the listing could not be read whole.
    bool loadTree(const QString& sign);
    // Appends the nodes of a tree listing (the reply of the tree list).
    void fillTree(const QString& text);
    // Reads the tree again. A listing that cannot be read leaves the tree
    // and the page as they were and is told.
    void refresh();
    // Reads the tree again after a write whose outcome the window cannot
    // tell (its reply was lost or lacked its id or place): open nodes stay
    // open and the selected item stays selected where it is stored. A read
    // that fails keeps the tree and the page, marks the tree possibly out of
    // date and is told; false then.
    bool readTreeAgain();
    // Whether the tree may not show what is stored: a read after a write
    // failed. It is read before the next change.
    bool treeUnsure() const { return m_treeUnsure; }
    // Before a change (new item, delete, drop): a tree marked out of date is
    // read first. False, after telling why, when the read fails or the
    // selected item is no longer stored; nothing may be sent then.
    bool treeReadyForChange();
    // Whether the field grid may lose what was typed into it: true when
    // nothing was typed since the fields were read, or the user agrees.
    bool mayDropTypedFields();
    // The action the user agreed for did not leave the function: its typed
    // fields are asked for again before anything else drops them.
    void keepTypedFields() { m_agreedCells.clear(); }
    // The node of the given level and id, or null.
    QTreeWidgetItem* findNode(int level, int id) const;
    void treeExpanded(int level);
    void deleteClass();
    void deleteTable();
    void findTree(const QString& sSearch);

    // Field grid.
    void initgrid();
    void loadData();
    // True when the list was saved.
    bool save(const QString& closeSign);
    // The save's check before sending; "-1" would stop it.
    QString check() const;
    void shrink();
    void createCode();

    // The one place where the page follows the tree: the page, the field
    // grid and the 代码 tab show the function the tree selects, its fields
    // read from the service, or nothing when another node or none is
    // selected. A click, a right-button press, a search hit and the item
    // commands run it.
    void showTreeSelection();
    // Runs showTreeSelection when the tree selects another node than the
    // page shows (a key, type-ahead, an input method, a drag's press, a
    // rebuilt tree moved it); with `treeChanged` (a command changed the
    // tree's nodes), the 代码 tab of the node still shown is written again.
    // False when the page had to follow.
    bool followTreeSelection(bool treeChanged = false);

    // Handlers.
    void TreeViewDbClick();
    // The function dialog has emptied the grid for the function it created
    // and selected: the grid now shows that function's (empty) field list.
    void fieldsEmptiedForSelected();
    void PopupMenuTreePopup();
    void SpeedButtonDbSearchClick();
    void EditKeywordKeyDown(int key);
    void SpeedButtonRefreshPage2Click();
    void SpeedButton19Click();
    // Add, delete and insert a row of the field grid.
    void ToolButton19Click();
    void ToolButton22Click();
    void ToolButton26Click();
    void NNewDatabaseClick();
    void NNewChildClick();
    void NEditDatabaseClick();
    void NNewTabelClick();
    void NEditTableClick();
    void ToolButtonBatchAddClick();
    void ToolButtonDirctionClick();

    // Appends a node of the library (the last top-level node when `parent` is
    // null) with the level's picture.
    QTreeWidgetItem* appendNode(QTreeWidgetItem* parent, const QString& text, int level, int id);
    bool TreeViewDbDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor);
    void TreeViewDbDragDrop(QTreeWidgetItem* target, const QPoint& pos);

    // Closing asks before typed fields are dropped.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void buildPopup();
    // Shows a dialog of this window in the given mode (null texts set
    // nothing); false when none is available.
    bool showItemDialog(const QString& className, const QString& sEditSign, const QString& sTypeSign = {},
        const QString& sChildSign = {});
    // Reads the listing; false, after telling the user why, when it cannot
    // be used.
    bool readTree(const QString& sign, std::vector<BusinessTreeNode>& nodes);
    void addNodes(const std::vector<BusinessTreeNode>& nodes);
    // Empties the tree and shows `nodes`, keeping open what was open and the
    // selection where it now is (nothing when it is gone).
    void rebuildTree(const std::vector<BusinessTreeNode>& nodes);
    // A delete reads the tree first: false, after saying so, when the
    // selected item is gone or what lies under it differs from what was shown.
    bool readyToDelete();
    // The delete's reply; a lost one is followed by a read of the tree.
    void afterDeleteReply(const QString& reply);
    // A move whose reply was lost or lacked its place: the tree is read
    // again and shows the dragged node where it is stored, selected; only a
    // move the service did not take is told failed.
    void followLostMove(int level, int id, int newParentId, int targetLevel, int targetId);
    // What the service holds as the function's fields after a save whose
    // reply was lost: the rows sent, others, or nothing that could be read
    // (told).
    enum class StoredFields { Same, Other, Unread };
    StoredFields storedFieldsAre(const QString& functionId, const std::vector<BatchRow>& rows);
    // Whether the grid holds typed fields the user has not agreed to drop.
    bool fieldsTyped() const;
    // The shown function's fields are gone with it: nothing left to ask.
    void forgetTypedFields();
    // The 代码 tab shows the text of the shown function while it is open,
    // and nothing otherwise.
    void codeFollows();
    void writeCode();
    // The grid's cells and row count as a text list, to tell typed edits.
    QStringList gridCells() const;
    // Enables saving, the batch add and the value source after a good load;
    // a failed one disables them.
    void setFieldsLoaded(bool loaded);

    bool m_shown = false;
    bool m_fieldsLoadFailed = false;
    bool m_treeUnsure = false;
    QStringList m_loadedCells;
    // The grid as it was when the user agreed to drop what was typed.
    QStringList m_agreedCells;
    QAction* m_saveAction = nullptr;
    QAction* m_batchAddAction = nullptr;
    QAction* m_sourceAction = nullptr;
    // The node (id and level) whose page was shown last: the grid holds that
    // function's fields.
    int m_shownId = -1;
    int m_shownLevel = -1;
    // The widths of the flag columns before narrowing, restored on widening.
    QList<int> m_wideWidths;
};

// The window that the business library menu item opens.
extern TFormBusinessDb* FormBusinessDb;
