// The parameter values of an interface as the user edits them: 编辑参数值
// shows and writes what the service holds whatever was pasted on the page to
// try a request, keeps its labels and rows, and neither 编辑参数值 nor the
// parameter editor lets a "," or "&" into the interface's parameter text.
#include "DialogFixture.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FormInterfaceValue.h"
#include "dialogs/FormParamEdit.h"
#include "dialogs/InterfaceDialogRules.h"
#include "service/JsonText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTabWidget>
#include <QUrl>
#include <atomic>
#include <memory>

using testservice::Listener;
using testservice::Reply;

namespace {

class InterfaceValuesTest : public DialogTest {
protected:
    // The demo project on its interface page, `id` shown on parameter tab
    // `page` (0 get, 1 post, 2 headers).
    TFormMain& openOn(int id, int page)
    {
        TFormMain& w = openDemoProject();
        w.selectPage(2);
        w.initInterfaces();
        selectNode(w.TreeViewInterface, id, false);
        w.PageControlParam->setCurrentIndex(page);
        w.autoChangeParamTabindex = false;
        w.loadGridInterfaces();
        return w;
    }

    // 编辑参数值 from the page's popup item, held open.
    TFormInterfaceValue* openValues(TFormMain& w)
    {
        modal.then(hold());
        w.findChild<QAction*>(QStringLiteral("NEditValueIteface"))->trigger();
        return shownHeld<TFormInterfaceValue>();
    }

    // The pairs (code, value) that reached the service as value writes, in
    // order, each as "code=value".
    QStringList valueWrites() const
    {
        QStringList out;
        for (const auto& r : service.requests(Listener::Project))
            if (r.path().endsWith("/InterfacesDetailUpdateValue"))
                out << formValue(r.body, "code") + QLatin1Char('=')
                        + FormFunction->decodeChineseStr(formValue(r.body, "value"));
        return out;
    }
    QByteArray lastBody(const char* op) const
    {
        QByteArray body;
        for (const auto& r : service.requests(Listener::Project))
            if (r.path().endsWith(QByteArray("/") + op))
                body = r.body;
        return body;
    }
    int sent(const char* op) const
    {
        int n = 0;
        for (const auto& r : service.requests(Listener::Project))
            n += r.path().endsWith(QByteArray("/") + op);
        return n;
    }
    // Form member `key` of `body`, decoded as the service decodes it.
    static QString formValue(const QByteArray& body, const char* key)
    {
        for (const QByteArray& pair : body.split('&'))
            if (pair.startsWith(QByteArray(key) + "="))
                return QUrl::fromPercentEncoding(pair.mid(int(qstrlen(key)) + 1).replace('+', "%20"));
        return QStringLiteral("<none>");
    }

    // The stored parameters of interface 201 of `kind` as "code=value".
    QStringList stored(const char* kind)
    {
        QStringList out;
        for (const auto& r :
            store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("InterfacesDetail/201")])
            if (jsonText(r, "paramType") == QLatin1String(kind))
                out << jsonText(r, "code") + QLatin1Char('=') + jsonDecoded(r, "value");
        return out;
    }

    static QStringList column(const TJStringDataGrid& g, int col)
    {
        QStringList out;
        for (int r = g.FixedRows(); r < g.RowCount(); ++r)
            out << g.Cells(col, r);
        return out;
    }

    // A key as the user presses it, on the grid or its open cell editor.
    static void key(TJStringDataGrid& g, Qt::Key k, Qt::KeyboardModifiers m = {})
    {
        QWidget* target = g.EditorMode() ? static_cast<QWidget*>(g.InplaceEditor()) : &g;
        QTest::keyClick(target, k, m);
    }
    static void goTo(TJStringDataGrid& g, int col, int row)
    {
        g.setFocus();
        g.setCol(col);
        g.setRow(row);
    }
    // The cell's text replaced by `text`, typed into its cell editor and
    // ended with Enter.
    static void type(TJStringDataGrid& g, int col, int row, const QString& text)
    {
        goTo(g, col, row);
        key(g, Qt::Key_F2);
        ASSERT_TRUE(g.EditorMode());
        key(g, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : text) {
            if (ch.unicode() < 0x80) {
                QTest::keyClicks(g.InplaceEditor(), QString(ch));
                continue;
            }
            // As a Chinese input method hands over what it composed.
            QInputMethodEvent commit;
            commit.setCommitString(QString(ch));
            QApplication::sendEvent(g.InplaceEditor(), &commit);
        }
        key(g, Qt::Key_Return);
        ASSERT_FALSE(g.EditorMode());
    }
    static void paste(TJStringDataGrid& g, int col, int row, const QString& text)
    {
        goTo(g, col, row);
        QApplication::clipboard()->setText(text);
        key(g, Qt::Key_V, Qt::ControlModifier);
    }
};

