#pragma once

#include <QDialog>
#include <QString>

#include "dialogs/RichEditRules.h"

class QButtonGroup;
class QComboBox;
class QMenu;
class QPushButton;
class QTextEdit;
class QToolButton;
class TFindDialog;
class TReplaceDialog;

// "编辑内容": writes the content of the requirement document or note selected
// in the main window when it opens, and of no other item. Each save writes the
// whole document to a new temporary file, uploads it under a new object name
// and records that name as the item's content; the main window's viewer then
// shows the saved file. Closing with changes not saved asks first.
class TFormRichEdit : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString signType MEMBER signType)
    Q_PROPERTY(QString sEditSign MEMBER sEditSign)
public:
    explicit TFormRichEdit(QWidget* parent);

    // "Requirement", or anything else for a note.
    QString signType;
    // "new": starts empty and always leaves a content; "edit": starts from
    // the viewer's file and closes without saving.
    QString sEditSign;
    QString gEditFileName;
    bool isOk = false;
    QString FontName;
    int FontSize = 12;
    bool IgnoreChanges = false;

    QTextEdit* RichViewEdit = nullptr;
    QComboBox* ComboBoxFont = nullptr;
    QComboBox* ComboBoxSize = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;
    TFindDialog* FindDialog = nullptr;
    TReplaceDialog* ReplaceDialog = nullptr;
    QMenu* PopupMenuCode = nullptr;

    // The tool button with the hint `hint` ("粗体"), or null.
    QToolButton* tool(const QString& hint) const;

    bool save();
    void insertImage();
    void applyText(richedit::TextCommand command);
    void applyParagraph(int code);
    Qt::Alignment GetAlignmentFromUI() const;
    void SetAlignmentToUI(Qt::Alignment alignment);
    void insertBullet(int index);

    void FindDialogFind();
    void ReplaceDialogFind();
    void ReplaceDialogReplace();
    void ReplaceDialogReplaceAll();

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadData();
    void buildToolBar(class QHBoxLayout* bar);
    void sizeChosen();
    void caretTextChanged();
    void caretParagraphChanged();
    bool findWith(const QString& text, bool matchCase, bool wholeWord, bool down);
    void openBulletPicker();
    void chooseFont();
    void chooseColor(richedit::TextCommand command);

    bool isRequirement() const { return signType == QLatin1String("Requirement"); }
    // Takes the selected item as the one this editor writes, once.
    void takeItem();

    richedit::TextValues m_values;
    QButtonGroup* m_alignment = nullptr;
    bool m_shownOnce = false;
    bool m_closing = false;
    // The editor could not start from the item's document and closes.
    bool m_refused = false;
    // The item the editor writes, taken when it opens: its key on the main
    // window's page, its id and (for a note) its notes project.
    bool m_itemTaken = false;
    QString m_itemKey;
    QString m_itemId;
    QString m_notesProjectId;
};
