/*
 * Checks how a generated page gets its id, is entered in the work copies of main.xml and
 * process.xml, and is copied from a template, ending with one list page built from start to
 * finish. The fixture installs a fixed clock and scripted random draws as the global instances,
 * which makes ids and time stamps predictable. `gen.XMLDocument` is the state shared by the steps:
 * the id search reads the taken ids from it and writeToMain adds the new entry, so it must be
 * loaded before either call. The last test shows the order of a run: draw an id, register it,
 * fetch the fields, copy the template, fill it, apply options, save.
 */
#include "business/PageTestSupport.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "service/JsonText.h"

#include <QDir>
#include <QTemporaryDir>

using namespace pagetest;

namespace {

// Scripted draws that also record the bounds asked for and the seeds given.
class RecordingRandom : public ScriptedRandom {
public:
    // One entry per draw, so its size also tells how many draws a search needed.
    std::vector<int> bounds;
    int seeds = 0;
    // Counts the call and still passes the value on, so the scripted behaviour stays the same.
    void seed(quint64 value) override
    {
        ++seeds;
        ScriptedRandom::seed(value);
    }
    int below(int bound) override
    {
        bounds.push_back(bound);
        return ScriptedRandom::below(bound);
    }
};

// A clock eight hours ahead of UTC.
class EastClock : public FixedClock {
public:
    // The bias is what must be added to local time to get UTC: 10:20:30 minus 480 minutes is
    // 02:20:30.
    int biasMinutes(const QDateTime&) const override { return -480; }
};

class PageRegistry : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        // With this date new ids begin with 1515, which the expected ids in the tests below rely
        // on.
        clock.local = QDateTime(QDate(2026, 3, 5), QTime(10, 20, 30));
        Clock::setInstance(&clock);
        Random::setInstance(&random);
    }
    void TearDown() override
    {
        // The global pointers refer to members of this fixture, so they are withdrawn before the
        // fixture is destroyed.
        Clock::setInstance(nullptr);
        Random::setInstance(nullptr);
        PageTest::TearDown();
    }
    // Fills the registry in memory only; no file is needed for tests that just search for an id.
    void loadMain(const QByteArray& xml) { ASSERT_TRUE(pagexml::loadText(gen.XMLDocument, xml)); }
    // Ids are given as text so that a test can also enter one that is not a number.
    static QByteArray mainWith(std::initializer_list<const char*> ids)
    {
        QByteArray xml = "<project><treeView>";
        for (const char* id : ids)
            xml += QByteArray("<tree><id>") + id + "</id></tree>";
        return xml + "</treeView></project>";
    }
    // Copies the fixture project into `dir`/project and its registry files
    // into the work folder `dir`/work, as a run does.
    void copyProject(const QTemporaryDir& dir)
    {
        const QString from = testsupport::dataDir() + QStringLiteral("/pageproject/");
        // QFile::copy does not create folders, so both must exist before the first copy; mkpath
        // makes `project` along with `pages`.
        QDir(dir.path()).mkpath(QStringLiteral("project/pages"));
        QDir(dir.path()).mkpath(QStringLiteral("work"));
        for (const char* f : { "main.xml", "process.xml", "pages/page1515100001.xml",
                 "pages/page1515100004.xml", "pages/page6666.xml" })
            ASSERT_TRUE(QFile::copy(
                from + QLatin1String(f), dir.filePath(QStringLiteral("project/")) + QLatin1String(f)));
        // The trailing slash is needed because file names are simply appended to these paths.
        gen.gTargetPath = dir.filePath(QStringLiteral("project")) + QLatin1Char('/');
        gen.gCodePath = dir.filePath(QStringLiteral("work")) + QLatin1Char('/');
        gen.gMainXml = gen.gCodePath + QStringLiteral("main.xml");
        gen.gProcessXml = gen.gCodePath + QStringLiteral("process.xml");
        ASSERT_TRUE(QFile::copy(gen.gTargetPath + QStringLiteral("main.xml"), gen.gMainXml));
        ASSERT_TRUE(QFile::copy(gen.gTargetPath + QStringLiteral("process.xml"), gen.gProcessXml));
        // The registry in memory comes from the work copy, not from the project, as the work copy
        // is what writeToMain changes.
        ASSERT_TRUE(pagexml::load(gen.XMLDocument, gen.gMainXml));
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        // Truncating matters where one path is reused for several contents: a shorter text must
        // leave no rest of a longer one. The file is closed when `f` goes out of scope.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QStringList fileDump(const QString& path)
    {
        pugi::xml_document doc;
        // The marker makes an unreadable file show up as such in a failed comparison.
        if (!pagexml::load(doc, path))
            return { QStringLiteral("<unreadable>") };
        return dump(doc.document_element());
    }

    EastClock clock;
    RecordingRandom random;
};

} // namespace

