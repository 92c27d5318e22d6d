#include "service/UnitFunction.h"
#include "service/UnitHttp.h"

QString TFormFunction::FormatJson(const QString& s) const
{
    if (!FormHttp)
        return {};
    const QString body = FormHttp->FormatJson(s);
    // An empty body is the request's failure, never an empty layout.
    if (body.isEmpty())
        return {};
    return decodeChineseStr(body);
}
