#include "builds/BuildVariant.h"

#include "core/StringHelpers.h"
#include "exporter/ArchivePaths.h"
#include "exporter/ExporterSetRegistration.h"
#include "exporter/KeyFrameExporters.h"
#include "exporter/TextVQExporter.h"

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

// In this order: TextVQ, KeyFrameSkel, KeyFrameAnim, TextureAnimation.
void RegisterTitleBOnlyExporters(ExporterSet& set)
{
	AddArchiveExporter<BRXExporter_TextVQ>(set, ZResourceType::TextVQ);
	AddArchiveExporter<BRXExporter_CKeyFrameSkel>(set, ZResourceType::KeyFrameSkel);
	AddArchiveExporter<BRXExporter_CKeyFrameAnim>(set, ZResourceType::KeyFrameAnim);
}
}  // namespace BuildVariant
