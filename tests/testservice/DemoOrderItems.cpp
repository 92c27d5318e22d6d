/*
 * Fills the order-item table of the demo project with field definitions and two test records.
 * kFields is the single source: fieldRow turns each entry into a full JSON row, and the record
 * cells take their field names from the same array by position. Both lists go straight into the
 * project's list map under table id 103, so the project must already be in the store.
 */
#include "testservice/DemoOrderItems.h"

#include "testservice/DemoProject.h"

namespace testservice {
namespace demo {

namespace {

using Json = nlohmann::ordered_json;

// A compact form of one field row. The members are plain text because the JSON rows carry numbers
// and flags as strings too; a field without a length, such as "remark", has "" there.
struct DemoField {
    const char* code;
    const char* name;
    const char* type;
    const char* length;
    const char* precisions;
    const char* defaultValue;
    const char* source; // the value source ("dictionarycode")
    // primarykey and notnull are given here as well, although they are not in kFlags: fieldRow
    // places them earlier in the row.
    const char* flags; // the flags set to "Y", blank-separated
};

// The yes/no flags between "comment" and "mutiselectcondition", in the order
// FieldsList answers them.
const char* const kFlags[] = { "isrealkey", "isaddone", "iscreatetime", "isupdatetime", "checkduplication",
    "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser", "isupdateuser", "isnew",
    "isupdate", "isdelete", "islist", "isinfo", "ismutiselect" };

// One field for each way the test-data generator picks a value (a fixed
// code, a table or dictionary pool, a number, ranges by type, the row
// number, each type's default), carrying the flags the code generator reads:
// the auto-numbered key, create time and user, a time filter, a dictionary
// field, validity and an order number.
const DemoField kFields[] = {
    { "id", "编号", "bigint", "0", "0", "", "", "primarykey notnull isrealkey isaddone isdelete isinfo" },
    { "flowstatus", "流程状态", "int", "0", "0", "", "", "islist isinfo" },
    { "orgid", "机构", "varchar", "32", "0", "1", "", "isnew" },
    { "user_id", "用户", "bigint", "0", "0", "", "t_user.id", "notnull isnew isupdate islist isinfo" },
    { "state", "状态", "int", "0", "0", "", "orderstate", "isnew isupdate islist isinfo isfilter" },
    { "unit", "单位", "int", "0", "0", "", "3", "isnew isupdate" },
    { "quantity", "数量", "int", "0", "0", "", "1-10", "notnull isnew isupdate islist isinfo" },
    { "price", "单价", "decimal", "10", "2", "", "5-50", "notnull isnew isupdate islist isinfo" },
    { "ship_time", "发货时间", "datetime", "0", "0", "", "1-3", "isupdate islist isinfo isfilter" },
    { "create_time", "创建时间", "datetime", "0", "0", "", "", "iscreatetime isnew islist isinfo" },
    { "deliver_date", "交付日期", "date", "0", "0", "", "", "isnew isupdate isinfo" },
    { "goods_name", "商品名", "varchar", "100", "0", "", "", "ischinese isnew isupdate islist isinfo" },
    { "sku", "货号", "varchar", "32", "0", "", "", "isnew isupdate islist isinfo" },
    { "stock", "库存", "int", "11", "0", "", "", "isinfo" },
    { "amount", "金额", "decimal", "12", "2", "", "", "islist isinfo" },
    { "remark", "备注", "text", "", "", "", "", "isnew isupdate isinfo" },
    { "create_user", "创建人", "varchar", "32", "0", "", "", "iscreateuser isnew islist" },
    { "IsValid", "是否有效", "int", "0", "0", "1", "", "isstatus isnew" },
    { "ordernumber", "排序号", "int", "0", "0", "", "", "isorder isnew" },
};
// Sizes each test record. A record with too many values does not compile; one with too few is
// padded with null pointers, which end up as empty values, so a new field needs a value in both
// records.
constexpr std::size_t kFieldCount = std::size(kFields);

// Ordered JSON keeps insertion order, so the order of the statements below is the order of the
// keys in the answer. Only the name and the value source go through Store::encode; code, type,
// length and default are stored as written.
Json fieldRow(int id, const DemoField& f)
{
    // Splitting into whole words makes the lookup exact: "isnew" in the list does not also switch
    // on "isnew2".
    const QStringList set = QString::fromLatin1(f.flags).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    auto flag = [&](const char* key) { return set.contains(QLatin1String(key)) ? "Y" : "N"; };
    Json row { { "id", std::to_string(id) }, { "code", f.code },
        { "name", s(Store::encode(QString::fromUtf8(f.name))) }, { "datatype", f.type },
        { "length", f.length }, { "precisions", f.precisions }, { "primarykey", flag("primarykey") },
        { "notnull", flag("notnull") }, { "defaultvalue", f.defaultValue }, { "comment", "" } };
    for (const char* key : kFlags)
        row[key] = flag(key);
    row["mutiselectcondition"] = "";
    row["filtercondition"] = "";
    row["dictionarycode"] = s(Store::encode(QString::fromUtf8(f.source)));
    // No entry in kFields names these three, so they come out as "N" throughout.
    for (const char* key : { "isnew2", "isupdate2", "islist2" })
        row[key] = flag(key);
    row["updatetime"] = "2024-04-20 10:00:00";
    return row;
}

} // namespace

void seedOrderItems(Store& store)
{
    // Without the demo project there is nowhere to put the lists, and the function returns without
    // changing anything.
    StoreProject* project = store.project(demo::kProjectCode);
    if (!project)
        return;
    Json fields = Json::array();
    // Ids follow the order of kFields, from 10301 for "id" to 10319 for "ordernumber". Inserting a
    // field in the middle shifts the ids after it.
    int id = 10301;
    for (const DemoField& f : kFields)
        fields.push_back(fieldRow(id++, f));
    // Assignment replaces an earlier list under this key, so seeding again does not add
    // duplicates.
    project->lists[QStringLiteral("FieldsList/103")] = fields;
    const char* const records[][kFieldCount] = {
        { "1", "0", "1", "1", "0", "", "2", "12.5", "2026-01-02 10:00:00", "2026-01-01 09:00:00",
            "2026-01-05", "苹果", "A-100", "20", "25", "", "demo", "1", "1" },
        { "2", "1", "1", "2", "1", "", "1", "8", "2026-01-03 11:00:00", "2026-01-02 09:30:00", "2026-01-06",
            "香蕉", "B-200", "35", "8", "", "demo", "1", "2" },
    };
    Json cells = Json::array();
    for (const auto& record : records)
        for (std::size_t i = 0; i < kFieldCount; ++i)
            cells.push_back({ { "fieldname", kFields[i].code },
                { "fieldvalue", s(Store::encode(QString::fromUtf8(record[i]))) } });
    // The list is flat: 2 records of 19 fields give 38 cells, with no record number in them. Only
    // the order tells the records apart, so each must contribute its cells in full and in field
    // order.
    project->lists[QStringLiteral("DbTestDataList/103")] = cells;
}

} // namespace demo
} // namespace testservice
