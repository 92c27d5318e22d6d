#include "controls/SafeTextBrowser.h"

#include "platform/RichDoc.h"

TSafeTextBrowser::TSafeTextBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant TSafeTextBrowser::loadResource(int type, const QUrl& name)
{
    return RichDoc::resource(type, name);
}
