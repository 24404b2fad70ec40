// Decoders of the F3DEX2 commands. Each fills one record from the command's
// two words; where one opcode serves several macros, the fields of the
// command choose the most specific one.

#include "gfxdis/GfxDecoders.h"

#include "gfxdis/GfxCombinePresets.h"
#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"

namespace
{

using T = GfxArgType;

// Returns the field width bits wide whose lowest bit is at shift; every decoder below reads
// command fields through this one helper.
int32_t Bits(uint32_t word, int width, int shift)
{
	return GfxExtractBits(word, width, shift);
}

void SetId(GfxMacro* macro, GfxMacroId id)
{
	macro->id = id;
}

// Stores one argument by explicit index after widening it to GfxArgValue. A decoder that changes
// its id part way, as the scissor and line decoders do, must keep the indices it already filled
// valid for the new macro.
void Arg(GfxMacro* macro, int index, const char* name, int64_t value, GfxArgType type)
{
	GfxMacroSetArg(macro, index, name, static_cast<GfxArgValue>(value), type);
}

// Sets only the id and always succeeds; used where the words carry nothing the macro prints.
int DecodeNoArgs(GfxMacro* macro, GfxMacroId id)
{
	SetId(macro, id);
	return 0;
}

// Fog, blend and environment colours share one layout.
int DecodeColor(GfxMacro* macro, GfxMacroId id, uint32_t lo)
{
	// Reads only lo, one byte per channel from the top down: lo 0xFF804020 gives r 255, g 128, b
	// 64, a 32.
	SetId(macro, id);
	Arg(macro, 0, "r", Bits(lo, 8, 24), T::ColorComponent);
	Arg(macro, 1, "g", Bits(lo, 8, 16), T::ColorComponent);
	Arg(macro, 2, "b", Bits(lo, 8, 8), T::ColorComponent);
	Arg(macro, 3, "a", Bits(lo, 8, 0), T::ColorComponent);
	return 0;
}

// Tile size and tile load share one layout.
int DecodeTileRect(GfxMacro* macro, GfxMacroId id, uint32_t hi, uint32_t lo)
{
	// The tile number sits in lo bits 24 to 26. The upper-left corner comes from hi and the
	// lower-right from lo, all kept as 12-bit fixed coordinates.
	SetId(macro, id);
	Arg(macro, 0, "tile", Bits(lo, 3, 24), T::TileNumber);
	Arg(macro, 1, "uls", Bits(hi, 12, 12), T::FixedCoordinate);
	Arg(macro, 2, "ult", Bits(hi, 12, 0), T::FixedCoordinate);
	Arg(macro, 3, "lrs", Bits(lo, 12, 12), T::FixedCoordinate);
	Arg(macro, 4, "lrt", Bits(lo, 12, 0), T::FixedCoordinate);
	return 0;
}

// The upper-left corner comes from lo and the lower-right from hi, the reverse of DecodeTileRect;
// the tile number again sits in lo bits 24 to 26.
int DecodeTexRectHead(GfxMacro* macro, GfxMacroId id, uint32_t hi, uint32_t lo)
{
	SetId(macro, id);
	Arg(macro, 0, "ulx", Bits(lo, 12, 12), T::FixedCoordinate);
	Arg(macro, 1, "uly", Bits(lo, 12, 0), T::FixedCoordinate);
	Arg(macro, 2, "lrx", Bits(hi, 12, 12), T::FixedCoordinate);
	Arg(macro, 3, "lry", Bits(hi, 12, 0), T::FixedCoordinate);
	Arg(macro, 4, "tile", Bits(lo, 3, 24), T::TileNumber);
	return 0;
}

// Keeps only the low 24 bits of hi, dropping its command byte, and keeps lo whole; both become
// raw-word arguments.
int DecodeSpecial(GfxMacro* macro, GfxMacroId id, uint32_t hi, uint32_t lo)
{
	SetId(macro, id);
	Arg(macro, 0, "hi", Bits(hi, 24, 0), T::RawWord);
	Arg(macro, 1, "lo", lo, T::RawWord);
	return 0;
}

// The single othermode fields that have a macro of their own, by command byte,
// shift and length.
struct GfxOtherModeField
{
	// Command byte the entry matches, compared with hi >> 24.
	uint32_t opcode;
	// Shift and length as OtherModeShift and OtherModeLength compute them; both must match
	// exactly.
	int32_t sft;
	int32_t len;
	// Macro printed on a match, with the whole lo word as its single mode argument of this type.
	GfxMacroId id;
	GfxArgType type;
};

// DecodeOtherModeHalf searches this table in order on the exact (opcode, sft, len) triple, so a
// command touching a wider or shifted field matches none. For example, 0xE3 with sft 20 and len 2
// yields DPSetCycleType, but len 3 there falls through.
constexpr GfxOtherModeField GfxOtherModeFields[] =
{
	{0xE2, 0, 2, GfxMacroId::DPSetAlphaCompare, T::AlphaCompareBits},
	{0xE2, 2, 1, GfxMacroId::DPSetDepthSource, T::DepthSourceBits},
	{0xE3, 4, 2, GfxMacroId::DPSetAlphaDither, T::AlphaDitherBits},
	{0xE3, 6, 2, GfxMacroId::DPSetColorDither, T::ColorDitherBits},
	{0xE3, 8, 1, GfxMacroId::DPSetCombineKey, T::CombineKeyBits},
	{0xE3, 9, 3, GfxMacroId::DPSetTextureConvert, T::TextureConvertBits},
	{0xE3, 12, 2, GfxMacroId::DPSetTextureFilter, T::TextureFilterBits},
	{0xE3, 14, 2, GfxMacroId::DPSetTextureLUT, T::TextureLutBits},
	{0xE3, 16, 1, GfxMacroId::DPSetTextureLOD, T::TextureLodBits},
	{0xE3, 17, 2, GfxMacroId::DPSetTextureDetail, T::TextureDetailBits},
	{0xE3, 19, 1, GfxMacroId::DPSetTexturePersp, T::TexturePerspBits},
	{0xE3, 20, 2, GfxMacroId::DPSetCycleType, T::CycleTypeBits},
	{0xE3, 23, 1, GfxMacroId::DPPipelineMode, T::PipelineModeBits},
};

// The length byte stores length minus one: 0 gives 1 and 28 gives 29.
int32_t OtherModeLength(uint32_t hi)
{
	return Bits(hi, 8, 0) + 1;
}

// Shift is 31 minus the shift byte minus the length byte. Shift byte 0 with length byte 28 gives
// 3, and shift byte 10 with length byte 1 gives 20.
int32_t OtherModeShift(uint32_t hi)
{
	return 31 - Bits(hi, 8, 8) - Bits(hi, 8, 0);
}

int DecodeOtherModeHalf(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	uint32_t opcode = hi >> 24;
	int32_t len = OtherModeLength(hi);
	int32_t sft = OtherModeShift(hi);
	// Render mode is tested before the table. It passes the same lo word as both cycle arguments,
	// which differ only in their types.
	if (opcode == 0xE2 && sft == 3 && len == 29)
	{
		SetId(macro, GfxMacroId::DPSetRenderMode);
		Arg(macro, 0, "mode1", lo, T::RenderModeCycle1);
		Arg(macro, 1, "mode2", lo, T::RenderModeCycle2);
		return 0;
	}
	for (const GfxOtherModeField& field : GfxOtherModeFields)
	{
		if (field.opcode == opcode && field.sft == sft && field.len == len)
		{
			SetId(macro, field.id);
			Arg(macro, 0, "mode", lo, field.type);
			return 0;
		}
	}
	// Without a table match, the extended option prints SPSetOtherModeHi or SPSetOtherModeLo. Any
	// command byte other than 0xE3 counts as the low half.
	if (GfxDisasmOptionOn(GfxDisasmOption::ExtendedMacros))
	{
		bool high = opcode == 0xE3;
		SetId(macro, high ? GfxMacroId::SPSetOtherModeHi : GfxMacroId::SPSetOtherModeLo);
		Arg(macro, 0, "sft", sft, high ? T::OtherModeHiShift : T::OtherModeLoShift);
		Arg(macro, 1, "len", len, T::Count);
		Arg(macro, 2, "mode", lo, high ? T::OtherModeHiBits : T::OtherModeLoBits);
		return 0;
	}
	// Otherwise the general form is used, which also records the command byte.
	return GfxDecodeSPSetOtherMode(macro, hi, lo);
}

}  // namespace

