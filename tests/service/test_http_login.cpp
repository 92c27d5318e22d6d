/*
 * Checks the replies that set session state: the login fields, the user's rights and the project's
 * development addresses. The parameterised tests give workspace fields a recognisable old value,
 * queue one reply, make the call and compare the result and the fields. An expected old value
 * therefore means "not touched", while an empty one means "cleared" where the field was preset.
 * The remaining tests look at what a login sends and at what it or a list leaves in the user
 * settings.
 */
#include "platform/IniFile.h"
#include "platform/UserSettings.h"
#include "service/ClientId.h"
#include "test_http_fixture.h"

#include <QDir>

namespace {

// One reply and the state expected after it. The body is ignored when failed is true, because
// answer() then queues an empty response.
struct LoginCase {
    const char* label;
    QByteArray body;
    bool failed;
    QString result;
    QString login, userId, token, userName, iniUser;
};

class Login : public HttpTest, public ::testing::WithParamInterface<LoginCase> { };

TEST_P(Login, WritesTheLoginFieldsOnlyFromACompleteReply)
{
    const LoginCase& c = GetParam();
    ws.gConfigIni = QDir(settings.path()).filePath("configproject.ini");
    // These differ from the fixture's "u1" and "T0" differs from its "TK", so a refused login is
    // seen to keep exactly what was there before the call.
    ws.gUserId = "before";
    ws.gToken = "T0";
    answer(c.body, c.failed);
    EXPECT_EQ(http.login(" ann", "pw", "5.3.6"), c.result);
    EXPECT_EQ(ws.gLogin, c.login);
    EXPECT_EQ(ws.gUserId, c.userId);
    EXPECT_EQ(ws.gToken, c.token);
    EXPECT_EQ(ws.gUserName, c.userName);
    EXPECT_EQ(IniFile(ws.gConfigIni).readString("System", "user"), c.iniUser);
}

// The "no user name" reply has an accepted code and a token, yet the token stays T0 and the result
// is empty. All the members must therefore be read before the first field is written.
INSTANTIATE_TEST_SUITE_P(Replies, Login,
    ::testing::Values(
        LoginCase { "accepted", R"({"code":"001","data":{"Token":"T9","UserName":"安"}})", false, "001", "0",
            " ann", "T9", "安", " ann" }, // stored with its blank, as typed
        LoginCase { "refused", R"({"code":"002"})", false, "002", "1", "before", "T0", "", "" },
        LoginCase { "no user name", R"({"code":"001","data":{"Token":"T9"}})", false, "", "1", "before", "T0",
            "", "" },
        LoginCase { "no data", R"({"code":"001"})", false, "", "1", "before", "T0", "", "" },
        LoginCase {
            "no code", R"({"data":{"Token":"T9","UserName":"x"}})", false, "", "1", "before", "T0", "", "" },
        LoginCase { "no answer", "", true, "", "1", "before", "T0", "", "" }),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, so "no user name"
        // becomes no_user_name. Labels must stay distinct after that change.
        QString n = info.param.label;
        return n.replace(' ', '_').toStdString();
    });

TEST_F(HttpTest, LoginSucceedsWhenTheConfigurationFileCannotBeWritten)
{
    // The test creates neither of these folders, so there is no place to write the file; the login
    // must still count.
    ws.gConfigIni = QDir(settings.path()).filePath("missing/folder/configproject.ini");
    answer(R"({"code":"001","data":{"Token":"T9","UserName":"u"}})");
    EXPECT_EQ(http.login("ann", "pw", "5.3.6"), "001");
    EXPECT_EQ(ws.gLogin, "0");
    EXPECT_EQ(ws.gToken, "T9");
}

TEST_F(HttpTest, LoginSendsNoTokenAndCreatesTheClientIdItDoesNotSend)
{
    EXPECT_FALSE(UserSettings::read(kClientIdKey, "id").has_value());
    answer(R"({"code":"002"})");
    http.login("a b", "p&w", "5.3.6");
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_EQ(transport.requests[0].url, "http://uc:1/qzucenter/Login");
    // The fixture sets a token, yet the body starts with TerminalSource: the old token must not go
    // out with a login.
    EXPECT_EQ(
        transport.requests[0].body, "TerminalSource=client&LoginName=a+b&PasswordSalt=p%26w&Version=5.3.6");
    const QString id = UserSettings::read(kClientIdKey, "id").value_or(QString());
    // If no id was stored, value_or gives an empty string and the length check fails.
    EXPECT_EQ(id.size(), 12);
    EXPECT_FALSE(transport.requests[0].body.contains(id.toUtf8()));
}

