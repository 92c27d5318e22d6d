/*
 * Drives the dialog that generates Java back-end code for the tables ticked in a grid. Opening it
 * loads interface folders and the table list; the generate button checks the input and hands one
 * generator to runGenerator, which locks the dialog, runs it and closes the dialog on success. For
 * servlets, runServlets walks the tables and stores each one's codes, ids and fields in members,
 * which the text building, file writing and interface registration steps then read. Those members
 * hold one table at a time, so the steps must run in sequence for each table. Service replies are
 * also delivered into the dialog's own members.
 */
#include "codegen/UnitCreateCode.h"

#include "codegen/CreateCodeGrid.h"
#include "codegen/FieldList.h"
#include "codegen/GeneratorFiles.h"
#include "codegen/ServletFieldTexts.h"
#include "codegen/ServletRegistration.h"
#include "codegen/ServletTexts.h"
#include "codegen/SpringBootManager.h"
#include "codegen/SpringCloudManager.h"
#include "controls/UnitDataGrid.h"
#include "mainwindow/DialogFactory.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/UnitLogin.h"
#include "mainwindow/main.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "platform/Trim.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitFunction.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include <cmath>
#include <stdexcept>

// Points at the dialog most recently constructed, or is null. The constructor sets it and the
// destructor clears it, so a caller must test it before use.
TFormCreateCode* FormCreateCode = nullptr;

namespace {

using Json = nlohmann::ordered_json;

// Shown alone when the table list fails, and followed by a space and the table code when one
// table's fields fail.
const QString kLoadFailed = QStringLiteral("加载数据表失败！");

// Removes everything inside `folder`, which stays (and is made when missing).
void emptyFolder(const QString& folder)
{
    // mkpath comes first, so a missing folder ends up existing and empty instead of being an
    // error. Hidden and system entries are listed too, because Qt leaves them out by default and
    // they would survive the emptying.
    QDir dir(folder);
    dir.mkpath(QStringLiteral("."));
    const auto entries
        = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        // A link to a folder goes to the QFile::remove branch, so the link itself is the target
        // and the tree it points to is not walked.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

// Accepts an optional leading minus followed by ASCII digits: "12" and "-1" pass, while "", "-",
// "+5" and " 5" fail. Nothing is converted to a number, so a long id cannot overflow.
bool isDecimal(const QString& s)
{
    if (s.isEmpty())
        return false;
    const int start = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    // A lone "-" has no digit after the sign; without this test the loop would run zero times and
    // accept it.
    if (start == s.size())
        return false;
    for (int i = start; i < s.size(); ++i)
        if (s[i] < QLatin1Char('0') || s[i] > QLatin1Char('9'))
            return false;
    return true;
}

// An id the service gave a table: digits only ("-1" is the lookup's none).
bool isTableId(const QString& s)
{
    // "-1" is decimal but means that no table was found, so the sign is refused here, whereas
    // registerFolder compares with "-1" itself.
    return isDecimal(s) && !s.startsWith(QLatin1Char('-'));
}

// Builds a flat button owned by `parent`. The name is read as Latin-1, so it must stay plain
// ASCII; hint and caption are QString because they carry Chinese text.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& hint, const QString& text)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setText(text);
    b->setAutoRaise(true);
    return b;
}

// One generated servlet as the interface registration sees it: `op` is the suffix of the class
// name and selects the parameter list, `prefix` goes before the table name in the interface's
// title, `method` is the HTTP method and `model` the template name that is reported. The source
// text itself comes from servletSources.
struct Operation {
    QString op;
    QString prefix;
    QString method;
    QString model;
};

} // namespace

// The dialog deletes itself when closed, so it has to be created with new and not on the stack.
// buildLayout must precede initDatagrid, which puts the grid into PanelGrid and connects the tool
// buttons made there. Nothing is loaded from the service until the first show.
TFormCreateCode::TFormCreateCode(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormCreateCode"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("生成代码"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    resize(795, 597);
    FormCreateCode = this;
    // -1 means no earlier hit, so the first search begins at the top.
    currentSearchList = -1;
    // The system path is joined to the folder names without a separator, so it must end with one.
    // Without a main window the three paths are relative to the working directory.
    const QString system = FormMain ? FormMain->gSystemPath : QString();
    gTempPath = system + QStringLiteral("createcode/temp/");
    gCodePath = system + QStringLiteral("createcode/code/");
    gModelPath = system + QStringLiteral("createcode/models/");
    buildLayout();
    initDatagrid();
}

// The global is cleared only if it still names this dialog; a newer one may have taken it over in
// the meantime.
TFormCreateCode::~TFormCreateCode()
{
    if (FormCreateCode == this)
        FormCreateCode = nullptr;
}

