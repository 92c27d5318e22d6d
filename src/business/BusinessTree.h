#pragma once

#include <QRect>
#include <QString>
#include <vector>

class QTreeWidgetItem;

// The four levels of the business library; a node's level is its image index.
enum BusinessLevel { LevelIndustry = 0, LevelApplication = 1, LevelModule = 2, LevelFunction = 3 };

// One line of the library's tree listing: "id,encoded name,level".
struct BusinessTreeLine {
    int id = 0;
    QString name; // decoded
    int level = 0;
};

enum class TreeLineResult { Empty, Node, Bad };

// Reads one line of the listing. Empty (or blank) lines are Empty; a line
// whose id or level is not a whole number is Bad.
TreeLineResult parseBusinessTreeLine(const QString& line, BusinessTreeLine& out);

// A node of the listing with the index of its parent in the result (-1 at
// the top level). A node goes under the last node read one level up, or to
// the top level while there is none; lines of other levels add nothing. A
// bad line ends the reading there, the nodes before it stay. `whole`, when
// given, tells whether the text was a listing read to its end: no bad line
// and at least one line that is not blank (an error page, a refusal, a
// cut-off or empty reply are not).
struct BusinessTreeNode {
    BusinessTreeLine line;
    int parent = -1;
};
std::vector<BusinessTreeNode> parseBusinessTree(const QString& text, bool* whole = nullptr);

// Where a dragged node would land when the mouse is at (x, y) over a node
// whose caption occupies `textRect`: "up", "down", "child" or "none".
QString businessDropType(const QRect& textRect, int x, int y);

// Whether a drop of `source` on `target` as `dropType` is allowed: a function
// into another module of its application ("child"), or beside a node of its
// own level ("up", "down"); modules and functions stay within their
// application. Never onto the node's own parent, itself or its subtree.
bool businessDropAllowed(
    const QTreeWidgetItem* source, const QTreeWidgetItem* target, const QString& dropType);

// The id of the node's application (its level-1 ancestor), -1 when none.
int businessApplicationId(const QTreeWidgetItem* node);
