// Argument format functions: numbers, fixed-point values and the names of
// the microcode's constants. Every function is total over the 32-bit range;
// a value without a name prints by its numeric fallback.

#include "gfxdis/GfxArgFormat.h"

#include <cstddef>

#include "gfxdis/GfxCombinePresets.h"
#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxOtherMode.h"

namespace
{
// Pairs a constant's value with its name. The value is signed so that a table can hold negative
// constants such as -43.
struct NamedValue
{
	int32_t value;
	const char* name;
};

// How a value without a name prints.
enum class Fallback
{
	Signed,
	Unsigned,
	Hex16,
};

// Linear search in table order. With duplicate values the first entry's name wins. Returns nullptr
// when no entry matches, which the callers turn into a numeric fallback.
template <std::size_t N>
const char* FindName(uint32_t value, const NamedValue (&names)[N])
{
	for (const NamedValue& entry : names)
	{
		// The cast compares by 32-bit pattern, so the entry -43 matches only the argument
		// 0xFFFFFFD5. The unextended field value 0xD5 has no name.
		if (static_cast<uint32_t>(entry.value) == value)
			return entry.name;
	}
	return nullptr;
}

// Returns the output function's result for whichever text was emitted: the name, or the number in
// the chosen fallback form.
template <std::size_t N>
int FormatNamed(uint32_t value, const NamedValue (&names)[N], Fallback fallback)
{
	if (const char* name = FindName(value, names))
		return GfxDisasmEmitText(name);
	switch (fallback)
	{
	case Fallback::Signed:
		// Reinterprets the bits, so 0xFFFFFFFF prints as -1.
		return GfxDisasmEmitFormatted("%i", static_cast<int32_t>(value));
	case Fallback::Unsigned:
		return GfxDisasmEmitFormatted("%u", value);
	case Fallback::Hex16:
		// Hex16 leaves the switch for the shared final return. A Fallback outside the three
		// enumerators also lands there, so the function always returns.
		break;
	}
	// "%04X" is a minimum width, not a truncation: 0x12345 prints in full as 0x12345.
	return GfxDisasmEmitFormatted("0x%04X", value);
}

// Fixed-point forms: with the option on, the value over its divisor inside
// the form's macro; otherwise hexadecimal with at least the given digits.
int FormatFixed(uint32_t value, bool isSigned, float divisor, const char* macro, int digits)
{
	// Zero prints as a bare "0" whatever the option and digit count are, so it never appears as
	// qu08(0) or 0x00.
	if (value == 0)
		return GfxDisasmEmitText("0");
	int32_t signedValue = static_cast<int32_t>(value);
	if (GfxDisasmOptionOn(GfxDisasmOption::FixedPointMacros))
	{
		// A float holds 24 significant bits, so magnitudes above 2^24 (reachable in qs1616) may
		// round before the division.
		float number = isSigned ? static_cast<float>(signedValue) : static_cast<float>(value);
		// Every divisor passed in is a power of two, so the division itself is exact. For qs510
		// with 0x200 it gives 512/1024 = 0.5 and prints "qs510(0.5)".
		double shown = static_cast<double>(number / divisor);
		return GfxDisasmEmitFormatted("%s(%.16g)", macro, shown);
	}
	// For qs105 the value 0xFFFFFFE0 prints as "-0x0020", since 0u - 0xFFFFFFE0 is 0x20 padded to
	// 4 digits.
	if (isSigned && signedValue < 0)
	{
		// Negated as unsigned so that the most negative value stays defined.
		return GfxDisasmEmitFormatted("-0x%0*X", digits, 0u - value);
	}
	// The value is padded to at least `digits`: qu08 with 5 prints "0x05".
	return GfxDisasmEmitFormatted("0x%0*X", digits, value);
}

// Indexed directly by opcodes 0 to 8.
const char* const opcodeNamesLow[] =
{
	"G_NOOP", "G_VTX", "G_MODIFYVTX", "G_CULLDL", "G_BRANCH_Z", "G_TRI1", "G_TRI2", "G_QUAD", "G_LINE3D",
};
// Opcodes 0xD3 to 0xFF.
const char* const opcodeNamesHigh[] =
{
	"G_SPECIAL_3", "G_SPECIAL_2", "G_SPECIAL_1", "G_DMA_IO", "G_TEXTURE", "G_POPMTX", "G_GEOMETRYMODE",
	"G_MTX", "G_MOVEWORD", "G_MOVEMEM", "G_LOAD_UCODE", "G_DL", "G_ENDDL", "G_SPNOOP", "G_RDPHALF_1",
	"G_SETOTHERMODE_L", "G_SETOTHERMODE_H", "G_TEXRECT", "G_TEXRECTFLIP", "G_RDPLOADSYNC",
	"G_RDPPIPESYNC", "G_RDPTILESYNC", "G_RDPFULLSYNC", "G_SETKEYGB", "G_SETKEYR", "G_SETCONVERT",
	"G_SETSCISSOR", "G_SETPRIMDEPTH", "G_RDPSETOTHERMODE", "G_LOADTLUT", "G_RDPHALF_2",
	"G_SETTILESIZE", "G_LOADBLOCK", "G_LOADTILE", "G_SETTILE", "G_FILLRECT", "G_SETFILLCOLOR",
	"G_SETFOGCOLOR", "G_SETBLENDCOLOR", "G_SETPRIMCOLOR", "G_SETENVCOLOR", "G_SETCOMBINE", "G_SETTIMG",
	"G_SETZIMG", "G_SETCIMG",
};
// The 45 high names cover 0xD3 + 0 to 0xD3 + 44, which is 0xFF. For example, 0xDF - 0xD3 = 12
// selects "G_ENDDL".
constexpr uint32_t opcodeHighFirst = 0xD3;

// Only tiles 7 and 0 have names; any other tile number prints in signed decimal.
const NamedValue tileNames[] = {{7, "G_TX_LOADTILE"}, {0, "G_TX_RENDERTILE"}};
const NamedValue imageFormatNames[] =
{
	{0, "G_IM_FMT_RGBA"}, {1, "G_IM_FMT_YUV"}, {2, "G_IM_FMT_CI"}, {3, "G_IM_FMT_IA"}, {4, "G_IM_FMT_I"},
};
const NamedValue texelSizeNames[] =
{
	{0, "G_IM_SIZ_4b"}, {1, "G_IM_SIZ_8b"}, {2, "G_IM_SIZ_16b"}, {3, "G_IM_SIZ_32b"},
};
// Only zero has a name here and in the next table. Every other mask or shift prints as a signed
// number.
const NamedValue wrapMaskNames[] = {{0, "G_TX_NOMASK"}};
const NamedValue lodShiftNames[] = {{0, "G_TX_NOLOD"}};
const NamedValue onOffNames[] = {{0, "G_OFF"}, {1, "G_ON"}};
const NamedValue displayListPushNames[] = {{0, "G_DL_PUSH"}, {1, "G_DL_NOPUSH"}};
const NamedValue matrixStackNames[] = {{0, "G_MTX_MODELVIEW"}, {4, "G_MTX_PROJECTION"}};
const NamedValue scissorModeNames[] =
{
	{0, "G_SC_NON_INTERLACE"}, {2, "G_SC_EVEN_INTERLACE"}, {3, "G_SC_ODD_INTERLACE"},
};
// The negative entries depend on the cast in FindName and match only sign-extended arguments.
const NamedValue convertCoefficientNames[] =
{
	{175, "G_CV_K0"}, {-43, "G_CV_K1"}, {-89, "G_CV_K2"}, {222, "G_CV_K3"}, {114, "G_CV_K4"}, {42, "G_CV_K5"},
};
const NamedValue otherModeLoShiftNames[] =
{
	{0, "G_MDSFT_ALPHACOMPARE"}, {2, "G_MDSFT_ZSRCSEL"}, {3, "G_MDSFT_RENDERMODE"}, {16, "G_MDSFT_BLENDER"},
};
const NamedValue otherModeHiShiftNames[] =
{
	{4, "G_MDSFT_ALPHADITHER"}, {6, "G_MDSFT_RGBDITHER"}, {8, "G_MDSFT_COMBKEY"}, {9, "G_MDSFT_TEXTCONV"},
	{12, "G_MDSFT_TEXTFILT"}, {14, "G_MDSFT_TEXTLUT"}, {16, "G_MDSFT_TEXTLOD"}, {17, "G_MDSFT_TEXTDETAIL"},
	{19, "G_MDSFT_TEXTPERSP"}, {20, "G_MDSFT_CYCLETYPE"}, {23, "G_MDSFT_PIPELINE"},
};
// Only the even indices 0 to 14 have names. An odd index prints in signed decimal.
const NamedValue moveWordIndexNames[] =
{
	{0, "G_MW_MATRIX"}, {2, "G_MW_NUMLIGHT"}, {4, "G_MW_CLIP"}, {6, "G_MW_SEGMENT"},
	{8, "G_MW_FOG"}, {10, "G_MW_LIGHTCOL"}, {12, "G_MW_FORCEMTX"}, {14, "G_MW_PERSPNORM"},
};
const NamedValue moveMemIndexNames[] =
{
	{2, "G_MV_MMTX"}, {6, "G_MV_PMTX"}, {8, "G_MV_VIEWPORT"}, {10, "G_MV_LIGHT"}, {12, "G_MV_POINT"}, {14, "G_MV_MATRIX"},
};
// Ratios 1 to 6 are named; any other ratio prints with the Unsigned fallback, so 0xFFFFFFFF prints
// as 4294967295 rather than -1.
const NamedValue clipRatioNames[] =
{
	{1, "FRUSTRATIO_1"}, {2, "FRUSTRATIO_2"}, {3, "FRUSTRATIO_3"},
	{4, "FRUSTRATIO_4"}, {5, "FRUSTRATIO_5"}, {6, "FRUSTRATIO_6"},
};
// This table and the three after it use the Hex16 fallback, so an unnamed offset such as 8 prints
// as "0x0008".
const NamedValue clipWordOffsetNames[] =
{
	{4, "G_MWO_CLIP_RNX"}, {12, "G_MWO_CLIP_RNY"}, {20, "G_MWO_CLIP_RPX"}, {28, "G_MWO_CLIP_RPY"},
};
const NamedValue vertexFieldOffsetNames[] =
{
	{16, "G_MWO_POINT_RGBA"}, {20, "G_MWO_POINT_ST"}, {24, "G_MWO_POINT_XYSCREEN"}, {28, "G_MWO_POINT_ZSCREEN"},
};
// Names go in pairs 24 bytes apart, with the second of each pair 4 bytes after the first: 0/4,
// 24/28, up to 168/172.
const NamedValue lightColorOffsetNames[] =
{
	{0, "G_MWO_aLIGHT_1"}, {4, "G_MWO_bLIGHT_1"}, {24, "G_MWO_aLIGHT_2"}, {28, "G_MWO_bLIGHT_2"},
	{48, "G_MWO_aLIGHT_3"}, {52, "G_MWO_bLIGHT_3"}, {72, "G_MWO_aLIGHT_4"}, {76, "G_MWO_bLIGHT_4"},
	{96, "G_MWO_aLIGHT_5"}, {100, "G_MWO_bLIGHT_5"}, {120, "G_MWO_aLIGHT_6"}, {124, "G_MWO_bLIGHT_6"},
	{144, "G_MWO_aLIGHT_7"}, {148, "G_MWO_bLIGHT_7"}, {168, "G_MWO_aLIGHT_8"}, {172, "G_MWO_bLIGHT_8"},
};
// Covers every multiple of 4 from 0 to 60. An offset that is unaligned or 64 and above prints in
// hex.
const NamedValue matrixWordOffsetNames[] =
{
	{0, "G_MWO_MATRIX_XX_XY_I"}, {4, "G_MWO_MATRIX_XZ_XW_I"}, {8, "G_MWO_MATRIX_YX_YY_I"},
	{12, "G_MWO_MATRIX_YZ_YW_I"}, {16, "G_MWO_MATRIX_ZX_ZY_I"}, {20, "G_MWO_MATRIX_ZZ_ZW_I"},
	{24, "G_MWO_MATRIX_WX_WY_I"}, {28, "G_MWO_MATRIX_WZ_WW_I"},
	{32, "G_MWO_MATRIX_XX_XY_F"}, {36, "G_MWO_MATRIX_XZ_XW_F"}, {40, "G_MWO_MATRIX_YX_YY_F"},
	{44, "G_MWO_MATRIX_YZ_YW_F"}, {48, "G_MWO_MATRIX_ZX_ZY_F"}, {52, "G_MWO_MATRIX_ZZ_ZW_F"},
	{56, "G_MWO_MATRIX_WX_WY_F"}, {60, "G_MWO_MATRIX_WZ_WW_F"},
};

// Combiner input names by selector; selectors past the end print "0".
const char* const combineColorA[] = {"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT", "1", "NOISE"};
// Eight names, so selectors 8 and up print "0".
const char* const combineColorB[] = {"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT", "CENTER", "K4"};
// Sixteen names, so selector 9 prints "TEXEL1_ALPHA" here while color A prints "0" for it.
const char* const combineColorC[] =
{
	"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT", "SCALE", "COMBINED_ALPHA",
	"TEXEL0_ALPHA", "TEXEL1_ALPHA", "PRIMITIVE_ALPHA", "SHADE_ALPHA", "ENV_ALPHA", "LOD_FRACTION",
	"PRIM_LOD_FRAC", "K5",
};

// N comes from the array type, so the bound always matches the table that is passed.
template <std::size_t N>
int FormatCombineInput(uint32_t value, const char* const (&names)[N])
{
	return GfxDisasmEmitText(value < N ? names[value] : "0");
}

// Joins the names of the set bits with " | ", then appends any unnamed bits as one hex word. For
// example, 0x00220405 prints "G_ZBUFFER | G_SHADE | G_CULL_BACK | G_LIGHTING | G_SHADING_SMOOTH"
// with no remainder.
int FormatGeometryModeValue(uint32_t value)
{
	// Scanned in table order, so these names print in ascending bit order after the low flags.
	static const struct
	{
		uint32_t bit;
		const char* name;
	} laterFlags[] =
	{
		{0x00010000, "G_FOG"}, {0x00020000, "G_LIGHTING"}, {0x00040000, "G_TEXTURE_GEN"},
		{0x00080000, "G_TEXTURE_GEN_LINEAR"}, {0x00100000, "G_LOD"}, {0x00200000, "G_SHADING_SMOOTH"},
		{0x00800000, "G_CLIPPING"},
	};
	// Without this check, zero would emit nothing at all.
	if (value == 0)
		return GfxDisasmEmitText("0");
	int count = 0;
	// Emits the separator only before the second and later names. `count` sums every emitted piece
	// for the return value.
	auto part = [&count](const char* name)
	{
		if (count > 0)
			count += GfxDisasmEmitText(" | ");
		count += GfxDisasmEmitText(name);
	};
	if ((value & 0x00000001) != 0)
		part("G_ZBUFFER");
	if ((value & 0x00000004) != 0)
		part("G_SHADE");
	// When both cull bits are set, they print as one name instead of two.
	if ((value & 0x00000600) == 0x00000600)
	{
		part("G_CULL_BOTH");
	}
	else
	{
		if ((value & 0x00000200) != 0)
			part("G_CULL_FRONT");
		if ((value & 0x00000400) != 0)
			part("G_CULL_BACK");
	}
	for (const auto& flag : laterFlags)
	{
		if ((value & flag.bit) != 0)
			part(flag.name);
	}
	// 0xFF40F9FA is the complement of every bit named above (0x00BF0605), so `rest` holds exactly
	// the unnamed bits. For example, 0x00000002 prints "0x00000002".
	uint32_t rest = value & 0xFF40F9FA;
	if (rest != 0)
	{
		if (count > 0)
			count += GfxDisasmEmitText(" | ");
		count += GfxDisasmEmitFormatted("0x%08X", rest);
	}
	return count;
}
}  // namespace

