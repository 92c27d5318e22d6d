#pragma once

#include "dialogs/ItemRules.h"

#include <QDialog>
#include <QString>

class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The frame of every single-record dialog (TFormNewDatabase, TFormNewTable,
// TFormNewFields, ...): a small fixed-size dialog, centred on the screen, that
// creates or edits one item and frees itself when it closes.
//
// A subclass:
//  - calls ItemDialog(parent, caption, rightsArea), names itself after its
//    class (setObjectName, which the frame cannot know), and puts its named
//    controls into form() with addField(), then names its first input with
//    setFirstInput();
//  - overrides loadData() (edit mode: fill the controls from the cache or the
//    main window's grid, record the current id) and save() (checks with
//    refuse(), the service call, replyOk(), then the tree, cache or grid
//    update; true when saved);
//  - overrides setReadonly() only when its Part lists other controls than
//    "every input".
// Launchers set the mode properties by name (setProperty("sEditSign", "edit"))
// and show the dialog with ModalRunner::exec.
class ItemDialog : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sEditSign MEMBER sEditSign)
    Q_PROPERTY(QString sSubSign MEMBER sSubSign)
public:
    // "new" creates, "edit" loads on show and updates. A mode other than
    // these two loads nothing and saves as an update (isNew() is false).
    QString sEditSign;
    // Folder dialogs: "sub" makes the new folder a child of the selected one.
    QString sSubSign;

    // "确定" (default button: runs save(), closes on success) and "取消"
    // (cancel button: closes without saving).
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    bool isNew() const { return sEditSign == QLatin1String("new"); }
    bool isEdit() const { return sEditSign == QLatin1String("edit"); }

    // A memo's text as the service stores it, its lines joined by `rule`.
    static QString memoText(
        const QPlainTextEdit& memo, itemrules::MemoLines rule = itemrules::MemoLines::Between);

protected:
    // `caption` is the fixed window title ("数据表"); `rightsArea` the area
    // whose right "u" edit mode needs ("db", "interface", ...).
    ItemDialog(QWidget* parent, const QString& caption, const QString& rightsArea);

    // The labelled rows above the buttons.
    QFormLayout* form() const { return m_form; }
    // Adds `control` as a row with `label` (none when empty) and names it, so
    // tests find it with findChild; returns the control.
    template <class W> W* addField(const QString& label, W* control, const char* objectName)
    {
        addFieldRow(label, control, objectName);
        return control;
    }
    // The control focused on show.
    void setFirstInput(QWidget* control) { m_firstInput = control; }
    // A fixed client area of `width` x `height` instead of one that follows
    // the controls; controls that may grow (memos) take the room left.
    void setClientSize(int width, int height);

    // Edit mode, on show: fill the controls. Nothing by default.
    virtual void loadData() { }
    // "确定": check, send, update the main window; true closes the dialog.
    // A failed save returns false and keeps every input as typed.
    virtual bool save() = 0;
    // Whether the item has somewhere to go now (after loadData() in edit
    // mode); otherwise "确定" is disabled and nothing is saved.
    virtual bool canSave() const { return true; }
    // Edit mode without the right "u": every edit, memo, combo box, check box
    // and spin box stops taking input and "确定" is disabled; "取消" works.
    virtual void setReadonly();

    // For checks: shows `message`, focuses `control`, returns false.
    bool refuse(QWidget* control, const QString& message);
    // The checks most items start with: the code rule on `code`, then a
    // non-empty `name` (refused with `nameMissing`).
    bool codeAndNameOk(
        QLineEdit* code, QLineEdit* name, const QString& nameMissing = QStringLiteral("请输入名称！"));
    // True for "ok"; otherwise shows the message `texts` give for `code` and
    // returns false.
    bool replyOk(const QString& code, const itemrules::ReplyTexts& texts);

    void showEvent(QShowEvent* event) override;

private:
    void addFieldRow(const QString& label, QWidget* control, const char* objectName);
    void okClicked();

    QString m_rightsArea;
    QFormLayout* m_form = nullptr;
    QWidget* m_firstInput = nullptr;
    bool m_shownOnce = false;
};
