#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

// 取值: chooses the value source of the field in the business library
// window's current grid row (a widget kind, a dictionary of the function's
// application or a common one, or a dictionary added on the spot), writes it
// into the row and saves the grid.
class TFormBusinessDirction : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sEditSign MEMBER sEditSign)
    Q_PROPERTY(int BusinessDirctionid MEMBER BusinessDirctionid)
    Q_PROPERTY(bool loadList1 MEMBER loadList1)
    Q_PROPERTY(bool loadList2 MEMBER loadList2)
public:
    explicit TFormBusinessDirction(QWidget* parent = nullptr);

    // "edit" when the row has a value source, "new" otherwise.
    QString sEditSign;
    // The dictionary loaded for editing.
    int BusinessDirctionid = 0;
    // Whether the 字典 and 通用字典 lists have been fetched.
    bool loadList1 = false;
    bool loadList2 = false;

    QTabWidget* PageControl = nullptr;
    QLineEdit* EditCode = nullptr;
    QLineEdit* EditName = nullptr;
    QComboBox* ComboBoxType = nullptr;
    QComboBox* ComboBoxLevels = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* ButtonClearOther = nullptr;
    QTreeWidget* ListView2 = nullptr;
    QTreeWidget* ListView3 = nullptr;
    QRadioButton* RadioButtonDateSelect = nullptr;
    QRadioButton* RadioButtonDateTime = nullptr;
    QRadioButton* RadioButtonDateBetween = nullptr;
    QRadioButton* RadioButtonMemo = nullptr;
    QRadioButton* RadioButtonRichedit = nullptr;
    QRadioButton* RadioButtonPopSelect = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    void loadData();
    void loadData1();
    void loadData2();
    void clearOther();
    // The quick-add save; "close" closes the dialog after a success.
    bool save(const QString& closeSign);
    void ButtonOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The six widget kinds in the order OK tests them.
    QList<std::pair<QRadioButton*, QString>> radios() const;
    // The field's row in the window's grid, -1 when there is none.
    int currentRow() const;
    // The id of the selected function's application as decimal text.
    QString applicationId() const;
    // Writes `source` into the row's value-source cell and saves the grid.
    void writeSource(const QString& source);
    bool fillList(QTreeWidget* list, const QString& type);
    bool m_shown = false;
    // The edited row's dictionary could not be read: the quick-add page has
    // nothing to update.
    bool m_sourceLoadFailed = false;
};
