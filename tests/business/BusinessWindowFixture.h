#pragma once

// The business library window opened on the demo project of the test
// service, with helpers to find and click nodes and read requests.
#include "mainwindow/MainWindowFixture.h"

#include "business/BusinessTree.h"
#include "business/FormBusinessDb.h"
#include "business/RegisterBusiness.h"
#include "controls/ProjectTree.h"
#include "controls/UnitDataGrid.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

using testservice::Listener;
using testservice::Reply;

class BusinessWindow : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        registerBusinessDialogs();
    }
    void TearDown() override
    {
        delete form;
        MainWindowTest::TearDown();
    }
    // The demo project open as `user`, and a fresh window with the library.
    TFormBusinessDb& open(const QString& user = testservice::demo::kUser)
    {
        TFormMain& w
            = startLoggedIn(user, user == testservice::demo::kUser ? testservice::demo::kPassword : user);
        modal.then(openProject(testservice::demo::kProjectName));
        w.findChild<QAction*>("N2")->trigger();
        return showWindow(w);
    }
    // A fresh window over `w` in place of the last one, shown, which loads
    // the tree.
    TFormBusinessDb& showWindow(TFormMain& w)
    {
        delete form;
        form = new TFormBusinessDb(&w);
        form->setAttribute(Qt::WA_DeleteOnClose, false);
        form->show();
        return *form;
    }
    QTreeWidgetItem* node(const QString& text)
    {
        for (QTreeWidgetItem* n : form->TreeViewDb->allNodes())
            if (n->text(0) == text)
                return n;
        ADD_FAILURE() << text.toStdString();
        return nullptr;
    }
    void click(const QString& text)
    {
        form->TreeViewDb->setSelected(node(text));
        form->TreeViewDbClick();
    }
    QString outline() { return treeOutline(*form->TreeViewDb); }
    // The outline of the library as the service lists it now for the
    // window's filter, in the form of outline().
    QString storedOutline()
    {
        const std::vector<BusinessTreeNode> nodes
            = parseBusinessTree(FormHttp->TreeList(form->ComboBoxType->currentText()));
        std::vector<int> depth(nodes.size(), 0);
        QString text;
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i].parent >= 0)
                depth[i] = depth[size_t(nodes[i].parent)] + 1;
            text += QString(depth[i], QLatin1Char('\t')) + nodes[i].line.name + QStringLiteral("\r\n");
        }
        return text;
    }
    void scriptTree(const QByteArray& body)
    {
        Reply r;
        r.body = body;
        r.contentType = "text/plain;charset=UTF-8";
        service.scriptOnce(Listener::Project, "/tarnwick/TreeList", r);
    }
    QByteArray lastBody(const QByteArray& path)
    {
        QByteArray body;
        for (const auto& r : service.requests(Listener::Project))
            if (r.path() == "/tarnwick/" + path)
                body = r.body;
        return body;
    }
    TFormBusinessDb* form = nullptr;
};
