/*
 * Decides whether a write may go ahead before the areas that carry it out see it. handle turns the
 * operation into an area through a fixed table, finds the user and the project, and looks for the
 * sign "u" in the member's rights text. An empty optional means no objection, so the request is
 * left to the other areas; the only reply given here is 403. For this to have effect, the check
 * has to be asked before the areas that do the writing. Nothing in the store is changed.
 */
#include "testservice/StoreRights.h"

#include "testservice/StoreArea.h"

#include <QHash>
#include <QStringList>

namespace testservice {

namespace rights {

namespace {

// Every write of the project areas, by the area whose sign "u" it needs.
const QHash<QString, QString>& areaOfWrite()
{
    // Built once, on the first call, by turning the lists by area into a map from operation to
    // area. Each operation belongs under one area: if it were listed twice, the later insert would
    // replace the earlier one.
    static const QHash<QString, QString> areas = [] {
        const std::pair<const char*, QStringList> byArea[] = {
            { "db",
                { "DatabaseNew", "DatabaseUpdate", "DatabaseChangeParent", "DatabaseDelete", "TableNew",
                    "TableUpdate", "TableChangeParent", "TableBase", "TableDelete", "FieldsNew",
                    "FieldsUpdate", "TablePosition", "FieldsDelete", "FieldsNewMuti", "TableMultiSetup",
                    "MultiSetupFieldValue" } },
            { "test", { "DbTestDataNewMuti" } },
            { "interface",
                { "InterfaceTestDataNewMuti", "InterfacesNew", "InterfacesNewCreateCode",
                    "InterfacesFolderNewForCreateCode", "InterfacesUpdate", "InterfacesChangeParent",
                    "InterfacesBase", "InterfacesUpdateSingle", "InterfacesDelete", "InterfacesDetailNew",
                    "InterfacesDetailUpdate", "InterfacesDetailUpdateValue", "InterfacesDetailNewMuti",
                    "InterfacesDetailNewMutiAll", "InterfacesDetailNewMutiCreateCode", "InterfacesFolderNew",
                    "InterfacesFolderUpdate", "InterfacesFolderChangeParent", "InterfacesFolderDelete",
                    "InterfacesFolderNewMuti" } },
            { "moni", { "InterfacesDebugNew", "InterfacesDebugUpdate" } },
            { "dictionary",
                { "DataDictionaryNew", "DataDictionaryUpdate", "DataDictionaryChangeParent",
                    "DataDictionaryBase", "DataDictionaryDelete", "DataDictionaryNewMuti",
                    "DataDictionaryValueNew", "DataDictionaryValueUpdate", "DataDictionaryValueDelete",
                    "DataDictionaryValueNewMuti", "DataDictionaryValueNewOther" } },
            { "errorcode", { "ErrorCodeNew", "ErrorCodeUpdate", "ErrorCodeDelete", "ErrorCodeNewMuti" } },
            { "prompt", { "PromptNew", "PromptUpdate", "PromptDelete", "PromptNewMuti" } },
            { "requirement",
                { "RequirementFolderNew", "RequirementFolderUpdate", "RequirementFolderChangeParent",
                    "RequirementFolderDelete", "RequirementNew", "RequirementUpdate",
                    "RequirementUpdateContent", "RequirementChangeParent", "RequirementDelete" } },
            { "notes",
                { "NotesFolderNew", "NotesFolderUpdate", "NotesFolderChangeParent", "NotesFolderDelete",
                    "NotesNew", "NotesUpdate", "NotesChangeParent", "NotesUpdateContent", "NotesDelete" } },
        };
        QHash<QString, QString> map;
        for (const auto& [area, ops] : byArea)
            for (const QString& op : ops)
                map.insert(op, QString::fromLatin1(area));
        return map;
    }();
    return areas;
}

// The notes spaces that belong to no project.
const char kPublicNotes[] = "pm000000000000000001";

std::optional<Reply> handle(Store& store, const AreaRequest& request)
{
    // Requests on other listeners, such as the import one, are not checked against these rights.
    if (request.listener != Listener::Project && request.listener != Listener::Manage)
        return std::nullopt;
    const QString area = writeArea(request.op);
    if (area.isEmpty())
        return std::nullopt;
    const StoreUser* user = store.userOf(request.params);
    if (!user)
        return std::nullopt; // the areas refuse an unknown token themselves
    const QString projectid = Store::param(request.params, "projectid");
    if (const StoreProject* project = store.project(projectid)) {
        // Membership is looked up by login name. A user who is no member of the project is refused
        // just like a member without the sign.
        const auto member = project->members.find(user->loginName);
        if (member != project->members.end() && grantsChange(member->second, area))
            return std::nullopt;
        return Store::code("403");
    }
    // The shared notes need the global right; the private ones are the user's.
    if (projectid == QLatin1String(kPublicNotes) && user->notesPublic != QLatin1String("1"))
        return Store::code("403");
    // Reached for a project id the store does not know, unless it is the shared notes space and
    // the user lacks the right to it. Whether the id is valid is left to the area that answers.
    return std::nullopt;
}

} // namespace

// A name that is not in the table gives an empty text, which handle takes for a read and lets
// pass. A new write operation therefore needs an entry in areaOfWrite to be checked at all.
QString writeArea(const QString& op)
{
    return areaOfWrite().value(op);
}

// The text is a comma-separated list of "area:signs". With "db:r, Interface:ru" the area
// "interface" matches the second entry, whose signs "ru" contain "u", so the change is granted;
// "db" has only "r" and is refused.
bool grantsChange(const QString& funcs, const QString& area)
{
    for (const QString& entry : funcs.split(QLatin1Char(','))) {
        const QString name = entry.section(QLatin1Char(':'), 0, 0).trimmed();
        // The first entry with the name decides, so "db:r,db:u" gives false. An entry without a
        // colon has no signs and grants nothing. Case is ignored for the name, but the sign must
        // be a small "u".
        if (name.compare(area.trimmed(), Qt::CaseInsensitive) == 0)
            return entry.section(QLatin1Char(':'), 1, 1).trimmed().contains(QLatin1Char('u'));
    }
    return false;
}

} // namespace rights

// There is no seed function, since the rights are read from the users and members already in the
// store.
StoreArea rightsArea()
{
    return { "rights", rights::handle, nullptr };
}

} // namespace testservice
