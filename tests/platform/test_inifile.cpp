/*
 * Checks reading and writing of INI files against exact bytes on disk. Each test works on a path
 * in its own temporary folder: it writes raw content or starts with no file, goes through IniFile,
 * and compares either the values read or the whole file. Together the tests fix these rules: reads
 * follow the file's current content, writes change only the line concerned, and names or values
 * that could be mistaken for other lines are refused or flattened.
 */
#include "common/TestSupport.h"
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that can't be opened apart from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Must stay declared after dir, because members are initialized in that order and this one
    // uses dir.
    QString path = dir.filePath("configproject.ini");
};

} // namespace

TEST_F(IniFileTest, ReadsValuesAsWritten)
{
    // The sample holds deliberate duplicates: ip appears twice under System, where the first one
    // counts, and a second [system] section follows, whose keys are ignored.
    writeAll(path,
        "; settings\r\n"
        "[Other]\r\n"
        "ip=other\r\n"
        "[ System ]\r\n"
        "  IP  =  10.0.0.1  \r\n"
        "Port=8080\r\n"
        "postip=a,b, c\r\n"
        "user=\xE5\xBC\xA0\xE4\xB8\x89\r\n"
        "url=http://h/?a=1&b=2\r\n"
        "empty=\r\n"
        "quoted=\"x\"\r\n"
        "noequals\r\n"
        "ip=second\r\n"
        "[system]\r\n"
        "late=1\r\n");
    const IniFile ini(path);
    struct Case {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        { "System", "ip", "  10.0.0.1  " }, // blanks around names removed, the value raw
        { "SYSTEM", "port", "8080" }, // names compared without case
        { "System", "postip", "a,b, c" }, // commas stay in one text
        { "System", "user", u"张三"_qs }, // UTF-8
        { "System", "url", "http://h/?a=1&b=2" }, // text after the first "="
        { "System", "empty", "" },
        { "System", "quoted", "\"x\"" },
        { "Other", "ip", "other" },
        { "System", "noequals", "<def>" },
        { "System", "late", "<def>" }, // a repeated section is not read
        { "Missing", "ip", "<def>" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readString(c.section, c.key, "<def>"), c.expected) << c.section << "/" << c.key;
    // A key with an empty value exists, whereas a line without "=" is no key at all.
    EXPECT_TRUE(ini.valueExists("system", "EMPTY"));
    EXPECT_FALSE(ini.valueExists("System", "noequals"));
    EXPECT_FALSE(ini.valueExists("System", "late"));
}

TEST_F(IniFileTest, ReadsIntegersOrTheDefault)
{
    // 2147483648 is one more than a 32-bit int can hold, so it gives the default instead of
    // wrapping. Blanks around a number are accepted, as in " -12 ", but trailing letters,
    // fractions and "$" hex are not.
    writeAll(path,
        "[System]\nlasttab=3\nneg= -12 \nplus=+7\nbig=2147483648\nword=abc\nhex=$1F\nmixed=3a\n"
        "blank=\nfloat=1.5\n");
    const IniFile ini(path);
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        { "lasttab", 3 },
        { "neg", -12 },
        { "plus", 7 },
        { "big", -1 },
        { "word", -1 },
        { "hex", -1 },
        { "mixed", -1 },
        { "blank", -1 },
        { "float", -1 },
        { "missing", -1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.readInteger("System", c.key, -1), c.expected) << c.key;
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsCreatedOnFirstWrite)
{
    IniFile ini(path);
    EXPECT_EQ(ini.readString("System", "user"), QString());
    EXPECT_EQ(ini.readString("System", "appterminal", "0"), "0");
    EXPECT_FALSE(ini.valueExists("System", "version"));
    // Reading must leave no file behind; only the first write creates it.
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(ini.writeString("System", "version", "5.3.6"));
    ASSERT_TRUE(ini.writeInteger("System", "lasttab", 4));
    EXPECT_EQ(readAll(path), "[System]\nversion=5.3.6\nlasttab=4\n");
    EXPECT_EQ(ini.readInteger("System", "lasttab", 0), 4);
}

TEST_F(IniFileTest, WritesKeepEveryOtherLine)
{
    // The file starts with a UTF-8 byte order mark and uses CRLF line ends. Both must survive, and
    // the added lines must end in CRLF as well.
    writeAll(path,
        "\xEF\xBB\xBF; kept comment\r\n"
        "[system]\r\n"
        "User = old\r\n"
        "; between\r\n"
        "unknown=1\r\n"
        "\r\n"
        "[Other]\r\n"
        "x=y\r\n");
    IniFile ini(path);
    // The whole line is rewritten with the caller's spelling of the key, so "User = old" becomes
    // "user=new name".
    ASSERT_TRUE(ini.writeString("System", "user", "new name")); // replaced where it stands
    // The new key goes after unknown=1 and before the blank line, which keeps the gap between the
    // sections.
    ASSERT_TRUE(ini.writeString("SYSTEM", "version", "5.3.6")); // after the section's last key
    ASSERT_TRUE(ini.writeString("Other", "x", "z"));
    ASSERT_TRUE(ini.writeString("Third", "k", "v")); // new section at the end
    EXPECT_EQ(readAll(path),
        "\xEF\xBB\xBF; kept comment\r\n"
        "[system]\r\n"
        "user=new name\r\n"
        "; between\r\n"
        "unknown=1\r\n"
        "version=5.3.6\r\n"
        "\r\n"
        "[Other]\r\n"
        "x=z\r\n"
        "[Third]\r\n"
        "k=v\r\n");
}

TEST_F(IniFileTest, WritesSeenByAFreshReadAndByOtherInstances)
{
    IniFile writer(path);
    const IniFile reader(path);
    ASSERT_TRUE(writer.writeString("System", "postipindex", "1"));
    EXPECT_EQ(reader.readInteger("System", "postipindex", -1), 1);
    // The file is replaced behind both objects, so a reader holding on to earlier content would
    // still answer 1.
    writeAll(path, "[System]\npostipindex=2\n"); // edited by hand while running
    EXPECT_EQ(reader.readInteger("System", "postipindex", -1), 2);
    ASSERT_TRUE(writer.writeString("System", "createpagepath", u"/home/用户/页面"_qs));
    EXPECT_EQ(reader.readString("System", "createpagepath"), u"/home/用户/页面"_qs);
}

TEST_F(IniFileTest, LineBreaksInAValueCannotForgeLines)
{
    IniFile ini(path);
    // Each line break, CRLF included, becomes a single blank, so the text remains one value and
    // creates neither a section nor a key.
    ASSERT_TRUE(ini.writeString("System", "user", "a\r\n[Evil]\nip=1"));
    EXPECT_EQ(ini.readString("System", "user"), "a [Evil] ip=1");
    EXPECT_FALSE(ini.valueExists("Evil", "ip"));
    EXPECT_FALSE(ini.valueExists("System", "ip"));
}

TEST_F(IniFileTest, RefusesNamesThatWouldReadBackAsOtherLines)
{
    IniFile ini(path);
    // Written out, "a=b" would split at its first "=", "[x]" would open a section, ";c" would be a
    // comment and "a\nb" would break into two lines. Blank names would be trimmed to nothing.
    for (const char* key : { "", "  ", "a=b", "[x]", ";c", "a\nb" })
        EXPECT_FALSE(ini.writeString("System", key, "v")) << key;
    EXPECT_FALSE(ini.writeString("a]b", "k", "v"));
    // Refused writes don't even create the file.
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(IniFileTest, WriteFailsWhenTheFolderIsMissingAndLeavesNothing)
{
    IniFile ini(dir.filePath("no/such/folder/configproject.ini"));
    EXPECT_FALSE(ini.writeString("System", "lasttab", "1"));
    // The missing parent folders are not created on the way to the failure.
    EXPECT_FALSE(QDir(dir.filePath("no")).exists());
}
