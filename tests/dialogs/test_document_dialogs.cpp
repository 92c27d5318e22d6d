// The requirement and note folder and document dialogs against the demo
// project: what they send for each tree, selection and mode, where the new
// node goes, which cached list they patch, and their reply messages.
#include "DocumentDialogFixture.h"

#include "dialogs/FormNewNotesFolder.h"
#include "dialogs/FormNewRequirementFolder.h"
#include "service/JsonText.h"

#include <QLineEdit>
#include <QScreen>
#include <QTest>

using testservice::Listener;
using testservice::Reply;

namespace {

using Json = nlohmann::ordered_json;

// The element of `array` (a folder list's "data" or a folder's items) whose
// `key` is `id`.
const Json* element(const Json* array, const char* key, const QString& id)
{
    // A missing or non-array list counts as "not found", so lookups can be chained on the result
    // of data() without a null check in between.
    if (!array || !array->is_array())
        return nullptr;
    // Ids are compared as text, since the callers hold them as strings made from tree node
    // numbers. The first match wins, and the result points into the caller's JSON: it lasts no
    // longer than that list stays unchanged.
    for (const Json& e : *array)
        if (jsonText(e, key) == id)
            return &e;
    return nullptr;
}

// Gives a pointer into the cache itself, not a copy, or null when the cache is unset or has no
// "data". Both cases then fall through element() as "not found".
const Json* data(const JsonRef& cache)
{
    return cache && cache->contains("data") ? &(*cache)["data"] : nullptr;
}

// Each row goes one way through the program: select a node, save through the dialog, then compare
// the sent form, the tree, the cache and finally a reload. A row starts from a newly opened
// window, so what an earlier row left in the tree or cache cannot make it pass.
TEST_F(DocumentDialogTest, FoldersAndRenamesSendTheirIdsAndPatchTreeAndCache)
{
    struct Case {
        const char* dialog;
        const char* mode;
        const char* sub;
        int selected; // -1: nothing
        const char* op;
        std::map<QString, QString> form;
        // A top-level requirement folder has no parent item, hence -1, while a top-level notes
        // folder hangs under a node whose data is 0. So "pareantid" "0" goes with -1 in the
        // requirement rows and with 0 in the notes rows.
        int parentNode; // the new or renamed node's parent; -1: top level
        const char* cache; // "project", "public" or "requirement"
    };
    const QString project = testservice::demo::kProjectCode;
    // Without "sub" a new folder becomes a sibling of the selection: with 62 selected, which lies
    // under 61, "pareantid" is 61, and with the top-level 61 selected it is 0. With "sub" the
    // selection itself becomes the parent, so 61 selected sends 61. Nothing selected sends 0.
    const Case cases[] = {
        { "TFormNewRequirementFolder", "new", "", 62, "RequirementFolderNew", { { "pareantid", "61" } }, 61,
            "requirement" },
        { "TFormNewRequirementFolder", "new", "sub", 61, "RequirementFolderNew", { { "pareantid", "61" } },
            61, "requirement" },
        { "TFormNewRequirementFolder", "new", "", 61, "RequirementFolderNew", { { "pareantid", "0" } }, -1,
            "requirement" },
        { "TFormNewRequirementFolder", "new", "", -1, "RequirementFolderNew", { { "pareantid", "0" } }, -1,
            "requirement" },
        { "TFormNewRequirementFolder", "edit", "", 62, "RequirementFolderUpdate",
            { { "pareantid", "61" }, { "requirementfolderid", "62" } }, 61, "requirement" },
        { "TFormNewRequirement", "edit", "", 603, "RequirementUpdate",
            { { "requirementfolderid", "62" }, { "requirementid", "603" }, { "requirementcode", "" } }, 62,
            "requirement" },
        { "TFormNewNotesFolder", "new", "sub", 999999999, "NotesFolderNew",
            { { "projectid", "pm000000000000000001" }, { "pareantid", "999999999" } }, 999999999, "public" },
        { "TFormNewNotesFolder", "new", "", -1, "NotesFolderNew",
            { { "projectid", project }, { "pareantid", "0" } }, 0, "project" },
        { "TFormNewNotesFolder", "new", "sub", 71, "NotesFolderNew",
            { { "projectid", project }, { "pareantid", "71" } }, 71, "project" },
        { "TFormNewNotesFolder", "edit", "", 71, "NotesFolderUpdate",
            { { "projectid", project }, { "pareantid", "0" }, { "notesfolderid", "71" } }, 0, "project" },
        { "TFormNewNotes", "edit", "", 701, "NotesUpdate",
            { { "projectid", project }, { "notesfolderid", "71" }, { "notesid", "701" } }, 71, "project" },
    };
    // Numbers the names, "名称 1", "名称 2" and so on, so no row meets the duplicate name check
    // because of a name another row saved.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.mode + " " + c.sub + " " + std::to_string(c.selected));
        TFormMain& w = openTrees();
        // The public notes are read by their own call; the row that selects 999999999 needs that
        // node in the tree and compares gJsonNotesFolderPublic.
        w.loadNotesTreePublic();
        const bool notes = QString::fromLatin1(c.dialog).contains(QLatin1String("Notes"));
        TProjectTree* tree = notes ? w.TreeViewNotes : w.TreeViewRequirement;
        tree->setSelected(c.selected < 0 ? nullptr : node(tree, c.selected));
        const QString name = QStringLiteral("名称 %1").arg(++n);
        // The handler has to be queued before launch(), because the dialog runs modally inside
        // that call and is answered by what is queued.
        modal.then(fillAndOk({ { "EditName", name } }));
        launch(c.dialog, { { "sEditSign", c.mode }, { "sSubSign", c.sub } });
        ASSERT_TRUE(closed());
        // A successful save is silent: no message box of any kind may have come up.
        EXPECT_EQ(dialogs.texts(), QStringList());

        auto form = lastForm(c.op);
        // Compares just the fields the row lists; other fields in the form do not fail the test.
        for (const auto& [key, value] : c.form)
            EXPECT_EQ(form[key], value) << key.toStdString();
        // The field name follows from the operation: "NotesFolderNew" gives "notesfoldername",
        // "RequirementUpdate" gives "requirementname". The same key is read again from the cache
        // entry below.
        const char* nameKey = QString::fromLatin1(c.op).startsWith(QLatin1String("Notes"))
            ? (QString::fromLatin1(c.op).contains(QLatin1String("Folder")) ? "notesfoldername" : "notesname")
            : (QString::fromLatin1(c.op).contains(QLatin1String("Folder")) ? "requirementfoldername"
                                                                           : "requirementname");
        EXPECT_EQ(form[QString::fromLatin1(nameKey)], name);

        // The node: the selection renamed, or the new one selected where it belongs.
        QTreeWidgetItem* shown = tree->Selected();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(0), name);
        if (c.parentNode < 0)
            EXPECT_EQ(shown->parent(), nullptr);
        else
            EXPECT_EQ(shown->parent() ? TProjectTree::nodeData(shown->parent()) : -1, c.parentNode);

