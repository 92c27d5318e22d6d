/*
 * Builds one Spring Cloud tree per table from the base templates and an optional overlay, then
 * lists the files found there for FillTableFiles().
 */
#include "codegen/SpringCloudManager.h"

#include <QDir>

#include <memory>

TSpringCloudManager::TSpringCloudManager()
    : TSpringManager(SpringKind::Cloud, QStringLiteral("springcloud"))
{
}

bool TSpringCloudManager::CopyModelFolder(const QString& source, const QString& target)
{
    if (!checkModelFolder(source))
        return false;
    return copyTree(source, target);
}

bool TSpringCloudManager::PrepareTableFiles()
{
    const QString out = FTargetFilePath + FTableCode_low;
    CopyModelFolder(FModelPath + QStringLiteral("base"), out);
    FFileList.clear();
    CollectFiles(FFileList, out, QStringLiteral(".*"));
    renameBaseFiles(FFileList);
    // With an empty code the overlay path would be the whole model folder.
    if (FTableCode_low.isEmpty())
        return true;
    const QString overlay = FModelPath + FTableCode_low;
    // Tested first because CopyModelFolder() shows a message for a missing folder.
    if (QDir(overlay).exists()) {
        CopyModelFolder(overlay, out);
        // Listed afresh to take in files the overlay added; these come after the renaming, so a
        // "base" in their names stays.
        FFileList.clear();
        CollectFiles(FFileList, out, QStringLiteral(".*"));
    }
    return true;
}

TSpringCloudManager* SpringCloudManager()
{
    // Freed with the other statics at program end.
    static std::unique_ptr<TSpringCloudManager> instance;
    if (!instance)
        instance = std::make_unique<TSpringCloudManager>();
    return instance.get();
}
