/*
 * Turns JSON replies of the service into rows of grid cells and holds the column layouts those
 * rows are shown in. applyColumns gives a grid its header and widths; the row builders then
 * deliver one string list per row, matched to the captions by position alone. storedRow goes the
 * other way, from a shown row back to the reply, by running the same builder again. The remaining
 * functions are small rules on widths, sub-pages, test data, menu items and the request address,
 * each working from its arguments.
 */
#include "mainwindow/GridPages.h"

#include "service/JsonText.h"

#include "controls/UnitDataGrid.h"
#include "platform/Trim.h"
#include "service/UnitFunction.h"

#include <algorithm>

namespace gridpages {

namespace {

// The shared text routines keep no state; one holder serves every call.
const TFormFunction& fn()
{
    static const TFormFunction f;
    return f;
}

QString decoded(const Json& object, const char* key)
{
    return jsonDecoded(object, key);
}

// The shape of every time stamp the service sends.
constexpr const char* kTimeSample = "2024-04-20 10:00:00";
// The widest text the check view's type column shows: "int" or "bigint" come
// in the case the field was saved with.
constexpr const char* kWidestIntType = "BIGINT";

// The eight columns match a row of parameterRows: its number, then the seven fields. These lists
// are built during static initialization and copied by mainGridLayouts(), so that function must
// not be called from another file's static initializer.
const GridColumns kParamPostColumns { { "id", 0 }, { "参数", 180 }, { "值", 280 }, { "说明", 280 },
    { "类型", 80 }, { "取值", 120 }, { "编码", 40 }, { "修改时间", 120, kTimeSample } };
const GridColumns kParamGetColumns { { "id", 0 }, { "参数", 200 }, { "值", 280 }, { "说明", 280 },
    { "类型", 80 }, { "取值", 120 }, { "编码", 40 }, { "修改时间", 120, kTimeSample } };
const GridColumns kTestDataColumns { { "id", 0 }, { "代码", 80 }, { "名称", 80 } };

} // namespace

const GridColumns& dbNormalColumns()
{
    // Same order as the first list in dbFieldRow; a column added or moved here has to change there
    // too.
    static const GridColumns c { { "id", 0 }, { "代码", 136 }, { "名称", 136 }, { "类型", 80 },
        { "长度", 60 }, { "精度", 60 }, { "主键", 40 }, { "非空", 40 }, { "默认值", 80 }, { "注释", 280 },
        { "取值", 120 }, { "修改时间", 120, kTimeSample } };
    return c;
}

const GridColumns& dbCheckColumns()
{
    // Paired by position with the 18 cells of the check branch in dbFieldRow. The captions for
    // code, name and type each occur twice, so a column can be told apart only by its index.
    static const GridColumns c { { "id", 0 }, { "代码", 136 }, { "取值", 136 },
        { "类型", 30, kWidestIntType }, { "名称", 80 }, { "筛选", 40 }, { "类型", 60 }, { "长度", 40 },
        { "编码", 40 }, { "验重", 40 }, { "新建", 40 }, { "代码", 136 }, { "修改", 40 }, { "名称", 136 },
        { "列表2", 40 }, { "列表", 60 }, { "信息", 40 }, { "删除", 40 } };
    return c;
}

const GridColumns& dictColumns()
{
    static const GridColumns c { { "id", 0 }, { "代码", 80 }, { "名称", 320 }, { "说明", 500 },
        { "修改时间", 120, kTimeSample } };
    return c;
}

const GridColumns& dictOtherColumns()
{
    static const GridColumns c { { "id", 0 }, { "表代码", 100 }, { "id字段", 100 }, { "name字段", 100 },
        { "where", 128 }, { "说明", 128 }, { "修改时间", 120, kTimeSample } };
    return c;
}

const std::vector<GridLayout>& mainGridLayouts()
{
    // The field grid starts with its normal layout and the dictionary grid with its static one;
    // their alternative layouts are not in this list.
    static const std::vector<GridLayout> layouts {
        { "gridDb", "PanelDb", "PopupMenuGridDb", dbNormalColumns() },
        { "gridDataDictionary", "PanelDictionary", "PopupMenuGridDictionary", dictColumns() },
        { "gridErrorCode", "PanelErrorCode", "PopupMenuGridErrorCode",
            { { "id", 0 }, { "错误码", 120 }, { "说明", kKeepWidth } } },
        { "gridPrompt", "PanelPrompt", "PopupMenuGridPrompt",
            { { "id", 0 }, { "提示码", 80 }, { "提示标题", 260 }, { "提示内容", kKeepWidth } } },
        { "gridParamPost", "PanelParamPost", "PopupMenuInterfaceParam", kParamPostColumns },
        { "gridParamGet", "PanelParamGet", "PopupMenuInterfaceParam", kParamGetColumns },
        { "gridHeaders", "PanelHeaders", "PopupMenuInterfaceParam", kParamGetColumns },
        { "gridInterfacesMoni", "PanelInterfacesDebug", "PopupMenuInterfaceMoni",
            { { "id", 0 }, { "名称", 200 }, { "条件表达式", 200 }, { "返回值", kKeepWidth } } },
        { "gridInterfacesTestData", "PanelTest", "", kTestDataColumns },
        { "gridDbTestData", "PanelDbTestData", "PopupMenuGridDbTest", kTestDataColumns },
    };
    return layouts;
}

const GridLayout* mainGridLayout(const QString& grid)
{
    // The pointer returned leads into the static list, so it stays valid while the program runs
    // and must not be freed.
    for (const GridLayout& l : mainGridLayouts())
        if (grid == QLatin1String(l.grid))
            return &l;
    return nullptr;
}

void applyColumns(TJStringDataGrid& grid, const GridColumns& columns)
{
    grid.setRowColCount(2, int(columns.size()));
    grid.setRowHeights(0, kHeaderHeight);
    for (int c = 0; c < int(columns.size()); ++c) {
        const QString caption = QString::fromUtf8(columns[c].caption);
        grid.setCells(c, 0, caption);
        // Has to come before the width is set: widthShowing returns values of 0 or less unchanged,
        // so -1 would reach the grid as a real width.
        if (columns[c].width == kKeepWidth)
            continue;
        QStringList texts { caption };
        if (columns[c].shows)
            texts << QString::fromUtf8(columns[c].shows);
        // The entry's width is a minimum: a time column of 120 whose sample needs 134 pixels gets
        // 134.
        grid.setColWidths(c, widthShowing(grid, columns[c].width, texts));
    }
}

int widthShowing(const TJStringDataGrid& grid, int width, const QStringList& texts)
{
    // A hidden column stays hidden.
    if (width <= 0)
        return width;
    for (const QString& t : texts)
        width = std::max(width, grid.widthToShow(t));
    return width;
}

int fittedWidth(int panelWidth, const std::vector<int>& otherWidths, int margin)
{
    int w = panelWidth - margin;
    for (int o : otherWidths)
        w -= o;
    // With a panel of 800, other columns of 0 and 120 and a margin of 20 the result is 660; with a
    // panel of 100 the sum is -40 and the minimum of 20 applies.
    return std::max(kMinFittedWidth, w);
}

int shrinkWidth(int width, bool shrinked)
{
    // Undoes the narrowing below: 80 narrows to 34, and 34 widens to 80 again. An odd width comes
    // back one off, as 81 goes to 34 and then to 80. A hidden column goes from 0 to -6 and back to
    // 0.
    if (shrinked)
        return 2 * width + 12;
    // Half of the width to the nearest integer, a half going to the even one.
    int half = width / 2;
    // Division truncates toward zero, so an odd half steps one away from zero: 83 gives 41 and
    // then 42, while 81 stays at 40.
    if (width % 2 != 0 && half % 2 != 0)
        half += width > 0 ? 1 : -1;
    return half - 6;
}

QString text(const Json& object, const char* key)
{
    return jsonText(object, key);
}

const Json* dataArray(const Json* reply)
{
    if (!reply || !reply->is_object())
        return nullptr;
    const auto it = reply->find("data");
    // Points into the reply itself, so it is good only as long as the caller keeps that reply
    // alive and unchanged.
    return it != reply->end() && it->is_array() ? &*it : nullptr;
}

const Json* listRows(const Json* reply)
{
    const Json* data = dataArray(reply);
    if (!data)
        return nullptr;
    // One bad row rejects the whole list, which keeps list index and grid row in step. An empty
    // array passes: it is a list with no rows, not a failed load.
    for (const Json& row : *data)
        if (!row.is_object())
            return nullptr;
    return data;
}

QStringList dbFieldRow(const Json& field, bool check)
{
    const TFormFunction& f = fn();
    const QString type = text(field, "datatype");
    if (!check)
        return { text(field, "id"), text(field, "code"), decoded(field, "name"), type,
            f.zeroToEmpty(text(field, "length")), f.zeroToEmpty(text(field, "precisions")),
            f.NToEmpty(text(field, "primarykey")), f.NToEmpty(text(field, "notnull")),
            text(field, "defaultvalue"), decoded(field, "comment"), text(field, "dictionarycode"),
            text(field, "updatetime") };
    // Lower case serves the comparison only; the cell keeps the type as saved. "BigInt" therefore
    // fills column 3 as "BigInt", while "varchar" leaves that column empty.
    const QString lower = type.toLower();
    const bool integer = lower == QLatin1String("int") || lower == QLatin1String("bigint");
    return { text(field, "id"), text(field, "code"), text(field, "dictionarycode"),
        integer ? type : QString(), decoded(field, "name"), f.NToEmpty(text(field, "isfilter")),
        f.zeroToEmpty(type), f.zeroToEmpty(text(field, "length")), f.NToEmpty(text(field, "ischinese")),
        f.NToEmpty(text(field, "checkduplication")), f.NToEmpty(text(field, "isnew")), text(field, "code"),
        f.NToEmpty(text(field, "isupdate")), decoded(field, "name"), f.NToEmpty(text(field, "islist2")),
        f.NToEmpty(text(field, "islist")), f.NToEmpty(text(field, "isinfo")),
        f.NToEmpty(text(field, "isdelete")) };
}

QString fieldListLine(const Json& fields)
{
    QStringList codes;
    if (fields.is_array())
        for (const Json& field : fields)
            codes << text(field, "code");
    return QStringLiteral("复制字段列表：") + codes.join(QStringLiteral(", "));
}

bool valueSourceIsDictionary(const QString& valueSource)
{
    const QString s = valueSource.trimmed();
    // "sex" and "a.b.c" name a dictionary, "user.id" does not. Trimming first makes a source of
    // blanks count as empty.
    return !s.isEmpty() && s.count(QLatin1Char('.')) != 1;
}

QString dictionaryValuesText(const Json* reply)
{
    QStringList lines { QStringLiteral("对应的字典值：") };
    if (reply) {
        // A reply without values shows nothing, not even the heading.
        const Json* data = dataArray(reply);
        if (!data || data->empty())
            return {};
        for (const Json& row : *data)
            lines << text(row, "code") + QLatin1Char(' ') + decoded(row, "name");
    }
    return lines.join(QLatin1Char('\n'));
}

QStringList dictionaryValueRow(const Json& value)
{
    return { text(value, "id"), text(value, "code"), decoded(value, "name"), decoded(value, "descs"),
        text(value, "updatetime") };
}

// Column 0 is the constant "1" in each of these rows, so the id check of storedRow shows here only
// that the row is filled, not which row it is.
QStringList dictionaryOtherRow(const Json& row)
{
    // The name field goes out encoded; the page shows it as the definition
    // dialog and editor do.
    return { QStringLiteral("1"), text(row, "tablecode"), text(row, "tableid"),
        decodedWhenEncoded(text(row, "tablename")), decoded(row, "tablewhere"), decoded(row, "descs"),
        text(row, "updatetime") };
}

QStringList errorCodeRow(const Json& row)
{
    return { text(row, "id"), text(row, "code"), decoded(row, "descs") };
}

QStringList promptRow(const Json& row)
{
    return { text(row, "id"), text(row, "code"), decoded(row, "name"), decoded(row, "descs") };
}

QStringList mockReplyRow(const Json& row)
{
    return { text(row, "id"), decoded(row, "name"), decoded(row, "expressions"),
        decoded(row, "returnvalue") };
}

StoredRow storedRow(const Json* reply, int row, const QString& shownId, QStringList (*rowOf)(const Json&))
{
    StoredRow out;
    const Json* rows = listRows(reply);
    if (!rows)
        return out;
    // Set before the checks below, so that each early return from here on reports `missing`
    // together with the row count.
    out.state = StoredRow::State::missing;
    out.rows = int(rows->size());
    // Grid row 0 is the header, so grid row 1 is list index 0. An empty id cell means a blank row,
    // which has nothing stored behind it.
    if (row < 1 || row > out.rows || shownId.isEmpty())
        return out;
    QStringList cells = rowOf((*rows)[std::size_t(row - 1)]);
    // Relies on `rowOf` putting the id in cell 0. The list may have been replaced since the grid
    // was filled, and then the same position can hold another record.
    if (cells.isEmpty() || cells.front() != shownId)
        return out;
    out.state = StoredRow::State::found;
    out.cells = std::move(cells);
    return out;
}

std::vector<QStringList> parameterRows(const QString& decodedText)
{
    // Entries split by "&", each trimmed, then seven fields split by ",",
    // each trimmed, missing ones empty. Split once: long lists stay linear.
    const TFormFunction& f = fn();
    const QStringList entries = decodedText.split(QLatin1Char('&'));
    std::vector<QStringList> rows;
    rows.reserve(entries.size());
    for (const QString& entry : entries) {
        // "a,1&b" gives the rows "1", "a", "1" and "2", "b", each padded with empty cells to
        // eight. Fields after the seventh are dropped.
        const QStringList fields = Trim(entry).split(QLatin1Char(','));
        QStringList row { QString::number(rows.size() + 1) };
        for (int field = 0; field < 7; ++field)
            row << (field < fields.size() ? Trim(fields[field]) : QString());
        // Index 6 is the sixth field, the encode flag, because column 0 holds the row number.
        row[6] = f.NToEmpty(row[6]);
        rows.push_back(row);
    }
    return rows;
}

int parameterSubPage(int current, const QString& decodedPost, const QString& decodedGet, bool autoChange)
{
    if (!autoChange)
        return current;
    if (current == 0 && !decodedPost.isEmpty())
        current = 1;
    // Sees the result of the step above: from 0 with both kinds present the page goes to 1 and
    // back to 0, so GET wins. With POST alone it ends on 1.
    if (current == 1 && !decodedGet.isEmpty())
        current = 0;
    return current;
}

// Works out the target columns from the first record, then places all items by position. Codes
// "id", "name" and items id, Name, id, Name give targets 1 and 2, and two records on sheet rows 2
// and 3.
TestDataSheet placeTestData(const QStringList& fieldCodes, const std::vector<TestDataItem>& items)
{
    TestDataSheet sheet { 3, {}, {} };
    if (items.empty() || items.front().fieldName.isEmpty())
        return sheet;

    // The record's shape: the target column of each item of the first record.
    // Two codes of one table may differ in letter case only: each keeps its
    // own values.
    const QString first = items.front().fieldName;
    std::vector<int> targets;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && items[i].fieldName == first)
            break;
        // indexOf gives -1 for an unknown code, so 0 stands for no column; column 0 is never a
        // target.
        targets.push_back(int(fieldCodes.indexOf(items[i].fieldName)) + 1);
    }
    // A second pass, because all exact matches must be known first. With codes "Name", "name" and
    // items "NAME", "name", the exact item holds column 2 and "NAME" gets column 1.
    for (size_t i = 0; i < targets.size(); ++i) {
        if (targets[i] > 0)
            continue;
        const QString name = items[i].fieldName.toUpper();
        for (int c = 0; c < fieldCodes.size(); ++c)
            if (fieldCodes[c].toUpper() == name
                && std::find(targets.begin(), targets.end(), c + 1) == targets.end()) {
                targets[i] = c + 1;
                break;
            }
    }

    // At least 1, since the first item always adds a target, so the divisions below are defined.
    const int s = int(targets.size());
    const int n = int(items.size());
    // Rounded up so that a short last record keeps its row: 5 items in records of 2 make 3 records
    // and 5 rows.
    sheet.rowCount = (n + s - 1) / s + 2;
    sheet.cells.reserve(items.size());
    sheet.unshown.resize(std::size_t((n + s - 1) / s));
    // The column follows from the item's position in its record, not from its own name, so later
    // records must have the length and order of the first.
    for (int i = 0; i < n; ++i)
        if (targets[i % s] > 0)
            sheet.cells.push_back({ targets[i % s], 2 + i / s, items[i].value });
        else
            sheet.unshown[std::size_t(i / s)].push_back(items[i]);
    return sheet;
}

