// The document format: what the editor writes comes back whole into a fresh
// document, and a file of another format is never taken for an empty one.
#include "common/TestSupport.h"
#include "platform/RichDoc.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// A 7 by 5 opaque image in which no two pixels share a colour: red grows with x and green with y,
// so pixel (2, 3) is (60, 150, 200). A cropped, flipped or shifted copy therefore compares
// unequal.
QImage picture()
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgba(x * 30, y * 50, 200, 255));
    return image;
}

// The fragment that holds `text`, in document order.
QTextFragment fragmentOf(const QTextDocument& doc, const QString& text)
{
    // The walk over blocks also enters table cells, which is how the text inside the table is
    // found. The match is on a whole fragment, so a run that merged with its neighbour on loading
    // is not found, and the empty fragment returned then fails the caller's format checks.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == text)
                return it.fragment();
    return {};
}

QTextImageFormat firstImage(const QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
    return {};
}

// Every kind of formatting the editor offers, one run or paragraph each; the
// picture is held as a resource, as the editor inserts it.
void writeSample(QTextDocument& doc)
{
    // Comes first so that the opening paragraph has the default block format, whose indent, margin
    // and line height are checked after loading.
    RichDoc::clear(doc);
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("粗体"), bold);
    QTextCharFormat coloured;
    coloured.setForeground(QColor(200, 10, 20));
    coloured.setBackground(QColor(250, 240, 10));
    c.insertText(QStringLiteral("彩色"), coloured);
    QTextCharFormat font;
    font.setFontFamilies({ QStringLiteral("Noto Sans CJK SC") });
    font.setFontPointSize(20);
    c.insertText(QStringLiteral("大字"), font);

    QTextBlockFormat centred = RichDoc::defaultBlockFormat();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setLeftMargin(40);
    // Passing the default character format ends the 20 point run; without it the next text would
    // take over that font.
    c.insertBlock(centred, RichDoc::defaultCharFormat());
    c.insertText(QStringLiteral("居中缩进"));

    // The image fragment holds just the name, so the document needs a resource under the same name
    // to have pixels to show or save.
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic1")), picture());
    QTextImageFormat image;
    image.setName(QStringLiteral("pic1"));
    image.setWidth(7);
    image.setHeight(5);
    // Returns to the default block format, or the picture's paragraph would stay centred with a
    // margin of 40.
    c.insertBlock(RichDoc::defaultBlockFormat());
    c.insertImage(image);

    QTextTable* table = c.insertTable(2, 2);
    // Cells count from zero, so this is the last cell of the 2 by 2 table.
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("表格"));
}

} // namespace

TEST(RichDoc, EveryFormattingComesBackIntoAFreshDocument)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("rich20240501090000123456"));
    QTextDocument written;
    writeSample(written);
    ASSERT_TRUE(RichDoc::save(written, file));

    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_TRUE(bytes.contains("data:image/png;base64,")); // the picture travels in the file
    EXPECT_FALSE(bytes.contains("\"pic1\""));

    // This document has no resource called pic1, so the pixels compared below can only have come
    // from the file.
    QTextDocument read;
    ASSERT_EQ(RichDoc::load(file, read), RichDoc::LoadResult::Loaded);
    EXPECT_EQ(read.toPlainText(), written.toPlainText());

    const QTextCharFormat b = fragmentOf(read, QStringLiteral("粗体")).charFormat();
    EXPECT_EQ(b.fontWeight(), QFont::Bold);
    const QTextCharFormat c = fragmentOf(read, QStringLiteral("彩色")).charFormat();
    EXPECT_EQ(c.foreground().color(), QColor(200, 10, 20));
    EXPECT_EQ(c.background().color(), QColor(250, 240, 10));
    // The bold run stands just before this one, so this catches a weight that spills over into its
    // neighbour.
    EXPECT_NE(c.fontWeight(), QFont::Bold);
    const QTextCharFormat f = fragmentOf(read, QStringLiteral("大字")).charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), QStringLiteral("Noto Sans CJK SC"));
    EXPECT_EQ(f.fontPointSize(), 20);

    const QTextBlock first = read.begin();
    EXPECT_EQ(first.blockFormat().textIndent(), 30);
    EXPECT_EQ(first.blockFormat().bottomMargin(), 6);
    EXPECT_EQ(first.blockFormat().lineHeight(), 150);
    EXPECT_EQ(first.blockFormat().lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    const QTextBlock second = first.next();
    EXPECT_EQ(second.text(), QStringLiteral("居中缩进"));
    // The mask drops the vertical alignment bits, leaving the horizontal part to compare.
    EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(second.blockFormat().leftMargin(), 40);

    const QTextImageFormat image = firstImage(read);
    ASSERT_TRUE(image.isValid());
    const QImage shown = read.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
    // Decoding may yield another pixel format, and images of different formats need not compare
    // equal, so both sides are brought to ARGB32.
    EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32), picture());

    QTextCursor inTable(&read);
    inTable.setPosition(fragmentOf(read, QStringLiteral("表格")).position());
    ASSERT_NE(inTable.currentTable(), nullptr);
    EXPECT_EQ(inTable.currentTable()->rows(), 2);
    EXPECT_EQ(inTable.currentTable()->cellAt(inTable).column(), 1);
}

