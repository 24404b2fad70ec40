/*
 * Builds the "BRX" exporter set and supplies the hooks the driver calls through it.
 * RegisterArchiveExporterSet fills a fresh set with hook function pointers and one exporter object
 * per resource type, registers the set by name, then moves its ownership into a function-local
 * vector so the registered raw pointer stays valid. Exporter objects are owned the same way by a
 * second process-lifetime vector, and the set only stores raw pointers to them. The argument and
 * mode-word hooks write into the shared ExporterState or switch the run to the packing mode, while
 * the per-file, before/after and XML hooks do nothing of lasting effect.
 */
#include "exporter/ExporterSetRegistration.h"

#include <cstring>
#include <vector>

#include "builds/BuildVariant.h"
#include "core/Stream.h"
#include "driver/CommandLine.h"
#include "driver/Modes.h"
#include "exporter/AnimationExporter.h"
#include "exporter/ArchiveFiles.h"
#include "exporter/AudioExporter.h"
#include "exporter/BRXExporter.h"
#include "exporter/BRXExporter_Data.h"
#include "exporter/BlobExporter.h"
#include "exporter/CollisionExporter.h"
#include "exporter/CutsceneExporter.h"
#include "exporter/DisplayListExporter.h"
#include "exporter/CustomAssets.h"
#include "exporter/ExporterState.h"
#include "exporter/PathExporter.h"
#include "exporter/RoomExporter.h"
#include "exporter/SkeletonExporters.h"
#include "exporter/TextExporter.h"
#include "exporter/TextureExporters.h"

namespace
{
// Sets and exporters live until the process ends; they are kept here so that
// a set replaced by a later "-se" is still owned by someone.
std::vector<std::unique_ptr<ExporterSet>>& KeptSets()
{
	// A function-local static is built on the first call, so it is ready whenever registration
	// runs, and it is destroyed only at process exit.
	static std::vector<std::unique_ptr<ExporterSet>> sets;
	return sets;
}

std::vector<std::unique_ptr<ZResourceExporter>>& KeptExporters()
{
	static std::vector<std::unique_ptr<ZResourceExporter>> exporters;
	return exporters;
}

// One line per exporter, in this order: Background, Texture, Room, AltHeader,
// Scene, CollisionHeader, DisplayList, PlayerAnimationData, Skeleton, Limb,
// Animation, Cutscene, Vtx, Array, Path, Text, then the title-B-only ones the
// build adds (TextVQ, KeyFrameSkel, KeyFrameAnim, TextureAnimation), then
// Blob, Mtx, Audio. Types without an exporter yet are left out.
void RegisterArchiveExporters(ExporterSet& set)
{
	// Each call builds a new exporter and assigns it to its type's slot, so Room, AltHeader and
	// Scene get three separate BRXExporter_Room objects, and a later line for the same type would
	// replace the earlier one.
	AddArchiveExporter<BRXExporter_Background>(set, ZResourceType::Background);
	AddArchiveExporter<BRXExporter_Texture>(set, ZResourceType::Texture);
	AddArchiveExporter<BRXExporter_Room>(set, ZResourceType::Room);
	AddArchiveExporter<BRXExporter_Room>(set, ZResourceType::AltHeader);
	AddArchiveExporter<BRXExporter_Room>(set, ZResourceType::Scene);
	AddArchiveExporter<BRXExporter_Collision>(set, ZResourceType::CollisionHeader);
	AddArchiveExporter<BRXExporter_DisplayList>(set, ZResourceType::DisplayList);
	AddArchiveExporter<BRXExporter_PlayerAnimationExporter>(set, ZResourceType::PlayerAnimationData);
	AddArchiveExporter<BRXExporter_Skeleton>(set, ZResourceType::Skeleton);
	AddArchiveExporter<BRXExporter_SkeletonLimb>(set, ZResourceType::Limb);
	AddArchiveExporter<BRXExporter_Animation>(set, ZResourceType::Animation);
	AddArchiveExporter<BRXExporter_Cutscene>(set, ZResourceType::Cutscene);
	AddArchiveExporter<BRXExporter_Vtx>(set, ZResourceType::Vtx);
	AddArchiveExporter<BRXExporter_Array>(set, ZResourceType::Array);
	AddArchiveExporter<BRXExporter_Path>(set, ZResourceType::Path);
	AddArchiveExporter<BRXExporter_Text>(set, ZResourceType::Text);
	// The build adds its title-B-only exporters here, between Text and Blob.
	BuildVariant::RegisterTitleBOnlyExporters(set);
	AddArchiveExporter<BRXExporter_Blob>(set, ZResourceType::Blob);
	AddArchiveExporter<BRXExporter_MtxExporter>(set, ZResourceType::Mtx);
	AddArchiveExporter<BRXExporter_Audio>(set, ZResourceType::Audio);
}
}  // namespace

