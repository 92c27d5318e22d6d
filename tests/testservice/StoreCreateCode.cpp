// Demo fields of a table the code generator has nothing to work on
// otherwise: the log carries the generation flags (key, create time and user,
// a time filter, validity).
#include "testservice/DemoProject.h"
#include "testservice/StoreArea.h"

namespace testservice {
namespace create_code_area {

using Json = nlohmann::ordered_json;

// The flag members of a field row, in the order FieldsList answers them.
const char* const kFlags[] = { "isrealkey", "isaddone", "iscreatetime", "isupdatetime", "checkduplication",
    "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser", "isupdateuser", "isnew",
    "isupdate", "isdelete", "islist", "isinfo", "ismutiselect" };

Json field(int id, const char* code, const char* name, const char* type, const char* length, bool key,
    std::initializer_list<const char*> flags)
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
    f["dictionarycode"] = "";
    f["isnew2"] = "N";
    f["isupdate2"] = "N";
    f["islist2"] = "N";
    f["updatetime"] = "2024-04-20 10:00:00";
    return f;
}

void seed(Store& store)
{
    const QString project = demo::kProjectCode;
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

} // namespace create_code_area

StoreArea createCodeArea()
{
    return { "createcode", nullptr, create_code_area::seed };
}

} // namespace testservice
