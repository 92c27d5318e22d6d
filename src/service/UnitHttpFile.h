#pragma once

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct Workspace;

// Client of the cloud object storage that holds the requirement and note
// documents, and of the token server that hands out temporary credentials for
// it. It keeps no state: credentials and the pass string are read from the
// workspace, where the transfer wrappers put them.
class TFormHttpFile {
public:
    explicit TFormHttpFile(Workspace& workspace);

    // Asks the token server for temporary credentials: the reply's lines each
    // followed by CR LF, or "" when the request failed or the reply was empty.
    QString getToken();
    // Signed GET of `sObject` into the local file `sFileName`. "0" stored,
    // "1" no such object, "2" any other refusal by the storage, "-1" any other
    // failure (the local file is then not created).
    QString downLoadCloudFile(const QString& sObject, const QString& sFileName);
    // Signed PUT of the whole local file `sFileName` as `sObject`. "0" stored,
    // "1" refused by the storage, "-1" any other failure.
    QString upLoadCloudFile(const QString& sFileName, const QString& sObject);

    // How one storage request ended: the result code of the transfer, and
    // whether the storage refused the credentials (403), which fresh ones may
    // mend.
    struct Outcome {
        QString code;
        bool refused = false;
    };
    // The two transfers without their failure message, for a caller that may
    // repeat them and then tells the failure itself.
    Outcome tryDownLoadCloudFile(const QString& sObject, const QString& sFileName);
    Outcome tryUpLoadCloudFile(const QString& sFileName, const QString& sObject);
    static void tellDownLoadFailed(const QString& sObject);
    static void tellUpLoadFailed(const QString& sFileName);

    // Base64 signature of one storage request, keyed with the temporary secret.
    QString getSignature(const QString& sVerb, const QString& sContentType, const QString& sDate,
        const QString& sCustomOSSHeaders, const QString& sObject) const;
    static QString hmacsha1(const QString& sKey, const QString& sStr);
    static QByteArray stringToByte(const QString& s);

    // The storage's current time, estimated from the credentials' expiry and
    // the local time elapsed since they arrived; "" when either is unreadable.
    QString getRealServerGMTTime() const;
    QString getRealServerUtcTime() const;
    // An ISO 8601 text as a UTC date-time; invalid when it is none.
    static QDateTime utcToDatetime(const QString& sUtcDatetime);
    // RFC 1123 text of a date-time taken as UTC, English names in any locale;
    // "" for an invalid one.
    static QString DateTimeToGMT(const QDateTime& ADate);
    static QString DatetimeToUtc(const QDateTime& d);
    // The text of <Code> under the root of a storage error body; "" when the
    // body is not XML or has no such element.
    static QString getErrorCloudCode(const QString& sErrorMessage);

    // Splits the workspace's pass string for the token request.
    void readUserFile(QString& sUser, QString& sPassword, QString& sMacMd5) const;
    // Field `n` (from 1) of `s` split at `c`, trimmed; "" beyond the last one.
    static QString getStr(const QString& s, QChar c, int n);
    static QString getUserPassword(const QString& s);
    static QString getUserMacSn(const QString& s);
    static QString macMd5(const QString& sMacSn, const QString& sPassword);

    // Milliseconds from `from` to `to`, both read as wall-clock local times
    // (a change of daylight-saving time in between is not counted).
    static qint64 localTimeSpanMs(const QDateTime& from, const QDateTime& to);

    // Zip archives with deflate compression.
    static bool zip(const QString& ZipFile, const QString& UnzipDir, const QString& sZipComment);
    static bool zipFile(const QString& ZipFile, const QString& UnzipFile, const QString& sPassword);
    static bool upzipFile(const QString& ZipFile, const QString& UnzipDir, const QString& sPassword);

private:
    QString configValue(const char* key) const;
    QString objectUrl(const QString& sObject) const;
    QDateTime estimatedServerTime() const;
    QByteArray authorization(const QString& signature) const;

    Workspace& ws;
};

extern TFormHttpFile* FormHttpFile;
