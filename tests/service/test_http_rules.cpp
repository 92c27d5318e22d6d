/*
 * Checks the rules by which the service client turns a reply into a return value and stored state,
 * one group of operations at a time: caches, new ids, lookups by name, targets passed in by the
 * caller, and raw bodies. Most tests preset a field, queue a reply through answer(), run an
 * operation directly or by name through callOperation(), and compare the result and the field. The
 * last ones cover the handler for unanswered reads, the decoding of formatted JSON and the wait
 * cursor. Handlers, transports and the FormHttp pointer outlive a single call, so tests that set
 * them also have to put them back.
 */
#include "service/OperationCalls.h"
#include "service/UnitFunction.h"
#include "test_http_fixture.h"

#include <QCursor>
#include <QGuiApplication>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

// The old cache content. Comparing with it is a pointer comparison, so "unchanged" means the very
// same object and not just an equal one.
const JsonRef kOld = std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json { { "old", true } });

// Stored means that the cache holds the parsed reply, None that it is a null reference, and
// Unchanged that it still points to kOld.
enum class After { Stored, None, Unchanged };

// One operation, the reply it gets, and what is expected of its result and its cache. For a failed
// transfer, answer() uses neither the body nor the status.
struct CacheCase {
    const char* op;
    QStringList args;
    // A member pointer lets a single test body check whichever cache the operation writes.
    JsonRef Workspace::*field;
    QByteArray body;
    bool failed;
    int status;
    QString result;
    After after;
};

class CacheRule : public HttpTest, public ::testing::WithParamInterface<CacheCase> { };

TEST_P(CacheRule, StoresClearsOrKeepsTheCache)
{
    const CacheCase& c = GetParam();
    ws.*c.field = kOld;
    answer(c.body, c.failed, c.status);
    EXPECT_EQ(callOperation(http, c.op, c.args), c.result);
    const JsonRef& now = ws.*c.field;
    switch (c.after) {
    case After::Stored:
        // Must be an ASSERT, as the next check dereferences the pointer.
        ASSERT_TRUE(now);
        EXPECT_EQ(*now, nlohmann::ordered_json::parse(c.body.toStdString()));
        break;
    case After::None: EXPECT_FALSE(now); break;
    case After::Unchanged: EXPECT_EQ(now, kOld); break;
    }
}

using W = Workspace;
// A code that can be read but is not the success code clears the cache; a reply with no usable
// code leaves it alone. The number 0 is read as "0" and so clears, while true is no code at all. A
// status of 500 outweighs a body that says "ok". The success code depends on the operation:
// openProjectList stores on "001" and clears on "ok".
INSTANTIATE_TEST_SUITE_P(Lists, CacheRule,
    ::testing::Values(CacheCase { "DatabaseList", {}, &W::gJsonDb, R"({"code":"ok","data":[]})", false, 200,
                          "ok", After::Stored },
        CacheCase {
            "DatabaseList", {}, &W::gJsonDb, R"({"code":"999","data":[]})", false, 200, "999", After::None },
        CacheCase { "DatabaseList", {}, &W::gJsonDb, R"({"data":[]})", false, 200, "", After::Unchanged },
        CacheCase { "DatabaseList", {}, &W::gJsonDb, "", true, 0, "", After::Unchanged },
        CacheCase { "DatabaseList", {}, &W::gJsonDb, R"({"code":"ok"})", false, 500, "", After::Unchanged },
        CacheCase { "DatabaseList", {}, &W::gJsonDb, "[1,2]", false, 200, "", After::Unchanged },
        CacheCase { "DatabaseList", {}, &W::gJsonDb, R"({"code":true})", false, 200, "", After::Unchanged },
        CacheCase { "DatabaseList", {}, &W::gJsonDb, R"({"code":0})", false, 200, "0", After::None },
        CacheCase { "PromptList", {}, &W::gJsonPrompt, R"({"code":"999"})", false, 200, "999", After::None },
        CacheCase { "openProjectList", {}, &W::gJsonProjectList, R"({"code":"001","rows":[]})", false, 200,
            "001", After::Stored },
        CacheCase { "openProjectList", {}, &W::gJsonProjectList, R"({"code":"ok","rows":[]})", false, 200,
            "ok", After::None },
        CacheCase {
            "IndustryInfo", { "4" }, &W::gJsonClass, R"({"code":"210"})", false, 200, "210", After::None },
        CacheCase { "IndustryInfo", { "4" }, &W::gJsonClass, "", true, 0, "", After::Unchanged },
        CacheCase { "NotesFolderListPublic", { "pm000000000000000001" }, &W::gJsonNotesFolderPublic,
            R"({"code":"ok","data":[{"notesfolderid":"1"}]})", false, 200, "ok", After::Stored },
        CacheCase { "DataDictionaryValueListImport", { "PP", "3" }, &W::gJsonDataDictionaryValueImport,
            R"({"code":"ok","data":[]})", false, 200, "ok", After::Stored }));

