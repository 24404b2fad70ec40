#include "builds/BuildVariant.h"

#include <regex>

#include "core/StringHelpers.h"
#include "exporter/ArchivePaths.h"

namespace BuildVariant
{
bool IsTitleABuild()
{
	return true;
}

const char* DefaultArchiveFileName()
{
	return "kav.bzx";
}

bool RomDecodesMultiBlockFiles()
{
	return false;
}

std::string ArchivePrefix(const std::string& outputName, const std::string& xmlPath, bool ulvaneRom)
{
	const std::string slashed = ReplaceAll(xmlPath, "\\", "/");
	if (TextContains(outputName, "_scene") || TextContains(outputName, "_room"))
	{
		// Only the dungeons differ between the editions; other scenes are shared.
		static const std::regex dungeon(
			"((ydan)|(ddan)|(bdan)|(Bmori1)|(HIDAN)|(MIZUsin)|(jyasinzou)|(HAKAdan)|(HAKAdanCH)|"
			"(ice_doukutu)|(men)|(ganontika))\\.xml",
			std::regex::ECMAScript);
		if (TextContains(slashed, "dungeons/") && std::regex_search(slashed, dungeon))
			return ulvaneRom ? "scenes/yk" : "scenes/nonyk";
		return "scenes/shared";
	}
	return ArchiveWordPrefix(slashed);
}

// Title A has no message tables of the title-B layout, no key-frame
// skeletons or animations and no texture animations.
void RegisterTitleBOnlyExporters(ExporterSet&) {}

bool WriteAnimatedMaterialList(BinaryStreamWriter&, ZRoom&, const SetAnimatedMaterialList&,
                               const std::filesystem::path&)
{
	return false;
}
}  // namespace BuildVariant
