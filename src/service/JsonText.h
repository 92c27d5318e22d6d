#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// Reading reply members as the windows show them: a member "as text" is a JSON
// string, or a number's decimal text.

// True, with the text in `out`, when `value` is a string or a number.
bool jsonTextOf(const nlohmann::ordered_json* value, QString& out);

// Member `key` of `object` as text; missing, null and other kinds (and an
// `object` that is no object) read as the empty text.
QString jsonText(const nlohmann::ordered_json& object, const char* key);

// Member `key` of `object` as text, percent-decoded as the service's user
// texts are (the empty text when malformed).
QString jsonDecoded(const nlohmann::ordered_json& object, const char* key);
