// The column definition, the database script and the clipboard texts without
// a window: every branch of the column text, one hand-written script, the
// file name, and the alter-table, JSON, column-model, comment-free, interface
// map and dictionary texts.
#include "ScriptLines.h"
#include "common/TestSupport.h"
#include "mainwindow/ClipboardTexts.h"
#include "mainwindow/CreateItem.h"
#include "mainwindow/SqlScript.h"
#include "testservice/Store.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

using testservice::enc;

// Fills the seven members the cases vary; the others, such as sName, sComment and isPrimarykey,
// keep whatever a new FField starts with. Text goes through fromUtf8 because one default holds an
// emoji and must reach the column text unchanged.
FField column(const char* code, const char* type, const char* length, const char* precisions,
    const char* defaultValue, bool notNull = false, bool addOne = false)
{
    FField f;
    f.sCode = QString::fromUtf8(code);
    f.sDatatype = QString::fromUtf8(type);
    f.sLength = QString::fromUtf8(length);
    f.sPrecisions = QString::fromUtf8(precisions);
    f.sDefaultvalue = QString::fromUtf8(defaultValue);
    f.isNotnull = notNull;
    f.isaddone = addOne;
    return f;
}

// Rows of cells from row 0 on; outside reads as empty.
GridClipboard::CellText grid(std::vector<std::vector<const char*>> rows)
{
    // The rows are captured by value because the returned function outlives this call: kFields
    // keeps one for the whole run. The copied cells are pointers to string literals, which live as
    // long as the program.
    return [rows](int c, int r) {
        // The column comes first in the call, although the literal is indexed row first. The
        // bounds test lets a row be shorter than the others: a caption row written as {} reads as
        // empty in every column instead of indexing past its end.
        if (r < 0 || r >= int(rows.size()) || c < 0 || c >= int(rows[r].size()))
            return QString();
        return QString::fromUtf8(rows[r][c]);
    };
}

// Each case pairs one field with its complete column text, so the order of the parts is checked as
// well: code, type with length, not null, auto_increment, default.
TEST(CreateItem, EveryBranchOfTheColumnText)
{
    struct Case {
        FField field;
        const char* expected;
    };
    // Type names are compared with their case: int with length 11 loses the length, INT keeps it
    // as INT(11). A length of 0 is still written, as char(0), while a precision of 0 is dropped,
    // as in varchar(20), and so is a precision without a length. The default is bare or quoted by
    // the finished type text: decimal gives 1.5, decimal(10,2) gives '1.5'.
    const Case cases[] = {
        { column("id", "int", "11", "", "", true, true), "id int not null auto_increment" },
        { column("name", "varchar", "50", "", "abc"), "name varchar(50) default 'abc'" },
        // Types that take no length, exactly as written.
        { column("a", "bigint", "20", "", ""), "a bigint" },
        { column("a", "datetime", "6", "", ""), "a datetime" },
        { column("a", "date", "8", "", ""), "a date" },
        { column("a", "bit", "1", "", ""), "a bit" },
        { column("a", "longint", "9", "", ""), "a longint" },
        { column("a", "INT", "11", "", ""), "a INT(11)" },
        { column("a", "char", "0", "", ""), "a char(0)" },
        { column("a", "text", "", "", ""), "a text" },
        { column("a", "varchar", "20", "0", ""), "a varchar(20)" },
        { column("a", "float", "8", "3", ""), "a float(8,3)" },
        { column("a", "decimal", "", "2", ""), "a decimal" },
        // Bare defaults for the number types as their type text reads.
        { column("a", "int", "11", "", "0", true), "a int not null default 0" },
        { column("a", "bigint", "", "", "-1"), "a bigint default -1" },
        { column("a", "decimal", "", "", "1.5"), "a decimal default 1.5" },
        { column("a", "decimal", "10", "2", "1.5"), "a decimal(10,2) default '1.5'" },
        { column("a", "INT", "", "", "7"), "a INT default '7'" },
        { column("a", "int", "", "", "1", true, true), "a int not null auto_increment default 1" },
        // Quotes are doubled inside a quoted default; nothing else changes.
        { column("a", "varchar", "10", "", "it's 'x'"), "a varchar(10) default 'it''s ''x'''" },
        { column("a", "varchar", "10", "", "c:\\dir \"q\" 😀"), "a varchar(10) default 'c:\\dir \"q\" 😀'" },
        { column("a", "varchar", "10", "", "a+b 50%"), "a varchar(10) default 'a+b 50%'" },
    };
    // The expected text is also the failure message, since the line number is the same for every
    // case.
    for (const Case& c : cases)
        EXPECT_EQ(getCreateItem(c.field), QString::fromUtf8(c.expected)) << c.expected;

    // Name, comment, key and the code generators' flags never reach the text.
    FField other = column("x", "int", "", "", "");
    other.sName = QStringLiteral("名称");
    other.sComment = QStringLiteral("注释");
    other.isPrimarykey = true;
    other.isnew = true;
    // The key flag leaves no trace here because the script names key columns in a separate primary
    // key line after the last column.
    EXPECT_EQ(getCreateItem(other), "x int");
}