// Builds the two tabs and the bottom panel and connects what does not need the grid to exist. The
// search handlers read gridDb when they fire, not when they are connected, so it is no problem
// that the grid is made later.
void TFormCreateCode::buildLayout()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    root->addWidget(PageControl, 1);

    TabSheetContent = new QWidget;
    TabSheetContent->setObjectName(QStringLiteral("TabSheetContent"));
    auto* content = new QVBoxLayout(TabSheetContent);
    content->setContentsMargins(2, 2, 2, 2);
    auto* tools = new QHBoxLayout;
    SpeedButtonSelectCol = toolButton(
        TabSheetContent, "SpeedButtonSelectCol", QStringLiteral("本列选中"), QStringLiteral("本列选中"));
    SpeedButtonNoSelectCol = toolButton(
        TabSheetContent, "SpeedButtonNoSelectCol", QStringLiteral("本列不选"), QStringLiteral("本列不选"));
    SpeedButtonReverseSelectCol = toolButton(TabSheetContent, "SpeedButtonReverseSelectCol",
        QStringLiteral("本列反选"), QStringLiteral("本列反选"));
    SpeedButtonSelectall
        = toolButton(TabSheetContent, "SpeedButtonSelectall", QStringLiteral("全选"), QStringLiteral("全选"));
    SpeedButton1
        = toolButton(TabSheetContent, "SpeedButton1", QStringLiteral("全不选"), QStringLiteral("全不选"));
    ComboBox1 = new QComboBox(TabSheetContent);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItem(QStringLiteral("默认"));
    ComboBox1->setCurrentIndex(0);
    EditSearch = new QLineEdit(TabSheetContent);
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    SpeedButtonSearch
        = toolButton(TabSheetContent, "SpeedButtonSearch", QStringLiteral("查找"), QStringLiteral("查找"));
    for (QWidget* w :
        { static_cast<QWidget*>(SpeedButtonSelectCol), static_cast<QWidget*>(SpeedButtonNoSelectCol),
            static_cast<QWidget*>(SpeedButtonReverseSelectCol), static_cast<QWidget*>(SpeedButtonSelectall),
            static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(ComboBox1) })
        tools->addWidget(w);
    tools->addStretch(1);
    EditSearch->setFixedWidth(160);
    tools->addWidget(EditSearch);
    tools->addWidget(SpeedButtonSearch);
    content->addLayout(tools);
    PanelGrid = new QWidget(TabSheetContent);
    PanelGrid->setObjectName(QStringLiteral("PanelGrid"));
    content->addWidget(PanelGrid, 1);
    PageControl->addTab(TabSheetContent, QStringLiteral("生成内容"));

    TabSheetType = new QWidget;
    TabSheetType->setObjectName(QStringLiteral("TabSheetType"));
    auto* type = new QVBoxLayout(TabSheetType);
    type->addWidget(new QLabel(QStringLiteral("选择要生成的后台代码："), TabSheetType));
    auto* group = new QButtonGroup(TabSheetType);
    // Each button starts disabled and joins one exclusive group, so a choice under the second
    // heading also clears one under the first.
    auto radio = [&](const char* name, const QString& caption) {
        auto* r = new QRadioButton(caption, TabSheetType);
        r->setObjectName(QLatin1String(name));
        r->setEnabled(false);
        group->addButton(r);
        return r;
    };
    RadioButtonServlet = radio("RadioButtonServlet", QStringLiteral("java前后端分离"));
    RadioButtonSprinCloud = radio("RadioButtonSprinCloud", QStringLiteral("springcloud"));
    RadioButtonSprinBoot = radio("RadioButtonSprinBoot", QStringLiteral("springboot"));
    RadioButtonPhp = radio("RadioButtonPhp", QStringLiteral("PHP前后端分离"));
    RadioButtonThiknPhp = radio("RadioButtonThiknPhp", QStringLiteral("thinkPhp框架模式"));
    RadioButtonPython = radio("RadioButtonPython", QStringLiteral("Python"));
    RadioButtonCc = radio("RadioButtonCc", QStringLiteral("c# .net前后端分离"));
    RadioButtonGo = radio("RadioButtonGo", QStringLiteral("Go语言前后端分离"));
    // Of all the kinds, this is the one enabled and chosen here. ButtonOkClick tests isEnabled as
    // well as isChecked for the Spring kinds, so enabling another button needs a matching branch
    // there.
    RadioButtonServlet->setEnabled(true);
    RadioButtonServlet->setChecked(true);
    for (QRadioButton* r : { RadioButtonServlet, RadioButtonSprinCloud, RadioButtonSprinBoot, RadioButtonPhp,
             RadioButtonThiknPhp, RadioButtonPython, RadioButtonCc, RadioButtonGo })
        type->addWidget(r);
    type->addSpacing(12);
    type->addWidget(new QLabel(QStringLiteral("其它代码："), TabSheetType));
    RadioButtonDelphi = radio("RadioButtonDelphi", QStringLiteral("delphi 前后端分离"));
    type->addWidget(RadioButtonDelphi);
    type->addStretch(1);
    PageControl->addTab(TabSheetType, QStringLiteral("代码类型"));

    auto* bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("PanelBottom"));
    auto* panel = new QHBoxLayout(bottom);
    panel->setContentsMargins(8, 6, 8, 6);
    CheckBoxCreateInterface = new QCheckBox(QStringLiteral("生成接口"), bottom);
    CheckBoxCreateInterface->setObjectName(QStringLiteral("CheckBoxCreateInterface"));
    ComboBoxFolder = new QComboBox(bottom);
    ComboBoxFolder->setObjectName(QStringLiteral("ComboBoxFolder"));
    ComboBoxFolder->setMinimumWidth(130);
    CheckBoxPcApp = new QCheckBox(QStringLiteral("多终端"), bottom);
    CheckBoxPcApp->setObjectName(QStringLiteral("CheckBoxPcApp"));
    EditClassPath = new QLineEdit(QStringLiteral(".oa"), bottom);
    EditClassPath->setObjectName(QStringLiteral("EditClassPath"));
    EditClassPath->setFixedWidth(90);
    ProgressBar = new QProgressBar(bottom);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    // Hidden until runServlets shows it; until then the layout gives its place to the stretch.
    ProgressBar->setVisible(false);
    ButtonOk = new QPushButton(QStringLiteral("生成"), bottom);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonApplcation = new QPushButton(QStringLiteral("保存为模板"), bottom);
    ButtonApplcation->setObjectName(QStringLiteral("ButtonApplcation"));
    ButtonCancel = new QPushButton(QStringLiteral("退出"), bottom);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // In a QDialog, Enter in a line edit also presses an auto-default button. Without these three
    // lines, Enter in the search box would start a search and could press a bottom button as well.
    ButtonOk->setAutoDefault(false);
    ButtonApplcation->setAutoDefault(false);
    ButtonCancel->setAutoDefault(false);
    panel->addWidget(CheckBoxCreateInterface);
    panel->addWidget(ComboBoxFolder);
    panel->addWidget(CheckBoxPcApp);
    panel->addWidget(EditClassPath);
    panel->addWidget(ProgressBar, 1);
    panel->addStretch(0);
    panel->addWidget(ButtonOk);
    panel->addWidget(ButtonApplcation);
    panel->addWidget(ButtonCancel);
    root->addWidget(bottom);

    connect(ButtonOk, &QPushButton::clicked, this, [this] { ButtonOkClick(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(CheckBoxCreateInterface, &QCheckBox::clicked, this, [this] { CheckBoxCreateInterfaceClick(); });
    connect(EditSearch, &QLineEdit::returnPressed, this, [this] { searchList(EditSearch->text(), gridDb); });
    connect(
        SpeedButtonSearch, &QToolButton::clicked, this, [this] { searchList(EditSearch->text(), gridDb); });
}

// Creates the table grid, its check columns and the two ways to reach the check commands: the
// context menu and the tool buttons. The rows are filled later by initDb.
void TFormCreateCode::initDatagrid()
{
    gridDb = new TJStringDataGrid(PanelGrid);
    gridDb->setObjectName(QStringLiteral("gridDb"));
    auto* layout = new QVBoxLayout(PanelGrid);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gridDb);
    gridDb->setEditing(true);
    gridDb->canRowSelect = false;
    // One heading row plus one empty row, since the table list is not read yet.
    gridDb->setRowColCount(2, 10);
    gridDb->setFixedRows(1);
    gridDb->setRowHeights(0, 18);
    static const struct {
        const char* caption;
        int width;
    } columns[10] = { { "数据库id", 0 }, { "数据库名称", 136 }, { "表代码", 120 }, { "表名称", 146 },
        { "生成", 40 }, { "新建", 40 }, { "修改", 40 }, { "删除", 40 }, { "列表", 40 }, { "详细信息", 60 } };
    // Column 0 keeps the database id in the grid at width 0, so that it takes no room on screen.
    // The captions are UTF-8 bytes and need fromUtf8.
    for (int col = 0; col < 10; ++col) {
        gridDb->setCells(col, 0, QString::fromUtf8(columns[col].caption));
        gridDb->setColWidths(col, columns[col].width);
    }
    // These are the columns from 生成 to 详细信息. Their numbers follow the order of the array above, so
    // a column inserted before them shifts this list as well.
    gridDb->setCheckedCell(QStringLiteral("4,5,6,7,8,9"));

    PopupMenuFieldGrid = new QMenu(this);
    PopupMenuFieldGrid->setObjectName(QStringLiteral("PopupMenuFieldGrid"));
    // The column commands act on the current cell's column, so a right press
    // must have hit a cell for the menu to offer them; 全选 and 全不选 act on
    // every check column wherever the press landed.
    using Target = TStringGrid::PressTarget;
    // Pairs every menu action with what the right press must have hit. The menu handler captures
    // the list by value, because this local is gone by the time the menu opens.
    QList<std::pair<QAction*, Target>> needs;
    auto item = [this, &needs](const QString& caption, void (TJStringDataGrid::*command)(), Target target) {
        QAction* a = PopupMenuFieldGrid->addAction(caption);
        connect(a, &QAction::triggered, this, [grid = gridDb, command] { (grid->*command)(); });
        needs.append({ a, target });
    };
    item(QStringLiteral("本列选中"), &TJStringDataGrid::colChecked, Target::cell);
    item(QStringLiteral("本列不选"), &TJStringDataGrid::colNoChecked, Target::cell);
    item(QStringLiteral("本列反选"), &TJStringDataGrid::colReverseChecked, Target::cell);
    PopupMenuFieldGrid->addSeparator();
    item(QStringLiteral("全选"), &TJStringDataGrid::allChecked, Target::nothing);
    item(QStringLiteral("全不选"), &TJStringDataGrid::allNoChecked, Target::nothing);
    gridDb->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid gives the press point in its viewport's coordinates.
    connect(gridDb, &QWidget::customContextMenuRequested, this, [this, needs](const QPoint& at) {
        // Set anew at each opening, since the same menu serves every press: a press beside the
        // cells disables the three column commands, and the next press on a cell enables them
        // again.
        for (const auto& [a, target] : needs)
            a->setEnabled(gridDb->rightPressReaches(target));
        PopupMenuFieldGrid->popup(gridDb->viewport()->mapToGlobal(at));
    });

    // Unlike the menu entries, the tool buttons do not check for a press target; they call the
    // grid command directly.
    auto tool = [this](QToolButton* b, void (TJStringDataGrid::*command)()) {
        connect(b, &QToolButton::clicked, this, [this, command] { (gridDb->*command)(); });
    };
    tool(SpeedButtonSelectCol, &TJStringDataGrid::colChecked);
    tool(SpeedButtonNoSelectCol, &TJStringDataGrid::colNoChecked);
    tool(SpeedButtonReverseSelectCol, &TJStringDataGrid::colReverseChecked);
    tool(SpeedButtonSelectall, &TJStringDataGrid::allChecked);
    tool(SpeedButton1, &TJStringDataGrid::allNoChecked);
}

// Centres the dialog and loads its data on the first show only; later show events, as after
// minimising, must not reload the grid and lose the ticks.
void TFormCreateCode::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shown)
        return;
    // Set before loading, because FormShow can open message boxes whose event loop may deliver
    // another show event.
    m_shown = true;
    // On a 1920x1080 area starting at 0,0 the centre is 959,539; a 795x597 dialog has its own
    // centre at 397,298, so it moves to 562,241.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    FormShow();
}

