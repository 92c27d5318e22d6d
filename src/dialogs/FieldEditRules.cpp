/*
 * Turns the field grid's cells into what the service receives and back, and judges them before a
 * save, without touching a widget. Cells arrive through a caller's CellAt or as a QStringList, and
 * kColumns ties each column number to its caption, JSON member and width. checkRows judges codes
 * and types through the same sentCode and sentType that fieldRow uses, so a check sees the text
 * that goes out. The other functions build the create-table preview, copy picked rows into the
 * field or parameter grid, and match, search and sort values.
 */
#include "dialogs/FieldEditRules.h"

#include "mainwindow/ClipboardTexts.h"
#include "mainwindow/CreateItem.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"

#include <QHash>
#include <algorithm>
#include <array>

namespace fieldedit {
namespace {

// The routines are stateless; a local holder keeps the rules usable without
// the program's global one.
const TFormFunction& fn()
{
    // Built on the first call and kept from then on; being const, it allows only const member
    // calls.
    static const TFormFunction f;
    return f;
}

// The position in this array is the grid column number. The index constants, isCheckColumn, the
// column lists and the picker copies all rely on it, so moving or inserting an entry means
// changing them too. fieldRow also emits its members in this order, leaving out entry 0.
const std::array<FieldColumn, kFieldColumns> kColumns { {
    { "id", "id", 0 },
    { "代码", "code", 128 },
    { "名称", "name", 128 },
    { "类型", "datatype", 70 },
    { "长度", "length", 40 },
    { "精度", "precisions", 40 },
    { "主键", "primarykey", 40 },
    { "非空", "notnull", 40 },
    { "默认值", "defaultvalue", 60 },
    { "注释", "comment", 80 },
    { "真实主键", "isrealkey", 60 },
    { "自增id", "isaddone", 60 },
    { "新建时间", "iscreatetime", 60 },
    { "修改时间", "isupdatetime", 60 },
    { "校验重复", "checkduplication", 60 },
    { "根据主键校验", "checkbykey", 80 },
    { "状态", "isstatus", 40 },
    { "编码", "ischinese", 40 },
    { "筛选", "isfilter", 40 },
    { "顺序", "isorder", 40 },
    { "新建用户", "iscreateuser", 60 },
    { "修改用户", "isupdateuser", 60 },
    { "新建", "isnew", 40 },
    { "修改", "isupdate", 40 },
    { "删除", "isdelete", 40 },
    { "列表", "islist", 40 },
    { "信息", "isinfo", 40 },
    { "多选", "ismutiselect", 40 },
    { "多选条件", "mutiselectcondition", 60 },
    { "过滤区间", "filtercondition", 60 },
    { "取值", "dictionarycode", 140 },
    { "新建2", "isnew2", 40 },
    { "修改2", "isupdate2", 40 },
    { "列表2", "islist2", 40 },
} };

constexpr int kCode = 1, kName = 2, kType = 3, kLength = 4, kPrecision = 5, kKey = 6, kNotNull = 7,
              kDefault = 8, kComment = 9, kAddOne = 11;

// Only the ASCII letters change case; other letters stay as typed.
QString lowerAscii(const QString& s)
{
    QString r = s;
    // ASCII capitals and small letters lie 32 apart, as "A" 65 and "a" 97; QString::toLower would
    // also fold letters outside ASCII.
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return r;
}

// Expects a type already passed through sentType, since the comparison is case-sensitive.
bool isDateType(const QString& type)
{
    return type == QLatin1String("date") || type == QLatin1String("datetime")
        || type == QLatin1String("time");
}

// The code as the varchar messages show it.
QString shownCode(const QString& cell)
{
    return Trim(fn().filterEnterTab(fn().filterStrSql(cell)));
}

// The first pair i < j whose keys are equal and not empty, in the order a
// loop over i, then j, meets them: the j of the smallest i that has a later
// twin. -1 when there is none.
int firstDuplicate(const std::function<QString(int row)>& keyOf, int rowCount)
{
    // One pass with a hash avoids comparing each row with all later ones; only the first two rows
    // of a key matter for the answer.
    QHash<QString, std::pair<int, int>> seen; // key -> first row, second row
    seen.reserve(rowCount);
    for (int row = 0; row < rowCount; ++row) {
        const QString key = keyOf(row);
        if (key.isEmpty())
            continue;
        auto it = seen.find(key);
        if (it == seen.end())
            seen.insert(key, { row, -1 });
        else if (it->second < 0)
            it->second = row;
    }
    // A QHash has no dependable order, so the pair with the smallest first row is searched for.
    // Keys a, b, b, a give a -> (0, 3) and b -> (1, 2); the result is 3, not 2, because the first
    // a comes before the first b.
    int first = rowCount;
    int second = -1;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it->second >= 0 && it->first < first) {
            first = it->first;
            second = it->second;
        }
    return second;
}

} // namespace

