/*
 * Fetches temporary storage credentials and uses them to sign and send one GET or PUT per
 * document. A token request rebuilds a shuffled value from the workspace's pass string and returns
 * the reply as text; the credentials must be in the workspace before a transfer starts. Each
 * transfer estimates the storage's clock, signs the request text with that date and sends the same
 * date as a header. The try variants report how a transfer ended, and the plain ones add a message
 * on failure.
 */
#include "service/UnitHttpFile.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "platform/IniFile.h"
#include "service/UnitFunction.h"
#include "service/Workspace.h"

#include <QFile>
#include <QMessageAuthenticationCode>
#include <QSaveFile>
#include <pugixml.hpp>

#include <array>

namespace {
// Keys of section System in configproject.ini: the operator's endpoints.
const char kTokenServerKey[] = "tokenip";
const char kBucketHostKey[] = "osshost";
// This text goes both into the Content-Type header and into the signed text. The two must stay
// equal, or the storage computes another signature and refuses the request.
const char kContentType[] = "application/octet-stream";
constexpr int kReadTimeoutMs = 5000;
// The storage's answer to credentials it does not take: unknown to it (it
// forgets them when it restarts), expired, or not fitting the request's
// signature or date.
constexpr int kRefused = 403;

// The token server recognises this client by a value shuffled from the pass
// string; it applies the same positions. Positions count from 1.
constexpr std::array<int, 12> kMacSnPositions = { 6, 30, 41, 1, 12, 27, 7, 43, 18, 14, 21, 38 };
// Together with kMacSnPositions this uses each position from 1 to 44 exactly once, so a
// 44-character value is split into the two picks without loss or overlap.
constexpr std::array<int, 32> kPasswordPositions = { 35, 10, 40, 42, 9, 4, 16, 22, 34, 29, 33, 11, 19, 24, 25,
    20, 31, 39, 44, 15, 17, 2, 28, 37, 32, 36, 13, 3, 23, 8, 26, 5 };
// Interleaving, step by step: the source ('M' the 12-character pick, 'P' the
// 32-character one) and the position in it.
constexpr char kInterleaveFrom[] = "PPMPPMPPPPPPMPPPMMPPPPPMPPMPPMPPPPMPMMMPPPPP";
// Must stay as long as kInterleaveFrom, since macMd5 walks both with one index. The first step is
// 'P' with 16: the 16th character of the 32-character pick, which kPasswordPositions took from
// position 20 of the input.
constexpr std::array<int, 44> kInterleavePos = { 16, 9, 2, 32, 13, 3, 20, 15, 23, 6, 19, 7, 9, 10, 30, 17, 8,
    10, 4, 29, 21, 31, 24, 12, 1, 18, 7, 28, 26, 5, 2, 3, 14, 22, 1, 25, 6, 4, 11, 5, 8, 27, 12, 11 };

// Characters of `s` at the given positions; positions past its end are skipped,
// so a malformed pass string gives a short value that the server refuses.
template <std::size_t N> QString pick(const QString& s, const std::array<int, N>& positions)
{
    QString out;
    for (const int p : positions)
        if (p <= s.size())
            out += s.at(p - 1);
    return out;
}

// Monday comes first because QDate::dayOfWeek counts from 1 for Monday to 7 for Sunday, and the
// index is that number less one.
const char* const kDays[] = { "Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun" };
const char* const kMonths[]
    = { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
} // namespace

// The key comes first here, but Qt's hash takes the message first, hence the swapped arguments
// below. The 20-byte digest becomes 28 characters of Base64.
QString TFormHttpFile::hmacsha1(const QString& sKey, const QString& sStr)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(stringToByte(sStr), stringToByte(sKey), QCryptographicHash::Sha1)
            .toBase64());
}

QByteArray TFormHttpFile::stringToByte(const QString& s)
{
    return s.toUtf8();
}

// A text ending in Z or carrying an offset is converted, so 14:05:09+08:00 gives 06:05:09 UTC. One
// without either keeps its clock fields and is only labelled UTC.
QDateTime TFormHttpFile::utcToDatetime(const QString& sUtcDatetime)
{
    QDateTime d = QDateTime::fromString(sUtcDatetime.trimmed(), Qt::ISODateWithMs);
    if (!d.isValid())
        return {};
    // A text without an offset is UTC already, not local time.
    if (d.timeSpec() == Qt::LocalTime)
        return QDateTime(d.date(), d.time(), Qt::UTC);
    return d.toUTC();
}

