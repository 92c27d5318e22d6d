// The generation run of the page generator window: pages, their separate
// edit and detail pages and the menu page are built in the work folder and
// reach the target project all at once at the end.
#include "business/FormCreatePage.h"

#include "business/PageXml.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace {

// Ends the run before the copy back; the text tells the user why.
struct RunStop {
    QString text;
};

const QString kNewPage = QStringLiteral("新页面");
const QString kEditSuffix = QStringLiteral("（编辑）");
const QString kInfoSuffix = QStringLiteral("（详情）");
const QString kAuto = QStringLiteral("自动");
const QString kNothingMade = QStringLiteral("没有生成任何页面，原有文件未改动。");

// Copies `from` to `to`, replacing `to` as a whole or leaving it untouched.
bool copyReplacing(const QString& from, const QString& to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    QSaveFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

[[noreturn]] void stop(const QString& why)
{
    throw RunStop { why };
}

void check(bool ok, const QString& why)
{
    if (!ok)
        stop(why);
}

// A template that is there but cannot be read as a page: the user learns
// which file and where it is wrong.
QString unreadableTemplate(const QString& file, const QString& why)
{
    return QStringLiteral("无法读取模板文件") + file + QStringLiteral("：") + why;
}

int columnsOf(const QString& text, int modelValue)
{
    if (text == QStringLiteral("1列"))
        return 1;
    if (text == QStringLiteral("2列"))
        return 2;
    if (text == QStringLiteral("3列"))
        return 3;
    return modelValue;
}

} // namespace

int TFormCreatePage::runProgress(int done, int total)
{
    if (total <= 0)
        return 0;
    const qint64 num = qint64(done) * 80;
    qint64 q = num / total;
    const qint64 twice = 2 * (num % total);
    if (twice > total || (twice == total && (q & 1)))
        ++q;
    return int(q);
}

void TFormCreatePage::setProgress(int value)
{
    ProgressBar->setValue(value);
    QCoreApplication::processEvents();
}

void TFormCreatePage::setRunning(bool running)
{
    m_running = running;
    // Everything the user could press waits for the run, up to the message
    // that ends it.
    for (QWidget* control : std::initializer_list<QWidget*> {
             ButtonOk, ButtonApplcation, ButtonCancel, CheckBoxCreateInterface, PageControl })
        control->setEnabled(!running);
}

void TFormCreatePage::takeOptions()
{
    gPageModel = ComboBoxPageModel->currentText();
    gShowButtonIcon = ComboBoxShowButtonIcon->currentText();
    gListData = ComboBoxListData->currentText();
    gShowFilter = CheckBoxShowFilter->isChecked();
    gShowFilterLable = CheckBoxShowFilterLable->isChecked();
    gShowPathNav = CheckBoxShowPathNav->isChecked();
    gOpenEdit.clear();
    gOpenInfo.clear();
    gPosEdit.clear();
    gPosInfo.clear();
    gAlignEdit.clear();
    gAlignInfo.clear();
    getSetupValue(QString());
    if (!CheckBoxCustom->isChecked())
        return;
    const std::pair<QComboBox*, QString*> boxes[] = { { ComboBoxOpenEdit, &gOpenEdit },
        { ComboBoxOpenInfo, &gOpenInfo }, { ComboBoxPosEdit, &gPosEdit }, { ComboBoxPosInfo, &gPosInfo },
        { ComboBoxAlignEdit, &gAlignEdit }, { ComboBoxAlignInfo, &gAlignInfo } };
    for (const auto& [box, field] : boxes)
        if (box->currentText() != kAuto)
            *field = box->currentText();
    applyCustomColumns();
}

void TFormCreatePage::applyCustomColumns()
{
    if (!CheckBoxCustom->isChecked())
        return;
    gEditFormColCount = columnsOf(ComboBoxColNumEdit->currentText(), gEditFormColCount);
    gInfoFormColCount = columnsOf(ComboBoxColNumInfo->currentText(), gInfoFormColCount);
}

// The target must be a page project (main.xml and process.xml readable, the
// page ids integers) and every template must be there before anything is
// written.
bool TFormCreatePage::checkTarget()
{
    // The work folder is emptied at the start of the run: a target in it
    // would be deleted before it is read.
    const QString work = QFileInfo(gCodePath).canonicalFilePath();
    const QString target = QFileInfo(gTargetPath).canonicalFilePath();
    if (!work.isEmpty() && !target.isEmpty()
        && (target == work || target.startsWith(work + QLatin1Char('/')))) {
        Dialogs::message(QStringLiteral("目标位置不是页面项目！"));
        return false;
    }
    pugi::xml_document main;
    pugi::xml_document process;
    bool project = pagexml::load(main, gTargetPath + QStringLiteral("main.xml"))
        && pagexml::load(process, gTargetPath + QStringLiteral("process.xml"));
    for (pugi::xml_node tree = main.document_element().child("treeView").first_child(); project && tree;
         tree = tree.next_sibling()) {
        if (tree.type() != pugi::node_element)
            continue;
        bool ok = false;
        QString::fromUtf8(tree.child("id").child_value()).toInt(&ok);
        project = ok;
    }
    if (!project) {
        Dialogs::message(QStringLiteral("目标位置不是页面项目！"));
        return false;
    }
    if (!checkMenuPage(main))
        return false;
    // Without its record the run could not tell its own pages from the
    // user's: it would take every page for the user's and write all anew.
    const QString record = gTargetPath + recordFileName();
    if (QFileInfo::exists(record)) {
        pugi::xml_document probe;
        QString why;
        bool read = pagexml::load(probe, record, &why);
        if (read && std::string(probe.document_element().name()) != "generated") {
            why = QStringLiteral("不是页面生成记录");
            read = false;
        }
        if (!read) {
            Dialogs::message(QStringLiteral("页面生成记录无法读取：") + record + QStringLiteral("：") + why);
            return false;
        }
    }
    const QString templates[] = { gModelPath + gXmlFile, gModelPublic + QStringLiteral("pageblank.xml"),
        gModelPublic + QStringLiteral("pageform.xml"), gModelPublic + QStringLiteral("pageinfo.xml"),
        gModelPublic + QStringLiteral("page6666.xml") };
    for (const QString& file : templates)
        if (gXmlFile.isEmpty() || !QFileInfo(file).isFile()) {
            Dialogs::message(QStringLiteral("模板文件不存在：") + file);
            return false;
        }
    return true;
}