TEST_F(HttpTest, ListsWithOneRequestKeepTheirRepliesApart)
{
    // These are the caches of the sibling lists, preset so that a reply stored in the wrong one
    // shows up.
    ws.gJsonNotesFolder = kOld;
    ws.gJsonNotesFolderPrivate = kOld;
    ws.gJsonDataDictionary = kOld;
    answer(R"({"code":"ok","data":[]})");
    EXPECT_EQ(http.NotesFolderListPublic("pm000000000000000001"), "ok");
    answer(R"({"code":"ok","data":[]})");
    EXPECT_EQ(http.DataDictionaryListOther("PP"), "ok");
    EXPECT_TRUE(ws.gJsonNotesFolderPublic);
    EXPECT_TRUE(ws.gJsonDataDictionaryOther);
    // Pointer equality again: the siblings must not even be replaced by an equal object.
    EXPECT_EQ(ws.gJsonNotesFolder, kOld);
    EXPECT_EQ(ws.gJsonNotesFolderPrivate, kOld);
    EXPECT_EQ(ws.gJsonDataDictionary, kOld);
}

TEST_F(HttpTest, StoredReplyIsTheParsedObjectNotACopyPerReader)
{
    answer(R"({"code":"ok","data":[{"databaseid":"1","tables":[]}]})");
    ASSERT_EQ(http.DatabaseList(), "ok");
    // A second reference to the same object, so an edit made through it must be visible through
    // the workspace field as well.
    JsonRef shared = ws.gJsonDb;
    (*shared)["data"][0]["databasename"] = "x";
    EXPECT_EQ((*ws.gJsonDb)["data"][0]["databasename"], "x");
}

// One reply to an operation that hands out an id or an order number, with the expected result and
// field value.
struct IdCase {
    const char* op;
    QStringList args;
    int Workspace::*field;
    QByteArray body;
    QString result;
    int value; // the field afterwards; it starts at 7
};

class IdRule : public HttpTest, public ::testing::WithParamInterface<IdCase> { };

TEST_P(IdRule, StoresTheIdOnlyWhenItIsADecimalNumber)
{
    const IdCase& c = GetParam();
    // 7 is not a stored result in any case, so a 7 afterwards means that nothing was written.
    ws.*c.field = 7;
    answer(c.body);
    EXPECT_EQ(callOperation(http, c.op, c.args), c.result);
    EXPECT_EQ(ws.*c.field, c.value);
}

