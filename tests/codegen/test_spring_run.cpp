// The Spring Cloud and Spring Boot generators, reached through the code
// generation dialog with their radio buttons enabled, against the test service.
#include "CodegenTestSupport.h"
#include "CreateCodeFixture.h"
#include "codegen/GeneratorFiles.h"
#include "codegen/SpringBootManager.h"
#include "codegen/SpringCloudManager.h"
#include "common/TestSupport.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace codegentest;

// Drives both generators through the dialog. A test sets what the service answers, launches the
// dialog with a step that ticks tables and starts the run, then looks at the messages shown, the
// requests sent and the files written. Spring Cloud writes one folder per table below
// springcloud/, while Spring Boot puts the tables together in one tree below springboot/ with a
// shared application.yml.
class SpringRunTest : public CreateCodeTest {
protected:
    void SetUp() override
    {
        CreateCodeTest::SetUp();
        // The base SetUp goes first, so the generators are pointed at a fixture that is already in
        // place.
        pointSpringGeneratorsHere();
    }

    // Enables and checks the generator's button, ticks the tables and runs.
    static void runSpring(TFormCreateCode& d, bool cloud, const QStringList& codes, bool interfaces = false)
    {
        QRadioButton* button = cloud ? d.RadioButtonSprinCloud : d.RadioButtonSprinBoot;
        button->setEnabled(true);
        button->setChecked(true);
        // The interfaces switch is off by default; the tests that count interface folders turn it
        // on.
        tickAndRun(d, codes, interfaces);
    }

    // A file that cannot be opened reads as empty text. A check that something is absent therefore
    // means something only for a file known to exist, such as a name that filesBelow returned.
    static QString read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Every placeholder filled and the import mark gone in every file below.
    static void expectFilled(const QString& folder)
    {
        // The names are relative to the folder, which has to be given with its closing slash. An
        // empty folder would pass, so the caller compares the list of files first.
        for (const QString& file : filesBelow(folder)) {
            const QString text = read(folder + file);
            for (const QString& placeholder : springPlaceholders() + QStringList { springImportMark() })
                EXPECT_FALSE(text.contains(placeholder)) << file.toStdString() << placeholder.toStdString();
        }
    }
};