// Sized by GfxCombineSelectorCount, so FormatCombineInput bounds these three tables at 8. Values 8
// and up print "0", which is also the name of selector 7.
const char* const GfxCombineColorDNames[GfxCombineSelectorCount] =
{
	"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT", "1", "0",
};
const char* const GfxCombineAlphaABDNames[GfxCombineSelectorCount] =
{
	"COMBINED", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT", "1", "0",
};
// Unlike the other tables, selector 0 here names LOD_FRACTION.
const char* const GfxCombineAlphaCNames[GfxCombineSelectorCount] =
{
	"LOD_FRACTION", "TEXEL0", "TEXEL1", "PRIMITIVE", "SHADE", "ENVIRONMENT", "PRIM_LOD_FRAC", "0",
};

// Returns null for an unnamed value, for example 5.
const char* GfxImageFormatName(uint32_t value)
{
	return FindName(value, imageFormatNames);
}

const char* GfxTexelSizeName(uint32_t value)
{
	return FindName(value, texelSizeNames);
}

int GfxFormatHex32(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("0x%08X", *value);
}

int GfxFormatHex16(const GfxArgValue* value)
{
	// Like Hex8 below, this sets a minimum width: wider values print all their digits.
	return GfxDisasmEmitFormatted("0x%04X", *value);
}

