#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog of the text views and the editor: the text to find, match
// case, whole word (which a caller may hide), the direction, "查找下一个" and
// "取消". It is modeless and stays open across searches; each press of
// "查找下一个" (or Enter) reports Find, and the owner searches.
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString FindText() const;
    void setFindText(const QString& text);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool wholeWord() const;
    void setWholeWord(bool on);
    // Searching towards the end (the start option) or towards the start.
    bool down() const;
    void setDown(bool on);
    void setWholeWordVisible(bool visible);

    // Shows the dialog without blocking, in front, with the find text selected.
    void Execute();

    QLineEdit* EditFindText = nullptr;
    QCheckBox* CheckBoxWholeWord = nullptr;
    QCheckBox* CheckBoxMatchCase = nullptr;
    QRadioButton* RadioButtonUp = nullptr;
    QRadioButton* RadioButtonDown = nullptr;
    QPushButton* ButtonFindNext = nullptr;
    QPushButton* ButtonCancel = nullptr;

signals:
    void Find();
};