TEST_F(SpringRunTest, CloudWritesTheFixtureTableAsTheGoldenFiles)
{
    // The golden files are compared byte for byte, so the clock is fixed to keep the day of the
    // test run out of the result.
    clock.local = QDateTime(QDate(2026, 3, 7), QTime(8, 0));
    openDemoProject();
    service.script(Listener::Project, "/tarnwick/DatabaseList",
        Reply::json(R"({"code":"ok","data":[{"databaseid":"1","databasename":"db","tables":[)"
                    R"({"tableid":"900","tablecode":"contract","tablename":"%E5%90%88%E5%90%8C"}]}]})"));
    service.script(Listener::Project, "/tarnwick/FieldsList", Reply::json(dataFile("contract_fields.json")));
    // Leaves a file as if from an earlier run. The full list of files further down would show it
    // if the generator did not clear its tree first.
    QDir().mkpath(code("springcloud/old"));
    QFile(code("springcloud/old/left.txt")).open(QIODevice::WriteOnly);
    std::vector<int> values;
    launch([&](TFormCreateCode& d) {
        d.EditClassPath->setText(QStringLiteral(" .oa "));
        // valueChanged is sent only when the value differs from the last one, so the list holds
        // the distinct steps of a run with one table: 1 and then 50.
        QObject::connect(d.ProgressBar, &QProgressBar::valueChanged, [&](int v) { values.push_back(v); });
        runSpring(d, true, { "contract" });
    });
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(values, std::vector<int>({ 1, 50 }));
    ASSERT_EQ(shell.calls().size(), 1u);
    EXPECT_EQ(shell.calls()[0].target, code("springcloud/"));

    const QString golden = testsupport::dataDir() + QStringLiteral("/codegen/springcloud_contract/");
    const QStringList expected = filesBelow(golden);
    ASSERT_EQ(expected.size(), 7);
    // The golden paths have no table folder, so contract/ is put in front of each by replacing the
    // empty match at its start. replaceInStrings changes the list it is called on, hence the copy.
    EXPECT_EQ(filesBelow(code("springcloud/")),
        QStringList(expected).replaceInStrings(QRegularExpression("^"), "contract/"));
    for (const QString& file : expected) {
        QFile written(code("springcloud/contract/") + file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << file.toStdString();
        // Bytes are compared and not decoded text, so a different line end or encoding counts as a
        // difference too.
        EXPECT_TRUE(written.readAll() == dataFile(QStringLiteral("springcloud_contract/") + file))
            << file.toStdString() << " differs from tests/data/codegen/springcloud_contract/";
    }
}

TEST_F(SpringRunTest, TheDemoTablesComeOutUnderBothGenerators)
{
    openDemoProject();
    // Both generators run on the same project and the same two tables, so the two trees can be
    // compared with lists built from one set of names.
    for (const bool cloud : { true, false }) {
        launch([&](TFormCreateCode& d) { runSpring(d, cloud, { "t_order_item", "t_log" }); });
        EXPECT_TRUE(closed());
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
    // One table makes these seven files. %1 is the table code with its first letter in upper case,
    // so t_log gives dao/T_logDao.java.
    const QStringList tree { "controller/%1Controller.java", "dao/%1Dao.java", "entity/%1.java",
        "entity/%1Criteria.java", "mapper/%1Mapper.xml", "request/%1RequestEntity.java",
        "service/%1Service.java" };
    QStringList cloud;
    QStringList boot { "resources/application.yml" };
    // Spring Cloud's paths start with the table code as it is, Spring Boot's have no table part.
    // Two tables therefore make 14 files in the first tree and 15 in the second, with
    // application.yml.
    for (const QString& table : { QStringLiteral("t_log"), QStringLiteral("t_order_item") })
        for (const QString& file : tree) {
            cloud << table + QLatin1Char('/') + file.arg(upperFirst(table));
            boot << file.arg(upperFirst(table));
        }
    // The lists are compared in order, so the expected names are sorted like those of filesBelow.
    cloud.sort();
    boot.sort();
    EXPECT_EQ(filesBelow(code("springcloud/")), cloud);
    EXPECT_EQ(filesBelow(code("springboot/")), boot);
    expectFilled(code("springcloud/"));
    expectFilled(code("springboot/"));
    // In a MyBatis result map the key column is an id element, while other columns are result
    // elements.
    EXPECT_TRUE(read(code("springcloud/t_log/mapper/T_logMapper.xml"))
                    .contains(QStringLiteral("<id column=\"id\" property=\"id\" jdbcType=\"BIGINT\" />")));
    EXPECT_TRUE(read(code("springboot/mapper/T_logMapper.xml"))
                    .contains(QStringLiteral("<id column=\"id\" property=\"id\" jdbcType=\"BIGINT\" />")));
    // The shared file holds the last table generated (the log's database comes second).
    EXPECT_TRUE(read(code("springboot/resources/application.yml"))
                    .startsWith(QStringLiteral("# 最后生成的表：操作日志（t_log），岚拓 2026-12-12\r\n")));
    EXPECT_TRUE(read(code("springboot/entity/T_order_item.java")).contains(QStringLiteral("订单明细")));
    // The shell's calls add up over the two launches, so the Spring Boot folder is the second one
    // opened.
    ASSERT_EQ(shell.calls().size(), 2u);
    EXPECT_EQ(shell.calls()[1].target, code("springboot/"));
}

TEST_F(SpringRunTest, BootRenamesOnlyTheCurrentTablesFiles)
{
    openDemoProject();
    // The code database is chosen for the letters base in it, which also stand in the template
    // names and are replaced by the table code: base/baseA.txt becomes T_logA.txt in the last
    // test. If the run for t_x renamed the whole shared tree, DatabaseDao.java would be renamed a
    // second time.
    scriptTables({ "database", "t_x" });
    launch([&](TFormCreateCode& d) { runSpring(d, false, { "database", "t_x" }); });
    QStringList expected { "resources/application.yml" };
    for (const char* table : { "Database", "T_x" })
        for (const char* file :
            { "controller/%1Controller.java", "dao/%1Dao.java", "entity/%1.java", "entity/%1Criteria.java",
                "mapper/%1Mapper.xml", "request/%1RequestEntity.java", "service/%1Service.java" })
            expected << QString::fromLatin1(file).arg(QLatin1String(table));
    expected.sort();
    EXPECT_EQ(filesBelow(code("springboot/")), expected);
    // The text inside the first table's files has to stay as it was too, not just their names.
    EXPECT_TRUE(read(code("springboot/dao/DatabaseDao.java"))
                    .contains(QStringLiteral("public interface DatabaseDao {")));
    // The shared file is written again for each table, so it names t_x, the last one.
    EXPECT_TRUE(read(code("springboot/resources/application.yml")).contains(QStringLiteral("（t_x）")));
}

TEST_F(SpringRunTest, CloudOneCodeInTwoDatabasesKeepsTheLaterTableAndMakesItsFolders)
{
    openDemoProject();
    // Both tables have the code t_same and so the same folder t_same/. Their ids and names differ,
    // which shows whose data ended up in the files.
    const QByteArray reply = R"({"code":"ok","data":[
        {"databaseid":"1","databasename":"a","tables":[{"tableid":"501","tablecode":"t_same","tablename":"%E7%94%B2"}]},
        {"databaseid":"2","databasename":"b","tables":[{"tableid":"502","tablecode":"t_same","tablename":"%E4%B9%99"}]}]})";
    service.script(Listener::Project, "/tarnwick/DatabaseList", Reply::json(reply));
    // Both ids get a primary key, as a table without one would be refused before it wrote
    // anything.
    for (const char* id : { "501", "502" })
        store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/") + QLatin1String(id),
            Json::array({ fieldJson("id", "int", { "primarykey" }) }));
    launch([&](TFormCreateCode& d) {
        // Picks the folder that the new interface folders go under. Its id comes back below as
        // pareantid, 21.
        d.ComboBoxFolder->setCurrentIndex(1);
        runSpring(d, true, { "t_same" }, true);
    });
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList());
    const QStringList files = filesBelow(code("springcloud/"));
    // Seven files and not 14: the second table writes over the first.
    EXPECT_EQ(files.size(), 7);
    EXPECT_EQ(files.filter(QStringLiteral("T_same")).size(), 7);
    for (const QString& file : files) {
        EXPECT_TRUE(file.startsWith(QStringLiteral("t_same/"))) << file.toStdString();
        // The name of the earlier table may not be left in any file.
        EXPECT_FALSE(read(code("springcloud/") + file).contains(QStringLiteral("甲"))) << file.toStdString();
    }
    EXPECT_TRUE(read(code("springcloud/t_same/entity/T_same.java")).contains(QStringLiteral("乙")));
    // One folder per table under the chosen folder, no interfaces.
    const auto made = requestsTo("InterfacesFolderNewForCreateCode");
    // The interface folders are made per table and not per code, so both tables get one although
    // their files coincide.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(formValue(made[0].body, "pareantid"), QStringLiteral("21"));
    EXPECT_EQ(formValue(made[0].body, "foldername"), QStringLiteral("甲"));
    EXPECT_EQ(formValue(made[1].body, "foldername"), QStringLiteral("乙"));
    EXPECT_EQ(requestsTo("InterfacesNewCreateCode").size(), 0u);
}