QString TFormHttpFile::DateTimeToGMT(const QDateTime& ADate)
{
    // An invalid date has day of week 0 and month 0, which would index the name tables at -1.
    if (!ADate.isValid())
        return {};
    const QDate date = ADate.date();
    const QTime time = ADate.time();
    // Takes the clock fields as they stand, with no zone conversion: 2022-08-08 06:05:09 gives
    // "Mon, 08 Aug 2022 06:05:09 GMT".
    return QString::asprintf("%s, %.2d %s %.4d %.2d:%.2d:%.2d GMT", kDays[date.dayOfWeek() - 1], date.day(),
        kMonths[date.month() - 1], date.year(), time.hour(), time.minute(), time.second());
}

QString TFormHttpFile::DatetimeToUtc(const QDateTime& d)
{
    // The cut to 19 characters drops the Z that Qt writes for a UTC time, so exactly one is
    // appended. Needs a valid date, which getRealServerUtcTime checks beforehand.
    return QDateTime(d.date(), d.time(), Qt::UTC).toString(Qt::ISODate).left(19) + QLatin1Char('Z');
}

QString TFormHttpFile::getErrorCloudCode(const QString& sErrorMessage)
{
    const QByteArray utf8 = sErrorMessage.toUtf8();
    pugi::xml_document doc;
    if (!doc.load_buffer(utf8.constData(), static_cast<std::size_t>(utf8.size()), pugi::parse_default,
            pugi::encoding_utf8))
        return {};
    // pugixml returns empty nodes for missing elements, so the chain needs no checks in between
    // and ends in an empty text.
    return QString::fromUtf8(doc.document_element().child("Code").text().as_string());
}

QString TFormHttpFile::getStr(const QString& s, QChar c, int n)
{
    return TFormFunction().getStr(s, QString(c), n);
}

QString TFormHttpFile::getUserPassword(const QString& s)
{
    return pick(s, kPasswordPositions);
}

QString TFormHttpFile::getUserMacSn(const QString& s)
{
    return pick(s, kMacSnPositions);
}

QString TFormHttpFile::macMd5(const QString& sMacSn, const QString& sPassword)
{
    // Positions past the end of a short pick are skipped, as in pick, so the result only gets
    // shorter.
    QString out;
    for (std::size_t i = 0; i < kInterleavePos.size(); ++i) {
        const QString& from = kInterleaveFrom[i] == 'M' ? sMacSn : sPassword;
        if (kInterleavePos[i] <= from.size())
            out += from.at(kInterleavePos[i] - 1);
    }
    return out;
}

qint64 TFormHttpFile::localTimeSpanMs(const QDateTime& from, const QDateTime& to)
{
    // Labelling both times as UTC makes the difference one of plain clock fields: 01:30 to 03:30
    // is 7200000 ms even if the clocks changed in between. It is negative when the second time is
    // earlier.
    const QDateTime a(from.date(), from.time(), Qt::UTC);
    const QDateTime b(to.date(), to.time(), Qt::UTC);
    return a.msecsTo(b);
}

// ---- Requests, on the workspace ----

TFormHttpFile* FormHttpFile = nullptr;

TFormHttpFile::TFormHttpFile(Workspace& workspace)
    : ws(workspace)
{
}

QString TFormHttpFile::configValue(const char* key) const
{
    return IniFile(ws.gConfigIni).readString(QStringLiteral("System"), QString::fromLatin1(key)).trimmed();
}

QString TFormHttpFile::objectUrl(const QString& sObject) const
{
    // Only the URL carries the encoded object name; getSignature is given the name as it is. Keep
    // the encoding here, or the signed text changes with it.
    return QStringLiteral("http://") + configValue(kBucketHostKey) + QLatin1Char('/')
        + TFormFunction().encodeChineseStr(sObject);
}

