/*
 * Drives the main window's commands through menu actions, tool buttons, double-clicks and
 * right-clicks, and checks which dialog opens with which fields, what the user is asked and what
 * the service receives. CommandsTest registers a RecordingDialog under each name in kDialogs and
 * puts its own hook into ModalRunner. When a launcher runs such a dialog, the hook adds its class
 * name and recorded fields to opened and returns Rejected at once, while other dialogs pass on to
 * the hook that was there before. The tests select a node or row, trigger a command and then read
 * opened, the box texts, the request counts or the clipboard. The hook and the registered dialogs
 * are shared by the whole program, so TearDown has to undo both.
 */
#include "MainWindowFixture.h"

#include "controls/FindDialog.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/SiteAddresses.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDynamicPropertyChangeEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <stdexcept>

namespace {

// A dialog standing in for every dialog the launchers open: it records the
// fields written into it, in order.
class RecordingDialog : public QDialog {
public:
    using QDialog::QDialog;
    // Entries have the form name=value, and a field set to empty text still leaves one, such as
    // "sSubSign=".
    QStringList fields;

protected:
    // Qt sends this event from within setProperty() when the class does not declare the property,
    // so a launcher's writes are caught in their order without the fake declaring any field.
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::DynamicPropertyChange) {
            const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
            // The new value is already stored when the event arrives, so reading the property back
            // gives what was just written.
            fields << QString::fromLatin1(name) + QLatin1Char('=') + property(name).toString();
        }
        return QDialog::event(e);
    }
};

// SetUp registers this list and TearDown withdraws it, so a name added here is handled by both.
// The name also becomes the first word of the entry in opened.
const char* const kDialogs[] = { "TFormNewDatabase", "TFormNewTable", "TFormInterfacesFolder",
    "TFormNewInterfaces", "TFormNewDataDictionary", "TFormNewRequirementFolder", "TFormNewRequirement",
    "TFormNewNotesFolder", "TFormNewNotes", "TFormNewFields", "TFormNewDictionary", "TFormNewDictionaryOther",
    "TFormNewErrorCode", "TFormNewPrompt", "TFormFieldEdit", "TFormDbTestDataEdit", "TFormDataDictionaryEdit",
    "TFormDataDictionaryEditOther", "TFormErrorCodeEdit", "TFormPromptEdit", "TFormParamEdit",
    "TFormEditDescs", "TFormNewInterfacesDebug", "TFormRichEdit", "TFormRichViewHistory",
    "TFormShowDictionary", "TFormInterfaceValue", "TFormImportDatabase", "TFormImportInterface",
    "TFormImportDictionary", "TFormImportRequirement", "TFormDeleteSql", "TFormMultiSetup", "TFormCreateCode",
    "TFormCreatePage", "TFormBusinessDb" };

class CommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so that the hook set below lies on top of whatever it has
        // installed.
        MainWindowTest::SetUp();
        for (const char* name : kDialogs)
            DialogFactory::add(QString::fromLatin1(name), [name](QWidget* parent) -> QDialog* {
                // The factory runs long after this loop. The captured pointer stays valid because
                // it points to a string literal from kDialogs.
                auto* d = new RecordingDialog(parent);
                d->setObjectName(QString::fromLatin1(name));
                return d;
            });
        // The fakes are recorded; every other dialog (the project choice) goes
        // to the scripted drivers.
        m_previous = ModalRunner::setHook([this](QDialog& d) {
            // The cast separates the fakes from real dialogs; those must reach m_previous, or the
            // scripted answers would not be used.
            if (auto* fake = dynamic_cast<RecordingDialog*>(&d)) {
                // The entry is built before the fake is deleted. A new-database command gives
                // "TFormNewDatabase sEditSign=new".
                opened << (QStringList { fake->objectName() } + fake->fields).join(QLatin1Char(' '));
                delete fake;
                // The launcher sees a cancelled dialog, so the tests observe the opening and not
                // the work that follows an accepted one.
                return int(QDialog::Rejected);
            }
            return m_previous(d);
        });
    }

    void TearDown() override
    {
        // The hook captures this, so it must be gone before the fixture object is.
        ModalRunner::setHook(m_previous);
        // Later tests of this program see the dialogs as not there yet.
        for (const char* name : kDialogs)
            DialogFactory::add(QString::fromLatin1(name), nullptr);
        MainWindowTest::TearDown();
    }

    void trigger(const char* action)
    {
        // The action is found by object name and fired directly; its menu is not opened, so
        // nothing tied to aboutToShow runs first.
        QAction* a = window->findChild<QAction*>(QString::fromLatin1(action));
        // A failed ASSERT leaves trigger() but not the calling test, which goes on with its next
        // line.
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }

    // The right button pressed, then the context menu request the platform
    // makes of it.
    static void rightClick(QWidget* viewport, const QPoint& pos)
    {
        // pos is in viewport coordinates. The request that follows carries the global position as
        // well, since a popup is placed on the screen.
        QTest::mousePress(viewport, Qt::RightButton, {}, pos);
        QContextMenuEvent request(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
        QApplication::sendEvent(viewport, &request);
    }

    // One entry per faked dialog, in opening order. It grows through a test unless the test clears
    // it.
    QStringList opened;
    // The hook that was active before SetUp; it handles the dialogs that are not faked and is put
    // back in TearDown.
    ModalRunner::Hook m_previous;
};

} // namespace

