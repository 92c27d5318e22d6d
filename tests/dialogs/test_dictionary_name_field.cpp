// A dynamic dictionary's name field goes out encoded: the dictionary page
// shows it decoded, as the definition editor and dialog do, and the dialog
// opened from the page's row shows and saves it without decoding it twice.
#include "ListDialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/GridBatchEditor.h"

#include <QLineEdit>

namespace {

using DictionaryNameFieldTest = ListDialogTest;

TEST_F(DictionaryNameFieldTest, ThePageShowsTheNameFieldAsTheDefinitionEditorAndDialogDo)
{
    struct Case {
        const char* shown;
        bool encoded; // stored encoded, as the client sends it; else as typed by another road
    };
    const Case cases[] = {
        { "order_no+1 %", true }, { "x+y", true }, // decoded twice it would read "x y"
        { "用户 名称", true }, { "user_name", true },
        { "a%zz", false }, // no encoding gives it: shown as stored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        const QString name = QString::fromUtf8(c.shown);
        const std::string stored = (c.encoded ? FormFunction->encodeChineseStr(name) : name).toStdString();
        storeList(QStringLiteral("DataDictionaryValueListOther/33"))[0]["tablename"] = stored;
        TFormMain& w = openOn(kDictionaryPage);
        selectDictionary(w, 33);
        EXPECT_EQ(w.gridDataDictionary->Cells(3, 1), name);

        modal.then(hold());
        launch("TFormDataDictionaryEditOther");
        auto* e = held<GridBatchEditor>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->grid->Cells(3, 1), name);
        delete e;

        const int saves = sent("DataDictionaryValueNewOther");
        modal.then([this, &name](QDialog& d) {
            dialog = &d;
            EXPECT_EQ(text("EditTablename"), name);
            return fillAndOk({})(d);
        });
        launch("TFormNewDictionaryOther", { { "sEditSign", "edit" } });
        EXPECT_TRUE(closed());
        EXPECT_EQ(sent("DataDictionaryValueNewOther"), saves + 1);
        if (c.encoded) {
            EXPECT_EQ(storeList(QStringLiteral("DataDictionaryValueListOther/33"))[0].value("tablename", ""),
                stored);
        }
        EXPECT_EQ(w.gridDataDictionary->Cells(3, 1), name);
        window.reset();
    }
}

} // namespace
