#include "dialogs/FrameSupport.h"

#include "controls/UnitDataGrid.h"
#include "platform/Dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <exception>

namespace framesupport {

void centreOnScreen(QWidget& w)
{
    if (QScreen* screen = w.screen())
        w.move(screen->availableGeometry().center() - w.rect().center());
}

void centreOnParent(QWidget& w)
{
    QWidget* parent = w.parentWidget() ? w.parentWidget()->window() : nullptr;
    if (!parent) {
        centreOnScreen(w);
        return;
    }
    w.move(parent->frameGeometry().center() - w.rect().center());
}

int currentDataRow(const TJStringDataGrid* grid)
{
    if (!grid)
        return -1;
    const int row = grid->Row();
    return row >= grid->FixedRows() && row < grid->RowCount() ? row : -1;
}

bool guarded(const std::function<bool()>& step)
{
    try {
        return step();
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromUtf8(e.what()));
    }
    return false;
}

QHBoxLayout* saveButtonRow(QWidget* owner, QPushButton*& ok, QPushButton*& apply, QPushButton*& cancel)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    const std::pair<QPushButton**, const char*> buttons[]
        = { { &ok, "ButtonOk" }, { &apply, "ButtonApplcation" }, { &cancel, "ButtonCancel" } };
    const QString captions[] = { QStringLiteral("提交"), QStringLiteral("应用"), QStringLiteral("取消") };
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(captions[i], owner);
        b->setObjectName(QLatin1String(buttons[i].second));
        b->setAutoDefault(false);
        row->addWidget(b);
        *buttons[i].first = b;
    }
    return row;
}

} // namespace framesupport