QDateTime TFormHttpFile::estimatedServerTime() const
{
    const QDateTime expiration = utcToDatetime(ws.gExpiration);
    if (!expiration.isValid() || !ws.gTokenLocalTime.isValid())
        return {};
    // The credentials are issued for one hour: their issue is the storage's
    // time when they arrived here.
    const QDateTime issued = expiration.addSecs(-3600);
    // Only the elapsed local time is added, so the computer's zone and a wrongly set clock cancel
    // out. With expiry 07:05:09Z, arrival at 14:05:10 and now 14:15:10 local time, the result is
    // 06:05:09Z plus 600000 ms, or 06:15:09Z.
    return issued.addMSecs(localTimeSpanMs(ws.gTokenLocalTime, Clock::instance().localNow()));
}

QString TFormHttpFile::getRealServerGMTTime() const
{
    const QDateTime t = estimatedServerTime();
    return t.isValid() ? DateTimeToGMT(t) : QString();
}

QString TFormHttpFile::getRealServerUtcTime() const
{
    const QDateTime t = estimatedServerTime();
    return t.isValid() ? DatetimeToUtc(t) : QString();
}

QString TFormHttpFile::getSignature(const QString& sVerb, const QString& sContentType, const QString& sDate,
    const QString& sCustomOSSHeaders, const QString& sObject) const
{
    // The empty line after the verb is the place of the unused Content-MD5. Custom headers must
    // each end in a line feed and sort before x-oss-security-token, as x-oss-meta-last-modified
    // does, because the storage rebuilds this text in sorted order.
    const QString text = sVerb + QLatin1Char('\n') + QLatin1Char('\n') + sContentType + QLatin1Char('\n')
        + sDate + QLatin1Char('\n') + sCustomOSSHeaders + QStringLiteral("x-oss-security-token:")
        + ws.gSecurityToken + QLatin1Char('\n') + QStringLiteral("/pellmoraoss/") + sObject;
    return hmacsha1(ws.gAccessKeySecret, text);
}

void TFormHttpFile::readUserFile(QString& sUser, QString& sPassword, QString& sMacMd5) const
{
    sUser.clear();
    sPassword.clear();
    sMacMd5.clear();
    sUser = getStr(ws.gPassStr, QLatin1Char('?'), 1);
    sMacMd5 = getStr(ws.gPassStr, QLatin1Char('?'), 2);
    // Derived from the second field, so it has to come after sMacMd5 is read. That output holds
    // the raw field, not a hash.
    sPassword = getUserPassword(sMacMd5);
}

QString TFormHttpFile::getToken()
{
    QString user;
    QString password;
    QString hex;
    readUserFile(user, password, hex);
    // Both picks come from the same field: the 12-character one is taken here, the 32-character
    // one by readUserFile, and macMd5 merges them in the server's order.
    const QString value = macMd5(getUserMacSn(hex), password);

    HttpRequest request;
    request.method = "GET";
    request.url = (QStringLiteral("http://") + configValue(kTokenServerKey)
        + QStringLiteral(":8024/pellmoraserver/getTempToken?") + user + QLatin1Char('?') + value
        + QLatin1Char('?'))
                      .toUtf8();
    request.readTimeoutMs = kReadTimeoutMs;
    const HttpResponse response = HttpTransport::instance().send(request);
    if (!response.success())
        return {};
    QString out;
    // Rebuilds the line ends so that the caller sees CR LF whatever the server sent. Nothing is
    // stored in the workspace here.
    for (const QString& line : splitLines(QString::fromUtf8(response.body)))
        out += line + QStringLiteral("\r\n");
    return out;
}

QString TFormHttpFile::downLoadCloudFile(const QString& sObject, const QString& sFileName)
{
    const Outcome outcome = tryDownLoadCloudFile(sObject, sFileName);
    if (outcome.code != QLatin1String("0"))
        tellDownLoadFailed(sObject);
    return outcome.code;
}

QString TFormHttpFile::upLoadCloudFile(const QString& sFileName, const QString& sObject)
{
    const Outcome outcome = tryUpLoadCloudFile(sFileName, sObject);
    if (outcome.code != QLatin1String("0"))
        tellUpLoadFailed(sFileName);
    return outcome.code;
}

void TFormHttpFile::tellDownLoadFailed(const QString& sObject)
{
    Dialogs::message(QStringLiteral("下载文件出错：") + sObject);
}

