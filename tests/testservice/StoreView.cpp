// The store's answers for the relation diagram and the SQL script: the fields
// of every table of one database.
#include "testservice/StoreArea.h"

namespace testservice {
namespace {

using Json = nlohmann::ordered_json;

// Every field of every table of the database, each with its table's id first,
// table by table in the database's order.
std::optional<Reply> viewList(Store& store, const Store::Params& p)
{
    if (!store.userOf(p))
        return Store::code("403");
    StoreProject* project = store.projectOf(p);
    if (!project)
        return Store::code("212");
    const QString databaseId = Store::param(p, "databaseid");
    Json rows = Json::array();
    const auto dbs = project->lists.find(QStringLiteral("DatabaseList"));
    if (dbs != project->lists.end() && dbs->second.is_array())
        for (const Json& db : dbs->second) {
            if (Store::member(db, "databaseid") != databaseId || !db.contains("tables")
                || !db["tables"].is_array())
                continue;
            for (const Json& table : db["tables"]) {
                const QString tableId = Store::member(table, "tableid");
                const auto fields = project->lists.find(QStringLiteral("FieldsList/") + tableId);
                if (fields == project->lists.end() || !fields->second.is_array())
                    continue;
                for (const Json& field : fields->second) {
                    Json row { { "tableid", tableId.toStdString() } };
                    for (const auto& [key, value] : field.items())
                        if (key != "tableid")
                            row[key] = value;
                    rows.push_back(row);
                }
            }
        }
    return Store::okData(rows);
}

std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Project && r.listener != Listener::Import)
        return std::nullopt;
    if (r.op == QLatin1String("ViewList"))
        return viewList(store, r.params);
    return std::nullopt;
}

} // namespace

StoreArea viewArea()
{
    return { "view", handle, nullptr };
}

} // namespace testservice