void TFormCreatePage::createPageAll()
{
    if (m_running)
        return;
    setRunning(true);
    ProgressBar->show();
    setProgress(0);
    takeOptions();
    strListMenu.clear();
    strListCreateXml.clear();
    strListCreateXml << QStringLiteral("page6666.xml");
    if (!checkTarget()) {
        setRunning(false);
        return;
    }
    try {
        check(QDir().mkpath(gCodePath), QStringLiteral("无法创建工作目录") + gCodePath);
        TFormFunction().DeleteDirFile(gCodePath);
        gMainXml = gCodePath + QStringLiteral("main.xml");
        gProcessXml = gCodePath + QStringLiteral("process.xml");
        for (const QString& name : { QStringLiteral("main.xml"), QStringLiteral("process.xml") })
            check(copyReplacing(gTargetPath + name, gCodePath + name),
                QStringLiteral("无法写入工作文件") + gCodePath + name);
        QString why;
        for (const auto& [doc, file] : { std::pair { &XMLDocument, QStringLiteral("main.xml") },
                 std::pair { &XMLDocumentProcess, QStringLiteral("process.xml") } })
            if (!pagexml::load(*doc, gCodePath + file, &why))
                stop(QStringLiteral("无法读取") + gTargetPath + file + QStringLiteral("：") + why);
        m_mainBefore.reset(XMLDocument);
        m_record.reset();
        const QString record = gTargetPath + recordFileName();
        if (QFileInfo::exists(record) && !pagexml::load(m_record, record, &why))
            stop(QStringLiteral("页面生成记录无法读取：") + record + QStringLiteral("：") + why);

        gPageNum = 0;
        gPageNumCreate = 0;
        m_notMade.clear();
        m_moduleFields.clear();
        if (RadioButtonOne->isChecked()) {
            for (int i = 0; i < treeview->topLevelItemCount(); ++i) {
                QTreeWidgetItem* application = treeview->topLevelItem(i);
                for (int m = 0; m < application->childCount(); ++m)
                    gPageNum += application->child(m)->childCount();
            }
            for (int i = 0; i < treeview->topLevelItemCount(); ++i)
                createPage_one(treeview->topLevelItem(i), 0);
        } else {
            gPageNum = ListView->topLevelItemCount();
            for (int i = 0; i < ListView->topLevelItemCount(); ++i)
                createPage_more(i);
        }
        // Every page wanted its fields and none could be read: the project
        // stays as it is, its menu included.
        check(m_notMade.isEmpty() || strListCreateXml.size() > 1, kNothingMade);
        setProgress(95);
        createXmlMenu();
        keepDatesOfUnchangedPages();
        saveRecord();
    } catch (const RunStop& stop) {
        XMLDocumentPage = &pageDocument;
        Dialogs::message(stop.text);
        setRunning(false);
        return;
    }
    if (!copyBack()) {
        setRunning(false);
        return;
    }
    setProgress(100);
    // The window closes; the user learns where the pages went, and which
    // were not made.
    if (m_notMade.isEmpty())
        Shell::tellFolder(gTargetPath);
    else
        Dialogs::information(QStringLiteral("以下页面未生成：") + m_notMade.join(QStringLiteral("、"))
            + QStringLiteral("\n其余文件已生成到：\n")
            + QDir::toNativeSeparators(QDir::fromNativeSeparators(gTargetPath)));
    setRunning(false);
    close();
}

