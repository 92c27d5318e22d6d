/*
 * Builds the values the list dialogs pass on: batch rows, code checks, column widths and the cache
 * element of a new dictionary. Codes pass through untouched, so firstQuotedCode is the only check
 * here that finds a quote in them.
 */
#include "dialogs/SimpleListRules.h"

#include "mainwindow/TreeRules.h"
#include "service/UnitFunction.h"

#include <algorithm>

namespace simplelist {

namespace {

QString jsonFiltered(const QString& s)
{
    // One shared filter object serves every call, since a batch filters many cells.
    static const TFormFunction f;
    return f.filterStr_Json(s);
}

} // namespace

BatchRow entryRow(const QString& code, const QString& name, const QString& descs)
{
    return { { "code", code }, { "name", jsonFiltered(name) }, { "descs", jsonFiltered(descs) } };
}

BatchRow errorCodeRow(const QString& code, const QString& descs)
{
    return { { "code", code }, { "descs", jsonFiltered(descs) } };
}

int firstQuotedCode(const QStringList& codes)
{
    for (int i = 0; i < codes.size(); ++i)
        if (codes[i].contains(QLatin1Char('"')))
            return i;
    return -1;
}

int fillWidth(int panelWidth, const QList<int>& otherWidths, int margin)
{
    int w = panelWidth - margin;
    // A panel of 500 with other columns of 100 and 150 and a margin of 20 leaves 230.
    for (int other : otherWidths)
        w -= other;
    return std::max(w, 0);
}

QString dictionaryKind(int rootData)
{
    return rootData == treerules::DictionaryDynamicRoot ? QStringLiteral("1") : QStringLiteral("0");
}

nlohmann::ordered_json dictionaryElement(const QString& id, const QString& code, const QString& encodedName,
    const QString& kind, const QString& now)
{
    nlohmann::ordered_json e = nlohmann::ordered_json::object();
    e["datadictionaryid"] = id.toStdString();
    e["code"] = code.toStdString();
    e["name"] = encodedName.toStdString();
    e["type"] = kind.toStdString();
    // The new dictionary's id doubles as its order number, and both times start out equal.
    e["ordernumber"] = id.toStdString();
    e["createtime"] = now.toStdString();
    e["updatetime"] = now.toStdString();
    e["base"] = "0";
    e["basetime"] = "";
    return e;
}

} // namespace simplelist
