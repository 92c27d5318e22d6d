#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;
class QPlainTextEdit;

// "错误码": one error code of the project; edit mode takes it from the
// current row of the error-code grid.
class TFormNewErrorCode : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewErrorCode(QWidget* parent);

    QLineEdit* EditCode = nullptr;
    QPlainTextEdit* memoDesc = nullptr;
    int current_errorCodeId = 0;

protected:
    void loadData() override;
    bool save() override;
    bool canSave() const override;

private:
    bool m_loaded = false; // edit mode found the error code as stored
    // A save's reply was lost and the read after it failed: the next save
    // reads the page first.
    bool m_unsure = false;
};
