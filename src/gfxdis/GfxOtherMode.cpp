// Othermode printers. Separators depend on the running count of what was
// written, so the first part of an expression never has one.

#include "gfxdis/GfxOtherMode.h"

#include "gfxdis/GfxDisasm.h"

namespace
{
// One named field of the high othermode half, with its possible values in place and the constant
// name of each.
struct OtherModeHiField
{
	// Mask of the field in the high half. GfxFormatOtherModeHi compares the value's bits under
	// this mask against the values array.
	uint32_t bits;
	// Names by field value in place; null where the value has no name.
	uint32_t values[4];
	const char* names[4];
};

// Row order is print order. Unused slots hold 0 with a null name. HiFieldName skips null names, so
// this zero padding never matches a field value of 0.
const OtherModeHiField hiFields[] =
{
	{0x00000030, {0x00, 0x10, 0x20, 0x30}, {"G_AD_PATTERN", "G_AD_NOTPATTERN", "G_AD_NOISE", "G_AD_DISABLE"}},
	{0x000000C0, {0x00, 0x40, 0x80, 0xC0}, {"G_CD_MAGICSQ", "G_CD_BAYER", "G_CD_NOISE", "G_CD_DISABLE"}},
	{0x00000100, {0x000, 0x100, 0, 0}, {"G_CK_NONE", "G_CK_KEY", nullptr, nullptr}},
	{0x00000E00, {0x000, 0xA00, 0xC00, 0}, {"G_TC_CONV", "G_TC_FILTCONV", "G_TC_FILT", nullptr}},
	{0x00003000, {0x0000, 0x2000, 0x3000, 0}, {"G_TF_POINT", "G_TF_BILERP", "G_TF_AVERAGE", nullptr}},
	{0x0000C000, {0x0000, 0x8000, 0xC000, 0}, {"G_TT_NONE", "G_TT_RGBA16", "G_TT_IA16", nullptr}},
	{0x00010000, {0x00000, 0x10000, 0, 0}, {"G_TL_TILE", "G_TL_LOD", nullptr, nullptr}},
	{0x00060000, {0x00000, 0x20000, 0x40000, 0}, {"G_TD_CLAMP", "G_TD_SHARPEN", "G_TD_DETAIL", nullptr}},
	{0x00080000, {0x00000, 0x80000, 0, 0}, {"G_TP_NONE", "G_TP_PERSP", nullptr, nullptr}},
	{0x00300000, {0x000000, 0x100000, 0x200000, 0x300000}, {"G_CYC_1CYCLE", "G_CYC_2CYCLE", "G_CYC_COPY", "G_CYC_FILL"}},
	{0x00800000, {0x000000, 0x800000, 0, 0}, {"G_PM_NPRIMITIVE", "G_PM_1PRIMITIVE", nullptr, nullptr}},
};

// Bits of the high half outside every named field.
constexpr uint32_t hiUnknownBits = 0xFF40000F;

// The low half's groups: bits 0-1 alpha compare, bit 2 depth source, bits 3-15 render flags. The
// two cycles' blender selectors interleave in the top 16 bits: cycle 1 takes the upper two bits of
// each nibble (0xC), cycle 2 the lower two (0x3).
constexpr uint32_t loAlphaCompare = 0x00000003;
constexpr uint32_t loDepthSource = 0x00000004;
constexpr uint32_t loFlags = 0x0000FFF8;
constexpr uint32_t loCycle1 = 0xCCCC0000;
constexpr uint32_t loCycle2 = 0x33330000;

// count is the running sum of what the output function has returned. A separator is written only
// once that sum is positive, so the first printed part never gets a leading " | ".
int Separator(int count)
{
	return count > 0 ? GfxDisasmEmitText(" | ") : 0;
}

// Linear scan over the four slots. It returns null when the field's in-place bits match no named
// value, for example 0x200 in the G_TC field, and the caller then prints those bits in hex.
const char* HiFieldName(const OtherModeHiField& field, uint32_t bits)
{
	for (int i = 0; i < 4; i++)
	{
		if (field.names[i] != nullptr && field.values[i] == bits)
			return field.names[i];
	}
	return nullptr;
}

// The preset's own low bits (alpha compare, depth source) take part in the
// match only when the preset sets them.
bool PresetMatches(uint32_t value, uint32_t groups, uint32_t preset)
{
	// Within groups the value must equal the preset exactly, so a group bit the preset lacks must
	// be clear. Example: a preset whose bits 0-2 read 3 also needs the value's bits 0-2 to read 3.
	// A preset whose bits 0-2 are 0 ignores the value's bits 0-2.
	return (value & (groups | (preset & 7))) == preset;
}

// First matching row in table order, or -1 when no row matches.
int FindPreset(const GfxRenderModePreset* table, int count, uint32_t value, uint32_t groups)
{
	for (int i = 0; i < count; i++)
	{
		if (PresetMatches(value, groups, table[i].value))
			return i;
	}
	return -1;
}
}  // namespace

