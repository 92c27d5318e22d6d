// The item dialogs, the batch add and the value-source dialog, opened from the
// business library window on the test service's demo library.
#include "business/BusinessWindowFixture.h"

#include "business/FormBusinessDbFieldAdd.h"
#include "business/FormBusinessDirction.h"
#include "business/FormBusinessItems.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The tests share one pattern: queue a hook with modal.then, trigger the action that opens a
// dialog, then check the recorded request, the tree and the grid. A hook gets the open dialog and
// returns its result code. The hook has to be queued before the trigger, because the dialog opens
// inside that call. Dialogs that stay open are reached through held.
class BusinessDialogs : public BusinessWindow {
protected:
    // The members of the last request to `op`, form-decoded.
    std::map<QString, QString> params(const QByteArray& op)
    {
        // The body is split at "&" before anything is decoded, so an encoded "&" stays inside its
        // value. "+" becomes a space before percent-decoding, so a plus sent as %2B survives:
        // "a=1%262+3%2B" gives "1&2 3+". If a key occurs twice, the last value wins.
        std::map<QString, QString> out;
        for (const QByteArray& pair : lastBody(op).split('&')) {
            const int eq = pair.indexOf('=');
            QByteArray value = pair.mid(eq + 1);
            out[QString::fromUtf8(pair.left(eq))]
                = QString::fromUtf8(QByteArray::fromPercentEncoding(value.replace('+', ' ')));
        }
        return out;
    }
    // A key that is absent from the body reads as an empty string, the same as a key sent with an
    // empty value.
    QString param(const QByteArray& op, const char* key) { return params(op)[QLatin1String(key)]; }
    QString decoded(const QByteArray& op, const char* key)
    {
        // These values carry a second encoding inside the form encoding. params removes the outer
        // one and decodeChineseStr the inner one, so the result compares directly with the text
        // that was typed.
        return functions.decodeChineseStr(param(op, key));
    }
    // The id is returned as text, because that is how form bodies carry it. The node is found by
    // its current label, so an id needed after a rename has to be read before it.
    QString id(const QString& text) { return QString::number(TProjectTree::nodeData(node(text))); }

    // A driver that fills the named line edits and memos and presses a button.
    ModalRunner::Hook press(
        std::vector<std::pair<const char*, QString>> values, const char* button = "ButtonOk")
    {
        // The values are moved into the hook because it runs later, when press has already
        // returned. The names are kept as bare pointers, so callers pass string literals.
        return [this, values = std::move(values), button](QDialog& d) {
            // Remembered before the click, since the click may close and destroy the dialog. The
            // QPointer then turns null by itself.
            held = &d;
            for (const auto& [name, value] : values) {
                // A name that matches no widget gives null, each qobject_cast passes null on, and
                // the chain ends in ADD_FAILURE. A wrong name is thus reported instead of crashing
                // the test.
                QWidget* w = d.findChild<QWidget*>(QLatin1String(name));
                if (auto* e = qobject_cast<QLineEdit*>(w))
                    e->setText(value);
                else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
                    m->setPlainText(value);
                else if (auto* c = qobject_cast<QComboBox*>(w))
                    c->setEditText(value);
                else
                    ADD_FAILURE() << name;
            }
            if (auto* b = d.findChild<QPushButton*>(QLatin1String(button)))
                b->click();
            else
                ADD_FAILURE() << button;
            // The reference d may be dead after the click, so the result is read through held. A
            // dialog already destroyed counts as accepted.
            return held ? held->result() : int(QDialog::Accepted);
        };
    }
    // A driver that keeps the dialog for the test to drive afterwards.
    ModalRunner::Hook keep()
    {
        // Returning Rejected only ends the hook; the dialog itself is not closed here. The test
        // goes on using it through held after the trigger returns.
        return [this](QDialog& d) {
            held = &d;
            return int(QDialog::Rejected);
        };
    }
    bool heldClosed()
    {
        // A deleteLater request waits for the event loop, which does not run between test steps.
        // Delivering the deferred deletes here makes held null for a dialog that asked to be
        // deleted. One that is still open, or merely hidden, leaves held set, so the answer is
        // false.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return held.isNull();
    }
    void TearDown() override
    {
        // A dialog left open by a test goes before the base class takes down its own state. When
        // the dialog has already gone, held is null and the delete does nothing.
        delete held.data();
        BusinessWindow::TearDown();
    }
    QPointer<QDialog> held;
};

} // namespace

