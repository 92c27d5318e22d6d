// The store's answers for the requirement and note pages: a document's
// information (its content object name). The seed names the demo documents'
// objects (DemoDocuments.h) as the demo items' contents.
#include "testservice/DemoDocuments.h"
#include "testservice/DemoProject.h"
#include "testservice/StoreArea.h"

namespace testservice {
namespace rich_pages_area {

using Json = nlohmann::ordered_json;

// The item `id` of the nested list `path` (folders holding `items`).
const Json* findItem(
    const StoreProject& project, const char* path, const char* items, const char* idKey, const QString& id)
{
    // Uses find because the project is const and a lookup must not add a list. Folders without an
    // array under `items` are skipped, and the first item with the id is returned as a pointer
    // into the store.
    const auto list = project.lists.find(QString::fromLatin1(path));
    if (list == project.lists.end() || !list->second.is_array())
        return nullptr;
    for (const Json& folder : list->second) {
        if (!folder.is_object() || !folder.contains(items) || !folder[items].is_array())
            continue;
        for (const Json& item : folder[items])
            if (Store::member(item, idKey) == id)
                return &item;
    }
    return nullptr;
}

// `idKey` does double duty: it names the request parameter and the item's member it is compared
// with, so both must be spelled alike.
std::optional<Reply> info(
    Store& store, const Store::Params& p, const char* path, const char* items, const char* idKey)
{
    if (!store.userOf(p))
        return Store::code("403");
    const StoreProject* project = store.projectOf(p);
    // An unknown project and an unknown item end in the same 212.
    const Json* item = project ? findItem(*project, path, items, idKey, Store::param(p, idKey)) : nullptr;
    if (!item)
        return Store::code("212");
    return Store::okData(Json::array({ *item }));
}

// The listener is part of the choice: notes are answered on the manage listener and requirements
// on the project one. RequirementInfo on the import listener belongs to StoreImport.cpp.
std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener == Listener::Manage && r.op == QLatin1String("NotesInfo"))
        return info(store, r.params, "NotesFolderList", "notess", "notesid");
    if (r.listener == Listener::Project && r.op == QLatin1String("RequirementInfo"))
        return info(store, r.params, "RequirementFolderList", "requirements", "requirementid");
    return std::nullopt;
}

// Changes items in place and does not stop at the first match. An id that is not in the list
// changes nothing and adds no item.
void setContent(Json& list, const char* items, const char* idKey, const QString& id, const QString& object)
{
    for (Json& folder : list)
        if (folder.is_object() && folder.contains(items) && folder[items].is_array())
            for (Json& item : folder[items])
                if (Store::member(item, idKey) == id)
                    item["content"] = object.toStdString();
}

// Sets content only on items that exist already, so the demo project's folders must be seeded
// before this runs. Without the demo project it does nothing.
void seed(Store& store)
{
    StoreProject* project = store.project(demo::kProjectCode);
    if (!project)
        return;
    for (const demo::Document& d : demo::documents()) {
        // This one flag picks the list, the array's name and the id's name, which have to belong
        // together for setContent to find the item.
        const bool note = d.kind == demo::Document::Note;
        Json& list = project->lists[QString::fromLatin1(note ? "NotesFolderList" : "RequirementFolderList")];
        setContent(
            list, note ? "notess" : "requirements", note ? "notesid" : "requirementid", d.itemId, d.object);
    }
}

} // namespace rich_pages_area

StoreArea richPagesArea()
{
    return { "richpages", rich_pages_area::handle, rich_pages_area::seed };
}

} // namespace testservice
