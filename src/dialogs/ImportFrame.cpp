/*
 * Builds the import dialog and drives the run over its check tree. Picking a parent project
 * empties the tree and lets the subclass refill it through loadNodes(); save() then walks the
 * checked nodes and hands each to containerStep() or itemStep(). The ids that containers yield are
 * kept in m_created, which hasParent() consults before a child is attempted, so a parent has to be
 * handled before its children. While m_running is set the inputs are disabled and closing is
 * refused, because events are still processed between steps.
 */
#include "dialogs/ImportFrame.h"

#include "controls/ProjectTree.h"
#include "controls/UnitCheckTreeview.h"
#include "dialogs/ImportRows.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <exception>

namespace {

using Json = nlohmann::ordered_json;

} // namespace

ImportFrame::ImportFrame(QWidget* parent, const QString& caption, bool resizable)
    : QDialog(parent)
{
    // The dialog is deleted when it closes, so it has to be created with new, and a pointer to it
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择父项目"), this));
    ComboBoxParentProject = new QComboBox(this);
    ComboBoxParentProject->setObjectName(QStringLiteral("ComboBoxParentProject"));
    ComboBoxParentProject->setEditable(false);
    ComboBoxParentProject->setMinimumWidth(200);
    top->addWidget(ComboBoxParentProject, 1);
    CheckBoxSelectAll = new QCheckBox(QStringLiteral("全选"), this);
    CheckBoxSelectAll->setObjectName(QStringLiteral("CheckBoxSelectAll"));
    top->addWidget(CheckBoxSelectAll);

    Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    auto* panelLayout = new QVBoxLayout(Panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    treeview = new TCheckTreeview(Panel);
    treeview->setObjectName(QStringLiteral("treeview"));
    treeview->setChecked(true);
    panelLayout->addWidget(treeview);

    auto* bottom = new QHBoxLayout;
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setVisible(false);
    bottom->addWidget(ProgressBar, 1);
    bottom->addStretch();
    ButtonOk = new QPushButton(QStringLiteral("导入"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonCancel = new QPushButton(QStringLiteral("取消"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Enter in the tree or the list picks or checks; only "导入" itself runs
    // the import, so neither button is the dialog's automatic default.
    for (QPushButton* b : { ButtonOk, ButtonCancel }) {
        b->setAutoDefault(false);
        b->setDefault(false);
        bottom->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(Panel, 1);
    layout->addLayout(bottom);

    const QSize size(420, 520);
    if (resizable)
        resize(size);
    else
        setFixedSize(size);

    // activated is sent for a user's choice only, so setting the index in initParentProjectList()
    // loads nothing; the first load comes from showEvent().
    connect(ComboBoxParentProject, &QComboBox::activated, this, [this] { loadTree(); });
    // clicked is not sent by setChecked(), so the reset in loadTree() does not run this handler.
    connect(CheckBoxSelectAll, &QCheckBox::clicked, this, [this](bool checked) {
        if (checked)
            treeview->selectAll();
        else
            treeview->SelectAllFree();
    });
    connect(ButtonOk, &QPushButton::clicked, this, [this] { save(); });
    connect(ButtonCancel, &QPushButton::clicked, this, [this] { close(); });

    initParentProjectList();
}

void ImportFrame::initParentProjectList()
{
    strListParentProjectId.clear();
    ComboBoxParentProject->clear();
    if (!FormHttp)
        return;
    loadfailure::Watch watch;
    const Json* data = FormHttp->ProjectParentList2() == QLatin1String("ok")
        ? itemrules::dataOf(FormHttp->workspace().gJsonProjectParent)
        : nullptr;
    if (!data) {
        watch.tell();
        return;
    }
    for (const Json& row : *data) {
        // A skipped row adds neither an id nor a name, which keeps the id list and the combo box
        // in step.
        if (!row.is_object())
            continue;
        strListParentProjectId.append(jsonText(row, "projectparentid"));
        ComboBoxParentProject->addItem(jsonDecoded(row, "projectparentname"));
    }
    if (ComboBoxParentProject->count() > 0)
        ComboBoxParentProject->setCurrentIndex(0);
}

void ImportFrame::loadTree()
{
    if (ComboBoxParentProject->count() == 0)
        return;
    treeview->clear();
    // The keys are pointers to nodes that clear() has just deleted, so they must go as well.
    m_created.clear();
    // No node of the new tree is checked yet.
    CheckBoxSelectAll->setChecked(false);
    m_parentProjectId = strListParentProjectId.value(ComboBoxParentProject->currentIndex());
    // The server has to be set before loadNodes(), whose list call is meant for the chosen
    // parent's server.
    if (FormMain)
        FormMain->gTarnwickImportServer = FormMain->getImportServer(m_parentProjectId);
    loadfailure::Watch watch;
    if (!loadNodes())
        watch.tell();
}

// The iterator visits a node before its children, and save() relies on that order to have a
// container's id ready for what lies below it.
QList<QTreeWidgetItem*> ImportFrame::allNodes() const
{
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(treeview); *it; ++it)
        nodes.append(*it);
    return nodes;
}

// A container that was left unchecked or failed to be created is missing from m_created, so its
// children are passed over, and through them the whole branch.
bool ImportFrame::hasParent(QTreeWidgetItem* node) const
{
    return !node->parent() || m_created.contains(node->parent());
}

std::optional<int> ImportFrame::createdId(QTreeWidgetItem* node) const
{
    const auto it = m_created.find(node);
    if (it == m_created.end())
        return std::nullopt;
    return *it;
}

QString ImportFrame::nodeId(QTreeWidgetItem* node)
{
    return QString::number(TProjectTree::nodeId64(node));
}

// The result points into the cached reply and must not be used once that reply is replaced.
const Json* ImportFrame::rowsOf(const JsonRef& cache)
{
    if (!cache || !cache->is_object())
        return nullptr;
    const auto data = cache->find("data");
    return data != cache->end() && data->is_array() ? &*data : nullptr;
}

// Elements at the end that are not objects are stepped over: for {a}, {b}, null the result is {b}.
const Json* ImportFrame::lastRow(const JsonRef& cache)
{
    const Json* rows = rowsOf(cache);
    if (!rows)
        return nullptr;
    for (auto it = rows->rbegin(); it != rows->rend(); ++it)
        if (it->is_object())
            return &*it;
    return nullptr;
}

QString ImportFrame::insertList(const JsonRef& cache, BatchRow (*row)(const Json& element))
{
    BatchInsertList list;
    if (const Json* rows = rowsOf(cache))
        for (const Json& element : *rows)
            if (element.is_object())
                list.addRow(row(element));
    return list.text();
}

Workspace& ImportFrame::workspace()
{
    return FormHttp->workspace();
}

void ImportFrame::save()
{
    if (m_running)
        return;
    setRunning(true);
    ProgressBar->setVisible(true);
    ProgressBar->setValue(1);
    // The nodes are collected before the first step, so the count behind the progress bar stays
    // fixed during the run.
    QList<QTreeWidgetItem*> checked;
    for (QTreeWidgetItem* node : allNodes())
        if (treeview->IsChecked(node))
            checked.append(node);
    const int n = static_cast<int>(checked.size());
    m_created.clear();
    m_stopped = false;
    m_treeUnread = false;
    // An exception from a step ends the loop but not the method: the lines after the catch still
    // unlock the dialog and close it.
    try {
        beginRun();
        // m_stopped is tested between nodes, so a step that calls stopRun() still finishes.
        for (int k = 1; k <= n && !m_stopped; ++k) {
            QTreeWidgetItem* node = checked[k - 1];
            if (hasParent(node)) {
                // A container without an id is not entered in m_created, which is what makes
                // hasParent() reject its children later.
                if (TProjectTree::nodeImage(node) == 0) {
                    if (const auto id = containerStep(node))
                        m_created.insert(node, *id);
                } else {
                    itemStep(node);
                }
            }
            ProgressBar->setValue(importrows::progressPercent(k, n));
            // Repaints, and lets "取消" be clicked; reject() waits for the run.
            QCoreApplication::processEvents();
        }
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromUtf8(e.what()));
    }
    ProgressBar->setValue(100);
    if (FormMain && !m_treeUnread)
        FormMain->inittree();
    // This must come before close(), since closeEvent() ignores the request while m_running is
    // set.
    setRunning(false);
    close();
}

// The cancel button stays enabled; during a run its close() is turned away by closeEvent().
void ImportFrame::setRunning(bool running)
{
    m_running = running;
    ComboBoxParentProject->setEnabled(!running);
    CheckBoxSelectAll->setEnabled(!running);
    treeview->setEnabled(!running);
    ButtonOk->setEnabled(!running);
}

void ImportFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once; loading again would discard the user's checks.
    if (m_shown)
        return;
    m_shown = true;
    // With an owner centred at (800, 500) and a size of 420 x 520, rect().center() is (209, 259)
    // and the dialog moves to (591, 241).
    if (QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    // The load cannot happen in the constructor, where the subclass that implements loadNodes()
    // does not exist yet.
    loadTree();
}

void ImportFrame::reject()
{
    // A run uses the dialog to its end, which closes it.
    if (m_running)
        return;
    QDialog::reject();
}

// The window's close button arrives here and Escape arrives in reject(), so both need the check.
void ImportFrame::closeEvent(QCloseEvent* event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
