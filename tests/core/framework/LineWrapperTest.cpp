/*
 * Checks that LineWrapper, made here with 4, 4 and 120, turns each tab into spaces up to the next
 * multiple-of-four column. Every other character passes through as written, even lines far past
 * 120 columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/LineWrapper.h"

namespace
{
// Columns carry over from one WriteString call to the next, so "ab" followed by "\tc" gets only
// two spaces.
std::string Wrap(const std::vector<std::string>& pieces)
{
	LineWrapper wrapper(4, 4, 120);
	for (const std::string& piece : pieces)
		wrapper.WriteString(piece);
	return wrapper.FinishText();
}

TEST(LineWrapper, TabsReachTheNextStopAndNothingElseChanges)
{
	const std::string longLine(300, 'x');
	struct Case
	{
		std::vector<std::string> pieces;
		std::string expected;
	};
	// A CR does not reset the column: after "a\r" a tab adds two spaces, while after LF it adds
	// four.
	const Case cases[] = {
		{{"a\tb"}, "a   b"},
		{{"\t"}, "    "},
		{{"abcd\tx"}, "abcd    x"},
		{{"x\n\ty"}, "x\n    y"},
		{{"ab", "\tc"}, "ab  c"},
		{{"a", "b c", "\t", "d"}, "ab c    d"},
		{{longLine + " " + longLine}, longLine + " " + longLine},
		{{"end\n"}, "end\n"},
		{{"r\r\n\tz"}, "r\r\n    z"},
		{{"a\r\tb"}, "a\r  b"},
		{{std::string(200, ' ') + "w"}, std::string(200, ' ') + "w"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(Wrap(c.pieces), c.expected);
}

TEST(LineWrapper, FinishingTwiceGivesTheSameTextAndWritingGoesOn)
{
	LineWrapper wrapper(4, 4, 120);
	wrapper.WriteString("a ");
	EXPECT_EQ(wrapper.FinishText(), "a ");
	EXPECT_EQ(wrapper.FinishText(), "a ");
	wrapper.WriteString("\tb");
	EXPECT_EQ(wrapper.FinishText(), "a   b");
}

TEST(LineWrapper, EachThreadWritesToItsOwnSink)
{
	std::string results[2];
	auto render = [&results](int index) {
		LineWrapper wrapper(4, 4, 120);
		// Each thread's own wrapper, reached through the function InstallAsThreadSink returns,
		// collects only that thread's writes. The second argument is the number of characters to
		// take.
		GfxOutputFn write = wrapper.InstallAsThreadSink();
		for (int i = 0; i < 200; i++)
			write(index == 0 ? "a\t" : "bb\t", index == 0 ? 2 : 3);
		results[index] = wrapper.FinishText();
	};
	std::thread first(render, 0);
	std::thread second(render, 1);
	first.join();
	second.join();
	std::string expectedA, expectedB;
	for (int i = 0; i < 200; i++)
	{
		expectedA += "a   ";
		expectedB += "bb  ";
	}
	EXPECT_EQ(results[0], expectedA);
	EXPECT_EQ(results[1], expectedB);
}
}  // namespace
