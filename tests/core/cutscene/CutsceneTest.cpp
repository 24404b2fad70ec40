/*
 * Tests cutscene parsing for the Kav and VQ titles. A cutscene is a command count and a second
 * word, followed by commands, each an id and the entries its class reads. Parsing stops at the
 * count or at a 0xFFFFFFFF marker. The factory for the current title picks a command class by id.
 * The command list is then rendered as macro text, sized and exported as little-endian words whose
 * first word counts the words after it. Parse sets the title before extracting. Raw sizes and
 * exports read the title again when they run, so tests can switch it afterwards to see the other
 * title's result.
 */
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include "OtherStructs/CutsceneKav_Commands.h"
#include "OtherStructs/CutsceneVQ_Commands.h"
#include "core/ByteReaders.h"
#include "core/Globals.h"
#include "core/Stream.h"
#include "core/TestSupport.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "exporter/CutsceneExporter.h"
#include "scenes/ZCutscene.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Big-endian data as the game stores it.
struct Data
{
	Bytes bytes;

	Data& U8(uint32_t value)
	{
		bytes.push_back(uint8_t(value));
		return *this;
	}
	Data& U16(uint32_t value) { return U8(value >> 8).U8(value); }
	Data& U32(uint32_t value) { return U16(value >> 16).U16(value); }
	// Writes the float's bit pattern big-endian.
	Data& F32(float value) { return U32(std::bit_cast<uint32_t>(value)); }
	// The fill value lets tests use non-zero filler such as 0xFF or 0xEE.
	Data& Fill(size_t count, uint8_t value = 0)
	{
		bytes.insert(bytes.end(), count, value);
		return *this;
	}
};

class CutsceneTest : public testing::Test
{
protected:
	std::unique_ptr<Globals> globals;
	std::unique_ptr<ZFile> file;

	void SetUp() override
	{
		globals = std::make_unique<Globals>();
		const char* argv[] = {"vorpex"};
		WarningHandler::Init(1, argv);
	}

	ZCutscene* Parse(const Bytes& data, GameTitle title, uint32_t offset = 0)
	{
		// Set before extraction because parsing picks each command's class by the current title.
		globals->gameTitle = title;
		// Rebuilt on each call, which destroys the previous file and its cutscene.
		file = std::make_unique<ZFile>(ZFileMode::ExtractFolder, "object_cs", data, 6);
		auto owned = std::make_unique<ZCutscene>(file.get());
		// Extracted before being handed to the file; AddResource returns the stored pointer.
		owned->ExtractAtOffset(offset);
		return dynamic_cast<ZCutscene*>(file->AddResource(std::move(owned)));
	}

	Bytes Export(ZCutscene* cutscene)
	{
		auto stream = std::make_shared<MemoryStream>();
		BinaryStreamWriter writer(stream);
		BRXExporter_Cutscene().WriteResource(cutscene, "", &writer);
		Bytes bytes = stream->CopyBuffer();
		// The first 64 bytes come before the cutscene body and are dropped.
		return Bytes(bytes.begin() + 64, bytes.end());
	}
};

// The little-endian words of an exported body.
std::vector<uint32_t> Words(const Bytes& body)
{
	std::vector<uint32_t> words;
	// Trailing bytes that do not make a full word are ignored.
	for (size_t i = 0; i + 4 <= body.size(); i += 4)
		words.push_back(uint32_t(body[i]) | uint32_t(body[i + 1]) << 8 | uint32_t(body[i + 2]) << 16 |
		                uint32_t(body[i + 3]) << 24);
	return words;
}
}  // namespace

