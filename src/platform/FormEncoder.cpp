/*
 * Turns text into UTF-8 and escapes it byte by byte, strictly for form keys and values and lightly
 * for query values; formBody builds on encode.
 */
#include "platform/FormEncoder.h"

namespace {
const char kHex[] = "0123456789ABCDEF";

void appendPercent(QByteArray& out, unsigned char byte)
{
    // The high half comes first: 0x2F gives "%2F".
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

bool isFormPlain(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-'
        || c == '.' || c == '_';
}
} // namespace

QByteArray FormEncoder::encode(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (isFormPlain(c))
            out += ch;
        else if (c == ' ')
            out += '+';
        else
            appendPercent(out, c);
    }
    return out;
}

QByteArray FormEncoder::formBody(const QList<QPair<QString, QString>>& pairs)
{
    QByteArray out;
    for (const auto& p : pairs) {
        // Even a pair of empty strings adds "=", so `out` is empty only before the first pair.
        if (!out.isEmpty())
            out += '&';
        out += encode(p.first);
        out += '=';
        out += encode(p.second);
    }
    return out;
}

QByteArray FormEncoder::queryValue(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        // With a signed char, bytes above 0x7F would be negative and pass the c <= 0x20 test.
        const auto c = static_cast<unsigned char>(ch);
        // "%" stays plain, so "%20" in the text remains "%20".
        if (c <= 0x20 || c == 0x7F || c == '#' || c == '&')
            appendPercent(out, c);
        else
            out += ch;
    }
    return out;
}