TEST_F(BusinessDialogs, ItemDialogsSendByKindAndModeAndPatchTheTree)
{
    TFormBusinessDb& f = open();
    // All four ids are read up front. Later steps rename 零售 to 新零售 and 销售单 to 销售订单, after which a
    // lookup by the old label would no longer find the node.
    const QString retail = id(QStringLiteral("零售")), shop = id(QStringLiteral("门店管理"));
    const QString sales = id(QStringLiteral("销售管理")), order = id(QStringLiteral("销售单"));

    // Beside an application: under its industry.
    click(QStringLiteral("门店管理"));
    modal.then(
        press({ { "EditName", QStringLiteral(" 会员系统 ") }, { "EditCode", QStringLiteral("vip") } }));
    f.NNewDatabase->trigger();
    EXPECT_EQ(modal.shown().last(), QStringLiteral("应用系统"));
    // The selected node is itself an application, so the id sent is that of its parent, the
    // industry, and not its own.
    EXPECT_EQ(param("ApplicationNew", "IndustryId"), retail);
    // The name was typed with a space at each end, so this also checks that the dialog trims it
    // before sending.
    EXPECT_EQ(decoded("ApplicationNew", "name"), QStringLiteral("会员系统"));
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("会员系统")));
    EXPECT_EQ(node(QStringLiteral("会员系统"))->parent(), node(QStringLiteral("零售")));
    // The image number follows the kind of node: 1 for an application here, 2 for a module below.
    EXPECT_EQ(TProjectTree::nodeImage(node(QStringLiteral("会员系统"))), 1);
    // The id stored in the new node must equal the one the window keeps in newSelId, because later
    // operations take their ids from the node.
    EXPECT_EQ(TProjectTree::nodeData(node(QStringLiteral("会员系统"))), window->newSelId);

    // Under an application ("child"): a module.
    click(QStringLiteral("门店管理"));
    modal.then(press({ { "EditName", QStringLiteral("采购管理") } }));
    f.NNewChild->trigger();
    EXPECT_EQ(modal.shown().last(), QStringLiteral("管理模块"));
    EXPECT_EQ(param("ModulesNew", "ApplicationId"), shop);
    EXPECT_EQ(node(QStringLiteral("采购管理"))->parent(), node(QStringLiteral("门店管理")));
    EXPECT_EQ(TProjectTree::nodeImage(node(QStringLiteral("采购管理"))), 2);

    // Editing an industry loads it first and relabels the node.
    click(QStringLiteral("零售"));
    QString loadedCode;
    // The code is read before press types anything, so it is what the dialog loaded from the
    // service. press is called with the same dialog and changes only the name.
    modal.then([&](QDialog& d) {
        loadedCode = d.findChild<QLineEdit*>(QStringLiteral("EditCode"))->text();
        EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("ButtonSaveNew"))->isVisible());
        return press({ { "EditName", QStringLiteral("新零售") } })(d);
    });
    f.NEditDatabase->trigger();
    EXPECT_EQ(loadedCode, QStringLiteral("retail"));
    EXPECT_EQ(param("IndustryUpdate", "IndustryId"), retail);
    // The hook never typed a code, so the update has to send back the loaded one. Otherwise a
    // plain rename would wipe it.
    EXPECT_EQ(param("IndustryUpdate", "code"), QStringLiteral("retail"));
    EXPECT_EQ(f.TreeViewDb->Selected()->text(0), QStringLiteral("新零售"));

    // A function under a module: empty code, new node selected, its empty
    // field page shown.
    click(QStringLiteral("销售管理"));
    modal.then(press({ { "EditName", QStringLiteral("退货单") },
        { "ComboBoxLabelType", QStringLiteral("view") }, { "EditMain", QStringLiteral("t_return") } }));
    f.NNewTabel->trigger();
    EXPECT_EQ(modal.shown().last(), QStringLiteral("添加功能"));
    EXPECT_EQ(param("FunctionNew", "ModulesId"), sales);
    EXPECT_EQ(param("FunctionNew", "code"), QString());
    EXPECT_EQ(param("FunctionNew", "type"), QStringLiteral("view"));
    EXPECT_EQ(param("FunctionNew", "main"), QStringLiteral("t_return"));
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("退货单")));
    EXPECT_EQ(node(QStringLiteral("退货单"))->parent(), node(QStringLiteral("销售管理")));
    EXPECT_FALSE(f.PageControl->isHidden());
    // Row 0 is the header. A function without fields still shows one blank row, which makes 2 rows
    // and not 1.
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_EQ(f.grid->ColCount(), 34);

    // Beside a function: in its module. Editing one: module and function ids.
    click(QStringLiteral("销售单"));
    modal.then(press({ { "EditName", QStringLiteral("换货单") } }));
    f.NNewTabel->trigger();
    EXPECT_EQ(param("FunctionNew", "ModulesId"), sales);
    EXPECT_EQ(node(QStringLiteral("换货单"))->parent(), node(QStringLiteral("销售管理")));
    click(QStringLiteral("销售单"));
    QString loadedMain, loadedType;
    modal.then([&](QDialog& d) {
        // The cast holds because the function actions open a TFormBusinessNewFunc. It gives direct
        // access to the widgets instead of a lookup by name.
        auto& func = static_cast<TFormBusinessNewFunc&>(d);
        loadedMain = func.EditMain->text();
        loadedType = func.ComboBoxLabelType->currentText();
        EXPECT_TRUE(func.EditCode->isReadOnly());
        return press({ { "EditName", QStringLiteral("销售订单") } })(d);
    });
    f.NEditTable->trigger();
    EXPECT_EQ(loadedMain, QStringLiteral("sale_order"));
    EXPECT_EQ(loadedType, QStringLiteral("main"));
    EXPECT_EQ(param("FunctionUpdate", "ModulesId"), sales);
    EXPECT_EQ(param("FunctionUpdate", "FunctionId"), order);
    EXPECT_EQ(param("FunctionUpdate", "code"), QStringLiteral("sale_order"));

    // Nothing selected: 添加应用系统 has no kind, 确定 does nothing.
    f.TreeViewDb->setSelected(nullptr);
    modal.then(press({ { "EditName", QStringLiteral("孤儿") } }));
    // Counted before the dialog opens, so the comparison below covers both opening it and pressing
    // 确定.
    const int before = int(service.requests(Listener::Project).size());
    f.NNewChild->trigger();
    EXPECT_FALSE(heldClosed());
    EXPECT_EQ(held->windowTitle(), QStringLiteral("添加行业"));
    EXPECT_EQ(int(service.requests(Listener::Project).size()), before);
    EXPECT_EQ(dialogs.texts(), QStringList());

    // Up to here the tree was only patched in place. Reloading it from the service proves that the
    // names were stored there and not just drawn in the window.
    f.refresh();
    for (const char* name : { "会员系统", "采购管理", "新零售", "退货单", "换货单", "销售订单" })
        EXPECT_TRUE(outline().contains(QString::fromUtf8(name))) << name;
}

