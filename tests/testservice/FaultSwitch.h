#pragma once

#include "testservice/TestService.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

// A fault a tester arms by hand on the running service, for trying on a real
// display what the client does when one write's reply is lost or one read
// fails. Wraps the backend (the store): a request to the control path
//
//   GET /__fault?op=<Operation>&mode=<lost|bareok|refused|noreply|html>&count=<n>
//
// (on any listener) arms `mode` for the next n requests (1 when not given,
// 0 disarms) whose operation, the last part of the path, is <Operation>,
// reads and writes alike. Every request and every fault applied is told to
// the log, one line each.
namespace testservice {

class FaultSwitch {
public:
    enum class Mode {
        // The store takes the request; the connection closes without a reply.
        Lost,
        // The store takes it; a success is answered {"code":"ok"} alone.
        BareOk,
        // The store is not asked; the reply is the database's failure "999".
        Refused,
        // The store is not asked; the connection closes without a reply.
        NoReply,
        // The store is not asked; a gateway's HTML page is the reply.
        Html,
    };

    static constexpr const char* kPath = "/__fault";

    // `log` receives every line (without its line end), from the listeners'
    // threads one at a time.
    explicit FaultSwitch(std::function<void(const QString&)> log);

    // The backend that answers the control path and applies the armed faults
    // in front of `inner`.
    Backend wrap(Backend inner);

    // The same as the control path's request.
    void arm(const QString& operation, Mode mode, int count = 1);

    static const char* name(Mode mode);

private:
    struct Armed {
        Mode mode = Mode::Lost;
        int left = 0;
    };

    Reply control(const std::map<QString, QString>& params);
    // The fault for one request to `operation`, counting it off.
    std::optional<Mode> take(const QString& operation);
    void say(const QString& line);

    std::mutex m_mutex;
    std::map<QString, Armed> m_armed;
    std::function<void(const QString&)> m_log;
};

} // namespace testservice
