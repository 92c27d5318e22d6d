#include "dialogs/FormInterfaceValue.h"

#include "controls/UnitDataGrid.h"
#include "dialogs/FrameSupport.h"
#include "dialogs/InterfaceTree.h"
#include "mainwindow/GridPages.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "service/JsonText.h"
#include "service/LoadFailure.h"
#include "service/UnitHttp.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kValueCol = 3;
const char* const kCaptions[] = { "id", "说明", "参数", "值" };

// The editor's row of the parameter on row `pageRow` of the page's grid of
// kind `sign`, both built from the stored `record`: the page shows every
// entry of the parameter text, the editor only those with a code. Row 1 when
// the page's row holds no parameter.
int valueRowOf(const nlohmann::ordered_json& record, const QString& sign, int pageRow)
{
    const std::vector<QStringList> rows = interfacedialogs::parameterPageRows(record, sign);
    if (pageRow < 1 || pageRow > int(rows.size()) || rows[std::size_t(pageRow - 1)].value(1).isEmpty())
        return 1;
    int row = 0;
    for (int r = 0; r < pageRow; ++r)
        row += !rows[std::size_t(r)].value(1).isEmpty();
    return row;
}

} // namespace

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
    const int widths[] = { 0, 280, 150, 200 };
    for (int c = 0; c < 4; ++c) {
        grid->setColWidths(c, widths[c]);
        grid->setCells(c, 0, QString::fromUtf8(kCaptions[c]));
    }
    grid->setFixedCols(3);
    grid->setEditing(true);
    // The grid's keys (paste, cut, Delete, after select all) reach every
    // column and add rows; here only the values are the user's.
    grid->OnKeyDown = [this, keys = grid->OnKeyDown](int& key, Qt::KeyboardModifiers modifiers) {
        if (keys)
            keys(key, modifiers);
        const int added = keepLayout();
        if (added > 0)
            Dialogs::message(QStringLiteral("粘贴的行数超过了参数个数，多出的%1行未粘贴！").arg(added));
    };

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
    m_interfaceId = interfacetree::shownInterfaceId();
    if (m_interfaceId.isEmpty()) {
        ButtonOk->setEnabled(false);
        framesupport::readOnlyGrid(*grid);
        return;
    }
    if (FormMain->isReadonly(QStringLiteral("interface"), QStringLiteral("u"))) {
        m_readOnly = true;
        ButtonOk->setEnabled(false);
        framesupport::readOnlyGrid(*grid);
    }
    // The record the page was last built from is what the service holds; the
    // page's cells may since have been pasted over to try a request.
    const nlohmann::ordered_json* data = gridpages::listRows(FormMain->gJsonInterfaces.get());
    m_params = data && !data->empty() ? interfacedialogs::heldParameters(data->front(), sign)
                                      : std::vector<interfacedialogs::HeldParameter> {};
    grid->ClearData();
    keepLayout();
    for (int row = 1; row <= int(m_params.size()); ++row)
        grid->setCells(kValueCol, row, m_params[std::size_t(row - 1)].value);
    // No parameter: the one empty row belongs to none, so nothing is typed
    // into it.
    if (m_params.empty()) {
        framesupport::readOnlyGrid(*grid);
        return;
    }
    // What the user types at once goes into the value of the parameter last
    // pointed at on the page (a right press makes its row current), else
    // into the first.
    grid->setRow(valueRowOf(data->front(), sign, currentDataGrid->Row()));
    grid->setCol(kValueCol);
}

int TFormInterfaceValue::keepLayout()
{
    const int rows = int(m_params.size()) + 1;
    const int added = grid->RowCount() - std::max(rows, 2);
    if (grid->RowCount() != std::max(rows, 2))
        grid->setRowCount(std::max(rows, 2));
    auto keep = [this](int col, int row, const QString& text) {
        if (grid->Cells(col, row) != text)
            grid->setCells(col, row, text);
    };
    for (int c = 0; c < 4; ++c)
        keep(c, 0, QString::fromUtf8(kCaptions[c]));
    for (int row = 1; row < rows; ++row) {
        const interfacedialogs::HeldParameter& p = m_params[std::size_t(row - 1)];
        keep(0, row, QString::number(row));
        keep(1, row, p.name);
        keep(2, row, p.code);
    }
    if (m_params.empty())
        for (int c = 0; c < 4; ++c)
            keep(c, 1, QString());
    return std::max(added, 0);
}

