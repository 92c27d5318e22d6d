/*
 * Converts between a QTextDocument and self-contained HTML bytes in UTF-8, marked with a signature
 * and carrying pictures as data: URLs. Loading checks the signature, parses the text once in a
 * scratch document to learn the picture names, registers a picture for each, then fills the
 * caller's document. Saving works on a clone, turns resource pictures into data: URLs, adds the
 * signature and writes through QSaveFile. TRichDocument answers its resource lookups with the same
 * data: URL decoder that loading uses.
 */
#include "platform/RichDoc.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <memory>
#include <vector>

namespace {

// Written into the head of every document, and looked for near its start: an
// older document, or any other file, lacks it.
const char kSignature[] = R"(<meta name="generator" content="pellmora-richdoc/1" />)";
// How far into a file the signature may stand.
constexpr qsizetype kSignatureWindow = 4096;

const char kDataScheme[] = "data:";

bool isDataUrl(const QString& name)
{
    return name.startsWith(QLatin1String(kDataScheme), Qt::CaseInsensitive);
}

// The picture of a data: URL ("data:<type>[;base64],<payload>"); null when it
// is none or holds no picture.
QImage imageOfDataUrl(const QString& name)
{
    if (!isDataUrl(name))
        return {};
    const qsizetype comma = name.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    // The 5 is the length of "data:". In "data:image/png;base64,iVBO" the comma is at 21, so the
    // head is the 16 characters "image/png;base64".
    const QString head = name.mid(5, comma - 5);
    const QByteArray payload = name.mid(comma + 1).toLatin1();
    const QByteArray bytes = head.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive)
        ? QByteArray::fromBase64(payload)
        : QByteArray::fromPercentEncoding(payload);
    // The format is detected from the bytes, not from the type the URL declares; bytes that cannot
    // be decoded give a null image.
    return QImage::fromData(bytes);
}

QString dataUrlOf(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QImage imageOf(const QVariant& v)
{
    // A resource may be held as a QImage, a QPixmap or still encoded bytes. Any other type gives a
    // null image, which toBytes takes as not found.
    if (v.canConvert<QImage>() && v.typeId() == QMetaType::QImage)
        return v.value<QImage>();
    if (v.typeId() == QMetaType::QPixmap)
        return v.value<QPixmap>().toImage();
    if (v.typeId() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return {};
}

struct ImageRun {
    int position;
    // Can exceed 1, since neighbouring pictures with an identical format share one fragment.
    int length;
    QTextImageFormat format;
};

std::vector<ImageRun> imageRuns(const QTextDocument& doc)
{
    // The runs are copied out before anyone acts on them, so a caller may change formats without
    // disturbing the iteration.
    std::vector<ImageRun> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.isValid() && f.charFormat().isImageFormat())
                runs.push_back({ f.position(), f.length(), f.charFormat().toImageFormat() });
        }
    return runs;
}

} // namespace

QString RichDoc::oldFormatNotice()
{
    return QStringLiteral("文档为旧格式，无法显示");
}

bool RichDoc::isOurFormat(const QByteArray& bytes)
{
    // The whole signature has to lie within the window; one cut by its end does not count.
    return bytes.left(kSignatureWindow).contains(kSignature);
}

RichDoc::LoadResult RichDoc::load(const QString& fileName, QTextDocument& doc)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Unreadable;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before an error, so without this check a truncated document
    // would load as if complete.
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Unreadable;
    return loadBytes(bytes, doc);
}

RichDoc::LoadResult RichDoc::loadBytes(const QByteArray& bytes, QTextDocument& doc)
{
    // Tested before `doc` is touched, so a refused document leaves the old content in place.
    if (!isOurFormat(bytes))
        return LoadResult::NotOurFormat;
    // Every picture the document names is put in place before anything asks
    // for it, so the document never goes looking for one: a data: URL gives
    // its picture, any other name an empty one.
    TRichDocument parsed;
    // The scratch document is a TRichDocument, so parsing it cannot fetch anything either.
    parsed.setHtml(QString::fromUtf8(bytes));
    doc.clear();
    doc.setDefaultFont(defaultFont());
    for (const ImageRun& run : imageRuns(parsed)) {
        const QString name = run.format.name();
        // Even a null QImage makes a valid QVariant, so the lookup ends here and never reaches
        // loadResource, also when `doc` is a plain QTextDocument.
        doc.addResource(QTextDocument::ImageResource, QUrl(name), imageOfDataUrl(name));
    }
    doc.setHtml(QString::fromUtf8(bytes));
    return LoadResult::Loaded;
}

