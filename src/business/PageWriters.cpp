// The component writers: every property of a type is written, in the order
// the page designer writes it, also when its value is empty.
#include "business/PageGenerator.h"

#include "business/PageXml.h"
#include "mainwindow/GridPages.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <string>

namespace {

// Turns each add_ call into one component node in XMLDocumentPage, whose properties are child
// elements. `start` creates the node and its head, small helpers append property groups shared by
// several types, and the writer adds what is special to its type in between. Elements are only
// appended, so the order of the calls is the order in the file, and moving a call moves the
// property. If no component could be created, the writer returns before adding anything.
struct Props {
    // Only a handle: the document owns the node, and a copied Props writes into the same one.
    pugi::xml_node c;

    // An empty value still leaves the element, just without a text node, so the property stays
    // present and can be found by name later.
    void put(const char* name, const char* value)
    {
        pugi::xml_node n = c.append_child(name);
        if (*value)
            n.append_child(pugi::node_pcdata).set_value(value);
    }
    // Caller text passes through xmlSafe, while the literals used in the writers take the overload
    // above directly. The temporary string lives until the inner put returns, which is long enough
    // as set_value copies the text.
    void put(const char* name, const QString& value) { put(name, pagexml::xmlSafe(value).c_str()); }
    void put(const char* name, int value) { put(name, std::to_string(value).c_str()); }
    // For properties this program leaves unset. The braces keep the given order, which is again
    // the order in the page.
    void empty(std::initializer_list<const char*> names)
    {
        for (const char* n : names)
            c.append_child(n);
    }
};

// Appends the component (PageDocument writes its "name") and its head group,
// followed by the edge group unless `edge` is false; a writer on nothing when
// no page is loaded.
Props start(PageDocument& page, const QString& name, const char* type, const QString& pareant, int left,
    int top, int width, int height, bool edge = true)
{
    Props p { page.appendComponent(name) };
    // A null handle goes back to the caller, which has to test `c` before its own groups; pugixml
    // would ignore the appends, but add_ComboBox would still send its request.
    if (!p.c)
        return p;
    p.put("type", type);
    p.put("pareant", pareant);
    p.put("left", left);
    p.put("top", top);
    // Height is written before width although the parameters come the other way round.
    p.put("height", height);
    p.put("width", width);
    if (edge)
        p.empty({ "right", "bottom" });
    return p;
}

void relativeSize(Props& p)
{
    p.empty({ "rWidth", "rHeight" });
}

// Only the ordinary PC width takes a value; the other widths and the offsets are written empty. An
// empty gridWidth thus means no grid share at all.
void grid(Props& p, const QString& gridWidth)
{
    p.put("gridWidthPc", gridWidth);
    p.empty({ "gridWidthPcBig", "gridWidthPad", "gridWidthPhone", "offsetPc", "offsetPcBig", "offsetPad",
        "offsetPhone" });
}

// Components start out visible and enabled; only the alignment is up to the caller.
void state(Props& p, const QString& alignment)
{
    p.put("alignment", alignment);
    p.put("hidden", "False");
    p.put("disabled", "False");
}

void hint(Props& p)
{
    p.empty({ "additionalStyle", "hint", "hintTitle" });
    p.put("hintDirection", "top");
    p.put("hintType", "hover");
}

// "style", then the grid and state groups.
void styled(Props& p, const QString& style, const QString& gridWidth, const QString& alignment)
{
    p.put("style", style);
    grid(p, gridWidth);
    state(p, alignment);
}

// Written empty here. linkButtons later fills link and target for the buttons that open a new
// page.
void link(Props& p)
{
    p.empty({ "link", "target", "action" });
}

// The html id equals the component name, which is what lets linkButtons recognise a button by an
// ending such as "_add".
void tail(Props& p, const QString& name)
{
    p.empty({ "tabindex" });
    p.put("htmlId", name);
    p.empty({ "events" });
}

// The tail of the input components, with "htmlName" before "events".
void inputTail(Props& p, const QString& name)
{
    p.empty({ "tabindex" });
    p.put("htmlId", name);
    p.empty({ "htmlName", "events" });
}

// An item list: captions under "name", one empty "id" per item under each of
// "linkId", "targetId" and "actionId".
void itemList(Props& p, const QStringList& items)
{
    // Captions and ids belong together by position, so the id lists must be as long as the caption
    // list. Three items give three "listname" elements and three empty ids under each of the three
    // kinds. Without items the four groups are still written, just with nothing in them.
    pugi::xml_node list = p.c.append_child("list");
    pugi::xml_node names = list.append_child("name");
    for (const QString& item : items) {
        pugi::xml_node n = names.append_child("listname");
        pagexml::setText(n, item);
    }
    for (const char* kind : { "linkId", "targetId", "actionId" }) {
        pugi::xml_node ids = list.append_child(kind);
        for (qsizetype i = 0; i < items.size(); ++i)
            ids.append_child("id");
    }
}

} // namespace

