// The zip routines of the cloud-transfer class.
#include "common/TestSupport.h"
#include "service/UnitHttpFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

// Creates the parent folders first, since opening a QFile for writing does not make them. A failed
// ASSERT returns only from this helper: the failure is recorded, but the calling test runs on.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The marker text keeps an absent file apart from an empty one. With an empty result for both, an
// empty.bin that was never extracted would still match its source.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file and folder under `root`, relative, sorted.
QStringList tree(const QString& root)
{
    QStringList out;
    // Folders are listed as well as files, so an empty folder counts when two trees are compared.
    QDirIterator it(
        root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, so without the sort equal trees could compare as different.
    out.sort();
    return out;
}

// An archive holding the given entries, written with minizip directly.
void rawArchive(const QString& path, const QList<QPair<QByteArray, QByteArray>>& entries)
{
    zipFile z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : entries) {
        zip_fileinfo info {};
        // minizip stores the name as given, which lets a test build entries with "..", a leading
        // slash or a drive letter.
        ASSERT_EQ(zipOpenNewFileInZip64(z, name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                      Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0),
            ZIP_OK);
        zipWriteInFileInZip(z, bytes.constData(), static_cast<unsigned>(bytes.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
}

} // namespace

TEST(CloudZip, FolderRoundTripKeepsNamesBytesAndComment)
{
    QTemporaryDir tmp;
    const QString src = tmp.filePath(QStringLiteral("src"));
    // Steps of 7 modulo 256 run through all byte values, NUL, CR and LF included, and 70000 bytes
    // are more than 64 KiB.
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(static_cast<char>((i * 7) % 256));
    write(src + "/a.txt", "alpha\r\n");
    write(src + "/sub/需求.rvf", binary);
    write(src + "/sub/deeper/empty.bin", "");
    // No file lies in this folder, so it comes back only if the archive carries an entry for the
    // folder itself.
    QDir().mkpath(src + "/emptyfolder");

    const QString archive = tmp.filePath(QStringLiteral("out.zip"));
    ASSERT_TRUE(TFormHttpFile::zip(archive, src + "/", QStringLiteral("说明 comment")));

    unzFile u = unzOpen64(QFile::encodeName(archive).constData());
    ASSERT_NE(u, nullptr);
    char comment[256] = {};
    // The call returns the number of bytes copied, 0 for no comment and a negative value on error.
    ASSERT_GT(unzGetGlobalComment(u, comment, sizeof comment), 0);
    EXPECT_EQ(QString::fromUtf8(comment), "说明 comment");
    unzClose(u);

    // Neither dst nor new exists yet, so extraction has to create both levels.
    const QString dst = tmp.filePath(QStringLiteral("dst/new"));
    ASSERT_TRUE(TFormHttpFile::upzipFile(archive, dst, QString()));
    EXPECT_EQ(tree(dst), tree(src));
    for (const char* name : { "/a.txt", "/sub/需求.rvf", "/sub/deeper/empty.bin" })
        EXPECT_EQ(readFile(dst + QString::fromUtf8(name)), readFile(src + QString::fromUtf8(name))) << name;
}

TEST(CloudZip, SingleFileUnderItsBareName)
{
    QTemporaryDir tmp;
    // The length is passed because the data starts with a NUL, at which a plain C string would
    // end.
    write(tmp.filePath("in/doc.bin"), QByteArray("\x00\x01\x02", 3));
    const QString archive = tmp.filePath(QStringLiteral("one.zip"));
    ASSERT_TRUE(TFormHttpFile::zipFile(archive, tmp.filePath("in/doc.bin"), QStringLiteral("ignored")));
    ASSERT_TRUE(TFormHttpFile::upzipFile(archive, tmp.filePath("out"), QString()));
    EXPECT_EQ(tree(tmp.filePath("out")), QStringList({ "doc.bin" }));
    EXPECT_EQ(readFile(tmp.filePath("out/doc.bin")), QByteArray("\x00\x01\x02", 3));
}

TEST(CloudZip, RefusesWhatItCannotDo)
{
    QTemporaryDir tmp;
    write(tmp.filePath("not.zip"), "plain text, no archive");
    EXPECT_FALSE(TFormHttpFile::upzipFile(tmp.filePath("not.zip"), tmp.filePath("out1"), QString()));
    EXPECT_FALSE(TFormHttpFile::upzipFile(tmp.filePath("absent.zip"), tmp.filePath("out1"), QString()));
    EXPECT_FALSE(TFormHttpFile::zip(tmp.filePath("a.zip"), tmp.filePath("no-such-folder"), QString()));
    // A refused call must not leave an empty archive behind either.
    EXPECT_FALSE(QFile::exists(tmp.filePath("a.zip")));
    EXPECT_FALSE(TFormHttpFile::zipFile(tmp.filePath("b.zip"), tmp.filePath("no-such-file"), QString()));
    EXPECT_FALSE(QFile::exists(tmp.filePath("b.zip")));
}

TEST(CloudZip, RefusesEntriesOutsideTheTargetFolder)
{
    // The second name enters sub, climbs back to the target and then climbs out of it. The
    // backslash and drive forms must be refused even where they are legal file name characters.
    const char* escapes[]
        = { "../evil.txt", "sub/../../evil.txt", "/tmp/evil.txt", "..\\evil.txt", "C:/evil.txt" };
    for (const char* name : escapes) {
        QTemporaryDir tmp;
        const QString archive = tmp.filePath(QStringLiteral("bad.zip"));
        // The harmless entry comes first, so checking each name just before writing it would
        // already have left good.txt. The whole list has to be checked before anything is written.
        rawArchive(archive, { { "good.txt", "fine" }, { name, "evil" } });
        EXPECT_FALSE(TFormHttpFile::upzipFile(archive, tmp.filePath("target"), QString())) << name;
        EXPECT_EQ(tree(tmp.path()), QStringList({ "bad.zip" })) << name; // nothing written anywhere
    }
    QTemporaryDir tmp;
    const QString archive = tmp.filePath(QStringLiteral("ok.zip"));
    // A ".." alone is no reason to refuse: this path resolves to inside.txt within the target.
    rawArchive(archive, { { "sub/../inside.txt", "in" } });
    ASSERT_TRUE(TFormHttpFile::upzipFile(archive, tmp.filePath("target"), QString()));
    EXPECT_EQ(readFile(tmp.filePath("target/inside.txt")), "in");
}
