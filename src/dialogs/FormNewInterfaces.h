#pragma once

#include "dialogs/ItemDialog.h"

#include <QStringList>

class QComboBox;
class QLineEdit;

// "接口": creates an interface in the selected folder (or beside the selected
// interface), or edits the selected interface.
class TFormNewInterfaces : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewInterfaces(QWidget* parent);

    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    QLineEdit* EditPath = nullptr;
    QComboBox* ComboBoxInterfactype = nullptr;
    QLineEdit* EditModelName = nullptr;
    // Kept for the form's lifetime; holds nothing.
    QStringList strListFolderId;

protected:
    void loadData() override;
    bool save() override;
    bool canSave() const override;
    void setReadonly() override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_loaded = false;
};