// Database 7 holds a table with a key, one without fields and one with three
// key fields; a field of database 8's table must stay out.
Json scriptDatabases(bool numbers)
{
    // Ids are sent either as JSON numbers or as strings of digits. Both forms describe the same
    // database, which lets one expected script serve for both.
    auto id = [numbers](int v) { return numbers ? Json(v) : Json(std::to_string(v)); };
    auto table = [&](int tableId, const char* code, const char* name) {
        return Json { { "tableid", id(tableId) }, { "tablecode", code }, { "tablename", enc(name) } };
    };
    // Database 8 stands before 7, so taking the first entry instead of the matching one would show
    // up as t_other in the script. The name of table 3 holds a line break, which has to become a
    // single space to keep the banner comment on one line.
    return Json { { "code", "ok" },
        { "data",
            Json::array(
                { { { "databaseid", id(8) }, { "tables", Json::array({ table(9, "t_other", "其它") }) } },
                    { { "databaseid", id(7) },
                        { "tables",
                            Json::array({ table(1, "t_user", "用户"), table(2, "t_empty", "空表"),
                                table(3, "t_link", "关联\r\n表") }) } } }) } };
}

// The fields of the tables are interleaved on purpose: 1, 3, 1, 9, 3, 3, 3. Each table must
// collect its own rows and keep them in list order, so table 3 yields a, b, c, note. Table 2 has
// no row at all.
Json scriptFields(bool numbers)
{
    auto id = [numbers](int v) { return numbers ? Json(v) : Json(std::to_string(v)); };
    auto field = [&](int tableId, const char* code, const char* type, Json length, const char* precisions,
                     const char* key, const char* notNull, const char* defaultValue, const char* addOne) {
        return Json { { "tableid", id(tableId) }, { "code", code }, { "name", enc("名") },
            { "datatype", type }, { "length", length }, { "precisions", precisions }, { "primarykey", key },
            { "notnull", notNull }, { "defaultvalue", defaultValue }, { "comment", enc("注释") },
            { "isaddone", addOne } };
    };
    // Lengths switch form together with the ids, apart from the empty ones, which stay empty
    // strings in both forms.
    auto len = [numbers](int v) { return numbers ? Json(v) : Json(std::to_string(v)); };
    // Flags count as set with a capital Y. Field c carries a small y in isaddone, and its expected
    // line has no auto_increment. Field c is also a key without being not null, so the two flags
    // must be read independently of each other.
    return Json { { "code", "ok" },
        { "data",
            Json::array({ field(1, "id", "int", len(11), "0", "Y", "Y", "", "Y"),
                field(3, "a", "varchar", len(20), "", "Y", "Y", "", "N"),
                field(1, "name", "varchar", len(50), "0", "N", "N", "it's", "N"),
                field(9, "ghost", "int", len(11), "", "N", "N", "", "N"),
                field(3, "b", "int", "", "", "Y", "Y", "0", "N"),
                field(3, "c", "decimal", len(10), "2", "Y", "N", "1.5", "y"),
                field(3, "note", "text", "", "", "N", "N", "", "N") }) } };
}

