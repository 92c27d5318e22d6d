// The business library window against the test service's demo library.
#include "business/BusinessWindowFixture.h"
#include <QTest>

// The window is modal, so its state is examined inside the handler while trigger() is still
// running. The tree is copied into seen because the form no longer exists when the outline is
// compared after the call.
TEST_F(BusinessWindow, MenuOpensTheLibraryThroughTheFactory)
{
    registerBusinessDialogs();
    TFormMain& w = openDemoProject();
    QString seen;
    // The handler is queued before the menu entry is triggered. Queued later it would come too
    // late, because trigger() returns after the dialog has been dealt with.
    modal.then([&](QDialog& d) {
        d.show();
        auto& f = static_cast<TFormBusinessDb&>(d);
        seen = treeOutline(*f.TreeViewDb);
        EXPECT_FALSE(f.PageControl->isVisible());
        EXPECT_EQ(FormBusinessDb, &f);
        d.close();
        return int(QDialog::Rejected);
    });
    w.NBussnisManager->trigger();
    // Titles are recorded in order, and index 1 is the second one, after the dialog that opening
    // the project showed. value() gives a default instead of failing hard when fewer dialogs were
    // recorded.
    EXPECT_EQ(modal.shown().value(1), QStringLiteral("业务库管理"));
    EXPECT_TRUE(seen.startsWith(QStringLiteral("零售\r\n\t门店管理\r\n\t\t销售管理\r\n\t\t\t销售单\r\n")))
        << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("办公\r\n\t协同办公\r\n\t\t请假管理\r\n\t\t\t请假申请\r\n")));
    // deleteLater() needs an event loop to take effect and none runs here, so the pending
    // deletions are carried out by hand. The check after it shows that the form's destruction also
    // resets the global pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(FormBusinessDb, nullptr);
}

// M has level 2 but no application before it, so it becomes a top node. F, level 3, goes under M,
// the last module read, although 行 and A were read in between. Blank lines and level 5 are
// skipped. The id x is no number and ends the reading, so C is missing although its own line is
// good.
TEST_F(BusinessWindow, LoadTreeSkipsNoiseAndStopsAtABadLine)
{
    TFormBusinessDb& f = open();
    f.TreeViewDb->clear();
    scriptTree("\r\n5,M,2\r\n1,%E8%A1%8C,0\r\n\r\n2,A,1\r\n7,X,5\r\n3,F,3\r\n4,B,1\r\nx,Bad,1\r\n6,C,1\r\n");
    f.loadTree(QStringLiteral("main"));
    EXPECT_EQ(outline(), QStringLiteral("M\r\n\tF\r\n行\r\n\tA\r\n\tB\r\n"));
    // A node's image is its level and its data is its id: M came from "5,M,2" and has image 2, not
    // 5.
    EXPECT_EQ(TProjectTree::nodeImage(node("M")), 2);
    EXPECT_EQ(TProjectTree::nodeData(node("F")), 3);
    EXPECT_TRUE(service.lastRequest()->target.endsWith("&type=main"));
}

