// Value kind and format function of every argument type of the F3DEX2
// microcode. Owned by the argument-formatting side of the disassembler: the
// plain number forms are final; the named, fixed-point, othermode and
// combiner forms print their numeric fallback here until their own printers
// replace them.

#include <cinttypes>

#include "gfxdis/GfxDisasm.h"
#include "gfxdis/GfxMicrocode.h"

namespace
{

constexpr int32_t Signed = 0;
constexpr int32_t Unsigned = 1;

int GfxFormatHex8(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("0x%08" PRIX32, *value);
}

int GfxFormatHex4(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("0x%04" PRIX32, *value);
}

int GfxFormatHex2(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("0x%02" PRIX32, *value);
}

int GfxFormatUnsigned(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("%" PRIu32, *value);
}

int GfxFormatSigned(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("%" PRIi32, static_cast<int32_t>(*value));
}

int GfxFormatColorComponent(const GfxArgValue* value)
{
	if (GfxDisasmOptionOn(GfxDisasmOption::DecimalColors))
		return GfxFormatUnsigned(value);
	return GfxFormatHex2(value);
}

int GfxFormatLightsBlock(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("*(Lightsn *)0x%08" PRIX32, *value);
}

int GfxFormatLightSlot(const GfxArgValue* value)
{
	return GfxDisasmEmitFormatted("LIGHT_%" PRIi32, static_cast<int32_t>(*value));
}

// Signed forms that print a negative value as a minus sign and its magnitude.
int GfxFormatSignedHex4(const GfxArgValue* value)
{
	int32_t v = static_cast<int32_t>(*value);
	if (v < 0)
		return GfxDisasmEmitFormatted("-0x%04" PRIX32, 0u - *value);
	return GfxFormatHex4(value);
}

int GfxFormatSignedHex8(const GfxArgValue* value)
{
	int32_t v = static_cast<int32_t>(*value);
	if (v < 0)
		return GfxDisasmEmitFormatted("-0x%08" PRIX32, 0u - *value);
	return GfxFormatHex8(value);
}

}  // namespace

