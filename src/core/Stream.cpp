/*
 * Implements the in-memory stream and the number writer. MemoryStream holds a byte vector, a
 * length kept equal to the vector's size, and the position field it takes from Stream. Reads check
 * their range first and throw without moving the position, while writes grow the vector.
 * BinaryStreamWriter splits numbers into bytes in its chosen order and passes them to the stream
 * it holds, so its position is that stream's position.
 */
#include "core/Stream.h"

#include <bit>
#include <cstring>

#include "core/StringHelpers.h"

MemoryStream::MemoryStream(std::vector<uint8_t> bytes)
	: buffer(std::move(bytes)), length(buffer.size())
{
}

uint64_t MemoryStream::GetLength()
{
	return length;
}

void MemoryStream::Seek(int32_t offset, SeekFrom origin)
{
	int64_t target;
	switch (origin)
	{
	case SeekFrom::Start:
		target = offset;
		break;
	case SeekFrom::Current:
		target = static_cast<int64_t>(position) + offset;
		break;
	case SeekFrom::End:
		// Counted back from the last byte: with length 10, offset 0 gives 9, offset 2 gives 7, and
		// offset -1 gives 10, the end itself.
		target = static_cast<int64_t>(length) - 1 - offset;
		break;
	default:
		return;
	}
	// Only a negative target is refused. A position past the length is kept, and reads from it
	// then throw.
	if (target < 0)
	{
		throw StreamRangeError(
			FormatString("seek to position %lld, before the start of the stream",
		                 static_cast<long long>(target)));
	}
	position = static_cast<uint64_t>(target);
}

void MemoryStream::RequireReadable(size_t count) const
{
	// Comparing position with length first and then subtracting avoids the overflow that position
	// + count could reach.
	if (position > length || length - position < count)
	{
		throw StreamRangeError(FormatString(
			"reading %zu bytes at position %llu goes past the end of the stream (%llu bytes)",
			count, static_cast<unsigned long long>(position),
			static_cast<unsigned long long>(length)));
	}
}

void MemoryStream::ReadInto(uint8_t* destination, size_t count)
{
	RequireReadable(count);
	if (count != 0)
		std::memcpy(destination, buffer.data() + position, count);
	position += count;
}

std::unique_ptr<uint8_t[]> MemoryStream::ReadBytes(size_t count)
{
	RequireReadable(count);
	auto bytes = std::make_unique<uint8_t[]>(count);
	if (count != 0)
		std::memcpy(bytes.get(), buffer.data() + position, count);
	position += count;
	return bytes;
}

uint8_t MemoryStream::ReadByte()
{
	RequireReadable(1);
	return buffer[position++];
}

void MemoryStream::Write(const uint8_t* source, size_t count)
{
	if (count == 0)
		return;
	if (position == length)
	{
		// Exporters mostly append: skip zero-filling the new bytes first.
		buffer.insert(buffer.end(), source, source + count);
		length = buffer.size();
		position += count;
		return;
	}
	// The position may lie past the end after a seek. resize zero-fills the gap, so writing 2
	// bytes at position 20 of a 10-byte stream leaves 22 bytes, with zeros at 10 to 19.
	if (position + count > length)
	{
		buffer.resize(position + count);
		length = buffer.size();
	}
	std::memcpy(buffer.data() + position, source, count);
	position += count;
}

void MemoryStream::WriteByte(uint8_t value)
{
	Write(&value, 1);
}

void MemoryStream::Flush()
{
}

void MemoryStream::Close()
{
}

std::vector<uint8_t> MemoryStream::CopyBuffer() const
{
	return buffer;
}

BinaryStreamWriter::BinaryStreamWriter(Stream* stream) : stream(stream)
{
}

BinaryStreamWriter::BinaryStreamWriter(std::shared_ptr<Stream> stream) : stream(std::move(stream))
{
}

void BinaryStreamWriter::WriteOrdered(uint64_t value, int width)
{
	// Bytes are taken by arithmetic, so the host's byte order does not matter.
	uint8_t bytes[8];
	for (int i = 0; i < width; i++)
	{
		// With width 2, 0x1234 becomes 34 12 in Little order and 12 34 in Big order.
		const int shift = byteOrder == ByteOrder::Little ? i * 8 : (width - 1 - i) * 8;
		bytes[i] = static_cast<uint8_t>(value >> shift);
	}
	stream->Write(bytes, static_cast<size_t>(width));
}

void BinaryStreamWriter::WriteU8(uint8_t value)
{
	stream->Write(&value, 1);
}

void BinaryStreamWriter::WriteU16(uint16_t value)
{
	WriteOrdered(value, 2);
}

void BinaryStreamWriter::WriteU32(uint32_t value)
{
	WriteOrdered(value, 4);
}

void BinaryStreamWriter::WriteU64(uint64_t value)
{
	WriteOrdered(value, 8);
}

void BinaryStreamWriter::WriteFloat(float value)
{
	// The float's bit pattern is written as a 32-bit number, so it takes the same byte order as
	// the integers.
	WriteOrdered(std::bit_cast<uint32_t>(value), 4);
}

void BinaryStreamWriter::WriteU32Pair(uint32_t first, uint32_t second)
{
	WriteU32(first);
	WriteU32(second);
}

void BinaryStreamWriter::WriteBytes(const void* data, size_t count)
{
	stream->Write(static_cast<const uint8_t*>(data), count);
}

void BinaryStreamWriter::WriteBytes(std::span<const uint8_t> data)
{
	stream->Write(data.data(), data.size());
}

void BinaryStreamWriter::WriteString(const std::string& text)
{
	// In Little order "abc" becomes 03 00 00 00 61 62 63.
	WriteU32(static_cast<uint32_t>(text.size()));
	stream->Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

uint64_t BinaryStreamWriter::GetPosition() const
{
	return stream->position;
}

void BinaryStreamWriter::Seek(int32_t offset, SeekFrom origin)
{
	stream->Seek(offset, origin);
}

void BinaryStreamWriter::Close()
{
	stream->Close();
}
