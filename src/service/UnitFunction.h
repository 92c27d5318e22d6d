#pragma once

#include "service/FField.h"

#include <QChar>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <nlohmann/json_fwd.hpp>

class GridGeometry;
class QIODevice;
class QTextBrowser;

// Holder of the routines that every window shares. One instance lives for the
// whole run (the global FormFunction); it keeps no state of its own.
//
// "Trimmed" below always means: characters up to U+0020 removed from both ends
// (U+00A0 and U+3000 stay). Positions count from 1 where a routine names one.
class TFormFunction {
public:
    // Percent-encoding of the UTF-8 form of a user-typed text for the service.
    QString encodeChineseStr(const QString& s) const;
    // Inverse of encodeChineseStr; the empty text when `s` is malformed.
    QString decodeChineseStr(const QString& s) const;

    // < > ' " \ , made harmless for SQL text and hand-built lists.
    QString filterStrSql(const QString& s) const;
    QString filterEnterTab(const QString& s) const;
    // Double quotes replaced by U+201C, for hand-built JSON.
    QString filterStr_Json(const QString& s) const;

    // Number of fields of `s` split at the one-character separator `c`.
    int getSubStrNum(const QString& s, const QString& c) const;
    // The n-th field (from 1) of `s` split at `c`, trimmed; empty beyond the last.
    QString getStr(const QString& s, const QString& c, int n) const;
    // `n` random decimal digits; reseeds the process generator at every call.
    QString getRandomStr(int n) const;
    // Begin and end of a range text "begin-end" (a leading "-" is a sign).
    QString getAreaBegin(const QString& s) const;
    QString getAreaEnd(const QString& s) const;
    // An optional "-" followed by one or more digits 0-9, nothing else.
    bool IsNumeric(const QString& Data) const;
    int max(int x1, int x2) const;
    int min(int x1, int x2) const;
    // `f` rounded up away from its truncation: 2.1 gives 3, -1.5 gives 0.
    int intoOne(double f) const;
    QString getTabStr(int n) const;
    // Every line of `s` indented by `n` tabs, lines joined by CR LF.
    QString addTabStr(const QString& s, int n) const;
    QString emptyToZero(const QString& s) const;
    QString zeroToEmpty(const QString& s) const;
    QString NToEmpty(const QString& s) const;
    QString emptyToN(const QString& s) const;
    QString BooleanToString(bool b) const;
    // True exactly for "Y".
    bool getBoolean(const QString& s) const;
    // `sType` equals one of the trimmed fields of the comma list `sAllTypes`.
    bool inType(const QString& sType, const QString& sAllTypes) const;
    bool inStrList(const QString& s, const QStringList& strList) const;
    // Column types that take no length in the given SQL dialect.
    bool isNoLength(const QString& sDbType, const QString& sDataType) const;
    // A path without its extension.
    QString getPathFileNameStr(const QString& s) const;

    // Grid hit tests on client coordinates. Scrolled-out cells have empty
    // rectangles and never match; the last column or row answers for every
    // point no other cell holds (grid lines and the space beyond included).
    int GetColByCX(const GridGeometry& ASGrid, int AX) const;
    int GetRowByCY(const GridGeometry& ASGrid, int AY) const;

    // First letters of the Chinese characters of `hz` (other characters kept).
    QString Getpy(const QString& hz) const;
    // The letter of one double-byte code page 936 character given as two
    // characters holding its bytes; a blank when it has none.
    QChar GetPYIndexChar(const QString& hzchar) const;

    // Fills every member of `ff` but sId from one object of a field list reply.
    void asignValue(const nlohmann::ordered_json& superObject, FField& ff) const;

    // Every line of the UTF-8 file, without line ends. Empties the list first;
    // throws std::runtime_error when the file cannot be read.
    void readFileToList(QStringList& strList, const QString& sFile) const;
    // The whole UTF-8 file, every line followed by CR LF; empty when unreadable.
    QString getStrFromFile(const QString& sFile) const;
    // Delete the contents of a folder (and, for DeleteDir, the folder itself).
    // Read-only files stay; links are removed, never followed. Reports nothing.
    // A protected folder (isProtectedFolder) is left alone.
    void DeleteDir(const QString& sDirectory) const;
    void DeleteDirFile(const QString& sDirectory) const;
    // True for the folders that emptying must never touch: an empty path
    // (which would name the working folder), and a path that resolves to the
    // file system's root or to the user's home folder.
    static bool isProtectedFolder(const QString& sDirectory);
    // The whole stream from its start, decoded; invalid bytes become U+FFFD.
    QString StreamToString(QIODevice& Stream, QStringConverter::Encoding Encoding) const;
    // Shows the HTML held in the stream; the charset comes from a byte-order
    // mark or a meta charset, else UTF-8.
    void LoadStream(QTextBrowser* WebBrowser, QIODevice& Stream) const;
    // The service's layout of the JSON text `s`, decoded; empty when the
    // request fails or the reply is not a valid encoding, and the caller then
    // keeps its own text.
    QString FormatJson(const QString& s) const;
};

extern TFormFunction* FormFunction;

// Lines of a text as a string list takes them: breaks at CR, LF or CR LF, and
// a break at the very end opens no further line.
QStringList splitLines(const QString& s);
// A user's text kept on one line of a generated text: every line break (CR LF,
// CR or LF) becomes one blank.
QString oneLine(const QString& s);
