#pragma once

#include <QString>
#include <nlohmann/json.hpp>

// What the database, table and field dialogs need that no widget holds.
namespace databasedialogs {

// "表代码不能为：class" for the code "class" in any case, then the standard
// code checks, then "请输入名称！" for an empty name; empty when all pass.
// `nameFailed` tells which control the message belongs to.
QString tableCheck(const QString& code, const QString& name, bool& nameFailed);

// The cache elements the dialogs append, members in the order the list
// answers them; `name` and `descs` already encoded.
nlohmann::ordered_json databaseElement(int id, const QString& name, const QString& descs);
nlohmann::ordered_json tableElement(int id, const QString& code, const QString& name,
    const QString& maintable, const QString& descs, const QString& now);

// The "notnull" flag the check box "允许为空" stands for, both ways: loading
// then saving gives back the stored flag.
bool nullsAllowed(const QString& notnull);
QString notnullFlag(bool nullsAllowed);

} // namespace databasedialogs
