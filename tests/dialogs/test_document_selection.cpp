// The document a page shows always belongs to the selected item, and the
// editor writes only that item's own document: written as the user's
// sequences in the main window (move the selection, edit, save), against the
// demo project, its token server and its object store.
#include "DocumentDialogFixture.h"

#include "dialogs/FormRichEdit.h"
#include "platform/RichDoc.h"
#include "testservice/CloudServers.h"

#include <QApplication>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <algorithm>
#include <functional>

using testservice::CloudListener;
using testservice::CloudReply;

namespace {

class DocumentSelectionTest : public DocumentCloudTest {
protected:
    // The demo project with its requirement tree as one folder holding two
    // documents, "Overview" (601) and "Users" (602), and the window on show.
    TFormMain& openTwoDocuments()
    {
        auto& list
            = store.project(testservice::demo::kProjectCode)->lists[QStringLiteral("RequirementFolderList")];
        nlohmann::ordered_json kept = nlohmann::ordered_json::array();
        for (auto& folder : list)
            if (folder.value("requirementfolderid", "") == "61") {
                auto& items = folder["requirements"];
                items.erase(std::remove_if(items.begin(), items.end(),
                                [](const auto& d) { return d.value("requirementid", "") == "603"; }),
                    items.end());
                items[0]["requirementname"] = "Overview";
                items[1]["requirementname"] = "Users";
                kept.push_back(folder);
            }
        list = kept;
        TFormMain& w = open(true);
        w.selectPage(0);
        w.TreeViewRequirement->expandAll();
        return w;
    }

    // A click on the node's label, a second after the last action, so that
    // every load's file has a name of its own.
    void clickNode(TProjectTree* tree, int id)
    {
        clock.local = clock.local.addSecs(1);
        const QPoint at = tree->labelRect(node(tree, id)).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    }

    // A double-click on the requirement viewer opens the editor; `drive` gets
    // it with the text it started from.
    void editFromViewer(TFormMain& w, std::function<void(TFormRichEdit&)> drive)
    {
        clock.local = clock.local.addSecs(1);
        modal.then([this, drive = std::move(drive)](QDialog& d) {
            dialog = &d;
            drive(dynamic_cast<TFormRichEdit&>(d));
            return dialog ? dialog->result() : int(QDialog::Accepted);
        });
        QTest::mouseDClick(w.RichViewEditRequirement->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    }
};

const char kOverview[] = "项目概述";
const char kUsers[] = "管理员：维护用户和权限。";

// A document dragged onto another folder, where the held list cannot take the
// move: the tree is read again, and the page shows, and the editor saves, the
// moved document's own text.
TEST_F(DocumentSelectionTest, ADocumentReadAgainAfterItsDropIsShownAndSavedAsItself)
{
    TFormMain& w = open(true);
    w.selectPage(0);
    TProjectTree* tree = w.TreeViewRequirement;
    tree->expandAll();
    clickNode(tree, 601);
    ASSERT_TRUE(w.RichViewEditRequirement->toPlainText().contains(kOverview));
    for (auto& folder : (*w.gJsonRequirementFolder)["data"])
        for (auto& document : folder["requirements"])
            if (document.value("requirementid", "") == "601")
                document.erase("version");

    const QPoint from = tree->labelRect(node(tree, 601)).center();
    const QPoint onto = tree->labelRect(node(tree, 62)).center();
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(tree->viewport(), onto);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, onto);

