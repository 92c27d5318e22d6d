/*
 * Fills a Store with users, three linked projects and the lists behind them. The builder functions
 * return JSON arrays, and seedLists stores one freshly built set under a project code. The entry
 * point, seed, adds users first, then projects, then lists, and runs the store areas' own seed
 * functions last, so that these can build on everything before them. The ids are literals repeated
 * in all three projects, so a record is identified by project code and id together.
 */
#include "testservice/DemoProject.h"
#include "testservice/StoreArea.h"
#include "testservice/StoreGridPages.h"

namespace testservice::demo {
namespace {

using json = nlohmann::ordered_json;

// Numbers travel as strings, the id included. The position reads left, top, width, height: table
// 101 at 3030,3030 is 200 wide and 160 high, so with a gap of 30 its right neighbour starts at
// 3030 + 200 + 30 = 3260 and the one below at 3030 + 160 + 30 = 3220.
json table(int id, const char* code, const char* name, const char* descs, const char* position)
{
    return json { { "tableid", std::to_string(id) }, { "tablecode", code }, { "tablename", enc(name) },
        { "maintable", "" }, { "descs", enc(descs) }, { "updatetime", "2024-04-20 10:00:00" },
        { "basetime", "" }, { "base", "0" }, { "position", position } };
}

json databases(const char* prefix)
{
    // Only table 102 depends on the prefix: "t" gives t_order, "shop" gives shop_order. The
    // temporary string behind c_str() lives until the whole expression ends, by when table() has
    // copied it into the JSON. Table 104 has an empty position, the case of a table not yet
    // placed.
    return json::array({
        { { "databaseid", "11" }, { "databasename", enc("业务库") }, { "descs", enc("核心业务数据") },
            { "tables",
                // Near the default grid's start, where the diagram opens.
                json::array({ table(101, "t_user", "用户", "系统用户", "3030,3030,200,160"),
                    table(102, (std::string(prefix) + "_order").c_str(), "订单", "用户的订单",
                        "3260,3030,180,220"),
                    table(103, "t_order_item", "订单明细", "", "3030,3220,180,220") }) } },
        { { "databaseid", "12" }, { "databasename", enc("日志库") }, { "descs", enc("操作日志") },
            { "tables", json::array({ table(104, "t_log", "操作日志", "", "") }) } },
    });
}

json interfaceItem(int id, const char* code, const char* name, const char* type, const char* path)
{
    // Each item gets ordernumber "1", so only the place in the array sets one interface before
    // another.
    return json { { "interfaceid", std::to_string(id) }, { "interfacecode", code },
        { "interfacename", enc(name) }, { "interfactype", type }, { "path", path }, { "modelName", "" },
        { "base", "0" }, { "ordernumber", "1" }, { "createtime", "2024-04-20 10:00:00" },
        { "updatetime", "2024-04-20 10:00:00" }, { "basetime", "" } };
}

json interfaceFolders()
{
    // The list is flat and pareantid makes the tree: "0" marks a top folder, so 21 and 23 are
    // roots and 22 lies under 21. Folder 23 covers the folder without interfaces, which still
    // carries an empty array, not null.
    return json::array({
        { { "folderid", "21" }, { "pareantid", "0" }, { "foldername", enc("用户") },
            { "interfaces",
                json::array({ interfaceItem(201, "login", "登录", "POST", "user/"),
                    interfaceItem(202, "getUser", "用户详情", "GET", "user/") }) } },
        { { "folderid", "22" }, { "pareantid", "21" }, { "foldername", enc("权限") },
            { "interfaces", json::array({ interfaceItem(203, "roleList", "角色列表", "GET", "role/") }) } },
        { { "folderid", "23" }, { "pareantid", "0" }, { "foldername", enc("订单") },
            { "interfaces", json::array() } },
    });
}

json dictionaries()
{
    // The entries differ on purpose in their flags: 32 alone has base "1" and 33 alone has type
    // "1".
    return json::array({
        { { "datadictionaryid", "31" }, { "code", "sex" }, { "name", enc("性别") }, { "type", "0" },
            { "base", "0" } },
        { { "datadictionaryid", "32" }, { "code", "orderstate" }, { "name", enc("订单状态") },
            { "type", "0" }, { "base", "1" } },
        { { "datadictionaryid", "33" }, { "code", "userlist" }, { "name", enc("用户列表") }, { "type", "1" },
            { "base", "0" } },
    });
}

json errorCodes()
{
    // Codes are text, since "ok" stands beside numeric ones.
    return json::array({
        { { "id", "41" }, { "code", "ok" }, { "descs", enc("成功") } },
        { { "id", "42" }, { "code", "210" }, { "descs", enc("代码重复") } },
        { { "id", "43" }, { "code", "999" }, { "descs", enc("读写数据库错误") } },
    });
}

json prompts()
{
    return json::array({
        { { "id", "51" }, { "code", "P001" }, { "name", enc("保存成功") }, { "descs", enc("数据已保存。") } },
        { { "id", "52" }, { "code", "P002" }, { "name", enc("确认删除") },
            { "descs", enc("确定要删除吗？") } },
    });
}

json requirementFolders()
{
    auto requirement = [](int id, const char* name) {
        return json { { "requirementid", std::to_string(id) }, { "requirementcode", "" },
            { "requirementname", enc(name) }, { "content", "" }, { "version", "1" }, { "base", "0" },
            { "basetime", "" } };
    };
    // Same scheme as the interface folders: 62 is nested in 61 through pareantid.
    return json::array({
        { { "requirementfolderid", "61" }, { "pareantid", "0" }, { "requirementfoldername", enc("总体需求") },
            { "requirements", json::array({ requirement(601, "项目概述"), requirement(602, "用户角色") }) } },
        { { "requirementfolderid", "62" }, { "pareantid", "61" },
            { "requirementfoldername", enc("订单模块") },
            { "requirements", json::array({ requirement(603, "下单流程") }) } },
    });
}

json notesFolders()
{
    // The extra pair of braces around the note matters: without it json::array would take the
    // three key and value pairs as three separate two-element arrays instead of one object.
    return json::array({
        { { "notesfolderid", "71" }, { "pareantid", "0" }, { "notesfoldername", enc("会议纪要") },
            { "notess",
                json::array(
                    { { { "notesid", "701" }, { "notesname", enc("启动会") }, { "content", "" } } }) } },
    });
}

void seedLists(Store& store, const QString& code, const char* tablePrefix)
{
    store.setList(code, QStringLiteral("DatabaseList"), databases(tablePrefix));
    store.setList(code, QStringLiteral("InterfacesFolderList"), interfaceFolders());
    store.setList(code, QStringLiteral("DataDictionaryList"), dictionaries());
    store.setList(code, QStringLiteral("ErrorCodeList"), errorCodes());
    store.setList(code, QStringLiteral("PromptList"), prompts());
    store.setList(code, QStringLiteral("RequirementFolderList"), requirementFolders());
    store.setList(code, QStringLiteral("NotesFolderList"), notesFolders());
}

} // namespace

void seed(Store& store)
{
    // Comma-separated entries of area and rights. This one lists ten areas; readOnly below names
    // five of them, each with "r" alone.
    const QString everything = QStringLiteral(
        "db:ru,test:ru,interface:ru,moni:ru,dictionary:ru,errorcode:ru,prompt:ru,requirement:ru,notes:ru,"
        "createcode:c");
    const QString readOnly = QStringLiteral("db:r,interface:r,dictionary:r,requirement:r,notes:r");

    store.addUser({ kUser, kPassword, QStringLiteral("演示用户"), QStringLiteral("001"), QStringLiteral("1"),
        QStringLiteral("1"), QStringLiteral("1") });
    store.addUser({ kTrialUser, kTrialUser, QStringLiteral("体验用户"), QStringLiteral("001"),
        QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0") });
    // This account and the next differ from the two above in the fourth field, and leave the last
    // three as null strings.
    store.addUser({ QStringLiteral("disabled"), QStringLiteral("disabled"), QStringLiteral("停用用户"),
        QStringLiteral("006"), QString(), QString(), QString() });
    store.addUser({ QStringLiteral("newcomer"), QStringLiteral("newcomer"), QStringLiteral("新用户"),
        QStringLiteral("022"), QString(), QString(), QString() });

    StoreProject demo;
    demo.code = kProjectCode;
    demo.name = kProjectName;
    demo.createTime = QStringLiteral("2024-03-01 09:00:00");
    demo.developIps = QStringLiteral("http://localhost:9090/demo/");
    demo.developSvn = QStringLiteral("svn://localhost/demo");
    demo.developGit = QStringLiteral("https://localhost/git/demo.git");
    // The parent is named by code before that project is added further down, so the code here and
    // base.code must stay the same constant.
    demo.parentCodes = { kBaseCode };
    demo.members = { { kUser, everything }, { kTrialUser, readOnly } };
    store.addProject(demo);

    StoreProject shop;
    shop.code = kShopCode;
    shop.name = kShopName;
    shop.createTime = QStringLiteral("2024-03-15 14:30:00");
    shop.developIps = QStringLiteral("http://localhost:9091/shop/");
    shop.parentCodes = { kBaseCode };
    // The main user holds fewer rights here than in the demo project, so switching projects also
    // changes what the rights string allows.
    shop.members = { { kUser, QStringLiteral("db:ru,interface:ru") }, { kTrialUser, readOnly } };
    store.addProject(shop);

    StoreProject base;
    base.code = kBaseCode;
    base.name = kBaseName;
    base.createTime = QStringLiteral("2023-12-01 08:00:00");
    // The trial user is a member of the other two projects but not of their parent.
    base.members = { { kUser, everything } };
    store.addProject(base);

    seedLists(store, kProjectCode, "t");
    // Only the demo project gets the grid pages, after its plain lists are in place.
    seedGridPages(store, kProjectCode);
    seedLists(store, kShopCode, "shop");
    seedLists(store, kBaseCode, "base");
    // An area may come without a seed function, hence the test before the call.
    for (const StoreArea& area : storeAreas())
        if (area.seed)
            area.seed(store);
}

} // namespace testservice::demo
