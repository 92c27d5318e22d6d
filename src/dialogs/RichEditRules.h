#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>
#include <optional>

// The document editor's rules that need no widget: the text-style commands,
// the indent steps, the size box's text and the bullet pictures.
namespace richedit {

enum class TextCommand { Bold = 1, Italic, Underline, FontName, Font, Size, Color, BackColor };

// What a command sets: the font box's name, the size box's size, the font
// and colour chosen in their dialogs.
struct TextValues {
    QString fontName;
    int fontSize = 12;
    QFont font;
    QColor color;
};

// The format `f` changed by `command`: bold, italic and underline switched
// on this format alone, the others set from `values`.
QTextCharFormat convert(const QTextCharFormat& f, TextCommand command, const TextValues& values);

// One indent step of 20 pixels, kept within 0 to 200.
int indentMore(int indent);
int indentLess(int indent);

// The size the size box applies: nothing for an empty text, 10 for text that
// is no number, else the number kept within 1 to 72.
std::optional<int> sizeOfText(const QString& text);

// The search flags of a find or replace dialog's options.
QTextDocument::FindFlags findFlags(bool matchCase, bool wholeWord, bool down);

// Bullet `index` (0 to 6: filled circle, filled square, filled diamond,
// arrowhead, check mark, four-pointed star, four dots in a diamond), 16 x 16.
QImage bullet(int index);
constexpr int kBulletCount = 7;

} // namespace richedit
