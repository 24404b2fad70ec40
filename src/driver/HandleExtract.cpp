/*
 * Turns XML descriptions into ZFile objects and extracts them. Parse loads one description and
 * makes a ZFile for each File element. It follows ExternalFile elements by calling itself in
 * ExternalXml mode, and for a description that is not external it calls ExtractAll on every file
 * registered for the pass or worker. Folder mode treats each input file as a pass: the configured
 * external files are parsed first, then the description, and EndPass frees the pass's files and
 * segment tables. A stack of descriptions being parsed stops ExternalFile cycles.
 */
#include "driver/HandleExtract.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <tinyxml2.h>

#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFile.h"
#include "driver/Modes.h"
#include "driver/ThreadPool.h"

namespace
{
// Files registered in a worker record live until the process ends; this keeps
// them owned (the global lists are freed at the end of each pass instead).
std::vector<std::unique_ptr<ZFile>>& WorkerModeFiles()
{
	static std::vector<std::unique_ptr<ZFile>> files;
	return files;
}

// The descriptions being parsed right now, outermost first: an "ExternalFile"
// that leads back to one of them would never end.
std::vector<std::filesystem::path>& DescriptionsInProgress()
{
	static std::vector<std::filesystem::path> paths;
	return paths;
}

std::filesystem::path Canonical(const std::filesystem::path& path)
{
	std::error_code ec;
	// weakly_canonical resolves the parts of the path that exist; on failure the lexical form
	// still lets "a/../b.xml" and "b.xml" compare equal.
	std::filesystem::path result = std::filesystem::weakly_canonical(path, ec);
	return ec ? path.lexically_normal() : result;
}

class InProgressGuard
{
public:
	explicit InProgressGuard(std::filesystem::path path)
	{
		DescriptionsInProgress().push_back(std::move(path));
	}
	// Pops even when Parse leaves by an exception, so a failed description does not stay on the
	// stack.
	~InProgressGuard() { DescriptionsInProgress().pop_back(); }
	InProgressGuard(const InProgressGuard&) = delete;
	InProgressGuard& operator=(const InProgressGuard&) = delete;
};

std::filesystem::path ExternalXmlPath(const std::filesystem::path& xmlPath)
{
	// By std::filesystem rules, an absolute XmlPath replaces the configured folder instead of
	// being joined to it.
	return Globals::singleton->config.externalXmlFolder / xmlPath;
}

bool ParseConfiguredExternalFiles(int workerId)
{
	Globals* globals = Globals::singleton;
	for (const ExternalFileEntry& entry : globals->config.externalFileEntries)
	{
		std::filesystem::path path = ExternalXmlPath(entry.xmlPath);
		if (globals->verboseLevel >= 1)
			std::printf("Parsing external file from config: '%s'\n", path.string().c_str());
		// Stops at the first description without a root element; the ones after it are not parsed.
		if (!Parse(path, globals->baseromPath, entry.outPath, ZFileMode::ExternalXml, workerId))
			return false;
	}
	return true;
}

void ExtractFolder(ZFileMode mode)
{
	Globals* globals = Globals::singleton;
	const std::vector<std::string> files = ListFilesRecursive(globals->inputPath.string());

	// The pool gets no work (everything runs on this thread); it only stands
	// for the length of the extraction.
	const unsigned hardwareThreads = std::thread::hardware_concurrency();
	ctpl::thread_pool pool(hardwareThreads <= 1 ? 1 : static_cast<int>(hardwareThreads / 2));

	const auto start = std::chrono::steady_clock::now();
	// Makes Parse leave each ZFile to parsedFiles, which EndPass frees.
	globals->useGlobalLists = true;

	const int count = static_cast<int>(files.size());
	// The file's index doubles as the worker id, and a pass that returns 1 does not stop the later
	// ones.
	for (int i = 0; i < count; i++)
		ExtractInputFile(i, count, files[i], mode);

	const auto seconds =
		std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
	// Counts whole seconds, truncated: a run of 1.9 seconds prints 1.
	std::printf("Generated BRX File Data in %i seconds\n", static_cast<int>(seconds.count()));
}

void EndPass()
{
	Globals* globals = Globals::singleton;
	for (ZFile* file : globals->parsedFiles)
		delete file;
	globals->parsedFiles.clear();
	// Clearing the segment tables and the configured segment map leaves the next description none
	// of this one's segments.
	globals->segmentNumbers.clear();
	globals->segmentFirstFiles.clear();
	globals->config.segmentFileMap.clear();
}
}  // namespace

int HandleExtract(ZFileMode mode, ExporterSet* set)
{
	// A set's mode handler that returns true has done the whole extraction itself.
	if (set != nullptr && set->modeHandlerHook != nullptr && set->modeHandlerHook(mode))
		return 0;

	// The folder is extracted once, whatever the number of configured
	// external files (each pass parses them again on its own).
	if (mode == ZFileMode::ExtractFolder)
	{
		ExtractFolder(mode);
		return 0;
	}

	// Other modes parse only the configured external files, as worker 0; the result is 1 when one
	// of them has no root element.
	return ParseConfiguredExternalFiles(0) ? 0 : 1;
}

