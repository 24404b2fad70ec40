#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Archives packed from files on disk: the custom-assets archive built at
// program end and the "gbrx" mode, which packs everything below "Extract/".

enum class CustomAssetKind
{
	Texture,  // "name.<format>.png": converted into a texture resource file
	AccessibilityText,  // a ".json" file on an accessibility path: stored as it is
	Skipped,  // any other file on an accessibility path
	Other,  // stored as it is
};

struct CustomAsset
{
	CustomAssetKind kind = CustomAssetKind::Other;
	// The archive entry: the path below the assets folder; a texture loses
	// its format word and ".png".
	std::string entryName;
	// A texture's format word ("rgba32", "ci4", ...).
	std::string formatWord;
};

// Sorts one listed file. `listedPath` is the path as listed (it decides the
// accessibility rule), `relativePath` the same file below the assets folder.
CustomAsset ClassifyCustomAsset(const std::string& listedPath, const std::string& relativePath);

// The QTEX file of a PNG picture in the texture format named by the word:
// the resource header and the texture's size fields, then its N64 bytes.
std::vector<uint8_t> MakeCustomTextureFile(const std::string& pngPath, const std::string& formatWord);

// Builds the custom-assets archive from "--customAssetsPath" into
// "--customBrxFile" with a copy of the "portVersion" record, unless either
// option is missing or the archive exists already. An archive that cannot
// be written, or an asset that cannot be converted, ends the run and leaves
// no archive file behind.
void WriteCustomAssetsArchive(const std::vector<uint8_t>& portVersion);

// The "gbrx" mode: opens the main archive (an existing one keeps its other
// entries) and adds every file below "Extract/" under its path there. The
// archive stays open in the exporter state until CloseMainArchive.
void PackExtractedFiles();

// Writes and closes an archive still held as the main archive, then frees
// the bytes it read. An archive that cannot be written ends the run.
void CloseMainArchive();
