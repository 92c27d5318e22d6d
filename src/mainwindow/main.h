#pragma once

#include "service/FField.h"
#include "service/LoadFailure.h"
#include "service/Workspace.h"

#include "controls/DiagramWidgets.h"
#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"
#include "mainwindow/DiagramRules.h"
#include "mainwindow/DocumentPages.h"
#include "mainwindow/TreeRules.h"

#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class TFindDialog;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QPushButton;
namespace treeops {
struct DropPlan;
}

// What the window says once per user action whose reads found nobody
// answering.
inline const QString& kServiceUnreachable = loadfailure::kServiceUnreachable;

// The class of the main window's ten grids.
using MainGrid = TJStringDataGrid;

// The main window and the workspace every window shares. Closing it ends the
// program. Its methods are split over files by area: layout, lifecycle and
// project switch, page loading.
class TFormMain : public QMainWindow, public Workspace {
    Q_OBJECT
public:
    // Builds the window and runs the creation steps; the global FormMain
    // points at the new window before they run.
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // The folder that stands for the executable's folder (configuration file,
    // temp folder, resources). Empty: the application's own folder. Tests
    // point it at a temporary folder before creating the window.
    static void setSystemPath(const QString& folder);

    // Lifecycle.
    void FormCreate();
    void FormShow();
    void FormSizeChange();
    // The login, then the project choice; runs on the first activation only.
    void FormActivate();
    // Stores the page shown and empties the temporary folder.
    void FormClose();
    void FormDestroy();

    // "Requirement", "Db", "Interface", "Dictionary", "ErrorCode", "Prompt"
    // or "Notes", by the active page; "Requirement" for anything else.
    QString currentTab() const;
    // Loads the active page unless it was loaded since the project opened.
    void loadCurrentTab();
    // Makes `index` the active page without loading it, as the window's own
    // page choices do; a click on a page tab loads it.
    void selectPage(int index);

    // Project switch.
    void closeProject();
    QString getImportServer(const QString& sCode) const;
    // Whether the open project's database list is held, read now when none
    // is (the project opened has none until its database page shows). One
    // that cannot be read is told once, in the window's warning box.
    bool holdDatabaseList();

    // Rights of the open project.
    bool isReadonly(const QString& funcName, const QString& funcSign) const;
    QString getFuncStr(const QString& funcName) const;
    bool hasAuthor(const QString& funcName, const QString& funcSign) const;

    // The request sender's address list.
    void loadIp();

    // Page loaders: each fetches its page's list and sets its load flag on
    // success.
    void initRequirement();
    void initDb();
    void initInterfaces();
    void initDataDictionary();
    void loadGridErrorCode();
    void loadGridPrompt();
    void initNotes();