void TFormCreateCode::FormShow()
{
    // The trial account may not create interfaces. The ban is also kept in m_interfaceAllowed,
    // because setRunning switches the check box on again after a run and would otherwise lift it.
    if (FormMain && FormMain->gUserId == TFormLogin::trialAccount()) {
        m_interfaceAllowed = false;
        CheckBoxCreateInterface->setEnabled(false);
    }
    initFolder();
    initDb();
}

void TFormCreateCode::reject()
{
    // A run uses the dialog to its end; Escape and the close box wait for it.
    if (m_running)
        return;
    QDialog::reject();
}

// The exit button and the close box arrive here through close(). While a run is active the event
// is ignored, so runGenerator has to clear m_running before it closes the dialog itself.
void TFormCreateCode::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

// Fills the grid from a fresh table list without changing the one held in the shared workspace.
void TFormCreateCode::initDb()
{
    if (!FormHttp) {
        Dialogs::message(kLoadFailed);
        return;
    }
    // The list is read for this dialog alone: the held one stays with the
    // database tree that was built from it.
    Workspace& ws = FormHttp->workspace();
    // DatabaseList leaves its reply in the workspace, so the held reference is saved first and
    // then exchanged back. This happens before the failure test, so a failed read restores it too.
    const JsonRef held = ws.gJsonDb;
    const bool read = FormHttp->DatabaseList() == kReplyOk;
    const JsonRef db = std::exchange(ws.gJsonDb, held);
    if (!read) {
        Dialogs::message(kLoadFailed);
        return;
    }
    fillTableGrid(*gridDb, db ? *db : Json());
}

