// Every opcode, and every rule that splits one opcode into several macros,
// decoded from a hand-encoded command and printed with the default options.

#include <gtest/gtest.h>

#include "GfxRunHarness.h"
#include "gfxdis/GfxDecoders.h"

namespace
{

// One row of the table. A row names a hand-encoded command, the options to run it with, and the
// one line of text it must print.
struct DecodeCase
{
	// Label streamed after each failed expectation, so a failure names its row. The parameterised
	// test names instances by index, so this label is how a failing row is found.
	const char* what;
	// Whole 64-bit command, high word first. Its top byte is the opcode, which the coverage test
	// reads with a shift of 56.
	uint64_t command;
	// True adds GfxDisasmOption::ExtendedMacros to the run. Several commands appear twice, once
	// with each setting. With it off, a macro that only exists in extended form prints as the raw
	// pair "(Gfx){hi, lo}" instead, as the G_BRANCH_Z and G_TEXRECT rows show.
	bool extended;
	// Null: the command is rejected, nothing prints and the run returns -1.
	const char* text;
};

// Rows with a null text expect a rejection; all others expect exactly one printed line. A rejected
// row usually changes one field of a good row just above it, so the two rows bracket the rule. For
// example, "G_MODIFYVTX" holds 0x000A and prints vertex 5, while its rejected neighbour holds the
// odd value 0x000B. Every opcode from 0x00 to 0x08 and from 0xD3 up needs at least one row here,
// or the coverage test fails.
const DecodeCase decodeCases[] =
{
	// Opcodes with one macro each.
	{"G_VTX", 0x0102004006000000, false, "gsSPVertex(0x06000000, 32, 0)"},
	{"G_VTX, range ending at 3", 0x0100300606000000, false, "gsSPVertex(0x06000000, 3, 0)"},
	{"G_MODIFYVTX", 0x0214000A12345678, false, "gsSPModifyVertex(5, G_MWO_POINT_ST, 0x12345678)"},
	{"G_MODIFYVTX, odd vertex field", 0x0214000B12345678, false, nullptr},
	{"G_CULLDL", 0x0300000000000014, false, "gsSPCullDisplayList(0, 10)"},
	{"G_CULLDL, odd field", 0x0300000100000014, false, nullptr},
	{"G_BRANCH_Z", 0x0400F006FFFFFFF0, true, "gsBranchZ(3, -0x00000010)"},
	{"G_BRANCH_Z, extended off", 0x0400F006FFFFFFF0, false, "(Gfx){0x0400F006, 0xFFFFFFF0}"},
	{"G_BRANCH_Z, vertex fields disagree", 0x0400E006FFFFFFF0, true, nullptr},
	{"G_TRI1", 0x0502040600000000, false, "gsSP1Triangle(1, 2, 3, 0)"},
	{"G_TRI1, odd vertex field", 0x0503040600000000, false, nullptr},
	{"G_TRI2", 0x0600020400060402, false, "gsSP2Triangles(0, 1, 2, 0, 3, 2, 1, 0)"},
	{"G_TRI2, odd field in the second triangle", 0x0600020400060403, false, nullptr},
	{"G_QUAD", 0x0700020400000406, false, "gsSP1Quadrangle(0, 1, 2, 3, 0)"},
	{"G_QUAD, triangles not sharing a vertex", 0x0700020400020406, false, nullptr},
	{"G_SPECIAL_3", 0xD3123456ABCDEF01, true, "gsSpecial3(0x00123456, 0xABCDEF01)"},
	{"G_SPECIAL_2", 0xD4123456ABCDEF01, true, "gsSpecial2(0x00123456, 0xABCDEF01)"},
	{"G_SPECIAL_1", 0xD5123456ABCDEF01, true, "gsSpecial1(0x00123456, 0xABCDEF01)"},
	{"G_SPECIAL_1, extended off", 0xD5123456ABCDEF01, false, "(Gfx){0xD5123456, 0xABCDEF01}"},
	{"G_TEXTURE", 0xD7000002FFFFFFFF, false, "gsSPTexture(0xFFFF, 0xFFFF, 0, G_TX_RENDERTILE, G_ON)"},
	{"G_MTX", 0xDA3800030D000000, false,
	 "gsSPMatrix(0x0D000000, G_MTX_NOPUSH | G_MTX_LOAD | G_MTX_MODELVIEW)"},
	{"G_MTX, wrong length", 0xDA3000030D000000, false, nullptr},
	{"G_LOAD_UCODE", 0xDD0007FF04001000, false, "gsLoadUcode(0x04001000, 0x0800)"},
	{"G_ENDDL", 0xDF00000000000000, false, "gsSPEndDisplayList()"},
	{"G_SPNOOP", 0xE000000000000000, false, "gsSPNoOp()"},
	{"G_RDPHALF_1", 0xE100000012345678, true, "gsDPHalf1(0x12345678)"},
	{"G_RDPHALF_1, extended off", 0xE100000012345678, false, "(Gfx){0xE1000000, 0x12345678}"},
	{"G_TEXRECT", 0xE40F00F001004010, true, "gsTexRect(0x0004, 0x0010, 0x00F0, 0x00F0, 1)"},
	{"G_TEXRECT, extended off", 0xE40F00F001004010, false, "(Gfx){0xE40F00F0, 0x01004010}"},
	{"G_TEXRECTFLIP", 0xE50F00F001004010, true, "gsTexRectFlip(0x0004, 0x0010, 0x00F0, 0x00F0, 1)"},
	{"G_RDPLOADSYNC", 0xE600000000000000, false, "gsDPLoadSync()"},
	{"G_RDPPIPESYNC", 0xE700000000000000, false, "gsDPPipeSync()"},
	{"G_RDPTILESYNC", 0xE800000000000000, false, "gsDPTileSync()"},
	{"G_RDPFULLSYNC", 0xE900000000000000, false, "gsDPFullSync()"},
	{"G_SETKEYGB", 0xEA010FFF11223344, false, "gsDPSetKeyGB(0x00000011, 0x22, 0x0010, 0x00000033, 0x44, -0x0001)"},
	{"G_SETKEYR", 0xEB0000000FFF1234, false, "gsDPSetKeyR(0x00000012, 0x34, -0x0001)"},
	{"G_SETCONVERT", 0xEC15FD5D3B78E42A, false, "gsDPSetConvert(G_CV_K0, G_CV_K1, G_CV_K2, G_CV_K3, G_CV_K4, G_CV_K5)"},
	{"G_SETPRIMDEPTH", 0xEE000000FFFF0001, false, "gsDPSetPrimDepth(-1, 1)"},
	{"G_RDPSETOTHERMODE", 0xEF00000000000000, false,
	 "gsDPSetOtherMode(G_AD_PATTERN | G_CD_MAGICSQ | G_CK_NONE | G_TC_CONV | G_TF_POINT | G_TT_NONE | G_TL_TILE | "
	 "G_TD_CLAMP | G_TP_NONE | G_CYC_1CYCLE | G_PM_NPRIMITIVE, G_AC_NONE | G_ZS_PIXEL | G_RM_NOOP | G_RM_NOOP2)"},
	{"G_LOADTLUT", 0xF00000000703C000, false, "gsDPLoadTLUTCmd(G_TX_LOADTILE, 15)"},
	{"G_RDPHALF_2", 0xF100000012345678, true, "gsDPHalf2(0x12345678)"},
	{"G_SETTILESIZE", 0xF20000000007C07C, false, "gsDPSetTileSize(G_TX_RENDERTILE, 0, 0, 0x007C, 0x007C)"},
	{"G_LOADBLOCK, largest block", 0xF3000000077FF800, false, "gsDPLoadBlock(G_TX_LOADTILE, 0, 0, 2047, 2048)"},
	{"G_LOADBLOCK, block too large", 0xF300000007800000, false, nullptr},
	{"G_LOADTILE", 0xF40000000707C07C, false, "gsDPLoadTile(G_TX_LOADTILE, 0, 0, 0x007C, 0x007C)"},
	{"G_SETTILE", 0xF510000007000000, false,
	 "gsDPSetTile(G_IM_FMT_RGBA, G_IM_SIZ_16b, 0, 0x0000, G_TX_LOADTILE, 0, G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMASK, "
	 "G_TX_NOLOD, G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMASK, G_TX_NOLOD)"},
	{"G_FILLRECT", 0xF64FC3BC00000000, false, "gsDPFillRectangle(0, 0, 319, 239)"},
	{"G_SETFILLCOLOR", 0xF7000000FFFCFFFC, false, "gsDPSetFillColor(0xFFFCFFFC)"},
	{"G_SETFOGCOLOR", 0xF8000000FF8000FF, false, "gsDPSetFogColor(0xFF, 0x80, 0x00, 0xFF)"},
	{"G_SETBLENDCOLOR", 0xF900000001020304, false, "gsDPSetBlendColor(0x01, 0x02, 0x03, 0x04)"},
	{"G_SETPRIMCOLOR", 0xFA00804011223344, false, "gsDPSetPrimColor(0x80, 0x40, 0x11, 0x22, 0x33, 0x44)"},
	{"G_SETENVCOLOR", 0xFB000000AABBCCDD, false, "gsDPSetEnvColor(0xAA, 0xBB, 0xCC, 0xDD)"},
	{"G_SETTIMG", 0xFD10000006000000, false, "gsDPSetTextureImage(G_IM_FMT_RGBA, G_IM_SIZ_16b, 1, 0x06000000)"},
	{"G_SETZIMG", 0xFE0000000F000000, false, "gsDPSetDepthImage(0x0F000000)"},
	{"G_SETCIMG", 0xFF10013F0F000000, false, "gsDPSetColorImage(G_IM_FMT_RGBA, G_IM_SIZ_16b, 320, 0x0F000000)"},
	{"no decoder for 0x09", 0x0900000000000000, false, nullptr},
	{"no decoder for 0xC0", 0xC000000012345678, true, nullptr},

	// G_NOOP: a tag makes the tagged form.
	{"G_NOOP without tag", 0x0000000000000000, false, "gsDPNoOp()"},
	{"G_NOOP with tag", 0x0000000012345678, false, "gsDPNoOpTag(0x12345678)"},

	// G_LINE3D: a width makes the wide form.
	{"G_LINE3D", 0x0800020000000000, false, "gsSPLine3D(0, 1, 0)"},
	{"G_LINE3D with width", 0x0800020300000000, false, "gsSPLineW3D(0, 1, 3, 0)"},
	{"G_LINE3D, odd vertex field", 0x0800030000000000, false, nullptr},

	// G_DMA_IO: the direction bit.
	{"G_DMA_IO read", 0xD600200712345678, false, "gsSPDmaRead(0x0008, 0x12345678, 0x0008)"},
	{"G_DMA_IO write", 0xD680000712345678, false, "gsSPDmaWrite(0x0000, 0x12345678, 0x0008)"},

	// G_POPMTX: one matrix, several, or an impossible command.
	{"G_POPMTX one", 0xD838000200000040, false, "gsSPPopMatrix(G_MTX_MODELVIEW)"},
	{"G_POPMTX two", 0xD838000200000080, false, "gsSPPopMatrixN(G_MTX_MODELVIEW, 2)"},
	{"G_POPMTX, not a whole matrix", 0xD838000200000041, false, nullptr},
	{"G_POPMTX, wrong index", 0xD838000300000040, false, nullptr},

	// G_GEOMETRYMODE: set, clear, load or both.
	{"G_GEOMETRYMODE set", 0xD9FFFFFF00000004, false, "gsSPSetGeometryMode(G_SHADE)"},
	{"G_GEOMETRYMODE clear", 0xD9FFFFFA00000000, false, "gsSPClearGeometryMode(G_ZBUFFER | G_SHADE)"},
	{"G_GEOMETRYMODE clear everything", 0xD900000000000000, false,
	 "gsSPClearGeometryMode(G_ZBUFFER | G_SHADE | G_CULL_BOTH | G_FOG | G_LIGHTING | G_TEXTURE_GEN | "
	 "G_TEXTURE_GEN_LINEAR | G_LOD | G_SHADING_SMOOTH | G_CLIPPING | 0x0040F9FA)"},
	{"G_GEOMETRYMODE load", 0xD900000000000605, false, "gsSPLoadGeometryMode(G_ZBUFFER | G_SHADE | G_CULL_BOTH)"},
	{"G_GEOMETRYMODE clear and set", 0xD9FFFFFA00000004, false, "gsSPGeometryMode(G_ZBUFFER | G_SHADE, G_SHADE)"},
	{"G_GEOMETRYMODE nothing", 0xD9FFFFFF00000000, false, "gsSPGeometryMode(0, 0)"},

	// G_MOVEWORD: fog, perspective, segment, light count, or the raw form.
	{"fog position near the far plane", 0xDB0800007D008400, false, "gsSPFogPosition(996, 1000)"},
	{"fog position", 0xDB0800000500FC00, false, "gsSPFogPosition(900, 1000)"},
	{"fog position without offset", 0xDB08000001000000, false, "gsSPFogPosition(500, 1000)"},
	{"fog minimum beyond 1000", 0xDB0800000100FC00, false, "gsSPFogFactor(256, -1024)"},
	{"fog maximum beyond 1000", 0xDB08000000800000, false, "gsSPFogFactor(128, 0)"},
	{"fog without multiplier", 0xDB08000000000000, false, "gsSPFogFactor(0, 0)"},
	{"fog product beyond 32 bits", 0xDB08000000018000, false, "gsSPFogFactor(1, -32768)"},
	{"fog with a negative multiplier", 0xDB080000FF800000, false, "gsSPFogFactor(-128, 0)"},
	{"perspective normalisation", 0xDB0E00000000FFFF, false, "gsSPPerspNormalize(0xFFFF)"},
	{"segment", 0xDB06001800100000, false, "gsSPSegment(0x06, 0x00100000)"},
	{"segment, offset not a word", 0xDB06001900100000, false, nullptr},
	{"light count", 0xDB02000000000018, false, "gsSPNumLights(1)"},
	{"light count, not whole lights", 0xDB02000000000010, false, nullptr},
	{"light count of zero", 0xDB02000000000000, false, nullptr},
	{"moveword to a light colour", 0xDB0A003012345678, false, "gsMoveWd(G_MW_LIGHTCOL, G_MWO_aLIGHT_3, 0x12345678)"},
	{"moveword to a matrix", 0xDB00002400000000, false, "gsMoveWd(G_MW_MATRIX, G_MWO_MATRIX_XZ_XW_F, 0x00000000)"},
	{"moveword to the clip ratio", 0xDB04000400000002, false, "gsMoveWd(G_MW_CLIP, G_MWO_CLIP_RNX, 0x00000002)"},
	{"moveword elsewhere", 0xDB0C000000010000, false, "gsMoveWd(G_MW_FORCEMTX, 0x0000, 0x00010000)"},

	// G_MOVEMEM: lights, look-at, viewport, or the raw form.
	{"light", 0xDC08060A06000100, false, "gsSPLight(0x06000100, 1)"},
	{"last light", 0xDC081B0A06000100, false, "gsSPLight(0x06000100, 8)"},
	{"look-at x", 0xDC08000A06000100, false, "gsSPLookAtX(0x06000100)"},
	{"look-at y", 0xDC08030A06000100, false, "gsSPLookAtY(0x06000100)"},
	{"viewport", 0xDC08000806000100, false, "gsSPViewport(0x06000100)"},
	{"movemem", 0xDC38000E0C000000, true, "gsMoveMem(0x0040, G_MV_MATRIX, 0x0000, 0x0C000000)"},
	{"movemem, extended off", 0xDC38000E0C000000, false, "(Gfx){0xDC38000E, 0x0C000000}"},

	// G_DL: call, branch, or another push flag.
	{"call", 0xDE00000006001000, false, "gsSPDisplayList(0x06001000)"},
	{"branch", 0xDE01000006001000, false, "gsSPBranchList(0x06001000)"},
	{"other push flag", 0xDE02000006001000, true, "gsDisplayList(0x06001000, 2)"},
	{"other push flag, extended off", 0xDE02000006001000, false, "(Gfx){0xDE020000, 0x06001000}"},

	// G_SETSCISSOR: whole pixels or fractions.
	{"scissor", 0xED000000005003C0, false, "gsDPSetScissor(G_SC_NON_INTERLACE, 0, 0, 320, 240)"},
	{"scissor with fractions", 0xED000000025013C1, false, "gsDPSetScissorFrac(G_SC_EVEN_INTERLACE, 0, 0, 0x0501, 0x03C1)"},

	// G_SETCOMBINE: named presets for both cycles, or the sixteen inputs.
	{"combine presets", 0xFC127E24FFFFF9FC, false, "gsDPSetCombineMode(G_CC_MODULATEI, G_CC_MODULATEI)"},
	{"combine, second cycle unnamed", 0xFC127FE4FFFFF9FC, false,
	 "gsDPSetCombineLERP(TEXEL0, 0, SHADE, 0, 0, 0, 0, SHADE, 0, 0, SHADE, 0, 0, 0, 0, SHADE)"},

	// G_SETOTHERMODE_L and G_SETOTHERMODE_H: one field, or the general form.
	{"alpha compare", 0xE2001E0100000001, false, "gsDPSetAlphaCompare(G_AC_THRESHOLD)"},
	{"depth source", 0xE2001D0000000004, false, "gsDPSetDepthSource(G_ZS_PRIM)"},
	{"render mode", 0xE200001C00552078, false, "gsDPSetRenderMode(G_RM_AA_ZB_OPA_SURF, G_RM_AA_ZB_OPA_SURF2)"},
	{"alpha dither", 0xE3001A0100000020, false, "gsDPSetAlphaDither(G_AD_NOISE)"},
	{"colour dither", 0xE3001801000000C0, false, "gsDPSetColorDither(G_CD_DISABLE)"},
	{"combine key", 0xE300170000000100, false, "gsDPSetCombineKey(G_CK_KEY)"},
	{"texture convert", 0xE300140200000C00, false, "gsDPSetTextureConvert(G_TC_FILT)"},
	{"texture filter", 0xE300120100002000, false, "gsDPSetTextureFilter(G_TF_BILERP)"},
	{"texture LUT", 0xE300100100008000, false, "gsDPSetTextureLUT(G_TT_RGBA16)"},
	{"texture LOD", 0xE3000F0000010000, false, "gsDPSetTextureLOD(G_TL_LOD)"},
	{"texture detail", 0xE3000D0100040000, false, "gsDPSetTextureDetail(G_TD_DETAIL)"},
	{"texture perspective", 0xE3000C0000080000, false, "gsDPSetTexturePersp(G_TP_PERSP)"},
	{"cycle type", 0xE3000A0100100000, false, "gsDPSetCycleType(G_CYC_2CYCLE)"},
	{"pipeline mode", 0xE300080000800000, false, "gsDPPipelineMode(G_PM_1PRIMITIVE)"},
	{"high half, no single field", 0xE3000E0100000000, false,
	 "gsSPSetOtherMode(G_SETOTHERMODE_H, G_MDSFT_TEXTLOD, 2, G_AD_PATTERN | G_CD_MAGICSQ | G_CK_NONE | G_TC_CONV | "
	 "G_TF_POINT | G_TT_NONE | G_TL_TILE | G_TD_CLAMP | G_TP_NONE | G_CYC_1CYCLE | G_PM_NPRIMITIVE)"},
	{"high half, no single field, extended", 0xE3000E0100000000, true,
	 "gsSPSetOtherModeHi(G_MDSFT_TEXTLOD, 2, G_AD_PATTERN | G_CD_MAGICSQ | G_CK_NONE | G_TC_CONV | G_TF_POINT | "
	 "G_TT_NONE | G_TL_TILE | G_TD_CLAMP | G_TP_NONE | G_CYC_1CYCLE | G_PM_NPRIMITIVE)"},
	{"low half, no single field", 0xE2000F0000000000, false,
	 "gsSPSetOtherMode(G_SETOTHERMODE_L, G_MDSFT_BLENDER, 1, G_AC_NONE | G_ZS_PIXEL | G_RM_NOOP | G_RM_NOOP2)"},
	{"low half, no single field, extended", 0xE2000F0000000000, true,
	 "gsSPSetOtherModeLo(G_MDSFT_BLENDER, 1, G_AC_NONE | G_ZS_PIXEL | G_RM_NOOP | G_RM_NOOP2)"},
};

// Empty fixture; it only ties the parameter type DecodeCase to the TEST_P below.
class DecodeTable : public testing::TestWithParam<DecodeCase>
{
};

// Runs one row and checks it. Each row is one command, so the run must print exactly one macro or
// nothing.
TEST_P(DecodeTable, PrintsTheMacroOrRejectsTheCommand)
{
	// Reference into decodeCases, which lives for the whole program, so it stays valid for the
	// whole test.
	const DecodeCase& c = GetParam();
	// Default options unless the row asks for extended macros. No other option is ever added here,
	// so every expected text is the default formatting.
	std::vector<GfxDisasmOption> options;
	if (c.extended)
		options.push_back(GfxDisasmOption::ExtendedMacros);
	// The command goes in as a one-element list. The harness reports each printed macro separately
	// in run.macros and the run's return value in run.result.
	gfxrun::RunResult run = gfxrun::Run({c.command}, options);
	// Rejection path: a rejected command must print nothing at all and make the run return -1. It
	// then returns early, so the size and text checks below never see an empty macros list.
	if (c.text == nullptr)
	{
		EXPECT_TRUE(run.macros.empty()) << c.what;
		EXPECT_EQ(run.result, -1) << c.what;
		return;
	}
	// ASSERT rather than EXPECT, because macros[0] below would read past an empty vector if this
	// failed.
	ASSERT_EQ(run.macros.size(), 1u) << c.what;
	// Compares a std::string with the row's const char*, so the whole text is compared, not the
	// pointer.
	EXPECT_EQ(run.macros[0], c.text) << c.what;
	EXPECT_EQ(run.result, 0) << c.what;
}

// Makes one test instance per row of decodeCases, under the prefix Commands.
INSTANTIATE_TEST_SUITE_P(Commands, DecodeTable, testing::ValuesIn(decodeCases));

// Checks the table, not the decoder. Each opcode the table expects to decode must have at least
// one row.
TEST(DecodeTableCoverage, EveryOpcodeWithADecoderHasACase)
{
	// Guards the table above: a decoder added without a case shows here.
	bool covered[256] = {};
	// Marks an opcode as covered if any row, accepted or rejected, uses it. The top byte of a
	// uint64_t is at most 255, so the index stays inside the array.
	for (const DecodeCase& c : decodeCases)
		covered[c.command >> 56] = true;
	for (int opcode = 0; opcode < 256; opcode++)
	{
		// Opcodes counted as having a decoder: 0x00 to 0x08 and 0xD3 to 0xFF. The rows for 0x09
		// and 0xC0 mark those entries as covered, but this check never reads them.
		bool decodable = opcode <= 0x08 || opcode >= 0xD3;
		if (decodable)
		{
			EXPECT_TRUE(covered[opcode]) << "opcode " << opcode;
		}
	}
}

// Calls the word-level decoder directly, with high and low words passed separately. It shows that
// the chosen macro id depends only on the top byte, even when the fields make the command invalid.
TEST(DecodeEntry, ChoosesTheDecoderByTheCommandByteAlone)
{
	GfxMacro macro {};
	// Odd vertex fields: rejected, but still decoded as the two-triangle row.
	EXPECT_EQ(GfxUcodeDecodeWord(&macro, 0x06FFFFFF, 0xFFFFFFFF), -1);
	// The id is still set after a -1 return. A caller cannot treat the id as proof that decoding
	// succeeded; it must check the return value.
	EXPECT_EQ(macro.id, GfxMacroId::SP2Triangles);

	// Opcode 0x09 has no decoder. The call fails, but the macro is still filled in as an unknown
	// word carrying both words unchanged.
	EXPECT_EQ(GfxUcodeDecodeWord(&macro, 0x09123456, 0x789ABCDE), -1);
	EXPECT_EQ(macro.id, GfxMacroId::UnknownWord);
	// The unknown word keeps the full 32-bit values, opcode byte included, under the names "hi"
	// and "lo".
	EXPECT_EQ(macro.args[0].value, 0x09123456u);
	EXPECT_EQ(macro.args[1].value, 0x789ABCDEu);
	EXPECT_STREQ(macro.args[0].name, "hi");
	EXPECT_STREQ(macro.args[1].name, "lo");
}

// Checks the argument records a decoder fills in, not the printed text.
TEST(DecodeEntry, DecoderArgumentsCarryTheirNamesAndTypes)
{
	// Combiners and handlers find arguments by these names and types.
	GfxMacro macro {};
	ASSERT_EQ(GfxUcodeDecodeWord(&macro, 0xF5100000, 0x07000000), 0);
	ASSERT_EQ(macro.id, GfxMacroId::DPSetTile);
	// Expected names in slot order for gsDPSetTile. Slots 6 to 8 are the t axis and 9 to 11 the s
	// axis, so each axis has the same type sequence of clamp-mirror, wrap mask and LOD shift.
	const char* names[] = {"fmt", "siz", "line", "tmem", "tile", "pal", "cmt", "maskt", "shiftt", "cms", "masks",
	                       "shifts"};
	const GfxArgType types[] = {GfxArgType::ImageFormat, GfxArgType::TexelSize, GfxArgType::TileLineSize,
	                            GfxArgType::TmemOffset, GfxArgType::TileNumber, GfxArgType::PaletteIndex,
	                            GfxArgType::ClampMirror, GfxArgType::WrapMask, GfxArgType::LodShift,
	                            GfxArgType::ClampMirror, GfxArgType::WrapMask, GfxArgType::LodShift};
	// Expected values for 0xF5100000 and 0x07000000. This matches the "G_SETTILE" row of the
	// table, which prints G_IM_SIZ_16b and G_TX_LOADTILE for the same command; all other fields
	// are zero.
	const uint32_t values[] = {0, 2, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0};
	// Twelve slots, the length of the three arrays above. Indexing beyond that would read past the
	// arrays.
	for (int i = 0; i < 12; i++)
	{
		EXPECT_STREQ(macro.args[i].name, names[i]) << i;
		EXPECT_EQ(macro.args[i].type, types[i]) << i;
		EXPECT_EQ(macro.args[i].value, values[i]) << i;
	}

	// Width field 0x0FF with fmt 3 and siz 2 in the high byte's low bits. The width is stored
	// minus one: the "G_SETTIMG" row reads field 0 as width 1, and here 0xFF reads as 256.
	ASSERT_EQ(GfxUcodeDecodeWord(&macro, 0xFD700000 | 0x0FF, 0x06001000), 0);
	EXPECT_EQ(macro.id, GfxMacroId::DPSetTextureImage);
	EXPECT_STREQ(macro.args[3].name, "timg");
	EXPECT_EQ(macro.args[0].value, 3u);  // fmt
	EXPECT_EQ(macro.args[1].value, 2u);  // siz
	EXPECT_EQ(macro.args[2].value, 256u);  // width
}

// The bit helpers take the word, then the bit count, then the shift.
TEST(FieldHelpers, ExtractAndSignExtend)
{
	// 0x00FFC000 shifted right by 14 is 0x3FF, and keeping 10 bits gives 1023.
	EXPECT_EQ(GfxExtractBits(0x00FFC000, 10, 14), 1023);
	EXPECT_EQ(GfxExtractBits(0xFFFFFFFF, 10, 14), 1023);
	// Bits 14 to 23 of 0xFF003FFF are all zero, so set bits on both sides of the field must not
	// leak in.
	EXPECT_EQ(GfxExtractBits(0xFF003FFF, 10, 14), 0);
	EXPECT_EQ(GfxExtractBits(0x80000000, 1, 31), 1);
	// A 31-bit field at shift 0 keeps everything but the top bit. The mask must be built without
	// overflowing when the count is near 32.
	EXPECT_EQ(GfxExtractBits(0xFFFFFFFF, 31, 0), 0x7FFFFFFF);
	EXPECT_EQ(GfxSignExtend(0x8000, 16), -32768);
	EXPECT_EQ(GfxSignExtend(0x7FFF, 16), 32767);
	// The top bit of the given width is the sign: 0xFFF in 12 bits is -1. For nine bits, 0x1D5 is
	// 469, and 469 minus 512 gives -43.
	EXPECT_EQ(GfxSignExtend(0xFFF, 12), -1);
	EXPECT_EQ(GfxSignExtend(0x1D5, 9), -43);
}

// Index 17 is the last slot that can be written. Indices 18 and -1 are dropped by the setter and
// read back as 0 from the getter, so neither call writes outside args.
TEST(MacroRecord, ArgumentSlotsOutsideTheRecordAreNeverTouched)
{
	GfxMacro macro {};
	GfxMacroSetArg(&macro, 17, "last", 42, GfxArgType::Count);
	GfxMacroSetArg(&macro, 18, "beyond", 7, GfxArgType::Count);
	GfxMacroSetArg(&macro, -1, "before", 7, GfxArgType::Count);
	EXPECT_EQ(GfxMacroArgValue(&macro, 17), 42u);
	EXPECT_EQ(GfxMacroArgValue(&macro, 18), 0u);
	EXPECT_EQ(GfxMacroArgValue(&macro, -1), 0u);
	// Checks that the -1 write did not land in slot 0.
	EXPECT_EQ(macro.args[0].value, 0u);
}

// Spot-checks fixed rows of the F3DEX2 macro table, then checks limits that hold for every row.
TEST(MacroTable, RowsAgreeWithTheirIds)
{
	EXPECT_STREQ(GfxF3dex2MacroTable[70].suffix, "SP1Triangle");
	EXPECT_STREQ(GfxF3dex2MacroTable[71].suffix, "SP2Triangles");
	EXPECT_STREQ(GfxF3dex2MacroTable[74].suffix, "SPBranchList");
	EXPECT_STREQ(GfxF3dex2MacroTable[78].suffix, "SPEndDisplayList");
	// Row 0 and row 85 have no suffix, and row 85 also has a zero word count. Neither prints a
	// macro name of its own.
	EXPECT_EQ(GfxF3dex2MacroTable[0].suffix, nullptr);
	EXPECT_EQ(GfxF3dex2MacroTable[85].suffix, nullptr);
	EXPECT_EQ(GfxF3dex2MacroTable[85].wordCount, 0);
	int prefixed = 0;
	int decoders = 0;
	for (int row = 0; row < GfxMacroCount; row++)
	{
		const GfxMacroInfo& info = GfxF3dex2MacroTable[row];
		// No row may claim more arguments than a macro record holds, or more words than the decode
		// window.
		EXPECT_LE(info.argCount, GfxMaxArgs) << row;
		EXPECT_LE(info.wordCount, GfxWindowWords) << row;
		if (info.prefix != nullptr)
		{
			// A prefix, when present, is always the single underscore.
			EXPECT_STREQ(info.prefix, "_") << row;
			prefixed++;
		}
		if (info.decode != nullptr)
			decoders++;
		// A row may have a word decoder or a combiner, but not both.
		EXPECT_FALSE(info.decode != nullptr && info.combine != nullptr) << row;
	}
	// These exact counts fail as soon as a row is added or changed, so they must be updated along
	// with the table.
	EXPECT_EQ(prefixed, 9);
	// 54 opcodes, the unknown word and the general othermode row.
	EXPECT_EQ(decoders, 56);
	// The F3DEX2 microcode descriptor must point at this same table, word decoder and combiner, so
	// runs configured with it use the code tested here.
	EXPECT_EQ(F3dex2Microcode.macroTable, GfxF3dex2MacroTable);
	EXPECT_EQ(F3dex2Microcode.decodeWord, GfxUcodeDecodeWord);
	EXPECT_EQ(F3dex2Microcode.combine, GfxUcodeCombineMacros);
}

}  // namespace
