#pragma once

#include "platform/HttpTransport.h"

#include <QString>
#include <QTextOption>
#include <utility>
#include <vector>

// How the interface page's request sender turns the page into a request and a
// reply into the text it shows.
namespace sender {

// A grid row: column 1 the name, column 2 the value.
using Row = std::pair<QString, QString>;

// The request for `method` ("GET", "POST", "PUT", "DELETE") to the address
// typed in the URL edit (every blank sent as %20). Headers: each row whose
// value is not blank, name and value as typed ("app" for a TerminalSource
// header when `appTerminal`), after the content type. POST and PUT carry the
// post rows with a value as a form; GET and DELETE carry no body.
HttpRequest buildRequest(const QString& method, const QString& url, const std::vector<Row>& headerRows,
    const std::vector<Row>& postRows, bool appTerminal);

// The longest reply shown whole, in bytes; a longer one shows its start and a
// note.
inline constexpr qsizetype kShownReplyBytes = 1024 * 1024;

// The reply body as text: decoded by the charset its Content-Type names
// (UTF-8 when none or an unknown one), cut to kShownReplyBytes with a note.
QString replyText(const HttpResponse& response);

// A stretch longer than this with nowhere to break a line is laid out by
// breaking anywhere: breaking only between words costs the view time that
// grows with the square of such a stretch.
inline constexpr qsizetype kLongestWordWrapped = 2000;

// The longest stretch of `text` with no line-break opportunity. In an HTML
// page the tags are taken out first, joining the texts on either side, so a
// page is never judged easier to lay out than it is.
qsizetype longestUnbreakable(const QString& text, bool html);

// How a view lays out `text` (shown as a page when `html`): between words,
// unless some stretch is longer than kLongestWordWrapped.
QTextOption::WrapMode replyWrapMode(const QString& text, bool html);

} // namespace sender
