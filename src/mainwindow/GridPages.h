#pragma once

// The rules of the main window's grid pages that need no window: the ten
// grids' layouts, column fitting, the row builders of the field, dictionary,
// error-code, prompt and mock-reply grids, the parameter texts of an
// interface, the parameter sub-page choice, the test-data sheet, the menu
// rules by rights and the request address.
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

class TJStringDataGrid;

namespace gridpages {

using Json = nlohmann::ordered_json;

// A column width that no caller sets: the grid keeps the width it has.
constexpr int kKeepWidth = -1;
// The narrowest a fitted last column gets when its panel is too narrow for
// the other columns; a width of 0 or less would hide it altogether.
constexpr int kMinFittedWidth = 20;
constexpr int kHeaderHeight = 18;

struct GridColumn {
    const char* caption;
    int width;
    // A text the column is meant to show whole (a time stamp, a type name):
    // the column widens to it when the grid's font needs more than `width`.
    const char* shows = nullptr;
};
using GridColumns = std::vector<GridColumn>;

// One of the ten grids of the main window: its object name, the panel it
// fills, its popup menu (empty for none) and its columns.
struct GridLayout {
    const char* grid;
    const char* panel;
    const char* popup;
    GridColumns columns;
};

// The ten grids in the order the window creates them.
const std::vector<GridLayout>& mainGridLayouts();
const GridLayout* mainGridLayout(const QString& grid);

// The field grid's normal and check layouts; the dictionary grid's static
// ("dict") and dynamic ("other") layouts.
const GridColumns& dbNormalColumns();
const GridColumns& dbCheckColumns();
const GridColumns& dictColumns();
const GridColumns& dictOtherColumns();

// Lays `grid` out afresh: 2 rows, one column per entry, one fixed row and
// column, the header row 18 pixels high, the captions in row 0 and the widths
// that the entries give, each widened where the grid's font needs more to
// show the caption or the entry's sample text whole (hidden columns stay 0).
void applyColumns(TJStringDataGrid& grid, const GridColumns& columns);

// The least width of a column that shows every text of `texts` whole in
// `grid`'s font: `width`, or more where a text needs it.
int widthShowing(const TJStringDataGrid& grid, int width, const QStringList& texts);

// Width of a fitted last column: the panel's width less the other columns'
// widths and a margin, never below kMinFittedWidth.
int fittedWidth(int panelWidth, const std::vector<int>& otherWidths, int margin);

// One step of the test-data columns' toggle: narrowing halves a width (to the
// nearest integer, halves to the even one) less 6; widening doubles it plus 12.
int shrinkWidth(int width, bool shrinked);

// A reply member as text: a string, or a number's decimal text; empty for
// anything else.
QString text(const Json& object, const char* key);
// The `data` array of a cached reply, or null when there is none.
const Json* dataArray(const Json* reply);
// The `data` array of a list reply when it can be shown: an array whose every
// row is an object; null otherwise (no reply, no array, a row of another
// kind), which is a failed load.
const Json* listRows(const Json* reply);

// The cells of one field row, from column 0, in the normal (12 columns) or the
// check (18 columns) layout.
QStringList dbFieldRow(const Json& field, bool check);
// The table information line that lists the fields' codes.
QString fieldListLine(const Json& fields);

// What the comment memo shows for a clicked field: true when the value source
// names a dictionary (not empty and not exactly one dot), false when the
// field's own comment column is shown.
bool valueSourceIsDictionary(const QString& valueSource);
// The memo text of a dictionary's values: "对应的字典值：" and one line per
// value, code and decoded name; the heading alone without a reply, nothing
// for a reply without values.
QString dictionaryValuesText(const Json* reply);

QStringList dictionaryValueRow(const Json& value);
QStringList dictionaryOtherRow(const Json& row);
QStringList errorCodeRow(const Json& row);
QStringList promptRow(const Json& row);
QStringList mockReplyRow(const Json& row);

// What a page grid's row is as stored: the cells the page built it from, out
// of the list reply it was read from, whatever keys have done to the shown
// cells since. `unread` when the page holds no list (its read failed);
// `missing` when the list holds no row there.
struct StoredRow {
    enum class State { unread, missing, found };
    State state = State::unread;
    QStringList cells; // when found, from column 0 (the id)
    int rows = 0; // the rows of the list held, when there is one
};
// The stored row behind row `row` (from 1) of a grid that `rowOf` filled from
// the rows of `reply` in order, when that row's id cell `shownId` still names
// it: a grid emptied or filled from another list since finds none.
StoredRow storedRow(const Json* reply, int row, const QString& shownId, QStringList (*rowOf)(const Json&));

// The rows of a decoded parameter text: entries split at "&", fields at ",",
// each trimmed; column 0 the row number, columns 1 to 7 the seven fields, the
// encode flag empty for "N". An empty text gives one row holding only "1".
std::vector<QStringList> parameterRows(const QString& decoded);

// The parameter sub-page to show after an interface loaded: "get" (0) moves to
// "post" (1) when there are POST parameters, and "post" back to "get" when
// there are GET parameters; other pages stay, and nothing moves without
// `autoChange`.
int parameterSubPage(int current, const QString& decodedPost, const QString& decodedGet, bool autoChange);

// One item of a stored test-data reply: a field code and its decoded value.
struct TestDataItem {
    QString fieldName;
    QString value;
};
struct TestDataCell {
    int col;
    int row;
    QString value;
};
struct TestDataSheet {
    int rowCount;
    std::vector<TestDataCell> cells;
    // Per record (sheet row 2 + index), the items no column shows: values
    // kept under a code the table no longer has.
    std::vector<std::vector<TestDataItem>> unshown;
};

// Places stored test records on the sheet whose field codes (columns 1 on)
// are `fieldCodes`. A record is the run of items up to the next repeat of the
// first item's field name; the sheet gets one row per record below its two
// heading rows, so no record is dropped. An item goes to the column whose
// code equals its field name, else to the first column whose code equals it
// regardless of letter case and that no other item of the record took, or
// nowhere (then it is in `unshown`). No items, or a first field name that is
// empty, places nothing on 3 rows.
TestDataSheet placeTestData(const QStringList& fieldCodes, const std::vector<TestDataItem>& items);

// The menu rules by rights. `hasU` is whether the user holds "u" on the area.
bool dbTestEditVisible(bool hasU, int tableSubPage);
bool tableViewEditVisible(bool hasU, int tableSubPage);
bool dictionaryItemsVisible(bool hasU, bool nodeSelected, int nodeImage);
bool documentEditVisible(bool hasU, bool nodeSelected, int nodeImage);

// The request address of the interface page: the address, the interface's
// path and code and the query, which is "qztest=1" for a mock address, the
// non-empty GET parameters (value percent-encoded, name as it stands) for
// "GET", and nothing otherwise.
QString requestUrl(const QString& address, const QString& method, const QString& path, const QString& code,
    const std::vector<std::pair<QString, QString>>& getRows);

} // namespace gridpages
