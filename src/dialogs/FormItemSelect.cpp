/*
 * Offers a choice of list bullets as a grid of drawn pictures and hands the chosen index to a
 * callback. Button 0 means no bullet and only closes; button i inserts bullet i - 1. The callback
 * is given at construction, and the dialog deletes itself on closing.
 */
#include "dialogs/FormItemSelect.h"

#include "dialogs/RichEditRules.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>

namespace {

// A picture of a short list: three lines, each after the bullet, or the word
// "无" for no bullet.
QIcon listPicture(int index)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::gray, 1));
    p.drawRect(0, 0, 63, 63);
    if (index < 0) {
        p.setPen(Qt::black);
        p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("无"));
        return QIcon(pixmap);
    }
    const QImage b = richedit::bullet(index);
    for (int row = 0; row < 3; ++row) {
        // The rows start at y 6, 25 and 44, and each line runs 8 pixels lower, at 14, 33 and 52.
        const int y = 6 + row * 19;
        p.drawImage(QPoint(4, y), b);
        p.setPen(QPen(Qt::darkGray, 2));
        p.drawLine(24, y + 8, 58, y + 8);
    }
    return QIcon(pixmap);
}

} // namespace

TFormItemSelect::TFormItemSelect(QWidget* parent, std::function<void(int index)> insert)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_insert(std::move(insert))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("项目符号选择"));
    setFixedSize(340, 193);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Item%1").arg(i));
        b->setFixedSize(68, 68);
        b->setIcon(listPicture(i - 1));
        b->setIconSize(QSize(64, 64));
        b->setFlat(true);
        // Four to a row: button 5 sits in row 1, column 1 and shows bullet 4.
        grid->addWidget(b, i / 4, i % 4);
        if (i == 0)
            connect(b, &QPushButton::clicked, this, &QDialog::reject);
        else
            connect(b, &QPushButton::clicked, this, [this, i] { insertItem(i - 1); });
    }
}

void TFormItemSelect::insertItem(int index)
{
    // The callback runs before the dialog closes; an empty one is skipped.
    if (m_insert)
        m_insert(index);
    accept();
}

// A left press on a picture is taken by its button; presses the buttons ignore arrive here as
// well.
void TFormItemSelect::mousePressEvent(QMouseEvent* event)
{
    QDialog::mousePressEvent(event);
    reject();
}
