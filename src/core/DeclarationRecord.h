#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZResource;

// Alignment the data of a declaration needs.
enum class DeclAlign
{
	Default = 0,
	Align8 = 1,  // data starts on an 8-byte boundary
};

// Whether a resource's declarations are static: On always, Off never, Global
// when the run's "-s" switch is on.
enum class StaticMode
{
	Off = 0,
	Global = 1,
	On = 2,
};

// One declared symbol of a ZFile, keyed by the offset of its data. Records are
// owned by their ZFile; declaration processing may merge or delete them, so
// never keep a record pointer across it: look the record up again.
class DeclarationRecord
{
public:
	uint32_t address;
	DeclAlign alignment;
	uint64_t size;  // the file indexes where records end: change it through the ZFile
	std::string typeName;
	std::string name;
	std::string body;
	std::string defines;
	std::string includePath;  // "" when the body is held here
	std::vector<ZResource*> vertexElements;  // not owned; elements of an array of vertices
	bool writeIncludeFile = false;
	bool isArray = false;
	bool forceArrayCount = false;
	uint64_t arrayItemCount = 0;
	std::string arrayItemCountText;  // stands for the count when not empty
	std::vector<uint32_t> references;  // segmented addresses for the "@r" tokens of the body
	bool isPlaceholder = false;
	bool declaredInXml = false;
	StaticMode staticMode = StaticMode::Global;

	DeclarationRecord(uint32_t address, DeclAlign alignment, uint64_t size, std::string body);

	static std::unique_ptr<DeclarationRecord> MakePlain(uint32_t address, DeclAlign alignment,
	                                                    uint64_t size, std::string typeName,
	                                                    std::string name, std::string body);
	static std::unique_ptr<DeclarationRecord> MakeArray(uint32_t address, DeclAlign alignment,
	                                                    uint64_t size, std::string typeName,
	                                                    std::string name, std::string body,
	                                                    uint64_t arrayItemCount,
	                                                    bool writeIncludeFile);
	static std::unique_ptr<DeclarationRecord> MakeIncluded(uint32_t address,
	                                                       std::string includePath, uint64_t size,
	                                                       std::string typeName, std::string name,
	                                                       std::string defines);
	static std::unique_ptr<DeclarationRecord> MakePlaceholder(uint32_t address, std::string name);

	bool IsStatic() const;
};
