/*
 * Copies the bytes from the resource's offset up to and including the first NUL, or up to the end
 * of the data when there is none. It declares them as a char array of that many bytes, and puts
 * the text before the NUL in a header macro with C escapes.
 */
#include "resources/ZString.h"

#include <algorithm>

#include "core/StringHelpers.h"
#include "core/ZFile.h"

ZString::ZString(ZFile* nParent) : ZResource(nParent)
{
}

ZString::~ZString() = default;

void ZString::ParseRawData()
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	charData.clear();
	// An offset at or past the end of the data leaves charData empty, so RawSize is 0.
	if (rawDataIndex >= data.size())
		return;
	const auto begin = data.begin() + rawDataIndex;
	auto end = std::find(begin, data.end(), uint8_t {0});
	if (end != data.end())
		++end;  // the NUL belongs to the string
	charData.assign(begin, end);
}

DeclarationRecord* ZString::AddOwnDeclaration(const std::string& prefix, const std::string& body)
{
	// An unnamed string takes the default name built from the prefix.
	const std::string declName = name.empty() ? MakeDefaultName(prefix) : name;
	DeclarationRecord* record = parent->AddArrayDeclaration(rawDataIndex, DeclAlign::Default,
	                                                        RawSize(), "char", declName, 0, body);
	if (record != nullptr)
		record->staticMode = staticMode;
	return record;
}

std::string ZString::Text() const
{
	const auto end = std::find(charData.begin(), charData.end(), uint8_t {0});
	return std::string(charData.begin(), end);
}

std::string ZString::RenderBody()
{
	return FormatString("\t\"%s\"", Text().c_str());
}

std::string EscapeCStringText(const std::string& text)
{
	std::string escaped;
	escaped.reserve(text.size());
	for (const char c : text)
	{
		// Compared as unsigned so that bytes 0x80 and up are copied as they are; for example, byte
		// 0x0A becomes \012.
		const auto byte = static_cast<unsigned char>(c);
		if (c == '"' || c == '\\')
		{
			escaped += '\\';
			escaped += c;
		}
		else if (byte < 0x20 || byte == 0x7F)
		{
			// Three octal digits: unlike a hexadecimal escape it cannot swallow
			// a digit that follows.
			escaped += FormatString("\\%03o", byte);
		}
		else
			escaped += c;
	}
	return escaped;
}

std::string ZString::GetSourceOutputHeader([[maybe_unused]] const std::string& prefix,
                                           [[maybe_unused]] std::set<std::string>* nameSet)
{
	// The macro is named after the resource's own name; prefix and nameSet play no part in it.
	return FormatString("#define %s_macro \"%s\"", name.c_str(), EscapeCStringText(Text()).c_str());
}

std::string ZString::GetSourceTypeName() const
{
	return "char";
}

ZResourceType ZString::GetResourceType() const
{
	return ZResourceType::String;
}

size_t ZString::RawSize() const
{
	return charData.size();
}
