/*
 * Finds where encoded message texts end, copies them, and reads the table of message entries out
 * of the "code" file. ScanMessage walks a message unit by unit in a given encoding, skipping each
 * control code's arguments. It stops at an end code, at a terminating zero or at the end of the
 * data. CopyMessageBytes copies those bytes, swapping each 16-bit unit to low byte first.
 * MessageTextReader joins the two: it caches each scan by start offset and totals the copied
 * bytes, so a table that keeps pointing at long text is stopped. ReadMessageTable walks 8-byte
 * entries until a terminating id or the end of "code", taking each address from the entry itself
 * or from a separate word table, as MessageTableLayoutOf decides.
 */
#include "resources/MessageTable.h"

#include <algorithm>
#include <array>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/ZResource.h"

namespace
{
// Each entry is {code, argument units, ends message}; the end flag takes effect only after that
// many argument units are skipped.
constexpr std::array<MessageControlCode, 12> kTitleA8BitCodes = {{
	{0x02, 0, true},
	{0x05, 1, false},
	{0x06, 1, false},
	{0x0C, 1, false},
	{0x0E, 1, false},
	{0x13, 1, false},
	{0x14, 1, false},
	{0x1E, 1, false},
	{0x07, 2, true},
	{0x11, 2, false},
	{0x12, 2, false},
	{0x15, 3, false},
}};

constexpr std::array<MessageControlCode, 11> kTitleA16BitCodes = {{
	{0x8170, 0, true},
	{0x000B, 1, false},
	{0x819A, 1, false},
	{0x819E, 1, false},
	{0x81A3, 1, false},
	{0x869F, 1, false},
	{0x86C7, 1, false},
	{0x86C9, 1, false},
	{0x81F3, 1, false},
	{0x81CB, 1, true},
	{0x86B3, 2, false},
}};

constexpr std::array<MessageControlCode, 12> kTitleBStaffCodes = {{
	{0x02, 0, true},
	{0x05, 1, false},
	{0x06, 1, false},
	{0x0E, 1, false},
	{0x13, 1, false},
	{0x14, 1, false},
	{0x1E, 1, false},
	{0x07, 2, false},
	{0x0C, 2, false},
	{0x11, 2, false},
	{0x12, 2, false},
	{0x15, 3, false},
}};

constexpr std::array<MessageControlCode, 7> kTitleB16BitCodes = {{
	{0x0500, 0, true},
	{0x001F, 1, false},
	{0x0110, 1, false},
	{0x0111, 1, false},
	{0x0112, 1, false},
	{0x0120, 1, false},
	{0x0128, 1, false},
}};

constexpr std::array<MessageControlCode, 7> kTitleB8BitCodes = {{
	{0xBF, 0, true},
	{0x14, 1, false},
	{0x1B, 2, false},
	{0x1C, 2, false},
	{0x1D, 2, false},
	{0x1E, 2, false},
	{0x1F, 2, false},
}};

// Linear search in which the first entry with the unit's value wins; a unit not in the table is
// plain text and is stepped over.
const MessageControlCode* FindCode(const MessageEncoding& encoding, uint16_t unit)
{
	for (const MessageControlCode& code : encoding.codes)
	{
		if (code.code == unit)
			return &code;
	}
	return nullptr;
}

// Units are read big-endian: two bytes for 16-bit encodings, one byte otherwise.
uint16_t UnitAt(std::span<const uint8_t> data, uint64_t at, uint8_t unitSize)
{
	return unitSize == 2 ? ReadUInt16BE(data, int64_t(at)) : ReadUInt8(data, int64_t(at));
}
}  // namespace

namespace MessageEncodings
{
// Fields: unit size in bytes, whether a zero unit ends the text, and the code table; of these,
// only kTitleA8Bit stops at a zero unit.
const MessageEncoding kTitleA8Bit = {1, true, kTitleA8BitCodes};
const MessageEncoding kTitleA16Bit = {2, false, kTitleA16BitCodes};
const MessageEncoding kTitleBStaff = {1, false, kTitleBStaffCodes};
const MessageEncoding kTitleB16Bit = {2, false, kTitleB16BitCodes};
const MessageEncoding kTitleB8Bit = {1, false, kTitleB8BitCodes};
}  // namespace MessageEncodings

