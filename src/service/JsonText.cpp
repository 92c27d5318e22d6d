/*
 * Turns members of parsed JSON replies into text and finds arrays in them. jsonTextOf decides
 * which kinds count as text, jsonText adds the member lookup and jsonDecoded the percent-decoding;
 * jsonUtf8Of makes the same choice without building a QString.
 */
#include "service/JsonText.h"

#include "service/UnitFunction.h"

#include <charconv>

bool jsonTextOf(const nlohmann::ordered_json* value, QString& out)
{
    if (!value)
        return false;
    if (value->is_string()) {
        out = QString::fromStdString(value->get_ref<const std::string&>());
        return true;
    }
    if (value->is_number_integer()) {
        // Unsigned values are read as quint64, so one above the signed maximum, such as
        // 18446744073709551615, does not turn negative.
        out = value->is_number_unsigned() ? QString::number(value->get<quint64>())
                                          : QString::number(value->get<qint64>());
        return true;
    }
    if (value->is_number_float()) {
        out = QString::fromStdString(value->dump());
        return true;
    }
    return false;
}

bool jsonUtf8Of(const nlohmann::ordered_json* value, std::string& scratch, std::string_view& out)
{
    out = {};
    if (!value)
        return false;
    if (value->is_string()) {
        out = value->get_ref<const std::string&>();
        return true;
    }
    if (value->is_number_integer()) {
        // The longest 64-bit value takes 20 characters, sign included, so the conversion cannot
        // run out of room.
        char buffer[24];
        const auto end = value->is_number_unsigned()
            ? std::to_chars(buffer, buffer + sizeof buffer, value->get<quint64>()).ptr
            : std::to_chars(buffer, buffer + sizeof buffer, value->get<qint64>()).ptr;
        scratch.assign(buffer, end);
        out = scratch;
        return true;
    }
    if (value->is_number_float()) {
        scratch = value->dump();
        out = scratch;
        return true;
    }
    return false;
}

nlohmann::ordered_json* jsonArray(nlohmann::ordered_json* owner, const char* key)
{
    if (!owner || !owner->is_object())
        return nullptr;
    const auto it = owner->find(key);
    return it != owner->end() && it->is_array() ? &*it : nullptr;
}

QString jsonText(const nlohmann::ordered_json& object, const char* key)
{
    if (!object.is_object())
        return {};
    const auto it = object.find(key);
    QString out;
    if (it != object.end())
        jsonTextOf(&*it, out);
    return out;
}

QString jsonDecoded(const nlohmann::ordered_json& object, const char* key)
{
    return TFormFunction().decodeChineseStr(jsonText(object, key));
}

QString decodedWhenEncoded(const QString& stored)
{
    const TFormFunction f;
    const QString decoded = f.decodeChineseStr(stored);
    // Encoding writes a blank as "+", so "a+b" survives the round trip and is shown as "a b",
    // while "a b" re-encodes to "a+b" and is returned unchanged.
    return f.encodeChineseStr(decoded) == stored ? decoded : stored;
}
