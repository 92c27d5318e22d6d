/*
 * Builds blocks of text from two kinds of input: table grids, read cell by cell through a CellText
 * callback, and lists held as JSON. The grid side writes SQL, JSON stubs and a JavaScript column
 * model; the JSON side writes interface maps and TAB-separated dictionary lines. Names that users
 * typed are brought onto one line before they are written, since a break inside would end a
 * comment or split a row. Nothing here changes the grid or the lists.
 */
#include "mainwindow/ClipboardTexts.h"

#include "mainwindow/CreateItem.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"

#include <QHash>

namespace cliptexts {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTab = QStringLiteral("\t");
const QString kIndent = QStringLiteral("        ");

// Null, a value that is not an object, a missing key and a member that is not an array all give
// nullptr, so callers need one test only. The result points into the caller's JSON and lives no
// longer than it.
const Json* arrayMember(const Json* object, const char* key)
{
    if (!object || !object->is_object())
        return nullptr;
    const auto it = object->find(key);
    return it != object->end() && it->is_array() ? &*it : nullptr;
}

// Ends every line with a break, the last one too, unlike a plain join.
QString joinedLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + kCrLf;
    return text;
}

bool isIdCode(const QString& code)
{
    return code.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
}

// The type part of a column-model row.
QString columnType(const QString& code, const QString& type, const QString& source)
{
    struct Reference {
        const char* source;
        const char* kind;
    };
    static const Reference references[] = {
        { "user.id", "User" },
        { "org.id", "Department" },
        { "grade.id", "Grade" },
        { "class.id", "Class" },
        { "dormitory.id", "Dormitory" },
        { "resourcePosition.id", "ResourcePosition" },
        { "assetStyle.id", "AssetStyle" },
        { "assetsType.id", "AssetsType" },
        { "supplier.id", "Supplier" },
    };
    // The date types are settled first, so a value source does not change them.
    if (type == QLatin1String("datetime"))
        return QStringLiteral(", type: 'datetime'");
    if (type == QLatin1String("date"))
        return QStringLiteral(", type: 'date'");
    if (source.isEmpty())
        return QStringLiteral(", type: 'text'");
    // Names the companion member that carries the display text: code "sex" gives "sex_Name".
    const QString trueVal = QStringLiteral(", trueVal: '") + code + QStringLiteral("_Name'");
    if (!source.contains(QLatin1Char('.')))
        return QStringLiteral(", type: 'select'") + trueVal;
    // A dotted source gets a chooser only if it is in the table, in any letter case; another one,
    // such as "room.id", falls through to plain text.
    for (const Reference& r : references)
        if (source.compare(QLatin1String(r.source), Qt::CaseInsensitive) == 0)
            return QStringLiteral(", type: 'choose'") + trueVal + QStringLiteral(", chooseType: '")
                + QLatin1String(r.kind) + QLatin1Char('\'');
    return QStringLiteral(", type: 'text'");
}

// Writes two lines for each interface, a comment with its name and a function entry. For code
// "getUser" of type "GET" the entry calls app.req.get(apiMap.getUser, obj).
void appendInterfaces(const Json& folder, QStringList& lines)
{
    const Json* interfaces = arrayMember(&folder, "interfaces");
    if (!interfaces)
        return;
    for (const Json& item : *interfaces) {
        const QString code = jsonText(item, "interfacecode");
        // Anything but "get", an empty type included, is written as post.
        const QString method = jsonText(item, "interfactype").toLower() == QLatin1String("get")
            ? QStringLiteral("get")
            : QStringLiteral("post");
        lines << kIndent + QStringLiteral("// ") + oneLine(jsonDecoded(item, "interfacename"));
        lines << kIndent + code + QStringLiteral(": function(obj){ return reqMiddleware(app.req.") + method
                + QStringLiteral("(apiMap.") + code + QStringLiteral(", obj)); },");
    }
}

// A dump cell: a break or TAB inside would split the line or its columns.
QString dumpCell(const QString& text)
{
    QString cell = oneLine(text);
    cell.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return cell;
}

// Cells are cleaned before the join, so the TABs in the finished line are column borders only.
QString dumpLine(const QStringList& cells)
{
    QStringList cleaned;
    for (const QString& c : cells)
        cleaned << dumpCell(c);
    return cleaned.join(kTab);
}

} // namespace

