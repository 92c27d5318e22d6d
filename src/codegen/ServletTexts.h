#pragma once

#include "codegen/GeneratorFiles.h"
#include "codegen/ServletFieldTexts.h"

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

#include <vector>

// The texts that fill the five servlet templates of one table, built from the
// table's field list and a few choices of the generation dialog. Pure: no
// file, no service, no widget.

// The nine fragment texts that the New, Update and Delete servlets include.
struct ServletFragments {
    QString New_detail_workflow;
    QString New_detail;
    QString New_normal;
    QString New_workflow;
    QString Update_detail_workflow;
    QString Update_detail;
    QString Update_normal;
    QString Update_workflow;
    QString Delete_detail;
};

// Reads the fragments from the template folder (with its trailing separator);
// a missing or unreadable file gives an empty text. The Delete fragment's
// file starts with three filler characters, which are dropped.
ServletFragments readServletFragments(const QString& gModelPath);

// The 29 dictionary codes that the pages address as "dictionary." + code.
QStringList servletDictionaryCodes();

// The 78 placeholders ("@" + name + "@") in the order they are replaced.
const QStringList& servletPlaceholders();

// Whether the grid lists the table's detail table: a code equal to the
// table's code + "detail", ASCII case ignored.
bool hasDetailTable(const QStringList& tableCodeList, const QString& tableCode_real);
// The first code that makes hasDetailTable() hold, or a null text.
QString listedDetailTable(const QStringList& tableCodeList, const QString& tableCode_real);
// The message that a table is not generated because its detail table
// `detailTableCode` is not among the run's tables; `listedCode` is the code
// the grid lists it under, named when it differs.
QString missingDetailTableMessage(const QString& detailTableCode, const QString& listedCode);

struct ServletTableInput {
    // The table's field list reply; its "data" array holds the fields.
    const nlohmann::ordered_json* jsonFields = nullptr;
    QString tableCode_real;
    // Percent-decoded.
    QString tableName;
    // Codes of every table of the dialog's grid.
    QStringList tableCodeList;
    // The dialog's "多终端" option.
    bool pcApp = false;
    // The package suffix as typed; trimmed here.
    QString classPath;
    ServletFragments fragments;
    QStringList strListDictionary;
    QString createuser;
    QString createdatetime;
    // The detail table's field list reply, asked for by the run when
    // hasDetailTable() holds; null, a code other than "ok" or no "data"
    // array leaves the detail columns empty.
    const nlohmann::ordered_json* jsonFieldsDetail = nullptr;
};

struct ServletTexts {
    // The 78 placeholders with their texts, in replacement order.
    std::vector<Replacement> replacements;
    // Parameter objects for the interface registration, one JSON text per
    // field; joined with "," they are the list the registration sends. The
    // lists share the texts of a field's objects instead of copying them.
    QStringList paramsNew;
    QStringList paramsUpdate;
    QStringList paramsDelete;
    QStringList paramsList;
    QStringList paramsInfo;
    // Sample rows for the interface descriptions.
    QString sList;
    QString sListApp;
    QString sInfo;
    bool hasFields = false;
    // The New and Update servlets then come from the Check templates.
    bool hasCheckDuplication = false;

    // The text of one placeholder ("@name@"); empty for an unknown one.
    QString text(const QString& placeholder) const;
};

ServletTexts buildServletTexts(const ServletTableInput& in);
