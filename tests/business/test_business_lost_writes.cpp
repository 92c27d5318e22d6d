// The business library window after a write whose reply it cannot read (lost,
// or "ok" without the new id or place): the tree is read again and shows what
// the service holds; a read that fails too keeps the tree, marks it and is
// read before the next change. Typed fields go only when the user agrees.
#include "business/BusinessFields.h"
#include "business/BusinessWindowFixture.h"
#include "business/FormBusinessItems.h"
#include "business/WriteFaults.h"
#include "testservice/HostileReplies.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <optional>

using businessfaults::Fault;

namespace {

const QString kSales = QStringLiteral("销售管理");
const QString kStock = QStringLiteral("库存管理");
const QString kCheck = QStringLiteral("盘点");
const QString kOrder = QStringLiteral("销售单");
const QString kItem = QStringLiteral("销售明细");
const QString kAsk = QStringLiteral("确定要放弃修改吗？");
const QString kChangedBelow = QStringLiteral("所选节点下的内容已被修改，请查看后重新选择！");

// The read after a write that fails in each way.
struct FailedRead {
    const char* name;
    testservice::Reply reply;
};
std::vector<FailedRead> failedReads()
{
    testservice::Reply none;
    none.closeWithoutReply = true;
    return { { "no reply", none }, { "html", hostile::htmlPage() },
        { "refused", Reply::json(R"({"code":"999"})") } };
}

class LostWrites : public BusinessWindow {
protected:
    void SetUp() override
    {
        BusinessWindow::SetUp();
        faults.attach(service, store);
    }
    // A fresh window on the library as the demo holds it (the first one
    // logs `user` in).
    TFormBusinessDb& restart(const QString& user = testservice::demo::kUser)
    {
        if (!m_saved) {
            m_saved = store.sharedLists;
            return open(user);
        }
        store.sharedLists = *m_saved;
        return showWindow(*window);
    }
    void dropOnto(const QString& source, const QString& target)
    {
        form->treeExpanded(4);
        form->TreeViewDb->setSelected(node(source));
        const QRect r = form->TreeViewDb->labelRect(node(target));
        Qt::CursorShape cursor;
        ASSERT_TRUE(form->TreeViewDbDragOver(node(target), r.center(), cursor));
        form->TreeViewDbDragDrop(node(target), r.center());
    }
    // The store's nodes under `id`, by name.
    QStringList storedUnder(const QString& name)
    {
        QStringList out;
        QString id;
        const auto& list = store.sharedLists[QStringLiteral("BusinessTree")];
        for (const auto& n : list)
            if (functions.decodeChineseStr(testservice::Store::member(n, "name")) == name)
                id = testservice::Store::member(n, "id");
        for (const auto& n : list)
            if (testservice::Store::member(n, "parent") == id)
                out << functions.decodeChineseStr(testservice::Store::member(n, "name"));
        return out;
    }
    bool storedHas(const QString& name)
    {
        for (const auto& n : store.sharedLists[QStringLiteral("BusinessTree")])
            if (functions.decodeChineseStr(testservice::Store::member(n, "name")) == name)
                return true;
        return false;
    }
    businessfaults::WriteFaults faults;
    std::optional<decltype(testservice::Store::sharedLists)> m_saved;
};

} // namespace

// 盘点 dragged onto 销售管理: the service stores the move but its reply is
// lost or lacks the place. The tree is read again and shows 盘点 under
// 销售管理, selected, and nothing is told; 删除 of 销售管理 then shows what
// it takes.
TEST_F(LostWrites, AMoveTheServiceStoredIsShownWhereStoredAndNotToldFailed)
{
    for (Fault fault : { Fault::Lost, Fault::NoIdOrPlace }) {
        SCOPED_TRACE(businessfaults::faultName(fault));
        TFormBusinessDb& f = restart(QStringLiteral("libkeeper"));
        dialogs.clear();
        faults.arm(fault);
        dropOnto(kCheck, kSales);
        EXPECT_TRUE(faults.taken());
        EXPECT_EQ(dialogs.texts(), QStringList());
        EXPECT_EQ(node(kCheck)->parent(), node(kSales));
        EXPECT_EQ(f.TreeViewDb->Selected(), node(kCheck));
        EXPECT_FALSE(f.PageControl->isHidden());
        EXPECT_EQ(f.shownId(), TProjectTree::nodeData(node(kCheck)));
        EXPECT_EQ(outline(), storedOutline());
        EXPECT_FALSE(f.treeUnsure());
    }
    // A move the service refused is told and changes nothing.
    restart(QStringLiteral("libkeeper"));
    dialogs.clear();
    const QString before = outline();
    faults.arm(Fault::Refused);
    dropOnto(kItem, kStock);
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("移动节点失败") });
    EXPECT_EQ(outline(), before);
}

