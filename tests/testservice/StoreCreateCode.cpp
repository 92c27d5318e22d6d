// Demo fields of the tables the code generator has nothing to work on
// otherwise: the order items and the log carry the generation flags (keys,
// create time and user, filters, a dictionary field, validity and order).
#include "testservice/DemoProject.h"
#include "testservice/StoreArea.h"

namespace testservice {
namespace {

using Json = nlohmann::ordered_json;

// The flag members of a field row, in the order FieldsList answers them.
const char* const kFlags[] = { "isrealkey", "isaddone", "iscreatetime", "isupdatetime", "checkduplication",
    "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser", "isupdateuser", "isnew",
    "isupdate", "isdelete", "islist", "isinfo", "ismutiselect" };

Json field(int id, const char* code, const char* name, const char* type, const char* length, bool key,
    std::initializer_list<const char*> flags, const char* dictionary = "")
{
    Json f { { "id", std::to_string(id) }, { "code", code },
        { "name", Store::encode(QString::fromUtf8(name)).toStdString() }, { "datatype", type },
        { "length", length }, { "precisions", "0" }, { "primarykey", key ? "Y" : "N" },
        { "notnull", key ? "Y" : "N" }, { "defaultvalue", "" }, { "comment", "" } };
    for (const char* flag : kFlags) {
        bool on = false;
        for (const char* set : flags)
            on = on || !qstrcmp(set, flag);
        f[flag] = on ? "Y" : "N";
    }
    f["mutiselectcondition"] = "";
    f["filtercondition"] = "";
    f["dictionarycode"] = dictionary;
    f["isnew2"] = "N";
    f["isupdate2"] = "N";
    f["islist2"] = "N";
    f["updatetime"] = "2024-04-20 10:00:00";
    return f;
}

void seed(Store& store)
{
    const QString project = demo::kProjectCode;
    store.setList(project, QStringLiteral("FieldsList/103"),
        Json::array({
            field(1031, "id", "编号", "bigint", "0", true, { "isrealkey", "isaddone", "isdelete", "isinfo" }),
            field(1032, "order_id", "订单", "bigint", "0", false,
                { "isnew", "isupdate", "islist", "isinfo", "isfilter" }),
            field(1033, "product_name", "商品名称", "varchar", "64", false,
                { "isnew", "isupdate", "islist", "isinfo", "isfilter", "checkduplication" }),
            field(1034, "state", "状态", "int", "0", false, { "isnew", "isupdate", "islist", "isinfo" },
                "orderstate"),
            field(1035, "IsValid", "是否有效", "int", "0", false, { "isstatus", "islist" }),
            field(1036, "OrderNumber", "顺序号", "int", "0", false, { "isorder", "islist" }),
            field(1037, "createtime", "创建时间", "datetime", "0", false,
                { "iscreatetime", "isnew", "islist", "isinfo", "isfilter" }),
            field(
                1038, "createuser", "创建人", "varchar", "32", false, { "iscreateuser", "isnew", "isinfo" }),
        }));
    store.setList(project, QStringLiteral("FieldsList/104"),
        Json::array({
            field(1041, "id", "编号", "bigint", "0", true, { "isrealkey", "isaddone", "isdelete", "isinfo" }),
            field(1042, "content", "内容", "varchar", "255", false, { "islist", "isinfo" }),
            field(1043, "createtime", "记录时间", "datetime", "0", false,
                { "iscreatetime", "isnew", "islist", "isinfo", "isfilter" }),
            field(
                1044, "createuser", "操作人", "varchar", "32", false, { "iscreateuser", "isnew", "islist" }),
            field(1045, "IsValid", "是否有效", "int", "0", false, { "isstatus" }),
        }));
}

} // namespace

StoreArea createCodeArea()
{
    return { "createcode", nullptr, seed };
}

} // namespace testservice
