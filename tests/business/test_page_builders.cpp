/*
 * Checks the page XML that the builder calls on `gen` produce for edit and detail forms, filter
 * rows, grids, tables and panel blocks. A test passes in a field list and a parent name, then
 * reads the components back through helpers such as `outline`, `prop`, `column` and `count`.
 * Settings on `gen` stay in force across calls within a test, while reloading the page empties it
 * and lets component numbers start from 1 again. Dictionary answers have to be set up before the
 * builder that asks for them, and `transport.requests` shows what was asked.
 */
#include "business/PageTestSupport.h"

using namespace pagetest;

namespace {

class PageBuilders : public PageTest {
protected:
    // Passed to builders as a parent name, not a node. The two-column outline lists no component
    // with this name, so a form's content can be built before the form itself is in the page.
    const QString form = QStringLiteral("page1_jHtmlForm1");

    // Components of `type` whose width is `width`.
    int count(const char* type, int width = -1)
    {
        int n = 0;
        page().forEachComponent([&](pugi::xml_node c) {
            // The comparison adds 0 or 1. The default width of -1 makes the second condition true
            // at once, so only the type counts; otherwise the stored text must equal the number's
            // decimal form, such as "958".
            n += PageDocument::property(c, "type") == QLatin1String(type)
                && (width < 0 || PageDocument::property(c, "width") == QString::number(width));
            // Returning true keeps the walk going, which a total over the whole page depends on.
            return true;
        });
        return n;
    }
    // Collects one property from the components of a type, in page order. A component without a
    // value still adds an empty entry, so the list's size is the number of components and
    // positions can be compared between properties.
    QStringList column(const QString& property, const char* type)
    {
        QStringList out;
        page().forEachComponent([&](pugi::xml_node c) {
            if (PageDocument::property(c, "type") == QLatin1String(type))
                out << PageDocument::property(c, property.toLatin1().constData());
            return true;
        });
        return out;
    }
};

} // namespace

TEST_F(PageBuilders, AutomaticColumnsFollowTheFieldCount)
{
    // With several columns, `rowGroups` is the field count divided by the columns, rounded up: 7
    // fields in two columns give 4, and 5 fields with 9 cut to 3 columns give 2. Zero stands for a
    // one-column form.
    struct Case {
        int fields;
        int colNumber;
        bool info;
        int rowGroups; // 958 wide: a multi-column form
    };
    const Case cases[] = {
        { 5, 0, false, 0 },
        { 5, 0, true, 0 }, // one column each
        { 6, 0, false, 3 },
        { 6, 0, true, 0 }, // edit form two columns, detail one
        { 7, 0, false, 4 },
        { 7, 0, true, 4 }, // both two
        { 5, -2, false, 0 },
        { 7, -1, true, 4 }, // negative counts as automatic
        { 5, 9, false, 2 }, // above 3 becomes 3
        { 2, 2, false, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.fields << " fields, " << c.colNumber << (c.info ? " info" : " edit"));
        // Each case needs an empty page, or the counts below would include components of earlier
        // cases.
        ASSERT_TRUE(page().loadText("<page/>"));
        if (c.info)
            gen.add_InfoDialog(plainFields(c.fields), 1, form, c.colNumber);
        else
            gen.add_EditDialog(plainFields(c.fields), 1, form, c.colNumber);
        EXPECT_EQ(count("TJFormGroup", 958), c.rowGroups);
        // A one-column form gives each field its own group, 154 wide; a multi-column form must
        // have none of these, since its plain fields share the 958 wide rows.
        EXPECT_EQ(count("TJFormGroup", 154), c.rowGroups ? 0 : c.fields);
        // A detail form shows a field as two labels, caption and value, hence twice the field
        // count. An edit form has one editor for each plain field.
        EXPECT_EQ(count(c.info ? "TJLabel" : "TJEdit"), c.info ? 2 * c.fields : c.fields);
    }
}

