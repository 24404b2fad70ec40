/*
 * Builds small files whose room or scene header commands, eight bytes each, point at lists in the
 * same segment 2 file. Each test then extracts through the RoomTest fixture and runs its passes.
 * It checks the declarations the lists leave behind, by name, type, size, item count and body, and
 * also the commands' own text. Several tests switch globals.gameTitle. Where only the text differs
 * by title, they call a text method again, since it reads the title at call time. Where the
 * declarations differ, they rebuild the file and extract anew. The fixture's starting title is the
 * one the comments call title B.
 */
#include <gtest/gtest.h>

#include "ZRoom/Commands/EntryListCommands.h"
#include "ZRoom/Commands/LinkedDataCommands.h"
#include "core/room/RoomFixture.h"

namespace
{
// A room at 0 whose commands point at lists in the same file (segment 2).
std::vector<uint8_t> EntryListFile()
{
	// The lists sit between 0x140 and 0x1D9, after a header that closes with the 0x14 command at
	// offset 64.
	std::vector<uint8_t> data(0x200);
	PutCommand(data, 0, 0x0C, 1, 0x02000140);  // one light
	PutCommand(data, 8, 0x0E, 0, 0x02000160);  // no transition actors
	PutCommand(data, 16, 0x1E, 0, 0x02000170);  // no chests
	PutCommand(data, 24, 0x0B, 0, 0x02000180);  // no objects
	PutCommand(data, 32, 0x0F, 1, 0x02000190);  // one light setting
	PutCommand(data, 40, 0x0E, 1, 0x020001B0);  // one transition actor
	PutCommand(data, 48, 0x0B, 2, 0x020001C0);  // two objects
	PutCommand(data, 56, 0x1E, 1, 0x020001D0);  // one chest
	PutCommand(data, 64, 0x14, 0, 0);
	// The fourteen bytes are one byte, three signed 16-bit values (-10, 20, -30), four more bytes
	// and a final 16-bit 0xFFFF.
	PutBytes(data, 0x140, {0x01, 0x99, 0xFF, 0xF6, 0x00, 0x14, 0xFF, 0xE2, 0x40, 0x50, 0x60, 0x70, 0xFF, 0xFF});
	// Eighteen bytes counting up from 0x10, followed by two 16-bit values, 1000 and 10000, make 22
	// bytes in all.
	for (int i = 0; i < 18; i++)
		data[0x190 + i] = 0x10 + i;
	PutBytes(data, 0x190 + 18, {0x03, 0xE8, 0x27, 0x10});
	PutBytes(data, 0x1B0, {1, 2, 3, 4, 0x10, 0x05, 0xFF, 0xFB, 0x00, 0x06, 0xFF, 0xF9, 0x00, 0x08, 0x80, 0x01});
	PutBytes(data, 0x1C0, {0x00, 0x01, 0x00, 0x02});
	PutBytes(data, 0x1D0, {0, 9, 0, 8, 0, 7, 0, 6, 0, 5});
	return data;
}
}  // namespace