// The read after the lost move fails too: the tree and the page stay, the
// user is told, and the tree is read before its next change; while that read
// fails nothing is sent. The delete on the read tree sees 盘点 under
// 销售管理 and stops, so that the user chooses again on what is shown.
TEST_F(LostWrites, AFailedReadAfterALostMoveMarksTheTreeAndGuardsTheNextChange)
{
    for (const FailedRead& read : failedReads()) {
        SCOPED_TRACE(read.name);
        TFormBusinessDb& f = restart(QStringLiteral("libkeeper"));
        click(kOrder);
        const QString before = outline();
        dialogs.clear();
        faults.arm(Fault::Lost);
        service.scriptOnce(Listener::Project, "/tarnwick/TreeList", read.reply);
        dropOnto(kCheck, kSales);
        EXPECT_EQ(storedUnder(kSales), (QStringList { kOrder, kItem, kCheck }));
        EXPECT_EQ(outline(), before);
        EXPECT_EQ(dialogs.texts().size(), 1);
        EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("移动节点失败")));
        EXPECT_TRUE(f.treeUnsure());

        // Every change reads first; while the read fails nothing is sent.
        service.clearLog();
        dialogs.clear();
        const int deletes = hits("/tarnwick/ModulesDelete"), moves = hits("/tarnwick/FunctionChangeParent"),
                  creates = hits("/tarnwick/FunctionNew");
        service.script(Listener::Project, "/tarnwick/TreeList", read.reply);
        click(kSales);
        dialogs.answerYes();
        f.deleteClass();
        dropOnto(kItem, kStock);
        const qsizetype dialogsShown = modal.shown().size();
        f.NNewTabel->trigger();
        EXPECT_EQ(modal.shown().size(), dialogsShown);
        EXPECT_EQ(hits("/tarnwick/ModulesDelete"), deletes);
        EXPECT_EQ(hits("/tarnwick/FunctionChangeParent"), moves);
        EXPECT_EQ(hits("/tarnwick/FunctionNew"), creates);
        EXPECT_EQ(dialogs.texts().size(), 3) << dialogs.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(outline(), before);
        EXPECT_TRUE(f.treeUnsure());
        service.clearScripts();

        // The read succeeds: 销售管理 now holds 盘点, which the user was not
        // shown; the delete stops and says so.
        dialogs.clear();
        dialogs.answerYes();
        click(kSales);
        f.deleteClass();
        EXPECT_EQ(hits("/tarnwick/ModulesDelete"), deletes);
        EXPECT_EQ(
            dialogs.texts(), QStringList { kChangedBelow });
        EXPECT_EQ(node(kCheck)->parent(), node(kSales));
        EXPECT_EQ(outline(), storedOutline());
        EXPECT_FALSE(f.treeUnsure());
        // Chosen again on what is shown, it goes with what it holds.
        dialogs.clear();
        dialogs.answerYes();
        f.deleteClass();
        EXPECT_FALSE(storedHas(kSales));
        EXPECT_FALSE(storedHas(kCheck));
        EXPECT_EQ(outline(), storedOutline());
    }
}