TEST_F(SpringRunTest, AMissingTemplateTreeIsReportedPerTableAndTheOverlayStillCopied)
{
    openDemoProject();
    // This model folder has no base tree, just an overlay named after the table t_log.
    QTemporaryDir models;
    QDir().mkpath(models.filePath("t_log"));
    QFile overlay(models.filePath("t_log/extra.txt"));
    ASSERT_TRUE(overlay.open(QIODevice::WriteOnly));
    // The text has one placeholder and the import mark. Filled in, it is the table's name and the
    // line end, so the checks below also show that the mark is gone.
    overlay.write("@tableName@@java_import@\r\n");
    overlay.close();
    // The casts to the common base give the list a single element type. Both managers now read
    // their templates from the temporary folder.
    for (TSpringManager* m : { static_cast<TSpringManager*>(SpringCloudManager()),
             static_cast<TSpringManager*>(SpringBootManager()) })
        m->setModelPath(models.path());
    for (const bool cloud : { true, false }) {
        dialogs.clear();
        launch([&](TFormCreateCode& d) { runSpring(d, cloud, { "t_order_item", "t_log" }); });
        EXPECT_TRUE(closed());
        // Each of the two tables gets a message, t_log as well, although its overlay is copied all
        // the same.
        ASSERT_EQ(dialogs.calls().size(), 2u);
        for (const DialogCall& call : dialogs.calls()) {
            EXPECT_EQ(call.kind, Dialogs::Kind::Information);
            EXPECT_EQ(call.text, QStringLiteral("模板路径不存在！"));
            EXPECT_EQ(call.caption, QStringLiteral("提示"));
        }
    }
    // Spring Cloud puts the overlay in the table's folder. Spring Boot has no table folders, so
    // the same file lands at the top of its tree.
    EXPECT_EQ(filesBelow(code("springcloud/")), QStringList({ "t_log/extra.txt" }));
    EXPECT_EQ(read(code("springcloud/t_log/extra.txt")), QStringLiteral("操作日志\r\n"));
    EXPECT_EQ(filesBelow(code("springboot/")), QStringList({ "extra.txt" }));
    EXPECT_EQ(read(code("springboot/extra.txt")), QStringLiteral("操作日志\r\n"));
}

