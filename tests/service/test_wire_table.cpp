// The request of every operation checked byte for byte against the
// hand-written table in tests/data/wire/operations.txt.
#include "common/TestSupport.h"
#include "platform/HttpTransport.h"
#include "platform/UserSettings.h"
#include "service/ClientId.h"
#include "service/OperationCalls.h"
#include "service/UnitHttp.h"
#include "service/Workspace.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// One item of a row's last field, written as key=source. A dagger at its end means that
// expectedRequest() puts the value through chineseEncode() before the encoding that the method
// calls for.
struct KeySpec {
    QString key;
    QString source; // $argument, @token, @project, @user or a literal
    bool dagger = false;
};

// One row of the table. `keys` keeps the order of the row, and because requests are compared byte
// for byte, that is also the order in which the client has to send its pairs.
struct WireOp {
    int line = 0;
    QString name;
    QStringList args;
    QString server;
    QByteArray method;
    QString path;
    int timeoutMs = 0;
    bool readsClientId = false;
    std::vector<KeySpec> keys;
};

// Reads the table; a malformed line fails the calling test and is skipped.
std::vector<WireOp> loadTable()
{
    std::vector<WireOp> ops;
    QFile file(testsupport::dataDir() + "/wire/operations.txt");
    // The failure is needed as well as the empty list: a test that merely loops over the
    // operations would otherwise pass without having checked one.
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read the wire table";
        return ops;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    const QSet<QString> servers { "user-centre", "manage", "project", "import" };
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // A row has seven fields. value(3) gives an empty string when there are fewer, so the
        // method and path can be split off before the field count is known.
        const QStringList f = line.split(" | ");
        const QStringList verb = f.value(3).split(' ');
        WireOp op;
        op.line = i + 1;
        bool timeoutOk = false;
        if (f.size() == 7) {
            op.name = f[0];
            // "-" stands for no arguments. Split like the others it would become an argument named
            // "-", which no key uses, and the row would be refused below.
            op.args = f[1] == "-" ? QStringList() : f[1].split(' ');
            op.server = f[2];
            op.method = verb.value(0).toLatin1();
            op.path = verb.value(1);
            op.timeoutMs = f[4].toInt(&timeoutOk);
            op.readsClientId = f[5] == "id";
            for (QString k : f[6].split(' ')) {
                KeySpec spec;
                // The dagger has to go before the item is split, or it would stay on the source.
                // An item "name=$name†" ends up as key "name", source "$name", dagger true.
                spec.dagger = k.endsWith(QChar(0x2020));
                if (spec.dagger)
                    k.chop(1);
                spec.key = k.section('=', 0, 0);
                // Takes everything behind the first "=", so a literal may itself contain one. An
                // empty source is allowed and is sent as an empty value; an empty key is refused
                // below.
                spec.source = k.section('=', 1);
                op.keys.push_back(spec);
            }
        }
        // The field count is tested first because f[5] may be read only when all seven fields are
        // there.
        bool sane = f.size() == 7 && timeoutOk && verb.size() == 2 && servers.contains(op.server)
            && (op.method == "GET" || op.method == "POST") && (f[5] == "id" || f[5] == "-");
        // Every argument travels exactly once; nothing else is taken from the call.
        QStringList used;
        for (const KeySpec& k : op.keys) {
            if (k.key.isEmpty())
                sane = false;
            if (k.source.startsWith('$'))
                used << k.source.mid(1);
        }
        // Sorted lists are compared rather than sets, so that repetition counts: arguments "a b"
        // with keys that use $a twice give {a, a} against {a, b}, and the row is malformed.
        QStringList sortedArgs = op.args;
        sortedArgs.sort();
        used.sort();
        sane = sane && used == sortedArgs;
        if (!sane) {
            ADD_FAILURE() << "malformed wire table line " << op.line << ": " << line.toStdString();
            continue;
        }
        ops.push_back(op);
    }
    return ops;
}

// Values of the workspace, chosen so that every encoding shows.
const QString kToken = QStringLiteral("tok+1/中");
// The hyphen and the dot pass both encoders unchanged, while the last character becomes %E4%B8%AD
// in a POST body and stays three raw bytes in a GET.
const QString kProject = QStringLiteral("pm-9.中");
// The leading blank would reveal a trimmed value. Without a dagger the text becomes
// "+li+%E4%B8%AD" in a POST and begins with "%20li%20" in a GET.
const QString kUser = QStringLiteral(" li 中");

