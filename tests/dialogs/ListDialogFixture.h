#pragma once

// The fixture of the dictionary, error-code and prompt dialog tests: the demo
// project open, with helpers to pick a page and a dictionary, script one reply
// of an operation and read the store's lists.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"
#include "mainwindow/TreeRules.h"

#include <QTabWidget>

class ListDialogTest : public DialogTest {
protected:
    static constexpr int kStaticRoot = treerules::DictionaryStaticRoot;
    static constexpr int kDynamicRoot = treerules::DictionaryDynamicRoot;
    // Pages of the main window.
    static constexpr int kInterfacePage = 2;
    static constexpr int kDictionaryPage = 3;
    static constexpr int kErrorCodePage = 4;
    static constexpr int kPromptPage = 5;

    TFormMain& openOn(int page)
    {
        TFormMain& w = openDemoProject();
        w.PageControl->setCurrentIndex(page);
        return w;
    }

    static QTreeWidgetItem* dictionaryNode(TFormMain& w, int id)
    {
        for (QTreeWidgetItem* n : w.TreeViewDictionary->allNodes())
            if (TProjectTree::nodeData(n) == id)
                return n;
        return nullptr;
    }

    // Selects the node as a click does, which shows its content in the grid.
    static void selectDictionary(TFormMain& w, int id)
    {
        QTreeWidgetItem* n = dictionaryNode(w, id);
        ASSERT_NE(n, nullptr) << id;
        w.TreeViewDictionary->setSelected(n);
        w.TreeViewDictionaryClick();
    }

    static QStringList row(const MainGrid* g, int r)
    {
        QStringList cells;
        for (int c = 0; c < g->ColCount(); ++c)
            cells << g->Cells(c, r);
        return cells;
    }

    // The next answer to operation `op` of the project server.
    void replyOnce(const char* op, const QByteArray& body)
    {
        service.scriptOnce(
            testservice::Listener::Project, QByteArray("/tarnwick/") + op, testservice::Reply::json(body));
    }
    void dropOnce(const char* op)
    {
        testservice::Reply r;
        r.closeWithoutReply = true;
        service.scriptOnce(testservice::Listener::Project, QByteArray("/tarnwick/") + op, r);
    }

    // Requests of operation `op` that reached the service, scripted ones included.
    int sent(const char* op) const
    {
        const QByteArray path = QByteArray("/tarnwick/") + op;
        int n = 0;
        for (const auto& r : service.requests(testservice::Listener::Project))
            n += r.path() == path;
        return n;
    }
    // Every write these dialogs can send.
    int writes() const
    {
        int n = 0;
        for (const char* op : { "DataDictionaryNew", "DataDictionaryUpdate", "DataDictionaryValueNew",
                 "DataDictionaryValueUpdate", "DataDictionaryValueNewMuti", "DataDictionaryValueNewOther",
                 "ErrorCodeNew", "ErrorCodeUpdate", "ErrorCodeNewMuti", "PromptNew", "PromptUpdate",
                 "PromptNewMuti" })
            n += sent(op);
        return n;
    }

    nlohmann::ordered_json& storeList(const QString& path)
    {
        return store.project(testservice::demo::kProjectCode)->lists[path];
    }

    template <class W> W* control(const char* name) const
    {
        return dialog ? dialog->findChild<W*>(QString::fromLatin1(name)) : nullptr;
    }
    QString text(const char* name) const
    {
        if (auto* e = control<QLineEdit>(name))
            return e->text();
        if (auto* m = control<QPlainTextEdit>(name))
            return m->toPlainText();
        return QStringLiteral("<none>");
    }
};