const FieldColumn& fieldColumn(int col)
{
    // at() throws std::out_of_range for a bad column; a negative one turns into a huge index and
    // is refused the same way.
    return kColumns.at(std::size_t(col));
}

QString checkedColumns()
{
    // Has to name the same columns as isCheckColumn, which decides in fieldRow whether a cell goes
    // through emptyToN.
    return QStringLiteral("6,7,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,31,32,33");
}

bool isCheckColumn(int col)
{
    return col == kKey || col == kNotNull || (col >= 10 && col <= 27) || (col >= 31 && col <= 33);
}

QStringList cellsOf(const nlohmann::ordered_json& element)
{
    QStringList cells;
    cells.reserve(kFieldColumns);
    for (int col = 0; col < kFieldColumns; ++col) {
        const char* key = kColumns[std::size_t(col)].key;
        // Cells are appended in column order, so the index of a cell in the result equals its
        // column number.
        if (col == kName || col == kComment)
            cells << jsonDecoded(element, key);
        else if (col == kLength || col == kPrecision)
            cells << fn().zeroToEmpty(jsonText(element, key));
        else
            cells << jsonText(element, key);
    }
    return cells;
}

QString sentCode(const QString& cell)
{
    // The trim follows the filters, so blanks they leave at the ends are cut as well; the remove
    // below then takes the inner ones.
    QString code = Trim(fn().filterEnterTab(fn().filterStrSql(cell)));
    code.remove(QLatin1Char(' '));
    // An empty code has no first character to index.
    if (!code.isEmpty())
        code[0] = code[0].toUpper();
    return code;
}

QString sentType(const QString& cell)
{
    return Trim(lowerAscii(fn().filterStrSql(cell)));
}

QString codeKey(const QString& cell)
{
    // Codes are compared as they would be sent: "id" and "id " or "my field"
    // and "myfield" would reach the service as one code.
    return lowerAscii(sentCode(cell));
}

// `others` has to leave out the row that `code` comes from, or the code would match itself.
bool codeTaken(const QString& code, const QStringList& others)
{
    // An empty key is ruled out before the search, or two blank codes would count as a clash.
    const QString key = codeKey(code);
    return !key.isEmpty() && std::any_of(others.begin(), others.end(), [&](const QString& other) {
        return codeKey(other) == key;
    });
}

QString nameKey(const QString& cell)
{
    // "用户名" and "用户名 " reach the service as one name.
    return lowerAscii(Trim(fn().filterEnterTab(fn().filterStrSql(cell))));
}

bool nameTaken(const QString& name, const QStringList& others)
{
    const QString key = nameKey(name);
    return !key.isEmpty() && std::any_of(others.begin(), others.end(), [&](const QString& other) {
        return nameKey(other) == key;
    });
}

QString duplicateFieldText(const QString& shown)
{
    return QStringLiteral("字段重复：") + shown;
}

