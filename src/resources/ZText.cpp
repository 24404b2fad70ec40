/*
 * Reads the message table from the code file at the offsets the attributes give. For each table
 * entry it splits the textbox byte and reads the encoded text from this resource's own file. Each
 * call to ParseRawData rebuilds messages from scratch.
 */
#include "resources/ZText.h"

#include "resources/MessageTable.h"

ZText::ZText(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("CodeOffset");
	AddOptionalAttribute("LangOffset", "0");
	AddOptionalAttribute("Language", "English");
}

ZText::~ZText() = default;

void ZText::ParseRawData()
{
	ZResource::ParseRawData();
	messages.clear();
	// Only this exact word selects 16-bit texts; any other language is 8-bit.
	const bool japanese = GetAttributeValue("Language") == "Japanese";
	const MessageEncoding& encoding =
		japanese ? MessageEncodings::kTitleA16Bit : MessageEncodings::kTitleA8Bit;
	const std::vector<uint8_t> code = ReadMessageCodeFile();
	MessageTextReader reader(*this, encoding);
	for (const MessageTableEntry& entry : ReadMessageTable(*this, code, MessageTableLayoutOf(*this)))
	{
		TextMessageRecord record;
		record.id = entry.id;
		// The high nibble is the box type and the low nibble its vertical position, so byte 0x23
		// gives type 2 and position 3.
		record.textboxType = entry.textboxByte >> 4;
		record.textboxYPos = entry.textboxByte & 0x0F;
		record.segmentId = entry.segmentId;
		record.msgOffset = entry.msgOffset;
		record.msg = reader.Read(entry.id, entry.msgOffset);
		messages.push_back(std::move(record));
	}
}

std::string ZText::GetSourceTypeName() const
{
	return "u8";
}

ZResourceType ZText::GetResourceType() const
{
	return ZResourceType::Text;
}

size_t ZText::RawSize() const
{
	return 1;
}