// The memo closes the row of the first two fields and takes a full 12/12 row, and the field after
// it starts a new one. Row tops follow the index of the row's first field, 5 + 60 × index: fields
// 0, 2 and 3 give 5, 125 and 185.
TEST_F(PageBuilders, TwoColumnEditFormGivesAMemoARowOfItsOwn)
{
    gen.add_EditDialog(
        fieldList({ { "名称" }, { "日期", "dateSelect" }, { "备注", "memo" }, { "时间", "DateTime" } }), 1,
        form, 2);
    EXPECT_EQ(outline(),
        (QStringList {
            "page1_jFormGroup1 TJFormGroup page1_jHtmlForm1 5,5 958x64  no 默认",
            "page1_jColContainer1 TJColContainer page1_jFormGroup1 164,5 471x54 6/12 no 默认",
            "page1_jLabel1 TJLabel page1_jColContainer1 5,5 150x21 4/12 left 表单Label右对齐 名称",
            "page1_jColContainer2 TJColContainer page1_jColContainer1 164,5 306x44 8/12 no 默认",
            "page1_jEdit1 TJEdit page1_jColContainer2 5,5 799x34  no 默认 请输入",
            "page1_jColContainer3 TJColContainer page1_jFormGroup1 164,5 471x54 6/12 no 默认",
            "page1_jLabel2 TJLabel page1_jColContainer3 5,5 150x21 4/12 left 表单Label右对齐 日期",
            "page1_jColContainer4 TJColContainer page1_jColContainer3 164,5 306x44 8/12 no 默认",
            "page1_jEdit2 TJEdit page1_jColContainer4 5,5 799x34  no 日期下拉选择 请选择日期",
            "page1_jFormGroup2 TJFormGroup page1_jHtmlForm1 5,125 154x21  no 默认",
            "page1_jColContainer5 TJColContainer page1_jFormGroup2 164,5 471x54 12/12 no 默认",
            "page1_jLabel3 TJLabel page1_jColContainer5 5,5 154x21 2/12 left 表单Label右对齐 备注",
            "page1_jColContainer6 TJColContainer page1_jColContainer5 164,5 789x44 10/12 no 默认",
            "page1_jMemo1 TJMemo page1_jColContainer6 5,5 799x122  no 默认",
            "page1_jFormGroup3 TJFormGroup page1_jHtmlForm1 5,185 958x64  no 默认",
            "page1_jColContainer7 TJColContainer page1_jFormGroup3 164,5 471x54 6/12 no 默认",
            "page1_jLabel4 TJLabel page1_jColContainer7 5,5 150x21 4/12 left 表单Label右对齐 时间",
            "page1_jColContainer8 TJColContainer page1_jColContainer7 164,5 306x44 8/12 no 默认",
            "page1_jEdit3 TJEdit page1_jColContainer8 5,5 799x34  no 日期时间下拉选择 请选择日期时间",
        }));
    // The date and memo sources are built in, so no dictionary lookup may be sent for them.
    EXPECT_TRUE(transport.requests.empty());
}

// Reduces the page to one string per row, its top followed by a plus for each column, so the
// layout can be compared without the full outline.
TEST_F(PageBuilders, ThreeColumnsOfSevenFields)
{
    gen.add_EditDialog(plainFields(7), 1, form, 3);
    QStringList rows;
    page().forEachComponent([&](pugi::xml_node c) {
        // The key is spelled this way in the page data; the lookup has to use the same spelling to
        // find the parent.
        const QString parent = PageDocument::property(c, "pareant");
        if (parent == form)
            rows << PageDocument::property(c, "top") + QLatin1Char(':');
        else if (PageDocument::property(c, "type") == QLatin1String("TJColContainer")
            && PageDocument::property(c, "gridWidthPc") == QLatin1String("4/12"))
            rows.last() += QLatin1Char('+');
        return true;
    });
    // Seven fields split as 3 + 3 + 1. A full row moves the next one down by three fields of 60,
    // so the tops are 5, 185 and 365.
    EXPECT_EQ(rows, (QStringList { "5:+++", "185:+++", "365:+" }));
}

