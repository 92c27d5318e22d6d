/*
 * Stateless helpers for the document editor: each takes plain values and returns a new one, and
 * the caller applies the result to the document or the controls. Numbers are clamped here, so
 * callers need not check the range of an indent or a parsed font size themselves.
 */
#include "dialogs/RichEditRules.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>

namespace richedit {

QTextCharFormat convert(const QTextCharFormat& f, TextCommand command, const TextValues& values)
{
    // Starting from a copy keeps each property the command does not touch.
    QTextCharFormat out = f;
    switch (command) {
    case TextCommand::Bold:
        // Any weight from Bold upwards counts as bold and drops to Normal, while a lighter one
        // such as DemiBold goes up to Bold.
        out.setFontWeight(f.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
        break;
    case TextCommand::Italic: out.setFontItalic(!f.fontItalic()); break;
    case TextCommand::Underline: out.setFontUnderline(!f.fontUnderline()); break;
    case TextCommand::FontName: out.setFontFamilies({ values.fontName }); break;
    // FontPropertiesAll also takes over properties the chosen font never set explicitly, so an
    // earlier italic or underline gives way to the state of the new font.
    case TextCommand::Font: out.setFont(values.font, QTextCharFormat::FontPropertiesAll); break;
    case TextCommand::Size: out.setFontPointSize(values.fontSize); break;
    case TextCommand::Color: out.setForeground(values.color); break;
    case TextCommand::BackColor: out.setBackground(values.color); break;
    }
    return out;
}

int indentMore(int indent)
{
    // The clamp makes steps at the edges uneven: 190 goes to 200, and indentLess() then gives 180,
    // not 190.
    return std::clamp(indent + 20, 0, 200);
}

int indentLess(int indent)
{
    return std::clamp(indent - 20, 0, 200);
}

std::optional<int> sizeOfText(const QString& text)
{
    // Tested before trimming, so a text of blanks alone is not "empty": it fails to parse and
    // gives 10, as "10.5" does. "0" becomes 1 and "100" becomes 72.
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok)
        return 10;
    return std::clamp(size, 1, 72);
}

QTextDocument::FindFlags findFlags(bool matchCase, bool wholeWord, bool down)
{
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord)
        flags |= QTextDocument::FindWholeWords;
    // Forward is the search's default and has no flag of its own, so only the upward direction is
    // passed on.
    if (!down)
        flags |= QTextDocument::FindBackward;
    return flags;
}

QImage bullet(int index)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so without this fill the area around the shape
    // would be garbage.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    switch (index) {
    case 0: p.drawEllipse(QRectF(4, 4, 8, 8)); break;
    case 1: p.drawRect(QRectF(4, 4, 8, 8)); break;
    case 2: p.drawPolygon(QPolygonF({ { 8, 3 }, { 13, 8 }, { 8, 13 }, { 3, 8 } })); break;
    case 3: p.drawPolygon(QPolygonF({ { 4, 3 }, { 13, 8 }, { 4, 13 }, { 7, 8 } })); break;
    // The check mark is the one open line among the shapes, so it swaps the filled, pen-less setup
    // for a 2-wide pen and no brush.
    case 4:
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({ { 3, 8 }, { 7, 12 }, { 13, 4 } }));
        break;
    case 5:
        p.drawPolygon(QPolygonF({ { 8, 1 }, { 9.5, 6.5 }, { 15, 8 }, { 9.5, 9.5 }, { 8, 15 }, { 6.5, 9.5 },
            { 1, 8 }, { 6.5, 6.5 } }));
        break;
    // Catches 6 and also any index out of range, so a new picture needs its own case as well as a
    // larger kBulletCount.
    default:
        for (const QPointF c : { QPointF(8, 4), QPointF(12, 8), QPointF(8, 12), QPointF(4, 8) })
            p.drawEllipse(c, 1.8, 1.8);
        break;
    }
    return image;
}

} // namespace richedit
