/*
 * Builds a fixed-size dialog from values that FormMain holds, so FormMain must exist before it is
 * constructed. The constructor places the widgets, each show refreshes the version text through
 * FormShow(), and the event filter turns a left click on the address label into opening that
 * address.
 */
#include "mainwindow/UnitAbout.h"

#include "mainwindow/SiteAddresses.h"
#include "mainwindow/main.h"
#include "platform/Shell.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>

TFormAbout::TFormAbout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAbout"));
    // The dialog frees itself on closing, so it has to be created with new and its pointer not
    // used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("关于"));
    setFixedSize(416, 277);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap picture(FormMain->gSystemPath + QStringLiteral("image/about.png"));
    Image1->setPixmap(picture);
    // A picture that fails to load has no size; the fixed 178 x 199 then keeps its place.
    Image1->setGeometry(QRect(QPoint(12, 12), picture.isNull() ? QSize(178, 199) : picture.size()));

    LabelName = new QLabel(QStringLiteral("岚拓项目管理工具"), this);
    LabelName->setObjectName(QStringLiteral("LabelName"));
    QFont nameFont(QStringLiteral("微软雅黑"));
    nameFont.setPixelSize(21);
    LabelName->setFont(nameFont);
    LabelName->setGeometry(204, 40, 200, 32);

    LabelVersion = new QLabel(this);
    LabelVersion->setObjectName(QStringLiteral("LabelVersion"));
    LabelVersion->setGeometry(204, 84, 200, 22);

    auto* rule = new QFrame(this);
    rule->setObjectName(QStringLiteral("Panel1"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(8, 224, 400, 2);

    Label4 = new QLabel(siteaddresses::makerSite(), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->setGeometry(12, 240, 260, 22);
    // QLabel has no clicked signal, so the dialog watches the label's events itself.
    Label4->installEventFilter(this);

    ButtonOK = new QPushButton(QStringLiteral("确定"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setGeometry(328, 236, 75, 28);
    // Esc closes the box as 确定 does.
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormAbout::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TFormAbout::FormShow()
{
    LabelVersion->setText(QStringLiteral("版本号：") + FormMain->gVersion);
}

void TFormAbout::Label4Click()
{
    // The label's text is the address itself; a friendlier caption there would break the link.
    Shell::openUrl(Label4->text());
}

bool TFormAbout::eventFilter(QObject* watched, QEvent* e)
{
    // The event type is tested before the cast, which is valid only for mouse events. Returning
    // true ends the handling of the click here.
    if (watched == Label4 && e->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        Label4Click();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}
