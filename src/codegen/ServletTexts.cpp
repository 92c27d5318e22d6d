// Joins of several parts then allocate once.
#define QT_USE_QSTRINGBUILDER

#include "codegen/ServletTexts.h"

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

enum P : int {
#define PM_ENUM(name) name,
    PM_SERVLET_PLACEHOLDERS(PM_ENUM)
#undef PM_ENUM
        PlaceholderCount
};

const QString kCrLf = QStringLiteral("\r\n");
const QString kComma = QStringLiteral(",");

QString tabs(int n)
{
    return QString(n, QLatin1Char('\t'));
}

// The indents of the items, made once.
const QString kTabs[8] = { tabs(0), tabs(1), tabs(2), tabs(3), tabs(4), tabs(5), tabs(6), tabs(7) };

QString spaces(int n)
{
    return kCrLf + QString(n, QLatin1Char(' '));
}

// The line break in front of the 8th, 17th, 26th ... item of a long list.
QString breakText(int count, int tabCount)
{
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
    if (indent.isEmpty() && item.isEmpty())
        return join(t, item, sep);
    if (!t.isEmpty())
        t += sep;
    t += indent;
    t += item;
}

QString quoted(const QString& s)
{
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// The insert column item of a field: fixed values for the columns the
// servlet fills itself, the bare column otherwise.
QString insertItem(const FField& ff)
{
    const QString low = asciiLower(ff.sCode);
    const QString head = QLatin1Char('"') + ff.sCode;
    if (low == QLatin1String("isvalid"))
        return head + QStringLiteral("=1\"");
    if (low == QLatin1String("orgid"))
        return head + QStringLiteral("=\" + CurrentOrgID");
    if (low == QLatin1String("departmentid"))
        return head + QStringLiteral("=\" + CurrentDepartmentID");
    if (low == QLatin1String("learningstageid"))
        return head + QStringLiteral("=\" + CurrentLearningStageID");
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

QString plainSample(const FField& ff)
{
    const QString y = yinhao(ff);
    return QLatin1Char('"') + ff.sCode + QStringLiteral("\":") + y + y + QStringLiteral(",//") + ff.sName;
}

QString companionSample(const FField& ff)
{
    const QString y = yinhao(ff);
    return QLatin1Char('"') + ff.sCode + QStringLiteral("_Name\":") + y + y + QStringLiteral(",//") + ff.sName
        + QStringLiteral("_名称");
}

const nlohmann::ordered_json* dataArray(const nlohmann::ordered_json* reply)
{
    if (reply == nullptr || !reply->is_object())
        return nullptr;
    const auto data = reply->find("data");
    return data != reply->end() && data->is_array() ? &*data : nullptr;
}

} // namespace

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
    static const QStringList names = {
#define PM_NAME(name) QStringLiteral("@" #name "@"),
        PM_SERVLET_PLACEHOLDERS(PM_NAME)
#undef PM_NAME
    };
    return names;
}

bool hasDetailTable(const QStringList& tableCodeList, const QString& tableCode_real)
{
    const QString wanted = asciiLower(tableCode_real + QStringLiteral("detail"));
    for (const QString& code : tableCodeList)
        if (asciiLower(code) == wanted)
            return true;
    return false;
}

QString ServletTexts::text(const QString& placeholder) const
{
    for (const auto& [name, value] : replacements)
        if (name == placeholder)
            return value;
    return {};
}

