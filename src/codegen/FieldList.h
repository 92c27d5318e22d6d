#pragma once

#include "service/FField.h"

#include <nlohmann/json.hpp>

#include <vector>

// The fields of a field list reply ({"data": [...]}), each element filled into
// an FField as the service client fills it. A reply that is null, no object
// or without a "data" array gives no fields.
std::vector<FField> fieldList(const nlohmann::ordered_json* reply);

#include "codegen/GeneratorFiles.h"

#include <QStringList>

// The four table placeholders every writer fills last: "@tableCode_real@",
// "@tableCode_big@", "@tableCode_low@" and "@tableName@".
std::vector<Replacement> tableReplacements(const QString& tableCode_real, const QString& tableCode_big,
    const QString& tableCode_low, const QString& tableName);

// The code of the first field that cannot be a Java name (taken lower-cased
// when `lowerCased`, as the Spring texts use it), or a null text when every
// field can.
QString firstNonJavaFieldCode(const std::vector<FField>& fields, bool lowerCased);
// The code of the first field checked for duplicates that the servlets have
// no value of: neither entered (新建) nor changed (修改), not a key the
// servlet numbers itself, and not a time or user column the servlet fills.
// A null text when there is none.
QString firstUncheckableFieldCode(const std::vector<FField>& fields);
// Whether a field is the table's key (isrealkey).
bool hasKeyField(const std::vector<FField>& fields);
// Whether a field is the key the Spring mappers find rows by (primarykey).
bool hasPrimaryKeyField(const std::vector<FField>& fields);
// How many fields are marked primarykey.
int primaryKeyFieldCount(const std::vector<FField>& fields);
// A template filled as firstClashingFieldCode reads it: with its own reads of
// its class fields marked (javaMarkFieldReads). Not for writing.
QString scannedTemplate(const QString& model, const std::vector<Replacement>& replacements);
// The code of the first field that the generated sources, filled by
// scannedTemplate, cannot take: one whose variable is declared again where a
// variable of the same name, the templates' own or another field's, is still
// in scope, or hides a class or a class field the templates use
// (javaClashingNames). A null text when there is none.
QString firstClashingFieldCode(const std::vector<FField>& fields, const QStringList& sources);
