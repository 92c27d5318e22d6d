// The item commands of the main window: every launcher makes a fresh dialog
// through the dialog factory, writes its mode fields and shows it modally; the
// dialogs save and refresh the window themselves. Also the deletes of single
// grid rows and the double-clicks of the trees and grids.
#include "mainwindow/CommandRules.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/Guarded.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <functional>

using commandrules::gridLauncherRuns;
using commandrules::gridRowId;
using commandrules::treeLauncherRuns;

namespace {

// The two mode words. A launcher such as newTable hands the same word to the rule that decides
// whether it may run and to the dialog's sEditSign field, so a changed spelling has to be matched
// on both sides.
const QString kNew = QStringLiteral("new");
const QString kEdit = QStringLiteral("edit");

// Gives the text of column 0 in the current row, or an empty string when Row() is negative. Row 0
// is still read here, so judging whether the text is a usable id is left to gridRowId and
// gridLauncherRuns.
QString currentIdCell(const MainGrid* grid)
{
    return grid->Row() >= 0 ? grid->Cells(0, grid->Row()) : QString();
}

// Whether a node below the fixed roots of the dictionary or notes tree is
// selected: a root is no item whose properties could be shown or changed.
bool itemSelected(const TProjectTree* tree)
{
    const QTreeWidgetItem* node = tree->Selected();
    // A top-level QTreeWidgetItem has no parent item, so this one test turns away both an empty
    // selection and a root. The null check has to come first.
    return node && node->parent();
}

// The page's loader and the list it holds, which a delete with no readable
// reply reads again.
struct PageList {
    // Both members are pointers to members, so a PageList names a page without holding a window;
    // deleteGridRow applies them to FormMain. They must belong together: if `load` filled another
    // list than `list`, the deleted row would be looked for in the wrong data.
    void (TFormMain::*load)();
    JsonRef TFormMain::*list;
};

// Deletes the current row of `grid` after asking; `stillApplies`, tested after
// the answer, can call it off. A row without an id asks nothing.
void deleteGridRow(const MainGrid* grid, const std::function<QString(const QString& id)>& send,
    const std::function<void()>& reload, const PageList& page,
    const std::function<bool()>& stillApplies = nullptr)
{
    // The id is read before the question and kept by value, so the row sent is the one current
    // when the question was put, even if the grid's current row moves while it is open.
    const std::optional<int> id = gridRowId(currentIdCell(grid));
    if (!id)
        return;
    if (!Dialogs::askYesNo(QStringLiteral("确定要删除吗？")))
        return;
    // An empty std::function tests false, so callers that pass no condition go straight on to the
    // sending. A condition that fails ends the delete without a message.
    if (stillApplies && !stillApplies())
        return;
    // The parsed number is written out again, so the request carries a plain decimal and not the
    // raw cell text.
    const QString code = send(QString::number(*id));
    // Three outcomes follow from the code: "ok" reloads the page, an empty string means no
    // readable reply and leads to the check below, and other text goes to the failure message at
    // the end.
    if (code == QLatin1String("ok")) {
        reload();
        return;
    }
    // Without a main window there is no list to read again, so an empty code then falls through to
    // the failure message.
    if (code.isEmpty() && FormMain) {
        // No reply that could be read: the service may have deleted the row,
        // and only the page's list read again tells. The read shows it; a
        // row gone is what the user asked for.
        const loadfailure::Watch watch;
        // The watch has to exist before this read, since its text is what the user sees when the
        // read fails. In that case it stays open whether the row was deleted, so the delete itself
        // is not reported as failed.
        if (!FormMain->readPageAfterUnreadWrite(page.load, page.list)) {
            Dialogs::message(watch.text());
            return;
        }
        // Taken only after the read, so that it points into the new contents of the list. A null
        // result means there are no rows to judge by.
        const auto* rows = gridpages::listRows((FormMain->*page.list).get());
        // Ids are compared as text: with id 12 a row counts as held when jsonText gives "12". The
        // is_object test comes first, so an entry that is no object is passed over instead of
        // being asked for an id.
        const auto held = [&id](const nlohmann::ordered_json& row) {
            return row.is_object() && jsonText(row, "id") == QString::number(*id);
        };
        // none_of is true for an empty list, so deleting the last row counts as done. A null
        // `rows` proves nothing and must not pass for success, which is why it is tested first.
        if (rows && std::none_of(rows->begin(), rows->end(), held))
            return;
    }
    // Reached with a refusal from the service, and with an empty code when there is no window, no
    // readable list, or the row is still in the list.
    Dialogs::message(commandrules::gridDeleteFailureText(code));
}

} // namespace