// Unlike the other decoders it always reports failure, while still recording both words whole.
int GfxDecodeUnknownWord(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::UnknownWord);
	Arg(macro, 0, "hi", hi, T::RawWord);
	Arg(macro, 1, "lo", lo, T::RawWord);
	return -1;
}

int GfxDecodeDPFillRectangle(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPFillRectangle);
	// The 10-bit fields at shifts 14 and 2 are the 12-bit coordinates without their two low bits,
	// so a 12-bit value of 1276 prints as 319. The upper-left corner comes from lo and the
	// lower-right from hi.
	Arg(macro, 0, "ulx", Bits(lo, 10, 14), T::IntegerCoordinate);
	Arg(macro, 1, "uly", Bits(lo, 10, 2), T::IntegerCoordinate);
	Arg(macro, 2, "lrx", Bits(hi, 10, 14), T::IntegerCoordinate);
	Arg(macro, 3, "lry", Bits(hi, 10, 2), T::IntegerCoordinate);
	return 0;
}

int GfxDecodeDPFullSync(GfxMacro* macro, uint32_t, uint32_t)
{
	return DecodeNoArgs(macro, GfxMacroId::DPFullSync);
}

int GfxDecodeDPLoadSync(GfxMacro* macro, uint32_t, uint32_t)
{
	return DecodeNoArgs(macro, GfxMacroId::DPLoadSync);
}

int GfxDecodeDPTileSync(GfxMacro* macro, uint32_t, uint32_t)
{
	return DecodeNoArgs(macro, GfxMacroId::DPTileSync);
}

int GfxDecodeDPPipeSync(GfxMacro* macro, uint32_t, uint32_t)
{
	return DecodeNoArgs(macro, GfxMacroId::DPPipeSync);
}

int GfxDecodeDPLoadBlock(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPLoadBlock);
	// Read once, for both the argument and the range check below.
	int32_t lrs = Bits(lo, 12, 12);
	Arg(macro, 0, "tile", Bits(lo, 3, 24), T::TileNumber);
	// Coordinates here print as integers, unlike the fixed ones of DPLoadTile.
	Arg(macro, 1, "uls", Bits(hi, 12, 12), T::IntegerCoordinate);
	Arg(macro, 2, "ult", Bits(hi, 12, 0), T::IntegerCoordinate);
	Arg(macro, 3, "lrs", lrs, T::IntegerCoordinate);
	Arg(macro, 4, "dxt", Bits(lo, 12, 0), T::LoadBlockDxt);
	// A block load covers at most 2048 texels.
	return lrs >= 2048 ? -1 : 0;
}

