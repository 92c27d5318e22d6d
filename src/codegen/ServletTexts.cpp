// Joins of several parts then allocate once.
#define QT_USE_QSTRINGBUILDER

#include "codegen/ServletTexts.h"
#include "codegen/TextLayout.h"

#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"

#include <array>

namespace {

// The placeholders in replacement order; the names double as indexes.
#define PM_SERVLET_PLACEHOLDERS(X)                                                                           \
    X(java_detail_workflow_new)                                                                              \
    X(java_detail_workflow_update)                                                                           \
    X(java_detail_delete)                                                                                    \
    X(java_request_new)                                                                                      \
    X(java_request_update)                                                                                   \
    X(java_request_delete)                                                                                   \
    X(java_request_list)                                                                                     \
    X(java_request_info)                                                                                     \
    X(java_request_newMuti)                                                                                  \
    X(java_where_checkRepet)                                                                                 \
    X(java_where_update)                                                                                     \
    X(java_where_delete)                                                                                     \
    X(java_where_list)                                                                                       \
    X(java_where_info)                                                                                       \
    X(java_where_maxid)                                                                                      \
    X(java_sqlParam_checkRepet)                                                                              \
    X(java_sqlParam_new)                                                                                     \
    X(java_sqlParam_update)                                                                                  \
    X(java_sqlParam_delete)                                                                                  \
    X(java_sqlParam_list)                                                                                    \
    X(java_sqlParam_info)                                                                                    \
    X(java_sqlParam_exist)                                                                                   \
    X(java_sqlParam_maxid)                                                                                   \
    X(java_sql_insertFields)                                                                                 \
    X(java_sql_insertValues)                                                                                 \
    X(java_sql_updateFields)                                                                                 \
    X(java_insertInto_str)                                                                                   \
    X(java_data_list)                                                                                        \
    X(java_data_list_app)                                                                                    \
    X(java_data_info)                                                                                        \
    X(java_maxid_new)                                                                                        \
    X(java_where_listFilter)                                                                                 \
    X(java_dataDridParam_colNames)                                                                           \
    X(java_dataDridParam_colModel)                                                                           \
    X(java_dataDridParam_dataJson)                                                                           \
    X(java_request_NewUpdate)                                                                                \
    X(java_replace_New)                                                                                      \
    X(java_replace_Update)                                                                                   \
    X(java_replace_Info)                                                                                     \
    X(java_checkNotNull_new)                                                                                 \
    X(java_checkNotNull_update)                                                                              \
    X(java_checkNotNull_delete)                                                                              \
    X(java_checkNotNull_list)                                                                                \
    X(java_checkNotNull_info)                                                                                \
    X(java_checkType_new)                                                                                    \
    X(java_checkType_update)                                                                                 \
    X(java_checkType_delete)                                                                                 \
    X(java_checkType_list)                                                                                   \
    X(java_checkType_info)                                                                                   \
    X(java_runwhere_update)                                                                                  \
    X(java_runParam_update)                                                                                  \
    X(java_runParam_insert)                                                                                  \
    X(java_checkRepetName)                                                                                   \
    X(java_filter_WhereByRequest)                                                                            \
    X(java_filter_PsParamByRequest)                                                                          \
    X(java_filter_IsValid)                                                                                   \
    X(java_deleteSql)                                                                                        \
    X(java_deleteDetailSql)                                                                                  \
    X(java_exportExcel_code)                                                                                 \
    X(java_exportExcel_name)                                                                                 \
    X(java_classPath)                                                                                        \
    X(java_addWorkflow)                                                                                      \
    X(java_deleteWorkflow)                                                                                   \
    X(java_importDeleteWorkflow)                                                                             \
    X(java_getCurrentDepartmentID)                                                                           \
    X(java_getCurrentLearningStageID)                                                                        \
    X(java_CurrentOrgID)                                                                                     \
    X(java_CurrentDepartmentID)                                                                              \
    X(java_getOrderNumberNew)                                                                                \
    X(java_orderby)                                                                                          \
    X(java_addWhereOrg_Notes)                                                                                \
    X(java_paramsDetailList)                                                                                 \
    X(createuser)                                                                                            \
    X(createdatetime)                                                                                        \
    X(tableCode_real)                                                                                        \
    X(tableCode_big)                                                                                         \
    X(tableCode_low)                                                                                         \
    X(tableName)

// The same macro makes the list in servletPlaceholders, so enumerator p and names.at(p) mean the
// same placeholder; a name added or moved in the macro changes both. The fragments come first:
// when the replacements run in this order, marks inside a fragment's text are still reached by the
// later entries.
enum P : int {
#define PM_ENUM(name) name,
    PM_SERVLET_PLACEHOLDERS(PM_ENUM)
#undef PM_ENUM
        PlaceholderCount
};

const QString kComma = QStringLiteral(",");

// The indents of the items, made once.
const QString kTabs[8] = { tabs(0), tabs(1), tabs(2), tabs(3), tabs(4), tabs(5), tabs(6), tabs(7) };

QString lineAndSpaces(int n)
{
    return kCrLf + QString(n, QLatin1Char(' '));
}

// The line break in front of the 8th, 17th, 26th ... item of a long list.
QString breakText(int count, int tabCount)
{
    // With callers counting from 1, 8 % 9 and 17 % 9 are both 8 and give a break, while 7, 9 and
    // 16 give none. The break is a lone CR, and tabCount has to stay within 0 to 7, the indexes of
    // kTabs.
    if (count % 9 != 8)
        return {};
    return QLatin1Char('\r') + kTabs[tabCount];
}

void join(QString& t, const QString& item, const QString& sep)
{
    t = addStr(std::move(t), item, sep);
}

// The same for an indented item, without building the item first.
void join(QString& t, const QString& indent, const QString& item, const QString& sep)
{
    // With nothing to append, addStr decides about the separator, so both overloads treat an empty
    // item alike.
    if (indent.isEmpty() && item.isEmpty())
        return join(t, item, sep);
    // Room reserved in advance does not count as text: a reserved but empty t still takes its
    // first item without a separator. Appending in place then uses that room.
    if (!t.isEmpty())
        t += sep;
    t += indent;
    t += item;
}

// A code as a Java string literal.
QString quoted(const QString& s)
{
    return QLatin1Char('"') + javaStringText(s) + QLatin1Char('"');
}

// The insert column item of a field: fixed values for the columns the
// servlet fills itself, the bare column otherwise.
QString insertItem(const FField& ff)
{
    // The tests by name ignore ASCII case, but the text written keeps the column's own spelling.
    // They come before the flags, so a column named IsValid gets =1 even if it is also flagged as
    // a creation time.
    const QString low = asciiLower(ff.sCode);
    const QString head = QLatin1Char('"') + javaStringText(ff.sCode);
    if (low == QLatin1String("isvalid"))
        return head + QStringLiteral("=1\"");
    // The literal is closed before the variable: a column OrgID becomes the Java expression
    // "OrgID=" + CurrentOrgID, whereas a fixed value such as =1 stays inside the quotes.
    if (low == QLatin1String("orgid"))
        return head + QStringLiteral("=\" + CurrentOrgID");
    if (low == QLatin1String("departmentid"))
        return head + QStringLiteral("=\" + CurrentDepartmentID");
    if (low == QLatin1String("learningstageid"))
        return head + QStringLiteral("=\" + CurrentLearningStageID");
    // The generated source has to declare OrderNumberNew. buildSpecialColumnTexts writes that
    // declaration, and those for the department and the learning stage, when the table has the
    // column.
    if (low == QLatin1String("ordernumber"))
        return head + QStringLiteral("=\" + OrderNumberNew");
    if (ff.iscreatetime)
        return head + QStringLiteral("=sysdatetime\"");
    if (ff.iscreateuser)
        return head + QStringLiteral("=sysuser\"");
    if (ff.isupdatetime)
        return head + QStringLiteral("=sysdatetime\"");
    if (ff.isupdateuser)
        return head + QStringLiteral("=sysuser\"");
    return quoted(ff.sCode);
}

// The text in single quotes for a script: its quotes, backslashes and line
// breaks escaped.
QString scriptQuoted(const QString& s)
{
    // Only the script's own layer is escaped here. The caller that puts the result into Java
    // source escapes it once more with javaStringText, in that order, so that Java removes the
    // outer layer and the script still finds its own.
    return QLatin1Char('\'') + escapedText(s, QLatin1Char('\'')) + QLatin1Char('\'');
}

QString plainSample(const FField& ff)
{
    // An int field Age named 年龄 gives "Age":,//年龄 and a varchar one gives "Age":"",//年龄. The value
    // stays blank and only the quotes hint at the type.
    const QString y = yinhao(ff);
    return QLatin1Char('"') + ff.sCode + QStringLiteral("\":") + y + y + QStringLiteral(",//") + ff.sName;
}

QString companionSample(const FField& ff)
{
    // A field Sex gives the key Sex_Name. The list and info builders pass the same _Name suffix to
    // javaDataList2, and the two have to stay equal or the sample shows a key that the servlet
    // does not send.
    const QString y = yinhao(ff);
    return QLatin1Char('"') + ff.sCode + QStringLiteral("_Name\":") + y + y + QStringLiteral(",//") + ff.sName
        + QStringLiteral("_名称");
}

// The pointer leads into the reply, which has to outlive it. A null reply, one that is not an
// object, and a missing or non-array data member all give null, so callers have one result to
// test.
const nlohmann::ordered_json* dataArray(const nlohmann::ordered_json* reply)
{
    if (reply == nullptr || !reply->is_object())
        return nullptr;
    const auto data = reply->find("data");
    return data != reply->end() && data->is_array() ? &*data : nullptr;
}

} // namespace

