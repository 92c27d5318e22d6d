#pragma once

#include <QString>

struct Workspace;
class TFormHttpFile;

// The document transfers of the main window: every upload and download of a
// requirement or note document goes through here, fetching and reusing the
// temporary storage credentials on the way. Works on the workspace alone, so
// it runs without a window.
class CloudTransfer {
public:
    CloudTransfer(Workspace& workspace, TFormHttpFile& httpFile);

    // The pass strings by which the token server knows this client.
    static const QString kDownloadPassStr;
    static const QString kUploadPassStr;

    // "0" when usable credentials are in the workspace (fetched now if the
    // kept ones are 30 minutes old or more); else "-1" or the token server's
    // status text, the kept credentials untouched.
    QString getTempUser();
    // Both transfers repeat a request whose credentials the storage refuses
    // once, with fresh ones, and tell a failure once, after the repeat.
    // True when object `sCloudName` was stored in the local file `sFileName`.
    bool downLoadFile(const QString& sCloudName, const QString& sFileName);
    // True when the local file `sFileName` was stored as object `sCloudName`.
    bool upLoadFile(const QString& sFileName, const QString& sCloudName);

    // A new temporary file for a document: temp folder, "rich", the local time
    // as yyyyMMddhhmmss and eight random digits. Creates nothing.
    QString getNewTempFileName() const;
    // A new object name: project id "/" yyyyMMddhhmmss "/" eight random digits.
    QString getNewCloudFileName() const;

private:
    // Asks the token server for credentials, whatever is kept; the result as
    // getTempUser's.
    QString fetchTempUser();
    // One transfer under pass string `passStr`: `attempt` tries it, `tell`
    // tells its failure.
    template <class Attempt, class Tell> bool transfer(const QString& passStr, Attempt attempt, Tell tell);

    Workspace& ws;
    TFormHttpFile& httpFile;
};
