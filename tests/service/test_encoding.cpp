/*
 * Pins the form encoding of texts in both directions, through one shared object. Encoding works on
 * UTF-8 bytes, and decoding gives an empty text when the input is malformed. A last test joins the
 * two.
 */
#include "common/TestSupport.h"
#include "service/UnitFunction.h"

#include <gtest/gtest.h>

namespace {
TFormFunction encodingFn;

struct Case {
    const char16_t* in;
    const char16_t* out;
};
} // namespace

TEST(Encoding, EncodesForTheService)
{
    // A blank becomes +, so a real + has to become %2B, or decoding would turn it into a blank.
    const Case cases[] = {
        { u"a b", u"a+b" }, { u"a&c=d", u"a%26c%3Dd" }, { u"100%", u"100%25" }, { u"中", u"%E4%B8%AD" },
        { u"~+\n", u"%7E%2B%0A" }, { u"!$'()*-._@Az09", u"!$'()*-._@Az09" }, { u"", u"" },
        { u"%E4", u"%25E4" }, { u"\U0001F600", u"%F0%9F%98%80" }, // a surrogate pair as its 4-byte form
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodingFn.encodeChineseStr(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    // Half a surrogate pair has no UTF-8 form, so U+FFFD is encoded instead; the letter after it
    // is kept.
    const QChar loneHalf[] = { QChar(0xD83D), QChar('a') };
    EXPECT_EQ(encodingFn.encodeChineseStr(QString(loneHalf, 2)), "%EF%BF%BDa"); // replacement character
}

TEST(Encoding, DecodesServiceTexts)
{
    // One bad escape empties the whole result, yet "%%" stands for a single percent sign.
    const Case cases[] = {
        { u"a+b", u"a b" },
        { u"%e4%b8%ad", u"中" },
        { u"%%", u"%" },
        { u"100%", u"" },
        { u"%zz", u"" },
        { u"%FF", u"" },
        { u"%4", u"" },
        { u"中文", u"中文" },
        { u"%F0%9F%98%80", u"\U0001F600" },
        { u"a%2Bb%3D", u"a+b=" },
        { u"%ED%A0%80", u"" },
        // A character cut off at the end, and an over-long form.
        { u"a%E4%B8", u"" },
        { u"%C0%80", u"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(encodingFn.decodeChineseStr(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    // An encoded byte-order mark is text and comes back.
    EXPECT_EQ(encodingFn.decodeChineseStr("%EF%BB%BFa"), QString(QChar(0xFEFF)) + "a");
}

TEST(Encoding, RoundTripsEveryBmpCharacter)
{
    QString all;
    // Surrogates are skipped because a lone one would come back as U+FFFD.
    for (char32_t u = 1; u < 0x10000; ++u)
        if (!QChar::isSurrogate(u))
            all += QChar(static_cast<char16_t>(u));
    EXPECT_EQ(encodingFn.decodeChineseStr(encodingFn.encodeChineseStr(all)), all);
}
