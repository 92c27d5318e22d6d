#pragma once

// How the service answers a write whose reply may be lost, and the list read
// that follows it: the kinds, their names in test names, the replies, a
// write armed to be answered so, and a main window whose service answers so.
#include "MainWindowFixture.h"
#include "testservice/Store.h"
#include "testservice/TestService.h"

#include <atomic>
#include <functional>
#include <optional>

namespace unreadwrites {

using testservice::Reply;

// How the service answers the write.
enum class Answer {
    LostStored, // stored, the connection closed before the reply
    OkWithoutId, // stored, answered {"code":"ok"} alone
    LostUnstored, // not stored, the connection closed
    Refused, // not stored, answered with a code no window tells apart
};

// How the service answers the list read that follows the write.
enum class Read { Good, NoReply, Html, Refusal };

inline const char* answerName(Answer a)
{
    switch (a) {
    case Answer::LostStored: return "LostStored";
    case Answer::OkWithoutId: return "OkWithoutId";
    case Answer::LostUnstored: return "LostUnstored";
    case Answer::Refused: return "Refused";
    }
    return "";
}

inline const char* readName(Read r)
{
    switch (r) {
    case Read::Good: return "ReadGood";
    case Read::NoReply: return "ReadNoReply";
    case Read::Html: return "ReadHtml";
    case Read::Refusal: return "ReadRefused";
    }
    return "";
}

inline bool isStored(Answer a)
{
    return a == Answer::LostStored || a == Answer::OkWithoutId;
}

// A refusal no window tells apart from another.
inline const QByteArray kPlainRefusal = R"({"code":"998"})";

// The reply to the write; `storeIt` hands the write to the store and is
// called only when the answer has it stored. A refusal answers `refusal`.
template <class StoreIt>
std::optional<Reply> answerWrite(Answer a, StoreIt&& storeIt, const QByteArray& refusal = kPlainRefusal)
{
    if (a == Answer::Refused)
        return Reply::json(refusal);
    if (a == Answer::LostUnstored) {
        Reply closed;
        closed.closeWithoutReply = true;
        return closed;
    }
    std::optional<Reply> stored = storeIt();
    if (stored && a == Answer::LostStored)
        stored->closeWithoutReply = true;
    else if (stored)
        *stored = Reply::json(R"({"code":"ok"})");
    return stored;
}

// The reply to a list read that fails as `r` says (not Read::Good).
inline Reply failedRead(Read r)
{
    Reply failed;
    switch (r) {
    case Read::NoReply: failed.closeWithoutReply = true; break;
    case Read::Html:
        failed.body = "<html><body>502 Bad Gateway</body></html>";
        failed.contentType = "text/html";
        break;
    default: failed.body = R"({"code":"999"})"; break;
    }
    return failed;
}

// A write armed to be answered as `answer`; once it is sent (refused, it
// changes nothing) the reads of `listOp` fail as `read` says. The service reads
// it on its own thread.
struct ArmedWrite {
    std::atomic<bool> armed { false };
    std::atomic<bool> written { false };
    std::atomic<Answer> answer { Answer::LostStored };
    std::atomic<Read> read { Read::Good };
    QByteArray writeOp; // set before arming
    QByteArray listOp;
    QByteArray refusal = kPlainRefusal; // the body a refusal answers

    // The next `writeOp` answered as `a`, the reads of `listOp` after it as `r`.
    void arm(const QByteArray& write, const QByteArray& list, Answer a, Read r)
    {
        writeOp = write;
        listOp = list;
        answer = a;
        read = r;
        written = false;
        armed = true;
    }

    // The reply to `r`: the armed write's, a failing read's, else the
    // store's. `beforeWrite`, when set, runs just before the write reaches
    // the store.
    std::optional<Reply> reply(const testservice::LoggedRequest& r, testservice::Store& store,
        const std::function<void()>& beforeWrite = {})
    {
        const QByteArray op = r.path().mid(r.path().lastIndexOf('/') + 1);
        if (armed && op == writeOp) {
            armed = false;
            // Dropped unstored, it was sent all the same.
            if (answer == Answer::LostUnstored)
                written = true;
            return answerWrite(answer, [&] {
                if (beforeWrite)
                    beforeWrite();
                std::optional<Reply> stored = store.handle(r);
                written = true;
                return stored;
            }, refusal);
        }
        if (op == listOp && written && read != Read::Good)
            return failedRead(read);
        return store.handle(r);
    }
};

// A main window whose service answers through `m_write`, and that fails the
// test on any message or modal window it was not told to expect.
class LostWriteTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        service.setBackend(armedBackend());
        dialogs.onFailure = [](const QString& f) { ADD_FAILURE() << f.toStdString(); };
        modal.onFailure = [](const QString& f) { ADD_FAILURE() << f.toStdString(); };
    }

    // The store behind `m_write`.
    testservice::Backend armedBackend()
    {
        return [this](const testservice::LoggedRequest& r) { return m_write.reply(r, store); };
    }

    // How many requests to `op` the service has had.
    int requestsTo(const QByteArray& op) const
    {
        int n = 0;
        for (const testservice::LoggedRequest& r : service.requests())
            if (r.path().endsWith("/" + op))
                ++n;
        return n;
    }

    ArmedWrite m_write;
};

} // namespace unreadwrites
