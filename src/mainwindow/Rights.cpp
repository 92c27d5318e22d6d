/*
 * Answers questions about a rights text by splitting it anew on each call. All three public
 * functions go through lookUp and differ in what they make of a missing area and of an empty sign
 * run.
 */
#include "mainwindow/Rights.h"

#include <QStringList>
#include <optional>

namespace rights {
namespace {

// The signs of the first entry naming `funcName`, or nullopt when none does.
std::optional<QString> lookUp(const QString& text, const QString& funcName)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const QString wanted = funcName.trimmed().toUpper();
    const QStringList entries = text.split(QLatin1Char(','));
    for (const QString& raw : entries) {
        const QStringList parts = raw.trimmed().split(QLatin1Char(':'));
        if (parts.at(0).trimmed().toUpper() != wanted)
            continue;
        // An entry without a colon, such as "db", still names its area and gives an empty run, not
        // nullopt.
        return parts.size() > 1 ? parts.at(1).trimmed() : QString();
    }
    return std::nullopt;
}

} // namespace

QString funcStr(const QString& funcs, const QString& funcName)
{
    return lookUp(funcs, funcName).value_or(QString());
}

bool isReadonly(const QString& funcs, const QString& funcName, const QString& funcSign)
{
    const auto signs = lookUp(funcs, funcName);
    if (!signs)
        return true;
    // An empty sign is never found, so it grants nothing.
    return funcSign.isEmpty() || !signs->contains(funcSign, Qt::CaseSensitive);
}

bool hasAuthor(const QString& author, const QString& funcName, const QString& funcSign)
{
    const auto signs = lookUp(author, funcName);
    if (!signs)
        return false;
    // With "db:ru" the searched text is "++ru". A missing area has already returned false, so "+"
    // does not hold there.
    return QString(QStringLiteral("++") + *signs).contains(funcSign, Qt::CaseSensitive);
}

} // namespace rights
