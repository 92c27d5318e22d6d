// The content builders: a function's fields onto the page being built.
#include "business/PageGenerator.h"

#include "business/PageXml.h"
#include "mainwindow/GridPages.h"
#include "platform/Trim.h"
#include "service/JsonText.h"

#include <string>

namespace {

using pagexml::kDefaultStyle;
using pagexml::kLeft;
using pagexml::kNo;
const QString kUpDown = QStringLiteral("上下");

} // namespace

// Keeps the reply's order, one Field per item, duplicates included; a reply without a data array
// gives an empty list. Only the exact text "Y" marks a filter field, a lower-case "y" does not.
std::vector<PageGenerator::Field> PageGenerator::fieldsOf(const Json& JsonField)
{
    std::vector<Field> out;
    const Json* data = gridpages::dataArray(&JsonField);
    if (!data)
        return out;
    out.reserve(data->size());
    for (const Json& f : *data)
        out.push_back({ jsonDecoded(f, "name"), Trim(jsonText(f, "dictionarycode")),
            jsonText(f, "isfilter") == QLatin1String("Y") });
    return out;
}

// Shows the grid as ten rows with one column per field: the names stand in the first row, the
// other nine stay blank. An empty field list still writes colCount 0 and ten rows without cells.
void PageGenerator::add_DataTableData(const Json& JsonField, int pageId, const QString& pName)
{
    Q_UNUSED(pageId);
    const pugi::xml_node grid = XMLDocumentPage->findByName(pName);
    if (!grid)
        return;
    const std::vector<Field> fields = fieldsOf(JsonField);
    const int n = int(fields.size());
    XMLDocumentPage->setProperty(grid, "rowCount", QStringLiteral("10"));
    XMLDocumentPage->setProperty(grid, "colCount", QString::number(n));
    // Rows already in the element go first: the loop below only appends, and the table would end
    // up with more rows than rowCount says.
    pugi::xml_node table = PageDocument::propertyNode(grid, "datatable");
    while (table.first_child())
        table.remove_child(table.first_child());
    for (int row = 0; row < 10; ++row) {
        pugi::xml_node tr = table.append_child("tr");
        tr.append_attribute("height") = "21";
        for (int k = 0; k < n; ++k) {
            pugi::xml_node td = tr.append_child("td");
            if (row == 0) {
                td.append_attribute("width") = "100";
                pagexml::setText(td, fields[std::size_t(k)].name);
            }
        }
    }
}

// Does for a table what add_DataTableData does for a grid, but each cell also gets a position.
// Cells of 100 by 50 with gaps of 2 give the steps 102 and 52: four fields make a width of 4 * 102
// + 2 = 410, and the third column starts at 206.
void PageGenerator::add_TableData(const Json& JsonField, int pageId, const QString& pName)
{
    Q_UNUSED(pageId);
    const pugi::xml_node table = XMLDocumentPage->findByName(pName);
    if (!table)
        return;
    const std::vector<Field> fields = fieldsOf(JsonField);
    const int n = int(fields.size());
    PageDocument& page = *XMLDocumentPage;
    page.setProperty(table, "rowCount", QStringLiteral("10"));
    page.setProperty(table, "colCount", QString::number(n));
    page.setProperty(table, "height", QString::number(10 * 52 + 2));
    page.setProperty(table, "width", QString::number(n * 102 + 2));
    page.setProperty(table, "style", QStringLiteral("表格模拟的数据表格"));
    page.setProperty(table, "hideHeaders", QStringLiteral("0"));
    page.setProperty(table, "Border", QStringLiteral("0"));
    page.setProperty(table, "isCondensed", QStringLiteral("True"));
    pugi::xml_node rows = PageDocument::propertyNode(table, "table");
    while (rows.first_child())
        rows.remove_child(rows.first_child());
    for (int i = 0; i < 10; ++i) {
        pugi::xml_node tr = rows.append_child("tr");
        tr.append_attribute("height") = "50";
        tr.append_attribute("top") = i * 52 + 2;
        for (int k = 0; k < n; ++k) {
            pugi::xml_node td = tr.append_child("td");
            if (i == 0)
                pagexml::setText(td, fields[std::size_t(k)].name);
            td.append_attribute("colspan") = "1";
            td.append_attribute("rowspan") = "1";
            td.append_attribute("align") = "left";
            td.append_attribute("valign") = "center";
            td.append_attribute("left") = k * 102 + 2;
            td.append_attribute("width") = "100";
            td.append_attribute("height") = "50";
        }
    }
}

