/*
 * Checks how text is escaped on the way out and how reply bytes are turned into text on the way
 * in. The FormEncoder and Charset tests call the functions directly and compare exact bytes. The
 * HttpTest ones queue a reply in the recording transport, call an operation, and then look at the
 * workspace cache or at the recorded request. A reply has to be queued before the call that
 * consumes it, and requests are read back in the order they were sent.
 */
#include "platform/Charset.h"
#include "platform/FormEncoder.h"
#include "test_http_fixture.h"

namespace {

TEST(FormEncoder, KeepsOnlyTheUnreservedSetAndEscapesTheRestInUpperCase)
{
    const struct {
        QString in;
        QByteArray out;
    } cases[] = {
        { "", "" },
        { "aZ09*-._", "aZ09*-._" },
        { "a b", "a+b" },
        { "+%&=~!'()@$", "%2B%25%26%3D%7E%21%27%28%29%40%24" },
        { "订单", "%E8%AE%A2%E5%8D%95" },
        { "\r\n\t", "%0D%0A%09" },
        { QString::fromUtf8("😀"), "%F0%9F%98%80" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormEncoder::encode(c.in), c.out) << c.in.toStdString();
    // Names are escaped like values, so "k y" becomes k+y, and an empty value keeps its equals
    // sign.
    EXPECT_EQ(FormEncoder::formBody({ { "k y", "v&1" }, { "b", "" } }), "k+y=v%261&b=");
}

TEST(FormEncoder, QueryValuesEscapeOnlyWhatBreaksTheRequestLine)
{
    // A percent sign and a plus pass unchanged here, so text that is already escaped is not
    // escaped again. That is why a blank has to become %20 and not a plus. Characters outside
    // ASCII leave as raw UTF-8 bytes.
    const struct {
        QString in;
        QByteArray out;
    } cases[] = {
        { "a b", "a%20b" },
        { "x#y&z=1", "x%23y%26z=1" },
        { "%E8+*/?", "%E8+*/?" },
        { "库", "\xE5\xBA\x93" },
        { QString("\x01\x7f"), "%01%7F" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormEncoder::queryValue(c.in), c.out) << c.in.toStdString();
}

TEST(Charset, DecodesByTheDeclaredCharsetAndFallsBackToUtf8)
{
    const QByteArray utf8 = QString("库ok").toUtf8();
    // A lone E9 byte is not valid UTF-8, so "café" can come out only if the declared charset is
    // really used.
    const QByteArray latin1 = QByteArray("caf\xE9");
    const struct {
        QByteArray body;
        QByteArray contentType;
        QString expected;
    } cases[] = {
        { utf8, "application/json;charset=UTF-8", "库ok" },
        { utf8, "application/json", "库ok" },
        { utf8, "", "库ok" },
        { utf8, "text/plain; charset=\"utf-8\"", "库ok" },
        { utf8, "text/plain; charset=x-no-such-set", "库ok" },
        { latin1, "text/plain; Charset=ISO-8859-1", "café" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Charset::decodeBody(c.body, c.contentType), c.expected) << c.contentType.toStdString();
    // Both the quotes and the blank after them are dropped, and the name keeps its case.
    EXPECT_EQ(Charset::fromContentType("text/html; q=1; charset='GBK' "), "GBK");
}

TEST(Charset, DecodesTheChineseCodePage)
{
    // "库" in GBK.
    EXPECT_EQ(Charset::decodeBody("\xBF\xE2", "text/plain;charset=GBK"), "库");
}

TEST_F(HttpTest, ReplyInADeclaredCharsetIsReadAsThatCharset)
{
    transport.reply(
        "{\"code\":\"ok\",\"data\":[{\"name\":\"caf\xE9\"}]}", "application/json; charset=ISO-8859-1");
    ASSERT_EQ(http.PromptList(), "ok");
    EXPECT_EQ((*ws.gJsonPrompt)["data"][0]["name"], "café");
}

TEST_F(HttpTest, BytesThatAreNotUtf8AreReadAsReplacementCharacters)
{
    // One bad byte does not reject the reply: FF turns into U+FFFD and parsing goes on. Broken
    // JSON, as in the second reply, gives an empty result.
    transport.reply("{\"code\":\"ok\",\"data\":[{\"name\":\"a\xFF\"}]}", "application/json");
    ASSERT_EQ(http.PromptList(), "ok");
    EXPECT_EQ(QString::fromStdString((*ws.gJsonPrompt)["data"][0]["name"].get<std::string>()), "a\uFFFD");
    transport.reply("{\"code\":\"ok\",\"data\":[}", "application/json");
    EXPECT_EQ(http.PromptList(), "");
}

TEST_F(HttpTest, DaggerValuesAreEncodedTwiceInAFormAndOnceInAQuery)
{
    answer(R"({"code":"ok","id":"1"})");
    http.TableNew("1", "t a", "订 %", "", "");
    answer(R"({"code":"ok"})");
    http.DatabaseGetIdByName("订 #&");
    answer(R"({"code":"ok"})");
    http.CreateTestFromTable("t user", "a#b");
    ASSERT_EQ(transport.requests.size(), 3u);
    EXPECT_EQ(transport.requests[0].method, "POST");
    EXPECT_EQ(transport.requests[0].url, "http://pj:3/tarnwick/TableNew");
    // The table name is escaped once as a value and again by the form: "订 %" becomes
    // %E8%AE%A2+%25, then %25E8%25AE%25A2%2B%2525. The table code is escaped once, so its blank is
    // a plain plus.
    EXPECT_EQ(transport.requests[0].body,
        "Token=TK&TerminalSource=client&projectid=P1&databaseid=1&tablecode=t+a&tablename=%25E8%25AE%25A2%2B%"
        "2525"
        "&maintable=&descs=");
    EXPECT_EQ(transport.requests[1].method, "GET");
    // The name already carries its form escapes, with a plus for the blank, and the query step
    // leaves those alone.
    EXPECT_EQ(transport.requests[1].url,
        "http://pj:3/tarnwick/DatabaseGetIdByName?Token=TK&TerminalSource=client&projectid=P1"
        "&databasename=%E8%AE%A2+%23%26");
    EXPECT_EQ(transport.requests[2].url,
        "http://pj:3/tarnwick/CreateTestFromTable?Token=TK&TerminalSource=client&projectid=P1"
        "&tablecode=t%20user&fieldname=a%23b");
    EXPECT_TRUE(transport.requests[1].body.isEmpty());
}

} // namespace
