// Stored test records on the sheet when the table's codes changed since they
// were saved: nothing is lost, and codes that differ only in letter case keep
// their own values.
#include "mainwindow/GridPages.h"

#include <gtest/gtest.h>

using namespace gridpages;

namespace {

// Packs a sheet into one comparable text: row count, then cells as "col,row=value", then values
// without a column as "record:field=value", the three parts divided by bars.
QString placed(const TestDataSheet& s)
{
    QStringList cells;
    for (const TestDataCell& c : s.cells)
        cells << QStringLiteral("%1,%2=%3").arg(c.col).arg(c.row).arg(c.value);
    QStringList unshown;
    // The index in unshown is the record's number, counted from 0, so a leftover value stays tied
    // to its record.
    for (std::size_t r = 0; r < s.unshown.size(); ++r)
        for (const TestDataItem& item : s.unshown[r])
            unshown << QStringLiteral("%1:%2=%3").arg(r).arg(item.fieldName, item.value);
    return QString::number(s.rowCount) + '|' + cells.join(' ') + '|' + unshown.join(' ');
}

TEST(TestDataPlacementAfterRenames, EveryItemIsPlacedOrKeptWithItsRecord)
{
    using Items = std::vector<TestDataItem>;
    const struct {
        const char* what;
        QStringList codes;
        // The records come as one flat run; a second "id" begins the next one.
        Items items;
        const char* sheet;
    } cases[] = {
        { "renamed", { "id", "gender" }, { { "id", "1" }, { "sex", "m" }, { "id", "2" }, { "sex", "f" } },
            "4|1,2=1 1,3=2|0:sex=m 1:sex=f" },
        { "renamed in letter case", { "id", "SEX" }, { { "id", "1" }, { "sex", "m" } }, "3|1,2=1 2,2=m|" },
        { "beside a code in other letters", { "id", "user", "User" },
            { { "id", "1" }, { "user", "a" }, { "User", "b" }, { "id", "2" }, { "user", "c" },
                { "User", "d" } },
            "4|1,2=1 2,2=a 3,2=b 1,3=2 2,3=c 3,3=d|" },
        { "stored in other letters than both", { "id", "user", "User" }, { { "id", "1" }, { "USER", "a" } },
            "3|1,2=1 2,2=a|" },
        { "two items for one column", { "id", "user" }, { { "id", "1" }, { "user", "a" }, { "USER", "b" } },
            "3|1,2=1 2,2=a|0:USER=b" },
        { "non-ASCII", { "id", "性别" }, { { "id", "1" }, { "性别", "男" }, { "旧码", "x" } },
            "3|1,2=1 2,2=男|0:旧码=x" },
    };
    // In "renamed", two records give 4 rows, the first in row 2. "sex" matches no column and is
    // kept for records 0 and 1. An exact code wins over one in other letters, and a second item
    // for a filled column is kept unshown.
    for (const auto& c : cases)
        EXPECT_EQ(placed(placeTestData(c.codes, c.items)).toStdString(), c.sheet) << c.what;
}

} // namespace