// The file names are appended to gModelPath as it stands, so the path has to end with its
// separator. Nothing is chosen here; chooseFragments later picks by detail table and workflow.
ServletFragments readServletFragments(const QString& gModelPath)
{
    const TFormFunction fn;
    auto read = [&](const char* file) { return fn.getStrFromFile(gModelPath + QLatin1String(file)); };
    ServletFragments f;
    f.New_detail = read("BugNew_detail.java");
    f.New_detail_workflow = read("BugNew_detail_workflow.java");
    f.New_normal = read("BugNew_normal.java");
    f.New_workflow = read("BugNew_workflow.java");
    f.Update_detail = read("BugUpdate_detail.java");
    f.Update_detail_workflow = read("BugUpdate_detail_workflow.java");
    f.Update_normal = read("BugUpdate_normal.java");
    f.Update_workflow = read("BugUpdate_workflow.java");
    // Only this fragment loses its first three characters; the other eight are kept as read. A
    // text of three characters or fewer becomes empty.
    f.Delete_detail = read("BugDelete_detail.java").mid(3);
    return f;
}

QStringList servletDictionaryCodes()
{
    return { QStringLiteral("unitType"), QStringLiteral("registStatus"), QStringLiteral("payType"),
        QStringLiteral("buyStatus"), QStringLiteral("outType"), QStringLiteral("predateStatus"),
        QStringLiteral("predateType"), QStringLiteral("wageStatus"), QStringLiteral("payType2"),
        QStringLiteral("userType"), QStringLiteral("sengAri"), QStringLiteral("dataOption"),
        QStringLiteral("payFlag"), QStringLiteral("department"), QStringLiteral("guoji"),
        QStringLiteral("minzhu"), QStringLiteral("zhegnzhi"), QStringLiteral("otherIncomeType"),
        QStringLiteral("payIO"), QStringLiteral("serveOrProduct"), QStringLiteral("yesOrNo"),
        QStringLiteral("productFrom"), QStringLiteral("commissionType"), QStringLiteral("isNowValid"),
        QStringLiteral("messageType"), QStringLiteral("verifyFlag"), QStringLiteral("openType"),
        QStringLiteral("sex"), QStringLiteral("setClassDesc") };
}

const QStringList& servletPlaceholders()
{
    // Built once, on first use, in the order of the enum and with the @ signs included: tableName
    // becomes @tableName@.
    static const QStringList names = {
#define PM_NAME(name) QStringLiteral("@" #name "@"),
        PM_SERVLET_PLACEHOLDERS(PM_NAME)
#undef PM_NAME
    };
    return names;
}

