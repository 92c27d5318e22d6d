/*
 * Edits the description of the interface the main window shows, in a memo with its own tool bar
 * and popup menu. The first show copies the text from FormMain's description memo, or opens the
 * editor read-only when descsLoaded() finds that this text is not the selected interface's. A
 * selected stretch of JSON can be checked and reformatted in place without saving anything. save()
 * sends the whole text to the service and, only after an "ok" reply, writes it back to the main
 * window's memo, so that both agree on what is stored.
 */
#include "dialogs/FormEditDescs.h"

#include "dialogs/FrameSupport.h"
#include "dialogs/InterfaceDialogRules.h"
#include "dialogs/InterfaceTree.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TFormEditDescs::TFormEditDescs(QWidget* parent)
    : QDialog(parent)
{
    // accept(), reject() and the window's close button all end in deletion, so the dialog must be
    // created with new and no pointer to it used after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TFormEditDescs"));
    setWindowTitle(QStringLiteral("编辑说明"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
        | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(760, 520);

    auto* layout = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    layout->addWidget(ToolBar);
    RichEditDescs = new QPlainTextEdit(this);
    RichEditDescs->setObjectName(QStringLiteral("RichEditDescs"));
    RichEditDescs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(RichEditDescs, 1);

    QPlainTextEdit* memo = RichEditDescs;
    ToolBar->addAction(QStringLiteral("剪切"), memo, &QPlainTextEdit::cut);
    ToolBar->addAction(QStringLiteral("复制"), memo, &QPlainTextEdit::copy);
    ToolBar->addAction(QStringLiteral("粘贴"), memo, &QPlainTextEdit::paste);
    ToolBar->addAction(QStringLiteral("全选"), memo, &QPlainTextEdit::selectAll);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // textCursor() returns a copy, yet the removal still changes the memo, since both work on the
    // same document; with nothing selected it does nothing.
    PopupMenu->addAction(QStringLiteral("删除"), this, [memo] { memo->textCursor().removeSelectedText(); });
    PopupMenu->addSeparator();
    PopupMenu->addAction(QStringLiteral("剪切"), memo, &QPlainTextEdit::cut);
    PopupMenu->addAction(QStringLiteral("复制"), memo, &QPlainTextEdit::copy);
    PopupMenu->addAction(QStringLiteral("粘贴"), memo, &QPlainTextEdit::paste);
    PopupMenu->addSeparator();
    PopupMenu->addAction(QStringLiteral("校验并格式化json"), this, [this] {
        framesupport::guarded([this] {
            checkAndFormat();
            return true;
        });
    });
    PopupMenu->addSeparator();
    PopupMenu->addAction(QStringLiteral("全选"), memo, &QPlainTextEdit::selectAll);
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo, &QWidget::customContextMenuRequested, this,
        [this, memo](const QPoint& pos) { PopupMenu->popup(memo->viewport()->mapToGlobal(pos)); });

    layout->addLayout(framesupport::saveButtonRow(this, ButtonOk, ButtonApplcation, ButtonCancel));
    connect(ButtonOk, &QPushButton::clicked, this,
        [this] { framesupport::guarded([this] { return save(QStringLiteral("close")); }); });
    connect(ButtonApplcation, &QPushButton::clicked, this,
        [this] { framesupport::guarded([this] { return save(QString()); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormEditDescs::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Qt also sends show events when a minimized window is restored; filling the memo again then
    // would overwrite what the user has typed.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    framesupport::centreOnScreen(*this);
    if (!descsLoaded()) {
        // The page shows no interface (a folder, or one whose read failed):
        // there is nothing to edit, and saving the empty view would erase a
        // stored description.
        RichEditDescs->setReadOnly(true);
        RichEditDescs->setPlaceholderText(FormMain ? FormMain->RichEditDescs->placeholderText() : QString());
        ButtonOk->setEnabled(false);
        ButtonApplcation->setEnabled(false);
    } else {
        RichEditDescs->setPlainText(interfacedialogs::memoShownLines(FormMain->RichEditDescs->toPlainText()));
        if (FormMain->isReadonly(QStringLiteral("interface"), QStringLiteral("u")))
            setReadonly();
    }
    RichEditDescs->setFocus();
}

void TFormEditDescs::setReadonly()
{
    // The user may read and copy the description, not change it.
    m_readOnly = true;
    RichEditDescs->setReadOnly(true);
    ButtonOk->setEnabled(false);
    ButtonApplcation->setEnabled(false);
    const QStringList reading { QStringLiteral("复制"), QStringLiteral("全选") };
    // Actions are matched by caption, so a renamed 复制 or 全选 has to be renamed in `reading` too, or
    // it is disabled here with the rest.
    for (QAction* a : ToolBar->actions() + PopupMenu->actions())
        if (!a->isSeparator() && !reading.contains(a->text()))
            a->setEnabled(false);
}

bool TFormEditDescs::descsLoaded() const
{
    // Selected id 12 with the description of 9 still loaded gives false. save() asks again, as the
    // selection may have moved since the dialog was shown.
    const QString id = interfacetree::shownInterfaceId();
    return FormMain && !id.isEmpty() && FormMain->descsLoadedFor == id;
}

void TFormEditDescs::checkAndFormat()
{
    // A copy of the cursor that keeps its selection through the check and the formatting; the memo
    // is unchanged until insertText().
    QTextCursor cursor = RichEditDescs->textCursor();
    // The selection as plain text: Qt marks its line breaks with U+2029.
    const QString selected = cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (FormHttp->CheckJson(selected) != QLatin1String("ok")) {
        Dialogs::message(QStringLiteral("json格式不正确！"));
        RichEditDescs->setFocus();
        return;
    }
    const QString formatted = FormFunction->FormatJson(selected);
    if (formatted.isEmpty()) {
        // The formatter out of reach after a good check: keep the selection.
        Dialogs::message(QStringLiteral("网络错误！"));
        RichEditDescs->setFocus();
        return;
    }
    // Replaces just the selection, leaving the text around it alone; setTextCursor() then puts the
    // caret behind the inserted JSON.
    cursor.insertText(QString(formatted).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    RichEditDescs->setTextCursor(cursor);
}

bool TFormEditDescs::save(const QString& closeSign)
{
    const QString id = interfacetree::shownInterfaceId();
    if (id.isEmpty() || !descsLoaded() || m_readOnly)
        return false;
    const QString text = interfacedialogs::memoLines(RichEditDescs->toPlainText());
    const QString reply = FormHttp->InterfacesUpdateSingle(id, QStringLiteral("descs"), text);
    // On a refusal the dialog stays open with the text intact, so the user can try again.
    if (reply != QLatin1String("ok")) {
        Dialogs::message(
            itemrules::ReplyTexts::standard(QStringLiteral("修改说明失败"), { "212" }).message(reply));
        return false;
    }
    // Takes the editor's own text rather than `text`, whose line form is meant for the service.
    FormMain->RichEditDescs->setPlainText(RichEditDescs->toPlainText());
    // accept() only schedules the deletion, so the return below still runs on a live object.
    if (closeSign == QLatin1String("close"))
        accept();
    return true;
}
