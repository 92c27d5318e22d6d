/*
 * Checks that modal dialogs, message boxes and shell requests can be answered by a script, with
 * nobody at the screen. A test puts the script objects on the stack, queues drivers with then(),
 * and calls ModalRunner::exec, which shows the dialog, hands it to the next driver and returns
 * that driver's result. The scripts hook into static entry points, so they must exist before the
 * dialog runs, and they give the hook back when their scope ends.
 */
#include "common/TestSupport.h"
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"
#include "platform/Shell.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small dialog that asks before it accepts, as the program's dialogs do.
class NameDialog : public QDialog {
public:
    NameDialog()
    {
        setWindowTitle("Name");
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        edit->setObjectName("EditName");
        ok = new QPushButton("OK", this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, [this] {
            if (edit->text().trimmed().isEmpty())
                Dialogs::message("empty");
            else
                accept();
        });
    }
    void showEvent(QShowEvent* e) override
    {
        // Set by the show event alone, so a driver that finds it true knows the dialog was already
        // shown when the driver was called.
        shownBeforeDriving = true;
        QDialog::showEvent(e);
    }
    QLineEdit* edit;
    QPushButton* ok;
    bool shownBeforeDriving = false;
};

} // namespace

TEST(ModalRunner, DriverSeesTheShownDialogAndGivesTheResult)
{
    ScriptedDialogs dialogs;
    ScriptedModal modal;
    modal.then([](QDialog& d) {
        // The cast holds because the first driver in the queue is handed the first dialog run
        // below, which is a NameDialog.
        auto& dlg = static_cast<NameDialog&>(d);
        EXPECT_TRUE(dlg.shownBeforeDriving);
        dlg.ok->click(); // empty: refused, stays open
        EXPECT_TRUE(dlg.isVisible());
        dlg.findChild<QLineEdit*>("EditName")->setText("orders");
        dlg.ok->click();
        EXPECT_FALSE(dlg.isVisible());
        return dlg.result();
    });
    // Returns a code without closing the dialog, so the result of exec here can only come from the
    // driver's return value.
    modal.then([](QDialog&) { return int(QDialog::Rejected); });

    NameDialog first;
    EXPECT_EQ(ModalRunner::exec(first), QDialog::Accepted);
    NameDialog second;
    EXPECT_EQ(ModalRunner::exec(second), QDialog::Rejected);
    EXPECT_FALSE(second.isVisible()); // the modal loop ended although the driver left it open
    EXPECT_EQ(modal.shown(), (QStringList { "Name", "Name" }));
    EXPECT_EQ(dialogs.texts(), QStringList { "empty" });
    EXPECT_TRUE(modal.failures().isEmpty());
}

TEST(ModalRunner, NestedDialogsGoToTheNextDriversAndMissingOnesFail)
{
    QStringList reported;
    ScriptedModal modal;
    modal.onFailure = [&](const QString& what) { reported << what; };
    // This driver leaves the queue before it runs, so the exec call inside it takes the driver
    // that returns 7. By the time the unplanned dialog runs the queue is empty, which gives
    // Rejected and one reported failure.
    modal.then([](QDialog&) {
        QDialog inner;
        inner.setObjectName("Inner");
        EXPECT_EQ(ModalRunner::exec(inner), 7);
        QDialog unplanned;
        EXPECT_EQ(ModalRunner::exec(unplanned), QDialog::Rejected);
        return int(QDialog::Accepted);
    });
    modal.then([](QDialog&) { return 7; });

    QDialog outer;
    outer.setWindowTitle(u"打开项目"_qs);
    EXPECT_EQ(ModalRunner::exec(outer), QDialog::Accepted);
    // A dialog is listed by its window title, else its object name, else its class name, and the
    // outer one comes first because it was shown first.
    EXPECT_EQ(modal.shown(), (QStringList { u"打开项目"_qs, "Inner", "QDialog" }));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(modal.failures(), reported);
}

TEST(ModalRunner, SelfDeletingDialogMayBeClosedByTheDriver)
{
    ScriptedModal modal;
    modal.then([](QDialog& d) {
        d.reject();
        return d.result();
    });
    // On the heap because the dialog deletes itself once closed; the QPointer turns null when that
    // happens.
    QPointer<QDialog> dialog = new QDialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    EXPECT_EQ(ModalRunner::exec(*dialog), QDialog::Rejected);
    // Closing only posts the deletion, and no event loop runs here to carry it out, so the posted
    // event is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

TEST(ModalRunner, HookIsRestoredAfterTheScript)
{
    int outerCalls = 0;
    const ModalRunner::Hook before = ModalRunner::setHook([&](QDialog&) {
        ++outerCalls;
        return 3;
    });
    {
        ScriptedModal modal;
        modal.then([](QDialog&) { return 5; });
        QDialog d;
        EXPECT_EQ(ModalRunner::exec(d), 5);
    }
    QDialog d;
    EXPECT_EQ(ModalRunner::exec(d), 3);
    EXPECT_EQ(outerCalls, 1);
    // The hook captures a local by reference, so the earlier one must be back before the test
    // returns.
    ModalRunner::setHook(before);
}

TEST(Shell, RecordsRequestsInsteadOfOpening)
{
    ShellRecorder shell;
    EXPECT_TRUE(Shell::openUrl("http://example.invalid/download"));
    shell.result = false;
    EXPECT_FALSE(Shell::openPath("/tmp/configproject.ini"));
    ASSERT_EQ(shell.calls().size(), 2u);
    EXPECT_EQ(shell.calls()[0].kind, ShellRecorder::Kind::Url);
    EXPECT_EQ(shell.calls()[0].target, "http://example.invalid/download");
    EXPECT_EQ(shell.calls()[1].kind, ShellRecorder::Kind::Path);
    EXPECT_EQ(shell.calls()[1].target, "/tmp/configproject.ini");
}

TEST(Shell, AFolderThatCannotBeOpenedIsNamedInAMessage)
{
    struct Case {
        bool opens;
        QStringList said;
    };
    const Case cases[] = {
        { true, {} },
        { false, { QStringLiteral("文件已生成到：\n") + QDir::toNativeSeparators("/tmp/out/createcode/code/api/") } },
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the call count starts from zero.
        ShellRecorder shell;
        shell.result = c.opens;
        ScriptedDialogs dialogs;
        Shell::showFolder(QStringLiteral("/tmp/out/createcode/code/api/"));
        ASSERT_EQ(shell.calls().size(), 1u);
        EXPECT_EQ(shell.calls()[0].kind, ShellRecorder::Kind::Path);
        EXPECT_EQ(shell.calls()[0].target, "/tmp/out/createcode/code/api/");
        EXPECT_EQ(dialogs.texts(), c.said) << c.opens;
    }
}

TEST(ScriptFailures, BothScriptsStartWithTheInstalledReporter)
{
    const auto saved = ScriptedDialogs::failureReporter();
    QStringList reported;
    // Must be set before the two scripts are built, since they take the reporter installed at that
    // moment.
    ScriptedDialogs::setFailureReporter([&](const QString& what) { reported << what; });
    {
        ScriptedDialogs dialogs;
        ScriptedModal modal;
        EXPECT_FALSE(Dialogs::askYesNo("Overwrite?"));
        QDialog d;
        d.setWindowTitle("Lonely");
        EXPECT_EQ(ModalRunner::exec(d), QDialog::Rejected);
    }
    ScriptedDialogs::setFailureReporter(saved);
    ASSERT_EQ(reported.size(), 2);
    EXPECT_TRUE(reported[0].contains("Overwrite?"));
    EXPECT_TRUE(reported[1].contains("Lonely"));
}