// Each server has its own host and port, so a request to the wrong one shows in the URL even for
// project and import, which share a path. Any name not tested for gets the import address;
// loadTable() lets no unknown server through.
QString baseAddress(const QString& server)
{
    if (server == "user-centre")
        return QStringLiteral("http://uc.example:8101/qzucenter/");
    if (server == "manage")
        return QStringLiteral("http://mg.example:8102/qzmanage/");
    if (server == "project")
        return QStringLiteral("http://pj.example:8103/tarnwick/");
    return QStringLiteral("http://im.example:8104/tarnwick/");
}

// Uses the same addresses and constants as expectedRequest(), so both sides of the comparison
// start from equal values.
void fillWorkspace(Workspace& ws)
{
    ws.gQzUcenterServer = baseAddress("user-centre");
    ws.gQzmanageServer = baseAddress("manage");
    ws.gTarnwickServer = baseAddress("project");
    ws.gTarnwickImportServer = baseAddress("import");
    ws.gToken = kToken;
    ws.gProjectId = kProject;
    ws.gUserId = kUser;
}

// A blank, a CJK character, "%" and the GET separators, behind the argument's
// name so that a value sent under the wrong key shows.
QString argumentValue(const QString& arg)
{
    // For an argument "name" in a GET without a dagger, the blank turns into %20, "#" into %23 and
    // "&" into %26, while the CJK bytes and "%" stay raw.
    return arg + QStringLiteral(" 中%#&");
}

QByteArray percent(uchar c)
{
    // The padding keeps two digits for small bytes: 0x0A gives "%0A", not "%A".
    return "%" + QByteArray::number(c, 16).toUpper().rightJustified(2, '0');
}

// Percent-encoding of `bytes`: ASCII letters, digits and `kept` as they are, a
// blank as "+", every other byte as %XX.
QByteArray percentEncode(const QByteArray& bytes, const QByteArray& kept)
{
    QByteArray out;
    // Read as uchar because isalnum() must not be given a negative value. The test for c < 0x80
    // comes first, as the answer for higher bytes would depend on the locale.
    for (const uchar c : bytes) {
        if (c < 0x80 && (isalnum(c) || kept.contains(char(c))))
            out += char(c);
        else if (c == ' ')
            out += '+';
        else
            out += percent(c);
    }
    return out;
}

// The service's own percent-encoding of user-typed texts.
QByteArray chineseEncode(const QString& s)
{
    // In a POST, formEncode() then works on this result, so "中" is %E4%B8%AD here and
    // %25E4%25B8%25AD in the body. In a GET, queryEncode() leaves the result unchanged, since no
    // byte it escapes can be left in it.
    return percentEncode(s.toUtf8(), "!$'()*-._@");
}

// The HTML form encoding of a POST body.
QByteArray formEncode(const QByteArray& s)
{
    // Keeps fewer characters than chineseEncode(): "@", "!", "$", the apostrophe and parentheses
    // are escaped here. "p&w=" becomes "p%26w%3D", so a value cannot be taken for a separator.
    return percentEncode(s, "*-._");
}

// A GET value travels as it is, except the bytes that would break the query.
QByteArray queryEncode(const QByteArray& s)
{
    // A blank becomes %20 here, not "+". "%" is left alone, which keeps a value that
    // chineseEncode() has already treated from being encoded a second time.
    QByteArray out;
    for (const uchar c : s)
        out += (c <= 0x20 || c == 0x7F || c == '#' || c == '&') ? percent(c) : QByteArray(1, char(c));
    return out;
}

// Resolves a source to its unencoded text. An argument missing from `args` would give an empty
// string, but loadTable() has already matched the sources with the argument list. An unknown "@"
// word is taken as a literal.
QString valueOf(const KeySpec& k, const QMap<QString, QString>& args)
{
    if (k.source.startsWith('$'))
        return args.value(k.source.mid(1));
    if (k.source == "@token")
        return kToken;
    if (k.source == "@project")
        return kProject;
    if (k.source == "@user")
        return kUser;
    return k.source;
}

// For a GET the pairs are part of `url` and `body` stays empty; for a POST they are all in `body`.
struct Expected {
    QByteArray url;
    QByteArray body;
};

