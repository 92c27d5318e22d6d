/*
 * Offers the service's HTTP operations as plain method calls: text arguments go in, a reply code
 * comes out, and the data itself lands in a workspace or in fields the caller supplies. The public
 * operations are the surface; the private run overloads take an argument list with a Sink for the
 * destination and hand back an Outcome. The returned code has to be checked before a cached list
 * is read, because an unanswered read leaves the earlier reply in place. The two target structures
 * let dialogs receive replies in fields of their own. Reads without a reply are also reported
 * through one handler and one counter for the process.
 */
#pragma once

#include "service/Workspace.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace endpoints {
// A reference is all this header needs, so the full definition stays out of the files that include
// it. Code that touches the members of an Endpoint must include that definition itself.
struct Endpoint;
}

namespace httpframe {
// Where an operation's reply goes when it is not a workspace field.
struct Sink {
    // Both pointers are borrowed, so what they point at must outlive the call to run. Null, the
    // default, names no destination here, and the reply then belongs in a workspace field.
    JsonRef* json = nullptr;
    // For destinations that are plain text, such as the id fields of CreateCodeTargets: those are
    // QString and cannot be reached through the json pointer.
    QString* text = nullptr;
};
// The operation's text result and, for the id lookups, its integer.
struct Outcome {
    // A default Outcome holds a null QString, which compares equal to "" and differs from
    // kReplyOk, so an Outcome nobody has filled does not read as success.
    QString result;
    // Starts at -1, so a lookup that never received a number can be told from one that got an id
    // of 0 or more. Test for it before using the value as an id.
    int number = -1;
};
} // namespace httpframe

// What the code-generation dialog receives from the operations it calls; the
// dialog passes itself (or any holder of these fields).
struct CreateCodeTargets {
    // These fields are written through a reference to the holder, so the dialog must stay alive
    // until the call has returned.
    JsonRef jsonDb;
    JsonRef jsonFields;
    // Held apart from jsonFields, so a plain field list and a detailed one can be kept at the same
    // time; with one shared field the second read would displace the first.
    JsonRef jsonFieldsDetail;
    // Ids are kept as text, the form in which the operations take them, so this one can be passed
    // on as a folderid without conversion. It is empty until something sets it.
    QString currentInterfacesFolderId;
    QString InterfacesId;
};

// What the field value dialog receives from FieldsList2.
struct FieldValueTargets {
    // Wrapping the single reference in a structure lets a dialog derive from it and pass itself,
    // the same way as with CreateCodeTargets.
    JsonRef gJsonFields;
};

// What a call returns when the service did what was asked.
inline const QString kReplyOk = QStringLiteral("ok");

// The client of the service's HTTP interface: one public operation per
// endpoint. Each returns the reply's code as text and never throws: a failed
// POST gives "", a failed GET the code as far as it was read. Lists, details
// and new ids are left in the workspace given at construction.
class TFormHttp {
public:
    // Keeps a reference and no copy: the workspace must outlive the client, and replies written to
    // it are seen by everyone who holds the same workspace. The explicit keyword stops a Workspace
    // from silently turning into a client.
    explicit TFormHttp(Workspace& workspace);

    // The const covers the client only. The workspace comes back modifiable, so even a holder of a
    // const TFormHttp can change the cached replies through it.
    Workspace& workspace() const { return m_ws; }

    // Called each time a read (a list, a detail, the rights) finds no reply
    // at all: nothing answers at the address, the connection drops or the
    // read times out. Such a read returns the empty code and leaves its
    // cached reply as it was. One handler for the process; an empty
    // function removes it.
    static void setUnansweredHandler(std::function<void()> handler);
    // How many reads so far found no reply at all: a window that tells its
    // own failed load compares it before and after the load.
    static unsigned long unansweredReads();

