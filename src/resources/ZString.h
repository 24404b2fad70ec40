#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

// A NUL-terminated byte string: a char array, and a macro holding its text in
// the header.
class ZString : public ZResource
{
public:
	std::vector<uint8_t> charData;  // the bytes, the terminating NUL included when there is one

	explicit ZString(ZFile* nParent);
	~ZString() override;

	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                     const std::string& body) override;
	std::string RenderBody() override;
	std::string GetSourceOutputHeader(const std::string& prefix,
	                                  std::set<std::string>* nameSet) override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	// The characters before the first NUL (all of them when there is none).
	std::string Text() const;
};

// The bytes as the inside of a C string literal: quotes, backslashes and
// control bytes escaped, everything else as it is.
std::string EscapeCStringText(const std::string& text);
