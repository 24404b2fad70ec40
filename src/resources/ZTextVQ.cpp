/*
 * Reads title B's message table from the code file and fills one record per entry. The text
 * encoding and the header layout are chosen from the name of the resource's input file.
 * ParseRawData copies the table fields, and ReadMessage reads each message's header and text at
 * msgOffset; both derive the file kind from the same input file name.
 */
#include "resources/ZTextVQ.h"

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "resources/MessageTable.h"

namespace
{
enum class MessageFileKind
{
	Staff,
	Japanese,
	Ordinary,
};

// Only these two exact names are special; any other file name is an ordinary 8-bit message file.
MessageFileKind KindOfFile(const std::string& fileName)
{
	if (fileName == "staff_message_data_static")
		return MessageFileKind::Staff;
	if (fileName == "message_data_static_jp")
		return MessageFileKind::Japanese;
	return MessageFileKind::Ordinary;
}

const MessageEncoding& EncodingOf(MessageFileKind kind)
{
	switch (kind)
	{
	case MessageFileKind::Staff:
		return MessageEncodings::kTitleBStaff;
	case MessageFileKind::Japanese:
		return MessageEncodings::kTitleB16Bit;
	case MessageFileKind::Ordinary:
		break;
	}
	// Ordinary breaks out of the switch so that every path returns an encoding.
	return MessageEncodings::kTitleB8Bit;
}
}  // namespace

ZTextVQ::ZTextVQ(ZFile* nParent) : ZResource(nParent)
{
	AddRequiredAttribute("CodeOffset");
	AddOptionalAttribute("LangOffset", "0");
}

ZTextVQ::~ZTextVQ() = default;

void ZTextVQ::ParseRawData()
{
	ZResource::ParseRawData();
	messages.clear();
	const std::vector<uint8_t> code = ReadMessageCodeFile();
	MessageTextReader reader(*this, EncodingOf(KindOfFile(parent->GetInputFileName())));
	for (const MessageTableEntry& entry : ReadMessageTable(*this, code, MessageTableLayoutOf(*this)))
	{
		TextMessageRecordVQ record;
		record.id = entry.id;
		record.segmentId = entry.segmentId;
		record.msgOffset = entry.msgOffset;
		ReadMessage(record, entry.textboxByte, reader);
		messages.push_back(std::move(record));
	}
}

void ZTextVQ::ReadMessage(TextMessageRecordVQ& record, uint8_t textboxByte, MessageTextReader& reader)
{
	const std::vector<uint8_t>& data = parent->GetFileBytes();
	const uint64_t at = record.msgOffset;
	const MessageFileKind kind = KindOfFile(parent->GetInputFileName());

	if (kind == MessageFileKind::Staff)
	{
		// The staff roll has no header: the box position comes from the table.
		record.textboxYPos = textboxByte & 0x0F;
		record.msg = reader.Read(record.id, at);
		return;
	}

	// The Japanese header widens the icon to 16 bits, which shifts every later field by one byte.
	const uint64_t headerSize = kind == MessageFileKind::Japanese ? 12 : 11;
	// The whole header must lie inside the data before any field is read; the text after it is
	// left to the reader.
	if (!DataHasRange(data.size(), int64_t(at), headerSize))
	{
		// Nothing of the message is there: it keeps zero fields and no text.
		REPORT_RESOURCE_WARNING(
			WarningType::InvalidExtractedData, parent, this, rawDataIndex,
			FormatString("message 0x%04X at 0x%06X has no end code", record.id, record.msgOffset),
			FormatString("Its %u-byte header runs past the end of the file's data (0x%zX bytes).",
		                 unsigned(headerSize), data.size()));
		return;
	}

	// Bytes 0 and 1 hold the box type and position in both layouts.
	record.textboxType = ReadUInt8(data, int64_t(at));
	record.textboxYPos = ReadUInt8(data, int64_t(at + 1));
	if (kind == MessageFileKind::Japanese)
	{
		record.icon = ReadUInt16BE(data, int64_t(at + 2));
		record.nextMessageId = ReadUInt16BE(data, int64_t(at + 4));
		record.firstPrice = ReadUInt16BE(data, int64_t(at + 6));
		record.secondPrice = ReadUInt16BE(data, int64_t(at + 8));
		record.msg = reader.Read(record.id, at + headerSize);
		return;
	}
	// Ordinary layout: icon at +2, next id at +3, prices at +5 and +7, and text at +11, so for a
	// message at 0x100 the text starts at 0x10B.
	record.icon = ReadUInt8(data, int64_t(at + 2));
	record.nextMessageId = ReadUInt16BE(data, int64_t(at + 3));
	record.firstPrice = ReadUInt16BE(data, int64_t(at + 5));
	record.secondPrice = ReadUInt16BE(data, int64_t(at + 7));
	record.msg = reader.Read(record.id, at + headerSize);
}

std::string ZTextVQ::GetSourceTypeName() const
{
	return "u8";
}

ZResourceType ZTextVQ::GetResourceType() const
{
	return ZResourceType::TextVQ;
}

size_t ZTextVQ::RawSize() const
{
	return 1;
}
