/*
 * Settles what became of a create whose reply came back empty, by having the main window read the
 * tree again and looking for the item there. The id noted in the constructor tells an earlier item
 * from a new one, so a Create built after its request went out would disown its own item.
 */
#include "dialogs/ImportFollow.h"

#include "service/JsonText.h"

#include <QStringList>

namespace importfollow {

Create::Create(treerules::TreeKind kind, Find find)
    : m_kind(kind)
    , m_find(std::move(find))
{
    if (const auto held = m_find())
        m_heldBefore = held->id;
}

Follow Create::after(const QString& code) const
{
    // Without a main window there is no tree to read, so the result stays Answered, as for a reply
    // with content.
    if (!code.isEmpty() || !FormMain)
        return {};
    std::optional<TFormMain::StoredNode> found;
    const auto look = [&]() -> std::optional<TFormMain::StoredNode> {
        found = m_find();
        // The item held before the send is another's, not this create's.
        if (found && m_heldBefore && found->id == *m_heldBefore)
            found.reset();
        return found;
    };
    switch (FormMain->followUnreadWrite(m_kind, 0, look)) {
    case TFormMain::WriteSeen::Stored:
        if (found)
            return { Seen::Stored, found->id };
        return { Seen::Absent };
    case TFormMain::WriteSeen::Unread: return { Seen::Unread };
    case TFormMain::WriteSeen::Absent: break;
    }
    return { Seen::Absent };
}

bool holdsSent(const nlohmann::ordered_json* sent, const nlohmann::ordered_json& stored, const char* key)
{
    const auto keys = [key](const nlohmann::ordered_json& rows) {
        QStringList out;
        if (rows.is_array())
            for (const auto& row : rows)
                if (row.is_object())
                    out << jsonText(row, key);
        // Sorting makes the order irrelevant but keeps duplicates: a, a, b does not match a, b.
        out.sort();
        return out;
    };
    return stored.is_array() && (sent ? keys(*sent) : QStringList()) == keys(stored);
}

} // namespace importfollow
