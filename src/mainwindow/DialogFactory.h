#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// Makes the dialogs of the higher layers (item dialogs, code generator,
// business library) by class name, so that the main window's launchers open
// them without including them. Each library fills it with its own
// registration function (registerDialogs() of src/dialogs, ...), which the
// program body and the tests call once before the first dialog opens.
class DialogFactory {
public:
    // Makes the dialog, parented to `parent`; the dialog frees itself when it
    // closes.
    using Creator = std::function<QDialog*(QWidget* parent)>;

    // Registers `creator` under `className`; a second registration of the
    // name replaces the first.
    static void add(const QString& className, Creator creator);
    // Registers `T` under its class name: T(QWidget* parent) must exist.
    template <class T> static void add()
    {
        add(QString::fromLatin1(T::staticMetaObject.className()),
            [](QWidget* parent) -> QDialog* { return new T(parent); });
    }

    // A new dialog of the registered class, or null when none is registered
    // under `className`.
    static QDialog* create(const QString& className, QWidget* parent);
    static bool has(const QString& className);

    // A mode field of a dialog: the property name and the text it gets.
    using Field = std::pair<const char*, QString>;
    // What every launcher does: a fresh dialog of `className` parented to
    // `parent`, its mode fields written by name in the order given, shown
    // modally. A class not registered yet shows one message box saying so
    // and returns false.
    static bool launch(const QString& className, QWidget* parent, const std::vector<Field>& fields = {});
};
