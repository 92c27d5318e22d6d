#include "dialogs/InterfaceDialogRules.h"

#include "platform/Clock.h"
#include "service/ParamRow.h"

#include <QDateTime>
#include <QHash>

namespace interfacedialogs {

namespace {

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
    QStringList sent;
    sent.reserve(typedCodes.size());
    for (const QString& code : typedCodes)
        sent << paramrow::paramCode(code).toLower();
    // Codes seen so far, to the first row holding each: one pass, so long
    // lists stay fast.
    QHash<QString, int> first;
    for (int j = 0; j < sent.size(); ++j) {
        if (sent[j].isEmpty())
            continue;
        const auto it = first.constFind(sent[j]);
        if (it != first.constEnd())
            return { it.value(), j };
        first.insert(sent[j], j);
    }
    return { -1, -1 };
}

QString memoLines(const QString& plainText)
{
    if (plainText.isEmpty())
        return QString();
    QString text = plainText;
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

QString folderTimeText()
{
    return Clock::instance().localNow().toString(QStringLiteral("yyyy-MM-dd hhmmss"));
}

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
