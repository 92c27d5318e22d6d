/*
 * Moves XML between files and pugixml documents and offers small helpers for editing the tree.
 * Loading reads the whole file into bytes and parses them; a failure empties the document and
 * turns the parser's status and offset into a message for the user. Saving runs the other way: the
 * document is written to bytes in memory first, and only then is a file opened. The editing
 * helpers keep to the shape the parse flags give a tree, where blank text survives only as the
 * sole child of its parent.
 */
#include "business/PageXml.h"

#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cstring>

namespace pagexml {

namespace {

struct ByteWriter : pugi::xml_writer {
    // Grows with each call, since pugixml may deliver one document in several chunks, none of them
    // null-terminated.
    QByteArray out;
    void write(const void* data, size_t size) override
    {
        out.append(static_cast<const char*>(data), qsizetype(size));
    }
};

// Tested per UTF-16 unit: both halves of a surrogate pair pass, so characters beyond U+FFFF stay
// whole.
bool forbidden(char32_t c)
{
    if (c < 0x20)
        return c != 0x09 && c != 0x0A && c != 0x0D;
    return c == 0xFFFE || c == 0xFFFF;
}

// What the parser found wrong, in the words the program shows the user.
QString parseFault(pugi::xml_parse_status status)
{
    switch (status) {
    case pugi::status_out_of_memory: return QStringLiteral("内存不足");
    case pugi::status_unrecognized_tag: return QStringLiteral("无法识别的标记");
    case pugi::status_bad_pi: return QStringLiteral("声明或处理指令格式错误");
    case pugi::status_bad_comment: return QStringLiteral("注释格式错误");
    case pugi::status_bad_cdata: return QStringLiteral("CDATA段格式错误");
    case pugi::status_bad_doctype: return QStringLiteral("文档类型声明格式错误");
    case pugi::status_bad_pcdata: return QStringLiteral("文本格式错误");
    case pugi::status_bad_start_element: return QStringLiteral("开始标记格式错误");
    case pugi::status_bad_attribute: return QStringLiteral("属性格式错误");
    case pugi::status_bad_end_element: return QStringLiteral("结束标记格式错误");
    case pugi::status_end_element_mismatch: return QStringLiteral("结束标记与开始标记不一致");
    default: return QStringLiteral("不是有效的XML");
    }
}

} // namespace

bool loadText(pugi::xml_document& doc, const QByteArray& text, QString* error)
{
    doc.reset();
    const pugi::xml_parse_result r = doc.load_buffer(text.constData(), size_t(text.size()), kParseFlags);
    if (r && doc.document_element())
        return true;
    if (error) {
        // The line the parser stopped on, counted from 1.
        const qsizetype at = std::clamp<qsizetype>(qsizetype(r.offset), 0, text.size());
        const qsizetype line = text.left(at).count('\n') + 1;
        // Must come first, because the parser reports blank input as lacking a root element too.
        if (text.trimmed().isEmpty())
            *error = QStringLiteral("文件是空的");
        else if (r || r.status == pugi::status_no_document_element)
            *error = QStringLiteral("没有根元素");
        else if (at >= text.size()
            || (r.status == pugi::status_end_element_mismatch && text.mid(at - 2, 2) != "</"))
            // The text ended with elements still open.
            *error = QStringLiteral("第%1行：文件不完整，缺少结束标记").arg(line);
        else
            *error = QStringLiteral("第%1行：%2").arg(line).arg(parseFault(r.status));
    }
    // A failed parse can leave the nodes read so far in the tree, and callers rely on an empty
    // document.
    doc.reset();
    return false;
}

QString readFault(const QFile& file)
{
    return file.exists() ? QStringLiteral("无法打开文件") : QStringLiteral("文件不存在");
}

QString writeFault(const QFileDevice& file)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError: return QStringLiteral("没有写入权限");
    case QFileDevice::ResourceError: return QStringLiteral("磁盘空间不足");
    default: return QStringLiteral("无法写入文件");
    }
}

bool load(pugi::xml_document& doc, const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // loadText is not reached on this path, so the old content has to be dropped here.
        doc.reset();
        if (error)
            *error = readFault(f);
        return false;
    }
    return loadText(doc, f.readAll(), error);
}

namespace {

QByteArray textOf(const pugi::xml_document& doc, unsigned flags)
{
    ByteWriter w;
    // A declaration loaded from the file is a node of its own and is written back once; pugixml
    // adds one only when the document has none. Control characters in values are left out instead
    // of being written as references.
    doc.save(w, "\t", pugi::format_default | pugi::format_skip_control_chars | flags, pugi::encoding_utf8);
    return w.out;
}

bool saveAs(const QByteArray& text, const QString& path, QString* error)
{
    QSaveFile f(path);
    // QSaveFile writes to a temporary file and replaces the target in commit, so a failure in any
    // of the three steps leaves the previous file as it was.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) < 0 || !f.commit()) {
        if (error)
            *error = writeFault(f);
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
    // The usual case converts directly; only a string with a forbidden character pays for the
    // filtered copy, which turns "a", U+0001, "b" into "ab".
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
        // Allowed from the second character on: "a1" passes, "1a" fails at index 0. A colon is in
        // neither set, so prefixed names are refused.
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
    // Only a sole text child can be such a leftover, because the parse flags drop blank text that
    // has siblings. Text with any other character is kept.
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
        // Fetched before the removal, which destroys the node and its link to the next one.
        const pugi::xml_node next = c.next_sibling();
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            node.remove_child(c);
        c = next;
    }
    // Empty text adds no node, so the element ends up without text. Otherwise the new text goes
    // behind child elements and comments, which the loop leaves in place.
    if (*utf8)
        node.append_child(pugi::node_pcdata).set_value(utf8);
}

void setText(pugi::xml_node node, const QString& value)
{
    replaceText(node, xmlSafe(value).c_str());
}

// Takes the bytes as they are, without the xmlSafe filter of the other overload; the pointer must
// not be null.
void setText(pugi::xml_node node, const char* utf8)
{
    replaceText(node, utf8);
}

QString text(pugi::xml_node node)
{
    // Gives the first text or CDATA child only, and an empty string when there is none.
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
