/*
 * Builds the drop and create script of one database from two JSON lists, one of databases with
 * their tables and one of fields, and writes finished bytes to a file. createAllSqlText gives each
 * chosen table a slot, copies the fields of those tables into a shared buffer in one pass, groups
 * them by slot and then writes the lines. String views into both lists are used until the text is
 * done, so neither list may change meanwhile. readableFieldList is a separate test that each field
 * carries a numeric table id.
 */
#include "mainwindow/SqlScript.h"

#include "mainwindow/CreateItem.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"

#include <QSaveFile>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sqlscript {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Bytes of a field line and of a table's lines beside their texts.
constexpr std::size_t kFieldLineBytes = 64;
constexpr std::size_t kTableBytes = 400;
constexpr std::string_view kBanner = "/*==============================================================*/";

// A member as UTF-8 text; number texts are kept in `numbers` so the view
// stays valid.
std::string_view member(const Json& value, std::deque<std::string>& numbers)
{
    if (value.is_string())
        return value.get_ref<const std::string&>();
    std::string scratch;
    std::string_view out;
    jsonUtf8Of(&value, scratch, out);
    // A view into `scratch` would dangle on return, so the text moves into `numbers` and the view
    // is taken again, since moving a short string changes its address. A deque keeps its elements
    // in place as it grows; a vector would move them and break earlier views.
    if (!scratch.empty() && out.data() == scratch.data()) {
        numbers.push_back(std::move(scratch));
        out = numbers.back();
    }
    return out;
}

// The key flag stands beside the column because it is written in a clause of its own after the
// columns. The column's texts are views, not copies.
struct FieldRow {
    ColumnSpec column;
    bool primarykey = false;
};

// Whether a member's key is `name`; the first letter rules most keys out
// before the comparison.
template <std::size_t N> bool is(const std::string& key, const char (&name)[N])
{
    // The size test comes first, so the memcmp never reads past the key's end.
    return key.size() == N - 1 && key[0] == name[0] && std::memcmp(key.data(), name, N - 1) == 0;
}

// Reads the members of one field object in one pass over its members.
FieldRow readField(const Json& field, std::string_view& tableid, std::deque<std::string>& numbers)
{
    // A member the field lacks leaves its default: an empty text or false. Flags are true for
    // exactly "Y", so "y" counts as false.
    FieldRow row;
    for (const auto& [key, value] : field.get_ref<const Json::object_t&>()) {
        if (is(key, "tableid"))
            tableid = member(value, numbers);
        else if (is(key, "code"))
            row.column.code = member(value, numbers);
        else if (is(key, "datatype"))
            row.column.datatype = member(value, numbers);
        else if (is(key, "length"))
            row.column.length = member(value, numbers);
        else if (is(key, "precisions"))
            row.column.precisions = member(value, numbers);
        else if (is(key, "defaultvalue"))
            row.column.defaultvalue = member(value, numbers);
        else if (is(key, "primarykey"))
            row.primarykey = member(value, numbers) == "Y";
        else if (is(key, "notnull"))
            row.column.notnull = member(value, numbers) == "Y";
        else if (is(key, "isaddone"))
            row.column.addone = member(value, numbers) == "Y";
    }
    return row;
}

// Asks the processor to fetch a field object ahead of its reading, in three
// steps over the following fields: the object, then its members, then their
// texts. Each lives in a block of its own, and a long list read one member at
// a time would wait on memory at every step.
void prefetchField(const Json& list, std::size_t index)
{
    constexpr std::size_t kStep = 4;
    constexpr std::size_t kLine = 64;
    // At index 0 this asks for the object of field 12, the members of field 8 and the texts of
    // field 4, so each step finds the data of the step before it already requested. The bounds
    // tests drop the steps that would run past the list's end.
    const std::size_t n = list.size();
    if (index + 3 * kStep < n && list[index + 3 * kStep].is_object())
        __builtin_prefetch(&list[index + 3 * kStep].get_ref<const Json::object_t&>());
    if (index + 2 * kStep < n && list[index + 2 * kStep].is_object()) {
        const Json::object_t& members = list[index + 2 * kStep].get_ref<const Json::object_t&>();
        const char* from = reinterpret_cast<const char*>(members.data());
        const char* to = reinterpret_cast<const char*>(members.data() + members.size());
        for (const char* p = from; p < to; p += kLine)
            __builtin_prefetch(p);
    }
    if (index + kStep < n && list[index + kStep].is_object())
        for (const auto& member : list[index + kStep].get_ref<const Json::object_t&>())
            if (member.second.is_string())
                __builtin_prefetch(&member.second.get_ref<const std::string&>());
}

