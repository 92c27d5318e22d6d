// The request sender against the test service's echo server, and the search
// in its reply box.
#include "MainWindowFixture.h"
#include "controls/FindDialog.h"
#include "mainwindow/SenderRules.h"
#include "testservice/EchoServer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Sends requests from the interface page to a local echo server and compares what arrived with
// what was typed, and what the reply views show with what came back. A test first shows an
// interface, because the sender refuses to send without one, then sets the method and address and
// presses the button. The raw reply is held in current_sel; the type box decides whether it
// appears as text, JSON or a page. Other tests cover the stored address choice, the search in the
// reply box and the wrapping rule. Window cases reset the window before opening another.
class SenderTest : public MainWindowTest {
protected:
    // Fills a name and value grid. Row 0 is the heading, so the data starts at row 1 and the row
    // count is one more than the pairs. The old cells are cleared first, so that a shorter list
    // leaves nothing behind.
    static void setRows(MainGrid* grid, const std::vector<std::pair<QString, QString>>& rows)
    {
        grid->ClearData();
        grid->setRowCount(int(rows.size()) + 1);
        for (int r = 0; r < int(rows.size()); ++r) {
            grid->setCells(1, r + 1, rows[r].first);
            grid->setCells(2, r + 1, rows[r].second);
        }
    }
    // Sends `method` to `path` of the echo server; the last request it got.
    testservice::LoggedRequest sendTo(TFormMain& w, const QString& method, const QString& path)
    {
        w.ComboBoxInterfactype->setCurrentText(method);
        // The address is set after the method, because choosing a method can rebuild the address
        // box.
        w.EditUrl->setText(echo.baseAddress() + path);
        w.ButtonSend->click();
        const auto got = echo.requests();
        // The log is not cleared here. If this call sent nothing, the last request of an earlier
        // call is returned, and an empty one only when the log has none at all.
        return got.empty() ? testservice::LoggedRequest() : got.back();
    }
    // The interface page showing interface `id` (getUser unless named), as a
    // click in the tree shows it: the sender calls the interface shown.
    static void showInterface(TFormMain& w, int id = 202)
    {
        w.selectPage(2);
        w.initInterfaces();
        // The selection alone does not show the interface; the Click signal after it does.
        selectNode(w.TreeViewInterface, id, false);
        emit w.TreeViewInterface->Click();
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // the wrong interface.
        ASSERT_EQ(w.shownInterfaceId(), QString::number(id));
    }
    // Header names are compared without regard to case and the first match wins. The marker for a
    // missing header keeps it apart from one that came with an empty value.
    static QByteArray header(const testservice::LoggedRequest& r, const QByteArray& name)
    {
        for (const auto& [n, v] : r.headers)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        return "<absent>";
    }

    // A member, so every test has its own server and starts with an empty log.
    testservice::EchoServer echo;
};

} // namespace