// On a tree marked by a lost move, another user deletes 库存管理 before
// 销售明细 is dropped onto it: the read shows the target gone, nothing is
// sent and the user is told so.
TEST_F(LostWrites, ADropOntoATargetGoneMeanwhileIsToldGone)
{
    TFormBusinessDb& f = restart(QStringLiteral("libkeeper"));
    faults.arm(Fault::Lost);
    service.scriptOnce(Listener::Project, "/tarnwick/TreeList", failedReads()[0].reply);
    dropOnto(kCheck, kSales);
    ASSERT_TRUE(f.treeUnsure());
    const QString stock = QString::number(TProjectTree::nodeData(node(kStock)));
    auto& list = store.sharedLists[QStringLiteral("BusinessTree")];
    for (size_t i = list.size(); i-- > 0;)
        if (testservice::Store::member(list[i], "id") == stock
            || testservice::Store::member(list[i], "parent") == stock)
            list.erase(list.begin() + std::ptrdiff_t(i));
    const int moves = hits("/tarnwick/FunctionChangeParent");
    dialogs.clear();
    dropOnto(kItem, kStock);
    EXPECT_EQ(hits("/tarnwick/FunctionChangeParent"), moves);
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("对象不存在！") });
    EXPECT_EQ(outline(), storedOutline());
}

// Another user adds a function to 库存管理 after the tree was read: a delete
// of 库存管理 reads first, shows it and stops; the function is kept.
TEST_F(LostWrites, ADeleteNeverTakesWhatTheTreeDidNotShowUnderTheItem)
{
    TFormBusinessDb& f = restart(QStringLiteral("libkeeper"));
    const QString stock = QString::number(TProjectTree::nodeData(node(kStock)));
    auto& list = store.sharedLists[QStringLiteral("BusinessTree")];
    list.push_back({ { "id", store.newId().toStdString() }, { "level", 3 }, { "parent", stock.toStdString() },
        { "code", "transfer" }, { "name", "transfer" }, { "descs", "" }, { "tag", "" }, { "type", "main" },
        { "main", "transfer" }, { "process", "" } });
    click(kStock);
    dialogs.clear();
    dialogs.answerYes();
    f.deleteClass();
    EXPECT_EQ(hits("/tarnwick/ModulesDelete"), 0);
    EXPECT_EQ(dialogs.texts(), QStringList { kChangedBelow });
    EXPECT_EQ(node(QStringLiteral("transfer"))->parent(), node(kStock));
    EXPECT_TRUE(storedHas(QStringLiteral("transfer")));

    // Another user deleted the function shown: the delete is told gone.
    const QString order = QString::number(TProjectTree::nodeData(node(kOrder)));
    click(kOrder);
    for (size_t i = 0; i < list.size(); ++i)
        if (testservice::Store::member(list[i], "id") == order)
            list.erase(list.begin() + long(i));
    dialogs.clear();
    dialogs.answerYes();
    f.deleteTable();
    EXPECT_EQ(hits("/tarnwick/FunctionDelete"), 0);
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("对象不存在！") });
    EXPECT_EQ(outline(), storedOutline());
}

// A delete, a rename and a field save the service stored, their replies lost:
// the window shows what is stored and tells nothing failed; a refused one is
// told.
TEST_F(LostWrites, LostDeletesRenamesAndSavesAreShownAsStored)
{
    TFormBusinessDb& f = restart(QStringLiteral("libkeeper"));
    click(kItem);
    dialogs.clear();
    dialogs.answerYes();
    faults.arm(Fault::Lost);
    f.deleteTable();
    EXPECT_TRUE(faults.taken());
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("确定要删除吗？") });
    EXPECT_FALSE(storedHas(kItem));
    EXPECT_EQ(outline(), storedOutline());

    click(kOrder);
    f.grid->setCells(kColName, 2, QStringLiteral("订单编号"));
    dialogs.clear();
    faults.arm(Fault::Lost);
    f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(f.grid->Cells(kColName, 2), QStringLiteral("订单编号"));
    // Saved: leaving it asks nothing.
    click(kCheck);
    EXPECT_EQ(dialogs.texts(), QStringList());

    // A rename whose reply is lost.
    click(kStock);
    modal.then([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("仓储管理"));
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        return d.result();
    });
    faults.arm(Fault::Lost);
    f.NEditDatabase->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    EXPECT_EQ(f.TreeViewDb->Selected()->text(0), QStringLiteral("仓储管理"));
    EXPECT_EQ(outline(), storedOutline());
}

