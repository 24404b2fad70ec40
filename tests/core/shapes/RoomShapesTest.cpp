/*
 * Checks how the mesh command's shape headers are read and declared. Normal and cullable shapes
 * carry display-list entry arrays with a terminator declared after them. Single- and multi-image
 * shapes carry a display-list entry and their backgrounds. Display lists named by entries are made
 * and declared during extraction, while entry arrays, terminators, headers and backgrounds are
 * checked after the late passes. Each test starts from ShapeFile, writes a header at 0x10 and data
 * after it, extracts the room and inspects the shape, its made resources and the declaration
 * records.
 */
#include <gtest/gtest.h>

#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/RoomShapes.h"
#include "core/room/RoomFixture.h"
#include "models/ZDisplayList.h"
#include "resources/ZBackground.h"

namespace
{
// Big-endian, as the file's words are read: 0x02000080 is written as 02 00 00 80.
inline void PutWord(std::vector<uint8_t>& data, uint32_t offset, uint32_t word)
{
	PutBytes(data, offset,
	         {int(word >> 24), int((word >> 16) & 0xFF), int((word >> 8) & 0xFF), int(word & 0xFF)});
}

inline void PutHalf(std::vector<uint8_t>& data, uint32_t offset, int value)
{
	PutBytes(data, offset, {(value >> 8) & 0xFF, value & 0xFF});
}

// A room at 0 whose only command points at a shape header at 0x10; two
// display lists stand at 0x80 and 0x90 (both end at once).
std::vector<uint8_t> ShapeFile(uint32_t endOpcode = 0xDF)
{
	// The list at 0x80 is a lone 8-byte end command, and the one at 0x90 is 0xE7 followed by the
	// end, 16 bytes. endOpcode lets a test use the end command of another microcode.
	std::vector<uint8_t> data(0x200);
	PutCommand(data, 0, 0x0A, 0, 0x02000010);
	PutCommand(data, 8, 0x14, 0, 0);
	PutCommand(data, 0x80, static_cast<uint8_t>(endOpcode), 0, 0);
	PutCommand(data, 0x90, 0xE7, 0, 0);
	PutCommand(data, 0x98, static_cast<uint8_t>(endOpcode), 0, 0);
	return data;
}

// A JPEG of the layout the game wants, ending in its end-of-image marker.
void PutJpeg(std::vector<uint8_t>& data, uint32_t offset)
{
	PutBytes(data, offset, {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1,
	                        0, 1, 0, 0, 0xFF, 0xDB, 0x12, 0x34, 0xFF, 0xD9});
}

// A list entry of an image shape at an offset, its image at `source`.
void PutBgEntry(std::vector<uint8_t>& data, uint32_t offset, int id, uint32_t source)
{
	// A 28-byte entry holds 0x100 + id, the id byte, the source pointer, two words tagged with the
	// id, 320 by 240, then 2, 3, 0x8000 and 0xFFFF. Id 0 gives the 0x0100, 0 seen in the expected
	// text.
	PutHalf(data, offset, 0x100 + id);
	data[offset + 2] = static_cast<uint8_t>(id);
	PutWord(data, offset + 4, source);
	PutWord(data, offset + 8, 0xA0000000u + id);
	PutWord(data, offset + 12, 0xB0000000u + id);
	PutHalf(data, offset + 16, 320);
	PutHalf(data, offset + 18, 240);
	data[offset + 20] = 2;
	data[offset + 21] = 3;
	PutHalf(data, offset + 22, 0x8000);
	PutHalf(data, offset + 24, 0xFFFF);
}
}  // namespace

class RoomShapesTest : public RoomTest
{
protected:
	// Every room in these tests has the mesh command first.
	SetMesh* Mesh(ZRoom* room) { return Command<SetMesh>(room, 0); }
};

