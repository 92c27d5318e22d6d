#pragma once

#include <QTextBrowser>

// A read-only view of rich text or HTML that came from elsewhere (a document
// from storage, a reply from a user's server): it shows what it is given and
// nothing more. It follows no link, and it fetches no resource, local or
// remote; a picture shows only when the text carries it as a data: URL.
class TSafeTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TSafeTextBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};