Expected expectedRequest(const WireOp& op, const QMap<QString, QString>& args)
{
    QList<QByteArray> pairs;
    for (const KeySpec& k : op.keys) {
        const QString v = valueOf(k, args);
        // The order matters: the dagger's encoding is part of the value, and the encoding of the
        // body or query goes on top of it.
        const QByteArray once = k.dagger ? chineseEncode(v) : v.toUtf8();
        if (op.method == "POST")
            pairs << formEncode(k.key.toUtf8()) + "=" + formEncode(once);
        else
            pairs << k.key.toUtf8() + "=" + queryEncode(once);
    }
    Expected e;
    e.url = (baseAddress(op.server) + op.path).toUtf8();
    if (op.method == "POST")
        e.body = pairs.join('&');
    else
        e.url += "?" + pairs.join('&');
    return e;
}

// Installs a recording transport for one test and removes it afterwards.
struct Recording {
    // The address of this member is handed to setInstance(), so the object has to stay in scope
    // until the last request of the test has been sent.
    RecordingTransport transport;
    Recording() { HttpTransport::setInstance(&transport); }
    ~Recording() { HttpTransport::setInstance(nullptr); }
};

} // namespace

// Pins the size of the table, so that a row lost or added by mistake is noticed. The server counts
// 3 + 17 + 128 + 10 and the method counts 106 + 52 both make 158.
TEST(WireTable, ListsEveryOperationOnce)
{
    const std::vector<WireOp> ops = loadTable();
    QStringList names;
    QMap<QString, int> perServer;
    QMap<QByteArray, int> perMethod;
    int clientIdReaders = 0;
    for (const WireOp& op : ops) {
        names << op.name;
        ++perServer[op.server];
        // Shares the map with the plain server counts. The keys cannot clash, because no server
        // name contains a blank.
        ++perServer[op.server + " " + op.method];
        ++perMethod[op.method];
        clientIdReaders += op.readsClientId;
    }
    EXPECT_EQ(ops.size(), 158u);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "a name appears twice";
    EXPECT_EQ(perServer.value("user-centre"), 3);
    EXPECT_EQ(perServer.value("manage"), 17);
    EXPECT_EQ(perServer.value("project"), 128);
    EXPECT_EQ(perServer.value("import"), 10);
    EXPECT_EQ(perServer.value("manage GET"), 8);
    EXPECT_EQ(perServer.value("project GET"), 34);
    EXPECT_EQ(perServer.value("import GET"), 10);
    EXPECT_EQ(perMethod.value("POST"), 106);
    EXPECT_EQ(perMethod.value("GET"), 52);
    EXPECT_EQ(clientIdReaders, 27);

    // The table and the client may list their operations in different orders, hence the sorting.
    // Comparing lists also catches a name that one side holds twice.
    QStringList table = names, client = allOperationNames();
    EXPECT_EQ(client.size(), 158);
    table.sort();
    client.sort();
    EXPECT_EQ(client, table);
}

TEST(WireTable, EveryOperationSendsItsDocumentedRequest)
{
    for (const WireOp& op : loadTable()) {
        SCOPED_TRACE(QStringLiteral("%1 (line %2)").arg(op.name).arg(op.line).toStdString());
        // Made anew for each row, because the check of the client id at the end of the loop relies
        // on settings that hold nothing from the row before.
        testsupport::ScopedUserSettings settings;
        Recording rec;
        rec.transport.reply(R"({"code":"none"})");
        Workspace ws;
        fillWorkspace(ws);
        TFormHttp http(ws);

        // The same values are kept by position for the call and by name for the table. Since each
        // value starts with its argument's name, two swapped arguments give a different request.
        QStringList args;
        QMap<QString, QString> byName;
        for (const QString& a : op.args) {
            args << argumentValue(a);
            byName[a] = argumentValue(a);
        }
        callOperation(http, op.name, args);

        // An ASSERT, because requests[0] must exist for the lines below. It leaves the whole test,
        // so later rows are not checked after such a failure.
        ASSERT_EQ(rec.transport.requests.size(), 1u);
        const HttpRequest& sent = rec.transport.requests[0];
        const Expected want = expectedRequest(op, byName);
        EXPECT_EQ(sent.method, op.method);
        EXPECT_EQ(sent.url.toStdString(), want.url.toStdString());
        EXPECT_EQ(sent.body.toStdString(), want.body.toStdString());
        EXPECT_EQ(sent.readTimeoutMs, op.timeoutMs);

        // The client id is read (and so created) by exactly the listed operations.
        const std::optional<QString> id = UserSettings::read(kClientIdKey, "id");
        // A missing id and an empty one both count as not created; a created one has 12
        // characters.
        if (op.readsClientId)
            EXPECT_EQ(id.value_or(QString()).size(), 12);
        else
            EXPECT_TRUE(id.value_or(QString()).isEmpty());
    }
}

