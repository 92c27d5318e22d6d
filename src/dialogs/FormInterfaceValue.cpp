#include "dialogs/FormInterfaceValue.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/InterfaceTree.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/UnitHttp.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TFormInterfaceValue::TFormInterfaceValue(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TFormInterfaceValue"));
    setWindowTitle(QStringLiteral("编辑参数值"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    PanelGrid = new QWidget(this);
    PanelGrid->setObjectName(QStringLiteral("PanelGrid"));
    auto* panel = new QVBoxLayout(PanelGrid);
    panel->setContentsMargins(0, 0, 0, 0);
    grid = new TJStringDataGrid(PanelGrid);
    grid->setObjectName(QStringLiteral("grid"));
    panel->addWidget(grid);
    layout->addWidget(PanelGrid, 1);
    grid->setRowColCount(2, 4);
    grid->setRowHeights(0, 18);
    const std::pair<const char*, int> columns[]
        = { { "id", 0 }, { "说明", 280 }, { "参数", 150 }, { "值", 200 } };
    for (int c = 0; c < 4; ++c) {
        grid->setColWidths(c, columns[c].second);
        grid->setCells(c, 0, QString::fromUtf8(columns[c].first));
    }
    grid->setFixedCols(3);
    grid->setEditing(true);

    // Enter in a cell ends the edit, never saves.
    layout->addLayout(framesupport::buttonRow(
        this, { { ButtonOk, "ButtonOk", "提交" }, { ButtonCancel, "ButtonCancel", "取消" } }));
    // A fixed dialog border.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    PanelGrid->setFixedSize(660, 360);
    connect(
        ButtonOk, &QPushButton::clicked, this, [this] { framesupport::guarded([this] { return save(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormInterfaceValue::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    framesupport::centreOnScreen(*this);
    if (!FormMain)
        return;
    currentDataGrid = sign == QLatin1String("get") ? FormMain->gridParamGet
        : sign == QLatin1String("post")            ? FormMain->gridParamPost
                                                   : FormMain->gridHeaders;
    // A folder's id sent as an interface id would change the parameters of
    // the interface that has that id.
    if (interfacetree::shownInterfaceId().isEmpty()) {
        ButtonOk->setEnabled(false);
        return;
    }
    if (FormMain->isReadonly(QStringLiteral("interface"), QStringLiteral("u"))) {
        m_readOnly = true;
        ButtonOk->setEnabled(false);
        framesupport::readOnlyGrid(*grid);
    }
    grid->ClearData();
    grid->setRowCount(std::max(currentDataGrid->RowCount(), 2));
    const int sourceCol[] = { 0, 3, 1, 2 };
    m_stored.clear();
    m_codes.clear();
    for (int row = 1; row < currentDataGrid->RowCount(); ++row) {
        for (int c = 0; c < 4; ++c)
            grid->setCells(c, row, currentDataGrid->Cells(sourceCol[c], row));
        m_codes.push_back(currentDataGrid->Cells(1, row));
        m_stored.push_back(currentDataGrid->Cells(2, row));
    }
}

bool TFormInterfaceValue::save()
{
    const QString id = interfacetree::shownInterfaceId();
    if (id.isEmpty() || !currentDataGrid || m_readOnly)
        return false;
    const QString kind = sign == QLatin1String("get") ? sign
        : sign == QLatin1String("post")               ? sign
                                                      : QStringLiteral("headers");
    // After the first refusal no later row is sent; all of them are named.
    QStringList unsaved;
    bool stored = false;
    for (int row = 1; row <= int(m_stored.size()) && row < grid->RowCount(); ++row) {
        const QString value = grid->Cells(3, row);
        QString& before = m_stored[std::size_t(row - 1)];
        if (value == before)
            continue;
        const QString& code = m_codes[std::size_t(row - 1)];
        if (!unsaved.isEmpty()
            || FormHttp->InterfacesDetailUpdateValue(id, code, value, kind) != QLatin1String("ok")) {
            unsaved << code;
            continue;
        }
        // Stored: the next save compares with it, not with the value shown
        // at opening.
        before = value;
        stored = true;
    }
    // The page shows what is stored, also after a save that stored part.
    if (stored)
        FormMain->reloadAfterWrite([] { FormMain->loadGridInterfaces(); });
    if (!unsaved.isEmpty()) {
        Dialogs::message(QStringLiteral("提交失败！未保存的参数：") + unsaved.join(QStringLiteral("、")));
        return false;
    }
    accept();
    return true;
}

bool TFormInterfaceValue::hasUnsentChanges() const
{
    for (int row = 1; row <= int(m_stored.size()) && row < grid->RowCount(); ++row)
        if (grid->Cells(3, row) != m_stored[std::size_t(row - 1)])
            return true;
    return false;
}

void TFormInterfaceValue::done(int result)
{
    // 取消, Esc and the close box all end here. A user who may not change
    // the parameters has no changes to give up.
    if (result != QDialog::Accepted && !m_readOnly && !framesupport::mayDiscard(hasUnsentChanges()))
        return;
    QDialog::done(result);
}