bool hasDetailTable(const QStringList& tableCodeList, const QString& tableCode_real)
{
    // The null test is enough because a found code ends in the word detail and so cannot be null;
    // only the not-found return is.
    return !listedDetailTable(tableCodeList, tableCode_real).isNull();
}

QString listedDetailTable(const QStringList& tableCodeList, const QString& tableCode_real)
{
    // For a table Student the wanted code is studentdetail, so a listed StudentDetail or
    // STUDENTDETAIL matches. The first match is returned in the list's own spelling, which lets a
    // caller notice a difference in case.
    const QString wanted = asciiLower(tableCode_real + QStringLiteral("detail"));
    for (const QString& code : tableCodeList)
        if (asciiLower(code) == wanted)
            return code;
    return {};
}

QString missingDetailTableMessage(const QString& detailTableCode, const QString& listedCode)
{
    QString text = QStringLiteral("找不到明细表：") + detailTableCode;
    // The comparison is exact, so the addition appears when, say, StudentDetail was looked up but
    // studentdetail is listed. With no listed code, or an identical one, the plain message stands.
    if (!listedCode.isEmpty() && listedCode != detailTableCode)
        text += QStringLiteral("（列出的是 ") + listedCode + QStringLiteral("，表代码的大小写须一致）");
    return text;
}

// The name has to include its @ signs, as the replacements are stored that way. An unknown name
// gives an empty text, and the result does not tell it apart from a placeholder that has nothing
// to insert.
QString ServletTexts::text(const QString& placeholder) const
{
    for (const auto& [name, value] : replacements)
        if (name == placeholder)
            return value;
    return {};
}

namespace {

using Json = nlohmann::ordered_json;
using Texts = std::array<QString, PlaceholderCount>;

const QString kSepAnd = QStringLiteral(" and ");
const QString kSepSpace = QStringLiteral(", ");
// Between the items of the sample rows.
const QString kSepInfo = lineAndSpaces(10);
// These 12 spaces, and the 14 of the next separator, equal the indents that addListSample and
// addAppListSample put before the first item, so that later items line up under it.
const QString kSepList = lineAndSpaces(12);
const QString kSepApp = lineAndSpaces(14);

// One field of the table with what several builders derive from it.
struct FieldContext {
    FField ff;
    QString low; // the code in ASCII lower case
    QString codeType; // "code=type", for the type checks
    QString codeParam; // "code=?", for the where clauses
    QString request; // the line that reads the field from the request
    bool changesToName = false; // shown with its dictionary name
    bool flowStatus = false; // the workflow's status column
    // Filled by the servlet with the time or the user, never read from the
    // request.
    bool timeOrUser = false;
    // This field or one before it asks for the duplicate check: the New and
    // Update servlets then come from templates one tab deeper, and so do the
    // later breaks of their long lists.
    bool checkedSoFar = false;
    bool last = false; // its batch insert line closes the statement

    const QString& code() const { return ff.sCode; }
    // Time and user columns may be flagged isnew too. They still reach java_runParam_insert, where
    // insertItem gives them fixed values, but not java_request_new, java_sqlParam_new or the
    // checks.
    bool takenByNew() const { return ff.isnew && !timeOrUser; }
    bool takenByUpdate() const { return ff.isupdate && !timeOrUser; }
    // A key the New servlet sets itself rather than the database.
    bool keyNotAutoIncremented() const { return ff.isrealkey && !ff.isaddone; }
    // The depth can change within one list: if the third field is the first to ask for the
    // duplicate check, a break at the first two uses 6 tabs and one from the third on uses 7.
    int breakTabs() const { return checkedSoFar ? 7 : 6; }
};

// The table as every builder sees it.
struct TableContext {
    // This is a reference, and table below refers into the same object, so the input has to
    // outlive the context. buildServletTexts meets this by keeping the context local.
    const ServletTableInput& in;
    const QString& table;
    std::vector<FieldContext> fields;
    bool isDetailTable = false; // its own code ends in "detail"
    bool withDetailTable = false; // the grid lists its detail table
    // Holds the answer for the whole table once the constructor is done, whereas a field's
    // checkedSoFar keeps the running one.
    bool hasCheckDuplication = false;
    // The multi-terminal list rows sit one tab deeper once the table lists a
    // field.
    QString pcIndent;

    explicit TableContext(const ServletTableInput& input);

    // Whether a column has this code, ASCII case ignored.
    bool hasColumn(QLatin1String lowCode) const
    {
        // lowCode has to be passed in lower case, since only the column's side was lowered
        // beforehand; "IsValid" would match nothing.
        for (const FieldContext& f : fields)
            if (f.low == lowCode)
                return true;
        return false;
    }
};

// Reads each JSON field once and derives what several builders need, so they do no parsing of
// their own. Members are initialised in the order of their declaration, so table has to stay
// declared before the two detail flags that are computed from it. The 6 is the length of "detail";
// a shorter code is compared whole and does not match.
TableContext::TableContext(const ServletTableInput& input)
    : in(input)
    , table(input.tableCode_real)
    , isDetailTable(asciiLower(table.right(6)) == QLatin1String("detail"))
    , withDetailTable(hasDetailTable(input.tableCodeList, table))
{
    // Without a usable data array n is 0, the table has no fields, and the texts that the builders
    // join per field stay empty.
    const Json* data = dataArray(in.jsonFields);
    const std::size_t n = data ? data->size() : 0;
    const TFormFunction fn;
    fields.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        FieldContext& f = fields[i];
        FField& ff = f.ff;
        // This has to come first, as the code, type and flags that it sets are read by all the
        // lines below.
        fn.asignValue((*data)[i], ff);
        f.low = asciiLower(ff.sCode);
        f.codeType = ff.sCode + QLatin1Char('=') + ff.sDatatype;
        f.codeParam = ff.sCode + QStringLiteral("=?");
        f.request = javaRequest2(ff);
        f.changesToName = isChangeToName(ff);
        f.flowStatus = f.low == QLatin1String("flowstatus");
        f.timeOrUser = ff.iscreatetime || ff.isupdatetime || ff.iscreateuser || ff.isupdateuser;
        // Carried from field to field, with the field's own flag included before it is stored: a
        // check on the second of three fields gives checkedSoFar as false, true, true.
        hasCheckDuplication = hasCheckDuplication || ff.checkduplication;
        f.checkedSoFar = hasCheckDuplication;
        f.last = i + 1 == n;
        // Assigned rather than appended, so the extra indent stays at one tab however many fields
        // are listed.
        if (ff.islist && in.pcApp)
            pcIndent = QStringLiteral("\t");
    }
}

