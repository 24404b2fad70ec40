#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The number types a "Scalar" or "Vector" element may name in its "Type"
// attribute. The x types are unsigned values shown in hexadecimal.
enum class ScalarValueType : uint32_t
{
	None = 0,
	S8 = 1,
	U8 = 2,
	X8 = 3,
	S16 = 4,
	U16 = 5,
	X16 = 6,
	S32 = 7,
	U32 = 8,
	X32 = 9,
	S64 = 10,
	U64 = 11,
	X64 = 12,
	F32 = 13,
	F64 = 14,
};

// One value in the width and kind of its type. Value-initialising it ({})
// zeroes all eight bytes.
union ScalarValue
{
	uint64_t u64;
	int64_t s64;
	uint32_t u32;
	int32_t s32;
	uint16_t u16;
	int16_t s16;
	uint8_t u8;
	int8_t s8;
	float f32;
	double f64;
};
static_assert(sizeof(ScalarValue) == 8);

// Exact, case-sensitive; any other word (or an empty one) gives None.
ScalarValueType ParseScalarValueType(std::string_view word);

// The C type of a value of this type ("u8" for X8); empty for None.
std::string ScalarTypeCName(ScalarValueType type);

// Bytes of one value in the data; 0 for None.
size_t ScalarTypeSize(ScalarValueType type);

// The 8-byte types need an 8-byte aligned declaration.
bool ScalarTypeNeedsAlign8(ScalarValueType type);

// Reads one big-endian value at offset with the checked readers (a read past
// the data throws DataRangeError); None reads nothing.
ScalarValue ReadScalarValue(const std::vector<uint8_t>& data, int64_t offset, ScalarValueType type);

// The value as C text in its type's format; "SCALAR_ERROR" for None.
std::string ScalarValueText(ScalarValueType type, ScalarValue value);

// The value's bit pattern zero-extended from its type's width, for writers
// that store it in that width.
uint64_t ScalarValueBits(ScalarValueType type, ScalarValue value);
