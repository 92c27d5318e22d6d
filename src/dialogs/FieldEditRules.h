#pragma once

#include "service/BatchInsertList.h"
#include "service/FField.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

// Rules of the field grid editor and its two pickers that need no widget: the
// field grid's columns, how a field list element becomes a row and a row a
// field insert-list member set, the save checks, the create-table preview, the
// field picker's copies into both target grids, and the value picker's search
// and sort.
namespace fieldedit {

// The field grid: column 0 the id, then the 33 members of a field row.
constexpr int kFieldColumns = 34;
struct FieldColumn {
    const char* caption;
    const char* key; // member in the field list reply and the insert list
    int width;
};
const FieldColumn& fieldColumn(int col);
// "6,7,10,...,27,31,32,33"
QString checkedColumns();
bool isCheckColumn(int col);

// One field list element as the grid's 34 cells: name and comment decoded,
// length and precision blank when zero, the rest as stored.
QStringList cellsOf(const nlohmann::ordered_json& element);

// The code as it is sent: SQL filter, trimmed, every blank removed, the first
// character upper-cased (" my field " -> "Myfield", "a,b" -> "A，b").
QString sentCode(const QString& cell);
// The type as it is checked and sent: SQL filter, lower-cased, trimmed.
QString sentType(const QString& cell);

// Two fields of one table may not share a code by this key: the code as it
// is sent, ASCII letters lower-cased ("User_name" and "user_name" are one).
// Empty for a blank code, which shares nothing.
QString codeKey(const QString& cell);
// Whether `code` shares its key with one of `others`.
bool codeTaken(const QString& code, const QStringList& others);
// The same for names: the name as it is sent (SQL filter, trimmed), ASCII
// letters lower-cased; empty for a blank name.
QString nameKey(const QString& cell);
// Whether `name` shares its key with one of `others`.
bool nameTaken(const QString& name, const QStringList& others);
// What a save refused for a shared code or name says.
QString duplicateFieldText(const QString& shown);

// Reads cell (col, row) of the rows being checked, rows counted from 0.
using CellAt = std::function<QString(int col, int row)>;

// The first failed save check over `rowCount` data rows, in the documented
// order: duplicate codes, duplicate names, types, varchar lengths, reserved
// codes. `row` is the offending row (from 0) and `col` the column of the
// offending cell, where the grid's current cell goes so that what the user
// types next mends it.
struct CheckFailure {
    QString message;
    int row = -1;
    int col = 1;
};
std::optional<CheckFailure> checkRows(const CellAt& cell, int rowCount, const QString& allFieldTypes);

// Whether a data row goes into the insert list: code or name not blank.
bool sendsRow(const CellAt& cell, int row);
// Data row `row` as the 33 members of the field insert list, filters applied.
BatchRow fieldRow(const CellAt& cell, int row);

// The create-table text of the rows as they stand, lines joined by CR LF.
QString createTableText(const QString& tableCode, const QString& tableName, const CellAt& cell, int rowCount);

// The field picker's grid: the field grid's first 31 columns, with its own
// captions for columns 17 and 30.
constexpr int kPickerColumns = 31;
QString pickerCaption(int col);
int pickerWidth(int col);
QString pickerCheckedColumns();

// A picked row (the picker's 31 cells) copied into a row of the field grid
// (34 cells, changed in place): columns 1 to 30 taken over, 31 and 32
// emptied, 0 and 33 left as they are.
void pickIntoFieldRow(const QStringList& picked, QStringList& row);
// The same into a row of the parameter grid (37 cells): code, an empty value,
// the name as description, columns 3 to 9, the source table's code, "N" for
// the child table, then columns 10 to 30; the last three left as they are.
void pickIntoParamRow(const QStringList& picked, const QString& tableCode, QStringList& row);

// Whether a value source applied on the service with `code` (the same code)
// and `name` (a name holding it) reaches the field of a row with `rowCode`
// and `rowName`; an empty `code` or `name` matches nothing.
bool valueApplies(const QString& rowCode, const QString& rowName, const QString& code, const QString& name);

// The value picker's search in its dictionary names: the first item after
// `current` whose " " + name holds `text` (case-sensitive), which becomes
// `current`; -1 with `current` back to -1 when none does (an empty text finds
// nothing).
int searchNames(const QStringList& names, const QString& text, int& current);
// The order of `keys` sorted without regard to ASCII case, stably; descending
// unless `ascending`.
std::vector<int> sortedOrder(const QStringList& keys, bool ascending);

} // namespace fieldedit
