#pragma once

#include "dialogs/ImportFrame.h"

// "导入接口": interface folders of two levels and their interfaces, each with
// all its parameters.
class TFormImportInterface : public ImportFrame {
    Q_OBJECT
public:
    explicit TFormImportInterface(QWidget* parent = nullptr);

protected:
    bool loadNodes() override;
    std::optional<int> containerStep(QTreeWidgetItem* node) override;
    void itemStep(QTreeWidgetItem* node) override;

private:
    // The folder a node goes into: the root for a top-level node, otherwise
    // the folder this run created for its container node.
    int parentFolderId(QTreeWidgetItem* node) const;
};
