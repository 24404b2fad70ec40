/*
 * Checks how ZDisplayList measures, reads and declares display lists, what it builds for the
 * addresses its commands name, and what the display list exporter writes. Put stores 64-bit
 * command words big-endian in a byte buffer. MakeFile wraps the buffer in a ZFile registered as
 * segment 6, and AddList measures a list with GetDListLength, then extracts, names and declares it
 * and gives it to the file. DeclareReferences then walks the commands and makes or reuses
 * sub-lists, vertex lists, matrices and textures. The export tests capture the log and read the
 * output as pairs of little-endian words.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <tinyxml2.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/WarningHandler.h"
#include "core/Stream.h"
#include "core/ZFile.h"
#include "exporter/DisplayListExporter.h"
#include "exporter/ExporterState.h"
#include "models/ZDisplayList.h"
#include "resources/ZTexture.h"

namespace
{
// Closes every list the tests build; the measured lengths include it.
constexpr uint64_t kEnd = 0xDF00000000000000;

// Each command becomes eight bytes, most significant first, in consecutive 8-byte slots. at()
// throws if a command would run past the buffer.
void Put(std::vector<uint8_t>& data, uint32_t offset, std::initializer_list<uint64_t> commands)
{
	for (uint64_t command : commands)
	{
		for (int i = 0; i < 8; i++)
			data.at(offset + i) = static_cast<uint8_t>(command >> (56 - 8 * i));
		offset += 8;
	}
}

// 16 bytes of one vertex; only texT is chosen.
void PutVertexT(std::vector<uint8_t>& data, uint32_t offset, int16_t texT)
{
	// texT is bytes 10 and 11 of a vertex, big-endian; the other fourteen bytes keep what the
	// buffer held.
	data.at(offset + 10) = static_cast<uint8_t>(static_cast<uint16_t>(texT) >> 8);
	data.at(offset + 11) = static_cast<uint8_t>(texT);
}
}  // namespace

class DisplayListTest : public testing::Test
{
protected:
	// Held by pointer so a test can swap in a fresh set of globals.
	std::unique_ptr<Globals> globals;
	std::vector<uint8_t> data = std::vector<uint8_t>(0x2400);
	std::unique_ptr<ZFile> file;

	void SetUp() override
	{
		globals = std::make_unique<Globals>();
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
	}

	// The file holds `data` as it stands, in segment 6.
	ZFile& MakeFile()
	{
		file = std::make_unique<ZFile>(ZFileMode::ExtractFolder, "object_x", data, 6);
		// Segment 6 starts at file offset 0, so an address such as 0x06000100 refers to offset
		// 0x100 of this file.
		globals->RegisterSegment(6, file.get(), 0);
		return *file;
	}

	// A list the way limbs make them: measured, named, declared, owned by the file.
	ZDisplayList& AddList(uint32_t offset, const std::string& name)
	{
		// The length is measured with the command set a new list starts with.
		auto list = std::make_unique<ZDisplayList>(file.get());
		list->ExtractWithLength(offset,
		                        ZDisplayList::GetDListLength(file->GetFileBytes(), offset, list->dListType));
		list->SetName(name);
		list->AddOwnDeclaration("", "");
		// AddResource returns the stored base pointer, which is the list just moved in.
		return *static_cast<ZDisplayList*>(file->AddResource(std::move(list)));
	}

	std::string Body(uint32_t offset) const
	{
		const DeclarationRecord* record = file->FindDeclaration(offset);
		return record != nullptr ? record->body : "<none>";
	}
};

TEST_F(DisplayListTest, LengthEndsAtTheEndOrABranchOfTheListsMicrocode)
{
	struct Case
	{
		const char* what;
		std::initializer_list<uint64_t> commands;
		DListType type;
		uint32_t length;
	};
	// Each case's last counted command is the one that ends a list in its command set. In the
	// F3DEX end case the list runs through the second word, so under F3DEX the first word does not
	// end it.
	const Case cases[] = {
		{"a call returns; the end ends", {0xDE00000006000100, kEnd}, DListType::F3DEX2, 16},
		{"a branch ends", {0xE700000000000000, 0xDE01000006000100, kEnd}, DListType::F3DEX2, 16},
		{"F3DEX end", {0xDF00000000000000, 0xB800000000000000}, DListType::F3DEX, 16},
		{"F3DEX branch", {0x0600000006000000, 0x0601000006000000}, DListType::F3DEX, 16},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		std::vector<uint8_t> bytes(0x40);
		// Commands start at offset 8, so each length is measured from a non-zero start.
		Put(bytes, 8, c.commands);
		EXPECT_EQ(ZDisplayList::GetDListLength(bytes, 8, c.type), c.length);
	}
}

TEST_F(DisplayListTest, LengthPastTheDataEndsTheRunNamingStartAndSize)
{
	std::vector<uint8_t> bytes(0x20);
	// Neither command ends the list, so the walk runs off the 0x20 bytes.
	Put(bytes, 0x10, {0xE700000000000000, 0xE700000000000000});
	try
	{
		ZDisplayList::GetDListLength(bytes, 0x10, DListType::F3DEX2);
		FAIL() << "no error";
	}
	catch (const std::runtime_error& error)
	{
		const std::string text = error.what();
		EXPECT_NE(text.find("find the end of the DisplayList starting at offset 0x10"), std::string::npos)
			<< text;
		EXPECT_NE(text.find("Raw data size: 0x20."), std::string::npos) << text;
	}

	// The opcode as the very last byte: its second byte would lie outside.
	std::vector<uint8_t> odd(0x9);
	odd[8] = 0xDF;
	EXPECT_THROW(ZDisplayList::GetDListLength(odd, 8, DListType::F3DEX2), std::runtime_error);
	// A start beyond the data throws too.
	EXPECT_THROW(ZDisplayList::GetDListLength(odd, 0x100, DListType::F3DEX2), std::runtime_error);
}

TEST_F(DisplayListTest, UcodeAttributeChoosesTheCommandSet)
{
	struct Case
	{
		GameTitle title;
		const char* attribute;  // null: absent
		bool fails;
		DListType type;
	};
	// An absent Ucode gives F3DEX2 for VQ. For KavSW97 even f3dex2 gives F3DEX. An empty value and
	// the uppercase F3DEX are refused.
	const Case cases[] = {
		{GameTitle::VQ, nullptr, false, DListType::F3DEX2},
		{GameTitle::Kav, "f3dex", false, DListType::F3DEX},
		{GameTitle::VQ, "f3dex2", false, DListType::F3DEX2},
		{GameTitle::KavSW97, "f3dex2", false, DListType::F3DEX},
		{GameTitle::VQ, "", true, DListType::F3DEX2},
		{GameTitle::Kav, "F3DEX", true, DListType::F3DEX2},
	};
	// One list at 0x100 serves every case, and each case makes a new file from the same bytes.
	Put(data, 0x100, {0xB800000000000000, kEnd});
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.attribute != nullptr ? c.attribute : "(absent)");
		globals->gameTitle = c.title;
		MakeFile();
		tinyxml2::XMLDocument doc;
		tinyxml2::XMLElement* element = doc.NewElement("DList");
		element->SetAttribute("Name", "gFooDL");
		if (c.attribute != nullptr)
			element->SetAttribute("Ucode", c.attribute);
		// The list lives on the stack, so the file gets its declaration but does not own it.
		ZDisplayList list(file.get());
		if (c.fails)
		{
			EXPECT_THROW(list.ExtractWithXML(element, 0x100), std::runtime_error);
			continue;
		}
		list.ExtractWithXML(element, 0x100);
		EXPECT_EQ(list.dListType, c.type);
		// F3DEX ends at 0xB8, F3DEX2 reads on to 0xDF.
		EXPECT_EQ(list.instructionCount, c.type == DListType::F3DEX ? 1u : 2u);
		const DeclarationRecord* record = file->FindDeclaration(0x100);
		ASSERT_NE(record, nullptr);
		EXPECT_TRUE(record->declaredInXml);
		EXPECT_EQ(list.GetHash(), 0u);
	}
}

TEST_F(DisplayListTest, ListsMadeByOtherResourcesAreNamedAndDeclaredAsGfxArrays)
{
	Put(data, 0x1230, {0xE700000000000000, 0xE700000000000000, kEnd});
	MakeFile();
	ZDisplayList list(file.get());
	list.ExtractWithLength(0x1230, 24);
	// With no name given, the list is named after the file, DL and its offset in six hex digits.
	EXPECT_EQ(list.GetName(), "object_xDL_001230");
	EXPECT_EQ(list.RawSize(), 24u);
	ASSERT_EQ(list.instructions.size(), 3u);
	EXPECT_EQ(list.instructions[2], kEnd);

	// The record is a Gfx array with one item per 8-byte command, 8-aligned, with an include file.
	const DeclarationRecord* record = list.AddOwnDeclaration("", "");
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->typeName, "Gfx");
	EXPECT_EQ(record->arrayItemCount, 3u);
	EXPECT_EQ(record->alignment, DeclAlign::Align8);
	EXPECT_TRUE(record->writeIncludeFile);

	// A length another resource got wrong is refused before anything is read.
	ZDisplayList tooLong(file.get());
	// 0x2300 + 0x1000 = 0x3300, past the 0x2400 bytes of data.
	EXPECT_THROW(tooLong.ExtractWithLength(0x2300, 0x1000), DataRangeError);
}

TEST_F(DisplayListTest, CallToAnUndeclaredListMakesOneSubListOutsideTheFile)
{
	Put(data, 0x100, {0xE700000000000000, kEnd});
	// The list at 0x200 calls the same address twice, and the second call reuses the sub-list made
	// by the first.
	Put(data, 0x200, {0xDE00000006000100, 0xDE00000006000100, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x200, "gFooDL");
	list.DeclareReferences("object_x");

	ASSERT_EQ(list.subLists.size(), 1u);
	EXPECT_EQ(list.subLists[0]->GetName(), "object_xDL_000100");
	EXPECT_EQ(list.subLists[0]->instructions.size(), 2u);
	// The sub-list is not added to the file's resources; only gFooDL is.
	EXPECT_EQ(file->GetResourceCount(), 1u);
	EXPECT_EQ(Body(0x200), "    gsSPDisplayList(object_xDL_000100),\n"
	                       "    gsSPDisplayList(object_xDL_000100),\n"
	                       "    gsSPEndDisplayList(),");
}

TEST_F(DisplayListTest, CallsIntoTheListItselfAreViewsOfItsCommands)
{
	// Both calls point inside the list itself, at 0x208 and 0x210, its second and third commands.
	Put(data, 0x200, {0xDE00000006000208, 0xDE00000006000210, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x200, "gFooDL");
	list.DeclareReferences("object_x");

	ASSERT_EQ(list.subLists.size(), 2u);
	for (size_t i = 0; i < 2; i++)
	{
		const ZDisplayList& sub = *list.subLists[i];
		EXPECT_EQ(sub.GetRawDataIndex(), 0x208u + 8 * i);
		EXPECT_EQ(sub.instructions.size(), 2u - i);
		// Sub-list i starts at 0x208 + 8i and holds the parent's commands from index 1 + i to the
		// end. Equal data pointers show it views the parent's storage, so that storage must stay
		// in place while sub-lists are used.
		EXPECT_EQ(sub.instructions.data(), list.instructions.data() + 1 + i) << "copied, not shared";
	}
}

TEST_F(DisplayListTest, CallInAFileOfVirtualAddressesMakesItsSubListAtTheFileOffset)
{
	Put(data, 0x180, {0xE700000000000000, kEnd});
	// The call names 0x80800180. With baseAddress 0x80800000 that address is offset 0x180 of the
	// file.
	Put(data, 0x200, {0xDE00000080800180, kEnd});
	for (bool legacy : {false, true})
	{
		SCOPED_TRACE(legacy ? "legacy printer" : "disassembler");
		// A fresh run for each printer.
		file.reset();
		globals = std::make_unique<Globals>();
		globals->legacyDListMode = legacy;
		file = std::make_unique<ZFile>(ZFileMode::ExtractFolder, "object_x", data, 128);
		file->baseAddress = 0x80800000;
		globals->RegisterSegment(128, file.get(), 0);
		ZDisplayList& list = AddList(0x200, "gFooDL");
		list.DeclareReferences("object_x");

		ASSERT_EQ(list.subLists.size(), 1u);
		const ZDisplayList& sub = *list.subLists[0];
		EXPECT_EQ(sub.GetRawDataIndex(), 0x180u);
		EXPECT_EQ(sub.GetName(), "object_xDL_000180");
		// Both printers read the same two commands at 0x180.
		EXPECT_EQ(std::vector<uint64_t>(sub.instructions.begin(), sub.instructions.end()),
		          (std::vector<uint64_t> {0xE700000000000000, kEnd}));
	}
}

TEST_F(DisplayListTest, VertexLoadsAtOneAddressKeepTheLongestList)
{
	// Same address, 8 then 16 vertices; then 16 then 8 at another address.
	Put(data, 0x800, {0x0100801006000000, 0x0101002006000000, 0x0101002006000200,
	                  0x0100801006000200, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x800, "gFooDL");
	list.DeclareReferences("object_x");
	// Loads at one address collapse into one entry with the most vertices, 16 at both addresses,
	// whichever order the counts came in.
	ASSERT_EQ(list.vertices.size(), 2u);
	EXPECT_EQ(list.vertices.at(0x000).size(), 16u);
	EXPECT_EQ(list.vertices.at(0x200).size(), 16u);
	// The vertex list is declared as a Vtx array named after the file, with the longest count.
	const DeclarationRecord* array = file->FindDeclaration(0x200);
	ASSERT_NE(array, nullptr);
	EXPECT_EQ(array->name, "object_xVtx_000200");
	EXPECT_EQ(array->arrayItemCount, 16u);
	// references keeps each load's address in command order, duplicates included.
	EXPECT_EQ(list.references, (std::vector<uint32_t>{0x06000000, 0x06000000, 0x06000200, 0x06000200}));
}

TEST_F(DisplayListTest, VertexLoadIsCutAtTheNextDeclarationAndSkippedInsideOne)
{
	// The first load starts at 0x100 and would end at 0x180, but gTex begins at 0x120, so only
	// (0x120 - 0x100) / 16 = 2 vertices are kept. The second load at 0x310 lies inside gVtxArray
	// (0x300 to 0x340) and makes no list, yet both addresses stay in references.
	Put(data, 0x800, {0x0100801006000100, 0x0100401006000310, kEnd});
	MakeFile();
	// Something declared from 0x120 that holds the first load's end (0x180).
	file->AddDeclaration(0x120, DeclAlign::Default, 0x80, "u8", "gTex", "");
	file->AddDeclaration(0x300, DeclAlign::Default, 0x40, "u8", "gVtxArray", "");
	ZDisplayList& list = AddList(0x800, "gFooDL");
	list.DeclareReferences("object_x");
	ASSERT_EQ(list.vertices.size(), 1u);
	EXPECT_EQ(list.vertices.at(0x100).size(), 2u);
	EXPECT_EQ(list.references, (std::vector<uint32_t>{0x06000100, 0x06000310}));
}

TEST_F(DisplayListTest, VertexLoadPastTheDataIsARangeError)
{
	// Eight vertices from 0x23C0 would end at 0x2440, past the 0x2400 bytes.
	Put(data, 0x800, {0x01008010060023C0, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x800, "gFooDL");
	EXPECT_THROW(list.DeclareReferences("object_x"), DataRangeError);
}

TEST_F(DisplayListTest, VertexListsThatMeetOrOverlapAreJoined)
{
	MakeFile();
	ZDisplayList list(file.get());
	// Vertices are 16 bytes each, so a list of n vertices starting at a ends at a + 16n.
	auto vertices = [&](size_t count) { return std::vector<ZVtx>(count, ZVtx(file.get())); };

	// 0x100 + 4 × 16 = 0x140, where the second list starts, so they join into 8.
	list.vertices = {{0x100, vertices(4)}, {0x140, vertices(4)}};
	list.MergeVertexLists();
	ASSERT_EQ(list.vertices.size(), 1u);
	EXPECT_EQ(list.vertices.at(0x100).size(), 8u);

	// 0x130 lies inside 0x100..0x140, and the joined list runs to 0x170, (0x170 - 0x100) / 16 = 7
	// vertices. 0x200 starts past 0x170 and stays apart.
	list.vertices = {{0x100, vertices(4)}, {0x130, vertices(4)}, {0x200, vertices(1)}};
	list.MergeVertexLists();
	ASSERT_EQ(list.vertices.size(), 2u);
	EXPECT_EQ(list.vertices.at(0x100).size(), 7u);
	EXPECT_EQ(list.vertices.at(0x200).size(), 1u);

	// A list wholly inside another adds nothing.
	list.vertices = {{0x100, vertices(8)}, {0x120, vertices(2)}};
	// 0x120 + 2 × 16 = 0x140, which is inside 0x100..0x180.
	list.MergeVertexLists();
	EXPECT_EQ(list.vertices.at(0x100).size(), 8u);
}

TEST_F(DisplayListTest, SunListHalvesItsTextureRows)
{
	// 1024 and -64 are multiples of 32, so the shift by 5 in the comments below loses nothing:
	// they become 32 and -2.
	PutVertexT(data, 0x000, 1024);
	PutVertexT(data, 0x010, 0);
	PutVertexT(data, 0x020, -64);
	Put(data, 0x800, {0x0100300606000000, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x800, "gSunDL");
	list.DeclareReferences("object_x");
	const std::vector<ZVtx>& v = list.vertices.at(0);
	ASSERT_EQ(v.size(), 3u);
	EXPECT_EQ(v[0].texT, 480);  // ((32 - 1) / 2) << 5
	EXPECT_EQ(v[1].texT, 0);  // (-1) / 2 rounds toward zero
	EXPECT_EQ(v[2].texT, -32);  // ((-2 - 1) / 2) << 5
}

TEST_F(DisplayListTest, UndeclaredMatrixInTheOwnSegmentIsMadeAndNamedAfterTheList)
{
	Put(data, 0x800, {0xDA380003060001A0, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x800, "gFooDL");
	list.DeclareReferences("object_x");
	ASSERT_EQ(list.matrices.size(), 1u);
	// The matrix is named after the list with Mtx and the offset in six hex digits, unlike the
	// file-named sub-lists and vertex arrays.
	EXPECT_EQ(list.matrices[0].GetName(), "gFooDLMtx_0001A0");
	ASSERT_NE(file->FindDeclaration(0x1A0), nullptr);
	EXPECT_EQ(file->FindDeclaration(0x1A0)->name, "gFooDLMtx_0001A0");
	// The list's printed body refers to the new matrix by address and name.
	EXPECT_NE(Body(0x800).find("gsSPMatrix(&gFooDLMtx_0001A0, "), std::string::npos) << Body(0x800);
}

TEST_F(DisplayListTest, PaletteLoadIsAttachedToTheLastColourIndexedTextureAtATriangle)
{
	Put(data, 0x800, {
		0xFD10000006002000, 0xE800000000000000, 0xF500010007000000, 0xE600000000000000,
		0xF0000000073FC000, 0xE700000000000000,  // 256-colour palette at 0x2000
		0xFD50000006001000, 0xF550000007000000, 0xE600000000000000, 0xF30000000707F400,
		0xE700000000000000, 0xF548040000000000, 0xF20000000003C03C,  // 16x16 ci8 at 0x1000
		0x0500020400000000, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x800, "gFooDL");
	list.DeclareReferences("object_x");

	// Both textures are made by the walk and found at their file offsets.
	ZTexture* palette = file->FindTexture(0x2000);
	ZTexture* texture = file->FindTexture(0x1000);
	ASSERT_NE(palette, nullptr);
	ASSERT_NE(texture, nullptr);
	EXPECT_TRUE(palette->isPalette);
	EXPECT_EQ(palette->GetFormat(), TextureType::Rgba16);
	// The 256-colour palette is stored as a 16 × 16 Rgba16 texture, 16 × 16 = 256 entries.
	EXPECT_EQ(palette->GetPixelWidth(), 16u);
	EXPECT_EQ(palette->GetPixelHeight(), 16u);
	EXPECT_EQ(texture->GetFormat(), TextureType::Ci8);
	// At the triangle, the palette is attached to the ci8 texture loaded last.
	EXPECT_EQ(texture->GetPalette(), palette);
	// Textures are named with Tex and palettes with TLUT, after the file and offset.
	EXPECT_EQ(file->FindDeclaration(0x1000)->name, "object_xTex_001000");
	EXPECT_EQ(file->FindDeclaration(0x2000)->name, "object_xTLUT_002000");
}

TEST_F(DisplayListTest, TriangleLeavesTexturesThatAreNotColourIndexedAlone)
{
	Put(data, 0x800, {
		0xFD10000006002000, 0xE800000000000000, 0xF500010007000000, 0xE600000000000000,
		0xF0000000073FC000, 0xE700000000000000,
		0xFD10000006001000, 0xF510000007000000, 0xE600000000000000, 0xF3000000070FF200,
		0xE700000000000000, 0xF510080000000000, 0xF20000000003C03C,  // 16x16 rgba16
		0x0600020400000406, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x800, "gFooDL");
	list.DeclareReferences("object_x");
	ASSERT_NE(file->FindTexture(0x1000), nullptr);
	// The same loads with an rgba16 texture: the triangle attaches no palette.
	EXPECT_FALSE(file->FindTexture(0x1000)->HasPaletteAttached());
}

TEST_F(DisplayListTest, TextureLoadOverAnotherKindOfResourceMakesNoTexture)
{
	Put(data, 0x800, {0xFD10000006001000, 0xF510000007000000, 0xE600000000000000,
	                  0xF3000000070FF200, 0xE700000000000000, 0xF510080000000000,
	                  0xF20000000003C03C, kEnd});
	// gOtherDL at 0x1000 already claims the address the texture load names.
	Put(data, 0x1000, {kEnd});
	MakeFile();
	AddList(0x1000, "gOtherDL");
	ZDisplayList& list = AddList(0x800, "gFooDL");
	list.DeclareReferences("object_x");
	EXPECT_EQ(file->FindTexture(0x1000), nullptr);
	// No texture is made over the list, and lastTexture stays null.
	EXPECT_EQ(list.lastTexture, nullptr);
}

TEST_F(DisplayListTest, TextureTypesOfLoadFormats)
{
	struct Case
	{
		int32_t fmt;
		int32_t siz;
		TextureType type;
	};
	// Each listed pair gives its own type, and the odd pairs tested here, such as 1/1, 7/0 and
	// 0/9, fall back to Rgba16.
	const Case cases[] = {
		{0, 0, TextureType::Rgba16}, {0, 3, TextureType::Rgba32}, {2, 0, TextureType::Ci4},
		{2, 1, TextureType::Ci8},    {2, 2, TextureType::Rgba16}, {3, 0, TextureType::Ia4},
		{3, 2, TextureType::Ia16},   {3, 3, TextureType::Rgba16}, {4, 0, TextureType::I4},
		{4, 2, TextureType::I8},     {4, 3, TextureType::Rgba16}, {1, 1, TextureType::Rgba16},
		{7, 0, TextureType::Rgba16}, {0, 9, TextureType::Rgba16},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ZDisplayList::TextureTypeFromFormat(c.fmt, c.siz), c.type) << c.fmt << " " << c.siz;
	// TextureTypeFromFormat reads this flag from the current globals. With it set, fmt 2 gives Ci8
	// at siz 0 and even at siz 3.
	globals->legacyDListMode = true;
	EXPECT_EQ(ZDisplayList::TextureTypeFromFormat(2, 0), TextureType::Ci8);
	EXPECT_EQ(ZDisplayList::TextureTypeFromFormat(2, 3), TextureType::Ci8);
}

TEST(ArchivePathCrc64Test, MatchesTheCatalogueCheckValueWithoutFinalXor)
{
	// With no final XOR, empty input returns the all-ones start value.
	EXPECT_EQ(ArchivePathCrc64(""), 0xFFFFFFFFFFFFFFFFull);
	// The catalogue's check of this polynomial with all-ones start and end is
	// 0x62EC59E3F1A4F00A; without the final XOR it is the complement.
	EXPECT_EQ(ArchivePathCrc64("123456789"), ~0x62EC59E3F1A4F00Aull);
	// Hashing stops at a NUL, as the port's C strings do.
	EXPECT_EQ(ArchivePathCrc64(std::string("objects/a\0b", 11)), ArchivePathCrc64("objects/a"));
}

namespace
{
// The words of a QDLT file after its header, little-endian pairs.
std::vector<std::pair<uint32_t, uint32_t>> QdltWords(const std::vector<uint8_t>& bytes, size_t from)
{
	// from skips the 64-byte header and any leading words; a tail shorter than 8 bytes is dropped.
	std::vector<std::pair<uint32_t, uint32_t>> words;
	for (size_t i = from; i + 8 <= bytes.size(); i += 8)
	{
		// Assembles four bytes least significant first.
		auto word = [&](size_t at) {
			return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
			       uint32_t(bytes[at + 3]) << 24;
		};
		words.emplace_back(word(i), word(i + 4));
	}
	return words;
}

std::pair<uint32_t, uint32_t> HashWords(const std::string& path)
{
	// Splits the 64-bit path hash into its high and low 32-bit words, high first, the order the
	// tests expect them in the export.
	const uint64_t crc = ArchivePathCrc64(path);
	return {uint32_t(crc >> 32), uint32_t(crc)};
}
}  // namespace

class DisplayListExportTest : public DisplayListTest
{
protected:
	std::ostringstream log;
	// Restored in TearDown, so later tests log to the logger they had before.
	std::shared_ptr<spdlog::logger> previousLogger;

	void SetUp() override
	{
		DisplayListTest::SetUp();
		globals->runMode = ZFileMode::ExtractFolder;
		// pendingArchiveFiles lives in shared exporter state, so it is cleared before and after
		// each test to keep one test's entries out of another.
		ExporterState::Get().pendingArchiveFiles.clear();
		previousLogger = spdlog::default_logger();
		// Log output goes into `log`, so tests can search the messages the export writes.
		auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
		spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
	}

	void TearDown() override
	{
		spdlog::set_default_logger(previousLogger);
		ExporterState::Get().pendingArchiveFiles.clear();
	}

	std::vector<uint8_t> Export(ZDisplayList& list)
	{
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		// A temporary exporter writes the list with an empty path.
		BRXExporter_DisplayList().WriteResource(&list, "", &writer);
		return stream->CopyBuffer();
	}
};

TEST_F(DisplayListExportTest, SubListsDeclaredLaterGetTheirOwnFileOnce)
{
	Put(data, 0x100, {0xE700000000000000, kEnd});
	Put(data, 0x180, {kEnd});
	Put(data, 0x800, {0xDE00000006000100, 0xDE00000006000180, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x800, "gFooDL");
	list.DeclareReferences("object_x");
	ASSERT_EQ(list.subLists.size(), 2u);
	// Something else declares the first target after the list was read.
	file->AddArrayDeclaration(0x100, DeclAlign::Align8, 16, "Gfx", "gLateDL", 2, "");

	// Anything the export prints to stderr is captured and discarded.
	testing::internal::CaptureStderr();
	const std::vector<uint8_t> bytes = Export(list);
	testing::internal::GetCapturedStderr();

	using Words = std::vector<std::pair<uint32_t, uint32_t>>;
	// After the list's own path hash, each call is written with its target. gLateDL, declared
	// after the walk, is written as its path hash, while 0x180, never declared, becomes a zero
	// pair.
	EXPECT_EQ(QdltWords(bytes, 64 + 8),
	          (Words {{0x33000000, 0xBEEFBEEF}, HashWords("object_x/gFooDL"),
	                  {0x31000000, 0}, HashWords("object_x/gLateDL"),
	                  {0x31000000, 0}, {0, 0},
	                  {0xDF000000, 0}}));
	// The late-declared sub-list is queued once as its own archive file, keyed by file and name,
	// holding its two commands.
	const auto& held = ExporterState::Get().pendingArchiveFiles;
	ASSERT_EQ(held.size(), 1u);
	ASSERT_EQ(held.count("object_x/gLateDL"), 1u);
	EXPECT_EQ(QdltWords(held.at("object_x/gLateDL").Bytes(), 64 + 8),
	          (Words {{0x33000000, 0xBEEFBEEF}, HashWords("object_x/gLateDL"),
	                  {0xE7000000, 0}, {0xDF000000, 0}}));
	const std::string text = log.str();
	EXPECT_NE(text.find("dListDecl == nullptr! Addr = 00000180"), std::string::npos) << text;
	// The undeclared sub-list is logged once, at the first call's walk, not
	// again after the second call.
	const size_t first = text.find("dListDecl2 == nullptr! Addr = 00000100");
	EXPECT_NE(first, std::string::npos) << text;
	EXPECT_EQ(text.find("dListDecl2", first + 1), std::string::npos) << text;
}

TEST_F(DisplayListExportTest, BranchOnDepthWithoutACommandBeforeItWritesAnEmptyReference)
{
	Put(data, 0x800, {0x0400A01400000010, kEnd});
	MakeFile();
	ZDisplayList& list = AddList(0x800, "gFooDL");
	// Export runs without DeclareReferences. With no command before the branch to refer to, its
	// reference is written as a zero pair, and the missing declaration is logged.
	const std::vector<uint8_t> bytes = Export(list);
	using Words = std::vector<std::pair<uint32_t, uint32_t>>;
	// vtx = (0xA / 5) | (0x14 >> 1) = 10: 50 << 12 and 20.
	EXPECT_EQ(QdltWords(bytes, 64 + 24),
	          (Words {{0x35032014, 0x10}, {0, 0}, {0xDF000000, 0}}));
	EXPECT_NE(log.str().find("dListDecl == nullptr!"), std::string::npos);
}
