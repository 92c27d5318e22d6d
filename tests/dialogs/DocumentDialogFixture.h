#pragma once

// The requirement and note trees of the demo project under the dialog
// fixture, with what the dialogs sent read back from the service's log.
#include "DialogFixture.h"

#include "controls/ProjectTree.h"
#include "platform/HttpTransport.h"
#include "platform/RichDoc.h"
#include "testservice/CloudServers.h"
#include "testservice/DemoDocuments.h"
#include "testservice/Store.h"

#include <QTest>
#include <QTextDocument>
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

    // The trees in a window on show, as the user has it: its first
    // activation ran the login and the project choice, so that no later pass
    // of the event loop runs them.
    TFormMain& openTreesShown()
    {
        TFormMain& w = openDemoByActivation();
        w.initRequirement();
        w.initNotes();
        showFitted(w);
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

// The same with the demo's token server and object store holding the demo
// documents and their earlier versions.
class DocumentCloudTest : public DocumentDialogTest {
protected:
    void SetUp() override
    {
        DocumentDialogTest::SetUp();
        testservice::demo::putDocuments(cloud);
        HttpTransport::setInstance(&redirect);
    }
    void TearDown() override
    {
        HttpTransport::setInstance(nullptr);
        DocumentDialogTest::TearDown();
    }

    // The trees of the demo project, with transfers going to `cloud`; on show
    // when `shown`.
    TFormMain& open(bool shown = false)
    {
        TFormMain& w = shown ? openTreesShown() : openTrees();
        IniFile ini(configPath());
        ini.writeString(QStringLiteral("System"), QStringLiteral("tokenip"), QStringLiteral("localhost"));
        ini.writeString(QStringLiteral("System"), QStringLiteral("osshost"), cloud.storeHost());
        return w;
    }

    // Makes the next save of a requirement's content fail: its upload for
    // "upload" (the store answers 503, which is never repeated with fresh
    // credentials), else the service's answer, with `what` as its code.
    void failRequirementSave(const char* what)
    {
        if (QLatin1String(what) == QLatin1String("upload"))
            cloud.scriptOnce(
                testservice::CloudListener::Store, testservice::CloudReply { 503, "unavailable" });
        else
            service.script(testservice::Listener::Project, "/tarnwick/RequirementUpdateContent",
                testservice::Reply::json(QByteArray(R"({"code":")") + what + R"("})"));
    }

    // The text of the document last recorded as the content of requirement `id`.
    QString storedContent(const QString& id)
    {
        const auto form = lastForm("RequirementUpdateContent");
        if (form.count(QStringLiteral("requirementid")) == 0)
            return QStringLiteral("<nothing recorded>");
        EXPECT_EQ(form.at(QStringLiteral("requirementid")), id);
        const auto bytes = cloud.object(form.at(QStringLiteral("content")));
        if (!bytes)
            return QStringLiteral("<no object>");
        QTextDocument doc;
        EXPECT_EQ(RichDoc::loadBytes(*bytes, doc), RichDoc::LoadResult::Loaded);
        return doc.toPlainText();
    }

    testservice::CloudServers cloud;
    testservice::PortRedirectTransport redirect { HttpTransport::instance(), 8024,
        cloud.port(testservice::CloudListener::Token) };
};
