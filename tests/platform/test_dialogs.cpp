/*
 * Tests the dialog functions in two ways. While a ScriptedDialogs object exists, calls are
 * answered from its queue and recorded, so no window opens and the test can compare the record
 * afterwards. Without one, real modal boxes open; a timer armed beforehand by onModal finds the
 * box, inspects it and presses a button, which lets the blocking call return. The filter
 * conversion is checked on its own, as plain text in and out.
 */
#include "common/TestSupport.h"
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using Kind = Dialogs::Kind;

TEST(Dialogs, RecordsBoxesAndAnswersQuestionsInOrder)
{
    ScriptedDialogs script;
    // Six answers serve the six calls that ask something. The message, error, warning and
    // information boxes take none, which is why ten calls are recorded and nothing is left
    // pending.
    script.answerYes().answerNo().answerText("5").cancelText().answerText("x").cancelText();

    Dialogs::message(u"生成建库脚本完成！"_qs);
    EXPECT_TRUE(Dialogs::askYesNo(u"确定要删除吗？"_qs));
    EXPECT_FALSE(Dialogs::askYesNo(u"确定要发布基线吗？"_qs, "Confirm", Dialogs::Icon::Question));
    EXPECT_EQ(Dialogs::inputBox(u"生成测试数据"_qs, u"输入要生成的记录数"_qs, "22"), "5");
    EXPECT_EQ(
        Dialogs::inputBox(u"生成测试数据"_qs, u"输入要生成的记录数"_qs, "22"), "22"); // cancel: the preset
    QString value = "old";
    EXPECT_TRUE(Dialogs::inputQuery("Name", "New name:", value));
    EXPECT_EQ(value, "x");
    // A cancelled query returns false and leaves the variable as it was, here the "x" from the
    // query before.
    EXPECT_FALSE(Dialogs::inputQuery("Name", "New name:", value));
    EXPECT_EQ(value, "x");
    Dialogs::error("boom");
    Dialogs::warning("careful", "Title");
    Dialogs::information("fyi");

    const auto& calls = script.calls();
    // Fatal on purpose: the loop below uses the same index for both arrays, so their lengths must
    // agree first.
    ASSERT_EQ(calls.size(), 10u);
    // For input boxes, detail holds the text offered at the start. The second query therefore
    // records "x", the result of the first, and not "old".
    struct Expected {
        Kind kind;
        Dialogs::Icon icon;
        const char* caption;
        QString text;
        const char* detail;
    } expected[] = {
        { Kind::Message, Dialogs::Icon::None, "", u"生成建库脚本完成！"_qs, "" },
        { Kind::Question, Dialogs::Icon::Warning, "", u"确定要删除吗？"_qs, "" },
        { Kind::Question, Dialogs::Icon::Question, "Confirm", u"确定要发布基线吗？"_qs, "" },
        { Kind::Input, Dialogs::Icon::None, "生成测试数据", u"输入要生成的记录数"_qs, "22" },
        { Kind::Input, Dialogs::Icon::None, "生成测试数据", u"输入要生成的记录数"_qs, "22" },
        { Kind::Input, Dialogs::Icon::None, "Name", "New name:", "old" },
        { Kind::Input, Dialogs::Icon::None, "Name", "New name:", "x" },
        { Kind::Error, Dialogs::Icon::Error, "", "boom", "" },
        { Kind::Warning, Dialogs::Icon::Warning, "Title", "careful", "" },
        { Kind::Information, Dialogs::Icon::Information, "", "fyi", "" },
    };
    for (std::size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i].kind, expected[i].kind);
        EXPECT_EQ(calls[i].icon, expected[i].icon);
        EXPECT_EQ(calls[i].caption, QString::fromUtf8(expected[i].caption));
        EXPECT_EQ(calls[i].text, expected[i].text);
        EXPECT_EQ(calls[i].detail, QString::fromUtf8(expected[i].detail));
        EXPECT_TRUE(calls[i].answered);
    }
    EXPECT_TRUE(script.failures().isEmpty());
    EXPECT_EQ(script.pendingAnswers(), 0u);
}

