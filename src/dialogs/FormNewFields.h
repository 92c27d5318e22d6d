#pragma once

#include "dialogs/ItemDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// "字段": creates a field of the table selected in the database tree, or edits
// the field of the field grid's current row.
class TFormNewFields : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewFields(QWidget* parent);

    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    QComboBox* ComboBoxDatatype = nullptr;
    QLineEdit* EditLength = nullptr;
    QLineEdit* EditPrecision = nullptr;
    QLineEdit* EditDefaultvalue = nullptr;
    // "允许为空": checked means nulls are allowed, so "notnull" is "N".
    QCheckBox* CheckBoxNotnull = nullptr;
    QCheckBox* CheckBoxKey = nullptr;
    QPlainTextEdit* MemoComment = nullptr;
    int current_id = 0;

protected:
    void loadData() override;
    bool save() override;
    // New mode always; otherwise only once loadData() found the field, as an
    // update with id 0 would go to no field, or to the wrong one.
    bool canSave() const override;
    void showEvent(QShowEvent* event) override;

private:
    // After a save whose reply could not be read: true when the field list
    // read again holds the field as sent.
    bool followUnread(const QString& code, const QString& type, const QString& key, const QString& notnull);
    // Makes the grid row of field `id` current.
    static void showCurrent(const QString& id);

    bool m_loaded = false;
};
