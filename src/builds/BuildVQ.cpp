#include "builds/BuildVariant.h"

#include "core/StringHelpers.h"
#include "exporter/ArchivePaths.h"
#include "exporter/AudioExporter.h"
#include "exporter/BRXExporter_Data.h"
#include "exporter/BlobExporter.h"
#include "exporter/ExporterSetRegistration.h"
#include "exporter/TextExporter.h"
#include "exporter/TextVQExporter.h"
#include "exporter/TextureExporters.h"

namespace BuildVariant
{
bool IsTitleABuild()
{
	return false;
}

const char* DefaultArchiveFileName()
{
	return "vq.bzx";
}

bool RomDecodesMultiBlockFiles()
{
	return true;
}

std::string ArchivePrefix(const std::string& outputName, const std::string& xmlPath, bool ulvaneRom)
{
	// The folder tests look at the path as written, before slashes are unified.
	if (TextContains(outputName, "_scene") || TextContains(outputName, "_room") ||
	    TextContains(xmlPath, "/scenes/") || TextContains(xmlPath, "\\scenes\\"))
		return ulvaneRom ? "scenes/yk" : "scenes/nonyk";
	return ArchiveWordPrefix(ReplaceAll(xmlPath, "\\", "/"));
}

// One line per exporter, in this order: Background, Texture, Room, AltHeader,
// Scene, CollisionHeader, DisplayList, PlayerAnimationData, Skeleton, Limb,
// Animation, Cutscene, Vtx, Array, Path, Text, TextVQ, KeyFrameSkel,
// KeyFrameAnim, TextureAnimation, Blob, Mtx, Audio.
void RegisterArchiveExporters(ExporterSet& set)
{
	AddArchiveExporter<BRXExporter_Background>(set, ZResourceType::Background);
	AddArchiveExporter<BRXExporter_Texture>(set, ZResourceType::Texture);
	AddArchiveExporter<BRXExporter_Vtx>(set, ZResourceType::Vtx);
	AddArchiveExporter<BRXExporter_Array>(set, ZResourceType::Array);
	AddArchiveExporter<BRXExporter_Text>(set, ZResourceType::Text);
	AddArchiveExporter<BRXExporter_TextVQ>(set, ZResourceType::TextVQ);
	AddArchiveExporter<BRXExporter_Blob>(set, ZResourceType::Blob);
	AddArchiveExporter<BRXExporter_MtxExporter>(set, ZResourceType::Mtx);
	AddArchiveExporter<BRXExporter_Audio>(set, ZResourceType::Audio);
}
}  // namespace BuildVariant
