// The page options applied after the content builders, and the filter blocks.
#include "business/PageGenerator.h"

#include "business/PageXml.h"
#include "service/UnitFunction.h"

#include <cstring>

#include <string>

namespace {

using pagexml::kDefaultStyle;
using pagexml::kLeft;
using pagexml::kNo;

// Adjusts a page that the builders have already put into XMLDocumentPage, and adds filter fields
// to it. The options walk the components and pick them by type, by exact name (page prefix plus
// configured suffix) or by the ending of the name or htmlId; a visitor returns true to go on and
// false to stop the walk. New parts go in through the add_ writers, container first, because a
// child refers to its container by the generated name. The g... settings steer all this and must
// be filled before an option runs.
QString pagePrefix(int pageId)
{
    return QStringLiteral("page%1").arg(pageId);
}

// The non-empty trimmed fields of a comma list: an empty field would match
// every name as a suffix.
QStringList listFields(const QString& list)
{
    TFormFunction f;
    QStringList out;
    const int count = f.getSubStrNum(list, QStringLiteral(","));
    // Fields are numbered from 1 and the last number equals the count, hence the inclusive bound.
    for (int i = 1; i <= count; ++i) {
        const QString field = f.getStr(list, QStringLiteral(","), i);
        if (!field.isEmpty())
            out << field;
    }
    return out;
}

// A component without a "type" child yields an empty string from pugixml instead of a null
// pointer, so strcmp can take it directly and the component simply matches no type.
bool isType(pugi::xml_node c, const char* type)
{
    return std::strcmp(c.child("type").child_value(), type) == 0;
}

// Used by addFilterField_label to give date inputs the wider panel. The three names are also known
// to filterEditStyle, so a new date source has to be entered in both.
bool isDateSource(const QString& source)
{
    return source == QLatin1String("dateSelect") || source == QLatin1String("DateTime")
        || source == QLatin1String("dateBetween");
}

// The edit style of a filter field's source; null for a drop-down.
const char* filterEditStyle(const QString& source)
{
    // An empty source means free text input, so it must be answered before the named sources and
    // must not reach the null result.
    if (source.isEmpty())
        return "默认";
    if (source == QLatin1String("dateSelect") || source == QLatin1String("dateBetween"))
        return "日期段下拉选择";
    if (source == QLatin1String("DateTime"))
        return "日期时间下拉选择";
    if (source == QLatin1String("popSelect"))
        return "可弹出选择的编辑框";
    // Null makes the callers write a combo box and pass the source on as the dictionary code whose
    // entries fill it.
    return nullptr;
}

} // namespace

QString PageGenerator::getNewComponentName(int pageId, const QString& sType)
{
    return XMLDocumentPage->getNewComponentName(pageId, sType);
}

QString PageGenerator::componentTypeToName(const QString& sType) const
{
    // The leading :: picks the free function; without it the name would resolve to this member,
    // which would call itself without end.
    return ::componentTypeToName(sType);
}

// Writes the parent title and the page title into the first two captions of the navigations named
// in gPathNav. With page id 12 and the field "_nav" the component sought is "page12_nav". The
// captions are the "listname" elements that itemList writes.
void PageGenerator::add_PathNavValue(const QString& sParentText, const QString& sText, int pageId)
{
    std::vector<std::string> navNames;
    for (const QString& f : listFields(gPathNav))
        navNames.push_back((pagePrefix(pageId) + f).toStdString());
    if (navNames.empty())
        return;
    XMLDocumentPage->forEachComponent([&](pugi::xml_node c) {
        const char* name = c.child("name").child_value();
        bool nav = false;
        for (const std::string& n : navNames)
            nav = nav || n == name;
        if (!nav)
            return true;
        const pugi::xml_node first = c.child("list").child("name").child("listname");
        // On a null node next_sibling gives null again, so both captions can be fetched before the
        // first is tested.
        const pugi::xml_node second = first.next_sibling("listname");
        if (!first)
            return false; // a navigation without two captions ends the option here
        pagexml::setText(first, sParentText);
        if (!second)
            return false;
        pagexml::setText(second, sText);
        return true;
    });
}

