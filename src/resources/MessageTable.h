#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

class ZResource;

// What both message-table resources share: reading "code", walking its table
// of 8-byte entries, and copying a message's encoded text out of the message
// data file without decoding it.

// One control code: the units of arguments that follow it and whether the
// message ends with it (after those arguments).
struct MessageControlCode
{
	uint16_t code;
	uint8_t argumentUnits;
	bool endsMessage;
};

// How one kind of message text is laid out: 8-bit or 16-bit units, its
// control codes, and whether a zero unit in text position ends the message
// (and is dropped).
struct MessageEncoding
{
	uint8_t unitSize;
	bool zeroEndsMessage;
	std::span<const MessageControlCode> codes;
};

// The encodings of both titles. Title A: 8-bit texts and the "Japanese"
// 16-bit texts. Title B: the staff roll, the 16-bit "message_data_static_jp"
// texts and every other message file.
namespace MessageEncodings
{
extern const MessageEncoding kTitleA8Bit;
extern const MessageEncoding kTitleA16Bit;
extern const MessageEncoding kTitleBStaff;
extern const MessageEncoding kTitleB16Bit;
extern const MessageEncoding kTitleB8Bit;
}  // namespace MessageEncodings

// Where a message's text lies: `byteCount` bytes from its start, found
// without reading past the data; `ended` is false when the data ran out
// before the end code (or before its arguments).
struct MessageScan
{
	size_t byteCount = 0;
	bool ended = false;
};

MessageScan ScanMessage(std::span<const uint8_t> data, uint64_t start,
                        const MessageEncoding& encoding);

// The scanned bytes as the port stores them: 16-bit units low byte first.
std::vector<uint8_t> CopyMessageBytes(std::span<const uint8_t> data, uint64_t start,
                                      size_t byteCount, uint8_t unitSize);

// Reads the messages of one table from `res`'s file. Entries may share a
// message, so each start is scanned once. A damaged table can point every
// entry at one long text: the bytes all its messages copy are bounded by a
// few times the file's size, past which the run ends.
class MessageTextReader
{
public:
	MessageTextReader(const ZResource& nRes, const MessageEncoding& nEncoding);

	// Scans and copies one message; a message that runs off the end of the
	// data is kept as far as it goes and reported as an
	// "invalid-extracted-data" warning (an error unless lowered).
	std::vector<uint8_t> Read(uint16_t messageId, uint64_t start);

private:
	const ZResource& res;
	const MessageEncoding& encoding;
	std::map<uint64_t, MessageScan> scans;
	uint64_t bytesCopied = 0;
};

// One entry of the message table in "code".
struct MessageTableEntry
{
	uint16_t id = 0;
	uint8_t textboxByte = 0;  // high nibble type, low nibble y position
	uint32_t segmentId = 0;
	uint32_t msgOffset = 0;
};

// Where the table and its addresses lie: the addresses are inside the
// 8-byte entries, or in a separate table of 4-byte words.
struct MessageTableLayout
{
	uint64_t tableOffset = 0;
	uint64_t addressOffset = 0;
	bool separate = false;
};

// From the "CodeOffset" and "LangOffset" attributes (hexadecimal).
MessageTableLayout MessageTableLayoutOf(const ZResource& res);

// The bytes of "code": from the ROM image in mode "ed", else the file
// "code" in the base folder.
std::vector<uint8_t> ReadMessageCodeFile();

// The entries up to and including the terminating one (id 0xFFFC or
// 0xFFFF). A table whose first entry lies outside "code" ends the run; one
// that runs off the end of "code" without a terminator stops there with an
// "invalid-extracted-data" warning.
std::vector<MessageTableEntry> ReadMessageTable(const ZResource& res, std::span<const uint8_t> code,
                                                const MessageTableLayout& layout);
