#include "dialogs/FormNewDictionary.h"

#include "dialogs/FrameSupport.h"
#include "dialogs/SimpleListRules.h"
#include "mainwindow/main.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormNewDictionary::TFormNewDictionary(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("字典数据"), QStringLiteral("dictionary"))
{
    setObjectName(QStringLiteral("TFormNewDictionary"));
    EditCode = addField(QStringLiteral("代码："), new QLineEdit, "EditCode");
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    MemoDesc = addField(QStringLiteral("说明："), new QPlainTextEdit, "MemoDesc");
    EditCode->setMinimumWidth(300);
    MemoDesc->setFixedHeight(90);
    setFirstInput(EditCode);
}

void TFormNewDictionary::loadData()
{
    const MainGrid* g = FormMain->gridDataDictionary;
    const int row = framesupport::currentDataRow(g);
    if (row < 0)
        return;
    current_dataDictionaryValueId = g->Cells(0, row).toInt();
    EditCode->setText(g->Cells(1, row));
    EditName->setText(g->Cells(2, row));
    MemoDesc->setPlainText(itemrules::memoShown(g->Cells(3, row), itemrules::MemoLines::EachEnded));
}

bool TFormNewDictionary::canSave() const
{
    // Entries belong to a static dictionary; a root or a dynamic one has none.
    return FormMain && FormMain->shownDictionaryId(2) != 0;
}

bool TFormNewDictionary::save()
{
    const QString code = EditCode->text();
    const QString name = EditName->text();
    if (!codeAndNameOk(EditCode, EditName))
        return false;
    const QString descs = memoText(*MemoDesc, itemrules::MemoLines::EachEnded);
    const QString dictionary = QString::number(FormMain->shownDictionaryId(2));
    const QString reply = isNew() ? FormHttp->DataDictionaryValueNew(dictionary, code, name, descs)
                                  : FormHttp->DataDictionaryValueUpdate(dictionary,
                                      QString::number(current_dataDictionaryValueId), code, name, descs);
    if (!replyOk(reply, itemrules::ReplyTexts::standard(QStringLiteral("建字典值失败"), { "210" })))
        return false;
    FormMain->loadGridDataDictionary();
    return true;
}
