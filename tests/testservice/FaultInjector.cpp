/*
 * Wraps a Backend so that some write requests go wrong in a chosen way, and records each fault.
 * For every request the wrapper asks isWrite whether it counts, lets roll pick a fault, then
 * carries it out and logs it. One mutex guards the settings, the random generator and the log, but
 * is not held while the inner backend runs.
 */
#include "testservice/FaultInjector.h"

#include <QRegularExpression>

namespace testservice {

FaultInjector::FaultInjector(unsigned seed, int oneIn)
    : m_rng(seed)
    , m_oneIn(oneIn)
{
}

bool FaultInjector::isWrite(const LoggedRequest& request)
{
    if (request.listener != Listener::Project && request.listener != Listener::Manage)
        return false;
    const QByteArray path = request.path();
    const QString op = QString::fromUtf8(path.mid(path.lastIndexOf('/') + 1));
    // Reads are lists, infos and lookups; every other operation of these
    // servers is named after what it changes.
    static const QRegularExpression verb(QStringLiteral(
        "(New|Update|Delete|ChangeParent|MultiSetup|Copy|Base$|Position$|CreateTestFrom)"));
    // The match is case-sensitive and unanchored except for Base and Position, which must end the
    // name.
    return verb.match(op).hasMatch();
}

Backend FaultInjector::wrap(Backend inner)
{
    // The closure keeps a pointer to this injector, which must outlive it.
    return [this, inner = std::move(inner)](const LoggedRequest& r) -> std::optional<Reply> {
        // Reads leave before roll, so they use up neither a random draw nor a forced fault.
        if (!isWrite(r))
            return inner ? inner(r) : std::nullopt;
        const Fault fault = roll(r);
        if (fault == Fault::None)
            return inner ? inner(r) : std::nullopt;
        Injected done { r, fault, false };
        Reply out;
        if (fault == Fault::Refused) {
            out = Reply::json(R"({"code":"999"})");
        } else {
            // The inner backend runs first, so the change is really made although the client is
            // not properly told.
            std::optional<Reply> answer = inner ? inner(r) : std::nullopt;
            done.stored = answer && answer->body.contains(R"("code":"ok")");
            if (fault == Fault::LostReply) {
                out.closeWithoutReply = true;
            } else {
                // A refusal stays what it was: only a success loses its members.
                out = done.stored ? Reply::json(R"({"code":"ok"})") : answer.value_or(out);
            }
        }
        std::lock_guard lock(m_mutex);
        m_injected.push_back(done);
        return out;
    };
}

FaultInjector::Fault FaultInjector::roll(const LoggedRequest& request)
{
    std::lock_guard lock(m_mutex);
    // A forced fault beats rate, modes and filter, and is cleared as it is taken.
    if (m_forced != Fault::None)
        return std::exchange(m_forced, Fault::None);
    // The filter runs under the lock, so it must not call back into this object.
    if (m_oneIn <= 0 || m_modes.empty() || (m_only && !m_only(request)))
        return Fault::None;
    // With m_oneIn 4, a draw of 8 hits and 9 misses; 1 always hits.
    if (m_rng() % unsigned(m_oneIn) != 0)
        return Fault::None;
    // A second draw picks the mode, so one listed twice comes twice as often.
    return m_modes[m_rng() % m_modes.size()];
}

void FaultInjector::reseed(unsigned seed)
{
    std::lock_guard lock(m_mutex);
    m_rng.seed(seed);
}

void FaultInjector::setOneIn(int oneIn)
{
    std::lock_guard lock(m_mutex);
    m_oneIn = oneIn;
}

void FaultInjector::setModes(std::vector<Fault> modes)
{
    std::lock_guard lock(m_mutex);
    m_modes = std::move(modes);
}

void FaultInjector::setFilter(std::function<bool(const LoggedRequest&)> only)
{
    std::lock_guard lock(m_mutex);
    m_only = std::move(only);
}

void FaultInjector::forceNext(Fault fault)
{
    std::lock_guard lock(m_mutex);
    // A second call before the next write replaces the first; Fault::None cancels it.
    m_forced = fault;
}

std::vector<FaultInjector::Injected> FaultInjector::injected() const
{
    std::lock_guard lock(m_mutex);
    return m_injected;
}

void FaultInjector::clearInjected()
{
    std::lock_guard lock(m_mutex);
    m_injected.clear();
}

const char* FaultInjector::name(Fault fault)
{
    switch (fault) {
    case Fault::LostReply:
        return "stored, the reply lost";
    case Fault::BareOk:
        return "stored, answered \"ok\" alone";
    case Fault::Refused:
        return "refused, not stored";
    case Fault::None:
        break;
    }
    return "none";
}

} // namespace testservice
