// The named operations of the service client: each passes its arguments, in
// their documented order, to the request frame.
#include "service/UnitHttp.h"

// Turns each typed call into one run() call, with the method's own name as the operation string
// and the parameters as a list in declaration order. The list carries no parameter names, so
// position alone gives a value its meaning, and swapping two strings still compiles. The two
// GetIdByName lookups return the number of the reply; the other methods return its result text.
// Some also pass a pair of output pointers, the first for JSON and the second for an id, with
// nullptr in the unneeded slot. Nothing is validated, converted or stored at this level.
QString TFormHttp::login(const QString& sUser, const QString& sPassword, const QString& sVersion)
{
    return run("login", { sUser, sPassword, sVersion }).result;
}

QString TFormHttp::openProjectList()
{
    return run("openProjectList", {}).result;
}

// Keyed by the project code, whereas the import and notes operations take a projectid; the two are
// not interchangeable.
QString TFormHttp::UpdateOpenProjectTime(const QString& sProjectCode)
{
    return run("UpdateOpenProjectTime", { sProjectCode }).result;
}

QString TFormHttp::ProjectParentList2()
{
    return run("ProjectParentList2", {}).result;
}

QString TFormHttp::GetAuth()
{
    return run("GetAuth", {}).result;
}

QString TFormHttp::ProjectDevelopInfo()
{
    return run("ProjectDevelopInfo", {}).result;
}

// The new record has no id yet, so the code comes first. DatabaseUpdate puts databaseid in front,
// which moves databasecode from position 0 to position 1.
QString TFormHttp::DatabaseNew(const QString& databasecode, const QString& databasename, const QString& descs)
{
    return run("DatabaseNew", { databasecode, databasename, descs }).result;
}

QString TFormHttp::DatabaseUpdate(
    const QString& databaseid, const QString& databasecode, const QString& databasename, const QString& descs)
{
    return run("DatabaseUpdate", { databaseid, databasecode, databasename, descs }).result;
}