        // The cache of the tree's space holds the encoded name, as a reload would.
        const JsonRef& cache = QLatin1String(c.cache) == QLatin1String("public") ? w.gJsonNotesFolderPublic
            : notes                                                              ? w.gJsonNotesFolder
                                                                                 : w.gJsonRequirementFolder;
        // For a new folder the row cannot know the id beforehand, so it is taken from the node the
        // dialog selected, and the cache and the reloaded tree are both searched for it.
        const int shownId = TProjectTree::nodeData(shown);
        const QString id = QString::number(shownId);
        const bool folder = QString::fromLatin1(c.op).contains(QLatin1String("Folder"));
        const Json* entry
            = folder ? element(data(cache), notes ? "notesfolderid" : "requirementfolderid", id) : nullptr;
        // Documents sit one level deeper than folders: for 603 the folder "62" is found first,
        // then "603" among its "requirements". Here parentNode is the folder's id, which is why
        // the document rows all name one.
        if (!folder) {
            const QString folderId = QString::number(c.parentNode);
            const Json* f = element(data(cache), notes ? "notesfolderid" : "requirementfolderid", folderId);
            entry = f
                ? element(&(*f)[notes ? "notess" : "requirements"], notes ? "notesid" : "requirementid", id)
                : nullptr;
        }
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(jsonDecoded(*entry, nameKey), name);
        // Checked for new folders, where the dialog has to build the whole entry; a rename changes
        // an entry that already has its parent. at() throws on a missing key, so a "new" row must
        // list "pareantid".
        if (folder && QLatin1String(c.mode) == QLatin1String("new")) {
            EXPECT_EQ(jsonText(*entry, "pareantid"), c.form.at(QStringLiteral("pareantid")));
        }

        // The service agrees: a reload shows the same node under the same parent.
        if (notes && c.cache == std::string("public"))
            w.loadNotesTreePublic();
        else if (notes)
            w.loadNotesTreeProject();
        else
            w.initRequirement();
        // Looked up again by id, because a reload may replace the items and the earlier pointer
        // must not be used after it.
        QTreeWidgetItem* reloaded = node(tree, shownId);
        ASSERT_NE(reloaded, nullptr);
        EXPECT_EQ(reloaded->text(0), name);
        EXPECT_EQ(reloaded->parent() ? TProjectTree::nodeData(reloaded->parent()) : -1, c.parentNode);
        window.reset();
    }
}

