#pragma once

// A main window on a temporary folder, talking to the test service with the
// demo project, with every dialog, modal window and shell call scripted.
#include "common/TestSupport.h"
#include "mainwindow/UnitLogin.h"
#include "mainwindow/UnitOpenProject.h"
#include "mainwindow/main.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/ModalRunner.h"
#include "platform/Shell.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"
#include "testservice/DemoProject.h"
#include "testservice/Store.h"
#include "testservice/TestService.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <map>
#include <memory>

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testservice::demo::seed(store);
        store.attach(service);
        TFormMain::setSystemPath(dir.path());
        FormFunction = &functions;
    }

    void TearDown() override
    {
        window.reset();
        http.reset();
        FormHttp = nullptr;
        FormFunction = nullptr;
        TFormMain::setSystemPath(QString());
    }

    QString configPath() const { return dir.path() + QStringLiteral("/configproject.ini"); }
    QString config(const QString& key) const
    {
        return IniFile(configPath()).readString(QStringLiteral("System"), key, QStringLiteral("<none>"));
    }

    // The service's addresses, then `extra` keys, in the configuration file.
    void writeConfig(const std::map<QString, QString>& extra = {})
    {
        IniFile ini(configPath());
        const QString s = QStringLiteral("System");
        ini.writeString(s, QStringLiteral("ip"), testservice::TestService::host());
        ini.writeString(
            s, QStringLiteral("port"), QString::number(service.port(testservice::Listener::UserCentre)));
        ini.writeString(s, QStringLiteral("ip2"), testservice::TestService::host());
        ini.writeString(
            s, QStringLiteral("port2"), QString::number(service.port(testservice::Listener::Manage)));
        for (const auto& [key, value] : extra)
            ini.writeString(s, key, value);
    }

    TFormMain& start()
    {
        window = std::make_unique<TFormMain>();
        http = std::make_unique<TFormHttp>(*window);
        FormHttp = http.get();
        return *window;
    }

    // Starts with the service configured and logs in as the demo user.
    TFormMain& startLoggedIn(const QString& user = testservice::demo::kUser,
        const QString& password = testservice::demo::kPassword)
    {
        writeConfig();
        TFormMain& w = start();
        EXPECT_EQ(FormHttp->login(user, password, w.gVersion), QStringLiteral("001"));
        return w;
    }

    // Logs in as the demo user and opens the demo project through 打开项目.
    TFormMain& openDemoProject()
    {
        TFormMain& w = startLoggedIn();
        modal.then(openProject(testservice::demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        EXPECT_EQ(w.gProjectId, testservice::demo::kProjectCode);
        return w;
    }

    // The demo project opened as the user opens it: the window's first
    // activation logs in as the demo user and chooses the demo project.
    TFormMain& openDemoByActivation()
    {
        writeConfig();
        TFormMain& w = start();
        modal.then(loginWith(testservice::demo::kUser, testservice::demo::kPassword))
            .then(openProject(testservice::demo::kProjectName));
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&w, &activate);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.gProjectId, testservice::demo::kProjectCode);
        return w;
    }

    // Runs the window's first activation with its login (and, once logged in,
    // its project choice) dismissed untouched. A window manager activates a
    // window as it is shown; without this the login would open in a later
    // pass of the event loop, in the middle of a test that did not ask for it.
    void firstActivationDismissed(TFormMain& w)
    {
        const auto dismiss = [](QDialog&) { return int(QDialog::Rejected); };
        modal.then(dismiss);
        if (w.gLogin == QLatin1String("0"))
            modal.then(dismiss);
        w.FormActivate();
    }

    // Shows the window as a user meets it: active, and fitted again to the
    // work area once the window manager has framed it. Both happen some time
    // after the window is exposed, later still on a busy machine, and each
    // repaints and moves the window: a test that clicks, types, places the
    // window or counts paints waits for them first.
    static void showFitted(TFormMain& w)
    {
        ASSERT_TRUE(testsupport::showActive(w));
        ASSERT_TRUE(testsupport::waitFor([&] {
            return w.frameGeometry() == w.screen()->availableGeometry();
        })) << "the window was never fitted to the work area";
    }

    // The demo project with all five trees and the error-code and prompt
    // grids loaded.
    TFormMain& openDemoProjectLoaded()
    {
        TFormMain& w = openDemoProject();
        w.initDb();
        w.initInterfaces();
        w.initDataDictionary();
        w.initRequirement();
        w.initNotes();
        w.loadGridErrorCode();
        w.loadGridPrompt();
        return w;
    }

    // Selects the node with data `id` that is a container (picture 0) or an
    // item, as `container` says.
    static void selectNode(TProjectTree* tree, int id, bool container)
    {
        for (QTreeWidgetItem* node : tree->allNodes())
            if (TProjectTree::nodeData(node) == id && (TProjectTree::nodeImage(node) == 0) == container) {
                tree->setSelected(node);
                return;
            }
        ADD_FAILURE() << "no node " << id;
    }

    static ModalRunner::Hook loginWith(const QString& user, const QString& password)
    {
        return [user, password](QDialog& d) {
            auto& login = static_cast<TFormLogin&>(d);
            login.EditUser->setText(user);
            login.EditPassword->setText(password);
            login.ButtonLogin->click();
            return d.result();
        };
    }

    // Selects the row whose caption is `name` and presses 打开.
    static ModalRunner::Hook openProject(const QString& name)
    {
        return [name](QDialog& d) {
            auto& open = static_cast<TFormOpenProject&>(d);
            select(open, name);
            open.ButtonOk->click();
            return d.result();
        };
    }

    static void select(TFormOpenProject& open, const QString& name)
    {
        open.ListView->clearSelection();
        const auto found = open.ListView->findItems(name, Qt::MatchExactly, 0);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        found.front()->setSelected(true);
    }

    static ModalRunner::Hook rejectIt()
    {
        return [](QDialog& d) {
            d.reject();
            return int(QDialog::Rejected);
        };
    }

    int hits(const char* path) const { return store.hits(QByteArray(path)); }
    QString projectServer() const { return service.baseAddress(testservice::Listener::Project); }

    testsupport::ScopedUserSettings settings;
    QTemporaryDir dir;
    // The store, which the service's threads use, goes after the service.
    testservice::Store store;
    testservice::TestService service;
    ScriptedDialogs dialogs;
    ScriptedModal modal;
    ShellRecorder shell;
    TFormFunction functions;
    std::unique_ptr<TFormMain> window;
    std::unique_ptr<TFormHttp> http;
};
