/*
 * Plays the server side of the client's protocol from data held in memory. handle() parses the
 * parameters, strips the listener's prefix to get the operation, takes the lock, offers the
 * request to the store areas and only then dispatches to the private handlers. login() issues a
 * token into m_tokens, and later requests are matched to a user through it. The private handlers
 * rely on handle() holding m_mutex, whereas the setters and hits() lock it themselves and so must
 * not be called from a handler.
 */
#include "testservice/Store.h"
#include "testservice/StoreArea.h"
#include "testservice/StoreGridPages.h"

#include <QByteArray>
#include <QUrl>

namespace testservice {
namespace {

QString fromForm(const QByteArray& raw)
{
    // Plus signs are replaced before the percent-decoding, so that an encoded plus survives:
    // "a%2Bb+c" becomes "a+b c". In the other order both would turn into blanks.
    QByteArray b = raw;
    b.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(b));
}

// A form body is form-encoded; a query is taken as the client concatenated it.
std::map<QString, QString> parse(const QByteArray& text, bool formEncoded)
{
    std::map<QString, QString> out;
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        // Only the first '=' separates, so "k=a=b" gives the value "a=b"; a pair without one
        // becomes a key with an empty value.
        const int eq = pair.indexOf('=');
        const QByteArray key = eq < 0 ? pair : pair.left(eq);
        const QByteArray value = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        const QString k = formEncoded ? fromForm(key) : QString::fromUtf8(key);
        // The first of several equal keys wins: "a=1&a=2" yields "1".
        if (!out.count(k))
            out[k] = formEncoded ? fromForm(value) : QString::fromUtf8(value);
    }
    return out;
}

QString get(const std::map<QString, QString>& p, const char* key)
{
    return Store::param(p, key);
}

} // namespace

Store::Store() = default;

QString Store::param(const Params& p, const char* key)
{
    // A missing key and an empty value look the same to the caller, which is why handlers can
    // compare the result without testing for presence.
    const auto it = p.find(QString::fromLatin1(key));
    return it == p.end() ? QString() : it->second;
}

QString Store::member(const nlohmann::ordered_json& object, const char* key)
{
    // The presence check has to come first: operator[] on a const JSON object must not be given a
    // key that is absent.
    if (!object.is_object() || !object.contains(key))
        return {};
    const auto& v = object[key];
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (v.is_number_integer())
        return QString::number(v.get<long long>());
    return {};
}

std::optional<nlohmann::ordered_json> Store::insertRows(const Params& p)
{
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value and ends in nullopt instead of throwing out of the handler.
    auto list = nlohmann::ordered_json::parse(decode(param(p, "insertList")).toStdString(), nullptr, false);
    if (list.is_discarded() || !list.is_object())
        return std::nullopt;
    const auto data = list.find("data");
    if (data == list.end() || !data->is_array())
        return std::nullopt;
    // Moved out, not copied: a list holds thousands of rows.
    return std::move(*data);
}

Reply Store::reply(const nlohmann::ordered_json& body)
{
    return Reply::json(QByteArray::fromStdString(body.dump()));
}

Reply Store::code(const char* c)
{
    nlohmann::ordered_json body;
    body["code"] = c;
    return reply(body);
}

Reply Store::okData(const nlohmann::ordered_json& data)
{
    nlohmann::ordered_json body;
    // ordered_json keeps insertion order, so "code" is written ahead of "data" in the reply text.
    body["code"] = "ok";
    body["data"] = data;
    return reply(body);
}

// Takes no lock, so the caller must hold it or be seeding. The pointer leads into the m_projects
// vector and may dangle once another project is added; don't keep it beyond the request.
StoreProject* Store::project(const QString& code)
{
    for (auto& p : m_projects)
        if (p.code == code)
            return &p;
    return nullptr;
}

