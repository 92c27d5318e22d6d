// Creation, first activation, closing and the project switch of the main
// window, with the page loading rule.
#include "mainwindow/AddressRules.h"
#include "mainwindow/ProjectListRules.h"
#include "mainwindow/Rights.h"
#include "mainwindow/UnitAbout.h"
#include "mainwindow/UnitLogin.h"
#include "mainwindow/UnitOpenProject.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ModalRunner.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

TFormMain* FormMain = nullptr;

namespace {
QString g_systemPathOverride;
} // namespace

void TFormMain::setSystemPath(const QString& folder)
{
    g_systemPathOverride = folder;
}

TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent)
{
    // The creation steps and every routine they call reach the window
    // through the global.
    FormMain = this;
    buildLayout();
    wireTrees();
    wireRichPages();
    wireSender();
    initDiagram();
    wireSqlTexts();
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        if (!m_selectingPage)
            loadCurrentTab();
    });
    connect(N2, &QAction::triggered, this, [this] {
        auto* dialog = new TFormOpenProject(this);
        FormOpenProject = dialog;
        ModalRunner::exec(*dialog);
    });
    connect(N5, &QAction::triggered, this, &QWidget::close);
    connect(NBussnisManager, &QAction::triggered, this, &TFormMain::NBussnisManagerClick);
    connect(N28, &QAction::triggered, this, [this] {
        auto* about = new TFormAbout(this);
        ModalRunner::exec(*about);
    });
    const char* viewItems[] = { "N18", "N13", "N14", "N15", "N16", "N17", "N19" };
    for (int i = 0; i < 7; ++i)
        connect(findChild<QAction*>(QString::fromLatin1(viewItems[i])), &QAction::triggered, this,
            [this, i] { selectPage(i); });
    FormCreate();
    // The commands reach the grids, which the creation steps make.
    wireLaunchers();
    wireMenus();
    wireCommands();
    TFormHttp::setUnansweredHandler([this] { noticeUnanswered(); });
}

TFormMain::~TFormMain()
{
    TFormHttp::setUnansweredHandler({});
    FormDestroy();
    if (FormMain == this)
        FormMain = nullptr;
}

void TFormMain::FormCreate()
{
    gVersion = QStringLiteral("5.3.6");
    gLogin = QStringLiteral("1");
    gProjectOpened = false;
    gToken.clear();

    QString folder
        = g_systemPathOverride.isEmpty() ? QCoreApplication::applicationDirPath() : g_systemPathOverride;
    gSystemPath = QDir::cleanPath(folder) + QLatin1Char('/');
    gConfigIni = gSystemPath + QStringLiteral("configproject.ini");
    gTempPath = gSystemPath + QStringLiteral("temp/");

    gSystemName = QStringLiteral("tarnwick");
    setWindowTitle(gSystemName);
    gAuthor.clear();
    pageFormSize = 6000;

    gTreeDbShowSign = gTreeInterfacesShowSign = gTreeDictionaryShowSign = QStringLiteral("codename");
    gAllFieldTypes
        = QStringLiteral(" varchar, int, bigint, decimal, float, date, datetime, time, text, geometr, "
                         "point, linestring, polygon, multipoint, multilinestring, multipolygon, "
                         "geometrycollection");

    hasLoadDb = hasLoadInterface = hasLoadDictionary = hasLoadErrorCode = hasLoadPrompt = false;
    hasLoadRequirement = hasLoadNotes = hasLoadView = hasLoadInterfacesDebugGrid = false;
    autoChangeParamTabindex = true;
    bShrinked = bLoadFormFieldValue = false;
    gShowCheck = false;

    strListSelectName.clear();
    strListMultiSelectNameTop.clear();
    strListMultiSelectNameLeft.clear();

    IniFile ini(gConfigIni);
    gUserId = ini.readString(kSystem, QStringLiteral("user"), QString());
    gAppTerminal = ini.readString(kSystem, QStringLiteral("appterminal"), QStringLiteral("0"));

    const StartSettings start
        = readStartSettings(ini.readString(kSystem, QStringLiteral("lasttab"), QStringLiteral("0")),
            ini.readString(kSystem, QStringLiteral("postip"), QString()),
            ini.readString(kSystem, QStringLiteral("postipindex"), QString()));
    gLastTabIndex = start.lastTabIndex;
    gLocalPostip = start.localPostip;
    gPostipindex = start.postipindex;

    CheckBoxApp->setChecked(gAppTerminal == QLatin1String("1"));

    gUcenterIP = Trim(ini.readString(kSystem, QStringLiteral("ip"), QString()));
    gUcenterPort = Trim(ini.readString(kSystem, QStringLiteral("port"), QString()));
    gQzUcenterServer = addressrules::baseAddress(gUcenterIP, gUcenterPort, QStringLiteral("/qzucenter/"));
    gQzmanageIP = Trim(ini.readString(kSystem, QStringLiteral("ip2"), QString()));
    gQzmanagePort = Trim(ini.readString(kSystem, QStringLiteral("port2"), QString()));
    gQzmanageServer = addressrules::baseAddress(gQzmanageIP, gQzmanagePort, QStringLiteral("/qzmanage/"));

    ini.writeString(kSystem, QStringLiteral("version"), gVersion);

    initDatagrid();

    selectPage(gLastTabIndex);
    PageControlParam->setCurrentIndex(0);
    PageControlTable->setCurrentIndex(0);

    // The diagram's key catcher takes the focus but shows nothing.
    EditPageKeyDown->setGeometry(0, 0, 0, 0);
}

