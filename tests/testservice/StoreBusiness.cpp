// The store's business library: a four-level tree (industry, application,
// module, function) shared by every project, the functions' field lists and
// the applications' value sources, with a small demo library and its keeper.
#include "testservice/DemoProject.h"
#include "testservice/StoreArea.h"

namespace testservice {
namespace business_area {

using Json = nlohmann::ordered_json;
using Params = Store::Params;

// Nodes in one flat array in sibling order: id, level, parent, code, name,
// descs, tag (encoded texts as sent) and, for functions, type, main, process.
Json& nodes(Store& store)
{
    // Turns a missing or non-array entry into an empty array, so callers may loop, push_back and
    // erase without a check. The reference points into the store, so their changes last.
    Json& list = store.sharedLists[QStringLiteral("BusinessTree")];
    if (!list.is_array())
        list = Json::array();
    return list;
}

Json& directions(Store& store)
{
    Json& list = store.sharedLists[QStringLiteral("BusinessDirction")];
    if (!list.is_array())
        list = Json::array();
    return list;
}

// One list per function, with the function's id in the key. The id is not checked here, and merely
// reading the fields of an unknown id leaves an empty list behind for it.
Json& fieldsOf(Store& store, const QString& functionId)
{
    Json& list = store.sharedLists[QStringLiteral("FieldList/") + functionId];
    if (!list.is_array())
        list = Json::array();
    return list;
}

// Returns a position rather than a pointer because moveNode erases and inserts by position. It
// holds only until the list next changes; -1 means no such id.
int indexOf(Json& list, const QString& id)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (Store::member(list[i], "id") == id)
            return int(i);
    return -1;
}

// The operation's level and the names of its keys.
struct LevelKeys {
    const char* prefix;
    int level;
    const char* parentKey; // empty for industries
    const char* idKey;
};
// For example, "ApplicationNew" starts with "Application", so handle takes "New" as the verb, the
// level is 1, and createNode reads the parent from IndustryId. For "ApplicationUpdate" the node
// itself is read from ApplicationId.
const LevelKeys kLevels[] = {
    { "Industry", 0, "", "IndustryId" },
    { "Application", 1, "IndustryId", "ApplicationId" },
    { "Modules", 2, "ApplicationId", "ModulesId" },
    { "Function", 3, "ModulesId", "FunctionId" },
};

// Values are compared as they were sent, still encoded. exceptId lets a node keep its own value on
// an update; createNode passes an empty one, as the new node is not in the list yet. Without
// siblingsOnly the parent is ignored, so the value must be free on the whole level.
bool sameLevelTaken(Json& list, int level, const QString& parent, const char* key, const QString& value,
    const QString& exceptId, bool siblingsOnly)
{
    for (const Json& n : list)
        if (n.value("level", -1) == level && (!siblingsOnly || Store::member(n, "parent") == parent)
            && Store::member(n, key) == value && Store::member(n, "id") != exceptId)
            return true;
    return false;
}

// Overwrites every text from the request, so an update replaces the whole set, not only what
// changed. Id, level, parent and createtime are not touched here.
void setTexts(Json& node, const Params& p, int level)
{
    for (const char* key : { "code", "name", "descs", "tag" })
        node[key] = s(Store::param(p, key));
    if (level == 3)
        for (const char* key : { "type", "main", "process" })
            node[key] = s(Store::param(p, key));
}

Reply createNode(Store& store, const LevelKeys& l, const Params& p)
{
    Json& list = nodes(store);
    // Industries have no parent in the request and hang under "0", the id from which treeList
    // starts its walk; no node has to exist for it.
    const QString parent = *l.parentKey ? Store::param(p, l.parentKey) : QStringLiteral("0");
    if (*l.parentKey && indexOf(list, parent) < 0)
        return Store::code("212");
    if (sameLevelTaken(list, l.level, parent, "name", Store::param(p, "name"), {}, true))
        return Store::code("210");
    const QString id = store.newId();
    Json node { { "id", s(id) }, { "level", l.level }, { "parent", s(parent) } };
    setTexts(node, p, l.level);
    node["createtime"] = s(store.now());
    list.push_back(node);
    return Store::reply(Json { { "code", "ok" }, { "id", s(id) } });
}

Reply updateNode(Store& store, const LevelKeys& l, const Params& p)
{
    Json& list = nodes(store);
    const QString id = Store::param(p, l.idKey);
    const int at = indexOf(list, id);
    if (at < 0)
        return Store::code("212");
    // The parent comes from the stored node, so an update cannot move it; only moveNode changes a
    // parent.
    const QString parent = Store::member(list[at], "parent");
    // Functions are told apart by name among their siblings, the levels above
    // by code on their level.
    const bool taken = l.level == 3
        ? sameLevelTaken(list, 3, parent, "name", Store::param(p, "name"), id, true)
        : sameLevelTaken(list, l.level, parent, "code", Store::param(p, "code"), id, false);
    if (taken)
        return Store::code("210");
    setTexts(list[at], p, l.level);
    return Store::code("ok");
}

Reply infoNode(Store& store, const LevelKeys& l, const Params& p)
{
    Json& list = nodes(store);
    const int at = indexOf(list, Store::param(p, l.idKey));
    // An unknown id, or one of another level, is answered as success with no rows, unlike the 212
    // of the writing operations.
    if (at < 0 || list[at].value("level", -1) != l.level)
        return Store::okData(Json::array());
    Json row;
    for (const char* key : { "code", "name", "descs", "tag" })
        row[key] = list[at].value(key, std::string());
    if (l.level == 3)
        for (const char* key : { "type", "main", "process" })
            row[key] = list[at].value(key, std::string());
    return Store::okData(Json::array({ row }));
}

// Works depth first: adds the id itself, then calls itself for each node whose parent it is. For
// the demo's "shop" that gives shop, sales with its two functions, then stock with its one.
void collectSubtree(Json& list, const QString& id, QStringList& out)
{
    out << id;
    for (const Json& n : list)
        if (Store::member(n, "parent") == id)
            collectSubtree(list, Store::member(n, "id"), out);
}

Reply deleteNode(Store& store, const LevelKeys& l, const Params& p)
{
    Json& list = nodes(store);
    const QString id = Store::param(p, l.idKey);
    if (indexOf(list, id) < 0)
        return Store::code("212");
    // All ids are gathered before anything is removed, since the walk finds children through the
    // full list. The remaining nodes are copied in their old order, which keeps the order of
    // siblings.
    QStringList gone;
    collectSubtree(list, id, gone);
    Json kept = Json::array();
    for (const Json& n : list)
        if (!gone.contains(Store::member(n, "id")))
            kept.push_back(n);
    list = kept;
    return Store::code("ok");
}

// Serves every level, as the nodes share one array and are found by id alone. orderSign "dec" puts
// the node before the target, "add" right after it, and "max" at the end, where no target is
// needed.
Reply moveNode(Store& store, const Params& p)
{
    Json& list = nodes(store);
    const QString source = Store::param(p, "sourceId");
    const QString target = Store::param(p, "targetId");
    const QString sign = Store::param(p, "orderSign");
    const int from = indexOf(list, source);
    const QString parent = Store::param(p, "newPareantId");
    // The node, the target and the new parent (when not the top) must exist.
    if (from < 0 || (sign != QLatin1String("max") && indexOf(list, target) < 0)
        || (parent != QLatin1String("0") && indexOf(list, parent) < 0))
        return Store::code("212");
    // The node is taken out before the target's position is looked up, because erasing shifts what
    // follows. With [A, B, C] and A to go after C, the rest is [B, C], C is at 1 and A goes in at
    // 2; the position from before, 3, would lie beyond the end.
    Json node = list[from];
    list.erase(list.begin() + from);
    node["parent"] = s(Store::param(p, "newPareantId"));
    int at = int(list.size());
    if (sign == QLatin1String("dec"))
        at = indexOf(list, target);
    else if (sign == QLatin1String("add"))
        at = indexOf(list, target) + 1;
    list.insert(list.begin() + at, node);
    // Counts from 1 among the nodes of the new parent, up to the moved one. In an array X1, Y1,
    // X2, where X1 and X2 share a parent and X2 was moved, the answer is 2, as Y1 is passed over.
    int order = 0;
    for (const Json& n : list)
        if (Store::member(n, "parent") == Store::member(node, "parent")) {
            ++order;
            if (Store::member(n, "id") == source)
                break;
        }
    return Store::reply(Json { { "code", "ok" }, { "newOrderNumber", order } });
}

bool keptByFilter(const Json& node, const QString& filter)
{
    if (node.value("level", -1) != 3)
        return true;
    const QString type = Store::member(node, "type");
    if (filter == QLatin1String("nosub"))
        return type != QLatin1String("sub");
    if (filter == QLatin1String("mainAndSub"))
        return type == QLatin1String("main") || type == QLatin1String("sub");
    // A filter outside this list keeps every function rather than none. The match is exact: with
    // "main" the demo's sale_order stays, while leave_apply, a "main_process", is dropped.
    static const QStringList types { QStringLiteral("default"), QStringLiteral("main"),
        QStringLiteral("main_process"), QStringLiteral("sub"), QStringLiteral("tree_list"),
        QStringLiteral("tree_view"), QStringLiteral("process"), QStringLiteral("view"),
        QStringLiteral("pagefile"), QStringLiteral("other") };
    return !types.contains(filter) || type == filter;
}

// Writes parents before their children, one line each with id, name and level, ended by CRLF. The
// name goes out as stored, still encoded. Siblings come in array order, which is what moveNode
// arranges.
void treeLines(Json& list, const QString& parent, const QString& filter, QByteArray& out)
{
    for (const Json& n : list) {
        if (Store::member(n, "parent") != parent || !keptByFilter(n, filter))
            continue;
        out += Store::member(n, "id").toUtf8() + ',' + Store::member(n, "name").toUtf8() + ','
            + QByteArray::number(n.value("level", 0)) + "\r\n";
        treeLines(list, Store::member(n, "id"), filter, out);
    }
}

Reply treeList(Store& store, const Params& p)
{
    QByteArray body;
    treeLines(nodes(store), QStringLiteral("0"), Store::param(p, "type"), body);
    Reply reply;
    reply.body = body;
    reply.contentType = "text/plain;charset=UTF-8";
    return reply;
}

const char* const kFieldMembers[] = { "code", "name", "datatype", "length", "precisions", "primarykey",
    "notnull", "defaultvalue", "comment", "isrealkey", "isaddone", "iscreatetime", "isupdatetime",
    "checkduplication", "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser",
    "isupdateuser", "isnew", "isupdate", "isdelete", "islist", "isinfo", "ismutiselect",
    "mutiselectcondition", "filtercondition", "dictionarycode", "isnew2", "isupdate2", "islist2" };

Json fieldRow(Store& store, const Json& object)
{
    Json row { { "fieldid", s(store.newId()) } };
    for (const char* key : kFieldMembers) {
        const QString text = Store::member(object, key);
        // qstrcmp returns 0 for equal strings, hence the negation. Only these two members are
        // encoded, so callers must pass them as plain text.
        const bool encoded = !qstrcmp(key, "name") || !qstrcmp(key, "comment");
        row[key] = s(encoded ? Store::encode(text) : text);
    }
    return row;
}

Reply fieldList(Store& store, const Params& p)
{
    const QString id = Store::param(p, "FunctionId");
    Json& list = nodes(store);
    // An unknown function is still answered with ok, with an empty type and name; its data is
    // whatever is stored under the id, or an empty list if there is nothing.
    const int at = indexOf(list, id);
    Json body { { "code", "ok" }, { "type", at < 0 ? "" : list[at].value("type", std::string()) },
        { "functionname", at < 0 ? "" : list[at].value("name", std::string()) },
        { "data", fieldsOf(store, id) } };
    return Store::reply(body);
}

Reply fieldNewMuti(Store& store, const Params& p)
{
    const QString id = Store::param(p, "FunctionId");
    if (indexOf(nodes(store), id) < 0)
        return Store::code("212");
    // When insertRows yields nothing the old list stays, as it is replaced only once all new rows
    // are built. What is sent is the whole list: three rows sent over eight leave three, each with
    // a new fieldid.
    const auto rows = Store::insertRows(p);
    if (!rows)
        return Store::code("999");
    Json fields = Json::array();
    for (const Json& object : *rows)
        fields.push_back(fieldRow(store, object));
    fieldsOf(store, id) = fields;
    return Store::code("ok");
}

// The type is stored encoded, so it has to be decoded before the comparison. directionInfo can
// find a common direction from every application.
bool common(const Json& direction)
{
    return Store::decode(Store::member(direction, "type")) == QStringLiteral("通用");
}

// Names and codes are compared only within the application. The rows are tested in list order and
// the first clash decides: if one row holds the name and a later one the code, a creation gets
// 210, not 211.
Reply directionWrite(Store& store, const Params& p, bool create)
{
    Json& list = directions(store);
    const QString app = Store::param(p, "ApplicationId");
    const QString id = create ? QString() : Store::param(p, "BusinessDirctionid");
    for (const Json& d : list) {
        if (Store::member(d, "applicationid") != app || Store::member(d, "businessDirctionid") == id)
            continue;
        if (create && Store::member(d, "code") == Store::param(p, "code"))
            return Store::code("211");
        if (Store::member(d, "name") == Store::param(p, "name"))
            return Store::code("210");
    }
    Json* row = nullptr;
    if (create) {
        list.push_back({ { "businessDirctionid", s(store.newId()) }, { "applicationid", s(app) } });
        row = &list.back();
    } else {
        for (Json& d : list)
            if (Store::member(d, "businessDirctionid") == id)
                row = &d;
        if (!row)
            return Store::code("212");
    }
    for (const char* key : { "code", "name", "type", "levels", "memoText" })
        (*row)[key] = s(Store::param(p, key));
    return Store::reply(Json { { "code", "ok" }, { "id", (*row)["businessDirctionid"] } });
}

Json directionRow(const Json& d, bool full)
{
    Json row { { "businessDirctionid", d.value("businessDirctionid", std::string()) },
        { "code", d.value("code", std::string()) }, { "name", d.value("name", std::string()) } };
    if (full)
        for (const char* key : { "type", "levels", "memoText" })
            row[key] = d.value(key, std::string());
    return row;
}

Reply directionInfo(Store& store, const Params& p)
{
    const QString code = Store::param(p, "code");
    const Json* found = nullptr;
    // The application's own direction comes first. This operation reads the key applicationid,
    // while directionWrite and directionList read ApplicationId.
    for (const Json& d : directions(store))
        if (Store::member(d, "code") == code
            && Store::member(d, "applicationid") == Store::param(p, "applicationid"))
            found = &d;
    // Falls back to the first common direction with that code, whichever application it is stored
    // under. Asked for "flowstate" by the demo's shop, the loop above finds nothing, as that row
    // is stored under "0", and this one finds it.
    if (!found)
        for (const Json& d : directions(store))
            if (Store::member(d, "code") == code && common(d) && !found)
                found = &d;
    return Store::okData(found ? Json::array({ directionRow(*found, true) }) : Json::array());
}

Reply directionList(Store& store, const Params& p)
{
    const bool comm = Store::param(p, "type") == QLatin1String("comm");
    Json out = Json::array();
    for (const Json& d : directions(store))
        if (comm ? common(d) : Store::member(d, "applicationid") == Store::param(p, "ApplicationId"))
            out.push_back(directionRow(d, false));
    return Store::okData(out);
}

std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Project)
        return std::nullopt;
    const QString& op = r.op;
    // Stays null unless both the prefix and the rest match. "FunctionUpdate" gives the function
    // level and "Update"; "FunctionList" would match the prefix but no verb, and the request would
    // be left to the other areas.
    const LevelKeys* level = nullptr;
    QString verb;
    for (const LevelKeys& l : kLevels)
        if (op.startsWith(QLatin1String(l.prefix))) {
            verb = op.mid(int(qstrlen(l.prefix)));
            if (QStringList { QStringLiteral("New"), QStringLiteral("Update"), QStringLiteral("Info"),
                    QStringLiteral("Delete"), QStringLiteral("ChangeParent") }
                    .contains(verb))
                level = &l;
        }
    static const QStringList others { QStringLiteral("TreeList"), QStringLiteral("FieldList"),
        QStringLiteral("FieldNewMuti"), QStringLiteral("BusinessDirctionNew"),
        QStringLiteral("BusinessDirctionUpdate"), QStringLiteral("BusinessDirctionInfo"),
        QStringLiteral("BusinessDirctionList") };
    // Knowing the operation comes before checking the user: a 403 for an operation of another area
    // would keep that area from being asked.
    if (!level && !others.contains(op))
        return std::nullopt;
    if (!store.userOf(r.params))
        return Store::code("403");
    if (level) {
        if (verb == QLatin1String("New"))
            return createNode(store, *level, r.params);
        if (verb == QLatin1String("Update"))
            return updateNode(store, *level, r.params);
        if (verb == QLatin1String("Info"))
            return infoNode(store, *level, r.params);
        if (verb == QLatin1String("Delete"))
            return deleteNode(store, *level, r.params);
        return moveNode(store, r.params);
    }
    if (op == QLatin1String("TreeList"))
        return treeList(store, r.params);
    if (op == QLatin1String("FieldList"))
        return fieldList(store, r.params);
    if (op == QLatin1String("FieldNewMuti"))
        return fieldNewMuti(store, r.params);
    if (op == QLatin1String("BusinessDirctionNew") || op == QLatin1String("BusinessDirctionUpdate"))
        return directionWrite(store, r.params, op.endsWith(QLatin1String("New")));
    if (op == QLatin1String("BusinessDirctionInfo"))
        return directionInfo(store, r.params);
    return directionList(store, r.params);
}