// Two settings change the buttons: text only empties "bullet", icon only empties "text". With
// another value the buttons stay as built.
void PageGenerator::option_ShowButtonIcon()
{
    const bool textOnly = gShowButtonIcon == QStringLiteral("只显示文字");
    const bool iconOnly = gShowButtonIcon == QStringLiteral("只显示图标");
    if (!textOnly && !iconOnly)
        return;
    XMLDocumentPage->forEachComponent([&](pugi::xml_node c) {
        if (!isType(c, "TJButton"))
            return true;
        if (textOnly) {
            XMLDocumentPage->setProperty(c, "bullet", QString());
        } else {
            // The confirm, cancel and close buttons keep their caption even in icon-only mode. The
            // comparison is exact, so a longer caption containing one of these words is emptied.
            const QString text = PageDocument::property(c, "text");
            if (text != QStringLiteral("确定") && text != QStringLiteral("取消")
                && text != QStringLiteral("关闭"))
                XMLDocumentPage->setProperty(c, "text", QString());
        }
        return true;
    });
}

void PageGenerator::option_ShowPathNav()
{
    if (gShowPathNav)
        return;
    // Selects by type alone, so the navigations go whatever their name or page id.
    XMLDocumentPage->removeIf([](pugi::xml_node c) { return isType(c, "TJPathNavigation"); });
}

namespace {

// Lets just the three docking modes through as style names. Other text, the empty string included,
// becomes the default style, so an unknown open mode does not end up in the page.
QString dockStyle(const QString& openMode)
{
    if (openMode == QStringLiteral("右侧停靠") || openMode == QStringLiteral("左侧停靠")
        || openMode == QStringLiteral("铺满"))
        return openMode;
    return QStringLiteral("默认");
}

} // namespace

// Sets the style of every component called "page" + id + `suffix` by the open mode.
static void setDialogStyle(PageDocument& page, int pageId, const QString& suffix, const QString& openMode)
{
    // With an empty suffix the name sought would be the bare prefix, such as "page12", which is
    // not a dialog name built from a setting.
    if (suffix.isEmpty())
        return;
    // Converted once, outside the walk, because pugixml hands out UTF-8 text and the comparison is
    // then made on bytes for the whole name.
    const std::string dialog = (pagePrefix(pageId) + suffix).toStdString();
    const QString style = dockStyle(openMode);
    page.forEachComponent([&](pugi::xml_node c) {
        if (dialog == c.child("name").child_value())
            page.setProperty(c, "style", style);
        return true;
    });
}

// The style is written even when gOpenEdit is none of the docking modes: the dialog is then set to
// the default style, replacing what the builder gave it.
void PageGenerator::option_EditModelRightPop(int pageId)
{
    setDialogStyle(*XMLDocumentPage, pageId, gEditDialog, gOpenEdit);
}

void PageGenerator::option_InfoModelRightPop(int pageId)
{
    setDialogStyle(*XMLDocumentPage, pageId, gInfoDialog, gOpenInfo);
}

namespace {

// Points every button whose html id ends with one of `suffixes` at page `id`.
void linkButtons(PageDocument& page, std::initializer_list<const char*> suffixes, int id)
{
    page.forEachComponent([&](pugi::xml_node c) {
        if (!isType(c, "TJButton"))
            return true;
        // The writers set htmlId to the component name, so these suffixes are in effect name
        // endings. A changed htmlId takes the button out of this option.
        const QString htmlId = PageDocument::property(c, "htmlId");
        for (const char* suffix : suffixes)
            if (htmlId.endsWith(QLatin1String(suffix))) {
                // The action is emptied along with setting the link, so the button keeps no action
                // of its own beside the new page it opens.
                page.setProperty(c, "action", QString());
                page.setProperty(c, "link", QString::number(id));
                page.setProperty(c, "target", QStringLiteral("_blank"));
                // One match is enough; further suffixes would only write the same three values
                // again.
                break;
            }
        return true;
    });
}

} // namespace

// Add and edit buttons lead to the same page. gNewId_add must already hold its final id, since the
// number is written into the link as text right here.
void PageGenerator::option_EditModelNewPage()
{
    linkButtons(*XMLDocumentPage, { "_add", "_edit" }, gNewId_add);
}

void PageGenerator::option_InfoModelNewPage()
{
    linkButtons(*XMLDocumentPage, { "_info" }, gNewId_info);
}

// Removes components by the ending of their name, without looking at the page prefix. The ending
// is matched as plain text: "Edit1" takes "page12_Edit1" and also "page12_MyEdit1", so the
// configured fields need to be specific, normally with their leading underscore.
void PageGenerator::deleteElement(const QString& deleteStr)
{
    const QStringList suffixes = listFields(deleteStr);
    if (suffixes.isEmpty())
        return;
    XMLDocumentPage->removeIf([&suffixes](pugi::xml_node c) {
        const QString name = QString::fromUtf8(c.child("name").child_value());
        for (const QString& s : suffixes)
            if (name.endsWith(s))
                return true;
        return false;
    });
}