QByteArray RichDoc::toBytes(const QTextDocument& doc)
{
    // Pictures held as resources of the document go into the text itself.
    std::unique_ptr<QTextDocument> copy(doc.clone());
    // Positions stay valid through the loop because only formats change, never the length of the
    // text.
    for (const ImageRun& run : imageRuns(*copy)) {
        const QString name = run.format.name();
        if (isDataUrl(name))
            continue;
        // The original is asked, not the copy: a clone is a plain QTextDocument and lacks a
        // subclass's loadResource.
        const QImage image = imageOf(doc.resource(QTextDocument::ImageResource, QUrl(name)));
        // A picture that cannot be found keeps its name; loading never
        // fetches it.
        if (image.isNull())
            continue;
        // Starting from the existing format keeps the picture's width, height and other
        // properties; only the name changes.
        QTextImageFormat format = run.format;
        format.setName(dataUrlOf(image));
        QTextCursor cursor(copy.get());
        cursor.setPosition(run.position);
        cursor.setPosition(run.position + run.length, QTextCursor::KeepAnchor);
        cursor.setCharFormat(format);
    }
    QString html = copy->toHtml();
    const qsizetype head = html.indexOf(QLatin1String("<head>"));
    const QString signature = QString::fromLatin1(kSignature);
    // The 6 is the length of "<head>", so a tag at 10 puts the signature at 16. Without a head it
    // goes in front, where isOurFormat still finds it.
    if (head >= 0)
        html.insert(head + 6, signature);
    else
        html.prepend(signature);
    return html.toUtf8();
}

bool RichDoc::save(const QTextDocument& doc, const QString& fileName)
{
    const QByteArray bytes = toBytes(doc);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write discards the temporary file, so the target keeps its earlier content; commit
    // is what puts the new file in its place.
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QVariant RichDoc::resource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return {};
    const QImage image = imageOfDataUrl(name.toString());
    // An invalid QVariant tells the document there is no such resource, whereas a null image would
    // count as one.
    return image.isNull() ? QVariant() : QVariant(image);
}

QFont RichDoc::defaultFont()
{
    QFont font;
    font.setFamilies({ QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("Noto Serif CJK SC"),
        QStringLiteral("Noto Sans CJK SC") });
    font.setPointSize(12);
    return font;
}

QTextCharFormat RichDoc::defaultCharFormat()
{
    QTextCharFormat format;
    // Copies only the families and the size set above, leaving weight, slant and the rest
    // unspecified.
    format.setFont(defaultFont(), QTextCharFormat::FontPropertiesSpecifiedOnly);
    return format;
}

QTextBlockFormat RichDoc::defaultBlockFormat()
{
    QTextBlockFormat format;
    format.setTextIndent(30);
    format.setBottomMargin(6);
    format.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    return format;
}

void RichDoc::clear(QTextDocument& doc)
{
    doc.clear();
    doc.setDefaultFont(defaultFont());
    QTextCursor cursor(&doc);
    // Clearing leaves one empty paragraph, so formatting the block at the cursor covers the whole
    // document. The block's character format is what text typed into the empty paragraph starts
    // from.
    cursor.setBlockFormat(defaultBlockFormat());
    cursor.setBlockCharFormat(defaultCharFormat());
    cursor.setCharFormat(defaultCharFormat());
}

QVariant TRichDocument::loadResource(int type, const QUrl& name)
{
    // The base class is deliberately not called, as it would look for the name on disk.
    return RichDoc::resource(type, name);
}
