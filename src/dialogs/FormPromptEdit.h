#pragma once

#include "dialogs/SimpleListEditor.h"

// "编辑用户提示": the project's whole prompt list, sent back as one list.
class TFormPromptEdit : public SimpleListEditor {
    Q_OBJECT
public:
    explicit TFormPromptEdit(QWidget* parent);

protected:
    std::pair<QString, JsonRef> fetchList() override;
    QStringList cellsOf(const nlohmann::ordered_json& element) const override;
    BatchRow rowAt(int row) const override;
    QString sendList(const QString& insertList) override;
    void reloadMain() override;
    bool readStored(const nlohmann::ordered_json*& data) override;
};
