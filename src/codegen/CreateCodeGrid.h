#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <functional>

class TJStringDataGrid;

// The table grid of the code generation dialog: database id, database name,
// table code, table name, then the check columns 4 to 9, of which only
// column 4 ("生成") selects a table.

// Replaces the data rows with one row per table of the database list reply
// (its "data" array), names decoded; a database or table that is no object,
// or lacks its "tables", is skipped. At least one (empty) data row stays.
// Returns the number of tables written.
int fillTableGrid(TJStringDataGrid& grid, const nlohmann::ordered_json& reply);

// Whether any data row with exactly this code has "Y" in column 4.
bool isTableSelected(const TJStringDataGrid& grid, const QString& tableCode);

// Appends every data row's code to `tableCodeList` and returns how many rows
// hold a selected code (rows sharing a code count together).
int countSelectedRows(const TJStringDataGrid& grid, QStringList& tableCodeList);

// The first data row after `after` whose code or name (column 2 or 3), with
// a blank put before it, contains the search text, ASCII case ignored; -1
// when none does or the text is empty.
int nextSearchHit(const TJStringDataGrid& grid, const QString& s, int after);

// One table of the database list reply, as a generation run walks it.
struct CreateCodeTable {
    QString databaseId;
    QString tableId;
    QString tableCode_real;
    // Percent-decoded.
    QString tableName;
};

// Calls `visit` for every table of every database of the reply, in order; a
// database or table that is no object, or lacks its "tables", is skipped.
void forEachTable(
    const nlohmann::ordered_json& reply, const std::function<void(const CreateCodeTable&)>& visit);
