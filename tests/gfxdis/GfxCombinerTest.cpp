// Multi-command groups: each combiner row folds its exact expansion into one
// macro and leaves any group that differs as single commands. Commands are
// encoded here field by field from the command layouts.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GfxFormatHarness.h"

namespace
{
// Every texture and palette source in these tests is this segment-6 address, and the expected
// texts print it as 0x06000000.
constexpr uint32_t image = 0x06000000;
// The sync commands carry only their opcode in the top byte and are zero everywhere else.
constexpr uint64_t loadSync = 0xE600000000000000;
constexpr uint64_t pipeSync = 0xE700000000000000;
constexpr uint64_t tileSync = 0xE800000000000000;

// Puts the first word in the high half, so the command's opcode sits in the top byte of the
// result.
uint64_t Command(uint32_t hi, uint32_t lo)
{
	return static_cast<uint64_t>(hi) << 32 | lo;
}

// The width is stored minus one, so a width of 1 is encoded as 0 and prints back as 1 in the
// refused text.
uint64_t SetTextureImage(uint32_t fmt, uint32_t siz, uint32_t width, uint32_t address)
{
	return Command(0xFD000000 | fmt << 21 | siz << 19 | (width - 1), address);
}

// The all-zero defaults print as NOMIRROR | WRAP, NOMASK and NOLOD on both axes, which is exactly
// plainModes.
struct TileModes
{
	uint32_t cms = 0, cmt = 0, masks = 0, maskt = 0, shifts = 0, shiftt = 0;
};

// The tile number goes at bit 24 and the palette at bit 20. The T-axis modes are packed above the
// S-axis ones, while the folded macros list S first.
uint64_t SetTile(uint32_t fmt, uint32_t siz, uint32_t line, uint32_t tmem, uint32_t tile, uint32_t pal,
                 const TileModes& m)
{
	return Command(0xF5000000 | fmt << 21 | siz << 19 | line << 9 | tmem,
	               tile << 24 | pal << 20 | m.cmt << 18 | m.maskt << 14 | m.shiftt << 10 | m.cms << 8 | m.masks << 4 |
	                   m.shifts);
}

// The shared layout of LoadBlock, LoadTile and SetTileSize: each coordinate takes 12 bits, with
// the upper-left pair in hi and the tile number with the lower-right pair in lo.
uint64_t TileRect(uint32_t opcode, uint32_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt)
{
	return Command(opcode << 24 | uls << 12 | ult, tile << 24 | lrs << 12 | lrt);
}

// Always loads through tile 7 (G_TX_LOADTILE); dxt travels in the lrt slot.
uint64_t LoadBlock(uint32_t lrs, uint32_t dxt)
{
	return TileRect(0xF3, 7, 0, 0, lrs, dxt);
}

// Coordinates are in 10.2 fixed point, so callers pass four times the texel index.
uint64_t LoadTile(uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt)
{
	return TileRect(0xF4, 7, uls, ult, lrs, lrt);
}

uint64_t SetTileSize(uint32_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt)
{
	return TileRect(0xF2, tile, uls, ult, lrs, lrt);
}

// Every printed command or folded macro ends in '\n', so this counts output lines.
int LineCount(const std::string& text)
{
	int lines = 0;
	for (char c : text)
		lines += c == '\n';
	return lines;
}

// With no newline, find returns npos and the whole text is kept.
std::string FirstLine(const std::string& text)
{
	return text.substr(0, text.find('\n'));
}

// ExtendedMacros is a per-thread option, so it is switched on only inside a fresh thread, and the
// test thread keeps its default rows.
std::string RunWords(const std::vector<uint64_t>& commands, bool extended)
{
	if (!extended)
		return gfxtest::Disassemble(commands);
	std::string text;
	gfxtest::OnFreshThread([&] {
		GfxDisasmEnableOption(GfxDisasmOption::ExtendedMacros);
		text = gfxtest::Disassemble(commands);
	});
	return text;
}

// A group that does not fold prints one line per command, starting with the
// group's own first command.
void ExpectUnfolded(const std::string& text, size_t commands, const char* firstMacro, const std::string& label)
{
	// A refused group prints one line per input command, so the line count has to equal the
	// command count.
	EXPECT_EQ(LineCount(text), static_cast<int>(commands)) << label << "\n" << text;
	// rfind at position 0 only looks at the start, so this checks that the text begins with the
	// macro name.
	EXPECT_EQ(FirstLine(text).rfind(firstMacro, 0), 0u) << label << "\n" << text;
}

// The printed form of default TileModes, in macro order: S mode, T mode, both masks, then both
// shifts.
const std::string plainModes =
	"G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMASK, G_TX_NOMASK, G_TX_NOLOD, G_TX_NOLOD";

// A texture-block load: the defaults are a 32x32 RGBA 16-bit texture.
struct Block
{
	// The defaults describe a 32x32 RGBA16 texture. The first load unit is lrs 1023 = 32*32 - 1;
	// line = 32 texels * 2 bytes / 8 = 8 words; dxt = 2048 / 8 = 256; tileLrs and tileLrt are
	// (32-1)*4 = 124.
	uint32_t fmt = 0, loadSiz = 2, siz = 2, imageWidth = 1;
	uint32_t tmem = 0, renderTile = 0, pal = 0, loadPal = 0;
	uint32_t lrs = 1023, dxt = 256, line = 8;
	uint32_t tileUls = 0, tileLrs = 124, tileLrt = 124;
	TileModes modes, renderModes;
	// When false, the render tile takes renderModes, which lets one case give the two tiles
	// different wrap settings.
	bool sameModes = true;
	// The expansion expects a load sync in third place; a tile sync there must stop the fold.
	uint64_t syncAfterImage = loadSync;
	// The list is cut to this length, which lets a case end the input one command before the group
	// is complete.
	size_t commands = 7;
};

// The commands come in the same order as the macro's expansion: image, load tile, sync, LoadBlock,
// pipe sync, render tile, tile size.
std::vector<uint64_t> Commands(const Block& b)
{
	std::vector<uint64_t> list = {
		SetTextureImage(b.fmt, b.loadSiz, b.imageWidth, image),
		SetTile(b.fmt, b.loadSiz, 0, b.tmem, 7, b.loadPal, b.modes),
		b.syncAfterImage,
		LoadBlock(b.lrs, b.dxt),
		pipeSync,
		SetTile(b.fmt, b.siz, b.line, b.tmem, b.renderTile, b.pal, b.sameModes ? b.modes : b.renderModes),
		SetTileSize(b.renderTile, b.tileUls, 0, b.tileLrs, b.tileLrt),
	};
	list.resize(b.commands);
	return list;
}

// A 64x32 CI 4-bit texture loaded as 16-bit units. That is 64*32/4 = 512 units, so lrs = 511; line
// = 32 bytes / 8 = 4; dxt = 2048/4 = 512; tileLrs = 63*4 = 252. It uses palette 3.
Block Ci4()
{
	Block b;
	b.fmt = 2;
	b.siz = 0;
	b.lrs = 511;
	b.dxt = 512;
	b.line = 4;
	b.tileLrs = 252;
	b.pal = 3;
	return b;
}

// YUV keeps the 16-bit sizes but halves line to 4, and its rows fold only with the extended
// option.
Block Yuv()
{
	Block b;
	b.fmt = 1;
	b.line = 4;
	return b;
}

// Takes the block by value, so each case changes its own copy and the base values stay as they
// were.
template <class Change>
Block With(Block b, Change change)
{
	change(b);
	return b;
}

// The expected text is null only for refusals; in the folding test it is left empty and the
// expected text comes from the pair instead.
struct FoldCase
{
	const char* label;
	Block block;
	bool extended;
	// Null: the group must not fold.
	const char* text;
};

// The labels name macro-table rows. Rows with a tmem prefix and dxt 0, and every YUV row, fold
// only with ExtendedMacros.
TEST(GfxCombiners, TextureBlockRowsFoldTheirExpansion)
{
	auto dxt0 = [](Block& b) { b.dxt = 0; };
	auto tmem = [](Block& b) { b.tmem = 0x100; };
	auto tmemDxt0 = [](Block& b) { b.tmem = 0x100; b.dxt = 0; };
	auto rtile = [](Block& b) { b.renderTile = 1; };
	auto rtileDxt0 = [](Block& b) { b.renderTile = 1; b.dxt = 0; };
	const std::string t = plainModes + ")";
	const std::string rgba = "(0x06000000, G_IM_FMT_RGBA, G_IM_SIZ_16b, 32, 32, 0, " + t;
	const std::string rgbaTmem = "(0x06000000, 0x0100, G_IM_FMT_RGBA, G_IM_SIZ_16b, 32, 32, 0, " + t;
	const std::string rgbaMulti = "(0x06000000, 0x0000, 1, G_IM_FMT_RGBA, G_IM_SIZ_16b, 32, 32, 0, " + t;
	const std::string ci = "(0x06000000, G_IM_FMT_CI, 64, 32, 3, " + t;
	const std::string ciTmem = "(0x06000000, 0x0100, G_IM_FMT_CI, 64, 32, 3, " + t;
	const std::string ciMulti = "(0x06000000, 0x0000, 1, G_IM_FMT_CI, 64, 32, 3, " + t;
	const std::string yuv = "(0x06000000, G_IM_FMT_YUV, G_IM_SIZ_16b, 32, 32, 0, " + t;
	const std::string yuvTmem = "(0x06000000, 0x0100, G_IM_FMT_YUV, G_IM_SIZ_16b, 32, 32, 0, " + t;
	const std::string yuvMulti = "(0x06000000, 0x0000, 1, G_IM_FMT_YUV, G_IM_SIZ_16b, 32, 32, 0, " + t;

	// 3x3 8-bit is 9 bytes, which is 4.5 sixteen-bit units. Rounding up gives (9+1)/2 = 5 units
	// (lrs 4), and rounding down gives 4 units (lrs 3); line is 3 bytes rounded up to 1 word, so
	// dxt = 2048.
	std::vector<std::pair<FoldCase, std::string>> cases = {
		{{"row 25", Block(), false, ""}, "gsDPLoadTextureBlock" + rgba},
		{{"row 24", With(Block(), dxt0), false, ""}, "gsDPLoadTextureBlockS" + rgba},
		{{"row 19", With(Block(), tmem), false, ""}, "_gsDPLoadTextureBlock" + rgbaTmem},
		{{"row 18", With(Block(), tmemDxt0), true, ""}, "_gsDPLoadTextureBlockS" + rgbaTmem},
		{{"row 13", With(Block(), rtile), false, ""}, "gsDPLoadMultiBlock" + rgbaMulti},
		{{"row 12", With(Block(), rtileDxt0), false, ""}, "gsDPLoadMultiBlockS" + rgbaMulti},
		{{"row 23", Ci4(), false, ""}, "gsDPLoadTextureBlock_4b" + ci},
		{{"row 22", With(Ci4(), dxt0), false, ""}, "gsDPLoadTextureBlock_4bS" + ci},
		{{"row 17", With(Ci4(), tmem), false, ""}, "_gsDPLoadTextureBlock_4b" + ciTmem},
		{{"row 16", With(Ci4(), tmemDxt0), true, ""}, "_gsDPLoadTextureBlock_4bS" + ciTmem},
		{{"row 11", With(Ci4(), rtile), false, ""}, "gsDPLoadMultiBlock_4b" + ciMulti},
		{{"row 10", With(Ci4(), rtileDxt0), false, ""}, "gsDPLoadMultiBlock_4bS" + ciMulti},
		{{"row 21", Yuv(), true, ""}, "gsDPLoadTextureBlockYuv" + yuv},
		{{"row 20", With(Yuv(), dxt0), true, ""}, "gsDPLoadTextureBlockYuvS" + yuv},
		{{"row 15", With(Yuv(), tmem), true, ""}, "_gsDPLoadTextureBlockYuv" + yuvTmem},
		{{"row 14", With(Yuv(), tmemDxt0), true, ""}, "_gsDPLoadTextureBlockYuvS" + yuvTmem},
		{{"row 9", With(Yuv(), rtile), true, ""}, "gsDPLoadMultiBlockYuv" + yuvMulti},
		{{"row 8", With(Yuv(), rtileDxt0), true, ""}, "gsDPLoadMultiBlockYuvS" + yuvMulti},
		// 8-bit 3x3: the platform rounds the last load unit up (lrs 4), the
		// other rounding gives 3; both fold.
		{{"8-bit 3x3, lrs rounded up",
		  With(Block(), [](Block& b) { b.fmt = 4; b.siz = 1; b.lrs = 4; b.dxt = 2048; b.line = 1; b.tileLrs = 8; b.tileLrt = 8; }),
		  false, ""},
		 "gsDPLoadTextureBlock(0x06000000, G_IM_FMT_I, G_IM_SIZ_8b, 3, 3, 0, " + t},
		{{"8-bit 3x3, lrs rounded down",
		  With(Block(), [](Block& b) { b.fmt = 4; b.siz = 1; b.lrs = 3; b.dxt = 2048; b.line = 1; b.tileLrs = 8; b.tileLrt = 8; }),
		  false, ""},
		 "gsDPLoadTextureBlock(0x06000000, G_IM_FMT_I, G_IM_SIZ_8b, 3, 3, 0, " + t},
		{{"32-bit 16x16",
		  With(Block(), [](Block& b) { b.loadSiz = 3; b.siz = 3; b.lrs = 255; b.dxt = 256; b.line = 4; b.tileLrs = 60; b.tileLrt = 60; }),
		  false, ""},
		 "gsDPLoadTextureBlock(0x06000000, G_IM_FMT_RGBA, G_IM_SIZ_32b, 16, 16, 0, " + t},
		{{"64x64 load capped at 2047",
		  With(Block(), [](Block& b) { b.lrs = 2047; b.dxt = 128; b.line = 16; b.tileLrs = 252; b.tileLrt = 252; }),
		  false, ""},
		 "gsDPLoadTextureBlock(0x06000000, G_IM_FMT_RGBA, G_IM_SIZ_16b, 64, 64, 0, " + t},
		{{"wrap modes keep their order",
		  With(Block(), [](Block& b) { b.modes = {1, 2, 5, 4, 1, 2}; }), false, ""},
		 "gsDPLoadTextureBlock(0x06000000, G_IM_FMT_RGBA, G_IM_SIZ_16b, 32, 32, 0, G_TX_MIRROR | G_TX_WRAP, "
		 "G_TX_NOMIRROR | G_TX_CLAMP, 5, 4, 1, 2)"},
	};
	// The expected text is a single macro line, so the whole group must collapse into exactly one
	// line.
	for (const auto& [c, expected] : cases)
		EXPECT_EQ(RunWords(Commands(c.block), c.extended), expected + "\n") << c.label;
}

// Each case changes one field of a folding group, so the group has to print one line per command,
// starting with the image command. For example, lrs 1022 is one unit short of 1023, and tileLrs
// 125 is not a multiple of 4.
TEST(GfxCombiners, TextureBlockRefusals)
{
	const FoldCase cases[] = {
		{"lrs one less", With(Block(), [](Block& b) { b.lrs = 1022; }), false, nullptr},
		{"lrs one more than rounded up", With(Block(), [](Block& b) { b.fmt = 4; b.siz = 1; b.lrs = 5; b.dxt = 2048; b.line = 1; b.tileLrs = 8; b.tileLrt = 8; }), false, nullptr},
		{"dxt off", With(Block(), [](Block& b) { b.dxt = 255; }), false, nullptr},
		{"line off", With(Block(), [](Block& b) { b.line = 7; }), false, nullptr},
		{"image width", With(Block(), [](Block& b) { b.imageWidth = 2; }), false, nullptr},
		{"load tile palette", With(Block(), [](Block& b) { b.loadPal = 1; }), false, nullptr},
		{"render tile modes differ", With(Block(), [](Block& b) { b.sameModes = false; b.renderModes.cms = 2; }), false, nullptr},
		{"tile size not at the origin", With(Block(), [](Block& b) { b.tileUls = 4; }), false, nullptr},
		{"tile size not whole texels", With(Block(), [](Block& b) { b.tileLrs = 125; }), false, nullptr},
		{"32-bit render of a 16-bit load", With(Block(), [](Block& b) { b.siz = 3; }), false, nullptr},
		{"4-bit render of a 4-bit load", With(Ci4(), [](Block& b) { b.loadSiz = 0; }), false, nullptr},
		{"tile sync in place of load sync", With(Block(), [](Block& b) { b.syncAfterImage = tileSync; }), false, nullptr},
		{"prefixed S row is extended", With(Block(), [](Block& b) { b.tmem = 0x100; b.dxt = 0; }), false, nullptr},
		{"YUV rows are extended", Yuv(), false, nullptr},
		{"one command short", With(Block(), [](Block& b) { b.commands = 6; }), false, nullptr},
	};
	// The count comes from the block itself, so the truncated case expects 6 lines rather than 7.
	for (const FoldCase& c : cases)
	{
		Block b = c.block;
		ExpectUnfolded(RunWords(Commands(b), c.extended), b.commands, "gsDPSetTextureImage(", c.label);
	}

	// The whole text of a refused load, each command on its own.
	EXPECT_EQ(RunWords(Commands(With(Block(), [](Block& b) { b.lrs = 1022; })), false),
	          "gsDPSetTextureImage(G_IM_FMT_RGBA, G_IM_SIZ_16b, 1, 0x06000000)\n"
	          "gsDPSetTile(G_IM_FMT_RGBA, G_IM_SIZ_16b, 0, 0x0000, G_TX_LOADTILE, 0, G_TX_NOMIRROR | G_TX_WRAP, "
	          "G_TX_NOMASK, G_TX_NOLOD, G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMASK, G_TX_NOLOD)\n"
	          "gsDPLoadSync()\n"
	          "gsDPLoadBlock(G_TX_LOADTILE, 0, 0, 1022, 256)\n"
	          "gsDPPipeSync()\n"
	          "gsDPSetTile(G_IM_FMT_RGBA, G_IM_SIZ_16b, 8, 0x0000, G_TX_RENDERTILE, 0, G_TX_NOMIRROR | G_TX_WRAP, "
	          "G_TX_NOMASK, G_TX_NOLOD, G_TX_NOMIRROR | G_TX_WRAP, G_TX_NOMASK, G_TX_NOLOD)\n"
	          "gsDPSetTileSize(G_TX_RENDERTILE, 0, 0, 0x007C, 0x007C)\n");
}

// textureCalls holds only the last Disassemble call's reports, as the size check after each run
// shows.
TEST(GfxCombiners, FoldedLoadsReportTheirTextureToTheHandler)
{
	gfxtest::Disassemble(Commands(Block()));
	// One fold gives one report; the seven commands it replaces add no reports of their own.
	ASSERT_EQ(gfxtest::textureCalls.size(), 1u);
	const gfxtest::TextureCall& rgba = gfxtest::textureCalls[0];
	EXPECT_EQ(rgba.address, image);
	EXPECT_EQ(rgba.fmt, 0);
	EXPECT_EQ(rgba.siz, 2);
	EXPECT_EQ(rgba.width, 32);
	EXPECT_EQ(rgba.height, 32);
	EXPECT_EQ(rgba.pal, 0);

	// Without a size argument the 4-bit load reports size 0 and its palette.
	gfxtest::Disassemble(Commands(Ci4()));
	ASSERT_EQ(gfxtest::textureCalls.size(), 1u);
	EXPECT_EQ(gfxtest::textureCalls[0].fmt, 2);
	EXPECT_EQ(gfxtest::textureCalls[0].siz, 0);
	EXPECT_EQ(gfxtest::textureCalls[0].width, 64);
	EXPECT_EQ(gfxtest::textureCalls[0].height, 32);
	EXPECT_EQ(gfxtest::textureCalls[0].pal, 3);

	// A refused load reports only the image command, without a height.
	gfxtest::Disassemble(Commands(With(Block(), [](Block& b) { b.lrs = 1022; })));
	ASSERT_EQ(gfxtest::textureCalls.size(), 1u);
	EXPECT_EQ(gfxtest::textureCalls[0].width, 1);
	// A folded tile load reports height 0 (checked below), while a refused load reports -1.
	EXPECT_EQ(gfxtest::textureCalls[0].height, -1);
}

// A texture-tile load of the texels x0..x1, y0..y1 of an image; the defaults
// are a 64-texel-wide RGBA 16-bit image, tile 0..31 by 0..31.
struct Tile
{
	uint32_t fmt = 0, loadSiz = 2, siz = 2, imageWidth = 64;
	uint32_t tmem = 0, renderTile = 0, pal = 0, line = 8;
	uint32_t x0 = 0, y0 = 0, x1 = 31, y1 = 31;
	// Load units per texel times 4: 2 for 4-bit images loaded as bytes.
	uint32_t loadScale = 4;
	// Widens only the load, leaving the tile size alone, so the two no longer describe the same
	// texels.
	uint32_t loadLrsExtra = 0;
	// Moves only the start of the tile size, off a whole-texel boundary.
	uint32_t tileUls = 0;
};

// Y coordinates always use 10.2 fixed point; X coordinates are scaled by loadScale on the load but
// always by 4 on the tile size.
std::vector<uint64_t> Commands(const Tile& t)
{
	TileModes modes;
	return {
		SetTextureImage(t.fmt, t.loadSiz, t.imageWidth, image),
		SetTile(t.fmt, t.loadSiz, t.line, t.tmem, 7, 0, modes),
		loadSync,
		LoadTile(t.loadScale * t.x0, 4 * t.y0, t.loadScale * t.x1 + t.loadLrsExtra, 4 * t.y1),
		pipeSync,
		SetTile(t.fmt, t.siz, t.line, t.tmem, t.renderTile, t.pal, modes),
		SetTileSize(t.renderTile, 4 * t.x0 + t.tileUls, 4 * t.y0, 4 * t.x1, 4 * t.y1),
	};
}

Tile Ci4Tile()
{
	Tile t;
	t.fmt = 2;
	t.loadSiz = 1;
	t.siz = 0;
	t.imageWidth = 32;
	t.x1 = 63;
	t.line = 4;
	t.loadScale = 2;
	return t;
}

Tile YuvTile()
{
	Tile t;
	t.fmt = 1;
	t.line = 4;
	return t;
}

template <class Change>
Tile With(Tile t, Change change)
{
	change(t);
	return t;
}

TEST(GfxCombiners, TextureTileRowsFoldTheirExpansion)
{
	auto tmem = [](Tile& t) { t.tmem = 0x100; };
	// A non-zero render tile together with a tmem value selects the MultiTile rows, which print
	// the tmem value and tile number before the format.
	auto multi = [](Tile& t) { t.tmem = 0x80; t.renderTile = 2; };
	const std::string t = plainModes + ")";
	struct TileCase
	{
		const char* label;
		Tile tile;
		bool extended;
		std::string text;
	};
	const TileCase cases[] = {
		{"row 34", Tile(), false, "gsDPLoadTextureTile(0x06000000, G_IM_FMT_RGBA, G_IM_SIZ_16b, 64, 0, 0, 0, 31, 31, 0, " + t},
		{"row 34 away from the origin",
		 With(Tile(), [](Tile& x) { x.x0 = 8; x.y0 = 4; x.x1 = 39; x.y1 = 35; }), false,
		 "gsDPLoadTextureTile(0x06000000, G_IM_FMT_RGBA, G_IM_SIZ_16b, 64, 0, 8, 4, 39, 35, 0, " + t},
		{"row 33", Ci4Tile(), false, "gsDPLoadTextureTile_4b(0x06000000, G_IM_FMT_CI, 64, 0, 0, 0, 63, 31, 0, " + t},
		{"row 32", YuvTile(), true, "gsDPLoadTextureTileYuv(0x06000000, G_IM_FMT_YUV, G_IM_SIZ_16b, 64, 0, 0, 0, 31, 31, 0, " + t},
		{"row 31", With(Tile(), tmem), true,
		 "_gsDPLoadTextureTile(0x06000000, 0x0100, G_IM_FMT_RGBA, G_IM_SIZ_16b, 64, 0, 0, 0, 31, 31, 0, " + t},
		{"row 30", With(Ci4Tile(), tmem), true,
		 "_gsDPLoadTextureTile_4b(0x06000000, 0x0100, G_IM_FMT_CI, 64, 0, 0, 0, 63, 31, 0, " + t},
		{"row 29", With(YuvTile(), tmem), true,
		 "_gsDPLoadTextureTileYuv(0x06000000, 0x0100, G_IM_FMT_YUV, G_IM_SIZ_16b, 64, 0, 0, 0, 31, 31, 0, " + t},
		{"row 28", With(Tile(), multi), false,
		 "gsDPLoadMultiTile(0x06000000, 0x0080, 2, G_IM_FMT_RGBA, G_IM_SIZ_16b, 64, 0, 0, 0, 31, 31, 0, " + t},
		{"row 27", With(Ci4Tile(), multi), false,
		 "gsDPLoadMultiTile_4b(0x06000000, 0x0080, 2, G_IM_FMT_CI, 64, 0, 0, 0, 63, 31, 0, " + t},
		{"row 26", With(YuvTile(), multi), true,
		 "gsDPLoadMultiTileYuv(0x06000000, 0x0080, 2, G_IM_FMT_YUV, G_IM_SIZ_16b, 64, 0, 0, 0, 31, 31, 0, " + t},
	};
	for (const TileCase& c : cases)
		EXPECT_EQ(RunWords(Commands(c.tile), c.extended), c.text + "\n") << c.label;

	// A folded tile load reports the image width and a height of 0.
	gfxtest::Disassemble(Commands(Tile()));
	ASSERT_EQ(gfxtest::textureCalls.size(), 1u);
	EXPECT_EQ(gfxtest::textureCalls[0].width, 64);
	EXPECT_EQ(gfxtest::textureCalls[0].height, 0);
}

TEST(GfxCombiners, TextureTileRefusals)
{
	// Each case breaks one rule of the tile expansion, so all seven commands print on their own
	// lines.
	const std::pair<const char*, Tile> cases[] = {
		{"load wider than the tile", With(Tile(), [](Tile& t) { t.loadLrsExtra = 4; })},
		{"tile size not whole texels", With(Tile(), [](Tile& t) { t.tileUls = 2; })},
		{"render size differs from load size", With(Tile(), [](Tile& t) { t.siz = 3; })},
		{"4-bit image not loaded as bytes", With(Ci4Tile(), [](Tile& t) { t.loadSiz = 2; })},
		{"line off", With(Tile(), [](Tile& t) { t.line = 7; })},
		{"prefixed rows are extended", With(Tile(), [](Tile& t) { t.tmem = 0x100; })},
		{"YUV rows are extended", YuvTile()},
	};
	for (const auto& [label, tile] : cases)
		ExpectUnfolded(RunWords(Commands(tile), false), 7, "gsDPSetTextureImage(", label);
}

// The expansion of a palette load: image, tile sync, tile 7 at the palette address, load sync,
// LoadTLUT, pipe sync. count is colours minus one, so 15 means 16 colours.
std::vector<uint64_t> PaletteLoad(uint32_t tmem, uint32_t count, uint32_t imageWidth = 1, uint32_t tlutTile = 7,
                                  uint32_t cms = 0)
{
	TileModes modes;
	modes.cms = cms;
	return {
		SetTextureImage(0, 2, imageWidth, image),
		tileSync,
		SetTile(0, 0, 0, tmem, 7, 0, modes),
		loadSync,
		Command(0xF0000000, tlutTile << 24 | count << 14),
		pipeSync,
	};
}

TEST(GfxCombiners, PaletteLoads)
{
	struct PaletteCase
	{
		uint32_t tmem, count;
		const char* text;
		int pal, colors;
	};
	// A 16-colour palette slot sits at 0x100 + 16*slot, so tmem 0x1F0 is slot 15. A pal of -1
	// means the fold was not a 16-colour slot form.
	const PaletteCase cases[] = {
		{0x1F0, 15, "gsDPLoadTLUT_pal16(15, 0x06000000)\n", 15, 16},
		// Row 6 is tried before the general load.
		{0x100, 15, "gsDPLoadTLUT_pal16(0, 0x06000000)\n", 0, 16},
		{0x100, 255, "gsDPLoadTLUT_pal256(0x06000000)\n", -1, 256},
		{0x180, 31, "gsDPLoadTLUT(32, 0x0180, 0x06000000)\n", -1, 32},
		// Below the palette half of texture memory only the general form fits.
		{0x0F0, 15, "gsDPLoadTLUT(16, 0x00F0, 0x06000000)\n", -1, 16},
	};
	for (const PaletteCase& c : cases)
	{
		EXPECT_EQ(gfxtest::Disassemble(PaletteLoad(c.tmem, c.count)), c.text);
		// Like textureCalls, paletteCalls holds only the latest run's reports.
		ASSERT_EQ(gfxtest::paletteCalls.size(), 1u) << c.text;
		EXPECT_EQ(gfxtest::paletteCalls[0].address, image);
		EXPECT_EQ(gfxtest::paletteCalls[0].pal, c.pal) << c.text;
		EXPECT_EQ(gfxtest::paletteCalls[0].colors, c.colors) << c.text;
	}

	// Each of these differs from the folding 0x100/15 load in one part: image width, LoadTLUT
	// tile, S wrap mode, or a missing final pipe sync.
	ExpectUnfolded(gfxtest::Disassemble(PaletteLoad(0x100, 15, 2)), 6, "gsDPSetTextureImage(", "image width");
	ExpectUnfolded(gfxtest::Disassemble(PaletteLoad(0x100, 15, 1, 6)), 6, "gsDPSetTextureImage(", "palette tile");
	ExpectUnfolded(gfxtest::Disassemble(PaletteLoad(0x100, 15, 1, 7, 2)), 6, "gsDPSetTextureImage(", "tile modes");
	std::vector<uint64_t> short_ = PaletteLoad(0x100, 15);
	short_.pop_back();
	ExpectUnfolded(gfxtest::Disassemble(short_), 5, "gsDPSetTextureImage(", "one command short");
}

// SPNumLights n, lights 1 to n after the 8-byte ambient light, then the
// ambient light at the block's address.
std::vector<uint64_t> Lights(uint32_t n, uint32_t block)
{
	// NumLights takes the count times 24. Each light load is a MoveMem whose index,
	// (number+1)*24/8, sits at bit 8. For n = 1, light 1 gets index 6 at block+8, and the ambient
	// light, loaded as light 2, gets index 9 at the block itself.
	std::vector<uint64_t> list = {Command(0xDB020000, n * 24)};
	auto light = [](uint32_t number, uint32_t address) {
		return Command(0xDC08000A | ((number + 1) * 24 / 8) << 8, address);
	};
	for (uint32_t i = 1; i <= n; i++)
		list.push_back(light(i, block + 8 + 16 * (i - 1)));
	list.push_back(light(n + 1, block));
	return list;
}

TEST(GfxCombiners, LightBlocks)
{
	// Every count from 1 to 7 folds into the SetLights macro with that count.
	for (uint32_t n = 1; n <= 7; n++)
	{
		EXPECT_EQ(gfxtest::Disassemble(Lights(n, 0x06000100)),
		          "gsSPSetLights" + std::to_string(n) + "(*(Lightsn *)0x06000100)\n");
	}

	std::vector<uint64_t> swapped = Lights(1, 0x06000100);
	// With the ambient light loaded before light 1, the order no longer matches the expansion.
	std::swap(swapped[1], swapped[2]);
	ExpectUnfolded(gfxtest::Disassemble(swapped), 3, "gsSPNumLights(", "swapped lights");

	std::vector<uint64_t> misplaced = Lights(2, 0x06000100);
	// Adding 4 to the whole command only changes its low word, which moves light 2's address 4
	// bytes away from block+24.
	misplaced[2] += 4;
	ExpectUnfolded(gfxtest::Disassemble(misplaced), 4, "gsSPNumLights(", "light 2 misplaced");

	std::vector<uint64_t> truncated = Lights(3, 0x06000100);
	// Keeps NumLights and two of the three light loads, so the input ends before the group is
	// complete.
	truncated.resize(3);
	ExpectUnfolded(gfxtest::Disassemble(truncated), 3, "gsSPNumLights(", "input ends inside the block");
}

std::vector<uint64_t> ClipRatio(uint32_t rnx, uint32_t rny, uint32_t rpx, uint32_t rpy)
{
	// Four MoveWd commands on index 4, at offsets 4, 0xC, 0x14 and 0x1C; the argument tests show
	// that 0x1C is G_MWO_CLIP_RPY.
	return {Command(0xDB040004, rnx), Command(0xDB04000C, rny), Command(0xDB040014, rpx), Command(0xDB04001C, rpy)};
}

TEST(GfxCombiners, MoveWordGroups)
{
	// The negative planes hold the ratio, the positive ones its negation.
	EXPECT_EQ(gfxtest::Disassemble(ClipRatio(1, 1, 0xFFFF, 0xFFFF)), "gsSPClipRatio(FRUSTRATIO_1)\n");
	EXPECT_EQ(gfxtest::Disassemble(ClipRatio(2, 2, 0xFFFE, 0xFFFE)), "gsSPClipRatio(FRUSTRATIO_2)\n");
	ExpectUnfolded(gfxtest::Disassemble(ClipRatio(1, 1, 1, 1)), 4, "gsMoveWd(", "positive planes not negated");
	ExpectUnfolded(gfxtest::Disassemble(ClipRatio(1, 2, 0xFFFF, 0xFFFF)), 4, "gsMoveWd(", "planes differ");

	// Offsets 0x30 and 0x34 are the two halves of LIGHT_3, and they fold only when both carry the
	// same colour.
	EXPECT_EQ(gfxtest::Disassemble({Command(0xDB0A0030, 0xFF800000), Command(0xDB0A0034, 0xFF800000)}),
	          "gsSPLightColor(LIGHT_3, 0xFF800000)\n");
	EXPECT_EQ(gfxtest::Disassemble({Command(0xDB0A00A8, 0x10203000), Command(0xDB0A00AC, 0x10203000)}),
	          "gsSPLightColor(LIGHT_8, 0x10203000)\n");
	ExpectUnfolded(gfxtest::Disassemble({Command(0xDB0A0030, 0xFF800000), Command(0xDB0A0034, 0xFF800001)}), 2,
	               "gsMoveWd(", "colours differ");
	ExpectUnfolded(gfxtest::Disassemble({Command(0xDB0A00C0, 0xFF800000), Command(0xDB0A00C4, 0xFF800000)}), 2,
	               "gsMoveWd(", "past the last light");
	ExpectUnfolded(gfxtest::Disassemble({Command(0xDB0A0034, 0xFF800000), Command(0xDB0A0038, 0xFF800000)}), 2,
	               "gsMoveWd(", "not at a light's start");
}

TEST(GfxCombiners, MoveMemoryGroups)
{
	// A 64-byte MoveMem of a matrix. It folds with the following MoveWd only when that word is
	// 0x00010000.
	const uint64_t forceMatrix = Command(0xDC38000E, 0x06000000);
	EXPECT_EQ(gfxtest::Disassemble({forceMatrix, Command(0xDB0C0000, 0x00010000)}), "gsSPForceMatrix(0x06000000)\n");
	// The leading MoveMem is an extended row, so alone it prints as a raw word.
	EXPECT_EQ(LineCount(gfxtest::Disassemble({forceMatrix, Command(0xDB0C0000, 0)})), 2);

	const uint64_t lookAtX = Command(0xDC08000A, 0x06000000);
	// Two MoveMem commands at offsets 0 and 3, whose addresses are 16 bytes apart, fold into
	// LookAt; being only 8 bytes apart refuses the fold.
	EXPECT_EQ(gfxtest::Disassemble({lookAtX, Command(0xDC08030A, 0x06000010)}), "gsSPLookAt(0x06000000)\n");
	ExpectUnfolded(gfxtest::Disassemble({lookAtX, Command(0xDC08030A, 0x06000008)}), 2, "gsSPLookAtX(",
	               "second half misplaced");
}

TEST(GfxCombiners, HalfWordGroups)
{
	// An RDPHalf1 carrying an address. What the next command is decides which macro, if any, the
	// pair becomes.
	const uint64_t half1 = Command(0xE1000000, 0x06000000);
	EXPECT_EQ(gfxtest::Disassemble({half1, Command(0x0400A004, 0x00001000)}),
	          "gsSPBranchLessZraw(0x06000000, 2, 0x00001000)\n");
	EXPECT_EQ(gfxtest::Disassemble({half1, Command(0xDD0007FF, 0x00100000)}), "gsSPLoadUcode(0x00100000, 0x06000000)\n");
	// A size field of 0x7FF gives the plain LoadUcode. 0xFFF prints as the Ex form with the field
	// plus one, 0x1000.
	EXPECT_EQ(gfxtest::Disassemble({half1, Command(0xDD000FFF, 0x00100000)}),
	          "gsSPLoadUcodeEx(0x00100000, 0x06000000, 0x1000)\n");
	EXPECT_EQ(gfxtest::Disassemble({half1, Command(0xF1000000, 0x22222222)}), "gsDPWord(0x06000000, 0x22222222)\n");
}

TEST(GfxCombiners, TextureRectangles)
{
	// The first half word holds s (0xFFE0, which is -0x20) and t (0x20); the second holds the two
	// steps of 0x400 each.
	const uint64_t start = Command(0xE1000000, 0xFFE00020);
	const uint64_t step = Command(0xF1000000, 0x04000400);
	// The rectangle's 12-bit fields print upper-left first: 0x28, 0x30 from lo and 0x78, 0x80 from
	// hi. Tile 0 prints as G_TX_RENDERTILE, while the Flip variant's tile 1 prints as a bare 1.
	EXPECT_EQ(gfxtest::Disassemble({Command(0xE4078080, 0x00028030), start, step}),
	          "gsSPTextureRectangle(0x0028, 0x0030, 0x0078, 0x0080, G_TX_RENDERTILE, -0x0020, 0x0020, 0x0400, 0x0400)\n");
	EXPECT_EQ(gfxtest::Disassemble({Command(0xE5078080, 0x01028030), start, step}),
	          "gsSPTextureRectangleFlip(0x0028, 0x0030, 0x0078, 0x0080, 1, -0x0020, 0x0020, 0x0400, 0x0400)\n");
	// The two half words must come in order; swapped, all three commands print on their own.
	EXPECT_EQ(LineCount(gfxtest::Disassemble({Command(0xE4078080, 0x00028030), step, start})), 3);

	std::string fixed;
	gfxtest::OnFreshThread([&] {
		GfxDisasmEnableOption(GfxDisasmOption::FixedPointMacros);
		fixed = gfxtest::Disassemble({Command(0xE4078080, 0x00028030), start, step});
	});
	// Fixed-point output divides each value by its scale: coordinates by 4 (0x28 becomes 10), s
	// and t by 32 (-0x20 becomes -1), and the steps by 1024 (0x400 becomes 1).
	EXPECT_EQ(fixed, "gsSPTextureRectangle(qu102(10), qu102(12), qu102(30), qu102(32), G_TX_RENDERTILE, qs105(-1), "
	                 "qs105(1), qs510(1), qs510(1))\n");
}
}  // namespace
