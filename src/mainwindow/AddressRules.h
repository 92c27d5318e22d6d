#pragma once

#include <QString>

// How the client forms the base addresses of the servers it talks to.
namespace addressrules {

// True for the IPv4 loopback address written in dotted form, "127.0.0.1".
// A development set-up names its servers so and runs every project server on
// port 8080 of the same machine; "localhost" is not taken as that sign.
bool isDottedLoopback(const QString& host);

// "http://" + host + ":" + port + prefix, e.g. prefix "/qzucenter/".
QString baseAddress(const QString& host, const QString& port, const QString& prefix);

// The open project's server: the list's host and port, or the loopback address
// on port 8080 when the user-centre host is the dotted loopback address.
QString projectServer(const QString& ucenterHost, const QString& rowHost, const QString& rowPort);

// A parent project's server for the imports, decided by the manage host.
QString importServer(const QString& manageHost, const QString& parentHost, const QString& parentPort);

} // namespace addressrules
