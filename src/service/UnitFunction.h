#pragma once

#include <QString>

class GridGeometry;

// Holder of the routines that every window shares. One instance lives for the
// whole run (the global FormFunction); it keeps no state of its own.
class TFormFunction {
public:
    // Percent-encoding of the UTF-8 form of a user-typed text for the service.
    QString encodeChineseStr(const QString& s) const;
    // Inverse of encodeChineseStr; the empty text when `s` is malformed.
    QString decodeChineseStr(const QString& s) const;

    // Grid hit tests on client coordinates. Scrolled-out cells have empty
    // rectangles and never match; the last column or row answers for every
    // point no other cell holds (grid lines and the space beyond included).
    int GetColByCX(const GridGeometry& ASGrid, int AX) const;
    int GetRowByCY(const GridGeometry& ASGrid, int AY) const;
};

extern TFormFunction* FormFunction;
