#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;
class QPlainTextEdit;

// "字典数据": one entry of the static dictionary selected in the dictionary
// tree; edit mode takes the entry from the current row of the dictionary grid.
class TFormNewDictionary : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewDictionary(QWidget* parent);

    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    QPlainTextEdit* MemoDesc = nullptr;
    int current_dataDictionaryValueId = 0;

protected:
    void loadData() override;
    bool save() override;
    bool canSave() const override;

private:
    bool m_loaded = false; // edit mode found the entry as stored
    // A save's reply was lost and the read after it failed: the next save
    // reads the page first.
    bool m_unsure = false;
};
