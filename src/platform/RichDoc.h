#pragma once

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

// The requirement and note documents: the HTML that QTextDocument writes, in
// UTF-8, marked as ours, with every picture embedded as a data: URL, so that a
// file is whole by itself. The viewers, the editor and the history viewer all
// load and save through here.
class RichDoc {
public:
    enum class LoadResult {
        Loaded,
        NotOurFormat, // a document of the older format, or no document at all
        Unreadable, // the file cannot be read
    };

    // Shown in place of a document that is not in our format.
    static QString oldFormatNotice();

    // Replaces the content of `doc` with the document in `fileName`. Anything
    // but Loaded leaves `doc` as it was. Pictures come from the file alone:
    // nothing is fetched from disk or network.
    static LoadResult load(const QString& fileName, QTextDocument& doc);
    static LoadResult loadBytes(const QByteArray& bytes, QTextDocument& doc);
    static bool isOurFormat(const QByteArray& bytes);

    // Writes the whole document; false when the file cannot be written (it is
    // then left as it was).
    static bool save(const QTextDocument& doc, const QString& fileName);
    static QByteArray toBytes(const QTextDocument& doc);

    // A document's resource as the views may load it: the picture of a data:
    // URL, nothing for any other address.
    static QVariant resource(int type, const QUrl& name);

    // The editor's default text: "宋体" 12 points (the installed CJK font where
    // it is missing); paragraphs with a first-line indent of 30, 6 after and a
    // line height of 150 per cent.
    static QFont defaultFont();
    static QTextCharFormat defaultCharFormat();
    static QTextBlockFormat defaultBlockFormat();
    // Empties `doc` and gives it the default font and paragraph.
    static void clear(QTextDocument& doc);
};

// A document that fetches nothing: no picture, style sheet or other resource
// from disk or network; a picture shows only when the text carries it as a
// data: URL. Views and editors of text that came from elsewhere hold one.
class TRichDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