TEST_F(BusinessDialogs, SaveAndNewKeepsItsParentAndTheFunctionDefaults)
{
    TFormBusinessDb& f = open();
    const QString oa = id(QStringLiteral("协同办公"));
    click(QStringLiteral("协同办公"));
    QStringList namesAfter;
    // One hook drives the same dialog through three saves. Each save must keep the parent fixed
    // when the dialog opened: if M2 took the newly created M1 as its parent, the ApplicationId
    // check inside the loop would fail.
    modal.then([&](QDialog& d) {
        held = &d;
        for (const char* name : { "M1", "M2", "M3" }) {
            d.findChild<QLineEdit*>(QStringLiteral("EditName"))->setText(QLatin1String(name));
            d.findChild<QPushButton*>(QStringLiteral("ButtonSaveNew"))->click();
            EXPECT_EQ(param("ModulesNew", "ApplicationId"), oa) << name;
            // The name box is read after each save. Three empty strings show that it is cleared
            // every time, ready for the next entry.
            namesAfter << d.findChild<QLineEdit*>(QStringLiteral("EditName"))->text();
        }
        // Closing with reject does not undo anything: the three modules were saved by their own
        // clicks and stay in the tree.
        d.reject();
        return int(QDialog::Rejected);
    });
    f.NNewChild->trigger();
    EXPECT_EQ(namesAfter, (QStringList { QString(), QString(), QString() }));
    EXPECT_EQ(hits("/tarnwick/ModulesNew"), 3);
    for (const char* name : { "M1", "M2", "M3" }) {
        EXPECT_EQ(node(QLatin1String(name))->parent(), node(QStringLiteral("协同办公"))) << name;
        EXPECT_EQ(TProjectTree::nodeImage(node(QLatin1String(name))), 2);
    }
    // The last one created is selected; the window shows what a click shows.
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("M3")));
    EXPECT_TRUE(f.PageControl->isHidden());

    click(QStringLiteral("请假管理"));
    modal.then([&](QDialog& d) {
        auto& func = static_cast<TFormBusinessNewFunc&>(d);
        held = &d;
        func.EditName->setText(QStringLiteral("F1"));
        func.ComboBoxLabelType->setEditText(QStringLiteral("process"));
        func.EditMain->setText(QStringLiteral("t_leave"));
        func.MemoProcess->setPlainText(QStringLiteral("p=1"));
        func.MemoTag->setPlainText(QStringLiteral("tag"));
        func.ButtonSaveNew->click();
        // After a save the main table and the type remain as defaults for the next function, while
        // the process and tag memos are emptied because they belong to the one just saved.
        EXPECT_EQ(func.EditMain->text(), QStringLiteral("t_leave"));
        EXPECT_EQ(func.ComboBoxLabelType->currentText(), QStringLiteral("process"));
        EXPECT_EQ(func.MemoProcess->toPlainText(), QString());
        EXPECT_EQ(func.MemoTag->toPlainText(), QString());
        func.EditName->setText(QStringLiteral("F2"));
        func.ButtonOk->click();
        return int(QDialog::Accepted);
    });
    f.NNewTabel->trigger();
    EXPECT_EQ(param("FunctionNew", "ModulesId"), id(QStringLiteral("请假管理")));
    // The last FunctionNew request is the one for F2. Only its name was typed, so t_leave can only
    // come from the value kept after F1.
    EXPECT_EQ(param("FunctionNew", "main"), QStringLiteral("t_leave"));
    EXPECT_EQ(node(QStringLiteral("F2"))->parent(), node(QStringLiteral("请假管理")));
    EXPECT_EQ(node(QStringLiteral("F1"))->parent(), node(QStringLiteral("请假管理")));
    EXPECT_TRUE(heldClosed());
}