TEST_F(DocumentDialogTest, RefusedSavesKeepTheDialogOpenWithItsMessage)
{
    // An answer "212" reads the tree, which shows the selected document: not
    // saved yet, showing it fetches nothing.
    auto& folders
        = store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("RequirementFolderList")];
    for (auto& folder : folders)
        for (auto& requirement : folder["requirements"])
            requirement["content"] = "";
    // Opened after the contents are emptied, so that the trees are read from the changed store.
    // This one window serves all rows below, so what a row saves is still there for the next.
    TFormMain& w = openTrees();
    struct Case {
        const char* dialog;
        const char* mode;
        int selected;
        // An empty string differs from nullptr: it still scripts an answer, one whose code is
        // empty.
        const char* code; // nullptr: the service's own answer
        const char* name;
        // nullptr marks a row whose save succeeds and closes the dialog.
        const char* message;
        bool focusOnName;
    };
    // The order of the first two rows counts: the first renames 62 to "总体需求", and the second then
    // asks for a new folder of that name beside it.
    const Case cases[] = {
        // The service's own duplicate checks.
        { "TFormNewRequirementFolder", "edit", 62, nullptr, "总体需求", nullptr, true },
        { "TFormNewRequirementFolder", "new", 62, nullptr, "总体需求", "名称重复！", true },
        { "TFormNewRequirement", "edit", 602, nullptr, "项目概述", "名称重复！", true },
        { "TFormNewNotesFolder", "new", 71, nullptr, "会议纪要", "名称重复！", true },
        { "TFormNewRequirementFolder", "new", 61, "999", "x", "建文件夹失败", false },
        { "TFormNewNotesFolder", "edit", 71, "", "x", "建文件夹失败", false },
        { "TFormNewRequirement", "edit", 601, "999", "x", "读写数据库错误！", false },
        { "TFormNewRequirement", "edit", 601, "212", "x", "建需求失败", false },
        { "TFormNewNotes", "edit", 701, "999", "x", "读写数据库错误！", false },
        { "TFormNewNotes", "edit", 701, "211", "x", "名称重复！", true },
        // No code to read: the notes root is read again, which holds no "x".
        { "TFormNewNotes", "new", 71, "", "x", "建笔记失败", false },
        { "TFormNewNotes", "edit", 701, nullptr, "", "请输入名称！", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " " + c.mode + " " + (c.code ? c.code : "-"));
        const bool notes = QString::fromLatin1(c.dialog).contains(QLatin1String("Notes"));
        TProjectTree* tree = notes ? w.TreeViewNotes : w.TreeViewRequirement;
        tree->setSelected(node(tree, c.selected));
        const QString before = tree->Selected()->text(0);
        // The answer is scripted for several operations at once, so the loop need not work out
        // which one the dialog sends. A new row with a code needs its operation in one of these
        // two lists, or the service gives its own answer.
        if (c.code) {
            const Reply reply = Reply::json(QByteArray(R"({"code":")") + c.code + R"("})");
            for (const char* op : { "RequirementFolderNew", "RequirementFolderUpdate", "RequirementUpdate" })
                service.script(Listener::Project, QByteArray("/tarnwick/") + op, reply);
            for (const char* op : { "NotesFolderUpdate", "NotesNew", "NotesUpdate" })
                service.script(Listener::Manage, QByteArray("/qzmanage/") + op, reply);
        }
        dialogs.clear();
        modal.then(fillAndOk({ { "EditName", c.name } }));
        launch(c.dialog, { { "sEditSign", c.mode } });
        // A leftover script could answer the next row, which may count on the service's own reply.
        service.clearScripts();
        // The renamed folder "总体需求" is another folder's name, but not
        // among its siblings: that one is saved.
        if (!c.message) {
            EXPECT_TRUE(closed());
            EXPECT_EQ(dialogs.texts(), QStringList());
            continue;
        }
        EXPECT_EQ(dialogs.texts(), QStringList({ c.message }));
        // The cast to the shared base class serves all four dialogs, and gives null if the dialog
        // has gone, which would mean the refusal closed it.
        auto* open = qobject_cast<DocumentItemDialog*>(dialog.data());
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->EditName->text(), c.name);
        // focusWidget() names the child that holds the focus within the dialog even when the
        // window is not active, so the check does not depend on the desktop activating it.
        if (c.focusOnName) {
            EXPECT_EQ(open->focusWidget(), open->EditName);
        }
        // A refused save must leave the tree alone: the same text is selected, neither renamed nor
        // replaced by a new node.
        EXPECT_EQ(tree->Selected()->text(0), before);
        delete open;
    }
}

