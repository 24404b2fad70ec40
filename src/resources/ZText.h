#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

// One message of a title-A message table.
struct TextMessageRecord
{
	uint16_t id = 0;
	uint8_t textboxType = 0;
	uint8_t textboxYPos = 0;
	uint32_t segmentId = 0;
	uint32_t msgOffset = 0;  // of the text in the resource's own file
	std::vector<uint8_t> msg;  // encoded as stored; 16-bit texts low byte first
};

// The messages of title A ("Text"): the table in "code" at "CodeOffset", the
// texts in this resource's file. "Language" "Japanese" selects 16-bit texts.
class ZText : public ZResource
{
public:
	std::vector<TextMessageRecord> messages;  // table order, terminator last

	explicit ZText(ZFile* nParent);
	~ZText() override;

	void ParseRawData() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;
};