// Fills the folder box and strListFolderId side by side: entry i of one belongs to entry i of the
// other, starting with the root, whose id is "0". Both must be cleared and extended together, or a
// run would register under the wrong folder.
void TFormCreateCode::initFolder()
{
    strListFolderId.clear();
    ComboBoxFolder->clear();
    strListFolderId.append(QStringLiteral("0"));
    ComboBoxFolder->addItem(QStringLiteral("根"));
    // Qt selects the first item added to an empty combo box, so the choice is taken back. If the
    // folders then fail to load, nothing is chosen and ButtonOkClick refuses to create interfaces
    // until the user picks a folder.
    ComboBoxFolder->setCurrentIndex(-1);
    if (!FormHttp)
        return;
    // The root stays offered, unchosen, when the folders cannot be read.
    loadfailure::Watch watch;
    const JsonRef reply = FormHttp->InterfacesFolderListForCreateCode() == kReplyOk
        ? FormHttp->workspace().gJsonInterfacesFolderCreateCode
        : nullptr;
    // Points into the reply and stays valid because `reply` holds a reference until the function
    // ends. It remains null unless the reply is an object whose "data" is an array.
    const Json* data = nullptr;
    if (reply && reply->is_object()) {
        const auto found = reply->find("data");
        if (found != reply->end() && found->is_array())
            data = &*found;
    }
    if (data) {
        for (const Json& folder : *data) {
            if (!folder.is_object())
                continue;
            strListFolderId.append(jsonText(folder, "folderid"));
            ComboBoxFolder->addItem(jsonDecoded(folder, "foldername"));
        }
    } else {
        // Told once the opening is over, unless the table list's failure
        // was told.
        watch.tellLater(this);
        return;
    }
    // Reached only when the list was read, even an empty one: the root is then the default choice.
    if (ComboBoxFolder->count() > 0)
        ComboBoxFolder->setCurrentIndex(0);
}

// Moves the grid to the next row that matches `s`, passing the last hit so that repeated searches
// walk on through the list. Without a match the current row stays as it is.
void TFormCreateCode::searchList(const QString& s, TJStringDataGrid* grid)
{
    const int hit = nextSearchHit(*grid, s, currentSearchList);
    if (hit < 0) {
        // The next search starts at the top again.
        currentSearchList = -1;
        return;
    }
    grid->setRow(hit);
    currentSearchList = hit;
}

