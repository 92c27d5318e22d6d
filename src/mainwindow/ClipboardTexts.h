#pragma once

// The texts the main window copies from its field grid, its interface
// description, the interface tree and the dictionaries. Cells come through a
// reader (column, row), replies as parsed JSON; nothing here touches a widget
// or the clipboard.
#include "controls/GridClipboard.h"
#include "service/FField.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <vector>

namespace cliptexts {

using Json = nlohmann::ordered_json;
using GridClipboard::CellText;

// Field grid columns.
constexpr int kCode = 1;
constexpr int kName = 2;
constexpr int kType = 3;
constexpr int kLength = 4;
constexpr int kPrecisions = 5;
constexpr int kPrimaryKey = 6;
constexpr int kNotNull = 7;
constexpr int kDefault = 8;
constexpr int kComment = 9;
constexpr int kValueSource = 10;

// The field record of grid row `row`: columns 1 to 9 give code, name, type,
// length, precision, primary key and not null ("Y"), default and comment.
FField gridField(const CellText& cell, int row);

// One "alter table <table> add <column> after <code above>;" line per field
// grid row from `top` to `bottom`, joined by CR LF; row 1 has no after clause.
QString alterTableLines(const QString& tableCode, int top, int bottom, const CellText& cell);

// CR LF "code":value,//name per row from `top` to `bottom`: the value is ""
// for a varchar, nothing otherwise; the comma is left out on `lastRow`.
QString dbJsonLines(int top, int bottom, int lastRow, const CellText& cell);

// The column model of a page script over the field grid rows 1 to `lastRow`.
QString columnModel(int lastRow, const CellText& cell);

// Every line of `text` cut before its first "//", each followed by CR LF.
QString withoutComments(const QString& text);

// An interface node of the interface tree, in tree order.
struct InterfaceNode {
    QString label;
    int id = 0;
};
// The interface map: one address key per interface node, the separator, then
// one request function per interface of the top-level folders and their
// direct subfolders of the folder reply. Each line followed by CR LF.
QString interfaceMap(const std::vector<InterfaceNode>& nodes, const Json* folders);
// Appends the request functions of the interfaces of every folder whose
// parent is `folderId`.
void copyInterfaceDefine_sub(const Json& folders, const QString& folderId, QStringList& lines);

// The dictionary dump. A null reply stands for a request that did not answer
// "ok": its sections are left out, separators included. `dictionaries` is the
// dictionary list, used with the values' reply.
QString dictionaryDump(const Json* values, const Json* dictionaries, const Json* dynamicOnes);

} // namespace cliptexts
