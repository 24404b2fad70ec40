/*
 * Writes configuration documents into a fresh temporary folder for each test and loads them,
 * checking what each element fills in: name lists, the symbol map, the texture pool, the
 * background size, the enum tables and the external XML entries. It also checks that a second Load
 * adds to what the first gave, and that file names resolve against the configuration's folder. It
 * checks which faults end the load with a runtime_error and which only warn or pass silently. The
 * last test covers the enum-table setter and the lookups.
 */
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/ConfigSettings.h"
#include "core/Globals.h"
#include "core/WarningHandler.h"

namespace fs = std::filesystem;

namespace
{
class ConfigSettingsTest : public ::testing::Test
{
protected:
	fs::path dir;

	void SetUp() override
	{
		// The folder name carries the process id and the test name, so tests never see each
		// other's files; anything left from an earlier run is removed first.
		dir = fs::temp_directory_path() /
		      ("vorpex-config-" + std::to_string(::getpid()) + "-" +
		       ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(dir);
		fs::create_directories(dir);
	}

	void TearDown() override { fs::remove_all(dir); }

	fs::path Write(const std::string& name, const std::string& text)
	{
		const fs::path path = dir / name;
		// Binary mode writes "\r\n" as given, which the line-list checks depend on.
		std::ofstream(path, std::ios::binary) << text;
		return path;
	}

	// The message a failing load ends the run with.
	static std::string LoadError(ConfigSettings& config, const fs::path& path)
	{
		try
		{
			config.Load(path);
		}
		catch (const std::runtime_error& e)
		{
			return e.what();
		}
		return "(loaded)";
	}
};

// The start shared by the fatal fault messages; the text naming the fault follows it.
const std::string kFault = "Parse: Fatal error in configuration file.\n\t ";

TEST_F(ConfigSettingsTest, EveryElementLoads)
{
	Write("actors.txt", "ACTOR_A\nACTOR_B\n");
	Write("objects.txt", "OBJ_A\r\nOBJ_B\r\n");
	Write("entrances.txt", "ENTR_0");
	const fs::path special = Write("special.txt", "SP_0\n");
	// "1f" replaces the earlier "1F" entry, "noblank" has no second word and is dropped, words
	// after the name are ignored, and nine hex digits read as 0xFFFFFFFF while the "\r" stays on
	// the name.
	Write("symbols.txt",
	      "1F gFirst\n80001000 gSecond more words\n1f gReplaced\nnoblank\n123456789 gWide\r\n");
	// Only Texture children enter the pool, and CRC is hex with or without a 0x prefix.
	Write("pool.xml", "<?xml version=\"1.0\"?>\n<Pool><Texture CRC=\"DEADBEEF\" Path=\"a.png\"/>"
	                  "<Other CRC=\"1\" Path=\"skipped.png\"/><Texture CRC=\"0x10\" Path=\"b.png\"/>"
	                  "</Pool>");
	// The 16-bit cmd table keeps 65537 as 1, the 8-bit spawnFlag table keeps 257 as 1, -1 becomes
	// 0xFFFF, and a group with an unknown Key is skipped.
	Write("enums.xml", "<!-- names -->\n<Enums>"
	                   "<Group Key=\"cmd\"><Item Index=\"65537\" ID=\"CS_CMD_ONE\"/>"
	                   "<Item Index=\"3\" ID=\"CS_CMD_THREE\"/></Group>"
	                   "<Group Key=\"spawnFlag\"><Item Index=\"257\" ID=\"SPAWN_ONE\"/></Group>"
	                   "<Group Key=\"csSplineRelTo\"><Item Index=\"-1\" ID=\"REL_LAST\"/></Group>"
	                   "<Group Key=\"noSuchTable\"><Item Index=\"1\" ID=\"IGNORED\"/></Group>"
	                   "</Enums>");
	// Each file except the special list is named relative to the configuration's folder, and the
	// special list uses an absolute path; the unknown "Foo" is only reported.
	const fs::path cfg = Write(
		"cfg.xml",
		"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a comment before the root -->\n"
		"<Root>\n"
		"  <SymbolMap File=\"symbols.txt\"/>\n"
		"  <ActorList File=\"actors.txt\"/>\n"
		"  <ObjectList File=\"objects.txt\"/>\n"
		"  <EntranceList File=\"entrances.txt\"/>\n"
		"  <SpecialEntranceList File=\"" + special.string() + "\"/>\n"
		"  <Foo/>\n"
		"  <TexturePool File=\"pool.xml\"/>\n"
		"  <BGConfig ScreenWidth=\"640\"/>\n"
		"  <EnumData File=\"enums.xml\"/>\n"
		"  <ExternalXMLFolder Path=\"xml/common\"/>\n"
		"  <ExternalFile XmlPath=\"objects/a.xml\" OutPath=\"out/a\"/>\n"
		"  <ExternalFile XmlPath=\"b.xml\" OutPath=\"out/b\"/>\n"
		"</Root>\n");

	ConfigSettings config;
	::testing::internal::CaptureStderr();
	config.Load(cfg);
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Unsupported configuration variable: Foo\n");

	EXPECT_EQ(config.filePath, cfg);
	// A trailing line feed leaves an empty last name, and "\r" stays on each object name.
	// entrances.txt has no line feed, so it gives a single name.
	EXPECT_EQ(config.actorNames, (std::vector<std::string>{"ACTOR_A", "ACTOR_B", ""}));
	EXPECT_EQ(config.objectNames, (std::vector<std::string>{"OBJ_A\r", "OBJ_B\r", ""}));
	EXPECT_EQ(config.entranceNames, (std::vector<std::string>{"ENTR_0"}));
	EXPECT_EQ(config.specialEntranceNames, (std::vector<std::string>{"SP_0", ""}));

	const std::map<uint32_t, std::string> symbols = {
		{0x1F, "gReplaced"}, {0x80001000, "gSecond"}, {0xFFFFFFFF, "gWide\r"}};
	EXPECT_EQ(config.symbolNames, symbols);

	ASSERT_EQ(config.pooledTextures.size(), 2u);
	EXPECT_EQ(config.pooledTextures.at(0xDEADBEEF).path, "a.png");
	EXPECT_EQ(config.pooledTextures.at(0x10).path, "b.png");

	EXPECT_EQ(config.screenWidth, 640);
	// Height was not given, so it keeps 240 and the constants flag stays on.
	EXPECT_EQ(config.screenHeight, 240);
	EXPECT_TRUE(config.useScreenWidthHeightConstants);

	const std::map<uint16_t, std::string> cmd = {{1, "CS_CMD_ONE"}, {3, "CS_CMD_THREE"}};
	EXPECT_EQ(config.enumNames.cmd, cmd);
	EXPECT_EQ(config.enumNames.spawnFlag, (std::map<uint8_t, std::string>{{1, "SPAWN_ONE"}}));
	EXPECT_EQ(config.enumNames.csSplineRelTo,
	          (std::map<uint16_t, std::string>{{0xFFFF, "REL_LAST"}}));
	EXPECT_TRUE(config.enumNames.seqId.empty());

	EXPECT_EQ(config.externalXmlFolder, "xml/common");
	ASSERT_EQ(config.externalFileEntries.size(), 2u);
	EXPECT_EQ(config.externalFileEntries[0].xmlPath, "objects/a.xml");
	EXPECT_EQ(config.externalFileEntries[0].outPath, "out/a");
	EXPECT_EQ(config.externalFileEntries[1].xmlPath, "b.xml");
}

TEST_F(ConfigSettingsTest, DefaultsAndDocumentWithoutElements)
{
	ConfigSettings config;
	// A document with only a declaration and a comment, and no root element, still loads and keeps
	// the defaults.
	config.Load(Write("cfg.xml", "<?xml version=\"1.0\"?>\n<!-- nothing configured -->\n"));
	EXPECT_EQ(config.screenWidth, 320);
	EXPECT_EQ(config.screenHeight, 240);
	EXPECT_TRUE(config.useScreenWidthHeightConstants);
	EXPECT_TRUE(config.symbolNames.empty());
	EXPECT_TRUE(config.externalXmlFolder.empty());
	EXPECT_TRUE(config.externalFileEntries.empty());
}

TEST_F(ConfigSettingsTest, SecondLoadAddsToTheRecord)
{
	Write("a.txt", "A0\n");
	Write("b.txt", "B0");
	ConfigSettings config;
	config.Load(Write("one.xml", "<R><ActorList File=\"a.txt\"/><ExternalXMLFolder Path=\"\"/>"
	                             "<BGConfig ScreenWidth=\"640\" UseScreenWidthHeightConstants=\"false\"/>"
	                             "</R>"));
	EXPECT_FALSE(config.useScreenWidthHeightConstants);

	// An empty first folder does not count as set; a second "BGConfig" resets
	// what it does not give.
	config.Load(Write("two.xml", "<R><ActorList File=\"b.txt\"/><ExternalXMLFolder Path=\"x\"/>"
	                             "<BGConfig ScreenHeight=\"200\"/></R>"));
	// The second list's names follow the first list's, including the empty last line the first
	// list left.
	EXPECT_EQ(config.actorNames, (std::vector<std::string>{"A0", "", "B0"}));
	EXPECT_EQ(config.externalXmlFolder, "x");
	EXPECT_EQ(config.screenWidth, 320);
	EXPECT_EQ(config.screenHeight, 200);
	EXPECT_TRUE(config.useScreenWidthHeightConstants);

	// Once "x" is set, a third folder is fatal.
	EXPECT_EQ(LoadError(config, Write("three.xml", "<R><ExternalXMLFolder Path=\"y\"/></R>")),
	          kFault + "`ExternalXMLFolder` is duplicated.\n");
}

TEST_F(ConfigSettingsTest, ConfigurationWithoutFolderPartFindsFilesInCurrentFolder)
{
	Write("actors.txt", "A\n");
	Write("enums.xml", "<E><G Key=\"endSfx\"><I Index=\"2\" ID=\"SFX_TWO\"/></G></E>");
	Write("cfg.xml", "<R><ActorList File=\"actors.txt\"/><EnumData File=\"enums.xml\"/></R>");

	// The load uses a bare file name, so it runs inside the test folder. The error is caught
	// rather than left to throw, so the previous folder is always restored before any check and
	// before TearDown removes the folder.
	const fs::path previous = fs::current_path();
	fs::current_path(dir);
	ConfigSettings config;
	std::string error;
	try
	{
		config.Load("cfg.xml");
	}
	catch (const std::runtime_error& e)
	{
		error = e.what();
	}
	fs::current_path(previous);

	EXPECT_EQ(error, "");
	EXPECT_EQ(config.actorNames, (std::vector<std::string>{"A", ""}));
	EXPECT_EQ(config.enumNames.endSfx, (std::map<uint8_t, std::string>{{2, "SFX_TWO"}}));
}

TEST_F(ConfigSettingsTest, FaultsEndTheLoadWithTheirMessage)
{
	// Supporting files for the cases below; broken.xml ends inside an open element.
	Write("pool-no-crc.xml", "<P><Texture Path=\"a.png\"/></P>");
	Write("enum-no-key.xml", "<E><G><I Index=\"1\" ID=\"X\"/></G></E>");
	Write("enum-no-index.xml", "<E><G Key=\"cmd\"><I ID=\"X\"/></G></E>");
	Write("enum-no-id.xml", "<E><G Key=\"cmd\"><I Index=\"1\"/></G></E>");
	Write("broken.xml", "<E><G Key=\"cmd\">");

	const struct
	{
		const char* text;
		std::string message;
	} cases[] = {
		{"<R><ActorList File=\"a.txt\"></R>", "Error: Unable to read config file."},
		{"<R><ExternalXMLFolder/></R>",
		 kFault + "Missing 'Path' attribute in `ExternalXMLFolder` element.\n"},
		{"<R><ExternalXMLFolder Path=\"a\"/><ExternalXMLFolder Path=\"b\"/></R>",
		 kFault + "`ExternalXMLFolder` is duplicated.\n"},
		{"<R><ExternalFile OutPath=\"o\"/></R>",
		 kFault + "Missing 'XmlPath' attribute in `ExternalFile` element.\n"},
		{"<R><ExternalFile XmlPath=\"x\"/></R>",
		 kFault + "Missing 'OutPath' attribute in `ExternalFile` element.\n"},
		{"<R><EnumData File=\"missing.xml\"/></R>", "Error: Unable to read enum data."},
		{"<R><EnumData File=\"broken.xml\"/></R>", "Error: Unable to read enum data."},
		{"<R><SymbolMap/></R>", kFault + "Missing 'File' attribute in `SymbolMap` element.\n"},
		{"<R><EnumData/></R>", kFault + "Missing 'File' attribute in `EnumData` element.\n"},
		{"<R><TexturePool File=\"pool-no-crc.xml\"/></R>",
		 kFault + "Missing 'CRC' attribute in `Texture` element.\n"},
		{"<R><EnumData File=\"enum-no-key.xml\"/></R>",
		 kFault + "Missing 'Key' attribute in `G` element.\n"},
		{"<R><EnumData File=\"enum-no-index.xml\"/></R>",
		 kFault + "Missing 'Index' attribute in `I` element.\n"},
		{"<R><EnumData File=\"enum-no-id.xml\"/></R>",
		 kFault + "Missing 'ID' attribute in `I` element.\n"},
	};
	// An unclosed ActorList makes the whole document unreadable. A missing or malformed enum file
	// is fatal, unlike a missing list or pool in the next test.
	for (const auto& c : cases)
	{
		// A fresh object for each case, since a folder set by one case would make the next case's
		// folder a duplicate; cfg.xml is overwritten each time.
		ConfigSettings config;
		EXPECT_EQ(LoadError(config, Write("cfg.xml", c.text)), c.message) << c.text;
	}

	ConfigSettings config;
	// A missing configuration file gives the same message as a malformed one.
	EXPECT_EQ(LoadError(config, dir / "absent.xml"), "Error: Unable to read config file.");
}

TEST_F(ConfigSettingsTest, UnreadableListsAndPoolAreNotFatal)
{
	ConfigSettings config;
	::testing::internal::CaptureStderr();
	// Of the three missing files only the pool prints a warning; the list and the symbol map fail
	// silently.
	config.Load(Write("cfg.xml", "<R><TexturePool File=\"absent.xml\"/><ActorList File=\"absent.txt\"/>"
	                             "<SymbolMap File=\"absent.txt\"/></R>"));
	EXPECT_EQ(::testing::internal::GetCapturedStderr(),
	          "Warning: Unable to read texture pool XML with error code 3\n");
	EXPECT_TRUE(config.pooledTextures.empty());
	// An unreadable list still gives one empty name.
	EXPECT_EQ(config.actorNames, (std::vector<std::string>{""}));
	EXPECT_TRUE(config.symbolNames.empty());
}

TEST(EnumNameLookupTest, HasNameOrEmptyAndRequired)
{
	Globals globals;
	const char* argv[] = {"vorpex"};
	// The warning handler is set up before EnumNameRequired, which can end in FatalError.
	WarningHandler::Init(1, argv);

	EnumNameTables tables;
	// Set stores 0x102 under 2, cutting the id to the table's key width, whereas the lookup below
	// does not.
	EXPECT_TRUE(tables.Set("csSplineInterpType", 0x102, "INTERP_TWO"));
	EXPECT_FALSE(tables.Set("unknownKey", 1, "X"));

	EXPECT_TRUE(EnumHas(tables.csSplineInterpType, 2));
	// An id wider than the table's key names nothing, rather than its low bits.
	EXPECT_FALSE(EnumHas(tables.csSplineInterpType, 0x102));
	EXPECT_EQ(EnumNameOrEmpty(tables.csSplineInterpType, 2), "INTERP_TWO");
	EXPECT_EQ(EnumNameOrEmpty(tables.csSplineInterpType, 3), "");
	EXPECT_EQ(EnumNameRequired("csSplineInterpType", tables.csSplineInterpType, 2), "INTERP_TWO");

	::testing::internal::CaptureStderr();
	EXPECT_THROW(EnumNameRequired("csSplineRelTo", tables.csSplineRelTo, 7), FatalError);
	::testing::internal::GetCapturedStderr();
}
}  // namespace
