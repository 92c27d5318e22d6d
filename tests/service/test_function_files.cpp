/*
 * Exercises the file, folder and stream helpers against real temporary folders and in-memory
 * buffers. Files are read as UTF-8 lines, either into a list or as one text with CRLF ends. The
 * folder tests build a tree, delete it or its contents, and list what remains, with care for
 * protected folders, read-only files and links. The stream tests place the read position at the
 * end first, because the helpers must rewind. One test changes the process's working folder and
 * HOME and has to put both back for the tests that follow.
 */
#include "common/TestSupport.h"
#include "service/UnitFunction.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
TFormFunction filesFn;

// Makes missing parent folders, so a test can lay out a nested tree just by naming its files.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Every entry under `root`, relative and sorted, links not followed.
QStringList fileTree(const QString& root)
{
    QStringList out;
    const QDir dir(root);
    // System is included so that broken links are listed too; Qt leaves them out otherwise.
    for (const QFileInfo& e : dir.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        out << e.fileName();
        // isDir() is also true for a link to a folder. Without the second test the listing would
        // walk through the link into a foreign tree, or round in circles.
        if (e.isDir() && !e.isSymLink())
            for (const QString& sub : fileTree(e.filePath()))
                out << e.fileName() + "/" + sub;
    }
    return out;
}
} // namespace

TEST(FunctionFiles, ReadsUtf8LinesWithoutLineEnds)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
        QString text;
    };
    const QString bom(QChar(0xFEFF));
    const QString bad(QChar(QChar::ReplacementCharacter));
    // A final line end opens no further line, so "a\r\nb\r\n" gives two lines and "\n\n" two empty
    // ones. The joined text ends each line with CRLF, the last one included, even if the file had
    // no end there. The cut-off character leaves two bytes, and each becomes one replacement
    // character.
    const Case cases[] = {
        { "a\nb", { "a", "b" }, "a\r\nb\r\n" },
        { "a\r\nb\r\n", { "a", "b" }, "a\r\nb\r\n" },
        { "", {}, "" },
        { "\n\n", { "", "" }, "\r\n\r\n" },
        { "a\rb\n", { "a\rb" }, "a\rb\r\n" }, // a lone CR is no line end
        { "\xEF\xBB\xBFx\ny", { bom + "x", "y" }, bom + "x\r\ny\r\n" },
        { "\xE4\xB8\xAD\xE6\x96\x87\n", { QString::fromUtf8("中文") }, QString::fromUtf8("中文\r\n") },
        // A character cut off at the end of the file is marked, not dropped.
        { "x\n\xE4\xB8", { "x", bad + bad }, "x\r\n" + bad + bad + "\r\n" },
    };
    QTemporaryDir tmp;
    const QString path = tmp.filePath("f.txt");
    for (const Case& c : cases) {
        writeFile(path, c.bytes);
        // The old entry must vanish: the list is replaced, not appended to.
        QStringList lines { "stale" };
        filesFn.readFileToList(lines, path);
        EXPECT_EQ(lines, c.lines) << c.bytes.toStdString();
        EXPECT_EQ(filesFn.getStrFromFile(path), c.text) << c.bytes.toStdString();
    }
}

TEST(FunctionFiles, UnreadableFileRaisesOrGivesEmptyText)
{
    QTemporaryDir tmp;
    // The second path is a folder, which exists but cannot be read as a file; it has to behave
    // like the missing one.
    for (const QString& path : { tmp.filePath("missing.txt"), tmp.path() }) {
        QStringList lines { "stale" };
        EXPECT_THROW(filesFn.readFileToList(lines, path), std::runtime_error) << path.toStdString();
        // The list is emptied although the call throws, so a caller that catches the error does
        // not go on with old lines.
        EXPECT_TRUE(lines.isEmpty());
        EXPECT_EQ(filesFn.getStrFromFile(path), "");
    }
}