// The columns a detail table's rows are inserted with; the link column to
// this table is filled by the servlet.
QString detailInsertColumns(const TableContext& t)
{
    // The detail reply is not looked at unless the detail table is listed, even when a reply was
    // passed in.
    if (!t.withDetailTable)
        return {};
    const Json* reply = t.in.jsonFieldsDetail;
    // Unlike the table's own field list, this reply must also carry the code "ok". Otherwise
    // detail is null, the loop below does not run and no columns are returned.
    const Json* detail
        = reply != nullptr && jsonText(*reply, "code") == QLatin1String("ok") ? dataArray(reply) : nullptr;
    // For a table Order this is orderid, so a detail column OrderID is skipped in any ASCII
    // spelling and does not count towards the line breaks either.
    const QString link = asciiLower(t.table + QStringLiteral("id"));
    const TFormFunction fn;
    QString columns;
    int count = 1;
    FField df;
    for (std::size_t i = 0; detail != nullptr && i < detail->size(); ++i) {
        fn.asignValue((*detail)[i], df);
        if (asciiLower(df.sCode) == link)
            continue;
        // The flag of the whole table is used because detail columns have no position among the
        // table's own fields from which a running flag could be taken.
        const QString b = breakText(count, t.hasCheckDuplication ? 7 : 6);
        if (df.isnew)
            join(columns, b + insertItem(df), kComma);
        ++count;
    }
    return columns;
}

// The New servlet: the request, the insert and, for a key the database does
// not number, the next id.
void buildNewTexts(const TableContext& table, Texts& t)
{
    // Each order counter numbers the parameters of one generated statement and is raised by the
    // helper that writes the binding. The insert and the next-id query are separate statements, so
    // each starts at 1.
    int order = 1;
    int maxidOrder = 1;
    int insertCount = 1;
    const QStringList& dictionaries = table.in.strListDictionary;
    for (const FieldContext& f : table.fields) {
        const FField& ff = f.ff;
        if (f.takenByNew()) {
            join(t[java_request_new], kTabs[2], f.request, kCrLf);
            join(t[java_sqlParam_new], kTabs[6], javaSqlParamNew2(ff, order), kCrLf);
            join(t[java_replace_New], kTabs[6], javaReplaceNew2(ff, dictionaries), kCrLf);
        }
        // Wider than takenByNew, as the time and user columns belong in the insert as well.
        // insertCount follows only the items written, so the breaks fall on the 8th, 17th and
        // later items of the list itself.
        if (ff.isnew) {
            join(t[java_runParam_insert], breakText(insertCount, f.breakTabs()) + insertItem(ff), kComma);
            ++insertCount;
        }
        // Clause and bindings grow together, so the n-th code=? meets parameter n: a key of A and
        // B reads A=? and B=?, bound as 1 and 2.
        if (f.keyNotAutoIncremented()) {
            join(t[java_request_newMuti], kTabs[2], f.request, kCrLf);
            join(t[java_where_maxid], f.codeParam, kSepAnd);
            join(t[java_sqlParam_maxid], kTabs[6], javaSqlParam2(ff, maxidOrder), kCrLf);
        }
        // Assigned, not joined: with several such fields the last one stays.
        if (ff.isaddone)
            t[java_maxid_new] = f.code();
        // The next three texts take each field whatever its flags, which keeps names, question
        // marks and batch lines equal in number: three fields give three names and ?,?,?.
        join(t[java_sql_insertFields], f.code(), kSepSpace);
        join(t[java_sql_insertValues], QStringLiteral("?"), kComma);
        join(t[java_insertInto_str], kTabs[6], javaInsertInto(ff, f.last), kCrLf);
    }
    // The text begins with a comma even when there are no detail columns, so the place where it is
    // inserted has to allow for one.
    t[java_paramsDetailList] = kComma + detailInsertColumns(table);
}

// The Update servlet: the request, the columns it sets and its where clause.
void buildUpdateTexts(const TableContext& table, Texts& t)
{
    // order numbers the bindings of java_sqlParam_update, while updateCount only places line
    // breaks.
    int order = 1;
    int updateCount = 1;
    const QStringList& dictionaries = table.in.strListDictionary;
    for (const FieldContext& f : table.fields) {
        const FField& ff = f.ff;
        const QString& code = f.code();
        if (f.takenByUpdate()) {
            // The status is left out because buildWorkflowTexts adds its own line that reads
            // FlowStatus, and the source would otherwise read it twice. The comparison is exact,
            // so a column spelled in another case keeps its line here.
            if (code != QLatin1String("FlowStatus"))
                join(t[java_request_update], kTabs[2], f.request, kCrLf);
            join(t[java_replace_Update], kTabs[6], javaReplaceUpdate2(ff, dictionaries), kCrLf);
            // A key identifies the row and goes into the where texts below, so it is not among the
            // columns to set.
            if (!ff.isrealkey)
                join(t[java_runParam_update], breakText(updateCount, f.breakTabs()) + quoted(code), kComma);
            ++updateCount;
        }
        // These columns take the system's time or user whether or not they are flagged isupdate.
        // takenByUpdate excludes them, so the branch above has not listed them already.
        if (ff.isupdatetime)
            join(t[java_runParam_update], QLatin1Char('"') + code + QStringLiteral("=sysdatetime\""), kComma);
        if (ff.isupdateuser)
            join(t[java_runParam_update], QLatin1Char('"') + code + QStringLiteral("=sysuser\""), kComma);
        // One test guards both texts, which keeps each code=? in step with its binding.
        // Auto-numbered, order and creation columns keep the values they were inserted with.
        if (ff.isupdate && !ff.isaddone && !ff.isorder && !ff.iscreatetime && !ff.iscreateuser) {
            join(t[java_sqlParam_update], kTabs[6], javaSqlParam2(ff, order), kCrLf);
            join(t[java_sql_updateFields], f.codeParam, kSepSpace);
        }
        if (ff.isnew || ff.isupdate)
            join(t[java_request_NewUpdate], kTabs[2], f.request, kCrLf);
        // The key goes out in two forms: for A and B the first text is A=? and B=?, the second
        // A,B.
        if (ff.isrealkey) {
            join(t[java_where_update], f.codeParam, kSepAnd);
            join(t[java_runwhere_update], code, kComma);
        }
    }
}

