// Document transfers through libcurl against the test service's token server
// and object store, which check the request form and recompute signatures.
#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/HttpTransport.h"
#include "platform/IniFile.h"
#include "platform/Random.h"
#include "service/CloudTransfer.h"
#include "service/UnitHttpFile.h"
#include "service/Workspace.h"
#include "testservice/CloudServers.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using testservice::CloudListener;
using testservice::CloudReply;
using testservice::CloudServers;

namespace {

// The same shape as the names getNewCloudFileName makes: project id, time to the second, eight
// digits.
const QString kTransferObject = QStringLiteral("p0001/20220809153512/12345678");

// 40 rounds of all 256 byte values, 10240 bytes. Zero bytes, CR and LF are among them, so treating
// the data as text anywhere on the way would change it.
QByteArray everyByte()
{
    QByteArray b;
    for (int round = 0; round < 40; ++round)
        for (int i = 0; i < 256; ++i)
            b.append(static_cast<char>(i));
    return b;
}

class CloudTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ws.gConfigIni = dir.filePath(QStringLiteral("configproject.ini"));
        // Ends in a slash because the temporary file names are appended to it directly.
        ws.gTempPath = dir.path() + QLatin1Char('/');
        ws.gProjectId = QStringLiteral("p0001");
        IniFile ini(ws.gConfigIni);
        ini.writeString(QStringLiteral("System"), QStringLiteral("tokenip"), QStringLiteral("localhost"));
        ini.writeString(QStringLiteral("System"), QStringLiteral("osshost"), cloud.storeHost());
        // Starts at the present time but then stands still, so a test can step it by exact amounts
        // and move the store's clock alongside with setClockOffset.
        clock.local = QDateTime::currentDateTime();
        Clock::setInstance(&clock);
        HttpTransport::setInstance(&redirect);
    }
    void TearDown() override
    {
        HttpTransport::setInstance(nullptr);
        Clock::setInstance(nullptr);
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns one. The file is closed when f goes out of scope, before the
        // caller uses the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    std::size_t tokenRequests() const { return cloud.requests(CloudListener::Token).size(); }
    std::size_t storeRequests() const { return cloud.requests(CloudListener::Store).size(); }

    QTemporaryDir dir;
    CloudServers cloud;
    // Taken while the fixture is built, before SetUp installs redirect. Fetched any later,
    // instance() would give redirect itself, which would then forward to itself.
    HttpTransport& curl = HttpTransport::instance();
    // The client asks for tokens on port 8024; these requests are passed on to the port the test's
    // token server really listens on. cloud and curl must therefore be declared above.
    testservice::PortRedirectTransport redirect { curl, 8024, cloud.port(CloudListener::Token) };
    FixedClock clock;
    ScriptedDialogs dialogs;
    Workspace ws;
    TFormHttpFile http { ws };
    CloudTransfer transfer { ws, http };
};

} // namespace

TEST_F(CloudTransferTest, DocumentBytesGoUpAndComeBackIdentical)
{
    const QByteArray bytes = everyByte();
    const QString local = writeFile(QStringLiteral("doc"), bytes);
    ASSERT_TRUE(transfer.upLoadFile(local, kTransferObject));
    EXPECT_EQ(cloud.object(kTransferObject), bytes);

    const QString back = dir.filePath(QStringLiteral("back"));
    ASSERT_TRUE(transfer.downLoadFile(kTransferObject, back));
    EXPECT_EQ(readFile(back), bytes);
    EXPECT_EQ(tokenRequests(), 1u); // the download reuses the upload's credentials
    // The workspace ends up with the download's pass string even though one token request served
    // both transfers.
    EXPECT_EQ(ws.gPassStr, CloudTransfer::kDownloadPassStr);
    EXPECT_TRUE(dialogs.calls().empty());

    // The empty metadata header reached the store, which signed it in.
    const auto put = cloud.requests(CloudListener::Store).at(0);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.target, "/p0001%2F20220809153512%2F12345678");
    EXPECT_EQ(put.header("x-oss-meta-last-modified"), QByteArray(""));
}

TEST_F(CloudTransferTest, TheTokenServerKnowsBothPassStrings)
{
    for (const QString& pass : { CloudTransfer::kDownloadPassStr, CloudTransfer::kUploadPassStr }) {
        // A new workspace for each pass string holds no credentials yet, so neither round can
        // profit from those of the other. Only the configuration with the hosts is shared.
        Workspace fresh;
        fresh.gConfigIni = ws.gConfigIni;
        fresh.gPassStr = pass;
        TFormHttpFile file(fresh);
        EXPECT_EQ(CloudTransfer(fresh, file).getTempUser(), "0") << pass.toStdString();
        EXPECT_TRUE(fresh.gAccessKeyId.startsWith("STS.")) << pass.toStdString();
    }
    ws.gPassStr = QStringLiteral("pellmora?") + QString(44, QLatin1Char('0'));
    // The code the server answers with is handed on as it is, whereas a reply that cannot be used
    // gives -1.
    EXPECT_EQ(transfer.getTempUser(), "103"); // a value the server does not accept
}

