// The F3DEX2 descriptor: macro table, decode and combine dispatch, and the
// small helpers that decoders and combiners share.

#include "gfxdis/GfxMicrocode.h"

#include "gfxdis/GfxCombiners.h"
#include "gfxdis/GfxDecoders.h"
#include "gfxdis/GfxDisasm.h"

// prefix, suffix, opcode, argCount, wordCount, decode, combine, extended
const GfxMacroInfo GfxF3dex2MacroTable[GfxMacroCount] =
{
	{nullptr, nullptr, -1, 2, 1, GfxDecodeUnknownWord, nullptr, 0},  // 0 UnknownWord
	{nullptr, "DPFillRectangle", 0xF6, 4, 1, GfxDecodeDPFillRectangle, nullptr, 0},  // 1 DPFillRectangle
	{nullptr, "DPFullSync", 0xE9, 0, 1, GfxDecodeDPFullSync, nullptr, 0},  // 2 DPFullSync
	{nullptr, "DPLoadSync", 0xE6, 0, 1, GfxDecodeDPLoadSync, nullptr, 0},  // 3 DPLoadSync
	{nullptr, "DPTileSync", 0xE8, 0, 1, GfxDecodeDPTileSync, nullptr, 0},  // 4 DPTileSync
	{nullptr, "DPPipeSync", 0xE7, 0, 1, GfxDecodeDPPipeSync, nullptr, 0},  // 5 DPPipeSync
	{nullptr, "DPLoadTLUT_pal16", 0xFD, 2, 6, nullptr, GfxCombineDPLoadTLUT_pal16, 0},  // 6 DPLoadTLUT_pal16
	{nullptr, "DPLoadTLUT_pal256", 0xFD, 1, 6, nullptr, GfxCombineDPLoadTLUT_pal256, 0},  // 7 DPLoadTLUT_pal256
	{nullptr, "DPLoadMultiBlockYuvS", 0xFD, 14, 7, nullptr, GfxCombineDPLoadMultiBlockYuvS, 1},  // 8 DPLoadMultiBlockYuvS
	{nullptr, "DPLoadMultiBlockYuv", 0xFD, 14, 7, nullptr, GfxCombineDPLoadMultiBlockYuv, 1},  // 9 DPLoadMultiBlockYuv
	{nullptr, "DPLoadMultiBlock_4bS", 0xFD, 13, 7, nullptr, GfxCombineDPLoadMultiBlock_4bS, 0},  // 10 DPLoadMultiBlock_4bS
	{nullptr, "DPLoadMultiBlock_4b", 0xFD, 13, 7, nullptr, GfxCombineDPLoadMultiBlock_4b, 0},  // 11 DPLoadMultiBlock_4b
	{nullptr, "DPLoadMultiBlockS", 0xFD, 14, 7, nullptr, GfxCombineDPLoadMultiBlockS, 0},  // 12 DPLoadMultiBlockS
	{nullptr, "DPLoadMultiBlock", 0xFD, 14, 7, nullptr, GfxCombineDPLoadMultiBlock, 0},  // 13 DPLoadMultiBlock
	{"_", "DPLoadTextureBlockYuvS", 0xFD, 13, 7, nullptr, GfxCombinePrefixedDPLoadTextureBlockYuvS, 1},  // 14 PrefixedDPLoadTextureBlockYuvS
	{"_", "DPLoadTextureBlockYuv", 0xFD, 13, 7, nullptr, GfxCombinePrefixedDPLoadTextureBlockYuv, 1},  // 15 PrefixedDPLoadTextureBlockYuv
	{"_", "DPLoadTextureBlock_4bS", 0xFD, 12, 7, nullptr, GfxCombinePrefixedDPLoadTextureBlock_4bS, 1},  // 16 PrefixedDPLoadTextureBlock_4bS
	{"_", "DPLoadTextureBlock_4b", 0xFD, 12, 7, nullptr, GfxCombinePrefixedDPLoadTextureBlock_4b, 0},  // 17 PrefixedDPLoadTextureBlock_4b
	{"_", "DPLoadTextureBlockS", 0xFD, 13, 7, nullptr, GfxCombinePrefixedDPLoadTextureBlockS, 1},  // 18 PrefixedDPLoadTextureBlockS
	{"_", "DPLoadTextureBlock", 0xFD, 13, 7, nullptr, GfxCombinePrefixedDPLoadTextureBlock, 0},  // 19 PrefixedDPLoadTextureBlock
	{nullptr, "DPLoadTextureBlockYuvS", 0xFD, 12, 7, nullptr, GfxCombineDPLoadTextureBlockYuvS, 1},  // 20 DPLoadTextureBlockYuvS
	{nullptr, "DPLoadTextureBlockYuv", 0xFD, 12, 7, nullptr, GfxCombineDPLoadTextureBlockYuv, 1},  // 21 DPLoadTextureBlockYuv
	{nullptr, "DPLoadTextureBlock_4bS", 0xFD, 11, 7, nullptr, GfxCombineDPLoadTextureBlock_4bS, 0},  // 22 DPLoadTextureBlock_4bS
	{nullptr, "DPLoadTextureBlock_4b", 0xFD, 11, 7, nullptr, GfxCombineDPLoadTextureBlock_4b, 0},  // 23 DPLoadTextureBlock_4b
	{nullptr, "DPLoadTextureBlockS", 0xFD, 12, 7, nullptr, GfxCombineDPLoadTextureBlockS, 0},  // 24 DPLoadTextureBlockS
	{nullptr, "DPLoadTextureBlock", 0xFD, 12, 7, nullptr, GfxCombineDPLoadTextureBlock, 0},  // 25 DPLoadTextureBlock
	{nullptr, "DPLoadMultiTileYuv", 0xFD, 18, 7, nullptr, GfxCombineDPLoadMultiTileYuv, 1},  // 26 DPLoadMultiTileYuv
	{nullptr, "DPLoadMultiTile_4b", 0xFD, 17, 7, nullptr, GfxCombineDPLoadMultiTile_4b, 0},  // 27 DPLoadMultiTile_4b
	{nullptr, "DPLoadMultiTile", 0xFD, 18, 7, nullptr, GfxCombineDPLoadMultiTile, 0},  // 28 DPLoadMultiTile
	{"_", "DPLoadTextureTileYuv", 0xFD, 17, 7, nullptr, GfxCombinePrefixedDPLoadTextureTileYuv, 1},  // 29 PrefixedDPLoadTextureTileYuv
	{"_", "DPLoadTextureTile_4b", 0xFD, 16, 7, nullptr, GfxCombinePrefixedDPLoadTextureTile_4b, 1},  // 30 PrefixedDPLoadTextureTile_4b
	{"_", "DPLoadTextureTile", 0xFD, 17, 7, nullptr, GfxCombinePrefixedDPLoadTextureTile, 1},  // 31 PrefixedDPLoadTextureTile
	{nullptr, "DPLoadTextureTileYuv", 0xFD, 16, 7, nullptr, GfxCombineDPLoadTextureTileYuv, 1},  // 32 DPLoadTextureTileYuv
	{nullptr, "DPLoadTextureTile_4b", 0xFD, 15, 7, nullptr, GfxCombineDPLoadTextureTile_4b, 0},  // 33 DPLoadTextureTile_4b
	{nullptr, "DPLoadTextureTile", 0xFD, 16, 7, nullptr, GfxCombineDPLoadTextureTile, 0},  // 34 DPLoadTextureTile
	{nullptr, "DPLoadBlock", 0xF3, 5, 1, GfxDecodeDPLoadBlock, nullptr, 0},  // 35 DPLoadBlock
	{nullptr, "DPNoOp", 0x00, 0, 1, nullptr, nullptr, 0},  // 36 DPNoOp
	{nullptr, "DPNoOpTag", 0x00, 1, 1, GfxDecodeDPNoOpTag, nullptr, 0},  // 37 DPNoOpTag
	{nullptr, "DPPipelineMode", 0xE3, 1, 1, nullptr, nullptr, 0},  // 38 DPPipelineMode
	{nullptr, "DPSetBlendColor", 0xF9, 4, 1, GfxDecodeDPSetBlendColor, nullptr, 0},  // 39 DPSetBlendColor
	{nullptr, "DPSetEnvColor", 0xFB, 4, 1, GfxDecodeDPSetEnvColor, nullptr, 0},  // 40 DPSetEnvColor
	{nullptr, "DPSetFillColor", 0xF7, 1, 1, GfxDecodeDPSetFillColor, nullptr, 0},  // 41 DPSetFillColor
	{nullptr, "DPSetFogColor", 0xF8, 4, 1, GfxDecodeDPSetFogColor, nullptr, 0},  // 42 DPSetFogColor
	{nullptr, "DPSetPrimColor", 0xFA, 6, 1, GfxDecodeDPSetPrimColor, nullptr, 0},  // 43 DPSetPrimColor
	{nullptr, "DPSetColorImage", 0xFF, 4, 1, GfxDecodeDPSetColorImage, nullptr, 0},  // 44 DPSetColorImage
	{nullptr, "DPSetDepthImage", 0xFE, 1, 1, GfxDecodeDPSetDepthImage, nullptr, 0},  // 45 DPSetDepthImage
	{nullptr, "DPSetTextureImage", 0xFD, 4, 1, GfxDecodeDPSetTextureImage, nullptr, 0},  // 46 DPSetTextureImage
	{nullptr, "DPSetAlphaCompare", 0xE2, 1, 1, nullptr, nullptr, 0},  // 47 DPSetAlphaCompare
	{nullptr, "DPSetAlphaDither", 0xE3, 1, 1, nullptr, nullptr, 0},  // 48 DPSetAlphaDither
	{nullptr, "DPSetColorDither", 0xE3, 1, 1, nullptr, nullptr, 0},  // 49 DPSetColorDither
	{nullptr, "DPSetCombineMode", 0xFC, 2, 1, nullptr, nullptr, 0},  // 50 DPSetCombineMode
	{nullptr, "DPSetCombineLERP", 0xFC, 16, 1, GfxDecodeDPSetCombineLERP, nullptr, 0},  // 51 DPSetCombineLERP
	{nullptr, "DPSetConvert", 0xEC, 6, 1, GfxDecodeDPSetConvert, nullptr, 0},  // 52 DPSetConvert
	{nullptr, "DPSetTextureConvert", 0xE3, 1, 1, nullptr, nullptr, 0},  // 53 DPSetTextureConvert
	{nullptr, "DPSetCycleType", 0xE3, 1, 1, nullptr, nullptr, 0},  // 54 DPSetCycleType
	{nullptr, "DPSetDepthSource", 0xE2, 1, 1, nullptr, nullptr, 0},  // 55 DPSetDepthSource
	{nullptr, "DPSetCombineKey", 0xE3, 1, 1, nullptr, nullptr, 0},  // 56 DPSetCombineKey
	{nullptr, "DPSetKeyGB", 0xEA, 6, 1, GfxDecodeDPSetKeyGB, nullptr, 0},  // 57 DPSetKeyGB
	{nullptr, "DPSetKeyR", 0xEB, 3, 1, GfxDecodeDPSetKeyR, nullptr, 0},  // 58 DPSetKeyR
	{nullptr, "DPSetPrimDepth", 0xEE, 2, 1, GfxDecodeDPSetPrimDepth, nullptr, 0},  // 59 DPSetPrimDepth
	{nullptr, "DPSetRenderMode", 0xE2, 2, 1, nullptr, nullptr, 0},  // 60 DPSetRenderMode
	{nullptr, "DPSetScissor", 0xED, 5, 1, nullptr, nullptr, 0},  // 61 DPSetScissor
	{nullptr, "DPSetScissorFrac", 0xED, 5, 1, GfxDecodeDPSetScissorFrac, nullptr, 0},  // 62 DPSetScissorFrac
	{nullptr, "DPSetTextureDetail", 0xE3, 1, 1, nullptr, nullptr, 0},  // 63 DPSetTextureDetail
	{nullptr, "DPSetTextureFilter", 0xE3, 1, 1, nullptr, nullptr, 0},  // 64 DPSetTextureFilter
	{nullptr, "DPSetTextureLOD", 0xE3, 1, 1, nullptr, nullptr, 0},  // 65 DPSetTextureLOD
	{nullptr, "DPSetTextureLUT", 0xE3, 1, 1, nullptr, nullptr, 0},  // 66 DPSetTextureLUT
	{nullptr, "DPSetTexturePersp", 0xE3, 1, 1, nullptr, nullptr, 0},  // 67 DPSetTexturePersp
	{nullptr, "DPSetTile", 0xF5, 12, 1, GfxDecodeDPSetTile, nullptr, 0},  // 68 DPSetTile
	{nullptr, "DPSetTileSize", 0xF2, 5, 1, GfxDecodeDPSetTileSize, nullptr, 0},  // 69 DPSetTileSize
	{nullptr, "SP1Triangle", 0x05, 4, 1, GfxDecodeSP1Triangle, nullptr, 0},  // 70 SP1Triangle
	{nullptr, "SP2Triangles", 0x06, 8, 1, GfxDecodeSP2Triangles, nullptr, 0},  // 71 SP2Triangles
	{nullptr, "SP1Quadrangle", 0x07, 5, 1, GfxDecodeSP1Quadrangle, nullptr, 0},  // 72 SP1Quadrangle
	{nullptr, "SPBranchLessZraw", 0xE1, 3, 2, nullptr, GfxCombineSPBranchLessZraw, 0},  // 73 SPBranchLessZraw
	{nullptr, "SPBranchList", 0xDE, 1, 1, nullptr, nullptr, 0},  // 74 SPBranchList
	{nullptr, "SPClipRatio", 0xDB, 1, 4, nullptr, GfxCombineSPClipRatio, 0},  // 75 SPClipRatio
	{nullptr, "SPCullDisplayList", 0x03, 2, 1, GfxDecodeSPCullDisplayList, nullptr, 0},  // 76 SPCullDisplayList
	{nullptr, "SPDisplayList", 0xDE, 1, 1, nullptr, nullptr, 0},  // 77 SPDisplayList
	{nullptr, "SPEndDisplayList", 0xDF, 0, 1, GfxDecodeSPEndDisplayList, nullptr, 0},  // 78 SPEndDisplayList
	{nullptr, "SPFogFactor", 0xDB, 2, 1, nullptr, nullptr, 0},  // 79 SPFogFactor
	{nullptr, "SPFogPosition", 0xDB, 2, 1, nullptr, nullptr, 0},  // 80 SPFogPosition
	{nullptr, "SPForceMatrix", 0xDC, 1, 2, nullptr, GfxCombineSPForceMatrix, 0},  // 81 SPForceMatrix
	{nullptr, "SPSetGeometryMode", 0xD9, 1, 1, nullptr, nullptr, 0},  // 82 SPSetGeometryMode
	{nullptr, "SPClearGeometryMode", 0xD9, 1, 1, nullptr, nullptr, 0},  // 83 SPClearGeometryMode
	{nullptr, "SPLoadGeometryMode", 0xD9, 1, 1, nullptr, nullptr, 0},  // 84 SPLoadGeometryMode
	{nullptr, nullptr, 0x00, 0, 0, nullptr, nullptr, 0},  // 85 EmptyRow
	{nullptr, "SPLine3D", 0x08, 3, 1, nullptr, nullptr, 0},  // 86 SPLine3D
	{nullptr, "SPLineW3D", 0x08, 4, 1, GfxDecodeSPLineW3D, nullptr, 0},  // 87 SPLineW3D
	{nullptr, "SPLoadUcode", 0xE1, 2, 2, nullptr, GfxCombineSPLoadUcode, 0},  // 88 SPLoadUcode
	{nullptr, "SPLookAtX", 0xDC, 1, 1, nullptr, nullptr, 0},  // 89 SPLookAtX
	{nullptr, "SPLookAtY", 0xDC, 1, 1, nullptr, nullptr, 0},  // 90 SPLookAtY
	{nullptr, "SPLookAt", 0xDC, 1, 2, nullptr, GfxCombineSPLookAt, 0},  // 91 SPLookAt
	{nullptr, "SPMatrix", 0xDA, 2, 1, GfxDecodeSPMatrix, nullptr, 0},  // 92 SPMatrix
	{nullptr, "SPModifyVertex", 0x02, 3, 1, GfxDecodeSPModifyVertex, nullptr, 0},  // 93 SPModifyVertex
	{nullptr, "SPPerspNormalize", 0xDB, 1, 1, nullptr, nullptr, 0},  // 94 SPPerspNormalize
	{nullptr, "SPPopMatrix", 0xD8, 1, 1, nullptr, nullptr, 0},  // 95 SPPopMatrix
	{nullptr, "SPPopMatrixN", 0xD8, 2, 1, GfxDecodeSPPopMatrixN, nullptr, 0},  // 96 SPPopMatrixN
	{nullptr, "SPSegment", 0xDB, 2, 1, nullptr, nullptr, 0},  // 97 SPSegment
	{nullptr, "SPSetLights1", 0xDB, 1, 3, nullptr, GfxCombineSPSetLights1, 0},  // 98 SPSetLights1
	{nullptr, "SPSetLights2", 0xDB, 1, 4, nullptr, GfxCombineSPSetLights2, 0},  // 99 SPSetLights2
	{nullptr, "SPSetLights3", 0xDB, 1, 5, nullptr, GfxCombineSPSetLights3, 0},  // 100 SPSetLights3
	{nullptr, "SPSetLights4", 0xDB, 1, 6, nullptr, GfxCombineSPSetLights4, 0},  // 101 SPSetLights4
	{nullptr, "SPSetLights5", 0xDB, 1, 7, nullptr, GfxCombineSPSetLights5, 0},  // 102 SPSetLights5
	{nullptr, "SPSetLights6", 0xDB, 1, 8, nullptr, GfxCombineSPSetLights6, 0},  // 103 SPSetLights6
	{nullptr, "SPSetLights7", 0xDB, 1, 9, nullptr, GfxCombineSPSetLights7, 0},  // 104 SPSetLights7
	{nullptr, "SPNumLights", 0xDB, 1, 1, nullptr, nullptr, 0},  // 105 SPNumLights
	{nullptr, "SPLight", 0xDC, 2, 1, nullptr, nullptr, 0},  // 106 SPLight
	{nullptr, "SPLightColor", 0xDB, 2, 2, nullptr, GfxCombineSPLightColor, 0},  // 107 SPLightColor
	{nullptr, "SPTexture", 0xD7, 5, 1, GfxDecodeSPTexture, nullptr, 0},  // 108 SPTexture
	{nullptr, "SPTextureRectangle", 0xE4, 9, 3, nullptr, GfxCombineSPTextureRectangle, 0},  // 109 SPTextureRectangle
	{nullptr, "SPTextureRectangleFlip", 0xE5, 9, 3, nullptr, GfxCombineSPTextureRectangleFlip, 0},  // 110 SPTextureRectangleFlip
	{nullptr, "SPVertex", 0x01, 3, 1, GfxDecodeSPVertex, nullptr, 0},  // 111 SPVertex
	{nullptr, "SPViewport", 0xDC, 1, 1, nullptr, nullptr, 0},  // 112 SPViewport
	{nullptr, "DPLoadTLUTCmd", 0xF0, 2, 1, GfxDecodeDPLoadTLUTCmd, nullptr, 0},  // 113 DPLoadTLUTCmd
	{nullptr, "DPLoadTLUT", 0xFD, 3, 6, nullptr, GfxCombineDPLoadTLUT, 0},  // 114 DPLoadTLUT
	{nullptr, "BranchZ", 0x04, 2, 1, GfxDecodeBranchZ, nullptr, 1},  // 115 BranchZ
	{nullptr, "DisplayList", 0xDE, 2, 1, GfxDecodeDisplayList, nullptr, 1},  // 116 DisplayList
	{nullptr, "DPHalf1", 0xE1, 1, 1, GfxDecodeDPHalf1, nullptr, 1},  // 117 DPHalf1
	{nullptr, "DPHalf2", 0xF1, 1, 1, GfxDecodeDPHalf2, nullptr, 1},  // 118 DPHalf2
	{nullptr, "DPWord", 0xE1, 2, 2, nullptr, GfxCombineDPWord, 0},  // 119 DPWord
	{nullptr, "DPLoadTile", 0xF4, 5, 1, GfxDecodeDPLoadTile, nullptr, 0},  // 120 DPLoadTile
	{nullptr, "SPGeometryMode", 0xD9, 2, 1, GfxDecodeSPGeometryMode, nullptr, 0},  // 121 SPGeometryMode
	{nullptr, "SPSetOtherMode", -1, 4, 1, GfxDecodeSPSetOtherMode, nullptr, 0},  // 122 SPSetOtherMode
	{nullptr, "SPSetOtherModeLo", 0xE2, 3, 1, GfxDecodeSPSetOtherModeLo, nullptr, 1},  // 123 SPSetOtherModeLo
	{nullptr, "SPSetOtherModeHi", 0xE3, 3, 1, GfxDecodeSPSetOtherModeHi, nullptr, 1},  // 124 SPSetOtherModeHi
	{nullptr, "DPSetOtherMode", 0xEF, 2, 1, GfxDecodeDPSetOtherMode, nullptr, 0},  // 125 DPSetOtherMode
	{nullptr, "MoveWd", 0xDB, 3, 1, GfxDecodeMoveWd, nullptr, 0},  // 126 MoveWd
	{nullptr, "MoveMem", 0xDC, 4, 1, GfxDecodeMoveMem, nullptr, 1},  // 127 MoveMem
	{nullptr, "SPDma_io", 0xD6, 4, 1, GfxDecodeSPDma_io, nullptr, 0},  // 128 SPDma_io
	{nullptr, "SPDmaRead", 0xD6, 3, 1, nullptr, nullptr, 0},  // 129 SPDmaRead
	{nullptr, "SPDmaWrite", 0xD6, 3, 1, nullptr, nullptr, 0},  // 130 SPDmaWrite
	{nullptr, "LoadUcode", 0xDD, 2, 1, GfxDecodeLoadUcode, nullptr, 0},  // 131 LoadUcode
	{nullptr, "SPLoadUcodeEx", 0xE1, 3, 2, nullptr, GfxCombineSPLoadUcodeEx, 0},  // 132 SPLoadUcodeEx
	{nullptr, "TexRect", 0xE4, 5, 1, GfxDecodeTexRect, nullptr, 1},  // 133 TexRect
	{nullptr, "TexRectFlip", 0xE5, 5, 1, GfxDecodeTexRectFlip, nullptr, 1},  // 134 TexRectFlip
	{nullptr, "SPNoOp", 0xE0, 0, 1, GfxDecodeSPNoOp, nullptr, 0},  // 135 SPNoOp
	{nullptr, "Special3", 0xD3, 2, 1, GfxDecodeSpecial3, nullptr, 1},  // 136 Special3
	{nullptr, "Special2", 0xD4, 2, 1, GfxDecodeSpecial2, nullptr, 1},  // 137 Special2
	{nullptr, "Special1", 0xD5, 2, 1, GfxDecodeSpecial1, nullptr, 1},  // 138 Special1
};