void TFormMain::FormShow()
{
    PanelWebBrowser->setVisible(false);
    RichEditSel->setVisible(true);
    FormSizeChange();
    changeGridWidth();
    PageControlParam->setCurrentIndex(0);
}

void TFormMain::FormSizeChange()
{
    const QScreen* screen = this->screen();
    if (!screen)
        return;
    // The frame and title bar belong to the work area too: the window with
    // its frame fills it from the top left corner.
    m_fittedFrame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    setGeometry(screen->availableGeometry().marginsRemoved(m_fittedFrame));
}

void TFormMain::FormActivate()
{
    m_activated = m_activationRan = true;
    auto* login = new TFormLogin(this);
    FormLogin = login;
    ModalRunner::exec(*login);
    if (gLogin == QLatin1String("0")) {
        auto* open = new TFormOpenProject(this);
        FormOpenProject = open;
        ModalRunner::exec(*open);
    }
}

void TFormMain::FormClose()
{
    IniFile(gConfigIni)
        .writeString(kSystem, QStringLiteral("lasttab"), QString::number(PageControl->currentIndex()));
    if (FormFunction)
        FormFunction->DeleteDirFile(gTempPath);
    else
        TFormFunction().DeleteDirFile(gTempPath);
}

void TFormMain::FormDestroy()
{
    strListSelectName.clear();
    strListMultiSelectNameTop.clear();
    strListMultiSelectNameLeft.clear();
}

bool TFormMain::event(QEvent* e)
{
    // A window manager frames the window only after it is shown: once the
    // frame is known, the window is fitted again so none of it runs off the
    // screen.
    const QEvent::Type t = e->type();
    if ((t == QEvent::Move || t == QEvent::Resize || t == QEvent::WindowActivate) && m_shown
        && windowState() == Qt::WindowNoState && windowHandle()
        && windowHandle()->frameMargins() != m_fittedFrame)
        FormSizeChange();
    // Qt activates the window again after every modal dialog; the login and
    // the project choice belong to the first activation only.
    if (e->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        QTimer::singleShot(0, this, [this] {
            if (!m_activationRan)
                FormActivate();
        });
    }
    return QMainWindow::event(e);
}

void TFormMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFormMain::closeEvent(QCloseEvent* e)
{
    FormClose();
    QMainWindow::closeEvent(e);
    emit closed();
}

void TFormMain::noticeUnanswered()
{
    notice(kServiceUnreachable, true);
}

void TFormMain::noticeLoadFailed(const QString& text)
{
    notice(text, false);
}

void TFormMain::notice(const QString& text, bool unanswered)
{
    // Every request of one user action runs before control returns to the
    // event loop: its failed reads are told once, when the action is over,
    // unless the action said something itself (a dialog's own failure text).
    // An action taken in a dialog over the window (a save that reloads a
    // page, a picker's list) is told the same way, over that dialog.
    if (m_noticePending) {
        // A service nobody answers is the cause of whatever else failed.
        if (unanswered && !m_noticeUnanswered) {
            m_noticeText = text;
            m_noticeUnanswered = true;
        }
        return;
    }
    m_noticePending = true;
    m_noticeUnanswered = unanswered;
    m_noticeText = text;
    m_noticeShownBefore = Dialogs::shownCount();
    QTimer::singleShot(0, this, [this] {
        m_noticePending = false;
        if (Dialogs::shownCount() == m_noticeShownBefore)
            Dialogs::warning(m_noticeText);
    });
}

bool TFormMain::reloadFollowsSave() const
{
    return m_savesBeforeReload > 0;
}

void TFormMain::reloadAfterWrite(const std::function<void()>& reload)
{
    ++m_savesBeforeReload;
    // Lowered however the reload ends, an exception included.
    const auto lower = qScopeGuard([this] { --m_savesBeforeReload; });
    reload();
}