// Follows the suffix rules of deleteElement; an empty gFilterDelete removes nothing.
void PageGenerator::deleteFilter()
{
    deleteElement(gFilterDelete);
}

// Swaps the data grid for another presentation placed in the same container. The data grid setting
// itself returns at once and leaves the built page alone.
void PageGenerator::option_ListData(int pageId)
{
    if (gListData == QStringLiteral("数据表格"))
        return;
    // The grid of the function being built: on a combined page the second
    // function's is the model's second grid, in its own container.
    const QString suffix = gDataGrid.isEmpty() ? QStringLiteral("_jDataGrid1") : gDataGrid;
    // Read from the grid before its removal, as the node is gone afterwards. If no grid is found
    // it stays empty, and the new components are written with an empty parent.
    QString container;
    const pugi::xml_node grid = XMLDocumentPage->findByName(pagePrefix(pageId) + suffix);
    if (grid) {
        container = PageDocument::property(grid, "pareant");
        // Compares node handles rather than names, so exactly the node found above is removed.
        XMLDocumentPage->removeIf([&grid](pugi::xml_node c) { return c == grid; });
    }
    // Stands in when no field data is loaded, so the builders below can take a reference in either
    // case. It is static because the reference must not outlive it.
    static const Json noFields = Json::object();
    const Json& fields = m_ws.gJsonField ? *m_ws.gJsonField : noFields;
    if (gListData == QStringLiteral("表格")) {
        const QString one = QStringLiteral("1");
        const QString panel = getNewComponentName(pageId, QStringLiteral("TJPanel"));
        // The nesting is container, panel, table, with the pager panel inside the same panel after
        // the table and the paging inside the pager panel.
        add_Panel(panel, container, kDefaultStyle, kNo, 5, 5, 982, 54, QString(), one, kLeft, QString(),
            QString(), QString());
        const QString table = getNewComponentName(pageId, QStringLiteral("TJTable"));
        // After position and size, the 5 and 4 are the row and column counts.
        add_Table(table, panel, kDefaultStyle, kNo, 5, 5, 1002, 554, 5, 4, QString());
        // Needs the table to exist already, since it is given the table by name.
        add_TableData(fields, pageId, table);
        const QString pagerPanel = getNewComponentName(pageId, QStringLiteral("TJPanel"));
        add_Panel(pagerPanel, panel, QStringLiteral("居中对齐容器"), kNo, 5, 5, 982, 54, QString(), one,
            kLeft, QString(), QString(), QString());
        add_Paging(getNewComponentName(pageId, QStringLiteral("TJPaging")), pagerPanel,
            QStringLiteral("组合分页"), kNo, 5, 5, 232, 34, QString());
    } else if (gListData == QStringLiteral("面板块")) {
        add_ExtPanelModel(fields, pageId, container);
    } else if (gListData == QStringLiteral("栅格")) {
        add_GridModel(fields, pageId, container);
    }
}

// The setting wins over the caller's style only when it is exactly one of the two alignments;
// otherwise sDefault comes back unchanged.
QString PageGenerator::getAlignEdit(const QString& sDefault) const
{
    if (gAlignEdit == QStringLiteral("右对齐"))
        return QStringLiteral("表单Label右对齐");
    if (gAlignEdit == QStringLiteral("左对齐"))
        return QStringLiteral("表单Label");
    return sDefault;
}

QString PageGenerator::getAlignInfo(const QString& sDefault) const
{
    if (gAlignInfo == QStringLiteral("右对齐"))
        return QStringLiteral("表单Label右对齐");
    if (gAlignInfo == QStringLiteral("左对齐"))
        return QStringLiteral("表单Label");
    return sDefault;
}

// Takes the field as "name,source": "状态,popSelect" becomes the name 状态 and the source popSelect. A
// name must therefore not contain a comma.
void PageGenerator::addFilterField(int pageId, const QString& sPareantName, const QString& gridWidth,
    const QString& str, const QString& sAlignment)
{
    TFormFunction f;
    addFilterField(pageId, sPareantName, gridWidth, f.getStr(str, QStringLiteral(","), 1),
        f.getStr(str, QStringLiteral(","), 2), sAlignment);
}