// The user pastes on the page to try a request: a value over username's, and
// the code username over password's. Then, in 编辑参数值, username is set to
// the pasted text and password changed. Both go out, each under its own
// stored code; username's stored value is not overwritten by password's.
TEST_F(InterfaceValuesTest, TheValueEditorShowsAndWritesWhatIsStoredNotWhatWasPastedOnThePage)
{
    TFormMain& w = openOn(201, 1);
    const QStringList before = stored("post");
    ASSERT_EQ(before, QStringList({ "username=demo", "password=demo123" }));
    paste(*w.gridParamPost, 2, 1, QStringLiteral("pasted"));
    paste(*w.gridParamPost, 1, 2, QStringLiteral("username"));
    ASSERT_EQ(column(*w.gridParamPost, 1), QStringList({ "username", "username" }));
    ASSERT_EQ(column(*w.gridParamPost, 2), QStringList({ "pasted", "demo123" }));

    TFormInterfaceValue* v = openValues(w);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(column(*v->grid, 2), QStringList({ "username", "password" }));
    EXPECT_EQ(column(*v->grid, 3), QStringList({ "demo", "demo123" }));
    type(*v->grid, 3, 1, QStringLiteral("pasted"));
    type(*v->grid, 3, 2, QStringLiteral("newsecret"));
    v->ButtonOk->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(valueWrites(), QStringList({ "username=pasted", "password=newsecret" }));
    EXPECT_EQ(stored("post"), QStringList({ "username=pasted", "password=newsecret" }));
    EXPECT_EQ(column(*w.gridParamPost, 1), QStringList({ "username", "password" }));
    EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "pasted", "newsecret" }));
}

