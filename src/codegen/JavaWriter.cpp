/*
 * Renders a table's fields as Java source lines, fills the servlet templates with them and writes
 * one servlet per operation. The small functions each turn one field into a line; buildJavaTexts
 * runs them over the field list in one pass and gathers the lines under placeholders; createJava
 * checks the names, fills and scans the templates, and only then writes files and registers
 * interfaces. Parameter numbers live in counters passed by reference, so the fields must be
 * visited in the order in which their question marks stand in the SQL texts.
 */
#include "codegen/JavaWriter.h"
#include "codegen/TextLayout.h"

#include "codegen/FieldList.h"
#include "codegen/ServletFieldTexts.h"
#include "codegen/UnitCreateCode.h"
#include "platform/Dialogs.h"

namespace {

// The statement line of a value by the field's type. A type other than int
// and bigint is read from the request as text and bound as text, so that
// every field the statement lists gets its parameter.
QString bind(const FField& ff, int& counter, const QString& value)
{
    // The number is taken before any branch, and each branch returns a line, so one call always
    // uses exactly one parameter number.
    const QString n = QString::number(counter++);
    // Tested before the column type: a create or update time ignores both value and type, and the
    // line relies on a Java variable systemDatetime that the template has to declare.
    if (ff.iscreatetime || ff.isupdatetime)
        return QStringLiteral("ps.setTimestamp(") + n + QStringLiteral(", systemDatetime);");
    const QString tail = QStringLiteral(", ") + value + QStringLiteral(");");
    // The logged-on user's id is text whatever the column's type.
    if (value == QLatin1String("logonUserid"))
        return QStringLiteral("ps.setString(") + n + tail;
    // The type tests come before the row-number test, so only a column of another type gets the
    // conversion. With counter 3, ordernumber gives ps.setInt(3, ordernumber) in an int column and
    // ps.setString(3, String.valueOf(ordernumber)) in a varchar one.
    if (ff.sDatatype == QLatin1String("int"))
        return QStringLiteral("ps.setInt(") + n + tail;
    if (ff.sDatatype == QLatin1String("bigint"))
        return QStringLiteral("ps.setLong(") + n + tail;
    // The servlet's row number is a number; a text column takes its text.
    if (value == QLatin1String("maxId") || value == QLatin1String("ordernumber"))
        return QStringLiteral("ps.setString(") + n + QStringLiteral(", String.valueOf(") + value
            + QStringLiteral("));");
    return QStringLiteral("ps.setString(") + n + tail;
}

// The name returned for a user field is compared literally in bind, which then uses setString.
// Change the two strings together.
QString userOr(const FField& ff, const QString& value)
{
    return ff.iscreateuser || ff.isupdateuser ? QStringLiteral("logonUserid") : value;
}

} // namespace

// The field code becomes both the Java variable and the request parameter name. The declared type
// must stay in step with the setter bind chooses: int with setInt, long with setLong, String with
// setString.
QString javaRequest(const FField& ff)
{
    const QString& c = ff.sCode;
    if (ff.sDatatype == QLatin1String("int"))
        return QStringLiteral("int ") + c + QStringLiteral(" = Integer.valueOf(request.getParameter(\"") + c
            + QStringLiteral("\"));");
    if (ff.sDatatype == QLatin1String("bigint"))
        return QStringLiteral("long ") + c + QStringLiteral(" = Long.parseLong(request.getParameter(\"") + c
            + QStringLiteral("\"));");
    return QStringLiteral("String ") + c + QStringLiteral(" = request.getParameter(\"") + c
        + QStringLiteral("\");");
}

QString javaSqlParam(const FField& ff, int& counter)
{
    return bind(ff, counter, userOr(ff, ff.sCode));
}

// The row number wins over the order number, and both win over the user. A create or update time
// still ends as systemDatetime, because bind looks at those flags first.
QString javaSqlParamNew(const FField& ff, int& counter)
{
    QString value;
    if (ff.isaddone)
        value = QStringLiteral("maxId");
    else if (ff.isorder)
        value = QStringLiteral("ordernumber");
    else
        value = userOr(ff, ff.sCode);
    return bind(ff, counter, value);
}

// For the code "name" with opens set and closes not, the line is + "{\"name\":\"" +
// rs.getString("name") + "\",". The value stands in quotes whatever its type, so numbers also
// reach the JSON as strings.
QString javaDataList(const FField& ff, bool opens, bool closes)
{
    const QString o = opens ? QStringLiteral("{") : QString();
    const QString c = closes ? QStringLiteral("}") : QStringLiteral(",");
    const QString value = ff.sDatatype == QLatin1String("datetime")
        ? QStringLiteral("CommFunc.datetimeTostring(rs.getTimestamp(\"") + ff.sCode + QStringLiteral("\"))")
        : QStringLiteral("rs.getString(\"") + ff.sCode + QStringLiteral("\")");
    return QStringLiteral("+ \"") + o + QStringLiteral("\\\"") + ff.sCode + QStringLiteral("\\\":\\\"\" + ")
        + value + QStringLiteral(" + \"\\\"") + c + QLatin1Char('"');
}