TEST_F(CutsceneTest, TitleACommandsOfEveryKindRenderTheirMacros)
{
	Data d;
	// Command count 8, then 300.
	d.U32(8).U32(300);
	// Camera spline whose only point is the marked last one; byte1 and word7
	// are negative.
	d.U32(2).U16(0).U16(5).U16(40).U16(0);
	d.U8(0xFF).U8(0x80).U16(0xFFFE).F32(45.0f).U16(0xFFFF).U16(2).U16(3).U16(0x8000);
	// Text: no text (word3 0xFFFF), then type 2 with no song action name.
	d.U32(19).U32(2);
	d.U16(0x1234).U16(10).U16(20).U16(0xFFFF).U16(0).U16(0);
	d.U16(0x10).U16(1).U16(2).U16(2).U16(0x30).U16(0x40);
	// Light setting whose word0 is 0.
	d.U32(4).U32(1).U16(0).U16(7).U16(8).U16(9);
	for (uint32_t i = 0; i < 10; i++)
		d.U32(100 + i);
	// A generic id without a macro.
	d.U32(12).U32(1);
	for (uint32_t i = 1; i <= 12; i++)
		d.U32(i);
	d.U32(1000).U32(1).U16(5).U16(100).U16(110).U16(0);
	d.U32(45).U32(1).U16(3).U16(10).U16(20).U16(0);
	d.U32(140).U32(1).U16(1).U16(2).U16(3).U8(12).U8(30).Fill(4);
	// The player's cue with no name for its action.
	d.U32(10).U32(1).U16(3).U16(0).U16(10).U16(0x100).U16(0x200).U16(0x300);
	// 0xFFFFFFFF renders as -1, and the three floats print in exponent form.
	d.U32(0xFFFFFFFF).U32(2).U32(3).U32(4).U32(5).U32(6).F32(0.5f).F32(-1.0f).F32(2.0f);
	d.U32(0xFFFFFFFF);

	// Destination 5 renders by its configured enum name.
	globals->config.enumNames.destination[5] = "DEST_FIVE";
	ZCutscene* cs = Parse(d.bytes, GameTitle::Kav);
	ASSERT_EQ(cs->commands.size(), 8u);
	EXPECT_EQ(cs->RenderBody(),
	          "    CS_BEGIN_CUTSCENE(8, 300),\n"
	          "    CS_CAM_AT_SPLINE(5, 40),\n"
	          "        CS_CAM_POINT(CS_CAM_STOP, 0xFFFFFF80, -2, 45.000000f, -1, 2, 3, 0xFFFF8000),\n"
	          "    CS_TEXT_LIST(2),\n"
	          "        CS_TEXT_NONE(10, 20),\n"
	          "        CS_TEXT(0x10, 1, 2, 2, 0x30, 0x40),\n"
	          "    CS_LIGHT_SETTING_LIST(1),\n"
	          "        CS_LIGHT_SETTING(0xFFFFFFFF, 7, 8, 9, 100, 101, 102, 103, 104, 105, 106),\n"
	          "    CS_UNK_DATA_LIST(0xC, 1),\n"
	          "        CS_UNK_DATA(0x00000001, 0x00000002, 0x00000003, 0x00000004, 0x00000005, 0x00000006, "
	          "0x00000007, 0x00000008, 0x00000009, 0x0000000A, 0x0000000B, 0x0000000C),\n"
	          "    CS_DESTINATION(DEST_FIVE, 100, 110),\n"
	          "    CS_TRANSITION(3, 10, 20),\n"
	          "    CS_TIME_LIST(1),\n"
	          "        CS_TIME(1, 2, 3, 12, 30),\n"
	          "    CS_PLAYER_CUE_LIST(1),\n"
	          "        CS_PLAYER_CUE(, 0, 10, 0x0100, 0x0200, 0x0300, -1, 2, 3, 4, 5, 6, 5.00000000e-01f, "
	          "-1.00000000e+00f, 2.00000000e+00f),\n"
	          "    CS_END(),");
	// 8 + 28 + 32 + 56 + 56 + 16 + 16 + 20 + 56, and the 8-byte end of title A;
	// the end counts 4 bytes when title B is current.
	EXPECT_EQ(cs->RawSize(), 296u);
	globals->gameTitle = GameTitle::VQ;
	EXPECT_EQ(cs->RawSize(), 292u);

	const DeclarationRecord* record = file->FindDeclaration(0);
	EXPECT_EQ(record, nullptr);  // made by offset only: declared by its creator
	cs->AddOwnDeclaration("object_cs", "");
	record = file->FindDeclaration(0);
	ASSERT_NE(record, nullptr);
	// The default name is the file name, CutsceneData_, and the six-digit hex offset.
	EXPECT_EQ(record->name, "object_csCutsceneData_000000");
	EXPECT_EQ(cs->GetName(), "");  // the default name is the declaration's only
}

