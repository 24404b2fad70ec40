#pragma once

// Plain records shared by the disassembler's run loop, its microcode tables,
// the decoders, the combiners and the argument formatters.

#include <cstdint>

// The numbers are part of the library's interface: decoders store them,
// the address-handler dispatch switches on them and callers query by them.
enum class GfxArgType : int32_t
{
	// Answered by argument queries for an index the macro does not have.
	Absent = -1,
	RawWord = 0,
	CommandOpcode = 1,
	IntegerCoordinate = 2,
	FixedCoordinate = 3,
	PaletteIndex = 4,
	TlutAddress = 5,
	TextureAddress = 6,
	TmemOffset = 7,
	TileNumber = 8,
	ImageFormat = 9,
	TexelSize = 10,
	ImageDimension = 11,
	ClampMirror = 12,
	WrapMask = 13,
	LodShift = 14,
	LoadBlockDxt = 15,
	NoOpTag = 16,
	PipelineModeBits = 17,
	ColorComponent = 18,
	PackedColor = 19,
	LodFraction = 20,
	ColorImageAddress = 21,
	DepthImageAddress = 22,
	AlphaCompareBits = 23,
	AlphaDitherBits = 24,
	ColorDitherBits = 25,
	CombinePreset = 26,
	CombineColorA = 27,
	CombineColorB = 28,
	CombineColorC = 29,
	CombineColorD = 30,
	CombineAlphaABD = 31,
	CombineAlphaC = 32,
	ConvertCoefficient = 33,
	TextureConvertBits = 34,
	CycleTypeBits = 35,
	DepthSourceBits = 36,
	CombineKeyBits = 37,
	KeyScale = 38,
	KeyWidth = 39,
	PrimDepthValue = 40,
	RenderModeCycle1 = 41,
	RenderModeCycle2 = 42,
	ScissorMode = 43,
	TextureDetailBits = 44,
	TextureFilterBits = 45,
	TextureLodBits = 46,
	TextureLutBits = 47,
	TexturePerspBits = 48,
	TileLineSize = 49,
	VertexIndex = 50,
	TriangleFlag = 51,
	DisplayListAddress = 52,
	DepthCompareValue = 53,
	DisplayListPush = 54,
	ClipRatio = 55,
	Count = 56,
	FogCoefficient = 57,
	FogDistance = 58,
	MatrixAddress = 59,
	GeometryModeBits = 60,
	MatrixWordOffset = 61,
	LineWidth = 62,
	UcodeTextAddress = 63,
	UcodeDataAddress = 64,
	ByteSize = 65,
	LookAtAddress = 66,
	MatrixParamBits = 67,
	MatrixStack = 68,
	VertexFieldOffset = 69,
	PerspectiveScale = 70,
	SegmentNumber = 71,
	SegmentBase = 72,
	LightsBlockAddress = 73,
	LightCount = 74,
	LightSlot = 75,
	LightAddress = 76,
	TextureScale = 77,
	TextureSwitch = 78,
	TextureCoordinate = 79,
	TextureCoordinateStep = 80,
	VertexAddress = 81,
	ViewportAddress = 82,
	DramAddress = 83,
	OtherModeLoShift = 84,
	OtherModeLoBits = 85,
	OtherModeHiShift = 86,
	OtherModeHiBits = 87,
	MoveWordIndex = 88,
	MoveWordOffset = 89,
	ClipWordOffset = 90,
	LightColorOffset = 91,
	MoveMemIndex = 92,
	HalfwordHex = 93,
	DmemAddress = 94,
	DmaDirection = 95,
};

inline constexpr int GfxArgTypeCount = 96;

