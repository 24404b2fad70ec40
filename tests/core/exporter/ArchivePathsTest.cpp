/*
 * Checks two archive path helpers against tables of cases: ArchivePrefix picks a folder prefix
 * from an output name, an XML path and a flag, and ArchiveFolderName folds scene and room output
 * names into one folder. Each loop compares every row and prints the inputs of any row that fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builds/BuildVariant.h"
#include "exporter/ArchivePaths.h"

namespace
{
// One row of the prefix table. An empty prefix is the expected answer when no rule applies, as for
// "thing" under xml/other.
struct PrefixCase
{
	const char* outputName;
	const char* xmlPath;
	bool ulvane;
	const char* prefix;
};
}  // namespace

TEST(ArchivePrefixTitleB, FromOutputNameAndXmlPath)
{
	// Scene-like output names win over the folder: "castle_scene" under xml/x.xml still gets a
	// scene prefix. The flag only switches "scenes/nonyk" to "scenes/yk".
	const std::vector<PrefixCase> cases = {
		{"object_box", "xml/objects/object_box.xml", false, "objects"},
		{"object_box", "xml\\objects\\object_box.xml", false, "objects"},
		{"thing", "xml/other/thing.xml", false, ""},
		{"castle_room_0", "xml/other/castle.xml", false, "scenes/nonyk"},
		{"castle_room_0", "xml/other/castle.xml", true, "scenes/yk"},
		{"castle_scene", "xml/x.xml", false, "scenes/nonyk"},
		{"object_well", "xml/scenes/object_well.xml", false, "scenes/nonyk"},
		{"object_well", "xml\\scenes\\object_well.xml", true, "scenes/yk"},
		// Mixed separators: neither folder test matches, and the slashed path
		// holds none of the words.
		{"castle", "xml\\scenes/castle.xml", false, ""},
		{"both", "xml/objects/textures/both.xml", false, "objects"},
		{"t", "xml/textures/t.xml", false, "textures"},
		{"o", "a/overlays/o.xml", false, "overlays"},
		{"m", "a/misc/m.xml", false, "misc"},
		{"c", "a/code/c.xml", false, "code"},
		// "text/" is tested before "code/"; words match inside longer folders.
		{"c", "a/text/code/c.xml", false, "text"},
		{"p", "a/context/p.xml", false, "text"},
		{"Objects", "a/Objects/x.xml", false, ""},
	};
	for (const PrefixCase& c : cases)
		EXPECT_EQ(BuildVariant::ArchivePrefix(c.outputName, c.xmlPath, c.ulvane), c.prefix)
			<< c.outputName << " " << c.xmlPath;
}

TEST(ArchiveFolder, SceneAndRoomNamesFold)
{
	struct Case
	{
		const char* outputName;
		bool titleB;
		const char* folder;
	};
	// The flag changes how room names fold. "castle_room_0" with false becomes "castle_scene",
	// while "field_room_00" with true keeps only "field". "x_scene_y" gives "x_scene_scene" either
	// way.
	const std::vector<Case> cases = {
		{"castle_scene", false, "castle_scene"},
		{"x_scene_y", false, "x_scene_scene"},
		{"x_scene_y", true, "x_scene_scene"},
		{"castle_room_0", false, "castle_scene"},
		{"field_room_00", true, "field"},
		{"a_room_b_room_1", true, "a"},
		{"object_box", true, "object_box"},
		{"sub/object_box", false, "sub/object_box"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(ArchiveFolderName(c.outputName, c.titleB), c.folder) << c.outputName;
}
