#pragma once

#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

// Rules of the interface dialogs that need no widget: the parameter kind of
// the main window's parameter page, the duplicate-code check of the parameter
// editor, memo texts, and the elements new folders and interfaces add to the
// cached folder list.
namespace interfacedialogs {

// "get" for the page with index 0, "post" for 1, "headers" for any other.
QString paramKind(int pageIndex);

// The first pair of rows (i < j, i first, then j) whose codes are the same
// once the code rule has made them what is sent, ignoring case; blank codes
// never pair. {-1, -1} when there is none. Indexes are into `typedCodes`.
std::pair<int, int> duplicateCodes(const QStringList& typedCodes);

// The interface record's parameter text splits its entries at "&" and their
// fields at ","; a code, value, name, type or value source holding either
// would reach the page and the request sender as other parameters.
bool breaksParameterText(const QString& sentText);

// The rows the main window's parameter page shows for `kind` ("get", "post",
// any other for headers) of the interface record `record`, in their order,
// split as the page splits them: entries without a code included, the code
// in column 1. None for a record that is not an object.
std::vector<QStringList> parameterPageRows(const nlohmann::ordered_json& record, const QString& kind);

// One parameter of the interface as the held record describes it.
struct HeldParameter {
    QString code;
    QString name; // its description
    QString value;
};
// The parameters of `kind` ("get", "post", any other for headers) in the
// interface record `record` (an element of the InterfacesList reply's
// "data"), in their order; entries without a code are no parameter and are
// left out. None for a record that is not an object.
std::vector<HeldParameter> heldParameters(const nlohmann::ordered_json& record, const QString& kind);

// A memo's lines each followed by CR LF; a final line break adds no empty
// line, so loading and saving the same text never grows it.
QString memoLines(const QString& plainText);
// A stored text as a memo shows it: CR LF as line breaks. The final break
// stays, so that a last empty line survives showing and saving.
QString memoShownLines(const QString& stored);

// The time stamps of new cache elements: folders "yyyy-MM-dd hhmmss",
// interfaces "yyyy-MM-dd hh:mm:ss", both the clock's local time.
QString folderTimeText();

nlohmann::ordered_json folderElement(const QString& id, const QString& parentId, const QString& encodedName,
    const QString& time, const QString& userId);
nlohmann::ordered_json interfaceElement(const QString& id, const QString& code, const QString& encodedName,
    const QString& method, const QString& path, const QString& modelName, const QString& time);

} // namespace interfacedialogs