int GfxDecodeDPNoOpTag(GfxMacro* macro, uint32_t, uint32_t lo)
{
	// A zero tag prints as the argument-less DPNoOp.
	if (lo == 0)
		return DecodeNoArgs(macro, GfxMacroId::DPNoOp);
	SetId(macro, GfxMacroId::DPNoOpTag);
	Arg(macro, 0, "tag", lo, T::NoOpTag);
	return 0;
}

int GfxDecodeDPSetBlendColor(GfxMacro* macro, uint32_t, uint32_t lo)
{
	return DecodeColor(macro, GfxMacroId::DPSetBlendColor, lo);
}

int GfxDecodeDPSetEnvColor(GfxMacro* macro, uint32_t, uint32_t lo)
{
	return DecodeColor(macro, GfxMacroId::DPSetEnvColor, lo);
}

int GfxDecodeDPSetFillColor(GfxMacro* macro, uint32_t, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetFillColor);
	// The whole lo word is one packed value, not split into channels like the other colour
	// commands.
	Arg(macro, 0, "c", lo, T::PackedColor);
	return 0;
}

int GfxDecodeDPSetFogColor(GfxMacro* macro, uint32_t, uint32_t lo)
{
	return DecodeColor(macro, GfxMacroId::DPSetFogColor, lo);
}

int GfxDecodeDPSetPrimColor(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetPrimColor);
	// m and l come from the two low bytes of hi; the colour channels read lo as DecodeColor does.
	Arg(macro, 0, "m", Bits(hi, 8, 8), T::LodFraction);
	Arg(macro, 1, "l", Bits(hi, 8, 0), T::LodFraction);
	Arg(macro, 2, "r", Bits(lo, 8, 24), T::ColorComponent);
	Arg(macro, 3, "g", Bits(lo, 8, 16), T::ColorComponent);
	Arg(macro, 4, "b", Bits(lo, 8, 8), T::ColorComponent);
	Arg(macro, 5, "a", Bits(lo, 8, 0), T::ColorComponent);
	return 0;
}

int GfxDecodeDPSetColorImage(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetColorImage);
	Arg(macro, 0, "fmt", Bits(hi, 3, 21), T::ImageFormat);
	Arg(macro, 1, "siz", Bits(hi, 2, 19), T::TexelSize);
	// The field stores width minus one, so 319 prints as 320; DPSetTextureImage reads it the same
	// way.
	Arg(macro, 2, "width", Bits(hi, 12, 0) + 1, T::ImageDimension);
	Arg(macro, 3, "cimg", lo, T::ColorImageAddress);
	return 0;
}

int GfxDecodeDPSetDepthImage(GfxMacro* macro, uint32_t, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetDepthImage);
	Arg(macro, 0, "zimg", lo, T::DepthImageAddress);
	return 0;
}

int GfxDecodeDPSetTextureImage(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetTextureImage);
	Arg(macro, 0, "fmt", Bits(hi, 3, 21), T::ImageFormat);
	Arg(macro, 1, "siz", Bits(hi, 2, 19), T::TexelSize);
	Arg(macro, 2, "width", Bits(hi, 12, 0) + 1, T::ImageDimension);
	Arg(macro, 3, "timg", lo, T::TextureAddress);
	return 0;
}

int GfxDecodeDPSetCombineLERP(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// Row 0 is the first cycle and row 1 the second. Within a row the order is colour a, b, c, d,
	// then alpha a, b, c, d, matching names and types below. The second cycle's four alpha inputs
	// all sit in lo.
	const int32_t inputs[2][GfxCombineInputCount] =
	{
		{Bits(hi, 4, 20), Bits(lo, 4, 28), Bits(hi, 5, 15), Bits(lo, 3, 15), Bits(hi, 3, 12), Bits(lo, 3, 12),
		 Bits(hi, 3, 9), Bits(lo, 3, 9)},
		{Bits(hi, 4, 5), Bits(lo, 4, 24), Bits(hi, 5, 0), Bits(lo, 3, 6), Bits(lo, 3, 21), Bits(lo, 3, 3),
		 Bits(lo, 3, 18), Bits(lo, 3, 0)},
	};
	// Each lookup yields a preset index, and a negative result means the eight inputs matched
	// none.
	int mode1 = GfxFindCombinePreset(inputs[0]);
	int mode2 = GfxFindCombinePreset(inputs[1]);
	// Both cycles must match a preset; if either fails, the command prints in full LERP form
	// instead.
	if (mode1 >= 0 && mode2 >= 0)
	{
		SetId(macro, GfxMacroId::DPSetCombineMode);
		Arg(macro, 0, "mode1", mode1, T::CombinePreset);
		Arg(macro, 1, "mode2", mode2, T::CombinePreset);
		return 0;
	}
	static const char* const names[2][GfxCombineInputCount] =
	{
		{"a0", "b0", "c0", "d0", "Aa0", "Ab0", "Ac0", "Ad0"},
		{"a1", "b1", "c1", "d1", "Aa1", "Ab1", "Ac1", "Ad1"},
	};
	static constexpr GfxArgType types[GfxCombineInputCount] =
	{
		T::CombineColorA, T::CombineColorB, T::CombineColorC, T::CombineColorD,
		T::CombineAlphaABD, T::CombineAlphaABD, T::CombineAlphaC, T::CombineAlphaABD,
	};
	SetId(macro, GfxMacroId::DPSetCombineLERP);
	// The first cycle fills argument indices 0 to GfxCombineInputCount-1 and the second the next
	// GfxCombineInputCount, so a1 follows Ad0.
	for (int cycle = 0; cycle < 2; cycle++)
	{
		for (int i = 0; i < GfxCombineInputCount; i++)
			Arg(macro, cycle * GfxCombineInputCount + i, names[cycle][i], inputs[cycle][i], types[i]);
	}
	return 0;
}