// One row for nothing selected and one for each of the four levels, run for two users. The delete
// entries need the user libkeeper; the other captions and entries depend on the level alone.
// Nothing selected gives the same menu as an industry.
TEST_F(BusinessWindow, PopupByLevelAndUser)
{
    struct Case {
        const char* select; // empty: nothing selected
        const char* newDb;
        const char* child; // empty: hidden
        bool classItems, newTable, tableItems;
    } cases[] = {
        { "", "添加行业", "添加应用系统", true, false, false },
        { "零售", "添加行业", "添加应用系统", true, false, false },
        { "门店管理", "添加应用系统", "添加管理模块", true, false, false },
        { "销售管理", "添加管理模块", "", true, true, false },
        { "销售单", "", "", false, true, true },
    };
    for (const QString& user : { QStringLiteral("libkeeper"), QString(testservice::demo::kUser) }) {
        TFormBusinessDb& f = open(user);
        const bool keeper = user == QLatin1String("libkeeper");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.select) + " " + user.toStdString());
            // An empty select string clears the selection, so entries left from an earlier row's
            // popup would show up as a mismatch in this one.
            f.TreeViewDb->setSelected(*c.select ? node(QString::fromUtf8(c.select)) : nullptr);
            f.PopupMenuTreePopup();
            EXPECT_EQ(f.NNewDatabase->isVisible(), c.classItems);
            EXPECT_EQ(f.NEditDatabase->isVisible(), c.classItems);
            if (c.classItems) {
                EXPECT_EQ(f.NNewDatabase->text(), QString::fromUtf8(c.newDb));
                // mid(2) cuts the two characters 添加 off the caption. 添加行业 leaves 行业, from which
                // the other two captions must be 删除行业 and 行业属性.
                const QString word = f.NNewDatabase->text().mid(2);
                EXPECT_EQ(f.NDeleteDatabase->text(), QStringLiteral("删除") + word);
                EXPECT_EQ(f.NEditDatabase->text(), word + QStringLiteral("属性"));
            }
            EXPECT_EQ(f.NDeleteDatabase->isVisible(), c.classItems && keeper);
            EXPECT_EQ(f.NNewChild->isVisible(), *c.child != 0);
            if (*c.child) {
                EXPECT_EQ(f.NNewChild->text(), QString::fromUtf8(c.child));
            }
            EXPECT_EQ(f.NNewTabel->isVisible(), c.newTable);
            EXPECT_EQ(f.NEditTable->isVisible(), c.tableItems);
            EXPECT_EQ(f.NDeleteTabel->isVisible(), c.tableItems && keeper);
        }
        // The form goes before the main window, and the pointer is cleared so that nothing refers
        // to the deleted form when open() builds a new pair for the next user.
        delete form;
        form = nullptr;
        window.reset();
    }
}

TEST_F(BusinessWindow, DragMovesWithinTheApplicationAndSurvivesRefresh)
{
    TFormBusinessDb& f = open();
    f.treeExpanded(4);
    Qt::CursorShape cursor = Qt::ArrowCursor;
    // Works out a drop position from the target's label. Eight pixels left of the label is the
    // icon, where a drop reorders; four pixels inside it is the text, where a drop moves the node
    // into the target. dy shifts the point from the middle of the row, so 6 is the lower half and
    // -6 the upper.
    auto over = [&](const QString& source, const QString& target, bool onIcon, int dy) {
        f.TreeViewDb->setSelected(node(source));
        const QRect r = f.TreeViewDb->labelRect(node(target));
        const QPoint pos(onIcon ? r.left() - 8 : r.left() + 4, r.top() + r.height() / 2 + dy);
        return f.TreeViewDbDragOver(node(target), pos, cursor);
    };
    // Another application's module, its own module.
    EXPECT_FALSE(over(QStringLiteral("盘点"), QStringLiteral("商品管理"), false, 0));
    // 盘点 already lies in 库存管理, so dropping it there would change nothing and is refused, just as
    // the module of another application is.
    EXPECT_FALSE(over(QStringLiteral("盘点"), QStringLiteral("库存管理"), false, 0));

    // "down" onto the last module of the application: after its functions,
    // before the next application.
    ASSERT_TRUE(over(QStringLiteral("销售管理"), QStringLiteral("库存管理"), true, 6));
    EXPECT_EQ(cursor, Qt::SplitVCursor);
    // The drop gets an empty position. Whether it reorders or moves into the target was settled by
    // the drag-over call before it, so the two have to be called in this order.
    f.TreeViewDbDragDrop(node(QStringLiteral("库存管理")), {});
    EXPECT_TRUE(outline().contains(QStringLiteral(
        "\t\t库存管理\r\n\t\t\t盘点\r\n\t\t销售管理\r\n\t\t\t销售单\r\n\t\t\t销售明细\r\n\t网店系统")))
        << outline().toStdString();

    // Into another module of its application.
    ASSERT_TRUE(over(QStringLiteral("盘点"), QStringLiteral("销售管理"), false, 0));
    EXPECT_EQ(cursor, Qt::DragMoveCursor);
    f.TreeViewDbDragDrop(node(QStringLiteral("销售管理")), {});
    const QString sales = QString::number(TProjectTree::nodeData(node(QStringLiteral("销售管理"))));
    // A move into a module names that module both as the new parent and as the target, and
    // orderSign=max puts the function behind the ones already there. The outline below agrees: 盘点
    // comes after 销售明细.
    EXPECT_EQ(lastBody("FunctionChangeParent"),
        ("Token=" + window->gToken + "&TerminalSource=client&sourceId="
            + QString::number(TProjectTree::nodeData(node(QStringLiteral("盘点")))) + "&newPareantId=" + sales
            + "&targetId=" + sales + "&orderSign=max")
            .toUtf8());
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("盘点")));
    const QString moved = outline();
    EXPECT_TRUE(moved.contains(QStringLiteral("\t\t\t销售明细\r\n\t\t\t盘点\r\n\t网店系统")))
        << moved.toStdString();
    // The refresh reads the tree from the service again. An equal outline shows that both moves
    // were stored there and not just made on screen.
    f.refresh();
    EXPECT_EQ(outline(), moved);

    // A refusal leaves the tree alone.
    service.scriptOnce(Listener::Project, "/tarnwick/ModulesChangeParent", Reply::json(R"({"code":"999"})"));
    ASSERT_TRUE(over(QStringLiteral("销售管理"), QStringLiteral("库存管理"), true, -6));
    f.TreeViewDbDragDrop(node(QStringLiteral("库存管理")), {});
    EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("移动节点失败") });
    EXPECT_EQ(outline(), moved);
}

