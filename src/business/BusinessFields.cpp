/*
 * Turns the field grid's rows into member and value pairs for saving and into create-table text,
 * and cuts memo text into names or lines. Cells are read by fixed column number, so the column
 * table, the check-column test and the indexes used below must change together. The memo functions
 * share replaceAndCollapse, which reduces separators to single commas before the text is split or
 * broken into lines.
 */
#include "business/BusinessFields.h"

#include "mainwindow/CreateItem.h"
#include "service/UnitFunction.h"

#include <algorithm>
#include <cmath>

const BusinessFieldColumn kBusinessFieldColumns[34] = {
    { "fieldid", "id", 0 },
    { "code", "代码", 80 },
    { "name", "名称", 200 },
    { "datatype", "类型", 20 },
    { "length", "长度", 20 },
    { "precisions", "精度", 20 },
    { "primarykey", "主键", 20 },
    { "notnull", "非空", 20 },
    { "defaultvalue", "默认值", 20 },
    { "comment", "注释", 20 },
    { "isrealkey", "真实主键", 20 },
    { "isaddone", "自增id", 20 },
    { "iscreatetime", "新建时间", 20 },
    { "isupdatetime", "修改时间", 20 },
    { "checkduplication", "校验重复", 20 },
    { "checkbykey", "根据主键校验", 20 },
    { "isstatus", "状态", 20 },
    { "ischinese", "汉字", 20 },
    { "isfilter", "筛选", 180 },
    { "isorder", "顺序", 20 },
    { "iscreateuser", "新建用户", 20 },
    { "isupdateuser", "修改用户", 20 },
    { "isnew", "新建", 20 },
    { "isupdate", "修改", 20 },
    { "isdelete", "删除", 20 },
    { "islist", "列表", 20 },
    { "isinfo", "信息", 20 },
    { "ismutiselect", "多选", 20 },
    { "mutiselectcondition", "多选条件", 20 },
    { "filtercondition", "过滤区间", 20 },
    { "dictionarycode", "取值", 120 },
    { "isnew2", "新建2", 40 },
    { "isupdate2", "修改2", 40 },
    { "islist2", "列表2", 40 },
};

bool isBusinessCheckColumn(int col)
{
    // Must name the same columns as the text in kBusinessFieldChecks; 28 to 30 fall through to the
    // text conversion.
    return (col >= 6 && col <= 7) || (col >= 10 && col <= 27) || (col >= 31 && col <= 33);
}

BatchRow businessFieldJson(const QStringList& cells, int row)
{
    const TFormFunction f;
    BatchRow out;
    out.reserve(33);
    out.emplace_back("code", QStringLiteral("A") + QString::number(row));
    // Starts at 2 because column 0, the id, is not sent and column 1 was replaced above: row 5
    // gives "A5". That makes 1 + 32 = 33 members.
    for (int col = 2; col < kBusinessFieldColumnCount; ++col) {
        // A short row reads as empty cells, which still go through the conversion.
        const QString cell = cells.value(col);
        QString value;
        if (isBusinessCheckColumn(col))
            value = f.emptyToN(cell);
        else if (col == 4 || col == 5)
            value = f.emptyToZero(cell);
        else
            value = f.filterStrSql(cell);
        out.emplace_back(kBusinessFieldColumns[col].member, value);
    }
    return out;
}

QString businessCreateCode(const QString& tableCode, const QString& tableName, const QList<QStringList>& rows)
{
    const QString rule = QStringLiteral("/*") + QString(62, QLatin1Char('=')) + QStringLiteral("*/");
    QStringList lines { QStringLiteral("drop table if exists ") + tableCode + QLatin1Char(';'), QString(),
        rule, QStringLiteral("/* Table: ") + tableCode + tableName + QStringLiteral("   */"), rule,
        QStringLiteral("create table ") + tableCode, QStringLiteral("(") };
    QStringList keys;
    QStringList columns;
    for (const QStringList& cells : rows) {
        FField field;
        field.sCode = cells.value(1);
        field.sName = cells.value(2);
        field.sDatatype = cells.value(3);
        field.sLength = cells.value(4);
        field.sPrecisions = cells.value(5);
        field.sDefaultvalue = cells.value(8);
        field.sComment = cells.value(9);
        field.isPrimarykey = cells.value(6) == QLatin1String("Y");
        field.isNotnull = cells.value(7) == QLatin1String("Y");
        field.isaddone = cells.value(11) == QLatin1String("Y");
        columns << QStringLiteral("   ") + getCreateItem(field);
        if (field.isPrimarykey)
            keys << field.sCode;
    }
    // The key clause is one more entry in the comma-joined list, so a table without keys gets no
    // trailing comma; keys id and code give "primary key (id ,code)".
    if (!keys.isEmpty())
        columns << QStringLiteral("   primary key (") + keys.join(QStringLiteral(" ,")) + QLatin1Char(')');
    lines << columns.join(QStringLiteral(",\r\n"));
    // Without rows the join added one empty string, which would leave a blank line between the
    // brackets.
    if (columns.isEmpty())
        lines.removeLast();
    lines << QStringLiteral(");");
    return lines.join(QStringLiteral("\r\n"));
}

int businessNarrowWidth(int width)
{
    // 25 gives 12.5, then 12, then 6; 27 gives 13.5, then 14, then 8; 10 gives -1, raised to 0.
    return std::max(0, int(std::nearbyint(width / 2.0)) - 6);
}

QString replaceAndCollapse(QString text, const QString& separators, bool printableAscii)
{
    for (QChar& c : text)
        if (separators.contains(c) || c == QLatin1Char('\r') || c == QLatin1Char('\n')
            || (printableAscii && c.unicode() >= 33 && c.unicode() <= 126))
            c = QLatin1Char(',');
    // One replace pass does not look again at what it inserted: ",,,," becomes ",," and needs a
    // second pass.
    while (text.contains(QLatin1String(",,")))
        text.replace(QLatin1String(",,"), QLatin1String(","));
    return text;
}

QStringList businessBatchNames(const QString& memo)
{
    QStringList names;
    // A separator at either end leaves an empty piece; trimming also strips spaces that are not
    // separators, such as the full-width one.
    for (const QString& piece :
        replaceAndCollapse(memo, QStringLiteral("*:：；，、 \t"), false).split(QLatin1Char(',')))
        if (!piece.trimmed().isEmpty())
            names << piece.trimmed();
    return names;
}

QString businessBatchSource(const QString& name)
{
    if (name.contains(QStringLiteral("备注")) || name.contains(QStringLiteral("说明")))
        return QStringLiteral("memo");
    if (name.contains(QStringLiteral("日期")) || name.contains(QStringLiteral("时间")))
        return QStringLiteral("dateSelect");
    return {};
}

QString businessClearOther(const QString& memo)
{
    // "1:男;2:女" becomes ",男,女", then a line break before 男 and another before 女.
    return replaceAndCollapse(memo, QStringLiteral("*:：；， \t"), true)
        .replace(QLatin1Char(','), QLatin1Char('\n'));
}
