/*
 * Checks the scalar type table and value helpers. ParseScalarValueType maps an exact lowercase
 * word to a ScalarValueType, and ScalarTypeCName, ScalarTypeSize and ScalarTypeNeedsAlign8 give
 * each type's C name, byte width and alignment need. ReadScalarValue reads big-endian bytes at an
 * offset, and ScalarValueText and ScalarValueBits turn that value into source text and raw bits.
 * Unknown words map to None, which has an empty name, size 0, the text SCALAR_ERROR and bits 0.
 */
#include <gtest/gtest.h>

#include "resources/ScalarValueType.h"

namespace
{
// One row per type word. The x types share the unsigned C name of their width, and only the 8-byte
// types need 8-byte alignment.
struct TypeRow
{
	const char* word;
	ScalarValueType type;
	const char* cName;
	size_t size;
	bool align8;
};

const TypeRow typeRows[] = {
	{"s8", ScalarValueType::S8, "s8", 1, false},     {"u8", ScalarValueType::U8, "u8", 1, false},
	{"x8", ScalarValueType::X8, "u8", 1, false},     {"s16", ScalarValueType::S16, "s16", 2, false},
	{"u16", ScalarValueType::U16, "u16", 2, false},  {"x16", ScalarValueType::X16, "u16", 2, false},
	{"s32", ScalarValueType::S32, "s32", 4, false},  {"u32", ScalarValueType::U32, "u32", 4, false},
	{"x32", ScalarValueType::X32, "u32", 4, false},  {"s64", ScalarValueType::S64, "s64", 8, true},
	{"u64", ScalarValueType::U64, "u64", 8, true},   {"x64", ScalarValueType::X64, "u64", 8, true},
	{"f32", ScalarValueType::F32, "f32", 4, false},  {"f64", ScalarValueType::F64, "f64", 8, true},
};
}  // namespace

TEST(ScalarValueType, WordsNamesSizesAndAlignment)
{
	for (const auto& row : typeRows)
	{
		SCOPED_TRACE(row.word);
		EXPECT_EQ(ParseScalarValueType(row.word), row.type);
		EXPECT_EQ(ScalarTypeCName(row.type), row.cName);
		EXPECT_EQ(ScalarTypeSize(row.type), row.size);
		EXPECT_EQ(ScalarTypeNeedsAlign8(row.type), row.align8);
	}
	// Matching is exact: case, spaces inside or after the word, unknown widths and C type names
	// all give None.
	for (const char* word : {"", "S16", "s 16", "s16 ", "u128", "float"})
	{
		SCOPED_TRACE(word);
		EXPECT_EQ(ParseScalarValueType(word), ScalarValueType::None);
	}
	EXPECT_EQ(ScalarTypeCName(ScalarValueType::None), "");
	EXPECT_EQ(ScalarTypeSize(ScalarValueType::None), 0u);
}

TEST(ScalarValueType, ReadsBigEndianAndFormatsEveryType)
{
	struct Case
	{
		ScalarValueType type;
		std::vector<uint8_t> bytes;
		const char* text;
		uint64_t bits;
	};
	// Signed types print sign-extended, while Bits keeps only the type's width, so s8 0xFF prints
	// -1 with bits 0xFF. Hex types print two uppercase digits per byte, zero-padded, and floats
	// print six decimals.
	const Case cases[] = {
		{ScalarValueType::U8, {0xFF}, "255", 0xFF},
		{ScalarValueType::S8, {0xFF}, "-1", 0xFF},
		{ScalarValueType::X8, {0xFF}, "0xFF", 0xFF},
		{ScalarValueType::S16, {0xFF, 0xFE}, "-2", 0xFFFE},
		{ScalarValueType::U16, {0xFF, 0xFE}, "65534", 0xFFFE},
		{ScalarValueType::X16, {0x0A, 0xBC}, "0x0ABC", 0x0ABC},
		{ScalarValueType::S32, {0xFF, 0xFF, 0xFF, 0xFE}, "-2", 0xFFFFFFFE},
		{ScalarValueType::U32, {0xFF, 0xFF, 0xFF, 0xFE}, "4294967294", 0xFFFFFFFE},
		{ScalarValueType::X32, {0x00, 0x01, 0x0A, 0xBC}, "0x00010ABC", 0x00010ABC},
		{ScalarValueType::S64, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD}, "-3", 0xFFFFFFFFFFFFFFFDull},
		{ScalarValueType::U64,
		 {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD},
		 "18446744073709551613",
		 0xFFFFFFFFFFFFFFFDull},
		{ScalarValueType::X64,
		 {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
		 "0x0123456789ABCDEF",
		 0x0123456789ABCDEFull},
		{ScalarValueType::X64, {0, 0, 0, 0, 0, 0, 0, 0x1F}, "0x000000000000001F", 0x1F},
		{ScalarValueType::F32, {0x3F, 0xC0, 0x00, 0x00}, "1.500000", 0x3FC00000},
		{ScalarValueType::F64, {0xC0, 0x04, 0, 0, 0, 0, 0, 0}, "-2.500000", 0xC004000000000000ull},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.text);
		// Read from an offset inside a larger buffer so that the offset is honoured.
		std::vector<uint8_t> data {0xAA, 0xAA};
		data.insert(data.end(), c.bytes.begin(), c.bytes.end());
		// Were the read to go past the type's width, this trailing byte would change the value.
		data.push_back(0xAA);
		// Offset 2 skips the two leading 0xAA bytes.
		const ScalarValue value = ReadScalarValue(data, 2, c.type);
		EXPECT_EQ(ScalarValueText(c.type, value), c.text);
		EXPECT_EQ(ScalarValueBits(c.type, value), c.bits);
	}
	EXPECT_EQ(ScalarValueText(ScalarValueType::None, ScalarValue {}), "SCALAR_ERROR");
	EXPECT_EQ(ScalarValueBits(ScalarValueType::None, ScalarValue {}), 0u);
}