TEST_F(CutsceneTest, FactoriesChooseTheClassByTitleAndId)
{
	// One body suits every class: count 0, a spline footer, then a point
	// marked last for the camera commands.
	Data body;
	// Count 0, the footer words 0xFFFF and 4, then 16 bytes of 0xFF.
	body.U32(0).U16(0xFFFF).U16(4).Fill(16, 0xFF);
	const CutsceneData data(body.bytes);
	using Check = bool (*)(const CutsceneCommand*);
	struct Case
	{
		bool titleB;
		uint32_t id;
		Check isExpected;
		size_t size;
	};
	// Takes a null pointer of the wanted type only to fix T. The returned check passes when the
	// command is of that class.
	const auto is = []<typename T>(T*) {
		return [](const CutsceneCommand* c) { return dynamic_cast<const T*>(c) != nullptr; };
	};
	const Case cases[] = {
		{false, 1, is((CutsceneKavCommand_GenericCameraCmd*)nullptr), 28},
		{false, 3, is((CutsceneKavCommand_GenericCmd*)nullptr), 8},
		{false, 10, is((CutsceneKavCommand_ActorCue*)nullptr), 8},
		{false, 45, is((CutsceneKavCommand_Transition*)nullptr), 16},
		{false, 140, is((CutsceneCommand_Time*)nullptr), 8},
		{false, 144, is((CutsceneKavCommand_ActorCue*)nullptr), 8},
		{false, 145, is((CutsceneKavCommand_GenericCmd*)nullptr), 8},
		{false, 999, is((CutsceneKavCommand_GenericCmd*)nullptr), 8},
		{false, 1000, is((CutsceneKavCommand_Destination*)nullptr), 16},
		{false, 1001, is((CutsceneKavCommand_GenericCmd*)nullptr), 8},
		{false, 0xFFFFFFFE, is((CutsceneKavCommand_GenericCmd*)nullptr), 8},
		{true, 10, is((CutsceneVQCommand_Text*)nullptr), 8},
		{true, 90, is((CutsceneVQCommand_Spline*)nullptr), 12},
		{true, 149, is((CutsceneVQCommand_ActorCue*)nullptr), 8},
		{true, 150, is((CutsceneVQCommand_GenericCmd*)nullptr), 8},
		{true, 157, is((CutsceneCommand_Time*)nullptr), 8},
		{true, 200, is((CutsceneVQCommand_ActorCue*)nullptr), 8},
		{true, 254, is((CutsceneVQCommand_GenericCmd*)nullptr), 8},
		{true, 300, is((CutsceneVQCommand_GenericCmd*)nullptr), 8},
		{true, 400, is((CutsceneVQCommand_Rumble*)nullptr), 8},
		{true, 1000, is((CutsceneVQCommand_GenericCmd*)nullptr), 8},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << (c.titleB ? "B " : "A ") << c.id);
		// Ids between the named ones fall back to each title's generic command.
		auto command = c.titleB ? ZCutscene::CreateCommandVQ(data, c.id, 0) : ZCutscene::CreateCommandKav(data, c.id, 0);
		ASSERT_NE(command, nullptr);
		EXPECT_TRUE(c.isExpected(command.get()));
		EXPECT_EQ(command->RawSize(), c.size);
	}
	// Kav has no class for ids 7 and 8. Parse turns these into placeholders.
	EXPECT_EQ(ZCutscene::CreateCommandKav(data, 7, 0), nullptr);
	EXPECT_EQ(ZCutscene::CreateCommandKav(data, 8, 0), nullptr);
}

TEST_F(CutsceneTest, CommandListEndsAtItsCountOrItsMarker)
{
	// No commands: the sizes count the header and each title's end.
	Data empty;
	// Count 0, the second word 77, then the marker. Kav counts 8 header bytes and an 8-byte end
	// (16); VQ counts a 4-byte end (12).
	empty.U32(0).U32(77).U32(0xFFFFFFFF);
	EXPECT_EQ(Parse(empty.bytes, GameTitle::Kav)->RawSize(), 16u);
	ZCutscene* cs = Parse(empty.bytes, GameTitle::VQ);
	EXPECT_EQ(cs->RawSize(), 12u);
	EXPECT_EQ(cs->RenderBody(), "    CS_BEGIN_CUTSCENE(0, 77),\n    CS_END(),");

	// The marker comes before the count is reached: the text shows what was
	// read, the export the count as stored.
	Data early;
	// Count 5, then 9, one id-254 command with no entries, then the marker before five commands
	// are read.
	early.U32(5).U32(9).U32(254).U32(0).U32(0xFFFFFFFF);
	cs = Parse(early.bytes, GameTitle::VQ);
	ASSERT_EQ(cs->commands.size(), 1u);
	EXPECT_EQ(cs->numCommands, 5);
	EXPECT_EQ(cs->RenderBody(), "    CS_BEGIN_CUTSCENE(1, 9),\n    CS_UNK_DATA_LIST(0xFE, 0),\n    CS_END(),");
	// The first word, 6, counts the six words after it.
	EXPECT_EQ(Words(Export(cs)), (std::vector<uint32_t>{6, 5, 9, 254, 0, 0xFFFFFFFF, 0}));

	// A negative count reads nothing.
	Data negative;
	// 0x80000000 is negative as a signed count.
	negative.U32(0x80000000).U32(0).U32(254).U32(0);
	EXPECT_TRUE(Parse(negative.bytes, GameTitle::VQ)->commands.empty());
}

