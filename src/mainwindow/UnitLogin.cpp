/*
 * Asks for a user name and password and keeps the main window from running on without a login. The
 * login button and the trial button both end in save(), which sends the boxes to FormHttp and acts
 * on the reply code: "001" sets up the menus and accepts, any other code shows a message and
 * leaves the dialog open. Every accept or reject passes through done(), which closes FormMain
 * unless its gLogin is "0". Nothing here sets gLogin, so it must already be "0" when accept()
 * runs.
 */
#include "mainwindow/UnitLogin.h"

#include "mainwindow/SiteAddresses.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProxyStyle>
#include <QPushButton>

TFormLogin* FormLogin = nullptr;

namespace {
// The service's fixed trial account: the same text as name and password.
const QString kTrialAccount = QStringLiteral("mopelru");

// The password box shows "*" for each character, whatever mask the style
// would draw.
class StarPasswordStyle : public QProxyStyle {
public:
    // The hint's result is the character code to draw. All other hints go to the base style, so
    // the box otherwise looks like the rest of the program.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
        QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
} // namespace

TFormLogin::TFormLogin(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormLogin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("登录"));
    setFixedSize(341, 150);

    LabelUser = new QLabel(QStringLiteral("用户名："), this);
    LabelUser->setObjectName(QStringLiteral("LabelUser"));
    LabelUser->setGeometry(40, 24, 70, 22);
    EditUser = new QLineEdit(this);
    EditUser->setObjectName(QStringLiteral("EditUser"));
    EditUser->setGeometry(110, 22, 180, 24);
    LabelPassword = new QLabel(QStringLiteral("密码："), this);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    LabelPassword->setGeometry(40, 62, 70, 22);
    EditPassword = new QLineEdit(this);
    EditPassword->setObjectName(QStringLiteral("EditPassword"));
    auto* passwordStyle = new StarPasswordStyle;
    // setStyle() does not take ownership; the parent makes the style go away together with the
    // box.
    passwordStyle->setParent(EditPassword);
    EditPassword->setStyle(passwordStyle);
    EditPassword->setEchoMode(QLineEdit::Password);
    EditPassword->setGeometry(110, 60, 180, 24);

    Button1 = new QPushButton(QStringLiteral("体验"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(40, 106, 75, 28);
    // Buttons in a QDialog are auto-default, so one with the focus would take Enter for itself.
    // Switching that off here and on ButtonCancel leaves Enter to ButtonLogin.
    Button1->setAutoDefault(false);
    ButtonLogin = new QPushButton(QStringLiteral("登录"), this);
    ButtonLogin->setObjectName(QStringLiteral("ButtonLogin"));
    ButtonLogin->setGeometry(133, 106, 75, 28);
    ButtonLogin->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("退出"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(226, 106, 75, 28);
    ButtonCancel->setAutoDefault(false);

    connect(ButtonLogin, &QPushButton::clicked, this, &TFormLogin::ButtonLoginClick);
    connect(Button1, &QPushButton::clicked, this, &TFormLogin::Button1Click);
    connect(ButtonCancel, &QPushButton::clicked, this, &TFormLogin::ButtonCancelClick);
    // Enter in either box reaches the dialog, which presses the default
    // button 登录; a second path from the boxes would log in twice.
}

void TFormLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFormLogin::keyPressEvent(QKeyEvent* e)
{
    // QDialog would answer Esc with reject(), and done() would then close the main window.
    // Accepting the event also keeps it from travelling on to a parent.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// A known user name is filled in and the focus goes straight to the password; otherwise typing
// starts at the name.
void TFormLogin::FormShow()
{
    if (!FormMain->gUserId.isEmpty()) {
        EditUser->setText(FormMain->gUserId);
        EditPassword->setFocus();
    } else {
        EditUser->clear();
        EditUser->setFocus();
    }
}

void TFormLogin::ButtonLoginClick()
{
    save();
}

void TFormLogin::Button1Click()
{
    // The boxes are filled because save() reads its input from them, so the trial takes the same
    // path and gets the same messages as a typed login.
    EditUser->setText(kTrialAccount);
    EditPassword->setText(kTrialAccount);
    save();
}

void TFormLogin::ButtonCancelClick()
{
    reject();
}

void TFormLogin::done(int r)
{
    // The base call hides the dialog and sets the result. Deletion on close is deferred to the
    // event loop, so members can still be used below.
    QDialog::done(r);
    // The global is cleared only if it still points to this dialog, so another one stored there
    // meanwhile is kept.
    if (FormLogin == this)
        FormLogin = nullptr;
    // Without a successful login the run ends here.
    if (FormMain && FormMain->gLogin != QLatin1String("0"))
        FormMain->close();
}

void TFormLogin::save()
{
    // A name of blanks only counts as empty. The trimming serves this test alone; the name is sent
    // as typed.
    if (EditUser->text().trimmed().isEmpty()) {
        Dialogs::message(QStringLiteral("用户名不能为空！"));
        EditUser->setFocus();
        return;
    }
    const QString code = FormHttp->login(EditUser->text(), EditPassword->text(), FormMain->gVersion);
    if (code == QLatin1String("001")) {
        FormHttp->GetAuth();
        // The page flags are read only after GetAuth() has returned; keep that order, and set the
        // menus before accept() closes the dialog.
        const bool createPage = FormMain->gCreatePage == QLatin1String("1");
        FormMain->NCreatePage->setVisible(createPage);
        FormMain->NBussnisManager->setVisible(createPage);
        // Either right is enough to show the menu: with gQzBussiness "0" and gCreatePage "1" it is
        // visible, and only when neither is "1" is it hidden.
        FormMain->NBusiness->menuAction()->setVisible(
            FormMain->gQzBussiness == QLatin1String("1") || createPage);
        accept();
    } else if (code == QLatin1String("002")) {
        Dialogs::message(QStringLiteral("用户名或密码错误！"));
        EditPassword->setFocus();
        // The rejected password is selected so that the next key typed replaces it.
        EditPassword->selectAll();
    } else if (code == QLatin1String("004")) {
        Dialogs::message(QStringLiteral("用户名不存在！"));
        EditUser->setFocus();
    } else if (code == QLatin1String("022")) {
        Dialogs::message(QStringLiteral("待分配权限！"));
        EditUser->setFocus();
    } else if (code == QLatin1String("006")) {
        Dialogs::message(QStringLiteral("当前用户已被禁用！"));
        EditUser->setFocus();
    } else if (code == QLatin1String("995")) {
        Dialogs::message(QStringLiteral("当前版本已经不被支持，请安装最新版！"));
        Shell::openUrl(siteaddresses::downloadPage());
    } else {
        // Every code not listed above ends here, an empty reply included. The boxes keep their
        // text, so the user can simply press the button again.
        Dialogs::message(QStringLiteral("网络连接错误！"));
    }
}

// Gives other files the constant, which the unnamed namespace hides from them.
QString TFormLogin::trialAccount()
{
    return kTrialAccount;
}
