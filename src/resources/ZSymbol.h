#pragma once

#include <cstdint>
#include <string>

#include "core/ZResource.h"

// A C symbol defined elsewhere, at an offset of the file. It declares no data;
// it gives the header an extern line and names pointers into the file.
class ZSymbol : public ZResource
{
public:
	std::string declaredType;
	size_t elementSize = 0;
	bool isArrayDecl = false;
	uint32_t elementCount = 0;  // 0: a length that is not stated

	explicit ZSymbol(ZFile* nParent);
	~ZSymbol() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix,
	                                     const std::string& body) override;
	std::string GetSourceOutputHeader(const std::string& prefix,
	                                  std::set<std::string>* nameSet) override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};
