// The request sender's reply goes with the interface it came from: once the
// interface page shows no interface (a code generation run rebuilt the
// interface tree, 刷新, a folder clicked, another project), 返回值 shows no
// reply of it in any view, as the address shows nothing of it.
#include "CreateCodeFixture.h"
#include "testservice/EchoServer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

namespace {

using codegentest::CreateCodeTest;

class ReplyAfterInterfaceGoneTest : public CreateCodeTest {
protected:
    static void chooseView(TFormMain& w, const QString& view)
    {
        const int index = w.ComboBoxSelType->findText(view);
        ASSERT_GE(index, 0) << view.toStdString();
        w.ComboBoxSelType->setCurrentIndex(index);
        emit w.ComboBoxSelType->activated(index);
    }

    testservice::EchoServer echo;
};

TEST_F(ReplyAfterInterfaceGoneTest, TheReplyGoesWithTheInterfaceItCameFrom)
{
    enum class Gone { CodeRun, Refresh, Folder, OtherProject };
    const struct {
        const char* name;
        Gone gone;
    } ways[] = {
        { "a code generation run", Gone::CodeRun },
        { "刷新", Gone::Refresh },
        { "a folder clicked", Gone::Folder },
        { "another project", Gone::OtherProject },
    };
    for (const auto& way : ways)
        for (const QString& view : { QStringLiteral("text"), QStringLiteral("html") }) {
            SCOPED_TRACE(std::string(way.name) + ", " + view.toStdString());
            TFormMain& w = openDemoProject();
            w.PageControl->setCurrentIndex(2);
            QLineEdit* address = w.ComboBoxIp->lineEdit();
            address->clear();
            QTest::keyClicks(address, echo.baseAddress());
            chooseView(w, view);
            // getUser, sent to the echo server: its echo is the reply.
            selectNode(w.TreeViewInterface, 202, false);
            emit w.TreeViewInterface->Click();
            w.ButtonSend->click();
            QTextEdit* shown = view == QLatin1String("text") ? w.RichEditSel : w.WebBrowser;
            ASSERT_TRUE(shown->toPlainText().contains("getUser")) << shown->toPlainText().toStdString();

            switch (way.gone) {
            case Gone::CodeRun: {
                const std::size_t folders = shell.calls().size();
                launch([](TFormCreateCode& d) { tickAndRun(d, { "t_log" }); });
                ASSERT_EQ(shell.calls().size(), folders + 1) << "the run wrote nothing";
                break;
            }
            case Gone::Refresh: w.findChild<QToolButton*>("SpeedButtonRefreshPage")->click(); break;
            case Gone::Folder:
                selectNode(w.TreeViewInterface, 21, true);
                emit w.TreeViewInterface->Click();
                break;
            case Gone::OtherProject:
                modal.then(openProject(testservice::demo::kShopName));
                w.findChild<QAction*>("N2")->trigger();
                ASSERT_EQ(w.gProjectId, testservice::demo::kShopCode);
                break;
            }
            EXPECT_EQ(w.EditUrl->text(), "");
            // Nothing in the view shown, nor in either view chosen next.
            for (const QString& next : { view, QStringLiteral("text"), QStringLiteral("html"), view }) {
                chooseView(w, next);
                EXPECT_EQ(w.RichEditSel->toPlainText(), "") << next.toStdString();
                EXPECT_EQ(w.WebBrowser->toPlainText(), "") << next.toStdString();
            }
            // Shown again after another sub-page, the reply box holds nothing
            // owed from before either.
            w.PageControlParam->setCurrentIndex(0);
            w.PageControlParam->setCurrentIndex(5);
            EXPECT_EQ(w.RichEditSel->toPlainText(), "");

            window.reset();
            dialogs.clear();
        }
}

} // namespace