// All drop statements come first, then one create block for each table in list order. A column
// line ends in a comma when another column or the key line follows, which is why the last column
// of t_user has one. A table without fields keeps its empty parentheses, and key columns are
// joined by a space and a comma.
QByteArray expectedScript()
{
    const QStringList lines {
        "drop table if exists t_user;",
        "",
        "drop table if exists t_empty;",
        "",
        "drop table if exists t_link;",
        "",
        kScriptBanner,
        "/* Table: t_user用户   */",
        kScriptBanner,
        "create table t_user",
        "(",
        "   id int not null auto_increment,",
        "   name varchar(50) default 'it''s',",
        "   primary key (id)",
        ");",
        "",
        kScriptBanner,
        "/* Table: t_empty空表   */",
        kScriptBanner,
        "create table t_empty",
        "(",
        ");",
        "",
        kScriptBanner,
        "/* Table: t_link关联 表   */",
        kScriptBanner,
        "create table t_link",
        "(",
        "   a varchar(20) not null,",
        "   b int not null default 0,",
        "   c decimal(10,2) default '1.5',",
        "   note text,",
        "   primary key (a ,b ,c)",
        ");",
        "",
    };
    return scriptBytes(lines);
}

// Compares whole scripts byte for byte, so spacing, line ends and blank lines count as much as the
// statements.
TEST(SqlScript, WholeDatabaseScript)
{
    // The last argument is the database id. It selects the tables, and the tables in turn select
    // the fields: the field list itself carries no database id, so ghost stays out only because
    // its table 9 is not in database 7.
    const QByteArray script = sqlscript::createAllSqlText(scriptDatabases(false), scriptFields(false), 7);
    EXPECT_EQ(script, expectedScript());
    // Checked apart from the comparison above, because the expected bytes come from a helper: a
    // byte order mark written by both sides would otherwise pass unnoticed.
    EXPECT_FALSE(script.startsWith("\xEF\xBB\xBF"));
    // Ids and lengths sent as numbers give the same script.
    EXPECT_EQ(sqlscript::createAllSqlText(scriptDatabases(true), scriptFields(true), 7), expectedScript());
    // Only database 8's own table and field.
    EXPECT_EQ(sqlscript::createAllSqlText(scriptDatabases(false), scriptFields(false), 8),
        scriptBytes({ "drop table if exists t_other;", "", kScriptBanner, "/* Table: t_other其它   */",
            kScriptBanner, "create table t_other", "(", "   ghost int", ");", "" }));
}

// Parts that cannot be read are left out instead of ending the call with an exception. When no
// table remains the result is completely empty, without even a banner.
TEST(SqlScript, RepliesOfAnotherShapeGiveNoStatements)
{
    const Json fields = scriptFields(false);
    const Json databases = scriptDatabases(false);
    // No database has the id 99, so nothing is selected although both replies are well formed.
    EXPECT_EQ(sqlscript::createAllSqlText(databases, fields, 99), QByteArray());
    EXPECT_EQ(
        sqlscript::createAllSqlText(Json::parse(R"({"code":"ok","data":{}})"), fields, 7), QByteArray());
    // Json("garbage") is a JSON string value, not text to be parsed, so this covers a reply whose
    // top level is not an object.
    EXPECT_EQ(sqlscript::createAllSqlText(Json("garbage"), fields, 7), QByteArray());
    // Fields that are no objects, or without a table, are skipped; a
    // database id that is no integer never matches.
    const Json odd = Json::parse(R"({"data":[3,null,{"code":"x"},{"tableid":{},"code":"y"}]})");
    // The id "7x" begins with the wanted number and must still not match 7. In the database that
    // does match, the entry 1 is skipped because it is no object, and the table after it is
    // written although it has no name.
    const Json oneTable = Json::parse(
        R"({"data":[{"databaseid":"7x","tables":[]},{"databaseid":"7","tables":[1,{"tableid":"1","tablecode":"t"}]}]})");
    // None of the odd fields belongs to table 1, so its parentheses stay empty. The missing name
    // leaves just the code and the three fixed spaces in the banner.
    EXPECT_EQ(sqlscript::createAllSqlText(oneTable, odd, 7),
        scriptBytes({ "drop table if exists t;", "", kScriptBanner, "/* Table: t   */", kScriptBanner,
            "create table t", "(", ");", "" }));
}

