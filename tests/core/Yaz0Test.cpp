/*
 * Tests the Yaz0 decoder against hand-built streams and against an encoder written here. Stream
 * wraps coded bytes in a 16-byte header of magic, big-endian size and eight zero bytes. Decode
 * prefills its output with 0xCC, so bytes the decoder leaves untouched show up in comparisons. The
 * tests cover literal and reference items, the size given by the caller versus the size in the
 * header, stopping at the size, each malformed-stream error, a large random round trip with
 * truncations, and archives made of several streams whose decoded output is placed end to end.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "core/Yaz0.h"

namespace
{
using Bytes = std::vector<uint8_t>;

Bytes Stream(uint32_t headerSize, const Bytes& coded)
{
	// The size is stored big-endian in bytes 4 to 7.
	Bytes s = {'Y', 'a', 'z', '0', uint8_t(headerSize >> 24), uint8_t(headerSize >> 16), uint8_t(headerSize >> 8),
	           uint8_t(headerSize), 0, 0, 0, 0, 0, 0, 0, 0};
	s.insert(s.end(), coded.begin(), coded.end());
	return s;
}

// A small greedy encoder, independent of the decoder: one hash candidate per
// three-byte prefix, which is enough to produce long and overlapping
// references of every distance class.
Bytes Encode(const Bytes& data)
{
	Bytes coded;
	// One slot per 16-bit hash, each holding the last position where a three-byte prefix with that
	// hash began, or -1.
	std::vector<int64_t> last(1 << 16, -1);
	size_t pos = 0;
	while (pos < data.size())
	{
		const size_t controlAt = coded.size();
		// Control byte for a group of up to eight items, read from the high bit down; a set bit
		// marks a literal.
		coded.push_back(0);
		for (int bit = 0; bit < 8 && pos < data.size(); bit++)
		{
			size_t bestLength = 0;
			size_t bestDistance = 0;
			if (pos + 3 <= data.size())
			{
				// Different prefixes can share a hash, so the loop below compares the actual
				// bytes, and a match shorter than 3 is discarded.
				const uint32_t key = (data[pos] << 8 ^ data[pos + 1] << 4 ^ data[pos + 2]) & 0xFFFF;
				const int64_t candidate = last[key];
				last[key] = int64_t(pos);
				// Distances stop at 4096 because a reference stores distance minus one in 12 bits.
				if (candidate >= 0 && pos - size_t(candidate) <= 4096)
				{
					size_t length = 0;
					// 273 is the longest length a reference can hold: 0xFF plus 18 in the
					// three-byte form.
					while (length < 273 && pos + length < data.size() && data[candidate + length] == data[pos + length])
						length++;
					if (length >= 3)
					{
						bestLength = length;
						bestDistance = pos - size_t(candidate);
					}
				}
			}
			if (bestLength == 0)
			{
				coded[controlAt] |= uint8_t(0x80 >> bit);
				coded.push_back(data[pos++]);
				continue;
			}
			const size_t d = bestDistance - 1;
			// Lengths of 18 and above use three bytes: a high nibble of 0, then the length minus
			// 18. Shorter lengths store length minus 2 in the high nibble. For example, a length
			// of 5 at distance 2 is coded 0x30 0x01.
			if (bestLength >= 18)
			{
				coded.push_back(uint8_t(d >> 8));
				coded.push_back(uint8_t(d));
				coded.push_back(uint8_t(bestLength - 18));
			}
			else
			{
				coded.push_back(uint8_t(((bestLength - 2) << 4) | (d >> 8)));
				coded.push_back(uint8_t(d));
			}
			pos += bestLength;
		}
	}
	return coded;
}

Bytes Decode(const Bytes& source, uint32_t size, size_t capacity, Yaz0Error* error, uint32_t* result = nullptr)
{
	// 0xCC marks bytes the decoder never wrote.
	Bytes out(capacity, 0xCC);
	const uint32_t r = Yaz0Decode(source, out, size, error);
	if (result != nullptr)
		*result = r;
	return out;
}
}  // namespace

TEST(Yaz0, WithoutMagicYieldsZeroAndLeavesDestination)
{
	// The inputs are a wrong fourth magic byte, a partial magic and an empty input. Each returns 0
	// with error None and leaves the destination as it was.
	for (const Bytes& source : {Bytes {'Y', 'a', 'z', '1', 0, 0, 0, 1}, Bytes {'Y', 'a'}, Bytes {}})
	{
		Bytes out(8, 0x5A);
		Yaz0Error error = Yaz0Error::TruncatedData;
		EXPECT_EQ(Yaz0Decode(source, out, kYaz0SizeFromHeader, &error), 0u);
		EXPECT_EQ(error, Yaz0Error::None);
		EXPECT_EQ(out, Bytes(8, 0x5A));
	}
}

TEST(Yaz0, ItemsDecodeAsTheFormatSays)
{
	struct Case
	{
		const char* what;
		Bytes coded;
		Bytes expected;
	};
	Bytes seed4096(4096);
	for (size_t i = 0; i < seed4096.size(); i++)
		seed4096[i] = uint8_t(i * 7 + (i >> 8));

	// In the two-byte form 0x10 0x00 is length 3 at distance 1. 0x00 0x00 0x00 is length 18 at
	// distance 1, which after the literal gives 19 bytes. In the overlapping case, two literals
	// followed by 0x30 0x01 copy 5 bytes from 2 back, giving 7 in all.
	std::vector<Case> cases = {
		{"eight literals", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
		{"distance 1 length 3", {0x80, 0xAB, 0x10, 0x00}, {0xAB, 0xAB, 0xAB, 0xAB}},
		{"distance 1 length 18", {0x80, 0x07, 0x00, 0x00, 0x00}, Bytes(19, 0x07)},
		{"distance 2 overlapping", {0xC0, 1, 2, 0x30, 0x01}, {1, 2, 1, 2, 1, 2, 1}},
	};
	for (const Case& c : cases)
	{
		Yaz0Error error;
		uint32_t result = 0;
		const Bytes out = Decode(Stream(uint32_t(c.expected.size()), c.coded), kYaz0SizeFromHeader,
		                         c.expected.size(), &error, &result);
		EXPECT_EQ(error, Yaz0Error::None) << c.what;
		EXPECT_EQ(result, c.expected.size()) << c.what;
		EXPECT_EQ(out, c.expected) << c.what;
	}

	// 4096 literals, then distance 4096 with length 273 (0x0F 0xFF 0xFF) and
	// distance 4096 with length 17 (0xFF 0xFF): both copy from the first byte.
	Bytes coded;
	for (size_t i = 0; i < seed4096.size(); i += 8)
	{
		coded.push_back(0xFF);
		coded.insert(coded.end(), seed4096.begin() + i, seed4096.begin() + i + 8);
	}
	// The control byte 0x3F marks two references followed by six literals.
	coded.insert(coded.end(), {0x3F, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x11});
	Bytes expected = seed4096;
	for (size_t i = 0; i < 273; i++)
		expected.push_back(expected[expected.size() - 4096]);
	for (size_t i = 0; i < 17; i++)
		expected.push_back(expected[expected.size() - 4096]);
	expected.insert(expected.end(), {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x11});
	Yaz0Error error;
	EXPECT_EQ(Decode(Stream(uint32_t(expected.size()), coded), kYaz0SizeFromHeader, expected.size(), &error),
	          expected);
	EXPECT_EQ(error, Yaz0Error::None);
}

TEST(Yaz0, CallerSizeReplacesHeaderSize)
{
	const Bytes source = Stream(2, {0xFF, 1, 2, 3, 4, 5, 6, 7, 8});
	Yaz0Error error;
	uint32_t result = 0;
	// A caller size of 5 overrides the header's 2, so five bytes are decoded.
	Bytes out = Decode(source, 5, 8, &error, &result);
	EXPECT_EQ(result, 5u);
	EXPECT_EQ(out, (Bytes {1, 2, 3, 4, 5, 0xCC, 0xCC, 0xCC}));
	out = Decode(source, kYaz0SizeFromHeader, 8, &error, &result);
	EXPECT_EQ(result, 2u);
	EXPECT_EQ(out, (Bytes {1, 2, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}));
}

TEST(Yaz0, StopsRightAfterTheItemThatFillsTheOutput)
{
	// The group's control byte promises more items than the data holds; the
	// output is full after the third, so nothing further is read.
	Yaz0Error error;
	EXPECT_EQ(Decode(Stream(3, {0xFF, 1, 2, 3}), kYaz0SizeFromHeader, 3, &error), (Bytes {1, 2, 3}));
	EXPECT_EQ(error, Yaz0Error::None);
	// A last reference that runs past the size is cut at the size.
	EXPECT_EQ(Decode(Stream(4, {0x80, 9, 0xF0, 0x00}), kYaz0SizeFromHeader, 6, &error),
	          (Bytes {9, 9, 9, 9, 0xCC, 0xCC}));
	EXPECT_EQ(error, Yaz0Error::None);
}

TEST(Yaz0, MalformedStreamsAreReportedWithoutStrayAccess)
{
	struct Case
	{
		const char* what;
		Bytes source;
		size_t capacity;
		Yaz0Error expected;
	};
	// "Header cut" is shorter than the 16-byte header. In the long-stream case the first item is a
	// three-byte reference at output position 0. A header size of 9 exceeds the 8-byte
	// destination, so nothing is decoded.
	const std::vector<Case> cases = {
		{"header cut", {'Y', 'a', 'z', '0', 0, 0, 0, 4, 0}, 4, Yaz0Error::TruncatedHeader},
		{"no control byte", Stream(4, {}), 4, Yaz0Error::TruncatedData},
		{"literal missing", Stream(4, {0xFF, 1, 2}), 4, Yaz0Error::TruncatedData},
		{"reference cut after one byte", Stream(4, {0x80, 1, 0x10}), 4, Yaz0Error::TruncatedData},
		{"long reference without length byte", Stream(40, {0x80, 1, 0x00, 0x00}), 40, Yaz0Error::TruncatedData},
		{"reference before start", Stream(4, {0x00, 0x10, 0x00}), 4, Yaz0Error::ReferenceBeforeStart},
		{"reference before start of a long stream", Stream(5000, Bytes(30, 0)), 5000, Yaz0Error::ReferenceBeforeStart},
		{"reference reaching too far back", Stream(8, {0x40, 1, 0x10, 0x01}), 8, Yaz0Error::ReferenceBeforeStart},
		{"header size above destination", Stream(9, {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}), 8,
		 Yaz0Error::DestinationTooSmall},
	};
	for (const Case& c : cases)
	{
		// Exact-size heap buffers so that the sanitizers see any stray access.
		Bytes source = c.source;
		Bytes out(c.capacity);
		Yaz0Error error = Yaz0Error::None;
		EXPECT_EQ(Yaz0Decode(source, out, kYaz0SizeFromHeader, &error), 0u) << c.what;
		EXPECT_EQ(error, c.expected) << c.what;
	}
}

TEST(Yaz0, LargeStreamsRoundTripThroughTheWideCopies)
{
	// A fixed seed makes the data the same on every run.
	std::mt19937 random(1234);
	Bytes data;
	while (data.size() < 300000)
	{
		const size_t kind = random() % 4;
		const size_t run = 1 + random() % 700;
		if (kind == 0)
		{
			for (size_t i = 0; i < run; i++)
				data.push_back(uint8_t(random()));
		}
		else if (kind == 1)
		{
			data.insert(data.end(), run, uint8_t(random()));
		}
		else
		{
			// Periodic runs give every distance class from 2 to 4096.
			const size_t period = (kind == 2) ? 2 + random() % 7 : 8 + random() % 4000;
			if (data.size() < period)
				continue;
			for (size_t i = 0; i < run; i++)
				data.push_back(data[data.size() - period]);
		}
	}
	const Bytes source = Stream(uint32_t(data.size()), Encode(data));
	Yaz0Error error;
	EXPECT_EQ(Decode(source, kYaz0SizeFromHeader, data.size(), &error), data);
	EXPECT_EQ(error, Yaz0Error::None);

	// Every cut of the coded data fails cleanly instead of reading past it.
	for (size_t cut : {size_t(17), source.size() / 3, source.size() - 1})
	{
		Bytes truncated(source.begin(), source.begin() + cut);
		Bytes out(data.size());
		EXPECT_EQ(Yaz0Decode(truncated, out, kYaz0SizeFromHeader, &error), 0u);
		EXPECT_EQ(error, Yaz0Error::TruncatedData);
	}
}

TEST(Yaz0Archive, BlocksFollowEachOtherInTheDestination)
{
	const Bytes block0 = Stream(3, {0xE0, 1, 2, 3});
	const Bytes block1 = Stream(4, {0x80, 7, 0x10, 0x00});
	// Table length 8: two blocks; block 1's offset counts from the table's end.
	Bytes archive = {0, 0, 0, 8, 0, 0, 0, uint8_t(block0.size() + 4)};
	archive.insert(archive.end(), block0.begin(), block0.end());
	archive.insert(archive.end(), 4, 0xEE);
	archive.insert(archive.end(), block1.begin(), block1.end());

	Bytes out(10, 0);
	Yaz0Error error;
	EXPECT_EQ(Yaz0DecodeArchive(archive, out, &error), 7u);
	EXPECT_EQ(error, Yaz0Error::None);
	// Block 1's four bytes follow block 0's three, and the last three bytes stay zero.
	EXPECT_EQ(out, (Bytes {1, 2, 3, 7, 7, 7, 7, 0, 0, 0}));
}

TEST(Yaz0Archive, DamagedArchivesStopInsideTheBuffers)
{
	const Bytes block = Stream(6, {0xFC, 1, 2, 3, 4, 5, 6});
	struct Case
	{
		const char* what;
		Bytes archive;
		size_t capacity;
		size_t written;
		Yaz0Error expected;
	};
	// The second entry is the block size of 23, so the two copies lie back to back.
	Bytes twoBlocks = {0, 0, 0, 8, 0, 0, 0, uint8_t(block.size())};
	twoBlocks.insert(twoBlocks.end(), block.begin(), block.end());
	twoBlocks.insert(twoBlocks.end(), block.begin(), block.end());
	Bytes offsetOutside = {0, 0, 0, 8, 0x10, 0, 0, 0};
	offsetOutside.insert(offsetOutside.end(), block.begin(), block.end());
	Bytes tableOutside = {0, 0, 0, 12, 0, 0, 0, 0};
	Bytes tableAtFirstWord = {0, 0, 0, 0};

	// In the first two cases the first block's 6 bytes are still counted as written before the
	// failure. A table that claims more bytes than the archive holds, or an archive too short for
	// the length word, writes nothing.
	const std::vector<Case> cases = {
		{"second block does not fit", twoBlocks, 10, 6, Yaz0Error::DestinationTooSmall},
		{"block offset outside", offsetOutside, 16, 6, Yaz0Error::BadArchiveTable},
		{"table longer than the archive", tableOutside, 16, 0, Yaz0Error::BadArchiveTable},
		{"too short for a table", Bytes {0, 0}, 16, 0, Yaz0Error::BadArchiveTable},
		{"table length 0 decodes nothing", tableAtFirstWord, 16, 0, Yaz0Error::None},
		{"table length 2 puts block 0 inside the table", Bytes {0, 0, 0, 2, 'Y', 'a'}, 16, 0, Yaz0Error::None},
	};
	for (const Case& c : cases)
	{
		Bytes archive = c.archive;
		Bytes out(c.capacity);
		Yaz0Error error = Yaz0Error::None;
		EXPECT_EQ(Yaz0DecodeArchive(archive, out, &error), c.written) << c.what;
		EXPECT_EQ(error, c.expected) << c.what;
	}
}
