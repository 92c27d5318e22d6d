#pragma once

// The demo project's trees changed under a shown window: drops and deletes
// made as a user makes them, moves the service may answer without their
// place, and the store's lists at hand.
#include "ShownItemFixture.h"

#include "mainwindow/TreeQueries.h"
#include "testservice/HostileReplies.h"

#include <QTest>
#include <nlohmann/json.hpp>

class TreeChangeFixture : public ShownItemFixture {
protected:
    // A read of a list that fails: no reply, an error page, a refusal.
    struct FailedRead {
        const char* name;
        testservice::Reply reply;
    };

    static std::vector<FailedRead> failedReads()
    {
        testservice::Reply closed;
        closed.closeWithoutReply = true;
        return { { "no_reply", closed }, { "html", hostile::htmlPage() },
            { "refused", testservice::Reply::json(R"({"code":"999"})") } };
    }

    void SetUp() override
    {
        ShownItemFixture::SetUp();
        // The documents are not saved yet: showing one fetches nothing.
        for (const char* list : { "RequirementFolderList", "NotesFolderList" })
            for (nlohmann::ordered_json& folder : storedList(list))
                for (const char* items : { "requirements", "notess" })
                    if (folder.contains(items))
                        for (nlohmann::ordered_json& document : folder[items])
                            document["content"] = "";
    }

    nlohmann::ordered_json& storedList(const char* list)
    {
        return store.project(testservice::demo::kProjectCode)->lists[QString::fromLatin1(list)];
    }

    // The demo project, the window shown on `page`.
    TFormMain& showPage(int page)
    {
        TFormMain& w = openDemoProjectLoaded();
        w.selectPage(page);
        firstActivationDismissed(w);
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }

    // The container or item `id`; below notes root `root` unless it is -1.
    static QTreeWidgetItem* node(TProjectTree* tree, bool container, int id, int root = -1)
    {
        for (QTreeWidgetItem* n : tree->allNodes())
            if (TProjectTree::isContainer(n) == container && TProjectTree::nodeData(n) == id
                && (root < 0 || (n->parent() && TProjectTree::nodeData(treequery::topAncestor(n)) == root)))
                return n;
        return nullptr;
    }

    static void clickOn(TProjectTree* tree, QTreeWidgetItem* n, Qt::KeyboardModifiers mods = {})
    {
        ASSERT_NE(n, nullptr);
        tree->scrollToItem(n);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, mods, tree->labelRect(n).center());
    }

    static void dropOnto(TFormMain& w, TProjectTree* tree, QTreeWidgetItem* target, const char* where = "child")
    {
        ASSERT_NE(target, nullptr);
        w.dropType = QString::fromLatin1(where);
        tree->onDragDrop(target, QPoint());
    }

    // Moves are stored as asked and answered without their place.
    void answerMovesWithoutPlace()
    {
        service.setBackend([this](const testservice::LoggedRequest& r) -> std::optional<testservice::Reply> {
            std::optional<testservice::Reply> reply = store.handle(r);
            if (reply && r.path().endsWith("ChangeParent")) {
                nlohmann::ordered_json body = nlohmann::ordered_json::parse(reply->body.toStdString(), nullptr, false);
                if (body.is_object())
                    body.erase("newOrderNumber");
                reply->body = QByteArray::fromStdString(body.dump());
            }
            return reply;
        });
    }
};
