/*
 * Reads the style models under the root's Bootstrap element into maps of element name to text,
 * then answers lookups by position; after a failed load the list is empty.
 */
#include "business/ModelCatalog.h"

#include "business/PageXml.h"

bool ModelCatalog::load(const QString& path)
{
    m_models.clear();
    pugi::xml_document doc;
    if (!pagexml::load(doc, path))
        return false;
    for (pugi::xml_node model = doc.document_element().child("Bootstrap").first_child(); model;
         model = model.next_sibling()) {
        if (model.type() != pugi::node_element)
            continue;
        std::map<QString, QString> keys;
        // When an element name repeats, emplace keeps the first text.
        for (pugi::xml_node key = model.first_child(); key; key = key.next_sibling())
            if (key.type() == pugi::node_element)
                keys.emplace(QString::fromUtf8(key.name()), pagexml::text(key));
        // operator[] adds a missing key as empty text, which isPlainFileName refuses, so a model
        // lacking one of these is dropped and later models take lower positions.
        bool plain = true;
        for (const char* name : { "folder", "file", "preview" })
            plain = plain && isPlainFileName(keys[QString::fromLatin1(name)]);
        if (plain)
            m_models.push_back(std::move(keys));
    }
    return true;
}

QString ModelCatalog::value(int model, const QString& key) const
{
    if (model < 0 || model >= count())
        return QString();
    const auto& keys = m_models[std::size_t(model)];
    const auto it = keys.find(key);
    return it == keys.end() ? QString() : it->second;
}

// Only a whole integer counts: " 12 " gives 12, "12px" or a missing key 0.
int ModelCatalog::number(int model, const QString& key) const
{
    bool ok = false;
    const int n = value(model, key).trimmed().toInt(&ok);
    return ok ? n : 0;
}

int ModelCatalog::indexOfPreview(const QString& preview) const
{
    for (int i = 0; i < count(); ++i)
        if (value(i, QStringLiteral("preview")) == preview)
            return i;
    return -1;
}

// Two dots in a row are refused anywhere: a.b.png passes, a..png does not.
bool ModelCatalog::isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QLatin1String(".."));
}