    // Project trees: building, labels, selection, search, deletes, baselines.
    void inittree();
    void loadNotesTreeProject();
    void loadNotesTreePublic();
    void loadNotesTreePrivate();
    void showTreeTypeDb(const QString& sSign);
    void showTreeTypeInterface(const QString& sSign);
    void showTreeTypeDictionary(const QString& sSign);
    void showTreeTypeRequirement(const QString& sSign);
    void refreshTreeNameDb();
    void refreshTreeNameInterface();
    void refreshTreeNameDictionary();
    void refreshTreeNameRequirement();
    void changeTreeName(QTreeWidget* TreeView, int id, const QString& sName);
    void changeTreeName2(QTreeWidget* TreeView, int pareantId, int id, const QString& sName);
    // Nothing selected answers 0, and so does the parent of a top-level node;
    // the tree's selected node tells "nothing" from an id 0.
    int getSelectId(QTreeWidget* treeView) const;
    int getSelectParentId(QTreeWidget* treeView) const;
    int getCurrentDatabaseId() const;
    int getCurrentFolderId() const;
    int getCurrentRequirementFolderId() const;
    int getCurrentNotesFolderId() const;
    int getCurrentNotesRootId() const;
    QString getCurrentNotesProjectId() const;
    QString getCurrentTablecode() const;
    bool hasNotesPublicAuthor() const;
    void findTree(const QString& sSearch, QTreeWidget* treeViewSearch);
    // Opens the business library editor (made by the dialog factory).
    void NBussnisManagerClick();
    void copyTreeName(QTreeWidget* TreeViewcc);
    void deleteDb();
    void deleteTable();
    void deleteInterfaceFolder();
    void deleteInterface();
    void deleteDictionary();
    void deleteRequirementFolder();
    void deleteRequirement();
    void deleteNotesFolder();
    void deleteNotes();
    void deleteTreeDb();
    void deleteTreeInterface();
    void baseDb();
    void baseInterface();
    void baseDictionary();
    // Tree menu commands: label modes, deletes and baselines.
    void NShowCodeClick();
    void NShowNameClick();
    void NShowCodeNameClick();
    void NShowNameCodeClick();
    void NShowCodeInterfaceClick();
    void NShowNameInterfaceClick();
    void NShowCodeNameInterfaceClick();
    void NShowNameCodeInterfaceClick();
    void NShowCodeDictionaryClick();
    void NShowNameDictionaryClick();
    void NShowCodeNameDictionaryClick();
    void NShowNameCodeDictionaryClick();
    void NShowNameRequirementClick();
    void NShowNameCodeRequirementClick();
    void NDeleteDatabaseClick();
    void NDeleteTabelClick();
    void NDeleteInterfaceFolderClick();
    void NDeleteInterfaceClick();
    void NDeleteDictionaryClick();
    void NDeleteRequirementFolderClick();
    void NDeleteRequirementClick();
    void NDeleteNotesFolderClick();
    void NDeleteNotesClick();
    void NBaseNodeClick();
    void NBaseInterfaceClick();
    void NBaseDictionaryClick();
    // Drag and drop in the trees: whether the selected node may be dropped on
    // `target` at `pos` (the cursor to show while it may), and the drop.
    bool TreeViewNotesDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor);
    void TreeViewNotesDragDrop(QTreeWidgetItem* target, const QPoint& pos);
    bool TreeViewDbDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor);
    void TreeViewDbDragDrop(QTreeWidgetItem* target, const QPoint& pos);
    bool TreeViewRequirementDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor);
    void TreeViewRequirementDragDrop(QTreeWidgetItem* target, const QPoint& pos);
    bool TreeViewInterfaceDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor);
    void TreeViewInterfaceDragDrop(QTreeWidgetItem* target, const QPoint& pos);
    bool TreeViewDictionaryDragOver(QTreeWidgetItem* target, const QPoint& pos, Qt::CursorShape& cursor);
    void TreeViewDictionaryDragDrop(QTreeWidgetItem* target, const QPoint& pos);

    // The one place that decides what the database, interface or dictionary
    // page shows: the tree's selected node, of the kind its place in the tree
    // says, or nothing when none is selected. Every path that changes a
    // tree's selection or contents ends here (a click, a key, a typed text,
    // a drag, a new or deleted item, a read that rebuilds the tree); it also
    // empties the page's tabs that load when shown, so they load for this
    // node. The document trees load their page as before.
    void showTreeSelection(treerules::TreeKind kind);

    // Whether the tree shows exactly what its held list holds, every item
    // under its own parent (labels and sibling order aside); for the notes
    // tree, each root against its own list, a root never read holding
    // nothing. treebuild::placement and heldPlacement give both sides.
    bool treeShowsHeldList(treerules::TreeKind kind) const;
    // A folder or document just stored under `notesRoot` (the notes tree) or
    // in the requirement tree, which the held list could not take: the tree
    // (the notes root) is read again, the new node selected and its page
    // shown. A read that fails leaves the tree as it was, and says so.
    void showStoredDocumentItem(treerules::TreeKind kind, int notesRoot, bool container, int id);

    // A write whose reply could not be read (none came, or "ok" without the
    // new id) may have been stored: only a read of the list tells.
    enum class WriteSeen {
        Stored, // the read shows what was sent; its node is selected and shown
        Absent, // the read shows it not stored
        Unread, // the read failed: the tree is kept, marked and the failure told
    };
    // Where the read found the written item: a container or an item, its id,
    // and (when not negative) the id of the container it lies in.
    struct StoredNode {
        bool container = false;
        int id = 0;
        int parentId = -1;
    };
    // Reads the tree (for the notes tree the root `notesRoot`) again; `find`
    // then looks in the list just read for what the write sent.
    WriteSeen followUnreadWrite(treerules::TreeKind kind, int notesRoot,
        const std::function<std::optional<StoredNode>()>& find);
    // Before a dialog's save sends its create or edit on a tree (a notes
    // root) that may not show what is stored: the tree is read first and
    // `find` looks for what the save would send. Stored: it is there, shown
    // selected; Unread: the read failed or the item the dialog works on is
    // gone (told); Absent: the save is to be sent.
    WriteSeen followBeforeSend(treerules::TreeKind kind, int notesRoot,
        const std::function<std::optional<StoredNode>()>& find);
    // Before a create or an edit from the tree: a tree that may not show what
    // is stored is read first. False when that read fails or the selected
    // item is gone ("对象不存在！").
    bool treeReadyForWrite(treerules::TreeKind kind, const QString& sign = QString());
    // After a grid row's write whose reply could not be read: `load` reads
    // the page again. A read that fails keeps the page and `list` as they
    // were (they may still be all the service holds) and tells the failure.
    // True when a list was read.
    bool readPageAfterUnreadWrite(void (TFormMain::*load)(), JsonRef TFormMain::*list);
    // After a run that may have written to a tree (not the notes tree), such
    // as a code-generation run: the tree is read again and built anew, with
    // nothing selected. A read that fails keeps the tree and its selection,
    // says so and marks it, so its next change reads first.
    bool readTreeAfterRun(treerules::TreeKind kind);
    // After a document content save whose reply could not be read: the
    // item's document reply (its Info) read again. Stored when it names
    // `object`, Absent when it names another or no item; Unread when the
    // read failed: told, and the page of `itemKey`, kept as it shows, loads
    // the item again before it is edited.
    WriteSeen contentAfterUnreadWrite(bool requirement, const QString& notesProjectId, const QString& itemId,
        const QString& itemKey, const QString& object);

    // Grid pages: the ten grids' layouts, menus and actions, and what fills
    // the database, interface, dictionary, error-code and prompt grids.
    void initDatagrid();
    void changeGridWidth();
    void shrink();
    void gridClick_db();
    void TreeViewDbClick();
    void TreeViewDictionaryClick();
    int getDictionaryType() const;
    void loadGridDb();
    void NCheckClick();
    void CheckDb();
    void LoadDbTestData();
    void LoadDbTestData_data(const nlohmann::ordered_json& data);
    // The table whose rows, as read, the test-data sheet shows; 0 when its
    // last load failed or nothing was read.
    int testDataShownFor() const { return m_testDataShownFor; }
    // The items whose rows the pages show, as each page recorded them when it
    // showed them (0 or empty: none). A command that copies a page's rows
    // writes them to these items, never to what the tree selects now.
    int shownTableId() const { return m_fieldsShownFor; }
    // The code of the table whose fields the field grid shows.
    QString shownTablecode() const;
    QString shownInterfaceId() const { return m_interfaceShownFor; }
    QString shownMockInterfaceId() const { return m_mockShownFor; }
    // The dictionary whose values the dictionary grid shows, when it shows
    // those of a static (2) or a dynamic (3) dictionary as asked; else 0.
    int shownDictionaryId(int type) const;
    void loadGridInterfaces();
    void loadInterfacesTestData();
    void initInterfacesDebug();
    void changeGridDataDictionary(const QString& sign);
    void loadGridDataDictionary();
    void loadGridDataDictionaryOther();
    QString changeUrl() const;
    void enableMenuDb();
    void enableMenuDbTestTest();
    void enableMenuInterface();
    void enableMenuDictionary();
    void enableMenuErrorCode();
    void enableMenuPrompt();
    void enableMenuTableView();
    void enableMenuEditRequirement();
    void enableMenuEditNotes();

    // Requirement and note pages: the document viewers with their search,
    // keys and double-click, and the document transfers every window uses
    // (main_richpages.cpp). The request sender of the interface page, with
    // the search in its description and reply boxes (main_sender.cpp).
    void loadGridRequirement();
    void loadGridNotes();
    QString getNewTempFileName();
    QString getNewCloudFileName();
    QString getTempUser();
    bool downLoadFile(const QString& sCloudName, const QString& sFileName);
    bool upLoadFile(const QString& sFileName, const QString& sCloudName);
    void RichViewEditRequirementDblClick();
    void RichViewEditNotesDblClick();
    void EditRequirementContent(const QString& sEditSign);
    void EditNotesContent(const QString& sEditSign);
    void FindDialogRichViewRequirementFind();
    void FindDialogRichViewNotesFind();
    // The key of the document node selected in the requirement tree (or the
    // notes tree); empty for a folder or no selection (DocumentPages.h).
    QString selectedDocumentKey(bool requirement) const;
    // Where the editor of the selected document starts: the file of its own
    // document (loaded first when the page does not show it), an empty text
    // for an item without a document yet, or nothing when it must not open.
    std::optional<QString> documentToEdit(bool requirement);
    // A save of item `key` wrote `file`: the page shows it when that item is
    // still the selected one.
    void showSavedDocument(bool requirement, const QString& key, const QString& file);
    void research(QTextEdit* RichEdit);
    void FindDialogFind();
    int FindTextW(QTextEdit* RichEdit, const QString& SearchStr, bool down, bool matchCase) const;
    void send();
    void chageSelType();
    void checkJson();
    void ComboBoxInterfactypeChange();
    void ComboBoxIpChange();
    void CheckBoxAppClick();
    QTextEdit* gCurrentRichEdit = nullptr;
    TFindDialog* FindDialog = nullptr;
    TFindDialog* FindDialogRichViewRequirement = nullptr;
    TFindDialog* FindDialogRichViewNotes = nullptr;

    // The database script and the clipboard texts: the column definition of
    // one field, the script of the selected database, and the copy commands
    // of the grid, description and tree menus.
    QString getCreateItem(FField field) const;
    void createAllSql();
    void copyCellAsDbJson(MainGrid* grid);
    void copyGridDb();
    void gridCopyAsJsonDb();
    void gridCopyAsDetail();
    void copySqlAlter();
    void copyGridDbTest();
    void copyGridInterfaceParam();
    void gridCopyAsJsonInterface();
    void copyGridInterfaceDesc();
    void copyNoComment();
    void copyGridInterfaceSel();
    void copyGridInterfaceMoni();
    void copyGridDictionary();
    void gridCopyAsJsonDictionary();
    void copyGridErrorCode();
    void gridCopyAsJsonErrorCode();
    void copyGridPrompt();
    void gridCopyAsJsonPrompt();
    void DatadictionaryvalueCopy();
    void CopyInterfaceDefine();

    // Item dialog launchers, each opening its dialog through the dialog
    // factory with its mode fields; the grid row deletes; the double-clicks
    // of the trees and grids (main_launchers.cpp).
    void newDatabase(const QString& sign, const QString& subSign = QString());
    void newTable(const QString& sign);
    void newInterfaceFolder(const QString& sign, const QString& subSign = QString());
    void newInterface(const QString& sign);
    void newDictionary(const QString& sign, const QString& subSign = QString());
    void newRequirementFolder(const QString& sign, const QString& subSign = QString());
    void newRequirement(const QString& sign);
    void newNotesFolder(const QString& sign, const QString& subSign = QString());
    void newNotes(const QString& sign);
    void newGridDb(const QString& sign);
    void newGridDictionary(const QString& sign);
    void newGridErrorCode(const QString& sign);
    void newGridPrompt(const QString& sign);
    void EditGridDb(const QString& sign);
    void EditGridDbTest(const QString& sign);
    void EditGridDictionary(const QString& sign);
    void EditGridErrorCode(const QString& sign);
    void EditGridPrompt(const QString& sign);
    void InterfaceEditParam(const QString& sign);
    void InterfaceEditDesc(const QString& sign);
    void InterfaceEditMoni(const QString& sign);
    void viewRequirementHistory();
    void viewNotesHistory();
    void OpenDict(const QString& sDictCode);
    void NEditValueItefaceClick();
    void N24Click();
    void NPopOpenDictClick();
    void NCreateCodeByDbClick();
    void NCreatePageClick();
    void ToolButton9Click();
    void deleteGridDb();
    void deleteGridDictionary();
    void deleteGridErrorCode();
    void deleteGridPrompt();
    void setSaveFalse();
    void doubuleClikDb();
    void doubuleClikInterface();
    void doubuleClikDictionary();
    void gridDoulbleClickDb();
    void gridDoulbleClickDictionary();
    void gridDoulbleClickErrorCode();
    void gridDoulbleClickPrompt();
    void gridDoulbleClickDbTest();

    // Tree menus by selection and rights, the menus of the viewers and the
    // interface page (main_menus.cpp).
    void showPopMenuDatabase();
    void showPopMenuInterface();
    void showPopMenuDictionary();
    void showPopMenuRequirement();
    void showPopMenuNotes();

    // Menu bar, tool bar and edit commands: each edit command sends its key
    // chord to the control with the keyboard focus (main_commands.cpp).
    void ctrl_c();
    void ctrl_x();
    void ctrl_v();
    void ctrl_a();
    void hideTree();
    void enableMenuCreateCode();

    // Menu bar and tool bars.
    QMenuBar* MainMenu1 = nullptr;
    QMenu* NCreate = nullptr;
    QAction* NCreateCodeByDb = nullptr;
    QAction* NCreateCodeByInterface = nullptr;
    QAction* NNultiSetup = nullptr;
    QMenu* NBusiness = nullptr;
    QAction* NBussnisManager = nullptr;
    QAction* NCreatePage = nullptr;
    QAction* N2 = nullptr;
    QAction* N5 = nullptr;
    QAction* N28 = nullptr;
    QToolBar* ToolBar = nullptr;

    // Pages.
    QTabWidget* PageControl = nullptr;
    QTabWidget* PageControlTable = nullptr;
    QTabWidget* PageControlParam = nullptr;
    QWidget* PanelRequirementLeft = nullptr;
    QWidget* PanelDbLeft = nullptr;
    QWidget* PanelInterfaceLeft = nullptr;
    QWidget* PanelDictionaryLeft = nullptr;
    QWidget* PanelNotesLeft = nullptr;
    QWidget* PanelInterfaceTop = nullptr;
    QWidget* PanelWebBrowser = nullptr;
    QWidget* PanelPage = nullptr;

    // Trees.
    TProjectTree* TreeViewRequirement = nullptr;
    TProjectTree* TreeViewDb = nullptr;
    TProjectTree* TreeViewInterface = nullptr;
    TProjectTree* TreeViewDictionary = nullptr;
    TProjectTree* TreeViewNotes = nullptr;

    // Grids.
    MainGrid* gridDb = nullptr;
    MainGrid* gridDbTestData = nullptr;
    MainGrid* gridDataDictionary = nullptr;
    MainGrid* gridErrorCode = nullptr;
    MainGrid* gridPrompt = nullptr;
    MainGrid* gridParamPost = nullptr;
    MainGrid* gridParamGet = nullptr;
    MainGrid* gridHeaders = nullptr;
    MainGrid* gridInterfacesTestData = nullptr;
    MainGrid* gridInterfacesMoni = nullptr;

    // Viewers and memos.
    QTextBrowser* RichViewEditRequirement = nullptr;
    QTextBrowser* RichViewEditNotes = nullptr;
    QTextEdit* RichEditDescs = nullptr;
    // The id of the interface whose description RichEditDescs holds; empty
    // while it holds none (a folder, or the interface could not be read), so
    // no editor saves the empty view over the stored text.
    QString descsLoadedFor;
    QTextEdit* RichEditSel = nullptr;
    QTextBrowser* WebBrowser = nullptr;
    QPlainTextEdit* MemoTableInfo = nullptr;
    QPlainTextEdit* Memodesc = nullptr;
    QPlainTextEdit* MemoComment = nullptr;

    // The interface page's top bar.
    QComboBox* ComboBoxInterfactype = nullptr;
    QComboBox* ComboBoxIp = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLineEdit* EditUrl = nullptr;
    QPushButton* ButtonSend = nullptr;
    QCheckBox* CheckBoxApp = nullptr;
    QComboBox* ComboBoxSelType = nullptr;

    // The relation diagram.
    QLineEdit* EditPageKeyDown = nullptr;
    QWidget* jForm = nullptr;

    // Relation diagram: the inner form with a box per table, placed from the
    // stored places or the default grid; selection, drag, resize by handle,
    // rubber band, group move and scrolling (main_diagram.cpp).
    void initDiagram();
    void openView();
    void loadView();
    void savePosition();
    void openTableEdit(const QString& sign);
    // The diagram's components the window created, found by exact name.
    QObject* getComponent(const QString& name) const;
    bool isExist(const QString& name) const;
    void freeObject(QObject* object);
    void FormMouseWheel(int wheelDelta, const QPoint& mousePos);
    void tableViewMouseDown(
        TJTableView* box, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void tableViewMouseMove(TJTableView* box, Qt::KeyboardModifiers shift, int x, int y);
    void tableViewMouseUp(
        TJTableView* box, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void tableViewDblClick(TJTableView* box);
    void pageClick();
    void pageKeyDown(int key);
    void selectImageMouseDown(
        TSelectImage* handle, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void selectImageMouseUp(
        TSelectImage* handle, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    // The move of handle `which`; the eight handles each bind their own.
    void selectImageMouseMove(
        diagram::Handle which, TSelectImage* handle, Qt::KeyboardModifiers shift, int x, int y);
    void select(TJTableView* box);
    void showSelectImage();
    void selectNoImages(TJTableView* box);
    void selectRelease();
    void SelectImageFree();
    void dragObjectsFree();
    void initPageScrollBars();
    void refreshPageScrollBars();
    void pageVScroll(diagram::ScrollCode code, int scrollPos);
    void pageHScroll(diagram::ScrollCode code, int scrollPos);
    void pageMouseWheel(int wheelDelta, const QPoint& mousePos);
    // The inner form's side: pageFormSize, or more when the boxes of a large
    // database need it.
    int formSide() const;
    void autoScrollPage();
    void pageMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void pageMouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void pageMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    bool isInSelectRect(QWidget* control, const QPoint& a, const QPoint& b) const;
    void multiSelectByRect(const QPoint& a, const QPoint& b);
    void showMultiSelect();
    void addMultiSelectMark(const QString& name);
    void multiSelectRelease();
    void MultiSelectImageFree();
    void moMultiMouseDown(
        TMoMulti* overlay, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void moMultiMouseMove(TMoMulti* overlay, Qt::KeyboardModifiers shift, int x, int y);
    void moMultiMouseUp(TMoMulti* overlay, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

    QPointer<TJTableView> jTableView;
    QPointer<TDragMoveMo> DragMoveMo;
    QPointer<TSelectShape> multiSelectShape;

    // Runs `reload`, the page reloads that follow a write the user made (a
    // dialog's save, the window's own 删除): while it runs, a reload that
    // fails shows no row of before, as the write may have replaced them. A
    // failed reload outside it keeps what its page shows.
    void reloadAfterWrite(const std::function<void()>& reload);

private:
    // Registers a component the window creates for the diagram.
    template <typename T> T* own(T* component, const QString& name = QString());
    std::vector<QObject*> ownedComponents() const;
    // Frees every owned component of class T.
    template <typename T> void freeAll();
    TJTableView* boxNamed(const QString& name) const;
    // The eight handles around a box, without moving the focus.
    void placeHandles(TJTableView* box);
    void placeScrollBars();
    // The diagram's components in creation order; freed ones read as null.
    std::vector<QPointer<QObject>> m_diagramOwned;

signals:
    // The window closed; the program body ends the run on it.
    void closed();

protected:
    bool event(QEvent* e) override;
    QMenu* createPopupMenu() override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildLayout();
    void buildMenus();
    void buildToolBar();
    QWidget* buildRequirementPage();
    QWidget* buildDbPage();
    QWidget* buildInterfacePage();
    QWidget* buildDictionaryPage();
    QWidget* buildErrorCodePage();
    QWidget* buildPromptPage();
    QWidget* buildNotesPage();
    void buildPopupMenus();
    // Connects the trees' events, search boxes and tree menu commands.
    void wireTrees();
    // Connects the script command and the copy commands to their menu items.
    void wireSqlTexts();
    void treeKeyDelete(TProjectTree* tree);
    // Whether the user may change, move and delete the items of the tree.
    bool mayChangeTree(treerules::TreeKind kind) const;
    // Builds the database tree again from the held list, selecting the node
    // that was selected where it still is (else its database), then shows
    // the selection: the tree shows what the list holds.
    void rebuildDbTree();
    // The drop of the selected node on `target`, read again when the service
    // may hold a move the tree could not show.
    void dropAndFollow(treerules::TreeKind kind, TProjectTree& tree, QTreeWidgetItem* target);
    // After such a drop: reads the tree (the notes root) again, selects the
    // moved node where the service now has it, and tells "移动节点失败" only
    // when a move whose answer could not be read is not there.
    void rereadAfterDrop(treerules::TreeKind kind, const treeops::DropPlan& plan, bool unanswered);
    // Reads one tree (for the notes tree one root) again from the service,
    // keeping the selected item selected where it now is; true when read. A
    // failed read keeps the tree as it was, says so, and marks it as one that
    // may not show what is stored.
    // `selectionKept`, when given, tells whether the item selected before is
    // selected after the read; one gone from the store leaves nothing
    // selected.
    bool readTreeAgain(treerules::TreeKind kind, int notesRoot, bool* selectionKept = nullptr);
    // Before a delete: a tree that may not show what is stored, and a
    // container on any tree, is read again first. False (nothing is to be
    // sent) when that read fails, when the
    // chosen item is gone ("对象不存在！"), or when something else now lies
    // below it than the tree showed (the tree shows it, the user is told and
    // chooses again).
    bool treeReadyForChange(treerules::TreeKind kind);
    // A delete of the tree's selected item by `op`, read first as above. A
    // reply that cannot be read is followed by a read of the list: an item
    // gone is shown gone, one still there is told as not deleted. True when
    // the item is gone.
    bool deleteOnTree(treerules::TreeKind kind, treerules::DeleteOp op,
        const std::function<void()>& beforeRemove, const std::function<void()>& refresh);
    // Whether the tree (for the notes tree, root `notesRoot`) may not show
    // what is stored.
    bool treeUnsure(treerules::TreeKind kind, int notesRoot) const;
    // Selects and shows the node `find` names in the list just read.
    WriteSeen showFound(treerules::TreeKind kind, int notesRoot,
        const std::function<std::optional<StoredNode>()>& find);
    TProjectTree* treeOf(treerules::TreeKind kind) const;
    // Trees (by kind) and notes roots that may not show what is stored.
    bool m_treeUnsure[5] = {};
    QList<int> m_unsureNotesRoots;
    // Shows the tree's selection when a gesture moved it off what the page
    // last loaded for.
    void followTreeMove(treerules::TreeKind kind);
    // The selected node as the page records what it loaded for; empty for none.
    static QString selectedNodeKey(const TProjectTree* tree);
    // The tree of the database, interface or dictionary page; null for the
    // document trees.
    const TProjectTree* pageTree(treerules::TreeKind kind) const;
    // By tree kind: the node the database, interface and dictionary pages last
    // loaded for, as selectedNodeKey() gave it.
    QString m_treeLoadedFor[5];
    // The ten grids, created in one place.
    void createGrids();
    void placeInterfaceTopBar();
    void placeTableInfoMemos();
    void wireRichPages();
    // Empties a document page whose item is no longer the selected node.
    void followDocumentSelection(bool requirement);
    // Empties the page's view and forgets its file.
    void emptyDocumentPage(bool requirement);
    // Loads a document page that a key moved onto an item without loading it.
    void loadUnshownDocument(bool requirement);
    void wireSender();
    void wireLaunchers();
    void wireMenus();
    void wireCommands();

    // A read found no reply; the message is shown once the action is over.
    void noticeUnanswered();
    // A load the user's action started got a reply it could not use (an
    // error status, no JSON, a refusal, the wrong shape); `text` is shown
    // once the action is over, unless a read of the same action found no
    // reply at all, which says more.
    void noticeLoadFailed(const QString& text);
    // What a load that got an unusable reply says.
    static inline const QString kTablesUnloaded = QStringLiteral("加载数据表失败！");
    static inline const QString& kFieldsUnloaded = loadfailure::kFieldsUnloaded;
    static inline const QString& kListUnloaded = loadfailure::kListUnloaded;
    // The settings file's section of the program's own settings.
    static inline const QString kSystem = QStringLiteral("System");
    void notice(const QString& text, bool unanswered);
    bool m_noticePending = false;
    bool m_noticeUnanswered = false;
    QString m_noticeText;
    unsigned long m_noticeShownBefore = 0;
    // True while a page reloads after something was stored: a failed reload
    // then shows nothing rather than rows that may no longer be stored, and
    // a later read shows what is.
    bool reloadFollowsSave() const;
    // Raised by reloadAfterWrite while its reloads run.
    int m_savesBeforeReload = 0;
    // The item a tree dialog was opened on was found gone by a read while it
    // stayed open; reset at the next opening.
    bool m_dialogTargetGone = false;
    void reloadAfterWrite(void (TFormMain::*load)());
    // Empties what a page shows for its tree's selection when the tree has
    // none (a rebuilt tree selects nothing).
    void followTreeSelection(treerules::TreeKind kind);
    // The table whose fields the field grid shows (0: none), and its field
    // list line, kept when a reload of the same table fails.
    int m_fieldsShownFor = 0;
    QString m_fieldsLine;
    // What the other grids loaded per selection show (empty or 0: nothing),
    // kept when a reload of the same item fails.
    int m_testDataShownFor = 0;
    QString m_interfaceShownFor;
    QString m_mockShownFor;
    QString m_dictionaryShownFor;
    // The interface the request sender's reply came from: the reply views
    // show it only while the page shows that interface.
    QString m_replyFor;
    // Shows the interface (or folder) `node` on the interface page from its
    // list rows `data`; without rows, nothing of any interface.
    void showInterface(QTreeWidgetItem* node, const nlohmann::ordered_json* data);
    // Empties what the interface page and the request sender hold of the
    // interface shown: its code, path, method, address, mock replies and the
    // reply last sent to it.
    void forgetShownInterface();
    // Empties the reply views of the request sender and forgets the reply.
    void forgetReply();
    // Drops every reply read from the open project and the ids and flags
    // taken from them.
    void forgetProjectReplies();
    // Removes the diagram and what its gestures held: no database is shown.
    void dropDiagram();
    // Empties the dictionary grid for the dictionary `id` whose values are
    // `data` (null: they could not be read, which is told); false, leaving
    // the grid as it is, when a failed reload is of the dictionary it shows.
    bool prepareDictionaryGrid(const nlohmann::ordered_json* data, const QString& id);

    bool m_shown = false;
    bool m_activated = false;
    bool m_activationRan = false;
    bool m_selectingPage = false;
    // The window frame FormSizeChange last fitted into the work area.
    QMargins m_fittedFrame;
    // Set while a loader switches a sub-page itself; only the user's switch
    // loads the sub-page.
    bool m_switchingSubPage = false;
    // The items whose documents the requirement and note pages show.
    docpages::PageDocument m_requirementPage;
    docpages::PageDocument m_notesPage;
    // The context of the selection watch on the two trees: a member goes
    // before the window's widgets do, so the watch never runs on a tree or
    // view being destroyed.
    QObject m_documentWatch;
};

extern TFormMain* FormMain;

// Empties a grid's data rows; the caption row stays.
void clearGridData(MainGrid* grid);