QString Store::decode(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QString Store::encode(const QString& text)
{
    return QString::fromStdString(encode(text.toStdString()));
}

std::string Store::encode(const std::string& utf8)
{
    // fromRawData() does not copy: `bytes` only borrows the memory of `utf8`, which is fine
    // because the encoded result is a new array. Qt leaves '~' as it is by default, so it is named
    // explicitly to be encoded too: "a b~" becomes "a%20b%7E".
    const QByteArray bytes = QByteArray::fromRawData(utf8.data(), qsizetype(utf8.size()));
    return bytes.toPercentEncoding(QByteArray(), QByteArray("~")).toStdString();
}

void Store::setProjectServer(const QString& host, int port)
{
    std::lock_guard lock(m_mutex);
    m_projectHost = host;
    m_projectPort = port;
}

void Store::setAcceptedVersions(const QStringList& versions)
{
    std::lock_guard lock(m_mutex);
    m_versions = versions;
}

void Store::addUser(const StoreUser& user)
{
    std::lock_guard lock(m_mutex);
    m_users.push_back(user);
}

void Store::addProject(const StoreProject& project)
{
    std::lock_guard lock(m_mutex);
    m_projects.push_back(project);
}

// Replaces whatever list stood under the path. The project has to be added first, since an unknown
// code changes nothing and reports nothing.
void Store::setList(const QString& projectCode, const QString& path, const nlohmann::ordered_json& data)
{
    std::lock_guard lock(m_mutex);
    for (auto& p : m_projects)
        if (p.code == projectCode)
            p.lists[path] = data;
}

void Store::attach(TestService& service)
{
    // Called outside the block below because it locks m_mutex itself, and a std::mutex cannot be
    // locked twice by one thread. The ports are read once here, so the service must already have
    // them.
    setProjectServer(TestService::host(), service.port(Listener::Project));
    {
        std::lock_guard lock(m_mutex);
        m_importPort = service.port(Listener::Import);
    }
    // The lambda keeps a plain pointer to this store, which must therefore outlive the service's
    // use of it.
    service.setBackend([this](const LoggedRequest& r) { return handle(r); });
}

int Store::hits(const QByteArray& path) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_hits.find(path);
    return it == m_hits.end() ? 0 : it->second;
}

std::optional<Reply> Store::handle(const LoggedRequest& request)
{
    const QByteArray path = request.path();
    const bool post = request.method == "POST";
    // A POST is read from its body and form-decoded; other methods are read from the query, whose
    // values keep their percent signs and pluses.
    const Params p = parse(post ? request.body : request.query(), post);
    const QByteArray prefix = listenerPrefix(request.listener);
    if (!path.startsWith(prefix))
        return std::nullopt;
    const QString op = QString::fromUtf8(path.mid(prefix.size()));

    // Held until the answer is complete, so requests from several listeners run one after another
    // and a handler may change the store freely.
    std::lock_guard lock(m_mutex);
    // Counted under the full path and before the token check, so a request answered "403" counts
    // as a hit too. A path outside the listener's prefix has already left and is not counted.
    ++m_hits[path];
    const AreaRequest areaRequest { request.listener, op, p };
    // Areas come before the built-in operations: the first one to answer wins, even for an
    // operation named below. The token checks below are not reached then, so an area has to make
    // its own.
    for (const StoreArea& area : storeAreas())
        if (area.handle)
            if (auto answer = area.handle(*this, areaRequest))
                return answer;
    switch (request.listener) {
    case Listener::UserCentre:
        // Handled ahead of the token check, since this is the request that hands the token out.
        if (op == QLatin1String("Login"))
            return login(p);
        if (!userOfToken(get(p, "Token")))
            return code("403");
        if (op == QLatin1String("GetProjectList"))
            return projectList(p);
        if (op == QLatin1String("UpdateOpenProjectTime"))
            return updateOpenTime(p);
        break;
    case Listener::Manage:
        if (!userOfToken(get(p, "Token")))
            return code("403");
        if (op == QLatin1String("ProjectParentList2"))
            return parentList(p);
        if (op == QLatin1String("GetAuth"))
            return auth(p);
        if (op == QLatin1String("ProjectDevelopInfo"))
            return developInfo(p);
        if (op == QLatin1String("NotesFolderList"))
            return list(op, p);
        return treeRequest(op, p);
    case Listener::Project:
    case Listener::Import: {
        // For these requests the key of the list depends on the parameters as well as on the
        // operation, so list() looks under the returned path instead of `op`.
        if (const auto keyed = gridPagesListPath(op, p)) {
            if (!userOfToken(get(p, "Token")))
                return code("403");
            return list(*keyed, p);
        }
        static const QStringList lists { QStringLiteral("DatabaseList"),
            QStringLiteral("InterfacesFolderList"), QStringLiteral("DataDictionaryList"),
            QStringLiteral("ErrorCodeList"), QStringLiteral("PromptList"),
            QStringLiteral("RequirementFolderList") };
        // Operations that aren't plain lists go to treeRequest() before the token check that
        // follows.
        if (!lists.contains(op))
            return treeRequest(op, p);
        if (!userOfToken(get(p, "Token")))
            return code("403");
        return list(op, p);
    }
    }
    return std::nullopt;
}

