#pragma once

#include <QString>
#include <functional>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>

// The name part of a component type in component names: "TJButton" gives
// "jButton", "TJCallout" "jJCallout"; an unknown type (exact, case-sensitive
// comparison) gives the empty text.
QString componentTypeToName(const QString& sType);

// One page description: the document element with the list of component
// names (`nameList`) and the components (`componet`), kept pairwise: the i-th
// "name" of nameList names the i-th component. A component is an element
// whose tag is its name and whose children are its properties.
//
// Component names change only through this class (appendComponent,
// setProperty on "name", removals, load), which keeps the index of taken
// names in step; edits through xml() must leave the "name" properties alone.
class PageDocument {
public:
    bool load(const QString& path, QString* error = nullptr);
    bool loadText(const QByteArray& text, QString* error = nullptr);
    bool save(const QString& path, QString* error = nullptr) const;
    bool isLoaded() const { return bool(m_doc.document_element()); }
    void clear();

    pugi::xml_document& xml() { return m_doc; }
    const pugi::xml_document& xml() const { return m_doc; }
    pugi::xml_node root() const { return m_doc.document_element(); }

    // The two lists, appended empty when the page lacks them (null nodes
    // when no document is loaded).
    pugi::xml_node nameList();
    pugi::xml_node componet();

    // Look-ups, scanning componet from its first child; they never create a
    // component. Null when nothing matches.
    pugi::xml_node findByName(const QString& fullName) const;
    // Every component, first to last; `visit` returns false to stop early.
    void forEachComponent(const std::function<bool(pugi::xml_node)>& visit) const;
    // Removes, from the last component to the first, every one that `match`
    // accepts together with its nameList entry at the same index; the number
    // removed.
    int removeIf(const std::function<bool(pugi::xml_node)>& match);
    // Removes the component at index i and nameList's child i.
    void removeAt(int i);
    int componentCount() const;

    // A property's text; a property the component lacks is appended, empty.
    static QString property(pugi::xml_node component, const char* name);
    // The property element, appended at the end of the component when missing.
    static pugi::xml_node propertyNode(pugi::xml_node component, const char* name);
    // Sets a property, appending it when the component lacks it.
    void setProperty(pugi::xml_node component, const char* name, const QString& value);
    // Sets a property of the component called `fullName`; nothing when the
    // page has no such component.
    void setProperty(const QString& fullName, const char* name, const QString& value);

    // Appends "name" to nameList and an element called `name` to componet,
    // with its first property "name"; the caller writes the rest.
    pugi::xml_node appendComponent(const QString& name);

    // "page" + id + "_" + the type's name part + the first number from 1 that
    // no component's "name" holds; empty when no document is loaded.
    QString getNewComponentName(int pageId, const QString& sType);

private:
    void indexName(const std::string& name, int delta);
    void rebuildIndex();
    bool taken(const std::string& name);

    pugi::xml_document m_doc;
    std::unordered_map<std::string, int> m_names;
    // Per name prefix, a number below which every number is taken.
    std::unordered_map<std::string, int> m_firstFree;
    bool m_indexed = false;
};