// The Delete servlet: the request, the existence check, the where clause and
// the statements, which only mark the rows invalid when the table has an
// IsValid column.
void buildDeleteTexts(const TableContext& table, Texts& t)
{
    // The delete and the existence check are two statements over the same fields, so each has its
    // own counter. With a shared one, the second field would be bound as 3 and 4 instead of 2 in
    // both.
    int order = 1;
    int existOrder = 1;
    for (const FieldContext& f : table.fields) {
        const FField& ff = f.ff;
        if (ff.isdelete) {
            join(t[java_request_delete], kTabs[2], f.request, kCrLf);
            join(t[java_sqlParam_delete], kTabs[5], javaSqlParam2(ff, order), kCrLf);
            join(t[java_sqlParam_exist], kTabs[4], QStringLiteral("  ") + javaSqlParam2(ff, existOrder),
                kCrLf);
        }
        if (ff.isrealkey)
            join(t[java_where_delete], f.codeParam, kSepAnd);
    }
    const QString& name = table.table;
    // For a table Order with the column, the texts are update Order set IsValid=0 where ID=?; and
    // update OrderDetail set IsValid=0 where OrderID=?;. The column is looked for in this table
    // only, so a detail table has to have it too. Both statements are written even when no detail
    // table is listed.
    if (table.hasColumn(QLatin1String("isvalid"))) {
        t[java_deleteSql] = QStringLiteral("update ") + name + QStringLiteral(" set IsValid=0 where ID=?;");
        t[java_deleteDetailSql] = QStringLiteral("update ") + name
            + QStringLiteral("Detail set IsValid=0 where ") + name + QStringLiteral("ID=?;");
    } else {
        t[java_deleteSql] = QStringLiteral("delete from ") + name + QStringLiteral(" where ID=?;");
        t[java_deleteDetailSql] = QStringLiteral("delete from ") + name + QStringLiteral("Detail where ")
            + name + QStringLiteral("ID=?;");
    }
}

// One row of the list servlet and its sample item; `plainRow` is the row
// without the dictionary name.
void addListRow(
    const TableContext& table, const FieldContext& f, const QString& plainRow, Texts& t, QString& sample)
{
    const FField& ff = f.ff;
    const QString row = QStringLiteral("row");
    const QString list = QStringLiteral("list");
    const QString rowIndent = table.pcIndent + kTabs[5];
    // The three cases differ in what becomes of a dictionary code: it is sent as it is, together
    // with its name, or replaced by the name.
    if (!f.changesToName && !f.flowStatus) {
        join(t[java_data_list], rowIndent, plainRow, kCrLf);
        join(sample, plainSample(ff), kSepList);
    } else if (f.flowStatus || table.isDetailTable) {
        // Two rows go out, the code under its own key and the name under the key with _Name. The
        // status column comes here even if it has no dictionary code.
        join(t[java_data_list], rowIndent, plainRow, kCrLf);
        join(sample, plainSample(ff), kSepList);
        join(
            t[java_data_list], rowIndent, javaDataList2(ff, true, QStringLiteral("_Name"), row, list), kCrLf);
        join(sample, companionSample(ff), kSepList);
    } else {
        // With the empty suffix the name takes the field's own key and the code itself is not
        // sent; the sample shows this by adding _名称 to the field's name.
        join(t[java_data_list], rowIndent, javaDataList2(ff, true, QString(), row, list), kCrLf);
        join(sample, plainSample(ff) + QStringLiteral("_名称"), kSepList);
    }
}

// One row of the list servlet's app branch and its sample item.
void addAppListRow(const FieldContext& f, const QString& plainRow, Texts& t, QString& sample)
{
    const FField& ff = f.ff;
    const QString row = QStringLiteral("row");
    const QString list = QStringLiteral("list");
    const QString& indent = kTabs[6];
    // Unlike in addListRow, the dictionary is asked about first: a status column without a
    // dictionary code gets a single plain row, and being a detail table makes no difference.
    if (!f.changesToName) {
        join(t[java_data_list_app], indent, plainRow, kCrLf);
        join(sample, plainSample(ff), kSepApp);
    } else if (f.flowStatus) {
        join(t[java_data_list_app], indent, plainRow, kCrLf);
        join(sample, plainSample(ff), kSepList);
        join(t[java_data_list_app], indent, javaDataList2(ff, true, QStringLiteral("_Name"), row, list),
            kCrLf);
        join(sample, companionSample(ff), kSepList);
    } else {
        join(t[java_data_list_app], indent, javaDataList2(ff, true, QString(), row, list), kCrLf);
        join(sample, plainSample(ff) + QStringLiteral("_名称"), kSepList);
    }
}