void PageGenerator::addFilterField(int pageId, const QString& sPareantName, const QString& gridWidth,
    const QString& fieldName, const QString& source, const QString& sAlignment)
{
    const QString column = getNewComponentName(pageId, QStringLiteral("TJColContainer"));
    add_ColContainer(column, sPareantName, kDefaultStyle, sAlignment, 5, 5, 160, 66, gridWidth);
    // The field name is the only caption here: an edit shows it as placeholder, and a combo box
    // gets it as label, which add_ComboBox turns into a first item such as "-状态-".
    if (const char* style = filterEditStyle(source))
        add_Edit(getNewComponentName(pageId, QStringLiteral("TJEdit")), column, QString::fromUtf8(style), kNo,
            fieldName, 5, 5, 150, 34, QString());
    else
        add_ComboBox(getNewComponentName(pageId, QStringLiteral("TJComboBox")), column, kDefaultStyle, kNo,
            source, fieldName, 5, 5, 150, 34, QString());
}

void PageGenerator::addFilterField_label(int pageId, const QString& sPareantName, const QString& str)
{
    TFormFunction f;
    addFilterField_label(
        pageId, sPareantName, f.getStr(str, QStringLiteral(","), 1), f.getStr(str, QStringLiteral(","), 2));
}

// Builds two panels side by side in the parent, one with the label and one with the input, instead
// of the single column that addFilterField uses.
void PageGenerator::addFilterField_label(
    int pageId, const QString& sPareantName, const QString& fieldName, const QString& source)
{
    const QString rowBlock = QStringLiteral("行块元素");
    const QString one = QStringLiteral("1");
    const QString labelPanel = getNewComponentName(pageId, QStringLiteral("TJPanel"));
    add_Panel(labelPanel, sPareantName, rowBlock, kLeft, 5, 5, 70, 40, QString(), one, kLeft, QString(),
        QStringLiteral("30"), QString());
    add_Label(getNewComponentName(pageId, QStringLiteral("TJLabel")), labelPanel,
        QStringLiteral("不换行文本"), kNo, fieldName, 80, 5, 154, 21, QString());
    const QString fieldPanel = getNewComponentName(pageId, QStringLiteral("TJPanel"));
    // Only the panelWidth property changes for date sources, from 120 to 200; the width property
    // stays 120 for both.
    add_Panel(fieldPanel, sPareantName, rowBlock, kLeft, 85, 5, 120, 40, QString(), one, kLeft,
        isDateSource(source) ? QStringLiteral("200") : QStringLiteral("120"), QString(), QString());
    if (const char* style = filterEditStyle(source)) {
        // An empty source asks the user to type, the others to choose: the field 姓名 gives "请输入姓名"
        // for free text.
        const QString placeholder
            = (source.isEmpty() ? QStringLiteral("请输入") : QStringLiteral("请选择")) + fieldName;
        add_Edit(getNewComponentName(pageId, QStringLiteral("TJEdit")), fieldPanel, QString::fromUtf8(style),
            kNo, placeholder, 5, 5, 110, 34, QString());
    } else {
        // The label is left empty because the label panel already shows the field name, so the
        // list gets no "-name-" item in front.
        add_ComboBox(getNewComponentName(pageId, QStringLiteral("TJComboBox")), fieldPanel, kDefaultStyle,
            kNo, source, QString(), 5, 5, 110, 34, QString());
    }
}

void PageGenerator::addFilter_btn(
    int pageId, const QString& sPareantName, const QString& gridWidth, const QString& sAlignment)
{
    Q_UNUSED(gridWidth); // the query button never takes a grid share
    add_Button(getNewComponentName(pageId, QStringLiteral("TJButton")), sPareantName, kDefaultStyle,
        sAlignment, QStringLiteral("查询"), QStringLiteral("blue"), 5, 5, 54, 30, QString(),
        QStringLiteral("fa-search.jpg"));
}

// An empty column that only takes up its grid share, to move what follows it; nothing is placed
// inside, so the alignment has no use.
void PageGenerator::addFilter_blank(
    int pageId, const QString& sPareantName, const QString& gridWidth, const QString& sAlignment)
{
    Q_UNUSED(sAlignment);
    add_ColContainer(getNewComponentName(pageId, QStringLiteral("TJColContainer")), sPareantName,
        kDefaultStyle, kNo, 5, 5, 324, 66, gridWidth);
}
