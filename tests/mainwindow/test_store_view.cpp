// The test service's answer to the diagram's field list: every field of every
// table of one database, each carrying its table's id.
#include "MainWindowFixture.h"

#include <nlohmann/json.hpp>

namespace {

using testservice::Listener;

class StoreViewTest : public MainWindowTest {};

TEST_F(StoreViewTest, ViewListGivesTheFieldsOfEveryTableOfTheDatabaseWithTheirTableIds)
{
    TFormMain& w = openDemoProject();
    ASSERT_EQ(FormHttp->ViewList(QStringLiteral("11")), QStringLiteral("ok"));
    ASSERT_TRUE(w.gJsonView && (*w.gJsonView)["data"].is_array());
    QStringList seen;
    for (const auto& row : (*w.gJsonView)["data"])
        seen << QString::fromStdString(row["tableid"].get<std::string>() + ":" + row["code"].get<std::string>());
    // Tables 101 to 103 belong to database 11; 104 to database 12.
    EXPECT_TRUE(seen.contains(QStringLiteral("101:id"))) << seen.join(QLatin1Char(' ')).toStdString();
    for (const QString& s : seen)
        EXPECT_FALSE(s.startsWith(QLatin1String("104:"))) << s.toStdString();
    EXPECT_EQ((*w.gJsonView)["data"][0].begin().key(), "tableid");

    ASSERT_EQ(FormHttp->ViewList(QStringLiteral("99")), QStringLiteral("ok"));
    EXPECT_TRUE((*w.gJsonView)["data"].empty());
}

} // namespace
