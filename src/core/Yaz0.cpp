#include "core/Yaz0.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kHeaderSize = 16;
// The most a group of eight items can produce: eight longest back-references.
constexpr size_t kMaxGroupOutput = 8 * 273;
// The most a group can consume: a control byte and eight three-byte references.
constexpr size_t kMaxGroupInput = 1 + 8 * 3;
// Wide copies may write up to this many bytes past the end of a reference.
constexpr size_t kCopySlack = 8;

uint32_t ReadWordBE(const uint8_t* p)
{
	return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint32_t Fail(Yaz0Error* error, Yaz0Error what)
{
	if (error != nullptr)
		*error = what;
	return 0;
}

// Copies a back-reference when at least kCopySlack bytes of room follow it.
// Distances of eight and more copy eight bytes at a time: each chunk reads
// only bytes written before it, so overlapping references stay correct.
inline void CopyReferenceWide(uint8_t* out, size_t distance, size_t length)
{
	const uint8_t* from = out - distance;
	if (distance >= 8)
	{
		for (size_t i = 0; i < length; i += 8)
		{
			uint64_t chunk;
			std::memcpy(&chunk, from + i, 8);
			std::memcpy(out + i, &chunk, 8);
		}
	}
	else if (distance == 1)
	{
		std::memset(out, from[0], length);
	}
	else
	{
		for (size_t i = 0; i < length; i++)
			out[i] = from[i];
	}
}
}  // namespace

const char* Yaz0ErrorText(Yaz0Error error)
{
	switch (error)
	{
	case Yaz0Error::None:
		return "no error";
	case Yaz0Error::TruncatedHeader:
		return "the stream ends inside its header";
	case Yaz0Error::TruncatedData:
		return "the coded data ends before the output is complete";
	case Yaz0Error::ReferenceBeforeStart:
		return "a back-reference points before the start of the output";
	case Yaz0Error::DestinationTooSmall:
		return "the decoded data does not fit in the destination";
	case Yaz0Error::BadArchiveTable:
		return "the block table points outside the archive";
	}
	return "unknown error";
}

uint32_t Yaz0Decode(std::span<const uint8_t> source, std::span<uint8_t> destination, uint32_t size,
                    Yaz0Error* error)
{
	if (error != nullptr)
		*error = Yaz0Error::None;
	if (source.size() < 4 || std::memcmp(source.data(), "Yaz0", 4) != 0)
		return 0;
	if (source.size() < kHeaderSize)
		return Fail(error, Yaz0Error::TruncatedHeader);
	if (size == kYaz0SizeFromHeader)
		size = ReadWordBE(source.data() + 4);
	if (size > destination.size())
		return Fail(error, Yaz0Error::DestinationTooSmall);

	const uint8_t* in = source.data() + kHeaderSize;
	const uint8_t* const inEnd = source.data() + source.size();
	uint8_t* const outStart = destination.data();
	uint8_t* out = outStart;
	uint8_t* const outEnd = outStart + size;

	while (out < outEnd)
	{
		// Whole groups far from both ends need no per-item bounds checks.
		if (size_t(inEnd - in) >= kMaxGroupInput && size_t(outEnd - out) >= kMaxGroupOutput + kCopySlack)
		{
			uint8_t control = *in++;
			if (control == 0xFF)
			{
				std::memcpy(out, in, 8);
				in += 8;
				out += 8;
				continue;
			}
			for (int bit = 0; bit < 8; bit++, control <<= 1)
			{
				if (control & 0x80)
				{
					*out++ = *in++;
					continue;
				}
				const size_t b1 = in[0];
				const size_t distance = (((b1 & 0x0F) << 8) | in[1]) + 1;
				in += 2;
				size_t length = b1 >> 4;
				length = (length == 0) ? size_t(*in++) + 0x12 : length + 2;
				if (distance > size_t(out - outStart))
					return Fail(error, Yaz0Error::ReferenceBeforeStart);
				CopyReferenceWide(out, distance, length);
				out += length;
			}
			continue;
		}

		// Near an end: one group item by item, every read checked, stopping
		// right after the item that fills the output.
		if (in >= inEnd)
			return Fail(error, Yaz0Error::TruncatedData);
		uint8_t control = *in++;
		for (int bit = 0; bit < 8 && out < outEnd; bit++, control <<= 1)
		{
			if (control & 0x80)
			{
				if (in >= inEnd)
					return Fail(error, Yaz0Error::TruncatedData);
				*out++ = *in++;
				continue;
			}
			if (inEnd - in < 2)
				return Fail(error, Yaz0Error::TruncatedData);
			const size_t b1 = in[0];
			const size_t distance = (((b1 & 0x0F) << 8) | in[1]) + 1;
			in += 2;
			size_t length = b1 >> 4;
			if (length == 0)
			{
				if (in >= inEnd)
					return Fail(error, Yaz0Error::TruncatedData);
				length = size_t(*in++) + 0x12;
			}
			else
			{
				length += 2;
			}
			if (distance > size_t(out - outStart))
				return Fail(error, Yaz0Error::ReferenceBeforeStart);
			length = std::min(length, size_t(outEnd - out));
			const uint8_t* from = out - distance;
			for (size_t i = 0; i < length; i++)
				out[i] = from[i];
			out += length;
		}
	}
	return size;
}

size_t Yaz0DecodeArchive(std::span<const uint8_t> source, std::span<uint8_t> destination, Yaz0Error* error)
{
	if (error != nullptr)
		*error = Yaz0Error::None;
	// An empty archive holds no blocks; a partial table word is damage.
	if (source.empty())
		return 0;
	if (source.size() < 4)
	{
		Fail(error, Yaz0Error::BadArchiveTable);
		return 0;
	}
	const uint64_t tableLength = ReadWordBE(source.data());
	size_t position = 0;

	auto decodeBlock = [&](uint64_t offset) -> bool
	{
		if (offset > source.size())
		{
			Fail(error, Yaz0Error::BadArchiveTable);
			return false;
		}
		Yaz0Error blockError = Yaz0Error::None;
		const uint32_t written = Yaz0Decode(source.subspan(size_t(offset)), destination.subspan(position),
		                                    kYaz0SizeFromHeader, &blockError);
		if (blockError != Yaz0Error::None)
		{
			Fail(error, blockError);
			return false;
		}
		position += written;
		return true;
	};

	if (!decodeBlock(tableLength))
		return position;
	// The loop is bounded by the source: a table word past its end stops it.
	for (uint64_t i = 1; i < tableLength / 4; i++)
	{
		if (4 * i + 4 > source.size())
		{
			Fail(error, Yaz0Error::BadArchiveTable);
			return position;
		}
		if (!decodeBlock(tableLength + ReadWordBE(source.data() + 4 * i)))
			return position;
	}
	return position;
}