// Four of the five messages before the last two deletions contain 删除: the three questions and
// 删除数据库失败. The fifth is 读写数据库错误！. Both kinds of bad reply leave the module in the tree.
TEST_F(BusinessWindow, DeletesAskAndReportFailures)
{
    TFormBusinessDb& f = open(QStringLiteral("libkeeper"));
    click(QStringLiteral("库存管理"));
    dialogs.answerNo();
    f.deleteClass();
    // Answering No must end the command before a request goes out, which the hit count of the
    // service shows.
    EXPECT_EQ(hits("/tarnwick/ModulesDelete"), 0);
    service.scriptOnce(Listener::Project, "/tarnwick/ModulesDelete", Reply::json(R"({"code":"999"})"));
    dialogs.answerYes();
    f.deleteClass();
    service.scriptOnce(Listener::Project, "/tarnwick/ModulesDelete", Reply::json("garbage"));
    dialogs.answerYes();
    f.deleteClass();
    EXPECT_EQ(dialogs.texts().filter(QStringLiteral("删除")).size(), 4);
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("读写数据库错误！")));
    EXPECT_TRUE(dialogs.texts().contains(QStringLiteral("删除数据库失败")));
    ASSERT_NE(node(QStringLiteral("库存管理")), nullptr);

    dialogs.answerYes();
    f.deleteClass();
    click(QStringLiteral("销售单"));
    dialogs.answerYes();
    f.deleteTable();
    // Both deletions are checked after reading the tree again. 盘点 was not deleted by itself; it
    // went with its module 库存管理, while 销售明细 stays although its neighbour 销售单 was removed.
    f.refresh();
    EXPECT_FALSE(outline().contains(QStringLiteral("库存管理")));
    EXPECT_FALSE(outline().contains(QStringLiteral("盘点")));
    EXPECT_FALSE(outline().contains(QStringLiteral("销售单")));
    EXPECT_TRUE(outline().contains(QStringLiteral("销售明细")));
}