namespace {

// One file of the run on its way into the project: written aside first
// (staged), then put in place, the file it replaces kept aside (backup) until
// every file is in.
struct Placement {
    QString name;
    QString from;
    QString to;
    QString staged;
    QString backup;
    bool replaced = false;
    bool placed = false;
};

QString aside(const QString& to, const QString& what)
{
    const QFileInfo info(to);
    return info.path() + QStringLiteral("/.") + info.fileName() + what;
}

// A name for the backup of `to` that no file has: a backup left by a run
// whose restore failed is the only copy of the user's file and is never
// replaced.
QString freeBackup(const QString& to)
{
    QString backup = aside(to, QStringLiteral(".pellmora-old"));
    for (int n = 2; QFileInfo(backup).exists() || QFileInfo(backup).isSymLink(); ++n)
        backup = aside(to, QStringLiteral(".pellmora-old%1").arg(n));
    return backup;
}

bool stage(const Placement& p)
{
    QFile in(p.from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    QFile::remove(p.staged);
    QFile out(p.staged);
    const bool ok = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
    out.close();
    return ok && out.error() == QFileDevice::NoError;
}

} // namespace

QString TFormCreatePage::recordFileName()
{
    return QStringLiteral("pellmora-pages.xml");
}

bool TFormCreatePage::copyBack()
{
    const QString pages = gTargetPath + QStringLiteral("pages/");
    const bool madePages = !QFileInfo::exists(pages);
    std::vector<Placement> files;
    for (const QString& name : strListCreateXml)
        files.push_back({ name, gCodePath + name, pages + name, {}, {} });
    // The registry comes last, so that it never names a page not yet there.
    for (const QString& name :
        { recordFileName(), QStringLiteral("main.xml"), QStringLiteral("process.xml") })
        files.push_back({ name, gCodePath + name, gTargetPath + name, {}, {} });
    for (Placement& p : files)
        p.staged = aside(p.to, QStringLiteral(".pellmora-new"));
    auto move = [this](const QString& from, const QString& to) {
        return renameFile ? renameFile(from, to) : QFile::rename(from, to);
    };
    // Files whose original could not be put back: where each lies instead.
    QStringList lost;
    auto restore = [&](const Placement& p) {
        if (!move(p.backup, p.to))
            lost << QStringLiteral("无法恢复文件：") + QDir::toNativeSeparators(p.to)
                    + QStringLiteral("\n原文件保存在：") + QDir::toNativeSeparators(p.backup);
    };

    QStringList failed;
    if (!QDir().mkpath(pages)) {
        failed << QStringLiteral("pages");
    } else {
        for (const Placement& p : files) {
            const QFileInfo target(p.to);
            // A folder or other non-file where the file goes cannot be
            // replaced by it.
            if ((target.exists() && !target.isFile()) || !stage(p))
                failed << p.name;
        }
    }
    if (failed.isEmpty()) {
        for (Placement& p : files) {
            p.replaced = QFileInfo::exists(p.to);
            if (p.replaced) {
                p.backup = freeBackup(p.to);
                if (!move(p.to, p.backup)) {
                    p.replaced = false;
                    failed << p.name;
                    break;
                }
            }
            if (!move(p.staged, p.to)) {
                failed << p.name;
                if (p.replaced)
                    restore(p);
                p.replaced = false;
                break;
            }
            p.placed = true;
        }
    }
    if (!failed.isEmpty()) {
        // The project as it was: what was put in goes, what it replaced comes back.
        for (auto it = files.rbegin(); it != files.rend(); ++it) {
            if (it->placed) {
                QFile::remove(it->to);
                if (it->replaced)
                    restore(*it);
            }
            QFile::remove(it->staged);
        }
        if (madePages)
            QDir().rmdir(pages);
        QString text = QStringLiteral("以下文件复制失败：") + failed.join(QStringLiteral("、"));
        for (const QString& line : lost)
            text += QLatin1Char('\n') + line;
        Dialogs::message(text);
        return false;
    }
    for (const Placement& p : files)
        if (p.replaced)
            QFile::remove(p.backup);
    return true;
}

void TFormCreatePage::createPage_one(QTreeWidgetItem* node, int pareantId)
{
    const int level = nodeLevel(node);
    int id = 0;
    if (level == 1) {
        // A module's page holds its functions' pages: when none of them can
        // be made, the module gets no page either, and one made before stays
        // as it is.
        if (!readModuleFields(node)) {
            for (int i = 0; i < node->childCount(); ++i) {
                m_notMade << node->child(i)->text(0);
                ++gPageNumCreate;
                setProgress(runProgress(gPageNumCreate, gPageNum));
            }
            return;
        }
        id = createPageXml_one(node, 0, -1, QStringLiteral("blank"));
        strListMenu.push_back({ 1, node->text(0), id, nodeId(node) });
    } else if (level == 2) {
        gCurrentApplicationId = nodeId(node->parent()->parent());
        id = createPageXml_one(node, pareantId, nodeId(node), QString());
        if (id != 0)
            strListMenu.push_back({ 2, node->text(0), id });
        ++gPageNumCreate;
        setProgress(runProgress(gPageNumCreate, gPageNum));
        return;
    }
    for (int i = 0; i < node->childCount(); ++i)
        createPage_one(node->child(i), level == 0 ? 0 : id);
}

void TFormCreatePage::createPage_more(int index)
{
    const QTreeWidgetItem* row = ListView->topLevelItem(index);
    const QTreeWidgetItem* ids = ListViewId->topLevelItem(index);
    const QString name = row ? row->text(0) : QString();
    const QString name2 = row ? row->text(1) : QString();
    const int Id = ids ? ids->text(0).toInt() : 0;
    const int Id2 = ids && !name2.isEmpty() ? ids->text(1).toInt() : 0;
    // The combined page is reached from the menu like any generated page.
    const int id = createPageXml_more(Id, Id2, name, name2);
    if (id != 0)
        strListMenu.push_back({ 2, registeredName(id), id });
    else
        m_notMade << (name2.isEmpty() ? name : name + QLatin1Char('+') + name2);
    ++gPageNumCreate;
    setProgress(runProgress(gPageNumCreate, gPageNum));
}

// Names the page's file, registers it and records what it was made for.
void TFormCreatePage::makePage(int id, const QString& name, int parentId, const QString& key)
{
    const QString file = QStringLiteral("page%1.xml").arg(id);
    if (!strListCreateXml.contains(file))
        strListCreateXml << file;
    QString why;
    check(writeToMain(name, id, parentId, &why), why);
    keepRecordOf(key, id);
}

namespace {

int newId(PageGenerator& generator)
{
    QString why;
    const std::optional<int> id = generator.getNewPageId(&why);
    check(id.has_value(), why);
    return *id;
}

QString pageFile(const QString& folder, int id)
{
    return folder + QStringLiteral("page%1.xml").arg(id);
}

bool idTaken(const pugi::xml_document& main, int id)
{
    const std::string wanted = std::to_string(id);
    for (pugi::xml_node t = main.document_element().child("treeView").child("tree"); t;
         t = t.next_sibling("tree"))
        if (wanted == t.child("id").child_value())
            return true;
    return false;
}

// What a page is made for, as the record keeps it: a module's or a
// function's library id, the set of functions of a combined page, and for a
// separate page its kind, the page it belongs to and its function.
QString moduleKey(int id)
{
    return QStringLiteral("module:%1").arg(id);
}

QString functionKey(int id)
{
    return QStringLiteral("function:%1").arg(id);
}

QString combinedKey(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return QStringLiteral("combined:") + parts.join(QLatin1Char('+'));
}

} // namespace

pugi::xml_node TFormCreatePage::record()
{
    if (const pugi::xml_node root = m_record.document_element())
        return root;
    pugi::xml_node declaration = m_record.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    return m_record.append_child("generated");
}

// Only a page an earlier run wrote for the same thing is this run's to
// replace; a page of the same name the user made stays the user's. One this
// run has made already is not taken a second time.
int TFormCreatePage::ownPage(const QString& key) const
{
    const std::string wanted = key.toStdString();
    for (pugi::xml_node p = m_record.document_element().child("page"); p; p = p.next_sibling("page")) {
        if (wanted != p.attribute("for").value())
            continue;
        const int id = p.attribute("id").as_int();
        if (id > 0 && idTaken(XMLDocument, id)
            && !strListCreateXml.contains(QStringLiteral("page%1.xml").arg(id)))
            return id;
    }
    return 0;
}

void TFormCreatePage::keepRecordOf(const QString& key, int id)
{
    const std::string wanted = key.toStdString();
    pugi::xml_node root = record();
    for (pugi::xml_node p = root.child("page"); p; p = p.next_sibling("page"))
        if (p.attribute("id").as_int() == id) {
            p.attribute("for").set_value(wanted.c_str());
            return;
        }
    pugi::xml_node page = root.append_child("page");
    page.append_attribute("id").set_value(id);
    page.append_attribute("for").set_value(wanted.c_str());
}

int TFormCreatePage::recordedMenuItem(int moduleId) const
{
    const std::string wanted = moduleKey(moduleId).toStdString();
    for (pugi::xml_node m = m_record.document_element().child("menu"); m; m = m.next_sibling("menu"))
        if (wanted == m.attribute("for").value())
            return m.attribute("id").as_int();
    return 0;
}

void TFormCreatePage::recordMenuItem(int moduleId, int itemId)
{
    const std::string wanted = moduleKey(moduleId).toStdString();
    pugi::xml_node root = record();
    pugi::xml_node item;
    std::vector<pugi::xml_node> others;
    for (pugi::xml_node m = root.child("menu"); m; m = m.next_sibling("menu"))
        if (wanted == m.attribute("for").value())
            item = item ? item : m;
        else if (m.attribute("id").as_int() == itemId)
            others.push_back(m);
    // An item is one module's: the id recorded for another before (an item
    // since deleted) is that module's no longer.
    for (pugi::xml_node m : others)
        root.remove_child(m);
    if (!item) {
        item = root.append_child("menu");
        item.append_attribute("id");
        item.append_attribute("for").set_value(wanted.c_str());
    }
    item.attribute("id").set_value(itemId);
}

void TFormCreatePage::forgetMenuItemsNotIn(const std::function<bool(int)>& kept)
{
    pugi::xml_node root = m_record.document_element();
    std::vector<pugi::xml_node> gone;
    for (pugi::xml_node m = root.child("menu"); m; m = m.next_sibling("menu"))
        if (!kept(m.attribute("id").as_int()))
            gone.push_back(m);
    for (pugi::xml_node m : gone)
        root.remove_child(m);
}

void TFormCreatePage::saveRecord()
{
    pugi::xml_node root = record();
    std::vector<pugi::xml_node> gone;
    for (pugi::xml_node p = root.child("page"); p; p = p.next_sibling("page"))
        if (!idTaken(XMLDocument, p.attribute("id").as_int()))
            gone.push_back(p);
    for (pugi::xml_node p : gone)
        root.remove_child(p);
    QString why;
    check(pagexml::save(m_record, gCodePath + recordFileName(), &why), why);
}

namespace {

pugi::xml_node entryOfFile(const pugi::xml_document& main, const QString& fileName)
{
    const std::string wanted = fileName.toStdString();
    for (pugi::xml_node t = main.document_element().child("treeView").child("tree"); t;
         t = t.next_sibling("tree"))
        if (wanted == t.child("fliename").child_value())
            return t;
    return {};
}

// The bytes of `path`; none when it cannot be read.
std::optional<QByteArray> contentOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

} // namespace

// A page the run wrote again as it was (the same bytes under the same entry)
// keeps the time of its last change: the page designer tells changed pages
// by it.
void TFormCreatePage::keepDatesOfUnchangedPages()
{
    bool kept = false;
    for (const QString& file : strListCreateXml) {
        const pugi::xml_node was = entryOfFile(m_mainBefore, file);
        const pugi::xml_node now = entryOfFile(XMLDocument, file);
        if (!was || !now || !was.child("update"))
            continue;
        bool same = true;
        for (const char* tag : { "id", "name", "pareantId", "fliename", "htmlfile" })
            same = same && pagexml::text(was.child(tag)) == pagexml::text(now.child(tag));
        if (!same)
            continue;
        const std::optional<QByteArray> before = contentOf(gTargetPath + QStringLiteral("pages/") + file);
        if (!before || before != contentOf(gCodePath + file))
            continue;
        pagexml::setText(pagexml::child(now, "update"), pagexml::text(was.child("update")));
        kept = true;
    }
    QString why;
    if (kept && !pagexml::saveRegistry(XMLDocument, gMainXml, &why))
        stop(QStringLiteral("无法保存页面目录") + gMainXml + QStringLiteral("：") + why);
}

int TFormCreatePage::pageIdFor(const QString& key)
{
    const int id = ownPage(key);
    return id != 0 ? id : newId(*this);
}

// A separate page: its own page when an earlier run made it, else the
// proposed id (page id + 1 or + 2) while no other page has it, else a new
// one.
int TFormCreatePage::separatePageId(const QString& key, int proposed)
{
    const int id = ownPage(key);
    if (id != 0)
        return id;
    return idTaken(XMLDocument, proposed)
            || strListCreateXml.contains(QStringLiteral("page%1.xml").arg(proposed))
        ? newId(*this)
        : proposed;
}

QString TFormCreatePage::separateKey(bool edit, int ownerId) const
{
    return QStringLiteral("%1:%2:%3")
        .arg(edit ? QStringLiteral("edit") : QStringLiteral("info"))
        .arg(ownerId)
        .arg(m_functionId);
}

std::optional<JsonRef> TFormCreatePage::fetchFields(int functionId)
{
    JsonRef fields;
    if (formHttp().FieldList(QString::number(functionId), QString(), fields) != QLatin1String("ok")) {
        Dialogs::warning(QStringLiteral("获取详情失败"));
        return std::nullopt;
    }
    return fields;
}

void TFormCreatePage::useFields(const JsonRef& fields)
{
    workspace().gJsonField = fields;
    workspace().gFunctionType = fields ? jsonText(*fields, "type") : QString();
}

bool TFormCreatePage::readModuleFields(const QTreeWidgetItem* module)
{
    m_moduleFields.clear();
    bool any = module->childCount() == 0;
    for (int i = 0; i < module->childCount(); ++i) {
        const QTreeWidgetItem* function = module->child(i);
        const std::optional<JsonRef> fields = fetchFields(nodeId(function));
        any = any || fields.has_value();
        m_moduleFields.emplace_back(function, fields);
    }
    return any;
}

std::optional<JsonRef> TFormCreatePage::fieldsOf(const QTreeWidgetItem* function, int functionId)
{
    for (const auto& [node, fields] : m_moduleFields)
        if (node == function)
            return fields;
    return fetchFields(functionId);
}

QString TFormCreatePage::registeredName(int id) const
{
    const std::string wanted = std::to_string(id);
    for (pugi::xml_node t = XMLDocument.document_element().child("treeView").child("tree"); t;
         t = t.next_sibling("tree"))
        if (wanted == t.child("id").child_value())
            return pagexml::text(t.child("name"));
    return QString();
}

// Makes the page file from the model's template and loads it into
// pageDocument, the page being built.
void TFormCreatePage::loadTemplatePage(int id)
{
    const QString file = pageFile(gCodePath, id);
    QString why;
    check(CopyPageFile(gModelPath + gXmlFile, file, gXmlFileNoFix, QStringLiteral("page%1").arg(id), &why),
        why);
    XMLDocumentPage = &pageDocument;
    if (!pageDocument.load(file, &why))
        stop(unreadableTemplate(gModelPath + gXmlFile, why));
}

int TFormCreatePage::createPageXml_one(
    QTreeWidgetItem* node, int parentId, int functionid, const QString& sign)
{
    const bool blank = sign == QLatin1String("blank");
    if (!blank) {
        // No page, entry or menu item for a function whose fields cannot be
        // read: a page made for it before stays as it was.
        const std::optional<JsonRef> fields = fieldsOf(node, functionid);
        if (!fields) {
            m_notMade << node->text(0);
            return 0;
        }
        useFields(*fields);
    }
    const QString key = blank ? moduleKey(nodeId(node)) : functionKey(nodeId(node));
    const int id = pageIdFor(key);
    m_editPages = m_infoPages = 0;
    m_functionId = functionid;
    makePage(id, node->text(0), parentId, key);
    const QString file = pageFile(gCodePath, id);
    if (blank) {
        check(copyReplacing(gModelPublic + QStringLiteral("pageblank.xml"), file),
            QStringLiteral("无法写入页面文件") + file);
        return id;
    }
    const QString functionName = jsonDecoded(*workspace().gJsonField, "functionname");
    gNewId_add = separatePageId(separateKey(true, id), id + 1);
    gNewId_info = separatePageId(separateKey(false, id), id + 2);
    const QString parentName = node->parent() ? node->parent()->text(0) : QString();
    loadTemplatePage(id);
    addPageConnent(id, functionName, parentName);
    QString why;
    check(pageDocument.save(file, &why), why);
    if (gOpenEdit == kNewPage && !gEditDialog.isEmpty())
        addEditPage(functionName, parentName, id);
    if (gOpenInfo == kNewPage && !gInfoDialog.isEmpty())
        addInfoPage(functionName, parentName, id);
    return id;
}

namespace {

// The id of the application above the first function node with `id` in the
// business tree; 0 when there is none.
int applicationOf(const QTreeWidget* tree, int id)
{
    for (int a = 0; a < tree->topLevelItemCount(); ++a) {
        const QTreeWidgetItem* application = tree->topLevelItem(a);
        for (int m = 0; m < application->childCount(); ++m)
            for (int f = 0; f < application->child(m)->childCount(); ++f)
                if (TFormCreatePage::nodeId(application->child(m)->child(f)) == id)
                    return TFormCreatePage::nodeId(application);
    }
    return 0;
}

} // namespace

int TFormCreatePage::createPageXml_more(int Id, int Id2, const QString& name, const QString& name2)
{
    const std::pair<int, QString> functions[] = { { Id, name }, { Id2, name2 } };
    // The page is made only with every function's content: the fields of
    // both are read before anything of it is written, and a page made for
    // them before stays as it was when one cannot be.
    std::optional<JsonRef> fields[2];
    for (int k = 0; k < 2; ++k)
        if (!functions[k].second.isEmpty() && !(fields[k] = fetchFields(functions[k].first)))
            return 0;
    // A combined page is the same page only for the same set of functions.
    QList<int> functionIds { Id };
    if (!name2.isEmpty())
        functionIds << Id2;
    const QString key = combinedKey(functionIds);
    const int id = pageIdFor(key);
    m_editPages = m_infoPages = 0;
    // Found again, it keeps the name it has, whichever of its functions
    // comes first this time.
    const QString registered = registeredName(id);
    makePage(id, registered.isEmpty() ? name : registered, 0, key);
    m_functionId = Id;
    gNewId_add = separatePageId(separateKey(true, id), id + 1);
    gNewId_info = separatePageId(separateKey(false, id), id + 2);
    loadTemplatePage(id);
    const QString parentName = QStringLiteral("管理");
    for (int k = 0; k < 2; ++k) {
        getSetupValue(k == 0 ? QString() : QStringLiteral("2"));
        applyCustomColumns();
        const auto& [functionId, functionName] = functions[k];
        if (functionName.isEmpty())
            continue;
        useFields(*fields[k]);
        gCurrentApplicationId = applicationOf(TreeViewLeft, functionId);
        m_functionId = functionId;
        addPageConnent(id, functionName, parentName);
        if (gOpenEdit == kNewPage && !gEditDialog.isEmpty())
            addEditPage(functionName, parentName, id);
        if (gOpenInfo == kNewPage && !gInfoDialog.isEmpty())
            addInfoPage(functionName, parentName, id);
    }
    QString why;
    check(pageDocument.save(pageFile(gCodePath, id), &why), why);
    return id;
}

void TFormCreatePage::addPageConnent(
    int pageId, const QString& sFunctionName, const QString& sParentFunctionName)
{
    if (!workspace().gJsonField)
        return;
    const Json& fields = *workspace().gJsonField;
    const QString p = QStringLiteral("page%1").arg(pageId);
    for (const QString& s : gBusinessLable.split(QLatin1Char(','))) {
        const QString suffix = s.trimmed();
        if (suffix.isEmpty())
            continue;
        // A title the page does not have is no component to create.
        XMLDocumentPage->setProperty(p + suffix, "text", sFunctionName);
    }
    if (!gListParent.isEmpty())
        add_DataTableData(fields, pageId, p + gDataGrid);
    // A form that opens as a page of its own is built there: its dialog is
    // removed from this page below, and fields built into it would be left
    // without a parent.
    const bool editPage = gOpenEdit == kNewPage && !gEditDialog.isEmpty();
    const bool infoPage = gOpenInfo == kNewPage && !gInfoDialog.isEmpty();
    if (!gEditParent.isEmpty() && !editPage)
        add_EditDialog(fields, pageId, p + gEditParent, gEditFormColCount);
    if (!gInfoParent.isEmpty() && !infoPage)
        add_InfoDialog(fields, pageId, p + gInfoParent, gInfoFormColCount);
    if (gShowFilter && !gFilterParent.isEmpty())
        add_Filter(fields, pageId, p + gFilterParent);
    add_PathNavValue(sParentFunctionName, sFunctionName, pageId);
    option_ShowButtonIcon();
    option_ShowPathNav();
    // Without a dialog in the model no separate page is made: the buttons
    // keep their dialog.
    if (editPage) {
        option_EditModelNewPage();
        deleteElement(gEditDialogDelete);
    } else if (!gOpenEdit.isEmpty() && gOpenEdit != kNewPage) {
        option_EditModelRightPop(pageId);
    }
    if (infoPage) {
        option_InfoModelNewPage();
        deleteElement(gInfoDialogDelete);
    } else if (!gOpenInfo.isEmpty() && gOpenInfo != kNewPage) {
        option_InfoModelRightPop(pageId);
    }
    if (!isHasFilter() || !gShowFilter)
        deleteFilter();
    // A function without a list area in the model (the second of a combined
    // page on a one-list model) has no grid to replace: a replacement would
    // land at the top of the page.
    if (!gListParent.isEmpty())
        option_ListData(pageId);
}

void TFormCreatePage::addEditPage(
    const QString& sFunctionname, const QString& sParentFunctionname, int parentId)
{
    addSeparatePage(true, sFunctionname, sParentFunctionname, parentId, m_editPages);
}

void TFormCreatePage::addInfoPage(
    const QString& sFunctionname, const QString& sParentFunctionname, int parentId)
{
    addSeparatePage(false, sFunctionname, sParentFunctionname, parentId, m_infoPages);
}

namespace {

// The settings a separate page changes, put back when it is done.
QString PageGenerator::*const kSeparatePageSettings[]
    = { &PageGenerator::gFilterDelete, &PageGenerator::gEditDialogDelete, &PageGenerator::gInfoDialogDelete,
          &PageGenerator::gEditParent, &PageGenerator::gInfoParent, &PageGenerator::gListParent,
          &PageGenerator::gFilterParent, &PageGenerator::gListData, &PageGenerator::gOpenEdit,
          &PageGenerator::gOpenInfo, &PageGenerator::gBusinessLable };

struct SavedSettings {
    explicit SavedSettings(PageGenerator& g)
        : gen(g)
        , page(g.XMLDocumentPage)
    {
        for (auto field : kSeparatePageSettings)
            saved.push_back(g.*field);
    }
    ~SavedSettings()
    {
        for (qsizetype i = 0; i < saved.size(); ++i)
            gen.*kSeparatePageSettings[i] = saved[i];
        gen.XMLDocumentPage = page;
    }
    PageGenerator& gen;
    PageDocument* page;
    QStringList saved;
};

} // namespace

void TFormCreatePage::addSeparatePage(
    bool edit, const QString& sFunctionname, const QString& sParentFunctionname, int parentId, int& takenIds)
{
    // The page an earlier run made for it, else: the first function's
    // separate page takes n + 1 (n + 2); on a combined page the second
    // function's takes a fresh id.
    const QString name = sFunctionname + (edit ? kEditSuffix : kInfoSuffix);
    const QString key = separateKey(edit, parentId);
    const int id = takenIds == 0 ? separatePageId(key, edit ? gNewId_add : gNewId_info) : pageIdFor(key);
    ++takenIds;
    const QString prefix = edit ? QStringLiteral("pageform") : QStringLiteral("pageinfo");
    makePage(id, name, parentId, key);
    const QString file = pageFile(gCodePath, id);
    QString why;
    check(CopyPageFile(gModelPublic + prefix + QStringLiteral(".xml"), file, prefix,
              QStringLiteral("page%1").arg(id), &why),
        why);
    PageDocument own;
    if (!own.load(file, &why))
        stop(unreadableTemplate(gModelPublic + prefix + QStringLiteral(".xml"), why));

    SavedSettings restore(*this);
    gFilterDelete.clear();
    if (edit) {
        gEditDialogDelete.clear();
        gEditParent = QStringLiteral("_jHtmlForm2");
        gInfoParent.clear();
    } else {
        gInfoDialogDelete.clear();
        gInfoParent = QStringLiteral("_jHtmlForm3");
        gEditParent.clear();
    }
    // The page holds one form: no list, filter row or other form to fill,
    // and no table built in place of a grid it does not have.
    gListParent.clear();
    gFilterParent.clear();
    gListData = QStringLiteral("数据表格");
    // The fixed form templates carry their title in _jLabel1, whatever the
    // model calls the titles of its own page.
    gBusinessLable = QStringLiteral("_jLabel1");
    // The page is the form's own page: nothing on it opens another.
    gOpenEdit.clear();
    gOpenInfo.clear();
    XMLDocumentPage = &own;
    addPageConnent(id, sFunctionname, sParentFunctionname);
    check(own.save(file, &why), why);
}

namespace {

const char* const kMenuLists[]
    = { "treeId", "treeLinkId", "treeTargetId", "treeActionId", "icon", "badge", "buttonColor", "isTitle" };

bool registered(const pugi::xml_document& main, const QString& fileName)
{
    const std::string wanted = fileName.toStdString();
    for (pugi::xml_node t = main.document_element().child("treeView").child("tree"); t;
         t = t.next_sibling("tree"))
        if (wanted == t.child("fliename").child_value())
            return true;
    return false;
}

// The menu of the menu page: its items under "treeview", each with "id",
// "name" and "pareantId", and each item's other values in the eight lists,
// at the position its id has in "treeId".
class MenuData {
public:
    explicit MenuData(pugi::xml_node tree)
        : m_tree(tree)
        , m_items(pagexml::child(tree, "treeview"))
    {
    }