    // The UTC time text (2022-08-08T06:05:09Z) of the current moment: the
    // local time shifted by the time-zone bias in force, daylight saving
    // included.
    QString getLocalUtcTime() const;
    // TFormHttpFile has a static method of the same name that stamps Z on the clock fields without
    // shifting them. The two are separate functions, so check the class before moving a call from
    // one to the other.
    QString DatetimeToUtc(const QDateTime& value) const;

    // Login and projects.
    QString login(const QString& sUser, const QString& sPassword, const QString& sVersion);
    // Has no target argument, so the return value is the code alone and the list is read from
    // workspace() afterwards. Compare the code with kReplyOk first.
    QString openProjectList();
    QString UpdateOpenProjectTime(const QString& sProjectCode);
    QString ProjectParentList2();
    QString GetAuth();
    QString ProjectDevelopInfo();

    // Database design.
    QString DatabaseNew(const QString& databasecode, const QString& databasename, const QString& descs);
    // Puts the row's id in front of the arguments of DatabaseNew: a New call with "c", "n", "d"
    // corresponds to an Update call with "7", "c", "n", "d". All parameters are QString, so the
    // compiler does not notice two that are swapped.
    QString DatabaseUpdate(const QString& databaseid, const QString& databasecode,
        const QString& databasename, const QString& descs);
    // The ChangeParent operations of this class share one signature: sourceId, newPareantId,
    // targetId, orderSign. Keep that order when adding another, so that tree code can pick the
    // operation by the kind of node and pass the same four values.
    QString DatabaseChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString DatabaseDelete(const QString& databaseid);
    QString DatabaseList();
    // Returns the number itself where its neighbours return a code, so the caller gets no reply
    // text to show on failure. Outcome::number, which carries the integer of the id lookups,
    // starts at -1.
    int DatabaseGetIdByName(const QString& databasename);
    // The caller names the project here, while DatabaseList has no argument for it; the two are
    // not interchangeable.
    QString DatabaseListImport(const QString& projectid);
    // The target is a non-const reference, so it needs a named holder and not a temporary. The
    // dialog then reads its list from its own fields.
    QString DatabaseListFoCreate(CreateCodeTargets& target);
    QString TableNew(const QString& databaseid, const QString& tablecode, const QString& tablename,
        const QString& maintable, const QString& descs);
    // There is no databaseid among the arguments: this call edits the table's own values, and a
    // move to another place goes through TableChangeParent.
    QString TableUpdate(const QString& tableid, const QString& tablecode, const QString& tablename,
        const QString& maintable, const QString& descs);
    QString TableChangeParent(const QString& sourceId, const QString& newPareantId, const QString& targetId,
        const QString& orderSign);
    QString TableBase(const QString& tableid);
    QString TableDelete(const QString& tableid);
    QString TableListImport(const QString& projectid, const QString& tableid);
    // Lengths, precisions and flags travel as text too, so the caller converts them: a length of
    // 10 goes in as "10". With ten arguments of one type, only their order tells them apart.
    QString FieldsNew(const QString& tableid, const QString& code, const QString& name,
        const QString& datatype, const QString& length, const QString& precisions, const QString& primarykey,
        const QString& notnull, const QString& defaultvalue, const QString& comment);
    // The field's own id stands second, behind tableid, and not first as in DatabaseUpdate.
    // FieldsDelete keeps the same pair in the same order.
    QString FieldsUpdate(const QString& tableid, const QString& id, const QString& code, const QString& name,
        const QString& datatype, const QString& length, const QString& precisions, const QString& primarykey,
        const QString& notnull, const QString& defaultvalue, const QString& comment);
    QString TablePosition(const QString& tableid, const QString& position);
    QString FieldsDelete(const QString& tableid, const QString& id);
    QString FieldsList(const QString& tableid);
    QString FieldsListImport(const QString& projectid, const QString& tableid);
    // Takes the same key as FieldsList but delivers to target.gJsonFields, so the field value
    // dialog works on a list of its own.
    QString FieldsList2(const QString& tableid, FieldValueTargets& target);
    QString ViewList(const QString& databaseid);
    QString FieldsListForCreate(const QString& tableid, CreateCodeTargets& target);
    QString FieldsListDetailForCreate(const QString& tableid, CreateCodeTargets& target);
    // Sends a whole batch as one text. The type says nothing about the layout of insertList, so
    // the caller must build what the endpoint expects, and one returned code answers for the
    // batch, not one per row.
    QString FieldsNewMuti(const QString& tableid, const QString& insertList);
    QString DbTestDataList(const QString& tableid);
    QString DbTestDataNewMuti(const QString& tableid, const QString& insertList);
    QString InterfaceTestDataList(const QString& interfaceid);
    QString InterfaceTestDataNewMuti(const QString& interfaceid, const QString& insertList);
    QString TableMultiSetup(const QString& sType, const QString& sChangevar, const QString& sTables);
    QString MultiSetupFieldValue(const QString& sCode, const QString& sName, const QString& sValue);

