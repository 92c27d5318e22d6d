#include "testservice/DemoOrderItems.h"

#include "testservice/DemoProject.h"

namespace testservice {
namespace demo {

namespace {

using Json = nlohmann::ordered_json;

std::string s(const QString& text)
{
    return text.toStdString();
}

} // namespace

void seedOrderItems(Store& store)
{
    StoreProject* project = store.project(demo::kProjectCode);
    if (!project)
        return;
    struct DemoField {
        const char* code;
        const char* name;
        const char* type;
        const char* source;
        const char* addone;
        const char* chinese;
    };
    const DemoField demoFields[] = {
        { "id", "编号", "bigint", "", "Y", "N" },
        { "flowstatus", "流程状态", "int", "", "N", "N" },
        { "orgid", "机构", "varchar", "", "N", "N" },
        { "user_id", "用户", "bigint", "t_user.id", "N", "N" },
        { "state", "状态", "int", "orderstate", "N", "N" },
        { "unit", "单位", "int", "3", "N", "N" },
        { "quantity", "数量", "int", "1-10", "N", "N" },
        { "price", "单价", "decimal", "5-50", "N", "N" },
        { "ship_time", "发货时间", "datetime", "1-3", "N", "N" },
        { "create_time", "创建时间", "datetime", "", "N", "N" },
        { "deliver_date", "交付日期", "date", "", "N", "N" },
        { "goods_name", "商品名", "varchar", "", "N", "Y" },
        { "sku", "货号", "varchar", "", "N", "N" },
        { "stock", "库存", "int", "", "N", "N" },
        { "amount", "金额", "decimal", "", "N", "N" },
        { "remark", "备注", "text", "", "N", "N" },
    };
    Json fields = Json::array();
    int id = 10301;
    for (const DemoField& f : demoFields) {
        Json field { { "id", s(QString::number(id++)) } };
        for (const char* key : { "length", "precisions", "notnull", "defaultvalue", "comment" })
            field[key] = "";
        field["code"] = f.code;
        field["name"] = s(Store::encode(QString::fromUtf8(f.name)));
        field["datatype"] = f.type;
        field["dictionarycode"] = s(Store::encode(QString::fromUtf8(f.source)));
        field["isaddone"] = f.addone;
        field["ischinese"] = f.chinese;
        field["primarykey"] = f.addone;
        field["updatetime"] = "2024-04-20 10:00:00";
        fields.push_back(field);
    }
    project->lists[QStringLiteral("FieldsList/103")] = fields;
    const char* const records[][16] = {
        { "1", "0", "1", "1", "0", "", "2", "12.5", "2026-01-02 10:00:00", "2026-01-01 09:00:00",
            "2026-01-05", "苹果", "A-100", "20", "25", "" },
        { "2", "1", "1", "2", "1", "", "1", "8", "2026-01-03 11:00:00", "2026-01-02 09:30:00", "2026-01-06",
            "香蕉", "B-200", "35", "8", "" },
    };
    Json cells = Json::array();
    for (const auto& record : records)
        for (std::size_t i = 0; i < std::size(demoFields); ++i)
            cells.push_back({ { "fieldname", demoFields[i].code },
                { "fieldvalue", s(Store::encode(QString::fromUtf8(record[i]))) } });
    project->lists[QStringLiteral("DbTestDataList/103")] = cells;
}

} // namespace demo
} // namespace testservice
