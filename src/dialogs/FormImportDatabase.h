#pragma once

#include "dialogs/ImportFrame.h"

// "导入数据库": databases of a parent project with their tables and fields.
class TFormImportDatabase : public ImportFrame {
    Q_OBJECT
public:
    explicit TFormImportDatabase(QWidget* parent = nullptr);

protected:
    bool loadNodes() override;
    std::optional<int> containerStep(QTreeWidgetItem* node) override;
    void itemStep(QTreeWidgetItem* node) override;
};