TEST_F(BusinessWindow, ClickLoadsFieldsAndSaveSendsTheGridRows)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("销售单"));
    EXPECT_FALSE(f.PageControl->isHidden());
    // Row 0 is the header, so nine rows are eight fields. Cells take the column first and the row
    // second.
    EXPECT_EQ(f.grid->RowCount(), 9);
    EXPECT_EQ(f.grid->Cells(2, 3), QStringLiteral("下单日期"));
    EXPECT_EQ(f.grid->Cells(4, 3), QString());
    click(QStringLiteral("销售管理"));
    // isHidden() tells whether the page itself was hidden, whatever the state of the window around
    // it. The grid is emptied too, so no field of the function left behind stays in it.
    EXPECT_TRUE(f.PageControl->isHidden());
    EXPECT_EQ(f.grid->Cells(2, 3), QString());

    click(QStringLiteral("盘点"));
    // A row without a name is left out of the save. The codes keep the numbers of the grid rows,
    // so A1 and A3 are sent without A2, and after the save the third row has moved up to row 2.
    f.grid->setCells(2, 2, QString());
    f.grid->setCells(2, 3, QStringLiteral("a,b\"c<d"));
    f.grid->setCells(9, 3, QStringLiteral("x%&y"));
    f.save(QString());
    // Form-encoded once more over the client's own encoding.
    const QByteArray body = QByteArray::fromPercentEncoding(
        QByteArray::fromPercentEncoding(lastBody("FieldNewMuti").split('&').last().mid(11).replace('+', ' '))
            .replace('+', ' '));
    EXPECT_TRUE(body.startsWith(R"({"data": [{"code":"A1","name":"编号","datatype":"bigint","length":"0",)"))
        << body.toStdString();
    EXPECT_TRUE(body.contains(R"(},{"code":"A3","name":"a，b“c《d",)")) << body.toStdString();
    EXPECT_FALSE(body.contains(R"("A2")"));
    EXPECT_EQ(f.grid->RowCount(), 3);
    // Comma, double quote and less-than sign come back as their full-width forms, while the
    // percent sign and ampersand in column 9 survive both encodings unchanged.
    EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral("a，b“c《d"));
    EXPECT_EQ(f.grid->Cells(9, 2), QStringLiteral("x%&y"));
    EXPECT_EQ(f.grid->Cells(6, 2), QStringLiteral("N"));

    // Two failures in a row, with a message for each: a refusal gives 读写数据库错误！, a reply that
    // cannot be read gives 建字段失败. The typed name has to outlive both, so that the user can save
    // again.
    service.scriptOnce(Listener::Project, "/tarnwick/FieldNewMuti", Reply::json(R"({"code":"999"})"));
    f.grid->setCells(2, 1, QStringLiteral("typed"));
    f.save(QString());
    service.scriptOnce(Listener::Project, "/tarnwick/FieldNewMuti", Reply::json("<html>"));
    f.save(QString());
    EXPECT_EQ(
        dialogs.texts(), (QStringList { QStringLiteral("读写数据库错误！"), QStringLiteral("建字段失败") }));
    EXPECT_EQ(f.grid->Cells(2, 1), QStringLiteral("typed"));
}

// The window opens with narrow columns, and one call of shrink() widens them: column 4 from 4 to
// 20, column 18 from 84 to 180.
TEST_F(BusinessWindow, CodeTabAndShrinkOnTheShownWindow)
{
    TFormBusinessDb& f = open();
    EXPECT_TRUE(f.bShrinked);
    EXPECT_EQ(f.grid->ColWidths(4), 4);
    EXPECT_EQ(f.grid->ColWidths(18), 84);
    f.shrink();
    EXPECT_EQ(f.grid->ColWidths(4), 20);
    EXPECT_EQ(f.grid->ColWidths(18), 180);

    click(QStringLiteral("销售单"));
    // The third tab shows the SQL for the function clicked before it. The lines compared are the
    // drop statement, the table's heading comment and the first column.
    f.PageControl->setCurrentIndex(2);
    const QStringList lines = f.RichEditCopyCode->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("drop table if exists sale_order;"));
    EXPECT_EQ(lines.value(3), QStringLiteral("/* Table: sale_order销售单   */"));
    EXPECT_EQ(lines.value(7).trimmed(), QStringLiteral("id bigint,")) << lines.value(7).toStdString();
    EXPECT_TRUE(f.RichEditCopyCode->isReadOnly());
}