// In the up-down position a label and its editor sit directly in the form group, without column
// containers. Building a form also changes the form's padding and the button height of the dialog
// belonging to it.
TEST_F(PageBuilders, OneColumnUpDownFormsAndTheirDialogs)
{
    // The first dialog starts with a button height and the second without one, so the checks cover
    // both replacing and adding the value.
    ASSERT_TRUE(page().loadText("<page><componet><a><name>page1_jHtmlForm1</name></a>"
                                "<b><name>page1_jDialog1</name><buttonHeight>large</buttonHeight></b>"
                                "<c><name>page1_jDialog2</name></c></componet></page>"));
    gen.gPosEdit = QStringLiteral("上下");
    gen.gPosInfo = QStringLiteral("上下");
    gen.gAlignInfo = QStringLiteral("左对齐");
    // Only the part after the page prefix is set; with page number 1 it leads to page1_jDialog1.
    gen.gEditDialog = QStringLiteral("_jDialog1");
    gen.gInfoDialog = QStringLiteral("_jDialog2");
    gen.add_EditDialog(fieldList({ { "名称" }, { "备注", "memo" } }), 1, form, 1);
    // Skips the three components loaded above.
    EXPECT_EQ(outline().mid(3),
        (QStringList {
            "page1_jFormGroup1 TJFormGroup page1_jHtmlForm1 5,5 154x21  no 默认",
            "page1_jLabel1 TJLabel page1_jFormGroup1 5,5 154x21  no 表单Label右对齐 名称",
            "page1_jEdit1 TJEdit page1_jFormGroup1 5,5 799x34  no 默认 请输入",
            "page1_jFormGroup2 TJFormGroup page1_jHtmlForm1 5,65 154x21  no 默认",
            "page1_jLabel2 TJLabel page1_jFormGroup2 5,5 154x21  no 表单Label右对齐 备注",
            "page1_jMemo1 TJMemo page1_jFormGroup2 5,5 799x122  no 默认",
        }));
    EXPECT_EQ(prop("page1_jHtmlForm1", "padding"), "15");
    EXPECT_EQ(prop("page1_jDialog1", "buttonHeight"), "medium");
    // The edit form may touch only its own dialog; this one stays unset until the detail form is
    // built.
    EXPECT_EQ(prop("page1_jDialog2", "buttonHeight"), "");

    gen.add_InfoDialog(
        fieldList({ { "名称" }, { "备注", "memo" } }), 1, QStringLiteral("page1_jHtmlForm2"), 1);
    // Skips nine components: three loaded and six from the edit form. Numbering goes on from
    // those, so the first new group is number 3. The plain value label is aligned left, the memo's
    // is not.
    EXPECT_EQ(outline().mid(9),
        (QStringList {
            "page1_jFormGroup3 TJFormGroup page1_jHtmlForm2 5,5 154x21  no 默认",
            "page1_jLabel3 TJLabel page1_jFormGroup3 5,5 154x21  no 表单Label 名称",
            "page1_jLabel4 TJLabel page1_jFormGroup3 5,5 150x21  left 表单value 值",
            "page1_jFormGroup4 TJFormGroup page1_jHtmlForm2 5,65 154x21  no 默认",
            "page1_jLabel5 TJLabel page1_jFormGroup4 5,5 154x21  no 表单Label 备注",
            "page1_jLabel6 TJLabel page1_jFormGroup4 5,5 150x21  no 表单value 值",
        }));
    EXPECT_EQ(prop("page1_jDialog2", "buttonHeight"), "medium");
}

// A source that is not built in is looked up as a dictionary code, and so is richedit. The answers
// are used in field order: the first succeeds, the second fails.
TEST_F(PageBuilders, DictionaryAndRicheditSourcesBecomeDropDowns)
{
    // The text is percent-encoded; %2C is a comma, so it decodes to "a,b", and the first list is
    // expected to hold two entries.
    answer({ { "code", "ok" }, { "data", { { { "memoText", "a%2Cb" } } } } });
    answerFailure();
    gen.gCurrentApplicationId = 3;
    gen.add_EditDialog(fieldList({ { "状态", " status " }, { "正文", "richedit" } }), 1, form, 1);
    // The failed lookup must still leave a drop-down in the page, so both fields are counted.
    EXPECT_EQ(column("list", "TJComboBox").size(), 2);
    // Stops the test here if a request is lacking, because the next lines index into the list.
    ASSERT_EQ(transport.requests.size(), 2u);
    // The source was given as " status " with blanks around it; the code sent has them trimmed.
    EXPECT_TRUE(transport.requests[0].body.endsWith("&code=status&applicationid=3"));
    EXPECT_TRUE(transport.requests[1].body.endsWith("&code=richedit&applicationid=3"));
    const pugi::xml_node list = component("page1_jComboBox1").child("list").child("name");
    EXPECT_EQ(pagexml::elementCount(list), 2);
    EXPECT_EQ(pagexml::elementCount(component("page1_jComboBox2").child("list").child("name")), 0);
}

