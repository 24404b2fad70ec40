// Value kind and format function of every argument type of the F3DEX2
// microcode, indexed by GfxArgType.

#include "gfxdis/GfxArgFormat.h"
#include "gfxdis/GfxMicrocode.h"

namespace
{
constexpr int32_t Signed = 0;
constexpr int32_t Unsigned = 1;
}  // namespace

const GfxArgTypeInfo GfxF3dex2ArgTypes[GfxArgTypeCount] =
{
	{Unsigned, GfxFormatHex32},  // 0 RawWord
	{Signed, GfxFormatOpcode},  // 1 CommandOpcode
	{Unsigned, GfxFormatUnsigned},  // 2 IntegerCoordinate
	{Unsigned, GfxFormatQu102},  // 3 FixedCoordinate
	{Signed, GfxFormatSigned},  // 4 PaletteIndex
	{Unsigned, GfxFormatHex32},  // 5 TlutAddress
	{Unsigned, GfxFormatHex32},  // 6 TextureAddress
	{Unsigned, GfxFormatHex16},  // 7 TmemOffset
	{Signed, GfxFormatTileName},  // 8 TileNumber
	{Signed, GfxFormatImageFormat},  // 9 ImageFormat
	{Signed, GfxFormatTexelSize},  // 10 TexelSize
	{Signed, GfxFormatSigned},  // 11 ImageDimension
	{Unsigned, GfxFormatClampMirror},  // 12 ClampMirror
	{Signed, GfxFormatWrapMask},  // 13 WrapMask
	{Signed, GfxFormatLodShift},  // 14 LodShift
	{Unsigned, GfxFormatUnsigned},  // 15 LoadBlockDxt
	{Unsigned, GfxFormatHex32},  // 16 NoOpTag
	{Unsigned, GfxFormatPipelineModeBits},  // 17 PipelineModeBits
	{Unsigned, GfxFormatColorComponent},  // 18 ColorComponent
	{Unsigned, GfxFormatHex32},  // 19 PackedColor
	{Unsigned, GfxFormatQu08},  // 20 LodFraction
	{Unsigned, GfxFormatHex32},  // 21 ColorImageAddress
	{Unsigned, GfxFormatHex32},  // 22 DepthImageAddress
	{Unsigned, GfxFormatAlphaCompareBits},  // 23 AlphaCompareBits
	{Unsigned, GfxFormatAlphaDitherBits},  // 24 AlphaDitherBits
	{Unsigned, GfxFormatColorDitherBits},  // 25 ColorDitherBits
	{Unsigned, GfxFormatCombinePresetName},  // 26 CombinePreset
	{Signed, GfxFormatCombineColorA},  // 27 CombineColorA
	{Signed, GfxFormatCombineColorB},  // 28 CombineColorB
	{Signed, GfxFormatCombineColorC},  // 29 CombineColorC
	{Signed, GfxFormatCombineColorD},  // 30 CombineColorD
	{Signed, GfxFormatCombineAlphaABD},  // 31 CombineAlphaABD
	{Signed, GfxFormatCombineAlphaC},  // 32 CombineAlphaC
	{Signed, GfxFormatConvertCoefficient},  // 33 ConvertCoefficient
	{Unsigned, GfxFormatTextureConvertBits},  // 34 TextureConvertBits
	{Unsigned, GfxFormatCycleTypeBits},  // 35 CycleTypeBits
	{Unsigned, GfxFormatDepthSourceBits},  // 36 DepthSourceBits
	{Unsigned, GfxFormatCombineKeyBits},  // 37 CombineKeyBits
	{Unsigned, GfxFormatColorComponent},  // 38 KeyScale
	{Signed, GfxFormatQs48},  // 39 KeyWidth
	{Signed, GfxFormatSigned},  // 40 PrimDepthValue
	{Unsigned, GfxFormatRenderModeCycle1},  // 41 RenderModeCycle1
	{Unsigned, GfxFormatRenderModeCycle2},  // 42 RenderModeCycle2
	{Signed, GfxFormatScissorMode},  // 43 ScissorMode
	{Unsigned, GfxFormatTextureDetailBits},  // 44 TextureDetailBits
	{Unsigned, GfxFormatTextureFilterBits},  // 45 TextureFilterBits
	{Unsigned, GfxFormatTextureLodBits},  // 46 TextureLodBits
	{Unsigned, GfxFormatTextureLutBits},  // 47 TextureLutBits
	{Unsigned, GfxFormatTexturePerspBits},  // 48 TexturePerspBits
	{Signed, GfxFormatSigned},  // 49 TileLineSize
	{Signed, GfxFormatSigned},  // 50 VertexIndex
	{Signed, GfxFormatSigned},  // 51 TriangleFlag
	{Unsigned, GfxFormatHex32},  // 52 DisplayListAddress
	{Signed, GfxFormatQs1616},  // 53 DepthCompareValue
	{Signed, GfxFormatDisplayListPush},  // 54 DisplayListPush
	{Unsigned, GfxFormatClipRatio},  // 55 ClipRatio
	{Signed, GfxFormatSigned},  // 56 Count
	{Signed, GfxFormatSigned},  // 57 FogCoefficient
	{Signed, GfxFormatSigned},  // 58 FogDistance
	{Unsigned, GfxFormatHex32},  // 59 MatrixAddress
	{Unsigned, GfxFormatGeometryMode},  // 60 GeometryModeBits
	{Unsigned, GfxFormatMatrixWordOffset},  // 61 MatrixWordOffset
	{Signed, GfxFormatSigned},  // 62 LineWidth
	{Unsigned, GfxFormatHex32},  // 63 UcodeTextAddress
	{Unsigned, GfxFormatHex32},  // 64 UcodeDataAddress
	{Unsigned, GfxFormatHex16},  // 65 ByteSize
	{Unsigned, GfxFormatHex32},  // 66 LookAtAddress
	{Signed, GfxFormatMatrixParam},  // 67 MatrixParamBits
	{Signed, GfxFormatMatrixStack},  // 68 MatrixStack
	{Unsigned, GfxFormatVertexFieldOffset},  // 69 VertexFieldOffset
	{Unsigned, GfxFormatQu016},  // 70 PerspectiveScale
	{Unsigned, GfxFormatHex8},  // 71 SegmentNumber
	{Unsigned, GfxFormatHex32},  // 72 SegmentBase
	{Unsigned, GfxFormatLightsBlockAddress},  // 73 LightsBlockAddress
	{Signed, GfxFormatSigned},  // 74 LightCount
	{Signed, GfxFormatLightSlot},  // 75 LightSlot
	{Unsigned, GfxFormatHex32},  // 76 LightAddress
	{Unsigned, GfxFormatQu016},  // 77 TextureScale
	{Signed, GfxFormatOnOff},  // 78 TextureSwitch
	{Signed, GfxFormatQs105},  // 79 TextureCoordinate
	{Signed, GfxFormatQs510},  // 80 TextureCoordinateStep
	{Unsigned, GfxFormatHex32},  // 81 VertexAddress
	{Unsigned, GfxFormatHex32},  // 82 ViewportAddress
	{Unsigned, GfxFormatHex32},  // 83 DramAddress
	{Signed, GfxFormatOtherModeLoShift},  // 84 OtherModeLoShift
	{Unsigned, GfxFormatOtherModeLoBits},  // 85 OtherModeLoBits
	{Signed, GfxFormatOtherModeHiShift},  // 86 OtherModeHiShift
	{Unsigned, GfxFormatOtherModeHiBits},  // 87 OtherModeHiBits
	{Signed, GfxFormatMoveWordIndex},  // 88 MoveWordIndex
	{Unsigned, GfxFormatHex16},  // 89 MoveWordOffset
	{Unsigned, GfxFormatClipWordOffset},  // 90 ClipWordOffset
	{Unsigned, GfxFormatLightColorOffset},  // 91 LightColorOffset
	{Signed, GfxFormatMoveMemIndex},  // 92 MoveMemIndex
	{Unsigned, GfxFormatHex16},  // 93 HalfwordHex
	{Unsigned, GfxFormatHex16},  // 94 DmemAddress
	{Signed, GfxFormatSigned},  // 95 DmaDirection
};
