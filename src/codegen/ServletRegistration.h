#pragma once

#include <QString>

// The texts that register a generated servlet as an interface of the project:
// its description and the parameter objects that no field stands behind.
// Pure: no service, no widget.

// The five header parameters every servlet reads, joined with ",".
QString getParamDetailHeader(const QString& tableCode_real);
// The five paging parameters of a List servlet, joined with ",".
QString getParamDetailRowPage(const QString& tableCode_real);

// The parameter batch the service stores for one interface: the objects
// (already joined with ",") inside {"data": [...]}.
QString paramInsertList(const QString& objects);

struct ServletDescInput {
    // "New", "Update", "Delete", "List" or "Info".
    QString sModelTypeSign;
    QString sList;
    QString sListApp;
    QString sInfo;
    // Whether the table has fields; the app list block needs them.
    bool hasListApp = false;
    // The dialog's "多终端" option.
    bool pcApp = false;
    QString tableName;
    QString tableCode_real;
};

// The interface description: purpose, table, rules and the sample replies,
// lines joined with CR LF.
QString getDesc(const ServletDescInput& in);
