#pragma once

#include "codegen/ServletTexts.h"
#include "service/FField.h"

#include <QString>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <map>

namespace codegentest {

// One field object as the field list reply carries it: every text member and
// every flag present, the flags named in `flags` "Y", the others "N".
nlohmann::ordered_json fieldJson(const QString& code, const QString& datatype,
    std::initializer_list<const char*> flags = {}, const QString& name = QString(),
    const QString& dictionarycode = QString());
// The field record filled from fieldJson.
FField field(const QString& code, const QString& datatype, std::initializer_list<const char*> flags = {},
    const QString& name = QString(), const QString& dictionarycode = QString());
// A field list reply {"code":"ok","data":[...]}.
nlohmann::ordered_json fieldsReply(std::initializer_list<nlohmann::ordered_json> fields);

// A file of tests/data/codegen as bytes, and parsed as JSON.
QByteArray dataFile(const QString& name);
nlohmann::ordered_json dataJson(const QString& name);

// The entries of a texts file: "=== name" lines, each followed by its text
// lines joined with CR LF; \t, \r and a line-ending \ are escapes.
std::map<QString, QString> readTextsFile(const QString& name);

} // namespace codegentest
