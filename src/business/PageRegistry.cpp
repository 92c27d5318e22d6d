// Registration of generated pages in the page designer's project: page ids,
// the page tree main.xml, the new-page list process.xml and page files made
// from templates.
#include "business/PageGenerator.h"

#include "business/PageXml.h"
#include "mainwindow/GridPages.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

#include <QFile>
#include <QSaveFile>
#include <iterator>
#include <set>

// Finds free page ids, enters pages in the page tree and the new-page list, and makes page files
// by rewriting a template's name prefixes. XMLDocument must be loaded first, since both the id
// search and the registration start from its root and fail without one. An id is not reserved by
// finding it: until writeToMain has stored it, a later search may return it again. Failures come
// back as false or an empty optional, with the reason in `error` if the caller passed a pointer.
PageGenerator::PageGenerator(Workspace& workspace, TFormHttp& http)
    : m_ws(workspace)
    , m_http(http)
{
}

namespace {

// Months 1 to 9 shifted by 12, then September's 21 replaced by 14.
int monthCode(int month)
{
    // Indexed by month minus 1. February and September share 14, so their ids come from the same
    // ranges and only the check against the taken ids keeps them apart.
    static const int codes[] = { 13, 14, 15, 16, 17, 18, 19, 20, 14, 10, 11, 12 };
    return codes[(month - 1) % 12];
}

// Fails on empty text as well, so an entry without an "id" element counts as unreadable rather
// than as page 0.
bool readInt(const char* text, qint64& out)
{
    bool ok = false;
    out = QString::fromUtf8(text).toLongLong(&ok);
    return ok;
}

} // namespace

std::optional<int> PageGenerator::getNewPageId(QString* error)
{
    const pugi::xml_node root = XMLDocument.document_element();
    if (!root) {
        if (error)
            *error = QStringLiteral("页面目录main.xml未能读取");
        return std::nullopt;
    }
    std::set<qint64> taken;
    for (pugi::xml_node tree = root.child("treeView").first_child(); tree; tree = tree.next_sibling()) {
        // Comments and other non-element nodes carry no id and would otherwise fail the number
        // check below.
        if (tree.type() != pugi::node_element)
            continue;
        qint64 id = 0;
        // One unreadable id ends the whole search, because the set of taken ids would then be
        // incomplete.
        if (!readInt(tree.child("id").child_value(), id)) {
            if (error)
                *error = QStringLiteral("页面目录main.xml中的页面编号不是整数：")
                    + QString::fromUtf8(tree.child("id").child_value());
            return std::nullopt;
        }
        taken.insert(id);
    }

    Random& random = Random::instance();
    // Seeded once per generator object. Random is shared, so seeding before each search would
    // restart the sequence for its other users too.
    if (!m_seeded) {
        random.seed(Clock::instance().highResolutionCounter());
        m_seeded = true;
    }
    const QDate today = Clock::instance().localNow().date();
    // For 5 March this is (15 * 100 + 5 + 10) * 1000000 = 1515000000. The largest prefix, on 31
    // August, is 2041000000, so even with six digits added the id still fits the int that is
    // returned.
    const qint64 dayPrefix = (monthCode(today.month()) * 100 + today.day() + 10) * qint64(1000000);
    // Far more draws than a day has ids: a generator that keeps failing ends
    // the search instead of hanging the run.
    for (int draw = 0; draw < 1000000; ++draw) {
        const int part = random.below(999999);
        // Smaller parts are redrawn, which keeps the last six digits free of a leading zero.
        if (part < 100000)
            continue;
        const qint64 id = dayPrefix + part;
        // The two numbers after the id must be free as well, so the caller gets the start of a run
        // of three.
        if (!taken.count(id) && !taken.count(id + 1) && !taken.count(id + 2))
            return int(id);
    }
    if (error)
        *error = QStringLiteral("找不到未使用的页面编号");
    return std::nullopt;
}

