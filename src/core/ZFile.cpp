/*
 * Builds one input file from its XML <File> element or from bytes handed in, and holds the
 * resources made from that file's child elements. The XML constructor runs ParseXML, which reads
 * the attributes, registers the file's segment in Globals, loads the bytes in the extract modes
 * and builds each child through the element factories; then DeclareAllReferences runs on every
 * resource. If any of this throws, the file is removed from every global and per-worker registry
 * before the exception goes on. Resources are owned by `resources` and `symbols`; `textures` only
 * points into `resources`.
 */
#include "core/ZFile.h"

#include <cstdio>
#include <set>
#include <stdexcept>

#include <tinyxml2.h>

#include "core/ByteReaders.h"
#include "core/FileHelpers.h"
#include "core/Globals.h"
#include "core/PathSafety.h"
#include "core/PrintOnce.h"
#include "core/StringHelpers.h"
#include "core/WarningHandler.h"
#include "core/ZFileInternal.h"

namespace
{
// Removes every occurrence of `file`; `firstFiles` and `numbers` are parallel, so each erase drops
// the same index from both, and the index only moves on when nothing was erased, so neighbouring
// duplicates are all caught.
void ForgetInLists(ZFile* file, std::vector<int32_t>& numbers, std::vector<ZFile*>& firstFiles,
                   std::map<int32_t, std::vector<ZFile*>>& fileMap)
{
	for (size_t i = 0; i < firstFiles.size();)
	{
		if (firstFiles[i] == file)
		{
			firstFiles.erase(firstFiles.begin() + static_cast<std::ptrdiff_t>(i));
			numbers.erase(numbers.begin() + static_cast<std::ptrdiff_t>(i));
		}
		else
			i++;
	}
	for (auto& [segmentNumber, files] : fileMap)
		std::erase(files, file);
}

// Does nothing when there is no Globals singleton; otherwise clears the file from the global
// segment lists, the parsed files and every worker record.
void ForgetRegisteredFile(ZFile* file)
{
	Globals* globals = Globals::singleton;
	if (globals == nullptr)
		return;
	ForgetInLists(file, globals->segmentNumbers, globals->segmentFirstFiles,
	              globals->config.segmentFileMap);
	std::erase(globals->parsedFiles, file);
	for (auto& [id, record] : globals->workerRecords)
	{
		ForgetInLists(file, record->segmentNumbers, record->segmentFirstFiles,
		              record->segmentFileMap);
		std::erase(record->files, file);
	}
}
}  // namespace

// Throws a plain std::runtime_error, not FatalError, so it does not go through WarningHandler.
[[noreturn]] void ZFileInternalError(const char* condition, const char* function)
{
	throw std::runtime_error(
		FormatString("internal error in %s: condition '%s' failed\n", function, condition));
}

// Empty base or output paths fall back to the current folder; an Invalid mode fails before any
// parsing.
ZFile::ZFile(ZFileMode nMode, tinyxml2::XMLElement* reader, const std::filesystem::path& nBasePath,
             const std::filesystem::path& nOutPath, const std::string& filename,
             const std::filesystem::path& nXmlFilePath, int32_t nWorkerId)
	: xmlFilePath(nXmlFilePath), mode(nMode)
{
	basePath = nBasePath.empty() ? std::filesystem::path(CurrentFolderPath()) : nBasePath;
	outputPath = nOutPath.empty() ? std::filesystem::path(CurrentFolderPath()) : nOutPath;
	workerId = nWorkerId;
	if (mode == ZFileMode::Invalid)
		ZFileInternalError("mode != ZFileMode::Invalid", __PRETTY_FUNCTION__);

	try
	{
		ParseXML(reader, filename);

		// Resources of a compilable file were never parsed: they have nothing to declare.
		if (mode != ZFileMode::ExternalXml && !isCompilable)
			DeclareAllReferences();
	}
	catch (...)
	{
		// The segment registry already knows this file; it must not keep a
		// pointer to an object that never finished construction.
		ForgetRegisteredFile(this);
		throw;
	}
}

// This constructor does not call RegisterSegment; the range covers the whole given data.
ZFile::ZFile(ZFileMode nMode, const std::string& filename, std::vector<uint8_t> data,
             uint32_t nSegment, int32_t nWorkerId)
	: name(filename), outName(filename), rawData(std::move(data)), mode(nMode)
{
	workerId = nWorkerId;
	segment = nSegment;
	rangeEnd = static_cast<uint32_t>(rawData.size());
	basePath = CurrentFolderPath();
	outputPath = basePath;
}

// Resources are destroyed first, while declarations and symbols are still in place.
ZFile::~ZFile()
{
	resources.clear();
	declarations.clear();
	symbols.clear();
}