MessageScan ScanMessage(std::span<const uint8_t> data, uint64_t start,
                        const MessageEncoding& encoding)
{
	MessageScan scan;
	// A start past the data gives a zero-length scan that is not marked ended.
	if (start > data.size())
		return scan;
	const uint64_t unit = encoding.unitSize;
	uint64_t p = start;
	// The loop moves p only by whole units, so byteCount stays a multiple of the unit size.
	while (DataHasRange(data.size(), int64_t(p), unit))
	{
		const uint16_t value = UnitAt(data, p, encoding.unitSize);
		if (encoding.zeroEndsMessage && value == 0)
		{
			// The zero is not counted: p is not advanced past it, so it is left out of the copy.
			scan.ended = true;
			break;
		}
		p += unit;
		const MessageControlCode* code = FindCode(encoding, value);
		if (code == nullptr)
			continue;
		// Argument units are kept whatever their value, zero included.
		const uint64_t argumentBytes = uint64_t(code->argumentUnits) * unit;
		// When the arguments run past the data, p takes only the whole units that remain and the
		// scan stops unended; for example, an 8-bit code with two argument units but one byte left
		// moves p by one byte.
		if (!DataHasRange(data.size(), int64_t(p), argumentBytes))
		{
			p += (data.size() - p) / unit * unit;
			break;
		}
		// Example: a code with two argument units moves p by 1 + 2 = 3 bytes in an 8-bit encoding,
		// or 2 + 4 = 6 bytes in a 16-bit one.
		p += argumentBytes;
		if (code->endsMessage)
		{
			scan.ended = true;
			break;
		}
	}
	scan.byteCount = size_t(p - start);
	return scan;
}

std::vector<uint8_t> CopyMessageBytes(std::span<const uint8_t> data, uint64_t start,
                                      size_t byteCount, uint8_t unitSize)
{
	// A message that starts past the data has nothing to copy.
	if (byteCount == 0)
		return {};
	// The range is checked again because callers may pass any start and count.
	RequireDataRange(data, int64_t(start), byteCount);
	std::vector<uint8_t> bytes(data.begin() + ptrdiff_t(start),
	                           data.begin() + ptrdiff_t(start + byteCount));
	if (unitSize == 2)
	{
		// Pairs are swapped in place, so big-endian bytes 12 34 become 34 12; an odd trailing
		// byte, if any, is left as it is.
		for (size_t i = 0; i + 1 < bytes.size(); i += 2)
			std::swap(bytes[i], bytes[i + 1]);
	}
	return bytes;
}

MessageTextReader::MessageTextReader(const ZResource& nRes, const MessageEncoding& nEncoding)
	: res(nRes), encoding(nEncoding)
{
}

std::vector<uint8_t> MessageTextReader::Read(uint16_t messageId, uint64_t start)
{
	const std::vector<uint8_t>& data = res.parent->GetFileBytes();
	// Each start offset is scanned once; later entries that share it reuse the cached scan.
	auto found = scans.find(start);
	if (found == scans.end())
		found = scans.emplace(start, ScanMessage(data, start, encoding)).first;
	const MessageScan scan = found->second;
	// A message that runs off the data is still copied as far as the scan got, after this warning.
	if (!scan.ended)
	{
		REPORT_RESOURCE_WARNING(
			WarningType::InvalidExtractedData, res.parent, &res, res.GetRawDataIndex(),
			FormatString("message 0x%04X at 0x%06llX has no end code", messageId,
		                 static_cast<unsigned long long>(start)),
			FormatString("It is cut at the end of the file's data (0x%zX bytes).", data.size()));
	}

	// Valid tables repeat a message only now and then; the slack covers small
	// files whose few messages are shared by many entries.
	const uint64_t limit = 4 * uint64_t(data.size()) + 0x10000;
	// Every copy counts, repeats included, so a table that aims many entries at one long text
	// trips the limit; for example, a 0x1000-byte file gives a limit of 4 * 0x1000 + 0x10000 =
	// 0x14000 bytes.
	bytesCopied += scan.byteCount;
	if (bytesCopied > limit)
	{
		RAISE_RESOURCE_ERROR(
			WarningType::InvalidExtractedData, res.parent, &res, res.GetRawDataIndex(),
			FormatString("the messages of the table repeat past 0x%llX bytes of text",
		                 static_cast<unsigned long long>(limit)),
			FormatString("Message 0x%04X at 0x%06llX brings them to 0x%llX bytes, over four times the "
		                 "file's data (0x%zX bytes).",
		                 messageId, static_cast<unsigned long long>(start),
		                 static_cast<unsigned long long>(bytesCopied), data.size()));
	}
	return CopyMessageBytes(data, start, scan.byteCount, encoding.unitSize);
}