TEST_F(SpringRunTest, CodesThatAreNoFileNamesAreSkipped)
{
    openDemoProject();
    // Five codes are refused: two hold a path separator, one is empty, one is a lone dot and one
    // has a line break. ok_table comes last, which shows that a refusal does not end the run.
    const QStringList codes { "../x", "a\\b", "", ".", "a\nb", "ok_table" };
    scriptTables(codes);
    for (const bool cloud : { true, false }) {
        dialogs.clear();
        launch([&](TFormCreateCode& d) { runSpring(d, cloud, codes); });
        EXPECT_EQ(dialogs.texts(),
            QStringList({ unsafeTableCodeMessage("../x"), unsafeTableCodeMessage("a\\b"),
                unsafeTableCodeMessage(""), unsafeTableCodeMessage("."), unsafeTableCodeMessage("a\nb") }));
    }
    EXPECT_EQ(filesBelow(code("springcloud/")).filter(QStringLiteral("ok_table/")).size(), 7);
    // The total equals the filtered count on the line before, so nothing was written beside
    // ok_table/.
    EXPECT_EQ(filesBelow(code("springcloud/")).size(), 7);
    EXPECT_EQ(filesBelow(code("springboot/")).size(), 8);
    // From inside springcloud/ the code ../x would lead to x next to it.
    EXPECT_FALSE(QFileInfo::exists(code("x")));
    // Two requests are one per generator, both for ok_table: a refused code is turned away before
    // its fields are asked for.
    EXPECT_EQ(requestsTo("FieldsList").size(), 2u);
}