int GfxFormatHex8(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("0x%02X", *value);
}

// Reinterprets the 32-bit pattern as signed.
int GfxFormatSigned(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("%i", static_cast<int32_t>(*value));
}

int GfxFormatUnsigned(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("%u", *value);
}

// The option chooses decimal or two-digit hex: 255 prints as "255" or "0xFF".
int GfxFormatColorComponent(const GfxArgValue* value)
{
	if (GfxDisasmOptionOn(GfxDisasmOption::DecimalColors))
		return GfxDisasmEmitFormatted("%u", *value);
	return GfxDisasmEmitFormatted("0x%02X", *value);
}

// 0x80 prints as "qu08(0.5)" with the option on and "0x80" with it off.
int GfxFormatQu08(const GfxArgValue* value)
{
	return FormatFixed(*value, false, 256.0f, "qu08", 2);
}

int GfxFormatQu016(const GfxArgValue* value)
{
	return FormatFixed(*value, false, 65536.0f, "qu016", 4);
}

int GfxFormatQs48(const GfxArgValue* value)
{
	return FormatFixed(*value, true, 256.0f, "qs48", 4);
}

int GfxFormatQs510(const GfxArgValue* value)
{
	return FormatFixed(*value, true, 1024.0f, "qs510", 4);
}

int GfxFormatQu102(const GfxArgValue* value)
{
	return FormatFixed(*value, false, 4.0f, "qu102", 4);
}

