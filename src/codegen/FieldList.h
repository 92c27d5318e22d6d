#pragma once

#include "service/FField.h"

#include <nlohmann/json.hpp>

#include <vector>

// The fields of a field list reply ({"data": [...]}), each element filled into
// an FField as the service client fills it. A reply that is null, no object
// or without a "data" array gives no fields.
std::vector<FField> fieldList(const nlohmann::ordered_json* reply);

#include "codegen/GeneratorFiles.h"

// The four table placeholders every writer fills last: "@tableCode_real@",
// "@tableCode_big@", "@tableCode_low@" and "@tableName@".
std::vector<Replacement> tableReplacements(const QString& tableCode_real, const QString& tableCode_big,
    const QString& tableCode_low, const QString& tableName);

// The code of the first field that cannot be a Java name (taken lower-cased
// when `lowerCased`, as the Spring texts use it), or a null text when every
// field can.
QString firstNonJavaFieldCode(const std::vector<FField>& fields, bool lowerCased);
// The same for the servlets, whose fields become variables beside the
// templates' own: also the first code that names one of those.
QString firstNonServletFieldCode(const std::vector<FField>& fields);
