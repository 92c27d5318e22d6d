/*
 * Edits the rich text of one requirement or note in a dialog with its own tool bar, find and
 * replace. The first show fixes the item through takeItem() and then loads its document; save()
 * writes a temporary file, uploads it and records the uploaded object's name for that same item.
 * Tool bar actions go through applyText() for characters and applyParagraph() for blocks, while
 * the caret handlers carry the format at the caret back to the controls. IgnoreChanges keeps that
 * feedback from being applied as an edit. done() decides whether unsaved text may be dropped.
 */
#include "dialogs/FormRichEdit.h"

#include "controls/FindDialog.h"
#include "controls/ProjectTree.h"
#include "dialogs/FormItemSelect.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/ReplaceDialog.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"
#include "platform/RichDoc.h"
#include "platform/Trim.h"
#include "service/UnitHttp.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using richedit::TextCommand;

namespace {

const char kRichSaveFailed[] = "保存失败！";

// The tool bar pictures: a letter or sign on a 20 x 20 face.
QIcon toolPicture(const QString& glyph, const QFont& font = QFont())
{
    // A new pixmap has undefined content, so it is filled with transparency before painting.
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// Draws five lines of text as a small picture. For anything but justify, every second line is
// short, which makes the alignment visible.
QIcon alignmentPicture(Qt::Alignment a)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1.5));
    for (int row = 0; row < 5; ++row) {
        const int y = 3 + row * 3;
        // With right alignment, row 1 is 10 wide and starts at x = 18 - 10 = 8; centred it starts
        // at 2 + (16 - 10) / 2 = 5. The full lines run from 2 to 18 in each case.
        const int w = (row % 2 == 1 && a != Qt::AlignJustify) ? 10 : 16;
        int x = 2;
        if (a == Qt::AlignHCenter)
            x = 2 + (16 - w) / 2;
        else if (a == Qt::AlignRight)
            x = 18 - w;
        p.drawLine(x, y, x + w, y);
    }
    return QIcon(pixmap);
}

} // namespace

