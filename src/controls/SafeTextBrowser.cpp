#include "controls/SafeTextBrowser.h"

#include "platform/RichDoc.h"

TSafeTextBrowser::TSafeTextBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    // The browser's own document would read a file that the page names by
    // its path.
    setDocument(new TRichDocument(this));
}

QVariant TSafeTextBrowser::loadResource(int type, const QUrl& name)
{
    return RichDoc::resource(type, name);
}