    std::vector<pugi::xml_node> items() const
    {
        std::vector<pugi::xml_node> out;
        for (pugi::xml_node n = m_items.child("treenode"); n; n = n.next_sibling("treenode"))
            out.push_back(n);
        return out;
    }
    static QString id(pugi::xml_node item) { return pagexml::text(item.child("id")); }
    pugi::xml_node byId(const QString& wanted) const
    {
        for (pugi::xml_node n = m_items.child("treenode"); n; n = n.next_sibling("treenode"))
            if (id(n) == wanted)
                return n;
        return {};
    }
    // The page an item leads to; empty for a folder item such as a module's.
    QString link(pugi::xml_node item) const
    {
        const std::vector<pugi::xml_node> ids = list("treeId");
        const std::vector<pugi::xml_node> links = list("treeLinkId");
        const std::string wanted = item.child("id").child_value();
        for (size_t j = 0; j < ids.size() && j < links.size(); ++j)
            if (wanted == ids[j].child_value())
                return pagexml::text(links[j]).trimmed();
        return QString();
    }
    // Removes the item and its values.
    void remove(pugi::xml_node item)
    {
        const std::vector<pugi::xml_node> ids = list("treeId");
        const std::string wanted = item.child("id").child_value();
        for (size_t j = 0; j < ids.size(); ++j) {
            if (wanted != ids[j].child_value())
                continue;
            for (const char* name : kMenuLists) {
                const std::vector<pugi::xml_node> entries = list(name);
                if (j < entries.size())
                    m_tree.child(name).remove_child(entries[j]);
            }
            break;
        }
        m_items.remove_child(item);
    }
    // One higher than every item's id, 1 for an empty menu.
    int nextId() const
    {
        int next = 1;
        for (pugi::xml_node n = m_items.child("treenode"); n; n = n.next_sibling("treenode")) {
            bool ok = false;
            const int value = id(n).toInt(&ok);
            if (ok && value + 1 > next)
                next = value + 1;
        }
        return next;
    }
    // A new item before `before` (at the end without it), its values
    // appended to the lists.
    pugi::xml_node add(pugi::xml_node before, int itemId, const QString& name, int parent, int page)
    {
        pugi::xml_node node
            = before ? m_items.insert_child_before("treenode", before) : pagexml::append(m_items, "treenode");
        const QString idText = QString::number(itemId);
        pagexml::setText(node.append_child("id"), idText);
        pagexml::setText(node.append_child("name"), name);
        pagexml::setText(node.append_child("pareantId"), QString::number(parent));
        const bool module = page == 0;
        const QString values[] = { idText, module ? QString() : QString::number(page),
            module ? QString() : QStringLiteral("page6666_jIframe1"), QString(),
            module ? QStringLiteral("glyphicon-th-list.jpg") : QString(), QString(), QString(),
            QStringLiteral("false") };
        for (size_t i = 0; i < std::size(kMenuLists); ++i)
            pagexml::setText(pagexml::append(pagexml::child(m_tree, kMenuLists[i]), "id"), values[i]);
        return node;
    }

private:
    // The "id" children of one of the lists, in order.
    std::vector<pugi::xml_node> list(const char* name) const
    {
        std::vector<pugi::xml_node> out;
        for (pugi::xml_node n = m_tree.child(name).child("id"); n; n = n.next_sibling("id"))
            out.push_back(n);
        return out;
    }

