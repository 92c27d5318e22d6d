#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;
class QPlainTextEdit;

// "用户提示": one prompt of the project (a code, a title and a content text);
// edit mode takes it from the current row of the prompt grid.
class TFormNewPrompt : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewPrompt(QWidget* parent);

    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr; // the title
    QPlainTextEdit* memoDesc = nullptr; // the content
    int current_promptId = 0;

protected:
    void loadData() override;
    bool save() override;
    // The code and the content stop taking input; the title stays editable,
    // but nothing can be saved.
    void setReadonly() override;
    bool canSave() const override;

private:
    bool m_loaded = false; // edit mode found the prompt as stored
    // A save's reply was lost and the read after it failed: the next save
    // reads the page first.
    bool m_unsure = false;
};
