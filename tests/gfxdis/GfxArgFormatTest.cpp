// Argument texts: plain numbers, fixed point, constant names with their
// numeric fallbacks, flag sets and combiner inputs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GfxFormatHarness.h"

namespace
{
using T = GfxArgType;

// One row of a format check: the argument type, the raw value, and the exact text that
// gfxtest::Format must produce for that pair.
struct FormatCase
{
	GfxArgType type;
	uint32_t value;
	const char* text;
};

// Checks every row, not just until the first failure. On a mismatch it names the type by its enum
// number and prints the value in hex, so the failing row can be found in the list.
void ExpectAll(const std::vector<FormatCase>& cases)
{
	for (const FormatCase& c : cases)
		EXPECT_EQ(gfxtest::Format(c.type, c.value), c.text) << "type " << static_cast<int>(c.type) << " value 0x" << std::hex << c.value;
}

// The same raw word prints differently by type. 0xFFFFFFFF is an unsigned 4294967295 as an
// IntegerCoordinate but -1 as a Count, so Count reads the word as signed. TmemOffset pads to four
// hex digits but does not cut 0x12345 down to fit.
TEST(GfxArgFormat, PlainNumbers)
{
	ExpectAll({
		{T::RawWord, 0xAB, "0x000000AB"},
		{T::TmemOffset, 0x100, "0x0100"},
		// A value wider than the form's digits keeps all of them.
		{T::TmemOffset, 0x12345, "0x12345"},
		{T::SegmentNumber, 6, "0x06"},
		{T::IntegerCoordinate, 0xFFFFFFFF, "4294967295"},
		{T::Count, 0xFFFFFFFF, "-1"},
		{T::ColorComponent, 255, "0xFF"},
		{T::KeyScale, 5, "0x05"},
		{T::LightSlot, 3, "LIGHT_3"},
		{T::LightsBlockAddress, 0x06000010, "*(Lightsn *)0x06000010"},
	});
}

// Without the fixed-point option these print as signed, padded hex. For example 0xFFFFFC00 as a
// step reads as -1024 and prints -0x0400, and 0x80000000 as a depth value prints -0x80000000. A
// zero prints as a bare 0 with no prefix or padding.
TEST(GfxArgFormat, FixedPointFallbacks)
{
	ExpectAll({
		{T::FixedCoordinate, 4, "0x0004"},
		{T::FixedCoordinate, 0, "0"},
		{T::TextureCoordinateStep, 0xFFFFFC00, "-0x0400"},
		{T::TextureCoordinate, 0xFFFFFFE0, "-0x0020"},
		{T::TextureCoordinate, 0x20, "0x0020"},
		{T::KeyWidth, 0xFFFFF800, "-0x0800"},
		{T::DepthCompareValue, 0x80000000, "-0x80000000"},
		{T::DepthCompareValue, 0x7FFFFFFF, "0x7FFFFFFF"},
		{T::LodFraction, 0x80, "0x80"},
		{T::TextureScale, 0xFFFF, "0xFFFF"},
		{T::PerspectiveScale, 0, "0"},
	});
}

// Options belong to a thread, so each option is switched on inside its own fresh thread. The final
// check shows that the test thread still prints colours in hex afterwards.
TEST(GfxArgFormat, OptionsChangeColoursAndFixedPoint)
{
	std::vector<std::string> fixed;
	std::vector<std::string> colors;
	// The results are read after OnFreshThread returns, so that call has to finish the thread
	// before returning.
	gfxtest::OnFreshThread([&fixed] {
		GfxDisasmEnableOption(GfxDisasmOption::FixedPointMacros);
		fixed = {
			gfxtest::Format(T::FixedCoordinate, 4),
			gfxtest::Format(T::FixedCoordinate, 6),
			gfxtest::Format(T::FixedCoordinate, 0),
			gfxtest::Format(T::TextureCoordinateStep, 0xFFFFFC00),
			gfxtest::Format(T::TextureCoordinate, 0xFFFFFFE0),
			gfxtest::Format(T::LodFraction, 0x80),
			gfxtest::Format(T::TextureScale, 0x8000),
			gfxtest::Format(T::KeyWidth, 0x180),
			gfxtest::Format(T::DepthCompareValue, 0x80000000),
			// Rounded to single precision before the division.
			gfxtest::Format(T::DepthCompareValue, 0x7FFFFFFF),
		};
	});
	gfxtest::OnFreshThread([&colors] {
		GfxDisasmEnableOption(GfxDisasmOption::DecimalColors);
		colors = {gfxtest::Format(T::ColorComponent, 255), gfxtest::Format(T::KeyScale, 16)};
	});
	// Each value is divided by its format's scale. 4/4 = 1 and 6/4 = 1.5 (qu102); 0xFFFFFC00 is
	// -1024/1024 = -1 (qs510); 0xFFFFFFE0 is -32/32 = -1 (qs105); 0x80/256 = 0.5; 0x8000/65536 =
	// 0.5; 0x180/256 = 1.5; and the signed 0x80000000/65536 = -32768.
	EXPECT_EQ(fixed, (std::vector<std::string>{"qu102(1)", "qu102(1.5)", "0", "qs510(-1)", "qs105(-1)", "qu08(0.5)",
	                                           "qu016(0.5)", "qs48(1.5)", "qs1616(-32768)", "qs1616(32768)"}));
	// With DecimalColors on, colour and key-scale values print as plain decimals instead of the
	// two-digit hex shown in PlainNumbers.
	EXPECT_EQ(colors, (std::vector<std::string>{"255", "16"}));
	// The test thread's own options are untouched.
	EXPECT_EQ(gfxtest::Format(T::ColorComponent, 255), "0xFF");
}

// Known values print their names. Each type falls back to its own numeric form: opcode 0x09 gives
// "0x09", tile 3 gives "3", and clip offset 8 gives "0x0008". ConvertCoefficient compares signed
// values, so 0xFFFFFFD5 (-43) is K1. LightColorOffset names repeat every 24 bytes, with the b half
// 4 bytes after the a half, so 172 is bLIGHT_8 and 176 falls past the end.
TEST(GfxArgFormat, NamesWithNumericFallbacks)
{
	ExpectAll({
		{T::CommandOpcode, 0xC0, "0xC0"},
		{T::CommandOpcode, 0xE3, "G_SETOTHERMODE_H"},
		{T::CommandOpcode, 0x08, "G_LINE3D"},
		{T::CommandOpcode, 0x09, "0x09"},
		{T::CommandOpcode, 0xD3, "G_SPECIAL_3"},
		{T::CommandOpcode, 0xFF, "G_SETCIMG"},
		{T::CommandOpcode, 0x1FD, "0x1FD"},
		{T::TileNumber, 7, "G_TX_LOADTILE"},
		{T::TileNumber, 0, "G_TX_RENDERTILE"},
		{T::TileNumber, 3, "3"},
		{T::ImageFormat, 4, "G_IM_FMT_I"},
		{T::ImageFormat, 5, "5"},
		{T::TexelSize, 3, "G_IM_SIZ_32b"},
		{T::TexelSize, 4, "4"},
		{T::WrapMask, 0, "G_TX_NOMASK"},
		{T::WrapMask, 5, "5"},
		{T::LodShift, 0, "G_TX_NOLOD"},
		{T::LodShift, 15, "15"},
		{T::TextureSwitch, 1, "G_ON"},
		{T::TextureSwitch, 2, "2"},
		{T::DisplayListPush, 1, "G_DL_NOPUSH"},
		{T::MatrixStack, 4, "G_MTX_PROJECTION"},
		{T::MatrixStack, 1, "1"},
		{T::ScissorMode, 2, "G_SC_EVEN_INTERLACE"},
		{T::ScissorMode, 1, "1"},
		{T::ConvertCoefficient, 0xFFFFFFD5, "G_CV_K1"},
		{T::ConvertCoefficient, 175, "G_CV_K0"},
		{T::ConvertCoefficient, 0, "0"},
		{T::ConvertCoefficient, 0xFFFFFFFF, "-1"},
		{T::OtherModeLoShift, 16, "G_MDSFT_BLENDER"},
		{T::OtherModeHiShift, 23, "G_MDSFT_PIPELINE"},
		{T::OtherModeHiShift, 5, "5"},
		{T::MoveWordIndex, 14, "G_MW_PERSPNORM"},
		{T::MoveWordIndex, 1, "1"},
		{T::MoveMemIndex, 14, "G_MV_MATRIX"},
		{T::MoveMemIndex, 0, "0"},
		{T::ClipRatio, 1, "FRUSTRATIO_1"},
		{T::ClipRatio, 6, "FRUSTRATIO_6"},
		{T::ClipRatio, 7, "7"},
		{T::ClipRatio, 0xFFFF, "65535"},
		{T::ClipWordOffset, 28, "G_MWO_CLIP_RPY"},
		{T::ClipWordOffset, 8, "0x0008"},
		{T::VertexFieldOffset, 24, "G_MWO_POINT_XYSCREEN"},
		{T::VertexFieldOffset, 0, "0x0000"},
		{T::LightColorOffset, 0x30, "G_MWO_aLIGHT_3"},
		{T::LightColorOffset, 0x34, "G_MWO_bLIGHT_3"},
		{T::LightColorOffset, 172, "G_MWO_bLIGHT_8"},
		{T::LightColorOffset, 0x08, "0x0008"},
		{T::LightColorOffset, 176, "0x00B0"},
		{T::MatrixWordOffset, 0x24, "G_MWO_MATRIX_XZ_XW_F"},
		{T::MatrixWordOffset, 0, "G_MWO_MATRIX_XX_XY_I"},
		{T::MatrixWordOffset, 60, "G_MWO_MATRIX_WZ_WW_F"},
		{T::MatrixWordOffset, 64, "0x0040"},
		{T::MatrixWordOffset, 2, "0x0002"},
		{T::CombinePreset, 0, "G_CC_MODULATEI"},
		{T::CombinePreset, 56, "G_CC_PASS2"},
		// Past the table: the number, never a read beyond it.
		{T::CombinePreset, 57, "57"},
		{T::CombinePreset, 0xFFFFFFFF, "4294967295"},
	});
}

// Known bits are named in order, and any leftover bits are appended in hex. For matrix parameters
// an absent bit takes its named opposite, so 0x02 reads as NOPUSH and MODELVIEW. Only the low
// eight bits are printed, which is why 0x1FF stops at 0x80. A geometry mode of zero prints "0",
// and a lone unknown bit prints as eight-digit hex.
TEST(GfxArgFormat, FlagSets)
{
	ExpectAll({
		{T::MatrixParamBits, 0x85, "G_MTX_PUSH | G_MTX_MUL | G_MTX_PROJECTION | 0x80"},
		{T::MatrixParamBits, 0x02, "G_MTX_NOPUSH | G_MTX_LOAD | G_MTX_MODELVIEW"},
		{T::MatrixParamBits, 0x1FF,
		 "G_MTX_PUSH | G_MTX_LOAD | G_MTX_PROJECTION | 0x08 | 0x10 | 0x20 | 0x40 | 0x80"},
		{T::GeometryModeBits, 0x00000605, "G_ZBUFFER | G_SHADE | G_CULL_BOTH"},
		{T::GeometryModeBits, 0x00000002, "0x00000002"},
		{T::GeometryModeBits, 0x00000000, "0"},
		{T::GeometryModeBits, 0x00200400, "G_CULL_BACK | G_SHADING_SMOOTH"},
		{T::GeometryModeBits, 0x00FF0203,
		 "G_ZBUFFER | G_CULL_FRONT | G_FOG | G_LIGHTING | G_TEXTURE_GEN | G_TEXTURE_GEN_LINEAR | G_LOD | "
		 "G_SHADING_SMOOTH | G_CLIPPING | 0x00400002"},
		{T::ClampMirror, 3, "G_TX_MIRROR | G_TX_CLAMP"},
		{T::ClampMirror, 0, "G_TX_NOMIRROR | G_TX_WRAP"},
		{T::ClampMirror, 1, "G_TX_MIRROR | G_TX_WRAP"},
		{T::ClampMirror, 0xFE, "G_TX_NOMIRROR | G_TX_CLAMP"},
	});
}

// An input outside its slot's range prints "0", the same as the slot's own zero input, as with
// colour A 9 or 0xFFFFFFFF and colour C 16.
TEST(GfxArgFormat, CombinerInputs)
{
	ExpectAll({
		{T::CombineColorA, 7, "NOISE"},
		{T::CombineColorA, 9, "0"},
		{T::CombineColorA, 0xFFFFFFFF, "0"},
		{T::CombineColorB, 6, "CENTER"},
		{T::CombineColorB, 7, "K4"},
		{T::CombineColorC, 7, "COMBINED_ALPHA"},
		{T::CombineColorC, 15, "K5"},
		{T::CombineColorC, 16, "0"},
		{T::CombineColorD, 6, "1"},
		{T::CombineColorD, 7, "0"},
		{T::CombineAlphaABD, 6, "1"},
		{T::CombineAlphaABD, 8, "0"},
		{T::CombineAlphaC, 0, "LOD_FRACTION"},
		{T::CombineAlphaC, 6, "PRIM_LOD_FRAC"},
	});
}
}  // namespace