// A non-empty `filename` wins over the Name attribute; a null `reader` is allowed, but then a
// `filename` is needed.
void ZFile::ParseXML(tinyxml2::XMLElement* reader, const std::string& filename)
{
	Globals* globals = Globals::singleton;

	name = filename;
	if (name.empty() && reader != nullptr && reader->Attribute("Name") != nullptr)
		name = reader->Attribute("Name");
	if (name.empty())
		RAISE_INPUT_ERROR(WarningType::MissingAttribute,
		                  "missing required attribute 'Name' in <File>", "");

	// OutName defaults to the name, and the path check applies either way; the error names
	// whichever attribute supplied the text.
	std::string outNameText = name;
	const char* outNameAttr = reader != nullptr ? reader->Attribute("OutName") : nullptr;
	if (outNameAttr != nullptr)
		outNameText = outNameAttr;
	// The output name builds the header path, the output folders and the archive
	// paths: it must not lead out of its folder.
	if (!PathStaysInsideItsFolder(outNameText))
		RAISE_INPUT_ERROR(
			WarningType::InvalidAttributeValue,
			FormatString("invalid value '%s' for '%s' attribute of <File>: %s", outNameText.c_str(),
		                 outNameAttr != nullptr ? "OutName" : "Name",
		                 outNameText.empty() ? "the path is empty" : "the path leaves its folder"),
			"");
	outName = outNameText;

	// Without an element only the names are set: no segment is registered and no data is loaded.
	if (reader == nullptr)
		return;

	// The title is global, so the last file that gives a Game attribute sets it for all files.
	if (const char* game = reader->Attribute("Game"))
	{
		std::string gameText = game;
		if (gameText == "VQ")
			globals->gameTitle = GameTitle::VQ;
		else if (gameText == "SW97" || gameText == "KAVSW97")
			globals->gameTitle = GameTitle::KavSW97;
		else if (gameText == "KAV")
			globals->gameTitle = GameTitle::Kav;
		else
			RAISE_INPUT_ERROR(WarningType::InvalidAttributeValue,
			                  FormatString("'Game' type '%s' is not supported.", game), "");
	}

	// RangeEnd is kept apart so that, when it is absent, the extract modes can later take the data
	// size instead.
	const char* rangeEndAttr = reader->Attribute("RangeEnd");
	if (const char* text = reader->Attribute("BaseAddress"))
		baseAddress = static_cast<uint32_t>(TextToUnsigned(text, 16));
	if (const char* text = reader->Attribute("RangeStart"))
		rangeStart = static_cast<uint32_t>(TextToUnsigned(text, 16));
	if (rangeEndAttr != nullptr)
		rangeEnd = static_cast<uint32_t>(TextToUnsigned(rangeEndAttr, 16));

	if (reader->Attribute("Compilable") != nullptr)
		isCompilable = true;

	// This compares the values as they stand now; a missing RangeEnd is only replaced by the data
	// size further down.
	if (rangeStart > rangeEnd)
		RAISE_INPUT_ERROR(WarningType::Always,
		                  FormatString("'RangeStart' 0x%06X must be before 'RangeEnd' 0x%06X",
		                               rangeStart, rangeEnd),
		                  "");

	if (const char* segmentAttr = reader->Attribute("Segment"))
	{
		std::string segmentText = segmentAttr;
		// Only plain decimal digits pass; then "16" is refused while "128" is accepted as the
		// virtual-address case.
		if (!IsAllDigits(segmentText))
			RAISE_INPUT_ERROR(WarningType::Always,
			                  FormatString("error: Invalid segment value '%s': must be a decimal "
			                               "between 0 and 15 inclusive",
			                               segmentAttr),
			                  "");
		segment = static_cast<uint32_t>(TextToUnsigned(segmentText, 10));
		if (segment > 15 && segment != 128)
			RAISE_INPUT_ERROR(WarningType::Always,
			                  FormatString("error: invalid segment value '%s': must be a decimal "
			                               "number between 0 and 15 inclusive",
			                               segmentAttr),
			                  "");
	}

	// Registration comes before the bytes and children are read, which is why the constructor must
	// unregister on any later failure.
	globals->RegisterSegment(static_cast<int>(segment), this, workerId);

	if (globals->verboseLevel >= 1)
	{
		if (segment == 128)
			std::printf("File '%s' using virtual addresses.\n", name.c_str());
		else
			std::printf("File '%s' using segment %X.\n", name.c_str(), segment);
	}

	if (reader->Attribute("Defines") != nullptr)
		hasDefines = true;

	// Only the extract modes read bytes; with 0x4000 bytes and no RangeEnd, rangeEnd becomes
	// 0x4000.
	if (mode == ZFileMode::ExtractXml || mode == ZFileMode::ExternalXml ||
	    mode == ZFileMode::ExtractFolder)
	{
		LoadFileBytes();
		if (rangeEndAttr == nullptr)
			rangeEnd = static_cast<uint32_t>(rawData.size());
	}

	ParseChildren(reader);
}