// ---- the tree items ----

void TFormMain::newDatabase(const QString& sign, const QString&)
{
    // The selection rule is asked first, and treeReadyForWrite is not called when it refuses. Only
    // the mode is handed to the dialog, no id of the selected node.
    if (treeLauncherRuns(sign, TreeViewDb->Selected()) && treeReadyForWrite(treerules::TreeKind::Db, sign))
        DialogFactory::launch(QStringLiteral("TFormNewDatabase"), this, { { "sEditSign", sign } });
}

void TFormMain::newTable(const QString& sign)
{
    if (treeLauncherRuns(sign, TreeViewDb->Selected()) && treeReadyForWrite(treerules::TreeKind::Db, sign))
        DialogFactory::launch(QStringLiteral("TFormNewTable"), this, { { "sEditSign", sign } });
}

// `subSign` takes no part in the checks; it only travels to the dialog's sSubSign field. The
// sub-folder menu item passes "sub" together with kNew, while the plain new and edit commands
// leave it at its declared default.
void TFormMain::newInterfaceFolder(const QString& sign, const QString& subSign)
{
    if (treeLauncherRuns(sign, TreeViewInterface->Selected())
        && treeReadyForWrite(treerules::TreeKind::Interface, sign))
        DialogFactory::launch(QStringLiteral("TFormInterfacesFolder"), this,
            { { "sEditSign", sign }, { "sSubSign", subSign } });
}

void TFormMain::newInterface(const QString& sign)
{
    if (treeLauncherRuns(sign, TreeViewInterface->Selected())
        && treeReadyForWrite(treerules::TreeKind::Interface, sign))
        DialogFactory::launch(QStringLiteral("TFormNewInterfaces"), this, { { "sEditSign", sign } });
}

void TFormMain::newDictionary(const QString& sign, const QString&)
{
    // itemSelected stands in for the bare selection, so a selected root counts the same as nothing
    // selected. The database, interface and requirement launchers pass the selection itself and
    // make no such difference.
    if (treeLauncherRuns(sign, itemSelected(TreeViewDictionary))
        && treeReadyForWrite(treerules::TreeKind::Dictionary, sign))
        DialogFactory::launch(QStringLiteral("TFormNewDataDictionary"), this, { { "sEditSign", sign } });
}

void TFormMain::newRequirementFolder(const QString& sign, const QString& subSign)
{
    // A top-level node counts as a selection here, unlike in the notes tree, so a folder at the
    // top can be edited.
    if (treeLauncherRuns(sign, TreeViewRequirement->Selected())
        && treeReadyForWrite(treerules::TreeKind::Requirement, sign))
        DialogFactory::launch(QStringLiteral("TFormNewRequirementFolder"), this,
            { { "sEditSign", sign }, { "sSubSign", subSign } });
}

void TFormMain::newRequirement(const QString& sign)
{
    if (treeLauncherRuns(sign, TreeViewRequirement->Selected())
        && treeReadyForWrite(treerules::TreeKind::Requirement, sign))
        DialogFactory::launch(QStringLiteral("TFormNewRequirement"), this, { { "sEditSign", sign } });
}

