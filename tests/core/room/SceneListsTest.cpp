/*
 * Checks scene lists that point into the file and are filled in by the late passes. These are
 * entrance and exit lists sized by the next declaration, entrance name lookup, the room list and
 * the minimap lists that depend on its count, and alternate headers that become further rooms.
 * Each test extracts a scene, may add a marker declaration to bound a list, then calls RunPasses
 * and inspects the command objects and the declarations they left.
 */
#include <gtest/gtest.h>

#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/Commands/SceneListCommands.h"
#include "core/StringHelpers.h"
#include "core/room/RoomFixture.h"

TEST_F(RoomTest, EntranceAndExitListsRunToTheNextDeclaration)
{
	struct Case
	{
		uint8_t id;
		uint32_t markAt;  // 0: nothing declared after the list
		size_t expected;
	};
	// The list starts at 0x100 of a 0x110-byte file; an odd distance drops the last byte.
	const Case cases[] = {{0x06, 0x10A, 5}, {0x06, 0, 8}, {0x13, 0x10B, 5}, {0x13, 0, 8}};
	// Worked sizes: a mark at 0x10A leaves 10 bytes, which is five 2-byte entries. A mark at 0x10B
	// leaves 11 bytes, the odd byte is dropped, and there are still five. With no mark the list
	// runs to the file end: 16 bytes, eight entries.
	for (const Case& c : cases)
	{
		std::vector<uint8_t> data(0x110);
		PutCommand(data, 0, c.id, 0, 0x02000100);
		PutCommand(data, 8, 0x14, 0, 0);
		// Bytes 0 to 15 go at the list, so entry 4 is bytes 8 and 9. For an entrance that is two
		// fields, 8 and 9; for an exit it is one big-endian 0x0809.
		for (int i = 0; i < 0x10; i++)
			data[0x100 + i] = i;
		MakeFile(data);
		ZRoom* room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
		// The mark is added after extraction and before the passes, so the list length is only
		// settled in the late pass.
		if (c.markAt != 0)
			file->AddDeclaration(c.markAt, DeclAlign::Default, 1, "u8", "gMark", "0");
		RunPasses();

		if (c.id == 0x06)
		{
			auto* list = Command<SetEntranceList>(room, 0);
			ASSERT_EQ(list->entrances.size(), c.expected) << c.markAt;
			EXPECT_EQ(list->entrances[4].value0, 8);
			EXPECT_EQ(list->entrances[4].value1, 9);
			EXPECT_EQ(Decl(0x100).name, "scene_fileEntranceList0x000100");
			EXPECT_EQ(Decl(0x100).typeName, "EntranceEntry");
		}
		else
		{
			auto* list = Command<SetExitList>(room, 0);
			ASSERT_EQ(list->exits.size(), c.expected) << c.markAt;
			EXPECT_EQ(list->exits[4], 0x0809);
			EXPECT_EQ(Decl(0x100).name, "scene_fileExitList_000100");
			EXPECT_EQ(Decl(0x100).typeName, "u16");
		}
		EXPECT_EQ(Decl(0x100).arrayItemCount, c.expected);
		EXPECT_EQ(Decl(0x100).size, c.expected * 2);
	}
}

TEST_F(RoomTest, EntranceNamesComeFromBothListsOrHex)
{
	globals.config.entranceNames = {"e0", "e1", "e2", "e3", "e4", "e5", "e6", "e7", "e8", "e9"};
	globals.config.specialEntranceNames = {"s0", "s1"};
	EXPECT_EQ(EntranceNameText(3), "e3");
	// 0x7FFA picks s1 from the special names; 0x7FFB is past them and prints in hex.
	EXPECT_EQ(EntranceNameText(0x7FFA), "s1");
	EXPECT_EQ(EntranceNameText(0x7FFB), "0x7FFB");
	EXPECT_EQ(EntranceNameText(10), "0x000A");
	// With the special list empty, even an id the regular list covers prints in hex.
	globals.config.specialEntranceNames.clear();
	EXPECT_EQ(EntranceNameText(3), "0x0003");
}

