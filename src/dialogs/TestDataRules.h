#pragma once

#include "service/FField.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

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

// The value of field `f` in grid row `row` (row 2 is the first data row).
QString cellValue(const FField& f, int row, const Pools& pools, Random& random, const QDateTime& now);

} // namespace testdata
