/*
 * Checks how component names are built from a page id and a type name, how a page keeps its
 * nameList and componet lists in step, and how XML text is read and written. The fixture turns tag
 * and name pairs into a small page, which the tests change through `page()` or `gen` and read back
 * as flat lists of lines. `gen` picks a name from what the page holds at that moment, so the order
 * of adding, renaming and removing within a test decides the expected numbers.
 */
#include "business/PageTestSupport.h"

#include <QTemporaryDir>

using namespace pagetest;

namespace {

class PageNaming : public PageTest {
protected:
    // A page whose components carry the given names (tag = name unless given).
    void loadComponents(std::initializer_list<std::pair<const char*, const char*>> tagAndName)
    {
        // Both lists take the second string, so they start out paired even where the tag differs
        // from the name. The strings go in unescaped and must not contain markup characters.
        QByteArray xml = "<page><nameList>";
        for (const auto& c : tagAndName)
            xml += QByteArray("<name>") + c.second + "</name>";
        xml += "</nameList><componet>";
        for (const auto& c : tagAndName)
            xml += QByteArray("<") + c.first + "><name>" + c.second + "</name><type>T</type></" + c.first
                + ">";
        xml += "</componet></page>";
        ASSERT_TRUE(page().loadText(xml));
    }
};

} // namespace

TEST(ComponentTypeToName, NamePartsOfTheKnownTypes)
{
    // A known type drops its T and gets a lower-case j, except TJCallout, which keeps its J as
    // well. The match is exact: other letter case, a trailing blank or a further digit as in
    // TJFramesetOther10 gives an empty string, not a derived name.
    const std::pair<const char*, const char*> cases[]
        = { { "TJButton", "jButton" }, { "TJCallout", "jJCallout" },
              { "TJFramesetOther3", "jFramesetOther3" }, { "TJFramesetOther9", "jFramesetOther9" },
              { "TJFramesetTopCenterBottom", "jFramesetTopCenterBottom" }, { "TJLinkAarrow", "jLinkAarrow" },
              { "TJMutiText", "jMutiText" }, { "TJDataGrid", "jDataGrid" }, { "tjbutton", "" },
              { "TJButton ", "" }, { "TJFramesetOther10", "" }, { "TJ", "" }, { "", "" } };
    for (const auto& c : cases)
        EXPECT_EQ(componentTypeToName(QString::fromUtf8(c.first)), QString::fromUtf8(c.second)) << c.first;
}

TEST_F(PageNaming, NewNamesTakeTheFirstFreeNumber)
{
    const int id = 1815123456;
    EXPECT_EQ(gen.getNewComponentName(id, "TJButton"), "page1815123456_jButton1");

    loadComponents({ { "page1815123456_jPanel1", "page1815123456_jPanel1" },
        { "page1815123456_jPanel3", "page1815123456_jPanel3" },
        // judged by its "name" text, not by its tag
        { "page1815123456_jPanel2x", "page1815123456_jPanel4" }, { "page1815123456_jPanel5", "other" },
        // letter case counts
        { "page1815123456_jpanel2", "page1815123456_jpanel2" } });
    // The names hold 1, 3 and 4; number 2 occurs only in lower case and 5 only as a tag, so the
    // first gap is 2.
    EXPECT_EQ(gen.getNewComponentName(id, "TJPanel"), "page1815123456_jPanel2");
    // Asking for a name reserves nothing. This call gets jPanel2 once more, and only adding the
    // component takes it.
    gen.add_Panel(
        gen.getNewComponentName(id, "TJPanel"), "p", "默认", "no", 5, 5, 1, 1, {}, "1", "left", {}, {}, {});
    EXPECT_EQ(gen.getNewComponentName(id, "TJPanel"), "page1815123456_jPanel5");

    // A freed number is handed out again.
    page().removeIf(
        [](pugi::xml_node c) { return PageDocument::property(c, "name") == "page1815123456_jPanel1"; });
    EXPECT_EQ(gen.getNewComponentName(id, "TJPanel"), "page1815123456_jPanel1");

    // A renamed component frees its name and takes the new one.
    page().setProperty(
        QStringLiteral("page1815123456_jPanel3"), "name", QStringLiteral("page1815123456_jPanel1"));
    // After the rename 1, 2 and 4 are taken and 3 is free, so this panel becomes jPanel3.
    gen.add_Panel(
        gen.getNewComponentName(id, "TJPanel"), "p", "默认", "no", 5, 5, 1, 1, {}, "1", "left", {}, {}, {});
    // Names come in document order: the renamed panel keeps its place in front and the added ones
    // follow at the end. The filter is case-sensitive, so jpanel2 drops out.
    EXPECT_EQ(names().filter("jPanel"),
        (QStringList { "page1815123456_jPanel1", "page1815123456_jPanel4", "page1815123456_jPanel2",
            "page1815123456_jPanel3" }));

    EXPECT_EQ(gen.getNewComponentName(id, "TJCallout"), "page1815123456_jJCallout1");
    gen.add_Label(gen.getNewComponentName(id, "TJCallout"), "p", "s", "no", "t", 1, 1, 1, 1, {});
    EXPECT_EQ(gen.getNewComponentName(id, "TJCallout"), "page1815123456_jJCallout2");
    // An unknown type has an empty name part.
    EXPECT_EQ(gen.getNewComponentName(id, "TJNothing"), "page1815123456_1");

    // Without a document no name is produced.
    page().clear();
    // QString treats a null and an empty string as equal, so either would pass here.
    EXPECT_EQ(gen.getNewComponentName(id, "TJPanel"), QString());
}

