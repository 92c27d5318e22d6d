// A save in a grid batch editor reloads the main window's page while the
// editor is still open. A reload that fails then is told once, and the page
// offers no row the save may have replaced: it shows nothing until a later
// read shows what is stored. A failed reload that follows no save keeps the
// page as it was.
#include "ListDialogFixture.h"
#include "dialogs/GridBatchEditor.h"
#include "testservice/HostileReplies.h"

#include <QAction>
#include <QToolButton>

using testservice::Listener;
using testservice::Reply;

namespace {

using hostile::kListUnloaded;
constexpr int kDbPage = 1;
constexpr int kTestDataSubPage = 2;

struct EditorCase {
    const char* name;
    int page;
    std::function<void(TFormMain&)> select; // what the user shows first
    const char* edit; // the popup item that opens the editor
    const char* reload; // the page's read after the save
    int col;
    int row; // the first data row, in the editor and on the page
    bool withSilence;
    std::function<MainGrid*(TFormMain&)> grid;
    std::function<void(TFormMain&)> readAgain; // a later read by the user
    QString unloaded = kListUnloaded; // what an unusable reply gives
};

class SaveThenReloadTest : public ListDialogTest {
protected:
    // The messages shown once the action's events have run.
    QStringList messagesAfterTheAction()
    {
        QCoreApplication::processEvents();
        QStringList texts = dialogs.texts();
        dialogs.clear();
        return texts;
    }

    void trigger(TFormMain& w, const char* action)
    {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }

    // A driver that types `value` into the cell of the open editor and
    // presses 提交, with the page's next read of `reload` answered by
    // `reply` (none: the stored list).
    ModalRunner::Hook typeAndSubmit(
        int col, int row, QString value, QByteArray reload, std::optional<Reply> reply)
    {
        return [=, this](QDialog& d) {
            dialog = &d;
            auto* e = qobject_cast<GridBatchEditor*>(&d);
            EXPECT_NE(e, nullptr);
            if (!e)
                return int(QDialog::Rejected);
            EXPECT_TRUE(e->ButtonOk->isEnabled());
            e->grid->setCells(col, row, value);
            if (reply)
                service.scriptOnce(Listener::Project, reload, *reply);
            e->ButtonOk->click();
            return d.result();
        };
    }

    // The cells of the grid's rows from `first` on, joined: empty when the
    // grid offers no row.
    static QString dataText(const MainGrid* g, int first)
    {
        QString all;
        for (int r = first; r < g->RowCount(); ++r)
            all += row(g, r).join(QString());
        return all;
    }

    // Each editor with the page it saves to.
    static std::vector<EditorCase> editorCases()
    {
        const auto errorCodes = [](TFormMain& w) {
            // Away and back: the page reads a list it does not hold.
            w.PageControl->setCurrentIndex(0);
            w.PageControl->setCurrentIndex(kErrorCodePage);
        };
        const auto testDataSheet = [](TFormMain& w) {
            w.PageControlTable->setCurrentIndex(kTestDataSubPage);
            selectNode(w.TreeViewDb, 103, false);
            w.TreeViewDbClick();
        };
        const auto fieldGrid = [](TFormMain& w) {
            w.PageControlTable->setCurrentIndex(0);
            selectNode(w.TreeViewDb, 103, false);
            w.TreeViewDbClick();
        };
        const auto loginInterface = [](TFormMain& w) {
            selectNode(w.TreeViewInterface, 201, false);
            w.PageControlParam->setCurrentIndex(1);
            w.loadGridInterfaces();
        };
        return {
            { "parameters", 2, loginInterface, "NEditIteface", "/tarnwick/InterfacesList", 3, 1, false,
                [](TFormMain& w) { return w.gridParamPost; }, loginInterface },
            { "fields", kDbPage, fieldGrid, "NEditGridDb", "/tarnwick/FieldsList", 2, 1, false,
                [](TFormMain& w) { return w.gridDb; }, fieldGrid, hostile::kFieldsUnloaded },
            { "test data", kDbPage, testDataSheet, "NEditGridDbTest", "/tarnwick/DbTestDataList", 12, 2, true,
                [](TFormMain& w) { return w.gridDbTestData; },
                [](TFormMain& w) { w.findChild<QToolButton*>("ToolButton8")->click(); } },
            { "error codes", kErrorCodePage, [](TFormMain&) {}, "NEditGridErrorCode",
                "/tarnwick/ErrorCodeList", 1, 1, true, [](TFormMain& w) { return w.gridErrorCode; },
                errorCodes },
            { "prompts", kPromptPage, [](TFormMain&) {}, "NEditGridPrompt", "/tarnwick/PromptList", 1, 1,
                false, [](TFormMain& w) { return w.gridPrompt; },
                [](TFormMain& w) {
                    w.PageControl->setCurrentIndex(0);
                    w.PageControl->setCurrentIndex(kPromptPage);
                } },
            { "dictionary values", kDictionaryPage, [](TFormMain& w) { selectDictionary(w, 31); },
                "NEditGridDictionary", "/tarnwick/DataDictionaryValueList", 1, 1, false,
                [](TFormMain& w) { return w.gridDataDictionary; },
                [](TFormMain& w) { selectDictionary(w, 31); } },
            { "dynamic dictionary values", kDictionaryPage, [](TFormMain& w) { selectDictionary(w, 33); },
                "NEditGridDictionary", "/tarnwick/DataDictionaryValueListOther", 1, 1, false,
                [](TFormMain& w) { return w.gridDataDictionary; },
                [](TFormMain& w) { selectDictionary(w, 33); } },
        };
    }
};

TEST_F(SaveThenReloadTest, AFailedReloadAfterASaveIsToldOnceAndThePageOffersNoRowOfBefore)
{
    TFormMain& w = openDemoProjectLoaded();
    for (const EditorCase& c : editorCases()) {
        SCOPED_TRACE(c.name);
        w.PageControl->setCurrentIndex(c.page);
        c.select(w);
        MainGrid* grid = c.grid(w);
        ASSERT_FALSE(grid->Cells(c.col, c.row).isEmpty());
        messagesAfterTheAction();

        // A reload that succeeds shows the saved value at once, without a word.
        modal.then(typeAndSubmit(c.col, c.row, "saved", c.reload, std::nullopt));
        trigger(w, c.edit);
        EXPECT_TRUE(closed());
        EXPECT_TRUE(messagesAfterTheAction().isEmpty());
        EXPECT_EQ(grid->Cells(c.col, c.row), "saved");

        int n = 0;
        for (const hostile::Case& h : hostile::replies({ .shapes = true, .silence = c.withSilence })) {
            SCOPED_TRACE(h.name);
            const QString value = QStringLiteral("v%1").arg(++n);
            modal.then(typeAndSubmit(c.col, c.row, value, c.reload, h.reply));
            trigger(w, c.edit);
            EXPECT_TRUE(closed());
            EXPECT_EQ(
                messagesAfterTheAction(), QStringList { h.answered() ? c.unloaded : kServiceUnreachable });
            // Nothing of the rows before the save: no id, no value.
            EXPECT_TRUE(dataText(grid, c.row).isEmpty()) << dataText(grid, c.row).toStdString();

            // The user's next look reads what is stored.
            c.readAgain(w);
            EXPECT_TRUE(messagesAfterTheAction().isEmpty());
            EXPECT_EQ(grid->Cells(c.col, c.row), value);
        }
    }
}

// The whole-list save gives the error codes new ids: a 删除 of a row the page
// still offered after a failed reload would act on an item that is gone.
TEST_F(SaveThenReloadTest, AfterAFailedReloadOfErrorCodesNoDeleteOrPropertyReachesAReplacedId)
{
    TFormMain& w = openDemoProjectLoaded();
    w.PageControl->setCurrentIndex(kErrorCodePage);
    ASSERT_EQ(w.gridErrorCode->Cells(0, 2), "42");
    messagesAfterTheAction();
    modal.then(typeAndSubmit(2, 2, "重复", "/tarnwick/ErrorCodeList", hostile::htmlPage()));
    trigger(w, "NEditGridErrorCode");
    ASSERT_TRUE(closed());
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kListUnloaded });

    // 删除 and 属性 on the second row find no item.
    const qsizetype opened = modal.shown().size();
    w.gridErrorCode->setRow(2);
    trigger(w, "NDeleteGridErrorCode");
    trigger(w, "NPropertyGridErrorCode");
    EXPECT_TRUE(messagesAfterTheAction().isEmpty());
    EXPECT_EQ(sent("ErrorCodeDelete"), 0);
    EXPECT_EQ(modal.shown().size(), opened);
}