TEST_F(PageBuilders, DataGridHeadersAndTableCells)
{
    // The old column count and cell are there to prove that filling the grid replaces them instead
    // of adding to them.
    ASSERT_TRUE(page().loadText("<page><componet><g><name>page1_jDataGrid1</name><colCount>3</colCount>"
                                "<datatable><tr><td>old</td></tr></datatable></g></componet></page>"));
    gen.add_DataTableData(plainFields(12), 1, QStringLiteral("page1_jDataGrid1"));
    // This handle is used again after the second fill, so the builder has to rewrite the table
    // inside the same component node.
    const pugi::xml_node grid = component("page1_jDataGrid1");
    EXPECT_EQ(prop("page1_jDataGrid1", "colCount"), "12");
    EXPECT_EQ(prop("page1_jDataGrid1", "rowCount"), "10");
    const QStringList rows = dump(grid.child("datatable"));
    // One line for the table itself, ten rows, and twelve cells in each row. The header is one of
    // the ten rows.
    EXPECT_EQ(rows.size(), 1 + 10 + 10 * 12);
    EXPECT_EQ(
        rows.mid(1, 3), (QStringList { "tr @height=21", "tr/td @width=100 = f1", "tr/td @width=100 = f2" }));
    // Index 0 is the table and 1 the header row, so the twelve header cells take 2 to 13 and the
    // next row starts at 14.
    EXPECT_EQ(rows[13], "tr/td @width=100 = f12");
    EXPECT_EQ(rows.mid(14, 2), (QStringList { "tr @height=21", "tr/td" }));
    // Only header cells carry a width, one per column.
    EXPECT_EQ(rows.filter("@width").size(), 12);
    // Non-object elements and undecodable names count, with empty texts.
    gen.add_DataTableData(Json { { "data", { 1, Json { { "name", "%E4" } }, Json::object() } } }, 1,
        QStringLiteral("page1_jDataGrid1"));
    EXPECT_EQ(prop("page1_jDataGrid1", "colCount"), "3");
    EXPECT_EQ(dump(grid.child("datatable")).mid(1, 4),
        (QStringList { "tr @height=21", "tr/td @width=100", "tr/td @width=100", "tr/td @width=100" }));
    // A grid the page lacks is left alone.
    gen.add_DataTableData(plainFields(2), 1, QStringLiteral("page1_jDataGrid2"));
    // The count stays at one, so no grid is created for the unknown name.
    EXPECT_EQ(page().componentCount(), 1);

    ASSERT_TRUE(page().loadText("<page/>"));
    // The size given here does not last: filling the table sets it anew from its rows and columns.
    gen.add_Table(QStringLiteral("page1_jTable1"), QStringLiteral("p"), QStringLiteral("默认"),
        QStringLiteral("no"), 5, 5, 1002, 554, 5, 4, {});
    gen.add_TableData(fieldList({ { "甲" }, { "乙" }, { "丙" } }), 1, QStringLiteral("page1_jTable1"));
    QStringList props;
    for (const char* p :
        { "rowCount", "colCount", "height", "width", "style", "hideHeaders", "Border", "isCondensed" })
        props << prop("page1_jTable1", p);
    // Cells are 100 by 50 with gaps of 2, so three columns give 2 + 3 × 102 = 308 and ten rows
    // give 2 + 10 × 52 = 522.
    EXPECT_EQ(props, (QStringList { "10", "3", "522", "308", "表格模拟的数据表格", "0", "0", "True" }));
    const QStringList cells = dump(component("page1_jTable1").child("table"));
    EXPECT_EQ(cells.size(), 1 + 10 * 4);
    EXPECT_EQ(cells.mid(1, 5),
        (QStringList { "tr @height=50 @top=2",
            "tr/td @colspan=1 @rowspan=1 @align=left @valign=center @left=2 @width=100 @height=50 = 甲",
            "tr/td @colspan=1 @rowspan=1 @align=left @valign=center @left=104 @width=100 @height=50 = 乙",
            "tr/td @colspan=1 @rowspan=1 @align=left @valign=center @left=206 @width=100 @height=50 = 丙",
            "tr @height=50 @top=54" }));
    // Each row takes four lines, the row and three cells, so the tenth starts at 1 + 9 × 4 = 37.
    // Its top is 2 + 9 × 52 = 470.
    EXPECT_EQ(cells[37], "tr @height=50 @top=470");
    EXPECT_EQ(
        cells[38], "tr/td @colspan=1 @rowspan=1 @align=left @valign=center @left=2 @width=100 @height=50");
}