// Sends the same headers and form with four methods. The grids are filled once, which also shows
// that sending does not change them.
TEST_F(SenderTest, RequestsCarryTheAddressHeadersAndFormAsTyped)
{
    TFormMain& w = openDemoProject();
    showInterface(w);
    w.ComboBoxSelType->setCurrentText("text");
    // The value of X-Empty is blanks alone, and such a header is expected to be left out
    // altogether.
    setRows(w.gridHeaders, { { "TerminalSource", "client" }, { "X-Empty", "  " }, { "X-Name", "张三" } });
    setRows(w.gridParamPost, { { "name", "张 三" }, { "blank", "" }, { "a", "1&2" } });
    // The form as it must arrive: UTF-8 bytes in percent form, a blank as "+", and the "&" inside
    // a value as %26 so that it does not start a new field. The field "blank" has no value and is
    // left out.
    const QByteArray form = "name=%E5%BC%A0+%E4%B8%89&a=1%262";
    struct Case {
        const char* method;
        // With the box checked, TerminalSource arrives as "app" whatever the grid says. Unchecked,
        // the grid's "client" goes through.
        bool app;
        const char* contentType;
        QByteArray body;
    } cases[] = {
        { "GET", true, "application/x-www-form-urlencoded; charset=utf-8;", "" },
        { "POST", false, "application/x-www-form-urlencoded; Charset=UTF-8", form },
        { "PUT", false, "application/x-www-form-urlencoded; Charset=UTF-8", form },
        { "DELETE", false, "<absent>", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        w.CheckBoxApp->setChecked(c.app);
        const auto r = sendTo(w, c.method, "user/get info?a=1");
        EXPECT_EQ(r.method, c.method);
        // The blank in the path is escaped as %20, not as the "+" used in the form, and the query
        // is left as typed.
        EXPECT_EQ(r.target, "/user/get%20info?a=1");
        EXPECT_EQ(header(r, "Content-Type"), c.contentType);
        EXPECT_EQ(header(r, "TerminalSource"), c.app ? "app" : "client");
        EXPECT_EQ(header(r, "X-Empty"), "<absent>");
        EXPECT_EQ(header(r, "X-Name"), QStringLiteral("张三").toUtf8());
        // GET and DELETE carry no body although the form grid is filled.
        EXPECT_EQ(r.body, c.body);
        // The echo is shown as text, whole.
        EXPECT_TRUE(w.current_sel.startsWith(QStringLiteral("{\"method\":\"%1\"").arg(c.method)))
            << w.current_sel.toStdString();
        EXPECT_EQ(w.RichEditSel->toPlainText(), w.current_sel);
        // Sending brings the page with index 5 to the front.
        EXPECT_EQ(w.PageControlParam->currentIndex(), 5);
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

namespace {

// Takes one request on 127.0.0.1 and keeps its bytes exactly as they came.
class RawCatcher {
public:
    // The address is left with port 0, so the system picks a free port and getsockname reads it
    // back. The socket listens before the thread starts, so a client that connects at once is
    // queued and not refused.
    RawCatcher()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr {};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(m_fd, 1) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            throw std::runtime_error("cannot listen");
        m_port = ntohs(addr.sin_port);
        // The thread serves a single connection, so the test can send and wait for the reply in
        // its own thread.
        m_thread = std::thread([this] {
            const int c = ::accept(m_fd, nullptr, nullptr);
            if (c < 0)
                return;
            char buf[4096];
            // Reads until the blank line that ends the headers, since one recv may bring only a
            // part of them. A body is not waited for, which is enough for a GET. A closed
            // connection or an error ends the loop with what came so far.
            while (!m_bytes.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(c, buf, sizeof buf, 0);
                if (n <= 0)
                    break;
                m_bytes.append(buf, n);
            }
            // The length of 2 matches the body "ok". The array also holds the closing zero byte,
            // which sizeof counts and the send below leaves out.
            const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(c, reply, sizeof reply - 1, 0);
            ::close(c);
        });
    }
    // If no request ever came, the thread still waits in accept. The shutdown wakes it, so that
    // the join can end. The descriptor is closed after the join, when the thread no longer uses
    // it.
    ~RawCatcher()
    {
        ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        ::close(m_fd);
    }
    int port() const { return m_port; }
    // What came, once the request has been answered.
    QByteArray bytes()
    {
        // The thread writes the bytes without a lock, so they are read after it has ended. Called
        // before a request was sent, this would wait for one.
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    int m_fd = -1;
    int m_port = 0;
    // Written by the thread and read by the test after the join.
    QByteArray m_bytes;
    std::thread m_thread;
};

} // namespace

// Once the page no longer shows an interface (刷新, another interface that
// could not be read, another project, a folder clicked, the tree reloaded
// empty), a new address or method rebuilds the address without it, and 发送
// sends nothing: neither to the interface shown before nor to the bare
// address.
TEST_F(SenderTest, AfterTheShownInterfaceIsGoneANewAddressOrMethodSendsNothingToIt)
{
    // The ways in which the page can lose its interface. They must all end in the same state,
    // which is checked once below the switch.
    enum class Gone { Refresh, FailedLoad, OtherProject, Folder, TreeEmptied };
    struct Case {
        const char* name;
        Gone gone;
        bool retypeAddress; // else a new method
        // The method in the box at the end. Typing an address leaves the POST that the emptied
        // page falls back to; the other cases choose GET.
        const char* method;
    } cases[] = {
        { "refresh, address typed", Gone::Refresh, true, "POST" },
        { "refresh, method chosen", Gone::Refresh, false, "GET" },
        { "failed load, address typed", Gone::FailedLoad, true, "POST" },
        { "failed load, method chosen", Gone::FailedLoad, false, "GET" },
        { "another project, address typed", Gone::OtherProject, true, "POST" },
        { "folder, method chosen", Gone::Folder, false, "GET" },
        { "tree reloaded empty, method chosen", Gone::TreeEmptied, false, "GET" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = openDemoProject();
        w.selectPage(2);
        w.initInterfaces();
        w.ComboBoxSelType->setCurrentText("text");
        QLineEdit* address = w.ComboBoxIp->lineEdit();
        address->clear();
        // The address is typed key by key, so that it passes through the box's handling of user
        // input as a real address would.
        QTest::keyClicks(address, echo.baseAddress());
        // getUser, a GET at user/: the page and the sender take it up.
        selectNode(w.TreeViewInterface, 202, false);
        emit w.TreeViewInterface->Click();
        // The interface's path and query are joined to the typed address. This is the state that
        // must be gone afterwards.
        ASSERT_EQ(w.EditUrl->text(), echo.baseAddress() + "user/getUser?userid=1");
        ASSERT_EQ(w.ComboBoxInterfactype->currentText(), "GET");

        switch (c.gone) {
        case Gone::Refresh: w.findChild<QToolButton*>("SpeedButtonRefreshPage")->click(); break;
        case Gone::FailedLoad:
            // The reply fails once, for the interface 201 clicked next. The page must not fall
            // back to 202, which it showed before.
            service.scriptOnce(testservice::Listener::Project, "/tarnwick/InterfacesList",
                testservice::Reply::json(R"({"code":"999"})"));
            selectNode(w.TreeViewInterface, 201, false);
            emit w.TreeViewInterface->Click();
            break;
        case Gone::OtherProject:
            // The answer to the project dialog is queued first, because the action opens the
            // dialog and waits for it.
            modal.then(openProject(testservice::demo::kShopName));
            w.findChild<QAction*>("N2")->trigger();
            ASSERT_EQ(w.gProjectId, testservice::demo::kShopCode);
            break;
        case Gone::Folder:
            selectNode(w.TreeViewInterface, 21, true);
            emit w.TreeViewInterface->Click();
            break;
        case Gone::TreeEmptied:
            // The tree loses its items, so there is no node left that the page could return to.
            service.scriptOnce(testservice::Listener::Project, "/tarnwick/InterfacesFolderList",
                testservice::Reply::json(R"({"code":"ok","data":[]})"));
            w.findChild<QToolButton*>("SpeedButtonRefreshPage")->click();
            ASSERT_EQ(w.TreeViewInterface->topLevelItemCount(), 0);
            break;
        }
        EXPECT_TRUE(w.EditUrl->text().isEmpty());
        EXPECT_TRUE(w.current_Interfacecode.isEmpty());
        EXPECT_TRUE(w.current_InterfacePath.isEmpty());
        // The method falls back to POST as well, although the interface shown before was a GET.
        EXPECT_EQ(w.ComboBoxInterfactype->currentText(), "POST");

        if (c.retypeAddress) {
            address->clear();
            QTest::keyClicks(address, echo.baseAddress());
        } else {
            const int get = w.ComboBoxInterfactype->findText("GET");
            w.ComboBoxInterfactype->setCurrentIndex(get);
            // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so
            // the signal is sent by hand.
            emit w.ComboBoxInterfactype->activated(get);
        }
        // The address alone, without "user/getUser" or its query.
        EXPECT_EQ(w.EditUrl->text(), echo.baseAddress());
        // No interface shown, none to call: nothing is sent, and the user is
        // told why.
        echo.clearLog();
        // Cleared just before the click, so that the request count and the message belong to this
        // click.
        dialogs.clear();
        w.ButtonSend->click();
        EXPECT_TRUE(echo.requests().empty());
        EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("请先选择接口！") });
        EXPECT_EQ(w.ComboBoxInterfactype->currentText(), c.method);
        window.reset();
        dialogs.clear();
    }
}

TEST_F(SenderTest, EachHeaderGoesAsNameColonValueWithNoBlank)
{
    TFormMain& w = openDemoProject();
    showInterface(w);
    w.ComboBoxSelType->setCurrentText("text");
    setRows(
        w.gridHeaders, { { "TerminalSource", "client" }, { "X-Name", " two  words" }, { "X-Empty", "" } });
    w.CheckBoxApp->setChecked(true);
    // The bytes are caught raw because a parsed header has lost the blank after the colon, which
    // is what this test is about.
    RawCatcher raw;
    w.ComboBoxInterfactype->setCurrentText("GET");
    w.EditUrl->setText(QStringLiteral("http://localhost:%1/a").arg(raw.port()));
    w.ButtonSend->click();
    EXPECT_EQ(w.current_sel, "ok");
    // Read after the click, when the request has been answered and the thread can end.
    const QByteArray bytes = raw.bytes();
    EXPECT_TRUE(bytes.startsWith("GET /a HTTP/1.1\r\n")) << bytes.toStdString();
    // Nothing stands between colon and value, and the checked box has replaced "client" by "app".
    EXPECT_TRUE(bytes.contains("\r\nTerminalSource:app\r\n")) << bytes.toStdString();
    // The one blank after the colon is the first character of the typed value. The two blanks
    // inside it are kept as well.
    EXPECT_TRUE(bytes.contains("\r\nX-Name: two  words\r\n")) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("X-Empty")) << bytes.toStdString();
}

// A long form can be tried against the echo server: one as long as the
// longest reply the sender shows whole comes back whole in the echo; a longer
// one is refused.
TEST_F(SenderTest, AFormAsLongAsTheLongestReplyShownIsEchoedWhole)
{
    TFormMain& w = openDemoProject();
    showInterface(w);
    w.ComboBoxSelType->setCurrentText("text");
    const QString url = echo.baseAddress() + QStringLiteral("user/save");
    // Three lengths: 8193 bytes, the limit itself, and one byte beyond it, which must be refused
    // with 413.
    const struct {
        qsizetype bytes;
        int status;
    } cases[]
        = { { 8 * 1024 + 1, 200 }, { sender::kShownReplyBytes, 200 }, { sender::kShownReplyBytes + 1, 413 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // "a=" and the value: a body of exactly c.bytes.
        const std::vector<sender::Row> rows { { "a", QString(c.bytes - 2, QLatin1Char('x')) } };
        const QByteArray body = "a=" + QByteArray(c.bytes - 2, 'x');
        setRows(w.gridParamPost, rows);
        dialogs.clear();
        echo.clearLog();
        w.ComboBoxInterfactype->setCurrentText("POST");
        w.EditUrl->setText(url);
        w.ButtonSend->click();
        // A refused form is reported with the same message as a lost connection.
        const QStringList said
            = c.status == 200 ? QStringList() : QStringList { QStringLiteral("连接网络失败！") };
        EXPECT_EQ(dialogs.texts(), said);
        // The refused request does not appear in the server's log, so the count is 0 and not 1.
        ASSERT_EQ(echo.requests().size(), c.status == 200 ? 1u : 0u);
        if (c.status == 200) {
            EXPECT_EQ(echo.requests().back().body, body);
            EXPECT_TRUE(w.current_sel.startsWith(QStringLiteral("{\"method\":\"POST\""))) << c.bytes;
        }

        // The whole echo, past what the reply box shows.
        const HttpResponse echoed
            = HttpTransport::instance().send(sender::buildRequest("POST", url, {}, rows, false));
        ASSERT_EQ(echoed.status, c.status);
        if (c.status == 200) {
            // The last argument turns exceptions off. Text that cannot be parsed gives a value
            // that is no object, and the next check reports it.
            const auto json = nlohmann::ordered_json::parse(echoed.body.toStdString(), nullptr, false);
            ASSERT_TRUE(json.is_object());
            EXPECT_EQ(json.value("body", std::string()), body.toStdString());
        }
    }
}

// Runs the same list of replies in the text view and in the page view. Each case names its
// address, the messages expected and a check on the text that is kept.
TEST_F(SenderTest, FailuresAndAwkwardRepliesShowAMessageOrText)
{
    TFormMain& w = openDemoProject();
    showInterface(w);
    w.ComboBoxSelType->setCurrentText("text");
    const QString failed = QStringLiteral("连接网络失败！");
    struct Case {
        const char* name;
        QString url;
        QStringList messages;
        std::function<void(const QString&)> check;
    } cases[] = {
        { "error status: its body as text", echo.baseAddress() + "x/status/500", { failed },
            [](const QString& s) { EXPECT_EQ(s, QStringLiteral("服务器错误 500")); } },
        { "refused connection", "http://localhost:1/x", { failed },
            [](const QString& s) { EXPECT_EQ(s, ""); } },
        { "unknown scheme", "file:///etc/hostname", { failed }, [](const QString& s) { EXPECT_EQ(s, ""); } },
        { "no host", "http:///user/get", { failed }, [](const QString& s) { EXPECT_EQ(s, ""); } },
        { "charset named by the reply", echo.baseAddress() + "x/gbk", {},
            [](const QString& s) { EXPECT_EQ(s, QStringLiteral("中文回复")); } },
        { "empty body", echo.baseAddress() + "x/empty", {}, [](const QString& s) { EXPECT_EQ(s, ""); } },
        { "cut short, connection closed", echo.baseAddress() + "x/cut/100000", { failed },
            [](const QString& s) { EXPECT_EQ(s, ""); } },
        { "silent past the read time-out", echo.baseAddress() + "x/silent", { failed },
            [](const QString& s) { EXPECT_EQ(s, ""); } },
        { "binary bytes", echo.baseAddress() + "x/binary", {},
            [](const QString& s) { EXPECT_GE(s.size(), 128); } },
        { "fifty megabytes: the start and a note", echo.baseAddress() + "x/big/52428800", {},
            [](const QString& s) {
                EXPECT_TRUE(s.startsWith(QString(1000, QLatin1Char('x'))));
                // The kept text is cut at the limit, with fewer than 200 characters to spare for
                // the note. The note names the full size, 50 * 1024 * 1024 = 52428800.
                EXPECT_LT(s.size(), sender::kShownReplyBytes + 200);
                EXPECT_TRUE(s.contains(QStringLiteral("52428800"))) << s.right(100).toStdString();
            } },
    };
    // The page view shows a reply as a page, a failure in the text box.
    for (const char* type : { "text", "html" }) {
        w.ComboBoxSelType->setCurrentText(type);
        const bool page = QLatin1String(type) == QLatin1String("html");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(type) + ": " + c.name);
            dialogs.clear();
            // A leftover from before: a failure that should give an empty reply must clear it, not
            // leave it standing.
            w.current_sel = QStringLiteral("previous reply");
            w.ComboBoxInterfactype->setCurrentText("GET");
            w.EditUrl->setText(c.url);
            w.send();
            EXPECT_EQ(dialogs.texts(), c.messages);
            c.check(w.current_sel);
            // Text always goes to the box; in the page view a failure does so too. The two checks
            // below ask that exactly one of the views is visible.
            const bool inBox = !page || !c.messages.isEmpty();
            EXPECT_EQ(w.RichEditSel->isHidden(), !inBox);
            EXPECT_EQ(w.PanelWebBrowser->isHidden(), inBox);
            // The box may show control bytes its own way.
            if (inBox && QString(c.name) != QLatin1String("binary bytes")) {
                EXPECT_EQ(w.RichEditSel->toPlainText(), w.current_sel);
            }
            if (!inBox && QString(c.name) != QLatin1String("binary bytes")) {
                // A page joins blanks and line breaks when it is laid out, so both sides are
                // reduced to single blanks before they are compared.
                EXPECT_EQ(w.WebBrowser->toPlainText().simplified(), w.current_sel.simplified());
            }
        }
    }
}