// Hint comes before link here, while add_Paging, for one, has link before hint. The groups are
// therefore called one by one in each writer and cannot be folded into a common ending.
void PageGenerator::add_FormGroup(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth)
{
    Props p = start(*XMLDocumentPage, name, "TJFormGroup", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    styled(p, sStyle, gridWidth, sAlignment);
    p.put("buttonHeight", "medium");
    p.put("buttonColor", "default");
    p.put("isRow", "0");
    hint(p);
    link(p);
    tail(p, name);
}

void PageGenerator::add_Label(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, const QString& sText, int iLeft, int iTop, int iWidth, int iHeight,
    const QString& gridWidth)
{
    Props p = start(*XMLDocumentPage, name, "TJLabel", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    p.put("text", sText);
    p.put("lableAlign", "left");
    // Style and the grid group are written separately because buttonColor stands between them,
    // which `styled` does not allow for.
    p.put("style", sStyle);
    p.put("buttonColor", "default");
    grid(p, gridWidth);
    state(p, sAlignment);
    p.empty({ "rowHieght" });
    p.put("region", "north");
    p.empty({ "fontColor", "fontSize", "font" });
    p.put("bold", "1");
    p.put("italic", "1");
    link(p);
    hint(p);
    tail(p, name);
}

// There is no grid width parameter; the grid group is still written, with its width empty.
void PageGenerator::add_Iconfont(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, const QString& sBullet, int iLeft, int iTop, int iWidth, int iHeight,
    const QString& sAction, const QString& sMargin)
{
    Props p = start(*XMLDocumentPage, name, "TJIconfont", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    p.empty({ "text" });
    p.put("style", sStyle);
    grid(p, QString());
    state(p, sAlignment);
    p.put("bullet", sBullet);
    p.empty({ "fontColor", "backgroundColor", "fontSize", "rowHieght", "marginLeft", "marginRight",
        "marginTop", "marginBottom", "rowHieghtEm" });
    p.put("buttonColor", "default");
    p.put("backcolorType", "default");
    p.put("margin", sMargin);
    // The link group is spelled out because the action takes a value here, and the hint group
    // after it because className stands in its middle.
    p.empty({ "link", "target" });
    p.put("action", sAction);
    p.empty({ "additionalStyle", "className", "hint", "hintTitle" });
    p.put("hintDirection", "top");
    p.put("hintType", "hover");
    tail(p, name);
}

void PageGenerator::add_PathNavigation(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, const QString& sText, int iLeft, int iTop, int iWidth, int iHeight,
    const QString& gridWidth)
{
    Props p = start(*XMLDocumentPage, name, "TJPathNavigation", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    styled(p, sStyle, gridWidth, sAlignment);
    link(p);
    hint(p);
    // Two captions are needed: add_PathNavValue later replaces the first with the parent title and
    // the second with the page title. The second element is there even when sText is empty.
    itemList(p, { QStringLiteral("路径"), sText });
    tail(p, name);
}

void PageGenerator::add_Paging(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth)
{
    Props p = start(*XMLDocumentPage, name, "TJPaging", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    styled(p, sStyle, gridWidth, sAlignment);
    p.put("buttonHeight", "medium");
    p.put("bright", "0");
    link(p);
    hint(p);
    // Fixed sample captions; the real number of pages is not known when the page is written.
    itemList(p, { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    tail(p, name);
}

// sText becomes the placeholder, not the content: the "text" property stays empty, so the input
// starts blank and shows the caption as a prompt.
void PageGenerator::add_Edit(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, const QString& sText, int iLeft, int iTop, int iWidth, int iHeight,
    const QString& gridWidth)
{
    Props p = start(*XMLDocumentPage, name, "TJEdit", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    p.empty({ "text" });
    p.put("placeholder", sText);
    p.empty({ "labels" });
    p.put("hideLabels", "0");
    p.put("labelsWidth", "80");
    p.put("extEditType", "0");
    p.put("readOnly", "1");
    styled(p, sStyle, gridWidth, sAlignment);
    p.put("buttonHeight", "medium");
    p.put("region", "north");
    link(p);
    hint(p);
    inputTail(p, name);
}

// Like add_Edit, the caption goes to the placeholder and the content, here "memo", stays empty.
// The label properties follow the style group instead of preceding it, and the link group lacks
// "action", so the two writers cannot share that part.
void PageGenerator::add_Memo(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, const QString& sText, int iLeft, int iTop, int iWidth, int iHeight,
    const QString& gridWidth)
{
    Props p = start(*XMLDocumentPage, name, "TJMemo", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    p.empty({ "memo" });
    p.put("placeholder", sText);
    styled(p, sStyle, gridWidth, sAlignment);
    p.empty({ "labels" });
    p.put("hideLabels", "0");
    p.put("labelsWidth", "80");
    p.put("readOnly", "1");
    p.put("region", "north");
    p.empty({ "link", "target" });
    hint(p);
    inputTail(p, name);
}

// The only writer here that asks the server: each call requests the entries of sDictionarycode for
// the current application. If the request or its data fails, the combo box is still written
// complete, with an empty item list.
void PageGenerator::add_ComboBox(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, const QString& sDictionarycode, const QString& sLabel, int iLeft, int iTop,
    int iWidth, int iHeight, const QString& gridWidth)
{
    Props p = start(*XMLDocumentPage, name, "TJComboBox", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    styled(p, sStyle, gridWidth, sAlignment);
    p.empty({ "labels" });
    p.put("hideLabels", "0");
    p.put("labelsWidth", "80");
    p.put("buttonHeight", "medium");
    p.put("region", "north");
    link(p);
    hint(p);
    p.put("bright", "0");

    QStringList items;
    // The workspace data is read only after "ok", because the answer is picked up there and not
    // from the return value.
    const QString code = m_http.BusinessDirctionInfo(QString::number(gCurrentApplicationId), sDictionarycode);
    if (code == QLatin1String("ok")) {
        if (const Json* data = gridpages::dataArray(m_ws.gJsonBusinessDirction.get())) {
            TFormFunction f;
            bool first = true;
            for (const Json& source : *data) {
                // The label goes in once, ahead of the first record's entries, and not at all when
                // there are no records. With the label 状态 and the memo text "启用,停用" the items are
                // "-状态-", 启用 and 停用.
                if (first && !sLabel.isEmpty())
                    items << QLatin1Char('-') + sLabel + QLatin1Char('-');
                first = false;
                const QString memo = jsonDecoded(source, "memoText");
                const int count = f.getSubStrNum(memo, QStringLiteral(","));
                // Counted from 1 like in listFields, but without its test for empty fields: the
                // entries are taken over as they come.
                for (int i = 1; i <= count; ++i)
                    items << f.getStr(memo, QStringLiteral(","), i);
            }
        }
    }
    itemList(p, items);
    inputTail(p, name);
}

// The icon is the last parameter yet is written right after the text. These two properties are the
// ones option_ShowButtonIcon empties.
void PageGenerator::add_Button(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, const QString& sText, const QString& sButtonColor, int iLeft, int iTop,
    int iWidth, int iHeight, const QString& gridWidth, const QString& sBullet)
{
    Props p = start(*XMLDocumentPage, name, "TJButton", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    p.put("text", sText);
    p.put("bullet", sBullet);
    p.put("textSize", "small");
    p.put("buttonColor", sButtonColor);
    p.put("tabIconPosition", "left");
    p.put("fillet", "small");
    p.put("shadow", "no");
    p.put("shadowType", "outerShadow");
    p.put("pressDown", "normal");
    p.put("style", sStyle);
    p.put("buttonHeight", "medium");
    p.put("region", "north");
    grid(p, gridWidth);
    state(p, sAlignment);
    hint(p);
    link(p);
    tail(p, name);
}

// From gridWidth to sMinHeight six strings follow one another, so swapped arguments still compile;
// check the order at each call. They are also written in another order, with sMinHeight and
// sPanelWidth first.
void PageGenerator::add_Panel(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth,
    const QString& isRow, const QString& sLableAlign, const QString& sPanelWidth, const QString& sMarginLeft,
    const QString& sMinHeight)
{
    Props p = start(*XMLDocumentPage, name, "TJPanel", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    p.put("minHeight", sMinHeight);
    // Separate from the "width" of the head group: addFilterField_label sets 200 here for a date
    // field while width stays 120.
    p.put("panelWidth", sPanelWidth);
    p.put("layout", "normal");
    styled(p, sStyle, gridWidth, sAlignment);
    p.put("positionH", "left");
    p.put("isRow", isRow);
    p.empty({ "image" });
    p.put("panelRepeat", "repeat");
    p.empty({ "backgroundColor" });
    p.put("panelBorder", "no");
    for (const char* b : { "boderTop", "boderBottom", "boderLeft", "boderRight" })
        p.put(b, "default");
    p.empty({ "boderColor" });
    p.put("extScrollBar", "1");
    p.put("fillet", "no");
    p.put("shadow", "no");
    p.put("shadowType", "outerShadow");
    p.put("backcolorType", "default");
    p.put("htmlTag", "div");
    p.put("lableAlign", sLableAlign);
    p.empty({ "fontSize", "font" });
    p.put("bold", "1");
    p.put("italic", "1");
    p.put("marginLeft", sMarginLeft);
    p.empty({ "marginRight", "marginTop", "marginBottom" });
    link(p);
    hint(p);
    tail(p, name);
}

void PageGenerator::add_ExtPanel(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth,
    const QString& sBackcolorType, const QString& sSplitline)
{
    Props p = start(*XMLDocumentPage, name, "TJExtPanel", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    // The style group comes directly after the head for this type, and the relative sizes only
    // after the title text, which is why relativeSize is not used.
    styled(p, sStyle, gridWidth, sAlignment);
    p.put("splitline", sSplitline);
    p.put("contentPadding", "True");
    p.put("footerPadding", "True");
    p.put("text", "面板");
    p.empty({ "rWidth", "rHeight", "bodyPadding", "spacing", "image", "titleBackground" });
    p.put("panelRepeat", "repeat");
    p.empty({ "backgroundColor", "fontColor", "boderColor" });
    p.put("backgroundTrans", "1");
    p.put("title", "0");
    p.put("buttonColor", "default");
    p.put("backcolorType", sBackcolorType);
    p.empty({ "titleRightText", "titleRightLink", "titleRightTarget", "bullet" });
    p.put("closeButton", "1");
    p.put("maxButton", "1");
    p.empty({ "collapseButton", "collapseAlign", "collapse", "splits" });
    p.put("layout", "absolute");
    p.put("pack", "start");
    p.put("alignHbox", "top");
    p.put("region", "north");
    p.put("dock", "none");
    p.put("extScrollBar", "1");
    p.put("Border", "0");
    for (const char* b : { "boderTop", "boderBottom", "boderLeft", "boderRight" })
        p.put(b, "default");
    p.put("showfooter", "1");
    p.put("padding", "15");
    hint(p);
    tail(p, name);
}

void PageGenerator::add_TreeView(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth)
{
    Props p = start(*XMLDocumentPage, name, "TJTreeView", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    p.put("style", sStyle);
    p.put("region", "north");
    p.put("expandLevel", "north");
    p.put("Border", "0");
    grid(p, gridWidth);
    state(p, sAlignment);
    hint(p);
    p.put("checkboxModel", "1");

    pugi::xml_node tree = p.c.append_child("tree");
    pugi::xml_node view = tree.append_child("treeview");
    // Sample nodes as id, caption and parent id. Nodes 4 and 5 name 1 as their parent and so lie
    // beneath it; 1, 2 and 3 have parent 0, which no node uses as its id, and form the top level.
    static const char* const nodes[][3] = { { "1", "节点", "0" }, { "4", "节点21", "1" },
        { "5", "节点22", "1" }, { "2", "节点", "0" }, { "3", "节点", "0" } };
    for (const auto& n : nodes) {
        // Wrapping the new node in Props lets the same put functions fill it; the properties land
        // in the tree node, not in the component.
        Props node { view.append_child("treenode") };
        node.put("id", n[0]);
        node.put("name", n[1]);
        node.put("pareantId", n[2]);
    }
    // Wraps "tree" itself, so these elements stand beside "treeview" and not among the component's
    // own properties.
    Props { tree }.empty({ "treeId", "treeLinkId", "treeTargetId", "treeActionId", "icon", "badge",
        "buttonColor", "isTitle" });
    tail(p, name);
}

void PageGenerator::add_Table(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, int iRowCount, int iColCount,
    const QString& gridWidth)
{
    Q_UNUSED(sAlignment); // a table is never aligned
    Props p = start(*XMLDocumentPage, name, "TJTable", pareantName, iLeft, iTop, iWidth, iHeight);
    if (!p.c)
        return;
    relativeSize(p);
    p.put("style", sStyle);
    p.put("Border", "1");
    grid(p, gridWidth);
    // The fixed value replaces the caller's alignment but keeps the property in its place within
    // the group.
    state(p, QStringLiteral("no"));
    p.put("isHover", "True");
    p.put("isCondensed", "False");
    p.put("hideHeaders", "1");
    p.put("rowCount", iRowCount);
    p.put("colCount", iColCount);
    p.put("boderLine", "1");
    p.put("cellpadding", "2");
    hint(p);
    // The ending is written out because "table" belongs between htmlId and events, where `tail`
    // has no room for it.
    p.empty({ "tabindex" });
    p.put("htmlId", name);
    p.empty({ "table", "events" });
}

void PageGenerator::add_ColContainer(const QString& name, const QString& pareantName, const QString& sStyle,
    const QString& sAlignment, int iLeft, int iTop, int iWidth, int iHeight, const QString& gridWidth)
{
    // The final false leaves out "right" and "bottom". This type also goes without the relative
    // sizes, the link group and "tabindex", so the shared endings do not fit and htmlId and events
    // are written by hand.
    Props p
        = start(*XMLDocumentPage, name, "TJColContainer", pareantName, iLeft, iTop, iWidth, iHeight, false);
    if (!p.c)
        return;
    styled(p, sStyle, gridWidth, sAlignment);
    p.empty({ "image" });
    p.put("panelRepeat", "repeat");
    p.empty({ "backgroundColor" });
    hint(p);
    p.put("htmlId", name);
    p.empty({ "events" });
}
