/*
 * Checks how a ZFile turns its resources into header text and header files. MakeDescribedFile
 * gives a file an XML path and output name, and AddNamed hangs named FakeResources on it. The
 * tests then compare BuildHeaderText, a resource's GetSourceOutputHeader, HeaderFilePath or the
 * file WriteHFile leaves on disk against fixed text. The include guard, each define's archive path
 * and the header path all come from the XML path's folders and the output name, and the archive
 * path also depends on globals->gameTitle.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/framework/FrameworkFixture.h"

namespace
{
namespace fs = std::filesystem;
using HeaderTest = FrameworkTest;

// Makes an extraction file of 0x100 zero bytes in segment 6. The output name goes both to the
// constructor and to SetOutputName.
std::unique_ptr<ZFile> MakeDescribedFile(const std::string& xmlPath, const std::string& outName)
{
	auto file = std::make_unique<ZFile>(ZFileMode::ExtractFolder, outName,
	                                    std::vector<uint8_t>(0x100), 6);
	file->SetXmlPath(xmlPath);
	file->SetOutputName(outName);
	return file;
}

// Adds an 8-byte FakeResource of type "u8" under the given name. With withDefine false it yields
// no header text at all. The pointer returned is the one AddResource hands back, and the file owns
// the resource.
FakeResource* AddNamed(ZFile& file, const std::string& name, ZResourceType type,
                       bool withDefine = true)
{
	auto res = std::make_unique<FakeResource>(&file, type, "u8", 8, withDefine);
	res->SetName(name);
	return static_cast<FakeResource*>(file.AddResource(std::move(res)));
}

// The guard is the folders after "xml/" plus the output name in capitals, here
// OBJECTS_OBJECT_BOX_H. Each resource adds a blank line, its define and an aligned constant set to
// that define, and #endif follows the last constant directly.
TEST_F(HeaderTest, TextureAndDisplayListHeader)
{
	auto file = MakeDescribedFile("xml/objects/object_box.xml", "object_box");
	AddNamed(*file, "gBoxTex", ZResourceType::Texture);
	AddNamed(*file, "gBoxDL", ZResourceType::DisplayList);

	EXPECT_EQ(file->BuildHeaderText(),
	          "#ifndef OBJECTS_OBJECT_BOX_H\n"
	          "#define OBJECTS_OBJECT_BOX_H 1\n"
	          "\n"
	          "#include \"align_asset_macro.h\"\n"
	          "\n"
	          "#define dgBoxTex \"__BRX__objects/object_box/gBoxTex\"\n"
	          "static const ALIGN_ASSET(2) char gBoxTex[] = dgBoxTex;\n"
	          "\n"
	          "#define dgBoxDL \"__BRX__objects/object_box/gBoxDL\"\n"
	          "static const ALIGN_ASSET(2) char gBoxDL[] = dgBoxDL;\n"
	          "#endif // OBJECTS_OBJECT_BOX_H\n");
}

// Here "assets/" before "xml/" is dropped from the guard as well. Resources without a define add
// nothing, and when the final resource is one of them a blank line is left before #endif.
TEST_F(HeaderTest, ResourcesWithoutTextAddNothingButTheLastLeavesItsNewline)
{
	auto file = MakeDescribedFile("assets/xml/misc/m.xml", "m");
	AddNamed(*file, "gScalar", ZResourceType::Scalar, false);
	AddNamed(*file, "gMtx", ZResourceType::Mtx);
	AddNamed(*file, "gVtx", ZResourceType::Vtx, false);
	AddNamed(*file, "gMtx", ZResourceType::Mtx);  // same name: a second define, no second constant
	AddNamed(*file, "gLast", ZResourceType::Vtx, false);

	EXPECT_EQ(file->BuildHeaderText(),
	          "#ifndef MISC_M_H\n#define MISC_M_H 1\n\n"
	          "#include \"align_asset_macro.h\"\n"
	          "\n#define dgMtx \"__BRX__misc/m/gMtx\"\n"
	          "static const ALIGN_ASSET(2) char gMtx[] = dgMtx;\n"
	          "\n#define dgMtx \"__BRX__misc/m/gMtx\"\n"
	          "\n#endif // MISC_M_H\n");
}

// With no folder before the XML file name, the guard starts with an underscore. A texture whose
// name holds "YK" gets a second define and constant for the name without it. That twin's archive
// path has a slash right after the prefix and no folder from the XML path.
TEST_F(HeaderTest, TwinOfTheShieldLogoGetsItsOwnDefine)
{
	auto file = MakeDescribedFile("title.xml", "title_static");
	AddNamed(*file, "gTitleMarvaShieldLogoYKTex", ZResourceType::Texture);

	EXPECT_EQ(file->BuildHeaderText(),
	          "#ifndef _TITLE_STATIC_H\n#define _TITLE_STATIC_H 1\n\n"
	          "#include \"align_asset_macro.h\"\n"
	          "\n#define dgTitleMarvaShieldLogoYKTex \"__BRX__title_static/gTitleMarvaShieldLogoYKTex\"\n"
	          "static const ALIGN_ASSET(2) char gTitleMarvaShieldLogoYKTex[] = "
	          "dgTitleMarvaShieldLogoYKTex;\n"
	          "\n#define dgTitleMarvaShieldLogoTex \"__BRX__/title_static/gTitleMarvaShieldLogoTex\"\n"
	          "static const ALIGN_ASSET(2) char gTitleMarvaShieldLogoTex[] = "
	          "dgTitleMarvaShieldLogoTex;\n"
	          "#endif // _TITLE_STATIC_H\n");
}

// Each row fixes one archive path: the folder after "xml/" plus the output name, with "objects"
// taken wherever it appears, and the output name alone when there is no "xml" folder. Under the
// Kav titles, room names ("_room_N") become "scenes/shared/<name>_scene" for display lists and
// textures, while collision headers keep the room name. Under scenes/dungeons only the names the
// rows list land in "scenes/nonyk".
TEST_F(HeaderTest, ArchiveFolderRuleForBothTitles)
{
	struct Case
	{
		GameTitle title;
		const char* xmlPath;
		const char* outName;
		ZResourceType type;
		const char* archivePath;
	};
	const auto A = GameTitle::Kav;
	const auto B = GameTitle::VQ;
	const auto DL = ZResourceType::DisplayList;
	const auto Col = ZResourceType::CollisionHeader;
	const Case cases[] = {
		{B, "assets/xml/objects/object_box.xml", "object_box", DL, "objects/object_box/gX"},
		{A, "assets/xml/textures/t.xml", "t", ZResourceType::Texture, "textures/t/gX"},
		{A, "assets/xml/overlays/ovl.xml", "ovl", DL, "overlays/ovl/gX"},
		{B, "assets/xml/misc/m.xml", "m", DL, "misc/m/gX"},
		{B, "assets/xml/code/c.xml", "c", DL, "code/c/gX"},
		{B, "assets/xml/text/t.xml", "t", DL, "text/t/gX"},
		{B, "assets/xml/text/objects/t.xml", "t", DL, "objects/t/gX"},  // objects is asked first
		{B, "assets/a.xml", "a", DL, "a/gX"},
		// Title A cuts room names only for display lists and textures.
		{A, "assets/xml/misc/field.xml", "field_room_0", DL, "scenes/shared/field_scene/gX"},
		{A, "assets/xml/misc/field.xml", "field_room_0", Col, "scenes/shared/field_room_0/gX"},
		{GameTitle::KavSW97, "assets/xml/misc/field.xml", "field_room_0", DL,
	     "scenes/shared/field_scene/gX"},
		// Title B cuts every room name, which then no longer marks a scene.
		{B, "assets/xml/scenes/town.xml", "town_room_00", Col, "scenes/nonyk/town/gX"},
		{B, "assets/xml/objects/town.xml", "town_room_00", Col, "objects/town/gX"},
		{B, "assets/xml/objects/o.xml", "town_scene", DL, "scenes/nonyk/town_scene/gX"},
		// Dungeons of title A.
		{A, "assets/xml/scenes/dungeons/ydan.xml", "ydan", DL, "scenes/nonyk/ydan/gX"},
		{A, "assets/xml/scenes/dungeons/field.xml", "field", DL, "scenes/shared/field/gX"},
		{A, "assets/xml/scenes/dungeons/YDAN.xml", "YDAN", DL, "scenes/shared/YDAN/gX"},
		{A, "assets/xml/scenes/dungeons/omen.xml", "omen", DL, "scenes/nonyk/omen/gX"},
		{A, "assets/xml/scenes/overworld/ydan.xml", "ydan", DL, "scenes/shared/ydan/gX"},
		{A, "assets\\xml\\scenes\\dungeons\\HIDAN.xml", "HIDAN", DL, "scenes/nonyk/HIDAN/gX"},
		{A, "assets/xml/objects/o.xml", "o_scene", Col, "scenes/shared/o_scene/gX"},
	};
	for (const Case& c : cases)
	{
		// The title is global, so it is set for each row before the file is made and the define
		// built.
		globals->gameTitle = c.title;
		auto file = MakeDescribedFile(c.xmlPath, c.outName);
		FakeResource* res = AddNamed(*file, "gX", c.type);
		// With an empty prefix the call returns only the define line, without a newline. A failing
		// row is labelled with its XML path and output name.
		EXPECT_EQ(res->GetSourceOutputHeader("", nullptr),
		          std::string("#define dgX \"__BRX__") + c.archivePath + "\"")
			<< c.xmlPath << " " << c.outName;
	}
}

// The define keeps the name as given, CR and LF included, while the archive path drops both. A
// resource without a define returns an empty string.
TEST_F(HeaderTest, LineBreaksLeaveOnlyTheArchivePathPart)
{
	auto file = MakeDescribedFile("assets/xml/objects/o.xml", "o");
	FakeResource* res = AddNamed(*file, "gA\r\nB", ZResourceType::Mtx);
	EXPECT_EQ(res->GetSourceOutputHeader("", nullptr),
	          "#define dgA\r\nB \"__BRX__objects/o/gAB\"");
	FakeResource* plain = AddNamed(*file, "gPlain", ZResourceType::Scalar, false);
	EXPECT_EQ(plain->GetSourceOutputHeader("", nullptr), "");
}

// The header path is the XML path with every "xml" folder removed and the extension dropped, used
// as a folder holding the output name plus ".h". Backslashes become slashes, a slash in the output
// name makes a subfolder, and a leading slash stays. For example, "xml/a/xml/b.xml" with "o" gives
// "a/b/o.h".
TEST_F(HeaderTest, HeaderPathMirrorsTheXmlFoldersWithoutXml)
{
	struct Case
	{
		const char* xmlPath;
		const char* outName;
		const char* headerPath;
	};
	const Case cases[] = {
		{"assets/xml/objects/gameplay_keep.xml", "gameplay_keep",
	     "assets/objects/gameplay_keep/gameplay_keep.h"},
		{"assets\\xml\\objects\\gameplay_keep.xml", "gk", "assets/objects/gameplay_keep/gk.h"},
		{"xml/a/xml/b.xml", "o", "a/b/o.h"},
		{"x.xml", "o", "x/o.h"},
		{"/abs/xml/y.xml", "sub/o", "/abs/y/sub/o.h"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(MakeDescribedFile(c.xmlPath, c.outName)->HeaderFilePath().string(), c.headerPath)
			<< c.xmlPath;
}

// Gives each test its own folder under the temporary directory, named after the run's random seed
// and the test name.
class HeaderFileTest : public HeaderTest
{
protected:
	fs::path dir;

	void SetUp() override
	{
		HeaderTest::SetUp();
		dir = fs::temp_directory_path() /
		      ("vorpex_header_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
		       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
		// Clears whatever an earlier run with the same seed and test left there.
		fs::remove_all(dir);
		fs::create_directories(dir);
	}
	void TearDown() override { fs::remove_all(dir); }
};

TEST_F(HeaderFileTest, WrittenOnlyWithASourceFolderAndCompiles)
{
	auto file = MakeDescribedFile((dir / "xml" / "objects" / "object_box.xml").string(), "object_box");
	AddNamed(*file, "gBoxTex", ZResourceType::Texture);
	AddNamed(*file, "gBoxDL", ZResourceType::DisplayList);
	AddNamed(*file, "gBoxTex", ZResourceType::Texture);
	const fs::path header = dir / "objects" / "object_box" / "object_box.h";

	// Without a source output folder, WriteHFile writes nothing.
	file->WriteHFile();
	EXPECT_FALSE(fs::exists(header));

	// With a source output folder set, the header lands where HeaderFilePath points for this XML
	// path and holds exactly the built text, read back in binary mode.
	globals->sourceOutputFolder = dir;
	file->WriteHFile();
	std::ifstream in(header, std::ios::binary);
	std::stringstream written;
	written << in.rdbuf();
	EXPECT_EQ(written.str(), file->BuildHeaderText());

	// A macro header and a C file that includes the header twice let gcc check the guard and the
	// repeated gBoxTex name. gcc must be on the path, and the paths are quoted for the shell.
	std::ofstream(dir / "align_asset_macro.h")
		<< "#define ALIGN_ASSET(x) __attribute__((aligned(x)))\n";
	std::ofstream(dir / "use.c") << "#include \"objects/object_box/object_box.h\"\n"
	                                "#include \"objects/object_box/object_box.h\"\n"
	                                "const char* Pick(void) { return gBoxDL; }\n";
	const std::string command = "gcc -fsyntax-only -Wall -Werror -I '" + dir.string() + "' '" +
	                            (dir / "use.c").string() + "'";
	EXPECT_EQ(std::system(command.c_str()), 0) << written.str();
}

TEST_F(HeaderFileTest, AHeaderThatCannotBeWrittenEndsTheRun)
{
	// A regular file stands where the header's folder must be created, so WriteHFile throws
	// FatalError. Its message goes to captured stderr rather than the test output.
	std::ofstream(dir / "blocker") << "a file where a folder should be";
	auto file = MakeDescribedFile((dir / "blocker" / "o.xml").string(), "o");
	globals->sourceOutputFolder = dir;
	testing::internal::CaptureStderr();
	EXPECT_THROW(file->WriteHFile(), FatalError);
	testing::internal::GetCapturedStderr();
}
}  // namespace
