/*
 * Keeps one process-wide table from class name to creator function; launch() looks the name up
 * through create(), sets the mode properties on the new dialog and only then runs it modally.
 */
#include "mainwindow/DialogFactory.h"

#include "platform/Dialogs.h"
#include "platform/ModalRunner.h"

#include <QHash>
#include <QVariant>

namespace {

QHash<QString, DialogFactory::Creator>& creators()
{
    // Being local to the function, the table is built on first use, so add() also works while
    // other static objects are being initialized.
    static QHash<QString, DialogFactory::Creator> table;
    return table;
}

} // namespace

void DialogFactory::add(const QString& className, Creator creator)
{
    creators().insert(className, std::move(creator));
}

QDialog* DialogFactory::create(const QString& className, QWidget* parent)
{
    const auto it = creators().constFind(className);
    // Calling an empty std::function would throw, hence null.
    return it == creators().constEnd() || !*it ? nullptr : (*it)(parent);
}

bool DialogFactory::has(const QString& className)
{
    return creators().contains(className);
}

bool DialogFactory::launch(const QString& className, QWidget* parent, const std::vector<Field>& fields)
{
    QDialog* dialog = create(className, parent);
    if (!dialog) {
        Dialogs::message(className + QStringLiteral(" 尚未提供"));
        return false;
    }
    for (const auto& [name, value] : fields)
        dialog->setProperty(name, value);
    // The result is never looked at: the dialog saves and updates the window
    // itself.
    ModalRunner::exec(*dialog);
    return true;
}
