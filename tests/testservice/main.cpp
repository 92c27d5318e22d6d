// The test service as a program, with the demo project, for trying the client
// without a real service. It writes the addresses of its user-centre and
// manage servers into the client's configuration file and runs until it is
// interrupted or terminated.
//
//   pellmora-testservice [--config <configproject.ini>]
#include "platform/IniFile.h"
#include "testservice/DemoProject.h"
#include "testservice/Store.h"
#include "testservice/TestService.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <pthread.h>

using namespace testservice;

int main(int argc, char** argv)
{
    // Block the stop signals before the listeners start, so that only the
    // wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QString config;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--config") && i + 1 < args.size()) {
            config = args[++i];
        } else {
            std::fprintf(stderr, "usage: pellmora-testservice [--config <configproject.ini>]\n");
            return 2;
        }
    }

    TestService service;
    Store store;
    demo::seed(store);
    store.attach(service);

    if (!config.isEmpty()) {
        IniFile ini(config);
        const QString system = QStringLiteral("System");
        const bool written = ini.writeString(system, QStringLiteral("ip"), TestService::host())
            && ini.writeString(
                system, QStringLiteral("port"), QString::number(service.port(Listener::UserCentre)))
            && ini.writeString(system, QStringLiteral("ip2"), TestService::host())
            && ini.writeString(
                system, QStringLiteral("port2"), QString::number(service.port(Listener::Manage)));
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(config));
            return 1;
        }
    }
    std::printf("user-centre %d, manage %d, project %d, import %d\n", service.port(Listener::UserCentre),
        service.port(Listener::Manage), service.port(Listener::Project), service.port(Listener::Import));
    std::printf("demo user: %s / %s\n", qPrintable(demo::kUser), qPrintable(demo::kPassword));
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    return 0;
}
