#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// The rules of the open-project list, without widgets.
namespace projectlist {

// Compares two cell texts ignoring the case of the Latin letters a to z only;
// every other character compares by its code. Negative, zero or positive.
int compareText(const QString& a, const QString& b);

// The order of `rows` (each the cells of one list row: caption first, then
// the sub-items) by column `column`, ascending or descending, as the indexes
// of the rows in their new order. Stable, so rows with equal cells keep their
// order.
std::vector<int> sortOrder(const std::vector<QStringList>& rows, int column, bool ascending);

} // namespace projectlist

// The start page and request-sender index read from the configuration file.
struct StartSettings {
    int lastTabIndex = 0;
    QString localPostip;
    int postipindex = 0;
};

// Reads "lasttab", "postip" and "postipindex" (raw texts, a missing key passed
// as its default: "0", empty, empty) in one guarded step: when "lasttab" or
// "postipindex" is not an integer the rest is skipped and the start page goes
// back to the first, keeping what was read before.
StartSettings readStartSettings(const QString& lasttab, const QString& postip, const QString& postipindex);
