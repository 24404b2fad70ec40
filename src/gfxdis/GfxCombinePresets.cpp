// Combine presets. Several rows share their inputs; the lookup returns the
// first, so the earlier name wins.

#include "gfxdis/GfxCombinePresets.h"

// Rows are in the order GfxFindCombinePreset scans them, and each row's inputs follow the header's
// slot order. Colour slots that select zero hold 31, the value the lookup normalises to. Rows
// repeat, so some names can never be returned. For example, G_CC_MODULATEI and G_CC_MODULATERGB
// both hold {1, 31, 4, 31, 7, 7, 7, 4}, and only row 0 is ever found for them.
const GfxCombinePreset GfxCombinePresetTable[GfxCombinePresetCount] =
{
	{{1, 31, 4, 31, 7, 7, 7, 4}, "G_CC_MODULATEI"},
	{{1, 31, 4, 31, 1, 7, 4, 7}, "G_CC_MODULATEIA"},
	{{1, 31, 4, 31, 7, 7, 7, 1}, "G_CC_MODULATEIDECALA"},
	{{1, 31, 4, 31, 7, 7, 7, 4}, "G_CC_MODULATERGB"},
	{{1, 31, 4, 31, 1, 7, 4, 7}, "G_CC_MODULATERGBA"},
	{{1, 31, 4, 31, 7, 7, 7, 1}, "G_CC_MODULATERGBDECALA"},
	{{1, 31, 3, 31, 7, 7, 7, 3}, "G_CC_MODULATEI_PRIM"},
	{{1, 31, 3, 31, 1, 7, 3, 7}, "G_CC_MODULATEIA_PRIM"},
	{{1, 31, 3, 31, 7, 7, 7, 1}, "G_CC_MODULATEIDECALA_PRIM"},
	{{1, 31, 3, 31, 7, 7, 7, 3}, "G_CC_MODULATERGB_PRIM"},
	{{1, 31, 3, 31, 1, 7, 3, 7}, "G_CC_MODULATERGBA_PRIM"},
	{{1, 31, 3, 31, 7, 7, 7, 1}, "G_CC_MODULATERGBDECALA_PRIM"},
	{{31, 31, 31, 1, 7, 7, 7, 4}, "G_CC_DECALRGB"},
	{{31, 31, 31, 1, 7, 7, 7, 1}, "G_CC_DECALRGBA"},
	{{5, 4, 1, 4, 7, 7, 7, 4}, "G_CC_BLENDI"},
	{{5, 4, 1, 4, 1, 7, 4, 7}, "G_CC_BLENDIA"},
	{{5, 4, 1, 4, 7, 7, 7, 1}, "G_CC_BLENDIDECALA"},
	{{1, 4, 8, 4, 7, 7, 7, 4}, "G_CC_BLENDRGBA"},
	{{1, 4, 8, 4, 7, 7, 7, 1}, "G_CC_BLENDRGBDECALA"},
	{{5, 31, 1, 4, 7, 7, 7, 4}, "G_CC_REFLECTRGB"},
	{{5, 31, 1, 4, 7, 7, 7, 1}, "G_CC_REFLECTRGBDECALA"},
	{{3, 4, 1, 4, 7, 7, 7, 4}, "G_CC_HILITERGB"},
	{{3, 4, 1, 4, 3, 4, 1, 4}, "G_CC_HILITERGBA"},
	{{3, 4, 1, 4, 7, 7, 7, 1}, "G_CC_HILITERGBDECALA"},
	{{1, 7, 15, 1, 7, 7, 7, 4}, "G_CC_1CYUV2RGB"},
	{{31, 31, 31, 3, 7, 7, 7, 3}, "G_CC_PRIMITIVE"},
	{{31, 31, 31, 4, 7, 7, 7, 4}, "G_CC_SHADE"},
	{{6, 31, 1, 4, 7, 7, 7, 4}, "G_CC_ADDRGB"},
	{{6, 31, 1, 4, 7, 7, 7, 1}, "G_CC_ADDRGBDECALA"},
	{{31, 31, 31, 4, 7, 7, 7, 1}, "G_CC_SHADEDECALA"},
	{{3, 5, 1, 5, 1, 7, 4, 7}, "G_CC_BLENDPE"},
	{{3, 5, 1, 5, 7, 7, 7, 1}, "G_CC_BLENDPEDECALA"},
	{{2, 1, 13, 1, 2, 1, 0, 1}, "G_CC_TRILERP"},
	{{2, 1, 14, 1, 2, 1, 6, 1}, "G_CC_TEMPLERP"},
	{{1, 31, 2, 31, 1, 7, 2, 7}, "G_CC_INTERFERENCE"},
	{{5, 3, 1, 3, 1, 7, 4, 7}, "_G_CC_BLENDPE"},
	{{5, 3, 1, 3, 7, 7, 7, 1}, "_G_CC_BLENDPEDECALA"},
	{{3, 1, 13, 1, 3, 1, 0, 1}, "_G_CC_SPARSEST"},
	{{3, 4, 1, 4, 7, 7, 7, 4}, "_G_CC_TWOCOLORTEX"},
	{{0, 31, 4, 31, 7, 7, 7, 4}, "G_CC_MODULATEI2"},
	{{0, 31, 4, 31, 0, 7, 4, 7}, "G_CC_MODULATEIA2"},
	{{0, 31, 4, 31, 7, 7, 7, 4}, "G_CC_MODULATERGB2"},
	{{0, 31, 4, 31, 0, 7, 4, 7}, "G_CC_MODULATERGBA2"},
	{{0, 31, 3, 31, 7, 7, 7, 3}, "G_CC_MODULATEI_PRIM2"},
	{{0, 31, 3, 31, 0, 7, 3, 7}, "G_CC_MODULATEIA_PRIM2"},
	{{0, 31, 3, 31, 7, 7, 7, 3}, "G_CC_MODULATERGB_PRIM2"},
	{{0, 31, 3, 31, 0, 7, 3, 7}, "G_CC_MODULATERGBA_PRIM2"},
	{{31, 31, 31, 0, 7, 7, 7, 4}, "G_CC_DECALRGB2"},
	{{5, 4, 0, 4, 7, 7, 7, 4}, "G_CC_BLENDI2"},
	{{5, 4, 0, 4, 0, 7, 4, 7}, "G_CC_BLENDIA2"},
	{{5, 0, 1, 0, 7, 7, 7, 4}, "G_CC_HILITERGB2"},
	{{5, 0, 1, 0, 5, 0, 1, 0}, "G_CC_HILITERGBA2"},
	{{5, 0, 1, 0, 7, 7, 7, 1}, "G_CC_HILITERGBDECALA2"},
	{{5, 0, 1, 0, 7, 7, 7, 0}, "G_CC_HILITERGBPASSA2"},
	{{1, 6, 6, 31, 7, 7, 7, 7}, "G_CC_CHROMA_KEY2"},
	{{2, 7, 15, 2, 7, 7, 7, 7}, "G_CC_YUV2RGB"},
	{{31, 31, 31, 0, 7, 7, 7, 0}, "G_CC_PASS2"},
};

