/*
 * Decides by table lookup which tree menu items show, and answers small questions about launchers,
 * grid rows, parameter tabs and panels. treeMenuItems turns the selection into a state number with
 * stateOf, then apply reads that column of the tree's table and hides items reserved for users
 * with the right. The other functions work from their arguments alone, and gridLauncherRuns builds
 * on gridRowId. Nothing is remembered between calls, so their order is free.
 */
#include "mainwindow/CommandRules.h"

namespace commandrules {

using treerules::TreeKind;

namespace {

// One managed item of a tree menu: its visibility in each selection state of
// the tree (in the order the tree's state function numbers them) and whether
// a user without the area's right loses it.
struct Row {
    const char* item;
    // Indexed by the result of stateOf. Tables with three states leave the fourth entry false, so
    // stateOf must not return 3 for their trees unless a column is added.
    bool visible[4];
    // False leaves an item to the selection rule alone: NEditTable still shows on a table for a
    // user without the right.
    bool hiddenWithoutRight;
};

constexpr bool V = true;
constexpr bool H = false;

// Database tree: nothing, a database (level 0), a table (level 1), deeper.
const Row kDb[] = {
    { "NNewDatabase", { V, V, H, V }, true },
    { "NEditDatabase", { V, V, H, V }, false },
    { "NDeleteDatabase", { V, V, H, V }, true },
    { "NNewTable", { H, V, V, V }, true },
    { "NEditTable", { H, H, V, V }, false },
    { "NDeleteTabel", { H, H, V, V }, true },
    { "NImportDb", { V, V, V, V }, true },
};

// Interface tree: nothing, a top folder (any level-0 node), a deeper folder,
// an interface.
const Row kInterface[] = {
    { "NNewInterfaceFolder", { V, V, H, H }, true },
    { "NNewSubInterfaceFolder", { H, V, H, H }, true },
    { "NEditInterfaceFolder", { V, V, V, H }, false },
    { "NDeleteInterfaceFolder", { V, V, V, H }, true },
    { "NNewInterface", { H, V, V, V }, true },
    { "NEditInterface", { H, H, H, V }, false },
    { "NDeleteInterface", { H, H, H, V }, true },
    { "NImportInterface", { V, V, V, V }, true },
};

// Dictionary tree: nothing, a root, a dictionary.
const Row kDictionary[] = {
    { "NNewDictionary", { H, V, V }, true },
    { "NEditDictionary", { H, H, V }, false },
    { "NDeleteDictionary", { H, H, V }, true },
    { "NImportDictionary", { V, V, V }, true },
};

// Requirement tree: nothing, a folder, a requirement.
const Row kRequirement[] = {
    { "NNewRequirementFolder", { V, V, H }, true },
    { "NNewSubRequirementFolder", { H, V, H }, true },
    { "NEditRequirementFolder", { H, V, H }, false },
    { "NDeleteRequirementFolder", { H, V, H }, true },
    { "NNewRequirement", { H, V, V }, true },
    { "NEditRequirement", { H, H, V }, false },
    { "NDeleteRequirement", { H, H, V }, true },
    { "NImportRequirement", { V, V, V }, true },
};

// Notes tree: nothing, a root, a folder below a root, a note. Without the
// right every item goes, the property items included.
const Row kNotes[] = {
    { "NNewNotesFolder", { V, H, V, H }, true },
    { "NNewSubNotesFolder", { H, V, V, H }, true },
    { "NEditNotesFolder", { H, H, V, H }, true },
    { "NDeleteNotesFolder", { H, H, V, H }, true },
    { "NNewNotes", { H, H, V, V }, true },
    { "NEditNotes", { H, H, H, V }, true },
    { "NDeleteNotes", { H, H, H, V }, true },
};

int stateOf(TreeKind tree, const TreeSelection& s)
{
    if (!s.selected)
        return 0;
    const bool folder = s.image == 0;
    switch (tree) {
    case TreeKind::Db: return s.level == 0 ? 1 : s.level == 1 ? 2 : 3;
    // Level is tested before the image, so a level-0 node counts as a top folder whatever its
    // image.
    case TreeKind::Interface: return s.level == 0 ? 1 : folder ? 2 : 3;
    case TreeKind::Dictionary: return s.level == 0 ? 1 : 2;
    // Only the image counts here: a folder at level 3 is state 1, just like one at level 0.
    case TreeKind::Requirement: return folder ? 1 : 2;
    case TreeKind::Notes: return s.level == 0 ? 1 : folder ? 2 : 3;
    }
    return 0;
}

// The array reference lets the compiler supply N, so a new table row is picked up without a count
// to maintain. `state` is not checked and must lie within 0 to 3.
template <std::size_t N> std::vector<ItemVisibility> apply(const Row (&rows)[N], int state, bool hasRight)
{
    std::vector<ItemVisibility> out;
    out.reserve(N);
    // Both conditions must hold. In state 1 without the right, NEditDatabase gives true && (false
    // || true) and shows, while NNewDatabase gives true && (false || false) and is hidden.
    for (const Row& r : rows)
        out.emplace_back(r.item, r.visible[state] && (hasRight || !r.hiddenWithoutRight));
    return out;
}

} // namespace

std::vector<ItemVisibility> treeMenuItems(
    TreeKind tree, const TreeSelection& selection, bool hasU, bool notesPublicAuthor)
{
    const int state = stateOf(tree, selection);
    switch (tree) {
    case TreeKind::Db: return apply(kDb, state, hasU);
    case TreeKind::Interface: return apply(kInterface, state, hasU);
    case TreeKind::Dictionary: return apply(kDictionary, state, hasU);
    case TreeKind::Requirement: return apply(kRequirement, state, hasU);
    // The notes table marks every item as needing the right, so either flag being false hides the
    // whole set.
    case TreeKind::Notes: return apply(kNotes, state, hasU && notesPublicAuthor);
    }
    return {};
}

const char* baselineItemOf(TreeKind tree)
{
    switch (tree) {
    case TreeKind::Db: return "NBaseNode";
    case TreeKind::Interface: return "NBaseInterface";
    case TreeKind::Dictionary: return "NBaseDictionary";
    default: return nullptr;
    }
}

bool treeLauncherRuns(const QString& sign, bool hasSelection)
{
    return sign == QLatin1String("new") || hasSelection;
}

// Surrounding blanks are ignored: " 42 " gives 42, while "", "4.5" and a number too large for int
// give nothing. Zero and negative ids pass.
std::optional<int> gridRowId(const QString& idCell)
{
    bool ok = false;
    const int id = idCell.trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

bool gridLauncherRuns(const QString& sign, const QString& idCell)
{
    return sign != QLatin1String("edit") || gridRowId(idCell).has_value();
}

QString gridDeleteFailureText(const QString& code)
{
    if (code == QLatin1String("210"))
        return QStringLiteral("代码重复！");
    if (code == QLatin1String("999"))
        return QStringLiteral("读写数据库错误！");
    return QStringLiteral("删除失败");
}

QString paramValueSign(int paramTab)
{
    switch (paramTab) {
    case 0: return QStringLiteral("get");
    case 1: return QStringLiteral("post");
    default: return QStringLiteral("header");
    }
}

// Names match exactly, case included. The returned pointer refers to a string literal, so it stays
// valid after the call.
const char* treePanelOf(const QString& currentTab)
{
    static const std::pair<const char*, const char*> panels[] = {
        { "Db", "PanelDbLeft" },
        { "Interface", "PanelInterfaceLeft" },
        { "Dictionary", "PanelDictionaryLeft" },
        { "Requirement", "PanelRequirementLeft" },
        { "Notes", "PanelNotesLeft" },
    };
    for (const auto& [tab, panel] : panels)
        if (currentTab == QLatin1String(tab))
            return panel;
    return nullptr;
}

} // namespace commandrules