void TFormMain::newNotesFolder(const QString& sign, const QString& subSign)
{
    // As with the dictionary tree, a selected root counts as no selection for the rule.
    if (treeLauncherRuns(sign, itemSelected(TreeViewNotes)) && treeReadyForWrite(treerules::TreeKind::Notes, sign))
        DialogFactory::launch(
            QStringLiteral("TFormNewNotesFolder"), this, { { "sEditSign", sign }, { "sSubSign", subSign } });
}

void TFormMain::newNotes(const QString& sign)
{
    if (treeLauncherRuns(sign, itemSelected(TreeViewNotes)) && treeReadyForWrite(treerules::TreeKind::Notes, sign))
        DialogFactory::launch(QStringLiteral("TFormNewNotes"), this, { { "sEditSign", sign } });
}

// ---- the grid rows ----

void TFormMain::newGridDb(const QString& sign)
{
    // The rule gets the mode together with the id cell, which is empty when no row is current, so
    // it can judge a new row and an edited one differently.
    if (gridLauncherRuns(sign, currentIdCell(gridDb)))
        DialogFactory::launch(QStringLiteral("TFormNewFields"), this, { { "sEditSign", sign } });
}

void TFormMain::newGridDictionary(const QString& sign)
{
    // Both kinds of dictionary share this grid, so the row is checked once, before the kind is
    // settled.
    if (!gridLauncherRuns(sign, currentIdCell(gridDataDictionary)))
        return;
    // The row is of the dictionary the grid shows, in that dictionary's
    // layout: a value of a static one, or a dynamic one's definition. With
    // none shown, the dialog of the selection's kind opens and saves nothing.
    const bool staticShown
        = shownDictionaryId(2) != 0 || (shownDictionaryId(3) == 0 && getDictionaryType() == 2);
    // What the grid shows outranks the tree. With no static dictionary shown, a dynamic one shown
    // and a static one selected, the expression is false and the dynamic dialog opens. That dialog
    // gets kEdit whatever the caller's sign, so the new command edits the definition too.
    if (staticShown)
        DialogFactory::launch(QStringLiteral("TFormNewDictionary"), this, { { "sEditSign", sign } });
    else
        DialogFactory::launch(QStringLiteral("TFormNewDictionaryOther"), this, { { "sEditSign", kEdit } });
}

void TFormMain::newGridErrorCode(const QString& sign)
{
    if (gridLauncherRuns(sign, currentIdCell(gridErrorCode)))
        DialogFactory::launch(QStringLiteral("TFormNewErrorCode"), this, { { "sEditSign", sign } });
}

void TFormMain::newGridPrompt(const QString& sign)
{
    if (gridLauncherRuns(sign, currentIdCell(gridPrompt)))
        DialogFactory::launch(QStringLiteral("TFormNewPrompt"), this, { { "sEditSign", sign } });
}

void TFormMain::EditGridDb(const QString& sign)
{
    // The field of this dialog is `sign`, not the sEditSign of the property dialogs. Field names
    // are passed as text, so the compiler cannot catch a mix-up. No current row is asked for here.
    DialogFactory::launch(QStringLiteral("TFormFieldEdit"), this, { { "sign", sign } });
}

void TFormMain::EditGridDbTest(const QString&)
{
    // Menu item, tool button and double-click all end here, and the dialog is opened without mode
    // fields or a row check.
    DialogFactory::launch(QStringLiteral("TFormDbTestDataEdit"), this);
}

void TFormMain::EditGridDictionary(const QString&)
{
    // The editor of the dictionary the grid shows; with none shown, of the
    // selection's kind, which then finds nothing to edit.
    const int type = shownDictionaryId(2) ? 2 : shownDictionaryId(3) ? 3 : getDictionaryType();
    // Follows the same order as newGridDictionary: a static dictionary shown, then a dynamic one,
    // then the selection. If shownDictionaryId(2) is 0 and shownDictionaryId(3) is 5, the type is
    // 3 even with a static dictionary selected. A type other than 2 or 3 opens nothing.
    if (type == 2)
        DialogFactory::launch(QStringLiteral("TFormDataDictionaryEdit"), this);
    else if (type == 3)
        DialogFactory::launch(QStringLiteral("TFormDataDictionaryEditOther"), this);
}

