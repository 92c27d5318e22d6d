#pragma once

#include <QDialog>

class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

// "编辑说明": the description of the interface selected in the main window's
// interface tree; it can check a selected piece of JSON and replace it with
// a formatted copy.
class TFormEditDescs : public QDialog {
    Q_OBJECT
public:
    explicit TFormEditDescs(QWidget* parent);

    QPlainTextEdit* RichEditDescs = nullptr;
    QToolBar* ToolBar = nullptr;
    QMenu* PopupMenu = nullptr;
    QPushButton* ButtonOk = nullptr; // "提交": save and close
    QPushButton* ButtonApplcation = nullptr; // "应用": save and stay
    QPushButton* ButtonCancel = nullptr;

    // "校验并格式化json" on the selection.
    void checkAndFormat();
    // Saves the text; closes on "close". False when nothing was saved, as
    // when the main window holds no description of the selected interface
    // or the user may not change interfaces.
    bool save(const QString& closeSign);
    // Whether the main window shows the loaded description of the selected
    // interface; otherwise the editor opens read-only.
    bool descsLoaded() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Read-only for a user without the right to change interfaces: only
    // copying and selecting stay.
    void setReadonly();

    bool m_shownOnce = false;
    bool m_readOnly = false;
};
