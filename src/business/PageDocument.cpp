/*
 * Keeps one page as an XML document with two parallel lists, the names and the components, and
 * finds component names that are still free. Lookups by name walk the components, while new names
 * are tested against a map of counts that is built on the first request and then follows each
 * append, rename and removal. Loading or clearing discards that map. Beside it stands a start
 * number per prefix, which spares the search from beginning at 1 each time.
 */
#include "business/PageDocument.h"

#include "business/PageXml.h"

#include <QHash>
#include <cstring>
#include <vector>

namespace {

// Filled on the first call and kept. The name part is "j" plus the type from its third character
// on, so "TJEdit" gives "jEdit"; a new type has to be listed here to get one.
const QHash<QString, QString>& typeNames()
{
    static const QHash<QString, QString> names = [] {
        static const char* const types[] = { "TJButton", "TJTag", "TJSelectFile", "TJBadge", "TJSwitch",
            "TJImageButton", "TJPanel", "TJPopPanel", "TJSideSlip", "TJAbsolutediv", "TJInputGroup",
            "TJButtonGroup", "TJContainer", "TJRowContainer", "TJColContainer", "TJCallout", "TJRegion",
            "TJGroupBox", "TJLinkAarrow", "TJDialog", "TJExtPanel", "TJInfobox", "TJMedia", "TJWrapper",
            "TJWebview", "TJExtForm", "TJViewport", "TJTabControl", "TJTurns", "TJModelPage", "TJNavigation",
            "TJAccordion", "TJHtmlForm", "TJFormGroup", "TJToolbar", "TJStatusbar", "TJTreeView", "TJImages",
            "TJLabel", "TJIconfont", "TJMutiText", "TJExtMenuH", "TJSeparator", "TJMenuH", "TJMenuV",
            "TJMenuPop", "TJEdit", "TJMemo", "TJChart", "TJDatemenu", "TJRadioButton", "TJCheckBox",
            "TJTextLi", "TJComboBox", "TJListBox", "TJPathNavigation", "TJPaging", "TJLink", "TJFlash",
            "TJAnchor", "TJScript", "TJDateTimePicker", "TJTimeSelect", "TJListSelect", "TJProgressBar",
            "TJSlider", "TJUpDownEdit", "TJHotRectangle", "TJHotOval", "TJHtml", "TJHtmlEditor", "TJTable",
            "TJList", "TJListTable", "TJDataGrid", "TJIframe", "TJPageComponents", "TJFramesetLeftRight",
            "TJFramesetTopBottom", "TJFramesetLeftCenterRight", "TJFramesetTopCenterBottom" };
        QHash<QString, QString> h;
        for (const char* t : types) {
            const QString type = QString::fromLatin1(t);
            h.insert(type, QLatin1Char('j') + type.mid(2));
        }
        for (int i = 1; i <= 9; ++i)
            h.insert(QStringLiteral("TJFramesetOther%1").arg(i), QStringLiteral("jFramesetOther%1").arg(i));
        // Must come after the loop: insert replaces the entry "jCallout" that the loop made.
        h.insert(QStringLiteral("TJCallout"), QStringLiteral("jJCallout"));
        return h;
    }();
    return names;
}

// A copy of the child handles, so that removeIf can delete nodes while it goes through them. Text
// and comment nodes are skipped and do not shift the indexes.
std::vector<pugi::xml_node> elements(pugi::xml_node parent)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            out.push_back(c);
    return out;
}

pugi::xml_node firstElement(pugi::xml_node parent)
{
    pugi::xml_node c = parent.first_child();
    while (c && c.type() != pugi::node_element)
        c = c.next_sibling();
    return c;
}

pugi::xml_node nextElement(pugi::xml_node node)
{
    pugi::xml_node c = node.next_sibling();
    while (c && c.type() != pugi::node_element)
        c = c.next_sibling();
    return c;
}

} // namespace

QString componentTypeToName(const QString& sType)
{
    return typeNames().value(sType);
}

bool PageDocument::load(const QString& path, QString* error)
{
    // Dropped before parsing, so a failed load leaves no outdated index either. m_names may keep
    // old entries, but it is not read until rebuildIndex has emptied it.
    m_indexed = false;
    m_firstFree.clear();
    return pagexml::load(m_doc, path, error);
}

bool PageDocument::loadText(const QByteArray& text, QString* error)
{
    m_indexed = false;
    m_firstFree.clear();
    return pagexml::loadText(m_doc, text, error);
}

bool PageDocument::save(const QString& path, QString* error) const
{
    return pagexml::save(m_doc, path, error);
}

void PageDocument::clear()
{
    m_doc.reset();
    m_names.clear();
    m_firstFree.clear();
    m_indexed = false;
}

pugi::xml_node PageDocument::nameList()
{
    return isLoaded() ? pagexml::child(root(), "nameList") : pugi::xml_node();
}

pugi::xml_node PageDocument::componet()
{
    return isLoaded() ? pagexml::child(root(), "componet") : pugi::xml_node();
}

// The first match counts when two components share a name. Each call walks the list, since m_names
// holds counts and no nodes.
pugi::xml_node PageDocument::findByName(const QString& fullName) const
{
    const std::string wanted = fullName.toStdString();
    for (pugi::xml_node c = firstElement(root().child("componet")); c; c = nextElement(c))
        if (wanted == c.child("name").child_value())
            return c;
    return {};
}