// The grid's keys reach only the values: the labels stay, no row is added,
// and a paste that runs past the last parameter says what it left out.
TEST_F(InterfaceValuesTest, TheValueEditorsKeysChangeOnlyValuesAndAddNoRow)
{
    struct Case {
        const char* what;
        std::function<void(TJStringDataGrid&)> keys;
        QStringList values; // shown afterwards
        QStringList told;
    };
    const Case cases[] = {
        { "Ctrl+A, then Delete",
            [](TJStringDataGrid& g) {
                goTo(g, 3, 1);
                key(g, Qt::Key_A, Qt::ControlModifier);
                key(g, Qt::Key_Delete);
            },
            { "", "" }, {} },
        { "Ctrl+A, then Ctrl+X",
            [](TJStringDataGrid& g) {
                goTo(g, 3, 1);
                key(g, Qt::Key_A, Qt::ControlModifier);
                key(g, Qt::Key_X, Qt::ControlModifier);
            },
            { "", "" }, {} },
        { "two lines pasted on password",
            [](TJStringDataGrid& g) { paste(g, 3, 2, QStringLiteral("u9\r\np9\r\n")); }, { "demo", "u9" },
            { "粘贴的行数超过了参数个数，多出的1行未粘贴！" } },
        { "a block pasted on username",
            [](TJStringDataGrid& g) { paste(g, 3, 1, QStringLiteral("a\tb\r\nc\td\r\ne\tf")); }, { "a", "c" },
            { "粘贴的行数超过了参数个数，多出的1行未粘贴！" } },
        { "two lines pasted into the open cell editor",
            [](TJStringDataGrid& g) {
                goTo(g, 3, 2);
                key(g, Qt::Key_F2);
                QApplication::clipboard()->setText(QStringLiteral("u9\r\np9"));
                key(g, Qt::Key_V, Qt::ControlModifier);
            },
            { "demo", "u9" }, { "粘贴的行数超过了参数个数，多出的1行未粘贴！" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        TFormMain& w = openOn(201, 1);
        TFormInterfaceValue* v = openValues(w);
        ASSERT_NE(v, nullptr);
        TJStringDataGrid& g = *v->grid;
        c.keys(g);
        if (g.EditorMode())
            key(g, Qt::Key_Return);
        EXPECT_EQ(g.RowCount(), 3);
        EXPECT_EQ(column(g, 1), QStringList({ "用户名", "密码" }));
        EXPECT_EQ(column(g, 2), QStringList({ "username", "password" }));
        EXPECT_EQ(column(g, 3), c.values);
        EXPECT_EQ(dialogs.texts(), c.told);
        const int writes = int(valueWrites().size());
        v->ButtonOk->click();
        EXPECT_TRUE(closed());
        QStringList expected;
        const QStringList codes { "username", "password" };
        const QStringList old { "demo", "demo123" };
        for (int k = 0; k < 2; ++k)
            if (c.values[k] != old[k])
                expected << codes[k] + QLatin1Char('=') + c.values[k];
        EXPECT_EQ(valueWrites().mid(writes), expected);
        EXPECT_EQ(stored("post"), QStringList({ "username=" + c.values[0], "password=" + c.values[1] }));
        // Back as it was for the next case.
        v = openValues(w);
        ASSERT_NE(v, nullptr);
        v->grid->setCells(3, 1, QStringLiteral("demo"));
        v->grid->setCells(3, 2, QStringLiteral("demo123"));
        v->ButtonOk->click();
        ASSERT_TRUE(closed());
        window.reset();
    }
}

// A tab with no parameter shows one empty row that belongs to none: nothing
// typed or pasted lands in it and 提交 sends nothing.
TEST_F(InterfaceValuesTest, ATabWithNoParameterTakesNoValue)
{
    TFormMain& w = openOn(201, 0);
    ASSERT_EQ(column(*w.gridParamGet, 1), QStringList({ "" }));
    TFormInterfaceValue* v = openValues(w);
    ASSERT_NE(v, nullptr);
    TJStringDataGrid& g = *v->grid;
    goTo(g, 3, 1);
    QTest::keyClicks(&g, QStringLiteral("typed"));
    if (g.EditorMode())
        key(g, Qt::Key_Return);
    paste(g, 3, 1, QStringLiteral("pasted"));
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(column(g, 3), QStringList({ "" }));
    v->ButtonOk->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(sent("InterfacesDetailUpdateValue"), 0);
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// password's write is refused and the page's read after it fails: username
// is stored, the user is told password is not. 提交 again sends password to
// the same interface and closes.
TEST_F(InterfaceValuesTest, ASecondSubmitAfterAPartSaveWhoseReadFailedSendsTheRest)
{
    TFormMain& w = openOn(201, 1);
    const auto failing = std::make_shared<std::atomic<bool>>(true);
    const auto writesSeen = std::make_shared<std::atomic<int>>(0);
    service.setBackend(
        [this, failing, writesSeen](const testservice::LoggedRequest& r) -> std::optional<Reply> {
            if (*failing && r.path().endsWith("/InterfacesDetailUpdateValue") && ++*writesSeen == 2)
                return Reply::json(R"({"code":"999"})");
            if (*failing && *writesSeen >= 2 && r.path().endsWith("/InterfacesList"))
                return Reply::json(R"({"code":"999"})");
            return store.handle(r);
        });
    TFormInterfaceValue* v = openValues(w);
    ASSERT_NE(v, nullptr);
    type(*v->grid, 3, 1, QStringLiteral("u2"));
    type(*v->grid, 3, 2, QStringLiteral("p2"));
    dialogs.clear();
    v->ButtonOk->click();
    ASSERT_FALSE(closed());
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("提交失败！未保存的参数：password")))
        << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(stored("post"), QStringList({ "username=u2", "password=demo123" }));
    EXPECT_EQ(column(*v->grid, 3), QStringList({ "u2", "p2" }));

    *failing = false;
    dialogs.clear();
    v->ButtonOk->click();
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(valueWrites(), QStringList({ "username=u2", "password=p2", "password=p2" }));
    EXPECT_EQ(stored("post"), QStringList({ "username=u2", "password=p2" }));
    EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "u2", "p2" }));
    store.attach(service);
}