TEST_F(RoomShapesTest, NormalShapeReadsItsEntriesAndDeclaresArrayShapeAndTerminator)
{
	std::vector<uint8_t> data = ShapeFile();
	// Type 0, two entries; the segment of the entry range is dropped, not converted.
	PutBytes(data, 0x10, {0, 2});
	PutWord(data, 0x14, 0x05000040);
	PutWord(data, 0x18, 0x05000050);
	// The entries at 0x40 and 0x48 are each two list pointers. The first entry points at 0x80 and
	// 0x90; the second holds a null and 0x80.
	PutWord(data, 0x40, 0x02000080);
	PutWord(data, 0x44, 0x02000090);
	PutWord(data, 0x48, 0);  // first list absent, second present
	PutWord(data, 0x4C, 0x02000080);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");

	auto* shape = dynamic_cast<RoomShapeCullable*>(Mesh(room)->roomShape.get());
	ASSERT_NE(shape, nullptr);
	ASSERT_EQ(shape->dlistEntries.size(), 2u);
	const RoomShapeDListsEntry& first = shape->dlistEntries[0];
	const RoomShapeDListsEntry& second = shape->dlistEntries[1];
	// Entries are 8 bytes apart here, so the second one starts at 0x48.
	EXPECT_EQ(first.GetRawDataIndex(), 0x40u);
	EXPECT_EQ(second.GetRawDataIndex(), 0x48u);
	ASSERT_NE(first.firstDList, nullptr);
	ASSERT_NE(first.secondDList, nullptr);
	EXPECT_EQ(second.firstDList, nullptr);
	// Made lists belong to the file and are named after the room.
	EXPECT_EQ(first.firstDList->GetName(), "gRoomDL_000080");
	// The list at 0x90 runs over the 0xE7 command to the end, 16 bytes.
	EXPECT_EQ(first.secondDList->RawSize(), 16u);
	EXPECT_EQ(second.secondDList->GetRawDataIndex(), 0x80u);
	EXPECT_EQ(Decl(0x80).name, "gRoomDL_000080");

	RunPasses();
	// Two 8-byte entries give 16 bytes, and a null pointer prints as NULL.
	const DeclarationRecord& entries = Decl(0x40);
	EXPECT_EQ(entries.name, "scene_fileRoomShapeDListsEntry_000040");
	EXPECT_EQ(entries.typeName, "RoomShapeDListsEntry");
	EXPECT_EQ(entries.size, 16u);
	EXPECT_EQ(entries.arrayItemCount, 2u);
	EXPECT_TRUE(entries.forceArrayCount);
	EXPECT_EQ(entries.body, "\t{ gRoomDL_000080, gRoomDL_000090 },\n\t{ NULL, gRoomDL_000080 },");

	// The terminator is declared where the entries end, 0x40 + 16 = 0x50. It is a 4-byte s32 named
	// after the file, not the room.
	const DeclarationRecord& terminator = Decl(0x50);
	EXPECT_EQ(terminator.name, "scene_file_terminatorMaybe_000050");
	EXPECT_EQ(terminator.typeName, "s32");
	EXPECT_EQ(terminator.size, 4u);
	EXPECT_EQ(terminator.body, "0x01000000");

	const DeclarationRecord& header = Decl(0x10);
	EXPECT_EQ(header.name, "scene_fileRoomShapeNormal_000010");
	EXPECT_EQ(header.typeName, "RoomShapeNormal");
	// A normal header is 12 bytes: the type and count bytes, then the two range words at 0x14 and
	// 0x18.
	EXPECT_EQ(header.size, 12u);
	// The entry range prints as the pointer its segment makes; segment 5 is unknown.
	EXPECT_EQ(header.body,
	          "\n    0, 2,\n    0x05000040,\n    0x05000040 + ARRAY_COUNTU(0x05000040)\n");
	EXPECT_EQ(Mesh(room)->RenderBody(), "SCENE_CMD_ROOM_SHAPE(&scene_fileRoomShapeNormal_000010)");
}