TEST_F(BusinessDialogs, RefusalsAndReplyTextsKeepTheDialogOpen)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("零售"));
    modal.then(keep());
    f.NNewDatabase->trigger();
    // The reference stays valid through all the refused saves below, because a refusal leaves the
    // dialog open. It ends with the first save that succeeds.
    auto& d = static_cast<TFormBusinessNewClass&>(*held);
    auto saveWith = [&](const QString& name) {
        d.EditName->setText(name);
        d.ButtonOk->click();
    };
    saveWith(QStringLiteral("   "));
    saveWith(QStringLiteral("a,b"));
    // Zero requests so far: a name of blanks and a name with a comma are both stopped inside the
    // dialog, before anything is sent.
    EXPECT_EQ(hits("/tarnwick/IndustryNew"), 0);
    saveWith(QStringLiteral("办公")); // a sibling's name
    // The scripted reply serves a single request. A readable reply with an error code and an
    // unreadable reply lead to different messages, so both are tried with the same name.
    service.scriptOnce(Listener::Project, "/tarnwick/IndustryNew", Reply::json(R"({"code":"999"})"));
    saveWith(QStringLiteral("制造"));
    service.scriptOnce(Listener::Project, "/tarnwick/IndustryNew", Reply::json("<html>"));
    saveWith(QStringLiteral("制造"));
    // The five messages match the five attempts in order: blank name, comma, sibling's name, error
    // code, unreadable reply. The text 制造 stays in the box because none of them resets the form.
    EXPECT_EQ(dialogs.texts(),
        (QStringList { QStringLiteral("请输入名称！"), QStringLiteral("名称中不允许有逗号！"),
            QStringLiteral("名称重复！"), QStringLiteral("读写数据库错误！"), QStringLiteral("建表失败") }));
    EXPECT_FALSE(heldClosed());
    EXPECT_EQ(d.EditName->text(), QStringLiteral("制造"));
    EXPECT_FALSE(outline().contains(QStringLiteral("制造")));
    // 保存并新建 refused by the service keeps what was typed for another try.
    d.EditName->setText(QStringLiteral("办公"));
    d.memoDesc->setPlainText(QStringLiteral("说明"));
    d.ButtonSaveNew->click();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("名称重复！"));
    EXPECT_EQ(d.EditName->text(), QStringLiteral("办公"));
    EXPECT_EQ(d.memoDesc->toPlainText(), QStringLiteral("说明"));

    // Long names, "%", "&", quotes and memo line breaks come back unchanged.
    const QString name = QString(5000, QChar(u'名')) + QStringLiteral("%&\"'<>");
    // The name has 5006 characters: 5000 of 名 and the six special ones. It has to pass through the
    // request encoding, the store and the tree label without being cut or altered.
    d.EditName->setText(name);
    d.memoDesc->setPlainText(QStringLiteral("第一行\n第二行 50%"));
    d.ButtonOk->click();
    // An ASSERT, because the dialog behind d is gone from here on and the edit below relies on the
    // new node being selected.
    ASSERT_TRUE(heldClosed());
    dialogs.clear();
    ASSERT_EQ(f.TreeViewDb->Selected()->text(0), name);
    QString shownName, shownDesc;
    // The hook first records what was loaded, which completes the round trip, and then types a
    // code that is already in use. The save is therefore refused and this dialog stays open.
    modal.then([&](QDialog& e) {
        auto& c = static_cast<TFormBusinessNewClass&>(e);
        shownName = c.EditName->text();
        shownDesc = c.memoDesc->toPlainText();
        return press({ { "EditCode", QStringLiteral("office") } })(e); // another industry's code
    });
    f.NEditDatabase->trigger();
    EXPECT_EQ(shownName, name);
    EXPECT_EQ(shownDesc, QStringLiteral("第一行\n第二行 50%"));
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("代码重复！") });
    // The refused dialog is still open. It is closed before the next hook points held at another
    // one, since held remembers a single dialog and TearDown deletes only that one.
    held->close();
    dialogs.clear();

    // A function renamed to a sibling's name; a detail that cannot be fetched.
    click(QStringLiteral("销售单"));
    modal.then(press({ { "EditName", QStringLiteral("销售明细") } }));
    f.NEditTable->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("名称重复！") });
    held->close();
    service.scriptOnce(Listener::Project, "/tarnwick/FunctionInfo", Reply::json(R"({"code":"500"})"));
    modal.then(keep());
    f.NEditTable->trigger();
    EXPECT_EQ(dialogs.texts().last(), QStringLiteral("获取详情失败"));
    // When the details cannot be fetched, the dialog still opens but stays empty, so no values of
    // another function can show up in it.
    EXPECT_EQ(static_cast<TFormBusinessNewFunc&>(*held).EditName->text(), QString());
}

