#pragma once

// Expected script texts written line by line.
#include <QByteArray>
#include <QStringList>

inline constexpr const char* kScriptBanner
    = "/*==============================================================*/";

// The lines as UTF-8, each ended by CR LF.
inline QByteArray scriptBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& l : lines)
        bytes += l.toUtf8() + "\r\n";
    return bytes;
}