int GfxFormatQs105(const GfxArgValue* value)
{
	return FormatFixed(*value, true, 32.0f, "qs105", 4);
}

int GfxFormatQs1616(const GfxArgValue* value)
{
	// 0x00018000 prints as "qs1616(1.5)" or "0x00018000".
	return FormatFixed(*value, true, 65536.0f, "qs1616", 8);
}

// Opcodes 9 to 0xD2, and any above 0xFF, fall through to two-digit hex: 0x09 prints "0x09".
int GfxFormatOpcode(const GfxArgValue* value)
{
	uint32_t opcode = *value;
	constexpr uint32_t lowCount = sizeof(opcodeNamesLow) / sizeof(opcodeNamesLow[0]);
	constexpr uint32_t highCount = sizeof(opcodeNamesHigh) / sizeof(opcodeNamesHigh[0]);
	if (opcode < lowCount)
		return GfxDisasmEmitText(opcodeNamesLow[opcode]);
	if (opcode >= opcodeHighFirst && opcode - opcodeHighFirst < highCount)
		return GfxDisasmEmitText(opcodeNamesHigh[opcode - opcodeHighFirst]);
	return GfxDisasmEmitFormatted("0x%02X", opcode);
}

// This wrapper and the ones down to GfxFormatMoveMemIndex all use the Signed fallback.
int GfxFormatTileName(const GfxArgValue* value)
{
	return FormatNamed(*value, tileNames, Fallback::Signed);
}