TEST_F(BusinessDialogs, BatchAddAppendsNamesWithSourcesAndFlagsAndSaves)
{
    TFormBusinessDb& f = open();
    // Only under a function.
    click(QStringLiteral("销售管理"));
    // The selected node is a module, so the action must not open the batch dialog. The check after
    // it accepts either no dialog at all or a last one with another title.
    f.findChild<QAction*>(QStringLiteral("ToolButtonBatchAdd"))->trigger();
    EXPECT_TRUE(modal.shown().isEmpty() || modal.shown().last() != QStringLiteral("字段批量添加"));

    // A new function without fields.
    modal.then(press({ { "EditName", QStringLiteral("空功能") } }));
    f.NNewTabel->trigger();
    ASSERT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("空功能")));
    // Three different separators are used: a full-width comma, a space and an asterisk. They split
    // the text into four names.
    modal.then(press({ { "Memo", QStringLiteral("下单日期，备注 说明*客户") } }));
    f.findChild<QAction*>(QStringLiteral("ToolButtonBatchAdd"))->trigger();
    EXPECT_EQ(modal.shown().last(), QStringLiteral("字段批量添加"));
    // Five rows are the header and four fields. The blank row of the empty function is replaced
    // and not kept in front of them.
    ASSERT_EQ(f.grid->RowCount(), 5); // reloaded from the service
    const char* const names[] = { "下单日期", "备注", "说明", "客户" };
    const char* const sources[] = { "dateSelect", "memo", "memo", "" };
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(f.grid->Cells(2, row), QString::fromUtf8(names[row - 1]));
        // Column 30 holds the value source, which is derived from the name: 下单日期 gets dateSelect,
        // 备注 and 说明 get memo, and 客户 gets none.
        EXPECT_EQ(f.grid->Cells(30, row), QString::fromUtf8(sources[row - 1]));
        // Codes are numbered by row, so the four new fields get A1 to A4.
        EXPECT_EQ(f.grid->Cells(1, row), QStringLiteral("A") + QString::number(row));
        for (int col : { 22, 23, 25, 26 })
            EXPECT_EQ(f.grid->Cells(col, row), QStringLiteral("Y")) << row << " " << col;
        EXPECT_EQ(f.grid->Cells(24, row), QStringLiteral("N"));
    }

    // A function with three fields keeps them; the names follow.
    click(QStringLiteral("盘点"));
    const QStringList before { f.grid->Cells(2, 1), f.grid->Cells(2, 2), f.grid->Cells(2, 3) };
    const QString flag = f.grid->Cells(25, 3);
    // This edit is made in the grid and not saved. The batch add saves the whole grid and reloads
    // it, so the "N" must still be there afterwards.
    f.grid->setCells(25, 3, QStringLiteral("N"));
    modal.then(press({ { "Memo", QStringLiteral("甲、乙") } }));
    f.findChild<QAction*>(QStringLiteral("ToolButtonBatchAdd"))->trigger();
    // Six rows: the header, the three fields that were there and the two new ones.
    ASSERT_EQ(f.grid->RowCount(), 6);
    EXPECT_EQ((QStringList { f.grid->Cells(2, 1), f.grid->Cells(2, 2), f.grid->Cells(2, 3) }), before);
    EXPECT_EQ(f.grid->Cells(25, 3), QStringLiteral("N")) << flag.toStdString();
    EXPECT_EQ(f.grid->Cells(30, 3), QStringLiteral("memo"));
    EXPECT_EQ(f.grid->Cells(2, 4), QStringLiteral("甲"));
    EXPECT_EQ(f.grid->Cells(2, 5), QStringLiteral("乙"));

    // An empty memo writes and saves nothing.
    const int saves = hits("/tarnwick/FieldNewMuti");
    // The memo holds only separators and a line break, so no names are left after splitting and
    // nothing is sent.
    modal.then(press({ { "Memo", QStringLiteral(" ，\n") } }));
    f.findChild<QAction*>(QStringLiteral("ToolButtonBatchAdd"))->trigger();
    EXPECT_EQ(hits("/tarnwick/FieldNewMuti"), saves);
    EXPECT_EQ(f.grid->RowCount(), 6);
}

TEST_F(BusinessDialogs, ValueSourceForANewFieldAddsADictionary)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("销售单"));
    f.grid->setRow(2);
    // The field name is changed in the grid only, with a space at each end. The dialog must work
    // from this unsaved text.
    f.grid->setCells(2, 2, QStringLiteral(" 单号 "));
    QString name, code;
    modal.then([&](QDialog& d) {
        auto& v = static_cast<TFormBusinessDirction&>(d);
        name = v.EditName->text();
        code = v.EditCode->text();
        EXPECT_EQ(v.sEditSign, QStringLiteral("new"));
        EXPECT_EQ(v.PageControl->currentIndex(), 0);
        EXPECT_EQ(v.ComboBoxType->currentText(), QStringLiteral("其它"));
        EXPECT_EQ(v.ComboBoxLevels->currentText(), QStringLiteral("1"));
        return press({ { "Memo", QStringLiteral("  现金 \n\n 月结  ") } })(d);
    });
    f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
    EXPECT_EQ(modal.shown().last(), QStringLiteral("取值"));
    // The proposed name joins the function name and the trimmed field name: 销售单 and 单号. The
    // proposed code joins the pinyin initials of both with an underscore: xsd and dh.
    EXPECT_EQ(name, QStringLiteral("销售单单号"));
    EXPECT_EQ(code, QStringLiteral("xsd_dh"));
    // A dictionary belongs to the application, which is two levels above the selected function:
    // 销售单, then 销售管理, then 门店管理.
    EXPECT_EQ(param("BusinessDirctionNew", "ApplicationId"), id(QStringLiteral("门店管理")));
    // Each memo line is trimmed and empty lines are dropped before the rest is joined with commas.
    EXPECT_EQ(decoded("BusinessDirctionNew", "memoText"), QStringLiteral("现金,月结"));
    EXPECT_EQ(decoded("BusinessDirctionNew", "type"), QStringLiteral("其它"));
    EXPECT_TRUE(heldClosed());
    EXPECT_EQ(f.grid->Cells(30, 2), QStringLiteral("xsd_dh")); // saved and reloaded
    EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral(" 单号 "));

    // The same code again, and the other refusals in their order.
    f.grid->setRow(7); // 金额, no value source
    modal.then(keep());
    f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
    auto& v = static_cast<TFormBusinessDirction&>(*held);
    EXPECT_EQ(v.sEditSign, QStringLiteral("new"));
    // Each pair is a code and a name. The pairs with a bad code and an empty name show the order
    // of the checks: the message is about the code, so the code is tested first. The last two have
    // a good code and reach the name checks.
    const std::pair<const char*, const char*> refusals[] = {
        { "", "名" },
        { "a\"b", "" },
        { "a,b", "" },
        { "a<b", "" },
        { "a\\b", "" },
        { "ok_code", " " },
        { "ok_code", "x,y" },
    };
    for (const auto& [c, n] : refusals) {
        v.EditCode->setText(QString::fromUtf8(c));
        v.EditName->setText(QString::fromUtf8(n));
        v.ButtonOk->click();
    }
    EXPECT_EQ(dialogs.texts(),
        (QStringList { QStringLiteral("请输入代码！"), QStringLiteral("代码中不允许有双引号！"),
            QStringLiteral("代码中不允许有特殊字符！"), QStringLiteral("代码中不允许有特殊字符！"),
            QStringLiteral("代码中不允许有特殊字符！"), QStringLiteral("请输入名称！"),
            QStringLiteral("名称中不允许有逗号！") }));
    // The one request is the successful one from the first half of the test. None of the seven
    // refused attempts was sent.
    EXPECT_EQ(hits("/tarnwick/BusinessDirctionNew"), 1);
    dialogs.clear();
    // Each attempt repeats only one half of the dictionary added above, first its code and then
    // its name, so each message has a single cause.
    v.EditCode->setText(QStringLiteral("xsd_dh"));
    v.EditName->setText(QStringLiteral("别的名字"));
    v.ButtonOk->click();
    v.EditCode->setText(QStringLiteral("other"));
    v.EditName->setText(QStringLiteral("销售单单号"));
    v.ButtonOk->click();
    EXPECT_EQ(dialogs.texts(), (QStringList { QStringLiteral("代码重复！"), QStringLiteral("名称重复！") }));
    EXPECT_FALSE(heldClosed());
    EXPECT_EQ(f.grid->Cells(30, 7), QString());
}

