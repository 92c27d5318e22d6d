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

// The operations that fetch what the window shows, as opposed to saves,
// which report their own failures.
bool isRead(endpoints::Rule rule)
{
    return rule == Rule::Cache || rule == Rule::Auth || rule == Rule::DevelopInfo;
}
} // namespace

void TFormHttp::setUnansweredHandler(std::function<void()> handler)
{
    g_unanswered = std::move(handler);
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

TFormHttp::Outcome TFormHttp::run(const Endpoint& e, const QStringList& args, Sink sink)
{
    const WaitCursor wait;
    Outcome out;
    const bool isGet = e.verb == Verb::Get;
    try {
        if (e.readsClientId)
            getClientId(); // creates the id on a machine that has none; not sent

        auto valueOf = [&](int source) -> QString {
            if (source == endpoints::kUserId)
                return m_ws.gUserId;
            if (source == endpoints::kProjectId)
                return m_ws.gProjectId;
            return args.value(source);
        };
        QList<QPair<QString, QString>> pairs;
        if (e.fixed != endpoints::Fixed::TerminalOnly)
            pairs.append({ QStringLiteral("Token"), m_ws.gToken });
        pairs.append({ QStringLiteral("TerminalSource"), QStringLiteral("client") });
        if (e.fixed == endpoints::Fixed::TokenTerminalProject)
            pairs.append({ QStringLiteral("projectid"), valueOf(e.projectidSource) });
        for (const endpoints::Key& k : e.keys) {
            const QString v = valueOf(k.source);
            pairs.append({ QString::fromLatin1(k.name), k.dagger ? routines().encodeChineseStr(v) : v });
        }

        HttpRequest request;
        request.readTimeoutMs = e.timeoutMs;
        request.url = baseAddress(e) + e.path;
        if (isGet) {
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

        const HttpResponse response = HttpTransport::instance().send(request);
        if (!response.success()) {
            if (!response.transportOk && isRead(e.rule) && g_unanswered)
                g_unanswered();
            return out;
        }
        const QByteArray contentType = response.header("Content-Type");
        if (e.rule == Rule::RawBody) {
            out.result = Charset::decodeBody(response.body, contentType);
            return out;
        }

        // A UTF-8 reply is parsed as it came; only a reply in another charset,
        // or one with bytes that are not UTF-8, is decoded to text first.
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
            return out;
        QString code;
        if (!jsonTextOf(member(doc.get(), "code"), code))
            return out;
        out.result = code;
        const bool ok = code == QLatin1String(e.success);
        bool stored = true;

        switch (e.rule) {
        case Rule::Code:
        case Rule::RawBody: break;
        case Rule::Cache: {
            JsonRef* target = e.cache ? &(m_ws.*(e.cache)) : sink.json;
            if (target) {
                JsonRef replaced = std::exchange(*target, ok ? doc : nullptr);
                releaselater::releaseLater(std::move(replaced));
            }
            break;
        }
        case Rule::NewId:
        case Rule::Move:
            if (ok) {
                int v = 0;
                stored = intOf(member(doc.get(), e.rule == Rule::NewId ? "id" : "newOrderNumber"), v);
                if (stored)
                    m_ws.*(e.id) = v;
            }
            break;
        case Rule::IdLookup:
            if (ok) {
                int v = 0;
                if (intOf(member(doc.get(), e.member), v))
                    out.number = v;
            }
            break;
        case Rule::Login:
            if (ok) {
                // Both members first: a reply that lacks one changes nothing.
                const Json* data = member(doc.get(), "data");
                QString token;
                QString userName;
                stored = jsonTextOf(member(data, "Token"), token) && jsonTextOf(member(data, "UserName"), userName);
                if (stored) {
                    m_ws.gLogin = QStringLiteral("0");
                    m_ws.gUserId = args.value(0);
                    m_ws.gToken = token;
                    m_ws.gUserName = userName;
                    // Remembering the name is a convenience: a file that cannot
                    // be written does not undo the login.
                    IniFile(m_ws.gConfigIni)
                        .writeString(QStringLiteral("System"), QStringLiteral("user"), m_ws.gUserId);
                }
            } else {
                m_ws.gLogin = QStringLiteral("1");
            }
            break;
        case Rule::Auth: {
            QString* fields[] = { &m_ws.gCreatePage, &m_ws.gQzBussiness, &m_ws.gNotesPublic };
            const char* names[] = { "CreatePage", "QzBussiness", "NotesPublic" };
            const Json* data = ok ? member(doc.get(), "data") : nullptr;
            if (ok && (!data || !data->is_array())) {
                stored = false;
            } else if (!ok || data->empty()) {
                for (QString* f : fields)
                    f->clear();
            } else {
                const Json* first = &(*data)[0];
                for (int i = 0; i < 3 && stored; ++i) {
                    QString v;
                    stored = jsonTextOf(member(first, names[i]), v);
                    if (stored)
                        *fields[i] = v;
                }
            }
            break;
        }
        case Rule::DevelopInfo: {
            if (!ok) {
                m_ws.gFuncs.clear();
                m_ws.gIp.clear();
                m_ws.gSvn.clear();
                m_ws.gGit.clear();
                break;
            }
            QString funcs;
            stored = jsonTextOf(member(doc.get(), "Funcs"), funcs);
            if (!stored)
                break;
            m_ws.gFuncs = funcs;
            const Json* data = member(doc.get(), "data");
            if (!data || !data->is_array()) {
                stored = false;
                break;
            }
            QString* fields[] = { &m_ws.gIp, &m_ws.gSvn, &m_ws.gGit };
            const char* names[] = { "DevelopIPs", "DevelopSvn", "DevelopGit" };
            for (int i = 0; i < 3 && stored; ++i) {
                QString v;
                if (data->empty()) {
                    fields[i]->clear();
                } else if ((stored = jsonTextOf(member(&(*data)[0], names[i]), v))) {
                    *fields[i] = urlDecode(v);
                }
            }
            break;
        }
        case Rule::FirstDataId:
            if (ok) {
                const Json* data = member(doc.get(), "data");
                QString v;
                stored
                    = data && data->is_array() && !data->empty() && jsonTextOf(member(&(*data)[0], e.member), v);
                if (stored && sink.text)
                    *sink.text = v;
            }
            break;
        case Rule::MemberText: {
            QString v;
            stored = jsonTextOf(member(doc.get(), e.member), v);
            if (stored && sink.text)
                *sink.text = v;
            break;
        }
        }
        if (!stored && !isGet)
            out.result.clear();
    } catch (...) {
        // Nothing reaches the caller as an exception.
        if (!isGet)
            out.result.clear();
    }
    return out;
}
