/*
 * These tests open the dictionary dialogs on a demo project and follow a value from the input
 * fields to the service's store, the window's cached list, its tree and its grid. The selected
 * tree node steers much of it: dictionary 31 lies under the static root and holds entries, 33
 * under the dynamic root and holds a definition that points to a table. A test therefore selects
 * the page and node first, then queues what shall happen in the dialog, and launches it last.
 * Round trips get special care, since names are stored encoded but shown decoded, and quotes,
 * backslashes and line ends are treated differently by the single dialogs and the grid editors.
 */
#include "ListDialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/GridBatchEditor.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

using nlohmann::ordered_json;

namespace {

// The fixed time of the test run, which a new dictionary gets both as its creation and its update
// time.
const QString kNow = QStringLiteral("2026-12-12 09:30:15");

// The tool tips in the order of the buttons, so a comparison also checks that order. The dialog
// must have a tool bar named "ToolBar".
QStringList toolTexts(QWidget& d)
{
    QStringList texts;
    for (QAction* a : d.findChild<QToolBar*>("ToolBar")->actions())
        texts << a->toolTip();
    return texts;
}

} // namespace

TEST_F(ListDialogTest, ANewDictionaryGoesUnderTheRootOfTheSelectedNodeWithItsKind)
{
    TFormMain& w = openOn(kDictionaryPage);
    // Selecting a root or one of its dictionaries leads to the same place: the new one becomes a
    // child of the root, and its type is "0" under the static and "1" under the dynamic root.
    const struct {
        int select;
        const char* kind;
        int root;
    } cases[] = {
        { kStaticRoot, "0", kStaticRoot },
        { 31, "0", kStaticRoot }, // a static dictionary: beside it
        { kDynamicRoot, "1", kDynamicRoot },
        { 33, "1", kDynamicRoot },
    };
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.select);
        selectDictionary(w, c.select);
        const QString code = QStringLiteral("d%1").arg(i);
        // The quote and the blank make sure the name differs from its encoded form. The counter
        // moves on here, after the code was built from it, so both carry the same number.
        const QString name = QStringLiteral("新\"字典 %1").arg(i++);
        modal.then(fillAndOk({ { "EditCode", code }, { "EditName", name } }));
        launch("TFormNewDataDictionary", { { "sEditSign", "new" } });
        ASSERT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList());

        const int id = w.newDictionaryId;
        QTreeWidgetItem* n = w.TreeViewDictionary->Selected();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(TProjectTree::nodeData(n), id);
        EXPECT_EQ(TProjectTree::nodeImage(n), 3);
        ASSERT_NE(n->parent(), nullptr);
        EXPECT_EQ(TProjectTree::nodeData(n->parent()), c.root);
        // The new node is the last child of its root, as its entry is the last in the cached list.
        EXPECT_EQ(n->parent()->child(n->parent()->childCount() - 1), n);
        EXPECT_EQ(n->text(0), code + " " + name); // the demo's show setting "codename"

        const ordered_json& cached = (*w.gJsonDataDictionary)["data"].back();
        // Compared as whole text, so the order of the members counts too. The id is put in first,
        // and the other four in a single call: filling them one by one could take a percent code
        // of the encoded name for a place marker.
        EXPECT_EQ(QString::fromStdString(cached.dump()),
            QStringLiteral(
                R"({"datadictionaryid":"%1","code":"%2","name":"%3","type":"%4","ordernumber":"%1",)"
                R"("createtime":"%5","updatetime":"%5","base":"0","basetime":""})")
                .arg(id)
                .arg(code, functions.encodeChineseStr(name), c.kind, kNow));
        const ordered_json& stored = storeList("DataDictionaryList").back();
        EXPECT_EQ(testservice::Store::member(stored, "datadictionaryid"), QString::number(id));
        EXPECT_EQ(testservice::Store::member(stored, "type"), c.kind);
        // A new dictionary has no values yet, so rows left in the grid must be empty, with nothing
        // remaining from the dictionary selected before.
        for (int r = 1; r < w.gridDataDictionary->RowCount(); ++r)
            EXPECT_EQ(row(w.gridDataDictionary, r).join(""), "") << r;
    }
}

