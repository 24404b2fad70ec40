/*
 * Checks title-A build rules: which archive folder a resource lands in, judged from its output
 * name, XML path and the ulvane flag; the default archive file name and that the ROM reader keeps
 * multi-block files undecoded; and that the "BRX" exporter set registers nothing for title-B-only
 * types while Blob still gets an exporter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builds/BuildVariant.h"
#include "core/Globals.h"
#include "core/ZResourceType.h"
#include "exporter/ExporterSetRegistration.h"

TEST(ArchivePrefixTitleA, SharedScenesUnlessADungeonDescription)
{
	struct Case
	{
		const char* outputName;
		const char* xmlPath;
		bool ulvane;
		const char* prefix;
	};
	// A dungeon description yields nonyk or yk, chosen by ulvane, and backslash separators count
	// the same; field, YDAN and a path without ".xml" fall back to scenes/shared, and other
	// folders give their own name.
	const std::vector<Case> cases = {
		{"ydan_room_0", "xml/scenes/dungeons/ydan.xml", false, "scenes/nonyk"},
		{"ydan_room_0", "xml/scenes/dungeons/ydan.xml", true, "scenes/yk"},
		{"ydan_room_0", "xml\\scenes\\dungeons\\ydan.xml", true, "scenes/yk"},
		{"ydan_room_0", "xml/scenes/overworld/ydan.xml", false, "scenes/shared"},
		{"field_scene", "xml/scenes/dungeons/field.xml", false, "scenes/shared"},
		{"ydan_scene", "xml/scenes/dungeons/YDAN.xml", false, "scenes/shared"},
		// The pattern may match inside a longer name.
		{"omen_scene", "xml/scenes/dungeons/omen.xml", false, "scenes/nonyk"},
		{"HAKAdanCH_scene", "xml/scenes/dungeons/HAKAdanCH.xml", true, "scenes/yk"},
		{"ydan_scene", "xml/scenes/dungeons/ydanxml", false, "scenes/shared"},
		// The folder named scenes alone makes no scene in this build.
		{"object_well", "xml/scenes/object_well.xml", false, ""},
		{"object_box", "xml/objects/object_box.xml", true, "objects"},
		{"room_thing", "xml/text/room_thing.xml", false, "text"},
	};
	// The output name and path are streamed so that a failing case can be told apart.
	for (const Case& c : cases)
		EXPECT_EQ(BuildVariant::ArchivePrefix(c.outputName, c.xmlPath, c.ulvane), c.prefix)
			<< c.outputName << " " << c.xmlPath;
}

TEST(TitleABuild, ArchiveNameAndRomReader)
{
	EXPECT_STREQ(BuildVariant::DefaultArchiveFileName(), "kav.bzx");
	EXPECT_FALSE(BuildVariant::RomDecodesMultiBlockFiles());
}

TEST(TitleABuild, RegistersNoExporterForTitleBOnlyTypes)
{
	Globals globals;
	globals.exporterName = "BRX";
	// Registration runs after the exporter name is set, so the lookups below see the "BRX" set.
	RegisterArchiveExporterSet();
	for (ZResourceType type : {ZResourceType::TextVQ, ZResourceType::KeyFrameSkel, ZResourceType::KeyFrameAnim,
	                           ZResourceType::TextureAnimation})
		EXPECT_EQ(globals.FindExporter(type), nullptr) << int(type);
	EXPECT_NE(globals.FindExporter(ZResourceType::Blob), nullptr);
}