int GfxDecodeDPSetConvert(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetConvert);
	// k2 straddles the two words: hi's low four bits are its top bits and lo's top five bits its
	// bottom. So hi nibble 0xF with lo bits 0x1F gives 0x1FF, which sign-extends to -1.
	int32_t k2 = (Bits(hi, 4, 0) << 5) | Bits(lo, 5, 27);
	Arg(macro, 0, "k0", GfxSignExtend(Bits(hi, 9, 13), 9), T::ConvertCoefficient);
	Arg(macro, 1, "k1", GfxSignExtend(Bits(hi, 9, 4), 9), T::ConvertCoefficient);
	Arg(macro, 2, "k2", GfxSignExtend(k2, 9), T::ConvertCoefficient);
	Arg(macro, 3, "k3", GfxSignExtend(Bits(lo, 9, 18), 9), T::ConvertCoefficient);
	Arg(macro, 4, "k4", GfxSignExtend(Bits(lo, 9, 9), 9), T::ConvertCoefficient);
	Arg(macro, 5, "k5", GfxSignExtend(Bits(lo, 9, 0), 9), T::ConvertCoefficient);
	return 0;
}

int GfxDecodeDPSetKeyGB(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetKeyGB);
	Arg(macro, 0, "cG", Bits(lo, 8, 24), T::PackedColor);
	Arg(macro, 1, "sG", Bits(lo, 8, 16), T::KeyScale);
	// The widths are signed 12-bit, so a field of 0xFFF prints as -1.
	Arg(macro, 2, "wG", GfxSignExtend(Bits(hi, 12, 12), 12), T::KeyWidth);
	Arg(macro, 3, "cB", Bits(lo, 8, 8), T::PackedColor);
	Arg(macro, 4, "sB", Bits(lo, 8, 0), T::KeyScale);
	Arg(macro, 5, "wB", GfxSignExtend(Bits(hi, 12, 0), 12), T::KeyWidth);
	return 0;
}

int GfxDecodeDPSetKeyR(GfxMacro* macro, uint32_t, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetKeyR);
	Arg(macro, 0, "cR", Bits(lo, 8, 8), T::PackedColor);
	Arg(macro, 1, "sR", Bits(lo, 8, 0), T::KeyScale);
	// Every field comes from lo and hi is ignored; the width sits in bits 16 to 27.
	Arg(macro, 2, "wR", GfxSignExtend(Bits(lo, 12, 16), 12), T::KeyWidth);
	return 0;
}

int GfxDecodeDPSetPrimDepth(GfxMacro* macro, uint32_t, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetPrimDepth);
	// Both halves are signed 16-bit, so 0xFFFF prints as -1.
	Arg(macro, 0, "z", GfxSignExtend(Bits(lo, 16, 16), 16), T::PrimDepthValue);
	Arg(macro, 1, "dz", GfxSignExtend(Bits(lo, 16, 0), 16), T::PrimDepthValue);
	return 0;
}

int GfxDecodeDPSetScissorFrac(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	int32_t ulx = Bits(hi, 12, 12);
	int32_t uly = Bits(hi, 12, 0);
	int32_t lrx = Bits(lo, 12, 12);
	int32_t lry = Bits(lo, 12, 0);
	// The mode is stored first because both forms print it as argument 0.
	Arg(macro, 0, "mode", Bits(lo, 2, 24), T::ScissorMode);
	// Whole-pixel corners print as the integer form.
	if (ulx % 4 == 0 && uly % 4 == 0 && lrx % 4 == 0 && lry % 4 == 0)
	{
		SetId(macro, GfxMacroId::DPSetScissor);
		// These 10-bit fields equal the 12-bit corners divided by 4, exact here since each corner
		// is a multiple of 4: 1280 prints as 320.
		Arg(macro, 1, "ulx", Bits(hi, 10, 14), T::IntegerCoordinate);
		Arg(macro, 2, "uly", Bits(hi, 10, 2), T::IntegerCoordinate);
		Arg(macro, 3, "lrx", Bits(lo, 10, 14), T::IntegerCoordinate);
		Arg(macro, 4, "lry", Bits(lo, 10, 2), T::IntegerCoordinate);
		return 0;
	}
	SetId(macro, GfxMacroId::DPSetScissorFrac);
	Arg(macro, 1, "ulx", ulx, T::FixedCoordinate);
	Arg(macro, 2, "uly", uly, T::FixedCoordinate);
	Arg(macro, 3, "lrx", lrx, T::FixedCoordinate);
	Arg(macro, 4, "lry", lry, T::FixedCoordinate);
	return 0;
}