    ASSERT_EQ(w.getSelectId(tree), 601);
    EXPECT_EQ(TProjectTree::nodeData(tree->Selected()->parent()), 62);
    EXPECT_TRUE(w.RichViewEditRequirement->toPlainText().contains(kOverview));
    editFromViewer(w, [](TFormRichEdit& e) {
        e.RichViewEdit->moveCursor(QTextCursor::End);
        e.RichViewEdit->insertPlainText(QStringLiteral("补充"));
        e.ButtonOk->click();
    });
    EXPECT_TRUE(closed());
    const QString stored = storedContent(QStringLiteral("601"));
    EXPECT_TRUE(stored.contains(kOverview)) << stored.toStdString();
    EXPECT_TRUE(stored.endsWith(QStringLiteral("补充")));
    EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), stored);
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(DocumentSelectionTest, WhateverMovesTheSelectionTheEditorSavesTheSelectedItemsOwnDocument)
{
    struct Case {
        const char* name;
        std::function<void(TProjectTree*)> move; // from "Overview" onto "Users"
        bool pageLoads; // the page shows "Users" at once; else it is empty
    } cases[] = {
        { "End", [](TProjectTree* t) { QTest::keyClick(t, Qt::Key_End); }, true },
        { "Page Down", [](TProjectTree* t) { QTest::keyClick(t, Qt::Key_PageDown); }, true },
        { "type-ahead", [](TProjectTree* t) { QTest::keyClick(t, Qt::Key_U, {}); }, true },
        { "short drag that drops nowhere",
            [this](TProjectTree* t) {
                const QPoint from = t->labelRect(node(t, 602)).center();
                const QPoint to = from + QPoint(QApplication::startDragDistance() + 4, 0);
                QTest::mousePress(t->viewport(), Qt::LeftButton, {}, from);
                QTest::mouseMove(t->viewport(), to);
                QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, to);
            },
            true },
        { "a command selects it", [this](TProjectTree* t) { t->setSelected(node(t, 602)); }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = openTwoDocuments();
        TProjectTree* tree = w.TreeViewRequirement;
        clickNode(tree, 601);
        ASSERT_TRUE(w.RichViewEditRequirement->toPlainText().contains(kOverview));
        tree->setFocus();

        c.move(tree);

        ASSERT_EQ(w.getSelectId(tree), 602);
        EXPECT_FALSE(w.RichViewEditRequirement->toPlainText().contains(kOverview));
        EXPECT_EQ(w.RichViewEditRequirement->toPlainText().contains(kUsers), c.pageLoads);
        EXPECT_EQ(w.gCurrentRequirementFileName.isEmpty(), !c.pageLoads);

        QString started;
        editFromViewer(w, [&started](TFormRichEdit& e) {
            started = e.RichViewEdit->toPlainText();
            e.RichViewEdit->moveCursor(QTextCursor::End);
            e.RichViewEdit->insertPlainText(QStringLiteral("补充"));
            e.ButtonOk->click();
        });
        EXPECT_TRUE(closed());
        EXPECT_TRUE(started.contains(kUsers)) << started.toStdString();
        const QString stored = storedContent(QStringLiteral("602"));
        EXPECT_TRUE(stored.contains(kUsers)) << stored.toStdString();
        EXPECT_TRUE(stored.endsWith(QStringLiteral("补充")));
        EXPECT_FALSE(stored.contains(kOverview));
        // The page shows what was saved for the selected item.
        EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), stored);
        EXPECT_EQ(dialogs.texts(), QStringList());
        window.reset();
        service.clearLog();
    }
}