TEST_F(PageNaming, RemovingAnIndexKeepsTheListsPaired)
{
    loadComponents(
        { { "c0", "c0" }, { "c1", "c1" }, { "c2", "c2" }, { "c3", "c3" }, { "c4", "c4" }, { "c5", "c5" } });
    // Indices start at 0, so 3 is c3. The entry at the same index must leave nameList too, because
    // the two lists are matched by position.
    page().removeAt(3);
    EXPECT_EQ(nameListTexts(), (QStringList { "c0", "c1", "c2", "c4", "c5" }));
    EXPECT_EQ(names(), nameListTexts());
    page().removeAt(7); // beyond the end: nothing
    EXPECT_EQ(page().componentCount(), 5);

    // Several removals in one backward scan.
    EXPECT_EQ(page().removeIf([](pugi::xml_node c) {
        // Going backward keeps the indices still to be visited valid: taking out c4 at index 3
        // does not move c0 at index 0.
        const QString n = PageDocument::property(c, "name");
        return n == "c0" || n == "c4";
    }),
        2);
    EXPECT_EQ(nameListTexts(), (QStringList { "c1", "c2", "c5" }));
    EXPECT_EQ(names(), nameListTexts());
}

TEST_F(PageNaming, LookUpNeverCreatesAComponentButSettingCreatesAProperty)
{
    loadComponents({ { "c0", "page1_jButton1" } });
    // No component has this name, so the call changes nothing; it does not add one.
    page().setProperty(QStringLiteral("page1_jButton9"), "text", QStringLiteral("x"));
    EXPECT_EQ(page().componentCount(), 1);
    EXPECT_FALSE(page().findByName(QStringLiteral("page1_jButton9")));

    // The type element exists and is overwritten in place, while text is missing and gets
    // appended, hence the order in the dump.
    page().setProperty(QStringLiteral("page1_jButton1"), "type", QStringLiteral("TJButton"));
    page().setProperty(QStringLiteral("page1_jButton1"), "text", QStringLiteral("保存"));
    EXPECT_EQ(dump(component("page1_jButton1")),
        (QStringList { "c0", "name = page1_jButton1", "type = TJButton", "text = 保存" }));

    // nameList and componet are created when the page lacks them.
    ASSERT_TRUE(page().loadText("<root/>"));
    // Called only for the side effect of creating the element.
    page().nameList();
    page().componet();
    EXPECT_EQ(dump(page().root()), (QStringList { "root", "nameList", "componet" }));
}