// A value holding "," or "&" would split the interface's parameter text into
// other parameters: the save names the row and sends nothing of it. A
// refused or unanswered write stores nothing. Either way the editor stays
// with what was typed.
TEST_F(InterfaceValuesTest, TheValueEditorRefusesWhatWouldBreakTheParameterTextAndKeepsWhatWasTyped)
{
    Reply silent;
    silent.closeWithoutReply = true;
    struct Case {
        const char* what;
        QString username;
        std::optional<Reply> reply; // the service's answer to every value write
        const char* told;
    };
    const Case cases[] = {
        { "a comma and an ampersand", QStringLiteral("al,ice&x=1"), std::nullopt,
            "第1行（username）的值中不允许有“,”或“&”！" },
        { "a comma", QStringLiteral("a,b"), std::nullopt, "第1行（username）的值中不允许有“,”或“&”！" },
        { "an ampersand", QStringLiteral("x&y=1"), std::nullopt,
            "第1行（username）的值中不允许有“,”或“&”！" },
        { "refused", QStringLiteral("alice"), Reply::json(R"({"code":"999"})"),
            "提交失败！未保存的参数：username、password" },
        { "no reply", QStringLiteral("alice"), silent, "提交失败！未保存的参数：username、password" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        TFormMain& w = openOn(201, 1);
        if (c.reply)
            service.script(Listener::Project, "/tarnwick/InterfacesDetailUpdateValue", *c.reply);
        const int writes = sent("InterfacesDetailUpdateValue");
        TFormInterfaceValue* v = openValues(w);
        ASSERT_NE(v, nullptr);
        type(*v->grid, 3, 1, c.username);
        type(*v->grid, 3, 2, QStringLiteral("secret"));
        v->ButtonOk->click();
        ASSERT_FALSE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList({ c.told }));
        EXPECT_EQ(sent("InterfacesDetailUpdateValue") - writes, c.reply ? 1 : 0);
        EXPECT_EQ(column(*v->grid, 3), QStringList({ c.username, "secret" }));
        if (!c.reply) {
            EXPECT_EQ(QPoint(v->grid->Col(), v->grid->Row()), QPoint(3, 1));
        }
        EXPECT_EQ(stored("post"), QStringList({ "username=demo", "password=demo123" }));
        w.loadGridInterfaces();
        EXPECT_EQ(column(*w.gridParamPost, 1), QStringList({ "username", "password" }));
        EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "demo", "demo123" }));
        service.clearScripts();
        dialogs.answerYes();
        v->ButtonCancel->click();
        ASSERT_TRUE(closed());
        window.reset();
    }
}

// The parameter editor refuses a "," or "&" in any member the parameter
// text is built from, naming the row and the column, and sends nothing; a
// comma typed in a code goes out full-width, which the text keeps.
TEST_F(InterfaceValuesTest, TheParamEditorRefusesWhatWouldBreakTheParameterText)
{
    struct Case {
        int col;
        const char* typed;
        const char* told; // empty: saved
    };
    const Case cases[] = {
        { 2, "al,ice&x=1", "第1行的值中不允许有“,”或“&”！" },
        { 2, "a,b", "第1行的值中不允许有“,”或“&”！" },
        { 3, "用户&名", "第1行的说明中不允许有“,”或“&”！" },
        { 4, "decimal(10,2)", "第1行的类型中不允许有“,”或“&”！" },
        { 1, "user&name", "第1行的参数中不允许有“,”或“&”！" },
        { 33, "t_user.id,name", "第1行的取值中不允许有“,”或“&”！" },
        { 1, "user,name", "" },
    };
    TFormMain& w = openOn(201, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.clear();
        const int lists = sent("InterfacesDetailNewMuti");
        modal.then(hold());
        launch("TFormParamEdit");
        auto* e = held<TFormParamEdit>();
        ASSERT_NE(e, nullptr);
        ASSERT_EQ(column(*e->grid, 1), QStringList({ "username", "password" }));
        type(*e->grid, c.col, 1, QString::fromUtf8(c.typed));
        e->ButtonOk->click();
        if (*c.told) {
            ASSERT_FALSE(closed());
            EXPECT_EQ(dialogs.texts(), QStringList({ c.told }));
            EXPECT_EQ(sent("InterfacesDetailNewMuti"), lists);
            EXPECT_EQ(QPoint(e->grid->Col(), e->grid->Row()), QPoint(c.col, 1));
            EXPECT_EQ(e->grid->Cells(c.col, 1), QString::fromUtf8(c.typed));
            EXPECT_EQ(stored("post"), QStringList({ "username=demo", "password=demo123" }));
            delete e;
        } else {
            EXPECT_TRUE(closed());
            EXPECT_EQ(dialogs.texts(), QStringList());
            EXPECT_EQ(sent("InterfacesDetailNewMuti"), lists + 1);
            // On the wire the code holds the full-width comma only.
            const QString list = FormFunction->decodeChineseStr(
                formValue(lastBody("InterfacesDetailNewMuti"), "insertList"));
            EXPECT_TRUE(list.contains(QStringLiteral("\"code\":\"user，name\""))) << list.toStdString();
            EXPECT_FALSE(list.contains(QStringLiteral("user,name"))) << list.toStdString();
            EXPECT_EQ(column(*w.gridParamPost, 1), QStringList({ "user，name", "password" }));
            EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "demo", "demo123" }));
        }
    }
}