// Scans the table top to bottom after normalising a copy of the colour inputs, and returns the
// index of the first equal row. For example, {1, 9, 4, 12, 7, 7, 7, 4} becomes {1, 31, 4, 31, 7,
// 7, 7, 4} because 9 > 7 and 12 > 6, and it matches row 0 rather than row 3.
int GfxFindCombinePreset(const int32_t inputs[GfxCombineInputCount])
{
	// Selectors past the last real input of their slot all mean zero, which
	// the table writes as 31.
	constexpr int32_t zero = 31;
	// Working copy, so normalising never writes through the caller's pointer.
	int32_t key[GfxCombineInputCount];
	for (int i = 0; i < GfxCombineInputCount; i++)
		key[i] = inputs[i];
	// Each colour slot has its own last real selector: 7 for a and b, 15 for c and 6 for d. Alpha
	// slots 4 to 7 are compared unchanged.
	if (key[0] > 7)
		key[0] = zero;
	if (key[1] > 7)
		key[1] = zero;
	if (key[2] > 15)
		key[2] = zero;
	if (key[3] > 6)
		key[3] = zero;

	// Linear search over every row. The cost is at most 57 × 8 comparisons.
	for (int row = 0; row < GfxCombinePresetCount; row++)
	{
		bool equal = true;
		// The loop condition stops comparing at the first slot that differs.
		for (int i = 0; i < GfxCombineInputCount && equal; i++)
			equal = GfxCombinePresetTable[row].inputs[i] == key[i];
		if (equal)
			return row;
	}
	// No row matched, including when only the alpha inputs differ from every row.
	return -1;
}