// The order is moved item, new parent, target, then order sign. The other ChangeParent operations
// use the same four positions, so a caller can treat them alike, but the ids must belong to the
// kind of record named by the method.
QString TFormHttp::DatabaseChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("DatabaseChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::DatabaseDelete(const QString& databaseid)
{
    return run("DatabaseDelete", { databaseid }).result;
}

QString TFormHttp::DatabaseList()
{
    return run("DatabaseList", {}).result;
}

// Returns an int while the other database operations take the id as a QString, so a caller has to
// convert it, for example 42 to "42", before passing it on. The result text of the reply is
// dropped here, so a message in it does not reach the caller.
int TFormHttp::DatabaseGetIdByName(const QString& databasename)
{
    return run("DatabaseGetIdByName", { databasename }).number;
}

// The project is named explicitly here, unlike in DatabaseList, which passes no arguments.
QString TFormHttp::DatabaseListImport(const QString& projectid)
{
    return run("DatabaseListImport", { projectid }).result;
}

// Offers target.jsonDb as the JSON output and still returns the result text. The pointer leads
// into the caller's object, so target has to stay alive until run returns.
QString TFormHttp::DatabaseListFoCreate(CreateCodeTargets& target)
{
    return run("DatabaseListFoCreate", {}, { &target.jsonDb, nullptr }).result;
}

// The leading id is that of the owning database, as the table does not exist yet.
QString TFormHttp::TableNew(const QString& databaseid, const QString& tablecode, const QString& tablename,
    const QString& maintable, const QString& descs)
{
    return run("TableNew", { databaseid, tablecode, tablename, maintable, descs }).result;
}

// Takes five strings like TableNew, but the first is the table's own id. Passing a databaseid here
// would compile and address the wrong record.
QString TFormHttp::TableUpdate(const QString& tableid, const QString& tablecode, const QString& tablename,
    const QString& maintable, const QString& descs)
{
    return run("TableUpdate", { tableid, tablecode, tablename, maintable, descs }).result;
}

QString TFormHttp::TableChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("TableChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::TableBase(const QString& tableid)
{
    return run("TableBase", { tableid }).result;
}

QString TFormHttp::TableDelete(const QString& tableid)
{
    return run("TableDelete", { tableid }).result;
}

// The project comes before the table, the same order as in FieldsListImport.
QString TFormHttp::TableListImport(const QString& projectid, const QString& tableid)
{
    return run("TableListImport", { projectid, tableid }).result;
}

// Lengths, precisions and the primarykey and notnull flags are text as well, so the caller chooses
// their format. Positions run from tableid at 0 to comment at 9, and a column added in the middle
// would shift those after it.
QString TFormHttp::FieldsNew(const QString& tableid, const QString& code, const QString& name,
    const QString& datatype, const QString& length, const QString& precisions, const QString& primarykey,
    const QString& notnull, const QString& defaultvalue, const QString& comment)
{
    return run("FieldsNew",
        { tableid, code, name, datatype, length, precisions, primarykey, notnull, defaultvalue, comment })
        .result;
}

// The field's own id is inserted at position 1, after the table id. That moves code from 1 to 2
// and comment from 9 to 10 compared with FieldsNew; the rest of the order is the same and should
// change in both together.
QString TFormHttp::FieldsUpdate(const QString& tableid, const QString& id, const QString& code,
    const QString& name, const QString& datatype, const QString& length, const QString& precisions,
    const QString& primarykey, const QString& notnull, const QString& defaultvalue, const QString& comment)
{
    return run("FieldsUpdate",
        { tableid, id, code, name, datatype, length, precisions, primarykey, notnull, defaultvalue, comment })
        .result;
}

// The position is handed over as text and is not parsed or range-checked first.
QString TFormHttp::TablePosition(const QString& tableid, const QString& position)
{
    return run("TablePosition", { tableid, position }).result;
}

// Needs the owning table as well as the field id, in that order; both are plain strings, so a swap
// goes unnoticed by the compiler.
QString TFormHttp::FieldsDelete(const QString& tableid, const QString& id)
{
    return run("FieldsDelete", { tableid, id }).result;
}

QString TFormHttp::FieldsList(const QString& tableid)
{
    return run("FieldsList", { tableid }).result;
}

QString TFormHttp::FieldsListImport(const QString& projectid, const QString& tableid)
{
    return run("FieldsListImport", { projectid, tableid }).result;
}

// Takes the same table id as FieldsList but also offers gJsonFields as the JSON output. That field
// belongs to FieldValueTargets, so this call leaves the CreateCodeTargets used by the ForCreate
// variants alone.
QString TFormHttp::FieldsList2(const QString& tableid, FieldValueTargets& target)
{
    return run("FieldsList2", { tableid }, { &target.gJsonFields, nullptr }).result;
}

QString TFormHttp::ViewList(const QString& databaseid)
{
    return run("ViewList", { databaseid }).result;
}

// Directs the JSON to jsonFields, whereas the detail variant below uses jsonFieldsDetail. Separate
// slots let one CreateCodeTargets hold both lists for the same table.
QString TFormHttp::FieldsListForCreate(const QString& tableid, CreateCodeTargets& target)
{
    return run("FieldsListForCreate", { tableid }, { &target.jsonFields, nullptr }).result;
}

// Must keep its own slot: pointing it at jsonFields would make it share an output with
// FieldsListForCreate, and the later call could replace the earlier list.
QString TFormHttp::FieldsListDetailForCreate(const QString& tableid, CreateCodeTargets& target)
{
    return run("FieldsListDetailForCreate", { tableid }, { &target.jsonFieldsDetail, nullptr }).result;
}

// The whole batch travels as one string in insertList. It is neither split nor counted here, so
// the caller has to build it in the form the operation expects.
QString TFormHttp::FieldsNewMuti(const QString& tableid, const QString& insertList)
{
    return run("FieldsNewMuti", { tableid, insertList }).result;
}

QString TFormHttp::DbTestDataList(const QString& tableid)
{
    return run("DbTestDataList", { tableid }).result;
}

// The batch belongs to a table, while InterfaceTestDataNewMuti takes an interface id in the same
// position. The two signatures are otherwise identical, so the id must match the method chosen.
QString TFormHttp::DbTestDataNewMuti(const QString& tableid, const QString& insertList)
{
    return run("DbTestDataNewMuti", { tableid, insertList }).result;
}

QString TFormHttp::InterfaceTestDataList(const QString& interfaceid)
{
    return run("InterfaceTestDataList", { interfaceid }).result;
}

QString TFormHttp::InterfaceTestDataNewMuti(const QString& interfaceid, const QString& insertList)
{
    return run("InterfaceTestDataNewMuti", { interfaceid, insertList }).result;
}

// Several tables are passed as the single string sTables, so adding a table changes that string
// and not the number of arguments.
QString TFormHttp::TableMultiSetup(const QString& sType, const QString& sChangevar, const QString& sTables)
{
    return run("TableMultiSetup", { sType, sChangevar, sTables }).result;
}

QString TFormHttp::MultiSetupFieldValue(const QString& sCode, const QString& sName, const QString& sValue)
{
    return run("MultiSetupFieldValue", { sCode, sName, sValue }).result;
}

// Notes folders carry the project id in front of the parent id. The requirement folder calls start
// with the parent directly, so arguments can't be copied from one family to the other.
QString TFormHttp::NotesFolderNew(
    const QString& projectid, const QString& pareantid, const QString& notesfoldername)
{
    return run("NotesFolderNew", { projectid, pareantid, notesfoldername }).result;
}

// The folder's own id is third, after project and parent, which moves the name from position 2 to
// position 3 compared with NotesFolderNew.
QString TFormHttp::NotesFolderUpdate(const QString& projectid, const QString& pareantid,
    const QString& notesfolderid, const QString& notesfoldername)
{
    return run("NotesFolderUpdate", { projectid, pareantid, notesfolderid, notesfoldername }).result;
}

// Unlike the neighbouring folder operations this one passes no project id; the record ids alone
// identify what is moved.
QString TFormHttp::NotesFolderChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("NotesFolderChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::NotesFolderDelete(const QString& projectid, const QString& notesfolderid)
{
    return run("NotesFolderDelete", { projectid, notesfolderid }).result;
}

QString TFormHttp::NotesFolderList(const QString& projectid)
{
    return run("NotesFolderList", { projectid }).result;
}

// The public or private choice lies in the operation name and not in an argument, so a caller has
// to pick the method.
QString TFormHttp::NotesFolderListPublic(const QString& projectid)
{
    return run("NotesFolderListPublic", { projectid }).result;
}

QString TFormHttp::NotesFolderListPrivate(const QString& projectid)
{
    return run("NotesFolderListPrivate", { projectid }).result;
}

// Creating a note passes its content along with the name. Later changes are split between
// NotesUpdate for the name and NotesUpdateContent for the text, so changing both takes two calls.
QString TFormHttp::NotesNew(
    const QString& projectid, const QString& notesfolderid, const QString& notesname, const QString& content)
{
    return run("NotesNew", { projectid, notesfolderid, notesname, content }).result;
}

// Has four strings like NotesNew, but position 2 holds the note id instead of the name and
// position 3 the name instead of the content. A call copied from NotesNew would compile with those
// values misplaced.
QString TFormHttp::NotesUpdate(
    const QString& projectid, const QString& notesfolderid, const QString& notesid, const QString& notesname)
{
    return run("NotesUpdate", { projectid, notesfolderid, notesid, notesname }).result;
}

QString TFormHttp::NotesChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("NotesChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

// Leaves out the folder id that NotesUpdate needs, so the note id moves up to position 1.
QString TFormHttp::NotesUpdateContent(
    const QString& projectid, const QString& notesid, const QString& content)
{
    return run("NotesUpdateContent", { projectid, notesid, content }).result;
}

QString TFormHttp::NotesDelete(const QString& projectid, const QString& notesid)
{
    return run("NotesDelete", { projectid, notesid }).result;
}

QString TFormHttp::NotesInfo(const QString& projectid, const QString& notesid)
{
    return run("NotesInfo", { projectid, notesid }).result;
}

QString TFormHttp::NotesHistoryList(const QString& projectid, const QString& notesid)
{
    return run("NotesHistoryList", { projectid, notesid }).result;
}

// The type is given only at creation: DataDictionaryUpdate also takes three strings, but they are
// id, code and name, with no type among them.
QString TFormHttp::DataDictionaryNew(const QString& code, const QString& name, const QString& sType)
{
    return run("DataDictionaryNew", { code, name, sType }).result;
}

QString TFormHttp::DataDictionaryUpdate(
    const QString& datadictionaryid, const QString& code, const QString& name)
{
    return run("DataDictionaryUpdate", { datadictionaryid, code, name }).result;
}

QString TFormHttp::DataDictionaryChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("DataDictionaryChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::DataDictionaryBase(const QString& datadictionaryid)
{
    return run("DataDictionaryBase", { datadictionaryid }).result;
}

QString TFormHttp::DataDictionaryDelete(const QString& datadictionaryid)
{
    return run("DataDictionaryDelete", { datadictionaryid }).result;
}

QString TFormHttp::DataDictionaryList()
{
    return run("DataDictionaryList", {}).result;
}

// Takes a project id, whereas DataDictionaryList passes none.
QString TFormHttp::DataDictionaryListOther(const QString& projectid)
{
    return run("DataDictionaryListOther", { projectid }).result;
}

// No source or destination is passed, so a caller can't select either through this method.
QString TFormHttp::DataDictionaryCopy()
{
    return run("DataDictionaryCopy", {}).result;
}

QString TFormHttp::DataDictionaryCopyOther()
{
    return run("DataDictionaryCopyOther", {}).result;
}

// Creates dictionaries and so has no owner id in front, unlike DataDictionaryValueNewMuti, which
// needs the dictionary its values belong to.
QString TFormHttp::DataDictionaryNewMuti(const QString& insertList)
{
    return run("DataDictionaryNewMuti", { insertList }).result;
}

// The leading id is that of the dictionary owning the value; code, name and descs describe the
// value itself.
QString TFormHttp::DataDictionaryValueNew(
    const QString& datadictionaryid, const QString& code, const QString& name, const QString& descs)
{
    return run("DataDictionaryValueNew", { datadictionaryid, code, name, descs }).result;
}

// Owner first, then the value's own id. Compared with DataDictionaryValueNew, code moves from
// position 1 to 2 and descs from 3 to 4.
QString TFormHttp::DataDictionaryValueUpdate(const QString& datadictionaryid, const QString& id,
    const QString& code, const QString& name, const QString& descs)
{
    return run("DataDictionaryValueUpdate", { datadictionaryid, id, code, name, descs }).result;
}

QString TFormHttp::DataDictionaryValueDelete(const QString& datadictionaryid, const QString& id)
{
    return run("DataDictionaryValueDelete", { datadictionaryid, id }).result;
}

QString TFormHttp::DataDictionaryValueList(const QString& datadictionaryid)
{
    return run("DataDictionaryValueList", { datadictionaryid }).result;
}

// The project id goes in front of the dictionary id, so this is not a drop-in replacement for
// DataDictionaryValueList.
QString TFormHttp::DataDictionaryValueListImport(const QString& projectid, const QString& datadictionaryid)
{
    return run("DataDictionaryValueListImport", { projectid, datadictionaryid }).result;
}

// Looks up by dictionary code instead of by id. An id passed here would be taken as a code, since
// both are strings.
QString TFormHttp::DataDictionaryValueListByCode(const QString& code)
{
    return run("DataDictionaryValueListByCode", { code }).result;
}

QString TFormHttp::DataDictionaryValueNewMuti(const QString& datadictionaryid, const QString& insertList)
{
    return run("DataDictionaryValueNewMuti", { datadictionaryid, insertList }).result;
}

// The table is described by code, then id, then name. This differs from the usual id-first order,
// so tablecode and tableid are easy to swap. tablewhere is forwarded exactly as the caller wrote
// it.
QString TFormHttp::DataDictionaryValueNewOther(const QString& datadictionaryid, const QString& tablecode,
    const QString& tableid, const QString& tablename, const QString& tablewhere, const QString& descs)
{
    return run(
        "DataDictionaryValueNewOther", { datadictionaryid, tablecode, tableid, tablename, tablewhere, descs })
        .result;
}

QString TFormHttp::DataDictionaryValueListOther(const QString& datadictionaryid)
{
    return run("DataDictionaryValueListOther", { datadictionaryid }).result;
}

// Adds the project id in front of the dictionary id that DataDictionaryValueListOther takes alone.
QString TFormHttp::DataDictionaryValueListOtherImport(
    const QString& projectid, const QString& datadictionaryid)
{
    return run("DataDictionaryValueListOtherImport", { projectid, datadictionaryid }).result;
}

QString TFormHttp::ErrorCodeNew(const QString& code, const QString& descs)
{
    return run("ErrorCodeNew", { code, descs }).result;
}

// The id goes in front, so code and descs each move one position to the right compared with
// ErrorCodeNew.
QString TFormHttp::ErrorCodeUpdate(const QString& id, const QString& code, const QString& descs)
{
    return run("ErrorCodeUpdate", { id, code, descs }).result;
}

QString TFormHttp::ErrorCodeDelete(const QString& id)
{
    return run("ErrorCodeDelete", { id }).result;
}

QString TFormHttp::ErrorCodeList()
{
    return run("ErrorCodeList", {}).result;
}

QString TFormHttp::ErrorCodeNewMuti(const QString& insertList)
{
    return run("ErrorCodeNewMuti", { insertList }).result;
}

QString TFormHttp::RequirementFolderNew(const QString& pareantid, const QString& requirementfoldername)
{
    return run("RequirementFolderNew", { pareantid, requirementfoldername }).result;
}

// Parent first, then the folder's own id, then its name. The parent is passed here even though
// moving a folder has its own operation below.
QString TFormHttp::RequirementFolderUpdate(
    const QString& pareantid, const QString& requirementfolderid, const QString& requirementfoldername)
{
    return run("RequirementFolderUpdate", { pareantid, requirementfolderid, requirementfoldername }).result;
}

QString TFormHttp::RequirementFolderChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("RequirementFolderChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::RequirementFolderDelete(const QString& requirementfolderid)
{
    return run("RequirementFolderDelete", { requirementfolderid }).result;
}

QString TFormHttp::RequirementFolderList()
{
    return run("RequirementFolderList", {}).result;
}

// Names the project to list from; RequirementFolderList has no such argument.
QString TFormHttp::RequirementFolderListImport(const QString& projectid)
{
    return run("RequirementFolderListImport", { projectid }).result;
}

// The initial content is part of the creation call and sits last, after folder, code and name.
QString TFormHttp::RequirementNew(const QString& requirementfolderid, const QString& requirementcode,
    const QString& requirementname, const QString& content)
{
    return run("RequirementNew", { requirementfolderid, requirementcode, requirementname, content }).result;
}

// Again four strings, but the requirement's own id takes position 1 and pushes the code and name
// to 2 and 3. The content is not included and needs RequirementUpdateContent.
QString TFormHttp::RequirementUpdate(const QString& requirementfolderid, const QString& requirementid,
    const QString& requirementcode, const QString& requirementname)
{
    return run("RequirementUpdate", { requirementfolderid, requirementid, requirementcode, requirementname })
        .result;
}

// Addresses the requirement by its own id alone, with no folder id, unlike RequirementUpdate.
QString TFormHttp::RequirementUpdateContent(const QString& requirementid, const QString& content)
{
    return run("RequirementUpdateContent", { requirementid, content }).result;
}

QString TFormHttp::RequirementChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("RequirementChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::RequirementDelete(const QString& requirementid)
{
    return run("RequirementDelete", { requirementid }).result;
}

QString TFormHttp::RequirementInfo(const QString& requirementid)
{
    return run("RequirementInfo", { requirementid }).result;
}

// The project id precedes the requirement id, in line with the other import reads that take two
// ids.
QString TFormHttp::RequirementInfoImport(const QString& projectid, const QString& requirementid)
{
    return run("RequirementInfoImport", { projectid, requirementid }).result;
}

QString TFormHttp::RequirementHistoryList(const QString& requirementid)
{
    return run("RequirementHistoryList", { requirementid }).result;
}

// descs sits at position 3, between the name and interfactype. InterfacesUpdate has no descs, so
// its later values are one position further left.
QString TFormHttp::InterfacesNew(const QString& folderid, const QString& interfacecode,
    const QString& interfacename, const QString& descs, const QString& interfactype, const QString& path,
    const QString& modelName)
{
    return run(
        "InterfacesNew", { folderid, interfacecode, interfacename, descs, interfactype, path, modelName })
        .result;
}

// Passes the same seven values as InterfacesNew and also offers target.InterfacesId as the id
// output, with no JSON slot. The folder is still taken from folderid;
// target.currentInterfacesFolderId is not read here, so a caller who wants that folder must pass
// it.
QString TFormHttp::InterfacesNewCreateCode(const QString& folderid, const QString& interfacecode,
    const QString& interfacename, const QString& descs, const QString& interfactype, const QString& path,
    const QString& modelName, CreateCodeTargets& target)
{
    return run("InterfacesNewCreateCode",
        { folderid, interfacecode, interfacename, descs, interfactype, path, modelName },
        { nullptr, &target.InterfacesId })
        .result;
}

// The folder id goes to target.currentInterfacesFolderId, in the second slot of the output pair;
// the first stays null because no JSON is wanted.
QString TFormHttp::InterfacesFolderNewForCreateCode(
    const QString& pareantid, const QString& foldername, CreateCodeTargets& target)
{
    return run("InterfacesFolderNewForCreateCode", { pareantid, foldername },
        { nullptr, &target.currentInterfacesFolderId })
        .result;
}

// Shares its output slot with InterfacesFolderNewForCreateCode. A caller who needs the ids of two
// folders has to copy the first before making the second call with the same target.
QString TFormHttp::InterfacesFolderGetIdCreateCode(
    const QString& pareantid, const QString& foldername, CreateCodeTargets& target)
{
    return run("InterfacesFolderGetIdCreateCode", { pareantid, foldername },
        { nullptr, &target.currentInterfacesFolderId })
        .result;
}

QString TFormHttp::InterfacesDebugNew(
    const QString& interfaceid, const QString& name, const QString& expressions, const QString& returnvalue)
{
    return run("InterfacesDebugNew", { interfaceid, name, expressions, returnvalue }).result;
}

// The debug record's id comes second, after the interface that owns it, which moves name from
// position 1 to position 2 compared with InterfacesDebugNew.
QString TFormHttp::InterfacesDebugUpdate(const QString& interfaceid, const QString& id, const QString& name,
    const QString& expressions, const QString& returnvalue)
{
    return run("InterfacesDebugUpdate", { interfaceid, id, name, expressions, returnvalue }).result;
}

// The first id is that of the interface, not of its folder. Without descs, interfactype is at
// position 3 instead of 4 and modelName at 5 instead of 6, so the argument list of InterfacesNew
// can't be reused.
QString TFormHttp::InterfacesUpdate(const QString& interfaceid, const QString& interfacecode,
    const QString& interfacename, const QString& interfactype, const QString& path, const QString& modelName)
{
    return run(
        "InterfacesUpdate", { interfaceid, interfacecode, interfacename, interfactype, path, modelName })
        .result;
}

QString TFormHttp::InterfacesChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("InterfacesChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::InterfacesBase(const QString& interfaceid)
{
    return run("InterfacesBase", { interfaceid }).result;
}

// The field to change is named by text at run time, so a misspelt updateField is not caught by the
// compiler. One call carries one field and its value.
QString TFormHttp::InterfacesUpdateSingle(
    const QString& interfaceid, const QString& updateField, const QString& updateValue)
{
    return run("InterfacesUpdateSingle", { interfaceid, updateField, updateValue }).result;
}

QString TFormHttp::InterfacesDelete(const QString& interfaceid)
{
    return run("InterfacesDelete", { interfaceid }).result;
}

QString TFormHttp::InterfacesDebugList(const QString& interfaceid)
{
    return run("InterfacesDebugList", { interfaceid }).result;
}

QString TFormHttp::InterfacesList(const QString& interfaceid)
{
    return run("InterfacesList", { interfaceid }).result;
}

// Project first, then interface, so the id that InterfacesList takes at position 0 is at position
// 1 here.
QString TFormHttp::InterfacesListImport(const QString& projectid, const QString& interfaceid)
{
    return run("InterfacesListImport", { projectid, interfaceid }).result;
}

// Resembles FieldsNew but has value between code and name, and paramType at the end. From name
// onwards the positions are therefore one higher than there, with name at 3 and comment at 10.
QString TFormHttp::InterfacesDetailNew(const QString& interfaceid, const QString& code, const QString& value,
    const QString& name, const QString& datatype, const QString& length, const QString& precisions,
    const QString& primarykey, const QString& notnull, const QString& defaultvalue, const QString& comment,
    const QString& paramType)
{
    return run("InterfacesDetailNew",
        { interfaceid, code, value, name, datatype, length, precisions, primarykey, notnull, defaultvalue,
            comment, paramType })
        .result;
}

// The detail's own id follows the interface id and moves the remaining values one position right,
// giving thirteen in total with paramType at 12. Keep the order in step with InterfacesDetailNew.
QString TFormHttp::InterfacesDetailUpdate(const QString& interfaceid, const QString& id, const QString& code,
    const QString& value, const QString& name, const QString& datatype, const QString& length,
    const QString& precisions, const QString& primarykey, const QString& notnull, const QString& defaultvalue,
    const QString& comment, const QString& paramType)
{
    return run("InterfacesDetailUpdate",
        { interfaceid, id, code, value, name, datatype, length, precisions, primarykey, notnull, defaultvalue,
            comment, paramType })
        .result;
}

// No detail id is passed: the entry is described by interface, code and paramType. The new value
// stands between code and paramType, so the identifying arguments are not adjacent.
QString TFormHttp::InterfacesDetailUpdateValue(
    const QString& interfaceid, const QString& code, const QString& value, const QString& paramType)
{
    return run("InterfacesDetailUpdateValue", { interfaceid, code, value, paramType }).result;
}

// One paramType is given for the whole batch, so details of different types need separate calls or
// the All variant below.
QString TFormHttp::InterfacesDetailNewMuti(
    const QString& interfaceid, const QString& insertList, const QString& paramType)
{
    return run("InterfacesDetailNewMuti", { interfaceid, insertList, paramType }).result;
}

// Passes no paramType, so a distinction between types has to be expressed inside insertList.
QString TFormHttp::InterfacesDetailNewMutiAll(const QString& interfaceid, const QString& insertList)
{
    return run("InterfacesDetailNewMutiAll", { interfaceid, insertList }).result;
}

// Despite the CreateCode suffix it takes no target object. The interface id has to be passed
// explicitly, for example the one InterfacesNewCreateCode was asked to put in target.InterfacesId.
QString TFormHttp::InterfacesDetailNewMutiCreateCode(const QString& interfaceid, const QString& insertList)
{
    return run("InterfacesDetailNewMutiCreateCode", { interfaceid, insertList }).result;
}

// Passes a paramType next to the interface id; InterfacesDetailListAll is the variant without one.
QString TFormHttp::InterfacesDetailList(const QString& interfaceid, const QString& paramType)
{
    return run("InterfacesDetailList", { interfaceid, paramType }).result;
}

QString TFormHttp::InterfacesDetailListAll(const QString& interfaceid)
{
    return run("InterfacesDetailListAll", { interfaceid }).result;
}

QString TFormHttp::InterfacesDetailListAllImport(const QString& projectid, const QString& interfaceid)
{
    return run("InterfacesDetailListAllImport", { projectid, interfaceid }).result;
}

// Gives back only the result text. InterfacesFolderNewForCreateCode takes the same two values and
// adds an output for the folder id.
QString TFormHttp::InterfacesFolderNew(const QString& pareantid, const QString& foldername)
{
    return run("InterfacesFolderNew", { pareantid, foldername }).result;
}

// Carries no parent id, unlike the requirement and notes folder updates, so changing the parent
// goes through InterfacesFolderChangeParent.
QString TFormHttp::InterfacesFolderUpdate(const QString& folderid, const QString& foldername)
{
    return run("InterfacesFolderUpdate", { folderid, foldername }).result;
}

QString TFormHttp::InterfacesFolderChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("InterfacesFolderChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::InterfacesFolderDelete(const QString& folderid)
{
    return run("InterfacesFolderDelete", { folderid }).result;
}

QString TFormHttp::InterfacesFolderList()
{
    return run("InterfacesFolderList", {}).result;
}

QString TFormHttp::InterfacesFolderListImport(const QString& projectid)
{
    return run("InterfacesFolderListImport", { projectid }).result;
}

// Like DatabaseGetIdByName it returns the number of the reply, while the folder operations above
// expect the id as text.
int TFormHttp::InterfacesFolderGetIdByName(const QString& foldername)
{
    return run("InterfacesFolderGetIdByName", { foldername }).number;
}

// Has no CreateCodeTargets parameter, so the list comes back only as the returned text and the
// caller has to parse it.
QString TFormHttp::InterfacesFolderListForCreateCode()
{
    return run("InterfacesFolderListForCreateCode", {}).result;
}

QString TFormHttp::InterfacesFolderNewMuti(const QString& insertList)
{
    return run("InterfacesFolderNewMuti", { insertList }).result;
}

QString TFormHttp::PromptNew(const QString& code, const QString& name, const QString& descs)
{
    return run("PromptNew", { code, name, descs }).result;
}

// The id goes in front and moves the three values of PromptNew one position right.
QString TFormHttp::PromptUpdate(
    const QString& id, const QString& code, const QString& name, const QString& descs)
{
    return run("PromptUpdate", { id, code, name, descs }).result;
}

QString TFormHttp::PromptDelete(const QString& id)
{
    return run("PromptDelete", { id }).result;
}

QString TFormHttp::PromptList()
{
    return run("PromptList", {}).result;
}

QString TFormHttp::PromptNewMuti(const QString& insertList)
{
    return run("PromptNewMuti", { insertList }).result;
}

// The text goes through run like the other operations instead of being formatted locally, so it
// depends on the same request path.
QString TFormHttp::FormatJson(const QString& jsonStr)
{
    return run("FormatJson", { jsonStr }).result;
}

// The verdict comes back as text and not as a bool, so a caller has to interpret the string;
// testing it for emptiness is not shown to be enough.
QString TFormHttp::CheckJson(const QString& jsonStr)
{
    return run("CheckJson", { jsonStr }).result;
}

// Table and field are given by code and name instead of by id, so the values passed to TableBase
// or FieldsDelete do not fit here.
QString TFormHttp::CreateTestFromTable(const QString& tablecode, const QString& fieldname)
{
    return run("CreateTestFromTable", { tablecode, fieldname }).result;
}

QString TFormHttp::CreateTestFromDataDictionary(const QString& datadictionaryCode)
{
    return run("CreateTestFromDataDictionary", { datadictionaryCode }).result;
}

QString TFormHttp::IndustryNew(
    const QString& code, const QString& name, const QString& descs, const QString& tag)
{
    return run("IndustryNew", { code, name, descs, tag }).result;
}

// The leading IndustryId is the record being changed. ApplicationNew has the same five-string
// shape, but there IndustryId is the parent of a new record, so a mix-up between the two compiles.
QString TFormHttp::IndustryUpdate(const QString& IndustryId, const QString& code, const QString& name,
    const QString& descs, const QString& tag)
{
    return run("IndustryUpdate", { IndustryId, code, name, descs, tag }).result;
}

QString TFormHttp::IndustryChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("IndustryChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::IndustryDelete(const QString& IndustryId)
{
    return run("IndustryDelete", { IndustryId }).result;
}

QString TFormHttp::IndustryInfo(const QString& IndustryId)
{
    return run("IndustryInfo", { IndustryId }).result;
}

// The parent industry comes first because the application has no id of its own yet.
QString TFormHttp::ApplicationNew(const QString& IndustryId, const QString& code, const QString& name,
    const QString& descs, const QString& tag)
{
    return run("ApplicationNew", { IndustryId, code, name, descs, tag }).result;
}

// Passes the parent and then the application's own id. Code therefore moves from position 1 to 2
// and tag from 4 to 5 compared with ApplicationNew.
QString TFormHttp::ApplicationUpdate(const QString& IndustryId, const QString& ApplicationId,
    const QString& code, const QString& name, const QString& descs, const QString& tag)
{
    return run("ApplicationUpdate", { IndustryId, ApplicationId, code, name, descs, tag }).result;
}

QString TFormHttp::ApplicationChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("ApplicationChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::ApplicationDelete(const QString& ApplicationId)
{
    return run("ApplicationDelete", { ApplicationId }).result;
}

QString TFormHttp::ApplicationInfo(const QString& ApplicationId)
{
    return run("ApplicationInfo", { ApplicationId }).result;
}

// One level further down, the leading id is that of the owning application.
QString TFormHttp::ModulesNew(const QString& ApplicationId, const QString& code, const QString& name,
    const QString& descs, const QString& tag)
{
    return run("ModulesNew", { ApplicationId, code, name, descs, tag }).result;
}

// Parent application first, then the module, the same pattern as ApplicationUpdate; reversing the
// two ids would not be noticed at compile time.
QString TFormHttp::ModulesUpdate(const QString& ApplicationId, const QString& ModulesId, const QString& code,
    const QString& name, const QString& descs, const QString& tag)
{
    return run("ModulesUpdate", { ApplicationId, ModulesId, code, name, descs, tag }).result;
}

QString TFormHttp::ModulesChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("ModulesChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::ModulesDelete(const QString& ModulesId)
{
    return run("ModulesDelete", { ModulesId }).result;
}

QString TFormHttp::ModulesInfo(const QString& ModulesId)
{
    return run("ModulesInfo", { ModulesId }).result;
}

// The kind of tree is selected by the text in sType, not by separate methods.
QString TFormHttp::TreeList(const QString& sType)
{
    return run("TreeList", { sType }).result;
}

// sType, Main and process stand between descs and tag, so tag is at position 7 here and not at 4
// as in ModulesNew.
QString TFormHttp::FunctionNew(const QString& ModulesId, const QString& code, const QString& name,
    const QString& descs, const QString& sType, const QString& Main, const QString& process,
    const QString& tag)
{
    return run("FunctionNew", { ModulesId, code, name, descs, sType, Main, process, tag }).result;
}

// Adds FunctionId at position 1 to the values of FunctionNew, giving nine in total with tag at
// position 8. A value added to one of the two methods normally needs the same relative place in
// the other.
QString TFormHttp::FunctionUpdate(const QString& ModulesId, const QString& FunctionId, const QString& code,
    const QString& name, const QString& descs, const QString& sType, const QString& Main,
    const QString& process, const QString& tag)
{
    return run("FunctionUpdate", { ModulesId, FunctionId, code, name, descs, sType, Main, process, tag })
        .result;
}

QString TFormHttp::FunctionChangeParent(
    const QString& sourceId, const QString& newPareantId, const QString& targetId, const QString& orderSign)
{
    return run("FunctionChangeParent", { sourceId, newPareantId, targetId, orderSign }).result;
}

QString TFormHttp::FunctionDelete(const QString& FunctionId)
{
    return run("FunctionDelete", { FunctionId }).result;
}

QString TFormHttp::FunctionInfo(const QString& FunctionId)
{
    return run("FunctionInfo", { FunctionId }).result;
}

// Differs by one letter from FieldsNewMuti, which takes a table id. Both accept two strings, so
// the wrong choice compiles and passes a function id as a table id.
QString TFormHttp::FieldNewMuti(const QString& FunctionId, const QString& insertList)
{
    return run("FieldNewMuti", { FunctionId, insertList }).result;
}

// The JSON output is a JsonRef supplied directly by the caller, not a member of a target
// structure, so each caller decides where the list goes. The id slot stays null.
QString TFormHttp::FieldList(const QString& FunctionId, const QString& sSign, JsonRef& JsonField)
{
    return run("FieldList", { FunctionId, sSign }, { &JsonField, nullptr }).result;
}

QString TFormHttp::BusinessDirctionNew(const QString& ApplicationId, const QString& code, const QString& name,
    const QString& sType, const QString& levels, const QString& memoText)
{
    return run("BusinessDirctionNew", { ApplicationId, code, name, sType, levels, memoText }).result;
}

// The record's own id is inserted after the application id, moving code from position 1 to 2 and
// memoText from 5 to 6 compared with BusinessDirctionNew.
QString TFormHttp::BusinessDirctionUpdate(const QString& ApplicationId, const QString& BusinessDirctionid,
    const QString& code, const QString& name, const QString& sType, const QString& levels,
    const QString& memoText)
{
    return run(
        "BusinessDirctionUpdate", { ApplicationId, BusinessDirctionid, code, name, sType, levels, memoText })
        .result;
}

// Looks the record up by application and code, not by the BusinessDirctionid that the update uses,
// so a caller holding only that id can't use this method.
QString TFormHttp::BusinessDirctionInfo(const QString& applicationid, const QString& code)
{
    return run("BusinessDirctionInfo", { applicationid, code }).result;
}

// The second value is a type, where BusinessDirctionInfo expects a code; both follow the
// application id.
QString TFormHttp::BusinessDirctionList(const QString& ApplicationId, const QString& sType)
{
    return run("BusinessDirctionList", { ApplicationId, sType }).result;
}