// A few requests written out in full, independent of the encoders above.
TEST(WireTable, HandWrittenRequests)
{
    const struct {
        const char* name;
        QStringList args;
        const char* method;
        const char* url;
        const char* body;
    } cases[] = {
        // a blank in a typed name is encoded twice, in a code once
        { "TableNew", { "7", "a b", "a b", "", "中" }, "POST", "http://pj.example:8103/tarnwick/TableNew",
            "Token=tok&TerminalSource=client&projectid=pm1&databaseid=7&tablecode=a+b&tablename=a%2Bb&"
            "maintable=&descs="
            "%25E4%25B8%25AD" },
        { "FunctionNew", { "3", "c", "订单", "", "t", "m", "", "" }, "POST",
            "http://pj.example:8103/tarnwick/FunctionNew",
            "Token=tok&TerminalSource=client&ModulesId=3&code=c&name=%25E8%25AE%25A2%25E5%258D%2595&descs=&"
            "type=t&main=m&"
            "process=&tag=" },
        { "login", { "li 4", "p&w=", "5.3.6" }, "POST", "http://uc.example:8101/qzucenter/Login",
            "TerminalSource=client&LoginName=li+4&PasswordSalt=p%26w%3D&Version=5.3.6" },
        // "value" is plain here, "type" typed text in the value sources
        { "MultiSetupFieldValue", { "c", "中", "a.b c" }, "POST",
            "http://pj.example:8103/tarnwick/MultiSetupFieldValue",
            "Token=tok&TerminalSource=client&projectid=pm1&code=c&name=%25E4%25B8%25AD&value=a.b+c" },
        { "BusinessDirctionNew", { "1", "c", "n", "中", "2", "m" }, "POST",
            "http://pj.example:8103/tarnwick/BusinessDirctionNew",
            "Token=tok&TerminalSource=client&ApplicationId=1&code=c&name=n&memoText=m&type=%25E4%25B8%25AD&"
            "levels=2" },
        { "DatabaseGetIdByName", { "中 %" }, "GET",
            "http://pj.example:8103/tarnwick/"
            "DatabaseGetIdByName?Token=tok&TerminalSource=client&projectid=pm1&"
            "databasename=%E4%B8%AD+%25",
            "" },
        // plain GET values go raw but for the bytes that would break the query
        { "CreateTestFromTable", { "t_user", "a b#c&d%中" }, "GET",
            "http://pj.example:8103/tarnwick/"
            "CreateTestFromTable?Token=tok&TerminalSource=client&projectid=pm1&"
            "tablecode=t_user&fieldname=a%20b%23c%26d%\xE4\xB8\xAD",
            "" },
        { "FieldList", { "5", "" }, "GET",
            "http://pj.example:8103/tarnwick/FieldList?Token=tok&TerminalSource=client&FunctionId=5&sign=",
            "" },
        { "NotesFolderListPublic", { "pm000000000000000001" }, "GET",
            "http://mg.example:8102/qzmanage/NotesFolderList?Token=tok&TerminalSource=client&"
            "projectid=pm000000000000000001",
            "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedUserSettings settings;
        Recording rec;
        rec.transport.reply(R"({"code":"none"})");
        Workspace ws;
        fillWorkspace(ws);
        // Plain values replace those of fillWorkspace(), which is why the texts above contain
        // Token=tok and projectid=pm1 with nothing to encode.
        ws.gToken = "tok";
        ws.gProjectId = "pm1";
        TFormHttp http(ws);
        callOperation(http, QString::fromLatin1(c.name), c.args);
        ASSERT_EQ(rec.transport.requests.size(), 1u);
        EXPECT_EQ(rec.transport.requests[0].method.toStdString(), c.method);
        EXPECT_EQ(rec.transport.requests[0].url.toStdString(), c.url);
        EXPECT_EQ(rec.transport.requests[0].body.toStdString(), c.body);
    }
}