TEST_F(DocumentSelectionTest, AfterAFailedFirstSaveTheNewDocumentIsEditedFromNothing)
{
    TFormMain& w = openTwoDocuments();
    clickNode(w.TreeViewRequirement, 601);
    ASSERT_FALSE(w.gCurrentRequirementFileName.isEmpty());

    // 添加需求 beside "Overview"; the first save fails in the storage, and the
    // text typed is given up only after the question.
    cloud.scriptOnce(CloudListener::Store, CloudReply { 503, "unavailable" });
    modal.then(fillAndOk({ { "EditName", QStringLiteral("新需求") } }));
    modal.then([this](QDialog& d) {
        auto& editor = dynamic_cast<TFormRichEdit&>(d);
        QTest::keyClicks(editor.RichViewEdit, QStringLiteral("half done"));
        editor.ButtonOk->click();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.RichViewEdit->toPlainText(), "half done");
        dialogs.answerYes();
        editor.ButtonCancel->click();
        return editor.result();
    });
    w.findChild<QAction*>(QStringLiteral("NNewRequirement"))->trigger();
    const int id = w.newRequirementId;
    ASSERT_EQ(w.getSelectId(w.TreeViewRequirement), id);
    EXPECT_TRUE(sentTo("RequirementUpdateContent").empty());
    EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), "");
    EXPECT_EQ(w.gCurrentRequirementFileName, "");
    EXPECT_TRUE(dialogs.texts().contains("保存失败！"));
    EXPECT_EQ(dialogs.texts().last(), "确定要放弃修改吗？");

    // 编辑 on the new document: it has no document yet, so the editor starts
    // empty, and what it saves is the new document's alone.
    dialogs.clear();
    QString started = QStringLiteral("<not opened>");
    editFromViewer(w, [&started](TFormRichEdit& e) {
        started = e.RichViewEdit->toPlainText();
        e.RichViewEdit->setPlainText(QStringLiteral("第一版"));
        e.ButtonOk->click();
    });
    EXPECT_TRUE(closed());
    EXPECT_EQ(started, "");
    EXPECT_EQ(storedContent(QString::number(id)), "第一版");
    EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), "第一版");
    // A document with no content yet is shown empty: nothing failed.
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(DocumentSelectionTest, ADocumentThatCannotBeFetchedIsNotEditedAtAll)
{
    TFormMain& w = openTwoDocuments();
    clickNode(w.TreeViewRequirement, 601);
    // The storage refuses "Users" when End moves onto it and again when 编辑
    // asks for it.
    const CloudReply missing { 404, "<Error><Code>NoSuchKey</Code></Error>", "application/xml" };
    cloud.scriptOnce(CloudListener::Store, missing);
    cloud.scriptOnce(CloudListener::Store, missing);
    w.TreeViewRequirement->setFocus();
    QTest::keyClick(w.TreeViewRequirement, Qt::Key_End);
    EXPECT_EQ(w.RichViewEditRequirement->toPlainText(), "");
    EXPECT_EQ(w.gCurrentRequirementFileName, "");

    modal.then(hold());
    QTest::mouseDClick(w.RichViewEditRequirement->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // The editor closes itself as soon as it gets the chance.
    ASSERT_FALSE(dialog.isNull());
    QCoreApplication::sendPostedEvents(dialog.data(), QEvent::MetaCall);
    EXPECT_TRUE(closed());
    EXPECT_TRUE(sentTo("RequirementUpdateContent").empty());
    for (const auto& r : cloud.requests(CloudListener::Store))
        EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(dialogs.texts().count("加载文件失败！"), 2);
}

TEST_F(DocumentSelectionTest, ClosingWithUnsavedChangesAsksFirst)
{
    struct Case {
        const char* name;
        bool typed;
        const char* closeBy; // "cancel", "esc" or "close box"
        bool discard; // the answer to the question
        bool closes;
    } cases[] = {
        { "untouched, 取消", false, "cancel", false, true },
        { "untouched, Esc", false, "esc", false, true },
        { "typed, 取消, kept", true, "cancel", false, false },
        { "typed, 取消, given up", true, "cancel", true, true },
        { "typed, Esc, kept", true, "esc", false, false },
        { "typed, close box, given up", true, "close box", true, true },
        { "typed, close box, kept", true, "close box", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFormMain& w = openTwoDocuments();
        clickNode(w.TreeViewRequirement, 602);
        dialogs.clear();
        modal.then(hold());
        QTest::mouseDClick(w.RichViewEditRequirement->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        auto* e = held<TFormRichEdit>();
        ASSERT_NE(e, nullptr);
        e->show();
        if (c.typed) {
            e->RichViewEdit->setFocus();
            QTest::keyClicks(e->RichViewEdit, QStringLiteral("abc"));
        }
        if (c.typed)
            (c.discard ? dialogs.answerYes() : dialogs.answerNo());
        const QString closeBy = QString::fromLatin1(c.closeBy);
        if (closeBy == QLatin1String("cancel"))
            e->ButtonCancel->click();
        else if (closeBy == QLatin1String("esc"))
            QTest::keyClick(e->RichViewEdit, Qt::Key_Escape);
        else
            e->close();
        EXPECT_EQ(closed(), c.closes);
        EXPECT_EQ(dialogs.texts(), c.typed ? QStringList({ "确定要放弃修改吗？" }) : QStringList());
        if (!c.closes) {
            EXPECT_TRUE(e->isVisible());
            EXPECT_TRUE(e->RichViewEdit->toPlainText().contains(QStringLiteral("abc")));
            delete e;
        }
        // Closing never saves an edited document.
        EXPECT_TRUE(sentTo("RequirementUpdateContent").empty());
        EXPECT_TRUE(dialogs.failures().isEmpty());
        window.reset();
        service.clearLog();
    }
}

} // namespace