std::vector<Replacement> buildJavaTexts(const std::vector<FField>& fields, std::vector<Replacement> table)
{
    // The enumerators index both names and t, so the two lists must keep the same order. A name
    // left out would still compile and shift or blank the placeholders after it.
    enum {
        request_new,
        request_update,
        request_delete,
        request_list,
        request_newMuti,
        where_checkRepet,
        where_update,
        where_delete,
        where_list,
        where_maxid,
        sqlParam_checkRepet,
        sqlParam_new,
        sqlParam_update,
        sqlParam_delete,
        sqlParam_list,
        sqlParam_exist,
        sqlParam_maxid,
        sql_insertFields,
        sql_insertValues,
        sql_updateFields,
        insertInto_str,
        data_list,
        data_list_app,
        maxid_new,
        Count
    };
    static const char* const names[Count] = { "request_new", "request_update", "request_delete",
        "request_list", "request_newMuti", "where_checkRepet", "where_update", "where_delete", "where_list",
        "where_maxid", "sqlParam_checkRepet", "sqlParam_new", "sqlParam_update", "sqlParam_delete",
        "sqlParam_list", "sqlParam_exist", "sqlParam_maxid", "sql_insertFields", "sql_insertValues",
        "sql_updateFields", "insertInto_str", "data_list", "data_list_app", "maxid_new" };
    QString t[Count];
    // Counters that start at 2 leave parameter 1 to the template's own code. The update starts at
    // 1 because its set list comes first in the statement.
    int deleteCounter = 2, existCounter = 2, listCounter = 2, maxidCounter = 2, checkRepetCounter = 2;
    int updateCounter = 1, newCounter = 2;
    int n = 0;

    // The row text opens at the first field written and closes at the last.
    std::vector<const FField*> written;
    // The project id is dropped before positions are counted, so that first and last below refer
    // to fields that are really written and the braces and commas come out right.
    for (const FField& ff : fields)
        if (ff.sCode != QLatin1String("projectid"))
            written.push_back(&ff);

    for (std::size_t i = 0; i < written.size(); ++i) {
        const FField& ff = *written[i];
        const QString& code = ff.sCode;
        const bool first = i == 0;
        const bool last = i + 1 == written.size();
        const QString request = tabs(2) + javaRequest(ff);
        const QString where = QStringLiteral(" and ") + code + QStringLiteral("=?");
        // These values come from the server, so new and update do not read them from the request.
        // The row number is kept apart: new computes it, while update reads it to find the row.
        const bool serverSet
            = ff.isorder || ff.iscreatetime || ff.isupdatetime || ff.iscreateuser || ff.isupdateuser;
        if (!serverSet && !ff.isaddone)
            appendItem(t[request_new], request, kCrLf);
        if (!serverSet)
            appendItem(t[request_update], request, kCrLf);
        if (ff.isrealkey) {
            appendItem(t[request_delete], request, kCrLf);
            t[where_update] += where;
            appendItem(
                t[sqlParam_delete], tabs(4) + QStringLiteral("  ") + javaSqlParam(ff, deleteCounter), kCrLf);
            appendItem(
                t[sqlParam_exist], tabs(4) + QStringLiteral("  ") + javaSqlParam(ff, existCounter), kCrLf);
        }
        // The key without the row number selects the group a row belongs to. With keys orderid and
        // lineno, where lineno is the row number, update filters on " and orderid=? and lineno=?"
        // but list and the maximum lookup on " and orderid=?" alone.
        const bool listKey = ff.isrealkey && !ff.isaddone;
        if (listKey) {
            appendItem(t[request_list], request, kCrLf);
            t[where_list] += where;
            appendItem(t[sqlParam_list], tabs(5) + javaSqlParam(ff, listCounter), kCrLf);
            appendItem(t[request_newMuti], request, kCrLf);
            t[where_maxid] += where;
            appendItem(t[sqlParam_maxid], tabs(6) + javaSqlParam(ff, maxidCounter), kCrLf);
        }
        if (listKey || ff.checkduplication) {
            t[where_checkRepet] += where;
            appendItem(t[sqlParam_checkRepet], tabs(5) + javaSqlParam(ff, checkRepetCounter), kCrLf);
        }
        // Key fields stay out of the set list because they identify the row in the where text. The
        // count n grows with the set list and later gives the numbers that follow it.
        if (!ff.isrealkey && !ff.isorder && !ff.iscreatetime && !ff.iscreateuser) {
            appendItem(t[sqlParam_update], tabs(6) + javaSqlParam(ff, updateCounter), kCrLf);
            ++n;
            appendItem(t[sql_updateFields], code + QStringLiteral("=?"), QStringLiteral(", "));
        }
        if (ff.isaddone)
            t[maxid_new] = code;
        // Column, question mark and binding are added in the same step, which keeps them aligned.
        // Fields a, b and c give "a, b, c", "?,?,?" and parameters 2 to 4.
        appendItem(t[sqlParam_new], tabs(6) + javaSqlParamNew(ff, newCounter), kCrLf);
        appendItem(t[sql_insertFields], code, QStringLiteral(", "));
        appendItem(t[sql_insertValues], QStringLiteral("?"), QStringLiteral(","));
        appendItem(t[insertInto_str], tabs(6) + javaInsertInto(ff, last), kCrLf);
        appendItem(t[data_list], tabs(7) + javaDataList(ff, first, last), kCrLf);
    }
    // Must follow the loop, when the where text of the keys is complete.
    t[where_delete] = t[where_update];
    // The update binds its set fields, then the project id, then the keys.
    appendItem(t[sqlParam_update],
        tabs(6) + QStringLiteral("ps.setString(") + QString::number(n + 1) + QStringLiteral(", projectid);"),
        kCrLf);
    // With three set fields, these take parameters 1 to 3, the project id 4 and the keys 5
    // onwards, in the order where_update lists them.
    int keyCounter = n + 2;
    for (const FField* ff : written)
        if (ff->isrealkey)
            appendItem(
                t[sqlParam_update], tabs(4) + QStringLiteral("    ") + javaSqlParam(*ff, keyCounter), kCrLf);
    t[data_list_app].clear();

    std::vector<Replacement> out;
    out.reserve(Count + table.size());
    // Each text is moved out, so t must not be read after this loop.
    for (int i = 0; i < Count; ++i)
        out.emplace_back(
            QStringLiteral("@java_") + QLatin1String(names[i]) + QLatin1Char('@'), std::move(t[i]));
    for (Replacement& r : table)
        out.push_back(std::move(r));
    return out;
}

