/*
 * Supplies the JSON member names for the requirement and note sides and builds the elements for
 * new folders and documents with those same names, so that a lookup through keysOf finds what was
 * appended.
 */
#include "dialogs/DocumentDialogRules.h"

namespace documentdialogs {

using Json = nlohmann::ordered_json;

const Keys& keysOf(Kind k)
{
    // Both sets are function statics, so the returned reference stays valid, and a folder kind
    // shares its set with the document kind of its side.
    static const Keys requirement { "requirementfolderid", "requirementfoldername", "requirements",
        "requirementid", "requirementname" };
    static const Keys notes { "notesfolderid", "notesfoldername", "notess", "notesid", "notesname" };
    return isNotes(k) ? notes : requirement;
}

Json folderElement(Kind k, int id, int parentId, const QString& encodedName)
{
    // A new notes folder uses its own id as order number too: id 12 gives "ordernumber" "12".
    const std::string fresh = std::to_string(id);
    const std::string name = encodedName.toStdString();
    if (isNotes(k))
        return Json { { "notesfolderid", fresh }, { "pareantid", std::to_string(parentId) },
            { "notesfoldername", name }, { "ordernumber", fresh }, { "notess", Json::array() } };
    return Json { { "requirementfolderid", fresh }, { "pareantid", std::to_string(parentId) },
        { "requirementfoldername", name }, { "requirements", Json::array() } };
}

Json documentElement(Kind k, int id, const QString& encodedName)
{
    const std::string fresh = std::to_string(id);
    const std::string name = encodedName.toStdString();
    if (isNotes(k))
        return Json { { "notesid", fresh }, { "notesname", name }, { "content", "" } };
    return Json { { "requirementid", fresh }, { "requirementcode", "" }, { "requirementname", name },
        { "content", "" }, { "version", "1" }, { "base", "0" }, { "basetime", "" } };
}

} // namespace documentdialogs
