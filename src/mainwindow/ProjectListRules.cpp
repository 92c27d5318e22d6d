/*
 * Orders the rows of a project list by one column and parses the settings read at start. sortOrder
 * works on row indexes and leaves the rows alone, and compareText decides each pair.
 */
#include "mainwindow/ProjectListRules.h"

#include <algorithm>

namespace projectlist {
namespace {
char16_t foldLatin(char16_t c)
{
    // Folding up, not down, puts '_' after the letters.
    return (c >= u'a' && c <= u'z') ? char16_t(c - u'a' + u'A') : c;
}
} // namespace

int compareText(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = foldLatin(a.at(i).unicode());
        const char16_t y = foldLatin(b.at(i).unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

std::vector<int> sortOrder(const std::vector<QStringList>& rows, int column, bool ascending)
{
    // A row shorter than the sorted column counts as having an empty cell, which sorts first when
    // ascending.
    auto cell = [&](int i) { return column < rows[i].size() ? rows[i].at(column) : QString(); };
    std::vector<int> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        const int c = compareText(cell(x), cell(y));
        // Descending swaps the test instead of reversing the result, so equal rows keep their
        // order both ways.
        return ascending ? c < 0 : c > 0;
    });
    return order;
}

} // namespace projectlist

StartSettings readStartSettings(const QString& lasttab, const QString& postip, const QString& postipindex)
{
    StartSettings s;
    bool ok = false;
    const int tab = lasttab.trimmed().toInt(&ok);
    if (!ok)
        return s;
    s.lastTabIndex = tab;
    s.localPostip = postip;
    const int index = postipindex.trimmed().toInt(&ok);
    if (!ok) {
        s.lastTabIndex = 0;
        return s;
    }
    s.postipindex = index;
    return s;
}