void ZFile::LoadFileBytes()
{
	Globals* globals = Globals::singleton;
	// Outside folder extraction the file is basePath/name and must open; folder extraction passes
	// the bare name to Globals.
	if (globals->runMode != ZFileMode::ExtractFolder)
	{
		std::filesystem::path dataPath = basePath / name;
		if (!FileOpensForReading(dataPath))
			RAISE_INPUT_ERROR(WarningType::Always,
			                  FormatString("binary file '%s' does not exist.",
			                               dataPath.string().c_str()),
			                  "");
		rawData = globals->ReadBinaryFile(dataPath.string());
	}
	else
	{
		// Folder extraction takes the file from the ROM image.
		rawData = globals->ReadBinaryFile(name);
	}
}

// Each child starts at its Offset, or right after the previous resource: a child at 0x100 with raw
// size 0x20 puts an offset-less next child at 0x120, with a MissingOffsets warning.
void ZFile::ParseChildren(tinyxml2::XMLElement* reader)
{
	Globals* globals = Globals::singleton;
	uint32_t runningOffset = 0;
	std::set<std::string> offsetSet;
	std::set<std::string> outNameSet;
	std::set<std::string> nameSet;

	for (tinyxml2::XMLElement* child = reader->FirstChildElement(); child != nullptr;
	     child = child->NextSiblingElement())
	{
		const char* nameAttr = child->Attribute("Name");
		const char* outNameAttr = child->Attribute("OutName");
		const char* offsetAttr = child->Attribute("Offset");
		const char* childName = nameAttr != nullptr ? nameAttr : "";

		if (offsetAttr != nullptr)
		{
			std::string offsetText = offsetAttr;
			if (!IsOffsetText(offsetText))
				RAISE_ERROR(WarningType::InvalidXML,
				            FormatString("Invalid offset %s entered", offsetAttr), "");
			// The repeat check compares the written text, not the value, so two spellings of one
			// offset both pass.
			runningOffset = static_cast<uint32_t>(TextToUnsigned(offsetText, 16));
			if (!offsetSet.insert(offsetText).second)
				RAISE_INPUT_ERROR(WarningType::InvalidXML,
				                  FormatString("repeated 'Offset' attribute: %s", offsetAttr), "");
		}
		else
		{
			REPORT_RESOURCE_WARNING(WarningType::MissingOffsets, this, nullptr, runningOffset,
			                        FormatString("no offset specified for %s.", childName), "");
		}

		if (globals->verboseLevel >= 1)
			std::printf("%s: 0x%06X\n", childName, runningOffset);

		// Name and OutName must each be unique among this file's children; absent attributes are
		// not counted.
		if (outNameAttr != nullptr && !outNameSet.insert(outNameAttr).second)
			RAISE_INPUT_ERROR(WarningType::InvalidXML,
			                  FormatString("repeated 'OutName' attribute: %s", outNameAttr), "");
		if (nameAttr != nullptr && !nameSet.insert(nameAttr).second)
			RAISE_INPUT_ERROR(WarningType::InvalidXML,
			                  FormatString("repeated 'Name' attribute: %s", nameAttr), "");

		std::string elementName = child->Name();
		const auto& factories = ElementFactories();
		auto factory = factories.find(elementName);
		// An unknown element always ends the run; a nested <File> gets its own message.
		if (factory == factories.end())
		{
			if (elementName == "File")
				RAISE_INPUT_ERROR(WarningType::InvalidXML, "Can't declare a <File> inside a <File>",
				                  "");
			RAISE_INPUT_ERROR(
				WarningType::InvalidXML,
				FormatString("Unknown element found inside a <File> element: %s", child->Name()),
				"");
		}

		std::unique_ptr<ZResource> owned = factory->second(this);
		ZResource* resource = owned.get();

		// Data is read only in the extract modes and never for a compilable file; the read runs
		// under GuardDataReads with this file and resource.
		if ((mode == ZFileMode::ExtractXml || mode == ZFileMode::ExternalXml ||
		     mode == ZFileMode::ExtractFolder) &&
		    !isCompilable)
		{
			GuardDataReads(this, resource, [&] { resource->ExtractWithXML(child, runningOffset); });
		}

		// Ownership moves into the file here, but the object stays where it is, so `resource`
		// remains valid for the RawSize call below.
		switch (resource->GetResourceType())
		{
		case ZResourceType::Symbol:
			AddSymbol(runningOffset, std::move(owned));
			break;
		case ZResourceType::Texture:
			AddTexture(runningOffset, std::move(owned));
			break;
		default:
			AddResource(std::move(owned));
			break;
		}

		runningOffset += static_cast<uint32_t>(resource->RawSize());
	}
}

