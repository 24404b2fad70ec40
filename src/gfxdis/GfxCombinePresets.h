#pragma once

// The named colour-combiner settings of one cycle and their lookup.

#include <cstdint>

// Input order: colour a, b, c, d, then alpha a, b, c, d.
inline constexpr int GfxCombineInputCount = 8;
inline constexpr int GfxCombinePresetCount = 57;

struct GfxCombinePreset
{
	int32_t inputs[GfxCombineInputCount];
	const char* name;
};

extern const GfxCombinePreset GfxCombinePresetTable[GfxCombinePresetCount];

// The row of the first preset equal to the eight inputs of one cycle, or -1.
// Colour inputs that select the constant zero are normalised first; the
// caller's array is left unchanged.
int GfxFindCombinePreset(const int32_t inputs[GfxCombineInputCount]);
