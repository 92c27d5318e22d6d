/*
 * Compares and reshapes plain strings and JSON for the interface dialogs, keeping no state between
 * calls. A parameter kind selects the record member whose decoded text is split into page rows,
 * and heldParameters() is built on those same rows. The memo functions convert line ends in both
 * directions, and the element builders make cache entries whose values are all strings, apart from
 * a folder's list of interfaces.
 */
#include "dialogs/InterfaceDialogRules.h"

#include "mainwindow/GridPages.h"
#include "platform/Clock.h"
#include "service/JsonText.h"
#include "service/ParamRow.h"

#include <QDateTime>
#include <QHash>

namespace interfacedialogs {

namespace {

// The JSON library holds strings as UTF-8, which is what toStdString() produces.
std::string s(const QString& text)
{
    return text.toStdString();
}

} // namespace

QString paramKind(int pageIndex)
{
    if (pageIndex == 0)
        return QStringLiteral("get");
    if (pageIndex == 1)
        return QStringLiteral("post");
    return QStringLiteral("headers");
}

std::pair<int, int> duplicateCodes(const QStringList& typedCodes)
{
    // One pass records each code's first and second row; the pair reported
    // is that of the earliest first row, as a loop over i, then j, meets it.
    QHash<QString, std::pair<int, int>> rows;
    rows.reserve(typedCodes.size());
    for (int j = 0; j < typedCodes.size(); ++j) {
        // Codes are compared in the form they are sent, so two that were typed differently can
        // still clash.
        const QString sent = paramrow::paramCode(typedCodes[j]).toLower();
        if (sent.isEmpty())
            continue;
        // A second row of -1 marks a code met once; later repeats beyond the second are ignored.
        // Codes sent as a, b, b, a give {0, 3} for a and {1, 2} for b.
        const auto it = rows.find(sent);
        if (it == rows.end())
            rows.insert(sent, { j, -1 });
        else if (it->second < 0)
            it->second = j;
    }
    std::pair<int, int> found { -1, -1 };
    // The hash has no fixed order, so the smallest first row is searched for: in that example {0,
    // 3} wins, although {1, 2} was complete sooner.
    for (auto it = rows.cbegin(); it != rows.cend(); ++it)
        if (it->second >= 0 && (found.first < 0 || it->first < found.first))
            found = *it;
    return found;
}

bool breaksParameterText(const QString& sentText)
{
    return sentText.contains(QLatin1Char(',')) || sentText.contains(QLatin1Char('&'));
}

std::vector<QStringList> parameterPageRows(const nlohmann::ordered_json& record, const QString& kind)
{
    if (!record.is_object())
        return {};
    const char* member = kind == QLatin1String("get") ? "parameterget"
        : kind == QLatin1String("post")               ? "parameterpost"
                                                      : "headers";
    return gridpages::parameterRows(jsonDecoded(record, member));
}

std::vector<HeldParameter> heldParameters(const nlohmann::ordered_json& record, const QString& kind)
{
    // Columns 1, 3 and 2 supply code, name and value; value() gives an empty string where a row is
    // too short.
    std::vector<HeldParameter> out;
    // Split as the page splits it, so that each parameter is the page's row.
    for (const QStringList& row : parameterPageRows(record, kind))
        if (!row.value(1).isEmpty())
            out.push_back({ row.value(1), row.value(3), row.value(2) });
    return out;
}

QString memoLines(const QString& plainText)
{
    if (plainText.isEmpty())
        return QString();
    QString text = plainText;
    // The final break is added before the replacement, so it becomes CR LF too: a, LF, b ends as
    // a, CR LF, b, CR LF. The input has to use bare LF, since a CR already there would be kept
    // beside the new one.
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString memoShownLines(const QString& stored)
{
    QString text = stored;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

// The time part has no colons: five past nine and seven seconds gives 090507.
QString folderTimeText()
{
    return Clock::instance().localNow().toString(QStringLiteral("yyyy-MM-dd hhmmss"));
}

// The name must already be encoded, as it is stored unchanged. The id also serves as the order
// number, and both time stamps start out equal.
nlohmann::ordered_json folderElement(const QString& id, const QString& parentId, const QString& encodedName,
    const QString& time, const QString& userId)
{
    return { { "folderid", s(id) }, { "pareantid", s(parentId) }, { "foldername", s(encodedName) },
        { "ordernumber", s(id) }, { "createtime", s(time) }, { "updatetime", s(time) },
        { "userid", s(userId) }, { "interfaces", nlohmann::ordered_json::array() } };
}

nlohmann::ordered_json interfaceElement(const QString& id, const QString& code, const QString& encodedName,
    const QString& method, const QString& path, const QString& modelName, const QString& time)
{
    return { { "interfaceid", s(id) }, { "interfacecode", s(code) }, { "interfacename", s(encodedName) },
        { "interfactype", s(method) }, { "path", s(path) }, { "modelName", s(modelName) },
        { "ordernumber", s(id) }, { "createtime", s(time) }, { "updatetime", s(time) }, { "base", "0" },
        { "basetime", "" } };
}

} // namespace interfacedialogs
