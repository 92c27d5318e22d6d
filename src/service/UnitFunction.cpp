/*
 * Supplies the helpers behind the service code: percent encoding of texts, cell filters, fields
 * cut at separators, file reading, folder deletion, pinyin initials and the decoding of HTML
 * pages. The methods here touch no member variables, so a temporary TFormFunction serves as well
 * as a shared one. Text passes through UTF-8 bytes on its way into and out of percent form, and a
 * text that does not decode comes back empty rather than in part. DeleteDirFile and DeleteDir call
 * each other to work down a folder tree.
 */
#include "service/UnitFunction.h"

#include "platform/Trim.h"
#include "service/JsonText.h"

#include "platform/Clock.h"
#include "platform/GridGeometry.h"
#include "platform/Random.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBrowser>
#include <cerrno>
#include <cmath>
#include <iconv.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <unistd.h>

TFormFunction* FormFunction = nullptr;

namespace {
// Upper-case digits are part of the encoded form: decodedWhenEncoded compares exactly, so a text
// with "%e4" in place of "%E4" counts as not encoded.
const char kHex[] = "0123456789ABCDEF";

void appendPercent(QString& out, unsigned char byte)
{
    out += QLatin1Char('%');
    out += QLatin1Char(kHex[byte >> 4]);
    out += QLatin1Char(kHex[byte & 0x0F]);
}

// Characters that encodeChineseStr copies unchanged. "%" and "+" must stay out of this set,
// because decodeChineseStr reads them as an escape and a blank.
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

// The value of one hex digit in either case, or -1, which makes decodeChineseStr reject the whole
// text.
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

// A decoder that keeps a leading byte-order mark as U+FEFF instead of eating it.
// Stateless, so a sequence cut off at the very end becomes U+FFFD instead of
// being held back and lost.
QString decodeKeepingBom(const QByteArray& bytes, QStringConverter::Encoding encoding)
{
    QStringDecoder decoder(
        encoding, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// One character in code page 936: its bytes, or nothing when the code page
// has no form for it.
class Cp936Encoder {
public:
    // A failed open leaves the descriptor at -1; encode then returns false for every character,
    // and Getpy writes "?" for each.
    Cp936Encoder()
        : m_cd(iconv_open("CP936", "UTF-8"))
    {
    }
    ~Cp936Encoder()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Cp936Encoder(const Cp936Encoder&) = delete;
    Cp936Encoder& operator=(const Cp936Encoder&) = delete;

    bool encode(const QString& ch, QByteArray& out)
    {
        out.clear();
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            return false;
        QByteArray in = ch.toUtf8();
        char buf[16];
        char* inPtr = in.data();
        size_t inLeft = size_t(in.size());
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        // Returns the converter to its initial state, so a character that failed before cannot
        // affect this one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1) || inLeft != 0)
            return false;
        iconv(m_cd, nullptr, nullptr, &outPtr, &outLeft);
        out = QByteArray(buf, int(outPtr - buf));
        return !out.isEmpty();
    }

private:
    iconv_t m_cd;
};

// A file the user may not write, judged by its permission bits alone: a
// process run by root could otherwise write (and so delete) every file.
bool isReadOnly(const QFileInfo& info)
{
    const QFile::Permissions p = info.permissions();
    // Only the first class that matches counts, as in the Unix rules: an owner without the write
    // bit is refused even if group or others may write.
    if (info.ownerId() == uint(geteuid()))
        return !(p & QFile::WriteOwner);
    if (info.groupId() == uint(getegid()))
        return !(p & QFile::WriteGroup);
    return !(p & QFile::WriteOther);
}

// Inclusive ranges of two-byte codes, lead byte times 256 plus trail byte, each with the letter
// GetPYIndexChar returns. The rows do not overlap, so their order does not affect the result; no
// row gives I, U or V.
const struct {
    int from;
    int to;
    char letter;
} kPyRows[] = {
    { 0xB0A1, 0xB0C4, 'A' },
    { 0xB0C5, 0xB2C0, 'B' },
    { 0xB2C1, 0xB4ED, 'C' },
    { 0xB4EE, 0xB6E9, 'D' },
    { 0xB6EA, 0xB7A1, 'E' },
    { 0xB7A2, 0xB8C0, 'F' },
    { 0xB8C1, 0xB9FD, 'G' },
    { 0xB9FE, 0xBBF6, 'H' },
    { 0xBBF7, 0xBFA5, 'J' },
    { 0xBFA6, 0xC0AB, 'K' },
    { 0xC0AC, 0xC2E7, 'L' },
    { 0xC2E8, 0xC4C2, 'M' },
    { 0xC4C3, 0xC5B5, 'N' },
    { 0xC5B6, 0xC5BD, 'O' },
    { 0xC5BE, 0xC6D9, 'P' },
    { 0xC6DA, 0xC8BA, 'Q' },
    { 0xC8BB, 0xC8F5, 'R' },
    { 0xC8F6, 0xCBF9, 'S' },
    { 0xCBFA, 0xCDD9, 'T' },
    { 0xCDDA, 0xCEF3, 'W' },
    { 0xCEF4, 0xD188, 'X' },
    { 0xD1B9, 0xD4D0, 'Y' },
    { 0xD4D1, 0xD7F9, 'Z' },
};

// Bytes in a charset Qt does not know, through iconv; a byte that does not
// convert becomes U+FFFD. Nullopt when iconv does not know the charset either.
std::optional<QString> iconvDecode(const QByteArray& bytes, const QByteArray& charset)
{
    iconv_t cd = iconv_open("UTF-8", charset.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    QByteArray in = bytes;
    QByteArray utf8;
    char* inPtr = in.data();
    size_t inLeft = size_t(in.size());
    char buf[4096];
    // Each pass converts as much as fits in buf. E2BIG only means that the buffer is full, so the
    // loop goes on with the rest.
    while (inLeft > 0) {
        char* outPtr = buf;
        size_t outLeft = sizeof buf;
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        utf8.append(buf, outPtr - buf);
        if (rc == size_t(-1) && errno != E2BIG) {
            // These bytes are U+FFFD in UTF-8. Skipping one input byte guarantees progress, so the
            // loop ends even on input that never converts.
            utf8.append("\xEF\xBF\xBD");
            ++inPtr;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    // Charsets with shift states may still owe their closing bytes.
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
    utf8.append(buf, outPtr - buf);
    iconv_close(cd);
    return QString::fromUtf8(utf8);
}

// An HTML page's text: the charset from a byte-order mark or a meta charset
// near the top, else UTF-8, as a browser guesses it.
QString htmlText(const QByteArray& bytes)
{
    if (const auto bom = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*bom).decode(bytes);
    // Matches both charset="gbk" and content="text/html; charset=gbk" inside a meta tag, capturing
    // gbk.
    static const QRegularExpression meta(
        QStringLiteral(R"(<meta[^>]*charset\s*=\s*["']?\s*([A-Za-z0-9_.:\-]+))"),
        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character, so an ASCII tag is found before the page's real
    // charset is known.
    const QRegularExpressionMatch m = meta.match(QString::fromLatin1(bytes.left(4096)));
    if (m.hasMatch()) {
        const QByteArray name = m.captured(1).toLatin1();
        QStringDecoder decoder(name.constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
        if (const auto text = iconvDecode(bytes, name))
            return *text;
    }
    return QString::fromUtf8(bytes);
}
} // namespace

// Splits at CR LF, a lone CR or a lone LF. Each break is consumed with the line before it, so a
// trailing break adds no empty line: "a\n\nb\n" gives "a", "" and "b", and the empty text gives an
// empty list.
QStringList splitLines(const QString& s)
{
    QStringList lines;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype start = i;
        while (i < n && s.at(i) != QLatin1Char('\r') && s.at(i) != QLatin1Char('\n'))
            ++i;
        lines.append(s.mid(start, i - start));
        if (i < n && s.at(i) == QLatin1Char('\r'))
            ++i;
        if (i < n && s.at(i) == QLatin1Char('\n'))
            ++i;
    }
    return lines;
}

QString oneLine(const QString& s)
{
    QString r = s;
    r.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(QLatin1Char('\r'), QLatin1Char(' '));
    r.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return r;
}

// Writes each non-ASCII character as the escapes of its UTF-8 bytes: "a b中" becomes
// "a+b%E4%B8%AD".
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

// Collects bytes first and decodes them together at the end, because one character's bytes may be
// spread over several escapes. A malformed escape or invalid UTF-8 makes the whole result empty,
// which callers cannot tell from an empty text.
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
    // A byte-order mark that was encoded is text like any other and comes back.
    QStringDecoder decoder(
        QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return {};
    return text;
}

// Lines whose cells are out of view have empty rectangles and can never
// match, so both tests look at the lines the grid shows.
int TFormFunction::GetColByCX(const GridGeometry& ASGrid, int AX) const
{
    // The first row with a visible cell in column 0 gives the column edges.
    const int refRow = std::max(0, findGridLine(ASGrid.shownRows(), ASGrid.rowCount(), [&](int r) {
        return ASGrid.cellRect(0, r).width() != 0;
    }));
    const int last = ASGrid.colCount() - 1;
    const int col = findGridLine(ASGrid.shownCols(), last, [&](int c) {
        const QRect rect = ASGrid.cellRect(c, refRow);
        // The right edge is exclusive: a pointer on the grid line belongs to no cell.
        return rect.width() != 0 && rect.left() <= AX && AX < rect.left() + rect.width();
    });
    // A pointer that hits no cell counts as being in the last column, so callers get no sign of a
    // miss.
    return col >= 0 ? col : last;
}

// The row counterpart of GetColByCX: a column with a visible cell supplies the row edges, and a
// pointer outside the cells gives the last row.
int TFormFunction::GetRowByCY(const GridGeometry& ASGrid, int AY) const
{
    const int refCol = std::max(0, findGridLine(ASGrid.shownCols(), ASGrid.colCount(), [&](int c) {
        return ASGrid.cellRect(c, 0).height() != 0;
    }));
    const int last = ASGrid.rowCount() - 1;
    const int row = findGridLine(ASGrid.shownRows(), last, [&](int r) {
        const QRect rect = ASGrid.cellRect(refCol, r);
        // Unlike the column test, the bottom edge belongs to the row.
        return rect.height() != 0 && rect.top() <= AY && AY <= rect.top() + rect.height();
    });
    return row >= 0 ? row : last;
}

// Swaps angle brackets, quotes and commas for lookalikes and a backslash for a blank, one
// character for one, so the length is kept. Both kinds of quote become U+201C, so the change
// cannot be undone.
QString TFormFunction::filterStrSql(const QString& s) const
{
    QString r = s;
    r.replace(QChar(u'<'), QChar(u'\u300A'));
    r.replace(QChar(u'>'), QChar(u'\u300B'));
    r.replace(QChar(u'\''), QChar(u'\u201C'));
    r.replace(QChar(u'"'), QChar(u'\u201C'));
    r.replace(QChar(u'\\'), QChar(u' '));
    r.replace(QChar(u','), QChar(u'\uFF0C'));
    return r;
}

QString TFormFunction::filterEnterTab(const QString& s) const
{
    return filterStrSql(s);
}

QString TFormFunction::filterStr_Json(const QString& s) const
{
    QString r = s;
    r.replace(QChar(u'"'), QChar(u'\u201C'));
    return r;
}

// The number of fields is one more than the number of separators: "a,b,c" gives 3 and the empty
// text 1. A separator that is not exactly one character counts as absent.
int TFormFunction::getSubStrNum(const QString& s, const QString& c) const
{
    if (c.size() != 1)
        return 1;
    return int(s.count(c.at(0))) + 1;
}

// Returns the n-th field, counted from 1 and trimmed. For "a, b,c" and n = 2 the search starts
// after the first comma, at position 2, finds the next at 4 and returns "b". A field past the end
// is empty.
QString TFormFunction::getStr(const QString& s, const QString& c, int n) const
{
    if (n == 0)
        return {};
    // An empty separator is found nowhere. The search moves along the text
    // instead of cutting off copies, so a late field costs one pass.
    auto find = [&](qsizetype from) { return c.isEmpty() ? qsizetype(-1) : s.indexOf(c, from); };
    qsizetype from = 0;
    for (int i = 1; i < n; ++i) {
        const qsizetype pos = find(from);
        if (pos < 0)
            return {};
        from = pos + c.size();
    }
    const qsizetype pos = find(from);
    return Trim(s.mid(from, pos < 0 ? qsizetype(-1) : pos - from));
}

QString TFormFunction::getRandomStr(int n) const
{
    Random& random = Random::instance();
    // Every call reseeds the shared Random instance, which also affects whatever else draws from
    // it.
    random.seed(Clock::instance().highResolutionCounter());
    QString r;
    for (int i = 0; i < n; ++i)
        r += QChar(u'0' + random.below(10));
    return r;
}

// The part before the dash of a range; a text without one is returned whole. The search starts at
// position 1, so a leading minus is not taken for the separator: "-5-10" gives "-5".
QString TFormFunction::getAreaBegin(const QString& s) const
{
    const qsizetype pos = s.indexOf(QLatin1Char('-'), 1);
    return pos < 0 ? s : s.left(pos);
}

// Cuts at the same dash as getAreaBegin and keeps what follows: "-5--1" gives "-1". A text without
// a dash is its own end.
QString TFormFunction::getAreaEnd(const QString& s) const
{
    const qsizetype pos = s.indexOf(QLatin1Char('-'), 1);
    return pos < 0 ? s : s.mid(pos + 1);
}

// Accepts an optional minus and ASCII digits, with no plus sign, decimal point or outer blanks.
// The length is not limited, so true does not promise that the value fits an int.
bool TFormFunction::IsNumeric(const QString& Data) const
{
    if (Trim(Data).isEmpty())
        return false;
    qsizetype i = 0;
    if (Data.at(0) == QLatin1Char('-')) {
        if (Data.size() < 2)
            return false;
        i = 1;
    }
    for (; i < Data.size(); ++i)
        if (Data.at(i) < QLatin1Char('0') || Data.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

int TFormFunction::max(int x1, int x2) const
{
    return x1 > x2 ? x1 : x2;
}

int TFormFunction::min(int x1, int x2) const
{
    return x1 < x2 ? x1 : x2;
}

// Any fraction adds one to the truncated value: 2.1 gives 3, 3.0 stays 3, and -2.5 becomes -2 and
// then -1.
int TFormFunction::intoOne(double f) const
{
    // Out-of-range and NaN inputs are clamped rather than converted undefined.
    if (std::isnan(f))
        return 0;
    const double t = std::trunc(f);
    const double r = t != f ? t + 1 : t;
    if (r >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(r);
}

QString TFormFunction::getTabStr(int n) const
{
    return n > 0 ? QString(n, QLatin1Char('\t')) : QString();
}

// Indents every line by n tabs after turning the marks $#9$ and $#13$ into tab and CR. The marks
// are expanded first, so a break made by one also starts an indented line: with n = 1, "a$#13$b"
// becomes two indented lines joined by CR LF.
QString TFormFunction::addTabStr(const QString& s, int n) const
{
    QString text = s;
    text.replace(QLatin1String("$#9$"), QLatin1String("\t"));
    text.replace(QLatin1String("$#13$"), QLatin1String("\r"));
    const QString tabs = getTabStr(n);
    QString r;
    for (const QString& line : splitLines(text))
        r += tabs + line + QLatin1String("\r\n");
    r.chop(2);
    return r;
}

QString TFormFunction::emptyToZero(const QString& s) const
{
    return Trim(s).isEmpty() ? QStringLiteral("0") : s;
}

QString TFormFunction::zeroToEmpty(const QString& s) const
{
    return Trim(s) == QLatin1String("0") ? QString() : s;
}

QString TFormFunction::NToEmpty(const QString& s) const
{
    return Trim(s) == QLatin1String("N") ? QString() : s;
}

QString TFormFunction::emptyToN(const QString& s) const
{
    return Trim(s).isEmpty() ? QStringLiteral("N") : s;
}

QString TFormFunction::BooleanToString(bool b) const
{
    return b ? QStringLiteral("Y") : QStringLiteral("N");
}

bool TFormFunction::getBoolean(const QString& s) const
{
    return s == QLatin1String("Y");
}

// True when sType equals one whole item of the comma-separated list, so "int" does not match
// inside "bigint". Items are trimmed but sType is not, so it must come without outer blanks. An
// empty sType matches an empty item or an empty list.
bool TFormFunction::inType(const QString& sType, const QString& sAllTypes) const
{
    const QString comma = QStringLiteral(",");
    const int count = getSubStrNum(sAllTypes, comma);
    for (int i = 1; i <= count; ++i)
        if (getStr(sAllTypes, comma, i) == sType)
            return true;
    return false;
}

bool TFormFunction::inStrList(const QString& s, const QStringList& strList) const
{
    if (Trim(s).isEmpty())
        return false;
    return strList.contains(s, Qt::CaseSensitive);
}

bool TFormFunction::isNoLength(const QString& sDbType, const QString& sDataType) const
{
    return sDbType == QLatin1String("mysql")
        && inType(sDataType, QStringLiteral("int,datetime,date,bit,longint,bigint"));
}

// Cuts the extension and keeps the folder: "a.b/c.txt" gives "a.b/c", while "a.b/c" has its last
// dot before the separator and is returned whole.
QString TFormFunction::getPathFileNameStr(const QString& s) const
{
    // Both separators count, so a dot in a folder name never cuts the path.
    const qsizetype sep = std::max(s.lastIndexOf(QLatin1Char('\\')), s.lastIndexOf(QLatin1Char('/')));
    const qsizetype dot = s.lastIndexOf(QLatin1Char('.'));
    if (dot > sep)
        return Trim(s.left(dot));
    return s;
}

// Builds the initial letters of a Chinese text: each character is encoded in code page 936 and its
// two bytes are looked up by GetPYIndexChar, while ASCII passes through. 中 has the bytes 0xD6
// 0xD0, which fall in the row for Z, so "中a" gives "Za".
QString TFormFunction::Getpy(const QString& hz) const
{
    Cp936Encoder encoder;
    QString r;
    QByteArray bytes;
    const qsizetype n = hz.size();
    for (qsizetype i = 0; i < n; ++i) {
        QString ch(hz.at(i));
        if (hz.at(i).isHighSurrogate() && i + 1 < n && hz.at(i + 1).isLowSurrogate())
            ch += hz.at(++i);
        if (!encoder.encode(ch, bytes)) {
            // What the code page cannot write becomes its default character.
            r += QLatin1Char('?');
        } else if (bytes.size() == 1 && uchar(bytes.at(0)) < 0x80) {
            r += QLatin1Char(bytes.at(0));
        } else if (bytes.size() == 2) {
            r += GetPYIndexChar(QString(QChar(uchar(bytes.at(0)))) + QChar(uchar(bytes.at(1))));
        } else {
            // A lone high byte (the euro sign) has no letter and must not swallow
            // the next character.
            r += QLatin1Char(' ');
        }
    }
    return r;
}

// Expects the two bytes of one character as two QChars; a shorter string, or a code in no row,
// gives a blank.
QChar TFormFunction::GetPYIndexChar(const QString& hzchar) const
{
    if (hzchar.size() < 2)
        return QLatin1Char(' ');
    // The lead byte is the high part: 0xD6 and 0xD0 give 0xD6D0.
    const int code = hzchar.at(0).unicode() * 256 + hzchar.at(1).unicode();
    for (const auto& row : kPyRows)
        if (code >= row.from && code <= row.to)
            return QLatin1Char(row.letter);
    return QLatin1Char(' ');
}

// Copies one field object of a reply into ff. Missing members read as the empty text, and their
// flags as false, so no old value survives except sId, which is left as it was. Name, comment and
// dictionary code are percent-decoded, so a malformed one ends up empty.
void TFormFunction::asignValue(const nlohmann::ordered_json& superObject, FField& ff) const
{
    const auto& o = superObject;
    ff.sCode = jsonText(o, "code");
    ff.sName = decodeChineseStr(jsonText(o, "name"));
    ff.sDatatype = jsonText(o, "datatype");
    ff.sLength = jsonText(o, "length");
    ff.sPrecisions = jsonText(o, "precisions");
    ff.isPrimarykey = getBoolean(jsonText(o, "primarykey"));
    ff.isNotnull = getBoolean(jsonText(o, "notnull"));
    ff.sDefaultvalue = jsonText(o, "defaultvalue");
    ff.sComment = decodeChineseStr(jsonText(o, "comment"));
    ff.isnew = getBoolean(jsonText(o, "isnew"));
    ff.isupdate = getBoolean(jsonText(o, "isupdate"));
    ff.isdelete = getBoolean(jsonText(o, "isdelete"));
    ff.islist = getBoolean(jsonText(o, "islist"));
    ff.isinfo = getBoolean(jsonText(o, "isinfo"));
    ff.ismutiselect = getBoolean(jsonText(o, "ismutiselect"));
    ff.isrealkey = getBoolean(jsonText(o, "isrealkey"));
    ff.isaddone = getBoolean(jsonText(o, "isaddone"));
    ff.iscreatetime = getBoolean(jsonText(o, "iscreatetime"));
    ff.isupdatetime = getBoolean(jsonText(o, "isupdatetime"));
    ff.checkduplication = getBoolean(jsonText(o, "checkduplication"));
    ff.checkbykey = getBoolean(jsonText(o, "checkbykey"));
    ff.isstatus = getBoolean(jsonText(o, "isstatus"));
    ff.ischinese = getBoolean(jsonText(o, "ischinese"));
    ff.isfilter = getBoolean(jsonText(o, "isfilter"));
    ff.isorder = getBoolean(jsonText(o, "isorder"));
    ff.iscreateuser = getBoolean(jsonText(o, "iscreateuser"));
    ff.isupdateuser = getBoolean(jsonText(o, "isupdateuser"));
    ff.sMutiselectcondition = jsonText(o, "mutiselectcondition");
    ff.sFiltercondition = jsonText(o, "filtercondition");
    ff.sDictionarycode = decodeChineseStr(jsonText(o, "dictionarycode"));
    ff.isnew2 = getBoolean(jsonText(o, "isnew2"));
    ff.isupdate2 = getBoolean(jsonText(o, "isupdate2"));
    ff.islist2 = getBoolean(jsonText(o, "islist2"));
}

// Replaces strList with the lines of a UTF-8 file and throws std::runtime_error when it cannot be
// opened or read. After a read error the list already holds the lines that did arrive, because
// that check comes last.
void TFormFunction::readFileToList(QStringList& strList, const QString& sFile) const
{
    strList.clear();
    QFile file(sFile);
    if (QFileInfo(sFile).isDir() || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open file " + sFile.toStdString());
    const QByteArray bytes = file.readAll();
    const bool failed = file.error() != QFileDevice::NoError;
    const QString text = decodeKeepingBom(bytes, QStringConverter::Utf8);
    // Lines end at LF; a CR right before it belongs to the line end.
    qsizetype start = 0;
    // "a\r\n\nb" gives "a", "" and "b"; a lone CR stays inside its line, unlike in splitLines.
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        else if (end > start && text.at(end - 1) == QLatin1Char('\r'))
            --end;
        strList.append(text.mid(start, end - start));
        start = next;
    }
    if (failed)
        throw std::runtime_error("cannot read file " + sFile.toStdString());
}

// Every line ends in CR LF, the last one too, whatever line ends the file used. An unreadable file
// gives the empty text, the same as an empty file.
QString TFormFunction::getStrFromFile(const QString& sFile) const
{
    QStringList lines;
    try {
        readFileToList(lines, sFile);
    } catch (const std::exception&) {
        return {};
    }
    QString r;
    for (const QString& line : lines)
        r += line + QLatin1String("\r\n");
    return r;
}

// Asked by both deletion methods before they act: true for the empty path, a root folder and the
// user's home folder itself, but not for the folders inside them.
bool TFormFunction::isProtectedFolder(const QString& sDirectory)
{
    // QDir takes an empty path as the current folder, so it must be refused before the deletion
    // code uses it.
    if (sDirectory.isEmpty())
        return true;
    // Links and ".." resolved, so no spelling of these folders slips through.
    const QString resolved = QFileInfo(sDirectory).canonicalFilePath();
    if (resolved.isEmpty())
        return false;
    return QDir(resolved).isRoot() || resolved == QFileInfo(QDir::homePath()).canonicalFilePath();
}

// Empties the folder but keeps the folder itself. Hidden and system entries are included;
// read-only files are left, so a subfolder that holds one stays as well.
void TFormFunction::DeleteDirFile(const QString& sDirectory) const
{
    if (isProtectedFolder(sDirectory))
        return;
    const QDir dir(sDirectory);
    if (!dir.exists())
        return;
    const QFileInfoList entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString name = Trim(entry.fileName());
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        const QString path = dir.filePath(entry.fileName());
        // Links are tested before folders, because isDir follows a link and the recursion would
        // then empty its target.
        if (entry.isSymLink()) {
            // The link goes; whatever it points to stays.
            QFile::remove(path);
        } else if (entry.isDir()) {
            // DeleteDir repeats the protection test for each subfolder, so a home folder nested in
            // the tree is left in place.
            DeleteDir(path);
        } else if (!isReadOnly(entry)) {
            QFile::remove(path);
        }
    }
}

void TFormFunction::DeleteDir(const QString& sDirectory) const
{
    if (isProtectedFolder(sDirectory))
        return;
    DeleteDirFile(sDirectory);
    QDir().rmdir(sDirectory);
}

QString TFormFunction::StreamToString(QIODevice& Stream, QStringConverter::Encoding Encoding) const
{
    Stream.seek(0);
    return decodeKeepingBom(Stream.readAll(), Encoding);
}

// Shows the whole stream as a page, from its start; htmlText picks the charset, since setHtml
// takes text already decoded. A null browser is ignored, and the stream must already be open for
// reading.
void TFormFunction::LoadStream(QTextBrowser* WebBrowser, QIODevice& Stream) const
{
    if (!WebBrowser)
        return;
    // Start from a blank page, so a stream that cannot be read shows nothing.
    WebBrowser->clear();
    if (!Stream.isReadable())
        return;
    Stream.seek(0);
    const QByteArray bytes = Stream.readAll();
    WebBrowser->setHtml(htmlText(bytes));
}
