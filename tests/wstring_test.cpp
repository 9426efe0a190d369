/*
 * Holds WString to four promises: copies share one buffer until a write separates them, substrings
 * are clamped to the text, search is exact, and conversions from bytes accept broken input.
 */
#include <gtest/gtest.h>

#include "common/wstring.h"
#include "test_device.h"

TEST(WString, CopiesShareUntilOneIsWritten) {
    WString original(u"Normal");
    WString copy = original;
    EXPECT_TRUE(copy.SharesBufferWith(original));
    copy += u" 2";
    EXPECT_FALSE(copy.SharesBufferWith(original));
    EXPECT_EQ(original, u"Normal");
    EXPECT_EQ(copy, u"Normal 2");
    EXPECT_TRUE(WString().SharesBufferWith(WString(u"")));
}

TEST(WString, MidClampsStartAndCount) {
    struct Case {
        std::size_t start, count;
        const char16_t* expected;
    } cases[] = {{0, 3, u"AS4"}, {2, 1, u"4"}, {3, 100, u"2"}, {2, 100, u"42"}, {4, 0, u""}, {9, 2, u""}, {0, std::u16string::npos, u"AS42"}};
    // Counts past the end are cut and starts past it give an empty string: of these four
    // characters, Mid(2, 100) is 42 and Mid(9, 2) is empty.
    WString text(u"AS42");
    for (const Case& c : cases) EXPECT_EQ(text.Mid(c.start, c.count), c.expected) << c.start << "," << c.count;
}

TEST(WString, FindIsExactAndCaseSensitive) {
    WString name(u"Phone: Incoming call");
    EXPECT_EQ(name.Find(u"Incoming call"), 7);
    EXPECT_EQ(name.Find(u"incoming call"), -1);
    EXPECT_TRUE(WString(u"xxASyy").Contains(u"AS"));
    EXPECT_FALSE(WString(u"as42").Contains(u"AS"));
}

TEST(WString, ConvertsTheAnsiCodePageAndUtf8) {
    EXPECT_EQ(WString::FromAnsi("caf\xE9 \x80"), u"caf\u00e9 \u20ac");
    WString mixed = WString::FromUtf8("L\xC3\xA5g \xF0\x9F\x94\x94");
    EXPECT_EQ(mixed, u"L\u00e5g \U0001F514");
    EXPECT_EQ(mixed.ToUtf8(), "L\xC3\xA5g \xF0\x9F\x94\x94");
    // Broken UTF-8 becomes replacement characters, never a crash.
    EXPECT_EQ(WString::FromUtf8("a\xC3"), u"a\ufffd");
    // One replacement for each byte here: 0xFF, which never occurs in UTF-8, and the two bytes of
    // a cut-off sequence.
    EXPECT_EQ(WString::FromUtf8("\xFF\xE2\x82"), u"\ufffd\ufffd\ufffd");
}