FField gridField(const CellText& cell, int row)
{
    FField field;
    field.sCode = cell(kCode, row);
    field.sName = cell(kName, row);
    field.sDatatype = cell(kType, row);
    field.sLength = cell(kLength, row);
    field.sPrecisions = cell(kPrecisions, row);
    // Only an exact capital "Y" sets a flag; an empty cell or "y" leaves it off.
    field.isPrimarykey = cell(kPrimaryKey, row) == QLatin1String("Y");
    field.isNotnull = cell(kNotNull, row) == QLatin1String("Y");
    field.sDefaultvalue = cell(kDefault, row);
    field.sComment = cell(kComment, row);
    return field;
}

QString alterTableLines(const QString& tableCode, int top, int bottom, const CellText& cell)
{
    QStringList lines;
    // Row 0 holds the captions, not a field.
    for (int r = std::max(top, 1); r <= bottom; ++r) {
        const FField field = gridField(cell, r);
        // Each column is placed behind the one in the row above. With codes id, name, age, rows 2
        // and 3 end in "after id" and "after name". The statements must run from top to bottom, as
        // the second may name a column the first has just added. Row 1 has no field above it, so
        // it gets no position.
        const QString after = r == 1 ? QString() : QStringLiteral(" after ") + cell(kCode, r - 1);
        lines << QStringLiteral("alter table ") + tableCode + QStringLiteral(" add ") + getCreateItem(field)
                + after + QLatin1Char(';');
    }
    return lines.join(kCrLf);
}

// Each entry starts with a break, so the text opens with one. A varchar row called name gives
// "name":"", followed by its comment; other types leave the place after the colon empty.
QString dbJsonLines(int top, int bottom, int lastRow, const CellText& cell)
{
    QString text;
    for (int r = top; r <= bottom; ++r) {
        text += kCrLf + QLatin1Char('"') + cell(kCode, r) + QStringLiteral("\":");
        if (cell(kType, r) == QLatin1String("varchar"))
            text += QStringLiteral("\"\"");
        // The comma depends on the grid's last row, not on the end of the selection: rows 2 to 3
        // of a grid ending at row 5 both get one.
        if (r != lastRow)
            text += QLatin1Char(',');
        text += QStringLiteral("//") + oneLine(cell(kName, r));
    }
    return text;
}

QString columnModel(int lastRow, const CellText& cell)
{
    QString text = QStringLiteral("var colModel = [");
    // Rows carry the required mark until a row whose code is ID ends it.
    bool required = true;
    for (int r = 1; r <= lastRow; ++r) {
        const QString code = cell(kCode, r);
        const QString source = cell(kValueSource, r);
        const QString trimmedSource = source.trimmed();
        const bool id = isIdCode(code);
        // Cleared before the mark is written, so the ID row is not required itself. With codes a,
        // ID, b only a is required, ID is hidden and b has neither mark.
        if (id)
            required = false;
        text += kCrLf + QStringLiteral("    {name: '") + code + QStringLiteral("', thead: '")
            + oneLine(cell(kName, r)) + QLatin1Char('\'');
        text += columnType(code, cell(kType, r), source);
        text += QStringLiteral(", allowSort: true");
        if (required)
            text += QStringLiteral(", required: true");
        if (id)
            text += QStringLiteral(", hidden: true");
        // A source without a dot is taken as a dictionary code; one with a dot names a table's
        // field and gets no dictName.
        if (!trimmedSource.isEmpty() && !trimmedSource.contains(QLatin1Char('.')))
            text += QStringLiteral(", dictName: '") + trimmedSource + QLatin1Char('\'');
        // The last entry keeps its comma too, which a JavaScript array literal accepts.
        text += QStringLiteral("},");
    }
    return text + kCrLf + QStringLiteral("];");
}

// Cuts each line at its first "//". A line that was only a comment stays as an empty or blank one,
// so the number of lines does not change.
QString withoutComments(const QString& text)
{
    QStringList lines = splitLines(text);
    for (QString& line : lines) {
        const qsizetype comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0)
            line.truncate(comment);
    }
    return joinedLines(lines);
}

