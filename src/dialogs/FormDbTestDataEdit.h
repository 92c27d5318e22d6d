#pragma once

#include "dialogs/GridBatchEditor.h"
#include "dialogs/TestDataRules.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <string>
#include <vector>

class QTabWidget;

// "测试数据": the test data of the table selected in the database tree, one
// column per field, starting from a copy of the main window's test-data
// grid; "编辑" adds generated rows, and the whole sheet is sent in one batch.
class TFormDbTestDataEdit : public GridBatchEditor {
    Q_OBJECT
public:
    explicit TFormDbTestDataEdit(QWidget* parent);

    QTabWidget* PageControl = nullptr; // the one page "内容"
    QStringList strListVarcharChinese;
    QStringList strListVarchar;

    // "编辑": asks for the number of rows and generates them.
    void generateRows();
    // Generates `count` rows below the last filled one, rebuilding the pools.
    void generate(int count);

protected:
    // The window opens maximized. The columns copied at creation must be the
    // table's fields as read, and the rows the page's read of this table;
    // otherwise the editor cannot save.
    void loadData() override;
    bool check() override;
    bool keepRow(int row) const override;
    BatchRow rowAt(int row) const override;
    QString sendList(const QString& insertList) override;
    void reloadMain() override;
    // After a lost reply: the table's test data read again through the page.
    bool readStored(const nlohmann::ordered_json*& data) override;
    // The service keeps the records one cell an element, record after
    // record: stored as sent when it holds every record sent, in any order.
    bool storedAsSent(const nlohmann::ordered_json& data, const std::vector<BatchRow>& sent) const override;
    // Rows `first` to first + count - 1 (the grid grows or shrinks to end
    // there), each cell by its field's rule; a count of 0 changes nothing.
    void fillRows(const QList<FField>& fields, const testdata::Pools& pools, int first, int count);

private:
    void copyMainGrid();
    void buildPools(const QList<FField>& fields, testdata::Pools& pools);
    // The stored items that no column shows (a field's code renamed or
    // gone): their codes in record order, and each record's values. Every
    // row sends these members after its cells, as the page reads all records
    // by one shape; a data row whose column 0 holds record number k + 1 sends
    // record k's values, any other row empty ones. A save so never drops
    // values the page read.
    void keepUnshownMembers();
    std::vector<std::string> m_keptCodes;
    std::vector<std::vector<QString>> m_kept;
    // The sheet copied cannot hold the records read: saving is refused.
    bool m_keptUnplaced = false;
    // The kept values of the stored record on `row`, or null for a new row.
    const std::vector<QString>* keptValues(int row) const;
    // Whether `row` holds a record: a cell or a kept value filled.
    bool holdsRecord(int row) const;
    // A cut of whole records (every field column of data rows) moves the
    // records with their cells: when the cut text is pasted whole from the
    // first field column on, each target row takes the tag of the record cut
    // in its place, and the rows the records left carry none. So a record's
    // kept values go where its cells go, a row that shows nothing of a
    // record carries nothing of it, and a record pasted over another replaces
    // it. Any other paste, a copy's included, writes cells only: each row
    // keeps its own record, as when the values are typed.
    struct CutRecords {
        QString text; // what the cut left on the clipboard
        QStringList tags; // column 0 of each row cut, top to bottom
    };
    std::optional<CutRecords> m_cut;
    // After 剪切 (button, popup item or Ctrl+X) and after 粘贴 (or Ctrl+V).
    void recordsCut();
    void recordsPasted();
    // The codes row 1 shows, one per field column.
    QStringList shownCodes() const;
    // The table's field codes, in the order of the page's field list.
    static QStringList tableCodes();
    // The field codes of row 1, kept while a list is built (the rows refer to
    // them).
    std::deque<std::string> m_keys;
};
