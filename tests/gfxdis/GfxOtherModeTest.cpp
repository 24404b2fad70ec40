// Othermode, render-mode and blender texts, through the argument types that
// print them and through whole commands.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "GfxFormatHarness.h"
#include "gfxdis/GfxOtherMode.h"

namespace
{
// One table row: the argument type whose format function prints the value, the 32-bit value handed
// to it, and the exact text gfxtest::Format must produce.
struct OtherModeCase
{
	GfxArgType type;
	uint32_t value;
	const char* text;
};

// The high half with every field zero still prints a name for every field, so a zero value never
// gives empty text. The OtherModeHiBits row and the gsDPSetOtherMode command test both reuse it.
const char* const allHighFieldsZero =
	"G_AD_PATTERN | G_CD_MAGICSQ | G_CK_NONE | G_TC_CONV | G_TF_POINT | G_TT_NONE | G_TL_TILE | "
	"G_TD_CLAMP | G_TP_NONE | G_CYC_1CYCLE | G_PM_NPRIMITIVE";

// Bits that no name covers print as a trailing hex term. For example, AlphaDitherBits 0x00000031
// names the 0x30 part G_AD_DISABLE and leaves 0x00000001. A value matching none of the forced
// field's names, such as TextureFilterBits 0x00001000, prints wholly as hex.
const OtherModeCase otherModeCases[] = {
	// High half: the mask forces its field, other fields print when set.
	{GfxArgType::CycleTypeBits, 0x00100000, "G_CYC_2CYCLE"},
	{GfxArgType::CycleTypeBits, 0x00000000, "G_CYC_1CYCLE"},
	{GfxArgType::CycleTypeBits, 0x00302000, "G_TF_BILERP | G_CYC_FILL"},
	{GfxArgType::TextureFilterBits, 0x00001000, "0x00001000"},
	{GfxArgType::TextureLutBits, 0x0000C000, "G_TT_IA16"},
	{GfxArgType::PipelineModeBits, 0x00800000, "G_PM_1PRIMITIVE"},
	{GfxArgType::AlphaDitherBits, 0x00000031, "G_AD_DISABLE | 0x00000001"},
	{GfxArgType::OtherModeHiBits, 0x00000000, allHighFieldsZero},
	{GfxArgType::OtherModeHiBits, 0x00000001,
	 "G_AD_PATTERN | G_CD_MAGICSQ | G_CK_NONE | G_TC_CONV | G_TF_POINT | G_TT_NONE | G_TL_TILE | "
	 "G_TD_CLAMP | G_TP_NONE | G_CYC_1CYCLE | G_PM_NPRIMITIVE | 0x00000001"},
	{GfxArgType::OtherModeHiBits, 0x009B2AC0,
	 "G_AD_PATTERN | G_CD_DISABLE | G_CK_NONE | G_TC_FILTCONV | G_TF_BILERP | G_TT_NONE | G_TL_LOD | "
	 "G_TD_SHARPEN | G_TP_PERSP | G_CYC_2CYCLE | G_PM_1PRIMITIVE"},

	// Low half: preset pairs, blender-only presets and raw flags.
	{GfxArgType::RenderModeCycle1, 0x00552078, "G_RM_AA_ZB_OPA_SURF"},
	{GfxArgType::RenderModeCycle2, 0x00552078, "G_RM_AA_ZB_OPA_SURF2"},
	{GfxArgType::OtherModeLoBits, 0x00552078, "G_AC_NONE | G_ZS_PIXEL | G_RM_AA_ZB_OPA_SURF | G_RM_AA_ZB_OPA_SURF2"},
	{GfxArgType::RenderModeCycle1, 0xC8112078, "G_RM_FOG_SHADE_A"},
	{GfxArgType::RenderModeCycle2, 0xC8112078, "G_RM_AA_ZB_OPA_SURF2"},
	{GfxArgType::RenderModeCycle1, 0xC8112079, "G_AC_THRESHOLD | G_RM_FOG_SHADE_A"},
	{GfxArgType::RenderModeCycle1, 0x5555A078,
	 "AA_EN | Z_CMP | Z_UPD | IM_RD | CVG_DST_CLAMP | ZMODE_OPA | ALPHA_CVG_SEL | "
	 "GBL_c1(G_BL_CLR_MEM, G_BL_A_FOG, G_BL_CLR_MEM, G_BL_A_MEM)"},
	{GfxArgType::RenderModeCycle2, 0x5555A078,
	 "AA_EN | Z_CMP | Z_UPD | IM_RD | CVG_DST_CLAMP | ZMODE_OPA | ALPHA_CVG_SEL | "
	 "GBL_c2(G_BL_CLR_MEM, G_BL_A_FOG, G_BL_CLR_MEM, G_BL_A_MEM)"},
	// A flag beyond the pair's breaks the match: everything prints raw.
	{GfxArgType::OtherModeLoBits, 0x00556078,
	 "G_AC_NONE | G_ZS_PIXEL | AA_EN | Z_CMP | Z_UPD | IM_RD | CVG_DST_CLAMP | ZMODE_OPA | ALPHA_CVG_SEL | "
	 "FORCE_BL | GBL_c1(G_BL_CLR_IN, G_BL_A_IN, G_BL_CLR_MEM, G_BL_A_MEM) | "
	 "GBL_c2(G_BL_CLR_IN, G_BL_A_IN, G_BL_CLR_MEM, G_BL_A_MEM)"},
	// A preset that sets the alpha-compare bits itself.
	{GfxArgType::OtherModeLoBits, 0x0F0A4203, "G_AC_DITHER | G_ZS_PIXEL | G_RM_PCL_SURF | G_RM_PCL_SURF2"},
	{GfxArgType::AlphaCompareBits, 0x00000002, "0x00000002"},
	{GfxArgType::AlphaCompareBits, 0x00000003, "G_AC_DITHER"},
	{GfxArgType::AlphaCompareBits, 0x00000000, "G_AC_NONE"},
	// Without a cycle in the mask, the cycles print when the value has them.
	{GfxArgType::AlphaCompareBits, 0x00552079, "G_AC_THRESHOLD | G_RM_AA_ZB_OPA_SURF | G_RM_AA_ZB_OPA_SURF2"},
	{GfxArgType::DepthSourceBits, 0x00000004, "G_ZS_PRIM"},
	{GfxArgType::DepthSourceBits, 0x00000000, "G_ZS_PIXEL"},
};

// Each row is checked independently. A failure message gives the type as an integer and the value
// in hex, so the failing row can be found in the table.
TEST(GfxOtherMode, ArgumentTypesPrintTheirFields)
{
	for (const OtherModeCase& c : otherModeCases)
		EXPECT_EQ(gfxtest::Format(c.type, c.value), c.text) << "type " << static_cast<int>(c.type) << " value " << std::hex << c.value;
}

// Each printer writes into gfxtest::captured, and Configure clears it first, so every expectation
// sees only the text of the one call before it.
TEST(GfxOtherMode, RenderModeFlagsAndBlenderPrintEveryField)
{
	gfxtest::Configure();
	// A zero value still prints CVG_DST_CLAMP and ZMODE_OPA. The multi-valued coverage-destination
	// and z-mode fields always print a name, while single-bit flags print only when set.
	GfxFormatRenderModeFlags(0);
	EXPECT_EQ(gfxtest::captured, "CVG_DST_CLAMP | ZMODE_OPA");

	gfxtest::Configure();
	GfxFormatRenderModeFlags(0x00011F80);
	EXPECT_EQ(gfxtest::captured, "CLR_ON_CVG | CVG_DST_SAVE | ZMODE_DEC | CVG_X_ALPHA");

	gfxtest::Configure();
	GfxFormatRenderModeFlags(0x00000D08);
	EXPECT_EQ(gfxtest::captured, "AA_EN | CVG_DST_WRAP | ZMODE_DEC");

	gfxtest::Configure();
	// The second argument picks the cycle and with it the GBL_c1 or GBL_c2 wrapper. 0x88880000 for
	// cycle 1 and 0x22220000 for cycle 2 print the same four inputs, so each cycle reads its own
	// bits of the word.
	GfxFormatBlender(0x88880000, 1);
	EXPECT_EQ(gfxtest::captured, "GBL_c1(G_BL_CLR_BL, G_BL_A_SHADE, G_BL_CLR_BL, G_BL_1)");

	gfxtest::Configure();
	GfxFormatBlender(0x22220000, 2);
	EXPECT_EQ(gfxtest::captured, "GBL_c2(G_BL_CLR_BL, G_BL_A_SHADE, G_BL_CLR_BL, G_BL_1)");

	gfxtest::Configure();
	// With every bit set, each of the four inputs reads its highest selector. This pins the names
	// printed at the top of each field's range.
	GfxFormatBlender(0xFFFFFFFF, 1);
	EXPECT_EQ(gfxtest::captured, "GBL_c1(G_BL_CLR_FOG, G_BL_0, G_BL_CLR_FOG, G_BL_0)");
}

// The return value must equal the length of the captured text. Callers that chain printers rely on
// this count.
TEST(GfxOtherMode, PrintersReturnTheCharactersWritten)
{
	gfxtest::Configure();
	int count = GfxFormatOtherModeLo(0x00556078, 0xFFFF0007);
	EXPECT_EQ(count, static_cast<int>(gfxtest::captured.size()));

	gfxtest::Configure();
	count = GfxFormatOtherModeHi(0x00000001, 0x00BFFFF0);
	EXPECT_EQ(count, static_cast<int>(gfxtest::captured.size()));
}

// gfxtest::Disassemble takes whole 64-bit commands and returns each macro's text followed by a
// newline.
TEST(GfxOtherMode, SetOtherModeCommandsPrintTheirNames)
{
	// The render-mode command splits its low word into a cycle-1 and a cycle-2 preset, the same
	// way the RenderModeCycle1 and RenderModeCycle2 rows print 0x00552078.
	EXPECT_EQ(gfxtest::Disassemble({0xE200001C00552078}), "gsDPSetRenderMode(G_RM_AA_ZB_OPA_SURF, G_RM_AA_ZB_OPA_SURF2)\n");
	EXPECT_EQ(gfxtest::Disassemble({0xE3000A0100100000}), "gsDPSetCycleType(G_CYC_2CYCLE)\n");
	// An all-zero set-other-mode command prints every high field by name. Its zero render mode
	// matches the G_RM_NOOP pair for both cycles.
	EXPECT_EQ(gfxtest::Disassemble({0xEF00000000000000}),
	          std::string("gsDPSetOtherMode(") + allHighFieldsZero + ", G_AC_NONE | G_ZS_PIXEL | G_RM_NOOP | G_RM_NOOP2)\n");
}
}  // namespace