    pugi::xml_node m_tree;
    pugi::xml_node m_items;
};

const QString kMenuName = QStringLiteral("page6666_jMenuV1");

} // namespace

QString TFormCreatePage::projectMenuFile() const
{
    return gTargetPath + QStringLiteral("pages/page6666.xml");
}

// The menu page of the project is where the run adds its items: the
// project's own when it has one (earlier runs' items and the user's edits
// stay), else the template.
bool TFormCreatePage::checkMenuPage(const pugi::xml_document& main)
{
    const QString file = projectMenuFile();
    if (QFileInfo::exists(file)) {
        PageDocument probe;
        QString why;
        // Well-formed XML that holds no component list is no page: the
        // template's menu would be grafted onto it.
        const bool read = probe.load(file, &why);
        if (read && !probe.root().child("componet"))
            why = QStringLiteral("没有组件列表");
        if (!read || !probe.root().child("componet")) {
            Dialogs::message(QStringLiteral("首页菜单页面无法读取：") + file + QStringLiteral("：") + why);
            return false;
        }
    } else if (registered(main, QStringLiteral("page6666.xml"))) {
        Dialogs::message(QStringLiteral("首页菜单页面不存在：") + file);
        return false;
    }
    return true;
}

void TFormCreatePage::createXmlMenu()
{
    PageDocument original;
    const pugi::xml_node tree = openMenuPage(original);
    dropStaleMenuItems(tree);
    const std::vector<pugi::xml_node> found = findOwnMenuItems(tree);
    writeMenuItems(tree, found, original);
    QString why;
    check(XMLDocumentMenu.save(gMenuXml, &why), why);
    if (registered(XMLDocument, QStringLiteral("page6666.xml")))
        return;
    check(writeToMain(QStringLiteral("首页菜单"), 6666, 0, &why), why);
}

// The project's menu page, or the template's when the project has none, in
// the work folder; `original` gets the template. A menu page without its
// menu gets the template's components that it lacks; the others stay as
// they are.
pugi::xml_node TFormCreatePage::openMenuPage(PageDocument& original)
{
    gMenuXml = gCodePath + QStringLiteral("page6666.xml");
    const QString menuTemplate = gModelPublic + QStringLiteral("page6666.xml");
    const bool own = QFileInfo::exists(projectMenuFile());
    check(copyReplacing(own ? projectMenuFile() : menuTemplate, gMenuXml),
        QStringLiteral("无法写入页面文件") + gMenuXml);
    QString why;
    if (!XMLDocumentMenu.load(gMenuXml, &why))
        stop(own ? QStringLiteral("首页菜单页面无法读取：") + projectMenuFile() + QStringLiteral("：") + why
                 : unreadableTemplate(menuTemplate, why));
    if (!original.load(menuTemplate, &why))
        stop(unreadableTemplate(menuTemplate, why));
    if (own && !XMLDocumentMenu.findByName(kMenuName))
        original.forEachComponent([this](pugi::xml_node c) {
            const QString name = QString::fromUtf8(c.name());
            if (!XMLDocumentMenu.findByName(name)) {
                pagexml::append(XMLDocumentMenu.nameList(), "name").text().set(c.name());
                XMLDocumentMenu.componet().append_copy(c);
            }
            return true;
        });
    const pugi::xml_node menu = XMLDocumentMenu.findByName(kMenuName);
    check(bool(menu), QStringLiteral("首页菜单页面没有菜单组件：") + gMenuXml);
    return pagexml::child(menu, "tree");
}

// Items that link to a page the project no longer has are dropped: the menu
// leads only to pages that are registered and on disk.
void TFormCreatePage::dropStaleMenuItems(pugi::xml_node tree)
{
    MenuData menu(tree);
    auto pageExists = [this](const QString& id) {
        const QString file = QStringLiteral("page") + id + QStringLiteral(".xml");
        return registered(XMLDocument, file)
            && (strListCreateXml.contains(file)
                || QFileInfo::exists(gTargetPath + QStringLiteral("pages/") + file));
    };
    for (pugi::xml_node item : menu.items()) {
        bool number = false;
        const QString link = menu.link(item);
        link.toLongLong(&number);
        if (number && !pageExists(link))
            menu.remove(item);
    }
}

// The item each menu entry of this run had from an earlier run, or none: a
// function's or a combined page's by the page it links to, a module's by the
// item recorded for it, wherever the user moved it; never by its text, which
// the user may have changed or an item of the user's may share. No item is
// found for two entries.
std::vector<pugi::xml_node> TFormCreatePage::findOwnMenuItems(pugi::xml_node tree)
{
    MenuData menu(tree);
    // A recorded item the user deleted is no longer the module's: its id
    // may be given to a new item.
    forgetMenuItemsNotIn([&menu](int id) {
        const pugi::xml_node item = menu.byId(QString::number(id));
        return item && menu.link(item).isEmpty();
    });
    std::vector<pugi::xml_node> found;
    auto taken
        = [&found](pugi::xml_node n) { return std::find(found.begin(), found.end(), n) != found.end(); };
    for (const MenuEntry& entry : strListMenu) {
        pugi::xml_node item;
        if (entry.kind == 1) {
            const int recorded = recordedMenuItem(entry.itemId);
            item = recorded > 0 ? menu.byId(QString::number(recorded)) : pugi::xml_node();
        } else {
            for (pugi::xml_node n : menu.items())
                if (!taken(n) && menu.link(n) == QString::number(entry.pageId)) {
                    item = n;
                    break;
                }
        }
        found.push_back(item && !taken(item) ? item : pugi::xml_node());
    }
    return found;
}

// Adds an item for each entry that has none, in entry order after the items
// of earlier runs and ahead of the template's own (known by their id and
// name). An item found again keeps the text and the place the user gave it;
// only one whose parent item is gone is put under its module's item again.
void TFormCreatePage::writeMenuItems(
    pugi::xml_node tree, const std::vector<pugi::xml_node>& found, const PageDocument& original)
{
    MenuData menu(tree);
    QSet<QString> templateItems;
    if (const pugi::xml_node t = original.findByName(kMenuName))
        for (pugi::xml_node n = t.child("tree").child("treeview").child("treenode"); n;
             n = n.next_sibling("treenode"))
            templateItems.insert(MenuData::id(n) + QLatin1Char('\n') + pagexml::text(n.child("name")));
    pugi::xml_node before;
    for (pugi::xml_node n : menu.items())
        if (templateItems.contains(MenuData::id(n) + QLatin1Char('\n') + pagexml::text(n.child("name")))) {
            before = n;
            break;
        }

    int menuId = menu.nextId();
    int parent = 0;
    for (size_t index = 0; index < strListMenu.size(); ++index) {
        const MenuEntry& entry = strListMenu[index];
        const bool module = entry.kind == 1;
        pugi::xml_node item = found[index];
        if (!item) {
            item = menu.add(before, menuId++, entry.name, module ? 0 : parent, module ? 0 : entry.pageId);
        } else if (!module) {
            const pugi::xml_node above = item.child("pareantId");
            if (pagexml::text(above) != QLatin1String("0") && !menu.byId(pagexml::text(above)))
                pagexml::setText(pagexml::child(item, "pareantId"), QString::number(parent));
        }
        if (module) {
            parent = MenuData::id(item).toInt();
            recordMenuItem(entry.itemId, parent);
        }
    }
}