// A field prints when the value has any of its bits set or the mask names it. Example: value 0
// with mask 0x00300000 prints only "G_CYC_1CYCLE".
int GfxFormatOtherModeHi(uint32_t value, uint32_t mask)
{
	uint32_t shown = value | mask;
	int count = 0;
	for (const OtherModeHiField& field : hiFields)
	{
		if ((shown & field.bits) == 0)
			continue;
		count += Separator(count);
		uint32_t bits = value & field.bits;
		const char* name = HiFieldName(field, bits);
		if (name != nullptr)
			count += GfxDisasmEmitText(name);
		else
			count += GfxDisasmEmitFormatted("0x%08X", bits);
	}
	// Bits outside every field print once as a single hex value, whatever the mask, and only when
	// the value has some.
	uint32_t rest = value & hiUnknownBits;
	if (rest != 0)
	{
		count += Separator(count);
		count += GfxDisasmEmitFormatted("0x%08X", rest);
	}
	return count;
}

// Each cycle's preset is searched with that cycle's selectors plus the flags. The full-table match
// counts only when the cycle-2 row directly follows the cycle-1 row.
int GfxFormatOtherModeLo(uint32_t value, uint32_t mask)
{
	const GfxRenderModePreset* p = nullptr;
	const GfxRenderModePreset* q = nullptr;
	int pRow = FindPreset(GfxRenderModePresets, GfxRenderModePresetCount, value, loCycle1 | loFlags);
	int qRow = FindPreset(GfxRenderModePresets, GfxRenderModePresetCount, value, loCycle2 | loFlags);
	if (pRow >= 0)
		p = &GfxRenderModePresets[pRow];
	if (qRow >= 0)
		q = &GfxRenderModePresets[qRow];

	// Without a matching pair, fall back to the blender-only presets.
	if (!(pRow >= 0 && qRow >= 0 && qRow == pRow + 1))
	{
		// A blender-only match replaces p or q. Where it finds nothing, a preset already found in
		// the full table stays in place.
		int row = FindPreset(GfxCycle1BlendPresets, GfxCycle1BlendPresetCount, value, loCycle1);
		if (row >= 0)
			p = &GfxCycle1BlendPresets[row];
		row = FindPreset(GfxCycle2BlendPresets, GfxCycle2BlendPresetCount, value, loCycle2);
		if (row >= 0)
			q = &GfxCycle2BlendPresets[row];
	}

	// Bits the chosen presets account for are dropped from shown, so their alpha-compare and
	// depth-source parts print only when the mask names them.
	uint32_t used = (p != nullptr ? p->value : 0) | (q != nullptr ? q->value : 0);
	uint32_t shown = (value & ~used) | mask;
	int count = 0;

	// Printed first, so no separator is needed. A value of 2 has no name and falls to the hex
	// case.
	if ((shown & loAlphaCompare) != 0)
	{
		switch (value & loAlphaCompare)
		{
		case 0:
			count += GfxDisasmEmitText("G_AC_NONE");
			break;
		case 1:
			count += GfxDisasmEmitText("G_AC_THRESHOLD");
			break;
		case 3:
			count += GfxDisasmEmitText("G_AC_DITHER");
			break;
		default:
			count += GfxDisasmEmitFormatted("0x%08X", value & loAlphaCompare);
			break;
		}
	}
	if ((shown & loDepthSource) != 0)
	{
		count += Separator(count);
		count += GfxDisasmEmitText((value & loDepthSource) != 0 ? "G_ZS_PRIM" : "G_ZS_PIXEL");
	}

	// Every bit from 3 up is kept. Bits 0-2 are kept only where a chosen preset uses them. The
	// same word feeds both the flag printer and the blender fallback.
	uint32_t flags = value & (used | 0xFFFFFFF8);
	if ((shown & loFlags) != 0)
	{
		count += Separator(count);
		count += GfxFormatRenderModeFlags(flags);
	}

	// If the mask names either cycle group, the mask alone decides which cycles print. Otherwise a
	// cycle prints when the value has bits in it.
	bool maskHasCycle = (mask & (loCycle1 | loCycle2)) != 0;
	if ((mask & loCycle1) != 0 || (!maskHasCycle && (value & loCycle1) != 0))
	{
		count += Separator(count);
		if (p != nullptr)
			count += GfxDisasmEmitFormatted("%s", p->name);
		else
			count += GfxFormatBlender(flags, 1);
	}
	if ((mask & loCycle2) != 0 || (!maskHasCycle && (value & loCycle2) != 0))
	{
		count += Separator(count);
		if (q != nullptr)
			count += GfxDisasmEmitFormatted("%s", q->name);
		else
			count += GfxFormatBlender(flags, 2);
	}
	return count;
}

