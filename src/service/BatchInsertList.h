#pragma once

#include <QString>
#include <string_view>
#include <utility>
#include <vector>

// One row of a batch insert list: its members in the order they are sent.
// Keys are the documented member names (literals; the view must outlive the
// row); values are the texts after the editor's filters (filterStr_Json,
// filterStrSql, emptyToZero, emptyToN).
using BatchRow = std::vector<std::pair<std::string_view, QString>>;

// The insertList text of the batch operations (FieldsNewMuti, PromptNewMuti,
// ...): {"data": [row,row,...]}, one JSON object of strings per row, members
// in row order. Each row is written exactly as nlohmann::ordered_json::dump()
// writes an object of strings (no blanks, UTF-8 kept, the replace error
// handler; a lone surrogate becomes U+FFFD), so plain rows come out byte for
// byte as the service expects and a quote, backslash, tab or line break in a
// value is escaped instead of breaking the list.
class BatchInsertList {
public:
    void addRow(const BatchRow& row);
    int rowCount() const { return m_rows; }
    // The whole list text.
    QString text() const;

    // The list of `rows`, top to bottom.
    static QString build(const std::vector<BatchRow>& rows);

private:
    // The opening and the row objects joined by ","; the closing is added last.
    QString m_body = QStringLiteral("{\"data\": [");
    int m_rows = 0;
};