TEST_F(SpringRunTest, CodesThatAreNoJavaNamesAreRefusedPerTable)
{
    openDemoProject();
    // new is a Java keyword and 9lives begins with a digit. badfield is a good name itself and
    // fails on a field. The ids count up from 500 in this order, so its field list is 502.
    const QStringList codes { "new", "9lives", "badfield", "ok_table" };
    scriptTables(codes);
    // The entity's members are the field codes lower-cased.
    store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/502"),
        Json::array({ fieldJson("id", "int", { "isrealkey" }), fieldJson("Class", "varchar") }));
    for (const bool cloud : { true, false }) {
        dialogs.clear();
        launch([&](TFormCreateCode& d) { runSpring(d, cloud, codes); });
        // The message quotes the field as the service sent it, Class, although it is the
        // lower-case class that Java does not allow.
        EXPECT_EQ(dialogs.texts(),
            QStringList({ javaTableCodeMessage("new"), javaTableCodeMessage("9lives"),
                javaFieldCodeMessage("badfield", "Class") }));
    }
    // The list is compared with its own ok_table/ part, so a file of another table would make the
    // two differ.
    EXPECT_EQ(filesBelow(code("springcloud/")),
        filesBelow(code("springcloud/")).filter(QStringLiteral("ok_table/")));
    EXPECT_EQ(filesBelow(code("springcloud/")).size(), 7);
    // Spring Boot has no folder per table, so the check looks for the capitalised code in the file
    // names.
    EXPECT_FALSE(filesBelow(code("springboot/")).join(QLatin1Char(' ')).contains(QStringLiteral("Badfield")));
}

// The mappers find, change and delete a row by the field marked 主键: a table
// without one is refused by name before its interface folder or any file of
// it is made, in either tree.
TEST_F(SpringRunTest, ATableWithoutAPrimaryKeyIsRefusedBeforeAnythingOfItIsMade)
{
    openDemoProject();
    const struct {
        const char* code;
        Json fields;
        bool refused;
    } tables[] = {
        { "t_plain", Json::array({ fieldJson("name", "varchar", { "isnew", "islist" }) }), true },
        // The servlets' key is not the mappers'.
        { "t_realkey", Json::array({ fieldJson("id", "int", { "isrealkey", "isaddone" }) }), true },
        { "t_nofields", Json::array(), true },
        { "t_keyed", Json::array({ fieldJson("id", "int", { "primarykey" }), fieldJson("name", "varchar") }),
            false },
    };
    QStringList codes;
    for (const auto& t : tables)
        codes << QString::fromLatin1(t.code);
    scriptTables(codes);
    QStringList refusals;
    for (int i = 0; i < int(std::size(tables)); ++i) {
        // The ids follow the order of the codes from 500 on, so list i belongs to codes[i].
        store.setList(
            testservice::demo::kProjectCode, QStringLiteral("FieldsList/%1").arg(500 + i), tables[i].fields);
        if (tables[i].refused)
            refusals << noPrimaryKeyFieldMessage(codes[i]);
    }
    for (const bool cloud : { true, false }) {
        SCOPED_TRACE(cloud ? "springcloud" : "springboot");
        dialogs.clear();
        launch([&](TFormCreateCode& d) {
            d.ComboBoxFolder->setCurrentIndex(1);
            // Clears the log after the dialog has opened and just before the run, so the count at
            // the end leaves out the opening and the other generator's turn.
            service.clearLog();
            runSpring(d, cloud, codes, true);
        });
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), refusals);
        const QString tree = code(cloud ? QStringLiteral("springcloud/") : QStringLiteral("springboot/"));
        const QStringList files = filesBelow(tree);
        // Only the keyed table's files (and Spring Boot's shared one).
        EXPECT_EQ(files.filter(QStringLiteral("T_keyed")).size(), 7);
        // Seven files are those of t_keyed; the eighth in Spring Boot's tree is application.yml.
        EXPECT_EQ(files.size(), cloud ? 7 : 8) << files.join(QLatin1Char(' ')).toStdString();
        // Two blanks before the equals sign are what a statement would show if the key's name were
        // filled in as nothing.
        for (const QString& file : files)
            EXPECT_FALSE(read(tree + file).contains(QStringLiteral("where  ="))) << file.toStdString();
        // The int key becomes INTEGER as the jdbcType. Only Spring Cloud's path has the table
        // folder in it.
        EXPECT_TRUE(read(tree + (cloud ? QStringLiteral("t_keyed/") : QString())
            + QStringLiteral("mapper/T_keyedMapper.xml"))
                        .contains(QStringLiteral("where id = #{id,jdbcType=INTEGER}")));
        // One interface folder looked for: the keyed table's.
        EXPECT_EQ(requestsTo("InterfacesFolderGetIdCreateCode").size(), 1u);
    }
}