TEST_F(PageRegistry, PageIdsStartWithTheMonthAndDayCodes)
{
    // The first two digits are a month code, the next two the day plus 10: 5 March gives 15 and
    // 15, 31 December 12 and 41. Month codes are not unique, since 9 February and 9 September both
    // give 1419.
    const std::pair<QDate, int> cases[] = { { QDate(2026, 3, 5), 1515 }, { QDate(2026, 12, 31), 1241 },
        { QDate(2026, 2, 9), 1419 }, { QDate(2026, 9, 9), 1419 }, { QDate(2027, 1, 1), 1311 },
        { QDate(2026, 10, 20), 1030 }, { QDate(2026, 8, 31), 2041 } };
    loadMain("<project/>");
    // The script starts over when used up, so each date sees the same two draws.
    random.draws = { 123456, 999998 };
    for (const auto& c : cases) {
        clock.local = QDateTime(c.first, QTime(23, 59, 59));
        // The code moves up six digits and the draw fills them: 1515 and 123456 give 1515123456.
        // The largest id here, 2041999998, still fits a 32-bit int.
        EXPECT_EQ(gen.getNewPageId(), c.second * 1000000 + 123456) << c.first.toString().toStdString();
        EXPECT_EQ(gen.getNewPageId(), c.second * 1000000 + 999998);
    }
    EXPECT_EQ(random.seeds, 1); // one seed for the generator, not one per draw
    // The largest draw used above, 999998, is one below this bound.
    EXPECT_EQ(random.bounds.front(), 999999);
}