// Argument lists shared by the cases: five for TableNew, and four for the operations that move an
// item to another parent.
const QStringList kTable { "1", "t_a", "A", "", "" };
const QStringList kMove { "5", "2", "6", "add" };
// A number and its text form are treated alike, and a minus sign is allowed. Trailing letters, a
// leading blank and fractions are refused. So is 4294967297, which is 2^32 + 1 and would turn into
// 1 if cut to 32 bits. When the code is "ok" but the number is missing or unusable, the result is
// empty, so the caller does not take the save for a success. RequirementChangeParent does not read
// the order number and returns "ok" without it, and InterfacesNewCreateCode leaves newInterfaceId
// at 7 despite an "id".
INSTANTIATE_TEST_SUITE_P(NewIdsAndMoves, IdRule,
    ::testing::Values(IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"ok","id":"31"})", "ok", 31 },
        IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"ok","id":31})", "ok", 31 },
        IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"ok","id":"-4"})", "ok", -4 },
        IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"ok","id":"3x"})", "", 7 },
        IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"ok","id":" 3"})", "", 7 },
        IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"ok","id":"4294967297"})", "", 7 },
        IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"ok","id":3.5})", "", 7 },
        IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"ok"})", "", 7 },
        IdCase { "TableNew", kTable, &W::newTableId, R"({"code":"210","id":"5"})", "210", 7 },
        IdCase { "DataDictionaryNew", { "c", "n", "0" }, &W::newDictionaryId, R"({"code":"ok","id":"57"})",
            "ok", 57 },
        IdCase {
            "NotesNew", { "P1", "2", "n", "" }, &W::newNotesId, R"({"code":"211","id":"31"})", "211", 7 },
        IdCase { "BusinessDirctionUpdate", { "1", "2", "c", "n", "t", "1", "m" }, &W::newSelId,
            R"({"code":"ok","id":"9"})", "ok", 9 },
        IdCase { "BusinessDirctionUpdate", { "1", "2", "c", "n", "t", "1", "m" }, &W::newSelId,
            R"({"code":"ok"})", "", 7 },
        IdCase { "InterfacesNewCreateCode", { "1", "c", "n", "", "POST", "p", "m" }, &W::newInterfaceId,
            R"({"code":"ok","id":"88","data":[{"interfaceid":"120"}]})", "ok", 7 },
        IdCase { "DatabaseChangeParent", kMove, &W::newOrderNumber, R"({"code":"ok","newOrderNumber":"3"})",
            "ok", 3 },
        IdCase { "RequirementFolderChangeParent", kMove, &W::newOrderNumber,
            R"({"code":"ok","newOrderNumber":"5"})", "ok", 5 },
        IdCase { "RequirementFolderChangeParent", kMove, &W::newOrderNumber,
            R"({"code":"ok","newOrderNumber":"x"})", "", 7 },
        IdCase { "RequirementChangeParent", kMove, &W::newOrderNumber,
            R"({"code":"ok","newOrderNumber":"5"})", "ok", 7 },
        IdCase { "RequirementChangeParent", kMove, &W::newOrderNumber, R"({"code":"ok"})", "ok", 7 },
        IdCase { "NotesChangeParent", kMove, &W::newOrderNumber, R"({"code":"212","newOrderNumber":"5"})",
            "212", 7 }));

struct LookupCase {
    const char* op;
    QByteArray body;
    bool failed;
    int expected;
};

class LookupRule : public HttpTest, public ::testing::WithParamInterface<LookupCase> { };

TEST_P(LookupRule, ReturnsTheIdOrMinusOne)
{
    const LookupCase& c = GetParam();
    answer(c.body, c.failed);
    // Calls the methods directly to get their int result. Any name other than the first selects
    // the folder lookup, so a third operation needs its own branch here.
    const int got = QString(c.op) == "DatabaseGetIdByName" ? http.DatabaseGetIdByName("库")
                                                           : http.InterfacesFolderGetIdByName("夹");
    EXPECT_EQ(got, c.expected);
}

// Another code, no code, no answer and an id that is not a number all come back as -1; the caller
// cannot tell them apart. The id may arrive as text or as a number.
INSTANTIATE_TEST_SUITE_P(IdByName, LookupRule,
    ::testing::Values(LookupCase { "DatabaseGetIdByName", R"({"code":"ok","databaseid":"17"})", false, 17 },
        LookupCase { "DatabaseGetIdByName", R"({"code":"210","databaseid":"17"})", false, -1 },
        LookupCase { "DatabaseGetIdByName", R"({"databaseid":"17"})", false, -1 },
        LookupCase { "DatabaseGetIdByName", "", true, -1 },
        LookupCase { "DatabaseGetIdByName", R"({"code":"ok","databaseid":"abc"})", false, -1 },
        LookupCase { "InterfacesFolderGetIdByName", R"({"code":"ok","folderid":4})", false, 4 },
        LookupCase { "InterfacesFolderGetIdByName", R"({"code":"210","folderid":4})", false, -1 },
        LookupCase { "InterfacesFolderGetIdByName", "", true, -1 }));

