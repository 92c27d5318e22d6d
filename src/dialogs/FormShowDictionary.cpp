/*
 * Lists the values of one data dictionary code in a grid that can be copied from but not edited.
 * The first show centres the dialog and calls loadData, which requests the values for
 * sSelDictCode, so that code must be set before showing. The reply is read from the main window's
 * gJsonDataDictionaryValueByCode and copied into the grid cell by cell.
 */
#include "dialogs/FormShowDictionary.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/ItemRules.h"
#include "mainwindow/main.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

TFormShowDictionary::TFormShowDictionary(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("字典值"));
    setObjectName(QStringLiteral("TFormShowDictionary"));

    auto* layout = new QVBoxLayout(this);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(ToolBar);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("PageControl"));
    auto* panel = new QWidget(tabs);
    panel->setObjectName(QStringLiteral("PanelGrid"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    grid = new TJStringDataGrid(panel);
    grid->setObjectName(QStringLiteral("grid"));
    panelLayout->addWidget(grid);
    tabs->addTab(panel, QStringLiteral("字典内容"));
    layout->addWidget(tabs, 1);

    grid->setRowColCount(2, 4);
    grid->setRowHeights(0, 18);
    const char* captions[] = { "id", "代码", "名称", "说明" };
    // Matched to the captions by index. Width 0 keeps the id column out of sight while its cells
    // still hold the ids.
    const int widths[] = { 0, 128, 128, 270 };
    for (int c = 0; c < 4; ++c) {
        grid->setCells(c, 0, QString::fromUtf8(captions[c]));
        grid->setColWidths(c, widths[c]);
    }
    grid->setEditing(false);

    PopupMenuGrid = new QMenu(this);
    PopupMenuGrid->setObjectName(QStringLiteral("PopupMenuGrid"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    const QString copy = QStringLiteral("复制");
    const QString all = QStringLiteral("全选");
    ToolBar->addAction(copy, this, [this] { grid->copyCellEditing(); })->setToolTip(copy);
    ToolBar->addAction(all, this, [this] { grid->selectAll(); })->setToolTip(all);
    // Kept in a variable because the handler below switches it on or off each time the menu opens.
    QAction* copyItem = PopupMenuGrid->addAction(copy, this, [this] { grid->copyCellEditing(); });
    PopupMenuGrid->addAction(all, this, [this] { grid->selectAll(); });
    // 复制 copies cells: after a right press off the cells there is none to
    // copy. 全选 needs nothing.
    connect(grid, &QWidget::customContextMenuRequested, this, [this, copyItem](const QPoint& pos) {
        copyItem->setEnabled(grid->rightPressReaches(TStringGrid::PressTarget::cell));
        PopupMenuGrid->popup(grid->viewport()->mapToGlobal(pos));
    });

    layout->addLayout(framesupport::buttonRow(this, { { ButtonCancel, "ButtonCancel", "取消" } }));
    // QDialog closes on Esc by rejecting, as "取消" does.
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A fixed dialog border.
    setFixedSize(600, 400);
}

void TFormShowDictionary::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    // Set before loading, so another show event, even one during a message box, neither loads nor
    // centres again.
    m_shownOnce = true;
    framesupport::centreOnParent(*this);
    framesupport::guarded([this] {
        loadData();
        return true;
    });
    grid->setFocus();
}

void TFormShowDictionary::loadData()
{
    if (!FormHttp || !FormMain)
        return;
    loadfailure::Watch watch;
    // The member is read only after the request has answered "ok", so a list left there by an
    // earlier request is not shown after a failure.
    const nlohmann::ordered_json* data
        = FormHttp->DataDictionaryValueListByCode(sSelDictCode) == QLatin1String("ok")
        ? itemrules::dataOf(FormMain->gJsonDataDictionaryValueByCode)
        : nullptr;
    // Returns before the grid is touched, which keeps its captions and single blank row.
    if (!data) {
        watch.tell();
        return;
    }
    grid->ClearData();
    // One row for the captions plus at least one for data: 3 values make 4 rows, none makes 2.
    grid->setRowCount(std::max(int(data->size()), 1) + 1);
    int row = 1;
    for (const auto& e : *data) {
        grid->setCells(0, row, jsonText(e, "id"));
        grid->setCells(1, row, jsonText(e, "code"));
        // The name and description go through jsonDecoded, whereas id and code are taken as they
        // stand.
        grid->setCells(2, row, jsonDecoded(e, "name"));
        grid->setCells(3, row, jsonDecoded(e, "descs"));
        ++row;
    }
}
