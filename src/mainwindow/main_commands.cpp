// The main window's menu bar and tool bar commands: the edit commands, which
// act on whatever control has the keyboard focus, the tree panels shown or
// hidden, the page refresh, and the configuration file and guide page opened
// with the desktop.
#include "mainwindow/CommandRules.h"
#include "mainwindow/SiteAddresses.h"
#include "mainwindow/main.h"
#include "platform/Shell.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QToolButton>

namespace {

// Windows' key codes and scan codes, which the chord's events carry as the
// keyboard would give them.
constexpr quint32 kVkControl = 17;
constexpr quint32 kScanControl = 0x1D;

struct Letter {
    Qt::Key key;
    quint32 scanCode;
};

// Ctrl down, the letter down, the letter up, Ctrl up, sent to the control
// that has the keyboard focus in `w`; a control that has no use for the chord
// ignores it.
void sendChord(TFormMain& w, Letter letter)
{
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &w)
        target = w.focusWidget();
    if (!target)
        return;
    QPointer<QWidget> alive(target);
    const auto vk = quint32(letter.key); // Qt's A to Z are the Windows codes
    const QString text(QChar(char16_t(letter.key - Qt::Key_A + 1)));
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kScanControl, kVkControl, 0);
    QKeyEvent letterDown(QEvent::KeyPress, letter.key, Qt::ControlModifier, letter.scanCode, vk, 0, text);
    QKeyEvent letterUp(QEvent::KeyRelease, letter.key, Qt::ControlModifier, letter.scanCode, vk, 0, text);
    QKeyEvent ctrlUp(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, kScanControl, kVkControl, 0);
    for (QKeyEvent* e : { &ctrlDown, &letterDown, &letterUp, &ctrlUp }) {
        if (!alive)
            return;
        QApplication::sendEvent(alive, e);
    }
}

} // namespace

void TFormMain::ctrl_c()
{
    sendChord(*this, { Qt::Key_C, 0x2E });
}

void TFormMain::ctrl_x()
{
    sendChord(*this, { Qt::Key_X, 0x2D });
}

void TFormMain::ctrl_v()
{
    sendChord(*this, { Qt::Key_V, 0x2F });
}

void TFormMain::ctrl_a()
{
    sendChord(*this, { Qt::Key_A, 0x1E });
}

void TFormMain::hideTree()
{
    if (const char* name = commandrules::treePanelOf(currentTab()))
        if (auto* panel = findChild<QWidget*>(QString::fromLatin1(name)))
            panel->setVisible(panel->isHidden());
}

void TFormMain::enableMenuCreateCode()
{
    NNultiSetup->setVisible(!isReadonly(QStringLiteral("db"), QStringLiteral("u")));
}

void TFormMain::wireCommands()
{
    auto action = [this](const char* name) { return findChild<QAction*>(QString::fromLatin1(name)); };
    auto button = [this](const char* name) { return findChild<QToolButton*>(QString::fromLatin1(name)); };

    connect(action("N36"), &QAction::triggered, this, [] { Shell::openUrl(siteaddresses::guidePage()); });
    connect(action("N7"), &QAction::triggered, this, &TFormMain::ctrl_x);
    connect(action("N8"), &QAction::triggered, this, &TFormMain::ctrl_c);
    connect(action("N9"), &QAction::triggered, this, &TFormMain::ctrl_v);
    connect(action("N11"), &QAction::triggered, this, &TFormMain::ctrl_a);
    connect(NCreate, &QMenu::aboutToShow, this, &TFormMain::enableMenuCreateCode);

    connect(button("SpeedButtonRefreshPage"), &QToolButton::clicked, this, &TFormMain::inittree);
    connect(action("ToolButton5"), &QAction::triggered, this, &TFormMain::inittree);
    connect(button("SpeedButtonCut"), &QToolButton::clicked, this, &TFormMain::ctrl_x);
    connect(button("SpeedButtonCopy"), &QToolButton::clicked, this, &TFormMain::ctrl_c);
    connect(button("SpeedButtonPaste"), &QToolButton::clicked, this, &TFormMain::ctrl_v);
    connect(button("SpeedButtonTreeviewPage"), &QToolButton::clicked, this, &TFormMain::hideTree);

    // The file the program reads its settings from, wherever the working
    // folder is.
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { Shell::openPath(gConfigIni); });
}