void TFormCreateCode::CheckBoxCreateInterfaceClick()
{
    if (!CheckBoxCreateInterface->isChecked())
        return;
    // Unticking by code does not emit clicked, so a refusal does not bring this handler up again.
    if (!Dialogs::askYesNo(QStringLiteral("确定要生成接口吗？")))
        CheckBoxCreateInterface->setChecked(false);
}

bool TFormCreateCode::isSelectTable(const QString& tableCode) const
{
    return isTableSelected(*gridDb, tableCode);
}

// Checks the input, fixes the values of the run and starts the generator of the chosen kind. All
// refusals come before runGenerator, so they leave the earlier output untouched.
void TFormCreateCode::ButtonOkClick()
{
    if (m_running)
        return;
    if (CheckBoxCreateInterface->isChecked() && ComboBoxFolder->currentIndex() < 0) {
        Dialogs::message(QStringLiteral("请选择接口文件夹，或先新建一个接口文件夹！"));
        return;
    }
    // The path names the package of every source of the run: one that is no
    // package name is refused before anything is asked for or written.
    const QString classPath = Trim(EditClassPath->text());
    if (!isJavaClassPath(classPath)) {
        Dialogs::message(javaClassPathMessage(classPath));
        return;
    }
    // The extra 1 keeps the bar below its end until the closing work is done. With 4 ticked tables
    // the total is 5 and the tables bring it to 20, 40, 60 and 80; runServlets sets 100 itself.
    iTotleSelect = 1 + countSelectedRows(*gridDb, tableCodeList);
    const int index = ComboBoxFolder->currentIndex();
    // Without a chosen folder the root stands in; only registration reads it.
    InterfacesFolderId
        = index >= 0 && index < strListFolderId.size() ? strListFolderId[index] : QStringLiteral("0");
    if (RadioButtonServlet->isChecked())
        createAllCodeServlet();
    else if (RadioButtonSprinCloud->isEnabled() && RadioButtonSprinCloud->isChecked())
        runGenerator([] { return SpringCloudManager()->createAllCode(); });
    else if (RadioButtonSprinBoot->isEnabled() && RadioButtonSprinBoot->isChecked())
        runGenerator([] { return SpringBootManager()->createAllCode(); });
}

// processEvents lets the bar repaint during the run, which works on the GUI thread. It also
// delivers clicks and key presses, which is why setRunning disables the controls first.
void TFormCreateCode::step(int percent)
{
    ProgressBar->setValue(percent);
    QCoreApplication::processEvents();
}

// Locks or unlocks the dialog for a run. m_running guards the ways to close it and a second start;
// the disabled widgets guard the values the run keeps reading, such as the ticks, the class path
// and the terminal option.
void TFormCreateCode::setRunning(bool running)
{
    m_running = running;
    // Everything the user could press waits for the run, up to the message
    // that ends it.
    for (QWidget* w : { static_cast<QWidget*>(ButtonOk), static_cast<QWidget*>(ButtonApplcation),
             static_cast<QWidget*>(ButtonCancel), static_cast<QWidget*>(PageControl),
             static_cast<QWidget*>(ComboBoxFolder), static_cast<QWidget*>(CheckBoxPcApp),
             static_cast<QWidget*>(EditClassPath) })
        w->setEnabled(!running);
    // Handled apart from the loop, so that the end of a run does not enable it for an account that
    // may not create interfaces.
    CheckBoxCreateInterface->setEnabled(!running && m_interfaceAllowed);
}

void TFormCreateCode::createAllCodeServlet()
{
    runGenerator([this] { return runServlets(); });
}

// Runs one generator with the dialog locked and unlocks it on both ways out. A result of true
// closes the dialog, false leaves it open for another try, and an exception is shown and also
// leaves it open.
void TFormCreateCode::runGenerator(const std::function<bool()>& run)
{
    setRunning(true);
    bool finished = false;
    try {
        finished = run();
    } catch (const std::exception& e) {
        // The run stops where the file failed; what was written stays, and
        // so do the folders and interfaces it registered before: the tree
        // shows them, as a finished run's does, or a new run is refused them
        // as duplicates the user cannot see.
        if (FormMain)
            FormMain->readTreeAfterRun(treerules::TreeKind::Interface);
        Dialogs::error(QString::fromUtf8(e.what()));
        setRunning(false);
        return;
    }
    // Must come before close(), which closeEvent would ignore while m_running is set. No member is
    // touched after close(), since closing schedules the dialog's deletion.
    setRunning(false);
    if (finished)
        close();
}