    // Notes (manage server).
    QString NotesFolderNew(
        const QString& projectid, const QString& pareantid, const QString& notesfoldername);
    // The parent comes before the item: projectid, pareantid, then notesfolderid.
    // NotesFolderDelete takes no parent, so there the folder is already the second argument; a
    // mix-up of the two compiles.
    QString NotesFolderUpdate(const QString& projectid, const QString& pareantid,
        const QString& notesfolderid, const QString& notesfoldername);
    QString NotesFolderChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString NotesFolderDelete(const QString& projectid, const QString& notesfolderid);
    QString NotesFolderList(const QString& projectid);
    QString NotesFolderListPublic(const QString& projectid);
    QString NotesFolderListPrivate(const QString& projectid);
    QString NotesNew(const QString& projectid, const QString& notesfolderid, const QString& notesname,
        const QString& content);
    // Carries no content. NotesNew sends name and content together, but later the name goes
    // through here and the text through NotesUpdateContent, so changing both takes two calls with
    // a code to check after each.
    QString NotesUpdate(const QString& projectid, const QString& notesfolderid, const QString& notesid,
        const QString& notesname);
    QString NotesChangeParent(const QString& sourceId, const QString& newPareantId, const QString& targetId,
        const QString& orderSign);
    QString NotesUpdateContent(const QString& projectid, const QString& notesid, const QString& content);
    QString NotesDelete(const QString& projectid, const QString& notesid);
    QString NotesInfo(const QString& projectid, const QString& notesid);
    QString NotesHistoryList(const QString& projectid, const QString& notesid);

    // Dictionaries and error codes.
    QString DataDictionaryNew(const QString& code, const QString& name, const QString& sType);
    // DataDictionaryNew takes an sType and this call does not, so the type given at creation
    // cannot be changed through it.
    QString DataDictionaryUpdate(const QString& datadictionaryid, const QString& code, const QString& name);
    QString DataDictionaryChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString DataDictionaryBase(const QString& datadictionaryid);
    QString DataDictionaryDelete(const QString& datadictionaryid);
    QString DataDictionaryList();
    QString DataDictionaryListOther(const QString& projectid);
    QString DataDictionaryCopy();
    QString DataDictionaryCopyOther();
    QString DataDictionaryNewMuti(const QString& insertList);
    QString DataDictionaryValueNew(
        const QString& datadictionaryid, const QString& code, const QString& name, const QString& descs);
    // Two ids lead here, the dictionary's and then the value's own, the same pattern as
    // FieldsUpdate.
    QString DataDictionaryValueUpdate(const QString& datadictionaryid, const QString& id, const QString& code,
        const QString& name, const QString& descs);
    QString DataDictionaryValueDelete(const QString& datadictionaryid, const QString& id);
    QString DataDictionaryValueList(const QString& datadictionaryid);
    QString DataDictionaryValueListImport(const QString& projectid, const QString& datadictionaryid);
    // Takes the dictionary's code, where DataDictionaryValueList takes its id. Both are QString,
    // so passing the wrong one compiles.
    QString DataDictionaryValueListByCode(const QString& code);
    QString DataDictionaryValueNewMuti(const QString& datadictionaryid, const QString& insertList);
    // The table's code comes before its id here, unlike TableUpdate, where the id leads.
    QString DataDictionaryValueNewOther(const QString& datadictionaryid, const QString& tablecode,
        const QString& tableid, const QString& tablename, const QString& tablewhere, const QString& descs);
    QString DataDictionaryValueListOther(const QString& datadictionaryid);
    QString DataDictionaryValueListOtherImport(const QString& projectid, const QString& datadictionaryid);
    QString ErrorCodeNew(const QString& code, const QString& descs);
    QString ErrorCodeUpdate(const QString& id, const QString& code, const QString& descs);
    QString ErrorCodeDelete(const QString& id);
    QString ErrorCodeList();
    QString ErrorCodeNewMuti(const QString& insertList);

