#pragma once

// The demo project's trees changed under a shown window: drops and deletes
// made as a user makes them, moves the service may answer without their
// place, and the store's lists at hand.
#include "ShownItemFixture.h"

#include "mainwindow/TreeBuilders.h"
#include "mainwindow/TreeQueries.h"
#include "testservice/HostileReplies.h"

#include <QTest>
#include <map>
#include <nlohmann/json.hpp>

class TreeChangeFixture : public ShownItemFixture {
protected:
    // A read of a list that fails: no reply, an error page, a refusal.
    struct FailedRead {
        const char* name;
        testservice::Reply reply;
    };

    // A reply that never comes: the connection closes first.
    static testservice::Reply closedWithoutReply()
    {
        testservice::Reply closed;
        closed.closeWithoutReply = true;
        return closed;
    }

    static std::vector<FailedRead> failedReads()
    {
        return { { "no_reply", closedWithoutReply() }, { "html", hostile::htmlPage() },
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
        m_lists = store.project(testservice::demo::kProjectCode)->lists;
    }

    // The project's lists as they were before the test wrote to them.
    void restoreLists() { store.project(testservice::demo::kProjectCode)->lists = m_lists; }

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

    // The demo project, the window shown on `page` with `tree` expanded.
    TFormMain& showTree(int page, TProjectTree* TFormMain::*tree)
    {
        TFormMain& w = showPage(page);
        (w.*tree)->expandAll();
        return w;
    }

    // How a tree of `kind` built from the stored `list` places its nodes.
    QStringList storedTreePlacement(treerules::TreeKind kind, const char* list)
    {
        return treebuild::heldPlacement(kind, nlohmann::ordered_json { { "data", storedList(list) } });
    }

    // Where a stored list keeps its containers and their items.
    struct StoredTree {
        const char* list;
        const char* containerKey;
        const char* itemsKey;
        const char* itemKey;
    };

    // Another user takes item `id` out of its container in the store; null
    // when the store holds no such item.
    nlohmann::ordered_json takeFromStore(const StoredTree& t, int id)
    {
        for (nlohmann::ordered_json& container : storedList(t.list)) {
            nlohmann::ordered_json& items = container[t.itemsKey];
            for (auto it = items.begin(); it != items.end(); ++it)
                if ((*it)[t.itemKey] == std::to_string(id)) {
                    nlohmann::ordered_json taken = *it;
                    items.erase(it);
                    return taken;
                }
        }
        return nullptr;
    }

    // Another user deletes item `id` from the store.
    void deleteInStore(const StoredTree& t, int id)
    {
        if (takeFromStore(t, id).is_null())
            ADD_FAILURE() << "no item " << id << " stored";
    }

    // Another user moves item `id` into container `to` in the store.
    void moveInStore(const StoredTree& t, int id, int to)
    {
        nlohmann::ordered_json moved = takeFromStore(t, id);
        ASSERT_FALSE(moved.is_null()) << "no item " << id << " stored";
        for (nlohmann::ordered_json& container : storedList(t.list))
            if (container[t.containerKey] == std::to_string(to))
                container[t.itemsKey].push_back(moved);
    }

    // Another user deletes container `id`, with what it holds, from the store.
    void deleteContainerInStore(const StoredTree& t, int id)
    {
        nlohmann::ordered_json& list = storedList(t.list);
        for (auto it = list.begin(); it != list.end(); ++it)
            if ((*it)[t.containerKey] == std::to_string(id)) {
                list.erase(it);
                return;
            }
        ADD_FAILURE() << "no container " << id << " stored";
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

    // A click on `n` that selects it.
    static void clickSelects(TProjectTree* tree, QTreeWidgetItem* n)
    {
        clickOn(tree, n);
        ASSERT_EQ(tree->Selected(), n);
    }

    static void pressDelete(TProjectTree* tree)
    {
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Delete);
    }

    // What the user was told, the question before a delete left out.
    QStringList toldBesidesQuestion()
    {
        QStringList out = told();
        out.removeAll(QStringLiteral("确定要删除吗？"));
        return out;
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

    std::map<QString, nlohmann::ordered_json> m_lists;
};