TEST(Dialogs, PickersReturnTheQueuedChoiceOrNothing)
{
    ScriptedDialogs script;
    QFont chosenFont("Noto Sans CJK SC", 14);
    // Saving, opening and choosing a folder all draw on the same kind of answer, a path, in the
    // order queued.
    script.answerPath("/tmp/db.sql").cancelPath().answerPath("/tmp/a.png").answerPath("/tmp/out");
    script.answerColor(Qt::red).cancelColor().answerFont(chosenFont).cancelFont();

    EXPECT_EQ(Dialogs::saveFile("Save", "*.sql|*.sql"), QString("/tmp/db.sql"));
    // Cancelling a picker yields nullopt, which stays distinct from a chosen value.
    EXPECT_EQ(Dialogs::openFile("Open", "All(*.*)|*.*"), std::nullopt);
    EXPECT_EQ(Dialogs::openFile("Open", "All(*.*)|*.*"), QString("/tmp/a.png"));
    EXPECT_EQ(Dialogs::chooseFolder("Folder", "/home"), QString("/tmp/out"));
    EXPECT_EQ(Dialogs::chooseColor(Qt::black), QColor(Qt::red));
    EXPECT_EQ(Dialogs::chooseColor(Qt::white), std::nullopt);
    EXPECT_EQ(Dialogs::chooseFont(QFont()), chosenFont);
    EXPECT_EQ(Dialogs::chooseFont(QFont()), std::nullopt);

    const Kind kinds[] = { Kind::SaveFile, Kind::OpenFile, Kind::OpenFile, Kind::Folder, Kind::Color,
        Kind::Color, Kind::Font, Kind::Font };
    ASSERT_EQ(script.calls().size(), std::size(kinds));
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(script.calls()[i].kind, kinds[i]) << i;
    EXPECT_EQ(script.calls()[0].detail, "*.sql|*.sql");
    EXPECT_EQ(script.calls()[3].detail, "/home");
    // A colour call records its starting colour as a hex name, so white becomes "#ffffff".
    EXPECT_EQ(script.calls()[5].detail, "#ffffff");
    EXPECT_TRUE(script.failures().isEmpty());
}

TEST(Dialogs, AMissingOrMismatchedAnswerFailsLoudlyAndCancels)
{
    ScriptedDialogs script;
    QStringList reported;
    // Collects each failure report, so the test can compare the reports with the script's own
    // list.
    script.onFailure = [&](const QString& what) { reported << what; };

    EXPECT_FALSE(Dialogs::askYesNo("Delete?")); // nothing queued
    script.answerPath("/tmp/x");
    EXPECT_EQ(Dialogs::inputBox("Count", "How many", "22"), "22"); // a path is no input
    // An answer of the wrong kind is not used up. The input box falls back to its preset, and the
    // folder call below still receives the path.
    EXPECT_EQ(script.pendingAnswers(), 1u); // the path is still there
    EXPECT_EQ(Dialogs::chooseFolder("Folder"), QString("/tmp/x"));
    script.answerYes();
    EXPECT_EQ(Dialogs::saveFile("Save", "*.sql|*.sql"), std::nullopt);

    ASSERT_EQ(reported.size(), 3);
    EXPECT_EQ(script.failures(), reported);
    EXPECT_TRUE(reported[0].contains("Delete?"));
    EXPECT_TRUE(reported[1].contains("How many"));
    EXPECT_TRUE(reported[2].contains("save-file"));
    // Calls that found no fitting answer are recorded too, marked as not answered.
    ASSERT_EQ(script.calls().size(), 4u);
    EXPECT_FALSE(script.calls()[0].answered);
    EXPECT_FALSE(script.calls()[1].answered);
    EXPECT_TRUE(script.calls()[2].answered);
    EXPECT_FALSE(script.calls()[3].answered);
}

// The newest script receives the calls, and its end of scope hands them back. The outer queue is
// untouched meanwhile, so its "yes" is still there for the last question.
TEST(Dialogs, InnerScriptTakesOverAndTheOuterComesBack)
{
    ScriptedDialogs outer;
    outer.answerYes();
    {
        ScriptedDialogs inner;
        inner.answerNo();
        EXPECT_FALSE(Dialogs::askYesNo("inner"));
        EXPECT_EQ(inner.texts(), QStringList { "inner" });
    }
    EXPECT_TRUE(Dialogs::askYesNo("outer"));
    EXPECT_EQ(outer.texts(), QStringList { "outer" });
}

// The input alternates captions and patterns split by "|", with ";" between patterns; Qt wants
// "caption (patterns)" with blanks, joined by ";;". For "Text| *.txt ; *.log ;" the patterns are
// trimmed and the empty one after the last ";" is dropped, giving "Text (*.txt *.log)". An empty
// caption borrows the pattern, and a caption without a pattern matches everything.
TEST(Dialogs, FiltersBecomeQtFilters)
{
    struct Case {
        QString in;
        QString out;
    } cases[] = {
        { "*.sql|*.sql", "*.sql (*.sql)" },
        { u"图像(*.jpg;*.png)|*.jpg;*.png|All(*.*)|*.*"_qs,
            u"图像(*.jpg;*.png) (*.jpg *.png);;All(*.*) (*.*)"_qs },
        { "Text| *.txt ; *.log ;", "Text (*.txt *.log)" },
        { "|*.ini", "*.ini (*.ini)" },
        { "Everything", "Everything (*)" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Dialogs::qtFilter(c.in), c.out) << c.in.toStdString();
}

namespace {

// Runs `act` on the first modal window that opens, with the texts of its buttons.
void onModal(std::function<void(QWidget*, QStringList)> act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        QWidget* modal = QApplication::activeModalWidget();
        // No box is open yet, so the timer keeps running and looks again 10 ms later.
        if (!modal)
            return;
        // Stopped before the action runs, so it happens once. Deletion is deferred because this
        // code is running inside the timer's own signal.
        timer->stop();
        timer->deleteLater();
        QStringList texts;
        for (auto* b : modal->findChildren<QAbstractButton*>())
            texts << b->text().remove(QLatin1Char('&'));
        // Sorted so that the expected lists don't depend on the order in which a box creates or
        // lays out its buttons.
        texts.sort();
        act(modal, texts);
    });
    timer->start(10);
}

