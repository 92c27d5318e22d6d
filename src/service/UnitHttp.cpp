#include "service/UnitHttp.h"

#include "service/JsonText.h"

#include "platform/Charset.h"
#include "platform/Clock.h"
#include "platform/FormEncoder.h"
#include "platform/HttpTransport.h"
#include "platform/IniFile.h"
#include "platform/WaitCursor.h"
#include "service/ClientId.h"
#include "service/Endpoints.h"
#include "service/ReleaseLater.h"
#include "service/UnitFunction.h"

#include <QHash>
#include <limits>
#include <utility>

TFormHttp* FormHttp = nullptr;

using endpoints::Endpoint;
using endpoints::Rule;
using endpoints::Verb;
using Json = nlohmann::ordered_json;

namespace {

const Json* member(const Json* object, const char* name)
{
    if (!object || !object->is_object())
        return nullptr;
    const auto it = object->find(name);
    return it == object->end() ? nullptr : &*it;
}

// A member read as a 32-bit integer: an integral JSON number, or a text of
// decimal digits with an optional leading minus sign, within range.
bool intOf(const Json* value, int& out)
{
    if (!value)
        return false;
    qint64 v = 0;
    if (value->is_number_unsigned()) {
        if (value->get<quint64>() > static_cast<quint64>(std::numeric_limits<int>::max()))
            return false;
        v = static_cast<qint64>(value->get<quint64>());
    } else if (value->is_number_integer()) {
        v = value->get<qint64>();
    } else if (value->is_string()) {
        const std::string& s = value->get_ref<const std::string&>();
        std::size_t i = (!s.empty() && s[0] == '-') ? 1 : 0;
        if (i == s.size() || s.size() - i > 10)
            return false;
        for (std::size_t j = i; j < s.size(); ++j) {
            if (s[j] < '0' || s[j] > '9')
                return false;
            v = v * 10 + (s[j] - '0');
        }
        if (i == 1)
            v = -v;
    } else {
        return false;
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(v);
    return true;
}

// URL-decoding of the develop addresses: "+" is a blank, %XX a UTF-8 byte; a
// malformed escape stays as it is.
QString urlDecode(const QString& s)
{
    QByteArray bytes = s.toUtf8();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

const TFormFunction& routines()
{
    static const TFormFunction f;
    return f;
}

} // namespace

namespace {
std::function<void()> g_unanswered;
unsigned long g_unansweredReads = 0;

// The operations that fetch what the window shows, as opposed to saves,
// which report their own failures. A plain-text listing fetched by GET (the
// business library's tree) is one; the JSON checks posted for their text are
// not.
bool isRead(const endpoints::Endpoint& e)
{
    return e.rule == Rule::Cache || e.rule == Rule::Auth || e.rule == Rule::DevelopInfo
        || (e.rule == Rule::RawBody && e.verb == Verb::Get);
}
} // namespace

void TFormHttp::setUnansweredHandler(std::function<void()> handler)
{
    g_unanswered = std::move(handler);
}

unsigned long TFormHttp::unansweredReads()
{
    return g_unansweredReads;
}

TFormHttp::TFormHttp(Workspace& workspace)
    : m_ws(workspace)
{
}

QString TFormHttp::DatetimeToUtc(const QDateTime& value) const
{
    return value.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).left(19) + QLatin1Char('Z');
}

QString TFormHttp::getLocalUtcTime() const
{
    const Clock& clock = Clock::instance();
    const QDateTime local = clock.localNow();
    // The bias in force at that moment, daylight saving included; the sum is
    // plain arithmetic on the wall-clock value.
    const QDateTime wall(local.date(), local.time(), Qt::UTC);
    return DatetimeToUtc(wall.addSecs(static_cast<qint64>(clock.biasMinutes(local)) * 60));
}

QByteArray TFormHttp::baseAddress(const Endpoint& e) const
{
    switch (e.server) {
    case endpoints::Server::UserCentre: return m_ws.gQzUcenterServer.toUtf8();
    case endpoints::Server::Manage: return m_ws.gQzmanageServer.toUtf8();
    case endpoints::Server::Project: return m_ws.gTarnwickServer.toUtf8();
    case endpoints::Server::Import: return m_ws.gTarnwickImportServer.toUtf8();
    }
    return {};
}

TFormHttp::Outcome TFormHttp::run(const char* name, const QStringList& args, Sink sink)
{
    const Endpoint* e = endpoints::find(QString::fromLatin1(name));
    Q_ASSERT(e && e->argc == args.size());
    return run(*e, args, sink);
}

namespace {

using httpframe::Outcome;
using httpframe::Sink;

// The request of one operation: the fixed keys, then the operation's own keys
// in table order, as a query string or a form body.
HttpRequest formRequest(
    const Endpoint& e, const QByteArray& base, const Workspace& ws, const QStringList& args)
{
    auto valueOf = [&](int source) -> QString {
        if (source == endpoints::kUserId)
            return ws.gUserId;
        if (source == endpoints::kProjectId)
            return ws.gProjectId;
        return args.value(source);
    };
    QList<QPair<QString, QString>> pairs;
    if (e.fixed != endpoints::Fixed::TerminalOnly)
        pairs.append({ QStringLiteral("Token"), ws.gToken });
    pairs.append({ QStringLiteral("TerminalSource"), QStringLiteral("client") });
    if (e.fixed == endpoints::Fixed::TokenTerminalProject)
        pairs.append({ QStringLiteral("projectid"), valueOf(e.projectidSource) });
    for (const endpoints::Key& k : e.keys) {
        const QString v = valueOf(k.source);
        pairs.append({ QString::fromLatin1(k.name), k.dagger ? routines().encodeChineseStr(v) : v });
    }

    HttpRequest request;
    request.readTimeoutMs = e.timeoutMs;
    request.url = base + e.path;
    if (e.verb == Verb::Get) {
        request.method = "GET";
        QByteArray query;
        for (const auto& p : pairs) {
            query += query.isEmpty() ? '?' : '&';
            query += p.first.toUtf8() + '=' + FormEncoder::queryValue(p.second);
        }
        request.url += query;
    } else {
        request.method = "POST";
        request.headers.append(
            qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
        request.body = FormEncoder::formBody(pairs);
    }
    return request;
}

// Sends the request; a read that got no reply at all is reported to the
// unanswered handler.
HttpResponse sendRequest(const Endpoint& e, const HttpRequest& request)
{
    HttpResponse response = HttpTransport::instance().send(request);
    if (!response.transportOk && isRead(e)) {
        ++g_unansweredReads;
        if (g_unanswered)
            g_unanswered();
    }
    return response;
}

// The reply as a JSON object; null for anything else. A UTF-8 reply is parsed
// as it came; only a reply in another charset, or one with bytes that are not
// UTF-8, is decoded to text first.
JsonRef parseReply(const HttpResponse& response, const QByteArray& contentType)
{
    JsonRef doc = std::make_shared<Json>();
    bool parsed = false;
    if (Charset::isUtf8(contentType)) {
        *doc = Json::parse(response.body.cbegin(), response.body.cend(), nullptr, false);
        parsed = !doc->is_discarded() || response.body.isValidUtf8();
    }
    if (!parsed) {
        const QByteArray utf8 = Charset::decodeBody(response.body, contentType).toUtf8();
        *doc = Json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
    }
    if (doc->is_discarded() || !doc->is_object())
        return nullptr;
    return doc;
}

// One reply whose code has been read, as the readers of the result rules see
// it. Each reader returns false when the reply lacks what its rule keeps.
struct ReplyRead {
    const Endpoint& e;
    const JsonRef& doc;
    bool ok; // the code is the operation's success code
    const QStringList& args;
    Sink sink;
};

// The first element of the reply's "data" array; null when there is none.
const Json* firstData(const Json& doc)
{
    const Json* data = member(&doc, "data");
    return data && data->is_array() && !data->empty() ? &(*data)[0] : nullptr;
}

void readCache(Workspace& ws, const ReplyRead& r)
{
    JsonRef* target = r.e.cache ? &(ws.*(r.e.cache)) : r.sink.json;
    if (target) {
        JsonRef replaced = std::exchange(*target, r.ok ? r.doc : nullptr);
        releaselater::releaseLater(std::move(replaced));
    }
}

// "id" for a new item, "newOrderNumber" for a move.
bool readNewId(Workspace& ws, const ReplyRead& r)
{
    if (!r.ok)
        return true;
    int v = 0;
    if (!intOf(member(r.doc.get(), r.e.rule == Rule::NewId ? "id" : "newOrderNumber"), v))
        return false;
    ws.*(r.e.id) = v;
    return true;
}

void readIdLookup(const ReplyRead& r, Outcome& out)
{
    int v = 0;
    if (r.ok && intOf(member(r.doc.get(), r.e.member), v))
        out.number = v;
}

bool readLogin(Workspace& ws, const ReplyRead& r)
{
    if (!r.ok) {
        ws.gLogin = QStringLiteral("1");
        return true;
    }
    // Both members first: a reply that lacks one changes nothing.
    const Json* data = member(r.doc.get(), "data");
    QString token;
    QString userName;
    if (!jsonTextOf(member(data, "Token"), token) || !jsonTextOf(member(data, "UserName"), userName))
        return false;
    ws.gLogin = QStringLiteral("0");
    ws.gUserId = r.args.value(0);
    ws.gToken = token;
    ws.gUserName = userName;
    // Remembering the name is a convenience: a file that cannot be written
    // does not undo the login.
    IniFile(ws.gConfigIni).writeString(QStringLiteral("System"), QStringLiteral("user"), ws.gUserId);
    return true;
}

bool readAuth(Workspace& ws, const ReplyRead& r)
{
    QString* fields[] = { &ws.gCreatePage, &ws.gQzBussiness, &ws.gNotesPublic };
    const char* names[] = { "CreatePage", "QzBussiness", "NotesPublic" };
    const Json* data = r.ok ? member(r.doc.get(), "data") : nullptr;
    if (r.ok && (!data || !data->is_array()))
        return false;
    if (!r.ok || data->empty()) {
        for (QString* f : fields)
            f->clear();
        return true;
    }
    const Json* first = &(*data)[0];
    for (int i = 0; i < 3; ++i) {
        QString v;
        if (!jsonTextOf(member(first, names[i]), v))
            return false;
        *fields[i] = v;
    }
    return true;
}

bool readDevelopInfo(Workspace& ws, const ReplyRead& r)
{
    QString* fields[] = { &ws.gIp, &ws.gSvn, &ws.gGit };
    if (!r.ok) {
        ws.gFuncs.clear();
        for (QString* f : fields)
            f->clear();
        return true;
    }
    QString funcs;
    if (!jsonTextOf(member(r.doc.get(), "Funcs"), funcs))
        return false;
    ws.gFuncs = funcs;
    const Json* data = member(r.doc.get(), "data");
    if (!data || !data->is_array())
        return false;
    const char* names[] = { "DevelopIPs", "DevelopSvn", "DevelopGit" };
    for (int i = 0; i < 3; ++i) {
        QString v;
        if (data->empty())
            fields[i]->clear();
        else if (jsonTextOf(member(&(*data)[0], names[i]), v))
            *fields[i] = urlDecode(v);
        else
            return false;
    }
    return true;
}

bool readFirstDataId(const ReplyRead& r)
{
    if (!r.ok)
        return true;
    QString v;
    if (!jsonTextOf(member(firstData(*r.doc), r.e.member), v))
        return false;
    if (r.sink.text)
        *r.sink.text = v;
    return true;
}

bool readMemberText(const ReplyRead& r)
{
    QString v;
    if (!jsonTextOf(member(r.doc.get(), r.e.member), v))
        return false;
    if (r.sink.text)
        *r.sink.text = v;
    return true;
}

// Keeps what the operation's rule keeps of the reply.
bool readByRule(Workspace& ws, const ReplyRead& r, Outcome& out)
{
    switch (r.e.rule) {
    case Rule::Code:
    case Rule::RawBody: return true;
    case Rule::Cache: readCache(ws, r); return true;
    case Rule::NewId:
    case Rule::Move: return readNewId(ws, r);
    case Rule::IdLookup: readIdLookup(r, out); return true;
    case Rule::Login: return readLogin(ws, r);
    case Rule::Auth: return readAuth(ws, r);
    case Rule::DevelopInfo: return readDevelopInfo(ws, r);
    case Rule::FirstDataId: return readFirstDataId(r);
    case Rule::MemberText: return readMemberText(r);
    }
    return true;
}

} // namespace

TFormHttp::Outcome TFormHttp::run(const Endpoint& e, const QStringList& args, Sink sink)
{
    const WaitCursor wait;
    Outcome out;
    const bool isGet = e.verb == Verb::Get;
    try {
        if (e.readsClientId)
            getClientId(); // creates the id on a machine that has none; not sent
        const HttpResponse response = sendRequest(e, formRequest(e, baseAddress(e), m_ws, args));
        if (!response.success())
            return out;
        const QByteArray contentType = response.header("Content-Type");
        if (e.rule == Rule::RawBody) {
            out.result = Charset::decodeBody(response.body, contentType);
            return out;
        }
        const JsonRef doc = parseReply(response, contentType);
        QString code;
        if (!doc || !jsonTextOf(member(doc.get(), "code"), code))
            return out;
        out.result = code;
        const ReplyRead reply { e, doc, code == QLatin1String(e.success), args, sink };
        if (!readByRule(m_ws, reply, out) && !isGet)
            out.result.clear();
    } catch (...) {
        // Nothing reaches the caller as an exception.
        if (!isGet)
            out.result.clear();
    }
    return out;
}