int GfxFormatImageFormat(const GfxArgValue* value)
{
	return FormatNamed(*value, imageFormatNames, Fallback::Signed);
}

int GfxFormatTexelSize(const GfxArgValue* value)
{
	return FormatNamed(*value, texelSizeNames, Fallback::Signed);
}

int GfxFormatWrapMask(const GfxArgValue* value)
{
	return FormatNamed(*value, wrapMaskNames, Fallback::Signed);
}

int GfxFormatLodShift(const GfxArgValue* value)
{
	return FormatNamed(*value, lodShiftNames, Fallback::Signed);
}

int GfxFormatOnOff(const GfxArgValue* value)
{
	return FormatNamed(*value, onOffNames, Fallback::Signed);
}

int GfxFormatDisplayListPush(const GfxArgValue* value)
{
	return FormatNamed(*value, displayListPushNames, Fallback::Signed);
}

int GfxFormatMatrixStack(const GfxArgValue* value)
{
	return FormatNamed(*value, matrixStackNames, Fallback::Signed);
}

int GfxFormatScissorMode(const GfxArgValue* value)
{
	return FormatNamed(*value, scissorModeNames, Fallback::Signed);
}

int GfxFormatConvertCoefficient(const GfxArgValue* value)
{
	return FormatNamed(*value, convertCoefficientNames, Fallback::Signed);
}