// A field's texts kept one after another in a shared buffer, so writing the
// tables reads them from there instead of from the scattered reply.
struct StoredField {
    // An offset, not a pointer, because the shared buffer may move while later fields are added.
    std::size_t at = 0;
    std::uint32_t sizes[5] = {};
    bool primarykey = false;
    bool notnull = false;
    bool addone = false;

    static StoredField store(const FieldRow& row, std::string& texts)
    {
        StoredField f;
        f.at = texts.size();
        // The order here must match the one column() reads back. Code "id", type "int" and length
        // "11" are stored as "idint11" with sizes 2, 3, 2, 0, 0.
        const std::string_view parts[5] = { row.column.code, row.column.datatype, row.column.length,
            row.column.precisions, row.column.defaultvalue };
        for (int i = 0; i < 5; ++i) {
            texts += parts[i];
            f.sizes[i] = std::uint32_t(parts[i].size());
        }
        f.primarykey = row.primarykey;
        f.notnull = row.column.notnull;
        f.addone = row.column.addone;
        return f;
    }

    ColumnSpec column(const std::string& texts) const
    {
        // The views point into `texts`, so they hold only while it is not changed; the tables are
        // written after the last field is stored.
        std::string_view parts[5];
        std::size_t from = at;
        for (int i = 0; i < 5; ++i) {
            parts[i] = std::string_view(texts.data() + from, sizes[i]);
            from += sizes[i];
        }
        return { parts[0], parts[1], parts[2], parts[3], parts[4], notnull, addone };
    }
};

const Json* arrayMember(const Json& object, const char* key)
{
    // A wrong shape, a missing key and a member that is not an array all give null, so callers
    // need one test.
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it != object.end() && it->is_array() ? &*it : nullptr;
}

bool isDatabase(const Json& database, int databaseId)
{
    bool ok = false;
    const int id = jsonText(database, "databaseid").toInt(&ok);
    // toInt gives 0 for a text that is no number, so without `ok` such a row would match a
    // databaseId of 0.
    return ok && id == databaseId;
}

void line(std::string& out, std::string_view text)
{
    out += text;
    out += kCrLf;
}

} // namespace

QString scriptFileName(const QString& chosen)
{
    return TFormFunction().getPathFileNameStr(chosen) + QStringLiteral(".sql");
}

