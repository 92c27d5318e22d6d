/*
 * Turns the database list reply into table rows and answers questions about the grid that shows
 * them. Filling and walking the reply skip malformed entries by the same rule, so both meet the
 * same tables in the same order. The selection and search functions read the grid alone, where row
 * 0 is the header and data starts at row 1.
 */
#include "codegen/CreateCodeGrid.h"

#include "codegen/GeneratorFiles.h"
#include "controls/UnitDataGrid.h"
#include "service/JsonText.h"

#include <QSet>

namespace {

using Json = nlohmann::ordered_json;

// The pointer leads into `object` itself, so it is valid only while the reply lives unchanged.
const Json* arrayMember(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

const QString kYes = QStringLiteral("Y");

} // namespace

int fillTableGrid(TJStringDataGrid& grid, const Json& reply)
{
    struct Row {
        QString dbId, dbName, code, name;
    };
    std::vector<Row> rows;
    if (const Json* dbs = arrayMember(reply, "data")) {
        for (const Json& db : *dbs) {
            const Json* tables = arrayMember(db, "tables");
            if (!tables)
                continue;
            const QString dbId = jsonText(db, "databaseid");
            const QString dbName = jsonDecoded(db, "databasename");
            for (const Json& table : *tables)
                if (table.is_object())
                    rows.push_back(
                        { dbId, dbName, jsonText(table, "tablecode"), jsonDecoded(table, "tablename") });
        }
    }
    // Shrinking to the header and one blanked row keeps old data from showing when the reply holds
    // no table.
    grid.setRowCount(2);
    for (int col = 0; col < grid.ColCount(); ++col)
        grid.setCells(col, 1, QString());
    // Three tables give 4 rows, none gives 2: the blank data row remains.
    grid.setRowCount(std::max<int>(2, int(rows.size()) + 1));
    int r = 1;
    for (const Row& row : rows) {
        grid.setCells(0, r, row.dbId);
        grid.setCells(1, r, row.dbName);
        grid.setCells(2, r, row.code);
        grid.setCells(3, r, row.name);
        // Tables start unselected while the other check columns start ticked.
        grid.setCells(4, r, QStringLiteral("N"));
        for (int col = 5; col <= 9; ++col)
            grid.setCells(col, r, kYes);
        ++r;
    }
    return int(rows.size());
}

bool isTableSelected(const TJStringDataGrid& grid, const QString& tableCode)
{
    for (int row = 1; row < grid.RowCount(); ++row)
        if (grid.Cells(2, row) == tableCode && grid.Cells(4, row) == kYes)
            return true;
    return false;
}

int countSelectedRows(const TJStringDataGrid& grid, QStringList& tableCodeList)
{
    // One pass for the ticked codes, one for the rows: a project of
    // thousands of tables is counted without comparing every pair.
    QSet<QString> selected;
    for (int row = 1; row < grid.RowCount(); ++row)
        if (grid.Cells(4, row) == kYes)
            selected.insert(grid.Cells(2, row));
    int count = 0;
    for (int row = 1; row < grid.RowCount(); ++row) {
        const QString code = grid.Cells(2, row);
        // The list is not cleared first and keeps duplicates. With rows A "Y", A "N" and B "N" it
        // gains A, A, B and the result is 2.
        tableCodeList.append(code);
        if (selected.contains(code))
            ++count;
    }
    return count;
}

int nextSearchHit(const TJStringDataGrid& grid, const QString& s, int after)
{
    if (s.isEmpty())
        return -1;
    const QString text = asciiLower(s);
    const QString blank = QStringLiteral(" ");
    // Starts behind `after` and does not wrap round; -1 or 0 both begin at row 1.
    for (int row = std::max(1, after + 1); row < grid.RowCount(); ++row) {
        // The blank in front lets a search for " user" find "user_log" but not "sysuser", as a
        // leading blank ties the match to the start of a word.
        if ((blank + asciiLower(grid.Cells(2, row))).contains(text)
            || (blank + asciiLower(grid.Cells(3, row))).contains(text))
            return row;
    }
    return -1;
}

void forEachTable(const Json& reply, const std::function<void(const CreateCodeTable&)>& visit)
{
    const Json* dbs = arrayMember(reply, "data");
    if (!dbs)
        return;
    // One object serves all calls and is overwritten for the next table, so a visitor that needs
    // the values later must copy them.
    CreateCodeTable t;
    for (const Json& db : *dbs) {
        const Json* tables = arrayMember(db, "tables");
        if (!tables)
            continue;
        t.databaseId = jsonText(db, "databaseid");
        for (const Json& table : *tables) {
            if (!table.is_object())
                continue;
            t.tableId = jsonText(table, "tableid");
            t.tableCode_real = jsonText(table, "tablecode");
            t.tableName = jsonDecoded(table, "tablename");
            visit(t);
        }
    }
}