// Generates the servlets of all ticked tables. False means that the table list could not be
// loaded; once the walk has begun the result is true, even if every table was refused, because
// each refusal has shown its own message.
bool TFormCreateCode::runServlets()
{
    ProgressBar->setVisible(true);
    step(1);
    // The earlier run's output is emptied only when this run has a table to
    // write (prepareOutput): a run that writes nothing leaves it as it was.
    m_tablesWritten = 0;
    // The fragments do not depend on a table, so they are read once here and reused for each one.
    const ServletFragments fragments = readServletFragments(gModelPath);
    New_detail = fragments.New_detail;
    New_detail_workflow = fragments.New_detail_workflow;
    New_normal = fragments.New_normal;
    New_workflow = fragments.New_workflow;
    Update_detail = fragments.Update_detail;
    Update_detail_workflow = fragments.Update_detail_workflow;
    Update_normal = fragments.Update_normal;
    Update_workflow = fragments.Update_workflow;
    Delete_detail = fragments.Delete_detail;
    strListDictionary = servletDictionaryCodes();
    createuser = QStringLiteral("岚拓");
    // The month has no leading zero but the day has: 5 March 2024 becomes "2024-3-05".
    createdatetime = Clock::instance().localNow().toString(QStringLiteral("yyyy-M-dd"));

    // The order matters: the call fills jsonDb, so its content can be tested only afterwards, and
    // FormHttp must be known to exist before the call.
    if (!FormHttp || FormHttp->DatabaseListFoCreate(*this) != kReplyOk || !jsonDb || !jsonDb->is_object()) {
        Dialogs::message(kLoadFailed);
        return false;
    }
    // The walk keeps its own reference: the field calls below replace no
    // database list, but a reply kept alive here cannot go away under it.
    const JsonRef db = jsonDb;
    // Counts the ticked tables met so far, refused ones included, so that the bar moves on for
    // those as well.
    int k = 0;
    forEachTable(*db, [&](const CreateCodeTable& table) {
        // These members are set for every table, ticked or not, and describe the current one to
        // all later steps. A step that reads them outside this walk would see the last table
        // visited.
        databaseId = table.databaseId;
        tableId = table.tableId;
        tableCode_real = table.tableCode_real;
        tableCode_big = upperFirst(tableCode_real);
        tableCode_low = lowerFirst(tableCode_real);
        tableName = table.tableName;
        // A master table "order" is paired with "orderDetail" by name alone; readDetailFields
        // looks up that exact code.
        detailTableCode = tableCode_real + QStringLiteral("Detail");
        if (!isSelectTable(tableCode_real))
            return;
        ++k;
        // The checks on the name come before the field request, so a table with an unusable code
        // costs no service call. Each refusal concerns this table alone and the walk goes on.
        if (!isSafeTableCode(tableCode_real)) {
            Dialogs::message(unsafeTableCodeMessage(tableCode_real));
        } else if (!isJavaName(tableCode_big) || !isJavaName(tableCode_low)) {
            // The code names the servlets' classes and package.
            Dialogs::message(javaTableCodeMessage(tableCode_real));
        } else if (FormHttp->FieldsListForCreate(tableId, *this) == kReplyOk) {
            // Of the checks that follow, the first to fail gives the table's one message. A null
            // string means that no bad code was found, hence isNull and not isEmpty.
            // readDetailFields comes last, as it may ask the service again, and shows its own
            // message.
            const std::vector<FField> fields = fieldList(jsonFields.get());
            const QString bad = firstNonJavaFieldCode(fields, false);
            const QString unchecked = firstUncheckableFieldCode(fields);
            if (!bad.isNull())
                Dialogs::message(javaFieldCodeMessage(tableCode_real, bad));
            else if (!unchecked.isNull())
                Dialogs::message(uncheckableFieldMessage(tableCode_real, unchecked));
            else if (!hasKeyField(fields))
                Dialogs::message(noKeyFieldMessage(tableCode_real));
            else if (readDetailFields())
                createJava_IdModel();
        } else {
            Dialogs::message(kLoadFailed + QLatin1Char(' ') + tableCode_real);
        }
        // With 2 ticked tables the total is 3, so the bar goes to 33 and then to 67.
        step(int(std::nearbyint(double(k) * 100.0 / double(iTotleSelect))));
    });
    emptyFolder(gTempPath);
    if (FormMain)
        FormMain->readTreeAfterRun(treerules::TreeKind::Interface);
    if (m_tablesWritten == 0) {
        // Every chosen table was refused or could not be read: nothing to
        // open, and the bar does not claim a finished run.
        Dialogs::message(nothingWrittenMessage());
        return true;
    }
    // The bar stands at its end before the folder opens or the message that
    // names it shows.
    step(100);
    Shell::showFolder(gCodePath + QStringLiteral("api/"));
    return true;
}

// Collects the current table's members and the dialog's options into one input. The two field
// lists are passed as bare pointers, so jsonFields and jsonFieldsDetail must keep their replies
// until buildServletTexts returns.
ServletTexts TFormCreateCode::servletTexts()
{
    ServletTableInput in;
    in.jsonFields = jsonFields.get();
    in.tableCode_real = tableCode_real;
    in.tableName = tableName;
    in.tableCodeList = tableCodeList;
    in.pcApp = CheckBoxPcApp->isChecked();
    in.classPath = EditClassPath->text();
    // Filled by position, in an order that differs from the assignments in runServlets: here each
    // workflow detail text precedes the plain one. Swapping two entries would still compile and
    // put the wrong text into the servlets.
    in.fragments = { New_detail_workflow, New_detail, New_normal, New_workflow, Update_detail_workflow,
        Update_detail, Update_normal, Update_workflow, Delete_detail };
    in.strListDictionary = strListDictionary;
    in.createuser = createuser;
    in.createdatetime = createdatetime;
    in.jsonFieldsDetail = jsonFieldsDetail.get();
    return buildServletTexts(in);
}