// Shows one reply in several forms. Changing the type and calling chageSelType shows the held
// reply again, without a new request.
TEST_F(SenderTest, TheReplyShowsAsJsonTextOrHtml)
{
    TFormMain& w = openDemoProject();
    showInterface(w);
    w.ComboBoxSelType->setCurrentText("json");
    sendTo(w, "GET", "user/get");
    // Kept from before the next steps, so that the text view can be compared with exactly what was
    // received.
    const QString raw = w.current_sel;
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    // Laid out by the service, the same members.
    const QString formatted = w.RichEditSel->toPlainText();
    EXPECT_TRUE(formatted.contains("\n    \"method\": \"GET\"")) << formatted.toStdString();
    // With the white space removed on both sides the two must be equal: formatting may add blanks
    // and line breaks but not change or reorder members.
    EXPECT_EQ(
        QString(formatted).remove(QRegularExpression("\\s")), QString(raw).remove(QRegularExpression("\\s")));

    w.ComboBoxSelType->setCurrentText("text");
    w.chageSelType();
    // Back to the received text, so the formatting did not overwrite the held reply.
    EXPECT_EQ(w.RichEditSel->toPlainText(), raw);

    w.ComboBoxSelType->setCurrentText("html");
    sendTo(w, "GET", "page.html");
    EXPECT_TRUE(w.RichEditSel->isHidden());
    EXPECT_FALSE(w.PanelWebBrowser->isHidden());
    EXPECT_TRUE(w.WebBrowser->toPlainText().contains(QStringLiteral("这是测试服务返回的 HTML 页面。")))
        << w.WebBrowser->toPlainText().toStdString();

    // Not JSON: the message, and the text stays as received.
    w.ComboBoxSelType->setCurrentText("json");
    // The held reply is still the HTML page, which is not JSON. The text box has to come back for
    // it, since the page view was the one showing.
    w.chageSelType();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("json格式不正确！") });
    EXPECT_EQ(w.RichEditSel->toPlainText(), w.current_sel);
    EXPECT_FALSE(w.RichEditSel->isHidden());
}