TEST(RichDoc, AFileOfAnotherFormatIsReportedAndLeavesTheDocumentAlone)
{
    QTemporaryDir dir;
    struct Case {
        const char* name;
        // The binary case states its length of 12 because it holds a zero byte; measured as a C
        // string it would stop after 10.
        QByteArray bytes;
    } cases[] = {
        { "older binary document", QByteArray("-8 1 3\r\n\x01\x02\x00\x7f", 12) },
        { "empty file", QByteArray() },
        { "foreign html", "<html><head></head><body><p>other</p></body></html>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        // Closing flushes the bytes to disk, so that load does not read a file still being
        // written.
        out.close();
        QTextDocument doc;
        // Text that was there beforehand shows whether a refused load has cleared or changed the
        // document.
        doc.setPlainText(QStringLiteral("前一个文档"));
        EXPECT_EQ(RichDoc::load(file, doc), RichDoc::LoadResult::NotOurFormat);
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("前一个文档"));
    }
    QTextDocument doc;
    // A file that cannot be opened gets its own result, unlike the empty file above, which opens
    // but is not in the format.
    EXPECT_EQ(RichDoc::load(dir.filePath(QStringLiteral("missing")), doc), RichDoc::LoadResult::Unreadable);
    EXPECT_EQ(RichDoc::oldFormatNotice(), QStringLiteral("文档为旧格式，无法显示"));
}

TEST(RichDoc, ADocumentNamingAFilePictureNeverReadsIt)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    // The picture really exists and is a valid PNG, so a loader that followed the path would
    // succeed and the checks below would see it.
    ASSERT_TRUE(picture().save(secret, "PNG"));
    QTextDocument written;
    RichDoc::clear(written);
    // Starting from bytes the format itself wrote keeps the file recognisable, so the load
    // succeeds and the test reaches the picture.
    QByteArray bytes = RichDoc::toBytes(written);
    bytes.replace("</body>", "<img src=\"" + secret.toUtf8() + "\" /></body>");

    QTextDocument read;
    ASSERT_EQ(RichDoc::loadBytes(bytes, read), RichDoc::LoadResult::Loaded);
    const QTextImageFormat image = firstImage(read);
    ASSERT_TRUE(image.isValid());
    // Asking for the resource is what could make a document fetch the file. The result might be
    // raw bytes or a decoded image, so both forms are ruled out.
    const QVariant shown = read.resource(QTextDocument::ImageResource, QUrl(image.name()));
    EXPECT_NE(shown.typeId(), QMetaType::QByteArray); // not the file's bytes
    EXPECT_TRUE(shown.value<QImage>().isNull());
}
