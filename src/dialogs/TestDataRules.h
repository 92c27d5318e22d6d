#pragma once

#include "service/FField.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class Random;

// How the test-data generator picks a value for one cell: the rules by field
// code, value source and type, the random draws, and the names of the pool
// files it reads. No widget and no file is touched here.
namespace testdata {

// The word lists and pools a run draws from; pools are keyed by their file
// name without ".txt" (dictionary code, or table code "_" field code).
struct Pools {
    QStringList chinese;
    QStringList varchar;
    QHash<QString, QStringList> pools;
};

// What the value source of a field asks for.
enum class Source { None, Table, Dictionary, Number, Range };
Source sourceKind(const QString& source);

// The pool a value source reads, or empty when it reads none or its name is
// unsafe as a file name (empty, "/", "\", "..", a control character).
QString poolName(const QString& source);
bool safePoolName(const QString& name);

// A uniform whole number from a to b, both included (ends in any order).
qint64 drawWhole(Random& random, qint64 a, qint64 b);
// A whole number of hundredths from 100·a to 100·b, written in the shortest
// form with "." ("17.5", "3", "120.07").
QString drawDecimal(Random& random, qint64 a, qint64 b);
// `now` plus a number of days: d drawn from a to b, then 0 to d - 1 days
// (d + 1 to 0 for a negative d); "yyyy-MM-dd hh:mm:ss", or the date alone.
QString drawDateTime(Random& random, qint64 a, qint64 b, const QDateTime& now, bool dateOnly);
// A line of `lines`, each equally likely; empty for no lines.
QString drawLine(Random& random, const QStringList& lines);

// How the cells of one field's column are drawn, worked out once per run:
// the rule that applies, its bounds, the list it draws from, and the texts
// it has made so far (small whole numbers, dates), so that a column of
// thousands of rows costs little more than filling it. `pools` and `now`
// must outlive the plan.
class FieldPlan {
public:
    FieldPlan(const FField& f, const Pools& pools, const QDateTime& now);
    // The value in grid row `row` (row 2 is the first data row); valid
    // until the next call.
    const QString& value(int row, Random& random)
    {
        int key;
        return value(row, random, key);
    }
    // The same, with the value's key: a key from 0 to keyCount() - 1 always
    // stands for the same text during the plan's life (a list line, a kept
    // number or date, the fixed text), so a caller can keep what it made of
    // that text; -1 for a text made for this value alone.
    const QString& value(int row, Random& random, int& key);
    int keyCount() const;

private:
    // The first rule that applies to the field.
    void choose(const FField& f, const Pools& pools);

    enum class Kind { Fixed, Whole, Decimal, DateTime, Lines, RowNumber };
    Kind m_kind = Kind::Fixed;
    QString m_fixed;
    qint64 m_a = 0;
    qint64 m_b = 0;
    bool m_dateOnly = false;
    const QStringList* m_lines = nullptr;
    const QDateTime* m_now = nullptr;
    // The text of a drawn number (a whole number, or days from now), made
    // once for a narrow range.
    template <typename Make> const QString& textOf(qint64 drawn, int& key, Make make)
    {
        if (drawn < m_first || drawn - m_first >= qint64(m_texts.size()))
            return m_text = make();
        key = int(drawn - m_first);
        QString& text = m_texts[std::size_t(key)];
        if (text.isNull())
            text = make();
        return text;
    }
    void keepTexts(qint64 first, qint64 last);

    std::vector<QString> m_texts; // by drawn - m_first
    qint64 m_first = 0;
    QString m_text; // the last value made without a kept text
};

// The value of field `f` in grid row `row` (row 2 is the first data row).
QString cellValue(const FField& f, int row, const Pools& pools, Random& random, const QDateTime& now);

} // namespace testdata