// The selectors are read at cycle-1 positions 30, 26, 22 and 18. Shifting left by 2 moves cycle-2
// bits 28-29 up to 30-31, so a 1 there reads colorP[1], "G_BL_CLR_MEM".
int GfxFormatBlender(uint32_t value, int cycle)
{
	static const char* const colorP[] = {"G_BL_CLR_IN", "G_BL_CLR_MEM", "G_BL_CLR_BL", "G_BL_CLR_FOG"};
	static const char* const alphaA[] = {"G_BL_A_IN", "G_BL_A_FOG", "G_BL_A_SHADE", "G_BL_0"};
	static const char* const alphaB[] = {"G_BL_1MA", "G_BL_A_MEM", "G_BL_1", "G_BL_0"};

	// The cycle-2 fields lie 2 bits below the cycle-1 fields.
	if (cycle == 2)
		value <<= 2;
	int count = GfxDisasmEmitFormatted("GBL_c%i(", cycle);
	count += GfxDisasmEmitText(colorP[(value >> 30) & 3]);
	count += GfxDisasmEmitText(", ");
	count += GfxDisasmEmitText(alphaA[(value >> 26) & 3]);
	count += GfxDisasmEmitText(", ");
	count += GfxDisasmEmitText(colorP[(value >> 22) & 3]);
	count += GfxDisasmEmitText(", ");
	count += GfxDisasmEmitText(alphaB[(value >> 18) & 3]);
	count += GfxDisasmEmitText(")");
	return count;
}

// AA_EN opens with no separator, and each later flag is separated by the running count. The
// coverage and depth-mode parts always print, and the depth-mode names carry their own " | ".
// Example: flags 0 gives "CVG_DST_CLAMP | ZMODE_OPA".
int GfxFormatRenderModeFlags(uint32_t flags)
{
	static const struct
	{
		uint32_t bit;
		const char* name;
	} leading[] = {{0x10, "Z_CMP"}, {0x20, "Z_UPD"}, {0x40, "IM_RD"}, {0x80, "CLR_ON_CVG"}};
	static const char* const coverage[] = {"CVG_DST_CLAMP", "CVG_DST_WRAP", "CVG_DST_FULL", "CVG_DST_SAVE"};
	static const char* const depthMode[] = {" | ZMODE_OPA", " | ZMODE_INTER", " | ZMODE_XLU", " | ZMODE_DEC"};

	int count = 0;
	if ((flags & 0x8) != 0)
		count += GfxDisasmEmitText("AA_EN");
	for (const auto& flag : leading)
	{
		if ((flags & flag.bit) != 0)
		{
			count += Separator(count);
			count += GfxDisasmEmitText(flag.name);
		}
	}
	count += Separator(count);
	count += GfxDisasmEmitText(coverage[(flags >> 8) & 3]);
	count += GfxDisasmEmitText(depthMode[(flags >> 10) & 3]);
	if ((flags & 0x1000) != 0)
		count += GfxDisasmEmitText(" | CVG_X_ALPHA");
	if ((flags & 0x2000) != 0)
		count += GfxDisasmEmitText(" | ALPHA_CVG_SEL");
	if ((flags & 0x4000) != 0)
		count += GfxDisasmEmitText(" | FORCE_BL");
	return count;
}
