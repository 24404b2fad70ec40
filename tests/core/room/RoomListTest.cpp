/*
 * Checks how command lists of scenes and rooms are read and turned into text. Command ids map to
 * command classes. A list is read in 8-byte steps up to and including the first end marker. Each
 * command renders by the game title current at render time, except id 0x19, whose class is fixed
 * by the title when the list is parsed. Hack-mode rooms read no commands, and a list that runs
 * past the data or a shape header with an unknown type stops extraction with an error.
 */
#include <gtest/gtest.h>

#include "ZRoom/Commands/SettingsCommands.h"
#include "core/room/RoomFixture.h"

namespace
{
// One expected answer of the dispatch. structName is both the struct name and the source type
// name, and commandId is what GetCommandId returns. Ids without a class of their own, such as 0x1F
// and 0x20, answer 0xFF, while 0x09 and 0x1D keep their id under the plain SceneCmd name.
struct DispatchRow
{
	int id;
	const char* structName;
	int commandId;
};

// The command classes by id, named by their C struct names.
const DispatchRow kDispatch[] = {
	{0x00, "SCmdSpawnList", 0x00},        {0x01, "SCmdActorList", 0x01},
	{0x02, "SCmdCsCameraList", 0x02},     {0x03, "SCmdColHeader", 0x03},
	{0x04, "SCmdRoomList", 0x04},         {0x05, "SCmdWindSettings", 0x05},
	{0x06, "SCmdEntranceList", 0x06},     {0x07, "SCmdSpecialFiles", 0x07},
	{0x08, "SCmdRoomBehavior", 0x08},     {0x09, "SceneCmd", 0x09},
	{0x0A, "SCmdMesh", 0x0A},             {0x0B, "SCmdObjectList", 0x0B},
	{0x0C, "SCmdLightList", 0x0C},        {0x0D, "SCmdPathList", 0x0D},
	{0x0E, "SCmdTransiActorList", 0x0E},  {0x0F, "SCmdLightSettingList", 0x0F},
	{0x10, "SCmdTimeSettings", 0x10},     {0x11, "SCmdSkyboxSettings", 0x11},
	{0x12, "SCmdSkyboxDisables", 0x12},   {0x13, "SCmdExitList", 0x13},
	{0x14, "SCmdEndMarker", 0x14},        {0x15, "SCmdSoundSettings", 0x15},
	{0x16, "SCmdEchoSettings", 0x16},     {0x17, "SCmdCutsceneData", 0x17},
	{0x18, "SCmdAltHeaders", 0x18},       {0x19, "SCmdMiscSettings", 0x19},
	{0x1A, "SCmdTextureAnimations", 0x1A}, {0x1B, "SCmdCutsceneActorList", 0x1B},
	{0x1C, "SCmdMinimapSettings", 0x1C},  {0x1D, "SceneCmd", 0x1D},
	{0x1E, "SCmdMinimapChests", 0x1E},    {0x1F, "SceneCmd", 0xFF},
	{0x20, "SceneCmd", 0xFF},             {0xFF, "SceneCmd", 0xFF},
};
}  // namespace

TEST_F(RoomTest, DispatchMakesTheClassOfEveryIdWithTheCommonAnswers)
{
	MakeFile(std::vector<uint8_t>(16));
	// Kav is set because id 0x19 makes a different class per title; under Kav the table expects
	// SCmdMiscSettings.
	globals.gameTitle = GameTitle::Kav;
	for (const DispatchRow& row : kDispatch)
	{
		std::unique_ptr<ZRoomCommand> command = CreateRoomCommand(row.id, file.get());
		EXPECT_EQ(command->GetCommandStructName(), row.structName) << row.id;
		EXPECT_EQ(command->GetSourceTypeName(), row.structName) << row.id;
		EXPECT_EQ(command->GetCommandId(), row.commandId) << row.id;
		EXPECT_EQ(command->RawSize(), 8u) << row.id;
		EXPECT_EQ(command->GetResourceType(), ZResourceType::RoomCommand) << row.id;
	}

	// A room of a "Compilable" file is never parsed and has no kind.
	EXPECT_EQ(CreateRoomResource(file.get())->GetResourceType(), ZResourceType::None);

	// Id 0x19 follows the title current when the list is parsed.
	globals.gameTitle = GameTitle::VQ;
	EXPECT_NE(dynamic_cast<SetWorldMapVisited*>(CreateRoomCommand(0x19, file.get()).get()), nullptr);
	globals.gameTitle = GameTitle::KavSW97;
	EXPECT_NE(dynamic_cast<SetCameraSettings*>(CreateRoomCommand(0x19, file.get()).get()), nullptr);
}

