#include "service/BatchInsertList.h"

#include <algorithm>

namespace {

// The longest form one UTF-16 unit takes in the text: a control character as
// \u00xx.
constexpr qsizetype WorstPerUnit = 6;

// Writes `n` units of `s` at `out` as a JSON string the way nlohmann's dump
// writes it with ensure_ascii off: the two-character escapes it knows, \u00xx
// for the other control characters, everything else as it is. A lone
// surrogate, which has no UTF-8 form, becomes U+FFFD, as the replace handler
// makes of a broken sequence. Returns the end of what was written; `out` must
// have room for 2 + WorstPerUnit * n units.
template <typename Unit> char16_t* writeJsonString(char16_t* out, const Unit* s, qsizetype n)
{
    static const char hex[] = "0123456789abcdef";
    *out++ = u'"';
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = char16_t(s[i]);
        if (c >= 0x20 && c != u'"' && c != u'\\' && (c < 0xD800 || c > 0xDFFF)) {
            *out++ = c;
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(char16_t(s[i + 1]))) {
            *out++ = c; // a whole pair stays
            *out++ = char16_t(s[++i]);
            continue;
        }
        char16_t second = 0;
        switch (c) {
        case u'"': second = u'"'; break;
        case u'\\': second = u'\\'; break;
        case u'\b': second = u'b'; break;
        case u'\f': second = u'f'; break;
        case u'\n': second = u'n'; break;
        case u'\r': second = u'r'; break;
        case u'\t': second = u't'; break;
        default: break;
        }
        if (second) {
            *out++ = u'\\';
            *out++ = second;
        } else if (c >= 0xD800) {
            *out++ = char16_t(QChar::ReplacementCharacter);
        } else {
            *out++ = u'\\';
            *out++ = u'u';
            *out++ = u'0';
            *out++ = u'0';
            *out++ = char16_t(hex[c >> 4]);
            *out++ = char16_t(hex[c & 0xF]);
        }
    }
    *out++ = u'"';
    return out;
}

bool isAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

void BatchInsertList::addRow(const BatchRow& row)
{
    // Room for the row at its longest escaped form, so that it is written
    // through one pointer; the list grows by doubling, as QString's own growth
    // would copy a long list over and over.
    qsizetype worst = 3;
    for (const auto& [key, value] : row)
        worst += WorstPerUnit * (qsizetype(key.size()) + value.size()) + 6;
    const qsizetype used = m_body.size();
    if (m_body.capacity() - used < worst)
        m_body.reserve(std::max(2 * m_body.capacity(), used + worst));
    m_body.resize(used + worst);
    char16_t* const begin = reinterpret_cast<char16_t*>(m_body.data());
    char16_t* out = begin + used;
    if (m_rows++ > 0)
        *out++ = u',';
    *out++ = u'{';
    bool first = true;
    for (const auto& [key, value] : row) {
        if (!first)
            *out++ = u',';
        first = false;
        // Keys are names of members, plain ASCII: widened as they are
        // written. Anything else is decoded first.
        if (isAscii(key)) {
            out = writeJsonString(out, key.data(), qsizetype(key.size()));
        } else {
            const QString wide = QString::fromUtf8(key.data(), qsizetype(key.size()));
            out = writeJsonString(out, wide.utf16(), wide.size());
        }
        *out++ = u':';
        out = writeJsonString(out, value.utf16(), value.size());
    }
    *out++ = u'}';
    m_body.resize(out - begin);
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