TEST_F(HttpTest, GetKeepsTheCodeReadWhilePostReturnsNothingOnALaterFailure)
{
    // Missing "data" is a failure after the code has been read: the right stays "1" and "001" is
    // still returned. An empty "data" list would instead clear the rights.
    ws.gCreatePage = "1";
    answer(R"({"code":"001"})"); // GetAuth (GET) expects "data"
    EXPECT_EQ(http.GetAuth(), "001");
    EXPECT_EQ(ws.gCreatePage, "1");

    CreateCodeTargets target;
    target.currentInterfacesFolderId = "-1";
    answer(R"({"code":"ok"})"); // GET without "id"
    // The result is "ok" although no id arrived, so a caller has to look at the target as well as
    // at the code. The preset "-1" still being there shows that nothing was written.
    EXPECT_EQ(http.InterfacesFolderGetIdCreateCode("0", "t", target), "ok");
    EXPECT_EQ(target.currentInterfacesFolderId, "-1");
    answer(R"({"code":"ok"})"); // POST without "interfaceFolderId"
    // The same kind of gap in a POST gives an empty result, so here the return value alone tells
    // of the failure.
    EXPECT_EQ(http.InterfacesFolderNewForCreateCode("0", "t", target), "");
    EXPECT_EQ(target.currentInterfacesFolderId, "-1");
    answer(R"({"code":"ok","data":[]})"); // POST without a first element
    // "data" is present but has no first element to take the interface id from, which counts as
    // the same failure.
    EXPECT_EQ(http.InterfacesNewCreateCode("1", "c", "n", "", "POST", "p", "m", target), "");
    EXPECT_EQ(target.InterfacesId, "");
}

