#include "business/PageTestSupport.h"

#include <functional>

using namespace pagetest;

namespace {

class PageWriters : public PageTest { };

struct WriterCase {
    const char* golden;
    const char* name;
    std::function<void(PageGenerator&)> write;
};

} // namespace

TEST_F(PageWriters, EachWriterWritesEveryPropertyOfItsTypeInOrder)
{
    gen.gCurrentApplicationId = 12;
    TFormFunction f;
    answer({ { "code", "ok" },
        { "data",
            { { { "code", "sex" },
                { "memoText", f.encodeChineseStr(QStringLiteral("男, 女")).toStdString() } } } } });

    const auto s = [](const char* t) { return QString::fromUtf8(t); };
    const WriterCase cases[] = {
        { "writer_formgroup.txt", "page7_jFormGroup1",
            [&](PageGenerator& g) {
                g.add_FormGroup(
                    s("page7_jFormGroup1"), s("page7_jHtmlForm1"), s("默认"), s("no"), -3, 65, 958, 64, {});
            } },
        { "writer_label.txt", "page7_jLabel1",
            [&](PageGenerator& g) {
                g.add_Label(s("page7_jLabel1"), s("page7_jFormGroup1"), s("表单Label右对齐"), s("left"),
                    s("姓名"), 5, 0, 154, 21, s("3/12"));
            } },
        { "writer_iconfont.txt", "page7_jIconfont1",
            [&](PageGenerator& g) {
                g.add_Iconfont(s("page7_jIconfont1"), s("page7_jExtPanel1_title"), s("默认"), s("right"),
                    s("glyphicon-edit.jpg"), 277, 5, 16, 16, s("open|page7_jDialog1"), s("right-5"));
            } },
        { "writer_pathnavigation.txt", "page7_jPathNavigation1",
            [&](PageGenerator& g) {
                g.add_PathNavigation(s("page7_jPathNavigation1"), s("page7_jPanel1"), s("默认"), s("no"),
                    s("订单"), 5, 5, 300, 30, s("12/12"));
            } },
        { "writer_paging.txt", "page7_jPaging1",
            [&](PageGenerator& g) {
                g.add_Paging(
                    s("page7_jPaging1"), s("page7_jPanel2"), s("组合分页"), s("no"), 5, 5, 232, 34, {});
            } },
        { "writer_edit.txt", "page7_jEdit1",
            [&](PageGenerator& g) {
                g.add_Edit(s("page7_jEdit1"), s("page7_jColContainer1"), s("日期下拉选择"), s("no"),
                    s("请选择日期"), 5, 5, 799, 34, {});
            } },
        { "writer_memo.txt", "page7_jMemo1",
            [&](PageGenerator& g) {
                g.add_Memo(
                    s("page7_jMemo1"), s("page7_jColContainer2"), s("默认"), s("no"), {}, 5, 5, 799, 122, {});
            } },
        { "writer_combobox.txt", "page7_jComboBox1",
            [&](PageGenerator& g) {
                g.add_ComboBox(s("page7_jComboBox1"), s("page7_jColContainer3"), s("默认"), s("no"), s("sex"),
                    s("性别"), 5, 5, 150, 34, {});
            } },
        { "writer_button.txt", "page7_jButton1",
            [&](PageGenerator& g) {
                g.add_Button(s("page7_jButton1"), s("page7_jPanel3"), s("默认"), s("right"), s("查询"),
                    s("blue"), 5, 5, 54, 30, {}, s("fa-search.jpg"));
            } },
        { "writer_panel.txt", "page7_jPanel4",
            [&](PageGenerator& g) {
                g.add_Panel(s("page7_jPanel4"), s("page7_jPanel3"), s("行块元素"), s("left"), 85, 5, 120, 40,
                    {}, s("1"), s("left"), s("200"), s("30"), s("160"));
            } },
        { "writer_extpanel.txt", "page7_jExtPanel1",
            [&](PageGenerator& g) {
                g.add_ExtPanel(s("page7_jExtPanel1"), s("page7_jColContainer4"), s("页签面板"), s("no"), 5, 5,
                    306, 95, {}, s("default"), s("False"));
            } },
        { "writer_treeview.txt", "page7_jTreeView1",
            [&](PageGenerator& g) {
                g.add_TreeView(
                    s("page7_jTreeView1"), s("page7_jPanel5"), s("默认"), s("no"), 5, 5, 309, 441, {});
            } },
        { "writer_table.txt", "page7_jTable1",
            [&](PageGenerator& g) {
                g.add_Table(
                    s("page7_jTable1"), s("page7_jPanel6"), s("默认"), s("right"), 5, 5, 1002, 554, 5, 4, {});
            } },
        { "writer_colcontainer.txt", "page7_jColContainer5",
            [&](PageGenerator& g) {
                g.add_ColContainer(s("page7_jColContainer5"), s("page7_jFormGroup1"), s("默认"), s("no"), 164,
                    5, 471, 54, s("6/12"));
            } },
    };

    QStringList expectedNames;
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.golden);
        c.write(gen);
        expectedNames << QString::fromUtf8(c.name);
        EXPECT_EQ(
            dump(component(c.name)), golden(QStringLiteral("createpage/golden/") + QLatin1String(c.golden)));
    }
    // Each writer appended its name to nameList and its element to componet.
    EXPECT_EQ(nameListTexts(), expectedNames);
    EXPECT_EQ(names(), expectedNames);

    // The drop-down asked for its value source with the generator's application.
    ASSERT_EQ(transport.requests.size(), 1u);
    EXPECT_TRUE(transport.requests[0].url.endsWith("/tarnwick/BusinessDirctionInfo"));
    EXPECT_TRUE(transport.requests[0].body.contains("&code=sex&applicationid=12"));
}

