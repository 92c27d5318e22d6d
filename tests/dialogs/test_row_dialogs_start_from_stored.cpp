// A dialog opened on a row of a page grid starts from the row as stored, not
// from the cells the page shows: the grid's keys change shown cells (Delete,
// Ctrl+X, Ctrl+V) and send nothing, so a field the user did not touch in the
// dialog is saved as it is stored. Without a stored row to start from (the
// page's read failed) the dialog says so and sends nothing. 编辑参数值 opens on
// the parameter whose row the user pressed. Each case is the user's sequence
// through the main window, judged by what the service stored.
#include "ListDialogFixture.h"

#include "controls/GridPressSupport.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FormInterfaceValue.h"
#include "testservice/HostileReplies.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <QUrl>

using nlohmann::ordered_json;

namespace {

// The main window's pages and the interface page's sub-pages.
constexpr int kInterfaces = 2;
constexpr int kDictionaries = 3;
constexpr int kErrorCodes = 4;
constexpr int kPrompts = 5;
constexpr int kMockSubPage = 6;
constexpr int kPostSubPage = 1;

using gridtest::rightPressForPopup;

// Chooses an item of the open popup `menu` as the user can.
void choose(QMenu* menu, const char* text)
{
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(gridtest::chooseOffered(menu, QString::fromUtf8(text))) << "no popup or no item " << text;
}

QString decoded(const ordered_json& row, const char* key)
{
    const auto it = row.find(key);
    if (it == row.end() || !it->is_string())
        return QStringLiteral("<none>");
    // As the service decodes a form value: "+" is a blank.
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(it->get<std::string>()).replace('+', "%20"));
}

// One page grid, the row a dialog is opened on and the list that stores it.
struct RowDialog {
    const char* name;
    int page;
    int node; // the interface or dictionary clicked first; 0 for none
    MainGrid* TFormMain::*grid;
    const char* popup;
    const char* item; // the popup item that opens the dialog on the row
    int row;
    const char* list; // the store's list of the grid's rows
    const char* listRead; // the operation that reads it
    std::vector<const char*> keys; // the members compared, in order
};

const RowDialog kMock { "模拟返回 of login", kInterfaces, 201, &TFormMain::gridInterfacesMoni,
    "PopupMenuInterfaceMoni", "编辑", 1, "InterfacesDebugList/201", "InterfacesDebugList",
    { "name", "expressions", "returnvalue" } };
const RowDialog kValue { "a value of sex", kDictionaries, 31, &TFormMain::gridDataDictionary,
    "PopupMenuGridDictionary", "属性", 1, "DataDictionaryValueList/31", "DataDictionaryValueList",
    { "code", "name", "descs" } };
const RowDialog kDefinition { "the definition of 用户列表", kDictionaries, 33, &TFormMain::gridDataDictionary,
    "PopupMenuGridDictionary", "属性", 1, "DataDictionaryValueListOther/33", "DataDictionaryValueListOther",
    { "tablecode", "tableid", "tablename", "tablewhere", "descs" } };
const RowDialog kErrorCode { "error code 999", kErrorCodes, 0, &TFormMain::gridErrorCode,
    "PopupMenuGridErrorCode", "属性", 3, "ErrorCodeList", "ErrorCodeList", { "code", "descs" } };
const RowDialog kPrompt { "prompt P001", kPrompts, 0, &TFormMain::gridPrompt, "PopupMenuGridPrompt", "属性",
    1, "PromptList", "PromptList", { "code", "name", "descs" } };

class RowDialogsTest : public ListDialogTest {
protected:
    // The demo project shown on the page of `d`, its node clicked and the
    // grid's rows read (their read failing with `failure` when given).
    TFormMain& showPage(const RowDialog& d, const testservice::Reply* failure = nullptr)
    {
        TFormMain& w = openDemoProject();
        firstActivationDismissed(w);
        EXPECT_TRUE(testsupport::showActive(w));
        const auto failRead = [&] {
            if (failure)
                service.scriptOnce(
                    testservice::Listener::Project, QByteArray("/tarnwick/") + d.listRead, *failure);
        };
        if (d.page != kInterfacePage && d.page != kDictionaryPage)
            failRead();
        w.PageControl->setCurrentIndex(d.page);
        if (d.page == kDictionaryPage) {
            failRead();
            selectDictionary(w, d.node);
        } else if (d.page == kInterfacePage) {
            selectNode(w.TreeViewInterface, d.node, false);
            w.loadGridInterfaces();
            failRead();
            w.PageControlParam->setCurrentIndex(kMockSubPage);
        }
        return w;
    }

