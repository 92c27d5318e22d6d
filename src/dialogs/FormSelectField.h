#pragma once

#include "controls/UnitDataGrid.h"
#include "service/UnitHttp.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QPushButton;
class TProjectTree;
class QTreeWidgetItem;

// "选择字段": the project's databases and tables in a tree, the fields of the
// clicked table in a grid; the selected fields are added at the end of the
// target editor's grid or inserted at its current row, round after round,
// until the user leaves.
class TFormSelectField : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString sourceSign MEMBER sourceSign)
public:
    explicit TFormSelectField(QWidget* parent);

    // "FieldEdit": the field grid editor; anything else the parameter editor.
    QString sourceSign;
    QString sTreeDbShowSign;
    int current_databaseid = 0;
    int current_tableid = 0;
    QString current_tablecode;

    TProjectTree* TreeViewDb = nullptr;
    TJStringDataGrid* grid = nullptr;
    QPushButton* ButtonAdd = nullptr; // "增加"
    QPushButton* ButtonInsert = nullptr; // "插入"
    QPushButton* ButtonExit = nullptr; // "退出"

    // The grid the fields go to. Without one, the grid of the editor that is
    // this picker's parent.
    void setTarget(TJStringDataGrid* target) { m_target = target; }
    // A click on `node`: takes its ids and shows a table's fields.
    void TreeViewDbClick(QTreeWidgetItem* node);
    // "add" or "insert": copies the selected rows into the target.
    void save(const QString& how);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildTree();
    TJStringDataGrid* targetGrid() const;

    QPointer<TJStringDataGrid> m_target;
    // The clicked table's fields; the main window's cached list stays the
    // selected table's.
    FieldValueTargets m_fields;
};