void TFormMain::reloadAfterWrite(void (TFormMain::*load)())
{
    reloadAfterWrite([this, load] { (this->*load)(); });
}

QMenu* TFormMain::createPopupMenu()
{
    // The menu bar and the tool bar have no menu of their own.
    return nullptr;
}

QString TFormMain::currentTab() const
{
    static const char* const names[]
        = { "Requirement", "Db", "Interface", "Dictionary", "ErrorCode", "Prompt", "Notes" };
    const int index = PageControl ? PageControl->currentIndex() : -1;
    if (index < 1 || index > 6)
        return QStringLiteral("Requirement");
    return QString::fromLatin1(names[index]);
}

void TFormMain::selectPage(int index)
{
    m_selectingPage = true;
    PageControl->setCurrentIndex(index);
    m_selectingPage = false;
}

namespace {

// A page shown for the first time, or filled, changes its scroll bars and
// sizes through queued calls and layout requests, each round of which would
// repaint the whole page. Running them now lets it paint once, as it ends.
void settlePageLayout(QWidget* page)
{
    if (!page)
        return;
    for (TProjectTree* tree : page->findChildren<TProjectTree*>())
        tree->settleColumn();
    // Item views lay their rows out on a timer; asking one for a place
    // runs that layout now.
    for (QAbstractItemView* view : page->findChildren<QAbstractItemView*>())
        view->indexAt(QPoint(0, 0));
    const QList<QAbstractScrollArea*> areas = page->findChildren<QAbstractScrollArea*>();
    // Each round can post the next: a scroll bar shown asks its parents
    // for a new layout, which can resize the area again.
    for (int round = 0; round < 8; ++round) {
        for (QAbstractScrollArea* area : areas)
            QCoreApplication::sendPostedEvents(area, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    // Widgets shown meanwhile ask for their paint apart; gathered now, they
    // join the one paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

} // namespace

void TFormMain::loadCurrentTab()
{
    const QString tab = currentTab();
    if (tab == QLatin1String("Requirement")) {
        if (!hasLoadRequirement)
            initRequirement();
    } else if (tab == QLatin1String("Db")) {
        if (!hasLoadDb)
            initDb();
    } else if (tab == QLatin1String("Interface")) {
        if (!hasLoadInterface)
            initInterfaces();
    } else if (tab == QLatin1String("Dictionary")) {
        if (!hasLoadDictionary)
            initDataDictionary();
    } else if (tab == QLatin1String("ErrorCode")) {
        if (!hasLoadErrorCode)
            loadGridErrorCode();
    } else if (tab == QLatin1String("Prompt")) {
        if (!hasLoadPrompt)
            loadGridPrompt();
    } else if (tab == QLatin1String("Notes")) {
        if (!hasLoadNotes)
            initNotes();
    }
    settlePageLayout(PageControl ? PageControl->currentWidget() : nullptr);
}

void TFormMain::closeProject()
{
    gProjectOpened = false;
    gProjectId.clear();
    gProjectName.clear();
    setWindowTitle(gSystemName);

    NCreate->menuAction()->setVisible(false);
    NCreateCodeByDb->setVisible(false);

    hasLoadDb = hasLoadInterface = hasLoadDictionary = hasLoadErrorCode = hasLoadPrompt = false;
    hasLoadRequirement = hasLoadNotes = hasLoadView = hasLoadInterfacesDebugGrid = false;

    for (MainGrid* grid : { gridDb, gridDataDictionary, gridErrorCode, gridPrompt, gridParamPost,
             gridParamGet, gridHeaders, gridInterfacesTestData })
        clearGridData(grid);

    for (QTreeWidget* tree :
        { TreeViewDb, TreeViewInterface, TreeViewDictionary, TreeViewRequirement, TreeViewNotes })
        tree->clear();
    // The pages show no node of the trees just emptied.
    for (const auto kind :
        { treerules::TreeKind::Db, treerules::TreeKind::Interface, treerules::TreeKind::Dictionary })
        showTreeSelection(kind);

    MemoTableInfo->clear();
    Memodesc->clear();
    MemoComment->clear();
    m_fieldsShownFor = m_testDataShownFor = 0;
    m_fieldsLine.clear();
    m_dictionaryShownFor.clear();
    RichEditDescs->clear();
    RichEditDescs->setPlaceholderText(QString());
    descsLoadedFor.clear();
    forgetShownInterface();
    RichViewEditRequirement->clear();
    RichViewEditNotes->clear();

    // The diagram, and the boxes and database its gestures named.
    dropDiagram();

    forgetProjectReplies();

    // A rights fetch that fails for the next project must leave the user
    // read-only, not holding this project's rights and addresses.
    gFuncs.clear();
    gIp.clear();
    gSvn.clear();
    gGit.clear();
}

void TFormMain::forgetProjectReplies()
{
    // Every list read from the project closed: a picker or page that finds
    // one of them empty reads the open project's own, never offers this one.
    // The project list and the business library belong to the user, not to a
    // project, and stay.
    static constexpr JsonRef Workspace::*const projectReplies[] = {
        &Workspace::gJsonProjectParent,
        &Workspace::gJsonDb,
        &Workspace::gJsonFields,
        &Workspace::gJsonView,
        &Workspace::gDbTestData,
        &Workspace::gInterfaceTestData,
        &Workspace::gJsonDbImport,
        &Workspace::gJsonTableImport,
        &Workspace::gJsonFieldsImport,
        &Workspace::gJsonTestFromTable,
        &Workspace::gJsonTestFromDataDictionary,
        &Workspace::gJsonDataDictionary,
        &Workspace::gJsonDataDictionaryOther,
        &Workspace::gJsonDataDictionaryCopy,
        &Workspace::gJsonDataDictionaryCopyOther,
        &Workspace::gJsonDataDictionaryValue,
        &Workspace::gJsonDataDictionaryValueByCode,
        &Workspace::gJsonDataDictionaryValueOther,
        &Workspace::gJsonDataDictionaryValueImport,
        &Workspace::gJsonDataDictionaryValueOtherImport,
        &Workspace::gJsonErrorCode,
        &Workspace::gJsonPrompt,
        &Workspace::gJsonRequirementFolder,
        &Workspace::gJsonRequirement,
        &Workspace::gJsonRequirementHistory,
        &Workspace::gJsonRequirementFolderImport,
        &Workspace::gJsonRequirementImport,
        &Workspace::gJsonNotesFolder,
        &Workspace::gJsonNotesFolderPublic,
        &Workspace::gJsonNotesFolderPrivate,
        &Workspace::gJsonNotes,
        &Workspace::gJsonNotesHistory,
        &Workspace::gJsonInterfacesFolder,
        &Workspace::gJsonInterfacesFolderCreateCode,
        &Workspace::gJsonInterfacesFolderImport,
        &Workspace::gJsonInterfaces,
        &Workspace::gJsonInterfacesImport,
        &Workspace::gJsonInterfacesDebug,
        &Workspace::gJsonInterfacesDetail,
        &Workspace::gJsonInterfacesDetailAll,
        &Workspace::gJsonInterfacesDetailAllImport,
    };
    for (JsonRef Workspace::*reply : projectReplies)
        (this->*reply).reset();
    // The kept value-source picker built its lists from them: its next show
    // builds them again.
    bLoadFormFieldValue = false;
    gTarnwickImportServer.clear();
    newDatabaseId = newTableId = newDictionaryId = newRequirementFolderId = newRequirementId = 0;
    newNotesFolderId = newNotesId = newFolderId = newInterfaceId = 0;
}

bool TFormMain::holdDatabaseList()
{
    loadfailure::Watch watch;
    if (gJsonDb || (FormHttp && FormHttp->DatabaseList() == kReplyOk && gJsonDb))
        return true;
    watch.tell(kTablesUnloaded);
    return false;
}

QString TFormMain::getImportServer(const QString& sCode) const
{
    if (!gJsonProjectParent || !gJsonProjectParent->is_object())
        return QString();
    const auto it = gJsonProjectParent->find("data");
    if (it == gJsonProjectParent->end() || !it->is_array())
        return QString();
    for (const auto& row : *it) {
        if (!row.is_object() || jsonText(row, "projectparentid") != sCode)
            continue;
        return addressrules::importServer(gQzmanageIP, jsonText(row, "IP"), jsonText(row, "Port"));
    }
    return QString();
}

bool TFormMain::isReadonly(const QString& funcName, const QString& funcSign) const
{
    return rights::isReadonly(gFuncs, funcName, funcSign);
}

QString TFormMain::getFuncStr(const QString& funcName) const
{
    return rights::funcStr(gFuncs, funcName);
}

bool TFormMain::hasAuthor(const QString& funcName, const QString& funcSign) const
{
    return rights::hasAuthor(gAuthor, funcName, funcSign);
}

void TFormMain::loadIp()
{
    ComboBoxIp->clear();
    const QStringList entries = (gIp + QLatin1Char(',') + gLocalPostip).split(QLatin1Char(','));
    for (const QString& entry : entries) {
        const QString address = entry.trimmed();
        if (!address.isEmpty())
            ComboBoxIp->addItem(address);
    }
    ComboBoxIp->setCurrentIndex(gPostipindex >= 0 && gPostipindex < ComboBoxIp->count() ? gPostipindex : -1);
    if (ComboBoxIp->currentIndex() < 0)
        ComboBoxIp->setEditText(QString());
}