// The values are positional, so they bind in GfxUcodeDescriptor's member order; GfxDisasm reads
// them as decodeWord, combine, argTypes, macroTable and the two counts, and those counts bound
// every row index that GfxDisasmRowOf and GfxDisasmFormatValue accept. The run loop also uses row
// 0's decoder to decode an extended head again when ExtendedMacros is off, so row 0 must keep a
// decoder.
const GfxUcodeDescriptor F3dex2Microcode =
{
	GfxUcodeDecodeWord,
	GfxUcodeCombineMacros,
	GfxF3dex2ArgTypes,
	GfxF3dex2MacroTable,
	GfxArgTypeCount,
	GfxMacroCount,
};

// Unlike GfxDisasmRowOf, this always reads GfxF3dex2MacroTable whatever microcode the thread has
// configured; an id outside 0 to GfxMacroCount - 1 gives null.
const GfxMacroInfo* GfxF3dex2MacroRow(GfxMacroId id)
{
	int row = static_cast<int>(id);
	if (row < 0 || row >= GfxMacroCount)
		return nullptr;
	return &GfxF3dex2MacroTable[row];
}

// Takes the command byte from the top 8 bits of hi and uses the first row, in table order, that
// has a decoder and that opcode; for example hi 0xDF000000 gives opcode 0xDF and reaches row 78,
// SPEndDisplayList. Rows without decode, such as the combined multi-word macros and SPDisplayList,
// never match, and neither do the two rows with opcode -1, since hi >> 24 is always 0 to 255. In
// this table no two rows with a decoder share an opcode in that range, so the table order never
// has to pick between decoders.
int GfxUcodeDecodeWord(GfxMacro* macro, uint32_t hi, uint32_t lo)
{
	int32_t opcode = static_cast<int32_t>(hi >> 24);
	for (const GfxMacroInfo& row : GfxF3dex2MacroTable)
	{
		if (row.decode != nullptr && row.opcode == opcode)
			return row.decode(macro, hi, lo);
	}
	// An opcode with no decoding row falls back to the raw-word decoder, and its result is
	// returned just as any decoder's would be, so StopOnInvalidWord applies to it as well.
	return GfxDecodeUnknownWord(macro, hi, lo);
}

