#pragma once

#include "controls/StringGrid.h"
#include "dialogs/ItemRules.h"
#include "service/BatchInsertList.h"
#include "service/LoadFailure.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QPushButton;
class QToolBar;
class QVBoxLayout;
class TFormMain;
class TJStringDataGrid;

// The frame of every grid batch editor (TFormFieldEdit, TFormErrorCodeEdit,
// TFormPromptEdit, ...): a resizable window that edits the whole list of one
// kind of row in `grid` and sends the complete list in one batch call; it
// frees itself when it closes.
//
// A subclass, in its constructor:
//  - calls GridBatchEditor(parent, caption, failureText) and names itself
//    after its class (setObjectName), which the frame cannot know;
//  - initgrid() with its columns and check-box columns;
//  - adds its tool buttons and popup items with addToolCommands() /
//    addPopupCommands() (the grid operations), addFreezeButton(),
//    addFoldButton() and addToolButton() for its own;
// and overrides:
//  - loadData() where it loads from the service: check the main window's
//    currentTab, call the list operation, then fillRows();
//  - rowAt() (one data row as its insert-list members, filters applied),
//    sendList() (the batch operation, returning its code) and reloadMain()
//    (the main window's loader of the matching grid); check() where the
//    editor has row checks.
// Launchers create it through the DialogFactory, write its mode properties
// by name and show it with ModalRunner::exec.
class GridBatchEditor : public QDialog {
    Q_OBJECT
public:
    // The grid operations a tool button or popup item can call.
    enum class GridOp {
        addRow, // popup "添加", tool hint "添加" (some editors "增加")
        insertRow, // "插入"
        deleteRow, // "删除"
        moveUp, // "上移"
        moveDown, // "下移"
        cutCell, // "剪切"
        copyCellEditing, // "复制"
        copyCellAsJsonEditing, // "复制为json串"
        pasteCell, // "粘贴"
        selectAll, // "全选"
        colChecked, // "本列选中"
        colNoChecked, // "本列不选"
        colReverseChecked, // "本列反选"
    };
    static QString caption(GridOp op);
    // What a grid operation acts on, which a right press must have hit for
    // the popup to offer it: nothing (添加, 全选), the current row (插入,
    // 删除, 上移, 下移) or the current cell and its column (the clipboard and
    // check-column commands).
    static TStringGrid::PressTarget needs(GridOp op);

    TJStringDataGrid* grid = nullptr; // fills PanelGrid
    QWidget* PanelGrid = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* PopupMenuGrid = nullptr; // the grid's popup menu
    QPushButton* ButtonOk = nullptr; // "提交": save, close on success
    QPushButton* ButtonApplcation = nullptr; // "应用": save, stay open
    QPushButton* ButtonCancel = nullptr; // "取消": close without saving

    // Fold state of "折叠或展开"; false when the editor is made.
    bool bShrinked = false;

    // "提交" with "close", "应用" with an empty sign: check(), the insert list
    // of every data row top to bottom, sendList(); "ok" runs reloadMain() and
    // closes on "close"; "999" shows "读写数据库错误！", any other code the
    // failure text, and the editor stays open with its rows. A list sent
    // whose reply could not be read is judged by the list read again
    // (readStored): held as sent, as after "ok"; otherwise the failure text,
    // or what the failed read says. False when nothing was saved.
    bool save(const QString& closeSign);
    // "冻结": between one fixed column (the hidden id) and the frozen count.
    void freeze();
    // "折叠或展开": folds the columns of the fold range, or gives back the
    // widths they had before folding.
    void shrink();
    // Whether the list failed to load; saving is then refused.
    bool loadFailed() const { return m_loadFailed; }
    // Whether the rows differ from those last loaded or sent; 取消, Esc and
    // the close box then ask before they give the changes up.
    bool hasUnsentChanges() const;
    // For a user who may not change the list: nothing edits the rows and
    // nothing saves them (save() refuses); copying, freezing and folding
    // stay.
    void setReadonly();
    bool readOnly() const { return m_readOnly; }

protected:
    GridBatchEditor(QWidget* parent, const QString& caption, const QString& failureText);

    struct Column {
        QString caption;
        int width;
    };
    // Caption row (height 18) and one empty data row; column 0 "id" of width
    // 0 goes before `columns`; `checkedCells` names the check-box columns
    // ("6,7,10"; empty for none). Editing is switched on.
    void initgrid(const QList<Column>& columns, const QString& checkedCells = QString());

    // Tool buttons (text and hint the caption, or `hint` when given) and popup
    // items calling one grid operation each.
    QAction* addToolCommand(GridOp op, const QString& hint = QString());
    void addToolCommands(std::initializer_list<GridOp> ops);
    QAction* addPopupCommand(GridOp op);
    void addPopupCommands(std::initializer_list<GridOp> ops);
    // A tool button of the editor's own.
    QAction* addToolButton(const QString& hint, std::function<void()> run);
    // "冻结": `frozenCols` fixed columns with `frozenWidths` for columns 1,
    // 2, ...; back to one fixed column with `normalWidths`.
    QAction* addFreezeButton(int frozenCols, const QList<int>& frozenWidths, const QList<int>& normalWidths);
    // "折叠或展开" over the columns firstCol..lastCol.
    QAction* addFoldButton(int firstCol, int lastCol);