TEST_F(ListDialogTest, RenamingADictionaryLabelsItsNodeByTheShowSetting)
{
    TFormMain& w = openOn(kDictionaryPage);
    // The setting decides whether the label has the code, the name or both, and in which order. An
    // unknown setting such as "other" shows the name alone.
    const struct {
        const char* mode;
        const char* label;
    } cases[] = {
        { "code", "sex" },
        { "codename", "sex 性别 A" },
        { "namecode", "性别 A sex" },
        { "name", "性别 A" },
        { "other", "性别 A" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        w.gTreeDictionaryShowSign = c.mode;
        selectDictionary(w, 31);
        // The fields must be read before they are filled, so the step is written out: it notes the
        // dialog for text(), checks the code and then hands over to the usual filling.
        modal.then([this](QDialog& d) {
            dialog = &d;
            // Edit mode starts from the cached dictionary.
            EXPECT_EQ(text("EditCode"), "sex");
            return fillAndOk({ { "EditName", QStringLiteral("性别 A") } })(d);
        });
        launch("TFormNewDataDictionary", { { "sEditSign", "edit" } });
        ASSERT_TRUE(closed());
        EXPECT_EQ(dictionaryNode(w, 31)->text(0), QString::fromUtf8(c.label));
        // Dictionary 31 is the first in the list. The label shows the plain name while the cache
        // keeps the encoded one.
        const ordered_json* e = &(*w.gJsonDataDictionary)["data"][0];
        EXPECT_EQ(
            QString::fromStdString((*e)["name"].get<std::string>()), functions.encodeChineseStr("性别 A"));
        EXPECT_EQ(testservice::Store::member(storeList("DataDictionaryList")[0], "code"), "sex");
    }
    // One update for each show setting, and no new dictionary made by mistake.
    EXPECT_EQ(sent("DataDictionaryUpdate"), 5);
    EXPECT_EQ(sent("DataDictionaryNew"), 0);
}

TEST_F(ListDialogTest, SaveButtonsWaitForADictionaryOfTheirKind)
{
    TFormMain& w = openOn(kDictionaryPage);
    // Dialogs for entries need a static dictionary and dialogs for definitions a dynamic one; a
    // root will not do for either. A new dictionary can be made from a root, but with nothing
    // selected there is no root to put it under.
    const struct {
        const char* cls;
        const char* sign;
        int select; // 0: nothing selected
        bool enabled;
    } cases[] = {
        { "TFormNewDictionary", "new", 31, true },
        { "TFormNewDictionary", "new", 33, false },
        { "TFormNewDictionary", "new", kStaticRoot, false },
        { "TFormNewDictionaryOther", "edit", 33, true },
        { "TFormNewDictionaryOther", "edit", 31, false },
        { "TFormNewDictionaryOther", "edit", kDynamicRoot, false },
        { "TFormDataDictionaryEdit", "", 31, true },
        { "TFormDataDictionaryEdit", "", 33, false },
        { "TFormDataDictionaryEdit", "", kStaticRoot, false },
        { "TFormDataDictionaryEditOther", "", 33, true },
        { "TFormDataDictionaryEditOther", "", kDynamicRoot, false },
        { "TFormNewDataDictionary", "new", kDynamicRoot, true },
        { "TFormNewDataDictionary", "edit", kStaticRoot, false }, // a root is no dictionary
        { "TFormNewDataDictionary", "new", 0, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.select));
        if (c.select)
            selectDictionary(w, c.select);
        else
            w.TreeViewDictionary->setSelected(nullptr);
        // Counted before the launch, since an editor reads its list while it opens. Both kinds of
        // list are added up, so one check fits either editor.
        const int lists = sent("DataDictionaryValueList") + sent("DataDictionaryValueListOther");
        modal.then(hold());
        // The editors take no sign, and an empty one in the table means that the property is not
        // set at all.
        if (*c.sign)
            launch(c.cls, { { "sEditSign", c.sign } });
        else
            launch(c.cls);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(control<QPushButton>("ButtonOk")->isEnabled(), c.enabled);
        // The dialogs for a single record have no "应用" button, so this part runs for the grid
        // editors alone.
        if (auto* apply = control<QPushButton>("ButtonApplcation")) {
            EXPECT_EQ(apply->isEnabled(), c.enabled);
            // A disabled editor loads nothing either.
            EXPECT_EQ(
                sent("DataDictionaryValueList") + sent("DataDictionaryValueListOther") > lists, c.enabled);
        }
        delete dialog.data();
    }
    EXPECT_EQ(writes(), 0);
}

