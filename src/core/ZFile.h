#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/DeclarationEndIndex.h"
#include "core/DeclarationRecord.h"
#include "core/SpanIndex.h"
#include "core/ZFileMode.h"
#include "core/ZResource.h"

class ZTexture;
namespace tinyxml2
{
class XMLElement;
}

// The game title a "File" element's "Game" attribute selects. Kept in
// Globals::gameTitle, never in a file: read it there at the moment of use.
enum class GameTitle
{
	Kav = 0,
	KavSW97 = 1,
	VQ = 2,
};

// Creates a new resource of one class with the given parent file. It reads no
// XML and no data.
using ResourceFactory = std::unique_ptr<ZResource> (*)(ZFile* parent);

template <typename T>
std::unique_ptr<ZResource> MakeResource(ZFile* parent)
{
	return std::make_unique<T>(parent);
}

// One "File" element: a segment's bytes, the resources its children describe
// and everything they declare, keyed by offset.
class ZFile
{
public:
	int32_t workerId = 0;
	bool isCompilable = false;
	uint32_t segment = 128;  // 0..15, or 128 for virtual addresses
	uint32_t baseAddress = 0;
	uint32_t rangeStart = 0;
	uint32_t rangeEnd = 0xFFFFFFFF;
	bool isExternalFile = false;  // parsed in the external-file mode
	bool hasDefines = false;

	// Parses the element and, unless the mode is ExternalXml, declares every
	// resource's references. Errors in the element end the run.
	ZFile(ZFileMode nMode, tinyxml2::XMLElement* reader, const std::filesystem::path& nBasePath,
	      const std::filesystem::path& nOutPath, const std::string& filename,
	      const std::filesystem::path& nXmlFilePath, int32_t nWorkerId);
	// A file made from bytes already in memory, with no XML element (build modes
	// and tests). Its range is the whole data.
	ZFile(ZFileMode nMode, const std::string& filename, std::vector<uint8_t> data,
	      uint32_t nSegment = 128, int32_t nWorkerId = 0);
	~ZFile();
	ZFile(const ZFile&) = delete;
	ZFile& operator=(const ZFile&) = delete;

	// Element registry: XML element name -> factory. Filled once, on first use,
	// by RegisterElementFactories (core/ElementRegistry.h).
	static const std::map<std::string, ResourceFactory>& ElementFactories();
	static void AddElementFactory(const std::string& elementName, ResourceFactory factory);

	// Filing resources; the file owns what it is given. A resource's offset may
	// still be set after it is handed over, but not once the file has been
	// asked for a resource by offset since: the look-ups index it then.
	ZResource* AddResource(std::unique_ptr<ZResource> resource);
	ZResource* AddSymbol(uint32_t offset, std::unique_ptr<ZResource> symbol);
	// Textures are resources too (in the list) and are also kept by offset.
	ZResource* AddTexture(uint32_t offset, std::unique_ptr<ZResource> texture);
	void DeclareAllReferences();

	size_t GetResourceCount() const { return resources.size(); }
	ZResource* GetResource(size_t index) const { return resources[index].get(); }
	const std::vector<std::unique_ptr<ZResource>>& GetResources() const { return resources; }

	// The first resource of the list at the offset, and all of them in list order.
	ZResource* FindResource(uint32_t offset) const;
	std::vector<ZResource*> FindResources(uint32_t offset) const;
	// The first scene, room or alternate header of the list whose command
	// list runs over the offset past its start, or null.
	ZResource* FindRoomCovering(uint32_t offset) const;
	ZResource* FindSymbol(uint32_t offset) const;
	ZTexture* FindTexture(uint32_t offset) const;
	const std::map<uint32_t, ZResource*>& GetTextures() const { return textures; }

	bool IsOffsetDeclared(uint32_t offset) const;
	bool ContainsOffset(uint32_t offset) const;
	bool ContainsSegmentedAddress(uint32_t segmentedAddress) const;
	// Run by every declaration adder: false (with a printed warning) for an
	// offset outside the file.
	bool DeclarationSanityChecks(uint32_t offset, const std::string& varName) const;

	ZFileMode GetFileMode() const { return mode; }
	std::string GetInputFileName() const { return name; }
	std::string GetOutputName() const { return outName.string(); }
	const std::vector<uint8_t>& GetFileBytes() const { return rawData; }
	const std::filesystem::path& GetXmlPath() const { return xmlFilePath; }
	std::filesystem::path GetOutputFolder() const;
	// For files made in memory: where their description would have come from
	// and the output name it would have given.
	void SetXmlPath(const std::filesystem::path& path) { xmlFilePath = path; }
	void SetOutputName(const std::string& nOutName) { outName = nOutName; }

