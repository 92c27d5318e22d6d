#pragma once

#include <QString>

// Questions about a rights text such as "db:ru,interface:u,createcode:c":
// comma-separated entries of an area name, a colon and the area's sign letters.
// Area names compare without case and surrounding blanks; signs compare with
// case. Only the first entry of an area counts.
namespace rights {

// The sign run of `funcName` in `funcs`; empty when the text is empty or no
// entry names the area.
QString funcStr(const QString& funcs, const QString& funcName);

// True when `funcs` does not grant `funcSign` in `funcName`: an empty text, a
// missing area, or a sign run that does not contain the sign.
bool isReadonly(const QString& funcs, const QString& funcName, const QString& funcSign);

// True when the second rights text grants the sign; its sign run is read with
// "++" in front, so the sign "+" holds for every area it names.
bool hasAuthor(const QString& author, const QString& funcName, const QString& funcSign);

} // namespace rights