// Only a list of field objects that name their tables by id can be written;
// a script from anything else would be tables without columns.
TEST(SqlScript, AFieldListIsWrittenOnlyWhenEveryFieldNamesItsTable)
{
    // Table ids may be strings of digits or integers, matching the two forms createAllSqlText
    // takes.
    EXPECT_TRUE(sqlscript::readableFieldList(scriptFields(false)));
    EXPECT_TRUE(sqlscript::readableFieldList(scriptFields(true)));
    // An empty list passes: a database may have no fields yet, and then tables without columns are
    // the true script.
    EXPECT_TRUE(sqlscript::readableFieldList(Json::parse(R"({"code":"ok","data":[]})")));
    // One bad entry rejects the whole list: in the fifth reply a valid field is followed by 3.
    // createAllSqlText would skip such an entry and write the rest, so this check is what tells an
    // incomplete list from a complete one. An id must be a whole number, which rules out "t1", an
    // empty string, 1.5 and an object.
    for (const char* reply : {
             R"({"code":"ok"})",
             R"({"code":"ok","data":null})",
             R"({"code":"ok","data":{"tableid":"1","code":"id"}})",
             R"({"code":"ok","data":[["1","id"]]})",
             R"({"code":"ok","data":[{"tableid":"1","code":"id"},3]})",
             R"({"code":"ok","data":[{"code":"id"}]})",
             R"({"code":"ok","data":[{"tableid":"t1","code":"id"}]})",
             R"({"code":"ok","data":[{"tableid":"","code":"id"}]})",
             R"({"code":"ok","data":[{"tableid":1.5,"code":"id"}]})",
             R"({"code":"ok","data":[{"tableid":{},"code":"id"}]})",
             R"("ok")",
         })
        EXPECT_FALSE(sqlscript::readableFieldList(Json::parse(reply))) << reply;
}

// Only the part after the last dot of the file name is replaced, so db.backup.txt becomes
// db.backup.sql. A dot in a directory name does not count: my.dir/db gets the ending added and the
// directory stays as it is.
TEST(SqlScript, FileNameEndsInSql)
{
    const std::pair<const char*, const char*> cases[] = {
        { "/tmp/db.txt", "/tmp/db.sql" },
        { "/tmp/db", "/tmp/db.sql" },
        { "/tmp/db.sql", "/tmp/db.sql" },
        { "/tmp/db.backup.txt", "/tmp/db.backup.sql" },
        { "/tmp/my.dir/db", "/tmp/my.dir/db.sql" },
    };
    for (const auto& [chosen, expected] : cases)
        EXPECT_EQ(sqlscript::scriptFileName(QString::fromUtf8(chosen)), QString::fromUtf8(expected))
            << chosen;
}

// Row 0 the captions; rows 1 to 3 three fields of the normal layout.
const GridClipboard::CellText kFields = grid({
    { "id", "代码", "名称", "类型", "长度", "精度", "主键", "非空", "默认值", "注释", "取值" },
    { "1", "id", "编号", "int", "11", "", "Y", "Y", "", "主键", "" },
    { "2", "name", "名称\n二行", "varchar", "50", "", "", "", "it's", "", "" },
    { "3", "age", "年龄", "int", "", "", "", "Y", "0", "", "" },
});

// The two numbers are the first and last grid row to write. Each statement takes its position from
// the code in the row above, and statements are joined by CRLF with none after the last.
TEST(ClipboardTexts, AlterTableLines)
{
    // Rows 2 and 3 give two statements: name goes after id, read from row 1 outside the range, and
    // age goes after name.
    EXPECT_EQ(cliptexts::alterTableLines("t_user", 2, 3, kFields),
        "alter table t_user add name varchar(50) default 'it''s' after id;\r\n"
        "alter table t_user add age int not null default 0 after name;");
    // The first field has no position; a key gets no auto-increment.
    EXPECT_EQ(cliptexts::alterTableLines("t_user", 1, 1, kFields), "alter table t_user add id int not null;");
    // A single row still looks at the row above it. For row 1 that would be the caption row, whose
    // text must never be taken for a column name.
    EXPECT_EQ(cliptexts::alterTableLines("t_user", 3, 3, kFields),
        "alter table t_user add age int not null default 0 after name;");
}