void PageDocument::forEachComponent(const std::function<bool(pugi::xml_node)>& visit) const
{
    for (pugi::xml_node c = firstElement(root().child("componet")); c;) {
        // Fetched before the visit, so the visitor may remove the component it is given. Removing
        // the one after it would leave next pointing at a deleted node.
        const pugi::xml_node next = nextElement(c);
        if (!visit(c))
            return;
        c = next;
    }
}

int PageDocument::componentCount() const
{
    return pagexml::elementCount(root().child("componet"));
}

int PageDocument::removeIf(const std::function<bool(pugi::xml_node)>& match)
{
    if (!isLoaded())
        return 0;
    pugi::xml_node names = nameList();
    pugi::xml_node comps = componet();
    const std::vector<pugi::xml_node> nameNodes = elements(names);
    const std::vector<pugi::xml_node> compNodes = elements(comps);
    int removed = 0;
    for (std::size_t i = compNodes.size(); i-- > 0;) {
        if (!match(compNodes[i]))
            continue;
        if (m_indexed)
            indexName(compNodes[i].child("name").child_value(), -1);
        comps.remove_child(compNodes[i]);
        // nameList may be shorter: with five components and three names, removing the component at
        // index 4 leaves the names alone.
        if (i < nameNodes.size())
            names.remove_child(nameNodes[i]);
        ++removed;
    }
    if (removed)
        m_firstFree.clear(); // freed numbers are handed out again
    return removed;
}

void PageDocument::removeAt(int i)
{
    const std::vector<pugi::xml_node> compNodes = elements(root().child("componet"));
    if (i < 0 || i >= int(compNodes.size()))
        return;
    const pugi::xml_node target = compNodes[std::size_t(i)];
    removeIf([&target](pugi::xml_node c) { return c == target; });
}

QString PageDocument::property(pugi::xml_node component, const char* name)
{
    // Reading a property the component lacks adds it, empty, at its end.
    return component ? pagexml::text(propertyNode(component, name)) : QString();
}

pugi::xml_node PageDocument::propertyNode(pugi::xml_node component, const char* name)
{
    return pagexml::child(component, name);
}

void PageDocument::setProperty(pugi::xml_node component, const char* name, const QString& value)
{
    if (!component)
        return;
    // Only the name of a component directly under componet is counted in the index; before the
    // index is built there is nothing to update.
    const bool renames
        = m_indexed && std::strcmp(name, "name") == 0 && component.parent() == root().child("componet");
    pugi::xml_node p = propertyNode(component, name);
    if (renames) {
        // The old name must leave the index before setText overwrites it. Renaming number 2 frees
        // a number below a remembered start of 5, so the starts are dropped too.
        indexName(p.child_value(), -1);
        m_firstFree.clear();
    }
    pagexml::setText(p, value);
    if (renames)
        indexName(p.child_value(), +1);
}

void PageDocument::setProperty(const QString& fullName, const char* name, const QString& value)
{
    setProperty(findByName(fullName), name, value);
}

pugi::xml_node PageDocument::appendComponent(const QString& name)
{
    // The name is the component's tag: anything but an XML name would make
    // the saved page unreadable.
    if (!isLoaded() || !pagexml::isXmlName(name))
        return {};
    const std::string n = name.toStdString();
    pagexml::append(nameList(), "name").append_child(pugi::node_pcdata).set_value(n.c_str());
    pugi::xml_node c = pagexml::append(componet(), n.c_str());
    c.append_child("name").append_child(pugi::node_pcdata).set_value(n.c_str());
    // Without an index nothing is lost: rebuildIndex reads the new name from the page when a free
    // name is first asked for.
    if (m_indexed)
        indexName(n, +1);
    return c;
}

// Counts the holders of a name instead of just noting it: when two components share one, removing
// the first takes the count from 2 to 1 and the name stays taken.
void PageDocument::indexName(const std::string& name, int delta)
{
    auto it = m_names.find(name);
    if (it == m_names.end()) {
        if (delta > 0)
            m_names.emplace(name, delta);
        return;
    }
    it->second += delta;
    if (it->second <= 0)
        m_names.erase(it);
}

void PageDocument::rebuildIndex()
{
    m_names.clear();
    m_firstFree.clear();
    for (pugi::xml_node c = firstElement(root().child("componet")); c; c = nextElement(c))
        indexName(c.child("name").child_value(), +1);
    m_indexed = true;
}

bool PageDocument::taken(const std::string& name)
{
    return m_names.count(name) != 0;
}

// With page12_jButton1 and page12_jButton2 present, a button on page 12 gets page12_jButton3. The
// name is found, not reserved: a second call before the component is appended gives the same one.
QString PageDocument::getNewComponentName(int pageId, const QString& sType)
{
    if (!isLoaded())
        return {};
    if (!m_indexed)
        rebuildIndex();
    const std::string prefix
        = "page" + std::to_string(pageId) + "_" + componentTypeToName(sType).toStdString();
    int& firstFree = m_firstFree[prefix];
    int n = firstFree < 1 ? 1 : firstFree;
    std::string candidate;
    for (; n <= 999999; ++n) {
        candidate = prefix + std::to_string(n);
        if (!taken(candidate))
            break;
    }
    if (n > 999999) {
        n = 999999;
        candidate = prefix + std::to_string(n);
    }
    // Stores n itself, not n + 1, since the caller may not use the name.
    firstFree = n;
    return QString::fromStdString(candidate);
}