TEST_F(PageBuilders, FilterRowsLeftRightAndLabelled)
{
    // Eight fields are marked "Y" and one "N". Only the first five marked ones get an editor, a1
    // to a5; the unmarked x is passed over without using up a place.
    const Json eight = fieldList({ { "a1", "", "Y" }, { "a2", "dateSelect", "Y" }, { "x", "", "N" },
        { "a3", "", "Y" }, { "a4", "", "Y" }, { "a5", "popSelect", "Y" }, { "a6", "", "Y" },
        { "a7", "", "Y" }, { "a8", "", "Y" } });
    const QString row = QStringLiteral("page1_jPanel9");

    gen.gShowFilterLable = false;
    gen.add_Filter(eight, 1, row);
    // Without labels the field name becomes the placeholder. Five fields at 2/12 each are followed
    // by the query button.
    EXPECT_EQ(outline(),
        (QStringList {
            "page1_jColContainer1 TJColContainer page1_jPanel9 5,5 160x66 2/12 no 默认",
            "page1_jEdit1 TJEdit page1_jColContainer1 5,5 150x34  no 默认 a1",
            "page1_jColContainer2 TJColContainer page1_jPanel9 5,5 160x66 2/12 no 默认",
            "page1_jEdit2 TJEdit page1_jColContainer2 5,5 150x34  no 日期段下拉选择 a2",
            "page1_jColContainer3 TJColContainer page1_jPanel9 5,5 160x66 2/12 no 默认",
            "page1_jEdit3 TJEdit page1_jColContainer3 5,5 150x34  no 默认 a3",
            "page1_jColContainer4 TJColContainer page1_jPanel9 5,5 160x66 2/12 no 默认",
            "page1_jEdit4 TJEdit page1_jColContainer4 5,5 150x34  no 默认 a4",
            "page1_jColContainer5 TJColContainer page1_jPanel9 5,5 160x66 2/12 no 默认",
            "page1_jEdit5 TJEdit page1_jColContainer5 5,5 150x34  no 可弹出选择的编辑框 a5",
            "page1_jButton1 TJButton page1_jPanel9 5,5 54x30  no 默认 查询",
        }));

    ASSERT_TRUE(page().loadText("<page/>"));
    gen.gFilterAlign = QStringLiteral("right");
    gen.add_Filter(eight, 1, row);
    // On the right side the order is reversed: the button comes first, then a5 down to a1. The
    // same five fields are chosen as on the left.
    EXPECT_EQ(column("placeholder", "TJEdit"), (QStringList { "a5", "a4", "a3", "a2", "a1" }));
    EXPECT_EQ(outline().first(), "page1_jButton1 TJButton page1_jPanel9 5,5 54x30  right 默认 查询");
    EXPECT_EQ(column("alignment", "TJColContainer"), QStringList(5, "right"));

    ASSERT_TRUE(page().loadText("<page/>"));
    gen.add_Filter(fieldList({ { "a1", "", "Y" }, { "b", "" } }), 1, row);
    // A single filter field gets a wider 3/12 column. An entry without the third value is not a
    // filter field.
    EXPECT_EQ(column("gridWidthPc", "TJColContainer"), QStringList { "3/12" });

    // Labelled, the same on both sides; a dictionary source becomes a drop-down.
    for (const char* align : { "left", "right" }) {
        SCOPED_TRACE(align);
        ASSERT_TRUE(page().loadText("<page/>"));
        // Set up again in each pass, because each pass has one dictionary field. With this code
        // the drop-down must still appear.
        answer({ { "code", "999" } });
        gen.gShowFilterLable = true;
        gen.gFilterAlign = QString::fromLatin1(align);
        gen.add_Filter(
            fieldList({ { "日期", "DateTime", "Y" }, { "状态", "st", "Y" }, { "名称", "", "Y" } }), 1, row);
        EXPECT_EQ(outline(),
            (QStringList {
                "page1_jPanel1 TJPanel page1_jPanel9 5,5 70x40  left 行块元素",
                "page1_jLabel1 TJLabel page1_jPanel1 80,5 154x21  no 不换行文本 日期",
                "page1_jPanel2 TJPanel page1_jPanel9 85,5 120x40  left 行块元素",
                "page1_jEdit1 TJEdit page1_jPanel2 5,5 110x34  no 日期时间下拉选择 请选择日期",
                "page1_jPanel3 TJPanel page1_jPanel9 5,5 70x40  left 行块元素",
                "page1_jLabel2 TJLabel page1_jPanel3 80,5 154x21  no 不换行文本 状态",
                "page1_jPanel4 TJPanel page1_jPanel9 85,5 120x40  left 行块元素",
                "page1_jComboBox1 TJComboBox page1_jPanel4 5,5 110x34  no 默认",
                "page1_jPanel5 TJPanel page1_jPanel9 5,5 70x40  left 行块元素",
                "page1_jLabel3 TJLabel page1_jPanel5 80,5 154x21  no 不换行文本 名称",
                "page1_jPanel6 TJPanel page1_jPanel9 85,5 120x40  left 行块元素",
                "page1_jEdit2 TJEdit page1_jPanel6 5,5 110x34  no 默认 请输入名称",
                "page1_jButton1 TJButton page1_jPanel9 5,5 54x30  no 默认 查询",
            }));
        // Panels come in pairs, label then editor, so the empty entries are label panels. The
        // date-time editor gets a panelWidth of 200 although its outline width is 120 like the
        // others.
        EXPECT_EQ(column("panelWidth", "TJPanel"), (QStringList { "", "200", "", "120", "", "120" }));
        EXPECT_EQ(column("marginLeft", "TJPanel"), (QStringList { "30", "", "30", "", "30", "" }));
    }

    // No filter field: nothing, whatever the side or labels.
    ASSERT_TRUE(page().loadText("<page/>"));
    for (bool labels : { true, false }) {
        gen.gShowFilterLable = labels;
        gen.add_Filter(plainFields(3), 1, row);
        gen.add_Filter(Json::object(), 1, row);
    }
    // The page is not reloaded between the four calls, so this one check covers them all. Even the
    // query button must be left out.
    EXPECT_EQ(page().componentCount(), 0);
}

