#pragma once

#include <QString>

// The per-user client id: 12 upper-case hexadecimal characters kept as the
// value "id" of the user-settings key below, created once on first use.
inline const QString kClientIdKey = QStringLiteral("SOFTWARE\\qelvon\\pellmora");

// MD5 of the text's characters taken as single bytes, as 32 upper-case
// hexadecimal characters.
QString getMd5Hex(const QString& text);

// The client id followed by CR LF; creates the id when the stored one is not
// exactly 12 characters long.
QString getClientIdText();

// The client id without the line break.
QString getClientId();