    // The stored row `row` of `d`'s list as "key=value|...", values decoded.
    QString stored(const RowDialog& d)
    {
        const ordered_json& list = storeList(QString::fromLatin1(d.list));
        const int i = d.page == kErrorCodePage ? 2 : 0; // 999 is the third error code
        if (!list.is_array() || int(list.size()) <= i)
            return QStringLiteral("<no row>");
        QStringList out;
        for (const char* key : d.keys)
            out << QString::fromLatin1(key) + '=' + decoded(list[std::size_t(i)], key);
        return out.join('|');
    }

    MainGrid& gridOf(TFormMain& w, const RowDialog& d) { return *(w.*d.grid); }
    QMenu* popupOf(TFormMain& w, const RowDialog& d)
    {
        return w.findChild<QMenu*>(QString::fromLatin1(d.popup));
    }

    // The dialog's item from the popup of a right press on cell (col, d.row).
    void openOnRow(TFormMain& w, const RowDialog& d, int col)
    {
        MainGrid& g = gridOf(w, d);
        rightPressForPopup(g, g.CellRect(col, d.row).center());
        choose(popupOf(w, d), d.item);
    }
};

struct KeyedCase {
    const RowDialog* dialog;
    int col; // the cell emptied by Delete on the page
    std::vector<std::pair<const char*, QString>> typed;
    const char* storedAfter;
};

} // namespace

// On each page the user clicks a cell of the row and presses Delete, which
// empties the cell the page shows, then opens the row's dialog from its popup
// and changes one other field. What is stored is the stored row with that one
// field changed: the emptied cell's member keeps its stored value (a memo's
// text ends its last line with CR LF, as every memo saved does).
TEST_F(RowDialogsTest, ADialogOnARowWhoseCellsTheKeysChangedSavesTheStoredRowWithWhatWasTyped)
{
    const KeyedCase cases[] = {
        { &kMock, 3, { { "EditName", "登录成功（演示）" } },
            "name=登录成功（演示）|expressions=username=demo|returnvalue={\"code\":\"001\",\"token\":\"t1\"}"
            "\r\n" },
        { &kValue, 3, { { "EditName", "男士" } }, "code=1|name=男士|descs=男性用户\r\n" },
        { &kDefinition, 4, { { "EditTablename", "login_name" } },
            "tablecode=t_user|tableid=id|tablename=login_name|tablewhere=state = 1|descs=在用的用户\r\n" },
        { &kErrorCode, 2, { { "EditCode", "998" } }, "code=998|descs=读写数据库错误\r\n" },
        { &kPrompt, 3, { { "EditName", "已保存" } }, "code=P001|name=已保存|descs=数据已保存。\r\n" },
    };
    // Value 1 of sex is stored with a description.
    storeList(QStringLiteral("DataDictionaryValueList/31"))[0]["descs"]
        = QUrl::toPercentEncoding(QStringLiteral("男性用户")).toStdString();
    for (const KeyedCase& c : cases) {
        const RowDialog& d = *c.dialog;
        SCOPED_TRACE(d.name);
        dialogs.clear();
        TFormMain& w = showPage(d);
        MainGrid& g = gridOf(w, d);
        ASSERT_FALSE(g.Cells(c.col, d.row).isEmpty());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.CellRect(c.col, d.row).center());
        QTest::keyClick(&g, Qt::Key_Delete);
        ASSERT_EQ(g.Cells(c.col, d.row), QString()) << "Delete emptied no shown cell";
        service.clearLog();

        modal.then(fillAndOk(c.typed));
        openOnRow(w, d, c.col);
        EXPECT_TRUE(closed()) << "the dialog stayed open";
        EXPECT_EQ(told(), QStringList());
        EXPECT_EQ(stored(d), QString::fromUtf8(c.storedAfter));
        window.reset();
    }
}

// The read behind the page fails: nobody answers, an HTML page comes, or the
// service refuses. The page shows no row. The row's dialog opens on nothing:
// the user is told the list could not be loaded, 确定 is off, and a click on
// it sends nothing. Where the page offers the dialog only on a row it read,
// none opens.
TEST_F(RowDialogsTest, WithoutTheStoredRowTheDialogSaysSoAndSendsNothing)
{
    testservice::Reply noReply;
    noReply.closeWithoutReply = true;
    const std::pair<const char*, testservice::Reply> failures[] = {
        { "no reply", noReply },
        { "html", hostile::htmlPage() },
        { "refused", testservice::Reply::json(R"({"code":"999"})") },
    };
    struct Case {
        const RowDialog* dialog;
        const char* item; // what the user chooses on the empty row
        bool opens;
    };
    const Case cases[] = {
        { &kMock, "编辑", true },
        { &kDefinition, "属性", false },
        { &kDefinition, "增加", true },
        { &kValue, "属性", false },
        { &kErrorCode, "属性", false },
        { &kPrompt, "属性", false },
    };
    for (const Case& c : cases)
        for (const auto& [failure, reply] : failures) {
            const RowDialog& d = *c.dialog;
            SCOPED_TRACE(std::string(d.name) + ", " + c.item + ", " + failure);
            const QString before = stored(d);
            TFormMain& w = showPage(d, &reply);
            MainGrid& g = gridOf(w, d);
            ASSERT_EQ(g.Cells(0, 1), QString()) << "the page shows a row it could not read";
            told();
            dialogs.clear();
            service.clearLog();

            // A dialog that opens where none should finds no driver: a failure.
            if (c.opens)
                modal.then(hold());
            rightPressForPopup(g, g.CellRect(1, 1).center());
            choose(popupOf(w, d), c.item);
            ASSERT_EQ(dialog != nullptr, c.opens);
            if (dialog) {
                auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("ButtonOk"));
                ASSERT_NE(ok, nullptr);
                EXPECT_FALSE(ok->isEnabled());
                EXPECT_EQ(told(), QStringList { loadfailure::kListUnloaded });
                ok->click();
                delete dialog.data();
            }
            EXPECT_EQ(writes() + sent("InterfacesDebugNew") + sent("InterfacesDebugUpdate"), 0);
            EXPECT_EQ(stored(d), before);
            window.reset();
        }
}