// The mappers find, change and delete a row by one key value: a table keyed
// by more than one 主键 field would have every statement match on its last
// key only, so it is refused by name before its interface folder or any file
// of it is made, in either tree.
TEST_F(SpringRunTest, ATableKeyedByMoreThanOneFieldIsRefusedBeforeAnythingOfItIsMade)
{
    openDemoProject();
    // The refusal is kept as a pointer to the function that words the message, so two kinds of
    // fault can be mixed in one run. A null pointer marks the table that is accepted.
    const struct {
        const char* code;
        Json fields;
        QString (*refusal)(const QString&);
    } tables[] = {
        { "t_order_line",
            Json::array({ fieldJson("order_id", "int", { "primarykey" }),
                fieldJson("line_no", "int", { "primarykey" }), fieldJson("qty", "int") }),
            severalPrimaryKeyFieldsMessage },
        // A keyless table in the same run is named as well, each by its own fault.
        { "t_plain", Json::array({ fieldJson("name", "varchar", { "isnew" }) }), noPrimaryKeyFieldMessage },
        { "t_stock",
            Json::array({ fieldJson("shop", "varchar", { "primarykey" }),
                fieldJson("item", "int", { "primarykey" }), fieldJson("day", "datetime", { "primarykey" }) }),
            severalPrimaryKeyFieldsMessage },
        { "t_order",
            Json::array({ fieldJson("order_id", "int", { "primarykey" }), fieldJson("line_no", "int") }),
            nullptr },
    };
    QStringList codes;
    for (const auto& t : tables)
        codes << QString::fromLatin1(t.code);
    scriptTables(codes);
    QStringList refusals;
    for (int i = 0; i < int(std::size(tables)); ++i) {
        store.setList(
            testservice::demo::kProjectCode, QStringLiteral("FieldsList/%1").arg(500 + i), tables[i].fields);
        // The messages are gathered in the order of the tables, which is the order in which the
        // run has to show them.
        if (tables[i].refusal)
            refusals << tables[i].refusal(codes[i]);
    }
    for (const bool cloud : { true, false }) {
        SCOPED_TRACE(cloud ? "springcloud" : "springboot");
        dialogs.clear();
        launch([&](TFormCreateCode& d) {
            d.ComboBoxFolder->setCurrentIndex(1);
            service.clearLog();
            runSpring(d, cloud, codes, true);
        });
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), refusals);
        const QString tree = code(cloud ? QStringLiteral("springcloud/") : QStringLiteral("springboot/"));
        const QStringList files = filesBelow(tree);
        // Ignoring case catches both the folder t_order_line and the file names that begin with
        // T_order_line.
        EXPECT_EQ(files.filter(QStringLiteral("T_order_line"), Qt::CaseInsensitive).size(), 0)
            << files.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(files.filter(QStringLiteral("T_stock"), Qt::CaseInsensitive).size(), 0);
        EXPECT_EQ(files.filter(QStringLiteral("T_plain"), Qt::CaseInsensitive).size(), 0);
        // T_order is also the beginning of T_order_line, so this count belongs to t_order alone
        // only because the first check found no file of the other table.
        EXPECT_EQ(files.filter(QStringLiteral("T_order")).size(), 7);
        const QString mapper = read(tree + (cloud ? QStringLiteral("t_order/") : QString())
            + QStringLiteral("mapper/T_orderMapper.xml"));
        // Four places in the mapper pick a row by the key, and each has to name order_id. line_no
        // is an ordinary field in this table and may not appear as the condition.
        EXPECT_EQ(mapper.count(QStringLiteral("where order_id = #{order_id,jdbcType=INTEGER}")), 4);
        EXPECT_FALSE(mapper.contains(QStringLiteral("where line_no")));
        // One interface folder looked for: the accepted table's.
        EXPECT_EQ(requestsTo("InterfacesFolderGetIdCreateCode").size(), 1u);
    }
}

