/*
 * Moves documents between local files and cloud storage, and makes names for both sides. Uploads
 * and downloads share transfer(), which sets the pass string, gets credentials, runs the attempt
 * and repeats it at most once when the storage refuses them. The credentials and the local time of
 * their fetch live in the workspace, so one fetch serves later transfers in both directions until
 * it is half an hour old.
 */
#include "service/CloudTransfer.h"

#include "platform/Clock.h"
#include "service/UnitFunction.h"
#include "service/UnitHttpFile.h"
#include "service/Workspace.h"

namespace {
// Credentials are kept for half their hour.
constexpr qint64 kReuseMs = 30 * 60 * 1000;
// hh counts from 00 to 23, as the format has no AM/PM mark.
const char kStampFormat[] = "yyyyMMddhhmmss";
} // namespace

const QString CloudTransfer::kDownloadPassStr
    = QStringLiteral("pellmora?9644E70F820BD5A3382521D2D52F2785D8E9F9F8669F");
const QString CloudTransfer::kUploadPassStr
    = QStringLiteral("pellmora?74BEA74A912519DAEDB1B0E1C66A2D098170F66634F8");

CloudTransfer::CloudTransfer(Workspace& workspace, TFormHttpFile& file)
    : ws(workspace)
    , httpFile(file)
{
}

QString CloudTransfer::getTempUser()
{
    // The age is counted from the local fetch time, not from gExpiration: at 29 minutes the answer
    // is "0" without a request, at exactly 30 a new fetch is made.
    if (!ws.gAccessKeyId.isEmpty() && ws.gTokenLocalTime.isValid()
        && TFormHttpFile::localTimeSpanMs(ws.gTokenLocalTime, Clock::instance().localNow()) < kReuseMs)
        return QStringLiteral("0");
    return fetchTempUser();
}

QString CloudTransfer::fetchTempUser()
{
    const QStringList lines = splitLines(httpFile.getToken());
    if (lines.isEmpty())
        return QStringLiteral("-1");
    if (lines.at(0) != QLatin1String("0"))
        return lines.at(0);
    // A success without all four values cannot be used.
    if (lines.size() < 5)
        return QStringLiteral("-1");
    ws.gExpiration = lines.at(1);
    ws.gAccessKeyId = lines.at(2);
    ws.gAccessKeySecret = lines.at(3);
    ws.gSecurityToken = lines.at(4);
    ws.gTokenLocalTime = Clock::instance().localNow();
    return QStringLiteral("0");
}

template <class Attempt, class Tell>
bool CloudTransfer::transfer(const QString& passStr, Attempt attempt, Tell tell)
{
    // Set before getTempUser, so that a token request made there finds this transfer's pass string
    // in the workspace.
    ws.gPassStr = passStr;
    if (getTempUser() != QLatin1String("0"))
        return false;
    TFormHttpFile::Outcome outcome = attempt();
    // Kept credentials can be refused before their hour: the storage forgets
    // them when it restarts.
    if (outcome.refused && fetchTempUser() == QLatin1String("0"))
        outcome = attempt();
    // Judged on the last outcome, so a refusal cured by the repeat is not told.
    if (outcome.code != QLatin1String("0"))
        tell();
    return outcome.code == QLatin1String("0");
}

bool CloudTransfer::downLoadFile(const QString& sCloudName, const QString& sFileName)
{
    return transfer(
        kDownloadPassStr, [&] { return httpFile.tryDownLoadCloudFile(sCloudName, sFileName); },
        [&] { TFormHttpFile::tellDownLoadFailed(sCloudName); });
}

bool CloudTransfer::upLoadFile(const QString& sFileName, const QString& sCloudName)
{
    return transfer(
        kUploadPassStr, [&] { return httpFile.tryUpLoadCloudFile(sFileName, sCloudName); },
        [&] { TFormHttpFile::tellUpLoadFailed(sFileName); });
}

QString CloudTransfer::getNewTempFileName() const
{
    const QString stamp = Clock::instance().localNow().toString(QLatin1String(kStampFormat));
    return ws.gTempPath + QStringLiteral("rich") + stamp + TFormFunction().getRandomStr(8);
}

QString CloudTransfer::getNewCloudFileName() const
{
    const QString stamp = Clock::instance().localNow().toString(QLatin1String(kStampFormat));
    return ws.gProjectId + QLatin1Char('/') + stamp + QLatin1Char('/') + TFormFunction().getRandomStr(8);
}
