/*
 * Gives the title-B answers to the BuildVariant questions. This build is not title A, decodes
 * multi-block files, sorts scene and room files by ROM edition, and registers the title-B-only
 * exporters.
 */
#include "builds/BuildVariant.h"

#include "core/StringHelpers.h"
#include "exporter/ArchivePaths.h"
#include "exporter/ExporterSetRegistration.h"
#include "exporter/KeyFrameExporters.h"
#include "exporter/RoomAnimatedMaterial.h"
#include "exporter/TextVQExporter.h"
#include "exporter/TextureAnimationExporter.h"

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
	// Every other file gets its prefix from the path with backslashes turned into slashes.
	return ArchiveWordPrefix(ReplaceAll(xmlPath, "\\", "/"));
}

// In this order: TextVQ, KeyFrameSkel, KeyFrameAnim, TextureAnimation.
void RegisterTitleBOnlyExporters(ExporterSet& set)
{
	AddArchiveExporter<BRXExporter_TextVQ>(set, ZResourceType::TextVQ);
	AddArchiveExporter<BRXExporter_CKeyFrameSkel>(set, ZResourceType::KeyFrameSkel);
	AddArchiveExporter<BRXExporter_CKeyFrameAnim>(set, ZResourceType::KeyFrameAnim);
	AddArchiveExporter<BRXExporter_TextureAnimation>(set, ZResourceType::TextureAnimation);
}

bool WriteAnimatedMaterialList(BinaryStreamWriter& writer, ZRoom& room, const SetAnimatedMaterialList& command,
                               const std::filesystem::path& outPath)
{
	// Forwards to the room exporter and returns its answer unchanged.
	return RoomExport::WriteAnimatedMaterialList(writer, room, command, outPath);
}
}  // namespace BuildVariant
