/*
 * Forms server addresses, replacing the given host and port by the local development server when
 * the deciding host is the dotted loopback address.
 */
#include "mainwindow/AddressRules.h"

namespace addressrules {
namespace {
const QString kLoopback = QStringLiteral("127.0.0.1");
const QString kLoopbackPort = QStringLiteral("8080");
const QString kTarnwick = QStringLiteral("/tarnwick/");
} // namespace

bool isDottedLoopback(const QString& host)
{
    return host == kLoopback;
}

QString baseAddress(const QString& host, const QString& port, const QString& prefix)
{
    return QStringLiteral("http://") + host + QLatin1Char(':') + port + prefix;
}

QString projectServer(const QString& ucenterHost, const QString& rowHost, const QString& rowPort)
{
    if (isDottedLoopback(ucenterHost))
        return baseAddress(kLoopback, kLoopbackPort, kTarnwick);
    return baseAddress(rowHost, rowPort, kTarnwick);
}

QString importServer(const QString& manageHost, const QString& parentHost, const QString& parentPort)
{
    if (isDottedLoopback(manageHost))
        return baseAddress(kLoopback, kLoopbackPort, kTarnwick);
    return baseAddress(parentHost, parentPort, kTarnwick);
}

} // namespace addressrules
