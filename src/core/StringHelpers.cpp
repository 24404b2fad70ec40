/*
 * Implements the text helpers over std::string, one byte per char. FormatString measures its
 * output with one vsnprintf pass and writes it with a second. The splitting and replacing loops
 * walk the text with find and work in byte positions.
 */
#include "core/StringHelpers.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

std::string FormatString(const char* format, ...)
{
	va_list args;
	va_start(args, format);
	va_list measure;
	// Each pass needs its own argument list, because a va_list is used up when it is read.
	va_copy(measure, args);
	const int length = std::vsnprintf(nullptr, 0, format, measure);
	va_end(measure);

	std::string result;
	// A zero length, or a negative one from a formatting error, leaves the result empty.
	if (length > 0)
	{
		result.resize(static_cast<size_t>(length));
		// The string's own terminator slot takes the trailing zero.
		std::vsnprintf(result.data(), result.size() + 1, format, args);
	}
	va_end(args);
	return result;
}

const char* BoolText(bool value)
{
	return value ? "true" : "false";
}

bool TextContains(const std::string& text, const std::string& part)
{
	return text.find(part) != std::string::npos;
}

bool TextStartsWith(const std::string& text, const std::string& prefix)
{
	return text.starts_with(prefix);
}

bool TextEndsWith(const std::string& text, const std::string& suffix)
{
	return text.ends_with(suffix);
}

namespace
{
bool IsDecimalDigit(char c)
{
	return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
	return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
}  // namespace

bool IsAllDigits(const std::string& text)
{
	for (const char c : text)
	{
		if (!IsDecimalDigit(c))
			return false;
	}
	return true;
}

bool IsHexLiteral(const std::string& text)
{
	if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
		return false;
	for (size_t i = 2; i < text.size(); i++)
	{
		if (!IsHexDigit(text[i]))
			return false;
	}
	return true;
}

bool IsOffsetText(const std::string& text)
{
	// A single character must be a digit and longer text must be a hex literal, so "7" and "0xC"
	// pass but "12" does not.
	if (text.size() == 1)
		return IsDecimalDigit(text[0]);
	return IsHexLiteral(text);
}

std::string ReplaceAll(std::string text, const std::string& searched,
                       const std::string& replacement)
{
	if (searched.empty())
		return text;

	if (TextContains(replacement, searched))
	{
		// Rescanning from the start would find the replacement again forever.
		std::string result;
		size_t from = 0;
		for (size_t found = text.find(searched); found != std::string::npos;
		     found = text.find(searched, from))
		{
			// Searching resumes after each match in the original text, so inserted text is never
			// searched: replacing "a" with "aa" in "aba" gives "aabaa".
			result.append(text, from, found - from);
			result += replacement;
			from = found + searched.size();
		}
		result.append(text, from, std::string::npos);
		return result;
	}

	// A replacement can join its neighbours into a new occurrence; such an
	// occurrence starts at most searched.size() - 1 bytes before the
	// replaced spot, so the search resumes there instead of at the start.
	size_t from = 0;
	for (size_t found = text.find(searched, from); found != std::string::npos;
	     found = text.find(searched, from))
	{
		text.replace(found, searched.size(), replacement);
		// Replacing "bc" with "" in "abbcc" removes the match at 2 to give "abc", resumes at 1,
		// finds the "bc" just formed there and leaves "a".
		from = found >= searched.size() - 1 ? found - (searched.size() - 1) : 0;
	}
	return text;
}

std::string RemoveAll(std::string text, const std::string& part)
{
	return ReplaceAll(std::move(text), part, "");
}

std::vector<std::string> SplitText(const std::string& text, const std::string& delimiter)
{
	std::vector<std::string> pieces;
	if (delimiter.empty())
	{
		pieces.push_back(text);
		return pieces;
	}
	size_t position = 0;
	for (size_t found = text.find(delimiter); found != std::string::npos;
	     found = text.find(delimiter, position))
	{
		pieces.push_back(text.substr(position, found - position));
		// A trailing delimiter leaves position at the text's end, so the last push adds an empty
		// piece.
		position = found + delimiter.size();
	}
	pieces.push_back(text.substr(position));
	return pieces;
}

uint64_t TextToUnsigned(const std::string& text, int base)
{
	// strtoull already has these rules: blanks, sign, prefix, saturation and
	// negation modulo 2^64.
	errno = 0;
	return std::strtoull(text.c_str(), nullptr, base);
}