TEST(FunctionFiles, EmptiesFolderAndKeepsIt)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("out");
    writeFile(dir + "/a.txt", "a");
    writeFile(dir + "/.hidden", "h");
    writeFile(dir + "/sub/b.txt", "b");
    writeFile(dir + "/sub/deeper/c.txt", "c");

    filesFn.DeleteDirFile(dir + "/"); // a trailing separator is fine too
    EXPECT_TRUE(QFileInfo(dir).isDir());
    EXPECT_EQ(fileTree(dir), QStringList());

    filesFn.DeleteDirFile(tmp.filePath("missing")); // nothing to do, nothing created
    EXPECT_FALSE(QFileInfo::exists(tmp.filePath("missing")));

    // Unlike the call above, this one removes the folder itself as well.
    filesFn.DeleteDir(dir);
    EXPECT_FALSE(QFileInfo::exists(dir));
}

TEST(FunctionFiles, TheWorkingHomeAndRootFoldersAreNeverEmptied)
{
    QTemporaryDir work;
    QTemporaryDir home;
    writeFile(work.filePath("marker"), "m");
    writeFile(home.filePath("marker"), "m");
    writeFile(home.filePath("sub/x"), "x");
    // Protection has to look at where a path leads, not at how it is spelled; these two links
    // reach the home and root folders under other names.
    ASSERT_TRUE(QFile::link(home.path(), work.filePath("homelink")));
    ASSERT_TRUE(QFile::link("/", work.filePath("rootlink")));

    const QString oldWorking = QDir::currentPath();
    const QByteArray oldHome = qgetenv("HOME");
    ASSERT_TRUE(QDir::setCurrent(work.path()));
    // On Unix QDir::homePath() reads HOME, so from here on the temporary folder is the home that
    // the helpers see. The next line confirms it, on canonical paths because the temporary folder
    // may itself be reached through a link.
    qputenv("HOME", home.path().toLocal8Bit());
    EXPECT_EQ(QFileInfo(QDir::homePath()).canonicalFilePath(), QFileInfo(home.path()).canonicalFilePath());

    // For Qt an empty path means the working folder, so QString() would hit the marker in work.
    // "sub/.." resolves to home only because sub was created above.
    for (const QString& path :
        { QString(), home.path(), home.path() + "/", home.filePath("sub/.."), work.filePath("homelink") }) {
        filesFn.DeleteDirFile(path);
        filesFn.DeleteDir(path);
        EXPECT_TRUE(QFileInfo::exists(work.filePath("marker"))) << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(home.filePath("marker"))) << path.toStdString();
    }
    // The root is only asked about: a fault here must not empty the machine.
    for (const QString& path : { QString("/"), QString("/tmp/.."), work.filePath("rootlink") })
        EXPECT_TRUE(TFormFunction::isProtectedFolder(path)) << path.toStdString();
    EXPECT_FALSE(TFormFunction::isProtectedFolder(home.filePath("sub")));

    qputenv("HOME", oldHome);
    QDir::setCurrent(oldWorking);
    // An ordinary folder below them is still emptied.
    filesFn.DeleteDirFile(home.filePath("sub"));
    // sub itself stays and only its file x is gone, which shows that protection covers the home
    // folder but not what lies below it.
    EXPECT_EQ(fileTree(home.path()), (QStringList { "marker", "sub" }));
}

TEST(FunctionFiles, ReadOnlyFilesSurvive)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("work");
    writeFile(dir + "/keep.txt", "k");
    writeFile(dir + "/go.txt", "g");
    writeFile(dir + "/sub/keep2.txt", "k");
    writeFile(dir + "/sub/go2.txt", "g");
    writeFile(dir + "/empty/go3.txt", "g");
    // On Unix, whether a file can be deleted depends on its folder's permissions, not its own. The
    // helper therefore has to look at the write permission itself; the system would let these
    // files go.
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(dir + "/keep.txt", readOnly));
    ASSERT_TRUE(QFile::setPermissions(dir + "/sub/keep2.txt", readOnly));

    filesFn.DeleteDir(dir);
    // Folders on the way to a kept file stay, so sub survives with keep2.txt, while the folder
    // named empty goes once go3.txt is deleted.
    EXPECT_EQ(fileTree(dir), (QStringList { "keep.txt", "sub", "sub/keep2.txt" }));

    // Let the temporary folder clean up after itself.
    QFile::setPermissions(dir + "/keep.txt", readOnly | QFile::WriteOwner);
    QFile::setPermissions(dir + "/sub/keep2.txt", readOnly | QFile::WriteOwner);
}