TEST_F(RoomShapesTest, CullableShapeHasSixteenByteEntriesWithSignedSphere)
{
	std::vector<uint8_t> data = ShapeFile();
	// Type 2 with one entry. Its entries are 16 bytes: a center of three signed halves, a radius
	// and two list pointers.
	PutBytes(data, 0x10, {2, 1});
	PutWord(data, 0x14, 0x02000040);
	PutWord(data, 0x18, 0x02000050);
	PutHalf(data, 0x40, -100);
	PutHalf(data, 0x42, 200);
	PutHalf(data, 0x44, -30000);
	// 0xFFFF is read as signed, so the radius is -1.
	PutHalf(data, 0x46, 0xFFFF);
	PutWord(data, 0x48, 0x02000090);
	PutWord(data, 0x4C, 0);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	auto* shape = dynamic_cast<RoomShapeCullable*>(Mesh(room)->roomShape.get());
	ASSERT_NE(shape, nullptr);
	ASSERT_EQ(shape->dlistEntries.size(), 1u);
	EXPECT_EQ(shape->dlistEntries[0].radius, -1);
	EXPECT_EQ(shape->dlistEntries[0].RawSize(), 16u);

	const DeclarationRecord& entries = Decl(0x40);
	EXPECT_EQ(entries.name, "scene_fileRoomShapeCullableEntry_000040");
	EXPECT_EQ(entries.typeName, "RoomShapeCullableEntry");
	EXPECT_EQ(entries.size, 16u);
	// Halves are padded to width 6, and the null second pointer prints as NULL.
	EXPECT_EQ(entries.body, "\t{ {   -100,    200, -30000 },     -1, gRoomDL_000090, NULL },");
	EXPECT_EQ(Decl(0x10).name, "scene_fileRoomShapeCullable_000010");
	EXPECT_EQ(Decl(0x10).body, "\n    2, 1,\n    scene_fileRoomShapeCullableEntry_000040,\n"
	                           "    scene_fileRoomShapeCullableEntry_000040 + "
	                           "ARRAY_COUNTU(scene_fileRoomShapeCullableEntry_000040)\n");
}

TEST_F(RoomShapesTest, ShapeWithoutEntriesStillDeclaresItsTerminator)
{
	std::vector<uint8_t> data = ShapeFile();
	// Zero entries, with a range that starts and ends at 0x40.
	PutBytes(data, 0x10, {0, 0});
	PutWord(data, 0x14, 0x02000040);
	PutWord(data, 0x18, 0x02000040);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	EXPECT_TRUE(Mesh(room)->roomShape->dlistEntries.empty());
	// The terminator still goes at the range end, even with no entries before it.
	EXPECT_EQ(Decl(0x40).name, "scene_file_terminatorMaybe_000040");
	EXPECT_EQ(Decl(0x40).typeName, "s32");
}

TEST_F(RoomShapesTest, TerminatorLeavesADisplayListDeclaredThereAlone)
{
	// The entries end where the list they name starts.
	std::vector<uint8_t> data = ShapeFile();
	PutBytes(data, 0x10, {0, 1});
	PutWord(data, 0x14, 0x02000078);
	PutWord(data, 0x18, 0x02000080);
	PutWord(data, 0x78, 0x02000080);
	MakeFile(data);
	Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	// The list's own 8-byte declaration stays at 0x80, and no terminator replaces it.
	EXPECT_EQ(Decl(0x80).name, "gRoomDL_000080");
	EXPECT_EQ(Decl(0x80).size, 8u);
	EXPECT_EQ(Decl(0x78).body, "\t{ gRoomDL_000080, NULL },");
}

TEST_F(RoomShapesTest, ListsCalledByAShapeListAreDeclaredAtOnce)
{
	// The list at 0xA0 calls the one at 0x90, which nothing else declares.
	std::vector<uint8_t> data = ShapeFile();
	// 0xDE is a call; its word 0x02000090 points at the list at 0x90.
	PutCommand(data, 0xA0, 0xDE, 0, 0x02000090);
	PutCommand(data, 0xA8, 0xDF, 0, 0);
	PutBytes(data, 0x10, {0, 1});
	PutWord(data, 0x14, 0x02000040);
	PutWord(data, 0x18, 0x02000048);
	PutWord(data, 0x40, 0x020000A0);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");

	// This is checked without RunPasses: following the call made the sub-list and declared it
	// during extraction.
	ZDisplayList* list = Mesh(room)->roomShape->dlistEntries.at(0).firstDList;
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list->subLists.size(), 1u);
	EXPECT_EQ(Decl(0x90).name, list->subLists[0]->GetName());
	// The called list at 0x90 is 16 bytes, and the caller's declared text names it.
	EXPECT_EQ(Decl(0x90).size, 16u);
	EXPECT_NE(Decl(0xA0).body.find(list->subLists[0]->GetName()), std::string::npos) << Decl(0xA0).body;
}

