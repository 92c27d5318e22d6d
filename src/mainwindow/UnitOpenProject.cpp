#include "mainwindow/UnitOpenProject.h"

#include "mainwindow/AddressRules.h"
#include "mainwindow/ProjectListRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

TFormOpenProject* FormOpenProject = nullptr;

namespace {
// Where each row keeps its place in the service's order.
constexpr int kServiceIndexRole = Qt::UserRole + 1;

} // namespace

TFormOpenProject::TFormOpenProject(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FormOpenProject"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("打开项目"));
    setFixedSize(466, 332);

    ListView = new QTreeWidget(this);
    ListView->setObjectName(QStringLiteral("ListView"));
    ListView->setGeometry(8, 8, 450, 276);
    ListView->setRootIsDecorated(false);
    ListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView->setHeaderLabels(
        { QStringLiteral("项目名称"), QStringLiteral("新建时间"), QStringLiteral("项目编号"),
            QStringLiteral("IP"), QStringLiteral("端口"), QStringLiteral("最后打开时间") });
    QHeaderView* header = ListView->header();
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(false);
    header->setMinimumSectionSize(0);
    const int widths[] = { 310, 137, 0, 0, 0, 0 };
    for (int c = 0; c < 6; ++c)
        header->resizeSection(c, widths[c]);
    // The data columns stay hidden; only the code column can be widened.
    for (int c = 3; c < 6; ++c)
        header->setSectionResizeMode(c, QHeaderView::Fixed);

    ButtonRefresh = new QPushButton(QStringLiteral("刷新"), this);
    ButtonRefresh->setObjectName(QStringLiteral("ButtonRefresh"));
    ButtonRefresh->setGeometry(8, 294, 75, 28);
    ButtonRefresh->setAutoDefault(false);
    ButtonOk = new QPushButton(QStringLiteral("打开"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setGeometry(298, 294, 75, 28);
    ButtonOk->setDefault(true);
    ButtonOk->setEnabled(false);
    ButtonCancel = new QPushButton(QStringLiteral("取消"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    ButtonCancel->setGeometry(383, 294, 75, 28);
    ButtonCancel->setAutoDefault(false);

    connect(ButtonRefresh, &QPushButton::clicked, this, &TFormOpenProject::loadData);
    connect(ButtonOk, &QPushButton::clicked, this, &TFormOpenProject::open);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ListView, &QTreeWidget::itemSelectionChanged, this,
        [this] { ButtonOk->setEnabled(!ListView->selectedItems().isEmpty()); });
    connect(ListView, &QTreeWidget::itemDoubleClicked, this, [this] { open(); });
    connect(header, &QHeaderView::sectionClicked, this, &TFormOpenProject::ListViewColumnClick);
}

void TFormOpenProject::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    loadData();
}

void TFormOpenProject::loadData()
{
    loadfailure::Watch watch;
    const QString code = FormHttp->openProjectList();
    const JsonRef list = FormMain->gJsonProjectList;
    const nlohmann::ordered_json* rows = nullptr;
    if (code == QLatin1String("001") && list && list->is_object()) {
        const auto found = list->find("rows");
        if (found != list->end() && found->is_array())
            rows = &*found;
    }
    if (!rows) {
        // No reply at all: the service cannot be reached, which the main
        // window tells; a reply that cannot be read is told here.
        if (!watch.unanswered())
            watch.tell();
        // A list that could not be read keeps the rows shown before; one
        // the service refused with a code of its own offers none of them.
        const bool refused = !code.isEmpty() && code != QLatin1String("001");
        if (!refused && ListView->topLevelItemCount() > 0)
            return;
    }
    ListView->clear();
    ButtonOk->setEnabled(false);
    if (rows) {
        int index = 0;
        for (const auto& row : *rows) {
            auto* item = new QTreeWidgetItem(ListView);
            item->setText(0, FormFunction->decodeChineseStr(jsonText(row, "ProjectName")));
            item->setText(1, jsonText(row, "ProjectCreatetime"));
            item->setText(2, jsonText(row, "ProjectCode"));
            item->setText(3, jsonText(row, "IP"));
            item->setText(4, jsonText(row, "Port"));
            item->setText(5, jsonText(row, "OpenTime"));
            item->setData(0, kServiceIndexRole, index++);
        }
    }
    if (ListView->topLevelItemCount() > 0) {
        ListView->setCurrentItem(ListView->topLevelItem(0));
        ListView->topLevelItem(0)->setSelected(true);
    }
}

void TFormOpenProject::ListViewColumnClick(int column)
{
    // Taking the rows out drops their selection; the chosen rows stay chosen
    // wherever the sort puts them.
    const QList<QTreeWidgetItem*> chosen = ListView->selectedItems();
    QTreeWidgetItem* const current = ListView->currentItem();
    std::vector<QStringList> rows;
    QList<QTreeWidgetItem*> items;
    while (ListView->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = ListView->takeTopLevelItem(0);
        QStringList cells;
        for (int c = 0; c < ListView->columnCount(); ++c)
            cells << item->text(c);
        rows.push_back(cells);
        items << item;
    }
    for (int i : projectlist::sortOrder(rows, column, bOrder))
        ListView->addTopLevelItem(items.at(i));
    if (current)
        ListView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : chosen)
        item->setSelected(true);
    bOrder = !bOrder;
}

void TFormOpenProject::open()
{
    QTreeWidgetItem* row = nullptr;
    for (int i = 0; i < ListView->topLevelItemCount() && !row; ++i)
        if (ListView->topLevelItem(i)->isSelected())
            row = ListView->topLevelItem(i);
    // Checked before anything changes, so the open project stays open.
    if (!row)
        return;

    TFormMain* m = FormMain;
    if (m->gProjectOpened)
        m->closeProject();

    m->gProjectOpened = true;
    m->gProjectName = row->text(0);
    m->gProjectId = row->text(2);
    m->gTarnwickServer = addressrules::projectServer(m->gUcenterIP, row->text(3), row->text(4));

    // The service lists the project opened last first; only another row
    // needs its opening time stamped.
    if (row->data(0, kServiceIndexRole).toInt() > 0)
        FormHttp->UpdateOpenProjectTime(m->gProjectId);

    m->setWindowTitle(m->gSystemName + QLatin1Char(' ') + m->gProjectName);
    loadfailure::Watch watch;
    // The project opens without rights, read-only. Said once the opening is
    // over, before the window's word on its pages, which then keeps quiet.
    if (FormHttp->ProjectDevelopInfo() != kReplyOk && !watch.unanswered())
        watch.tellLater(m);

    const bool createCode = m->getFuncStr(QStringLiteral("createcode")).contains(QLatin1Char('c'));
    m->NCreate->menuAction()->setVisible(createCode);
    m->NCreateCodeByDb->setVisible(createCode);

    m->loadIp();
    m->loadCurrentTab();
    accept();
}

void TFormOpenProject::done(int r)
{
    QDialog::done(r);
    if (FormOpenProject == this)
        FormOpenProject = nullptr;
    // Giving up the choice with no project open ends the run.
    if (r != QDialog::Accepted && FormMain && !FormMain->gProjectOpened)
        FormMain->close();
}
