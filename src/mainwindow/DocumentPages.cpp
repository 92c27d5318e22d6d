/*
 * Compares the key of the page's item with the key of the selected item to decide whether to keep,
 * load or edit a document; an empty selection key always answers no.
 */
#include "mainwindow/DocumentPages.h"

namespace docpages {

QString itemKey(bool hasNode, int image, int id, const QString& space)
{
    if (!hasNode || image == 0)
        return {};
    return space + QLatin1Char('/') + QString::number(id);
}

bool keepsOnSelection(const PageDocument& page, const QString& selectionKey)
{
    return !selectionKey.isEmpty() && page.key == selectionKey;
}

bool needsLoad(const PageDocument& page, const QString& selectionKey)
{
    return !selectionKey.isEmpty() && (page.key != selectionKey || page.load == Load::None);
}

EditStart editStart(const PageDocument& page, const QString& selectionKey, bool hasFile, bool loaded)
{
    if (selectionKey.isEmpty())
        return EditStart::Refuse;
    if (page.key == selectionKey) {
        if (hasFile && page.load != Load::Failed && page.load != Load::OlderFormat)
            return EditStart::File;
        if (page.load == Load::NoContent)
            return EditStart::Empty;
    }
    // Once `loaded` is set the answer can no longer be LoadFirst, so load-and-ask-again ends after
    // one round.
    return loaded ? EditStart::Refuse : EditStart::LoadFirst;
}

} // namespace docpages
