/*
 * Makes and reads the per-user client id: getClientId strips the line break from getClientIdText,
 * which takes the stored id or derives a new one through getMd5Hex and stores it.
 */
#include "service/ClientId.h"

#include "platform/Clock.h"
#include "platform/UserSettings.h"

#include <QCryptographicHash>

QString getMd5Hex(const QString& text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toLatin1(), QCryptographicHash::Md5).toHex().toUpper());
}

QString getClientIdText()
{
    QString id = UserSettings::read(kClientIdKey, QStringLiteral("id")).value_or(QString());
    if (id.size() != 12) {
        const QString stamp = Clock::instance().localNow().toString(QStringLiteral("MMddHHmmss"));
        const QString fresh = getMd5Hex(stamp).left(12);
        // A fresh id counts only once it is stored; otherwise the old text, perhaps empty, is
        // returned.
        if (UserSettings::write(kClientIdKey, QStringLiteral("id"), fresh))
            id = fresh;
    }
    return id + QStringLiteral("\r\n");
}

QString getClientId()
{
    const QString text = getClientIdText();
    qsizetype end = 0;
    while (end < text.size() && text.at(end) != QLatin1Char('\r') && text.at(end) != QLatin1Char('\n'))
        ++end;
    return text.left(end);
}
