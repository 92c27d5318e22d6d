#pragma once

#include <QByteArray>
#include <QString>

namespace Charset {

// The charset named by a Content-Type header ("text/html; charset=GBK" gives
// "GBK"), without quotes; empty when none is named.
QByteArray fromContentType(const QByteArray& contentType);

// `body` decoded by the charset that `contentType` names; UTF-8 when it names
// none or one that is not known.
QString decodeBody(const QByteArray& body, const QByteArray& contentType);

// True when a body of this type is read as UTF-8: the type names UTF-8, no
// charset, or one that is not known.
bool isUtf8(const QByteArray& contentType);

} // namespace Charset