std::vector<JavaOperation> javaOperations()
{
    std::vector<JavaOperation> out;
    for (const char* row : { "New|新建|POST|java_New.java", "Update|修改|POST|java_Update.java",
             "Delete|删除|POST|java_Delete.java", "List|查看列表|GET|java_List.java",
             "NewMuti|批量新建|POST|java_NewMuti.java" }) {
        const QStringList parts = QString::fromUtf8(row).split(QLatin1Char('|'));
        out.push_back({ parts[0], parts[1], parts[2], parts[3] });
    }
    return out;
}

void TFormCreateCode::createJava()
{
    if (!isSafeTableCode(tableCode_real)) {
        Dialogs::message(unsafeTableCodeMessage(tableCode_real));
        return;
    }
    if (!isJavaName(tableCode_big) || !isJavaName(tableCode_low)) {
        Dialogs::message(javaTableCodeMessage(tableCode_real));
        return;
    }
    const std::vector<FField> fields = fieldList(jsonFields.get());
    // A null result means that no code was refused, hence isNull and not isEmpty.
    const QString bad = firstNonJavaFieldCode(fields, false);
    if (!bad.isNull()) {
        Dialogs::message(javaFieldCodeMessage(tableCode_real, bad));
        return;
    }
    const std::vector<Replacement> texts
        = buildJavaTexts(fields, tableReplacements(tableCode_real, tableCode_big, tableCode_low, tableName));
    const std::vector<JavaOperation> operations = javaOperations();
    auto output = [this](const JavaOperation& o) {
        return gCodePath + tableCode_big + o.op + QStringLiteral(".java");
    };
    // Filled before anything is written: a missing template stops the run
    // naming it, and a field whose variable would clash with a name the
    // templates declare refuses the table.
    QStringList sources, scanned;
    for (const JavaOperation& o : operations) {
        // Both lists are filled in the order of operations. The first holds the text to be
        // written, and is picked by index below; the second serves only the clash check.
        sources << filledTemplate(gModelPath + o.model, texts);
        scanned << scannedTemplate(gModelPath + o.model, texts);
    }
    const QString clash = firstClashingFieldCode(fields, scanned);
    if (!clash.isNull()) {
        Dialogs::message(javaFieldCodeMessage(tableCode_real, clash));
        return;
    }
    for (size_t i = 0; i < operations.size(); ++i) {
        const JavaOperation& o = operations[i];
        // The file is written before its interface is registered. A refused registration shows a
        // message but neither removes the file nor stops the remaining operations.
        rewriteFile(output(o), sources[int(i)]);
        const QString code = FormHttp
            ? FormHttp->InterfacesNewCreateCode(InterfacesFolderId, tableCode_big + o.op,
                o.prefix + tableName, QString(), o.method, QString(), o.model, *this)
            : QString();
        if (code == QLatin1String("210"))
            Dialogs::message(QStringLiteral("代码重复！"));
        else if (code != QLatin1String("ok"))
            Dialogs::message(QStringLiteral("建接口失败"));
    }
}
