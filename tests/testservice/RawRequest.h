#pragma once

// For the listeners built on cpp-httplib: a request as it came over the wire.
#include "testservice/TestService.h"

#include <httplib.h>

namespace testservice {

inline LoggedRequest rawRequest(Listener listener, const httplib::Request& req)
{
    const auto bytes = [](const std::string& s) { return QByteArray(s.data(), qsizetype(s.size())); };
    LoggedRequest logged;
    logged.listener = listener;
    logged.method = bytes(req.method);
    logged.target = bytes(req.target);
    for (const auto& [name, value] : req.headers)
        // The library passes the peer's and its own address as headers; they
        // never came over the wire.
        if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT")
            logged.headers.append({ bytes(name), bytes(value) });
    logged.body = bytes(req.body);
    return logged;
}

} // namespace testservice