// The arguments are the first row, the last row and the last row of the grid. Every line starts
// with its CRLF, so the text can follow an opening brace directly. A varchar gets an empty string
// as its value, while an int is left without one.
TEST(ClipboardTexts, JsonFieldLines)
{
    // Above the last row every line has its comma; a break in a name stays
    // on its line.
    EXPECT_EQ(cliptexts::dbJsonLines(1, 2, 3, kFields), "\r\n\"id\":,//编号\r\n\"name\":\"\",//名称 二行");
    // Row 3 is the last row of the grid, so its line has no comma after the colon, while row 2
    // keeps its own.
    EXPECT_EQ(cliptexts::dbJsonLines(2, 3, 3, kFields), "\r\n\"name\":\"\",//名称 二行\r\n\"age\"://年龄");
}

// The cell in the last column decides between a plain input, a dictionary select and a chooser,
// unless the type is a date or datetime, which comes first.
TEST(ClipboardTexts, ColumnModel)
{
    // The last column is compared without regard to case and outer spaces: OrG.Id selects
    // Department and " sex " the dictionary sex. The datetime row has user.id there and still
    // stays a datetime. A reference such as t_dept.id, which is not one of the known ones, gives
    // plain text, and a word without a dot is taken as a dictionary code.
    const GridClipboard::CellText rows = grid({
        {},
        { "", "name", "名称", "varchar", "", "", "", "", "", "", "" },
        { "", "birthday", "生日", "date", "", "", "", "", "", "", "" },
        { "", "created", "创建时间", "datetime", "", "", "", "", "", "", "user.id" },
        { "", "sex", "性别", "varchar", "", "", "", "", "", "", " sex " },
        { "", "dept", "部门", "int", "", "", "", "", "", "", "OrG.Id" },
        { "", "Id", "编号", "int", "", "", "", "", "", "", "" },
        { "", "owner", "负责人", "int", "", "", "", "", "", "", "user.id" },
        { "", "kind", "类别", "int", "", "", "", "", "", "", "ASSETSTYPE.ID" },
        { "", "ref", "引用", "int", "", "", "", "", "", "", "t_dept.id" },
        { "", "state", "状态", "int", "", "", "", "", "", "", "orderstate" },
    });
    // The required mark is a state carried from row to row. The first five rows have it, the row
    // Id switches it off and is hidden, and the four rows after it no longer carry it. Moving the
    // Id row would therefore change the lines of other columns. The code is matched without regard
    // to case but written as it stands.
    EXPECT_EQ(cliptexts::columnModel(10, rows),
        "var colModel = [\r\n"
        "    {name: 'name', thead: '名称', type: 'text', allowSort: true, required: true},\r\n"
        "    {name: 'birthday', thead: '生日', type: 'date', allowSort: true, required: true},\r\n"
        "    {name: 'created', thead: '创建时间', type: 'datetime', allowSort: true, required: true},\r\n"
        "    {name: 'sex', thead: '性别', type: 'select', trueVal: 'sex_Name', allowSort: true, required: "
        "true, "
        "dictName: 'sex'},\r\n"
        "    {name: 'dept', thead: '部门', type: 'choose', trueVal: 'dept_Name', chooseType: 'Department', "
        "allowSort: true, required: true},\r\n"
        "    {name: 'Id', thead: '编号', type: 'text', allowSort: true, hidden: true},\r\n"
        "    {name: 'owner', thead: '负责人', type: 'choose', trueVal: 'owner_Name', chooseType: 'User', "
        "allowSort: true},\r\n"
        "    {name: 'kind', thead: '类别', type: 'choose', trueVal: 'kind_Name', chooseType: 'AssetsType', "
        "allowSort: true},\r\n"
        "    {name: 'ref', thead: '引用', type: 'text', allowSort: true},\r\n"
        "    {name: 'state', thead: '状态', type: 'select', trueVal: 'state_Name', allowSort: true, "
        "dictName: 'orderstate'},\r\n"
        "];");
    // A first row with the code id carries no required mark, nor do the rows after it.
    EXPECT_EQ(cliptexts::columnModel(2, grid({ {}, { "", "id", "编号" }, { "", "x", "名" } })),
        "var colModel = [\r\n"
        "    {name: 'id', thead: '编号', type: 'text', allowSort: true, hidden: true},\r\n"
        "    {name: 'x', thead: '名', type: 'text', allowSort: true},\r\n"
        "];");
}

