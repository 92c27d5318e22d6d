/*
 * Builds the inputs and expected texts that the code generation tests use: field objects and list
 * replies made in memory, and files read from the test data folder. A field record is filled by
 * passing the fieldJson object through the program's own asignValue, so a record and a reply made
 * from the same arguments agree. Both readers of parsed data go through dataFile, where a file
 * that cannot be opened becomes empty bytes and not an error.
 */
#include "CodegenTestSupport.h"

#include "common/TestSupport.h"
#include "service/UnitFunction.h"

#include <QFile>
#include <QStringList>

namespace codegentest {

nlohmann::ordered_json fieldJson(const QString& code, const QString& datatype,
    std::initializer_list<const char*> flags, const QString& name, const QString& dictionarycode)
{
    const TFormFunction fn;
    // An empty name falls back to the code followed by 名, so "id" becomes "id名" before encoding.
    nlohmann::ordered_json f = {
        { "code", code.toStdString() },
        { "name", fn.encodeChineseStr(name.isEmpty() ? code + QStringLiteral("名") : name).toStdString() },
        { "datatype", datatype.toStdString() },
        { "length", "" },
        { "precisions", "" },
        { "defaultvalue", "" },
        { "comment", "" },
        { "mutiselectcondition", "" },
        { "filtercondition", "" },
        { "dictionarycode", fn.encodeChineseStr(dictionarycode).toStdString() },
    };
    for (const char* flag : { "primarykey", "notnull", "isrealkey", "isaddone", "iscreatetime",
             "isupdatetime", "checkduplication", "checkbykey", "isstatus", "ischinese", "isfilter", "isorder",
             "iscreateuser", "isupdateuser", "isnew", "isupdate", "isdelete", "islist", "isinfo",
             "ismutiselect", "isnew2", "isupdate2", "islist2" })
        f[flag] = "N";
    // Must run after the "N" defaults to override them; a flag not listed above is added as a new
    // member.
    for (const char* flag : flags)
        f[flag] = "Y";
    return f;
}

FField field(const QString& code, const QString& datatype, std::initializer_list<const char*> flags,
    const QString& name, const QString& dictionarycode)
{
    FField ff;
    TFormFunction().asignValue(fieldJson(code, datatype, flags, name, dictionarycode), ff);
    return ff;
}

nlohmann::ordered_json fieldsReply(std::initializer_list<nlohmann::ordered_json> fields)
{
    nlohmann::ordered_json reply = { { "code", "ok" }, { "data", nlohmann::ordered_json::array() } };
    for (const auto& f : fields)
        reply["data"].push_back(f);
    return reply;
}

QByteArray dataFile(const QString& name)
{
    QFile f(testsupport::dataDir() + QStringLiteral("/codegen/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

nlohmann::ordered_json dataJson(const QString& name)
{
    const QByteArray bytes = dataFile(name);
    // With exceptions turned off, malformed or empty bytes give a discarded value instead of a
    // throw.
    return nlohmann::ordered_json::parse(bytes.cbegin(), bytes.cend(), nullptr, false);
}

std::map<QString, QString> readTextsFile(const QString& name)
{
    std::map<QString, QString> out;
    QStringList lines = QString::fromUtf8(dataFile(name)).split(QLatin1Char('\n'));
    // The file's final newline leaves one empty element, which would otherwise add a CR LF to the
    // last entry.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString* current = nullptr;
    bool first = true;
    bool continued = false;
    for (QString line : lines) {
        if (line.startsWith(QLatin1String("=== "))) {
            // Map nodes do not move, so the pointer survives later insertions.
            current = &out[line.mid(4)];
            first = true;
            continued = false;
            continue;
        }
        if (current == nullptr)
            continue;
        if (!first && !continued)
            *current += QLatin1String("\r\n");
        first = false;
        continued = line.endsWith(QLatin1Char('\\'));
        if (continued)
            line.chop(1);
        line.replace(QLatin1String("\\t"), QLatin1String("\t"));
        line.replace(QLatin1String("\\r"), QLatin1String("\r"));
        *current += line;
    }
    return out;
}

} // namespace codegentest