// Saves the page tree first and the new-page list second. If the second step fails, the result is
// false but the tree entry is already on disk; a repeated call finds that entry, refreshes it and
// then lists the page.
bool PageGenerator::writeToMain(const QString& pageName, int id, int pareantId, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    const pugi::xml_node root = XMLDocument.document_element();
    if (!root)
        return fail(QStringLiteral("页面目录main.xml未能读取"));
    const QString number = QString::number(id);
    // A page registered before (a run made again) is replaced where it
    // stands: ids are unique in the page tree and in the new-page list.
    const std::string wanted = number.toStdString();
    pugi::xml_node treeView = pagexml::child(root, "treeView");
    pugi::xml_node tree;
    for (pugi::xml_node t = treeView.child("tree"); t && !tree; t = t.next_sibling("tree"))
        if (wanted == t.child("id").child_value())
            tree = t;
    // The order matters: `owned` counts from the front, so a field inserted among the first six
    // changes what is rewritten on an existing entry. For id 1515123456 the file names are
    // page1515123456.xml and page1515123456.html.
    const QString entries[][2] = { { QStringLiteral("id"), number }, { QStringLiteral("name"), pageName },
        { QStringLiteral("pareantId"), QString::number(pareantId) },
        { QStringLiteral("fliename"), QStringLiteral("page") + number + QStringLiteral(".xml") },
        { QStringLiteral("htmlfile"), QStringLiteral("page") + number + QStringLiteral(".html") },
        { QStringLiteral("update"), m_http.getLocalUtcTime() }, { QStringLiteral("updateNote"), QString() },
        { QStringLiteral("user"), m_ws.gUserId }, { QStringLiteral("object"), QStringLiteral("no") },
        { QStringLiteral("objectNote"), QStringLiteral("no") } };
    // The first six are the run's: an entry registered before gets those
    // anew; the page's own settings (its note, user and object) stay as the
    // user left them, and so does anything else the entry holds.
    const size_t owned = tree ? 6 : std::size(entries);
    if (!tree)
        tree = pagexml::append(treeView, "tree");
    for (size_t i = 0; i < owned; ++i) {
        const QByteArray tag = entries[i][0].toLatin1();
        pugi::xml_node element = tree.child(tag.constData());
        // An element missing from an existing entry is appended, so older entries are completed
        // too.
        pagexml::setText(element ? element : tree.append_child(tag.constData()), entries[i][1]);
    }

    QString why;
    // Reloading makes the document match the file just saved. Node handles taken before, such as
    // `tree`, must not be used after it.
    if (!pagexml::saveRegistry(XMLDocument, gMainXml, &why) || !pagexml::load(XMLDocument, gMainXml, &why))
        return fail(QStringLiteral("无法保存页面目录") + gMainXml + QStringLiteral("：") + why);
    if (!pagexml::load(XMLDocumentProcess, gProcessXml, &why))
        return fail(QStringLiteral("无法读取") + gProcessXml + QStringLiteral("：") + why);
    pugi::xml_node fresh = pagexml::child(XMLDocumentProcess.document_element(), "new");
    bool listed = false;
    for (pugi::xml_node p = fresh.child("page"); p && !listed; p = p.next_sibling("page"))
        listed = wanted == p.child_value();
    // The id is added only if it is not there yet, so registering a page again makes no second
    // line.
    if (!listed)
        pagexml::setText(pagexml::append(fresh, "page"), number);
    if (!pagexml::saveRegistry(XMLDocumentProcess, gProcessXml, &why))
        return fail(QStringLiteral("无法保存") + gProcessXml + QStringLiteral("：") + why);
    return true;
}

bool PageGenerator::CopyPageFile(const QString& sourcePage, const QString& targetPage,
    const QString& sSourceSuffix, const QString& sTargetSurp, QString* error)
{
    QFile in(sourcePage);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("无法读取模板文件") + sourcePage + QStringLiteral("：")
                + pagexml::readFault(in);
        return false;
    }
    QByteArray text = in.readAll();
    in.close();
    // The mark is dropped so that the page file begins directly with the template's text.
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // The underscore closes the prefix: with "page1" as source, "page1_grid" is renamed while
    // "page12_grid" is left alone.
    const QByteArray from = (sSourceSuffix + QLatin1Char('_')).toUtf8();
    const QByteArray to = (sTargetSurp + QLatin1Char('_')).toUtf8();

    QByteArray out;
    out.reserve(text.size() + text.size() / 16);
    qsizetype start = 0;
    while (start < text.size()) {
        // The last line may lack its newline and then runs to the end of the text; it still gets a
        // line end on output. A file that ends in a newline gains no extra empty line.
        qsizetype end = text.indexOf('\n', start);
        const qsizetype next = end < 0 ? text.size() : end + 1;
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(start, end - start);
        // Without this a template with CRLF ends would come out with two carriage returns per
        // line.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!from.isEmpty())
            line.replace(from, to);
        out += line;
        out += "\r\n";
        start = next;
    }

    QSaveFile target(targetPage);
    // QSaveFile replaces the target only on commit, so after a failed open or write an existing
    // page file keeps its content.
    if (!target.open(QIODevice::WriteOnly) || target.write(out) < 0 || !target.commit()) {
        if (error)
            *error = QStringLiteral("无法写入页面文件") + targetPage + QStringLiteral("：")
                + pagexml::writeFault(target);
        return false;
    }
    return true;
}

// True as soon as one field has exactly "Y"; a lower-case "y" does not count, and no loaded field
// data means no filter.
bool PageGenerator::isHasFilter() const
{
    const Json* data = gridpages::dataArray(m_ws.gJsonField.get());
    if (!data)
        return false;
    for (const Json& f : *data)
        if (jsonText(f, "isfilter") == QLatin1String("Y"))
            return true;
    return false;
}
