#include "codegen/FieldList.h"

#include "service/UnitFunction.h"

std::vector<FField> fieldList(const nlohmann::ordered_json* reply)
{
    std::vector<FField> out;
    if (reply == nullptr || !reply->is_object())
        return out;
    const auto data = reply->find("data");
    if (data == reply->end() || !data->is_array())
        return out;
    const TFormFunction fn;
    out.resize(data->size());
    for (std::size_t i = 0; i < data->size(); ++i)
        fn.asignValue((*data)[i], out[i]);
    return out;
}

std::vector<Replacement> tableReplacements(const QString& tableCode_real, const QString& tableCode_big,
    const QString& tableCode_low, const QString& tableName)
{
    return { { QStringLiteral("@tableCode_real@"), tableCode_real },
        { QStringLiteral("@tableCode_big@"), tableCode_big },
        { QStringLiteral("@tableCode_low@"), tableCode_low }, { QStringLiteral("@tableName@"), tableName } };
}

QString firstNonJavaFieldCode(const std::vector<FField>& fields, bool lowerCased)
{
    for (const FField& ff : fields)
        if (!isJavaName(lowerCased ? asciiLower(ff.sCode) : ff.sCode))
            return ff.sCode.isNull() ? QStringLiteral("") : ff.sCode;
    return {};
}

QString firstNonServletFieldCode(const std::vector<FField>& fields)
{
    for (const FField& ff : fields)
        if (!isJavaName(ff.sCode) || isServletLocalName(ff.sCode))
            return ff.sCode.isNull() ? QStringLiteral("") : ff.sCode;
    return {};
}