void TFormMain::EditGridErrorCode(const QString&)
{
    // The caller's sign is dropped and no row is needed, so the editor can be opened on a grid
    // without a current row.
    DialogFactory::launch(QStringLiteral("TFormErrorCodeEdit"), this);
}

void TFormMain::EditGridPrompt(const QString&)
{
    DialogFactory::launch(QStringLiteral("TFormPromptEdit"), this);
}

// ---- the interface page and the documents ----

void TFormMain::InterfaceEditParam(const QString&)
{
    // The dialog takes the parameter kind from the page's tab itself.
    DialogFactory::launch(QStringLiteral("TFormParamEdit"), this);
}

void TFormMain::InterfaceEditDesc(const QString&)
{
    DialogFactory::launch(QStringLiteral("TFormEditDescs"), this);
}

void TFormMain::InterfaceEditMoni(const QString& sign)
{
    DialogFactory::launch(QStringLiteral("TFormNewInterfacesDebug"), this, { { "sEditSign", sign } });
}

void TFormMain::viewRequirementHistory()
{
    // One history dialog serves requirements and notes, and signType alone tells it which;
    // viewNotesHistory differs in that word only.
    DialogFactory::launch(
        QStringLiteral("TFormRichViewHistory"), this, { { "signType", QStringLiteral("Requirement") } });
}

void TFormMain::viewNotesHistory()
{
    DialogFactory::launch(
        QStringLiteral("TFormRichViewHistory"), this, { { "signType", QStringLiteral("Notes") } });
}

void TFormMain::OpenDict(const QString& sDictCode)
{
    // Trim serves only the test for a blank code. The dialog gets the code as it came, with any
    // blanks around it.
    if (!Trim(sDictCode).isEmpty())
        DialogFactory::launch(QStringLiteral("TFormShowDictionary"), this, { { "sSelDictCode", sDictCode } });
}

void TFormMain::NEditValueItefaceClick()
{
    // The sign is worked out from the parameter tab in front at the moment of the click. A
    // QTabWidget without pages reports -1, and that value is passed on as well.
    DialogFactory::launch(QStringLiteral("TFormInterfaceValue"), this,
        { { "sign", commandrules::paramValueSign(PageControlParam->currentIndex()) } });
}

void TFormMain::N24Click()
{
    // The order must follow the tabs of PageControlParam, because the tab index is used as the
    // array index: tab 0 is gridParamGet, 1 is gridParamPost and 2 is gridHeaders.
    MainGrid* const grids[] = { gridParamGet, gridParamPost, gridHeaders };
    const int tab = PageControlParam->currentIndex();
    // An index of -1 or one past the third tab would read outside the array. A further grid needs
    // both a new entry above and a higher limit here.
    if (tab < 0 || tab > 2)
        return;
    const MainGrid* grid = grids[tab];
    // Stricter than currentIdCell: row 0 is left out as well as no row. Column 5 must stay the one
    // with the dictionary code in all three grids; a blank cell is turned away by OpenDict.
    if (grid->Row() > 0)
        OpenDict(grid->Cells(5, grid->Row()));
}

void TFormMain::NPopOpenDictClick()
{
    // Without a selection the text is empty and OpenDict opens nothing. Qt puts a paragraph
    // separator in place of a line break when the selection runs over several paragraphs, so such
    // a selection is passed on as one string.
    OpenDict(RichEditDescs->textCursor().selectedText());
}

void TFormMain::NCreateCodeByDbClick()
{
    DialogFactory::launch(QStringLiteral("TFormCreateCode"), this);
}

void TFormMain::NCreatePageClick()
{
    DialogFactory::launch(QStringLiteral("TFormCreatePage"), this);
}

void TFormMain::ToolButton9Click()
{
    EditGridDbTest(QString());
}

// ---- grid row deletes ----

