/*
 * Describes the service's calls as data: each entry says under which name a call is known, its
 * verb, server and path, which argument fills which key, and what is to become of the reply.
 * build() composes the entries from post, get, move and importList plus chained setters, all()
 * keeps the one finished table, and find() looks an entry up by name. Nothing is sent here.
 * Entries name workspace fields by pointer to member, so the table is tied to no particular
 * Workspace, and it is constant once built.
 */
#include "service/Endpoints.h"

#include <QHash>

namespace endpoints {

// Like the other setters, changes the entry in place and returns it, so that calls chain in any
// number. An entry that never calls this stays on the server Endpoint starts with, as DatabaseNew
// does.
Endpoint& Endpoint::at(Server s)
{
    server = s;
    return *this;
}
// Replaces the path that make() copied from the name. Several entries can so share one path and
// differ in what they do with the reply: FieldsList, FieldsList2 and FieldsListForCreate all go to
// "FieldsList", but only the first names a workspace field for it.
Endpoint& Endpoint::via(const char* p)
{
    // The name stays as it was, since find() goes by it.
    path = p;
    return *this;
}
// Chooses the group of fixed members that goes with the entry's own keys. A later call replaces an
// earlier one, and build() sets this for the whole business list at its end.
Endpoint& Endpoint::lead(Fixed f)
{
    fixed = f;
    return *this;
}
// Names the argument that serves as projectid. That argument gets no key of its own, so the keys
// number from the next one: NotesNew takes 4 arguments, 0 is the notes area and the keys use 1, 2
// and 3.
Endpoint& Endpoint::projectFrom(int source)
{
    projectidSource = source;
    return *this;
}
// In milliseconds: ViewList's 15000 is 15 seconds. Entries without this call keep the default of
// Endpoint.
Endpoint& Endpoint::timeout(int ms)
{
    timeoutMs = ms;
    return *this;
}
// Only marks the entry; the id itself is not read while the table is built, so building it touches
// no user settings.
Endpoint& Endpoint::clientId()
{
    readsClientId = true;
    return *this;
}
// For calls whose success code differs from Endpoint's default. In this table these are login,
// openProjectList, UpdateOpenProjectTime and GetAuth, each with "001".
Endpoint& Endpoint::succeedsOn(const char* code)
{
    success = code;
    return *this;
}
// Names the workspace field meant for the reply. It is a pointer to member, so a Workspace is
// needed to reach the field itself. Two entries may name the same one: openProjectList and
// UpdateOpenProjectTime both use gJsonProjectList.
Endpoint& Endpoint::keeps(JsonRef Workspace::*field)
{
    // An entry has a single rule. keeps, keepsInCaller, newId, moves, lookup, raw and yields all
    // write it, so the last of them in a chain decides, and one entry should call just one of
    // them.
    rule = Rule::Cache;
    cache = field;
    return *this;
}
// The same rule as keeps() but with no workspace field, for lists such as FieldsList2 that must
// not be tied to gJsonFields.
Endpoint& Endpoint::keepsInCaller()
{
    rule = Rule::Cache;
    // Null is the mark that tells this case from keeps(). Whoever applies Rule::Cache has to test
    // for it before using the pointer, as going through a null pointer to member is undefined.
    cache = nullptr;
    return *this;
}
// Names the int field for the id of a newly made item. Most kinds have their own, but the business
// entries share newSelId, so that field alone does not tell whether its id belongs to an industry,
// an application, a module or a function.
Endpoint& Endpoint::newId(int Workspace::*field)
{
    rule = Rule::NewId;
    id = field;
    return *this;
}
// Gives the entry the move rule. Every move names the same field, newOrderNumber, whichever tree
// the drop was in, so the field does not tell which tree it belongs to.
Endpoint& Endpoint::moves()
{
    rule = Rule::Move;
    // Uses the same slot as newId(); only the rule tells whether the field is for an id or an
    // order number.
    id = &Workspace::newOrderNumber;
    return *this;
}
// For calls that find an id by a name. `m` is the reply member that holds the id, "databaseid" for
// DatabaseGetIdByName and "folderid" for InterfacesFolderGetIdByName, so it has to match the
// service's spelling.
Endpoint& Endpoint::lookup(const char* m)
{
    rule = Rule::IdLookup;
    member = m;
    return *this;
}
// Sets the rule alone, as a reply taken as it is needs neither a member name nor a workspace
// field. TreeList, FormatJson and CheckJson use it.
Endpoint& Endpoint::raw()
{
    rule = Rule::RawBody;
    return *this;
}
// Sets a rule that has no setter of its own, with the reply member it reads where it needs one.
// Login, Auth and DevelopInfo are given none; MemberText is used with "interfaceFolderId" in one
// entry and "id" in another, so the same rule serves replies of different shape.
Endpoint& Endpoint::yields(Rule r, const char* m)
{
    rule = r;
    member = m;
    return *this;
}

namespace {

// Stands third in a key: { "databasename", 1, D } marks argument 1 for encoding, while {
// "databasecode", 0 } keeps the default of Key.
constexpr bool D = true; // the value passes encodeChineseStr

using W = Workspace;

// Fills in what every entry needs and leaves the rest to Endpoint's defaults, which the setters
// then change. `argc` is given apart from the keys because the two counts can differ: NotesNew has
// 4 arguments but 3 keys, as argument 0 is the projectid, and openProjectList has none but 1 key,
// as kUserId is not an argument.
Endpoint make(Verb verb, const char* name, int argc, std::initializer_list<Key> keys)
{
    Endpoint e;
    e.name = name;
    // The path starts out equal to the name, so only a call known here under another name than its
    // path needs via().
    e.path = name;
    e.argc = argc;
    e.verb = verb;
    // The keys go in as listed, and the list need not follow the argument numbers: in
    // BusinessDirctionNew memoText takes argument 5 yet stands before type, which takes argument
    // 3.
    e.keys = keys;
    return e;
}

// The verb is the service's choice and does not show whether a call changes anything:
// IndustryInfo, FunctionInfo and BusinessDirctionList are posts whose replies are kept like those
// of a list.
Endpoint post(const char* name, int argc, std::initializer_list<Key> keys = {})
{
    return make(Verb::Post, name, argc, keys);
}

// With no key list the entry has no members of its own, as with DatabaseList; an argument may
// still be there as the projectid, as with NotesFolderList.
Endpoint get(const char* name, int argc, std::initializer_list<Key> keys = {})
{
    return make(Verb::Get, name, argc, keys);
}

// A move: the four keys of every tree drop.
Endpoint move(const char* name)
{
    // Callers pass the arguments in this order: 0 the moved item, 1 the new parent, 2 the target,
    // 3 the order sign. moves() returns a reference to the temporary that post() made, but the
    // function returns by value, so the entry is copied out before the temporary ends.
    return post(name, 4, { { "sourceId", 0 }, { "newPareantId", 1 }, { "targetId", 2 }, { "orderSign", 3 } })
        .moves();
}

// A list of a parent project: the import server, the parent as projectid and
// the path of the open project's list.
Endpoint importList(const char* name, const char* path, int argc, std::initializer_list<Key> keys = {})
{
    // Keys given here must number from 1, as argument 0 is taken by the parent project:
    // FieldsListImport has 2 arguments, the parent as 0 and tableid as 1.
    Endpoint e = get(name, argc, keys);
    // The setters work on `e` itself, so their result can be dropped. The reply rule is left to
    // the caller, which names a separate field: DatabaseListImport keeps to gJsonDbImport, so the
    // open project's gJsonDb is not the one named.
    e.at(Server::Import).via(path).projectFrom(0);
    return e;
}

// Lists the project calls first and the business library after them. For a new entry, choose post
// or get, give the number of arguments, and number the keys from 0, or from 1 when argument 0 is
// the projectid; each number must stay below the argument count. Then add the setters for whatever
// differs from Endpoint's defaults. An entry with no reply setter, such as DatabaseUpdate, keeps
// the default rule.
std::vector<Endpoint> build()
{
    // UC and MG only shorten the entries below; an entry with neither stays on the default server,
    // unless importList has put it on the import server.
    const auto UC = Server::UserCentre;
    const auto MG = Server::Manage;
    // Named for what it leaves out. GetAuth uses it and yet sends the open project, but through
    // kProjectId under its own key CurrentProjectCode.
    const auto noProject = Fixed::TokenTerminal;
    // Each chain ends in a reference to a temporary Endpoint. That is sound here because the
    // temporaries live until the whole initializer is done, and by then the vector holds copies.
    std::vector<Endpoint> t = {
        // Login and projects.
        post("login", 3, { { "LoginName", 0 }, { "PasswordSalt", 1 }, { "Version", 2 } })
            .at(UC)
            .via("Login")
            .lead(Fixed::TerminalOnly)
            .clientId()
            .succeedsOn("001")
            .yields(Rule::Login),
        post("openProjectList", 0, { { "LoginName", kUserId } })
            .at(UC)
            .via("GetProjectList")
            .lead(noProject)
            .clientId()
            .succeedsOn("001")
            .keeps(&W::gJsonProjectList),
        post("UpdateOpenProjectTime", 1, { { "LoginName", kUserId }, { "ProjectCode", 0 } })
            .at(UC)
            .lead(noProject)
            .clientId()
            .succeedsOn("001")
            .keeps(&W::gJsonProjectList),
        get("ProjectParentList2", 0).at(MG).keeps(&W::gJsonProjectParent),
        get("GetAuth", 0, { { "CurrentProjectCode", kProjectId } })
            .at(MG)
            .lead(noProject)
            .succeedsOn("001")
            .yields(Rule::Auth),
        get("ProjectDevelopInfo", 0, { { "LoginName", kUserId } }).at(MG).yields(Rule::DevelopInfo),

        // Database design.
        post("DatabaseNew", 3, { { "databasecode", 0 }, { "databasename", 1, D }, { "descs", 2, D } })
            .clientId()
            .newId(&W::newDatabaseId),
        post("DatabaseUpdate", 4,
            { { "databaseid", 0 }, { "databasecode", 1 }, { "databasename", 2, D }, { "descs", 3, D } })
            .clientId(),
        move("DatabaseChangeParent"),
        post("DatabaseDelete", 1, { { "databaseid", 0 } }).clientId(),
        get("DatabaseList", 0).keeps(&W::gJsonDb),
        get("DatabaseGetIdByName", 1, { { "databasename", 0, D } }).lookup("databaseid"),
        importList("DatabaseListImport", "DatabaseList", 1).keeps(&W::gJsonDbImport),
        get("DatabaseListFoCreate", 0).via("DatabaseList").keepsInCaller(),
        post("TableNew", 5,
            { { "databaseid", 0 }, { "tablecode", 1 }, { "tablename", 2, D }, { "maintable", 3 },
                { "descs", 4, D } })
            .newId(&W::newTableId),
        post("TableUpdate", 5,
            { { "tableid", 0 }, { "tablecode", 1 }, { "tablename", 2, D }, { "maintable", 3 },
                { "descs", 4, D } }),
        move("TableChangeParent"),
        post("TableBase", 1, { { "tableid", 0 } }),
        post("TableDelete", 1, { { "tableid", 0 } }),
        importList("TableListImport", "TableList", 2, { { "tableid", 1 } }).keeps(&W::gJsonTableImport),
        post("FieldsNew", 10,
            { { "tableid", 0 }, { "code", 1 }, { "name", 2, D }, { "datatype", 3 }, { "length", 4 },
                { "precisions", 5 }, { "primarykey", 6 }, { "notnull", 7 }, { "defaultvalue", 8 },
                { "comment", 9, D } })
            .clientId(),
        post("FieldsUpdate", 11,
            { { "tableid", 0 }, { "id", 1 }, { "code", 2 }, { "name", 3, D }, { "datatype", 4 },
                { "length", 5 }, { "precisions", 6 }, { "primarykey", 7 }, { "notnull", 8 },
                { "defaultvalue", 9 }, { "comment", 10, D } })
            .clientId(),
        post("TablePosition", 2, { { "tableid", 0 }, { "position", 1 } }).clientId(),
        post("FieldsDelete", 2, { { "tableid", 0 }, { "id", 1 } }).clientId(),
        get("FieldsList", 1, { { "tableid", 0 } }).keeps(&W::gJsonFields),
        importList("FieldsListImport", "FieldsList", 2, { { "tableid", 1 } }).keeps(&W::gJsonFieldsImport),
        get("FieldsList2", 1, { { "tableid", 0 } }).via("FieldsList").keepsInCaller(),
        get("ViewList", 1, { { "databaseid", 0 } }).timeout(15000).keeps(&W::gJsonView),
        get("FieldsListForCreate", 1, { { "tableid", 0 } }).via("FieldsList").keepsInCaller(),
        get("FieldsListDetailForCreate", 1, { { "tableid", 0 } }).via("FieldsList").keepsInCaller(),
        post("FieldsNewMuti", 2, { { "tableid", 0 }, { "insertList", 1, D } }).clientId(),
        get("DbTestDataList", 1, { { "tableid", 0 } }).keeps(&W::gDbTestData),
        post("DbTestDataNewMuti", 2, { { "tableid", 0 }, { "insertList", 1, D } }).clientId(),
        get("InterfaceTestDataList", 1, { { "interfaceid", 0 } }).keeps(&W::gInterfaceTestData),
        post("InterfaceTestDataNewMuti", 2, { { "interfaceid", 0 }, { "insertList", 1, D } }).clientId(),
        post("TableMultiSetup", 3, { { "type", 0 }, { "changevar", 1 }, { "tables", 2 } }).timeout(10000),
        post("MultiSetupFieldValue", 3, { { "code", 0 }, { "name", 1, D }, { "value", 2 } }).timeout(10000),

        // Notes, on the manage server with the notes area as projectid.
        post("NotesFolderNew", 3, { { "pareantid", 1 }, { "notesfoldername", 2, D } })
            .at(MG)
            .projectFrom(0)
            .newId(&W::newNotesFolderId),
        post("NotesFolderUpdate", 4,
            { { "pareantid", 1 }, { "notesfolderid", 2 }, { "notesfoldername", 3, D } })
            .at(MG)
            .projectFrom(0),
        move("NotesFolderChangeParent").at(MG),
        post("NotesFolderDelete", 2, { { "notesfolderid", 1 } }).at(MG).projectFrom(0),
        get("NotesFolderList", 1).at(MG).projectFrom(0).keeps(&W::gJsonNotesFolder),
        get("NotesFolderListPublic", 1)
            .at(MG)
            .via("NotesFolderList")
            .projectFrom(0)
            .keeps(&W::gJsonNotesFolderPublic),
        get("NotesFolderListPrivate", 1)
            .at(MG)
            .via("NotesFolderList")
            .projectFrom(0)
            .keeps(&W::gJsonNotesFolderPrivate),
        post("NotesNew", 4, { { "notesfolderid", 1 }, { "notesname", 2, D }, { "content", 3 } })
            .at(MG)
            .projectFrom(0)
            .newId(&W::newNotesId),
        post("NotesUpdate", 4, { { "notesfolderid", 1 }, { "notesid", 2 }, { "notesname", 3, D } })
            .at(MG)
            .projectFrom(0),
        move("NotesChangeParent").at(MG),
        post("NotesUpdateContent", 3, { { "notesid", 1 }, { "content", 2 } }).at(MG).projectFrom(0),
        post("NotesDelete", 2, { { "notesid", 1 } }).at(MG).projectFrom(0),
        get("NotesInfo", 2, { { "notesid", 1 } }).at(MG).projectFrom(0).keeps(&W::gJsonNotes),
        get("NotesHistoryList", 2, { { "notesid", 1 } }).at(MG).projectFrom(0).keeps(&W::gJsonNotesHistory),

        // Dictionaries and error codes.
        post("DataDictionaryNew", 3, { { "code", 0 }, { "name", 1, D }, { "type", 2 } })
            .newId(&W::newDictionaryId),
        post("DataDictionaryUpdate", 3, { { "datadictionaryid", 0 }, { "code", 1 }, { "name", 2, D } }),
        move("DataDictionaryChangeParent"),
        post("DataDictionaryBase", 1, { { "datadictionaryid", 0 } }),
        post("DataDictionaryDelete", 1, { { "datadictionaryid", 0 } }),
        get("DataDictionaryList", 0).keeps(&W::gJsonDataDictionary),
        get("DataDictionaryListOther", 1)
            .via("DataDictionaryList")
            .projectFrom(0)
            .keeps(&W::gJsonDataDictionaryOther),
        get("DataDictionaryCopy", 0).timeout(8000).keeps(&W::gJsonDataDictionaryCopy),
        get("DataDictionaryCopyOther", 0).timeout(8000).keeps(&W::gJsonDataDictionaryCopyOther),
        post("DataDictionaryNewMuti", 1, { { "insertList", 0, D } }).clientId(),
        post("DataDictionaryValueNew", 4,
            { { "datadictionaryid", 0 }, { "code", 1 }, { "name", 2, D }, { "descs", 3, D } }),
        post("DataDictionaryValueUpdate", 5,
            { { "datadictionaryid", 0 }, { "id", 1 }, { "code", 2 }, { "name", 3, D }, { "descs", 4, D } }),
        post("DataDictionaryValueDelete", 2, { { "datadictionaryid", 0 }, { "id", 1 } }),
        get("DataDictionaryValueList", 1, { { "datadictionaryid", 0 } }).keeps(&W::gJsonDataDictionaryValue),
        importList(
            "DataDictionaryValueListImport", "DataDictionaryValueList", 2, { { "datadictionaryid", 1 } })
            .keeps(&W::gJsonDataDictionaryValueImport),
        get("DataDictionaryValueListByCode", 1, { { "code", 0 } }).keeps(&W::gJsonDataDictionaryValueByCode),
        post("DataDictionaryValueNewMuti", 2, { { "datadictionaryid", 0 }, { "insertList", 1, D } })
            .clientId(),
        post("DataDictionaryValueNewOther", 6,
            { { "datadictionaryid", 0 }, { "tablecode", 1 }, { "tableid", 2 }, { "tablename", 3, D },
                { "tablewhere", 4, D }, { "descs", 5, D } }),
        get("DataDictionaryValueListOther", 1, { { "datadictionaryid", 0 } })
            .keeps(&W::gJsonDataDictionaryValueOther),
        importList("DataDictionaryValueListOtherImport", "DataDictionaryValueListOther", 2,
            { { "datadictionaryid", 1 } })
            .keeps(&W::gJsonDataDictionaryValueOtherImport),
        post("ErrorCodeNew", 2, { { "code", 0 }, { "descs", 1, D } }),
        post("ErrorCodeUpdate", 3, { { "id", 0 }, { "code", 1 }, { "descs", 2, D } }),
        post("ErrorCodeDelete", 1, { { "id", 0 } }),
        get("ErrorCodeList", 0).keeps(&W::gJsonErrorCode),
        post("ErrorCodeNewMuti", 1, { { "insertList", 0, D } }).clientId(),

        // Requirements.
        post("RequirementFolderNew", 2, { { "pareantid", 0 }, { "requirementfoldername", 1, D } })
            .newId(&W::newRequirementFolderId),
        post("RequirementFolderUpdate", 3,
            { { "pareantid", 0 }, { "requirementfolderid", 1 }, { "requirementfoldername", 2, D } }),
        move("RequirementFolderChangeParent"),
        post("RequirementFolderDelete", 1, { { "requirementfolderid", 0 } }),
        get("RequirementFolderList", 0).keeps(&W::gJsonRequirementFolder),
        importList("RequirementFolderListImport", "RequirementFolderList", 1)
            .keeps(&W::gJsonRequirementFolderImport),
        post("RequirementNew", 4,
            { { "requirementfolderid", 0 }, { "requirementcode", 1 }, { "requirementname", 2, D },
                { "content", 3 } })
            .newId(&W::newRequirementId),
        post("RequirementUpdate", 4,
            { { "requirementfolderid", 0 }, { "requirementid", 1 }, { "requirementcode", 2 },
                { "requirementname", 3, D } }),
        post("RequirementUpdateContent", 2, { { "requirementid", 0 }, { "content", 1 } }),
        // The one move that keeps nothing of its reply.
        post("RequirementChangeParent", 4,
            { { "sourceId", 0 }, { "newPareantId", 1 }, { "targetId", 2 }, { "orderSign", 3 } }),
        post("RequirementDelete", 1, { { "requirementid", 0 } }),
        get("RequirementInfo", 1, { { "requirementid", 0 } }).keeps(&W::gJsonRequirement),
        importList("RequirementInfoImport", "RequirementInfo", 2, { { "requirementid", 1 } })
            .keeps(&W::gJsonRequirementImport),
        get("RequirementHistoryList", 1, { { "requirementid", 0 } }).keeps(&W::gJsonRequirementHistory),

        // Interfaces.
        post("InterfacesNew", 7,
            { { "folderid", 0 }, { "interfacecode", 1 }, { "interfacename", 2, D }, { "descs", 3, D },
                { "interfactype", 4 }, { "path", 5 }, { "modelName", 6 } })
            .newId(&W::newInterfaceId),
        post("InterfacesNewCreateCode", 7,
            { { "folderid", 0 }, { "interfacecode", 1 }, { "interfacename", 2, D }, { "descs", 3, D },
                { "interfactype", 4 }, { "path", 5 }, { "modelName", 6 } })
            .yields(Rule::FirstDataId, "interfaceid"),
        post("InterfacesFolderNewForCreateCode", 2, { { "pareantid", 0 }, { "foldername", 1, D } })
            .yields(Rule::MemberText, "interfaceFolderId"),
        get("InterfacesFolderGetIdCreateCode", 2, { { "pareantid", 0 }, { "foldername", 1, D } })
            .yields(Rule::MemberText, "id"),
        post("InterfacesDebugNew", 4,
            { { "interfaceid", 0 }, { "name", 1, D }, { "expressions", 2, D }, { "returnvalue", 3, D } }),
        post("InterfacesDebugUpdate", 5,
            { { "interfaceid", 0 }, { "id", 1 }, { "name", 2, D }, { "expressions", 3, D },
                { "returnvalue", 4, D } }),
        post("InterfacesUpdate", 6,
            { { "interfaceid", 0 }, { "interfacecode", 1 }, { "interfacename", 2, D }, { "interfactype", 3 },
                { "path", 4 }, { "modelName", 5 } }),
        move("InterfacesChangeParent"),
        post("InterfacesBase", 1, { { "interfaceid", 0 } }),
        post("InterfacesUpdateSingle", 3,
            { { "interfaceid", 0 }, { "updateField", 1 }, { "updateValue", 2, D } }),
        post("InterfacesDelete", 1, { { "interfaceid", 0 } }),
        get("InterfacesDebugList", 1, { { "interfaceid", 0 } }).keeps(&W::gJsonInterfacesDebug),
        get("InterfacesList", 1, { { "interfaceid", 0 } }).keeps(&W::gJsonInterfaces),
        importList("InterfacesListImport", "InterfacesList", 2, { { "interfaceid", 1 } })
            .keeps(&W::gJsonInterfacesImport),
        post("InterfacesDetailNew", 12,
            { { "interfaceid", 0 }, { "code", 1 }, { "value", 2, D }, { "name", 3, D }, { "datatype", 4 },
                { "length", 5 }, { "precisions", 6 }, { "primarykey", 7 }, { "notnull", 8 },
                { "defaultvalue", 9 }, { "comment", 10, D }, { "paramType", 11 } })
            .clientId(),
        post("InterfacesDetailUpdate", 13,
            { { "interfaceid", 0 }, { "id", 1 }, { "code", 2 }, { "value", 3, D }, { "name", 4, D },
                { "datatype", 5 }, { "length", 6 }, { "precisions", 7 }, { "primarykey", 8 },
                { "notnull", 9 }, { "defaultvalue", 10 }, { "comment", 11, D }, { "paramType", 12 } })
            .clientId(),
        post("InterfacesDetailUpdateValue", 4,
            { { "interfaceid", 0 }, { "code", 1 }, { "value", 2, D }, { "paramType", 3 } })
            .clientId(),
        post("InterfacesDetailNewMuti", 3,
            { { "interfaceid", 0 }, { "insertList", 1, D }, { "paramType", 2 } })
            .clientId(),
        post("InterfacesDetailNewMutiAll", 2, { { "interfaceid", 0 }, { "insertList", 1, D } }).clientId(),
        post("InterfacesDetailNewMutiCreateCode", 2, { { "interfaceid", 0 }, { "insertList", 1, D } })
            .clientId(),
        get("InterfacesDetailList", 2, { { "interfaceid", 0 }, { "paramType", 1 } })
            .keeps(&W::gJsonInterfacesDetail),
        get("InterfacesDetailListAll", 1, { { "interfaceid", 0 } }).keeps(&W::gJsonInterfacesDetailAll),
        importList("InterfacesDetailListAllImport", "InterfacesDetailListAll", 2, { { "interfaceid", 1 } })
            .keeps(&W::gJsonInterfacesDetailAllImport),
        post("InterfacesFolderNew", 2, { { "pareantid", 0 }, { "foldername", 1, D } }).newId(&W::newFolderId),
        post("InterfacesFolderUpdate", 2, { { "folderid", 0 }, { "foldername", 1, D } }),
        move("InterfacesFolderChangeParent"),
        post("InterfacesFolderDelete", 1, { { "folderid", 0 } }),
        get("InterfacesFolderList", 0).keeps(&W::gJsonInterfacesFolder),
        importList("InterfacesFolderListImport", "InterfacesFolderList", 1)
            .keeps(&W::gJsonInterfacesFolderImport),
        get("InterfacesFolderGetIdByName", 1, { { "foldername", 0, D } }).lookup("folderid"),
        get("InterfacesFolderListForCreateCode", 0).keeps(&W::gJsonInterfacesFolderCreateCode),
        post("InterfacesFolderNewMuti", 1, { { "insertList", 0, D } }).clientId(),

        // Prompts, JSON and test data.
        post("PromptNew", 3, { { "code", 0 }, { "name", 1, D }, { "descs", 2, D } }),
        post("PromptUpdate", 4, { { "id", 0 }, { "code", 1 }, { "name", 2, D }, { "descs", 3, D } }),
        post("PromptDelete", 1, { { "id", 0 } }),
        get("PromptList", 0).keeps(&W::gJsonPrompt),
        post("PromptNewMuti", 1, { { "insertList", 0, D } }).clientId(),
        post("FormatJson", 1, { { "jsonStr", 0, D } }).lead(noProject).clientId().raw(),
        post("CheckJson", 1, { { "jsonStr", 0, D } }).lead(noProject).clientId().raw(),
        get("CreateTestFromTable", 2, { { "tablecode", 0 }, { "fieldname", 1 } })
            .keeps(&W::gJsonTestFromTable),
        get("CreateTestFromDataDictionary", 1, { { "datadictionaryCode", 0 } })
            .keeps(&W::gJsonTestFromDataDictionary),
    };

    // The business library: no projectid in any request.
    std::vector<Endpoint> business = {
        post("IndustryNew", 4, { { "code", 0 }, { "name", 1, D }, { "descs", 2, D }, { "tag", 3, D } })
            .newId(&W::newSelId),
        post("IndustryUpdate", 5,
            { { "IndustryId", 0 }, { "code", 1 }, { "name", 2, D }, { "descs", 3, D }, { "tag", 4, D } }),
        move("IndustryChangeParent"),
        post("IndustryDelete", 1, { { "IndustryId", 0 } }),
        post("IndustryInfo", 1, { { "IndustryId", 0 } }).keeps(&W::gJsonClass),
        post("ApplicationNew", 5,
            { { "IndustryId", 0 }, { "code", 1 }, { "name", 2, D }, { "descs", 3, D }, { "tag", 4, D } })
            .newId(&W::newSelId),
        post("ApplicationUpdate", 6,
            { { "IndustryId", 0 }, { "ApplicationId", 1 }, { "code", 2 }, { "name", 3, D }, { "descs", 4, D },
                { "tag", 5, D } }),
        move("ApplicationChangeParent"),
        post("ApplicationDelete", 1, { { "ApplicationId", 0 } }),
        post("ApplicationInfo", 1, { { "ApplicationId", 0 } }).keeps(&W::gJsonClass),
        post("ModulesNew", 5,
            { { "ApplicationId", 0 }, { "code", 1 }, { "name", 2, D }, { "descs", 3, D }, { "tag", 4, D } })
            .newId(&W::newSelId),
        post("ModulesUpdate", 6,
            { { "ApplicationId", 0 }, { "ModulesId", 1 }, { "code", 2 }, { "name", 3, D }, { "descs", 4, D },
                { "tag", 5, D } }),
        move("ModulesChangeParent"),
        post("ModulesDelete", 1, { { "ModulesId", 0 } }),
        post("ModulesInfo", 1, { { "ModulesId", 0 } }).keeps(&W::gJsonClass),
        get("TreeList", 1, { { "type", 0 } }).timeout(10000).raw(),
        post("FunctionNew", 8,
            { { "ModulesId", 0 }, { "code", 1 }, { "name", 2, D }, { "descs", 3, D }, { "type", 4 },
                { "main", 5 }, { "process", 6, D }, { "tag", 7, D } })
            .newId(&W::newSelId),
        post("FunctionUpdate", 9,
            { { "ModulesId", 0 }, { "FunctionId", 1 }, { "code", 2 }, { "name", 3, D }, { "descs", 4, D },
                { "type", 5 }, { "main", 6 }, { "process", 7, D }, { "tag", 8, D } }),
        move("FunctionChangeParent"),
        post("FunctionDelete", 1, { { "FunctionId", 0 } }),
        post("FunctionInfo", 1, { { "FunctionId", 0 } }).keeps(&W::gJsonFunction),
        post("FieldNewMuti", 2, { { "FunctionId", 0 }, { "insertList", 1, D } }).timeout(10000).clientId(),
        get("FieldList", 2, { { "FunctionId", 0 }, { "sign", 1 } }).timeout(6000).keepsInCaller(),
        post("BusinessDirctionNew", 6,
            { { "ApplicationId", 0 }, { "code", 1 }, { "name", 2, D }, { "memoText", 5, D }, { "type", 3, D },
                { "levels", 4 } })
            .newId(&W::newSelId),
        post("BusinessDirctionUpdate", 7,
            { { "ApplicationId", 0 }, { "BusinessDirctionid", 1 }, { "code", 2 }, { "name", 3, D },
                { "memoText", 6, D }, { "type", 4, D }, { "levels", 5 } })
            .newId(&W::newSelId),
        post("BusinessDirctionInfo", 2, { { "code", 1 }, { "applicationid", 0 } })
            .keeps(&W::gJsonBusinessDirction),
        post("BusinessDirctionList", 2, { { "ApplicationId", 0 }, { "type", 1 } })
            .keeps(&W::gJsonBusinessDirctionList),
    };
    // Setting this in one place means that a business entry cannot miss it, and it would also
    // replace a lead() written in the entry. lead() changes `e` first and returns it, so the copy
    // pushed to `t` already has the new value. The push may move the entries of `t` in memory,
    // which harms nothing, as no pointer to them has been taken yet.
    for (Endpoint& e : business)
        t.push_back(e.lead(noProject));
    return t;
}

} // namespace

// The whole table, in the order of build(). The reference and the addresses of the entries stay
// valid until the program ends, because the vector is constant and never grows after this; find()
// depends on that.
const std::vector<Endpoint>& all()
{
    // Built on the first call, and by one thread only if several arrive together, as the language
    // promises for local statics. It therefore does not depend on the order in which other files
    // set up their globals.
    static const std::vector<Endpoint> table = build();
    return table;
}

// Finds an entry by its name, not its path, and with regard to case: "openProjectList" is found,
// while its path "GetProjectList" gives null. Callers must test for null before using the result.
// The entry belongs to the table and must not be deleted.
const Endpoint* find(const QString& name)
{
    // The lambda runs once, on the first call, and its all() builds the table if nothing has yet.
    // Later lookups use the finished hash instead of walking the entries.
    static const QHash<QString, const Endpoint*> index = [] {
        QHash<QString, const Endpoint*> h;
        // By reference, because the address of `e` is stored: with a copy, each pointer would be
        // left dangling after its turn of the loop. A name used twice would keep only the later
        // entry, since insert replaces the value of a key already there, so names have to be
        // unique across both lists of build().
        for (const Endpoint& e : all())
            h.insert(QString::fromLatin1(e.name), &e);
        return h;
    }();
    // value() does not add a missing name, as operator[] on a changeable hash would, so an unknown
    // name leaves the index as it was.
    return index.value(name, nullptr);
}

} // namespace endpoints
