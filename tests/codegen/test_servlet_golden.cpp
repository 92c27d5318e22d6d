/*
 * Builds the servlet texts for one fixture table with a detail table and compares them with stored
 * results at two levels. The first test checks each generated text by name; the second fills
 * copies of the Java templates with those texts and compares the finished files byte for byte.
 * Each test makes its own OrderFixture and must attach the detail fields before calling
 * buildServletTexts.
 */
#include "CodegenTestSupport.h"
#include "codegen/GeneratorFiles.h"
#include "codegen/ServletTexts.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace codegentest;

namespace {

// The trailing slash is needed, since template names are appended to this path directly.
QString modelPath()
{
    return QStringLiteral(PM_SOURCE_DIR "/resources/createcode/models/");
}

// The fixture table "order" as the run sees it: its field list, the grid's
// codes, and the detail table's field list asked for by the id found in the
// database list.
struct OrderFixture {
    // The input points into these members instead of owning the JSON, so the fixture must outlive
    // its use, and a copied fixture would still point to the original's fields.
    nlohmann::ordered_json fields = dataJson("order_fields.json");
    nlohmann::ordered_json jsonDb = dataJson("database_list.json");
    nlohmann::ordered_json detail = dataJson("orderDetail_fields.json");
    ServletTableInput input;

    OrderFixture()
    {
        input.jsonFields = &fields;
        input.tableCode_real = QStringLiteral("order");
        input.tableName = QStringLiteral("订单");
        // Holding both "order" and "orderDetail" is what makes the table count as one with
        // details.
        input.tableCodeList
            = { QStringLiteral("order"), QStringLiteral("customer"), QStringLiteral("orderDetail") };
        input.pcApp = false;
        input.classPath = QStringLiteral(" .oa\t");
        input.fragments = readServletFragments(modelPath());
        input.strListDictionary = servletDictionaryCodes();
        input.createuser = QStringLiteral("岚拓");
        // A fixed date keeps the generated texts the same on any day.
        input.createdatetime = QStringLiteral("2026-3-07");
    }
};

} // namespace

TEST(ServletGolden, FixtureTableTextsMatchTheHandWrittenOnes)
{
    OrderFixture fx;
    ASSERT_TRUE(hasDetailTable(fx.input.tableCodeList, fx.input.tableCode_real));
    // Confirms the id under which the detail table is listed before its field list is attached.
    ASSERT_EQ(getTableId(fx.jsonDb, fx.input.tableCode_real + "Detail"), "21");
    fx.input.jsonFieldsDetail = &fx.detail;
    const ServletTexts texts = buildServletTexts(fx.input);

    const auto golden = readTextsFile("order_texts.txt");
    ASSERT_EQ(texts.replacements.size(), 78u);
    for (const auto& [name, text] : texts.replacements) {
        // A text without a golden entry stops the test here, before the iterator is dereferenced.
        const auto it = golden.find(name);
        ASSERT_NE(it, golden.end()) << name.toStdString();
        EXPECT_EQ(text, it->second) << name.toStdString();
    }
    EXPECT_EQ(texts.paramsNew.join(","), golden.at("paramsNew"));
    EXPECT_EQ(texts.paramsUpdate.join(","), golden.at("paramsUpdate"));
    EXPECT_EQ(texts.paramsDelete.join(","), golden.at("paramsDelete"));
    EXPECT_EQ(texts.paramsList.join(","), golden.at("paramsList"));
    EXPECT_EQ(texts.paramsInfo.join(","), golden.at("paramsInfo"));
    EXPECT_EQ(texts.sList, golden.at("sList"));
    EXPECT_EQ(texts.sListApp, golden.at("sListApp"));
    EXPECT_EQ(texts.sInfo, golden.at("sInfo"));
    EXPECT_EQ(texts.hasFields ? "Y" : "N", golden.at("hasFields"));
    EXPECT_TRUE(texts.hasCheckDuplication);
    // The nine are the five parameter lists, sList, sListApp, sInfo and hasFields. The total
    // exposes a golden entry that no text corresponds to.
    EXPECT_EQ(golden.size(), 78u + 9u) << "every golden entry is compared";
}

TEST(ServletGolden, FixtureServletsMatchTheGoldenFilesByteForByte)
{
    OrderFixture fx;
    fx.input.jsonFieldsDetail = &fx.detail;
    const ServletTexts texts = buildServletTexts(fx.input);

    QTemporaryDir out;
    const struct {
        const char* templ;
        const char* file;
    } servlets[] = {
        { "BugNewCheck.java", "OrderNew.java" },
        { "BugUpdateCheck.java", "OrderUpdate.java" },
        { "BugDelete.java", "OrderDelete.java" },
        { "BugList.java", "OrderList.java" },
        { "BugInfo.java", "OrderInfo.java" },
    };
    for (const auto& s : servlets) {
        const QString path = out.filePath(s.file);
        // Works on a copy, because fillFile rewrites the file it is given and the templates must
        // stay unchanged.
        ASSERT_TRUE(QFile::copy(modelPath() + s.templ, path));
        fillFile(path, texts.replacements);
        QFile written(path);
        // Opened without text mode, so line endings are compared as written.
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        const QByteArray expected = dataFile(s.file);
        // An empty expectation must fail by itself, or an empty output would match it.
        ASSERT_FALSE(expected.isEmpty()) << s.file;
        EXPECT_TRUE(bytes == expected) << s.file << " differs from tests/data/codegen/" << s.file;
        // Also catches a mark left unfilled in both the output and the golden file, which the
        // comparison would accept.
        EXPECT_FALSE(bytes.contains("@java_")) << s.file;
    }
}
