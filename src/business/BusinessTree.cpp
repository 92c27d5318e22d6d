/*
 * Reads a text listing of id, name and level lines into a flat node list, and decides where a
 * dragged tree node may land. Parsing links a node to its parent by index, so a parent comes
 * before its children in the result. For a drop, businessDropType turns the pointer position into
 * a word and businessDropAllowed judges that word against the two nodes, taking their levels from
 * the node image.
 */
#include "business/BusinessTree.h"

#include "controls/ProjectTree.h"
#include "platform/Trim.h"
#include "service/UnitFunction.h"

#include <QRegularExpression>
#include <QTreeWidgetItem>
#include <cmath>

namespace {

// Blanks and control characters off both ends, as Trim does.
QStringView trimmed(QStringView v)
{
    while (!v.isEmpty() && v.front().unicode() <= ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back().unicode() <= ' ')
        v.chop(1);
    return v;
}

bool wholeNumber(QStringView text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// Reads a line without copying it: the listing is long and every line is
// read once.
TreeLineResult parseLine(QStringView line, const TFormFunction& f, BusinessTreeLine& out)
{
    if (trimmed(line).isEmpty())
        return TreeLineResult::Empty;
    QStringView pieces[3];
    qsizetype from = 0;
    // Missing pieces stay empty, so a missing id or level fails the number check below; text after
    // a third comma is ignored.
    for (int i = 0; i < 3; ++i) {
        if (from < 0) {
            pieces[i] = {};
            continue;
        }
        const qsizetype comma = line.indexOf(QLatin1Char(','), from);
        pieces[i] = trimmed(comma < 0 ? line.sliced(from) : line.sliced(from, comma - from));
        from = comma < 0 ? -1 : comma + 1;
    }
    // Filled apart from out, so a bad line leaves the caller's value untouched.
    BusinessTreeLine read;
    if (!wholeNumber(pieces[0], read.id) || !wholeNumber(pieces[2], read.level))
        return TreeLineResult::Bad;
    read.name = f.decodeChineseStr(pieces[1].toString());
    out = std::move(read);
    return TreeLineResult::Node;
}

} // namespace

TreeLineResult parseBusinessTreeLine(const QString& line, BusinessTreeLine& out)
{
    return parseLine(line, TFormFunction(), out);
}

std::vector<BusinessTreeNode> parseBusinessTree(const QString& text, bool* whole)
{
    const TFormFunction f;
    std::vector<BusinessTreeNode> nodes;
    bool anyLine = false;
    bool bad = false;
    // Index of the latest node at each level, -1 before the first. Levels 0, 1, 1 get parents -1,
    // 0, 0.
    int last[4] = { -1, -1, -1, -1 };
    qsizetype from = 0;
    const qsizetype n = text.size();
    const QStringView view(text);
    while (from <= n) {
        qsizetype end = from;
        while (end < n && view[end] != QLatin1Char('\r') && view[end] != QLatin1Char('\n'))
            ++end;
        BusinessTreeLine line;
        const TreeLineResult r = parseLine(view.sliced(from, end - from), f, line);
        if (r == TreeLineResult::Bad) {
            bad = true;
            break;
        }
        anyLine = anyLine || r == TreeLineResult::Node;
        if (r == TreeLineResult::Node && line.level >= LevelIndustry && line.level <= LevelFunction) {
            const int parent = line.level == 0 ? -1 : last[line.level - 1];
            // The size before the push is the new node's index.
            last[line.level] = int(nodes.size());
            nodes.push_back({ std::move(line), parent });
        }
        if (end < n && view[end] == QLatin1Char('\r') && end + 1 < n && view[end + 1] == QLatin1Char('\n'))
            ++end;
        from = end + 1;
    }
    // Blank text does not count as whole, and nodes read before a bad line are still returned.
    if (whole)
        *whole = anyLine && !bad;
    return nodes;
}

QString businessDropType(const QRect& textRect, int x, int y)
{
    const int top = textRect.top();
    const int bottom = textRect.top() + textRect.height();
    // Halves round to the even integer.
    const int half = int(std::nearbyint((bottom - top) / 2.0));
    // Up and down count only left of the text. With top 100 and height 20, half is 10: y 109 is
    // up, 111 is down and 110 is none.
    if (x >= textRect.left())
        return QStringLiteral("child");
    if (y < top + half)
        return QStringLiteral("up");
    if (y > bottom - half)
        return QStringLiteral("down");
    return QStringLiteral("none");
}

int businessApplicationId(const QTreeWidgetItem* node)
{
    for (; node; node = node->parent())
        if (TProjectTree::nodeImage(node) == LevelApplication)
            return TProjectTree::nodeData(node);
    return -1;
}

bool businessDropAllowed(
    const QTreeWidgetItem* source, const QTreeWidgetItem* target, const QString& dropType)
{
    if (!source || !target)
        return false;
    const int level = TProjectTree::nodeImage(source);
    // Levels up to and including the application skip the comparison; a deeper node must stay
    // within one application.
    const bool sameApplication
        = level <= LevelApplication || businessApplicationId(source) == businessApplicationId(target);
    if (!sameApplication)
        return false;
    bool allowed = false;
    if (dropType == QLatin1String("child"))
        allowed = TProjectTree::nodeImage(target) == LevelModule && level == LevelFunction;
    else if (dropType == QLatin1String("up") || dropType == QLatin1String("down"))
        allowed = TProjectTree::nodeImage(target) == level;
    if (!allowed || target == source->parent())
        return false;
    // Starts at the target itself, so this refuses a drop on the source as well as into its own
    // subtree.
    for (const QTreeWidgetItem* n = target; n; n = n->parent())
        if (n == source)
            return false;
    return true;
}
