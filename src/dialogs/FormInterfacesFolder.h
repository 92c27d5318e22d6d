#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;

// "文件夹": creates a top-level folder or, with the sub sign, a sub-folder of
// the selected folder; or renames the selected folder.
class TFormInterfacesFolder : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormInterfacesFolder(QWidget* parent);

    QLineEdit* EditName = nullptr;

protected:
    void loadData() override;
    bool save() override;
    void showEvent(QShowEvent* event) override;
};
