#include "service/UnitFunction.h"

#include "platform/GridGeometry.h"

#include <QStringDecoder>

TFormFunction* FormFunction = nullptr;

namespace {
const char kHex[] = "0123456789ABCDEF";

void appendPercent(QString& out, unsigned char byte)
{
    out += QLatin1Char('%');
    out += QLatin1Char(kHex[byte >> 4]);
    out += QLatin1Char(kHex[byte & 0x0F]);
}

bool isPlain(char16_t u)
{
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9'))
        return true;
    switch (u) {
    case '!':
    case '$':
    case '\'':
    case '(':
    case ')':
    case '*':
    case '-':
    case '.':
    case '_':
    case '@': return true;
    default: return false;
    }
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
} // namespace

QString TFormFunction::encodeChineseStr(const QString& s) const
{
    QString out;
    out.reserve(s.size() * 3);
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = s.at(i).unicode();
        if (isPlain(u)) {
            out += QChar(u);
        } else if (u == ' ') {
            out += QLatin1Char('+');
        } else if (u < 0x80) {
            appendPercent(out, static_cast<unsigned char>(u));
        } else {
            // A valid surrogate pair travels as its 4-byte UTF-8 form; a lone
            // half becomes the replacement character.
            QString unit { QChar(u) };
            if (QChar::isHighSurrogate(u) && i + 1 < n && s.at(i + 1).isLowSurrogate())
                unit += s.at(++i);
            else if (QChar::isSurrogate(u))
                unit = QChar(QChar::ReplacementCharacter);
            for (const char byte : unit.toUtf8())
                appendPercent(out, static_cast<unsigned char>(byte));
        }
    }
    return out;
}

QString TFormFunction::decodeChineseStr(const QString& s) const
{
    QByteArray bytes;
    bytes.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('%')) {
            if (i + 1 < n && s.at(i + 1) == QLatin1Char('%')) {
                bytes += '%';
                ++i;
                continue;
            }
            if (i + 2 >= n)
                return {};
            const int hi = hexValue(s.at(i + 1));
            const int lo = hexValue(s.at(i + 2));
            if (hi < 0 || lo < 0)
                return {};
            bytes += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == QLatin1Char('+')) {
            bytes += ' ';
        } else if (c.unicode() < 0x80) {
            bytes += static_cast<char>(c.unicode());
        } else {
            QString unit(c);
            if (c.isHighSurrogate() && i + 1 < n && s.at(i + 1).isLowSurrogate())
                unit += s.at(++i);
            else if (c.isSurrogate())
                unit = QChar(QChar::ReplacementCharacter);
            bytes += unit.toUtf8();
        }
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return text;
}

int TFormFunction::GetColByCX(const GridGeometry& ASGrid, int AX) const
{
    // The first row with a visible cell in column 0 gives the column edges.
    int refRow = 0;
    for (int r = 0; r < ASGrid.rowCount(); ++r) {
        if (ASGrid.cellRect(0, r).width() != 0) {
            refRow = r;
            break;
        }
    }
    const int last = ASGrid.colCount() - 1;
    for (int c = 0; c < last; ++c) {
        const QRect rect = ASGrid.cellRect(c, refRow);
        // The right edge is exclusive: a pointer on the grid line belongs to no cell.
        if (rect.width() != 0 && rect.left() <= AX && AX < rect.left() + rect.width())
            return c;
    }
    return last;
}

int TFormFunction::GetRowByCY(const GridGeometry& ASGrid, int AY) const
{
    int refCol = 0;
    for (int c = 0; c < ASGrid.colCount(); ++c) {
        if (ASGrid.cellRect(c, 0).height() != 0) {
            refCol = c;
            break;
        }
    }
    const int last = ASGrid.rowCount() - 1;
    for (int r = 0; r < last; ++r) {
        const QRect rect = ASGrid.cellRect(refCol, r);
        // Unlike the column test, the bottom edge belongs to the row.
        if (rect.height() != 0 && rect.top() <= AY && AY <= rect.top() + rect.height())
            return r;
    }
    return last;
}
