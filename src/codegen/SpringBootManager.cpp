/*
 * Copies the shared base templates into the one Spring Boot tree, renames them for the current
 * table, then lays the table's own template folder over them. FFileList carries the resulting
 * paths on to FillTableFiles(), and is worked out from the template side because the target also
 * holds earlier tables' output.
 */
#include "codegen/SpringBootManager.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace {

// Where the files of `source` land when it is copied into `target`.
QStringList copiedPaths(TSpringManager& manager, const QString& source, const QString& target)
{
    // The target is joined as it stands, so it must end in a slash: "src/A.java" under the source
    // becomes target + "src/A.java".
    QStringList files;
    manager.CollectFiles(files, source, QStringLiteral(".*"));
    const QDir from(source);
    for (QString& file : files)
        file = target + from.relativeFilePath(file);
    return files;
}

} // namespace

TSpringBootManager::TSpringBootManager()
    : TSpringManager(SpringKind::Boot, QStringLiteral("springboot"))
{
}

bool TSpringBootManager::CopyModelFolder(const QString& source, const QString& target)
{
    if (!checkModelFolder(source))
        return false;
    if (!QFileInfo(source).isReadable())
        return false;
    // A file that cannot be copied is passed over.
    copyTree(source, target);
    return true;
}

bool TSpringBootManager::PrepareTableFiles()
{
    const QString base = FModelPath + QStringLiteral("base");
    FFileList.clear();
    if (CopyModelFolder(base, FTargetFilePath)) {
        // A file that failed to copy must not reach renameBaseFiles(), which throws when a rename
        // fails.
        for (const QString& file : copiedPaths(*this, base, FTargetFilePath))
            if (QFileInfo::exists(file))
                FFileList.append(file);
        renameBaseFiles(FFileList);
    }
    if (FTableCode_low.isEmpty())
        return true;
    const QString overlay = FModelPath + FTableCode_low;
    if (QDir(overlay).exists() && CopyModelFolder(overlay, FTargetFilePath)) {
        // An overlay file that landed on a renamed base file is already listed.
        for (const QString& file : copiedPaths(*this, overlay, FTargetFilePath))
            if (QFileInfo::exists(file) && !FFileList.contains(file))
                FFileList.append(file);
    }
    return true;
}

TSpringBootManager* SpringBootManager()
{
    // Freed with the other statics at program end.
    static std::unique_ptr<TSpringBootManager> instance;
    if (!instance)
        instance = std::make_unique<TSpringBootManager>();
    return instance.get();
}
