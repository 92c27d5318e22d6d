#include "dialogs/FormNewFields.h"

#include "controls/ProjectTree.h"
#include "dialogs/DatabaseDialogRules.h"
#include "controls/UnitDataGrid.h"
#include "dialogs/FieldEditRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace databasedialogs;

namespace {

const QString kSaveFailed = QStringLiteral("建字段失败");

// Whether the page shows a table's fields: the field goes to that table.
bool tableShown()
{
    return FormMain && FormMain->shownTableId() > 0;
}

} // namespace

TFormNewFields::TFormNewFields(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("字段"), QStringLiteral("db"))
{
    setObjectName(QStringLiteral("TFormNewFields"));
    EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    ComboBoxDatatype = addField(QStringLiteral("类型："), new QComboBox, "ComboBoxDatatype");
    ComboBoxDatatype->setEditable(false);
    EditLength = addField(QStringLiteral("长度："), new QLineEdit, "EditLength");
    EditPrecision = addField(QStringLiteral("精度："), new QLineEdit, "EditPrecision");
    EditDefaultvalue = addField(QStringLiteral("默认值："), new QLineEdit, "EditDefaultvalue");
    CheckBoxNotnull = addField(QString(), new QCheckBox(QStringLiteral("允许为空")), "CheckBoxNotnull");
    CheckBoxNotnull->setChecked(true);
    CheckBoxKey = addField(QString(), new QCheckBox(QStringLiteral("主键")), "CheckBoxKey");
    MemoComment = addField(QStringLiteral("注释："), new QPlainTextEdit, "MemoComment");
    setClientSize(463, 458);
    ButtonOk->setText(QStringLiteral("保存"));
    setFirstInput(EditCode);

    if (FormMain)
        for (const QString& type : FormMain->gAllFieldTypes.split(QLatin1Char(',')))
            ComboBoxDatatype->addItem(type.trimmed());
    ComboBoxDatatype->setCurrentIndex(-1);
}

void TFormNewFields::showEvent(QShowEvent* event)
{
    ItemDialog::showEvent(event);
    // A field belongs to a table: a database's id would go out as the table id.
    if (!tableShown())
        ButtonOk->setEnabled(false);
}

void TFormNewFields::loadData()
{
    if (!FormMain->gJsonFields || !tableShown())
        return;
    const int row = FormMain->gridDb->Row();
    const QString id = row >= 0 ? FormMain->gridDb->Cells(0, row) : QString();
    const auto* fields = itemrules::dataOf(FormMain->gJsonFields);
    if (!fields || id.isEmpty())
        return;
    for (const auto& field : *fields) {
        if (jsonText(field, "id") != id)
            continue;
        bool whole = false;
        const int fieldId = id.toInt(&whole);
        // An id the integer cannot hold is not loaded, so nothing is saved.
        if (!whole)
            return;
        current_id = fieldId;
        m_loaded = true;
        EditCode->setText(jsonText(field, "code"));
        EditName->setText(jsonDecoded(field, "name"));
        // A stored type outside the list is added, so an unchanged save keeps it.
        const QString type = jsonText(field, "datatype");
        int index = ComboBoxDatatype->findText(type);
        if (index < 0 && !type.isEmpty()) {
            ComboBoxDatatype->addItem(type);
            index = ComboBoxDatatype->count() - 1;
        }
        ComboBoxDatatype->setCurrentIndex(index);
        EditLength->setText(jsonText(field, "length"));
        EditPrecision->setText(jsonText(field, "precisions"));
        EditDefaultvalue->setText(jsonText(field, "defaultvalue"));
        CheckBoxNotnull->setChecked(nullsAllowed(jsonText(field, "notnull")));
        CheckBoxKey->setChecked(jsonText(field, "primarykey") == QLatin1String("Y"));
        MemoComment->setPlainText(
            itemrules::memoShown(jsonDecoded(field, "comment"), itemrules::MemoLines::Between));
        return;
    }
}

bool TFormNewFields::canSave() const
{
    // A field belongs to the table whose fields the page shows.
    return (isNew() || m_loaded) && tableShown();
}

