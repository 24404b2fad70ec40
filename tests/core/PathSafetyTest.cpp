/*
 * Checks PathStaysInsideItsFolder with both separators: relative paths and names that merely hold
 * dots pass, while empty text, rooted paths and .. segments leading back to the folder or above it
 * fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/PathSafety.h"

TEST(PathSafety, BothSeparatorsEmptyTextAndRootsAreChecked)
{
	const struct
	{
		std::string path;
		bool inside;
	} cases[] = {
		{"objects/object_box/gTex", true},
		{"a\\b", true},
		{"a/..c/d../...", true},
		{"", false},
		{"/tmp/x", false},
		{"\\tmp\\x", false},
		{"..", false},
		{"a/../../b", false},
		{"..\\q", false},
		{"a\\..", false},
		{"a/b\\../..", false},
	};
	for (const auto& c : cases)
		EXPECT_EQ(PathStaysInsideItsFolder(c.path), c.inside) << c.path;
}
