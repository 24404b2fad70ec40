// Combiner table: owned by the argument-formatting side of the disassembler,
// which replaces these refusing stubs with the real group checks. Until then
// every group prints as its single commands.

#include "gfxdis/GfxCombiners.h"

namespace
{

int GfxCombineRefuse(GfxMacro* macros, int count)
{
	(void)macros;
	(void)count;
	return -1;
}

}  // namespace

int GfxCombineDPLoadTLUT_pal16(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTLUT_pal256(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiBlockYuvS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiBlockYuv(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiBlock_4bS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiBlock_4b(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiBlockS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiBlock(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureBlockYuvS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureBlockYuv(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureBlock_4bS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureBlock_4b(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureBlockS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureBlock(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureBlockYuvS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureBlockYuv(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureBlock_4bS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureBlock_4b(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureBlockS(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureBlock(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiTileYuv(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiTile_4b(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadMultiTile(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureTileYuv(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureTile_4b(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombinePrefixedDPLoadTextureTile(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureTileYuv(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureTile_4b(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTextureTile(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPLoadTLUT(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPBranchLessZraw(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPLoadUcode(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineDPWord(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPLoadUcodeEx(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPClipRatio(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPSetLights1(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPSetLights2(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPSetLights3(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPSetLights4(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPSetLights5(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPSetLights6(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPSetLights7(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPLightColor(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPForceMatrix(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPLookAt(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPTextureRectangle(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}

int GfxCombineSPTextureRectangleFlip(GfxMacro* macros, int count)
{
	return GfxCombineRefuse(macros, count);
}