TEST_F(BusinessDialogs, ValueSourceEditsKindsAndDictionaries)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("销售单"));

    // A widget kind is shown checked and waits; a click writes its own kind.
    f.grid->setRow(8); // 备注, "memo"
    modal.then(keep());
    f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
    auto* v = static_cast<TFormBusinessDirction*>(held.data());
    EXPECT_EQ(v->sEditSign, QStringLiteral("edit"));
    EXPECT_TRUE(v->RadioButtonMemo->isChecked());
    EXPECT_FALSE(v->EditCode->isEnabled());
    // Checking the radio button while the dialog loads must not count as a choice. If it did,
    // opening the dialog would already save the field and close.
    EXPECT_EQ(hits("/tarnwick/FieldNewMuti"), 0);
    EXPECT_FALSE(heldClosed());
    v->RadioButtonDateSelect->click();
    EXPECT_TRUE(heldClosed());
    EXPECT_EQ(f.grid->Cells(30, 8), QStringLiteral("dateSelect"));
    EXPECT_EQ(hits("/tarnwick/FieldNewMuti"), 1);

    // A dictionary of the application is loaded and updated under its id.
    f.grid->setRow(5); // 支付方式, "paytype"
    modal.then(keep());
    f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
    v = static_cast<TFormBusinessDirction*>(held.data());
    EXPECT_EQ(v->EditCode->text(), QStringLiteral("paytype"));
    // The code cannot be edited because it is the value that the grid cells hold: column 30
    // contains paytype itself.
    EXPECT_FALSE(v->EditCode->isEnabled());
    EXPECT_EQ(v->EditName->text(), QStringLiteral("支付方式"));
    EXPECT_EQ(v->ComboBoxType->currentText(), QStringLiteral("其它"));
    EXPECT_EQ(v->Memo->toPlainText(), QStringLiteral("现金\n刷卡\n扫码"));
    // The id is copied now because the dialog is destroyed by 确定, and the request is checked after
    // that.
    const int dictionaryId = v->BusinessDirctionid;
    EXPECT_GT(dictionaryId, 0);
    v->Memo->appendPlainText(QStringLiteral("赊账"));
    v->ButtonOk->click();
    EXPECT_TRUE(heldClosed());
    EXPECT_EQ(param("BusinessDirctionUpdate", "BusinessDirctionid"), QString::number(dictionaryId));
    EXPECT_EQ(decoded("BusinessDirctionUpdate", "memoText"), QStringLiteral("现金,刷卡,扫码,赊账"));
    EXPECT_EQ(f.grid->Cells(30, 5), QStringLiteral("paytype"));

    // The lists: each fetched once; a radio on a list tab writes its kind;
    // OK on a list writes the selected code.
    f.grid->setRow(4);
    modal.then(keep());
    f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
    v = static_cast<TFormBusinessDirction*>(held.data());
    // The tab is opened, left and opened again. The single request shows that loadList1 prevents a
    // second fetch.
    v->PageControl->setCurrentIndex(1);
    v->PageControl->setCurrentIndex(0);
    v->PageControl->setCurrentIndex(1);
    EXPECT_EQ(hits("/tarnwick/BusinessDirctionList"), 1);
    EXPECT_TRUE(v->loadList1);
    ASSERT_EQ(v->ListView2->topLevelItemCount(), 1);
    EXPECT_EQ(v->ListView2->topLevelItem(0)->text(1), QStringLiteral("支付方式"));
    v->RadioButtonRichedit->click();
    EXPECT_TRUE(heldClosed());
    EXPECT_EQ(f.grid->Cells(30, 4), QStringLiteral("richedit"));

    // This truncated reply is for the first list request only. The failed load must leave
    // loadList2 false, so that coming back to the tab asks again and gets the real list.
    service.scriptOnce(Listener::Project, "/tarnwick/BusinessDirctionList", Reply::json("{"));
    f.grid->setRow(4);
    modal.then(keep());
    f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
    v = static_cast<TFormBusinessDirction*>(held.data());
    v->PageControl->setCurrentIndex(2);
    EXPECT_FALSE(v->loadList2);
    v->ButtonOk->click(); // no row: nothing
    EXPECT_FALSE(heldClosed());
    v->PageControl->setCurrentIndex(0);
    v->PageControl->setCurrentIndex(2);
    EXPECT_TRUE(v->loadList2);
    ASSERT_EQ(v->ListView3->topLevelItemCount(), 1);
    EXPECT_EQ(v->ListView3->topLevelItem(0)->text(0), QStringLiteral("flowstate"));
    // The test never picks a row, so the loaded list must already have one selected. With one row
    // in it, its code flowstate is what gets written.
    v->ButtonOk->click();
    EXPECT_TRUE(heldClosed());
    EXPECT_EQ(f.grid->Cells(30, 4), QStringLiteral("flowstate"));
    EXPECT_EQ(dialogs.texts(), QStringList());

    // Only under a function.
    click(QStringLiteral("销售管理"));
    const int shown = int(modal.shown().size());
    f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
    EXPECT_EQ(int(modal.shown().size()), shown);
}

