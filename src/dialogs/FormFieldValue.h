#pragma once

#include "controls/UnitDataGrid.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "字段取值": the value source of one field of the field grid editor, a data
// dictionary's code or a table field as table code + "." + field code,
// written into the editor's current row and optionally applied on the service
// to every field with the same code or a name holding a text. Made once,
// hidden after each use and kept for the rest of the run; it offers the
// window's held lists as they are at each opening.
class TFormFieldValue : public QDialog, public FieldValueTargets {
    Q_OBJECT
public:
    explicit TFormFieldValue(QWidget* parent);

    // The kept instance the field editor shows: made, parented to the main
    // window, while the main window has none loaded (bLoadFormFieldValue).
    static TFormFieldValue* forEditor();

    bool bOrder = false;
    int currentSearchListview = -1;

    QTabWidget* PageControl = nullptr;
    QLineEdit* EditDbSearch = nullptr;
    QTreeWidget* ListView = nullptr; // dictionaries: code, name
    QTreeWidget* TreeViewDb = nullptr; // databases, tables, fetched fields
    QLineEdit* EditNormalSearch = nullptr;
    QTreeWidget* ListViewNormal = nullptr;
    QCheckBox* CheckBoxCode = nullptr;
    QLabel* LabelCode = nullptr;
    QCheckBox* CheckBoxName = nullptr;
    QLineEdit* EditName = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonRefresh = nullptr;

    // The grid whose current row the choice goes to; given at each show.
    void setTarget(TJStringDataGrid* target) { m_target = target; }
    // For the editor's read-only layout: the choice is neither written into
    // the row nor applied on the service. Given at each show.
    void setViewOnly(bool viewOnly) { m_viewOnly = viewOnly; }
    bool viewOnly() const { return m_viewOnly; }

    // "确定": the choice of the active tab into the row, applied on the
    // service when a box asks for it (and then into the editor's other rows
    // the service changed), then hidden. Nothing happens while the tab has
    // nothing usable selected.
    void takeChoice();
    // A double click on a table node: its fields appended under it.
    void loadTableFields(QTreeWidgetItem* tableNode);
    // "刷新": dictionaries fetched again, tree and list rebuilt.
    void reload();
    // The search button: the next dictionary whose name holds the text.
    void search();
    // A click on a column title of the dictionary list.
    void sortBy(int column);

    // Item data roles of the tree nodes: the id, and the table's or field's
    // code that value sources are built from.
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int CodeRole = Qt::UserRole + 1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showSequence();
    void buildTree();
    // Tree and dictionary list built again; `fetch` reads the dictionaries
    // even when the main window holds a list. A list that cannot be read is
    // told once and leaves the list empty.
    void load(bool fetch);
    void apply(const QString& value);

    QPointer<TJStringDataGrid> m_target;
    bool m_viewOnly = false;
    // 刷新, or a read that failed: the next build reads the dictionaries.
    bool m_readDictionaries = false;
};

// The one value-source picker of the run, or null before its first use.
extern QPointer<TFormFieldValue> FormFieldValue;
