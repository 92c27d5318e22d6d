// The store's answers to the field grid editor, the value-source picker, the
// test-data editor and generator and the batch field setup: whole field and
// test-data lists replaced from batch lists, value sources and flags set
// across tables, and the value pools read from test data and dictionaries;
// its demo data is the order items' fields and test records.
#include "testservice/DemoOrderItems.h"
#include "testservice/StoreArea.h"

namespace testservice {
namespace field_batch_area {

using Json = nlohmann::ordered_json;
using Params = Store::Params;

// Every table of the project: (table element, its field list).
template <typename F> void forEachTable(StoreProject& project, F f)
{
    // A project without a database list has no tables, and the callback is then not called.
    Json& dbs = project.lists[QStringLiteral("DatabaseList")];
    if (!dbs.is_array())
        return;
    for (Json& db : dbs) {
        // Testing contains first matters: indexing a missing tables member would add a null one to
        // the stored database.
        if (!db.is_object() || !db.contains("tables") || !db["tables"].is_array())
            continue;
        for (Json& table : db["tables"]) {
            // The callback gets references to the stored table and list, so what it writes stays
            // in the project. A table without fields gets an empty list, which spares callbacks
            // the type check.
            Json& fields = project.lists[QStringLiteral("FieldsList/") + Store::member(table, "tableid")];
            if (!fields.is_array())
                fields = Json::array();
            f(table, fields);
        }
    }
}

// The walk cannot stop early, so found is or-ed with its earlier value; a plain assignment would
// let a later table erase the hit.
bool hasTable(StoreProject& project, const QString& tableId)
{
    bool found = false;
    forEachTable(
        project, [&](Json& table, Json&) { found = found || Store::member(table, "tableid") == tableId; });
    return found;
}

// The members of a field row after its id, in the order FieldsList answers them.
const char* const kFieldMembers[] = { "code", "name", "datatype", "length", "precisions", "primarykey",
    "notnull", "defaultvalue", "comment", "isrealkey", "isaddone", "iscreatetime", "isupdatetime",
    "checkduplication", "checkbykey", "isstatus", "ischinese", "isfilter", "isorder", "iscreateuser",
    "isupdateuser", "isnew", "isupdate", "isdelete", "islist", "isinfo", "ismutiselect",
    "mutiselectcondition", "filtercondition", "dictionarycode", "isnew2", "isupdate2", "islist2" };

// The batch replaces the table's fields and gives each row a new id, so ids held from before no
// longer match. The list is built aside and stored last: an unknown table (212) or unreadable rows
// (999) leave the old fields in place.
Reply fieldsNewMuti(Store& store, StoreProject& project, const Params& p)
{
    const QString tableId = Store::param(p, "tableid");
    if (!hasTable(project, tableId))
        return Store::code("212");
    const auto rows = Store::insertRows(p);
    if (!rows)
        return Store::code("999");
    Json fields = Json::array();
    // Taken once, so all rows of a batch share one updatetime.
    const QString now = store.now();
    for (const Json& r : *rows) {
        Json field { { "id", s(store.newId()) } };
        for (const char* key : kFieldMembers) {
            const QString text = Store::member(r, key);
            // Only name and comment are stored encoded; the other members stay plain text. qstrcmp
            // returns 0 for equal strings, hence the negation.
            const bool encoded = !qstrcmp(key, "name") || !qstrcmp(key, "comment");
            field[key] = s(encoded ? Store::encode(text) : text);
        }
        field["updatetime"] = s(now);
        fields.push_back(field);
    }
    project.lists[QStringLiteral("FieldsList/") + tableId] = fields;
    return Store::code("ok");
}

// Sets the value source on fields of all tables whose code equals the given one or whose decoded
// name contains the given text. A name of "user" hits both "user" and "user name", while a code
// has to match whole. An empty value empties dictionarycode, and no match still answers ok.
Reply multiSetupFieldValue(StoreProject& project, const Params& p)
{
    const QString code = Store::param(p, "code");
    const QString name = Store::decode(Store::param(p, "name"));
    const QString value = Store::param(p, "value");
    forEachTable(project, [&](Json&, Json& fields) {
        for (Json& f : fields) {
            const bool byCode = !code.isEmpty() && Store::member(f, "code") == code;
            // The isEmpty test is essential: contains() is true for an empty string, so a request
            // by code alone would otherwise change every field. Names are stored encoded and must
            // be decoded before a partial match.
            const bool byName = !name.isEmpty() && Store::decode(Store::member(f, "name")).contains(name);
            if (byCode || byName)
                f["dictionarycode"] = s(value);
        }
    });
    return Store::code("ok");
}

// Replaces the table's test data with one flat list of cells. Two records with id and sex become
// id, sex, id, sex, so the order of the cells is all that shows where a record ends.
Reply dbTestDataNewMuti(StoreProject& project, const Params& p)
{
    const QString tableId = Store::param(p, "tableid");
    if (!hasTable(project, tableId))
        return Store::code("212");
    const auto rows = Store::insertRows(p);
    if (!rows)
        return Store::code("999");
    Json cells = Json::array();
    // Rows that are not objects are skipped. A value that is not a string, such as the number 5,
    // is stored as an encoded empty text, though its cell remains.
    for (const Json& r : *rows)
        if (r.is_object())
            for (const auto& [key, value] : r.items())
                cells.push_back({ { "fieldname", key },
                    { "fieldvalue",
                        s(Store::encode(value.is_string() ? QString::fromStdString(value.get<std::string>())
                                                          : QString())) } });
    project.lists[QStringLiteral("DbTestDataList/") + tableId] = cells;
    return Store::code("ok");
}

// Collects one column of test data by table code. Tables in different databases may share a code,
// and then all of them contribute. An unknown table or field gives an empty array, not an error.
Reply createTestFromTable(StoreProject& project, const Params& p)
{
    const QString tableCode = Store::param(p, "tablecode");
    const QString fieldName = Store::param(p, "fieldname");
    Json out = Json::array();
    forEachTable(project, [&](Json& table, Json&) {
        if (Store::member(table, "tablecode") != tableCode)
            return;
        const Json& cells
            = project.lists[QStringLiteral("DbTestDataList/") + Store::member(table, "tableid")];
        if (!cells.is_array())
            return;
        // The stored values are already encoded, so they are passed on as they are; encoding them
        // again would garble them for the reader.
        for (const Json& c : cells)
            if (Store::member(c, "fieldname") == fieldName)
                out.push_back({ { "fieldvalue", c.value("fieldvalue", std::string()) } });
    });
    return Store::okData(out);
}

// The request gives a dictionary code, but value lists are keyed by id, so the dictionary is
// looked up first. Value codes are encoded on the way out, so both value pools answer encoded
// texts.
Reply createTestFromDictionary(StoreProject& project, const Params& p)
{
    Json out = Json::array();
    const Json& dictionaries = project.lists[QStringLiteral("DataDictionaryList")];
    if (dictionaries.is_array())
        for (const Json& d : dictionaries) {
            if (Store::member(d, "code") != Store::param(p, "datadictionaryCode"))
                continue;
            const Json& values = project.lists[QStringLiteral("DataDictionaryValueList/")
                + Store::member(d, "datadictionaryid")];
            if (values.is_array())
                for (const Json& v : values)
                    out.push_back({ { "code", s(Store::encode(Store::member(v, "code"))) } });
        }
    return Store::okData(out);
}

// Switches flags on for the chosen tables; words not listed leave their flags as they were, and
// nothing is set back to N. With changevar "New|List", each field gets isnew and islist.
Reply tableMultiSetup(StoreProject& project, const Params& p)
{
    static const std::pair<const char*, const char*> flags[] = { { "New", "isnew" }, { "Update", "isupdate" },
        { "Info", "isinfo" }, { "List", "islist" }, { "List2", "islist2" } };
    // Splitting into whole words keeps List from also setting islist2. Empty parts are dropped, so
    // a trailing separator does no harm.
    const QStringList words = Store::param(p, "changevar").split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const bool all = Store::param(p, "type") == QLatin1String("all");
    const QStringList tables = Store::param(p, "tables").split(QLatin1Char(','), Qt::SkipEmptyParts);
    forEachTable(project, [&](Json& table, Json& fields) {
        // With type all the tables parameter is ignored; otherwise it holds table ids, not codes.
        if (!all && !tables.contains(Store::member(table, "tableid")))
            return;
        for (Json& f : fields)
            for (const auto& [word, flag] : flags)
                if (words.contains(QLatin1String(word)))
                    f[flag] = "Y";
    });
    return Store::code("ok");
}

std::optional<Reply> handle(Store& store, const AreaRequest& r)
{
    if (r.listener != Listener::Project)
        return std::nullopt;
    static const QStringList ops { QStringLiteral("FieldsNewMuti"), QStringLiteral("MultiSetupFieldValue"),
        QStringLiteral("DbTestDataNewMuti"), QStringLiteral("CreateTestFromTable"),
        QStringLiteral("CreateTestFromDataDictionary"), QStringLiteral("TableMultiSetup") };
    // Operations of others leave before the user and project checks, so those checks cannot answer
    // in their place.
    if (!ops.contains(r.op))
        return std::nullopt;
    if (!store.userOf(r.params))
        return Store::code("403");
    StoreProject* project = store.projectOf(r.params);
    if (!project)
        return Store::code("212");
    if (r.op == QLatin1String("FieldsNewMuti"))
        return fieldsNewMuti(store, *project, r.params);
    if (r.op == QLatin1String("MultiSetupFieldValue"))
        return multiSetupFieldValue(*project, r.params);
    if (r.op == QLatin1String("DbTestDataNewMuti"))
        return dbTestDataNewMuti(*project, r.params);
    if (r.op == QLatin1String("CreateTestFromTable"))
        return createTestFromTable(*project, r.params);
    if (r.op == QLatin1String("CreateTestFromDataDictionary"))
        return createTestFromDictionary(*project, r.params);
    // TableMultiSetup is the one name in ops without a branch above. A name added to ops needs its
    // own branch, or it ends up here.
    return tableMultiSetup(*project, r.params);
}

} // namespace field_batch_area

StoreArea fieldBatchArea()
{
    // Seeding comes from the order items' demo data, so this area needs no seed function of its
    // own.
    return { "field batches", field_batch_area::handle, demo::seedOrderItems };
}

} // namespace testservice
