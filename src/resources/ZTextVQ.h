#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/ZResource.h"

class MessageTextReader;

// One message of a title-B message table, with the fields of its own header.
struct TextMessageRecordVQ
{
	uint16_t id = 0;
	uint8_t textboxType = 0;
	uint8_t textboxYPos = 0;
	uint16_t icon = 0;
	uint16_t nextMessageId = 0;
	uint16_t firstPrice = 0;
	uint16_t secondPrice = 0;
	uint32_t segmentId = 0;
	uint32_t msgOffset = 0;  // of the message (its header first) in the resource's own file
	std::vector<uint8_t> msg;  // encoded as stored; 16-bit texts low byte first
};

// The messages of title B ("TextVQ"). The layout of each message follows the
// name of the resource's file: the staff roll has no header, the Japanese
// file a 12-byte header and 16-bit text, every other file an 11-byte header
// and 8-bit text.
class ZTextVQ : public ZResource
{
public:
	std::vector<TextMessageRecordVQ> messages;  // table order, terminator last

	explicit ZTextVQ(ZFile* nParent);
	~ZTextVQ() override;

	void ParseRawData() override;
	std::string GetSourceTypeName() const override;
	ZResourceType GetResourceType() const override;
	size_t RawSize() const override;

private:
	void ReadMessage(TextMessageRecordVQ& record, uint8_t textboxByte, MessageTextReader& reader);
};
