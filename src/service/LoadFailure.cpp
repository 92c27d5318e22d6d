#include "service/LoadFailure.h"

#include "platform/Dialogs.h"

namespace loadfailure {

void Watch::tell(const QString& unusable)
{
    if (m_told)
        return;
    m_told = true;
    Dialogs::message(text(unusable));
}

} // namespace loadfailure
