#include <gtest/gtest.h>

#include <string>

#include "exporter/CustomAssets.h"

namespace
{
struct ClassifyCase
{
	const char* listedPath;
	const char* relativePath;
	CustomAssetKind kind;
	const char* entryName;
	const char* formatWord;
};

const ClassifyCase kCases[] = {
	{"assets/tex/gBox.rgba32.png", "tex/gBox.rgba32.png", CustomAssetKind::Texture, "tex/gBox", "rgba32"},
	{"assets/a.b.ci4.png", "a.b.ci4.png", CustomAssetKind::Texture, "a.b", "ci4"},
	{"assets/gOld.rgb5a1.png", "gOld.rgb5a1.png", CustomAssetKind::Texture, "gOld", "rgb5a1"},
	// The file name starts after either separator.
	{"assets/tex\\gBox.ia16.png", "tex\\gBox.ia16.png", CustomAssetKind::Texture, "tex\\gBox", "ia16"},
	// Dots in a folder name do not make a texture.
	{"assets/d.ci8.png/file", "d.ci8.png/file", CustomAssetKind::Other, "d.ci8.png/file", ""},
	{"assets/gBox.rgba16.png", "gBox.rgba16.png", CustomAssetKind::Other, "gBox.rgba16.png", ""},
	{"assets/gBox.png", "gBox.png", CustomAssetKind::Other, "gBox.png", ""},
	{"assets/gBox.I8.png", "gBox.I8.png", CustomAssetKind::Other, "gBox.I8.png", ""},
	{"assets/gBox.i8.PNG", "gBox.i8.PNG", CustomAssetKind::Other, "gBox.i8.PNG", ""},
	{"assets/.png", ".png", CustomAssetKind::Other, ".png", ""},
	// An empty name before the format word still counts; the archive refuses the entry.
	{"assets/.i4.png", ".i4.png", CustomAssetKind::Texture, "", "i4"},
	{"assets/accessibility/en.json", "accessibility/en.json", CustomAssetKind::AccessibilityText,
	 "accessibility/en.json", ""},
	{"assets/accessibility/json", "accessibility/json", CustomAssetKind::AccessibilityText, "accessibility/json",
	 ""},
	{"assets/accessibility/en.json.bak", "accessibility/en.json.bak", CustomAssetKind::Skipped,
	 "accessibility/en.json.bak", ""},
	{"assets/accessibility/en.JSON", "accessibility/en.JSON", CustomAssetKind::Skipped, "accessibility/en.JSON", ""},
	// A texture stays a texture on an accessibility path.
	{"assets/accessibility/gIcon.i8.png", "accessibility/gIcon.i8.png", CustomAssetKind::Texture,
	 "accessibility/gIcon", "i8"},
	// The rule looks at the whole listed path, the assets folder included.
	{"my_accessibility/x.bin", "x.bin", CustomAssetKind::Skipped, "x.bin", ""},
};

TEST(CustomAssetsTest, ClassifiesByFileName)
{
	for (const ClassifyCase& c : kCases)
	{
		SCOPED_TRACE(c.listedPath);
		const CustomAsset asset = ClassifyCustomAsset(c.listedPath, c.relativePath);
		EXPECT_EQ(asset.kind, c.kind);
		EXPECT_EQ(asset.entryName, c.entryName);
		EXPECT_EQ(asset.formatWord, c.formatWord);
	}
}
}  // namespace