TEST_F(CloudTransferTest, UnknownObjectGivesOneAndNoLocalFile)
{
    const QString local = dir.filePath(QStringLiteral("missing"));
    ws.gPassStr = CloudTransfer::kDownloadPassStr;
    ASSERT_EQ(transfer.getTempUser(), "0");
    // downLoadCloudFile does not fetch credentials itself, which is why getTempUser has to succeed
    // first. It returns the code, while downLoadFile further down reduces the same failure to
    // false.
    EXPECT_EQ(http.downLoadCloudFile(QStringLiteral("p0001/20220101000000/00000000"), local), "1");
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_EQ(dialogs.texts(), QStringList({ "下载文件出错：p0001/20220101000000/00000000" }));
    EXPECT_FALSE(transfer.downLoadFile(QStringLiteral("p0001/20220101000000/00000000"), local));
}

TEST_F(CloudTransferTest, WrongSignatureGivesTwo)
{
    cloud.putObject(kTransferObject, "x");
    ws.gPassStr = CloudTransfer::kDownloadPassStr;
    ASSERT_EQ(transfer.getTempUser(), "0");
    // Changed after the credentials arrived, so the id and the security token stay valid and only
    // the signature is wrong.
    ws.gAccessKeySecret += QLatin1Char('x');
    const QString local = dir.filePath(QStringLiteral("down"));
    EXPECT_EQ(http.downLoadCloudFile(kTransferObject, local), "2");
    EXPECT_FALSE(QFile::exists(local));
    EXPECT_EQ(dialogs.texts(), QStringList({ "下载文件出错：" + kTransferObject }));

    // The store refused what the storage would: its own signature differs.
    const auto get = cloud.requests(CloudListener::Store).back();
    const QByteArray auth = get.header("Authorization").value_or("");
    // The signature is what follows the last colon of the header, after the scheme and the key id.
    EXPECT_NE(cloud.expectedSignature(get).value_or(""), auth.mid(auth.lastIndexOf(':') + 1));
}

TEST_F(CloudTransferTest, StaleCredentialsAndMisdatedRequestsGiveTwo)
{
    cloud.putObject(kTransferObject, "doc");
    ws.gPassStr = CloudTransfer::kDownloadPassStr;
    ASSERT_EQ(transfer.getTempUser(), "0");
    const QDateTime received = clock.local;
    struct Case {
        int clientMinutes; // the client's clock since the credentials arrived
        int storeMinutes; // the store's clock since it issued them
        const char* code;
    } cases[] = {
        { 10, 0, "0" }, // dated ahead, within the storage's tolerance
        { 0, 14, "0" }, { 20, 0, "2" }, // too far ahead of the storage's time
        { 0, 20, "2" }, // too far behind it
        { 61, 61, "2" }, // correctly dated, but past the credentials' hour
    };
    for (const Case& c : cases) {
        clock.local = received.addSecs(60 * c.clientMinutes);
        cloud.setClockOffset(60 * c.storeMinutes);
        const QString local = dir.filePath(QStringLiteral("down"));
        // Removes the file of an earlier successful case, which would otherwise make the check
        // below wrong.
        QFile::remove(local);
        EXPECT_EQ(http.downLoadCloudFile(kTransferObject, local), c.code)
            << c.clientMinutes << " " << c.storeMinutes;
        // One side is made a std::string so that the characters are compared; two char pointers
        // would compare by address.
        EXPECT_EQ(QFile::exists(local), c.code == std::string("0"));
    }
}

TEST_F(CloudTransferTest, StorageRefusalsOfUploads)
{
    const QString local = writeFile(QStringLiteral("doc"), "abc");
    ws.gPassStr = CloudTransfer::kUploadPassStr;
    ASSERT_EQ(transfer.getTempUser(), "0");
    // The client still holds credentials that look good to it, so the upload is sent and the
    // refusal comes from the store.
    cloud.revokeCredentials();
    EXPECT_EQ(http.upLoadCloudFile(local, kTransferObject), "1");
    EXPECT_FALSE(cloud.object(kTransferObject));
    // Replaces the store's answer to the next request only, which is the download below.
    cloud.scriptOnce(CloudListener::Store, CloudReply { 500, "internal error", "text/html" });
    EXPECT_EQ(http.downLoadCloudFile(kTransferObject, dir.filePath(QStringLiteral("down"))),
        "2"); // body is not XML
    EXPECT_EQ(dialogs.texts(), QStringList({ "上传文件出错：" + local, "下载文件出错：" + kTransferObject }));
}

