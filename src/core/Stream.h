#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Byte streams with a current position, and the writer that puts numbers
// into them in a chosen byte order. Exporters write each resource's binary
// file into a MemoryStream.

enum class SeekFrom
{
	Start = 0,
	Current = 1,
	End = 2,
};

enum class ByteOrder
{
	Little = 0,  // least significant byte first
	Big = 1,  // most significant byte first
};

// A seek to a position below 0, or a read past the end of a stream. The
// stream's position is left where it was.
class StreamRangeError : public std::out_of_range
{
public:
	using std::out_of_range::out_of_range;
};

class Stream
{
public:
	virtual ~Stream() = default;

	virtual uint64_t GetLength() = 0;
	// Start: offset; Current: position + offset; End: length - 1 - offset
	// (offset 0 puts the position on the last byte). A position past the end
	// is allowed: a later write fills the gap with zero bytes.
	virtual void Seek(int32_t offset, SeekFrom origin) = 0;
	virtual void ReadInto(uint8_t* destination, size_t count) = 0;
	virtual std::unique_ptr<uint8_t[]> ReadBytes(size_t count) = 0;
	virtual uint8_t ReadByte() = 0;
	virtual void Write(const uint8_t* source, size_t count) = 0;
	virtual void WriteByte(uint8_t value) = 0;
	virtual void Flush() = 0;
	virtual void Close() = 0;

	uint64_t position = 0;  // offset of the next byte read or written
};

// A stream in memory that grows with every write past its end and never
// shrinks. Flush and Close change nothing: it stays usable after them.
class MemoryStream : public Stream
{
public:
	MemoryStream() = default;
	// A stream over a copy of the bytes, positioned at the start.
	explicit MemoryStream(std::vector<uint8_t> bytes);

	uint64_t GetLength() override;
	void Seek(int32_t offset, SeekFrom origin) override;
	void ReadInto(uint8_t* destination, size_t count) override;
	std::unique_ptr<uint8_t[]> ReadBytes(size_t count) override;
	uint8_t ReadByte() override;
	void Write(const uint8_t* source, size_t count) override;
	void WriteByte(uint8_t value) override;
	void Flush() override;
	void Close() override;

	// All bytes, whatever the position.
	std::vector<uint8_t> CopyBuffer() const;

private:
	// Throws StreamRangeError unless count bytes can be read from position.
	void RequireReadable(size_t count) const;

	std::vector<uint8_t> buffer;
	uint64_t length = 0;  // always buffer.size()
};

// Writes numbers, floats, byte runs and length-prefixed strings to a stream
// it shares. Signed values are written like unsigned ones of the same width.
class BinaryStreamWriter
{
public:
	// Takes ownership of the stream.
	explicit BinaryStreamWriter(Stream* stream);
	explicit BinaryStreamWriter(std::shared_ptr<Stream> stream);

	void SetByteOrder(ByteOrder order) { byteOrder = order; }

	void WriteU8(uint8_t value);
	void WriteU16(uint16_t value);
	void WriteU32(uint32_t value);
	void WriteU64(uint64_t value);
	void WriteFloat(float value);
	void WriteU32Pair(uint32_t first, uint32_t second);
	void WriteBytes(const void* data, size_t count);
	void WriteBytes(std::span<const uint8_t> data);
	// A 32-bit length in the writer's byte order, then the bytes; no zero.
	void WriteString(const std::string& text);

	uint64_t GetPosition() const;
	void Seek(int32_t offset, SeekFrom origin);
	std::shared_ptr<Stream> GetStream() const { return stream; }
	void Close();

private:
	void WriteOrdered(uint64_t value, int width);

	std::shared_ptr<Stream> stream;
	ByteOrder byteOrder = ByteOrder::Little;
};