// Stops at the first failure, and each check covers all rows before the next one begins, so a
// duplicate name in row 5 is reported ahead of an empty type in row 0. Rows are not screened with
// sendsRow: an empty type is refused even in a row without code and name.
std::optional<CheckFailure> checkRows(const CellAt& cell, int rowCount, const QString& allFieldTypes)
{
    const TFormFunction& f = fn();
    // The later twin is the one reported, and the message shows its cell as typed, not the folded
    // key.
    if (const int j = firstDuplicate([&](int row) { return codeKey(cell(kCode, row)); }, rowCount); j >= 0)
        return CheckFailure { duplicateFieldText(cell(kCode, j)), j, kCode };
    if (const int j = firstDuplicate([&](int row) { return nameKey(cell(kName, row)); }, rowCount); j >= 0)
        return CheckFailure { duplicateFieldText(cell(kName, j)), j, kName };

    // The max keeps a negative count from turning into a huge size. The types are stored so that
    // the varchar pass need not filter the cells again.
    std::vector<QString> types(std::size_t(std::max(rowCount, 0)));
    for (int row = 0; row < rowCount; ++row) {
        const QString type = sentType(cell(kType, row));
        if (type.isEmpty())
            return CheckFailure { QStringLiteral("字段类型不能为空！"), row, kType };
        if (!f.inType(type, allFieldTypes))
            return CheckFailure { QStringLiteral("字段类型只能为：") + allFieldTypes, row, kType };
        types[std::size_t(row)] = type;
    }
    for (int row = 0; row < rowCount; ++row) {
        if (types[std::size_t(row)] != QLatin1String("varchar"))
            continue;
        const QString length = cell(kLength, row);
        const QString trimmed = Trim(length);
        // Blank and "0" are caught first to get a message of their own; the number test below then
        // judges the cell untrimmed.
        if (trimmed.isEmpty() || trimmed == QLatin1String("0"))
            return CheckFailure {
                QStringLiteral("varchar类型长度不能为空或0！") + shownCode(cell(kCode, row)), row, kLength
            };
        // A negative length passes IsNumeric but is no column length.
        if (!f.IsNumeric(length) || length.startsWith(QLatin1Char('-')))
            return CheckFailure { QStringLiteral("varchar类型长度只能是数字！") + shownCode(cell(kCode, row)),
                row, kLength };
    }
    const QString fieldKeys = QStringLiteral("desc");
    for (int row = 0; row < rowCount; ++row) {
        // Judged on the code as sent, so that "de sc" cannot become "Desc".
        const QString code = lowerAscii(sentCode(cell(kCode, row)));
        if (!code.isEmpty() && f.inType(code, fieldKeys))
            return CheckFailure { QStringLiteral("字段代码不能是数据库关键字！关键字有：") + fieldKeys, row,
                kCode };
    }
    return std::nullopt;
}

bool sendsRow(const CellAt& cell, int row)
{
    return !Trim(cell(kCode, row)).isEmpty() || !Trim(cell(kName, row)).isEmpty();
}

BatchRow fieldRow(const CellAt& cell, int row)
{
    const TFormFunction& f = fn();
    // Worked out before the loop because length and precision depend on it. A varchar with length
    // 50 and precision 2 sends its length from the cell but its precision as 0; a date sends 0 for
    // both.
    const QString type = sentType(cell(kType, row));
    BatchRow out;
    out.reserve(kFieldColumns - 1);
    for (int col = 1; col < kFieldColumns; ++col) {
        const QString text = cell(col, row);
        QString value;
        if (col == kCode)
            value = sentCode(text);
        else if (col == kName)
            value = Trim(f.filterEnterTab(f.filterStrSql(text)));
        else if (col == kType)
            value = type;
        else if (col == kLength)
            value = isDateType(type) ? QStringLiteral("0") : f.emptyToZero(text);
        else if (col == kPrecision)
            value = isDateType(type) || type == QLatin1String("varchar") ? QStringLiteral("0")
                                                                         : f.emptyToZero(text);
        else if (col == kDefault || col == kComment)
            value = f.filterStr_Json(text);
        else if (isCheckColumn(col))
            value = f.emptyToN(text);
        else
            value = f.filterStrSql(text); // conditions and value source
        // Each column from 1 to 33 adds one member, even when its value is empty, so the members
        // keep their number and order for every row.
        out.emplace_back(kColumns[std::size_t(col)].key, value);
    }
    return out;
}