TEST_F(BusinessDialogs, EveryClassKindAndModeSendsItsOperationAndIds)
{
    TFormBusinessDb& f = open();
    // One row per combination of node kind and mode. The action is a pointer to a member and is
    // applied to the window inside the loop, so the table itself stays plain data.
    struct Case {
        const char* select;
        QAction* TFormBusinessDb::*item;
        const char* caption;
        const char* op;
        std::vector<std::pair<const char*, const char*>> ids; // key, node whose id it carries
        const char* parentAfter; // the new node's parent; empty: top level or an edit
    } cases[] = {
        { "零售", &TFormBusinessDb::NNewDatabase, "行业", "IndustryNew", {}, "" },
        { "零售", &TFormBusinessDb::NNewChild, "应用系统", "ApplicationNew", { { "IndustryId", "零售" } },
            "零售" },
        { "门店管理", &TFormBusinessDb::NEditDatabase, "应用系统", "ApplicationUpdate",
            { { "IndustryId", "零售" }, { "ApplicationId", "门店管理" } }, "" },
        { "销售管理", &TFormBusinessDb::NNewDatabase, "管理模块", "ModulesNew",
            { { "ApplicationId", "门店管理" } }, "门店管理" },
        { "销售管理", &TFormBusinessDb::NEditDatabase, "管理模块", "ModulesUpdate",
            { { "ApplicationId", "门店管理" }, { "ModulesId", "销售管理" } }, "" },
    };
    // Numbers the created names 项1, 项2 and 项3, so that no case is refused for repeating an earlier
    // name.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        const bool create = QByteArray(c.op).endsWith("New");
        // Edits keep the name, so that later cases find their nodes.
        const QString name
            = create ? QStringLiteral("项") + QString::number(++n) : QString::fromUtf8(c.select);
        // Ids and the parent node are looked up before the action runs, so they describe the tree
        // as the user saw it when choosing the command.
        std::map<QString, QString> expected;
        for (const auto& [key, text] : c.ids)
            expected[QLatin1String(key)] = id(QString::fromUtf8(text));
        QTreeWidgetItem* expectedParent = *c.parentAfter ? node(QString::fromUtf8(c.parentAfter)) : nullptr;
        click(QString::fromUtf8(c.select));
        QTreeWidgetItem* selected = f.TreeViewDb->Selected();
        modal.then(press({ { "EditName", name } }));
        (f.*c.item)->trigger();
        EXPECT_EQ(modal.shown().last(), QString::fromUtf8(c.caption));
        for (const auto& [key, value] : expected)
            EXPECT_EQ(params(c.op)[key], value) << key.toStdString();
        EXPECT_EQ(decoded(c.op, "name"), name);
        QTreeWidgetItem* now = f.TreeViewDb->Selected();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->text(0), name);
        if (create) {
            // For the new industry the expected parent is null, which is what a top-level item
            // returns.
            EXPECT_EQ(now->parent(), expectedParent);
            EXPECT_EQ(TProjectTree::nodeData(now), window->newSelId);
        } else
            EXPECT_EQ(now, selected);
    }
    EXPECT_EQ(dialogs.texts(), QStringList());
}

TEST_F(BusinessDialogs, SaveAndNewWhileEditingAFunctionCreatesTheNextOneBesideIt)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("销售单"));
    // This holds the id of the function 销售单, not of its module. It is compared after the refresh
    // to show that the update kept the same record.
    const QString sales = id(QStringLiteral("销售单"));
    // 表属性 on 销售单: change its description, 保存并新建, type 退款单, 确定.
    modal.then(keep());
    f.NEditTable->trigger();
    auto& d = static_cast<TFormBusinessNewFunc&>(*held);
    ASSERT_EQ(d.EditCode->text(), QStringLiteral("sale_order"));
    d.memoDesc->setPlainText(QStringLiteral("零售订单"));
    d.ButtonSaveNew->click();
    // The first save ends the editing: the same dialog now creates a function. The old code has to
    // go, or the new function would be sent with sale_order, while the type stays as a default.
    EXPECT_EQ(d.EditCode->text(), QString());
    EXPECT_EQ(d.ComboBoxLabelType->currentText(), QStringLiteral("main"));
    d.EditName->setText(QStringLiteral("退款单"));
    d.memoDesc->setPlainText(QStringLiteral("退货退款"));
    d.ButtonOk->click();
    EXPECT_TRUE(heldClosed());

    // One update and one creation: the first click belongs to 销售单, and 确定 belongs to 退款单. A second
    // update would mean that the new name had overwritten the old function.
    EXPECT_EQ(hits("/tarnwick/FunctionUpdate"), 1);
    EXPECT_EQ(hits("/tarnwick/FunctionNew"), 1);
    EXPECT_EQ(param("FunctionNew", "ModulesId"), id(QStringLiteral("销售管理")));
    EXPECT_EQ(param("FunctionNew", "code"), QString());
    EXPECT_EQ(decoded("FunctionNew", "name"), QStringLiteral("退款单"));
    EXPECT_EQ(node(QStringLiteral("退款单"))->parent(), node(QStringLiteral("销售管理")));
    EXPECT_EQ(dialogs.texts(), QStringList());

    // 销售单 keeps its name, code and type, with the description typed for it.
    f.refresh();
    click(QStringLiteral("销售单"));
    EXPECT_EQ(id(QStringLiteral("销售单")), sales);
    QString code, name, desc, type;
    // This hook only reads the loaded values and leaves without saving, so the check itself
    // changes nothing.
    modal.then([&](QDialog& e) {
        auto& g = static_cast<TFormBusinessNewFunc&>(e);
        code = g.EditCode->text();
        name = g.EditName->text();
        desc = g.memoDesc->toPlainText();
        type = g.ComboBoxLabelType->currentText();
        return int(QDialog::Rejected);
    });
    f.NEditTable->trigger();
    EXPECT_EQ(code, QStringLiteral("sale_order"));
    EXPECT_EQ(name, QStringLiteral("销售单"));
    EXPECT_EQ(desc, QStringLiteral("零售订单"));
    EXPECT_EQ(type, QStringLiteral("main"));
}

