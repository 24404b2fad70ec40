#include "builds/BuildVariant.h"

#include <regex>

#include "core/StringHelpers.h"
#include "exporter/ArchivePaths.h"
#include "exporter/AudioExporter.h"
#include "exporter/BRXExporter_Data.h"
#include "exporter/BlobExporter.h"
#include "exporter/ExporterSetRegistration.h"
#include "exporter/TextExporter.h"
#include "exporter/TextureExporters.h"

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

// One line per exporter, in this order: Background, Texture, Room, AltHeader,
// Scene, CollisionHeader, DisplayList, PlayerAnimationData, Skeleton, Limb,
// Animation, Cutscene, Vtx, Array, Path, Text, Blob, Mtx, Audio. This build
// has no exporter for TextVQ, KeyFrameSkel, KeyFrameAnim and TextureAnimation.
void RegisterArchiveExporters(ExporterSet& set)
{
	AddArchiveExporter<BRXExporter_Background>(set, ZResourceType::Background);
	AddArchiveExporter<BRXExporter_Texture>(set, ZResourceType::Texture);
	AddArchiveExporter<BRXExporter_Vtx>(set, ZResourceType::Vtx);
	AddArchiveExporter<BRXExporter_Array>(set, ZResourceType::Array);
	AddArchiveExporter<BRXExporter_Text>(set, ZResourceType::Text);
	AddArchiveExporter<BRXExporter_Blob>(set, ZResourceType::Blob);
	AddArchiveExporter<BRXExporter_MtxExporter>(set, ZResourceType::Mtx);
	AddArchiveExporter<BRXExporter_Audio>(set, ZResourceType::Audio);
}
}  // namespace BuildVariant
