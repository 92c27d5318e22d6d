// The store's answers for the relation diagram and the SQL script: the fields
// of every table of one database, and the boxes' places; the demo project's
// diagram database.
#include "testservice/DemoProject.h"
#include "testservice/StoreArea.h"

namespace testservice {
namespace view_area {

using Json = nlohmann::ordered_json;

// Every field of every table of the database, each with its table's id first,
// table by table in the database's order.
std::optional<Reply> viewList(Store& store, const Store::Params& p)
{
    // The token is judged before the project, so a request wrong in both gets "403".
    if (!store.userOf(p))
        return Store::code("403");
    StoreProject* project = store.projectOf(p);
    if (!project)
        return Store::code("212");
    const QString databaseId = Store::param(p, "databaseid");
    Json rows = Json::array();
    // Looked up without inserting, so that reading a project with no databases does not give it an
    // empty list.
    const auto dbs = project->lists.find(QStringLiteral("DatabaseList"));
    if (dbs != project->lists.end() && dbs->second.is_array())
        for (const Json& db : dbs->second) {
            // An entry that is no object, or has no table array, is passed over. The search goes
            // on after a match, so its cost grows with the number of databases.
            if (Store::member(db, "databaseid") != databaseId || !db.contains("tables")
                || !db["tables"].is_array())
                continue;
            for (const Json& table : db["tables"]) {
                const QString tableId = Store::member(table, "tableid");
                // Fields are not nested in their table but kept in a list of their own, named by
                // the table's id: table 131 has "FieldsList/131". A table without such a list adds
                // no rows and is no error.
                const auto fields = project->lists.find(QStringLiteral("FieldsList/") + tableId);
                if (fields == project->lists.end() || !fields->second.is_array())
                    continue;
                for (const Json& field : fields->second) {
                    // The ordered JSON type keeps members as they are inserted, which is what puts
                    // the table's id in front.
                    Json row { { "tableid", tableId.toStdString() } };
                    // A field's own "tableid" is skipped, so the id of the table it was found
                    // under cannot be overwritten.
                    for (const auto& [key, value] : field.items())
                        if (key != "tableid")
                            row[key] = value;
                    rows.push_back(row);
                }
            }
        }
    // An unknown database or one without fields is answered as a success with an empty array,
    // unlike an unknown project.
    return Store::okData(rows);
}

// Stores a box's place in its table's "position", as the database list then
// shows it; "212" for a table no database holds.
std::optional<Reply> tablePosition(Store& store, const Store::Params& p)
{
    if (!store.userOf(p))
        return Store::code("403");
    StoreProject* project = store.projectOf(p);
    if (!project)
        return Store::code("212");
    // The request is matched by table id alone, so all databases are searched and the first table
    // with that id takes the place.
    const QString tableId = Store::param(p, "tableid");
    const auto dbs = project->lists.find(QStringLiteral("DatabaseList"));
    if (dbs != project->lists.end() && dbs->second.is_array())
        for (Json& db : dbs->second) {
            if (!db.contains("tables") || !db["tables"].is_array())
                continue;
            for (Json& table : db["tables"])
                if (Store::member(table, "tableid") == tableId) {
                    // The text is kept exactly as sent, without parsing, and replaces the earlier
                    // place.
                    table["position"] = Store::param(p, "position").toStdString();
                    return Store::code("ok");
                }
        }
    return Store::code("212");
}

// Requests this area does not know return nullopt, which is different from an error reply: it
// leaves them for others to answer.
std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Project && r.listener != Listener::Import)
        return std::nullopt;
    if (r.op == QLatin1String("ViewList"))
        return viewList(store, r.params);
    // The import listener can read the fields but not move a box, so there this request falls
    // through to nullopt.
    if (r.op == QLatin1String("TablePosition") && r.listener == Listener::Project)
        return tablePosition(store, r.params);
    return std::nullopt;
}

// All members are text, numbers included, because seed() copies them unchanged into JSON strings.
// The order of the members must match the braces in diagramTables().
struct DemoField {
    const char* code;
    const char* name;
    const char* type;
    const char* length;
    const char* precisions;
    // "Y" or "N"; seed() also uses it for "notnull", so exactly the key fields are mandatory.
    const char* primaryKey;
};

struct DemoTable {
    // Joins the table to its fields: it becomes both "tableid" and the end of the field list's
    // name, so it must differ from the ids of the project's other tables.
    int id;
    const char* code;
    const char* name;
    // Goes into the table's "position" as it stands; an empty one means no stored place.
    const char* position;
    std::vector<DemoField> fields;
};