// The rows share one window and run in order, so selections, grid rows and tabs carry over. The
// prompt double-click, for example, has to come before the row that empties the prompt grid.
TEST_F(CommandsTest, EachCommandOpensItsDialogWithItsModeFieldsOrNothing)
{
    TFormMain& w = openDemoProjectLoaded();
    struct Case {
        const char* what;
        std::function<void()> command;
        const char* dialog; // class and fields in order; empty: nothing opens
    };
    // Earlier rows leave nodes selected, so "on nothing" has to clear all five trees, not just the
    // one under test.
    auto none = [&w] {
        for (TProjectTree* t : { w.TreeViewDb, w.TreeViewInterface, w.TreeViewDictionary,
                 w.TreeViewRequirement, w.TreeViewNotes })
            t->setSelected(nullptr);
    };
    // Returns a command that runs later in the loop below. The arguments are captured by value
    // because they no longer exist by then.
    auto on = [&](TProjectTree* tree, int id, bool container, const char* action) {
        return [=, this] {
            selectNode(tree, id, container);
            trigger(action);
        };
    };
    // Leaves the selection alone, so the command meets whatever state the previous rows left
    // behind.
    auto act = [this](const char* action) { return [=, this] { trigger(action); }; };
    const Case cases[] = {
        { "添加数据库 on nothing",
            [&] {
                // Creating needs no node, so this row opens its dialog, while the property rows on
                // nothing must leave opened empty.
                none();
                trigger("NNewDatabase");
            },
            "TFormNewDatabase sEditSign=new" },
        { "数据库属性 on nothing",
            [&] {
                none();
                trigger("NEditDatabase");
            },
            "" },
        { "数据库属性", on(w.TreeViewDb, 11, true, "NEditDatabase"), "TFormNewDatabase sEditSign=edit" },
        { "表属性 on nothing",
            [&] {
                none();
                trigger("NEditTable");
            },
            "" },
        { "添加表", on(w.TreeViewDb, 11, true, "NNewTable"), "TFormNewTable sEditSign=new" },
        { "table double-click",
            [&] {
                // The node decides the dialog: id 101, not a container, gives the table dialog,
                // and container 12 in the next row gives the database dialog through the same
                // handler.
                selectNode(w.TreeViewDb, 101, false);
                w.doubuleClikDb();
            },
            "TFormNewTable sEditSign=edit" },
        { "database double-click",
            [&] {
                selectNode(w.TreeViewDb, 12, true);
                w.doubuleClikDb();
            },
            "TFormNewDatabase sEditSign=edit" },
        { "double-click on nothing",
            [&] {
                // Two handlers run in one row; an entry from either of them would break the empty
                // expectation.
                none();
                w.doubuleClikDb();
                w.doubuleClikInterface();
            },
            "" },
        { "添加子文件夹 of interfaces", on(w.TreeViewInterface, 21, true, "NNewSubInterfaceFolder"),
            "TFormInterfacesFolder sEditSign=new sSubSign=sub" },
        { "添加文件夹 of interfaces", on(w.TreeViewInterface, 21, true, "NNewInterfaceFolder"),
            "TFormInterfacesFolder sEditSign=new sSubSign=" },
        { "interface double-click",
            [&] {
                selectNode(w.TreeViewInterface, 201, false);
                w.doubuleClikInterface();
            },
            "TFormNewInterfaces sEditSign=edit" },
        { "folder double-click",
            [&] {
                // On a double-click sSubSign is written too, as empty text, which is why the
                // expected entry ends in "sSubSign=".
                selectNode(w.TreeViewInterface, 22, true);
                w.doubuleClikInterface();
            },
            "TFormInterfacesFolder sEditSign=edit sSubSign=" },
        { "字典属性", on(w.TreeViewDictionary, 31, false, "NEditDictionary"),
            "TFormNewDataDictionary sEditSign=edit" },
        { "dictionary double-click",
            [&] {
                selectNode(w.TreeViewDictionary, 33, false);
                w.doubuleClikDictionary();
            },
            "TFormNewDataDictionary sEditSign=edit" },
        { "dictionary root double-click",
            [&] {
                // The root is selected but is no dictionary, so having a selection is not enough
                // for the edit dialog to open.
                selectNode(w.TreeViewDictionary, 999999998, true);
                w.doubuleClikDictionary();
            },
            "" },
        { "添加子文件夹 of requirements", on(w.TreeViewRequirement, 62, true, "NNewSubRequirementFolder"),
            "TFormNewRequirementFolder sEditSign=new sSubSign=sub" },
        { "需求属性", on(w.TreeViewRequirement, 601, false, "NEditRequirement"),
            "TFormNewRequirement sEditSign=edit" },
        { "添加子文件夹 of notes", on(w.TreeViewNotes, 71, true, "NNewSubNotesFolder"),
            "TFormNewNotesFolder sEditSign=new sSubSign=sub" },
        { "笔记属性", on(w.TreeViewNotes, 701, false, "NEditNotes"), "TFormNewNotes sEditSign=edit" },
        { "notes root 文件夹属性", on(w.TreeViewNotes, 999999999, true, "NEditNotesFolder"), "" },
        { "dictionary root 字典属性", on(w.TreeViewDictionary, 999999998, true, "NEditDictionary"), "" },
        { "笔记属性 on nothing",
            [&] {
                none();
                trigger("NEditNotes");
            },
            "" },
        { "error code 属性",
            [&] {
                // Row 0 is the header, so row 2 is the second data row.
                w.gridErrorCode->setRow(2);
                trigger("NPropertyGridErrorCode");
            },
            "TFormNewErrorCode sEditSign=edit" },
        { "error code 增加", act("NNewGridErrorCode"), "TFormNewErrorCode sEditSign=new" },
        { "error code 批量编辑", act("NEditGridErrorCode"), "TFormErrorCodeEdit" },
        { "prompt double-click",
            [&] {
                w.gridPrompt->setRow(1);
                w.gridDoulbleClickPrompt();
            },
            "TFormNewPrompt sEditSign=edit" },
        { "property on an empty grid",
            [&] {
                // The current row is 1, yet its cells are empty. The launcher must therefore go by
                // the cell's content and not by the row number, from the menu as well as on a
                // double-click.
                clearGridData(w.gridPrompt);
                w.gridPrompt->setRow(1);
                trigger("NPropertyGridPrompt");
                w.gridDoulbleClickPrompt();
            },
            "" },
        { "field 批量编辑", act("NEditGridDb"), "TFormFieldEdit sign=" },
        { "test data 批量编辑", act("NEditGridDbTest"), "TFormDbTestDataEdit" },
        { "test data 编辑 button", [&] { w.findChild<QToolButton*>("ToolButton9")->click(); },
            "TFormDbTestDataEdit" },
        { "static value 增加",
            [&] {
                // The selected dictionary's kind picks the dialog: 31 holds static values and gets
                // a new one, while 33 is dynamic and opens its definition with sEditSign=edit even
                // though the command is the one for adding.
                selectNode(w.TreeViewDictionary, 31, false);
                trigger("NNewGridDictionary");
            },
            "TFormNewDictionary sEditSign=new" },
        { "dynamic value 增加 edits the definition",
            [&] {
                selectNode(w.TreeViewDictionary, 33, false);
                trigger("NNewGridDictionary");
            },
            "TFormNewDictionaryOther sEditSign=edit" },
        { "static 批量编辑", on(w.TreeViewDictionary, 31, false, "NEditGridDictionary"),
            "TFormDataDictionaryEdit" },
        { "dynamic 批量编辑", on(w.TreeViewDictionary, 33, false, "NEditGridDictionary"),
            "TFormDataDictionaryEditOther" },
        { "root 批量编辑", on(w.TreeViewDictionary, 999999998, true, "NEditGridDictionary"), "" },
        { "parameter 编辑", act("NEditIteface"), "TFormParamEdit" },
        { "编辑参数值 on headers",
            [&] {
                // The tab index becomes the sign as in paramValueSign: 2 gives header here and 0
                // gives get in the next row.
                w.PageControlParam->setCurrentIndex(2);
                trigger("NEditValueIteface");
            },
            "TFormInterfaceValue sign=header" },
        { "编辑参数值 on get",
            [&] {
                w.PageControlParam->setCurrentIndex(0);
                trigger("NEditValueIteface");
            },
            "TFormInterfaceValue sign=get" },
        { "打开字典 on a parameter row",
            [&] {
                // Cells are addressed column first, so this puts the code into column 5 of data
                // row 1, where the command reads it.
                w.gridParamGet->setCells(5, 1, "sex");
                w.gridParamGet->setRow(1);
                trigger("N24");
            },
            "TFormShowDictionary sSelDictCode=sex" },
        { "打开字典 on the header row",
            [&] {
                // The cell set by the previous row is still there; only the current row has moved
                // to the header, which must open nothing.
                w.gridParamGet->setRow(0);
                trigger("N24");
            },
            "" },
        { "打开字典 on a description keeps the blanks",
            [&] {
                // The selected text reaches the dialog untrimmed, hence the blank on both sides of
                // sex in the expected entry.
                w.RichEditDescs->setPlainText(" sex ");
                w.RichEditDescs->selectAll();
                trigger("NPopOpenDict");
            },
            "TFormShowDictionary sSelDictCode= sex " },
        { "打开字典 on blanks",
            [&] {
                // Three blanks count as no code: the launcher trims for this test but passes the
                // text on as it was selected.
                w.RichEditDescs->setPlainText("   ");
                w.RichEditDescs->selectAll();
                trigger("NPopOpenDict");
            },
            "" },
        { "description 编辑", act("MenuItem3"), "TFormEditDescs" },
        { "mock reply 编辑", act("MenuItem49"), "TFormNewInterfacesDebug sEditSign=edit" },
        { "requirement 编辑", act("NPopPopupMenuRichViewEditRequirementEdit"),
            "TFormRichEdit signType=Requirement sEditSign=edit" },
        { "notes 查看历史", act("NPopPopupMenuRichViewEditNotesHistory"),
            "TFormRichViewHistory signType=Notes" },
        { "导入 of databases", act("NImportDb"), "TFormImportDatabase" },
        { "导入 of requirements", act("NImportRequirement"), "TFormImportRequirement" },
        { "清除垃圾表", act("NPopDeleteSql"), "TFormDeleteSql" },
        { "批量配置", act("NNultiSetup"), "TFormMultiSetup" },
        { "根据数据库生成", act("NCreateCodeByDb"), "TFormCreateCode" },
        { "生成页面", act("NCreatePage"), "TFormCreatePage" },
        { "业务库管理", act("NBussnisManager"), "TFormBusinessDb" },
    };
    for (const Case& c : cases) {
        // Cleared before the command, so an entry from the previous row cannot satisfy this one.
        opened.clear();
        c.command();
        // The entries are joined with a bar, so a command that opened two dialogs would give "a|b"
        // and fail instead of passing on the first.
        EXPECT_EQ(opened.join('|'), QString::fromUtf8(c.dialog)) << c.what;
    }
    // No row may have raised a message box; a dialog reported as not provided would show up here
    // as well.
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();

    // A dialog not there yet: one box says so, nothing else happens.
    DialogFactory::add(QStringLiteral("TFormImportDictionary"), nullptr);
    trigger("NImportDictionary");
    EXPECT_EQ(dialogs.texts(), QStringList { "TFormImportDictionary 尚未提供" });

    // What a dialog throws is shown and goes no further.
    DialogFactory::add(QStringLiteral("TFormDeleteSql"),
        [](QWidget*) -> QDialog* { throw std::runtime_error("no dialog today"); });
    // The box from the previous step is still recorded and would otherwise stand in front of the
    // exception's text.
    dialogs.clear();
    trigger("NPopDeleteSql");
    EXPECT_EQ(dialogs.texts(), QStringList { "no dialog today" });
}

