#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The editor's replace dialog: find and replace texts, match case, whole word
// and direction of its own; "查找下一个", "替换", "全部替换" and "取消". Modeless:
// each button reports its signal and the owner acts.
class TReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent = nullptr);

    QString FindText() const;
    QString ReplaceText() const;
    bool matchCase() const;
    bool wholeWord() const;
    bool down() const;

    // Shows the dialog without blocking, in front.
    void Execute();

    QLineEdit* EditFindText = nullptr;
    QLineEdit* EditReplaceText = nullptr;
    QCheckBox* CheckBoxMatchCase = nullptr;
    QCheckBox* CheckBoxWholeWord = nullptr;
    QRadioButton* RadioButtonUp = nullptr;
    QRadioButton* RadioButtonDown = nullptr;
    QPushButton* ButtonFindNext = nullptr;
    QPushButton* ButtonReplace = nullptr;
    QPushButton* ButtonReplaceAll = nullptr;
    QPushButton* ButtonCancel = nullptr;

signals:
    void Find();
    void Replace();
    void ReplaceAll();
};
