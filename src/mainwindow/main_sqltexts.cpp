// The main window's database script and clipboard texts: the menu items that
// copy from the grids, the interface description and the trees, and the
// command that writes the script of the selected database.
#include "controls/ProjectTree.h"
#include "mainwindow/ClipboardTexts.h"
#include "mainwindow/CreateItem.h"
#include "mainwindow/Guarded.h"
#include "mainwindow/SqlScript.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTreeWidgetItemIterator>
#include <exception>

namespace {

// Turns what the main window shows into clipboard text or into a script file. Most commands are
// one step: a menu action calls a member, which either lets the grid or text box copy itself or
// has a cliptexts function build the text for toClipboard. Two commands ask the service first, the
// dictionary dump and the database script, and they give up with a message when a read fails. The
// rest work from the widgets and the lists already held. wireSqlTexts ties the actions to the
// members by object name.
void toClipboard(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

// Lets the text builders read cells without knowing the grid class. The arguments are column
// first, then row. The returned function holds the bare pointer, so it may be used only while the
// grid lives; the callers here use it up within one statement.
GridClipboard::CellText cellsOf(const MainGrid* grid)
{
    return [grid](int c, int r) { return grid->Cells(c, r); };
}

} // namespace

QString TFormMain::getCreateItem(FField field) const
{
    // The leading :: picks the free function. Without it the name would find this member again and
    // recurse without end.
    return ::getCreateItem(field);
}

void TFormMain::createAllSql()
{
    if (!TreeViewDb->Selected())
        return;
    // The id is taken before the dialogs open, so the script is for the database selected when the
    // command began.
    const int databaseId = getCurrentDatabaseId();
    const std::optional<QString> chosen = Dialogs::saveFile(QString(), QStringLiteral("*.sql|*.sql"));
    if (!chosen)
        return;
    const QString path = sqlscript::scriptFileName(*chosen);
    // The question is asked about the name scriptFileName returned, which is the one written, and
    // not about the raw choice from the dialog.
    if (QFileInfo::exists(path)
        && !Dialogs::askYesNo(QStringLiteral("文件已经存在，要覆盖吗？"), QString(), Dialogs::Icon::Warning))
        return;
    // The script replaces a file only once the fields are there to write.
    if (FormHttp->ViewList(QString::number(databaseId)) != kReplyOk || !gJsonDb || !gJsonView
        || !sqlscript::readableFieldList(*gJsonView)) {
        Dialogs::message(QStringLiteral("生成建库脚本失败"));
        return;
    }
    // An empty string means the file was written; other text is the reason shown to the user.
    const QString failure
        = sqlscript::writeWhole(path, sqlscript::createAllSqlText(*gJsonDb, *gJsonView, databaseId));
    if (!failure.isEmpty()) {
        // Both values go into one arg call, so a "%2" inside the path is not taken for the second
        // placeholder.
        Dialogs::error(QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(path), failure));
        return;
    }
    Dialogs::message(QStringLiteral("生成建库脚本完成！"));
}

void TFormMain::copyCellAsDbJson(MainGrid* grid)
{
    if (!grid)
        return;
    const TGridRect sel = grid->Selection();
    // Rows count from 0, so a grid of 5 rows passes 4 as its last row.
    toClipboard(cliptexts::dbJsonLines(sel.Top, sel.Bottom, grid->RowCount() - 1, cellsOf(grid)));
}

void TFormMain::copyGridDb()
{
    gridDb->copyCellReadOnly();
}

// The field grid's check layout holds other columns; these three copies read
// the normal one only.
void TFormMain::gridCopyAsJsonDb()
{
    if (!gShowCheck)
        copyCellAsDbJson(gridDb);
}

void TFormMain::gridCopyAsDetail()
{
    // The whole grid goes to the builder; the selection plays no part here.
    if (!gShowCheck)
        toClipboard(cliptexts::columnModel(gridDb->RowCount() - 1, cellsOf(gridDb)));
}

void TFormMain::copySqlAlter()
{
    if (gShowCheck)
        return;
    const TGridRect sel = gridDb->Selection();
    toClipboard(cliptexts::alterTableLines(shownTablecode(), sel.Top, sel.Bottom, cellsOf(gridDb)));
}

void TFormMain::copyGridDbTest()
{
    gridDbTestData->copyCellReadOnly();
}

void TFormMain::copyGridInterfaceParam()
{
    // The order must match the tabs of PageControlParam, as the tab index picks the grid.
    MainGrid* const grids[] = { gridParamGet, gridParamPost, gridHeaders };
    const int tab = PageControlParam->currentIndex();
    // The index is -1 when there is no current tab. Tabs from 3 on copy nothing here, though
    // gridCopyAsJsonInterface serves 3 and 4.
    if (tab >= 0 && tab < 3)
        grids[tab]->copyCellReadOnly();
}