int GfxDecodeDPSetTile(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetTile);
	Arg(macro, 0, "fmt", Bits(hi, 3, 21), T::ImageFormat);
	Arg(macro, 1, "siz", Bits(hi, 2, 19), T::TexelSize);
	Arg(macro, 2, "line", Bits(hi, 9, 9), T::TileLineSize);
	Arg(macro, 3, "tmem", Bits(hi, 9, 0), T::TmemOffset);
	Arg(macro, 4, "tile", Bits(lo, 3, 24), T::TileNumber);
	Arg(macro, 5, "pal", Bits(lo, 4, 20), T::PaletteIndex);
	Arg(macro, 6, "cmt", Bits(lo, 2, 18), T::ClampMirror);
	Arg(macro, 7, "maskt", Bits(lo, 4, 14), T::WrapMask);
	Arg(macro, 8, "shiftt", Bits(lo, 4, 10), T::LodShift);
	Arg(macro, 9, "cms", Bits(lo, 2, 8), T::ClampMirror);
	Arg(macro, 10, "masks", Bits(lo, 4, 4), T::WrapMask);
	Arg(macro, 11, "shifts", Bits(lo, 4, 0), T::LodShift);
	return 0;
}

int GfxDecodeDPSetTileSize(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	return DecodeTileRect(macro, GfxMacroId::DPSetTileSize, hi, lo);
}

// Vertex fields hold twice the vertex index; an odd field cannot come from
// the macro.
int GfxDecodeSP1Triangle(GfxMacro* macro, uint32_t hi, uint32_t)
{
	SetId(macro, GfxMacroId::SP1Triangle);
	int32_t v0 = Bits(hi, 8, 16);
	int32_t v1 = Bits(hi, 8, 8);
	int32_t v2 = Bits(hi, 8, 0);
	// A field of 0x0A prints as vertex 5. A field of 0x0B would also print as 5 but makes the
	// decode fail below.
	Arg(macro, 0, "v0", v0 / 2, T::VertexIndex);
	Arg(macro, 1, "v1", v1 / 2, T::VertexIndex);
	Arg(macro, 2, "v2", v2 / 2, T::VertexIndex);
	// The flag is always printed as 0; the command words are not consulted for it.
	Arg(macro, 3, "flag", 0, T::TriangleFlag);
	return (v0 | v1 | v2) & 1 ? -1 : 0;
}

int GfxDecodeSP2Triangles(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::SP2Triangles);
	int32_t v00 = Bits(hi, 8, 16);
	int32_t v01 = Bits(hi, 8, 8);
	int32_t v02 = Bits(hi, 8, 0);
	int32_t v10 = Bits(lo, 8, 16);
	int32_t v11 = Bits(lo, 8, 8);
	int32_t v12 = Bits(lo, 8, 0);
	Arg(macro, 0, "v00", v00 / 2, T::VertexIndex);
	Arg(macro, 1, "v01", v01 / 2, T::VertexIndex);
	Arg(macro, 2, "v02", v02 / 2, T::VertexIndex);
	Arg(macro, 3, "flag0", 0, T::TriangleFlag);
	Arg(macro, 4, "v10", v10 / 2, T::VertexIndex);
	Arg(macro, 5, "v11", v11 / 2, T::VertexIndex);
	Arg(macro, 6, "v12", v12 / 2, T::VertexIndex);
	Arg(macro, 7, "flag1", 0, T::TriangleFlag);
	// Any odd field among the six rejects both triangles together.
	return (v00 | v01 | v02 | v10 | v11 | v12) & 1 ? -1 : 0;
}

int GfxDecodeSP1Quadrangle(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::SP1Quadrangle);
	int32_t h0 = Bits(hi, 8, 16);
	int32_t h1 = Bits(hi, 8, 8);
	int32_t h2 = Bits(hi, 8, 0);
	int32_t l0 = Bits(lo, 8, 16);
	int32_t l1 = Bits(lo, 8, 8);
	int32_t l2 = Bits(lo, 8, 0);
	Arg(macro, 0, "v0", h0 / 2, T::VertexIndex);
	Arg(macro, 1, "v1", h1 / 2, T::VertexIndex);
	// The third and fourth vertices come from lo's middle and low bytes. Hi bytes 0, 2, 4 with lo
	// bytes 0, 4, 6 print vertices 0, 1, 2, 3 and pass both checks.
	Arg(macro, 2, "v2", l1 / 2, T::VertexIndex);
	Arg(macro, 3, "v3", l2 / 2, T::VertexIndex);
	Arg(macro, 4, "flag", 0, T::TriangleFlag);
	// The quadrangle is two triangles sharing the first and third vertex.
	if ((h0 | h1 | h2 | l0 | l1 | l2) & 1 || h0 != l0 || h2 != l1)
		return -1;
	return 0;
}

int GfxDecodeSPCullDisplayList(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::SPCullDisplayList);
	int32_t v0 = Bits(hi, 16, 0);
	int32_t vn = Bits(lo, 16, 0);
	// Both are 16-bit fields halved like triangle vertices; vn prints as a count.
	Arg(macro, 0, "v0", v0 / 2, T::VertexIndex);
	Arg(macro, 1, "vn", vn / 2, T::Count);
	return (v0 | vn) & 1 ? -1 : 0;
}

int GfxDecodeSPEndDisplayList(GfxMacro* macro, uint32_t, uint32_t)
{
	return DecodeNoArgs(macro, GfxMacroId::SPEndDisplayList);
}