const StoreUser* Store::userOfToken(const QString& token) const
{
    // A token can be known and still give null: acceptToken() does not check that its login name
    // belongs to a user. The pointer leads into m_users and may dangle after addUser().
    const auto it = m_tokens.find(token);
    if (token.isEmpty() || it == m_tokens.end())
        return nullptr;
    for (const auto& u : m_users)
        if (u.loginName == it->second)
            return &u;
    return nullptr;
}

QString Store::now()
{
    // A clock that only moves forward, one second per stamp, so that the
    // order of openings is the order of stamps.
    ++m_clock;
    // Both parts are padded to two digits so that projectRows() can compare stamps as text. With
    // m_clock at 61 the time reads 09:01:01.
    return QStringLiteral("2024-05-01 09:%1:%2")
        .arg(m_clock / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(m_clock % 60, 2, 10, QLatin1Char('0'));
}

Reply Store::login(const Params& p)
{
    const QString name = get(p, "LoginName");
    const StoreUser* user = nullptr;
    for (const auto& u : m_users)
        if (u.loginName == name)
            user = &u;
    // The order of the checks decides which refusal the client sees: version, then user, then
    // password, and the account's own code last. A disabled user with a wrong password therefore
    // gets "002", not "006".
    if (!m_versions.contains(get(p, "Version")))
        return code("995");
    if (!user)
        return code("004");
    if (user->password != get(p, "PasswordSalt"))
        return code("002");
    if (user->loginCode != QLatin1String("001"))
        return code(user->loginCode.toLatin1().constData());
    // With no sessions yet, a login as "ann" gets "token-1-ann" and her next one "token-2-ann".
    // The first stays valid, since logging in again removes nothing.
    const QString token = QStringLiteral("token-%1-%2")
                              .arg(m_tokens.size() + 1)
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(name)));
    m_tokens[token] = name;
    nlohmann::ordered_json body;
    // Success is "001" here, in projectList() and in auth(), but "ok" in parentList(),
    // developInfo() and list().
    body["code"] = "001";
    body["data"]["Token"] = s(token);
    body["data"]["UserName"] = s(user->userName);
    return reply(body);
}

nlohmann::ordered_json Store::projectRows(const QString& user) const
{
    // The project opened last comes first; never opened ones follow in the
    // order they were added.
    std::vector<const StoreProject*> mine;
    for (const auto& p : m_projects)
        if (p.members.count(user))
            mine.push_back(&p);
    // A project the user never opened yields an empty text, which is less than any stamp and so
    // sorts last in the descending order. The stable sort keeps such projects in the order they
    // were added.
    auto openTime = [&user](const StoreProject* p) {
        const auto it = p->openTimes.find(user);
        return it == p->openTimes.end() ? QString() : it->second;
    };
    std::stable_sort(mine.begin(), mine.end(),
        [&](const StoreProject* a, const StoreProject* b) { return openTime(a) > openTime(b); });
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const StoreProject* p : mine) {
        nlohmann::ordered_json row;
        row["ProjectName"] = s(encode(p->name));
        row["ProjectCreatetime"] = s(p->createTime);
        row["ProjectCode"] = s(p->code);
        row["IP"] = s(m_projectHost);
        row["Port"] = s(QString::number(m_projectPort));
        row["OpenTime"] = s(openTime(p));
        rows.push_back(row);
    }
    return rows;
}

