/*
 * Checks the big-endian readers against fixed values at aligned and unaligned offsets, at the last
 * byte of the data and past it. A read that does not fit must throw DataRangeError carrying the
 * offset asked for, the width of the read and the data size, and its text must give the offset and
 * the size in hex.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "core/ByteReaders.h"

namespace
{
// Expected values were worked out with Python's struct module (">I", ">f", ...).
const std::vector<uint8_t> kData = {
	0x3F, 0x80, 0x00, 0x00,  // 0: float 1.0
	0xFF, 0xFE,  // 4: 0xFFFE
	0xC0, 0x49, 0x0F, 0xDB,  // 6: float -3.1415927410125732
	0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // 10: double 1.0
	0x80, 0x00, 0x00, 0x01,  // 18: int32 -2147483647
	0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0,  // 22: uint64
};
}  // namespace

TEST(ByteReaderTest, ReadsBigEndianValuesAsPythonStructDoes)
{
	// Offset 4 holds 0xFF 0xFE, so the same two bytes read as 65534 unsigned and as -2 once cast
	// to int16_t.
	EXPECT_EQ(ReadUInt8(kData, 4), 0xFF);
	EXPECT_EQ(ReadUInt16BE(kData, 4), 65534);
	EXPECT_EQ(static_cast<int16_t>(ReadUInt16BE(kData, 4)), -2);
	EXPECT_EQ(ReadUInt16BE(kData, 1), 32768);
	EXPECT_EQ(ReadUInt32BE(kData, 0), 1065353216u);
	// Offset 5 takes the second byte of 0xFFFE and the first three bytes of the float, giving
	// 0xFEC0490F, so offsets need no alignment.
	EXPECT_EQ(ReadUInt32BE(kData, 5), 4274014479u);  // unaligned
	EXPECT_EQ(ReadUInt32BE(kData, 18), 2147483649u);
	EXPECT_EQ(ReadInt32BE(kData, 18), -2147483647);
	EXPECT_EQ(ReadUInt64BE(kData, 22), 1311768467463790320ull);
	// Offset 1 gives 0x800000FFFEC0490F, which is 2^63 + 1099490674959, so a set top bit must stay
	// in the unsigned result.
	EXPECT_EQ(ReadUInt64BE(kData, 1), 9223373136345450767ull);
	EXPECT_EQ(ReadFloatBE(kData, 0), 1.0f);
	EXPECT_EQ(ReadFloatBE(kData, 6), -3.1415927410125732f);
	EXPECT_EQ(ReadDoubleBE(kData, 10), 1.0);
	EXPECT_EQ(ReadDoubleBE(kData, 22), 5.626349274901198e-221);
}

TEST(ByteReaderTest, ReadsThatTouchTheLastByteSucceed)
{
	const int64_t size = static_cast<int64_t>(kData.size());
	EXPECT_EQ(ReadUInt8(kData, size - 1), 0xF0);
	EXPECT_EQ(ReadUInt16BE(kData, size - 2), 0xDEF0);
	EXPECT_EQ(ReadUInt32BE(kData, size - 4), 0x9ABCDEF0u);
	EXPECT_EQ(ReadUInt64BE(kData, size - 8), 0x123456789ABCDEF0ull);
	EXPECT_NO_THROW(RequireDataRange(kData, size, 0));
}

TEST(ByteReaderTest, ReadsOutsideTheDataThrowWithTheirPlace)
{
	struct Case
	{
		const char* name;
		int64_t offset;
		uint64_t width;
		void (*read)(int64_t offset);
	};
	// kData holds 30 bytes. Offset 30 has no byte, and 29+2, 27+4 and 23+8 each end past byte 29.
	// The last two cases check that the smallest int64 offset, and an offset whose sum with the
	// width overflows, are still rejected with their offset unchanged.
	const Case cases[] = {
		{"u8 at end", 30, 1, [](int64_t o) { ReadUInt8(kData, o); }},
		{"u16 straddling end", 29, 2, [](int64_t o) { ReadUInt16BE(kData, o); }},
		{"u32 straddling end", 27, 4, [](int64_t o) { ReadUInt32BE(kData, o); }},
		{"s32 far past end", 1000, 4, [](int64_t o) { ReadInt32BE(kData, o); }},
		{"u64 straddling end", 23, 8, [](int64_t o) { ReadUInt64BE(kData, o); }},
		{"float negative", -1, 4, [](int64_t o) { ReadFloatBE(kData, o); }},
		{"double negative", -8, 8, [](int64_t o) { ReadDoubleBE(kData, o); }},
		{"most negative", std::numeric_limits<int64_t>::min(), 2,
	     [](int64_t o) { ReadUInt16BE(kData, o); }},
		{"offset that wraps", std::numeric_limits<int64_t>::max(), 4,
	     [](int64_t o) { ReadUInt32BE(kData, o); }},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		try
		{
			c.read(c.offset);
			ADD_FAILURE() << "no exception";
		}
		catch (const DataRangeError& error)
		{
			EXPECT_EQ(error.offset, c.offset);
			EXPECT_EQ(error.size, c.width);
			EXPECT_EQ(error.dataSize, kData.size());
		}
	}
}

TEST(ByteReaderTest, EmptyDataHasNoReadableByte)
{
	const std::vector<uint8_t> empty;
	EXPECT_THROW(ReadUInt8(empty, 0), DataRangeError);
	EXPECT_NO_THROW(RequireDataRange(empty, 0, 0));
	EXPECT_THROW(RequireDataRange(empty, 0, 1), DataRangeError);
}

TEST(ByteReaderTest, RangeErrorTextNamesOffsetAndSizes)
{
	try
	{
		// 0x1C is 28, and 28 + 4 = 32 runs past the 30 (0x1E) bytes, so both numbers appear in six
		// hex digits.
		ReadUInt32BE(kData, 0x1C);
		FAIL() << "no exception";
	}
	catch (const DataRangeError& error)
	{
		EXPECT_STREQ(error.what(),
		             "reading 4 bytes at offset 0x00001C goes past the end of the data "
		             "(0x00001E bytes)");
	}
}