// A field save the store took, its reply lost: the read finds the fields the
// grid sent, though the service lists them in another order, so the save
// counts as done and nothing is told.
TEST_F(LostWrites, ALostFieldSaveIsJudgedByTheStoredFieldsInAnyOrder)
{
    TFormBusinessDb& f = restart(QStringLiteral("libkeeper"));
    click(kOrder);
    ASSERT_GE(f.grid->RowCount(), 3);
    f.grid->setCells(kColName, 2, QStringLiteral("订单编号"));
    service.setBackend([this](const testservice::LoggedRequest& r) -> std::optional<Reply> {
        std::optional<Reply> answer = store.handle(r);
        if (answer && r.path().endsWith("/FieldNewMuti"))
            answer->closeWithoutReply = true;
        else if (answer && r.path().endsWith("/FieldList")) {
            nlohmann::ordered_json body = nlohmann::ordered_json::parse(answer->body.toStdString());
            std::reverse(body["data"].begin(), body["data"].end());
            answer->body = QByteArray::fromStdString(body.dump());
        }
        return answer;
    });
    dialogs.clear();
    f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    // Saved: leaving it asks nothing.
    click(kCheck);
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// 属性 of 库存管理 with only its description changed, the reply lost: the
// write the store did not take is told failed and the dialog stays with what
// was typed; the one it took is shown as saved.
TEST_F(LostWrites, ALostEditOfTheDescriptionIsJudgedByWhatIsStored)
{
    for (const bool stored : { false, true }) {
        SCOPED_TRACE(stored ? "stored" : "not stored");
        TFormBusinessDb& f = restart(QStringLiteral("libkeeper"));
        click(kStock);
        dialogs.clear();
        service.clearLog();
        if (stored)
            faults.arm(Fault::Lost);
        else {
            Reply closed;
            closed.closeWithoutReply = true;
            service.scriptOnce(Listener::Project, "/tarnwick/ModulesUpdate", closed);
        }
        bool closedDialog = false;
        QString kept;
        modal.then([&](QDialog& d) {
            d.findChild<QPlainTextEdit*>(QStringLiteral("memoDesc"))->setPlainText(QStringLiteral("出入库"));
            QPointer<QDialog> alive(&d);
            d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
            closedDialog = !alive || alive->result() == QDialog::Accepted;
            if (alive)
                kept = alive->findChild<QPlainTextEdit*>(QStringLiteral("memoDesc"))->toPlainText();
            if (alive && !closedDialog)
                alive->reject();
            return int(closedDialog ? QDialog::Accepted : QDialog::Rejected);
        });
        f.NEditDatabase->trigger();
        EXPECT_FALSE(lastBody("ModulesUpdate").isEmpty()) << "the edit was never sent";
        if (stored) {
            EXPECT_TRUE(faults.taken());
            EXPECT_EQ(dialogs.texts(), QStringList());
            EXPECT_TRUE(closedDialog);
        } else {
            EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("建表失败") });
            EXPECT_FALSE(closedDialog);
            EXPECT_EQ(kept, QStringLiteral("出入库"));
        }
        EXPECT_EQ(outline(), storedOutline());
    }
}

