/*
 * Runs tables of input and expected output through the text helpers: character filters, separated
 * fields, ranges, number checks, indenting, flag conversions, membership tests, file names, random
 * digits and pinyin initials. Nearly all checks are independent calls on one shared object. Many
 * rows mark where a helper trims and where it compares exactly, as the helpers differ in this. The
 * random test is the exception: it swaps the global clock and generator for scripted ones, and
 * must take them out again.
 */
#include "common/TestSupport.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "service/UnitFunction.h"

#include <gtest/gtest.h>

namespace {
TFormFunction textFn;

QString q(const char16_t* s)
{
    return QString::fromUtf16(s);
}

struct TextCase {
    const char16_t* in;
    const char16_t* out;
};
} // namespace

TEST(FunctionText, FiltersReplaceSqlAndJsonCharacters)
{
    // Characters with a meaning in SQL or markup become full-width look-alikes and a backslash
    // becomes a blank. Opening and closing quotes both turn into the same sign, so the change
    // cannot be undone.
    const TextCase cases[] = {
        { u"a,'b'", u"a，“b“" },
        { u"<x>\"y\"\\z", u"《x》“y“ z" },
        { u"中文 plain", u"中文 plain" },
        { u"", u"" },
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(textFn.filterStrSql(q(c.in)), q(c.out)) << q(c.in).toStdString();
        EXPECT_EQ(textFn.filterEnterTab(q(c.in)), q(c.out)) << q(c.in).toStdString();
    }
    // This filter is narrower: the double quotes are replaced, but comma, angle brackets and
    // single quotes stay.
    EXPECT_EQ(textFn.filterStr_Json(q(u"say \"hi\", <'x'>")), q(u"say “hi“, <'x'>"));
}

TEST(FunctionText, SeparatedFields)
{
    struct Case {
        const char16_t* s;
        const char16_t* sep;
        int count;
    };
    // The count is one more than the separators found, so an empty text still has one field. With
    // the two-character separator "a,,b" counts as 1, although getStr below does split at "::".
    const Case counts[] = {
        { u"", u",", 1 },
        { u"a,,b", u",", 3 },
        { u"a|b|c", u"|", 3 },
        { u"a,,b", u",,", 1 },
        { u"a,b", u"", 1 },
    };
    for (const Case& c : counts)
        EXPECT_EQ(textFn.getSubStrNum(q(c.s), q(c.sep)), c.count)
            << q(c.s).toStdString() << " / " << q(c.sep).toStdString();

    struct FieldCase {
        const char16_t* s;
        const char16_t* sep;
        int n;
        const char16_t* field;
    };
    // Fields are numbered from 1 and trimmed. Past the last one, and for 0, the result is empty,
    // but a negative number gives the first field.
    const FieldCase fields[] = {
        { u"a, b ,c", u",", 1, u"a" },
        { u"a, b ,c", u",", 2, u"b" },
        { u"a, b ,c", u",", 3, u"c" },
        { u"a, b ,c", u",", 4, u"" },
        { u"a, b ,c", u",", 0, u"" },
        { u"a, b ,c", u",", -3, u"a" },
        { u"a,,b", u",", 2, u"" },
        { u"k\tv\t", u"\t", 2, u"v" },
        { u"x::y::z", u"::", 3, u"z" },
        // Only blanks and control characters are trimmed.
        { u"\u3000a\u00A0, \tb\r\n", u",", 1, u"\u3000a\u00A0" },
        { u"\u3000a\u00A0, \tb\r\n", u",", 2, u"b" },
        { u"abc", u"", 1, u"abc" },
        { u"abc", u"", 2, u"" },
    };
    for (const FieldCase& c : fields)
        EXPECT_EQ(textFn.getStr(q(c.s), q(c.sep), c.n), q(c.field))
            << q(c.s).toStdString() << " field " << c.n;
}