// Sends real mouse events, where the table test above calls the handlers directly, so this also
// covers the wiring from the widgets to the launchers.
TEST_F(CommandsTest, GridDoubleClicksAndTreeDoubleClicksOpenTheirDialogs)
{
    TFormMain& w = openDemoProjectLoaded();
    firstActivationDismissed(w);
    w.selectPage(4);
    w.resize(1000, 700);
    w.show();
    // The rectangles used below depend on the finished layout, so the window has to be on the
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Column 1, row 2, in viewport coordinates; this is why the double-click goes to the viewport
    // and not to the grid itself.
    const QRect cell = w.gridErrorCode->CellRect(1, 2);
    QTest::mouseDClick(w.gridErrorCode->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(opened, QStringList { "TFormNewErrorCode sEditSign=edit" });

    w.selectPage(1);
    QTreeWidgetItem* table = w.TreeViewDb->topLevelItem(0)->child(0);
    // A node outside the visible part could not be hit at its rectangle, so it is scrolled into
    // view before the position is taken.
    w.TreeViewDb->scrollToItem(table);
    const QPoint at = w.TreeViewDb->visualItemRect(table).center();
    // The single click selects the table first, because the double-click handler works on the
    // selected node.
    QTest::mouseClick(w.TreeViewDb->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.TreeViewDb->viewport(), Qt::LeftButton, {}, at);
    // opened still holds the error-code entry from the first half, so only the last one is
    // compared.
    EXPECT_EQ(opened.last(), "TFormNewTable sEditSign=edit");
}

// Covers the ways a row delete can end: refused by the service, answered unreadably, carried out,
// declined by the user, and not possible because the row is empty or belongs to a dynamic
// dictionary.
TEST_F(CommandsTest, GridRowDeletesAskThenReloadOrSayWhyNot)
{
    TFormMain& w = openDemoProjectLoaded();
    using testservice::Listener;
    struct Case {
        const char* reply; // scripted reply; null: the store answers
        const char* message;
    };
    // 210 and 999 have texts of their own; 212 and a reply that is not JSON both end in the
    // general message.
    const Case failures[]
        = { { R"({"code":"210"})", "代码重复！" }, { R"({"code":"999"})", "读写数据库错误！" },
              { R"({"code":"212"})", "删除失败" }, { "not json", "删除失败" } };
    for (const Case& c : failures) {
        dialogs.clear();
        w.gridErrorCode->setRow(2);
        // Loading the project has already read this list, so the check below compares the increase
        // and not the total.
        const int lists = hits("/tarnwick/ErrorCodeList");
        service.scriptOnce(Listener::Project, "/tarnwick/ErrorCodeDelete", testservice::Reply::json(c.reply));
        // The answer has to be queued before the trigger, since the question is asked and answered
        // inside it.
        dialogs.answerYes();
        trigger("NDeleteGridErrorCode");
        // The question comes first and the failure message second; a missing or additional box
        // breaks the comparison.
        EXPECT_EQ(dialogs.texts(), QStringList({ "确定要删除吗？", QString::fromUtf8(c.message) }))
            << c.reply;
        // A reply that cannot be read is judged by the list read again, which
        // still holds the row; any other failure reads nothing.
        const bool unread = !qstrcmp(c.reply, "not json");
        // With "not json" the count goes from n to n + 1; with the three readable codes it stays
        // at n.
        EXPECT_EQ(hits("/tarnwick/ErrorCodeList"), lists + (unread ? 1 : 0)) << "reloads after " << c.reply;
        // Column 0 holds the id. Row 42 must survive a failed delete, and the next round needs it
        // in row 2 again.
        EXPECT_EQ(w.gridErrorCode->Cells(0, 2), "42");
    }

    // "ok" reloads: the deleted row is gone because the service no longer
    // lists it.
    dialogs.clear();
    w.gridErrorCode->setRow(2);
    dialogs.answerYes();
    trigger("NDeleteGridErrorCode");
    // Success shows no message of its own; the question remains the only box.
    EXPECT_EQ(dialogs.texts(), QStringList { "确定要删除吗？" });
    EXPECT_EQ(w.gridErrorCode->Cells(0, 1), "41");
    // 43 has moved up into row 2, the place of the deleted 42, while 41 above it has not moved.
    EXPECT_EQ(w.gridErrorCode->Cells(0, 2), "43");
    // The list request is the last one sent, so the reload comes after the delete and not before
    // it.
    EXPECT_EQ(service.requests().back().path(), "/tarnwick/ErrorCodeList");

    // No sends nothing; an empty row asks nothing.
    const int deletes = hits("/tarnwick/PromptDelete");
    dialogs.clear();
    dialogs.answerNo();
    w.gridPrompt->setRow(1);
    trigger("NDeleteGridPrompt");
    clearGridData(w.gridPrompt);
    trigger("NDeleteGridPrompt");
    // Two triggers but one question: the second meets an emptied grid and stops before asking.
    EXPECT_EQ(dialogs.texts(), QStringList { "确定要删除吗？" });
    EXPECT_EQ(hits("/tarnwick/PromptDelete"), deletes);

    // A field goes with its table's id and the field grid is loaded again.
    selectNode(w.TreeViewDb, 101, false);
    w.loadGridDb();
    // Makes sure the second field is the expected one before it is deleted; otherwise the checks
    // below would speak about another row.
    ASSERT_EQ(w.gridDb->Cells(0, 2), "1002");
    w.gridDb->setRow(2);
    dialogs.clear();
    dialogs.answerYes();
    trigger("NDeleteGridDb");
    const auto& log = service.requests();
    // The search runs from the end because the reload adds requests after the delete, so the
    // newest delete is found wherever it stands in the log.
    const auto sent = std::find_if(
        log.rbegin(), log.rend(), [](const auto& r) { return r.path() == "/tarnwick/FieldsDelete"; });
    // Stops the test here if nothing was sent, as sent is dereferenced in the next step.
    ASSERT_NE(sent, log.rend());
    // The trailing & keeps table 1011 from passing as 101, and the leading & keeps "id=" from
    // matching inside "tableid=".
    EXPECT_TRUE(sent->body.contains("tableid=101&") && sent->body.contains("&id=1002"))
        << sent->body.toStdString();
    EXPECT_NE(w.gridDb->Cells(0, 2), "1002");
    EXPECT_EQ(w.gridDb->Cells(0, 1), "1001");

    // A dynamic dictionary's definition row: asked, then nothing is sent.
    selectNode(w.TreeViewDictionary, 33, false);
    w.TreeViewDictionaryClick();
    w.gridDataDictionary->setRow(1);
    // Counted after the grid is set up and before the command; the static case further down relies
    // on this number too.
    const int valueDeletes = hits("/tarnwick/DataDictionaryValueDelete");
    dialogs.clear();
    dialogs.answerYes();
    trigger("NDeleteGridDictionary");
    // The question appears although nothing will be sent, so it is asked before the kind of
    // dictionary stops the delete.
    EXPECT_EQ(dialogs.texts(), QStringList { "确定要删除吗？" });
    EXPECT_EQ(hits("/tarnwick/DataDictionaryValueDelete"), valueDeletes);

    // A static value is deleted from its dictionary.
    selectNode(w.TreeViewDictionary, 31, false);
    w.TreeViewDictionaryClick();
    const QString first = w.gridDataDictionary->Cells(0, 1);
    // An empty id would make the row count as empty, and the comparison after the delete would
    // prove nothing.
    ASSERT_FALSE(first.isEmpty());
    w.gridDataDictionary->setRow(1);
    dialogs.clear();
    dialogs.answerYes();
    trigger("NDeleteGridDictionary");
    // Exactly one more than before the dynamic case, which also confirms that the dynamic case
    // added no request.
    EXPECT_EQ(hits("/tarnwick/DataDictionaryValueDelete"), valueDeletes + 1);
    EXPECT_NE(w.gridDataDictionary->Cells(0, 1), first);
    EXPECT_EQ(dialogs.texts(), QStringList { "确定要删除吗？" });
}

// Opens the menus by a right-click on a real node, joining the selection rule of treeMenuItems
// with the rights text and the notes root's author.
TEST_F(CommandsTest, ARightClickOpensEachTreesMenuShapedByTheSelectionAndRights)
{
    TFormMain& w = openDemoProjectLoaded();
    firstActivationDismissed(w);
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Public notes are the demo's notes root 999999999; this user may not
    // write there.
    w.gNotesPublic = QStringLiteral("0");
    // shown and hidden name a sample of the items, not the whole menu; an item in neither list is
    // not checked.
    struct Case {
        int page;
        TProjectTree* tree;
        int id;
        bool container;
        const char* rights;
        const char* menu;
        std::vector<const char*> shown;
        std::vector<const char*> hidden;
    };
    // Table 101 with db:u hides the three database items, as the rule test expects at level 1.
    // With db:r database 11 keeps its property item, and NBaseNode stays visible because it is not
    // among the items the rule controls.
    const Case cases[] = {
        { 1, w.TreeViewDb, 101, false, "db:u", "PopupMenuTreeDb",
            { "NNewTable", "NEditTable", "NDeleteTabel", "NImportDb", "NBaseNode" },
            { "NNewDatabase", "NEditDatabase", "NDeleteDatabase" } },
        { 1, w.TreeViewDb, 11, true, "db:r", "PopupMenuTreeDb",
            { "NEditDatabase", "NBaseNode", "NPopDeleteSql" },
            { "NNewDatabase", "NDeleteDatabase", "NNewTable", "NImportDb" } },
        { 2, w.TreeViewInterface, 22, true, "interface:u", "PopupMenuTreeInterface",
            { "NEditInterfaceFolder", "NNewInterface" }, { "NNewSubInterfaceFolder", "NEditInterface" } },
        { 3, w.TreeViewDictionary, 999999999, true, "dictionary:u", "PopupMenuTreeDictionary",
            { "NNewDictionary", "NImportDictionary" }, { "NEditDictionary", "NDeleteDictionary" } },
        { 0, w.TreeViewRequirement, 62, true, "requirement:u", "PopupMenuRequirement",
            { "NNewSubRequirementFolder", "NEditRequirementFolder" }, { "NEditRequirement" } },
        { 6, w.TreeViewNotes, 701, false, "notes:u", "PopupMenuNotes",
            { "NEditNotes", "NDeleteNotes", "NPopCopyTreeNameNotes" }, { "NNewNotesFolder" } },
        { 6, w.TreeViewNotes, 999999999, true, "notes:u", "PopupMenuNotes", { "NPopCopyTreeNameNotes" },
            { "NNewSubNotesFolder", "NNewNotesFolder", "NNewNotes" } },
    };
    for (const Case& c : cases) {
        w.selectPage(c.page);
        // The rights are replaced before the click because the items are shown or hidden when the
        // menu opens.
        w.gFuncs = QString::fromLatin1(c.rights);
        selectNode(c.tree, c.id, c.container);
        QTreeWidgetItem* node = c.tree->Selected();
        c.tree->scrollToItem(node);
        rightClick(c.tree->viewport(), c.tree->visualItemRect(node).center());
        auto* menu = w.findChild<QMenu*>(QString::fromLatin1(c.menu));
        // Compares the popup itself with the named menu, so an open menu that belongs to another
        // tree fails as well.
        EXPECT_EQ(QApplication::activePopupWidget(), menu) << c.menu << " " << c.id;
        // The right press lands on the selected node and must leave it selected, as the menu's
        // commands act on the selection.
        EXPECT_EQ(c.tree->Selected(), node);
        for (const char* item : c.shown)
            EXPECT_TRUE(w.findChild<QAction*>(item)->isVisible()) << c.id << " " << item;
        for (const char* item : c.hidden)
            EXPECT_FALSE(w.findChild<QAction*>(item)->isVisible()) << c.id << " " << item;
        // A picture of the window with the opened menu over it, for a look.
        if (c.page == 1 && qEnvironmentVariableIsSet("PM_SCREENSHOT")) {
            QPixmap shot = w.grab();
            QPainter painter(&shot);
            // A popup's position is global, so it is mapped into the window before the menu is
            // drawn over the grabbed picture.
            painter.drawPixmap(w.mapFromGlobal(menu->pos()), menu->grab());
            painter.end();
            shot.save(qEnvironmentVariable("PM_SCREENSHOT"));
        }
        // Left open, this menu would still be the active popup when the next row looks for its
        // own.
        menu->close();
    }

    // The interface boxes and the viewers show the window's menus, not the
    // platform's.
    w.selectPage(2);
    // The description box sits on tab 3 and has to be shown before it can be clicked.
    w.PageControlParam->setCurrentIndex(3);
    w.gFuncs = QStringLiteral("interface:r");
    rightClick(w.RichEditDescs->viewport(), QPoint(20, 20));
    auto* desc = w.findChild<QMenu*>("PopupMenuInterfaceDesc");
    EXPECT_EQ(QApplication::activePopupWidget(), desc);
    // With nothing but the read right, the item for adding a parameter must be hidden.
    EXPECT_FALSE(w.findChild<QAction*>("NNewIteface")->isVisible());
    desc->close();
    w.selectPage(0);
    rightClick(w.RichViewEditRequirement->viewport(), QPoint(20, 20));
    auto* viewer = w.findChild<QMenu*>("PopupMenuRichViewEditRequirement");
    EXPECT_EQ(QApplication::activePopupWidget(), viewer);
    viewer->close();
}

// Cut, copy, paste and select all carry no target of their own; they are tried on a line edit, a
// grid and a text viewer, with the focus moved by hand between them.
TEST_F(CommandsTest, TheEditCommandsActOnTheFocusedControl)
{
    TFormMain& w = openDemoProjectLoaded();
    firstActivationDismissed(w);
    w.selectPage(1);
    w.resize(1000, 700);
    w.show();
    w.activateWindow();
    // Being visible is not enough here: a widget receives keyboard focus only in the active
    // window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QClipboard* clipboard = QGuiApplication::clipboard();

    // A search edit: copy, cut, paste and select all, from the menu and the
    // tool bar.
    auto* edit = w.findChild<QLineEdit*>("EditDbSearch");
    edit->setFocus();
    edit->setText(QStringLiteral("订单 t_log"));
    // The two characters and the blank take positions 0 to 2, so five characters from 3 on are
    // exactly "t_log".
    edit->setSelection(3, 5);
    trigger("N8");
    EXPECT_EQ(clipboard->text(), "t_log");
    w.findChild<QToolButton*>("SpeedButtonCut")->click();
    // Cutting leaves the blank in front of the removed word, so the pasted text follows it
    // directly.
    EXPECT_EQ(edit->text(), "订单 ");
    w.findChild<QToolButton*>("SpeedButtonPaste")->click();
    trigger("N9");
    // The tool button and N9 have each pasted once at the cursor, so the word stands there twice.
    EXPECT_EQ(edit->text(), "订单 t_logt_log");
    trigger("N11");
    EXPECT_EQ(edit->selectedText(), "订单 t_logt_log");
    // Everything is still selected from the step before, so the command empties the edit.
    trigger("N7");
    EXPECT_TRUE(edit->text().isEmpty());

    // The error-code grid: the tool bar's copy gives what the grid's own
    // Ctrl+C gives.
    w.selectPage(4);
    w.gridErrorCode->setFocus();
    w.gridErrorCode->setSelection({ 1, 1, 2, 2 });
    // Cleared so that text left by the line edit cannot be taken for the grid's copy.
    clipboard->clear();
    QTest::keyClick(w.gridErrorCode, Qt::Key_C, Qt::ControlModifier);
    const QString own = clipboard->text();
    // Makes sure the grid's own copy really holds row data; two empty texts would otherwise count
    // as equal.
    ASSERT_TRUE(own.contains("210")) << own.toStdString();
    clipboard->clear();
    w.findChild<QToolButton*>("SpeedButtonCopy")->click();
    EXPECT_EQ(clipboard->text(), own);
    trigger("N11");
    // Rows count from 0 including the header, so the last one is RowCount() - 1.
    EXPECT_EQ(w.gridErrorCode->Selection().Bottom, w.gridErrorCode->RowCount() - 1);

    // The requirement viewer: 全选 selects the whole document.
    w.selectPage(0);
    w.RichViewEditRequirement->setPlainText(QStringLiteral("第一行\n第二行"));
    w.RichViewEditRequirement->setFocus();
    trigger("N11");
    // QTextCursor::selectedText() returns a paragraph break as U+2029 and not as a line feed,
    // hence the unusual character in the expected text.
    EXPECT_EQ(w.RichViewEditRequirement->textCursor().selectedText(), QStringLiteral("第一行\u2029第二行"));
}

TEST_F(CommandsTest, TheViewMenuSwitchesPagesWithoutLoadingAndRefreshLoads)
{
    // Opened without its lists loaded, so the database tree is still empty and a load would be
    // noticed.
    TFormMain& w = openDemoProject();
    ASSERT_EQ(w.PageControl->currentIndex(), 0);
    const int databases = hits("/tarnwick/DatabaseList");
    trigger("N13");
    EXPECT_EQ(w.PageControl->currentIndex(), 1);
    // currentTab() gives the page's short name, the same kind of name treePanelOf takes.
    EXPECT_EQ(w.currentTab(), "Db");
    EXPECT_EQ(hits("/tarnwick/DatabaseList"), databases);
    EXPECT_EQ(w.TreeViewDb->topLevelItemCount(), 0);

    w.findChild<QToolButton*>("SpeedButtonRefreshPage")->click();
    // Refreshing sends exactly one list request for the current page, and the tree is filled from
    // it.
    EXPECT_EQ(hits("/tarnwick/DatabaseList"), databases + 1);
    EXPECT_GT(w.TreeViewDb->topLevelItemCount(), 0);

    // 显示或隐藏树: the database tree goes and comes back; the error-code page
    // has no tree and nothing changes.
    auto* hide = w.findChild<QToolButton*>("SpeedButtonTreeviewPage");
    hide->click();
    // The window is not shown in this test, so isVisible() would be false for its panels in any
    // case; isHidden() reports whether the panel itself was hidden.
    EXPECT_TRUE(w.PanelDbLeft->isHidden());
    hide->click();
    EXPECT_FALSE(w.PanelDbLeft->isHidden());
    trigger("N16");
    EXPECT_EQ(w.currentTab(), "ErrorCode");
    hide->click();
    // All five panels are looked at, since a wrong lookup could hide the tree of a page that is
    // not in view. The error-code page has no panel, as treePanelOf shows.
    for (QWidget* left : { w.PanelRequirementLeft, w.PanelDbLeft, w.PanelInterfaceLeft, w.PanelDictionaryLeft,
             w.PanelNotesLeft })
        EXPECT_FALSE(left->isHidden()) << left->objectName().toStdString();
}

TEST_F(CommandsTest, ARightClickOnTheMenuBarOrTheToolBarOpensNothing)
{
    TFormMain& w = openDemoProject();
    w.resize(1000, 700);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* toolBar = w.findChild<QToolBar*>("ToolBar");
    ASSERT_TRUE(toolBar);
    // On the tool bar's empty end, beside its buttons, and on the menu bar.
    for (QWidget* target : { static_cast<QWidget*>(toolBar), static_cast<QWidget*>(w.menuBar()) }) {
        // Five pixels from the right edge at half height.
        const QPoint at(target->width() - 5, target->height() / 2);
        QContextMenuEvent e(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QApplication::sendEvent(target, &e);
        // The popup is kept in a variable so that one opened by mistake can be closed and does not
        // disturb the next target.
        QWidget* popup = QApplication::activePopupWidget();
        EXPECT_FALSE(popup) << target->objectName().toStdString();
        if (popup)
            popup->close();
    }
    // QMainWindow itself builds a menu for hiding its tool bars when it has any, so a null result
    // shows that this window suppresses it.
    EXPECT_FALSE(static_cast<QMainWindow&>(w).createPopupMenu());
    EXPECT_TRUE(toolBar->isVisible());
}

// Checks two kinds of commands that open no dialog: the code menu's item that depends on rights,
// and those that hand a file or an address to the shell.
TEST_F(CommandsTest, TheCodeMenuOffersBatchSetupByRightsAndTheShellOpensFilesAndTheGuide)
{
    TFormMain& w = openDemoProject();
    w.gFuncs = QStringLiteral("db:r,createcode:c");
    // The signal is sent by hand, because the item's visibility is worked out when the menu is
    // about to show, and no popup has to be opened for that.
    emit w.NCreate->aboutToShow();
    EXPECT_FALSE(w.NNultiSetup->isVisible());
    // The createcode right is the same in both halves; only the database right changes from r to
    // cu, so that is what reveals the item.
    w.gFuncs = QStringLiteral("db:cu,createcode:c");
    emit w.NCreate->aboutToShow();
    EXPECT_TRUE(w.NNultiSetup->isVisible());

    w.SpeedButton2->click();
    trigger("N36");
    // Both calls are indexed below, so the test stops here if one is missing.
    ASSERT_EQ(shell.calls().size(), 2u);
    EXPECT_EQ(shell.calls()[0].kind, ShellRecorder::Kind::Path);
    EXPECT_EQ(shell.calls()[0].target, configPath());
    EXPECT_EQ(shell.calls()[1].kind, ShellRecorder::Kind::Url);
    EXPECT_EQ(shell.calls()[1].target, siteaddresses::guidePage());
}

// Follows the diagram's menu items from a selected database to the field editor and, at the end,
// back to the table page.
TEST_F(CommandsTest, TheDiagramsViewAndEditItemsOpenTheFieldEditor)
{
    TFormMain& w = openDemoProjectLoaded();
    w.PageControl->setCurrentIndex(1);
    w.PageControlTable->setCurrentIndex(1);
    selectNode(w.TreeViewDb, 13, true);
    // The click is sent by hand after the selection; the diagram view has to exist after it, which
    // the next line makes sure of.
    emit w.TreeViewDb->Click();
    ASSERT_NE(w.jTableView, nullptr);
    trigger("NViewView");
    trigger("NViewEdit");
    trigger("NViewConvert");
    // Three commands but two dialogs: viewing passes sign=view, editing passes an empty sign, and
    // NViewConvert opens none.
    EXPECT_EQ(opened, QStringList({ "TFormFieldEdit sign=view", "TFormFieldEdit sign=" }));
    EXPECT_EQ(w.PageControlTable->currentIndex(), 0);
    // Picture 1 marks a table in the menu rules, so the selection has moved from the database
    // picked above to a table.
    EXPECT_EQ(TProjectTree::nodeImage(w.TreeViewDb->Selected()), 1);
}

// Fires menu items without moving the focus, so each has to find its target through the menu it
// belongs to and not through the focused control.
TEST_F(CommandsTest, TheMenusCopySelectAllAndFindItemsActOnTheirOwnControl)
{
    TFormMain& w = openDemoProjectLoaded();
    auto item = [&w](const char* menu, const char* caption) -> QAction* {
        // The same caption, such as 全选, occurs in several menus, so the search stays within the
        // actions of one menu.
        for (QAction* a : w.findChild<QMenu*>(menu)->actions())
            if (a->text() == QString::fromUtf8(caption))
                return a;
        ADD_FAILURE() << menu << " has no " << caption;
        return nullptr;
    };
    // Row 0 and column 0 are fixed and stay outside the selection: a grid of 3 rows counts as
    // fully selected when Top is 1 and Bottom is 2.
    auto wholeGrid = [](const MainGrid* g) {
        const TGridRect s = g->Selection();
        return s.Left == 1 && s.Top == 1 && s.Right == g->ColCount() - 1 && s.Bottom == g->RowCount() - 1;
    };

    item("PopupMenuGridErrorCode", "全选")->trigger();
    EXPECT_TRUE(wholeGrid(w.gridErrorCode));
    // The parameter menu selects in the grid of the shown tab only.
    w.gridParamPost->setRowCount(3);
    // Tab 1 shows the post grid, and the get grid must stay as it was although both share this
    // menu.
    w.PageControlParam->setCurrentIndex(1);
    item("PopupMenuInterfaceParam", "全选")->trigger();
    EXPECT_TRUE(wholeGrid(w.gridParamPost));
    EXPECT_FALSE(wholeGrid(w.gridParamGet));

    w.RichEditDescs->setPlainText(QStringLiteral("说明文字"));
    item("PopupMenuInterfaceDesc", "全选")->trigger();
    EXPECT_EQ(w.RichEditDescs->textCursor().selectedText(), QStringLiteral("说明文字"));
    item("PopupMenuInterfaceSel", "查找")->trigger();
    // The shared find dialog needs to know which box to search, and this field must name the box
    // whose menu was used.
    EXPECT_EQ(w.gCurrentRichEdit, w.RichEditSel);
    EXPECT_TRUE(w.FindDialog->isVisible());
    w.FindDialog->close();

    w.RichViewEditNotes->setPlainText(QStringLiteral("会议记录"));
    item("PopupMenuRichViewEditNotes", "全选")->trigger();
    // Emptied first so that the text checked below can only come from the copy item, which takes
    // the selection made just before.
    QGuiApplication::clipboard()->clear();
    item("PopupMenuRichViewEditNotes", "复制")->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("会议记录"));
    item("PopupMenuRichViewEditNotes", "查找")->trigger();
    // The two viewers have separate find dialogs, so opening the one for notes must leave the one
    // for requirements closed.
    EXPECT_TRUE(w.FindDialogRichViewNotes->isVisible());
    EXPECT_FALSE(w.FindDialogRichViewRequirement->isVisible());
}
