#pragma once

#include <QDialog>
#include <QList>
#include <QString>
#include <array>
#include <nlohmann/json.hpp>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;
class TCheckTreeview;

namespace multisetup {

// The option words of the ten boxes, in the order they are sent.
constexpr int OptionCount = 10;
extern const std::array<const char*, OptionCount> optionWords;

// "|" + word for every checked box, in box order, with nothing between.
QString changeText(const std::array<bool, OptionCount>& checked);

// A node of the table tree as the save reads it, in tree order.
struct TreeNode {
    int image = 0; // 0 for a database, above 0 for a table
    bool checked = false;
    int id = 0;
};
// The ids of the checked table nodes, in tree order, joined by ",".
QString tableList(const QList<TreeNode>& nodes);

} // namespace multisetup

// "批量配置": sets common field flags on the fields of every table of the
// project, or of the checked tables, in one request; the service decides
// which fields change. It frees itself when it closes.
class TFormMultiSetup : public QDialog {
    Q_OBJECT
public:
    explicit TFormMultiSetup(QWidget* parent);

    QGroupBox* GroupBoxCommon = nullptr; // "常用"
    QGroupBox* GroupBoxCondition = nullptr; // "按条件", disabled
    QGroupBox* GroupBoxTables = nullptr; // "选择表"
    std::array<QCheckBox*, multisetup::OptionCount> boxes {};
    QRadioButton* RadioButtonAll = nullptr; // "全部"
    QRadioButton* RadioButtonPart = nullptr; // "部分表"
    TCheckTreeview* treeview = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonCancel = nullptr;

    // The nodes of the table tree in tree order.
    QList<multisetup::TreeNode> treeNodes() const;

    // Whether anything was chosen since the dialog opened: a box, the
    // layout "部分表" or a table.
    bool hasUnsentChanges() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void switchLayout();
    void fillTree();
    bool save();
    bool m_shownOnce = false;
};