TEST_F(BusinessWindow, SaveAfterCancelledAddKeepsFieldsAndOddCellsRoundTrip)
{
    TFormBusinessDb& f = open();
    // 添加表 cancelled beside a function: its fields are shown again, so 保存
    // cannot wipe them.
    click(QStringLiteral("销售单"));
    modal.then(rejectIt());
    f.NNewTabel->trigger();
    EXPECT_EQ(f.grid->RowCount(), 9);
    EXPECT_TRUE(f.save(QString()));
    click(QStringLiteral("销售管理"));
    click(QStringLiteral("销售单"));
    EXPECT_EQ(f.grid->RowCount(), 9);
    EXPECT_EQ(f.grid->Cells(2, 8), QStringLiteral("备注"));

    // Cancelled on a module: nothing is shown and 保存 sends nothing.
    click(QStringLiteral("销售管理"));
    modal.then(rejectIt());
    f.NNewTabel->trigger();
    EXPECT_TRUE(f.PageControl->isHidden());
    // The hit count runs on through the test and already holds the save made above, so it is
    // compared with a snapshot and not with zero.
    const int saves = hits("/tarnwick/FieldNewMuti");
    EXPECT_FALSE(f.save(QString()));
    EXPECT_EQ(hits("/tarnwick/FieldNewMuti"), saves);

    // Pasted tabs and line breaks survive the filters and the JSON writer;
    // an emptied grid saves an empty list.
    click(QStringLiteral("盘点"));
    f.grid->setCells(2, 1, QStringLiteral("a\tb\r\nc"));
    f.grid->setCells(9, 1, QStringLiteral("注释\n第二行"));
    f.grid->setCells(4, 1, QString());
    EXPECT_TRUE(f.save(QString()));
    EXPECT_EQ(f.grid->Cells(2, 1), QStringLiteral("a\tb\r\nc"));
    EXPECT_EQ(f.grid->Cells(9, 1), QStringLiteral("注释\n第二行"));
    EXPECT_EQ(f.grid->Cells(4, 1), QString());
    for (int row = 1; row < f.grid->RowCount(); ++row)
        f.grid->setCells(2, row, QStringLiteral("  "));
    // Names made of blanks count as empty. Each row is dropped, the service gets an empty list,
    // and the grid keeps its header and one blank row, which makes two.
    EXPECT_TRUE(f.save(QString()));
    EXPECT_TRUE(functions
                    .decodeChineseStr(QString::fromUtf8(QByteArray::fromPercentEncoding(
                        lastBody("FieldNewMuti").split('&').last().mid(11).replace('+', ' '))))
                    .endsWith(QStringLiteral("{\"data\": []}")));
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_EQ(f.grid->Cells(2, 1), QString());
    EXPECT_EQ(dialogs.texts(), QStringList());
}

// Functions are picked by image 3, their level. A filter removes functions but leaves modules
// standing, which the check for 商品管理 shows with each filter.
TEST_F(BusinessWindow, RefreshSendsTheFilterAndTheServiceFiltersFunctions)
{
    TFormBusinessDb& f = open();
    struct Case {
        const char* filter;
        QStringList functions;
    } cases[] = {
        { "all",
            { QStringLiteral("销售单"), QStringLiteral("销售明细"), QStringLiteral("盘点"),
                QStringLiteral("请假申请") } },
        { "mainAndSub", { QStringLiteral("销售单"), QStringLiteral("销售明细") } },
        { "sub", { QStringLiteral("销售明细") } },
        { "nosub", { QStringLiteral("销售单"), QStringLiteral("盘点"), QStringLiteral("请假申请") } },
        { "main_process", { QStringLiteral("请假申请") } },
    };
    for (const Case& c : cases) {
        f.ComboBoxType->setEditText(QLatin1String(c.filter));
        f.SpeedButtonRefreshPage->click();
        EXPECT_TRUE(service.lastRequest()->target.endsWith("&type=" + QByteArray(c.filter)));
        QStringList seen;
        for (QTreeWidgetItem* n : f.TreeViewDb->allNodes())
            if (TProjectTree::nodeImage(n) == 3)
                seen << n->text(0);
        EXPECT_EQ(seen, c.functions) << c.filter;
        EXPECT_TRUE(outline().contains(QStringLiteral("\t\t商品管理"))) << c.filter;
    }
}

