#pragma once

#include "service/Workspace.h"

#include <QList>
#include <QString>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

// Rules every item dialog shares that need no widget: the messages of failed
// saves, the standard input checks, the time stamp of new cache elements, the
// fold widths of the grid editors and finding elements in the cached replies.
namespace itemrules {

// The messages a dialog shows for the reply codes of a failed save.
struct ReplyTexts {
    // For any code not in `mapped`, the empty one of a failed request
    // included: "建" + item word + "失败" ("建表失败").
    QString failure;
    // The codes the dialog maps, with their messages.
    QList<std::pair<QString, QString>> mapped;

    // The codes `codes` with their usual messages: "210" "代码重复！",
    // "211" "名称重复！", "212" "对象不存在！", "999" "读写数据库错误！".
    static ReplyTexts standard(const QString& failure, std::initializer_list<const char*> codes);
    // The same with the message of `code` replaced (a dialog whose "210" says
    // "名称重复！"), or added when the code was not mapped.
    ReplyTexts with(const QString& code, const QString& message) const;
    // The message for `code`; empty for "ok".
    QString message(const QString& code) const;
};

// The standard code checks in their order: "请输入代码！" for an empty code,
// "代码中不允许有双引号！" for a code holding a double quote; empty when the
// code passes. Blanks pass: nothing is trimmed.
QString codeCheck(const QString& code);

// How the lines of a memo are joined in the text the service stores: CR LF
// between lines (database, table and field dialogs), or CR LF after every
// line, a final line break adding no empty line (dictionary, error-code and
// prompt dialogs).
enum class MemoLines { Between, EachEnded };
// A memo's plain text (lines split by "\n") as the service stores it; an
// empty memo gives the empty text.
QString memoText(const QString& plainText, MemoLines rule);
// The inverse, for showing a stored text in a memo: CR LF or a lone CR
// becomes a line break, and for EachEnded the break that ends a last line
// that is not empty is dropped; memoText() of the result gives the stored
// text back.
QString memoShown(const QString& stored, MemoLines rule);

// "yyyy-MM-dd hh:mm:ss" of the clock's local time, the "createtime" and
// "updatetime" of new cache elements.
QString nowText();

// Fold ("折叠或展开") of a grid column: half the width, halves rounded to the
// even neighbour, less 6, never below 0.
int foldedWidth(int width);

// The array `key` of `owner` (a cached reply's "data", a database's
// "tables"), or null when the owner is absent or the member is no array.
nlohmann::ordered_json* arrayOf(nlohmann::ordered_json* owner, const char* key);
nlohmann::ordered_json* dataOf(const JsonRef& cache);
// The first element of `array` whose member `idKey` reads as the integer
// `id` (a string or a number), or null (also for a null array).
nlohmann::ordered_json* findById(nlohmann::ordered_json* array, const char* idKey, int id);

// A dynamic dictionary's name field as a dialog shows it: it goes out
// encoded like the condition and the description, so it is shown decoded like
// them and a save sends back what is stored instead of encoding it once more.
// A text that no encoding gives (stored as typed by some other road) shows as
// it is.
QString shownTableName(const QString& stored);

} // namespace itemrules
