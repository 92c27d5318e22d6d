// The store's answers to the interface dialogs: folders and interfaces,
// their parameters of the three kinds (from which the interface record's
// parameter texts are built), descriptions, mock replies, and the JSON check
// and layout the description editor and the request sender ask for.
#include "testservice/StoreArea.h"

namespace testservice {
namespace interface_area {

using Json = nlohmann::ordered_json;
using Params = Store::Params;

// The members of a parameter after its kind, in the order the batch lists use.
const char* const kParamMembers[]
    = { "code", "value", "name", "datatype", "length", "precisions", "primarykey", "notnull", "defaultvalue",
          "comment", "tableCode", "isChildTable", "isrealkey", "isaddone", "iscreatetime", "isupdatetime",
          "checkduplication", "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser",
          "isupdateuser", "isnew", "isupdate", "isdelete", "islist", "isinfo", "ismutiselect",
          "mutiselectcondition", "filtercondition", "dictionarycode", "isnew2", "isupdate2", "islist2" };
// Members kept percent-encoded, as the lists answer them.
bool encodedMember(const std::string& key)
{
    // paramRow encodes these members when it stores a row and kindText decodes them again when it
    // builds the record's text, so a member added here must be one that both treat alike.
    return key == "value" || key == "name" || key == "comment";
}
// Runs parallel to kKindTexts: the same index gives a row's paramType and the record member
// holding that kind's text, as "post" and "parameterpost" at index 1. The loops in interfaceRecord
// and seed count to 3, so a new kind needs both arrays and both loops changed.
const char* const kKinds[] = { "get", "post", "headers" };
const char* const kKindTexts[] = { "parameterget", "parameterpost", "headers" };

// Returns the stored list itself, so writing through the reference changes the project. A missing
// path is created and data of another type is replaced by an empty array, which means that even a
// read leaves a list behind.
Json& listOf(StoreProject& project, const QString& path)
{
    Json& data = project.lists[path];
    if (!data.is_array())
        data = Json::array();
    return data;
}

// The rows of all three kinds share this one list and are told apart by their paramType.
QString paramsPath(const QString& interfaceId)
{
    return QStringLiteral("InterfacesDetail/") + interfaceId;
}

Json& folders(StoreProject& project)
{
    return listOf(project, QStringLiteral("InterfacesFolderList"));
}

// The pointer leads into the folder array. Adding a folder may move the elements, so it must not
// be used after a push_back on folders().
Json* findFolder(StoreProject& project, const QString& id)
{
    for (Json& f : folders(project))
        if (Store::member(f, "folderid") == id)
            return &f;
    return nullptr;
}

// A folder stored without an interface array gets an empty one here, so callers can loop over the
// result or append to it without a check.
Json& interfacesOf(Json& folder)
{
    if (!folder["interfaces"].is_array())
        folder["interfaces"] = Json::array();
    return folder["interfaces"];
}

// Searches the interfaces of every folder, since requests name an interface by its id alone and
// not by its folder.
Json* findInterface(StoreProject& project, const QString& id)
{
    for (Json& f : folders(project))
        for (Json& i : interfacesOf(f))
            if (Store::member(i, "interfaceid") == id)
                return &i;
    return nullptr;
}

// A parameter row of `kind` from a batch-list object (plain texts).
Json paramRow(Store& store, const QString& kind, const Json& object)
{
    // Each stored row gets a new id, so replacing a batch list also changes the ids of parameters
    // whose content stayed the same.
    Json row { { "paramType", s(kind) }, { "id", s(store.newId()) } };
    for (const char* key : kParamMembers) {
        const QString text = Store::member(object, key);
        row[key] = s(encodedMember(key) ? Store::encode(text) : text);
    }
    row["updatetime"] = s(store.now());
    return row;
}

// The interface record's parameter text of one kind: entries of seven fields.
QString kindText(const Json& rows, const char* kind)
{
    // Reverses what seed does: the fields are joined with commas and the entries with "&", then
    // the whole text is encoded once. A row with code "id", value "5", name "Key", datatype "int",
    // no dictionary code, no flag and time T becomes "id,5,Key,int,,N,T". Value and name are
    // decoded first so that they are not encoded twice.
    QStringList entries;
    for (const Json& r : rows) {
        if (Store::member(r, "paramType") != QLatin1String(kind))
            continue;
        // Only seed gives rows an encodeflag. Rows from a batch list have none and show "N".
        const QString flag = Store::member(r, "encodeflag");
        entries << QStringList { Store::member(r, "code"), Store::decode(Store::member(r, "value")),
            Store::decode(Store::member(r, "name")), Store::member(r, "datatype"),
            Store::member(r, "dictionarycode"), flag.isEmpty() ? QStringLiteral("N") : flag,
            Store::member(r, "updatetime") }
                       .join(QLatin1Char(','));
    }
    return Store::encode(entries.join(QLatin1Char('&')));
}

// Puts the answer together from three places: the interface's entry in its folder, the stored
// record with its description, and the parameter rows. The record is a copy, so nothing built here
// is written back to it.
Reply interfaceRecord(StoreProject& project, const QString& id)
{
    Json* item = findInterface(project, id);
    const auto stored = project.lists.find(QStringLiteral("InterfacesList/") + id);
    Json record = stored != project.lists.end() && stored->second.is_array() && !stored->second.empty()
        ? stored->second[0]
        : Json::object();
    // An id known neither to the folders nor to the records gives a successful answer with no
    // rows, not an error code.
    if (!item && record.empty())
        return Store::okData(Json::array());
    // The folder's entry wins over the stored record for these five members, because
    // interfaceWrite changes them in the entry alone.
    if (item)
        for (const char* key : { "interfacecode", "interfacename", "interfactype", "path", "modelName" })
            record[key] = s(Store::member(*item, key));
    if (!record.contains("descs"))
        record["descs"] = "";
    const Json& rows = listOf(project, paramsPath(id));
    // The three texts are built anew from the rows for each request, replacing any that the stored
    // record still holds, so a changed parameter shows at once.
    for (int k = 0; k < 3; ++k)
        record[kKindTexts[k]] = s(kindText(rows, kKinds[k]));
    return Store::okData(Json::array({ record }));
}

// Creates a folder or renames one. Both share the check for a name already used under the same
// parent, and they differ in where the parent comes from.
std::optional<Reply> folderWrite(Store& store, StoreProject& project, const Params& p, bool create)
{
    const QString name = Store::param(p, "foldername");
    const QString id = create ? QString() : Store::param(p, "folderid");
    Json* self = create ? nullptr : findFolder(project, id);
    if (!create && !self)
        return Store::code("212");
    // A rename takes the parent from the stored folder, so it looks for duplicates where the
    // folder really is and cannot move it.
    const QString parent = create ? Store::param(p, "pareantid") : Store::member(*self, "pareantid");
    // The folder's own id is left out of the comparison, so saving a folder under its present name
    // succeeds. On creation the id is empty and the comparison runs against the stored folders.
    for (const Json& f : folders(project))
        if (Store::member(f, "pareantid") == parent && Store::member(f, "foldername") == name
            && Store::member(f, "folderid") != id)
            return Store::code("211");
    if (!create) {
        (*self)["foldername"] = s(name);
        return Store::code("ok");
    }
    // A folder goes under a stored folder, or at the top.
    if (parent != QLatin1String("0") && !findFolder(project, parent))
        return Store::code("212");
    const QString fresh = store.newId();
    folders(project).push_back({ { "folderid", s(fresh) }, { "pareantid", s(parent) },
        { "foldername", s(name) }, { "interfaces", Json::array() } });
    return Store::reply(Json { { "code", "ok" }, { "id", s(fresh) } });
}

// A code must be unique across all folders of the project, not just within one. `exceptId` lets an
// interface keep its own code on update; a creation passes an empty id.
bool codeTaken(StoreProject& project, const QString& code, const QString& exceptId)
{
    for (Json& f : folders(project))
        for (Json& i : interfacesOf(f))
            if (Store::member(i, "interfacecode") == code && Store::member(i, "interfaceid") != exceptId)
                return true;
    return false;
}

// Creates or updates an interface. A new one is first appended with blank members and then filled
// by the same loop that serves the update, so both write the same five members.
std::optional<Reply> interfaceWrite(Store& store, StoreProject& project, const Params& p, bool create)
{
    const QString code = Store::param(p, "interfacecode");
    const QString id = create ? QString() : Store::param(p, "interfaceid");
    // Checked before anything is stored, so a refused code leaves no half-made interface behind.
    if (codeTaken(project, code, id))
        return Store::code("210");
    Json* item = nullptr;
    if (create) {
        Json* folder = findFolder(project, Store::param(p, "folderid"));
        if (!folder)
            return Store::code("212");
        const QString now = store.now();
        interfacesOf(*folder).push_back({ { "interfaceid", s(store.newId()) }, { "interfacecode", "" },
            { "interfacename", "" }, { "interfactype", "" }, { "path", "" }, { "modelName", "" },
            { "base", "0" }, { "ordernumber", "0" }, { "createtime", s(now) }, { "updatetime", s(now) },
            { "basetime", "" } });
        // Fetched after the push_back, as growing the array may move its elements. The folder
        // pointer stays good, since only the folder's inner array grew.
        item = &interfacesOf(*folder).back();
        // The description lives in a record of its own, keyed by the new id, where interfaceRecord
        // reads it and updateSingle changes it. An update through this method leaves it alone.
        project.lists[QStringLiteral("InterfacesList/") + Store::member(*item, "interfaceid")]
            = Json::array({ { { "descs", s(Store::param(p, "descs")) } } });
    } else if (!(item = findInterface(project, id))) {
        return Store::code("212");
    }
    for (const char* key : { "interfacecode", "interfacename", "interfactype", "path", "modelName" })
        (*item)[key] = s(Store::param(p, key));
    // The new id is part of the reply because the client has no other way to learn it here;
    // createCode also reads it from this body.
    if (create)
        return Store::reply(Json { { "code", "ok" }, { "id", (*item)["interfaceid"] } });
    return Store::code("ok");
}

// Writes one member, named by the request, into the stored record. Members that interfaceRecord
// takes from the folder's entry or builds from the rows are still answered from there.
std::optional<Reply> updateSingle(StoreProject& project, const Params& p)
{
    const QString id = Store::param(p, "interfaceid");
    if (!findInterface(project, id))
        return Store::code("212");
    Json& record = listOf(project, QStringLiteral("InterfacesList/") + id);
    // An interface may have no record yet; the empty object gives the write below an element 0 to
    // work on.
    if (record.empty())
        record.push_back(Json::object());
    record[0][s(Store::param(p, "updateField"))] = s(Store::param(p, "updateValue"));
    return Store::code("ok");
}

// Creates or updates a mock reply of an interface. Names are unique within that interface, and the
// other interfaces are not searched.
std::optional<Reply> debugWrite(Store& store, StoreProject& project, const Params& p, bool create)
{
    const QString interfaceId = Store::param(p, "interfaceid");
    if (!findInterface(project, interfaceId))
        return Store::code("212");
    Json& replies = listOf(project, QStringLiteral("InterfacesDebugList/") + interfaceId);
    const QString id = create ? QString() : Store::param(p, "id");
    // This comes before the row is looked up, so an update with a name held by another reply gives
    // 210 even if its id is unknown.
    for (const Json& r : replies)
        if (Store::member(r, "name") == Store::param(p, "name") && Store::member(r, "id") != id)
            return Store::code("210");
    Json* row = nullptr;
    if (create) {
        replies.push_back({ { "id", s(store.newId()) } });
        // Taken after the append, so that it points at the element's final place; the loop below
        // then fills new and existing rows alike.
        row = &replies.back();
    } else {
        for (Json& r : replies)
            if (Store::member(r, "id") == id)
                row = &r;
        if (!row)
            return Store::code("212");
    }
    for (const char* key : { "name", "expressions", "returnvalue" })
        (*row)[key] = s(Store::param(p, key));
    return Store::code("ok");
}

// Serves the two lists, the change of a single value and the batch replacements. `rows` refers to
// the stored list, so the assignments below change the project directly.
std::optional<Reply> parameters(Store& store, StoreProject& project, const QString& op, const Params& p)
{
    const QString id = Store::param(p, "interfaceid");
    Json& rows = listOf(project, paramsPath(id));
    const QString kind = Store::param(p, "paramType");
    // The lists are answered before the interface is looked up, so an unknown id gives an empty
    // list, while the writes further down give 212 for it.
    if (op == QLatin1String("InterfacesDetailList") || op == QLatin1String("InterfacesDetailListAll")) {
        const bool all = op.endsWith(QLatin1String("All"));
        Json out = Json::array();
        for (const Json& r : rows)
            if (all || Store::member(r, "paramType") == kind) {
                Json row;
                // Only the list of every kind names the kind of each row; with a single kind the
                // caller has asked for it by paramType.
                if (all)
                    row["paramType"] = r["paramType"];
                row["id"] = r["id"];
                // The values go out as stored, with the encoded members still encoded, and a
                // member that a row lacks is sent as an empty text.
                for (const char* key : kParamMembers)
                    row[key] = r.value(key, std::string());
                out.push_back(row);
            }
        return Store::okData(out);
    }
    if (!findInterface(project, id))
        return Store::code("212");
    if (op == QLatin1String("InterfacesDetailUpdateValue")) {
        // Each row with this kind and code is changed, and the answer is "ok" even when none
        // matches.
        for (Json& r : rows)
            if (Store::member(r, "paramType") == kind
                && Store::member(r, "code") == Store::param(p, "code")) {
                r["value"] = s(Store::param(p, "value"));
                r["updatetime"] = s(store.now());
            }
        return Store::code("ok");
    }
    // The batch is read in full before any row is dropped, so unreadable input gives 999 and
    // leaves the stored parameters as they were.
    const auto list = Store::insertRows(p);
    if (!list)
        return Store::code("999");
    // A kind's list replaces that kind; a list of every kind replaces them all.
    const bool all = op != QLatin1String("InterfacesDetailNewMuti");
    // The new list is built aside because the old rows are still being read. With stored rows get,
    // get, post and a batch of two for "post", the two get rows are kept and the two new post rows
    // follow them.
    Json kept = Json::array();
    for (const Json& r : rows)
        if (!all && Store::member(r, "paramType") != kind)
            kept.push_back(r);
    for (const Json& object : *list)
        kept.push_back(paramRow(store, all ? Store::member(object, "paramType") : kind, object));
    rows = kept;
    return Store::code("ok");
}

// The code generator's folder and interface registration: the same store,
// other reply shapes.
std::optional<Reply> createCode(Store& store, StoreProject& project, const QString& op, const Params& p)
{
    if (op == QLatin1String("InterfacesFolderListForCreateCode")) {
        Json out = Json::array();
        for (const Json& f : folders(project))
            out.push_back({ { "folderid", f.value("folderid", std::string()) },
                { "foldername", f.value("foldername", std::string()) } });
        return Store::okData(out);
    }
    // "-1" tells the caller that the parent has no folder of that name. Folder ids are otherwise
    // those given by the store.
    if (op == QLatin1String("InterfacesFolderGetIdCreateCode")) {
        QString id = QStringLiteral("-1");
        for (const Json& f : folders(project))
            if (Store::member(f, "pareantid") == Store::param(p, "pareantid")
                && Store::member(f, "foldername") == Store::param(p, "foldername"))
                id = Store::member(f, "folderid");
        return Store::reply(Json { { "code", "ok" }, { "id", s(id) } });
    }
    // Runs the normal creation and rewrites its reply: the id moves to interfaceFolderId, and a
    // refusal keeps its code with "-1" as the id.
    if (op == QLatin1String("InterfacesFolderNewForCreateCode")) {
        const auto answer = folderWrite(store, project, p, true);
        const Json body = Json::parse(answer->body.toStdString(), nullptr, false);
        const QString id = body.is_object() && body.value("code", std::string()) == "ok"
            ? Store::member(body, "id")
            : QStringLiteral("-1");
        return Store::reply(
            Json { { "code", body.value("code", std::string()) }, { "interfaceFolderId", s(id) } });
    }
    if (op == QLatin1String("InterfacesNewCreateCode")) {
        const auto answer = interfaceWrite(store, project, p, true);
        // With exceptions switched off, a body that does not parse becomes a discarded value,
        // which the is_object test then catches.
        const Json body = Json::parse(answer->body.toStdString(), nullptr, false);
        if (!body.is_object() || body.value("code", std::string()) != "ok")
            return answer;
        // The id moves into a one-element data array under "interfaceid"; a refusal was already
        // returned unchanged above.
        return Store::reply(
            Json { { "code", "ok" }, { "data", Json::array({ { { "interfaceid", body["id"] } } }) } });
    }
    return std::nullopt;
}

// "ok" for a text that is JSON; anything else otherwise.
// The client encodes the JSON's blanks as "+" and its "+" as %2B.
QString jsonSource(const Params& p)
{
    // The order matters: blanks are restored while a real plus is still "%2B". The text 1+%2B+2
    // first becomes "1 %2B 2" and then "1 + 2"; decoding first would turn the real plus into a
    // blank as well.
    return Store::decode(Store::param(p, "jsonStr").replace(QLatin1Char('+'), QLatin1Char(' ')));
}

// The answer is a bare word in plain text, not the JSON reply with a code that the other
// operations give.
Reply checkJson(const Params& p)
{
    const Json parsed = Json::parse(s(jsonSource(p)), nullptr, false);
    Reply reply;
    reply.contentType = "text/plain;charset=UTF-8";
    reply.body = parsed.is_discarded() ? "no" : "ok";
    return reply;
}

// Lays the JSON out with an indent of four and encodes it for the way back. The ordered Json type
// keeps the members in the order they were sent. Text that is not JSON gives an empty body.
Reply formatJson(const Params& p)
{
    const Json parsed = Json::parse(s(jsonSource(p)), nullptr, false);
    Reply reply;
    reply.contentType = "text/plain;charset=UTF-8";
    reply.body = parsed.is_discarded() ? QByteArray()
                                       : Store::encode(QString::fromStdString(parsed.dump(4))).toUtf8();
    return reply;
}

// The branches below depend on their order, as several test only the start or the end of the
// operation's name. A name added to the list without a branch of its own reaches parameters, which
// takes unknown names for a batch replacing every kind.
std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Project)
        return std::nullopt;
    static const QStringList ops { QStringLiteral("InterfacesFolderNew"),
        QStringLiteral("InterfacesFolderUpdate"), QStringLiteral("InterfacesNew"),
        QStringLiteral("InterfacesUpdate"), QStringLiteral("InterfacesUpdateSingle"),
        QStringLiteral("InterfacesDebugNew"), QStringLiteral("InterfacesDebugUpdate"),
        QStringLiteral("InterfacesList"), QStringLiteral("InterfacesDetailList"),
        QStringLiteral("InterfacesDetailListAll"), QStringLiteral("InterfacesDetailNewMuti"),
        QStringLiteral("InterfacesDetailNewMutiAll"), QStringLiteral("InterfacesDetailUpdateValue"),
        QStringLiteral("InterfacesDetailNewMutiCreateCode"),
        QStringLiteral("InterfacesFolderListForCreateCode"),
        QStringLiteral("InterfacesFolderGetIdCreateCode"), QStringLiteral("InterfacesFolderNewForCreateCode"),
        QStringLiteral("InterfacesNewCreateCode"), QStringLiteral("CheckJson"),
        QStringLiteral("FormatJson") };
    const QString& op = r.op;
    if (!ops.contains(op))
        return std::nullopt;
    if (!store.userOf(r.params))
        return Store::code("403");
    // The two JSON operations need a known user but no project, so they are answered before the
    // project is looked up.
    if (op == QLatin1String("CheckJson"))
        return checkJson(r.params);
    if (op == QLatin1String("FormatJson"))
        return formatJson(r.params);
    StoreProject* project = store.projectOf(r.params);
    if (!project)
        return Store::code("212");
    // Must come before the prefix test: InterfacesFolderListForCreateCode also starts with
    // "InterfacesFolder" and would be taken for a rename by folderWrite.
    if (auto answer = createCode(store, *project, op, r.params))
        return answer;
    if (op.startsWith(QLatin1String("InterfacesFolder")))
        return folderWrite(store, *project, r.params, op.endsWith(QLatin1String("New")));
    if (op == QLatin1String("InterfacesNew") || op == QLatin1String("InterfacesUpdate"))
        return interfaceWrite(store, *project, r.params, op.endsWith(QLatin1String("New")));
    if (op == QLatin1String("InterfacesUpdateSingle"))
        return updateSingle(*project, r.params);
    if (op.startsWith(QLatin1String("InterfacesDebug")))
        return debugWrite(store, *project, r.params, op.endsWith(QLatin1String("New")));
    if (op == QLatin1String("InterfacesList"))
        return interfaceRecord(*project, Store::param(r.params, "interfaceid"));
    // What remains are the InterfacesDetail operations.
    return parameters(store, *project, op, r.params);
}

