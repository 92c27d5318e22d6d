/*
 * Turns a field's definition into random cell texts. A FieldPlan picks one rule when it is built,
 * and each value() call then draws by that rule without looking at the field again. Whole numbers
 * and day offsets come from drawWhole, which rests on drawBelow. Texts of narrow ranges are kept
 * by their distance from the range's start, so a repeated draw reuses the text and reports the
 * same key.
 */
#include "dialogs/TestDataRules.h"

#include "platform/Random.h"

#include <QDate>

namespace testdata {

namespace {

// Accepts ASCII digits with an optional leading minus. An empty text and a lone "-" are refused.
bool isNumeric(const QString& s)
{
    if (s.isEmpty())
        return false;
    qsizetype i = s.at(0) == QLatin1Char('-') ? 1 : 0;
    if (i == s.size())
        return false;
    for (; i < s.size(); ++i)
        if (s.at(i) < QLatin1Char('0') || s.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

// A uniform draw from 0 to span - 1 for spans beyond one draw of the
// generator (hundredths of a wide range).
qint64 drawBelow(Random& random, qint64 span)
{
    // A span of one value needs no draw, so the generator does not advance.
    if (span <= 1)
        return 0;
    if (span <= qint64(std::numeric_limits<int>::max()))
        return random.below(int(span));
    // Three draws of 21 bits make one 63-bit number, which the remainder then brings below the
    // span.
    const quint64 wide = (quint64(random.below(1 << 21)) << 42) | (quint64(random.below(1 << 21)) << 21)
        | quint64(random.below(1 << 21));
    return qint64(wide % quint64(span));
}

// The ends of a range "begin-end", each a 32-bit whole number; false when
// either is not.
bool rangeOf(const QString& source, qint64& a, qint64& b)
{
    // The search starts at the second character, so a leading minus stays with the first number:
    // "-5-3" gives -5 and 3, "5--3" gives 5 and -3. Without a separator both ends are the same
    // number.
    const qsizetype pos = source.indexOf(QLatin1Char('-'), 1);
    const QString begin = pos < 0 ? source : source.left(pos);
    const QString end = pos < 0 ? source : source.mid(pos + 1);
    bool okA = false;
    bool okB = false;
    a = begin.toInt(&okA);
    b = end.toInt(&okB);
    // toInt refuses what does not fit 32 bits; isNumeric also refuses forms toInt would take, such
    // as "+5".
    return okA && okB && isNumeric(begin) && isNumeric(end);
}

} // namespace

// The order of the tests decides: a dot wins over a dash, and a dash wins over the number test. So
// "-5" is a range with two equal ends, not a Number.
Source sourceKind(const QString& source)
{
    const QString s = source.trimmed();
    if (s.isEmpty())
        return Source::None;
    if (s.contains(QLatin1Char('.')))
        return Source::Table;
    if (s.contains(QLatin1Char('-')))
        return Source::Range;
    return isNumeric(s) ? Source::Number : Source::Dictionary;
}

bool safePoolName(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QLatin1String("..")))
        return false;
    for (QChar c : name)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString poolName(const QString& source)
{
    const QString s = source.trimmed();
    switch (sourceKind(s)) {
    case Source::Table: {
        // The first dot splits table from field, and each half must pass on its own: "user.name"
        // reads the pool "user_name", while "user." has an empty field and reads none.
        const qsizetype dot = s.indexOf(QLatin1Char('.'));
        const QString table = s.left(dot);
        const QString field = s.mid(dot + 1);
        return safePoolName(table) && safePoolName(field) ? table + QLatin1Char('_') + field : QString();
    }
    case Source::Dictionary: return safePoolName(s) ? s : QString();
    default: return QString();
    }
}

qint64 drawWhole(Random& random, qint64 a, qint64 b)
{
    if (a > b)
        std::swap(a, b);
    // The added 1 makes b reachable: from 5 to 8 the span is 4, so the offset is 0 to 3.
    return a + drawBelow(random, b - a + 1);
}

QString drawDecimal(Random& random, qint64 a, qint64 b)
{
    // Works in hundredths so that no floating-point rounding can enter the text. The digits are
    // written from the buffer's end backwards: 1750 leaves 50 cents and 17 whole, the final zero
    // is dropped and the text is "17.5". 12007 keeps the inner zero and gives "120.07".
    const qint64 h = drawWhole(random, 100 * a, 100 * b);
    // One allocation per value: the digits go into a buffer first.
    char buffer[32];
    char* end = buffer + sizeof buffer;
    char* p = end;
    quint64 m = h < 0 ? quint64(-h) : quint64(h);
    const int cents = int(m % 100);
    m /= 100;
    if (cents) {
        if (cents % 10)
            *--p = char('0' + cents % 10);
        *--p = char('0' + cents / 10);
        *--p = '.';
    }
    // The loop runs at least once, so 5 hundredths read "0.05" and not ".05".
    do {
        *--p = char('0' + m % 10);
        m /= 10;
    } while (m);
    if (h < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

namespace {

// Days from now: d drawn from a to b, then 0 to d - 1 (d + 1 to 0 for a
// negative d).
qint64 drawDays(Random& random, qint64 a, qint64 b)
{
    // The second draw stops short of d: with d = 5 the result is 0 to 4. Small offsets therefore
    // come up more often than those near the far end of the range.
    const qint64 d = drawWhole(random, a, b);
    return d > 0 ? drawWhole(random, 0, d - 1) : d < 0 ? drawWhole(random, d + 1, 0) : 0;
}

QString dayText(const QDateTime& now, qint64 days, bool dateOnly)
{
    return now.addDays(days).toString(
        dateOnly ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Ranges up to this width keep the text of every value drawn.
constexpr qint64 NarrowRange = 4096;

} // namespace

QString drawDateTime(Random& random, qint64 a, qint64 b, const QDateTime& now, bool dateOnly)
{
    return dayText(now, drawDays(random, a, b), dateOnly);
}

QString drawLine(Random& random, const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.at(int(drawBelow(random, lines.size())));
}

FieldPlan::FieldPlan(const FField& f, const Pools& pools, const QDateTime& now)
    : m_now(&now)
{
    choose(f, pools);
}

// Rules are tried in order: the field's code, its value source, automatic numbering, then its
// type. A source that is set ends the search even if it yields nothing. Where no rule sets a kind,
// the plan stays Fixed with an empty text.
void FieldPlan::choose(const FField& f, const Pools& pools)
{
    const QString& type = f.sDatatype;
    const bool whole = type == QLatin1String("int") || type == QLatin1String("bigint");
    // The ends are put in order because the kept texts are indexed from the lower one. For dates
    // the kept range is that of the day offsets, not of a to b: 5 to 8 keeps offsets 0 to 7, and
    // -3 to -1 keeps -2 to 0.
    auto drawFrom = [this](Kind kind, qint64 a, qint64 b, bool dateOnly = false) {
        m_kind = kind;
        m_a = std::min(a, b);
        m_b = std::max(a, b);
        m_dateOnly = dateOnly;
        if (kind == Kind::Whole)
            keepTexts(m_a, m_b);
        else if (kind == Kind::DateTime)
            keepTexts(std::min<qint64>(0, m_a + 1), std::max<qint64>(0, m_b - 1));
    };
    auto drawWholeFrom = [&](qint64 a, qint64 b) { drawFrom(Kind::Whole, a, b); };
    auto lines = [this](const QStringList* list) {
        // Kind::Lines is set only with a list that has lines, so value() and keyCount() may use
        // m_lines unchecked. The list is pointed to, not copied.
        if (list && !list->isEmpty()) {
            m_kind = Kind::Lines;
            m_lines = list;
        }
    };

    const QString code = f.sCode.toLower();
    if (code == QLatin1String("flowstatus"))
        return drawWholeFrom(0, 2);
    if (code == QLatin1String("orgid")) {
        m_fixed = QStringLiteral("1");
        return;
    }
    const QString source = f.sDictionarycode.trimmed();
    switch (sourceKind(source)) {
    case Source::Table:
    case Source::Dictionary: {
        const QString pool = poolName(source);
        const auto found = pool.isEmpty() ? pools.pools.constEnd() : pools.pools.constFind(pool);
        return lines(found == pools.pools.constEnd() ? nullptr : &found.value());
    }
    case Source::Number: return;
    case Source::Range: {
        qint64 a = 0;
        qint64 b = 0;
        if (!rangeOf(source, a, b))
            return;
        if (whole)
            return drawWholeFrom(a, b);
        if (type == QLatin1String("decimal"))
            return drawFrom(Kind::Decimal, a, b);
        if (type == QLatin1String("datetime"))
            return drawFrom(Kind::DateTime, a, b);
        return;
    }
    case Source::None: break;
    }
    // Reached only without a value source, so a source takes precedence over automatic numbering.
    if (f.isaddone) {
        m_kind = Kind::RowNumber;
        return;
    }
    // Dates without a source fall 0 to 7 days after now.
    if (type == QLatin1String("datetime") || type == QLatin1String("date"))
        return drawFrom(Kind::DateTime, 5, 8, type == QLatin1String("date"));
    if (type == QLatin1String("varchar"))
        return lines(f.ischinese ? &pools.chinese : &pools.varchar);
    if (whole)
        return drawWholeFrom(0, 200);
    if (type == QLatin1String("decimal"))
        return drawFrom(Kind::Decimal, 0, 2000);
}

void FieldPlan::keepTexts(qint64 first, qint64 last)
{
    m_first = first;
    // The slots start as null texts and are filled on first use: 0 to 200 gets 201 slots. A range
    // of more than 4096 values gets none, which sends every draw in textOf to m_text with key -1.
    if (last - first < NarrowRange)
        m_texts.resize(std::size_t(last - first + 1));
}

// Zero means that value() hands out no lasting key, as for decimals, row numbers and ranges too
// wide to keep.
int FieldPlan::keyCount() const
{
    switch (m_kind) {
    case Kind::Fixed: return 1;
    case Kind::Lines: return int(m_lines->size());
    case Kind::Whole:
    case Kind::DateTime: return int(m_texts.size());
    case Kind::Decimal:
    case Kind::RowNumber: break;
    }
    return 0;
}

const QString& FieldPlan::value(int row, Random& random, int& key)
{
    // Values are handed out by reference: a copy would cost the shared texts
    // of a large column two more reference counts each.
    key = -1;
    switch (m_kind) {
    case Kind::Fixed: break;
    // Grid row 2, the first data row, is numbered 1.
    case Kind::RowNumber: return m_text = QString::number(row - 1);
    case Kind::Lines: {
        key = int(drawBelow(random, m_lines->size()));
        return m_lines->at(key);
    }
    case Kind::Decimal: return m_text = drawDecimal(random, m_a, m_b);
    case Kind::Whole: {
        const qint64 v = drawWhole(random, m_a, m_b);
        // textOf sets the key only when the text is kept; otherwise it stays -1.
        return textOf(v, key, [v] { return QString::number(v); });
    }
    case Kind::DateTime: {
        const qint64 days = drawDays(random, m_a, m_b);
        return textOf(days, key, [&] { return dayText(*m_now, days, m_dateOnly); });
    }
    }
    key = 0;
    return m_fixed;
}

QString cellValue(const FField& f, int row, const Pools& pools, Random& random, const QDateTime& now)
{
    // The plan lives for this one cell, so nothing is reused between calls. Returning by value
    // copies the text before the plan is gone. For a whole column, keep one FieldPlan.
    return FieldPlan(f, pools, now).value(row, random);
}

} // namespace testdata
