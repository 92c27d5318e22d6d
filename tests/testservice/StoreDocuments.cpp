// The store's answers to the requirement and note dialogs and the document
// editor: folders and documents created and renamed, contents recorded with a
// version each, and the history lists, newest first. Notes live in the
// project or in the public and private note spaces, which are no projects and
// keep their lists here.
#include "testservice/DemoHistory.h"
#include "testservice/DemoProject.h"
#include "testservice/StoreArea.h"

namespace testservice {
namespace documents_area {

using Json = nlohmann::ordered_json;
using Params = Store::Params;

// Names the request parameters and stored JSON members in which requirements and notes differ, so
// one set of functions serves both. The functions also compare addresses (&k == &kNotes, &k ==
// &kRequirement), so pass the two constants by reference; a copy would match neither.
struct Shape {
    const char* list;
    const char* folderId;
    const char* folderName;
    const char* items;
    const char* itemId;
    const char* itemName;
    const char* history; // the prefix of the history lists
};
const Shape kRequirement { "RequirementFolderList", "requirementfolderid", "requirementfoldername",
    "requirements", "requirementid", "requirementname", "RequirementHistory/" };
// The double s in notess is the stored key. FolderList answers the folders as stored, so clients
// see this spelling too.
const Shape kNotes { "NotesFolderList", "notesfolderid", "notesfoldername", "notess", "notesid", "notesname",
    "NotesHistory/" };

const char kPublicSpace[] = "pm000000000000000001";
const char kPrivateSpace[] = "pm000000000000000000";

// The match is exact and case-sensitive, and an empty id is no space.
bool isSpace(const QString& projectid)
{
    return projectid == QLatin1String(kPublicSpace) || projectid == QLatin1String(kPrivateSpace);
}

// The list `name` of the request's project or note space; null for another id.
Json* listOf(Store& store, const Params& p, const QString& name)
{
    // A stored project is tried first. A note space prefixes its id, as in
    // pm000000000000000001/NotesFolderList, so the two spaces keep separate lists.
    Json* list = nullptr;
    if (StoreProject* project = store.projectOf(p))
        list = &project->lists[name];
    else if (isSpace(Store::param(p, "projectid")))
        list = &store.sharedLists[Store::param(p, "projectid") + QLatin1Char('/') + name];
    // Indexing a name for the first time yields a null value. Turning it into an array here lets
    // callers iterate, insert and answer it without a check of their own.
    if (list && !list->is_array())
        *list = Json::array();
    return list;
}

// Takes the folder non-const because a missing items array is created in it. ordered_json keeps
// members in a vector, so adding another member to the folder can invalidate the returned
// reference.
Json& itemsOf(Json& folder, const Shape& k)
{
    if (!folder[k.items].is_array())
        folder[k.items] = Json::array();
    return folder[k.items];
}

// Folders form one flat list linked by pareantid, so a plain scan finds nested ones too. The
// pointer goes stale once a folder is added to the list.
Json* findFolder(Json& folders, const Shape& k, const QString& id)
{
    for (Json& f : folders)
        if (Store::member(f, k.folderId) == id)
            return &f;
    return nullptr;
}

// Looks through the items of all folders, so UpdateContent, Info and HistoryList need only the
// item's id. Folders passed on the way gain an items array if they had none.
Json* findItem(Json& folders, const Shape& k, const QString& id)
{
    for (Json& f : folders)
        for (Json& item : itemsOf(f, k))
            if (Store::member(item, k.itemId) == id)
                return &item;
    return nullptr;
}

Reply created(const QString& id)
{
    return Store::reply(Json { { "code", "ok" }, { "id", s(id) } });
}

// Checks run before the first change, and a taken name (211) is reported before an unknown folder
// (212).
Reply folderWrite(Store& store, Json& folders, const Shape& k, const Params& p, bool create)
{
    const QString name = Store::param(p, k.folderName);
    const QString parent = Store::param(p, "pareantid");
    // On an update the folder's own id is left out of the name check, so saving it under its
    // current name succeeds. On a create the empty id excludes no folder that has one.
    const QString id = create ? QString() : Store::param(p, k.folderId);
    // Names are unique among the folders of one parent.
    for (const Json& f : folders)
        if (Store::member(f, "pareantid") == parent && Store::member(f, k.folderName) == name
            && Store::member(f, k.folderId) != id)
            return Store::code("211");
    // An update changes the name only; the pareantid of the request just selects which siblings
    // the name is compared with.
    if (!create) {
        Json* f = findFolder(folders, k, id);
        if (!f)
            return Store::code("212");
        (*f)[k.folderName] = s(name);
        return Store::code("ok");
    }
    // A folder goes under a stored folder, or at the top: 0, or a note
    // space's own root.
    static const QStringList tops { QStringLiteral("0"), QStringLiteral("999999998"), QStringLiteral("999999999") };
    if (!tops.contains(parent) && !findFolder(folders, k, parent))
        return Store::code("212");
    // The id is drawn after the last refusal, so a rejected request uses none up.
    const QString fresh = store.newId();
    Json folder { { k.folderId, s(fresh) }, { "pareantid", s(parent) }, { k.folderName, s(name) } };
    // Only note folders carry an ordernumber, and it starts out equal to the folder's own id.
    if (&k == &kNotes)
        folder["ordernumber"] = s(fresh);
    folder[k.items] = Json::array();
    folders.push_back(folder);
    return created(fresh);
}

// Create and update both need a stored folder, because the name is checked against that folder's
// items.
Reply itemWrite(Store& store, Json& folders, const Shape& k, const Params& p, bool create)
{
    Json* folder = findFolder(folders, k, Store::param(p, k.folderId));
    if (!folder)
        return Store::code("212");
    const QString name = Store::param(p, k.itemName);
    const QString id = create ? QString() : Store::param(p, k.itemId);
    // Names are unique within a folder.
    for (const Json& item : itemsOf(*folder, k))
        if (Store::member(item, k.itemName) == name && Store::member(item, k.itemId) != id)
            return Store::code("211");
    // Requirements have a code and version members that notes lack; the address of the shape tells
    // which kind is being written.
    const bool requirement = &k == &kRequirement;
    // An update touches name and code but not the content, which goes through updateContent so
    // that the history records it.
    if (!create) {
        Json* item = findItem(folders, k, id);
        if (!item)
            return Store::code("212");
        (*item)[k.itemName] = s(name);
        if (requirement)
            (*item)["requirementcode"] = s(Store::param(p, "requirementcode"));
        return Store::code("ok");
    }
    const QString fresh = store.newId();
    // Members keep this insertion order in the answers. The first content goes into the item
    // alone: the history gets its first entry from UpdateContent, and until then HistoryList
    // answers an empty array.
    Json item = requirement
        ? Json { { k.itemId, s(fresh) }, { "requirementcode", s(Store::param(p, "requirementcode")) },
              { k.itemName, s(name) }, { "content", s(Store::param(p, "content")) }, { "version", "1" },
              { "base", "0" }, { "basetime", "" } }
        : Json { { k.itemId, s(fresh) }, { k.itemName, s(name) },
              { "content", s(Store::param(p, "content")) } };
    itemsOf(*folder, k).push_back(item);
    return created(fresh);
}

// Records the new content and puts it at the head of the history.
Reply updateContent(Store& store, const Params& p, Json& folders, const Shape& k)
{
    const QString id = Store::param(p, k.itemId);
    Json* item = findItem(folders, k, id);
    if (!item)
        return Store::code("212");
    const QString content = Store::param(p, "content");
    (*item)["content"] = s(content);
    // No null check is needed: answer() has already obtained the folder list from the same
    // parameters, so the project or space exists.
    Json* history = listOf(store, p, QLatin1String(k.history) + id);
    // Inserting at the front keeps the newest first: saving A and then B leaves B, A.
    history->insert(history->begin(), Json { { "content", s(content) }, { "createtime", s(store.now()) } });
    return Store::code("ok");
}

// An empty optional means the operation is not handled here and may be offered elsewhere; every
// refusal after that point is a reply with a code.
std::optional<Reply> answer(
    Store& store, const Params& p, const QString& op, const Shape& k, const char* prefix)
{
    const QString area = QLatin1String(prefix);
    if (!op.startsWith(area))
        return std::nullopt;
    // RequirementFolderNew leaves FolderNew. The remainder must equal a known word as a whole, so
    // a longer or unknown operation with the same prefix is passed on.
    const QString rest = op.mid(area.size());
    static const QStringList known { QStringLiteral("FolderNew"), QStringLiteral("FolderUpdate"),
        QStringLiteral("New"), QStringLiteral("Update"), QStringLiteral("UpdateContent"),
        QStringLiteral("HistoryList"), QStringLiteral("FolderList"), QStringLiteral("Info") };
    if (!known.contains(rest))
        return std::nullopt;
    // Lists and information of a project are the base store's and the rich
    // pages' answers; the note spaces' are here.
    const bool spaceOnly = rest == QLatin1String("FolderList") || rest == QLatin1String("Info");
    // This has to come before the user check; otherwise a project's FolderList or Info without a
    // user would get 403 here instead of being passed on.
    if (spaceOnly && !isSpace(Store::param(p, "projectid")))
        return std::nullopt;
    if (!store.userOf(p))
        return Store::code("403");
    Json* folders = listOf(store, p, QLatin1String(k.list));
    if (!folders)
        return Store::code("212");
    if (rest == QLatin1String("FolderList"))
        return Store::okData(*folders);
    if (rest == QLatin1String("FolderNew") || rest == QLatin1String("FolderUpdate"))
        return folderWrite(store, *folders, k, p, rest == QLatin1String("FolderNew"));
    if (rest == QLatin1String("New") || rest == QLatin1String("Update"))
        return itemWrite(store, *folders, k, p, rest == QLatin1String("New"));
    if (rest == QLatin1String("UpdateContent"))
        return updateContent(store, p, *folders, k);
    // Only Info and HistoryList get this far, and both require a stored item.
    const QString id = Store::param(p, k.itemId);
    const Json* item = findItem(*folders, k, id);
    if (!item)
        return Store::code("212");
    // The single item is wrapped in an array, so Info has the form of a one-row list.
    if (rest == QLatin1String("Info"))
        return Store::okData(Json::array({ *item }));
    return Store::okData(*listOf(store, p, QLatin1String(k.history) + id));
}

// The listener selects the kind, so a Notes operation sent to the project listener is not answered
// here.
std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener == Listener::Project)
        return answer(store, r.params, r.op, kRequirement, "Requirement");
    if (r.listener == Listener::Manage)
        return answer(store, r.params, r.op, kNotes, "Notes");
    return std::nullopt;
}

// The demo documents' histories: the current version, then the earlier ones.
void seed(Store& store)
{
    StoreProject* project = store.project(demo::kProjectCode);
    if (!project)
        return;
    for (const demo::Document& d : demo::documents()) {
        const Shape& k = d.kind == demo::Document::Note ? kNotes : kRequirement;
        Json history = Json::array(
            { Json { { "content", s(d.object) }, { "createtime", s(demo::createtimeOf(d)) } } });
        // Matching the kind as well as the id keeps a note and a requirement with equal ids apart.
        // Versions are appended in table order after the current one, so earlierVersions() must
        // give newer ones before older ones.
        for (const demo::Version& v : demo::earlierVersions())
            if (v.kind == d.kind && v.itemId == d.itemId)
                history.push_back(Json { { "content", s(v.object) }, { "createtime", s(v.createtime) } });
        // This is the key updateContent writes to, so later edits go in front of the seeded
        // entries.
        project->lists[QLatin1String(k.history) + d.itemId] = history;
    }
}

} // namespace documents_area

StoreArea documentsArea()
{
    return { "documents", documents_area::handle, documents_area::seed };
}

} // namespace testservice