TEST_F(SenderTest, OnlyTheUsersOwnAddressChoiceIsStored)
{
    // The stored list has blanks around an entry and an entry of blanks alone. Two addresses
    // remain after trimming, and they follow the project's own address in the box.
    writeConfig({ { "postip", " http://mine:1/ , ,http://mine:2/" }, { "postipindex", "1" } });
    TFormMain& w = start();
    ASSERT_EQ(FormHttp->login(testservice::demo::kUser, testservice::demo::kPassword, w.gVersion), "001");
    modal.then(openProject(testservice::demo::kProjectName));
    w.findChild<QAction*>("N2")->trigger();
    // One address of the project plus the two stored ones, so the indexes 1 and 2 are the user's
    // own.
    EXPECT_EQ(w.ComboBoxIp->count(), 3);
    EXPECT_EQ(w.ComboBoxIp->currentText(), "http://mine:1/");
    w.loadIp();
    // Filling the box again sets its current entry from code. That must not be stored as if the
    // user had chosen it.
    EXPECT_EQ(config("postipindex"), "1");

    QTest::keyClicks(w.ComboBoxIp->lineEdit(), "x");
    // The added letter makes the text match no entry, and that is stored as -1.
    EXPECT_EQ(config("postipindex"), "-1");
    EXPECT_TRUE(w.EditUrl->text().startsWith(w.ComboBoxIp->currentText()));
    w.ComboBoxIp->lineEdit()->clear();
    QTest::keyClicks(w.ComboBoxIp->lineEdit(), "http://mine:2/");
    // Typing the whole of an entry counts as choosing it: the text equals the third entry, which
    // is index 2.
    EXPECT_EQ(config("postipindex"), "2");

    w.CheckBoxApp->click();
    // The box is clicked, not set, because the stored value must follow the user's action.
    EXPECT_EQ(config("appterminal"), w.CheckBoxApp->isChecked() ? "1" : "0");
    EXPECT_EQ(w.gAppTerminal, config("appterminal"));
}