TEST_F(CutsceneTest, TitleAIdsWithoutClassWarnAndReadPlaceholders)
{
	Data d;
	// Count 2, id 7 with one entry of four halves, id 8 with none, then the marker.
	d.U32(2).U32(0).U32(7).U32(1).U16(1).U16(2).U16(3).U16(4).U32(8).U32(0).U32(0xFFFFFFFF);
	testing::internal::CaptureStderr();
	ZCutscene* cs = Parse(d.bytes, GameTitle::Kav);
	const std::string warning = testing::internal::GetCapturedStderr();
	EXPECT_NE(warning.find("Cutscene command not implemented"), std::string::npos) << warning;
	EXPECT_NE(warning.find("Command ID: 0x7"), std::string::npos) << warning;
	EXPECT_NE(warning.find("Index: 0"), std::string::npos) << warning;
	EXPECT_NE(warning.find("currentPtr-rawDataIndex: 0xC"), std::string::npos) << warning;
	ASSERT_EQ(cs->commands.size(), 2u);
	EXPECT_NE(dynamic_cast<CutsceneVQCommand_NonImplemented*>(cs->commands[0].get()), nullptr);
	// 16 bytes: the id, the count and one 8-byte entry.
	EXPECT_EQ(cs->commands[0]->RawSize(), 16u);
	EXPECT_EQ(cs->commands[0]->entries.at(0)->commandID, 7u);
	EXPECT_EQ(cs->RenderBody(), "    CS_BEGIN_CUTSCENE(2, 0),\n"
	                            "    CMD_W(0x00000007), CMD_W(0x00000001),\n"
	                            "        CMD_HH(0x0001, 0x0002), CMD_HH(0x0003, 0x0004),\n"
	                            "    CMD_W(0x00000008), CMD_W(0x00000000),\n"
	                            "    CS_END(),");
	// They write nothing, yet the count keeps them.
	EXPECT_EQ(Words(Export(cs)), (std::vector<uint32_t>{4, 2, 0, 0xFFFFFFFF, 0}));
}

