/*
 * Widget-free helpers that choose messages, convert memo texts and find elements in cached JSON.
 * memoText() and memoShown() are a pair: a change to one needs the matching change in the other,
 * and both must be called with the same rule. findById() returns a pointer into the array it was
 * given, not a copy, so writing through it changes that array, and adding or removing elements
 * there can leave the pointer dangling.
 */
#include "dialogs/ItemRules.h"

#include "platform/Clock.h"
#include "service/JsonText.h"
#include "service/UnitFunction.h"

#include <algorithm>

namespace itemrules {

// A code outside the four known ones is skipped without notice and later gets the failure text
// from message(). For example, { "210", "500" } maps only "210".
ReplyTexts ReplyTexts::standard(const QString& failure, std::initializer_list<const char*> codes)
{
    ReplyTexts t;
    t.failure = failure;
    for (const char* code : codes) {
        const QString c = QString::fromLatin1(code);
        if (c == QLatin1String("210"))
            t.mapped.append({ c, QStringLiteral("代码重复！") });
        else if (c == QLatin1String("211"))
            t.mapped.append({ c, QStringLiteral("名称重复！") });
        else if (c == QLatin1String("212"))
            t.mapped.append({ c, QStringLiteral("对象不存在！") });
        else if (c == QLatin1String("999"))
            t.mapped.append({ c, QStringLiteral("读写数据库错误！") });
    }
    return t;
}

// Works on a copy, so the object it is called on keeps its messages and calls can be chained after
// standard(). Replacing in place keeps one entry per code, which matters because message() returns
// the first match.
ReplyTexts ReplyTexts::with(const QString& code, const QString& message) const
{
    ReplyTexts t = *this;
    for (auto& [c, m] : t.mapped)
        if (c == code) {
            m = message;
            return t;
        }
    t.mapped.append({ code, message });
    return t;
}

QString ReplyTexts::message(const QString& code) const
{
    if (code == QLatin1String("ok"))
        return {};
    for (const auto& [c, m] : mapped)
        if (c == code)
            return m;
    return failure;
}

QString codeCheck(const QString& code)
{
    if (code.isEmpty())
        return QStringLiteral("请输入代码！");
    if (code.contains(QLatin1Char('"')))
        return QStringLiteral("代码中不允许有双引号！");
    return {};
}

// With "a\nb", Between gives "a\r\nb" and EachEnded gives "a\r\nb\r\n". The closing break is added
// as "\n" before the replacement, so it is widened along with the others. The input must hold bare
// "\n" breaks, since an existing "\r\n" would become "\r\r\n".
QString memoText(const QString& plainText, MemoLines rule)
{
    QString text = plainText;
    if (rule == MemoLines::EachEnded && !text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return text;
}

QString memoShown(const QString& stored, MemoLines rule)
{
    QString text = stored;
    // CR LF pairs go first; replacing lone CRs first would turn each pair into two breaks. For
    // EachEnded, "a\r\n" then shows as "a", while "a\r\n\r\n" keeps both breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // The break that ends the last line is not shown as a further empty line,
    // unless dropping it would lose an empty last line.
    if (rule == MemoLines::EachEnded && text.endsWith(QLatin1Char('\n')) && text.size() > 1
        && text.at(text.size() - 2) != QLatin1Char('\n'))
        text.chop(1);
    return text;
}

QString nowText()
{
    return Clock::instance().localNow().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

int foldedWidth(int width)
{
    // Integer halving drops the .5, so an odd width with an odd half is rounded up: 103 gives 51,
    // then 52, then 46. For 101 the half of 50 is already even and gives 44. A width of 10 would
    // give -1 and is raised to 0.
    int half = width / 2;
    if (width % 2 != 0 && half % 2 != 0)
        ++half; // n.5 goes to the even neighbour
    return std::max(0, half - 6);
}

nlohmann::ordered_json* arrayOf(nlohmann::ordered_json* owner, const char* key)
{
    return jsonArray(owner, key);
}

nlohmann::ordered_json* dataOf(const JsonRef& cache)
{
    return arrayOf(cache.get(), "data");
}

nlohmann::ordered_json* findById(nlohmann::ordered_json* array, const char* idKey, int id)
{
    if (!array || !array->is_array())
        return nullptr;
    for (auto& element : *array) {
        // An element without a readable id matches nothing, not the id 0.
        bool ok = false;
        // `ok` has to be tested after the comparison, because the toInt() call on the left is what
        // sets it. The is_object() test comes first so that members are read from objects only.
        if (element.is_object() && jsonText(element, idKey).toInt(&ok) == id && ok)
            return &element;
    }
    return nullptr;
}

QString shownTableName(const QString& stored)
{
    return decodedWhenEncoded(stored);
}

} // namespace itemrules
