#pragma once

// The F3DEX2 microcode descriptor: its macro table, its argument-type table,
// the decode and combine entries, and the helpers with which decoders and
// combiners fill and read macro records.

#include <cstdint>

#include "gfxdis/GfxTypes.h"

extern const GfxUcodeDescriptor F3dex2Microcode;
extern const GfxMacroInfo GfxF3dex2MacroTable[GfxMacroCount];
// Value kind and format function of every argument type.
extern const GfxArgTypeInfo GfxF3dex2ArgTypes[GfxArgTypeCount];

int GfxUcodeDecodeWord(GfxMacro* macro, uint32_t hi, uint32_t lo);
int GfxUcodeCombineMacros(GfxMacro* macros, int count);

// An index outside the 18 slots is ignored.
void GfxMacroSetArg(GfxMacro* macro, int index, const char* name, GfxArgValue value, GfxArgType type);
// 0 for an index outside the 18 slots.
GfxArgValue GfxMacroArgValue(const GfxMacro* macro, int index);
// The unsigned field of width bits (1 to 31) starting at bit shift (0 to 31).
int32_t GfxExtractBits(uint32_t word, int width, int shift);
// The two's-complement value of a bits-wide field.
int32_t GfxSignExtend(int32_t value, int bits);

// The row of an id in the F3DEX2 table; null for an id outside it.
const GfxMacroInfo* GfxF3dex2MacroRow(GfxMacroId id);