// The List servlet's rows, the grid's columns and the export's columns, with
// the sample rows of the interface descriptions.
void buildListTexts(const TableContext& table, Texts& t, ServletTexts& out)
{
    // Items are written with an opening quote only, and the separator closes the item before. Name
    // and Age grow from "Name to "Name","Age and the quote added after the loop completes
    // "Name","Age".
    const QString sepQuote = QStringLiteral("\",");
    int listCount = 1;
    for (const FieldContext& f : table.fields) {
        if (!f.ff.islist)
            continue;
        const QString& code = f.code();
        // The break goes in front of the opening quote, outside the Java literal, because a
        // literal may not run over a line end. Fields that are not listed do not count.
        const QString b = breakText(listCount, 6);
        // Made once per field, since the pc rows, the app rows and the grid data can all use it.
        const QString plainRow
            = javaDataList2(f.ff, false, QString(), QStringLiteral("row"), QStringLiteral("list"));
        addListRow(table, f, plainRow, t, out.sList);
        addAppListRow(f, plainRow, t, out.sListApp);
        // A quoted item of a script array inside a Java string literal.
        join(t[java_dataDridParam_colNames], javaStringText(scriptQuoted(f.ff.sName)), kComma);
        // Each field adds one Java statement that appends its entry to temp, for Age
        // {name:'Age',index:'Age'},. The tabs inside the quotes belong to that string; those in
        // front only indent the generated source.
        join(t[java_dataDridParam_colModel], kTabs[4],
            QStringLiteral("temp = temp + System.getProperty(\"line.separator\") + \"") + tabs(4)
                + QStringLiteral("{name:'") + code + QStringLiteral("',index:'") + code
                + QStringLiteral("'},\";"),
            kCrLf);
        // The grid data takes the plain code row, whichever form addListRow chose for the field.
        join(t[java_dataDridParam_dataJson], kTabs[7], plainRow, kCrLf);
        join(t[java_exportExcel_code], b + QLatin1Char('"') + code, sepQuote);
        join(t[java_exportExcel_name], b + QLatin1Char('"') + javaStringText(f.ff.sName), sepQuote);
        ++listCount;
    }
    // The last item's closing quote; a table without list fields keeps its
    // lists empty, since a lone quote leaves the export's array unclosed.
    if (!t[java_exportExcel_code].isEmpty()) {
        // Both export texts received an item for the same fields, so testing one of them decides
        // for both.
        t[java_exportExcel_code] += QLatin1Char('"');
        t[java_exportExcel_name] += QLatin1Char('"');
    }
}

// The List servlet's filters: reading them from the request, the where
// clause and binding their values.
void buildListFilterTexts(const TableContext& table, Texts& t)
{
    // Raised once per filter by javaSqlParamFilter, which matches the one code=? that each filter
    // adds to java_where_list.
    int order = 1;
    for (const FieldContext& f : table.fields) {
        const FField& ff = f.ff;
        if (!ff.isfilter)
            continue;
        const QString& type = ff.sDatatype;
        join(t[java_request_list], kTabs[2], javaRequestFilter(ff), kCrLf);
        join(t[java_filter_WhereByRequest], kTabs[4], javaFilterWhereByRequest(ff), kCrLf);
        // These types are filtered as a range, so the source gets one piece for the begin and one
        // for the end. The comparison is exact: a type written Date or DATETIME takes the single
        // form below.
        if (type == QLatin1String("datetime") || type == QLatin1String("time")
            || type == QLatin1String("date")) {
            join(t[java_filter_PsParamByRequest], kTabs[5],
                javaFilterPsParamByRequest(ff, QStringLiteral("begin")), kCrLf);
            join(t[java_filter_PsParamByRequest], kTabs[5],
                javaFilterPsParamByRequest(ff, QStringLiteral("end")), kCrLf);
        } else {
            join(t[java_filter_PsParamByRequest], kTabs[5], javaFilterPsParamByRequest(ff, QString()), kCrLf);
        }
        join(t[java_where_list], f.codeParam, kSepAnd);
        join(t[java_sqlParam_list], kTabs[5], javaSqlParamFilter(ff, order), kCrLf);
        join(t[java_where_listFilter], f.code(), kComma);
    }
    // The note ends in a CR, which Java accepts as a line end, so the statement after it is not
    // swallowed by the // comment. Without the column the text stays empty and the generated list
    // gets no such filter.
    if (table.hasColumn(QLatin1String("isvalid")))
        t[java_filter_IsValid] = tabs(4) + QStringLiteral("//过滤假删\r") + tabs(4)
            + QStringLiteral("where = QzSelect.addWhere_IsValid(where);\r");
}

// The Info servlet: the request by key, its where clause, the detail rows and
// the page marks, with the sample of the interface description.
void buildInfoTexts(const TableContext& table, Texts& t, ServletTexts& out)
{
    int order = 1;
    const QString row = QStringLiteral("row");
    const QString info = QStringLiteral("info");
    for (const FieldContext& f : table.fields) {
        const FField& ff = f.ff;
        // Keys are read, bound and compared together whether or not they are shown; isinfo below
        // decides only what is sent back.
        if (ff.isrealkey) {
            join(t[java_request_info], kTabs[2], f.request, kCrLf);
            join(t[java_sqlParam_info], kTabs[4], javaSqlParam2(ff, order), kCrLf);
            join(t[java_where_info], f.codeParam, kSepAnd);
        }
        if (!ff.isinfo)
            continue;
        // The code goes out here in each case. A dictionary field gets its name as an additional
        // row, not in place of the code as the list may do.
        join(t[java_data_info], kTabs[5], javaDataList2(ff, false, QString(), row, info), kCrLf);
        QString infoItem = plainSample(ff);
        // The hint lands behind the // of the sample line and so stays part of its note.
        if (f.changesToName)
            infoItem += QLatin1Char(' ') + getDictName(ff);
        join(out.sInfo, infoItem, kSepInfo);
        if (f.changesToName || f.flowStatus) {
            join(t[java_data_info], tabs(5) + javaDataList2(ff, true, QStringLiteral("_Name"), row, info),
                kCrLf);
            join(out.sInfo, companionSample(ff), kSepInfo);
        }
        join(t[java_replace_Info], kTabs[6], javaReplaceInfo2(ff), kCrLf);
    }
}