// A comment runs from the first two slashes to the next line break; the break itself is kept, so
// the number of lines stays the same.
TEST(ClipboardTexts, DescriptionWithoutComments)
{
    // The input mixes CRLF, LF and a lone CR, and each comes out as CRLF. The space before a
    // comment stays, a line that is all comment becomes an empty line, and the colon in http:x is
    // no comment mark without slashes.
    EXPECT_EQ(cliptexts::withoutComments("a = 1; // one\r\nb // two // three\nhttp:x\r//all\r\n"),
        "a = 1; \r\nb \r\nhttp:x\r\n\r\n");
    // No line break is added to an empty text.
    EXPECT_EQ(cliptexts::withoutComments(""), "");
}

// Folder 21 is at the top, 22 lies in it and 24 lies in 22, so interface 204 sits on the third
// level. Folder 23 is at the top as well, with its parent sent as the number 0 and no interfaces.
// The key spellings are those the code under test looks up and must not be corrected here alone.
Json interfaceFolders()
{
    // The request type keeps the case it is given: "Get" has to come out as the lower-case method
    // name get.
    auto item = [](int id, const char* code, const char* name, const char* type) {
        return Json { { "interfaceid", std::to_string(id) }, { "interfacecode", code },
            { "interfacename", enc(name) }, { "interfactype", type } };
    };
    return Json { { "code", "ok" },
        { "data",
            Json::array({
                { { "folderid", "21" }, { "pareantid", "0" },
                    { "interfaces",
                        Json::array({ item(201, "login", "登录", "POST"),
                            item(202, "getUser", "用户详情", "Get") }) } },
                { { "folderid", "22" }, { "pareantid", "21" },
                    { "interfaces", Json::array({ item(203, "roleList", "角色\r\n列表", "GET") }) } },
                { { "folderid", "24" }, { "pareantid", "22" },
                    { "interfaces", Json::array({ item(204, "deepOne", "深层", "PUT") }) } },
                { { "folderid", "23" }, { "pareantid", 0 }, { "interfaces", Json::array() } },
            }) } };
}

TEST(ClipboardTexts, InterfaceMapOverThreeFolderLevels)
{
    // Labels in the name-first mode; the keys still come from the cache, and
    // an interface the cache lacks takes its label's first word.
    const std::vector<cliptexts::InterfaceNode> nodes {
        { "登录 login", 201 },
        { "用户详情 getUser", 202 },
        { "角色列表 roleList", 203 },
        { "深层 deepOne", 204 },
        { "orphan 孤儿", 999 },
    };
    // Kept in a variable because interfaceMap takes the folders by pointer, where null means that
    // there is no cache.
    const Json folders = interfaceFolders();
    // The two parts have different sources. The upper one follows the nodes, so it includes
    // deepOne and the uncached orphan; for 201 the cache supplies login, where the label's first
    // word would be 登录. The lower one walks the cached folders and stops after the second level,
    // so deepOne has no function although its type PUT is known. A line break in a name becomes
    // one space to keep the comment on its line.
    EXPECT_EQ(cliptexts::interfaceMap(nodes, &folders),
        "        login: '/login',\r\n"
        "        getUser: '/getUser',\r\n"
        "        roleList: '/roleList',\r\n"
        "        deepOne: '/deepOne',\r\n"
        "        orphan: '/orphan',\r\n"
        "\r\n"
        "******************\r\n"
        "\r\n"
        "        // 登录\r\n"
        "        login: function(obj){ return reqMiddleware(app.req.post(apiMap.login, obj)); },\r\n"
        "        // 用户详情\r\n"
        "        getUser: function(obj){ return reqMiddleware(app.req.get(apiMap.getUser, obj)); },\r\n"
        "        // 角色 列表\r\n"
        "        roleList: function(obj){ return reqMiddleware(app.req.get(apiMap.roleList, obj)); },\r\n");
    // Without a cache: the labels' first words and the separators alone.
    EXPECT_EQ(cliptexts::interfaceMap({ { "a 甲", 1 } }, nullptr),
        "        a: '/a',\r\n\r\n******************\r\n\r\n");
}

