#pragma once

#include "business/PageGenerator.h"
#include "business/PageXml.h"
#include "common/TestSupport.h"
#include "platform/HttpTransport.h"
#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>

namespace pagetest {

using Json = nlohmann::ordered_json;

// The canonical dump of an element: one line per element of its subtree, its
// path ('/'-joined tags, relative to the dumped element, which shows as its
// tag), then each attribute as " @name=value" in document order, then
// " = text" when it has text.
inline void dumpInto(pugi::xml_node node, const QString& path, QStringList& out)
{
    QString line = path;
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        line += QStringLiteral(" @%1=%2").arg(QString::fromUtf8(a.name()), QString::fromUtf8(a.value()));
    const QString text = QString::fromUtf8(node.child_value());
    if (!text.isEmpty())
        line += QStringLiteral(" = ") + text;
    out << line;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) {
            const QString tag = QString::fromUtf8(c.name());
            dumpInto(c, path.isEmpty() ? tag : path + QLatin1Char('/') + tag, out);
        }
}

inline QStringList dump(pugi::xml_node node)
{
    QStringList out;
    dumpInto(node, QString(), out);
    out[0] = QString::fromUtf8(node.name()) + out[0];
    return out;
}

// The lines of a golden file under tests/data, without blank lines and
// "#" comments.
inline QStringList golden(const QString& relative)
{
    QFile f(testsupport::dataDir() + QLatin1Char('/') + relative);
    if (!f.open(QIODevice::ReadOnly))
        return { QStringLiteral("<missing golden %1>").arg(relative) };
    QStringList out;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString l = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        if (!l.isEmpty() && !l.startsWith(QLatin1Char('#')))
            out << l;
    }
    return out;
}

struct FieldSpec {
    const char* name;
    const char* source = "";
    const char* isfilter = "N";
};

// A field list reply as the service sends it: names percent-encoded.
inline Json fieldList(std::initializer_list<FieldSpec> fields)
{
    TFormFunction f;
    Json data = Json::array();
    for (const FieldSpec& s : fields)
        data.push_back({ { "fieldid", "1" }, { "code", "c" },
            { "name", f.encodeChineseStr(QString::fromUtf8(s.name)).toStdString() },
            { "isfilter", s.isfilter }, { "dictionarycode", s.source } });
    return Json { { "code", "ok" }, { "type", "1" }, { "functionname", "x" }, { "data", data } };
}

// `n` plain fields named f1, f2, ...
inline Json plainFields(int n)
{
    Json data = Json::array();
    for (int i = 1; i <= n; ++i)
        data.push_back(
            { { "name", "f" + std::to_string(i) }, { "dictionarycode", "" }, { "isfilter", "N" } });
    return Json { { "code", "ok" }, { "data", data } };
}

// A generator on a workspace whose service client talks to a recording
// transport, with an empty page loaded.
class PageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ws.gTarnwickServer = QStringLiteral("http://pj:3/tarnwick/");
        ws.gToken = QStringLiteral("TK");
        ws.gUserId = QStringLiteral("u9");
        HttpTransport::setInstance(&transport);
        ASSERT_TRUE(gen.XMLDocumentPage->loadText("<page><nameList/><componet/></page>"));
    }
    void TearDown() override { HttpTransport::setInstance(nullptr); }

    PageDocument& page() { return *gen.XMLDocumentPage; }
    pugi::xml_node component(const char* name) { return page().findByName(QString::fromUtf8(name)); }
    QString prop(const char* name, const char* property)
    {
        return PageDocument::property(component(name), property);
    }
    // The "name" of every component in order.
    QStringList names()
    {
        QStringList out;
        page().forEachComponent([&out](pugi::xml_node c) {
            out << PageDocument::property(c, "name");
            return true;
        });
        return out;
    }
    // nameList's texts in order.
    QStringList nameListTexts()
    {
        QStringList out;
        for (pugi::xml_node n = page().root().child("nameList").first_child(); n; n = n.next_sibling())
            out << QString::fromUtf8(n.child_value());
        return out;
    }
    // Components whose parent is `parent`, as "name type" lines.
    QStringList childrenOf(const QString& parent)
    {
        QStringList out;
        page().forEachComponent([&](pugi::xml_node c) {
            if (PageDocument::property(c, "pareant") == parent)
                out << PageDocument::property(c, "name");
            return true;
        });
        return out;
    }
    // One line per component: name type pareant left,top widthxheight, then
    // the grid share, the alignment, the style and the text or placeholder.
    QStringList outline()
    {
        QStringList out;
        page().forEachComponent([&out](pugi::xml_node c) {
            const auto p = [&c](const char* n) { return PageDocument::property(c, n); };
            QString line
                = QStringLiteral("%1 %2 %3 %4,%5 %6x%7")
                      .arg(p("name"), p("type"), p("pareant"), p("left"), p("top"), p("width"), p("height"));
            for (const char* n : { "gridWidthPc", "alignment", "style" })
                line += QLatin1Char(' ') + p(n);
            const QString text = p("type") == QLatin1String("TJEdit") ? p("placeholder") : p("text");
            if (!text.isEmpty())
                line += QLatin1Char(' ') + text;
            out << line;
            return true;
        });
        return out;
    }
    void answer(const Json& reply) { transport.reply(QByteArray::fromStdString(reply.dump())); }
    void answerFailure() { transport.replies.push_back(HttpResponse {}); }

    testsupport::ScopedUserSettings settings;
    RecordingTransport transport;
    Workspace ws;
    TFormHttp http { ws };
    PageGenerator gen { ws, http };
};

} // namespace pagetest
