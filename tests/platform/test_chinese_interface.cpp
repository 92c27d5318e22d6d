/*
 * Checks that Qt's built-in texts turn Chinese once a translation is installed, and that the
 * interface font prefers a Simplified Chinese face. The text test reads a line edit's context menu
 * before and after installing the translator; the font test compares the requested families with
 * the face the system really supplies. Both depend on what the machine has installed.
 */
#include "platform/ChineseInterface.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The items of a line edit's own context menu, without their shortcuts.
QStringList standardMenuTexts()
{
    QLineEdit edit(QStringLiteral("abc"));
    edit.selectAll();
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList texts;
    for (const QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text().section(QLatin1Char('\t'), 0, 0);
    return texts;
}

} // namespace

TEST(ChineseInterface, QtsOwnTextsAreChineseAndStayEnglishWithoutTheTranslation)
{
    // An empty folder holds no translation, so the call returns null and the menu stays English.
    QTemporaryDir empty;
    EXPECT_EQ(chineseinterface::installQtTranslation(*qApp, empty.path()), nullptr);
    EXPECT_TRUE(standardMenuTexts().contains(QStringLiteral("&Copy")));

    QTranslator* translator = chineseinterface::installQtTranslation(*qApp);
    ASSERT_NE(translator, nullptr) << "Qt's zh_CN translation is not installed (qt6-translations-l10n)";
    const QStringList texts = standardMenuTexts();
    // The texts are already copied, so the translator can go before the checks and later tests get
    // English menus again.
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_TRUE(texts.contains(QStringLiteral("复制(&C)"))) << texts.join(' ').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("粘贴(&P)"))) << texts.join(' ').toStdString();
}

TEST(ChineseInterface, FontNamesTheSimplifiedChineseFaceFirstAndKeepsTheMachinesOwnAfterIt)
{
    const QFont font = chineseinterface::interfaceFont(QApplication::font());
    EXPECT_EQ(font.families().value(0), "Noto Sans CJK SC");
    EXPECT_TRUE(font.families().contains(QApplication::font().family()))
        << "a machine without it keeps its own";
    // QFontInfo reports the font actually matched, while families() only repeats the request.
    EXPECT_EQ(QFontInfo(font).family(), "Noto Sans CJK SC") << "fonts-noto-cjk is not installed";
    EXPECT_EQ(font.pixelSize(), 12);
}
