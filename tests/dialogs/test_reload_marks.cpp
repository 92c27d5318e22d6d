// A page that reloads after a save and cannot read its list shows no row at
// all: no blank row is left where 删除 and 属性 would act on nothing. Only a
// save marks its reload so: a failed reload under a dialog that stored
// nothing keeps the rows it shows.
#include "ListDialogFixture.h"

#include "dialogs/GridBatchEditor.h"
#include "testservice/HostileReplies.h"

#include <QAction>
#include <QLineEdit>

using testservice::Listener;
using testservice::Reply;

namespace {

using hostile::kListUnloaded;

class ReloadMarkTest : public ListDialogTest {
protected:
    void trigger(TFormMain& w, const char* action)
    {
        auto* a = w.findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    QStringList toldAfterTheAction()
    {
        QCoreApplication::processEvents();
        QStringList texts = dialogs.texts();
        dialogs.clear();
        return texts;
    }
    int sentCount(const char* op) const
    {
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            n += r.path().endsWith(QByteArray("/") + op) ? 1 : 0;
        return n;
    }
};

// The editors and the item dialogs of the error codes, the prompts and the
// dictionaries: each saves, the page's reload gets an error page.
TEST_F(ReloadMarkTest, AFailedReloadAfterASaveShowsNoRowForTheCommandsToActOn)
{
    // Types into the editor's first row and presses 提交.
    const auto editAndSubmit = [this](int col) {
        return [this, col](QDialog& d) {
            dialog = &d;
            auto* e = qobject_cast<GridBatchEditor*>(&d);
            EXPECT_NE(e, nullptr);
            if (!e)
                return int(QDialog::Rejected);
            e->grid->setCells(col, 1, QStringLiteral("改过"));
            e->ButtonOk->click();
            return d.result();
        };
    };
    const struct {
        const char* what;
        int page;
        int dictionary; // selected first, or 0
        const char* open; // the popup item
        ModalRunner::Hook save;
        const char* reload;
        const char* del; // the page's 删除
        const char* del_op;
        MainGrid* TFormMain::*grid;
    } cases[] = {
        { "error code editor", kErrorCodePage, 0, "NEditGridErrorCode", editAndSubmit(1), "ErrorCodeList",
            "NDeleteGridErrorCode", "ErrorCodeDelete", &TFormMain::gridErrorCode },
        { "error code dialog", kErrorCodePage, 0, "NPropertyGridErrorCode",
            fillAndOk({ { "memoDesc", QStringLiteral("改过") } }), "ErrorCodeList", "NDeleteGridErrorCode",
            "ErrorCodeDelete", &TFormMain::gridErrorCode },
        { "prompt editor", kPromptPage, 0, "NEditGridPrompt", editAndSubmit(1), "PromptList",
            "NDeleteGridPrompt", "PromptDelete", &TFormMain::gridPrompt },
        { "dictionary editor", kDictionaryPage, 31, "NEditGridDictionary", editAndSubmit(1),
            "DataDictionaryValueList", "NDeleteGridDictionary", "DataDictionaryValueDelete",
            &TFormMain::gridDataDictionary },
        { "dynamic dictionary editor", kDictionaryPage, 33, "NEditGridDictionary", editAndSubmit(1),
            "DataDictionaryValueListOther", "NDeleteGridDictionary", "DataDictionaryValueDelete",
            &TFormMain::gridDataDictionary },
    };
    TFormMain& w = openDemoProjectLoaded();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.PageControl->setCurrentIndex(0);
        w.PageControl->setCurrentIndex(c.page);
        if (c.dictionary)
            selectDictionary(w, c.dictionary);
        MainGrid* grid = w.*c.grid;
        ASSERT_FALSE(row(grid, 1).join(QString()).isEmpty());
        grid->setRow(1);
        toldAfterTheAction();

        // The dialog has read what it needs on showing: the page's reload
        // after the save gets the error page.
        modal.then([this, &c](QDialog& d) {
            service.scriptOnce(Listener::Project, QByteArray("/tarnwick/") + c.reload, hostile::htmlPage());
            return c.save(d);
        });
        trigger(w, c.open);
        ASSERT_TRUE(closed());
        EXPECT_EQ(toldAfterTheAction(), QStringList { kListUnloaded });
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(row(grid, 1).join(QString()), QString());

        // 删除 and 属性 have no row to act on.
        const int deletes = sentCount(c.del_op);
        const qsizetype opened = modal.shown().size();
        trigger(w, c.del);
        EXPECT_EQ(sentCount(c.del_op), deletes);
        EXPECT_EQ(modal.shown().size(), opened);
        EXPECT_EQ(toldAfterTheAction(), QStringList());
    }
}

// The error-code page is read again while a dialog that saves nothing
// stands over the window, and the read fails: the page keeps the rows it
// showed, as for any failed reload of the same list.
TEST_F(ReloadMarkTest, AFailedReloadUnderADialogThatStoredNothingKeepsTheRows)
{
    TFormMain& w = openDemoProjectLoaded();
    w.PageControl->setCurrentIndex(kErrorCodePage);
    const QStringList first = row(w.gridErrorCode, 1);
    ASSERT_FALSE(first[0].isEmpty());
    toldAfterTheAction();

    QDialog over(&w);
    over.setWindowModality(Qt::ApplicationModal);
    over.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &over);
    service.scriptOnce(Listener::Project, "/tarnwick/ErrorCodeList", hostile::htmlPage());
    w.loadGridErrorCode();
    EXPECT_EQ(row(w.gridErrorCode, 1), first);
    over.hide();
    EXPECT_EQ(toldAfterTheAction(), QStringList { kListUnloaded });
}

} // namespace