TEST_F(PageRegistry, AnIdIsRedrawnWhenItOrEitherSeparatePageIdIsTaken)
{
    loadMain(mainWith({ "1515200000", "1515300001", "1515400002", "6666" }));
    // The first three draws fail in turn because the id itself, the id plus 1 and the id plus 2
    // are registered: 200000, then 300000 against 1515300001, then 400000 against 1515400002.
    // 99999 and 0 are refused as too small although nobody holds those ids. 500000 is the sixth
    // draw and the first to pass.
    random.draws = { 200000, 300000, 400000, 99999, 0, 500000 };
    EXPECT_EQ(gen.getNewPageId(), 1515500000);
    EXPECT_EQ(random.bounds.size(), 6u);

    // A generator that never draws a usable part ends the search.
    QString error;
    // The script yields 5 again and again, so the search needs a limit of its own; without one
    // this call would not return.
    random.draws = { 5 };
    EXPECT_EQ(gen.getNewPageId(&error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());

    // A registered id that is not a number is reported with its text instead of being passed over.
    loadMain(mainWith({ "1515200000", "abc" }));
    EXPECT_EQ(gen.getNewPageId(&error), std::nullopt);
    EXPECT_TRUE(error.contains("abc"));
    gen.XMLDocument.reset();
    // Emptied because the message of the previous failure would satisfy the check below.
    error.clear();
    EXPECT_EQ(gen.getNewPageId(&error), std::nullopt);
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(PageRegistry, WriteToMainFilesThePageInBothWorkCopies)
{
    QTemporaryDir dir;
    copyProject(dir);
    ws.gUserId = QStringLiteral("u9");
    // The control character cannot be stored in XML; the entry is expected to hold just 订单. The
    // last argument is the id of the parent entry.
    ASSERT_TRUE(gen.writeToMain(QStringLiteral("订单\x01"), 1515234567, 1515100001));

    const QStringList main = fileDump(gen.gMainXml);
    // Two lines for the root and treeView, then 11 per entry: the tree element and its ten
    // children. The fixture has three entries and the call adds one.
    EXPECT_EQ(main.size(), 2 + 3 * 11 + 11);
    // Skips the root, treeView and the three old entries. The update time is the fixed 10:20:30
    // local time turned into UTC.
    EXPECT_EQ(main.mid(2 + 3 * 11),
        (QStringList { "treeView/tree", "treeView/tree/id = 1515234567", "treeView/tree/name = 订单",
            "treeView/tree/pareantId = 1515100001", "treeView/tree/fliename = page1515234567.xml",
            "treeView/tree/htmlfile = page1515234567.html", "treeView/tree/update = 2026-03-05T02:20:30Z",
            "treeView/tree/updateNote", "treeView/tree/user = u9", "treeView/tree/object = no",
            "treeView/tree/objectNote = no" }));
    // The id is appended, so pages already waiting keep their order.
    EXPECT_EQ(fileDump(gen.gProcessXml),
        (QStringList {
            "process", "new", "new/page = 1515100001", "new/page = 1515100004", "new/page = 1515234567" }));
    // The document in memory is the one read back, so the next id sees the entry.
    EXPECT_EQ(dump(gen.XMLDocument.document_element()), main);
    // The project itself is untouched until the run copies the work files back.
    EXPECT_EQ(fileDump(gen.gTargetPath + QStringLiteral("main.xml")).size(), 2 + 3 * 11);
}

TEST_F(PageRegistry, RegistryFilesWithoutTheirListsGetThem)
{
    QTemporaryDir dir;
    gen.gMainXml = dir.filePath(QStringLiteral("main.xml"));
    gen.gProcessXml = dir.filePath(QStringLiteral("process.xml"));
    // process.xml is read from disk and has to exist, whereas main.xml is written from the
    // document in memory and need not.
    writeFile(gen.gProcessXml, "<process><other>x</other></process>");
    loadMain("<project><title>t</title></project>");
    ASSERT_TRUE(gen.writeToMain(QStringLiteral("首页菜单"), 6666, 0));
    // The missing treeView is added after the existing title; the rest of the entry is not of
    // interest here.
    EXPECT_EQ(fileDump(gen.gMainXml).mid(0, 5),
        (QStringList { "project", "title = t", "treeView", "treeView/tree", "treeView/tree/id = 6666" }));
    EXPECT_EQ(fileDump(gen.gProcessXml), (QStringList { "process", "other = x", "new", "new/page = 6666" }));
}

TEST_F(PageRegistry, WriteToMainReportsAWorkCopyItCannotWrite)
{
    QTemporaryDir dir;
    // The folder does not exist, so this file cannot be written.
    gen.gMainXml = dir.filePath(QStringLiteral("missing/main.xml"));
    gen.gProcessXml = dir.filePath(QStringLiteral("process.xml"));
    writeFile(gen.gProcessXml, "<process/>");
    loadMain("<project/>");
    QString error;
    EXPECT_FALSE(gen.writeToMain(QStringLiteral("a"), 1, 0, &error));
    EXPECT_TRUE(error.contains(gen.gMainXml));
    // When main.xml cannot be written, process.xml must stay as it was, or a page would be listed
    // there that the registry does not know.
    EXPECT_EQ(fileDump(gen.gProcessXml), QStringList { "process" });

    // A process work copy that cannot be read.
    gen.gMainXml = dir.filePath(QStringLiteral("main.xml"));
    gen.gProcessXml = dir.filePath(QStringLiteral("none.xml"));
    EXPECT_FALSE(gen.writeToMain(QStringLiteral("a"), 1, 0, &error));
    EXPECT_TRUE(error.contains(gen.gProcessXml));

    // With no document in memory there is nothing to add the entry to.
    gen.XMLDocument.reset();
    EXPECT_FALSE(gen.writeToMain(QStringLiteral("a"), 1, 0, &error));
}

TEST_F(PageRegistry, CopyPageFileRenamesTheTemplatesComponents)
{
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QByteArray source;
        QByteArray target;
    };
    // Only the old page name followed by an underscore is replaced, in its exact letter case, so
    // "pageform x" and "pageformx_1" stay. Line breaks come out as CR LF and the last line gets
    // one as well, but an empty template stays empty.
    const Case cases[] = {
        { "LF lines, several occurrences", "<a>pageform_jEdit1 pageform_jEdit2</a>\n<b>pageform x</b>\n",
            "<a>page7_jEdit1 page7_jEdit2</a>\r\n<b>pageform x</b>\r\n" },
        { "CR LF lines, no final line break", "l1 pageform_\r\nl2\r\n\r\nlast pageform_a",
            "l1 page7_\r\nl2\r\n\r\nlast page7_a\r\n" },
        { "byte-order mark dropped", "\xEF\xBB\xBFpageform_1\n", "page7_1\r\n" },
        { "case-sensitive", "PageForm_1 pageformx_1\n", "PageForm_1 pageformx_1\r\n" },
        { "empty template", "", "" },
    };
    const QString source = dir.filePath(QStringLiteral("pageform.xml"));
    const QString target = dir.filePath(QStringLiteral("page7.xml"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(source, c.source);
        // The target of the previous case is still there and must be fully overwritten.
        ASSERT_TRUE(gen.CopyPageFile(source, target, QStringLiteral("pageform"), QStringLiteral("page7")));
        QFile t(target);
        // Opened without text mode so that the CR LF pairs are compared byte for byte.
        ASSERT_TRUE(t.open(QIODevice::ReadOnly));
        EXPECT_EQ(t.readAll(), c.target);
    }

    QString error;
    // Each failure must name the file concerned: the template when it cannot be read, the target
    // when it cannot be written.
    EXPECT_FALSE(gen.CopyPageFile(dir.filePath(QStringLiteral("none.xml")), target,
        QStringLiteral("pageform"), QStringLiteral("page7"), &error));
    EXPECT_TRUE(error.contains(dir.filePath(QStringLiteral("none.xml"))));
    EXPECT_FALSE(gen.CopyPageFile(source, dir.filePath(QStringLiteral("no/page7.xml")),
        QStringLiteral("pageform"), QStringLiteral("page7"), &error));
    EXPECT_TRUE(error.contains(dir.filePath(QStringLiteral("no/page7.xml"))));
}

TEST_F(PageRegistry, IsHasFilterWantsAnUpperCaseY)
{
    EXPECT_FALSE(gen.isHasFilter()); // no field list
    // The third value of a field is its filter flag, and one exact "Y" is enough. Entries that are
    // not objects, fields without the flag, a reply without "data" and a reply that is an array
    // count as no filter instead of failing.
    const std::pair<Json, bool> cases[] = {
        { fieldList({ { "a", "", "N" }, { "b", "", "Y" } }), true },
        { fieldList({ { "a", "", "N" }, { "b", "", "" } }), false },
        { fieldList({ { "a", "", "y" } }), false },
        { Json { { "code", "ok" }, { "data", { 1, "Y", Json { { "name", "a" } } } } }, false },
        { Json { { "code", "ok" } }, false },
        { Json::array(), false },
    };
    for (const auto& c : cases) {
        ws.gJsonField = std::make_shared<Json>(c.first);
        EXPECT_EQ(gen.isHasFilter(), c.second) << c.first.dump();
    }
}

// A demo function's list page, from the fixture template into a copy of the
// fixture project, with the steps a generation run takes for one page.
TEST_F(PageRegistry, ListPageOfADemoFunctionIsBuiltAndRegistered)
{
    QTemporaryDir dir;
    copyProject(dir);
    // Together with the fixture's date this draw gives the id 1515234567.
    random.draws = { 234567 };

    const std::optional<int> id = gen.getNewPageId();
    ASSERT_EQ(id, 1515234567);
    const QString P = QStringLiteral("page%1").arg(*id);
    const QString pageFile = gen.gCodePath + P + QStringLiteral(".xml");
    ASSERT_TRUE(gen.writeToMain(QStringLiteral("订单"), *id, 1515100001));

    // The function's fields, and the value source of its drop-down.
    TFormFunction f;
    Json fields = fieldList({ { "名称", "", "Y" }, { "类型", "kind", "N" } });
    // The reply carries the name encoded, so it is encoded here and has to be decoded again below
    // before it can serve as a caption.
    fields["functionname"] = f.encodeChineseStr(QStringLiteral("订单")).toStdString();
    // Replies are queued in the order of the requests: first the field list, then the values for
    // the drop-down of the field with code "kind".
    answer(fields);
    answer({ { "code", "ok" },
        { "data", { { { "memoText", f.encodeChineseStr(QStringLiteral("甲,乙")).toStdString() } } } } });
    // Fills the shared field list from which the grid, the edit dialog and the filter are built,
    // so it has to come before them.
    ASSERT_EQ(http.FieldList(QStringLiteral("42"), QString(), ws.gJsonField), "ok");
    const QString functionName = jsonDecoded(*ws.gJsonField, "functionname");
    gen.gCurrentApplicationId = 8;

    // The model's settings and the options.
    gen.gBusinessLable = QStringLiteral("_jLabel1");
    gen.gDataGrid = QStringLiteral("_jDataGrid1");
    gen.gListParent = QStringLiteral("_jPanel2");
    gen.gEditParent = QStringLiteral("_jHtmlForm1");
    gen.gFilterParent = QStringLiteral("_jPanel1");
    gen.gFilterAlign = QStringLiteral("left");
    // Without effect in this run: the field 名称 carries "Y", so isHasFilter() is true and
    // deleteFilter() is skipped.
    gen.gFilterDelete = QStringLiteral("_jEdit1");
    gen.gPathNav = QStringLiteral("_jPathNavigation1");
    gen.gEditDialog = QStringLiteral("_jDialog1");
    gen.gShowButtonIcon = QStringLiteral("只显示文字");
    // This value keeps the template's grid, so option_ListData replaces nothing.
    gen.gListData = QStringLiteral("数据表格");
    gen.gShowFilterLable = false;
    gen.gOpenEdit = QStringLiteral("右侧停靠");

    ASSERT_TRUE(
        gen.CopyPageFile(testsupport::dataDir() + QStringLiteral("/createpage/models/list/pagelist.xml"),
            pageFile, QStringLiteral("pagelist"), P));
    // Loads the copy, whose components already bear the new page's name; the look-ups by P plus
    // suffix would find nothing in the template itself.
    ASSERT_TRUE(page().load(pageFile));
    // Refers into the object held by ws.gJsonField, so that pointer must not be replaced while the
    // page is built.
    const Json& json = *ws.gJsonField;
    // setProperty ignores an unknown name, so a template without this label would go unnoticed
    // here and show up only in the comparison below.
    page().setProperty(P + gen.gBusinessLable, "text", functionName);
    gen.add_DataTableData(json, *id, P + gen.gDataGrid);
    gen.add_EditDialog(json, *id, P + gen.gEditParent, gen.gEditFormColCount);
    gen.add_Filter(json, *id, P + gen.gFilterParent);
    gen.add_PathNavValue(QStringLiteral("订单管理"), functionName, *id);
    // The options change components already present, so they run after the add_ calls that put
    // them there.
    gen.option_ShowButtonIcon();
    gen.option_ShowPathNav();
    gen.option_EditModelRightPop(*id);
    if (!gen.isHasFilter())
        gen.deleteFilter();
    gen.option_ListData(*id);
    ASSERT_TRUE(page().save(pageFile));

    // The component properties that are compared; others are left out of the comparison.
    static const QStringList kept { "name", "type", "pareant", "left", "top", "height", "width", "text",
        "placeholder", "style", "gridWidthPc", "alignment", "bullet", "buttonHeight", "action", "rowCount",
        "colCount", "list", "datatable" };
    QStringList saved;
    for (const QString& line : fileDump(pageFile)) {
        // The path is the part before the first blank, as in componet/tag/property. Lines outside
        // componet and lines of at most two levels are kept as they are; deeper ones are judged by
        // their third part, so what lies below list or datatable is kept too.
        const QStringList path = line.section(QLatin1Char(' '), 0, 0).split(QLatin1Char('/'));
        if (path.size() <= 2 || path.first() != QLatin1String("componet") || kept.contains(path[2]))
            saved << line;
    }
    EXPECT_EQ(saved, golden(QStringLiteral("createpage/golden/page_list.txt")));
    // Stops the test if the count differs, since the next line reads the second request. That one
    // asks for the drop-down values with the application id set above.
    ASSERT_EQ(transport.requests.size(), 2u);
    EXPECT_TRUE(transport.requests[1].body.endsWith("&code=kind&applicationid=8"));

    // Registered in the work copies: a new last entry filed under its module.
    const QStringList main = fileDump(gen.gMainXml);
    EXPECT_EQ(main.filter(QStringLiteral("treeView/tree/id =")),
        (QStringList { "treeView/tree/id = 1515100001", "treeView/tree/id = 1515100004",
            "treeView/tree/id = 6666", "treeView/tree/id = 1515234567" }));
    // An entry takes 11 lines, so starting 10 from the end skips its tree element and begins at
    // the id.
    EXPECT_EQ(main.mid(main.size() - 10, 4),
        (QStringList { "treeView/tree/id = 1515234567", "treeView/tree/name = 订单",
            "treeView/tree/pareantId = 1515100001", "treeView/tree/fliename = page1515234567.xml" }));
    EXPECT_EQ(fileDump(gen.gProcessXml).last(), "new/page = 1515234567");
}
