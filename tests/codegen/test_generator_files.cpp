#include "codegen/GeneratorFiles.h"
#include "codegen/JavaNames.h"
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
}

TEST(JavaNames, ClashesAreDeclarationsStillInScopeAndImportsHiddenByAVariable)
{
    const struct {
        const char* source;
        QStringList clashing;
    } cases[] = {
        { "class A { void f(int a) { int b = 1; int b = 2; } }", { "b" } },
        // A parameter or an outer local is still in scope in a nested block,
        // or in a catch or for header.
        { "class A { void f(int a) { if (x) { String a = \"\"; } } }", { "a" } },
        { "class A { void f() { String e = y; try { g(); } catch (Exception e) { } } }", { "e" } },
        { "class A { void f() { int i = 1; for (int i = 0; i < n; i++) { } } }", { "i" } },
        // A declaration after the nested block that declared it first.
        { "class A { void f() { { int a; } int a; } }", {} },
        { "class A { void f() { for (int i = 0; i < n; i++) { } int i = 1; } }", {} },
        { "class A { void f() { int a; } void g(long a) { int b; } }", {} },
        // A class field may be hidden; case tells names apart.
        { "class A { private static final String Q = \"\"; void f() { String Q = x; int q; } }", {} },
        // Comments, literals, class literals and comparisons declare nothing.
        { "class A { void f() { // int a = 1;\n String s = \"int s = 2;\"; /* int s; */ List<String> a = x;"
          " synchronized (A.class) { int b; } if (c > a) { int b; } char q = 'a'; } }",
            {} },
        // A method of an anonymous class may hide its members and the outer
        // method's variables; its members may not share a name.
        { "class A { int f(String a) { return new Object() { int b; int g() { int a; int b; return 0; } "
          "}.g(); } }",
            {} },
        { "class A { void f() { new Object() { int b; long b; }; } }", { "b" } },
        // An imported class used as a qualifier where a variable of its name
        // is in scope; used as a type, or before the variable, it is still the class.
        { "import com.common.CommFunc; class A { void f() { int CommFunc = 1; CommFunc.x(); } }",
            { "CommFunc" } },
        { "import com.common.CommFunc; class A { void f() { CommFunc.x(); } void g() { int CommFunc; } }",
            {} },
        { "import java.sql.Connection; class A { void f() { int Connection = 1; Connection c = null; } }",
            {} },
        // java.lang classes and classes that type a declaration need no
        // import; a variable of the class's own type still has its members.
        { "class A { void f() { int String = 1; x(String.valueOf(2)); } }", { "String" } },
        { "class A { void f() { String String = \"\"; x(String.valueOf(2)); } }", {} },
        { "class A { void f() { long Math = 1; x(Math.max(1, 2)); } void g() { Math.abs(1); } }",
            { "Math" } },
        { "class A { void f() { Foo a = null; int Foo = 1; Foo.bar(); } }", { "Foo" } },
        { "class A { void f() { int Foo = 1; Foo.bar(); } }", {} },
        // javac ends a line comment at a lone carriage return.
        { "class A { void f() { int b = 1; // note\rint b = 2; } }", { "b" } },
        // A bind whose setter does not take the type of the variable in scope.
        { "class A { void f() { int n = 1; String s = x; ps.setString(1, n); ps.setString(2, s); "
          "ps.setInt(3, "
          "n); } }",
            { "n" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(javaClashingNames(QString::fromUtf8(c.source)), c.clashing) << c.source;
}

TEST(JavaNames, AVariableHidesAFieldWhereTheTemplateReadsIt)
{
    const QString model = QStringLiteral("class A { static final String Q = \"\"; void f() {\n@f@\n"
                                         "  if (y) { g(Q); } }\n void h(String s) {\n@h@\n  g(this.Q); } }");
    const QString marked = javaMarkFieldReads(model);
    // One mark, after the read in f; the text is otherwise the template's.
    EXPECT_EQ(marked.count(QChar(1)), 1);
    EXPECT_EQ(QString(marked).remove(QChar(1)), model);
    const struct {
        const char* f;
        const char* h;
        QStringList clashing;
    } cases[] = {
        { "String Q = x; k(Q);", "", { "Q" } },
        // Out of scope at the read, or where the template reads no field.
        { "if (z) { String Q = x; k(Q); }", "String Q = s; k(Q);", {} },
        // A read by the filled-in code alone is the variable's own.
        { "", "String Q = s; k(Q); if (z) { k(Q); }", {} },
    };
    for (const auto& c : cases) {
        const std::vector<Replacement> fill { { QStringLiteral("@f@"), QString::fromUtf8(c.f) },
            { QStringLiteral("@h@"), QString::fromUtf8(c.h) } };
        EXPECT_EQ(javaClashingNames(fillText(marked, fill)), c.clashing) << c.f << " | " << c.h;
    }
}

TEST(JavaNames, ATemplateDeclaresItsImportsFieldsParametersAndLocals)
{
    const QString text
        = QStringLiteral("package com.api@java_classPath@.@tableCode_low@;\r\n"
                         "import java.sql.Connection;\r\n"
                         "@java_importDeleteWorkflow@import com.common.QzNew;\r\n"
                         "@WebServlet(\"/api/@tableCode_low@\")\r\n"
                         "public class @tableCode_big@New extends HttpServlet {\r\n"
                         "\tprivate static final long serialVersionUID = 1L;\r\n"
                         "\tprotected void doGet(HttpServletRequest request, HttpServletResponse "
                         "response) throws ServletException, IOException {\r\n"
                         "@java_request_new@\r\n"
                         "\t\tString[] cols = new String[] { @java_runParam_insert@ };\r\n"
                         "\t\tMap<String, Object> row = null;\r\n"
                         "\t\tfor (JsonElement x : rows) { }\r\n"
                         "\t\ttry { } catch (Exception e) { }\r\n"
                         "\t\treturn;\r\n"
                         "\t}\r\n"
                         "}\r\n");
    EXPECT_EQ(javaDeclaredNames(text),
        QStringList(
            { "Connection", "QzNew", "serialVersionUID", "request", "response", "cols", "row", "x", "e" }));
    // A line comment or a literal ends at a carriage return as at a line feed.
    EXPECT_EQ(
        javaDeclaredNames(QStringLiteral("class A { void f() { // a\rint b = 1; char c = '\r; int d; } }")),
        QStringList({ "b", "c", "d" }));
}
