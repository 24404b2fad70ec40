/*
 * Checks the text helpers: printf-style formatting into std::string and substring tests. It also
 * covers classifying digit, hex and offset text, splitting that keeps empty pieces, repeated
 * replace and remove, strtoull-style parsing to 64 bits, and joining one formatted line per item.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/StringHelpers.h"

TEST(StringHelpersTest, FormatStringFollowsCPrintf)
{
	// Expected texts from coreutils printf.
	EXPECT_EQ(FormatString("[%#x|%#o|%06X|%-5s|%5.1f|%+d]", 0, 8, 6720, "ab", 3.14159, 7),
	          "[0|010|001A40|ab   |  3.1|+7]");
	EXPECT_EQ(FormatString("%s%s_%06X", "object_box", "Gfx", 0x1A40), "object_boxGfx_001A40");
	EXPECT_EQ(FormatString("%s", ""), "");
	// A value that holds format characters is printed as it stands.
	EXPECT_EQ(FormatString("name '%s'", "%s%n%x"), "name '%s%n%x'");
}

TEST(StringHelpersTest, FormatStringKeepsLongResultsWhole)
{
	const std::string longText(100000, 'q');
	// A result far longer than a small fixed buffer must come back whole: 100000 characters plus
	// two brackets.
	const std::string result = FormatString("<%s>", longText.c_str());
	EXPECT_EQ(result.size(), 100002u);
	EXPECT_EQ(result, "<" + longText + ">");
}

TEST(StringHelpersTest, Predicates)
{
	EXPECT_STREQ(BoolText(true), "true");
	EXPECT_STREQ(BoolText(false), "false");
	EXPECT_TRUE(TextContains("abc", ""));
	EXPECT_TRUE(TextContains("abc", "bc"));
	EXPECT_FALSE(TextContains("abc", "abcd"));
	EXPECT_TRUE(TextStartsWith("abc", ""));
	EXPECT_TRUE(TextStartsWith("abc", "ab"));
	EXPECT_FALSE(TextStartsWith("ab", "abc"));

	struct Case
	{
		const char* text;
		bool allDigits, hexLiteral, offsetText;
	};
	// Empty text counts as all digits. Offset text is a single decimal digit or a 0x hex literal,
	// so 12 fails, and a leading space fails every test.
	const Case cases[] = {
		{"", true, false, false},     {"0", true, false, true},       {"7", true, false, true},
		{"12", true, false, false},   {"12a", false, false, false},   {"a", false, false, false},
		{"0x", false, false, false},  {"0x10", false, true, true},    {"0X1f", false, true, true},
		{"0x1g", false, false, false}, {"1x10", false, false, false}, {"0xABCDEF", false, true, true},
		{" 0x1", false, false, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		EXPECT_EQ(IsAllDigits(c.text), c.allDigits);
		EXPECT_EQ(IsHexLiteral(c.text), c.hexLiteral);
		EXPECT_EQ(IsOffsetText(c.text), c.offsetText);
	}
}

TEST(StringHelpersTest, SplitTextKeepsEmptyPieces)
{
	using Pieces = std::vector<std::string>;
	// A trailing separator yields a final empty piece.
	EXPECT_EQ(SplitText("a,,b,", ","), (Pieces{"a", "", "b", ""}));
	EXPECT_EQ(SplitText("", ","), (Pieces{""}));
	EXPECT_EQ(SplitText(",", ","), (Pieces{"", ""}));
	EXPECT_EQ(SplitText("abc", ","), (Pieces{"abc"}));
	// A multi-character separator splits only on the whole sequence, so the lone colon stays in
	// the piece.
	EXPECT_EQ(SplitText("a::b:c", "::"), (Pieces{"a", "b:c"}));
	EXPECT_EQ(SplitText("x/baserom/y/baserom/z", "baserom/"), (Pieces{"x/", "y/", "z"}));
	// An empty separator returns the text as one piece.
	EXPECT_EQ(SplitText("abc", ""), (Pieces{"abc"}));
}

TEST(StringHelpersTest, ReplaceAllAndRemoveAll)
{
	EXPECT_EQ(ReplaceAll("assets\\objects\\box\\box.xml", "\\", "/"), "assets/objects/box/box.xml");
	EXPECT_EQ(ReplaceAll("abc", "x", "y"), "abc");
	// An empty search text leaves the input as it is.
	EXPECT_EQ(ReplaceAll("abc", "", "y"), "abc");
	// Occurrences that a replacement brings together are replaced as well.
	EXPECT_EQ(ReplaceAll("aabb", "ab", ""), "");
	EXPECT_EQ(ReplaceAll("aaab", "ab", "b"), "b");
	// xaabby becomes xaaby, and the new ab in it becomes a again, giving xaay.
	EXPECT_EQ(ReplaceAll("xaabby", "ab", "a"), "xaay");
	// A replacement that holds the searched text ends: each occurrence once.
	EXPECT_EQ(ReplaceAll("a.b.c", ".", ".."), "a..b..c");
	EXPECT_EQ(ReplaceAll("aa", "a", "ba"), "baba");
	EXPECT_EQ(ReplaceAll("/x/", "/", "/"), "/x/");

	EXPECT_EQ(RemoveAll("na\rme\r", "\r"), "name");
	EXPECT_EQ(RemoveAll("line\r\n", "\n"), "line\r");
	// Removing xy from xxyy leaves xy, which is then removed too.
	EXPECT_EQ(RemoveAll("xxyy", "xy"), "");
	EXPECT_EQ(RemoveAll("abc", ""), "abc");
}

TEST(StringHelpersTest, TextToUnsignedReadsLikeStrtoull)
{
	struct Case
	{
		const char* text;
		int base;
		uint64_t expected;
	};
	// Base 0 picks the base from the prefix, 0x for 16 and a leading 0 for 8, so 09 reads only the
	// 0. Leading whitespace and a sign are accepted, and a minus wraps modulo 2^64. Overflow gives
	// the maximum, and text with no digits after any prefix gives 0.
	const Case cases[] = {
		{"0x1F", 16, 31},
		{"0x1F", 0, 31},
		{"1F", 16, 31},
		{"0X1f", 16, 31},
		{"12abc", 10, 12},
		{"", 10, 0},
		{"", 16, 0},
		{"zz", 16, 0},
		{"  +42", 10, 42},
		{"\t10", 16, 16},
		{"010", 0, 8},
		{"010", 10, 10},
		{"09", 0, 0},  // octal stops at 9
		{"-1", 10, 0xFFFFFFFFFFFFFFFFull},
		{"-0x10", 16, 0xFFFFFFFFFFFFFFF0ull},
		{"18446744073709551615", 10, 0xFFFFFFFFFFFFFFFFull},
		{"18446744073709551616", 10, 0xFFFFFFFFFFFFFFFFull},
		{"0x10000000000000000", 16, 0xFFFFFFFFFFFFFFFFull},
		{"0x", 16, 0},
		{"0xg", 16, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.text) + " base " + std::to_string(c.base));
		EXPECT_EQ(TextToUnsigned(c.text, c.base), c.expected);
	}
}

TEST(StringHelpersTest, JoinLinesPutsNoBreakAfterTheLast)
{
	const auto line = [](int value) { return FormatString("    %d,", value); };
	// Lines are joined with a break between them and none after the last; no items give empty
	// text.
	EXPECT_EQ(JoinLines(std::vector<int>{}, line), "");
	EXPECT_EQ(JoinLines(std::vector<int>{7}, line), "    7,");
	EXPECT_EQ(JoinLines(std::vector<int>{1, 2, 3}, line), "    1,\n    2,\n    3,");
}