// The checks the servlets run on their input: the not-null and type checks of
// each servlet's fields, and the duplicate check of New and Update.
void buildCheckTexts(const TableContext& table, Texts& t)
{
    // One row per servlet: the two texts to fill and the test for the fields it takes. The tests
    // have to match the conditions under which the builders write the request lines, or a check
    // would name a value that is not read. The lambdas capture nothing, which lets them convert to
    // plain function pointers.
    const struct {
        P notNull;
        P type;
        bool (*checked)(const FieldContext&);
    } checks[] = {
        { java_checkNotNull_new, java_checkType_new, [](const FieldContext& f) { return f.takenByNew(); } },
        { java_checkNotNull_update, java_checkType_update,
            [](const FieldContext& f) { return f.takenByUpdate(); } },
        { java_checkNotNull_delete, java_checkType_delete,
            [](const FieldContext& f) { return f.ff.isdelete; } },
        { java_checkNotNull_list, java_checkType_list, [](const FieldContext& f) { return f.ff.isfilter; } },
        { java_checkNotNull_info, java_checkType_info, [](const FieldContext& f) { return f.ff.isrealkey; } },
    };
    int repeatOrder = 1;
    for (const FieldContext& f : table.fields) {
        const FField& ff = f.ff;
        // Only required fields enter either list, so both name the same fields in the same order:
        // ID and Name give ID,Name and ID=int,Name=varchar.
        if (ff.isNotnull) {
            for (const auto& c : checks) {
                if (c.checked(f)) {
                    join(t[c.notNull], f.code(), kComma);
                    join(t[c.type], f.codeType, kComma);
                }
            }
        }
        // One name is kept, so the last such field wins, while the where clause below takes them
        // all.
        if (ff.checkduplication)
            t[java_checkRepetName] = f.code();
        // A key that the servlet sets itself joins the duplicate check even without the flag. A
        // key ID and a checked field Name give ID=? and Name=?, bound as 1 and 2; a field that
        // meets both conditions is added once.
        if (f.keyNotAutoIncremented() || ff.checkduplication) {
            join(t[java_where_checkRepet], f.codeParam, kSepAnd);
            join(t[java_sqlParam_checkRepet], kTabs[4], javaSqlParam2(ff, repeatOrder), kCrLf);
        }
    }
}

// Which fragments the New, Update and Delete servlets include.
void chooseFragments(const TableContext& table, Texts& t)
{
    const ServletFragments& fr = table.in.fragments;
    const bool workflow = table.hasColumn(QLatin1String("flowstatus"));
    // The combined case has to be tested first, since either of the single tests below would take
    // it and lose the other half.
    if (table.withDetailTable && workflow) {
        t[java_detail_workflow_new] = fr.New_detail_workflow;
        t[java_detail_workflow_update] = fr.Update_detail_workflow;
    } else if (table.withDetailTable) {
        t[java_detail_workflow_new] = fr.New_detail;
        t[java_detail_workflow_update] = fr.Update_detail;
    } else if (workflow) {
        t[java_detail_workflow_new] = fr.New_workflow;
        t[java_detail_workflow_update] = fr.Update_workflow;
    } else {
        t[java_detail_workflow_new] = fr.New_normal;
        t[java_detail_workflow_update] = fr.Update_normal;
    }
    // There is no workflow variant for deleting, as buildWorkflowTexts supplies that part under a
    // placeholder of its own. Without a detail table this text stays empty.
    if (table.withDetailTable)
        t[java_detail_delete] = fr.Delete_detail;
}

// A table with a FlowStatus column runs a workflow: New starts it, Delete
// ends it, Update reads the status and the action, and the list and info rows
// carry the valid and invalid buttons. Runs after the Update, List and Info
// builders, whose texts it extends.
void buildWorkflowTexts(const TableContext& table, Texts& t)
{
    // The column is found in any ASCII case, but the Java lines below name FlowStatus and ID in
    // exactly this spelling.
    if (!table.hasColumn(QLatin1String("flowstatus")))
        return;
    const QString& name = table.table;
    const QString cr = QStringLiteral("\r");
    // The statement uses con, insertNewId and logonUserid among others, so the source has to have
    // them in scope where the placeholder stands.
    t[java_addWorkflow] = cr + tabs(5) + QStringLiteral("// 增加工作流") + cr + tabs(5)
        + QStringLiteral("int rel = Workflow.addWorkflow(request, response, con, \"") + name
        + QStringLiteral("\", insertNewId, 0, 3, logonUserid, \"new\");") + cr;
    t[java_deleteWorkflow] = cr + tabs(5) + QStringLiteral("// 删除工作流") + cr + tabs(5)
        + QStringLiteral("Workflow.deleteWorkflow(con, \"") + name + QStringLiteral("\", ID);") + cr;
    t[java_importDeleteWorkflow] = QStringLiteral("import com.common.Workflow;") + cr;
    // Joined, not assigned, because the lines of the other fields are already there from
    // buildUpdateTexts.
    join(t[java_request_update],
        tabs(2)
            + QStringLiteral(
                "int FlowStatus = CommFunc.getRequestInt(request, \"FlowStatus\", 0);// 工作流状态"),
        kCrLf);
    join(t[java_request_update],
        tabs(2)
            + QStringLiteral(
                "int ActionID = CommFunc.getRequestInt(request, \"ActionID\", 2);// 动作, 默认提交"),
        kCrLf);
    const QString valid = QStringLiteral("row.put(\"ValidBtn\", Workflow.getValidBtn(\"") + name
        + QStringLiteral("\", rs.getInt(\"ID\"), rs.getInt(\"FlowStatus\")));// 有效按钮");
    const QString invalid = QStringLiteral("row.put(\"InvalidBtn\", Workflow.getInvalidBtn(\"") + name
        + QStringLiteral("\", rs.getInt(\"ID\"), rs.getInt(\"FlowStatus\")));// 无效按钮");
    // pcIndent is added for the app rows too. With the multi-terminal option and a listed field
    // that makes one tab plus five, the six tabs that addAppListRow uses.
    for (P p : { java_data_list, java_data_list_app }) {
        join(t[p], table.pcIndent + tabs(5) + valid, kCrLf);
        join(t[p], table.pcIndent + tabs(5) + invalid, kCrLf);
    }
    join(t[java_data_info], table.pcIndent + tabs(4) + valid, kCrLf);
    join(t[java_data_info], table.pcIndent + tabs(4) + invalid, kCrLf);
}

