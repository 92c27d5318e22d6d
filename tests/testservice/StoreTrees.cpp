// The store's answers to the tree requests: moving, deleting and publishing
// the items of a project's lists.
#include "testservice/Store.h"

namespace testservice {
namespace {

using Json = nlohmann::ordered_json;

// Ids may be held as JSON strings or as integers, and both come out as the same text, so 13 and
// "13" compare equal. A null, boolean, fraction, array or object gives an empty string.
QString text(const Json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer())
        return QString::number(v.get<long long>());
    return {};
}

// The object test comes first because entries of a list need not be objects; a missing member
// reads as empty text instead of throwing.
QString member(const Json& o, const char* m)
{
    return o.is_object() && o.contains(m) ? text(o[m]) : QString();
}

// A negative newOrderNumber leaves the member out of the body, so answers to anything but a move
// carry the code alone.
Reply answer(const char* c, int newOrderNumber = -1)
{
    Json body;
    body["code"] = c;
    if (newOrderNumber >= 0)
        body["newOrderNumber"] = newOrderNumber;
    return Reply::json(QByteArray::fromStdString(body.dump()));
}

// One kind of project list: an array of containers, each with an array of items nested in it. The
// names let one piece of code serve all the kinds.
struct Shape {
    const char* list;
    const char* containerId;
    const char* items; // empty for a flat list
    const char* itemId;
};
const Shape kDb { "DatabaseList", "databaseid", "tables", "tableid" };
const Shape kInterface { "InterfacesFolderList", "folderid", "interfaces", "interfaceid" };
const Shape kRequirement { "RequirementFolderList", "requirementfolderid", "requirements", "requirementid" };
const Shape kNotes { "NotesFolderList", "notesfolderid", "notess", "notesid" };
// The empty item names mark a list whose entries are themselves the things moved, deleted and
// published, so its rows in kOps use the container acts and Base only.
const Shape kDictionary { "DataDictionaryList", "datadictionaryid", "", "" };

enum class Act { MoveContainer, MoveItem, DeleteContainer, DeleteItem, Base };
struct Op {
    const char* path;
    Shape shape;
    Act act;
    // The request parameter that holds the id of the entry acted on: "sourceId" for a move, the
    // entry's own id member for a delete or a publish.
    const char* idKey;
};
const Op kOps[] = {
    { "DatabaseChangeParent", kDb, Act::MoveContainer, "sourceId" },
    { "TableChangeParent", kDb, Act::MoveItem, "sourceId" },
    { "InterfacesFolderChangeParent", kInterface, Act::MoveContainer, "sourceId" },
    { "InterfacesChangeParent", kInterface, Act::MoveItem, "sourceId" },
    { "RequirementFolderChangeParent", kRequirement, Act::MoveContainer, "sourceId" },
    { "RequirementChangeParent", kRequirement, Act::MoveItem, "sourceId" },
    { "NotesFolderChangeParent", kNotes, Act::MoveContainer, "sourceId" },
    { "NotesChangeParent", kNotes, Act::MoveItem, "sourceId" },
    { "DataDictionaryChangeParent", kDictionary, Act::MoveContainer, "sourceId" },
    { "DatabaseDelete", kDb, Act::DeleteContainer, "databaseid" },
    { "TableDelete", kDb, Act::DeleteItem, "tableid" },
    { "InterfacesFolderDelete", kInterface, Act::DeleteContainer, "folderid" },
    { "InterfacesDelete", kInterface, Act::DeleteItem, "interfaceid" },
    { "RequirementFolderDelete", kRequirement, Act::DeleteContainer, "requirementfolderid" },
    { "RequirementDelete", kRequirement, Act::DeleteItem, "requirementid" },
    { "NotesFolderDelete", kNotes, Act::DeleteContainer, "notesfolderid" },
    { "NotesDelete", kNotes, Act::DeleteItem, "notesid" },
    { "DataDictionaryDelete", kDictionary, Act::DeleteContainer, "datadictionaryid" },
    { "TableBase", kDb, Act::Base, "tableid" },
    { "InterfacesBase", kInterface, Act::Base, "interfaceid" },
    { "DataDictionaryBase", kDictionary, Act::Base, "datadictionaryid" },
};

// The first match wins, and -1 stands for no match, which callers must test before they use the
// result as an offset.
int indexOf(const Json& array, const char* idMember, const QString& id)
{
    for (std::size_t i = 0; i < array.size(); ++i)
        if (member(array[i], idMember) == id)
            return int(i);
    return -1;
}

// Where a moved entry goes among `siblings`: before the target, after it, or last.
int placeOf(const Json& siblings, const char* idMember, const QString& target, const QString& sign)
{
    // The moved entry must already be out of `siblings`, or the place is off by one when it stood
    // before the target. Moving A after B in [A, B, C]: without A the target is at 0, "add" gives
    // 1, and the list becomes [B, A, C].
    const int at = indexOf(siblings, idMember, target);
    if (sign == QLatin1String("dec") && at >= 0)
        return at;
    if (sign == QLatin1String("add") && at >= 0)
        return at + 1;
    return int(siblings.size());
}

// The container and index of an item, or nullptr.
Json* findItem(Json& data, const Shape& s, const QString& id, int& index)
{
    // The result points into `data` and holds only until that array changes. `index` is meaningful
    // only when the result is not null.
    for (Json& c : data) {
        if (!c.is_object() || !c.contains(s.items))
            continue;
        index = indexOf(c[s.items], s.itemId, id);
        if (index >= 0)
            return &c;
    }
    return nullptr;
}

} // namespace