TEST_F(HttpTest, ListsWithoutClientIdLeaveTheUserSettingsAlone)
{
    answer(R"({"code":"ok","data":[]})");
    http.DatabaseList();
    EXPECT_FALSE(UserSettings::read(kClientIdKey, "id").has_value());
}

struct RightsCase {
    QByteArray body;
    bool failed;
    QString result, createPage, business, notesPublic;
};

class Rights : public HttpTest, public ::testing::WithParamInterface<RightsCase> { };

TEST_P(Rights, GetAuthSetsOrClearsTheThreeRights)
{
    const RightsCase& c = GetParam();
    // One shared old value lets the cases tell a cleared right from one that was never written.
    ws.gCreatePage = ws.gQzBussiness = ws.gNotesPublic = "old";
    answer(c.body, c.failed);
    EXPECT_EQ(http.GetAuth(), c.result);
    EXPECT_EQ(ws.gCreatePage, c.createPage);
    EXPECT_EQ(ws.gQzBussiness, c.business);
    EXPECT_EQ(ws.gNotesPublic, c.notesPublic);
}

// An answer with another code, or with an empty list, clears all three rights, even if it carries
// some of them as the "005" reply does. Without an answer they keep their old values.
INSTANTIATE_TEST_SUITE_P(Replies, Rights,
    ::testing::Values(
        RightsCase { R"({"code":"001","data":[{"CreatePage":"1","QzBussiness":"0","NotesPublic":"1"}]})",
            false, "001", "1", "0", "1" },
        RightsCase { R"({"code":"001","data":[]})", false, "001", "", "", "" },
        RightsCase { R"({"code":"005","data":[{"CreatePage":"1"}]})", false, "005", "", "", "" },
        // A first element without "NotesPublic": the two before it are written.
        RightsCase { R"({"code":"001","data":[{"CreatePage":"1","QzBussiness":"1"}]})", false, "001", "1",
            "1", "old" },
        RightsCase { "", true, "", "old", "old", "old" }));

struct DevelopCase {
    QByteArray body;
    QString result, funcs, ip, svn, git;
};

class DevelopInfo : public HttpTest, public ::testing::WithParamInterface<DevelopCase> { };

TEST_P(DevelopInfo, SetsRightsAndDecodedAddresses)
{
    const DevelopCase& c = GetParam();
    ws.gFuncs = ws.gIp = ws.gSvn = ws.gGit = "old";
    // An empty body doubles as the mark for a transfer that never answered, so the case needs no
    // flag of its own.
    answer(c.body, c.body.isEmpty());
    EXPECT_EQ(http.ProjectDevelopInfo(), c.result);
    EXPECT_EQ(ws.gFuncs, c.funcs);
    EXPECT_EQ(ws.gIp, c.ip);
    EXPECT_EQ(ws.gSvn, c.svn);
    EXPECT_EQ(ws.gGit, c.git);
}

// The addresses arrive form-escaped: a plus is read as a blank, so a real plus has to come as %2B,
// and "g%2Bit" gives "g+it". With "ok" and an empty list, Funcs is still set and the addresses are
// cleared; with "999" all four are cleared, though the reply carries Funcs.
INSTANTIATE_TEST_SUITE_P(Replies, DevelopInfo,
    ::testing::Values(
        DevelopCase { R"({"code":"ok","Funcs":"db:u","data":[{"DevelopIPs":"http%3A%2F%2Fa%3A1+x,%E5%BA%93",
                        "DevelopSvn":"svn","DevelopGit":"g%2Bit"}]})",
            "ok", "db:u", "http://a:1 x,库", "svn", "g+it" },
        DevelopCase { R"({"code":"ok","Funcs":"db:u","data":[]})", "ok", "db:u", "", "", "" },
        DevelopCase { R"({"code":"999","Funcs":"db:u"})", "999", "", "", "", "" },
        DevelopCase { "", "", "old", "old", "old", "old" }));

} // namespace
