#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The encodings of the service's requests. Curl's and Qt's own encoders keep
// other sets of characters plain, so the service client uses these.
namespace FormEncoder {

// Form encoding of one key or value: the UTF-8 bytes, a blank as "+", the
// bytes A-Z a-z 0-9 * - . _ as they are, every other byte as upper-case %XX.
QByteArray encode(const QString& text);

// An HTML form body: each pair encoded and joined as key=value with "&".
QByteArray formBody(const QList<QPair<QString, QString>>& pairs);

// A query value: the UTF-8 bytes as they are, except the bytes that would
// break or change the request line (control bytes, the blank, DEL, "#" and
// "&"), which become upper-case %XX.
QByteArray queryValue(const QString& text);

} // namespace FormEncoder
