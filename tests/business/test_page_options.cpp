/*
 * Checks the options that rework a page once its components exist, such as button icons, path
 * navigation, deletion lists, dialog styles and the replacement of the data grid, along with label
 * styles and filter blocks. A typical test loads a page, sets option strings on `gen`, calls the
 * matching method and compares one property across the components. Loading replaces only the page,
 * while option values stay on `gen` until set again, so a later step in the same test still sees
 * the earlier ones. Component names given as options are suffixes such as _jDialog1, which belong
 * to a page through its id.
 */
#include "business/PageTestSupport.h"

using namespace pagetest;

namespace {

class PageOptions : public PageTest {
protected:
    // One component to load. `name` serves as tag and as name text, so it must be a valid XML
    // name; `extra` is raw XML and must be well formed.
    struct C {
        const char* name;
        const char* type;
        const char* extra = ""; // further property elements
    };
    void loadPage(std::initializer_list<C> components)
    {
        QByteArray xml = "<page><nameList>";
        for (const C& c : components)
            xml += QByteArray("<name>") + c.name + "</name>";
        xml += "</nameList><componet>";
        for (const C& c : components)
            xml += QByteArray("<") + c.name + "><name>" + c.name + "</name><type>" + c.type + "</type>"
                + c.extra + "</" + c.name + ">";
        xml += "</componet></page>";
        ASSERT_TRUE(page().loadText(xml));
    }
    // Collects one property over the components in document order. Reading goes through
    // property(), which adds an empty element where one is missing, so calling this alters the
    // page.
    QStringList column(const char* property)
    {
        QStringList out;
        page().forEachComponent([&](pugi::xml_node c) {
            // Components without the property yield an empty string, which keeps positions in the
            // result equal to positions in the page.
            out << PageDocument::property(c, property);
            return true;
        });
        return out;
    }
    // Compares text and order, so a removal that hit different positions in the two lists shows
    // up.
    void expectPaired() { EXPECT_EQ(nameListTexts(), names()); }
};

} // namespace

TEST_F(PageOptions, ButtonDisplay)
{
    // The option rewrites the page in place, so each mode needs a fresh copy.
    const auto load = [this] {
        loadPage({ { "page1_jButton1", "TJButton", "<text>确定</text><bullet>a.jpg</bullet>" },
            { "page1_jButton2", "TJButton", "<text>保存</text><bullet>b.jpg</bullet>" },
            { "page1_jButton3", "TJButton", "<text>取消</text>" },
            { "page1_jButton4", "TJButton", "<text>关闭</text><bullet>c.jpg</bullet>" },
            { "page1_jLabel1", "TJLabel", "<text>标题</text><bullet>d.jpg</bullet>" } });
    };
    load();
    gen.gShowButtonIcon = QStringLiteral("只显示图标");
    gen.option_ShowButtonIcon();
    // Only 保存 loses its text. 确定 and 关闭 keep theirs although they have icons, and 取消, which has no
    // icon, keeps its text too. The label is not a TJButton and stays as it was.
    EXPECT_EQ(column("text"), (QStringList { "确定", "", "取消", "关闭", "标题" }));
    EXPECT_EQ(column("bullet"), (QStringList { "a.jpg", "b.jpg", "", "c.jpg", "d.jpg" }));

    load();
    gen.gShowButtonIcon = QStringLiteral("只显示文字");
    gen.option_ShowButtonIcon();
    EXPECT_EQ(column("text"), (QStringList { "确定", "保存", "取消", "关闭", "标题" }));
    // In text mode the icon goes from the buttons whatever their caption; d.jpg stays because it
    // belongs to a label.
    EXPECT_EQ(column("bullet"), (QStringList { "", "", "", "", "d.jpg" }));

    load();
    // The snapshot has to be compared before column() is used: reading "bullet" would add an empty
    // element to page1_jButton3 and make the texts differ.
    const QByteArray before = pagexml::saveText(page().xml());
    gen.gShowButtonIcon = QStringLiteral("图标和文字");
    gen.option_ShowButtonIcon();
    EXPECT_EQ(pagexml::saveText(page().xml()), before);
}

