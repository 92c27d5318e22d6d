#pragma once

// Faults on the business library's writes: the store takes the write and its
// reply is lost, or says "ok" without the new id or place, or the write is
// refused and nothing is stored.
#include "testservice/Store.h"
#include "testservice/TestService.h"

#include <QByteArray>
#include <atomic>

namespace businessfaults {

enum class Fault { None, Lost, NoIdOrPlace, Refused };

inline const char* faultName(Fault f)
{
    switch (f) {
    case Fault::None: return "answered";
    case Fault::Lost: return "reply lost";
    case Fault::NoIdOrPlace: return "ok without id or place";
    case Fault::Refused: return "refused";
    }
    return "";
}

// Whether the request is one of the library's writes.
inline bool isWrite(const testservice::LoggedRequest& r)
{
    const QByteArray path = r.path();
    if (r.listener != testservice::Listener::Project || r.method != "POST")
        return false;
    for (const char* end : { "New", "Update", "Delete", "ChangeParent", "NewMuti" })
        if (path.endsWith(end))
            return true;
    return false;
}

// Put between the service and the store: the next write gets the armed fault.
class WriteFaults {
public:
    void attach(testservice::TestService& service, testservice::Store& store)
    {
        service.setBackend([this, &store](const testservice::LoggedRequest& r) {
            std::optional<testservice::Reply> answer;
            const Fault fault = isWrite(r) ? m_next.exchange(Fault::None) : Fault::None;
            if (fault == Fault::Refused) {
                m_taken = false;
                ++m_refusedWrites;
                return std::optional(testservice::Reply::json(R"({"code":"999"})"));
            }
            answer = store.handle(r);
            if (isWrite(r)) {
                m_taken = answer && answer->body.contains(R"("code":"ok")");
                ++(m_taken ? m_takenWrites : m_refusedWrites);
            }
            if (!answer || !m_taken || fault == Fault::None)
                return answer;
            if (fault == Fault::Lost)
                answer->closeWithoutReply = true;
            else
                *answer = testservice::Reply::json(R"({"code":"ok"})");
            return answer;
        });
    }
    // The next write (only) meets `fault`.
    void arm(Fault fault) { m_next = fault; }
    // Whether the store took the last write.
    bool taken() const { return m_taken; }
    void clearTaken() { m_taken = false; }
    // Writes the store took, and writes refused (by the store or the fault),
    // since the start.
    int takenWrites() const { return m_takenWrites; }
    int refusedWrites() const { return m_refusedWrites; }

private:
    std::atomic<int> m_takenWrites { 0 };
    std::atomic<int> m_refusedWrites { 0 };
    std::atomic<Fault> m_next { Fault::None };
    std::atomic<bool> m_taken { false };
};

} // namespace businessfaults
