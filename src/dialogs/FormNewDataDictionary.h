#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;

// "字典": creates a dictionary under the root of the selected node of the
// dictionary tree (static or dynamic by that root), or renames the selected
// dictionary.
class TFormNewDataDictionary : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewDataDictionary(QWidget* parent);

    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    // The edited dictionary's id; 0 until edit mode found it.
    int current_DataDictionaryid = 0;

protected:
    void loadData() override;
    bool save() override;
    bool canSave() const override;
};
