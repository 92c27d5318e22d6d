/*
 * Checks the replacement texts that buildSpringTexts fills into Spring source templates, for both
 * the Cloud and the Boot kind. One set of table values and a field list go in; a list of
 * placeholder and text pairs comes out, which is compared with a golden file, with exact literals,
 * or with the other kind's output. The Cloud texts are pinned to the golden file first, so Boot
 * checks can use Cloud output as their reference. Type mapping and template file naming are
 * checked directly through their own functions. Expected texts spell out \r\n line ends and
 * indentation, so a whitespace change in the generator fails here too.
 */
#include "CodegenTestSupport.h"
#include "codegen/FieldList.h"
#include "codegen/SpringManager.h"
#include "codegen/SpringTexts.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace codegentest;

namespace {

// Table values shared by the tests that build texts, so differences between results come from the
// kind or the fields. The values are positional: the last one is what @tableName@ yields.
SpringTableValues contract()
{
    return { QStringLiteral(".oa"), QStringLiteral("岚拓"), QStringLiteral("2026-3-07"),
        QStringLiteral("contract"), QStringLiteral("Contract"), QStringLiteral("contract"),
        QStringLiteral("合同") };
}

// Linear search that returns the first text stored under the placeholder. A missing name is
// recorded as a failure without stopping the test.
QString textOf(const std::vector<Replacement>& texts, const char* placeholder)
{
    for (const auto& [name, text] : texts)
        if (name == QLatin1String(placeholder))
            return text;
    // An empty QString is also a valid expected text, so without this failure a placeholder that
    // disappeared would pass a comparison with QString().
    ADD_FAILURE() << "no " << placeholder;
    return {};
}

} // namespace

TEST(SpringTexts, CloudFixtureTextsMatchTheHandWrittenOnes)
{
    const nlohmann::ordered_json fields = dataJson("contract_fields.json");
    const auto texts = buildSpringTexts(SpringKind::Cloud, contract(), fieldList(&fields));
    const auto golden = readTextsFile("contract_spring_cloud.txt");
    // Both sizes are asserted, not just expected, because the loop and the final check index up to
    // texts[30].
    ASSERT_EQ(texts.size(), 31u);
    ASSERT_EQ(golden.size(), 30u);
    for (int i = 0; i < 30; ++i) {
        const auto& [name, text] = texts[i];
        // The position counts as well as the text: the pairs must come in the order of
        // springPlaceholders().
        EXPECT_EQ(name, springPlaceholders()[i]);
        const auto it = golden.find(name);
        // Has to stop the test here, since the next line dereferences the iterator.
        ASSERT_NE(it, golden.end()) << name.toStdString();
        EXPECT_EQ(text, it->second) << name.toStdString();
    }
    // The loop ends at index 29, so the 31st pair is checked by hand: its name must be present
    // even though its text is empty.
    EXPECT_EQ(texts[30], Replacement(QStringLiteral("@java_import@"), QString()));
}

TEST(SpringTexts, TypeMapsOfBothGenerators)
{
    // Every type the field list can hold, in any case; anything else is text.
    const struct {
        const char* type;
        // The expected JDBC type name, which can differ from the SQL one: float gives REAL,
        // DATETIME gives TIMESTAMP and longtext gives LONGVARCHAR.
        const char* db;
        const char* model;
    } rows[] = {
        { "int", "INTEGER", "Integer" },
        { "INT", "INTEGER", "Integer" },
        { "tinyint", "TINYINT", "Integer" },
        { "smallint", "SMALLINT", "Integer" },
        { "bigint", "BIGINT", "Long" },
        { "Decimal", "DECIMAL", "BigDecimal" },
        { "float", "REAL", "Float" },
        { "double", "DOUBLE", "Double" },
        { "varchar", "VARCHAR", "String" },
        { "char", "CHAR", "String" },
        { "text", "LONGVARCHAR", "String" },
        { "longtext", "LONGVARCHAR", "String" },
        { "date", "DATE", "Date" },
        { "DATETIME", "TIMESTAMP", "Date" },
        { "timestamp", "TIMESTAMP", "Date" },
        { "time", "TIME", "Date" },
        { "bit", "BIT", "Boolean" },
        { "blob", "BLOB", "byte[]" },
        { "json", "VARCHAR", "String" },
        { "", "VARCHAR", "String" },
    };
    // One table serves both kinds, so a mapping changed for only one of them fails.
    for (SpringKind kind : { SpringKind::Cloud, SpringKind::Boot })
        for (const auto& r : rows) {
            const QString type = QLatin1String(r.type);
            EXPECT_EQ(springDBFieldType(kind, type), QLatin1String(r.db)) << r.type;
            EXPECT_EQ(springModelFieldType(kind, type), QLatin1String(r.model)) << r.type;
        }
}

