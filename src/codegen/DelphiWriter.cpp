/*
 * Builds Delphi source text for a table and appends it to two output files. The field list is
 * first sorted into parameter lists and post lines per interface, which become placeholder
 * replacements. These are then filled into one set of templates for the calls and another for the
 * declarations. The dialog's method at the end joins both steps, taking fields, table names and
 * paths from the state that is current when it runs.
 */
#include "codegen/DelphiWriter.h"
#include "codegen/TextLayout.h"

#include "codegen/FieldList.h"
#include "codegen/UnitCreateCode.h"
#include "platform/Trim.h"

// For a field "name" this gives strlist_ParamPost.Add('name=' + name); and for a Chinese one the
// value becomes FormFunction.encodeChineseStr(name).
QString delphiPostValue(const FField& ff)
{
    const QString head = QStringLiteral("    strlist_ParamPost.Add('") + ff.sCode + QStringLiteral("=' + ");
    if (ff.ischinese)
        return head + QStringLiteral("FormFunction.encodeChineseStr(") + ff.sCode + QStringLiteral("));");
    return head + ff.sCode + QStringLiteral(");");
}

std::vector<Replacement> buildDelphiTexts(const std::vector<FField>& fields, std::vector<Replacement> table)
{
    QString paramNew, paramUpdate, paramDelete, paramList, paramNewMuti;
    QString postNew, postUpdate, postDelete, postNewMuti, getList;
    const QString comma = QStringLiteral(", ");
    for (const FField& ff : fields) {
        if (ff.sCode == QLatin1String("projectid"))
            continue;
        // Such fields are left out of new and update, but one that is also a real key still
        // reaches delete and, unless `isaddone` is set, list and batch-new.
        const bool filledByServer
            = ff.isorder || ff.iscreatetime || ff.isupdatetime || ff.iscreateuser || ff.isupdateuser;
        const QString post = delphiPostValue(ff);
        if (!filledByServer && !ff.isaddone) {
            appendItem(paramNew, ff.sCode, comma);
            appendItem(postNew, post, kCrLf);
        }
        if (!filledByServer) {
            appendItem(paramUpdate, ff.sCode, comma);
            appendItem(postUpdate, post, kCrLf);
        }
        // A real key with `isaddone` set is passed to update and delete, where the row must be
        // named, but not to new, list or batch-new.
        if (ff.isrealkey) {
            appendItem(paramDelete, ff.sCode, comma);
            appendItem(postDelete, post, kCrLf);
        }
        if (ff.isrealkey && !ff.isaddone) {
            appendItem(paramList, ff.sCode, comma);
            // Each key adds a piece such as + '&id=' + id, leading plus included, so the text
            // continues an expression that the template has begun.
            getList += QStringLiteral(" + '&") + ff.sCode + QStringLiteral("=' + ") + ff.sCode;
            appendItem(paramNewMuti, ff.sCode, comma);
            appendItem(postNewMuti, post, kCrLf);
        }
    }
    // Delphi lets names separated by commas share one type, so the type is added once per list. An
    // empty list stays empty, as a lone ": string" would not compile.
    for (QString* param : { &paramNew, &paramUpdate, &paramDelete, &paramList })
        if (!Trim(*param).isEmpty())
            *param += QStringLiteral(": string");
    // The batch call declares its rows after the keys.
    if (!Trim(paramNewMuti).isEmpty())
        paramNewMuti += QStringLiteral(": string; ");

    std::vector<Replacement> out { { QStringLiteral("@delphi_Param_new@"), paramNew },
        { QStringLiteral("@delphi_Param_update@"), paramUpdate },
        { QStringLiteral("@delphi_Param_delete@"), paramDelete },
        { QStringLiteral("@delphi_Param_list@"), paramList },
        { QStringLiteral("@delphi_Param_newMuti@"), paramNewMuti },
        { QStringLiteral("@delphi_post_new@"), postNew },
        { QStringLiteral("@delphi_post_update@"), postUpdate },
        { QStringLiteral("@delphi_post_delete@"), postDelete },
        { QStringLiteral("@delphi_post_newMuti@"), postNewMuti },
        { QStringLiteral("@delphi_get_list@"), getList } };
    // `table` was passed by value, so its entries can be moved out.
    for (Replacement& r : table)
        out.push_back(std::move(r));
    return out;
}

void writeDelphiCode(const QString& modelPath, const QString& codePath, const std::vector<Replacement>& texts)
{
    const struct {
        const char* output;
        bool emptyLineFirst;
        const char* templates[5];
    } passes[] = {
        { "delphi_Code.txt", true,
            { "delphi_new.txt", "delphi_update.txt", "delphi_delete.txt", "delphi_list.txt",
                "delphi_newMuti.txt" } },
        { "delphi_Code_def.txt", false,
            { "delphi_new_def.txt", "delphi_update_def.txt", "delphi_delete_def.txt", "delphi_list_def.txt",
                "delphi_newMuti_def.txt" } },
    };
    for (const auto& pass : passes) {
        const QString output = codePath + QLatin1String(pass.output);
        for (const char* name : pass.templates) {
            QString text = fillText(getPageFile(modelPath + QLatin1String(name)), texts);
            // Cuts the last two characters whatever they are, so a template has to end in two that
            // can go, such as a CR LF pair.
            text.chop(2);
            if (pass.emptyLineFirst)
                appendFile(output, QString());
            // Output is added and not replaced: a second run puts its blocks behind those of the
            // first, and an exception part-way leaves the blocks already written.
            appendFile(output, text);
        }
    }
}

void TFormCreateCode::createDelphi()
{
    writeDelphiCode(gModelPath, gCodePath,
        buildDelphiTexts(fieldList(jsonFields.get()),
            tableReplacements(tableCode_real, tableCode_big, tableCode_low, tableName)));
}
