/*
 * Shows the stored versions of one document read-only and steps between them. The first show runs
 * loadData, which asks the service for the history list of the item selected in the main window
 * and keeps it in m_history. step then looks up the neighbour of sCurrentCreatetime in that list,
 * and showVersion downloads the file it names and loads it into the view. signType must be set
 * before the dialog is shown, because loadData uses it to choose between requirement and note.
 */
#include "dialogs/FormRichViewHistory.h"

#include "controls/FindDialog.h"
#include "dialogs/HistoryRules.h"
#include "dialogs/RichEditRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/RichDoc.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds UTF-8 bytes, so it has to go through QString::fromUtf8. loadData uses it for a reply
// without a list, step for the end of the list.
const char kNoHistory[] = "没有相应的历史文件！";

// Draws the glyph as text on a transparent 20 by 20 pixmap, so the buttons need no image files.
QIcon picture(const QString& glyph)
{
    QPixmap pixmap(20, 20);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.drawText(pixmap.rect(), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

// The versions of a history list; null when there is no list.
const nlohmann::ordered_json* versions(const JsonRef& list)
{
    // The key is tested before it is read: operator[] on a const JSON object must not be given a
    // key that is absent.
    if (!list || !list->is_object() || !list->contains("data") || !(*list)["data"].is_array())
        return nullptr;
    // Points into the JSON held by the list and owns nothing, so it is valid only while that JSON
    // lives.
    return &(*list)["data"];
}

} // namespace

TFormRichViewHistory::TFormRichViewHistory(QWidget* parent)
    : QDialog(parent)
{
    // The dialog deletes itself when closed, so it must be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TFormRichViewHistory"));
    setWindowTitle(QStringLiteral("查看历史"));
    resize(972, 649);
    auto* outer = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& hint, const QString& glyph, auto action) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setIcon(picture(glyph));
        b->setAutoRaise(true);
        // A click on the bar leaves the keyboard focus where it was, normally in the view.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, action);
        bar->addWidget(b);
        return b;
    };
    SpeedButtonRedo = button(
        "SpeedButtonRedo", QStringLiteral("上一个"), QStringLiteral("◀"), [this] { loadDataPrev(); });
    SpeedButtonUndo = button(
        "SpeedButtonUndo", QStringLiteral("下一个"), QStringLiteral("▶"), [this] { loadDataNext(); });
    SpeedButtonCopy = button(
        "SpeedButtonCopy", QStringLiteral("复制"), QStringLiteral("C"), [this] { RichViewEdit->copy(); });
    SpeedButtonSelectAll = button(
        "SpeedButtonSelectAll", QStringLiteral("全选"), QStringLiteral("▣"), [this] { selectAll(); });
    // FindDialog is created further down; the lambda reads the member at the click, so the order
    // does no harm.
    SpeedButtonSearch = button(
        "SpeedButtonSearch", QStringLiteral("查找"), QStringLiteral("Q"), [this] { FindDialog->Execute(); });
    bar->addStretch();
    outer->addLayout(bar);

    RichViewEdit = new QTextBrowser(this);
    RichViewEdit->setObjectName(QStringLiteral("RichViewEdit"));
    // Versions never read a local file or a network address.
    RichViewEdit->setDocument(new TRichDocument(RichViewEdit));
    // A click on a link must not navigate, or the browser would replace the version shown with the
    // link's target.
    RichViewEdit->setOpenLinks(false);
    RichViewEdit->installEventFilter(this);
    RichViewEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("复制")), &QAction::triggered, RichViewEdit, &QTextBrowser::copy);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("全选")), &QAction::triggered, this, [this] { selectAll(); });
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("查找")), &QAction::triggered, this,
        [this] { FindDialog->Execute(); });
    // The position arrives in viewport coordinates, so the viewport does the mapping, not the
    // browser widget.
    connect(RichViewEdit, &QWidget::customContextMenuRequested, this,
        [this, menu](const QPoint& pos) { menu->popup(RichViewEdit->viewport()->mapToGlobal(pos)); });
    outer->addWidget(RichViewEdit, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    ButtonCancel = new QPushButton(QStringLiteral("退出"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter in the view means nothing; only a click (or Esc) leaves.
    ButtonCancel->setAutoDefault(false);
    bottom->addWidget(ButtonCancel);
    outer->addLayout(bottom);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    FindDialog = new TFindDialog(this);
    FindDialog->setObjectName(QStringLiteral("FindDialog"));
    connect(FindDialog, &TFindDialog::Find, this, &TFormRichViewHistory::FindDialogFind);
}

// A dialog can be shown more than once, for example after being hidden. The flag is set before
// loading, so a show event that arrives while a message box is open does not load a second time.
void TFormRichViewHistory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    loadData();
}

void TFormRichViewHistory::loadData()
{
    if (!FormMain)
        return;
    const bool requirement = signType == QLatin1String("Requirement");
    // Dropped before the request: if that fails, m_history stays null and step returns without
    // doing anything.
    m_history.reset();
    loadfailure::Watch watch;
    const QString code = requirement ? FormHttp->RequirementHistoryList(
                             QString::number(FormMain->getSelectId(FormMain->TreeViewRequirement)))
                                     : FormHttp->NotesHistoryList(FormMain->getCurrentNotesProjectId(),
                                         QString::number(FormMain->getSelectId(FormMain->TreeViewNotes)));
    if (code != QLatin1String("ok")) {
        // A refusal (no history kept for the item) leaves the view empty; a
        // reply without a code, or none, is a list that failed to load.
        if (code.isEmpty())
            watch.tell();
        return;
    }
    m_history = requirement ? FormMain->gJsonRequirementHistory : FormMain->gJsonNotesHistory;
    const auto* list = versions(m_history);
    // An "ok" reply without a "data" array gives the message; one with an empty array,
    // {"data":[]}, leaves the view empty without a word.
    if (!list) {
        Dialogs::message(QString::fromUtf8(kNoHistory));
        return;
    }
    if (list->empty())
        return;
    // The first entry is where browsing starts. The position is kept as a creation time, not as an
    // index.
    sCurrentCreatetime = jsonText(list->front(), "createtime");
    showVersion(jsonText(list->front(), "content"));
}

// The "上一个" button goes towards newer versions, loadDataNext towards older ones.
void TFormRichViewHistory::loadDataPrev()
{
    step(true);
}

void TFormRichViewHistory::loadDataNext()
{
    step(false);
}

void TFormRichViewHistory::step(bool newer)
{
    if (!FormMain)
        return;
    const auto* list = versions(m_history);
    if (!list)
        return;
    // Built in the order of the list with one entry per version, so an index into times is also an
    // index into the list: at 2 gives both times[2] and the content of version 2.
    QStringList times;
    for (const auto& v : *list)
        times << jsonText(v, "createtime");
    const int at = newer ? historyrules::newer(times, sCurrentCreatetime)
                         : historyrules::older(times, sCurrentCreatetime);
    if (at < 0) {
        Dialogs::message(QString::fromUtf8(kNoHistory));
        return;
    }
    // The position moves before the download, so when a version fails to load the next step goes
    // on from it instead of trying it again.
    sCurrentCreatetime = times[at];
    showVersion(jsonText((*list)[std::size_t(at)], "content"));
}

void TFormRichViewHistory::showVersion(const QString& object)
{
    if (object.isEmpty())
        return;
    const QString file = FormMain->getNewTempFileName();
    // Starts as Unreadable so that a failed download and a file that can't be read share the path
    // below.
    RichDoc::LoadResult loaded = RichDoc::LoadResult::Unreadable;
    // Taken before the download to tell whether it showed a box. With 3 boxes before, a download
    // that reports its own failure makes it 4 and nothing is added; a file that arrives but can't
    // be read leaves it at 3, and the message below appears.
    const unsigned long said = Dialogs::shownCount();
    if (FormMain->downLoadFile(object, file))
        loaded = RichDoc::load(file, *RichViewEdit->document());
    if (loaded == RichDoc::LoadResult::Loaded) {
        RichViewEdit->moveCursor(QTextCursor::Start);
        return;
    }
    // Without this the previous version would stay on screen and pass for the one asked for.
    RichDoc::clear(*RichViewEdit->document());
    if (loaded == RichDoc::LoadResult::NotOurFormat)
        RichViewEdit->setPlainText(RichDoc::oldFormatNotice());
    // A download that failed has said why: one box for one step.
    else if (Dialogs::shownCount() == said)
        Dialogs::message(QStringLiteral("没有相应的历史文件，或加载文件失败！"));
}

// Moves the focus to the view too, so that Ctrl+C then copies from it.
void TFormRichViewHistory::selectAll()
{
    RichViewEdit->selectAll();
    RichViewEdit->setFocus();
    RichViewEdit->viewport()->update();
}

// Sees the view's key presses before the view does. Returning true consumes Ctrl+A and Ctrl+F;
// since only the Ctrl bit is tested, Ctrl+Shift+A counts as well.
bool TFormRichViewHistory::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == RichViewEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            if (key->key() == Qt::Key_A) {
                selectAll();
                return true;
            }
            if (key->key() == Qt::Key_F) {
                FindDialog->Execute();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Searches from the view's cursor, so each call goes on from the last match. Without a match the
// cursor stays where it is and nothing is reported here.
void TFormRichViewHistory::FindDialogFind()
{
    RichViewEdit->setFocus();
    RichViewEdit->find(FindDialog->FindText(),
        richedit::findFlags(FindDialog->matchCase(), FindDialog->wholeWord(), FindDialog->down()));
}