TEST_F(PageWriters, FirstWriterCreatesTheListsOfATemplateThatLacksThem)
{
    ASSERT_TRUE(page().loadText("<page><title>t</title></page>"));
    gen.add_Memo(QStringLiteral("page1_jMemo1"), QStringLiteral("p"), QStringLiteral("默认"),
        QStringLiteral("no"), {}, 1, 2, 3, 4, {});
    EXPECT_EQ(dump(page().root()).mid(0, 4),
        (QStringList { "page", "title = t", "nameList", "nameList/name = page1_jMemo1" }));
    EXPECT_EQ(names(), QStringList { "page1_jMemo1" });
}

TEST_F(PageWriters, DropDownItemsComeFromTheValueSource)
{
    TFormFunction f;
    const auto src = [&](const char* memo) -> Json {
        return { { "code", "d" }, { "memoText", f.encodeChineseStr(QString::fromUtf8(memo)).toStdString() } };
    };
    const auto ok = [](Json data) { return Json { { "code", "ok" }, { "data", std::move(data) } }; };
    struct Case {
        const char* what;
        std::function<void()> reply;
        const char* label;
        QStringList items;
    };
    const Case cases[] = {
        { "blanks trimmed", [&] { answer(ok({ src("a, b,c") })); }, "", { "a", "b", "c" } },
        { "empty memo gives one empty item", [&] { answer(ok({ src("") })); }, "", { "" } },
        { "two commas in a row", [&] { answer(ok({ src("a,,b") })); }, "", { "a", "", "b" } },
        { "label item first", [&] { answer(ok({ src("a") })); }, "类别", { "-类别-", "a" } },
        { "two sources, label only before the first",
            [&] {
                answer(ok({ src("a,b"), src("c") }));
            },
            "L", { "-L-", "a", "b", "c" } },
        { "no source, no label item", [&] { answer(ok(Json::array())); }, "L", {} },
        { "refused",
            [&] {
                answer({ { "code", "999" } });
            },
            "L", {} },
        { "no reply", [&] { answerFailure(); }, "L", {} },
        { "garbage reply", [&] { transport.reply("<html>busy</html>", "text/html"); }, "L", {} },
        { "non-object source and missing memo",
            [&] {
                answer(ok({ 5, Json { { "code", "x" } } }));
            },
            "", { "", "" } },
        { "data not an array",
            [&] {
                answer({ { "code", "ok" }, { "data", "a,b" } });
            },
            "L", {} },
    };
    int k = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ws.gJsonBusinessDirction.reset();
        c.reply();
        const QString name = QStringLiteral("page1_jComboBox%1").arg(++k);
        gen.add_ComboBox(name, QStringLiteral("p"), QStringLiteral("默认"), QStringLiteral("no"),
            QStringLiteral("d"), QString::fromUtf8(c.label), 5, 5, 150, 34, {});
        const pugi::xml_node list = page().findByName(name).child("list");
        QStringList items;
        for (pugi::xml_node n = list.child("name").first_child(); n; n = n.next_sibling())
            items << QString::fromUtf8(n.child_value());
        EXPECT_EQ(items, c.items);
        // The four children of the list always hold one entry per item.
        for (const char* kind : { "linkId", "targetId", "actionId" })
            EXPECT_EQ(pagexml::elementCount(list.child(kind)), c.items.size()) << kind;
        EXPECT_EQ(PageDocument::property(page().findByName(name), "htmlId"), name);
    }
}

TEST_F(PageWriters, ForbiddenCharactersNeverReachTheFile)
{
    gen.add_Label(QStringLiteral("page1_jLabel1"), QStringLiteral("p"), QStringLiteral("默认"),
        QStringLiteral("no"),
        QStringLiteral("a\x01"
                       "b\x0b"
                       "c\td"),
        5, 5, 1, 1, {});
    EXPECT_EQ(prop("page1_jLabel1", "text"), QStringLiteral("abc\td"));
    PageDocument reread;
    EXPECT_TRUE(reread.loadText(pagexml::saveText(page().xml())));
}