const GfxArgTypeInfo GfxF3dex2ArgTypes[GfxArgTypeCount] =
{
	{Unsigned, GfxFormatHex8},  // 0 RawWord
	{Signed, GfxFormatHex2},  // 1 CommandOpcode
	{Unsigned, GfxFormatUnsigned},  // 2 IntegerCoordinate
	{Unsigned, GfxFormatHex4},  // 3 FixedCoordinate
	{Signed, GfxFormatSigned},  // 4 PaletteIndex
	{Unsigned, GfxFormatHex8},  // 5 TlutAddress
	{Unsigned, GfxFormatHex8},  // 6 TextureAddress
	{Unsigned, GfxFormatHex4},  // 7 TmemOffset
	{Signed, GfxFormatSigned},  // 8 TileNumber
	{Signed, GfxFormatSigned},  // 9 ImageFormat
	{Signed, GfxFormatSigned},  // 10 TexelSize
	{Signed, GfxFormatSigned},  // 11 ImageDimension
	{Unsigned, GfxFormatUnsigned},  // 12 ClampMirror
	{Signed, GfxFormatSigned},  // 13 WrapMask
	{Signed, GfxFormatSigned},  // 14 LodShift
	{Unsigned, GfxFormatUnsigned},  // 15 LoadBlockDxt
	{Unsigned, GfxFormatHex8},  // 16 NoOpTag
	{Unsigned, GfxFormatHex8},  // 17 PipelineModeBits
	{Unsigned, GfxFormatColorComponent},  // 18 ColorComponent
	{Unsigned, GfxFormatHex8},  // 19 PackedColor
	{Unsigned, GfxFormatHex2},  // 20 LodFraction
	{Unsigned, GfxFormatHex8},  // 21 ColorImageAddress
	{Unsigned, GfxFormatHex8},  // 22 DepthImageAddress
	{Unsigned, GfxFormatHex8},  // 23 AlphaCompareBits
	{Unsigned, GfxFormatHex8},  // 24 AlphaDitherBits
	{Unsigned, GfxFormatHex8},  // 25 ColorDitherBits
	{Unsigned, GfxFormatUnsigned},  // 26 CombinePreset
	{Signed, GfxFormatSigned},  // 27 CombineColorA
	{Signed, GfxFormatSigned},  // 28 CombineColorB
	{Signed, GfxFormatSigned},  // 29 CombineColorC
	{Signed, GfxFormatSigned},  // 30 CombineColorD
	{Signed, GfxFormatSigned},  // 31 CombineAlphaABD
	{Signed, GfxFormatSigned},  // 32 CombineAlphaC
	{Signed, GfxFormatSigned},  // 33 ConvertCoefficient
	{Unsigned, GfxFormatHex8},  // 34 TextureConvertBits
	{Unsigned, GfxFormatHex8},  // 35 CycleTypeBits
	{Unsigned, GfxFormatHex8},  // 36 DepthSourceBits
	{Unsigned, GfxFormatHex8},  // 37 CombineKeyBits
	{Unsigned, GfxFormatColorComponent},  // 38 KeyScale
	{Signed, GfxFormatSignedHex4},  // 39 KeyWidth
	{Signed, GfxFormatSigned},  // 40 PrimDepthValue
	{Unsigned, GfxFormatHex8},  // 41 RenderModeCycle1
	{Unsigned, GfxFormatHex8},  // 42 RenderModeCycle2
	{Signed, GfxFormatSigned},  // 43 ScissorMode
	{Unsigned, GfxFormatHex8},  // 44 TextureDetailBits
	{Unsigned, GfxFormatHex8},  // 45 TextureFilterBits
	{Unsigned, GfxFormatHex8},  // 46 TextureLodBits
	{Unsigned, GfxFormatHex8},  // 47 TextureLutBits
	{Unsigned, GfxFormatHex8},  // 48 TexturePerspBits
	{Signed, GfxFormatSigned},  // 49 TileLineSize
	{Signed, GfxFormatSigned},  // 50 VertexIndex
	{Signed, GfxFormatSigned},  // 51 TriangleFlag
	{Unsigned, GfxFormatHex8},  // 52 DisplayListAddress
	{Signed, GfxFormatSignedHex8},  // 53 DepthCompareValue
	{Signed, GfxFormatSigned},  // 54 DisplayListPush
	{Unsigned, GfxFormatUnsigned},  // 55 ClipRatio
	{Signed, GfxFormatSigned},  // 56 Count
	{Signed, GfxFormatSigned},  // 57 FogCoefficient
	{Signed, GfxFormatSigned},  // 58 FogDistance
	{Unsigned, GfxFormatHex8},  // 59 MatrixAddress
	{Unsigned, GfxFormatHex8},  // 60 GeometryModeBits
	{Unsigned, GfxFormatHex4},  // 61 MatrixWordOffset
	{Signed, GfxFormatSigned},  // 62 LineWidth
	{Unsigned, GfxFormatHex8},  // 63 UcodeTextAddress
	{Unsigned, GfxFormatHex8},  // 64 UcodeDataAddress
	{Unsigned, GfxFormatHex4},  // 65 ByteSize
	{Unsigned, GfxFormatHex8},  // 66 LookAtAddress
	{Signed, GfxFormatHex2},  // 67 MatrixParamBits
	{Signed, GfxFormatSigned},  // 68 MatrixStack
	{Unsigned, GfxFormatHex4},  // 69 VertexFieldOffset
	{Unsigned, GfxFormatHex4},  // 70 PerspectiveScale
	{Unsigned, GfxFormatHex2},  // 71 SegmentNumber
	{Unsigned, GfxFormatHex8},  // 72 SegmentBase
	{Unsigned, GfxFormatLightsBlock},  // 73 LightsBlockAddress
	{Signed, GfxFormatSigned},  // 74 LightCount
	{Signed, GfxFormatLightSlot},  // 75 LightSlot
	{Unsigned, GfxFormatHex8},  // 76 LightAddress
	{Unsigned, GfxFormatHex4},  // 77 TextureScale
	{Signed, GfxFormatSigned},  // 78 TextureSwitch
	{Signed, GfxFormatSignedHex4},  // 79 TextureCoordinate
	{Signed, GfxFormatSignedHex4},  // 80 TextureCoordinateStep
	{Unsigned, GfxFormatHex8},  // 81 VertexAddress
	{Unsigned, GfxFormatHex8},  // 82 ViewportAddress
	{Unsigned, GfxFormatHex8},  // 83 DramAddress
	{Signed, GfxFormatSigned},  // 84 OtherModeLoShift
	{Unsigned, GfxFormatHex8},  // 85 OtherModeLoBits
	{Signed, GfxFormatSigned},  // 86 OtherModeHiShift
	{Unsigned, GfxFormatHex8},  // 87 OtherModeHiBits
	{Signed, GfxFormatSigned},  // 88 MoveWordIndex
	{Unsigned, GfxFormatHex4},  // 89 MoveWordOffset
	{Unsigned, GfxFormatHex4},  // 90 ClipWordOffset
	{Unsigned, GfxFormatHex4},  // 91 LightColorOffset
	{Signed, GfxFormatSigned},  // 92 MoveMemIndex
	{Unsigned, GfxFormatHex4},  // 93 HalfwordHex
	{Unsigned, GfxFormatHex4},  // 94 DmemAddress
	{Signed, GfxFormatSigned},  // 95 DmaDirection
};