// The address the user chose is the one every project open and every start
// shows, and the one 发送 goes to: chosen from the list, typed as an entry
// of the list, or typed as no entry (then no address is shown either way).
// A project whose list is shorter shows none, and the choice comes back with
// the project that has it.
TEST_F(SenderTest, TheChosenAddressSurvivesAProjectSwitchAsItSurvivesARestart)
{
    const QString mine = echo.baseAddress();
    // Points into the test service's store, so a change of the addresses below is what the next
    // project open receives.
    testservice::StoreProject* demo = store.project(testservice::demo::kProjectCode);
    ASSERT_NE(demo, nullptr);
    const QString develop = demo->developIps;
    struct Case {
        const char* name;
        bool typed;
        QString address; // typed, or the entry chosen from the list
        QString demoIps; // the demo project's develop addresses
        QString inShop; // after the switch to the other project
        QString shown; // back in the demo project and after a restart
    } cases[] = {
        { "chosen from the list", false, mine, develop, mine, mine },
        { "typed as an entry", true, mine, develop, mine, mine },
        { "typed as no entry", true, QStringLiteral("http://localhost:1/x/"), develop, QString(), QString() },
        { "chosen beyond the other project's list", false, mine,
            develop + QStringLiteral(",http://localhost:9092/more/"), QString(), mine },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the window opens, since the addresses come with the project.
        demo->developIps = c.demoIps;
        writeConfig({ { "postip", mine }, { "postipindex", "0" } });
        TFormMain& w = openDemoProject();
        // A list with n commas has n + 1 addresses, and the stored address is one more. For the
        // longer list with one extra comma the box therefore holds one entry more than for the
        // plain one.
        ASSERT_EQ(w.ComboBoxIp->count(), int(c.demoIps.count(QLatin1Char(','))) + 2);
        // Index 0 is the project's first address. The start differs from the choice, so finding
        // the chosen address later is no accident.
        ASSERT_NE(w.ComboBoxIp->currentText().toStdString(), mine.toStdString());
        if (c.typed) {
            w.ComboBoxIp->lineEdit()->clear();
            QTest::keyClicks(w.ComboBoxIp->lineEdit(), c.address);
        } else {
            const int chosen = w.ComboBoxIp->findText(c.address);
            w.ComboBoxIp->setCurrentIndex(chosen);
            // As with the method box, a choice from code does not emit activated, and without that
            // signal it would not count as the user's.
            emit w.ComboBoxIp->activated(chosen);
        }

        modal.then(openProject(testservice::demo::kShopName));
        w.findChild<QAction*>("N2")->trigger();
        ASSERT_EQ(w.gProjectId, testservice::demo::kShopCode);
        // In the last case the longer list puts the choice at an index that the other project's
        // box does not have, so nothing is shown there. It must not be overwritten by that, as the
        // way back proves.
        EXPECT_EQ(w.ComboBoxIp->currentText().toStdString(), c.inShop.toStdString());
        modal.then(openProject(testservice::demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        ASSERT_EQ(w.gProjectId, testservice::demo::kProjectCode);
        EXPECT_EQ(w.ComboBoxIp->currentText().toStdString(), c.shown.toStdString());

        // Where no address is shown there is nowhere to send to, so the request is tried in the
        // other cases.
        if (!c.shown.isEmpty()) {
            // getUser, a GET at user/, sent where the box says.
            w.selectPage(2);
            w.initInterfaces();
            w.ComboBoxSelType->setCurrentText("text");
            selectNode(w.TreeViewInterface, 202, false);
            emit w.TreeViewInterface->Click();
            EXPECT_EQ(w.EditUrl->text().toStdString(), (c.shown + "user/getUser?userid=1").toStdString());
            // The server lives on through the cases and its log is not cleared here, so the count
            // is compared with the one from just before the click.
            const std::size_t before = echo.requests().size();
            w.ButtonSend->click();
            const auto got = echo.requests();
            ASSERT_EQ(got.size(), before + 1) << dialogs.texts().join('|').toStdString();
            EXPECT_EQ(got.back().target, "/user/getUser?userid=1");
        }

        // Stands for a restart: the new window has nothing but the stored settings, and these were
        // written by the window that is now gone.
        window.reset();
        TFormMain& again = openDemoProject();
        EXPECT_EQ(again.ComboBoxIp->currentText().toStdString(), c.shown.toStdString());
        window.reset();
        dialogs.clear();
    }
}

// Searches for a word that stands at positions 0, 5 and 10 in different cases, first downward from
// the end, then upward from the end and from the top.
TEST_F(SenderTest, TheReplyBoxFindsDownWithWrapAndUpWithout)
{
    TFormMain& w = openDemoProject();
    QTextEdit* edit = w.RichEditSel;
    edit->setPlainText("code Code cODE");
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    TFindDialog* find = w.FindDialog;
    ASSERT_TRUE(find->isVisible());
    EXPECT_EQ(w.gCurrentRichEdit, edit);
    // This dialog offers no search for whole words, unlike the one of the requirement view.
    EXPECT_TRUE(find->CheckBoxWholeWord->isHidden());

    find->setFindText("CODE");
    QTextCursor end = edit->textCursor();
    end.movePosition(QTextCursor::End);
    edit->setTextCursor(end);
    find->ButtonFindNext->click(); // at the end: again from the top
    EXPECT_EQ(edit->textCursor().selectionStart(), 0);
    EXPECT_EQ(edit->textCursor().selectedText(), "code");
    // No occurrence is written in capitals throughout, so not even the wrap finds one. The message
    // appears and the earlier selection stays.
    find->setMatchCase(true);
    find->ButtonFindNext->click();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("找不到\"CODE\"") });
    EXPECT_EQ(edit->textCursor().selectionStart(), 0);

    find->setMatchCase(false);
    find->setDown(false);
    edit->setTextCursor(end);
    find->ButtonFindNext->click();
    // Going up from the end, the nearest match is the last word, after two words of four letters
    // and two blanks.
    EXPECT_EQ(edit->textCursor().selectionStart(), 10);
    QTextCursor top = edit->textCursor();
    top.setPosition(0);
    edit->setTextCursor(top);
    dialogs.clear();
    find->ButtonFindNext->click(); // upward from the top: nothing, no wrap
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("找不到\"CODE\"") });
}

