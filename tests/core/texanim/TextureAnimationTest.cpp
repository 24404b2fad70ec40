/*
 * Tests that a TextureAnimation list is read from raw bytes of a segment-2 scene file as 8-byte
 * entries up to a terminating entry. They then check that the reference pass builds scrolling,
 * colour-changing and cycling parameter resources, with declarations of the expected names, sizes,
 * item counts and bodies, and that the exporter writes entries whose parameters were never made.
 * Each test fills the fixture's 0x100-byte buffer with Put and PutEntry, then calls Extract, which
 * builds a new ZFile over the buffer. Bytes changed later only count after the next extraction.
 * Declare, Decl and ResourcesOf then inspect what that file holds.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/ZRoom.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/TestSupport.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "core/ZFileInternal.h"
#include "exporter/TextureAnimationExporter.h"
#include "scenes/ZTextureAnimation.h"

namespace
{
// A scene file in segment 2 and texture animations made from its "TextureAnimation"
// element, the way the file's parser makes them.
class TextureAnimationTest : public ::testing::Test
{
protected:
	// Replaced on every InitWarnings call, so a mid-test change of warning flags also starts from
	// a fresh Globals.
	std::unique_ptr<Globals> globals;
	std::unique_ptr<ZFile> file;
	tinyxml2::XMLDocument doc;
	// All zero at the start, so any entry or pointer left unwritten reads as zero; Put writes
	// through at(), so an offset past 0xFF throws std::out_of_range instead of growing the buffer.
	std::vector<uint8_t> data = std::vector<uint8_t>(0x100);

	void SetUp() override { InitWarnings({}); }

	// WarningHandler::Init takes a command line, so the program name goes first and the flags (for
	// example "-Wno-error=invalid-extracted-data") follow it.
	void InitWarnings(std::initializer_list<const char*> flags)
	{
		globals = std::make_unique<Globals>();
		globals->gameTitle = GameTitle::VQ;
		std::vector<const char*> argv = {"vorpex"};
		argv.insert(argv.end(), flags);
		WarningHandler::Init(int(argv.size()), argv.data());
	}

	// Each int is cut to its low byte, so a negative value is stored in two's complement: -9 is
	// written as 0xF7.
	void Put(uint32_t offset, std::initializer_list<int> values)
	{
		for (int v : values)
			data.at(offset++) = uint8_t(v);
	}

	void PutEntry(uint32_t offset, int value0, int type, uint32_t address)
	{
		// Entry layout: value0 byte, one zero byte, big-endian 16-bit type, big-endian 32-bit
		// address. For example, PutEntry(0x08, -9, 1, 0x02000048) writes F7 00 00 01 02 00 00 48
		// at 0x08..0x0F.
		Put(offset, {value0, 0, (type >> 8) & 0xFF, type & 0xFF, int(address >> 24), int(address >> 16) & 0xFF,
		             int(address >> 8) & 0xFF, int(address & 0xFF)});
	}

	// The element name picks the factory, so "<Room .../>" makes a room and "<TextureAnimation
	// .../>" a list. The new ZFile replaces the previous one and takes ownership of the resource,
	// so a pointer returned by an earlier call is only usable until the next Extract.
	ZResource* Extract(const std::string& xml, uint32_t offset = 0)
	{
		file = std::make_unique<ZFile>(ZFileMode::ExtractXml, "scene_file", data, 2);
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		tinyxml2::XMLElement* element = doc.FirstChildElement();
		std::unique_ptr<ZResource> owned = ZFile::ElementFactories().at(element->Name())(file.get());
		ZResource* resource = owned.get();
		// The resource is handed to the file only after its extraction has run under
		// GuardDataReads.
		GuardDataReads(file.get(), resource, [&] { resource->ExtractWithXML(element, offset); });
		file->AddResource(std::move(owned));
		return resource;
	}

	ZTextureAnimation* ExtractList(uint32_t offset = 0)
	{
		// Yields nullptr if the factory built some other resource type, which the first test
		// asserts against.
		return dynamic_cast<ZTextureAnimation*>(Extract(R"(<TextureAnimation Name="gAnim"/>)", offset));
	}

	// The whole reference pass of the file, then every body.
	void Declare()
	{
		// References are declared for the whole file before any body is emitted, so the parameter
		// resources and their names already exist when the list body names them (for example
		// gAnimTexScrollParams_000040).
		file->DeclareAllReferences();
		for (const auto& res : file->GetResources())
			res->EmitSource(file->GetInputFileName());
	}

	// Keeps the file's resource order, so index 0 is the first matching resource that was added.
	template <typename T>
	std::vector<T*> ResourcesOf() const
	{
		std::vector<T*> found;
		for (const auto& res : file->GetResources())
			if (T* typed = dynamic_cast<T*>(res.get()))
				found.push_back(typed);
		return found;
	}

	// Throwing turns a missing declaration into a test failure that names the offset, in decimal
	// (0x40 prints as 64), instead of a null dereference.
	const DeclarationRecord& Decl(uint32_t offset) const
	{
		const DeclarationRecord* record = file->FindDeclaration(offset);
		if (record == nullptr)
			throw std::runtime_error("no declaration at " + std::to_string(offset));
		return *record;
	}

	// Only the bytes after the first 64 of the exporter's output are returned, so tests compare
	// just that part.
	std::vector<uint8_t> ExportBody(ZTextureAnimation* list)
	{
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		BRXExporter_TextureAnimation().WriteResource(list, "", &writer);
		const std::vector<uint8_t> bytes = stream->CopyBuffer();
		return std::vector<uint8_t>(bytes.begin() + 64, bytes.end());
	}
};

// Substring test used to match error and warning texts, which carry more around the checked
// phrase.
bool Contains(const std::string& text, const std::string& part)
{
	return text.find(part) != std::string::npos;
}
}  // namespace

TEST_F(TextureAnimationTest, TerminatorIsKeptAndScrollingLayersFollowTheType)
{
	// Entry 0 has type 0 and points at 0x40; entry 1 has type 1 and points at 0x48. Entry 1's
	// value0 of -9 ends the list, but that entry is still kept as the second of two.
	PutEntry(0x00, 8, 0, 0x02000040);
	PutEntry(0x08, -9, 1, 0x02000048);
	// One layer of four bytes: the 0xFF is read back as -1 in the body, while 0x80 and 0x10 are
	// written as hex.
	Put(0x40, {0xFF, 0x02, 0x80, 0x10});
	// Two layers of four bytes for type 1; the 0xFE at 0x4C is the second layer's value0, which
	// reads as -2.
	Put(0x48, {1, 2, 3, 4, 0xFE, 6, 7, 8});
	ZTextureAnimation* list = ExtractList();
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list->entries.size(), 2u);
	EXPECT_EQ(list->entries[1].value0, -9);
	// Two entries of 8 bytes each give 16.
	EXPECT_EQ(list->RawSize(), 16u);
	Declare();

	const std::vector<TextureScrollingParams*> params = ResourcesOf<TextureScrollingParams>();
	ASSERT_EQ(params.size(), 2u);
	// Type 0 gives one scrolling layer and type 1 gives two, matching the 4-byte and 8-byte
	// declarations at 0x40 and 0x48.
	EXPECT_EQ(params[0]->layerCount, 1);
	EXPECT_EQ(params[1]->layerCount, 2);
	EXPECT_EQ(params[1]->layers[1].value0, -2);

	EXPECT_EQ(Decl(0).name, "gAnim");
	EXPECT_EQ(Decl(0).size, 16u);
	EXPECT_EQ(Decl(0).arrayItemCount, 2u);
	EXPECT_EQ(Decl(0x40).name, "gAnimTexScrollParams_000040");
	EXPECT_EQ(Decl(0x40).typeName, "AnimatedMatTexScrollParams");
	EXPECT_EQ(Decl(0x40).size, 4u);
	EXPECT_EQ(Decl(0x48).size, 8u);
	EXPECT_EQ(Decl(0x48).arrayItemCount, 2u);
	EXPECT_EQ(Decl(0).body, "\t{ 8, 0, gAnimTexScrollParams_000040 },\n\t{ -9, 1, gAnimTexScrollParams_000048 },");
	EXPECT_EQ(Decl(0x40).body, "\t{ -1, 2, 0x80, 0x10 },");

	// A value0 byte of 0x80 is negative and ends the list as well.
	PutEntry(0x00, 0x80, 6, 0);
	EXPECT_EQ(ExtractList()->entries.size(), 1u);
}

TEST_F(TextureAnimationTest, DamagedListsEndTheRun)
{
	struct Case
	{
		const char* what;
		std::vector<std::pair<int, int>> entries;  // value0, type
		const char* expected;
	};
	// The first case's entry 1 has value0 0, which ends the list like a negative one, yet its type
	// 7 is still checked. The third case keeps all four filler entries, so the reader runs past
	// 0x20.
	const Case cases[] = {
		{"bad type on the terminator", {{1, 0}, {0, 7}}, "unknown TextureAnimationParams type 0x07 in TextureAnimation"},
		{"negative type", {{0, -1}}, "Entry reads  { 0x00, 0xFFFFFFFF, 0x00000000 } , but type should be"},
		{"no terminator before the end of the data", {}, "resource data lies outside the file's data"},
	};
	for (const Case& c : cases)
	{
		// Each case starts from 0x20 zero bytes: room for four entries and nothing after them.
		data.assign(0x20, 0);
		// Four entries with value0 1 fill the whole buffer so that, unless a case writes a
		// terminator, the list runs off the end of the data.
		for (uint32_t i = 0; i < 4; i++)
			PutEntry(8 * i, 1, 0, 0);
		for (size_t i = 0; i < c.entries.size(); i++)
			PutEntry(8 * uint32_t(i), c.entries[i].first, c.entries[i].second, 0);
		const std::string error = ErrorOf([&] { ExtractList(); });
		EXPECT_TRUE(Contains(error, c.expected)) << c.what << "\n" << error;
	}
}

TEST_F(TextureAnimationTest, EntriesThatMakeNoParameters)
{
	// Type 6 with a null address makes no parameters.
	PutEntry(0x00, 1, 6, 0);           // empty type, no address: nothing, no warning
	PutEntry(0x08, 1, 0, 0x03000040);  // another segment: skipped silently
	PutEntry(0x10, 1, 0, 0x02000040);
	PutEntry(0x18, 0, 0, 0x02000040);  // the same parameters again: found declared
	ExtractList();
	// Stderr is captured around the reference pass alone, so the expected empty text shows that
	// neither the null-address entry nor the other-segment address printed anything.
	testing::internal::CaptureStderr();
	file->DeclareAllReferences();
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	// Entries 0x10 and 0x18 both point at 0x40, and one resource is made for them.
	EXPECT_EQ(ResourcesOf<TextureScrollingParams>().size(), 1u);

	// An empty type with an address of the file is damaged data: an error by
	// default; as a warning, the entries after it make nothing.
	PutEntry(0x00, 1, 6, 0x02000080);
	PutEntry(0x08, 0, 0, 0x02000040);
	ExtractList();
	EXPECT_TRUE(Contains(ErrorOf([&] { Declare(); }),
	                     "TextureAnimationParams entry has empty type (6), but params pointer is not NULL"));

	// A new Globals and new flags apply only from the next extraction, so the list is read again
	// before declaring.
	InitWarnings({"-Wno-error=invalid-extracted-data"});
	ExtractList();
	testing::internal::CaptureStderr();
	Declare();
	const std::string warning = testing::internal::GetCapturedStderr();
	EXPECT_TRUE(Contains(warning, "Params read { 0x01, 0x06, 0x02000080 } .")) << warning;
	// Besides the warning, not even the second entry's valid pointer at 0x40 yields a parameter
	// resource of any kind.
	EXPECT_TRUE(ResourcesOf<ZTextureAnimationParams>().empty());
}

TEST_F(TextureAnimationTest, ColorChangingListsTakeTheirLengthByType)
{
	// Type 3: five of each colour, no frame data.
	PutEntry(0x00, 0, 3, 0x02000040);
	// Parameter record: 16-bit animLength 0, 16-bit colour list length 5, then pointers to prim
	// colours (0x60), env colours (0x80) and null frame data.
	Put(0x40, {0, 0, 0, 5, 0x02, 0, 0, 0x60, 0x02, 0, 0, 0x80, 0, 0, 0, 0});
	// 25 bytes are five prim colours of five bytes each, matching the declaration size 25 with 5
	// items.
	for (int i = 0; i < 25; i++)
		data[0x60 + i] = uint8_t(i + 1);
	// 20 bytes are five env colours of four bytes; bytes 16..19 are 0xF0..0xF3, which is the last
	// row the body shows as 240..243.
	for (int i = 0; i < 20; i++)
		data[0x80 + i] = uint8_t(0xF0 + i % 16);
	ExtractList();
	Declare();
	const std::vector<TextureColorChangingParams*> params = ResourcesOf<TextureColorChangingParams>();
	ASSERT_EQ(params.size(), 1u);
	EXPECT_EQ(params[0]->primColors.size(), 5u);
	EXPECT_EQ(params[0]->envColors.size(), 5u);
	EXPECT_TRUE(params[0]->frameData.empty());
	EXPECT_EQ(Decl(0x60).name, "scene_fileTexColorChangingPrimColors_000060");
	EXPECT_EQ(Decl(0x60).size, 25u);
	EXPECT_EQ(Decl(0x60).arrayItemCount, 5u);
	EXPECT_TRUE(Decl(0x60).body.starts_with("\t{ 1, 2, 3, 4, 5 },\n\t{ 6, 7, 8, 9, 10 },\n"));
	EXPECT_TRUE(Decl(0x80).body.ends_with("\t{ 240, 241, 242, 243 },"));
	EXPECT_EQ(Decl(0x40).body, "\n    0, 5, scene_fileTexColorChangingPrimColors_000060, "
	                           "scene_fileTexColorChangingEnvColors_000080, NULL,\n");

	// Type 2 takes animLength: its frame data too.
	PutEntry(0x00, 0, 2, 0x02000040);
	// animLength 2 and colour list length 9; prim and env pointers are null and frame data is at
	// 0xA0. Type 2 takes its length from animLength, so only two u16 frames are read.
	Put(0x40, {0, 2, 0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0x02, 0, 0, 0xA0});
	// Big-endian pairs give 0x1234 (4660) and 0xFFFE (65534).
	Put(0xA0, {0x12, 0x34, 0xFF, 0xFE});
	ExtractList();
	Declare();
	EXPECT_EQ(ResourcesOf<TextureColorChangingParams>()[0]->frameData, (std::vector<uint16_t>{0x1234, 0xFFFE}));
	EXPECT_EQ(Decl(0xA0).body, "\t4660, 65534,");
	EXPECT_EQ(Decl(0xA0).typeName, "u16");

	// Zero by the length of the type, even when the other length is not.
	Put(0x40, {0, 0, 0, 3});
	ExtractList();
	EXPECT_TRUE(Contains(ErrorOf([&] { Declare(); }), "color list length cannot be 0"));

	// A damaged length is checked against the data before any list is made.
	PutEntry(0x00, 0, 4, 0x02000040);
	// A length of 0xFFFF colours starting at 0x60 cannot fit in the 0x100-byte buffer, so
	// extraction ends with an error before any list is read.
	Put(0x40, {0, 0, 0xFF, 0xFF, 0x02, 0, 0, 0x60});
	ExtractList();
	EXPECT_TRUE(Contains(ErrorOf([&] { Declare(); }), "resource data lies outside the file's data"));
}

TEST_F(TextureAnimationTest, CyclingReadsOneTexturePerIndexUpToTheLargest)
{
	PutEntry(0x00, 0, 5, 0x02000040);
	// Cycle length 3 (16-bit), two zero bytes, then the texture-pointer array at 0x60 and the
	// index array at 0x50.
	Put(0x40, {0, 3, 0, 0, 0x02, 0, 0, 0x60, 0x02, 0, 0, 0x50});
	// The largest index is 2, so three texture addresses are read: indices 0 to 2.
	Put(0x50, {0, 2, 1});
	for (uint32_t i = 0; i < 3; i++)
		Put(0x60 + 4 * i, {0x02, 0, 0, i == 1 ? 0xE0 : 0xC0});
	ExtractList();
	// Only 0xC0 is declared, so those pointers render as &gTex0 and the 0xE0 one stays a raw
	// address with its hint comment.
	file->AddDeclaration(0xC0, DeclAlign::Default, 16, "u64", "gTex0", "");
	Declare();
	TextureCyclingParams* params = ResourcesOf<TextureCyclingParams>().at(0);
	EXPECT_EQ(params->textures.size(), 3u);
	EXPECT_EQ(params->textureIndices, (std::vector<uint8_t>{0, 2, 1}));
	EXPECT_EQ(Decl(0x60).name, "scene_fileTexCycleTexPtrs_000060");
	EXPECT_EQ(Decl(0x60).typeName, "TexturePtr");
	EXPECT_EQ(Decl(0x60).body,
	          "\t&gTex0,\n\t0x020000E0, // Raw pointer, declare texture in XML to use proper symbol\n\t&gTex0,");
	EXPECT_EQ(Decl(0x50).body, "\t0, 2, 1,");
	EXPECT_EQ(Decl(0x50).size, 3u);
	EXPECT_EQ(Decl(0x40).body, "\n    3, scene_fileTexCycleTexPtrs_000060, scene_fileTexCycleTexIndices_000050,\n");

	// A single index 5 reads six addresses.
	Put(0x40, {0, 1});
	Put(0x50, {5});
	ExtractList();
	Declare();
	EXPECT_EQ(ResourcesOf<TextureCyclingParams>().at(0)->textures.size(), 6u);

	Put(0x40, {0, 0});
	ExtractList();
	EXPECT_TRUE(Contains(ErrorOf([&] { Declare(); }), "cycle length cannot be 0"));

	// Indices running past the data end the run instead of being read.
	Put(0x40, {0xFF, 0xFF});
	ExtractList();
	EXPECT_TRUE(Contains(ErrorOf([&] { Declare(); }), "resource data lies outside the file's data"));
}

TEST_F(TextureAnimationTest, RoomCommandMakesItsListAndNamesItByTheRoom)
{
	// The first room command carries address 0x02000020; the test expects it to become a
	// SetAnimatedMaterialList.
	Put(0x00, {0x1A, 0, 0, 0, 0x02, 0, 0, 0x20});
	Put(0x08, {0x14, 0, 0, 0, 0, 0, 0, 0});
	// The one entry at 0x20 has value0 0, so the list ends after it, and its scrolling parameters
	// are at 0x40.
	PutEntry(0x20, 0, 0, 0x02000040);
	ZRoom* room = dynamic_cast<ZRoom*>(Extract(R"(<Room Name="gRoom"/>)"));
	ASSERT_NE(room, nullptr);
	file->DeclareAllReferences();
	auto* command = dynamic_cast<SetAnimatedMaterialList*>(room->commands.at(0).get());
	ASSERT_NE(command, nullptr);
	EXPECT_EQ(command->textureAnimation.entries.size(), 1u);
	// The list's name comes from the file name and the list's offset, not from the room element's
	// Name.
	EXPECT_EQ(command->textureAnimation.GetName(), "scene_fileTexAnim_000020");
	EXPECT_EQ(Decl(0x20).name, "scene_fileTexAnim_000020");
	// The parameter symbol is the list's name followed by its own suffix and offset.
	EXPECT_EQ(Decl(0x20).body, "\t{ 0, 0, scene_fileTexAnim_000020TexScrollParams_000040 },");
	EXPECT_EQ(ResourcesOf<TextureScrollingParams>().size(), 1u);
	EXPECT_EQ(command->RenderBody(), "SCENE_CMD_ANIMATED_MATERIAL_LIST(scene_fileTexAnim_000020)");
}

TEST_F(TextureAnimationTest, EntriesWithoutParametersWriteAnEmptyRecordOfTheirShape)
{
	// Parameters in another segment are never made; the record keeps its
	// shape so that the entries after it are read in the right place.
	PutEntry(0x00, 1, 1, 0x03000040);
	PutEntry(0x08, 1, 2, 0x03000040);
	PutEntry(0x10, 1, 5, 0x03000040);
	PutEntry(0x18, 0, 6, 0);
	ZTextureAnimation* list = ExtractList();
	Declare();
	// Per entry: value0 byte, type byte, then zero fields sized for that type: two scrolling
	// layers, the lengths and three pointers for colour changing, and the cycle fields for
	// cycling. The final empty-type entry is zeros only.
	const std::vector<uint8_t> expected = {
		4, 0, 0, 0,                                          // entries
		1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,                     // two zero layers
		1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,               // lengths and three empty lists
		1, 5, 0, 0, 0, 0, 0, 0, 0,                           // no cycle, no textures
		0, 6, 0, 0, 0, 0, 0,                                 // empty entry
	};
	EXPECT_EQ(ExportBody(list), expected);
}
