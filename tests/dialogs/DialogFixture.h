#pragma once

// The fixture of every dialog test: a main window on the test service with the
// demo project open, every message box and modal window scripted, a clock
// that stands still, and the dialogs registered with the factory.
//
//   TEST_F(DialogTest, ...) {
//       TFormMain& w = openDemoProject();
//       modal.then(fillAndOk({ { "EditCode", "t_new" }, { "EditName", "新表" } }));
//       launch("TFormNewTable", { { "sEditSign", "new" } });  // or w's launcher
//       EXPECT_TRUE(closed());                 // saved and freed
//       EXPECT_EQ(dialogs.texts(), QStringList());
//   }
//
// A driver holds the dialog it drives in `dialog` (a QPointer: null once the
// dialog has freed itself), so a test can look at a dialog that stayed open.
#include "mainwindow/MainWindowFixture.h"

#include "dialogs/RegisterDialogs.h"
#include "mainwindow/DialogFactory.h"
#include "platform/Clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QVariant>
#include <utility>
#include <vector>

class DialogTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        registerDialogs();
        clock.local = QDateTime(QDate(2026, 12, 12), QTime(9, 30, 15));
        Clock::setInstance(&clock);
    }

    void TearDown() override
    {
        if (dialog)
            delete dialog.data();
        Clock::setInstance(nullptr);
        MainWindowTest::TearDown();
    }

    // What the user was told once every pending notice had its turn.
    QStringList told()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return dialogs.texts();
    }

    // A named control and the value to put in it: the text of an edit or a
    // memo, the item of a combo box (typed when it is editable), "Y" or "N"
    // for a check box.
    using Fill = std::pair<const char*, QString>;

    // Puts `values` into the controls of `d` found by name; a name the dialog
    // lacks fails the test.
    static void fill(QDialog& d, const std::vector<Fill>& values)
    {
        for (const auto& [name, value] : values) {
            QWidget* control = d.findChild<QWidget*>(QString::fromLatin1(name));
            if (!control) {
                ADD_FAILURE() << "no control named " << name;
                continue;
            }
            if (auto* e = qobject_cast<QLineEdit*>(control))
                e->setText(value);
            else if (auto* m = qobject_cast<QPlainTextEdit*>(control))
                m->setPlainText(value);
            else if (auto* c = qobject_cast<QComboBox*>(control)) {
                const int i = c->findText(value);
                if (i >= 0)
                    c->setCurrentIndex(i);
                else if (c->isEditable())
                    c->setEditText(value);
                else
                    ADD_FAILURE() << name << " has no item " << value.toStdString();
            } else if (auto* b = qobject_cast<QCheckBox*>(control))
                b->setChecked(value == QLatin1String("Y"));
            else
                ADD_FAILURE() << name << " is no control the fixture can fill";
        }
    }

    // A driver that holds the dialog, fills `values` and clicks ButtonOk, as
    // the user would; the dialog stays open when its save fails.
    ModalRunner::Hook fillAndOk(std::vector<Fill> values)
    {
        return [this, values = std::move(values)](QDialog& d) {
            dialog = &d;
            fill(d, values);
            QPushButton* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk"));
            EXPECT_NE(ok, nullptr) << "no ButtonOk";
            if (ok)
                ok->click();
            return dialog ? dialog->result() : int(QDialog::Accepted);
        };
    }

    // A driver that only holds the dialog: the test looks at it and drives it
    // after the launcher returned (the dialog is then hidden, not closed).
    ModalRunner::Hook hold()
    {
        return [this](QDialog& d) {
            dialog = &d;
            return int(QDialog::Rejected);
        };
    }

    // What a launcher does: the dialog made by the factory with the main
    // window as parent, the mode properties written by name in order, then
    // shown with ModalRunner::exec. False when the class is not registered.
    bool launch(const QString& className, const std::vector<std::pair<const char*, QString>>& properties = {})
    {
        QDialog* d = DialogFactory::create(className, window.get());
        EXPECT_NE(d, nullptr) << className.toStdString() << " is not registered";
        if (!d)
            return false;
        for (const auto& [name, value] : properties)
            EXPECT_TRUE(d->setProperty(name, value))
                << name << " is no property of " << className.toStdString();
        ModalRunner::exec(*d);
        return true;
    }

    // True once the dialog held last has closed and freed itself.
    bool closed()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }

    template <class T> T* held() const { return qobject_cast<T*>(dialog.data()); }

    // The window a launcher held, shown as the user meets it.
    template <class T> T* shownHeld()
    {
        T* d = held<T>();
        if (!d)
            return nullptr;
        EXPECT_TRUE(testsupport::showActive(*d));
        return d;
    }

    // The database page with table `tableId` clicked in the tree and its test
    // data shown on the test-data tab, where the page's 编辑 opens the editor.
    static void showTableTestData(TFormMain& w, int tableId)
    {
        w.selectPage(1);
        w.initDb();
        selectNode(w.TreeViewDb, tableId, false);
        w.TreeViewDbClick();
        w.PageControlTable->setCurrentIndex(2);
        w.LoadDbTestData();
    }

    // The interface page with interface 201 (login) shown on its post
    // parameters' tab, where 编辑参数值 opens the editor.
    static void showLoginPostParameters(TFormMain& w)
    {
        w.selectPage(2);
        w.initInterfaces();
        selectNode(w.TreeViewInterface, 201, false);
        w.PageControlParam->setCurrentIndex(1);
        w.autoChangeParamTabindex = false;
        w.loadGridInterfaces();
    }

    FixedClock clock;
    QPointer<QDialog> dialog;
};
