#pragma once

#include "dialogs/GridBatchEditor.h"

// "编辑动态字典": the definition of the dynamic dictionary selected in the
// dictionary tree; only the first row is saved.
class TFormDataDictionaryEditOther : public GridBatchEditor {
    Q_OBJECT
public:
    explicit TFormDataDictionaryEditOther(QWidget* parent);

protected:
    void loadData() override;
    BatchRow rowAt(int row) const override;
    QString sendList(const QString& insertList) override;
    void reloadMain() override;
    bool readStored(const nlohmann::ordered_json*& data) override;
    // The definition read holds the one sent, member by member.
    bool storedAsSent(const nlohmann::ordered_json& data, const std::vector<BatchRow>& sent) const override;
    QString replyMessage(const QString& code) const override;
    void showEvent(QShowEvent* event) override;

private:
    bool canEdit() const;
    bool m_centred = false;
};