void TFormMain::gridCopyAsJsonInterface()
{
    switch (PageControlParam->currentIndex()) {
    case 0: gridParamGet->copyCellAsJsonReadOnly(); break;
    case 1: gridParamPost->copyCellAsJsonReadOnly(); break;
    case 2: gridHeaders->copyCellAsJsonReadOnly(); break;
    case 3: RichEditDescs->copy(); break;
    case 4: gridInterfacesTestData->copyCellAsJsonReadOnly(); break;
    default: break;
    }
}

void TFormMain::copyGridInterfaceDesc()
{
    RichEditDescs->copy();
}

void TFormMain::copyNoComment()
{
    // Going through the fragment gives real line breaks; the cursor's selectedText would give
    // Unicode paragraph separators instead.
    toClipboard(cliptexts::withoutComments(RichEditDescs->textCursor().selection().toPlainText()));
}

void TFormMain::copyGridInterfaceSel()
{
    RichEditSel->copy();
}
void TFormMain::copyGridInterfaceMoni()
{
    gridInterfacesMoni->copyCellReadOnly();
}
void TFormMain::copyGridDictionary()
{
    gridDataDictionary->copyCellReadOnly();
}
void TFormMain::gridCopyAsJsonDictionary()
{
    gridDataDictionary->copyCellAsJsonReadOnly();
}
void TFormMain::copyGridErrorCode()
{
    gridErrorCode->copyCellReadOnly();
}
void TFormMain::gridCopyAsJsonErrorCode()
{
    gridErrorCode->copyCellAsJsonReadOnly();
}
void TFormMain::copyGridPrompt()
{
    gridPrompt->copyCellReadOnly();
}
void TFormMain::gridCopyAsJsonPrompt()
{
    gridPrompt->copyCellAsJsonReadOnly();
}

void TFormMain::DatadictionaryvalueCopy()
{
    // A dump without one of its two lists would pass for the whole set of
    // dictionaries: the clipboard keeps what it held and the user is told.
    loadfailure::Watch watch;
    // The second request is sent only when the first succeeded.
    if (FormHttp->DataDictionaryCopy() != kReplyOk || FormHttp->DataDictionaryCopyOther() != kReplyOk) {
        Dialogs::message(watch.text(QStringLiteral("读取字典失败")));
        return;
    }
    toClipboard(cliptexts::dictionaryDump(
        gJsonDataDictionaryCopy.get(), gJsonDataDictionary.get(), gJsonDataDictionaryCopyOther.get()));
}

void TFormMain::CopyInterfaceDefine()
{
    std::vector<cliptexts::InterfaceNode> nodes;
    // Walks the tree from top to bottom, parents before children, so the nodes keep the order
    // shown. Picture 0 marks a container, which is left out.
    for (QTreeWidgetItemIterator it(TreeViewInterface); *it; ++it)
        if (TProjectTree::nodeImage(*it) != 0)
            nodes.push_back({ (*it)->text(0), TProjectTree::nodeData(*it) });
    toClipboard(cliptexts::interfaceMap(nodes, gJsonInterfacesFolder.get()));
}

// Call once, after the actions exist as children of the window: a second call would connect them
// again and run each command twice per click.
void TFormMain::wireSqlTexts()
{
    const std::pair<const char*, void (TFormMain::*)()> items[] = {
        { "NCopyGridDb", &TFormMain::copyGridDb },
        { "NCopyJsonGridDb", &TFormMain::gridCopyAsJsonDb },
        { "NCopyChileTableGridDb", &TFormMain::gridCopyAsDetail },
        { "NCopySqlGridDb", &TFormMain::copySqlAlter },
        { "NCopyGridDbTest", &TFormMain::copyGridDbTest },
        { "NCopyIteface", &TFormMain::copyGridInterfaceParam },
        { "NCopyJsonInterface", &TFormMain::gridCopyAsJsonInterface },
        { "N30", &TFormMain::copyGridInterfaceDesc },
        { "N31", &TFormMain::copyNoComment },
        { "MenuItem38", &TFormMain::copyGridInterfaceSel },
        { "MenuItem54", &TFormMain::copyGridInterfaceMoni },
        { "NCopyGridDictionary", &TFormMain::copyGridDictionary },
        { "NCoyJsonGridDictionary", &TFormMain::gridCopyAsJsonDictionary },
        { "NCopyGridErrorCode", &TFormMain::copyGridErrorCode },
        { "NCopyJsonGridErrorCode", &TFormMain::gridCopyAsJsonErrorCode },
        { "NCopyGridPrompt", &TFormMain::copyGridPrompt },
        { "NCopyJsonGridPrompt", &TFormMain::gridCopyAsJsonPrompt },
        { "NDatadictionaryvalueCopyDictionary", &TFormMain::DatadictionaryvalueCopy },
        { "NPopCopyInterfaceDefineInterface", &TFormMain::CopyInterfaceDefine },
        { "N20", &TFormMain::createAllSql },
    };
    // A name with no matching action is skipped silently, so renaming an action in the form leaves
    // its command unreachable without an error.
    for (const auto& [name, command] : items)
        if (auto* a = findChild<QAction*>(QString::fromLatin1(name)))
            connect(a, &QAction::triggered, this,
                [this, command = command] { guarded([&] { (this->*command)(); }); });
}
