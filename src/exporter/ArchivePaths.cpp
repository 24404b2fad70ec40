/*
 * Builds a resource's archive path from its parent file: a prefix that BuildVariant chooses from
 * the output name, the XML path and the loaded ROM, then a folder folded from the output name,
 * then the resource's name. The plain-value rules are kept apart from the ZFile wrappers so both
 * builds share them.
 */
#include "exporter/ArchivePaths.h"

#include <array>

#include "builds/BuildVariant.h"
#include "core/Globals.h"
#include "core/RomImage.h"
#include "core/StringHelpers.h"
#include "core/ZFile.h"

std::string ArchiveWordPrefix(const std::string& slashedXmlPath)
{
	// The first word in this order wins, so a path containing both "objects/" and "code/" gets
	// "objects".
	static const std::array<const char*, 6> words = {"objects", "textures", "overlays", "misc", "text", "code"};
	for (const char* word : words)
	{
		if (TextContains(slashedXmlPath, std::string(word) + "/"))
			return word;
	}
	return "";
}

std::string ArchiveFolderName(const std::string& outputName, bool titleB)
{
	std::string folder = outputName;
	if (TextContains(folder, "_scene"))
	{
		// The text after the last underscore becomes "scene".
		const std::vector<std::string> pieces = SplitText(folder, "_");
		folder.clear();
		// All pieces but the last are kept, each followed by "_": "x_scene_01" splits into "x",
		// "scene" and "01" and becomes "x_scene_scene".
		for (size_t i = 0; i + 1 < pieces.size(); i++)
			folder += pieces[i] + "_";
		folder += "scene";
	}
	else if (TextContains(folder, "_room"))
	{
		// Only the text before the first "_room" stays: "spot_room_3" gives "spot", then
		// "spot_scene" unless titleB.
		folder = SplitText(folder, "_room")[0];
		if (!titleB)
			folder += "_scene";
	}
	return folder;
}

bool LoadedRomIsUlvane()
{
	const Globals* globals = Globals::singleton;
	return globals != nullptr && globals->romImage != nullptr && IsUlvaneRom(*globals->romImage);
}

namespace
{
std::string FilePrefix(const ZFile* file)
{
	return BuildVariant::ArchivePrefix(file->GetOutputName(), file->GetXmlPath().string(), LoadedRomIsUlvane());
}
}  // namespace

std::string GetPrefix(ZResource* res)
{
	return FilePrefix(res->parent);
}

std::string GetParentFolderName(ZResource* res)
{
	return GetFileFolderName(res->parent);
}

std::string GetFileFolderName(const ZFile* file)
{
	const std::string prefix = FilePrefix(file);
	// Without a Globals singleton the title counts as not VQ.
	const bool titleB = Globals::singleton != nullptr && Globals::singleton->gameTitle == GameTitle::VQ;
	const std::string folder = ArchiveFolderName(file->GetOutputName(), titleB);
	if (prefix.empty())
		return folder;
	return prefix + "/" + folder;
}

std::string GetResourcePath(ZResource* res, const std::string& name)
{
	return FormatString("%s/%s", GetParentFolderName(res).c_str(), name.c_str());
}

std::string WithoutAddressSign(const std::string& name)
{
	// Only one leading "&" is removed; an empty name comes back empty.
	return !name.empty() && name.front() == '&' ? name.substr(1) : name;
}
