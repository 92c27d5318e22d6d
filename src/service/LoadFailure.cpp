/*
 * Tells a load failure at most once per Watch, either at once or through a zero timer.
 */
#include "service/LoadFailure.h"

#include "platform/Dialogs.h"

#include <QTimer>

namespace loadfailure {

void Watch::tell(const QString& unusable)
{
    if (m_told)
        return;
    m_told = true;
    Dialogs::warning(text(unusable));
}

void Watch::tellLater(QObject* context, const QString& unusable)
{
    if (m_told)
        return;
    m_told = true;
    // The wording is fixed here, so later unanswered reads do not change it.
    QTimer::singleShot(0, context, [said = Dialogs::shownCount(), text = text(unusable)] {
        if (Dialogs::shownCount() == said)
            Dialogs::warning(text);
    });
}

} // namespace loadfailure
