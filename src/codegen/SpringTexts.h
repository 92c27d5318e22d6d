#pragma once

#include "codegen/GeneratorFiles.h"
#include "service/FField.h"

#include <QString>
#include <QStringList>

#include <vector>

// The texts that fill the Spring Cloud and Spring Boot template trees of one
// table: mapper XML, entity with its criteria, request entity, service texts
// and list parameters, built from the table's fields. Pure: no file, no
// service, no widget.

enum class SpringKind { Cloud, Boot };

// The mapper (JDBC) and entity (Java) type of a data type, compared after
// lower-casing. Both generators know every type the field list can hold
// (int, tinyint, smallint, bigint, decimal, float, double, varchar, char,
// text, longtext, date, datetime, timestamp, time, bit, blob); any other is
// held as text ("VARCHAR", "String").
QString springDBFieldType(SpringKind kind, const QString& dataType);
QString springModelFieldType(SpringKind kind, const QString& dataType);

// The run's and the current table's values that the texts carry.
struct SpringTableValues {
    QString classPath; // trimmed
    QString createUser;
    QString createDateTime;
    QString tableCode_real;
    QString tableCode_big;
    QString tableCode_low;
    QString tableName;
};

// The 30 placeholders in the order they are replaced.
const QStringList& springPlaceholders();
// The mark that templates may carry and that every file loses after filling.
QString springImportMark();

// The 30 placeholders with their texts in replacement order, followed by the
// import mark with an empty text.
std::vector<Replacement> buildSpringTexts(
    SpringKind kind, const SpringTableValues& table, const std::vector<FField>& fields);
