#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;
class QPlainTextEdit;

// "数据库": creates a database, or edits the one selected in the database tree.
class TFormNewDatabase : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewDatabase(QWidget* parent);

    QLineEdit* EditName = nullptr;
    QPlainTextEdit* memoDesc = nullptr;
    int current_databaseid = 0;

protected:
    void loadData() override;
    bool save() override;
    bool canSave() const override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_loaded = false;
};
