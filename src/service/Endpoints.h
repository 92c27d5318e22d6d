#pragma once

#include "service/Workspace.h"

#include <QString>
#include <initializer_list>
#include <vector>

// The declarative description of every service operation: where it goes, what
// it sends and what it keeps of the reply. One request frame (TFormHttp) reads
// these rows; the named operations of TFormHttp only pass their arguments.
namespace endpoints {

enum class Verb { Get, Post };

enum class Server { UserCentre, Manage, Project, Import };

// The keys that lead every request.
enum class Fixed {
    TokenTerminalProject, // Token, TerminalSource, projectid
    TokenTerminal, // Token, TerminalSource
    TerminalOnly, // TerminalSource (the login)
};

// What the frame keeps of a reply once its code is known.
enum class Rule {
    Code, // nothing
    Cache, // the whole reply on the success code, none on another code
    NewId, // "id" as an integer on the success code
    Move, // "newOrderNumber" as an integer into newOrderNumber on "ok"
    IdLookup, // integer result: `member` on "ok", -1 otherwise
    RawBody, // the reply body itself is the result; nothing parsed
    Login, // the login fields and the configuration key "user"
    Auth, // the three rights fields
    DevelopInfo, // the rights text and the develop addresses
    FirstDataId, // "interfaceid" of the first "data" element, as text, on "ok"
    MemberText, // `member` as text whatever the code
};

// Where a key's value comes from: an argument index, or a workspace field.
constexpr int kUserId = -1;
constexpr int kProjectId = -2;

struct Key {
    const char* name;
    int source; // argument index, kUserId or kProjectId
    bool dagger = false; // passed through encodeChineseStr first
};

struct Endpoint {
    const char* name = "";
    int argc = 0;
    Verb verb = Verb::Post;
    Server server = Server::Project;
    const char* path = "";
    Fixed fixed = Fixed::TokenTerminalProject;
    int projectidSource = kProjectId; // source of the fixed projectid
    std::vector<Key> keys;
    int timeoutMs = 5000;
    bool readsClientId = false;
    const char* success = "ok";
    Rule rule = Rule::Code;
    JsonRef Workspace::*cache = nullptr; // null: the caller's own variable
    int Workspace::*id = nullptr;
    const char* member = "";

    // Chained setters for the table.
    Endpoint& at(Server s);
    Endpoint& via(const char* p);
    Endpoint& lead(Fixed f);
    Endpoint& projectFrom(int source);
    Endpoint& timeout(int ms);
    Endpoint& clientId();
    Endpoint& succeedsOn(const char* code);
    Endpoint& keeps(JsonRef Workspace::*field);
    Endpoint& keepsInCaller();
    Endpoint& newId(int Workspace::*field);
    Endpoint& moves();
    Endpoint& lookup(const char* m);
    Endpoint& raw();
    Endpoint& yields(Rule r, const char* m = "");
};

// All operations, in the order of the service client.
const std::vector<Endpoint>& all();

// The operation named `name`; nullptr when there is none.
const Endpoint* find(const QString& name);

} // namespace endpoints