void TFormMain::deleteGridDb()
{
    // The row is a field of the table the grid shows.
    const int table = shownTableId();
    // The table id is read before the question and captured by value in both the request and the
    // condition. If it was 4 and the grid shows table 9 after the answer, nothing is sent. With no
    // table, an id of 0, the question still appears but the delete is called off afterwards.
    deleteGridRow(
        gridDb, [table](const QString& id) { return FormHttp->FieldsDelete(QString::number(table), id); },
        [this] { reloadAfterWrite(&TFormMain::loadGridDb); },
        { &TFormMain::loadGridDb, &TFormMain::gJsonFields },
        [this, table] { return table > 0 && shownTableId() == table; });
}

void TFormMain::deleteGridDictionary()
{
    // Values belong to a static dictionary: the one the grid shows.
    const int dictionary = shownDictionaryId(2);
    // With a dynamic dictionary shown, shownDictionaryId(2) gives 0 and the last condition stops
    // the delete after the answer. It also stops when another static dictionary has come into the
    // grid meanwhile.
    deleteGridRow(
        gridDataDictionary,
        [dictionary](const QString& id) {
            return FormHttp->DataDictionaryValueDelete(QString::number(dictionary), id);
        },
        [this] { reloadAfterWrite(&TFormMain::loadGridDataDictionary); },
        { &TFormMain::loadGridDataDictionary, &TFormMain::gJsonDataDictionaryValue },
        [this, dictionary] { return dictionary != 0 && shownDictionaryId(2) == dictionary; });
}

void TFormMain::deleteGridErrorCode()
{
    // The request names the row by its id alone, with no owner that could change during the
    // question, so no condition is passed. The prompts below work the same way.
    deleteGridRow(
        gridErrorCode, [](const QString& id) { return FormHttp->ErrorCodeDelete(id); },
        [this] { reloadAfterWrite(&TFormMain::loadGridErrorCode); },
        { &TFormMain::loadGridErrorCode, &TFormMain::gJsonErrorCode });
}

void TFormMain::deleteGridPrompt()
{
    deleteGridRow(
        gridPrompt, [](const QString& id) { return FormHttp->PromptDelete(id); },
        [this] { reloadAfterWrite(&TFormMain::loadGridPrompt); },
        { &TFormMain::loadGridPrompt, &TFormMain::gJsonPrompt });
}

void TFormMain::setSaveFalse() { }

// ---- double-clicks ----

void TFormMain::doubuleClikDb()
{
    if (QTreeWidgetItem* node = TreeViewDb->Selected()) {
        // The node's image tells the kinds apart: 0 is opened as a database, other images as a
        // table. A new image for database nodes would send them to the wrong dialog.
        if (TProjectTree::nodeImage(node) != 0)
            newTable(kEdit);
        else
            newDatabase(kEdit);
    }
}

void TFormMain::doubuleClikInterface()
{
    if (QTreeWidgetItem* node = TreeViewInterface->Selected()) {
        // Here image 0 stands for a folder and other images for an interface.
        if (TProjectTree::nodeImage(node) != 0)
            newInterface(kEdit);
        else
            newInterfaceFolder(kEdit);
    }
}

// Image 0 is taken as the mark of a root. A node that gets past this is tested again in
// newDictionary, there by its parent.
void TFormMain::doubuleClikDictionary()
{
    // The roots are no dictionaries: there is nothing to show of them.
    if (TProjectTree::nodeImage(TreeViewDictionary->Selected()) != 0)
        newDictionary(kEdit);
}

// A double-click on a row opens the property dialog of that row, as NPropertyGridDb does, and not
// the grid editor behind NEditGridDb.
void TFormMain::gridDoulbleClickDb()
{
    newGridDb(kEdit);
}

// For a dynamic dictionary this opens its definition, since newGridDictionary picks the dialog by
// what the grid shows.
void TFormMain::gridDoulbleClickDictionary()
{
    newGridDictionary(kEdit);
}

void TFormMain::gridDoulbleClickErrorCode()
{
    newGridErrorCode(kEdit);
}

