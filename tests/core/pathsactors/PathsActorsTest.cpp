#include <gtest/gtest.h>

#include "ZRoom/Commands/LinkedDataCommands.h"
#include "ZRoom/Commands/SceneListCommands.h"
#include "core/room/RoomFixture.h"
#include "scenes/ZActorList.h"
#include "scenes/ZPath.h"

namespace
{
class PathsActorsTest : public RoomTest
{
protected:
	// A resource of any class from an XML snippet, filed like the parser does.
	template <typename T>
	T* ExtractAs(const std::string& xml, uint32_t offset)
	{
		EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
		tinyxml2::XMLElement* element = doc.FirstChildElement();
		std::unique_ptr<ZResource> owned = ZFile::ElementFactories().at(element->Name())(file.get());
		ZResource* resource = owned.get();
		GuardDataReads(file.get(), resource, [&] { resource->ExtractWithXML(element, offset); });
		file->AddResource(std::move(owned));
		return dynamic_cast<T*>(resource);
	}

	// Declarations and bodies as the file makes them.
	void DeclareAndEmit()
	{
		RunPasses();
		for (size_t i = 0; i < file->GetResourceCount(); i++)
			file->GetResource(i)->EmitSource(file->GetInputFileName());
	}
};

// Two path entries at 0x40 (the second with no points pointer) and a
// three-point array at 0x80; an entry at 0x50 with no points but a pointer.
std::vector<uint8_t> PathFile()
{
	std::vector<uint8_t> data(0xC0);
	PutBytes(data, 0x40, {3, 0xFF, 0x80, 0x02, 0x02, 0x00, 0x00, 0x80});
	PutBytes(data, 0x48, {2, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
	PutBytes(data, 0x50, {0, 0x05, 0x00, 0x07, 0x02, 0x00, 0x00, 0xA0});
	PutBytes(data, 0x58, {0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
	PutBytes(data, 0x80, {0x00, 0x01, 0xFF, 0xFE, 0x00, 0x03, 0x7F, 0xFF, 0x80, 0x00, 0x00, 0x00, 0x00, 0x0A,
	                      0x00, 0x0B, 0x00, 0x0C});
	return data;
}
}  // namespace

TEST_F(PathsActorsTest, PathListStopsAtANullPointsPointer)
{
	globals.gameTitle = GameTitle::Kav;
	MakeFile(PathFile());
	ZPath* path = ExtractAs<ZPath>(R"(<Path Name="gPath" Offset="0x40" NumPaths="3"/>)", 0x40);
	ASSERT_NE(path, nullptr);
	DeclareAndEmit();

	ASSERT_EQ(path->pathways.size(), 1u);
	EXPECT_EQ(path->RawSize(), 8u);
	const PathwayEntry& entry = path->pathways[0];
	EXPECT_EQ(entry.numPoints, 3);
	EXPECT_EQ(entry.byte1, 0xFF);
	EXPECT_EQ(entry.value2, -32766);
	EXPECT_EQ(entry.pointsPtr, 0x02000080u);

	const DeclarationRecord& list = Decl(0x40);
	EXPECT_EQ(list.name, "gPath");
	EXPECT_EQ(list.typeName, "Path");
	EXPECT_EQ(list.size, 8u);
	EXPECT_EQ(list.arrayItemCount, 1u);
	EXPECT_EQ(list.body, "\t{ ARRAY_COUNT(scene_filePathwayList_000080), scene_filePathwayList_000080 },");

	const DeclarationRecord& points = Decl(0x80);
	EXPECT_EQ(points.typeName, "Vec3s");
	EXPECT_EQ(points.size, 18u);
	EXPECT_EQ(points.arrayItemCount, 3u);
	EXPECT_EQ(points.body, "\t{      1,     -2,      3 },\n\t{  32767, -32768,      0 },\n\t{     10,     11,     12 },");

	// Title B shows the count and both values, signed.
	globals.gameTitle = GameTitle::VQ;
	EXPECT_EQ(path->RenderBody(), "\t{ 3, -1, -32766, scene_filePathwayList_000080 },");
}

TEST_F(PathsActorsTest, PathEntriesWithoutPoints)
{
	globals.gameTitle = GameTitle::Kav;
	MakeFile(PathFile());
	// A first entry without a pointer keeps nothing.
	ZPath* none = ExtractAs<ZPath>(R"(<PathList Name="gNone" Offset="0x48" NumPaths="2"/>)", 0x48);
	// A pointer with no points is kept and declares nothing at its target.
	ZPath* empty = ExtractAs<ZPath>(R"(<Path Name="gEmpty" Offset="0x50" NumPaths="4"/>)", 0x50);
	DeclareAndEmit();

	EXPECT_TRUE(none->pathways.empty());
	EXPECT_EQ(none->RawSize(), 0u);
	EXPECT_EQ(Decl(0x48).arrayItemCount, 0u);
	ASSERT_EQ(empty->pathways.size(), 1u);
	EXPECT_EQ(file->FindDeclaration(0xA0), nullptr);
	EXPECT_EQ(empty->RenderBody(), "\t{ 0, 0x020000A0 },");
}

TEST_F(PathsActorsTest, DeclaredPointsKeepTheirName)
{
	globals.gameTitle = GameTitle::Kav;
	std::vector<uint8_t> data = PathFile();
	// A second list whose entry uses the same points.
	PutBytes(data, 0x60, {3, 0, 0, 0, 0x02, 0x00, 0x00, 0x80});
	MakeFile(data);
	// Something untyped already starts at the points: it keeps its name and
	// takes the points' text.
	file->AddPlaceholderDeclaration(0x80, "gSharedPoints");
	ExtractAs<ZPath>(R"(<Path Name="gFirst" Offset="0x40"/>)", 0x40);
	DeclareAndEmit();
	EXPECT_EQ(Decl(0x80).name, "gSharedPoints");
	EXPECT_EQ(Decl(0x80).body, "\t{      1,     -2,      3 },\n\t{  32767, -32768,      0 },\n\t{     10,     11,     12 },");

	// Points already declared as Vec3s are named, not declared again.
	file->FindDeclaration(0x80)->typeName = "Vec3s";
	file->FindDeclaration(0x80)->isArray = true;
	file->FindDeclaration(0x80)->body = "kept";
	ZPath* second = ExtractAs<ZPath>(R"(<Path Name="gSecond" Offset="0x60"/>)", 0x60);
	second->DeclareReferences("scene_file");
	EXPECT_EQ(Decl(0x80).body, "kept");
	EXPECT_EQ(second->RenderBody(), "\t{ ARRAY_COUNT(gSharedPoints), gSharedPoints },");
}

TEST_F(PathsActorsTest, PathErrors)
{
	MakeFile(PathFile());
	EXPECT_NE(ErrorOf([&] { ExtractAs<ZPath>(R"(<Path Name="gZero" Offset="0x40" NumPaths="0"/>)", 0x40); })
	              .find("invalid value '0' found for 'NumPaths' attribute"),
	          std::string::npos);

	// An entry past the data, and points past the data, end the run.
	std::vector<uint8_t> data = PathFile();
	PutBytes(data, 0xB0, {4, 0, 0, 0, 0x02, 0x00, 0x00, 0xBC});
	PutBytes(data, 0xB8, {0, 0, 0, 0, 0x02, 0x00, 0x00, 0x80});
	MakeFile(data);
	const std::string entryError =
		ErrorOf([&] { ExtractAs<ZPath>(R"(<Path Name="gLong" Offset="0xB8" NumPaths="2"/>)", 0xB8); });
	EXPECT_NE(entryError.find("invalid-extracted-data"), std::string::npos) << entryError;
	const std::string pointsError =
		ErrorOf([&] { ExtractAs<ZPath>(R"(<Path Name="gPast" Offset="0xB0"/>)", 0xB0); });
	EXPECT_NE(pointsError.find("invalid-extracted-data"), std::string::npos) << pointsError;
}

TEST_F(PathsActorsTest, PathListCommandReadsByTitle)
{
	// A path list at 0x40 whose next declaration is 0x10 bytes on: title B
	// reads the two entries that fit, though a third follows; the others read one.
	std::vector<uint8_t> data = PathFile();
	PutCommand(data, 0, 0x0D, 0, 0x02000040);
	PutCommand(data, 8, 0x0D, 0, 0x00000000);
	PutCommand(data, 16, 0x14, 0, 0);
	PutBytes(data, 0x48, {1, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x86});
	for (GameTitle title : {GameTitle::VQ, GameTitle::Kav})
	{
		globals.gameTitle = title;
		MakeFile(data);
		file->AddPlaceholderDeclaration(0x50, "gNext");
		ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
		RunPasses();
		SetPathways* cmd = Command<SetPathways>(room, 0);
		ASSERT_NE(cmd, nullptr);
		const size_t expected = title == GameTitle::VQ ? 2 : 1;
		EXPECT_EQ(cmd->pathwayList.numPaths, title == GameTitle::VQ ? 2u : 1u);
		EXPECT_EQ(cmd->pathwayList.pathways.size(), expected);
		EXPECT_EQ(Decl(0x40).name, "scene_filePathway_000040");
		EXPECT_EQ(Decl(0x40).arrayItemCount, expected);
		EXPECT_EQ(room->commands[0]->RenderBody(), "SCENE_CMD_PATH_LIST(scene_filePathway_000040)");
		// A null pointer reads nothing and declares nothing over the room.
		EXPECT_TRUE(Command<SetPathways>(room, 1)->pathwayList.pathways.empty());
		EXPECT_EQ(Decl(0).typeName, "SceneCmd");
	}
}

TEST_F(PathsActorsTest, PathListCommandTakesOverAnXmlPathOnce)
{
	globals.gameTitle = GameTitle::Kav;
	std::vector<uint8_t> data = PathFile();
	PutCommand(data, 0, 0x0D, 0, 0x02000040);
	PutCommand(data, 8, 0x14, 0, 0);
	PutBytes(data, 0x48, {1, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x86});
	MakeFile(data);
	ExtractAs<ZPath>(R"(<Path Name="gXmlPath" Offset="0x40" NumPaths="2"/>)", 0x40);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();
	const ZPath& held = Command<SetPathways>(room, 0)->pathwayList;
	// The XML's count is taken, and its entries are read once, not appended twice.
	EXPECT_EQ(held.numPaths, 2u);
	EXPECT_EQ(held.pathways.size(), 2u);
	EXPECT_EQ(held.GetName(), "scene_filePathway_000040");
}

TEST_F(PathsActorsTest, ActorListCountsAndTexts)
{
	std::vector<uint8_t> data(0x40);
	PutBytes(data, 0x10, {0x00, 0x22, 0x00, 0x64, 0xFF, 0x9C, 0x00, 0x00, 0x12, 0x34, 0x00, 0x00, 0x00, 0x80, 0x0A, 0xBC});
	PutBytes(data, 0x20, {0x00, 0x10, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});
	MakeFile(data);
	globals.config.actorNames.assign(0x23, "A");
	globals.config.actorNames[0x22] = "ACTOR_LONG";
	globals.config.actorNames[0x10] = "ACTOR_S";

	globals.gameTitle = GameTitle::KavSW97;
	ZActorList* list = ExtractAs<ZActorList>(R"(<ActorList Name="gActors" Offset="0x10" Count="2"/>)", 0x10);
	ASSERT_EQ(list->entries.size(), 2u);
	EXPECT_EQ(list->RawSize(), 32u);
	EXPECT_EQ(Decl(0x10).arrayItemCount, 1u);
	EXPECT_EQ(Decl(0x10).size, 32u);
	EXPECT_EQ(Decl(0x10).typeName, "ActorEntry");
	globals.gameTitle = GameTitle::Kav;
	list->AddOwnDeclaration("scene_file", "");
	EXPECT_EQ(Decl(0x10).arrayItemCount, 2u);

	// The name column is the longest name plus its comma, then one space; a
	// zero rotation has no 0X prefix.
	EXPECT_EQ(list->RenderBody(),
	          "\t{ ACTOR_LONG, {    100,   -100,      0 }, { 0X1234,      0,   0X80 }, 0x0ABC },\n"
	          "\t{ ACTOR_S,    {      1,      2,      3 }, {      0,      0,      0 }, 0x0001 },");
	// Title B splits each rotation into 9 angle bits and 7 flag bits.
	globals.gameTitle = GameTitle::VQ;
	const std::string text = ActorEntryText(list->entries[0]);
	EXPECT_EQ(text.substr(text.find("{ SPAWN")),
	          "{ SPAWN_ROT_FLAGS( 0X24, 0x0034), SPAWN_ROT_FLAGS(    0, 0x0000), SPAWN_ROT_FLAGS(  0X1, "
	          "0x0000) }, 0x0ABC");
}

TEST_F(PathsActorsTest, ActorListCountErrorsAndLongLists)
{
	std::vector<uint8_t> data(300 * 16);
	MakeFile(data);
	EXPECT_NE(ErrorOf([&] { ExtractAs<ZActorList>(R"(<ActorList Name="a" Offset="0x0" Count="0"/>)", 0); })
	              .find("Should be at least '1'"),
	          std::string::npos);
	EXPECT_NE(ErrorOf([&] { ExtractAs<ZActorList>(R"(<ActorList Name="a" Offset="0x0"/>)", 0); }), "");
	EXPECT_EQ(ExtractAs<ZActorList>(R"(<ActorList Name="a" Offset="0x0" Count="300"/>)", 0)->entries.size(), 300u);
	const std::string past =
		ErrorOf([&] { ExtractAs<ZActorList>(R"(<ActorList Name="b" Offset="0x10" Count="300"/>)", 0x10); });
	EXPECT_NE(past.find("invalid-extracted-data"), std::string::npos) << past;
}

TEST_F(PathsActorsTest, ActorListCommandFilesItsListOrSharesOne)
{
	globals.gameTitle = GameTitle::Kav;
	std::vector<uint8_t> data(0x80);
	PutCommand(data, 0, 0x01, 2, 0x02000040);
	PutCommand(data, 8, 0x01, 2, 0x02000040);
	PutCommand(data, 16, 0x14, 0, 0);
	PutBytes(data, 0x40, {0x00, 0x01});
	PutBytes(data, 0x50, {0x00, 0x02});
	MakeFile(data);
	ZRoom* room = Extract(R"(<Room Name="gRoom" Offset="0x0"/>)");
	RunPasses();

	SetActorList* first = Command<SetActorList>(room, 0);
	SetActorList* second = Command<SetActorList>(room, 1);
	ASSERT_NE(first->actorList, nullptr);
	EXPECT_EQ(first->actorList, second->actorList);
	EXPECT_EQ(file->FindResource(0x40), first->actorList);
	EXPECT_EQ(first->actorList->entries.size(), 2u);
	EXPECT_EQ(Decl(0x40).name, "scene_fileActorEntry_000040");
	EXPECT_EQ(Decl(0x40).arrayItemCount, 2u);
	EXPECT_EQ(first->RenderBody(), "SCENE_CMD_ACTOR_LIST(2, scene_fileActorEntry_000040)");
}