	// Declarations. Each adder returns the new or updated record, or null when
	// the offset lies outside the file.
	DeclarationRecord* AddDeclaration(uint32_t address, DeclAlign alignment, uint64_t size,
	                                  const std::string& typeName, const std::string& varName,
	                                  const std::string& body);
	DeclarationRecord* AddArrayDeclaration(uint32_t address, DeclAlign alignment, uint64_t size,
	                                       const std::string& typeName,
	                                       const std::string& varName, uint64_t arrayItemCount,
	                                       const std::string& body);
	// An array whose offset may already be declared (by a pointer met first):
	// that record only takes the body, keeping its name and type.
	DeclarationRecord* FillOrAddArrayDeclaration(uint32_t address, DeclAlign alignment,
	                                             uint64_t size, const std::string& typeName,
	                                             const std::string& varName,
	                                             uint64_t arrayItemCount, const std::string& body);
	DeclarationRecord* AddIncludeArrayDeclaration(uint32_t address,
	                                              const std::string& includePath, uint64_t size,
	                                              const std::string& typeName,
	                                              const std::string& varName,
	                                              uint64_t arrayItemCount);
	DeclarationRecord* AddIncludeArrayDeclarationWithDefines(
		uint32_t address, const std::string& includePath, uint64_t size,
		const std::string& typeName, const std::string& varName, const std::string& defines,
		uint64_t arrayItemCount);
	DeclarationRecord* AddPlaceholderDeclaration(uint32_t address, const std::string& varName);

	DeclarationRecord* FindDeclaration(uint32_t offset) const;
	DeclarationRecord* FindDeclarationContaining(uint32_t offset) const;
	uint64_t DistanceToNextDeclaration(uint32_t offset) const;
	const std::map<uint32_t, std::unique_ptr<DeclarationRecord>>& GetDeclarations() const
	{
		return declarations;
	}

	// The text that stands for a segmented pointer into this file: "NULL", a
	// name, "&name" or "&name[i]"; else "0x%08X" and false.
	bool NameAddress(uint32_t segmentedAddress, const std::string& expectedType,
	                 std::string& out) const;
	bool NameArrayElement(uint32_t segmentedAddress, uint64_t elementSize,
	                      const std::string& expectedType, std::string& out) const;

	// Late parse, declaration processing and header, then every resource
	// through the exporter set. Nothing for an ExternalXml file.
	void ExtractAll();

	// The steps of the declaration processing, public so they can be run alone.
	void WriteCFile();
	void DeclareUndeclaredResources();
	void ProcessDeclarations();
	void FixTextureOverlaps();
	void MergeVertexArrays();
	void ReplaceReferenceTokens();
	void RoundDeclarationSizes();

	// The header of archive path defines and where it goes.
	std::string BuildHeaderText() const;
	std::filesystem::path HeaderFilePath() const;
	void WriteHFile() const;

private:
	std::map<uint32_t, std::unique_ptr<DeclarationRecord>> declarations;
	std::vector<std::unique_ptr<ZResource>> resources;
	std::string name;
	std::filesystem::path outName;
	std::filesystem::path basePath;
	std::filesystem::path outputPath;
	std::filesystem::path xmlFilePath;
	std::vector<uint8_t> rawData;
	std::map<uint32_t, ZResource*> textures;  // not owned: they are in resources
	std::map<uint32_t, std::unique_ptr<ZResource>> symbols;
	ZFileMode mode = ZFileMode::Invalid;

	// Look-ups by offset go through indexes (ZFileIndex.cpp). Those of the
	// resource list catch up with it at each look-up; the one of declaration
	// ends is kept by every step that adds, resizes or removes a record.
	mutable std::multimap<uint32_t, ZResource*> resourcesByOffset;  // each offset's in list order
	mutable size_t resourcesIndexed = 0;
	mutable SpanIndex roomSpans;  // ids are list positions
	mutable size_t roomsIndexed = 0;
	DeclarationEndIndex declarationEnds;

	void IndexNewResources() const;
	template <typename Make, typename Update>
	DeclarationRecord* PutDeclaration(uint32_t address, const std::string& varName, Make make,
	                                  Update update);
	void IndexDeclarationEnd(const DeclarationRecord& record);
	using DeclarationMap = std::map<uint32_t, std::unique_ptr<DeclarationRecord>>;
	// Removes and deletes the record; gives the one after it.
	DeclarationMap::iterator EraseDeclaration(DeclarationMap::iterator record);

	void ParseXML(tinyxml2::XMLElement* reader, const std::string& filename);
	void LoadFileBytes();
	void ParseChildren(tinyxml2::XMLElement* reader);
	static std::map<std::string, ResourceFactory>& ElementFactoryStorage();
};

// The process's current working folder, as text.
std::string CurrentFolderPath();
// The last part of a path without its extension.
std::string PathStem(const std::filesystem::path& path);