// The demo library.
QString addNode(
    Store& store, int level, const QString& parent, const char* code, const char* name, const char* type = "")
{
    // Writes straight into the tree without createNode's checks, so the seed itself must pass an
    // existing parent and a free name. The name comes as plain UTF-8 and is encoded here.
    const QString id = store.newId();
    Json node { { "id", s(id) }, { "level", level }, { "parent", s(parent) }, { "code", code },
        { "name", s(Store::encode(QString::fromUtf8(name))) }, { "descs", "" }, { "tag", "" },
        { "createtime", "2024-04-20 10:00:00" } };
    if (level == 3) {
        node["type"] = type;
        node["main"] = code;
        node["process"] = "";
    }
    nodes(store).push_back(node);
    return id;
}

void addFields(Store& store, const QString& function,
    std::initializer_list<std::tuple<const char*, const char*, const char*, const char*, const char*>> fields)
{
    Json& list = fieldsOf(store, function);
    for (const auto& [code, name, type, source, filter] : fields) {
        // The name stays plain, as fieldRow encodes it and doing so here too would encode it
        // twice. Members not given here are still in the stored row, since fieldRow goes through
        // its whole list of keys.
        Json object { { "code", code }, { "name", name }, { "datatype", type }, { "length", "0" },
            { "precisions", "0" }, { "primarykey", QByteArray(code) == "id" ? "Y" : "N" }, { "notnull", "N" },
            { "isfilter", filter }, { "dictionarycode", source }, { "isnew", "Y" }, { "isupdate", "Y" },
            { "islist", "Y" }, { "isinfo", "Y" } };
        list.push_back(fieldRow(store, object));
    }
}

