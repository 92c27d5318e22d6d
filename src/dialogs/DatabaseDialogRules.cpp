/*
 * Decides whether a table's code and name may be saved, builds the JSON elements for new databases
 * and tables, and maps the stored "notnull" flag to and from a check box, all without touching a
 * widget.
 */
#include "dialogs/DatabaseDialogRules.h"

#include "dialogs/ItemRules.h"

namespace databasedialogs {

QString tableCheck(const QString& code, const QString& name, bool& nameFailed)
{
    nameFailed = false;
    if (code.toLower() == QLatin1String("class"))
        return QStringLiteral("表代码不能为：class");
    if (const QString m = itemrules::codeCheck(code); !m.isEmpty())
        return m;
    // Reached only when the code has passed, so nameFailed turns true for an empty name alone.
    nameFailed = name.isEmpty();
    return nameFailed ? QStringLiteral("请输入名称！") : QString();
}

nlohmann::ordered_json databaseElement(int id, const QString& name, const QString& descs)
{
    // Ids are stored as text, so 12 becomes "12", and "tables" starts as an empty array, not null.
    return { { "databaseid", std::to_string(id) }, { "databasecode", "" },
        { "databasename", name.toStdString() }, { "descs", descs.toStdString() },
        { "tables", nlohmann::ordered_json::array() } };
}

nlohmann::ordered_json tableElement(int id, const QString& code, const QString& name,
    const QString& maintable, const QString& descs, const QString& now)
{
    return { { "tableid", std::to_string(id) }, { "tablecode", code.toStdString() },
        { "tablename", name.toStdString() }, { "maintable", maintable.toStdString() },
        { "updatetime", now.toStdString() }, { "base", "0" }, { "basetime", "" },
        { "descs", descs.toStdString() }, { "position", "" } };
}

bool nullsAllowed(const QString& notnull)
{
    // Anything but an exact "Y", an empty flag included, counts as nulls allowed.
    return notnull != QLatin1String("Y");
}

QString notnullFlag(bool nullsAllowed)
{
    return nullsAllowed ? QStringLiteral("N") : QStringLiteral("Y");
}

} // namespace databasedialogs
