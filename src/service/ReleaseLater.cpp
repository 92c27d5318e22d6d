#include "service/ReleaseLater.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <utility>
#include <vector>

namespace releaselater {

namespace {

std::vector<JsonRef>& held()
{
    static std::vector<JsonRef> replies;
    return replies;
}

bool g_scheduled = false;
long long g_spentNs = 0;

void releaseHeld(bool onIdle)
{
    if (held().empty())
        return;
    QElapsedTimer timer;
    timer.start();
    // Swapped out first: freeing runs no code that could retire another reply,
    // but the list stays consistent if it ever did.
    std::vector<JsonRef> replies;
    replies.swap(held());
    replies.clear();
    if (onIdle)
        g_spentNs += timer.nsecsElapsed();
}

} // namespace

void releaseLater(JsonRef old)
{
    if (!old || old.use_count() > 1)
        return; // someone else still holds it: dropping our hold frees nothing
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    // Only the latest replaced reply waits: a run of requests that never
    // returns to the event loop (a generation over many tables) frees each
    // earlier one as it goes, so at most one extra reply is ever held.
    releaseHeld(false);
    held().push_back(std::move(old));
    if (!g_scheduled) {
        g_scheduled = true;
        // A zero time-out runs once the events already queued (the new view's
        // layout and paint) have been handled.
        QTimer::singleShot(0, app, [] {
            g_scheduled = false;
            releaseHeld(true);
        });
    }
}

int pending()
{
    return int(held().size());
}

long long spentNs()
{
    return g_spentNs;
}

} // namespace releaselater
