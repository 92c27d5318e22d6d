#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The login dialog: the first window of the run. Any way of closing it but a
// successful login ends the program.
class TFormLogin : public QDialog {
    Q_OBJECT
public:
    explicit TFormLogin(QWidget* parent = nullptr);

    void FormShow();
    void ButtonLoginClick();
    void Button1Click();
    void ButtonCancelClick();
    // Logs in with what the boxes hold.
    void save();

    void done(int r) override;

    // The service's fixed trial account that Button1 logs in with.
    static QString trialAccount();

    QLabel* LabelUser = nullptr;
    QLabel* LabelPassword = nullptr;
    QLineEdit* EditUser = nullptr;
    QLineEdit* EditPassword = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* ButtonLogin = nullptr;
    QPushButton* ButtonCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // There is no cancel button: Esc does nothing here.
    void keyPressEvent(QKeyEvent* e) override;
};

extern TFormLogin* FormLogin;