void TFormHttpFile::tellUpLoadFailed(const QString& sFileName)
{
    Dialogs::message(QStringLiteral("上传文件出错：") + sFileName);
}

TFormHttpFile::Outcome TFormHttpFile::tryDownLoadCloudFile(const QString& sObject, const QString& sFileName)
{
    const auto ended = [](const char* code, bool refused = false) {
        return Outcome { QString::fromLatin1(code), refused };
    };
    // Computed once and used for both the header and the signature; a second call could fall into
    // the next second and break the match. It is empty without readable credentials, and then no
    // request is sent.
    const QString date = getRealServerGMTTime();
    if (date.isEmpty())
        return ended("-1");

    HttpRequest request;
    request.method = "GET";
    request.url = objectUrl(sObject).toUtf8();
    request.readTimeoutMs = kReadTimeoutMs;
    request.headers = {
        { "Content-Type", kContentType },
        { "Date", date.toUtf8() },
        { "x-oss-security-token", ws.gSecurityToken.toUtf8() },
        { "Authorization",
            authorization(getSignature(
                QStringLiteral("GET"), QString::fromLatin1(kContentType), date, QString(), sObject)) },
    };
    const HttpResponse response = HttpTransport::instance().send(request);
    if (!response.transportOk)
        return ended("-1");
    // The code comes from the error body and the refused flag from the status alone: a 404 with
    // NoSuchKey gives "1" and false, a 403 with another code gives "2" and true.
    if (!response.success())
        return ended(
            getErrorCloudCode(QString::fromUtf8(response.body)) == QLatin1String("NoSuchKey") ? "1" : "2",
            response.status == kRefused);
    // Objects are stored as octet streams: a page (a proxy's or a portal's)
    // is no document, and kept it would show as one of another format.
    if (response.header("Content-Type").trimmed().toLower().startsWith("text/html"))
        return ended("2");

    // Written aside and renamed, so a failed write leaves no half file.
    QSaveFile out(sFileName);
    // The checks run in order and stop at the first failure. Without a commit QSaveFile drops its
    // temporary file, so an existing document keeps its old content.
    if (!out.open(QIODevice::WriteOnly) || out.write(response.body) != response.body.size() || !out.commit())
        return ended("-1");
    return ended("0");
}

TFormHttpFile::Outcome TFormHttpFile::tryUpLoadCloudFile(const QString& sFileName, const QString& sObject)
{
    const auto ended = [](const char* code, bool refused = false) {
        return Outcome { QString::fromLatin1(code), refused };
    };
    QFile in(sFileName);
    if (!in.open(QIODevice::ReadOnly))
        return ended("-1");
    const QByteArray body = in.readAll();
    // readAll reports no failure of its own, so this check separates a broken read from an empty
    // file, which is uploaded as an empty body.
    if (in.error() != QFileDevice::NoError)
        return ended("-1");
    in.close();
    const QString date = getRealServerGMTTime();
    if (date.isEmpty())
        return ended("-1");

    // Sent as a header and also signed, so both uses must take this one value.
    const QString lastModified = ws.gLastModifieTime + ws.gLocalMilliSencond;
    HttpRequest request;
    request.method = "PUT";
    request.url = objectUrl(sObject).toUtf8();
    request.readTimeoutMs = kReadTimeoutMs;
    request.body = body;
    request.headers = {
        { "Content-Type", kContentType },
        { "Date", date.toUtf8() },
        { "x-oss-meta-last-modified", lastModified.toUtf8() },
        { "x-oss-security-token", ws.gSecurityToken.toUtf8() },
        { "Authorization",
            authorization(getSignature(QStringLiteral("PUT"), QString::fromLatin1(kContentType), date,
                QStringLiteral("x-oss-meta-last-modified:") + lastModified + QLatin1Char('\n'), sObject)) },
    };
    const HttpResponse response = HttpTransport::instance().send(request);
    if (!response.transportOk)
        return ended("-1");
    // Here "1" covers any refusal by the storage, unlike the download, where it means that the
    // object does not exist.
    if (!response.success())
        return ended("1", response.status == kRefused);
    return ended("0");
}

QByteArray TFormHttpFile::authorization(const QString& signature) const
{
    return (QStringLiteral("OSS ") + ws.gAccessKeyId + QLatin1Char(':') + signature).toUtf8();
}
