#include "codegen/GeneratorFiles.h"
#include "common/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

} // namespace

TEST(GeneratorFiles, FilledTemplateKeepsLinesAndMarkAndEndsWithOneBreak)
{
    struct Case {
        const char* what;
        QByteArray in;
        QByteArray out;
    };
    const QByteArray bom = "\xEF\xBB\xBF";
    const Case cases[] = {
        { "two lines, no final break", "a@x@\r\nb", "a1\r\nb\r\n" },
        { "LF only", "a\nb\n", "a\r\nb\r\n" },
        { "empty last line kept", "a\r\n\r\n", "a\r\n\r\n" },
        { "empty template", "", "\r\n" },
        { "lone CR stays inside a line", "a\rb@x@\r\n", "a\rb1\r\n" },
        { "byte-order mark kept", bom + "@x@\r\n", bom + "1\r\n" },
        { "Chinese text", "名@x@\r\n", "名1\r\n" },
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        const QString path = dir.filePath("t.java");
        writeBytes(path, c.in);
        fillFile(path, { { "@x@", "1" } });
        EXPECT_EQ(readBytes(path), c.out) << c.what;
    }
}

TEST(GeneratorFiles, PlaceholdersAreReplacedInOrderAndInsideEarlierTexts)
{
    // A later placeholder is filled inside an earlier replacement; an earlier
    // one brought in by a later replacement stays.
    EXPECT_EQ(fillText("@a@ @b@ @a@", { { "@a@", "[@b@]" }, { "@b@", "@a@x" } }), "[@a@x] @a@x [@a@x]");
    EXPECT_EQ(fillText("@A@ @a@", { { "@a@", "1" } }), "@A@ 1");
}

TEST(GeneratorFiles, FileErrorsNameTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath("nope.java");
    auto message = [](auto&& call) -> std::string {
        try {
            call();
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_NE(message([&] { getPageFile(missing); }).find("nope.java"), std::string::npos);
    EXPECT_NE(message([&] { fillFile(missing, {}); }).find("nope.java"), std::string::npos);
    EXPECT_NE(message([&] { appendFile(missing, "x"); }).find("nope.java"), std::string::npos);
    EXPECT_FALSE(QFile::exists(missing)) << "appendFile never creates the file";
    const QString inMissingFolder = dir.filePath("no/such/Out.java");
    EXPECT_NE(message([&] { rewriteFile(inMissingFolder, "x"); }).find("Out.java"), std::string::npos);
    EXPECT_NE(message([&] { rewriteFile(dir.path(), "x"); }), "no error") << "a folder is no file";
}

TEST(GeneratorFiles, RewriteReplacesAndAppendAddsAtTheEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("o.java");
    writeBytes(path, "old contents that are longer\r\n");
    rewriteFile(path, "名");
    appendFile(path, "b");
    EXPECT_EQ(readBytes(path), QByteArray("名\r\nb\r\n"));
    EXPECT_EQ(getPageFile(path), QString("名\r\nb\r\n"));
}

TEST(GeneratorFiles, JoinAndCaseRoutines)
{
    const struct {
        QString s, item, sep, joined;
    } joins[] = {
        { "", "a", ", ", "a" },
        { "a", "b", ", ", "a, b" },
        { "a", "", ", ", "a, " },
        { "a", "b", "", "ab" },
        { "", "", ",", "" },
    };
    for (const auto& j : joins)
        EXPECT_EQ(addStr(j.s, j.item, j.sep), j.joined) << j.s.toStdString() << "|" << j.item.toStdString();

    const struct {
        QString in, upper, lower;
    } cases[] = {
        { "aBC", "ABC", "aBC" },
        { "AbC", "AbC", "abC" },
        { "orderDetail", "OrderDetail", "orderDetail" },
        { "名称a", "名称a", "名称a" },
        { "1ab", "1ab", "1ab" },
        { "", "", "" },
        { QString(QChar(0x00E9)) + "x", QString(QChar(0x00E9)) + "x", QString(QChar(0x00E9)) + "x" },
        { QString(QChar(0xFF41)) + "x", QString(QChar(0xFF41)) + "x", QString(QChar(0xFF41)) + "x" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(upperFirst(c.in), c.upper) << c.in.toStdString();
        EXPECT_EQ(lowerFirst(c.in), c.lower) << c.in.toStdString();
    }
    EXPECT_EQ(asciiLower(QString("FlowStatus") + QChar(0x00C9)), QString("flowstatus") + QChar(0x00C9));
    EXPECT_TRUE(getBoolean("Y"));
    EXPECT_FALSE(getBoolean("y"));
    EXPECT_FALSE(getBoolean(""));
}

TEST(GeneratorFiles, TableCodeCheckRefusesPathParts)
{
    EXPECT_TRUE(isSafeTableCode("t_user"));
    EXPECT_TRUE(isSafeTableCode("a.b"));
    EXPECT_TRUE(isSafeTableCode("用户"));
    // "" and "." name the output folder itself; control characters make names
    // no user can handle.
    for (const char* bad : { "a/b", "a\\b", "..", "../x", "a..b", "/abs", "", ".", "a\nb", "a\rb", "a\tb" })
        EXPECT_FALSE(isSafeTableCode(QString::fromUtf8(bad))) << bad;
}

TEST(GeneratorFiles, JavaNamesRefuseKeywordsLeadingDigitsAndOtherSigns)
{
    for (const char* good : { "t_user", "Order", "_id", "$x", "a1", "用户", "Class", "var", "New" })
        EXPECT_TRUE(isJavaName(QString::fromUtf8(good))) << good;
    for (const char* bad :
        { "", "class", "new", "int", "true", "null", "_", "1abc", "9", "t-log", "a b", "a.b" })
        EXPECT_FALSE(isJavaName(QString::fromUtf8(bad))) << bad;
    // The servlets' own variables, compared as Java does, with case.
    for (const char* clash : { "request", "response", "con", "ps", "rs", "rows", "page", "action", "where" })
        EXPECT_TRUE(isServletLocalName(QString::fromUtf8(clash))) << clash;
    for (const char* free : { "Rows", "PAGE", "title", "ID", "FlowStatus", "ordernumber", "projectid" })
        EXPECT_FALSE(isServletLocalName(QString::fromUtf8(free))) << free;
}