int GfxFormatOtherModeLoShift(const GfxArgValue* value)
{
	return FormatNamed(*value, otherModeLoShiftNames, Fallback::Signed);
}

int GfxFormatOtherModeHiShift(const GfxArgValue* value)
{
	return FormatNamed(*value, otherModeHiShiftNames, Fallback::Signed);
}

int GfxFormatMoveWordIndex(const GfxArgValue* value)
{
	return FormatNamed(*value, moveWordIndexNames, Fallback::Signed);
}

int GfxFormatMoveMemIndex(const GfxArgValue* value)
{
	return FormatNamed(*value, moveMemIndexNames, Fallback::Signed);
}

int GfxFormatClipRatio(const GfxArgValue* value)
{
	return FormatNamed(*value, clipRatioNames, Fallback::Unsigned);
}

int GfxFormatClipWordOffset(const GfxArgValue* value)
{
	return FormatNamed(*value, clipWordOffsetNames, Fallback::Hex16);
}

int GfxFormatVertexFieldOffset(const GfxArgValue* value)
{
	return FormatNamed(*value, vertexFieldOffsetNames, Fallback::Hex16);
}

int GfxFormatLightColorOffset(const GfxArgValue* value)
{
	return FormatNamed(*value, lightColorOffsetNames, Fallback::Hex16);
}

int GfxFormatMatrixWordOffset(const GfxArgValue* value)
{
	return FormatNamed(*value, matrixWordOffsetNames, Fallback::Hex16);
}

// Prints no range check: 2 gives "LIGHT_2" and 0xFFFFFFFF gives "LIGHT_-1".
int GfxFormatLightSlot(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("LIGHT_%i", static_cast<int32_t>(*value));
}

int GfxFormatLightsBlockAddress(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("*(Lightsn *)0x%08X", *value);
}

int GfxFormatCombinePresetName(const GfxArgValue* value)
{
	// Only the preset lookup makes these values, but a stray one must not
	// index past the table.
	if (*value < static_cast<uint32_t>(GfxCombinePresetCount))
		return GfxDisasmEmitFormatted("%s", GfxCombinePresetTable[*value].name);
	return GfxDisasmEmitFormatted("%u", *value);
}

// Only bits 0 and 1 are read, and both halves always print. For example, 3 gives "G_TX_MIRROR |
// G_TX_CLAMP" and 0 gives "G_TX_NOMIRROR | G_TX_WRAP".
int GfxFormatClampMirror(const GfxArgValue* value)
{
	int count = GfxDisasmEmitText((*value & 1) != 0 ? "G_TX_MIRROR" : "G_TX_NOMIRROR");
	count += GfxDisasmEmitText((*value & 2) != 0 ? " | G_TX_CLAMP" : " | G_TX_WRAP");
	return count;
}