ServletTexts buildServletTexts(const ServletTableInput& in)
{
    ServletTexts out;
    std::array<QString, PlaceholderCount> t;
    const QString& table = in.tableCode_real;

    const bool isDetailTable = asciiLower(table.right(6)) == QLatin1String("detail");
    const bool withDetailTable = hasDetailTable(in.tableCodeList, table);
    bool hasCheckDuplication = false;
    bool hasIsValid = false;
    bool hasFlowStatus = false;
    bool hasOrgId = false;
    bool hasDepartmentId = false;
    bool hasLearningStageId = false;
    bool hasOrderNumber = false;
    bool hasUpdateTime = false;
    bool hasFields = false;

    int orderNew = 1, orderUpdate = 1, orderDelete = 1, orderExist = 1, orderInfo = 1, orderList = 1,
        orderMaxid = 1, orderCheckRepet = 1;
    int insertCount = 1, updateCount = 1, listCount = 1;
    QString pcIndent;

    const QString pcTab = in.pcApp ? QStringLiteral("\t") : QString();
    const QString sepAnd = QStringLiteral(" and ");
    const QString sepSpace = QStringLiteral(", ");
    const QString sepQuote = QStringLiteral("\",");
    const QString sepInfo = spaces(10);
    const QString sepList = spaces(12);
    const QString sepApp = spaces(14);
    const TFormFunction fn;

    const nlohmann::ordered_json* fields = dataArray(in.jsonFields);
    const std::size_t fieldCount = fields ? fields->size() : 0;
    // Room for one item per field from the start: wide tables then grow
    // each text in place instead of copying it at every doubling.
    const qsizetype n = qsizetype(fieldCount);
    for (QString& text : t)
        text.reserve(n * 96);
    for (QStringList* params :
        { &out.paramsNew, &out.paramsUpdate, &out.paramsDelete, &out.paramsList, &out.paramsInfo })
        params->reserve(n);
    FField ff;
    for (std::size_t i = 0; i < fieldCount; ++i) {
        fn.asignValue((*fields)[i], ff);
        const QString low = asciiLower(ff.sCode);
        const QString& code = ff.sCode;
        hasCheckDuplication = hasCheckDuplication || ff.checkduplication;
        hasIsValid = hasIsValid || low == QLatin1String("isvalid");
        hasFlowStatus = hasFlowStatus || low == QLatin1String("flowstatus");
        hasOrgId = hasOrgId || low == QLatin1String("orgid");
        hasDepartmentId = hasDepartmentId || low == QLatin1String("departmentid");
        hasLearningStageId = hasLearningStageId || low == QLatin1String("learningstageid");
        hasOrderNumber = hasOrderNumber || low == QLatin1String("ordernumber");
        hasUpdateTime = hasUpdateTime || low == QLatin1String("updatetime");
        hasFields = true;

        const bool timeOrUser = ff.iscreatetime || ff.isupdatetime || ff.iscreateuser || ff.isupdateuser;
        const bool changesToName = isChangeToName(ff);
        const bool flowStatus = low == QLatin1String("flowstatus");
        const QString codeType = code + QLatin1Char('=') + ff.sDatatype;
        const QString codeParam = code + QStringLiteral("=?");
        const QString request = javaRequest2(ff);
        // The post and get objects serve several lists; each is written once
        // and shared by them.
        QString postParam;
        QString getParam;
        auto post = [&]() -> const QString& {
            if (postParam.isEmpty())
                postParam = getParamDetail(ff, QStringLiteral("post"), table);
            return postParam;
        };
        auto get = [&]() -> const QString& {
            if (getParam.isEmpty())
                getParam = getParamDetail(ff, QStringLiteral("get"), table);
            return getParam;
        };

        if (ff.isnew && !timeOrUser) {
            join(t[java_request_new], kTabs[2], request, kCrLf);
            out.paramsNew.append(post());
            join(t[java_sqlParam_new], kTabs[6], javaSqlParamNew2(ff, orderNew), kCrLf);
            join(t[java_replace_New], kTabs[6], javaReplaceNew2(ff, in.strListDictionary), kCrLf);
            if (ff.isNotnull) {
                join(t[java_checkNotNull_new], code, kComma);
                join(t[java_checkType_new], codeType, kComma);
            }
        }
        if (ff.isnew) {
            join(t[java_runParam_insert],
                breakText(insertCount, hasCheckDuplication ? 7 : 6) + insertItem(ff), kComma);
            ++insertCount;
        }
        if (ff.isupdate && !timeOrUser) {
            if (code != QLatin1String("FlowStatus"))
                join(t[java_request_update], kTabs[2], request, kCrLf);
            out.paramsUpdate.append(post());
            join(t[java_replace_Update], kTabs[6], javaReplaceUpdate2(ff, in.strListDictionary), kCrLf);
            if (ff.isNotnull) {
                join(t[java_checkNotNull_update], code, kComma);
                join(t[java_checkType_update], codeType, kComma);
            }
            if (!ff.isrealkey)
                join(t[java_runParam_update],
                    breakText(updateCount, hasCheckDuplication ? 7 : 6) + quoted(code), kComma);
            ++updateCount;
        }
        if (ff.isupdatetime)
            join(t[java_runParam_update], QLatin1Char('"') + code + QStringLiteral("=sysdatetime\""), kComma);
        if (ff.isupdateuser)
            join(t[java_runParam_update], QLatin1Char('"') + code + QStringLiteral("=sysuser\""), kComma);
        if (ff.isupdate && !ff.isaddone && !ff.isorder && !ff.iscreatetime && !ff.iscreateuser) {
            join(t[java_sqlParam_update], kTabs[6], javaSqlParam2(ff, orderUpdate), kCrLf);
            join(t[java_sql_updateFields], codeParam, sepSpace);
        }
        if (ff.isnew || ff.isupdate)
            join(t[java_request_NewUpdate], kTabs[2], request, kCrLf);
        if (ff.isdelete) {
            join(t[java_request_delete], kTabs[2], request, kCrLf);
            out.paramsDelete.append(post());
            join(t[java_sqlParam_delete], kTabs[5], javaSqlParam2(ff, orderDelete), kCrLf);
            join(t[java_sqlParam_exist], kTabs[4], QStringLiteral("  ") + javaSqlParam2(ff, orderExist),
                kCrLf);
            if (ff.isNotnull) {
                join(t[java_checkNotNull_delete], code, kComma);
                join(t[java_checkType_delete], codeType, kComma);
            }
        }
        if (ff.isrealkey) {
            join(t[java_request_info], kTabs[2], request, kCrLf);
            out.paramsInfo.append(get());
            join(t[java_sqlParam_info], kTabs[4], javaSqlParam2(ff, orderInfo), kCrLf);
            join(t[java_where_update], codeParam, sepAnd);
            join(t[java_where_delete], codeParam, sepAnd);
            join(t[java_where_info], codeParam, sepAnd);
            if (ff.isNotnull) {
                join(t[java_checkNotNull_info], code, kComma);
                join(t[java_checkType_info], codeType, kComma);
            }
            join(t[java_runwhere_update], code, kComma);
        }
        if (ff.isinfo) {
            join(t[java_data_info], kTabs[5],
                javaDataList2(ff, false, QString(), QStringLiteral("row"), QStringLiteral("info")), kCrLf);
            QString infoItem = plainSample(ff);
            if (changesToName)
                infoItem += QLatin1Char(' ') + getDictName(ff);
            join(out.sInfo, infoItem, sepInfo);
            if (changesToName || flowStatus) {
                join(t[java_data_info],
                    tabs(5)
                        + javaDataList2(
                            ff, true, QStringLiteral("_Name"), QStringLiteral("row"), QStringLiteral("info")),
                    kCrLf);
                join(out.sInfo, companionSample(ff), sepInfo);
            }
            join(t[java_replace_Info], kTabs[6], javaReplaceInfo2(ff), kCrLf);
        }
        if (ff.isfilter) {
            const QString type = ff.sDatatype;
            join(t[java_request_list], kTabs[2], javaRequestFilter(ff), kCrLf);
            join(t[java_filter_WhereByRequest], kTabs[4], javaFilterWhereByRequest(ff), kCrLf);
            if (type == QLatin1String("datetime") || type == QLatin1String("time")
                || type == QLatin1String("date")) {
                join(t[java_filter_PsParamByRequest], kTabs[5],
                    javaFilterPsParamByRequest(ff, QStringLiteral("begin")), kCrLf);
                join(t[java_filter_PsParamByRequest], kTabs[5],
                    javaFilterPsParamByRequest(ff, QStringLiteral("end")), kCrLf);
            } else {
                join(t[java_filter_PsParamByRequest], kTabs[5], javaFilterPsParamByRequest(ff, QString()),
                    kCrLf);
            }
            // A time filter takes the date-range object, as the service's
            // interface pages expect.
            QString param;
            if (type == QLatin1String("datetime"))
                param = getParamDetailDatetime(ff, QStringLiteral("get"), table);
            else if (type == QLatin1String("time") || type == QLatin1String("date"))
                param = getParamDetailDate(ff, QStringLiteral("get"), table);
            else
                param = get();
            out.paramsList.append(param);
            join(t[java_where_list], codeParam, sepAnd);
            join(t[java_sqlParam_list], kTabs[5], javaSqlParamFilter(ff, orderList), kCrLf);
            join(t[java_where_listFilter], code, kComma);
            if (ff.isNotnull) {
                join(t[java_checkNotNull_list], code, kComma);
                join(t[java_checkType_list], codeType, kComma);
            }
        }
        if (ff.islist) {
            const QString b = breakText(listCount, 6);
            pcIndent = pcTab;
            const QString rowIndent = pcIndent + kTabs[5];
            const QString row = QStringLiteral("row");
            const QString list = QStringLiteral("list");
            const QString plainRow = javaDataList2(ff, false, QString(), row, list);
            if (changesToName || flowStatus) {
                if (flowStatus || isDetailTable) {
                    join(t[java_data_list], rowIndent, plainRow, kCrLf);
                    join(out.sList, plainSample(ff), sepList);
                    join(t[java_data_list], rowIndent,
                        javaDataList2(ff, true, QStringLiteral("_Name"), row, list), kCrLf);
                    join(out.sList, companionSample(ff), sepList);
                } else {
                    join(t[java_data_list], rowIndent, javaDataList2(ff, true, QString(), row, list), kCrLf);
                    join(out.sList, plainSample(ff) + QStringLiteral("_名称"), sepList);
                }
            } else {
                join(t[java_data_list], rowIndent, plainRow, kCrLf);
                join(out.sList, plainSample(ff), sepList);
            }
            join(t[java_dataDridParam_colNames], QLatin1Char('\'') + ff.sName + QLatin1Char('\''), kComma);
            join(t[java_dataDridParam_colModel], kTabs[4],
                QStringLiteral("temp = temp + System.getProperty(\"line.separator\") + \"") + tabs(4)
                    + QStringLiteral("{name:'") + code + QStringLiteral("',index:'") + code
                    + QStringLiteral("'},\";"),
                kCrLf);
            join(t[java_dataDridParam_dataJson], kTabs[7], plainRow, kCrLf);
            join(t[java_exportExcel_code], b + QLatin1Char('"') + code, sepQuote);
            join(t[java_exportExcel_name], b + QLatin1Char('"') + ff.sName, sepQuote);
            ++listCount;

            const QString& appIndent = kTabs[6];
            if (changesToName) {
                if (flowStatus) {
                    join(t[java_data_list_app], appIndent, plainRow, kCrLf);
                    join(out.sListApp, plainSample(ff), sepList);
                } else {
                    join(t[java_data_list_app], appIndent, javaDataList2(ff, true, QString(), row, list),
                        kCrLf);
                    join(out.sListApp, plainSample(ff) + QStringLiteral("_名称"), sepList);
                }
                if (flowStatus) {
                    join(t[java_data_list_app], appIndent,
                        javaDataList2(ff, true, QStringLiteral("_Name"), row, list), kCrLf);
                    join(out.sListApp, companionSample(ff), sepList);
                }
            } else {
                join(t[java_data_list_app], appIndent, plainRow, kCrLf);
                join(out.sListApp, plainSample(ff), sepApp);
            }
        }
        if (ff.isrealkey && !ff.isaddone) {
            join(t[java_request_newMuti], kTabs[2], request, kCrLf);
            join(t[java_where_maxid], codeParam, sepAnd);
            join(t[java_sqlParam_maxid], kTabs[6], javaSqlParam2(ff, orderMaxid), kCrLf);
        }
        if (ff.checkduplication)
            t[java_checkRepetName] = code;
        if ((ff.isrealkey && !ff.isaddone) || ff.checkduplication) {
            join(t[java_where_checkRepet], codeParam, sepAnd);
            join(t[java_sqlParam_checkRepet], kTabs[4], javaSqlParam2(ff, orderCheckRepet), kCrLf);
        }
        if (ff.isaddone)
            t[java_maxid_new] = code;
        join(t[java_sql_insertFields], code, sepSpace);
        join(t[java_sql_insertValues], QStringLiteral("?"), kComma);
        join(t[java_insertInto_str], kTabs[6], javaInsertInto(ff, i + 1 == fieldCount), kCrLf);
    }
    // The last item's closing quote; a table without list fields keeps its
    // lists empty, since a lone quote leaves the export's array unclosed.
    if (!t[java_exportExcel_code].isEmpty()) {
        t[java_exportExcel_code] += QLatin1Char('"');
        t[java_exportExcel_name] += QLatin1Char('"');
    }

    // Which fragments the New, Update and Delete servlets include.
    const ServletFragments& fr = in.fragments;
    if (withDetailTable && hasFlowStatus) {
        t[java_detail_workflow_new] = fr.New_detail_workflow;
        t[java_detail_workflow_update] = fr.Update_detail_workflow;
    } else if (withDetailTable) {
        t[java_detail_workflow_new] = fr.New_detail;
        t[java_detail_workflow_update] = fr.Update_detail;
    } else if (hasFlowStatus) {
        t[java_detail_workflow_new] = fr.New_workflow;
        t[java_detail_workflow_update] = fr.Update_workflow;
    } else {
        t[java_detail_workflow_new] = fr.New_normal;
        t[java_detail_workflow_update] = fr.Update_normal;
    }
    if (withDetailTable)
        t[java_detail_delete] = fr.Delete_detail;

    t[java_classPath] = Trim(in.classPath);

    if (hasFlowStatus) {
        const QString cr = QStringLiteral("\r");
        t[java_addWorkflow] = cr + tabs(5) + QStringLiteral("// 增加工作流") + cr + tabs(5)
            + QStringLiteral("int rel = Workflow.addWorkflow(request, response, con, \"") + table
            + QStringLiteral("\", insertNewId, 0, 3, logonUserid, \"new\");") + cr;
        t[java_deleteWorkflow] = cr + tabs(5) + QStringLiteral("// 删除工作流") + cr + tabs(5)
            + QStringLiteral("Workflow.deleteWorkflow(con, \"") + table + QStringLiteral("\", ID);") + cr;
        t[java_importDeleteWorkflow] = QStringLiteral("import com.common.Workflow;") + cr;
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
        const QString valid = QStringLiteral("row.put(\"ValidBtn\", Workflow.getValidBtn(\"") + table
            + QStringLiteral("\", rs.getInt(\"ID\"), rs.getInt(\"FlowStatus\")));// 有效按钮");
        const QString invalid = QStringLiteral("row.put(\"InvalidBtn\", Workflow.getInvalidBtn(\"") + table
            + QStringLiteral("\", rs.getInt(\"ID\"), rs.getInt(\"FlowStatus\")));// 无效按钮");
        for (P p : { java_data_list, java_data_list_app }) {
            join(t[p], pcIndent + tabs(5) + valid, kCrLf);
            join(t[p], pcIndent + tabs(5) + invalid, kCrLf);
        }
        join(t[java_data_info], pcIndent + tabs(4) + valid, kCrLf);
        join(t[java_data_info], pcIndent + tabs(4) + invalid, kCrLf);
    }

    if (hasIsValid) {
        t[java_deleteSql] = QStringLiteral("update ") + table + QStringLiteral(" set IsValid=0 where ID=?;");
        t[java_deleteDetailSql] = QStringLiteral("update ") + table
            + QStringLiteral("Detail set IsValid=0 where ") + table + QStringLiteral("ID=?;");
        t[java_filter_IsValid] = tabs(4) + QStringLiteral("//过滤假删\r") + tabs(4)
            + QStringLiteral("where = QzSelect.addWhere_IsValid(where);\r");
    } else {
        t[java_deleteSql] = QStringLiteral("delete from ") + table + QStringLiteral(" where ID=?;");
        t[java_deleteDetailSql] = QStringLiteral("delete from ") + table + QStringLiteral("Detail where ")
            + table + QStringLiteral("ID=?;");
    }

    t[java_CurrentOrgID] = hasOrgId ? QStringLiteral("CurrentOrgID") : QStringLiteral("-1");
    t[java_addWhereOrg_Notes] = hasOrgId ? QString() : QStringLiteral("//");
    if (hasDepartmentId)
        t[java_getCurrentDepartmentID] = kCrLf + tabs(2)
            + QStringLiteral(
                "int CurrentDepartmentID = CommFunc.getCurrentDepartmentID(request);// 当前部门ID");
    t[java_CurrentDepartmentID]
        = hasDepartmentId ? QStringLiteral("CurrentDepartmentID") : QStringLiteral("-1");
    if (hasLearningStageId)
        t[java_getCurrentLearningStageID] = kCrLf + tabs(2)
            + QStringLiteral(
                "int CurrentLearningStageID = CommFunc.getCurrentLearningStageID(request);// 当前学段ID");
    if (hasOrderNumber)
        t[java_getOrderNumberNew] = kCrLf + tabs(5)
            + QStringLiteral("int OrderNumberNew = QzNew.getOrderNumberNew(request, \"") + table
            + QStringLiteral("\", \"\");// 得到新顺序号");
    t[java_orderby] = hasOrderNumber ? QStringLiteral("OrderNumber")
        : hasUpdateTime              ? QStringLiteral("Updatetime desc")
                                     : QString();

    // The columns a detail table's rows are inserted with; the link column
    // to this table is filled by the servlet.
    QString detailList;
    if (withDetailTable) {
        const nlohmann::ordered_json* reply = in.jsonFieldsDetail;
        const nlohmann::ordered_json* detail
            = reply != nullptr && jsonText(*reply, "code") == QLatin1String("ok") ? dataArray(reply)
                                                                                  : nullptr;
        const QString link = asciiLower(table + QStringLiteral("id"));
        int detailCount = 1;
        FField df;
        for (std::size_t i = 0; detail != nullptr && i < detail->size(); ++i) {
            fn.asignValue((*detail)[i], df);
            if (asciiLower(df.sCode) == link)
                continue;
            const QString b = breakText(detailCount, hasCheckDuplication ? 7 : 6);
            if (df.isnew)
                join(detailList, b + insertItem(df), kComma);
            ++detailCount;
        }
    }
    t[java_paramsDetailList] = kComma + detailList;

    t[createuser] = in.createuser;
    t[createdatetime] = in.createdatetime;
    t[tableCode_real] = table;
    t[tableCode_big] = upperFirst(table);
    t[tableCode_low] = lowerFirst(table);
    t[tableName] = in.tableName;

    const QStringList& names = servletPlaceholders();
    out.replacements.reserve(PlaceholderCount);
    for (int p = 0; p < PlaceholderCount; ++p)
        out.replacements.emplace_back(names.at(p), std::move(t[p]));
    out.hasFields = hasFields;
    out.hasCheckDuplication = hasCheckDuplication;
    return out;
}