bool TFormNewFields::save()
{
    const QString code = EditCode->text();
    if (!codeAndNameOk(EditCode, EditName))
        return false;
    // The field grid editor refuses a table whose codes differ in letter
    // case only, or whose names are alike; such a code or name is refused
    // here first, by the same rule.
    QStringList others;
    QStringList otherNames;
    if (const auto* fields = itemrules::dataOf(FormMain->gJsonFields))
        for (const auto& field : *fields)
            if (isNew() || jsonText(field, "id") != QString::number(current_id)) {
                others << jsonText(field, "code");
                otherNames << jsonDecoded(field, "name");
            }
    // The same code exactly is the service's to refuse ("代码重复！").
    const bool sameCode = others.contains(code);
    if (!sameCode && fieldedit::codeTaken(code, others))
        return refuse(EditCode, fieldedit::duplicateFieldText(code));
    // The service takes a name another field has, so the same name exactly
    // is refused here too.
    if (fieldedit::nameTaken(EditName->text(), otherNames))
        return refuse(EditName, fieldedit::duplicateFieldText(EditName->text()));
    const QString tableId = QString::number(FormMain->shownTableId());
    const QString key = CheckBoxKey->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    const QString notnull = notnullFlag(CheckBoxNotnull->isChecked());
    const QString type = ComboBoxDatatype->currentIndex() < 0 ? QString() : ComboBoxDatatype->currentText();
    const QString reply = isNew()
        ? FormHttp->FieldsNew(tableId, code, EditName->text(), type, EditLength->text(),
            EditPrecision->text(), key, notnull, EditDefaultvalue->text(), memoText(*MemoComment))
        : FormHttp->FieldsUpdate(tableId, QString::number(current_id), code, EditName->text(), type,
            EditLength->text(), EditPrecision->text(), key, notnull, EditDefaultvalue->text(),
            memoText(*MemoComment));
    // No reply that could be read: the service may hold the field, and only
    // the field list read again tells.
    if (reply.isEmpty())
        return followUnread(code, type, key, notnull);
    if (!replyOk(reply, itemrules::ReplyTexts::standard(kSaveFailed, { "210", "999" })))
        return false;
    FormMain->loadGridDb();
    // The written field is the grid's current row, as after a reply that
    // was lost.
    if (const auto* fields = itemrules::dataOf(FormMain->gJsonFields))
        for (const auto& field : *fields)
            if (isNew() ? jsonText(field, "code") == code : jsonText(field, "id") == QString::number(current_id))
                showCurrent(jsonText(field, "id"));
    return true;
}

bool TFormNewFields::followUnread(
    const QString& code, const QString& type, const QString& key, const QString& notnull)
{
    const int table = FormMain->shownTableId();
    // A failed read is told by the load; the dialog keeps what was typed.
    if (!FormMain->readPageAfterUnreadWrite(&TFormMain::loadGridDb, &TFormMain::gJsonFields)
        || FormMain->shownTableId() != table)
        return false;
    const auto* fields = itemrules::dataOf(FormMain->gJsonFields);
    const nlohmann::ordered_json* stored = nullptr;
    if (fields)
        for (const auto& field : *fields)
            if (isNew() ? jsonText(field, "code") == code : jsonText(field, "id") == QString::number(current_id))
                stored = &field;
    // Stored is what the save sent, every member of it.
    if (!stored || jsonText(*stored, "code") != code || jsonDecoded(*stored, "name") != EditName->text()
        || jsonText(*stored, "datatype") != type || jsonText(*stored, "length") != EditLength->text()
        || jsonText(*stored, "precisions") != EditPrecision->text() || jsonText(*stored, "primarykey") != key
        || jsonText(*stored, "notnull") != notnull
        || jsonText(*stored, "defaultvalue") != EditDefaultvalue->text()
        || jsonDecoded(*stored, "comment") != memoText(*MemoComment)) {
        Dialogs::message(kSaveFailed);
        return false;
    }
    showCurrent(jsonText(*stored, "id"));
    return true;
}

void TFormNewFields::showCurrent(const QString& id)
{
    TJStringDataGrid* grid = FormMain->gridDb;
    for (int r = grid->FixedRows(); r < grid->RowCount(); ++r)
        if (grid->Cells(0, r) == id) {
            grid->setRow(r);
            return;
        }
}
