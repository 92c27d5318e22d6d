#include "dialogs/TestDataRules.h"

#include "platform/Random.h"

#include <QDate>

namespace testdata {

namespace {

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
    if (span <= 1)
        return 0;
    if (span <= qint64(std::numeric_limits<int>::max()))
        return random.below(int(span));
    const quint64 wide = (quint64(random.below(1 << 21)) << 42) | (quint64(random.below(1 << 21)) << 21)
        | quint64(random.below(1 << 21));
    return qint64(wide % quint64(span));
}

// The ends of a range "begin-end", each a 32-bit whole number; false when
// either is not.
bool rangeOf(const QString& source, qint64& a, qint64& b)
{
    const qsizetype pos = source.indexOf(QLatin1Char('-'), 1);
    const QString begin = pos < 0 ? source : source.left(pos);
    const QString end = pos < 0 ? source : source.mid(pos + 1);
    bool okA = false;
    bool okB = false;
    a = begin.toInt(&okA);
    b = end.toInt(&okB);
    return okA && okB && isNumeric(begin) && isNumeric(end);
}

} // namespace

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
    return a + drawBelow(random, b - a + 1);
}

QString drawDecimal(Random& random, qint64 a, qint64 b)
{
    const qint64 h = drawWhole(random, 100 * a, 100 * b);
    const qint64 m = h < 0 ? -h : h;
    QString text = (h < 0 ? QStringLiteral("-") : QString()) + QString::number(m / 100);
    const qint64 cents = m % 100;
    if (cents % 10)
        text += QLatin1Char('.') + QString::number(cents).rightJustified(2, QLatin1Char('0'));
    else if (cents)
        text += QLatin1Char('.') + QString::number(cents / 10);
    return text;
}

QString drawDateTime(Random& random, qint64 a, qint64 b, const QDateTime& now, bool dateOnly)
{
    const qint64 d = drawWhole(random, a, b);
    const qint64 days = d > 0 ? drawWhole(random, 0, d - 1) : d < 0 ? drawWhole(random, d + 1, 0) : 0;
    const QDateTime at = now.addDays(days);
    return at.toString(dateOnly ? QStringLiteral("yyyy-MM-dd") : QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString drawLine(Random& random, const QStringList& lines)
{
    return lines.isEmpty() ? QString() : lines.at(int(drawBelow(random, lines.size())));
}

QString cellValue(const FField& f, int row, const Pools& pools, Random& random, const QDateTime& now)
{
    const QString code = f.sCode.toLower();
    if (code == QLatin1String("flowstatus"))
        return QString::number(drawWhole(random, 0, 2));
    if (code == QLatin1String("orgid"))
        return QStringLiteral("1");
    const QString source = f.sDictionarycode.trimmed();
    const QString& type = f.sDatatype;
    const bool whole = type == QLatin1String("int") || type == QLatin1String("bigint");
    switch (sourceKind(source)) {
    case Source::Table:
    case Source::Dictionary: {
        const QString pool = poolName(source);
        return pool.isEmpty() ? QString() : drawLine(random, pools.pools.value(pool));
    }
    case Source::Number: return QString();
    case Source::Range: {
        qint64 a = 0;
        qint64 b = 0;
        if (!rangeOf(source, a, b))
            return QString();
        if (whole)
            return QString::number(drawWhole(random, a, b));
        if (type == QLatin1String("decimal"))
            return drawDecimal(random, a, b);
        if (type == QLatin1String("datetime"))
            return drawDateTime(random, a, b, now, false);
        return QString();
    }
    case Source::None: break;
    }
    if (f.isaddone)
        return QString::number(row - 1);
    if (type == QLatin1String("datetime") || type == QLatin1String("date"))
        return drawDateTime(random, 5, 8, now, type == QLatin1String("date"));
    if (type == QLatin1String("varchar"))
        return drawLine(random, f.ischinese ? pools.chinese : pools.varchar);
    if (whole)
        return QString::number(drawWhole(random, 0, 200));
    if (type == QLatin1String("decimal"))
        return drawDecimal(random, 0, 2000);
    return QString();
}

} // namespace testdata
