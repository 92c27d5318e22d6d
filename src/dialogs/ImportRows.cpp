/*
 * Turns rows of a parent project's replies into the key and value pairs of a batch insert list.
 * fieldRow() chooses a filter by grid column, while paramRow() and dictionaryValueRow() lean on
 * the row builders of the parameter grid and the simple lists. Encoded text is decoded before it
 * reaches a filter or builder.
 */
#include "dialogs/ImportRows.h"

#include "dialogs/FieldEditRules.h"
#include "dialogs/SimpleListRules.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/ParamRow.h"
#include "service/UnitFunction.h"

#include <cmath>

namespace importrows {

namespace {

using Json = nlohmann::ordered_json;

} // namespace

int progressPercent(int k, int n)
{
    if (n <= 0)
        return 100;
    // In the default rounding mode 1 of 8 is 12.5 and gives 12, while 3 of 8 is 37.5 and gives 38.
    return static_cast<int>(std::nearbyint(static_cast<double>(k) * 100.0 / n));
}

BatchRow fieldRow(const Json& field)
{
    const TFormFunction f;
    BatchRow row;
    row.reserve(fieldedit::kFieldColumns - 1);
    // The field grid's columns 1 to 33, each sent by its import rule.
    for (int col = 1; col < fieldedit::kFieldColumns; ++col) {
        const char* key = fieldedit::fieldColumn(col).key;
        const QString raw = jsonText(field, key);
        QString value;
        // The check columns are tested first, so the numbered cases below apply only to columns
        // that are not check columns.
        if (fieldedit::isCheckColumn(col))
            value = f.emptyToN(raw);
        else if (col == 1)
            value = Trim(f.filterEnterTab(raw));
        else if (col == 2)
            value = Trim(f.filterEnterTab(f.decodeChineseStr(raw)));
        else if (col == 3)
            value = fieldedit::sentType(raw);
        else if (col == 4 || col == 5)
            value = f.emptyToZero(raw);
        else if (col == 8)
            value = f.filterStr_Json(raw);
        else if (col == 9)
            value = f.filterStr_Json(f.decodeChineseStr(raw));
        else
            value = f.filterStrSql(raw);
        row.emplace_back(key, value);
    }
    return row;
}

BatchRow paramRow(const Json& param)
{
    const TFormFunction f;
    QStringList cells;
    cells.reserve(paramrow::kMemberCount);
    for (const char* key : paramrow::kMembers) {
        const QString raw = jsonText(param, key);
        const bool encoded = !qstrcmp(key, "value") || !qstrcmp(key, "name") || !qstrcmp(key, "comment");
        cells << (encoded ? f.decodeChineseStr(raw) : raw);
    }
    // The cells are matched by position, so they must stay in the order of kMembers, which the
    // loop keeps.
    BatchRow row = paramrow::paramRow(cells);
    // The editor's code rule drops blanks; the import copies the code as it is.
    row.front().second = f.filterStr_Json(jsonText(param, "code"));
    // Inserted only after the code was overwritten, because front() must still be the code pair at
    // that point.
    row.insert(row.begin(), { "paramType", f.filterStr_Json(jsonText(param, "paramType")) });
    return row;
}

BatchRow dictionaryValueRow(const Json& value)
{
    return simplelist::entryRow(
        jsonText(value, "code"), jsonDecoded(value, "name"), jsonDecoded(value, "descs"));
}

} // namespace importrows