TEST(SenderRules, OnlyAStretchWithNowhereToBreakIsWrappedAnywhere)
{
    // 18 characters repeated 500 times give 9000, far more than the length of a single word. The
    // length of the text alone must not change the mode.
    const QString words = QStringLiteral("lorem ipsum dolor ").repeated(500);
    // One character past the limit, so cutting the last one off gives a run exactly at it.
    const QString run(sender::kLongestWordWrapped + 1, QLatin1Char('x'));
    struct Case {
        const char* name;
        QString text;
        bool html;
        QTextOption::WrapMode mode;
    } cases[] = {
        { "words", words, false, QTextOption::WrapAtWordBoundaryOrAnywhere },
        { "a run at the limit", words + run.left(sender::kLongestWordWrapped) + " " + words, false,
            QTextOption::WrapAtWordBoundaryOrAnywhere },
        { "a run past the limit among words", words + run + " " + words, false, QTextOption::WrapAnywhere },
        { "Chinese without blanks breaks anywhere anyway", QStringLiteral("中文回复").repeated(2000), false,
            QTextOption::WrapAtWordBoundaryOrAnywhere },
        { "no-break spaces do not break",
            QStringLiteral("ab").repeated(1100).replace(QLatin1Char('b'), QChar(0x00A0))
                + QStringLiteral("xyz"),
            false, QTextOption::WrapAnywhere },
        { "a page of words", "<html><body><p>" + words + "</p></body></html>", true,
            QTextOption::WrapAtWordBoundaryOrAnywhere },
        { "blanks inside tags do not break the text",
            QStringLiteral("<span class=\"a b\">") + run.left(1500)
                + QStringLiteral("</span><span class=\"c d\">") + run.left(1500) + QStringLiteral("</span>"),
            true, QTextOption::WrapAnywhere },
        { "empty", QString(), false, QTextOption::WrapAtWordBoundaryOrAnywhere },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The decision rests on the longest stretch without a break, so a failure prints that
        // length. The no-break case has 2 * 1100 + 3 = 2203 characters in one stretch; in the
        // tagged case the run continues across the tags.
        EXPECT_EQ(sender::replyWrapMode(c.text, c.html), c.mode)
            << sender::longestUnbreakable(c.text, c.html);
    }
}

