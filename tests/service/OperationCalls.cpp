/*
 * Lets a test call a TFormHttp wrapper by its name in text form, with the arguments as a list of
 * strings. A static table ties each name to an argument count and a small function that spreads
 * the list over the wrapper's parameters. callOperation looks up the name, checks the count and
 * only then runs the function, while allOperationNames reads the names from the same table, so a
 * new row becomes both callable and listed. Nothing is kept between calls apart from the table,
 * and state lives in the TFormHttp object that the caller passes in.
 */
#include "service/OperationCalls.h"

#include "service/UnitHttp.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// One row of the table. The three fields must agree: the function reads list entries by fixed
// index without checking, so argc has to be one more than the highest index it uses. With argc 3
// the function may read a[0] to a[2], and callOperation turns away a list of any other size before
// the function can run.
struct Call {
    // Points at a string literal, so it stays valid for the whole run and nobody frees it. It is
    // read as Latin-1 both when looking up and when listing, so keep it to plain characters.
    const char* name;
    // Counts the strings the caller must supply, not the parameters of the wrapper. A row that
    // also hands the wrapper a local object, as DatabaseListFoCreate does, leaves that object out
    // of the count.
    int argc;
    // A single signature serves every row, so operations without arguments still accept the list
    // and leave it unnamed. The result is text throughout, and wrappers that return a number have
    // it converted in their row. The http object is borrowed for the call, and the lambdas capture
    // nothing, so a row can be run again and again.
    std::function<QString(TFormHttp&, const QStringList&)> invoke;
};

