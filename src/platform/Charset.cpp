/*
 * Chooses how a body's bytes become text: the UTF-8 test and the decoding share one header parse,
 * so both fall back to UTF-8 in the same cases.
 */
#include "platform/Charset.h"

#include <QList>
#include <QStringDecoder>

QByteArray Charset::fromContentType(const QByteArray& contentType)
{
    // A part without "=", such as "text/html", is skipped; the first charset parameter wins, even
    // when its value is empty.
    for (const QByteArray& rawPart : contentType.split(';')) {
        const QByteArray part = rawPart.trimmed();
        const int eq = part.indexOf('=');
        if (eq < 0 || part.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(eq + 1).trimmed();
        // Quotes are removed only as a matching pair; the size test keeps a lone quote from
        // counting as both ends.
        if (value.size() >= 2 && (value.startsWith('"') || value.startsWith('\''))
            && value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return value.trimmed();
    }
    return {};
}

bool Charset::isUtf8(const QByteArray& contentType)
{
    const QByteArray name = fromContentType(contentType);
    if (name.isEmpty())
        return true;
    const QByteArray lower = name.toLower();
    if (lower == "utf-8" || lower == "utf8")
        return true;
    // decodeBody reads a name without a decoder as UTF-8.
    return !QStringDecoder(name.constData()).isValid();
}

QString Charset::decodeBody(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray name = fromContentType(contentType);
    if (!name.isEmpty()) {
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    return utf8.decode(body);
}
