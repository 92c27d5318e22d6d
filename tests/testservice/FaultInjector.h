#pragma once

#include "testservice/TestService.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <mutex>
#include <random>
#include <vector>

// Faults on the writes the client sends, for walks that must meet a lost or
// short reply anywhere. Wraps the backend (the store) behind a TestService:
// a write the roll picks is either taken by the store with its reply lost,
// taken with a bare "ok" (no id, no place), or refused and not stored.
// Reads and the writes it does not pick pass through unchanged.
namespace testservice {

class FaultInjector {
public:
    enum class Fault {
        None,
        // The store takes the write; the connection closes without a reply.
        LostReply,
        // The store takes the write; the reply is {"code":"ok"} alone.
        BareOk,
        // The store is not asked; the reply is the database's failure "999".
        Refused,
    };

    // What the injector did to one write.
    struct Injected {
        LoggedRequest request;
        Fault fault = Fault::None;
        // The store took the write (its own answer was a success).
        bool stored = false;
    };

    // One write in `oneIn` (0: none) gets a fault, each of the three modes
    // alike, drawn from `seed`.
    explicit FaultInjector(unsigned seed = 1, int oneIn = 10);

    // Whether a request writes: a path of the project or manage server whose
    // operation's verb creates, changes, moves, deletes or publishes
    // (New, Update, Delete, ChangeParent, the batch and copy operations, the
    // baselines, the diagram's positions).
    static bool isWrite(const LoggedRequest& request);

    // The backend that applies the faults in front of `inner`.
    Backend wrap(Backend inner);

    void reseed(unsigned seed);
    // 0 switches the random faults off.
    void setOneIn(int oneIn);
    // The modes the roll chooses among (all three by default); an empty list
    // is the same as setOneIn(0).
    void setModes(std::vector<Fault> modes);
    // Only the writes `only` accepts meet the roll's faults (all when empty).
    void setFilter(std::function<bool(const LoggedRequest&)> only);
    // The next write gets `fault` whatever the roll says (for plain tests).
    void forceNext(Fault fault);

    // The faults applied since the last clear, in arrival order.
    std::vector<Injected> injected() const;
    void clearInjected();

    static const char* name(Fault fault);

private:
    Fault roll(const LoggedRequest& request);

    mutable std::mutex m_mutex;
    std::mt19937 m_rng;
    int m_oneIn;
    std::vector<Fault> m_modes { Fault::LostReply, Fault::BareOk, Fault::Refused };
    Fault m_forced = Fault::None;
    std::function<bool(const LoggedRequest&)> m_only;
    std::vector<Injected> m_injected;
};

} // namespace testservice