TEST_F(RoomTest, RoomListSetsTheCountThatLaterMinimapListsRead)
{
	std::vector<uint8_t> data(0x80);
	PutCommand(data, 0, 0x1C, 0, 0x02000040);  // before the room list: no entries
	// A room list with parameter byte 2 points at two 8-byte start/end entries at 0x30.
	PutCommand(data, 8, 0x04, 2, 0x02000030);
	PutCommand(data, 16, 0x1C, 0, 0x02000048);
	PutCommand(data, 24, 0x14, 0, 0);
	PutBytes(data, 0x30, {0, 0, 0x10, 0, 0, 0, 0x20, 0, 0, 0, 0x20, 0, 0, 0, 0x30, 0});
	PutBytes(data, 0x40, {0x02, 0x00, 0x00, 0x50, 0x00, 0x05});
	PutBytes(data, 0x48, {0x02, 0x00, 0x00, 0x60, 0x00, 0x07});
	// Two minimap entries of five 16-bit values each, 1 to 5 and 6 to 10. Only the minimap list
	// parsed after the room list reads them.
	PutBytes(data, 0x60, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10});
	MakeFile(data);
	ZRoom* scene = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();

	// The count comes from the room list's parameter byte, and each minimap list reads that many
	// entries. The first command was parsed while the count was still zero, so it reads none; the
	// third reads two.
	EXPECT_EQ(scene->roomCount, 2);
	EXPECT_TRUE(Command<SetMinimapList>(scene, 0)->entries.empty());
	EXPECT_EQ(Decl(0x50).name, "scene_fileMinimapEntryList0x000050");
	EXPECT_EQ(Decl(0x50).arrayItemCount, 0u);
	EXPECT_EQ(Decl(0x40).name, "scene_fileMinimapList0x000040");
	EXPECT_EQ(Decl(0x40).typeName, "MinimapList");
	// The entry array at 0x50 is still declared, empty. The list record prints its name and the 5
	// read from 0x44.
	EXPECT_EQ(Decl(0x40).body, "\n\tscene_fileMinimapEntryList0x000050, 5\n");

	EXPECT_EQ(Command<SetMinimapList>(scene, 2)->entries.size(), 2u);
	EXPECT_EQ(Decl(0x60).typeName, "MinimapEntry");
	EXPECT_EQ(Decl(0x60).body, "    { 0x0001, 0x0002, 0x0003, 0x0004, 0x0005 },\n"
	                           "    { 0x0006, 0x0007, 0x0008, 0x0009, 0x000A },");

	auto* rooms = Command<SetRoomList>(scene, 1);
	ASSERT_NE(rooms->roomListFile, nullptr);
	ASSERT_EQ(rooms->roomListFile->rooms.size(), 2u);
	EXPECT_EQ(rooms->roomListFile->rooms[1].romEnd, 0x3000u);
	EXPECT_EQ(Decl(0x30).name, "scene_fileRoomList0x000030");
	EXPECT_EQ(Decl(0x30).size, 16u);
	EXPECT_EQ(rooms->RenderBody(), "SCENE_CMD_ROOM_LIST(2, scene_fileRoomList0x000030)");

	// The list's text names every room of the pass, not its own entries.
	ZFile other(ZFileMode::ExtractXml, "room_file", std::vector<uint8_t>(16), 3);
	auto roomA = std::make_unique<ZRoom>(&other);
	roomA->SetName("gRoomA");
	roomA->zroomType = ZResourceType::Room;
	other.AddResource(std::move(roomA));
	globals.parsedFiles = {file.get(), &other};
	EXPECT_EQ(rooms->roomListFile->RenderBody(),
	          "\t{ (uintptr_t)_gRoomASegmentRomStart, (uintptr_t)_gRoomASegmentRomEnd },");
	// other is a local, so its pointer is removed from the globals before it goes away.
	globals.parsedFiles.clear();
}

TEST_F(RoomTest, RoomListOfNoRoomsDeclaresAnEmptyArray)
{
	std::vector<uint8_t> data(0x40);
	// With parameter byte 0, the room count is zero and the list at 0x20 is declared as an empty
	// array of size 0.
	PutCommand(data, 0, 0x04, 0, 0x02000020);
	PutCommand(data, 8, 0x14, 0, 0);
	MakeFile(data);
	ZRoom* scene = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();
	EXPECT_EQ(scene->roomCount, 0);
	EXPECT_EQ(Decl(0x20).size, 0u);
	EXPECT_EQ(Decl(0x20).arrayItemCount, 0u);
}

TEST_F(RoomTest, AlternateHeadersBecomeRoomsOnceEach)
{
	std::vector<uint8_t> data(0x60);
	PutCommand(data, 0, 0x18, 0, 0x02000020);
	PutCommand(data, 8, 0x14, 0, 0);
	// Slots: a new header, an empty slot and the scene itself (declared already).
	PutBytes(data, 0x20, {0x02, 0, 0, 0x30, 0, 0, 0, 0, 0x02, 0, 0, 0});
	// The new header holds a time settings command and an end marker, so it reads two commands.
	PutCommand(data, 0x30, 0x10, 0, 0x0C1E0300);
	PutCommand(data, 0x38, 0x14, 0, 0);
	MakeFile(data, "scn");
	Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	// The mark at 0x2C stops the slot array after three words.
	file->AddDeclaration(0x2C, DeclAlign::Default, 4, "u32", "gMark", "0");
	RunPasses();

	ASSERT_EQ(file->GetResourceCount(), 2u);
	auto* header = dynamic_cast<ZRoom*>(file->GetResource(1));
	ASSERT_NE(header, nullptr);
	// A header made from a slot is named after the file plus Set_ and its offset. It records the
	// Scene type of the list that made it.
	EXPECT_EQ(header->GetName(), "scnSet_000030");
	EXPECT_EQ(header->GetResourceType(), ZResourceType::AltHeader);
	EXPECT_EQ(header->ownerZroomType, ZResourceType::Scene);
	EXPECT_EQ(header->commands.size(), 2u);
	EXPECT_EQ(Decl(0x30).name, "scnSet_000030");
	EXPECT_EQ(Decl(0x20).name, "scnAlternateHeaders0x000020");
	EXPECT_EQ(Decl(0x20).typeName, "SceneCmd*");
	// Slots print as the made header's name, as NULL for a zero word, and as the scene's own
	// command array for a slot pointing at offset 0.
	EXPECT_EQ(Decl(0x20).body, "\tscnSet_000030,\n\tNULL,\n\tgSceneCommands,");
}