// The dump has three sections: the values, the dictionaries and the dynamic dictionaries. Cells
// are separated by tabs, so a tab or line break inside a cell must become a space or it would
// shift the columns.
TEST(ClipboardTexts, DictionaryDump)
{
    // The order number comes once as a string and once as a number, and both must print alike. The
    // second description holds a tab and a CRLF, each of which turns into one space.
    const Json values = Json { { "code", "ok" },
        { "data",
            Json::array({ { { "datadictionaryName", enc("性别") }, { "datadictionaryCode", "sex" },
                              { "datadictionaryvalueCode", "1" }, { "datadictionaryvalueName", enc("男") },
                              { "datadictionaryvalueDescs", "" }, { "ordernumber", "1" } },
                { { "datadictionaryName", enc("性别") }, { "datadictionaryCode", "sex" },
                    { "datadictionaryvalueCode", "2" }, { "datadictionaryvalueName", enc("女") },
                    { "datadictionaryvalueDescs", enc("备注\t含\r\n两行") }, { "ordernumber", 2 } } }) } };
    // The type separates the lists: sex and state have type 0, as a string and as a number, and
    // appear in the middle section. userlist has type 1 and is left out there.
    const Json dictionaries = Json { { "code", "ok" },
        { "data",
            Json::array({ { { "code", "sex" }, { "name", enc("性别") }, { "type", "0" } },
                { { "code", "userlist" }, { "name", enc("用户列表") }, { "type", "1" } },
                { { "code", "state" }, { "name", enc("状态") }, { "type", 0 } } }) } };
    // In a dynamic dictionary tableid and tablename hold column names of the table in tablecode.
    // The description is not part of the dumped row.
    const Json dynamicOnes = Json { { "code", "ok" },
        { "data",
            Json::array({ { { "datadictionaryName", enc("用户列表") }, { "datadictionaryCode", "userlist" },
                { "tablecode", "t_user" }, { "tableid", "id" }, { "tablename", "user_name" },
                { "tablewhere", enc("state = 1") }, { "descs", enc("在用") } } }) } };
    const QString valuesPart = "性别\t1\tsex\t1\t男\t\t1\r\n"
                               "性别\t2\tsex\t2\t女\t备注 含 两行\t2\r\n"
                               "\r\n*************************\r\n\r\n"
                               "sex\t性别\t\r\n"
                               "state\t状态\t\r\n"
                               "\r\n*************************\r\n\r\n";
    const QString dynamicPart = "userlist\tt_user\t用户列表\tid\tuser_name\tstate = 1\r\n";
    EXPECT_EQ(cliptexts::dictionaryDump(&values, &dictionaries, &dynamicOnes), valuesPart + dynamicPart);
    // Without the values the dictionary section and both separators go too, even though the
    // dictionary list is there. The dynamic section depends on its own argument alone.
    EXPECT_EQ(cliptexts::dictionaryDump(nullptr, &dictionaries, &dynamicOnes), dynamicPart);
    EXPECT_EQ(cliptexts::dictionaryDump(&values, &dictionaries, nullptr), valuesPart);
    EXPECT_EQ(cliptexts::dictionaryDump(nullptr, &dictionaries, nullptr), "");
    // Without the dictionary list its section is empty; the separators stay.
    EXPECT_EQ(cliptexts::dictionaryDump(&values, nullptr, nullptr),
        "性别\t1\tsex\t1\t男\t\t1\r\n性别\t2\tsex\t2\t女\t备注 含 两行\t2\r\n"
        "\r\n*************************\r\n\r\n\r\n*************************\r\n\r\n");
}

} // namespace
