#pragma once

#include "service/BatchInsertList.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <nlohmann/json.hpp>

// Rules of the dictionary, error-code and prompt dialogs that need no widget:
// the rows of their batch lists, the code check of the list
// editors, the width of the filling last column and the new dictionary's
// cache element.
namespace simplelist {

// Batch list rows. Codes go as typed; names and descriptions have their
// double quotes replaced by "“".
BatchRow entryRow(const QString& code, const QString& name, const QString& descs);
BatchRow errorCodeRow(const QString& code, const QString& descs);
// Prompts share the entry's members: code, name (the title), descs (the content).
inline BatchRow promptRow(const QString& code, const QString& title, const QString& content)
{
    return entryRow(code, title, content);
}

// The first of `codes` (top to bottom) holding a double quote, which would
// reach the service unfiltered; -1 when none does.
int firstQuotedCode(const QStringList& codes);

// The width of a column that fills the rest of a panel: the panel's width
// less the other columns' widths and `margin`, never below 0.
int fillWidth(int panelWidth, const QList<int>& otherWidths, int margin);

// The kind a new dictionary is sent with: "1" under the dynamic root, else "0".
QString dictionaryKind(int rootData);

// The cached list's element of a dictionary just created; `encodedName` is
// the name as the service stores it.
nlohmann::ordered_json dictionaryElement(const QString& id, const QString& code, const QString& encodedName,
    const QString& kind, const QString& now);

} // namespace simplelist
