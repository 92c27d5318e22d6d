// A read that fails while a dialog is open over the main window is told once,
// over that dialog; a dialog that says something itself in the same action is
// the only word. The pickers' own failures are held by the load failure tests.
#include "FieldEditFixture.h"

#include <QAction>

using testservice::Listener;
using testservice::Reply;

namespace {

class NoticeUnderDialogTest : public FieldEditTest { };

// In the field editor: the field picker opened over a database list nobody
// answers says so itself, and the window's notice of the same read stays
// unsaid; the editor's 提交 then reloads the page over an unusable reply, and
// that later action is told by the window all the same.
TEST_F(NoticeUnderDialogTest, ADialogsOwnWordIsTheOnlyOneOfItsActionAndSilencesNoLaterOne)
{
    TFormMain& w = openOn(101);
    w.PageControlTable->setCurrentIndex(0);
    w.TreeViewDbClick();
    QCoreApplication::processEvents();
    dialogs.clear();

    QStringList pickerAction;
    modal.then([&](QDialog& d) {
        auto* e = qobject_cast<TFormFieldEdit*>(&d);
        EXPECT_NE(e, nullptr);
        if (!e)
            return int(QDialog::Rejected);
        const JsonRef databases = w.gJsonDb;
        w.gJsonDb.reset();
        Reply dropped;
        dropped.closeWithoutReply = true;
        service.scriptOnce(Listener::Project, "/tarnwick/DatabaseList", dropped);
        modal.then([](QDialog&) { return int(QDialog::Rejected); });
        e->batchAdd();
        QCoreApplication::processEvents();
        pickerAction = dialogs.texts();
        dialogs.clear();

        w.gJsonDb = databases;
        Reply html;
        html.body = "<html><body><h1>502 Bad Gateway</h1></body></html>";
        html.contentType = "text/html";
        service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", html);
        e->ButtonOk->click();
        return d.result();
    });
    w.findChild<QAction*>("NEditGridDb")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(pickerAction, QStringList { "无法连接服务器，请检查网络或服务是否已启动，稍后再试！" });
    EXPECT_EQ(dialogs.texts(), QStringList { "加载字段失败！" });
}

} // namespace
