#pragma once

#include "dialogs/SimpleListEditor.h"

// "错误码": the project's whole error-code list, sent back as one list.
class TFormErrorCodeEdit : public SimpleListEditor {
    Q_OBJECT
public:
    explicit TFormErrorCodeEdit(QWidget* parent);

protected:
    std::pair<QString, JsonRef> fetchList() override;
    QStringList cellsOf(const nlohmann::ordered_json& element) const override;
    BatchRow rowAt(int row) const override;
    QString sendList(const QString& insertList) override;
    void reloadMain() override;
    bool readStored(const nlohmann::ordered_json*& data) override;
};