// The returned pointer stays valid after later pushes: a reallocating vector moves the
// unique_ptrs, not the exporters they own.
ZResourceExporter* KeepArchiveExporter(std::unique_ptr<ZResourceExporter> exporter)
{
	KeptExporters().push_back(std::move(exporter));
	return KeptExporters().back().get();
}

void RegisterArchiveExporterSet()
{
	// The set starts empty; every hook it needs is filled in below before it is registered.
	auto set = std::make_unique<ExporterSet>();
	set->argumentHook = ArchiveParseArgument;
	set->modeWordHook = ArchiveParseModeWord;
	set->modeHandlerHook = ArchiveHandlesMode;
	set->fileStartHook = ArchiveFileStart;
	// The cast picks the ArchiveEmptyHook overload whose signature matches each hook type: the
	// ZFile* one for the file-end hook, the no-argument one for the two file-list hooks.
	set->fileEndHook = static_cast<ExporterFileHookFunc>(ArchiveEmptyHook);
	set->beforeFilesHook = static_cast<ExporterVoidHookFunc>(ArchiveEmptyHook);
	set->afterFilesHook = static_cast<ExporterVoidHookFunc>(ArchiveEmptyHook);
	set->resourceSavedHook = ArchiveResourceSaved;
	set->programEndHook = ArchiveProgramFinish;
	set->xmlElementHook = ArchiveXmlElement;
	RegisterArchiveExporters(*set);

	// The raw pointer is registered before the unique_ptr moves into KeptSets; moving the
	// unique_ptr leaves the set where it is, so that pointer stays valid.
	Globals::RegisterExporterSet("BRX", set.get());
	KeptSets().push_back(std::move(set));
	InitResourceVersionTable();
}

void ArchiveParseArgument(int argc, char* argv[], int& index)
{
	// An index outside argv leaves both the index and the state untouched.
	if (index < 0 || index >= argc)
		return;
	ExporterState& state = ExporterState::Get();
	const char* word = argv[index];
	std::string* setting = nullptr;
	// Only exact, case-sensitive matches count; if a flag appears twice, the later value
	// overwrites the earlier one, and an unknown word leaves the index for the caller.
	if (std::strcmp(word, "--brxfile") == 0)
		setting = &state.archiveFileName;
	else if (std::strcmp(word, "--customBrxFile") == 0)
		setting = &state.customArchiveFileName;
	else if (std::strcmp(word, "--customAssetsPath") == 0)
		setting = &state.customAssetsPath;
	else if (std::strcmp(word, "--portVer") == 0)
		setting = &state.portVersionText;
	if (setting != nullptr)
		*setting = TakeValue(index, argc, argv);
}

void ArchiveParseModeWord(const std::string& word, ZFileMode& mode)
{
	// Any word other than "gbrx" returns before the mode is touched.
	if (word != "gbrx")
		return;
	// The mode is set before packing starts, so it already reads as the packing mode while
	// PackExtractedFiles runs.
	mode = ZFileMode::PackExtractedFiles;
	PackExtractedFiles();
}

bool ArchiveHandlesMode(ZFileMode mode)
{
	// Only the packing mode is claimed by this set.
	return mode == ZFileMode::PackExtractedFiles;
}

void ArchiveFileStart(ZFile*)
{
	// A writer held for the rest of the run and never written; nothing relies on it.
	static std::shared_ptr<BinaryStreamWriter> fileWriter;
	// Each file start replaces the earlier writer, which is freed here once nothing else shares
	// it.
	fileWriter = std::make_shared<BinaryStreamWriter>(std::make_shared<MemoryStream>());
}

// The no-argument overload serves the before-files and after-files hooks.
void ArchiveEmptyHook() {}

void ArchiveEmptyHook(ZFile*) {}

void ArchiveXmlElement(tinyxml2::XMLElement*) {}
