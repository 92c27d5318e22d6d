// The store's answers on the second project server, from which the demo
// project imports: a table's, an interface's parameters' and a document's
// details of the parent project 基础平台 (DemoParentProject.h), whose lists
// its seed puts in place.
#include "testservice/DemoParentProject.h"
#include "testservice/StoreArea.h"

namespace testservice {
namespace import_area {

using Json = nlohmann::ordered_json;

// Looks the path up with find, so asking for an absent list adds no entry to the project. Gives
// null both for a missing path and for data that is not an array; otherwise the pointer leads into
// the project's own data.
const Json* listOf(const StoreProject& project, const QString& path)
{
    const auto it = project.lists.find(path);
    return it != project.lists.end() && it->second.is_array() ? &it->second : nullptr;
}

// The element `idKey` = `id` of the array `items` of some element of `path`.
const Json* findNested(
    const StoreProject& project, const char* path, const char* items, const char* idKey, const QString& id)
{
    const Json* list = listOf(project, QString::fromLatin1(path));
    if (!list)
        return nullptr;
    // An owner without an array under `items` is passed over, because reading an absent key of a
    // const Json is not allowed. The first match ends the search, and the pointer returned leads
    // into the stored list.
    for (const Json& owner : *list)
        if (owner.is_object() && owner.contains(items) && owner[items].is_array())
            for (const Json& item : owner[items])
                if (Store::member(item, idKey) == id)
                    return &item;
    return nullptr;
}

// Builds a new object with the members in the order of `keys`, each written as a string whatever
// type it has in the store. The stored item stays as it is.
Json pick(const Json& from, std::initializer_list<const char*> keys)
{
    Json out = Json::object();
    for (const char* key : keys)
        out[key] = Store::member(from, key).toStdString();
    return out;
}

std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Import)
        return std::nullopt;
    static const QStringList ops { QStringLiteral("TableList"), QStringLiteral("InterfacesDetailListAll"),
        QStringLiteral("RequirementInfo") };
    // Operations outside this list are left unanswered before the user is looked at, so 403 and
    // 212 are given just for the three handled here.
    if (!ops.contains(r.op))
        return std::nullopt;
    if (!store.userOf(r.params))
        return Store::code("403");
    const StoreProject* project = store.projectOf(r.params);
    if (!project)
        return Store::code("212");
    if (r.op == QLatin1String("InterfacesDetailListAll")) {
        const Json* rows = listOf(
            *project, QStringLiteral("InterfacesDetailListAll/") + Store::param(r.params, "interfaceid"));
        // An interface without a parameter list answers as an empty array with success, unlike an
        // unknown table or document, which gives 212.
        return Store::okData(rows ? *rows : Json::array());
    }
    if (r.op == QLatin1String("TableList")) {
        const Json* t
            = findNested(*project, "DatabaseList", "tables", "tableid", Store::param(r.params, "tableid"));
        if (!t)
            return Store::code("212");
        return Store::okData(Json::array({ pick(*t, { "tablecode", "tablename", "maintable", "descs" }) }));
    }
    // Only RequirementInfo is left at this point, since the list of operations above lets no other
    // name through.
    const Json* d = findNested(*project, "RequirementFolderList", "requirements", "requirementid",
        Store::param(r.params, "requirementid"));
    if (!d)
        return Store::code("212");
    return Store::okData(
        Json::array({ pick(*d, { "requirementcode", "requirementname", "content", "version" }) }));
}

} // namespace import_area

StoreArea importArea()
{
    return { "import", import_area::handle, demo::seedParentProject };
}

} // namespace testservice
