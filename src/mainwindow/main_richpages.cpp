// The requirement and note pages: each shows the document of the selected tree
// leaf, fetched from storage into a new temporary file; their search, keys and
// double-click; and the document transfers that the editor and the history
// viewer use as well.
#include "controls/FindDialog.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/RichDoc.h"
#include "service/CloudTransfer.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"
#include "service/UnitHttpFile.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QTextDocument>
#include <functional>
#include <memory>

namespace {

const char kLoadFailed[] = "加载文件失败！";

// The cloud-transfer client of the program, or one of this window's own when
// none was made (a window made by a test).
template <typename F> auto withTransfer(TFormMain& w, F f)
{
    std::unique_ptr<TFormHttpFile> own;
    TFormHttpFile* file = FormHttpFile;
    if (!file) {
        own = std::make_unique<TFormHttpFile>(w);
        file = own.get();
    }
    CloudTransfer transfer(w, *file);
    return f(transfer);
}

// Key presses and double-clicks of a view, handed to the window.
class ViewHooks : public QObject {
public:
    ViewHooks(QObject* parent, std::function<bool(QKeyEvent*)> key, std::function<void()> dblClick)
        : QObject(parent)
        , m_key(std::move(key))
        , m_dblClick(std::move(dblClick))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && m_key)
            return m_key(static_cast<QKeyEvent*>(e));
        if (e->type() == QEvent::MouseButtonDblClick && m_dblClick
            && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
            m_dblClick();
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<bool(QKeyEvent*)> m_key;
    std::function<void()> m_dblClick;
};

bool ctrlKey(const QKeyEvent* e, int key)
{
    return (e->modifiers() & Qt::ControlModifier) && e->key() == key;
}

// Shows the document of the selected leaf of `tree` in `view`: `info` asks
// the service for the document's reply, whose first row names its object.
// Anything that fails empties the view and forgets the file, so that the
// editor never takes another item's document for this one; `page` records
// whose document is on show and how the load ended.
void showDocument(TFormMain& w, TProjectTree* tree, QTextBrowser* view, QString& currentFile,
    docpages::PageDocument& page, const QString& key, const std::function<QString(int id)>& info,
    const JsonRef& reply)
{
    using docpages::Load;
    QTreeWidgetItem* node = tree->Selected();
    page = { key, Load::None };
    const auto fail = [&](bool tell, Load load) {
        view->clear();
        // Whatever follows starts in plain text, not in the last run's format.
        view->setCurrentCharFormat(QTextCharFormat());
        currentFile.clear();
        page.load = load;
        if (tell)
            Dialogs::warning(QString::fromUtf8(kLoadFailed));
    };
    if (!node || TProjectTree::nodeImage(node) == 0)
        return fail(false, Load::None);
    if (info(TProjectTree::nodeData(node)) != QLatin1String("ok") || !reply)
        return fail(true, Load::Failed);
    const auto* data = gridpages::dataArray(reply.get());
    if (!data || data->empty())
        return fail(true, Load::Failed);
    // A document never saved has no object to fetch: it shows as empty, and
    // nothing failed.
    const QString object = jsonText(data->front(), "content");
    if (object.isEmpty())
        return fail(false, Load::NoContent);
    const QString file = w.getNewTempFileName();
    if (!w.downLoadFile(object, file))
        return fail(true, Load::Failed);
    switch (RichDoc::load(file, *view->document())) {
    case RichDoc::LoadResult::Loaded:
        currentFile = file;
        page.load = Load::Shown;
        // Reading and searching start at the top.
        view->moveCursor(QTextCursor::Start);
        break;
    case RichDoc::LoadResult::NotOurFormat:
        fail(false, Load::OlderFormat);
        view->setPlainText(RichDoc::oldFormatNotice());
        break;
    case RichDoc::LoadResult::Unreadable: fail(true, Load::Failed); break;
    }
}

void findInView(QTextBrowser* view, const TFindDialog* dialog)
{
    view->setFocus();
    QTextDocument::FindFlags flags;
    if (dialog->matchCase())
        flags |= QTextDocument::FindCaseSensitively;
    if (dialog->wholeWord())
        flags |= QTextDocument::FindWholeWords;
    if (!dialog->down())
        flags |= QTextDocument::FindBackward;
    // A miss shows nothing.
    view->find(dialog->FindText(), flags);
}

} // namespace

void TFormMain::loadGridRequirement()
{
    showDocument(
        *this, TreeViewRequirement, RichViewEditRequirement, gCurrentRequirementFileName, m_requirementPage,
        selectedDocumentKey(true), [](int id) { return FormHttp->RequirementInfo(QString::number(id)); },
        gJsonRequirement);
}