    // On show, before the grid takes the focus. Nothing by default.
    virtual void loadData() { }
    // The cells of one list element from column 0 (the id) on.
    using CellsOf = std::function<QStringList(const nlohmann::ordered_json& element)>;
    // After the list operation: on "ok" with a "data" array of objects, one
    // data row per element (one empty row for an empty list) filled by
    // `cellsOf`; on any other reply (an element that is no object included)
    // the grid stays empty, `failureText` is shown and saving is disabled, as
    // saving the empty grid would wipe the list on the service.
    bool fillRows(
        const QString& code, const JsonRef& list, const QString& failureText, const CellsOf& cellsOf);
    // Saving disabled after a failed load; `text` shown when not empty, or,
    // when a read of the load found no reply, that nobody answers.
    void setLoadFailed(const QString& text);

    // Row checks before a save; false stops it (showing its own message).
    virtual bool check() { return true; }
    // Whether data row `row` goes into the insert list; every row by default.
    virtual bool keepRow(int row) const
    {
        (void)row;
        return true;
    }
    // Data row `row` as its insert-list members, in order, filters applied.
    virtual BatchRow rowAt(int row) const = 0;
    // The batch operation with the list; its reply code, empty when no reply
    // could be read. One that sends nothing returns notSent().
    virtual QString sendList(const QString& insertList) = 0;
    // What sendList returns when it refuses to send: no list read follows.
    QString notSent();
    // After a list sent whose reply could not be read: reads what the
    // service holds of the list and sets `data` to its elements; false when
    // the read failed (told in place of the failure text, not by the read).
    // None by default: the save then counts as failed, told by its failure
    // text.
    virtual bool readStored(const nlohmann::ordered_json*& data);
    // readStored through the main window's page: the page's loader and the
    // list it holds; fails unless a new list came and `shownFor` (what the
    // page shows, as a key) is the same after the read. The page then shows
    // what is stored, and the save reloads it no more.
    bool readStoredPage(void (TFormMain::*load)(), JsonRef TFormMain::*list,
        const std::function<QString()>& shownFor, const nlohmann::ordered_json*& data);
    // Whether the elements read hold the rows as sent, in any order: as many
    // elements (those inSentList) as rows, each row's members in its own
    // element, as stored or decoded.
    virtual bool storedAsSent(const nlohmann::ordered_json& data, const std::vector<BatchRow>& sent) const;
    // Whether an element read belongs to the list the editor replaces.
    virtual bool inSentList(const nlohmann::ordered_json& element) const
    {
        (void)element;
        return true;
    }
    // After "ok": the main window's loader of the matching grid.
    virtual void reloadMain() { }
    // The message of a failed save: "读写数据库错误！" for "999", else the
    // failure text; an editor that maps other codes overrides it.
    virtual QString replyMessage(const QString& code) const;

    // The cell of column `col` in data row `row`.
    QString cell(int col, int row) const;
    // Makes the cell a refused save names current, so that what the user
    // types next mends it: column `col` of grid row `row`, or the row's first
    // column that opens an editor when `col` is fixed (frozen).
    void pointAt(int col, int row);
    // The layout the tool bar, PanelGrid and the buttons sit in; an editor
    // with more (tabs, an info edit) may insert into it.
    QVBoxLayout* mainLayout() const { return m_layout; }

    // The rows as they stand count as loaded (after a load outside
    // loadData()) or sent.
    void markSent();

    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void runSave(const QString& closeSign);
    // The list sent whose reply could not be read: "ok" when the list read
    // again holds it, else empty (m_unreadText set when the read failed).
    QString followUnread(const std::vector<BatchRow>& sent);
    // Before the popup shows: each grid operation it holds is offered when
    // the right press that opened it reached what the operation acts on (a
    // popup opened from anywhere but the grid reaches no row of it), and
    // the user may change the rows where it changes them.
    void offerPopupCommands();

    QString m_failureText;
    bool m_notSent = false; // set by notSent() during a save
    bool m_nothingRead = false; // set by the default readStored()
    // What the failed read after a lost reply says, in place of the failure
    // text; empty when no such read failed.
    QString m_unreadText;
    // The page was just read after a lost reply: the save needs no reload.
    bool m_pageJustRead = false;
    QVBoxLayout* m_layout = nullptr;
    bool m_loadFailed = false;
    loadfailure::Watch m_loadWatch; // restarted as the load begins
    bool m_readOnly = false;
    bool m_shownOnce = false;
    int m_foldFirst = 0;
    int m_foldLast = -1;
    std::map<int, int> m_foldedFrom; // column -> width before folding
    QStringList m_sent; // the rows as last loaded or sent
    QList<QAction*> m_changing; // tool buttons and popup items that change rows
    std::map<QAction*, GridOp> m_popupOps; // the popup's grid operations
    bool m_popupFromGrid = false; // while the grid's own right press opens the popup
    int m_frozenCols = 1;
    QList<int> m_frozenWidths;
    QList<int> m_normalWidths;
};