TEST_F(RoomShapesTest, ListsAreMeasuredInTheMicrocodeOfTheTitle)
{
	// 0xB8 ends a list of the early title-A microcode only; 0xDF ends it in the other.
	struct Case
	{
		GameTitle title;
		DListType type;
	};
	// KavSW97 reads lists as F3DEX; the other two titles read them as F3DEX2.
	for (const Case& c : {Case{GameTitle::KavSW97, DListType::F3DEX}, Case{GameTitle::Kav, DListType::F3DEX2},
	                      Case{GameTitle::VQ, DListType::F3DEX2}})
	{
		globals.gameTitle = c.title;
		// Each file ends its lists with the end opcode of the title's microcode, so the list at
		// 0x90 measures 16 bytes in every case.
		const uint32_t endOpcode = c.type == DListType::F3DEX ? 0xB8 : 0xDF;
		std::vector<uint8_t> data = ShapeFile(endOpcode);
		PutBytes(data, 0x10, {0, 1});
		PutWord(data, 0x14, 0x02000040);
		PutWord(data, 0x18, 0x02000048);
		PutWord(data, 0x40, 0x02000090);
		MakeFile(data);
		ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
		ZDisplayList* list = Mesh(room)->roomShape->dlistEntries.at(0).firstDList;
		ASSERT_NE(list, nullptr);
		EXPECT_EQ(list->dListType, c.type) << static_cast<int>(c.title);
		EXPECT_EQ(list->RawSize(), 16u) << static_cast<int>(c.title);
	}
}

TEST_F(RoomShapesTest, SingleImageShapeReadsItsBackgroundBehindTheHeader)
{
	std::vector<uint8_t> data = ShapeFile();
	PutBytes(data, 0x10, {1, 1});
	// Header type 1, format 1. The entry pointer is at 0x14, and the single background's fields
	// run from 0x18 to the end of the 32-byte header at 0x2F.
	PutWord(data, 0x14, 0x02000060);
	PutWord(data, 0x18, 0x02000100);  // source
	PutWord(data, 0x1C, 0x11223344);
	PutWord(data, 0x20, 0x55667788);
	PutHalf(data, 0x24, 320);
	PutHalf(data, 0x26, 240);
	// Bytes 0x28 and 0x29 give 2 and 3, followed by the halves 0x8000 and 0x0001.
	PutBytes(data, 0x28, {2, 3, 0x80, 0x00, 0x00, 0x01});
	PutWord(data, 0x60, 0x02000080);
	PutWord(data, 0x64, 0);
	PutJpeg(data, 0x100);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	auto* shape = dynamic_cast<PolygonType1*>(Mesh(room)->roomShape.get());
	ASSERT_NE(shape, nullptr);
	EXPECT_EQ(shape->RawSize(), 32u);
	const RoomShapeImageMultiBgEntry& bg = shape->singleBackground;
	EXPECT_TRUE(bg.isSingle);
	// The single background is read from its source word at 0x18 onward, so the first two fields
	// of a list entry stay 0.
	EXPECT_EQ(bg.GetRawDataIndex(), 0x18u);
	EXPECT_EQ(bg.value0, 0u);
	EXPECT_EQ(bg.value2, 0u);
	EXPECT_EQ(bg.source, 0x02000100u);
	EXPECT_EQ(bg.value12, 0x55667788u);
	EXPECT_EQ(bg.value21, 3u);
	EXPECT_EQ(bg.value24, 1u);
	ASSERT_NE(bg.background, nullptr);
	EXPECT_EQ(bg.background->GetRawDataIndex(), 0x100u);
	// The background made at the source offset is named after the file, not the room.
	EXPECT_EQ(bg.background->GetName(), "scene_fileBackground_000100");
	EXPECT_EQ(bg.background->GetOutName(), "scene_fileBackground_000100");

	// The display-list entry is declared on its own, then the header.
	EXPECT_EQ(Decl(0x60).name, "scene_fileRoomShapeDListsEntry_000060");
	EXPECT_EQ(Decl(0x60).size, 8u);
	// A lone 8-byte entry, with its null second list printed as NULL.
	EXPECT_EQ(Decl(0x60).body, "\n\tgRoomDL_000080, NULL\n");
	const DeclarationRecord& header = Decl(0x10);
	EXPECT_EQ(header.name, "scene_fileRoomShapeImageSingle_000010");
	EXPECT_EQ(header.size, 32u);
	EXPECT_EQ(header.body, "\n    { 1, 1, &scene_fileRoomShapeDListsEntry_000060, }, \n"
	                       "    scene_fileBackground_000100, \n"
	                       "    0x11223344, 0x55667788, \n"
	                       "    320, 240, \n"
	                       "    2, 3, \n"
	                       "    0x8000, 0x0001, \n");
}