TEST_F(PageOptions, PathNavigationCaptionsAndSwitch)
{
    const char* twoItems = "<list><name><listname>路径</listname><listname>x</listname></name></list>";
    loadPage({ { "page1_jPathNavigation1", "TJPathNavigation", twoItems }, { "page1_jEdit1", "TJEdit" },
        { "page1_jPathNavigation2", "TJPathNavigation", twoItems } });
    // The blank after the comma and the trailing comma are tolerated. With id 1 the entries stand
    // for page1_jPathNavigation1 and page1_jPathNavigation2.
    gen.gPathNav = QStringLiteral("_jPathNavigation1, _jPathNavigation2,");
    gen.add_PathNavValue(QStringLiteral("订单管理"), QStringLiteral("订单"), 1);
    for (const char* nav : { "page1_jPathNavigation1", "page1_jPathNavigation2" })
        EXPECT_EQ(dump(component(nav).child("list")),
            (QStringList { "list", "name", "name/listname = 订单管理", "name/listname = 订单" }));

    // No captions without a list of navigation components.
    gen.gPathNav.clear();
    // The captions written by the previous call must still be there, since an empty list names no
    // component.
    gen.add_PathNavValue(QStringLiteral("a"), QStringLiteral("b"), 1);
    EXPECT_EQ(QString::fromUtf8(
                  component("page1_jPathNavigation1").child("list").child("name").child_value("listname")),
        "订单管理");

    // A navigation with one caption ends the option where it stands.
    loadPage({ { "page1_jPathNavigation1", "TJPathNavigation",
                   "<list><name><listname>p</listname></name></list>" },
        { "page1_jPathNavigation2", "TJPathNavigation", twoItems } });
    // The first navigation takes A but has no second listname for B. The work stops at that point,
    // so the second navigation keeps 路径 and x.
    gen.gPathNav = QStringLiteral("_jPathNavigation1,_jPathNavigation2");
    gen.add_PathNavValue(QStringLiteral("A"), QStringLiteral("B"), 1);
    EXPECT_EQ(dump(component("page1_jPathNavigation1").child("list").child("name")),
        (QStringList { "name", "listname = A" }));
    EXPECT_EQ(dump(component("page1_jPathNavigation2").child("list").child("name")),
        (QStringList { "name", "listname = 路径", "listname = x" }));

    gen.gShowPathNav = true;
    gen.option_ShowPathNav();
    EXPECT_EQ(page().componentCount(), 2);
    loadPage({ { "page1_jPathNavigation1", "TJPathNavigation" }, { "page1_jEdit1", "TJEdit" },
        { "page1_jPathNavigation2", "TJPathNavigation" }, { "page1_jEdit2", "TJEdit" } });
    // Switched off, the option removes both navigations, and their nameList entries with them,
    // even though an edit stands between the two.
    gen.gShowPathNav = false;
    gen.option_ShowPathNav();
    EXPECT_EQ(names(), (QStringList { "page1_jEdit1", "page1_jEdit2" }));
    expectPaired();
}

TEST_F(PageOptions, DeletionListsRemoveBySuffix)
{
    struct Case {
        const char* list;
        QStringList left;
    };
    // Must list the same names in the same order as the page loaded in the loop below; the cases
    // that delete nothing are compared with it.
    const QStringList all { "page1_jButton1", "page1_jButton12", "page1_jPanel1", "page1_jExtPanel1",
        "page1_jEdit1" };
    // Entries are split at commas, trimmed and matched as case-sensitive name endings. "Panel1"
    // therefore hits jPanel1 and jExtPanel1, "_jPanel1" only the former, and "_jButton1" misses
    // jButton12. Empty entries have to be skipped, because any name ends with an empty string and
    // the whole page would go.
    const Case cases[] = {
        { "", all },
        { "   ", all },
        { " , ,", all },
        { "_jEdit1,,_jPanel1", { "page1_jButton1", "page1_jButton12", "page1_jExtPanel1" } },
        { "_jEdit1,", { "page1_jButton1", "page1_jButton12", "page1_jPanel1", "page1_jExtPanel1" } },
        { "Panel1", { "page1_jButton1", "page1_jButton12", "page1_jEdit1" } },
        { "_jButton1", { "page1_jButton12", "page1_jPanel1", "page1_jExtPanel1", "page1_jEdit1" } },
        { " _jButton12 , _jEdit1 ", { "page1_jButton1", "page1_jPanel1", "page1_jExtPanel1" } },
        { "_jbutton1", all },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        // Loaded anew for each case, as the previous one may have deleted components.
        loadPage({ { "page1_jButton1", "TJButton" }, { "page1_jButton12", "TJButton" },
            { "page1_jPanel1", "TJPanel" }, { "page1_jExtPanel1", "TJExtPanel" },
            { "page1_jEdit1", "TJEdit" } });
        gen.gFilterDelete = QString::fromUtf8(c.list);
        gen.deleteFilter();
        EXPECT_EQ(names(), c.left);
        expectPaired();
    }
}