ZResource* ZFile::AddResource(std::unique_ptr<ZResource> resource)
{
	resources.push_back(std::move(resource));
	return resources.back().get();
}

// A second symbol at the same offset replaces and destroys the first.
ZResource* ZFile::AddSymbol(uint32_t offset, std::unique_ptr<ZResource> symbol)
{
	auto& slot = symbols[offset];
	slot = std::move(symbol);
	return slot.get();
}

// The texture is owned by `resources`; `textures` keeps only a pointer by offset, and a later
// texture at the same offset overwrites that entry.
ZResource* ZFile::AddTexture(uint32_t offset, std::unique_ptr<ZResource> texture)
{
	// Resources of a compilable file were never placed, so their offsets say nothing.
	if (!isCompilable && FindResource(offset) != nullptr)
		ZFileInternalError("res->GetRawDataIndex() != offset", __PRETTY_FUNCTION__);
	ZResource* raw = AddResource(std::move(texture));
	textures[offset] = raw;
	return raw;
}

// resources[i] is fetched afresh each step, because additions may reallocate the vector and
// invalidate any held iterator.
void ZFile::DeclareAllReferences()
{
	// Resources may add others while they declare: re-read the length each step.
	for (size_t i = 0; i < resources.size(); i++)
	{
		ZResource* resource = resources[i].get();
		GuardDataReads(this, resource, [&] { resource->DeclareReferences(name); });
	}
}

ZResource* ZFile::FindSymbol(uint32_t offset) const
{
	auto it = symbols.find(offset);
	return it == symbols.end() ? nullptr : it->second.get();
}

// Takes a plain file offset; one carrying a segment number is an internal error.
bool ZFile::IsOffsetDeclared(uint32_t offset) const
{
	if (GetSegmentNumber(offset) != 0)
		ZFileInternalError("GETSEGNUM(address) == 0", __PRETTY_FUNCTION__);
	return declarations.find(offset) != declarations.end();
}

// All three must hold: with rangeStart 0x100, rangeEnd 0x200 and 0x180 bytes of data, 0x190 is
// refused because it lies past the data.
bool ZFile::ContainsOffset(uint32_t offset) const
{
	return offset < rawData.size() && rangeStart <= offset && offset < rangeEnd;
}

// The address is turned into a file offset through baseAddress, then both the segment and the
// offset must match.
bool ZFile::ContainsSegmentedAddress(uint32_t segmentedAddress) const
{
	uint32_t offset = Seg2Filespace(segmentedAddress, baseAddress);
	return GetSegmentNumber(segmentedAddress) == segment && ContainsOffset(offset);
}

// An out-of-range offset is not an error: the warning is printed once for the same text and the
// caller gets false.
bool ZFile::DeclarationSanityChecks(uint32_t offset, const std::string& varName) const
{
	if (GetSegmentNumber(offset) != 0)
		ZFileInternalError("GETSEGNUM(address) == 0", __PRETTY_FUNCTION__);
	if (varName.empty())
		ZFileInternalError("varName != \"\"", __PRETTY_FUNCTION__);
	if (ContainsOffset(offset))
		return true;

	// Named by its qualified name and parameter list, written out so that the
	// text does not depend on the compiler.
	PrintToStderrOnce(FormatString(
		"%s: Warning in %s\n"
		"\t Tried to declare a variable outside of this file's range. Ignoring...\n"
		"\t\t Variable's name: %s\n"
		"\t\t Variable's offset: 0x%06X\n",
		"ZFile::DeclarationSanityChecks(uint32_t, const std::string&)", name.c_str(),
		varName.c_str(), offset));
	return false;
}

// Appends only the folder part of outName; with outName "a/b" the result is outputPath/"a".
std::filesystem::path ZFile::GetOutputFolder() const
{
	return outputPath / outName.parent_path();
}

// The error_code overload makes a failure give an empty path instead of throwing.
std::string CurrentFolderPath()
{
	std::error_code ec;
	return std::filesystem::current_path(ec).string();
}

// Takes the last component without its final extension: "dir/file.xml" gives "file".
std::string PathStem(const std::filesystem::path& path)
{
	return path.stem().string();
}
