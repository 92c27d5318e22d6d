#include "business/BusinessTree.h"

#include "controls/ProjectTree.h"
#include "platform/Trim.h"
#include "service/UnitFunction.h"

#include <QRegularExpression>
#include <QTreeWidgetItem>
#include <cmath>

namespace {

bool wholeNumber(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

TreeLineResult parseBusinessTreeLine(const QString& line, BusinessTreeLine& out)
{
    if (Trim(line).isEmpty())
        return TreeLineResult::Empty;
    const TFormFunction f;
    const QString comma = QStringLiteral(",");
    BusinessTreeLine read;
    if (!wholeNumber(f.getStr(line, comma, 1), read.id) || !wholeNumber(f.getStr(line, comma, 3), read.level))
        return TreeLineResult::Bad;
    read.name = f.decodeChineseStr(f.getStr(line, comma, 2));
    out = read;
    return TreeLineResult::Node;
}

std::vector<BusinessTreeNode> parseBusinessTree(const QString& text)
{
    std::vector<BusinessTreeNode> nodes;
    int last[4] = { -1, -1, -1, -1 };
    qsizetype from = 0;
    const qsizetype n = text.size();
    while (from <= n) {
        qsizetype end = from;
        while (end < n && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
            ++end;
        BusinessTreeLine line;
        const TreeLineResult r = parseBusinessTreeLine(text.mid(from, end - from), line);
        if (r == TreeLineResult::Bad)
            break;
        if (r == TreeLineResult::Node && line.level >= LevelIndustry && line.level <= LevelFunction) {
            const int parent = line.level == 0 ? -1 : last[line.level - 1];
            last[line.level] = int(nodes.size());
            nodes.push_back({ line, parent });
        }
        if (end < n && text.at(end) == QLatin1Char('\r') && end + 1 < n
            && text.at(end + 1) == QLatin1Char('\n'))
            ++end;
        from = end + 1;
    }
    return nodes;
}

QString businessDropType(const QRect& textRect, int x, int y)
{
    const int top = textRect.top();
    const int bottom = textRect.top() + textRect.height();
    // Halves round to the even integer.
    const int half = int(std::nearbyint((bottom - top) / 2.0));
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
    for (const QTreeWidgetItem* n = target; n; n = n->parent())
        if (n == source)
            return false;
    return true;
}