void TFormMain::gridDoulbleClickPrompt()
{
    newGridPrompt(kEdit);
}

void TFormMain::gridDoulbleClickDbTest()
{
    EditGridDbTest(QString());
}

// The actions, trees and grids must exist before this runs, as they are looked up or used at once.
// It must run once per window: a second call would add a second set of connections, and each click
// would launch its command twice.
void TFormMain::wireLaunchers()
{
    // Ties the object name of an action to its command. The new, edit and sub-folder items of a
    // tree share one launcher and differ only in the arguments fixed here.
    const std::pair<const char*, std::function<void()>> items[] = {
        { "NNewDatabase", [this] { newDatabase(kNew); } },
        { "NEditDatabase", [this] { newDatabase(kEdit); } },
        { "NNewTable", [this] { newTable(kNew); } },
        { "NEditTable", [this] { newTable(kEdit); } },
        { "NNewInterfaceFolder", [this] { newInterfaceFolder(kNew); } },
        { "NNewSubInterfaceFolder", [this] { newInterfaceFolder(kNew, QStringLiteral("sub")); } },
        { "NEditInterfaceFolder", [this] { newInterfaceFolder(kEdit); } },
        { "NNewInterface", [this] { newInterface(kNew); } },
        { "NEditInterface", [this] { newInterface(kEdit); } },
        { "NNewDictionary", [this] { newDictionary(kNew); } },
        { "NEditDictionary", [this] { newDictionary(kEdit); } },
        { "NNewRequirementFolder", [this] { newRequirementFolder(kNew); } },
        { "NNewSubRequirementFolder", [this] { newRequirementFolder(kNew, QStringLiteral("sub")); } },
        { "NEditRequirementFolder", [this] { newRequirementFolder(kEdit); } },
        { "NNewRequirement", [this] { newRequirement(kNew); } },
        { "NEditRequirement", [this] { newRequirement(kEdit); } },
        { "NNewNotesFolder", [this] { newNotesFolder(kNew); } },
        { "NNewSubNotesFolder", [this] { newNotesFolder(kNew, QStringLiteral("sub")); } },
        { "NEditNotesFolder", [this] { newNotesFolder(kEdit); } },
        { "NNewNotes", [this] { newNotes(kNew); } },
        { "NEditNotes", [this] { newNotes(kEdit); } },
        { "NNewGridDb", [this] { newGridDb(kNew); } },
        { "NPropertyGridDb", [this] { newGridDb(kEdit); } },
        { "NEditGridDb", [this] { EditGridDb(QString()); } },
        { "NDeleteGridDb", [this] { deleteGridDb(); } },
        { "NEditGridDbTest", [this] { EditGridDbTest(QString()); } },
        { "NNewGridDictionary", [this] { newGridDictionary(kNew); } },
        { "NPropertyGridDictionary", [this] { newGridDictionary(kEdit); } },
        { "NEditGridDictionary", [this] { EditGridDictionary(kEdit); } },
        { "NDeleteGridDictionary", [this] { deleteGridDictionary(); } },
        { "NNewGridErrorCode", [this] { newGridErrorCode(kNew); } },
        { "NPropertyGridErrorCode", [this] { newGridErrorCode(kEdit); } },
        { "NEditGridErrorCode", [this] { EditGridErrorCode(kEdit); } },
        { "NDeleteGridErrorCode", [this] { deleteGridErrorCode(); } },
        { "NNewGridPrompt", [this] { newGridPrompt(kNew); } },
        { "NPropertyGridPrompt", [this] { newGridPrompt(kEdit); } },
        { "NEditGridPrompt", [this] { EditGridPrompt(kEdit); } },
        { "NDeleteGridPrompt", [this] { deleteGridPrompt(); } },
        { "NNewIteface", [this] { InterfaceEditParam(kNew); } },
        { "NEditIteface", [this] { InterfaceEditParam(kEdit); } },
        { "NEditValueIteface", [this] { NEditValueItefaceClick(); } },
        { "N24", [this] { N24Click(); } },
        { "NPopOpenDict", [this] { NPopOpenDictClick(); } },
        { "MenuItem3", [this] { InterfaceEditDesc(QString()); } },
        { "MenuItem47", [this] { InterfaceEditMoni(kNew); } },
        { "MenuItem49", [this] { InterfaceEditMoni(kEdit); } },
        { "NPopPopupMenuRichViewEditRequirementEdit", [this] { EditRequirementContent(kEdit); } },
        { "NPopPopupMenuRichViewEditRequirementHistory", [this] { viewRequirementHistory(); } },
        { "NpopRichViewEditNotesEdit", [this] { EditNotesContent(kEdit); } },
        { "NPopPopupMenuRichViewEditNotesHistory", [this] { viewNotesHistory(); } },
        { "NImportDb", [this] { DialogFactory::launch(QStringLiteral("TFormImportDatabase"), this); } },
        { "NImportInterface",
            [this] { DialogFactory::launch(QStringLiteral("TFormImportInterface"), this); } },
        { "NImportDictionary",
            [this] { DialogFactory::launch(QStringLiteral("TFormImportDictionary"), this); } },
        { "NImportRequirement",
            [this] { DialogFactory::launch(QStringLiteral("TFormImportRequirement"), this); } },
        { "NPopDeleteSql", [this] { DialogFactory::launch(QStringLiteral("TFormDeleteSql"), this); } },
        { "NNultiSetup", [this] { DialogFactory::launch(QStringLiteral("TFormMultiSetup"), this); } },
        { "NCreateCodeByDb", [this] { NCreateCodeByDbClick(); } },
        { "NCreatePage", [this] { NCreatePageClick(); } },
    };
    for (const auto& [name, command] : items) {
        // findChild goes by object name through the whole child tree and gives null for a name it
        // does not find, so renaming an action in the form means renaming it here.
        auto* action = findChild<QAction*>(QString::fromLatin1(name));
        // Stops a debug build at the first name without an action; release builds usually compile
        // the assertion out.
        Q_ASSERT(action);
        // The init-capture is needed because C++17 does not let a lambda capture a structured
        // binding directly. It also copies the command, which must outlive the local table. With
        // `this` as context, the connection ends with the window.
        connect(action, &QAction::triggered, this, [command = command] { guarded(command); });
    }
    // The sender and signal types are left open so that one helper serves buttons, trees and
    // grids. `handler` is copied into the slot; the inner lambda takes it by reference, which is
    // good only as long as guarded calls it before returning.
    auto bind = [this](auto* sender, auto signal, void (TFormMain::*handler)()) {
        connect(sender, signal, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
    };
    bind(findChild<QToolButton*>(QStringLiteral("ToolButton9")), &QToolButton::clicked,
        &TFormMain::ToolButton9Click);
    // Only the database, interface and dictionary trees are bound here; the requirement and notes
    // trees get no double-click command from this method.
    bind(TreeViewDb, &TProjectTree::DblClick, &TFormMain::doubuleClikDb);
    bind(TreeViewInterface, &TProjectTree::DblClick, &TFormMain::doubuleClikInterface);
    bind(TreeViewDictionary, &TProjectTree::DblClick, &TFormMain::doubuleClikDictionary);
    bind(gridDb, &MainGrid::doubleClicked, &TFormMain::gridDoulbleClickDb);
    bind(gridDataDictionary, &MainGrid::doubleClicked, &TFormMain::gridDoulbleClickDictionary);
    bind(gridErrorCode, &MainGrid::doubleClicked, &TFormMain::gridDoulbleClickErrorCode);
    bind(gridPrompt, &MainGrid::doubleClicked, &TFormMain::gridDoulbleClickPrompt);
    // Test data rows have no property dialog of their own among these launchers, so this
    // double-click opens the editor of the grid.
    bind(gridDbTestData, &MainGrid::doubleClicked, &TFormMain::gridDoulbleClickDbTest);
}
