#include "dialogs/FormNewInterfacesDebug.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/InterfaceDialogRules.h"
#include "dialogs/InterfaceTree.h"
#include "dialogs/StoredPageRow.h"
#include "mainwindow/main.h"
#include "service/UnitHttp.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TFormNewInterfacesDebug::TFormNewInterfacesDebug(QWidget* parent)
    : ItemDialog(parent, QStringLiteral("模拟返回"), QStringLiteral("moni"))
{
    setObjectName(QStringLiteral("TFormNewInterfacesDebug"));
    EditName = addField(QStringLiteral("名称："), new QLineEdit, "EditName");
    EditExpressions = addField(QStringLiteral("条件："), new QLineEdit, "EditExpressions");
    memoDesc = addField(QStringLiteral("返回值："), new QPlainTextEdit, "memoDesc");
    memoDesc->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoDesc->setFixedSize(480, 300);
    setFirstInput(EditName);
}

bool TFormNewInterfacesDebug::mayChangeReplies()
{
    return FormMain && !FormMain->isReadonly(QStringLiteral("moni"), QStringLiteral("u"));
}

bool TFormNewInterfacesDebug::canSave() const
{
    // A folder's id sent as an interface id would add to or change the mock
    // replies of the interface that has that id; a user without the right
    // to the mock replies saves nothing, a new one included.
    // An edit writes back only a reply it found as stored: fields taken
    // from changed cells would overwrite what is stored.
    return !interfacetree::shownMockInterfaceId().isEmpty() && mayChangeReplies() && (isNew() || m_loaded);
}

void TFormNewInterfacesDebug::showEvent(QShowEvent* event)
{
    ItemDialog::showEvent(event);
    // The frame makes only edit mode read-only; a new reply needs the same
    // right.
    if (!isEdit() && !mayChangeReplies())
        setReadonly();
    EditName->setFocus();
}

void TFormNewInterfacesDebug::loadData()
{
    if (!FormMain)
        return;
    const auto cells = rowdialog::storedCells(FormMain->gridInterfacesMoni);
    if (!cells)
        return;
    m_loaded = true;
    current_InterfacesDebugId = cells->value(0).trimmed().toInt();
    EditName->setText(cells->value(1));
    EditExpressions->setText(cells->value(2));
    memoDesc->setPlainText(interfacedialogs::memoShownLines(cells->value(3)));
}

bool TFormNewInterfacesDebug::save()
{
    const QString expressions = EditExpressions->text();
    const QString name = EditName->text();
    if (expressions.isEmpty())
        return refuse(EditExpressions, QStringLiteral("请输入条件表达式！"));
    if (expressions.contains(QLatin1Char('"')))
        return refuse(EditExpressions, QStringLiteral("条件表达式中不允许有双引号！"));
    if (name.isEmpty())
        return refuse(EditName, QStringLiteral("请输入名称！"));
    const QString interfaceId = interfacetree::shownMockInterfaceId();
    if (interfaceId.isEmpty() || !mayChangeReplies())
        return false;
    const QString value = interfacedialogs::memoLines(memoDesc->toPlainText());
    const rowdialog::RowSave row { &TFormMain::initInterfacesDebug, &TFormMain::gJsonInterfacesDebug,
        FormMain->gridInterfacesMoni, gridpages::mockReplyRow,
        [&](const QStringList& cells) {
            return isNew() ? cells.value(1) == name
                           : cells.value(0) == QString::number(current_InterfacesDebugId);
        },
        { name, expressions, value }, QStringLiteral("建模拟失败") };
    if (const auto over = rowdialog::beforeResend(row, m_unsure))
        return *over;
    const QString reply = isNew() ? FormHttp->InterfacesDebugNew(interfaceId, name, expressions, value)
                                  : FormHttp->InterfacesDebugUpdate(interfaceId,
                                      QString::number(current_InterfacesDebugId), name, expressions, value);
    // No reply that could be read: the service may hold the mock reply.
    if (reply.isEmpty())
        return rowdialog::followUnreadRow(row, m_unsure);
    if (!replyOk(reply,
            itemrules::ReplyTexts::standard(row.failed, { "210", "999" })
                .with(QStringLiteral("210"), QStringLiteral("名称重复！"))))
        return false;
    FormMain->initInterfacesDebug();
    rowdialog::showSavedRow(row.grid, FormMain->gJsonInterfacesDebug, row.rowOf, row.isIt);
    return true;
}
