#pragma once

#include "dialogs/ImportFrame.h"

#include <QHash>
#include <QPair>

// "导入字典": static dictionaries with their values and dynamic ones with
// their definition, under the roots "字典" and "动态字典".
class TFormImportDictionary : public ImportFrame {
    Q_OBJECT
public:
    explicit TFormImportDictionary(QWidget* parent = nullptr);

protected:
    bool loadNodes() override;
    std::optional<int> containerStep(QTreeWidgetItem* node) override;
    void itemStep(QTreeWidgetItem* node) override;
    // The roots create nothing; a dictionary goes in by itself.
    bool hasParent(QTreeWidgetItem*) const override { return true; }

private:
    void copyValues(const QString& parentId, const QString& newId);
    void copyDefinition(const QString& parentId, const QString& newId, const QString& label);

    // Code and name of each dictionary node as the parent's list gave them,
    // so that a name with a blank is created whole.
    QHash<QTreeWidgetItem*, QPair<QString, QString>> m_entries;
};