void TFormMain::loadGridNotes()
{
    showDocument(
        *this, TreeViewNotes, RichViewEditNotes, gCurrentNotesFileName, m_notesPage,
        selectedDocumentKey(false),
        [this](int id) { return FormHttp->NotesInfo(getCurrentNotesProjectId(), QString::number(id)); },
        gJsonNotes);
}

QString TFormMain::selectedDocumentKey(bool requirement) const
{
    QTreeWidgetItem* node = (requirement ? TreeViewRequirement : TreeViewNotes)->Selected();
    return docpages::itemKey(node != nullptr, TProjectTree::nodeImage(node), TProjectTree::nodeData(node),
        requirement ? QString() : getCurrentNotesProjectId());
}

void TFormMain::followDocumentSelection(bool requirement)
{
    docpages::PageDocument& page = requirement ? m_requirementPage : m_notesPage;
    const QString key = selectedDocumentKey(requirement);
    if (docpages::keepsOnSelection(page, key))
        return;
    emptyDocumentPage(requirement);
    page = { key, docpages::Load::None };
}

void TFormMain::emptyDocumentPage(bool requirement)
{
    QTextBrowser* view = requirement ? RichViewEditRequirement : RichViewEditNotes;
    view->clear();
    view->setCurrentCharFormat(QTextCharFormat());
    (requirement ? gCurrentRequirementFileName : gCurrentNotesFileName).clear();
}

void TFormMain::loadUnshownDocument(bool requirement)
{
    if (!docpages::needsLoad(requirement ? m_requirementPage : m_notesPage, selectedDocumentKey(requirement)))
        return;
    if (requirement)
        loadGridRequirement();
    else
        loadGridNotes();
}

std::optional<QString> TFormMain::documentToEdit(bool requirement)
{
    const QString key = selectedDocumentKey(requirement);
    const QString& file = requirement ? gCurrentRequirementFileName : gCurrentNotesFileName;
    for (bool loaded : { false, true }) {
        switch (docpages::editStart(
            requirement ? m_requirementPage : m_notesPage, key, !file.isEmpty(), loaded)) {
        case docpages::EditStart::File: return file;
        case docpages::EditStart::Empty: return QString();
        case docpages::EditStart::Refuse:
            // A failed load has said so; a document of the older format is
            // on show as a notice, and is not replaced by a new text either.
            if ((requirement ? m_requirementPage : m_notesPage).load == docpages::Load::OlderFormat)
                Dialogs::warning(QString::fromUtf8(kLoadFailed));
            return std::nullopt;
        case docpages::EditStart::LoadFirst:
            if (requirement)
                loadGridRequirement();
            else
                loadGridNotes();
            break;
        }
    }
    return std::nullopt;
}

void TFormMain::showSavedDocument(bool requirement, const QString& key, const QString& file)
{
    if (key.isEmpty() || selectedDocumentKey(requirement) != key)
        return;
    QTextBrowser* view = requirement ? RichViewEditRequirement : RichViewEditNotes;
    docpages::PageDocument& page = requirement ? m_requirementPage : m_notesPage;
    if (RichDoc::load(file, *view->document()) != RichDoc::LoadResult::Loaded) {
        emptyDocumentPage(requirement);
        page = { key, docpages::Load::Failed };
        return;
    }
    view->moveCursor(QTextCursor::Start);
    (requirement ? gCurrentRequirementFileName : gCurrentNotesFileName) = file;
    page = { key, docpages::Load::Shown };
}

TFormMain::WriteSeen TFormMain::contentAfterUnreadWrite(bool requirement, const QString& notesProjectId,
    const QString& itemId, const QString& itemKey, const QString& object)
{
    const loadfailure::Watch watch;
    const QString code
        = requirement ? FormHttp->RequirementInfo(itemId) : FormHttp->NotesInfo(notesProjectId, itemId);
    const JsonRef& reply = requirement ? gJsonRequirement : gJsonNotes;
    if (code != QLatin1String("ok") || !reply || !gridpages::dataArray(reply.get())) {
        Dialogs::warning(watch.text(QString::fromUtf8(kLoadFailed)));
        // The page may show a document the store has since replaced: the
        // editor starts from the item's own document, read again.
        docpages::PageDocument& page = requirement ? m_requirementPage : m_notesPage;
        if (!itemKey.isEmpty() && page.key == itemKey && page.load == docpages::Load::Shown)
            page.load = docpages::Load::Failed;
        return WriteSeen::Unread;
    }
    const auto* data = gridpages::dataArray(reply.get());
    return !data->empty() && jsonText(data->front(), "content") == object ? WriteSeen::Stored
                                                                          : WriteSeen::Absent;
}

QString TFormMain::getNewTempFileName()
{
    // The name is of a file in the temporary folder, which must be there to
    // take it.
    QDir().mkpath(gTempPath);
    return withTransfer(*this, [](CloudTransfer& t) { return t.getNewTempFileName(); });
}