// A create the service stored, its reply lost or without its id: the tree
// is read again and shows the new function, selected, with its empty field
// page; nothing is told failed and the dialog closes. When that read fails
// the dialog stays with what was typed and the user is told.
TEST_F(LostWrites, ACreateWhoseReplyIsLostShowsTheStoredItem)
{
    for (Fault fault : { Fault::Lost, Fault::NoIdOrPlace }) {
        SCOPED_TRACE(businessfaults::faultName(fault));
        TFormBusinessDb& f = restart();
        click(kSales);
        QPointer<QDialog> held;
        modal.then([&held](QDialog& d) {
            held = &d;
            d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("退货单"));
            d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
            return d.result();
        });
        dialogs.clear();
        faults.arm(fault);
        f.NNewTabel->trigger();
        EXPECT_TRUE(faults.taken());
        EXPECT_EQ(dialogs.texts(), QStringList());
        ASSERT_NE(f.TreeViewDb->Selected(), nullptr);
        EXPECT_EQ(f.TreeViewDb->Selected()->text(0), QStringLiteral("退货单"));
        EXPECT_EQ(f.TreeViewDb->Selected()->parent(), node(kSales));
        EXPECT_EQ(outline(), storedOutline());
        EXPECT_FALSE(f.PageControl->isHidden());
        EXPECT_EQ(f.shownId(), TProjectTree::nodeData(f.TreeViewDb->Selected()));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(held.isNull());
    }
    for (const FailedRead& read : failedReads()) {
        SCOPED_TRACE(read.name);
        TFormBusinessDb& f = restart();
        click(kSales);
        const QString before = outline();
        QPointer<QDialog> held;
        modal.then([&held](QDialog& d) {
            held = &d;
            d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("调拨单"));
            d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
            return d.result();
        });
        dialogs.clear();
        faults.arm(Fault::Lost);
        service.scriptOnce(Listener::Project, "/tarnwick/TreeList", read.reply);
        f.NNewTabel->trigger();
        EXPECT_EQ(dialogs.texts().size(), 1);
        EXPECT_FALSE(dialogs.texts().contains(QStringLiteral("建表失败")));
        EXPECT_EQ(outline(), before);
        EXPECT_TRUE(f.treeUnsure());
        ASSERT_FALSE(held.isNull());
        EXPECT_EQ(held->findChild<QLineEdit*>(QStringLiteral("EditName"))->text(), QStringLiteral("调拨单"));
        delete held.data();
    }
}

// Names typed into a function's grid: every way of leaving the function asks
// first; No keeps the fields and the selection, Yes goes on.
TEST_F(LostWrites, TypedFieldsAreDroppedOnlyWhenTheUserAgrees)
{
    struct Case {
        const char* name;
        std::function<void(TFormBusinessDb&)> leave;
    };
    auto clickOn = [this](TFormBusinessDb& f, const QString& text) {
        TProjectTree* t = f.TreeViewDb;
        t->scrollToItem(node(text));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->labelRect(node(text)).center());
    };
    const Case cases[] = {
        { "click", [&](TFormBusinessDb& f) { clickOn(f, kCheck); } },
        { "key",
            [](TFormBusinessDb& f) {
                f.TreeViewDb->setFocus();
                QTest::keyClick(f.TreeViewDb, Qt::Key_Down);
            } },
        { "input method",
            [](TFormBusinessDb& f) {
                f.TreeViewDb->setFocus();
                QInputMethodEvent e;
                e.setCommitString(QStringLiteral("盘"));
                QCoreApplication::sendEvent(f.TreeViewDb, &e);
            } },
        { "drag",
            [this](TFormBusinessDb& f) {
                TProjectTree* t = f.TreeViewDb;
                const QPoint to = t->labelRect(node(kStock)).center();
                QTest::mousePress(t->viewport(), Qt::LeftButton, {}, t->labelRect(node(kItem)).center());
                QTest::mouseMove(t->viewport(), to);
                QTest::mouseRelease(t->viewport(), Qt::LeftButton, {}, to);
            } },
        { "search",
            [](TFormBusinessDb& f) {
                f.EditDbSearch->setText(QStringLiteral("盘点"));
                f.SpeedButtonDbSearch->click();
            } },
        { "new function",
            [this](TFormBusinessDb& f) {
                modal.then([](QDialog& d) {
                    d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("新功能"));
                    d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
                    return d.result();
                });
                f.NNewTabel->trigger();
            } },
        { "close", [](TFormBusinessDb& f) { f.close(); } },
        { "escape", [](TFormBusinessDb& f) { QTest::keyClick(&f, Qt::Key_Escape); } },
    };
    for (const Case& c : cases)
        for (bool agree : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (agree ? ", yes" : ", no"));
            TFormBusinessDb& f = restart();
            f.treeExpanded(4);
            click(kOrder);
            f.grid->setCells(kColName, 2, QStringLiteral("订单编号"));
            service.clearLog();
            dialogs.clear();
            agree ? dialogs.answerYes() : dialogs.answerNo();
            c.leave(f);
            QCoreApplication::processEvents();
            EXPECT_EQ(dialogs.texts().value(0), kAsk);
            if (!agree) {
                EXPECT_EQ(f.TreeViewDb->Selected(), node(kOrder));
                EXPECT_EQ(f.shownId(), TProjectTree::nodeData(node(kOrder)));
                EXPECT_EQ(f.grid->Cells(kColName, 2), QStringLiteral("订单编号"));
                EXPECT_TRUE(f.isVisible());
                EXPECT_FALSE(storedHas(QStringLiteral("新功能")));
                // What was kept is saved to its function.
                f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
                EXPECT_TRUE(
                    lastBody("FieldNewMuti")
                        .contains("FunctionId=" + QByteArray::number(TProjectTree::nodeData(node(kOrder)))));
            } else {
                EXPECT_TRUE(f.TreeViewDb->Selected() != node(kOrder) || !f.isVisible());
                EXPECT_EQ(dialogs.texts().count(kAsk), 1);
                EXPECT_TRUE(lastBody("FieldNewMuti").isEmpty());
            }
        }
}