// A reply that is one long run (a base64 value, minified data) is laid out by
// breaking anywhere, which keeps it about as quick to show as a reply of words
// of the same length (bench/bench_sender.cpp measures both); a reply of words
// breaks between words. Either shows whole in the view the type box chose.
TEST_F(SenderTest, AReplyWithNowhereToBreakIsWrappedAnywhereAndShownWhole)
{
    TFormMain& w = openDemoProject();
    w.PageControl->setCurrentIndex(2);
    showInterface(w);
    w.ComboBoxInterfactype->setCurrentText("GET");
    const struct {
        const char* path;
        QTextOption::WrapMode mode;
    } replies[] = {
        { "words", QTextOption::WrapAtWordBoundaryOrAnywhere },
        { "big", QTextOption::WrapAnywhere },
    };
    // 131072 characters, and the longest reply that is still shown whole.
    for (const qsizetype size : { qsizetype(128 * 1024), sender::kShownReplyBytes }) {
        for (const char* type : { "text", "html" }) {
            for (const auto& reply : replies) {
                SCOPED_TRACE(std::string(type) + " " + reply.path + " " + std::to_string(size));
                w.ComboBoxSelType->setCurrentText(type);
                w.EditUrl->setText(echo.baseAddress() + QStringLiteral("x/%1/%2").arg(reply.path).arg(size));
                w.send();
                const bool page = std::string(type) == "html";
                ASSERT_EQ(w.RichEditSel->isHidden(), page);
                // The page view is a text browser and thus a text edit. The cast gives both
                // branches one type, so the checks below serve either view.
                QTextEdit* view = page ? static_cast<QTextEdit*>(w.WebBrowser) : w.RichEditSel;
                EXPECT_EQ(view->wordWrapMode(), reply.mode);
                // The length rules out the cut and its note. An error page or a short reply would
                // be caught here as well.
                ASSERT_EQ(w.current_sel.size(), size);
                if (reply.mode == QTextOption::WrapAnywhere) {
                    EXPECT_EQ(w.current_sel, QString(size, QLatin1Char('x')));
                }
                // Wrapping is a matter of layout alone, so the text read back must have no line
                // breaks added to it.
                EXPECT_EQ(view->toPlainText(), w.current_sel);
            }
        }
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// The reply box holds the last reply whichever view showed it: choosing an
// interface shows the box again.
TEST_F(SenderTest, TheReplyBoxHoldsTheLastReplyAfterThePageView)
{
    TFormMain& w = openDemoProject();
    w.PageControl->setCurrentIndex(2);
    showInterface(w, 201);
    w.ComboBoxSelType->setCurrentText("html");
    sendTo(w, "GET", "page.html");
    ASSERT_TRUE(w.current_sel.contains(QStringLiteral("<b>HTML</b>"))) << w.current_sel.toStdString();
    ASSERT_TRUE(w.RichEditSel->isHidden());
    // A click on the interface 登录 again.
    selectNode(w.TreeViewInterface, 201, false);
    emit w.TreeViewInterface->Click();
    ASSERT_EQ(w.current_Interfacecode, "login");
    // The page view had hidden the box, and the click alone brings it back without another
    // request.
    EXPECT_FALSE(w.RichEditSel->isHidden());
    // The box was hidden when the reply came, but it must have received the text all the same.
    EXPECT_EQ(w.RichEditSel->toPlainText(), w.current_sel);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
}

// A Ctrl+click on the interface shown empties the tree's selection, and the
// page shows no interface: 发送 (or Enter in the address) sends nothing and
// says that no interface is chosen, whatever the address box holds.
TEST_F(SenderTest, WithNoInterfaceShownSendSendsNothingAndSaysSo)
{
    TFormMain& w = openDemoProject();
    // The start-up steps of the first activation are dealt with before the window is shown, so
    // that they do not run into the events processed below.
    firstActivationDismissed(w);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    w.PageControl->setCurrentIndex(2);
    showInterface(w);
    w.ComboBoxSelType->setCurrentText("text");
    QLineEdit* address = w.ComboBoxIp->lineEdit();
    address->clear();
    QTest::keyClicks(address, echo.baseAddress());
    w.ButtonSend->click();
    // A first send that works, so that the silence later on is due to the missing interface and
    // not to a wrong address.
    ASSERT_EQ(echo.requests().size(), 1u);
    const QString reply = w.current_sel;
    ASSERT_FALSE(reply.isEmpty());

    QTreeWidgetItem* shown = w.TreeViewInterface->Selected();
    ASSERT_NE(shown, nullptr);
    // The mouse click needs a place on view, and the label's rectangle is only worth clicking once
    // the item is scrolled there.
    w.TreeViewInterface->scrollToItem(shown);
    QTest::mouseClick(w.TreeViewInterface->viewport(), Qt::LeftButton, Qt::ControlModifier,
        w.TreeViewInterface->labelRect(shown).center());
    // Lets the reactions to the changed selection that are still in the event queue run before the
    // page is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.TreeViewInterface->Selected(), nullptr);
    ASSERT_TRUE(w.shownInterfaceId().isEmpty());

    // The third way types the address again, because that rebuilds the address box. A full box
    // must not make the sender forget that no interface is shown.
    struct Way {
        const char* name;
        std::function<void()> send;
    } ways[] = {
        { "发送", [&w] { w.ButtonSend->click(); } },
        { "Enter in the address", [&w] { QTest::keyClick(w.EditUrl, Qt::Key_Return); } },
        { "发送 with the address typed again",
            [&w, address, this] {
                address->clear();
                QTest::keyClicks(address, echo.baseAddress());
                w.ButtonSend->click();
            } },
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Both logs are emptied for each way, so the single message expected below belongs to this
        // attempt.
        echo.clearLog();
        dialogs.clear();
        way.send();
        EXPECT_TRUE(echo.requests().empty());
        EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("请先选择接口！") });
    }
}