// A run in which every chosen table is refused or unread writes nothing: the
// earlier output stays as it was, no folder opens and the user is told. A run
// that writes a table replaces the earlier output.
TEST_F(SpringRunTest, ARunThatWritesNoTableKeepsTheEarlierOutput)
{
    openDemoProject();
    // t_nokey comes first and so has the id 500, whose fields are replaced below by a list without
    // a key. t_ok keeps the list that scriptTables gives it.
    scriptTables({ "t_nokey", "t_ok" });
    store.setList(testservice::demo::kProjectCode, QStringLiteral("FieldsList/500"),
        Json::array({ fieldJson("name", "varchar", { "isnew" }) }));
    const struct {
        bool cloud;
        QStringList ticked;
        bool writes;
    } cases[] = {
        { true, { "t_nokey" }, false },
        { false, { "t_nokey" }, false },
        { true, { "t_nokey", "t_ok" }, true },
        { false, { "t_nokey", "t_ok" }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            std::string(c.cloud ? "springcloud " : "springboot ") + c.ticked.join(' ').toStdString());
        const QString tree = code(c.cloud ? QStringLiteral("springcloud/") : QStringLiteral("springboot/"));
        // Two cases share each tree, so it is emptied and given its old file again each time;
        // otherwise a case would start from the output of another.
        QDir(tree).removeRecursively();
        QDir().mkpath(tree + QStringLiteral("old"));
        QFile earlier(tree + QStringLiteral("old/left.txt"));
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier run");
        earlier.close();
        dialogs.clear();
        // The shell's calls add up over the cases, so the number before the launch is kept and the
        // checks look at the difference.
        const std::size_t opened = shell.calls().size();
        launch([&](TFormCreateCode& d) { runSpring(d, c.cloud, c.ticked); });
        EXPECT_TRUE(closed());
        const QStringList files = filesBelow(tree);
        if (!c.writes) {
            // The reason for the table comes first, then the message that the run wrote nothing.
            EXPECT_EQ(dialogs.texts(),
                QStringList({ noPrimaryKeyFieldMessage("t_nokey"), nothingWrittenMessage() }));
            EXPECT_EQ(files, QStringList({ "old/left.txt" }));
            // The content is compared too, as a file of the same name could have been written
            // anew.
            EXPECT_EQ(read(tree + QStringLiteral("old/left.txt")), "earlier run");
            EXPECT_EQ(shell.calls().size(), opened);
        } else {
            // One table was written, so the refusal stands alone, without the message about an
            // empty run.
            EXPECT_EQ(dialogs.texts(), QStringList({ noPrimaryKeyFieldMessage("t_nokey") }));
            // The old file has to go as soon as one table is written, even though another one was
            // refused.
            EXPECT_FALSE(files.contains(QStringLiteral("old/left.txt")));
            EXPECT_EQ(files.filter(QStringLiteral("T_ok")).size(), 7) << files.join(' ').toStdString();
            ASSERT_EQ(shell.calls().size(), opened + 1);
            EXPECT_EQ(shell.calls().back().target, tree);
        }
    }
}

