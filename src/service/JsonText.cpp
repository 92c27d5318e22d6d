#include "service/JsonText.h"

#include "service/UnitFunction.h"

bool jsonTextOf(const nlohmann::ordered_json* value, QString& out)
{
    if (!value)
        return false;
    if (value->is_string()) {
        out = QString::fromStdString(value->get_ref<const std::string&>());
        return true;
    }
    if (value->is_number_integer()) {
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