int GfxDecodeSPLineW3D(GfxMacro* macro, uint32_t hi, uint32_t)
{
	int32_t v0 = Bits(hi, 8, 16);
	int32_t v1 = Bits(hi, 8, 8);
	int32_t wd = Bits(hi, 8, 0);
	Arg(macro, 0, "v0", v0 / 2, T::VertexIndex);
	Arg(macro, 1, "v1", v1 / 2, T::VertexIndex);
	if (wd == 0)
	{
		SetId(macro, GfxMacroId::SPLine3D);
		Arg(macro, 2, "flag", 0, T::TriangleFlag);
	}
	else
	{
		SetId(macro, GfxMacroId::SPLineW3D);
		Arg(macro, 2, "wd", wd, T::LineWidth);
		Arg(macro, 3, "flag", 0, T::TriangleFlag);
	}
	return (v0 | v1) & 1 ? -1 : 0;
}

int GfxDecodeSPMatrix(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::SPMatrix);
	Arg(macro, 0, "matrix", lo, T::MatrixAddress);
	// The command stores the push flag inverted.
	Arg(macro, 1, "param", Bits(hi, 8, 0) ^ 1, T::MatrixParamBits);
	// Fails unless the 5-bit field at bit 19 holds 7.
	return Bits(hi, 5, 19) == 7 ? 0 : -1;
}

int GfxDecodeSPModifyVertex(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::SPModifyVertex);
	int32_t vtx = Bits(hi, 16, 0);
	Arg(macro, 0, "vtx", vtx / 2, T::VertexIndex);
	// where is hi's bits 16 to 23, separate from the 16-bit vertex field below it.
	Arg(macro, 1, "where", Bits(hi, 8, 16), T::VertexFieldOffset);
	Arg(macro, 2, "val", lo, T::RawWord);
	return vtx & 1 ? -1 : 0;
}

int GfxDecodeSPPopMatrixN(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// Length is stored in 8-byte units minus one and offset in 8-byte units. A well-formed command
	// has lo a whole number of 64-byte steps, length 64, offset 0 and index 2. lo 64 gives
	// SPPopMatrix, lo 128 gives SPPopMatrixN with num 2, and lo 100 fails.
	int32_t length = Bits(hi, 5, 19) * 8 + 8;
	int32_t offset = Bits(hi, 8, 8) * 8;
	int32_t index = Bits(hi, 8, 0);
	uint32_t num = lo / 64;
	bool wellFormed = lo % 64 == 0 && length == 64 && offset == 0 && index == 2;
	// The param argument is set before the id because both forms print it first, always as 0.
	Arg(macro, 0, "param", 0, T::MatrixStack);
	if (wellFormed && num == 1)
	{
		SetId(macro, GfxMacroId::SPPopMatrix);
		return 0;
	}
	SetId(macro, GfxMacroId::SPPopMatrixN);
	Arg(macro, 1, "num", num, T::Count);
	return wellFormed ? 0 : -1;
}

int GfxDecodeSPTexture(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::SPTexture);
	Arg(macro, 0, "sc", Bits(lo, 16, 16), T::TextureScale);
	Arg(macro, 1, "tc", Bits(lo, 16, 0), T::TextureScale);
	Arg(macro, 2, "level", Bits(hi, 3, 11), T::Count);
	Arg(macro, 3, "tile", Bits(hi, 3, 8), T::TileNumber);
	Arg(macro, 4, "on", Bits(hi, 7, 1), T::TextureSwitch);
	return 0;
}

int GfxDecodeSPVertex(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::SPVertex);
	// n is hi's 8-bit field at bit 12; with n 4 and an end field of 8, v0 prints as 4.
	int32_t n = Bits(hi, 8, 12);
	Arg(macro, 0, "v", lo, T::VertexAddress);
	Arg(macro, 1, "n", n, T::Count);
	// The command stores the end of the range written, not its start.
	Arg(macro, 2, "v0", Bits(hi, 7, 1) - n, T::VertexIndex);
	return 0;
}

int GfxDecodeDPLoadTLUTCmd(GfxMacro* macro, uint32_t, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPLoadTLUTCmd);
	Arg(macro, 0, "tile", Bits(lo, 3, 24), T::TileNumber);
	// count is the 10-bit field at lo bit 14; hi is ignored.
	Arg(macro, 1, "count", Bits(lo, 10, 14), T::Count);
	return 0;
}

int GfxDecodeBranchZ(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::BranchZ);
	// With vtx 3 the low field must be 6 and the field above it 15, or the decode fails.
	int32_t field = Bits(hi, 12, 0);
	int32_t vtx = field / 2;
	Arg(macro, 0, "vtx", vtx, T::VertexIndex);
	// lo is reinterpreted as a signed 32-bit depth value.
	Arg(macro, 1, "zval", static_cast<int32_t>(lo), T::DepthCompareValue);
	// The command holds the vertex both as 2 and as 10 times its index.
	if (field & 1 || Bits(hi, 12, 12) != 5 * vtx)
		return -1;
	return 0;
}