// The demo's interface records hold their parameters as texts: keep them as
// rows, so that the records are built from the rows from now on.
void seed(Store& store)
{
    // Works on the records that are already in the store, so the seed that puts them there has to
    // run first.
    for (StoreProject& project : store.projects())
        for (auto& [path, data] : project.lists) {
            if (!path.startsWith(QLatin1String("InterfacesList/")) || !data.is_array() || data.empty())
                continue;
            const QString id = path.mid(path.indexOf(QLatin1Char('/')) + 1);
            Json rows = Json::array();
            for (int k = 0; k < 3; ++k) {
                // The text is decoded once as a whole and then cut at "&" and at commas, the
                // opposite of kindText. An empty text gives no rows, and fields missing at the end
                // of an entry are read as empty.
                const QString text = Store::decode(Store::member(data[0], kKindTexts[k]));
                for (const QString& entry : text.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
                    const QStringList f = entry.split(QLatin1Char(','));
                    Json object { { "code", s(f.value(0)) }, { "value", s(f.value(1)) },
                        { "name", s(f.value(2)) }, { "datatype", s(f.value(3)) },
                        { "dictionarycode", s(f.value(4)) } };
                    Json row = paramRow(store, QString::fromLatin1(kKinds[k]), object);
                    // Flag and time are set after paramRow, which knows no flag and stamps the
                    // present time; this way the record shows the same values as before seeding.
                    row["encodeflag"] = s(f.value(5));
                    row["updatetime"] = s(f.value(6));
                    rows.push_back(row);
                }
            }
            // The new path begins with "InterfacesDetail/", so the prefix test above passes over
            // it should the loop meet it.
            project.lists[paramsPath(id)] = rows;
        }
}

} // namespace interface_area

StoreArea interfaceArea()
{
    return { "interfaces", interface_area::handle, interface_area::seed };
}

} // namespace testservice