TEST_F(PageOptions, OpenModesAndSeparatePages)
{
    // The three docking and full-size modes become the style unchanged; "dialog窗口" and an empty
    // option both give 默认.
    const std::pair<const char*, const char*> modes[] = { { "dialog窗口", "默认" },
        { "右侧停靠", "右侧停靠" }, { "左侧停靠", "左侧停靠" }, { "铺满", "铺满" }, { "", "默认" } };
    for (const auto& m : modes) {
        SCOPED_TRACE(m.first);
        loadPage({ { "page1_jDialog1", "TJDialog", "<style>x</style>" }, { "page1_jDialog2", "TJDialog" },
            { "page2_jDialog1", "TJDialog" } });
        gen.gEditDialog = QStringLiteral("_jDialog1");
        gen.gInfoDialog = QStringLiteral("_jDialog2");
        gen.gOpenEdit = gen.gOpenInfo = QString::fromUtf8(m.first);
        gen.option_EditModelRightPop(1);
        gen.option_InfoModelRightPop(1);
        // The style is replaced on the first dialog, which had x, and created on the second, which
        // had none. page2_jDialog1 ends like the edit dialog's suffix but belongs to another page
        // id, so it stays empty.
        EXPECT_EQ(column("style"), (QStringList { m.second, m.second, "" }));
    }
    loadPage({ { "page1_jDialog1", "TJDialog", "<style>x</style>" } });
    gen.gEditDialog.clear();
    // A mode alone is not enough: without a dialog name the existing style stays.
    gen.gOpenEdit = QStringLiteral("铺满");
    gen.option_EditModelRightPop(1);
    EXPECT_EQ(prop("page1_jDialog1", "style"), "x");

    const auto load = [this] {
        loadPage({ { "page1_jButton1", "TJButton",
                       "<htmlId>page1_jButton1_add</htmlId><action>open|x</action>" },
            { "page1_jButton2", "TJButton", "<htmlId>page1_jButton2_edit</htmlId>" },
            { "page1_jButton3", "TJButton", "<htmlId>page1_jButton3_info</htmlId><action>open|y</action>" },
            { "page1_jButton4", "TJButton", "<htmlId>page1_jButton4_delete</htmlId><action>del</action>" },
            { "page1_jLabel1", "TJLabel", "<htmlId>page1_jLabel1_add</htmlId>" } });
    };
    load();
    gen.gNewId_add = 1515100002;
    gen.gNewId_info = 1515100003;
    gen.option_EditModelNewPage();
    // The buttons whose htmlId ends in _add and _edit both lead to the add page's id. The label
    // also ends in _add but is no TJButton, so it gets no link.
    EXPECT_EQ(column("link"), (QStringList { "1515100002", "1515100002", "", "", "" }));
    EXPECT_EQ(column("target"), (QStringList { "_blank", "_blank", "", "", "" }));
    // A button that now opens a link loses its action, or it would carry both; the info and delete
    // buttons keep theirs.
    EXPECT_EQ(column("action"), (QStringList { "", "", "open|y", "del", "" }));
    load();
    gen.option_InfoModelNewPage();
    // The page was reloaded but the ids are still set on `gen`, and this time only the _info
    // button is changed.
    EXPECT_EQ(column("link"), (QStringList { "", "", "1515100003", "", "" }));
    EXPECT_EQ(column("action"), (QStringList { "open|x", "", "", "del", "" }));
}

