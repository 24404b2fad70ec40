/*
 * Runs whole display lists through ZDisplayList::PrintLegacy with legacy mode on. It checks the
 * printed lines and what printing leaves behind: textures and palettes in the file, vertex arrays,
 * recorded references, and sub-lists for calls and branches. The fixture keeps a zero-filled
 * 0x800-byte buffer, which MakeFile turns into a file registered as segment 6. Commands that call
 * targets must read are therefore written with Put before MakeFile is called. Print swaps in a
 * list's instructions and prints with the prefix object_x, which then appears in generated names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/ZFile.h"
#include "models/ZDisplayList.h"
#include "resources/ZTexture.h"

namespace
{
// Commands are written into the file at their offsets so that sub-lists made
// for calls can measure their targets.
void Put(std::vector<uint8_t>& data, uint32_t offset, uint64_t command)
{
	// Writes the word big-endian, top byte first; offset + 8 must fit in the buffer, since
	// operator[] does not check bounds.
	for (int i = 0; i < 8; i++)
		data[offset + i] = static_cast<uint8_t>(command >> (56 - 8 * i));
}

// Builds the expected text: each line is indented four spaces and lines are joined by newlines
// with none at the end, so Lines({"a", "b"}) gives "    a\n    b". An empty entry stands for a
// line of bare indentation.
std::string Lines(std::initializer_list<const char*> lines)
{
	std::string text;
	for (const char* line : lines)
	{
		if (!text.empty())
			text += "\n";
		text += "    ";
		text += line;
	}
	return text;
}

// The F3DEX2 end command, opcode 0xDF; F3DEX lists end with 0xB8 instead.
constexpr uint64_t endF3dex2 = 0xDF00000000000000;
}  // namespace

class LegacyPrinterTest : public ::testing::Test
{
protected:
	Globals globals;
	std::vector<uint8_t> data = std::vector<uint8_t>(0x800, 0);
	std::unique_ptr<ZFile> file;

	void SetUp() override { globals.legacyDListMode = true; }

	// The file holds the data as it stands, in segment 6.
	ZFile& MakeFile()
	{
		file = std::make_unique<ZFile>(ZFileMode::ExtractXml, "object_x", data, 6);
		// Base offset 0 makes an address such as 0x06000300 resolve to file offset 0x300.
		globals.RegisterSegment(6, file.get(), 0);
		return *file;
	}

	std::string Print(ZDisplayList& list, std::vector<uint64_t> commands)
	{
		list.SetInstructions(std::move(commands));
		return list.PrintLegacy("object_x");
	}

	// Set texture image at 0x100 (CI, `imageSiz`), first tile, load sync, load
	// block, pipe sync, second tile of `tileSiz`, a 32 x 32 tile size, end.
	std::vector<uint64_t> TextureLoad(uint32_t imageSiz, uint32_t tileSiz, uint32_t tmem) const
	{
		// imageSiz goes into bits 51 and 52 of the texture-image word, next to the CI format. tmem
		// goes into bits 32 and up of the first tile, and tileSiz into the second tile's size
		// field. A tmem of 0x40 prints as 64.
		return {0xFD40000006000100 | (uint64_t {imageSiz} << 51),
		        0xF540000007094250 | (uint64_t {tmem} << 32),
		        0xE600000000000000,
		        0xF3000000073FF100,
		        0xE700000000000000,
		        0xF540000000094250 | (uint64_t {tileSiz} << 51),
		        0xF20000000007C07C,
		        endF3dex2};
	}
};

TEST_F(LegacyPrinterTest, TextureLoadSequencePrintsOneMacro)
{
	ZFile& f = MakeFile();
	// Naming this area lets the texture-image address 0x06000100 print as gTex.
	f.AddArrayDeclaration(0x100, DeclAlign::Align8, 0x200, "u64", "gTex", 64, "");
	ZDisplayList list(&f);

	EXPECT_EQ(Print(list, TextureLoad(2, 0, 0)),
	          Lines({"gsDPLoadTextureBlock_4b(gTex, G_IM_FMT_CI, 32, 32, 0, 2, 2, 5, 5, 0, 0),",
	                 "gsSPEndDisplayList(),"}));
	// The 4-bit tile halves the width the texture is made with; CI loads are 8-bit here.
	ZTexture* texture = f.FindTexture(0x100);
	ASSERT_NE(texture, nullptr);
	EXPECT_EQ(texture->GetPixelWidth(), 16u);
	EXPECT_EQ(texture->GetPixelHeight(), 32u);
	EXPECT_FALSE(list.lastTexLoaded);
}

TEST_F(LegacyPrinterTest, TextureLoadVariants)
{
	struct Case
	{
		uint32_t imageSiz, tileSiz, tmem;
		const char* line;
	};
	// A nonzero tmem picks a MultiBlock macro carrying that address, and a 4-bit tile picks the
	// _4b form, which takes no size argument.
	const Case cases[] = {
		{2, 0, 0x40, "gsDPLoadMultiBlock_4b(gTex, 64, 0, G_IM_FMT_CI, 32, 32, 0, 2, 2, 5, 5, 0, 0),"},
		{2, 1, 0,
		 "gsDPLoadTextureBlock(gTex, G_IM_FMT_CI, G_IM_SIZ_8b, 32, 32, 0, 2, 2, 5, 5, 0, 0),"},
		{2, 1, 0x40,
		 "gsDPLoadMultiBlock(gTex, 64, 0, G_IM_FMT_CI, G_IM_SIZ_8b, 32, 32, 0, 2, 2, 5, 5, 0, 0),"},
		// Image and tile of the same size other than 16b: the shifted sizes.
		{1, 1, 0,
		 "gsDPLoadMultiBlock(gTex, 0, 0, G_IM_FMT_CI, G_IM_SIZ_8b, 32, 32, 0, 2, 2, 5, 5, 0, 0),"},
		{0, 0, 0,
		 "gsDPLoadMultiBlock(gTex, 0, 0, G_IM_FMT_CI, G_IM_SIZ_4b, 16, 32, 0, 2, 2, 5, 5, 0, 0),"},
	};
	ZFile& f = MakeFile();
	f.AddArrayDeclaration(0x100, DeclAlign::Align8, 0x200, "u64", "gTex", 64, "");
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.line);
		ZDisplayList list(&f);
		EXPECT_EQ(Print(list, TextureLoad(c.imageSiz, c.tileSiz, c.tmem)),
		          Lines({c.line, "gsSPEndDisplayList(),"}));
	}
}

TEST_F(LegacyPrinterTest, UnmatchedTextureLoadPrintsEachCommand)
{
	ZFile& f = MakeFile();
	f.AddArrayDeclaration(0x100, DeclAlign::Align8, 0x200, "u64", "gTex", 64, "");
	ZDisplayList list(&f);

	// An 8-bit image feeding a 16-bit tile fits no macro, so all eight commands print singly. The
	// first tile, built with a size field of 0, reads as 4b.
	EXPECT_EQ(Print(list, TextureLoad(1, 2, 0)),
	          Lines({"gsDPSetTextureImage(G_IM_FMT_CI, G_IM_SIZ_8b, 1, gTex),",
	                 "gsDPSetTile(G_IM_FMT_CI, G_IM_SIZ_4b, 0, 0, 7, 0, 2, 5, 0, 2, 5, 0),",
	                 "gsDPLoadSync(),", "gsDPLoadBlock(7, 0, 0, 1023, 256),", "gsDPPipeSync(),",
	                 "gsDPSetTile(G_IM_FMT_CI, G_IM_SIZ_16b, 0, 0, 0, 0, 2, 5, 0, 2, 5, 0),",
	                 "gsDPSetTileSize(0, 0, 0, 124, 124),", "gsSPEndDisplayList(),"}));
}

TEST_F(LegacyPrinterTest, TextureImageNames)
{
	ZFile& f = MakeFile();
	ZDisplayList list(&f);
	// Segment 6 is registered, so the undeclared texture there gets the generated name
	// object_xTex_000040. Segment 9 is not registered and keeps its raw address. A width field of
	// 0x003 prints as 4.
	EXPECT_EQ(Print(list, {0xFD10000306000040, 0xFD10000309000040, endF3dex2}),
	          Lines({"gsDPSetTextureImage(G_IM_FMT_RGBA, G_IM_SIZ_16b, 4, object_xTex_000040),",
	                 "gsDPSetTextureImage(G_IM_FMT_RGBA, G_IM_SIZ_16b, 4, 0x09000040),",
	                 "gsSPEndDisplayList(),"}));
}

TEST_F(LegacyPrinterTest, CallsAndBranchesMakeSubLists)
{
	// These are written before MakeFile so that the sub-lists for these targets find an end
	// command.
	Put(data, 0x200, endF3dex2);
	Put(data, 0x300, endF3dex2);
	ZFile& f = MakeFile();
	f.AddArrayDeclaration(0x300, DeclAlign::Align8, 8, "Gfx", "gOtherDL", 1, "");
	ZDisplayList list(&f);

	// The second byte of 0xDE picks a call (0) or a branch (1). The undeclared target prints as
	// object_xDlist0x000200, though its sub-list is named object_xDL_000200.
	EXPECT_EQ(Print(list, {0xDE00000006000300, 0xDE00000009000000, 0xDE01000006000200}),
	          Lines({"gsSPDisplayList(gOtherDL),", "gsSPDisplayList(0x09000000),",
	                 "gsSPBranchList(object_xDlist0x000200),"}));
	// A declared target gets its list too; another segment's address gets none.
	ASSERT_EQ(list.subLists.size(), 2u);
	EXPECT_EQ(list.subLists[0]->GetRawDataIndex(), 0x300u);
	EXPECT_EQ(list.subLists[1]->GetName(), "object_xDL_000200");
	EXPECT_EQ(std::vector<uint64_t>(list.subLists[1]->instructions.begin(),
	                                list.subLists[1]->instructions.end()),
	          std::vector<uint64_t> {endF3dex2});
	EXPECT_EQ(f.FindResource(0x200), nullptr);
}

TEST_F(LegacyPrinterTest, BranchOnDepthNeedsTheFollowingCommand)
{
	Put(data, 0x200, endF3dex2);
	ZFile& f = MakeFile();
	ZDisplayList list(&f);

	// The depth branch takes its two values, 0x0A and 0x3F, from the next command, which still
	// prints its own line. The second branch, followed by a pipe sync, is expected to print as an
	// empty line.
	EXPECT_EQ(Print(list, {0xE100000006000200, 0x0400A0140000003F, 0xE100000006000200,
	                       0xE700000000000000, endF3dex2}),
	          Lines({"gsSPBranchLessZraw(object_xDlist0x000200, 0x0A, 0x3F),",
	                 "// Opcode 0x04 unimplemented!", "", "gsDPPipeSync(),",
	                 "gsSPEndDisplayList(),"}));
	// Both branches go to 0x200, and only one sub-list is made for that target.
	ASSERT_EQ(list.subLists.size(), 1u);
	EXPECT_EQ(list.subLists[0]->GetRawDataIndex(), 0x200u);
}

TEST_F(LegacyPrinterTest, VertexLoadsOfTheOwnSegment)
{
	ZFile& f = MakeFile();
	// Declared from 0x420 on: a load at 0x400 stops there; one inside reads nothing.
	f.AddDeclaration(0x420, DeclAlign::Default, 0x100, "u8", "gBlock", "");
	ZDisplayList list(&f);

	// The load at 0x06000400 asks for eight vertices but stops at the declaration at 0x420. That
	// leaves 0x20 bytes, which is two 16-byte vertices.
	EXPECT_EQ(Print(list, {0x0100801006000100, 0x0100400806000100, 0x0100400809000000,
	                       0x0100801006000400, 0x0100100206000420, endF3dex2}),
	          Lines({"gsSPVertex(@r, 8, 0),", "gsSPVertex(@r, 4, 0),", "gsSPVertex(@r, 4, 0),",
	                 "gsSPVertex(@r, 8, 0),", "gsSPVertex(@r, 1, 0),", "gsSPEndDisplayList(),"}));
	// The later load at an offset replaces the earlier, shorter or not.
	EXPECT_EQ(list.vertices.at(0x100).size(), 4u);
	EXPECT_EQ(list.vertices.at(0x400).size(), 2u);
	EXPECT_EQ(list.vertices.count(0x420), 0u);
	// Every address is recorded in order, including the one in unregistered segment 9 and the load
	// that read nothing.
	EXPECT_EQ(list.references,
	          (std::vector<uint32_t> {0x06000100, 0x06000100, 0x09000000, 0x06000400, 0x06000420}));
}

TEST_F(LegacyPrinterTest, VertexLoadPastTheDataIsAnError)
{
	ZFile& f = MakeFile();
	ZDisplayList list(&f);
	// Four 16-byte vertices from 0x7F0 would end at 0x830, past the 0x800-byte buffer.
	EXPECT_THROW(Print(list, {0x01004008060007F0, endF3dex2}), DataRangeError);
}

TEST_F(LegacyPrinterTest, PaletteLoadMakesASquarePalette)
{
	ZFile& f = MakeFile();
	ZDisplayList list(&f);
	// A load-TLUT count of 255 means 256 colours, which become a 16 x 16 palette at the last
	// texture-image address, 0x400.
	EXPECT_EQ(Print(list, {0xFD10000006000400, 0xF0000000073FC000, endF3dex2}),
	          Lines({"gsDPSetTextureImage(G_IM_FMT_RGBA, G_IM_SIZ_16b, 1, object_xTex_000400),",
	                 "gsDPLoadTLUTCmd(7, 255),", "gsSPEndDisplayList(),"}));
	ASSERT_NE(list.lastTlut, nullptr);
	EXPECT_EQ(list.lastTlut->GetRawDataIndex(), 0x400u);
	EXPECT_EQ(list.lastTlut->GetPixelWidth(), 16u);
	EXPECT_EQ(list.lastTlut->GetPixelHeight(), 16u);
	EXPECT_TRUE(list.lastTlut->isPalette);
}

TEST_F(LegacyPrinterTest, F3dexListUsesItsOwnOpcodes)
{
	Put(data, 0x200, 0xB800000000000000);
	ZFile& f = MakeFile();
	ZDisplayList list(&f);
	list.dListType = DListType::F3DEX;

	EXPECT_EQ(Print(list, {0x04040C0006000100, 0x0600000006000200, 0xBF00000000060A0C,
	                       0xB800000000000000}),
	          Lines({"gsSPVertex(@r, 3, 2),", "gsSPDisplayList(object_xDlist0x000200),",
	                 "gsSP1Triangle(3, 5, 6, 0),", "gsSPEndDisplayList(),"}));
	EXPECT_EQ(list.vertices.at(0x100).size(), 3u);
	ASSERT_EQ(list.subLists.size(), 1u);
	// A single instruction shows that the sub-list stopped at the 0xB8 written at 0x200, which is
	// an end command only under F3DEX.
	EXPECT_EQ(list.subLists[0]->instructions.size(), 1u);
}
