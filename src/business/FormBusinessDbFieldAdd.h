#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// 字段批量添加: field names typed or pasted into one memo become new rows of
// the business library window's field grid, which is then saved.
class TFormBusinessDbFieldAdd : public QDialog {
    Q_OBJECT
public:
    explicit TFormBusinessDbFieldAdd(QWidget* parent = nullptr);

    QPlainTextEdit* Memo = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // Appends the names to the grid and saves it; the dialog then closes.
    void save();

protected:
    void showEvent(QShowEvent* event) override;
};