// Tries, in table order, each row that has a combiner and the same opcode as the head, and stops
// at the first combiner that returns 0. For a 0xDB head, decoded as MoveWd, that means
// SPClipRatio, then SPSetLights1 to SPSetLights7, then SPLightColor; for a 0xFD head the palette,
// multi-block and texture-block loads are tried from row 6 through row 114. Because the first
// match wins, moving a row changes which combined macro a word sequence becomes. The run loop does
// not use the result, so -1 simply leaves the head as it was decoded.
int GfxUcodeCombineMacros(GfxMacro* macros, int count)
{
	const GfxMacroInfo* head = GfxF3dex2MacroRow(macros[0].id);
	// A head id outside this table has no opcode to match, so nothing is combined.
	if (head == nullptr)
		return -1;
	// Read once per call because it stays fixed while the candidates are tried.
	int extendedOn = GfxDisasmOptionOn(GfxDisasmOption::ExtendedMacros);
	for (const GfxMacroInfo& row : GfxF3dex2MacroTable)
	{
		if (row.combine == nullptr || row.opcode != head->opcode)
			continue;
		// With ExtendedMacros off, rows marked extended, such as the Yuv loads, are never tried,
		// so their word sequences can fall through to a later, non-extended combiner.
		if (row.extended && !extendedOn)
			continue;
		// Each combiner receives count so it can tell how many decoded macros follow the head; a
		// nonzero result means no match and the next candidate is tried.
		if (row.combine(macros, count) == 0)
			return 0;
	}
	return -1;
}