// Rows of the F3DEX2 macro table. The rows that print with a leading "_"
// (they take a "tmem" argument) carry the word Prefixed.
enum class GfxMacroId : int32_t
{
	UnknownWord = 0,
	DPFillRectangle = 1,
	DPFullSync = 2,
	DPLoadSync = 3,
	DPTileSync = 4,
	DPPipeSync = 5,
	DPLoadTLUT_pal16 = 6,
	DPLoadTLUT_pal256 = 7,
	DPLoadMultiBlockYuvS = 8,
	DPLoadMultiBlockYuv = 9,
	DPLoadMultiBlock_4bS = 10,
	DPLoadMultiBlock_4b = 11,
	DPLoadMultiBlockS = 12,
	DPLoadMultiBlock = 13,
	PrefixedDPLoadTextureBlockYuvS = 14,
	PrefixedDPLoadTextureBlockYuv = 15,
	PrefixedDPLoadTextureBlock_4bS = 16,
	PrefixedDPLoadTextureBlock_4b = 17,
	PrefixedDPLoadTextureBlockS = 18,
	PrefixedDPLoadTextureBlock = 19,
	DPLoadTextureBlockYuvS = 20,
	DPLoadTextureBlockYuv = 21,
	DPLoadTextureBlock_4bS = 22,
	DPLoadTextureBlock_4b = 23,
	DPLoadTextureBlockS = 24,
	DPLoadTextureBlock = 25,
	DPLoadMultiTileYuv = 26,
	DPLoadMultiTile_4b = 27,
	DPLoadMultiTile = 28,
	PrefixedDPLoadTextureTileYuv = 29,
	PrefixedDPLoadTextureTile_4b = 30,
	PrefixedDPLoadTextureTile = 31,
	DPLoadTextureTileYuv = 32,
	DPLoadTextureTile_4b = 33,
	DPLoadTextureTile = 34,
	DPLoadBlock = 35,
	DPNoOp = 36,
	DPNoOpTag = 37,
	DPPipelineMode = 38,
	DPSetBlendColor = 39,
	DPSetEnvColor = 40,
	DPSetFillColor = 41,
	DPSetFogColor = 42,
	DPSetPrimColor = 43,
	DPSetColorImage = 44,
	DPSetDepthImage = 45,
	DPSetTextureImage = 46,
	DPSetAlphaCompare = 47,
	DPSetAlphaDither = 48,
	DPSetColorDither = 49,
	DPSetCombineMode = 50,
	DPSetCombineLERP = 51,
	DPSetConvert = 52,
	DPSetTextureConvert = 53,
	DPSetCycleType = 54,
	DPSetDepthSource = 55,
	DPSetCombineKey = 56,
	DPSetKeyGB = 57,
	DPSetKeyR = 58,
	DPSetPrimDepth = 59,
	DPSetRenderMode = 60,
	DPSetScissor = 61,
	DPSetScissorFrac = 62,
	DPSetTextureDetail = 63,
	DPSetTextureFilter = 64,
	DPSetTextureLOD = 65,
	DPSetTextureLUT = 66,
	DPSetTexturePersp = 67,
	DPSetTile = 68,
	DPSetTileSize = 69,
	SP1Triangle = 70,
	SP2Triangles = 71,
	SP1Quadrangle = 72,
	SPBranchLessZraw = 73,
	SPBranchList = 74,
	SPClipRatio = 75,
	SPCullDisplayList = 76,
	SPDisplayList = 77,
	SPEndDisplayList = 78,
	SPFogFactor = 79,
	SPFogPosition = 80,
	SPForceMatrix = 81,
	SPSetGeometryMode = 82,
	SPClearGeometryMode = 83,
	SPLoadGeometryMode = 84,
	EmptyRow = 85,
	SPLine3D = 86,
	SPLineW3D = 87,
	SPLoadUcode = 88,
	SPLookAtX = 89,
	SPLookAtY = 90,
	SPLookAt = 91,
	SPMatrix = 92,
	SPModifyVertex = 93,
	SPPerspNormalize = 94,
	SPPopMatrix = 95,
	SPPopMatrixN = 96,
	SPSegment = 97,
	SPSetLights1 = 98,
	SPSetLights2 = 99,
	SPSetLights3 = 100,
	SPSetLights4 = 101,
	SPSetLights5 = 102,
	SPSetLights6 = 103,
	SPSetLights7 = 104,
	SPNumLights = 105,
	SPLight = 106,
	SPLightColor = 107,
	SPTexture = 108,
	SPTextureRectangle = 109,
	SPTextureRectangleFlip = 110,
	SPVertex = 111,
	SPViewport = 112,
	DPLoadTLUTCmd = 113,
	DPLoadTLUT = 114,
	BranchZ = 115,
	DisplayList = 116,
	DPHalf1 = 117,
	DPHalf2 = 118,
	DPWord = 119,
	DPLoadTile = 120,
	SPGeometryMode = 121,
	SPSetOtherMode = 122,
	SPSetOtherModeLo = 123,
	SPSetOtherModeHi = 124,
	DPSetOtherMode = 125,
	MoveWd = 126,
	MoveMem = 127,
	SPDma_io = 128,
	SPDmaRead = 129,
	SPDmaWrite = 130,
	LoadUcode = 131,
	SPLoadUcodeEx = 132,
	TexRect = 133,
	TexRectFlip = 134,
	SPNoOp = 135,
	Special3 = 136,
	Special2 = 137,
	Special1 = 138,
};

inline constexpr int GfxMacroCount = 139;
inline constexpr int GfxMaxArgs = 18;
// The look-ahead window: the longest group a combiner folds.
inline constexpr int GfxWindowWords = 9;

// One argument's 32 bits; its type says whether it reads signed or unsigned.
using GfxArgValue = uint32_t;

struct GfxArg
{
	GfxArgType type;
	const char* name;
	GfxArgValue value;
};

struct GfxMacro
{
	GfxMacroId id;
	GfxArg args[GfxMaxArgs];
};

// Prints one value of a type through the thread's output function; returns
// the summed result of the output function.
using GfxFormatFn = int (*)(const GfxArgValue* value);
// Fills one record from a command's two words; 0, or -1 to reject the word.
using GfxDecodeFn = int (*)(GfxMacro* macro, uint32_t hi, uint32_t lo);
// Folds the leading records into macros[0]; 0 when folded, -1 otherwise.
using GfxCombineFn = int (*)(GfxMacro* macros, int count);

struct GfxArgTypeInfo
{
	// 0: the value reads as signed, 1: as unsigned.
	int32_t valueKind;
	GfxFormatFn format;
};

struct GfxMacroInfo
{
	const char* prefix;
	const char* suffix;
	// Command byte of the row's command (or of a group's first); -1 for none.
	int32_t opcode;
	int32_t argCount;
	int32_t wordCount;
	GfxDecodeFn decode;
	GfxCombineFn combine;
	int32_t extended;
};

struct GfxUcodeDescriptor
{
	GfxDecodeFn decodeWord;
	GfxCombineFn combine;
	const GfxArgTypeInfo* argTypes;
	const GfxMacroInfo* macroTable;
	// Row counts, so that lookups by id or type stay inside the tables.
	int32_t argTypeCount;
	int32_t macroCount;
};