TEST_F(RoomTest, AlternateHeaderOutsideTheRangeIsMadeOnlyOnce)
{
	// The header at 0x50 lies outside the file's range, so its declaration is
	// refused, and it lists the slots that point at it again.
	std::vector<uint8_t> data(0x60);
	PutCommand(data, 0, 0x18, 0, 0x02000020);
	PutCommand(data, 8, 0x14, 0, 0);
	// There is one slot, pointing at 0x50. The header there holds its own 0x18 command, which
	// points back at the same slot array.
	PutBytes(data, 0x20, {0x02, 0, 0, 0x50});
	PutCommand(data, 0x50, 0x18, 0, 0x02000020);
	PutCommand(data, 0x58, 0x14, 0, 0);
	MakeFile(data, "scn");
	file->rangeEnd = 0x40;
	Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	file->AddDeclaration(0x24, DeclAlign::Default, 4, "u32", "gMark", "0");
	RunPasses();
	// The result is the scene plus one header: following the header's own list back to 0x50 makes
	// no second room there.
	EXPECT_EQ(file->GetResourceCount(), 2u);
}

TEST_F(RoomTest, SlotsPointingInsideAHeaderMakeNoFurtherHeaders)
{
	// Every slot after the first points one command further into the header
	// the first slot makes; the second case's header lies outside the file's
	// range, so only the room itself says what it covers.
	struct Case
	{
		const char* label;
		uint32_t rangeEnd;  // 0: the whole file
		uint32_t slotCount;
	};
	const Case cases[] = {{"declared", 0, 50}, {"outside the range", 0x40, 2}};
	for (const Case& c : cases)
	{
		// For 50 slots the array is 200 bytes, rounded up to 208 (0xD0), so the header starts at
		// 0xF0 right after it. The out-of-range case puts it at 0x50, past rangeEnd 0x40.
		const uint32_t headerAt = c.rangeEnd != 0 ? 0x50 : 0x20 + ((c.slotCount * 4 + 15) & ~15u);
		std::vector<uint8_t> data(headerAt + c.slotCount * 8 + 0x10);
		PutCommand(data, 0, 0x18, 0, 0x02000020);
		PutCommand(data, 8, 0x14, 0, 0);
		for (uint32_t i = 0; i < c.slotCount; i++)
		{
			// Slot i points at command i of the header, so only slot 0 names the header's start.
			const uint32_t address = 0x02000000 + headerAt + i * 8;
			PutBytes(data, 0x20 + i * 4,
			         {static_cast<uint8_t>(address >> 24), static_cast<uint8_t>(address >> 16),
			          static_cast<uint8_t>(address >> 8), static_cast<uint8_t>(address)});
			PutCommand(data, headerAt + i * 8, 0x10, 0, 0x0C1E0300);
		}
		PutCommand(data, headerAt + c.slotCount * 8, 0x14, 0, 0);
		MakeFile(data, "scn");
		if (c.rangeEnd != 0)
			file->rangeEnd = c.rangeEnd;
		Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
		file->AddDeclaration(0x20 + c.slotCount * 4, DeclAlign::Default, 4, "u32", "gMark", "0");
		testing::internal::CaptureStderr();
		RunPasses();
		const std::string warnings = testing::internal::GetCapturedStderr();

		EXPECT_EQ(file->GetResourceCount(), 2u) << c.label;
		auto* header = dynamic_cast<ZRoom*>(file->GetResource(1));
		ASSERT_NE(header, nullptr) << c.label;
		EXPECT_EQ(header->commands.size(), c.slotCount + 1) << c.label;
		// The warning names slot 1, the first address one command into the header, and the header
		// it falls inside.
		EXPECT_NE(warnings.find(FormatString("alternate header 0x%08X starts inside 'scnSet_%06X'",
		                                     0x02000000 + headerAt + 8, headerAt)),
		          std::string::npos)
			<< c.label << warnings;
	}
}