TEST_F(CutsceneTest, TitleBEntriesRenderTheirMacros)
{
	auto& enums = globals->config.enumNames;
	enums.seqId[4] = "NA_BGM_FOUR";
	enums.rumbleType[1] = "RUMBLE_ONCE";
	struct Case
	{
		uint32_t id;
		std::vector<uint16_t> words;
		std::string text;
	};
	const Case generic[] = {
		{154, {5, 1, 2, 3}, "CS_GIVE_TATL(true, 1, 2)"},
		{154, {0, 1, 2, 3}, "CS_GIVE_TATL(false, 1, 2)"},
		{151, {3, 1, 2, 3}, "CS_LIGHT_SETTING(0x02, 1, 2)"},
		{302, {0x20, 1, 2, 3}, "CS_START_AMBIENCE(0x0020, 1, 2)"},
		{300, {5, 1, 2, 3}, "CS_START_SEQ(NA_BGM_FOUR, 1, 2)"},
		{301, {9, 1, 2, 3}, "CS_STOP_SEQ(8, 1, 2, 3)"},  // no name: the number
		{150, {6, 1, 2, 3}, "CS_MISC(6, 1, 2, 3)"},
		{254, {0x1AB, 1, 2, 3}, "CS_UNK_DATA(0x1AB, 1, 2, 3)"},
	};
	for (const Case& c : generic)
	{
		Data d;
		for (uint16_t w : c.words)
			d.U16(w);
		EXPECT_EQ(CutsceneVQSubCommandEntry_GenericCmd(d.bytes, 0, c.id).RenderBody(), c.text);
	}

	const Case texts[] = {
		{10, {1, 2, 3, 0xFFFF, 4, 5}, "CS_TEXT_NONE(2, 3)"},
		{10, {0x20, 2, 3, 0, 4, 5}, "CS_TEXT_DEFAULT(0x20, 2, 3, 0x4, 0x5)"},
		{10, {0x20, 2, 3, 3, 4, 5}, "CS_TEXT_TYPE_3(0x20, 2, 3, 0x4, 0x5)"},
		{10, {0x20, 2, 3, 4, 4, 5}, "CS_TEXT_BOSSES_REMAINS(0x20, 2, 3, 0x4)"},
		{10, {0x20, 2, 3, 2, 4, 5}, "CS_TEXT(0x20, 2, 3, 2, 0x4, 0x5)"},  // type 2 without a name
		{10, {0x20, 2, 3, 9, 4, 5}, "CS_TEXT(0x20, 2, 3, 9, 0x4, 0x5)"},
	};
	for (const Case& c : texts)
	{
		Data d;
		for (uint16_t w : c.words)
			d.U16(w);
		EXPECT_EQ(CutsceneVQSubCommandEntry_Text(d.bytes, 0).RenderBody(), c.text);
	}

	Data rumble;
	// Three halves and three bytes, then three filler bytes.
	rumble.U16(1).U16(2).U16(3).U8(4).U8(5).U8(6).Fill(3);
	EXPECT_EQ(CutsceneVQSubCommandEntry_Rumble(rumble.bytes, 0).RenderBody(),
	          "CS_RUMBLE(RUMBLE_ONCE, 2, 3, 0x04, 0x05, 0x06)");

	// Actor cues: the player's list by id 200, others by the cmd table or
	// as at least three hex digits.
	enums.cmd[0x1C2] = "CS_CMD_ACTOR_CUE_450";
	Data cues;
	cues.U32(0);
	const std::pair<uint32_t, std::string> lists[] = {
		{200, "CS_PLAYER_CUE_LIST(0)"},
		{0x1C2, "CS_ACTOR_CUE_LIST(CS_CMD_ACTOR_CUE_450, 0)"},
		{100, "CS_ACTOR_CUE_LIST(0x064, 0)"},
	};
	for (const auto& [id, text] : lists)
	{
		CutsceneVQCommand_ActorCue command(cues.bytes, 0);
		// The id is set after construction, and the list macro is chosen from it.
		command.AssignCommandId(id);
		EXPECT_EQ(command.RenderListMacro(), text);
	}
}

TEST_F(CutsceneTest, SplinesReadThroughTheirFooter)
{
	auto& enums = globals->config.enumNames;
	enums.csSplineInterpType[1] = "CS_CAM_INTERP_SET";
	enums.csSplineRelTo[0] = "CS_CAM_REL_0";

	Data none;
	// Count 1 then the footer only; the trailing marker is not part of the spline.
	none.U32(1).U16(0xFFFF).U16(4).U32(0xFFFFFFFF);
	CutsceneVQCommand_Spline empty(none.bytes, 0);
	EXPECT_EQ(empty.entries.size(), 1u);
	EXPECT_EQ(empty.splineCount, 0u);
	EXPECT_EQ(empty.pointCount, 0u);
	EXPECT_EQ(empty.RawSize(), 12u);
	EXPECT_EQ(empty.RenderSource(), "CS_CAM_SPLINE_LIST(1),\n        CS_CAM_END(),\n");

	// One spline of two points: 4 camera points, 2 misc points.
	Data two;
	two.U32(7).U16(2).U16(0).U16(30).U16(0);
	for (int i = 0; i < 4; i++)
		two.U8(1).U8(i).U16(10 * i).U16(1).U16(2).U16(3).U16(0);
	for (int i = 0; i < 2; i++)
		two.U16(i).U16(0).U16(0).U16(0);
	two.U16(0xFFFF).U16(4);  // the footer ends the data
	CutsceneVQCommand_Spline spline(two.bytes, 0);
	// One header entry, four camera points, two misc points and the footer.
	EXPECT_EQ(spline.entries.size(), 8u);
	EXPECT_EQ(spline.RawSize(), 84u);
	// Interp byte 1 and rel-to 0 render through the configured names.
	EXPECT_EQ(spline.entries[1]->RenderBody(),
	          "CS_CAM_POINT(CS_CAM_INTERP_SET, 0x00, 0x0000, 0x0001, 0x0002, 0x0003, CS_CAM_REL_0)");
	EXPECT_EQ(spline.entries[6]->RenderBody(), "CS_CAM_MISC(0x0001, 0x0000, 0x0000, 0x0000)");

	// A point whose names are missing cannot be written as text.
	enums.csSplineRelTo.clear();
	EXPECT_NE(ErrorOf([&] { (void)spline.entries[1]->RenderBody(); }), "");

	Data bad;
	// The footer's second word is 5 instead of 4.
	bad.U32(0).U16(0xFFFF).U16(5).U32(0);
	const std::string error = ErrorOf([&] { CutsceneVQCommand_Spline broken(bad.bytes, 0); });
	EXPECT_NE(error.find("Invalid Spline footer. Was expecting 0xFFFF, 0x0004. Got 0xFFFF, 0x0005"),
	          std::string::npos)
		<< error;
}

