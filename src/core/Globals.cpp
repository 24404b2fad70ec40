/*
 * Holds the run's one settings object and sends file and segment registration either to shared
 * lists or to per-worker records, chosen by useGlobalLists. Records are created lazily by
 * RecordOf, owned through raw pointers, and deleted by the destructor. Exporter sets sit in a
 * name-keyed registry, and exporterName picks the current one.
 */
#include "core/Globals.h"

#include <algorithm>

#include "core/ZFile.h"

Globals* Globals::singleton = nullptr;

Globals::Globals()
{
	// The last Globals constructed becomes the singleton; the destructor clears it only while it
	// still points at that object.
	singleton = this;
	outputPath = CurrentFolderPath();
}

Globals::~Globals()
{
	// Only the records are deleted: they own their lists, not the ZFile objects in them.
	for (auto& [workerId, record] : workerRecords)
		delete record;
	workerRecords.clear();
	romImage.reset();
	if (singleton == this)
		singleton = nullptr;
}

bool IsTitleB()
{
	return Globals::singleton != nullptr && Globals::singleton->gameTitle == GameTitle::VQ;
}

WorkerRecord& Globals::RecordOf(int workerId)
{
	// operator[] inserts a null pointer for a new id, and the reference lets the new record be
	// stored straight into that map slot.
	WorkerRecord*& record = workerRecords[workerId];
	if (record == nullptr)
		record = new WorkerRecord();
	return *record;
}

void Globals::RegisterFile(ZFile* file, int workerId)
{
	if (useGlobalLists)
		parsedFiles.push_back(file);
	else
		RecordOf(workerId).files.push_back(file);
}

void Globals::RegisterSegment(int segment, ZFile* file, int workerId)
{
	// The pointers choose the target lists once, so the dedupe-and-append steps below serve both
	// modes.
	std::vector<int32_t>* numbers = &segmentNumbers;
	std::vector<ZFile*>* firstFiles = &segmentFirstFiles;
	std::map<int32_t, std::vector<ZFile*>>* fileMap = &config.segmentFileMap;
	if (!useGlobalLists)
	{
		WorkerRecord& record = RecordOf(workerId);
		numbers = &record.segmentNumbers;
		firstFiles = &record.segmentFirstFiles;
		fileMap = &record.segmentFileMap;
	}

	// Only the first file of a segment goes into firstFiles, which keeps numbers and firstFiles
	// index-aligned. Every file still goes into the map. Example: registering A then B for segment
	// 6 gives numbers [6], firstFiles [A] and map {6: [A, B]}.
	if (std::find(numbers->begin(), numbers->end(), segment) == numbers->end())
	{
		numbers->push_back(segment);
		firstFiles->push_back(file);
	}
	(*fileMap)[segment].push_back(file);
}

bool Globals::IsSegmentRegistered(int segment, int workerId)
{
	const std::vector<int32_t>& numbers =
		useGlobalLists ? segmentNumbers : RecordOf(workerId).segmentNumbers;
	return std::find(numbers.begin(), numbers.end(), segment) != numbers.end();
}

ZFile* Globals::FindSegmentFile(int segment, int workerId)
{
	const std::vector<int32_t>& numbers =
		useGlobalLists ? segmentNumbers : RecordOf(workerId).segmentNumbers;
	const std::vector<ZFile*>& firstFiles =
		useGlobalLists ? segmentFirstFiles : RecordOf(workerId).segmentFirstFiles;
	auto it = std::find(numbers.begin(), numbers.end(), segment);
	if (it == numbers.end())
		return nullptr;
	// at() uses the index alignment that RegisterSegment keeps between the two vectors.
	return firstFiles.at(it - numbers.begin());
}

std::map<int32_t, std::vector<ZFile*>> Globals::CopySegmentFileMap(int workerId)
{
	if (useGlobalLists)
		return config.segmentFileMap;
	return RecordOf(workerId).segmentFileMap;
}

const std::vector<ZFile*>& Globals::SegmentFiles(int segment, int workerId)
{
	// A function-local static empty vector gives a reference that stays valid when a segment has
	// no files.
	static const std::vector<ZFile*> none;
	const auto& fileMap = useGlobalLists ? config.segmentFileMap : RecordOf(workerId).segmentFileMap;
	auto it = fileMap.find(segment);
	return it == fileMap.end() ? none : it->second;
}

std::map<std::string, ExporterSet*>& Globals::ExporterSetRegistry()
{
	// Constructed on first call, so registrations made during static initialisation of other files
	// find the map ready.
	static std::map<std::string, ExporterSet*> registry;
	return registry;
}

void Globals::RegisterExporterSet(const std::string& name, ExporterSet* set)
{
	ExporterSetRegistry()[name] = set;
}

ExporterSet* Globals::CurrentExporterSet() const
{
	// An empty name, or a name that was never registered, gives no set.
	if (exporterName.empty())
		return nullptr;
	auto& registry = ExporterSetRegistry();
	auto it = registry.find(exporterName);
	return it == registry.end() ? nullptr : it->second;
}

ZResourceExporter* Globals::FindExporter(ZResourceType type) const
{
	ExporterSet* set = CurrentExporterSet();
	if (set == nullptr)
		return nullptr;
	auto it = set->exportersByType.find(type);
	return it == set->exportersByType.end() ? nullptr : it->second;
}
