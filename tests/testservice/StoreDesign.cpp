// The store's answers to the database dialogs: creating and changing
// databases, tables and single fields, which DatabaseList and FieldsList then
// show.
#include "testservice/StoreArea.h"

namespace testservice {
namespace design_area {

using Json = nlohmann::ordered_json;
using Params = Store::Params;

Json& databases(StoreProject& project)
{
    Json& data = project.lists[QStringLiteral("DatabaseList")];
    if (!data.is_array())
        data = Json::array();
    return data;
}

// Indexing an object with a key it lacks adds the key as null, so a database without tables gets
// an empty array here.
Json& tablesOf(Json& database)
{
    if (!database["tables"].is_array())
        database["tables"] = Json::array();
    return database["tables"];
}

// Looks through all databases, as a request for a field gives only the table's id. The pointer
// reaches into the nested arrays and holds only until one of them grows or shrinks.
Json* findTable(StoreProject& project, const QString& tableId)
{
    for (Json& db : databases(project))
        for (Json& table : tablesOf(db))
            if (Store::member(table, "tableid") == tableId)
                return &table;
    return nullptr;
}

// Table codes are unique in the whole project: a code used in one database is refused in another
// too. exceptId is empty on a creation, when there is no table to leave out yet.
bool tableCodeTaken(StoreProject& project, const QString& code, const QString& exceptId)
{
    for (Json& db : databases(project))
        for (Json& table : tablesOf(db))
            if (Store::member(table, "tablecode") == code && Store::member(table, "tableid") != exceptId)
                return true;
    return false;
}

// Only wraps an id that is already in use into the reply; Store::newId is what makes one.
Reply newId(const QString& id)
{
    Json body { { "code", "ok" }, { "id", s(id) } };
    return Store::reply(body);
}

std::optional<Reply> databaseWrite(Store& store, StoreProject& project, const Params& p, bool create)
{
    const QString name = Store::param(p, "databasename");
    const QString id = Store::param(p, "databaseid");
    Json& data = databases(project);
    // The name is tested before the id, so an update of an unknown database with a taken name gets
    // 211, not 212. On an update the database itself does not count, so it can keep its name and
    // change only descs.
    for (const Json& db : data)
        if (Store::member(db, "databasename") == name && (create || Store::member(db, "databaseid") != id))
            return Store::code("211");
    if (create) {
        const QString fresh = store.newId();
        data.push_back({ { "databaseid", s(fresh) }, { "databasename", s(name) },
            { "descs", s(Store::param(p, "descs")) }, { "tables", Json::array() } });
        return newId(fresh);
    }
    // Only the name and descs change; the tables stay in the database.
    for (Json& db : data)
        if (Store::member(db, "databaseid") == id) {
            db["databasename"] = s(name);
            db["descs"] = s(Store::param(p, "descs"));
            return Store::code("ok");
        }
    return Store::code("212");
}

std::optional<Reply> tableWrite(Store& store, StoreProject& project, const Params& p, bool create)
{
    const QString code = Store::param(p, "tablecode");
    const QString id = create ? QString() : Store::param(p, "tableid");
    if (tableCodeTaken(project, code, id))
        return Store::code("210");
    if (create) {
        // The row is added only once its database is found, so an unknown databaseid ends in 212
        // with no table stored.
        for (Json& db : databases(project))
            if (Store::member(db, "databaseid") == Store::param(p, "databaseid")) {
                const QString fresh = store.newId();
                tablesOf(db).push_back({ { "tableid", s(fresh) }, { "tablecode", s(code) },
                    { "tablename", s(Store::param(p, "tablename")) },
                    { "maintable", s(Store::param(p, "maintable")) },
                    { "descs", s(Store::param(p, "descs")) }, { "updatetime", s(store.now()) },
                    { "basetime", "" }, { "base", "0" }, { "position", "" } });
                return newId(fresh);
            }
        return Store::code("212");
    }
    // databaseid is not read on an update, so the table stays in the database it was created in.
    Json* table = findTable(project, id);
    if (!table)
        return Store::code("212");
    (*table)["tablecode"] = s(code);
    (*table)["tablename"] = s(Store::param(p, "tablename"));
    (*table)["maintable"] = s(Store::param(p, "maintable"));
    (*table)["descs"] = s(Store::param(p, "descs"));
    (*table)["updatetime"] = s(store.now());
    return Store::code("ok");
}

// The generation flags a single field dialog does not send start as "N".
const char* const kFlags[] = { "isrealkey", "isaddone", "iscreatetime", "isupdatetime", "checkduplication",
    "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser", "isupdateuser", "isnew",
    "isupdate", "isdelete", "islist", "isinfo", "ismutiselect", "isnew2", "isupdate2", "islist2" };
// Written on creation and update alike. Apart from updatetime, members outside this list, such as
// the flags, keep their values on an update.
const char* const kFieldTexts[] = { "code", "name", "datatype", "length", "precisions", "primarykey",
    "notnull", "defaultvalue", "comment" };

std::optional<Reply> fieldWrite(Store& store, StoreProject& project, const Params& p, bool create)
{
    const QString tableId = Store::param(p, "tableid");
    // Comes before the field list is touched: indexing project.lists with an unknown table id
    // would leave an empty list behind.
    if (!findTable(project, tableId))
        return Store::code("212");
    Json& fields = project.lists[QStringLiteral("FieldsList/") + tableId];
    if (!fields.is_array())
        fields = Json::array();
    const QString id = create ? QString() : Store::param(p, "id");
    const QString code = Store::param(p, "code");
    // Field codes need to be unique only within their table, so every table may have its own "id"
    // field.
    for (const Json& f : fields)
        if (Store::member(f, "code") == code && Store::member(f, "id") != id)
            return Store::code("210");
    Json* field = nullptr;
    if (create) {
        // A new row gets its whole set of members first, so each has a value even though only the
        // texts are read from the request. ordered_json keeps this order, and the loop below
        // overwrites the values without moving them.
        Json fresh { { "id", s(store.newId()) } };
        for (const char* key : kFieldTexts)
            fresh[key] = "";
        for (const char* key : kFlags)
            fresh[key] = "N";
        fresh["mutiselectcondition"] = "";
        fresh["filtercondition"] = "";
        fresh["dictionarycode"] = "";
        fields.push_back(fresh);
        field = &fields.back();
    } else {
        for (Json& f : fields)
            if (Store::member(f, "id") == id)
                field = &f;
        if (!field)
            return Store::code("212");
    }
    for (const char* key : kFieldTexts)
        (*field)[key] = s(Store::param(p, key));
    (*field)["updatetime"] = s(store.now());
    return Store::code("ok");
}

std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Project)
        return std::nullopt;
    using Write = std::optional<Reply> (*)(Store&, StoreProject&, const Params&, bool);
    struct Op {
        const char* path;
        Write write;
        bool create;
    };
    static const Op ops[] = {
        { "DatabaseNew", databaseWrite, true },
        { "DatabaseUpdate", databaseWrite, false },
        { "TableNew", tableWrite, true },
        { "TableUpdate", tableWrite, false },
        { "FieldsNew", fieldWrite, true },
        { "FieldsUpdate", fieldWrite, false },
    };
    // Paths are compared in full. The user is checked before the project, so a request without a
    // known user gets 403 whatever project it gives. An operation of another area falls through to
    // nullopt with no check at all.
    for (const Op& op : ops) {
        if (r.op != QLatin1String(op.path))
            continue;
        if (!store.userOf(r.params))
            return Store::code("403");
        StoreProject* project = store.projectOf(r.params);
        if (!project)
            return Store::code("212");
        return op.write(store, *project, r.params, op.create);
    }
    return std::nullopt;
}

} // namespace design_area

StoreArea designArea()
{
    return { "design", design_area::handle, nullptr };
}

} // namespace testservice
