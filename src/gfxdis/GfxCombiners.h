/*
 * Declares the combiners that fold a run of decoded records into one macro record. They cover
 * palette loads, block, tile and multi-tile texture loads in Yuv, _4b and plain variants, and
 * light sets of one to seven lights. They also cover light colour, look-at, forced matrix, clip
 * ratio, texture rectangles, microcode loads, a DP word and SPBranchLessZraw. Every entry has the
 * same signature, so each is called with the same window pointer and record count.
 */
#pragma once

// One combiner per macro-table row that folds a group of commands into one
// macro. Each takes the decoded window (macros[0] first, count records) and
// either rewrites macros[0] with the folded macro and returns 0, or changes
// nothing and returns -1. The combine entry tries them in table-row order.

#include "gfxdis/GfxTypes.h"

// The pal16 and pal256 palette forms come first; the general GfxCombineDPLoadTLUT is declared much
// further down.
int GfxCombineDPLoadTLUT_pal16(GfxMacro* macros, int count);
int GfxCombineDPLoadTLUT_pal256(GfxMacro* macros, int count);
// Block-load combiners come in pairs, the S-suffixed form ahead of the plain one, for each of the
// Yuv, _4b and default variants.
int GfxCombineDPLoadMultiBlockYuvS(GfxMacro* macros, int count);
int GfxCombineDPLoadMultiBlockYuv(GfxMacro* macros, int count);
int GfxCombineDPLoadMultiBlock_4bS(GfxMacro* macros, int count);
int GfxCombineDPLoadMultiBlock_4b(GfxMacro* macros, int count);
int GfxCombineDPLoadMultiBlockS(GfxMacro* macros, int count);
int GfxCombineDPLoadMultiBlock(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureBlockYuvS(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureBlockYuv(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureBlock_4bS(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureBlock_4b(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureBlockS(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureBlock(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureBlockYuvS(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureBlockYuv(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureBlock_4bS(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureBlock_4b(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureBlockS(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureBlock(GfxMacro* macros, int count);
// Tile-load combiners have no S-suffixed forms; the multi-tile, prefixed and plain groups each
// list Yuv, then _4b, then the default.
int GfxCombineDPLoadMultiTileYuv(GfxMacro* macros, int count);
int GfxCombineDPLoadMultiTile_4b(GfxMacro* macros, int count);
int GfxCombineDPLoadMultiTile(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureTileYuv(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureTile_4b(GfxMacro* macros, int count);
int GfxCombinePrefixedDPLoadTextureTile(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureTileYuv(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureTile_4b(GfxMacro* macros, int count);
int GfxCombineDPLoadTextureTile(GfxMacro* macros, int count);
int GfxCombineDPLoadTLUT(GfxMacro* macros, int count);
int GfxCombineSPBranchLessZraw(GfxMacro* macros, int count);
int GfxCombineSPLoadUcode(GfxMacro* macros, int count);
int GfxCombineDPWord(GfxMacro* macros, int count);
int GfxCombineSPLoadUcodeEx(GfxMacro* macros, int count);
int GfxCombineSPClipRatio(GfxMacro* macros, int count);
// There is one combiner per light count from one to seven, declared in ascending order.
int GfxCombineSPSetLights1(GfxMacro* macros, int count);
int GfxCombineSPSetLights2(GfxMacro* macros, int count);
int GfxCombineSPSetLights3(GfxMacro* macros, int count);
int GfxCombineSPSetLights4(GfxMacro* macros, int count);
int GfxCombineSPSetLights5(GfxMacro* macros, int count);
int GfxCombineSPSetLights6(GfxMacro* macros, int count);
int GfxCombineSPSetLights7(GfxMacro* macros, int count);
int GfxCombineSPLightColor(GfxMacro* macros, int count);
int GfxCombineSPForceMatrix(GfxMacro* macros, int count);
int GfxCombineSPLookAt(GfxMacro* macros, int count);
int GfxCombineSPTextureRectangle(GfxMacro* macros, int count);
int GfxCombineSPTextureRectangleFlip(GfxMacro* macros, int count);