QString createTableText(const QString& tableCode, const QString& tableName, const CellAt& cell, int rowCount)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList lines { QStringLiteral("drop table if exists ") + tableCode + QLatin1Char(';'), QString(),
        QStringLiteral("/*==============================================================*/"),
        QStringLiteral("/* Table: ") + tableCode + tableName + QStringLiteral("   */"),
        QStringLiteral("/*==============================================================*/"),
        QStringLiteral("create table ") + tableCode, QStringLiteral("(") };
    QStringList keys;
    for (int row = 0; row < rowCount; ++row) {
        // The main field grid has the same first ten columns.
        FField ff = cliptexts::gridField(cell, row);
        // Column 11 lies past the shared ten, so it is read here; only an exact "Y" counts.
        ff.isaddone = cell(kAddOne, row) == QLatin1String("Y");
        if (ff.isPrimarykey)
            keys << ff.sCode;
        lines << QStringLiteral("   ") + getCreateItem(ff);
    }
    // Every column line but the last ends with ","; with a key line the last
    // column line gets one too.
    const int firstColumn = 7;
    const int lastColumn = int(lines.size()) - 1;
    for (int i = firstColumn; i <= lastColumn; ++i)
        if (i < lastColumn || !keys.isEmpty())
            lines[i] += QLatin1Char(',');
    // Keys a and b give "primary key (a ,b)".
    if (!keys.isEmpty())
        lines << QStringLiteral("   primary key (") + keys.join(QStringLiteral(" ,")) + QLatin1Char(')');
    lines << QStringLiteral(");");
    return lines.join(crlf);
}

QString pickerCaption(int col)
{
    if (col == 17)
        return QStringLiteral("汉字");
    if (col == 30)
        return QStringLiteral("字典");
    return QString::fromUtf8(kColumns.at(std::size_t(col)).caption);
}

int pickerWidth(int col)
{
    // Column 30 is 140 wide in the field grid but 40 here.
    return col == 30 ? 40 : kColumns.at(std::size_t(col)).width;
}

QString pickerCheckedColumns()
{
    // The list of checkedColumns without 31 to 33, since the picker ends at column 30.
    return QStringLiteral("6,7,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27");
}

void pickIntoFieldRow(const QStringList& picked, QStringList& row)
{
    // A short row is padded first because row[col] needs an existing element. picked.value(col)
    // yields an empty string past the end, so a short pick blanks the target cells instead of
    // failing.
    while (row.size() < kFieldColumns)
        row << QString();
    for (int col = 1; col <= 30; ++col)
        row[col] = picked.value(col);
    row[31].clear();
    row[32].clear();
}

void pickIntoParamRow(const QStringList& picked, const QString& tableCode, QStringList& row)
{
    constexpr int kParamColumns = 37;
    while (row.size() < kParamColumns)
        row << QString();
    row[1] = picked.value(kCode);
    row[2].clear();
    row[3] = picked.value(kName);
    // The value column at 2 pushes columns 3 to 9 one place right. The table code at 11 and the
    // "N" at 12 then push columns 10 to 30 three places, so 10 lands in 13 and 30 in 33.
    for (int col = 3; col <= 9; ++col)
        row[col + 1] = picked.value(col);
    row[11] = tableCode;
    row[12] = QStringLiteral("N");
    for (int col = 10; col <= 30; ++col)
        row[col + 3] = picked.value(col);
}

bool valueApplies(const QString& rowCode, const QString& rowName, const QString& code, const QString& name)
{
    // The emptiness tests matter because contains is true for an empty string: an empty name would
    // match every row.
    return (!code.isEmpty() && rowCode == code) || (!name.isEmpty() && rowName.contains(name));
}

// The caller keeps `current` between calls, so repeating a search steps through the matches. Names
// ab, cd, ab searched for "ab" from -1 give 0, 2, -1 and then 0 again, since a miss makes the next
// call start from the top.
int searchNames(const QStringList& names, const QString& text, int& current)
{
    const QString wanted = Trim(text);
    if (!wanted.isEmpty())
        for (int i = current + 1; i < names.size(); ++i)
            if ((QLatin1Char(' ') + names[i]).contains(wanted, Qt::CaseSensitive)) {
                current = i;
                return i;
            }
    current = -1;
    return -1;
}

std::vector<int> sortedOrder(const QStringList& keys, bool ascending)
{
    std::vector<int> order(std::size_t(keys.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Folded once up front, so the comparisons need not build lower-cased strings again and again.
    QStringList folded;
    folded.reserve(keys.size());
    for (const QString& k : keys)
        folded << lowerAscii(k);
    // Both directions compare strictly, so equal keys keep their input order even when descending.
    // Keys b, A, a give 1, 2, 0 ascending and 0, 1, 2 descending; the results are indexes into
    // `keys`.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = folded[a].compare(folded[b]);
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

} // namespace fieldedit
