#pragma once

#include "codegen/GeneratorFiles.h"
#include "service/FField.h"

#include <QString>

#include <vector>

// The Delphi client code of one table: parameter declarations and form-post
// lines for the table's new, update, delete, list and batch-new interfaces.
// The field "projectid" takes part in nothing; the client adds it itself.

// A field's form-post line; a Chinese text is encoded first.
QString delphiPostValue(const FField& ff);

// The ten field texts in replacement order ("@delphi_Param_new@" ...
// "@delphi_get_list@"), followed by `table` (the four table placeholders).
std::vector<Replacement> buildDelphiTexts(const std::vector<FField>& fields, std::vector<Replacement> table);

// Fills the five call templates of `modelPath` and appends each, after an
// empty line, to "delphi_Code.txt" of `codePath`; then the five declaration
// templates to "delphi_Code_def.txt". Both files must exist: a missing one
// throws std::runtime_error naming it, and it is not created.
void writeDelphiCode(
    const QString& modelPath, const QString& codePath, const std::vector<Replacement>& texts);