TEST_F(BusinessDialogs, ValueSourceWhoseDictionaryCannotBeLoadedSaysSoAndLetsAnotherKindBeChosen)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("销售单"));
    // Five ways a reply can be unusable: not JSON, an error code, no rows, a row of the wrong
    // shape, and null instead of rows. All must end in the same message and not in a half-filled
    // form.
    const Reply unreadable[] = { Reply::json("<html>"), Reply::json(R"({"code":"999"})"),
        Reply::json(R"({"code":"ok","data":[]})"), Reply::json(R"({"code":"ok","data":[[1]]})"),
        Reply::json(R"({"code":"ok","data":null})") };
    for (const Reply& reply : unreadable) {
        SCOPED_TRACE(reply.body.toStdString());
        dialogs.clear();
        f.grid->setRow(5); // 支付方式, "paytype"
        service.scriptOnce(Listener::Project, "/tarnwick/BusinessDirctionInfo", reply);
        modal.then(keep());
        f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
        auto* v = static_cast<TFormBusinessDirction*>(held.data());
        const QString failed = QStringLiteral("取值来源加载失败，请选择其它取值或关闭！");
        // The message comes while the dialog is opening. The dialog stays open after it, so that
        // another kind can be picked.
        EXPECT_EQ(dialogs.texts(), QStringList { failed });
        // 确定 on the quick-add page repeats why, sends nothing and stays.
        v->ButtonOk->click();
        EXPECT_EQ(dialogs.texts(), (QStringList { failed, failed }));
        EXPECT_FALSE(heldClosed());
        EXPECT_EQ(hits("/tarnwick/BusinessDirctionUpdate") + hits("/tarnwick/BusinessDirctionNew"), 0);
        EXPECT_EQ(f.grid->Cells(30, 5), QStringLiteral("paytype"));
        // Closing leaves the field as it was.
        v->ButtonCancel->click();
        EXPECT_TRUE(heldClosed());
    }
    // Another kind can still be chosen.
    service.scriptOnce(Listener::Project, "/tarnwick/BusinessDirctionInfo", Reply::json("<html>"));
    modal.then(keep());
    f.findChild<QAction*>(QStringLiteral("ToolButtonDirction"))->trigger();
    static_cast<TFormBusinessDirction*>(held.data())->RadioButtonPopSelect->click();
    EXPECT_TRUE(heldClosed());
    EXPECT_EQ(f.grid->Cells(30, 5), QStringLiteral("popSelect"));
    // The single save is the one for popSelect, so the five rounds above, with 确定 and closing,
    // saved nothing.
    EXPECT_EQ(hits("/tarnwick/FieldNewMuti"), 1);
}

TEST_F(BusinessDialogs, RefreshAfterSaveAndNewWhileEditingNeverSavesTheEmptiedGridOverTheEditedFunction)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("销售单"));
    // The header and eight fields. This is the state that has to be found again at the end.
    ASSERT_EQ(f.grid->RowCount(), 9);
    // 表属性 on 销售单, 保存并新建, type 退款单, 确定: the grid is emptied for
    // the new function, which is selected.
    modal.then(keep());
    f.NEditTable->trigger();
    auto& d = static_cast<TFormBusinessNewFunc&>(*held);
    d.ButtonSaveNew->click();
    d.EditName->setText(QStringLiteral("退款单"));
    d.ButtonOk->click();
    ASSERT_TRUE(heldClosed());
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("退款单")));
    // 刷新, then 保存.
    f.SpeedButtonRefreshPage->click();
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("退款单")));
    // The grid holds no fields of its own at this point. If the window still took 销售单 as the owner
    // of the grid, this save would replace its eight fields with nothing.
    f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
    EXPECT_EQ(dialogs.texts(), QStringList());
    // 销售单 keeps its fields.
    click(QStringLiteral("销售管理"));
    // Another node is selected first, so that this click is a real change of selection and shows
    // the function's fields anew.
    click(QStringLiteral("销售单"));
    EXPECT_EQ(f.grid->RowCount(), 9);
    EXPECT_EQ(f.grid->Cells(2, 8), QStringLiteral("备注"));
}
