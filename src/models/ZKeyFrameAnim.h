#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

class ZKeyFrameSkel;

struct KeyFrame
{
	int16_t x = 0;
	int16_t y = 0;
	int16_t z = 0;
};

// A keyframe animation of a keyframe skeleton of the same file ("Skel"). How
// much its arrays hold follows from the skeleton, so it is read in the late
// pass, once every resource of the file exists.
class ZKeyFrameAnim : public ZResource
{
public:
	ZKeyFrameSkel* skel = nullptr;  // not owned: a resource of the same file
	std::vector<uint8_t> bitFlags;
	std::vector<uint16_t> flexBitFlags;
	std::vector<KeyFrame> keyFrames;
	std::vector<int16_t> kfNums;
	std::vector<int16_t> presetValues;
	uint16_t value16 = 0;
	int16_t value18 = 0;
	uint32_t skelOffset = 0;
	uint32_t bitFlagsPtr = 0;
	uint32_t keyFramesPtr = 0;
	uint32_t kfNumsPtr = 0;
	uint32_t presetValuesPtr = 0;

	explicit ZKeyFrameAnim(ZFile* nParent);
	~ZKeyFrameAnim() override;

	void ParseXML(tinyxml2::XMLElement* reader) override;
	void ParseRawDataLate() override;
	void ResolveLateReferences(const std::string& prefix) override;
	std::string RenderBody() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};