Reply Store::projectList(const Params& p)
{
    nlohmann::ordered_json body;
    body["code"] = "001";
    // The list stands under "rows" here, not under "data" as in the other replies.
    body["rows"] = projectRows(get(p, "LoginName"));
    return reply(body);
}

Reply Store::updateOpenTime(const Params& p)
{
    const QString user = get(p, "LoginName");
    // An unknown project, or one the user is no member of, is not stamped, yet the reply is still
    // the full list. After a successful stamp the project just opened heads it.
    for (auto& project : m_projects)
        if (project.code == get(p, "ProjectCode") && project.members.count(user))
            project.openTimes[user] = now();
    return projectList(p);
}

Reply Store::parentList(const Params& p)
{
    nlohmann::ordered_json body;
    body["code"] = "ok";
    body["data"] = nlohmann::ordered_json::array();
    for (const auto& project : m_projects) {
        if (project.code != get(p, "projectid"))
            continue;
        // Rows follow the order of parentCodes. A code without a matching project gives no row,
        // and an unknown "projectid" gives an empty list with "ok".
        for (const QString& parentCode : project.parentCodes)
            for (const auto& parent : m_projects)
                if (parent.code == parentCode) {
                    nlohmann::ordered_json row;
                    row["projectparentid"] = s(parent.code);
                    row["projectparentname"] = s(encode(parent.name));
                    row["IP"] = s(m_projectHost);
                    row["Port"] = s(QString::number(m_importPort));
                    body["data"].push_back(row);
                }
    }
    return reply(body);
}

Reply Store::auth(const Params& p)
{
    // Not null here: handle() has checked the same token under the same lock. A new caller would
    // have to make that check first.
    const StoreUser* user = userOfToken(get(p, "Token"));
    nlohmann::ordered_json body;
    body["code"] = "001";
    nlohmann::ordered_json row;
    row["CreatePage"] = s(user->createPage);
    row["QzBussiness"] = s(user->qzBussiness);
    row["NotesPublic"] = s(user->notesPublic);
    body["data"] = nlohmann::ordered_json::array({ row });
    return reply(body);
}

Reply Store::developInfo(const Params& p)
{
    for (const auto& project : m_projects) {
        if (project.code != get(p, "projectid"))
            continue;
        // A user who isn't a member gets the same "212" as a request for an unknown project.
        const auto member = project.members.find(get(p, "LoginName"));
        if (member == project.members.end())
            break;
        nlohmann::ordered_json body;
        body["code"] = "ok";
        body["Funcs"] = s(member->second);
        nlohmann::ordered_json row;
        // Encoding covers the separating commas as well, so "a,b" is sent as "a%2Cb" and the
        // client must decode before it splits.
        row["DevelopIPs"] = s(QString::fromLatin1(QUrl::toPercentEncoding(project.developIps)));
        row["DevelopSvn"] = s(QString::fromLatin1(QUrl::toPercentEncoding(project.developSvn)));
        row["DevelopGit"] = s(QString::fromLatin1(QUrl::toPercentEncoding(project.developGit)));
        body["data"] = nlohmann::ordered_json::array({ row });
        return reply(body);
    }
    return code("212");
}

Reply Store::list(const QString& path, const Params& p)
{
    for (const auto& project : m_projects) {
        if (project.code != get(p, "projectid"))
            continue;
        // Written out where it stands: copying a list of thousands of rows
        // into a reply object first took longer than writing it.
        const auto it = project.lists.find(path);
        // A project without this list answers "ok" with an empty array; only an unknown project
        // can lead to "212". The text is joined by hand below, which stays valid JSON because
        // dump() supplies a complete value.
        const std::string data = it == project.lists.end() ? std::string("[]") : it->second.dump();
        return Reply::json("{\"code\":\"ok\",\"data\":" + QByteArray::fromStdString(data) + '}');
    }
    // The notes areas other than a project's own have no folders here.
    if (path == QLatin1String("NotesFolderList")) {
        nlohmann::ordered_json body;
        body["code"] = "ok";
        body["data"] = nlohmann::ordered_json::array();
        return reply(body);
    }
    return code("212");
}

} // namespace testservice