TEST_F(ListDialogTest, AnEntryIsAddedAndEditedFromTheDictionaryGrid)
{
    TFormMain& w = openOn(kDictionaryPage);
    selectDictionary(w, 31);
    modal.then(
        fillAndOk({ { "EditCode", "3" }, { "EditName", "未知\\“" }, { "MemoDesc", "第一行\n第二行😀" } }));
    launch("TFormNewDictionary", { { "sEditSign", "new" } });
    ASSERT_TRUE(closed());
    // The heading, the two entries of the demo and the new one.
    ASSERT_EQ(w.gridDataDictionary->RowCount(), 4);
    // The backslash and the typographic quote come back unchanged. The grid holds the description
    // with CR LF line ends and one more at its end, while the memo below shows it without the
    // final one.
    EXPECT_EQ(
        row(w.gridDataDictionary, 3).mid(1, 3), QStringList({ "3", "未知\\“", "第一行\r\n第二行😀\r\n" }));

    // Edit mode takes the current row of the grid; the memo shows its lines.
    w.gridDataDictionary->setRow(3);
    // The id is read before the edit, so the check after it proves that the same entry was changed
    // and no second one added.
    const QString id = w.gridDataDictionary->Cells(0, 3);
    modal.then([this](QDialog& d) {
        dialog = &d;
        EXPECT_EQ(text("MemoDesc"), "第一行\n第二行😀");
        return fillAndOk({ { "EditCode", "3b" } })(d);
    });
    launch("TFormNewDictionary", { { "sEditSign", "edit" } });
    ASSERT_TRUE(closed());
    EXPECT_EQ(row(w.gridDataDictionary, 3).mid(0, 4),
        QStringList({ id, "3b", "未知\\“", "第一行\r\n第二行😀\r\n" }));
    EXPECT_EQ(sent("DataDictionaryValueUpdate"), 1);
}

TEST_F(ListDialogTest, TheDefinitionDialogStartsFromTheGridAndSendsAQuotedTableCode)
{
    TFormMain& w = openOn(kDictionaryPage);
    selectDictionary(w, 33);
    // The dialog starts from the definition in the grid. Its table code is then given an ASCII
    // quote, which is kept as it is; the grid editor would turn it into “.
    modal.then([this](QDialog& d) {
        dialog = &d;
        EXPECT_EQ(text("EditTablecode"), "t_user");
        EXPECT_EQ(text("EditTablewhere"), "state = 1");
        EXPECT_EQ(text("MemoDesc"), "在用的用户");
        return fillAndOk({ { "EditTablecode", "t_\"x" }, { "EditTablewhere", "" }, { "MemoDesc", "" } })(d);
    });
    launch("TFormNewDictionaryOther", { { "sEditSign", "edit" } });
    ASSERT_TRUE(closed());
    EXPECT_EQ(row(w.gridDataDictionary, 1).mid(1, 5), QStringList({ "t_\"x", "id", "user_name", "", "" }));
}

