// Which item a document page's file belongs to, and where the editor of the
// selected item starts.
#include "mainwindow/DocumentPages.h"

#include <gtest/gtest.h>

using docpages::EditStart;
using docpages::Load;
using docpages::PageDocument;

// A key is the space, a slash and the note id, so an empty space still leaves the slash: "/601".
// The second argument does not show in the key.
TEST(DocumentPagesRules, KeysNameDocumentsWithinTheirSpace)
{
    EXPECT_EQ(docpages::itemKey(true, 4, 601, QString()), "/601");
    EXPECT_EQ(docpages::itemKey(true, 5, 701, "p1"), "p1/701");
    // The same note id in another space is another item.
    EXPECT_NE(docpages::itemKey(true, 5, 701, "p1"), docpages::itemKey(true, 5, 701, "pm000000000000000001"));
    // A zero id, or false as the first argument, gives the empty key, which the tables below use
    // for a selected folder.
    EXPECT_EQ(docpages::itemKey(true, 0, 61, QString()), "");
    EXPECT_EQ(docpages::itemKey(false, 4, 601, QString()), "");
}

TEST(DocumentPagesRules, ThePageKeepsItsDocumentOnlyWhileItsItemIsSelected)
{
    struct Case {
        const char* name;
        PageDocument page;
        const char* selection;
        bool keeps;
        bool keyLoads; // a key that moved without a load of its own loads
    } cases[] = {
        { "same item, shown", { "/601", Load::Shown }, "/601", true, false },
        { "another item", { "/601", Load::Shown }, "/602", false, true },
        { "a folder", { "/601", Load::Shown }, "", false, false },
        { "same item, not loaded yet", { "/602", Load::None }, "/602", true, true },
        { "same item, load failed", { "/602", Load::Failed }, "/602", true, false },
        { "nothing shown, a folder", { "", Load::None }, "", false, false },
    };
    // Keeping and loading are separate answers. Load::None under the selected key gives both,
    // since the page is on the right item but has nothing yet. Load::Failed keeps without asking
    // again, so a failure does not start a load by itself. An empty selection gives neither, even
    // when the page's key is empty too.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(docpages::keepsOnSelection(c.page, QString::fromLatin1(c.selection)), c.keeps);
        EXPECT_EQ(docpages::needsLoad(c.page, QString::fromLatin1(c.selection)), c.keyLoads);
    }
}

TEST(DocumentPagesRules, TheEditorStartsOnlyFromItsOwnItemsDocument)
{
    struct Case {
        const char* name;
        PageDocument page;
        const char* selection;
        bool hasFile;
        EditStart first; // before any load for the editor
        EditStart afterLoad; // when the item was just loaded
    } cases[] = {
        { "own document shown", { "/601", Load::Shown }, "/601", true, EditStart::File, EditStart::File },
        { "another item's document", { "/601", Load::Shown }, "/602", true, EditStart::LoadFirst,
            EditStart::Refuse },
        { "selection moved without a load", { "/602", Load::None }, "/602", false, EditStart::LoadFirst,
            EditStart::Refuse },
        { "no document yet", { "/604", Load::NoContent }, "/604", false, EditStart::Empty, EditStart::Empty },
        { "another item without a document", { "/604", Load::NoContent }, "/601", false, EditStart::LoadFirst,
            EditStart::Refuse },
        { "download failed", { "/601", Load::Failed }, "/601", false, EditStart::LoadFirst,
            EditStart::Refuse },
        { "older format", { "/603", Load::OlderFormat }, "/603", false, EditStart::LoadFirst,
            EditStart::Refuse },
        { "folder selected", { "", Load::None }, "", false, EditStart::Refuse, EditStart::Refuse },
    };
    // The key counts before the file: with "/601" shown and "/602" selected, hasFile is true and
    // the answer is still LoadFirst, or the editor would open another item's text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString key = QString::fromLatin1(c.selection);
        EXPECT_EQ(docpages::editStart(c.page, key, c.hasFile, false), c.first);
        // After a load, every LoadFirst of the table becomes Refuse, so a load that did not help
        // is not asked for again.
        EXPECT_EQ(docpages::editStart(c.page, key, c.hasFile, true), c.afterLoad);
    }
}