TEST_F(RoomTest, EntryListsDeclareTheirArraysAndName)
{
	MakeFile(EntryListFile());
	// Six actor names make id 5 nameable, while two object names leave id 2 out of range.
	globals.config.actorNames = {"a0", "a1", "a2", "a3", "a4", "a5"};
	globals.config.objectNames = {"o0", "o1"};
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	// A negative last value keeps its sign when widened for the hex field.
	const DeclarationRecord& light = Decl(0x140);
	EXPECT_EQ(light.name, "scene_fileLightInfo0x000140");
	EXPECT_EQ(light.typeName, "LightInfo");
	EXPECT_EQ(light.size, 14u);
	EXPECT_EQ(light.body, "\t{ 0x01, { -10, 20, -30, { 0x40, 0x50, 0x60 }, 0x70, 0xFFFFFFFF } },");

	// Empty lists: transition actors and chests still declare, objects do not.
	EXPECT_EQ(Decl(0x160).name, "scene_fileTransitionActorList_000160");
	EXPECT_EQ(Decl(0x160).size, 0u);
	EXPECT_EQ(Decl(0x160).arrayItemCount, 0u);
	EXPECT_EQ(Decl(0x170).name, "scene_fileMinimapChests0x000170");
	EXPECT_EQ(Decl(0x170).size, 0u);
	EXPECT_EQ(file->FindDeclaration(0x180), nullptr);

	const DeclarationRecord& settings = Decl(0x190);
	EXPECT_EQ(settings.name, "scene_fileLightSettings0x000190");
	EXPECT_EQ(settings.typeName, "LightSettings");
	EXPECT_EQ(settings.size, 22u);
	EXPECT_EQ(settings.body,
	          "\t{ 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, "
	          "0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x03E8, 0x2710 },");

	// Title B keeps flag bits above the twelve bits of the actor number.
	EXPECT_EQ(Decl(0x1B0).body, "    { 1, 2, 3, 4, a5 | 0x1000, -5, 6, -7, 8, 0x8001 },");
	EXPECT_EQ(Decl(0x1B0).typeName, "TransitionActorEntry");
	// An object id equal to the list's size is out of it.
	EXPECT_EQ(Decl(0x1C0).body, "    o1,\n    0x0002,");
	EXPECT_EQ(Decl(0x1C0).name, "scene_fileObjectList_0001C0");
	EXPECT_EQ(Decl(0x1C0).typeName, "s16");
	EXPECT_EQ(Decl(0x1D0).body, "    { 0x0009, 0x0008, 0x0007, 0x0006, 0x0005 },");
	EXPECT_EQ(Decl(0x1D0).typeName, "MinimapChest");

	EXPECT_EQ(room->commands[0]->RenderBody(), "SCENE_CMD_LIGHT_LIST(1, scene_fileLightInfo0x000140)");
	EXPECT_EQ(room->commands[1]->RenderBody(),
	          "SCENE_CMD_TRANSITION_ACTOR_LIST(0, scene_fileTransitionActorList_000160)");
	// The empty object list has no declaration, so its command prints the raw address where the
	// others print a name.
	EXPECT_EQ(room->commands[3]->RenderBody(), "SCENE_CMD_OBJECT_LIST(0, 0x02000180)");
	EXPECT_EQ(room->commands[4]->RenderBody(),
	          "SCENE_CMD_ENV_LIGHT_SETTINGS(1, scene_fileLightSettings0x000190)");
	EXPECT_EQ(room->commands[7]->RenderBody(),
	          "SCENE_CMD_MINIMAP_COMPASS_ICON_INFO(0x01, scene_fileMinimapChests0x0001D0)");

	// Titles A name the whole id and their own light-settings type.
	globals.gameTitle = GameTitle::KavSW97;
	// Under title B, 0x1005 splits into a5 and the flag 0x1000. Here it prints whole, because
	// Text() reads the title when it is called.
	EXPECT_EQ(Command<SetTransitionActorList>(room, 5)->transitionActors[0].Text(),
	          "1, 2, 3, 4, 0x1005, -5, 6, -7, 8, 0x8001");
	// The light-settings type is fixed when the list is declared, so the file is rebuilt and
	// extracted again under title A.
	MakeFile(EntryListFile());
	Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();
	EXPECT_EQ(Decl(0x190).typeName, "EnvLightSettings");
}

TEST_F(RoomTest, ActorEntriesOfStartPositionsByTitle)
{
	std::vector<uint8_t> data(0x40);
	PutCommand(data, 0, 0x00, 1, 0x02000020);
	PutCommand(data, 8, 0x14, 0, 0);
	// Actor 2 at (100, -200, 300), with rotations 0x1234, 0 and 0x7F and parameter 0x0ABC.
	PutBytes(data, 0x20, {0x00, 0x02, 0x00, 0x64, 0xFF, 0x38, 0x01, 0x2C, 0x12, 0x34, 0x00, 0x00, 0x00, 0x7F, 0x0A, 0xBC});
	MakeFile(data);
	globals.config.actorNames = {"En_A", "En_B", "En_Longer"};
	ZRoom* room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();

	EXPECT_EQ(Decl(0x20).name, "scene_fileStartPositionList0x000020");
	EXPECT_EQ(Decl(0x20).typeName, "ActorEntry");
	// Title B splits 0x1234 into angle 0x1234 >> 7 = 0x24 and flags 0x1234 & 0x7F = 0x34. It
	// splits 0x7F into angle 0 with flags 0x7F.
	EXPECT_EQ(Decl(0x20).body,
	          "    { En_Longer,        {    100,   -200,    300 }, { SPAWN_ROT_FLAGS( 0X24, 0x0034), "
	          "SPAWN_ROT_FLAGS(    0, 0x0000), SPAWN_ROT_FLAGS(    0, 0x007F) }, 0x0ABC },");
	EXPECT_EQ(room->commands[0]->RenderBody(),
	          "SCENE_CMD_SPAWN_LIST(1, scene_fileStartPositionList0x000020)");

	// The other titles print the rotations whole; a zero has no prefix.
	globals.gameTitle = GameTitle::Kav;
	EXPECT_EQ(ActorEntryText(Command<SetStartPositionList>(room, 0)->actors[0]),
	          "En_Longer,        {    100,   -200,    300 }, { 0X1234,      0,   0X7F }, 0x0ABC");
}

