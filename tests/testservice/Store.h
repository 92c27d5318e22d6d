#pragma once

#include "testservice/TestService.h"

#include <QString>
#include <QStringList>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

// A stateful in-memory service behind the test service's listeners: users,
// the projects they may open, rights, develop addresses and the design lists
// of each project, answered with the reply shapes the client reads.
namespace testservice {

struct StoreUser {
    QString loginName;
    QString password;
    QString userName;
    // What a login with the right password answers: "001", or the refusals
    // "006" (disabled) and "022" (no rights assigned yet).
    QString loginCode = QStringLiteral("001");
    // Global rights ("1" grants).
    QString createPage;
    QString qzBussiness;
    QString notesPublic;
};

struct StoreProject {
    QString code;
    QString name; // plain; sent percent-encoded
    QString createTime;
    QString developIps; // comma-separated; sent URL-encoded
    QString developSvn;
    QString developGit;
    QStringList parentCodes; // projects this one imports from
    std::map<QString, QString> members; // login name -> rights text
    std::map<QString, QString> openTimes; // login name -> last opening time
    // The design lists by operation path ("DatabaseList", ...): each the
    // "data" array of its reply.
    std::map<QString, nlohmann::ordered_json> lists;
};

class Store {
public:
    Store();

    // The host and port that the project rows name as the projects' server.
    void setProjectServer(const QString& host, int port);
    // Versions the login accepts; another gets "995".
    void setAcceptedVersions(const QStringList& versions);

    void addUser(const StoreUser& user);
    void addProject(const StoreProject& project);
    // The "data" array of one of the project's design lists.
    void setList(const QString& projectCode, const QString& path, const nlohmann::ordered_json& data);

    // Answers a request it knows; nullopt for any other path.
    std::optional<Reply> handle(const LoggedRequest& request);
    // Plugs the store in behind `service`'s scripts and names the service's
    // project listener as every project's server and its import listener as
    // every parent project's.
    void attach(TestService& service);

    // How many times a path was answered (e.g. "/tarnwick/DatabaseList").
    int hits(const QByteArray& path) const;

    // Percent-encoding of UTF-8 text as the client sends names.
    static QString encode(const QString& text);
    static std::string encode(const std::string& utf8);
    // The reverse of the client's encoding of names ("+" for a blank, %XX);
    // text that is not percent-encoded comes back as it is.
    static QString decode(const QString& text);

    // For the areas (StoreArea.h): call from an area's handler, where the lock
    // is held, or from its seed.
    using Params = std::map<QString, QString>;
    static QString param(const Params& p, const char* key);
    // A member as text: a string, or an integer's decimal text; else empty.
    static QString member(const nlohmann::ordered_json& object, const char* key);
    // The rows of a batch list's "insertList" (the list percent-encoded
    // once); nullopt when it is no JSON object with a "data" array.
    static std::optional<nlohmann::ordered_json> insertRows(const Params& p);
    static Reply reply(const nlohmann::ordered_json& body);
    // {"code": c}
    static Reply code(const char* c);
    // {"code": "ok", "data": data}
    static Reply okData(const nlohmann::ordered_json& data);
    // The user the request's "Token" names, or null.
    const StoreUser* userOf(const Params& p) const { return userOfToken(param(p, "Token")); }
    const StoreUser* userOfToken(const QString& token) const;
    // The sessions: token -> login name. The demo program keeps them across
    // its restarts, so a running client stays logged in.
    const std::map<QString, QString>& tokens() const { return m_tokens; }
    void acceptToken(const QString& token, const QString& loginName) { m_tokens[token] = loginName; }
    StoreProject* project(const QString& code);
    // The project the request's "projectid" names, or null.
    StoreProject* projectOf(const Params& p) { return project(param(p, "projectid")); }
    std::vector<StoreProject>& projects() { return m_projects; }
    std::vector<StoreUser>& users() { return m_users; }
    // A fresh id for a created item, as decimal text; never one the demo uses.
    QString newId() { return QString::number(++m_lastId); }
    // A time stamp later than every earlier one.
    QString now();
    // Lists that belong to no project (the business library), by name.
    std::map<QString, nlohmann::ordered_json> sharedLists;

private:
    Reply login(const Params& p);
    Reply projectList(const Params& p);
    Reply updateOpenTime(const Params& p);
    Reply parentList(const Params& p);
    Reply auth(const Params& p);
    Reply developInfo(const Params& p);
    Reply list(const QString& path, const Params& p);
    // Moves, deletes and baselines of the tree items (StoreTrees.cpp).
    std::optional<Reply> treeRequest(const QString& op, const Params& p);
    nlohmann::ordered_json projectRows(const QString& user) const;

    mutable std::mutex m_mutex;
    QString m_projectHost = QStringLiteral("localhost");
    int m_projectPort = 8080;
    // The second project server, which the parent projects' rows name.
    int m_importPort = 8080;
    QStringList m_versions { QStringLiteral("5.3.6") };
    std::vector<StoreUser> m_users;
    std::vector<StoreProject> m_projects;
    std::map<QString, QString> m_tokens; // token -> login name
    std::map<QByteArray, int> m_hits;
    int m_clock = 0;
    int m_lastId = 900000;
};

// A text as the JSON library holds it; a text as the store keeps it.
inline std::string s(const QString& text)
{
    return text.toStdString();
}
inline std::string enc(const char* text)
{
    return Store::encode(QString::fromUtf8(text)).toStdString();
}

} // namespace testservice
