/*
 * Checks the one-line text that the legacy display-list code gives for single 64-bit commands
 * under F3DEX2 and F3DEX. It also checks the helpers for matrix, tile, load and vertex commands
 * and the render-mode name table. The case table pairs each command word, whose top byte is the
 * opcode, with its microcode and the exact expected line, and one test walks it in order. A second
 * test lists the commands for which LegacyCommandText returns an empty optional, leaving them to
 * the stateful printer. An opcode the microcode lacks still yields text: a comment line naming
 * that opcode.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "models/LegacyDListText.h"
#include "models/ZDisplayList.h"

namespace
{
// One row of the table: the microcode the word is read under, the raw command, and the exact line
// including its trailing comma.
struct TextCase
{
	DListType type;
	uint64_t command;
	const char* expected;
};

constexpr DListType EX2 = DListType::F3DEX2;
constexpr DListType EX = DListType::F3DEX;

// Expected lines worked out by hand from the command's bit fields.
const TextCase textCases[] = {
	{EX2, 0x0000000012345678, "gsDPNoOpTag(0x12345678),"},
	// The last value prints as a signed 32-bit number.
	{EX2, 0x0214000AFFFF0000, "gsSPModifyVertex(5, 20, -65536),"},
	{EX2, 0x0300001400000028, "gsSPCullDisplayList(10, 20),"},
	{EX2, 0x05060A0C00000000, "gsSP1Triangle(3, 5, 6, 0),"},
	{EX2, 0x0600020400060A0C, "gsSP2Triangles(0, 1, 2, 0, 3, 5, 6, 0),"},
	{EX2, 0x070002040000000E, "gsSP1Quadrangle(0, 1, 2, 7, 0),"},
	{EX2, 0xD7000002FFFFFFFF, "gsSPTexture(65535, 65535, 0, 0, G_ON),"},
	{EX2, 0xD7001A0008000400, "gsSPTexture(2048, 1024, 3, 2, G_OFF),"},
	{EX2, 0xD838000200000040, "gsSPPopMatrix(-2866541154231386048),"},
	// Clearing: the complement of the clear mask names the bits.
	{EX2, 0xD9FDFFFB00000000, "gsSPClearGeometryMode(G_TEXTURE_ENABLE | G_SHADE | G_LIGHTING),"},
	{EX2, 0xD9FFFFFF00200005,
	 "gsSPSetGeometryMode(G_TEXTURE_ENABLE | G_ZBUFFER | G_SHADE | G_SHADING_SMOOTH),"},
	{EX2, 0xE2001E0100000001, "gsSPSetOtherMode(0xE2, 0, 2, 0x00000001),"},
	{EX2, 0xE200001C00552078, "gsDPSetRenderMode(G_RM_AA_ZB_OPA_SURF, G_RM_AA_ZB_OPA_SURF2),"},
	{EX2, 0xE200001CC8000F78,
	 "gsDPSetRenderMode(G_RM_FOG_SHADE_A, AA_EN | Z_CMP | Z_UPD | IM_RD | CVG_DST_SAVE | "
	 "ZMODE_DEC | GBL_c2(0, 0, 0, 0)),"},
	// A value with two names takes the first listed; an unnamed first cycle prints in hex.
	{EX2, 0xE200001C44000000, "gsDPSetRenderMode(0x44000000, G_RM_NOOP),"},
	{EX2, 0xE200001C0C080000, "gsDPSetRenderMode(G_RM_PASS, G_RM_NOOP),"},
	{EX2, 0xE200001C0C184000,
	 "gsDPSetRenderMode(G_RM_OPA_SURF, CVG_DST_CLAMP | FORCE_BL | GBL_c2(0, 0, 1, 0)),"},
	{EX2, 0xE300100100008000, "gsDPSetTextureLUT(G_TT_RGBA16),"},
	// Palette modes outside the four names print as their number.
	{EX2, 0xE300100100030000, "gsDPSetTextureLUT(12),"},
	{EX2, 0xE300100180000000, "gsDPSetTextureLUT(-131072),"},
	{EX2, 0xE300120100002000, "gsSPSetOtherMode(0xE3, 12, 2, 0x00002000),"},
	{EX2, 0xE6000000'00000000, "gsDPLoadSync(),"},
	{EX2, 0xE7000000'00000000, "gsDPPipeSync(),"},
	{EX2, 0xE8000000'00000000, "gsDPTileSync(),"},
	{EX2, 0xE9000000'00000000, "gsDPFullSync(),"},
	{EX2, 0xEF000CF00F0A4000, "gsDPSetOtherMode(3312, 252329984),"},
	{EX2, 0xFA000080FFC8A005, "gsDPSetPrimColor(0, 128, 255, 200, 160, 5),"},
	{EX2, 0xFB000000010203FF, "gsDPSetEnvColor(1, 2, 3, 255),"},
	{EX2, 0xFC127E6D865BF2A5,
	 "gsDPSetCombineLERP(TEXEL0, 8, SHADE, 0, 0, 0, 0, TEXEL0,\n"
	 "                       PRIMITIVE, CENTER, LOD_FRACTION, TEXEL1, TEXEL1, SHADE, "
	 "PRIM_LOD_FRAC, ENVIRONMENT),"},
	{EX2, 0x0400A0140000003F, "// Opcode 0x04 unimplemented!"},
	{EX2, 0xB800000000000000, "// Opcode 0xB8 unimplemented!"},

	{EX, 0xB10002040006'0A0C, "gsSP2Triangles(0, 1, 2, 0, 3, 5, 6, 0),"},
	{EX, 0xB214000A00000007, "gsSPModifyVertex(5, 20, 7),"},
	{EX, 0xB700000000001205,
	 "gsSPSetGeometryMode(G_TEXTURE_ENABLE | G_SHADING_SMOOTH | G_CULL_FRONT | G_ZBUFFER | "
	 "G_SHADE),"},
	{EX, 0xB600000000000002, "gsSPClearGeometryMode(G_TEXTURE_ENABLE | G_TEXTURE_ENABLE),"},
	{EX, 0xB900031D00552078, "gsDPSetRenderMode(G_RM_AA_ZB_OPA_SURF, G_RM_AA_ZB_OPA_SURF2),"},
	{EX, 0xB900000200000000, "gsSPSetOtherMode(0xE2, 0, 2, 0x00000000),"},
	{EX, 0xBA00100100008000, "gsDPSetTextureLUT(G_TT_RGBA16),"},
	{EX, 0xBB00000180008000, "gsSPTexture(32768, 32768, 0, 0, G_ON),"},
	{EX, 0xBE00001400000028, "gsSPCullDisplayList(10, 20),"},
	{EX, 0xBF00000000060A0C, "gsSP1Triangle(3, 5, 6, 0),"},
	{EX, 0xC000000012345678, "gsDPNoOpTag(0x12345678),"},
	{EX, 0xE7000000'00000000, "gsDPPipeSync(),"},
	// F3DEX lists name neither the environment colour nor the F3DEX2 end.
	{EX, 0xFB000000010203FF, "// Opcode 0xFB unimplemented!"},
	{EX, 0xDF00000000000000, "// Opcode 0xDF unimplemented!"},
};
}  // namespace

TEST(LegacyDListText, CommandLines)
{
	for (const TextCase& c : textCases)
	{
		// The loop gives no other way to tell rows apart, so a failing row is reported with its
		// command in hex and its microcode.
		SCOPED_TRACE(testing::Message() << std::hex << c.command
		                                << (c.type == EX ? " F3DEX" : " F3DEX2"));
		std::optional<std::string> text = LegacyCommandText(c.command, c.type);
		// Every row expects text, so an empty optional ends the test here before it is
		// dereferenced.
		ASSERT_TRUE(text.has_value());
		EXPECT_EQ(*text, c.expected);
	}
}

// Under F3DEX2 these commands return no text: vertex, matrix, call, end, depth branch, palette
// load, tile size, load block, set tile and texture image. Each of them needs addresses, following
// commands or texture state.
TEST(LegacyDListText, StatefulCommandsAreLeftToThePrinter)
{
	for (uint64_t command : {0x0100400C06000100ull, 0xDA38000306000000ull, 0xDE00000006000000ull,
	                         0xDF00000000000000ull, 0xE100000006000000ull, 0xF000000007000000ull,
	                         0xF200000000000000ull, 0xF300000000000000ull, 0xF500000000000000ull,
	                         0xFD00000006000000ull})
		EXPECT_FALSE(LegacyCommandText(command, EX2).has_value()) << std::hex << command;
	// F3DEX numbers its commands differently: 0x01 is its matrix, 0x04 its vertex load, 0x06 its
	// call and 0xB8 its end. Under F3DEX2, 0x04 and 0xB8 print as unknown opcodes in the table
	// above.
	for (uint64_t command : {0x0104004006000000ull, 0x04040C0006000000ull, 0x0600000006000000ull,
	                         0xB800000000000000ull})
		EXPECT_FALSE(LegacyCommandText(command, EX).has_value()) << std::hex << command;
}

TEST(LegacyDListText, MatrixNamesItsSymbolAndReadsTheF3dex2Bits)
{
	// Keys are full segmented addresses, and only the second command's 0x0D000040 matches one, so
	// the first command prints its raw address.
	const std::map<uint32_t, std::string> symbols = {{0x0D000040, "gLinkMtx"}};
	// The low byte of the first word holds the flags: 0x03 reads as NOPUSH and LOAD, and 0x00 in
	// the next call as PUSH and MUL.
	EXPECT_EQ(LegacyMatrixText(0xDA3800030D000000, EX2, symbols),
	          "gsSPMatrix(0x0D000000, G_MTX_MODELVIEW | G_MTX_NOPUSH | G_MTX_LOAD),");
	EXPECT_EQ(LegacyMatrixText(0xDA3800000D000040, EX2, symbols),
	          "gsSPMatrix(&gLinkMtx, G_MTX_MODELVIEW | G_MTX_PUSH | G_MTX_MUL),");
	// F3DEX keeps its parameters in the second byte.
	EXPECT_EQ(LegacyMatrixText(0x0104004006000000, EX, {}),
	          "gsSPMatrix(0x06000000, G_MTX_PROJECTION | G_MTX_PUSH | G_MTX_MUL),");
}

TEST(LegacyDListText, TextureAndVertexFields)
{
	EXPECT_EQ(LegacySetTileText(0xF510100007094250),
	          "gsDPSetTile(G_IM_FMT_RGBA, G_IM_SIZ_16b, 8, 0, 7, 0, 2, 5, 0, 2, 5, 0),");
	// Formats 5 to 7 have no name.
	EXPECT_EQ(LegacySetTileText(0xF5E0000000000000),
	          "gsDPSetTile(7, G_IM_SIZ_4b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0),");
	// The low 24 bits split into two 12-bit halves, each 0x07C, which is 124.
	EXPECT_EQ(LegacySetTileSizeText(0xF20000000007C07C), "gsDPSetTileSize(0, 0, 0, 124, 124),");
	// Bits 12 to 23 of the low word hold 0x3FC, which is 1020, and it prints divided by four as
	// 255; the tile is 7.
	EXPECT_EQ(LegacyLoadTlutText(0xF0000000073FC000), "gsDPLoadTLUTCmd(7, 255),");
	// Here the two low 12-bit fields print as they stand: 0x3FF is 1023 and 0x100 is 256.
	EXPECT_EQ(LegacyLoadBlockText(0xF3000000073FF100), "gsDPLoadBlock(7, 0, 0, 1023, 256),");
	// The address is not resolved by this helper; the line carries the @r marker in its place.
	EXPECT_EQ(LegacyVertexText(0x0100400C06000100, EX2), "gsSPVertex(@r, 4, 2),");
	EXPECT_EQ(LegacyVertexText(0x04040C0006000100, EX), "gsSPVertex(@r, 3, 2),");
}

TEST(LegacyDListText, RenderModeNamesKeepTheFirstOfTwo)
{
	const auto& names = LegacyRenderModeNames();
	// A value with two names maps to the first name, which is why the SetRenderMode rows above
	// print G_RM_PASS and G_RM_NOOP.
	EXPECT_EQ(names.at(0x0C080000), "G_RM_PASS");
	EXPECT_EQ(names.at(0x00000000), "G_RM_NOOP");
	EXPECT_EQ(names.at(0x00103048), "G_RM_AA_TEX_TERR2");
	EXPECT_EQ(names.at(0x03020000), "G_RM_OPA_CI2");
}