bool dbTestEditVisible(bool hasU, int tableSubPage)
{
    // Without the right the items disappear on sub-page 2 only; tableViewEditVisible is the mirror
    // case, where they remain on sub-page 2 only.
    return hasU || tableSubPage != 2;
}

bool tableViewEditVisible(bool hasU, int tableSubPage)
{
    return hasU || tableSubPage == 2;
}

bool dictionaryItemsVisible(bool hasU, bool nodeSelected, int nodeImage)
{
    // A selected node with image 0 hides the items even from a user with the right; with no node
    // selected the right alone decides.
    if (nodeSelected && nodeImage == 0)
        return false;
    return hasU;
}

bool documentEditVisible(bool hasU, bool nodeSelected, int nodeImage)
{
    // Unlike the dictionary rule, this one needs a selected node.
    return nodeSelected && nodeImage != 0 && hasU;
}

QString requestUrl(const QString& address, const QString& method, const QString& path, const QString& code,
    const std::vector<std::pair<QString, QString>>& getRows)
{
    QString query;
    // Tested before the method, so a mock address drops the GET parameters as well.
    if (address.contains(QLatin1String("/qzmoni"))) {
        query = QStringLiteral("qztest=1");
    } else if (method == QLatin1String("GET")) {
        for (const auto& [name, value] : getRows) {
            const QString encoded = fn().encodeChineseStr(value);
            if (encoded.isEmpty())
                continue;
            // Looks at the text built so far, not at the row index, so a skipped first row leaves
            // no leading "&".
            if (!query.isEmpty())
                query += QLatin1Char('&');
            query += name + QLatin1Char('=') + encoded;
        }
    }
    if (!query.trimmed().isEmpty())
        query.prepend(QLatin1Char('?'));
    // The parts are joined without separators, so any slash between them must already be in the
    // strings.
    return address + path + code + query;
}

} // namespace gridpages