    // Requirements.
    QString RequirementFolderNew(const QString& pareantid, const QString& requirementfoldername);
    // pareantid leads as in RequirementFolderNew, which moves the folder's own id to second place.
    QString RequirementFolderUpdate(
        const QString& pareantid, const QString& requirementfolderid, const QString& requirementfoldername);
    QString RequirementFolderChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString RequirementFolderDelete(const QString& requirementfolderid);
    QString RequirementFolderList();
    QString RequirementFolderListImport(const QString& projectid);
    QString RequirementNew(const QString& requirementfolderid, const QString& requirementcode,
        const QString& requirementname, const QString& content);
    // Sends code and name but no content, which has its own call in RequirementUpdateContent, the
    // same split as with notes.
    QString RequirementUpdate(const QString& requirementfolderid, const QString& requirementid,
        const QString& requirementcode, const QString& requirementname);
    QString RequirementUpdateContent(const QString& requirementid, const QString& content);
    QString RequirementChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString RequirementDelete(const QString& requirementid);
    QString RequirementInfo(const QString& requirementid);
    QString RequirementInfoImport(const QString& projectid, const QString& requirementid);
    QString RequirementHistoryList(const QString& requirementid);

    // Interfaces.
    QString InterfacesNew(const QString& folderid, const QString& interfacecode, const QString& interfacename,
        const QString& descs, const QString& interfactype, const QString& path, const QString& modelName);
    // Takes the arguments of InterfacesNew in the same order and adds the target last, so that the
    // results reach the code-generation dialog's holder.
    QString InterfacesNewCreateCode(const QString& folderid, const QString& interfacecode,
        const QString& interfacename, const QString& descs, const QString& interfactype, const QString& path,
        const QString& modelName, CreateCodeTargets& target);
    QString InterfacesFolderNewForCreateCode(
        const QString& pareantid, const QString& foldername, CreateCodeTargets& target);
    // Takes the same arguments as InterfacesFolderNewForCreateCode, so a caller can look for the
    // folder first and create it with the same values if the lookup finds none. The return value
    // is a code, unlike the integer of InterfacesFolderGetIdByName.
    QString InterfacesFolderGetIdCreateCode(
        const QString& pareantid, const QString& foldername, CreateCodeTargets& target);
    QString InterfacesDebugNew(const QString& interfaceid, const QString& name, const QString& expressions,
        const QString& returnvalue);
    QString InterfacesDebugUpdate(const QString& interfaceid, const QString& id, const QString& name,
        const QString& expressions, const QString& returnvalue);
    // Leaves out folderid and descs, which InterfacesNew takes. A change of folder goes through
    // InterfacesChangeParent, a single named field through InterfacesUpdateSingle.
    QString InterfacesUpdate(const QString& interfaceid, const QString& interfacecode,
        const QString& interfacename, const QString& interfactype, const QString& path,
        const QString& modelName);
    QString InterfacesChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString InterfacesBase(const QString& interfaceid);
    // The field is named by a text, so a misspelt name passes the compiler and can show only in
    // the returned code.
    QString InterfacesUpdateSingle(
        const QString& interfaceid, const QString& updateField, const QString& updateValue);
    QString InterfacesDelete(const QString& interfaceid);
    QString InterfacesDebugList(const QString& interfaceid);
    QString InterfacesList(const QString& interfaceid);
    QString InterfacesListImport(const QString& projectid, const QString& interfaceid);
    // value stands between code and name, so this is not the argument list of FieldsNew with
    // something added at the end. Copying a FieldsNew call here would shift each argument from
    // name onwards by one place.
    QString InterfacesDetailNew(const QString& interfaceid, const QString& code, const QString& value,
        const QString& name, const QString& datatype, const QString& length, const QString& precisions,
        const QString& primarykey, const QString& notnull, const QString& defaultvalue,
        const QString& comment, const QString& paramType);
    QString InterfacesDetailUpdate(const QString& interfaceid, const QString& id, const QString& code,
        const QString& value, const QString& name, const QString& datatype, const QString& length,
        const QString& precisions, const QString& primarykey, const QString& notnull,
        const QString& defaultvalue, const QString& comment, const QString& paramType);
    // Takes no row id: interfaceid, code and paramType together have to identify the entry whose
    // value changes.
    QString InterfacesDetailUpdateValue(
        const QString& interfaceid, const QString& code, const QString& value, const QString& paramType);
    QString InterfacesDetailNewMuti(
        const QString& interfaceid, const QString& insertList, const QString& paramType);
    // Has no paramType, unlike InterfacesDetailNewMuti, where one value is given for the whole
    // batch. The call itself therefore does not say which kind the rows are.
    QString InterfacesDetailNewMutiAll(const QString& interfaceid, const QString& insertList);
    QString InterfacesDetailNewMutiCreateCode(const QString& interfaceid, const QString& insertList);
    QString InterfacesDetailList(const QString& interfaceid, const QString& paramType);
    QString InterfacesDetailListAll(const QString& interfaceid);
    QString InterfacesDetailListAllImport(const QString& projectid, const QString& interfaceid);
    QString InterfacesFolderNew(const QString& pareantid, const QString& foldername);
    // Unlike RequirementFolderUpdate it takes no parent, so the folder's own id is the first
    // argument. Moving is left to InterfacesFolderChangeParent.
    QString InterfacesFolderUpdate(const QString& folderid, const QString& foldername);
    QString InterfacesFolderChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString InterfacesFolderDelete(const QString& folderid);
    QString InterfacesFolderList();
    QString InterfacesFolderListImport(const QString& projectid);
    // The name alone is the key. Where the parent matters too, InterfacesFolderGetIdCreateCode
    // takes both.
    int InterfacesFolderGetIdByName(const QString& foldername);
    QString InterfacesFolderListForCreateCode();
    QString InterfacesFolderNewMuti(const QString& insertList);