void PageGenerator::add_EditDialog(const Json& JsonField, int pageId, const QString& pName, int ColNumber)
{
    addForm(true, JsonField, pageId, pName, ColNumber);
}

void PageGenerator::add_InfoDialog(const Json& JsonField, int pageId, const QString& pName, int ColNumber)
{
    addForm(false, JsonField, pageId, pName, ColNumber);
}

// Writes a label and a control or sample value per field, in field order. Each field first gets a
// parent: a form group of its own in a one-column form or for a memo, otherwise a cell in a row
// shared with its neighbours. The variable parent ends up naming the innermost container, where
// the control goes.
void PageGenerator::addForm(bool edit, const Json& JsonField, int pageId, const QString& pName, int ColNumber)
{
    const QString labelStyle = edit ? getAlignEdit(QStringLiteral("表单Label右对齐"))
                                    : getAlignInfo(QStringLiteral("表单Label右对齐"));
    const bool upDown = (edit ? gPosEdit : gPosInfo) == kUpDown;
    const std::vector<Field> fields = fieldsOf(JsonField);
    int columns = ColNumber;
    // Six fields give the edit form two columns but leave the detail form at one, which needs
    // seven.
    if (columns <= 0) // a negative count from the catalogue counts as automatic
        columns = int(fields.size()) >= (edit ? 6 : 7) ? 2 : 1;
    // The grid width below knows only two splits of the twelve units, 6/12 for two columns and
    // 4/12 for three, so a fourth column would not fit the row.
    if (columns > 3)
        columns = 3;
    const QString rowColumnGrid = columns == 2 ? QStringLiteral("6/12") : QStringLiteral("4/12");

    auto newName = [&](const char* type) { return getNewComponentName(pageId, QString::fromLatin1(type)); };
    auto label = [&](const QString& parent, const QString& text, const QString& alignment, int width,
                     const QString& gridWidth) {
        add_Label(newName("TJLabel"), parent, labelStyle, alignment, text, 5, 5, width, 21, gridWidth);
    };
    auto container = [&](const QString& parent, const QString& gridWidth, int width, int height) {
        const QString name = newName("TJColContainer");
        add_ColContainer(name, parent, kDefaultStyle, kNo, 164, 5, width, height, gridWidth);
        return name;
    };

    QString row; // the open row group of a multi-column form
    int inRow = 0;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const Field& f = fields[k];
        // Counts fields, not rows: a shared row takes the value of the field that opens it. In a
        // two-column form without memos the second row is opened by k = 2 and gets 5 + 60 * 2 =
        // 125.
        const int top = 5 + 60 * int(k);
        const bool memo = f.source == QLatin1String("memo");
        QString parent;
        if (memo || columns == 1) {
            const QString group = newName("TJFormGroup");
            add_FormGroup(group, pName, kDefaultStyle, kNo, 5, top, 154, 21, QString());
            parent = group;
            if (columns == 1) {
                if (upDown) {
                    label(parent, f.name, kNo, 154, QString());
                } else {
                    label(parent, f.name, kLeft, 154, QStringLiteral("3/12"));
                    parent = container(parent, QStringLiteral("9/12"), 789, 44);
                }
            } else {
                // The memo spans the whole row. Its label share of 2/12 matches the other labels
                // of a two-column form, which take 4/12 of a 6/12 cell, again 2/12 of the row.
                parent = container(parent, QStringLiteral("12/12"), 471, 54);
                if (upDown) {
                    label(parent, f.name, kNo, 154, QString());
                } else {
                    label(parent, f.name, kLeft, 154, QStringLiteral("2/12"));
                    parent = container(parent, QStringLiteral("10/12"), 789, 44);
                }
            }
            row.clear(); // a memo fills its row; the next field opens a new one
            inRow = 0;
        } else {
            if (row.isEmpty()) {
                row = newName("TJFormGroup");
                add_FormGroup(row, pName, kDefaultStyle, kNo, 5, top, 958, 64, QString());
                inRow = 0;
            }
            parent = container(row, rowColumnGrid, 471, 54);
            if (upDown) {
                label(parent, f.name, kNo, 150, QString());
            } else {
                label(parent, f.name, kLeft, 150, QStringLiteral("4/12"));
                parent = container(parent, QStringLiteral("8/12"), 306, 44);
            }
            // A full row is closed at once, and the next field opens another. With two columns the
            // fields a, b, memo, c, d, e give the rows a b, memo, c d and e.
            if (++inRow == columns) {
                row.clear();
                inRow = 0;
            }
        }

        // The detail form shows the same sample text whatever the source is; a memo below its
        // label merely goes without the left alignment.
        if (!edit) {
            const QString alignment = memo && upDown ? kNo : kLeft;
            add_Label(newName("TJLabel"), parent, QStringLiteral("表单value"), alignment,
                QStringLiteral("值"), 5, 5, 150, 21, QString());
        } else if (memo) {
            add_Memo(newName("TJMemo"), parent, kDefaultStyle, kNo, QString(), 5, 5, 799, 122, QString());
        } else {
            struct Input {
                const char* source;
                const char* style;
                const char* text;
            };
            // Gives the edit style and the prompt for a value source. The comparison is exact, so
            // "datetime" does not match "DateTime". The Chinese texts need fromUtf8, while the
            // sources are plain ASCII.
            static const Input inputs[]
                = { { "", "默认", "请输入" }, { "dateSelect", "日期下拉选择", "请选择日期" },
                      { "DateTime", "日期时间下拉选择", "请选择日期时间" },
                      { "dateBetween", "日期段下拉选择", "请选择日期段" },
                      { "popSelect", "可弹出选择的编辑框", "请选择" } };
            const Input* input = nullptr;
            for (const Input& i : inputs)
                if (f.source == QLatin1String(i.source))
                    input = &i;
            // A source outside the table is taken as the code of a value list, so a new kind of
            // input without an entry above turns into a combo box.
            if (input)
                add_Edit(newName("TJEdit"), parent, QString::fromUtf8(input->style), kNo,
                    QString::fromUtf8(input->text), 5, 5, 799, 34, QString());
            else
                add_ComboBox(newName("TJComboBox"), parent, kDefaultStyle, kNo, f.source, QString(), 5, 5,
                    799, 34, QString());
        }
    }

    // A one-column form also adjusts components already on the page: pName gets padding when the
    // labels stand above, and the page's dialog gets medium buttons. The dialog is found by page
    // prefix plus suffix: page 12 with the suffix "_jDialog1" means "page12_jDialog1". Both names
    // may belong to one component.
    if (columns == 1) {
        const std::string self = pName.toStdString();
        const std::string dialog
            = (QStringLiteral("page%1").arg(pageId) + (edit ? gEditDialog : gInfoDialog)).toStdString();
        XMLDocumentPage->forEachComponent([&](pugi::xml_node c) {
            const char* name = c.child("name").child_value();
            if (upDown && self == name)
                XMLDocumentPage->setProperty(c, "padding", QStringLiteral("15"));
            if (dialog == name)
                XMLDocumentPage->setProperty(c, "buttonHeight", QStringLiteral("medium"));
            return true;
        });
    }
}

