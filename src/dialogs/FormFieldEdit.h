#pragma once

#include "dialogs/FieldEditRules.h"
#include "dialogs/GridBatchEditor.h"

class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

// "编辑字段": every field of the table selected in the main window's database
// tree in one grid, checked and sent as a whole; a second tab shows the
// create-table text of the rows as they stand.
class TFormFieldEdit : public GridBatchEditor {
    Q_OBJECT
    Q_PROPERTY(QString sign MEMBER sign)
public:
    explicit TFormFieldEdit(QWidget* parent);

    // "view" for the read-only layout, anything else (empty) for editing.
    QString sign;

    QTabWidget* PageControl = nullptr;
    QWidget* PanelIndex = nullptr;
    TJStringDataGrid* gridIndex = nullptr;
    QPlainTextEdit* RichEditCopyCode = nullptr;
    QLineEdit* EditTablename = nullptr;
    QMenu* PopupMenuFieldGrid = nullptr; // the frame's grid popup

    QString current_tableCode;
    QString current_tableName;
    QString gFieldKeys;

    // The layout in force: "view" also when no table node is selected, as a
    // save would replace the fields of whatever table had that id, and off
    // the database page, where nothing is loaded.
    bool isViewLayout() const { return m_view; }

    // The grid from a field list reply given with `code`; on a failed list the
    // grid stays empty, "加载数据表失败！" is shown and saving is off.
    bool fillFromList(const QString& code, const JsonRef& list);
    // The save checks over every data row; false after showing the first
    // failure's message (moving the current row where the check says so).
    bool checkFields();
    // The preview of the rows as they stand, into RichEditCopyCode.
    void createCode();
    // "批量添加" and "取值".
    void batchAdd();
    void pickValueSource();

protected:
    void loadData() override;
    bool check() override;
    bool keepRow(int row) const override;
    BatchRow rowAt(int row) const override;
    QString sendList(const QString& insertList) override;
    void reloadMain() override;
    bool readStored(const nlohmann::ordered_json*& data) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildTabs();
    fieldedit::CellAt dataCells() const;
    int dataRowCount() const;
    QString tableId() const;

    bool m_view = false;
    bool m_laidOut = false;
    bool m_mayChange = true; // the user may change the database design
    QAction* m_valueSource = nullptr; // "取值"
    QList<QAction*> m_indexCommands; // the index tab's tool bar
};
