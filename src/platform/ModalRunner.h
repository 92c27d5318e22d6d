#pragma once

#include <QStringList>
#include <deque>
#include <functional>

class QDialog;

// Shows the program's dialogs modally. The program runs the dialog's own
// modal loop; tests install a hook that gets the dialog, already shown, drives
// it (fills fields, clicks buttons) and returns the modal result in place of
// the user.
class ModalRunner {
public:
    using Hook = std::function<int(QDialog&)>;

    // The modal result (QDialog::Accepted, QDialog::Rejected or another code
    // given to done()). A dialog that deletes itself on closing may be gone
    // when this returns.
    static int exec(QDialog& dialog);

    // Installs `hook` in place of the modal loop; an empty hook restores it.
    // Returns the hook that was installed before.
    static Hook setHook(Hook hook);
};

// Installs a hook for its lifetime and hands every dialog shown meanwhile to
// the next of the queued drivers, in order. A dialog that finds no driver is
// recorded as a failure, reported through `onFailure`, and rejected.
class ScriptedModal {
public:
    ScriptedModal();
    ~ScriptedModal();
    ScriptedModal(const ScriptedModal&) = delete;
    ScriptedModal& operator=(const ScriptedModal&) = delete;

    ScriptedModal& then(ModalRunner::Hook driver);

    // Window title, else object name, else class name of each dialog shown.
    const QStringList& shown() const { return m_shown; }
    const QStringList& failures() const { return m_failures; }
    std::size_t pendingDrivers() const { return m_drivers.size(); }

    // Starts as ScriptedDialogs::failureReporter().
    std::function<void(const QString&)> onFailure;

private:
    std::deque<ModalRunner::Hook> m_drivers;
    QStringList m_shown;
    QStringList m_failures;
    ModalRunner::Hook m_previous;
};
