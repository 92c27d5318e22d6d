/*
 * Both scans depend on the list being newest first: the first match from either end is then the
 * nearest neighbour in time, not just some newer or older version.
 */
#include "dialogs/HistoryRules.h"

namespace historyrules {

int newer(const QStringList& createtimes, const QString& current)
{
    for (qsizetype i = createtimes.size() - 1; i >= 0; --i)
        if (QString::compare(createtimes[i], current) > 0)
            return int(i);
    return -1;
}

int older(const QStringList& createtimes, const QString& current)
{
    for (qsizetype i = 0; i < createtimes.size(); ++i)
        if (QString::compare(createtimes[i], current) < 0)
            return int(i);
    return -1;
}

} // namespace historyrules
