/*
 * Builds one parameter row for a batch list: paramRow walks the member positions in kMembers
 * order, and kindOf picks the filter each cell goes through.
 */
#include "service/ParamRow.h"

#include "service/UnitFunction.h"

namespace paramrow {

Kind kindOf(int member)
{
    if (member == 0)
        return Kind::code;
    if (member == 4 || member == 5)
        return Kind::number;
    // primarykey, notnull, isChildTable .. ismutiselect, isnew2 .. islist2.
    if (member == 6 || member == 7 || (member >= 11 && member <= 29) || member >= 33)
        return Kind::flag;
    // Positions 1 to 3, 8 to 10 and 30 to 32 end up here.
    return Kind::text;
}

QString paramCode(const QString& cell)
{
    const TFormFunction f;
    // The filter turns a backslash into a blank, so blanks must be removed after it: "a\b" ends as
    // "ab".
    QString code = f.filterEnterTab(f.filterStr_Json(cell)).trimmed();
    code.remove(QLatin1Char(' '));
    return code;
}

BatchRow paramRow(const QStringList& cells, const QString& paramType)
{
    const TFormFunction f;
    BatchRow row;
    row.reserve(kMemberCount + 1);
    if (!paramType.isEmpty())
        row.emplace_back("paramType", paramType);
    for (int k = 0; k < kMemberCount; ++k) {
        const QString cell = cells.value(k);
        QString value;
        switch (kindOf(k)) {
        case Kind::code: value = paramCode(cell); break;
        case Kind::number: value = f.emptyToZero(cell); break;
        case Kind::flag: value = f.emptyToN(cell); break;
        case Kind::text: value = f.filterStr_Json(cell); break;
        }
        row.emplace_back(kMembers[k], value);
    }
    return row;
}

} // namespace paramrow
