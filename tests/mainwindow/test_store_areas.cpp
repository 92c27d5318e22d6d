// The test service's areas as the client sees them: the diagram's field list
// (every field of every table of one database, each carrying its table's id)
// and the database dialogs' creates and updates, which the lists then show.
#include "MainWindowFixture.h"

#include <nlohmann/json.hpp>

namespace {

using testservice::Listener;

// Adds no members or set-up of its own; it gives the tests below a suite name while the window and
// the service come from MainWindowTest.
class StoreAreasTest : public MainWindowTest { };

TEST_F(StoreAreasTest, ViewListGivesTheFieldsOfEveryTableOfTheDatabaseWithTheirTableIds)
{
    TFormMain& w = openDemoProject();
    // ViewList returns a status word, and the rows themselves are read from w.gJsonView. Any check
    // of the rows therefore has to follow the call.
    ASSERT_EQ(FormHttp->ViewList(QStringLiteral("11")), QStringLiteral("ok"));
    // An ASSERT, because the loop below dereferences the pointer and walks the array; going on
    // after a failure could crash the test run.
    ASSERT_TRUE(w.gJsonView && (*w.gJsonView)["data"].is_array());
    // Rows are flattened to "tableid:code", for example 101:id, so a table can be recognised by
    // its prefix and a failure can print the whole list.
    QStringList seen;
    for (const auto& row : (*w.gJsonView)["data"])
        seen << QString::fromStdString(
            row["tableid"].get<std::string>() + ":" + row["code"].get<std::string>());
    // Tables 101 to 103 belong to database 11; 104 to database 12.
    EXPECT_TRUE(seen.contains(QStringLiteral("101:id"))) << seen.join(QLatin1Char(' ')).toStdString();
    for (const QString& s : seen)
        EXPECT_FALSE(s.startsWith(QLatin1String("104:"))) << s.toStdString();
    // This pins the order of the keys, not just their presence. A row also has "code", so keys
    // sorted by name could not begin with tableid.
    EXPECT_EQ((*w.gJsonView)["data"][0].begin().key(), "tableid");

    // An unknown database is no error: the answer is still "ok", with an empty array in place of
    // the earlier rows.
    ASSERT_EQ(FormHttp->ViewList(QStringLiteral("99")), QStringLiteral("ok"));
    EXPECT_TRUE((*w.gJsonView)["data"].empty());
}

// Reads a string member of a reply object. A missing key gives an empty string, so a comparison
// with QString() passes for an absent member as well as for an empty one. A member that is present
// but is no string makes value() throw, which fails the test.
QString text(const nlohmann::ordered_json& o, const char* key)
{
    return QString::fromStdString(o.value(key, std::string()));
}

// The steps build on each other: the new database's id is needed for the table, and the table's id
// for the fields. That is why the creates are ASSERTs while the expected refusals between them are
// EXPECTs.
TEST_F(StoreAreasTest, DatabaseTableAndFieldWritesShowInTheListsAndRefuseDuplicates)
{
    TFormMain& w = openDemoProject();
    // The name mixes non-ASCII text, a blank, a percent sign, an ampersand and quotes, characters
    // that have a meaning in URL encoding or JSON. It must come back unchanged from DatabaseList
    // below.
    const QString name = QStringLiteral("新库 50% & \"x\"");
    ASSERT_EQ(FormHttp->DatabaseNew({}, name, QStringLiteral("说明")), QStringLiteral("ok"));
    // A create answers with a status; the id it made is picked up from the form, here before
    // DatabaseNew is called again.
    const QString db = QString::number(w.newDatabaseId);
    // A second database of the same name is refused with 211, whereas taken table and field codes
    // below give 210.
    EXPECT_EQ(FormHttp->DatabaseNew({}, name, {}), QStringLiteral("211"));
    ASSERT_EQ(FormHttp->TableNew(db, QStringLiteral("t_new"), QStringLiteral("新表"), {}, {}),
        QStringLiteral("ok"));
    const QString table = QString::number(w.newTableId);
    // The new database holds just t_new at this point, so the refusal of t_user shows that table
    // codes are compared beyond the database they are created in. The differing display name does
    // not help.
    EXPECT_EQ(FormHttp->TableNew(db, QStringLiteral("t_user"), QStringLiteral("重名"), {}, {}),
        QStringLiteral("210"));
    // Renaming runs into the same rule as creating: t_user is taken, so the answer is again 210
    // and the table keeps its code.
    EXPECT_EQ(FormHttp->TableUpdate(table, QStringLiteral("t_user"), QStringLiteral("x"), {}, {}),
        QStringLiteral("210"));
    // An id that belongs to no table has its own answer, 212. The code t_z is unused here, so that
    // the duplicate check cannot be what refuses the call.
    EXPECT_EQ(
        FormHttp->TableUpdate(QStringLiteral("424242"), QStringLiteral("t_z"), QStringLiteral("x"), {}, {}),
        QStringLiteral("212"));
    // The fourth argument is the main table's code; it is read back below as "maintable".
    ASSERT_EQ(FormHttp->TableUpdate(
                  table, QStringLiteral("t_new2"), QStringLiteral("新表2"), QStringLiteral("t_user"), {}),
        QStringLiteral("ok"));

    // Fetched after all writes, so one reply shows both the create and the later update of the
    // table.
    ASSERT_EQ(FormHttp->DatabaseList(), QStringLiteral("ok"));
    const auto& dbs = (*w.gJsonDb)["data"];
    // The new database is expected at the end of the list. Both references point into the reply
    // held by w.gJsonDb, so they must not be used after another DatabaseList.
    const auto& created = dbs.back();
    // Display names travel encoded and need decodeChineseStr before they are compared; codes are
    // compared as they stand.
    EXPECT_EQ(functions.decodeChineseStr(text(created, "databasename")), name);
    // Exactly one table: the refused TableNew must have left nothing behind.
    ASSERT_EQ(created["tables"].size(), 1u);
    EXPECT_EQ(text(created["tables"][0], "tablecode"), QStringLiteral("t_new2"));
    EXPECT_EQ(text(created["tables"][0], "maintable"), QStringLiteral("t_user"));

    const QString y = QStringLiteral("Y");
    const QString n = QStringLiteral("N");
    ASSERT_EQ(
        FormHttp->FieldsNew(table, QStringLiteral("id"), QStringLiteral("编号"), QStringLiteral("bigint"),
            QStringLiteral("0"), QStringLiteral("0"), y, y, {}, QStringLiteral("主键")),
        QStringLiteral("ok"));
    // Field codes are unique within one table. Table 101 has a field "id" too, and still the
    // create above was accepted; it is the second "id" in this same table that gives 210.
    EXPECT_EQ(FormHttp->FieldsNew(table, QStringLiteral("id"), QStringLiteral("again"), QStringLiteral("int"),
                  {}, {}, n, n, {}, {}),
        QStringLiteral("210"));
    ASSERT_EQ(FormHttp->FieldsList(table), QStringLiteral("ok"));
    // at(0) throws on an empty list, which ends the test with a failure instead of reading a row
    // that is not there.
    const auto& field = (*w.gJsonFields)["data"].at(0);
    EXPECT_EQ(text(field, "notnull"), y);
    // Both flags passed to FieldsNew were Y, so this N is not an echo of either of them.
    EXPECT_EQ(text(field, "isnew"), n);
    // The field's id is known only from the list, so it is read out of the earlier reply. The
    // default "a+b" tests the plus sign, which form encoding would turn into a blank if it were
    // sent as it is.
    ASSERT_EQ(FormHttp->FieldsUpdate(table, text(field, "id"), QStringLiteral("uid"), QStringLiteral("编号"),
                  QStringLiteral("bigint"), {}, {}, n, n, QStringLiteral("a+b"), {}),
        QStringLiteral("ok"));
    // The update is visible only in a fresh list, so the checks below go through w.gJsonFields
    // again and leave the older reference alone.
    ASSERT_EQ(FormHttp->FieldsList(table), QStringLiteral("ok"));
    EXPECT_EQ(text((*w.gJsonFields)["data"].at(0), "code"), QStringLiteral("uid"));
    EXPECT_EQ(text((*w.gJsonFields)["data"].at(0), "defaultvalue"), QStringLiteral("a+b"));
}

// Each kind of list is tested in the same way: a write is accepted, a clash is refused, and the
// list read afterwards shows the effect of both.
TEST_F(StoreAreasTest, DictionaryErrorCodeAndPromptWritesShowInTheirLists)
{
    TFormMain& w = openDemoProject();
    ASSERT_EQ(FormHttp->DataDictionaryNew(
                  QStringLiteral("paytype"), QStringLiteral("支付 方式"), QStringLiteral("0")),
        QStringLiteral("ok"));
    const QString dict = QString::number(w.newDictionaryId);
    // The code "sex" is already in the demo data, so the new name does not save this create from
    // being refused.
    EXPECT_EQ(FormHttp->DataDictionaryNew(QStringLiteral("sex"), QStringLiteral("x"), QStringLiteral("0")),
        QStringLiteral("210"));
    ASSERT_EQ(FormHttp->DataDictionaryValueNew(dict, QStringLiteral("1"), QStringLiteral("现金"), {}),
        QStringLiteral("ok"));
    // Within one dictionary a value's code decides: "1" is taken by the value just added, whatever
    // the new name is.
    EXPECT_EQ(FormHttp->DataDictionaryValueNew(dict, QStringLiteral("1"), QStringLiteral("又一个"), {}),
        QStringLiteral("210"));
    // This list is asked for by the dictionary's code, the one further down by its id, and each
    // has its own reply on the form.
    ASSERT_EQ(FormHttp->DataDictionaryValueListByCode(QStringLiteral("paytype")), QStringLiteral("ok"));
    ASSERT_EQ((*w.gJsonDataDictionaryValueByCode)["data"].size(), 1u);

    // A batch list replaces the values; names arrive plain inside the list.
    ASSERT_EQ(
        FormHttp->DataDictionaryValueNewMuti(dict,
            QStringLiteral(
                R"({"data": [{"code":"a","name":"甲 \\ 乙","descs":""},{"code":"b","name":"","descs":"d"}]})")),
        QStringLiteral("ok"));
    ASSERT_EQ(FormHttp->DataDictionaryValueList(dict), QStringLiteral("ok"));
    const auto& values = (*w.gJsonDataDictionaryValue)["data"];
    // Two values, not three: the earlier "1" is gone. The item with an empty name is kept as well.
    ASSERT_EQ(values.size(), 2u);
    // In the raw string above the two backslashes are JSON's escape for one, and in this ordinary
    // literal they are C++'s escape for one, so both sides hold a single backslash.
    EXPECT_EQ(functions.decodeChineseStr(text(values[0], "name")), QStringLiteral("甲 \\ 乙"));
    // Text that does not parse as JSON is answered with 999, unlike the 210 of a duplicate.
    EXPECT_EQ(FormHttp->DataDictionaryValueNewMuti(dict, QStringLiteral("no json")), QStringLiteral("999"));

    // A dictionary can also take its values from a table: here the table's code, two of its fields
    // and a condition. Such sources have a list of their own, read back below.
    ASSERT_EQ(FormHttp->DataDictionaryValueNewOther(QStringLiteral("33"), QStringLiteral("t_user"),
                  QStringLiteral("id"), QStringLiteral("user_name"), QStringLiteral("a > 1"),
                  QStringLiteral("用户")),
        QStringLiteral("ok"));
    ASSERT_EQ(FormHttp->DataDictionaryValueListOther(QStringLiteral("33")), QStringLiteral("ok"));
    ASSERT_EQ((*w.gJsonDataDictionaryValueOther)["data"].size(), 1u);
    EXPECT_EQ(text((*w.gJsonDataDictionaryValueOther)["data"][0], "tablecode"), QStringLiteral("t_user"));

    // "ok" is already a stored error code, which also matters for the count below.
    EXPECT_EQ(FormHttp->ErrorCodeNew(QStringLiteral("ok"), QStringLiteral("again")), QStringLiteral("210"));
    ASSERT_EQ(FormHttp->ErrorCodeNewMuti(QStringLiteral(R"({"data": [{"code":"E1","descs":"错误"}]})")),
        QStringLiteral("ok"));
    ASSERT_EQ(FormHttp->ErrorCodeList(), QStringLiteral("ok"));
    // At least "ok" was stored before, so a single row shows that the batch replaced the error
    // codes and did not add to them.
    ASSERT_EQ((*w.gJsonErrorCode)["data"].size(), 1u);
    // The two PromptNew calls differ in their text alone. The first is refused and the second
    // accepted, so it is the prompt's text that must be unique.
    EXPECT_EQ(
        FormHttp->PromptNew(QStringLiteral("P9"), QStringLiteral("t"), QStringLiteral("确定要删除吗？")),
        QStringLiteral("210"));
    ASSERT_EQ(FormHttp->PromptNew(QStringLiteral("P9"), QStringLiteral("t"), QStringLiteral("新内容")),
        QStringLiteral("ok"));
    ASSERT_EQ(FormHttp->PromptList(), QStringLiteral("ok"));
    // The count includes the accepted prompt; the refused one must not have added a row.
    EXPECT_EQ((*w.gJsonPrompt)["data"].size(), 3u);
}

TEST_F(StoreAreasTest, InterfaceWritesAndParametersShowInTheFolderListAndTheInterfaceRecord)
{
    TFormMain& w = openDemoProject();
    // A folder name already used under parent 0 gives 211, as a repeated database name does.
    EXPECT_EQ(
        FormHttp->InterfacesFolderNew(QStringLiteral("0"), QStringLiteral("订单")), QStringLiteral("211"));
    ASSERT_EQ(
        FormHttp->InterfacesFolderNew(QStringLiteral("23"), QStringLiteral("子 目录")), QStringLiteral("ok"));
    const QString folder = QString::number(w.newFolderId);
    // The folder is new and empty, yet "login" is refused: interface codes are compared across
    // folders.
    EXPECT_EQ(FormHttp->InterfacesNew(folder, QStringLiteral("login"), QStringLiteral("x"), {},
                  QStringLiteral("GET"), QStringLiteral("a/"), {}),
        QStringLiteral("210"));
    ASSERT_EQ(FormHttp->InterfacesNew(folder, QStringLiteral("pay"), QStringLiteral("支付"), {},
                  QStringLiteral("POST"), QStringLiteral("order/"), {}),
        QStringLiteral("ok"));
    const QString api = QString::number(w.newInterfaceId);
    ASSERT_EQ(FormHttp->InterfacesFolderList(), QStringLiteral("ok"));
    // The new folder has parent 23 but is still the last entry of "data": the list is flat, and
    // just the interfaces are nested in their folder.
    EXPECT_EQ(text((*w.gJsonInterfacesFolder)["data"].back()["interfaces"][0], "interfacecode"),
        QStringLiteral("pay"));

    // The value "1,5" contains a comma, the same sign that separates the columns of the parameter
    // text read back below.
    ASSERT_EQ(
        FormHttp->InterfacesDetailNewMuti(api,
            QStringLiteral(R"({"data": [{"code":"amount","value":"1,5","name":"金额","datatype":"int"}]})"),
            QStringLiteral("post")),
        QStringLiteral("ok"));
    // A parameter is addressed by interface, code and kind, so its own id is not needed. The 7
    // replaces "1,5" before the record is read.
    ASSERT_EQ(FormHttp->InterfacesDetailUpdateValue(
                  api, QStringLiteral("amount"), QStringLiteral("7"), QStringLiteral("post")),
        QStringLiteral("ok"));
    // Changes one column, chosen by its name, and leaves the others out of the call.
    ASSERT_EQ(FormHttp->InterfacesUpdateSingle(api, QStringLiteral("descs"), QStringLiteral("说明")),
        QStringLiteral("ok"));
    ASSERT_EQ(FormHttp->InterfacesList(api), QStringLiteral("ok"));
    const auto& record = (*w.gJsonInterfaces)["data"][0];
    EXPECT_EQ(functions.decodeChineseStr(text(record, "descs")), QStringLiteral("说明"));
    // The record keeps its parameters as comma-separated text: code, value, name and data type,
    // then an empty column and an N that the batch did not send. The columns after that are not
    // pinned here, hence startsWith.
    EXPECT_TRUE(functions.decodeChineseStr(text(record, "parameterpost"))
                    .startsWith(QStringLiteral("amount,7,金额,int,,N,")));
    // A post parameter must not turn up among the get parameters; the two detail lists below check
    // the same split.
    EXPECT_EQ(text(record, "parameterget"), QString());
    ASSERT_EQ(FormHttp->InterfacesDetailList(api, QStringLiteral("post")), QStringLiteral("ok"));
    EXPECT_EQ((*w.gJsonInterfacesDetail)["data"].size(), 1u);
    ASSERT_EQ(FormHttp->InterfacesDetailList(api, QStringLiteral("get")), QStringLiteral("ok"));
    EXPECT_TRUE((*w.gJsonInterfacesDetail)["data"].empty());

    ASSERT_EQ(FormHttp->InterfacesDebugNew(
                  api, QStringLiteral("成功"), QStringLiteral("a=1"), QStringLiteral("{}")),
        QStringLiteral("ok"));
    // The same name for the same interface is refused even though the parameters and the result
    // differ.
    EXPECT_EQ(FormHttp->InterfacesDebugNew(api, QStringLiteral("成功"), {}, {}), QStringLiteral("210"));
    // CheckJson answers "ok" or "no" and not one of the numbers used for refused writes.
    EXPECT_EQ(FormHttp->CheckJson(QStringLiteral("{\"a\": [1, 2]}")), QStringLiteral("ok"));
    EXPECT_EQ(FormHttp->CheckJson(QStringLiteral("{a")), QStringLiteral("no"));
    // Formatting indents by four blanks and keeps both the blank and the non-ASCII text inside the
    // string as they are.
    EXPECT_EQ(functions.FormatJson(QStringLiteral("{\"a\":\"中 文\"}")),
        QStringLiteral("{\n    \"a\": \"中 文\"\n}"));
}

// Table 103 gets two known fields first, since the later steps pick fields by name, set flags on
// them and store test records under their codes.
TEST_F(StoreAreasTest, FieldAndTestDataListsAreReplacedAndValueSourcesAndFlagsSetAcrossTables)
{
    TFormMain& w = openDemoProject();
    ASSERT_EQ(FormHttp->FieldsNewMuti(QStringLiteral("103"),
                  QStringLiteral(R"({"data": [{"code":"id","name":"编 号","datatype":"bigint","isnew":"N"},)"
                                 R"({"code":"price","name":"单价","datatype":"decimal","isnew":"N"}]})")),
        QStringLiteral("ok"));
    // A broken list gives 999 and must not touch what is stored: the two fields are still counted
    // below.
    EXPECT_EQ(FormHttp->FieldsNewMuti(QStringLiteral("103"), QStringLiteral("{")), QStringLiteral("999"));
    // Sets a dictionary on fields picked by part of their name. "单" occurs in "单价" (price) but not
    // in "编 号" (id), so price alone gets "sex".
    ASSERT_EQ(FormHttp->MultiSetupFieldValue({}, QStringLiteral("单"), QStringLiteral("sex")),
        QStringLiteral("ok"));
    // The flags to switch on are named in one text, each after a bar. "New" turns the stored isnew
    // from N to Y, while isinfo, which is not named, stays empty.
    ASSERT_EQ(
        FormHttp->TableMultiSetup(QStringLiteral("part"), QStringLiteral("|New|List"), QStringLiteral("103")),
        QStringLiteral("ok"));
    ASSERT_EQ(FormHttp->FieldsList(QStringLiteral("103")), QStringLiteral("ok"));
    const auto& fields = (*w.gJsonFields)["data"];
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(functions.decodeChineseStr(text(fields[0], "name")), QStringLiteral("编 号"));
    EXPECT_EQ(text(fields[0], "dictionarycode"), QString());
    EXPECT_EQ(text(fields[1], "dictionarycode"), QStringLiteral("sex"));
    EXPECT_EQ(text(fields[1], "isnew"), QStringLiteral("Y"));
    EXPECT_EQ(text(fields[1], "isinfo"), QString());

    // Each object in the list is one record with the field codes as its keys, so price has the
    // values 9.5 and "a b".
    ASSERT_EQ(FormHttp->DbTestDataNewMuti(QStringLiteral("103"),
                  QStringLiteral(R"({"data": [{"id":"1","price":"9.5"},{"id":"2","price":"a b"}]})")),
        QStringLiteral("ok"));
    // The pool is asked for by the table's code, not by the id 103 used for storing, and holds one
    // entry per record in the order they were stored.
    ASSERT_EQ(FormHttp->CreateTestFromTable(QStringLiteral("t_order_item"), QStringLiteral("price")),
        QStringLiteral("ok"));
    const auto& pool = (*w.gJsonTestFromTable)["data"];
    ASSERT_EQ(pool.size(), 2u);
    EXPECT_EQ(functions.decodeChineseStr(text(pool[1], "fieldvalue")), QStringLiteral("a b"));
    ASSERT_EQ(FormHttp->CreateTestFromDataDictionary(QStringLiteral("orderstate")), QStringLiteral("ok"));
    EXPECT_EQ((*w.gJsonTestFromDataDictionary)["data"].size(), 3u);
}

TEST_F(StoreAreasTest, TheCodeGeneratorFindsOrCreatesItsFolderAndRegistersInterfacesWithParameters)
{
    TFormMain& w = openDemoProject();
    // Collects the ids the generator needs from one step to the next: the folder found or made,
    // and the interface registered in it.
    CreateCodeTargets targets;
    ASSERT_EQ(FormHttp->InterfacesFolderListForCreateCode(), QStringLiteral("ok"));
    EXPECT_EQ((*w.gJsonInterfacesFolderCreateCode)["data"].size(), 3u);
    ASSERT_EQ(FormHttp->InterfacesFolderGetIdCreateCode(QStringLiteral("0"), QStringLiteral("用户"), targets),
        QStringLiteral("ok"));
    // The lookup goes by parent and name, and its result is written into targets.
    EXPECT_EQ(targets.currentInterfacesFolderId, QStringLiteral("21"));
    ASSERT_EQ(
        FormHttp->InterfacesFolderGetIdCreateCode(QStringLiteral("0"), QStringLiteral("t_pay"), targets),
        QStringLiteral("ok"));
    // A folder that is not found is still answered with "ok"; the id "-1" is the sign. A caller
    // has to test the id, not the status, before it decides to create the folder.
    EXPECT_EQ(targets.currentInterfacesFolderId, QStringLiteral("-1"));
    ASSERT_EQ(
        FormHttp->InterfacesFolderNewForCreateCode(QStringLiteral("0"), QStringLiteral("t_pay"), targets),
        QStringLiteral("ok"));
    // The create overwrites the "-1" in targets with the real id, which the following calls pass
    // on as the folder.
    const QString folder = targets.currentInterfacesFolderId;
    EXPECT_NE(folder, QStringLiteral("-1"));
    EXPECT_EQ(FormHttp->InterfacesNewCreateCode(folder, QStringLiteral("login"), QStringLiteral("x"), {},
                  QStringLiteral("POST"), {}, {}, targets),
        QStringLiteral("210"));
    ASSERT_EQ(FormHttp->InterfacesNewCreateCode(folder, QStringLiteral("TPayNew"), QStringLiteral("新建"), {},
                  QStringLiteral("POST"), QStringLiteral("api/"), QStringLiteral("BugNew"), targets),
        QStringLiteral("ok"));
    // There is no argument for the kind here, unlike InterfacesDetailNewMuti: paramType in each
    // item decides whether it lands in the headers or in the post parameters.
    ASSERT_EQ(
        FormHttp->InterfacesDetailNewMutiCreateCode(targets.InterfacesId,
            QStringLiteral(
                R"({"data": [{"paramType":"headers","code":"Token"},{"paramType":"post","code":"a"}]})")),
        QStringLiteral("ok"));
    ASSERT_EQ(FormHttp->InterfacesList(targets.InterfacesId), QStringLiteral("ok"));
    const auto& record = (*w.gJsonInterfaces)["data"][0];
    // Only the code was sent, so value, name, data type and the next column are empty, and the
    // sixth column still reads N.
    EXPECT_TRUE(
        functions.decodeChineseStr(text(record, "headers")).startsWith(QStringLiteral("Token,,,,,N,")));
    EXPECT_TRUE(
        functions.decodeChineseStr(text(record, "parameterpost")).startsWith(QStringLiteral("a,,,,,N,")));
}

// The new branch is built from the top down: industry, application, module, function. Each level
// needs the id of the one above it.
TEST_F(StoreAreasTest, TheBusinessLibraryIsOneTreeWithFieldListsAndValueSources)
{
    TFormMain& w = openDemoProject();
    const QString all = FormHttp->TreeList({});
    // The tree arrives as plain text with one node per line; skipping empty parts drops the piece
    // after a closing line break.
    const QStringList lines = all.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Guards the two index accesses below.
    ASSERT_GE(lines.size(), 12);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(",0")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(",1")));
    const QString noSub = FormHttp->TreeList(QStringLiteral("nosub"));
    // Counting line breaks shows that "nosub" leaves out exactly one line of the full tree.
    EXPECT_EQ(noSub.count(QLatin1Char('\n')), all.count(QLatin1Char('\n')) - 1);

    ASSERT_EQ(
        FormHttp->IndustryNew(QStringLiteral("edu"), QStringLiteral("教育"), {}, {}), QStringLiteral("ok"));
    // All four creates leave their id in the same newSelId, so each id has to be copied before the
    // next create overwrites it.
    const QString industry = QString::number(w.newSelId);
    // Here the name is what clashes: the code "x" differs from "edu" and the answer is still 210.
    EXPECT_EQ(
        FormHttp->IndustryNew(QStringLiteral("x"), QStringLiteral("教育"), {}, {}), QStringLiteral("210"));
    ASSERT_EQ(FormHttp->ApplicationNew(industry, QStringLiteral("school"), QStringLiteral("学校"), {}, {}),
        QStringLiteral("ok"));
    const QString app = QString::number(w.newSelId);
    ASSERT_EQ(FormHttp->ModulesNew(app, QStringLiteral("class"), QStringLiteral("班级"), {}, {}),
        QStringLiteral("ok"));
    const QString module = QString::number(w.newSelId);
    ASSERT_EQ(FormHttp->FunctionNew(module, QStringLiteral("t_class"), QStringLiteral("班级表"), {},
                  QStringLiteral("main"), QStringLiteral("t_class"), {}, {}),
        QStringLiteral("ok"));
    const QString function = QString::number(w.newSelId);
    ASSERT_EQ(FormHttp->FieldNewMuti(function,
                  QStringLiteral(R"({"data": [{"code":"id","name":"编 号","dictionarycode":"memo"}]})")),
        QStringLiteral("ok"));
    // This call is handed the place for its reply as an argument, where the other lists take just
    // their filter.
    ASSERT_EQ(FormHttp->FieldList(function, {}, w.gJsonField), QStringLiteral("ok"));
    // The function's type stands beside "data" at the top of the reply, not inside the rows.
    EXPECT_EQ(text(*w.gJsonField, "type"), QStringLiteral("main"));
    ASSERT_EQ((*w.gJsonField)["data"].size(), 1u);
    EXPECT_EQ(functions.decodeChineseStr(text((*w.gJsonField)["data"][0], "name")), QStringLiteral("编 号"));
    ASSERT_EQ(FormHttp->FunctionInfo(function), QStringLiteral("ok"));
    EXPECT_EQ(text((*w.gJsonFunction)["data"][0], "main"), QStringLiteral("t_class"));

    ASSERT_EQ(FormHttp->BusinessDirctionNew(app, QStringLiteral("grade"), QStringLiteral("年级"),
                  QStringLiteral("应用"), QStringLiteral("1"), QStringLiteral("一年级,二年级")),
        QStringLiteral("ok"));
    // A repeated code within one application gives 211 here, not the 210 of the industry above.
    EXPECT_EQ(FormHttp->BusinessDirctionNew(app, QStringLiteral("grade"), QStringLiteral("x"), {}, {}, {}),
        QStringLiteral("211"));
    ASSERT_EQ(FormHttp->BusinessDirctionInfo(app, QStringLiteral("grade")), QStringLiteral("ok"));
    EXPECT_EQ(functions.decodeChineseStr(text((*w.gJsonBusinessDirction)["data"][0], "memoText")),
        QStringLiteral("一年级,二年级"));
    // No "flowstate" was added to this new application, and yet one row is found for it.
    ASSERT_EQ(FormHttp->BusinessDirctionInfo(app, QStringLiteral("flowstate")), QStringLiteral("ok"));
    EXPECT_EQ((*w.gJsonBusinessDirction)["data"].size(), 1u);
    ASSERT_EQ(FormHttp->BusinessDirctionList(app, QStringLiteral("comm")), QStringLiteral("ok"));
    EXPECT_EQ((*w.gJsonBusinessDirctionList)["data"].size(), 1u);

    // Deleting the industry takes its whole branch along: the function three levels below must be
    // gone from the tree text too.
    ASSERT_EQ(FormHttp->IndustryDelete(industry), QStringLiteral("ok"));
    EXPECT_FALSE(FormHttp->TreeList({}).contains(function + QLatin1Char(',')));
}

} // namespace
