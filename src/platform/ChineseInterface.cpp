/*
 * Sets up the application's Qt translation and font; apply ignores a failed translation load, so
 * the font is set either way.
 */
#include "platform/ChineseInterface.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace chineseinterface {

QTranslator* installQtTranslation(QCoreApplication& app, const QString& folder)
{
    const QString dir = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qt_zh_CN"), dir)
        || !QCoreApplication::installTranslator(translator)) {
        // The application is already its parent and would otherwise keep the failed translator
        // until it is destroyed itself.
        delete translator;
        return nullptr;
    }
    return translator;
}

QFont interfaceFont(const QFont& base)
{
    QFont font = base;
    QStringList families { kFontFamily };
    // An empty families() list is replaced by the single family(), and a family already listed,
    // the Chinese face included, is not added twice.
    for (const QString& family : base.families().isEmpty() ? QStringList { base.family() } : base.families())
        if (!families.contains(family))
            families << family;
    font.setFamilies(families);
    font.setPixelSize(kFontPixelSize);
    return font;
}

void apply(QApplication& app)
{
    installQtTranslation(app);
    QApplication::setFont(interfaceFont(QApplication::font()));
}

} // namespace chineseinterface
