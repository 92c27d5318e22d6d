#include "controls/GridClipboard.h"

namespace GridClipboard {

namespace {
const QString kTab = QStringLiteral("\t");
const QString kCr = QStringLiteral("\r");
const QString kCrLf = QStringLiteral("\r\n");

// Appends one row's cells, tab-separated, straight onto `text`: no
// temporary line per row when a whole sheet is copied.
void appendRow(QString& text, const CellRange& range, const CellText& cell, int row)
{
    for (int c = range.left; c <= range.right; ++c) {
        if (c > range.left)
            text += kTab;
        text += cell(c, row);
    }
}
} // namespace

QString tabLinesEditing(const CellRange& range, const CellText& cell)
{
    QString text;
    for (int r = range.top; r <= range.bottom; ++r) {
        appendRow(text, range, cell, r);
        text += kCr;
    }
    return text;
}

QString tabLinesReadOnly(const CellRange& range, const CellText& cell)
{
    QString text;
    if (range.left == range.right) {
        for (int r = range.top; r <= range.bottom; ++r) {
            if (text.isEmpty()) {
                text = cell(range.left, r);
            } else {
                text += kCrLf;
                text += cell(range.left, r);
            }
        }
        return text;
    }
    for (int r = range.top; r <= range.bottom; ++r) {
        appendRow(text, range, cell, r);
        text += kCrLf;
    }
    return text;
}

QString jsonPairLines(const CellRange& range, const CellText& cell)
{
    const int width = range.right - range.left + 1;
    QStringList lines;
    for (int r = range.top; r <= range.bottom; ++r) {
        const QString second = width >= 2 ? cell(range.left + 1, r) : QString();
        QString line = QStringLiteral("\"") + cell(range.left, r) + QStringLiteral("\":\"") + second
            + QStringLiteral("\"");
        if (r < range.bottom)
            line += QLatin1Char(',');
        if (width >= 3)
            line += QStringLiteral("//") + cell(range.left + 2, r);
        lines.append(line);
    }
    return lines.join(kCrLf);
}

QList<QStringList> pasteLines(const QString& text)
{
    QString body = text;
    if (body.endsWith(kCr))
        body.chop(1);
    else if (body.endsWith(kCrLf))
        body.chop(2);
    QList<QStringList> lines;
    for (const QString& line : body.split(kCr)) {
        QStringList pieces = Trim(line).split(kTab);
        for (QString& piece : pieces)
            piece = Trim(piece);
        lines.append(pieces);
    }
    return lines;
}

} // namespace GridClipboard