TEST(FunctionText, RangesAndNumbers)
{
    struct Case {
        const char16_t* s;
        const char16_t* begin;
        const char16_t* end;
    };
    // A dash in first place is a sign and never the divider. "-5-10" is thus cut at the second
    // dash into -5 and 10, and "1--2" at the first into 1 and -2. Without a divider both ends are
    // the whole text.
    const Case ranges[] = {
        { u"5-10", u"5", u"10" },
        { u"-5-10", u"-5", u"10" },
        { u"7", u"7", u"7" },
        { u"-5", u"-5", u"-5" },
        { u"1--2", u"1", u"-2" },
        { u"", u"", u"" },
    };
    for (const Case& c : ranges) {
        EXPECT_EQ(textFn.getAreaBegin(q(c.s)), q(c.begin)) << q(c.s).toStdString();
        EXPECT_EQ(textFn.getAreaEnd(q(c.s)), q(c.end)) << q(c.s).toStdString();
    }

    struct NumCase {
        const char16_t* s;
        bool numeric;
    };
    // Accepted is one optional minus followed by ASCII digits, nothing else. Blanks are not
    // trimmed, and full-width digits are refused although Unicode counts them as digits.
    const NumCase numbers[] = {
        { u"-12", true },
        { u"007", true },
        { u"-0", true },
        { u"-", false },
        { u"", false },
        { u"  ", false },
        { u"1.5", false },
        { u"+1", false },
        { u"1e3", false },
        { u" 12", false },
        { u"12 ", false },
        { u"--1", false },
        { u"１２", false },
    };
    for (const NumCase& c : numbers)
        EXPECT_EQ(textFn.IsNumeric(q(c.s)), c.numeric) << q(c.s).toStdString();

    struct RoundCase {
        double f;
        int r;
    };
    // The fraction is cut off towards zero and 1 is added if there was one: 2.1 gives 2, then 3.
    // For -1.5 this yields -1, then 0, where a ceiling would give -1. A value too large for int
    // stops at INT_MAX.
    const RoundCase rounds[]
        = { { 2.0, 2 }, { 2.1, 3 }, { -1.5, 0 }, { 3, 3 }, { -2.0, -2 }, { 0.0, 0 }, { 1e12, INT_MAX } };
    for (const RoundCase& c : rounds)
        EXPECT_EQ(textFn.intoOne(c.f), c.r) << c.f;

    EXPECT_EQ(textFn.max(-3, 2), 2);
    EXPECT_EQ(textFn.max(5, 2), 5);
    EXPECT_EQ(textFn.min(-3, 2), -3);
    EXPECT_EQ(textFn.min(5, 2), 2);
}

