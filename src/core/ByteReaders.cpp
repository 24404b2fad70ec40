/*
 * Builds the error thrown by the bounds-checked readers. Its message tells a read before the data
 * apart from a read past the end.
 */
#include "core/ByteReaders.h"

#include "core/StringHelpers.h"

namespace
{
std::string DescribeRange(int64_t offset, uint64_t size, uint64_t dataSize)
{
	if (offset < 0)
	{
		return FormatString("reading %llu bytes at offset -0x%llX, before the start of the data",
		                    static_cast<unsigned long long>(size),
		                    static_cast<unsigned long long>(-(offset + 1)) + 1);
	}
	return FormatString("reading %llu bytes at offset 0x%06llX goes past the end of the data "
	                    "(0x%06llX bytes)",
	                    static_cast<unsigned long long>(size),
	                    static_cast<unsigned long long>(offset),
	                    static_cast<unsigned long long>(dataSize));
}
}  // namespace

DataRangeError::DataRangeError(int64_t readOffset, uint64_t readSize, uint64_t availableSize)
	: std::out_of_range(DescribeRange(readOffset, readSize, availableSize)), offset(readOffset),
	  size(readSize), dataSize(availableSize)
{
}

void RequireDataRange(std::span<const uint8_t> data, int64_t offset, uint64_t count)
{
	// This is the same check the inline readers make, applied to a whole range requested in
	// advance.
	if (!DataHasRange(data.size(), offset, count))
		ByteReaderDetail::ThrowOutOfRange(offset, count, data.size());
}

void ByteReaderDetail::ThrowOutOfRange(int64_t offset, uint64_t count, uint64_t dataSize)
{
	throw DataRangeError(offset, count, dataSize);
}