bool TFormInterfaceValue::save()
{
    if (m_interfaceId.isEmpty() || m_readOnly)
        return false;
    keepLayout();
    const QString kind = sign == QLatin1String("get") ? sign
        : sign == QLatin1String("post")               ? sign
                                                      : QStringLiteral("headers");
    const int rows = int(m_params.size());
    // Nothing goes out while one value would break the parameter text.
    for (int row = 1; row <= rows; ++row) {
        const QString value = grid->Cells(kValueCol, row);
        if (value != m_params[std::size_t(row - 1)].value && interfacedialogs::breaksParameterText(value)) {
            grid->setRow(row);
            grid->setCol(kValueCol);
            Dialogs::message(QStringLiteral("第%1行（%2）的值中不允许有“,”或“&”！")
                                 .arg(row)
                                 .arg(m_params[std::size_t(row - 1)].code));
            grid->setFocus();
            return false;
        }
    }
    // After the first refusal no later row is sent; all of them are named.
    QStringList unsaved;
    bool reload = false; // a value stored since the page was last read
    for (int row = 1; row <= rows; ++row) {
        interfacedialogs::HeldParameter& p = m_params[std::size_t(row - 1)];
        const QString value = grid->Cells(kValueCol, row);
        if (value == p.value)
            continue;
        if (!unsaved.isEmpty()) {
            unsaved << p.code;
            continue;
        }
        const QString code = FormHttp->InterfacesDetailUpdateValue(m_interfaceId, p.code, value, kind);
        if (code.isEmpty()) {
            // No reply that could be read: the service may hold the value,
            // and only the interface read again tells; the page then shows
            // it. A failed read keeps the page and the editor, and is told
            // alone.
            const loadfailure::Watch watch;
            if (!FormMain->readPageAfterUnreadWrite(
                    &TFormMain::loadGridInterfaces, &TFormMain::gJsonInterfaces)) {
                Dialogs::message(watch.text());
                return false;
            }
            reload = false;
            if (!storedValue(p.code, value)) {
                unsaved << p.code;
                continue;
            }
        } else if (code != QLatin1String("ok")) {
            unsaved << p.code;
            continue;
        } else {
            reload = true;
        }
        // Stored: the next save compares with it, not with the value held
        // at opening.
        p.value = value;
    }
    // The page shows what is stored, also after a save that stored part.
    if (reload)
        FormMain->reloadAfterWrite([] { FormMain->loadGridInterfaces(); });
    if (!unsaved.isEmpty()) {
        Dialogs::message(QStringLiteral("提交失败！未保存的参数：") + unsaved.join(QStringLiteral("、")));
        return false;
    }
    accept();
    return true;
}

bool TFormInterfaceValue::storedValue(const QString& code, const QString& value) const
{
    // Only a read of the interface the editor saves to tells.
    if (interfacetree::shownInterfaceId() != m_interfaceId)
        return false;
    const nlohmann::ordered_json* data = gridpages::listRows(FormMain->gJsonInterfaces.get());
    if (!data || data->empty())
        return false;
    for (const interfacedialogs::HeldParameter& held : interfacedialogs::heldParameters(data->front(), sign))
        if (held.code == code)
            return held.value == value;
    return false;
}

bool TFormInterfaceValue::hasUnsentChanges() const
{
    for (int row = 1; row <= int(m_params.size()) && row < grid->RowCount(); ++row)
        if (grid->Cells(kValueCol, row) != m_params[std::size_t(row - 1)].value)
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