int GfxDecodeDisplayList(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// Flag 0 gives SPDisplayList and flag 1 SPBranchList, both printing only the address. Any
	// other flag keeps the generic macro and prints the flag.
	int32_t flag = Bits(hi, 8, 16);
	Arg(macro, 0, "dl", lo, T::DisplayListAddress);
	if (flag == 0)
		SetId(macro, GfxMacroId::SPDisplayList);
	else if (flag == 1)
		SetId(macro, GfxMacroId::SPBranchList);
	else
	{
		SetId(macro, GfxMacroId::DisplayList);
		Arg(macro, 1, "flag", flag, T::DisplayListPush);
	}
	return 0;
}

int GfxDecodeDPHalf1(GfxMacro* macro, uint32_t, uint32_t lo)
{
	// Both half commands keep lo whole; the argument name, hi or lo, tells which half of a pair it
	// is.
	SetId(macro, GfxMacroId::DPHalf1);
	Arg(macro, 0, "hi", lo, T::RawWord);
	return 0;
}

int GfxDecodeDPHalf2(GfxMacro* macro, uint32_t, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPHalf2);
	Arg(macro, 0, "lo", lo, T::RawWord);
	return 0;
}

int GfxDecodeDPLoadTile(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	return DecodeTileRect(macro, GfxMacroId::DPLoadTile, hi, lo);
}

int GfxDecodeSPGeometryMode(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// c is the clear mask, the complement of hi's low 24 bits, and s is the set mask from lo.
	// Order matters: hi low bits 0 with lo 0 gives a clear of 0xFFFFFF, and hi low bits 0 with any
	// nonzero lo gives a load. When c and s are both 0, the command falls to the two-mask form.
	uint32_t c = ~hi & 0x00FFFFFFu;
	uint32_t s = lo;
	if (c == 0 && s != 0)
	{
		SetId(macro, GfxMacroId::SPSetGeometryMode);
		Arg(macro, 0, "mode", s, T::GeometryModeBits);
	}
	else if (c != 0 && s == 0)
	{
		SetId(macro, GfxMacroId::SPClearGeometryMode);
		Arg(macro, 0, "mode", c, T::GeometryModeBits);
	}
	else if (c == 0x00FFFFFFu)
	{
		SetId(macro, GfxMacroId::SPLoadGeometryMode);
		Arg(macro, 0, "mode", s, T::GeometryModeBits);
	}
	else
	{
		SetId(macro, GfxMacroId::SPGeometryMode);
		Arg(macro, 0, "c", c, T::GeometryModeBits);
		Arg(macro, 1, "s", s, T::GeometryModeBits);
	}
	return 0;
}

int GfxDecodeSPSetOtherMode(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// Here the command byte only picks argument types. The id is the same for both halves, so the
	// opcode is printed as argument 0.
	bool high = (hi >> 24) == 0xE3;
	SetId(macro, GfxMacroId::SPSetOtherMode);
	Arg(macro, 0, "opc", Bits(hi, 8, 24), T::CommandOpcode);
	Arg(macro, 1, "sft", OtherModeShift(hi), high ? T::OtherModeHiShift : T::OtherModeLoShift);
	Arg(macro, 2, "len", OtherModeLength(hi), T::Count);
	Arg(macro, 3, "mode", lo, high ? T::OtherModeHiBits : T::OtherModeLoBits);
	return 0;
}

int GfxDecodeSPSetOtherModeLo(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// Dispatches on hi's command byte exactly as GfxDecodeSPSetOtherModeHi does.
	return DecodeOtherModeHalf(macro, hi, lo);
}

int GfxDecodeSPSetOtherModeHi(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	return DecodeOtherModeHalf(macro, hi, lo);
}

int GfxDecodeDPSetOtherMode(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::DPSetOtherMode);
	// hi loses its command byte; lo is kept whole.
	Arg(macro, 0, "hi", Bits(hi, 24, 0), T::OtherModeHiBits);
	Arg(macro, 1, "lo", lo, T::OtherModeLoBits);
	return 0;
}