// The window's own 删除 reloads after its write the same way; a failed
// reload that follows no write (the page shown again) keeps the rows.
TEST_F(SaveThenReloadTest, AFailedReloadAfterADeleteShowsNoRowAndOneAfterNoWriteKeepsThem)
{
    TFormMain& w = openDemoProjectLoaded();
    w.PageControl->setCurrentIndex(kPromptPage);
    const QStringList first = row(w.gridPrompt, 1);
    ASSERT_EQ(first[0], "51");
    messagesAfterTheAction();

    service.scriptOnce(Listener::Project, "/tarnwick/PromptList", Reply::json(R"({"code":"999"})"));
    w.loadGridPrompt();
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kListUnloaded });
    EXPECT_EQ(row(w.gridPrompt, 1), first);

    w.gridPrompt->setRow(1);
    dialogs.answerYes();
    service.scriptOnce(Listener::Project, "/tarnwick/PromptList", Reply::json(R"({"code":"999"})"));
    trigger(w, "NDeleteGridPrompt");
    EXPECT_EQ(sent("PromptDelete"), 1);
    EXPECT_EQ(messagesAfterTheAction(), QStringList({ "确定要删除吗？", kListUnloaded }));
    EXPECT_TRUE(dataText(w.gridPrompt, 1).isEmpty());
    w.PageControl->setCurrentIndex(0);
    w.PageControl->setCurrentIndex(kPromptPage);
    EXPECT_EQ(row(w.gridPrompt, 1)[0], "52");
}

// The parameter editor's save keeps the sub-page shown for its own reload
// only: when that reload fails, the next interface the user clicks still
// turns to the parameters it has.
TEST_F(SaveThenReloadTest, AfterAFailedReloadOfParametersTheNextInterfaceTurnsToItsParameters)
{
    TFormMain& w = openDemoProjectLoaded();
    w.PageControl->setCurrentIndex(2);
    selectNode(w.TreeViewInterface, 201, false); // login: POST parameters only
    emit w.TreeViewInterface->Click();
    ASSERT_EQ(w.PageControlParam->currentIndex(), 1);
    messagesAfterTheAction();

    modal.then(typeAndSubmit(3, 1, "saved", "/tarnwick/InterfacesList", hostile::htmlPage()));
    trigger(w, "NEditIteface");
    EXPECT_TRUE(closed());
    EXPECT_EQ(messagesAfterTheAction(), QStringList { kListUnloaded });
    EXPECT_TRUE(dataText(w.gridParamPost, 1).isEmpty());

    // "get" in view, then the login interface again.
    w.PageControlParam->setCurrentIndex(0);
    emit w.TreeViewInterface->Click();
    EXPECT_EQ(w.gridParamPost->Cells(3, 1), "saved");
    EXPECT_EQ(w.PageControlParam->currentIndex(), 1);
}

} // namespace
