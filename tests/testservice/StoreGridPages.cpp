/*
 * Maps a grid page's list operation and its parameters to the path of a stored list, and fills
 * such lists with demo data. A path is the operation, a slash and the value of one key parameter,
 * as in FieldsList/101. The seeding writes the same form by hand, so a change to the path format
 * must be made on both sides. Small builders turn literals into JSON rows, with display texts
 * passed through enc, and seedGridPages hands each finished list to the store under the given
 * project code.
 */
#include "testservice/StoreGridPages.h"

namespace testservice {

// With tableid=101, DbTestDataList gives DbTestDataList/101. An empty optional means the operation
// is not one of these lists.
std::optional<QString> gridPagesListPath(const QString& op, const std::map<QString, QString>& params)
{
    // Two operations can read the same dictionary: one names it by id, the ByCode one by its code.
    // An operation missing from this table gets no path.
    static const std::map<QString, QString> keys {
        { QStringLiteral("FieldsList"), QStringLiteral("tableid") },
        { QStringLiteral("DbTestDataList"), QStringLiteral("tableid") },
        { QStringLiteral("InterfacesList"), QStringLiteral("interfaceid") },
        { QStringLiteral("InterfacesDebugList"), QStringLiteral("interfaceid") },
        { QStringLiteral("DataDictionaryValueList"), QStringLiteral("datadictionaryid") },
        { QStringLiteral("DataDictionaryValueListOther"), QStringLiteral("datadictionaryid") },
        { QStringLiteral("DataDictionaryValueListByCode"), QStringLiteral("code") },
    };
    const auto key = keys.find(op);
    if (key == keys.end())
        return std::nullopt;
    const auto value = params.find(key->second);
    // A missing parameter still gives a path, ending in the slash, so the operation counts as
    // known.
    return op + QLatin1Char('/') + (value == params.end() ? QString() : value->second);
}

namespace demo {
namespace {

using json = nlohmann::ordered_json;

// The dictionary argument names a value source: a dictionary code such as sex, or a table and
// column such as t_user.id. Empty means none.
json field(int id, const char* code, const char* name, const char* type, const char* length,
    const char* primaryKey, const char* notNull, const char* comment, const char* dictionary)
{
    // Numbers and flags are stored as strings. checkduplication repeats primaryKey, so the key
    // column is the one marked for the duplicate check.
    json f { { "id", std::to_string(id) }, { "code", code }, { "name", enc(name) }, { "datatype", type },
        { "length", length }, { "precisions", "0" }, { "primarykey", primaryKey }, { "notnull", notNull },
        { "defaultvalue", "" }, { "comment", enc(comment) }, { "dictionarycode", dictionary },
        { "updatetime", "2024-04-20 10:00:00" }, { "isfilter", "N" }, { "ischinese", "N" },
        { "checkduplication", primaryKey }, { "isnew", "Y" }, { "isupdate", "Y" }, { "islist2", "N" },
        { "islist", "Y" }, { "isinfo", "Y" }, { "isdelete", "N" } };
    // The key is the one the generated servlets find, change and delete rows by.
    if (std::string(primaryKey) == "Y")
        f["isrealkey"] = "Y";
    return f;
}

// Flattens the records into cells, the layout DbTestDataNewMuti also stores: two records of four
// fields give eight cells in a row.
json testRecords(const std::vector<std::vector<std::pair<const char*, const char*>>>& records)
{
    json items = json::array();
    for (const auto& record : records)
        for (const auto& [name, value] : record)
            items.push_back({ { "fieldname", name }, { "fieldvalue", enc(value) } });
    return items;
}

// Answers a list with a single record. Each parameter text holds entries joined by &, with
// comma-separated parts, and is encoded as a whole, so a reader decodes it before splitting.
json interfaceRecord(const char* code, const char* type, const char* path, const char* descs,
    const char* post, const char* get, const char* headers)
{
    return json::array(
        { { { "interfacecode", code }, { "interfactype", type }, { "path", path }, { "descs", enc(descs) },
            { "parameterpost", enc(post) }, { "parameterget", enc(get) }, { "headers", enc(headers) } } });
}

// Ids count up from firstId in row order: two rows from 3101 get 3101 and 3102. Leave enough room
// between the first ids of two dictionaries.
json values(std::initializer_list<std::pair<const char*, const char*>> rows, int firstId)
{
    json out = json::array();
    for (const auto& [code, name] : rows)
        out.push_back({ { "id", std::to_string(firstId++) }, { "code", code }, { "name", enc(name) },
            { "descs", "" }, { "updatetime", "2024-04-20 10:00:00" } });
    return out;
}

} // namespace

void seedGridPages(Store& store, const QString& projectCode)
{
    // Paths are plain ASCII, so fromLatin1 suffices; texts in other scripts belong in the data.
    auto set = [&](const char* path, const json& data) {
        store.setList(projectCode, QString::fromLatin1(path), data);
    };
    set("FieldsList/101",
        json::array({ field(1001, "id", "编号", "bigint", "0", "Y", "Y", "主键", ""),
            field(1002, "user_name", "用户名", "varchar", "32", "N", "Y", "登录名", ""),
            field(1003, "sex", "性别", "varchar", "2", "N", "N", "", "sex"),
            field(1004, "dept_id", "部门", "int", "0", "N", "N", "所属部门", "t_user.id") }));
    set("FieldsList/102",
        json::array({ field(1011, "id", "编号", "bigint", "0", "Y", "Y", "主键", ""),
            field(1012, "user_id", "用户", "bigint", "0", "N", "Y", "下单用户", "t_user.id"),
            field(1013, "state", "状态", "int", "0", "N", "Y", "", "orderstate") }));
    set("DbTestDataList/101",
        testRecords({ { { "id", "1" }, { "user_name", "张三" }, { "sex", "1" }, { "dept_id", "10" } },
            { { "id", "2" }, { "user_name", "李四" }, { "sex", "2" }, { "dept_id", "20" } } }));

    set("InterfacesList/201",
        interfaceRecord("login", "POST", "user/", "用户登录，返回令牌。",
            "username,demo,用户名,varchar,,N,2024-04-20&password,demo123,密码,varchar,,Y,2024-04-20", "",
            "TerminalSource,client,终端,varchar,,N,2024-04-20"));
    set("InterfacesList/202",
        interfaceRecord("getUser", "GET", "user/", "按编号取用户详情。", "",
            "userid,1,用户编号,int,,N,2024-04-20", "TerminalSource,client,终端,varchar,,N,2024-04-20"));
    set("InterfacesList/203", interfaceRecord("roleList", "GET", "role/", "角色列表。", "", "", ""));
    set("InterfacesDebugList/201",
        json::array(
            { { { "id", "2011" }, { "name", enc("登录成功") }, { "expressions", enc("username=demo") },
                  { "returnvalue", enc("{\"code\":\"001\",\"token\":\"t1\"}") } },
                { { "id", "2012" }, { "name", enc("密码错误") }, { "expressions", enc("password!=demo123") },
                    { "returnvalue", enc("{\"code\":\"002\"}") } } }));

    // The same rows are stored by id and by code, because either operation may ask for them. The
    // code sex is the value source of field 1003 above.
    const json sex = values({ { "1", "男" }, { "2", "女" } }, 3101);
    set("DataDictionaryValueList/31", sex);
    set("DataDictionaryValueListByCode/sex", sex);
    // Ids run from 3201 to 3203, clear of the previous dictionary's. Field 1013 refers to these
    // values by the code orderstate.
    const json states = values({ { "0", "待付款" }, { "1", "已付款" }, { "2", "已发货" } }, 3201);
    set("DataDictionaryValueList/32", states);
    set("DataDictionaryValueListByCode/orderstate", states);
    set("DataDictionaryValueListOther/33",
        json::array({ { { "tablecode", "t_user" }, { "tableid", "id" }, { "tablename", "user_name" },
            { "tablewhere", enc("state = 1") }, { "descs", enc("在用的用户") },
            { "updatetime", "2024-04-20 10:00:00" } } }));
}

} // namespace demo
} // namespace testservice
