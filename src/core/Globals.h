#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ConfigSettings.h"
#include "core/ZFileMode.h"
#include "resources/TextureType.h"

class ZFile;
class ZResource;
class ZResourceExporter;
class RomImage;
class BinaryStreamWriter;
namespace tinyxml2
{
class XMLElement;
}

// Defined by the resource framework; declared opaque here so that the
// settings object does not depend on its headers.
enum class ZResourceType;
enum class GameTitle;

// Registry lists of one worker id, used while the global lists are off.
// A record owns its lists, not the files in them.
struct WorkerRecord
{
	std::vector<ZFile*> files;
	std::vector<int32_t> segmentNumbers;
	std::vector<ZFile*> segmentFirstFiles;
	std::map<int32_t, std::vector<ZFile*>> segmentFileMap;
};

using ExporterArgumentHookFunc = void (*)(int argc, char* argv[], int& index);
using ExporterModeWordHookFunc = void (*)(const std::string& word, ZFileMode& mode);
using ExporterModeHandlerHookFunc = bool (*)(ZFileMode mode);
using ExporterFileHookFunc = void (*)(ZFile* file);
using ExporterVoidHookFunc = void (*)();
using ExporterResourceSavedHookFunc = void (*)(ZResource* resource, BinaryStreamWriter* writer);
using ExporterXmlElementHookFunc = void (*)(tinyxml2::XMLElement* element);

// How an exporter library plugs into a run. Every hook may be null and every
// caller tests it first. Sets are created by their library and never freed.
struct ExporterSet
{
	std::map<ZResourceType, ZResourceExporter*> exportersByType;
	ExporterArgumentHookFunc argumentHook = nullptr;
	ExporterModeWordHookFunc modeWordHook = nullptr;
	ExporterModeHandlerHookFunc modeHandlerHook = nullptr;
	ExporterFileHookFunc fileStartHook = nullptr;
	ExporterFileHookFunc fileEndHook = nullptr;
	ExporterVoidHookFunc beforeFilesHook = nullptr;
	ExporterVoidHookFunc afterFilesHook = nullptr;
	ExporterResourceSavedHookFunc resourceSavedHook = nullptr;
	ExporterVoidHookFunc programEndHook = nullptr;
	ExporterXmlElementHookFunc xmlElementHook = nullptr;  // kept for the record layout; never called
};

// The one settings object of a run, reachable through Globals::singleton.
class Globals
{
public:
	static Globals* singleton;

	bool emitSourceFiles = true;
	bool timeRoomCommands = false;
	bool legacyDListMode = false;
	bool useGlobalLists = false;
	int32_t verboseLevel = 0;
	ZFileMode runMode = ZFileMode::Invalid;
	std::filesystem::path baseromPath;
	std::filesystem::path inputPath;
	std::filesystem::path outputPath;
	std::filesystem::path sourceOutputFolder;
	std::filesystem::path fileListFolder;
	TextureType btexType = TextureType::Invalid;
	GameTitle gameTitle = static_cast<GameTitle>(0);
	ConfigSettings config;
	bool globalModeStatic = false;
	bool rawTextureBody = false;
	bool noRom = false;
	int32_t xmlOutputFlags = 0;
	// Shared so that the deleter is bound where the reader is made: this
	// header needs no definition of RomImage.
	std::shared_ptr<RomImage> romImage;
	std::vector<ZFile*> parsedFiles;
	std::vector<int32_t> segmentNumbers;
	std::vector<ZFile*> segmentFirstFiles;
	std::map<int32_t, WorkerRecord*> workerRecords;
	std::string exporterName;

	Globals();
	~Globals();
	Globals(const Globals&) = delete;
	Globals& operator=(const Globals&) = delete;

	// File and segment registries: the global lists while useGlobalLists is
	// set, else the record of the worker (created on first use).
	void RegisterFile(ZFile* file, int workerId);
	void RegisterSegment(int segment, ZFile* file, int workerId);
	bool IsSegmentRegistered(int segment, int workerId);
	ZFile* FindSegmentFile(int segment, int workerId);
	std::map<int32_t, std::vector<ZFile*>> CopySegmentFileMap(int workerId);
	// The files registered for the segment, without copying the registry.
	const std::vector<ZFile*>& SegmentFiles(int segment, int workerId);

	static void RegisterExporterSet(const std::string& name, ExporterSet* set);
	ExporterSet* CurrentExporterSet() const;
	ZResourceExporter* FindExporter(ZResourceType type) const;

	// A game file's bytes: from disk, or from the ROM image in mode "ed".
	std::vector<uint8_t> ReadBinaryFile(const std::string& name) const;
	// A game file named bare ("code", "Audiobank"): the ROM image's in mode
	// "ed", else the one in the base folder.
	std::vector<uint8_t> ReadGameFile(const std::string& name) const;

	// Mode "btex": packs the PNG into the format and writes the texture's body
	// (its raw N64 bytes with "-brt", else nothing) to outputPath.
	void WriteTextureSourceFromPng(const std::filesystem::path& pngPath, TextureType format,
	                               const std::filesystem::path& outputPath);

	// Pointer naming: the text that stands for a segmented address ("NULL", a
	// symbol or declaration name, "&name", "&name[i]"), searched in the file,
	// then in the other files of the address's segment; else "0x%08X" and
	// false, with the hardcoded-pointer warning when warnIfUnresolved is set.
	bool NamePointer(uint32_t segmentedAddress, ZFile* file, const std::string& expectedType,
	                 std::string& name, int workerId, bool warnIfUnresolved = true);
	// The same text returned, searched for the file's worker.
	std::string NamePointerText(uint32_t segmentedAddress, ZFile* file,
	                            const std::string& expectedType, bool warnIfUnresolved = true);
	bool NameArrayElementPointer(uint32_t segmentedAddress, uint64_t elementSize, ZFile* file,
	                             const std::string& expectedType, std::string& name,
	                             int workerId, bool warnIfUnresolved = true);
	void WarnHardcodedPointer(uint32_t segmentedAddress, ZFile* file, ZResource* resource,
	                          uint32_t offset);

private:
	static std::map<std::string, ExporterSet*>& ExporterSetRegistry();
	WorkerRecord& RecordOf(int workerId);
};

// Whether the run is of title B, read at each use since the title can change
// between runs of one process.
bool IsTitleB();
