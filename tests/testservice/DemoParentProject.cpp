/*
 * Seeds a second project, stored under kBaseCode, with tables, dictionaries, interfaces and
 * requirement folders. Small builders make the JSON for one row each, larger ones nest the rows
 * into trees, and seedParentProject files the results under list paths. Detail lists hang on their
 * parent row by the id at the end of the path, so an id has to be changed in both places. Document
 * contents go separately into the object store through putParentDocuments, linked to the
 * requirements by object name alone.
 */
#include "testservice/DemoParentProject.h"

#include "testservice/CloudServers.h"
#include "testservice/DemoProject.h"
#include "testservice/Store.h"

namespace testservice::demo {
namespace {

using json = nlohmann::ordered_json;

// `name` also serves as the description. `updated` and `baseTime` are independent, which lets a
// table be newer or older than its base time; a table with base "0" is given an empty base time
// here.
json table(
    int id, const char* code, const char* name, const char* base, const char* updated, const char* baseTime)
{
    return json { { "tableid", std::to_string(id) }, { "tablecode", code }, { "tablename", enc(name) },
        { "maintable", "" }, { "descs", enc(name) }, { "updatetime", updated }, { "basetime", baseTime },
        { "base", base }, { "position", "" } };
}

// The tables cover different states: t_dept was updated a day after its base time, t_empty a day
// before it, and t_user and t_region have base "0". Table 5103 (t_empty) gets no FieldsList entry
// in seedParentProject, unlike the other three.
json databases()
{
    return json::array({
        { { "databaseid", "5001" }, { "databasename", enc("基础库") }, { "descs", enc("平台公用") },
            { "tables",
                json::array({ table(
                                  5101, "t_dept", "部门", "1", "2024-05-02 10:00:00", "2024-05-01 10:00:00"),
                    table(5102, "t_user", "平台用户", "0", "2024-04-01 10:00:00", ""),
                    table(5103, "t_empty", "空表", "1", "2024-04-01 10:00:00", "2024-04-02 10:00:00") }) } },
        { { "databaseid", "5002" }, { "databasename", enc("业务库") }, { "descs", "" },
            { "tables", json::array({ table(5104, "t_region", "地区", "0", "2024-04-01 10:00:00", "") }) } },
    });
}

// `primaryKey` fills three columns, primarykey, notnull and isrealkey, so a "Y" makes the field a
// required key and an "N" clears all of them. The remaining flags are the same for every field.
json field(int id, const char* code, const char* name, const char* type, const char* length,
    const char* primaryKey, const char* comment)
{
    return json { { "id", std::to_string(id) }, { "code", code }, { "name", enc(name) }, { "datatype", type },
        { "length", length }, { "precisions", "" }, { "primarykey", primaryKey }, { "notnull", primaryKey },
        { "defaultvalue", "" }, { "comment", enc(comment) }, { "isrealkey", primaryKey }, { "isaddone", "" },
        { "iscreatetime", "N" }, { "isupdatetime", "N" }, { "checkduplication", "N" }, { "checkbykey", "N" },
        { "isstatus", "N" }, { "ischinese", "N" }, { "isfilter", "Y" }, { "isorder", "N" },
        { "iscreateuser", "N" }, { "isupdateuser", "N" }, { "isnew", "Y" }, { "isupdate", "Y" },
        { "isdelete", "N" }, { "islist", "Y" }, { "isinfo", "Y" }, { "ismutiselect", "N" },
        { "mutiselectcondition", "" }, { "filtercondition", "" }, { "dictionarycode", "" }, { "isnew2", "N" },
        { "isupdate2", "N" }, { "islist2", "N" }, { "updatetime", "2024-05-02 10:00:00" } };
}

// Type decides where the values are seeded: 5201 and 5202 (type "0") have theirs under
// DataDictionaryValueList, 5203 (type "1") under DataDictionaryValueListOther. 5204 has type "1"
// and no values at all. The name of 5202 contains a space on purpose of the data, so it must
// survive encoding.
json parentDictionaries()
{
    auto d = [](int id, const char* code, const char* name, const char* type, const char* base) {
        return json { { "datadictionaryid", std::to_string(id) }, { "code", code }, { "name", enc(name) },
            { "type", type }, { "base", base } };
    };
    return json::array({ d(5201, "sex", "性别", "0", "0"), d(5202, "paytype", "支付 方式", "0", "1"),
        d(5203, "deptlist", "部门列表", "1", "0"), d(5204, "emptydyn", "空动态", "1", "0") });
}

// The short form shown in the folder tree. Code and name are repeated in interfaceRecord for the
// same id, and the two have to agree.
json interfaceItem(int id, const char* code, const char* name, const char* base)
{
    return json { { "interfaceid", std::to_string(id) }, { "interfacecode", code },
        { "interfacename", enc(name) }, { "base", base } };
}

// Folders come as a flat list and nest through the parent id, where "0" means top level: 5303 lies
// inside 5302, the other two are roots.
json parentInterfaceFolders()
{
    return json::array({
        { { "folderid", "5301" }, { "pareantid", "0" }, { "foldername", enc("用户") },
            { "interfaces", json::array({ interfaceItem(5401, "userInfo", "用户信息", "0") }) } },
        { { "folderid", "5302" }, { "pareantid", "0" }, { "foldername", enc("公共") },
            { "interfaces", json::array({ interfaceItem(5402, "dictList", "字典列表", "1") }) } },
        { { "folderid", "5303" }, { "pareantid", "5302" }, { "foldername", enc("文件") },
            { "interfaces", json::array({ interfaceItem(5403, "upload", "上传", "0") }) } },
    });
}

// Returns an array holding one object, since the result is stored as a list. json::array keeps the
// outer level an array even with a single element.
json interfaceRecord(const char* code, const char* name, const char* descs, const char* type,
    const char* path, const char* model)
{
    return json::array({ { { "interfacecode", code }, { "interfacename", enc(name) }, { "descs", enc(descs) },
        { "interfactype", type }, { "path", path }, { "modelName", model } } });
}

// `kind` is "get", "post" or "headers" in the seeded data; interface 5402 has one of each, 5401 a
// single "post" and 5403 no parameter list. `name` doubles as the comment, and `code` is stored
// without encoding, so the space in "page size" stays as it is.
json param(const char* kind, const char* code, const char* value, const char* name, const char* type)
{
    json p { { "paramType", kind }, { "id", "0" }, { "code", code }, { "value", enc(value) },
        { "name", enc(name) }, { "datatype", type }, { "length", "" }, { "precisions", "" },
        { "primarykey", "" }, { "notnull", "Y" }, { "defaultvalue", "" }, { "comment", enc(name) },
        { "tableCode", "" } };
    // These keys are appended after the ones above and keep this order in the output, because the
    // JSON type is ordered.
    for (const char* flag : { "isChildTable", "isrealkey", "isaddone", "iscreatetime", "isupdatetime",
             "checkduplication", "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser",
             "isupdateuser", "isnew", "isupdate", "isdelete", "islist", "isinfo", "ismutiselect" })
        p[flag] = "N";
    p["mutiselectcondition"] = "";
    p["filtercondition"] = "";
    p["dictionarycode"] = "";
    for (const char* flag : { "isnew2", "isupdate2", "islist2" })
        p[flag] = "N";
    return p;
}

// A plain character pointer needs no run-time initialisation, so parentObjectName works even when
// called while other globals are being set up.
const char* const kObjectPrefix = "pm100000000000000003/20240501090000/";

QString parentObjectName(const char* digits)
{
    return QString::fromLatin1(kObjectPrefix) + QLatin1String(digits);
}

// An empty `content` means that the requirement names no object. The object name is stored as it
// stands, while the requirement's name is encoded.
json requirement(int id, const char* name, const QString& content)
{
    return json { { "requirementid", std::to_string(id) }, { "requirementcode", "R" + std::to_string(id) },
        { "requirementname", enc(name) }, { "content", content.toStdString() }, { "version", "3" },
        { "base", "0" }, { "basetime", "" } };
}

// A folder shared by name with the demo project, then a chain of folders nine
// levels deep ("层级0" to "层级8"), with documents at levels 2, 8 and 9.
json parentRequirementFolders()
{
    json folders = json::array({ { { "requirementfolderid", "5500" }, { "pareantid", "0" },
        { "requirementfoldername", enc("总体需求") },
        { "requirements", json::array({ requirement(5600, "平台说明", QString()) }) } } });
    // `level` counts from 0, so the document levels 2, 8 and 9 are the values 1, 7 and 8 here.
    // Each folder's parent is the one made in the previous round: level 3 gets id 5504 and parent
    // 5503. Level 0 needs its own case, since 5500 + 0 would put the chain inside the first
    // folder.
    for (int level = 0; level < 9; ++level) {
        json docs = json::array();
        // Two documents share this folder: 5601 has a stored object, while 5604 names one that
        // putParentDocuments does not store.
        if (level == 1) {
            docs.push_back(requirement(5601, "平台概述", parentObjectName("10000001")));
            docs.push_back(requirement(5604, "失效文档", lostParentObject()));
        }
        if (level == 7)
            docs.push_back(requirement(5602, "深层说明", parentObjectName("10000002")));
        // The deepest document has no object name at all, which is a different case from 5604,
        // whose name leads nowhere.
        if (level == 8)
            docs.push_back(requirement(5603, "最深文档", QString()));
        const std::string name = "层级" + std::to_string(level);
        folders.push_back({ { "requirementfolderid", std::to_string(5501 + level) },
            { "pareantid", level == 0 ? std::string("0") : std::to_string(5500 + level) },
            { "requirementfoldername", enc(name.c_str()) }, { "requirements", docs } });
    }
    return folders;
}

} // namespace

// The names must match those given to requirements 5601 and 5602, as nothing else ties the bytes
// to them.
const std::vector<ParentObject>& parentObjects()
{
    static const std::vector<ParentObject> objects {
        { parentObjectName("10000001"),
            QByteArray("<!DOCTYPE HTML><html><body><p>\xe5\xb9\xb3\xe5\x8f\xb0\xe6\xa6\x82\xe8\xbf\xb0"
                       "</p></body></html>") },
        { parentObjectName("10000002"), QByteArray("<!DOCTYPE HTML><html><body><p>deep</p></body></html>") },
    };
    return objects;
}

// Must stay out of parentObjects(), or the case of a missing object is no longer covered.
QString lostParentObject()
{
    return parentObjectName("99999999");
}

// Writes lists only and does not touch the object store. Some of the text holds quotes, spaces and
// mixed-case type names such as "VarChar", so that readers of the lists meet them; simplifying
// these strings would narrow what the data covers.
void seedParentProject(Store& store)
{
    // Binds the project code once, so that the calls below differ only in path and data.
    auto set = [&](const QString& path, const json& data) { store.setList(kBaseCode, path, data); };
    set(QStringLiteral("DatabaseList"), databases());
    set(QStringLiteral("FieldsList/5101"),
        json::array({ field(5111, "id", "编号", "BIGINT", "", "Y", "主键"),
            field(5112, "dept name", "部门\"名称\"", "VarChar", "64", "N", "部门的\"全称\"") }));
    set(QStringLiteral("FieldsList/5102"), json::array({ field(5113, "id", "编号", "bigint", "", "Y", "") }));
    set(QStringLiteral("FieldsList/5104"),
        json::array({ field(5114, "code", "代码", "char", "6", "Y", "") }));

    set(QStringLiteral("DataDictionaryList"), parentDictionaries());
    set(QStringLiteral("DataDictionaryValueList/5201"),
        json::array({ { { "code", "1" }, { "name", enc("男") }, { "descs", "" } } }));
    set(QStringLiteral("DataDictionaryValueList/5202"),
        json::array({ { { "code", "wx" }, { "name", enc("微信") }, { "descs", enc("扫码\"支付\"") } },
            { { "code", "ali" }, { "name", enc("支付宝") }, { "descs", "" } } }));
    set(QStringLiteral("DataDictionaryValueListOther/5203"),
        json::array({ { { "tablecode", "t_dept" }, { "tableid", "5101" }, { "tablename", "部门" },
            { "tablewhere", enc("state = 1") }, { "descs", enc("启用的部门") } } }));

    set(QStringLiteral("InterfacesFolderList"), parentInterfaceFolders());
    set(QStringLiteral("InterfacesList/5401"),
        interfaceRecord("userInfo", "用户信息", "", "POST", "user/", ""));
    set(QStringLiteral("InterfacesList/5402"),
        interfaceRecord("dictList", "字典列表", "按代码取字典", "GET", "dict/", "base"));
    set(QStringLiteral("InterfacesList/5403"), interfaceRecord("upload", "上传", "", "POST", "file/", ""));
    set(QStringLiteral("InterfacesDetailListAll/5402"),
        json::array({ param("get", "code", "sex", "字典代码", "varchar"),
            param("post", "page size", "", "每页\"条数\"", "int"),
            param("headers", "Token", "", "令牌", "varchar") }));
    set(QStringLiteral("InterfacesDetailListAll/5401"),
        json::array({ param("post", "userId", "", "用户", "bigint") }));

    set(QStringLiteral("RequirementFolderList"), parentRequirementFolders());
}

// Stores two objects for the three names that the requirements use; the third is the one from
// lostParentObject().
void putParentDocuments(CloudServers& cloud)
{
    for (const ParentObject& o : parentObjects())
        cloud.putObject(o.name, o.bytes);
}

} // namespace testservice::demo