// Reads the fields of the detail table belonging to the current master. True means the table can
// be generated, either with its detail fields or because no detail table is listed; false means a
// message was shown and the table must be skipped.
bool TFormCreateCode::readDetailFields()
{
    // Drops the previous table's detail fields; otherwise a master without details would inherit
    // them.
    jsonFieldsDetail.reset();
    const QString listed = listedDetailTable(tableCodeList, tableCode_real);
    if (listed.isNull())
        return true;
    // Without a table list the id becomes "-1", which the next test treats like a code that was
    // not found.
    detailTableId = jsonDb ? getTableId(*jsonDb, detailTableCode) : QStringLiteral("-1");
    if (!isTableId(detailTableId)) {
        // The templates join the detail table by this exact code; a field
        // list asked for under no table's id would come back empty, and the
        // servlets would drop every detail row.
        Dialogs::message(missingDetailTableMessage(detailTableCode, listed));
        return false;
    }
    // A good reply code is not enough: the reply must also hold a list of rows.
    const bool answered = FormHttp && FormHttp->FieldsListDetailForCreate(detailTableId, *this) == kReplyOk;
    if (!answered || !gridpages::listRows(jsonFieldsDetail.get())) {
        // Servlets without the detail columns would drop every detail row.
        jsonFieldsDetail.reset();
        Dialogs::message(kLoadFailed + QLatin1Char(' ') + detailTableCode);
        return false;
    }
    // The detail codes stand in the servlets' string literals and SQL.
    const QString bad = firstNonJavaFieldCode(fieldList(jsonFieldsDetail.get()), false);
    if (!bad.isNull()) {
        Dialogs::message(javaFieldCodeMessage(detailTableCode, bad));
        return false;
    }
    return true;
}

// Builds the five servlets in memory and writes nothing, so that the caller can still refuse the
// table. Each entry carries the text to write and the scanned form of the same template, which
// serves the name check.
std::vector<TFormCreateCode::ServletSource> TFormCreateCode::servletSources(const ServletTexts& texts) const
{
    const bool check = texts.hasCheckDuplication;
    const QString models[] = { check ? QStringLiteral("BugNewCheck.java") : QStringLiteral("BugNew.java"),
        check ? QStringLiteral("BugUpdateCheck.java") : QStringLiteral("BugUpdate.java"),
        QStringLiteral("BugDelete.java"),
        CheckBoxPcApp->isChecked() ? QStringLiteral("BugListPcApp.java") : QStringLiteral("BugList.java"),
        QStringLiteral("BugInfo.java") };
    // Paired with `models` by index, and with the operations in createJava_IdModel as well; a
    // change of order has to be made in all three.
    const QString ops[] = { QStringLiteral("New"), QStringLiteral("Update"), QStringLiteral("Delete"),
        QStringLiteral("List"), QStringLiteral("Info") };
    std::vector<ServletSource> out;
    for (int i = 0; i < 5; ++i) {
        const QString model = gModelPath + models[i];
        QString text = filledTemplate(model, texts.replacements);
        // With tableCode_big "Order" and the operation "New" the file is called "OrderNew.java".
        // That stem is also the code under which registerServlet registers the interface.
        out.push_back({ ops[i], tableCode_big + ops[i] + QStringLiteral(".java"), std::move(text),
            scannedTemplate(model, texts.replacements) });
    }
    return out;
}

// Writes the current table's servlets and, if asked, registers their interfaces. Everything that
// can refuse the table comes first; after prepareOutput the earlier output is gone.
void TFormCreateCode::createJava_IdModel()
{
    const ServletTexts texts = servletTexts();
    const std::vector<ServletSource> sources = servletSources(texts);
    // The templates decide which names a field may take: a field whose
    // variable would clash with one they declare refuses the table before
    // anything of it is written or registered.
    QStringList scanned;
    for (const ServletSource& s : sources)
        scanned << s.scanned;
    const QString clash = firstClashingFieldCode(fieldList(jsonFields.get()), scanned);
    if (!clash.isNull()) {
        Dialogs::message(javaFieldCodeMessage(tableCode_real, clash));
        return;
    }

    // Called only once the table has passed every check, because the first call of a run empties
    // the code folder.
    prepareOutput();
    const QString folder = gCodePath + QStringLiteral("api/") + tableCode_low + QLatin1Char('/');
    QDir().mkpath(folder);
    const QString list
        = CheckBoxPcApp->isChecked() ? QStringLiteral("BugListPcApp.java") : QStringLiteral("BugList.java");
    const QString newModel
        = texts.hasCheckDuplication ? QStringLiteral("BugNewCheck.java") : QStringLiteral("BugNew.java");
    // Must list the operations in the order of servletSources, since the loop below joins
    // operations[i] to sources[i].
    const std::vector<Operation> operations {
        { QStringLiteral("New"), QStringLiteral("新建"), QStringLiteral("POST"), newModel },
        { QStringLiteral("Update"), QStringLiteral("修改"), QStringLiteral("POST"),
            QStringLiteral("BugUpdate.java") },
        { QStringLiteral("Delete"), QStringLiteral("删除"), QStringLiteral("POST"),
            QStringLiteral("BugDelete.java") },
        { QStringLiteral("List"), QStringLiteral("查看列表"), QStringLiteral("GET"), list },
        { QStringLiteral("Info"), QStringLiteral("获取信息"), QStringLiteral("GET"),
            QStringLiteral("BugInfo.java") },
    };
    // The folder is looked up or made only if interfaces are wanted. If that fails the files are
    // still written, just without registration.
    const bool registering
        = CheckBoxCreateInterface->isChecked() && registerFolder(InterfacesFolderId, tableName);
    for (size_t i = 0; i < operations.size(); ++i) {
        // The file comes before its registration, so an exception while writing leaves no
        // interface for that servlet, though those of earlier servlets remain.
        rewriteFile(folder + sources[i].fileName, sources[i].text);
        if (registering)
            registerServlet(
                operations[i].op, operations[i].prefix, operations[i].method, operations[i].model, texts);
    }
}