std::optional<Reply> Store::treeRequest(const QString& op, const Params& p)
{
    const Op* found = nullptr;
    for (const Op& o : kOps)
        if (op == QLatin1String(o.path))
            found = &o;
    // An unknown request is left unanswered before its token is looked at, so the caller can still
    // offer it elsewhere.
    if (!found)
        return std::nullopt;
    if (!userOfToken(param(p, "Token")))
        return answer("403");
    // An unknown project is not refused yet, because a delete in a note space sends the space's
    // code here instead of a project's.
    StoreProject* project = nullptr;
    for (auto& candidate : m_projects)
        if (candidate.code == param(p, "projectid"))
            project = &candidate;
    const Shape& s = found->shape;
    const QString id = param(p, found->idKey);
    // Indexing creates the list when the project has none; it is then null and becomes an empty
    // array below.
    Json* list = project ? &project->lists[QString::fromLatin1(s.list)] : nullptr;
    // The note spaces keep their lists beside the projects'. A move names the
    // open project whatever the space of the moved node, so the space that
    // holds it takes it; a delete names its space.
    if (QLatin1String(s.list) == QLatin1String(kNotes.list)) {
        const bool item = found->act == Act::MoveItem || found->act == Act::DeleteItem;
        const bool move = found->act == Act::MoveItem || found->act == Act::MoveContainer;
        // True when the list has the entry this request is about, looking inside the containers
        // for an item act and among them otherwise.
        const auto holds = [&](Json* l) {
            int at = -1;
            return l && l->is_array()
                && (item ? findItem(*l, s, id, at) != nullptr : indexOf(*l, s.containerId, id) >= 0);
        };
        for (const char* space : { "pm000000000000000001", "pm000000000000000000" }) {
            const QString code = QString::fromLatin1(space);
            // The project's own list has priority. Once `list` points to a space that holds the
            // entry, this test fails for the next space, so the first hit stays.
            if (!holds(list) && ((project && move) || param(p, "projectid") == code)) {
                // A lookup that does not insert, so asking about a space without notes leaves no
                // empty list behind.
                const auto it = sharedLists.find(code + QStringLiteral("/NotesFolderList"));
                if (it != sharedLists.end() && holds(&it->second))
                    list = &it->second;
            }
        }
    }
    // Still null when the project is unknown and no note space holds the entry.
    if (!list)
        return answer("212");
    Json& data = *list;
    if (!data.is_array())
        data = Json::array();

    const bool flat = !*s.items;
    switch (found->act) {
    case Act::MoveContainer: {
        const int from = indexOf(data, s.containerId, id);
        if (from < 0)
            return answer("212");
        // Copied before the erase, which destroys the original. The failed lookup returned
        // earlier, so a refused move changes nothing.
        Json entry = data[from];
        data.erase(data.begin() + from);
        // Nesting of containers is recorded in this member, not by place in the array. Entries
        // without it, as in lists that have no tree, do not gain one.
        if (entry.contains("pareantid"))
            entry["pareantid"] = param(p, "newPareantId").toStdString();
        const int at = placeOf(data, s.containerId, param(p, "targetId"), param(p, "orderSign"));
        data.insert(data.begin() + at, entry);
        // Order numbers count from one over the whole array: index 0 is answered as 1.
        return answer("ok", at + 1);
    }
    case Act::MoveItem: {
        int from = -1;
        Json* owner = findItem(data, s, id, from);
        const int to = indexOf(data, s.containerId, param(p, "newPareantId"));
        // Both ends are checked before the item is taken out, so an unknown target container
        // cannot lose it.
        if (!owner || to < 0)
            return answer("212");
        Json entry = (*owner)[s.items][from];
        (*owner)[s.items].erase((*owner)[s.items].begin() + from);
        // This may be the array the item just left. Taking the place only now keeps it right for
        // moves within one container.
        Json& items = data[to][s.items];
        const int at = placeOf(items, s.itemId, param(p, "targetId"), param(p, "orderSign"));
        items.insert(items.begin() + at, entry);
        return answer("ok", at + 1);
    }
    case Act::DeleteContainer: {
        const int at = indexOf(data, s.containerId, id);
        if (at < 0)
            return answer("212");
        // The items nested in the container go with it.
        data.erase(data.begin() + at);
        return answer("ok");
    }
    case Act::DeleteItem: {
        int at = -1;
        Json* owner = findItem(data, s, id, at);
        if (!owner)
            return answer("212");
        (*owner)[s.items].erase((*owner)[s.items].begin() + at);
        return answer("ok");
    }
    case Act::Base: {
        Json* entry = nullptr;
        // A flat list has no nested items, so the id is sought among the entries themselves.
        if (flat) {
            const int at = indexOf(data, s.containerId, id);
            entry = at >= 0 ? &data[at] : nullptr;
        } else {
            int at = -1;
            Json* owner = findItem(data, s, id, at);
            entry = owner ? &(*owner)[s.items][at] : nullptr;
        }
        // Publishing again is allowed and only renews the time.
        if (!entry)
            return answer("212");
        (*entry)["base"] = "1";
        (*entry)["basetime"] = now().toStdString();
        return answer("ok");
    }
    }
    return std::nullopt;
}

} // namespace testservice