void addDirection(Store& store, const QString& app, const char* code, const char* name, const char* type,
    const char* values)
{
    directions(store).push_back({ { "businessDirctionid", s(store.newId()) }, { "applicationid", s(app) },
        { "code", code }, { "name", s(Store::encode(QString::fromUtf8(name))) },
        { "type", s(Store::encode(QString::fromUtf8(type))) }, { "levels", "1" },
        { "memoText", s(Store::encode(QString::fromUtf8(values))) } });
}

void seed(Store& store)
{
    StoreUser keeper;
    keeper.loginName = QStringLiteral("libkeeper");
    keeper.password = QStringLiteral("libkeeper");
    keeper.userName = QStringLiteral("业务库管理员");
    keeper.createPage = QStringLiteral("1");
    keeper.qzBussiness = QStringLiteral("1");
    keeper.notesPublic = QStringLiteral("0");
    store.users().push_back(keeper);
    // Only namespaces, types and the like are looked up before "::", so demo::kUser still means
    // the namespace although the pointer has the same name. The keeper gets the demo user's
    // membership; without the demo project it is a user with none.
    if (StoreProject* demo = store.project(demo::kProjectCode))
        demo->members[keeper.loginName] = demo->members[demo::kUser];

    // Parents are added first, as each child needs the id its parent was given. The order of the
    // calls is also the order in the tree.
    const QString retail = addNode(store, 0, QStringLiteral("0"), "retail", "零售");
    const QString shop = addNode(store, 1, retail, "shop", "门店管理");
    const QString sales = addNode(store, 2, shop, "sales", "销售管理");
    const QString order = addNode(store, 3, sales, "sale_order", "销售单", "main");
    addFields(store, order,
        { { "id", "编号", "bigint", "", "N" }, { "orderno", "单号", "varchar", "", "Y" },
            { "orderdate", "下单日期", "date", "dateSelect", "Y" },
            { "customer", "客户", "varchar", "popSelect", "N" },
            { "paytype", "支付方式", "varchar", "paytype", "Y" },
            { "state", "状态", "varchar", "flowstate", "N" }, { "amount", "金额", "decimal", "", "N" },
            { "memo", "备注", "varchar", "memo", "N" } });
    const QString item = addNode(store, 3, sales, "sale_order_item", "销售明细", "sub");
    addFields(store, item,
        { { "id", "编号", "bigint", "", "N" }, { "goods", "商品", "varchar", "popSelect", "Y" },
            { "qty", "数量", "int", "", "N" } });
    const QString stock = addNode(store, 2, shop, "stock", "库存管理");
    const QString check = addNode(store, 3, stock, "stock_check", "盘点", "default");
    addFields(store, check,
        { { "id", "编号", "bigint", "", "N" }, { "checktime", "盘点时间", "datetime", "DateTime", "Y" },
            { "descs", "说明", "varchar", "memo", "N" } });
    const QString online = addNode(store, 1, retail, "online", "网店系统");
    addNode(store, 2, online, "goods", "商品管理");
    const QString office = addNode(store, 0, QStringLiteral("0"), "office", "办公");
    const QString oa = addNode(store, 1, office, "oa", "协同办公");
    const QString leave = addNode(store, 2, oa, "leave", "请假管理");
    const QString apply = addNode(store, 3, leave, "leave_apply", "请假申请", "main_process");
    addFields(store, apply,
        { { "id", "编号", "bigint", "", "N" }, { "days", "天数", "int", "", "N" },
            { "period", "请假时间", "datetime", "dateBetween", "Y" },
            { "reason", "说明", "varchar", "richedit", "N" } });

    // The codes match the dictionary codes of the sale_order fields paytype and state. The first
    // direction belongs to the shop alone; the second is common, so it is found for other
    // applications too.
    addDirection(store, shop, "paytype", "支付方式", "其它", "现金,刷卡,扫码");
    addDirection(store, QStringLiteral("0"), "flowstate", "流程状态", "通用", "草稿,审批中,已完成");
}

} // namespace business_area

StoreArea businessArea()
{
    return { "business library", business_area::handle, business_area::seed };
}

} // namespace testservice
