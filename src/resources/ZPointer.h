#pragma once

#include <cstdint>
#include <string>

#include "core/ZResource.h"

// One big-endian segmented address; its body is the name of what it points to.
class ZPointer : public ZResource
{
public:
	uint32_t pointerValue = 0;
	std::string pointeeType;

	explicit ZPointer(ZFile* nParent);
	~ZPointer() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	std::string RenderBody() override;
	bool ArrayElementAllowed() const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};