TEST_F(ListDialogTest, TheEditorsLoadOnlyOnTheirPageAndTheDefinitionEditorSendsRowOne)
{
    TFormMain& w = openOn(kDictionaryPage);
    selectDictionary(w, 31);
    // The dictionary stays selected in the tree, but its page is no longer the current one, so the
    // editor opens with one empty row and asks the service for nothing.
    w.PageControl->setCurrentIndex(kErrorCodePage);
    const int lists = sent("DataDictionaryValueList");
    modal.then(hold());
    launch("TFormDataDictionaryEdit");
    auto* e = held<GridBatchEditor>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->grid->RowCount(), 2);
    EXPECT_EQ(row(e->grid, 1).join(""), "");
    EXPECT_EQ(sent("DataDictionaryValueList"), lists);
    delete e;

    w.PageControl->setCurrentIndex(kDictionaryPage);
    // Back on the page, the dynamic dictionary is selected so that the next editor has a
    // definition to load.
    selectDictionary(w, 33);
    modal.then(hold());
    launch("TFormDataDictionaryEditOther");
    e = held<GridBatchEditor>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(row(e->grid, 0), QStringList({ "id", "表代码", "id字段", "name字段", "where", "说明" }));
    EXPECT_EQ(row(e->grid, 1), QStringList({ "1", "t_user", "id", "user_name", "state = 1", "在用的用户" }));
    EXPECT_EQ(toolTexts(*e), QStringList({ "剪切", "复制", "粘贴", "全选" }));
    e->grid->setCells(4, 1, "a=\"b\"");
    // A second row is added by force, as this editor has no button for it. It must not be sent:
    // the main grid still has the heading and one row afterwards.
    e->grid->setRowCount(3);
    for (int c = 1; c <= 5; ++c)
        e->grid->setCells(c, 2, "second");
    e->ButtonApplcation->click();
    EXPECT_FALSE(closed()); // "应用" stays open
    EXPECT_EQ(w.gridDataDictionary->RowCount(), 2);
    // The quotes around b were turned into “ by the filter for sending, and the main grid shows
    // what was stored.
    EXPECT_EQ(row(w.gridDataDictionary, 1).mid(1, 5),
        QStringList({ "t_user", "id", "user_name", "a=“b“", "在用的用户" }));
    e->ButtonOk->click();
    EXPECT_TRUE(closed());
    // One request for "应用" and one for "提交".
    EXPECT_EQ(sent("DataDictionaryValueNewOther"), 2);
}

// The name field goes out encoded: the editor shows it decoded, so a second
// save sends what the first stored and the stored text stays as it is.
TEST_F(ListDialogTest, TheDefinitionEditorKeepsANonAsciiNameFieldThroughRoundTrips)
{
    TFormMain& w = openOn(kDictionaryPage);
    selectDictionary(w, 33);
    // A blank, a percent sign and a quote besides the Chinese letters: if the name were encoded
    // twice or decoded twice, the percent sign would give it away.
    const QString name = QStringLiteral("用户 名称%“");
    std::string stored;
    // The first round enters the name; the other two open the editor and save without a change.
    // Their stored text must equal that of the round before.
    for (int save = 0; save < 3; ++save) {
        SCOPED_TRACE(save);
        modal.then(hold());
        launch("TFormDataDictionaryEditOther");
        auto* e = held<GridBatchEditor>();
        ASSERT_NE(e, nullptr);
        if (save == 0) {
            EXPECT_EQ(e->grid->Cells(3, 1), "user_name"); // plain ASCII shows as stored
            e->grid->setCells(3, 1, name);
        } else {
            EXPECT_EQ(e->grid->Cells(3, 1), name);
        }
        e->ButtonOk->click();
        ASSERT_TRUE(closed());
        const auto& list = storeList(QStringLiteral("DataDictionaryValueListOther/33"));
        ASSERT_TRUE(list.is_array() && !list.empty());
        // A missing member gives an empty text, which the comparison below reports, instead of an
        // exception.
        const std::string now = list[0].value("tablename", std::string());
        EXPECT_EQ(QString::fromStdString(now), FormFunction->encodeChineseStr(name));
        if (save > 0) {
            EXPECT_EQ(now, stored);
        }
        stored = now;
    }
    EXPECT_EQ(sent("DataDictionaryValueNewOther"), 3);

    // The single definition dialog, opened from the page's row, does the same.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        // Nothing is filled in, so what is sent comes from the loaded fields alone.
        modal.then([this, &name](QDialog& d) {
            dialog = &d;
            EXPECT_EQ(text("EditTablename"), name);
            return fillAndOk({})(d);
        });
        launch("TFormNewDictionaryOther", { { "sEditSign", "edit" } });
        ASSERT_TRUE(closed());
        EXPECT_EQ(
            storeList(QStringLiteral("DataDictionaryValueListOther/33"))[0].value("tablename", std::string()),
            stored);
    }
}

