#pragma once

// Printers for the RDP othermode halves: high-half fields, low-half render
// modes, blender settings and render-mode flags, as expressions of the
// public constant names. Each returns the summed result of the output
// function for the texts it wrote.

#include <cstdint>

struct GfxRenderModePreset
{
	uint32_t value;
	const char* name;
};

inline constexpr int GfxRenderModePresetCount = 90;
inline constexpr int GfxCycle1BlendPresetCount = 4;
inline constexpr int GfxCycle2BlendPresetCount = 1;

// Pairs: row 2k is a cycle-1 preset, row 2k + 1 the same preset for cycle 2.
extern const GfxRenderModePreset GfxRenderModePresets[GfxRenderModePresetCount];
extern const GfxRenderModePreset GfxCycle1BlendPresets[GfxCycle1BlendPresetCount];
extern const GfxRenderModePreset GfxCycle2BlendPresets[GfxCycle2BlendPresetCount];

// The mask names the fields that are always printed.
int GfxFormatOtherModeHi(uint32_t value, uint32_t mask);
int GfxFormatOtherModeLo(uint32_t value, uint32_t mask);
// cycle is 1 or 2.
int GfxFormatBlender(uint32_t value, int cycle);
int GfxFormatRenderModeFlags(uint32_t flags);
