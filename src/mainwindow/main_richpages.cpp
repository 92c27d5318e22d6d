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
#include "service/UnitHttp.h"
#include "service/UnitHttpFile.h"

#include <QAction>
#include <QDir>
#include <QKeyEvent>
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
        if (e->type() == QEvent::MouseButtonDblClick && m_dblClick)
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
// editor never takes another item's document for this one.
void showDocument(TFormMain& w, TProjectTree* tree, QTextBrowser* view, QString& currentFile,
    const std::function<QString(int id)>& info, const JsonRef& reply)
{
    QTreeWidgetItem* node = tree->Selected();
    const auto fail = [&](bool tell) {
        view->clear();
        // Whatever follows starts in plain text, not in the last run's format.
        view->setCurrentCharFormat(QTextCharFormat());
        currentFile.clear();
        if (tell)
            Dialogs::message(QString::fromUtf8(kLoadFailed));
    };
    if (!node || TProjectTree::nodeImage(node) == 0)
        return fail(false);
    if (info(TProjectTree::nodeData(node)) != QLatin1String("ok") || !reply)
        return fail(true);
    QString object;
    if (const auto* data = gridpages::dataArray(reply.get()); data && !data->empty())
        object = jsonText(data->front(), "content");
    // A document never saved has no object to fetch.
    if (object.isEmpty())
        return fail(true);
    const QString file = w.getNewTempFileName();
    if (!w.downLoadFile(object, file))
        return fail(true);
    switch (RichDoc::load(file, *view->document())) {
    case RichDoc::LoadResult::Loaded:
        currentFile = file;
        // Reading and searching start at the top.
        view->moveCursor(QTextCursor::Start);
        break;
    case RichDoc::LoadResult::NotOurFormat:
        fail(false);
        view->setPlainText(RichDoc::oldFormatNotice());
        break;
    case RichDoc::LoadResult::Unreadable: fail(true); break;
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
        *this, TreeViewRequirement, RichViewEditRequirement, gCurrentRequirementFileName,
        [](int id) { return FormHttp->RequirementInfo(QString::number(id)); }, gJsonRequirement);
}

void TFormMain::loadGridNotes()
{
    showDocument(
        *this, TreeViewNotes, RichViewEditNotes, gCurrentNotesFileName,
        [this](int id) { return FormHttp->NotesInfo(getCurrentNotesProjectId(), QString::number(id)); },
        gJsonNotes);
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
}
