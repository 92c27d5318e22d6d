// The test service refuses a write to a user without the sign "u" on its
// area, as a real service does, over every operation of the hand-written wire
// table: the client's own dialogs are not the only guard of the data.
#include "common/TestSupport.h"
#include "service/OperationCalls.h"
#include "service/UnitHttp.h"
#include "testservice/DemoProject.h"
#include "testservice/Store.h"
#include "testservice/TestService.h"

#include <QFile>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>

using testservice::Listener;
using testservice::TestService;

namespace {

struct RightsOp {
    QString name;
    QStringList args;
    QString server;
    QString method;
};

QList<RightsOp> wireTable()
{
    QList<RightsOp> ops;
    QFile file(testsupport::dataDir() + "/wire/operations.txt");
    if (!file.open(QIODevice::ReadOnly))
        return ops;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QStringList f = line.split(" | ");
        if (line.startsWith('#') || f.size() < 4)
            continue;
        ops.append({ f[0], f[1] == "-" ? QStringList() : f[1].split(' '), f[2], f[3].section(' ', 0, 0) });
    }
    return ops;
}

// The project area an operation writes to, read from its documented name;
// empty for the writes that belong to no project area (the login's, the
// business library's).
QString areaOfWrite(const QString& op)
{
    static const QStringList outside { "login", "openProjectList", "UpdateOpenProjectTime", "FormatJson",
        "CheckJson", "FieldNewMuti" };
    static const QStringList business { "Industry", "Application", "Modules", "Function",
        "BusinessDirction" };
    if (outside.contains(op) || op.endsWith("Info") || op.endsWith("List"))
        return {};
    for (const QString& prefix : business)
        if (op.startsWith(prefix))
            return {};
    const std::pair<const char*, const char*> byPrefix[] = {
        { "InterfacesDebug", "moni" },
        { "DbTestData", "test" },
        { "Database", "db" },
        { "Table", "db" },
        { "Fields", "db" },
        { "MultiSetup", "db" },
        { "Interface", "interface" },
        { "DataDictionary", "dictionary" },
        { "ErrorCode", "errorcode" },
        { "Prompt", "prompt" },
        { "Requirement", "requirement" },
        { "Notes", "notes" },
    };
    for (const auto& [prefix, area] : byPrefix)
        if (op.startsWith(QLatin1String(prefix)))
            return QString::fromLatin1(area);
    ADD_FAILURE() << op.toStdString() << " writes to no known area";
    return {};
}

class StoreRightsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testservice::demo::seed(store);
        store.attach(service);
        // The code the store answered, whatever the client makes of it (a
        // few operations keep a member and drop the code).
        service.setBackend([this](const testservice::LoggedRequest& r) {
            std::optional<testservice::Reply> reply = store.handle(r);
            const auto body = nlohmann::ordered_json::parse(
                reply ? reply->body.toStdString() : std::string(), nullptr, false);
            std::lock_guard lock(m_mutex);
            m_answered = body.is_object() && body.contains("code") && body["code"].is_string()
                ? QString::fromStdString(body["code"].get<std::string>())
                : QString();
            return reply;
        });
        ws.gQzUcenterServer = service.baseAddress(Listener::UserCentre);
        ws.gQzmanageServer = service.baseAddress(Listener::Manage);
        ws.gTarnwickServer = service.baseAddress(Listener::Project);
        ws.gTarnwickImportServer = service.baseAddress(Listener::Import);
    }

    void loginAs(const QString& user, const QString& password, const QString& project)
    {
        ASSERT_EQ(http.login(user, password, "5.3.6"), "001");
        ws.gProjectId = project;
    }

    // Every operation of the table once, each argument "1" but a project id:
    // the code the store answered each.
    std::map<QString, QString> callAll(const QList<RightsOp>& ops)
    {
        std::map<QString, QString> codes;
        for (const RightsOp& op : ops) {
            QStringList args;
            for (const QString& a : op.args)
                args << (a.compare("projectid", Qt::CaseInsensitive) == 0 ? ws.gProjectId
                                                                          : QStringLiteral("1"));
            {
                std::lock_guard lock(m_mutex);
                m_answered.clear();
            }
            callOperation(http, op.name, args);
            std::lock_guard lock(m_mutex);
            codes[op.name] = m_answered;
        }
        return codes;
    }

    testsupport::ScopedUserSettings settings;
    // What the service's threads use is declared before the service, so the
    // service stops its threads before any of it goes.
    testservice::Store store;
    std::mutex m_mutex;
    QString m_answered;
    TestService service;
    Workspace ws;
    TFormHttp http { ws };
};

TEST_F(StoreRightsTest, EveryWriteIsRefusedWithoutTheSignUOnItsAreaAndReadsStayAllowed)
{
    const QList<RightsOp> ops = wireTable();
    ASSERT_GT(ops.size(), 150);
    const struct {
        QString user, password, project;
        QStringList changeable; // the areas the user's rights text holds "u" for
    } cases[] = {
        { testservice::demo::kTrialUser, testservice::demo::kTrialUser, testservice::demo::kProjectCode, {} },
        { testservice::demo::kUser, testservice::demo::kPassword, testservice::demo::kShopCode,
            { "db", "interface" } },
        { testservice::demo::kUser, testservice::demo::kPassword, testservice::demo::kProjectCode,
            { "db", "test", "interface", "moni", "dictionary", "errorcode", "prompt", "requirement",
                "notes" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.user + " in " + c.project).toStdString());
        loginAs(c.user, c.password, c.project);
        for (const auto& [name, code] : callAll(ops)) {
            const RightsOp& op
                = *std::find_if(ops.begin(), ops.end(), [&](const RightsOp& o) { return o.name == name; });
            const QString area
                = op.method == "POST" && op.server != "user-centre" ? areaOfWrite(name) : QString();
            const bool mayChange = area.isEmpty() || c.changeable.contains(area);
            EXPECT_EQ(code == "403", !mayChange)
                << name.toStdString() << " (" << area.toStdString() << ") answered " << code.toStdString();
        }
    }
}

TEST_F(StoreRightsTest, ARefusedWriteLeavesTheProjectAsItWas)
{
    loginAs(testservice::demo::kTrialUser, testservice::demo::kTrialUser, testservice::demo::kProjectCode);
    const auto before = store.project(testservice::demo::kProjectCode)->lists;
    QList<RightsOp> writes;
    for (const RightsOp& op : wireTable())
        if (op.method == "POST" && op.server != "user-centre" && !areaOfWrite(op.name).isEmpty())
            writes << op;
    ASSERT_GT(writes.size(), 70);
    callAll(writes);
    EXPECT_EQ(store.project(testservice::demo::kProjectCode)->lists, before);
}

} // namespace