int ExtractInputFile(int index, int count, const std::string& path, ZFileMode mode)
{
	Globals* globals = Globals::singleton;
	// Numbered from 1, so the third of five files prints (3 / 5).
	std::printf("(%i / %i): %s\n", index + 1, count, path.c_str());

	// Configured external files are parsed again in every pass, since EndPass freed those of the
	// previous one.
	if (!ParseConfiguredExternalFiles(index))
		return 1;
	if (!Parse(path, globals->baseromPath, globals->outputPath, mode, index))
		return 1;

	EndPass();
	return 0;
}

bool Parse(const std::filesystem::path& xmlFilePath, const std::filesystem::path& basePath,
           const std::filesystem::path& outPath, ZFileMode mode, int workerId)
{
	Globals* globals = Globals::singleton;
	const std::string pathText = xmlFilePath.string();

	const std::filesystem::path canonical = Canonical(xmlFilePath);
	const auto& inProgress = DescriptionsInProgress();
	// For example, A including B including A finds A still on the stack and stops instead of
	// recursing forever.
	if (std::find(inProgress.begin(), inProgress.end(), canonical) != inProgress.end())
		RAISE_ERROR(WarningType::InvalidXML,
		            FormatString("'ExternalFile' leads back to '%s', which is being parsed",
		                         pathText.c_str()),
		            "");
	InProgressGuard guard(canonical);

	// Entities are processed and whitespace is kept as written.
	tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
	if (doc.LoadFile(pathText.c_str()) != tinyxml2::XML_SUCCESS)
		RAISE_ERROR(WarningType::InvalidXML,
		            FormatString("invalid XML file: '%s'", pathText.c_str()), "");

	// The root is the first element: a leading declaration or comment is not it.
	tinyxml2::XMLElement* root = doc.FirstChildElement();
	if (root == nullptr)
	{
		REPORT_WARNING(WarningType::InvalidXML,
		               FormatString("missing Root tag in xml file: '%s'", pathText.c_str()), "");
		return false;
	}

	for (tinyxml2::XMLElement* child = root->FirstChildElement(); child != nullptr;
	     child = child->NextSiblingElement())
	{
		const std::string elementName = child->Name();
		if (elementName == "File")
		{
			auto file = std::make_unique<ZFile>(mode, child, basePath, outPath, "", xmlFilePath,
			                                    workerId);
			ZFile* raw = file.get();
			if (globals->useGlobalLists)
				file.release();  // owned by the pass, freed at its end
			else
				WorkerModeFiles().push_back(std::move(file));
			globals->RegisterFile(raw, workerId);
			if (mode == ZFileMode::ExternalXml)
				raw->isExternalFile = true;
		}
		else if (elementName == "ExternalFile")
		{
			const char* xmlPathAttr = child->Attribute("XmlPath");
			if (xmlPathAttr == nullptr)
				throw std::runtime_error(FormatString(
					"Parse: Fatal error in '%s'.\n\t Missing 'XmlPath' attribute in `ExternalFile` "
					"element.\n",
					pathText.c_str()));
			const char* outPathAttr = child->Attribute("OutPath");
			if (outPathAttr == nullptr)
				throw std::runtime_error(FormatString(
					"Parse: Fatal error in '%s'.\n\t Missing 'OutPath' attribute in `ExternalFile` "
					"element.\n",
					pathText.c_str()));

			std::filesystem::path externalPath = ExternalXmlPath(xmlPathAttr);
			if (globals->verboseLevel >= 1)
				std::printf("Parsing external file: '%s'\n", externalPath.string().c_str());
			// The nested description's result is ignored, so one without a root element does not
			// stop this one.
			Parse(externalPath, basePath, outPathAttr, ZFileMode::ExternalXml, workerId);
		}
		else
		{
			RAISE_ERROR(WarningType::InvalidXML,
			            FormatString("when parsing file '%s'", pathText.c_str()),
			            FormatString("Found a resource outside a File element: '%s'",
			                         child->Name()));
		}
	}

	// Nested ExternalXml calls skip this step, so the files they registered wait for the outermost
	// description to be extracted.
	if (mode != ZFileMode::ExternalXml)
	{
		ExporterSet* set = globals->CurrentExporterSet();
		if (set != nullptr && set->beforeFilesHook != nullptr)
			set->beforeFilesHook();

		// A worker with no record has no files, so nothing is extracted.
		std::vector<ZFile*> files;
		if (globals->useGlobalLists)
			files = globals->parsedFiles;
		else if (auto record = globals->workerRecords.find(workerId);
		         record != globals->workerRecords.end())
			files = record->second->files;
		for (ZFile* file : files)
			file->ExtractAll();

		if (set != nullptr && set->afterFilesHook != nullptr)
			set->afterFilesHook();
	}
	return true;
}
