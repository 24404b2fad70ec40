#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// Big-endian readers over a file's bytes (all game data is big-endian).
//
// Every read is bounds-checked. A read that does not lie wholly inside the
// data throws DataRangeError, which carries the offset and width of the read
// and the size of the data but knows neither the input file nor the resource.
// The code that does know them (the resource and file framework) catches it
// and turns it into the run-ending "invalid-extracted-data" error that names
// the input file, the resource and the offset (see
// WarningHandler::RaiseDataRangeError). Nothing else should swallow it.
//
// Offsets are signed so that a computed offset that went below 0 is caught,
// not wrapped.

class DataRangeError : public std::out_of_range
{
public:
	DataRangeError(int64_t readOffset, uint64_t readSize, uint64_t availableSize);

	int64_t offset;  // first byte of the read
	uint64_t size;  // bytes the read needed
	uint64_t dataSize;  // bytes the data holds
};

// True when `count` bytes from `offset` lie inside data of `dataSize` bytes.
constexpr bool DataHasRange(uint64_t dataSize, int64_t offset, uint64_t count)
{
	return offset >= 0 && static_cast<uint64_t>(offset) <= dataSize &&
	       dataSize - static_cast<uint64_t>(offset) >= count;
}

// Throws DataRangeError unless `count` bytes from `offset` lie inside the data.
// Use it before allocating or looping over a count taken from the data.
void RequireDataRange(std::span<const uint8_t> data, int64_t offset, uint64_t count);

namespace ByteReaderDetail
{
[[noreturn]] void ThrowOutOfRange(int64_t offset, uint64_t count, uint64_t dataSize);

inline const uint8_t* At(std::span<const uint8_t> data, int64_t offset, uint64_t count)
{
	if (!DataHasRange(data.size(), offset, count)) [[unlikely]]
		ThrowOutOfRange(offset, count, data.size());
	return data.data() + offset;
}
}  // namespace ByteReaderDetail

inline uint8_t ReadUInt8(std::span<const uint8_t> data, int64_t offset)
{
	return *ByteReaderDetail::At(data, offset, 1);
}

// A signed 16-bit field takes the same bits: static_cast<int16_t>.
inline uint16_t ReadUInt16BE(std::span<const uint8_t> data, int64_t offset)
{
	const uint8_t* p = ByteReaderDetail::At(data, offset, 2);
	return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

inline uint32_t ReadUInt32BE(std::span<const uint8_t> data, int64_t offset)
{
	const uint8_t* p = ByteReaderDetail::At(data, offset, 4);
	return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
	       (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

inline int32_t ReadInt32BE(std::span<const uint8_t> data, int64_t offset)
{
	return static_cast<int32_t>(ReadUInt32BE(data, offset));
}

inline uint64_t ReadUInt64BE(std::span<const uint8_t> data, int64_t offset)
{
	ByteReaderDetail::At(data, offset, 8);
	return (static_cast<uint64_t>(ReadUInt32BE(data, offset)) << 32) |
	       ReadUInt32BE(data, offset + 4);
}

inline float ReadFloatBE(std::span<const uint8_t> data, int64_t offset)
{
	return std::bit_cast<float>(ReadUInt32BE(data, offset));
}

inline double ReadDoubleBE(std::span<const uint8_t> data, int64_t offset)
{
	return std::bit_cast<double>(ReadUInt64BE(data, offset));
}
