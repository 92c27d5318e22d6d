#include "business/PageXml.h"

#include <QFile>
#include <QSaveFile>
#include <cstring>

namespace pagexml {

namespace {

struct ByteWriter : pugi::xml_writer {
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};

bool forbidden(char32_t c)
{
    if (c < 0x20)
        return c != 0x09 && c != 0x0A && c != 0x0D;
    return c == 0xFFFE || c == 0xFFFF;
}

} // namespace

bool loadText(pugi::xml_document& doc, const QByteArray& text, QString* error)
{
    doc.reset();
    const pugi::xml_parse_result r = doc.load_buffer(text.constData(), size_t(text.size()), kParseFlags);
    if (r && doc.document_element())
        return true;
    if (error)
        *error = r ? QStringLiteral("no document element") : QString::fromUtf8(r.description());
    doc.reset();
    return false;
}

bool load(pugi::xml_document& doc, const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        doc.reset();
        if (error)
            *error = f.errorString();
        return false;
    }
    return loadText(doc, f.readAll(), error);
}

namespace {

QByteArray textOf(const pugi::xml_document& doc, unsigned flags)
{
    ByteWriter w;
    doc.save(w, "\t", pugi::format_default | pugi::format_skip_control_chars | flags, pugi::encoding_utf8);
    return w.out;
}

bool saveAs(const QByteArray& text, const QString& path, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0 || !f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace

QByteArray saveText(const pugi::xml_document& doc)
{
    return textOf(doc, 0);
}

bool save(const pugi::xml_document& doc, const QString& path, QString* error)
{
    return saveAs(saveText(doc), path, error);
}

bool saveRegistry(const pugi::xml_document& doc, const QString& path, QString* error)
{
    return saveAs(textOf(doc, pugi::format_no_empty_element_tags), path, error);
}

std::string xmlSafe(const QString& s)
{
    bool clean = true;
    for (const QChar c : s)
        if (forbidden(c.unicode())) {
            clean = false;
            break;
        }
    if (clean)
        return s.toStdString();
    QString kept;
    kept.reserve(s.size());
    for (const QChar c : s)
        if (!forbidden(c.unicode()))
            kept += c;
    return kept.toStdString();
}

bool isXmlName(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'
            || (c > 0x7F && c != 0xFFFE && c != 0xFFFF);
        const bool more = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!start && !(i > 0 && more))
            return false;
    }
    return true;
}

pugi::xml_node child(pugi::xml_node parent, const char* name)
{
    pugi::xml_node c = parent.child(name);
    return c ? c : append(parent, name);
}

pugi::xml_node append(pugi::xml_node parent, const char* name)
{
    pugi::xml_node first = parent.first_child();
    if (first && first.type() == pugi::node_pcdata && !first.next_sibling()) {
        const char* v = first.value();
        if (std::strspn(v, " \t\r\n") == std::strlen(v))
            parent.remove_child(first);
    }
    return parent.append_child(name);
}

static void replaceText(pugi::xml_node node, const char* utf8)
{
    for (pugi::xml_node c = node.first_child(); c;) {
        const pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            node.remove_child(c);
        c = next;
    }
    if (*utf8)
        node.append_child(pugi::node_pcdata).set_value(utf8);
}

void setText(pugi::xml_node node, const QString& value)
{
    replaceText(node, xmlSafe(value).c_str());
}

void setText(pugi::xml_node node, const char* utf8)
{
    replaceText(node, utf8);
}

QString text(pugi::xml_node node)
{
    return QString::fromUtf8(node.child_value());
}

int elementCount(pugi::xml_node parent)
{
    int n = 0;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element)
            ++n;
    return n;
}

} // namespace pagexml
