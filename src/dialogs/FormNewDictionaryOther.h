#pragma once

#include "dialogs/ItemDialog.h"

class QLineEdit;
class QPlainTextEdit;

// "动态字典数据": the definition of the dynamic dictionary selected in the
// dictionary tree (the table, its id and name fields, a where condition). Its
// creator sets "edit": it starts from the definition the dictionary grid
// shows, and the same save stores a first definition and a change.
class TFormNewDictionaryOther : public ItemDialog {
    Q_OBJECT
public:
    explicit TFormNewDictionaryOther(QWidget* parent);

    QLineEdit* EditTablecode = nullptr;
    QLineEdit* EditTableid = nullptr;
    QLineEdit* EditTablename = nullptr;
    QLineEdit* EditTablewhere = nullptr;
    QPlainTextEdit* MemoDesc = nullptr;

protected:
    void loadData() override;
    bool save() override;
    bool canSave() const override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_centred = false;
    bool m_loaded = false; // the definition as stored, or none stored yet
    // A save's reply was lost and the read after it failed: the next save
    // reads the page first.
    bool m_unsure = false;
};
