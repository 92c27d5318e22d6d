#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;
class QPlainTextEdit;

// "模拟返回": creates or edits one mock reply of the selected interface; edit
// mode loads from the current row of the main window's mock grid.
class TFormNewInterfacesDebug : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewInterfacesDebug(QWidget* parent);

    QLineEdit* EditName = nullptr;
    QLineEdit* EditExpressions = nullptr;
    QPlainTextEdit* memoDesc = nullptr;
    int current_InterfacesDebugId = 0;

protected:
    void loadData() override;
    bool save() override;
    bool canSave() const override;
    void showEvent(QShowEvent* event) override;

private:
    // Whether the user may add and change mock replies.
    static bool mayChangeReplies();

    bool m_loaded = false; // edit mode found the reply as stored
    // A save's reply was lost and the read after it failed: the next save
    // reads the page first.
    bool m_unsure = false;
};