// Counts the tables that reach the writing stage and clears the code folder for the first of them.
// The increment happens on each call, so later tables return early and keep what was written, and
// runServlets can tell from the count whether there is anything to open.
void TFormCreateCode::prepareOutput()
{
    if (m_tablesWritten++ > 0)
        return;
    emptyFolder(gCodePath);
    for (const char* sub : { "api/", "pcapi/", "pc/" })
        QDir().mkpath(gCodePath + QLatin1String(sub));
}

// Finds the folder named after the table under `parent`, or creates it, and leaves its id in
// currentInterfacesFolderId for registerServlet. Looking first lets a repeated run reuse the
// folder.
bool TFormCreateCode::registerFolder(const QString& parent, const QString& folderName)
{
    // Reset first, so that a lookup that delivers no id cannot leave the previous table's folder
    // in place.
    currentInterfacesFolderId = QStringLiteral("-1");
    FormHttp->InterfacesFolderGetIdCreateCode(parent, folderName, *this);
    // Only a decimal id names a folder.
    if (!isDecimal(currentInterfacesFolderId))
        currentInterfacesFolderId = QStringLiteral("-1");
    if (currentInterfacesFolderId != QLatin1String("-1"))
        return true;
    // "-1" passes isDecimal because of its optional sign, so it has to be excluded separately.
    if (FormHttp->InterfacesFolderNewForCreateCode(parent, folderName, *this) != kReplyOk
        || !isDecimal(currentInterfacesFolderId) || currentInterfacesFolderId == QLatin1String("-1")) {
        // Interfaces without their folder would hang nowhere in the tree.
        Dialogs::message(QStringLiteral("建接口文件夹失败！ ") + folderName);
        return false;
    }
    return true;
}

// Registers one servlet as an interface and then adds its parameters. Failures are only reported:
// the loop in createJava_IdModel goes on with the next servlet.
void TFormCreateCode::registerServlet(const QString& op, const QString& prefix, const QString& method,
    const QString& model, const ServletTexts& texts)
{
    ServletDescInput desc;
    desc.sModelTypeSign = op;
    desc.sList = texts.sList;
    desc.sListApp = texts.sListApp;
    desc.sInfo = texts.sInfo;
    desc.hasListApp = texts.hasFields;
    desc.pcApp = CheckBoxPcApp->isChecked();
    desc.tableName = tableName;
    desc.tableCode_real = tableCode_real;
    // For a table named 订单 the "New" operation gets the title 新建订单. The reply goes into this
    // dialog, so InterfacesId is to be read only after this call has succeeded.
    const QString code = FormHttp->InterfacesNewCreateCode(currentInterfacesFolderId, tableCode_big + op,
        prefix + tableName, getDesc(desc), method, QString(), model, *this);
    if (code == kReplyOk) {
        // Each operation has its own parameter list, joined with commas. The list operation also
        // gets the row and page parameters, and the last branch serves "Info", the one operation
        // left.
        QString params;
        if (op == QLatin1String("New"))
            params = texts.paramsNew.join(QLatin1Char(','));
        else if (op == QLatin1String("Update"))
            params = texts.paramsUpdate.join(QLatin1Char(','));
        else if (op == QLatin1String("Delete"))
            params = texts.paramsDelete.join(QLatin1Char(','));
        else if (op == QLatin1String("List"))
            params = addStr(texts.paramsList.join(QLatin1Char(',')), getParamDetailRowPage(tableCode_real),
                QStringLiteral(","));
        else
            params = texts.paramsInfo.join(QLatin1Char(','));
        // The header parameters are added for every operation, after its own ones; addStr is given
        // the comma that separates the two parts.
        const QString objects = addStr(params, getParamDetailHeader(tableCode_real), QStringLiteral(","));
        if (FormHttp->InterfacesDetailNewMutiCreateCode(InterfacesId, paramInsertList(objects)) != kReplyOk)
            Dialogs::message(QStringLiteral("接口文件夹名称有重复，建接口明细失败！请修改接口文件夹名称！"));
    } else if (code == QLatin1String("210")) {
        Dialogs::message(QStringLiteral("代码重复！"));
    } else {
        Dialogs::message(QStringLiteral("建接口失败"));
    }
}

// Makes the dialog's type known to DialogFactory, so this has to run before the factory is asked
// for it.
void registerCodegenDialogs()
{
    DialogFactory::add<TFormCreateCode>();
}