    // Prompts, JSON checks and test-data sources.
    QString PromptNew(const QString& code, const QString& name, const QString& descs);
    QString PromptUpdate(const QString& id, const QString& code, const QString& name, const QString& descs);
    QString PromptDelete(const QString& id);
    QString PromptList();
    QString PromptNewMuti(const QString& insertList);
    QString FormatJson(const QString& jsonStr);
    QString CheckJson(const QString& jsonStr);
    QString CreateTestFromTable(const QString& tablecode, const QString& fieldname);
    QString CreateTestFromDataDictionary(const QString& datadictionaryCode);

    // Business library.
    QString IndustryNew(const QString& code, const QString& name, const QString& descs, const QString& tag);
    QString IndustryUpdate(const QString& IndustryId, const QString& code, const QString& name,
        const QString& descs, const QString& tag);
    QString IndustryChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString IndustryDelete(const QString& IndustryId);
    QString IndustryInfo(const QString& IndustryId);
    QString ApplicationNew(const QString& IndustryId, const QString& code, const QString& name,
        const QString& descs, const QString& tag);
    // The parent's id comes first, then the item's own id, then the rest in the order of
    // ApplicationNew. The update calls for modules, functions and BusinessDirction follow this
    // pattern; IndustryUpdate has no parent and starts with its own id.
    QString ApplicationUpdate(const QString& IndustryId, const QString& ApplicationId, const QString& code,
        const QString& name, const QString& descs, const QString& tag);
    QString ApplicationChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString ApplicationDelete(const QString& ApplicationId);
    QString ApplicationInfo(const QString& ApplicationId);
    QString ModulesNew(const QString& ApplicationId, const QString& code, const QString& name,
        const QString& descs, const QString& tag);
    QString ModulesUpdate(const QString& ApplicationId, const QString& ModulesId, const QString& code,
        const QString& name, const QString& descs, const QString& tag);
    QString ModulesChangeParent(const QString& sourceId, const QString& newPareantId, const QString& targetId,
        const QString& orderSign);
    QString ModulesDelete(const QString& ModulesId);
    QString ModulesInfo(const QString& ModulesId);
    QString TreeList(const QString& sType);
    // sType, Main and process stand between descs and tag, so the tag does not follow descs
    // directly as it does in ModulesNew.
    QString FunctionNew(const QString& ModulesId, const QString& code, const QString& name,
        const QString& descs, const QString& sType, const QString& Main, const QString& process,
        const QString& tag);
    QString FunctionUpdate(const QString& ModulesId, const QString& FunctionId, const QString& code,
        const QString& name, const QString& descs, const QString& sType, const QString& Main,
        const QString& process, const QString& tag);
    QString FunctionChangeParent(const QString& sourceId, const QString& newPareantId,
        const QString& targetId, const QString& orderSign);
    QString FunctionDelete(const QString& FunctionId);
    QString FunctionInfo(const QString& FunctionId);
    // Differs by one letter from FieldsNewMuti, which takes a tableid, and has the same parameter
    // types. A slip between the two compiles and sends a function's id where a table's is
    // expected.
    QString FieldNewMuti(const QString& FunctionId, const QString& insertList);
    // Delivers to a JsonRef that the caller owns, so lists read with different sSign values can be
    // held side by side.
    QString FieldList(const QString& FunctionId, const QString& sSign, JsonRef& JsonField);
    QString BusinessDirctionNew(const QString& ApplicationId, const QString& code, const QString& name,
        const QString& sType, const QString& levels, const QString& memoText);
    QString BusinessDirctionUpdate(const QString& ApplicationId, const QString& BusinessDirctionid,
        const QString& code, const QString& name, const QString& sType, const QString& levels,
        const QString& memoText);
    // Identifies the entry by application and code, whereas BusinessDirctionUpdate wants its id.
    QString BusinessDirctionInfo(const QString& applicationid, const QString& code);
    QString BusinessDirctionList(const QString& ApplicationId, const QString& sType);

private:
    using Sink = httpframe::Sink;
    using Outcome = httpframe::Outcome;

    // The sink defaults to an empty one, so operations whose reply belongs in the workspace can
    // leave it out. The arguments form a plain list of texts, which makes their order part of the
    // contract with the endpoint.
    Outcome run(const char* name, const QStringList& args, Sink sink = {});
    // For an Endpoint already at hand. The sink has no default in this overload, so the
    // destination must be stated, even when it is an empty Sink.
    Outcome run(const endpoints::Endpoint& e, const QStringList& args, Sink sink);
    // The address depends on the endpoint because the operations do not share one server: the
    // notes, for instance, go to the manage server.
    QByteArray baseAddress(const endpoints::Endpoint& e) const;

    // A reference member cannot be reseated, so a client stays with one workspace for its whole
    // life and cannot be assigned to.
    Workspace& m_ws;
};

// A plain pointer that owns nothing by itself: whoever sets it must keep the object alive for as
// long as it is used.
extern TFormHttp* FormHttp;