// A save the service refuses or leaves unanswered stores nothing; the editor
// stays with what was typed and says so.
TEST_F(InterfaceValuesTest, TheParamEditorKeepsWhatWasTypedWhenTheSaveIsRefusedOrUnanswered)
{
    Reply silent;
    silent.closeWithoutReply = true;
    const std::pair<const char*, Reply> cases[]
        = { { "refused", Reply::json(R"({"code":"999"})") }, { "no reply", silent } };
    TFormMain& w = openOn(201, 1);
    for (const auto& [what, reply] : cases) {
        SCOPED_TRACE(what);
        dialogs.clear();
        service.script(Listener::Project, "/tarnwick/InterfacesDetailNewMuti", reply);
        modal.then(hold());
        launch("TFormParamEdit");
        auto* e = held<TFormParamEdit>();
        ASSERT_NE(e, nullptr);
        type(*e->grid, 2, 1, QStringLiteral("alice"));
        e->ButtonOk->click();
        ASSERT_FALSE(closed());
        EXPECT_EQ(dialogs.texts().size(), 1);
        EXPECT_EQ(e->grid->Cells(2, 1), "alice");
        EXPECT_EQ(stored("post"), QStringList({ "username=demo", "password=demo123" }));
        EXPECT_EQ(column(*w.gridParamPost, 2), QStringList({ "demo", "demo123" }));
        service.clearScripts();
        delete e;
    }
}

TEST(InterfaceDialogRules, HeldParametersAreThoseOfTheRecordsTextWithACode)
{
    auto enc
        = [](const char* s) { return FormFunction->encodeChineseStr(QString::fromUtf8(s)).toStdString(); };
    const nlohmann::ordered_json record { { "parameterpost",
                                              enc("username,demo,用户名,varchar,,N,t&password,p") },
        { "parameterget", enc("") }, { "headers", enc(" , v ,x& k , v2 ") } };
    auto shown = [&](const char* kind) {
        QStringList out;
        for (const auto& p : interfacedialogs::heldParameters(record, QString::fromLatin1(kind)))
            out << p.code + '|' + p.name + '|' + p.value;
        return out;
    };
    EXPECT_EQ(shown("post"), QStringList({ "username|用户名|demo", "password||p" }));
    EXPECT_EQ(shown("get"), QStringList());
    EXPECT_EQ(shown("header"), QStringList({ "k||v2" }));
    EXPECT_TRUE(interfacedialogs::heldParameters(nlohmann::ordered_json::array(), "post").empty());
    for (const char* breaking : { "a,b", "a&b", ",", "&" })
        EXPECT_TRUE(interfacedialogs::breaksParameterText(QString::fromUtf8(breaking))) << breaking;
    for (const char* keeping : { "", "a b", "a，b", "a=b;c" })
        EXPECT_FALSE(interfacedialogs::breaksParameterText(QString::fromUtf8(keeping))) << keeping;
}

} // namespace