// The texts that the columns the servlets fill themselves switch on: the
// current organisation, department and learning stage, the new order number
// and the list's order.
void buildSpecialColumnTexts(const TableContext& table, Texts& t)
{
    const bool hasOrgId = table.hasColumn(QLatin1String("orgid"));
    const bool hasDepartmentId = table.hasColumn(QLatin1String("departmentid"));
    const bool hasOrderNumber = table.hasColumn(QLatin1String("ordernumber"));
    // Without the column, -1 is written so that the source still has a number at that place; the
    // department below is handled in the same way.
    t[java_CurrentOrgID] = hasOrgId ? QStringLiteral("CurrentOrgID") : QStringLiteral("-1");
    // The // turns the rest of its generated line into a comment. With an OrgID column the text is
    // empty and that line takes effect.
    t[java_addWhereOrg_Notes] = hasOrgId ? QString() : QStringLiteral("//");
    // Declares the variable that insertItem names for a DepartmentID column. Both find the column
    // by its lower-case code, so the declaration is present whenever this table's insert uses the
    // variable.
    if (hasDepartmentId)
        t[java_getCurrentDepartmentID] = kCrLf + tabs(2)
            + QStringLiteral(
                "int CurrentDepartmentID = CommFunc.getCurrentDepartmentID(request);// 当前部门ID");
    t[java_CurrentDepartmentID]
        = hasDepartmentId ? QStringLiteral("CurrentDepartmentID") : QStringLiteral("-1");
    if (table.hasColumn(QLatin1String("learningstageid")))
        t[java_getCurrentLearningStageID] = kCrLf + tabs(2)
            + QStringLiteral(
                "int CurrentLearningStageID = CommFunc.getCurrentLearningStageID(request);// 当前学段ID");
    if (hasOrderNumber)
        t[java_getOrderNumberNew] = kCrLf + tabs(5)
            + QStringLiteral("int OrderNumberNew = QzNew.getOrderNumberNew(request, \"") + table.table
            + QStringLiteral("\", \"\");// 得到新顺序号");
    // OrderNumber wins when both columns exist, and with neither the text is empty. The names are
    // written as they stand here, not in the column's own spelling.
    t[java_orderby] = hasOrderNumber                   ? QStringLiteral("OrderNumber")
        : table.hasColumn(QLatin1String("updatetime")) ? QStringLiteral("Updatetime desc")
                                                       : QString();
}

// The table's names, the package and the author lines.
void buildNameTexts(const TableContext& table, Texts& t)
{
    const ServletTableInput& in = table.in;
    t[java_classPath] = Trim(in.classPath);
    t[createuser] = in.createuser;
    t[createdatetime] = in.createdatetime;
    t[tableCode_real] = table.table;
    t[tableCode_big] = upperFirst(table.table);
    t[tableCode_low] = lowerFirst(table.table);
    // The name stands only in the servlets' block comments.
    t[tableName] = javaBlockComment(in.tableName);
}

// The parameter objects the registration of the five interfaces sends. A
// field's post and get objects are written once and shared by the lists.
void buildRegistrationParams(const TableContext& table, ServletTexts& out)
{
    const QString& name = table.table;
    // A field adds at most one entry to each list, so this is enough room for the largest case.
    for (QStringList* params :
        { &out.paramsNew, &out.paramsUpdate, &out.paramsDelete, &out.paramsList, &out.paramsInfo })
        params->reserve(qsizetype(table.fields.size()));
    for (const FieldContext& f : table.fields) {
        const FField& ff = f.ff;
        QString postParam;
        QString getParam;
        // Builds the object at the first call and returns the kept text afterwards. An empty
        // string can stand for "not built yet" because the text of a JSON object has at least its
        // braces.
        auto post = [&]() -> const QString& {
            if (postParam.isEmpty())
                postParam = getParamDetail(ff, QStringLiteral("post"), name);
            return postParam;
        };
        auto get = [&]() -> const QString& {
            if (getParam.isEmpty())
                getParam = getParamDetail(ff, QStringLiteral("get"), name);
            return getParam;
        };
        // These conditions follow those of the builders' request lines, so the fields registered
        // for an interface are the ones its servlet takes. Info is the one that registers its keys
        // as get parameters; New, Update and Delete post theirs.
        if (f.takenByNew())
            out.paramsNew.append(post());
        if (f.takenByUpdate())
            out.paramsUpdate.append(post());
        if (ff.isdelete)
            out.paramsDelete.append(post());
        if (ff.isrealkey)
            out.paramsInfo.append(get());
        // A time filter takes the date-range object, as the service's
        // interface pages expect.
        if (ff.isfilter) {
            const QString& type = ff.sDatatype;
            // A range filter has an object of its own, with a changed name and type, so it cannot
            // share the text kept by get.
            if (type == QLatin1String("datetime"))
                out.paramsList.append(getParamDetailDatetime(ff, QStringLiteral("get"), name));
            else if (type == QLatin1String("time") || type == QLatin1String("date"))
                out.paramsList.append(getParamDetailDate(ff, QStringLiteral("get"), name));
            else
                out.paramsList.append(get());
        }
    }
}

} // namespace

// Turns one table into all the texts of its servlets: the context derives the fields, the builders
// fill an array indexed by placeholder, and the array is paired with the names at the end. The
// builders write separate placeholders, except that buildWorkflowTexts adds to four texts of the
// Update, List and Info builders and so has to stay behind them.
ServletTexts buildServletTexts(const ServletTableInput& in)
{
    const TableContext table(in);
    ServletTexts out;
    Texts t;
    // Room for one item per field from the start: wide tables then grow each
    // text in place instead of copying it at every doubling.
    for (QString& text : t)
        text.reserve(qsizetype(table.fields.size()) * 96);

    buildNewTexts(table, t);
    buildUpdateTexts(table, t);
    buildDeleteTexts(table, t);
    buildListTexts(table, t, out);
    buildListFilterTexts(table, t);
    buildInfoTexts(table, t, out);
    buildCheckTexts(table, t);
    chooseFragments(table, t);
    buildWorkflowTexts(table, t);
    buildSpecialColumnTexts(table, t);
    buildNameTexts(table, t);
    buildRegistrationParams(table, out);

    const QStringList& names = servletPlaceholders();
    out.replacements.reserve(PlaceholderCount);
    // The texts are moved out, so t must not be read after this loop. Both sequences come from the
    // one macro, which keeps names.at(p) within range.
    for (int p = 0; p < PlaceholderCount; ++p)
        out.replacements.emplace_back(names.at(p), std::move(t[p]));
    // Taken from the parsed fields, so a missing or unusable field reply gives false just like a
    // table without fields.
    out.hasFields = !table.fields.empty();
    out.hasCheckDuplication = table.hasCheckDuplication;
    return out;
}
