#pragma once

#include <QString>

// Holder of the routines that every window shares. One instance lives for the
// whole run (the global FormFunction); it keeps no state of its own.
class TFormFunction {
public:
    // Percent-encoding of the UTF-8 form of a user-typed text for the service.
    QString encodeChineseStr(const QString& s) const;
    // Inverse of encodeChineseStr; the empty text when `s` is malformed.
    QString decodeChineseStr(const QString& s) const;
};

extern TFormFunction* FormFunction;