TEST_F(HttpTest, OnlyAReadThatGetsNoReplyAtAllCallsTheUnansweredHandler)
{
    int calls = 0;
    TFormHttp::setUnansweredHandler([&calls] { ++calls; });
    // The handler is shared by all clients and refers to the local counter, so it must be gone
    // before the counter is. This object is declared after `calls` and therefore destroyed first,
    // also when the test is left early.
    const struct Restore {
        ~Restore() { TFormHttp::setUnansweredHandler({}); }
    } restore;
    // What counts is that a read got no reply at all. An error status or a body that is not JSON
    // is still an answer, and the two posts, DatabaseDelete and CheckJson, do not call the handler
    // even without a reply. TreeList counts as a read although its result is plain text.
    const struct {
        const char* what;
        const char* op;
        QStringList args;
        bool failed;
        int status;
        int calls;
    } cases[] = {
        { "a list without reply", "DatabaseList", {}, true, 0, 1 },
        { "the rights without reply", "GetAuth", {}, true, 0, 1 },
        { "the develop addresses without reply", "ProjectDevelopInfo", {}, true, 0, 1 },
        { "a list answered with an error status", "DatabaseList", {}, false, 500, 0 },
        { "a list answered with no JSON", "DatabaseList", {}, false, 200, 0 },
        { "a save without reply", "DatabaseDelete", { "1" }, true, 0, 0 },
        { "a plain-text listing without reply", "TreeList", { "" }, true, 0, 1 },
        { "a plain-text listing answered with an error status", "TreeList", { "" }, false, 500, 0 },
        { "a JSON check posted without reply", "CheckJson", { "{}" }, true, 0, 0 },
    };
    for (const auto& c : cases) {
        // Reset for each case, so that the expected number stands for one call.
        calls = 0;
        // The body is no valid reply for any of these operations, and every case expects an empty
        // result; only the handler count differs.
        answer("no json", c.failed, c.status);
        EXPECT_EQ(callOperation(http, c.op, c.args), "") << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

TEST_F(HttpTest, CreateCodeFolderIdIsWrittenWhateverTheCode)
{
    CreateCodeTargets target;
    target.currentInterfacesFolderId = "-1";
    answer(R"({"code":"999","interfaceFolderId":"-1"})");
    EXPECT_EQ(http.InterfacesFolderNewForCreateCode("0", "t", target), "999");
    EXPECT_EQ(target.currentInterfacesFolderId, "-1");
    // The code says that the operation did not succeed, yet the folder id is written: the target
    // goes from "-1" to "12".
    answer(R"({"code":"210","id":"12"})");
    EXPECT_EQ(http.InterfacesFolderGetIdCreateCode("0", "t", target), "210");
    EXPECT_EQ(target.currentInterfacesFolderId, "12");
    // An id sent as a number ends up as text, "33".
    answer(R"({"code":"ok","interfaceFolderId":33})");
    EXPECT_EQ(http.InterfacesFolderNewForCreateCode("0", "t", target), "ok");
    EXPECT_EQ(target.currentInterfacesFolderId, "33");

    // The interface id follows the opposite rule: it is taken from the first element of "data",
    // and with code "210" the target stays empty.
    answer(R"({"code":"210","data":[{"interfaceid":"7"}]})");
    EXPECT_EQ(http.InterfacesNewCreateCode("1", "c", "n", "", "POST", "p", "m", target), "210");
    EXPECT_EQ(target.InterfacesId, "");
    answer(R"({"code":"ok","data":[{"interfaceid":"120"}]})");
    EXPECT_EQ(http.InterfacesNewCreateCode("1", "c", "n", "", "POST", "p", "m", target), "ok");
    EXPECT_EQ(target.InterfacesId, "120");
}

TEST_F(HttpTest, CallerTargetsReceiveTheirRepliesAndNoWorkspaceFieldDoes)
{
    // The workspace has caches of its own for databases and fields; they are preset to show that
    // these calls do not fall back on them.
    ws.gJsonDb = kOld;
    ws.gJsonFields = kOld;
    CreateCodeTargets cc;
    FieldValueTargets fv;
    // Preset so that the "999" reply below can be seen to clear the caller's reference, just as it
    // would clear a workspace cache.
    JsonRef variable = kOld;
    // The numbers 1 to 4 mark the replies, so a reply that lands in the wrong target is noticed.
    answer(R"({"code":"ok","data":[1]})");
    EXPECT_EQ(http.DatabaseListFoCreate(cc), "ok");
    answer(R"({"code":"ok","data":[2]})");
    EXPECT_EQ(http.FieldsListForCreate("5", cc), "ok");
    answer(R"({"code":"ok","data":[3]})");
    EXPECT_EQ(http.FieldsListDetailForCreate("5", cc), "ok");
    answer(R"({"code":"ok","data":[4]})");
    EXPECT_EQ(http.FieldsList2("5", fv), "ok");
    answer(R"({"code":"999"})");
    EXPECT_EQ(http.FieldList("8", "", variable), "999");
    // All four pointers are dereferenced next, so the test has to stop here if one is null.
    ASSERT_TRUE(cc.jsonDb && cc.jsonFields && cc.jsonFieldsDetail && fv.gJsonFields);
    EXPECT_EQ((*cc.jsonDb)["data"][0], 1);
    EXPECT_EQ((*cc.jsonFields)["data"][0], 2);
    EXPECT_EQ((*cc.jsonFieldsDetail)["data"][0], 3);
    EXPECT_EQ((*fv.gJsonFields)["data"][0], 4);
    EXPECT_FALSE(variable);
    EXPECT_EQ(ws.gJsonDb, kOld);
    EXPECT_EQ(ws.gJsonFields, kOld);
}

TEST_F(HttpTest, RawBodiesComeBackUntrimmedAndUnparsed)
{
    const struct {
        // Wrapping the calls as functions lets operations with different arguments share one
        // table. They run in the loop below, after the matching reply has been queued.
        std::function<QString()> call;
        QByteArray body;
        bool failed;
        QString expected;
    } cases[] = {
        { [&] { return http.CheckJson("{}"); }, "ok\r\n", false, "ok\r\n" },
        { [&] { return http.FormatJson("{}"); }, "  %7B%7D \n", false, "  %7B%7D \n" },
        { [&] { return http.TreeList(""); }, " 1,a,0\r\n2,b,1\r\n", false, " 1,a,0\r\n2,b,1\r\n" },
        { [&] { return http.TreeList("nosub"); }, R"({"code":"ok"})", false, R"({"code":"ok"})" },
        { [&] { return http.CheckJson("{}"); }, "ok", true, "" },
        { [&] { return http.TreeList(""); }, "1,a,0", false, "" }, // status 500 below
    };
    int i = 0;
    for (const auto& c : cases) {
        // The error status goes to the row with index 5, so a row added before the last one means
        // this number has to change too.
        answer(c.body, c.failed, i == 5 ? 500 : 200);
        EXPECT_EQ(c.call(), c.expected) << "case " << i;
        ++i;
    }
}

TEST_F(HttpTest, FormattedJsonIsDecodedAndAFailureGivesNothingToPutInPlace)
{
    // TFormFunction reaches the client through this global pointer, so it must be set before the
    // first FormatJson call.
    FormHttp = &http;
    TFormFunction routines;
    // The reply is form-escaped, so "++" becomes the two blanks of the indent and %0D%0A a line
    // end. "100%" ends in an incomplete escape and gives an empty string, so a caller that
    // replaces its text with the result must check for that first.
    const struct {
        QByteArray body;
        bool failed;
        QString expected;
    } cases[] = {
        { "%7B%0D%0A++%22a%22%3A+%22%E5%BA%93%22%0D%0A%7D", false, "{\r\n  \"a\": \"库\"\r\n}" },
        { "100%", false, "" },
        { "", false, "" },
        { "%7B%7D", true, "" },
    };
    for (const auto& c : cases) {
        answer(c.body, c.failed);
        EXPECT_EQ(routines.FormatJson("{\"a\":\"库\"}"), c.expected) << c.body.toStdString();
    }
    // The text is escaped twice on its way out: the opening brace becomes %7B, and then %257B.
    EXPECT_TRUE(transport.requests.back().body.startsWith("Token=TK&TerminalSource=client&jsonStr=%257B"));
    // Takes the pointer back before the fixture's client is destroyed, and also shows that without
    // a client the result is empty.
    FormHttp = nullptr;
    EXPECT_EQ(routines.FormatJson("{}"), "");
}

// Notes the cursor the user sees while each request is on the wire; a reply
// marked to throw stands for a transport that fails unexpectedly.
class CursorWatchingTransport : public RecordingTransport {
public:
    // One entry per request, holding the shape of the override cursor at that moment, or -1 if
    // there was none.
    std::vector<int> shapes;
    bool throwNext = false;

    HttpResponse send(const HttpRequest& request) override
    {
        const QCursor* c = QGuiApplication::overrideCursor();
        // Recorded before the throw, so that a request that fails this way is counted too.
        shapes.push_back(c ? int(c->shape()) : -1);
        // exchange() reads the flag and resets it in one step, so one request throws and the next
        // one is sent normally.
        if (std::exchange(throwNext, false))
            throw std::runtime_error("connection reset");
        return RecordingTransport::send(request);
    }
};

TEST_F(HttpTest, TheWaitCursorShowsWhileARequestRunsAndGoesOnEveryWayOut)
{
    // Takes the place of the fixture's transport. The replies are therefore queued on this object:
    // answer() would put them into the other one, where no request looks.
    CursorWatchingTransport watching;
    HttpTransport::setInstance(&watching);
    watching.reply(R"({"code":"ok","data":[]})");
    EXPECT_EQ(http.DatabaseList(), "ok");
    watching.reply("no json");
    EXPECT_EQ(http.DatabaseList(), "");
    // Nothing is queued for this call, so it takes the path of a transfer without an answer.
    EXPECT_EQ(http.DatabaseList(), "") << "no reply at all";
    watching.throwNext = true;
    // The exception must not leave the client; it ends as an empty result, like the other
    // failures.
    EXPECT_EQ(http.DatabaseList(), "");
    // Four calls were made, one for each way out: a good reply, a body that is not JSON, no reply,
    // and an exception.
    EXPECT_EQ(watching.shapes, std::vector<int>(4, int(Qt::WaitCursor)));
    // Qt keeps override cursors on a stack and returns null only when it is empty, so one missing
    // restore on any of the four paths would show here.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
