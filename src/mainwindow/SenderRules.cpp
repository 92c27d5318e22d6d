/*
 * Turns the rows of a request form into an HttpRequest and a reply into text with a fitting wrap
 * mode. buildRequest sets the content type and the form body by method and cleans typed headers
 * through headerPart. On the way back, replyText limits how many bytes are decoded, and
 * replyWrapMode measures a text with longestUnbreakable to choose how it wraps.
 */
#include "mainwindow/SenderRules.h"

#include "platform/Charset.h"
#include "platform/FormEncoder.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace sender {
namespace {

// A line break typed into a grid cell would end the header line early and
// start another one.
QByteArray headerPart(const QString& text)
{
    // Each break character becomes its own blank, so "a\r\nb" is sent as "a  b".
    QString s = text;
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.toUtf8();
}

} // namespace

HttpRequest buildRequest(const QString& method, const QString& url, const std::vector<Row>& headerRows,
    const std::vector<Row>& postRows, bool appTerminal)
{
    HttpRequest request;
    request.method = method.toUtf8();
    request.url = QString(url).replace(QLatin1Char(' '), QStringLiteral("%20")).toUtf8();
    request.readTimeoutMs = 5000;
    const bool get = method == QLatin1String("GET");
    // Methods compare with case, so "post" would get neither a content type nor a body.
    const bool withBody = method == QLatin1String("POST") || method == QLatin1String("PUT");
    if (get)
        request.headers.append(
            { QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded; charset=utf-8;") });
    else if (withBody)
        request.headers.append(
            { QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded; Charset=UTF-8") });
    for (const auto& [name, value] : headerRows) {
        // A header needs a name; a row without one would send a bare ":value".
        if (value.trimmed().isEmpty() || name.trimmed().isEmpty())
            continue;
        const bool app = appTerminal && name.toLower() == QLatin1String("terminalsource");
        // The user's header goes as typed: name, colon, value, no blank.
        request.headerLines.append(headerPart(name) + ':' + (app ? QByteArray("app") : headerPart(value)));
    }
    if (withBody) {
        // A list of pairs, not a map, keeps the row order and lets a name occur twice.
        QList<QPair<QString, QString>> pairs;
        for (const auto& [name, value] : postRows)
            if (!value.trimmed().isEmpty())
                pairs.append({ name, value });
        request.body = FormEncoder::formBody(pairs);
    }
    return request;
}

QString replyText(const HttpResponse& response)
{
    const QByteArray type = response.header("Content-Type");
    if (response.body.size() <= kShownReplyBytes)
        return Charset::decodeBody(response.body, type);
    // The cut is made on the raw bytes before decoding, so a huge reply costs no more to decode
    // than the limit. The note still gives the full size.
    return Charset::decodeBody(response.body.left(kShownReplyBytes), type)
        + QStringLiteral("\n\n……（返回内容共 %1 字节，只显示了前 %2 字节）")
              .arg(response.body.size())
              .arg(kShownReplyBytes);
}

qsizetype longestUnbreakable(const QString& text, bool html)
{
    QString shown;
    if (html) {
        shown.reserve(text.size());
        bool inTag = false;
        for (const QChar c : text) {
            if (inTag)
                inTag = c != QLatin1Char('>');
            else if (c == QLatin1Char('<'))
                inTag = true;
            else
                shown.append(c);
        }
    }
    const QString& s = html ? shown : text;
    // For "ab <b>cd</b>ef" the searched text is "ab cdef", with boundaries at 3 and 7. The
    // stretches are 2, without the blank, and 4, so the result is 4.
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, s);
    qsizetype longest = 0;
    qsizetype previous = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        // The blanks a stretch ends with hang past the line's end.
        qsizetype end = at;
        while (end > previous && s.at(end - 1).isSpace())
            --end;
        longest = std::max(longest, end - previous);
        previous = at;
    }
    return std::max(longest, s.size() - previous);
}

QTextOption::WrapMode replyWrapMode(const QString& text, bool html)
{
    // A stretch of exactly 2000 still wraps between words; 2001 does not.
    return longestUnbreakable(text, html) > kLongestWordWrapped ? QTextOption::WrapAnywhere
                                                                : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

} // namespace sender