TEST(SpringTexts, TemplateNamesTakeTheTableNameForEveryBase)
{
    // Matching ignores case and replaces each occurrence, while the table name goes in with its
    // own case: baseToBASE.txt becomes T_logToT_log.txt. The letters must be contiguous, so bas.e
    // stays as it is.
    const struct {
        const char* name;
        const char* renamed;
    } rows[] = {
        { "baseMapper.xml", "T_logMapper.xml" },
        { "QueryBaseRequest.java", "QueryT_logRequest.java" },
        { "baseToBASE.txt", "T_logToT_log.txt" },
        { "BASE.java", "T_log.java" },
        { "application.yml", "application.yml" },
        { "bas.e", "bas.e" },
    };
    for (const auto& r : rows)
        EXPECT_EQ(springFileName(QLatin1String(r.name), QStringLiteral("T_log")), QLatin1String(r.renamed))
            << r.name;
}

TEST(SpringTexts, BootItemsDifferWhereItsGeneratorDoes)
{
    const nlohmann::ordered_json fields = dataJson("contract_fields.json");
    const auto cloud = buildSpringTexts(SpringKind::Cloud, contract(), fieldList(&fields));
    // The entity text expected of Boot is derived from the Cloud one: each annotation line is
    // dropped, with [^\r]* keeping a match within one line, and the member type decimal becomes
    // BigDecimal.
    const auto boot = buildSpringTexts(SpringKind::Boot, contract(), fieldList(&fields));
    // No annotation on the entity members, no DAO references.
    EXPECT_EQ(textOf(boot, "@java_model_field@"),
        QString(textOf(cloud, "@java_model_field@"))
            .remove(QRegularExpression("    @JsonProperty[^\r]*\r\n"))
            .replace(QStringLiteral("private decimal"), QStringLiteral("private BigDecimal")));
    EXPECT_EQ(textOf(boot, "@java_define@"), QString());
    // Only the equality query; the datetime filter keeps its member and parameter.
    EXPECT_EQ(textOf(boot, "@java_requestentity_query@"),
        QStringLiteral(
            "    if (Objects.nonNull(this.getTitle())) {\r\n      "
            "c.andTitleEqualTo(this.getTitle());\r\n    }"
            "\r\n\r\n"
            "    if (Objects.nonNull(this.getUpdatetime())) {\r\n"
            "      c.andUpdatetimeEqualTo(KolsaStringUtils.toDate(this.getUpdatetime()));\r\n    }"));
    EXPECT_EQ(textOf(boot, "@java_requestentity@"), textOf(cloud, "@java_requestentity@"));
    EXPECT_EQ(textOf(boot, "@java_list_requestparam@"), textOf(cloud, "@java_list_requestparam@"));
    const QString list = textOf(boot, "@java_service_list_field@");
    const QString info = textOf(boot, "@java_service_info_field@");
    // Only typical fragments are looked for, not the whole text. The if blocks with empty bodies
    // are expected output. Map keys keep the column's case while getters capitalise only the first
    // letter: FlowStatus is read by getFlowstatus().
    for (const char* part :
        {
            "    //状态\r\n    dataMap.put(\"status\", \"\");\r\n\r\n",
            "    //客户\r\n    if (Objects.nonNull(t.getCustomerid())) {\r\n    }\r\n\r\n",
            "    //流程状态\r\n    dataMap.put(\"FlowStatus\", t.getFlowstatus());\r\n    //流程状态_名称\r\n"
            "    if (Objects.nonNull(t.getFlowstatus())) {\r\n    }\r\n\r\n",
            "    //签订时间\r\n    dataMap.put(\"signTime\", "
            "KolsaStringUtils.formatFullDate(t.getSigntime()));",
            "    //按钮控制\r\n    dataMap.put(\"ValidBtn\", \"\");\r\n    dataMap.put(\"InvalidBtn\", "
            "\"\");",
        })
        EXPECT_TRUE(list.contains(QString::fromUtf8(part))) << part;
    // The detail text differs from the list text for the same fields: status carries its value
    // instead of an empty string, and customerId is put in the map before its name block. The
    // labels are Chinese, so the literals are decoded with fromUtf8 rather than as Latin-1.
    for (const char* part : {
             "    //状态\r\n    infoMap.put(\"status\", t.getStatus());\r\n    //状态_名称\r\n"
             "    if (Objects.nonNull(t.getStatus())) {\r\n    }\r\n\r\n",
             "    //客户\r\n    infoMap.put(\"customerId\", t.getCustomerid());\r\n    //客户_名称\r\n"
             "    if (Objects.nonNull(t.getCustomerid())) {\r\n    }\r\n\r\n",
         })
        EXPECT_TRUE(info.contains(QString::fromUtf8(part))) << part;
    EXPECT_FALSE(list.contains(QStringLiteral("dictionaryService")) || info.contains(QStringLiteral("Dao")));

    // Long and decimal numbers travel as text in the request entity and are
    // turned into the entity's type by the query; a department filter gets no
    // query either.
    const nlohmann::ordered_json more = fieldsReply({ fieldJson("total", "bigint", { "isfilter" }, "合计"),
        fieldJson("price", "decimal", { "isfilter" }, "单价"),
        fieldJson("DepartmentID", "int", { "isfilter" }, "部门") });
    const auto numbers = buildSpringTexts(SpringKind::Boot, contract(), fieldList(&more));
    // The column attribute keeps the field's spelling and the property is lower-cased:
    // DepartmentID maps to departmentid.
    EXPECT_EQ(textOf(numbers, "@java_db_map@"),
        QStringLiteral(
            "    <result column=\"total\" property=\"total\" jdbcType=\"BIGINT\" />\r\n"
            "    <result column=\"price\" property=\"price\" jdbcType=\"DECIMAL\" />\r\n"
            "    <result column=\"DepartmentID\" property=\"departmentid\" jdbcType=\"INTEGER\" />"));
    EXPECT_EQ(textOf(numbers, "@java_model_field@"),
        QStringLiteral(
            "    //合计\r\n    private Long total;\r\n\r\n    //单价\r\n    private BigDecimal price;\r\n\r\n"
            "    //部门\r\n    private Integer departmentid;"));
    // Compared with the entity above, Long and BigDecimal turn into String, but Integer stays.
    EXPECT_EQ(textOf(numbers, "@java_requestentity@"),
        QStringLiteral(
            "    //合计\r\n    private String total;\r\n\r\n    //单价\r\n    private String price;\r\n\r\n"
            "    //部门\r\n    private Integer departmentid;"));
    // Three filters go in and two blocks come out, as DepartmentID is left out.
    EXPECT_EQ(textOf(numbers, "@java_requestentity_query@"),
        QStringLiteral("    if (Objects.nonNull(this.getTotal())) {\r\n      "
                       "c.andTotalEqualTo(Long.valueOf(this.getTotal()));\r\n    }\r\n\r\n"
                       "    if (Objects.nonNull(this.getPrice())) {\r\n      "
                       "c.andPriceEqualTo(new java.math.BigDecimal(this.getPrice()));\r\n    }"));
    // Parameter names take the getter's spelling, so DepartmentID becomes Departmentid, and the
    // text starts with a space.
    EXPECT_EQ(textOf(numbers, "@java_list_requestparam@"),
        QStringLiteral(
            " @RequestParam(required = false) String Total, @RequestParam(required = false) String Price,"
            " @RequestParam(required = false) Integer Departmentid"));
}