QString TFormMain::getNewCloudFileName()
{
    return withTransfer(*this, [](CloudTransfer& t) { return t.getNewCloudFileName(); });
}

QString TFormMain::getTempUser()
{
    return withTransfer(*this, [](CloudTransfer& t) { return t.getTempUser(); });
}

bool TFormMain::downLoadFile(const QString& sCloudName, const QString& sFileName)
{
    return withTransfer(*this, [&](CloudTransfer& t) { return t.downLoadFile(sCloudName, sFileName); });
}

bool TFormMain::upLoadFile(const QString& sFileName, const QString& sCloudName)
{
    return withTransfer(*this, [&](CloudTransfer& t) { return t.upLoadFile(sFileName, sCloudName); });
}

// A double-click edits the shown document where the view's "编辑" item would
// be offered.
void TFormMain::RichViewEditRequirementDblClick()
{
    enableMenuEditRequirement();
    if (findChild<QAction*>(QStringLiteral("NPopPopupMenuRichViewEditRequirementEdit"))->isVisible())
        EditRequirementContent(QStringLiteral("edit"));
}

void TFormMain::RichViewEditNotesDblClick()
{
    enableMenuEditNotes();
    if (findChild<QAction*>(QStringLiteral("NpopRichViewEditNotesEdit"))->isVisible())
        EditNotesContent(QStringLiteral("edit"));
}

void TFormMain::EditRequirementContent(const QString& sEditSign)
{
    DialogFactory::launch(QStringLiteral("TFormRichEdit"), this,
        { { "signType", QStringLiteral("Requirement") }, { "sEditSign", sEditSign } });
}

void TFormMain::EditNotesContent(const QString& sEditSign)
{
    DialogFactory::launch(QStringLiteral("TFormRichEdit"), this,
        { { "signType", QStringLiteral("Notes") }, { "sEditSign", sEditSign } });
}

void TFormMain::FindDialogRichViewRequirementFind()
{
    findInView(RichViewEditRequirement, FindDialogRichViewRequirement);
}

void TFormMain::FindDialogRichViewNotesFind()
{
    findInView(RichViewEditNotes, FindDialogRichViewNotes);
}

void TFormMain::wireRichPages()
{
    FindDialogRichViewRequirement = new TFindDialog(this);
    FindDialogRichViewRequirement->setObjectName(QStringLiteral("FindDialogRichViewRequirement"));
    FindDialogRichViewNotes = new TFindDialog(this);
    FindDialogRichViewNotes->setObjectName(QStringLiteral("FindDialogRichViewNotes"));
    connect(FindDialogRichViewRequirement, &TFindDialog::Find, this,
        &TFormMain::FindDialogRichViewRequirementFind);
    connect(FindDialogRichViewNotes, &TFindDialog::Find, this, &TFormMain::FindDialogRichViewNotesFind);

    const std::pair<QTextBrowser*, TFindDialog*> views[]
        = { { RichViewEditRequirement, FindDialogRichViewRequirement },
              { RichViewEditNotes, FindDialogRichViewNotes } };
    for (const auto& [view, dialog] : views) {
        const auto key = [view = view, dialog = dialog](QKeyEvent* e) {
            if (ctrlKey(e, Qt::Key_A)) {
                view->selectAll();
                view->setFocus();
                view->viewport()->update();
                return true;
            }
            if (ctrlKey(e, Qt::Key_F)) {
                dialog->Execute();
                return true;
            }
            return false;
        };
        view->installEventFilter(new ViewHooks(view, key, nullptr));
        const bool requirement = view == RichViewEditRequirement;
        view->viewport()->installEventFilter(new ViewHooks(view, nullptr, [this, requirement] {
            if (requirement)
                RichViewEditRequirementDblClick();
            else
                RichViewEditNotesDblClick();
        }));
    }
    connect(TreeViewRequirement, &TProjectTree::Click, this, &TFormMain::loadGridRequirement);
    connect(TreeViewNotes, &TProjectTree::Click, this, &TFormMain::loadGridNotes);

    // Whatever moves the selection (a key, a drag, a command, a rebuilt
    // tree) empties the page unless its item is still the selected one.
    for (const bool requirement : { true, false }) {
        TProjectTree* tree = requirement ? TreeViewRequirement : TreeViewNotes;
        const auto follow = [this, requirement] { followDocumentSelection(requirement); };
        connect(tree, &QTreeWidget::itemSelectionChanged, &m_documentWatch, follow);
        connect(tree->model(), &QAbstractItemModel::rowsRemoved, &m_documentWatch, follow);
        connect(tree->model(), &QAbstractItemModel::modelReset, &m_documentWatch, follow);
    }
}
