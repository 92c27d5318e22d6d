#pragma once

// What a project tree shows against the held list it was built from: every
// node as "C:<id>:<parent id>" (a container) or "I:<id>:<parent id>" (an
// item), compared as multisets, so that a tree that shows a node its list
// does not hold, or under another parent, or misses one, is told apart from
// one whose order differs.
#include "controls/ProjectTree.h"
#include "service/JsonText.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

namespace walkheld {

using Json = nlohmann::ordered_json;

inline QString entry(bool container, qint64 id, qint64 parent)
{
    return QStringLiteral("%1:%2:%3").arg(container ? "C" : "I").arg(id).arg(parent);
}

inline qint64 idOf(const Json& o, const char* member)
{
    bool ok = false;
    const qint64 v = jsonText(o, member).toLongLong(&ok);
    return ok ? v : 0;
}

inline const Json* dataOf(const JsonRef& held)
{
    if (!held || !held->is_object())
        return nullptr;
    const auto it = held->find("data");
    return it != held->end() && it->is_array() ? &*it : nullptr;
}

inline const Json* arrayOf(const Json& o, const char* member)
{
    if (!o.is_object())
        return nullptr;
    const auto it = o.find(member);
    return it != o.end() && it->is_array() ? &*it : nullptr;
}

// The nodes below `top` (or the whole tree when null), top itself left out.
inline QStringList shownBelow(const TProjectTree& tree, const QTreeWidgetItem* top)
{
    QStringList out;
    for (QTreeWidgetItem* n : tree.allNodes()) {
        if (top) {
            bool below = false;
            for (const QTreeWidgetItem* p = n->parent(); p && !below; p = p->parent())
                below = p == top;
            if (!below)
                continue;
        }
        out << entry(
            TProjectTree::isContainer(n), TProjectTree::nodeData(n), TProjectTree::nodeData(n->parent()));
    }
    return out;
}

// Folders nested below `root` by "pareantid" (each once), each followed by its
// items of `items` / `itemId`; `depth` 0 for any depth.
inline QStringList heldFolders(
    const Json* data, qint64 root, const char* folderId, const char* items, const char* itemId, int depth = 0)
{
    QStringList out;
    if (!data)
        return out;
    std::set<qint64> placed;
    std::function<void(qint64, int)> below = [&](qint64 parent, int level) {
        if (depth && level > depth)
            return;
        for (const Json& f : *data) {
            if (!f.is_object() || idOf(f, "pareantid") != parent)
                continue;
            const qint64 id = idOf(f, folderId);
            if (!placed.insert(id).second)
                continue;
            out << entry(true, id, parent);
            if (const Json* list = arrayOf(f, items))
                for (const Json& i : *list)
                    if (i.is_object())
                        out << entry(false, idOf(i, itemId), id);
            below(id, level + 1);
        }
    };
    below(root, 1);
    return out;
}

// A database list's "data" (the held reply's, or the store's own).
inline QStringList heldDb(const Json* data)
{
    QStringList out;
    if (data && data->is_array())
        for (const Json& db : *data) {
            if (!db.is_object())
                continue;
            const qint64 id = idOf(db, "databaseid");
            out << entry(true, id, 0);
            if (const Json* tables = arrayOf(db, "tables"))
                for (const Json& t : *tables)
                    if (t.is_object())
                        out << entry(false, idOf(t, "tableid"), id);
        }
    return out;
}

inline QStringList heldDb(const JsonRef& held)
{
    return heldDb(dataOf(held));
}

inline QStringList heldDictionary(const Json* data)
{
    QStringList out { entry(true, 999999998, 0), entry(true, 999999999, 0) };
    if (data && data->is_array())
        for (const Json& d : *data)
            if (d.is_object())
                out << entry(false, idOf(d, "datadictionaryid"),
                    jsonText(d, "type") == QLatin1String("1") ? 999999999 : 999999998);
    return out;
}

inline QStringList heldDictionary(const JsonRef& held)
{
    return heldDictionary(dataOf(held));
}

// The differences of two listings, at most a few of each side.
inline QString difference(QStringList shown, QStringList held)
{
    std::sort(shown.begin(), shown.end());
    std::sort(held.begin(), held.end());
    QStringList onlyShown;
    QStringList onlyHeld;
    std::set_difference(shown.begin(), shown.end(), held.begin(), held.end(), std::back_inserter(onlyShown));
    std::set_difference(held.begin(), held.end(), shown.begin(), shown.end(), std::back_inserter(onlyHeld));
    if (onlyShown.isEmpty() && onlyHeld.isEmpty())
        return {};
    return QStringLiteral("shown, not held: [%1]; held, not shown: [%2]")
        .arg(onlyShown.mid(0, 6).join(QLatin1Char(' ')), onlyHeld.mid(0, 6).join(QLatin1Char(' ')));
}

} // namespace walkheld