int GfxDecodeMoveWd(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// index is hi bits 16 to 23 and offset its low 16 bits. Specific index and offset pairs map to
	// dedicated macros, tried in order before the generic MoveWd.
	int32_t index = Bits(hi, 8, 16);
	int32_t offset = Bits(hi, 16, 0);
	if (index == 8 && offset == 0)
	{
		// fm and fo are the signed 16-bit halves of lo.
		int32_t fm = GfxSignExtend(Bits(lo, 16, 16), 16);
		int32_t fo = GfxSignExtend(Bits(lo, 16, 0), 16);
		// fm 0 skips the position form, avoiding the division, and prints the raw factors.
		if (fm != 0)
		{
			// 64 bits: fo times the range overflows 32 bits for small fm.
			int64_t range = 128000 / fm;
			int64_t p = fo * range;
			// Adding 255 before the truncating division rounds p away from zero: p 1 becomes 1 and
			// p -1 becomes -1.
			if (p > 0)
				p += 255;
			else if (p < 0)
				p -= 255;
			p /= 256;
			int64_t min = 500 - p;
			int64_t max = min + range;
			// fm 256 with fo 0 gives range 500, p 0, min 500 and max 1000, so SPFogPosition(500,
			// 1000). Any end outside 0 to 1000 keeps the factor form.
			if (min >= 0 && min <= 1000 && max >= 0 && max <= 1000)
			{
				SetId(macro, GfxMacroId::SPFogPosition);
				Arg(macro, 0, "min", min, T::FogDistance);
				Arg(macro, 1, "max", max, T::FogDistance);
				return 0;
			}
		}
		SetId(macro, GfxMacroId::SPFogFactor);
		Arg(macro, 0, "fm", fm, T::FogCoefficient);
		Arg(macro, 1, "fo", fo, T::FogCoefficient);
		return 0;
	}
	if (index == 14 && offset == 0)
	{
		SetId(macro, GfxMacroId::SPPerspNormalize);
		Arg(macro, 0, "scale", Bits(lo, 16, 0), T::PerspectiveScale);
		return 0;
	}
	if (index == 6)
	{
		SetId(macro, GfxMacroId::SPSegment);
		// Offset 24 gives segment 6 and succeeds; an offset that is not a multiple of 4 still
		// prints but fails.
		Arg(macro, 0, "seg", offset / 4, T::SegmentNumber);
		Arg(macro, 1, "base", lo, T::SegmentBase);
		return offset % 4 == 0 ? 0 : -1;
	}
	if (index == 2 && offset == 0)
	{
		SetId(macro, GfxMacroId::SPNumLights);
		// lo 48 prints 2 lights; lo below 24 or not a multiple of 24 fails.
		Arg(macro, 0, "n", lo / 24, T::LightCount);
		return lo >= 24 && lo % 24 == 0 ? 0 : -1;
	}
	SetId(macro, GfxMacroId::MoveWd);
	// The generic form picks the offset's printed type by index: 0, 4 and 10 have their own, and
	// the rest use the plain one.
	GfxArgType offsetType = T::MoveWordOffset;
	if (index == 0)
		offsetType = T::MatrixWordOffset;
	else if (index == 4)
		offsetType = T::ClipWordOffset;
	else if (index == 10)
		offsetType = T::LightColorOffset;
	Arg(macro, 0, "index", index, T::MoveWordIndex);
	Arg(macro, 1, "offset", offset, offsetType);
	Arg(macro, 2, "value", lo, T::RawWord);
	return 0;
}

int GfxDecodeMoveMem(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// Size and offset are stored in 8-byte units, size minus one.
	int32_t size = Bits(hi, 5, 19) * 8 + 8;
	int32_t index = Bits(hi, 8, 0);
	int32_t offset = Bits(hi, 8, 8) * 8;
	// Light slots are offsets 48 to 216 in steps of 24: 48 prints light 1 and 216 prints light 8.
	if (size == 16 && index == 10 && offset >= 48 && offset <= 216 && offset % 24 == 0)
	{
		SetId(macro, GfxMacroId::SPLight);
		Arg(macro, 0, "l", lo, T::LightAddress);
		Arg(macro, 1, "n", offset / 24 - 1, T::Count);
		return 0;
	}
	if (size == 16 && index == 10 && (offset == 0 || offset == 24))
	{
		// Offset 0 is the X look-at and 24 the Y one.
		SetId(macro, offset == 0 ? GfxMacroId::SPLookAtX : GfxMacroId::SPLookAtY);
		Arg(macro, 0, "l", lo, T::LookAtAddress);
		return 0;
	}
	if (size == 16 && index == 8 && offset == 0)
	{
		SetId(macro, GfxMacroId::SPViewport);
		Arg(macro, 0, "v", lo, T::ViewportAddress);
		return 0;
	}
	// Anything else prints all four fields.
	SetId(macro, GfxMacroId::MoveMem);
	Arg(macro, 0, "size", size, T::ByteSize);
	Arg(macro, 1, "index", index, T::MoveMemIndex);
	Arg(macro, 2, "offset", offset, T::ByteSize);
	Arg(macro, 3, "dram", lo, T::DramAddress);
	return 0;
}

int GfxDecodeSPDma_io(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// Bit 23 of hi chooses read (0) or write (1); dmem is stored in 8-byte units and size minus
	// one.
	SetId(macro, Bits(hi, 1, 23) == 0 ? GfxMacroId::SPDmaRead : GfxMacroId::SPDmaWrite);
	Arg(macro, 0, "dmem", Bits(hi, 10, 13) * 8, T::DmemAddress);
	Arg(macro, 1, "dram", lo, T::DramAddress);
	Arg(macro, 2, "size", Bits(hi, 12, 0) + 1, T::ByteSize);
	return 0;
}

int GfxDecodeLoadUcode(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	SetId(macro, GfxMacroId::LoadUcode);
	Arg(macro, 0, "uc_start", lo, T::UcodeTextAddress);
	// The size field stores size minus one; hi's top 16 bits are not read.
	Arg(macro, 1, "uc_dsize", Bits(hi, 16, 0) + 1, T::ByteSize);
	return 0;
}

int GfxDecodeTexRect(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// Both rectangle forms share one head decoder and differ only in id.
	return DecodeTexRectHead(macro, GfxMacroId::TexRect, hi, lo);
}

int GfxDecodeTexRectFlip(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	return DecodeTexRectHead(macro, GfxMacroId::TexRectFlip, hi, lo);
}

int GfxDecodeSPNoOp(GfxMacro* macro, uint32_t, uint32_t)
{
	return DecodeNoArgs(macro, GfxMacroId::SPNoOp);
}

int GfxDecodeSpecial3(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	// The three special commands differ only in id.
	return DecodeSpecial(macro, GfxMacroId::Special3, hi, lo);
}

int GfxDecodeSpecial2(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	return DecodeSpecial(macro, GfxMacroId::Special2, hi, lo);
}

int GfxDecodeSpecial1(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	return DecodeSpecial(macro, GfxMacroId::Special1, hi, lo);
}