TEST_F(RoomTest, CameraListReadsThePointsOfAllRecordsFromTheFirstPointer)
{
	std::vector<uint8_t> data(0x80);
	PutCommand(data, 0, 0x02, 2, 0x02000020);
	PutCommand(data, 8, 0x14, 0, 0);
	// Two records, with ids 1 and 2 and point counts 3 and 2. Only the first record's pointer,
	// 0x02000040, is used, so the second's 0x02000999 is never read.
	PutBytes(data, 0x20, {0x00, 0x01, 0x00, 0x03, 0x02, 0x00, 0x00, 0x40});
	PutBytes(data, 0x28, {0x00, 0x02, 0x00, 0x02, 0x02, 0x00, 0x09, 0x99});
	PutBytes(data, 0x40, {0x00, 0x01, 0xFF, 0xFE, 0x00, 0x03});
	MakeFile(data);
	ZRoom* room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();

	auto* camera = Command<SetCsCamera>(room, 0);
	ASSERT_NE(camera, nullptr);
	EXPECT_EQ(camera->points.size(), 5u);
	EXPECT_EQ(Decl(0x40).name, "scene_fileCsCameraPoints_000040");
	EXPECT_EQ(Decl(0x40).typeName, "Vec3s");
	// Five points of three 16-bit values each take 5 x 6 = 30 bytes.
	EXPECT_EQ(Decl(0x40).size, 30u);
	EXPECT_EQ(Decl(0x40).body.substr(0, Decl(0x40).body.find('\n')), "\t{      1,     -2,      3 },");
	EXPECT_EQ(Decl(0x20).name, "scene_fileActorCsCamInfo_000020");
	// Each record points into the one array at the sum of the counts before it: 0 for the first
	// record and 3 for the second.
	EXPECT_EQ(Decl(0x20).body, "\t{ 1, 3, &scene_fileCsCameraPoints_000040[0] },\n"
	                           "\t{ 2, 2, &scene_fileCsCameraPoints_000040[3] },");
	EXPECT_EQ(room->commands[0]->RenderBody(),
	          "SCENE_CMD_ACTOR_CUTSCENE_CAM_LIST(2, scene_fileActorCsCamInfo_000020)");

	// Counts that sum to zero read no points; the records are still declared.
	PutBytes(data, 0x22, {0xFF, 0xFF});
	// The first count is now 0xFFFF, read as -1, so this second count of 1 makes the sum 0.
	PutBytes(data, 0x2A, {0x00, 0x01});
	MakeFile(data);
	room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();
	EXPECT_TRUE(Command<SetCsCamera>(room, 0)->points.empty());
	EXPECT_EQ(file->FindDeclaration(0x40), nullptr);
	EXPECT_EQ(Decl(0x20).arrayItemCount, 2u);
}

TEST_F(RoomTest, ActorCutsceneEntriesNameTheirEndSound)
{
	std::vector<uint8_t> data(0x40);
	PutCommand(data, 0, 0x1B, 1, 0x02000020);
	PutCommand(data, 8, 0x14, 0, 0);
	// Ten signed 16-bit values; the sixth, 6, is the end sound.
	PutBytes(data, 0x20, {0xFF, 0xFF, 0x00, 0x02, 0xFF, 0xFD, 0x00, 0x04, 0xFF, 0xFB, 0x06, 0x07, 0xFF, 0xF8, 0x09, 0x0A});
	MakeFile(data);
	ZRoom* room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();
	EXPECT_EQ(Decl(0x20).name, "scene_fileCutsceneEntryList_000020");
	EXPECT_EQ(Decl(0x20).body, "    { -1, 2, -3, 4, -5, 6, 7, -8, 9, 10 },");

	// The name is set after extraction and still shows, because Text() looks it up when called.
	globals.config.enumNames.endSfx[6] = "CS_END_SFX_X";
	EXPECT_EQ(Command<SetActorCutsceneList>(room, 0)->entries[0].Text(),
	          "-1, 2, -3, 4, -5, CS_END_SFX_X, 7, -8, 9, 10");
}

