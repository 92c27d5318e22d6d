#pragma once

#include <QString>
#include <QStringList>

class TFormHttp;

// Calls the service-client operation named `name` (its documented name, e.g.
// "TableNew") with `args` given in the order of the operation's documented
// arguments. Returns the operation's result as text: the code, the raw body
// of the raw-body operations, or the decimal text of an integer result.
// Out-parameters (dialog targets, FieldList's variable) are local to the call.
// Throws std::invalid_argument for an unknown name or a wrong argument count.
QString callOperation(TFormHttp& http, const QString& name, const QStringList& args);

// The documented names of all operations, in the order of the service client.
QStringList allOperationNames();
