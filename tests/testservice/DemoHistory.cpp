/*
 * Supplies older versions of the demo documents and the creation times of the current ones.
 * earlierVersions() builds its table once, with page making the HTML, and putEarlierVersions
 * stores each entry under its object name. A version's time stands both in its object name and in
 * createtime, so the two must be changed together.
 */
#include "testservice/DemoHistory.h"

#include "testservice/CloudServers.h"
#include "testservice/DemoProject.h"

#include <QDateTime>

namespace testservice::demo {
namespace {

// A document of plain paragraphs in the client's format, written by the same
// generator the client uses.
QByteArray page(const QStringList& paragraphs)
{
    QString html = QStringLiteral(
        R"(<html><head><meta name="generator" content="pellmora-richdoc/1" />)"
        R"(<meta charset="utf-8" /></head><body style=" font-family:'宋体'; font-size:12pt;">)");
    // Escaping keeps characters such as < and & in a paragraph as text instead of markup.
    for (const QString& p : paragraphs)
        html += QStringLiteral("<p>") + p.toHtmlEscaped() + QStringLiteral("</p>\n");
    return (html + QStringLiteral("</body></html>")).toUtf8();
}

QString historyObjectName(const char* stamp, const char* digits)
{
    return kProjectCode + QLatin1Char('/') + QLatin1String(stamp) + QLatin1Char('/') + QLatin1String(digits);
}

} // namespace

const std::vector<Version>& earlierVersions()
{
    // The last digits differ from the current document's (60100001, then 60100002 and 60100003),
    // which keeps the names of one item's versions apart.
    static const std::vector<Version> versions {
        { Document::Requirement, QStringLiteral("601"), historyObjectName("20240418090000", "60100002"),
            QStringLiteral("2024-04-18 09:00:00"),
            page({ QStringLiteral("项目概述"), QStringLiteral("本项目为演示用的网上下单系统。") }) },
        { Document::Requirement, QStringLiteral("601"), historyObjectName("20240415090000", "60100003"),
            QStringLiteral("2024-04-15 09:00:00"), page({ QStringLiteral("项目概述（草稿）") }) },
        { Document::Note, QStringLiteral("701"), historyObjectName("20240419170000", "70100002"),
            QStringLiteral("2024-04-19 17:00:00"), page({ QStringLiteral("启动会议程：介绍项目，分工。") }) },
    };
    return versions;
}

QString createtimeOf(const Document& d)
{
    // Index 1 of the slash-separated name is the stamp: "20240420100000" for requirement 601
    // becomes "2024-04-20 10:00:00". A stamp that does not parse gives an empty string.
    const QString stamp = d.object.section(QLatin1Char('/'), 1, 1);
    return QDateTime::fromString(stamp, QStringLiteral("yyyyMMddhhmmss"))
        .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

void putEarlierVersions(CloudServers& cloud)
{
    for (const Version& v : earlierVersions())
        cloud.putObject(v.object, v.bytes);
}

} // namespace testservice::demo