MessageTableLayout MessageTableLayoutOf(const ZResource& res)
{
	MessageTableLayout layout;
	// Both offsets are hexadecimal text; when LangOffset is absent or 0, each address sits inside
	// its own entry.
	layout.tableOffset = TextToUnsigned(res.GetAttributeValue("CodeOffset"), 16);
	layout.addressOffset = layout.tableOffset;
	const uint64_t langOffset = TextToUnsigned(res.GetAttributeValue("LangOffset"), 16);
	if (langOffset != 0)
	{
		layout.addressOffset = langOffset;
		// A LangOffset equal to CodeOffset means the same as none: the addresses stay inside the
		// entries.
		layout.separate = langOffset != layout.tableOffset;
	}
	return layout;
}

std::vector<uint8_t> ReadMessageCodeFile()
{
	const Globals* globals = Globals::singleton;
	// Without the globals singleton there is no "code" to read, and the table reader then gets an
	// empty span.
	return globals != nullptr ? globals->ReadGameFile("code") : std::vector<uint8_t>();
}

std::vector<MessageTableEntry> ReadMessageTable(const ZResource& res, std::span<const uint8_t> code,
                                                const MessageTableLayout& layout)
{
	std::vector<MessageTableEntry> entries;
	uint64_t tableOffset = layout.tableOffset;
	uint64_t addressOffset = layout.addressOffset;
	while (true)
	{
		// Only the bytes that are read must be there: the id and the text-box
		// byte, and the address word wherever it lies.
		const uint64_t addressAt = layout.separate ? addressOffset : addressOffset + 4;
		const bool fits = DataHasRange(code.size(), int64_t(tableOffset), 3) &&
		                  addressAt >= addressOffset && DataHasRange(code.size(), int64_t(addressAt), 4);
		if (!fits)
		{
			// With no entries read, the first entry itself lies outside "code", which is raised as
			// an error; a table that has read some entries only gets the missing-terminator
			// warning below.
			if (entries.empty())
			{
				RAISE_RESOURCE_ERROR(
					WarningType::InvalidExtractedData, res.parent, &res, res.GetRawDataIndex(),
					FormatString("the message table at 0x%llX lies outside 'code'",
				                 static_cast<unsigned long long>(layout.tableOffset)),
					FormatString("'code' holds 0x%zX bytes.", code.size()));
			}
			REPORT_RESOURCE_WARNING(
				WarningType::InvalidExtractedData, res.parent, &res, res.GetRawDataIndex(),
				FormatString("the message table at 0x%llX has no terminating entry",
			                 static_cast<unsigned long long>(layout.tableOffset)),
				FormatString("It stops after %zu messages at the end of 'code' (0x%zX bytes).",
			                 entries.size(), code.size()));
			return entries;
		}

		MessageTableEntry entry;
		entry.id = ReadUInt16BE(code, int64_t(tableOffset));
		entry.textboxByte = ReadUInt8(code, int64_t(tableOffset + 2));
		const uint32_t address = ReadUInt32BE(code, int64_t(addressAt));
		// The top byte is the segment and the low 24 bits are the offset: 0x07001234 gives segment
		// 7, offset 0x1234.
		entry.segmentId = address >> 24;
		entry.msgOffset = address & 0xFFFFFF;
		entries.push_back(entry);

		// The terminator is pushed before this test, so it is the last entry returned.
		if (entry.id == 0xFFFC || entry.id == 0xFFFF)
			return entries;
		// Example: with inline addresses, a table at 0x100 reads ids at 0x100 and 0x108 and
		// addresses at 0x104 and 0x10C; with a separate table at LangOffset 0x800, the addresses
		// are read at 0x800 and 0x804.
		tableOffset += 8;
		addressOffset += layout.separate ? 4 : 8;
	}
}
