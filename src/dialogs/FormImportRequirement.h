#pragma once

#include "dialogs/ImportFrame.h"

// "导入需求": requirement folders to any depth and their documents, each
// document's content copied to a new object. The top seven folder levels keep
// their shape; what lies deeper goes into the folder of the seventh level.
class TFormImportRequirement : public ImportFrame {
    Q_OBJECT
public:
    explicit TFormImportRequirement(QWidget* parent = nullptr);

    // The deepest level whose folders take further folders and documents.
    static constexpr int kDeepestLevel = 6;

protected:
    bool loadNodes() override;
    std::optional<int> containerStep(QTreeWidgetItem* node) override;
    void itemStep(QTreeWidgetItem* node) override;

private:
    int parentFolderId(QTreeWidgetItem* node) const;
    // Copies the parent's content object to a new object of the open project
    // and records it as the new document's content.
    void copyContent(const QString& content, const QString& newRequirementId);
};
