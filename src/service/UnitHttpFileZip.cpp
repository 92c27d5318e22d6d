// The zip routines of TFormHttpFile, on minizip.
#include "service/UnitHttpFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <memory>
#include <vector>

namespace {
// Entry names are encoded with toUtf8(), and openEntry passes this flag so that readers decode
// them the same way.
constexpr uLong kUtf8NamesFlag = 0x800; // general purpose bit 11: names are UTF-8
// The high byte of the "made by" field names the host system, so 3 << 8 = 768 means Unix with a
// low byte of zero.
constexpr uLong kMadeByUnix = 3 << 8;
constexpr int kChunk = 64 * 1024;

// The archive comment travels with the handle because minizip takes it only at zipClose. A handle
// dropped on an early exit is therefore still closed with its comment.
struct ZipCloser {
    QByteArray comment;
    void operator()(void* z) const { zipClose(z, comment.isEmpty() ? nullptr : comment.constData()); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

struct UnzCloser {
    void operator()(void* u) const { unzClose(u); }
};
using UnzHandle = std::unique_ptr<void, UnzCloser>;

// minizip counts months from 0 while QDate counts from 1, so March (3) is stored as 2; days and
// the full year go in unchanged.
zip_fileinfo fileInfo(const QDateTime& modified)
{
    zip_fileinfo info {};
    const QDate d = modified.date();
    const QTime t = modified.time();
    info.tmz_date.tm_year = static_cast<uInt>(d.year());
    info.tmz_date.tm_mon = static_cast<uInt>(d.month() - 1);
    info.tmz_date.tm_mday = static_cast<uInt>(d.day());
    info.tmz_date.tm_hour = static_cast<uInt>(t.hour());
    info.tmz_date.tm_min = static_cast<uInt>(t.minute());
    info.tmz_date.tm_sec = static_cast<uInt>(t.second());
    return info;
}

// On success the entry stays open, and the caller must close it with zipCloseFileInZip before
// opening another. The final 1 enables zip64, which entries of 4 GB or more need.
bool openEntry(void* z, const QString& name, const QDateTime& modified)
{
    const zip_fileinfo info = fileInfo(modified);
    const QByteArray utf8 = name.toUtf8();
    return zipOpenNewFileInZip4_64(z, utf8.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
               Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
               kMadeByUnix, kUtf8NamesFlag, 1)
        == ZIP_OK;
}

// Adds the file at `path` to the open archive as `name`.
bool addFile(void* z, const QString& path, const QString& name)
{
    QFile in(path);
    // The source is opened before the entry, so an unreadable file adds nothing to the archive.
    if (!in.open(QIODevice::ReadOnly))
        return false;
    if (!openEntry(z, name, QFileInfo(path).lastModified()))
        return false;
    bool ok = true;
    QByteArray buf(kChunk, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(buf.data(), buf.size());
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // n is at most kChunk (65536), so the narrowing cast loses nothing.
        if (zipWriteInFileInZip(z, buf.constData(), static_cast<unsigned>(n)) != ZIP_OK) {
            ok = false;
            break;
        }
    }
    // The close stands first in the expression so that it also runs after a failed read or write.
    return zipCloseFileInZip(z) == ZIP_OK && ok;
}

// The name must end in "/", since that is what marks an entry without data as a folder.
bool addDirectory(void* z, const QString& name, const QDateTime& modified)
{
    if (!openEntry(z, name, modified))
        return false;
    return zipCloseFileInZip(z) == ZIP_OK;
}

ZipHandle createArchive(const QString& path, const QString& comment = {})
{
    void* z = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    return ZipHandle(z, ZipCloser { comment.toUtf8() });
}

// Closing writes the central directory, so its result decides whether the archive is usable. The
// deleter would discard that result; releasing the handle first prevents a second close.
bool closeArchive(ZipHandle& z)
{
    void* raw = z.release();
    const QByteArray comment = z.get_deleter().comment;
    return zipClose(raw, comment.isEmpty() ? nullptr : comment.constData()) == ZIP_OK;
}

// Where the entry `name` lands under `root`, or "" when it would land outside
// it (an absolute name, a drive letter or ".." parts that climb out).
QString safeTarget(const QString& root, QString name)
{
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || (name.size() >= 2 && name.at(1) == ':'))
        return {};
    // With root "/out", "a/../b" becomes "/out/b" and is kept, while "a/../../x" becomes "/x" and
    // is refused below.
    const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
    // The added slash matters: without it "../outer/x" would give "/outer/x", which also starts
    // with "/out".
    if (!target.startsWith(root + QLatin1Char('/')))
        return {};
    return target;
}

struct Entry {
    QString target;
    bool directory = false;
};

// Works on the entry the archive is currently positioned at, so the caller must move there first.
bool extractCurrent(void* u, const QString& target)
{
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    if (unzOpenCurrentFile(u) != UNZ_OK)
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // extraction leaves an existing file as it was.
    QSaveFile out(target);
    bool ok = out.open(QIODevice::WriteOnly);
    QByteArray buf(kChunk, Qt::Uninitialized);
    while (ok) {
        const int n = unzReadCurrentFile(u, buf.data(), static_cast<unsigned>(buf.size()));
        if (n < 0)
            ok = false;
        else if (n == 0)
            break;
        else
            ok = out.write(buf.constData(), n) == n;
    }
    // A failed CRC check shows up on close.
    ok = unzCloseCurrentFile(u) == UNZ_OK && ok;
    return ok && out.commit();
}
} // namespace

bool TFormHttpFile::zip(const QString& ZipFile, const QString& UnzipDir, const QString& sZipComment)
{
    QString dir = UnzipDir;
    if (dir.endsWith(QLatin1Char('\\')) || dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    if (!QFileInfo(dir).isDir())
        return false;
    const QDir root(dir);
    ZipHandle z = createArchive(ZipFile, sZipComment);
    if (!z)
        return false;
    bool ok = true;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
        QDirIterator::Subdirectories);
    while (ok && it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // Names are stored relative to the packed folder: "/data/in/a/b.txt" under "/data/in"
        // becomes "a/b.txt".
        const QString name = root.relativeFilePath(path);
        if (info.isDir()) {
            // Only empty folders need an entry of their own.
            if (QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                ok = addDirectory(z.get(), name + QLatin1Char('/'), info.lastModified());
        } else {
            ok = addFile(z.get(), path, name);
        }
    }
    // The archive is closed even after a failure, because the file must be released before the
    // partial result is removed.
    ok = closeArchive(z) && ok;
    if (!ok)
        QFile::remove(ZipFile);
    return ok;
}

bool TFormHttpFile::zipFile(const QString& ZipFile, const QString& UnzipFile, const QString& sPassword)
{
    Q_UNUSED(sPassword);
    if (!QFileInfo(UnzipFile).isFile())
        return false;
    ZipHandle z = createArchive(ZipFile);
    if (!z)
        return false;
    bool ok = addFile(z.get(), UnzipFile, QFileInfo(UnzipFile).fileName());
    ok = closeArchive(z) && ok;
    if (!ok)
        QFile::remove(ZipFile);
    return ok;
}

bool TFormHttpFile::upzipFile(const QString& ZipFile, const QString& UnzipDir, const QString& sPassword)
{
    Q_UNUSED(sPassword);
    UnzHandle u(unzOpen64(QFile::encodeName(ZipFile).constData()));
    if (!u)
        return false;
    const QString root = QDir::cleanPath(QDir(UnzipDir).absolutePath());

    // Every name is checked before anything is written, so an archive with an
    // entry that climbs out of the folder leaves no trace.
    std::vector<Entry> entries;
    for (int rc = unzGoToFirstFile(u.get()); rc != UNZ_END_OF_LIST_OF_FILE; rc = unzGoToNextFile(u.get())) {
        if (rc != UNZ_OK)
            return false;
        unz_file_info64 info {};
        char name[4096];
        if (unzGetCurrentFileInfo64(u.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
            return false;
        // A name that fills the buffer would be cut off and unterminated, so 4095 bytes is the
        // longest accepted.
        if (info.size_filename >= sizeof name)
            return false;
        const QString entryName = QString::fromUtf8(name, static_cast<qsizetype>(info.size_filename));
        const QString target = safeTarget(root, entryName);
        if (target.isEmpty())
            return false;
        entries.push_back(
            { target, entryName.endsWith(QLatin1Char('/')) || entryName.endsWith(QLatin1Char('\\')) });
    }

    if (!QDir().mkpath(root))
        return false;
    std::size_t i = 0;
    // Both passes walk the archive in the same order, which is what lets i pair each entry with
    // its checked target.
    for (int rc = unzGoToFirstFile(u.get()); rc == UNZ_OK; rc = unzGoToNextFile(u.get()), ++i) {
        const Entry& e = entries.at(i);
        const bool ok = e.directory ? QDir().mkpath(e.target) : extractCurrent(u.get(), e.target);
        if (!ok)
            return false;
    }
    // The loop stops on an error as well as at the end. If moving on fails after 3 of 5 entries, i
    // is 3 and the result is false.
    return i == entries.size();
}