TEST(FunctionFiles, LinksAreRemovedNotFollowed)
{
    QTemporaryDir tmp;
    const QString dir = tmp.filePath("work");
    const QString outside = tmp.filePath("outside");
    writeFile(outside + "/precious.txt", "p");
    writeFile(dir + "/own.txt", "o");
    QDir().mkpath(dir);
    ASSERT_TRUE(QFile::link(outside, dir + "/folderlink"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", dir + "/filelink"));
    // exists() is false for a link whose target is missing. A deletion that asks it first would
    // skip this entry, and the folder could then not be removed.
    ASSERT_TRUE(QFile::link(tmp.filePath("nowhere"), dir + "/broken"));

    filesFn.DeleteDir(dir);
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_EQ(fileTree(outside), QStringList { "precious.txt" });
}

TEST(FunctionFiles, StreamToStringReadsFromTheStart)
{
    struct Case {
        QByteArray bytes;
        QStringConverter::Encoding encoding;
        QString text;
    };
    // The literal after \xFF is split because the b would otherwise be read as another hex digit.
    // The UTF-16 case passes its length, 4, as its bytes contain NULs.
    const Case cases[] = {
        { "{\"code\":\"0\"}", QStringConverter::Utf8, "{\"code\":\"0\"}" },
        { "\xE4\xB8\xAD", QStringConverter::Utf8, QString::fromUtf8("中") },
        { "a\xFF"
          "b",
            QStringConverter::Utf8, QString("a") + QChar(QChar::ReplacementCharacter) + "b" },
        { "a\xE4\xB8", QStringConverter::Utf8,
            QString("a") + QChar(QChar::ReplacementCharacter) + QChar(QChar::ReplacementCharacter) },
        { QByteArray("a\0b\0", 4), QStringConverter::Utf16LE, "ab" },
        { "", QStringConverter::Utf8, "" },
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        // At the end of the buffer a plain readAll() would return nothing, so the expected text
        // appears only if the helper goes back to the start.
        buffer.seek(buffer.size());
        EXPECT_EQ(filesFn.StreamToString(buffer, c.encoding), c.text) << c.bytes.toStdString();
    }
}

TEST(FunctionFiles, LoadStreamShowsHtmlInItsCharset)
{
    struct Case {
        QByteArray bytes;
        const char* expected; // UTF-8
    };
    // The cases cover UTF-8 without a declaration, both spellings of the meta charset, and a
    // byte-order mark. The last one is UTF-16LE: FF FE, then two bytes per character, so "-N" is
    // 2D 4E, the character U+4E2D.
    const Case cases[] = {
        { "<html><body><p>\xE4\xB8\xAD\xE6\x96\x87</p></body></html>", "中文" },
        { "<html><head><meta charset=\"gbk\"></head><body>\xD6\xD0\xCE\xC4</body></html>", "中文" },
        { "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=GB2312\"></head>"
          "<body>\xCA\xFD\xBE\xDD</body></html>",
            "数据" },
        { QByteArray("\xFF\xFE<\0p\0>\0-N\x87"
                     "e<\0/\0p\0>\0",
              20),
            "中文" },
    };
    QTextBrowser browser;
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        buffer.seek(buffer.size());
        filesFn.LoadStream(&browser, buffer);
        EXPECT_EQ(browser.toPlainText(), QString::fromUtf8(c.expected)) << c.bytes.toStdString();
    }

    // A stream that cannot be read leaves a blank page, not the previous one.
    QBuffer closed;
    filesFn.LoadStream(&browser, closed);
    EXPECT_EQ(browser.toPlainText(), "");
    // Without a browser the call just has to return; there is nothing to compare.
    filesFn.LoadStream(nullptr, closed);
}