// Covers the direct children of one folder and does not descend further.
void copyInterfaceDefine_sub(const Json& folders, const QString& folderId, QStringList& lines)
{
    const Json* rows = arrayMember(&folders, "data");
    if (!rows)
        return;
    for (const Json& folder : *rows)
        if (jsonText(folder, "pareantid") == folderId)
            appendInterfaces(folder, lines);
}

// Writes two parts with a row of stars between them: an address entry for each given node, then
// the request functions of the folders. `folders` may be null; the first part then relies on the
// labels and the second stays empty.
QString interfaceMap(const std::vector<InterfaceNode>& nodes, const Json* folders)
{
    const Json* rows = arrayMember(folders, "data");
    // The interface's own code, whatever the tree's labels show.
    QHash<int, QString> codeOf;
    if (rows)
        for (const Json& folder : *rows)
            if (const Json* interfaces = arrayMember(&folder, "interfaces"))
                for (const Json& item : *interfaces) {
                    bool ok = false;
                    const int id = jsonText(item, "interfaceid").toInt(&ok);
                    // The first interface with an id wins; ids that are not numbers are skipped.
                    if (ok && !codeOf.contains(id))
                        codeOf.insert(id, jsonText(item, "interfacecode"));
                }

    QStringList lines;
    const TFormFunction f;
    for (const InterfaceNode& node : nodes) {
        const auto code = codeOf.constFind(node.id);
        // A node whose id is not in the folders takes its key from its label instead.
        const QString key = code != codeOf.constEnd() ? *code : f.getStr(node.label, QStringLiteral(" "), 1);
        lines << kIndent + key + QStringLiteral(": '/") + key + QStringLiteral("',");
    }
    lines << QString() << QStringLiteral("******************") << QString();
    if (rows)
        for (const Json& folder : *rows) {
            // Starts from the top folders, whose parent id is "0", and adds their direct children
            // right after each. Folders deeper than that are not written.
            if (jsonText(folder, "pareantid") != QLatin1String("0"))
                continue;
            appendInterfaces(folder, lines);
            // `folders` cannot be null here, because `rows` was found in it.
            copyInterfaceDefine_sub(*folders, jsonText(folder, "folderid"), lines);
        }
    return joinedLines(lines);
}

// Writes up to three parts: dictionary values, dictionaries, then the dynamic ones. Without
// `values` the first two parts and both separators are left out, and `dictionaries` is not read.
// The other two lists may be null, which leaves their part empty.
QString dictionaryDump(const Json* values, const Json* dictionaries, const Json* dynamicOnes)
{
    const QStringList separator { QString(), QStringLiteral("*************************"), QString() };
    QStringList lines;
    if (values) {
        if (const Json* rows = arrayMember(values, "data")) {
            int i = 0;
            // The second column is a running number from 1 over the whole list; it does not
            // restart with each dictionary.
            for (const Json& row : *rows)
                lines << dumpLine({ jsonDecoded(row, "datadictionaryName"), QString::number(++i),
                    jsonText(row, "datadictionaryCode"), jsonText(row, "datadictionaryvalueCode"),
                    jsonDecoded(row, "datadictionaryvalueName"), jsonDecoded(row, "datadictionaryvalueDescs"),
                    jsonText(row, "ordernumber") });
        }
        lines << separator;
        // Type "1", the kind dictionaryKind gives under the dynamic root, is left out here. The
        // TAB is added after the join because dumpCell would turn it into a space, and it leaves
        // an empty third column.
        if (const Json* rows = arrayMember(dictionaries, "data"))
            for (const Json& row : *rows)
                if (jsonText(row, "type") != QLatin1String("1"))
                    lines << dumpLine({ jsonText(row, "code"), jsonDecoded(row, "name") }) + kTab;
        lines << separator;
    }
    if (const Json* rows = arrayMember(dynamicOnes, "data"))
        for (const Json& row : *rows)
            lines << dumpLine({ jsonText(row, "datadictionaryCode"), jsonText(row, "tablecode"),
                jsonDecoded(row, "datadictionaryName"), jsonText(row, "tableid"), jsonText(row, "tablename"),
                jsonDecoded(row, "tablewhere") });
    return joinedLines(lines);
}

} // namespace cliptexts
