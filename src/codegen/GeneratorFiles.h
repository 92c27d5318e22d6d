#pragma once

#include <QString>

#include <utility>
#include <vector>

// Text and file routines shared by every code generator. Templates and
// generated files are UTF-8 with CR LF line breaks; a byte-order mark is
// neither written nor skipped.
//
// The file routines throw std::runtime_error naming the file when it cannot
// be opened, read or written. A generation run lets that end the run, and the
// dialog's handler catches it and shows it, so it never crosses the event loop.

// `sNew` when `s` is empty, else `s` + `sSeparator` + `sNew`. Takes `s` by
// value so that `t = addStr(std::move(t), item, sep)` appends in place.
QString addStr(QString s, const QString& sNew, const QString& sSeparator);

// Appends `sNew` to `s` as addStr does, in place.
void appendItem(QString& s, const QString& sNew, const QString& sSeparator);

// The first character upper- or lower-cased; only ASCII letters change.
QString upperFirst(const QString& s);
QString lowerFirst(const QString& s);
// The whole text with ASCII letters lower-cased, nothing else touched.
QString asciiLower(const QString& s);

// True exactly for "Y".
bool getBoolean(const QString& s);

// The whole file, every line followed by CR LF (an empty file gives "").
QString getPageFile(const QString& sFile);
// Creates or empties the file and writes `s` and one CR LF.
void rewriteFile(const QString& sFile, const QString& s);
// Writes `s` and one CR LF at the end of an existing file; never creates one.
void appendFile(const QString& sFile, const QString& s);

// A placeholder name with "@" on both sides, and its replacement text.
using Replacement = std::pair<QString, QString>;

// Replaces every placeholder, one after the other in the given order, so that
// later placeholders are also filled inside earlier replacements.
QString fillText(QString text, const std::vector<Replacement>& replacements);
// Reads `sFile`, fills it, drops the CR LF that reading put after the last
// line and writes it back with rewriteFile.
void fillFile(const QString& sFile, const std::vector<Replacement>& replacements);

// A required template read and filled, without the CR LF that reading put
// after its last line: the text that fillFile would write. A missing template
// throws with "模板文件不存在：" and the template's path.
QString filledTemplate(const QString& model, const std::vector<Replacement>& replacements);

// Copies a template over `to`, replacing it; the copy is writable, since the
// generators fill it in place. False when the copy failed.
bool copyTemplate(const QString& from, const QString& to);

// Whether a table code from the service may become a folder or file name:
// not empty, not ".", no "/", no "\", no ".." and no control character (a
// line break in a file name is nothing a user can handle).
bool isSafeTableCode(const QString& tableCode);
// The message that a table is skipped because its code is no file name.
QString unsafeTableCodeMessage(const QString& tableCode);

// Whether `name` can stand in Java source as a class, package or variable
// name: letters, digits, "_" and "$", no digit first, no keyword or literal.
bool isJavaName(const QString& name);
// Whether the class path typed in the dialog (trimmed) can follow the
// package name it is appended to ("com.api" in servlets, "com.lantuo" in the
// Spring trees): empty, or each segment it adds or extends a Java name.
bool isJavaClassPath(const QString& classPath);
// The message that a run is refused because of its class path.
QString javaClassPathMessage(const QString& classPath);
// The messages that a table is skipped because its code, or a field's code,
// would make a source that cannot compile.
QString javaTableCodeMessage(const QString& tableCode);
QString javaFieldCodeMessage(const QString& tableCode, const QString& fieldCode);
// The message that a table is skipped because a field is checked for
// duplicates with a value the servlets never read.
QString uncheckableFieldMessage(const QString& tableCode, const QString& fieldCode);
// The message that a table is skipped because no field is its key (真实主键):
// the servlets would find, change and delete rows by an empty condition.
QString noKeyFieldMessage(const QString& tableCode);
// The same for the Spring trees, whose mappers select, change and delete by
// the field marked 主键.
QString noPrimaryKeyFieldMessage(const QString& tableCode);
// The message that a Spring table is skipped because more than one field is
// marked 主键: its mappers, daos and services find a row by one key value.
QString severalPrimaryKeyFieldsMessage(const QString& tableCode);
// The message that ends a run in which no table was written: the output of
// the earlier run is left as it was.
QString nothingWrittenMessage();