TEST(SpringTexts, TablesWithoutKeysFiltersOrListsLeaveTheirTextsEmpty)
{
    // A single field with no flags: it is neither key nor filter, and appears in no list.
    const nlohmann::ordered_json fields = fieldsReply({ fieldJson("title", "varchar") });
    for (SpringKind kind : { SpringKind::Cloud, SpringKind::Boot }) {
        const auto texts = buildSpringTexts(kind, contract(), fieldList(&fields));
        for (const char* empty : { "@java_define@", "@java_db_primarykey@", "@java_db_primarykey_attribute@",
                 "@java_requestentity@", "@java_requestentity_rw@", "@java_requestentity_query@",
                 "@java_service_list_field@", "@java_service_info_field@", "@java_list_requestparam@" })
            EXPECT_EQ(textOf(texts, empty), QString()) << empty;
        // A field that is not a key still belongs to the update's assignments, and a single one
        // carries no trailing comma.
        EXPECT_EQ(textOf(texts, "@java_db_updatebyprimarykey@"),
            QStringLiteral("title = #{title,jdbcType=VARCHAR}"));
    }
    // No field list at all: every field text empty, the table values kept.
    const auto none = buildSpringTexts(SpringKind::Cloud, contract(), fieldList(nullptr));
    EXPECT_EQ(textOf(none, "@java_db_column_list@"), QString());
    EXPECT_EQ(textOf(none, "@tableName@"), QStringLiteral("合同"));
}