// Each block is a titled panel with three icons and a body. The children name their parent with a
// _title or _panel suffix on the block's name, which tells the two areas apart.
TEST_F(PageBuilders, PanelBlockHoldsElevenPanelsAndOneDetailForm)
{
    gen.gEditDialog = QStringLiteral("_jDialog1");
    gen.gInfoDialog = QStringLiteral("_jDialog2");
    gen.add_ExtPanelModel(plainFields(2), 1, QStringLiteral("page1_jPanel50"));
    const QStringList all = outline();
    EXPECT_EQ(all.mid(0, 9),
        (QStringList {
            "page1_jPanel1 TJPanel page1_jPanel50 5,5 1002x554  no 默认",
            "page1_jColContainer1 TJColContainer page1_jPanel1 5,5 316x95 4/12 no 默认",
            "page1_jExtPanel1 TJExtPanel page1_jColContainer1 5,5 306x95  no 页签面板 面板",
            "page1_jLabel1 TJLabel page1_jExtPanel1_title 5,5 154x21  no 无样式文本 标题",
            "page1_jIconfont1 TJIconfont page1_jExtPanel1_title 298,5 16x16  right 默认",
            "page1_jIconfont2 TJIconfont page1_jExtPanel1_title 277,5 16x16  right 默认",
            "page1_jIconfont3 TJIconfont page1_jExtPanel1_title 256,5 16x16  right 默认",
            "page1_jPanel2 TJPanel page1_jExtPanel1_panel 5,5 304x156  no 默认",
            "page1_jFormGroup1 TJFormGroup page1_jPanel2 5,5 154x21  no 默认",
        }));
    // Icons are listed as trash, edit and detail. The trash icon has no action; the other two open
    // the dialogs set above, with the page prefix added.
    EXPECT_EQ(column("action", "TJIconfont").mid(0, 3),
        (QStringList { "", "open|page1_jDialog1", "open|page1_jDialog2" }));
    EXPECT_EQ(column("bullet", "TJIconfont").mid(0, 3),
        (QStringList { "glyphicon-trash.jpg", "glyphicon-edit.jpg", "fa-newspaper-o.jpg" }));
    EXPECT_EQ(count("TJExtPanel"), 11);
    EXPECT_EQ(count("TJIconfont"), 33);
    // The body panels are 304 wide. The outer panel is 1002 wide and stays out of this count,
    // which is why the last body is number 12.
    EXPECT_EQ(count("TJPanel", 304), 11);
    EXPECT_EQ(count("TJFormGroup"), 2); // the detail form in the first block only
    // Two fields in one column make two groups, both inside the first body.
    EXPECT_EQ(childrenOf("page1_jPanel2").size(), 2);
    EXPECT_EQ(prop("page1_jPanel2", "minHeight"), "160");
    EXPECT_EQ(prop("page1_jExtPanel1", "splitline"), "False");
    // The page ends with the eleventh body panel, which has nothing inside it.
    EXPECT_EQ(all.last(), "page1_jPanel12 TJPanel page1_jExtPanel11_panel 5,5 304x156  no 默认");
}
