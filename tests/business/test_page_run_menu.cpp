// The menu page the user arranged in the page designer, met by the next page
// run: the run finds its own items wherever they stand, adds only those that
// are missing and writes no text into an item it did not make.
#include "CreatePageFixture.h"

#include <QComboBox>
#include <QRadioButton>

#include <functional>

namespace createpagetest {

namespace {

const char* const kValueLists[]
    = { "treeId", "treeLinkId", "treeTargetId", "treeActionId", "icon", "badge", "buttonColor", "isTitle" };

class ArrangedMenu : public CreatePage {
protected:
    QString menuFile() const { return project() + QStringLiteral("/pages/page6666.xml"); }

    // Changes the menu as the page designer would and saves it.
    void editMenu(const std::function<void(pugi::xml_node tree)>& edit)
    {
        PageDocument menu;
        ASSERT_TRUE(menu.load(menuFile()));
        edit(menu.findByName(QStringLiteral("page6666_jMenuV1")).child("tree"));
        ASSERT_TRUE(menu.save(menuFile()));
    }

    static pugi::xml_node item(pugi::xml_node tree, const QString& id)
    {
        for (pugi::xml_node n = tree.child("treeview").child("treenode"); n; n = n.next_sibling("treenode"))
            if (pagexml::text(n.child("id")) == id)
                return n;
        ADD_FAILURE() << "no menu item " << id.toStdString();
        return {};
    }

    // The user's own folder item: no link, in every list.
    static void addFolder(pugi::xml_node tree, const QString& id, const QString& name, const QString& parent)
    {
        pugi::xml_node node = tree.child("treeview").append_child("treenode");
        pagexml::setText(node.append_child("id"), id);
        pagexml::setText(node.append_child("name"), name);
        pagexml::setText(node.append_child("pareantId"), parent);
        for (const char* list : kValueLists)
            pagexml::setText(
                tree.child(list).append_child("id"), list == std::string("treeId") ? id : QString());
    }

    static void removeItem(pugi::xml_node tree, const QString& id)
    {
        int position = 0;
        for (pugi::xml_node n = tree.child("treeId").child("id"); n; n = n.next_sibling("id"), ++position)
            if (pagexml::text(n) == id)
                break;
        for (const char* list : kValueLists) {
            pugi::xml_node n = tree.child(list).child("id");
            for (int i = 0; i < position && n; ++i)
                n = n.next_sibling("id");
            tree.child(list).remove_child(n);
        }
        tree.child("treeview").remove_child(item(tree, id));
    }

    void runChoice(const char* name)
    {
        dialogs.clear();
        open(twoModules());
        choose(QLatin1String(name));
        run();
        EXPECT_EQ(dialogs.texts(), QStringList({ done() })) << name;
    }
};

} // namespace

TEST_F(ArrangedMenu, TheNextRunKeepsWhatTheUserArrangedAndRestoresOnlyWhatIsGone)
{
    // 销售管理 (M1) with 销售单 (F1) and 盘点 (F2): items 3, 4 and 5 ahead
    // of the template's 首页 and 关于.
    const struct {
        const char* what;
        std::function<void(pugi::xml_node)> edit;
        // The menu after the edit and after the next run of the module.
        QStringList edited, after;
    } cases[] = {
        { "module moved two folders deep",
            [](pugi::xml_node tree) {
                addFolder(tree, "20", QStringLiteral("业务"), "0");
                addFolder(tree, "21", QStringLiteral("门店"), "20");
                pagexml::setText(item(tree, "3").child("pareantId"), "21");
            },
            { "3 M1 21", "4 F1 3", "5 F2 3", QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0"),
                QStringLiteral("20 业务 0"), QStringLiteral("21 门店 20") },
            {} },
        { "module and function renamed, a function moved into a folder of the user's",
            [](pugi::xml_node tree) {
                pagexml::setText(item(tree, "3").child("name"), QStringLiteral("销售"));
                pagexml::setText(item(tree, "4").child("name"), QStringLiteral("开单"));
                addFolder(tree, "20", QStringLiteral("常用"), "0");
                pagexml::setText(item(tree, "5").child("pareantId"), "20");
            },
            { QStringLiteral("3 销售 0"), QStringLiteral("4 开单 3"), "5 F2 20", QStringLiteral("1 首页 0"),
                QStringLiteral("2 关于 0"), QStringLiteral("20 常用 0") },
            {} },
        { "a function deleted", [](pugi::xml_node tree) { removeItem(tree, "5"); },
            { "3 M1 0", "4 F1 3", QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") },
            { "3 M1 0", "4 F1 3", "5 F2 3", QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") } },
        { "the module deleted, its functions left", [](pugi::xml_node tree) { removeItem(tree, "3"); },
            { "4 F1 3", "5 F2 3", QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") },
            { "4 F1 6", "5 F2 6", "6 M1 0", QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshProject();
        runChoice("M1");
        ASSERT_EQ(menuItems(page(6666)),
            QStringList(
                { "3 M1 0", "4 F1 3", "5 F2 3", QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") }));
        editMenu(c.edit);
        ASSERT_EQ(menuItems(page(6666)), c.edited);
        const QStringList after = c.after.isEmpty() ? c.edited : c.after;
        // The module again, then one of its functions: the same menu each
        // time.
        runChoice("M1");
        EXPECT_EQ(menuItems(page(6666)), after);
        runChoice("F2");
        EXPECT_EQ(menuItems(page(6666)), after);
    }
}

TEST_F(ArrangedMenu, ACombinedPageKeepsItsNameAndItsItemsTextWhateverTheOrderOfItsFunctions)
{
    runPair("F1", "F2");
    const QString id = pageTree(mainXml()).last().section(' ', 0, 0);
    ASSERT_EQ(pageTree(mainXml()).last(), id + " F1 0");
    ASSERT_EQ(menuItems(page(6666)).value(0), QStringLiteral("3 F1 0"));
    // The user names the page's item.
    editMenu([](pugi::xml_node tree) {
        pagexml::setText(item(tree, "3").child("name"), QStringLiteral("销售与盘点"));
    });

    runPair("F2", "F1");
    EXPECT_EQ(pageTree(mainXml()).mid(3), QStringList({ id + " F1 0" }));
    EXPECT_EQ(menuItems(page(6666)),
        QStringList(
            { QStringLiteral("3 销售与盘点 0"), QStringLiteral("1 首页 0"), QStringLiteral("2 关于 0") }));
    EXPECT_EQ(menuLinks(page(6666)).value(2), "3->" + id);
    // The page itself follows the order chosen.
    const PageDocument again = page(id.toInt());
    EXPECT_EQ(PageDocument::property(again.findByName(QStringLiteral("page%1_jLabel1").arg(id)), "text"),
        QStringLiteral("F2"));
}

} // namespace createpagetest