TEST_F(PageOptions, ListDataReplacesTheModelsGrid)
{
    // The replacement takes its columns from this field list, so it must be set before the option
    // runs.
    ws.gJsonField = std::make_shared<Json>(fieldList({ { "甲" }, { "乙" } }));
    const auto load = [this] {
        loadPage({ { "page1_jPanel1", "TJPanel" },
            { "page1_jDataGrid1", "TJDataGrid", "<pareant>page1_jPanel1</pareant>" },
            { "page1_jButton1", "TJButton" } });
    };

    load();
    // This value stands for the grid the page already has, so nothing is replaced.
    gen.gListData = QStringLiteral("数据表格");
    gen.option_ListData(1);
    EXPECT_EQ(names(), (QStringList { "page1_jPanel1", "page1_jDataGrid1", "page1_jButton1" }));

    load();
    gen.gListData = QStringLiteral("表格");
    gen.option_ListData(1);
    // The grid is gone and its parent, page1_jPanel1, now holds the new outer panel. The new
    // components come last and take free numbers, so the first added panel is jPanel2.
    EXPECT_EQ(outline(),
        (QStringList {
            "page1_jPanel1 TJPanel  , x   ",
            "page1_jButton1 TJButton  , x   ",
            "page1_jPanel2 TJPanel page1_jPanel1 5,5 982x54  no 默认",
            "page1_jTable1 TJTable page1_jPanel2 5,5 206x522  no 表格模拟的数据表格",
            "page1_jPanel3 TJPanel page1_jPanel2 5,5 982x54  no 居中对齐容器",
            "page1_jPaging1 TJPaging page1_jPanel3 5,5 232x34  no 组合分页",
        }));
    // One column for each of the two fields.
    EXPECT_EQ(prop("page1_jTable1", "colCount"), "2");
    EXPECT_EQ(pagexml::elementCount(component("page1_jTable1").child("table")), 10);
    expectPaired();

    // Without the model's grid the table panel has an empty parent.
    loadPage({ { "page1_jButton1", "TJButton" } });
    // The option is still 表格. Four components join the single button, which makes five, and the
    // outer panel gets number 1 because this page had no panel.
    gen.option_ListData(1);
    EXPECT_EQ(prop("page1_jPanel1", "pareant"), "");
    EXPECT_EQ(page().componentCount(), 5);

    load();
    gen.gListData = QStringLiteral("面板块");
    gen.option_ListData(1);
    EXPECT_EQ(prop("page1_jPanel2", "pareant"), "page1_jPanel1");
    EXPECT_EQ(prop("page1_jPanel2", "width"), "1002");
    EXPECT_EQ(childrenOf("page1_jPanel2").size(), 11);

    // For these values the grid is removed and nothing takes its place.
    for (const char* other : { "栅格", "列表" }) {
        load();
        gen.gListData = QString::fromUtf8(other);
        gen.option_ListData(1);
        EXPECT_EQ(names(), (QStringList { "page1_jPanel1", "page1_jButton1" })) << other;
    }
}

TEST_F(PageOptions, LabelStyles)
{
    // "D" is the default handed in by the caller. It comes back for an option that is neither 右对齐
    // nor 左对齐, including an empty one.
    const std::pair<const char*, const char*> cases[]
        = { { "右对齐", "表单Label右对齐" }, { "左对齐", "表单Label" }, { "", "D" }, { "自动", "D" } };
    for (const auto& c : cases) {
        gen.gAlignEdit = QString::fromUtf8(c.first);
        gen.gAlignInfo = QString::fromUtf8(c.first);
        EXPECT_EQ(gen.getAlignEdit(QStringLiteral("D")), QString::fromUtf8(c.second));
        EXPECT_EQ(gen.getAlignInfo(QStringLiteral("D")), QString::fromUtf8(c.second));
    }
    // clear() leaves a null string, while the empty case above was an empty but non-null one; both
    // fall back to the default.
    gen.gAlignInfo.clear();
    EXPECT_EQ(gen.getAlignInfo(QStringLiteral("D")), "D");
}

TEST_F(PageOptions, FilterBlocksFromDescriptions)
{
    // The description is split at the comma and both parts are trimmed, giving the caption 日期 and
    // the kind dateBetween, which selects the date range style.
    gen.addFilterField(1, QStringLiteral("row"), QStringLiteral("3/12"),
        QStringLiteral(" 日期 , dateBetween "), QStringLiteral("no"));
    // With nothing after the comma the edit gets the default style and a prompt made from the
    // caption, 请输入名称.
    gen.addFilterField_label(1, QStringLiteral("row"), QStringLiteral("名称,"));
    gen.addFilter_blank(1, QStringLiteral("row"), QStringLiteral("4/12"), QStringLiteral("right"));
    // Parents precede their children, and numbers count per type across the three calls, so the
    // blank block becomes jColContainer2. "row" is merely stored as the parent; no such component
    // exists on this page.
    EXPECT_EQ(outline(),
        (QStringList {
            "page1_jColContainer1 TJColContainer row 5,5 160x66 3/12 no 默认",
            "page1_jEdit1 TJEdit page1_jColContainer1 5,5 150x34  no 日期段下拉选择 日期",
            "page1_jPanel1 TJPanel row 5,5 70x40  left 行块元素",
            "page1_jLabel1 TJLabel page1_jPanel1 80,5 154x21  no 不换行文本 名称",
            "page1_jPanel2 TJPanel row 85,5 120x40  left 行块元素",
            "page1_jEdit2 TJEdit page1_jPanel2 5,5 110x34  no 默认 请输入名称",
            "page1_jColContainer2 TJColContainer row 5,5 324x66 4/12 no 默认",
        }));
}