// The low three bits always produce a name each way. 0x13 gives "G_MTX_PUSH | G_MTX_LOAD |
// G_MTX_MODELVIEW | 0x10".
int GfxFormatMatrixParam(const GfxArgValue* value)
{
	uint32_t param = *value;
	int count = GfxDisasmEmitText((param & 1) != 0 ? "G_MTX_PUSH" : "G_MTX_NOPUSH");
	count += GfxDisasmEmitText((param & 2) != 0 ? " | G_MTX_LOAD" : " | G_MTX_MUL");
	count += GfxDisasmEmitText((param & 4) != 0 ? " | G_MTX_PROJECTION" : " | G_MTX_MODELVIEW");
	// Visits the five bits 0x08 to 0x80; any set bit above 0xFF prints nothing.
	for (uint32_t bit = 0x08; bit <= 0x80; bit <<= 1)
	{
		if ((param & bit) != 0)
			count += GfxDisasmEmitFormatted(" | 0x%02x", bit);
	}
	return count;
}

int GfxFormatGeometryMode(const GfxArgValue* value)
{
	return FormatGeometryModeValue(*value);
}

int GfxFormatCombineColorA(const GfxArgValue* value)
{
	return FormatCombineInput(*value, combineColorA);
}

int GfxFormatCombineColorB(const GfxArgValue* value)
{
	return FormatCombineInput(*value, combineColorB);
}

int GfxFormatCombineColorC(const GfxArgValue* value)
{
	return FormatCombineInput(*value, combineColorC);
}

int GfxFormatCombineColorD(const GfxArgValue* value)
{
	return FormatCombineInput(*value, GfxCombineColorDNames);
}

int GfxFormatCombineAlphaABD(const GfxArgValue* value)
{
	return FormatCombineInput(*value, GfxCombineAlphaABDNames);
}

int GfxFormatCombineAlphaC(const GfxArgValue* value)
{
	return FormatCombineInput(*value, GfxCombineAlphaCNames);
}

// Each of these wrappers passes the value with its field's mask to GfxFormatOtherModeHi.
int GfxFormatPipelineModeBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00800000);
}

int GfxFormatAlphaDitherBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00000030);
}

int GfxFormatColorDitherBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x000000C0);
}

int GfxFormatCombineKeyBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00000100);
}

int GfxFormatTextureConvertBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00000E00);
}

int GfxFormatTextureFilterBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00003000);
}

int GfxFormatTextureLutBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x0000C000);
}

int GfxFormatTextureLodBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00010000);
}

int GfxFormatTextureDetailBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00060000);
}

int GfxFormatTexturePerspBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00080000);
}

int GfxFormatCycleTypeBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeHi(*value, 0x00300000);
}

int GfxFormatOtherModeHiBits(const GfxArgValue* value)
{
	// 0x00BFFFF0 is the union of every hi field mask passed above.
	return GfxFormatOtherModeHi(*value, 0x00BFFFF0);
}

int GfxFormatAlphaCompareBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeLo(*value, 0x00000003);
}

int GfxFormatDepthSourceBits(const GfxArgValue* value)
{
	return GfxFormatOtherModeLo(*value, 0x00000004);
}

int GfxFormatRenderModeCycle1(const GfxArgValue* value)
{
	// The cycle masks 0xCCCC0000 and 0x33330000 are complementary bit pairs within the upper
	// halfword.
	return GfxFormatOtherModeLo(*value, 0xCCCC0000);
}

int GfxFormatRenderModeCycle2(const GfxArgValue* value)
{
	return GfxFormatOtherModeLo(*value, 0x33330000);
}

int GfxFormatOtherModeLoBits(const GfxArgValue* value)
{
	// 0xFFFF0007 is the union of the four lo field masks above.
	return GfxFormatOtherModeLo(*value, 0xFFFF0007);
}
