#include "dialogs/ImportRows.h"

#include "dialogs/SimpleListRules.h"
#include "service/JsonText.h"
#include "service/ParamRow.h"
#include "service/UnitFunction.h"

#include <array>
#include <cmath>

namespace importrows {

namespace {

using Json = nlohmann::ordered_json;

// The field list's members in their order, and how each is sent.
enum class Rule { code, name, datatype, number, flag, json, comment, sql };

struct Member {
    const char* key;
    Rule rule;
};

constexpr std::array<Member, 33> kFieldMembers { {
    { "code", Rule::code },
    { "name", Rule::name },
    { "datatype", Rule::datatype },
    { "length", Rule::number },
    { "precisions", Rule::number },
    { "primarykey", Rule::flag },
    { "notnull", Rule::flag },
    { "defaultvalue", Rule::json },
    { "comment", Rule::comment },
    { "isrealkey", Rule::flag },
    { "isaddone", Rule::flag },
    { "iscreatetime", Rule::flag },
    { "isupdatetime", Rule::flag },
    { "checkduplication", Rule::flag },
    { "checkbykey", Rule::flag },
    { "isstatus", Rule::flag },
    { "ischinese", Rule::flag },
    { "isfilter", Rule::flag },
    { "isorder", Rule::flag },
    { "iscreateuser", Rule::flag },
    { "isupdateuser", Rule::flag },
    { "isnew", Rule::flag },
    { "isupdate", Rule::flag },
    { "isdelete", Rule::flag },
    { "islist", Rule::flag },
    { "isinfo", Rule::flag },
    { "ismutiselect", Rule::flag },
    { "mutiselectcondition", Rule::sql },
    { "filtercondition", Rule::sql },
    { "dictionarycode", Rule::sql },
    { "isnew2", Rule::flag },
    { "isupdate2", Rule::flag },
    { "islist2", Rule::flag },
} };

QString trimmed(const QString& s)
{
    return s.trimmed();
}

} // namespace

int progressPercent(int k, int n)
{
    if (n <= 0)
        return 100;
    return static_cast<int>(std::nearbyint(static_cast<double>(k) * 100.0 / n));
}

BatchRow fieldRow(const Json& field)
{
    const TFormFunction f;
    BatchRow row;
    row.reserve(kFieldMembers.size());
    for (const Member& m : kFieldMembers) {
        const QString raw = jsonText(field, m.key);
        QString value;
        switch (m.rule) {
        case Rule::code: value = trimmed(f.filterEnterTab(raw)); break;
        case Rule::name: value = trimmed(f.filterEnterTab(f.decodeChineseStr(raw))); break;
        case Rule::datatype: value = trimmed(f.filterStrSql(raw).toLower()); break;
        case Rule::number: value = f.emptyToZero(raw); break;
        case Rule::flag: value = f.emptyToN(raw); break;
        case Rule::json: value = f.filterStr_Json(raw); break;
        case Rule::comment: value = f.filterStr_Json(f.decodeChineseStr(raw)); break;
        case Rule::sql: value = f.filterStrSql(raw); break;
        }
        row.emplace_back(m.key, value);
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
    BatchRow row = paramrow::paramRow(cells);
    // The editor's code rule drops blanks; the import copies the code as it is.
    row.front().second = f.filterStr_Json(jsonText(param, "code"));
    row.insert(row.begin(), { "paramType", f.filterStr_Json(jsonText(param, "paramType")) });
    return row;
}

BatchRow dictionaryValueRow(const Json& value)
{
    return simplelist::entryRow(
        jsonText(value, "code"), jsonDecoded(value, "name"), jsonDecoded(value, "descs"));
}

} // namespace importrows
