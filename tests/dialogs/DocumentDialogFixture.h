#pragma once

// The requirement and note trees of the demo project under the dialog
// fixture, with what the dialogs sent read back from the service's log.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"
#include "testservice/Store.h"

#include <QUrlQuery>

class DocumentDialogTest : public DialogTest {
protected:
    TFormMain& openTrees()
    {
        TFormMain& w = openDemoProject();
        w.initRequirement();
        w.initNotes();
        return w;
    }

    static QTreeWidgetItem* node(TProjectTree* tree, int id)
    {
        for (QTreeWidgetItem* n : tree->allNodes())
            if (TProjectTree::nodeData(n) == id)
                return n;
        return nullptr;
    }

    // Requests to `op` on the project or the manage server, oldest first.
    std::vector<testservice::LoggedRequest> sentTo(const char* op) const
    {
        std::vector<testservice::LoggedRequest> found;
        for (auto listener : { testservice::Listener::Project, testservice::Listener::Manage })
            for (const auto& r : service.requests(listener))
                if (r.path().endsWith(QByteArray("/") + op))
                    found.push_back(r);
        return found;
    }

    // The form values of the last request to `op`, names decoded.
    std::map<QString, QString> lastForm(const char* op) const
    {
        std::map<QString, QString> form;
        const auto sent = sentTo(op);
        if (sent.empty())
            return form;
        const QUrlQuery query(
            QString::fromUtf8(sent.back().body).replace(QLatin1Char('+'), QLatin1Char(' ')));
        for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded))
            form[key] = testservice::Store::decode(value);
        return form;
    }
};
