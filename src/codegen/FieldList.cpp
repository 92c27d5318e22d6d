/*
 * Turns a parsed field list reply into FField records and tests them before code is generated from
 * them. fieldList supplies the records that the other checks take. The clash check needs
 * scannedTemplate first: its filled texts are the sources that firstClashingFieldCode scans for
 * names.
 */
#include "codegen/FieldList.h"

#include "codegen/JavaNames.h"
#include "service/UnitFunction.h"

#include <QSet>

#include <algorithm>

std::vector<FField> fieldList(const nlohmann::ordered_json* reply)
{
    std::vector<FField> out;
    if (reply == nullptr || !reply->is_object())
        return out;
    const auto data = reply->find("data");
    if (data == reply->end() || !data->is_array())
        return out;
    const TFormFunction fn;
    // Sizing first lets asignValue fill the records in place, so out[i] stays the field of data
    // element i.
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
    // A null code fails isJavaName as an empty one does, but a null result means that no field
    // failed, so it is returned as a non-null empty text.
    for (const FField& ff : fields)
        if (!isJavaName(lowerCased ? asciiLower(ff.sCode) : ff.sCode))
            return ff.sCode.isNull() ? QStringLiteral("") : ff.sCode;
    return {};
}

QString firstUncheckableFieldCode(const std::vector<FField>& fields)
{
    for (const FField& ff : fields) {
        const bool filledByServlet = ff.iscreatetime || ff.isupdatetime || ff.iscreateuser || ff.isupdateuser;
        // A key with isaddone set does not count as read on its own; with isnew or isupdate also
        // set it does.
        const bool read = ff.isnew || ff.isupdate || (ff.isrealkey && !ff.isaddone);
        if (ff.checkduplication && !read && !filledByServlet)
            return ff.sCode.isNull() ? QStringLiteral("") : ff.sCode;
    }
    return {};
}

bool hasKeyField(const std::vector<FField>& fields)
{
    for (const FField& ff : fields)
        if (ff.isrealkey)
            return true;
    return false;
}

bool hasPrimaryKeyField(const std::vector<FField>& fields)
{
    return primaryKeyFieldCount(fields) > 0;
}

int primaryKeyFieldCount(const std::vector<FField>& fields)
{
    return int(std::count_if(fields.begin(), fields.end(), [](const FField& ff) { return ff.isPrimarykey; }));
}

QString scannedTemplate(const QString& model, const std::vector<Replacement>& replacements)
{
    // Marking comes before filling, so only names standing in the template get marks, not those
    // the replacements bring in.
    return fillText(javaMarkFieldReads(getPageFile(model)), replacements);
}

QString firstClashingFieldCode(const std::vector<FField>& fields, const QStringList& sources)
{
    // Names from all sources are pooled first, so the answer follows the order of the fields, not
    // that of the sources.
    QSet<QString> clashing;
    for (const QString& source : sources)
        for (const QString& name : javaClashingNames(source))
            clashing.insert(name);
    for (const FField& ff : fields)
        if (clashing.contains(ff.sCode))
            return ff.sCode;
    return {};
}
