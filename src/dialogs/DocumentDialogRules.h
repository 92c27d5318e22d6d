#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// The rules the requirement and note dialogs share that need no widget: which
// of the four dialogs, the member names of its cached list, and the cache elements of new items.
namespace documentdialogs {

enum class Kind { RequirementFolder, Requirement, NotesFolder, Notes };

inline bool isNotes(Kind k)
{
    return k == Kind::NotesFolder || k == Kind::Notes;
}
inline bool isFolder(Kind k)
{
    return k == Kind::RequirementFolder || k == Kind::NotesFolder;
}

// The member names of the folder list the dialog's tree is built from.
struct Keys {
    const char* folderId; // "requirementfolderid"
    const char* folderName; // "requirementfoldername"
    const char* items; // "requirements"
    const char* itemId; // "requirementid"
    const char* itemName; // "requirementname"
};
const Keys& keysOf(Kind k);

// The elements appended to the cached list; the name is already encoded.
nlohmann::ordered_json folderElement(Kind k, int id, int parentId, const QString& encodedName);
nlohmann::ordered_json documentElement(Kind k, int id, const QString& encodedName);

} // namespace documentdialogs