TEST_F(CloudTransferTest, UploadOfAMissingFileSendsNothing)
{
    ws.gPassStr = CloudTransfer::kUploadPassStr;
    ASSERT_EQ(transfer.getTempUser(), "0");
    const QString missing = dir.filePath(QStringLiteral("nothing-here"));
    // A file that cannot be read fails with -1, the same code as a lost connection, but before any
    // request.
    EXPECT_EQ(http.upLoadCloudFile(missing, kTransferObject), "-1");
    EXPECT_EQ(storeRequests(), 0u);
    EXPECT_EQ(dialogs.texts(), QStringList({ "上传文件出错：" + missing }));
}

TEST_F(CloudTransferTest, CredentialsAreReusedForThirtyMinutes)
{
    const QDateTime start = clock.local;
    struct Step {
        int secondsAfterFirst;
        std::size_t tokenRequests;
    } steps[] = { { 0, 1 }, { 29 * 60 + 59, 1 }, { 30 * 60, 2 }, { 30 * 60 + 1, 2 }, { 60 * 60, 3 } };
    cloud.putObject(kTransferObject, "doc");
    for (const Step& s : steps) {
        clock.local = start.addSecs(s.secondsAfterFirst);
        // The store's clock moves with the client's, so that only the age of the credentials can
        // affect the outcome.
        cloud.setClockOffset(s.secondsAfterFirst);
        EXPECT_TRUE(transfer.downLoadFile(kTransferObject, dir.filePath(QStringLiteral("d"))))
            << s.secondsAfterFirst;
        EXPECT_EQ(tokenRequests(), s.tokenRequests) << s.secondsAfterFirst;
    }
    EXPECT_EQ(ws.gTokenLocalTime, start.addSecs(60 * 60));
}

TEST_F(CloudTransferTest, TokenRefusalsLeaveTheCredentials)
{
    ws.gAccessKeyId = QStringLiteral("old-id");
    ws.gAccessKeySecret = QStringLiteral("old-secret");
    // 31 minutes is past the thirty for which credentials are reused, so each transfer below has
    // to ask for new ones and meets the scripted refusal.
    ws.gTokenLocalTime = clock.local.addSecs(-31 * 60);
    struct Case {
        CloudReply reply;
        const char* result;
    } cases[] = {
        { { 200, "103\n", "text/plain" }, "103" }, { { 200, "", "text/plain" }, "-1" },
        { { 500, "0\nexp\nid\nsecret\ntoken\n", "text/plain" }, "-1" },
        { { 200, "0\n2022-08-09T08:05:09Z\nid\n", "text/plain" }, "-1" }, // too short to use
    };
    for (const Case& c : cases) {
        // A scripted reply serves one request, so it is queued again before each of the three
        // calls. Four cases of three calls make the 12 token requests counted at the end.
        cloud.scriptOnce(CloudListener::Token, c.reply);
        EXPECT_EQ(transfer.getTempUser(), c.result) << c.reply.body.constData();
        EXPECT_EQ(ws.gAccessKeyId, "old-id");
        EXPECT_EQ(ws.gAccessKeySecret, "old-secret");
        cloud.scriptOnce(CloudListener::Token, c.reply);
        EXPECT_FALSE(transfer.upLoadFile(writeFile(QStringLiteral("u"), "u"), kTransferObject));
        cloud.scriptOnce(CloudListener::Token, c.reply);
        EXPECT_FALSE(transfer.downLoadFile(kTransferObject, dir.filePath(QStringLiteral("d"))));
    }
    EXPECT_EQ(tokenRequests(), 12u);
    // Without new credentials the transfers stop; they do not fall back on the old ones.
    EXPECT_EQ(storeRequests(), 0u);
    EXPECT_TRUE(dialogs.calls().empty());
}

TEST_F(CloudTransferTest, NamesNewTemporaryFilesAndObjects)
{
    ScriptedRandom random;
    // One digit per draw, in this order, gives 03958147. Both names end in it, so the second name
    // runs through the same draws again.
    random.draws = { 0, 3, 9, 5, 8, 1, 4, 7 };
    Random::setInstance(&random);
    clock.local = QDateTime(QDate(2022, 8, 9), QTime(15, 5, 12));
    EXPECT_EQ(transfer.getNewTempFileName(), ws.gTempPath + "rich2022080915051203958147");
    EXPECT_EQ(transfer.getNewCloudFileName(), "p0001/20220809150512/03958147");
    // random is local to this test, so the pointer to it is withdrawn before it goes out of scope.
    Random::setInstance(nullptr);
    // Only a name is made; creating the file is left to the caller.
    EXPECT_FALSE(QFile::exists(ws.gTempPath + "rich2022080915051203958147"));
}