// An index outside 0 to GfxMaxArgs - 1 is ignored, so a decoder can never write past args; name is
// kept as the pointer given, not copied.
void GfxMacroSetArg(GfxMacro* macro, int index, const char* name, GfxArgValue value, GfxArgType type)
{
	if (index < 0 || index >= GfxMaxArgs)
		return;
	GfxArg& arg = macro->args[index];
	arg.type = type;
	arg.name = name;
	arg.value = value;
}

// Returns 0 for an index outside args, the same value a stored argument of 0 would give.
GfxArgValue GfxMacroArgValue(const GfxMacro* macro, int index)
{
	if (index < 0 || index >= GfxMaxArgs)
		return 0;
	return macro->args[index].value;
}

// Returns width bits starting at bit shift, so word 0x12345678 with width 8 and shift 8 gives
// 0x56. A field that runs past bit 31 gets zeros there: width 8 at shift 28 yields at most 0xF.
// Width 32 at shift 0 returns the whole word as int32_t, so a word with bit 31 set comes back
// negative.
int32_t GfxExtractBits(uint32_t word, int width, int shift)
{
	// Total over any width and shift, so that no field reads past bit 31.
	if (width <= 0 || shift < 0 || shift > 31)
		return 0;
	// The 32-bit case is handled apart because shifting 1u left by 32 is undefined.
	uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
	return static_cast<int32_t>((word >> shift) & mask);
}

// Treats the low bits of value as a two's-complement field: with bits 12, 0x800 (2048) gives
// -2048, 0xFFF gives -1 and 0x7FF stays 2047. value is meant to hold only the field, as
// GfxExtractBits returns it.
int32_t GfxSignExtend(int32_t value, int bits)
{
	// A width outside 1 to 31 leaves value unchanged.
	if (bits <= 0 || bits >= 32)
		return value;
	// 64-bit arithmetic keeps the field's range free of overflow.
	int64_t half = int64_t{1} << (bits - 1);
	// Values below half, the positive range of the field, pass through unchanged, and so does any
	// value that is already negative.
	if (value < half)
		return value;
	// Subtracting 2^bits maps the upper half of the field onto the negatives, for example 4095 -
	// 4096 = -1 with bits 12.
	return static_cast<int32_t>(value - (int64_t{1} << bits));
}