// One line per operation, calling its wrapper with the documented arguments in order.
const std::vector<Call>& calls()
{
    // Built on the first call and kept until the program ends, so the reference handed out stays
    // valid and later calls cost nothing extra. The language makes this first construction happen
    // once even if several threads arrive together. Rows are const, so callers can only read them.
    static const std::vector<Call> table = {
        { "login", 3, [](TFormHttp& h, const QStringList& a) { return h.login(a[0], a[1], a[2]); } },
        { "openProjectList", 0, [](TFormHttp& h, const QStringList&) { return h.openProjectList(); } },
        { "UpdateOpenProjectTime", 1,
            [](TFormHttp& h, const QStringList& a) { return h.UpdateOpenProjectTime(a[0]); } },
        { "ProjectParentList2", 0, [](TFormHttp& h, const QStringList&) { return h.ProjectParentList2(); } },
        { "GetAuth", 0, [](TFormHttp& h, const QStringList&) { return h.GetAuth(); } },
        { "ProjectDevelopInfo", 0, [](TFormHttp& h, const QStringList&) { return h.ProjectDevelopInfo(); } },
        { "DatabaseNew", 3,
            [](TFormHttp& h, const QStringList& a) { return h.DatabaseNew(a[0], a[1], a[2]); } },
        { "DatabaseUpdate", 4,
            [](TFormHttp& h, const QStringList& a) { return h.DatabaseUpdate(a[0], a[1], a[2], a[3]); } },
        { "DatabaseChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                // The ChangeParent rows in this table take four arguments each. DatabaseUpdate
                // takes four as well, so the count check cannot tell a row that calls the wrong
                // one of the two; the name in the row and the method called here have to be
                // matched by eye.
                return h.DatabaseChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "DatabaseDelete", 1, [](TFormHttp& h, const QStringList& a) { return h.DatabaseDelete(a[0]); } },
        { "DatabaseList", 0, [](TFormHttp& h, const QStringList&) { return h.DatabaseList(); } },
        { "DatabaseGetIdByName", 1,
            [](TFormHttp& h, const QStringList& a) { return QString::number(h.DatabaseGetIdByName(a[0])); } },
        { "DatabaseListImport", 1,
            [](TFormHttp& h, const QStringList& a) { return h.DatabaseListImport(a[0]); } },
        { "DatabaseListFoCreate", 0,
            [](TFormHttp& h, const QStringList&) {
                // The wrapper wants a targets object besides its strings. A default one is made
                // for this call alone and is gone when the lambda returns, so a caller of
                // callOperation sees the returned text and nothing that was put in the object. A
                // test that needs those contents has to call the wrapper directly.
                CreateCodeTargets t;
                return h.DatabaseListFoCreate(t);
            } },
        { "TableNew", 5,
            [](TFormHttp& h, const QStringList& a) { return h.TableNew(a[0], a[1], a[2], a[3], a[4]); } },
        { "TableUpdate", 5,
            [](TFormHttp& h, const QStringList& a) { return h.TableUpdate(a[0], a[1], a[2], a[3], a[4]); } },
        { "TableChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) { return h.TableChangeParent(a[0], a[1], a[2], a[3]); } },
        { "TableBase", 1, [](TFormHttp& h, const QStringList& a) { return h.TableBase(a[0]); } },
        { "TableDelete", 1, [](TFormHttp& h, const QStringList& a) { return h.TableDelete(a[0]); } },
        { "TableListImport", 2,
            [](TFormHttp& h, const QStringList& a) { return h.TableListImport(a[0], a[1]); } },
        { "FieldsNew", 10,
            [](TFormHttp& h, const QStringList& a) {
                // Ten arguments, a[0] to a[9]. They are all QString, so two swapped indexes would
                // still compile and pass the count check; only the order written here puts each
                // value in its proper parameter.
                return h.FieldsNew(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
            } },
        { "FieldsUpdate", 11,
            [](TFormHttp& h, const QStringList& a) {
                // One argument more than FieldsNew, so the last index is 10 and argc is 11. Do not
                // infer one count from the other in general: TableNew and TableUpdate both take
                // five.
                return h.FieldsUpdate(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
            } },
        { "TablePosition", 2,
            [](TFormHttp& h, const QStringList& a) { return h.TablePosition(a[0], a[1]); } },
        { "FieldsDelete", 2, [](TFormHttp& h, const QStringList& a) { return h.FieldsDelete(a[0], a[1]); } },
        { "FieldsList", 1, [](TFormHttp& h, const QStringList& a) { return h.FieldsList(a[0]); } },
        { "FieldsListImport", 2,
            [](TFormHttp& h, const QStringList& a) { return h.FieldsListImport(a[0], a[1]); } },
        { "FieldsList2", 1,
            [](TFormHttp& h, const QStringList& a) {
                // This wrapper takes a different kind of targets object from the code creation
                // rows. It too lives only for the call, and argc stays 1 because just a[0] comes
                // from the caller.
                FieldValueTargets t;
                return h.FieldsList2(a[0], t);
            } },
        { "ViewList", 1, [](TFormHttp& h, const QStringList& a) { return h.ViewList(a[0]); } },
        { "FieldsListForCreate", 1,
            [](TFormHttp& h, const QStringList& a) {
                // The local object goes after the caller's string, in the wrapper's own parameter
                // order. Each call gets a new one, so nothing left by an earlier operation can
                // affect this one.
                CreateCodeTargets t;
                return h.FieldsListForCreate(a[0], t);
            } },
        { "FieldsListDetailForCreate", 1,
            [](TFormHttp& h, const QStringList& a) {
                // Has the same shape as the FieldsListForCreate row, one string and one local
                // object, so the two differ only in the method called. Keep that in mind when
                // copying either row.
                CreateCodeTargets t;
                return h.FieldsListDetailForCreate(a[0], t);
            } },
        { "FieldsNewMuti", 2,
            [](TFormHttp& h, const QStringList& a) { return h.FieldsNewMuti(a[0], a[1]); } },
        { "DbTestDataList", 1, [](TFormHttp& h, const QStringList& a) { return h.DbTestDataList(a[0]); } },
        { "DbTestDataNewMuti", 2,
            [](TFormHttp& h, const QStringList& a) { return h.DbTestDataNewMuti(a[0], a[1]); } },
        { "InterfaceTestDataList", 1,
            [](TFormHttp& h, const QStringList& a) { return h.InterfaceTestDataList(a[0]); } },
        { "InterfaceTestDataNewMuti", 2,
            [](TFormHttp& h, const QStringList& a) { return h.InterfaceTestDataNewMuti(a[0], a[1]); } },
        { "TableMultiSetup", 3,
            [](TFormHttp& h, const QStringList& a) { return h.TableMultiSetup(a[0], a[1], a[2]); } },
        { "MultiSetupFieldValue", 3,
            [](TFormHttp& h, const QStringList& a) { return h.MultiSetupFieldValue(a[0], a[1], a[2]); } },
        { "NotesFolderNew", 3,
            [](TFormHttp& h, const QStringList& a) { return h.NotesFolderNew(a[0], a[1], a[2]); } },
        { "NotesFolderUpdate", 4,
            [](TFormHttp& h, const QStringList& a) { return h.NotesFolderUpdate(a[0], a[1], a[2], a[3]); } },
        { "NotesFolderChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                // The neighbouring delete operation takes two arguments and this one four, so a
                // list meant for the other is refused by the count check before any wrapper runs.
                return h.NotesFolderChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "NotesFolderDelete", 2,
            [](TFormHttp& h, const QStringList& a) { return h.NotesFolderDelete(a[0], a[1]); } },
        { "NotesFolderList", 1, [](TFormHttp& h, const QStringList& a) { return h.NotesFolderList(a[0]); } },
        { "NotesFolderListPublic", 1,
            [](TFormHttp& h, const QStringList& a) { return h.NotesFolderListPublic(a[0]); } },
        { "NotesFolderListPrivate", 1,
            [](TFormHttp& h, const QStringList& a) { return h.NotesFolderListPrivate(a[0]); } },
        { "NotesNew", 4,
            [](TFormHttp& h, const QStringList& a) { return h.NotesNew(a[0], a[1], a[2], a[3]); } },
        { "NotesUpdate", 4,
            [](TFormHttp& h, const QStringList& a) { return h.NotesUpdate(a[0], a[1], a[2], a[3]); } },
        { "NotesChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) { return h.NotesChangeParent(a[0], a[1], a[2], a[3]); } },
        { "NotesUpdateContent", 3,
            [](TFormHttp& h, const QStringList& a) { return h.NotesUpdateContent(a[0], a[1], a[2]); } },
        { "NotesDelete", 2, [](TFormHttp& h, const QStringList& a) { return h.NotesDelete(a[0], a[1]); } },
        { "NotesInfo", 2, [](TFormHttp& h, const QStringList& a) { return h.NotesInfo(a[0], a[1]); } },
        { "NotesHistoryList", 2,
            [](TFormHttp& h, const QStringList& a) { return h.NotesHistoryList(a[0], a[1]); } },
        { "DataDictionaryNew", 3,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryNew(a[0], a[1], a[2]); } },
        { "DataDictionaryUpdate", 3,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryUpdate(a[0], a[1], a[2]); } },
        { "DataDictionaryChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                // Needs one argument more than DataDictionaryNew and DataDictionaryUpdate, which
                // take three each. Those two cannot be told apart by count, while a three-item
                // list sent here throws.
                return h.DataDictionaryChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "DataDictionaryBase", 1,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryBase(a[0]); } },
        { "DataDictionaryDelete", 1,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryDelete(a[0]); } },
        { "DataDictionaryList", 0, [](TFormHttp& h, const QStringList&) { return h.DataDictionaryList(); } },
        { "DataDictionaryListOther", 1,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryListOther(a[0]); } },
        { "DataDictionaryCopy", 0, [](TFormHttp& h, const QStringList&) { return h.DataDictionaryCopy(); } },
        { "DataDictionaryCopyOther", 0,
            [](TFormHttp& h, const QStringList&) { return h.DataDictionaryCopyOther(); } },
        { "DataDictionaryNewMuti", 1,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryNewMuti(a[0]); } },
        { "DataDictionaryValueNew", 4,
            [](TFormHttp& h, const QStringList& a) {
                // Works on the values of a dictionary and has its own row beside
                // DataDictionaryNew, which takes three arguments. The lookup compares whole names,
                // so the shared beginning of the two never causes a mix-up.
                return h.DataDictionaryValueNew(a[0], a[1], a[2], a[3]);
            } },
        { "DataDictionaryValueUpdate", 5,
            [](TFormHttp& h, const QStringList& a) {
                // Five arguments against four for DataDictionaryValueNew, so a list prepared for
                // one is refused by the other.
                return h.DataDictionaryValueUpdate(a[0], a[1], a[2], a[3], a[4]);
            } },
        { "DataDictionaryValueDelete", 2,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryValueDelete(a[0], a[1]); } },
        { "DataDictionaryValueList", 1,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryValueList(a[0]); } },
        { "DataDictionaryValueListImport", 2,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryValueListImport(a[0], a[1]); } },
        { "DataDictionaryValueListByCode", 1,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryValueListByCode(a[0]); } },
        { "DataDictionaryValueNewMuti", 2,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryValueNewMuti(a[0], a[1]); } },
        { "DataDictionaryValueNewOther", 6,
            [](TFormHttp& h, const QStringList& a) {
                // The Other form takes six strings where DataDictionaryValueNew takes four. The
                // highest index is 5, which is why argc reads 6.
                return h.DataDictionaryValueNewOther(a[0], a[1], a[2], a[3], a[4], a[5]);
            } },
        { "DataDictionaryValueListOther", 1,
            [](TFormHttp& h, const QStringList& a) { return h.DataDictionaryValueListOther(a[0]); } },
        { "DataDictionaryValueListOtherImport", 2,
            [](TFormHttp& h, const QStringList& a) {
                // The import form needs a second string. With a one-item list, which suits
                // DataDictionaryValueListOther, a[1] would be out of range, and the count check
                // stops that before this line.
                return h.DataDictionaryValueListOtherImport(a[0], a[1]);
            } },
        { "ErrorCodeNew", 2, [](TFormHttp& h, const QStringList& a) { return h.ErrorCodeNew(a[0], a[1]); } },
        { "ErrorCodeUpdate", 3,
            [](TFormHttp& h, const QStringList& a) { return h.ErrorCodeUpdate(a[0], a[1], a[2]); } },
        { "ErrorCodeDelete", 1, [](TFormHttp& h, const QStringList& a) { return h.ErrorCodeDelete(a[0]); } },
        { "ErrorCodeList", 0, [](TFormHttp& h, const QStringList&) { return h.ErrorCodeList(); } },
        { "ErrorCodeNewMuti", 1,
            [](TFormHttp& h, const QStringList& a) { return h.ErrorCodeNewMuti(a[0]); } },
        { "RequirementFolderNew", 2,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementFolderNew(a[0], a[1]); } },
        { "RequirementFolderUpdate", 3,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementFolderUpdate(a[0], a[1], a[2]); } },
        { "RequirementFolderChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                // Indexes 0 to 3 follow the wrapper's parameter order. If the wrapper gains a
                // parameter, change argc and this call together, because the compiler checks the
                // call but knows nothing of argc.
                return h.RequirementFolderChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "RequirementFolderDelete", 1,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementFolderDelete(a[0]); } },
        { "RequirementFolderList", 0,
            [](TFormHttp& h, const QStringList&) { return h.RequirementFolderList(); } },
        { "RequirementFolderListImport", 1,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementFolderListImport(a[0]); } },
        { "RequirementNew", 4,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementNew(a[0], a[1], a[2], a[3]); } },
        { "RequirementUpdate", 4,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementUpdate(a[0], a[1], a[2], a[3]); } },
        { "RequirementUpdateContent", 2,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementUpdateContent(a[0], a[1]); } },
        { "RequirementChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                return h.RequirementChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "RequirementDelete", 1,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementDelete(a[0]); } },
        { "RequirementInfo", 1, [](TFormHttp& h, const QStringList& a) { return h.RequirementInfo(a[0]); } },
        { "RequirementInfoImport", 2,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementInfoImport(a[0], a[1]); } },
        { "RequirementHistoryList", 1,
            [](TFormHttp& h, const QStringList& a) { return h.RequirementHistoryList(a[0]); } },
        { "InterfacesNew", 7,
            [](TFormHttp& h, const QStringList& a) {
                // Seven arguments, while InterfacesUpdate takes six: here the creating call is the
                // longer one, the reverse of FieldsNew and FieldsUpdate.
                return h.InterfacesNew(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
            } },
        { "InterfacesNewCreateCode", 7,
            [](TFormHttp& h, const QStringList& a) {
                // The caller passes the same number of strings as for InterfacesNew. The local
                // object is the eighth argument of the wrapper but is not counted, so argc stays
                // 7.
                CreateCodeTargets t;
                return h.InterfacesNewCreateCode(a[0], a[1], a[2], a[3], a[4], a[5], a[6], t);
            } },
        { "InterfacesFolderNewForCreateCode", 2,
            [](TFormHttp& h, const QStringList& a) {
                // Two strings come from the caller and the third argument is made here. A caller
                // that passes three strings is refused, since extra items are an error and are not
                // ignored.
                CreateCodeTargets t;
                return h.InterfacesFolderNewForCreateCode(a[0], a[1], t);
            } },
        { "InterfacesFolderGetIdCreateCode", 2,
            [](TFormHttp& h, const QStringList& a) {
                // Although the operation's name speaks of an id, the wrapper's result is returned
                // as it is, without QString::number, unlike the InterfacesFolderGetIdByName row.
                CreateCodeTargets t;
                return h.InterfacesFolderGetIdCreateCode(a[0], a[1], t);
            } },
        { "InterfacesDebugNew", 4,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesDebugNew(a[0], a[1], a[2], a[3]); } },
        { "InterfacesDebugUpdate", 5,
            [](TFormHttp& h, const QStringList& a) {
                return h.InterfacesDebugUpdate(a[0], a[1], a[2], a[3], a[4]);
            } },
        { "InterfacesUpdate", 6,
            [](TFormHttp& h, const QStringList& a) {
                // Six arguments, one fewer than InterfacesNew, so the last index is 5. A
                // seven-item list reused from InterfacesNew throws and does not lose its last item
                // silently.
                return h.InterfacesUpdate(a[0], a[1], a[2], a[3], a[4], a[5]);
            } },
        { "InterfacesChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                return h.InterfacesChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "InterfacesBase", 1, [](TFormHttp& h, const QStringList& a) { return h.InterfacesBase(a[0]); } },
        { "InterfacesUpdateSingle", 3,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesUpdateSingle(a[0], a[1], a[2]); } },
        { "InterfacesDelete", 1,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesDelete(a[0]); } },
        { "InterfacesDebugList", 1,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesDebugList(a[0]); } },
        { "InterfacesList", 1, [](TFormHttp& h, const QStringList& a) { return h.InterfacesList(a[0]); } },
        { "InterfacesListImport", 2,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesListImport(a[0], a[1]); } },
        { "InterfacesDetailNew", 12,
            [](TFormHttp& h, const QStringList& a) {
                // Twelve arguments, so the indexes run from 0 to 11. In a call this long a
                // repeated or skipped index is easy to miss and still compiles if the number of
                // arguments is right, so check the sequence after each edit.
                return h.InterfacesDetailNew(
                    a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
            } },
        { "InterfacesDetailUpdate", 13,
            [](TFormHttp& h, const QStringList& a) {
                // The longest row, with thirteen arguments and a last index of 12. It takes one
                // more than InterfacesDetailNew, and an argc left at 12 would refuse the correct
                // list and let through one for which a[12] does not exist.
                return h.InterfacesDetailUpdate(
                    a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12]);
            } },
        { "InterfacesDetailUpdateValue", 4,
            [](TFormHttp& h, const QStringList& a) {
                return h.InterfacesDetailUpdateValue(a[0], a[1], a[2], a[3]);
            } },
        { "InterfacesDetailNewMuti", 3,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesDetailNewMuti(a[0], a[1], a[2]); } },
        { "InterfacesDetailNewMutiAll", 2,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesDetailNewMutiAll(a[0], a[1]); } },
        { "InterfacesDetailNewMutiCreateCode", 2,
            [](TFormHttp& h, const QStringList& a) {
                // Unlike InterfacesNewCreateCode, this wrapper takes no targets object, so the
                // caller's two strings are its whole argument list.
                return h.InterfacesDetailNewMutiCreateCode(a[0], a[1]);
            } },
        { "InterfacesDetailList", 2,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesDetailList(a[0], a[1]); } },
        { "InterfacesDetailListAll", 1,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesDetailListAll(a[0]); } },
        { "InterfacesDetailListAllImport", 2,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesDetailListAllImport(a[0], a[1]); } },
        { "InterfacesFolderNew", 2,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesFolderNew(a[0], a[1]); } },
        { "InterfacesFolderUpdate", 2,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesFolderUpdate(a[0], a[1]); } },
        { "InterfacesFolderChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                // InterfacesFolderNew and InterfacesFolderUpdate both take two arguments, so this
                // is the one operation of the group that needs four.
                return h.InterfacesFolderChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "InterfacesFolderDelete", 1,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesFolderDelete(a[0]); } },
        { "InterfacesFolderList", 0,
            [](TFormHttp& h, const QStringList&) { return h.InterfacesFolderList(); } },
        { "InterfacesFolderListImport", 1,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesFolderListImport(a[0]); } },
        { "InterfacesFolderGetIdByName", 1,
            [](TFormHttp& h, const QStringList& a) {
                // The wrapper returns a number, which is written in decimal to fit the common text
                // result: an id of 12 comes back as "12" and 0 as "0", not as an empty string. The
                // DatabaseGetIdByName row does the same.
                return QString::number(h.InterfacesFolderGetIdByName(a[0]));
            } },
        { "InterfacesFolderListForCreateCode", 0,
            [](TFormHttp& h, const QStringList&) { return h.InterfacesFolderListForCreateCode(); } },
        { "InterfacesFolderNewMuti", 1,
            [](TFormHttp& h, const QStringList& a) { return h.InterfacesFolderNewMuti(a[0]); } },
        { "PromptNew", 3, [](TFormHttp& h, const QStringList& a) { return h.PromptNew(a[0], a[1], a[2]); } },
        { "PromptUpdate", 4,
            [](TFormHttp& h, const QStringList& a) { return h.PromptUpdate(a[0], a[1], a[2], a[3]); } },
        { "PromptDelete", 1, [](TFormHttp& h, const QStringList& a) { return h.PromptDelete(a[0]); } },
        { "PromptList", 0, [](TFormHttp& h, const QStringList&) { return h.PromptList(); } },
        { "PromptNewMuti", 1, [](TFormHttp& h, const QStringList& a) { return h.PromptNewMuti(a[0]); } },
        { "FormatJson", 1, [](TFormHttp& h, const QStringList& a) { return h.FormatJson(a[0]); } },
        { "CheckJson", 1, [](TFormHttp& h, const QStringList& a) { return h.CheckJson(a[0]); } },
        { "CreateTestFromTable", 2,
            [](TFormHttp& h, const QStringList& a) { return h.CreateTestFromTable(a[0], a[1]); } },
        { "CreateTestFromDataDictionary", 1,
            [](TFormHttp& h, const QStringList& a) { return h.CreateTestFromDataDictionary(a[0]); } },
        { "IndustryNew", 4,
            [](TFormHttp& h, const QStringList& a) { return h.IndustryNew(a[0], a[1], a[2], a[3]); } },
        { "IndustryUpdate", 5,
            [](TFormHttp& h, const QStringList& a) {
                // Five arguments, one more than IndustryNew, with the last index at 4.
                return h.IndustryUpdate(a[0], a[1], a[2], a[3], a[4]);
            } },
        { "IndustryChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                return h.IndustryChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "IndustryDelete", 1, [](TFormHttp& h, const QStringList& a) { return h.IndustryDelete(a[0]); } },
        { "IndustryInfo", 1, [](TFormHttp& h, const QStringList& a) { return h.IndustryInfo(a[0]); } },
        { "ApplicationNew", 5,
            [](TFormHttp& h, const QStringList& a) {
                return h.ApplicationNew(a[0], a[1], a[2], a[3], a[4]);
            } },
        { "ApplicationUpdate", 6,
            [](TFormHttp& h, const QStringList& a) {
                // Six arguments against five for ApplicationNew. ModulesNew and ModulesUpdate have
                // the same pair of counts, so a list aimed at the wrong one of the two groups
                // passes the check and reaches a real wrapper.
                return h.ApplicationUpdate(a[0], a[1], a[2], a[3], a[4], a[5]);
            } },
        { "ApplicationChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                return h.ApplicationChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "ApplicationDelete", 1,
            [](TFormHttp& h, const QStringList& a) { return h.ApplicationDelete(a[0]); } },
        { "ApplicationInfo", 1, [](TFormHttp& h, const QStringList& a) { return h.ApplicationInfo(a[0]); } },
        { "ModulesNew", 5,
            [](TFormHttp& h, const QStringList& a) { return h.ModulesNew(a[0], a[1], a[2], a[3], a[4]); } },
        { "ModulesUpdate", 6,
            [](TFormHttp& h, const QStringList& a) {
                return h.ModulesUpdate(a[0], a[1], a[2], a[3], a[4], a[5]);
            } },
        { "ModulesChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                return h.ModulesChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "ModulesDelete", 1, [](TFormHttp& h, const QStringList& a) { return h.ModulesDelete(a[0]); } },
        { "ModulesInfo", 1, [](TFormHttp& h, const QStringList& a) { return h.ModulesInfo(a[0]); } },
        { "TreeList", 1, [](TFormHttp& h, const QStringList& a) { return h.TreeList(a[0]); } },
        { "FunctionNew", 8,
            [](TFormHttp& h, const QStringList& a) {
                // Eight arguments, indexes 0 to 7; FunctionUpdate takes nine.
                return h.FunctionNew(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
            } },
        { "FunctionUpdate", 9,
            [](TFormHttp& h, const QStringList& a) {
                return h.FunctionUpdate(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
            } },
        { "FunctionChangeParent", 4,
            [](TFormHttp& h, const QStringList& a) {
                return h.FunctionChangeParent(a[0], a[1], a[2], a[3]);
            } },
        { "FunctionDelete", 1, [](TFormHttp& h, const QStringList& a) { return h.FunctionDelete(a[0]); } },
        { "FunctionInfo", 1, [](TFormHttp& h, const QStringList& a) { return h.FunctionInfo(a[0]); } },
        { "FieldNewMuti", 2, [](TFormHttp& h, const QStringList& a) { return h.FieldNewMuti(a[0], a[1]); } },
        { "FieldList", 2,
            [](TFormHttp& h, const QStringList& a) {
                // The wrapper's third argument is made here and dropped after the call, like the
                // targets objects above. Callers supply two strings and get back only the returned
                // text, so argc is 2 and not 3.
                JsonRef v;
                return h.FieldList(a[0], a[1], v);
            } },
        { "BusinessDirctionNew", 6,
            [](TFormHttp& h, const QStringList& a) {
                return h.BusinessDirctionNew(a[0], a[1], a[2], a[3], a[4], a[5]);
            } },
        { "BusinessDirctionUpdate", 7,
            [](TFormHttp& h, const QStringList& a) {
                // Seven arguments, one more than BusinessDirctionNew. The name in the row is
                // spelled exactly like the method, and callers must use that spelling, because the
                // lookup accepts no variants.
                return h.BusinessDirctionUpdate(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
            } },
        { "BusinessDirctionInfo", 2,
            [](TFormHttp& h, const QStringList& a) { return h.BusinessDirctionInfo(a[0], a[1]); } },
        { "BusinessDirctionList", 2,
            [](TFormHttp& h, const QStringList& a) { return h.BusinessDirctionList(a[0], a[1]); } },
    };
    return table;
}

} // namespace

// Runs one operation and returns its text unchanged. An unknown name or a wrong number of
// arguments throws std::invalid_argument before http is touched, so a mistake in a test is not
// confused with a reply. For example, "login" with two arguments throws, and with three it calls
// h.login. Exceptions from the wrapper itself pass through.
QString callOperation(TFormHttp& http, const QString& name, const QStringList& args)
{
    // A plain search in table order that stops at the first match. If a name were entered twice,
    // the later row could never be reached.
    for (const Call& c : calls()) {
        // The comparison is exact and case-sensitive, so "Login" does not find the "login" row.
        if (name != QLatin1String(c.name))
            continue;
        // This check is what makes the unchecked indexing in the rows valid, so it has to come
        // before invoke. It demands equality, so surplus arguments fail just as missing ones do.
        if (args.size() != c.argc)
            throw std::invalid_argument("wrong argument count for " + name.toStdString());
        return c.invoke(http, args);
    }
    // Reached only when no row matched, as a match either returns or throws inside the loop.
    // Throwing keeps a mistyped name from looking like an operation that returned empty text.
    throw std::invalid_argument("unknown operation " + name.toStdString());
}

// Gives the names in table order, without sorting or removing duplicates. Since callOperation
// searches the same table, each name returned here can be looked up there; the caller still has to
// know the argument count, which is not exposed.
QStringList allOperationNames()
{
    QStringList names;
    // Converts from Latin-1, matching the comparison in callOperation, so a name listed here
    // compares equal when it is passed back.
    for (const Call& c : calls())
        names << QString::fromLatin1(c.name);
    return names;
}