TEST_F(PageNaming, ReadingAMissingPropertyCreatesItEmptyAtTheEnd)
{
    loadComponents({ { "c0", "page1_jLabel1" }, { "c1", "page1_jButton1" } });
    const pugi::xml_node label = component("page1_jLabel1");
    // A read can change the page: the missing element is added, so a saved page may differ after
    // mere look-ups.
    EXPECT_EQ(PageDocument::property(label, "text"), QString());
    EXPECT_EQ(PageDocument::property(label, "type"), QStringLiteral("T"));
    // Read again: no second element.
    EXPECT_EQ(PageDocument::property(label, "text"), QString());
    EXPECT_EQ(dump(label), (QStringList { "c0", "name = page1_jLabel1", "type = T", "text" }));
    EXPECT_EQ(dump(component("page1_jButton1")), (QStringList { "c1", "name = page1_jButton1", "type = T" }));
    EXPECT_EQ(page().componentCount(), 2);
    // No component, nothing to create.
    EXPECT_EQ(PageDocument::property(page().findByName(QStringLiteral("page1_jLabel9")), "text"), QString());
    EXPECT_EQ(page().componentCount(), 2);
}

TEST_F(PageNaming, OnlyXmlNamesBecomeComponents)
{
    // Component names become element tags, so anything that is not a valid XML name is refused:
    // empty, starting with a digit or hyphen, or holding a blank, control character or slash.
    for (const char* bad : { "", "1page", "page 1", "page\x01", "-a", "a/b" })
        EXPECT_FALSE(page().appendComponent(QString::fromUtf8(bad))) << bad;
    // A refused name must leave no entry in either list, or they would no longer pair up.
    EXPECT_EQ(page().componentCount(), 0);
    EXPECT_EQ(nameListTexts(), QStringList());
    for (const char* good : { "page1_jButton1", "_a-1.b", "页面1" })
        EXPECT_TRUE(page().appendComponent(QString::fromUtf8(good))) << good;
    EXPECT_EQ(names(), (QStringList { "page1_jButton1", "_a-1.b", "页面1" }));
    // The accepted names have to survive a save and a fresh parse.
    EXPECT_TRUE(PageDocument().loadText(pagexml::saveText(page().xml())));
}

TEST(PageXml, LoadKeepsBlankValuesAndSavesTabIndentedUtf8)
{
    pugi::xml_document doc;
    ASSERT_TRUE(pagexml::loadText(doc,
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<page>\r\n  <a> </a>\r\n  <b>\r\n    <tr "
        "z=\"1\" a=\"2\"/>\r\n  "
        "</b>\r\n  <c>名</c>\r\n</page>\r\n"));
    // The single blank in `a` is a value and stays, whereas the line breaks and indentation
    // between elements are dropped. Attributes keep their source order, z before a.
    EXPECT_EQ(
        dump(doc.document_element()), (QStringList { "page", "a =  ", "b", "b/tr @z=1 @a=2", "c = 名" }));
    // The byte-order mark and CR LF breaks of the input do not come back: output has LF, one tab
    // per level and a declaration.
    const QByteArray saved = pagexml::saveText(doc);
    EXPECT_EQ(saved,
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<page>\n\t<a> </a>\n\t<b>\n\t\t<tr z=\"1\" "
                   "a=\"2\" />\n"
                   "\t</b>\n\t<c>名</c>\n</page>\n"));

    // Appending under an element that held only blanks keeps it free of mixed content.
    ASSERT_TRUE(pagexml::loadText(doc, "<page><componet>\n\t</componet></page>"));
    pagexml::append(pagexml::child(doc.document_element(), "componet"), "x");
    EXPECT_EQ(dump(doc.document_element()), (QStringList { "page", "componet", "componet/x" }));

    QString error;
    EXPECT_FALSE(pagexml::loadText(doc, "<page><a></page>", &error));
    EXPECT_FALSE(error.isEmpty());
    // A failed parse leaves the document without a root, so the page loaded before it is gone.
    EXPECT_FALSE(doc.document_element());

    QTemporaryDir dir;
    EXPECT_FALSE(pagexml::load(doc, dir.filePath("missing.xml"), &error));
    // Saving does not create the folders on the way to the file.
    EXPECT_FALSE(pagexml::save(doc, dir.filePath("no/such/folder.xml"), &error));
}