// Keeps the first five marked fields, in field order; with seven marked, the last two are left
// out. The three filter layouts share this choice.
std::vector<PageGenerator::Field> PageGenerator::usedFilterFields(const Json& JsonField) const
{
    std::vector<Field> used;
    for (const Field& f : fieldsOf(JsonField))
        if (f.filter && used.size() < 5)
            used.push_back(f);
    return used;
}

// The label option is looked at first and overrides the alignment. Any gFilterAlign other than
// "right" counts as left.
void PageGenerator::add_Filter(const Json& JsonField, int pageId, const QString& pName)
{
    const bool right = gFilterAlign == QLatin1String("right");
    if (gShowFilterLable)
        add_Filter_Label(JsonField, pageId, pName, right ? QStringLiteral("right") : QStringLiteral("left"));
    else if (right)
        add_Filter_Right(JsonField, pageId, pName);
    else
        add_Filter_Left(JsonField, pageId, pName);
}

void PageGenerator::add_Filter_Left(const Json& JsonField, int pageId, const QString& pName)
{
    const std::vector<Field> used = usedFilterFields(JsonField);
    if (used.empty())
        return;
    // One or two fields get 3/12 each. From three on they get 2/12, so the largest number, five,
    // takes 10/12 and leaves 2/12 of the row.
    const QString width = used.size() <= 2 ? QStringLiteral("3/12") : QStringLiteral("2/12");
    for (const Field& f : used)
        addFilterField(pageId, pName, width, f.name, f.source, kNo);
    addFilter_btn(pageId, pName, QString(), kNo);
}