TEST(FunctionText, TabsAndIndenting)
{
    EXPECT_EQ(textFn.getTabStr(3), "\t\t\t");
    EXPECT_EQ(textFn.getTabStr(0), "");
    EXPECT_EQ(textFn.getTabStr(-2), "");

    struct Case {
        const char16_t* s;
        int n;
        const char16_t* out;
    };
    // The markers $#13$ and $#9$ turn into a line break and a tab, and CR, LF and CRLF all come
    // out as CRLF. Each line then gets n tabs in front; a tab made from a marker is not
    // multiplied, as the second case shows.
    const Case cases[] = {
        { u"a$#13$b", 1, u"\ta\r\n\tb" },
        { u"a$#9$b", 2, u"\t\ta\tb" },
        { u"a\nb\r\nc\rd", 1, u"\ta\r\n\tb\r\n\tc\r\n\td" },
        { u"a\r\n", 1, u"\ta" }, // a break at the end opens no line
        { u"a\r\n\r\n", 1, u"\ta\r\n\t" }, // an empty line in the middle stays
        { u"a\n\rb", 0, u"a\r\n\r\nb" }, // LF then CR are two breaks
        { u"", 3, u"" },
        { u"x", 0, u"x" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(textFn.addTabStr(q(c.s), c.n), q(c.out)) << q(c.s).toStdString();
}

TEST(FunctionText, EmptyZeroAndFlagConversions)
{
    struct Case {
        const char16_t* in;
        const char16_t* emptyToZero;
        const char16_t* zeroToEmpty;
        const char16_t* nToEmpty;
        const char16_t* emptyToN;
    };
    // Tests for empty, zero and N ignore surrounding blanks, but a text that does not match comes
    // back unchanged, blanks included. So " 0 " becomes "" in the third column and stays " 0 " in
    // the others.
    const Case cases[] = {
        { u"", u"0", u"", u"", u"N" }, { u" \t", u"0", u" \t", u" \t", u"N" },
        { u" 0 ", u" 0 ", u"", u" 0 ", u" 0 " }, { u"00", u"00", u"00", u"00", u"00" },
        { u" N", u" N", u" N", u"", u" N" }, { u"n", u"n", u"n", u"n", u"n" },
        { u" x", u" x", u" x", u" x", u" x" },
        { u"\u3000", u"\u3000", u"\u3000", u"\u3000", u"\u3000" }, // an ideographic blank is text
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textFn.emptyToZero(q(c.in)), q(c.emptyToZero)) << q(c.in).toStdString();
        EXPECT_EQ(textFn.zeroToEmpty(q(c.in)), q(c.zeroToEmpty)) << q(c.in).toStdString();
        EXPECT_EQ(textFn.NToEmpty(q(c.in)), q(c.nToEmpty)) << q(c.in).toStdString();
        EXPECT_EQ(textFn.emptyToN(q(c.in)), q(c.emptyToN)) << q(c.in).toStdString();
    }

    EXPECT_EQ(textFn.BooleanToString(true), "Y");
    EXPECT_EQ(textFn.BooleanToString(false), "N");
    // Reading a flag is strict: " Y" is false, although the conversions above would look past the
    // blank.
    const std::pair<const char*, bool> flags[]
        = { { "Y", true }, { "y", false }, { " Y", false }, { "N", false }, { "1", false }, { "", false } };
    for (const auto& [text, value] : flags)
        EXPECT_EQ(textFn.getBoolean(QString::fromLatin1(text)), value) << text;
}

TEST(FunctionText, TypeAndListMembership)
{
    struct Case {
        const char16_t* type;
        const char16_t* all;
        bool in;
    };
    // The entries of the list are trimmed but the type is not, so " int" is not found even where
    // "int" is. An empty type matches the empty entry in "a,,b", while an empty list contains
    // nothing here.
    const Case cases[] = {
        { u"int", u"int,datetime", true },
        { u"datetime", u" int , datetime ", true },
        { u"INT", u"int,datetime", false },
        { u" int", u"int,datetime", false },
        { u"in", u"int,datetime", false },
        { u"", u"a,,b", true },
        { u"x", u"", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(textFn.inType(q(c.type), q(c.all)), c.in)
            << q(c.type).toStdString() << " in " << q(c.all).toStdString();

    const QStringList list { "a", " b", "" };
    EXPECT_TRUE(textFn.inStrList("a", list));
    EXPECT_TRUE(textFn.inStrList(" b", list));
    EXPECT_FALSE(textFn.inStrList("b", list));
    EXPECT_FALSE(textFn.inStrList("A", list));
    // A blank search text is never found, not even when the list holds exactly that entry.
    EXPECT_FALSE(textFn.inStrList("", list));
    EXPECT_FALSE(textFn.inStrList(" ", QStringList { " " }));

    struct LenCase {
        const char* db;
        const char* type;
        bool noLength;
    };
    // Both names are compared with case: "MySQL" and "INT" each turn the answer to false.
    const LenCase lengths[] = {
        { "mysql", "int", true },
        { "mysql", "bigint", true },
        { "mysql", "INT", false },
        { "mysql", "varchar", false },
        { "MySQL", "int", false },
        { "oracle", "date", false },
        { "mysql", "longint", true },
    };
    for (const LenCase& c : lengths)
        EXPECT_EQ(textFn.isNoLength(c.db, c.type), c.noLength) << c.db << " " << c.type;
}

TEST(FunctionText, PathWithoutExtension)
{
    // Only a dot after the last slash or backslash starts an extension, so the one in "out.d" or
    // "v1.2" is left alone. The result is trimmed, which drops both blanks of " name .txt".
    const TextCase cases[] = {
        { u"C:\\out\\db.old.sql", u"C:\\out\\db.old" },
        { u"C:\\out.d\\file", u"C:\\out.d\\file" },
        { u".sql", u"" },
        { u"/home/u/v1.2/file", u"/home/u/v1.2/file" },
        { u"/home/u/v1.2/file.txt", u"/home/u/v1.2/file" },
        { u" name .txt", u"name" },
        { u"noext", u"noext" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(textFn.getPathFileNameStr(q(c.in)), q(c.out)) << q(c.in).toStdString();
}

TEST(FunctionText, RandomDigitsReseedEveryCall)
{
    FixedClock clock;
    clock.counter = 123456789;
    ScriptedRandom random;
    // Five digits are asked for and four draws given. 17 comes out as 7, and the fifth digit is
    // the first draw again: 3 9 0 7 3.
    random.draws = { 3, 9, 0, 17 };
    Clock::setInstance(&clock);
    Random::setInstance(&random);
    EXPECT_EQ(textFn.getRandomStr(5), "39073");
    EXPECT_EQ(random.lastSeed, 123456789u);
    clock.counter = 42;
    // Even a request for no digits takes a new seed from the clock, as the next line checks.
    EXPECT_EQ(textFn.getRandomStr(0), "");
    EXPECT_EQ(random.lastSeed, 42u);
    EXPECT_EQ(textFn.getRandomStr(-1), "");
    Random::setInstance(nullptr);
    Clock::setInstance(nullptr);

    // With the real generator: digits only, and the asked length.
    const QString digits = textFn.getRandomStr(40);
    ASSERT_EQ(digits.size(), 40);
    for (QChar ch : digits)
        EXPECT_TRUE(ch >= u'0' && ch <= u'9') << digits.toStdString();
}

TEST(FunctionText, FirstLettersOfChineseNames)
{
    // Letters come from the character's code in the Chinese code page. ASCII passes through, a
    // code outside the table gives a blank, and a character the code page lacks gives one "?",
    // even if it is a surrogate pair.
    const TextCase cases[] = {
        { u"数据库", u"SJK" },
        { u"中文", u"ZW" },
        { u"ab中", u"abZ" },
        { u"啊", u"A" }, // B0A1, first of the table
        { u"座", u"Z" }, // D7F9, last of the table
        { u"亍", u" " }, // D8A1, second level
        { u"，。", u"  " }, // full-width punctuation
        { u"用户_id", u"YH_id" },
        { u"€x", u" x" }, // one high byte: no letter, and x is not swallowed
        { u"\u00A0a\U0001F600", u"?a?" }, // not in the code page
        { u"", u"" },
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(textFn.Getpy(q(c.in)), q(c.out)) << q(c.in).toStdString();

    struct CodeCase {
        int code;
        char letter;
    };
    // The codes sit on both sides of range borders: 0xB0C4 is the last A and 0xB0C5 the first B. H
    // is followed directly by J, as no pinyin syllable starts with I. From 0xD189 to 0xD1B8 there
    // is a gap without a letter, between X and Y.
    const CodeCase codes[] = {
        { 0xB0A0, ' ' },
        { 0xB0A1, 'A' },
        { 0xB0C4, 'A' },
        { 0xB0C5, 'B' },
        { 0xBBF6, 'H' },
        { 0xBBF7, 'J' },
        { 0xC5B6, 'O' },
        { 0xD188, 'X' },
        { 0xD189, ' ' },
        { 0xD1B8, ' ' },
        { 0xD1B9, 'Y' },
        { 0xD7F9, 'Z' },
        { 0xD7FA, ' ' },
    };
    for (const CodeCase& c : codes) {
        // The function expects the two code bytes as two separate characters, not the Chinese
        // character itself: 0xB0A1 is passed as U+00B0 and U+00A1.
        const QString hz = QString(QChar(c.code >> 8)) + QChar(c.code & 0xFF);
        EXPECT_EQ(textFn.GetPYIndexChar(hz), QLatin1Char(c.letter)) << std::hex << c.code;
    }
    // A single byte is no complete code and gives a blank, without reading a second character.
    EXPECT_EQ(textFn.GetPYIndexChar(QString(QChar(0xB0))), QLatin1Char(' '));
}
