#pragma once

#include <QString>

// One column of a designed database table, as the field list replies, the
// field editor grid and the SQL and code generators exchange it. A flag is
// true exactly when the service's text for it is "Y".
struct FField {
    QString sId;
    QString sCode;
    QString sName;
    QString sDatatype;
    QString sLength;
    QString sPrecisions;
    QString sDefaultvalue;
    QString sComment;
    QString sMutiselectcondition;
    QString sFiltercondition;
    QString sDictionarycode;
    bool isNotnull = false;
    bool isPrimarykey = false;
    bool isrealkey = false;
    bool isaddone = false;
    bool iscreatetime = false;
    bool isupdatetime = false;
    bool checkduplication = false;
    bool checkbykey = false;
    bool isstatus = false;
    bool ischinese = false;
    bool isfilter = false;
    bool isorder = false;
    bool iscreateuser = false;
    bool isupdateuser = false;
    bool isnew = false;
    bool isupdate = false;
    bool isdelete = false;
    bool islist = false;
    bool isinfo = false;
    bool ismutiselect = false;
    bool isnew2 = false;
    bool isupdate2 = false;
    bool islist2 = false;
};
