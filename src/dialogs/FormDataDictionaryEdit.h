#pragma once

#include "dialogs/SimpleListEditor.h"

// "编辑字典": every entry of the static dictionary selected in the dictionary
// tree, sent back as one list.
class TFormDataDictionaryEdit : public SimpleListEditor {
    Q_OBJECT
public:
    explicit TFormDataDictionaryEdit(QWidget* parent);

protected:
    bool canEdit() const override;
    std::pair<QString, JsonRef> fetchList() override;
    QStringList cellsOf(const nlohmann::ordered_json& element) const override;
    BatchRow rowAt(int row) const override;
    QString sendList(const QString& insertList) override;
    void reloadMain() override;
    bool readStored(const nlohmann::ordered_json*& data) override;
};
