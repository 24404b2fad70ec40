#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

// The player's per-frame data: 67 big-endian 16-bit values per frame, as many
// frames as "FrameCount" says. Declared as an "s16" array.
class ZPlayerAnimationData : public ZResource
{
public:
	int16_t frameCount = 0;
	std::vector<uint16_t> limbRotData;

	explicit ZPlayerAnimationData(ZFile* nParent);
	~ZPlayerAnimationData() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawData() override;
	DeclarationRecord* AddOwnDeclaration(const std::string& prefix, const std::string& body) override;
	std::string RenderBody() override;
	std::string MakeDefaultName(const std::string& prefix) const override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

	static constexpr uint32_t kValuesPerFrame = 67;
};