TEST_F(RoomShapesTest, MultiImageShapeMakesOneBackgroundPerEntryAndOneArray)
{
	std::vector<uint8_t> data = ShapeFile();
	PutBytes(data, 0x10, {1, 2});
	PutWord(data, 0x14, 0x02000060);
	// Three background entries in a list at 0xB0, each with its own JPEG; the JPEGs are 0x20 apart
	// starting at 0x180.
	data[0x18] = 3;
	PutWord(data, 0x1C, 0x020000B0);
	PutWord(data, 0x60, 0x02000080);
	for (int i = 0; i < 3; i++)
		PutBgEntry(data, 0xB0 + 28 * i, i, 0x02000180 + 0x20 * i);
	for (int i = 0; i < 3; i++)
		PutJpeg(data, 0x180 + 0x20 * i);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	auto* shape = dynamic_cast<PolygonType1*>(Mesh(room)->roomShape.get());
	ASSERT_NE(shape, nullptr);
	// With the backgrounds in their own list, the multi-image header is 16 bytes rather than 32.
	EXPECT_EQ(shape->RawSize(), 16u);
	ASSERT_EQ(shape->backgrounds.size(), 3u);
	for (int i = 0; i < 3; i++)
	{
		ASSERT_NE(shape->backgrounds[i].background, nullptr);
		EXPECT_EQ(shape->backgrounds[i].background->GetRawDataIndex(), 0x180u + 0x20 * i);
	}
	const DeclarationRecord& list = Decl(0xB0);
	EXPECT_EQ(list.name, "scene_fileRoomShapeImageMultiBgEntry_0000B0");
	EXPECT_EQ(list.typeName, "RoomShapeImageMultiBgEntry");
	// Three 28-byte entries make 84 bytes.
	EXPECT_EQ(list.size, 84u);
	EXPECT_EQ(list.arrayItemCount, 3u);
	const std::string firstEntry = "    { \n        0x0100, 0, \n        scene_fileBackground_000180, "
	                               "\n        0xA0000000, 0xB0000000, "
	                               "\n        320, 240, "
	                               "\n        2, 3, "
	                               "\n        0x8000, 0xFFFF,  \n    }, ";
	EXPECT_EQ(list.body.substr(0, firstEntry.size()), firstEntry);
	EXPECT_EQ(Decl(0x10).name, "scene_fileRoomShapeImageMulti_000010");
	EXPECT_EQ(Decl(0x10).body, "\n    { 1, 2, &scene_fileRoomShapeDListsEntry_000060, }, \n"
	                           "    3, scene_fileRoomShapeImageMultiBgEntry_0000B0, \n");
}

