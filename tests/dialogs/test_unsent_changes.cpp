// Every grid batch editor, and the batch field setup, asks before it gives up
// changes not yet sent, however it is closed (取消, Esc, the close box), and
// closes at once when there are none.
#include "ListDialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormMultiSetup.h"
#include "dialogs/GridBatchEditor.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

const QString kAsk = QStringLiteral("确定要放弃修改吗？");

class UnsentChangesTest : public ListDialogTest {
protected:
    // One editor: how the main window is brought to it, and one change a
    // user makes in it.
    struct Editor {
        const char* cls;
        std::vector<std::pair<const char*, QString>> properties;
        std::function<void(TFormMain&)> prepare;
        // The edit and whether it is still there.
        std::function<void(QDialog&)> edit;
        std::function<bool(QDialog&)> kept;
    };

    // Types "Z" into cell (col, row) of the editor's grid and ends the edit
    // with Enter, as a user does.
    static std::function<void(QDialog&)> typeInto(int col, int row)
    {
        return [col, row](QDialog& d) {
            auto* g = d.findChild<TJStringDataGrid*>(QStringLiteral("grid"));
            ASSERT_NE(g, nullptr);
            g->setFocus();
            g->setCol(col);
            g->setRow(row);
            QTest::keyClicks(g, QStringLiteral("Z"));
            ASSERT_TRUE(g->EditorMode());
            QTest::keyClick(g->InplaceEditor(), Qt::Key_Return);
        };
    }
    static std::function<bool(QDialog&)> typedIn(int col, int row)
    {
        return [col, row](QDialog& d) {
            auto* g = d.findChild<TJStringDataGrid*>(QStringLiteral("grid"));
            return g && g->Cells(col, row) == "Z";
        };
    }
    // Escape where the focus is: the grid of a grid editor.
    static void escape(QDialog& d)
    {
        QWidget* target = d.findChild<TJStringDataGrid*>(QStringLiteral("grid"));
        QTest::keyClick(target ? target : &d, Qt::Key_Escape);
    }
    static void clickCancel(QDialog& d)
    {
        d.findChild<QPushButton*>(QStringLiteral("ButtonCancel"))->click();
    }

    std::vector<Editor> editors()
    {
        const auto onPage
            = [](int page) { return [page](TFormMain& w) { w.PageControl->setCurrentIndex(page); }; };
        const auto onDictionary = [](int id) {
            return [id](TFormMain& w) {
                w.PageControl->setCurrentIndex(kDictionaryPage);
                selectDictionary(w, id);
            };
        };
        const auto onTable = [](TFormMain& w) { showTableTestData(w, 103); };
        const auto onInterface = [](TFormMain& w) { showLoginPostParameters(w); };
        return {
            { "TFormFieldEdit", {}, onTable, typeInto(1, 1), typedIn(1, 1) },
            { "TFormDbTestDataEdit", {}, onTable, typeInto(1, 2), typedIn(1, 2) },
            { "TFormParamEdit", {}, onInterface, typeInto(1, 1), typedIn(1, 1) },
            { "TFormInterfaceValue", { { "sign", "post" } }, onInterface, typeInto(3, 1), typedIn(3, 1) },
            { "TFormDataDictionaryEdit", {}, onDictionary(31), typeInto(1, 1), typedIn(1, 1) },
            { "TFormDataDictionaryEditOther", {}, onDictionary(33), typeInto(1, 1), typedIn(1, 1) },
            { "TFormErrorCodeEdit", {}, onPage(kErrorCodePage), typeInto(1, 1), typedIn(1, 1) },
            { "TFormPromptEdit", {}, onPage(kPromptPage), typeInto(1, 1), typedIn(1, 1) },
            { "TFormMultiSetup", {}, onTable,
                [](QDialog& d) { d.findChild<QCheckBox*>(QStringLiteral("CheckBoxNew"))->click(); },
                [](QDialog& d) {
                    return d.findChild<QCheckBox*>(QStringLiteral("CheckBoxNew"))->isChecked();
                } },
        };
    }
};

TEST_F(UnsentChangesTest, EveryBatchEditorAsksBeforeItGivesUpChangesAndClosesAtOnceWithoutThem)
{
    TFormMain& w = openDemoProject();
    const auto stored = store.project(testservice::demo::kProjectCode)->lists;
    for (const Editor& e : editors()) {
        SCOPED_TRACE(e.cls);
        e.prepare(w);

        // Opened and left untouched: Esc closes it, nothing asked.
        dialogs.clear();
        modal.then([this](QDialog& d) {
            dialog = &d;
            escape(d);
            return d.result();
        });
        launch(e.cls, e.properties);
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList());

        // One edit: Esc and 取消 answered No keep it open with the edit; the
        // close box answered Yes closes it.
        dialogs.clear();
        modal.then([this, &e](QDialog& d) {
            dialog = &d;
            e.edit(d);
            EXPECT_TRUE(e.kept(d));
            dialogs.answerNo();
            escape(d);
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(e.kept(d));
            dialogs.answerNo();
            clickCancel(d);
            EXPECT_TRUE(d.isVisible());
            EXPECT_TRUE(e.kept(d));
            dialogs.answerYes();
            d.close();
            EXPECT_FALSE(d.isVisible());
            return d.result();
        });
        launch(e.cls, e.properties);
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList({ kAsk, kAsk, kAsk }));
    }
    EXPECT_EQ(store.project(testservice::demo::kProjectCode)->lists, stored);
}

TEST_F(UnsentChangesTest, SentRowsCloseAtOnceAndAFailedSendStillAsks)
{
    openOn(kErrorCodePage);
    modal.then([this](QDialog& d) {
        dialog = &d;
        auto& editor = dynamic_cast<GridBatchEditor&>(d);
        typeInto(2, 1)(d);
        // Refused by the service: the edit is still unsent.
        replyOnce("ErrorCodeNewMuti", R"({"code":"999"})");
        editor.ButtonApplcation->click();
        EXPECT_EQ(editor.grid->Cells(2, 1), "Z");
        EXPECT_TRUE(editor.hasUnsentChanges());
        dialogs.answerNo();
        escape(d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(editor.grid->Cells(2, 1), "Z");
        // Esc in an open cell editor gives up that cell's typing only.
        QTest::keyClicks(editor.grid, QStringLiteral("Q"));
        EXPECT_TRUE(editor.grid->EditorMode());
        QTest::keyClick(editor.grid->InplaceEditor(), Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(editor.grid->EditorMode());
        EXPECT_EQ(editor.grid->Cells(2, 1), "Z");
        // Sent with 应用: closing asks nothing.
        editor.ButtonApplcation->click();
        EXPECT_FALSE(editor.hasUnsentChanges());
        escape(d);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    launch("TFormErrorCodeEdit");
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList({ "读写数据库错误！", kAsk }));
    EXPECT_EQ(sent("ErrorCodeNewMuti"), 2);
}

} // namespace
