/*
 * Builds the texts with which a generated servlet is registered as an interface: the JSON objects
 * of its fixed parameters and a Chinese description with sample replies. The two parameter
 * functions pass a table of constants to fixedParams, which lets getParamDetailFixed write each
 * object; paramInsertList wraps objects that are already joined. getDesc collects its lines in one
 * list, picks the success sample by the servlet's kind and closes with three error samples. No
 * state is kept between calls, and the samples are meant for reading, since their values are left
 * blank and carry // notes.
 */
#include "codegen/ServletRegistration.h"

#include "codegen/ServletFieldTexts.h"

#include <QStringList>

namespace {

struct FixedParam {
    const char* code;
    const char* value;
    const char* name;
    const char* datatype;
};

// The array reference fixes the length at five, so a table of another size does not compile. A row
// left out of a table declared with five would have null pointers and still yield an object, with
// empty texts.
QString fixedParams(const QString& sParamType, const FixedParam (&params)[5], const QString& tableCode_real)
{
    QStringList objects;
    for (const FixedParam& p : params)
        objects << getParamDetailFixed(sParamType, QString::fromUtf8(p.code), QString::fromUtf8(p.value),
            QString::fromUtf8(p.name), QString::fromUtf8(p.datatype), tableCode_real);
    return objects.join(QLatin1Char(','));
}

QString spaces(int n)
{
    return QString(n, QLatin1Char(' '));
}

// The head of every successful sample reply.
void addHead(QStringList& lines)
{
    lines << QStringLiteral("{") << QStringLiteral("  \"code\":\"001\",")
          << QStringLiteral("  \"msg\":\"成功!\",") << QStringLiteral("  \"dictionaryVersion\":,");
}

// sList is one string whose later items bring their own line breaks and indents, so only its first
// line is indented here. The 12 spaces have to equal those of the separator used where sList is
// joined.
void addListSample(QStringList& lines, const QString& sList)
{
    addHead(lines);
    lines << QStringLiteral("  \"total\":,//总页数") << QStringLiteral("  \"page\":,//当前页")
          << QStringLiteral("  \"records,//查询出的记录数\"") << QStringLiteral("  \"rows\":[");
    lines << spaces(10) + QStringLiteral("{") << spaces(12) + sList << spaces(10) + QStringLiteral("},");
    lines << spaces(10) + QStringLiteral("{") << spaces(12) + QStringLiteral("......")
          << spaces(10) + QStringLiteral("},");
    lines << spaces(10) + QStringLiteral("{") << spaces(12) + QStringLiteral("......")
          << spaces(10) + QStringLiteral("}");
    lines << QStringLiteral("]") << QStringLiteral("}");
}

// As in addListSample, only the first line of sListApp is indented here, by 14 spaces because the
// rows sit inside the extra data object.
void addAppListSample(QStringList& lines, const QString& sListApp)
{
    lines << QString() << QStringLiteral("***app列表返回***");
    addHead(lines);
    lines << QStringLiteral("  \"data\":{") << QStringLiteral("    \"items\":[");
    lines << spaces(12) + QStringLiteral("{") << spaces(14) + sListApp << spaces(12) + QStringLiteral("},");
    lines << spaces(12) + QStringLiteral("{") << spaces(14) + QStringLiteral("......")
          << spaces(12) + QStringLiteral("},");
    lines << spaces(12) + QStringLiteral("{") << spaces(14) + QStringLiteral("......")
          << spaces(12) + QStringLiteral("}");
    lines << QStringLiteral("    ]") << QStringLiteral("  }") << QStringLiteral("}");
}

// The message is decoded as UTF-8 because it holds Chinese text; the code is plain digits.
void addErrorSample(QStringList& lines, const char* code, const char* msg, bool withVersion)
{
    lines << QString() << QStringLiteral("{") << QStringLiteral("  \"code\":\"%1\",").arg(QLatin1String(code))
          << QStringLiteral("  \"msg\":\"%1\",").arg(QString::fromUtf8(msg));
    if (withVersion)
        lines << QStringLiteral("  \"dictionaryVersion\":,");
    lines << QStringLiteral("  \"data\":{}") << QStringLiteral("}");
}

} // namespace

QString getParamDetailHeader(const QString& tableCode_real)
{
    static const FixedParam headers[5] = {
        { "Token", "5805546640355024813200574", "令牌", "varchar" },
        { "TerminalSource", "pc", "终端类型", "varchar" },
        { "CurrentOrgID", "1", "当前机构ID", "int" },
        { "CurrentDepartmentID", "8", "所属部门ID", "int" },
        { "CurrentLearningStageID", "1", "当前学段ID", "int" },
    };
    return fixedParams(QStringLiteral("headers"), headers, tableCode_real);
}

QString getParamDetailRowPage(const QString& tableCode_real)
{
    static const FixedParam paging[5] = {
        { "page", "1", "第几页", "int" },
        { "rows", "10", "每页行数", "int" },
        { "sidx", "", "排序字段", "varchar" },
        { "sord", "", "排序方式（desc、空时为升序）", "varchar" },
        { "action", "", "导出：export或空", "varchar" },
    };
    return fixedParams(QStringLiteral("get"), paging, tableCode_real);
}

QString paramInsertList(const QString& objects)
{
    // The objects go in unchanged, so their commas must already be there; an empty string gives an
    // empty data array.
    return QStringLiteral("{\"data\": [") + objects + QStringLiteral("]}");
}

QString getDesc(const ServletDescInput& in)
{
    QStringList lines;
    lines << QStringLiteral("一、功能描述") << QString() << QStringLiteral("二、接口对应的表")
          << QStringLiteral("表名称、代码：") + in.tableName + QLatin1Char(' ') + in.tableCode_real
          << QString() << QStringLiteral("三、规则说明") << QString() << QString()
          << QStringLiteral("******返回值********");
    // Both conditions are needed: with either one false the description has neither the pc heading
    // nor the app sample.
    const bool withApp = in.hasListApp && in.pcApp;
    if (withApp)
        lines << QStringLiteral("***pc列表返回***");
    const QString& sign = in.sModelTypeSign;
    if (sign == QLatin1String("New")) {
        addHead(lines);
        lines << QStringLiteral("  \"data\":{") << QStringLiteral("    \"id\":1") << QStringLiteral("  }")
              << QStringLiteral("}");
    } else if (sign == QLatin1String("Update") || sign == QLatin1String("Delete")) {
        addHead(lines);
        lines << QStringLiteral("  \"data\":{}") << QStringLiteral("}");
    } else if (sign == QLatin1String("List")) {
        addListSample(lines, in.sList);
        if (withApp)
            addAppListSample(lines, in.sListApp);
    } else if (sign == QLatin1String("Info")) {
        addHead(lines);
        lines << QStringLiteral("  \"data\":{") + in.sInfo << QStringLiteral("  }") << QStringLiteral("}");
    }
    // A kind that matches none of the branches above gets no success sample, only these three.
    addErrorSample(lines, "997", "token令牌无效!", false);
    addErrorSample(lines, "996", "其它异常!", true);
    addErrorSample(lines, "999", "读写数据库异常!", true);
    return lines.join(QStringLiteral("\r\n"));
}
