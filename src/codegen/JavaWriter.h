#pragma once

#include "codegen/GeneratorFiles.h"
#include "service/FField.h"

#include <QString>

#include <vector>

// The first-generation servlets of one table (new, update, delete, list,
// batch new) on prepared JDBC statements. Types are compared exactly with
// "int" and "bigint"; any other type (varchar, datetime, decimal ...) is read
// from the request as text and bound as text, so no statement skips a
// parameter number. The field "projectid" takes part in nothing: the update
// binds the project id itself.

// Reading the field from the request.
QString javaRequest(const FField& ff);
// Binding the field as statement parameter `counter`, which then goes up by
// one (also when the line is empty). javaSqlParamNew binds the new row's
// number, order and user where the field is one of them.
QString javaSqlParam(const FField& ff, int& counter);
QString javaSqlParamNew(const FField& ff, int& counter);
// The field's piece of a row's JSON text; `opens` starts the row with "{",
// `closes` ends it with "}" instead of ",".
QString javaDataList(const FField& ff, bool opens, bool closes);

// The 24 field texts in replacement order, followed by `table` (the four
// table placeholders).
std::vector<Replacement> buildJavaTexts(const std::vector<FField>& fields, std::vector<Replacement> table);

// One servlet: operation, interface name prefix, method and template.
struct JavaOperation {
    QString op;
    QString prefix;
    QString method;
    QString model;
};
// New, Update, Delete, List and NewMuti, in this order.
std::vector<JavaOperation> javaOperations();