QString writeWhole(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was. An empty result means success.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

QByteArray createAllSqlText(const Json& databases, const Json& fields, int databaseId)
{
    const Json* databaseRows = arrayMember(databases, "data");
    if (!databaseRows)
        return {};

    struct Table {
        std::string_view id;
        std::string_view code;
        std::string name;
    };
    // One list for each matching database, since the drops of a database are all written before
    // its creates.
    std::vector<std::vector<Table>> chosen;
    std::deque<std::string> numbers;
    // Each table id names the slot that gathers its fields.
    std::unordered_map<std::string_view, std::size_t> slotOf;
    std::size_t tableBytes = 0;
    for (const Json& database : *databaseRows) {
        if (!isDatabase(database, databaseId))
            continue;
        std::vector<Table>& tables = chosen.emplace_back();
        if (const Json* rows = arrayMember(database, "tables"))
            for (const Json& table : *rows) {
                if (!table.is_object())
                    continue;
                Table t;
                const auto member = [&](const char* key) {
                    const auto it = table.find(key);
                    return it == table.end() ? std::string_view() : sqlscript::member(*it, numbers);
                };
                t.id = member("tableid");
                t.code = member("tablecode");
                t.name = oneLine(jsonDecoded(table, "tablename")).toStdString();
                // Slots are numbered 0, 1, 2 without gaps, which lets them index `first` below. A
                // repeated table id keeps its first slot, so both tables get the same fields.
                slotOf.try_emplace(t.id, slotOf.size());
                // The code is written three times, in the drop, the banner and the create line, so
                // four leaves some spare.
                tableBytes += t.code.size() * 4 + t.name.size();
                tables.push_back(std::move(t));
            }
    }

    // The fields in list order, then grouped by table keeping that order.
    std::vector<StoredField> rows;
    std::vector<std::size_t> rowSlots;
    std::string texts;
    std::size_t textBytes = 0;
    // Without a field list the tables are still written, with nothing between their brackets.
    if (const Json* list = arrayMember(fields, "data")) {
        rows.reserve(list->size());
        rowSlots.reserve(list->size());
        std::size_t index = 0;
        // Fields come table by table as a rule: the last table's slot is
        // tried before the lookup.
        std::string_view lastTable;
        std::size_t lastSlot = 0;
        // Tells a real last table from the initial empty one; without it a first field with an
        // empty tableid would take slot 0 unchecked. Ids 7, 7, 9 need two lookups, one for the
        // first 7 and one for the 9.
        bool known = false;
        for (const Json& field : *list) {
            prefetchField(*list, index++);
            if (!field.is_object())
                continue;
            std::string_view tableid;
            const FieldRow row = readField(field, tableid, numbers);
            if (!known || tableid != lastTable) {
                const auto slot = slotOf.find(tableid);
                known = slot != slotOf.end();
                // The field belongs to none of the chosen tables. `known` is now false, so the
                // next field is looked up again.
                if (!known)
                    continue;
                lastTable = tableid;
                lastSlot = slot->second;
            }
            const ColumnSpec& c = row.column;
            textBytes += c.code.size() * 2 + c.datatype.size() + c.length.size() + c.precisions.size()
                + c.defaultvalue.size() * 2;
            rows.push_back(StoredField::store(row, texts));
            rowSlots.push_back(lastSlot);
        }
    }
    // A counting sort: each slot's count is put one place higher, and the running sum turns counts
    // into start positions. Slots 0, 1, 0 give counts 0, 2, 1 and then 0, 2, 3, so slot 0 owns
    // positions 0 and 1 and slot 1 owns position 2. The extra entry gives the last slot an end.
    std::vector<std::size_t> first(slotOf.size() + 1, 0);
    for (const std::size_t slot : rowSlots)
        ++first[slot + 1];
    for (std::size_t i = 1; i < first.size(); ++i)
        first[i] += first[i - 1];
    // The pointers stay valid because `rows` no longer grows from here on.
    std::vector<const StoredField*> grouped(rows.size());
    {
        // A copy moves forward as positions fill, while `first` must keep the starts for the
        // writing below. Going through the rows in order keeps each table's fields in list order.
        std::vector<std::size_t> next(first.begin(), first.end() - 1);
        for (std::size_t i = 0; i < rows.size(); ++i)
            grouped[next[rowSlots[i]]++] = &rows[i];
    }

    std::string out;
    // Room for every line, so the text is never copied while it grows.
    out.reserve(tableBytes + textBytes + rows.size() * kFieldLineBytes + slotOf.size() * kTableBytes);
    ColumnWriter columns;
    for (const std::vector<Table>& tables : chosen) {
        for (const Table& t : tables) {
            out += "drop table if exists ";
            out += t.code;
            line(out, ";");
            line(out, {});
        }
        for (const Table& t : tables) {
            line(out, kBanner);
            out += "/* Table: ";
            out += t.code;
            out += t.name;
            line(out, "   */");
            line(out, kBanner);
            out += "create table ";
            line(out, t.code);
            line(out, "(");
            // Each table's id was given a slot when the table was gathered, so at() finds it.
            const std::size_t slot = slotOf.at(t.id);
            const auto begin = grouped.begin() + std::ptrdiff_t(first[slot]);
            const auto end = grouped.begin() + std::ptrdiff_t(first[slot + 1]);
            // Whether there is a key must be known before the columns are written, because the
            // last column takes a comma only when the key clause follows it.
            bool hasKey = false;
            for (auto it = begin; it != end; ++it)
                hasKey = hasKey || (*it)->primarykey;
            for (auto it = begin; it != end; ++it) {
                out += "   ";
                columns.append(out, (*it)->column(texts));
                line(out, it + 1 != end || hasKey ? "," : "");
            }
            if (hasKey) {
                // Key columns appear in field order; keys a and b give "primary key (a ,b)".
                out += "   primary key (";
                bool firstKey = true;
                for (auto it = begin; it != end; ++it) {
                    if (!(*it)->primarykey)
                        continue;
                    if (!firstKey)
                        out += " ,";
                    out += (*it)->column(texts).code;
                    firstKey = false;
                }
                line(out, ")");
            }
            line(out, ");");
            line(out, {});
        }
    }
    return QByteArray::fromStdString(out);
}

bool readableFieldList(const Json& fields)
{
    // A missing list is unreadable, but an empty one passes, as no field fails the test.
    const Json* list = arrayMember(fields, "data");
    if (!list)
        return false;
    std::string scratch;
    for (const Json& field : *list) {
        if (!field.is_object())
            return false;
        const auto it = field.find("tableid");
        std::string_view id;
        if (it == field.end() || !jsonUtf8Of(&*it, scratch, id))
            return false;
        // Only digits pass: "12" does, while "-1", "1.5" and an empty id make the whole list
        // unreadable.
        if (id.empty() || id.find_first_not_of("0123456789") != std::string_view::npos)
            return false;
    }
    return true;
}

} // namespace sqlscript
