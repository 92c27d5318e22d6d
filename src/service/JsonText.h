#pragma once

#include <QString>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

// Reading reply members as the windows show them: a member "as text" is a JSON
// string, or a number's decimal text.

// True, with the text in `out`, when `value` is a string or a number.
bool jsonTextOf(const nlohmann::ordered_json* value, QString& out);

// The same text as UTF-8 bytes, for writers that turn large replies into
// files without a detour through QString: a string's own bytes, or a number's
// decimal text kept in `scratch`. False, with `out` empty, for anything else.
// `out` lives as long as `value` and `scratch` do.
bool jsonUtf8Of(const nlohmann::ordered_json* value, std::string& scratch, std::string_view& out);

// Member `key` of `object` as text; missing, null and other kinds (and an
// `object` that is no object) read as the empty text.
QString jsonText(const nlohmann::ordered_json& object, const char* key);

// Member `key` of `owner` when it is an array (a reply's "data", a
// database's "tables"); null when the owner is absent or no object, or the
// member is missing or no array.
nlohmann::ordered_json* jsonArray(nlohmann::ordered_json* owner, const char* key);

// Member `key` of `object` as text, percent-decoded as the service's user
// texts are (the empty text when malformed).
QString jsonDecoded(const nlohmann::ordered_json& object, const char* key);

// A text the service keeps as the client encoded it (a dynamic dictionary's
// name field), as the windows show it: decoded when it is exactly what
// encoding its decoded form gives; a text no encoding gives (stored as typed
// by some other road) as it is.
QString decodedWhenEncoded(const QString& stored);