TEST_F(CutsceneTest, DamagedCountsStopAtTheEndOfTheData)
{
	// Entry counts are checked against the data before anything is read.
	Data huge;
	// Count 0x7FFFFFFF with only 24 bytes behind it.
	huge.U32(0x7FFFFFFF).Fill(24);
	EXPECT_THROW(CutsceneVQCommand_Text(huge.bytes, 0), DataRangeError);
	EXPECT_THROW(CutsceneKavCommand_GenericCmd(huge.bytes, 0, 3), DataRangeError);
	// A camera list without its marked point, and a spline without footer.
	Data unmarked;
	// 56 zero bytes: no point carries the 0xFF mark that ends the list.
	unmarked.Fill(8 + 16 * 3);
	EXPECT_THROW(CutsceneKavCommand_GenericCameraCmd(unmarked.bytes, 0), DataRangeError);
	Data endless;
	// No 0xFFFF, 4 footer occurs before the data ends.
	endless.U32(0).U16(0x4000).Fill(6);
	EXPECT_THROW(CutsceneVQCommand_Spline(endless.bytes, 0), DataRangeError);
	// A command count far beyond the data ends with the data.
	Data many;
	// Two id-254 commands, then the data runs out long before the count is reached.
	many.U32(0x7FFFFFFF).U32(0).U32(254).U32(0).U32(254).U32(0);
	EXPECT_THROW(Parse(many.bytes, GameTitle::VQ), DataRangeError);
}

TEST_F(CutsceneTest, ExportFollowsTheTitleCurrentWhenWritten)
{
	Data empty;
	empty.U32(0).U32(0x123).U32(0xFFFFFFFF);
	const Bytes body = Export(Parse(empty.bytes, GameTitle::Kav));
	EXPECT_EQ(body.size(), 84u - 64u);
	// Four words follow the leading 4: count, 0x123, the marker and 0.
	EXPECT_EQ(Words(body), (std::vector<uint32_t>{4, 0, 0x123, 0xFFFFFFFF, 0}));

	// A title-A generic command written as title B: its id, count and the
	// four words of each entry.
	Data kav;
	// Count 2, then id 254 with one entry: four halves followed by 40 filler bytes.
	kav.U32(2).U32(1).U32(254).U32(1).U16(1).U16(2).U16(3).U16(4).Fill(40, 0xEE);
	// Title A's player cue (id 10) is text in title B: it cannot be written so.
	kav.U32(10).U32(1).Fill(48).U32(0xFFFFFFFF);
	ZCutscene* cs = Parse(kav.bytes, GameTitle::Kav);
	testing::internal::CaptureStdout();
	const Bytes asA = Export(cs);
	// When written as Kav, the id-254 command is only reported and writes nothing, yet the count
	// still says 2. The id-10 command writes its id, its count and 12 zero words.
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Undefined CS Opcode: 00FE\n");
	std::vector<uint32_t> expected = {18, 2, 1, 10, 1};
	expected.resize(expected.size() + 12, 0);
	expected.insert(expected.end(), {0xFFFFFFFF, 0});
	EXPECT_EQ(Words(asA), expected);

	// The same parsed commands are now written by VQ's rules, where id 10 has no way to be
	// written.
	globals->gameTitle = GameTitle::VQ;
	const std::string error = ErrorOf([&] { Export(cs); });
	EXPECT_NE(error.find("cutscene command 0xA cannot be written"), std::string::npos) << error;
	cs->commands.pop_back();
	// Without the id-10 command, the id-254 entry's halves are packed in pairs with the first half
	// in the low 16 bits, giving 0x00020001.
	EXPECT_EQ(Words(Export(cs)),
	          (std::vector<uint32_t>{8, 2, 1, 254, 1, 0x00020001, 0x00040003, 0xFFFFFFFF, 0}));
}
