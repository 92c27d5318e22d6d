#include "platform/ModalRunner.h"

#include "platform/Dialogs.h"

#include <QDialog>
#include <QPointer>

namespace {
ModalRunner::Hook g_hook;
}

int ModalRunner::exec(QDialog& dialog)
{
    if (!g_hook)
        return dialog.exec();
    QPointer<QDialog> guard(&dialog);
    // Shown first, so that what the dialog does on showing has happened
    // before the test drives it, as it would before the user could.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    const ModalRunner::Hook hook = g_hook; // the driver may show dialogs of its own
    const int result = hook(dialog);
    // The modal loop ends here whatever the driver did with the window.
    if (guard && guard->isVisible())
        guard->hide();
    return result;
}

ModalRunner::Hook ModalRunner::setHook(Hook hook)
{
    Hook previous = std::move(g_hook);
    g_hook = std::move(hook);
    return previous;
}

ScriptedModal::ScriptedModal()
{
    onFailure = ScriptedDialogs::failureReporter();
    m_previous = ModalRunner::setHook([this](QDialog& dialog) {
        QString name = dialog.windowTitle();
        if (name.isEmpty())
            name = dialog.objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(dialog.metaObject()->className());
        m_shown << name;
        if (m_drivers.empty()) {
            const QString what = QStringLiteral("Modal dialog \"%1\" shown with no driver queued").arg(name);
            m_failures << what;
            if (onFailure)
                onFailure(what);
            return int(QDialog::Rejected);
        }
        ModalRunner::Hook driver = std::move(m_drivers.front());
        m_drivers.pop_front();
        return driver(dialog);
    });
}

ScriptedModal::~ScriptedModal()
{
    ModalRunner::setHook(std::move(m_previous));
}

ScriptedModal& ScriptedModal::then(ModalRunner::Hook driver)
{
    m_drivers.push_back(std::move(driver));
    return *this;
}
