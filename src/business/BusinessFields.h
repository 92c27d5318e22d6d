#pragma once

#include "service/BatchInsertList.h"

#include <QString>
#include <QStringList>

// The field grid's 34 columns: member, caption and width; column 0 is the
// hidden field id.
struct BusinessFieldColumn {
    const char* member;
    const char* caption;
    int width;
};
extern const BusinessFieldColumn kBusinessFieldColumns[34];
inline constexpr int kBusinessFieldColumnCount = 34;
inline constexpr const char* kBusinessFieldChecks
    = "6,7,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,31,32,33";
inline constexpr int kColName = 2;
inline constexpr int kColDictionary = 30;

bool isBusinessCheckColumn(int col);

// One saved field of grid row `row` (cells by column, 0 to 33): "code" is
// "A" + the row number, the other members converted for the service.
BatchRow businessFieldJson(const QStringList& cells, int row);

// The create-table text of the 代码 tab, lines joined by CR LF; `rows` are
// the grid's data rows (cells by column).
QString businessCreateCode(
    const QString& tableCode, const QString& tableName, const QList<QStringList>& rows);

// The narrowed width of a flag column: half (rounded to even) less 6, never
// below 0.
int businessNarrowWidth(int width);

// Every character of `separators` (and, with `printableAscii`, every
// character from "!" to "~") becomes ",", then runs of "," shrink to one.
// Line breaks always count as separators.
QString replaceAndCollapse(QString text, const QString& separators, bool printableAscii);

// The names of the batch add: the memo cut at "*", ":", "：", "；", "，",
// "、", blanks, tabs and line breaks, trimmed, empty ones dropped.
QStringList businessBatchNames(const QString& memo);

// The value source a batch-added name suggests: "dateSelect" for a date or
// time, "memo" for a remark or note (the latter wins), else empty.
QString businessBatchSource(const QString& name);

// 清除杂项 of the value-source memo: only the runs of characters other than
// ASCII and the separators stay, one a line.
QString businessClearOther(const QString& memo);