// Presses the button with that text, or closes the window when it has none.
void press(QWidget* w, const QString& text)
{
    for (auto* b : w->findChildren<QAbstractButton*>())
        if (b->text().remove(QLatin1Char('&')) == text)
            return b->click();
    ADD_FAILURE() << "no button " << text.toStdString();
    // Without this the box would stay open and its caller would never return, hanging the whole
    // run instead of failing one test.
    qobject_cast<QDialog*>(w)->reject();
}

} // namespace

TEST(Dialogs, RealBoxesNameTheirButtonsInChinese)
{
    // No script is installed in this test, so the calls below open real windows.
    QStringList seen;
    onModal([&](QWidget* w, QStringList texts) {
        seen = texts;
        press(w, u"否"_qs);
    });
    EXPECT_FALSE(Dialogs::askYesNo(u"确定要删除吗？"_qs));
    EXPECT_EQ(seen, QStringList({ u"否"_qs, u"是"_qs }));

    onModal([&](QWidget* w, QStringList texts) {
        seen = texts;
        press(w, u"确定"_qs);
    });
    Dialogs::information(u"完成"_qs);
    EXPECT_EQ(seen, QStringList({ u"确定"_qs }));

    onModal([&](QWidget* w, QStringList texts) {
        seen = texts;
        // Typed before the button is pressed, so accepting the box must carry "7" back into the
        // variable that held "3".
        w->findChild<QLineEdit*>()->setText("7");
        press(w, u"确定"_qs);
    });
    QString value = "3";
    EXPECT_TRUE(Dialogs::inputQuery(u"生成测试数据"_qs, u"输入要生成的记录数"_qs, value));
    EXPECT_EQ(value, "7");
    EXPECT_EQ(seen, QStringList({ u"取消"_qs, u"确定"_qs }));

    // Cancelling a real input box gives back the preset, just as the scripted one does.
    onModal([&](QWidget* w, QStringList) { press(w, u"取消"_qs); });
    EXPECT_EQ(Dialogs::inputBox(u"生成测试数据"_qs, u"输入要生成的记录数"_qs, "22"), "22");
}

TEST(Dialogs, RealBoxesShowTheirWholeTitleWithOnlyACloseButton)
{
    // The name is global to the application, so it is kept here and put back at the end.
    const QString name = QApplication::applicationName();
    QApplication::setApplicationName(QStringLiteral("pellmora"));
    // Holds copies of what the box showed, since the checks run only after the box has closed.
    struct Seen {
        Qt::WindowFlags flags;
        int width = 0;
        int titleWidth = 0;
        QString title;
    };
    auto look = [](Seen& seen, const QString& button) {
        onModal([&seen, button](QWidget* w, QStringList) {
            seen.flags = w->windowFlags();
            seen.width = w->width();
            seen.title = w->windowTitle();
            // Measured in bold, which usually takes more room than the regular weight, so the
            // width check is the stricter one.
            QFont bold = w->font();
            bold.setBold(true);
            seen.titleWidth = QFontMetrics(bold).horizontalAdvance(seen.title);
            press(w, button);
        });
    };
    // A short text under the program's name, a long caption, and a question.
    const std::function<void()> boxes[] = {
        [] { Dialogs::message(u"完成"_qs); },
        [] { Dialogs::warning(u"好"_qs, u"保存位置失败，请检查网络连接后再试一次"_qs); },
        [] { Dialogs::askYesNo(u"删?"_qs); },
    };
    // Matched to the boxes by position; the third is a question, so it is closed with its yes
    // button.
    const char* const buttons[] = { "确定", "确定", "是" };
    for (int i = 0; i < 3; ++i) {
        Seen seen;
        look(seen, QString::fromUtf8(buttons[i]));
        boxes[i]();
        SCOPED_TRACE(seen.title.toStdString());
        EXPECT_FALSE(seen.title.isEmpty());
        EXPECT_FALSE(seen.flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(seen.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(seen.flags & Qt::WindowCloseButtonHint);
        // Room for the whole title and the title bar's icon and button.
        EXPECT_GE(seen.width, seen.titleWidth + 100);
    }
    QApplication::setApplicationName(name);
}