TEST_F(RoomShapesTest, ImageShapeWithoutListsOrEntriesDeclaresWhatItHas)
{
	// No display-list entry and an empty background list: both steps are
	// skipped, and nothing is declared at the list's address.
	std::vector<uint8_t> data = ShapeFile();
	PutBytes(data, 0x10, {1, 2});
	// A null entry pointer, and a count of 0 while the list pointer is still set.
	PutWord(data, 0x14, 0);
	data[0x18] = 0;
	PutWord(data, 0x1C, 0x020000B0);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	auto* shape = dynamic_cast<PolygonType1*>(Mesh(room)->roomShape.get());
	ASSERT_NE(shape, nullptr);
	EXPECT_TRUE(shape->dlistEntries.empty());
	EXPECT_TRUE(shape->backgrounds.empty());
	EXPECT_EQ(file->FindDeclaration(0xB0), nullptr);
	// With nothing declared at 0xB0, the header prints NULL, the count 0 and the raw pointer.
	EXPECT_EQ(Decl(0x10).body, "\n    { 1, 2, NULL, }, \n    0, 0x020000B0, \n");
}

TEST_F(RoomShapesTest, UnknownHeaderTypeOrImageFormatEndsTheRun)
{
	std::vector<uint8_t> data = ShapeFile();
	// Type 3 fails during extraction, before any late pass.
	PutBytes(data, 0x10, {3});
	MakeFile(data);
	EXPECT_NE(ErrorOf([&] { Extract(R"(<Room Name="gRoom" Offset="0x0"/>)"); })
	              .find("unknown meshHeaderType: 3"),
	          std::string::npos);

	data = ShapeFile();
	// Format 7 gets past extraction: the shape takes 32 bytes and an ERROR type name. The failure
	// comes in the late passes.
	PutBytes(data, 0x10, {1, 7});
	PutWord(data, 0x14, 0x02000060);
	PutWord(data, 0x60, 0x02000080);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	EXPECT_EQ(Mesh(room)->roomShape->RawSize(), 32u);
	EXPECT_EQ(Mesh(room)->roomShape->GetSourceTypeName(), "ERROR");
	EXPECT_NE(ErrorOf([&] { RunPasses(); }).find("unknown format: 7"), std::string::npos);
	// The display-list entry was declared before the format was looked at.
	EXPECT_EQ(Decl(0x60).name, "scene_fileRoomShapeDListsEntry_000060");
}

TEST_F(RoomShapesTest, EntriesPastTheDataEndTheRun)
{
	std::vector<uint8_t> data = ShapeFile();
	// Type 2 with three 16-byte entries from 0x1F0. The second entry would start at 0x200, the
	// file's size, and the error names that offset.
	PutBytes(data, 0x10, {2, 3});
	PutWord(data, 0x14, 0x020001F0);  // the second entry runs off the file
	MakeFile(data);
	EXPECT_NE(ErrorOf([&] { Extract(R"(<Room Name="gRoom" Offset="0x0"/>)"); }).find("0x000200"),
	          std::string::npos);
}

TEST_F(RoomShapesTest, HackModeRoomDeclaresTheShapeAtTheFileStart)
{
	std::vector<uint8_t> data = ShapeFile();
	data[0] = 0;  // the file starts with the shape header, not commands
	data[1] = 1;
	// A normal header at 0: type 0, one entry, and a range from 0x40 to 0x48 whose entry names the
	// list at 0x90.
	PutWord(data, 4, 0x02000040);
	PutWord(data, 8, 0x02000048);
	PutWord(data, 0x40, 0x02000090);
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="brisel_room_0" Offset="0x0"/>)");

	EXPECT_TRUE(room->commands.empty());
	const DeclarationRecord& shape = Decl(0);
	// The shape, the entry and the list take the room's name. The terminator keeps the file's
	// name, as it does in a room with commands.
	EXPECT_EQ(shape.name, "brisel_room_0RoomShapeNormal_000000");
	EXPECT_EQ(shape.typeName, "RoomShapeNormal");
	EXPECT_EQ(shape.size, 12u);
	EXPECT_EQ(Decl(0x40).name, "brisel_room_0RoomShapeDListsEntry_000040");
	EXPECT_EQ(Decl(0x48).name, "scene_file_terminatorMaybe_000048");
	EXPECT_EQ(Decl(0x90).name, "brisel_room_0DL_000090");
}
