// The store's answers to the dictionary, error-code and prompt dialogs and
// their batch editors: creates, updates and whole-list replacements, which
// the lists then show.
#include "testservice/StoreArea.h"

namespace testservice {
namespace dictionary_area {

using Json = nlohmann::ordered_json;
using Params = Store::Params;

// Callers may add rows through the reference or replace the whole list by assigning to it, as the
// batch operations do.
Json& listOf(StoreProject& project, const QString& path)
{
    Json& data = project.lists[path];
    if (!data.is_array())
        data = Json::array();
    return data;
}

// The first match wins. The pointer goes into the list's array, so it must not be used after a
// later push_back.
Json* findBy(Json& list, const char* key, const QString& value)
{
    for (Json& row : list)
        if (Store::member(row, key) == value)
            return &row;
    return nullptr;
}

// True when another row than `exceptId` (by "id"-like `idKey`) holds `value`.
bool taken(
    const Json& list, const char* key, const QString& value, const char* idKey, const QString& exceptId)
{
    for (const Json& row : list)
        if (Store::member(row, key) == value && Store::member(row, idKey) != exceptId)
            return true;
    return false;
}

// A row's member as text (Store::member) in UTF-8. A string is taken as it
// stands, since a batch list holds thousands of rows and each text once
// through QString and back cost more than reading the list; one that starts
// with a byte-order mark still goes through QString, which drops the mark.
std::string rowBytes(const Json& row, const char* key)
{
    // Only real strings take the short way. A number, a missing member or a row that is no object
    // ends at Store::member, as does a string with the mark.
    if (row.is_object()) {
        const auto it = row.find(key);
        if (it != row.end() && it->is_string()) {
            const auto& text = it->get_ref<const std::string&>();
            if (!text.starts_with("\xEF\xBB\xBF"))
                return text;
        }
    }
    return s(Store::member(row, key));
}

// dictionary() writes under this path and valuesByCode reads from it, so both must build it here.
// It holds the dictionary's id, not its code, so a changed code does not lose the values.
QString valuesPath(const QString& dictionaryId)
{
    return QStringLiteral("DataDictionaryValueList/") + dictionaryId;
}

// The operations on the dictionary itself come first and return, as a new one has no id to look up
// yet. Those that follow work on the values of a dictionary that must exist.
std::optional<Reply> dictionary(Store& store, StoreProject& project, const QString& op, const Params& p)
{
    Json& dictionaries = listOf(project, QStringLiteral("DataDictionaryList"));
    const QString id = Store::param(p, "datadictionaryid");
    const QString code = Store::param(p, "code");
    if (op == QLatin1String("DataDictionaryNew") || op == QLatin1String("DataDictionaryUpdate")) {
        const bool create = op == QLatin1String("DataDictionaryNew");
        // On a creation there is no dictionary to leave out, hence the empty id; on an update the
        // dictionary may keep its own code.
        if (taken(dictionaries, "code", code, "datadictionaryid", create ? QString() : id))
            return Store::code("210");
        if (create) {
            const QString fresh = store.newId();
            const QString now = store.now();
            dictionaries.push_back({ { "datadictionaryid", s(fresh) }, { "code", s(code) },
                { "name", s(Store::param(p, "name")) }, { "type", s(Store::param(p, "type")) },
                { "base", "0" }, { "ordernumber", "0" }, { "createtime", s(now) }, { "updatetime", s(now) },
                { "basetime", "" } });
            return Store::reply(Json { { "code", "ok" }, { "id", s(fresh) } });
        }
        Json* row = findBy(dictionaries, "datadictionaryid", id);
        if (!row)
            return Store::code("212");
        (*row)["code"] = s(code);
        (*row)["name"] = s(Store::param(p, "name"));
        return Store::code("ok");
    }
    if (!findBy(dictionaries, "datadictionaryid", id))
        return Store::code("212");
    Json& values = listOf(project, valuesPath(id));
    if (op == QLatin1String("DataDictionaryValueNew") || op == QLatin1String("DataDictionaryValueUpdate")) {
        const bool create = op == QLatin1String("DataDictionaryValueNew");
        const QString valueId = create ? QString() : Store::param(p, "id");
        // A value's code has to be free only within its own dictionary, so two dictionaries may
        // both have a value "1".
        if (taken(values, "code", code, "id", valueId))
            return Store::code("210");
        Json* row = nullptr;
        if (create) {
            // The new row starts with its id alone and gets the rest from the lines shared with
            // the update. back() is taken after push_back, which may move the rows.
            values.push_back({ { "id", s(store.newId()) } });
            row = &values.back();
        } else if (!(row = findBy(values, "id", valueId))) {
            return Store::code("212");
        }
        (*row)["code"] = s(code);
        (*row)["name"] = s(Store::param(p, "name"));
        (*row)["descs"] = s(Store::param(p, "descs"));
        (*row)["updatetime"] = s(store.now());
        return Store::code("ok");
    }
    if (op == QLatin1String("DataDictionaryValueNewMuti")) {
        const auto rows = Store::insertRows(p);
        if (!rows)
            return Store::code("999");
        // The new list is built apart and takes the old one's place at the end, so a 999 above
        // leaves the values as they were. Sending two rows for a dictionary of five leaves two,
        // both with new ids and the same updatetime.
        Json fresh = Json::array();
        const QString now = store.now();
        for (const Json& r : *rows)
            fresh.push_back({ { "id", s(store.newId()) }, { "code", rowBytes(r, "code") },
                { "name", Store::encode(rowBytes(r, "name")) },
                { "descs", Store::encode(rowBytes(r, "descs")) }, { "updatetime", s(now) } });
        values = std::move(fresh);
        return Store::code("ok");
    }
    if (op == QLatin1String("DataDictionaryValueNewOther")) {
        // Each call replaces the list, so it holds one row at most. The outer braces are the
        // array's, the inner ones make its single object.
        project.lists[QStringLiteral("DataDictionaryValueListOther/") + id] = Json::array({ {
            { "tablecode", s(Store::param(p, "tablecode")) },
            { "tableid", s(Store::param(p, "tableid")) },
            { "tablename", s(Store::param(p, "tablename")) },
            { "tablewhere", s(Store::param(p, "tablewhere")) },
            { "descs", s(Store::param(p, "descs")) },
            { "updatetime", s(store.now()) },
        } });
        return Store::code("ok");
    }
    // handle lets six operations through to here, and each of them has returned by now.
    return std::nullopt;
}

// Error codes and prompts: one flat list per project. An error code is taken
// by its code, a prompt by its content.
std::optional<Reply> flatList(Store& store, StoreProject& project, const QString& op, const Params& p)
{
    const bool prompt = op.startsWith(QLatin1String("Prompt"));
    Json& list = listOf(project, prompt ? QStringLiteral("PromptList") : QStringLiteral("ErrorCodeList"));
    // The key names both the member compared in the list and the request parameter it is compared
    // with. Single writes thus let two prompts share a code but not a text.
    const char* uniqueKey = prompt ? "descs" : "code";
    // Has to return before the single write: "PromptNewMuti" does not end in "New", so it would be
    // handled there as an update.
    if (op.endsWith(QLatin1String("NewMuti"))) {
        const auto rows = Store::insertRows(p);
        if (!rows)
            return Store::code("999");
        Json fresh = Json::array();
        fresh.get_ref<Json::array_t&>().reserve(rows->size());
        for (const Json& r : *rows) {
            Json row = Json::object();
            // An ordered_json object is a vector of pairs, so it can reserve. Four is the most a
            // row gets: id, code, name and descs.
            row.get_ref<Json::object_t&>().reserve(4);
            row["id"] = s(store.newId());
            row["code"] = rowBytes(r, "code");
            if (prompt)
                row["name"] = Store::encode(rowBytes(r, "name"));
            // Texts of a batch are encoded here, while the single write below stores them as they
            // are sent.
            row["descs"] = Store::encode(rowBytes(r, "descs"));
            fresh.push_back(std::move(row));
        }
        list = std::move(fresh);
        return Store::code("ok");
    }
    const bool create = op.endsWith(QLatin1String("New"));
    const QString id = create ? QString() : Store::param(p, "id");
    if (taken(list, uniqueKey, Store::param(p, uniqueKey), "id", id))
        return Store::code("210");
    Json* row = nullptr;
    if (create) {
        list.push_back({ { "id", s(store.newId()) } });
        row = &list.back();
    } else if (!(row = findBy(list, "id", id))) {
        return Store::code("212");
    }
    (*row)["code"] = s(Store::param(p, "code"));
    if (prompt)
        (*row)["name"] = s(Store::param(p, "name"));
    (*row)["descs"] = s(Store::param(p, "descs"));
    return Store::code("ok");
}

// The values of the dictionary with that code, read from the dictionary itself.
Reply valuesByCode(StoreProject& project, const Params& p)
{
    Json& dictionaries = listOf(project, QStringLiteral("DataDictionaryList"));
    const Json* dictionary = findBy(dictionaries, "code", Store::param(p, "code"));
    // An unknown code is answered as ok with no values, not with 212.
    if (!dictionary)
        return Store::okData(Json::array());
    // Goes from the code to the dictionary's id and from there to its list. A dictionary without
    // values gets an empty one from listOf.
    return Store::okData(listOf(project, valuesPath(Store::member(*dictionary, "datadictionaryid"))));
}

std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Project)
        return std::nullopt;
    static const QStringList dictionaryOps { QStringLiteral("DataDictionaryNew"),
        QStringLiteral("DataDictionaryUpdate"), QStringLiteral("DataDictionaryValueNew"),
        QStringLiteral("DataDictionaryValueUpdate"), QStringLiteral("DataDictionaryValueNewMuti"),
        QStringLiteral("DataDictionaryValueNewOther") };
    static const QStringList flatOps { QStringLiteral("ErrorCodeNew"), QStringLiteral("ErrorCodeUpdate"),
        QStringLiteral("ErrorCodeNewMuti"), QStringLiteral("PromptNew"), QStringLiteral("PromptUpdate"),
        QStringLiteral("PromptNewMuti") };
    const bool byCode = r.op == QLatin1String("DataDictionaryValueListByCode");
    // Operations of other areas leave here, before the user and project checks, so those areas can
    // still be asked.
    if (!byCode && !dictionaryOps.contains(r.op) && !flatOps.contains(r.op))
        return std::nullopt;
    if (!store.userOf(r.params))
        return Store::code("403");
    StoreProject* project = store.projectOf(r.params);
    if (!project)
        return Store::code("212");
    if (byCode)
        return valuesByCode(*project, r.params);
    if (flatOps.contains(r.op))
        return flatList(store, *project, r.op, r.params);
    return dictionary(store, *project, r.op, r.params);
}

} // namespace dictionary_area

StoreArea dictionaryArea()
{
    return { "dictionaries", dictionary_area::handle, nullptr };
}

} // namespace testservice
