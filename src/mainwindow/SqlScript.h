#pragma once

// The script that drops and re-creates every table of one database, built
// from the cached database list and the database's field list.
#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

namespace sqlscript {

using Json = nlohmann::ordered_json;

// The file the script goes to: the chosen name without its extension, then
// ".sql".
QString scriptFileName(const QString& chosen);

// The whole script as UTF-8 without a byte-order mark, every line ended by
// CR LF. `databases` is the database list reply (databaseid, tables with
// tableid, tablecode, encoded tablename); `fields` the reply that lists the
// fields of every table of the database (tableid, code, datatype, length,
// precisions, primarykey, notnull, defaultvalue, isaddone). For each database
// of the list whose id is `databaseId`: one drop line per table, then one
// create block per table with the fields of that table in list order. Fields
// of no table of that database are left out.
QByteArray createAllSqlText(const Json& databases, const Json& fields, int databaseId);

// Whether a field-list reply can be written: its "data" is an array whose
// every element is an object naming its table by a decimal id. Anything else
// would turn into a script of tables without columns.
bool readableFieldList(const Json& fields);

// Writes the whole file or nothing: an existing file stays as it was unless
// every byte reached its replacement. Empty on success, else what failed.
QString writeWhole(const QString& path, const QByteArray& bytes);

} // namespace sqlscript
