// Signing, dates, error bodies and the token request of the cloud transfer,
// against a recording transport.
#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "platform/IniFile.h"
#include "service/UnitFunction.h"
#include "service/UnitHttpFile.h"
#include "service/Workspace.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name is signed with its slashes as they are, while the request's URL carries each of them as
// %2F.
const QString kObject = QStringLiteral("p0001/20220809153512/12345678");

// A workspace with credentials and a configuration file naming the endpoints,
// a clock at 2022-08-09 15:35:12 local time, and a recording transport.
class CloudSigning : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ws.gConfigIni = dir.filePath(QStringLiteral("configproject.ini"));
        IniFile ini(ws.gConfigIni);
        ini.writeString(QStringLiteral("System"), QStringLiteral("tokenip"), QStringLiteral(" tok.example "));
        ini.writeString(
            QStringLiteral("System"), QStringLiteral("osshost"), QStringLiteral("bucket.example"));
        ws.gAccessKeyId = QStringLiteral("STS.id");
        ws.gAccessKeySecret = QStringLiteral("testSecret");
        ws.gSecurityToken = QStringLiteral("STS.tok123");
        clock.local = QDateTime(QDate(2022, 8, 9), QTime(15, 35, 12));
        // Received just now and issued an hour before expiry: 07:35:12 GMT.
        ws.gTokenLocalTime = clock.local;
        ws.gExpiration = QStringLiteral("2022-08-09T08:35:12Z");
        Clock::setInstance(&clock);
        HttpTransport::setInstance(&transport);
    }
    void TearDown() override
    {
        // The transport and the clock are members of the fixture, so the global pointers to them
        // are withdrawn before they are destroyed.
        HttpTransport::setInstance(nullptr);
        Clock::setInstance(nullptr);
    }

    QTemporaryDir dir;
    Workspace ws;
    // Declared after ws, because members are built in this order and http is given ws at
    // construction.
    TFormHttpFile http { ws };
    FixedClock clock;
    RecordingTransport transport;
    ScriptedDialogs dialogs;
};

using Headers = QList<QPair<QByteArray, QByteArray>>;

// A reply that did arrive but carries an error status. transportOk stays true, which sets it apart
// from a failed connection: the first gives code 1 or 2, the second -1.
HttpResponse errorReply(int status, const QByteArray& body)
{
    HttpResponse r;
    r.transportOk = true;
    r.status = status;
    r.body = body;
    return r;
}

} // namespace