// The class path goes into every package name of both trees: one that is no
// package name is refused before anything is asked for or written.
TEST_F(SpringRunTest, AClassPathThatIsNoPackageNameIsRefusedBeforeAnythingIsWritten)
{
    openDemoProject();
    scriptTables({ "ok_table" });
    // The typed text is trimmed and put straight after a fixed beginning, with no dot added: x
    // makes a longer last word and .oa.v2 makes two more parts. A hyphen is not allowed in a Java
    // name, and class is a keyword, which rules out the first two.
    const struct {
        bool cloud;
        const char* typed;
        const char* package; // empty: refused
    } cases[] = {
        { true, ".my-app", "" },
        { false, ".oa.class", "" },
        { true, " .oa.v2 ", "com.lantuo.oa.v2" },
        { false, "x", "com.lantuox" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString tree = code(c.cloud ? QStringLiteral("springcloud/") : QStringLiteral("springboot/"));
        QDir(tree).removeRecursively();
        QDir().mkpath(tree + QStringLiteral("old"));
        QFile(tree + QStringLiteral("old/left.txt")).open(QIODevice::WriteOnly);
        dialogs.clear();
        launch([&](TFormCreateCode& d) {
            d.EditClassPath->clear();
            // The text is typed key by key, so it goes through the edit box the way a user's input
            // does.
            QTest::keyClicks(d.EditClassPath, QString::fromUtf8(c.typed));
            // What the run asks for, after what the opening asked for.
            service.clearLog();
            runSpring(d, c.cloud, { "ok_table" });
        });
        const QString typed = QString::fromUtf8(c.typed).trimmed();
        if (*c.package == 0) {
            // A refused class path leaves the dialog open, unlike a refused table, after which the
            // run goes on and the dialog closes.
            EXPECT_FALSE(closed());
            EXPECT_EQ(dialogs.texts(), QStringList({ javaClassPathMessage(typed) }));
            // The check comes before the first request, so not even the list of databases is asked
            // for.
            EXPECT_TRUE(requestsTo("DatabaseList").empty());
            EXPECT_EQ(filesBelow(tree), QStringList({ "old/left.txt" }));
            // The dialog is still open in this case, so it is deleted by hand before the next case
            // launches its own.
            delete dialog.data();
            continue;
        }
        EXPECT_TRUE(closed());
        EXPECT_EQ(dialogs.texts(), QStringList());
        const QStringList written = filesBelow(tree).filter(QStringLiteral("Controller.java"));
        ASSERT_FALSE(written.isEmpty());
        // The dot after the package shows that the typed path ends there and that the generated
        // part follows it.
        EXPECT_TRUE(read(tree + written.first()).startsWith(QStringLiteral("package %1.").arg(c.package)))
            << read(tree + written.first()).left(200).toStdString();
    }
}

TEST_F(SpringRunTest, ServerAndFileFailuresAreReportedAndAFileErrorKeepsTheDialogOpen)
{
    openDemoProject();
    // The bad answer is given once, to the first field request, which is t_order_item's. t_log
    // then gets its usual fields, so one failure costs one table and not the run.
    service.scriptOnce(Listener::Project, "/tarnwick/FieldsList", Reply::json(R"({"code":"999"})"));
    launch([&](TFormCreateCode& d) { runSpring(d, true, { "t_order_item", "t_log" }); });
    EXPECT_TRUE(closed());
    EXPECT_EQ(dialogs.texts(), QStringList({ "加载数据表失败！ t_order_item" }));
    EXPECT_EQ(filesBelow(code("springcloud/")).filter(QStringLiteral("t_log/")).size(), 7);

    // A template whose new name is taken by a folder cannot be renamed.
    QTemporaryDir models;
    QDir().mkpath(models.filePath("base/T_logA.txt"));
    // Puts a file in the folder that has the new name, so the folder is not empty when the rename
    // is tried.
    QFile(models.filePath("base/T_logA.txt/inner.txt")).open(QIODevice::WriteOnly);
    QFile(models.filePath("base/baseA.txt")).open(QIODevice::WriteOnly);
    SpringCloudManager()->setModelPath(models.path());
    dialogs.clear();
    launch([&](TFormCreateCode& d) {
        runSpring(d, true, { "t_log" });
        // These checks stand inside the step, after the run has returned: the dialog has to be
        // ready for another try, with its run flag cleared and the button enabled again.
        EXPECT_FALSE(d.running());
        EXPECT_TRUE(d.ButtonOk->isEnabled());
    });
    EXPECT_FALSE(closed());
    ASSERT_EQ(dialogs.calls().size(), 1u);
    EXPECT_EQ(dialogs.calls()[0].kind, Dialogs::Kind::Error);
    // The message names the file by the name it had before the rename, with the table folder in
    // front.
    EXPECT_TRUE(dialogs.texts()[0].contains(QStringLiteral("t_log/baseA.txt")))
        << dialogs.texts()[0].toStdString();
}

} // namespace