// getUser has no mock reply: its 模拟返回 tab shows one empty row. 编辑 there
// opens on nothing and says that no such item exists; a name and a condition
// typed there are not sent (no update of a reply with the id 0).
TEST_F(RowDialogsTest, EditOnTheEmptyRowOfAnInterfaceWithoutMockRepliesSendsNothing)
{
    RowDialog d = kMock;
    d.node = 202;
    TFormMain& w = showPage(d);
    MainGrid& g = gridOf(w, d);
    ASSERT_EQ(w.shownMockInterfaceId(), QStringLiteral("202"));
    ASSERT_EQ(g.Cells(0, 1), QString());
    told();
    dialogs.clear();
    service.clearLog();
    modal.then(hold());
    openOnRow(w, d, 1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(told(), QStringList { QStringLiteral("对象不存在！") });
    auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("ButtonOk"));
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->isEnabled());
    fill(*dialog, { { "EditName", "未登录" }, { "EditExpressions", "token=" } });
    ok->click();
    EXPECT_EQ(sent("InterfacesDebugNew") + sent("InterfacesDebugUpdate"), 0);
}

// 编辑参数值 from the popup of a right press on password's row opens with
// password's value current, so what the user types goes into it; after a
// press below the rows it opens on the first row. 提交 stores the typed value
// there and nowhere else.
TEST_F(RowDialogsTest, TheValueEditorOpensOnTheParameterPressed)
{
    struct Case {
        const char* name;
        int pressedRow; // 0: below the last row
        QStringList stored;
    };
    const Case cases[] = {
        { "password's row", 2, { "username=demo", "password=pw2" } },
        { "below the rows", 0, { "username=pw2", "password=demo123" } },
    };
    const auto seeded = store.project(testservice::demo::kProjectCode)->lists;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store.project(testservice::demo::kProjectCode)->lists = seeded;
        TFormMain& w = openOn(kInterfacePage);
        firstActivationDismissed(w);
        ASSERT_TRUE(testsupport::showActive(w));
        selectNode(w.TreeViewInterface, 201, false);
        w.PageControlParam->setCurrentIndex(kPostSubPage);
        w.autoChangeParamTabindex = false;
        w.loadGridInterfaces();
        MainGrid& g = *w.gridParamPost;
        ASSERT_EQ(g.Cells(1, 2), QStringLiteral("password"));
        const QRect last = g.CellRect(1, g.RowCount() - 1);
        const QPoint at = c.pressedRow ? g.CellRect(2, c.pressedRow).center()
                                       : QPoint(last.center().x(), last.bottom() + 20);
        modal.then(hold());
        rightPressForPopup(g, at);
        choose(w.findChild<QMenu*>(QStringLiteral("PopupMenuInterfaceParam")), "编辑参数值");
        auto* v = shownHeld<TFormInterfaceValue>();
        ASSERT_NE(v, nullptr);
        TJStringDataGrid& e = *v->grid;
        e.setFocus();
        QTest::keyClick(&e, Qt::Key_F2);
        ASSERT_TRUE(e.EditorMode());
        QTest::keyClick(e.InplaceEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(e.InplaceEditor(), QStringLiteral("pw2"));
        QTest::keyClick(e.InplaceEditor(), Qt::Key_Return);
        QTest::mouseClick(v->ButtonOk, Qt::LeftButton);
        EXPECT_TRUE(closed());
        QStringList stored;
        for (const auto& r :
            store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("InterfacesDetail/201")])
            if (decoded(r, "paramType") == QLatin1String("post"))
                stored << decoded(r, "code") + '=' + decoded(r, "value");
        EXPECT_EQ(stored, c.stored);
        window.reset();
    }
}
