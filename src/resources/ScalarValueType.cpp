/*
 * Describes each scalar type with one table row, indexed by the enumerator's value, that holds its
 * XML word, its C type name and its byte width. The type is looked up from its word and its name
 * and width from the type. ReadScalarValue reads a big-endian value of the table's width as raw
 * bits and narrows them into the matching union member. ScalarValueText prints that member, and
 * ScalarValueBits widens it back to 64 bits. The reader and ScalarValueBits both take the width
 * from the size column, so a row's size decides how many bytes a type touches.
 */
#include "resources/ScalarValueType.h"

#include <bit>

#include "core/ByteReaders.h"
#include "core/StringHelpers.h"

namespace
{
struct ScalarTypeInfo
{
	const char* word;
	const char* cName;
	size_t size;
};

// Indexed by the enumerator's value.
constexpr ScalarTypeInfo scalarTypes[] = {
	{"", "", 0},  {"s8", "s8", 1},    {"u8", "u8", 1},    {"x8", "u8", 1},    {"s16", "s16", 2},
	{"u16", "u16", 2}, {"x16", "u16", 2}, {"s32", "s32", 4}, {"u32", "u32", 4}, {"x32", "u32", 4},
	{"s64", "s64", 8}, {"u64", "u64", 8}, {"x64", "u64", 8}, {"f32", "f32", 4}, {"f64", "f64", 8},
};

// Any value past the table's end, such as one cast from 15, falls back to row 0, so it behaves as
// None: empty names and width 0.
const ScalarTypeInfo& InfoOf(ScalarValueType type)
{
	auto index = static_cast<size_t>(type);
	if (index >= std::size(scalarTypes))
		index = 0;
	return scalarTypes[index];
}

// Any width other than 1, 2, 4 or 8 reads nothing and gives 0, so None's width 0 never touches the
// data.
uint64_t ReadBigEndian(const std::vector<uint8_t>& data, int64_t offset, size_t width)
{
	switch (width)
	{
	case 1:
		return ReadUInt8(data, offset);
	case 2:
		return ReadUInt16BE(data, offset);
	case 4:
		return ReadUInt32BE(data, offset);
	case 8:
		return ReadUInt64BE(data, offset);
	}
	return 0;
}
}  // namespace

ScalarValueType ParseScalarValueType(std::string_view word)
{
	if (word.empty())
		return ScalarValueType::None;
	// Starts at 1 so the None row, with its empty word, is never matched; "x16", for example,
	// stops at index 6 and gives X16.
	for (size_t i = 1; i < std::size(scalarTypes); i++)
	{
		if (word == scalarTypes[i].word)
			return static_cast<ScalarValueType>(i);
	}
	return ScalarValueType::None;
}

std::string ScalarTypeCName(ScalarValueType type)
{
	return InfoOf(type).cName;
}

size_t ScalarTypeSize(ScalarValueType type)
{
	return InfoOf(type).size;
}

bool ScalarTypeNeedsAlign8(ScalarValueType type)
{
	return ScalarTypeSize(type) == 8;
}

ScalarValue ReadScalarValue(const std::vector<uint8_t>& data, int64_t offset, ScalarValueType type)
{
	ScalarValue value {};
	// The width alone decides the read. The x types then share the unsigned member, since they
	// differ only in how they are printed.
	const uint64_t bits = ReadBigEndian(data, offset, ScalarTypeSize(type));
	switch (type)
	{
	case ScalarValueType::S8:
		value.s8 = static_cast<int8_t>(bits);
		break;
	case ScalarValueType::U8:
	case ScalarValueType::X8:
		value.u8 = static_cast<uint8_t>(bits);
		break;
	case ScalarValueType::S16:
		value.s16 = static_cast<int16_t>(bits);
		break;
	case ScalarValueType::U16:
	case ScalarValueType::X16:
		value.u16 = static_cast<uint16_t>(bits);
		break;
	case ScalarValueType::S32:
		value.s32 = static_cast<int32_t>(bits);
		break;
	case ScalarValueType::U32:
	case ScalarValueType::X32:
		value.u32 = static_cast<uint32_t>(bits);
		break;
	case ScalarValueType::S64:
		value.s64 = static_cast<int64_t>(bits);
		break;
	case ScalarValueType::U64:
	case ScalarValueType::X64:
		value.u64 = bits;
		break;
	case ScalarValueType::F32:
		// The low 32 bits are reinterpreted rather than converted, so the float's stored bit
		// pattern is kept exactly.
		value.f32 = std::bit_cast<float>(static_cast<uint32_t>(bits));
		break;
	case ScalarValueType::F64:
		value.f64 = std::bit_cast<double>(bits);
		break;
	case ScalarValueType::None:
		break;
	}
	return value;
}

std::string ScalarValueText(ScalarValueType type, ScalarValue value)
{
	switch (type)
	{
	case ScalarValueType::S8:
		return FormatString("%hhd", value.s8);
	case ScalarValueType::U8:
		return FormatString("%hhu", value.u8);
	case ScalarValueType::X8:
		return FormatString("0x%02X", value.u8);
	case ScalarValueType::S16:
		return FormatString("%hd", value.s16);
	case ScalarValueType::U16:
		return FormatString("%hu", value.u16);
	case ScalarValueType::X16:
		return FormatString("0x%04X", value.u16);
	case ScalarValueType::S32:
		return FormatString("%d", value.s32);
	case ScalarValueType::U32:
		return FormatString("%u", value.u32);
	case ScalarValueType::X32:
		return FormatString("0x%08X", value.u32);
	case ScalarValueType::S64:
		return FormatString("%lld", static_cast<long long>(value.s64));
	case ScalarValueType::U64:
		return FormatString("%llu", static_cast<unsigned long long>(value.u64));
	case ScalarValueType::X64:
		return FormatString("0x%016llX", static_cast<unsigned long long>(value.u64));
	case ScalarValueType::F32:
		return FormatString("%f", static_cast<double>(value.f32));
	case ScalarValueType::F64:
		return FormatString("%lf", value.f64);
	case ScalarValueType::None:
		break;
	}
	// Reached for None and for any value outside the enumerators.
	return "SCALAR_ERROR";
}

uint64_t ScalarValueBits(ScalarValueType type, ScalarValue value)
{
	// Reads the unsigned member of the type's width, so signed and float values come back as their
	// raw bits: S8 -1 gives 0xFF, not a sign-extended value.
	switch (ScalarTypeSize(type))
	{
	case 1:
		return value.u8;
	case 2:
		return value.u16;
	case 4:
		return value.u32;
	case 8:
		return value.u64;
	}
	return 0;
}
