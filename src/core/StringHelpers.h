#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small text helpers. Texts are handled byte by byte, with no encoding.

// printf-style formatting into a new string of whatever length. Never pass
// text from outside (XML, paths, arguments, ROM bytes) as the format: give it
// as a "%s" value.
std::string FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));

const char* BoolText(bool value);  // "true" or "false"

bool TextContains(const std::string& text, const std::string& part);  // empty part: true
bool TextStartsWith(const std::string& text, const std::string& prefix);  // empty prefix: true
bool TextEndsWith(const std::string& text, const std::string& suffix);  // empty suffix: true

// Every character a decimal digit; true for the empty text.
bool IsAllDigits(const std::string& text);
// "0x"/"0X" followed by at least one hexadecimal digit and nothing else.
bool IsHexLiteral(const std::string& text);
// One decimal digit, or a hexadecimal literal: the accepted forms of "Offset".
bool IsOffsetText(const std::string& text);

// Replaces every occurrence of `searched`, also those that a replacement
// brings together, until none is left. A replacement that contains the
// searched text would grow without end: then each original occurrence is
// replaced once, left to right. An empty `searched` changes nothing.
std::string ReplaceAll(std::string text, const std::string& searched,
                       const std::string& replacement);
// Takes out every occurrence of `part`, also those that a removal brings
// together. An empty `part` changes nothing.
std::string RemoveAll(std::string text, const std::string& part);

// The pieces between delimiters; always at least one piece, empty pieces kept
// ("a,,b," gives a, "", b, ""). An empty delimiter gives the whole text.
std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter);

// Parses an unsigned number from the start of the text like strtoull: leading
// blanks, an optional sign, in base 16 an optional 0x, in base 0 the prefix
// picks the base. No digits: 0; beyond 64 bits: UINT64_MAX; a minus sign
// negates modulo 2^64. The rest of the text is ignored.
uint64_t TextToUnsigned(const std::string& text, int base);

// One line per item, lineOf(item) each, joined by line breaks with none after
// the last.
template <typename Items, typename LineOf>
std::string JoinLines(const Items& items, LineOf lineOf)
{
	std::string text;
	for (size_t i = 0; i < items.size(); i++)
	{
		if (i != 0)
			text += "\n";
		text += lineOf(items[i]);
	}
	return text;
}
