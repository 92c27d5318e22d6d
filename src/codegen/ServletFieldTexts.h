#pragma once

#include "service/FField.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// The Java pieces that the servlet generator makes from one field: reading it
// from the request, binding it to a statement, putting it into a JSON row,
// filling a page mark, a filter condition, a batch insert line, and the
// field's parameter object for the interface registration.
//
// Types are compared exactly: "int", "bigint", "decimal", "float",
// "datetime", "time", "date"; anything else ("Date", "INT", "varchar", ...)
// is handled as text.

// A user's text (a field's or table's name) made safe for the generated
// source: on one line in a "//" comment, and without a backslash that javac
// would read as the start of a Unicode escape.
QString javaComment(const QString& s);
// The same in a block comment, which "*/" would end.
QString javaBlockComment(const QString& s);
// The text between quotes of the kind `quote`: backslashes, that quote and
// line breaks escaped.
QString escapedText(const QString& s, QChar quote);
// The text between the quotes of a Java string literal.
QString javaStringText(const QString& s);

QString javaRequest2(const FField& ff);
QString javaRequestFilter(const FField& ff);
// `order` is written into the line and then raised by one.
QString javaSqlParam2(const FField& ff, int& order);
QString javaSqlParamNew2(const FField& ff, int& order);
// The binding of a filter value as javaRequestFilter reads it: a date, time
// or datetime filter is text there and is bound as text.
QString javaSqlParamFilter(const FField& ff, int& order);
QString javaInsertInto(const FField& ff, bool isLast);
QString javaReplaceNew2(const FField& ff, const QStringList& strListDictionary);
QString javaReplaceUpdate2(const FField& ff, const QStringList& strListDictionary);
QString javaReplaceInfo2(const FField& ff);
QString javaDataList2(const FField& ff, bool isChangeToName, const QString& sCodeStr, const QString& sData,
    const QString& sSign);
QString javaFilterWhereByRequest(const FField& ff);
// `sign` is "begin", "end" or empty.
QString javaFilterPsParamByRequest(const FField& ff, const QString& sign);

// A field whose dictionary code, trimmed, is not empty shows a name.
bool isChangeToName(const FField& ff);
// "（字典：…）" or "（动态字典：…）" after a sample item; empty without a code.
QString getDictName(const FField& ff);
// The quote a sample value carries: none for int, bigint and decimal.
QString yinhao(const FField& ff);

// The id of the table with exactly this code in the database list reply,
// "-1" when none; a match in a later database wins.
QString getTableId(const nlohmann::ordered_json& jsonDb, const QString& tableCode);

// The field's parameter object as compact JSON text with its 37 members.
// `sParamType` is "post" or "get"; `tableCode_real` fills "tableCode".
QString getParamDetail(const FField& ff, const QString& sParamType, const QString& tableCode_real);
// An object that no field stands behind (the fixed header and paging
// parameters): every flag "N", length and precision "0", texts as given.
QString getParamDetailFixed(const QString& sParamType, const QString& code, const QString& value,
    const QString& name, const QString& datatype, const QString& tableCode_real);
// The same for a time-range and a date-range filter: the name gets
// "（时间段）" or "（日期段）" and the type is "varchar".
QString getParamDetailDatetime(const FField& ff, const QString& sParamType, const QString& tableCode_real);
QString getParamDetailDate(const FField& ff, const QString& sParamType, const QString& tableCode_real);
