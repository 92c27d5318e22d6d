#pragma once

#include <QFont>
#include <QString>

class QApplication;
class QCoreApplication;
class QTranslator;

// The program speaks Simplified Chinese: Qt's own texts (standard menus,
// dialog buttons, the colour, font and file dialogs) come from Qt's zh_CN
// translation, and the interface font is the Simplified Chinese face of the
// CJK font, so shared Han characters take their mainland forms.
namespace chineseinterface {

// The Simplified Chinese CJK face, named first so that it, and not another
// face of the same font collection, draws every Han character.
inline const QString kFontFamily = QStringLiteral("Noto Sans CJK SC");
// 12 pixels, the Chinese system font at 96 dpi: the widths the windows give
// their columns fit their texts at this size ("2024-04-20 10:00:00" in 120).
constexpr int kFontPixelSize = 12;

// Installs Qt's zh_CN translation from `folder` (Qt's own translations folder
// when empty) into `app`, which owns it. Null when the files are missing:
// Qt's texts then stay English.
QTranslator* installQtTranslation(QCoreApplication& app, const QString& folder = QString());

// `base` with the Simplified Chinese face first and the interface size; a
// machine without that face falls back to `base`'s family.
QFont interfaceFont(const QFont& base);

// Both of the above for the whole program.
void apply(QApplication& app);

} // namespace chineseinterface
