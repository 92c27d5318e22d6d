/*
 * Collects a set of column options and sends them in one request for all tables or for chosen
 * ones. The option boxes become a marked word list, and the checked nodes of the table tree become
 * a list of ids. The tree is read only when the user asks for a part of the tables, and the window
 * widens to show it. Saving closes the dialog only on an ok reply; every other way of closing
 * first asks about choices that would be lost.
 */
#include "dialogs/FormMultiSetup.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/TreeRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/UnitHttp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <algorithm>

namespace multisetup {

// The order is shared with the boxes, their object names and their captions in the constructor:
// position i means the same option in all four, so a new word needs its entry at the same place in
// each.
const std::array<const char*, OptionCount> optionWords
    = { "ID", "New", "Update", "Info", "List", "Createtime", "List2", "Upper", "ClearValue", "Note" };

// Each word carries its own leading bar: with ID and List checked the text is "|ID|List", and with
// nothing checked it is empty.
QString changeText(const std::array<bool, OptionCount>& checked)
{
    QString text;
    for (int i = 0; i < OptionCount; ++i)
        if (checked[i])
            text += QLatin1Char('|') + QLatin1String(optionWords[i]);
    return text;
}

// The database roots have image 0 and are passed over even when checked, since their ids are
// database ids. A checked root 3 with checked tables 7 and 9 gives "7,9".
QString tableList(const QList<TreeNode>& nodes)
{
    QStringList ids;
    for (const TreeNode& n : nodes)
        if (n.image > 0 && n.checked)
            ids << QString::number(n.id);
    return ids.join(QLatin1Char(','));
}

} // namespace multisetup

namespace {

// The narrow window is 400 + 24 = 424 wide, a margin of 12 on each side. The wide one is 400 + 408
// + 48 = 856: the tables start at 436, end at 844 and leave the same margin.
constexpr int CommonWidth = 400;
constexpr int TablesWidth = 408;
constexpr int Height = 408;
constexpr int Margin = 12;

} // namespace