TEST_F(BusinessWindow, SelectionMovedWithoutAClickNeverSavesOneFunctionsFieldsIntoAnother)
{
    TFormBusinessDb& f = open();
    f.treeExpanded(4);
    click(QStringLiteral("销售单"));
    ASSERT_EQ(f.grid->RowCount(), 9);
    // A drag's press selects 盘点 without a click: 保存 shows its fields
    // instead of writing 销售单's over them.
    f.TreeViewDb->setSelected(node(QStringLiteral("盘点")));
    const int saves = hits("/tarnwick/FieldNewMuti");
    // The first save returns false and loads the three fields of 盘点, so grid and selection agree.
    // The second save then has the right rows and goes through with the same four grid rows.
    EXPECT_FALSE(f.save(QString()));
    EXPECT_EQ(hits("/tarnwick/FieldNewMuti"), saves);
    EXPECT_EQ(f.grid->RowCount(), 4);
    EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral("盘点时间"));
    EXPECT_TRUE(f.save(QString()));
    EXPECT_EQ(f.grid->RowCount(), 4);

    // A key that moves the selection shows the page of the node it reaches.
    f.TreeViewDb->setFocus();
    // Up from 盘点 reaches the module above it, and Down comes back. This relies on the tree being
    // expanded and having the keyboard focus.
    QTest::keyClick(f.TreeViewDb, Qt::Key_Up);
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("库存管理")));
    EXPECT_TRUE(f.PageControl->isHidden());
    EXPECT_EQ(f.grid->Cells(2, 2), QString());
    QTest::keyClick(f.TreeViewDb, Qt::Key_Down);
    EXPECT_FALSE(f.PageControl->isHidden());
    EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral("盘点时间"));
}

