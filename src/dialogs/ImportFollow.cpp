#include "dialogs/ImportFollow.h"

namespace importfollow {

Follow afterCreate(const QString& code, treerules::TreeKind kind,
    const std::function<std::optional<TFormMain::StoredNode>()>& find)
{
    if (!code.isEmpty() || !FormMain)
        return {};
    std::optional<TFormMain::StoredNode> found;
    const auto look = [&]() {
        found = find();
        return found;
    };
    switch (FormMain->followUnreadWrite(kind, 0, look)) {
    case TFormMain::WriteSeen::Stored:
        if (found)
            return { Seen::Stored, found->id };
        return { Seen::Absent };
    case TFormMain::WriteSeen::Unread: return { Seen::Unread };
    case TFormMain::WriteSeen::Absent: break;
    }
    return { Seen::Absent };
}

} // namespace importfollow
