// The test service as a program, with the demo project, for trying the client
// without a real service. It writes the addresses of its user-centre and
// manage servers, its token server and its object store into the client's
// configuration file and runs until it is interrupted or terminated. An echo
// server stands first among the demo project's develop addresses, for the
// request sender.
//
// The ports it listens on are kept in section [TestService] of that file and
// taken again at the next start, so a service restarted while the client runs
// answers the client at the addresses it already holds. A port that another
// program took meanwhile is replaced by a free one (the client must then be
// restarted).
//
// With --fault-switch, a request to /__fault arms a fault for the next requests
// to one operation (FaultSwitch.h), and every request is logged.
//
//   pellmora-testservice [--config <configproject.ini>] [--fault-switch]
#include "platform/IniFile.h"
#include "testservice/CloudServers.h"
#include "testservice/DemoDocuments.h"
#include "testservice/DemoProject.h"
#include "testservice/EchoServer.h"
#include "testservice/FaultSwitch.h"
#include "testservice/Store.h"
#include "testservice/TestService.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <memory>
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
    bool faultSwitch = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--config") && i + 1 < args.size()) {
            config = args[++i];
        } else if (args[i] == QLatin1String("--fault-switch")) {
            faultSwitch = true;
        } else {
            std::fprintf(
                stderr, "usage: pellmora-testservice [--config <configproject.ini>] [--fault-switch]\n");
            return 2;
        }
    }

    // The ports of the last run, when there was one.
    const QString kept = QStringLiteral("TestService");
    auto keptPort = [&](const char* key) {
        return config.isEmpty() ? 0 : IniFile(config).readInteger(kept, QString::fromLatin1(key), 0);
    };

    TestService service(
        { { Listener::UserCentre, keptPort("usercentre") }, { Listener::Manage, keptPort("manage") },
            { Listener::Project, keptPort("project") }, { Listener::Import, keptPort("import") } });
    Store store;
    demo::seed(store);
    if (!config.isEmpty())
        for (const QString& session : IniFile(config)
                                          .readString(kept, QStringLiteral("sessions"))
                                          .split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const qsizetype bar = session.indexOf(QLatin1Char('|')); bar > 0)
                store.acceptToken(session.left(bar), session.mid(bar + 1));
    std::unique_ptr<EchoServer> echo;
    try {
        echo = std::make_unique<EchoServer>(keptPort("echo"));
    } catch (const std::exception&) {
        echo = std::make_unique<EchoServer>();
    }
    if (StoreProject* project = store.project(demo::kProjectCode))
        project->developIps = echo->baseAddress() + QLatin1Char(',') + project->developIps;
    store.attach(service);
    std::unique_ptr<FaultSwitch> faults;
    if (faultSwitch) {
        faults = std::make_unique<FaultSwitch>([](const QString& line) {
            std::printf("%s\n", line.toUtf8().constData());
            std::fflush(stdout);
        });
        service.setBackend(faults->wrap([&store](const LoggedRequest& r) { return store.handle(r); }));
    }

    // The client asks the token server on its fixed port.
    std::unique_ptr<CloudServers> cloud;
    try {
        try {
            cloud = std::make_unique<CloudServers>(8024, keptPort("store"));
        } catch (const std::exception&) {
            cloud = std::make_unique<CloudServers>(8024);
        }
        demo::putDocuments(*cloud);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "no token server and object store (%s): documents will not show\n", e.what());
    }

    const std::pair<const char*, int> now[] = { { "usercentre", service.port(Listener::UserCentre) },
        { "manage", service.port(Listener::Manage) }, { "project", service.port(Listener::Project) },
        { "import", service.port(Listener::Import) }, { "echo", echo->port() },
        { "store", cloud ? cloud->port(CloudListener::Store) : 0 } };
    for (const auto& [key, port] : now)
        if (const int before = keptPort(key); before > 0 && port > 0 && port != before)
            std::fprintf(stderr, "port %d (%s) is taken: now on %d; restart the client\n", before, key, port);

    if (!config.isEmpty()) {
        IniFile ini(config);
        const QString system = QStringLiteral("System");
        auto keep = [&](const char* key, int port) {
            return ini.writeString(kept, QString::fromLatin1(key), QString::number(port));
        };
        const bool written = ini.writeString(system, QStringLiteral("ip"), TestService::host())
            && ini.writeString(
                system, QStringLiteral("port"), QString::number(service.port(Listener::UserCentre)))
            && ini.writeString(system, QStringLiteral("ip2"), TestService::host())
            && ini.writeString(
                system, QStringLiteral("port2"), QString::number(service.port(Listener::Manage)))
            && (!cloud
                || (ini.writeString(system, QStringLiteral("tokenip"), TestService::host())
                    && ini.writeString(system, QStringLiteral("osshost"), cloud->storeHost())))
            && keep("usercentre", service.port(Listener::UserCentre))
            && keep("manage", service.port(Listener::Manage))
            && keep("project", service.port(Listener::Project))
            && keep("import", service.port(Listener::Import)) && keep("echo", echo->port())
            && (!cloud || keep("store", cloud->port(CloudListener::Store)));
        if (!written) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(config));
            return 1;
        }
    }
    std::printf("user-centre %d, manage %d, project %d, import %d\n", service.port(Listener::UserCentre),
        service.port(Listener::Manage), service.port(Listener::Project), service.port(Listener::Import));
    if (cloud)
        std::printf("token server %d, object store %d\n", cloud->port(CloudListener::Token),
            cloud->port(CloudListener::Store));
    std::printf("echo server %d\n", echo->port());
    std::printf("demo user: %s / %s\n", qPrintable(demo::kUser), qPrintable(demo::kPassword));
    if (faults)
        std::printf("fault switch: GET http://localhost:%d%s"
                    "?op=<Operation>&mode=lost|bareok|refused|noreply|html&count=1\n",
            service.port(Listener::Manage), FaultSwitch::kPath);
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    // The sessions go with the ports: a client logged in before the restart
    // stays logged in.
    if (!config.isEmpty()) {
        QStringList sessions;
        for (const auto& [token, user] : store.tokens())
            sessions << token + QLatin1Char('|') + user;
        IniFile(config).writeString(kept, QStringLiteral("sessions"), sessions.join(QLatin1Char(',')));
    }
    // No request may reach the switch or the store once they are gone.
    service.setBackend({});
    return 0;
}
