#include "service/BatchInsertList.h"

#include <algorithm>

namespace {

// Appends `s` as a JSON string the way nlohmann's dump writes it with
// ensure_ascii off: the two-character escapes it knows, \u00xx for the other
// control characters, everything else as it is. A lone surrogate, which has
// no UTF-8 form, becomes U+FFFD, as the replace handler makes of a broken
// sequence. Written on the UTF-16 text straight away: a list of thousands of
// rows is built without a conversion per value.
void appendJsonString(QString& out, QStringView s)
{
    static const char hex[] = "0123456789abcdef";
    out += QLatin1Char('"');
    const QChar* p = s.data();
    const qsizetype n = s.size();
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\' && (c < 0xD800 || c > 0xDFFF))
            continue;
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(p[i + 1].unicode())) {
            ++i; // a whole pair stays
            continue;
        }
        out.append(p + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case u'"': out += QLatin1String("\\\""); break;
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\b': out += QLatin1String("\\b"); break;
        case u'\f': out += QLatin1String("\\f"); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            if (c >= 0xD800) {
                out += QChar(QChar::ReplacementCharacter);
            } else {
                out += QLatin1String("\\u00");
                out += QLatin1Char(hex[c >> 4]);
                out += QLatin1Char(hex[c & 0xF]);
            }
        }
    }
    out.append(p + plainFrom, n - plainFrom);
    out += QLatin1Char('"');
}

} // namespace

void BatchInsertList::addRow(const BatchRow& row)
{
    // Grow by doubling: QString's own growth copies a long list over and over.
    qsizetype needed = 3;
    for (const auto& [key, value] : row)
        needed += qsizetype(key.size()) + value.size() + 6;
    if (m_body.capacity() - m_body.size() < needed)
        m_body.reserve(std::max(2 * m_body.capacity(), m_body.size() + needed));
    if (m_rows++ > 0)
        m_body += QLatin1Char(',');
    m_body += QLatin1Char('{');
    bool first = true;
    for (const auto& [key, value] : row) {
        if (!first)
            m_body += QLatin1Char(',');
        first = false;
        appendJsonString(m_body, QString::fromUtf8(key.data(), qsizetype(key.size())));
        m_body += QLatin1Char(':');
        appendJsonString(m_body, value);
    }
    m_body += QLatin1Char('}');
}

QString BatchInsertList::text() const
{
    QString all;
    all.reserve(m_body.size() + 2);
    all += m_body;
    all += QLatin1String("]}");
    return all;
}

QString BatchInsertList::build(const std::vector<BatchRow>& rows)
{
    BatchInsertList list;
    for (const BatchRow& row : rows)
        list.addRow(row);
    // The list is not used again: close it in place instead of copying it.
    list.m_body += QLatin1String("]}");
    return std::move(list.m_body);
}