// Builds the editor before the tool bar, because buildToolBar() copies the RichViewEdit pointer
// into its actions. The caret signals are connected last, since their handlers need the combo
// boxes and alignment buttons made there.
TFormRichEdit::TFormRichEdit(QWidget* parent)
    : QDialog(parent)
{
    // The dialog deletes itself when closed, so it must live on the heap and pointers to it must
    // not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TFormRichEdit"));
    setWindowTitle(QStringLiteral("编辑内容"));
    resize(1000, 649);

    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    outer->addLayout(bar);

    RichViewEdit = new QTextEdit(this);
    RichViewEdit->setObjectName(QStringLiteral("RichViewEdit"));
    // A loaded document never reads a local file or a network address.
    RichViewEdit->setDocument(new TRichDocument(RichViewEdit));
    RichDoc::clear(*RichViewEdit->document());
    RichViewEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees the editor's keys first, which is how Ctrl+F, Ctrl+R and Ctrl+Y are caught.
    RichViewEdit->installEventFilter(this);
    outer->addWidget(RichViewEdit, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    ButtonOk = new QPushButton(QStringLiteral("确定"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    // Without this, Enter elsewhere in the dialog could press the button, as push buttons in a
    // QDialog are auto-default.
    ButtonOk->setAutoDefault(false);
    ButtonCancel = new QPushButton(QStringLiteral("取消"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setAutoDefault(false);
    bottom->addWidget(ButtonOk);
    bottom->addWidget(ButtonCancel);
    outer->addLayout(bottom);

    FindDialog = new TFindDialog(this);
    FindDialog->setObjectName(QStringLiteral("FindDialog"));
    ReplaceDialog = new TReplaceDialog(this);
    ReplaceDialog->setObjectName(QStringLiteral("ReplaceDialog"));
    buildToolBar(bar);

    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        // Set before the outcome of save() is known and not reset after a failure. A later cancel
        // of a new item therefore does not write the empty first content in done().
        isOk = true;
        if (framesupport::guarded([this] { return save(); }))
            QDialog::done(QDialog::Accepted);
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(FindDialog, &TFindDialog::Find, this, &TFormRichEdit::FindDialogFind);
    connect(ReplaceDialog, &TReplaceDialog::Find, this, &TFormRichEdit::ReplaceDialogFind);
    connect(ReplaceDialog, &TReplaceDialog::Replace, this, &TFormRichEdit::ReplaceDialogReplace);
    connect(ReplaceDialog, &TReplaceDialog::ReplaceAll, this, &TFormRichEdit::ReplaceDialogReplaceAll);
    connect(RichViewEdit, &QTextEdit::currentCharFormatChanged, this, &TFormRichEdit::caretTextChanged);
    connect(RichViewEdit, &QTextEdit::cursorPositionChanged, this, &TFormRichEdit::caretParagraphChanged);
    connect(RichViewEdit, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& pos) { PopupMenuCode->popup(RichViewEdit->viewport()->mapToGlobal(pos)); });
}

// Fills the bar, the two combo boxes and the context menu. Tooltips double as keys: tool() finds a
// button by its hint, so changing an alignment hint means changing GetAlignmentFromUI() and
// SetAlignmentToUI() as well.
void TFormRichEdit::buildToolBar(QHBoxLayout* bar)
{
    const auto button = [&](const char* name, const QString& hint, const QIcon& icon, auto action) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(icon);
        b->setAutoRaise(true);
        // The click leaves the focus in the text, so the user can go on typing after a format
        // change.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, action);
        bar->addWidget(b);
        return b;
    };
    const auto separator = [&] { bar->addSpacing(8); };
    QFont boldFont;
    boldFont.setBold(true);
    QFont italicFont;
    italicFont.setItalic(true);
    QFont underlineFont;
    underlineFont.setUnderline(true);
    QTextEdit* e = RichViewEdit;
    const auto selectAll = [e] {
        e->selectAll();
        e->setFocus();
        e->viewport()->update();
    };

    // Here SpeedButtonRedo undoes and SpeedButtonUndo redoes. Tooltip, picture and action agree
    // with each other, so go by those and not by the object names.
    button("SpeedButtonRedo", QStringLiteral("撤销"), toolPicture(QStringLiteral("↶")), [e] { e->undo(); });
    button("SpeedButtonUndo", QStringLiteral("重复"), toolPicture(QStringLiteral("↷")), [e] { e->redo(); });
    separator();
    button("SpeedButtonCut", QStringLiteral("剪切"), toolPicture(QStringLiteral("✂")), [e] { e->cut(); });
    button("SpeedButtonCopy", QStringLiteral("复制"), toolPicture(QStringLiteral("C")), [e] { e->copy(); });
    button("SpeedButtonPaste", QStringLiteral("粘贴"), toolPicture(QStringLiteral("V")), [e] { e->paste(); });
    button("SpeedButtonDelete", QStringLiteral("删除"), toolPicture(QStringLiteral("✕")),
        [e] { e->textCursor().removeSelectedText(); });
    button("SpeedButtonSelectAll", QStringLiteral("全选"), toolPicture(QStringLiteral("▣")), selectAll);
    separator();
    button("SpeedButtonList1", QStringLiteral("数字编号"), toolPicture(QStringLiteral("1.")), [] {});
    button("SpeedButtonList2", QStringLiteral("项目编号"), toolPicture(QStringLiteral("•")),
        [this] { openBulletPicker(); });
    separator();
    // A QButtonGroup is exclusive by default, so checking one alignment releases the previous one.
    // The clicked button is already checked when its action runs, which lets applyParagraph(1)
    // read the new alignment from the buttons.
    m_alignment = new QButtonGroup(this);
    const std::pair<const char*, std::pair<const char*, Qt::Alignment>> aligns[]
        = { { "SpeedButtonLeft", { "左对齐", Qt::AlignLeft } },
              { "SpeedButtonCenter", { "居中对齐", Qt::AlignHCenter } },
              { "SpeedButtonRight", { "右对齐", Qt::AlignRight } },
              { "SpeedButtonJustify", { "两端对齐", Qt::AlignJustify } } };
    for (const auto& [name, spec] : aligns) {
        QToolButton* b = button(name, QString::fromUtf8(spec.first), alignmentPicture(spec.second),
            [this] { applyParagraph(1); });
        b->setCheckable(true);
        m_alignment->addButton(b);
    }
    separator();
    // The paragraph codes are 1 for alignment, 2 for more indent and 3 for less.
    button("SpeedButtonInLeft", QStringLiteral("左缩进"), toolPicture(QStringLiteral("⇤")),
        [this] { applyParagraph(3); });
    button("SpeedButtonInRight", QStringLiteral("右缩进"), toolPicture(QStringLiteral("⇥")),
        [this] { applyParagraph(2); });
    separator();
    button("SpeedButtonBold", QStringLiteral("粗体"), toolPicture(QStringLiteral("B"), boldFont),
        [this] { applyText(TextCommand::Bold); });
    button("SpeedButtonItalic", QStringLiteral("斜体"), toolPicture(QStringLiteral("I"), italicFont),
        [this] { applyText(TextCommand::Italic); });
    button("SpeedButtonUnderline", QStringLiteral("下划线"), toolPicture(QStringLiteral("U"), underlineFont),
        [this] { applyText(TextCommand::Underline); });
    button("SpeedButtonFontColor", QStringLiteral("字体颜色"), toolPicture(QStringLiteral("A")),
        [this] { chooseColor(TextCommand::Color); });
    button("SpeedButtonFontBackColor", QStringLiteral("字体背景色"), toolPicture(QStringLiteral("▨")),
        [this] { chooseColor(TextCommand::BackColor); });
    button("SpeedButtonFont", QStringLiteral("字体"), toolPicture(QStringLiteral("F")),
        [this] { chooseFont(); });
    button("SpeedButtonInsertImg", QStringLiteral("图片"), toolPicture(QStringLiteral("▲")),
        [this] { insertImage(); });
    separator();

    ComboBoxFont = new QComboBox(this);
    ComboBoxFont->setObjectName(QStringLiteral("ComboBoxFont"));
    ComboBoxFont->setFixedWidth(116);
    ComboBoxFont->addItems(QFontDatabase::families());
    bar->addWidget(ComboBoxFont);
    ComboBoxSize = new QComboBox(this);
    ComboBoxSize->setObjectName(QStringLiteral("ComboBoxSize"));
    ComboBoxSize->setFixedWidth(56);
    ComboBoxSize->setEditable(true);
    // A typed size such as 13 is used without being added to the list.
    ComboBoxSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char* s :
        { "8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72" })
        ComboBoxSize->addItem(QString::fromLatin1(s));
    // Enter in the size field is handled by eventFilter(), which needs this second registration.
    ComboBoxSize->lineEdit()->installEventFilter(this);
    bar->addWidget(ComboBoxSize);
    // activated is sent for a choice by the user, not when caretTextChanged() sets the index from
    // code.
    connect(ComboBoxFont, &QComboBox::activated, this, [this] {
        if (!IgnoreChanges && ComboBoxFont->currentIndex() >= 0) {
            FontName = ComboBoxFont->currentText();
            applyText(TextCommand::FontName);
        }
        if (isVisible())
            RichViewEdit->setFocus();
    });
    connect(ComboBoxSize, &QComboBox::activated, this, &TFormRichEdit::sizeChosen);
    // Covers a size that was typed and then left without Enter, which activated alone would miss.
    connect(ComboBoxSize->lineEdit(), &QLineEdit::editingFinished, this, &TFormRichEdit::sizeChosen);
    separator();
    auto* find = button("SpeedButtonSearch", QStringLiteral("查找"), toolPicture(QStringLiteral("Q")),
        [this] { FindDialog->Execute(); });
    auto* replace = button("SpeedButtonReplace", QStringLiteral("替换"), toolPicture(QStringLiteral("⇄")),
        [this] { ReplaceDialog->Execute(); });
    bar->addStretch();

    PopupMenuCode = new QMenu(this);
    PopupMenuCode->setObjectName(QStringLiteral("PopupMenuCode"));
    const auto item = [&](const QString& text, auto action) {
        connect(PopupMenuCode->addAction(text), &QAction::triggered, this, action);
    };
    item(QStringLiteral("撤销"), [e] { e->undo(); });
    item(QStringLiteral("重复"), [e] { e->redo(); });
    PopupMenuCode->addSeparator();
    item(QStringLiteral("剪切"), [e] { e->cut(); });
    item(QStringLiteral("复制"), [e] { e->copy(); });
    item(QStringLiteral("粘贴"), [e] { e->paste(); });
    PopupMenuCode->addSeparator();
    item(QStringLiteral("全选"), selectAll);
    PopupMenuCode->addSeparator();
    // The menu entry clicks the tool button, so both ways share one action.
    item(QStringLiteral("查找"), [find] { find->click(); });
    item(QStringLiteral("替换"), [replace] { replace->click(); });
}

// Returns the first tool button with this hint, or null when there is none. The alignment methods
// use the result unchecked, so their hints must match those set in buildToolBar().
QToolButton* TFormRichEdit::tool(const QString& hint) const
{
    for (QToolButton* b : findChildren<QToolButton*>())
        if (b->toolTip() == hint)
            return b;
    return nullptr;
}

void TFormRichEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown again after being hidden. Loading a second time would overwrite what
    // the user has typed since.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The item must be fixed before loading, as both steps look at the main window's current
    // selection.
    takeItem();
    loadData();
    // What was loaded is what the item holds: only later typing is a change.
    RichViewEdit->document()->setModified(false);
    // The caret starts in the first paragraph, whose alignment shows.
    caretParagraphChanged();
    RichViewEdit->setFocus();
}

// Remembers key, id and, for notes, the project id, so that a selection changed while the editor
// is open cannot redirect the save.
void TFormRichEdit::takeItem()
{
    if (m_itemTaken || !FormMain)
        return;
    // Latched even when no key is found. save() calls this method again, and without the latch it
    // could then adopt an item selected later.
    m_itemTaken = true;
    const bool requirement = isRequirement();
    m_itemKey = FormMain->selectedDocumentKey(requirement);
    if (m_itemKey.isEmpty())
        return;
    m_itemId = QString::number(
        FormMain->getSelectId(requirement ? FormMain->TreeViewRequirement : FormMain->TreeViewNotes));
    if (!requirement)
        m_notesProjectId = FormMain->getCurrentNotesProjectId();
}

// Tells three answers apart: no value means the document could not be provided and the editor
// closes, an empty name means there is nothing to load yet, and a name is loaded from that file.
// For any sign but "edit" the editor stays empty.
void TFormRichEdit::loadData()
{
    if (sEditSign != QLatin1String("edit") || !FormMain)
        return;
    // The page's file only when it is this item's document; otherwise the
    // item's own document is loaded first.
    const std::optional<QString> file = FormMain->documentToEdit(isRequirement());
    if (file && file->isEmpty())
        return; // an item without a document yet starts empty
    if (file && RichDoc::load(*file, *RichViewEdit->document()) == RichDoc::LoadResult::Loaded) {
        RichViewEdit->moveCursor(QTextCursor::Start);
        return;
    }
    // A document that cannot be read, or is of the older format, is never
    // replaced by an empty one.
    if (file)
        Dialogs::warning(QStringLiteral("加载文件失败！"));
    // Tells done() to close without asking and without writing. Otherwise the empty editor could
    // end up stored over a document that merely failed to load.
    m_refused = true;
    // This runs inside showEvent(), so the close is queued until the event loop takes over and the
    // show has finished.
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}

// Works in a fixed order: write the file, upload it, then record the object's name for the item. A
// failure at any step returns false before the modified flag is cleared, so the text stays in the
// editor and still counts as unsaved.
bool TFormRichEdit::save()
{
    if (!FormMain)
        return false;
    // Does nothing after a normal show; it matters when save() is reached without one.
    takeItem();
    // Content is only ever recorded for the item the editor was opened on.
    if (m_itemKey.isEmpty()) {
        Dialogs::warning(QString::fromUtf8(kRichSaveFailed));
        return false;
    }
    const bool requirement = isRequirement();
    gEditFileName = FormMain->getNewTempFileName();
    if (!RichDoc::save(*RichViewEdit->document(), gEditFileName)) {
        Dialogs::warning(QString::fromUtf8(kRichSaveFailed));
        return false;
    }
    // Each save uploads under a name newly asked for, and the item is pointed to it only after the
    // upload succeeded. A failed upload thus leaves the item's recorded name as it was.
    const QString object = FormMain->getNewCloudFileName();
    if (!FormMain->upLoadFile(gEditFileName, object)) {
        Dialogs::warning(QString::fromUtf8(kRichSaveFailed));
        return false;
    }
    QString code = requirement ? FormHttp->RequirementUpdateContent(m_itemId, object)
                               : FormHttp->NotesUpdateContent(m_notesProjectId, m_itemId, object);
    // No reply that could be read: the service may have recorded the new
    // document, and only the item read again tells. A failed read is told,
    // and the editor keeps the text.
    if (code.isEmpty()) {
        // Stored turns the missing reply into "ok". Unread leaves at once, without a further
        // message here. Absent keeps the code empty, so the check below reports the failed save.
        switch (
            FormMain->contentAfterUnreadWrite(requirement, m_notesProjectId, m_itemId, m_itemKey, object)) {
        case TFormMain::WriteSeen::Stored: code = QStringLiteral("ok"); break;
        case TFormMain::WriteSeen::Unread: return false;
        case TFormMain::WriteSeen::Absent: break;
        }
    }
    if (code != QLatin1String("ok")) {
        if (code == QLatin1String("212"))
            Dialogs::message(QStringLiteral("对象不存在！"));
        else
            Dialogs::warning(QString::fromUtf8(kRichSaveFailed));
        return false;
    }
    // Reached only after "ok", so the flag cannot hide text that was not recorded. The main window
    // then gets the local file just written.
    RichViewEdit->document()->setModified(false);
    FormMain->showSavedDocument(requirement, m_itemKey, gEditFileName);
    return true;
}

// Decides between three endings: stay open because the user wants to keep the text, store an empty
// document for a new item, or simply close. A successful "确定" does not come through here, as its
// handler calls QDialog::done() directly.
void TFormRichEdit::done(int result)
{
    // Esc, "取消" and the close box all end here. Text that was typed and
    // not saved (a failed save included) is given up only when the user says
    // so.
    if (result != QDialog::Accepted && !m_closing && !m_refused
        && !framesupport::mayDiscard(RichViewEdit->document()->isModified()))
        return;
    // A new document closed without "确定" still gets a first, empty content.
    if (!m_closing && !m_refused && sEditSign == QLatin1String("new") && !isOk) {
        // Set before save(), which may show a message. Should done() be entered again meanwhile,
        // it neither asks about the text nor starts a second save.
        m_closing = true;
        // Whatever was typed has been given up at this point, so the document is emptied before it
        // is stored.
        RichDoc::clear(*RichViewEdit->document());
        // The result is not looked at: the dialog closes even when the empty content could not be
        // stored.
        framesupport::guarded([this] { return save(); });
    }
    QDialog::done(result);
}

// Returning true swallows the key, and returning false lets the watched control handle it. Events
// other than key presses go to the base class.
bool TFormRichEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == ComboBoxSize->lineEdit()) {
        // Enter applies the size and goes no further (not to "确定").
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            sizeChosen();
            return true;
        }
        // Other keys go to the size field as usual and skip the shortcuts below.
        return false;
    }
    // Tests that Ctrl is among the modifiers, not that it is the sole one, so Ctrl+Shift+F opens
    // the find dialog too.
    if (watched == RichViewEdit && (key->modifiers() & Qt::ControlModifier)) {
        // Undo and select all are the editor's own keys. Ctrl+Y redoes on
        // every platform: the desktop's own redo key may be another one.
        if (key->key() == Qt::Key_Y) {
            RichViewEdit->redo();
            return true;
        }
        if (key->key() == Qt::Key_F) {
            FindDialog->Execute();
            return true;
        }
        if (key->key() == Qt::Key_R) {
            ReplaceDialog->Execute();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Applies the size field's text if sizeOfText() can read a size from it; otherwise the text's
// format and FontSize stay as they were. The focus returns to the document either way, provided
// the dialog is visible.
void TFormRichEdit::sizeChosen()
{
    if (!IgnoreChanges) {
        if (const auto size = richedit::sizeOfText(ComboBoxSize->currentText())) {
            FontSize = *size;
            applyText(TextCommand::Size);
        }
    }
    if (isVisible())
        RichViewEdit->setFocus();
}

// Applies one command to the selection or, without one, to the format used for the next typed
// text. The values a command may need are gathered in m_values first: font name and size here,
// colour and whole font by the callers.
void TFormRichEdit::applyText(TextCommand command)
{
    m_values.fontName = FontName;
    m_values.fontSize = FontSize;
    QTextCursor cursor = RichViewEdit->textCursor();
    if (!cursor.hasSelection()) {
        RichViewEdit->setCurrentCharFormat(
            richedit::convert(RichViewEdit->currentCharFormat(), command, m_values));
        return;
    }
    // Each run of the selection is changed from its own format, so mixed bold
    // flips part by part.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The runs are copied out before anything is changed. Setting a format can split or merge
    // fragments, which would upset the iterator walking over them.
    struct Run {
        int from, to;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    // The strict comparison leaves out a block that begins exactly where the selection ends, as
    // none of its text is selected.
    for (QTextBlock block = RichViewEdit->document()->findBlock(start);
         block.isValid() && block.position() < end; block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Clips the fragment to the selection. With a selection from 5 to 12 and a fragment at
            // 8 of length 10, the run is 8 to 12; a fragment that lies outside gives from >= to
            // and is dropped.
            const int from = std::max(start, f.position());
            const int to = std::min(end, f.position() + f.length());
            if (from < to)
                runs.push_back({ from, to, f.charFormat() });
        }
    // A separate cursor leaves the user's selection in place, and the edit block makes the whole
    // change a single undo step.
    QTextCursor edit(RichViewEdit->document());
    edit.beginEditBlock();
    for (const Run& r : runs) {
        edit.setPosition(r.from);
        edit.setPosition(r.to, QTextCursor::KeepAnchor);
        edit.setCharFormat(richedit::convert(r.format, command, m_values));
    }
    edit.endEditBlock();
    // The selection has not moved, so the combo boxes are refreshed explicitly.
    caretTextChanged();
}

// Changes each paragraph the selection touches, or the caret's paragraph when nothing is selected.
// Code 1 sets the alignment from the buttons, 2 indents more, and any other value indents less.
void TFormRichEdit::applyParagraph(int code)
{
    QTextCursor cursor = RichViewEdit->textCursor();
    QTextDocument* doc = RichViewEdit->document();
    const QTextBlock first = doc->findBlock(cursor.selectionStart());
    // The paragraph holding the selection's end is included, even when the selection stops right
    // at its start.
    const QTextBlock last = doc->findBlock(cursor.selectionEnd());
    QTextCursor edit(doc);
    edit.beginEditBlock();
    for (QTextBlock b = first; b.isValid(); b = b.next()) {
        // Starts from the paragraph's own format, so setting it back changes just the alignment or
        // the left margin and keeps the rest.
        QTextBlockFormat f = b.blockFormat();
        if (code == 1)
            f.setAlignment(GetAlignmentFromUI());
        else
            f.setLeftMargin(code == 2 ? richedit::indentMore(int(f.leftMargin()))
                                      : richedit::indentLess(int(f.leftMargin())));
        edit.setPosition(b.position());
        edit.setBlockFormat(f);
        // Checked after the change, so the last paragraph is formatted too and a single-paragraph
        // selection gets one pass.
        if (b == last)
            break;
    }
    edit.endEditBlock();
}

// Justify is the answer when none of the other three buttons is checked, which includes the case
// of no button checked.
Qt::Alignment TFormRichEdit::GetAlignmentFromUI() const
{
    if (tool(QStringLiteral("左对齐"))->isChecked())
        return Qt::AlignLeft;
    if (tool(QStringLiteral("居中对齐"))->isChecked())
        return Qt::AlignHCenter;
    if (tool(QStringLiteral("右对齐"))->isChecked())
        return Qt::AlignRight;
    return Qt::AlignJustify;
}

// setChecked() does not send clicked, the signal the buttons act on. Moving the caret therefore
// updates the buttons without reformatting the paragraph.
void TFormRichEdit::SetAlignmentToUI(Qt::Alignment alignment)
{
    // A paragraph read back from a file may carry the absolute flag beside
    // its alignment (align="right").
    const Qt::Alignment h = alignment & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
    // No horizontal flag counts as left. A value matching none of the four leaves the buttons as
    // they are.
    const char* hint = h == Qt::AlignHCenter ? "居中对齐"
        : h == Qt::AlignRight                ? "右对齐"
        : h == Qt::AlignJustify              ? "两端对齐"
        : (h == Qt::AlignLeft || h == 0)     ? "左对齐"
                                             : nullptr;
    if (hint)
        tool(QString::fromUtf8(hint))->setChecked(true);
}

// Shows the font and size at the caret. IgnoreChanges is raised around the updates so that the
// combo box handlers do not write these values back into the text.
void TFormRichEdit::caretTextChanged()
{
    const QTextCharFormat f = RichViewEdit->currentCharFormat();
    IgnoreChanges = true;
    const QStringList families = f.fontFamilies().toStringList();
    // Index -1 empties the choice, both for a format without a family and for a family that is not
    // installed.
    ComboBoxFont->setCurrentIndex(families.isEmpty() ? -1 : ComboBoxFont->findText(families.front()));
    const double size = f.fontPointSize();
    // The fraction is cut off for display, so 10.5 points shows as 10. A format without a point
    // size reports 0 and shows the default font's size.
    ComboBoxSize->setEditText(QString::number(size > 0 ? int(size) : RichDoc::defaultFont().pointSize()));
    IgnoreChanges = false;
}

void TFormRichEdit::caretParagraphChanged()
{
    SetAlignmentToUI(RichViewEdit->textCursor().blockFormat().alignment());
}

void TFormRichEdit::chooseFont()
{
    // No value means the dialog gave no font, and the text stays unchanged.
    if (const auto font = Dialogs::chooseFont(RichViewEdit->currentCharFormat().font())) {
        m_values.font = *font;
        applyText(TextCommand::Font);
    }
}

void TFormRichEdit::chooseColor(TextCommand command)
{
    const QTextCharFormat f = RichViewEdit->currentCharFormat();
    // The picker opens with the colour in use at the caret. A format without a brush has no colour
    // of its own, so black stands for text and white for background.
    QColor start = Qt::black;
    if (command == TextCommand::Color)
        start = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
    else
        start = f.background().style() == Qt::NoBrush ? QColor(Qt::white) : f.background().color();
    if (const auto color = Dialogs::chooseColor(start)) {
        m_values.color = *color;
        applyText(command);
    }
}

void TFormRichEdit::insertImage()
{
    const auto file = Dialogs::openFile(QString(),
        QStringLiteral("图像(*.jpg;*.jpeg;*.png;*.bmp;*.wmf;*.emf;*.ico)|*.jpg;*.jpeg;*.png;*.bmp;*.wmf;*."
                       "emf;*.ico|All(*.*)|*.*"));
    if (!file || file->trimmed().isEmpty())
        return;
    QImageReader reader(*file);
    // The type is recognised from the file's data, so a PNG named .jpg still loads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        Dialogs::message(QStringLiteral("不能识别的图片格式！"));
        return;
    }
    // Static, so the number goes on across editors and each inserted picture gets its own name. A
    // repeated name within a document would replace the earlier picture's resource.
    static int counter = 0;
    const QString name = QStringLiteral("inserted-image-%1").arg(++counter);
    // The text holds only the name; the picture itself is a document resource. It is added first
    // so that the name can be resolved when the image is laid out.
    RichViewEdit->document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(image.width());
    format.setHeight(image.height());
    format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    RichViewEdit->textCursor().insertImage(format);
}

void TFormRichEdit::insertBullet(int index)
{
    // The name depends on the index alone, so inserting the same bullet twice uses one resource
    // name for the same picture.
    const QString name = QStringLiteral("bullet-%1").arg(index);
    RichViewEdit->document()->addResource(QTextDocument::ImageResource, QUrl(name), richedit::bullet(index));
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(16);
    format.setHeight(16);
    format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    RichViewEdit->textCursor().insertImage(format);
}

void TFormRichEdit::openBulletPicker()
{
    // The callback receives the chosen index and inserts the bullet at the caret.
    auto* picker = new TFormItemSelect(this, [this](int index) { insertBullet(index); });
    ModalRunner::exec(*picker);
}

// Searches from the caret and selects the hit. Returns false when there is none, and the caret
// then stays where it was.
bool TFormRichEdit::findWith(const QString& text, bool matchCase, bool wholeWord, bool down)
{
    RichViewEdit->setFocus();
    return RichViewEdit->find(text, richedit::findFlags(matchCase, wholeWord, down));
}

void TFormRichEdit::FindDialogFind()
{
    findWith(FindDialog->FindText(), FindDialog->matchCase(), FindDialog->wholeWord(), FindDialog->down());
}

void TFormRichEdit::ReplaceDialogFind()
{
    const TReplaceDialog& r = *ReplaceDialog;
    findWith(r.FindText(), r.matchCase(), r.wholeWord(), r.down());
}

// Moves to the next hit and replaces it in the same step; without a hit nothing is changed.
void TFormRichEdit::ReplaceDialogReplace()
{
    const TReplaceDialog& r = *ReplaceDialog;
    if (!findWith(r.FindText(), r.matchCase(), r.wholeWord(), r.down()))
        return;
    const QString found = RichViewEdit->textCursor().selectedText();
    // The selected text is compared with the find text once more before it is overwritten. Without
    // case matching both sides are raised to upper case, so "Abc" equals "aBC".
    const bool same = r.matchCase() ? found == r.FindText() : found.toUpper() == r.FindText().toUpper();
    if (same)
        RichViewEdit->textCursor().insertText(r.ReplaceText());
}

void TFormRichEdit::ReplaceDialogReplaceAll()
{
    const TReplaceDialog& r = *ReplaceDialog;
    // An empty find text gives nothing to look for, so the method stops before searching.
    if (r.FindText().isEmpty())
        return;
    const auto flags = richedit::findFlags(r.matchCase(), r.wholeWord(), r.down());
    RichViewEdit->setFocus();
    // Every hit from the caret on is found first and then replaced once, so a
    // replacement that holds the find text is not found again.
    QTextDocument* doc = RichViewEdit->document();
    std::vector<QTextCursor> hits;
    QTextCursor at = RichViewEdit->textCursor();
    // Each search continues from the previous hit in the chosen direction, so with "up" the hits
    // run from the caret towards the start. There is no wrap-around. Replacing "a" by "aa" in "a
    // a" from the start finds two hits and gives "aa aa".
    for (QTextCursor hit = doc->find(r.FindText(), at, flags); !hit.isNull();
         hit = doc->find(r.FindText(), hit, flags))
        hits.push_back(hit);
    if (hits.empty())
        return;
    QTextCursor edit(doc);
    edit.beginEditBlock();
    // The document moves its cursors along with each edit, so the later hits still select the
    // right text after earlier ones change length. The block opened on `edit` covers these edits
    // as well, and one undo takes them all back.
    for (QTextCursor& hit : hits)
        hit.insertText(r.ReplaceText());
    edit.endEditBlock();
    // The caret ends up behind the last replacement made, which is the topmost one when searching
    // upwards.
    RichViewEdit->setTextCursor(hits.back());
}