TEST_F(CloudSigning, SignsDownloadsAndUploads)
{
    // The date that the fixture's clock and credentials lead to, so the two signatures here are
    // the same ones the download and upload tests below expect in their Authorization headers.
    const QString date = QStringLiteral("Tue, 09 Aug 2022 07:35:12 GMT");
    struct Case {
        const char* verb;
        QString storageHeaders;
        const char* signature;
    } cases[] = {
        { "GET", QString(), "LbLCVB4FJmfK/hb1ZEKqiW31AEM=" },
        { "PUT", QStringLiteral("x-oss-meta-last-modified:\n"), "Daz0X9XM+dYfk6uE28spzH96mhs=" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(http.getSignature(QString::fromLatin1(c.verb), QStringLiteral("application/octet-stream"),
                      date, c.storageHeaders, kObject),
            QString::fromLatin1(c.signature))
            << c.verb;
}

TEST_F(CloudSigning, DownloadSendsTheSignedRequestAndWritesTheObject)
{
    // The length is given because the data starts with a zero byte, which would otherwise end the
    // text at once: three escaped bytes and the four letters of "rich" make 7.
    transport.reply(QByteArray("\x00\x01\xFFrich", 7), "application/octet-stream");
    const QString file = dir.filePath(QStringLiteral("doc"));
    EXPECT_EQ(http.downLoadCloudFile(kObject, file), "0");

    ASSERT_EQ(transport.requests.size(), 1u);
    const HttpRequest& r = transport.requests[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.url, "http://bucket.example/p0001%2F20220809153512%2F12345678");
    EXPECT_EQ(r.readTimeoutMs, 5000);
    // The lists are compared with their order, so moving a header in the client fails here even if
    // its value is right.
    const Headers expected = {
        { "Content-Type", "application/octet-stream" },
        { "Date", "Tue, 09 Aug 2022 07:35:12 GMT" },
        { "x-oss-security-token", "STS.tok123" },
        { "Authorization", "OSS STS.id:LbLCVB4FJmfK/hb1ZEKqiW31AEM=" },
    };
    EXPECT_EQ(r.headers, expected);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\x00\x01\xFFrich", 7));
    // A successful transfer shows no message; only the failures below open a dialog.
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(CloudSigning, UploadSendsTheFileWithAnEmptyMetadataHeader)
{
    const QString file = dir.filePath(QStringLiteral("doc"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Six bytes: a zero byte, "zip", and a CR LF pair that must go out unchanged.
    f.write(QByteArray("\x00zip\r\n", 6));
    f.close();
    transport.reply("");
    EXPECT_EQ(http.upLoadCloudFile(file, kObject), "0");

    ASSERT_EQ(transport.requests.size(), 1u);
    const HttpRequest& r = transport.requests[0];
    EXPECT_EQ(r.method, "PUT");
    EXPECT_EQ(r.url, "http://bucket.example/p0001%2F20220809153512%2F12345678");
    EXPECT_EQ(r.body, QByteArray("\x00zip\r\n", 6));
    const Headers expected = {
        { "Content-Type", "application/octet-stream" },
        { "Date", "Tue, 09 Aug 2022 07:35:12 GMT" },
        { "x-oss-meta-last-modified", "" },
        { "x-oss-security-token", "STS.tok123" },
        { "Authorization", "OSS STS.id:Daz0X9XM+dYfk6uE28spzH96mhs=" },
    };
    EXPECT_EQ(r.headers, expected);
}

// A download tells a missing object (NoSuchKey, code 1) from other refusals (code 2), and a body
// that cannot be read as an error text also counts as 2. An upload answers 1 for any of these
// replies. Without a connection both give -1, and in every case the message names what was being
// transferred.
TEST_F(CloudSigning, TransferFailuresGiveTheirCodesAfterTheMessage)
{
    const QByteArray noSuchKey = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>NoSuchKey</Code>"
                                 "<Message>The specified key does not exist.</Message></Error>";
    const QByteArray badSignature = "<Error><Code>SignatureDoesNotMatch</Code></Error>";
    struct Case {
        std::optional<HttpResponse> reply; // nullopt: no connection
        const char* download;
        const char* upload;
    } cases[] = {
        { errorReply(404, noSuchKey), "1", "1" },
        { errorReply(403, badSignature), "2", "1" },
        { errorReply(502, "<html><body>Bad gateway"), "2", "1" }, // not XML
        { errorReply(500, ""), "2", "1" },
        { std::nullopt, "-1", "-1" },
    };
    const QString upFile = dir.filePath(QStringLiteral("up"));
    QFile f(upFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file is left empty, but it has to exist so that the upload gets as far as the transport.
    f.close();
    for (const Case& c : cases) {
        const QString downFile = dir.filePath(QStringLiteral("down"));
        // One reply for the download and one for the upload. For nullopt nothing is queued, and
        // the transport then reports no connection.
        for (int i = 0; i < 2; ++i)
            if (c.reply)
                transport.replies.push_back(*c.reply);
        // Drops the messages of the previous case, so that the comparison below sees just this
        // round's two.
        dialogs.clear();
        EXPECT_EQ(http.downLoadCloudFile(kObject, downFile), c.download);
        // A failed download must leave no file behind, as the error body is not the document.
        EXPECT_FALSE(QFile::exists(downFile));
        EXPECT_EQ(http.upLoadCloudFile(upFile, kObject), c.upload);
        EXPECT_EQ(dialogs.texts(), QStringList({ "下载文件出错：" + kObject, "上传文件出错：" + upFile }));
    }
}

TEST_F(CloudSigning, UnreadableCredentialsTimeFailsWithoutARequest)
{
    // Without a readable expiry the storage time cannot be estimated, so there is no date to sign.
    // The transfer gives up with -1 and its usual message before anything is sent.
    ws.gExpiration = QStringLiteral("tomorrow");
    EXPECT_EQ(http.getRealServerGMTTime(), "");
    EXPECT_EQ(http.downLoadCloudFile(kObject, dir.filePath(QStringLiteral("down"))), "-1");
    EXPECT_TRUE(transport.requests.empty());
    EXPECT_EQ(dialogs.texts(), QStringList({ "下载文件出错：" + kObject }));
}

// The estimate is the expiry less one hour, which is the time of issue, plus the time since the
// credentials were received. In the first row 10:00 less an hour plus 20 minutes gives 09:20. The
// later rows do the same with an offset of +08:00, with half a second that is dropped, over the
// turn of the year, and into 29 February of a leap year.
TEST_F(CloudSigning, EstimatesTheStorageTimeFromTheCredentials)
{
    struct Case {
        const char* expiration;
        int receivedMinutesAgo;
        const char* gmt;
        const char* utc;
    } cases[] = {
        { "2022-08-09T10:00:00Z", 20, "Tue, 09 Aug 2022 09:20:00 GMT", "2022-08-09T09:20:00Z" },
        { "2022-08-09T18:00:00+08:00", 20, "Tue, 09 Aug 2022 09:20:00 GMT", "2022-08-09T09:20:00Z" },
        { "2022-08-09T10:00:00.500Z", 0, "Tue, 09 Aug 2022 09:00:00 GMT", "2022-08-09T09:00:00Z" },
        { "2023-01-01T00:30:00Z", 45, "Sun, 01 Jan 2023 00:15:00 GMT", "2023-01-01T00:15:00Z" },
        { "2024-03-01T00:10:00Z", 2, "Thu, 29 Feb 2024 23:12:00 GMT", "2024-02-29T23:12:00Z" },
    };
    for (const Case& c : cases) {
        ws.gExpiration = QString::fromLatin1(c.expiration);
        // Moves the time of receipt back and leaves the clock alone; only the difference between
        // the two enters the estimate.
        ws.gTokenLocalTime = clock.local.addSecs(-60 * c.receivedMinutesAgo);
        EXPECT_EQ(http.getRealServerGMTTime(), c.gmt) << c.expiration;
        EXPECT_EQ(http.getRealServerUtcTime(), c.utc) << c.expiration;
    }
}

TEST(CloudDates, GmtTextUsesEnglishNamesInAnyLocale)
{
    const QLocale saved;
    // Under a Chinese default locale, day or month names taken from it would not be English, so
    // the expected texts show that the format does not depend on it.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    struct Case {
        QDate date;
        QTime time;
        const char* text;
    } cases[] = {
        { { 2022, 8, 9 }, { 7, 35, 12 }, "Tue, 09 Aug 2022 07:35:12 GMT" },
        { { 2022, 8, 8 }, { 0, 0, 0 }, "Mon, 08 Aug 2022 00:00:00 GMT" },
        { { 2021, 12, 1 }, { 23, 59, 59 }, "Wed, 01 Dec 2021 23:59:59 GMT" },
        { { 2026, 11, 12 }, { 1, 2, 3 }, "Thu, 12 Nov 2026 01:02:03 GMT" },
        { { 2023, 6, 30 }, { 12, 0, 0 }, "Fri, 30 Jun 2023 12:00:00 GMT" },
        { { 2023, 9, 2 }, { 9, 9, 9 }, "Sat, 02 Sep 2023 09:09:09 GMT" },
        { { 2023, 10, 1 }, { 10, 0, 0 }, "Sun, 01 Oct 2023 10:00:00 GMT" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFormHttpFile::DateTimeToGMT(QDateTime(c.date, c.time, Qt::UTC)), c.text);
    EXPECT_EQ(TFormHttpFile::DateTimeToGMT(QDateTime()), "");
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(saved);
}

TEST(CloudDates, ReadsIsoTextsAsUtc)
{
    const QDateTime expected(QDate(2022, 8, 9), QTime(8, 5, 9), Qt::UTC);
    // A text without a zone counts as UTC, and an offset is converted: 10:05:09+02:00 is 08:05:09
    // UTC.
    for (const char* text : { "2022-08-09T08:05:09Z", "2022-08-09T08:05:09", "2022-08-09T10:05:09+02:00" })
        EXPECT_EQ(TFormHttpFile::utcToDatetime(QString::fromLatin1(text)), expected) << text;
    EXPECT_FALSE(TFormHttpFile::utcToDatetime(QStringLiteral("09.08.2022")).isValid());
}

// The code is taken from a Code element directly below Error, wherever it stands among its
// siblings. One nested deeper, a body that is not well-formed XML and an empty body all give an
// empty text.
TEST(CloudErrors, ReadsTheCodeOfAnErrorBody)
{
    struct Case {
        const char* body;
        const char* code;
    } cases[] = {
        { "<?xml version=\"1.0\"?><Error><Code>NoSuchKey</Code><Key>a/b</Key></Error>", "NoSuchKey" },
        { "<Error>\n  <Message>m</Message>\n  <Code>AccessDenied</Code>\n</Error>", "AccessDenied" },
        { "<Error><Detail><Code>Inner</Code></Detail></Error>", "" },
        { "<html><body>502 Bad Gateway", "" },
        { "not xml at all", "" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TFormHttpFile::getErrorCloudCode(QString::fromUtf8(c.body)), c.code) << c.body;
}

// Fields are counted from 1 and come back without surrounding blanks, so the second field of "a, b
// ,c" is "b". Zero or a number past the end gives an empty text, while -2 gives the first field.
TEST(CloudText, SplitsFieldsAndLines)
{
    struct Field {
        const char* s;
        int n;
        const char* out;
    } fields[] = {
        { "a, b ,c", 1, "a" },
        { "a, b ,c", 2, "b" },
        { "a, b ,c", 3, "c" },
        { "a, b ,c", 4, "" },
        { "a, b ,c", 0, "" },
        { "a, b ,c", -2, "a" },
        { "a,,b", 2, "" },
    };
    for (const Field& f : fields)
        EXPECT_EQ(TFormHttpFile::getStr(QString::fromLatin1(f.s), QLatin1Char(','), f.n), f.out)
            << f.s << f.n;

    // CR LF counts as one break, and CR or LF alone as one each. A break ends its line and does
    // not open another, so "0\nexp\n" has two lines, "\n" has one empty line and an empty text has
    // none.
    struct Lines {
        const char* text;
        QStringList lines;
    } lines[] = {
        { "0\nexp\n", { "0", "exp" } },
        { "a\r\nb\rc", { "a", "b", "c" } },
        { "a\n\nb", { "a", "", "b" } },
        { "", {} },
        { "\n", { "" } },
    };
    for (const Lines& l : lines)
        EXPECT_EQ(splitLines(QString::fromLatin1(l.text)), l.lines) << l.text;
}

TEST_F(CloudSigning, TokenRequestCarriesTheShuffledPassValue)
{
    // The user stands before the question mark and the value after it. The value has 44 distinct
    // characters (ten digits, 26 capitals, a to h), so the expected texts show where each one ends
    // up.
    ws.gPassStr = QStringLiteral("u01?0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh");
    QString user, password, hex;
    http.readUserFile(user, password, hex);
    EXPECT_EQ(user, "u01");
    EXPECT_EQ(hex, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefgh");
    EXPECT_EQ(password.size(), 32);
    EXPECT_EQ(TFormHttpFile::getUserMacSn(hex), "5Te0BQ6gHDKb");

    transport.reply("0\n2022-08-09T08:05:09Z\nSTS.id\nsecret\ntoken", "text/plain");
    // The lines are joined again with CR LF, with one after the last line too, although the reply
    // used LF and ended without a break.
    EXPECT_EQ(http.getToken(), "0\r\n2022-08-09T08:05:09Z\r\nSTS.id\r\nsecret\r\ntoken\r\n");
    ASSERT_EQ(transport.requests.size(), 1u);
    const HttpRequest& r = transport.requests[0];
    EXPECT_EQ(r.method, "GET");
    EXPECT_EQ(r.url,
        "http://tok.example:8024/pellmoraserver/"
        "getTempToken?u01?JXT4IeEOR3hFHS7UgDfMGPabYc62ZB9dN15VQ0K8LCAW?");
    EXPECT_TRUE(r.headers.isEmpty());
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(r.readTimeoutMs, 5000);
}

TEST_F(CloudSigning, TokenFailuresGiveAnEmptyText)
{
    // The body would be a usable token, so it is the status 500 alone that makes this reply fail.
    transport.replies.push_back(errorReply(500, "0\nexp\nid\nsecret\ntoken\n"));
    transport.reply("");
    // and one without any reply at all
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(http.getToken(), "") << i;
    // Unlike the transfers, a failed token request shows no message; the empty text is the only
    // sign.
    EXPECT_TRUE(dialogs.calls().empty());
}
