// Joins of several parts then allocate once.
#define QT_USE_QSTRINGBUILDER

#include "codegen/ServletFieldTexts.h"

#include "codegen/GeneratorFiles.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/ParamRow.h"
#include "service/UnitFunction.h"

namespace {

// The column types the generated Java tells apart. The functions below switch on this kind instead
// of comparing type names again.
enum class FieldKind { Int, Bigint, Decimal, Float, Datetime, Time, Date, Text };

// The comparison is exact and case-sensitive. Any other spelling or type, such as varchar or
// "INT", becomes Text and is handled as a Java String.
FieldKind kindOf(const QString& type)
{
    if (type == QLatin1String("int"))
        return FieldKind::Int;
    if (type == QLatin1String("bigint"))
        return FieldKind::Bigint;
    if (type == QLatin1String("decimal"))
        return FieldKind::Decimal;
    if (type == QLatin1String("float"))
        return FieldKind::Float;
    if (type == QLatin1String("datetime"))
        return FieldKind::Datetime;
    if (type == QLatin1String("time"))
        return FieldKind::Time;
    if (type == QLatin1String("date"))
        return FieldKind::Date;
    return FieldKind::Text;
}

// Decides whether a value goes bare into an insert, is filtered with "=" and keeps its own Java
// type when read as a filter.
bool isNumber(FieldKind k)
{
    return k == FieldKind::Int || k == FieldKind::Bigint || k == FieldKind::Decimal || k == FieldKind::Float;
}

// Java type, request reader suffix, reader default, statement setter suffix.
struct JavaType {
    const char* java;
    const char* reader;
    const char* fallback;
    const char* setter;
};

// The parts are pieces of Java source: reader completes CommFunc.getRequest..., setter completes
// ps.set..., and fallback is written as an expression, so the text default is a pair of quotes.
// They point to string literals, so the struct can be copied freely.
JavaType javaTypeOf(FieldKind k)
{
    switch (k) {
    case FieldKind::Int: return { "int", "Int", "-1", "Int" };
    case FieldKind::Bigint: return { "long", "Long", "-1", "Long" };
    case FieldKind::Decimal: return { "double", "Double", "-1", "Double" };
    case FieldKind::Float: return { "float", "Float", "-1", "Float" };
    case FieldKind::Datetime: return { "Timestamp", "Timestamp", "null", "Timestamp" };
    case FieldKind::Time: return { "Time", "Time", "null", "Time" };
    case FieldKind::Date: return { "Date", "Date", "null", "Date" };
    case FieldKind::Text: break;
    }
    return { "String", "String", "\"\"", "String" };
}

// The time-range note of datetime and time, the date-range note of date.
QString rangeNote(FieldKind k)
{
    if (k == FieldKind::Datetime || k == FieldKind::Time)
        return QStringLiteral("（时间段）");
    if (k == FieldKind::Date)
        return QStringLiteral("（日期段）");
    return {};
}

// Adds the quotes and escapes nothing. Text that may hold a quote or backslash has to go through
// javaStringText first, as the dictionary codes do.
QString q(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Here value is a Java expression, not plain text, so a literal must bring its own quotes. The
// field name ends the line as a comment, which is why it has to pass through javaComment.
QString replaceLine(const FField& ff, const QString& value)
{
    return QStringLiteral("sHtml = sHtml.replaceAll(\"@") + ff.sCode + QStringLiteral("@\", ") + value
        + QStringLiteral(");// ") + javaComment(ff.sName);
}

// A code found in the list gets the prefix: "sex" becomes "dictionary.sex" when listed and stays
// "sex" otherwise. The code is trimmed first, but the list entries are compared as they are.
QString dropdownLine(const FField& ff, const QStringList& strListDictionary)
{
    const QString dict = Trim(ff.sDictionarycode);
    const QString source = strListDictionary.contains(dict) ? QStringLiteral("dictionary.") + dict : dict;
    return replaceLine(ff,
        QStringLiteral("CommFunc.getDropdownList(") + q(javaStringText(source)) + QStringLiteral(", 0, 7)"));
}

// Only datetime and date columns are formatted by a helper. The others, time and numbers included,
// are read with getString.
QString replaceFromRow(const FField& ff)
{
    switch (kindOf(ff.sDatatype)) {
    case FieldKind::Datetime:
        return replaceLine(ff,
            QStringLiteral("CommFunc.datetimeToString(rs.getTimestamp(") + q(ff.sCode)
                + QStringLiteral("))"));
    case FieldKind::Date:
        return replaceLine(
            ff, QStringLiteral("CommFunc.dateToString(rs.getDate(") + q(ff.sCode) + QStringLiteral("))"));
    default: return replaceLine(ff, QStringLiteral("rs.getString(") + q(ff.sCode) + QStringLiteral(")"));
    }
}

// A dictionary code of exactly two dot-separated parts names a dynamic
// dictionary by its first part.
bool isDynamicDict(const QString& dict)
{
    // One dot exactly: "dept.name" is dynamic, while "dept" and "a.b.c" are not.
    return dict.count(QLatin1Char('.')) == 1;
}

// Expects a code that passed isDynamicDict, which both callers test first. For "dept.name" the
// result is "dept".
QString dynamicDictName(const QString& dict)
{
    return Trim(dict.left(dict.indexOf(QLatin1Char('.'))));
}

QString bool2(bool b)
{
    return b ? QStringLiteral("Y") : QStringLiteral("N");
}

QString zeroWhenBlank(const QString& s)
{
    return TFormFunction().emptyToZero(s);
}

// Common builder behind the getParamDetail functions. The name is stored as given, so callers
// filter it beforehand, whereas default value, comment, conditions and dictionary code are
// filtered here.
QString paramObject(const FField& ff, const QString& sParamType, const QString& tableCode_real,
    const QString& name, const QString& datatype, const QString& value = QString())
{
    const TFormFunction fn;
    // Built member by member on a reserved object, so that adding a member
    // does not search the ones before it.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // The ordered object is a vector of pairs underneath, so members can be appended directly.
    // Nothing checks for a repeated key on this path, so the keys must differ.
    auto& members = j.get_ref<nlohmann::ordered_json::object_t&>();
    // Room for paramType and the 36 values listed below. A new member should raise this number
    // too, or the vector may have to grow.
    members.reserve(37);
    auto add = [&](const char* key, const QString& value) { members.emplace_back(key, value.toStdString()); };
    add("paramType", sParamType);
    // The values in the parameter list's member order.
    const QString values[paramrow::kMemberCount] = {
        ff.sCode, // code
        value, // value
        name, // name
        datatype, // datatype
        zeroWhenBlank(ff.sLength), // length
        zeroWhenBlank(ff.sPrecisions), // precisions
        bool2(ff.isPrimarykey), // primarykey
        bool2(ff.isNotnull), // notnull
        fn.filterStrSql(ff.sDefaultvalue), // defaultvalue
        fn.filterStrSql(ff.sComment), // comment
        tableCode_real, // tableCode
        QStringLiteral("N"), // isChildTable
        bool2(ff.isrealkey), // isrealkey
        bool2(ff.isaddone), // isaddone
        bool2(ff.iscreatetime), // iscreatetime
        bool2(ff.isupdatetime), // isupdatetime
        bool2(ff.checkduplication), // checkduplication
        bool2(ff.checkbykey), // checkbykey
        bool2(ff.isstatus), // isstatus
        bool2(ff.ischinese), // ischinese
        bool2(ff.isfilter), // isfilter
        bool2(ff.isorder), // isorder
        bool2(ff.iscreateuser), // iscreateuser
        bool2(ff.isupdateuser), // isupdateuser
        bool2(ff.isnew), // isnew
        bool2(ff.isupdate), // isupdate
        bool2(ff.isdelete), // isdelete
        bool2(ff.islist), // islist
        bool2(ff.isinfo), // isinfo
        bool2(ff.ismutiselect), // ismutiselect
        fn.filterStrSql(ff.sMutiselectcondition), // mutiselectcondition
        fn.filterStrSql(ff.sFiltercondition), // filtercondition
        fn.filterStrSql(ff.sDictionarycode), // dictionarycode
        bool2(ff.isnew2), // isnew2
        bool2(ff.isupdate2), // isupdate2
        bool2(ff.islist2), // islist2
    };
    // Keys and values are paired by position alone. A value inserted at another place than its key
    // in kMembers would put later values under the wrong names without any error.
    for (int k = 0; k < paramrow::kMemberCount; ++k)
        add(paramrow::kMembers[k], values[k]);
    // The result is a single line with non-ASCII characters kept as they are. Invalid UTF-8 is
    // replaced, where the library's default handler would throw.
    return QString::fromStdString(j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

} // namespace

// Makes a text fit for the end of a // comment. A line break would end the comment and leave the
// rest to be compiled as code, so each CR or LF becomes a space.
QString javaComment(const QString& s)
{
    QString out;
    out.reserve(s.size());
    qsizetype run = 0; // backslashes just before
    for (const QChar c : s) {
        if (c == QLatin1Char('\\')) {
            ++run;
            out += c;
            continue;
        }
        // javac reads a backslash after an even run of them, before "u", as
        // a Unicode escape even in a comment; one more makes it plain text.
        if (c == QLatin1Char('u') && run % 2 == 1)
            out += QLatin1Char('\\');
        run = 0;
        out += c == QLatin1Char('\r') || c == QLatin1Char('\n') ? QLatin1Char(' ') : c;
    }
    return out;
}

QString javaBlockComment(const QString& s)
{
    return javaComment(s).replace(QStringLiteral("*/"), QStringLiteral("* /"));
}

// Escapes text for a literal delimited by the given quote character; the other kind of quote is
// left alone. The result carries no surrounding quotes.
QString escapedText(const QString& s, QChar quote)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        // The backslash itself is doubled, or it would join the following character into an
        // escape. A line break becomes a two-character escape, because a Java string literal
        // cannot span lines.
        if (c == QLatin1Char('\\') || c == quote)
            out += QLatin1Char('\\');
        if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

QString javaStringText(const QString& s)
{
    return escapedText(s, QLatin1Char('"'));
}

// A decimal field "price" gives double price = CommFunc.getRequestDouble(request, "price", -1);
// followed by the field name as a comment. The type matches the setter that javaSqlParam2 picks
// from the same table.
QString javaRequest2(const FField& ff)
{
    const JavaType t = javaTypeOf(kindOf(ff.sDatatype));
    return QLatin1String(t.java) + QLatin1Char(' ') + ff.sCode + QStringLiteral(" = CommFunc.getRequest")
        + QLatin1String(t.reader) + QStringLiteral("(request, ") + q(ff.sCode) + QStringLiteral(", ")
        + QLatin1String(t.fallback) + QStringLiteral(");// ") + javaComment(ff.sName);
}

// Datetime, time and date filters are declared as String here, unlike in javaRequest2.
// javaSqlParamFilter depends on that when it binds them, so the two must change together.
QString javaRequestFilter(const FField& ff)
{
    const FieldKind k = kindOf(ff.sDatatype);
    if (isNumber(k))
        return javaRequest2(ff);
    // Ranges and texts arrive as text and are split by the filter helpers.
    return QStringLiteral("String ") + ff.sCode + QStringLiteral(" = CommFunc.getRequestString(request, ")
        + q(ff.sCode) + QStringLiteral(", \"\");// ") + javaComment(ff.sName) + rangeNote(k);
}

// Uses one parameter number per call, whichever branch is taken. Time flags are tested before user
// flags, and both before the column type, because those values come from the server's variables
// and not from one named after the field.
QString javaSqlParam2(const FField& ff, int& order)
{
    const QString number = QString::number(order++);
    if (ff.iscreatetime || ff.isupdatetime)
        return QStringLiteral("ps.setTimestamp(") + number + QStringLiteral(", systemDatetime);// ")
            + javaComment(ff.sName);
    // The logged-on user's id is text whatever the column's type.
    if (ff.iscreateuser || ff.isupdateuser)
        return QStringLiteral("ps.setString(") + number + QStringLiteral(", logonUserid);// ")
            + javaComment(ff.sName);
    return QStringLiteral("ps.set") + QLatin1String(javaTypeOf(kindOf(ff.sDatatype)).setter)
        + QLatin1Char('(') + number + QStringLiteral(", ") + ff.sCode + QStringLiteral(");// ")
        + javaComment(ff.sName);
}

// A date filter "birth" at order 3 gives ps.setString(3, birth), since its variable is a String
// and setDate would not compile. Fields set by the server go to javaSqlParam2, which binds the
// server's variables instead.
QString javaSqlParamFilter(const FField& ff, int& order)
{
    const FieldKind k = kindOf(ff.sDatatype);
    const bool readAsText = k == FieldKind::Datetime || k == FieldKind::Time || k == FieldKind::Date;
    if (!readAsText || ff.iscreatetime || ff.isupdatetime || ff.iscreateuser || ff.isupdateuser)
        return javaSqlParam2(ff, order);
    // javaRequestFilter reads a time or date filter as text; it is bound as
    // the text it is, which the database compares with the column.
    const QString number = QString::number(order++);
    return QStringLiteral("ps.setString(") + number + QStringLiteral(", ") + ff.sCode
        + QStringLiteral(");// ") + javaComment(ff.sName);
}

// Row-number and order fields get no special value here: the line binds the variable named by the
// field code, whereas javaSqlParamNew binds maxId or ordernumber.
QString javaSqlParamNew2(const FField& ff, int& order)
{
    return javaSqlParam2(ff, order);
}

// Appends one column's value to the row text that the generated code collects in sInsert. An int
// field "qty" that is not last gives sInsert = sInsert + jsonObject.get("qty").getAsString() +
// ","; and the last field leaves out the comma. The flag tests come first, so a flagged field
// never reads jsonObject.
QString javaInsertInto(const FField& ff, bool isLast)
{
    const QString sep = isLast ? QString() : QStringLiteral(",");
    const QString head = QStringLiteral("sInsert = sInsert + ");
    // The generated loop's index i makes the numbers consecutive: with maxId 10, the values 0, 1
    // and 2 of i give 10, 11 and 12.
    if (ff.isaddone)
        return head + QStringLiteral("String.valueOf(maxId + i) + \"") + sep + QStringLiteral("\";");
    // The call stands without SQL quotes, so the database evaluates it instead of storing the
    // word.
    if (ff.iscreatetime || ff.isupdatetime)
        return head + QStringLiteral("\"now()\" + \"") + sep + QStringLiteral("\";");
    // Order numbers come from the position in the batch, so i = 0 gives 1, whatever rows exist
    // already.
    if (ff.isorder)
        return head + QStringLiteral("String.valueOf(i + 1) + \"") + sep + QStringLiteral("\";");
    if (ff.iscreateuser || ff.isupdateuser)
        return head + QStringLiteral("\"'\" + logonUserid + \"'") + sep + QStringLiteral("\";");
    const QString value = QStringLiteral("jsonObject.get(") + q(ff.sCode) + QStringLiteral(").getAsString()");
    // Numbers go into the statement bare, every other value quoted.
    if (isNumber(kindOf(ff.sDatatype)))
        return head + value + QStringLiteral(" + \"") + sep + QStringLiteral("\";");
    return head + QStringLiteral("\"'\" + ") + value + QStringLiteral(" + \"'") + sep + QStringLiteral("\";");
}

// A new record has no row to read from, so a field without a dictionary has its placeholder
// replaced by an empty text.
QString javaReplaceNew2(const FField& ff, const QStringList& strListDictionary)
{
    if (isChangeToName(ff))
        return dropdownLine(ff, strListDictionary);
    return replaceLine(ff, QStringLiteral("\"\""));
}

// The dropdown line is the same as for a new record; the other fields are filled from the result
// set, so the generated line needs rs positioned on a row.
QString javaReplaceUpdate2(const FField& ff, const QStringList& strListDictionary)
{
    if (isChangeToName(ff))
        return dropdownLine(ff, strListDictionary);
    return replaceFromRow(ff);
}

// The dictionary field shows a name in place of its stored id. The id is read with getInt, so the
// column has to hold integers.
QString javaReplaceInfo2(const FField& ff)
{
    if (isChangeToName(ff))
        return replaceLine(ff,
            QStringLiteral("CommFunc.getNameById(") + q(javaStringText(Trim(ff.sDictionarycode)))
                + QStringLiteral(", rs.getInt(") + q(ff.sCode) + QStringLiteral("))"));
    return replaceFromRow(ff);
}

// The flag isChangeToName hides the function of the same name here, so the caller decides whether
// to write the value or the name. With code "sex" and suffix "_name", the name goes under
// "sex_name"; without the flag the suffix is ignored and the value goes under "sex".
QString javaDataList2(const FField& ff, bool isChangeToName, const QString& sCodeStr, const QString& sData,
    const QString& sSign)
{
    const QString head = sData + QStringLiteral(".put(");
    const QString tail = QStringLiteral(");// ") + javaComment(ff.sName);
    if (isChangeToName) {
        QString dict = Trim(ff.sDictionarycode);
        if (isDynamicDict(dict))
            dict = dynamicDictName(dict);
        // Overrides whatever dictionary the field carries, in any ASCII letter case of the code,
        // but only when the name is asked for.
        if (asciiLower(ff.sCode) == QLatin1String("flowstatus"))
            dict = QStringLiteral("WorkflowDefinition");
        return head + q(ff.sCode + sCodeStr) + QStringLiteral(", CommFunc.getNameById(")
            + q(javaStringText(dict)) + QStringLiteral(", rs.getInt(") + q(ff.sCode) + QStringLiteral("))")
            + tail + QStringLiteral("_名称");
    }
    const QString col = q(ff.sCode);
    QString value;
    // Each kind has its case and there is no default, so a new kind needs one here; otherwise
    // value stays empty and the generated put call lacks its second argument.
    switch (kindOf(ff.sDatatype)) {
    case FieldKind::Int: value = QStringLiteral("rs.getInt(") + col + QLatin1Char(')'); break;
    case FieldKind::Bigint: value = QStringLiteral("rs.getLong(") + col + QLatin1Char(')'); break;
    case FieldKind::Decimal: value = QStringLiteral("rs.getDouble(") + col + QLatin1Char(')'); break;
    case FieldKind::Float: value = QStringLiteral("rs.getFloat(") + col + QLatin1Char(')'); break;
    case FieldKind::Datetime:
        value = QStringLiteral("CommFunc.datetimeToString(rs.getTimestamp(") + col + QStringLiteral("))");
        break;
    case FieldKind::Time:
        value = QStringLiteral("CommFunc.timeToString(rs.getTime(") + col + QStringLiteral("))");
        break;
    case FieldKind::Date:
        value = QStringLiteral("CommFunc.dateToString(rs.getDate(") + col + QStringLiteral("))");
        break;
    case FieldKind::Text:
        // The detail view sends encoded texts as Base64 so they arrive intact.
        if (ff.ischinese && sSign == QLatin1String("info"))
            value = QStringLiteral("CommFunc.encodeBase64(rs.getString(") + col + QStringLiteral("))");
        else
            value = QStringLiteral("CommFunc.filterStr(rs.getString(") + col + QStringLiteral("))");
        break;
    }
    return head + col + QStringLiteral(", ") + value + tail;
}

// Describes one filter condition: column, variable, type and operator. A date field "birth" gives
// paList.add(new WhereDTO("birth", birth, "date", ">=,<=")); with both ends of the range in one
// operator text.
QString javaFilterWhereByRequest(const FField& ff)
{
    const FieldKind k = kindOf(ff.sDatatype);
    QString type;
    QString op;
    if (isNumber(k)) {
        type = ff.sDatatype;
        op = QStringLiteral("=");
    } else if (k == FieldKind::Text) {
        // Whatever the column's own type name, text is passed on as varchar, the same name
        // javaFilterPsParamByRequest uses.
        type = QStringLiteral("varchar");
        op = QStringLiteral("like");
    } else {
        type = ff.sDatatype;
        op = QStringLiteral(">=,<=");
    }
    return QStringLiteral("paList.add(new WhereDTO(") + q(ff.sCode) + QStringLiteral(", ") + ff.sCode
        + QStringLiteral(", ") + q(type) + QStringLiteral(", ") + q(op) + QStringLiteral("));// ")
        + javaComment(ff.sName) + rangeNote(k);
}

// Binds the value for a condition of javaFilterWhereByRequest, so type names and kinds have to
// agree between the two. Text is wrapped in "%" on both sides to match the like operator.
QString javaFilterPsParamByRequest(const FField& ff, const QString& sign)
{
    const FieldKind k = kindOf(ff.sDatatype);
    const QString head = QStringLiteral("QzSelect.addPsParamByRequest(ps, request, p, ") + q(ff.sCode)
        + QStringLiteral(", ");
    const QString tail = QStringLiteral(");// ") + javaComment(ff.sName);
    if (isNumber(k))
        return head + q(ff.sDatatype) + QStringLiteral(", ") + ff.sCode + tail;
    if (k == FieldKind::Text)
        return head + QStringLiteral("\"varchar\", \"%\" + ") + ff.sCode + QStringLiteral(" + \"%\"") + tail;
    // Numbers and text have returned by now, so the last choice can only be Date.
    const char* unit = k == FieldKind::Datetime ? "Datetime" : k == FieldKind::Time ? "Time" : "Date";
    QString bound;
    if (sign == QLatin1String("begin"))
        bound = QStringLiteral("Begin");
    else if (sign == QLatin1String("end"))
        bound = QStringLiteral("End");
    // With any other sign the variable is bound as it stands. With "begin", a date field "birth"
    // gets CommFunc.getDateBegin("birth") instead, which takes the quoted code and not the
    // variable.
    if (bound.isEmpty())
        return head + q(ff.sDatatype) + QStringLiteral(", ") + ff.sCode + tail;
    return head + q(ff.sDatatype) + QStringLiteral(", CommFunc.get") + QLatin1String(unit) + bound
        + QLatin1Char('(') + q(ff.sCode) + QLatin1Char(')') + tail + rangeNote(k);
}

// A code of blanks alone counts as no dictionary, since it is trimmed before the test.
bool isChangeToName(const FField& ff)
{
    return !Trim(ff.sDictionarycode).isEmpty();
}

// A note for display: empty without a dictionary, the first part for a dynamic one, otherwise the
// whole trimmed code.
QString getDictName(const FField& ff)
{
    const QString dict = Trim(ff.sDictionarycode);
    if (dict.isEmpty())
        return {};
    if (isDynamicDict(dict))
        return QStringLiteral("（动态字典：") + dynamicDictName(dict) + QStringLiteral("）");
    return QStringLiteral("（字典：") + dict + QStringLiteral("）");
}

// The quote to put around a value of this field: none for int, bigint and decimal, a double quote
// for every other kind.
QString yinhao(const FField& ff)
{
    const FieldKind k = kindOf(ff.sDatatype);
    return k == FieldKind::Int || k == FieldKind::Bigint || k == FieldKind::Decimal ? QString()
                                                                                    : QStringLiteral("\"");
}

// Looks the table up by exact code in the databases under "data". The result is "-1" when nothing
// matches, and parts of an unexpected shape are skipped instead of raising an error.
QString getTableId(const nlohmann::ordered_json& jsonDb, const QString& tableCode)
{
    QString id = QStringLiteral("-1");
    const auto dbs = jsonDb.find("data");
    if (!jsonDb.is_object() || dbs == jsonDb.end() || !dbs->is_array())
        return id;
    for (const auto& db : *dbs) {
        if (!db.is_object())
            continue;
        const auto tables = db.find("tables");
        if (tables == db.end() || !tables->is_array())
            continue;
        for (const auto& table : *tables) {
            if (jsonText(table, "tablecode") == tableCode) {
                id = jsonText(table, "tableid");
                // Leaves only the inner loop. The first match counts within one database, but a
                // match in a later database replaces it.
                break;
            }
        }
    }
    return id;
}

// The name is filtered here because paramObject stores it unchanged; the type is the column's own.
QString getParamDetail(const FField& ff, const QString& sParamType, const QString& tableCode_real)
{
    return paramObject(ff, sParamType, tableCode_real, TFormFunction().filterStrSql(ff.sName), ff.sDatatype);
}

// For a parameter that is no table field. The temporary field carries just the code, so its flags
// and lengths are FField's defaults; name and value are stored unfiltered.
QString getParamDetailFixed(const QString& sParamType, const QString& code, const QString& value,
    const QString& name, const QString& datatype, const QString& tableCode_real)
{
    FField ff;
    ff.sCode = code;
    return paramObject(ff, sParamType, tableCode_real, name, datatype, value);
}

// The type is given as varchar because a time range arrives as text, just as javaRequestFilter
// reads it.
QString getParamDetailDatetime(const FField& ff, const QString& sParamType, const QString& tableCode_real)
{
    return paramObject(ff, sParamType, tableCode_real,
        TFormFunction().filterStrSql(ff.sName) + QStringLiteral("（时间段）"), QStringLiteral("varchar"));
}

// Same as the datetime form, with the date-range note after the name.
QString getParamDetailDate(const FField& ff, const QString& sParamType, const QString& tableCode_real)
{
    return paramObject(ff, sParamType, tableCode_real,
        TFormFunction().filterStrSql(ff.sName) + QStringLiteral("（日期段）"), QStringLiteral("varchar"));
}
