// The main window's 根据数据库生成 opens the code generation dialog.
#include "codegen/UnitCreateCode.h"
#include "mainwindow/MainWindowFixture.h"

#include <QPointer>

TEST_F(MainWindowTest, TheCodeMenuOpensTheCodeGenerator)
{
    registerCodegenDialogs();
    TFormMain& w = openDemoProject();
    QPointer<QDialog> shown;
    // Queued before the trigger, since the dialog is captured and rejected while that call runs.
    modal.then([&shown](QDialog& d) {
        shown = &d;
        return int(QDialog::Rejected);
    });
    w.NCreateCodeByDb->trigger();
    // QPointer turns null once its object is destroyed, so this also requires the dialog to
    // outlive its rejection.
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(qobject_cast<TFormCreateCode*>(shown.data()), nullptr);
    EXPECT_EQ(shown->parent(), &w);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join('|').toStdString();
    delete shown.data();
}