TEST_F(RoomTest, TitleBCutsceneListNamesEntriesOfOtherSegments)
{
	std::vector<uint8_t> data(0x40);
	PutCommand(data, 0, 0x17, 1, 0x02000020);
	PutCommand(data, 8, 0x17, 0, 0x02000030);
	PutCommand(data, 16, 0x14, 0, 0);
	// The entry's pointer 0x03000010 lies in segment 3; it is followed by 0x1234, 0x05 and a spawn
	// flag of 1.
	PutBytes(data, 0x20, {0x03, 0x00, 0x00, 0x10, 0x12, 0x34, 0x05, 0x01});
	MakeFile(data);
	globals.config.enumNames.spawnFlag[1] = "CS_SPAWN_FLAG_ONCE";
	ZRoom* room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();

	// No cutscene is made in another segment, but the entry keeps its line.
	EXPECT_EQ(file->GetResourceCount(), 1u);
	// The list's name takes the room's name, gScene, as its prefix.
	EXPECT_EQ(Decl(0x20).name, "gSceneCutsceneScriptEntryList_000020");
	EXPECT_EQ(Decl(0x20).body, "    { 0x03000010, 0x1234, 0x05, CS_SPAWN_FLAG_ONCE },");
	EXPECT_EQ(room->commands[0]->RenderBody(),
	          "SCENE_CMD_CUTSCENE_SCRIPT_LIST(1, gSceneCutsceneScriptEntryList_000020)");
	// An empty list is declared too.
	EXPECT_EQ(Decl(0x30).arrayItemCount, 0u);
	EXPECT_EQ(Decl(0x30).typeName, "CutsceneScriptEntry");
}

TEST_F(RoomTest, CutscenesOfTheFileAreMadeByTitle)
{
	// An empty cutscene: no commands, end frame 10, the end marker.
	std::vector<uint8_t> data(0x50);
	PutCommand(data, 0, 0x17, 1, 0x02000020);
	PutCommand(data, 8, 0x14, 0, 0);
	PutBytes(data, 0x20, {0x02, 0x00, 0x00, 0x30, 0x12, 0x34, 0x05, 0x01});
	PutBytes(data, 0x30, {0, 0, 0, 0, 0, 0, 0, 10, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0});

	// Title B: the script entry's cutscene joins the file's resources.
	MakeFile(data);
	ZRoom* room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();
	// The file now holds the room and the cutscene found through the script entry, and the entry
	// prints that cutscene's name in its pointer field.
	ASSERT_EQ(file->GetResourceCount(), 2u);
	EXPECT_EQ(file->GetResource(1)->GetResourceType(), ZResourceType::Cutscene);
	EXPECT_EQ(file->GetResource(1)->GetName(), "scene_fileCutsceneData_000030");
	EXPECT_EQ(Decl(0x30).typeName, "CutsceneData");
	EXPECT_EQ(Decl(0x20).body, "    { scene_fileCutsceneData_000030, 0x1234, 0x05, 0x01 },");
	EXPECT_TRUE(Command<SetCutscenes>(room, 0)->cutsceneList.empty());

	// Title A: the command holds its one cutscene, declared under the room's name.
	globals.gameTitle = GameTitle::Kav;
	// Title A reads 0x17 as pointing straight at the cutscene data, so the header word now points
	// at 0x30.
	PutCommand(data, 0, 0x17, 0, 0x02000030);
	MakeFile(data);
	room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();
	// The command holds this cutscene itself, and only the room is filed as a resource.
	EXPECT_EQ(file->GetResourceCount(), 1u);
	ASSERT_EQ(Command<SetCutscenes>(room, 0)->cutsceneList.size(), 1u);
	EXPECT_EQ(Decl(0x30).name, "gSceneCutsceneData_000030");
	EXPECT_EQ(room->commands[0]->RenderBody(), "SCENE_CMD_CUTSCENE_DATA(gSceneCutsceneData_000030)");

	// A null pointer names no cutscene.
	PutCommand(data, 0, 0x17, 0, 0);
	MakeFile(data);
	room = Extract(R"(<Scene Name="gScene" Offset="0x0"/>)");
	RunPasses();
	EXPECT_TRUE(Command<SetCutscenes>(room, 0)->cutsceneList.empty());
	EXPECT_EQ(room->commands[0]->RenderBody(), "SCENE_CMD_CUTSCENE_DATA(NULL)");
}