TEST_F(DocumentDialogTest, EditModeShowsTheNameAndTurnsReadOnlyWithoutTheRight)
{
    TFormMain& w = openTrees();
    w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 62));
    // hold() leaves the dialog open after launch() returns, so its fields can be read; the test
    // then has to delete it.
    modal.then(hold());
    launch("TFormNewRequirementFolder", { { "sEditSign", "edit" } });
    auto* folder = held<TFormNewRequirementFolder>();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->EditName->text(), "订单模块");
    EXPECT_TRUE(folder->ButtonOk->isEnabled());
    delete folder;

    // A renamed node shows its name even where the cache is stale.
    w.TreeViewNotes->setSelected(node(w.TreeViewNotes, 701));
    node(w.TreeViewNotes, 701)->setText(0, "改过的名字");
    modal.then(hold());
    launch("TFormNewNotes", { { "sEditSign", "edit" } });
    auto* note = qobject_cast<DocumentItemDialog*>(dialog.data());
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->EditName->text(), "改过的名字");
    delete note;

    // The first user's window goes before the second login, and with it the tree items used above.
    window.reset();
    TFormMain& trial = startLoggedIn(testservice::demo::kTrialUser, testservice::demo::kTrialUser);
    // Queued before the action is triggered, as the project dialog it answers opens during
    // trigger().
    modal.then(openProject(testservice::demo::kProjectName));
    trial.findChild<QAction*>("N2")->trigger();
    trial.initNotes();
    trial.TreeViewNotes->setSelected(node(trial.TreeViewNotes, 71));
    modal.then(hold());
    launch("TFormNewNotesFolder", { { "sEditSign", "edit" } });
    auto* readOnly = held<TFormNewNotesFolder>();
    ASSERT_NE(readOnly, nullptr);
    EXPECT_EQ(readOnly->EditName->text(), "会议纪要");
    EXPECT_TRUE(readOnly->EditName->isReadOnly());
    EXPECT_FALSE(readOnly->ButtonOk->isEnabled());
    delete readOnly;
}

// A folder can be created at top level without a selection, but a document needs a folder to go
// into. OK is therefore disabled, the handler's attempt to confirm has no effect, and the dialog
// is still open afterwards.
TEST_F(DocumentDialogTest, NewDocumentWithNothingSelectedSendsNothing)
{
    TFormMain& w = openTrees();
    for (const char* d : { "TFormNewRequirement", "TFormNewNotes" }) {
        SCOPED_TRACE(d);
        w.TreeViewRequirement->setSelected(nullptr);
        w.TreeViewNotes->setSelected(nullptr);
        modal.then(fillAndOk({ { "EditName", "无处安放" } }));
        launch(d, { { "sEditSign", "new" } });
        auto* open = qobject_cast<DocumentItemDialog*>(dialog.data());
        ASSERT_NE(open, nullptr);
        EXPECT_FALSE(open->ButtonOk->isEnabled());
        delete open;
    }
    EXPECT_TRUE(sentTo("RequirementNew").empty());
    EXPECT_TRUE(sentTo("NotesNew").empty());
}

TEST_F(DocumentDialogTest, TheFourDialogsOpenCentredOnTheMainWindow)
{
    TFormMain& w = openTreesShown();
    w.TreeViewRequirement->setSelected(node(w.TreeViewRequirement, 61));
    w.TreeViewNotes->setSelected(node(w.TreeViewNotes, 71));
    // Off the middle of the screen, so that the two places differ.
    const QRect screen = w.screen()->availableGeometry();
    // On a 1920 by 1080 area starting at 0,0 the window's centre lands near 489,309 and the
    // screen's is 959,539: about 700 apart, counted as the sum of both offsets.
    w.setGeometry(screen.left() + 10, screen.top() + 40, screen.width() / 2, screen.height() / 2);
    // A window system may apply the move later, so the test waits for the real frame position
    // before taking it as the reference.
    ASSERT_TRUE(testsupport::waitFor(
        [&] { return (w.frameGeometry().center() - screen.center()).manhattanLength() > 100; }));
    const QPoint mainCentre = w.frameGeometry().center();
    ASSERT_GT((mainCentre - screen.center()).manhattanLength(), 100);
    for (const char* d :
        { "TFormNewRequirementFolder", "TFormNewRequirement", "TFormNewNotesFolder", "TFormNewNotes" }) {
        SCOPED_TRACE(d);
        modal.then([&mainCentre](QDialog& dialog) {
            // The 40 pixels allow for frames and rounding. With the two centres over 100 apart, a
            // dialog centred on the screen would still fail.
            EXPECT_LE((dialog.frameGeometry().center() - mainCentre).manhattanLength(), 40)
                << dialog.frameGeometry().center().x() << "," << dialog.frameGeometry().center().y();
            dialog.reject();
            return int(QDialog::Rejected);
        });
        launch(d, { { "sEditSign", "new" } });
    }
    EXPECT_TRUE(modal.failures().isEmpty());
}

} // namespace
