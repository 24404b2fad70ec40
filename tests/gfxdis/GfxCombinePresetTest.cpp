// Every named combiner setting, through G_SETCOMBINE commands encoded by
// hand: each prints as its preset name, or as the earlier preset with the
// same inputs.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GfxFormatHarness.h"
#include "gfxdis/GfxCombinePresets.h"

namespace
{
// One named preset with its eight inputs. printedAs differs from name where an earlier row has
// identical inputs, because the disassembler prints the first match; for example G_CC_MODULATERGB
// prints as G_CC_MODULATEI.
struct PresetCase
{
	const char* name;
	// Colour a, b, c, d, alpha a, b, c, d; 31 is the constant zero input.
	int32_t inputs[8];
	const char* printedAs;
};

// Rows follow the preset table's order, because GfxFindCombinePreset returns the row index. The
// lookup test below relies on index 0 being G_CC_MODULATEI, 12 G_CC_DECALRGB and 25
// G_CC_PRIMITIVE.
const PresetCase presets[] = {
	{"G_CC_MODULATEI", {1, 31, 4, 31, 7, 7, 7, 4}, "G_CC_MODULATEI"},
	{"G_CC_MODULATEIA", {1, 31, 4, 31, 1, 7, 4, 7}, "G_CC_MODULATEIA"},
	{"G_CC_MODULATEIDECALA", {1, 31, 4, 31, 7, 7, 7, 1}, "G_CC_MODULATEIDECALA"},
	{"G_CC_MODULATERGB", {1, 31, 4, 31, 7, 7, 7, 4}, "G_CC_MODULATEI"},
	{"G_CC_MODULATERGBA", {1, 31, 4, 31, 1, 7, 4, 7}, "G_CC_MODULATEIA"},
	{"G_CC_MODULATERGBDECALA", {1, 31, 4, 31, 7, 7, 7, 1}, "G_CC_MODULATEIDECALA"},
	{"G_CC_MODULATEI_PRIM", {1, 31, 3, 31, 7, 7, 7, 3}, "G_CC_MODULATEI_PRIM"},
	{"G_CC_MODULATEIA_PRIM", {1, 31, 3, 31, 1, 7, 3, 7}, "G_CC_MODULATEIA_PRIM"},
	{"G_CC_MODULATEIDECALA_PRIM", {1, 31, 3, 31, 7, 7, 7, 1}, "G_CC_MODULATEIDECALA_PRIM"},
	{"G_CC_MODULATERGB_PRIM", {1, 31, 3, 31, 7, 7, 7, 3}, "G_CC_MODULATEI_PRIM"},
	{"G_CC_MODULATERGBA_PRIM", {1, 31, 3, 31, 1, 7, 3, 7}, "G_CC_MODULATEIA_PRIM"},
	{"G_CC_MODULATERGBDECALA_PRIM", {1, 31, 3, 31, 7, 7, 7, 1}, "G_CC_MODULATEIDECALA_PRIM"},
	{"G_CC_DECALRGB", {31, 31, 31, 1, 7, 7, 7, 4}, "G_CC_DECALRGB"},
	{"G_CC_DECALRGBA", {31, 31, 31, 1, 7, 7, 7, 1}, "G_CC_DECALRGBA"},
	{"G_CC_BLENDI", {5, 4, 1, 4, 7, 7, 7, 4}, "G_CC_BLENDI"},
	{"G_CC_BLENDIA", {5, 4, 1, 4, 1, 7, 4, 7}, "G_CC_BLENDIA"},
	{"G_CC_BLENDIDECALA", {5, 4, 1, 4, 7, 7, 7, 1}, "G_CC_BLENDIDECALA"},
	{"G_CC_BLENDRGBA", {1, 4, 8, 4, 7, 7, 7, 4}, "G_CC_BLENDRGBA"},
	{"G_CC_BLENDRGBDECALA", {1, 4, 8, 4, 7, 7, 7, 1}, "G_CC_BLENDRGBDECALA"},
	{"G_CC_REFLECTRGB", {5, 31, 1, 4, 7, 7, 7, 4}, "G_CC_REFLECTRGB"},
	{"G_CC_REFLECTRGBDECALA", {5, 31, 1, 4, 7, 7, 7, 1}, "G_CC_REFLECTRGBDECALA"},
	{"G_CC_HILITERGB", {3, 4, 1, 4, 7, 7, 7, 4}, "G_CC_HILITERGB"},
	{"G_CC_HILITERGBA", {3, 4, 1, 4, 3, 4, 1, 4}, "G_CC_HILITERGBA"},
	{"G_CC_HILITERGBDECALA", {3, 4, 1, 4, 7, 7, 7, 1}, "G_CC_HILITERGBDECALA"},
	{"G_CC_1CYUV2RGB", {1, 7, 15, 1, 7, 7, 7, 4}, "G_CC_1CYUV2RGB"},
	{"G_CC_PRIMITIVE", {31, 31, 31, 3, 7, 7, 7, 3}, "G_CC_PRIMITIVE"},
	{"G_CC_SHADE", {31, 31, 31, 4, 7, 7, 7, 4}, "G_CC_SHADE"},
	{"G_CC_ADDRGB", {6, 31, 1, 4, 7, 7, 7, 4}, "G_CC_ADDRGB"},
	{"G_CC_ADDRGBDECALA", {6, 31, 1, 4, 7, 7, 7, 1}, "G_CC_ADDRGBDECALA"},
	{"G_CC_SHADEDECALA", {31, 31, 31, 4, 7, 7, 7, 1}, "G_CC_SHADEDECALA"},
	{"G_CC_BLENDPE", {3, 5, 1, 5, 1, 7, 4, 7}, "G_CC_BLENDPE"},
	{"G_CC_BLENDPEDECALA", {3, 5, 1, 5, 7, 7, 7, 1}, "G_CC_BLENDPEDECALA"},
	{"G_CC_TRILERP", {2, 1, 13, 1, 2, 1, 0, 1}, "G_CC_TRILERP"},
	{"G_CC_TEMPLERP", {2, 1, 14, 1, 2, 1, 6, 1}, "G_CC_TEMPLERP"},
	{"G_CC_INTERFERENCE", {1, 31, 2, 31, 1, 7, 2, 7}, "G_CC_INTERFERENCE"},
	{"_G_CC_BLENDPE", {5, 3, 1, 3, 1, 7, 4, 7}, "_G_CC_BLENDPE"},
	{"_G_CC_BLENDPEDECALA", {5, 3, 1, 3, 7, 7, 7, 1}, "_G_CC_BLENDPEDECALA"},
	{"_G_CC_SPARSEST", {3, 1, 13, 1, 3, 1, 0, 1}, "_G_CC_SPARSEST"},
	{"_G_CC_TWOCOLORTEX", {3, 4, 1, 4, 7, 7, 7, 4}, "G_CC_HILITERGB"},
	{"G_CC_MODULATEI2", {0, 31, 4, 31, 7, 7, 7, 4}, "G_CC_MODULATEI2"},
	{"G_CC_MODULATEIA2", {0, 31, 4, 31, 0, 7, 4, 7}, "G_CC_MODULATEIA2"},
	{"G_CC_MODULATERGB2", {0, 31, 4, 31, 7, 7, 7, 4}, "G_CC_MODULATEI2"},
	{"G_CC_MODULATERGBA2", {0, 31, 4, 31, 0, 7, 4, 7}, "G_CC_MODULATEIA2"},
	{"G_CC_MODULATEI_PRIM2", {0, 31, 3, 31, 7, 7, 7, 3}, "G_CC_MODULATEI_PRIM2"},
	{"G_CC_MODULATEIA_PRIM2", {0, 31, 3, 31, 0, 7, 3, 7}, "G_CC_MODULATEIA_PRIM2"},
	{"G_CC_MODULATERGB_PRIM2", {0, 31, 3, 31, 7, 7, 7, 3}, "G_CC_MODULATEI_PRIM2"},
	{"G_CC_MODULATERGBA_PRIM2", {0, 31, 3, 31, 0, 7, 3, 7}, "G_CC_MODULATEIA_PRIM2"},
	{"G_CC_DECALRGB2", {31, 31, 31, 0, 7, 7, 7, 4}, "G_CC_DECALRGB2"},
	{"G_CC_BLENDI2", {5, 4, 0, 4, 7, 7, 7, 4}, "G_CC_BLENDI2"},
	{"G_CC_BLENDIA2", {5, 4, 0, 4, 0, 7, 4, 7}, "G_CC_BLENDIA2"},
	{"G_CC_HILITERGB2", {5, 0, 1, 0, 7, 7, 7, 4}, "G_CC_HILITERGB2"},
	{"G_CC_HILITERGBA2", {5, 0, 1, 0, 5, 0, 1, 0}, "G_CC_HILITERGBA2"},
	{"G_CC_HILITERGBDECALA2", {5, 0, 1, 0, 7, 7, 7, 1}, "G_CC_HILITERGBDECALA2"},
	{"G_CC_HILITERGBPASSA2", {5, 0, 1, 0, 7, 7, 7, 0}, "G_CC_HILITERGBPASSA2"},
	{"G_CC_CHROMA_KEY2", {1, 6, 6, 31, 7, 7, 7, 7}, "G_CC_CHROMA_KEY2"},
	{"G_CC_YUV2RGB", {2, 7, 15, 2, 7, 7, 7, 7}, "G_CC_YUV2RGB"},
	{"G_CC_PASS2", {31, 31, 31, 0, 7, 7, 7, 0}, "G_CC_PASS2"},
};

// Zero inputs go into their fields as the field's largest value, which the
// lookup must read as zero too.
uint32_t Field(int32_t input, uint32_t zero)
{
	// The zero input 31 is replaced by the field's all-ones value: 15 for the 4-bit colour a and b
	// fields, 31 for the 5-bit colour c field, and 7 for 3-bit fields.
	return input == 31 ? zero : static_cast<uint32_t>(input);
}

// Packs two cycles into one G_SETCOMBINE word with 0xFC in the top byte. For example, c0 =
// MODULATEI with c1 = PASS2 gives hi = 0xFC000000 | 1<<20 | 4<<15 | 7<<12 | 7<<9 | 15<<5 | 31 =
// 0xFC127FFF. The b and d inputs of both cycles go in lo.
uint64_t SetCombine(const int32_t (&c0)[8], const int32_t (&c1)[8])
{
	uint32_t hi = 0xFC000000u | Field(c0[0], 15) << 20 | Field(c0[2], 31) << 15 | Field(c0[4], 7) << 12 |
	              Field(c0[6], 7) << 9 | Field(c1[0], 15) << 5 | Field(c1[2], 31);
	uint32_t lo = Field(c0[1], 15) << 28 | Field(c1[1], 15) << 24 | Field(c1[4], 7) << 21 | Field(c1[6], 7) << 18 |
	              Field(c0[3], 7) << 15 | Field(c0[5], 7) << 12 | Field(c0[7], 7) << 9 | Field(c1[3], 7) << 6 |
	              Field(c1[5], 7) << 3 | Field(c1[7], 7);
	return static_cast<uint64_t>(hi) << 32 | lo;
}

TEST(GfxCombinePresets, EveryPresetPrintsByName)
{
	// 57 rows, so index 56 (G_CC_PASS2) is the last one and 57 is past the end, matching the
	// CombinePreset checks in the argument tests.
	constexpr int count = sizeof(presets) / sizeof(presets[0]);
	// Fails the build if the table and the library's preset count ever differ, so no preset can go
	// untested.
	static_assert(count == GfxCombinePresetCount);
	// Row i is paired with row count-1-i, so each preset appears once in each cycle; the middle
	// row, 28, is paired with itself.
	for (int i = 0; i < count; i++)
	{
		const PresetCase& first = presets[i];
		const PresetCase& second = presets[count - 1 - i];
		// The disassembler prints both cycles by preset name inside a single gsDPSetCombineMode
		// call, ending with a newline.
		std::string expected = std::string("gsDPSetCombineMode(") + first.printedAs + ", " + second.printedAs + ")\n";
		EXPECT_EQ(gfxtest::Disassemble({SetCombine(first.inputs, second.inputs)}), expected) << first.name;
	}
}

TEST(GfxCombinePresets, LookupNormalisesZeroInputsAndKeepsTheCallersValues)
{
	int32_t modulate[8] = {1, 31, 4, 31, 7, 7, 7, 4};
	// An exact match on the first row returns index 0.
	EXPECT_EQ(GfxFindCombinePreset(modulate), 0);

	// A colour b of 12 and a colour d of 7 are both read as the zero input, so this matches
	// G_CC_MODULATEI. The two checks after it show the lookup compares normalised copies and
	// leaves the caller's array as given.
	int32_t wide[8] = {1, 12, 4, 7, 7, 7, 7, 4};
	EXPECT_EQ(GfxFindCombinePreset(wide), 0);
	EXPECT_EQ(wide[1], 12);
	EXPECT_EQ(wide[3], 7);

	// A colour a of 12 counts as zero, so the inputs become {31, 31, 31, 1} and match row 12.
	int32_t colourA[8] = {12, 31, 31, 1, 7, 7, 7, 4};
	EXPECT_EQ(GfxFindCombinePreset(colourA), 12);  // G_CC_DECALRGB

	// A colour c of 16 counts as zero, which leaves only d = 3 (primitive) and matches row 25.
	int32_t colourC[8] = {31, 31, 16, 3, 7, 7, 7, 3};
	EXPECT_EQ(GfxFindCombinePreset(colourC), 25);  // G_CC_PRIMITIVE

	// Alpha inputs are compared as they are.
	int32_t alpha[8] = {1, 31, 4, 31, 7, 7, 7, 12};
	// Alpha d = 12 is not normalised to zero, so no row matches and the lookup returns -1.
	EXPECT_EQ(GfxFindCombinePreset(alpha), -1);
}
}  // namespace
