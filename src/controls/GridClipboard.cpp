#include "controls/GridClipboard.h"

namespace GridClipboard {

namespace {
const QString kTab = QStringLiteral("\t");
const QString kCr = QStringLiteral("\r");
const QString kLf = QStringLiteral("\n");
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
    // Lines end at CR LF, CR or a lone LF: other programs here end copied
    // lines with LF alone.
    QString body = text;
    if (body.endsWith(kCrLf))
        body.chop(2);
    else if (body.endsWith(kCr) || body.endsWith(kLf))
        body.chop(1);
    QList<QStringList> lines;
    qsizetype start = 0;
    const qsizetype n = body.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n && body.at(i) != kCr.at(0) && body.at(i) != kLf.at(0))
            continue;
        // The line is split as it stands: a TAB at either end stands for an
        // empty first or last cell, which empties the cell it lands on.
        QStringList pieces = body.mid(start, i - start).split(kTab);
        for (QString& piece : pieces)
            piece = Trim(piece);
        lines.append(pieces);
        if (i + 1 < n && body.at(i) == kCr.at(0) && body.at(i + 1) == kLf.at(0))
            ++i;
        start = i + 1;
    }
    return lines;
}

} // namespace GridClipboard
