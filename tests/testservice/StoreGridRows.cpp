// The store's answers for the deletes of single grid rows: a field of a table,
// a value of a static dictionary, an error code, a prompt. Each removes the
// row with that id from its list, so that the next list no longer shows it.
#include "testservice/StoreArea.h"

namespace testservice {
namespace grid_row_area {

using Json = nlohmann::ordered_json;

struct RowDelete {
    const char* op;
    const char* list; // the list's path, or its prefix before the owner's id
    const char* owner; // the parameter naming the owner, or null for a flat list
};

const RowDelete kDeletes[] = {
    { "FieldsDelete", "FieldsList/", "tableid" },
    { "DataDictionaryValueDelete", "DataDictionaryValueList/", "datadictionaryid" },
    { "ErrorCodeDelete", "ErrorCodeList", nullptr },
    { "PromptDelete", "PromptList", nullptr },
};

std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Project)
        return std::nullopt;
    for (const RowDelete& d : kDeletes) {
        if (r.op != QLatin1String(d.op))
            continue;
        if (!store.userOf(r.params))
            return Store::code("403");
        StoreProject* project = store.projectOf(r.params);
        if (!project)
            return Store::code("212");
        QString path = QString::fromLatin1(d.list);
        if (d.owner)
            path += Store::param(r.params, d.owner);
        const auto list = project->lists.find(path);
        const QString id = Store::param(r.params, "id");
        if (list == project->lists.end() || !list->second.is_array())
            return Store::code("212");
        Json& rows = list->second;
        for (auto row = rows.begin(); row != rows.end(); ++row)
            if (Store::member(*row, "id") == id) {
                rows.erase(row);
                return Store::code("ok");
            }
        return Store::code("212");
    }
    return std::nullopt;
}

} // namespace grid_row_area

StoreArea gridRowArea()
{
    return { "grid rows", grid_row_area::handle, nullptr };
}

} // namespace testservice
