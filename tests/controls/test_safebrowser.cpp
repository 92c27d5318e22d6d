/*
 * Gives the browser one page that names the same small picture by file URL, by bare name and as
 * inline base64 data, then asks the document for each one directly. Only the inline data may yield
 * an image.
 */
#include "common/TestSupport.h"
#include "controls/SafeTextBrowser.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

// A page from elsewhere shows its own data: pictures and nothing else; a
// picture named by a local path or an address is never read.
TEST(SafeTextBrowser, ShowsOnlyWhatThePageCarries)
{
    QTemporaryDir dir;
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString local = dir.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(picture.save(local, "PNG"));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString data = QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());

    TSafeTextBrowser browser;
    EXPECT_FALSE(browser.openLinks());
    EXPECT_FALSE(browser.openExternalLinks());
    // With this folder on the search path the bare name local.png leads to a real file, so an
    // invalid resource means a refusal and not a missing picture.
    browser.setSearchPaths({ dir.path() });
    browser.setHtml(QStringLiteral("<img src=\"%1\"><img src=\"local.png\"><img src=\"%2\">"
                                   "<a href=\"http://example.invalid/\">x</a>")
                        .arg(QUrl::fromLocalFile(local).toString(), data));
    QTextDocument* doc = browser.document();
    EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local)).isValid());
    EXPECT_FALSE(doc->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("local.png"))).isValid());
    EXPECT_FALSE(doc->resource(QTextDocument::StyleSheetResource, QUrl::fromLocalFile(local)).isValid());
    // Decoding may choose another pixel format, so the image is brought to RGB32, the format of
    // picture, before the comparison.
    EXPECT_EQ(doc->resource(QTextDocument::ImageResource, QUrl(data))
                  .value<QImage>()
                  .convertToFormat(QImage::Format_RGB32),
        picture);
}