// Typed fields given up for a new function that the service refused stay
// with their function: leaving it later asks again.
TEST_F(LostWrites, AnAnswerGivenForACreateThatFailedDoesNotCarryOver)
{
    TFormBusinessDb& f = restart();
    f.treeExpanded(4);
    click(kOrder);
    f.grid->setCells(kColName, 2, QStringLiteral("订单编号"));
    modal.then([](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QStringLiteral("新功能"));
        d.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
        d.reject();
        return d.result();
    });
    dialogs.clear();
    dialogs.answerYes();
    faults.arm(Fault::Refused);
    f.NNewTabel->trigger();
    EXPECT_EQ(dialogs.texts(), (QStringList { kAsk, QStringLiteral("读写数据库错误！") }));
    EXPECT_EQ(f.TreeViewDb->Selected(), node(kOrder));
    EXPECT_EQ(f.grid->Cells(kColName, 2), QStringLiteral("订单编号"));
    dialogs.clear();
    dialogs.answerNo();
    click(kCheck);
    EXPECT_EQ(dialogs.texts(), QStringList { kAsk });
    EXPECT_EQ(f.TreeViewDb->Selected(), node(kOrder));
    EXPECT_EQ(f.grid->Cells(kColName, 2), QStringLiteral("订单编号"));
}

// A new value source saved with its reply lost: the stored source, read by its
// code, tells that it was taken; the window goes on as after an "ok" and says
// nothing. With that read failing too, the dialog stays with what was typed
// and the failure is told.
TEST_F(LostWrites, AValueSourceStoredWithItsReplyLostIsSavedAndNotToldFailed)
{
    for (const bool readFails : { false, true }) {
        SCOPED_TRACE(readFails ? "the read after fails" : "the read after succeeds");
        TFormBusinessDb& f = restart();
        click(kOrder);
        f.grid->setRow(2);
        f.grid->setCells(2, 2, QStringLiteral(" 单号 "));
        dialogs.clear();
        faults.arm(Fault::Lost);
        if (readFails)
            service.scriptOnce(testservice::Listener::Project, "/tarnwick/BusinessDirctionInfo",
                Reply::json(R"({"code":"999"})"));
        bool closed = false;
        QString memoKept;
        modal.then([&](QDialog& d) {
            auto* memo = d.findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
            auto* ok = d.findChild<QPushButton*>(QStringLiteral("ButtonOk"));
            EXPECT_TRUE(memo && ok);
            if (!memo || !ok)
                return int(QDialog::Rejected);
            memo->setPlainText(QStringLiteral("现金\n月结"));
            QPointer<QDialog> alive(&d);
            ok->click();
            closed = !alive || alive->result() == QDialog::Accepted;
            if (alive && !closed) {
                memoKept = memo->toPlainText();
                alive->reject();
            }
            return int(closed ? QDialog::Accepted : QDialog::Rejected);
        });
        f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
        EXPECT_TRUE(faults.taken()) << "the store took the source";
        if (readFails) {
            EXPECT_FALSE(closed);
            EXPECT_EQ(memoKept, QStringLiteral("现金\n月结"));
            EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("取值来源加载失败，请选择其它取值或关闭！") });
        } else {
            EXPECT_TRUE(closed);
            EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'|').toStdString();
            EXPECT_EQ(f.grid->Cells(30, 2), QStringLiteral("xsd_dh")); // saved and reloaded
        }
    }
}