TEST_F(ListDialogTest, ASavedEntryShowsInTheViewerByItsCode)
{
    TFormMain& w = openOn(kDictionaryPage);
    selectDictionary(w, 31);
    modal.then(hold());
    launch("TFormDataDictionaryEdit");
    auto* e = held<GridBatchEditor>();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->windowTitle(), "编辑字典");
    ASSERT_EQ(e->grid->RowCount(), 3);
    // The columns are id, code, name and description. The demo's second entry has an empty
    // description.
    EXPECT_EQ(row(e->grid, 2), QStringList({ "3102", "2", "女", "" }));
    EXPECT_EQ(toolTexts(*e),
        QStringList({ "增加", "插入", "删除", "剪切", "复制", "粘贴", "全选", "上移", "下移" }));
    QStringList popup;
    for (QAction* a : e->PopupMenuGrid->actions())
        popup << a->text();
    EXPECT_EQ(popup,
        QStringList(
            { "添加", "插入", "删除", "上移", "下移", "剪切", "复制", "复制为json串", "粘贴", "全选" }));

    e->findChild<QToolBar*>("ToolBar")->actions().front()->trigger(); // "增加"
    ASSERT_EQ(e->grid->RowCount(), 4);
    e->grid->setCells(1, 3, "9");
    // The quote is changed to “ on sending, while the backslash and the CR LF in the next cell
    // must arrive unchanged.
    e->grid->setCells(2, 3, "他\"们");
    e->grid->setCells(3, 3, "a\\b\r\nc");
    e->ButtonOk->click();
    ASSERT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    ASSERT_EQ(w.gridDataDictionary->RowCount(), 4);
    EXPECT_EQ(row(w.gridDataDictionary, 3).mid(1, 3), QStringList({ "9", "他“们", "a\\b\r\nc" }));

    // The viewer reads the dictionary's own values by its code.
    modal.then(hold());
    // The viewer gets its dictionary through the code "sex" and not through the selected node, so
    // its rows show what was really stored.
    launch("TFormShowDictionary", { { "sSelDictCode", "sex" } });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), "字典值");
    auto* g = dialog->findChild<TJStringDataGrid*>("grid");
    ASSERT_EQ(g->RowCount(), 4);
    EXPECT_EQ(row(g, 0), QStringList({ "id", "代码", "名称", "说明" }));
    EXPECT_EQ(row(g, 3).mid(1), QStringList({ "9", "他“们", "a\\b\r\nc" }));
    EXPECT_EQ(toolTexts(*dialog), QStringList({ "复制", "全选" }));
    // The viewer has no button to save with, and Escape closes it.
    EXPECT_EQ(control<QPushButton>("ButtonOk"), nullptr);
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

TEST_F(ListDialogTest, TheViewerWithAnUnknownOrUntrimmedCodeShowsOneEmptyRow)
{
    openDemoProject();
    // The code is sent as given: " sex" with its leading blank does not find the dictionary "sex".
    for (const char* code : { "nosuch", " sex" }) {
        SCOPED_TRACE(code);
        modal.then(hold());
        launch("TFormShowDictionary", { { "sSelDictCode", code } });
        ASSERT_NE(dialog, nullptr);
        auto* g = dialog->findChild<TJStringDataGrid*>("grid");
        EXPECT_EQ(g->RowCount(), 2);
        EXPECT_EQ(row(g, 1).join(""), "");
        control<QPushButton>("ButtonCancel")->click();
        EXPECT_TRUE(closed());
    }
    // Both codes were really asked for; finding nothing is no error and shows no message.
    EXPECT_EQ(sent("DataDictionaryValueListByCode"), 2);
    EXPECT_EQ(dialogs.texts(), QStringList());
}