TEST_F(RoomTest, FixedFieldCommandsRenderByTheTitleAtRenderTime)
{
	// The end marker sits at 80, so eleven 8-byte commands are read and the 0x55 filler from 88 on
	// is left alone.
	std::vector<uint8_t> data(96, 0x55);  // bytes after the end marker are never read
	PutBytes(data, 0, {0x08, 0x00, 0xAA, 0xBB, 0x00, 0x00, 0x1D, 0x07});
	PutBytes(data, 8, {0x11, 0x01, 0x00, 0x00, 0x04, 0x05, 0x02, 0x00});
	PutBytes(data, 16, {0x1D, 0xFF, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78});
	// Id 0x2A has no class. commandId keeps the raw 0x2A and GetCommandId answers 0xFF. The text
	// is the raw id, the parameter byte and the word 0x02000010, followed by a warning.
	PutBytes(data, 24, {0x2A, 0x05, 0x00, 0x00, 0x02, 0x00, 0x00, 0x10});
	// Sound settings take the parameter byte and bytes 6 and 7, so 0x02, 0x04 and 0x13 render as
	// 2, 4, 19.
	PutBytes(data, 32, {0x15, 0x02, 0x00, 0x00, 0x00, 0x00, 0x04, 0x13});
	PutBytes(data, 40, {0x05, 0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04});
	// Time settings print bytes 4 to 6 in decimal: 0x0C, 0x1E and 0x03 become 12, 30, 3.
	PutBytes(data, 48, {0x10, 0x00, 0x00, 0x00, 0x0C, 0x1E, 0x03, 0x00});
	PutBytes(data, 56, {0x12, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00});
	PutBytes(data, 64, {0x16, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x07});
	PutBytes(data, 72, {0x09, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
	PutBytes(data, 80, {0x14, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");

	ASSERT_EQ(room->commands.size(), 11u);
	EXPECT_EQ(room->RawSize(), 88u);
	EXPECT_EQ(room->commands[10]->commandIndex, 10);
	EXPECT_EQ(room->commands[3]->commandId, 0x2A);
	EXPECT_EQ(room->commands[3]->GetCommandId(), 0xFF);

	const std::string common =
		"\t{ 0x1D, 0x00, 0x00 },\n"
		"\t{ 0x2A, 0x05, 0x2000010 } /* WARNING: UNIMPLEMENTED ROOM COMMAND */,\n"
		"\tSCENE_CMD_SOUND_SETTINGS(2, 4, 19),\n"
		"\tSCENE_CMD_WIND_SETTINGS(1, 2, 3, 4),\n"
		"\tSCENE_CMD_TIME_SETTINGS(12, 30, 3),\n"
		"\tSCENE_CMD_SKYBOX_DISABLES(true, false),\n"
		"\tSCENE_CMD_ECHO_SETTINGS(7),\n"
		"\tSCENE_CMD_UNK_09(),\n"
		"\tSCENE_CMD_END(),";
	// The same parsed room is rendered under two titles. Only the room behavior and skybox
	// settings lines change, so those commands read the title while rendering, not while parsing.
	EXPECT_EQ(room->RenderBody(), "\tSCENE_CMD_ROOM_BEHAVIOR(0x00, 0x07, 1, 1, true, 1),\n"
	                              "\tSCENE_CMD_SKYBOX_SETTINGS(0x01, 4, 5, true),\n" +
	                                  common);
	globals.gameTitle = GameTitle::Kav;
	EXPECT_EQ(room->RenderBody(), "\tSCENE_CMD_ROOM_BEHAVIOR(0x00, 0x07, true, true),\n"
	                              "\tSCENE_CMD_SKYBOX_SETTINGS(4, 5, true),\n" +
	                                  common);

	// The list is declared at the room's offset as a SceneCmd array named after the room plus
	// Commands. It has one item per command read, end marker included: 11 items of 8 bytes give
	// 88.
	const DeclarationRecord& decl = Decl(0);
	EXPECT_EQ(decl.name, "gRoomCommands");
	EXPECT_EQ(decl.typeName, "SceneCmd");
	EXPECT_TRUE(decl.isArray);
	EXPECT_EQ(decl.arrayItemCount, 11u);
	EXPECT_EQ(decl.size, 88u);
}

// Special files (0x07) print hex until the config has names. Then the parameter byte picks the
// hint name and the word's low half picks the object name, so 0x0003 becomes o3.
TEST_F(RoomTest, SpecialObjectsCameraAndRegionTexts)
{
	std::vector<uint8_t> data(32);
	PutCommand(data, 0, 0x07, 0x02, 0x00000003);
	PutCommand(data, 8, 0x19, 0x03, 0x12345678);
	PutCommand(data, 16, 0x14, 0, 0);
	MakeFile(data);

	globals.gameTitle = GameTitle::Kav;
	ZRoom* kav = Extract(R"(<Scene Name="gKav" Offset="0x0"/>)");
	EXPECT_EQ(kav->commands[0]->RenderBody(), "SCENE_CMD_SPECIAL_FILES(0x02, 0x0003)");
	EXPECT_EQ(kav->commands[1]->RenderBody(), "SCENE_CMD_MISC_SETTINGS(0x03, 0x12345678)");

	// Names are looked up at render time, so setting them after extraction still changes the text.
	globals.config.enumNames.naviQuestHintType[2] = "NAVI_QUEST_HINTS_DUNGEON";
	globals.config.objectNames = {"o0", "o1", "o2", "o3"};
	EXPECT_EQ(kav->commands[0]->RenderBody(), "SCENE_CMD_SPECIAL_FILES(NAVI_QUEST_HINTS_DUNGEON, o3)");

	globals.gameTitle = GameTitle::VQ;
	// Parsed under VQ, command 0x19 is the world-map class. Rendering it later under Kav changes
	// only the macro name, and it still prints no arguments.
	ZRoom* vq = Extract(R"(<Scene Name="gVq" Offset="0x0"/>)");
	EXPECT_EQ(vq->commands[1]->RenderBody(), "SCENE_CMD_SET_REGION_VISITED()");
	globals.gameTitle = GameTitle::Kav;
	EXPECT_EQ(vq->commands[1]->RenderBody(), "SCENE_CMD_MISC_SETTINGS()");
}

TEST_F(RoomTest, ListsEndAtTheFirstEndMarkerOrFailPastTheData)
{
	// The end marker comes first, so the 0x08 command after it is never read and the list is 8
	// bytes.
	MakeFile(Bytes({0x14, 0, 0, 0, 0, 0, 0, 0, 0x08, 0, 0, 0, 0, 0, 0, 0}));
	ZRoom* room = Extract(R"(<AltHeader Name="gAlt" Offset="0x0"/>)");
	ASSERT_EQ(room->commands.size(), 1u);
	EXPECT_EQ(room->RawSize(), 8u);
	EXPECT_EQ(room->GetResourceType(), ZResourceType::AltHeader);
	EXPECT_EQ(room->RenderBody(), "\tSCENE_CMD_END(),");
	EXPECT_EQ(Decl(0).name, "gAlt");  // only scenes and rooms add "Commands"

	// Two commands and no end marker: the third id lies past the data.
	MakeFile(Bytes({0x15, 0, 0, 0, 0, 0, 0, 0, 0x16, 0, 0, 0, 0, 0, 0, 0}));
	// Commands are read at 0 and 8. With no end marker, the next read at 0x10 falls past the
	// 16-byte file, and the error names that offset.
	const std::string error = ErrorOf([this] { Extract(R"(<Scene Name="gBroken" Offset="0x0"/>)"); });
	EXPECT_NE(error.find("invalid-extracted-data"), std::string::npos) << error;
	EXPECT_NE(error.find("0x000010"), std::string::npos) << error;
}

TEST_F(RoomTest, HackModeReadsNoCommandsAndOtherValuesAreRefused)
{
	MakeFile(Bytes({0x15, 0, 0, 0, 0, 0, 0, 0, 0x14, 0, 0, 0, 0, 0, 0, 0}));
	// These are the two ways of asking for hack mode: the name brisel_room_0, or the HackMode
	// attribute with the value brisel_room.
	for (const char* xml : {R"(<Room Name="brisel_room_0" Offset="0x0"/>)",
	                        R"(<Room Name="gAny" HackMode="brisel_room" Offset="0x0"/>)"})
	{
		ZRoom* room = Extract(xml);
		EXPECT_TRUE(room->IsHackMode()) << xml;
		EXPECT_TRUE(room->commands.empty()) << xml;
		EXPECT_EQ(Decl(0).arrayItemCount, 0u) << xml;
		// The shape declared at offset 0 keeps its text: the room writes nothing.
		const std::string shapeBody = Decl(0).body;
		room->EmitSource("scene_file");
		EXPECT_EQ(Decl(0).body, shapeBody) << xml;
	}

	// Any other HackMode value is refused, with the value quoted in the error.
	const std::string error =
		ErrorOf([this] { Extract(R"(<Room Name="gRoom" HackMode="other" Offset="0x0"/>)"); });
	EXPECT_NE(error.find("invalid value found for 'HackMode' attribute: 'other'"), std::string::npos)
		<< error;
}

TEST_F(RoomTest, UnknownMeshHeaderTypeEndsTheRun)
{
	std::vector<uint8_t> data(24);
	// The mesh command points at 0x10, where the shape header's type byte is set to 3, which the
	// reader rejects.
	PutCommand(data, 0, 0x0A, 0, 0x02000010);
	PutCommand(data, 8, 0x14, 0, 0);
	data[0x10] = 3;
	MakeFile(data);
	const std::string error = ErrorOf([this] { Extract(R"(<Room Name="gRoom" Offset="0x0"/>)"); });
	EXPECT_NE(error.find("unknown meshHeaderType: 3"), std::string::npos) << error;
}
