#pragma once

#include "service/BatchInsertList.h"

#include <QString>
#include <QStringList>
#include <array>

// One interface parameter as the batch lists carry it: the parameter editor's
// list, the interface import and the servlet registration all write these
// members in this order.
namespace paramrow {

inline constexpr int kMemberCount = 36;
inline constexpr std::array<const char*, kMemberCount> kMembers { "code", "value", "name", "datatype",
    "length", "precisions", "primarykey", "notnull", "defaultvalue", "comment", "tableCode", "isChildTable",
    "isrealkey", "isaddone", "iscreatetime", "isupdatetime", "checkduplication", "checkbykey", "isstatus",
    "ischinese", "isfilter", "isorder", "iscreateuser", "isupdateuser", "isnew", "isupdate", "isdelete",
    "islist", "isinfo", "ismutiselect", "mutiselectcondition", "filtercondition", "dictionarycode", "isnew2",
    "isupdate2", "islist2" };

// How a member's cell becomes its sent text.
enum class Kind { code, text, number, flag };
Kind kindOf(int member);

// The code rule: the JSON filter, line breaks and tabs filtered, trimmed, and
// every blank removed, so a code holds no blank, quote, "<", ">", "," or
// backslash.
QString paramCode(const QString& cell);

// The row of the 36 member cells (`cells[k]` for kMembers[k]; missing cells
// are empty) with each member's filter applied; "paramType" first when
// `paramType` is not empty.
BatchRow paramRow(const QStringList& cells, const QString& paramType = QString());

} // namespace paramrow