TFormMultiSetup::TFormMultiSetup(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("批量配置"));
    setObjectName(QStringLiteral("TFormMultiSetup"));

    GroupBoxCommon = new QGroupBox(QStringLiteral("常用"), this);
    GroupBoxCommon->setObjectName(QStringLiteral("GroupBoxCommon"));
    GroupBoxCommon->setGeometry(Margin, 8, CommonWidth, 150);
    const char* names[] = { "CheckBoxID", "CheckBoxNew", "CheckBoxUpdate", "CheckBoxInfo", "CheckBoxList",
        "CheckBoxCreatetime", "CheckBoxList22", "CheckBoxUpper", "CheckBoxClearValue", "CheckBoxNote" };
    const char* captions[] = { "ID主键非空自增", "新建全选", "修改全选", "详情全选", "列表全选",
        "新建修改人、时间", "列表2全选", "首字母大写", "(隐藏了)取值清空", "备注汉字编码" };
    auto* common = new QGridLayout(GroupBoxCommon);
    // Counts only the visible boxes, so the hidden one leaves no gap: box 9 is the ninth shown and
    // lands in row 4, column 0.
    int shown = 0;
    for (int i = 0; i < multisetup::OptionCount; ++i) {
        boxes[i] = new QCheckBox(QString::fromUtf8(captions[i]), GroupBoxCommon);
        boxes[i]->setObjectName(QString::fromLatin1(names[i]));
        // The box is hidden but still created, because saving and the check for changes go through
        // all of the boxes.
        if (i == 8) {
            boxes[i]->setVisible(false);
            continue;
        }
        common->addWidget(boxes[i], shown / 2, shown % 2);
        ++shown;
    }

    GroupBoxCondition = new QGroupBox(QStringLiteral("按条件"), this);
    GroupBoxCondition->setObjectName(QStringLiteral("GroupBoxCondition"));
    GroupBoxCondition->setGeometry(Margin, 166, CommonWidth, 150);
    auto* cond = new QGridLayout(GroupBoxCondition);
    cond->addWidget(new QLabel(QStringLiteral("条件"), GroupBoxCondition), 0, 1);
    cond->addWidget(new QLabel(QStringLiteral("执行"), GroupBoxCondition), 0, 3);
    const char* condNames[] = { "代码", "名称", "类型" };
    for (int r = 0; r < 3; ++r) {
        cond->addWidget(new QCheckBox(QString::fromUtf8(condNames[r]), GroupBoxCondition), r + 1, 0);
        auto* op = new QComboBox(GroupBoxCondition);
        op->addItem(QStringLiteral("="));
        // Only the name condition offers a partial match.
        if (r == 1)
            op->addItem(QStringLiteral("like"));
        cond->addWidget(op, r + 1, 1);
        cond->addWidget(new QLineEdit(GroupBoxCondition), r + 1, 2);
        auto* target = new QComboBox(GroupBoxCondition);
        target->addItems({ QStringLiteral("取值"), QStringLiteral("长度"), QStringLiteral("精度") });
        cond->addWidget(target, r + 1, 3);
        cond->addWidget(new QLabel(QStringLiteral("="), GroupBoxCondition), r + 1, 4);
        cond->addWidget(new QLineEdit(GroupBoxCondition), r + 1, 5);
    }
    // Shown for what it will offer; nothing in it acts yet.
    GroupBoxCondition->setEnabled(false);

    RadioButtonAll = new QRadioButton(QStringLiteral("全部"), this);
    RadioButtonAll->setObjectName(QStringLiteral("RadioButtonAll"));
    RadioButtonAll->setGeometry(Margin + 8, 328, 80, 24);
    RadioButtonAll->setChecked(true);
    RadioButtonPart = new QRadioButton(QStringLiteral("部分表"), this);
    RadioButtonPart->setObjectName(QStringLiteral("RadioButtonPart"));
    RadioButtonPart->setGeometry(Margin + 100, 328, 100, 24);

    ButtonOk = new QPushButton(QStringLiteral("确定"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(Margin + CommonWidth - 180, 366, 80, 28);
    // Enter anywhere in the dialog presses this button, as the cancel button is kept from becoming
    // the default.
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("取消"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(Margin + CommonWidth - 90, 366, 80, 28);
    ButtonCancel->setAutoDefault(false);

    GroupBoxTables = new QGroupBox(QStringLiteral("选择表"), this);
    GroupBoxTables->setObjectName(QStringLiteral("GroupBoxTables"));
    GroupBoxTables->setGeometry(Margin + CommonWidth + 24, 8, TablesWidth, Height - 16);
    auto* tables = new QVBoxLayout(GroupBoxTables);
    treeview = new TCheckTreeview(GroupBoxTables);
    treeview->setObjectName(QStringLiteral("treeview"));
    treeview->setHeaderHidden(true);
    treeview->SetCheckStyle(true);
    tables->addWidget(treeview);
    GroupBoxTables->setVisible(false);

    // The clicked signal comes only from the user, and also when the button was already chosen.
    // Pressing the partial choice again therefore reads the tables anew and drops the checks made
    // so far.
    connect(RadioButtonAll, &QRadioButton::clicked, this, [this] { switchLayout(); });
    connect(RadioButtonPart, &QRadioButton::clicked, this, [this] { switchLayout(); });
    // A failed save leaves the dialog open with its choices, so the user can try again.
    connect(ButtonOk, &QPushButton::clicked, this, [this] {
        if (framesupport::guarded([this] { return save(); }))
            accept();
    });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Only the left column until "部分表" asks for the tables.
    setFixedSize(CommonWidth + 24, Height);
}

void TFormMultiSetup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Later shows keep the place the user has moved the window to.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    framesupport::centreOnScreen(*this);
}

// The tree is filled before its group appears. Going back to all tables only hides the group: the
// nodes and their checks stay until the next fill.
void TFormMultiSetup::switchLayout()
{
    if (RadioButtonPart->isChecked()) {
        setFixedSize(CommonWidth + TablesWidth + 48, Height);
        fillTree();
        GroupBoxTables->setVisible(true);
    } else {
        GroupBoxTables->setVisible(false);
        setFixedSize(CommonWidth + 24, Height);
    }
}

// Leaves the tree empty when the database list can't be had; the group is then shown without
// tables.
void TFormMultiSetup::fillTree()
{
    treeview->clear();
    if (!FormMain)
        return;
    if (!FormMain->holdDatabaseList())
        return;
    auto* dbs = itemrules::dataOf(FormMain->gJsonDb);
    if (!dbs)
        return;
    for (auto& db : *dbs) {
        // Image 0 marks the node as a database; tableList relies on it to tell roots from tables.
        QTreeWidgetItem* root = TProjectTree::newNode(
            nullptr, jsonDecoded(db, "databasename"), 0, jsonText(db, "databaseid").toInt());
        treeview->addTopLevelItem(root);
        // A database without a table array still gets its root, just with nothing below it.
        if (const auto* list = itemrules::arrayOf(&db, "tables"))
            for (const auto& t : *list)
                TProjectTree::newNode(root,
                    jsonText(t, "tablecode") + QLatin1Char(' ') + jsonDecoded(t, "tablename"),
                    treerules::tableImage(
                        jsonText(t, "base"), jsonText(t, "updatetime"), jsonText(t, "basetime")),
                    jsonText(t, "tableid").toInt());
    }
    // Nothing is chosen at the start, so a table is sent only after the user has checked it.
    for (QTreeWidgetItemIterator it(treeview); *it; ++it)
        treeview->check(*it, false);
    treeview->expandAll();
}

// Flattens the tree, roots included, into image, check state and id, so that tableList can work
// without the widget.
QList<multisetup::TreeNode> TFormMultiSetup::treeNodes() const
{
    QList<multisetup::TreeNode> nodes;
    for (QTreeWidgetItemIterator it(treeview); *it; ++it)
        nodes.append({ TProjectTree::nodeImage(*it), treeview->IsChecked(*it), TProjectTree::nodeData(*it) });
    return nodes;
}

// Choosing the partial mode counts as a change by itself. Checks left in the hidden tree count
// too, even after a return to all tables.
bool TFormMultiSetup::hasUnsentChanges() const
{
    const auto boxChecked = [](const QCheckBox* box) { return box->isChecked(); };
    const auto nodeChecked = [](const multisetup::TreeNode& node) { return node.checked; };
    const QList<multisetup::TreeNode> nodes = treeNodes();
    return RadioButtonPart->isChecked() || std::any_of(boxes.begin(), boxes.end(), boxChecked)
        || std::any_of(nodes.begin(), nodes.end(), nodeChecked);
}

void TFormMultiSetup::done(int result)
{
    // 取消, Esc and the close box all end here.
    if (result != QDialog::Accepted && !framesupport::mayDiscard(hasUnsentChanges()))
        return;
    QDialog::done(result);
}

bool TFormMultiSetup::save()
{
    const bool all = RadioButtonAll->isChecked();
    const QString sType = all ? QStringLiteral("all") : QStringLiteral("part");
    // For all tables the id list stays empty, whatever is still checked in the hidden tree.
    const QString sTables = all ? QString() : multisetup::tableList(treeNodes());
    std::array<bool, multisetup::OptionCount> checked {};
    for (int i = 0; i < multisetup::OptionCount; ++i)
        checked[i] = boxes[i]->isChecked();
    // Without a service object the code stays empty and ends in the same error message as a
    // refusal.
    const QString code
        = FormHttp ? FormHttp->TableMultiSetup(sType, multisetup::changeText(checked), sTables) : QString();
    if (code == QLatin1String("ok"))
        return true;
    Dialogs::message(QStringLiteral("执行错误！"));
    return false;
}