void PageGenerator::add_Filter_Right(const Json& JsonField, int pageId, const QString& pName)
{
    const std::vector<Field> used = usedFilterFields(JsonField);
    if (used.empty())
        return;
    const QString width = used.size() <= 2 ? QStringLiteral("3/12") : QStringLiteral("2/12");
    const QString right = QStringLiteral("right");
    // The order is reversed: for the fields a, b, c the buttons are added first, then c, b, a.
    // Where each right-aligned item takes the rightmost free place, this still reads a, b, c from
    // left to right, with the buttons at the end.
    addFilter_btn(pageId, pName, QString(), right);
    for (auto it = used.rbegin(); it != used.rend(); ++it)
        addFilterField(pageId, pName, width, it->name, it->source, right);
}

void PageGenerator::add_Filter_Label(
    const Json& JsonField, int pageId, const QString& pName, const QString& sAlign)
{
    Q_UNUSED(sAlign); // the labelled row is laid out the same on both sides
    const std::vector<Field> used = usedFilterFields(JsonField);
    if (used.empty())
        return;
    for (const Field& f : used)
        addFilterField_label(pageId, pName, f.name, f.source);
    addFilter_btn(pageId, pName, QString(), kNo);
}

void PageGenerator::add_ExtPanelModel(const Json& JsonField, int pageId, const QString& pName)
{
    const QString block = getNewComponentName(pageId, QStringLiteral("TJPanel"));
    add_Panel(block, pName, kDefaultStyle, kNo, 5, 5, 1002, 554, QString(), QStringLiteral("1"), kLeft,
        QString(), QString(), QString());
    // Eleven sample blocks, i from 0 to 10. At 4/12 each they make three rows of three and one of
    // two; only the first shows the fields.
    for (int i = 0; i <= 10; ++i)
        addPanelBlock(JsonField, pageId, block, i == 0);
}

// Builds one card from the outside in: column, panel, then the title with its icons and the body.
// Each name is kept because the parts inside refer to their parent by name.
void PageGenerator::addPanelBlock(
    const Json& JsonField, int pageId, const QString& blockParent, bool withForm)
{
    const QString column = getNewComponentName(pageId, QStringLiteral("TJColContainer"));
    add_ColContainer(column, blockParent, kDefaultStyle, kNo, 5, 5, 316, 95, QStringLiteral("4/12"));
    const QString panel = getNewComponentName(pageId, QStringLiteral("TJExtPanel"));
    add_ExtPanel(panel, column, QStringLiteral("页签面板"), kNo, 5, 5, 306, 95, QString(),
        QStringLiteral("default"), QStringLiteral("False"));
    const QString title = panel + QStringLiteral("_title");
    add_Label(getNewComponentName(pageId, QStringLiteral("TJLabel")), title, QStringLiteral("无样式文本"),
        kNo, QStringLiteral("标题"), 5, 5, 154, 21, QString());
    const QString page = QStringLiteral("page%1").arg(pageId);
    // The lefts fall by 21, the icon width of 16 plus 5: 298, 277, 256. The first icon has no
    // action; the other two open the edit and detail dialogs under the names that addForm also
    // builds.
    const struct {
        const char* bullet;
        int left;
        QString action;
    } icons[] = { { "glyphicon-trash.jpg", 298, QString() },
        { "glyphicon-edit.jpg", 277, QStringLiteral("open|") + page + gEditDialog },
        { "fa-newspaper-o.jpg", 256, QStringLiteral("open|") + page + gInfoDialog } };
    for (const auto& icon : icons)
        add_Iconfont(getNewComponentName(pageId, QStringLiteral("TJIconfont")), title, kDefaultStyle,
            QStringLiteral("right"), QString::fromLatin1(icon.bullet), icon.left, 5, 16, 16, icon.action,
            QStringLiteral("right-5"));
    const QString body = getNewComponentName(pageId, QStringLiteral("TJPanel"));
    add_Panel(body, panel + QStringLiteral("_panel"), kDefaultStyle, kNo, 5, 5, 304, 156, QString(),
        QStringLiteral("1"), kLeft, QString(), QString(), QStringLiteral("160"));
    if (withForm)
        add_InfoDialog(JsonField, pageId, body, gInfoFormColCount);
}

void PageGenerator::add_GridModel(const Json& JsonField, int pageId, const QString& pName)
{
    Q_UNUSED(JsonField);
    Q_UNUSED(pageId);
    Q_UNUSED(pName);
}

// The tree does not depend on the field list; only its frame is placed.
void PageGenerator::add_Tree(const Json& JsonField, int pageId, const QString& pName)
{
    Q_UNUSED(JsonField);
    add_TreeView(getNewComponentName(pageId, QStringLiteral("TJTreeView")), pName, kDefaultStyle, kNo, 5, 5,
        309, 441, QString());
}
