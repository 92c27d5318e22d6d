#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;
class QPlainTextEdit;

// "数据表": creates a table in the selected database (or beside the selected
// table), or edits the selected table.
class TFormNewTable : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewTable(QWidget* parent);

    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    QPlainTextEdit* memoDesc = nullptr;
    // Loaded and saved, never shown.
    QLineEdit* EditMaintable = nullptr;

protected:
    void loadData() override;
    bool save() override;
    bool canSave() const override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_loaded = false;
};
