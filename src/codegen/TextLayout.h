#pragma once

#include <QString>

// Generated files end their lines as Windows does.
inline const QString kCrLf = QStringLiteral("\r\n");

// An indent of n tabs.
inline QString tabs(int n)
{
    return QString(n, QLatin1Char('\t'));
}