// A shop database of a dozen tables for the relation diagram: most on the
// default grid, three on stored places to the right of it, and one whose
// stored place is malformed.
const std::vector<DemoTable>& diagramTables()
{
    // Built at the first call and kept for the life of the process, so the returned reference
    // stays valid. The order here is the order of tables in the database and of the field ids.
    static const std::vector<DemoTable> tables {
        { 131, "t_customer", "客户", "",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "name", "姓名", "varchar", "32", "0", "N" },
                { "mobile", "手机号", "varchar", "16", "0", "N" },
                { "level", "会员等级", "int", "0", "0", "N" },
                { "created", "注册时间", "datetime", "0", "0", "N" } } },
        { 132, "t_address", "收货地址", "",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "customer_id", "客户", "bigint", "0", "0", "N" },
                { "receiver", "收货人", "varchar", "32", "0", "N" },
                { "detail", "详细地址", "varchar", "200", "0", "N" } } },
        { 133, "t_product", "商品", "",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "title", "名称", "varchar", "100", "0", "N" },
                { "category_id", "分类", "bigint", "0", "0", "N" },
                { "price", "价格", "decimal", "10", "2", "N" },
                { "on_sale", "上架", "char", "1", "0", "N" } } },
        { 134, "t_category", "商品分类", "",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "parent_id", "上级", "bigint", "0", "0", "N" },
                { "name", "名称", "varchar", "50", "0", "N" } } },
        { 135, "t_sku", "库存单位", "",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "product_id", "商品", "bigint", "0", "0", "N" },
                { "attrs", "规格", "varchar", "64", "0", "N" }, { "stock", "库存", "int", "11", "0", "N" },
                { "weight", "重量", "float", "8", "3", "N" } } },
        { 136, "t_cart", "购物车", "",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "customer_id", "客户", "bigint", "0", "0", "N" },
                { "sku_id", "库存单位", "bigint", "0", "0", "N" },
                { "quantity", "数量", "int", "0", "0", "N" } } },
        { 137, "t_orders", "订单主表", "",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "order_no", "订单号", "varchar", "32", "0", "N" },
                { "customer_id", "客户", "bigint", "0", "0", "N" },
                { "amount", "金额", "decimal", "12", "2", "N" }, { "state", "状态", "int", "0", "0", "N" },
                { "created", "下单时间", "datetime", "0", "0", "N" } } },
        { 138, "t_order_line", "订单行", "",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "order_id", "订单", "bigint", "0", "0", "N" },
                { "sku_id", "库存单位", "bigint", "0", "0", "N" },
                { "price", "单价", "decimal", "10", "2", "N" },
                { "quantity", "数量", "int", "0", "0", "N" } } },
        { 139, "t_payment", "支付记录", "4020,3030,200,150",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "order_id", "订单", "bigint", "0", "0", "N" },
                { "channel", "渠道", "varchar", "16", "0", "N" },
                { "paid", "支付金额", "decimal", "12", "2", "N" } } },
        { 140, "t_shipment", "发货单", "4020,3200,200,130",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "order_id", "订单", "bigint", "0", "0", "N" },
                { "carrier", "承运商", "varchar", "32", "0", "N" } } },
        { 141, "t_coupon", "优惠券", "a,b",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "code", "券码", "varchar", "20", "0", "N" },
                { "discount", "面额", "decimal", "8", "2", "N" },
                { "expires", "到期日", "date", "0", "0", "N" } } },
        { 142, "t_review", "商品评价", "4020,3350,220,150",
            { { "id", "编号", "bigint", "0", "0", "Y" }, { "product_id", "商品", "bigint", "0", "0", "N" },
                { "score", "评分", "int", "1", "0", "N" }, { "content", "内容", "text", "0", "0", "N" } } },
    };
    return tables;
}

// Writes the demo tables where viewList() and tablePosition() look for them: the field lists
// first, then the database that names their tables.
void seed(Store& store)
{
    // A store without the demo project is left as it is.
    StoreProject* project = store.project(demo::kProjectCode);
    if (!project)
        return;
    Json tables = Json::array();
    // Raised before each use and not reset between tables, so ids are unique across the whole
    // database. The five fields of table 131 get 13101 to 13105, and table 132 starts at 13106.
    // Inserting a field shifts the ids of all that follow.
    int fieldId = 13100;
    for (const DemoTable& t : diagramTables()) {
        // "base" starts at "0" with an empty "basetime"; the publishing request later sets them to
        // "1" and the time.
        tables.push_back(
            { { "tableid", std::to_string(t.id) }, { "tablecode", t.code }, { "tablename", enc(t.name) },
                { "maintable", "" }, { "descs", "" }, { "updatetime", "2024-04-20 10:00:00" },
                { "basetime", "" }, { "base", "0" }, { "position", t.position } });
        // A fresh array for each table, or later tables would repeat the fields of earlier ones.
        Json fields = Json::array();
        for (const DemoField& f : t.fields)
            fields.push_back({ { "id", std::to_string(++fieldId) }, { "code", f.code },
                { "name", enc(f.name) }, { "datatype", f.type }, { "length", f.length },
                { "precisions", f.precisions }, { "primarykey", f.primaryKey }, { "notnull", f.primaryKey },
                { "defaultvalue", "" }, { "comment", "" }, { "dictionarycode", "" },
                { "updatetime", "2024-04-20 10:00:00" }, { "isfilter", "N" }, { "ischinese", "N" },
                { "checkduplication", "N" }, { "isnew", "Y" }, { "isupdate", "Y" }, { "islist2", "N" },
                { "islist", "Y" }, { "isinfo", "Y" }, { "isdelete", "N" } });
        // Assignment replaces a list already stored under this name, so fields do not pile up.
        project->lists[QStringLiteral("FieldsList/") + QString::number(t.id)] = fields;
    }
    // Databases seeded earlier are kept, and a list that does not exist yet is made an array
    // first.
    Json& databases = project->lists[QStringLiteral("DatabaseList")];
    if (!databases.is_array())
        databases = Json::array();
    // Appended without a look for an existing "13", so seeding belongs to a new store: a second
    // run would list the database twice.
    databases.push_back({ { "databaseid", "13" }, { "databasename", enc("电商库") },
        { "descs", enc("关联图演示") }, { "tables", tables } });
}

} // namespace view_area

// The two functions do not call each other. They meet in the project's lists, where handle() reads
// and changes what seed() has put.
StoreArea viewArea()
{
    return { "view", view_area::handle, view_area::seed };
}

} // namespace testservice