TEST_F(BusinessWindow, AFieldListThatCannotBeReadNeverLetsAnUntouchedSaveDeleteTheStoredFields)
{
    TFormBusinessDb& f = open();
    auto* saveAction = f.findChild<QAction*>(QStringLiteral("ToolButtonSave"));
    ASSERT_NE(saveAction, nullptr);
    Reply serverError = Reply::json(R"({"code":"ok","data":[]})");
    // The body alone would be a good empty list; the status 500 is what must make it a failed
    // load.
    serverError.status = 500;
    const Reply hostile[] = { Reply::json("<html><body>busy</body></html>"), Reply::json(""),
        Reply::json("{}"), Reply::json(R"({"code":"ok"})"), Reply::json(R"({"code":"ok","data":null})"),
        Reply::json(R"({"code":"ok","data":{"name":"x"}})"),
        Reply::json(R"({"code":"ok","data":[[1,2],[3]]})"),
        Reply::json(R"({"code":"ok","data":[{"name":"x"},"y"]})"),
        Reply::json(R"({"code":"ok","data":[{"na)"), serverError };
    const int saves = hits("/tarnwick/FieldNewMuti");
    const qsizetype shown = modal.shown().size();
    for (const Reply& reply : hostile) {
        SCOPED_TRACE(reply.body.toStdString());
        dialogs.clear();
        // The module is clicked before the reply is scripted, so the one scripted reply is spent
        // on the field list of 销售单. Leaving the function first also makes the second click load it
        // again.
        click(QStringLiteral("销售管理"));
        service.scriptOnce(Listener::Project, "/tarnwick/FieldList", reply);
        click(QStringLiteral("销售单"));
        EXPECT_EQ(dialogs.texts(), QStringList { QStringLiteral("加载字段失败！") });
        EXPECT_FALSE(saveAction->isEnabled());
        // 保存 untouched, also through the batch add and the value source.
        saveAction->trigger();
        // Triggering a disabled action does nothing, so save() is called directly as well to show
        // that it refuses by itself.
        EXPECT_FALSE(f.save(QString()));
        f.ToolButtonBatchAddClick();
        f.ToolButtonDirctionClick();
        EXPECT_EQ(hits("/tarnwick/FieldNewMuti"), saves);
    }
    // Neither the batch add nor the value source may open its dialog on a grid that was not
    // loaded, so the number of dialogs shown stays the same over the ten replies.
    EXPECT_EQ(modal.shown().size(), shown);
    // The stored list is as it was; a good load enables saving again.
    click(QStringLiteral("销售管理"));
    click(QStringLiteral("销售单"));
    EXPECT_TRUE(saveAction->isEnabled());
    EXPECT_EQ(f.grid->RowCount(), 9);
    EXPECT_EQ(f.grid->Cells(2, 8), QStringLiteral("备注"));
    // An empty list is a good load.
    service.scriptOnce(Listener::Project, "/tarnwick/FieldList", Reply::json(R"({"code":"ok","data":[]})"));
    click(QStringLiteral("盘点"));
    EXPECT_TRUE(saveAction->isEnabled());
}

TEST_F(BusinessWindow, RefreshThenSaveKeepsTheFieldEditsTypedBeforeIt)
{
    TFormBusinessDb& f = open();
    click(QStringLiteral("销售单"));
    f.grid->setCells(2, 2, QStringLiteral("订单号"));
    f.SpeedButtonRefreshPage->click();
    // The refresh builds new nodes, so the selection is found again by its function. The edited
    // cell is still there because the grid is not reloaded for the function already shown.
    EXPECT_EQ(f.TreeViewDb->Selected(), node(QStringLiteral("销售单")));
    EXPECT_FALSE(f.PageControl->isHidden());
    EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral("订单号"));
    f.findChild<QAction*>(QStringLiteral("ToolButtonSave"))->trigger();
    click(QStringLiteral("销售管理"));
    click(QStringLiteral("销售单"));
    EXPECT_EQ(f.grid->Cells(2, 2), QStringLiteral("订单号"));
    EXPECT_EQ(f.grid->RowCount(), 9);

    // A refresh whose tree no longer holds the function asks before the
    // typed edits go; No keeps the tree and the edits as they are.
    f.grid->setCells(2, 3, QStringLiteral("日期"));
    // The filter sub drops 销售单 from the tree, and with it the place the typed edits belong to.
    // That is why this refresh asks, while the one before it did not.
    f.ComboBoxType->setEditText(QStringLiteral("sub"));
    dialogs.answerNo();
    const QString before = outline();
    f.SpeedButtonRefreshPage->click();
    EXPECT_EQ(dialogs.texts().size(), 1);
    EXPECT_EQ(outline(), before);
    EXPECT_EQ(f.grid->Cells(2, 3), QStringLiteral("日期"));
    dialogs.answerYes();
    f.SpeedButtonRefreshPage->click();
    EXPECT_FALSE(outline().contains(QStringLiteral("销售单")));
    EXPECT_TRUE(f.PageControl->isHidden());
    // Without edits nothing is asked.
    f.ComboBoxType->setEditText(QStringLiteral("all"));
    f.SpeedButtonRefreshPage->click();
    click(QStringLiteral("盘点"));
    f.ComboBoxType->setEditText(QStringLiteral("sub"));
    f.SpeedButtonRefreshPage->click();
    // Still two questions, one for No and one for Yes. 盘点 also vanishes under sub, but nothing was
    // typed into its grid.
    EXPECT_EQ(dialogs.texts().size(), 2);
}

// With no node there is no id to ask the service about, so both property commands end before a
// request or a dialog. The hidden menu entries are triggered directly to show this.
TEST_F(BusinessWindow, PropertyCommandsWithNothingSelectedOpenNothing)
{
    TFormBusinessDb& f = open();
    f.TreeViewDb->setSelected(nullptr);
    const qsizetype shown = modal.shown().size();
    const int fetches = hits("/tarnwick/IndustryInfo") + hits("/tarnwick/FunctionInfo");
    f.NEditDatabase->trigger();
    f.NEditTable->trigger();
    EXPECT_EQ(modal.shown().size(), shown);
    EXPECT_EQ(hits("/tarnwick/IndustryInfo") + hits("/tarnwick/FunctionInfo"), fetches);
    EXPECT_EQ(dialogs.texts(), QStringList());
}
